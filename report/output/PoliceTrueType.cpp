/*
 * Reads a TrueType file into memory, answers for its metrics and characters, and writes reduced
 * copies of it. Charger fills the object once, in an order that matters: the table directory, the
 * global fields and advances, the character map, then the Latin widths drawn from both. Outlines
 * stay in the file's bytes and are found through loca when needed. For a subset, Fermeture adds
 * the components that composite glyphs need; SousEnsemble then keeps the glyph indexes and empties
 * the others, while SousEnsembleCompact renumbers what is kept. Both finish in EcrireFonte. The
 * U16 and U32 readers throw at the end of the bytes, so a truncated file ends in an exception.
 */
#include "report/output/PoliceTrueType.h"

#include "report/language/Valeur.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

// Four characters as the big-endian number the file holds: "glyf" is 0x676C7966. Shorter tags need
// their spaces, as in "cvt ".
constexpr uint32_t Tag(const char* t)
{
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8)
         | uint32_t(uint8_t(t[3]));
}

[[noreturn]] void Tronque()
{
    throw ExReport(QStringLiteral("Police : fichier tronqué"));
}

// Big-endian whatever the machine. The position has 64 bits so that the 32-bit offsets of a font,
// added together, do not wrap before the bounds test.
uint16_t U16(const QByteArray& o, uint64_t p)
{
    if (p + 2 > uint64_t(o.size()))
        Tronque();
    const auto* d = reinterpret_cast<const uint8_t*>(o.constData()) + p;
    return uint16_t((d[0] << 8) | d[1]);
}

uint32_t U32(const QByteArray& o, uint64_t p)
{
    if (p + 4 > uint64_t(o.size()))
        Tronque();
    const auto* d = reinterpret_cast<const uint8_t*>(o.constData()) + p;
    return (uint32_t(d[0]) << 24) | (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | uint32_t(d[3]);
}

// Overwrites bytes already there and never lengthens the array; AjouterU16 is the one that
// appends.
void EcrireU16(QByteArray& o, uint64_t p, uint16_t v)
{
    if (p + 2 > uint64_t(o.size()))
        Tronque();
    o[qsizetype(p)] = char(v >> 8);
    o[qsizetype(p + 1)] = char(v);
}

void EcrireU32(QByteArray& o, uint64_t p, uint32_t v)
{
    if (p + 4 > uint64_t(o.size()))
        Tronque();
    for (int i = 0; i < 4; ++i)
        o[qsizetype(p + i)] = char(v >> (24 - 8 * i));
}

void AjouterU16(QByteArray& o, uint16_t v)
{
    o.append(char(v >> 8));
    o.append(char(v));
}

void AjouterU32(QByteArray& o, uint32_t v)
{
    AjouterU16(o, uint16_t(v >> 16));
    AjouterU16(o, uint16_t(v));
}

// Up to three zeros: 5 bytes become 8. Tables start on multiples of four, and EcrireFonte computes
// its offsets with the same rounding.
void Bourrer(QByteArray& o)
{
    while (o.size() % 4)
        o.append('\0');
}

// The TrueType checksum: big-endian 32-bit words summed, the last one
// completed with zeros.
// The bytes of one component of a composite glyph, from its flags: flags
// and glyph index, its two arguments (words or bytes), then its scale.
uint64_t LongueurComposant(uint16_t drapeaux)
{
    // Word arguments take 4 bytes and byte arguments 2. The scale is one value, two, or a matrix
    // of four, and the first flag found decides. Flags 0x0081 give 4 + 4 + 8 = 16 bytes.
    uint64_t n = 4 + ((drapeaux & 0x0001) ? 4 : 2);
    if (drapeaux & 0x0008)
        n += 2;
    else if (drapeaux & 0x0040)
        n += 4;
    else if (drapeaux & 0x0080)
        n += 8;
    return n;
}

uint32_t SommeControle(const QByteArray& o)
{
    const auto* d = reinterpret_cast<const uint8_t*>(o.constData());
    const qsizetype n = o.size();
    // The sum wraps at 32 bits, as the format wants. Bytes 01 02 03 04 05 give 0x01020304 +
    // 0x05000000 = 0x06020304.
    uint32_t s = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        s += (uint32_t(d[i]) << 24) | (uint32_t(d[i + 1]) << 16) | (uint32_t(d[i + 2]) << 8) | uint32_t(d[i + 3]);
    if (i < n) {
        uint32_t m = 0;
        for (int k = 0; k < 4; ++k)
            m = (m << 8) | (i + k < n ? d[i + k] : 0);
        s += m;
    }
    return s;
}

} // namespace

// Never returns null: an unreadable file throws Exception, and contents that cannot be used throw
// ExReport. The caller owns the font.
std::unique_ptr<TxPoliceTrueType> TxPoliceTrueType::Charger(const QString& fichier)
{
    std::unique_ptr<TxPoliceTrueType> p(new TxPoliceTrueType);
    p->FFichier = fichier;
    {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Fichier illisible : %1 (%2)").arg(fichier, f.errorString()));
        p->FOctets = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw Exception(QStringLiteral("Fichier illisible : %1 (%2)").arg(fichier, f.errorString()));
    }
    const QByteArray& o = p->FOctets;
    const uint64_t taille = uint64_t(o.size());
    // The header before the table directory takes 12 bytes.
    if (taille < 12)
        throw ExReport(QStringLiteral("Police : fichier trop court"));
    const uint32_t version = p->LireU32(0);
    if (version == Tag("OTTO"))
        throw ExReport(QStringLiteral("Police : contours CFF (.otf), non lus"));
    if (version == Tag("ttcf"))
        throw ExReport(QStringLiteral("Police : collection de polices (.ttc), non lue"));
    if (version != 0x00010000 && version != Tag("true"))
        throw ExReport(QStringLiteral("Police : fichier qui n'est pas une police TrueType"));

    const uint16_t nbTables = p->LireU16(4);
    for (uint32_t i = 0; i < nbTables; ++i) {
        // A record has 16 bytes: tag, checksum, offset, length. The checksum is not compared, and
        // of two records with the same tag the later one stays.
        const uint64_t r = 12 + 16 * uint64_t(i);
        const uint32_t tag = p->LireU32(r);
        const uint32_t offset = p->LireU32(r + 8);
        const uint32_t longueur = p->LireU32(r + 12);
        // Summed in 64 bits: a record past the end of the file is ignored.
        if (offset <= taille && uint64_t(offset) + longueur <= taille)
            p->FTables[tag] = {offset, longueur};
    }
    // Checked together here, so that the calls to TrouverTable for these tables need not test its
    // result.
    for (const char* requis : {"head", "hhea", "hmtx", "maxp", "cmap", "loca", "glyf"})
        if (!p->FTables.count(Tag(requis)))
            throw ExReport(QStringLiteral("Police : table %1 manquante").arg(QLatin1String(requis)));

    uint32_t head, hhea, hmtx, maxp, l;
    p->TrouverTable("head", head, l);
    p->TrouverTable("hhea", hhea, l);
    p->TrouverTable("hmtx", hmtx, l);
    p->TrouverTable("maxp", maxp, l);
    p->TrouverTable("loca", p->FLoca, l);
    p->TrouverTable("glyf", p->FGlyf, p->FLongueurGlyf);

    // The divisor of all the conversions to thousandths, hence the refusal of zero.
    p->FUnitesParEm = p->LireU16(head + 18);
    if (p->FUnitesParEm == 0)
        throw ExReport(QStringLiteral("Police : unitsPerEm nul"));
    p->FXMin = p->LireI16(head + 36);
    p->FYMin = p->LireI16(head + 38);
    p->FXMax = p->LireI16(head + 40);
    p->FYMax = p->LireI16(head + 42);
    const uint16_t macStyle = p->LireU16(head + 44);
    p->FGras = macStyle & 1;
    p->FItalique = macStyle & 2;
    // 0 means loca holds 16-bit halved offsets; DebutGlyphe reads any other value as 32-bit
    // offsets.
    p->FFormatLoca = p->LireI16(head + 50);

    p->FNbGlyphes = p->LireU16(maxp + 4);

    p->FAscendante = p->LireI16(hhea + 4);
    p->FDescendante = p->LireI16(hhea + 6);
    const uint16_t nbMetriques = p->LireU16(hhea + 34);
    // The loop below needs a first advance to repeat. The test also refuses a font without glyphs,
    // so FAvances has at least the entry of glyph 0 that AvanceMille falls back on.
    if (nbMetriques == 0 || nbMetriques > p->FNbGlyphes)
        throw ExReport(QStringLiteral("Police : métriques horizontales illisibles"));
    p->FAvances.resize(size_t(p->FNbGlyphes));
    // Glyphs past the last metric repeat its advance: with 3 metrics for 5 glyphs, glyphs 3 and 4
    // take the advance of glyph 2.
    for (int32_t i = 0; i < p->FNbGlyphes; ++i)
        p->FAvances[size_t(i)] = i < nbMetriques ? p->LireU16(hmtx + 4 * uint64_t(i)) : p->FAvances[size_t(i) - 1];

    // The ascender stands in for the capital height unless an OS/2 table of version 2 or later,
    // long enough to hold the field, gives it.
    p->FHauteurCapitales = p->FAscendante;
    uint32_t os2, longueurOs2;
    if (p->TrouverTable("OS/2", os2, longueurOs2)) {
        p->FFsType = p->LireU16(os2 + 8);
        if (p->LireU16(os2) >= 2 && longueurOs2 >= 90)
            p->FHauteurCapitales = p->LireI16(os2 + 88);
    }
    uint32_t post, longueurPost;
    // A 16.16 fixed-point number: the high word carries the sign and the low word adds a positive
    // fraction. 0xFFF38000 is -13 + 0.5, so -12.5 degrees.
    if (p->TrouverTable("post", post, longueurPost) && longueurPost >= 8)
        p->FAngleItalique = p->LireI16(post + 4) + p->LireU16(post + 6) / 65536.0;

    p->LireNoms();
    // Needs the glyph count read above, against which the glyphs of the map are checked.
    p->LireCmap();
    // Last, because it uses both the character map and the advances. The width methods read this
    // table for the first 256 code points.
    for (uint32_t c = 0; c < 256; ++c)
        p->FMilleLatin[c] = p->AvanceMille(p->Glyphe(c));
    return p;
}

bool TxPoliceTrueType::TrouverTable(const char* tag, uint32_t& offset, uint32_t& longueur) const
{
    const auto it = FTables.find(Tag(tag));
    // Both outputs are set to zero when the table is absent, so they are never left uninitialised.
    if (it == FTables.end()) {
        offset = longueur = 0;
        return false;
    }
    offset = it->second.Offset;
    longueur = it->second.Longueur;
    return true;
}

// Positions count from the start of the file: callers add the table's offset themselves.
uint16_t TxPoliceTrueType::LireU16(uint64_t position) const { return U16(FOctets, position); }
int16_t TxPoliceTrueType::LireI16(uint64_t position) const { return int16_t(U16(FOctets, position)); }
uint32_t TxPoliceTrueType::LireU32(uint64_t position) const { return U32(FOctets, position); }

QString TxPoliceTrueType::LireNom(const QByteArray& octets, uint32_t table, uint16_t id)
{
    const uint16_t nombre = U16(octets, uint64_t(table) + 2);
    // String offsets count from this storage area, not from the start of the table.
    const uint64_t stockage = uint64_t(table) + U16(octets, uint64_t(table) + 4);
    // Windows English, Windows in another language, Macintosh Roman.
    int64_t candidats[3] = {-1, -1, -1};
    uint16_t longueurs[3] = {};
    for (uint32_t i = 0; i < nombre; ++i) {
        const uint64_t r = uint64_t(table) + 6 + 12 * uint64_t(i);
        const uint16_t plateforme = U16(octets, r);
        const uint16_t langue = U16(octets, r + 4);
        if (U16(octets, r + 6) != id)
            continue;
        const uint16_t longueur = U16(octets, r + 8);
        const uint64_t debut = stockage + U16(octets, r + 10);
        // A string that leaves the file is skipped, so another record can still give the name.
        if (debut + longueur > uint64_t(octets.size()))
            continue;
        // The rank in the list of preferences, or -1 for a record that is not used. The first
        // usable record of each rank is kept, whatever the order in the file.
        const int k = plateforme == 3 ? (langue == 0x0409 ? 0 : 1) : plateforme == 1 && langue == 0 ? 2 : -1;
        if (k >= 0 && candidats[k] < 0) {
            candidats[k] = int64_t(debut);
            longueurs[k] = longueur;
        }
    }
    const auto* d = reinterpret_cast<const uint8_t*>(octets.constData());
    for (int k = 0; k < 3; ++k) {
        if (candidats[k] < 0)
            continue;
        const uint8_t* s = d + candidats[k];
        QString r;
        if (k < 2) {
            r.reserve(longueurs[k] / 2);
            // Windows names are big-endian UTF-16; an odd last byte is ignored.
            for (uint16_t j = 0; j + 1 < longueurs[k]; j += 2)
                r.append(QChar(char16_t((s[j] << 8) | s[j + 1])));
        } else {
            r.reserve(longueurs[k]);
            for (uint16_t j = 0; j < longueurs[k]; ++j)
                r.append(QChar(char16_t(s[j])));
        }
        return r;
    }
    return {};
}

void TxPoliceTrueType::LireNoms()
{
    uint32_t name, l;
    if (!TrouverTable("name", name, l)) {
        // Without a name table, the file name without its last extension serves as both names.
        FFamille = FNomPostScript = QFileInfo(FFichier).completeBaseName();
        return;
    }
    // Identifier 1 is the family and 6 the PostScript name.
    FFamille = LireNom(FOctets, name, 1);
    FNomPostScript = LireNom(FOctets, name, 6);
    if (FNomPostScript.isEmpty())
        FNomPostScript = FFamille;
    // PostScript names hold none of these.
    QString propre;
    propre.reserve(FNomPostScript.size());
    for (QChar c : std::as_const(FNomPostScript))
        if (!QStringView(u" ()/[]<>%").contains(c))
            propre.append(c);
    // "Arial (Gras)" becomes "ArialGras"; a name with nothing left becomes "Police".
    FNomPostScript = propre.isEmpty() ? QStringLiteral("Police") : propre;
}

// The basic plane is a direct array, which LireCmap must size first; the rarer code points above
// go to a map. A code point given twice keeps its last glyph.
void TxPoliceTrueType::Associer(uint32_t codePoint, uint16_t glyphe)
{
    if (codePoint < 0x10000)
        FCmapBase[codePoint] = glyphe;
    else
        FCmapAstral.insert(codePoint, glyphe);
}

void TxPoliceTrueType::LireCmap()
{
    uint32_t cmap, l;
    TrouverTable("cmap", cmap, l);
    const uint16_t nombre = LireU16(cmap + 2);
    int64_t complete = -1, base = -1, symbole = -1;
    for (uint32_t i = 0; i < nombre; ++i) {
        const uint64_t r = cmap + 4 + 8 * uint64_t(i);
        const uint16_t plateforme = LireU16(r);
        const uint16_t codage = LireU16(r + 2);
        const uint64_t sous = uint64_t(cmap) + LireU32(r + 4);
        if (sous + 4 > uint64_t(FOctets.size()))
            continue;
        const uint16_t format = LireU16(sous);
        // Windows tables assign without a test and Unicode-platform ones only fill a gap, so the
        // Windows table wins in whatever order the two come.
        if (format == 12 && plateforme == 3 && codage == 10)
            complete = int64_t(sous);
        else if (format == 4 && plateforme == 3 && codage == 1)
            base = int64_t(sous);
        else if (format == 4 && plateforme == 3 && codage == 0)
            symbole = int64_t(sous);
        else if (format == 4 && plateforme == 0 && base < 0)
            base = int64_t(sous);
        else if (format == 12 && plateforme == 0 && complete < 0)
            complete = int64_t(sous);
    }
    FCmapBase.assign(0x10000, 0);
    // One table is read. The full one comes first, as it covers the basic plane too; a symbol
    // table serves only when there is no Unicode one, and FSymbole then changes the lookup in
    // Glyphe.
    if (complete >= 0)
        LireFormat12(uint32_t(complete));
    else if (base >= 0)
        LireFormat4(uint32_t(base));
    else if (symbole >= 0) {
        LireFormat4(uint32_t(symbole));
        FSymbole = true;
    } else
        throw ExReport(QStringLiteral("Police : aucune table cmap Unicode"));
}

void TxPoliceTrueType::LireFormat4(uint32_t s)
{
    const uint16_t segX2 = LireU16(uint64_t(s) + 6);
    if (segX2 < 2)
        return;
    // Four parallel arrays of segX2 bytes follow the 14-byte header: ends, starts, deltas and
    // range offsets, with two padding bytes after the ends.
    const uint32_t nbSegments = segX2 / 2;
    for (uint32_t j = 0; j < nbSegments; ++j) {
        const uint16_t fin = LireU16(uint64_t(s) + 14 + 2 * j);
        const uint16_t debut = LireU16(uint64_t(s) + 16 + segX2 + 2 * j);
        const uint16_t delta = LireU16(uint64_t(s) + 16 + 2 * uint64_t(segX2) + 2 * j);
        const uint64_t placeDecalage = uint64_t(s) + 16 + 3 * uint64_t(segX2) + 2 * j;
        const uint16_t decalage = LireU16(placeDecalage);
        if (debut > fin)
            continue;
        // U+FFFF is left out, as it belongs to the closing segment. The counter has 32 bits, so it
        // can pass an end of 0xFFFF instead of wrapping.
        for (uint32_t c = debut; c <= fin && c < 0xFFFF; ++c) {
            uint16_t g;
            // The sum wraps at 16 bits: character 0x41 with delta 0xFFE3 gives 0x10024, hence
            // glyph 36.
            if (decalage == 0)
                g = uint16_t(c + delta);
            else {
                // The range offset counts from its own place in the file. A zero found there means
                // a missing glyph and must not be shifted by the delta.
                const uint16_t g0 = LireU16(placeDecalage + decalage + 2 * uint64_t(c - debut));
                g = g0 == 0 ? 0 : uint16_t(g0 + delta);
            }
            // Glyphs past the font's count are dropped, so what Glyphe returns can index the
            // font's tables.
            if (g != 0 && g < FNbGlyphes)
                Associer(c, g);
        }
    }
}

void TxPoliceTrueType::LireFormat12(uint32_t s)
{
    // This cap and the one on a group's length bound the work a damaged file can ask for; a group
    // too long is skipped.
    const uint32_t nbGroupes = std::min<uint32_t>(LireU32(uint64_t(s) + 12), 1000000);
    for (uint32_t j = 0; j < nbGroupes; ++j) {
        const uint64_t g = uint64_t(s) + 16 + 12 * uint64_t(j);
        const uint32_t debut = LireU32(g);
        const uint32_t fin = LireU32(g + 4);
        const uint32_t premier = LireU32(g + 8);
        if (fin < debut || fin - debut > 200000 || premier > uint32_t(FNbGlyphes))
            continue;
        // A group from U+1F600 to U+1F602 with first glyph 900 gives 900, 901 and 902. The 64-bit
        // counter ends even when the group's last code is 0xFFFFFFFF.
        for (uint64_t c = debut; c <= fin; ++c) {
            const uint64_t glyphe = premier + (c - debut);
            if (glyphe < uint64_t(FNbGlyphes))
                Associer(uint32_t(c), uint16_t(glyphe));
        }
    }
}

uint16_t TxPoliceTrueType::Glyphe(uint32_t codePoint) const
{
    uint16_t g = 0;
    if (codePoint < 0x10000)
        g = FCmapBase[codePoint];
    else
        g = FCmapAstral.value(codePoint, 0);
    // Symbol fonts usually place their characters from U+F000 on: "A", 0x41, is also looked for at
    // U+F041. A direct entry has priority.
    if (g == 0 && FSymbole && codePoint >= 32 && codePoint < 256)
        g = FCmapBase[codePoint + 0xF000];
    return g;
}

double TxPoliceTrueType::AvanceMille(uint16_t glyphe) const
{
    // An index outside the font takes the width of glyph 0. 1024 units in an em of 2048 give 500;
    // the result is not rounded.
    const uint16_t g = glyphe < FNbGlyphes ? glyphe : 0;
    return FAvances[g] * 1000.0 / FUnitesParEm;
}

QVector<double> TxPoliceTrueType::AvancesMille(const QString& texte) const
{
    const qsizetype n = texte.size();
    // One width for each UTF-16 unit, so an index in the text is also an index here. A surrogate
    // pair has its whole width on the first unit and 0 on the second.
    QVector<double> r(n);
    const char16_t* u = reinterpret_cast<const char16_t*>(texte.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            r[i] = AvanceMille(Glyphe(QChar::surrogateToUcs4(c, u[i + 1])));
            r[i + 1] = 0;
            ++i;
        } else
            r[i] = c <= 255 ? FMilleLatin[c] : AvanceMille(Glyphe(c));
    }
    return r;
}

double TxPoliceTrueType::LargeurMille(const QString& texte) const
{
    // The sum of AvancesMille, in the same order, without the array.
    const qsizetype n = texte.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(texte.utf16());
    double s = 0;
    // The pairing rule and the Latin table must stay those of AvancesMille, or the total would
    // differ from the sum of the widths.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            s += AvanceMille(Glyphe(QChar::surrogateToUcs4(c, u[i + 1])));
            ++i;
        } else
            s += c <= 255 ? FMilleLatin[c] : AvanceMille(Glyphe(c));
    }
    return s;
}

bool TxPoliceTrueType::Incorporable() const
{
    // A value of exactly 2 in the low bits is the restricted licence and 0x0200 allows bitmaps
    // only; either one forbids embedding the outlines.
    return (FFsType & 0x000F) != 2 && !(FFsType & 0x0200);
}

bool TxPoliceTrueType::SousEnsemblePermis() const
{
    // The 0x0100 bit forbids subsetting: such a font can still be embedded, but whole.
    return !(FFsType & 0x0100);
}

uint32_t TxPoliceTrueType::DebutGlyphe(uint32_t glyphe) const
{
    // Short offsets are stored halved: 150 means byte 300. The result counts from the start of the
    // glyf table.
    if (FFormatLoca == 0)
        return 2 * uint32_t(LireU16(FLoca + 2 * uint64_t(glyphe)));
    return LireU32(FLoca + 4 * uint64_t(glyphe));
}

uint32_t TxPoliceTrueType::FinGlyphe(uint32_t glyphe) const
{
    // loca has one entry more than there are glyphs, so the last glyph has an end too.
    return DebutGlyphe(glyphe + 1);
}

int32_t TxPoliceTrueType::TailleGlyphe(uint16_t glyphe) const
{
    if (glyphe >= FNbGlyphes)
        return 0;
    const uint32_t debut = DebutGlyphe(glyphe);
    const uint32_t fin = FinGlyphe(glyphe);
    // Equal offsets are an empty glyph, such as a space; offsets that go backwards are taken as
    // empty as well.
    return debut < fin ? int32_t(fin - debut) : 0;
}

bool TxPoliceTrueType::Compose(uint16_t glyphe) const
{
    // A negative contour count marks a composite glyph. The size is tested first, since an empty
    // glyph has no header to read.
    return TailleGlyphe(glyphe) > 0 && LireI16(uint64_t(FGlyf) + DebutGlyphe(glyphe)) < 0;
}

int32_t TxPoliceTrueType::EnMille(int32_t unites) const
{
    // Rounds to the nearest integer: 1491 units in an em of 2048 are 728.03 thousandths, so 728.
    return int32_t(std::nearbyint(unites * 1000.0 / FUnitesParEm));
}

std::array<int32_t, 4> TxPoliceTrueType::CadreMille() const
{
    // Left, bottom, right, top: the order in which EcrirePolice writes the font's box.
    return {EnMille(FXMin), EnMille(FYMin), EnMille(FXMax), EnMille(FYMax)};
}

int32_t TxPoliceTrueType::AscendanteMille() const { return EnMille(FAscendante); }
int32_t TxPoliceTrueType::DescendanteMille() const { return EnMille(FDescendante); }
int32_t TxPoliceTrueType::HauteurCapitalesMille() const { return EnMille(FHauteurCapitales); }

std::vector<bool> TxPoliceTrueType::Fermeture(const QVector<uint16_t>& glyphes) const
{
    const uint32_t n = uint32_t(FNbGlyphes);
    // Composite glyphs bring their components, through a stack: a cycle of
    // components ends at the glyphs already kept.
    std::vector<bool> garde(n, false);
    std::vector<uint16_t> pile;
    pile.reserve(size_t(glyphes.size()) + 1);
    // Glyph 0 is kept whatever is asked: it is drawn for missing characters and must stay first
    // after renumbering.
    pile.push_back(0);
    for (uint16_t g : glyphes)
        if (g < n)
            pile.push_back(g);
    while (!pile.empty()) {
        const uint16_t g = pile.back();
        pile.pop_back();
        // A glyph can be on the stack several times, for instance an accent shared by two letters.
        if (garde[g])
            continue;
        garde[g] = true;
        uint32_t debut, fin;
        if (!PlaceGlyphe(g, debut, fin))
            continue;
        const uint64_t base = uint64_t(FGlyf) + debut;
        const uint64_t limite = uint64_t(FGlyf) + FLongueurGlyf;
        // A simple outline has no components. A composite "é" made of "e" and an accent would
        // bring those two glyphs along.
        if (LireI16(base) >= 0)
            continue;
        uint64_t p = base + 10;
        uint16_t drapeaux;
        do {
            // Checked against the end of the glyf table before each record, so a chain of
            // components that never ends raises an exception.
            if (p + 4 > limite)
                Tronque();
            drapeaux = LireU16(p);
            const uint16_t composant = LireU16(p + 2);
            if (composant < n && !garde[composant])
                pile.push_back(composant);
            p += LongueurComposant(drapeaux);
        } while (drapeaux & 0x0020);
    }
    return garde;
}

// A glyph whose range leaves the glyf table is written empty: nothing is
// ever read past it.
bool TxPoliceTrueType::PlaceGlyphe(uint32_t g, uint32_t& debut, uint32_t& fin) const
{
    // False also for an empty glyph, which callers treat like one that has no outline.
    debut = DebutGlyphe(g);
    fin = FinGlyphe(g);
    return debut < fin && fin <= FLongueurGlyf;
}

QByteArray TxPoliceTrueType::Table(const char* tag) const
{
    uint32_t offset, longueur;
    return TrouverTable(tag, offset, longueur) ? FOctets.mid(offset, longueur) : QByteArray();
}

namespace {

// The largest power of two not above n (at least 1) and its log: what the
// binary search fields of a table directory or a segment map are made of.
void PuissanceDeDeux(uint16_t n, uint16_t& puissance, uint16_t& log2)
{
    // For 11 tables this gives 8 and 3. The product is computed as an int, so it does not wrap at
    // 32768.
    puissance = 1;
    log2 = 0;
    while (puissance * 2 <= n) {
        puissance *= 2;
        ++log2;
    }
}

// The head table of a font written again: its checksum adjustment cleared
// (EcrireFonte sets it) and its loca offsets long.
void TeteReecrite(QByteArray& head)
{
    // The field must be zero while EcrireFonte sums the table and then the whole file.
    EcrireU32(head, 8, 0);
    EcrireU16(head, 50, 1);
}

// The tables, in the order given (tags ascending), behind their directory,
// the whole file's checksum in head.
QByteArray EcrireFonte(const std::vector<TxTableEcrite>& tables)
{
    const uint16_t nb = uint16_t(tables.size());
    uint16_t puissance, log2;
    PuissanceDeDeux(nb, puissance, log2);
    QByteArray r;
    AjouterU32(r, 0x00010000);
    AjouterU16(r, nb);
    // With 11 tables the three search fields are 128, 3 and 48.
    AjouterU16(r, uint16_t(16 * puissance));
    AjouterU16(r, log2);
    AjouterU16(r, uint16_t(16 * nb - 16 * puissance));
    // Tables begin right behind the directory: at byte 188 for 11 tables.
    uint32_t offset = 12 + 16 * uint32_t(nb);
    uint32_t placeHead = 0;
    for (const TxTableEcrite& t : tables) {
        const QByteArray tag = t.Tag.toLatin1();
        r.append(tag);
        AjouterU32(r, SommeControle(t.Octets));
        AjouterU32(r, offset);
        AjouterU32(r, uint32_t(t.Octets.size()));
        if (t.Tag == QLatin1String("head"))
            placeHead = offset;
        // Must round exactly as Bourrer does below, or the directory would point beside the tables
        // that follow.
        offset += uint32_t((t.Octets.size() + 3) / 4 * 4);
    }
    for (const TxTableEcrite& t : tables) {
        r.append(t.Octets);
        Bourrer(r);
    }
    // The format wants the whole file, this field included, to sum to 0xB1B0AFBA; the field takes
    // the difference. The list must therefore contain head.
    EcrireU32(r, uint64_t(placeHead) + 8, 0xB1B0AFBA - SommeControle(r));
    return r;
}

// A format 4 character map of the basic plane, one segment per code point.
QByteArray CmapFormat4(std::vector<std::pair<uint32_t, uint16_t>> codes)
{
    std::sort(codes.begin(), codes.end());
    std::vector<std::pair<uint16_t, uint16_t>> segments;
    // Once sorted, equal code points are neighbours and the first one is kept. Code points above
    // the basic plane cannot be written in this format and are left out.
    for (const auto& [c, g] : codes)
        if (c > 0 && c < 0xFFFF && (segments.empty() || segments.back().first != c))
            segments.push_back({uint16_t(c), g});
    // The format wants a last segment at 0xFFFF. Its delta of 1 wraps to glyph 0.
    segments.push_back({0xFFFF, 0});
    const uint16_t n = uint16_t(segments.size());
    uint16_t puissance, log2;
    PuissanceDeDeux(n, puissance, log2);
    QByteArray s;
    AjouterU16(s, 4);
    AjouterU16(s, uint16_t(16 + 8 * n));
    AjouterU16(s, 0);
    AjouterU16(s, uint16_t(2 * n));
    AjouterU16(s, uint16_t(2 * puissance));
    AjouterU16(s, log2);
    AjouterU16(s, uint16_t(2 * n - 2 * puissance));
    for (const auto& [c, g] : segments)
        AjouterU16(s, c);
    AjouterU16(s, 0);
    // The starts repeat the ends, each segment holding a single code point.
    for (const auto& [c, g] : segments)
        AjouterU16(s, c);
    // The delta wraps at 16 bits: code point 0x41 for glyph 1 gives 0xFFC0, and 0x41 + 0xFFC0
    // comes back to 1.
    for (const auto& [c, g] : segments)
        AjouterU16(s, c == 0xFFFF ? 1 : uint16_t(g - c));
    for (qsizetype k = 0; k < n; ++k)
        AjouterU16(s, 0);
    QByteArray r;
    // The table header: version 0 and one entry, Windows Unicode, whose map starts 12 bytes
    // further.
    AjouterU16(r, 0);
    AjouterU16(r, 1);
    AjouterU16(r, 3);
    AjouterU16(r, 1);
    AjouterU32(r, 12);
    r.append(s);
    return r;
}

} // namespace

// Glyph indexes do not change, so the font's own cmap, hmtx and maxp are copied as they are.
QByteArray TxPoliceTrueType::SousEnsemble(const QVector<uint16_t>& glyphes) const
{
    if (!SousEnsemblePermis())
        return FOctets;
    const uint32_t n = uint32_t(FNbGlyphes);
    const std::vector<bool> garde = Fermeture(glyphes);
    QByteArray glyf;
    QByteArray loca;
    loca.reserve(qsizetype(4 * (n + 1)));
    for (uint32_t g = 0; g < n; ++g) {
        // Written for each glyph, kept or not: a glyph left out starts where the next one does and
        // so is empty.
        AjouterU32(loca, uint32_t(glyf.size()));
        uint32_t debut, fin;
        if (garde[g] && PlaceGlyphe(g, debut, fin)) {
            glyf.append(FOctets.constData() + FGlyf + debut, qsizetype(fin - debut));
            Bourrer(glyf);
        }
    }
    AjouterU32(loca, uint32_t(glyf.size()));

    std::vector<TxTableEcrite> tables;
    // In ascending order, as EcrireFonte expects. The outlines keep their instructions here, so
    // cvt, fpgm and prep go with them.
    for (const char* tag : {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        const QString nom = QString::fromLatin1(tag);
        if (nom == QLatin1String("glyf"))
            tables.push_back({nom, glyf});
        else if (nom == QLatin1String("loca"))
            tables.push_back({nom, loca});
        else {
            QByteArray copie = Table(tag);
            // Optional tables the font does not have are left out of the directory too.
            if (copie.isEmpty())
                continue;
            if (nom == QLatin1String("head"))
                TeteReecrite(copie);
            tables.push_back({nom, copie});
        }
    }
    return EcrireFonte(tables);
}

namespace {

// A glyph's outline without its hinting instructions, which a printed page
// never runs (the subset then needs neither fpgm, prep nor cvt); a
// composite's components go by their new indexes.
QByteArray SansInstructions(const QByteArray& contour, const std::vector<int32_t>& nouveau)
{
    if (contour.size() < 10)
        return contour;
    const int16_t contours = int16_t(U16(contour, 0));
    if (contours >= 0) {
        // The instruction length follows the contour end points. With 2 contours it is at byte 14,
        // and if it says 30, the outline goes on at byte 46.
        const uint64_t place = 10 + 2 * uint64_t(contours);
        const uint16_t longueur = U16(contour, place);
        QByteArray r = contour.left(qsizetype(place));
        AjouterU16(r, 0);
        r.append(contour.mid(qsizetype(place + 2 + longueur)));
        return r;
    }
    QByteArray r = contour;
    uint64_t p = 10;
    uint16_t drapeaux;
    do {
        drapeaux = U16(r, p);
        // The flag announcing instructions after the last component is cleared, because the bytes
        // past that component are cut off below.
        EcrireU16(r, p, uint16_t(drapeaux & ~0x0100));
        const uint16_t composant = U16(r, p + 2);
        // A component outside the font has no new index and becomes glyph 0.
        EcrireU16(r, p + 2,
                  composant < nouveau.size() && nouveau[composant] >= 0 ? uint16_t(nouveau[composant]) : uint16_t(0));
        p += LongueurComposant(drapeaux);
    } while (drapeaux & 0x0020);
    if (p > uint64_t(r.size()))
        Tronque();
    return r.left(qsizetype(p));
}

} // namespace

QVector<uint16_t> TxPoliceTrueType::GlyphesRetenus(const QVector<uint16_t>& glyphes) const
{
    const std::vector<bool> garde = Fermeture(glyphes);
    QVector<uint16_t> r;
    // Ascending indexes, glyph 0 first. The position in this list is the new index, which
    // Numeroter uses as the code.
    for (size_t g = 0; g < garde.size(); ++g)
        if (garde[g])
            r.append(uint16_t(g));
    return r;
}

QByteArray TxPoliceTrueType::SousEnsembleCompact(const QVector<uint16_t>& retenus,
                                                 const std::vector<std::pair<uint32_t, uint16_t>>& codes) const
{
    const uint32_t n = uint32_t(FNbGlyphes);
    // The inverse of the list: for 0, 36, 68 the entry of glyph 36 is 1, and a glyph left out has
    // -1. The list must hold the components too, or composites would lose them.
    std::vector<int32_t> nouveau(n, -1);
    for (qsizetype i = 0; i < retenus.size(); ++i)
        if (retenus[i] < n)
            nouveau[retenus[i]] = int32_t(i);

    QByteArray glyf, loca, hmtx;
    const QByteArray metriques = Table("hmtx");
    uint32_t hhea, l;
    TrouverTable("hhea", hhea, l);
    const uint16_t nbMetriques = LireU16(uint64_t(hhea) + 34);
    // Each turn adds one loca entry and one metric, outline or not, so that all the tables agree
    // on the new index.
    for (qsizetype i = 0; i < retenus.size(); ++i) {
        const uint16_t g = retenus[i];
        AjouterU32(loca, uint32_t(glyf.size()));
        uint32_t debut, fin;
        if (g < n && PlaceGlyphe(g, debut, fin)) {
            QByteArray contour(FOctets.constData() + FGlyf + debut, qsizetype(fin - debut));
            glyf.append(SansInstructions(contour, nouveau));
            Bourrer(glyf);
        }
        // The first metrics are pairs of advance and bearing, 4 bytes each; then come bearings
        // alone, 2 bytes each. With 3 metrics, the bearing of glyph 1 is at byte 6 and that of
        // glyph 4 at byte 14.
        const uint64_t lsb = g < nbMetriques ? 4 * uint64_t(g) + 2 : 4 * uint64_t(nbMetriques) + 2 * uint64_t(g - nbMetriques);
        AjouterU16(hmtx, g < n ? FAvances[g] : 0);
        // A bearing past the end of a short table is written as 0 rather than stopping the export.
        AjouterU16(hmtx, lsb + 2 <= uint64_t(metriques.size()) ? U16(metriques, lsb) : 0);
    }
    AjouterU32(loca, uint32_t(glyf.size()));

    // Characters go from the font's glyph indexes to the new ones.
    std::vector<std::pair<uint32_t, uint16_t>> cmap;
    for (const auto& [c, g] : codes)
        if (g < n && nouveau[g] >= 0)
            cmap.push_back({c, uint16_t(nouveau[g])});

    std::vector<TxTableEcrite> tables;
    for (const char* tag : {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
        const QString nom = QString::fromLatin1(tag);
        if (nom == QLatin1String("glyf"))
            tables.push_back({nom, glyf});
        else if (nom == QLatin1String("loca"))
            tables.push_back({nom, loca});
        else if (nom == QLatin1String("hmtx"))
            tables.push_back({nom, hmtx});
        else if (nom == QLatin1String("cmap"))
            tables.push_back({nom, CmapFormat4(cmap)});
        else {
            QByteArray copie = Table(tag);
            if (copie.isEmpty())
                continue;
            if (nom == QLatin1String("head")) {
                TeteReecrite(copie);
            } else if (nom == QLatin1String("hhea")) {
                // Each kept glyph was given a full metric pair above, so the metric count equals
                // the glyph count, whatever the source font had.
                EcrireU16(copie, 34, uint16_t(retenus.size()));
            } else if (nom == QLatin1String("maxp")) {
                // Must match the number of loca entries less one.
                EcrireU16(copie, 4, uint16_t(retenus.size()));
            }
            tables.push_back({nom, copie});
        }
    }
    return EcrireFonte(tables);
}

} // namespace zov::report
