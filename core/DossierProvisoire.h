#pragma once
// A dossier built whole before anyone sees it (a new dossier, the sample
// dossier, a restore): made in a hidden folder of the data root, without the
// marker that makes a folder a dossier, then marked and moved under its code
// in one rename. A build that stops part-way leaves no dossier; what it left
// goes at the next build and at the program's next start.
#include "core/Connexion.h"
#include "core/Types.h"

#include <QDateTime>

namespace zov {

// As TxConnexion::CreerDossier, in ".CODE.en-creation" (removed first when an
// earlier build left it); the company row already named with the code.
TxDossier CreerDossierProvisoire(const QString& code, const QString& nom);
// The provisional folder alone, made and locked by this process for a
// restore to fill (the code as a restore takes it, unchecked here): its
// database path, as the server sees it, is the code's file in it.
TxDossier PreparerDossierProvisoire(const QString& code, const QString& nom);
// The same for a dossier of the root whose database a restore replaces
// (its folder exists): the provisional folder of its code.
TxDossier PreparerRemplacement(const TxDossier& dossier);
// The dossier's database file replaced by the one built in the provisional
// folder: the old one, when there is one, kept beside it under a dated name
// (CODE-abime-AAAAMMJJ-HHMMSS.FDB), never overwritten nor deleted, and only
// when no engine holds it; the provisional folder then removed. The old
// file's new path (empty when there was none). EZov, nothing replaced, on
// any failure.
QString RemplacerBase(const TxDossier& provisoire, const TxDossier& dossier, const QDateTime& quand);
// What dead builds left under the data root (their process gone: the lock
// on their folder free), removed whatever their code; the folders' names.
// Nothing on a root this workstation sees over the network.
QStringList RetirerCreationsInterrompues();
// A folder under the code that is no dossier: no marker, nothing in it but
// the code's database file, and no dossier of this workstation's
// configuration in it. An earlier release's creation or restore cut off
// left that, and it kept the code from being used again.
bool EstResteInterrompu(const QString& code);
// That folder moved whole into "_Supprimes" (nothing destroyed); its new
// place. EZov, untouched, for any other folder.
QString MettreDeCoteReste(const QString& code);
// What opens it: the configuration's account on its server, not yet listed.
TxParamsConnexion ParamsProvisoire(const TxDossier& provisoire);
// Marks the dossier (closed by every connection) and moves it under its
// code, never over an existing folder; the dossier as placed.
TxDossier MettreEnPlace(const TxDossier& provisoire, int exemple);
// The provisional folder removed with what it holds; nothing else.
void AbandonnerProvisoire(const TxDossier& provisoire);

} // namespace zov
