// The incident windows from the real main window: the header's question
// button sends a question to the support peer, a failing action opens the
// unexpected-error window and its report, and a theme switch recolours the
// next window.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "maintenance/CodesCourriel.h"
#include "platform/rtl/Exception.h"
#include "screens/28-statistics/data/Meteo.h"
#include "screens/31-maintenance/DemandeSupport.h"
#include "screens/31-maintenance/Maintenance.h"
#include "screens/31-maintenance/Signalement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Texte.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/EnTete.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// Follows the incident windows from the running shell to the HTTP peer: a question asked through
// the header, an exception thrown in the event loop, then a window built after a theme change.
// SetUp starts the shell first and only then redirects the incident configuration to the peer and
// a temporary folder. The test's modal hook plays the user in each window and logs the steps in
// order, and the assertions read that log. TearDown waits for sends before taking down the shell,
// the session and the environment.
class IncidentsBoutEnBout : public ::testing::Test {
protected:
    RacineDeTest FRacine;
    TxPairHttp FPair;
    QTemporaryDir FIncidents;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        const TxDossier d = FRacine.Creer(QStringLiteral("ATELIER"), QStringLiteral("Garage de l'Atelier"));
        Connexion().Ouvrir(FRacine.Params(d.Chemin));
        PreparerEcranShell();
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransMaintenance();
        // Seen errors outlive a test; forgetting them keeps an earlier one from silencing the
        // window expected here.
        OublierErreursVues();
        ASSERT_TRUE(DemarrerShell(FShell));
        // The shell named the product; the support is the peer here.
        TxConfigIncidents c = ConfigIncidents();
        EXPECT_EQ(c.Produit, u"Zov Rorade");
        // Only the endpoints and the folder are changed, on a copy of the current configuration,
        // so whatever the shell set at its start is kept.
        c.Adresse = FPair.Adresse() + QStringLiteral("/support/incident/");
        c.AdresseCode = FPair.Adresse() + QStringLiteral("/support/code/");
        c.DossierAttente = FIncidents.path();
        PoserConfigIncidents(c);
    }
    void TearDown() override
    {
        // Sends must end while the peer and the folder still exist.
        AttendreEnvoisIncidents();
        // The hook refers to local variables of the test, already gone by now, so it is removed
        // before closing the shell could call it.
        SurMontrerModal = nullptr;
        FShell.reset();
        // Runs the pending deleteLater deletions before the session and environment go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        OublierErreursVues();
        PoserConfigIncidents({});
        if (Connexion().EstOuverte())
            Connexion().Fermer();
    }
    // Finds a button by its exact label, skipping hidden ones; null when there is none, which the
    // caller must test.
    static TxBoutonIncident* Bouton(QWidget* f, const QString& texte)
    {
        for (TxBoutonIncident* b : f->findChildren<TxBoutonIncident*>())
            if (b->Texte() == texte && !b->isHidden())
                return b;
        return nullptr;
    }
};

TEST_F(IncidentsBoutEnBout, QuestionErreurEtTheme)
{
    const QString adresse = QStringLiteral("camille@garage-atelier.fr");
    // A proof valid for three days spares the code step, so the question makes a single request.
    EnregistrerPreuve(adresse, QStringLiteral("preuve-1"), QDate::currentDate().addDays(3).toString(Qt::ISODate));
    FPair.Repondre(201, R"({"numero":"2025-0042"})");
    QStringList vues;
    // Runs in place of the modal loop, so it must show the window, act on it and wait before
    // returning.
    SurMontrerModal = [&](QDialog* d) {
        d->show();
        if (auto* q = qobject_cast<TxFenetreDemande*>(d)) {
            vues << QStringLiteral("demande");
            q->Texte()->setPlainText(QStringLiteral("Comment relancer un client ?"));
            q->Courriel()->setText(adresse);
            QTest::mouseClick(q->Envoyer(), Qt::LeftButton);
            // At most 500 × 20 ms, or 10 seconds; qWait lets the answer arrive meanwhile.
            for (int i = 0; i < 500 && !q->Fini(); ++i)
                QTest::qWait(20);
            vues << q->Etat()->text();
        } else if (auto* e = qobject_cast<TxFenetreErreur*>(d)) {
            vues << QStringLiteral("erreur");
            // The click leads to the report window, which comes back through this same hook and
            // takes the last branch.
            if (TxBoutonIncident* b = Bouton(e, U("Signaler au support")))
                QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto* s = qobject_cast<TxFenetreSignaler*>(d)) {
            vues << QStringLiteral("rapport");
            // An empty entry instead of "message" makes the later comparison fail if the report
            // omits the exception's text.
            vues << (s->Rapport()->toPlainText().contains(QStringLiteral("la pompe est introuvable")) ? QStringLiteral("message")
                                                                                                    : QString());
        }
        return int(mrCancel);
    };

    FShell->resize(1600, 900);
    QCoreApplication::processEvents();
    // Paints the header at its final size before its question zone is read and clicked.
    FShell->entete->repaint();
    ASSERT_FALSE(FShell->entete->ZoneDemande().isEmpty());
    QTest::mouseClick(FShell->entete, Qt::LeftButton, {}, FShell->entete->ZoneDemande().center());
    // Both entries are there as soon as the click returns, because the hook waited for the send to
    // finish.
    ASSERT_EQ(vues.size(), 2);
    EXPECT_EQ(vues[1], U("Votre message est parti (n° 2025-0042). La réponse vous arrivera par e-mail."));
    ASSERT_EQ(FPair.NbRequetes(), 1);
    EXPECT_TRUE(FPair.Requetes()[0].Corps.contains("Comment relancer un client ?"));

    // An action of a screen fails on a fault the program does not explain
    // (a message of its own would be a refusal): the error window, then its report.
    QTimer::singleShot(0, FShell.get(), [] { throw std::logic_error("la pompe est introuvable"); });
    // The throw happens inside the event loop run by this wait, so the application handles it as
    // it would a failing action, not the test body.
    QTest::qWait(100);
    // Skips the two entries left by the question.
    EXPECT_EQ(vues.mid(2), QStringList({QStringLiteral("erreur"), QStringLiteral("rapport"), QStringLiteral("message")}));

    // After a theme switch the next window takes its colours.
    const int autre = (ThemeCourant() + 1) % 6;
    // The modulo keeps the index in 0 to 5 and differs from the current one: 5 gives 0, 2 gives 3.
    FShell->AppliquerThemeChoisi(autre);
    ASSERT_EQ(ThemeCourant(), autre);
    EXPECT_EQ(CouleursIncidents().Fond, Couleurs().Fond);
    // Built after the switch, so its palette must hold the chosen theme's background.
    TxFenetreErreur f(FShell.get(), IncidentManuel());
    EXPECT_EQ(f.palette().color(QPalette::Window), VersQColor(Couleurs().Fond));
}

} // namespace
