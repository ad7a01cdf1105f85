#pragma once
// The record of every sales and purchase document of the 18 kinds, its lines,
// and the rules that need no database: what each kind is, the totals and VAT
// breakdown, line blocks and block discounts. A purchase document is the same
// record with a purchase kind, stored in the purchase tables.
#include "data/catalogue/Article.h"
#include "data/catalogue/Ingredients.h"
#include "core/ValeursSql.h"
#include "data/documents/Voisins.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

namespace zov {

class TxRequete;

// Billing or delivery block of a document (FACT_ and LIVR_ columns).
struct TxAdressePiece {
    QString Civilite;
    QString Nom;
    QString Adresse;
    QString CodePostal;
    QString Ville;
    QString Pays;
    int32_t IdContact = 0; // 0 = none
    QString Contact;       // as printed

    void Vider() { *this = TxAdressePiece(); }
    // From a stored address of the third party: its fields and its default
    // contact; the printed contact stays empty.
    template <class TAdresse>
    void DepuisTiers(const TAdresse& a)
    {
        Vider();
        Civilite = a.Civilite;
        Nom = a.Nom;
        Adresse = a.Adresse;
        CodePostal = a.CodePostal;
        Ville = a.Ville;
        Pays = a.Pays;
        IdContact = a.IdContactDefaut;
    }
    bool EstVide() const;  // no name, address or town
    QString Resume() const; // "Name, postcode town"
};

// One of the two free footer charge lines.
struct TxLigneLibre {
    QString Libelle;
    double Taux = 0; // percent; when not 0 the amount follows the net lines total
    Monnaie Montant; // excluding tax; negative = reduction
    QString CodeTva;
    double TauxTva = 0; // follows the code, not stored
};

// One row of the VAT breakdown.
struct TxVentilationTva {
    double Taux = 0;
    Monnaie Base;
    Monnaie Tva;
};

// One instalment of a document.
struct TxEcheancePiece {
    int32_t Numero = 0; // 1 for the first
    DateHeure DateEcheance;
    Monnaie Montant; // negative for credit notes
    Monnaie Regle;   // already paid
};

enum TxQuelleDimension { qdLongueur, qdLargeur, qdEpaisseur };

// One document line.
struct TxLigneVente {
    qint64 Id = 0;
    int32_t Ordre = 0;
    QString TypeLigne = QStringLiteral("ARTICLE"); // ARTICLE, TEXTE, TITRE, SOUS_TOTAL, REMISE, COMPOSANT
    bool NonImprimable = false;
    bool NonCompris = false; // shown, not counted
    QString Rtf;
    int32_t IdArticle = 0;
    QString Reference;
    QString Libelle;
    double Quantite = 1;
    QString Unite;
    Monnaie PrixUnitaireHt;
    double Remise = 0; // percent; on a REMISE line, the rate applied above it
    QString CodeTva;
    double TauxTva = 0;
    Monnaie MontantHt;
    Monnaie MontantTva;
    Monnaie MontantTtc;
    Monnaie PrixRevient;
    Monnaie PrixAchat;
    double FraisPourcent = 0;
    QString CompteVente;
    QString TypeArticle;
    double PoidsUnitaire = 0;
    QString Poste;
    double Longueur = 0;
    double Largeur = 0;
    double Epaisseur = 0;
    int32_t OrdreParent = 0;
    double QuantiteComposition = 0;
    bool ArticleActif = false;
    QString OriginePrix; // BASE, TARIF, MANUEL
    int32_t IdTarifApplique = 0;
    QString DetailTarif;
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    QString LibelleGamme;
    QString CodeBarre;
    qint64 IdPieceOrigine = 0;
    qint64 IdLigneOrigine = 0;
    double QuantiteTransformee = 0;
    bool Solde = false;
    int32_t IdDepot = 0; // 0 = the document's
    QVector<TxValeurZone> Zones;
    QString ReferenceFournisseur;
    QString Destination;
    int32_t IdTiersDestination = 0;
    qint64 IdPieceVenteOrigine = 0;
    qint64 IdLigneVenteOrigine = 0;
    int32_t IdRepresentant = 0;
    QString SectionVehicule;
    bool Ingredient = false;
    QString LienModule;

    // Everything cleared, an article line of quantity 1.
    void Vider() { *this = TxLigneVente(); }

    bool EstArticle() const { return TypeLigne == QLatin1String("ARTICLE"); }
    bool EstTexte() const { return TypeLigne == QLatin1String("TEXTE"); }
    bool EstSousTotal() const { return TypeLigne == QLatin1String("SOUS_TOTAL"); }
    bool EstComposant() const { return TypeLigne == QLatin1String("COMPOSANT"); }
    bool EstRemise() const { return TypeLigne == QLatin1String("REMISE"); }
    bool EstTitre() const { return TypeLigne == QLatin1String("TITRE"); }
    // No article, reference or label (titles, sub-totals and discount lines
    // are never empty).
    bool EstVide() const;
    // Empty and printed as a blank line.
    bool EstBlanche() const;
    // Counts in the totals: an article or discount line, not empty, not
    // excluded.
    bool Compte() const;
    // Still to transfer: 0 once settled, never negative.
    double Reste() const;
    // Quantity x unit price to the cent, for an article line.
    Monnaie BrutHt() const;

    bool Dimensionnee() const;
    TxDimensions Dimensions() const;
    // Sets one dimension (never below 0); a dimensioned line then takes the
    // quantity of its dimensions when they give one.
    void PoserDimension(TxQuelleDimension laquelle, double valeur);
    // Sets the quantity; a dimensioned line solves one dimension from it.
    void PoserQuantite(double valeur);

    // VAT and account (TvaPiece.cpp). After a change of VAT code: the account
    // follows the new code unless the user typed one of their own.
    void ActualiserCompte(const QString& codeTvaPrecedent, bool achat);
    void CopierTva(TxLigneVente& cible) const;

    // Pricing (TarifPiece.cpp): an article line of its own price, not typed
    // by hand.
    bool TarifApplicable() const;
};

struct TxPieceVente;

// Where the title of a vehicle's section stood, so that it comes back there.
struct TxPlaceSection {
    QString Cle;
    int32_t Ordre = 0;
};

// What the totals take from the units that read the dossier: the rate of a
// VAT code (0 for a code that does not exist), the document's default VAT
// code, and the refresh of the paint ingredients. Without rates the charges
// keep the codes and rates they carry; without the refresh the ingredients
// stay as they are.
struct TxAppuisTotaux {
    std::function<double(const QString& codeTva)> TauxDuCode;
    std::function<QString(const TxPieceVente& piece)> CodeTvaParDefaut;
    std::function<void(TxPieceVente& piece)> RecalculerIngredients;
};

// One document.
struct TxPieceVente {
    qint64 Id = 0;
    QString TypePiece = QStringLiteral("DEVCLI");
    QString Numero;
    int32_t Indice = 1;
    DateHeure DatePiece;
    DateHeure DateValidite;
    int32_t IdTiers = 0;
    QString CodeTiers;
    QString NomTiers;
    QString Etat = QStringLiteral("BROUILLON"); // BROUILLON, VALIDE, TRANSFORME
    QString ReferenceClient;
    QString Objet;
    TxAdressePiece Facturation;
    TxAdressePiece Livraison;
    QString CategorieVente;
    QString TypeTarif;
    QString ModeReglement;
    QString Devise;
    int32_t IdRepresentant = 0;
    int32_t IdTransporteur = 0;
    int32_t NbColis = 0;
    int32_t IdClasseur = 0;
    int32_t IdDepot = 0;
    int32_t IdTiersPayeur = 0;
    double RemisePied = 0;   // percent
    double EscomptePied = 0; // percent
    Monnaie PortHt;
    QString PortCodeTva;
    double PortTauxTva = 0;
    Monnaie FraisHt;
    QString FraisCodeTva;
    double FraisTauxTva = 0;
    Monnaie Acompte;
    Monnaie RemisePiedMontant; // when not 0, replaces the rate
    double AcompteTaux = 0;    // when not 0, recomputes Acompte
    std::array<TxLigneLibre, 2> Libres;
    Monnaie TotalBrutHt;
    Monnaie TotalHtLignes;
    Monnaie TotalRemisePied;
    Monnaie TotalEscompte;
    Monnaie TotalHtNet;
    Monnaie TotalTva;
    Monnaie TotalTtc;
    Monnaie NetAPayer;
    QString Note;
    qint64 IdPieceOrigine = 0;
    int32_t IdUtilisateur = 0;
    QString NomUtilisateur;
    DateHeure CreeLe;
    DateHeure ModifieLe;
    DateHeure ValideLe;
    QString Suivi = QStringLiteral("ATTENTE");
    DateHeure SuiviLe;
    QString SuiviNote;
    int32_t VersionLigne = 0;
    QVector<TxLigneVente> Lignes;
    bool Existant = false;
    DateHeure ValideeLe; // frozen; 0 = not validated
    int32_t IdValideePar = 0;
    QString NomValideePar;
    DateHeure DateLivraison;
    DateHeure DateEcheance;
    QVector<TxEcheanceSaisie> EcheancesSaisies;
    QVector<TxVehiculeDePiece> Vehicules;
    QVector<TxTravailDePiece> Travaux;
    QVector<int32_t> TravauxFaits;
    TxIngredientsPiece Ingredients;
    TxReparation Reparation;
    QString ModeModule; // VOVN for a vehicle-trade sale
    QString NatureAvoir; // MARCHANDISE moves stock
    Monnaie AcomptesFactures;
    QString NumeroOrigine;
    QString Periodicite;
    DateHeure PeriodeProchaine;
    DateHeure PeriodeFin;
    QString PeriodeCible;
    DateHeure PeriodeDerniere;
    DateHeure PeriodeDu;
    DateHeure PeriodeAu;
    QString CategorieAchat;
    QString ReferenceFournisseur;
    DateHeure DateDocumentFournisseur;
    bool TvaForcee = false;
    Monnaie TotalTvaForce;
    QString ModeLivraison; // SOCIETE, CLIENT, FOURNISSEUR
    // Not stored: numbering an invoice or credit note dated before the last
    // numbered one of its series dates it today instead of refusing it (the
    // batches that say so in their report).
    bool DateDuJourSiHorsOrdre = false;
    QString AvisNumerotation; // not stored: what that save says it did
    // The key the next save writes in the row (core/EnregistrementIncertain.h):
    // kept by the caller while a save whose answer was lost is not known to
    // have landed, so that trying it again reuses it; empty, the save draws
    // one. Cleared once a save is known to have landed.
    QString CleEnregistrement;

    // Everything cleared: a draft quote of version 1, follow-up "ATTENTE"
    // set now, workshop data cleared.
    void Vider();

    // The number, with ".NN" for a version above the first.
    QString NumeroAffiche() const;
    bool EstBrouillon() const;
    bool EstRemplacee() const; // a superseded quote version
    bool EstValidee() const;   // frozen for good
    bool Transformee() const;  // some line was transferred
    bool Modifiable() const;   // a new document always is
    int32_t NbLignesArticle() const;
    double ResteATransformer() const;

    // Kinds, each covering its purchase mirror.
    bool EstDevis() const;
    bool EstCommande() const; // a repair order is an order
    bool EstCession() const;
    bool EstLivraison() const;
    bool EstRetour() const;
    bool EstFacture() const;
    bool EstAvoir() const;
    bool EstAcompte() const;
    bool EstAvoirAcompte() const;
    bool EstDemandePrix() const;
    bool EstAchat() const;
    bool HorsFacturation() const;
    bool FigeeUneFoisNumerotee() const;
    bool RegimeProvisoire() const;
    bool BougeLeStock() const;

    // Recomputes every line amount and the document's totals in place.
    // Raises EZov when an amount gets beyond what the computation can hold.
    void CalculerTotaux();

    // Pricing by the tariff (TarifPiece.cpp); true when the tariff priced it.
    bool AppliquerTarif(TxLigneVente& ligne, const QString& familleClient) const;

    // Vehicle sections (Sections.cpp).
    bool SectionsActives() const;
    QString SectionDeLaLigne(int32_t index) const;
    // SectionDeLaLigne of every line, in one pass.
    QStringList SectionsDesLignes() const;
    bool SectionsADefaire() const;
    // 0: nothing changed; 1: title labels refreshed; 2: lines rebuilt.
    int32_t RangerSections(const QVector<TxPlaceSection>& places = {});
    bool TitreSectionEnTete(TxLigneVente& ligne) const;
    void ChargerSections();

    // Paint ingredients (IngredientsPiece.cpp).
    int32_t PlaceIngredients() const;
    int32_t PlaceIngredientsPrevue() const;
    void HeuresPeintureParVehicule(QStringList& cles, QVector<double>& heures) const;
    void CalculerIngredients(const QStringList& cles, const QVector<double>& heures, const QString& empreinte);
    void AppliquerPlafondsIngredients(const QString& empreinte);
    void PoserIngredientsEnPied();
    void RecalculerIngredients();
    void ForcerRecalculIngredients();
    void ViderIngredients();
    void ReprendreIngredients(const QVector<TxPieceVente>& sources);
    bool AppliquerTarifPeinture(int32_t index, TxLigneVente& ligne) const;
};

// Class operations of the document service.
namespace TxPiecesVente {

// Kinds.
bool EstTypeConnu(const QString& code);
// Every document kind's code, sales first.
QStringList TypesConnus();
bool EstTypeAchat(const QString& code);
QString TableDuType(const QString& code);
QString TableLignesDuType(const QString& code);
bool EstIdAchat(qint64 id); // purchase ids start at 1,000,000,000,000
QString TableDeId(qint64 id);
QString TableLignesDeId(qint64 id);
QString TypeEquivalentVente(const QString& code);
QString TypeDuCote(const QString& code, bool achat);
QString LibelleType(const QString& code);
// Form 0 "le devis", 1 "du devis", 2 "les devis", 3 "des devis", 4 "ce devis".
QString NomType(const QString& code, uint8_t forme);
bool EstFeminin(const QString& code);
QString TypeEdition(const QString& code);
QString NomEdition(const QString& code);
bool EstTypeEditionPiece(const QString& typeEdition);
QString CleDroits(const QString& code);
QStringList CiblesTransfert(const QString& code);
QString LibelleEtat(const QString& etat);

// The label of a line in messages.
QString LibelleLigne(const TxLigneVente& ligne);

// Whether the line is printed: the mark « non imprimable » hides only what
// carries no amount of the total (texts, sub-totals, lines not included,
// lines at zero); a counted line with an amount, or a composed article whose
// components have one, is always printed, so that the page carries every
// amount the total and the e-invoice carry.
bool LigneImprimee(const TxPieceVente& piece, int index);

// The VAT breakdown from the document's current amounts, one row per rate in
// the order the rates first appear; the bases add up to TotalHtNet.
QVector<TxVentilationTva> VentilationTva(const TxPieceVente& piece);

// The units that read the dossier install their part once at start.
void DefinirAppuisTotaux(const TxAppuisTotaux& appuis);
const TxAppuisTotaux& AppuisTotaux();

// Blocks of lines between titles, sub-totals and discount lines.
void BlocDeLigne(const TxPieceVente& piece, int32_t index, int32_t& debut, int32_t& fin);
bool LigneRemisable(const TxLigneVente& ligne);
// Combines a discount into each discountable line of the range and
// recomputes the document; the number of lines that took it.
int32_t RemiserBloc(TxPieceVente& piece, int32_t debut, int32_t fin, double remise);

// Record values into named query parameters, NULL for "none".
using zov::ParamTexteOuNull; // trimmed, NULL when empty
void ParamEntierOuNull(TxRequete& requete, const QString& nom, int32_t valeur);
void ParamIdOuNull(TxRequete& requete, const QString& nom, qint64 valeur);
void ParamDateOuNull(TxRequete& requete, const QString& nom, DateHeure date);

} // namespace TxPiecesVente

// The discount percentage equivalent to applying both, to two decimals.
double CumulerRemises(double remise1, double remise2);

} // namespace zov
