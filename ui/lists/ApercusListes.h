#pragma once
// A print request of the program as the report gateway takes it, and the
// preview of a list screen's template kind: what « La liste » of that screen
// prints, asked by the designer and its list of templates (ApercusEcrans.h).
#include "report/preview/Passerelle.h"
#include "ui/foundation/Registre.h"

namespace zov {

report::TxDemandeEdition DemandeEdition(const TxDemandeImpression& demande);

// Registers the kind's preview: DemandeApercu of the list screen of that
// key; absence is what the warning names when the list has no row.
void InscrireApercuListe(const QString& typeEdition, const QString& cleEcran, const QString& absence);

} // namespace zov
