#pragma once
// The "Général" page of the article form, laid out on TxBlocs: cost price,
// valuation and stock, dimensions and weights, sale price, units and
// invoicing. The form fills and reads its controls and answers their
// changes; the page keeps the blocks a rule hides or moves as one.
#include <QObject>
#include <QVector>

#include <functional>

class QScrollArea;
class QWidget;

namespace zov {

class TxVue;
class TZov_Bouton;
class TZov_Case;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

class TxPageGeneraleArticle : public QObject {
public:
    // Every number of the page sends its changes to `nombreChange`.
    TxPageGeneraleArticle(TxVue* fiche, int decimalesPrix, const std::function<void(QObject*)>& nombreChange);

    // The caption placed at a field's left, nullptr without one.
    static QWidget* EtiquetteDe(QWidget* champ);
    // The price incl. tax at the other rates, under the blocks; the page
    // grows with its lines.
    void MontrerAutresTaux(const QString& texte);

    QScrollArea* Page = nullptr;
    TZov_Nombre *NbDerPa = nullptr, *NbPamp = nullptr, *NbFraisPct = nullptr, *NbFrais = nullptr,
                *NbRevient = nullptr, *NbRevientRef = nullptr, *NbCoefficient = nullptr, *NbPrixHt = nullptr,
                *NbPrixTtc = nullptr, *NbMarge = nullptr, *NbMargePct = nullptr, *NbStockMin = nullptr,
                *NbStockMax = nullptr, *NbPeremption = nullptr, *NbEquivStock = nullptr, *NbLongueur = nullptr,
                *NbLargeur = nullptr, *NbEpaisseur = nullptr, *NbPoidsBrut = nullptr, *NbTare = nullptr,
                *NbPoidsNet = nullptr, *NbNbParColis = nullptr, *NbQteMini = nullptr, *NbCoeffFact = nullptr,
                *NbCoutHoraire = nullptr;
    TZov_ListeDeroulante *LsValorisation = nullptr, *LsTva = nullptr, *LsTtcParTaux = nullptr,
                         *LsUniteStock = nullptr, *LsUniteVente = nullptr, *LsAtelier = nullptr,
                         *LsFacturationPoids = nullptr;
    TZov_Case *CbGestionStock = nullptr, *CbPrestationHoraire = nullptr, *CbMoPeinture = nullptr,
              *CbFabricationPrealable = nullptr;
    TZov_Bouton* BtRecalculRef = nullptr;
    TZov_Etiquette *EtiCoutApproche = nullptr, *EtiAutresTaux = nullptr;
    QVector<QWidget*> CoutsEtMarges;   // hidden without the purchase-price right
    QVector<QWidget*> BlocDimensions;  // "Dimensions et poids"
    QVector<QWidget*> BlocFacturation; // "Facturation" and below, third column
    QVector<QWidget*> CoutHoraire;     // the hourly cost and its caption
};

} // namespace zov
