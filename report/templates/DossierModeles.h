#pragma once
// Where the templates of the open dossier lie, and the templates shipped
// with the program.
#include "core/Types.h"

#include <QString>

namespace zov::report {

// The open dossier as the list of dossiers knows it; false when it is not
// there (or no list can be read).
bool DossierOuvert(TxDossier& dossier);

// "[Editions] Modeles"; else "Editions" in the dossier's folder when the
// dossier lies where the data root puts it; else "Editions" in the common
// configuration folder.
QString DossierModelesCourant();
// "editions" among the program's files (TxConnexion::DossierFichiers).
QString DossierModelesUsine();

} // namespace zov::report
