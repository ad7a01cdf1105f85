// A supplier from the running main window: Tiers ▸ Fournisseurs, Nouveau,
// the name typed, "54" in the postal code and "54000  NANCY" taken from the
// proposals, a contact added, Enregistrer; the list shows it and the row
// opens it again with its town.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/forms/Completion.h"
#include "ui/forms/FenetreFiche.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "screens/18-third-parties/Tiers.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the supplier screens through the real shell window, with clicks and typed keys on a test
// database, then checks the outcome in the table, in the list and in a reopened record. SetUp puts
// the process-wide state the screens read (screen area, town file, cached lists) in place before
// the shell starts; TearDown takes the shell down while its session still exists. Modal dialogs
// are answered through SurMontrerModal, a global hook that the test sets and TearDown clears.
class FournisseursBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QTemporaryDir FDossier;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both codes start with 54, so the digits typed later match two towns and the choice
        // between them is really tested.
        f.write("54000;NANCY;FR\n54500;VANDOEUVRE LES NANCY;FR\n");
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
        TxVilles::OublierCacheDossier();
        // The country goes in before the company that refers to it, and MATCHING keeps the
        // statement valid if the base already has FR.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage du Centre', 'FR')"));
        });
        TxReferences::Vider();
        InstallerEcransTiers();
        FSession = std::make_unique<TxSessionEssai>();
        // A fatal failure here skips the test body but not TearDown, which therefore has to work
        // with FShell still empty.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        FShell.reset();
        // Objects released with deleteLater only go when this event is delivered; it is sent by
        // hand so that they go before the screens are withdrawn and the session ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RetirerEcransTiers();
        FSession.reset();
        // A read still running in the background must finish before the base class takes the
        // database away.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Relies on the newest window being last in the list; gives null when no window is open or
    // when it holds another kind of record.
    TxVueFicheFournisseur* FicheOuverte()
    {
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheFournisseur*>(fenetres.last()->Fiche());
    }
};

TEST_F(FournisseursBoutEnBout, NouveauFournisseurAvecSaVille)
{
    FShell->Ouvrir(QStringLiteral("TIERS.FOURNISSEURS"));
    auto* liste = qobject_cast<TxVueFournisseurs*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    TxVueFicheFournisseur* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(TxFenetreFiche::De(fiche)->windowTitle(), QStringLiteral("Nouveau fournisseur"));
    // The record window in front, as the user sees it.
    QApplication::setActiveWindow(TxFenetreFiche::De(fiche));
    fiche->ChNom()->Focaliser();
    Taper(fiche->ChNom()->Edit(), QStringLiteral("Garage du Pont"));
    fiche->ChCp()->Focaliser();
    ASSERT_TRUE(Attendre([&] { return fiche->ChCp()->Edit()->hasFocus(); }));
    Taper(fiche->ChCp()->Edit(), QStringLiteral("54"));
    ASSERT_TRUE(fiche->Liaison()->ListeOuverte());
    ASSERT_EQ(TxLiaisonVille::ListeVilles().Filtres().value(0).Mot, QStringLiteral("54000  NANCY"));
    // The first proposal was checked just above, so one Down and Return must give NANCY; landing
    // on the second would give VANDOEUVRE LES NANCY.
    QTest::keyClick(fiche->ChCp()->Edit(), Qt::Key_Down);
    QTest::keyClick(fiche->ChCp()->Edit(), Qt::Key_Return);
    EXPECT_EQ(fiche->ChVille()->Texte(), QStringLiteral("NANCY"));
    // A contact.
    SurMontrerModal = [](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Nom"))->SetTexte(QStringLiteral("Jeanne Martin"));
        return mrOk;
    };
    fiche->AjouterContact();
    // From here on, a question asked during the save is answered No instead of blocking the test.
    SurMontrerModal = [](QDialog*) { return mrNo; };
    // QPointer turns null when the window is destroyed, which is how the wait below sees that
    // saving closed it. After that, fiche dangles until it is assigned again.
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::De(fiche);
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !fenetre; }));
    // The default of -1 cannot be mistaken for a real count.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_CONTACTS"), {}, -1), 1);

    liste->Activer();
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("NOM")), QStringLiteral("Garage du Pont"));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("VILLE")), QStringLiteral("NANCY"));
    liste->OuvrirLigne(0);
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->Bandeau()->Titre(), QStringLiteral("Garage du Pont"));
    EXPECT_EQ(fiche->ChCp()->Texte(), QStringLiteral("54000"));
    EXPECT_EQ(fiche->ChVille()->Texte(), QStringLiteral("NANCY"));
    EXPECT_TRUE(fiche->TientVerrou());
    EXPECT_EQ(fiche->EtiContacts()->Texte(), QStringLiteral("1 contact"));
}

} // namespace
