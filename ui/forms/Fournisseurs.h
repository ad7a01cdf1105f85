#pragma once
// The least supplier screens on the shared third-party form: the list
// "TIERS.FOURNISSEURS" over V_FOURNISSEURS and its record form
// "TIERS.FOURNISSEURS.FICHE" (code, identity, addresses, contacts, company
// data and the record's currency). The supplier-only fields come with the
// customer and supplier screens.
#include "data/reference/Fournisseurs.h"
#include "ui/forms/FicheTiers.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueFournisseurs : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueFournisseurs(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_TIERS"); }
    QString CleFiche() override { return QStringLiteral("TIERS.FOURNISSEURS.FICHE"); }
    QString NomSingulier() override;
    QString NomPluriel() override;
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheFournisseur : public TxVueFicheTiers {
    Q_OBJECT
public:
    explicit TxVueFicheFournisseur(QWidget* parent = nullptr);
    const TxExtFournisseur& Extension() const { return FExt; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    void ChoisirDevise() override;
    QString LibelleCode() override;
    bool CodePris(const QString& code, int32_t id) override;

private:
    TxExtFournisseur FExt;
};

// Registers both screens in the view registry.
void InstallerEcransFournisseurs();

} // namespace zov
