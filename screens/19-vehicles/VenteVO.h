#pragma once
// Selling one stock vehicle: the sale dialog prepares an unsaved order or
// invoice that opens in the document editor, with an optional trade-in of
// one of the buyer's vehicles; and the three sales accounts of the trade.
// Nothing is saved here: the editor's own save writes the document.
#include "data/documents/Ventes.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOVentes.h"

#include <memory>

class QWidget;

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

// The trade-in fields: one of the customer's active vehicles, its value
// incl. tax and its VAT regime.
class TxZonesReprise {
public:
    TxZonesReprise(QWidget* parent, int x, int y, int largeur);

    TZov_ListeDeroulante* LsVehicule = nullptr;
    TZov_Nombre* NbValeur = nullptr;
    TZov_ListeDeroulante* LsTypeTva = nullptr;

    void Remplir(int32_t idClient);
    TxReprise Lire() const;
};

// The stock vehicles for sale, ticked for the document being edited; the
// stock ids of sauf (already sold by it) are left out.
class TxBoiteParcAVendre {
public:
    explicit TxBoiteParcAVendre(const QVector<int32_t>& sauf);
    ~TxBoiteParcAVendre();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_Tableau* Tab() const { return FTab; }
    TZov_Etiquette* EtiNombre() const { return FEtiNombre; }
    TZov_Bouton* BtValider() const { return FBtValider; }
    const QVector<TxVehiculeAVendre>& Vehicules() const { return FVehicules; }
    void Cocher(int ligne, bool coche);
    QVector<int32_t> Choisis() const;

private:
    QString Cellule(int ligne, int colonne) const;
    void MajNombre();

    std::unique_ptr<TxFenetreDialogue> FForm;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEtiNombre = nullptr;
    TZov_Bouton* FBtValider = nullptr;
    QVector<TxVehiculeAVendre> FVehicules;
    QVector<int32_t> FKm;
    QVector<bool> FCoches;
};

// One of the customer's vehicles taken in part exchange.
class TxBoiteReprise {
public:
    explicit TxBoiteReprise(int32_t idClient);
    ~TxBoiteReprise();
    TxFenetreDialogue* Form() const { return FForm.get(); }
    TxZonesReprise* Zones() const { return FZones.get(); }

private:
    std::unique_ptr<TxFenetreDialogue> FForm;
    std::unique_ptr<TxZonesReprise> FZones;
};

// Raises EZov when the vehicle cannot be sold.
class TxBoiteVente {
public:
    explicit TxBoiteVente(int32_t idParc);
    ~TxBoiteVente();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_ListeDeroulante* LsAcheteur() const { return FLsAcheteur; }
    TZov_Date* DtDate() const { return FDtDate; }
    TZov_Nombre* NbPrix() const { return FNbPrix; }
    TxZonesReprise* Reprise() const { return FReprise.get(); }
    TZov_Etiquette* EtiChiffres() const { return FEtiChiffres; }
    TZov_Etiquette* EtiDate() const { return FEtiDate; }
    TZov_Etiquette* EtiExplication() const { return FEtiExplication; }
    TZov_Bouton* BtCommande() const { return FBtCommande; }
    TZov_Bouton* BtFacture() const { return FBtFacture; }
    TZov_Bouton* BtPreparer() const { return FBtPreparer; }
    TZov_Date* DtLivraison() const { return FDtLivraison; }
    TZov_Nombre* NbAcompte() const { return FNbAcompte; }
    bool Commande() const { return FCommande; }
    int32_t IdAcheteur() const { return FIdAcheteur; }

    void PoserChoix(bool commande);
    void PoserAcheteur(int32_t idClient);
    void ChercherAcheteur();
    // Raises on an invalid entry; nothing is written.
    TxPieceVente Preparer() const;

private:
    void MontrerChoix();
    void MajChiffres();
    static void Ajuster(TZov_Etiquette* e, int x, int y, int largeur);

    std::unique_ptr<TxFenetreDialogue> FForm;
    TxVehiculeParc FParc;
    Monnaie FCessions;
    int32_t FIdAcheteur = 0;
    TZov_ListeDeroulante* FLsAcheteur = nullptr;
    TZov_Date* FDtDate = nullptr;
    TZov_Nombre* FNbPrix = nullptr;
    std::unique_ptr<TxZonesReprise> FReprise;
    TZov_Etiquette* FEtiChiffres = nullptr;
    bool FCommande = false;
    TZov_Bouton *FBtCommande = nullptr, *FBtFacture = nullptr, *FBtPreparer = nullptr;
    TZov_Etiquette *FEtiDate = nullptr, *FEtiLivraison = nullptr;
    TZov_Date* FDtLivraison = nullptr;
    TZov_Etiquette* FEtiAcompte = nullptr;
    TZov_Nombre* FNbAcompte = nullptr;
    TZov_Etiquette* FEtiExplication = nullptr;
};

// True when a prepared document went to the editor.
bool xVendreVehicule(int32_t idParc);
// The three sales accounts of the trade, written together or not at all.
void xComptesDeVente();

} // namespace zov
