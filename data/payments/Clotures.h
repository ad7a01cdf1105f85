#pragma once
// Monthly and yearly closures of the customer payments
// (CLOTURES_REGLEMENTS): closing a month freezes its open payments, a year
// is closed once all its months are; the database counts, totals and chains
// each closure to the previous one, and checks the whole chain on demand.
// Each month closes as it ends: the catch-up, at the first opening and at
// the first transfer after its last day, closes every month that is over
// and every year whose December is, then writes the missing yearly
// archives (ArchivesReglements.h). What has ended is the engine's to say,
// as the closing trigger does: a workstation whose clock runs ahead never
// asks for a month the server still holds open.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxVerificationClotures {
    int32_t Nb = 0;
    qint64 IdRompu = 0; // first closure that no longer holds, 0 when intact
    QString Raison;
    // The verdict of its own: a closure of id 0 may be the one that breaks.
    bool Rompue = false;
    // The period of the closure that no longer holds ("MOIS" or "ANNEE" and
    // its first day), a deleted one included; empty when unknown.
    QString Nature;
    DateHeure Du;

    bool Intacte() const { return !Rompue; }
};

// What one catch-up closed, or why it stopped.
struct TxBilanRattrapage {
    QVector<QString> Natures; // MOIS, ANNEE: each closure it made, oldest first
    QVector<DateHeure> Debuts;
    QVector<int32_t> Archives; // the years whose archive it wrote
    QString Echec;             // its failure as said to the user, empty when none
    DateHeure EchecDu;         // the first month still due when it failed

    bool Vide() const { return Natures.isEmpty() && Archives.isEmpty() && Echec.isEmpty(); }
    // Adds what another catch-up of the same opening closed; its failure replaces this one's.
    void Ajouter(const TxBilanRattrapage& autre);
    // What it did, whole: which periods closed and which archives it wrote,
    // or which failed, why, and when it is tried again; empty when nothing
    // happened.
    QString Texte() const;
    // The same on one line of the main window's strip; the whole text is a
    // click away when it says more.
    QString Resume() const;
};

class TxClotures {
public:
    TxClotures() = delete;

    // Closes every year due at `date` (today when 0), each in its own
    // transaction with its remaining months, then each month of the year of
    // `date` that is over, each on its own, then writes the missing
    // archives; the number of years this run closed.
    static int Rattraper(DateHeure date = {});
    // The same, avant(annee, rang, nombre) told before each year it closes
    // (rang from 1 to the nombre of years due), archive(annee, rang,
    // nombre) before each archive it writes (rang from 1 to the nombre of
    // archives missing), and mois(du, rang, nombre) before each month of
    // this year it closes. Without archiver, the archives are left to the
    // caller (TxArchivesReglements::EcrireManquantesEnFond).
    static int Rattraper(DateHeure date, const std::function<void(int32_t annee, int rang, int nombre)>& avant,
                         const std::function<void(int32_t annee, int rang, int nombre)>& archive = {},
                         const std::function<void(DateHeure du, int rang, int nombre)>& mois = {}, bool archiver = true);
    // The same, its outcome told: what it closed and wrote, and its failure
    // in the bilan instead of thrown (a lost server still goes up).
    static TxBilanRattrapage RattraperEtDire(DateHeure date = {},
                                             const std::function<void(int32_t annee, int rang, int nombre)>& avant = {},
                                             const std::function<void(int32_t annee, int rang, int nombre)>& archive = {},
                                             const std::function<void(DateHeure du, int rang, int nombre)>& mois = {},
                                             bool archiver = true);
    // The day on the server: what has ended. A `date` given (a test's, a
    // transfer's day) counts only up to it.
    static DateHeure AujourdhuiMoteur();
    // The years the catch-up closes at `date` (0: today), oldest first.
    static QVector<int32_t> AnneesARattraper(DateHeure date = {});
    // The first days of the months of the year of `date` (0: today) that
    // are over and still open, oldest first, once its earlier years are closed.
    static QVector<DateHeure> MoisARattraper(DateHeure date = {});
    // Closes the remaining months of the year and the year itself in one
    // transaction; the id of the year's row, or 0 when another workstation
    // closed it at the same moment (nothing is then kept here; inside the
    // caller's transaction, the conflict is raised to it). `date` stands for
    // today (0: today).
    static qint64 CloturerAnnee(int32_t annee, DateHeure date = {});
    // Closes the calendar month of `date` (joins the caller's transaction).
    // Alone, 0 when another workstation closes or writes a payment at the
    // same moment (nothing is then kept here).
    static qint64 CloturerMois(DateHeure date);
    // The next month to close; true when it is over at `date` (0: today).
    static bool ProchainMois(DateHeure& du, DateHeure& au, DateHeure date = {});
    // The end of the latest closed month, 0 when none.
    static DateHeure DernierMoisClos();
    // Why a payment dated `date` cannot be written as new (or moved to that
    // date): its month is closed, named with the last closed day and the
    // first one still open; empty when it may.
    static QString RefusMoisClos(DateHeure date);
    // The latest year the catch-up closes at `date`: a year closes once its
    // December is over, from 1 January of the next one.
    static int32_t DerniereAnneeACloturer(DateHeure date);
    static TxVerificationClotures Verifier();
    // The period as a closure is named: « de juillet 2025 », « d'août
    // 2025 », « de l'année 2025 ».
    static QString NomPeriode(const QString& nature, DateHeure du);
};

} // namespace zov
