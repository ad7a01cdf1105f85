// The e-invoice of an invoice in the running main window: the editor's
// « Valider et émettre la facture électronique… », an issue by hand saved to
// a file and marked deposited; reopened, the window says when it was.
#include "screens/26-einvoicing/FactureElectronique.h"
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

QString U(const char* t) { return QString::fromUtf8(t); }

class FenetrePrincipaleFe : public EssaiFe {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        EssaiFe::SetUp();
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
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
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        SurFactureElectroniqueDePiece = nullptr;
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
    f->PreparerMenuValider();
    f->MenuValider()->actions()[1]->trigger();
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

} // namespace
