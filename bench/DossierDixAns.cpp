/*
 * Builds a garage's ten-year dossier day by day and keeps the file for later measures, which work
 * on copies. DossierDixAns creates it when missing: Generer copies the model database and
 * GenererDixAns plays the sample, then lets TxGenerateur live through each day; Clore starts from
 * that result and closes its years. The work is done in a file ending in .en-cours that takes its
 * final name last. Everything goes through the process-wide Connexion() and Session(), so one
 * dossier is worked on at a time.
 */
#include "bench/DossierDixAns.h"

#include "bench/Chemins.h"
#include "core/Connexion.h"
#include "core/ConnexionPreparations.h"
#include "core/Exemple.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Identite.h"
#include "data/catalogue/Inventaires.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/Clotures.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/payments/Relances.h"
#include "data/payments/Remises.h"
#include "data/reference/Clients.h"
#include "data/reference/Comptabilite.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/Entretien.h"
#include "maintenance/JeuExemple.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/TiersExemple.h"
#include "platform/fb/Preparations.h"
#include "screens/24-banking/data/TransfertsCompta.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace zov::mesure {

namespace {

// The same draws on every run: the dossier is the same from one build to the next.
class TxTirage {
public:
    uint32_t Suivant()
    {
        // A 64-bit xorshift. A state of 0 would stay 0 for good; the seed is not 0 and these steps
        // cannot bring it there. Adding, removing or moving a draw anywhere changes what follows
        // it in the dossier.
        FEtat ^= FEtat << 13;
        FEtat ^= FEtat >> 7;
        FEtat ^= FEtat << 17;
        return uint32_t(FEtat >> 16);
    }
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, so the sequence does not
    // advance.
    int Entre(int n) { return n <= 1 ? 0 : int(Suivant() % uint32_t(n)); }
    // True once in n on average.
    bool Sur(int n) { return Entre(n) == 0; }

private:
    uint64_t FEtat = 0x9E3779B97F4A7C15ULL;
};

const char* const Prenoms[] = {"Arnaud", "Sophie", "Thomas", "Claire", "Julien", "Camille", "Nicolas", "Émilie", "Mathieu", "Léa",
                               "Pierre", "Chloé", "Antoine", "Manon", "Hugo", "Inès", "Louis", "Zoé", "Gabriel", "Océane",
                               "Raphaël", "Anaïs", "Étienne", "Margaux", "Quentin", "Lucie", "Benoît", "Hélène", "Cédric", "Noémie"};
const char* const Noms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand", "Leroy", "Moreau",
                            "Simon", "Laurent", "Lefèvre", "Michel", "Garcia", "David", "Bertrand", "Roux", "Vincent", "Fournier",
                            "Morel", "Girard", "André", "Lefèbvre", "Mercier", "Dupont", "Lambert", "Bonnet", "François", "Martinez",
                            "Legrand", "Garnier", "Faure", "Rousseau", "Blanc", "Guérin", "Muller", "Henry", "Roussel", "Nicolas",
                            "Perrin", "Morin", "Mathieu", "Clément", "Gauthier", "Dumont", "Lopez", "Fontaine", "Chevalier", "Robin"};
const char* const Rues[] = {"rue des Peupliers", "place du Marché", "chemin des Vignes", "impasse des Roses", "avenue de la Gare",
                            "rue Victor Hugo", "boulevard Pasteur", "allée des Tilleuls", "rue du Moulin", "route de Nantes"};
struct TxVille {
    const char* CodePostal;
    const char* Nom;
};
const TxVille Villes[] = {{"44000", "Nantes"},        {"44100", "Nantes"},           {"44300", "Nantes"},
                          {"44400", "Rezé"},           {"44800", "Saint-Herblain"},  {"44700", "Orvault"},
                          {"44240", "La Chapelle-sur-Erdre"}, {"44115", "Basse-Goulaine"}, {"44120", "Vertou"},
                          {"44600", "Saint-Nazaire"},  {"44500", "La Baule-Escoublac"}, {"44110", "Châteaubriant"},
                          {"44150", "Ancenis-Saint-Géréon"}, {"44190", "Clisson"}, {"85000", "La Roche-sur-Yon"},
                          {"49000", "Angers"},         {"35000", "Rennes"},           {"56000", "Vannes"}};
struct TxModele {
    const char* Marque;
    const char* Modele;
    const char* Energie;
};
const TxModele Modeles[] = {{"Rorade", "Citadine", "ES"},   {"Rorade", "Familiale", "GO"}, {"Rorade", "Utilitaire", "GO"},
                            {"Vélorine", "Compacte", "ES"}, {"Vélorine", "Break", "EL"},   {"Vélorine", "Monospace", "GO"},
                            {"Astrel", "Berline", "ES"},    {"Astrel", "Coupé", "ES"},     {"Astrel", "Tout-terrain", "GO"},
                            {"Montaro", "Hybride", "EH"},   {"Montaro", "Citadine", "EL"}, {"Montaro", "Fourgon", "GO"}};
const char* const Pieces[] = {"Filtre à huile", "Filtre à air", "Filtre d'habitacle", "Plaquettes avant", "Disques avant",
                              "Balais d'essuie-glace", "Bougie", "Courroie d'accessoires", "Batterie", "Ampoule de phare",
                              "Amortisseur", "Rotule de direction", "Pneu été", "Pneu hiver", "Kit de distribution",
                              "Pompe à eau", "Silent-bloc", "Joint de vidange", "Huile moteur 5 L", "Liquide de frein"};
const char* const FamillesPieces[] = {"PIECES", "FREINAGE", "FILTRES", "PNEUS"};
// The repeats are weights: half of the customers pay by CB, a sixth by each of the others.
const char* const Modes[] = {"CB", "CB", "CB", "ESP", "CHQ", "VIR30"};
const char* const Prestations[] = {"MO-MECA", "MO-CARROS", "MO-PNEU"};

// Pads with zeros on the left, 42 on six digits giving 000042; a longer number is not cut.
QString Numero(int n, int chiffres) { return QString::number(n).rightJustified(chiffres, u'0'); }

// A plate that no other number gives: AA-000-AA read as a number.
QString Plaque(int n)
{
    // The thousands are written in base 26 on three letters and the rest in the digits; the last
    // letter only adds variety. Number 1 gives AA-002-AH and number 1000 gives AA-001-BG.
    const auto lettre = [](int v) { return QChar(u'A' + v % 26); };
    const int chiffres = n % 1000, haut = n / 1000;
    return QString(lettre(haut / 676)) + lettre(haut / 26) + u'-' + Numero(chiffres + 1, 3) + u'-' + lettre(haut) + lettre(n * 7);
}

// One payment yet to come: the share of what the invoice still owes.
struct TxPaiementPrevu {
    qint64 IdPiece = 0;
    bool Solde = true; // the whole remainder, else half of it
};

// What becomes of a quote: accepted some days later (a repair order then
// its invoice), or marked refused once its validity is over.
struct TxSuiteDevis {
    qint64 IdPiece = 0;
    bool Accepte = false;
};

class TxGenerateur {
public:
    TxGenerateur(const TxTailleDixAns& t, const std::function<void(const QString&)>& dire) : T(t), Dire(dire) {}

    void Generer()
    {
        // The history ends on the day of the generation, so two builds on different days do not
        // cover the same dates.
        const QDate fin = QDate::currentDate();
        const QDate debut = fin.addYears(-10);
        Debut = debut;
        const int jours = int(debut.daysTo(fin));
        // The texts a day runs (saves, loads, payments, stock) are some two
        // hundred: all of them stay prepared.
        TxPreparationsGardees gardees(Connexion(), 256);
        Depot = TxDepots::Principal();
        // Needs the sample to have been played already: its labour articles, its suppliers and its
        // bank are read from the database.
        LireCatalogueExemple();
        QElapsedTimer montre;
        montre.start();
        // -1 is no month, so the first day enters the block below and the stock is read before
        // anything is sold.
        int mois = -1;
        int relance = -1;
        int inventaire = debut.year() - 1;
        for (int j = 0; j <= jours; ++j) {
            const QDate jour = debut.addDays(j);
            // Jour and JourIndex are what the methods below take as today, so they are set before
            // any of them runs.
            Jour = DateHeure::Depuis(jour);
            JourIndex = j;
            if (jour.month() != mois) {
                mois = jour.month();
                // Three months back: the first day of May sends February. This and the stock
                // reading run before the day's transaction opens.
                TransfererMois(jour.addMonths(-3));
                RelireStock();
            }
            // Goes from 0 on the first day to 1 on the last and sets how far the dossier has
            // grown.
            const double part = jours > 0 ? double(j) / jours : 1.0;
            const bool ouvert = jour.dayOfWeek() != Qt::Sunday;
            // The day's ordinary work forms one transaction. The order inside matters: vehicles
            // need customers to own them, and sales need articles that are in stock.
            Connexion().DansTransaction([&] {
                // With 2000 customers as the target and a tenth at the start, there are 200 on the
                // first day, 1100 halfway and 2000 at the end.
                while (NbClients < Objectif(T.Clients, part, 0.1))
                    CreerClient();
                while (NbArticles < Objectif(T.Articles, part, 0.3))
                    CreerArticle();
                // Brings in the first stock of the references just created, before a visit can
                // sell them.
                EntrerNouveaux();
                while (NbVehicules < Objectif(T.Vehicules, part, 0.1))
                    CreerVehicule();
                // Flotte holds the customer's id and is 0 until CreerFlotte has run, so the fleet
                // is created once.
                if (Flotte == 0 && T.Flotte > 0)
                    CreerFlotte();
                if (ouvert) {
                    // Runs on opening days only; a quote whose answer falls on a Sunday is handled
                    // on the next day, since earlier days are taken too.
                    SuivreDevis(j);
                    // Both ends are included: from 3 to 4 visits, Entre(2) adds 0 or 1.
                    const int visites = T.VisitesMin + Tirage.Entre(T.VisitesMax - T.VisitesMin + 1);
                    for (int v = 0; v < visites; ++v)
                        Visite();
                    // The fleet's vehicles come in on about one opening day in
                    // three: a repair order and its invoice each.
                    if (T.Flotte > 0 && Tirage.Entre(jours * 6 / 7) < T.Flotte / 2)
                        VisiteFlotte();
                    if (jour.dayOfWeek() == Qt::Monday)
                        Commander();
                    if (jour.dayOfWeek() == Qt::Wednesday)
                        Recevoir();
                    // A Tuesday among the first seven days is the first Tuesday of the month.
                    if (jour.day() <= 7 && jour.dayOfWeek() == Qt::Tuesday)
                        SortirStock();
                }
                // After the visits, because an invoice paid at once is due under today's index,
                // and before the deposit, so that a cheque received this Friday is part of it.
                // Payments also come in on Sundays.
                Regler(j);
                if (ouvert && jour.dayOfWeek() == Qt::Friday)
                    Remettre();
                // The fleet's yearly overhaul being written: a draft of a
                // thousand lines on the last day.
                if (j == jours && Flotte > 0)
                    GrosBrouillon();
            });
            // The reminders of the month, on its first Thursday.
            if (ouvert && jour.dayOfWeek() == Qt::Thursday && jour.month() != relance) {
                // Noted before the run, so the later Thursdays of the month do nothing.
                relance = jour.month();
                Relancer();
            }
            // The stock-taking of the year, on its last opening days.
            if (ouvert && jour.month() == 12 && jour.day() >= 26 && inventaire < jour.year()) {
                // Noted per year, so the first opening day from 26 December does the count and the
                // following ones skip it.
                inventaire = jour.year();
                Inventorier();
            }
            if (j % 90 == 0 || j == jours) {
                Cadence(part);
                Dire(QStringLiteral("%1 : %2 clients, %3 véhicules, %4 articles, %5 documents de vente, %6 d'achat, %7 de stock, "
                                    "%8 règlements, %9 remises, %10 relances, %11 inventaires, %12 transferts comptables, "
                                    "%13 documents de la flotte, %14 brouillons (%15 s)")
                         .arg(jour.toString(QStringLiteral("dd/MM/yyyy")))
                         .arg(NbClients)
                         .arg(NbVehicules)
                         .arg(NbArticles)
                         .arg(NbPieces)
                         .arg(NbAchats)
                         .arg(NbStock)
                         .arg(NbReglements)
                         .arg(NbRemises)
                         .arg(NbRelances)
                         .arg(NbInventaires)
                         .arg(NbTransferts)
                         .arg(NbFlotte)
                         .arg(NbBrouillons)
                         .arg(montre.elapsed() / 1000));
            }
        }
        DireLignes();
        DireCadence();
    }

private:
    // The cost of the documents of each stretch, in CPU time (the engine
    // works on this process's threads; the machine's load is not the
    // generator's), and the tables the stretch read without an index: a
    // cost that grows with the dossier is a read that does not stay within
    // what it needs.
    void Cadence(double part)
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        const double secondes = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
        // Sales and purchase documents since the previous call; stock documents are not counted,
        // though their cost is.
        const int documents = NbPieces + NbAchats - DocumentsAvant;
        // The first day holds the sample's catalogue and customers: no stretch of documents.
        if (documents > 0 && JourIndex > 0) {
            // 30 seconds of processor for 1200 documents give 25 seconds per thousand.
            const double parMille = (secondes - SecondesAvant) * 1000.0 / documents;
            // The first fifth (the sample's stock arriving) and the last tenth compared.
            if (part <= 0.2)
                Debuts.push_back(parMille);
            else if (part >= 0.9)
                Fins.push_back(parMille);
            QString sequentielles;
            for (const auto& [table, lues] : LecturesSequentielles())
                sequentielles += QStringLiteral(", %1 %2").arg(table).arg(lues);
            Dire(QStringLiteral("%1 s de processeur pour 1 000 documents ; lignes lues sans index%2")
                     .arg(parMille, 0, 'f', 1)
                     .arg(sequentielles.isEmpty() ? QStringLiteral(" : aucune") : sequentielles));
        }
        // Moved forward even when the stretch was not measured, so that the first day's cost does
        // not weigh on the next one.
        DocumentsAvant = NbPieces + NbAchats;
        SecondesAvant = secondes;
    }

    // The tables of more than a thousand rows read without an index since
    // the last call, the most read first (three at most).
    QVector<std::pair<QString, qint64>> LecturesSequentielles()
    {
        QHash<QString, qint64> maintenant;
        // These counters add up over the life of the attachment, so the difference from the values
        // kept at the last call gives the reads of this stretch.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS FROM MON$ATTACHMENTS A "
            "JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND R.MON$RECORD_SEQ_READS > 0"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            maintenant.insert(q->Champ(0).Texte(), q->Champ(1).Entier64());
        q->Fermer();
        QVector<std::pair<QString, qint64>> r;
        // A table seen for the first time starts from 0. One that went from 5000 to 5800 reads is
        // left out, one that went from 5000 to 9000 is reported with 4000.
        for (auto it = maintenant.constBegin(); it != maintenant.constEnd(); ++it)
            if (const qint64 lues = it.value() - SequentiellesAvant.value(it.key()); lues > 1000)
                r.push_back({it.key(), lues});
        SequentiellesAvant = maintenant;
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        if (r.size() > 3)
            r.resize(3);
        return r;
    }

    void DireCadence()
    {
        // An empty list gives 0 instead of a division by zero; without a measure of the first
        // years nothing is printed.
        const auto moyenne = [](const QVector<double>& v) {
            double s = 0;
            for (double x : v)
                s += x;
            return v.isEmpty() ? 0.0 : s / v.size();
        };
        const double debut = moyenne(Debuts), fin = moyenne(Fins);
        if (debut > 0)
            std::printf("Dossier de dix ans (%s), génération : coût de 1 000 documents de sa dernière année sur celui de ses deux "
                        "premières %.2f (objectif : 1.5 au plus)\n",
                        qPrintable(T.Nom), fin / debut);
    }

    // The count reached on that share of the ten years, `depart` of it on the first day.
    static int Objectif(int total, double part, double depart) { return int(total * (depart + (1 - depart) * part)); }

    void LireCatalogueExemple()
    {
        // A code absent from the catalogue gives 0 and is passed over.
        for (const char* code : Prestations)
            if (const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"),
                                                              {QString::fromLatin1(code)}, 0))
                MainOeuvre << id;
        // A fixed order keeps the suppliers' turns the same from one build to the next. The + 0
        // keeps the engine from walking an index for the sort.
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_TIERS FROM V_FOURNISSEURS ORDER BY ID_TIERS + 0"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            Fournisseurs << q->Champ(0).Entier();
        q->Fermer();
        // 0 when the dossier has no bank; Remettre then deposits nothing.
        Banque = Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_BANQUE FROM BANQUES ORDER BY ID_BANQUE"), {}, 0);
    }

    // A new customer of that status, its identity fields agreed as the
    // customer form agrees them.
    static TxFicheClient NouveauClient(const QString& code, const QString& statut)
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Code = code;
        TxEtatIdentite etat;
        etat.Statut = statut;
        etat.TypeIdentifiant = c.TypeIdentifiant;
        etat.AssujettiTva = c.AssujettiTva;
        // The three fields are taken back together from the result, since the identifier type and
        // the tax flag have to agree with the status.
        const TxEtatIdentite r = AccorderIdentite(etat, aiStatut, {}, QString());
        c.Statut = r.Statut;
        c.TypeIdentifiant = r.TypeIdentifiant;
        c.AssujettiTva = r.AssujettiTva;
        return c;
    }

    void CreerClient()
    {
        // The counter is raised first, so codes start at C000001 and the loop in Generer sees the
        // new total.
        const int n = ++NbClients;
        TxFicheClient c = NouveauClient(QStringLiteral("C") + Numero(n, 6),
                                        Tirage.Sur(8) ? QStringLiteral("SOCIETE") : QStringLiteral("PARTICULIER"));
        TxAdresseTiers& a = c.Adresses.first();
        const bool femme = Tirage.Sur(2);
        a.Civilite = femme ? QStringLiteral("MME") : QStringLiteral("M");
        a.Nom = QString::fromUtf8(Prenoms[Tirage.Entre(std::size(Prenoms))]) + u' '
                + QString::fromUtf8(Noms[Tirage.Entre(std::size(Noms))]);
        a.Adresse = QString::number(1 + Tirage.Entre(120)) + u' ' + QString::fromUtf8(Rues[Tirage.Entre(std::size(Rues))]);
        const TxVille& v = Villes[Tirage.Entre(std::size(Villes))];
        a.CodePostal = QString::fromLatin1(v.CodePostal);
        a.Ville = QString::fromUtf8(v.Nom);
        a.Pays = QStringLiteral("FR");
        // Fills in the category only when the defaults gave none.
        if (c.CategorieVente.isEmpty())
            c.CategorieVente = QStringLiteral("FR");
        c.CompteComptable = TxTiersExemple::CompteTiers(QStringLiteral("411"), c.Code);
        c.ModeReglement = QString::fromLatin1(Modes[Tirage.Entre(std::size(Modes))]);
        const int32_t id = TxClients::Enregistrer(c);
        Clients << id;
        // Kept in memory so that Regler finds how the customer pays without reading the record
        // again.
        ModeDe[id] = c.ModeReglement;
    }

    void CreerArticle()
    {
        // Of twenty numbers, one is a forfait, two are services and seventeen are parts: 5 is a
        // forfait, 10 and 20 are services.
        const int n = ++NbArticles;
        // One reference in twenty is a forfait, past a thousand of them in
        // the full catalogue: parts and labour sold at one price.
        if (n % 20 == 5 && !Stockes.isEmpty() && !MainOeuvre.isEmpty()) {
            // A forfait needs at least one part and one labour article to be made of; without them
            // the number falls through to an ordinary article.
            CreerForfait(n);
            return;
        }
        const bool prestation = n % 10 == 0;
        TxArticle a = TxArticles::Nouveau(prestation ? QStringLiteral("PRESTATION") : QStringLiteral("UNITE"));
        a.Code = (prestation ? QStringLiteral("P") : QStringLiteral("A")) + Numero(n, 6);
        a.Libelle = prestation ? QStringLiteral("Forfait atelier %1").arg(n)
                               : QString::fromUtf8(Pieces[Tirage.Entre(std::size(Pieces))]) + QStringLiteral(" réf. %1").arg(n);
        a.Famille = prestation ? QStringLiteral("MO") : QString::fromLatin1(FamillesPieces[Tirage.Entre(std::size(FamillesPieces))]);
        a.UniteVente = a.UniteStockage = QStringLiteral("U");
        a.EquivStockageVente = 1;
        // A base price of 100 gives 120 with tax and a purchase price of 60. The draws go from 5
        // to 304.
        const int prix = 5 + Tirage.Entre(300);
        a.PrixBaseHt = Monnaie::DepuisEntier(prix);
        a.PrixBaseTtc = Monnaie::DepuisDouble(prix * 1.2);
        a.CodeTva = QStringLiteral("N20");
        a.GestionStock = !prestation;
        if (!prestation) {
            a.DernierPrixAchat = a.Pamp = Monnaie::DepuisDouble(prix * 0.6);
            a.DateMajDernierPa = Jour;
        }
        a.Valorisation = QStringLiteral("PAMP");
        a.Actif = true;
        const int32_t id = TxArticles::Enregistrer(a);
        // Services join the labour list and carry no stock. Parts go into three places: the list
        // sales draw from, the set that answers whether an article is stocked, and the list
        // waiting for its first stock.
        if (prestation) {
            MainOeuvre << id;
        } else {
            Stockes << id;
            EstStocke.insert(id);
            Nouveaux << id;
        }
    }

    void CreerForfait(int n)
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("COMPOSE"));
        a.Code = QStringLiteral("F") + Numero(n, 6);
        a.Libelle = QStringLiteral("Forfait %1 n° %2").arg(QString::fromUtf8(Pieces[Tirage.Entre(std::size(Pieces))]).toLower()).arg(n);
        a.Famille = QStringLiteral("FORFAITS");
        a.UniteVente = a.UniteStockage = QStringLiteral("U");
        a.EquivStockageVente = 1;
        const int prix = 49 + Tirage.Entre(400);
        a.PrixBaseHt = Monnaie::DepuisEntier(prix);
        a.PrixBaseTtc = Monnaie::DepuisDouble(prix * 1.2);
        a.CodeTva = QStringLiteral("N20");
        a.GestionStock = false;
        a.ComposeImpose = true;
        a.Valorisation = QStringLiteral("PAMP");
        a.Actif = true;
        QSet<int32_t> pris;
        // Draws one to three parts. A part drawn twice is kept once, so the forfait may end up
        // with fewer parts than drawn, but at least one.
        for (int i = 0, k = 1 + Tirage.Entre(3); i < k; ++i) {
            const int32_t piece = ArticleStocke();
            if (pris.contains(piece))
                continue;
            pris.insert(piece);
            TxComposanteArticle c;
            c.IdComposant = piece;
            c.Quantite = 1 + Tirage.Entre(2);
            c.Decimales = 2;
            // The order starts at 1 and has no gap, because it follows the size of the list and
            // not the loop counter.
            c.Ordre = int32_t(a.Composantes.size()) + 1;
            c.Imprimer = true;
            a.Composantes.append(c);
        }
        TxComposanteArticle mo;
        mo.IdComposant = MainOeuvre[Tirage.Entre(int(MainOeuvre.size()))];
        // From 0.5 to 2 in steps of a half.
        mo.Quantite = 0.5 * (1 + Tirage.Entre(4));
        mo.Decimales = 2;
        mo.Ordre = int32_t(a.Composantes.size()) + 1;
        mo.Imprimer = true;
        a.Composantes.append(mo);
        const int32_t id = TxArticles::Enregistrer(a);
        Forfaits << id;
        // The components and the price are kept in memory, so that LigneForfait can write a
        // forfait many times without reading its article again.
        QVector<std::pair<int32_t, double>>& composantes = Composantes[id];
        for (const TxComposanteArticle& c : std::as_const(a.Composantes))
            composantes.push_back({c.IdComposant, c.Quantite});
        PrixForfait[id] = a.PrixBaseHt;
    }

    void CreerVehicule()
    {
        // The fleet's vehicles draw from the same counter, so plates and chassis numbers do not
        // collide between the two groups.
        const int n = ++NbVehicules;
        const TxModele& m = Modeles[Tirage.Entre(std::size(Modeles))];
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = Plaque(n);
        // Requires at least one customer, which the order of the steps in Generer provides.
        const int client = Clients[Tirage.Entre(int(Clients.size()))];
        v.IdClient = client;
        v.IdMarque = Marque(QString::fromUtf8(m.Marque));
        v.IdModele = TxModelesVehicule::Trouver(v.IdMarque, QString::fromUtf8(m.Modele), true);
        v.Vin = QStringLiteral("VF7DIXANS") + Numero(n, 8);
        // First registered up to ten years before the day the vehicle enters the dossier.
        v.DateMec = DateHeure::Depuis(Jour.VersDate().addDays(-Tirage.Entre(3650)));
        v.Energie = QString::fromLatin1(m.Energie);
        v.Genre = QStringLiteral("VP");
        v.Kilometrage = 5000 + Tirage.Entre(150000);
        v.DateReleve = Jour;
        const int32_t id = TxVehicules::Enregistrer(v);
        Vehicules << id;
        Proprietaire[id] = client;
        Kilometres[id] = v.Kilometrage;
    }

    int32_t Marque(const QString& nom)
    {
        // Each make is looked up in the database once; later calls answer from Marques.
        auto it = Marques.constFind(nom);
        if (it == Marques.constEnd())
            it = Marques.insert(nom, TxMarquesVehicule::Trouver(nom, true));
        return *it;
    }

    // The older references sell more than the newer ones.
    int32_t ArticleStocke()
    {
        // Squaring a number between 0 and 1 pulls it down: with 10,000 parts, 0.5 leads to index
        // 2500, so half of the draws fall in the oldest quarter. The list must not be empty.
        const double u = double(Tirage.Entre(1 << 20)) / double(1 << 20);
        return Stockes[std::min(int(Stockes.size()) - 1, int(u * u * Stockes.size()))];
    }

    // The fleet customer is not in this list, so it is not drawn for a counter sale, a delivery or
    // a return.
    int32_t Client() { return Clients[Tirage.Entre(int(Clients.size()))]; }

    // A stock document of the day: the references created that day come in
    // with their first stock, an article short for a sale with ten more.
    void EntrerEnStock(const QVector<int32_t>& articles, const QVector<int>& quantites, const char* description)
    {
        // No articles, no document: most days create no new reference.
        if (articles.isEmpty())
            return;
        TxPieceStock p = TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
        p.DatePiece = Jour;
        p.IdDepot = Depot;
        p.Description = QString::fromUtf8(description);
        for (int i = 0; i < articles.size(); ++i) {
            TxLignePiece l = TxPiecesStock::NouvelleLigne(articles[i]);
            l.Quantite = quantites[i];
            l.PrixUnitaire = Monnaie::DepuisEntier(10);
            p.Lignes.push_back(l);
            // The copy in memory moves with the document, quantity by quantity, because Sortir and
            // Commander decide from it. articles and quantites must have the same length.
            Stock[articles[i]] += quantites[i];
        }
        TxPiecesStock::Valider(p, false);
        ++NbStock;
    }

    // A part sold leaves the stock; short of it, ten more than asked come in first.
    void Sortir(int32_t article, double quantite)
    {
        // With 2 in stock and 3 asked, 13 come in, the stock goes to 15, and 12 remain after the
        // sale. The entry is validated here, before the caller saves its own document.
        if (Stock.value(article) < quantite)
            EntrerEnStock({article}, {10 + int(quantite)}, "Réapprovisionnement urgent");
        Stock[article] -= quantite;
        // Marks the article for Monday's orders, whatever remains of it.
        Vendus.insert(article);
    }

    void EntrerNouveaux()
    {
        QVector<int> quantites;
        // Between 5 and 20 of each new reference, entered by a single document.
        for (int i = 0; i < Nouveaux.size(); ++i)
            quantites << 5 + Tirage.Entre(16);
        EntrerEnStock(Nouveaux, quantites, "Premier stock des nouvelles références");
        Nouveaux.clear();
    }

    // The workshop's own use, once a month: a few parts out of the stock.
    void SortirStock()
    {
        TxPieceStock p = TxPiecesStock::Nouvelle(QStringLiteral("SORSTK"));
        p.DatePiece = Jour;
        p.IdDepot = Depot;
        p.Description = QStringLiteral("Usage de l'atelier");
        for (int i = 0, n = 1 + Tirage.Entre(3); i < n; ++i) {
            const int32_t article = ArticleStocke();
            // An article without a whole unit left is passed over rather than restocked, so the
            // document may end with fewer lines, or with none and then is not written.
            if (Stock.value(article) < 1)
                continue;
            TxLignePiece l = TxPiecesStock::NouvelleLigne(article);
            l.Quantite = 1;
            p.Lignes.push_back(l);
            Stock[article] -= 1;
            Vendus.insert(article);
        }
        if (p.Lignes.isEmpty())
            return;
        TxPiecesStock::Valider(p, false);
        ++NbStock;
    }

    // A part line, its stock entered first when the sale would take it under 0.
    void LignePiece(TxPieceVente& p, bool sortie)
    {
        const int32_t article = ArticleStocke();
        const int quantite = 1 + Tirage.Entre(3);
        // sortie is true for documents that take parts out of the stock. Quotes, drafts and
        // returns pass false, and the copy in memory does not move for them.
        if (sortie)
            Sortir(article, quantite);
        TxLigneVente l;
        l.Vider();
        TxPiecesVente::RemplirLigneArticle(l, article);
        l.Quantite = quantite;
        l.IdDepot = Depot;
        // Called once the article, the quantity and the depot are on the line, as it works from
        // what the line holds.
        p.AppliquerTarif(l, QString());
        Ajouter(p, l);
    }

    void LigneMainOeuvre(TxPieceVente& p)
    {
        TxLigneVente l;
        l.Vider();
        TxPiecesVente::RemplirLigneArticle(l, MainOeuvre[Tirage.Entre(int(MainOeuvre.size()))]);
        // From 0.5 to 3 in steps of a half.
        l.Quantite = 0.5 * (1 + Tirage.Entre(6));
        p.AppliquerTarif(l, QString());
        Ajouter(p, l);
    }

    // A forfait as the document's screen writes it: its line without a
    // price, then its components under it, its price spread over them.
    void LigneForfait(TxPieceVente& p, bool sortie)
    {
        // Nothing to sell before the first forfait is in the catalogue.
        if (Forfaits.isEmpty())
            return;
        const int32_t forfait = Forfaits[Tirage.Entre(int(Forfaits.size()))];
        TxLigneVente e;
        e.Vider();
        TxPiecesVente::RemplirLigneArticle(e, forfait);
        e.Quantite = 1;
        e.IdDepot = Depot;
        e.PrixUnitaireHt = Monnaie();
        Ajouter(p, e);
        // The index of the heading and its order number differ by one; the first bounds the
        // components in the list, the second ties them to it through OrdreParent.
        const int entete = int(p.Lignes.size()) - 1;
        const int32_t ordre = p.Lignes[entete].Ordre;
        for (const auto& [article, quantite] : std::as_const(Composantes[forfait])) {
            // Only the parts leave the stock; the labour component is not in EstStocke.
            if (sortie && EstStocke.contains(article))
                Sortir(article, quantite);
            TxLigneVente l;
            l.Vider();
            TxPiecesVente::RemplirLigneArticle(l, article);
            l.OrdreParent = ordre;
            l.QuantiteComposition = quantite;
            l.PoserQuantite(quantite);
            l.IdDepot = Depot;
            p.AppliquerTarif(l, QString());
            Ajouter(p, l);
        }
        const int fin = int(p.Lignes.size()) - 1;
        if (fin > entete)
            TxPiecesVente::RepartirPrix(p.Lignes, entete + 1, fin, PrixForfait.value(forfait), 1, false);
        ++NbLignesForfaits;
    }

    void LigneTexte(TxPieceVente& p, const QString& texte)
    {
        TxLigneVente l;
        l.Vider();
        l.TypeLigne = QStringLiteral("TEXTE");
        l.Libelle = texte;
        Ajouter(p, l);
    }

    static void Ajouter(TxPieceVente& p, TxLigneVente& l)
    {
        // Numbers the line by its place, starting at 1. The caller's line receives the number too,
        // and a copy of it goes into the document.
        l.Ordre = int32_t(p.Lignes.size()) + 1;
        p.Lignes.append(l);
    }

    // Parts, forfaits and labour of a repair: mostly a few lines, now and
    // then a big job of up to 200, rarely a rebuild of 200 to 1,000.
    void LignesReparation(TxPieceVente& o, bool sortie)
    {
        // One repair in 400 has 200 to 1000 part lines, one in 40 of the others has 40 to 189, the
        // rest have 1 to 6. The second draw is not made when the first succeeds.
        const bool enorme = Tirage.Sur(400);
        const bool gros = !enorme && Tirage.Sur(40);
        const int pieces = enorme ? 200 + Tirage.Entre(801) : gros ? 40 + Tirage.Entre(150) : 1 + Tirage.Entre(6);
        for (int i = 0, n = Tirage.Entre(3); i < n; ++i)
            LigneForfait(o, sortie);
        for (int i = 0; i < pieces; ++i)
            LignePiece(o, sortie);
        // Eight labour lines on a big job, one to three on the others.
        for (int i = 0, n = gros || enorme ? 8 : 1 + Tirage.Entre(3); i < n; ++i)
            LigneMainOeuvre(o);
    }

    TxPieceVente Nouvelle(int32_t client, const char* type)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QString::fromLatin1(type));
        p.DatePiece = Jour;
        return p;
    }

    qint64 Enregistrer(TxPieceVente& p)
    {
        // The counter feeds the progress line and the cost per thousand in Cadence, so a path that
        // saves without this method adds to it by hand.
        ++NbPieces;
        return TxPiecesVente::EnregistrerValide(p);
    }

    // An invoice validated, its payments to come as its customer pays:
    // at once, some weeks later, in two parts, after a reminder, or never.
    void Facturer(TxPieceVente& f)
    {
        const qint64 id = Enregistrer(f);
        // Done after the save, which gives the id.
        TxPiecesVente::Figer(id);
        const int r = Tirage.Entre(100);
        // Of a hundred invoices, 60 are paid the same day, 25 after 10 to 45 days, 10 half at once
        // and the remainder after 30 to 60 days, 4 after 60 to 150 days, and 1 is not paid. A
        // payment planned past the last day is not reached, so recent invoices stay open.
        if (r < 60) {
            Prevus.emplace(JourIndex, TxPaiementPrevu{id, true});
        } else if (r < 85) {
            Prevus.emplace(JourIndex + 10 + Tirage.Entre(36), TxPaiementPrevu{id, true});
        } else if (r < 95) {
            Prevus.emplace(JourIndex, TxPaiementPrevu{id, false});
            Prevus.emplace(JourIndex + 30 + Tirage.Entre(31), TxPaiementPrevu{id, true});
        } else if (r < 99) {
            Prevus.emplace(JourIndex + 60 + Tirage.Entre(91), TxPaiementPrevu{id, true});
        }
    }

    // The vehicle of a repair and its owner; none when the fleet is empty.
    int32_t VehiculeAuHasard() { return Vehicules.isEmpty() ? 0 : Vehicules[Tirage.Entre(int(Vehicules.size()))]; }

    void Reparer(TxPieceVente& o, int32_t vehicule)
    {
        o.Objet = QStringLiteral("Entretien et réparation");
        o.Reparation.EntreeLe = Jour;
        o.Reparation.EtatAtelier = QStringLiteral("TERMINE");
        o.DateLivraison = Jour;
        // 0 means no vehicle to add, as for an order made from a quote.
        if (vehicule > 0) {
            TxVehiculeDePiece d = VehiculeDePiece(vehicule);
            // The reading only goes up, by 500 to 15,499 a visit, so the vehicle's documents
            // follow one another without going back.
            Kilometres[vehicule] += 500 + Tirage.Entre(15000);
            d.Kilometrage = Kilometres[vehicule];
            o.Vehicules << d;
        }
    }

    void FacturerOrdre(qint64 idOrdre)
    {
        // The invoice is made from the saved order and takes today's date in place of whatever the
        // transformation set.
        TxPieceVente f = TxPiecesVente::Transformer(idOrdre, QStringLiteral("FACCLI"));
        f.DatePiece = Jour;
        Facturer(f);
    }

    // One customer at the counter or the workshop: one or two documents.
    void Visite()
    {
        // Shares of a hundred visits: 48 repairs with their invoice, 12 quotes, 24 counter sales,
        // 11 deliveries with their invoice and 5 returns.
        const int r = Tirage.Entre(100);
        if (r < 48) {
            // The vehicle is drawn first and its owner becomes the customer, so the two agree;
            // without vehicles a customer is drawn instead.
            const int32_t vehicule = VehiculeAuHasard();
            const int32_t client = vehicule > 0 ? Proprietaire.value(vehicule) : Client();
            TxPieceVente o = Nouvelle(client, "ORCLI");
            Reparer(o, vehicule);
            LigneTexte(o, QStringLiteral("Contrôle des niveaux et de la sécurité"));
            LignesReparation(o, true);
            FacturerOrdre(Enregistrer(o));
        } else if (r < 60) {
            const int32_t vehicule = VehiculeAuHasard();
            const int32_t client = vehicule > 0 ? Proprietaire.value(vehicule) : Client();
            TxPieceVente d = Nouvelle(client, "DEVCLI");
            d.DateValidite = Jour + 30;
            d.Objet = QStringLiteral("Devis de réparation");
            if (vehicule > 0)
                d.Vehicules << VehiculeDePiece(vehicule);
            // A quote leaves the stock alone; its parts go out in SuivreDevis if it is accepted.
            LignesReparation(d, false);
            const qint64 id = Enregistrer(d);
            // A third accepted within three weeks, a sixth said refused once
            // it lapsed, the rest never answered.
            const int suite = Tirage.Entre(100);
            // Accepted quotes come back 2 to 20 days later, within the 30 days of validity;
            // refusals are noted on day 31, the first one after it.
            if (suite < 35)
                Devis.emplace(JourIndex + 2 + Tirage.Entre(19), TxSuiteDevis{id, true});
            else if (suite < 50)
                Devis.emplace(JourIndex + 31, TxSuiteDevis{id, false});
        } else if (r < 84) {
            // One counter sale in fifty is left as a draft, never validated.
            const bool brouillon = Tirage.Sur(50);
            TxPieceVente f = Nouvelle(Client(), "FACCLI");
            f.Objet = QStringLiteral("Vente au comptoir");
            if (Tirage.Sur(4))
                LigneForfait(f, !brouillon);
            for (int i = 0, n = 1 + Tirage.Entre(5); i < n; ++i)
                LignePiece(f, !brouillon);
            if (Tirage.Sur(3))
                LigneMainOeuvre(f);
            if (brouillon) {
                // Counted here because a draft does not pass through Enregistrer. It has no
                // planned payment either, since Facturer is not called.
                ++NbPieces;
                ++NbBrouillons;
                TxPiecesVente::EnregistrerBrouillon(f);
            } else {
                Facturer(f);
            }
        } else if (r < 95) {
            TxPieceVente b = Nouvelle(Client(), "BLCLI");
            b.DateLivraison = Jour;
            for (int i = 0, n = 2 + Tirage.Entre(7); i < n; ++i)
                LignePiece(b, true);
            const qint64 id = Enregistrer(b);
            // The invoice repeats the delivery's lines, so the parts left the stock once, when the
            // delivery was written.
            TxPieceVente f = TxPiecesVente::Transformer(id, QStringLiteral("FACCLI"));
            f.DatePiece = Jour;
            Facturer(f);
        } else {
            TxPieceVente a = Nouvelle(Client(), "AVOCLI");
            a.NatureAvoir = QStringLiteral("MARCHANDISE");
            a.Objet = QStringLiteral("Retour de pièces");
            for (int i = 0, n = 1 + Tirage.Entre(2); i < n; ++i)
                LignePiece(a, false);
            const qint64 id = Enregistrer(a);
            TxPiecesVente::Figer(id);
        }
    }

    // The fleet customer, a company with vehicles of its own, paying by
    // transfer at thirty days.
    void CreerFlotte()
    {
        TxFicheClient c = NouveauClient(QStringLiteral("FLOTTE"), QStringLiteral("SOCIETE"));
        TxAdresseTiers& a = c.Adresses.first();
        a.Nom = QStringLiteral("Transports de l'Erdre");
        a.Adresse = QStringLiteral("12 rue de l'Industrie");
        a.CodePostal = QStringLiteral("44470");
        a.Ville = QStringLiteral("Carquefou");
        a.Pays = QStringLiteral("FR");
        if (c.CategorieVente.isEmpty())
            c.CategorieVente = QStringLiteral("FR");
        c.CompteComptable = TxTiersExemple::CompteTiers(QStringLiteral("411"), c.Code);
        c.ModeReglement = QStringLiteral("VIR30");
        // Saved before the vehicles, which carry this id as their owner.
        Flotte = TxClients::Enregistrer(c);
        ModeDe[Flotte] = c.ModeReglement;
        for (int i = 0; i < T.VehiculesFlotte; ++i) {
            const int n = ++NbVehicules;
            const TxModele& m = Modeles[Tirage.Entre(std::size(Modeles))];
            TxVehicule v = TxVehicules::Nouveau();
            v.Immatriculation = Plaque(n);
            v.IdClient = Flotte;
            v.IdMarque = Marque(QString::fromUtf8(m.Marque));
            v.IdModele = TxModelesVehicule::Trouver(v.IdMarque, QString::fromUtf8(m.Modele), true);
            v.Vin = QStringLiteral("VF7DIXANS") + Numero(n, 8);
            v.DateMec = DateHeure::Depuis(Jour.VersDate().addDays(-Tirage.Entre(1500)));
            v.Energie = QStringLiteral("GO");
            v.Genre = QStringLiteral("VP");
            v.Kilometrage = 5000 + Tirage.Entre(80000);
            v.DateReleve = Jour;
            const int32_t id = TxVehicules::Enregistrer(v);
            // Kept apart from Vehicules, so that ordinary visits do not draw a vehicle of the
            // fleet.
            VehiculesFlotte << id;
            Proprietaire[id] = Flotte;
            Kilometres[id] = v.Kilometrage;
        }
    }

    void VisiteFlotte()
    {
        // A size without fleet vehicles has nothing to bring in.
        if (VehiculesFlotte.isEmpty())
            return;
        const int32_t vehicule = VehiculesFlotte[Tirage.Entre(int(VehiculesFlotte.size()))];
        TxPieceVente o = Nouvelle(Flotte, "ORCLI");
        Reparer(o, vehicule);
        LigneTexte(o, QStringLiteral("Entretien du contrat de flotte"));
        LignesReparation(o, true);
        // At the full size, 2000 documents make 1000 visits over some 3130 opening days, which is
        // where one day in three comes from; at a tenth it is about one in thirty.
        FacturerOrdre(Enregistrer(o));
        // The order and its invoice, both already in NbPieces as well.
        NbFlotte += 2;
    }

    // The fleet's yearly overhaul, a thousand lines, not validated yet.
    void GrosBrouillon()
    {
        TxPieceVente f = Nouvelle(Flotte, "FACCLI");
        f.Objet = QStringLiteral("Révision annuelle de la flotte");
        // Gives 20 forfaits, 80 labour lines and 900 parts. The document holds more than a
        // thousand lines, since each forfait adds its components under its heading. As it is a
        // draft, nothing leaves the stock.
        for (int i = 0; i < 1000; ++i) {
            if (i % 50 == 0)
                LigneForfait(f, false);
            else if (i % 10 == 0)
                LigneMainOeuvre(f);
            else
                LignePiece(f, false);
        }
        ++NbPieces;
        ++NbFlotte;
        ++NbBrouillons;
        TxPiecesVente::EnregistrerBrouillon(f);
    }

    // The share of the sales lines that sell a forfait, and the largest documents.
    void DireLignes()
    {
        // Components carry the order of their heading, so asking for a parent of 0 counts a
        // forfait once, by its heading. Supplier documents share the table and are left out.
        const qint64 lignes = Connexion().ScalaireInt64(
            QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE "
                           "WHERE P.TYPE_PIECE NOT IN ('CDEFOU', 'BRFOU', 'FACFOU') AND L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0"),
            {}, 0);
        // The + 0 keeps an index from being used on that side of each join, which leads the engine
        // to start from the few forfaits and then find their lines.
        const qint64 forfaits = Connexion().ScalaireInt64(
            QStringLiteral("SELECT COUNT(*) FROM ARTICLES A JOIN PIECES_VENTE_LIGNES L ON L.ID_ARTICLE = A.ID_ARTICLE + 0 "
                           "JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE + 0 WHERE P.TYPE_PIECE NOT IN ('CDEFOU', 'BRFOU', 'FACFOU') "
                           "AND A.TYPE_ARTICLE = 'COMPOSE'"),
            {}, 0);
        const qint64 plusGrand = Connexion().ScalaireInt64(
            QStringLiteral("SELECT FIRST 1 COUNT(*) FROM PIECES_VENTE_LIGNES GROUP BY ID_PIECE ORDER BY 1 DESC"), {}, 0);
        // Without any sales line the share is given as 0 instead of dividing by zero.
        Dire(QStringLiteral("%1 forfaits au catalogue, vendus sur %2 % des lignes d'articles des ventes ; le plus grand document a %3 lignes")
                 .arg(Forfaits.size())
                 .arg(lignes > 0 ? 100.0 * double(forfaits) / double(lignes) : 0.0, 0, 'f', 1)
                 .arg(plusGrand));
    }

    // The quotes answered today: the accepted ones repaired and invoiced.
    void SuivreDevis(int jour)
    {
        // The entries are sorted by day, so the loop stops at the first one still to come. Each
        // handled entry is erased in the loop header, also after a continue.
        for (auto it = Devis.begin(); it != Devis.end() && it->first <= jour; it = Devis.erase(it)) {
            const qint64 id = it->second.IdPiece;
            if (!it->second.Accepte) {
                TxPiecesVente::PoserSuivi(id, QStringLiteral("REFUSE"), QStringLiteral("Le client ne donne pas suite."));
                continue;
            }
            TxPieceVente o = TxPiecesVente::Transformer(id, QStringLiteral("ORCLI"));
            o.DatePiece = Jour;
            Reparer(o, 0);
            // The quote's parts leave the stock now.
            for (const TxLigneVente& l : o.Lignes)
                if (EstStocke.contains(l.IdArticle))
                    Sortir(l.IdArticle, l.Quantite);
            // Counted by hand, as the order is saved without Enregistrer; the invoice is counted
            // in Facturer.
            ++NbPieces;
            FacturerOrdre(TxPiecesVente::EnregistrerValide(o));
        }
    }

    // Monday's supplier orders: what sold last week and runs low, by
    // orders of at most sixty lines, the suppliers in turn.
    void Commander()
    {
        if (Fournisseurs.isEmpty())
            return;
        // Only articles that left the stock since the last order are looked at, not the whole
        // catalogue.
        QVector<int32_t> bas;
        for (int32_t a : std::as_const(Vendus))
            if (Stock.value(a) < 5)
                bas << a;
        Vendus.clear();
        // A QSet has no fixed order from one run to the next; sorting keeps the orders the same
        // for the same draws.
        std::sort(bas.begin(), bas.end());
        // 130 articles give three orders, of 60, 60 and 10 lines.
        for (int debut = 0; debut < bas.size(); debut += 60) {
            const int32_t fournisseur = Fournisseurs[NbAchats % Fournisseurs.size()];
            TxPieceVente c = TxPiecesVente::NouvellePourFournisseur(fournisseur, QStringLiteral("CDEFOU"));
            c.DatePiece = Jour;
            for (int i = debut; i < std::min<int>(debut + 60, bas.size()); ++i) {
                TxLigneVente l;
                l.Vider();
                TxPiecesVente::RemplirLigneArticle(l, bas[i]);
                // Brings the article back to 20: with 3 left 17 are ordered, and a stock under 0
                // counts as 0.
                l.Quantite = 20 - std::max(0, int(Stock.value(bas[i])));
                l.IdDepot = Depot;
                c.AppliquerTarif(l, QString());
                Ajouter(c, l);
            }
            ++NbAchats;
            Commandes << TxPiecesVente::EnregistrerValide(c);
        }
    }

    // Wednesday's deliveries: each order received whole, then invoiced by
    // its supplier.
    void Recevoir()
    {
        for (qint64 cde : std::as_const(Commandes)) {
            TxPieceVente b = TxPiecesVente::Transformer(cde, QStringLiteral("BRFOU"));
            b.DatePiece = Jour;
            b.DateLivraison = Jour;
            // The stock grows with the delivery and not with the invoice made from it, which would
            // count the goods twice. Lines without an article are skipped.
            for (const TxLigneVente& l : b.Lignes)
                if (l.IdArticle > 0)
                    Stock[l.IdArticle] += l.Quantite;
            ++NbAchats;
            const qint64 br = TxPiecesVente::EnregistrerValide(b);
            TxPieceVente f = TxPiecesVente::Transformer(br, QStringLiteral("FACFOU"));
            f.DatePiece = Jour;
            // Made from the delivery's id, so two supplier invoices do not share a reference.
            f.ReferenceFournisseur = QStringLiteral("F%1").arg(br);
            f.DateDocumentFournisseur = Jour;
            ++NbAchats;
            TxPiecesVente::EnregistrerValide(f);
        }
        // Emptied so that next Wednesday does not receive the same orders again.
        Commandes.clear();
    }

    // Friday's deposit of the week's cheques.
    void Remettre()
    {
        // Without a bank the cheques stay in the list.
        if (Cheques.isEmpty() || Banque <= 0)
            return;
        TxRemises::Remettre(Jour, Banque, Cheques, QString());
        Cheques.clear();
        ++NbRemises;
    }

    // The month's reminders, prepared then sent by post.
    void Relancer()
    {
        TxRelances::Preparer(Jour);
        // The ids are collected and the query closed first, because marking a reminder as sent
        // changes the very rows the query selects.
        QVector<qint64> preparees;
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_RELANCE FROM RELANCES_CLIENTS WHERE ETAT = 'PREPAREE'"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            preparees << q->Champ(0).Entier64();
        q->Fermer();
        for (qint64 id : preparees) {
            TxRelances::MarquerEnvoyee(id, QStringLiteral("COURRIER"), QString(), QString(), QByteArray());
            ++NbRelances;
        }
    }

    // The year's stock-taking of the filters: counted as they stand, one
    // in twenty off by one. The engine stamps a count with its own clock:
    // it is set back to the evening of the count, once the day's sales are
    // out, as the workshop counted it.
    void Inventorier()
    {
        TxInventaire inv = TxInventaires::Nouveau();
        inv.DateInventaire = Jour;
        inv.IdDepot = Depot;
        inv.Description = QStringLiteral("Inventaire des filtres");
        const int64_t id = TxInventaires::Enregistrer(inv);
        TxInventaires::AjouterFamille(id, QStringLiteral("FILTRES"));
        TxInventaires::PasserEnComptage(id);
        // Read again after the family was added, to have the lines with their ids.
        const TxInventaire lu = TxInventaires::Lire(id, false);
        Connexion().DansTransaction([&] {
            TxCompteurLignes compteur;
            for (const TxLigneInventaire& l : lu.Lignes) {
                // Starts from the copy in memory. A count cannot be negative, so neither a stock
                // under 0 nor the error of one below takes it there.
                double constate = std::max(0.0, Stock.value(l.IdArticle));
                if (Tirage.Sur(20))
                    constate = std::max(0.0, constate + (Tirage.Sur(2) ? 1 : -1));
                compteur.Compter(id, l.Id, l.IdArticle, constate, true);
            }
            Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET DATE_COMPTAGE = ? WHERE ID_INVENTAIRE = ?"),
                                 {QDateTime(Jour.VersDate(), QTime(23, 59, 59)), qlonglong(id)});
        });
        TxInventaires::Valider(id);
        ++NbInventaires;
        // The validation may correct the stock by the counted differences, so the copy is taken
        // again from the database.
        RelireStock();
    }

    // The stock as the dossier holds it: what the generator counts on
    // never drifts from it (a return, a stock-taking).
    void RelireStock()
    {
        // Articles without a row in this depot disappear from the copy and read as 0 afterwards.
        Stock.clear();
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_ARTICLE, STOCK_PHYSIQUE FROM STOCK WHERE ID_DEPOT = ?"));
        q->LierPositions({Depot});
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            Stock[q->Champ(0).Entier()] = q->Champ(1).Double();
        q->Fermer();
    }

    // The accounting transfer of a month, as the garage sends it some
    // weeks later: every journal of its preparation. A month the
    // preparation refuses stays for the next one to say it. Sent as on the
    // history's first day, the transfer closes no month: the history stays
    // the one a dossier never closed brings (its closing is what the
    // opening measures).
    void TransfererMois(const QDate& jour)
    {
        const QDate debut(jour.year(), jour.month(), 1);
        // Also leaves out the incomplete first month: a history that starts on 14 March sends
        // April first, as 1 March comes before it.
        if (debut < Debut)
            return;
        // The last day is found from the next month, so February ends on the 28th or the 29th as
        // it should.
        const TxPreparationTransfert p = TxTransfertsCompta::Preparer(DateHeure::Depuis(debut),
                                                                      DateHeure::Depuis(debut.addMonths(1).addDays(-1)), false);
        if (!p.PeutPartir()) {
            // Only the first refusal is reported, with its first reason, so a cause that lasts
            // does not fill the output month after month.
            if (!p.Erreurs.isEmpty() && !TransfertRefuseDit) {
                TransfertRefuseDit = true;
                Dire(QStringLiteral("Transfert comptable de %1 refusé : %2").arg(debut.toString(QStringLiteral("MM/yyyy")), p.Erreurs.first()));
            }
            return;
        }
        QStringList journaux;
        for (const TxJournalTransfert& j : p.Journaux)
            journaux << j.Code;
        DefinirHorlogeTransfert([premier = Debut] { return DateHeure::Depuis(premier); });
        // Puts the ordinary clock back when the block ends, also when the transfer throws.
        struct Horloge {
            ~Horloge() { DefinirHorlogeTransfert({}); }
        } horloge;
        TxTransfertsCompta::Transferer(p, journaux);
        ++NbTransferts;
    }

    // The payments due that day, as the payment screen writes them: a
    // cheque waits for Friday's deposit, the others are validated at once.
    void Regler(int jour)
    {
        // Planned payments are sorted by day and erased once handled, including those that find
        // nothing left to pay.
        for (auto it = Prevus.begin(); it != Prevus.end() && it->first <= jour; it = Prevus.erase(it)) {
            QVector<TxPose> poses;
            Monnaie total;
            int32_t client = 0;
            for (const TxEcheance& e : TxEcheancier::DuDocument(it->second.IdPiece)) {
                if (e.Soldee())
                    continue;
                // An instalment of 216 paid in two parts gives 108 now; the second payment asks
                // for the remainder, so rounding of the half leaves nothing open.
                const Monnaie part = it->second.Solde ? e.Reste() : Monnaie::DepuisDouble(e.Reste().VersDouble() / 2);
                if (part.EstNul())
                    continue;
                poses << TxPose::De(e.Id, part);
                total += part;
                client = e.IdTiers;
            }
            // The document may have been settled in the meantime; a payment without an amount is
            // not written.
            if (poses.isEmpty() || total <= Monnaie())
                continue;
            TxReglement r = TxReglements::Nouveau(client);
            r.DateReglement = Jour;
            r.Montant = total;
            r.ModeReglement = ModeDe.value(client, QStringLiteral("CB"));
            TxReglements::CompleterMoyen(r);
            TxReglements::Enregistrer(r, poses);
            // r.Id is known once the payment is saved. A cheque's id goes to the list that
            // Remettre empties.
            if (r.ModeReglement == u"CHQ")
                Cheques << r.Id;
            else
                TxReglements::Valider({r.Id}, QStringLiteral("VALIDATION"));
            ++NbReglements;
        }
    }

    // T and Dire are copies, so the generator does not depend on how long the caller's arguments
    // live.
    const TxTailleDixAns T;
    const std::function<void(const QString&)> Dire;
    TxTirage Tirage;
    DateHeure Jour;
    QDate Debut;
    // Days since Debut, also the key of Prevus and Devis.
    int JourIndex = 0;
    int NbTransferts = 0;
    int NbFlotte = 0, NbBrouillons = 0, NbLignesForfaits = 0;
    int32_t Flotte = 0;
    QVector<int32_t> VehiculesFlotte, Forfaits;
    QHash<int32_t, QVector<std::pair<int32_t, double>>> Composantes;
    QHash<int32_t, Monnaie> PrixForfait;
    bool TransfertRefuseDit = false;
    int32_t Depot = 0;
    int32_t Banque = 0;
    int NbClients = 0, NbArticles = 0, NbVehicules = 0, NbPieces = 0, NbAchats = 0, NbStock = 0, NbReglements = 0, NbRemises = 0,
        NbRelances = 0, NbInventaires = 0;
    QVector<int32_t> Clients, Stockes, MainOeuvre, Vehicules, Fournisseurs, Nouveaux;
    QHash<int32_t, int32_t> Proprietaire;
    QHash<int32_t, QString> ModeDe;
    QHash<int32_t, int32_t> Kilometres;
    // The physical stock per article in the depot, as the generator believes it to be; RelireStock
    // aligns it with the database each month and after a stock-taking.
    QHash<int32_t, double> Stock;
    QSet<int32_t> Vendus;
    QSet<int32_t> EstStocke;
    QVector<qint64> Commandes;
    QVector<qint64> Cheques;
    QHash<QString, int32_t> Marques;
    // What is still to happen, by day index. Several entries may share a day, hence a multimap,
    // and the sorting lets the daily passes stop early.
    std::multimap<int, TxPaiementPrevu> Prevus;
    std::multimap<int, TxSuiteDevis> Devis;
    int DocumentsAvant = 0;
    double SecondesAvant = 0;
    QVector<double> Debuts, Fins;
    // The counters of sequential reads at the last call, by table.
    QHash<QString, qint64> SequentiellesAvant;
};

} // namespace

// In order: customers, vehicles, articles, fewest and most visits a day, documents of the fleet
// over the ten years, vehicles of the fleet.
TxTailleDixAns TailleComplete() { return {QStringLiteral("complet"), 20000, 15000, 30000, 30, 40, 2000, 250}; }

TxTailleDixAns TailleDixieme() { return {QStringLiteral("dixieme"), 2000, 1500, 3000, 3, 4, 200, 25}; }

TxTailleDixAns TailleDixiemeFois(int facteur)
{
    const TxTailleDixAns t = TailleDixieme();
    if (facteur <= 1)
        return t;
    // A factor of 4 gives 8000 customers, 12,000 articles and 12 to 16 visits a day. The name
    // becomes dixieme-x4, so the file is kept beside the plain one.
    return {t.Nom + QStringLiteral("-x%1").arg(facteur), t.Clients * facteur, t.Vehicules * facteur, t.Articles * facteur,
            t.VisitesMin * facteur, t.VisitesMax * facteur, t.Flotte * facteur, t.VehiculesFlotte * facteur};
}

TxTailleDixAns TailleDemandee()
{
    const QString demande = qEnvironmentVariable("ZOV_DOSSIER_DIX_ANS");
    if (demande == QLatin1String("complet"))
        return TailleComplete();
    // x4 without its first letter is the factor 4. Another value, or none, gives the tenth.
    if (demande == QLatin1String("x2") || demande == QLatin1String("x4"))
        return TailleDixiemeFois(demande.mid(1).toInt());
    return TailleDixieme();
}

QString CheminDossierDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme)
{
    // The version, the size and the shape are all in the name, so a new version number leads to a
    // new file and an older dossier is not taken for it.
    return QFileInfo(ModeleBench()).absolutePath()
           + QStringLiteral("/dossiers-mesure/dix-ans-v%1-%2%3.fdb")
                 .arg(VersionDossierDixAns)
                 .arg(taille.Nom, forme == TxFormeDixAns::JamaisClose ? QStringLiteral("-jamais-clos") : QString());
}

void GenererDixAns(const QString& chemin, const TxTailleDixAns& taille, const std::function<void(const QString&)>& dire)
{
    TxEntretien::PoserEcrituresForcees(chemin, false); // the same rows, no flush at every commit
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // The sample dossier as a garage starting ten years ago would have made it.
    const QDate debut = QDate::currentDate().addYears(-10);
    // The sample dates its documents from this day; the override is removed below, once the sample
    // is played.
    TxJeuExemple::DefinirAujourdhui(DateHeure::Depuis(debut));
    TxCreationExemple::AssurerSociete(QStringLiteral("DIXANS"), QStringLiteral("Rorade Dix Ans"));
    TxExemple::Marquer(true);
    TxCreationExemple::VerifierLignesDuLogiciel();
    // The passwords are drawn at random and kept nowhere here; the measures open their session
    // through OuvrirDixAns.
    TxCreationExemple::CreerComptes(TxCreationExemple::MotDePasseAleatoire(), TxCreationExemple::MotDePasseAleatoire(), {});
    TxCreationExemple::OuvrirSessionAdministrateur();
    TxJeuExemple::DefinirDossierJeux(RacineSources() + QStringLiteral("/exemples"));
    TxJeuExemple::JouerJeu(QStringLiteral("rivura"), QStringLiteral("DIXANS"), QStringLiteral("Rorade Dix Ans"), {},
                           QFileInfo(chemin).absolutePath());
    TxJeuExemple::DefinirAujourdhui(DateHeure());
    RecalculerStatistiquesIndex(Connexion()); // as the sample's build leaves them
    // Past the sample's caps: a garage's own dossier.
    TxExemple::Marquer(false);
    TxGenerateur(taille, dire).Generer();
    // As a migration leaves them: the customers' accounts empty, the login's
    // one-time fill still to come, the kept payment totals folded.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = NULL, COMPTE_ACOMPTE = NULL"));
        Connexion().Executer(QStringLiteral("DELETE FROM PARAMETRES WHERE CLE = 'MAJ.COMPTES_TIERS'"));
        TxReglements::RegrouperCumuls();
    });
    // The session and the connection are closed before forced writes are set back on the file.
    Session().Fermer();
    Connexion().Fermer();
    TxEntretien::PoserEcrituresForcees(chemin, true);
}

TxInstructionsNotees::TxInstructionsNotees() : FAvant(fb::SurPreparation)
{
    // The lambda keeps this object's address and calls the hook that was there before. Two objects
    // can be nested, the outer one also noting what the inner one sees, as when Clore builds the
    // other shape; they must be destroyed in reverse order.
    fb::SurPreparation = [this](const QString& sql) {
        if (FAvant)
            FAvant(sql);
        std::lock_guard<std::mutex> v(FVerrou);
        FTextes.insert(sql);
    };
}

TxInstructionsNotees::~TxInstructionsNotees() { fb::SurPreparation = FAvant; }

QStringList TxInstructionsNotees::Textes() const
{
    // A statement may be noted from another thread while the list is copied.
    std::lock_guard<std::mutex> v(FVerrou);
    QStringList r(FTextes.cbegin(), FTextes.cend());
    r.sort();
    return r;
}

namespace {

const char* NomForme(TxFormeDixAns forme) { return forme == TxFormeDixAns::JamaisClose ? "jamais clos" : "clos"; }

// The process's CPU time since `debut` (of the same clock), in seconds.
double ProcesseurDepuis(double debut)
{
    // With debut at 0 it returns the raw reading, which DossierDixAns passes back later as the
    // start.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9 - debut;
}

QString CheminInstructions(const TxTailleDixAns& taille, TxFormeDixAns forme)
{
    return CheminDossierDixAns(taille, forme) + QStringLiteral(".instructions.json");
}

void EcrireInstructions(const QString& fichier, const QStringList& textes)
{
    // Written under another name first, so a reader does not find half a list. If it cannot be
    // opened, no list is kept and InstructionsDixAns answers with an empty one.
    QFile f(fichier + QStringLiteral(".en-cours"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(QJsonDocument(QJsonArray::fromStringList(textes)).toJson());
    f.close();
    // QFile::rename does not replace an existing file.
    QFile::remove(fichier);
    f.rename(fichier);
}

// The history never closed, written day after day into a copy of the model.
bool Generer(const QString& provisoire, const TxTailleDixAns& taille)
{
    if (!QFile::copy(ModeleBench(), provisoire)) {
        std::fprintf(stderr, "Base modèle introuvable : %s (construisez la cible modele)\n", qPrintable(ModeleBench()));
        return false;
    }
    // A copy takes over the permissions of its source, and the model may be read-only.
    QFile::setPermissions(provisoire, QFile::ReadOwner | QFile::WriteOwner);
    GenererDixAns(provisoire, taille, [](const QString& l) {
        std::printf("  %s\n", l.toUtf8().constData());
        std::fflush(stdout);
    });
    return true;
}

// The same history as a garage that lives in the program has it: each
// year due closed and archived, as the program does at an opening.
bool Clore(const QString& provisoire, const TxTailleDixAns& taille)
{
    // Builds the other shape first if it is missing. The recursion goes no deeper, because that
    // shape is made by Generer.
    const QString source = DossierDixAns(taille, TxFormeDixAns::JamaisClose);
    if (source.isEmpty() || !QFile::copy(source, provisoire))
        return false;
    QFile::setPermissions(provisoire, QFile::ReadOwner | QFile::WriteOwner);
    TxEntretien::PoserEcrituresForcees(provisoire, false);
    // Closing the years needs an open session, here the administrator's.
    if (!OuvrirDixAns(provisoire))
        return false;
    TxRattrapageComptes comptes;
    // Fills in the customers' accounts that GenererDixAns emptied, before the years are closed on
    // them.
    TxComptabilite::RattraperComptesUneFois(comptes);
    std::printf("  comptes de %d fiches complétés\n", comptes.Fiches);
    const int annees = TxClotures::Rattraper(DateHeure::Aujourdhui());
    std::printf("  %d années closes et archivées\n", annees);
    Session().Fermer();
    Connexion().Fermer();
    // Forced writes are off only while the file is being built, and come back once the connection
    // is closed.
    TxEntretien::PoserEcrituresForcees(provisoire, true);
    return true;
}

} // namespace

void InstallerAppuisDixAns()
{
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerFiltreParcVO();
    InstallerAppuisPaiements();
    InstallerCrochetsVO();
}

QString DossierDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme)
{
    const QString chemin = CheminDossierDixAns(taille, forme);
    try {
        if (!QFile::exists(chemin)) {
            QDir().mkpath(QFileInfo(chemin).absolutePath());
            const QString provisoire = chemin + QStringLiteral(".en-cours");
            // Removes what an interrupted build may have left; QFile::copy would refuse to
            // overwrite it.
            QFile::remove(provisoire);
            QElapsedTimer montre;
            montre.start();
            const double processeur = ProcesseurDepuis(0);
            std::printf("Dossier de dix ans (%s, %s) : génération dans %s\n", qPrintable(taille.Nom), NomForme(forme), qPrintable(chemin));
            std::fflush(stdout);
            // The closed shape starts from the other: both built in this
            // call when it was missing too.
            const bool lesDeux = forme == TxFormeDixAns::Close && !QFile::exists(CheminDossierDixAns(taille, TxFormeDixAns::JamaisClose));
            QStringList instructions;
            {
                // Notes the statements prepared while this block runs; its end puts the previous
                // hook back.
                TxInstructionsNotees notees;
                if (!(forme == TxFormeDixAns::JamaisClose ? Generer(provisoire, taille) : Clore(provisoire, taille)))
                    return {};
                instructions = notees.Textes();
            }
            // The closed shape's build ran the other's first: both lists in one.
            if (forme == TxFormeDixAns::Close)
                instructions += InstructionsDixAns(taille, TxFormeDixAns::JamaisClose);
            // The two builds prepare many of the same texts.
            instructions.removeDuplicates();
            instructions.sort();
            EcrireInstructions(CheminInstructions(taille, forme), instructions);
            // Comes last, so a file under the final name is a finished build whose list of
            // statements has already been dealt with.
            if (!QFile::rename(provisoire, chemin))
                return {};
            std::printf("Dossier de dix ans (%s, %s) généré en %.0f s, %.0f s de processeur (%.0f Mo)\n", qPrintable(taille.Nom),
                        NomForme(forme), montre.elapsed() / 1000.0, ProcesseurDepuis(processeur),
                        QFileInfo(chemin).size() / 1048576.0);
            if (lesDeux && taille.Nom == QLatin1String("complet"))
                std::printf("Dossier de dix ans entier, ses deux formes bâties en %.0f s (objectif : 1800 au plus)\n",
                            montre.elapsed() / 1000.0);
        }
        // A newer schema reaches the kept dossier as it reaches a garage's:
        // the program's upgrade with the scripts of this build. The
        // statistics stay those of the day the dossier started, as after a
        // growth the program did not see: each measure sets them as it needs.
        TxConnexion::DefinirDossierProgramme(QFileInfo(ModeleBench()).absolutePath() + QStringLiteral("/bin"));
        TxParamsConnexion p;
        p.Chemin = chemin;
        Connexion().Ouvrir(p);
        // Also checked on a dossier just generated, where it normally finds nothing to do.
        if (!TxMiseANiveau::EtapesManquantes().isEmpty()) {
            std::printf("Dossier de dix ans (%s, %s) : mise à niveau\n", qPrintable(taille.Nom), NomForme(forme));
            TxMiseANiveau::MettreANiveau(false);
        }
        Connexion().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
    } catch (const std::exception& e) {
        // Leaves nothing open after a failure, so that the next dossier can be opened in the same
        // process.
        Session().Fermer();
        Connexion().Fermer();
        std::fprintf(stderr, "Dossier de dix ans (%s, %s) : %s\n", qPrintable(taille.Nom), NomForme(forme),
                     TxConnexion::TraduireErreurOuMessage(e).Texte().toUtf8().constData());
        return {};
    }
    return chemin;
}

QStringList InstructionsDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme)
{
    QFile f(CheminInstructions(taille, forme));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
        r << v.toString();
    return r;
}

QString CopieDossierDixAns(const TxTailleDixAns& taille, const QString& dossier, TxFormeDixAns forme)
{
    const QString garde = DossierDixAns(taille, forme);
    if (garde.isEmpty())
        return {};
    const QString chemin = dossier + QStringLiteral("/DIXANS.FDB");
    // QFile::copy does not overwrite, so the copy of an earlier measure goes first. Measures write
    // into the copy and the kept dossier stays as built.
    QFile::remove(chemin);
    if (!QFile::copy(garde, chemin)) {
        std::fprintf(stderr, "Copie impossible de %s dans %s\n", qPrintable(garde), qPrintable(dossier));
        return {};
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    return chemin;
}

QString DossierDixAnsDansRacine(const TxTailleDixAns& taille, const QString& racine)
{
    const QString dossier = racine + QStringLiteral("/DIXANS");
    QDir().mkpath(dossier);
    const QString chemin = CopieDossierDixAns(taille, dossier);
    if (chemin.isEmpty())
        return {};
    // The marker carries the name of the database file and is written once the copy is in place.
    TxConnexion::EcrireMarqueur(dossier, QStringLiteral("Dix ans"), QFileInfo(chemin).fileName(), -1);
    const QString programme = racine + QStringLiteral("/programme");
    QDir().mkpath(programme);
    // Stays in force after the return, unlike in DossierDixAns, which resets it.
    TxConnexion::DefinirDossierProgramme(programme);
    return chemin;
}

bool OuvrirDixAns(const QString& chemin)
{
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    TxUtilisateur u;
    // The id is read from the dossier, as the accounts were created by the sample; 0 means that
    // there is no such account, and no session is opened.
    u.Id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = 'Administrateur'"), {}, 0);
    if (u.Id <= 0)
        return false;
    u.Code = QStringLiteral("Administrateur");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    return true;
}

QString NomDixAns(const TxTailleDixAns& taille, TxFormeDixAns forme)
{
    // The last piece after an x is taken because dixieme itself contains one: dixieme-x4 gives 4.
    QString n = taille.Nom == QLatin1String("complet")   ? QStringLiteral("dossier de dix ans")
                : taille.Nom == QLatin1String("dixieme") ? QStringLiteral("dossier de dix ans au dixième")
                                                         : QStringLiteral("dossier de dix ans au dixième fois %1").arg(taille.Nom.section(u'x', -1));
    if (forme == TxFormeDixAns::JamaisClose)
        n += QStringLiteral(" jamais clos");
    return n;
}

} // namespace zov::mesure
