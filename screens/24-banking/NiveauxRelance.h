/*
 * Declares the list of dunning levels and the form that edits one of them. The form works on a
 * single record: Charger reads or creates it, Afficher copies it to the controls, and Ecrire
 * collects the controls into a copy that replaces it once saved. The identity and the tab title
 * come from that record, while the subtitle reads the controls.
 */
#pragma once
// The dunning-level screens: the levels a reminder climbs, 1 to 9, each its
// delay, texts, print variant and options.
#include "data/payments/NiveauxRelance.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

// Forward declarations are enough, as the header only uses pointers to these controls.
class TZov_Case;
class TZov_Champ;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;

class TxVueNiveauxRelance : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueNiveauxRelance(QWidget* parent = nullptr);
};

// The letter's text without its trailing blanks and empty lines.
QString SansFinVide(const QString& texte);

class TxVueFicheNiveauRelance : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheNiveauRelance(QWidget* parent = nullptr);
    // Gives the record as last loaded or saved; edits in progress are found only in the controls.
    const TxNiveauRelance& Niveau() const { return FNiveau; }
    TZov_Nombre* NbNiveau() const { return FNbNiveau; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Nombre* NbDelai() const { return FNbDelai; }
    TZov_Memo* MmLettre() const { return FMmLettre; }
    TZov_Champ* ChObjet() const { return FChObjet; }
    TZov_Memo* MmCourriel() const { return FMmCourriel; }
    TZov_ListeDeroulante* LsModele() const { return FLsModele; }
    TZov_Case* CbActif() const { return FCbActif; }
    QString TitreOnglet() override;
    void MajIndicationDelai();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    void Afficher();

    TxNiveauRelance FNiveau;
    // Null until the constructor's body places the controls.
    TZov_Nombre *FNbNiveau = nullptr, *FNbDelai = nullptr;
    TZov_Champ *FChLibelle = nullptr, *FChObjet = nullptr;
    TZov_Memo *FMmLettre = nullptr, *FMmCourriel = nullptr;
    TZov_ListeDeroulante* FLsModele = nullptr;
    TZov_Case *FCbPenalites = nullptr, *FCbIndemnite = nullptr, *FCbFactures = nullptr, *FCbActif = nullptr;
};

} // namespace zov
