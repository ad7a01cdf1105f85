#pragma once
// The rules of the advanced list without any window: the checks a typed
// query passes before anything runs it, the key column proposed among the
// described ones, and the word and table name the completion works from.
#include "data/lists/Source.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

// Empty when the text may run; else the refusal, already translated. The
// text runs only in read-only transactions, and the few calls that write
// even there (context variables, generators) are refused outside literals.
QString VerifierRequeteAvancee(const QString& texte);

// The first integer column named ID_..., ..._ID or ID; else the first
// integer column; else empty.
QString ProposerColonneCle(const QVector<TxColonneDecrite>& colonnes);

// "$", digits, ASCII letters and "_".
bool EstCaractereIdentifiant(QChar c);

// The identifier characters just before the position (cut to the text).
QString MotAvantCurseur(const QString& texte, int position);

// The table or view a word before a dot stands for: the word itself when
// the database knows it, else the name it aliases after FROM or JOIN in the
// text (optionally through AS); empty when none.
QString TableDuPrefixe(const QString& mot, const QString& texte, const std::function<bool(const QString&)>& existe);

// The number of single quotes before the position is odd.
bool DansUnLitteral(const QString& texte, int position);

} // namespace zov
