#pragma once
// Starting a program that outlives this one, or one this one waits for.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zov {

// Starts `programme` with `arguments` as its argument list (no shell),
// detached: its own session, reparented to init, never waited for. A name
// without a slash is looked up in PATH. The child keeps standard input,
// output and error and nothing else this process holds open: the embedded
// Firebird engine opens its database and lock files without close-on-exec,
// and a copy left in the child would keep the database locked after this
// process closed it. QProcess::startDetached (Qt 6.4) ignores a child
// modifier, hence this fork of our own. False when the program could not be
// run (not found, not executable), `erreur` then giving the system's reason
// and `code` its errno.
bool LancerDetache(const QString& programme, const QStringList& arguments, QString* erreur = nullptr,
                   int* code = nullptr);

// Runs `programme` as a child of this process, which stays its parent until
// it ends (pkexec refuses a caller that died, and tells its parent apart by
// its process id): no new session, no second fork. Its input is /dev/null;
// its output and error, merged, reach `surLigne` line by line (decoded as
// UTF-8, end of line removed) on the calling thread; it inherits nothing
// else this process holds open, as for LancerDetache. Returns the exit code
// once it ended (128 + the signal when a signal killed it), or -1 when it
// could not run, `erreur` then giving the system's reason and `code` its
// errno.
int ExecuterEtAttendre(const QString& programme, const QStringList& arguments,
                       const std::function<void(const QString&)>& surLigne, QString* erreur = nullptr,
                       int* code = nullptr);

// How a child run by LancerEtAttendre ended.
struct TxFinEnfant {
    bool Lance = false; // the program ran (exec succeeded)
    int Code = -1;      // its exit code when it exited
    int Signal = 0;     // the signal that ended it; 0 when it exited
    QString Erreur;     // why it could not be run, in the system's words
    bool Muet = false;  // killed here, silent past its bound
};

// Runs `programme` (a path) with `arguments` and waits for its end. The
// child keeps nothing this process holds open (the engine's files among
// them): standard input reads /dev/null, each line it writes on its
// descriptor 3 goes to `ligne` as it comes (without its line feed), and
// what it writes on its standard output and error (a library may talk
// there) is kept in `erreurs`, up to 64 KiB. It is killed when the thread
// that started it ends. `lance` hears its process id once it runs.
// silenceMs, above 0: a child that writes nothing on its descriptor 3 for
// that long is killed (Muet), never waited for without end.
TxFinEnfant LancerEtAttendre(const QString& programme, const QStringList& arguments,
                             const std::function<void(const QByteArray&)>& ligne, QByteArray* erreurs = nullptr,
                             const std::function<void(qint64)>& lance = {}, int silenceMs = 0);

} // namespace zov
