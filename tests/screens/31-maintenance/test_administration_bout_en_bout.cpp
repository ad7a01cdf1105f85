// The administration screens in the real main window: the open dossier
// backed up and restored as a new dossier from its window, and the header's
// notice of a newer version opening the update screen.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "screens/28-statistics/data/Meteo.h"
#include "screens/31-maintenance/Maintenance.h"
#include "screens/31-maintenance/MiseAJour.h"
#include "screens/31-maintenance/Sauvegarde.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/Versions.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Fenetre.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs two administration scenarios in a real shell window: a dossier saved and restored under
// another code, and a version notice leading to the update view. SetUp opens the dossier's
// database, installs the replacement hooks and starts the shell, so each test begins with a window
// already running. Modal boxes are answered by a hook that takes its typed texts from FSaisies and
// logs what the boxes said in FBoites. TearDown destroys the shell before the session and
// environment it was started with.
class AdministrationBoutEnBout : public ::testing::Test {
protected:
    RacineDeTest FRacine;
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    // Read by the version hook when it is called, not when it is installed, so a test can fill it
    // later and start the shell again.
    TxInfoVersion FAnnonce;
    QStringList FSaisies; // the texts typed in the next input boxes
    // The label texts of each modal box met, kept to explain a failed assertion.
    QStringList FBoites;

    void SetUp() override
    {
        const TxDossier d = FRacine.Creer(QStringLiteral("ATELIER"), QStringLiteral("Garage de l'Atelier"));
        Connexion().Ouvrir(FRacine.Params(d.Chemin));
        // A fixed screen area keeps the window geometry independent of the machine running the
        // test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        SurVerifierVersion = [this](const TxSurVersion& sur) { sur(FAnnonce, {}); };
        SurSonnerie = [] {};
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransMaintenance();
        // Input boxes get the next typed text; every question its "Oui", or OK.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            // Each box consumes one text, so FSaisies must follow the order in which the boxes
            // appear. With the list empty, the field keeps what it already holds.
            if (auto* c = d->findChild<TZov_Champ*>(); c && !FSaisies.isEmpty())
                c->SetTexte(FSaisies.takeFirst());
            // "Oui" is sought among all the buttons before "OK", so a box offering both is
            // answered "Oui". The dialog is never shown: the returned value stands for the click.
            for (const QString voulu : {QStringLiteral("Oui"), QStringLiteral("OK")})
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == voulu)
                        return b->ModalResult();
            return int(mrOk);
        };
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        FShell.reset();
        // Objects released through deleteLater are destroyed here, while the session and
        // environment still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        // The hook captured this fixture's address, so it must not outlive it.
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        TxMiseAJour::Reinitialiser();
        if (Connexion().EstOuverte())
            Connexion().Fermer();
    }
    // A screen may open inside the shell or in a window of its own, so both places are searched.
    // Returns null when neither holds a view of type V; callers must check.
    template <class V> V* Vue(const QString& cle)
    {
        FShell->Ouvrir(cle);
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        return f ? qobject_cast<V*>(f->Vue()) : nullptr;
    }
};

TEST_F(AdministrationBoutEnBout, SauvegarderPuisRestaurerEnNouveauDossier)
{
    auto* v = Vue<TxVueSauvegarde>(QStringLiteral("ADMIN.SAUVEGARDE"));
    ASSERT_TRUE(v);
    v->Activer();
    ASSERT_EQ(v->Dossiers().size(), 1);
    v->TableDossiers()->AllerA(0, 0, false);
    v->BoutonSauver()->Cliquer();
    // The backup may go on after the click returns, so the lists are read only once EnCours() is
    // false, within two minutes.
    ASSERT_TRUE(Attendre([&] { return !v->EnCours(); }, 120000));
    ASSERT_EQ(v->Sauvegardes().size(), 1) << qPrintable(FBoites.join(u'/'));
    EXPECT_TRUE(v->Etat()->Texte().startsWith(QStringLiteral("ATELIER sauvegardé : ATELIER_"))) << qPrintable(v->Etat()->Texte());
    EXPECT_NE(v->CelluleDossier(0, 2), QStringLiteral("jamais"));

    v->TableSauvegardes()->AllerA(0, 0, false);
    // Code first, then name. The code typed as "essai" comes back as ESSAI.
    FSaisies = {QStringLiteral("essai"), QStringLiteral("Garage d'essai")};
    v->BoutonRestaurer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !v->EnCours(); }, 120000));
    EXPECT_EQ(v->Etat()->Texte(), QStringLiteral("Dossier ESSAI créé.")) << qPrintable(FBoites.join(u'/'));
    QStringList codes;
    for (const TxDossier& d : v->Dossiers())
        codes << d.Code;
    // The source dossier stays beside the restored one: 1 + 1 = 2.
    EXPECT_EQ(codes.size(), 2);
    EXPECT_TRUE(codes.contains(QStringLiteral("ESSAI"))) << qPrintable(codes.join(u','));
}

TEST_F(AdministrationBoutEnBout, LAnnonceOuvreLEcranDeMiseAJour)
{
    FAnnonce.Version = VersionSuivante() + QStringLiteral(".0");
    TxMiseAJour::PoserReponse(FAnnonce, {});
    // The shell from SetUp started with an empty announcement, so another must be started to
    // receive this one.
    FShell.reset();
    ASSERT_TRUE(DemarrerShell(FShell));
    // The header drops the final ".0": a version "1.4.0" would read "1.4 disponible".
    ASSERT_EQ(FShell->entete->Annonce(), VersionSuivante() + QStringLiteral(" disponible"));
    FShell->entete->OnAnnonce(nullptr);
    TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("ADMIN.MISE_A_JOUR"));
    auto* v = f ? qobject_cast<TxVueMiseAJour*>(f->Vue()) : qobject_cast<TxVueMiseAJour*>(FShell->VueActive());
    ASSERT_TRUE(v);
    v->Activer();
    EXPECT_EQ(v->Quoi()->Texte(),
              QStringLiteral("Une version plus récente existe, la %1 : récupérez-la (étape 2), puis installez-la sur chaque poste.")
                  .arg(VersionSuivante()));
    EXPECT_TRUE(v->BoutonRecuperer()->isEnabled());
}

} // namespace
