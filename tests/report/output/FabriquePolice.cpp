/*
 * Builds a small TrueType file in memory. Octets() fills a map from tag to table bytes, then
 * writes the directory and the tables from that one map, so offsets and data stay in step. Numbers
 * are big-endian. Checksums and binary-search fields are left at 0, so the result suits a reader
 * that does not rely on them. Other functions supply glyph bytes or damage a finished font.
 */
#include "tests/report/output/FabriquePolice.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace zov::test {

namespace {

// Keeps the low 16 bits, high byte first; a negative metric goes through uint16_t, so -200 is
// stored as 0xFF38.
void U16(QByteArray& o, uint32_t v)
{
    o.append(char((v >> 8) & 0xFF));
    o.append(char(v & 0xFF));
}

void U32(QByteArray& o, uint32_t v)
{
    U16(o, v >> 16);
    U16(o, v & 0xFFFF);
}

void Poser16(QByteArray& o, int p, uint32_t v)
{
    o[p] = char((v >> 8) & 0xFF);
    o[p + 1] = char(v & 0xFF);
}

void Bourrer(QByteArray& o)
{
    while (o.size() % 4)
        o.append('\0');
}

QByteArray Format4(QVector<std::pair<uint16_t, uint16_t>> c)
{
    // One segment per character plus the closing 0xFFFF segment the format requires, in rising
    // code order. Three characters make n = 4 and a length of 16 + 32 = 48 bytes.
    std::sort(c.begin(), c.end());
    const int n = int(c.size()) + 1;
    QByteArray s;
    U16(s, 4);
    U16(s, 16 + 8 * n);
    U16(s, 0);
    U16(s, 2 * n);
    U16(s, 0);
    U16(s, 0);
    U16(s, 0);
    for (const auto& [code, g] : c)
        U16(s, code);
    U16(s, 0xFFFF);
    U16(s, 0);
    for (const auto& [code, g] : c)
        U16(s, code);
    U16(s, 0xFFFF);
    // The reader adds this delta to the code modulo 65536: for A, code 65, and glyph 1 it is
    // 0xFFC0, and 65 + 0xFFC0 wraps to 1.
    for (const auto& [code, g] : c)
        U16(s, uint16_t(g - code));
    U16(s, 1);
    for (int i = 0; i < n; ++i)
        U16(s, 0);
    return s;
}

} // namespace

QByteArray TxPoliceEssai::Octets() const
{
    std::map<QByteArray, QByteArray> t;

    QByteArray head;
    U32(head, 0x00010000);
    U32(head, 0x00010000);
    U32(head, 0);
    U32(head, 0x5F0F3CF5);
    U16(head, 0);
    U16(head, UnitesParEm);
    head.append(16, '\0');
    U16(head, uint16_t(XMin));
    U16(head, uint16_t(YMin));
    U16(head, uint16_t(XMax));
    U16(head, uint16_t(YMax));
    U16(head, MacStyle);
    U16(head, 8);
    U16(head, 2);
    U16(head, LocaCourte ? 0 : 1);
    U16(head, 0);
    t["head"] = head;

    QByteArray hhea;
    U32(hhea, 0x00010000);
    U16(hhea, uint16_t(Ascendante));
    U16(hhea, uint16_t(Descendante));
    hhea.append(26, '\0');
    U16(hhea, CompteHorizontalNul ? 0 : uint16_t(Avances.size()));
    t["hhea"] = hhea;

    QByteArray maxp;
    U32(maxp, 0x00005000);
    U16(maxp, uint16_t(NbGlyphes));
    t["maxp"] = maxp;

    QByteArray hmtx;
    for (uint16_t a : Avances) {
        U16(hmtx, a);
        U16(hmtx, 0);
    }
    // Glyphs past the last advance have only a side bearing, two bytes instead of four.
    for (int i = int(Avances.size()); i < NbGlyphes; ++i)
        U16(hmtx, 0);
    t["hmtx"] = hmtx;

    QByteArray cmap;
    U16(cmap, 0);
    U16(cmap, 1);
    U16(cmap, 3);
    U16(cmap, Symbole ? 0 : 1);
    U32(cmap, 12);
    cmap.append(Format4(Correspondances));
    t["cmap"] = cmap;

    QByteArray glyf, loca;
    // One entry more than there are glyphs: a glyph's length is the next offset minus its own, so
    // an empty glyph repeats the offset. Short entries hold half the offset, which the padding to
    // 4 keeps whole.
    for (int g = 0; g <= NbGlyphes; ++g) {
        const uint32_t offset = g < LocaBrute.size() ? LocaBrute[g] : uint32_t(glyf.size());
        if (LocaCourte)
            U16(loca, offset / 2);
        else
            U32(loca, offset);
        if (g < NbGlyphes && g < Glyphes.size()) {
            glyf.append(Glyphes[g]);
            Bourrer(glyf);
        }
    }
    t["loca"] = loca;
    t["glyf"] = glyf;

    if (AvecNom) {
        QVector<std::pair<uint16_t, QString>> noms{{1, Famille}};
        if (!NomPostScript.isEmpty())
            noms.append({6, NomPostScript});
        QByteArray name, chaines;
        U16(name, 0);
        U16(name, uint16_t(noms.size()));
        U16(name, uint16_t(6 + 12 * noms.size()));
        for (const auto& [id, texte] : noms) {
            U16(name, 3);
            U16(name, 1);
            U16(name, 0x0409);
            U16(name, id);
            U16(name, uint16_t(2 * texte.size()));
            // Taken before the characters are added, so it is where this string starts.
            U16(name, uint16_t(chaines.size()));
            for (QChar c : texte)
                U16(chaines, c.unicode());
        }
        t["name"] = name + chaines;
    }

    QByteArray os2(96, '\0');
    Poser16(os2, 0, 4);
    Poser16(os2, 8, FsType);
    Poser16(os2, 88, 700);
    t["OS/2"] = os2;

    QByteArray post(32, '\0');
    Poser16(post, 0, 3);
    t["post"] = post;

    QByteArray r;
    U32(r, 0x00010000);
    U16(r, uint16_t(t.size()));
    U16(r, 0);
    U16(r, 0);
    U16(r, 0);
    // With the name table there are ten tables, and the first starts at 12 + 160 = 172, a multiple
    // of 4. The directory records true lengths but steps by padded ones: head takes 54 bytes and
    // moves the offset by 56.
    uint32_t offset = uint32_t(12 + 16 * t.size());
    for (const auto& [tag, octets] : t) {
        r.append(tag);
        U32(r, 0);
        U32(r, offset);
        U32(r, uint32_t(octets.size()));
        offset += uint32_t((octets.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, octets] : t) {
        r.append(octets);
        Bourrer(r);
    }
    return r;
}

QString TxPoliceEssai::Ecrire(const QString& dossier, const QString& nom) const
{
    return EcrireOctets(dossier + QLatin1Char('/') + nom, Octets());
}

QByteArray GlypheSimple(int octets)
{
    QByteArray g;
    U16(g, 1);
    while (g.size() < octets)
        g.append(char(0x11 + g.size()));
    return g;
}

QByteArray GlypheCompose(const QVector<uint16_t>& composants)
{
    QByteArray g;
    U16(g, 0xFFFF);
    g.append(8, '\0');
    for (int i = 0; i < composants.size(); ++i) {
        // 0x0020 announces another component, so the last one goes without it.
        U16(g, 0x0001 | (i + 1 < composants.size() ? 0x0020 : 0));
        U16(g, composants[i]);
        U32(g, 0);
    }
    return g;
}

QByteArray AvecTableCoupee(QByteArray police, const char* tag)
{
    const int n = (uint8_t(police[4]) << 8) | uint8_t(police[5]);
    for (int i = 0; i < n; ++i)
        if (police.mid(12 + 16 * i, 4) == tag) {
            // A length equal to the whole file runs past its end from any offset above 0.
            const uint32_t longueur = uint32_t(police.size());
            for (int k = 0; k < 4; ++k)
                police[12 + 16 * i + 12 + k] = char(longueur >> (24 - 8 * k));
        }
    return police;
}

QString EcrireOctets(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
    return chemin;
}

} // namespace zov::test
