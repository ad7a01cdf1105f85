#pragma once
// The report script tokenizer, read by the parser and by the designer's
// colouring, and the scanner of "?" marks in SQL texts.
#include "report/language/Valeur.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

enum TxSorteJeton : uint8_t {
    jtMot, jtNombre, jtChaine, jtCrochet, jtPoint, jtOperateur, jtParOuvre, jtParFerme,
    jtVirgule, jtSeparateur, jtFinLigne, jtFin
};

struct TxJeton {
    TxSorteJeton Sorte = jtFin;
    QString Texte;  // a word as written, a literal, a string's content, an operator
    double Nombre = 0; // only for jtNombre
    int32_t Ligne = 0;
};

// Always ends with one jtFin. Raises ExReport, with the line, at the first
// lexical error; nothing partial is returned.
QVector<TxJeton> DecouperEnJetons(const QString& texte);

// A word equal to the keyword, case and accents ignored; never a bracketed name.
bool EstMot(const TxJeton& jeton, const QString& mot);

// How an error message names the token after "trouvé : ".
QString DecrireJeton(const TxJeton& jeton);

// 1-based positions of the "?" marks outside quotes, brackets and comments.
QVector<int32_t> PositionsParametres(const QString& sql);
int32_t NombreParametres(const QString& sql);

} // namespace zov::report
