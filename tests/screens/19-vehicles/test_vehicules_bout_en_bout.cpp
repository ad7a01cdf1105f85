// A vehicle from the running main window: Véhicules from the rail, Nouveau,
// the plate typed, a make and a model chosen, the holder found through the
// search dialog, Enregistrer; the open list shows it and its row opens it
// again with the same values. The makes and models lists open from the rail.
// An inspection added on a stored vehicle's "Entretien" page is saved and
// listed again, the due-date label following it.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/Entretien.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "screens/19-vehicles/Plaque.h"
#include "tests/support/Attente.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Tableau.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Rail.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Each test starts from the same small stock: one make, one model, two clients and a running
// shell. Modal dialogs are answered by the SurMontrerModal hook, so a test must set it before the
// click or key that opens one.
class FichierVehiculesBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    // Declared before FShell, so the shell is destroyed first even without the explicit resets in
    // TearDown.
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    // Ids handed back when the rows are stored; the tests compare them with DonneeCourante() of
    // the record's lists.
    int32_t FRenault = 0, FClio = 0, FDurand = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        // The country goes in first because the company row names 'FR'. MATCHING (CODE) lets the
        // first statement accept a base that already holds that country.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage du Centre', 'FR')"));
        });
        TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
        m.Nom = QStringLiteral("Renault");
        FRenault = TxMarquesVehicule::Enregistrer(m);
        // The model is created from the make's id, so the make has to be stored before it.
        TxModeleVehicule mo = TxModelesVehicule::Nouveau(FRenault);
        mo.Nom = QStringLiteral("Clio");
        FClio = TxModelesVehicule::Enregistrer(mo);
        FDurand = Client(QStringLiteral("DURAND"), QStringLiteral("Durand Sophie"));
        Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
        // Emptied once the rows are written, and again by the test that adds clients later, so
        // that a choice list does not answer from what was read earlier.
        TxReferences::Vider();
        InstallerEcransVehicules();
        FSession = std::make_unique<TxSessionEssai>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // FShell without checking it.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        // Cleared first: a test that stopped on an ASSERT may leave a hook that captured its
        // locals by reference, and those are gone by now.
        SurMontrerModal = nullptr;
        FShell.reset();
        // Objects given to deleteLater() wait for an event loop that no longer runs here. Sending
        // the deferred deletes destroys them while the session still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        // EXPECT and not ASSERT, so the base is still torn down when the wait runs out after 20
        // seconds.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Clicks the rail entry when its centre lies inside the rail's rectangle; an entry with no
    // valid zone, or one beyond the edge, is opened by its key. Callers cast the returned view
    // with qobject_cast, which gives null for another type.
    TxVue* OuvrirDuRail(const QString& cle)
    {
        const QRect zone = FShell->railNav->ZoneDe(cle);
        if (zone.isValid() && FShell->railNav->rect().contains(zone.center()))
            QTest::mouseClick(FShell->railNav, Qt::LeftButton, {}, zone.center());
        else
            FShell->Ouvrir(cle);
        return FShell->VueActive();
    }
    // Takes the last window of the list as the one just opened. Gives null when no record window
    // is open or when the last one holds another kind of record.
    TxVueFicheVehicule* FicheOuverte()
    {
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheVehicule*>(fenetres.last()->Fiche());
    }
};

TEST_F(FichierVehiculesBoutEnBout, NouveauVehiculeEnregistreEtRouvert)
{
    QApplication::setActiveWindow(FShell.get());
    auto* liste = qobject_cast<TxVueVehicules*>(OuvrirDuRail(QStringLiteral("VEHICULES.FICHIER")));
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->Cle(), QStringLiteral("VEHICULES.FICHIER"));
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheVehicule* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(TxFenetreFiche::De(fiche)->windowTitle(), QStringLiteral("Nouveau véhicule"));
    QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
    fiche->ChImmat()->Focaliser();
    // Typed in lower case without dashes; the list and the reopened record must both show
    // AB-123-CD.
    Taper(fiche->ChImmat()->Edit(), QStringLiteral("ab123cd"));
    ASSERT_TRUE(fiche->LsMarque()->ChoisirCode(QString::number(FRenault)));
    ASSERT_TRUE(fiche->LsModele()->ChoisirCode(QString::number(FClio)));

    // The holder through the search dialog, filtered by the typed name.
    bool vu = false;
    // Stands in for the user: the value returned is the dialog's outcome. A dialog lacking either
    // child is cancelled and leaves `vu` false, which fails the check after the click.
    SurMontrerModal = [&](QDialog* d) {
        auto* filtre = d->findChild<TZov_Champ*>(QStringLiteral("Filtre"));
        auto* lignes = d->findChild<QListWidget*>(QStringLiteral("Lignes"));
        if (!filtre || !lignes)
            return mrCancel;
        vu = true;
        Taper(filtre->Edit(), QStringLiteral("durand"));
        // Two clients are stored, so the filter has to bring the list down to one before row 0 can
        // only be Durand. ASSERT is not possible here, since it returns void and this lambda
        // returns a value.
        EXPECT_TRUE(Attendre([&] { return lignes->count() == 1; }));
        lignes->setCurrentRow(0);
        return mrOk;
    };
    // Aimed at the button's own rectangle, because the centre of the whole field may fall outside
    // it.
    QTest::mouseClick(fiche->LsClient(), Qt::LeftButton, {}, fiche->LsClient()->RectBouton().center());
    ASSERT_TRUE(vu);
    EXPECT_EQ(fiche->LsClient()->DonneeCourante(), FDurand);
    EXPECT_EQ(fiche->LsClient()->Libelle(), QStringLiteral("Durand Sophie"));

    SurMontrerModal = [](QDialog*) { return mrNo; };
    // QPointer turns null when the window is destroyed, so the wait below proves deletion and not
    // just hiding. `fiche` must not be used after that until it is fetched again.
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));

    liste->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("IMMATRICULATION")), QStringLiteral("AB-123-CD"));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("CLIENT")), QStringLiteral("Durand Sophie"));
    liste->OuvrirLigne(0);
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->ChImmat()->Texte(), QStringLiteral("AB-123-CD"));
    EXPECT_EQ(fiche->LsMarque()->DonneeCourante(), FRenault);
    EXPECT_EQ(fiche->LsModele()->DonneeCourante(), FClio);
    EXPECT_EQ(fiche->LsClient()->DonneeCourante(), FDurand);
    // Loading stored values into the fields must not count as an edit.
    EXPECT_FALSE(fiche->Modifiee());
    fenetre = TxFenetreFiche::De(fiche);
    fiche->Fermer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
}

// The holder by keyboard: « Leroux » typed, Enter at 0, 100, 350 or 1 000 ms
// never takes the first Leroux; the list takes the keyboard, and Down then
// Enter take the second. Typed whole, a name no other shares or an exact
// code among several is taken at once.
TEST_F(FichierVehiculesBoutEnBout, LeClientNEstPrisQueSiLeTexteLeNomme)
{
    // Both names match "leroux"; Thomas is the second row, the one Down must reach.
    const int32_t marie = Client(QStringLiteral("LEROUX-M"), QStringLiteral("Leroux Marie"));
    const int32_t thomas = Client(QStringLiteral("LEROUX-T"), QStringLiteral("Leroux Thomas"));
    (void)marie;
    TxReferences::Vider();
    QApplication::setActiveWindow(FShell.get());
    auto* liste = qobject_cast<TxVueVehicules*>(OuvrirDuRail(QStringLiteral("VEHICULES.FICHIER")));
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheVehicule* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
    // The chooser opened from the field by the keyboard, the text typed, Enter
    // after `delai`; then `ensuite` with the dialog still up (or not).
    const auto choisir = [&](const QString& tape, int delai, const std::function<void(QDialog*, QListWidget*)>& ensuite) {
        bool vu = false;
        SurMontrerModal = [&](QDialog* d) {
            auto* filtre = d->findChild<TZov_Champ*>(QStringLiteral("Filtre"));
            auto* lignes = d->findChild<QListWidget*>(QStringLiteral("Lignes"));
            // `vu` also turns away a second dialog raised during the same call.
            if (!filtre || !lignes || vu)
                return int(mrCancel);
            vu = true;
            // The dialog is shown with show(), which does not block, so the keys can be sent from
            // here. Modality only takes effect at the next show, hence its place before it.
            d->setWindowModality(Qt::ApplicationModal);
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            QApplication::setActiveWindow(d);
            filtre->Focaliser();
            Taper(filtre->Edit(), tape);
            if (delai > 0)
                QTest::qWait(delai);
            QTest::keyClick(filtre->Edit(), Qt::Key_Return);
            // Runs before the result is read, because the keys it sends may be what closes the
            // dialog.
            ensuite(d, lignes);
            const int r = d->result();
            d->hide();
            // A result of 0 means nothing was taken and goes back as a cancel. The int casts give
            // the lambda a single return type.
            return r != 0 ? r : int(mrCancel);
        };
        QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
        fiche->LsClient()->Focaliser();
        ASSERT_TRUE(QApplication::focusWidget());
        // Sent to the widget that really holds the focus, which may be a child of the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        EXPECT_TRUE(vu) << "F4 ouvre le choix du client";
        // The hook refers to this call's locals, so it must not outlive the call.
        SurMontrerModal = nullptr;
    };
    for (const int delai : {0, 100, 350, 1000}) {
        SCOPED_TRACE(delai);
        // Emptied so that Thomas, found after one delay, cannot pass for the result of the next.
        fiche->LsClient()->Vider();
        choisir(QStringLiteral("leroux"), delai, [](QDialog* d, QListWidget* lignes) {
            EXPECT_TRUE(d->isVisible()) << "Entrée ne prend pas le premier des deux Leroux";
            EXPECT_EQ(lignes->count(), 2);
            EXPECT_TRUE(lignes->hasFocus()) << "la liste filtrée prend le clavier";
            QTest::keyClick(lignes, Qt::Key_Down);
            QTest::keyClick(lignes, Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(fiche->LsClient()->DonneeCourante(), thomas);
    }
    // The only Martin, and the exact code among three Leroux.
    choisir(QStringLiteral("martin"), 0, [](QDialog* d, QListWidget*) { EXPECT_FALSE(d->isVisible()); });
    EXPECT_EQ(fiche->LsClient()->Libelle(), QStringLiteral("Martin Paul"));
    // "leroux-m" now begins two codes, LEROUX-M and LEROUX-MA, and only the exact one may be
    // taken, whatever the case typed.
    Client(QStringLiteral("LEROUX-MA"), QStringLiteral("Leroux Maxime"));
    TxReferences::Vider();
    for (const int delai : {0, 350}) {
        choisir(QStringLiteral("leroux-m"), delai, [](QDialog* d, QListWidget*) { EXPECT_FALSE(d->isVisible()); });
        EXPECT_EQ(fiche->LsClient()->Libelle(), QStringLiteral("Leroux Marie"));
    }
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    SurMontrerModal = [](QDialog*) { return mrNo; };
    fiche->Fermer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
}

TEST_F(FichierVehiculesBoutEnBout, ControleTechniqueAjouteEtRelu)
{
    // Stored with neither a first registration date nor an inspection, which is what makes the due
    // date unknown at first.
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("DE-404-MO");
    v.IdClient = FDurand;
    v.RegimeCt = QStringLiteral("VL");
    TxVehicules::Enregistrer(v);
    QApplication::setActiveWindow(FShell.get());
    auto* liste = qobject_cast<TxVueVehicules*>(OuvrirDuRail(QStringLiteral("VEHICULES.FICHIER")));
    ASSERT_TRUE(liste);
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    liste->OuvrirLigne(0);
    TxVueFicheVehicule* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
    fiche->Sections()->Activer(QStringLiteral("ENTRETIEN"));
    TxPageEntretien* page = fiche->PageEntretien();
    ASSERT_TRUE(page->Page()->isVisible());
    EXPECT_EQ(page->EtiEcheance()->Texte(),
              QStringLiteral("Échéance inconnue : indiquez la date de première immatriculation, ou ajoutez le dernier contrôle."));

    // Fills in the centre only and leaves the other fields as the dialog set them. It stays in
    // place for the rest of the test, so a dialog without that field is answered No.
    SurMontrerModal = [](QDialog* d) {
        auto* centre = d->findChild<TZov_Champ*>(QStringLiteral("Centre"));
        if (centre)
            centre->SetTexte(QStringLiteral("Autosur Tours"));
        return centre ? mrOk : mrNo;
    };
    auto* ajouter = page->Page()->findChild<TZov_Bouton*>(QStringLiteral("CtAjouter"));
    ASSERT_TRUE(ajouter);
    QTest::mouseClick(ajouter, Qt::LeftButton);
    ASSERT_EQ(page->Controles().size(), 1);
    EXPECT_TRUE(fiche->Modifiee());
    // The date is not written into the test: only the start of the text is checked, and the whole
    // is kept to compare after reopening.
    const QString echeance = page->EtiEcheance()->Texte();
    EXPECT_TRUE(echeance.startsWith(QStringLiteral("Contrôle technique : au plus tard le "))) << echeance.toStdString();

    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
    liste->OuvrirLigne(0);
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    // Fetched again, since the earlier page belonged to the record that was closed.
    page = fiche->PageEntretien();
    ASSERT_EQ(page->Controles().size(), 1);
    EXPECT_EQ(page->Controles()[0].Centre, QStringLiteral("Autosur Tours"));
    // The hook never chose a result, so "Favorable" is what an untouched dialog gives, read back
    // through the table's cell callback.
    EXPECT_EQ(page->TabControles()->OnLireCellule(nullptr, 0, 2), QStringLiteral("Favorable"));
    EXPECT_EQ(page->EtiEcheance()->Texte(), echeance);
    EXPECT_FALSE(fiche->Modifiee());
    fenetre = TxFenetreFiche::De(fiche);
    fiche->Fermer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
}

TEST_F(FichierVehiculesBoutEnBout, MarquesEtModelesDepuisLeRail)
{
    EXPECT_TRUE(qobject_cast<TxVueMarquesVehicule*>(OuvrirDuRail(QStringLiteral("VEHICULES.MARQUES"))));
    EXPECT_TRUE(qobject_cast<TxVueModelesVehicule*>(OuvrirDuRail(QStringLiteral("VEHICULES.MODELES"))));
}

} // namespace
