// The VAT rates: the list's colours and delete refusal, a new rate's
// proposed accounts following its code, the accounts grid's edits, the
// e-invoice category rule, and the publishing of a stored rate's accounts.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tva.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/TauxTva.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Exercises the VAT list, the rate form and the publishing of accounts without the main window.
// The fixture opens an administrator session, registers the settings screens and imposes
// eleven-character accounts, on which the expected values depend. Liste and Fiche build a view
// through the registry, host it in a test window and return it ready for use. Tests usually seed
// rows with Ecrire before opening the view, act on its controls, then read the controls or the
// database. Message boxes are answered and recorded by a TxBoites placed in the test that needs
// them.
class TvaEcran : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
        TxReferences::Vider();
        TxOptionsComptables o = TxComptabilite::Lire();
        // With the length fixed at 11, a short account is filled with zeros: 706 becomes
        // 70600000000, and root 44571 with code 20 becomes 44571000020.
        o.LongueurImposee = true;
        o.Longueur = 11;
        TxComptabilite::Ecrire(o);
        if (!FDossierLivre) {
            // Two types with accounts of their own.
            Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, HERITE_COMPTES) VALUES ('UNITE', "
                                  "'Article à l''unité', 1, FALSE) MATCHING (CODE)"));
            // HERITE_COMPTES is FALSE on both types, which gives each its own line in the form's
            // accounts grid.
            Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, HERITE_COMPTES) VALUES ('PRESTATION', "
                                  "'Prestation', 2, FALSE) MATCHING (CODE)"));
        }
        // Emptied again after the direct SQL writes, so that the screens read the types as they
        // now stand.
        TxReferences::Vider();
    }
    // The dossier as the model ships it, its types untouched.
    bool FDossierLivre = false;
    void TearDown() override
    {
        // The window and its view go while the session is still open and the database still there.
        FFenetre.reset();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    static void Ecrire(const QString& sql)
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    // Each call replaces FFenetre, so a view obtained from an earlier call must no longer be used.
    TxVueTva* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
        // The registry gives a factory for the key, called here without a parent; the cast checks
        // that the key leads to the expected class.
        auto* v = dynamic_cast<TxVueTva*>(TxRegistreVues::Classe(QStringLiteral("PARAM.TVA"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("PARAM.TVA"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // An empty code opens a new rate, any other the stored one. As with Liste, the previous window
    // is replaced, which is why tests take the returned pointer again when they reopen a form.
    TxVueFicheTva* Fiche(const QString& code)
    {
        // The size counts: the scroll bar test measures the page of a new rate inside this window.
        FFenetre = std::make_unique<TxFenetreEssai>(760, 640);
        auto* f = dynamic_cast<TxVueFicheTva*>(TxRegistreVues::Classe(QStringLiteral("PARAM.TVA.FICHE"))(nullptr));
        EXPECT_NE(f, nullptr);
        f->SetCle(QStringLiteral("PARAM.TVA.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(code);
        QCoreApplication::processEvents();
        return f;
    }
    // Gives the row's index in the source, or -1 when the code is not listed; callers assert on it
    // before using it as an index.
    static int LigneDe(TxVueFichier* v, const char* code)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == QLatin1String(code))
                return i;
        return -1;
    }
    // The index found here serves for Lignes, EcrireCompte and the grid cells alike, as the three
    // share the same line order.
    static int LigneDuType(TxVueFicheTva* f, const char* type)
    {
        for (int i = 0; i < f->Lignes().size(); ++i)
            if (f->Lignes()[i].TypeArticle == QLatin1String(type))
                return i;
        return -1;
    }
};

class TvaDossierNeuf : public TvaEcran {
protected:
    // The flag has to be set in the constructor: SetUp reads it before the test body runs.
    TvaDossierNeuf() { FDossierLivre = true; }
};

// On a dossier as it comes, the normal rate's grid lists the types that keep
// their accounts, each with the account the transfer will use.
TEST_F(TvaDossierNeuf, LaGrilleDesComptesEstGarnie)
{
    auto* f = Fiche(QStringLiteral("N20"));
    ASSERT_NE(f, nullptr);
    QStringList types;
    for (const auto& l : f->Lignes())
        types << l.TypeArticle;
    // The joined string checks the order of the types as well as their presence.
    EXPECT_EQ(types.join(u' '), u"UNITE SERIALISE PRESTATION NOMENCLATURE COMPOSE POIDS SURFACE VOLUME GAMME");
    EXPECT_EQ(f->Tableau()->NbLignes(), 9);
    const int unite = LigneDuType(f, "UNITE");
    ASSERT_GE(unite, 0);
    EXPECT_EQ(f->Tableau()->OnLireCellule(f->Tableau(), unite, 0), u"Pièces, pneus, fluides");
    // Columns are 0 for the type's label, 1 for sales and 2 for purchases. The account ends with
    // the rate code, zeros filling the middle: 707, five zeros and N20 make eleven characters.
    EXPECT_EQ(f->Tableau()->OnLireCellule(f->Tableau(), unite, 1), u"70700000N20");
    EXPECT_EQ(f->Tableau()->OnLireCellule(f->Tableau(), LigneDuType(f, "PRESTATION"), 2), u"60400000N20");
    // Beyond the sampled cells, every line must match the accounts the reference layer returns for
    // the same rate and type.
    for (int l = 0; l < f->Tableau()->NbLignes(); ++l) {
        const TxComptesTva stocke = TxTvas::ComptesDe(QStringLiteral("N20"), f->Lignes()[l].TypeArticle);
        EXPECT_EQ(f->Lignes()[l].Vente, stocke.CompteVente) << f->Lignes()[l].TypeArticle.toStdString();
        EXPECT_EQ(f->Lignes()[l].Achat, stocke.CompteAchat) << f->Lignes()[l].TypeArticle.toStdString();
    }
}

TEST_F(TvaEcran, ListeCouleursEtRefus)
{
    // One row meets both colour rules: it has no collected VAT account and it is inactive. The
    // article below then makes it impossible to delete.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('ZT', 'Sans compte', 7, FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, CODE_TVA) VALUES ('ZA1', 'Un article', 'ZT')"));
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int ligne = LigneDe(v, "ZT");
    ASSERT_GE(ligne, 0);
    EXPECT_EQ(v->CleDeLigne(ligne), QStringLiteral("ZT"));
    // The source gives the boolean as the word Non, the very value the grey rule compares with.
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("ACTIF")), QStringLiteral("Non"));
    bool rouge = false, gris = false;
    // The rules are looked up in the layout, not on painted pixels: red for an empty account cell
    // alone, grey for the whole inactive row.
    for (const auto& r : v->Disposition()->Regles()) {
        rouge = rouge
            || (r->Colonne == QLatin1String("COMPTE_TVA_COLLECTEE") && r->Operateur == orVide && r->Cible == crCellule
                && r->Fond == int32_t(Rgb(253, 232, 232)) && r->Texte == int32_t(Couleurs().Danger));
        gris = gris || (r->Colonne == QLatin1String("ACTIF") && r->Valeur == QLatin1String("Non") && r->Cible == crLigne);
    }
    EXPECT_TRUE(rouge);
    EXPECT_TRUE(gris);
    // Deletion acts on the grid's current row, so the grid is moved there first.
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    // Answers the confirmation with yes; the refusal then arrives as the last box recorded, its
    // count of 1 being article ZA1.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("La suppression du taux de TVA ZT n'a pas abouti : 1 article utilise ce taux : "
                                                       "il ne peut pas être supprimé. Décochez « Actif » pour cesser de le proposer."));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = 'ZT'"), {}, -1), 1);
}

// A new rate's accounts follow its code until typed by hand.
TEST_F(TvaEcran, ComptesProposesSuiventLeCode)
{
    auto* f = Fiche(QString());
    ASSERT_NE(f, nullptr);
    // With no code yet, the root is simply filled with zeros: 44571 and six zeros.
    EXPECT_EQ(f->ChTvaCollectee()->Texte(), QStringLiteral("44571000000"));
    EXPECT_EQ(f->ChTvaDeductible()->Texte(), QStringLiteral("44566000000"));
    const struct {
        const char* code;
        const char* collectee;
        const char* deductible;
    } cas[] = {{"20", "44571000020", "44566000020"}, {"5,5", "44571000055", "44566000055"}};
    // Both cases run on the same form, so the second also shows that a proposal replaces the one
    // before it. The comma is dropped: 5,5 ends the account with 55, after four zeros.
    for (const auto& c : cas) {
        f->ChCode()->SetTexte(QString::fromLatin1(c.code));
        EXPECT_EQ(f->ChTvaCollectee()->Texte(), QLatin1String(c.collectee)) << c.code;
        EXPECT_EQ(f->ChTvaDeductible()->Texte(), QLatin1String(c.deductible)) << c.code;
    }
    // From here the collected account counts as typed by hand, and stays at its eight characters.
    f->ChTvaCollectee()->SetTexte(QStringLiteral("44571999"));
    const int unite = LigneDuType(f, "UNITE");
    ASSERT_GE(unite, 0);
    QString message;
    // Only the sale account of this line is typed; its purchase account remains a proposal.
    ASSERT_TRUE(f->EcrireCompte(unite, 1, QStringLiteral("706"), message));
    // The new code tells the two kinds apart: deductible VAT and the line's purchase account take
    // the 7, while the two typed accounts keep their values. The choice is thus held per account,
    // not per form or per line.
    f->ChCode()->SetTexte(QStringLiteral("7"));
    EXPECT_EQ(f->ChTvaCollectee()->Texte(), QStringLiteral("44571999"));
    EXPECT_EQ(f->ChTvaDeductible()->Texte(), QStringLiteral("44566000007"));
    EXPECT_EQ(f->Lignes()[unite].Vente, QStringLiteral("70600000000"));
    EXPECT_TRUE(f->Lignes()[unite].Achat.endsWith(QStringLiteral("7"))) << f->Lignes()[unite].Achat.toStdString();
}

// A stored code never shows an account as saved that is not: what it lacks
// comes up as a proposal, marked, with « Enregistrer » to keep it.
TEST_F(TvaEcran, ComptesProposesAEnregistrer)
{
    auto* f = Fiche(QStringLiteral("N20"));
    ASSERT_NE(f, nullptr);
    // The stored account ends in 020, whereas a proposal built from the code would end in N20, so
    // the two cannot be confused.
    EXPECT_EQ(f->ChTvaCollectee()->Texte(), QStringLiteral("44571000020"));
    EXPECT_EQ(f->ChTvaCollectee()->Message(), QString());

    // Both accounts are emptied behind the form's back; the form has to be reopened to see it.
    Ecrire(QStringLiteral("UPDATE TVA SET COMPTE_TVA_COLLECTEE = NULL, COMPTE_TVA_DEDUCTIBLE = NULL WHERE CODE = 'N20'"));
    f = Fiche(QStringLiteral("N20"));
    EXPECT_EQ(f->ChTvaCollectee()->Texte(), QStringLiteral("44571000N20"));
    EXPECT_EQ(f->ChTvaDeductible()->Texte(), QStringLiteral("44566000N20"));
    EXPECT_EQ(f->ChTvaCollectee()->Message(), QStringLiteral("Proposé : pas encore enregistré"));
    // Proposals do not count as an edit, yet the save button must be enabled, or the user could
    // not keep them without changing something else.
    EXPECT_FALSE(f->Modifiee());
    EXPECT_TRUE(f->BtnEnregistrer()->isEnabled());
    ASSERT_TRUE(f->Enregistrer());
    // Joining the two columns checks both at once: if either were still NULL, the whole
    // concatenation would be NULL and the comparison would fail.
    EXPECT_EQ(Connexion().ScalaireChaine(
                  QStringLiteral("SELECT COMPTE_TVA_COLLECTEE || ':' || COMPTE_TVA_DEDUCTIBLE FROM TVA WHERE CODE = 'N20'"), {}, {}),
              QStringLiteral("44571000N20:44566000N20"));

    // Everything stored: nothing to save until something changes.
    f = Fiche(QStringLiteral("N20"));
    EXPECT_EQ(f->ChTvaCollectee()->Message(), QString());
    EXPECT_FALSE(f->BtnEnregistrer()->isEnabled());
}

// A new rate fits its window: its page shows no scroll bar.
TEST_F(TvaEcran, NouveauTauxSansBarreDeDefilement)
{
    auto* f = Fiche(QString());
    ASSERT_NE(f, nullptr);
    int pages = 0;
    for (QScrollArea* a : f->findChildren<QScrollArea*>()) {
        // Pages that are hidden within the form are left out, since only what the user sees has to
        // fit.
        if (!a->isVisibleTo(f))
            continue;
        ++pages;
        EXPECT_FALSE(a->verticalScrollBar()->isVisibleTo(f)) << a->widget()->minimumHeight() << " > " << a->viewport()->height();
    }
    // Without this count, a form with no visible page would pass the loop untested.
    EXPECT_GT(pages, 0);
}

TEST_F(TvaEcran, GrilleDesComptes)
{
    // The rate is inactive and at 5.5 so that the banner checked at the end has both facts to
    // show.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, COMPTE_TVA_COLLECTEE) VALUES ('ZC', 'Cinq', 5.5, FALSE, "
                          "'44571000055')"));
    auto* f = Fiche(QStringLiteral("ZC"));
    ASSERT_NE(f, nullptr);
    const int unite = LigneDuType(f, "UNITE");
    ASSERT_GE(unite, 0);
    QString message;
    // The dash is refused with a reason in message, and the call returns false.
    EXPECT_FALSE(f->EcrireCompte(unite, 1, QStringLiteral("707-1"), message));
    EXPECT_EQ(message, QStringLiteral("Un compte ne porte que des lettres et des chiffres."));
    const QString avant = f->Lignes()[unite].Vente;
    EXPECT_EQ(f->Lignes()[unite].Vente, avant);
    // Accepted and completed to the imposed length: 707 and eight zeros.
    EXPECT_TRUE(f->EcrireCompte(unite, 1, QStringLiteral("707"), message));
    EXPECT_EQ(f->Lignes()[unite].Vente, QStringLiteral("70700000000"));
    // An empty entry does not leave the line without an account: it goes back to the usual one,
    // which the grid's message names.
    EXPECT_TRUE(f->EcrireCompte(unite, 1, QString(), message));
    EXPECT_EQ(f->Tableau()->MessageCourant(), QStringLiteral("Revenu au compte usuel : ") + f->Lignes()[unite].Vente);
    EXPECT_FALSE(f->Lignes()[unite].Vente.isEmpty());
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    f = Fiche(QStringLiteral("ZC"));
    // Once the rate is stored its code can no longer be edited, since it is the key the record is
    // reopened by.
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_TRUE(f->Bandeau()->SousTitre().startsWith(QStringLiteral("5,5 %  -  retiré de la saisie  -  ")))
        << f->Bandeau()->SousTitre().toStdString();
    EXPECT_TRUE(f->Bandeau()->SousTitre().endsWith(QStringLiteral("types d'article outillés")))
        << f->Bandeau()->SousTitre().toStdString();
}

TEST_F(TvaEcran, CategorieEtExoneration)
{
    // The exemption code is stored directly in SQL, and the form must show it back unchanged.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, CODE_EXONERATION) VALUES ('ZX', 'Exo', 0, 'VATEX-ZZ-9')"));
    auto* f = Fiche(QStringLiteral("ZX"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LsCodeExoneration()->Valeur(), QStringLiteral("VATEX-ZZ-9"));
    // Each case gives the category, the reason chosen before it, and the state expected after. O
    // imposes its reason and locks the field; S clears the reason and locks it too. K leaves it
    // open: an empty reason becomes VATEX-EU-IC, but VATEX-EU-G, already chosen, is kept.
    const struct {
        const char* categorie;
        const char* avant;
        const char* apres;
        bool lecture;
        const char* message;
    } cas[] = {{"O", "", "VATEX-EU-O", true, "Imposé par la catégorie"},
               {"S", "VATEX-EU-O", "", true, "Sans motif pour cette catégorie"},
               {"K", "", "VATEX-EU-IC", false, "À choisir dans la liste"},
               {"K", "VATEX-EU-G", "VATEX-EU-G", false, "À choisir dans la liste"}};
    for (const auto& c : cas) {
        // Clears what the previous case left, so an empty starting reason really means none
        // selected.
        f->LsCodeExoneration()->SetIndexElement(-1);
        if (*c.avant)
            f->LsCodeExoneration()->ChoisirCode(QString::fromLatin1(c.avant));
        f->LsCategorieNorme()->ChoisirCode(QString::fromLatin1(c.categorie));
        // The handler is called here explicitly, so the check does not rely on ChoisirCode raising
        // it.
        if (f->LsCategorieNorme()->OnSelection)
            f->LsCategorieNorme()->OnSelection(f->LsCategorieNorme());
        // An index of -1 means no selection, read here as an empty reason.
        const QString vu = f->LsCodeExoneration()->IndexElement() >= 0 ? f->LsCodeExoneration()->Valeur() : QString();
        EXPECT_EQ(vu, QLatin1String(c.apres)) << c.categorie;
        EXPECT_EQ(f->LsCodeExoneration()->LectureSeule(), c.lecture) << c.categorie;
        EXPECT_EQ(f->LsCodeExoneration()->Message(), QString::fromUtf8(c.message)) << c.categorie;
    }
    // The upper bound is included: 100 is saved, 100.01 is not, and neither is a negative rate. A
    // refusal shows as a false return and a message on the field itself.
    const struct {
        double taux;
        bool accepte;
    } taux[] = {{100, true}, {100.01, false}, {-1, false}};
    for (const auto& t : taux) {
        f->NbTaux()->SetValeur(t.taux);
        EXPECT_EQ(f->Enregistrer(), t.accepte) << t.taux;
        if (!t.accepte)
            EXPECT_EQ(f->NbTaux()->Message(), QStringLiteral("Entre 0 et 100 %")) << t.taux;
    }
}

TEST_F(TvaEcran, PublicationDesComptes)
{
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('ZP', 'Publiee', 20)"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_TVA) VALUES ('ZA2', 'Piece', 'UNITE', 'ZP')"));
    TxBoites boites;
    // No tooled type: nothing to publish.
    EXPECT_FALSE(xPublierComptesTva(QStringLiteral("ZP")));
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("Le taux ZP n'a aucun compte à publier : renseignez d'abord ses comptes "
                                                       "de vente et d'achat."));
    // A sale account alone is enough for the rate to have something to publish. It is written in
    // SQL, so the form opened next loads it as stored.
    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE) VALUES ('ZP', 'UNITE', '70650000020')"));
    auto* f = Fiche(QStringLiteral("ZP"));
    ASSERT_NE(f, nullptr);
    // Leaves an unsaved change, which must stop the publication, as it reads the stored accounts
    // and not those on screen.
    f->ChLibelle()->SetTexte(QStringLiteral("Modifiee"));
    f->ExecuterSecondaire();
    EXPECT_EQ(boites.Vues.back().Texte,
              QStringLiteral("Enregistrez d'abord la fiche : la publication part de ce qui est enregistré."));
    ASSERT_TRUE(f->Enregistrer());
    QString choix;
    // The three answers are queued and used one per box: the dialog with Articles unticked, the
    // explanation this brings, then the dialog again with Articles ticked. The type proposed is
    // read while the dialog exists.
    boites.Repondre([&](QDialog* d) {
        choix = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("TypeFamilles"))->Valeur();
        d->findChild<TZov_Case*>(QStringLiteral("Articles"))->SetCoche(false);
        return int(mrOk);
    });
    QString explication;
    // The text is copied while the box is being answered, because later boxes take its place at
    // the end of Vues.
    boites.Repondre([&](QDialog*) {
        explication = boites.Vues.back().Texte;
        return int(mrOk);
    });
    boites.Repondre([&](QDialog* d) {
        d->findChild<TZov_Case*>(QStringLiteral("Articles"))->SetCoche(true);
        return int(mrOk);
    });
    // This single call runs through the queued answers and ends on the result box checked below.
    f->ExecuterSecondaire();
    EXPECT_EQ(choix, QStringLiteral("UNITE"));
    EXPECT_EQ(explication, QStringLiteral("Cochez les articles, les familles, ou les deux."));
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("1 article ou famille a reçu les comptes du taux ZP."));
    // The account must reach the article exactly as stored for the rate and its type, 70650000020,
    // under code ZP.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT C.COMPTE_VENTE FROM ARTICLES_COMPTA C JOIN ARTICLES A ON "
                                                        "A.ID_ARTICLE = C.ID_ARTICLE WHERE A.CODE = 'ZA2' AND C.CODE_TVA = 'ZP'"),
                                         {}, QString()),
              QStringLiteral("70650000020"));
}

// One default rate at a time: ticking it clears the others in the same save.
TEST_F(TvaEcran, UnSeulTauxParDefaut)
{
    // N20 is made the default first, so that saving ZD has another default to clear.
    Ecrire(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = TRUE WHERE CODE = 'N20'"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('ZD', 'Nouveau défaut', 8.5)"));
    auto* f = Fiche(QStringLiteral("ZD"));
    ASSERT_NE(f, nullptr);
    f->CbDefaut()->SetCoche(true);
    ASSERT_TRUE(f->Enregistrer());
    // LIST gathers all default codes in one string, so a leftover N20 would show beside ZD; TRIM
    // removes any padding around the code.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT LIST(TRIM(CODE)) FROM TVA WHERE PAR_DEFAUT"), {}, QString()),
              QStringLiteral("ZD"));
}

} // namespace
