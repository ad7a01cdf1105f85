#pragma once
// The login's check that no instance of the program is upgrading the
// dossier: where the upgrade runs, and on this workstation the offer to
// bring that instance's window to the front.
//
// Qt forms: an instance's window is reached through the local socket each
// interactive instance listens on ("ZovRivura-<uid>-<pid>", best effort): a
// process "has a window" on this desktop when its socket answers, and is
// asked to raise it by a line on that socket.
#include "core/Postes.h"

#include <QVector>

#include <functional>

namespace zov {

// True when the login may go on; quitter: the user took over the window of
// the instance that upgrades the dossier (the login then closes).
bool ControlerEntree(bool& quitter);

// The index in the list of the upgrading instance the notice is about, -1
// when none upgrades: the first upgrading, or a later one on this
// workstation when the first is elsewhere.
int InstanceEnMiseANiveau(const QVector<TxFenetreOuverte>& instances);

// Whether a process of this machine has a window on this desktop (its
// socket answers); false for 0.
bool FenetreDuProcessus(quint32 pid);
// Asks that process to bring its window to the front; false when it has
// none or the request could not be sent.
bool ReprendreFenetre(quint32 pid);

// This instance's socket: listened to from the start of the interactive
// program; a request raises the window in front (the active modal one, else
// the main one).
void EcouterReprise();
void ArreterReprise();
QString NomReprise(quint32 pid);

// Test seams: the instances read, and the window test of a process.
inline std::function<QVector<TxFenetreOuverte>()> SurLireFenetresOuvertes;
inline std::function<bool(quint32 pid)> SurFenetreDuProcessus;

} // namespace zov
