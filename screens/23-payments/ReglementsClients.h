#pragma once
// Customer payments: the list with their state, what is set on documents
// and what is left as credit; a new one, one opened (provisional: changed,
// else read), a validated one cancelled by its opposite. The list never
// deletes: a blocked payment says why, a free one opens in its entry.
#include "data/payments/Financier.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueReglementsClients : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueReglementsClients(QWidget* parent = nullptr);
    static QString Sql();
    // The light read of keys: the list's own columns, no sub-query.
    static QString SqlDesCles();
    static QStringList Legeres();
    // The totals' statement and the columns it filters on: its sums are
    // the list's without a sub-query per payment.
    static QString SqlDesTotaux();
    static QString SqlDesTotauxSansFiltre();
    static QStringList FiltresDesTotaux();
    void ClicNouveau();
    void ClicOuvrir();
    void ClicSupprimer();
    void ClicAnnuler();
    void ClicFactureElectronique();

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("ANNULER_REGLEMENT")};
    }
    QString SqlListe() override { return Sql(); }
    QString SqlCles() override { return TxVueReglementsClients::SqlDesCles(); }
    QStringList ColonnesLegeres() override { return TxVueReglementsClients::Legeres(); }
    QString ChampCle() override { return QStringLiteral("ID_REGLEMENT"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    bool ExecuterAction(const QString& cle) override;
    // The common delete path never deletes a payment, nor asks first.
    bool SupprimerCle(const QString&) override { return false; }
    bool ConfirmerSuppression(int) override { return true; }
    void OuvrirSansFiche(int) override { ClicOuvrir(); }

private:
    // The current payment's id; 0, said, when there is no current row.
    qint64 IdChoisi() const;
    // The current payment read afresh; false (said) when none or gone.
    bool LireCourant(TxReglement& r);
};

} // namespace zov
