#pragma once
// Values written into SQL text, where a query cannot carry parameters (the
// base query of a list is wrapped as a derived table).
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zov {

// The kind of a list column.
enum TxTypeColonne { tcTexte, tcEntier, tcDecimal, tcMontant, tcDate, tcDateHeure, tcBooleen };

// The Firebird literal of a value: NULL; integers in decimal; floating-point
// numbers and amounts with 15 significant digits and "."; DATE 'yyyy-mm-dd'
// or, with a time of day, TIMESTAMP 'yyyy-mm-dd hh:mm:ss'; TRUE or FALSE;
// anything else as its text quoted, inner quotes doubled. Never raises.
QString LitteralSql(const QVariant& valeur);

// The SQL text with each "?" marker replaced, in order, by the literal of
// the next value; markers inside quotes ('...' or "...") and comments stay,
// and so do markers beyond the last value. Never raises.
QString InsererValeurs(const QString& sql, const QVariantList& valeurs);

} // namespace zov
