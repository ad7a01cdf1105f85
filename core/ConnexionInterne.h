#pragma once
// What the units of TxConnexion share among themselves (connection,
// configuration, dossiers); nothing outside them includes this.
#include <QString>

namespace zov {
class TxConnexion;
}

namespace zov::connexion_interne {

// The answer of EstArchiveOuverte and the database path it was computed for.
struct ReponseArchive {
    QString Chemin;
    bool Archive = false;
};

ReponseArchive& ArchiveMemorisee();

// Overwrites a clear password that no other copy shares, then drops it.
void EffacerMotDePasse(QString& motDePasse);

QString CheminProgramme();

// A TxPreparationsGardees lives on this connection.
bool PreparationsGardees(const TxConnexion& c);

// c is the process-wide connection (never creates it).
bool EstSingleton(const TxConnexion& c);

// The loss of a connection's server (core/Reconnexion.h): marked, forgotten
// by every Ouvrir and Fermer, and the error a lost connection raises at once.
bool EstPerdue(const TxConnexion& c);
void OublierPerte(const TxConnexion& c);
[[noreturn]] void LeverServeurPerdu();
// The lost process-wide connection, outside any transaction, attaches again
// when the watcher saw the server answer; true when it did.
bool RetablirAvantUsage(TxConnexion& c);

} // namespace zov::connexion_interne
