#pragma once
// Invoice numbers follow one chronological series: a document of these kinds
// is not numbered at a date earlier than the last one numbered in its series.
#include "platform/rtl/DateHeure.h"

#include <QString>

namespace zov::TxPiecesVente {

struct TxDernierNumero {
    QString Numero; // empty when the series has none
    DateHeure Date;
};

// Sales invoices, credit notes and their deposit forms.
bool NumerosChronologiques(const QString& typePiece);
// The numbered document of the kind's series dated last (then the latest
// numbered), other than `idExclu`.
TxDernierNumero DernierNumerote(const QString& typePiece, qint64 idExclu);

} // namespace zov::TxPiecesVente
