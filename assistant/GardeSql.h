#pragma once
// The guard in front of every query the language model writes: one SELECT
// (or WITH ... SELECT) that reads only the views open to the user and its
// own common table expressions, calls only built-in functions, and holds no
// comment, parameter, system object or second statement. Lexical and
// stateless: the read-only run behind it carries the rest of the protection.
#include "core/Types.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

// The assistant's query runs refuse with this (guard or database message).
class ExAssistantSql : public EZov {
public:
    using EZov::EZov;
};

enum TxGenreJeton { gjMot, gjChaine, gjNombre, gjSymbole };

// A token of the guard (the report engine's token is another type).
struct TxJeton {
    TxGenreJeton Genre = gjSymbole;
    QString Texte; // a word upper-cased (a to z only), a literal with its quotes
};

enum TxOuvrant { ouRacine, ouFonction, ouGroupe };

struct TxNiveau {
    TxOuvrant Ouvrant = ouRacine;
    bool SelectVu = false;
    bool DansFrom = false;
};

// The longest text the guard accepts.
constexpr int LongueurMaxSqlIa = 10000;

// True with the tokens in order, or false with the refusal and no token.
bool DecouperSql(const QString& sql, QVector<TxJeton>& jetons, QString& message);
// vues: upper-case names of the views the user may read.
bool ControlerSql(const QString& sql, const QStringList& vues, QString& message);

} // namespace zov
