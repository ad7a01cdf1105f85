#pragma once
// Who changes the data: the user, workstation and screen are written into
// context variables of the process-wide attachment, where the database's
// audit triggers read them. Bulk work marks its transaction and writes one
// summary row itself. The journal is read back for the history of a record
// and the event log.
#include "core/Types.h"

#include <QVector>

namespace zov {

class TxConnexion;

struct TxEvenementJournal {
    qint64 Id = 0;
    DateHeure Quand;
    int32_t IdUtilisateur = 0;
    QString Utilisateur;
    QString Poste;
    QString Fonction;
    QString Action;
    QString Table_;
    qint64 IdCible = 0;
    QString TableParent;
    qint64 IdParent = 0;
    QString Detail;
    // What the engine knew of the connection that wrote the row, whatever
    // the workstation claimed: the address it came from (empty: this
    // workstation's embedded engine), the program and its process, the
    // database's account and the connection's number.
    QString CnxAdresse;
    QString CnxProcessus;
    int32_t CnxPid = 0;
    QString CnxCompte;
    qint64 CnxId = 0;

    QString ActionLisible() const;
    // "Connexion 57 depuis 192.168.1.12 : /usr/bin/isql-fb (processus 1234), compte de la base ZOVRIVURA";
    // empty for a row written before the engine's facts were kept.
    QString ConnexionLisible() const;
    QString Resume() const;
};

// On the given connection, the process-wide one when none is given. Posed
// on the process-wide connection, it goes also to every connection the
// process opens afterwards to the same dossier (a background task's, an
// upgrade's): their writes are that person's, checked as such.
void PoserContexteSession(int32_t idUtilisateur, const QString& poste, TxConnexion* connexion = nullptr);

// The program with windows writes for persons only. Every other program
// (the upgrade, the model's build, a new dossier's maker, the migration, the
// tests) is a tool, and says so on each connection it opens (ZOV_OUTIL), so
// that the database lets it write without a person's account; the program
// with windows never does, and writes for no person only where it names it
// (TxEcritureSansCompte, core/DroitsEnVigueur.h).
void DeclarerProgrammeDesPersonnes(bool oui = true);
bool EstProgrammeDesPersonnes();
// What a connection just attached says of its writer: the tool, or the
// person of the process-wide connection when it opens the same dossier.
void PoserContexteOuverture(TxConnexion& connexion);
void PoserFonctionJournal(const QString& cleEcran);
void MarquerLotAudit();
// On the given connection, the process-wide one when none is given.
void JournaliserLot(const QString& table, const QString& detail, int32_t nbLignes, TxConnexion* connexion = nullptr);

QVector<TxEvenementJournal> HistoriqueFiche(const QString& table, qint64 id);
bool LireEvenementJournal(qint64 id, TxEvenementJournal& evenement);
// The event list's base query; the record's name column (FICHE) is the
// given SQL expression over J (the stored label when empty).
QString SqlJournalAudit(const QString& exprFiche = QString());

} // namespace zov
