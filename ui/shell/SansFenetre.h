#pragma once
// What the program answers before it needs a window: its usage and version
// (--help, --version), and the one French sentence of a start without any
// display, instead of the platform plugin's abort.
#include <QString>
#include <QStringList>

namespace zov {

// A display a window can be shown on: a platform plugin that needs no
// display server, or an X or Wayland display named by the environment.
bool AffichageDisponible();

QString UsageProgramme();
QString MessageSansAffichage();

// Answers --help and --version (stdout, 0), and a start that needs a window
// without a display (stderr, 2); -1 when the start goes on.
int DemarrageSansFenetre(const QStringList& arguments);

} // namespace zov
