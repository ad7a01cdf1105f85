#pragma once
// The Firebird services manager: backup, restore, sweep and online
// validation done by the engine itself, never by a child gbak. Each call
// attaches to the manager, starts one action, reads its output to the end
// (isc_info_svc_line) and detaches.
#include "platform/fb/Firebird.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zov::fb {

struct ParametresService {
    // Empty: the engine inside this process (its own service manager, no
    // server, no password check); else the server reached over TCP.
    QString Hote;
    int Port = 0;            // with a host; 0 = the default 3050
    QString Utilisateur;     // embedded: SYSDBA when empty
    QString MotDePasse;      // never logged
    QString Bibliotheque;    // client library; empty = the system's
};

// One line of a service's output, as the engine wrote it.
using LigneService = std::function<void(const QString&)>;

// Backs the database up into one .fbk file (both paths as the engine sees
// them). Verbose only when lignes is given. Raises EBase on the engine's
// refusal or on the service's own error.
void SauvegarderBase(const ParametresService& p, const QString& base, const QString& fichier,
                     const LigneService& lignes = {});
// Restores a .fbk into a new database file; never replaces one.
void RestaurerBase(const ParametresService& p, const QString& fichier, const QString& base,
                   const LigneService& lignes = {});
// The restore service's closing line (« gbak:finishing, closing, and going
// home »): a backup cut at a block's end restores "successfully" as far as
// it goes and never says it; only a whole restore does.
bool EstLigneFinRestauration(const QString& ligne);
// Sweep of the database (repair action with the sweep option only).
void BalayerBase(const ParametresService& p, const QString& base);
// Online validation: every output line, in order (blank ones included).
QStringList ValiderBase(const ParametresService& p, const QString& base, int delaiVerrouSecondes);
// The same, each line as it comes.
void ValiderBaseEnLigne(const ParametresService& p, const QString& base, int delaiVerrouSecondes, const LigneService& lignes);

// What an online validation's report says. The engine tells its findings
// only there, one line each (« Error: … », after the time of the line), and
// a page it cannot read at all stops it inside a table without a word: the
// report then ends on that table's heading (« Relation 178 (…) »), before its
// conclusion (« … is ok », « … : 2 ERRORS found »), « Validation finished »
// all the same.
struct BilanValidation {
    int Erreurs = 0;
    bool Interrompue = false;
    // The lines of its errors, then the heading of the table it stopped in.
    QStringList Constats;
    bool Abimee() const { return Erreurs > 0 || Interrompue; }
};
BilanValidation LireBilanValidation(const QStringList& lignes);

} // namespace zov::fb
