#pragma once
// Dunning letters (RELANCES_CLIENTS and their lines): a run prepares, for a
// date, one letter per customer with overdue undisputed instalments, at the
// highest level one of them reached; a prepared letter is read back,
// compared with its instalments, then marked as sent with the document
// sent, which moves each triggering instalment to its new level. Between
// professionals, the fixed recovery indemnity of invoices paid late is
// proposed and charged once per invoice on one validated invoice.
#include "data/documents/Ventes.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxLigneRelance {
    qint64 Id = 0;
    qint64 IdEcheance = 0;
    qint64 IdPiece = 0;
    QString TypePiece;
    QString NumeroPiece;
    DateHeure DatePiece;
    DateHeure DateEcheance;
    Monnaie Montant; // the instalment's
    Monnaie Regle;   // paid so far
    Monnaie Reste;
    int32_t Retard = 0;   // days overdue
    int32_t Niveau = 0;   // the line's level after this run
    bool Declenche = false; // reached a new level, or repeats the last one
};

struct TxRelance {
    qint64 Id = 0;
    int32_t IdTiers = 0;
    QString CodeTiers;
    QString NomTiers;
    int32_t Niveau = 0;
    QString LibelleNiveau;
    QString Etat; // PREPAREE, ENVOYEE
    Monnaie Montant;  // still due on the lines
    Monnaie ADeduire; // credits to deduct
    DateHeure PrepareeLe;
    DateHeure EnvoyeeLe;
    QString Moyen; // COURRIEL, COURRIER once sent
    QString Destinataire;
    QString Objet;
    int32_t IdUtilisateur = 0;
    QString Note;
    QVector<TxLigneRelance> Lignes;

    bool EstEnvoyee() const;
    // Never below zero.
    Monnaie NetARegler() const;
};

struct TxIndemniteProposee {
    qint64 IdPiece = 0;
    QString NumeroPiece;
    DateHeure DatePiece;
    DateHeure DateEcheance; // its earliest overdue instalment
    Monnaie Reste;          // remaining on its overdue instalments
    int32_t Retard = 0;
};

class TxRelances {
public:
    TxRelances() = delete;

    // A date of 0 means today. One transaction: the prepared letters of the
    // previous run are replaced, sent ones never touched. How many letters.
    static int Preparer(DateHeure date);
    // The letter of one customer at `date`, computed without writing (its
    // level 0 when nothing is to be claimed).
    static TxRelance Calculer(int32_t idTiers, DateHeure date);
    // The first letter a run at `date` would prepare, computed without
    // writing; its level 0 when the run would prepare none.
    static TxRelance Prochaine(DateHeure date);
    // The last letter a run prepared, sent or not; 0 when none.
    static qint64 Derniere();

    static TxRelance Lire(qint64 id);
    // Latest first, without lines.
    static QVector<TxRelance> Envoyees(int32_t idTiers);
    // Empty while the letter matches its instalments, else the first difference.
    static QString Verifier(qint64 id);
    static void MarquerEnvoyee(qint64 id, const QString& moyen, const QString& destinataire, const QString& objet,
                               const QByteArray& pdf);
    static void Supprimer(qint64 id);
    static QByteArray Pdf(qint64 id);
    static QString LibelleMoyen(const QString& moyen);
    static bool EstProfessionnel(int32_t idTiers);
    // The address a new invoice of the customer would be e-mailed to: its
    // billing contact's, else the customer's first active contact with one;
    // empty for an id of 0 or less. Nothing is saved.
    static QString CourrielClient(int32_t idTiers);

    // Recovery indemnity. A date of 0 means today.
    static QVector<TxIndemniteProposee> IndemnitesProposees(int32_t idTiers, DateHeure date);
    static QString CodeTvaHorsChamp();
    // The indemnity invoice of the chosen invoices, built in memory (not
    // saved): one line of 40.00 out of the scope of VAT per invoice, in the
    // given order. Refuses an invoice that cannot bear it.
    static TxPieceVente FactureIndemnite(int32_t idTiers, const QVector<qint64>& idsPieces);
    // Saves that invoice validated and points every due date of the chosen
    // invoices to it, in one transaction; the new invoice's id.
    static qint64 FacturerIndemnite(int32_t idTiers, const QVector<qint64>& idsPieces);
};

} // namespace zov
