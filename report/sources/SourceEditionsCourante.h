#pragma once
// The calling screen's list as the print gateway hands it to the database
// report source: its SELECT as the screen filtered it, the bare condition,
// the sort and the values of its "?".
#include <QString>
#include <QVariantList>

namespace zov::report {

struct TxListeCouranteSql {
    QString Table;    // the relation the screen lists; may be empty
    QString Sql;      // without ORDER BY; empty: no current list
    QString Criteres; // what follows WHERE; empty when not filtered
    QString OrdreSql; // " ORDER BY ..." or empty
    QVariantList Valeurs;
};

} // namespace zov::report
