#pragma once
// The outlines of the brand mark, as a table of texts and widths (QtCore
// only, so that code without a screen, such as the pages the program serves
// to a browser, draws the same mark as the interface): the maker word's
// initial, its other letters, and the product words that may follow them.
// Paths are M, L, C and Z commands in reference units (height basis 100,
// baseline at y = 0, letters rising to negative y).
#include <QString>

namespace zov {

inline constexpr double ApprocheMarque = 1.1;       // space before the initial
inline constexpr double AvanceSigleMarque = 80.6541; // the initial alone
inline constexpr double AvanceMotMaker = 195.5955;   // the maker word alone
inline constexpr double TraitSigleMarque = 2.2;      // outline of the initial
inline constexpr double HauteurLigneMarque = 121.2402;
inline constexpr double MonteeMarque = 99.2188;

inline const QString CleSigle = QStringLiteral("Z");
inline const QString CleLettres = QStringLiteral("ov");

// The product word's index in the table (trimmed, without regard to case), -1
// when it has no wordmark.
int IndiceMotMarque(const QString& mot);
int NbMotsMarque();
// The width of the table's wordmark, in reference units (0 for a bad index).
double LargeurMotTable(int indice);
QString CheminMotTable(int indice);

// The table holds a wordmark for that product word.
bool MarqueConnue(const QString& mot);
// The width of the whole mark at that height basis (100 is the reference):
// the wordmark's width plus the approach, or the maker word alone for no
// product or an unknown one.
double LargeurMarque(const QString& mot, double base);
// The path of one part: CleSigle (exact), CleLettres or a product word
// (without regard to case); empty for an unknown part.
QString CheminMarque(const QString& partie);

} // namespace zov
