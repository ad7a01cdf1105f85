#pragma once
// What the payment screens print for the dunning letter, the statement and
// the cheque deposit slip, over the dossier's latest rows: the preview of
// those templates without their screen (report/preview/ApercusEcrans.h).

namespace zov {

void InscrireApercusReglements();
void RetirerApercusReglements();

} // namespace zov
