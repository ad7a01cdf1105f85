#pragma once
// A dossier built whole before anyone sees it (the sample dossier): made in
// a hidden folder of the data root, without the marker that makes a folder a
// dossier, then marked and moved under its code in one rename. A build that
// stops part-way leaves no dossier; what it left goes at the next build of
// the same code.
#include "core/Connexion.h"
#include "core/Types.h"

namespace zov {

// As TxConnexion::CreerDossier, in ".CODE.en-creation" (removed first when an
// earlier build left it); the company row already named with the code.
TxDossier CreerDossierProvisoire(const QString& code, const QString& nom);
// What opens it: the configuration's account on its server, not yet listed.
TxParamsConnexion ParamsProvisoire(const TxDossier& provisoire);
// Marks the dossier (closed by every connection) and moves it under its
// code, never over an existing folder; the dossier as placed.
TxDossier MettreEnPlace(const TxDossier& provisoire, int exemple);
// The provisional folder removed with what it holds; nothing else.
void AbandonnerProvisoire(const TxDossier& provisoire);

} // namespace zov
