#pragma once
// The "Ingrédients peinture" box of a body-shop document: the computation
// vehicle by vehicle, the document's own caps instead of the dossier's, and a
// recomputation at the current paint tariffs. It works on its own copy of
// the document and hands back only the ingredients and the two free footer
// lines.
#include "data/documents/Ventes.h"

namespace zov {

class TxFenetreDialogue;
class TZov_Case;
class TZov_Etiquette;
class TZov_Nombre;
class TZov_Tableau;

// One run of the box; the window is built by the constructor.
class TxBoiteIngredients {
public:
    explicit TxBoiteIngredients(const TxPieceVente& piece);
    ~TxBoiteIngredients();
    TxBoiteIngredients(const TxBoiteIngredients&) = delete;
    TxBoiteIngredients& operator=(const TxBoiteIngredients&) = delete;

    // Modal run; true when validated and the ingredients differ from the
    // document's.
    bool Executer();
    // The texts of the table's cells (the details, or one empty row).
    QString TexteCellule(int ligne, int colonne) const;
    void Montrer();
    void PlafondsChange(bool depuisCase);
    void Recalculer();
    // Step of the validation: the last typed caps taken, then compared.
    bool Differe();

    TxFenetreDialogue* Form = nullptr;
    TxPieceVente Piece;
    TZov_Tableau* Tab = nullptr;
    TZov_Etiquette *EtiCalcule = nullptr, *EtiMin = nullptr, *EtiMax = nullptr, *EtiRetenu = nullptr,
                   *EtiPlace = nullptr;
    TZov_Case* CbPropres = nullptr;
    TZov_Nombre *NbMin = nullptr, *NbMax = nullptr;
    bool Modifiable = false;
    bool EnMontre = false;

private:
    void Construire();
    void MontrerRetenu();
    TxIngredientsPiece FAvant;
};

// Runs the box on a copy of the document; true, with its ingredients and
// both free lines replaced, when validated with a change.
bool xSaisirIngredients(TxPieceVente& piece);

// "Montant retenu : %s" and which cap applied.
QString TexteMontantRetenu(const TxIngredientsPiece& ingredients);
// Hours as the box shows them ("1,50 h"), empty near zero.
QString TexteHeuresIngredients(double heures);
// "10 %  ·  -1,50 h", empty when both are zero.
QString TexteTauxHeures(double taux, double heures);

} // namespace zov
