/*
 * Declares the carriers' list and form, both built on the shared third-party classes and adding to
 * them the rate grid. The list supplies its view, its extra column and its form's key through
 * overrides; the form adds one page and the FExt record.
 */
#pragma once
// The carriers: the list "TIERS.TRANSPORTEURS" over V_TRANSPORTEURS and the
// form "TIERS.TRANSPORTEURS.FICHE": the shared identity and company pages,
// then "Conditions" with the rate grid and « Fiche active ».
#include "data/reference/Transporteurs.h"
#include "screens/18-third-parties/ListeTiers.h"
#include "ui/forms/FicheTiers.h"

namespace zov {

class TxVueTransporteurs : public TxVueListeTiers {
    Q_OBJECT
public:
    explicit TxVueTransporteurs(QWidget* parent = nullptr);

protected:
    QString Vue() override { return QStringLiteral("V_TRANSPORTEURS"); }
    // Continues a list of SQL columns, hence the leading comma; V is the alias of the view.
    // AjouterColonnesEnPlus declares the matching column on screen.
    QString ColonnesEnPlus() override { return QStringLiteral(", V.CODE_GRILLE"); }
    void AjouterColonnesEnPlus() override;
    QString CleFiche() override { return QStringLiteral("TIERS.TRANSPORTEURS.FICHE"); }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheTransporteur : public TxVueFicheTiers {
    Q_OBJECT
public:
    explicit TxVueFicheTransporteur(QWidget* parent = nullptr);
    TZov_ListeDeroulante* LsGrille() const { return FLsGrille; }
    TZov_Case* CbActive() const { return FCbActive; }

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

private:
    void Afficher();
    void LireConditions();
    // The carrier's own fields, grid code included; loaded and saved along with FTiers.
    TxExtTransporteur FExt;
    QScrollArea* FPageConditions = nullptr;
    // Set in the constructor, like the two members around it.
    TZov_ListeDeroulante* FLsGrille = nullptr;
    TZov_Case* FCbActive = nullptr;
};

// Empty when the carrier may be deleted, otherwise the refusal to show.
QString MotifNonSuppressionTransporteur(int32_t id);

} // namespace zov
