#pragma once
// The tier dialog of a price rule whose mode works by tiers ("Grille des
// paliers"): bounds and values typed in a grid, sorted on leaving a row,
// handed back only when every tier has a bound above zero.
#include "data/catalogue/Tarifs.h"

#include <QString>
#include <QVector>

#include <memory>

namespace zov {

class TxFenetreDialogue;
class TZov_Tableau;

// "1,5" and "1.5" alike, empty as 0; no grouping blanks, no expressions.
bool xLireDecimal(const QString& texte, double& valeur);
// With the dossier's price decimals.
QString xFormatPrix(Monnaie m);

class TxGrilleTarif {
public:
    TxGrilleTarif(const TxReglesTarif& regles, Monnaie prixRevient, bool ttc, double tauxTva, const QString& titre);
    ~TxGrilleTarif();

    TxFenetreDialogue* Fenetre() const { return FFenetre.get(); }
    TZov_Tableau* Tableau() const { return FTab; }
    const QVector<TxPalierTarif>& Paliers() const { return FPaliers; }

    bool LigneVide(int ligne) const;
    void AssurerLigneVide();
    void Trier();
    QString PaliersLire(int ligne, int colonne) const;
    bool PaliersEcrire(int ligne, int colonne, const QString& texte, QString& message);
    void PaliersLigneChangee();
    void RetirerPalier();
    // The tiers to hand back, sorted and without blanks; false with the
    // warning shown when a tier has no bound above zero.
    bool Verifier(QVector<TxPalierTarif>& paliers);

private:
    TxReglesTarif FRegles;
    QVector<TxPalierTarif> FPaliers;
    Monnaie FPR;
    bool FTtc = false;
    double FTaux = 0;
    std::unique_ptr<TxFenetreDialogue> FFenetre;
    TZov_Tableau* FTab = nullptr;
};

// False at once for rules without tiers; true when validated, the rules'
// tiers then replaced and nothing else of them changed.
bool xEditerPaliers(TxReglesTarif& regles, Monnaie prixRevient, bool ttc, double tauxTva, const QString& titre);

} // namespace zov
