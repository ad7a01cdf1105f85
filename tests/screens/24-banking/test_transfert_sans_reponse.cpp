// The accounting transfer on its screen against the test server, reached
// through a relay that drops the answer once the commit has reached the
// server: the box says the transfer may have gone (never « réessayez »), the
// screen keeps its journals frozen; once the server answers it says the
// transfer went, and « Transférer » pressed again makes no second one.
#include "core/EnregistrementIncertain.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "data/reference/Comptabilite.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <deque>

using namespace zov;
using namespace zov::test;

namespace {

// The fixture answers modal dialogs itself. FReponses holds the coming answers in order, FBoites
// the label texts of each box shown, one entry per box, so a test can check what was said after
// the fact.
class TransfertSansReponse : public TestComptaModes {
protected:
    std::unique_ptr<TxRelaisServeur> FRelais;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QTemporaryDir FDossier;
    QStringList FBoites;
    std::deque<int> FReponses;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        // The program's connection goes through the relay.
        FRelais = std::make_unique<TxRelaisServeur>();
        ASSERT_TRUE(FRelais->Pret());
        // The base set-up comes after the relay is ready, since the connection it opens has to
        // pass through it.
        TestComptaModes::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransBanque();
        TxConnexion::DefinirDossierProgramme(FDossier.filePath(QStringLiteral("programme")));
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            if (!FReponses.empty()) {
                const int r = FReponses.front();
                FReponses.pop_front();
                return r;
            }
            // With no answer queued, a box with a single button gets that button's result, and a
            // box with a choice gets mrNo: a question the test did not foresee is declined.
            const auto boutons = d->findChildren<TZov_Bouton*>();
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrNo);
        };
        SurOuvrirAvecLeBureau = [](const QString&) { return true; };
    }
    void TearDown() override
    {
        // Cleared first, so that the hook no longer runs during the wait and the base's tear-down.
        SurAvantValidation = nullptr;
        // Tear-down also runs after a skipped set-up, where FRelais is still null. Otherwise a
        // lost connection is given time to come back before the session and the base are closed.
        if (FRelais)
            Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirAvecLeBureau = nullptr;
        DefinirHorlogeTransfert({});
        Session().Fermer();
        TestComptaModes::TearDown();
        // The relay goes last, because the connection used by the base's tear-down still runs
        // through it.
        FRelais.reset();
    }
};

TEST_P(TransfertSansReponse, DitFaitEtNeRepartPas)
{
    // The fixed day gives the period expected in the message further down, 01/01/2025 to
    // 31/01/2025; the document of 11 January falls within it.
    DefinirHorlogeTransfert([] { return J(2025, 1, 31); });
    const QString dossier = FDossier.filePath(QStringLiteral("ecr"));
    QDir().mkpath(dossier);
    Options([&dossier](TxOptionsComptables& o) {
        o.FormatFichiers = QStringLiteral("ECR");
        o.DossierEcr = dossier;
    });
    Document(TxPieceTest{.Date = J(2025, 1, 11)});
    FFenetre = std::make_unique<TxFenetreEssai>(1000, 820);
    auto* v = dynamic_cast<TxVueTransfertCompta*>(TxRegistreVues::Classe(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"))(nullptr));
    ASSERT_NE(v, nullptr);
    v->SetCle(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
    FFenetre->Montrer(v);
    v->Activer();
    // Lets the events queued by showing and activating the view run before a button is pressed.
    QCoreApplication::processEvents();
    v->BtPreparer()->Cliquer();
    ASSERT_TRUE(v->Prepare()) << v->EtiEtat()->Texte().toStdString();

    CouperALaValidation(*FRelais, true);
    // Only the first box gets this yes; the boxes after it fall under the default rule of the
    // fixture.
    FReponses = {mrYes};
    v->BtTransferer()->Cliquer();
    // The match is on a whole entry: one box must hold this text and no other label.
    ASSERT_TRUE(FBoites.contains(TexteValidationIncertaine(true))) << FBoites.join(u'/').toStdString();
    // Proves that the relay really dropped something, so the uncertain message does not come from
    // some other failure.
    EXPECT_GT((*FRelais)->OctetsPerdus(), 0);
    EXPECT_TRUE(v->TabJournaux()->LectureSeule()) << "the journals stay, frozen";

    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    // The connection may be back before the screen has spoken, hence a second wait, on the message
    // itself. Here a part of the joined texts is enough.
    ASSERT_TRUE(Attendre(
        [&] {
            return FBoites.join(u'/').contains(
                QStringLiteral("Connexion rétablie : le transfert comptable du 01/01/2025 au 31/01/2025 a été enregistré avant la "
                               "coupure du serveur."));
        },
        30000, 20))
        << FBoites.join(u'/').toStdString();
    EXPECT_FALSE(v->TabJournaux()->LectureSeule());
    // The commit whose answer was lost did reach the server, so the history already holds one
    // transfer.
    EXPECT_EQ(TxTransfertsCompta::Historique().size(), 1);

    // Pressed again: what went does not go twice.
    FReponses = {mrYes, mrNo};
    v->BtPreparer()->Cliquer();
    v->BtTransferer()->Cliquer();
    EXPECT_EQ(TxTransfertsCompta::Historique().size(), 1) << FBoites.join(u'/').toStdString();
    // Looks through the boxes of the whole test, the one of the cut included.
    EXPECT_FALSE(FBoites.join(u'/').contains(QStringLiteral("réessayez")));
}

// Only the server mode is run, as the relay stands between the program and a server.
INSTANTIATE_TEST_SUITE_P(Serveur, TransfertSansReponse, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
