#pragma once
// VAT on receipts: the receipts put on documents, split by VAT rate for
// their share of services, rebuilt at each opening and refresh; a line
// opens its payment.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueTvaEncaissements : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueTvaEncaissements(QWidget* parent = nullptr);
    // Rebuilds the table; a failure says so and the table stays as it was.
    static void Recalculer();
    void OuvrirReglement();

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_LIGNE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void AjouterBoutonsActions() override;
    bool ExecuterAction(const QString& cle) override;
    void OuvrirSansFiche(int) override { OuvrirReglement(); }
};

} // namespace zov
