/*
 * Checks where the designer's settings file lies and how its zoom and width settings are read and
 * written. The tests work in the folders of a ConfigDeTest, write ini text directly or through
 * EcrireReglagesConcepteur, and read it back with LireReglagesConcepteur. Reading takes a default
 * zoom and two bounds, and falls back on the default when the file or the value cannot be used.
 */
#include "report/designer/ReglagesConcepteur.h"

#include "tests/core/ConfigDeTest.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::ConfigDeTest;

namespace {

TEST(ReglagesConcepteur, LeFichierEstCeluiDeLUtilisateur)
{
    ConfigDeTest config;
    EXPECT_EQ(FichierReglagesConcepteur(), config.Perso() + QStringLiteral("/Zov Report/concepteur.ini"));
    EXPECT_FALSE(QFileInfo::exists(config.Perso() + QStringLiteral("/Zov Report"))) << "not created by naming it";
    // Without APPDATA the path is built from XDG_CONFIG_HOME instead.
    qunsetenv("APPDATA");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.Libre()));
    EXPECT_EQ(FichierReglagesConcepteur(), config.Libre() + QStringLiteral("/Zov Report/concepteur.ini"));
}

TEST(ReglagesConcepteur, Lecture)
{
    ConfigDeTest config;
    const QString f = FichierReglagesConcepteur();
    // No file has been written yet, so this reads pure defaults.
    TxReglagesConcepteur r = LireReglagesConcepteur(f, 100, 50, 400);
    EXPECT_FALSE(r.Largeur);
    EXPECT_EQ(r.Zoom, 100);
    EXPECT_EQ(LireReglagesConcepteur(f, 20, 50, 400).Zoom, 50) << "the default is bounded too";
    // Here the lower bound, 500, is above the upper one, 400.
    EXPECT_EQ(LireReglagesConcepteur(f, 100, 500, 400).Zoom, 400) << "the upper bound wins";

    struct Cas {
        const char* texte;
        bool largeur;
        int32_t zoom;
    } const cas[] = {
        {"[Concepteur]\nZoom=1000\n", false, 400},
        {"[Concepteur]\nZoom=10\n", false, 50},
        {"[Concepteur]\nZoom=abc\nLargeur=oui\n", false, 100},
        {"[Concepteur]\nLargeur=2\nZoom= 150 \n", true, 150},
        {"[concepteur]\nlargeur=1\nzoom=75\n", true, 75},
        {"\xEF\xBB\xBF[Concepteur]\r\nLargeur=0\r\nZoom=200\r\n", false, 200},
        {"[Apercu]\nZoom=300\n", false, 100},
        {"[Concepteur]\nZoom=99999999999\n", false, 100},
    };
    // A number outside the bounds is brought to the nearest one (1000 gives 400, 10 gives 50), but
    // text that is no number, or one too large for 32 bits, gives the default 100. Section and key
    // names ignore case, and a byte order mark is accepted.
    for (const Cas& k : cas) {
        ConfigDeTest::Ecrire(f, QByteArray(k.texte));
        r = LireReglagesConcepteur(f, 100, 50, 400);
        EXPECT_EQ(r.Largeur, k.largeur) << k.texte;
        EXPECT_EQ(r.Zoom, k.zoom) << k.texte;
    }
}

TEST(ReglagesConcepteur, EcritureGardeLApercu)
{
    ConfigDeTest config;
    const QString f = FichierReglagesConcepteur();
    // Writing creates the missing folder. The zoom is stored unbounded as 1000, and the bounds
    // apply only on reading: 400 with one upper bound, 1000 with the other.
    EcrireReglagesConcepteur(f, {true, 1000});
    EXPECT_TRUE(QFileInfo(config.Perso() + QStringLiteral("/Zov Report")).isDir());
    TxReglagesConcepteur r = LireReglagesConcepteur(f, 100, 50, 400);
    EXPECT_TRUE(r.Largeur);
    EXPECT_EQ(r.Zoom, 400);
    EXPECT_EQ(LireReglagesConcepteur(f, 100, 50, 2000).Zoom, 1000) << "written as given";

    ConfigDeTest::EcrireTexte(f, QStringLiteral("; réglages\n[Apercu]\nZoom=150\nAjuste=0\n\n[Concepteur]\nZoom=80\n"));
    EcrireReglagesConcepteur(f, {false, 120});
    const QString texte = ConfigDeTest::LireTexte(f);
    // The other section and the comment line share the file, so writing must replace the
    // designer's values and leave the rest in place.
    EXPECT_TRUE(texte.startsWith(QStringLiteral("; réglages\n[Apercu]\nZoom=150\nAjuste=0\n"))) << texte.toStdString();
    r = LireReglagesConcepteur(f, 100, 50, 400);
    EXPECT_FALSE(r.Largeur);
    EXPECT_EQ(r.Zoom, 120);
}

TEST(ReglagesConcepteur, UnFichierInaccessibleNeLevePasDErreur)
{
    ConfigDeTest config;
    const QString f = FichierReglagesConcepteur();
    ASSERT_TRUE(QDir().mkpath(f)); // a folder where the file should be
    // Settings that cannot be saved are given up silently, and reading then returns the defaults.
    EXPECT_NO_THROW(EcrireReglagesConcepteur(f, {true, 200}));
    const TxReglagesConcepteur r = LireReglagesConcepteur(f, 100, 50, 400);
    EXPECT_FALSE(r.Largeur);
    EXPECT_EQ(r.Zoom, 100);
    EXPECT_TRUE(QFileInfo(f).isDir());
    // A folder that cannot be made: a file stands in the way.
    ConfigDeTest::Ecrire(config.Libre() + QStringLiteral("/bloque"), "x");
    const QString sous = config.Libre() + QStringLiteral("/bloque/Zov Report/concepteur.ini");
    EXPECT_NO_THROW(EcrireReglagesConcepteur(sous, {true, 200}));
    // An empty path must be harmless as well.
    EXPECT_NO_THROW(EcrireReglagesConcepteur(QString(), {true, 200}));
    EXPECT_EQ(LireReglagesConcepteur(sous, 100, 50, 400).Zoom, 100);
}

} // namespace
