/*
 * Holds the brand mark's outlines as path texts and answers lookups by part name or by table
 * index. The product words sit in one table, which IndiceMotMarque searches; the width and path
 * functions build on the index it returns. Unknown words and bad indexes give a neutral value, an
 * empty path or a fallback width, and not an error.
 */
#include "platform/rtl/Marques.h"

#include <iterator>

namespace zov {

namespace {

// A slanted Z of straight strokes.
const char* const CCheminSigle = "M4 -72L76 -72L76 -61L24 -11L78 -11L78 0L2 0L2 -11L52 -61L4 -61Z";

// "o" as a ring (the counter wound the other way) and "v" as one polygon.
const char* const CCheminLettres =
    "M111 -53C125 -53 136 -41 136 -26C136 -11 125 1 111 1C97 1 86 -11 86 -26C86 -41 97 -53 111 -53Z"
    "M111 -42C104 -42 98 -35 98 -26C98 -17 104 -10 111 -10C118 -10 124 -17 124 -26C124 -35 118 -42 111 -42Z"
    "M140 -52L153 -52L166 -14L179 -52L192 -52L173 0L159 0Z";

// One product word: the name it is looked up by, then its measures and its path, in the reference
// units of the letters above.
struct TxMotMarque {
    const char* Nom;
    double Largeur;
    double Descente;
    const char* Chemin;
};

// Product words of this system, in block letters after the brand.
const TxMotMarque CMots[] = {
    {"Rivura", 436.0, 0.0,
     "M205 -72L217 -72L217 0L205 0ZM205 -72L245 -72L245 -61L205 -61ZM235 -72L247 -72L247 -30L235 -30Z"
     "M205 -41L247 -41L247 -30L205 -30ZM223 -32L236 -32L253 0L240 0ZM251 -52L263 -52L263 0L251 0Z"
     "M251 -72L263 -72L263 -60L251 -60ZM267 -52L280 -52L291 -15L302 -52L315 -52L297 0L285 0Z"
     "M317 -52L329 -52L329 0L317 0ZM345 -52L357 -52L357 0L345 0ZM317 -11L357 -11L357 0L317 0Z"
     "M361 -52L373 -52L373 0L361 0ZM361 -52L389 -52L389 -42L361 -42ZM393 -52L433 -52L433 -42L393 -42Z"
     "M421 -52L433 -52L433 0L421 0ZM393 -31L433 -31L433 -21L393 -21ZM393 -31L405 -31L405 0L393 0Z"
     "M393 -10L433 -10L433 0L393 0Z"},
};

} // namespace

int IndiceMotMarque(const QString& mot)
{
    const QString m = mot.trimmed();
    for (int i = 0; i < int(std::size(CMots)); ++i)
        if (m.compare(QLatin1String(CMots[i].Nom), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int NbMotsMarque() { return int(std::size(CMots)); }

// The index is checked here and in CheminMotTable, so the -1 of IndiceMotMarque may be passed
// straight on.
double LargeurMotTable(int indice) { return indice >= 0 && indice < NbMotsMarque() ? CMots[indice].Largeur : 0.0; }

QString CheminMotTable(int indice)
{
    return indice >= 0 && indice < NbMotsMarque() ? QString::fromLatin1(CMots[indice].Chemin) : QString();
}

bool MarqueConnue(const QString& mot) { return IndiceMotMarque(mot) >= 0; }

// Scales linearly with the height basis: "Rivura" at base 50 gives (436 + 1.1) * 50 / 100 =
// 218.55.
double LargeurMarque(const QString& mot, double base)
{
    const int i = IndiceMotMarque(mot);
    if (i >= 0)
        return (CMots[i].Largeur + ApprocheMarque) * base / 100.0;
    return AvanceMotMaker * base / 100.0;
}

QString CheminMarque(const QString& partie)
{
    // The initial is matched with case, and neither key is trimmed; only a product word may carry
    // blanks around it, since IndiceMotMarque trims.
    if (partie == CleSigle)
        return QString::fromLatin1(CCheminSigle);
    if (partie.compare(CleLettres, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(CCheminLettres);
    const int i = IndiceMotMarque(partie);
    return i >= 0 ? QString::fromLatin1(CMots[i].Chemin) : QString();
}

} // namespace zov
