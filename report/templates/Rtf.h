#pragma once
// Rich text inside the report engine: the RTF a data field may hold, read
// into paragraphs of styled runs (bold, italic, underline, size, colour), and
// the engine's inline markup that carries those runs in an ordinary string,
// one line per paragraph, measured, wrapped and cut run by run.
//
// The markup: U+0003, a style header ("G" bold, "I" italic, "S" underlined,
// "T" size ";" in points with a decimal point, "C" RRGGBB ";"), U+0004, then
// the run's text. Text before the first U+0003 is plain. A string without
// U+0003 is a plain text.
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

inline constexpr char16_t MarqueRiche = u'\u0003';
inline constexpr char16_t FinEnteteRiche = u'\u0004';

struct TxSegmentRiche {
    QString Texte;
    bool Gras = false;
    bool Italique = false;
    bool Souligne = false;
    double Taille = 0;          // points; 0: the zone's size
    int32_t Encre = SansCouleur; // the zone's colour when none
};

// RTF: the text, leading characters up to U+0020 skipped, starts with
// "{\rtf" (case counts).
bool EstTexteRtf(const QString& texte);
// Paragraphs of runs. Never refuses: unknown words are ignored, unbalanced
// braces tolerated, a text that is no RTF read as its printable characters.
QVector<QVector<TxSegmentRiche>> LireSegmentsRtf(const QString& rtf);
// One line of markup per paragraph, joined by CR LF, for a zone of that size:
// the size that covers the most characters becomes the zone's, the others
// scale alike; colours that do not read on white are dropped.
QString RtfEnTexteRiche(const QString& rtf, double taille);
// The character of a Windows-1252 byte; the undefined bytes keep their number.
QChar CarWindows1252(int32_t octet);
// Contrast against white of at least 1.6 (WCAG relative luminance).
bool LisibleSurBlanc(int32_t encre);
// Neighbouring runs of one style joined.
QVector<TxSegmentRiche> FusionnerSegments(const QVector<TxSegmentRiche>& segments);

bool EstTexteRiche(const QString& texte);
bool EstSansStyle(const TxSegmentRiche& segment);
QString TexteRiche(const QVector<TxSegmentRiche>& segments);
// The runs of a text, plain or rich; runs without text are left out.
QVector<TxSegmentRiche> SegmentsRiches(const QString& texte);
// The zone's style with what the run adds (it never removes bold, italic or
// underline).
TxStyle StyleDuSegment(const TxStyle& style, const TxSegmentRiche& segment);
double LargeurRiche(const QString& texte, const TxStyle& style, IxMesure& mesure);
double HauteurLigneRiche(const QString& texte, const TxStyle& style, IxMesure& mesure);
double TailleMaxRiche(const QString& texte, const TxStyle& style);

// A rich text as characters, each with the index of its run.
struct TxPlat {
    QVector<TxSegmentRiche> Segments;
    QString Car;
    QVector<int32_t> Seg;
};

TxPlat Aplatir(const QString& texte);
// The runs of the characters [a, b), each with its style.
QVector<TxSegmentRiche> SegmentsEntre(const TxPlat& plat, qsizetype a, qsizetype b);
double LargeurEntre(const TxPlat& plat, qsizetype a, qsizetype b, const TxStyle& style, IxMesure& mesure);
// [a, b) narrowed past its spaces at both ends.
void RognerEspaces(const TxPlat& plat, qsizetype& a, qsizetype& b);
// Wrapped at spaces across runs into lines of markup; a word wider than the
// width stands alone, unbroken. Widths allow 0.01 mm of excess.
QStringList CouperRiche(const QString& texte, double largeur, const TxStyle& style, IxMesure& mesure);
// What fits on one line: up to the last fitting space, else the longest
// fitting run of characters; may be empty.
QString EcreterRiche(const QString& texte, double largeur, const TxStyle& style, IxMesure& mesure);

// The names the page layout uses.
inline bool TexteEstRtf(const QString& texte) { return EstTexteRtf(texte); }
inline QString RtfEnLignesRiches(const QString& rtf, double taille) { return RtfEnTexteRiche(rtf, taille); }
inline bool EstLigneRiche(const QString& ligne) { return EstTexteRiche(ligne); }
inline double LargeurLigneRiche(const QString& ligne, const TxStyle& style, IxMesure& mesure)
{
    return LargeurRiche(ligne, style, mesure);
}
inline double TailleMaxLigneRiche(const QString& ligne, const TxStyle& style) { return TailleMaxRiche(ligne, style); }
inline QStringList CouperLigneRiche(const QString& ligne, double largeur, const TxStyle& style, IxMesure& mesure)
{
    return CouperRiche(ligne, largeur, style, mesure);
}
inline QString EcreterLigneRiche(const QString& ligne, double largeur, const TxStyle& style, IxMesure& mesure)
{
    return EcreterRiche(ligne, largeur, style, mesure);
}

} // namespace zov::report
