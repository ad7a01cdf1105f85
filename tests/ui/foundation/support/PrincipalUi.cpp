// The runner of the user-interface tests: one TxApplication for the whole
// run, on the offscreen platform, Qt's scaling off as in the program.
#include "platform/fb/Firebird.h"
#include "tests/support/Isolement.h"
#include "tests/support/Sortie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Orthographe.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zov::test::IsolerDossiers();
    // CTest sets it; the test discovery at build time runs without it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    // An exception that leaves an event handler fails the running test
    // unless the test installs its own handler.
    zov::TxApplication::DefinirGestionnaire(
        [](const std::exception&, const QString& message) { ADD_FAILURE() << message.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    const int r = RUN_ALL_TESTS();
    zov::fb::Arreter();
    zov::test::LibererDossiers();
    return zov::test::CodeDeSortie(r);
}
