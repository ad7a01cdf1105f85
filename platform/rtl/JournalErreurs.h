#pragma once
// The log of technical texts a person is not shown: the engine's or the
// network library's own English behind a French message. One line per
// entry, in the user's state folder ($XDG_STATE_HOME, else
// ~/.local/state), kept under 1 MiB with one older file beside it.
// Writing never raises and never stops the work.
#include <QString>

namespace zov {

QString CheminJournalErreurs();
// contexte says where (a screen, an operation); brut is the raw text.
void JournaliserErreur(const QString& contexte, const QString& brut) noexcept;

} // namespace zov
