// The manufacturing screens on a copy of the model, through the real
// widgets: the list's actions and the form of an order or a slip.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/Fabrications.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/data/Fabrication.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Checks the key parser and the two text formatters alone. They need neither a database nor a
// window, so this is a plain TEST outside the fixture below.
TEST(FicheFabrication, ClesEtQuantites)
{
    // A key's form decides what opens: "depuis:12" is a new slip drawn from order 12, "42" is the
    // existing document 42, and a bare type code or an empty key is a new document. "bonfab:77"
    // keeps its type and drops the 77. "abc" gives identifier 0 with Nouvelle false, so it is
    // neither a new document nor an existing one.
    const struct {
        const char* Cle;
        const char* Type;
        qint64 Id, Ordre;
        bool Nouvelle;
    } cas[] = {
        {"depuis:12", "BONFAB", 0, 12, true}, {"bonfab:77", "BONFAB", 0, 0, true}, {"ORDFAB", "ORDFAB", 0, 0, true},
        {"42", "ORDFAB", 42, 0, false},      {"", "ORDFAB", 0, 0, true},          {"abc", "ORDFAB", 0, 0, false},
    };
    for (const auto& c : cas) {
        const TxCleFicheFabrication k = LireCleFicheFabrication(QString::fromLatin1(c.Cle));
        EXPECT_EQ(k.TypePiece, QString::fromLatin1(c.Type)) << c.Cle;
        EXPECT_EQ(k.IdPiece, c.Id) << c.Cle;
        EXPECT_EQ(k.IdOrdre, c.Ordre) << c.Cle;
        EXPECT_EQ(k.Nouvelle, c.Nouvelle) << c.Cle;
    }
    // Thousands are split by a no-break space (U+00A0), not a plain one, and the decimal mark is a
    // comma. A whole number shows no decimals.
    EXPECT_EQ(xFormatQuantite(1234.5), QStringLiteral("1\u00A0234,5"));
    EXPECT_EQ(xFormatQuantite(2), QStringLiteral("2"));
    EXPECT_EQ(xLibelleTypeFabrication(QStringLiteral("ordfab")), QStringLiteral("Ordre de fabrication"));
}

// Drives the real views with their ways out replaced by hooks: modal dialogs are recorded and
// answered, forms to open are noted as text, closings are counted. A test acts on a view, then
// checks these records and the state reached in the model.
class EcransFabrication : public StockPieces {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog shown, its label texts joined by '|'. Entries pile up until a test
    // clears them.
    QStringList FBoites;
    QStringList FOuvertes;
    int FFermetures = 0;
    // While this is empty, each dialog is answered mrCancel. A test that needs another answer sets
    // it, and must reset it if later dialogs are to be cancelled again.
    std::function<int(QDialog*)> FRepondre;
    int32_t N = 0, A = 0, B = 0;

    void SetUp() override
    {
        StockPieces::SetUp();
        // The tests read rows right after activating a view, so the list must not be loaded in the
        // background.
        LectureFondActive = false;
        // A fixed resolution and work area keep the layout independent of the machine that runs
        // the tests.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // The dialog reaches this hook instead of waiting for a user. Its return value is the
        // dialog's result.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FRepondre ? FRepondre(d) : mrCancel;
        };
        // No form is opened here: the request is kept as "view|key|third argument", for example
        // "STOCKS.FABRICATIONS.FICHE|ORDFAB|STOCKS.FABRICATIONS".
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) {
            FOuvertes << v + u'|' + e + u'|' + d;
        };
        SurFermerVue = [this](QObject*) { ++FFermetures; };
        // N is made of A (x2, by batch) and B (x1).
        N = Article("N", "NOMENCLATURE");
        A = ArticleLot("A");
        B = Article("B");
        Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, FABRICATION_PREALABLE = TRUE WHERE ID_ARTICLE = ?"), {N});
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 1, 2)"),
               {N, A});
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 2, 1)"),
               {N, B});
        // Ten of each component cover the slips validated below: the largest makes 2 N and takes 4
        // A and 2 B. A comes in under batch L1, which Ventiler looks up later.
        Entrer(A, D1, 10, QStringLiteral("L1"));
        Entrer(B, D1, 10);
    }
    void TearDown() override
    {
        // The window goes first, while the hooks are still set. The hooks are cleared next because
        // their lambdas capture this fixture and must not outlive it.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurFermerVue = nullptr;
        // Set by a single test, but cleared here so that it goes even when a failed ASSERT leaves
        // that test early.
        SurChoisirArticle = nullptr;
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        StockPieces::TearDown();
    }
    // Takes the keys checked at the top: an identifier, a type code or "DEPUIS:" and an order's
    // identifier. The view is shown before it loads the document. Each call replaces FFenetre,
    // which ends the window of an earlier call.
    TxVueFicheFabrication* Fiche(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(960, 760);
        auto* f = new TxVueFicheFabrication;
        f->SetCle(QStringLiteral("STOCKS.FABRICATIONS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // The list has its rows once Activer has run. Like Fiche, it replaces the window held so far.
    TxVueFabrications* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
        auto* v = new TxVueFabrications;
        v->SetCle(QStringLiteral("STOCKS.FABRICATIONS"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Gives an order already validated, so that its Id and Numero can serve to build keys and find
    // rows.
    TxPieceFabrication Ordre(double quantite)
    {
        TxPieceFabrication o = TxFabrication::Nouvelle(QStringLiteral("ORDFAB"));
        o.Lignes << TxFabrication::NouvelleLigne(N, quantite);
        TxFabrication::Valider(o);
        return o;
    }
    // Gives the whole need of the first component, A, to batch L1. For 2 N the need is 4 A, so the
    // split is one part of 4. A slip has to pass here before Valider, as a component kept by batch
    // must be split.
    void Ventiler(TxPieceFabrication& p)
    {
        TxVentilation v;
        v.IdLot = Lot(A, D1, "L1");
        v.NumeroLot = QStringLiteral("L1");
        v.Quantite = p.Lignes[0].Besoins[0].Quantite;
        p.Lignes[0].Besoins[0].Ventilation = {v};
    }
    // Asks for the state by identifier, so the answer doesn't depend on what a form or a list
    // still displays.
    static QString Etat(int64_t id)
    {
        QString type, etat;
        TxFabrication::TypeEtEtat(id, type, etat);
        return etat;
    }
    // Looks through all the boxes since the last clear. Without FBoites.clear() before a step, an
    // older box could satisfy the check.
    bool Boite(const QString& texte) const { return FBoites.join(u'\n').contains(texte); }
};

TEST_F(EcransFabrication, LesActionsDeLaListe)
{
    // The list gets three documents: an order already turned into a slip, that slip, and a second
    // order still free to be transformed.
    const TxPieceFabrication o = Ordre(2);
    TxPieceFabrication b = TxFabrication::Transformer(o.Id);
    Ventiler(b);
    TxFabrication::Valider(b);
    const TxPieceFabrication o2 = Ordre(1);
    TxVueFabrications* v = Liste();
    ASSERT_EQ(v->Source()->NbLignes(), 3);
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("NUMERO")), o2.Numero) << "newest first";
    v->ExecuterAction(QStringLiteral("NOUVEAU"));
    v->ExecuterAction(QStringLiteral("BON_NOUVEAU"));
    EXPECT_EQ(FOuvertes, (QStringList{QStringLiteral("STOCKS.FABRICATIONS.FICHE|ORDFAB|STOCKS.FABRICATIONS"),
                                      QStringLiteral("STOCKS.FABRICATIONS.FICHE|BONFAB|STOCKS.FABRICATIONS")}));
    FOuvertes.clear();
    // Finds a row by document number rather than by a fixed index, so the test holds if the list
    // is reloaded in between. Gives -1 when the number is absent.
    const auto ligneDe = [v](const QString& numero) {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("NUMERO")) == numero)
                return i;
        return -1;
    };
    // Two refusals of the same action: on a slip, which is not an order, and on an order already
    // used. Neither may open a form, which the empty FOuvertes confirms after the loop.
    const struct {
        QString Numero;
        const char* Message;
    } cas[] = {
        {b.Numero, "Seul un ordre de fabrication se transforme en bon."},
        {o.Numero, "Cet ordre a déjà été transformé ou annulé."},
    };
    for (const auto& c : cas) {
        FBoites.clear();
        v->Grille()->AllerA(ligneDe(c.Numero));
        v->ExecuterAction(QStringLiteral("TRANSFORMER"));
        EXPECT_TRUE(Boite(QString::fromUtf8(c.Message))) << c.Message << FBoites.join(u'\n').toStdString();
    }
    EXPECT_TRUE(FOuvertes.isEmpty());
    v->Grille()->AllerA(ligneDe(o2.Numero));
    v->ExecuterAction(QStringLiteral("TRANSFORMER"));
    // Transforming a valid order only opens the form with a key that names the order. The slip is
    // made later, by the form's save.
    EXPECT_EQ(FOuvertes, QStringList{QStringLiteral("STOCKS.FABRICATIONS.FICHE|DEPUIS:%1|STOCKS.FABRICATIONS").arg(o2.Id)});
    // Deleted meanwhile (behind the list's back).
    Ecrire(QStringLiteral("DELETE FROM PIECES_STOCK_LIGNES WHERE ID_PIECE = ?"), {qlonglong(o2.Id)});
    // The lines are deleted first, since they refer to the document by ID_PIECE.
    Ecrire(QStringLiteral("DELETE FROM PIECES_STOCK WHERE ID_PIECE = ?"), {qlonglong(o2.Id)});
    FBoites.clear();
    // The list still shows the deleted order's row and stands on it, so the action has to look the
    // document up again instead of relying on the row.
    v->ExecuterAction(QStringLiteral("TRANSFORMER"));
    EXPECT_TRUE(Boite(QStringLiteral("Ce document est introuvable : rafraîchissez la liste.")));
    // Cancelling from the list: the slip, then its order back to valid.
    EXPECT_TRUE(v->SupprimerCle(QString::number(b.Id)));
    // Deleting a validated slip from the list doesn't remove it: the document stays and its state
    // becomes ANNULE.
    EXPECT_EQ(Etat(b.Id), QStringLiteral("ANNULE"));
    EXPECT_EQ(Etat(o.Id), QStringLiteral("VALIDE"));
    FBoites.clear();
    // The deletion is confirmed here so as to get past the question and meet the refusal to cancel
    // twice. The default mrCancel would stop before it.
    FRepondre = [](QDialog*) { return mrYes; };
    v->Grille()->AllerA(ligneDe(b.Numero));
    v->SupprimerLigne();
    FRepondre = nullptr;
    EXPECT_TRUE(Boite(
        QStringLiteral("La suppression de la fabrication %1 n'a pas abouti : ce document est déjà annulé.").arg(b.Numero)))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Etat(b.Id), QStringLiteral("ANNULE"));
}

TEST_F(EcransFabrication, UnBonIssuDUnOrdreReprendSesLignes)
{
    const TxPieceFabrication o = Ordre(2);
    TxVueFicheFabrication* f = Fiche(QStringLiteral("DEPUIS:") + QString::number(o.Id));
    // A slip drawn from an order is locked: its type, its lines and their quantities come from the
    // order. Splitting components between batches remains possible.
    EXPECT_TRUE(f->Verrouillee());
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("BONFAB"));
    EXPECT_EQ(f->ChDescription()->Texte(), QStringLiteral("Depuis l ordre ") + o.Numero);
    EXPECT_EQ(f->LsDepot()->DonneeCourante(), o.IdDepot);
    EXPECT_FALSE(f->LsType()->isEnabled());
    EXPECT_FALSE(f->BtAjouter()->isEnabled());
    QString m;
    EXPECT_FALSE(f->EcrireLigne(0, TxVueFicheFabrication::Colonne("QTE"), QStringLiteral("3"), m));
    EXPECT_EQ(m, QStringLiteral("Un bon issu d'un ordre reprend ses quantités telles quelles."));
    // Its lot component waits for its batches: warned, the save refused on that line.
    f->TabBesoins()->AllerA(0, 0, false);
    // Column 5 of the needs tells how the batches stand: "à ventiler" while the split is missing,
    // "1 lot" once it is done.
    EXPECT_EQ(f->LireBesoin(0, 5), QStringLiteral("à ventiler"));
    EXPECT_EQ(f->CouleurBesoin(0), Couleurs().Alerte);
    // Nothing has been typed in the form, so it is marked as modified by hand before the save.
    f->MarquerModifiee();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Boite(QStringLiteral("N : répartissez la composante A entre ses lots (bouton Lots de la composante).")))
        << FBoites.join(u'\n').toStdString();
    // A refused save puts the cursor on the line at fault.
    EXPECT_EQ(f->TabLignes()->LigneCourante(), 0);
    // The batches through the dialog, then the save makes it.
    FRepondre = [](QDialog* d) {
        // Types 4 in column 3 of the dialog's table through its own cell handler: 2 N at 2 A each.
        // If the table isn't found the dialog is cancelled, and the "1 lot" check below fails.
        auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Parts"));
        QString m;
        if (t)
            t->OnEcrireCellule(t, 0, 3, QStringLiteral("4"), m);
        return t ? mrOk : mrCancel;
    };
    f->VentilerComposante();
    FRepondre = nullptr;
    EXPECT_EQ(f->LireBesoin(0, 5), QStringLiteral("1 lot"));
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // The save goes as far as validation: the order becomes TRANSFORME, 2 N enter the stock of D1
    // and the form closes once.
    EXPECT_EQ(Etat(o.Id), QStringLiteral("TRANSFORME"));
    EXPECT_DOUBLE_EQ(Physique(N, D1), 2);
    EXPECT_EQ(FFermetures, 1);
}

TEST_F(EcransFabrication, LaSaisieDesLignes)
{
    TxVueFicheFabrication* f = Fiche(QStringLiteral("BONFAB"));
    EXPECT_TRUE(f->BtVentiler()->isVisibleTo(f));
    // Stands in for the article chooser: it checks the title and the filter it is given, then
    // returns N through the reference. True means an article was chosen.
    SurChoisirArticle = [this](int32_t& id, const QString&, const QString& condition, const QString& titre) {
        EXPECT_EQ(titre, QStringLiteral("Nomenclature à fabriquer"));
        EXPECT_TRUE(condition.contains(QStringLiteral("FABRICATION_PREALABLE")));
        id = N;
        return true;
    };
    f->AjouterNomenclature();
    ASSERT_EQ(f->Piece().Lignes.size(), 1);
    EXPECT_EQ(f->TabLignes()->ColonneCourante(), TxVueFicheFabrication::Colonne("QTE"));
    const int qte = TxVueFicheFabrication::Colonne("QTE"), lot = TxVueFicheFabrication::Colonne("LOT");
    // The cases run in order on the same line. Spaces are accepted between thousands, and comma or
    // point as the decimal mark. A refused text leaves the quantity as it was, so 1234.5 is still
    // there after the loop. The lot is refused because N is not valued by batch.
    const struct {
        int Colonne;
        const char* Texte;
        bool Ok;
        const char* Message;
    } cas[] = {
        {qte, "1 234,5", true, ""},
        {qte, "1234.5", true, ""},
        {qte, "0", false, "La quantité est strictement positive."},
        {qte, "-2", false, "La quantité est strictement positive."},
        {qte, "abc", false, "La quantité est strictement positive."},
        {lot, "X", false, "Seule une nomenclature valorisée au lot, fabriquée par un bon, reçoit un numéro de lot."},
    };
    for (const auto& c : cas) {
        // A fresh message for each case, so that an accepted entry is shown to leave it empty.
        QString m;
        EXPECT_EQ(f->EcrireLigne(0, c.Colonne, QString::fromUtf8(c.Texte), m), c.Ok) << c.Texte;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Texte;
    }
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[0].Quantite, 1234.5);
    // 1234.5 N at 2 A each make 2469.
    EXPECT_DOUBLE_EQ(f->Piece().Lignes[0].Besoins[0].Quantite, 2469) << "the needs follow the quantity";
    // A product valued by batch takes a lot number of 30 characters at most.
    const_cast<TxPieceFabrication&>(f->Piece()).Lignes[0].Valorisation = QStringLiteral("LOT");
    QString m;
    // While no lot number is typed, the cell shows this text in its place.
    EXPECT_EQ(f->LireLigne(0, lot), QStringLiteral("(n° de document)"));
    EXPECT_TRUE(f->EcrireLigne(0, lot, QString(30, u'A'), m));
    EXPECT_FALSE(f->EcrireLigne(0, lot, QString(31, u'A'), m));
    EXPECT_EQ(m, QStringLiteral("Trente caractères au plus."));
    // Switched to an order: the lot numbers go, the column refuses.
    f->ChangerType(QStringLiteral("ORDFAB"));
    EXPECT_TRUE(f->Piece().Lignes[0].NumeroLot.isEmpty());
    EXPECT_FALSE(f->EcrireLigne(0, lot, QStringLiteral("B1"), m));
    EXPECT_FALSE(f->BtVentiler()->isVisibleTo(f));
    // Dated yesterday: validated at 23:59:59.
    f->DtDate()->SetValeur(DateHeure::Aujourdhui() - 1);
    // The order is accepted although it needs 2469 A against 10 in stock, and although A is not
    // split between batches. A slip would be refused for the missing split.
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Piece().DatePiece.VersDateHeure().time(), QTime(23, 59, 59));
    EXPECT_EQ(f->Piece().Etat, QStringLiteral("VALIDE"));
}

TEST_F(EcransFabrication, AnnulerUnBonDepuisSaFicheEtDepuisLesMouvements)
{
    // A slip made directly, without an order, so cancelling it has no order to bring back.
    TxPieceFabrication b = TxFabrication::Nouvelle(QStringLiteral("BONFAB"));
    b.Lignes << TxFabrication::NouvelleLigne(N, 1);
    Ventiler(b);
    TxFabrication::Valider(b);
    TxVueFicheFabrication* f = Fiche(QString::number(b.Id));
    // A validated slip opens read-only, with its cost column filled.
    EXPECT_TRUE(f->TabLignes()->LectureSeule());
    EXPECT_FALSE(f->LireLigne(0, TxVueFicheFabrication::Colonne("REVIENT")).isEmpty());
    // Answers yes from here to the end of the test, including the question asked from the
    // movements list.
    FRepondre = [](QDialog*) { return mrYes; };
    f->Supprimer();
    EXPECT_TRUE(Boite(QStringLiteral("Annuler le bon %1 ? Ses mouvements passent à l'état annulé, le stock est recalculé, "
                                     "et l'ordre dont il vient, s'il en vient, redevient valide.")
                          .arg(b.Numero)))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Etat(b.Id), QStringLiteral("ANNULE"));
    EXPECT_EQ(FFermetures, 1);

    // From the movements list (newest first): the same question's last words, then cancelled.
    TxPieceFabrication c = TxFabrication::Nouvelle(QStringLiteral("BONFAB"));
    c.Lignes << TxFabrication::NouvelleLigne(N, 1);
    Ventiler(c);
    TxFabrication::Valider(c);
    // Replacing the window ends the form above, so f must not be used from here on.
    FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
    auto* v = new TxVueMouvements;
    v->SetCle(QStringLiteral("STOCKS.MOUVEMENTS"));
    FFenetre->Montrer(v);
    v->Activer();
    // Takes the first row still valid. The movements of b are cancelled by now, so that row
    // belongs to c.
    int ligne = -1;
    for (int i = 0; i < v->Source()->NbLignes() && ligne < 0; ++i)
        if (v->Source()->Valeur(i, QStringLiteral("ETAT")) == QLatin1String("VALIDE"))
            ligne = i;
    ASSERT_GE(ligne, 0);
    v->Grille()->AllerA(ligne);
    FBoites.clear();
    // Cancelling one movement of a slip cancels the whole slip it comes from, as the state of c
    // shows.
    v->ExecuterAction(QStringLiteral("MVT_ANNULER"));
    EXPECT_TRUE(FBoites.join(u'\n').endsWith(QStringLiteral("L'ordre dont il vient, s'il en vient, redevient valide.")))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Etat(c.Id), QStringLiteral("ANNULE"));
    EXPECT_FALSE(Boite(QStringLiteral("à brancher")));
}

} // namespace
