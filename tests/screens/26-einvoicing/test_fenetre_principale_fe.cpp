// The e-invoice of an invoice in the running main window: the editor's
// « Valider et émettre la facture électronique… », an issue by hand saved to
// a file and marked deposited; reopened, the window says when it was.
#include "einvoice/DepotFe.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/ListeFe.h"
#include "screens/26-einvoicing/Lot.h"
#include "tests/support/Texte.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives a shell window that is really shown and checks what an issue leaves on disk, in the open
// view and in the stored record. FSuite holds the answers to the dialogs in the order they must
// come up, and Vus() gives the messages met on the way. SetUp builds the environment, installs the
// editor and e-invoice hooks, then creates and starts the shell. TearDown destroys the shell
// before the environment, then empties the global hooks.
class FenetrePrincipaleFe : public EssaiFe {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        EssaiFe::SetUp();
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        // The modal hook set up so far is kept aside and put back once the environment is built,
        // so whatever that constructor installs cannot take the place of the answers in FSuite.
        auto reponses = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        SurMontrerModal = reponses;
        InstallerEditeurDocuments();
        InstallerEcransFactureElectronique();
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        // Objects the shell released with deleteLater are still alive after the reset; delivering
        // their deletion now destroys them while the environment they may use still exists.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        // These hooks are global and outlive the fixture. SurDemanderDossier may hold a lambda
        // that captured this, so it must not survive the test.
        SurFactureElectroniqueDePiece = nullptr;
        SurDeposerFacturesElectroniques = nullptr;
        SurDeposerDesReglements = nullptr;
        SurDemanderDossier = nullptr;
        DefinirOuvreurNavigateur({});
        ForcerZoneDeTravail(QRect());
        EssaiFe::TearDown();
    }
};

TEST_F(FenetrePrincipaleFe, LaFactureSEmetALaMainPuisSeMarqueDeposee)
{
    Plateforme("MANUEL");
    const qint64 id = Facture();
    OuvrirPieceVente(id);
    auto* f = qobject_cast<TxVueFicheDevis*>(FShell->VueActive());
    ASSERT_TRUE(f);
    FChemin = FDossier.filePath(QStringLiteral("facture.xml"));
    // The user takes the plain XML.
    FSuite = {Voir([](QDialog* d) { Ctl<TZov_ListeDeroulante>(d, "LsFormat")->SetValeur(U("CII")); }, "Émettre…"), Clic("Oui"), Clic("OK"), Clic("Marquer « Déposée »"), Clic("Oui"), Clic("Fermer")};
    // The menu has to be prepared before its actions are read. The entry is taken by position, so
    // an action inserted above it would make the test trigger another one.
    f->PreparerMenuValider();
    f->MenuValider()->actions()[1]->trigger();
    // An answer left in the queue means that an expected dialog never came up; the messages seen
    // are printed to show where the sequence stopped.
    EXPECT_TRUE(FSuite.isEmpty()) << Vus().toStdString();
    EXPECT_TRUE(QFile::exists(FChemin));
    EXPECT_TRUE(f->Piece().EstValidee());

    QString resume;
    FSuite = {[&](QDialog* d) {
        resume = Ctl<TZov_Etiquette>(d, "EtiResume")->Texte();
        return int(mrCancel);
    }};
    ASSERT_EQ(f->BtnAction()->Libelle(), U("Facture électronique…"));
    f->BtnAction()->Cliquer();
    EXPECT_TRUE(resume.contains(U("Déposée le "))) << resume.toStdString();
}

// The batch by hand from Ventes ▸ Facture électronique: the current invoice
// issued into a folder, then marked; it moves to "Déposées".
TEST_F(FenetrePrincipaleFe, LaListeEmetDansUnDossierPuisMarqueDeposee)
{
    Plateforme("MANUEL");
    const qint64 ancienne = Facture();
    // This one is issued but never marked. Its deposit date must still be empty at the end, which
    // shows that the marking touched the current row alone.
    EmettrePourPortail(ancienne, TxFormatFacture::ffCII); // the month's documents become candidates
    const qint64 id = Facture();
    SurDemanderDossier = [this](QWidget*, const QString&, const QString&, QString& dossier) {
        dossier = FDossier.path();
        return true;
    };
    FShell->Ouvrir(U("VENTES.FACTURE_ELECTRONIQUE"));
    auto* v = qobject_cast<TxVueFactureElectronique*>(FShell->VueActive());
    ASSERT_TRUE(v);
    // Stays -1 when no row has the invoice's key, and the assertion then stops the test before the
    // grid is moved.
    int ligne = -1;
    for (int l = 0; l < v->Source()->NbLignes(); ++l)
        if (v->Source()->Cle(l) == QString::number(id))
            ligne = l;
    ASSERT_GE(ligne, 0);
    v->Grille()->AllerA(ligne);
    // The first answer presses both buttons while the batch window is open, so the other four are
    // used up inside it: "Oui" and "OK" for the issue, then "Oui" and "OK" for the marking. The
    // format has to be chosen before the first press.
    FSuite = {[](QDialog* d) {
                  // The CII alone: this test installs no Factur-X assembly.
                  Ctl<TZov_ListeDeroulante>(d, "LsFormat")->SetValeur(U("CII"));
                  Ctl<TZov_Bouton>(d, "BtnPrincipal")->OnClick(nullptr);
                  Ctl<TZov_Bouton>(d, "BtnMarquer")->OnClick(nullptr);
                  return int(mrCancel);
              },
              Clic("Oui"), Clic("OK"), Clic("Oui"), Clic("OK")};
    v->Bouton(U("DEPOSER"))->OnClick(nullptr);
    EXPECT_TRUE(FSuite.isEmpty()) << Vus().toStdString();
    EXPECT_TRUE(Vu("1 fichier enregistré dans ")) << Vus().toStdString();
    EXPECT_TRUE(Vu("1 marqué sur 1."));
    const TxFluxFacture flux = TxFluxFactures::Dernier(id);
    EXPECT_TRUE(QFile::exists(FDossier.filePath(TxFluxFactures::NomExport(flux))));
    EXPECT_TRUE(TxFluxFactures::Dernier(ancienne).DeposeLe.EstVide());

    // Another tab means other rows, so the index found earlier no longer counts and the invoice is
    // looked up again by its key.
    v->Onglets()->Activer(U("DEPOSEES"));
    int deposee = -1;
    for (int l = 0; l < v->Source()->NbLignes(); ++l)
        if (v->Source()->Cle(l) == QString::number(id))
            deposee = l;
    ASSERT_GE(deposee, 0);
    EXPECT_FALSE(TxFluxFactures::Dernier(id).DeposeLe.EstVide());
}

} // namespace
