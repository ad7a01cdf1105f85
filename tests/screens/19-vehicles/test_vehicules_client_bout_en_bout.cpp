// A customer's vehicle from the running main window: Tiers ▸ Clients, the
// customer's row, its page "Véhicules", « Nouveau véhicule », the plate,
// Enregistrer; the page lists the vehicle by itself, and its row opens the
// vehicle again with the same plate, still held by that customer.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/PageClient.h"
#include "screens/19-vehicles/Plaque.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Plays the whole path of a customer's vehicle with simulated keys and clicks in a real shell,
// where the companion fixture only records requests. SetUp fills the embedded database, installs
// the screens and starts the shell; the test then goes from the customer list to the customer
// form, to the vehicle form and back. Windows are found through FicheOuverte and followed by
// QPointer, which turns null once a window is destroyed. TearDown undoes this in reverse, the
// shell before the session and the session before the database.
class VehiculesClientBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    int32_t FDemo = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        // The company refers to the country FR, so the country is written first; UPDATE OR INSERT
        // accepts a model that already holds it.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage du Centre', 'FR')"));
        });
        // A second customer, so that the list has two rows and the test must find the right one.
        Client(QStringLiteral("ALBERT"), QStringLiteral("Albert Jean"));
        FDemo = Client(QStringLiteral("DEMO"), QStringLiteral("Client de démonstration"));
        TxReferences::Vider();
        InstallerEcransTiers();
        InstallerEcransVehicules();
        FSession = std::make_unique<TxSessionEssai>();
        // A failure here skips the test body but TearDown still runs, and must therefore cope with
        // an empty FShell.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        FShell.reset();
        // Objects released by deleteLater wait for an event loop that no longer runs. Their
        // deletion is forced here, before the screens and the session go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RetirerEcransTiers();
        FSession.reset();
        // A read still running in the background would use a database about to close, hence the
        // wait of up to 20 seconds.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    template <class T>
    static T* FicheOuverte()
    {
        // Takes the last window of the list as the newest. The result is null when no window is
        // open or when its form is of another type.
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<T*>(fenetres.last()->Fiche());
    }
};

TEST_F(VehiculesClientBoutEnBout, NouveauVehiculeDuClientListeEtRouvert)
{
    // Shortcuts go to the active window, so the shell is made active before Ctrl+1 opens the
    // customers.
    QApplication::setActiveWindow(FShell.get());
    QTest::keyClick(FShell.get(), Qt::Key_1, Qt::ControlModifier);
    auto* liste = qobject_cast<TxVueClients*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 2; }));
    // Searched by code rather than by position, so the list's sort order does not matter; -1 left
    // in place fails the assertion below.
    int ligne = -1;
    for (int l = 0; l < liste->Source()->NbLignes(); ++l)
        if (liste->Source()->Valeur(l, QStringLiteral("CODE")) == QStringLiteral("DEMO"))
            ligne = l;
    ASSERT_GE(ligne, 0);
    liste->OuvrirLigne(ligne);
    auto* client = FicheOuverte<TxVueFicheClient>();
    ASSERT_TRUE(client);
    QPointer<TxFenetreFiche> fenetreClient = TxFenetreFiche::De(client);
    QApplication::setActiveWindow(fenetreClient);
    client->Sections()->Activer(QStringLiteral("VEHICULES"));
    auto* page = static_cast<TxPageVehiculesClient*>(client->PageVehicules());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->Page()->isVisible());
    EXPECT_EQ(page->Tab()->NbLignes(), 0);
    ASSERT_TRUE(page->BtNouveau()->isEnabled());

    // « Nouveau véhicule »: the shell opens the real vehicle form held by the customer.
    QTest::mouseClick(page->BtNouveau(), Qt::LeftButton);
    auto* fiche = FicheOuverte<TxVueFicheVehicule>();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->LsClient()->DonneeCourante(), FDemo);
    QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
    fiche->ChImmat()->Focaliser();
    // Typed in lower case without dashes: "gh456jk" must come back from the page as "GH-456-JK".
    Taper(fiche->ChImmat()->Edit(), QStringLiteral("gh456jk"));
    // Any question asked during the save is answered no, so that no box can block the test.
    SurMontrerModal = [](QDialog*) { return mrNo; };
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));

    // The customer's page hears of the save by itself.
    ASSERT_TRUE(fenetreClient);
    // No call to DonneesChangeesAilleurs here: the notice must come through the shell, possibly a
    // little later, hence the wait.
    ASSERT_TRUE(Attendre([&] { return page->Tab()->NbLignes() == 1; }));
    EXPECT_EQ(page->TexteCellule(0, 0), QStringLiteral("GH-456-JK"));
    // Refilling the page must not mark the customer as modified, since the customer itself has not
    // changed.
    EXPECT_FALSE(client->Modifiee());

    // Reopened from the page: the same plate, the same holder.
    page->ChoisirLigne(0);
    ASSERT_TRUE(page->BtOuvrir()->isEnabled());
    QTest::mouseClick(page->BtOuvrir(), Qt::LeftButton);
    // The earlier pointer died with its window, so the form is looked up again.
    fiche = FicheOuverte<TxVueFicheVehicule>();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->ChImmat()->Texte(), QStringLiteral("GH-456-JK"));
    EXPECT_EQ(fiche->LsClient()->DonneeCourante(), FDemo);
    EXPECT_FALSE(fiche->Modifiee());
    fenetre = TxFenetreFiche::De(fiche);
    fiche->Fermer();
    // Waiting for both windows to be destroyed leaves nothing half closed for TearDown.
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
    client->Fermer();
    ASSERT_TRUE(Attendre([&] { return !fenetreClient; }));
}

} // namespace
