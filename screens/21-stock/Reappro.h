#pragma once
// The replenishment list ("STOCKS.REAPPRO"): the stock rows below the rule
// picked (negative physical or theoretical stock, under the minimum or the
// maximum), with the quantity to order and the main supplier; its button
// turns the whole mode and depot into draft supplier orders.
#include "screens/21-stock/LignesStock.h"

#include <cstdint>

namespace zov {

class TZov_Etiquette;
class TZov_ListeDeroulante;

// The data layer's index of a mode code: PHYSIQUE 0, THEORIQUE 1, MINIMUM 2,
// MAXIMUM 3; any other text counts as MINIMUM.
int32_t IndexModeReappro(const QString& code);
QString DescriptionModeReappro(int32_t mode);

class TxVueReappro : public TxVueLignesStock {
    Q_OBJECT
public:
    explicit TxVueReappro(QWidget* parent = nullptr);

    TZov_ListeDeroulante* ListeMode() const { return FListeMode; }
    TZov_ListeDeroulante* ListeDepot() const { return FListeDepot; }
    TZov_Etiquette* EtiMode() const { return FEtiMode; }
    int32_t Mode() const;
    int32_t IdDepot() const;
    void ChangerMode();
    void Commander();
    bool ExecuterAction(const QString& cle) override;

protected:
    QString SqlListe() override;
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    void PlacerEntete(const QRect& rect) override;

private:
    void MajMode();

    TZov_ListeDeroulante* FListeMode = nullptr;
    TZov_ListeDeroulante* FListeDepot = nullptr;
    TZov_Etiquette* FEtiMode = nullptr;
};

} // namespace zov
