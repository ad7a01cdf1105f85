#pragma once
// The open dossier backed up and brought to the program's level behind the
// progress window "Mise à niveau du dossier", for the login and the main
// window once the user said yes to the question of the upgrade.
#include <QString>

namespace zov {

// True on success. journal: the window's lines, each followed by CR LF;
// erreur: the translated error, empty on success. The work (the backup
// first, then each step) runs on the window's worker thread with a
// connection of its own (same parameters as the program's, the program's
// transaction committed first): the program's connection stays the main
// thread's, whose timers the modal loop serves.
bool xMettreANiveauSuivi(QString& journal, QString& erreur);

// The offer of the login (the object the dossier lacks named) and of the
// main window's start (none): only for an administrator, on a dossier that
// is no archive, the scripts beside the program, and steps missing (or an
// object named). The question; on yes the upgrade above, then its summary
// box, or the error box with the journal. True when the dossier was
// upgraded; erreur receives the translated error of a failed upgrade.
bool ProposerMiseANiveau(bool administrateur, const QString& objetManquant, QString& erreur);

// Set by the login once it made that offer for the session it opens: the
// main window's start then does not ask a second time (and clears it).
bool& MiseANiveauProposee();

} // namespace zov
