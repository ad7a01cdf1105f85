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

} // namespace zov::connexion_interne
