#pragma once
// The vehicle file of the workshop: vehicles with their roadworthiness
// inspections, planned work, warranties, earlier states and attachments;
// makes, models and paint prices; the lists and lookups over many vehicles;
// the due dates of the whole file and the reminders sent about them.
// Records are plain values; the holders read and write them in the
// database, each save in one transaction.
#include "core/ControleTechnique.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxControleVehicule {
    int32_t Id = 0;
    DateHeure Jour;
    QString Nature = QStringLiteral("PER"); // "PER", "CV", "POL"
    QString Resultat = QStringLiteral("A"); // "A", "S", "R"
    DateHeure Limite;
    int32_t Kilometrage = 0;
    QString Centre;
    QString NumeroPv;
    QString Note;

    void Vider();
    TxVisiteCt Visite() const;
    // Every field but Id.
    bool Egal(const TxControleVehicule& b) const;
};

struct TxTravailVehicule {
    int32_t Id = 0;
    DateHeure NoteLe;
    QString Libelle;
    int32_t Urgence = 2; // 1 to watch, 2 to plan, 3 urgent
    DateHeure AvantLe;
    int32_t AvantKm = 0;
    QString Etat = QStringLiteral("A"); // "A" to do, "F" done, "X" abandoned
    DateHeure DateEtat;
    QString Note;

    void Vider();
    bool AFaire() const { return Etat == QLatin1String("A"); }
    bool Egal(const TxTravailVehicule& b) const;
};

struct TxGarantieVehicule {
    int32_t Id = 0;
    QString Nature = QStringLiteral("CONSTRUCTEUR"); // "CONSTRUCTEUR", "RIVURA", "EXTENSION"
    QString Libelle;
    DateHeure Fin;   // last day covered; 0 = no date bound
    int32_t Km = 0;  // mileage limit; 0 = none
    int32_t IdPayeur = 0;
    QString NomPayeur;
    QString Contrat;

    void Vider();
    bool Egal(const TxGarantieVehicule& b) const;
    // Both bounds inclusive; a warranty with neither is never in force.
    bool EnCours(DateHeure jour, int32_t km) const;
    QString Nom() const;
    QString Bornes() const;
    static QStringList Natures();
    static QString LibelleNature(const QString& nature);
    static QString NatureCourte(const QString& nature);
};

struct TxPieceJointeVehicule {
    static constexpr qint64 TailleMax = 20971520;

    int32_t Id = 0;
    QString Nature; // "CARTE_GRISE", "CONTROLE_TECHNIQUE", "AUTRE"
    QString NomFichier;
    qint64 Taille = 0;
    DateHeure AjouteLe;
    QByteArray Contenu; // empty when not loaded

    static QStringList Natures();
    static QString LibelleNature(const QString& nature);
    QString TailleLisible() const;
};

struct TxEtatAnterieur {
    int32_t Id = 0;
    DateHeure JusquAu;
    QString Immatriculation;
    int32_t IdClient = 0;
    QString Client;
};

struct TxVehicule {
    int32_t Id = 0;
    QString Immatriculation;
    int32_t IdClient = 0;
    QString CodeClient;
    QString NomClient;
    int32_t IdMarque = 0;
    QString Marque;
    int32_t IdModele = 0;
    QString Modele;
    QString VersionModele;
    QString Vin;
    DateHeure DateMec;
    QString Energie;
    QString Genre;
    QString Compteur = QStringLiteral("KM");
    int32_t Kilometrage = 0;
    double Heures = 0;
    DateHeure DateReleve;
    QString NumeroParc;
    QString Couleur;
    QString CodeCouleur;
    QString Critair;
    QString AncienneImmat;
    QString TypeVariante;
    QString Cnit;
    int32_t MasseF1 = 0;
    int32_t MasseF2 = 0;
    int32_t MasseF3 = 0;
    int32_t MasseG = 0;
    int32_t MasseG1 = 0;
    DateHeure DateCertificat;
    QString Categorie;
    QString CarrosserieCe;
    QString Carrosserie;
    QString NumeroReception;
    int32_t Cylindree = 0;
    double PuissanceKw = 0;
    int32_t PuissanceFiscale = 0;
    int32_t PlacesAssises = 0;
    int32_t PlacesDebout = 0;
    double NiveauSonore = 0;
    int32_t RegimeMoteur = 0;
    double Co2 = 0;
    QString ClasseEnvironnement;
    QString RegimeCt = QStringLiteral("AUTO");
    QVector<TxControleVehicule> Controles;
    QVector<TxTravailVehicule> Travaux;
    DateHeure CtEcheance;
    QString CtAttendu;
    int32_t IdTarifPeinture = 0;
    QString CodePeinture;
    QString LibellePeinture;
    QVector<TxGarantieVehicule> Garanties;
    QVector<TxEtatAnterieur> Historique;
    QVector<TxPieceJointeVehicule> PiecesJointes;
    bool PiecesJointesLues = false;
    DateHeure DateAchat;
    Monnaie PrixAchat;
    QString AcheteA;
    QString Note;
    bool Actif = true;
    DateHeure CreeLe;
    int32_t VersionLigne = 0;

    void Vider();
    bool EstNouveau() const { return Id <= 0; }
    QString Designation() const;
    QVector<TxVisiteCt> Visites() const;
    // Reference day: the day of CreeLe, else today.
    TxEcheanceCt Echeance() const;
    int32_t NbTravauxAFaire() const;
    bool AGarantie() const { return !Garanties.isEmpty(); }
    // Day 0 = today, mileage 0 or less = Kilometrage.
    QVector<TxGarantieVehicule> GarantiesEnCours(DateHeure jour, int32_t km) const;
    bool SousGarantie(DateHeure jour, int32_t km) const;
    QString TexteGarantie(DateHeure jour, int32_t km) const;
    QString NaturesEnCours(DateHeure jour, int32_t km) const;
    QString ResumeGarantie(DateHeure jour, int32_t km) const;
};

struct TxVehiculeDeClient {
    int32_t Id = 0;
    QString Immatriculation;
    QString Vin;
    QString Marque;
    QString Modele;
    QString VersionModele;
    DateHeure DateMec;
    QString Compteur;
    int32_t Kilometrage = 0;
    double Heures = 0;
    bool Actif = true;
};

struct TxVehiculePropose {
    int32_t Id = 0;
    QString Immatriculation;
    QString ImmatCle;
    QString Vin;
    QString Marque;
    QString Modele;
    int32_t IdClient = 0;
    QString Client;
};

struct TxRelanceControle {
    DateHeure Jour;
    QString Moyen;
    QString Destinataire;
};

// What a repair order shows of its vehicle.
struct TxAtelierVehicule {
    QString CodePeinture;
    QVector<TxGarantieVehicule> Garanties;
    int32_t Kilometrage = 0;

    bool AGarantie() const;
    bool SousGarantie(DateHeure jour, int32_t km) const;
    QString ResumeGarantie(DateHeure jour, int32_t km) const;
    QString NaturesEnCours(DateHeure jour, int32_t km) const;
    QString Resume(DateHeure jour, int32_t km) const;
    QString Detail(DateHeure jour, int32_t km) const;
};

// Trimmed, upper-cased as the database's UPPER does it, without blanks,
// hyphens and full stops: what VEHICULES.IMMAT_CLE holds.
QString CleImmatriculation(const QString& immatriculation);
// "AB-123-CD" for a current-format key, else the text trimmed, upper-cased,
// with single blanks.
QString FormaterImmatriculation(const QString& immatriculation);
// The open argument of a new vehicle form pre-filled with its customer (above
// 0) and registration: "NOUVEAU:CLIENT=12|IMMAT=ab-123-cd"; empty with neither.
QString ArgumentNouveauVehicule(int32_t idClient, const QString& immatriculation);
bool VinValide(const QString& vin);
QString LibelleUrgence(int32_t urgence);
QString LibelleEtatTravail(const QString& etat);

// Set by the vehicle stock: given a table alias, the SQL condition that
// keeps only the customers' fleet (empty: none).
using TxFiltreParc = std::function<QString(const QString& alias)>;
extern TxFiltreParc FiltreParcClient;

// " AND " and the hook's condition, or empty.
QString FiltreVehicules(const QString& alias);
// The owner's name of the list, the garage label when there is no owner.
QString SqlNomProprietaire(const QString& alias);
QString LibelleVehiculeDuRivura();
bool DesigneLeRivura(const QString& saisie);

class TxVehicules {
public:
    TxVehicules() = delete;

    static int32_t ImmatriculationPrise(const QString& immatriculation, int32_t idVehicule);
    static TxVehicule Nouveau();
    static TxVehicule NouveauPourClient(int32_t idClient);
    static TxVehicule Lire(int32_t id);
    static QVector<TxControleVehicule> ControlesDuVehicule(int32_t id);
    static QVector<TxTravailVehicule> TravauxDuVehicule(int32_t id);
    static QVector<TxGarantieVehicule> GarantiesDuVehicule(int32_t id);
    static QVector<TxEtatAnterieur> HistoriqueDuVehicule(int32_t id);
    // Checks, normalises and saves the vehicle with its child rows in one
    // transaction (joining the caller's), then reloads the record. A refused
    // save leaves the caller's record as it was.
    static int32_t Enregistrer(TxVehicule& vehicule);
    static void Supprimer(int32_t id);

    // Lists and lookups. idClient -1: the vehicles without owner.
    static QVector<TxVehiculeDeClient> DuClient(int32_t idClient);
    // idClient: that customer's vehicles first; -1 only vehicles without
    // owner; 0 any.
    static QVector<TxVehiculePropose> Proposer(const QString& saisie, int32_t idClient, int32_t maximum);
    // Never fails: the default SQL when the view cannot be read.
    static QString SqlListe(const QString& sqlParDefaut);
    static TxAtelierVehicule PourAtelier(int32_t id);
    static int32_t PayeurGarantie(int32_t id, DateHeure jour, int32_t km, QString& nature);

    // Attachments.
    static QVector<TxPieceJointeVehicule> PiecesJointesDuVehicule(int32_t id);
    static QByteArray ContenuPieceJointe(int32_t idPieceJointe, QString& nomFichier);
    static TxPieceJointeVehicule PieceJointeDeFichier(const QString& chemin, const QString& nature);
    // Inside the vehicle's saving transaction. Stored attachments missing
    // from the list are deleted only when the list was read with the vehicle.
    static void EnregistrerPiecesJointes(int32_t idVehicule, const QVector<TxPieceJointeVehicule>& pieces, bool lues);

    // Roadworthiness due dates of the whole file and reminders.
    static int32_t RecalculerEcheances();
    // Once per dossier; never raises.
    static void AppliquerRegleCt();
    static void NoterRelance(int32_t id, const QString& moyen, const QString& destinataire, DateHeure jour);
    static TxRelanceControle DerniereRelance(int32_t id);
};

struct TxMarqueVehicule {
    int32_t Id = 0;
    QString Nom;
    bool Actif = true;
    int32_t VersionLigne = 0;

    void Vider() { *this = TxMarqueVehicule(); }
    bool EstNouvelle() const { return Id <= 0; }
};

struct TxModeleVehicule {
    int32_t Id = 0;
    int32_t IdMarque = 0;
    QString Marque;
    QString Nom;
    bool Actif = true;
    int32_t VersionLigne = 0;

    void Vider() { *this = TxModeleVehicule(); }
    bool EstNouveau() const { return Id <= 0; }
};

struct TxTarifPeinture {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    Monnaie Ingredient;     // per hour of painting
    double Supplement = 0;  // percent
    double PriseEnCharge = 0; // hours
    Monnaie TarifHoraire;
    bool Actif = true;
    int32_t VersionLigne = 0;

    void Vider() { *this = TxTarifPeinture(); }
    bool EstNouveau() const { return Id <= 0; }
};

class TxMarquesVehicule {
public:
    TxMarquesVehicule() = delete;
    static TxMarqueVehicule Nouveau();
    static QVector<TxMarqueVehicule> Liste(bool actifsSeuls);
    static TxMarqueVehicule Lire(int32_t id);
    static bool NomPris(const QString& nom, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxMarqueVehicule& marque);
    static void Supprimer(int32_t id);
    static int32_t Trouver(const QString& nom, bool creer);
};

class TxModelesVehicule {
public:
    TxModelesVehicule() = delete;
    static QVector<TxModeleVehicule> Liste(int32_t idMarque, bool actifsSeuls);
    static TxModeleVehicule Nouveau(int32_t idMarque);
    static TxModeleVehicule Lire(int32_t id);
    static bool NomPris(int32_t idMarque, const QString& nom, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    // A stored model keeps its stored make.
    static int32_t Enregistrer(TxModeleVehicule& modele);
    static void Supprimer(int32_t id);
    static int32_t Trouver(int32_t idMarque, const QString& nom, bool creer);
};

class TxTarifsPeinture {
public:
    TxTarifsPeinture() = delete;
    static TxTarifPeinture Nouveau();
    static QVector<TxTarifPeinture> Liste(bool actifsSeuls);
    static TxTarifPeinture Lire(int32_t id);
    static int32_t IdParCode(const QString& code);
    static bool CodePris(const QString& code, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxTarifPeinture& tarif);
    static void Supprimer(int32_t id);
};

} // namespace zov
