#pragma once
// The window mode of the migration program, chosen when it has no argument:
// the window shown modally under its own QApplication. Without a display it
// says so with the usage line of the command line, instead of letting Qt
// abort.
#include <QIODevice>

namespace zov {

// A display the window can be shown on: a platform plugin that needs no
// display server, or an X or Wayland display named by the environment.
bool EcranDisponible();

// The message and the usage line written when there is none.
QString MessageSansEcran();

// Runs the window until it closes; the process's exit code (1 without a display).
int ModeFenetre(int& argc, char** argv, QIODevice* sortie);

} // namespace zov
