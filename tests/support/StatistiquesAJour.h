#pragma once
// Whether a database's index statistics are those of its rows: each user
// index's stored selectivity set against the one the engine computes again
// from its keys. The check recomputes them on the database: a test's copy
// only.
#include "core/Connexion.h"
#include "core/StatistiquesIndex.h"

#include <QMap>
#include <QStringList>

#include <cmath>

namespace zov::test {

inline QMap<QString, double> SelectivitesIndex(TxConnexion& c)
{
    QMap<QString, double> r;
    auto q = c.Requete(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), RDB$STATISTICS FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r.insert(q->Champ(0).Texte(), q->Champ(1).Double());
    q->Fermer();
    return r;
}

// The indices whose stored selectivity is more than twice or less than half
// the one recomputed now, each « NOM : gardée x, recalculée y »; empty when
// every one is current. A few rows written since (a journal line, a
// setting) leave them current; statistics of a tenth of the rows do not.
inline QStringList StatistiquesIndexAnciennesDe(TxConnexion& c)
{
    const QMap<QString, double> gardees = SelectivitesIndex(c);
    RecalculerStatistiquesIndex(c);
    const QMap<QString, double> recalculees = SelectivitesIndex(c);
    QStringList r;
    for (auto it = recalculees.cbegin(); it != recalculees.cend(); ++it) {
        const double g = gardees.value(it.key(), -1), v = it.value();
        if (g == v)
            continue;
        if (g <= 0 || v <= 0 || std::abs(std::log(g / v)) > std::log(2.0))
            r << QStringLiteral("%1 : gardée %2, recalculée %3").arg(it.key()).arg(g, 0, 'g', 10).arg(v, 0, 'g', 10);
    }
    return r;
}

} // namespace zov::test
