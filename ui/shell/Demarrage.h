#pragma once
// The program's command-line modes, run before any window exists.
#include <QStringList>

namespace zov {

// The first argument trimmed, lower-cased, without its leading "-" and "/".
QString ModeLigneDeCommande(const QStringList& arguments);

// Runs a command-line mode and gives the exit code, or -1 when the first
// argument names no such mode (the program then starts its windows).
int ExecuterModeLigneDeCommande(const QStringList& arguments);

} // namespace zov
