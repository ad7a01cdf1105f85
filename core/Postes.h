#pragma once
// Who works on the dossier: the workstation sessions of the program
// (table POSTES_SESSIONS, one row per attachment, with the program's
// version), the workstations a schema upgrade must wait for, the mark of an
// upgrade that runs, and the open instances of the program read from
// Firebird's monitoring tables. An attachment is the program's when its
// remote process path contains "ZovRivura"; an instance is a host and a
// process id, since one program holds several attachments.
#include "core/CacheConnexion.h"
#include "core/Connexion.h"

#include <QVector>

#include <cstdint>
#include <memory>

namespace zov {

// A short transaction of its own beside the connection's main one, so that
// its work commits whatever the main transaction does, and so that the
// monitoring tables it reads are a fresh snapshot (Firebird keeps one
// snapshot for the whole life of a transaction).
class TxTxCourte {
public:
    // Started at once, read committed; read only when lectureSeule (the
    // monitoring reads), read-write otherwise.
    TxTxCourte(TxConnexion& connexion, bool lectureSeule);
    // Commits when still active; a failed commit is rolled back and every
    // error swallowed. What ran before a failed statement is kept.
    ~TxTxCourte();
    TxTxCourte(const TxTxCourte&) = delete;
    TxTxCourte& operator=(const TxTxCourte&) = delete;

    // Prepares a statement in this transaction; it replaces the previous one.
    fb::Instruction& Q(const QString& sql);
    // Commits now; errors reach the caller.
    void Valider();
    bool LectureSeule() const { return FLectureSeule; }

private:
    std::unique_ptr<fb::Transaction> FTx;
    std::unique_ptr<fb::Instruction> FQ;
    bool FLectureSeule;
};

// Whether the database of a connection has a table, asked once per opening
// of the connection (false while it is closed). One per table, kept for the
// life of the process.
class TxTablePresente {
public:
    // With a column: the table has that column (a dossier not yet upgraded
    // may lack it).
    explicit TxTablePresente(const char* table, const char* colonne = nullptr) : FTable(table), FColonne(colonne) {}
    bool Dans(TxConnexion& connexion);

private:
    struct Lu {
        bool Vu = false;
        bool Existe = false;
    };
    const char* FTable;
    const char* FColonne;
    TxCacheConnexion<Lu> FLu;
};

// The given connection, else the process-wide one.
TxConnexion& ConnexionChoisie(TxConnexion* connexion);
// The first n characters (code points) of s.
QString CouperCaracteres(const QString& s, int n);

// A session row of a live attachment.
struct TxPosteSession {
    qint64 Connexion = 0;
    QString Poste;
    int32_t IdUtilisateur = 0; // 0: a session recorded without its account
    QString Utilisateur;
    QString Version;
    DateHeure Depuis;
    bool Courant = false; // the caller's own attachment

    // "POSTE (utilisateur) : 1.3.1, depuis 09:12"
    QString Libelle() const;
};

// Another running instance of the program on the database.
struct TxFenetreOuverte {
    QString Hote;
    quint32 Pid = 0;
    QString Poste;       // from its sessions; empty without one
    QString Utilisateur; // from its sessions; empty without one
    DateHeure Depuis;    // its earliest session, else its earliest attachment
    bool EnSession = false;
    bool MiseANiveau = false;
    bool MemeHote = false;
    bool SurCePoste = false; // set by the login's entry notice, never here

    QString NomPoste() const;
    QString Qui() const;
    QString Quand() const;
};

// "hh:nn" for today, "dd/mm hh:nn" for another day.
QString MomentCourt(DateHeure quand);

// The connection's database has POSTES_SESSIONS (asked once per opening of
// the connection; false when it is closed).
bool SessionsDisponibles(TxConnexion& connexion);

// The functions below work on the given connection, the process-wide one
// when none is given.

// Records the caller's attachment with its workstation, its user (account
// and name) and this program's version, after purging the rows of ended
// attachments. Does nothing without the table; database errors propagate.
void EnregistrerSession(int32_t idUtilisateur, const QString& utilisateur, const QString& poste,
                        TxConnexion* connexion = nullptr);
// The sessions of live attachments, by workstation then start.
QVector<TxPosteSession> SessionsPostes(TxConnexion* connexion = nullptr);
// The sessions of live attachments signed in with that account.
QVector<TxPosteSession> SessionsDuCompte(int32_t idUtilisateur, TxConnexion* connexion = nullptr);
// The other sessions whose version is older than the given one.
QVector<TxPosteSession> PostesEnRetard(const QString& version, TxConnexion* connexion = nullptr);
// The text that names those sessions; empty when there is none.
QString AttenteMiseANiveau(const QString& version, TxConnexion* connexion = nullptr);
// Sets or clears the upgrade mark of the caller's attachment. Never raises.
void MarquerMiseANiveau(bool enCours, TxConnexion* connexion = nullptr);
// The other instances of the program; empty on any error.
QVector<TxFenetreOuverte> FenetresOuvertes(TxConnexion* connexion = nullptr);

} // namespace zov
