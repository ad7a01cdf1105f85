#pragma once
// Starting a program that outlives this one.
#include <QString>
#include <QStringList>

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

} // namespace zov
