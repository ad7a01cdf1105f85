#pragma once
// The program's end that nobody answers: the session asks it (a logout, a
// shutdown, kill: SIGTERM, SIGINT, SIGHUP) or the display goes away. Either
// way it closes as « Quitter » does, without a question: the main window's
// records' locks released, the connection closed (its open transaction
// rolled back), every attachment detached, then the process ends. What a
// window held unsaved is lost, as after « Non » to « Enregistrer les
// modifications ? ». A save whose answer is not come yet, or was lost, goes
// first to the next session on its dossier; asked while a commit waits for
// a server that does not answer, the program ends without waiting for it.

namespace zov {

// Before the application object, while this thread is the only one: the
// signals blocked for every thread to come, and the thread that waits for them.
void PreparerFinDuProgramme();
// After the application object: the signals read by the event loop, and
// the display's loss caught before the platform plugin exits.
void InstallerFinDuProgramme();

// The end itself, with 0 when asked by a signal, 1 when the display is
// gone; returns only when called again while ending, or off the main thread.
void FinirSansQuestion(int code, bool ecranPerdu);

} // namespace zov
