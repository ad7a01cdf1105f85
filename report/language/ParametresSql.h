#pragma once
// The SQL text work of query lists and filters: script values as SQL
// literals, "?" marks replaced when a source cannot bind them, the check of a
// filter and its insertion into a query's WHERE, the tables a query reads.
// Pure functions of texts; positions are 1-based UTF-16 units.
#include "report/language/Interfaces.h"
#include "report/language/Valeur.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov::report {

// "2024-12-31", or "2024-12-31 08:30:00" with a time of day.
QString DateSql(DateHeure date);
// The text read as a date and written as DateSql; false when it is none.
bool TexteDateSql(const QString& texte, QString& sql);
// "." as the point, never an exponent below 1 (0.0000015), E above (1E20).
QString NombreSql(double nombre);

// NULL, a number, a quoted text (quotes doubled) or a quoted ISO date. A
// list raises ExReport.
QString LitteralParametre(const TxValeur& valeur);
// The value a binding source receives: dates as ISO texts, absent as 0.
TxValeur ValeurParametre(const TxValeur& valeur);
// Each "?" of the query replaced by the literal of its value; a count that
// differs raises ExReport.
QString SubstituerParametres(const QString& sql, const TxValeurs& valeurs);

// Empty when the text is a bare condition, else the French reason.
QString VerifierFiltre(const QString& condition);
// The condition ANDed into the query's WHERE (or a new WHERE); avant is the
// number of the query's "?" that come before it. Raises ExReport on a query
// of several SELECT joined by UNION, INTERSECT or EXCEPT.
QString PoserFiltre(const QString& sql, const QString& condition, int32_t& avant);
// The names after FROM and JOIN, without schema, quotes or brackets.
QStringList TablesDeRequete(const QString& sql);

// The next word or sign from position (1-based), comments and blanks
// skipped; empty past the end.
QString MotSuivantSql(const QString& texte, int32_t& position);
// Whether the word, found outside parentheses and followed by the text at
// apres, opens a clause that ends a condition.
bool EstClauseSql(const QString& texte, const QString& mot, int32_t apres);
bool EstOperationEnsembliste(const QString& mot);
bool EstMotCleSql(const QString& mot);
// Two hyphens outside quotes and brackets.
bool ContientCommentaireLigne(const QString& texte);

} // namespace zov::report
