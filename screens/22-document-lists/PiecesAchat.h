#pragma once
// The purchase document lists: the sales lists' toolbar, actions, printing,
// deletion and layout over PIECES_ACHAT and supplier columns; the supplier
// invoices also make an invoice from a received one.
#include "screens/22-document-lists/PiecesVente.h"

namespace zov {

class TxVuePiecesAchat : public TxVuePiecesVente {
    Q_OBJECT
public:
    using TxVuePiecesVente::TxVuePiecesVente;

protected:
    QString SqlListe() override;
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    void DefinirColonnes() override;
};

class TxVueDemandesPrix : public TxVuePiecesAchat {
    Q_OBJECT
public:
    explicit TxVueDemandesPrix(QWidget* parent = nullptr);
};
class TxVueCommandesFournisseur : public TxVuePiecesAchat {
    Q_OBJECT
public:
    explicit TxVueCommandesFournisseur(QWidget* parent = nullptr);
};
class TxVueBonsReception : public TxVuePiecesAchat {
    Q_OBJECT
public:
    explicit TxVueBonsReception(QWidget* parent = nullptr);
};
class TxVueRenvois : public TxVuePiecesAchat {
    Q_OBJECT
public:
    explicit TxVueRenvois(QWidget* parent = nullptr);
};
class TxVueFacturesFournisseur : public TxVuePiecesAchat {
    Q_OBJECT
public:
    explicit TxVueFacturesFournisseur(QWidget* parent = nullptr);
    // The received-invoice dialog, then the invoice it made.
    void FactureRecue();

protected:
    bool ExecuterAction(const QString& cle) override;
    void AjouterBoutonsApresNouveau() override;
};

} // namespace zov
