#pragma once
// The currencies' list ("PARAM.DEVISES"): each currency with today's rate,
// the one dated on or before today, and its parity line; a currency that no
// rate applies to today is greyed; its form, with the dated rates.
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/TablesReference.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

#include <QVector>

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Liste;
class TZov_Nombre;

class TxVueDevises : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueDevises(QWidget* parent = nullptr);
};

class TxVueFicheDevise : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheDevise(QWidget* parent = nullptr);
    const TxDevise& Devise() const { return FDevise; }
    const QVector<TxCoursDevise>& Cours() const { return FCours; }
    TZov_Champ* ChSymbole() const { return FChSymbole; }
    TZov_Nombre* NbDecimales() const { return FNbDecimales; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiParite() const { return FEtiParite; }
    TZov_Liste* ListeCours() const { return FListeCours; }
    TZov_Bouton* BtnNouveauCours() const { return FBtnNouveau; }
    TZov_Bouton* BtnModifierCours() const { return FBtnModifier; }
    TZov_Bouton* BtnSupprimerCours() const { return FBtnSupprimerCours; }
    void NouveauCours();
    void ModifierCours();
    void SupprimerCours();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override { return Rogner(cle).isEmpty(); }
    QString SousTitreFiche() override;
    bool Valider() override;
    TxIdentiteReference Identite() override { return {FDevise.Existant, FDevise.Code, FDevise.Libelle}; }

private:
    void Afficher();
    void AfficherCours();
    bool EstEuro() const;
    TxDevise FDevise;
    QVector<TxCoursDevise> FCours; // ascending dates, as edited
    TZov_Champ* FChSymbole = nullptr;
    TZov_Nombre* FNbDecimales = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiParite = nullptr;
    TZov_Liste* FListeCours = nullptr;
    TZov_Bouton *FBtnNouveau = nullptr, *FBtnModifier = nullptr, *FBtnSupprimerCours = nullptr;
};

// The rate dialog of a currency: a date and what one euro is worth. `edite`
// is the index of the rate being edited in `cours` (it keeps its own date),
// -1 for a new one. A date another rate carries is refused under the date,
// a rate of 0 or less or above 9,999,999.999999 under the value; the dialog
// stays until the entry passes or is cancelled. True with `saisi` filled.
bool xSaisirCoursDevise(const QString& code, const QVector<TxCoursDevise>& cours, int edite, TxCoursDevise& saisi);

} // namespace zov
