#include "screens/28-statistics/DetailAccueil.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dialogues.h"

namespace zov::TxVueDetailAccueil {

namespace {

void ABrancher() { Informer(Format(Traduire("Action « %s » à brancher."), {Traduire("Détail de l'accueil")})); }

} // namespace

void OuvrirClient(int32_t, const TxPeriode&) { ABrancher(); }
void OuvrirClientsAutres(const QVector<int32_t>&, const TxPeriode&) { ABrancher(); }
void OuvrirArticle(int32_t, const TxPeriode&) { ABrancher(); }
void OuvrirArticlesAutres(const QVector<int32_t>&, const TxPeriode&) { ABrancher(); }
void OuvrirDevis(const QString&, const TxPeriode&) { ABrancher(); }
void OuvrirRetards(int) { ABrancher(); }

} // namespace zov::TxVueDetailAccueil
