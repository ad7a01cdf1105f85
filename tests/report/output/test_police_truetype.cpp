/*
 * Checks the TrueType reader and subsetter on two kinds of source: small made fonts, whose fields
 * can be set wrong on purpose, and installed fonts, whose reading fontTools confirms. A made font
 * is written to a temporary folder, loaded with TxPoliceTrueType::Charger and questioned; refused
 * files are compared by their message. Subsets make a round trip: the bytes from SousEnsemble go
 * to a file that is loaded again, by the same class or by a Python script. Tests that need
 * fontTools check for it before they run their script.
 */
#include "report/output/PoliceTrueType.h"
#include "tests/support/Controles.h"

#include "report/language/Valeur.h"
#include "tests/report/output/FabriquePolice.h"
#include "tests/support/Outils.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;
using zov::test::TxPoliceEssai;

namespace {

const QString LiberationSans = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
const QString DejaVuSansTrueType = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString Python = QStringLiteral("/usr/bin/python3");

class PoliceTrueType : public ::testing::Test {
protected:
    QTemporaryDir Dossier;

    // Without a name, each font replaces the previous essai.ttf in the folder; a test that wants
    // two files side by side passes its own name.
    std::unique_ptr<TxPoliceTrueType> Charger(const TxPoliceEssai& p, const QString& nom = QStringLiteral("essai.ttf"))
    {
        return TxPoliceTrueType::Charger(p.Ecrire(Dossier.path(), nom));
    }
    QString Refus(const QByteArray& octets)
    {
        const QString chemin = zov::test::EcrireOctets(Dossier.filePath("refus.ttf"), octets);
        // The helper is called by its full name because this method, also named Refus, would hide
        // it.
        return zov::test::Refus<ExReport>([&] { TxPoliceTrueType::Charger(chemin); });
    }
};

// The output of a Python program given its arguments; skips without fontTools.
QString Oracle(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(Python, QStringList{"-c", programme} + arguments);
    // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value. The limit is two minutes. A Python error shows as a nonzero exit code, reported with
    // the program's error output.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool FontToolsPresent()
{
    // execute returns a negative number when the program cannot start, so a workstation without
    // Python counts as one without fontTools.
    return QProcess::execute(Python, {"-c", "import fontTools.ttLib"}) == 0;
}

} // namespace

TEST_F(PoliceTrueType, FichiersRefuses)
{
    const QByteArray valide = TxPoliceEssai().Octets();
    TxPoliceEssai unitesNulles;
    unitesNulles.UnitesParEm = 0;
    TxPoliceEssai sansMetriques;
    sansMetriques.CompteHorizontalNul = true;
    TxPoliceEssai tropDeMetriques;
    tropDeMetriques.NbGlyphes = 2;
    QByteArray sansCmapUnicode = valide;
    // The map's record becomes (1, 0): no subtable the reader takes.
    const qsizetype cmap = sansCmapUnicode.indexOf(QByteArray("\x00\x00\x00\x01\x00\x03\x00\x01", 8));
    ASSERT_GT(cmap, 0);
    // In the eight bytes found, 0-1 are the version, 2-3 the number of records, 4-5 the platform
    // and 6-7 the encoding. Changing the low bytes at 5 and 7 turns (3, 1) into (1, 0).
    sansCmapUnicode[cmap + 5] = 1;
    sansCmapUnicode[cmap + 7] = 0;
    // The file header takes 12 bytes: 11 are too short, and the rows of 4 + 8 bytes are just long
    // enough for the signature to be judged. The fifth row announces one table, but the file ends
    // before its directory record.
    const struct {
        QByteArray Octets;
        const char* Message;
    } cas[] = {
        {QByteArray(11, '\0'), "Police : fichier trop court"},
        {QByteArray("OTTO") + QByteArray(8, '\0'), "Police : contours CFF (.otf), non lus"},
        {QByteArray("ttcf") + QByteArray(8, '\0'), "Police : collection de polices (.ttc), non lue"},
        {QByteArray("wOFF") + QByteArray(8, '\0'), "Police : fichier qui n'est pas une police TrueType"},
        {QByteArray("\x00\x01\x00\x00\x00\x01", 6) + QByteArray(6, '\0'), "Police : fichier tronqué"},
        {zov::test::AvecTableCoupee(valide, "glyf"), "Police : table glyf manquante"},
        {zov::test::AvecTableCoupee(valide, "head"), "Police : table head manquante"},
        {unitesNulles.Octets(), "Police : unitsPerEm nul"},
        {sansMetriques.Octets(), "Police : métriques horizontales illisibles"},
        {tropDeMetriques.Octets(), "Police : métriques horizontales illisibles"},
        {sansCmapUnicode, "Police : aucune table cmap Unicode"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Refus(c.Octets), QString::fromUtf8(c.Message)) << c.Message;
    // Only the first 18 characters are compared, up to the blank after « illisible ».
    EXPECT_EQ(zov::test::Refus<Exception>([&] { TxPoliceTrueType::Charger(Dossier.filePath("absent.ttf")); })
                  .left(18),
              QStringLiteral("Fichier illisible "));
}

TEST_F(PoliceTrueType, AvancesAuDelaDesMetriques)
{
    TxPoliceEssai p;
    p.NbGlyphes = 10;
    // Three advances serve ten glyphs: as the hmtx table prescribes, glyphs 3 to 9 repeat the last
    // one, 300. Glyph 10 does not exist and takes the advance of glyph 0, 100.
    p.Avances = {100, 200, 300};
    const auto f = Charger(p);
    EXPECT_EQ(f->NbGlyphes(), 10);
    EXPECT_EQ(f->AvanceMille(2), 300);
    EXPECT_EQ(f->AvanceMille(3), 300);
    EXPECT_EQ(f->AvanceMille(9), 300);
    EXPECT_EQ(f->AvanceMille(10), 100) << "past the glyphs: glyph 0";
}

TEST_F(PoliceTrueType, CarteSymbole)
{
    TxPoliceEssai p;
    p.Symbole = true;
    // Symbol fonts place their characters from 0xF000 on, so 0x41 is found at 0xF041. 0x141 is
    // mapped directly, and 0x42 is in neither place, which gives glyph 0.
    p.Correspondances = {{0xF041, 2}, {0x0141, 3}};
    const auto f = Charger(p);
    EXPECT_TRUE(f->Symbole());
    EXPECT_EQ(f->Glyphe(0x41), 2);
    EXPECT_EQ(f->Glyphe(0x141), 3);
    EXPECT_EQ(f->Glyphe(0x42), 0);
    EXPECT_EQ(f->AvancesMille(QStringLiteral("A")), QVector<double>{700});
}

TEST_F(PoliceTrueType, MetriquesArrondiesAuPair)
{
    TxPoliceEssai p;
    p.UnitesParEm = 2000;
    p.XMin = 1;
    p.YMin = 3;
    p.XMax = -1;
    p.YMax = 5;
    p.Ascendante = 1601;
    p.Descendante = -3;
    // With 2000 units per em each value is halved, and these odd values fall on a half that goes
    // to the even side: 1 gives 0.5 then 0, 3 gives 1.5 then 2, 5 gives 2.5 then 2, 1601 gives
    // 800.5 then 800, and -3 gives -1.5 then -2.
    const auto f = Charger(p);
    EXPECT_EQ(f->CadreMille(), (std::array<int32_t, 4>{0, 2, 0, 2}));
    EXPECT_EQ(f->AscendanteMille(), 800);
    EXPECT_EQ(f->DescendanteMille(), -2);
    EXPECT_EQ(f->HauteurCapitalesMille(), 350);
    EXPECT_EQ(f->AvanceMille(1), 300);
}

TEST_F(PoliceTrueType, NomsEtDroits)
{
    // A PostScript name loses its blanks, brackets and slashes, which would end a name in a PDF.
    // If nothing remains it becomes « Police ». An empty one is built from the family without its
    // blanks, and without a name table both names come from the file.
    const struct {
        const char* Famille;
        const char* PostScript;
        bool AvecNom;
        const char* NomAttendu;
        const char* PostScriptAttendu;
    } noms[] = {
        {"Essai", "My (Font)/1", true, "Essai", "MyFont1"},
        {"Essai", "()[]", true, "Essai", "Police"},
        {"Essai Large", "", true, "Essai Large", "EssaiLarge"},
        {"Essai", "", false, "sans-nom", "sans-nom"},
    };
    for (const auto& n : noms) {
        TxPoliceEssai p;
        p.Famille = QString::fromUtf8(n.Famille);
        p.NomPostScript = QString::fromUtf8(n.PostScript);
        p.AvecNom = n.AvecNom;
        const auto f = Charger(p, QStringLiteral("sans-nom.ttf"));
        EXPECT_EQ(f->Famille(), QString::fromUtf8(n.NomAttendu));
        EXPECT_EQ(f->NomPostScript(), QString::fromUtf8(n.PostScriptAttendu));
    }
    // A name table cut short is absent: names from the file.
    const QString coupe = zov::test::EcrireOctets(Dossier.filePath("coupe.ttf"),
                                                  zov::test::AvecTableCoupee(TxPoliceEssai().Octets(), "name"));
    EXPECT_EQ(TxPoliceTrueType::Charger(coupe)->Famille(), QStringLiteral("coupe"));

    // The fsType bits act separately: 0x0002 (restricted) and 0x0200 (bitmaps only) forbid
    // embedding, 0x0100 forbids subsetting. 0x0104 adds preview and print to the last, so the font
    // may be embedded, but whole.
    const struct {
        uint16_t FsType;
        bool Incorporable, SousEnsemble;
    } droits[] = {
        {0x0000, true, true}, {0x0008, true, true},  {0x0002, false, true},
        {0x0200, false, true}, {0x0104, true, false},
    };
    for (const auto& d : droits) {
        TxPoliceEssai p;
        p.FsType = d.FsType;
        const auto f = Charger(p);
        EXPECT_EQ(f->Incorporable(), d.Incorporable) << d.FsType;
        EXPECT_EQ(f->SousEnsemblePermis(), d.SousEnsemble) << d.FsType;
    }
}

TEST_F(PoliceTrueType, FichiersReels)
{
    const auto liberation = TxPoliceTrueType::Charger(LiberationSans);
    // The advance is 1139 units of 2048, or 1139 × 1000 / 2048. Unlike the box and the heights,
    // advances are not rounded, and this value is exact in binary.
    EXPECT_EQ(liberation->AvanceMille(liberation->Glyphe('a')), 556.15234375);
    EXPECT_EQ(liberation->Famille(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(liberation->NomPostScript(), QStringLiteral("LiberationSans"));

    const auto dejavu = TxPoliceTrueType::Charger(DejaVuSansTrueType);
    // One advance per UTF-16 unit: the emoji's whole width goes to its first surrogate and 0 to
    // the second.
    const QVector<double> a = dejavu->AvancesMille(QStringLiteral(u"A\U0001F600"));
    ASSERT_EQ(a.size(), 3);
    EXPECT_GT(a[0], 0);
    EXPECT_GT(a[1], 0);
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(dejavu->LargeurMille(QStringLiteral(u"A\U0001F600")), a[0] + a[1]);

    EXIGER_CONTROLE(FontToolsPresent(), "python3-fonttools");
    // The (3, 10) subtable alone: every code it maps, and nothing else.
    const QStringList lignes = Oracle(R"(
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
ordre = {n: i for i, n in enumerate(f.getGlyphOrder())}
for c, n in sorted(f['cmap'].getcmap(3, 10).cmap.items()):
    print(c, ordre[n])
)",
                                      {DejaVuSansTrueType})
                                   .split('\n');
    ASSERT_GT(lignes.size(), 5000);
    QHash<uint32_t, uint16_t> attendu;
    for (const QString& l : lignes)
        attendu.insert(l.section(' ', 0, 0).toUInt(), uint16_t(l.section(' ', 1, 1).toUInt()));
    // Differences are counted so that a broken map reports one number and not thousands of
    // failures. Codes absent from the oracle's list must give glyph 0.
    int ecarts = 0;
    for (uint32_t c = 0; c < 0x20000; ++c)
        ecarts += dejavu->Glyphe(c) != attendu.value(c, 0);
    EXPECT_EQ(ecarts, 0);
}

TEST_F(PoliceTrueType, SousEnsembleLuParFontTools)
{
    EXIGER_CONTROLE(FontToolsPresent(), "python3-fonttools");
    const auto f = TxPoliceTrueType::Charger(LiberationSans);
    QVector<uint16_t> glyphes;
    for (QChar c : QStringLiteral(u"Facture n° 42 € é"))
        glyphes << f->Glyphe(c.unicode());
    // A repeated glyph and a number one past the last glyph must both leave the subset unchanged.
    glyphes << glyphes.first() << uint16_t(f->NbGlyphes());
    const QString chemin = zov::test::EcrireOctets(Dossier.filePath("sous.ttf"), f->SousEnsemble(glyphes));

    // With checkChecksums=2 fontTools raises an error on a wrong table checksum, so Oracle's exit
    // code check covers the checksums too.
    const QStringList r = Oracle(R"(
import struct, sys
from fontTools.ttLib import TTFont
source = TTFont(sys.argv[1])
sous = TTFont(sys.argv[2], checkChecksums=2)
texte = sys.argv[3]
octets = open(sys.argv[2], 'rb').read()
print(len(sous.getGlyphOrder()) == len(source.getGlyphOrder()))
print(sorted(sous.keys()))
r = sous.reader
print(r.numTables, r.searchRange, r.entrySelector, r.rangeShift)
print(hex(sum(struct.unpack('>%dI' % (len(octets) // 4), octets)) & 0xFFFFFFFF))
for t in sous.keys():
    sous[t]
print(sous['head'].indexToLocFormat)
# Closure of the text's glyphs over composite components.
cmap = source.getBestCmap()
glyf = source['glyf']
garde = {'.notdef'} | {cmap[ord(c)] for c in texte}
pile = list(garde)
while pile:
    g = glyf[pile.pop()]
    for c in (g.getComponentNames(glyf) if g.isComposite() else []):
        if c not in garde:
            garde.add(c)
            pile.append(c)
brut_s, brut_n = source.reader['glyf'], sous.reader['glyf']
loca_s, loca_n = source['loca'], sous['loca']
ecarts = []
for i, nom in enumerate(source.getGlyphOrder()):
    a = brut_s[loca_s[i]:loca_s[i + 1]]
    b = brut_n[loca_n[i]:loca_n[i + 1]]
    voulu = a + b'\0' * (-len(a) % 4) if nom in garde else b''
    if b != voulu:
        ecarts.append(nom)
print(ecarts)
eacute = glyf[cmap[0xE9]]
print(eacute.isComposite(), all(loca_n[source.getGlyphID(c) + 1] > loca_n[source.getGlyphID(c)] for c in eacute.getComponentNames(glyf)))
)",
                                 {LiberationSans, chemin, QStringLiteral(u"Facture n° 42 € é")})
                              .split('\n');
    ASSERT_EQ(r.size(), 7) << r.join('\n').toStdString();
    EXPECT_EQ(r[0], "True");
    EXPECT_EQ(r[1], "['GlyphOrder', 'OS/2', 'cmap', 'cvt ', 'fpgm', 'glyf', 'head', 'hhea', 'hmtx', 'loca', 'maxp', "
                    "'prep']");
    // For 11 tables the largest power of two is 8: the search range is 8 × 16 = 128, its exponent
    // 3, and the rest 11 × 16 - 128 = 48. GlyphOrder, listed above, is fontTools' own entry and
    // not a table.
    EXPECT_EQ(r[2], "11 128 3 48");
    // The sum that the TrueType format requires of a whole file once head's checksum adjustment is
    // set.
    EXPECT_EQ(r[3], "0xb1b0afba");
    EXPECT_EQ(r[4], "1");
    EXPECT_EQ(r[5], "[]");
    EXPECT_EQ(r[6], "True True") << "é keeps its base letter and its accent";
}

TEST_F(PoliceTrueType, SousEnsembleDUnePoliceFabriquee)
{
    // Glyph 1 is a composite of 2, glyph 2 of 1: a cycle. Glyph 3 claims
    // bytes past the glyf table.
    TxPoliceEssai p;
    p.NbGlyphes = 5;
    p.Avances = {500};
    p.LocaCourte = true;
    p.Glyphes = {zov::test::GlypheSimple(12), zov::test::GlypheCompose({2}), zov::test::GlypheCompose({1}),
                 zov::test::GlypheSimple(8), zov::test::GlypheSimple(20)};
    const auto f = Charger(p);
    EXPECT_TRUE(f->Compose(1));
    EXPECT_FALSE(f->Compose(4));
    EXPECT_EQ(f->TailleGlyphe(4), 20);
    // The walk through the components must stop on the cycle. Asking for glyph 1 keeps 0, 1 and 2,
    // while 3 and 4 become empty but keep their numbers, so the count stays 5.
    const QString sous = zov::test::EcrireOctets(Dossier.filePath("sous.ttf"), f->SousEnsemble({1, 1}));
    const auto s = TxPoliceTrueType::Charger(sous);
    EXPECT_EQ(s->NbGlyphes(), 5);
    EXPECT_EQ(s->TailleGlyphe(0), 12);
    EXPECT_EQ(s->TailleGlyphe(1), 20);
    EXPECT_EQ(s->TailleGlyphe(2), 20);
    EXPECT_EQ(s->TailleGlyphe(3), 0);
    EXPECT_EQ(s->TailleGlyphe(4), 0);
    EXPECT_TRUE(s->Compose(2));

    TxPoliceEssai debordant = p;
    // The glyph sizes 12, 20, 20, 8 and 20 would end at 80; here the last offset is 400, so glyph
    // 4 runs past the table.
    debordant.LocaBrute = {0, 12, 32, 52, 60, 400};
    const auto d = Charger(debordant, QStringLiteral("debordant.ttf"));
    const QString sousDebordant = zov::test::EcrireOctets(Dossier.filePath("sous2.ttf"), d->SousEnsemble({4}));
    EXPECT_EQ(TxPoliceTrueType::Charger(sousDebordant)->TailleGlyphe(4), 0) << "written empty, never read";

    // Without hinting tables: 8 tables, and the directory says so.
    const QByteArray o = f->SousEnsemble({});
    // 8 tables × 16 bytes is exactly the search range 128, which leaves a range shift of 0.
    EXPECT_EQ(o.mid(4, 8), QByteArray("\x00\x08\x00\x80\x00\x03\x00\x00", 8));
    EXPECT_EQ(o.size() % 4, 0);

    TxPoliceEssai sansSousEnsemble = p;
    // When the font forbids subsetting, SousEnsemble returns the file whole, byte for byte.
    sansSousEnsemble.FsType = 0x0100;
    const QByteArray entiere = sansSousEnsemble.Octets();
    EXPECT_EQ(Charger(sansSousEnsemble)->SousEnsemble({1}), entiere);
}
