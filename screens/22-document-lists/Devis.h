#pragma once
// The quote list: every quote whatever its date, with copy, transfer,
// deposit invoice, print and delete handed to the editor's operations.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueDevis : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueDevis(QWidget* parent = nullptr);

    void TransfererCourant();

protected:
    // The bar's actions on the current row.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("FACTURE_ACOMPTE")};
    }
    QString SqlListe() override;
    // The quote's own columns and the labels of its joins, without the
    // sub-queries: the quotes come in their date's order by its index.
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    QString ChampCle() override { return QStringLiteral("ID_PIECE"); }
    QString CleFiche() override { return QStringLiteral("VENTES.DEVIS.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    void AjouterBoutonsApresOuvrir() override;
    void AjouterBoutonsActions() override;
    bool AvecMenuImprimer() override { return true; }
    bool ImprimeDesDocuments() override { return true; }
    void ClicImprimer() override;

private:
    TZov_Bouton* FBtTransferer = nullptr;
};

} // namespace zov
