/*
 * Checks how a style is matched to a font file, why a match is refused, and how text is then
 * measured. The fixture writes small families into two temporary folders and points the font
 * search at them, so the answers follow from the files laid down in SetUp; one test goes back to
 * the system's folders. Styles in Arial or Helvetica get no file from PoliceDuStyle and are
 * measured on built-in tables, while PoliceOuArial finds a file to embed for them. The last tests
 * check these tables, by hand and against installed metrics.
 */
#include "report/output/Polices.h"
#include "tests/support/Controles.h"

#include "report/output/Mesure.h"
#include "tests/report/output/FabriquePolice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::TxPoliceEssai;

namespace {

TxStyle StylePolice(const QString& police, bool gras = false, bool italique = false, double taille = 10)
{
    TxStyle s;
    s.Police = police;
    s.Gras = gras;
    s.Italique = italique;
    s.Taille = taille;
    return s;
}

// Two font folders, the system's and the user's, of small families.
class Polices : public ::testing::Test {
protected:
    QTemporaryDir Systeme, Utilisateur;

    // Lays down one font whose four glyphs share one advance, so that a width tells which file was
    // measured. The subfolder is created first, as names such as b/double.TTF need one.
    QString Poser(const QTemporaryDir& d, const QString& nom, const QString& famille, uint16_t macStyle,
                  uint16_t avance = 500)
    {
        TxPoliceEssai p;
        p.Famille = famille;
        p.MacStyle = macStyle;
        p.Avances = {avance, avance, avance, avance};
        QDir().mkpath(QFileInfo(d.filePath(nom)).path());
        return p.Ecrire(d.path(), nom);
    }
    void SetUp() override
    {
        // The last argument is macStyle: bit 0 marks bold and bit 1 italic, so 0 is a regular
        // face.
        Poser(Systeme, "normale.ttf", "Essai Normale", 0);
        Poser(Systeme, "grasse.ttf", "Essai Grasse", 1);
        Poser(Systeme, "quatre-gras.ttf", "Essai Quatre", 1);
        Poser(Systeme, "quatre-italique.ttf", "Essai Quatre", 2);
        Poser(Systeme, "casse.ttf", "Essai Casse", 0);
        TxPoliceEssai illisible;
        illisible.Famille = "Essai Casse";
        illisible.MacStyle = 1;
        // The cut glyf table makes the file unreadable as a font, yet the search must still know
        // it as the bold face of its family to report the reason.
        zov::test::EcrireOctets(Systeme.filePath("casse-gras.ttf"),
                                zov::test::AvecTableCoupee(illisible.Octets(), "glyf"));
        TxPoliceEssai reservee;
        reservee.Famille = "Essai Reservee";
        reservee.FsType = 0x0002;
        reservee.Ecrire(Systeme.path(), "reservee.ttf");
        // Sorted, and in subfolders: b/ after a.ttf, the user's after the system's.
        Poser(Systeme, "b/double.TTF", "Essai Double", 0, 700);
        // Three files claim the same family and variant, and the first in search order, this one,
        // must win over b/ and the user's.
        Poser(Systeme, "a-double.ttf", "Essai Double", 0, 600);
        Poser(Utilisateur, "double.ttf", "Essai Double", 0, 800);
        // An .otf extension leaves the file out of the search, even though its content is
        // TrueType.
        Poser(Systeme, "otf/autre.otf", "Essai Otf", 0);
        Poser(Systeme, "c/MAJ.TTF", "Essai Maj", 0);
        // Arial's twin, and a workstation that has its own Times New Roman.
        Poser(Systeme, "twin/sans.ttf", "Liberation Sans", 0);
        Poser(Systeme, "twin/sans-gras.ttf", "Liberation Sans", 1);
        Poser(Systeme, "twin/serif.ttf", "Liberation Serif", 0);
        Poser(Systeme, "twin/serif-gras.ttf", "Liberation Serif", 1);
        Poser(Utilisateur, "times.ttf", "Times New Roman", 0);
        // The folder in the middle does not exist; the search must pass over it and still reach
        // the user's fonts.
        DefinirDossiersPolices({Systeme.path(), Dossier(Systeme, "absent"), Utilisateur.path()});
    }
    void TearDown() override { DefinirDossiersPolices(DossiersPolicesSysteme()); }
    static QString Dossier(const QTemporaryDir& d, const char* nom) { return d.filePath(nom); }
    static QString Fichier(const TxPoliceTrueType* p) { return p ? QFileInfo(p->Fichier()).fileName() : "<aucune>"; }
};

} // namespace

TEST_F(Polices, RecherchesEtMotifs)
{
    const struct {
        const char* Police;
        bool Gras, Italique;
        const char* Fichier;
        // An empty reason beside no file means Arial, Helvetica or no name at all: these go to the
        // built-in tables and count as no replacement. A missing bold or italic falls back on the
        // regular face, and bold italic on the bold one, but a family with only a bold face is
        // refused for regular or italic text.
        const char* Motif;
    } cas[] = {
        {" arial ", false, false, "<aucune>", ""},
        {"HELVETICA", true, false, "<aucune>", ""},
        {"", false, false, "<aucune>", ""},
        {"Essai Normale", true, false, "normale.ttf", ""},
        {" essai normale ", false, true, "normale.ttf", ""},
        {"Essai Grasse", false, false, "<aucune>", "le poste n'a pas sa variante normale"},
        {"Essai Grasse", false, true, "<aucune>", "le poste n'a pas sa variante italique"},
        {"Essai Absente", false, false, "<aucune>", "introuvable sur ce poste (aucun fichier .ttf)"},
        {"Essai Otf", false, false, "<aucune>", "introuvable sur ce poste (aucun fichier .ttf)"},
        {"Essai Quatre", true, true, "quatre-gras.ttf", ""},
        {"Essai Casse", true, false, "<aucune>", "son fichier ne se lit pas (Police : table glyf manquante)"},
        {"Essai Casse", false, false, "casse.ttf", ""},
        {"Essai Reservee", false, false, "<aucune>", "son fichier n'autorise pas l'incorporation dans un document"},
        {"Essai Double", false, false, "a-double.ttf", ""},
        {"Essai Maj", false, false, "MAJ.TTF", ""},
        // Metric twins: a real file wins, variant by variant.
        {"Times New Roman", false, false, "times.ttf", ""},
        {"Times New Roman", true, false, "serif-gras.ttf", ""},
        {"Courier New", false, false, "<aucune>", "introuvable sur ce poste (aucun fichier .ttf)"},
        {"Segoe UI", false, false, "<aucune>", "introuvable sur ce poste (aucun fichier .ttf)"},
    };
    for (int tour = 0; tour < 2; ++tour) // the second answer comes from the cache
        for (const auto& c : cas) {
            const TxStyle s = StylePolice(QString::fromUtf8(c.Police), c.Gras, c.Italique);
            EXPECT_EQ(Fichier(PoliceDuStyle(s)), QString::fromUtf8(c.Fichier)) << c.Police;
            EXPECT_EQ(MotifPoliceRemplacee(s), QString::fromUtf8(c.Motif)) << c.Police;
        }
}

TEST_F(Polices, StylesSimules)
{
    const TxStyle normal = StylePolice("Essai Normale");
    const TxStyle gras = StylePolice("Essai Normale", true, true);
    EXPECT_TRUE(GrasSimule(gras));
    EXPECT_TRUE(ItaliqueSimule(gras));
    EXPECT_FALSE(GrasSimule(normal));
    EXPECT_FALSE(GrasSimule(StylePolice("Essai Grasse", true)));
    EXPECT_FALSE(GrasSimule(StylePolice("Arial", true)));

    const QString texte = QStringLiteral(u"AB\U0001F600C");
    QVector<double> a, b;
    ASSERT_TRUE(AvancesTexte(texte, normal, a));
    ASSERT_TRUE(AvancesTexte(texte, gras, b));
    ASSERT_EQ(a.size(), 5);
    // Simulated bold adds 32 thousandths to each character and not to each UTF-16 unit: the second
    // half of the emoji's pair, at index 3, stays at 0.
    EXPECT_EQ(b, (QVector<double>{a[0] + 32, a[1] + 32, a[2] + 32, 0, a[4] + 32}));
    EXPECT_EQ(LargeurTexteMille(texte, gras), b[0] + b[1] + b[2] + b[3] + b[4]);
    EXPECT_FALSE(AvancesTexte(texte, StylePolice("Arial"), a));
    // The vector still held the widths measured above; a failed call must empty it.
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(LargeurTexteMille(texte, StylePolice("Essai Absente")), 0);

    // 500 thousandths at 10 points, 32 more when bold is simulated.
    TxMesure m;
    EXPECT_NEAR(m.LargeurTexte("AB", normal), 2 * 5 * 25.4 / 72, 1e-12);
    // 500 + 32 thousandths at 10 points make 5.32 points per letter, and 25.4 / 72 turns points
    // into millimetres.
    EXPECT_NEAR(m.LargeurTexte("AB", StylePolice("Essai Normale", true)), 2 * 5.32 * 25.4 / 72, 1e-12);
}

TEST_F(Polices, ArialPourIncorporer)
{
    // Arial has no file: its twin's serve it, and it stays measured on the
    // Helvetica tables.
    EXPECT_EQ(Fichier(PoliceOuArial(StylePolice("Arial", true))), "sans-gras.ttf");
    EXPECT_EQ(Fichier(PoliceOuArial(StylePolice("Essai Absente"))), "sans.ttf");
    // The replacement by Arial keeps the variant asked for: the twin has no italic file here, and
    // its regular one is not used instead.
    EXPECT_EQ(Fichier(PoliceOuArial(StylePolice("Essai Absente", false, true))), "<aucune>") << "no other variant";
    EXPECT_EQ(Fichier(PoliceOuArial(StylePolice("Essai Normale", true))), "normale.ttf");
    EXPECT_EQ(PoliceDuStyle(StylePolice("Arial")), nullptr);
    TxMesure m;
    // The built-in table gives A 667 thousandths, or 6.67 points. The twin's file has 500, so
    // measuring on it would give 5 points and fail here.
    EXPECT_DOUBLE_EQ(m.LargeurTexte("A", StylePolice("Arial")), PointsEnMm(6.67));
}

TEST_F(Polices, DossiersDuPoste)
{
    // From here the search reads the real folders, so the workstation must have Liberation Sans,
    // Carlito and DejaVu Sans. TearDown sets the same folders again.
    DefinirDossiersPolices(DossiersPolicesSysteme());
    EXPECT_EQ(Fichier(PoliceOuArial(StylePolice("Arial", true))), "LiberationSans-Bold.ttf");
    EXPECT_EQ(Fichier(PoliceOuArial(StylePolice("Arial", true, true))), "LiberationSans-BoldItalic.ttf");
    EXPECT_EQ(PoliceDuStyle(StylePolice("Calibri"))->Famille(), "Carlito");
    EXPECT_EQ(PoliceDuStyle(StylePolice("DejaVu Sans", true))->NomPostScript(), "DejaVuSans-Bold");
    EXPECT_EQ(MotifPoliceRemplacee(StylePolice("Tahoma")), "introuvable sur ce poste (aucun fichier .ttf)");
}

TEST(Mesure, Helvetica)
{
    // The last rows hold characters with no code in the table, such as the arrow or U+007F: they
    // get code 0 and the width of a space, 278.
    const struct {
        char16_t Unite;
        int32_t Normal, Gras;
    } largeurs[] = {
        {u' ', 278, 278},    {u'A', 667, 722},     {u'@', 1015, 975},   {u'a', 556, 556},
        {u'W', 944, 944},    {u'\u20AC', 556, 556}, {u'\u0152', 1000, 1000}, {u'\u00A0', 278, 278},
        {u'\u2192', 278, 278}, {u'\u0081', 278, 278}, {u'\u007F', 278, 278}, {u'\u00E9', 556, 556},
    };
    for (const auto& l : largeurs) {
        EXPECT_EQ(LargeurHelvetica(CodeWinAnsi(l.Unite), false), l.Normal) << int(l.Unite);
        EXPECT_EQ(LargeurHelvetica(CodeWinAnsi(l.Unite), true), l.Gras) << int(l.Unite);
    }
    const struct {
        char16_t Unite;
        uint16_t Code;
    } codes[] = {{u'\u0081', 0}, {u'\u00A0', 160}, {u'\u20AC', 128}, {u'\u2192', 0}, {u'\u0178', 159},
                 {u'\u0009', 0}, {u'~', 126},      {u'\u007F', 0}};
    for (const auto& c : codes)
        EXPECT_EQ(CodeWinAnsi(c.Unite), c.Code) << int(c.Unite);

    // The letters add up to 1000 + 556 + 500 + 333 + 556 = 2945 thousandths, or 29.45 points at
    // size 10 and 10.389 mm.
    EXPECT_DOUBLE_EQ(LargeurHelveticaPoints(QStringLiteral(u"\u0152uvre"), false, 10), 29.45);
    TxMesure m;
    TxStyle s;
    EXPECT_NEAR(m.LargeurTexte(QStringLiteral(u"\u0152uvre"), s), 10.389, 0.0005);
    // A line is 1.2 times the size: 12 points, or 4.2333 mm.
    EXPECT_NEAR(m.HauteurLigne(s), 4.2333, 0.00005);
    s.Italique = true;
    EXPECT_NEAR(m.LargeurTexte(QStringLiteral(u"\u0152uvre"), s), 10.389, 0.0005);
}

// The tables against the metrics they come from, read by fontTools, each
// glyph placed by its name's character in the code page.
TEST(Mesure, TablesHelveticaSelonNimbusSans)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    EXIGER_CONTROLE(QProcess::execute(python, {"-c", "import fontTools.afmLib"}) == 0, "python3-fonttools");
    QProcess p;
    // The script prints one line per face, regular then bold, with the widths of codes 32 to 255.
    // Names that stand for several characters land on code 0, which is not printed, and those
    // outside cp1252 are skipped.
    p.start(python, {"-c", R"(
from fontTools import afmLib, agl
for f in ('NimbusSans-Regular', 'NimbusSans-Bold'):
    a = afmLib.AFM('/usr/share/fonts/type1/urw-base35/%s.afm' % f)
    w = [0] * 256
    for nom in a.chars():
        u = agl.toUnicode(nom)
        try:
            c = u.encode('cp1252')[0] if len(u) == 1 else 0
        except UnicodeEncodeError:
            continue
        w[c] = a[nom][1]
    print(' '.join(str(x) for x in w[32:]))
)"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n');
    ASSERT_EQ(lignes.size(), 2) << p.readAllStandardError().toStdString();
    // gras serves as the index of the line: false is 0, the regular face, and true is 1, the bold
    // one.
    for (bool gras : {false, true}) {
        const QStringList l = lignes[gras].split(' ');
        ASSERT_EQ(l.size(), 224);
        for (int code = 32; code < 256; ++code) {
            const int attendu = l[code - 32].toInt();
            // A width of 0 means that no glyph name led to this code; the table must then give the
            // width of a space.
            EXPECT_EQ(LargeurHelvetica(code, gras), attendu ? attendu : 278) << code << " " << gras;
        }
    }
}
