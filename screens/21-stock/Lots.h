#pragma once
// The breakdown of a stock line into batches or serial numbers, in four
// modes: batches brought in (typed), batches taken (those of the depot),
// serials brought in (typed, one unit each), serials taken (ticked).
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"

#include <QVector>

namespace zov {

class TZov_Tableau;
class TxFenetreDialogue;

enum class TxModeLots { mlLotsEntree, mlLotsSortie, mlSeriesEntree, mlSeriesSortie };

TxModeLots ModeLots(const TxLignePiece& ligne, int32_t sens);

class TxDialogueLots {
public:
    // lots and series: what the depot holds (the taking modes);
    // emplacements: the depot's active places an entry may put its parts in.
    TxDialogueLots(const TxLignePiece& ligne, TxModeLots mode, const QVector<TxLotEnStock>& lots,
                   const QVector<TxSerieEnStock>& series, const QVector<TxCodeLibelle>& emplacements = {});
    ~TxDialogueLots();

    TxModeLots Mode() const { return FMode; }
    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Tableau* Tableau() const { return FTab; }
    int NbLignes() const { return int(FLignes.size()); }

    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    // Empty when the parts make the line's quantity.
    QString Controler() const;
    QVector<TxVentilation> Ventilation() const;
    // Modal; false when cancelled.
    bool Executer(QVector<TxVentilation>& ventilation);

private:
    struct Ligne {
        TxVentilation V;
        double Disponible = 0;
    };
    bool Saisies() const { return FMode == TxModeLots::mlLotsEntree || FMode == TxModeLots::mlSeriesEntree; }
    void AssurerLigneVide();
    int ColonneEmplacement() const;

    TxModeLots FMode;
    double FQuantite = 0;
    QVector<Ligne> FLignes;
    QVector<TxCodeLibelle> FEmplacements;
    TxFenetreDialogue* FForm = nullptr;
    TZov_Tableau* FTab = nullptr;
};

} // namespace zov
