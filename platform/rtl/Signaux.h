#pragma once
// The end the system asks of the program (SIGTERM at a logout or a shutdown,
// SIGINT, SIGHUP when its terminal goes). The three signals are blocked in
// every thread from the start, and one thread of ours waits for them and
// writes each one's number into a pipe, which the event loop reads: no call
// of the embedded Firebird engine is ever interrupted by them, and the
// engine's own handlers (it puts some on SIGINT and SIGTERM at its first
// attachment, and would shut itself down under the program) never run.

namespace zov {

// First thing in main, before any thread exists: every thread started from
// then on has the three signals blocked.
void BloquerSignauxDeFin();
// Starts the waiting thread once; the pipe's reading end (non-blocking), -1
// when the pipe cannot be had (the signals are then unblocked again, with
// their defaults).
int InstallerSignauxDeFin();
// The next signal read from the pipe, 0 when none is waiting.
int SignalDeFinRecu();
// Puts our handler back where a library replaced it (the engine at its first
// attachment); nothing before InstallerSignauxDeFin. The handler only serves
// the moments the signals are unblocked (TxSignauxDeFinDebloques). Nothing
// under FinirSurSignauxDeFin, where the three stay blocked everywhere.
void ReprendreSignauxDeFin();
// For a process that keeps nothing of its work once stopped (the isolated
// engine), first thing in main: the three signals stay blocked in every
// thread for its whole life, and one thread of ours waits for them. On the
// first, it has `arreter` end the engine's work, then ends the process by
// that very signal, as the system would: its parent hears the stop it is,
// never a refusal. Never killed inside the engine: Debian's engine shares
// its lock files' mutexes, not robust, with every process of the machine,
// and one left held by a dead process hangs all their attachments. A crash
// during that end is told as the stop too.
void FinirSurSignauxDeFin(void (*arreter)());
// The stop FinirSurSignauxDeFin took, 0 before one came: the work's own end
// then says nothing, the stop ending the process.
int ArretDemande();

// The three signals unblocked in the calling thread for the object's life:
// a program started meanwhile (a browser, a viewer) gets them as usual.
class TxSignauxDeFinDebloques {
public:
    TxSignauxDeFinDebloques();
    ~TxSignauxDeFinDebloques();
    TxSignauxDeFinDebloques(const TxSignauxDeFinDebloques&) = delete;
    TxSignauxDeFinDebloques& operator=(const TxSignauxDeFinDebloques&) = delete;

private:
    unsigned long FAvant[16];
};

} // namespace zov
