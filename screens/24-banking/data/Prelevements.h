#pragma once
// SEPA direct debits of customer instalments: the instalments that can be
// collected and why some cannot, the batches (one customer payment per
// customer, frozen with the gesture "PRELEVEMENT", and the pain.008.001.08
// file kept in the batch row, all in one transaction), the mandate memory
// that tells a first collection from a recurrent one, and bank rejects.
// The same unit holds the account checks (IBAN, BIC, creditor identifier)
// and the SEPA text rules that the credit-transfer side shares.
#include "platform/rtl/DateHeure.h"
#include "screens/24-banking/data/LotsSepa.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxEcheanceAPrelever {
    qint64 IdEcheance = 0;
    qint64 IdPiece = 0;
    QString NumeroPiece;
    QString TypePiece; // FACCLI or ACOCLI
    int32_t IdTiers = 0;
    QString CodeTiers;
    QString NomTiers; // main billing address; empty when none
    DateHeure DateEcheance;
    Monnaie Reste;
    QString ModeReglement;
    QString Rum;
    DateHeure DateMandat;
    QString Iban; // compact
    QString Bic;  // compact, may be empty
    QString Titulaire;
    bool Ponctuel = false;
    DateHeure Dernier; // last collection under the mandate
    QString Anomalie;  // empty when it can be collected
};

struct TxLotPrelevement {
    qint64 Id = 0;
    QString Numero;
    DateHeure DatePrelevement;
    int32_t IdBanque = 0;
    QString LibelleBanque;
    QString Schema; // CORE or B2B
    int32_t Nb = 0;
    Monnaie Montant;
    QString IdMessage;
    QString Note;
    DateHeure CreeLe;
    bool Existant = false;
};

// One debit of a batch: one customer.
struct TxDebit {
    int32_t IdTiers = 0;
    QString Nom;
    QString Titulaire;
    QString Rum;
    DateHeure DateMandat;
    QString Iban;
    QString Bic;
    QString Sequence; // FRST, RCUR or OOFF
    // What the last batch collected (the mandate memory).
    QString RumAvant;
    QString IbanAvant;
    QString BicAvant;
    bool ChangeDeBanque = false;
    Monnaie Montant;
    QVector<TxEcheanceAPrelever> Echeances;
    QString Reference; // end-to-end id, also the payment's reference
    qint64 IdReglement = 0;

    // The mandate reference or the account changed since the last collection.
    bool Amende() const;
};

// One customer payment of a batch.
using TxPrelevementFait = TxReglementDeLot;

struct TxCodeRejet {
    QString Code;
    QString Libelle;
};

// The clock of the SEPA batches (today's checks, dates proposed, message
// ids, creation times): the system's unless a test sets another; an empty
// function restores it.
void DefinirHorlogeSepa(std::function<DateHeure()> maintenant);
DateHeure MaintenantSepa();
DateHeure AujourdhuiSepa();

// --- Account checks

// Blanks and tabs removed, trimmed, upper-cased.
QString NormaliserIdentifiant(const QString& texte);
// ISO 7064 MOD 97-10 over digits and letters (A = 10); -1 for any other character.
int Modulo97(const QString& texte);
bool IbanValide(const QString& texte);
bool BicValide(const QString& texte);
// SEPA creditor identifier: characters 5 to 7 take no part in the key.
bool IcsValide(const QString& texte);
// Why the instalment's mandate cannot be used today; empty when it can.
QString AnomalieMandat(const TxEcheanceAPrelever& echeance);

// --- SEPA text rules

// Accents folded, "&" as "+", the other characters outside the SEPA set as
// blanks, runs of blanks as one, trimmed and cut to `longueur`.
QString TexteSepa(const QString& texte, int longueur);
// TexteSepa at 35 without blanks, single slashes, none at either end.
QString IdentifiantSepa(const QString& texte);
// "1234.50".
QString MontantSepa(Monnaie montant);
// "2026-03-15".
QString DateSepa(DateHeure date);
// "2026-03-15T09:05:00": local time, no fraction, no zone.
QString DateHeureSepa(DateHeure moment);
// "Factures " and the document numbers of the debit, each once.
QString TexteRemise(const TxDebit& debit);

// The element writers the two SEPA files share.
namespace sepa {

// "&", "<" and ">" as entities; every other character as it is.
QString EchapperTexte(const QString& texte);
// <nom>texte</nom>, the text escaped.
void Balise(QString& sortie, const QString& nom, const QString& texte);
// FinInstnId with BICFI, or Othr/Id "NOTPROVIDED" without BIC.
void BaliseEtablissement(QString& sortie, const QString& bic);
// Each text added once, in order, exact repeats left out, joined by ", ".
QString ListeSansRepetition(const QStringList& textes);

} // namespace sepa

// The whole pain.008.001.08 message of a batch.
QString EcrirePain008(const TxLotPrelevement& lot, const QString& creancier, const QString& ibanCreancier,
                      const QString& bicCreancier, const QString& ics, const QVector<TxDebit>& debits);
// The payment-information id of a block: the message id cut so that the
// sequence type always fits within 35 characters.
QString IdentifiantBloc(const QString& idMessage, const QString& sequence);

class TxPrelevements {
public:
    TxPrelevements() = delete;

    // Open instalments on direct-debit terms due by `date`, anomalies filled.
    static QVector<TxEcheanceAPrelever> EcheancesAPrelever(DateHeure date);
    // The second working day after today.
    static DateHeure DateProposee();
    // Every refusal is raised before anything is written; the new batch's
    // id. Its row carries cle (one drawn when empty): a lost answer is looked up by it.
    static qint64 Creer(DateHeure datePrelevement, int32_t idBanque, const QString& schema, const QVector<qint64>& idsEcheances,
                        const QString& note, const QString& cle = {});
    static TxLotPrelevement LireLot(qint64 idLot);
    static QString Fichier(qint64 idLot);
    static QVector<TxPrelevementFait> PrelevementsDuLot(qint64 idLot);
    static QVector<TxCodeRejet> CodesRejet();
    // Cancels the payment of a batch; its instalments are due again. The
    // cancelling payment's id.
    static qint64 Rejeter(qint64 idReglement, const QString& code, DateHeure date);
};

} // namespace zov
