#pragma once
// One TrueType font file (outlines in a glyf table), read whole and kept
// read-only: glyphs of characters, advance widths and metrics in thousandths
// of an em, names, licence flags, and subsets for embedding. CFF outlines and
// font collections are refused.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zov::report {

// One table of a written font file.
struct TxTableEcrite {
    QString Tag;
    QByteArray Octets;
};

class TxPoliceTrueType {
public:
    TxPoliceTrueType(const TxPoliceTrueType&) = delete;
    TxPoliceTrueType& operator=(const TxPoliceTrueType&) = delete;

    // Reads and checks the file. A refused font raises ExReport; a file that
    // cannot be read raises the base Exception.
    static std::unique_ptr<TxPoliceTrueType> Charger(const QString& fichier);

    // The glyph of a code point, 0 (the missing glyph) when the font has none.
    uint16_t Glyphe(uint32_t codePoint) const;
    // Advance widths in thousandths of an em, unrounded.
    double AvanceMille(uint16_t glyphe) const;
    // One advance per UTF-16 unit; the second unit of a surrogate pair is 0.
    QVector<double> AvancesMille(const QString& texte) const;
    double LargeurMille(const QString& texte) const;

    bool Incorporable() const;
    bool SousEnsemblePermis() const;
    // A font file that still draws these glyphs (and their components) under
    // the same indexes; the whole file when the licence forbids subsetting.
    QByteArray SousEnsemble(const QVector<uint16_t>& glyphes) const;
    // The glyphs a subset of these draws with, ascending: the missing glyph,
    // these, and the components of composite ones.
    QVector<uint16_t> GlyphesRetenus(const QVector<uint16_t>& glyphes) const;
    // A font of these glyphs alone, glyph i being retenus[i] (GlyphesRetenus):
    // composites point to their components' new indexes, outlines go without
    // hinting instructions (nor fpgm, prep, cvt), and its character map holds
    // the code points given for the old indexes. For a font that allows
    // subsetting (SousEnsemblePermis).
    QByteArray SousEnsembleCompact(const QVector<uint16_t>& retenus,
                                   const std::vector<std::pair<uint32_t, uint16_t>>& codes) const;

    int32_t TailleGlyphe(uint16_t glyphe) const; // bytes of its outline, 0 when empty
    bool Compose(uint16_t glyphe) const;

    std::array<int32_t, 4> CadreMille() const; // xMin, yMin, xMax, yMax
    int32_t AscendanteMille() const;
    int32_t DescendanteMille() const;
    int32_t HauteurCapitalesMille() const;

    const QString& Fichier() const { return FFichier; }
    const QString& Famille() const { return FFamille; }
    const QString& NomPostScript() const { return FNomPostScript; }
    bool Gras() const { return FGras; }
    bool Italique() const { return FItalique; }
    int32_t UnitesParEm() const { return FUnitesParEm; }
    int32_t NbGlyphes() const { return FNbGlyphes; }
    uint16_t FsType() const { return FFsType; }
    bool Symbole() const { return FSymbole; }
    double AngleItalique() const { return FAngleItalique; }

    // String `id` of a name table that starts at `table` in the bytes:
    // Windows English first, then Windows in any language, then Macintosh
    // Roman; empty when none. Reads past the bytes raise ExReport.
    static QString LireNom(const QByteArray& octets, uint32_t table, uint16_t id);

private:
    struct TxPlace {
        uint32_t Offset = 0;
        uint32_t Longueur = 0;
    };

    TxPoliceTrueType() = default;

    bool TrouverTable(const char* tag, uint32_t& offset, uint32_t& longueur) const;
    uint16_t LireU16(uint64_t position) const;
    int16_t LireI16(uint64_t position) const;
    uint32_t LireU32(uint64_t position) const;
    void LireNoms();
    void LireCmap();
    void LireFormat4(uint32_t sousTable);
    void LireFormat12(uint32_t sousTable);
    void Associer(uint32_t codePoint, uint16_t glyphe);
    // The glyphs kept for these, by index: these, their components, glyph 0.
    std::vector<bool> Fermeture(const QVector<uint16_t>& glyphes) const;
    bool PlaceGlyphe(uint32_t glyphe, uint32_t& debut, uint32_t& fin) const;
    QByteArray Table(const char* tag) const; // a copy, empty when absent
    uint32_t DebutGlyphe(uint32_t glyphe) const;
    uint32_t FinGlyphe(uint32_t glyphe) const;
    int32_t EnMille(int32_t unites) const;

    QByteArray FOctets;
    std::map<uint32_t, TxPlace> FTables; // by tag, its four bytes big-endian
    QString FFichier;
    QString FFamille;
    QString FNomPostScript;
    bool FGras = false;
    bool FItalique = false;
    int32_t FUnitesParEm = 0;
    int32_t FNbGlyphes = 0;
    std::vector<uint16_t> FAvances;
    int32_t FFormatLoca = 0;
    int32_t FXMin = 0, FYMin = 0, FXMax = 0, FYMax = 0;
    int32_t FAscendante = 0, FDescendante = 0;
    int32_t FHauteurCapitales = 0;
    double FAngleItalique = 0;
    uint16_t FFsType = 0;
    bool FSymbole = false;
    // The character map: a flat table for the basic plane, a dictionary
    // beyond it.
    std::vector<uint16_t> FCmapBase;
    QHash<uint32_t, uint16_t> FCmapAstral;
    std::array<double, 256> FMilleLatin{};
    uint32_t FGlyf = 0, FLongueurGlyf = 0, FLoca = 0;
};

} // namespace zov::report
