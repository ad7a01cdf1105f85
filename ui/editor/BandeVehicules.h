#pragma once
// The row of the editor's general page through which a sales document
// carries vehicles: the main vehicle in a searchable box, its counter
// reading, the link to all the document's vehicles and to their planned
// work, and a faint label with the paint code and warranty. The band holds
// copies of the document's vehicles, work lines and works marked done; the
// editor hands them in at loading and reads them back at saving. Nothing is
// written to the database here.
#include "core/Types.h"
#include "data/documents/Voisins.h"
#include "data/vehicles/Vehicules.h"
#include "platform/rtl/DateHeure.h"

#include <QObject>
#include <QVector>

#include <functional>

class QWidget;

namespace zov {

class TZov_Etiquette;
class TZov_Lien;
class TZov_ListeDeroulante;
class TZov_Nombre;

// One change of a vehicle's identity key made in the vehicles dialog.
struct TxCleRenommee {
    QString Avant, Apres;
};

class TxBandeVehiculesDocument : public QObject {
    Q_OBJECT
public:
    // Data of a proposal: a vehicle id, or one of these.
    static constexpr int32_t PropositionPassage = -1;
    static constexpr int32_t PropositionCreation = -2;
    static constexpr int MaxPropositions = 30;

    TxBandeVehiculesDocument(QObject* fiche, QWidget* page);

    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    int Decalage() const { return FDecalage; }
    void SetDecalage(int v) { FDecalage = v; }
    DateHeure Jour() const { return FJour; }
    void SetJour(DateHeure v);
    bool RivuraSeul() const { return FRivuraSeul; }
    void SetRivuraSeul(bool v);
    int32_t IdClient() const { return FIdClient; }
    bool EnHeures() const { return FEnHeures; }
    const TxAtelierVehicule& Atelier() const { return FAtelier; }
    const QString& ImmatAttendue() const { return FImmatAttendue; }

    // The document's lists, copied in; the done list starts empty.
    void Montrer(const QVector<TxVehiculeDePiece>& vehicules, int32_t idClient, const QVector<TxTravailDePiece>& travaux);
    QVector<TxVehiculeDePiece> Lire() const { return FVehicules; }
    QVector<TxTravailDePiece> LireTravaux() const { return FTravaux; }
    QVector<int32_t> LireFaits() const { return FFaits; }
    void ClientChange(int32_t idClient);
    // The customer's only active vehicle on a document still without any.
    void ClientChoisi();
    // The row at (decalage + 20, y); its height: 30, 52 when its links take
    // a second line, or 0 when hidden.
    int Disposer(int y, int largeur);
    void PrendreLaMain();
    // The registration, else the VIN, of the first vehicle of that key.
    QString ImmatriculationDeCle(const QString& cle) const;
    // A record form saved elsewhere: the vehicle created from the band taken.
    void FicheEnregistree(const QString& cleVue);

    // Vehicle box: proposals, a proposal chosen, the search button.
    QVector<TxCodeLibelle> Proposer(const QString& texte);
    void PropositionChoisie(const TxCodeLibelle& element);
    void Rechercher();
    void CreerVehicule(const QString& texte);
    void ProposerClientDuVehicule(int32_t idVehicule);
    void FocaliserCompteur();
    // The vehicle becomes the main one; the former main one leaves.
    void PoserVehicule(const TxVehiculeDePiece& vehicule);
    // Box selection, counter change, the two links.
    void VehiculeSelectionne();
    void CompteurChange();
    void OuvrirVehicules();
    void OuvrirTravaux();

    std::function<void(QObject*)> OnModifie;
    std::function<bool()> OnModifiable;
    std::function<void(const QString& avant, const QString& apres)> OnCleRenommee;
    std::function<void(int32_t idClient)> OnClientDuVehicule;
    // The band asks another height: the page lays out again.
    std::function<void()> OnDisposer;

    TZov_Etiquette *EtVehicule = nullptr, *EtCompteur = nullptr, *EtAtelier = nullptr;
    TZov_ListeDeroulante* LsVehicule = nullptr;
    TZov_Nombre* NbCompteur = nullptr;
    TZov_Lien *LnAutres = nullptr, *LnTravaux = nullptr;

private:
    void Afficher();
    void RemplirListe();
    void ElaguerTravaux();
    void MajLienTravaux();
    void LireAtelier();
    void MajGarantie();
    // The links placed; how many lines they take. Announced, a change of
    // their lines asks the page's layout again.
    int PlacerLiens(bool annoncer = true);
    void SignalerModification();
    bool EstModifiable() const;
    // The vehicle's document record made main; false after a warning.
    bool PoserVehiculeDuFichier(int32_t idVehicule);

    QWidget* FPage = nullptr;
    QVector<TxVehiculeDePiece> FVehicules;
    QVector<TxTravailDePiece> FTravaux;
    QVector<int32_t> FFaits;
    int32_t FIdClient = 0;
    DateHeure FJour;
    bool FRivuraSeul = false, FVisible = true, FEnMontre = false, FEnHeures = false;
    TxAtelierVehicule FAtelier;
    QString FImmatAttendue;
    int FY = 0, FLargeur = 0, FDecalage = 0, FLignes = 1;
};

} // namespace zov
