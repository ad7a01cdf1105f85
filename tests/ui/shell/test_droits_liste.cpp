// The buttons of a list screen follow the user's rights on its key when the
// shell opens it: nothing calls the toolbar's update by hand.
#include "core/Session.h"
#include "data/lists/Dispositions.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/lists/support/ListeClientsEssai.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Setup leaves FSession empty on purpose: rights have to be in place before a shell starts, so the
// test builds a session per case instead of sharing one.
class DroitsListeShell : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        ReglagesListeEssai() = {};
        TxRegistreVues::Enregistrer<TxListeClientsEssai>(QStringLiteral("TIERS.CLIENTS"));
        CreerClientsEssai(3);
    }
    void TearDown() override
    {
        // Widgets released through deleteLater go only when these events are delivered, so they
        // are flushed while the session still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }
};

TEST_F(DroitsListeShell, LesBoutonsSuiventLesDroitsDeLaCle)
{
    const QString cle = QStringLiteral("TIERS.CLIENTS");
    const struct {
        const char* Nom;
        TxDroits Droits;
        bool Nouveau, Supprimer, Exporter, Imprimer;
    } cas[] = {
        {"voir seulement", TxDroits{dVoir}, false, false, false, false},
        {"créer", TxDroits{dVoir, dCreer}, true, false, false, false},
        {"supprimer", TxDroits{dVoir, dSupprimer}, false, true, false, false},
        {"exporter", TxDroits{dVoir, dExporter}, false, false, true, false},
        {"imprimer", TxDroits{dVoir, dImprimer}, false, false, false, true},
    };
    // Every case runs the whole cycle again, session, rights, shell, view, so no button state can
    // carry over from the case before.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        FSession = std::make_unique<TxSessionEssai>(QStringList{cle});
        TxDictionnaireDroits droits;
        // The key goes through CleDroitNormalisee here, while Ouvrir is given the plain one.
        droits.insert(CleDroitNormalisee(cle), c.Droits);
        Session().DefinirDroits(droits);
        std::unique_ptr<TfrmShell> shell;
        ASSERT_TRUE(DemarrerShell(shell));
        shell->Ouvrir(cle);
        // The cast gives null when no view is active or when it has another type; the assertion
        // stops the test before the pointer is used.
        auto* vue = dynamic_cast<TxListeClientsEssai*>(shell->VueActive());
        ASSERT_TRUE(vue);
        EXPECT_EQ(vue->Bouton(QStringLiteral("NOUVEAU"))->isEnabled(), c.Nouveau);
        EXPECT_EQ(vue->Bouton(QStringLiteral("SUPPRIMER"))->isEnabled(), c.Supprimer);
        EXPECT_EQ(vue->Bouton(QStringLiteral("EXPORTER"))->isEnabled(), c.Exporter);
        EXPECT_EQ(vue->Bouton(QStringLiteral("IMPRIMER"))->isEnabled(), c.Imprimer);
        // OUVRIR is expected enabled in all five cases, as each one holds dVoir.
        EXPECT_TRUE(vue->Bouton(QStringLiteral("OUVRIR"))->isEnabled());
        // The shell goes first, then the deletions it queued, then the session. Emptying FSession
        // here also means the next make_unique does not build a new session while the old one is
        // alive.
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
    }
}

} // namespace
