// The program's own sorts of names: letters first, then accents, then case.
#include "core/TriFrancais.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>

using namespace zov;

namespace {

// The order a French reader expects (the same table as the database's test).
const char* const Noms[] = {"alain Martin", "Àlbert Durand", "Edouard Bas",   "élise girard", "Élise Girard",
                            "Émile Lefèvre", "eric Petit",   "Œuvre Sociale", "Thomas Leroux", "Zoé Château"};

TEST(TriFrancais, OrdreDuLecteur)
{
    QStringList attendu;
    for (const char* n : Noms)
        attendu << QString::fromUtf8(n);
    QStringList melange = attendu;
    std::reverse(melange.begin(), melange.end());
    std::rotate(melange.begin(), melange.begin() + 3, melange.end());
    std::stable_sort(melange.begin(), melange.end(), [](const QString& a, const QString& b) { return ComparerNoms(a, b) < 0; });
    EXPECT_EQ(melange, attendu);
}

TEST(TriFrancais, FrancaisQuelleQueSoitLaLangueDuSysteme)
{
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); // Swedish sorts Ö after Z
    EXPECT_LT(ComparerNoms(QStringLiteral("Özil"), QStringLiteral("Zola")), 0);
    QLocale::setDefault(avant);
}

TEST(TriFrancais, ZeroSeulementPourLeMemeTexte)
{
    EXPECT_EQ(ComparerNoms(QStringLiteral("Élise"), QStringLiteral("Élise")), 0);
    EXPECT_NE(ComparerNoms(QStringLiteral("Élise"), QStringLiteral("E\u0301lise")), 0);
    EXPECT_EQ(ComparerNoms(QStringLiteral("a"), QStringLiteral("b")), -ComparerNoms(QStringLiteral("b"), QStringLiteral("a")));
}

} // namespace
