#pragma once
// Background tasks: long reads (home indicators, statistics) run on a worker
// thread with their own attachment to the dossier's database, and hand their
// end back to the main thread through its event queue. The caller keeps the
// token Lancer returns and may abandon it at any time; the end of an
// abandoned task is then silently dropped.
#include "core/Connexion.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zov {

// Two values and a text that a work reports while it runs; called on the
// main thread.
using TxEtapeFond = std::function<void(int32_t, int32_t, const QString&)>;

class TxTacheFond {
public:
    // Main thread only. Starts the work on a new thread with its own
    // connection (the process-wide connection's parameters as they are now);
    // fini, when given, runs on the main thread with an empty text on success
    // or the failure's French sentence (ClasserEchec, core/Echecs.h; its raw
    // text goes to the error log). A task that met a lost server marks the
    // process-wide connection lost too. Tokens are 1, 2, 3... in a run.
    static int32_t Lancer(std::function<void()> travail, std::function<void(const QString&)> fini = {},
                          TxEtapeFond etape = {});
    // Main thread only. Forgets the token: the thread runs to its end and
    // closes its attachment, but neither its steps nor its end are delivered.
    static void Abandonner(int32_t jeton);
    // Main thread only. Abandons the token and cancels the statement its
    // attachment runs now, if any: the work stops at that statement (its
    // failure is not delivered either), and no part of it (EnParallele)
    // starts any more, even when none was running a statement then. Only for a task that reads: a
    // write cut in the middle can leave the database's page inventory
    // wrong (see Finir).
    static void Arreter(int32_t jeton);
    static bool Vivante(int32_t jeton);

    // From inside a work: queues a step to the task's step procedure while
    // its token is live; does nothing without a step procedure or outside a
    // task.
    static void Etape(int32_t a, int32_t b, const QString& texte);

    // Runs travail(0) to travail(nombre - 1), parts of one read, on up to
    // fils threads at once, each with an attachment of its own opened with
    // the calling thread's connection's parameters (its ConnexionCourante()
    // that attachment), and returns once every part has ended; the first
    // failure is raised then. Inside a task, each part's steps are the
    // task's (Etape), and Arreter cancels the parts' statements too; no
    // part starts once the task is stopped (its end is never delivered,
    // the parts left unread) or the program's end is asked. Only for
    // reads. Any thread.
    static void EnParallele(int nombre, int fils, const std::function<void(int)>& travail);

    // Threads of tasks that have not ended yet, abandoned ones included
    // (their attachments are still open).
    static int EnCours();
    // The program's end: FinDemandee turns true, then every task's thread
    // is waited for as it ends by itself, at most attenteMs; only then is
    // what each task's attachment still runs cancelled, again and again,
    // at most annulationMs more. A write cut in the middle (a cancellation,
    // the engine's shutdown) can leave the database's page inventory wrong:
    // a task that writes stops at a point of its own on FinDemandee
    // instead. False when some thread still runs. Any thread.
    static bool Finir(int attenteMs, int annulationMs);
    static bool FinDemandee();

    TxTacheFond(const TxTacheFond&) = delete;
    TxTacheFond& operator=(const TxTacheFond&) = delete;

private:
    TxTacheFond() = default;
    void Execute();

    int32_t FJeton = 0;
    TxParamsConnexion FParams;
    std::function<void()> FTravail;
    std::function<void(const QString&)> FFini;
    TxEtapeFond FEtape;
};

// The calling thread's connection: the task's own inside a background task,
// the process-wide Connexion() elsewhere.
TxConnexion& ConnexionCourante();

// True on a task's thread while its work runs.
bool DansTacheFond();

// The thread rule: the process-wide connection belongs to the main thread;
// a task's work reaches the database through ConnexionCourante(). Checked
// where ZOV_REGLE_THREADS is defined (debug and test builds): a call from a
// task's work stops the program with the name of the call.
void ExigerHorsTache(const char* appel);

} // namespace zov

#if defined(ZOV_REGLE_THREADS)
#define ZOV_EXIGER_HORS_TACHE(appel) ::zov::ExigerHorsTache(appel)
#else
#define ZOV_EXIGER_HORS_TACHE(appel) ((void)0)
#endif

namespace zov {

} // namespace zov
