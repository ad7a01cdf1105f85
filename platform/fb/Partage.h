#pragma once
// The embedded engine shared by the processes of one workstation: the
// program, its command-line commands and the maintenance programs may have
// one dossier open at the same time. Firebird 3 runs the in-process engine
// in the mode of the firebird.conf of its root; the default (Super) opens a
// database file exclusively. The program's own root holds a firebird.conf
// that includes the system's and sets the Classic mode (the file shared,
// its pages coordinated through the lock folder); every other file of the
// root is the system's, through a link.
//
// Must run before the client library is loaded (before any attachment).
#include <QString>

namespace zov::fb {

// The program's root, per user (only configuration: links and firebird.conf):
// under XDG_RUNTIME_DIR, else the temporary folder, when nobody but the user
// and root holds any folder above it; else under the user's cache
// (XDG_CACHE_HOME, else ~/.cache). The path with its existing part resolved.
QString RacinePartagee();
// The lock folder, one for the whole workstation: two processes that share a
// file in Classic mode must meet in the same lock folder, whoever runs them
// (two folders would let both write without coordination).
QString VerrousPartages();

// Writes the root and points the engine at it (FIREBIRD, FIREBIRD_LOCK);
// false, the engine left as it is (exclusive), when FIREBIRD is already set,
// the client library already loaded, or the system's Firebird root, the root
// or the lock folder cannot be had. The root must be the user's own folder
// (made 0700 when absent) under folders only the user or root can change.
// The lock folder belongs to the group of `donnees` (the data root the
// dossiers are made in; the user's own group when it does not exist): made
// set-group-ID, the group's only (2770), so that the engine's lock files
// (0660) are the group's whoever made them; its maker puts back what an
// older version left. A folder of another account that is not so, or a
// user outside that group: false with the reason (RaisonMoteurExclusif),
// the engine pointed at the root in its exclusive mode, with a lock folder
// of this user's own.
bool PartagerMoteurEmbarque(const QString& racine, const QString& verrous, const QString& donnees = QString());
// With the program's root and the workstation's lock folder; not for root,
// whose engine would hand the lock files to the firebird account and shut
// the users out of the folder: root's engine keeps the file exclusively.
bool PartagerMoteurEmbarque(const QString& donnees);

// The engine's trace files (fb_trace_…) that ended processes left in the
// lock folder: a process that ends without the engine's shutdown (the child
// zov-moteur-isole after its work, one killed) leaves its own, one a run.
// Removed when no process holds the engine's trace storage (its shared file
// fb12_trace, which each holder keeps under a shared flock, absent or taken
// exclusively here): a process makes its trace file once it holds that
// file, so none listed before is in use.
// PartagerMoteurEmbarque does it before the engine loads. The files removed.
QStringList RetirerTracesFinies(const QString& verrous);

// Why the last call kept the engine exclusive because of its lock folder, in
// French (it also went to the error log); empty otherwise.
QString RaisonMoteurExclusif();
// The lock folder the engine uses when it was pointed at one, empty otherwise.
QString VerrousEnService();

// The system's Firebird root (the folder of plugins/libEngine12.so), empty
// when none is found.
QString RacineSysteme();

} // namespace zov::fb
