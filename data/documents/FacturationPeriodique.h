#pragma once
// Periodic invoicing: a customer quote that carries a periodicity is a
// standing agreement billed again at every due date. A run turns each chosen
// quote whose due date has come into a document of its target kind (an
// invoice unless the quote names another), stamps the period it covers,
// saves it and moves the quote on by one period; plus the lists of the
// periodic-invoicing and customer screens.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

// A periodic quote in a list.
struct TxDevisPeriodique {
    qint64 IdDevis = 0;
    QString Numero; // with ".NN" above the first version
    QString CodeClient;
    QString NomClient; // billing name of the quote
    QString Periodicite;
    QString LibellePeriodicite; // empty when the periodicity is gone
    QString Cible;              // as stored, possibly empty (an invoice)
    DateHeure Echeance;
    DateHeure Fin;      // 0 = open-ended
    DateHeure Derniere; // 0 = never billed
    Monnaie TotalTtc;
};

// A document produced by periodic invoicing.
struct TxPiecePeriodique {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero; // with ".NN" above the first version
    DateHeure DatePiece;
    DateHeure PeriodeDu;
    DateHeure PeriodeAu;
    Monnaie TotalTtc;
    QString Etat;
    QString Suivi;
    QString NumeroOrigine; // the quote's, or the one kept when it was purged
};

// The outcome of one quote of a run.
struct TxResultatPeriodique {
    qint64 IdDevis = 0;
    QString NumeroDevis;
    qint64 IdPiece = 0; // 0 when nothing was produced
    QString NumeroPiece;
    QString Erreur; // empty on success
    // Set when the document was dated today to keep its series in date order.
    QString Avis;
};

// Receives the number of quotes done and the number asked.
using TxProgressionPeriodique = std::function<void(int fait, int total)>;

namespace TxPiecesVente {

// Quotes due on or before the day of `date`, of one periodicity unless it
// is blank; by due date, then id.
QVector<TxDevisPeriodique> DevisPeriodiquesDus(DateHeure date, const QString& periodicite);
// Every periodic quote of the customer, whatever its state (no customer
// code nor name).
QVector<TxDevisPeriodique> DevisPeriodiquesDuClient(int32_t idTiers);
// The customer's documents produced by periodic invoicing, newest first, at
// most 500.
QVector<TxPiecePeriodique> PiecesPeriodiquesDuClient(int32_t idTiers);

// One result per id, in order. Each quote is one unit: its document and the
// move of its due date commit together or not at all (under a savepoint when
// the caller has a transaction open), and a failure becomes the result's
// error while the run goes on. `datePiece` of 0 dates each document on its
// due date; `brouillon` keeps the documents as drafts. A document that its
// date would number before the last one of its series is dated today, and
// its result's `Avis` says so.
QVector<TxResultatPeriodique> FacturerPeriodiques(const QVector<qint64>& idsDevis, DateHeure date, bool brouillon,
                                                  const TxProgressionPeriodique& progression = {},
                                                  DateHeure datePiece = {});
// The quote's last billed due date and its next one; raises EZov when the
// quote is gone.
void NoterGenerationPeriodique(qint64 idDevis, DateHeure derniere, DateHeure prochaine);

} // namespace TxPiecesVente
} // namespace zov
