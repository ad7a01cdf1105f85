/*
 * Fills a fresh embedded database with one set of linked records, so that a test finds a document
 * of each listed type along with a payment, its deposit, a dunning letter and a statement. Small
 * helpers write rows by SQL where that is enough, while documents, vehicles and payments go
 * through the program's own data classes. SetUp builds everything in order of dependence and keeps
 * the identifiers in members. TearDown takes back the process-wide settings before the base class
 * closes the connection.
 */
#include "tests/support/JeuEditions.h"

#include "core/Connexion.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/payments/Relances.h"
#include "data/payments/Releves.h"
#include "data/payments/Remises.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Societe.h"
#include "data/vehicles/Ateliers.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "platform/rtl/Monnaie.h"

namespace zov::test {

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

// Meant for INSERT … RETURNING: the statement is opened like a query and the first column of its
// first row is the new identifier. The result stays 0 when Ouvrir gives false.
qint64 Inserer(const QString& sql, const QVariantList& params = {})
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(sql);
        q->LierPositions(params);
        if (q->Ouvrir())
            id = q->Champ(0).Entier64();
    });
    return id;
}

void Ecrire(const QString& sql, const QVariantList& params = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
}

// The name goes into the address row, not into TIERS, and that one address serves for both
// invoicing and delivery. A type other than CLIENT is written as a supplier. Clients refer to
// payment mode CHQ, which SetUp inserts before the first call.
int32_t Tiers(const char* code, const char* type, const char* statut, const char* nom, const char* tva)
{
    const int32_t id = int32_t(Inserer(T("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, NUMERO_TVA) VALUES (?, ?, ?, ?) "
                                         "RETURNING ID_TIERS"),
                                       {T(code), T(type), T(statut), T(tva)}));
    if (QLatin1String(type) == QLatin1String("CLIENT"))
        Ecrire(T("INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, 'CHQ')"), {id});
    else
        Ecrire(T("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
    Ecrire(T("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
             "LIVRAISON_PRINCIPALE) VALUES (?, ?, '3 place du Marché', '44000', 'Nantes', 'FR', TRUE, TRUE)"),
           {id, T(nom)});
    return id;
}

int32_t Article(const char* code, const char* libelle, const char* type, const char* prix, const char* tva)
{
    return int32_t(Inserer(T("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, PRIX_BASE_HT, CODE_TVA, GESTION_STOCK) "
                             "VALUES (?, ?, ?, ?, ?, FALSE) RETURNING ID_ARTICLE"),
                           {T(code), T(libelle), T(type), QVariant::fromValue(Monnaie::DepuisDouble(QString::fromLatin1(prix).toDouble())),
                            T(tva)}));
}

// The workshop is saved first because the row tying the article to it needs its identifier.
void Atelier(int32_t article, const char* code, const char* libelle)
{
    TxAtelier a = TxAteliers::Nouveau();
    a.Code = T(code);
    a.Libelle = T(libelle);
    const int32_t id = TxAteliers::Enregistrer(a);
    Ecrire(T("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, NATURE_RIVURA, ID_ATELIER) VALUES (?, 'MO', ?)"), {article, id});
}

// Code, label and type are read back from the article, but price and VAT code are the caller's and
// may differ from it: COURROIE has a base price of 80, yet the single-line documents below sell it
// at 100.
TxLigneVente Ligne(int32_t article, double quantite, const char* prix, const char* codeTva)
{
    TxLigneVente l;
    l.IdArticle = article;
    l.Reference = Connexion().ScalaireChaine(T("SELECT CODE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article}, {});
    l.Libelle = Connexion().ScalaireChaine(T("SELECT LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article}, {});
    l.TypeArticle = Connexion().ScalaireChaine(T("SELECT TYPE_ARTICLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article}, {});
    l.Quantite = quantite;
    l.Unite = T("U");
    l.PrixUnitaireHt = Monnaie::DepuisDouble(QString::fromLatin1(prix).toDouble());
    l.CodeTva = T(codeTva);
    // Looked up from the code rather than passed in, so the TVA rows must be written before a line
    // is built.
    l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
    return l;
}

} // namespace

void JeuEditions::SetUp()
{
    // Comes first: it opens the connection that the steps below write through.
    TestBaseEmbarquee::SetUp();
    TxReferences::Vider();
    // Set for the whole process; TearDown puts an empty DateHeure back.
    TxPiecesVente::DefinirMaintenant(Maintenant());
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    InstallerFiltreParcVO();
    InstallerCrochetsVO();

    // The existing record is read and then changed, so fields not set here keep the values they
    // had in the model.
    TxRenseignements s = TxSocieteDal::Lire();
    s.Code = T("GA");
    s.RaisonSociale = T("Garage de l'Atelier");
    s.Siret = T("732 829 320 00074");
    s.TvaIntracom = T("FR44732829320");
    s.Adresse1 = T("12 rue des Forges");
    s.CodePostal = T("44000");
    s.Ville = T("Nantes");
    s.Telephone = T("02 40 00 00 00");
    s.FormeJuridique = T("SARL");
    s.Capital = Monnaie(10000);
    s.RegistreVille = T("Nantes");
    TxSocieteDal::Enregistrer(s);

    // FR and EXO over the model's rows, with the words the editions print.
    Ecrire(T("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FR') MATCHING (CODE)"));
    Ecrire(T("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('T20', 'TVA 20 %', 20, TRUE, TRUE)"));
    Ecrire(T("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T55', 'TVA 5,5 %', 5.5, TRUE)"));
    Ecrire(T("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CODE_EXONERATION, MOTIF_EXONERATION) VALUES ('EXO', "
             "'Exonéré', 0, TRUE, 'VATEX-EU-132', 'Exonération, article 261 du CGI') MATCHING (CODE)"));
    Ecrire(T("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('CHQ', 'Chèque', 0, '20')"));
    Ecrire(T("INSERT INTO BANQUES (CODE, LIBELLE, IBAN, PAR_DEFAUT) VALUES ('BQ', 'Banque du port', "
             "'FR7630006000011234567890189', TRUE)"));
    // Each code also serves as label and behaviour. MATCHING (CODE) updates a type the model
    // already has instead of adding a second row.
    for (const char* t : {"UNITE", "PRESTATION", "COMPOSE"})
        Ecrire(T("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES (?, ?, ?) MATCHING (CODE)"),
               {T(t), T(t), T(t)});
    // The reference rows above were written by plain SQL, so anything TxReferences had read before
    // them would be out of date.
    TxReferences::Vider();

    // A company with a VAT number and a private person without one, so both kinds of customer
    // appear among the documents.
    FClientPro = Tiers("GARPRO", "CLIENT", "ENTREPRISE", "Transports Durand", "FR40542107651");
    FParticulier = Tiers("DUPONT", "CLIENT", "PARTICULIER", "Jean Dupont", "");
    FFournisseur = Tiers("PIECAUTO", "FOURNISSEUR", "ENTREPRISE", "Pièces Auto", "");
    // Priced at 0: in the documents below the amount sits on its component line, COURROIE at 80.
    FKit = Article("KITDIST", "Kit de distribution", "COMPOSE", "0", "T20");
    FComposant = Article("COURROIE", "Courroie", "UNITE", "80", "T20");
    FMainOeuvre = Article("MOMEC", "Main-d'œuvre mécanique", "PRESTATION", "60", "T20");
    // The one article at T55; with it a document carries two VAT rates.
    FCarrosserie = Article("MOCAR", "Main-d'œuvre carrosserie", "PRESTATION", "55", "T55");
    Atelier(FMainOeuvre, "MEC", "Mécanique");
    Atelier(FCarrosserie, "CAR", "Carrosserie");

    TxVehicule v = TxVehicules::NouveauPourClient(FClientPro);
    v.Immatriculation = T("AB-123-CD");
    v.Marque = T("Renault");
    v.Modele = T("Clio");
    FVehiculeClient = TxVehicules::Enregistrer(v);

    TxVehicule vo = TxVehicules::Nouveau();
    vo.Immatriculation = T("EF-456-GH");
    vo.Marque = T("Peugeot");
    vo.Modele = T("208");
    TxVehiculeParc parc = TxParcVO::Nouveau(T("VO"));
    parc.NumeroPolice = T("70");
    parc.PrixAchatTTC = Monnaie(6000);
    parc.PrixVenteTTC = Monnaie(8000);
    FVehiculeOccasion = TxParcVO::Enregistrer(vo, parc);

    // One document of each kind; invoices are validated, the rest stay drafts.
    for (const char* type : {"DEVCLI", "CDECLI", "ORCLI", "BLCLI", "BRCLI", "FACCLI", "AVOCLI", "ACOCLI", "AVACLI",
                             "CESINT", "DEMPRX", "CDEFOU", "BRFOU", "RMFOU", "FACFOU", "AVOFOU", "ACOFOU", "AVAFOU"}) {
        const QString code = T(type);
        const bool achat = TxPiecesVente::EstTypeAchat(code);
        const bool cession = code == QLatin1String("CESINT");
        // The order of the tests matters: CESINT has neither customer nor supplier, purchases are
        // taken next, and only then does the AV prefix choose the customer. AVOCLI and AVACLI thus
        // go to FParticulier, FACCLI to FClientPro.
        TxPieceVente p = cession ? TxPiecesVente::Nouvelle(code)
            : achat              ? TxPiecesVente::NouvellePourFournisseur(FFournisseur, code)
                                 // Credit notes go to the private customer, so that the
                                 // professional one has something to be dunned for.
                                 : TxPiecesVente::NouvellePourClient(code.startsWith(QLatin1String("AV")) ? FParticulier
                                                                                                          : FClientPro,
                                                                     code);
        p.DatePiece = DateHeure::Depuis(2025, 3, 10);
        // Clears any validity date the new document may have been given.
        p.DateValidite = DateHeure();
        if (code == QLatin1String("ACOCLI") || code == QLatin1String("ACOFOU") || code == QLatin1String("AVACLI")
            || code == QLatin1String("AVAFOU")) {
            // The ACO and AVA types get one plain line, without kit or labour.
            p.Lignes = {Ligne(FComposant, 1, "100", "T20")};
        } else {
            TxLigneVente kit = Ligne(FKit, 1, "0", "T20");
            kit.Ordre = 1;
            TxLigneVente courroie = Ligne(FComposant, 1, "80", "T20");
            courroie.TypeLigne = T("COMPOSANT");
            courroie.Ordre = 2;
            // Points to the kit by its Ordre, 1, not by an identifier: the lines have not been
            // saved yet. Renumbering the kit means changing this too.
            courroie.OrdreParent = 1;
            // Labour puts both rates on the document: 1.5 × 60 = 90 before tax at 20 %, and below
            // it 2 × 55 = 110 at 5.5 %.
            TxLigneVente mo = Ligne(FMainOeuvre, 1.5, "60", "T20");
            mo.Ordre = 3;
            TxLigneVente car = Ligne(FCarrosserie, 2, "55", "T55");
            car.Ordre = 4;
            p.Lignes = {kit, courroie, mo, car};
        }
        // The internal document carries the used vehicle, sales carry the customer's, and
        // purchases carry none.
        if (cession)
            p.Vehicules = {VehiculeDePiece(vo.Id)};
        else if (!achat) {
            TxVehiculeDePiece vp;
            vp.IdVehicule = FVehiculeClient;
            vp.Immatriculation = T("AB-123-CD");
            vp.Marque = T("Renault");
            vp.Modele = T("Clio");
            vp.Kilometrage = 52000;
            p.Vehicules = {vp};
        }
        // Runs once the last line is in and before the save, so that the totals stored match the
        // lines.
        p.CalculerTotaux();
        // True for eight of the eighteen types, four on each side. CESINT has its own save below,
        // and the nine others become drafts.
        const bool valider = code.startsWith(QLatin1String("FAC")) || code.startsWith(QLatin1String("AVO"))
            || code.startsWith(QLatin1String("ACO")) || code.startsWith(QLatin1String("AVA"));
        // Keyed by type, which works because the list names each type once; the payment below
        // finds its invoice this way.
        FPieces.insert(code, cession  ? TxPiecesVente::EnregistrerInterne(p, false)
                                 : valider ? TxPiecesVente::EnregistrerValide(p)
                                           : TxPiecesVente::EnregistrerBrouillon(p));
    }

    // A cheque on the invoice's first instalment, then deposited.
    const qint64 facture = FPieces.value(T("FACCLI"));
    // The lowest-numbered instalment, or 0 if the invoice has none.
    const qint64 echeance = Connexion().ScalaireInt64(
        T("SELECT FIRST 1 ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? ORDER BY NUMERO"), {facture}, 0);
    TxReglement r = TxReglements::Nouveau(FClientPro);
    r.DateReglement = DateHeure::Depuis(2025, 3, 20);
    r.Montant = Monnaie(50);
    r.ModeReglement = T("CHQ");
    r.Reference = T("1234567");
    // The whole 50 is set against that instalment, leaving nothing of the payment unassigned. It
    // covers only part of the invoice, whose labour alone comes to 200 before tax, so there is
    // still a balance to dun for.
    FReglement = TxReglements::Enregistrer(r, {TxPose::De(echeance, Monnaie(50))});
    // Needs the saved payment's identifier, and is dated the day after it. The bank is found by
    // its code, with 0 if it is absent.
    FRemise = TxRemises::Creer(DateHeure::Depuis(2025, 3, 21), int32_t(Connexion().ScalaireEntier(
                                                                     T("SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'BQ'"), {}, 0)),
                               {FReglement}, T("Remise du jour"));

    // The dunning letter, then the statement (a document on a statement is
    // no longer dunned).
    Ecrire(T("UPDATE OR INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI, TEXTE_LETTRE, AVEC_PENALITES, ACTIF) "
             "VALUES (1, 'Rappel', 1, 'Sauf erreur de notre part…', TRUE, TRUE) MATCHING (NIVEAU)"));
    // The invoice is dated 10 March 2025 and its payment mode allows 0 days, so at the present
    // date the level's delay of 1 is long past.
    TxRelances::Preparer(Maintenant());
    // Stays 0 if no letter was prepared for this customer, which a test can check before using it.
    FRelance = Connexion().ScalaireInt64(T("SELECT FIRST 1 ID_RELANCE FROM RELANCES_CLIENTS WHERE ID_TIERS = ?"),
                                         {FClientPro}, 0);
    TxReleves::Generer({FClientPro}, Maintenant(), Maintenant());
    FReleve = Connexion().ScalaireInt64(T("SELECT FIRST 1 ID_RELEVE FROM RELEVES_CLIENTS WHERE ID_TIERS = ?"), {FClientPro}, 0);
}

// The hooks, the moment given to TxPiecesVente and the cached references belong to the process,
// not to the database, and would otherwise reach the next test run in it.
void JeuEditions::TearDown()
{
    RetirerAppuisPaiements();
    TxPiecesVente::DefinirAppuisTotaux({});
    TxPiecesVente::DefinirMaintenant(DateHeure());
    TxReferences::Vider();
    TestBaseEmbarquee::TearDown();
}

} // namespace zov::test
