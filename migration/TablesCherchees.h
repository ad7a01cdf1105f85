#pragma once
// Every old table the steps look for, with what it holds in the garage's
// words. A faulty copy of an old base can lose a catalogue row, and the
// table with it: before any step, each one the bases lack is named in the
// summary and counted among the points to look at, never skipped without a
// word by the step that would have read it.
#include "migration/Commun.h"
#include "migration/Source.h"

#include <QVector>

#include <cstdint>

namespace zov {

// Where a run looks for the table.
enum TxBaseCherchee : uint8_t {
    bcGestion,   // the management database (GestMra.mdb or GestAgt.mdb)
    bcBiblio,    // the parts and labour library, else the management database
    bcFinancier, // FINANCE.mdb, when the run has one
};

struct TxTableCherchee {
    QString Sujet; // "Véhicules"
    QString Table; // "Vehicule"
    TxBaseCherchee Base;
};

// In the order of the steps that read them.
const QVector<TxTableCherchee>& TablesCherchees();

// The file that holds the table in this run; empty for the financial one
// when the run has none.
QString BaseCherchee(const TxSource& source, TxBaseCherchee base);

// One summary line per table the bases lack (« Véhicules : pas de table
// Vehicule dans GestMra.mdb »), each a point to look at, then what to do;
// the number of tables named.
int xSignalerTablesAbsentes(const TxSource& source, TxRapport& rapport);

// What to do with an old base refused as damaged: the copy the run made is
// the file it was given, so the file itself is fetched again.
QString xRemedeBaseAbimee(const QString& base);

} // namespace zov
