#pragma once
// Starting a program that outlives this one, or one this process waits for.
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

} // namespace zov
