#pragma once
// VAT on receipts: every received amount allocated to a sales document,
// split into its VAT-rate shares of services (TVA_ENCAISSEMENTS, rebuilt
// whole at each computation). Goods owe their VAT on delivery and give no
// share.
#include "platform/rtl/Monnaie.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxPartTaux {
    double Taux = 0;     // percent
    double Fraction = 0; // share of the document's amount including tax that is services at that rate
};

class TxTvaEncaissements {
public:
    TxTvaEncaissements() = delete;

    // Rebuilds TVA_ENCAISSEMENTS in one transaction; the rows written.
    static int Calculer();
    // The service shares of a sales document (empty when it does not exist
    // or carries only goods); `natures` maps article ids to ARTICLES.NATURE.
    static QVector<TxPartTaux> PartsDeTaux(qint64 idPiece, const QHash<int32_t, QString>& natures);
    // The natures of the articles on a document's lines.
    static QHash<int32_t, QString> NaturesDuDocument(qint64 idPiece);
    // To the cent, halves to the even cent.
    static Monnaie Centimes(Monnaie montant);
};

} // namespace zov
