/*
 * Turns SIGTERM, SIGINT and SIGHUP into either a byte in a pipe or an orderly end of the process.
 * In the first mode, a thread in sigwait and a fallback handler both write to the pipe that
 * SignalDeFinRecu reads. In the second, a thread takes one signal, runs the given function and
 * ends the process by that signal. Both rely on the signals being blocked.
 */
#include "platform/rtl/Signaux.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace zov {

namespace {

constexpr int Signaux[] = {SIGTERM, SIGINT, SIGHUP};

// Atomic because the handler reads it too; -1 until the pipe exists.
std::atomic<int> Ecriture{-1};
int Lecture = -1;
std::atomic<bool> ParArret{false};
std::atomic<int> Arret{0};

sigset_t Ensemble()
{
    sigset_t s;
    ::sigemptyset(&s);
    for (int sig : Signaux)
        ::sigaddset(&s, sig);
    return s;
}

void Noter(int sig)
{
    const unsigned char octet = static_cast<unsigned char>(sig);
    const int fd = Ecriture.load(std::memory_order_relaxed);
    if (fd >= 0)
        (void)!::write(fd, &octet, 1); // a full pipe already holds an end to do
}

void Recevoir(int sig)
{
    // The interrupted code may be about to test errno, so the handler puts it back.
    const int ancien = errno;
    Noter(sig);
    errno = ancien;
}

void Poser(int sig, void (*traitant)(int) = Recevoir)
{
    struct sigaction a {};
    a.sa_handler = traitant;
    ::sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    ::sigaction(sig, &a, nullptr);
}

} // namespace

void BloquerSignauxDeFin()
{
    const sigset_t s = Ensemble();
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

int InstallerSignauxDeFin()
{
    // A second call gets the same pipe and starts no other thread.
    if (Lecture >= 0)
        return Lecture;
    const sigset_t s = Ensemble();
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
        return -1;
    }
    Lecture = tube[0];
    Ecriture.store(tube[1]);
    for (int sig : Signaux)
        Poser(sig);
    // Its mask is the caller's: the three signals blocked, as sigwait wants.
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
    std::thread([s] {
        for (;;) {
            int sig = 0;
            if (::sigwait(&s, &sig) == 0)
                Noter(sig);
        }
    }).detach();
    return Lecture;
}

int SignalDeFinRecu()
{
    unsigned char octet = 0;
    for (;;) {
        const ssize_t n = ::read(Lecture, &octet, 1);
        if (n == 1)
            return octet;
        if (n < 0 && errno == EINTR)
            continue;
        // The pipe is non-blocking, so an empty one fails the read instead of waiting.
        return 0;
    }
}

namespace {

// Default action, unblock, raise: the parent sees a death by signal. The exit only serves if raise
// returns.
[[noreturn]] void FinirPar(int sig)
{
    ::signal(sig, SIG_DFL);
    sigset_t s;
    ::sigemptyset(&s);
    ::sigaddset(&s, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

void TombeEnFinissant(int) { FinirPar(Arret.load()); }

} // namespace

void FinirSurSignauxDeFin(void (*arreter)())
{
    ParArret.store(true);
    BloquerSignauxDeFin();
    const sigset_t s = Ensemble();
    std::thread([s, arreter] {
        int sig = 0;
        while (::sigwait(&s, &sig) != 0) {
        }
        // Stored before the crash handlers are set, since TombeEnFinissant reads it to choose the
        // signal to end by.
        Arret.store(sig);
        for (int chute : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
            Poser(chute, TombeEnFinissant);
        if (arreter)
            arreter();
        FinirPar(sig);
    }).detach();
}

int ArretDemande() { return Arret.load(); }

void ReprendreSignauxDeFin()
{
    if (ParArret.load())
        return;
    if (Ecriture.load() < 0)
        return;
    for (int sig : Signaux) {
        struct sigaction actuel {};
        // Only a handler that was replaced is set again.
        if (::sigaction(sig, nullptr, &actuel) == 0 && actuel.sa_handler != Recevoir)
            Poser(sig);
    }
}

TxSignauxDeFinDebloques::TxSignauxDeFinDebloques()
{
    // The mask is kept as raw bytes: 16 longs of 8 bytes make 128.
    static_assert(sizeof(FAvant) >= sizeof(sigset_t));
    const sigset_t s = Ensemble();
    sigset_t avant;
    ::pthread_sigmask(SIG_UNBLOCK, &s, &avant);
    std::memcpy(FAvant, &avant, sizeof avant);
}

TxSignauxDeFinDebloques::~TxSignauxDeFinDebloques()
{
    sigset_t avant;
    std::memcpy(&avant, FAvant, sizeof avant);
    ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
}

} // namespace zov
