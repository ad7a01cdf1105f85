#pragma once
// The base of the lists of stock rows (one article in one depot, keyed
// ID_STOCK): no form, nothing deleted, a header above the grid; a row opens
// its movements, and its article's form on demand.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueLignesStock : public TxVueConsultation {
    Q_OBJECT
public:
    using TxVueConsultation::TxVueConsultation;

protected:
    QString ChampCle() override { return QStringLiteral("ID_STOCK"); }
    bool Feminin() override { return true; }
    int HauteurEntete() override { return 84; }
    // The movements of the row's article in the row's depot.
    void OuvrirSansFiche(int ligne) override;

    // The current row; -1 once the user is asked to pick one.
    int LigneChoisie();
    // The form of the row's article.
    void OuvrirArticle(int ligne);
};

} // namespace zov
