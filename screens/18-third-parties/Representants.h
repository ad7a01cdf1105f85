#pragma once
// The sales representatives: the list "TIERS.REPRESENTANTS" over
// V_REPRESENTANTS and the form "TIERS.REPRESENTANTS.FICHE" (a person: the
// 94-px header with the code only, no company page, « Fiche active » on
// the identity page).
#include "screens/18-third-parties/ListeTiers.h"
#include "ui/forms/FicheTiers.h"

namespace zov {

class TxVueRepresentants : public TxVueListeTiers {
    Q_OBJECT
public:
    explicit TxVueRepresentants(QWidget* parent = nullptr);

protected:
    QString Vue() override { return QStringLiteral("V_REPRESENTANTS"); }
    QString CleFiche() override { return QStringLiteral("TIERS.REPRESENTANTS.FICHE"); }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheRepresentant : public TxVueFicheTiers {
    Q_OBJECT
public:
    explicit TxVueFicheRepresentant(QWidget* parent = nullptr);
    TZov_Case* CbActive() const { return FCbActive; }
    TZov_ListeDeroulante* LsBareme() const { return FLsBareme; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    QString LibelleCode() override;
    TxObjet Sorte() override;
    bool AvecIdentite() override { return false; }
    bool CodePris(const QString& code, int32_t id) override;

private:
    void Afficher();
    TZov_Case* FCbActive = nullptr;
    // The commission scale the representative follows; empty: none.
    TZov_ListeDeroulante* FLsBareme = nullptr;
};

// The refusal to delete a representative still named, empty when it may go.
QString MotifNonSuppressionRepresentant(int32_t id);

} // namespace zov
