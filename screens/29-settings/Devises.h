#pragma once
// The currencies' list ("PARAM.DEVISES"): each currency with today's rate,
// the one dated on or before today, and its parity line; a currency that no
// rate applies to today is greyed. Its form is still to come.
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/TablesReference.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

#include <QVector>

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Liste;
class TZov_Nombre;

class TxVueDevises : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueDevises(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("CODE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.DEVISES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheDevise : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheDevise(QWidget* parent = nullptr);
    const TxDevise& Devise() const { return FDevise; }
    const QVector<TxCoursDevise>& Cours() const { return FCours; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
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
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override { return Rogner(cle).isEmpty(); }
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    QString Designation() override;

private:
    void Afficher();
    void AfficherCours();
    bool EstEuro() const;
    TxDevise FDevise;
    QVector<TxCoursDevise> FCours; // ascending dates, as edited
    TZov_Champ *FChCode = nullptr, *FChLibelle = nullptr, *FChSymbole = nullptr;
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
