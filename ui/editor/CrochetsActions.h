#pragma once
// What the document actions ask of screens above or beside the editor.
#include <QString>
#include <QVector>

#include <functional>

namespace zov {

// A document of another kind made from a stored one (the id, the target
// kind, the rights key), opened in the editor; true when it was made.
// Installed with the transfer menu; absent, the choice says it is not plugged in.
inline std::function<bool(qint64 id, const QString& cible, const QString& cleDroit)> SurTransfererVers;
// The e-invoice window of a stored document (id, view key); true when it
// changed the document. Installed by the e-invoicing screens; absent, the
// action says it is not plugged in.
inline std::function<bool(qint64 id, const QString& cleVue)> SurFactureElectroniqueDePiece;

// The e-invoice deposit of documents from a list: the selected ids (none:
// every waiting document of the list's kinds), the current id (0: none) and
// the screen key; true when documents were deposited. Installed by the
// e-invoice batch screens; absent, the list says it is not plugged in.
inline std::function<bool(const QVector<qint64>& ids, qint64 idCourant, const QString& cleEcran)>
    SurDeposerFacturesElectroniques;
// The e-invoice receipts of customer payments: the selected payment ids
// (none: every receipt waiting) and the current one (0: none); true when
// receipts were declared. Installed by the e-invoice batch screens.
inline std::function<bool(const QVector<qint64>& idsReglements, qint64 idCourant)> SurDeposerDesReglements;
// The received invoices to match for a supplier (0: all); the id of the
// supplier invoice made, 0 when none. Installed by the received-invoice
// screens; absent, the list says it is not plugged in.
inline std::function<qint64(int32_t idFournisseur)> SurChoisirFactureRecue;
// Supplier orders for what the checked sales documents lack; true when some
// were made (their ids in idsCrees). Installed by the supplier-ordering
// screens; absent, the transfer screen says it is not plugged in.
inline std::function<bool(const QVector<qint64>& ids, QVector<qint64>& idsCrees)> SurCommanderFournisseurs;

} // namespace zov
