#pragma once
// The print gateway of the program: the print hook of the view registry
// (ImprimerListe), the printing hook of the report engine and the Factur-X
// maker of the e-invoicing side, installed once at start.
#include "report/preview/Passerelle.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/ApercusListes.h"

namespace zov {

// The request's context (its template, else the type's chosen variant)
// handed to the preview hook. ExReport when it cannot be served.
void ImprimerListe(const TxDemandeImpression& demande);
// SurImprimer (errors shown), xRappelImpression, the Factur-X maker, the
// sample templates' warning box and the custom print scripts' files.
void InstallerImpression();
void RetirerImpression();

} // namespace zov
