#pragma once
// Record locks: a workstation marks in VERROUS the record it edits, so that
// another one opening it is told who has it and opens it read-only. A lock
// is advisory (saves are guarded by row versions) and belongs to a database
// attachment. A lock whose attachment has ended, or that was not refreshed
// for 20 minutes (server time), goes to the next workstation that asks.
// Without the table (an older schema) every lock is granted.
#include "core/Connexion.h"

#include <QStringList>

#include <cstdint>

namespace zov {

// The holder of a lock, as its row says.
struct TxVerrouInfo {
    QString Ecran;
    QString Cle;
    int32_t IdUtilisateur = 0;
    QString Utilisateur;
    QString Poste;
    qint64 Connexion = 0;
    DateHeure Depuis;
    DateHeure VuLe;

    void Vider() { *this = TxVerrouInfo(); }
    // "DUPONT sur ATELIER2 depuis 09:12"
    QString Libelle() const;
};

// Every operation takes the connection to use last, the process-wide one
// when none is given, and does nothing on a closed connection or without
// VERROUS. The screen key (80 characters at most) and the record key (120
// at most) are trimmed; an empty or longer one is refused with EZov.
class TxVerrous {
public:
    TxVerrous() = delete;

    static constexpr int MinutesPeremption = 20;
    static constexpr int LongueurEcranMax = 80;
    static constexpr int LongueurCleMax = 120;

    // True when the caller holds the lock afterwards; false with the holder
    // in info when another live one keeps it. A contested lock never raises.
    static bool Prendre(const QString& ecran, const QString& cle, TxVerrouInfo& info, TxConnexion* connexion = nullptr);
    // Takes the lock whoever holds it.
    static void Forcer(const QString& ecran, const QString& cle, TxConnexion* connexion = nullptr);
    // Refreshes the caller's own lock; one taken over elsewhere stays as it is.
    static void Battre(const QString& ecran, const QString& cle, TxConnexion* connexion = nullptr);
    static void Relacher(const QString& ecran, const QString& cle, TxConnexion* connexion = nullptr);
    static void RelacherTous(TxConnexion* connexion = nullptr);
    // True, with the holder, when another live attachment has the lock.
    static bool TenuAilleurs(const QString& ecran, const QString& cle, TxVerrouInfo& info, TxConnexion* connexion = nullptr);
    // After the process-wide connection was attached again (its server
    // restarted): takes again every lock its former attachment held; the
    // result lists, with their present holder, those another workstation
    // took meanwhile (they are no longer this workstation's).
    static QVector<TxVerrouInfo> Reprendre();

    // The connection's database has VERROUS (asked once per opening).
    static bool Disponible(TxConnexion& connexion);
};

// The hosts of the other running instances of the program (one per host and
// process id), trimmed, and their number; 0 and no host on any error.
int32_t AutresPostes(QStringList& hotes, TxConnexion* connexion = nullptr);

} // namespace zov
