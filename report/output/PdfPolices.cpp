/*
 * Turns the characters a document's texts use into embedded PDF fonts. CollecterPolices goes
 * through the pages first, records for each font the glyphs its texts need and then has them
 * numbered. After that GlyphesHexa writes texts with those codes, and EcrirePolice writes widths,
 * font file and Unicode map keyed by the same codes. Collecting and writing both choose glyphs
 * through GlypheDe with the same PDF/A setting, so a text meets the glyph that was collected for
 * it. A glyph added after the numbering would have no code in a subset.
 */
#include "report/output/PdfPolices.h"

#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/output/PdfPage.h"
#include "report/output/Polices.h"

namespace zov::report {

namespace {

const char Hexa[] = "0123456789ABCDEF";

// Four digits, the highest first: 0x41 gives "0041". Bits above the low 16 are dropped, so
// UnicodeHexa splits larger values beforehand.
void AjouterHexa4(QString& s, uint32_t v)
{
    for (int d = 12; d >= 0; d -= 4)
        s += QLatin1Char(Hexa[(v >> d) & 0xF]);
}

// U+0020 is left out, since looking it up again would find nothing new. The controls U+007F to
// U+009F are not counted either and fall back to "?".
bool EspaceOuControle(uint32_t c)
{
    return c <= 0x1F || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The font's PostScript name as a PDF name can carry it.
QString NomDeBase(const TxPoliceIncorporee& p)
{
    QString nom;
    const QString source = p.Police->NomPostScript().isEmpty() ? p.Police->Famille() : p.Police->NomPostScript();
    // A delimiter or a space would end the PDF name and "#" would open an escape, so they are
    // dropped with all that is not ASCII: "Été (1)" becomes "t1".
    for (QChar c : source)
        if (c.unicode() > 32 && c.unicode() < 127 && !QStringView(u"#()<>[]{}/%").contains(c))
            nom += c;
    return p.Prefixe + u'+' + (nom.isEmpty() ? QStringLiteral("Police") : nom);
}

} // namespace

TxPoliceIncorporee::TxPoliceIncorporee(const TxPoliceTrueType* police, int32_t rang)
    : Police(police), Nom(QStringLiteral("R") + QString::number(rang + 1)), Prefixe(PrefixeSousEnsemble(rang))
{
}

// No codes at all means a font embedded whole, where the glyph index is the code. In a subset, a
// glyph that was not numbered gives 0, the missing glyph.
uint16_t TxPoliceIncorporee::Code(uint16_t glyphe) const
{
    if (Codes.empty())
        return glyphe;
    const auto it = Codes.find(glyphe);
    return it == Codes.end() ? 0 : it->second;
}

void TxPoliceIncorporee::Numeroter()
{
    // Emptied before the permission test: a font that refuses subsetting leaves with both empty,
    // which Code and EcrirePolice read as "embedded whole".
    Retenus.clear();
    Codes.clear();
    if (!Police->SousEnsemblePermis())
        return;
    QVector<uint16_t> glyphes;
    glyphes.reserve(qsizetype(Glyphes.size()));
    for (const auto& [glyphe, codePoint] : Glyphes)
        glyphes.append(glyphe);
    // Glyph 0 and the components of composite glyphs join the list, in ascending order. For used
    // glyphs 36 and 68 without components it is 0, 36, 68, and their codes are 1 and 2.
    Retenus = Police->GlyphesRetenus(glyphes);
    for (qsizetype i = 0; i < Retenus.size(); ++i)
        Codes[Retenus[i]] = uint16_t(i);
}

QString PrefixeSousEnsemble(int32_t rang)
{
    QString p = QStringLiteral("ZOV");
    // Rank 27 gives "ZOVABB": 27 / 676 is 0, 27 / 26 is 1 and 27 % 26 is 1. The letters repeat
    // after 17576 ranks.
    p += QChar(u'A' + (rang / 676) % 26);
    p += QChar(u'A' + (rang / 26) % 26);
    p += QChar(u'A' + rang % 26);
    return p;
}

uint32_t CodePointSuivant(const QString& texte, qsizetype& index)
{
    // The index must be inside the text. D83D followed by DE00 is read as U+1F600.
    const char16_t u = texte[index].unicode();
    if (QChar::isHighSurrogate(u) && index + 1 < texte.size() && texte[index + 1].isLowSurrogate()) {
        const uint32_t c = QChar::surrogateToUcs4(u, texte[index + 1].unicode());
        index += 2;
        return c;
    }
    ++index;
    return u;
}

uint16_t GlypheDe(const TxPoliceTrueType& police, uint32_t codePoint, bool pdfA)
{
    uint16_t g = police.Glyphe(codePoint);
    if (g)
        return g;
    if (EspaceOuControle(codePoint))
        g = police.Glyphe(0x20);
    // Also reached by a space or control character when the font has no glyph for U+0020.
    if (!g)
        g = police.Glyphe(u'?');
    if (!g && pdfA)
        throw ExReport(QStringLiteral("PDF/A : le caractère U+%1 n'existe pas dans la police « %2 », qui n'a pas non "
                                      "plus de « ? » pour le remplacer")
                           .arg(QString::number(codePoint, 16).toUpper().rightJustified(4, u'0'),
                                police.NomPostScript()));
    return g;
}

// U+00E9 gives "00E9" and U+1F600 gives "D83DDE00".
QString UnicodeHexa(uint32_t c)
{
    QString s;
    if (c > 0xFFFF) {
        AjouterHexa4(s, QChar::highSurrogate(c));
        AjouterHexa4(s, QChar::lowSurrogate(c));
    } else
        AjouterHexa4(s, c);
    return s;
}

QString LargeursPolice(const TxPoliceIncorporee& p)
{
    QString s;
    // -2 and not -1: with -1, a first code of 0 would pass for the continuation of a run and its
    // bracket would never be opened.
    int32_t precedent = -2;
    // Codes rise with glyph indexes: the runs follow the map's order.
    for (const auto& [glyphe, codePoint] : p.Glyphes) {
        const int32_t code = p.Code(glyphe);
        // Codes 1, 2 and 5 with widths 500, 600 and 250 give "1 [500 600] 5 [250]". A kept
        // component that no text uses is not listed and takes the default width.
        if (code != precedent + 1) {
            if (!s.isEmpty())
                s += QLatin1String("] ");
            s += QString::number(code) + QLatin1String(" [");
        } else
            s += u' ';
        s += TexteNombre(p.Police->AvanceMille(glyphe));
        precedent = code;
    }
    if (!s.isEmpty())
        s += u']';
    return s;
}

QByteArray CarteUnicode(const TxPoliceIncorporee& p)
{
    QString s = QStringLiteral("/CIDInit /ProcSet findresource begin\n"
                               "12 dict begin\n"
                               "begincmap\n"
                               "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                               "/CMapName /Adobe-Identity-UCS def\n"
                               "/CMapType 2 def\n"
                               "1 begincodespacerange\n"
                               "<0000> <FFFF>\n"
                               "endcodespacerange\n");
    QVector<std::pair<uint16_t, uint32_t>> liste;
    for (const auto& [glyphe, codePoint] : p.Glyphes)
        if (glyphe != 0)
            liste.append({p.Code(glyphe), codePoint});
    // 250 mappings make blocks of 100, 100 and 50, each announcing its own count.
    for (qsizetype debut = 0; debut < liste.size(); debut += 100) {
        const qsizetype n = std::min<qsizetype>(100, liste.size() - debut);
        s += QString::number(n) + QLatin1String(" beginbfchar\n");
        for (qsizetype i = debut; i < debut + n; ++i) {
            s += u'<';
            AjouterHexa4(s, liste[i].first);
            s += QLatin1String("> <") + UnicodeHexa(liste[i].second) + QLatin1String(">\n");
        }
        s += QLatin1String("endbfchar\n");
    }
    s += QLatin1String("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    return s.toLatin1();
}

// ---------------------------------------------------------------- the writer's part

// Every text goes out in an embedded font with its Unicode map, Arial's too:
// a reader never substitutes its own font, and any character is carried.
// Only a workstation without any Arial keeps the standard Helvetica.
const TxPoliceTrueType* TxEcrivainPdf::PoliceTrueTypeDe(const TxStyle& style) const { return PoliceOuArial(style); }

TxPoliceIncorporee* TxEcrivainPdf::PoliceIncorporeeDe(const TxStyle& style) const
{
    // Null when the style has no embeddable font, or when its font was not met by
    // CollecterPolices, which must therefore have run.
    const TxPoliceTrueType* police = PoliceTrueTypeDe(style);
    return police ? FIndexPolices.value(police) : nullptr;
}

void TxEcrivainPdf::CollecterPolices()
{
    for (const auto& page : FDocument->Pages)
        for (const TxPrimitive& p : page->Primitives) {
            if (p.Sorte != spTexte)
                continue;
            // The page count must be known by now: its digits need glyphs like any other
            // character.
            const QString t = AvecNbPages(p.Texte, FNbPages);
            if (t.isEmpty())
                continue;
            const TxPoliceTrueType* police = PoliceTrueTypeDe(p.Style);
            if (!police) {
                if (FPdfA)
                    throw ExReport(QStringLiteral("PDF/A : aucune police incorporable pour le texte « %1 » (police « "
                                                  "%2 » ; Arial introuvable ou interdite d'incorporation sur ce poste)")
                                       .arg(t.left(40), p.Style.Police));
                FPolicesStandard = true;
                continue;
            }
            // A reference into the index: a font met for the first time has a null entry, filled
            // just below.
            TxPoliceIncorporee*& incorporee = FIndexPolices[police];
            if (!incorporee) {
                // The rank is the number of fonts before this one, so names follow the order of
                // first use. Each font has its own allocation, so the pointers in the index stay
                // valid when the list grows.
                FPolices.push_back(std::make_unique<TxPoliceIncorporee>(police, int32_t(FPolices.size())));
                incorporee = FPolices.back().get();
            }
            for (qsizetype i = 0; i < t.size();) {
                const uint32_t c = CodePointSuivant(t, i);
                // The first code point stays. If a space and a no-break space share a glyph, both
                // are copied from the PDF as the one met first.
                incorporee->Glyphes.try_emplace(GlypheDe(*police, c, FPdfA), c);
            }
        }
    // Only after the last page, since one more glyph could shift the codes of those above it.
    for (const auto& police : FPolices)
        police->Numeroter();
}

QString TxEcrivainPdf::GlyphesHexa(const TxPoliceIncorporee& police, const QString& texte) const
{
    QString s;
    // An upper bound: a surrogate pair takes two units of the text but gives one code of four
    // digits.
    s.reserve(4 * texte.size());
    for (qsizetype i = 0; i < texte.size();)
        AjouterHexa4(s, police.Code(GlypheDe(*police.Police, CodePointSuivant(texte, i), FPdfA)));
    return s;
}

void TxEcrivainPdf::EcrirePolice(const TxPoliceIncorporee& p)
{
    // Numero must be set before this call. From it follow the composite font, its descendant, the
    // descriptor, the font file and the Unicode map, and the references below count on that order.
    const int32_t n = p.Numero;
    const TxPoliceTrueType& f = *p.Police;
    const QString base = NomDeBase(p);
    EcrireObjet(n, QStringLiteral("<< /Type /Font /Subtype /Type0 /BaseFont /") + base
                       + QStringLiteral(" /Encoding /Identity-H /DescendantFonts [%1 0 R] /ToUnicode %2 0 R >>")
                             .arg(n + 1)
                             .arg(n + 4));
    // The identity map takes a code as the glyph index in the embedded file. That holds for a
    // compact subset, renumbered by the same list, and for a whole font, whose indexes are
    // unchanged.
    EcrireObjet(n + 1, QStringLiteral("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /") + base
                           + QStringLiteral(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 "
                                            ">> /FontDescriptor %1 0 R /DW 1000 /W [")
                                 .arg(n + 2)
                           + LargeursPolice(p) + QStringLiteral("] /CIDToGIDMap /Identity >>"));
    const std::array<int32_t, 4> cadre = f.CadreMille();
    // 4 marks a symbolic font, 32 a nonsymbolic one, and one of the two is set; 64 adds italic. An
    // italic text font gives 96.
    const int32_t drapeaux = (f.Symbole() ? 4 : 32) + (f.Italique() || f.AngleItalique() != 0 ? 64 : 0);
    EcrireObjet(n + 2, QStringLiteral("<< /Type /FontDescriptor /FontName /") + base
                           + QStringLiteral(" /Flags %1 /FontBBox [%2 %3 %4 %5] /ItalicAngle ")
                                 .arg(drapeaux)
                                 .arg(cadre[0])
                                 .arg(cadre[1])
                                 .arg(cadre[2])
                                 .arg(cadre[3])
                           + TexteNombre(f.AngleItalique())
                           + QStringLiteral(" /Ascent %1 /Descent %2 /CapHeight %3 /StemV %4 /FontFile2 %5 0 R >>")
                                 .arg(f.AscendanteMille())
                                 .arg(f.DescendanteMille())
                                 .arg(f.HauteurCapitalesMille())
                                 .arg(f.Gras() ? 120 : 80)
                                 .arg(n + 3));
    QByteArray sousEnsemble;
    // Empty only for a font that may not be subset, as a numbered one keeps at least glyph 0.
    // SousEnsemble then returns the file's bytes unchanged.
    if (p.Retenus.isEmpty()) {
        QVector<uint16_t> glyphes;
        glyphes.reserve(qsizetype(p.Glyphes.size()));
        for (const auto& [glyphe, codePoint] : p.Glyphes)
            glyphes.append(glyphe);
        sousEnsemble = f.SousEnsemble(glyphes);
    } else {
        // The pairs are turned round, code point first, with the font's own glyph indexes:
        // SousEnsembleCompact renumbers them itself.
        std::vector<std::pair<uint32_t, uint16_t>> codes;
        for (const auto& [glyphe, codePoint] : p.Glyphes)
            codes.push_back({codePoint, glyphe});
        sousEnsemble = f.SousEnsembleCompact(p.Retenus, codes);
    }
    const QByteArray compresse = CompresserZlib(sousEnsemble);
    DebutObjet(n + 3);
    // Length counts the compressed bytes and Length1 the font file once decompressed.
    EcrireFlux(QStringLiteral("<< /Length %1 /Length1 %2 /Filter /FlateDecode >>")
                   .arg(compresse.size())
                   .arg(sousEnsemble.size()),
               compresse);
    const QByteArray carte = CompresserZlib(CarteUnicode(p));
    DebutObjet(n + 4);
    EcrireFlux(QStringLiteral("<< /Length %1 /Filter /FlateDecode >>").arg(carte.size()), carte);
}

} // namespace zov::report
