#pragma once
// The supplier side of the payments: the list of supplier payments and the
// schedule of the open supplier instalments, twins of the customer screens
// without dunning, statements or indemnity.
#include "screens/23-payments/Echeancier.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueReglementsFournisseurs : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueReglementsFournisseurs(QWidget* parent = nullptr);
    static QString Sql();
    bool Executer(const QString& cle) { return ExecuterAction(cle); }

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("ANNULER_REGLEMENT")};
    }
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_REGLEMENT"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString&) override { return false; }
    bool ConfirmerSuppression(int) override { return true; }
    void OuvrirSansFiche(int) override { ExecuterAction(QStringLiteral("OUVRIR")); }

private:
    void Annuler();
};

class TxVueEcheancierFournisseurs : public TxVueEcheancier {
    Q_OBJECT
public:
    explicit TxVueEcheancierFournisseurs(QWidget* parent = nullptr);
    static QString Sql();

protected:
    TxCote Cote() const override;
    QString SqlListe() override { return Sql(); }
    void DefinirColonnes() override;
};

} // namespace zov
