#pragma once
// The way back after the server stopped answering. A connection whose
// attachment met a lost server (ekServerGone) is marked lost: its next
// statements fail at once with that same kind of error, without waiting on
// the network; an idle program learns it from its database events, whose
// link the client drops. For the process-wide connection a watcher thread then tries
// a new attachment, a bounded number of times, and once the server answers
// the main thread attaches again with the same settings, puts back what the
// attachment carried (the session's context, its session row, the records'
// locks) and calls SurConnexionRetablie. A statement asked of the lost
// process-wide connection after the server answered, or once the watcher
// gave up, attaches again first (programs without an event loop come back
// so).
#include "core/Connexion.h"
#include "core/Verrous.h"

#include <QString>
#include <QVector>

#include <exception>
#include <functional>

namespace zov {

class TxReconnexion {
public:
    // The attachment of c met a lost server. Any thread, for its own
    // connection; for the process-wide one (main thread) the watcher starts.
    static void Signaler(TxConnexion& c);
    static bool Perdue(const TxConnexion& c);
    // Main thread. Attaches the lost process-wide connection again when the
    // server answered (otherwise starts the watcher again); true when it is
    // attached afterwards. Never inside a transaction of the caller.
    static bool Retablir();
    // Main thread, on an explicit retry (a screen's « Réessayer »): a lost
    // process-wide connection tries again now, off the main thread.
    static void Relancer();
    // The locks that could not be taken again at the last reattachment
    // (another workstation has them now).
    static const QVector<TxVerrouInfo>& VerrousPerdus();
    // Ends the watcher (program end).
    static void Arreter();
    // How long the watcher tries, ten minutes; tests shorten it (0: back to it).
    static void DefinirDureeSurveillance(int millisecondes);
    // The watcher's last run ended without an answer: nobody tries any more.
    static bool SurveillanceAbandonnee();

    // f runs on the main thread at each return of the process-wide
    // connection, after SurConnexionRetablie, until DesabonnerRetour: a
    // screen that waits for the server (a save whose answer was lost) asks
    // it then. Main thread.
    static int AbonnerRetour(std::function<void()> f);
    static void DesabonnerRetour(int jeton);

    // What the program says once it is attached again (the sentence of its
    // absence is TexteServeurAbsent, core/Echecs.h).
    static QString TexteRetablie();
};

// Called on the main thread once the process-wide connection is attached
// again (the shell refreshes its lists and listens for the database events).
inline std::function<void()> SurConnexionRetablie;
// Called on the main thread, once, when the process-wide connection has just
// been marked lost (the windows of their own say so).
inline std::function<void()> SurConnexionPerdue;

} // namespace zov
