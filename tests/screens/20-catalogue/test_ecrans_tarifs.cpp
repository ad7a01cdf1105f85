// The price screens on a copy of the model, through the real widgets: the
// price-exceptions list (new, price check, delete question, duplicate,
// opened from a customer, prices and names read whole) and the bulk price
// update (refusals, colours, the question, a failed apply, the range column,
// a retouched coefficient).
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Tarifs.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/20-catalogue/TarifsRemises.h"
#include "tests/screens/20-catalogue/EcransDeTest.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/forms/TarifsClient.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the two price screens. Each test puts articles, prices and exceptions in the
// database, shows the real view in a test window, then clicks its buttons or calls its handlers.
// Answers to questions are queued in FReponses before the click, and the boxes and dialogs that
// open are then read from FBoites and FTitres. Results are checked both on screen, through cells,
// colours and banner, and in the stored rows.
class EcransTarifs : public EcransDeCatalogue {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines after it already write to the database.
        EcransDeCatalogue::SetUp();
        // Expected texts such as "90,00" and "11,25" rely on this precision. A test that needs
        // another one writes the preference again before showing its view.
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
        // FILTRES is the default family of Prix(), and PRO is the price type behind the target
        // "T:PRO", so both rows must exist before any test body runs.
        Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('FILTRES', 'Filtration')"));
        Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
    }
    void TearDown() override
    {
        // These hooks outlive a test. One test stores a lambda that captures its local variables
        // by reference, so leaving it in place would let the next test call into a dead stack
        // frame.
        SurOuvrirDevant = nullptr;
        SurTarifsDuClient = nullptr;
        EcransDeCatalogue::TearDown();
    }
    // Creates an article whose figures all follow from one price. "100" gives 100 before tax, 120
    // with tax, a cost of 50 and a coefficient of 2; the tests' expected amounts are worked out
    // from these ratios.
    static int32_t Prix(const char* code, const char* ht, const char* famille = "FILTRES")
    {
        const int32_t id = Article(code, "UNITE", famille);
        // The price is bound three times because the parameters are positional, and the id comes
        // last, for the WHERE clause. A column added here needs its value at the same place in the
        // list.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = ?, PRIX_BASE_TTC = ? * 1.2, PRIX_REVIENT_REF = ? / 2, "
                              "COEFFICIENT = 2, CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"),
               {QVariant::fromValue(M(ht)), QVariant::fromValue(M(ht)), QVariant::fromValue(M(ht)), id});
        return id;
    }
    // Reads the price back from the table, so a test proves what was written and not merely what
    // the screen displays.
    static Monnaie PrixHt(int32_t id)
    {
        return Connexion().ScalaireDevise(QStringLiteral("SELECT PRIX_BASE_HT FROM ARTICLES WHERE ID_ARTICLE = ?"), {id},
                                          Monnaie());
    }
    // Saves through TxTarifs rather than by SQL, so the row gets what the application itself would
    // store. The scope stays as Vider() leaves it; an exception for all customers has to set
    // Portee itself. The id returned can be passed to LireException().
    static int32_t Exception(int32_t article, int32_t client, const char* prix)
    {
        TxExceptionTarif e;
        e.Vider();
        e.IdArticle = article;
        e.IdTiers = client;
        e.Regles.Prix = M(prix);
        return TxTarifs::EnregistrerException(e);
    }
    // Shows a view in a fresh 1280 x 700 window that replaces the one from any earlier call. The
    // key is set before the view is shown and activated, and pending events are then processed so
    // that layout and queued work are done before the test looks at widgets.
    template <class V> V* Montrer(V* v, const char* cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1280, 700);
        v->SetCle(QString::fromLatin1(cle));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    TxVueMajTarifs* Maj() { return Montrer(new TxVueMajTarifs, "CATALOGUE.MAJ_TARIFS"); }
    // The list is read in the background, so this waits until no read is running. Tests that
    // change a filter or a row afterwards have to wait again for the row count they expect.
    TxVueTarifsRemises* Liste()
    {
        auto* v = Montrer(new TxVueTarifsRemises, "CATALOGUE.TARIFS");
        Attendre([&] { return !v->Source()->LectureEnCours(); });
        return v;
    }
    // Only fills in the target, the action and the value. Nothing is calculated until the test
    // clicks BtPreparer.
    static void Regler(TxVueMajTarifs* v, const char* cible, const char* action, double valeur)
    {
        v->LsCible()->ChoisirCode(QLatin1String(cible));
        v->LsAction()->ChoisirCode(QLatin1String(action));
        v->NbValeur()->SetValeur(valeur);
    }
    // The handler receives the colour by reference and may replace it. It starts as the ordinary
    // text colour, so a line the handler leaves alone comes back as Texte.
    static TColor Couleur(TxVueMajTarifs* v, int ligne)
    {
        TColor c = Couleurs().Texte;
        v->Tableau()->OnCouleurLigne(v->Tableau(), ligne, c);
        return c;
    }
    // Finds a prepared line by article code, so the tests don't depend on the order of the lines.
    // Returns -1 when the code is absent.
    static int Ligne(TxVueMajTarifs* v, const char* code)
    {
        for (int i = 0; i < v->Lignes().size(); ++i)
            if (v->Lignes()[i].Code == QLatin1String(code))
                return i;
        return -1;
    }
};

// ----- Bulk update -----------------------------------------------------------------------------

// « Écart % », the last column, shows whole at the grid's right edge, the label and others giving way.
TEST_F(EcransTarifs, MajEcartEntierAuBordDeLaGrille)
{
    // Each width gets its own window and view, built here because Montrer() always uses 1280. The
    // trace puts the width in the failure message.
    for (const int largeur : {1280, 1100, 1040}) {
        SCOPED_TRACE(largeur);
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, 700);
        auto* v = new TxVueMajTarifs;
        v->SetCle(QStringLiteral("CATALOGUE.MAJ_TARIFS"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        TZov_Tableau* t = v->Tableau();
        const int ecart = v->Colonne(QStringLiteral("ECART"));
        // Stops here if the column is missing, as -1 is no valid index for the position and width
        // calls below.
        ASSERT_GE(ecart, 0);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1: in an area
        // covering 0 to 999, a column may end at 1000.
        EXPECT_LE(t->XColonne(ecart) + t->LargeurColonne(ecart), t->RectClient().right() + 1);
        EXPECT_FALSE(t->BesoinBarreH());
    }
}

TEST_F(EcransTarifs, MajRefusDuZeroEtFiltreVide)
{
    Prix("F1", "100");
    TxVueMajTarifs* v = Maj();
    EXPECT_EQ(v->Bandeau()->Texte(), QStringLiteral("Rien de préparé."));
    // With A1 the value is a multiplier, so 0 is refused on the field itself and no line is
    // prepared.
    Regler(v, "C0", "A1", 0);
    v->BtPreparer()->Cliquer();
    EXPECT_EQ(v->NbValeur()->Message(), QStringLiteral("Un multiplicateur à zéro mettrait tout à zéro"));
    EXPECT_TRUE(v->Lignes().isEmpty());

    // A valid value with a filter that matches nothing is not a field error: the explanation
    // appears in the empty table, the banner keeps its initial text and there is nothing to apply.
    Regler(v, "C0", "A0", 10);
    v->ChRecherche()->SetTexte(QStringLiteral("INTROUVABLE"));
    v->BtPreparer()->Cliquer();
    EXPECT_TRUE(v->Lignes().isEmpty());
    EXPECT_EQ(v->Bandeau()->Texte(), QStringLiteral("Rien de préparé."));
    EXPECT_EQ(v->Tableau()->MessageCourant(), QStringLiteral("Le filtre ne désigne aucune ligne."));
    EXPECT_FALSE(v->BtAppliquer()->isEnabled());
}

TEST_F(EcransTarifs, MajBaisseColoreeEtPrixNulFaible)
{
    // At -10 %, 100 becomes 90 (108 with tax) and 12.5 becomes 11.25. A price of 0 stays at 0 and
    // has no percentage to show, so its gap is blank and its colour faint. It counts among the 3
    // prepared lines but not in the average: (-10 - 10) / 2 = -10, where including it as 0 would
    // give about -6.7.
    Prix("F1", "100");
    Prix("F2", "12.5");
    Prix("F0", "0");
    TxVueMajTarifs* v = Maj();
    Regler(v, "C0", "A0", -10);
    v->BtPreparer()->Cliquer();
    ASSERT_EQ(v->Lignes().size(), 3);
    const int f1 = Ligne(v, "F1"), f2 = Ligne(v, "F2"), f0 = Ligne(v, "F0");
    EXPECT_EQ(v->Cellule(f1, QStringLiteral("NOUVEAU")), QStringLiteral("90,00"));
    EXPECT_EQ(v->Cellule(f2, QStringLiteral("NOUVEAU")), QStringLiteral("11,25"));
    EXPECT_EQ(v->Cellule(f1, QStringLiteral("ECART")), QStringLiteral("-10"));
    EXPECT_EQ(v->Cellule(f1, QStringLiteral("TTC")), QStringLiteral("108,00"));
    EXPECT_EQ(v->Cellule(f0, QStringLiteral("NOUVEAU")), QStringLiteral("0,00"));
    EXPECT_TRUE(v->Cellule(f0, QStringLiteral("ECART")).isEmpty());
    EXPECT_EQ(Couleur(v, f1), Couleurs().Alerte);
    EXPECT_EQ(Couleur(v, f2), Couleurs().Alerte);
    EXPECT_EQ(Couleur(v, f0), Couleurs().TexteFaible);
    EXPECT_EQ(v->Bandeau()->Texte(), QStringLiteral("3 lignes préparées, 2 changent, écart moyen -10 %."));
    EXPECT_TRUE(v->BtAppliquer()->isEnabled());
    // The family alone keeps the lines; another target drops them.
    v->LsFamille()->ChoisirCode(QStringLiteral("FILTRES"));
    EXPECT_EQ(v->Lignes().size(), 3);
    v->LsCible()->ChoisirCode(QStringLiteral("C2"));
    // The selection handler is called by hand to play the user's choice, after checking that one
    // is set.
    if (v->LsCible()->OnSelection)
        v->LsCible()->OnSelection(v->LsCible());
    EXPECT_TRUE(v->Lignes().isEmpty());
}

TEST_F(EcransTarifs, MajUneLigneQuestionPuisEcriture)
{
    const int32_t f1 = Prix("F1", "100");
    // Ten percent of 0 changes nothing, so two lines are prepared but the question and the result
    // both speak of 1 price.
    Prix("F0", "0");
    TxVueMajTarifs* v = Maj();
    Regler(v, "C0", "A0", 10);
    v->BtPreparer()->Cliquer();
    ASSERT_EQ(v->Lignes().size(), 2);
    // Refusing must leave the stored price at 100 and keep the lines, since the second click below
    // applies them without preparing again.
    FReponses = {mrNo};
    v->BtAppliquer()->Cliquer();
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("1 prix va être modifié.\r\n\r\nCette opération ne peut pas être annulée. "
                                                   "Continuer ?")))
        << FBoites[0].toStdString();
    EXPECT_EQ(PrixHt(f1), M("100"));
    FReponses = {mrYes};
    v->BtAppliquer()->Cliquer();
    // The second click adds two boxes to the first one: the question again, then the result.
    ASSERT_EQ(FBoites.size(), 3);
    EXPECT_TRUE(FBoites[2].contains(QStringLiteral("1 prix modifié."))) << FBoites[2].toStdString();
    EXPECT_EQ(PrixHt(f1), M("110"));
    // The lines are dropped after a success. Kept, they would still describe the change from 100
    // to 110, which is already done.
    EXPECT_TRUE(v->Lignes().isEmpty());
}

TEST_F(EcransTarifs, MajEchecNEcritRienEtGardeLesLignes)
{
    // Both prices are set before the trigger exists, because Prix() itself updates PRIX_BASE_HT.
    const int32_t f1 = Prix("F1", "100");
    const int32_t f2 = Prix("F2", "50");
    // The exception is created first because the trigger refers to it by name. Only a price change
    // on F2 raises it, so F1 alone could be written; finding both old prices afterwards shows that
    // the update is all or nothing.
    Ecrire(QStringLiteral("CREATE EXCEPTION E_ESSAI_MAJ 'Prix bloqués par l''essai'"));
    Ecrire(QStringLiteral("CREATE TRIGGER TR_ESSAI_MAJ FOR ARTICLES BEFORE UPDATE AS BEGIN "
                          "IF (NEW.CODE = 'F2' AND NEW.PRIX_BASE_HT <> OLD.PRIX_BASE_HT) THEN EXCEPTION E_ESSAI_MAJ; END"));
    TxVueMajTarifs* v = Maj();
    Regler(v, "C0", "A0", 10);
    v->BtPreparer()->Cliquer();
    ASSERT_EQ(v->Lignes().size(), 2);
    FReponses = {mrYes};
    v->BtAppliquer()->Cliquer();
    // The question, then the failure message. Only the start of the message is compared, as the
    // cause follows the colon.
    ASSERT_EQ(FBoites.size(), 2);
    EXPECT_TRUE(FBoites[1].startsWith(QStringLiteral("La mise à jour des prix n'a pas abouti, rien n'a été modifié : ")))
        << FBoites[1].toStdString();
    EXPECT_EQ(PrixHt(f1), M("100"));
    EXPECT_EQ(PrixHt(f2), M("50"));
    // After a failure the prepared lines and the button remain, so the user can try again, and the
    // progress gauge is hidden once more.
    EXPECT_EQ(v->Lignes().size(), 2);
    EXPECT_TRUE(v->BtAppliquer()->isEnabled());
    EXPECT_FALSE(v->Jauge()->isVisible());
}

TEST_F(EcransTarifs, MajGammeSeulementPourUnTarifEtCoefficientRetouche)
{
    const int32_t f1 = Prix("F1", "100");
    // The PRO price of 80 differs from the base price of 100 on purpose: 5 % more gives 84,00 from
    // the price list, where the base price would give 105,00.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_TARIFS (ID_ARTICLE, TYPE_TARIF, MODE, PRIX, PRIX_FIXE) VALUES (?, 'PRO', "
                          "'UNIQUE', 80, TRUE)"),
           {f1});
    TxVueMajTarifs* v = Maj();
    EXPECT_EQ(v->Colonne(QStringLiteral("GAMME")), -1);
    Regler(v, "T:PRO", "A0", 5);
    v->BtPreparer()->Cliquer();
    ASSERT_EQ(v->Lignes().size(), 1);
    EXPECT_GE(v->Colonne(QStringLiteral("GAMME")), 0);
    EXPECT_EQ(v->Cellule(0, QStringLiteral("NOUVEAU")), QStringLiteral("84,00"));

    // This target works on the coefficient, so the current value is the 2 set by Prix(), and the
    // range column goes away again.
    Regler(v, "C4", "A3", 2);
    v->BtPreparer()->Cliquer();
    ASSERT_EQ(v->Lignes().size(), 1);
    EXPECT_EQ(v->Colonne(QStringLiteral("GAMME")), -1);
    EXPECT_EQ(v->Cellule(0, QStringLiteral("ACTUEL")), QStringLiteral("2"));
    // A coefficient is typed plain: 1.65 is kept as 16500, shown 1,65.
    const int nouveau = v->Colonne(QStringLiteral("NOUVEAU"));
    QString m;
    TZov_Tableau* t = v->Tableau();
    // Calls the table's write handler directly, as if the text had been typed in the cell. A
    // refusal returns false and puts the reason in m.
    EXPECT_FALSE(t->OnEcrireCellule(t, 0, nouveau, QStringLiteral("abc"), m));
    EXPECT_EQ(m, QStringLiteral("Un nombre est attendu."));
    EXPECT_FALSE(t->OnEcrireCellule(t, 0, nouveau, QStringLiteral("-1"), m));
    EXPECT_EQ(m, QStringLiteral("Pas de valeur négative."));
    // The decimal comma is accepted and the value is kept to four decimals: 1,65004 is 16500.4
    // ten-thousandths, stored as 16500.
    EXPECT_TRUE(t->OnEcrireCellule(t, 0, nouveau, QStringLiteral("1,65004"), m));
    EXPECT_EQ(v->Lignes()[0].Nouveau, Monnaie(16500));
    EXPECT_EQ(v->Cellule(0, QStringLiteral("NOUVEAU")), QStringLiteral("1,65"));
    // The basis cost (50) times the new coefficient.
    EXPECT_EQ(v->Cellule(0, QStringLiteral("HT")), QStringLiteral("82,50"));
    // Empty text is accepted too and puts the line back to unchanged. As it was the only line,
    // nothing is left to apply.
    EXPECT_TRUE(t->OnEcrireCellule(t, 0, nouveau, QString(), m));
    EXPECT_FALSE(v->Lignes()[0].Change());
    EXPECT_EQ(v->Bandeau()->Texte(), QStringLiteral("1 ligne préparée, aucune ne change."));
    EXPECT_FALSE(v->BtAppliquer()->isEnabled());
}

// ----- Price exceptions ------------------------------------------------------------------------

TEST_F(EcransTarifs, ExceptionsNouveauMenuOuDialogueEtQuelPrix)
{
    const int32_t a = Prix("F1", "100");
    TxVueTarifsRemises* v = Liste();
    // With no article chosen, New can't tell what the exception is for, so it offers a menu. Once
    // an article is set, the same call opens the dialog directly.
    v->Nouveau();
    ASSERT_TRUE(v->MenuAjouter()->isVisible());
    QStringList actions;
    for (QAction* x : v->MenuAjouter()->actions())
        actions << x->text();
    EXPECT_EQ(actions, (QStringList{QStringLiteral("Pour un article…"), QStringLiteral("Pour une famille d'articles…")}));
    v->MenuAjouter()->hide();
    EXPECT_TRUE(FBoites.isEmpty());

    // PoserArticle() only fills the list, so ArticleChange() is called to run what a user's choice
    // would trigger.
    v->PoserArticle(v->LsArticle(), a);
    v->ArticleChange();
    // The article also fills the empty price-check article.
    EXPECT_EQ(v->LsPrixArticle()->DonneeCourante(), a);
    v->Nouveau();
    ASSERT_EQ(FTitres.size(), 1);
    EXPECT_EQ(FTitres[0], QStringLiteral("Nouvelle exception tarifaire"));

    // The article is already filled in but the customer is not, so the check answers with a
    // request in its label instead of a price.
    v->BtPrix()->Cliquer();
    EXPECT_EQ(v->EtiPrix()->Texte(), QStringLiteral("Choisissez un client et un article."));
    const int32_t c = Client(QStringLiteral("DUPONT"), QStringLiteral("Jean Dupont"));
    v->PoserClient(v->LsPrixClient(), c);
    v->BtPrix()->Cliquer();
    EXPECT_TRUE(v->EtiPrix()->Texte().startsWith(QStringLiteral("Prix 100,00 HT"))) << v->EtiPrix()->Texte().toStdString();
    // A quantity of 0 counts as 1, an empty date as today.
    EXPECT_EQ(TxVueTarifsRemises::TextePrix(c, a, 0, DateHeure()),
              TxVueTarifsRemises::TextePrix(c, a, 1, DateHeure::Aujourdhui()));
}

TEST_F(EcransTarifs, ExceptionsSuppressionEtDuplication)
{
    const int32_t a = Prix("F1", "100");
    const int32_t c = Client(QStringLiteral("DUPONT"), QStringLiteral("Jean Dupont"));
    const int32_t id = Exception(a, c, "75");
    // Read before any action, to compare the row version and price once the duplicate has been
    // made.
    const TxExceptionTarif avant = TxTarifs::LireException(id);
    TxVueTarifsRemises* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    v->Grille()->AllerA(0);
    // The delete question must name the row with the same texts as the grid, so they are taken
    // from the list and not written out here.
    const QString quoi = v->Source()->Valeur(0, QStringLiteral("POUR_QUOI")).trimmed();
    const QString qui = v->Source()->Valeur(0, QStringLiteral("POUR_QUI")).trimmed();
    EXPECT_TRUE(quoi.startsWith(QStringLiteral("F1"))) << quoi.toStdString();
    EXPECT_TRUE(qui.contains(QStringLiteral("DUPONT"))) << qui.toStdString();

    FReponses = {mrNo};
    v->Bouton(QStringLiteral("SUPPRIMER"))->Cliquer();
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(
        QStringLiteral("Supprimer l'exception tarifaire de « %1 » pour « %2 » ?").arg(quoi, qui)))
        << FBoites[0].toStdString();
    EXPECT_EQ(v->Source()->NbLignes(), 1);

    // The duplicate is a second row; the source stays as it was.
    FReponses = {mrOk};
    // Duplicating opens the dialog for a new exception, and the queued mrOk accepts it. An
    // unchanged version on the source row shows that it was not saved over.
    v->Bouton(QStringLiteral("TR_DUPLIQUER"))->Cliquer();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 2; })) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(FTitres.last(), QStringLiteral("Nouvelle exception tarifaire"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TARIFS_EXCEPTIONS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"), {a, c}), 2);
    const TxExceptionTarif apres = TxTarifs::LireException(id);
    EXPECT_EQ(apres.VersionLigne, avant.VersionLigne);
    EXPECT_EQ(apres.Regles.Prix, avant.Regles.Prix);

    // Switched off, the row leaves "En cours et à venir".
    v->Grille()->AllerA(0);
    v->Bouton(QStringLiteral("TR_ACTIVER"))->Cliquer();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    v->LsEtat()->ChoisirCode(QStringLiteral("INACTIVES"));
    v->LsEtat()->OnSelection(v->LsEtat());
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("ETAT")), QStringLiteral("Inactive"));

    FReponses = {mrYes};
    v->Grille()->AllerA(0);
    v->Bouton(QStringLiteral("SUPPRIMER"))->Cliquer();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 0; }));
    // Two rows less the inactive one just deleted: the active row, hidden by the state filter,
    // must still be there.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TARIFS_EXCEPTIONS")), 1);
}

// A price of the list's conditions reads with two decimals, and with those
// of the dossier's precision only when it has them.
TEST_F(EcransTarifs, ExceptionsPrixNetLuAvecSesDecimales)
{
    const int32_t c = Client(QStringLiteral("DUPONT"), QStringLiteral("Jean Dupont"));
    // Each case gives the precision set in the preferences, the price saved and the text expected.
    // At least two decimals are shown and at most the set precision: with 4, 72 reads 72,00 and
    // 72.125 reads 72,125; with 2, 72.125 is rounded to 72,13.
    struct Cas {
        const char* Decimales;
        const char* Prix;
        const char* Condition;
    } cas[] = {
        {"4", "72", "Prix net 72,00"},        {"4", "39.9", "Prix net 39,90"},     {"4", "72.125", "Prix net 72,125"},
        {"4", "72.1254", "Prix net 72,1254"}, {"3", "72.1254", "Prix net 72,125"}, {"2", "72.125", "Prix net 72,13"},
    };
    // Numbers the articles P1, P2 and so on, as each case adds one. Exceptions from earlier cases
    // stay in the table, so the list is filtered on the new article to get a single row.
    int n = 0;
    for (const Cas& k : cas) {
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QString::fromLatin1(k.Decimales));
        const int32_t a = Prix(QByteArray("P").append(QByteArray::number(++n)).constData(), "100");
        Exception(a, c, k.Prix);
        TxVueTarifsRemises* v = Liste();
        v->PoserArticle(v->LsArticle(), a);
        v->ArticleChange();
        ASSERT_TRUE(Attendre([&] { return !v->Source()->LectureEnCours() && v->Source()->NbLignes() == 1; })) << k.Prix;
        EXPECT_EQ(Rogner(v->Source()->Valeur(0, QStringLiteral("CONDITION_TARIF"))), QString::fromLatin1(k.Condition))
            << k.Decimales << " " << k.Prix;
    }
}

// The customer and the article show their code and name whole, in the
// filters as in the price check.
TEST_F(EcransTarifs, ExceptionsClientEtArticleEntiers)
{
    const int32_t c = Client(QStringLiteral("GARAGE-DURAND"), QStringLiteral("Garage Durand"));
    const int32_t a = Prix("PLAQ-AV-308", "48.5");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Plaquettes de frein avant 308' WHERE ID_ARTICLE = ?"), {a});
    TxVueTarifsRemises* v = Liste();
    v->PoserClient(v->LsClient(), c);
    v->PoserClient(v->LsPrixClient(), c);
    v->PoserArticle(v->LsArticle(), a);
    v->PoserArticle(v->LsPrixArticle(), a);
    QCoreApplication::processEvents();
    // The text visible in the edit must equal the full text of the selected element, so a
    // shortened name fails. The index is checked first because it is then used to fetch that text.
    for (TZov_ListeDeroulante* l : {v->LsClient(), v->LsPrixClient(), v->LsArticle(), v->LsPrixArticle()}) {
        ASSERT_GE(l->IndexElement(), 0) << l->objectName().toStdString();
        EXPECT_EQ(l->Edit()->text(), l->TexteElement(l->IndexElement())) << l->objectName().toStdString();
    }
}

TEST_F(EcransTarifs, ExceptionsOuvertesDepuisUnClient)
{
    const int32_t a = Prix("F1", "100");
    const int32_t c = Client(QStringLiteral("DUPONT"), QStringLiteral("Jean Dupont"));
    const int32_t autre = Client(QStringLiteral("MARTIN"), QStringLiteral("Paul Martin"));
    Exception(a, c, "75");
    Exception(a, autre, "70");
    // A third exception, open to all customers through its scope, with no customer set. It should
    // appear beside a customer's own exception.
    TxExceptionTarif tous;
    tous.Vider();
    tous.IdArticle = a;
    tous.Portee = QStringLiteral("TOUS");
    tous.Regles.Prix = M("90");
    TxTarifs::EnregistrerException(tous);

    TxVueTarifsRemises* v = nullptr;
    // Neither 0 nor a customer id, so the check below also fails if the hook is never called.
    int32_t enAttente = -1;
    // Stands in for the main window: the first call creates the view and later calls reactivate
    // the same one. The pending customer is noted before activation, because the view takes it and
    // resets it to 0.
    SurOuvrirDevant = [&](const QString& cle) {
        EXPECT_EQ(cle, QStringLiteral("CATALOGUE.TARIFS"));
        enAttente = TxVueTarifsRemises::IdClientEnAttente;
        if (!v)
            v = Liste();
        else
            v->Activer();
    };
    InstallerEcransCatalogue();
    ASSERT_TRUE(bool(SurTarifsDuClient));
    // The id travels through the static IdClientEnAttente: set before the screen is opened, used
    // on activation, then cleared so that a later ordinary activation doesn't filter on this
    // customer again.
    TxVueTarifsRemises::OuvrirPourClient(c);
    EXPECT_EQ(enAttente, c);
    EXPECT_EQ(TxVueTarifsRemises::IdClientEnAttente, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->LsClient()->DonneeCourante(), c);
    EXPECT_EQ(v->LsPrixClient()->DonneeCourante(), c);
    EXPECT_TRUE(v->CaAussi()->Coche());
    EXPECT_TRUE(v->CaAussi()->isEnabled());
    EXPECT_EQ(v->LsPortee()->Valeur(), QStringLiteral("TOUTES"));
    EXPECT_EQ(v->LsEtat()->Valeur(), QStringLiteral("COURANT"));
    // His own and the one for all customers, not another customer's.
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 2; })) << v->Source()->NbLignes();

    // Again from another customer while the screen is open.
    TxVueTarifsRemises::OuvrirPourClient(autre);
    // An open view must also pick up the pending customer when reactivated. The two rows are now
    // the one at 70 and the one for all at 90.
    EXPECT_EQ(TxVueTarifsRemises::IdClientEnAttente, 0);
    EXPECT_EQ(v->LsClient()->DonneeCourante(), autre);
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 2; }));

    // Emptying the customer disables the box and drops the wider scopes.
    v->PoserClient(v->LsClient(), 0);
    v->ClientChange();
    EXPECT_FALSE(v->CaAussi()->isEnabled());
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 3; }));
}

} // namespace
