#pragma once
// Customer statements (RELEVES_CLIENTS): customers invoiced on statement pay
// periodically one numbered statement that gathers their validated invoices
// and credit notes up to a date. The flags that put a customer and his
// documents on statements, the customers waiting for one, generation,
// reading back (documents and open instalments, for the print and for one
// payment that settles it) and deletion, which frees its documents.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxReleve {
    qint64 Id = 0;
    QString Numero;
    int32_t IdTiers = 0;
    QString CodeTiers;
    QString NomTiers;
    DateHeure DateReleve;
    DateHeure DateAu; // documents dated up to this day
    DateHeure DateEcheance;
    QString ModeReglement; // the customer's terms when it was made
    bool Existant = false;
};

struct TxReleveAFaire {
    int32_t IdTiers = 0;
    QString Code;
    QString Nom;
    int32_t NbDocuments = 0;
    Monnaie Montant; // their instalments
    Monnaie Reste;   // still unpaid on them
    DateHeure PremiereDate;
    DateHeure DerniereDate;
};

struct TxDocumentReleve {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero;
    DateHeure DatePiece;
    Monnaie Montant; // its instalments
    Monnaie Regle;

    Monnaie Reste() const { return Montant - Regle; }
};

class TxReleves {
public:
    TxReleves() = delete;

    // Flags and numbers: single statements, in the caller's transaction
    // when one is open.
    static bool SurReleve(int32_t idTiers);
    static void PoserSurReleve(int32_t idTiers, bool valeur);
    static bool PieceSurReleve(qint64 idPiece);
    // Nothing once the document is on a statement.
    static void PoserPieceSurReleve(qint64 idPiece, bool valeur);
    static QString NumeroReleveDePiece(qint64 idPiece);

    // Customers whose waiting documents are dated up to `date`, by code.
    static QVector<TxReleveAFaire> AFaire(DateHeure date);
    // One statement per customer that has waiting documents up to
    // `jusquau`; a statement date of 0 means today. How many were made.
    static int Generer(const QVector<int32_t>& idsTiers, DateHeure jusquau, DateHeure dateReleve);
    // Existant false and every field empty when it is gone.
    static TxReleve Lire(qint64 id);
    // By document date then number.
    static QVector<TxDocumentReleve> Documents(qint64 id);
    // Unpaid and undisputed, by due date, document date, then id: the order
    // in which one payment settles the statement.
    static QVector<qint64> EcheancesOuvertes(qint64 id);
    static void Supprimer(qint64 id);
};

} // namespace zov
