#pragma once
// Two small dialogs of the stock vehicle's purchase page: the identity
// document the seller showed (printed by the police book), and the help
// telling which VAT the resale takes, with the margin VAT worked out on the
// vehicle's own figures when they allow it.
#include "data/vehicles/VO.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace zov {

class TxFenetreDialogue;
class TZov_Champ;
class TZov_Date;
class TZov_ListeDeroulante;
class TZov_Tableau;

// The amount without "€" nor the blanks around it, for a calculation line.
QString MontantSansSymbole(Monnaie montant);
// 1 + rate / 100 with two to four decimals.
QString CoefficientTva(double taux);

class TxBoitePiece {
public:
    explicit TxBoitePiece(const TxVehiculeParc& parc);
    ~TxBoitePiece();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_ListeDeroulante* ZoneNature() const { return FLsNature; }
    TZov_Champ* ZoneNumero() const { return FChNumero; }
    TZov_Date* ZoneDate() const { return FDtDate; }
    TZov_Champ* ZoneAutorite() const { return FChAutorite; }
    // Only the four document fields change.
    void Lire(TxVehiculeParc& parc) const;

private:
    std::unique_ptr<TxFenetreDialogue> FForm;
    TZov_ListeDeroulante* FLsNature = nullptr;
    TZov_Champ* FChNumero = nullptr;
    TZov_Date* FDtDate = nullptr;
    TZov_Champ* FChAutorite = nullptr;
};

class TxBoiteAideTva {
public:
    explicit TxBoiteAideTva(const TxVehiculeParc& parc);
    ~TxBoiteAideTva();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_Tableau* Tableau() const { return FTab; }
    const QStringList& Calcul() const { return FCalcul; }
    // Empty outside the grid.
    QString Cellule(int ligne, int colonne) const;

private:
    std::unique_ptr<TxFenetreDialogue> FForm;
    TZov_Tableau* FTab = nullptr;
    QVector<QStringList> FLignes;
    QStringList FCalcul;
};

} // namespace zov
