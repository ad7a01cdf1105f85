#pragma once
// Small TrueType files built to order: the tables the reader needs, glyphs
// as given (their bytes are not drawn, only carried), one character map.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <utility>

namespace zov::test {

struct TxPoliceEssai {
    QString Famille = QStringLiteral("Essai");
    QString NomPostScript; // empty: no record 6
    uint16_t UnitesParEm = 1000;
    uint16_t MacStyle = 0; // bit 0 bold, bit 1 italic
    uint16_t FsType = 0;
    bool Symbole = false;   // the map is (3, 0) instead of (3, 1)
    bool LocaCourte = false;
    bool AvecNom = true;
    int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int16_t Ascendante = 800, Descendante = -200;
    // One advance per horizontal metric; glyphs past them take the last.
    QVector<uint16_t> Avances{500, 600, 700, 800};
    int32_t NbGlyphes = 4;
    QVector<std::pair<uint16_t, uint16_t>> Correspondances{{'A', 1}, {'B', 2}, {'C', 3}};
    // Outline bytes per glyph, empty for an empty glyph; missing ones empty.
    QVector<QByteArray> Glyphes;
    // Offsets written as they are instead of those of the glyphs.
    QVector<uint32_t> LocaBrute;
    bool CompteHorizontalNul = false;

    QByteArray Octets() const;
    // The file under that name in the folder; its path.
    QString Ecrire(const QString& dossier, const QString& nom) const;
};

// A simple glyph: one contour, the rest filler bytes.
QByteArray GlypheSimple(int octets = 14);
// A composite glyph of these components (word arguments, no scale).
QByteArray GlypheCompose(const QVector<uint16_t>& composants);
// The directory record of that table given a length past the end of the file.
QByteArray AvecTableCoupee(QByteArray police, const char* tag);
QString EcrireOctets(const QString& chemin, const QByteArray& octets);

} // namespace zov::test
