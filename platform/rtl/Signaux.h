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
// the moments the signals are unblocked (TxSignauxDeFinDebloques). After
// LaisserSignauxDeFinAuSysteme, puts the defaults back instead and unblocks
// the three in the calling thread.
void ReprendreSignauxDeFin();
// For a process that keeps nothing of its work once stopped (the isolated
// engine), first thing in main: the three signals wait, blocked, until the
// engine has put its handlers at its first attachment, then end the process
// as the system does. A stop is never turned into the engine's own shutdown,
// which its parent would hear as a refusal rather than as the stop it is.
void LaisserSignauxDeFinAuSysteme();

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
