#pragma once
// Reference screens of the catalogue settings, each a list and its record
// form: rounding policies (PARAM.ARRONDIS, the form tries the policy on a
// price while the user types), units of measure (PARAM.UNITES), packaging
// units (CATALOGUE.CONDITIONNEMENTS), all three keyed on their code, and
// workshops (CATALOGUE.ATELIERS), keyed on their id since the code may change.
#include "data/reference/Conditionnements.h"
#include "data/reference/TablesReference.h"
#include "data/vehicles/Ateliers.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;

class TxVueArrondis : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueArrondis(QWidget* parent = nullptr);
};

// The refusal of a policy that prices carry, empty when it may go.
QString xRefusSuppressionArrondi(const QString& code);

class TxVueFicheArrondi : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheArrondi(QWidget* parent = nullptr);

    TZov_Nombre* NbPas() const { return FNbPas; }
    TZov_ListeDeroulante* LsMode() const { return FLsMode; }
    TZov_Nombre* NbTest() const { return FNbTest; }
    TZov_Etiquette* EtiResultat() const { return FEtiResultat; }
    TZov_Etiquette* EtiExplication() const { return FEtiExplication; }
    const TxPolitiqueArrondi& Politique() const { return FP; }

    void EssaiChange();
    void MajEssai();

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    TZov_Nombre *FNbPas = nullptr, *FNbTest = nullptr;
    TZov_ListeDeroulante* FLsMode = nullptr;
    TZov_Etiquette *FEtiResultat = nullptr, *FEtiExplication = nullptr;
    TxPolitiqueArrondi FP;
};

// ----- Units of measure (PARAM.UNITES, PARAM.UNITES.FICHE), keyed on CODE ----------------------

class TxVueUnites : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueUnites(QWidget* parent = nullptr);
};

// The refusal of a unit that articles or packagings carry, empty when it may go.
QString xRefusSuppressionUnite(const QString& code);

class TxVueFicheUnite : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheUnite(QWidget* parent = nullptr);

    TZov_Nombre* NbDecimales() const { return FNbDecimales; }
    TZov_ListeDeroulante* LsCodeNorme() const { return FLsCodeNorme; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }
    const TxUniteMesure& Unite() const { return FU; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    TZov_Nombre* FNbDecimales = nullptr;
    TZov_ListeDeroulante* FLsCodeNorme = nullptr;
    TZov_Etiquette* FEtiUsage = nullptr;
    TxUniteMesure FU;
};

// ----- Packaging units (CATALOGUE.CONDITIONNEMENTS(.FICHE)), keyed on CODE --------------------

class TxVueConditionnements : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueConditionnements(QWidget* parent = nullptr);
};

// The refusal of a packaging unit that articles carry, empty when it may go.
QString xRefusSuppressionConditionnement(const QString& code);

class TxVueFicheConditionnement : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheConditionnement(QWidget* parent = nullptr);

    TZov_ListeDeroulante* LsUnite() const { return FLsUnite; }
    TZov_Nombre* NbQuantite() const { return FNbQuantite; }
    TZov_Nombre* NbTare() const { return FNbTare; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }
    QString SousTitreFiche() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;

private:
    TZov_ListeDeroulante* FLsUnite = nullptr;
    TZov_Nombre *FNbQuantite = nullptr, *FNbTare = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiUsage = nullptr;
    TxConditionnement FC;
};

// ----- Workshops (CATALOGUE.ATELIERS(.FICHE)), keyed on their id; the code may change -----------

class TxVueAteliers : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueAteliers(QWidget* parent = nullptr);
};

class TxVueFicheAtelier : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheAtelier(QWidget* parent = nullptr);

    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }
    const TxAtelier& Atelier() const { return FAtelier; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    void MajUsage();

    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiUsage = nullptr;
    TxAtelier FAtelier;
};

} // namespace zov
