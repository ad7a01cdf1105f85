#pragma once
// Backups of a dossier made by the Firebird server itself into
// "_Sauvegardes" of the data root, and their restore into a NEW dossier:
// nothing is ever replaced. The engine is reached through its services
// manager: in this process for a blank account on this machine, over TCP
// with the configuration's [Base] account otherwise.
#include "core/Types.h"
#include "platform/fb/Services.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

namespace zov {

struct TxSauvegardeInfo {
    QString Fichier;      // as this workstation sees it
    QString NomFichier;
    QString CodeDossier;
    DateHeure Horodate;
    qint64 Taille = -1;   // -1 when unreadable
    // Its digest beside it (".fbk.sha256"): a backup without one (an earlier
    // release's, or copied alone) is read whole by the engine in a child
    // before anything trusts it.
    bool Empreinte = false;

    // "1024 Ko", "1,0 Mo", "1,0 Go".
    QString TailleLisible() const;
};

// A progress line of the service, as the server wrote it.
using TxProgresSauvegarde = std::function<void(const QString&)>;

// The clock of backups and archives; the local time when empty (the upgrade
// program and tests set their own).
std::function<QDateTime()>& HorlogeSauvegardes();
QDateTime MaintenantSauvegardes();

class TxSauvegardes {
public:
    TxSauvegardes() = delete;

    // "_Sauvegardes/" under the root as this workstation sees it, else under
    // the folder of the configured database.
    static QString Repertoire();
    // The partial files that backups killed before their end left (their
    // dossier's lock free), removed: at the program's start. Their paths.
    static QStringList RetirerPartiellesInterrompues();
    // The same as the server sees it.
    static QString RepertoireServeur();
    static QString CheminServeur(const QString& cheminPoste);
    // CODE_yyyymmdd_hhnnss.fbk
    static QString NomFichier(const QString& code, const QDateTime& quand);
    // [Base]'s user (trimmed) and password.
    static void CompteService(QString& utilisateur, QString& motDePasse);
    // The services manager that reaches the server of a dossier with the
    // [Base] account; EZov naming the account for a blank one elsewhere.
    static fb::ParametresService PreparerService(const QString& serveur, int32_t port);
    // The backup file's path as this workstation sees it.
    static QString Sauvegarder(const TxDossier& dossier, const TxProgresSauvegarde& progres = {});
    static TxSauvegardeInfo Info(const QString& chemin);
    // Most recent first.
    static QVector<TxSauvegardeInfo> Lister();
    static bool DerniereSauvegarde(const QString& code, DateHeure& quand);
    // Into a hidden folder beside the new dossier's place, by the engine of a
    // child process (zov-moteur-isole) when it is this machine's, else by
    // the server after a child read a backup without digest whole; moved
    // into place only once whole (the service's closing line), opened and
    // its level read. A child that dies leaves nothing, and this program
    // goes on.
    static TxDossier Restaurer(const QString& fichier, const QString& code, const QString& nom,
                               const TxProgresSauvegarde& progres = {});
    // The remedy of a dossier whose database is damaged or gone, from the
    // login: one of its own backups restored as Restaurer does (in the
    // child, under the code's hidden folder, checked), then put in the
    // place of its database, the old file kept beside it under a dated name
    // (core/DossierProvisoire.h, RemplacerBase); its mark of damage
    // forgotten. That old file's new path, empty when there was none.
    static QString RemplacerParSauvegarde(const QString& fichier, const TxDossier& dossier,
                                          const TxProgresSauvegarde& progres = {});
    // Whoever may write the data root and the dossier's folder may replace
    // its database so: false with the French reason otherwise.
    static bool PeutRemplacer(const TxDossier& dossier, QString& raison);
    // Only a .fbk file right in the backup folder, never through a link.
    static void Supprimer(const QString& chemin);
};

} // namespace zov
