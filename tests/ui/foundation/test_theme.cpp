/*
 * Pins down the theme and font rules that the controls rely on: key and identifier lookup,
 * palettes, scaling, row colouring and the choice of faces. Theme, density, display options and
 * the list of installed fonts are state shared by the whole process, so a test sets what it needs
 * before it reads. For fonts the order matters: the list of installed faces is given first,
 * AppliquerTheme comes next, and Polices() is read last.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "platform/rtl/Polices.h"
#include "ui/foundation/Theme.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace zov;

namespace {

TEST(Theme, CleDeThemeEnIdentifiant)
{
    // Keys are matched without regard to case or surrounding spaces. An empty or unknown key gives
    // 1, and "doux" shares 0 with "Clair".
    const struct {
        const char* Cle;
        int Id;
    } cas[] = {{" cryo ", 1}, {"doux", 0}, {"Clair", 0}, {"", 1}, {"rose", 1}, {"vampire", 5}, {"ZOVDARK", 2}, {"SYNTHWAVE", 4}};
    for (const auto& c : cas)
        EXPECT_EQ(ThemeDeCle(QString::fromLatin1(c.Cle)), c.Id) << c.Cle;
    // Each of the six identifiers must survive the trip to its key and back.
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(ThemeDeCle(CleTheme(id)), id);
    // An identifier outside 0 to 5 takes the name of theme 1.
    EXPECT_EQ(NomTheme(9), QStringLiteral("Cryo"));
    EXPECT_EQ(NomTheme(2), QStringLiteral("Zov Dark"));
}

TEST(Theme, UnIdentifiantInconnuPrendCryoEtResteEnregistre)
{
    test::TxEtatUi etat;
    ChoisirTheme(9);
    // The unknown number is kept as chosen; only the palette falls back to that of theme 1.
    EXPECT_EQ(ThemeCourant(), 9);
    // Comparing the whole structure covers all its roles at once.
    EXPECT_EQ(std::memcmp(&Couleurs(), &PaletteDuTheme(1), sizeof(TxCouleursTheme)), 0);
    EXPECT_EQ(Couleurs().Fond, Hex(0x091220));
}

TEST(Theme, ClassiquePuisVampire)
{
    test::TxEtatUi etat;
    ChoisirTheme(0);
    EXPECT_EQ(Couleurs().Accent, Hex(0x1F6FC4));
    // Hex takes RRGGBB: in 0x1F6FC4 red is 1F and blue is C4, and the stored value has the two
    // swapped.
    EXPECT_EQ(Couleurs().Accent, TColor(0x00C46F1F)); // stored as $00BBGGRR
    ChoisirTheme(5);
    EXPECT_EQ(Couleurs().Texte, Hex(0xF5E7EF));
    EXPECT_EQ(Couleurs().TexteSurAccent, Hex(0xFFFFFF));
    // VersQColor swaps the bytes back, so the name reads in the usual red, green, blue order.
    EXPECT_EQ(VersQColor(Couleurs().Fond).name(), QStringLiteral("#1a0a14"));
}

TEST(Theme, SynthwaveEstSakuraAHuitRolesPres)
{
    // Both palettes are read as plain arrays of TColor, so an index is a field's position in
    // TxCouleursTheme. Adding or moving a field there shifts the expected indexes and the bound of
    // 25 below.
    const auto* sakura = reinterpret_cast<const TColor*>(&PaletteDuTheme(3));
    const auto* synth = reinterpret_cast<const TColor*>(&PaletteDuTheme(4));
    // FondEspace, RailFond..RailDegradeBas, Ombre.
    const QVector<int> attendus = {1, 14, 15, 16, 17, 18, 19, 24};
    QVector<int> differents;
    for (int i = 0; i < 25; ++i)
        if (sakura[i] != synth[i])
            differents << i;
    EXPECT_EQ(differents, attendus);
}

TEST(Theme, EchelleEtHauteurStandard)
{
    EXPECT_EQ(Echelle(34, 144), 51);
    // 7 * 120 / 96 is 8.75 and gives 9: the result is rounded, not cut. The negative case mirrors
    // it, with -8.75 giving -9.
    EXPECT_EQ(Echelle(7, 120), 9);
    EXPECT_EQ(Echelle(13, 96), 13);
    EXPECT_EQ(Echelle(-7, 120), -9);
    EXPECT_EQ(TZov_ChampBase::HauteurStandard(96), 72);
    EXPECT_EQ(TZov_ChampBase::HauteurStandard(144), 108);
}

TEST(Theme, PixelsParPouce)
{
    test::TxEtatUi etat;
    QWidget w;
    EXPECT_GT(PixelsParPouce(&w), 0);
    // Without a widget the density is the same as for a plain one.
    EXPECT_EQ(PixelsParPouce(nullptr), PixelsParPouce(&w));
    ForcerPixelsParPouce(144);
    EXPECT_EQ(PixelsParPouce(&w), 144);
    // 0 is not taken as a density of its own: the next reading must not be 0.
    ForcerPixelsParPouce(0);
    EXPECT_NE(PixelsParPouce(&w), 0);
}

TEST(Theme, LignesColorees)
{
    // Mode 0 colours the odd rows, 1 the even rows and 2 none. The mode is global, so it is put
    // back at the end; EXPECT checks let the test run on to that line even after a failure, which
    // ASSERT would not.
    const int avant = Affichage().LignesColorees;
    Affichage().LignesColorees = 0;
    EXPECT_FALSE(LigneColoree(0));
    EXPECT_TRUE(LigneColoree(1));
    Affichage().LignesColorees = 1;
    EXPECT_TRUE(LigneColoree(0));
    EXPECT_FALSE(LigneColoree(1));
    Affichage().LignesColorees = 2;
    EXPECT_FALSE(LigneColoree(0));
    EXPECT_FALSE(LigneColoree(1));
    Affichage().LignesColorees = avant;
}

TEST(Polices, FacesDuPosteEtLeursRemplacants)
{
    test::TxEtatUi etat;
    AppliquerTheme(0);
    // Polices() holds the name asked for, while QFontInfo tells which family Qt really uses for
    // it. The two differ where a face is replaced.
    EXPECT_EQ(Polices().Nom, QStringLiteral("Segoe UI"));
    EXPECT_EQ(QFontInfo(QFont(Polices().Nom)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(Polices().NomTitre, QStringLiteral("Segoe UI")); // no semibold stand-in
    EXPECT_EQ(Polices().NomMono, QStringLiteral("Cascadia Mono"));
    EXPECT_EQ(QFontInfo(QFont(Polices().NomMono)).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(Polices().NomIcones, QStringLiteral("Segoe Fluent Icons"));
    EXPECT_EQ(QFontInfo(QFont(Polices().NomIcones)).family(), QStringLiteral("Material Icons"));
    EXPECT_EQ(Polices().Taille, 9);
    EXPECT_EQ(Polices().TailleGrandTitre, 19);
    EXPECT_TRUE(PoliceDisponible(QStringLiteral("segoe ui")));
    EXPECT_FALSE(PoliceDisponible(QStringLiteral("Segoe UI Semibold")));
}

TEST(Polices, ChaqueRemplacantEstInstalle)
{
    for (const QString& face : FacesSubstituees()) {
        const QString famille = SubstitutPolice(face);
        EXPECT_TRUE(QFontDatabase::hasFamily(famille)) << famille.toStdString();
        EXPECT_TRUE(QFontInfo(QFont(face)).family().startsWith(famille)) << face.toStdString(); // "URW Gothic [UKWN]"
    }
    // The lookup ignores case and outer spaces; a face without a substitute gives an empty string.
    EXPECT_EQ(SubstitutPolice(QStringLiteral(" calibri ")), QStringLiteral("Carlito"));
    EXPECT_EQ(SubstitutPolice(QStringLiteral("Century Gothic")), QStringLiteral("URW Gothic"));
    EXPECT_TRUE(SubstitutPolice(QStringLiteral("Segoe UI Semibold")).isEmpty());
}

TEST(Polices, ListeInjectee)
{
    test::TxEtatUi etat;
    // With Segoe UI alone, the title face falls back to it and the fixed-width face to Courier
    // New.
    DefinirPolicesInstallees(QStringList{QStringLiteral("Segoe UI")});
    AppliquerTheme(0);
    EXPECT_EQ(Polices().NomTitre, QStringLiteral("Segoe UI"));
    EXPECT_EQ(Polices().NomMono, QStringLiteral("Courier New"));
    // An empty list means that no face is installed, not a return to the machine's own. The last
    // choice of each role is then named although the list lacks it.
    DefinirPolicesInstallees(QStringList{});
    AppliquerTheme(0);
    EXPECT_EQ(Polices().Nom, QStringLiteral("Tahoma"));
    EXPECT_EQ(Polices().NomTitre, QStringLiteral("Tahoma"));
    EXPECT_EQ(Polices().NomIcones, QStringLiteral("Segoe UI Symbol"));
    // The list is still empty here, so neither candidate is found and the last argument is
    // returned unchecked.
    EXPECT_EQ(PremierePoliceDisponible({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("C")), QStringLiteral("C"));
}

} // namespace
