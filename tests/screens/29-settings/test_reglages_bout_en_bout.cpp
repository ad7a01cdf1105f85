// The company record and the preferences in the real main window: a dossier
// without identity opens the company form at start-up, and not once the
// identity is saved; a save of the preferences shows or hides « Dépôts ».
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Journal.h"
#include "data/reference/Societe.h"
#include "screens/28-statistics/data/Meteo.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/GrilleProprietes.h"
#include "screens/29-settings/Preferences.h"
#include "screens/29-settings/Societe.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/Popups.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Navigation.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the real shell over the embedded database. The session must exist before the shell starts
// and outlive it, which is why TearDown releases them in the reverse order.
class ReglagesBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        PreparerEcranShell();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransParametres();
        // One-button boxes acknowledged; nothing else is expected.
        SurMontrerModal = [](QDialog* d) {
            const auto boutons = d->findChildren<TZov_Bouton*>();
            if (boutons.size() == 1)
                return boutons[0]->ModalResult();
            // An unplanned box fails the test but is still answered with cancel, so the run goes
            // on instead of waiting for a click.
            ADD_FAILURE() << "boîte imprévue : " << qPrintable(d->windowTitle());
            return int(mrCancel);
        };
    }
    void TearDown() override
    {
        FShell.reset();
        // Objects released through deleteLater wait for the event loop, which does not run here.
        // Sending the deferred deletions by hand destroys them while the session and the database
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        // These hooks are global: whatever stays set would be seen by the next test.
        SurMontrerModal = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        TestBaseEmbarquee::TearDown();
    }
    void Demarrer()
    {
        ASSERT_TRUE(DemarrerShell(FShell));
        QCoreApplication::processEvents();
    }
    // Closes the shell in the middle of a test and keeps the session and the database, so that
    // Demarrer can be called again as a second start on the same dossier.
    void Arreter()
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ReglagesBoutEnBout, OuverteTantQueLIdentiteManque)
{
    PoserContexteSession(1, QStringLiteral("POSTE-1"));
    // The starting condition: if the dossier already had an identity, the form would have no
    // reason to open and the checks below would mean nothing.
    ASSERT_TRUE(TxSocieteDal::Lire().ARenseigner());
    Demarrer();
    TxFenetreEcran* fenetre = TxFenetreEcran::Trouver(QStringLiteral("PARAM.SOCIETE"));
    ASSERT_NE(fenetre, nullptr);
    auto* f = qobject_cast<TxVueSociete*>(fenetre->Vue());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Renseignements à saisir"));
    f->ChCode()->SetTexte(QStringLiteral("GAR"));
    f->ChRaisonSociale()->SetTexte(QStringLiteral("Garage du Pont"));
    f->MmAdresse()->SetTexte(QStringLiteral("12 rue de la Gare"));
    f->ChCodePostal()->SetTexte(QStringLiteral("29000"));
    f->ChVille()->SetTexte(QStringLiteral("QUIMPER"));
    f->ChSiret()->SetTexte(QStringLiteral("12345678900012"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_FALSE(TxSocieteDal::Lire().ARenseigner());
    Arreter();

    // Same database, new shell: the stored identity alone decides that the company form stays
    // closed this time.
    Demarrer();
    EXPECT_EQ(TxFenetreEcran::Trouver(QStringLiteral("PARAM.SOCIETE")), nullptr);
}

TEST_F(ReglagesBoutEnBout, PreferencesEtMenuDesDepots)
{
    PoserContexteSession(1, QStringLiteral("POSTE-1"));
    // The identity is inserted before the start, so that the company form does not open in front
    // of the screen under test.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, SIRET, PAYS) VALUES ('GAR', 'Garage', "
                                            "'12345678900012', 'FR')"));
    });
    Demarrer();
    EXPECT_EQ(TxFenetreEcran::Trouver(QStringLiteral("PARAM.SOCIETE")), nullptr);
    // The setting has not been stored yet, so this checks the default: a single depot, and the
    // depots entry masked.
    EXPECT_TRUE(Navigation().Masquee(QStringLiteral("STOCKS.DEPOTS")));
    FShell->Ouvrir(QStringLiteral("PARAM.PREFERENCES"));
    auto* f = qobject_cast<TxVuePreferences*>(FShell->VueActive());
    // The form may sit in a window of its own and not in the shell's active view; the cast then
    // gives null and the window is found by its key.
    if (!f)
        if (TxFenetreEcran* w = TxFenetreEcran::Trouver(QStringLiteral("PARAM.PREFERENCES")))
            f = qobject_cast<TxVuePreferences*>(w->Vue());
    ASSERT_NE(f, nullptr);
    QCoreApplication::processEvents();
    ASSERT_GT(f->Arbre()->Entrees().size(), 0) << "non chargée";
    f->Arbre()->Choisir(QStringLiteral("STOCK"));
    TxGrilleProprietes* g = f->Grille();
    // Searched by key, so the test does not depend on the order of the rows within the theme.
    int ligne = -1;
    for (int i = 0; i < g->NbLignes(); ++i)
        if (g->Ligne(i).Def.Cle == QLatin1String("STOCK.MULTI_DEPOT"))
            ligne = i;
    ASSERT_GE(ligne, 0) << g->NbLignes() << " " << qPrintable(f->Arbre()->CodeChoisi());
    g->SetIndex(ligne);
    g->Derouler();
    ASSERT_TRUE(g->Popup()->Ouvert());
    // In this setting's list OUI is the second entry. The value is checked right after closing, so
    // a change in that order stops the test here.
    g->Popup()->Pointer(1); // "OUI"
    g->Popup()->Fermer(true);
    ASSERT_EQ(g->Ligne(ligne).Valeur, QStringLiteral("OUI"));
    ASSERT_TRUE(f->Enregistrer());
    // The save alone updates the menu, with no restart of the shell.
    EXPECT_FALSE(Navigation().Masquee(QStringLiteral("STOCKS.DEPOTS")));
}

// An account given only the sales reaches its own preferences and mail
// account from the main window; the dossier's rows stay read-only.
TEST_F(ReglagesBoutEnBout, UnCompteOrdinaireOuvreSesReglages)
{
    // Released before the new one is built. A direct assignment would construct the second session
    // while the first still existed, then run the first one's destructor after it.
    FSession.reset();
    FSession = std::make_unique<TxSessionEssai>(QStringList{QStringLiteral("ACCUEIL"), QStringLiteral("VENTES")});
    PoserContexteSession(1, QStringLiteral("POSTE-1"));
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, SIRET, PAYS) VALUES ('GAR', 'Garage', "
                                            "'12345678900012', 'FR')"));
    });
    Demarrer();
    // Neither personal screen is in the list of rights given above, yet both are visible; the
    // company screen, which belongs to the dossier, is not.
    EXPECT_TRUE(Navigation().Visible(QStringLiteral("PARAM.PREFERENCES")));
    EXPECT_TRUE(Navigation().Visible(QStringLiteral("PARAM.MESSAGERIE")));
    EXPECT_FALSE(Navigation().Visible(QStringLiteral("PARAM.SOCIETE")));
    for (const char* cle : {"PARAM.PREFERENCES", "PARAM.MESSAGERIE"}) {
        FShell->Ouvrir(QString::fromLatin1(cle));
        QCoreApplication::processEvents();
        TxVueFiche* v = qobject_cast<TxVueFiche*>(FShell->VueActive());
        if (!v)
            if (TxFenetreEcran* w = TxFenetreEcran::Trouver(QString::fromLatin1(cle)))
                v = qobject_cast<TxVueFiche*>(w->Vue());
        ASSERT_NE(v, nullptr) << cle;
        EXPECT_EQ(v->Cle(), QString::fromLatin1(cle));
        // Being visible is not enough: the form must open for editing, because the account has
        // settings of its own to save there.
        EXPECT_FALSE(v->Consultation()) << cle;
    }
    // The loop ended by opening PARAM.MESSAGERIE. If that form is the active view, the cast gives
    // null and the preferences are found through their own window.
    auto* f = qobject_cast<TxVuePreferences*>(FShell->VueActive());
    if (!f)
        if (TxFenetreEcran* w = TxFenetreEcran::Trouver(QStringLiteral("PARAM.PREFERENCES")))
            f = qobject_cast<TxVuePreferences*>(w->Vue());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->PeutDossier());
    // The tree must offer the COMPTE entry even though PeutDossier is false.
    bool compte = false;
    for (const auto& e : f->Arbre()->Entrees())
        compte = compte || e.Code == QLatin1String("COMPTE");
    EXPECT_TRUE(compte);
}

} // namespace
