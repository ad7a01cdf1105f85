/*
 * Declares the list and the form of the rate grids. The form keeps the loaded grid in memory and
 * derives the rest from it: column ranks, eclipsed rows and defects. The accessors and the sheet's
 * event methods are public, so the form can be driven without the mouse.
 */
#pragma once
// The carrier rate grids ("PARAM.GRILLES_TRANSPORT"): their list and their
// form, built around a slices sheet kept sorted, with each slice's lower end,
// the slices that never apply, and plain advice on what the grid charges.
#include "core/Types.h"
#include "data/reference/Transport.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

class TxVueGrillesTransport : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueGrillesTransport(QWidget* parent = nullptr);
};

class TxVueFicheGrilleTransport : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheGrilleTransport(QWidget* parent = nullptr);
    const TxGrilleTransport& Grille() const { return FG; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_ListeDeroulante* LsCalcul() const { return FLsCalcul; }
    TZov_ListeDeroulante* LsTypeTarif() const { return FLsTypeTarif; }
    TZov_Etiquette* EtiAide() const { return FEtiAide; }
    TZov_Tableau* Tableau() const { return FTableau; }
    TZov_Bouton* BtAjouter() const { return FBtAjouter; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    // The sheet's events, reachable by tests.
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    bool NouvelleLigne();
    void LigneChangee(int ligne);
    // Reads the flags as of the last refresh; a row outside them counts as not eclipsed.
    bool LigneEclipsee(int ligne) const { return ligne >= 0 && ligne < FEclipsees.size() && FEclipsees[ligne]; }
    int ColBas() const { return FColBas; }
    int ColBorne() const { return FColBorne; }
    int ColMontant() const { return FColMontant; }
    int ColPct() const { return FColPct; }
    int ColComp() const { return FColComp; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    // Both an empty key and "0" ask for a new grid.
    bool EstNouvelle(const QString& cle) override { return Rogner(cle).isEmpty() || Rogner(cle) == QLatin1String("0"); }
    QString SousTitreFiche() override;
    bool Valider() override;
    TxIdentiteReference Identite() override { return {FG.Existant, FG.Code, FG.Libelle}; }

private:
    TxCalculPort Critere() const;
    void Actualiser();
    void ConstruireColonnes();
    void Retirer();
    QString FormaterBorne(double v, bool symbole) const;
    TxDefautsPort Defauts(TxCalculPort k) const;

    TxGrilleTransport FG;
    // Rank of each column on the sheet, or -1 when the criterion has no such column.
    int FColBas = -1, FColBorne = -1, FColMontant = -1, FColPct = -1, FColComp = -1;
    // True while the rows are being sorted, to block a nested sort.
    bool FEnTri = false;
    // The criterion the columns were built for, as an int so that -1 can mean none yet.
    int FCritereColonnes = -1;
    // Defects the user has already agreed to save with; emptied by a load, but kept across a save.
    TxDefautsPort FDefautsSignales;
    // True when another grid uses this one as its complement, which makes a missing ceiling
    // acceptable.
    bool FEstComplementaire = false;
    // One flag per slice, in row order, recomputed whenever the slices change.
    QVector<bool> FEclipsees;
    TZov_Case* FCbActif = nullptr;
    TZov_ListeDeroulante *FLsCalcul = nullptr, *FLsTypeTarif = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    TZov_Tableau* FTableau = nullptr;
    TZov_Bouton *FBtAjouter = nullptr, *FBtRetirer = nullptr;
};

// The refusal of a used grid's delete, for n carriers or grids.
QString RefusGrilleTransport(int32_t n);

} // namespace zov
