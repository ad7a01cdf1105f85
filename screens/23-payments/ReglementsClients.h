#pragma once
// Customer payments: the list with their state and what is set on
// documents; a new one, one opened (provisional: changed, else read), a
// validated one cancelled by its opposite. The list never deletes.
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
    qint64 IdCourant() const;
    void ClicNouveau();
    void ClicOuvrir();
    void ClicAnnuler();
    void ClicFactureElectronique();

protected:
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
    bool SupprimerCle(const QString& cle) override;
    void OuvrirSansFiche(int) override { ClicOuvrir(); }
};

} // namespace zov
