#pragma once
// The vehicle record form "VEHICULES.FICHIER.FICHE": the header (identity,
// holder, vehicle, follow-up), the registration-certificate page, the page
// of paint, notes and previous plates and holders; the identity checks, the
// VIN advice, the summary line and the secondary action that prepares a
// repair order or an internal transfer. The stock vehicle's form derives
// from it: it builds through Construire, which the most derived constructor
// calls last, so that the virtual zones reach the final class.
#include "data/vehicles/Vehicules.h"
#include "ui/forms/Fiche.h"

#include <QVector>

class QScrollArea;

namespace zov {

class TxBlocs;
class TxCadreGaranties;
class TxPageDocumentsVehicule;
class TxPageEntretien;
class TxPageRevientVehicule;
class TxPagePiecesJointesVehicule;
class TZov_Case;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;
class TZov_Plaque;
class TZov_Tableau;
struct TxLigneChoix;

// The active customers' pick dialog, the search bound to :F.
bool ChoisirClientActif(const QString& titre, TxLigneChoix& ligne);
QString SqlChoixClientActif();
// A number of a 32-bit field, rounded; refused with the field's name above
// the range.
int32_t Entier32(double valeur, const QString& champ);

class TxVueFicheVehicule : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheVehicule(QWidget* parent = nullptr);

    const TxVehicule& Vehicule() const { return FVehicule; }
    TZov_Plaque* ChImmat() const { return FChImmat; }
    TZov_ListeDeroulante* LsClient() const { return FLsClient; }
    TZov_ListeDeroulante* LsMarque() const { return FLsMarque; }
    TZov_ListeDeroulante* LsModele() const { return FLsModele; }
    TZov_Champ* ChVin() const { return FChVin; }
    TZov_Champ* ChVersion() const { return FChVersion; }
    TZov_Nombre* NbKm() const { return FNbKm; }
    TZov_ListeDeroulante* LsEnergie() const { return FLsEnergie; }
    TZov_ListeDeroulante* LsGenre() const { return FLsGenre; }
    TZov_ListeDeroulante* LsPeinture() const { return FLsPeinture; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiResume() const { return FEtiResume; }
    TZov_Etiquette* EtiConseil() const { return FEtiConseil; }
    TZov_Champ* ChCnit() const { return FChCnit; }
    TZov_Nombre* NbF2() const { return FNbF2; }
    TZov_Nombre* NbCylindree() const { return FNbCylindree; }
    TZov_Nombre* NbPuissanceKw() const { return FNbPuissanceKw; }
    TZov_Memo* MmNote() const { return FMmNote; }
    TZov_Tableau* TabHistorique() const { return FTabHistorique; }
    TZov_Bouton* BtRetirerAvant() const { return FBtRetirerAvant; }
    QScrollArea* PageCarte() const { return FPageCarte; }
    QScrollArea* PageNotes() const { return FPageNotes; }
    TxPageEntretien* PageEntretien() const { return FPageEntretien; }
    TxCadreGaranties* CadreGaranties() const { return FCadreGaranties; }
    TxPagePiecesJointesVehicule* PagePiecesJointes() const { return FPagePiecesJointes; }
    TxPageDocumentsVehicule* PageDocuments() const { return FPageDocuments; }
    TxPageRevientVehicule* PageRevient() const { return FPageRevient; }
    // The cost-price section: shown for a garage vehicle or when it holds
    // data, never without the right to see purchase prices.
    virtual void MontrerPrixRevient();
    const QVector<TxEtatAnterieur>& Historique() const { return FHistorique; }

    void ChoisirLigneAvant(int ligne);
    void RetirerLigneAvant();
    void GererMarque();
    void GererModele();
    void ChercherClient();
    void DonneesChangeesAilleurs(const QString& cle) override;
    QString TitreOnglet() override;

protected:
    // Leaves the build to the derived constructor (Construire).
    TxVueFicheVehicule(QWidget* parent, bool construire);
    void Construire();

    virtual bool AvecClient() { return true; }
    virtual void AjouterZonesSansClient(TxBlocs& blocs) { (void)blocs; }
    virtual void AjouterZonesSuivi(TxBlocs& blocs) { (void)blocs; }
    virtual void AjouterZonesCarteGrise(TxBlocs& blocs) { (void)blocs; }
    virtual int32_t EnregistrerVehicule(TxVehicule& vehicule) { return TxVehicules::Enregistrer(vehicule); }
    // False where another page holds the purchase: the form then has no
    // cost-price page (PageRevient answers nullptr). Asked while building.
    virtual bool AvecPrixRevient() { return true; }

    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterSecondaire() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    void ConstruireEntete();
    void ConstruireCarte();
    void ConstruireNotes();
    QScrollArea* Page(int hauteur);
    void RemplirListesFixes();
    void Afficher();
    void AfficherCarte();
    void LireCarte();
    void ChargerMarques();
    void ChargerModeles(int32_t id, const QString& libelle);
    void ChargerPeintures(int32_t id);
    void ModelesRecharges();
    void MarqueChoisie();
    void ControlerVin();
    void MajResume();
    void MajHistorique();
    void PlacerResume();

    QScrollArea *FPageCarte = nullptr, *FPageNotes = nullptr;
    TZov_Plaque* FChImmat = nullptr;
    TZov_ListeDeroulante *FLsClient = nullptr, *FLsMarque = nullptr, *FLsModele = nullptr;
    TZov_Champ *FChVersion = nullptr, *FChVin = nullptr;
    TZov_Date* FDtMec = nullptr;
    TZov_ListeDeroulante *FLsEnergie = nullptr, *FLsGenre = nullptr, *FLsCompteur = nullptr;
    TZov_Nombre *FNbKm = nullptr, *FNbHeures = nullptr;
    TZov_Date* FDtReleve = nullptr;
    TZov_Champ* FChParc = nullptr;
    TZov_ListeDeroulante* FLsCritair = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette *FEtiResume = nullptr, *FEtiConseil = nullptr;
    int FYResume = 0;
    TZov_Champ *FChAncienneImmat = nullptr, *FChTypeVariante = nullptr, *FChCnit = nullptr;
    TZov_Nombre *FNbF1 = nullptr, *FNbF2 = nullptr, *FNbF3 = nullptr, *FNbG = nullptr, *FNbG1 = nullptr;
    TZov_Date* FDtCertificat = nullptr;
    TZov_Champ *FChCategorie = nullptr, *FChCarrosserieCe = nullptr, *FChCarrosserie = nullptr, *FChReception = nullptr;
    TZov_Nombre *FNbCylindree = nullptr, *FNbPuissanceKw = nullptr, *FNbPuissanceFisc = nullptr,
                *FNbPlacesAssises = nullptr, *FNbPlacesDebout = nullptr, *FNbSonore = nullptr, *FNbRegime = nullptr,
                *FNbCo2 = nullptr;
    TZov_Champ* FChClasseEnv = nullptr;
    TZov_Etiquette* FEtiRappel = nullptr;
    TZov_Champ *FChCouleur = nullptr, *FChCodeCouleur = nullptr;
    TZov_ListeDeroulante* FLsPeinture = nullptr;
    TZov_Tableau* FTabHistorique = nullptr;
    TZov_Bouton* FBtRetirerAvant = nullptr;
    TZov_Memo* FMmNote = nullptr;
    QVector<TxEtatAnterieur> FHistorique;
    int FLigneAvant = -1;
    TxPageEntretien* FPageEntretien = nullptr;
    TxCadreGaranties* FCadreGaranties = nullptr;
    TxPagePiecesJointesVehicule* FPagePiecesJointes = nullptr;
    TxPageDocumentsVehicule* FPageDocuments = nullptr;
    TxPageRevientVehicule* FPageRevient = nullptr;
    TxVehicule FVehicule;
    QVector<int32_t> FModelesProposes;
    bool FAttendModele = false;
};

} // namespace zov
