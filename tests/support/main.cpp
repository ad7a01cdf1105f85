/*
 * Runs the GoogleTest cases between the isolation and the release of the test folders, stops the
 * Firebird layer, then derives the exit code.
 */
#include "platform/fb/Firebird.h"
#include "tests/support/Isolement.h"
#include "tests/support/Sortie.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zov::test::IsolerDossiers();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int r = RUN_ALL_TESTS();
    zov::fb::Arreter();
    zov::test::LibererDossiers();
    return zov::test::CodeDeSortie(r);
}
