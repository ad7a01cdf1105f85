#pragma once
// The article form's stock pages: the stock depot by depot with the
// per-depot thresholds, by range combination, the storage locations, and
// the lots or serial numbers of the form's article. Quantities only change
// through movements; thresholds and locations are written at once, outside
// the form's save.
#include "data/catalogue/Articles.h"
#include "data/catalogue/Stocks.h"

#include <QObject>
#include <QVector>

class QScrollArea;
class QWidget;

namespace zov {

class TxVueFiche;
class TZov_Bouton;
class TZov_Etiquette;
class TZov_Tableau;

class TxPagesStockArticle : public QObject {
public:
    TxPagesStockArticle(TxVueFiche* fiche, const TxArticle& article);

    // Read again for the article, then laid out; the sections renamed or shown.
    void Montrer();
    QString DepotsLire(int ligne, int colonne) const;
    bool DepotsEcrire(int ligne, int colonne, const QString& texte, QString& message);
    QString GammesStockLire(int ligne, int colonne) const;
    QString EmplLire(int ligne, int colonne) const;
    QString SuiviLire(int ligne, int colonne) const;
    // The locations the pick offers: active, in an active depot, not linked yet.
    QString SqlEmplacementsLibres() const;
    void EmplAjouter();
    bool LierEmplacement(int32_t idEmplacement);
    void EmplRetirer();
    void BasculerSuivi();
    const QVector<TxStockDepot>& Stocks() const { return FStocks; }

    QScrollArea *Depots = nullptr, *Suivi = nullptr;
    bool MultiDepot = false; // read by the form with the article

private:
    void Disposer();

    TxVueFiche* FFiche;
    const TxArticle& FArticle;
    QWidget* FPageDepots = nullptr;
    TZov_Etiquette *FEtiDepots = nullptr, *FEtiGammesStock = nullptr, *FEtiEmpl = nullptr, *FEtiSuivi = nullptr;
    TZov_Tableau *FTabDepots = nullptr, *FTabGammesStock = nullptr, *FTabEmpl = nullptr, *FTabSuivi = nullptr;
    TZov_Bouton *FBtEmplAjouter = nullptr, *FBtEmplRetirer = nullptr, *FBtSuiviTout = nullptr;
    QVector<TxStockDepot> FStocks;
    QVector<bool> FEnInventaire;
    QVector<TxStockCombinaison> FStockGammes;
    QVector<TxEmplacementArticle> FEmpl;
    QVector<TxLotEnStock> FLots;
    QVector<TxSerieEnStock> FSeries;
    bool FSuiviTout = false;
    bool FDepotsEnRecomposition = false;
};

} // namespace zov
