#pragma once
// The e-invoicing platform's log: one short line per exchange, so that a
// support person can follow what a workstation asked and what the platform
// answered. Never a secret or a token: the callers write only what they
// would show. Logging never disturbs the work it describes. The file lives
// in the common folder of the program that the package makes for its group
// (/var/lib/Zov/ZovRivura), written through the shared writer: a member's
// line stays readable and writable by the others whatever the mask.
#include <QString>

namespace zov {

// ${PUBLIC:-/var/lib}/Zov/ZovRivura/journaux/plateforme.log
QString CheminJournalPlateforme();

// Appends "yyyy-MM-dd hh:mm:ss  <host>  <text>" + CR LF (line breaks of the
// text turned into blanks); past 1 MiB the file first moves to
// "plateforme.1.log", replacing the older one. Never raises: a line that
// cannot be written is lost, and the user's error log says why, once until
// a line is written again.
void JournaliserPlateforme(const QString& texte) noexcept;

} // namespace zov
