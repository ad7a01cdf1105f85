#pragma once
// The stock of new ("VN") and used ("VO") vehicles for sale: one record per
// stay of a vehicle of the vehicle file in the stock, its figures under the
// margin scheme, the police book that numbers every entry once, the entry of
// a garage vehicle, its exit and deletion, and the stock list. Older dossiers
// lack some column groups: the store probes the schema and reads and writes
// only what it has.
#include "data/vehicles/Vehicules.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

class TxRequete;

// Figures of one stock record for an amount of internal transfers.
struct TxChiffresVO {
    Monnaie BaseRevient;        // purchase TTC under the margin scheme, HT otherwise
    Monnaie Cessions;           // internal transfers, as given
    Monnaie PrixRevient;        // BaseRevient + Cessions
    Monnaie BaseTvaMarge;       // margin without VAT (margin scheme only)
    Monnaie TvaVente;           // VAT on the margin, or the sale's VAT
    Monnaie MargeAvantCessions;
    Monnaie MargePrevue;        // 0 without a sale price
    bool AvecPrixDeVente = false;
};

// One stay of a vehicle in the stock (a row of VOVN_VEHICULES).
struct TxVehiculeParc {
    int32_t Id = 0;
    int32_t IdVehicule = 0;
    QString Genre;   // "VN" or "VO"
    QString Statut;  // PREPARATION, VENTE, RESERVE, VENDU, DETRUIT, SORTI, ANNULE
    DateHeure DateEntree;
    DateHeure DateSortie;
    QString TypeTva; // "TVA" or "MARGE"
    bool FactureAchat = false;
    int32_t IdVendeur = 0;
    QString Vendeur;
    QString VendeurAdresse;
    DateHeure DateAchat;
    int32_t KmAchat = 0;
    QString Origine; // "ACHAT" or "REPRISE"
    Monnaie PrixAchatHT;
    double TauxTvaAchat = 0;
    Monnaie PrixAchatTTC;
    Monnaie PrixVenteHT;
    double TauxTvaVente = 0;
    Monnaie PrixVenteTTC;
    double TauxTvaMarge = 0;
    int32_t VersionLigne = 0;
    // The key the vehicle's entry writes in its new row (a lost answer looked
    // up by it); kept by the caller until the entry is known to have landed.
    QString CleEnregistrement;
    // Sales group, written by the sales operations.
    int32_t IdAcheteur = 0;
    QString Acheteur;
    QString AcheteurAdresse;
    DateHeure DateVente;
    int32_t KmVente = 0;
    qint64 IdPieceVente = 0;
    QString NumeroVente;
    QString StatutAvantVente;
    Monnaie PrixDemandeHT;
    Monnaie PrixDemandeTTC;
    qint64 IdPieceReprise = 0;
    QString NumeroReprise;
    DateHeure CessionsDepuis;
    QString CompteVente;
    // Police group.
    QString NumeroPolice;
    QString PieceNature;
    QString PieceNumero;
    DateHeure PieceDate;
    QString PieceAutorite;
    QString ReglementAchat;
    // Reservation group.
    int32_t IdReserve = 0;
    QString ReservePour;
    DateHeure DateReservation;
    qint64 IdPieceCommande = 0;
    QString NumeroCommande;
    DateHeure LivraisonPrevue;
    QString StatutAvantReservation;
    QString EtiquetteEnergie;

    void Vider() { *this = TxVehiculeParc(); }
    bool EstNouveau() const { return Id <= 0; }
    bool EstNeuf() const;
    bool SurLaMarge() const;
    bool Ferme() const;   // VENDU, SORTI or ANNULE
    bool Reserve() const;
    bool ParCommande() const;
    bool Bloque() const;  // DETRUIT or closed
    bool EnStock() const { return !Bloque(); }
    // Days in stock up to the exit, else up to jour (today when not set).
    int32_t Jours(DateHeure jour = {}) const;
    QString PieceIdentite() const;
    // Settles kind, regime, rates and prices in place.
    void Normaliser(double tauxMargeDefaut);
    TxChiffresVO Chiffres(Monnaie cessions) const;
};

// A vehicle of the garage's own file that may enter the stock.
struct TxVehiculeABasculer {
    int32_t Id = 0;
    QString Immatriculation;
    QString Vin;
    QString Designation;
    DateHeure DateAchat;
    Monnaie PrixAchat;
    QString AcheteA;
};

// Half away from zero, a hundredfold lying within 1e-7 below a half
// counting as the half.
Monnaie ArrondirAuCentime(double valeur);
// The rate of the default VAT code, else of the highest active rate; 20 on
// any failure.
double TauxTvaParDefautVO();

QString LibelleGenreVO(const QString& code);
QString LibelleStatutVO(const QString& code);
QString LibelleTypeTvaVO(const QString& code);
QString LibelleOrigineVO(const QString& code);
// The seven statuses in the order every list shows them.
QStringList StatutsVO();
// What the stock form offers: PREPARATION, VENTE, RESERVE, DETRUIT.
QStringList StatutsSaisissablesVO();
// CASE expressions giving the label of a status or kind column, in the
// loaded interface language.
QString SqlLibelleStatutVO(const QString& expression);
QString SqlLibelleGenreVO(const QString& expression);

// The trimmed registration, else the trimmed VIN, cut to 50 characters: how
// messages and sale lines name a vehicle.
QString ReferenceVehiculeVO(const TxVehicule& vehicule);

// Police-book numbers.
bool EstNumeroSimple(const QString& texte);
// The number part of P.NUMERO_POLICE (alias P of VOVN_VEHICULES); NULL for a
// number of another form.
QString SqlChiffresPolice(const QString& prefixe);
qint64 PlusHautNumeroPolice(const QString& prefixe);

// The condition that keeps the stock out of the customers' fleet:
// "COALESCE(alias.HORS_PARC_CLIENT, FALSE) = FALSE" when the dossier has the
// column, else empty.
QString ConditionHorsParcClient(const QString& alias);
// Called once at start-up: the vehicle lists then leave the stock out, and
// loaded sales documents read their vehicles and planned work.
// It also installs the writes of a document's vehicles, readings and
// planned work that the document save calls.
void InstallerFiltreParcVO();

class TxParcVO {
public:
    TxParcVO() = delete;

    // Schema probes, answered once per attachment; false on any error.
    static bool AvecLivrePolice();
    static bool AvecReservations();
    static bool AvecVentes();
    static bool AvecHorsParcClient();

    static TxVehiculeParc Nouveau(const QString& genre);
    // Empty record when there is none.
    static TxVehiculeParc Lire(int32_t id);
    static TxVehiculeParc LireEnStock(int32_t idVehicule);
    static QVector<TxVehiculeParc> HistoriqueVehicule(int32_t idVehicule);
    static TxVehiculeParc DeRequete(const TxRequete& q);

    // Saves the vehicle and its stock record in one transaction, then reads
    // both back into the caller's records; the stock id.
    static int32_t Enregistrer(TxVehicule& vehicule, TxVehiculeParc& parc);
    static void Controler(const TxVehiculeParc& r, const TxVehiculeParc& stocke);
    // Inside the caller's transaction; sets the record's id.
    static void Ecrire(TxVehiculeParc& r, Monnaie cessions);
    static Monnaie Cessions(const TxVehiculeParc& r);

    static bool IdentiteTiers(int32_t id, QString& nom, QString& adresse, bool& fournisseur);
    static QString CompteVenteParDefaut(const QString& genre);
    static QString DerniereEtiquetteEnergie(int32_t idVehicule);
    static QStringList LibellesReglement();

    static QString TexteReservation(const TxVehiculeParc& r);
    static QString RefusReservation(const TxVehiculeParc& r, int32_t idClient, const QString& vehicule);
    // Why the reservation forbids selling the stock vehicle to the customer.
    static QString TexteVehicule(int32_t idParc, int32_t idClient);

    // Police book.
    static QString NormaliserNumeroPolice(const QString& saisie);
    static QString PoliceDejaDonnee(const QString& numero, int32_t idParc);
    static QString NumeroPoliceSuivant();
    static void NumeroterPolice(TxVehiculeParc& r);
    static int32_t NbSansNumeroPolice();

    // Entry, exit, deletion and the list.
    static QVector<TxVehiculeABasculer> VehiculesABasculer();
    // Inside the caller's transaction; the new row carries cle when given.
    static int32_t Basculer(int32_t idVehicule, const QString& genre, const QString& cle = {});
    // A vehicle with a police number stays in the book, its row carrying cle
    // (one drawn when empty); one without leaves the stock's table.
    static void Sortir(int32_t idParc, const QString& cle = {});
    static void Supprimer(int32_t idParc);
    static QString SqlListe();
};

} // namespace zov
