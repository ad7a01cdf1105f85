/*
 * Checks three things: how two versions compare, how one is shortened for display, and whether the
 * built-in VersionProgramme equals the version declared in CMakeLists.txt. The first two tests run
 * tables of literals through one function; the third needs ZOV_RACINE in the environment to name
 * the directory holding that file.
 */
#include "core/Versions.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zov;

namespace {

TEST(Versions, ComparerPartieParPartie)
{
    // Parts compare as numbers and absent ones count as zero, so 1.10 is above 1.9 and 1.4 equals
    // 1.4.0. A part that does not read as an int also counts as zero: 2a.1 equals 0.1.
    const struct {
        const char* A;
        const char* B;
        int Attendu;
    } cas[] = {
        {"1.3.1", "1.3.2", -1}, {"1.3.10", "1.3.2", 1}, {"1.10", "1.9", 1},   {"1.4", "1.4.0", 0},
        {" 1 . 4 ", "1.4", 0},  {"2a.1", "0.1", 0},     {"1.3.2", "1.3.2", 0}, {"", "0.0.0", 0},
        {"", "0.0.1", -1},      {"99999999999", "1", -1}, {"1.-1", "1.0", -1}, {"2", "1.9.9", 1},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ComparerVersions(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Attendu) << c.A << " / " << c.B;
        // Swapping the operands must give exactly the opposite sign.
        EXPECT_EQ(ComparerVersions(QString::fromLatin1(c.B), QString::fromLatin1(c.A)), -c.Attendu) << c.B << " / " << c.A;
    }
}

TEST(Versions, FormeAffichee)
{
    const struct {
        const char* Version;
        const char* Affichee;
    } cas[] = {
        {"1.3.0", "1.3"}, {"1.3.2", "1.3.2"}, {"1.4", "1.4"},     {"2.0.1.7", "2.0.1"},
        {"1.4.beta", "1.4"}, {" 7 ", "7"},    {"", ""},           {"1.3.00", "1.3"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(VersionAffichable(QString::fromLatin1(c.Version)), QString::fromLatin1(c.Affichee)) << c.Version;
}

// The program's version is the project's, as CMakeLists.txt writes it.
TEST(Versions, VersionDuProjet)
{
    QFile f(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/CMakeLists.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^project\\(ZovRivura VERSION ([0-9.]+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(QString::fromLatin1(VersionProgramme), m.captured(1));
    EXPECT_GT(ComparerVersions(QString::fromLatin1(VersionProgramme), QStringLiteral("1.3.2")), 0);
}

} // namespace
