#pragma once
// Invoice numbers follow one chronological series: a document of these kinds
// is not numbered at a date earlier than the last one numbered in its series.
// The rule is applied where the number is taken, inside the saving
// transaction once the series row is held (EnregistrerValide): every path
// that numbers a sales invoice or credit note obeys it.
#include "platform/rtl/DateHeure.h"

#include <QString>

namespace zov {

struct TxPieceVente;

namespace TxPiecesVente {

struct TxDernierNumero {
    QString Numero; // empty when the series has none
    DateHeure Date;
};

// Sales invoices, credit notes and their deposit forms.
bool NumerosChronologiques(const QString& typePiece);
// The numbered document of the kind's series dated last (then the latest
// numbered), other than `idExclu`.
TxDernierNumero DernierNumerote(const QString& typePiece, qint64 idExclu);

// "La facture est datée du 10/11/2026, avant FA-000001, déjà numérotée au
// 18/12/2026 : les numéros suivent l'ordre des dates."
QString TexteDateAvantDernier(const QString& typePiece, const QString& date, const QString& numero, const QString& numeroLe);
// The refusal when even today comes before the last numbered document.
QString TexteNumerotationAttendue(const QString& typePiece, const QString& numero, const QString& numeroLe);
// What a batch says of a document it dated today for that reason.
QString TexteDateDuJourPourOrdre(const QString& typePiece, const QString& date, const QString& numero,
                                 const QString& numeroLe, const QString& aujourdhui);

// Inside the numbering transaction, the series held: a document of a
// chronological kind dated before the last numbered one of its series is
// refused (EZov, the sentences above), or, when `piece.DateDuJourSiHorsOrdre`
// is set and today is not before that one, dated `aujourdhui`, and
// `piece.AvisNumerotation` says so (the caller clears it); true when the date moved.
bool OrdonnerDateNumerotation(TxPieceVente& piece, DateHeure aujourdhui);

} // namespace TxPiecesVente
} // namespace zov
