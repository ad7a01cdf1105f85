#pragma once
// The suppliers: the list "TIERS.FOURNISSEURS" over V_FOURNISSEURS and the
// form "TIERS.FOURNISSEURS.FICHE" (code, identity, addresses, contacts,
// company data, the record's currency, then "Conditions": family, what
// purchase documents take from it and « Fiche active »; and "Banque").
#include "data/reference/Fournisseurs.h"
#include "screens/18-third-parties/ListeTiers.h"
#include "ui/forms/FicheTiers.h"

namespace zov {

class TZov_Nombre;

class TxVueFournisseurs : public TxVueListeTiers {
    Q_OBJECT
public:
    explicit TxVueFournisseurs(QWidget* parent = nullptr);

protected:
    QString Vue() override { return QStringLiteral("V_FOURNISSEURS"); }
    QString ColonnesEnPlus() override { return QStringLiteral(", V.FAMILLE"); }
    void AjouterColonnesEnPlus() override;
    QString TypeTiers() override { return QStringLiteral("FOURNISSEUR"); }
    QString JointureCles() override { return QStringLiteral(" LEFT JOIN TIERS_FOURNISSEUR F ON F.ID_TIERS = T.ID_TIERS"); }
    QStringList ColonnesClesEnPlus() override { return {QStringLiteral("FAMILLE")}; }
    QString CleFiche() override { return QStringLiteral("TIERS.FOURNISSEURS.FICHE"); }
    // The shipped list of suppliers, as « CLIENTS » is that of customers.
    QString TypeEdition() override { return QStringLiteral("FOURNISSEURS"); }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheFournisseur : public TxVueFicheTiers {
    Q_OBJECT
public:
    explicit TxVueFicheFournisseur(QWidget* parent = nullptr);
    const TxExtFournisseur& Extension() const { return FExt; }
    TZov_ListeDeroulante* LsFamille() const { return FLsFamille; }
    TZov_ListeDeroulante* LsReglement() const { return FLsReglement; }
    TZov_Case* CbActive() const { return FCbActive; }
    TZov_Champ* ChIban() const { return FChIban; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    QString LibelleCode() override;
    TxObjet Sorte() override;
    bool CodePris(const QString& code, int32_t id) override;
    void LireChampsAvis(TxFicheTiers& tiers) override;

private:
    void ConstruireConditions();
    void AfficherConditions();
    void LireConditions();
    void Afficher();
    TxExtFournisseur FExt;
    QScrollArea* FPageConditions = nullptr;
    QScrollArea* FPageBanque = nullptr;
    TZov_ListeDeroulante *FLsFamille = nullptr, *FLsReglement = nullptr;
    TZov_Champ* FChReference = nullptr;
    TZov_Nombre *FNbRemise = nullptr, *FNbEscompte = nullptr, *FNbPort = nullptr, *FNbFranco = nullptr;
    TZov_Nombre *FNbMiniCde = nullptr, *FNbDelai = nullptr;
    TZov_Case* FCbActive = nullptr;
    TZov_Champ *FChIban = nullptr, *FChBic = nullptr, *FChTitulaire = nullptr;
};

// The refusal to delete a supplier that articles still name, empty when it may go.
QString MotifNonSuppressionFournisseur(int32_t id);

} // namespace zov
