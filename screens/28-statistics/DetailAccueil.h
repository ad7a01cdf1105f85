#pragma once
// The drill-downs the home screen's rings open: one customer or article, the
// customers or articles outside the named ones, the quotes of a follow-up,
// the overdue invoices of an age band.
#include "screens/28-statistics/data/Periode.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

namespace TxVueDetailAccueil {
void OuvrirClient(int32_t idTiers, const TxPeriode& periode);
void OuvrirClientsAutres(const QVector<int32_t>& exclus, const TxPeriode& periode);
void OuvrirArticle(int32_t idArticle, const TxPeriode& periode);
void OuvrirArticlesAutres(const QVector<int32_t>& exclus, const TxPeriode& periode);
// suivi: "ACCEPTE", "ATTENTE" or "REFUSE".
void OuvrirDevis(const QString& suivi, const TxPeriode& periode);
// tranche: 0 to 3.
void OuvrirRetards(int tranche);
} // namespace TxVueDetailAccueil

} // namespace zov
