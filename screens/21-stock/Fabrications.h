#pragma once
// The manufacturing list "STOCKS.FABRICATIONS": orders and slips, newest
// first; it opens the manufacturing form to plan, make or see one, turns a
// valid order into a slip, and cancels (never deletes) a document.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueFabrications : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueFabrications(QWidget* parent = nullptr);

    // Public for the tests: the toolbar's actions.
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    QStringList ClesNouveau() override { return {QStringLiteral("NOUVEAU"), QStringLiteral("BON_NOUVEAU")}; }

protected:
    // The bar's actions on the current row.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("TRANSFORMER")};
    }
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_PIECE"); }
    QString CleFiche() override { return QStringLiteral("STOCKS.FABRICATIONS.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void AjouterBoutonsActions() override;
    QString LibelleNouveau() override;
    void AjouterBoutonsApresNouveau() override;

private:
    void Ouvrir(const QString& cleFiche);
    void Transformer();
};

} // namespace zov
