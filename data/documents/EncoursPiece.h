#pragma once
// What a sales document adds to its customer's outstanding, and the answer
// of the customer's credit limit to it. The payments data computes the
// outstanding and installs its check here when the program starts; until
// then every document passes ("RIEN").
#include "data/documents/Ventes.h"

#include <functional>

namespace zov {

// The document's view of the payments' credit check.
struct TxReponseEncours {
    Monnaie Autorise; // 0 or less = no limit
    Monnaie Encours;  // before the document
    Monnaie Apres;    // with it
    QString Action = QStringLiteral("RIEN"); // RIEN, AVERTIR, REFUSER
    QString Message;

    bool Depasse() const { return Autorise > Monnaie() && Apres > Autorise && Apres > Encours; }
};

// (customer, document id left out of the outstanding, the document's share).
using TxFonctionEncours = std::function<TxReponseEncours(int32_t idClient, qint64 idPiece, Monnaie part)>;

namespace TxPiecesVente {

void DefinirControleEncours(const TxFonctionEncours& controle);
// Orders, repair orders, delivery notes and invoices with a customer; the
// cleared answer for any other document. The document is not changed.
TxReponseEncours ControlerEncours(const TxPieceVente& piece);

} // namespace TxPiecesVente
} // namespace zov
