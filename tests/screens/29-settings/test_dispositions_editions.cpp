// The shared layouts screen (imposing one per list screen, its question,
// its refusals, deleting) and the print settings screen (its right, its
// layout, its hook), on their real widgets.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Dispositions.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/ParametrageEditions.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the shared layouts and print settings screens. SetUp logs in an administrator; a
// test calls Connecter again to go on with fewer rights, and Ouvrir to show a screen through the
// registry. Publier and Imposees work on the stored layouts without the screen, so its effect is
// checked against the database.
class OutilsParametres : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // A fixed resolution keeps the widths and positions checked in pixels the same on any
        // machine. TearDown passes 0 to drop the override.
        ForcerPixelsParPouce(96);
        Connecter(true, {});
        InstallerEcransParametres();
    }
    void TearDown() override
    {
        FFenetre.reset();
        // The hooks are global and may hold lambdas that refer to a test's local variables, so
        // they are emptied before the next test.
        SurCheminEcran = nullptr;
        SurGererParametragesEditions = nullptr;
        Session().Fermer();
        ForcerPixelsParPouce(0);
        TestBaseEmbarquee::TearDown();
    }
    // Can be called while a view is open: the session is closed and opened again with the given
    // rights. A view shows the change in its buttons after its next Activer.
    static void Connecter(bool admin, const TxDictionnaireDroits& droits)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
    }
    // Replaces the previous window, so the pointer returned by an earlier call is no longer valid.
    template <class V> V* Ouvrir(const char* cle, int largeur = 1000, int hauteur = 560)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        auto* v = dynamic_cast<V*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QString::fromLatin1(cle));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    static void Ecrire(const QString& sql)
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    // Writes the layout straight into the table with an empty content, so the imposed flag is
    // taken as given, without the screen's question.
    static void Publier(const char* cle, const char* nom, bool imposee)
    {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, PORTEE, NOM, CONTENU, IMPOSEE) "
                                                "VALUES (?, 'MAISON', ?, '', ?)"),
                                 {QString::fromLatin1(cle), QString::fromLatin1(nom), imposee});
        });
    }
    // Returns names only, without their list key, so tests that use it give their layouts distinct
    // names.
    static QStringList Imposees()
    {
        QStringList r;
        for (const TxEntreeDisposition& e : TxDispositions::ListerCommunes())
            if (e.Imposee)
                r << e.Nom;
        return r;
    }
    // A space on the "Imposée à tous" box of that row.
    static void Cocher(TxVueDispositionsCommunes* v, int ligne)
    {
        // Column 2 holds the box. A real key press goes through the grid's own editing, question
        // included, where a direct EcrireCellule would skip the keyboard.
        v->Tableau()->AllerA(ligne, 2, false);
        QTest::keyClick(v->Tableau(), Qt::Key_Space);
    }
};

TEST_F(OutilsParametres, UneSeuleDispositionImposeeParEcran)
{
    Publier("TIERS.CLIENTS", "Atelier", true);
    Publier("TIERS.CLIENTS", "Bureau", false);
    Publier("ZZ.INCONNU", "Autre", false);
    // An empty path means the key is not known. The screen then shows the raw key, as the row
    // ZZ.INCONNU checks.
    SurCheminEcran = [](const QString& cle) {
        return cle == u"TIERS.CLIENTS" ? QStringLiteral("Tiers  /  Clients") : QString();
    };
    auto* v = Ouvrir<TxVueDispositionsCommunes>("PARAM.DISPOSITIONS");
    EXPECT_EQ(v->TitreOnglet(), QStringLiteral("Dispositions communes"));
    ASSERT_EQ(v->Tableau()->NbLignes(), 3);
    EXPECT_EQ(v->LireCellule(0, 0), QStringLiteral("Tiers  /  Clients"));
    EXPECT_EQ(v->LireCellule(2, 0), QStringLiteral("ZZ.INCONNU"));
    EXPECT_EQ(v->LireCellule(1, 1), QStringLiteral("Bureau"));
    // A ticked box reads "1" and an unticked one reads as an empty string.
    EXPECT_EQ(v->LireCellule(0, 2), QStringLiteral("1"));
    EXPECT_TRUE(v->BtSupprimer()->isEnabled());

    TxBoites boites;
    // Non: the box stays unticked.
    boites.Cliquer(QStringLiteral("Non"));
    Cocher(v, 1);
    EXPECT_EQ(Imposees(), QStringList{QStringLiteral("Atelier")});
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Imposer « Bureau » à tous ceux qui n'ont pas le droit sur les "
                                                   "dispositions communes ? Ils ne pourront plus changer les colonnes "
                                                   "de cet écran."));
    // Oui: only the second is ticked.
    boites.Cliquer(QStringLiteral("Oui"));
    Cocher(v, 1);
    EXPECT_EQ(Imposees(), QStringList{QStringLiteral("Bureau")});
    // Imposing Bureau has unticked Atelier on the same list screen, in the grid as well as in the
    // database.
    EXPECT_EQ(v->LireCellule(0, 2), QString());
    EXPECT_EQ(v->LireCellule(1, 2), QStringLiteral("1"));
    // Unticking asks nothing and leaves none.
    boites.Vues.clear();
    Cocher(v, 1);
    EXPECT_TRUE(boites.Vues.empty());
    EXPECT_TRUE(Imposees().isEmpty());
    // Other cells never take a value.
    QString m;
    EXPECT_FALSE(v->EcrireCellule(1, 1, QStringLiteral("X"), m));
}

TEST_F(OutilsParametres, UnImposeRefuseNeChangeRien)
{
    Publier("TIERS.CLIENTS", "Atelier", true);
    Publier("TIERS.CLIENTS", "Bureau", false);
    Ecrire(QStringLiteral("CREATE EXCEPTION ZE_ESSAI_IMPOSER 'Refus de l''essai'"));
    // Only the update that imposes Bureau is refused. The one that unticks Atelier passes the
    // trigger, so the test can tell whether both share a transaction.
    Ecrire(QStringLiteral("CREATE TRIGGER ZT_ESSAI_IMPOSER FOR LISTES_DISPOSITIONS BEFORE UPDATE AS BEGIN "
                          "IF (NEW.IMPOSEE AND NEW.NOM = 'Bureau') THEN EXCEPTION ZE_ESSAI_IMPOSER; END"));
    auto* v = Ouvrir<TxVueDispositionsCommunes>("PARAM.DISPOSITIONS");
    TxBoites boites;
    boites.Cliquer(QStringLiteral("Oui"));
    Cocher(v, 1);
    // The refusal appears as an alert in the table's own message line, with the text raised by the
    // database.
    EXPECT_TRUE(v->Tableau()->MessageAlerte());
    EXPECT_TRUE(v->Tableau()->MessageCourant().contains(QStringLiteral("Refus de l'essai")))
        << v->Tableau()->MessageCourant().toStdString();
    // The first update was rolled back with the second.
    EXPECT_EQ(Imposees(), QStringList{QStringLiteral("Atelier")});
}

TEST_F(OutilsParametres, SuppressionEtDroits)
{
    auto* v = Ouvrir<TxVueDispositionsCommunes>("PARAM.DISPOSITIONS");
    EXPECT_EQ(v->Tableau()->NbLignes(), 0);
    EXPECT_FALSE(v->BtSupprimer()->isEnabled());
    EXPECT_FALSE(v->Tableau()->MessageVide().isEmpty());

    // These rows are added behind the open view, so they show only after the refresh button is
    // pressed.
    Publier("TIERS.CLIENTS", "Atelier", false);
    Publier("TIERS.CLIENTS", "Bureau", false);
    v->BtActualiser()->Cliquer();
    ASSERT_EQ(v->Tableau()->NbLignes(), 2);
    // The delete works on the current row, here Atelier, whose name the question must repeat.
    v->Tableau()->AllerA(0, 1, false);
    TxBoites boites;
    boites.Cliquer(QStringLiteral("Oui"));
    v->BtSupprimer()->Cliquer();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Supprimer la disposition commune « Atelier » ?"));
    ASSERT_EQ(v->Tableau()->NbLignes(), 1);
    EXPECT_EQ(v->LireCellule(0, 1), QStringLiteral("Bureau"));

    // Modify without delete: the box may be ticked, deletion is refused.
    Connecter(false, {{QStringLiteral("PARAM.DISPOSITIONS"), TxDroits{dVoir, dModifier}}});
    // Activating again makes the view read the new rights, which turns the delete button off.
    v->Activer();
    EXPECT_FALSE(v->BtSupprimer()->isEnabled());
    v->Tableau()->AllerA(0, 1, false);
    boites.Vues.clear();
    // Called directly because the button is off: the method must check the right itself and say
    // why it refuses.
    v->Supprimer();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Vous n'avez pas le droit de supprimer une disposition commune."));
    EXPECT_EQ(v->Tableau()->NbLignes(), 1);
    EXPECT_TRUE(v->Tableau()->ColonneModifiable(2));
    // Seeing only: the box is locked.
    Connecter(false, {{QStringLiteral("PARAM.DISPOSITIONS"), TxDroits{dVoir}}});
    QString m;
    // No Activer since the rights changed: the write itself must check them, whatever the grid
    // still shows.
    EXPECT_FALSE(v->EcrireCellule(0, 2, QStringLiteral("1"), m));
    EXPECT_TRUE(Imposees().isEmpty());
}

TEST_F(OutilsParametres, LeParametrageDesEditions)
{
    // The text keeps 16 pixels on each side, so 600 gives 600 - 32 = 568. At 1200 the same sum
    // would give 1168, and the width stops at 760.
    const struct {
        int Largeur;
        int Texte;
    } cas[] = {{600, 568}, {1200, 760}};
    for (const auto& c : cas) {
        auto* v = Ouvrir<TxVueParametrageEditions>("ADMIN.EDITIONS", c.Largeur, 400);
        EXPECT_EQ(v->TitreOnglet(), QStringLiteral("Paramétrage des éditions"));
        EXPECT_EQ(v->EtiTexte()->width(), c.Texte) << c.Largeur;
        EXPECT_EQ(v->EtiTitre()->width(), c.Texte) << c.Largeur;
        // The button neither moves nor stretches with the window: the same rectangle is expected
        // at both widths.
        EXPECT_EQ(v->Bouton()->geometry(), QRect(16, 148, 330, 34)) << c.Largeur;
        EXPECT_TRUE(v->Bouton()->isEnabled());
    }
    // Empty hook: said plainly; filled: called.
    auto* v = Ouvrir<TxVueParametrageEditions>("ADMIN.EDITIONS");
    TxBoites boites;
    v->Bouton()->Cliquer();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Action « Paramétrage des éditions » à brancher."));
    int appels = 0;
    // The hook is filled while the view is already open, so it must be looked up at the click and
    // not when the view is built.
    SurGererParametragesEditions = [&] { ++appels; };
    v->Bouton()->Cliquer();
    EXPECT_EQ(appels, 1);
    // Without the right to modify, the button is off.
    Connecter(false, {{QStringLiteral("ADMIN.EDITIONS"), TxDroits{dVoir}}});
    // The screen is opened afresh, so the button's state comes from the reduced rights alone.
    v = Ouvrir<TxVueParametrageEditions>("ADMIN.EDITIONS");
    EXPECT_FALSE(v->Bouton()->isEnabled());
}

} // namespace
