// Depots, storage locations and movement reasons through their real forms
// and lists on a copy of the model: the notes that say what a record allows,
// the duplicate codes refused on the field, what a save writes.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Depots.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/ReferencesStock.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The lists' deletion, reached as the list's button does after its question.
struct EssaiDepots : TxVueDepots {
    using TxVueDepots::SupprimerCle;
};
// The using line sits in a struct, so it republishes SupprimerCle as public and a test can call
// the list's deletion with a key. No state or override is added: what runs is the list's own code.
struct EssaiMotifs : TxVueMotifsMouvement {
    using TxVueMotifsMouvement::SupprimerCle;
};

TEST(ReferencesStock, LibellesDuSens)
{
    // One table drives both label functions: the short word shown in lists and the longer sentence
    // shown in forms. The sign carries the direction: 1 is in, -1 is out, 0 allows both.
    const struct {
        int32_t Sens;
        const char* Liste;
        const char* Fiche;
    } cas[] = {{1, "Entrée", "Entrées seulement"}, {-1, "Sortie", "Sorties seulement"}, {0, "Les deux", "Entrées et sorties"}};
    for (const auto& c : cas) {
        // The accents sit in plain char literals, so they are decoded as UTF-8; read as Latin-1,
        // "Entrée" would come out one character longer and never match.
        EXPECT_EQ(LibelleSensListe(c.Sens), QString::fromUtf8(c.Liste));
        EXPECT_EQ(LibelleSensFiche(c.Sens), QString::fromUtf8(c.Fiche));
    }
}

// Shared ground for the form and list tests. Fiche and Liste build a view, host it in the single
// window FFenetre through Montrer and let pending events run; every modal dialog opened meanwhile
// is answered by the hook set in SetUp and its texts are kept in FBoites.
class ReferencesEcrans : public StockPieces {
protected:
    // Declared before FFenetre, so it is constructed first and destroyed after it.
    TxEtatUi FEtat;
    // Holds one window at a time. Each Montrer replaces it, so a view obtained earlier has lost
    // its window and must not be used after the next Fiche or Liste call.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog shown, its label texts joined by '|'. It grows during a whole test, so
    // a test that counts messages clears it first.
    QStringList FBoites;

    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the window and the session live
        // entirely inside its lifetime.
        StockPieces::SetUp();
        // Tests read rows right after Activer and one turn of the event loop, so the background
        // reading is switched off before any list is built.
        LectureFondActive = false;
        // A fixed density keeps the layout from depending on the screen of the machine that runs
        // the tests.
        ForcerPixelsParPouce(96);
        // Session() is shared by the whole process: a session left open by another test is closed
        // before this one opens its own.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Stands in for the modal loop, which would otherwise wait for a click. It answers mrYes,
        // so a question such as the one asked by DefinirPrincipal goes through and the action is
        // carried out.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hook, the session and the base data its view may still
        // use are in place.
        FFenetre.reset();
        // The hook captures this. Left set, it would point to a destroyed fixture when the next
        // dialog opens.
        SurMontrerModal = nullptr;
        Session().Fermer();
        StockPieces::TearDown();
    }
    template <class V>
    V* Montrer(V* v, const QString& cle, int largeur = 900, int hauteur = 700)
    {
        // The new window is built before the assignment destroys the previous one.
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        // The key is given before the view is shown, so the view already has it when it appears.
        v->SetCle(cle);
        FFenetre->Montrer(v);
        return v;
    }
    // Opens a form on a record. Without a key it is a new record, which is how the creation tests
    // start; with one, such as QString::number(D2), the existing record is loaded.
    template <class F>
    F* Fiche(const char* cleVue, const QString& cle = QString())
    {
        F* f = Montrer(new F, QString::fromLatin1(cleVue));
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Same path as Fiche for a list, in a wider window, with Activer in place of Ouvrir to start
    // the list.
    template <class V>
    V* Liste(const char* cleVue)
    {
        V* v = Montrer(new V, QString::fromLatin1(cleVue), 1200, 700);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // The row of a list whose column reads the value.
    static int Ligne(TxVueFichier* v, const char* colonne, const QString& valeur)
    {
        // Compares the text the source gives, not the stored value, and stops at the first match.
        // It returns -1 when nothing matches, hence the ASSERT_GE in the callers before the index
        // is used.
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QString::fromLatin1(colonne)) == valeur)
                return i;
        return -1;
    }
    static void Stock(int32_t depot, int32_t article, const char* colonne, double valeur)
    {
        // Writes a STOCK row directly, without any movement, so a depot can hold a quantity and
        // have no history. A column name cannot be a bound parameter, so it is spliced in by arg()
        // and must be a name written in the test. MATCHING updates the row of the pair if it
        // exists and creates it otherwise.
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, %1) VALUES (?, ?, ?) MATCHING "
                              "(ID_ARTICLE, ID_DEPOT)")
                   .arg(QString::fromLatin1(colonne)),
               {article, depot, valeur});
    }
};

TEST_F(ReferencesEcrans, LePremierDepotDevientLePrincipal)
{
    // With no depot left there is no main one. Otherwise the form would open with the "secondaire"
    // note checked at the end.
    ViderListesLivrees({"DEPOTS"});
    auto* f = Fiche<TxVueFicheDepot>("STOCKS.DEPOTS.FICHE");
    EXPECT_EQ(f->EtiPrincipal()->Texte(), QStringLiteral("Le premier dépôt créé devient le principal."));
    EXPECT_TRUE(f->EtiStock()->Texte().isEmpty());
    EXPECT_FALSE(f->BtPrincipal()->isVisible());
    // Real key strokes go into the inner line edit, so the typing path of the field is exercised
    // and not just SetTexte. The code is typed in lower case and must come out as ATELIER.
    QTest::keyClicks(f->ChCode()->findChild<QLineEdit*>(), QStringLiteral("atelier"));
    f->ChLibelle()->SetTexte(QStringLiteral("Atelier"));
    // The dialogs recorded so far are printed on failure, since a refused save may have explained
    // itself there.
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Depot().Code, QStringLiteral("ATELIER"));
    EXPECT_TRUE(f->Depot().Principal);
    // The flag held by the form and the answer of the data layer are both checked: the record must
    // really be the main depot in the database.
    EXPECT_EQ(TxDepots::Principal(), f->Depot().Id);
    EXPECT_EQ(f->EtiPrincipal()->Texte(), QStringLiteral("Dépôt principal du dossier : il ne peut être ni supprimé ni désactivé."));
    // The same form follows its new state after the save, without being reopened: the main depot
    // cannot be deactivated, so its box is locked.
    EXPECT_FALSE(f->CbActif()->isEnabled());
    EXPECT_EQ(f->EtiStock()->Texte(), QStringLiteral("Ce dépôt n'a encore servi à rien : il peut être supprimé."));
    // The next new depot is not told it becomes the main one.
    auto* g = Fiche<TxVueFicheDepot>("STOCKS.DEPOTS.FICHE");
    EXPECT_EQ(g->EtiPrincipal()->Texte(), QStringLiteral("Il sera secondaire : le dossier a déjà son dépôt principal."));
}

TEST_F(ReferencesEcrans, LesNotesDuDepotSuiventSonUsage)
{
    const int32_t a = Article("VIS");
    // D2: a supplier backorder only; D3: movements that came back to zero.
    Stock(D2, a, "RELIQUAT_FOURNISSEUR", 4);
    // Two units come in and two go out below: D3 ends at 2 - 2 = 0 but keeps its movements. That
    // separates "has history" from "holds stock", the two cases of the table.
    Entrer(a, D3, 2);
    TxAppelMouvement s;
    s.IdArticle = a;
    s.IdDepot = D3;
    s.Sens = -1;
    // The type and the reason both receive SORTIE.
    s.TypeMvt = s.Motif = QStringLiteral("SORTIE");
    s.DateMvt = DateHeure::Depuis(2026, 3, 3, 10);
    s.Quantite = 2;
    Connexion().DansTransaction([&] { TxStocks::Mouvementer(s); });
    const struct {
        int32_t Depot;
        const char* Note;
    } cas[] = {
        {D2, "Ce dépôt porte du stock, des reliquats ou des réservations : il ne peut pas être désactivé. Transférez d'abord."},
        {D3, "Ce dépôt a des mouvements : il peut être désactivé, pas supprimé. Son historique reste lisible."},
    };
    for (const auto& c : cas) {
        auto* f = Fiche<TxVueFicheDepot>("STOCKS.DEPOTS.FICHE", QString::number(c.Depot));
        EXPECT_EQ(f->EtiStock()->Texte(), QString::fromUtf8(c.Note));
        EXPECT_EQ(f->EtiPrincipal()->Texte(), QStringLiteral("Dépôt secondaire."));
        // The button that makes a depot the main one is offered on secondary depots and hidden on
        // the main one.
        EXPECT_TRUE(f->BtPrincipal()->isVisible());
        EXPECT_TRUE(f->CbActif()->isEnabled());
    }
    // Written by SQL, past the form, as only the look of an inactive row matters here.
    Ecrire(QStringLiteral("UPDATE DEPOTS SET ACTIF = FALSE WHERE ID_DEPOT = ?"), {D3});
    auto* v = Liste<EssaiDepots>("STOCKS.DEPOTS");
    ASSERT_TRUE(v->Source()->Charge());
    const int l = Ligne(v, "CODE", QStringLiteral("D2"));
    ASSERT_GE(l, 0);
    // D2 has a STOCK row, but with a supplier backorder and no quantity on hand, so it does not
    // count as an article held.
    EXPECT_EQ(v->Source()->Valeur(l, QStringLiteral("NB_ARTICLES")), QStringLiteral("0"));
    // An inactive depot shows greyed, an active one does not.
    for (const auto& [code, faible] : {std::pair{"D3", true}, std::pair{"D2", false}}) {
        const int r = Ligne(v, "CODE", QString::fromLatin1(code));
        ASSERT_GE(r, 0);
        // StyleLigne returns its result through these three variables, so they start from neutral
        // values.
        TColor fond = 0, texte = 0;
        bool gras = false;
        // It takes both the position on display and the row of the source. Ligne gives the source
        // row and AffichageDeLigne converts it, as the two may differ once a list is sorted.
        v->Grille()->StyleLigne(v->Grille()->AffichageDeLigne(r), r, fond, texte, gras);
        // One expectation covers both directions: D3 must have the faint text colour and D2 must
        // not.
        EXPECT_EQ(texte == Couleurs().TexteFaible, faible) << code;
    }
    // The data refuses the deletion of a depot with history: its message shows.
    EXPECT_FALSE(v->SupprimerCle(QString::number(D3)));
    ASSERT_FALSE(FBoites.isEmpty());
    // The refusal is checked in the table too: the row of D3 is still there.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE ID_DEPOT = ?"), {D3}), 1);
}

TEST_F(ReferencesEcrans, UnCodeDeDepotPrisEstRefuseSurLeChamp)
{
    auto* f = Fiche<TxVueFicheDepot>("STOCKS.DEPOTS.FICHE");
    // Lower case on purpose: "d2" must clash with the existing D2.
    f->ChCode()->SetTexte(QStringLiteral("d2"));
    f->ChLibelle()->SetTexte(QStringLiteral("Doublon"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(f->ChCode()->EnErreur());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));
    // UPPER in the query would also catch a duplicate stored as "d2".
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE UPPER(CODE) = 'D2'")), 1);
    // Its own code again is no duplicate.
    auto* g = Fiche<TxVueFicheDepot>("STOCKS.DEPOTS.FICHE", QString::number(D2));
    g->ChLibelle()->SetTexte(QStringLiteral("Réserve"));
    // The duplicate check has to leave out the record being saved, or no existing depot could ever
    // be renamed.
    ASSERT_TRUE(g->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(TxDepots::Lire(D2).Libelle, QStringLiteral("Réserve"));
}

TEST_F(ReferencesEcrans, DefinirUnAutreDepotPrincipal)
{
    auto* f = Fiche<TxVueFicheDepot>("STOCKS.DEPOTS.FICHE", QString::number(D2));
    // Asks for confirmation first; the hook of SetUp answers yes.
    f->DefinirPrincipal();
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Faire de D2 le dépôt principal du dossier ?")));
    EXPECT_EQ(TxDepots::Principal(), D2);
    // The open form turns into that of a main depot at once: the box locks and the button
    // disappears.
    EXPECT_FALSE(f->CbActif()->isEnabled());
    EXPECT_FALSE(f->BtPrincipal()->isVisible());
}

TEST_F(ReferencesEcrans, EmplacementsDansUnSeulDepot)
{
    // Set before the form is built, since the state of its depot list is read as soon as it opens.
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("NON"));
    auto* f = Fiche<TxVueFicheEmplacement>("STOCKS.EMPLACEMENTS.FICHE");
    // With a single depot there is nothing to choose: the main one is preset and the list is
    // locked.
    EXPECT_EQ(f->LsDepot()->DonneeCourante(), TxDepots::Principal());
    EXPECT_FALSE(f->LsDepot()->isEnabled());
    EXPECT_EQ(f->EtiUsage()->Texte(), QStringLiteral("Pas encore enregistré."));
    // Before the first save the field warns that the code will be final; after it, the message
    // says why it is frozen.
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Il ne pourra plus changer"));
    f->ChCode()->SetTexte(QStringLiteral("r1"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Emplacement().IdDepot, D1);
    EXPECT_EQ(f->Emplacement().Code, QStringLiteral("R1"));
    // Frozen at once, without reloading.
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_FALSE(f->LsDepot()->isEnabled());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Figé : les articles et les lots le portent"));
    EXPECT_EQ(f->EtiUsage()->Texte(), QStringLiteral("Rien ne le référence : il peut être supprimé."));
}

TEST_F(ReferencesEcrans, UnCodeDEmplacementParDepot)
{
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    const struct {
        int32_t Depot;
        const char* Code;
        bool Accepte;
    } cas[] = {{D1, "A1", true}, {D2, "a1", true}, {D1, "a1", false}};
    for (const auto& c : cas) {
        auto* f = Fiche<TxVueFicheEmplacement>("STOCKS.EMPLACEMENTS.FICHE");
        EXPECT_TRUE(f->LsDepot()->isEnabled());
        ASSERT_TRUE(f->LsDepot()->ChoisirDonnee(c.Depot));
        f->ChCode()->SetTexte(QString::fromLatin1(c.Code));
        f->MarquerModifiee();
        EXPECT_EQ(f->Enregistrer(), c.Accepte) << c.Code;
        if (!c.Accepte)
            EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code existe déjà dans ce dépôt"));
    }
    // One row per depot. The comparison is exact, so it also proves that the "a1" typed for D2 was
    // stored as A1.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM EMPLACEMENTS WHERE CODE = 'A1'")), 2);
}

TEST_F(ReferencesEcrans, UnEmplacementPorteParUnLot)
{
    TxEmplacement e = TxEmplacements::Nouveau(D1);
    e.Code = QStringLiteral("B2");
    const int32_t id = TxEmplacements::Enregistrer(e);
    const int32_t a = ArticleLot("LOT1");
    // The entry under L1 gives the article its lot, which the UPDATE below then places in the
    // location.
    Entrer(a, D1, 3, QStringLiteral("L1"));
    Ecrire(QStringLiteral("UPDATE ARTICLES_LOTS SET ID_EMPLACEMENT = ? WHERE ID_ARTICLE = ?"), {id, a});
    auto* f = Fiche<TxVueFicheEmplacement>("STOCKS.EMPLACEMENTS.FICHE", QString::number(id));
    // Three units are in stock but the note says 1: it counts the lot carrying the location, not
    // the quantity.
    EXPECT_EQ(f->EtiUsage()->Texte(), QStringLiteral("1 article, lot ou exemplaire le porte : il se désactive, il ne se supprime pas."));
    EXPECT_TRUE(f->ChCode()->LectureSeule());
}

TEST_F(ReferencesEcrans, UnMotifSystemeNeChangeQueSonLibelleEtSonActivite)
{
    // Takes a system reason from the model instead of a fixed code; the ORDER BY makes the choice
    // the same on every run.
    const QString code = Valeur(QStringLiteral("SELECT FIRST 1 CODE FROM MOTIFS_MOUVEMENT WHERE SYSTEME ORDER BY CODE"));
    ASSERT_FALSE(code.isEmpty());
    // Kept before the form opens. The direction forced below always differs from it (-1 gives 1,
    // anything else gives -1), so a direction wrongly written would show.
    const QString sens = Valeur(QStringLiteral("SELECT SENS_AUTORISE FROM MOTIFS_MOUVEMENT WHERE CODE = ?"), {code});
    auto* f = Fiche<TxVueFicheMotifMouvement>("STOCKS.MOTIFS.FICHE", code);
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_FALSE(f->LsSens()->isEnabled());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Motif posé par le logiciel"));
    // Even a direction forced in the list is not written.
    f->LsSens()->ChoisirCode(sens == QLatin1String("-1") ? QStringLiteral("1") : QStringLiteral("-1"));
    f->ChLibelle()->SetTexte(QStringLiteral("Renommé"));
    f->CbActif()->SetCoche(false);
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // The three columns come back as one text, for instance "Renommé|-1|0": new label, unchanged
    // direction, inactive.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIBELLE || '|' || SENS_AUTORISE || '|' || IIF(ACTIF, 1, 0) FROM MOTIFS_MOUVEMENT "
                                    "WHERE CODE = ?"),
                     {code}),
              QStringLiteral("Renommé|%1|0").arg(sens));
    auto* v = Liste<EssaiMotifs>("STOCKS.MOTIFS");
    // Cleared so that the single message counted next is the one from the deletion.
    FBoites.clear();
    EXPECT_FALSE(v->SupprimerCle(code));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("ce motif est posé par le logiciel : il se désactive, il ne se supprime pas.")))
        << FBoites[0].toStdString();
}

TEST_F(ReferencesEcrans, UnMotifDuDossier)
{
    auto* f = Fiche<TxVueFicheMotifMouvement>("STOCKS.MOTIFS.FICHE");
    // A reason of the dossier chooses its direction freely, unlike a system one.
    EXPECT_TRUE(f->LsSens()->isEnabled());
    EXPECT_EQ(f->EtiUsage()->Texte(), QStringLiteral("Pas encore enregistré."));
    f->ChCode()->SetTexte(QStringLiteral("casse"));
    f->ChLibelle()->SetTexte(QStringLiteral("Casse"));
    ASSERT_TRUE(f->LsSens()->ChoisirCode(QStringLiteral("-1")));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Motif().Code, QStringLiteral("CASSE"));
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->EtiUsage()->Texte(), QStringLiteral("Aucun mouvement ne porte ce motif."));
    // Once more, in another case: refused on the field.
    auto* g = Fiche<TxVueFicheMotifMouvement>("STOCKS.MOTIFS.FICHE");
    // "Casse" clashes with the stored CASSE: the comparison ignores case.
    g->ChCode()->SetTexte(QStringLiteral("Casse"));
    g->ChLibelle()->SetTexte(QStringLiteral("Bis"));
    EXPECT_FALSE(g->Enregistrer());
    EXPECT_EQ(g->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));

    const int32_t a = Article("VIS");
    Entrer(a, D1, 5);
    TxAppelMouvement m;
    m.IdArticle = a;
    m.IdDepot = D1;
    m.Sens = -1;
    m.TypeMvt = QStringLiteral("SORTIE");
    // The type stays SORTIE while the reason is CASSE: the use count follows the reason.
    m.Motif = QStringLiteral("CASSE");
    m.DateMvt = DateHeure::Depuis(2026, 3, 3, 10);
    m.Quantite = 1;
    Connexion().DansTransaction([&] { TxStocks::Mouvementer(m); });
    auto* h = Fiche<TxVueFicheMotifMouvement>("STOCKS.MOTIFS.FICHE", QStringLiteral("CASSE"));
    // There are two movements by now, but the entry of 5 carries another reason, so only the exit
    // of 1 counts.
    EXPECT_EQ(h->EtiUsage()->Texte(), QStringLiteral("1 mouvement porte ce motif : il se désactive, il ne se supprime pas."));
    EXPECT_EQ(h->LsSens()->Valeur(), QStringLiteral("-1"));

    auto* v = Liste<EssaiMotifs>("STOCKS.MOTIFS");
    ASSERT_TRUE(v->Source()->Charge());
    // Collects the distinct direction labels of the whole list.
    QSet<QString> sens;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        sens << v->Source()->Valeur(i, QStringLiteral("SENS_LIB"));
    EXPECT_TRUE(sens.contains(QStringLiteral("Sortie")));
    const int l = Ligne(v, "CODE", QStringLiteral("CASSE"));
    ASSERT_GE(l, 0);
    EXPECT_EQ(v->Source()->Valeur(l, QStringLiteral("SENS_LIB")), QStringLiteral("Sortie"));
    EXPECT_EQ(v->Source()->Valeur(l, QStringLiteral("NB_MOUVEMENTS")), QStringLiteral("1"));
    FBoites.clear();
    EXPECT_FALSE(v->SupprimerCle(QStringLiteral("CASSE")));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("des mouvements portent ce motif"))) << FBoites[0].toStdString();
}

TEST_F(ReferencesEcrans, LaListeDesMotifsDitLesTroisSens)
{
    // One reason per direction, inserted by SQL. The label repeats the code, as only the direction
    // text is checked.
    for (const auto& [code, s] : {std::pair{"E1", 1}, std::pair{"S1", -1}, std::pair{"B1", 0}})
        Ecrire(QStringLiteral("INSERT INTO MOTIFS_MOUVEMENT (CODE, LIBELLE, SENS_AUTORISE, SYSTEME, ACTIF) VALUES (?, ?, ?, "
                              "FALSE, TRUE)"),
               {QString::fromLatin1(code), QString::fromLatin1(code), s});
    auto* v = Liste<EssaiMotifs>("STOCKS.MOTIFS");
    ASSERT_TRUE(v->Source()->Charge());
    for (const auto& [code, lib] : {std::pair{"E1", "Entrée"}, std::pair{"S1", "Sortie"}, std::pair{"B1", "Les deux"}}) {
        const int l = Ligne(v, "CODE", QString::fromLatin1(code));
        ASSERT_GE(l, 0) << code;
        // The list shows the short words of LibelleSensListe, not the longer ones of the form.
        EXPECT_EQ(v->Source()->Valeur(l, QStringLiteral("SENS_LIB")), QString::fromUtf8(lib)) << code;
    }
}

} // namespace
