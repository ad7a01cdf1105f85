#pragma once
// The old sales documents taken over: quotes, repair orders, internal
// transfers, delivery notes, invoices and credit notes, each with its
// lines, its vehicle and its workshop state, in the old product's chains.
// Identifiers are given here from MAX + 1 so that lines are written
// without reading any key back; rows go by batches, parents first. What
// the step learns (documents by key, totals, differences) stays in the
// run's context for the later steps and the end checks.
#include "migration/Contexte.h"
#include "migration/Fiches.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace zov {

// One migrated header, known by its key: letter read, "|", old number.
struct TxPiece {
    int64_t Id = 0;
    QString TypeZov;
    int32_t IdTiers = 0;
    DateHeure DatePiece;
    Monnaie Net; // positive for a credit note too
    Monnaie Ht;  // HT of its lines
    bool Avoir = false;
    QString ModeReglement;
    bool Compta = false;
    QString CleImmat;
    bool SansTva = false;
};

// The priced lines of one old document: their HT, and a base per rate in
// the order the rates were met.
struct TxCalcul {
    Monnaie HtLignes;
    QVector<double> Taux;
    QVector<Monnaie> Bases;
};

// A document whose recomputed totals are not the old ones.
struct TxEcartCentimes {
    int64_t IdPiece = 0;
    QString TypeZov;
    QString Numero;
    QString Genre;
    QString Raison;
    DateHeure DatePiece;
    Monnaie HtSource;
    Monnaie TvaSource;
    Monnaie TtcSource;
    Monnaie HtCalcul;
    Monnaie TvaCalcul;
    Monnaie TtcCalcul;
    Monnaie NetCalcul;
};

// What the documents step keeps for the run; made anew by each run.
struct TxEtatDocuments {
    QHash<QString, TxPiece> Pieces;
    QSet<QString> NumerosPris;
    QHash<QString, QString> OrigineDe;
    QSet<QString> Transformes;
    QHash<QString, TxCalcul> CalculsLignes;
    QVector<TxEcartCentimes> EcartsCentimes;
    QHash<QString, Monnaie> HtAncienParType;
    QHash<QString, Monnaie> EcartLignesParType;
    int64_t ProchainIdPiece = 0;
    int64_t ProchainIdLigne = 0;
    int64_t NbLignes = 0;
    int64_t NbEcheances = 0;
    int64_t NbEcheancesAuNet = 0;
    int64_t NbEcheancesAjustees = 0;
    int64_t NbNotesComptabilite = 0;
    int64_t NbClientsIntrouvables = 0;
};

// One pair of old tables and the letters its headers may carry (the first
// is the table's own).
struct TxPaireDocuments {
    QString Entetes;
    QString Lignes;
    QString Lettres;
};

// The eight pairs, in the order they are taken over: workshop before
// counter, origins of chains before what was made from them.
const QVector<TxPaireDocuments>& PairesDocuments();

// The dossier's kind of an old letter, empty when none.
QString TypePieceDeLettre(const QString& lettre);
bool EstFactureOuAvoir(const QString& type);
// The key of an old document: upper-cased letter, "|", upper-cased number.
QString ClePiece(const QString& lettre, const QString& numero);

// The step's state of this run; made empty when the step has not run.
TxEtatDocuments& EtatDocuments(TxContexte& contexte);

// The id given to the old document, 0 when none (or the step has not run).
int64_t IdPieceReprise(const TxContexte& contexte, const QString& lettre, const QString& numero);

// The old product's transfers from one document to another.
void ChargerChaines(TxContexte& contexte);
// Old document tables that no pair covers, with rows.
void ClasserDocumentsNonRepris(TxContexte& contexte);

void ReprendreDocuments(TxContexte& contexte);

} // namespace zov
