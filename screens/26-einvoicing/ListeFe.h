#pragma once
// The list "Facture électronique" (VENTES.FACTURE_ELECTRONIQUE): where the
// sales documents stand with e-invoicing, in two tabs, "À déposer" (with the
// receipts still to declare, keyed minus their allocation id) and
// "Déposées". Nothing is ever deleted from it.
#include "ui/lists/Fichier.h"

namespace zov {

class TZov_Sections;

class TxVueFactureElectronique : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueFactureElectronique(QWidget* parent = nullptr);

    TZov_Sections* Onglets() const { return FOnglets; }
    void Activer() override;
    // Public for the tests: the toolbar's actions and the row activation.
    bool ExecuterAction(const QString& cle) override;
    void OuvrirSansFiche(int ligne) override;
    // The document of the current row (a receipt: the invoice it pays); 0: none.
    qint64 IdPieceCourante();

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("FE_PIECE")};
    }
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    int HauteurEntete() override;
    void PlacerEntete(const QRect& rect) override;

private:
    bool OngletDeposees() const;
    void ChangementOnglet();
    void MajBoutons();

    TZov_Sections* FOnglets = nullptr;
};

} // namespace zov
