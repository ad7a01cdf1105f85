#pragma once
// The stock vehicle's form "VOVN.PARC.FICHE": the whole vehicle form without
// a holder, plus its stay in the stock (status, kind, entry date, police-book
// number, energy label) and the page "Achat/Vente" with the purchase, the
// sale price, the cost price and the expected margin. Its record key is the
// stock id; the vehicle and its stock record are saved together.
#include "data/vehicles/VO.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/19-vehicles/FicheVehicule.h"

#include <QPointer>
#include <QVector>

#include <functional>

class QScrollArea;

namespace zov {

class TZov_Bouton;
class TZov_Case;
class TZov_Lien;
class TZov_Tableau;
class TxFenetreDialogue;

// For whom a stock vehicle is reserved: a customer of the file, or a name
// typed for someone who is not one (read-only once a customer is chosen).
class TxBoiteReserve {
public:
    TxBoiteReserve(int32_t idClient, const QString& pour);
    ~TxBoiteReserve();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_ListeDeroulante* LsClient() const { return FLsClient; }
    TZov_Champ* ChNom() const { return FChNom; }
    int32_t IdClient() const { return FIdClient; }
    // Trimmed, cut to 80.
    QString Nom() const;
    // A customer the file does not know leaves none chosen.
    void PoserClient(int32_t idClient);
    // The active customers' pick dialog.
    void ChercherClient();

private:
    std::unique_ptr<TxFenetreDialogue> FForm;
    TZov_ListeDeroulante* FLsClient = nullptr;
    TZov_Champ* FChNom = nullptr;
    int32_t FIdClient = 0;
};

// The purchase and sale of one stock record; amounts typed incl. tax under
// the margin scheme, excl. tax with their rates otherwise.
class TxPageAchatVente {
public:
    TxPageAchatVente(QWidget* proprietaire, int largeur, int bas);

    QScrollArea* Page() const { return FPage; }
    void Montrer(const TxVehiculeParc& parc);
    // The page's fields over a copy of the record.
    void Lire(TxVehiculeParc& parc) const;
    void PoserGenre(const QString& genre);
    void Bloquer(bool bloque);
    // False with the field refused when an entry cannot be saved.
    bool Controler();
    void Recalculer();
    // The seller's pick dialog: the suppliers when "Facture d'achat" is
    // ticked, else the customers.
    void ChercherVendeur();
    // Taken only when the file knows it and its kind fits the box.
    void PoserVendeur(int32_t idTiers);
    int32_t IdVendeur() const { return FParc.IdVendeur; }
    bool SurFacture() const;
    bool Bloque() const { return FBloque; }
    // The identity document through its dialog; the one given, trimmed.
    void SaisirPiece();
    void PoserPiece(const TxVehiculeParc& piece);
    void MontrerAideTva();
    // The internal transfers of this stay, then the figures again.
    void RelireCessions(int32_t idVehicule);
    void OuvrirCession();
    const QVector<TxCessionDeVehicule>& ListeCessions() const { return FCessions; }

    std::function<void()> OnModifie, OnSortir, OnVendre, OnGerer;

    TZov_Case* CbFacture = nullptr;
    TZov_Etiquette* EtiTiers = nullptr;
    TZov_ListeDeroulante* LsVendeur = nullptr;
    TZov_Champ* ChNom = nullptr;
    TZov_Etiquette* EtiAdresse = nullptr;
    TZov_Date* DtAchat = nullptr;
    TZov_Nombre* NbKmAchat = nullptr;
    TZov_ListeDeroulante* LsOrigine = nullptr;
    TZov_Nombre *NbAchatHT = nullptr, *NbTauxAchat = nullptr, *NbTvaAchat = nullptr, *NbAchatTTC = nullptr;
    TZov_ListeDeroulante* LsReglement = nullptr;
    TZov_Nombre *NbCessions = nullptr, *NbRevient = nullptr;
    TZov_ListeDeroulante* LsTypeTva = nullptr;
    TZov_Champ* ChCompte = nullptr;
    TZov_Nombre *NbVenteHT = nullptr, *NbTauxVente = nullptr, *NbTvaVente = nullptr, *NbVenteTTC = nullptr;
    TZov_Nombre *NbTauxMarge = nullptr, *NbTvaMarge = nullptr, *NbMarge = nullptr;
    TZov_Etiquette *EtiBase = nullptr, *EtiMarge = nullptr;
    TZov_Bouton *BtVendre = nullptr, *BtSortir = nullptr;
    TZov_ListeDeroulante* LsPiece = nullptr;
    TZov_Lien* LnAide = nullptr;
    TZov_Tableau* TabCessions = nullptr;
    TZov_Bouton* BtOuvrirCession = nullptr;
    TZov_Etiquette* EtiNbCessions = nullptr;

private:
    void MajPiece();
    void MajBoutonOuvrir();
    TxVehiculeParc LirePage() const;
    void PoserTiers(int32_t id, const QString& nom, const QString& adresse);
    void VendeurChoisi();
    void FactureChange();
    void MontrerReglement(const QString& reglement);
    bool SurLaMarge() const;
    void TypeTvaChange();
    void VenteTTCChange();
    void MajZones();
    void Modifie();

    QScrollArea* FPage = nullptr;
    TxVehiculeParc FParc;
    QString FGenre = QStringLiteral("VO");
    Monnaie FCout;
    QVector<TxCessionDeVehicule> FCessions;
    QStringList FModesReglement;
    int FLigne = -1;
    DateHeure FCessionsDepuis, FCessionsJusqua;
    double FTauxNormal = 20;
    bool FBloque = false;
    bool FEnMontre = false;
};

class TxVueFicheVO : public TxVueFicheVehicule {
    Q_OBJECT
public:
    explicit TxVueFicheVO(QWidget* parent = nullptr);

    const TxVehiculeParc& Parc() const { return FParc; }
    TZov_ListeDeroulante* ZoneStatut() const { return FLsStatut; }
    TZov_ListeDeroulante* ZoneGenre() const { return FLsGenreParc; }
    TZov_Date* ZoneEntree() const { return FDtEntree; }
    TZov_Champ* ZonePolice() const { return FChPolice; }
    TZov_Etiquette* EtiquetteJours() const { return FEtiJours; }
    TZov_ListeDeroulante* ZoneEtiquette() const { return FLsEtiquette; }
    TxPageAchatVente* PageAchat() const { return FPageAchat.get(); }
    TZov_Lien* LienReserve() const { return FLienReserve; }
    // The reservation dialog; false when cancelled.
    bool Reserver();
    // Trimmed and cut to 80; the link follows, the form is modified.
    void PoserReserve(int32_t idClient, const QString& nom);
    // The seller's record from the list's manage button; a new one is
    // awaited, and taken as seller once saved.
    void GererVendeur();
    void SortirDuParc();
    void Vendre();

protected:
    bool AvecClient() override { return false; }
    // The purchase and the cost price are on "Achat/Vente".
    bool AvecPrixRevient() override { return false; }
    void ApresChargement() override;
    void AjouterZonesSansClient(TxBlocs& blocs) override;
    void AjouterZonesSuivi(TxBlocs& blocs) override;
    void AjouterZonesCarteGrise(TxBlocs& blocs) override;
    int32_t EnregistrerVehicule(TxVehicule& vehicule) override;
    void Charger(const QString& cle) override;
    bool EstNouvelle(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    // Neither a blocked record nor one the police book numbers is deleted.
    bool SuppressionPossible() override;
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;
    TxObjet ObjetAbouti() override;
    TxObjet ObjetEnAttente() override;
    void DonneesChangeesAilleurs(const QString& cle) override;

private:
    void AfficherParc();
    void MajJours();
    void MajTitre();
    // A destroyed vehicle's form once saved: every zone but the status is
    // made read-only, and only those are released when it is put back.
    void Geler(bool geler);
    void MajLienReserve();
    QString LireGenre() const;
    QString LireStatut() const;

    TxVehiculeParc FParc;
    TZov_ListeDeroulante* FLsStatut = nullptr;
    TZov_ListeDeroulante* FLsGenreParc = nullptr;
    TZov_Date* FDtEntree = nullptr;
    TZov_Champ* FChPolice = nullptr;
    TZov_Etiquette* FEtiJours = nullptr;
    TZov_ListeDeroulante* FLsEtiquette = nullptr;
    std::unique_ptr<TxPageAchatVente> FPageAchat;
    bool FGele = false;
    QVector<QPointer<TZov_ChampBase>> FGeles;
    QVector<QPointer<TZov_Case>> FCasesGelees;
    QVector<QPointer<TZov_Tableau>> FTableauxGeles;
    TZov_Lien* FLienReserve = nullptr;
    int32_t FIdReserve = 0;
    QString FReservePour;
    QString FAutresPassages;
    bool FAttendVendeur = false;
    QString FCleVendeurAttendu;
};

} // namespace zov
