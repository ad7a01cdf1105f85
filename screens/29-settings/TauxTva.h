#pragma once
// The VAT rates ("PARAM.TVA"): their list, their form with the per-type
// sale and purchase accounts and the e-invoice category, and the dialog
// that copies a stored rate's accounts onto articles and families.
#include "core/Types.h"
#include "data/reference/Tva.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

#include <QVector>

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;
class TZov_Tableau;

class TxVueTva : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueTva(QWidget* parent = nullptr);
};

// One line of the accounts grid.
struct TxLigneComptes {
    QString TypeArticle, Libelle, Vente, Achat, RacineVente, RacineAchat;
};

class TxVueFicheTva : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheTva(QWidget* parent = nullptr);
    const TxTva& Tva() const { return FTva; }
    const QVector<TxLigneComptes>& Lignes() const { return FLignes; }
    TZov_Nombre* NbTaux() const { return FNbTaux; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Case* CbDefaut() const { return FCbDefaut; }
    TZov_Champ* ChTvaDeductible() const { return FChTvaDeductible; }
    TZov_Champ* ChTvaCollectee() const { return FChTvaCollectee; }
    TZov_Etiquette* EtiAideTva() const { return FEtiAideTva; }
    TZov_Tableau* Tableau() const { return FTableau; }
    TZov_ListeDeroulante* LsCategorieNorme() const { return FLsCategorie; }
    TZov_ListeDeroulante* LsCodeExoneration() const { return FLsExoneration; }
    TZov_Memo* MmMotif() const { return FMmMotif; }
    // The grid's cell writing (sale column 1, purchase column 2).
    bool EcrireCompte(int ligne, int colonne, const QString& valeur, QString& message);
    void ExecuterSecondaire() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override { return Rogner(cle).isEmpty() || Rogner(cle) == QLatin1String("0"); }
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    QString SousTitreFiche() override;
    bool Valider() override;
    // A stored code shown with proposed accounts is not saved yet.
    bool EnregistrableSansModification() override { return FPropositions; }
    TxIdentiteReference Identite() override { return {FTva.Existant, FTva.Code, FTva.Libelle}; }

private:
    void CodeChange();
    void RegleCategorie(bool changer);
    void PoserExoneration(const QString& code);
    void ConstruireLignes();
    void AfficherAide();

    TxTva FTva;
    QVector<TxLigneComptes> FLignes;
    QString FCodePropose;
    bool FChargement = false;
    bool FPropositions = false;
    TZov_Champ *FChTvaDeductible = nullptr, *FChTvaCollectee = nullptr;
    TZov_Nombre* FNbTaux = nullptr;
    TZov_Case *FCbActif = nullptr, *FCbDefaut = nullptr;
    TZov_Etiquette* FEtiAideTva = nullptr;
    TZov_Tableau* FTableau = nullptr;
    TZov_ListeDeroulante *FLsCategorie = nullptr, *FLsExoneration = nullptr;
    TZov_Memo* FMmMotif = nullptr;
};

// Copies a stored rate's per-type accounts onto its articles and families;
// true when something was published.
bool xPublierComptesTva(const QString& code);

} // namespace zov
