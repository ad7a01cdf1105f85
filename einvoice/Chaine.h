#pragma once
// The documents an e-invoice rests on: the invoice a credit note corrects,
// the deposit invoices a deposit credit note cancels or a final invoice
// deducts, the delivery notes an invoice bills with their dates, and the
// goods-or-services nature a deposit document takes from its origin. They
// are derived from the links between documents, merged with the copy that
// the purge of old documents freezes first into FE_CHAINE and
// FE_CHAINE_PIECES, so that a purged document is still cited.
#include "einvoice/Contexte.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

namespace zov {

// A stored sales document as it is cited.
struct TxPieceCitee {
    qint64 Id = 0;
    QString TypePiece;
    QString Numero; // as shown: ".NN" above the first version
    DateHeure DatePiece;
    DateHeure DateLivraison; // 0 when none
    qint64 IdOrigine = 0;
    Monnaie TotalTtc;
};

struct TxRefChaine {
    QString Numero;
    DateHeure Date; // 0 when none
};

struct TxLiensChaine {
    QVector<TxRefChaine> Citees; // preceding invoices to cite
    QVector<TxRefChaine> Bons;   // delivery notes billed
    QString NatureOrigine;       // "B", "S", "M" or empty

    // Unless that number (exact) is already cited.
    void Citer(const QString& numero, DateHeure date);
    // Unless that number with that date is already there.
    void Reprendre(const QString& numero, DateHeure date);
    bool AUnBon(const QString& numero) const;
    // No nature and no reference with a number.
    bool EstVide() const;
};

namespace TxFactureElectronique {

// Completes the context's preceding invoices, origin nature, delivery note
// and delivery date or period, with their notes.
void PoserCitations(const TxPieceVente& piece, TxFeContexte& contexte);
// The live links of the document merged with its frozen chain.
TxLiensChaine LiensDe(const TxPieceVente& piece);
// False for an id of 0 or less or a document that does not exist.
bool LirePieceCitee(qint64 id, TxPieceCitee& piece);
// "B", "S", "M" of a stored document; empty for none or a missing one.
QString NatureDe(qint64 id);
// The invoices, credit notes and deposit documents that depend on the
// documents about to be purged get their chain written down, in one
// transaction; the number of documents frozen.
int FigerLesChaines(const QVector<qint64>& ids);

} // namespace TxFactureElectronique
} // namespace zov
