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
#include "data/catalogue/Stocks.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/Clotures.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/reference/Clients.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/Entretien.h"
#include "maintenance/JeuExemple.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/TiersExemple.h"
#include "screens/24-banking/data/TransfertsCompta.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <map>

namespace zov::mesure {

namespace {

// The same draws on every run: the dossier is the same from one build to the next.
class TxTirage {
public:
    uint32_t Suivant()
    {
        FEtat ^= FEtat << 13;
        FEtat ^= FEtat >> 7;
        FEtat ^= FEtat << 17;
        return uint32_t(FEtat >> 16);
    }
    int Entre(int n) { return n <= 1 ? 0 : int(Suivant() % uint32_t(n)); }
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
const char* const Modes[] = {"CB", "CB", "CB", "ESP", "CHQ", "VIR30"};
const char* const Prestations[] = {"MO-MECA", "MO-CARROS", "MO-PNEU"};

QString Numero(int n, int chiffres) { return QString::number(n).rightJustified(chiffres, u'0'); }

// A plate that no other number gives: AA-000-AA read as a number.
QString Plaque(int n)
{
    const auto lettre = [](int v) { return QChar(u'A' + v % 26); };
    const int chiffres = n % 1000, haut = n / 1000;
    return QString(lettre(haut / 676)) + lettre(haut / 26) + u'-' + Numero(chiffres + 1, 3) + u'-' + lettre(haut) + lettre(n * 7);
}

// One payment yet to come: the share of what the invoice still owes.
struct TxPaiementPrevu {
    qint64 IdPiece = 0;
    bool Solde = true; // the whole remainder, else half of it
};

class TxGenerateur {
public:
    TxGenerateur(const TxTailleDixAns& t, const std::function<void(const QString&)>& dire) : T(t), Dire(dire) {}

    void Generer()
    {
        const QDate fin = QDate::currentDate();
        const QDate debut = fin.addYears(-10);
        Debut = debut;
        const int jours = int(debut.daysTo(fin));
        // The texts a day runs (saves, loads, payments, stock) are some two
        // hundred: all of them stay prepared.
        TxPreparationsGardees gardees(Connexion(), 256);
        Depot = TxDepots::Principal();
        LireCatalogueExemple();
        QElapsedTimer montre;
        montre.start();
        int mois = -1;
        for (int j = 0; j <= jours; ++j) {
            const QDate jour = debut.addDays(j);
            Jour = DateHeure::Depuis(jour);
            // What the program does at each opening: the years due closed.
            if (jour.month() != mois) {
                mois = jour.month();
                TxClotures::Rattraper(Jour);
                TransfererMois(jour.addMonths(-3));
            }
            const double part = jours > 0 ? double(j) / jours : 1.0;
            Connexion().DansTransaction([&] {
                while (NbClients < Objectif(T.Clients, part, 0.1))
                    CreerClient();
                while (NbArticles < Objectif(T.Articles, part, 0.3))
                    CreerArticle();
                while (NbVehicules < Objectif(T.Vehicules, part, 0.1))
                    CreerVehicule();
                while (NbCycles < int(double(T.Cycles) * (j + 1) / (jours + 1)))
                    Cycle();
                Regler(j);
            });
            if (j % 90 == 0 || j == jours)
                Dire(QStringLiteral("%1 : %2 clients, %3 véhicules, %4 articles, %5 documents, %6 règlements, %7 entrées en stock, %8 transferts comptables (%9 s)")
                         .arg(jour.toString(QStringLiteral("dd/MM/yyyy")))
                         .arg(NbClients)
                         .arg(NbVehicules)
                         .arg(NbArticles)
                         .arg(NbPieces)
                         .arg(NbReglements)
                         .arg(NbEntrees)
                         .arg(NbTransferts)
                         .arg(montre.elapsed() / 1000));
        }
    }

private:
    // The count reached on that share of the ten years, `depart` of it on the first day.
    static int Objectif(int total, double part, double depart) { return int(total * (depart + (1 - depart) * part)); }

    void LireCatalogueExemple()
    {
        for (const char* code : Prestations)
            if (const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"),
                                                              {QString::fromLatin1(code)}, 0))
                MainOeuvre << id;
    }

    void CreerClient()
    {
        const int n = ++NbClients;
        TxFicheClient c = TxClients::Nouveau();
        c.Code = QStringLiteral("C") + Numero(n, 6);
        TxEtatIdentite etat;
        etat.Statut = Tirage.Sur(8) ? QStringLiteral("SOCIETE") : QStringLiteral("PARTICULIER");
        etat.TypeIdentifiant = c.TypeIdentifiant;
        etat.AssujettiTva = c.AssujettiTva;
        const TxEtatIdentite r = AccorderIdentite(etat, aiStatut, {}, QString());
        c.Statut = r.Statut;
        c.TypeIdentifiant = r.TypeIdentifiant;
        c.AssujettiTva = r.AssujettiTva;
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
        if (c.CategorieVente.isEmpty())
            c.CategorieVente = QStringLiteral("FR");
        c.CompteComptable = TxTiersExemple::CompteTiers(QStringLiteral("411"), c.Code);
        c.ModeReglement = QString::fromLatin1(Modes[Tirage.Entre(std::size(Modes))]);
        Clients << TxClients::Enregistrer(c);
    }

    void CreerArticle()
    {
        const int n = ++NbArticles;
        const bool prestation = n % 10 == 0;
        TxArticle a = TxArticles::Nouveau(prestation ? QStringLiteral("PRESTATION") : QStringLiteral("UNITE"));
        a.Code = (prestation ? QStringLiteral("P") : QStringLiteral("A")) + Numero(n, 6);
        a.Libelle = prestation ? QStringLiteral("Forfait atelier %1").arg(n)
                               : QString::fromUtf8(Pieces[Tirage.Entre(std::size(Pieces))]) + QStringLiteral(" réf. %1").arg(n);
        a.Famille = prestation ? QStringLiteral("MO") : QString::fromLatin1(FamillesPieces[Tirage.Entre(std::size(FamillesPieces))]);
        a.UniteVente = a.UniteStockage = QStringLiteral("U");
        a.EquivStockageVente = 1;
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
        if (prestation)
            MainOeuvre << id;
        else
            Stockes << id;
    }

    void CreerVehicule()
    {
        const int n = ++NbVehicules;
        const TxModele& m = Modeles[Tirage.Entre(std::size(Modeles))];
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = Plaque(n);
        const int client = Clients[Tirage.Entre(int(Clients.size()))];
        v.IdClient = client;
        v.IdMarque = Marque(QString::fromUtf8(m.Marque));
        v.IdModele = TxModelesVehicule::Trouver(v.IdMarque, QString::fromUtf8(m.Modele), true);
        v.Vin = QStringLiteral("VF7DIXANS") + Numero(n, 8);
        v.DateMec = DateHeure::Depuis(Jour.VersDate().addDays(-Tirage.Entre(3650)));
        v.Energie = QString::fromLatin1(m.Energie);
        v.Genre = QStringLiteral("VP");
        v.Kilometrage = 5000 + Tirage.Entre(150000);
        v.DateReleve = Jour;
        const int32_t id = TxVehicules::Enregistrer(v);
        VehiculesDe[client] << id;
        Kilometres[id] = v.Kilometrage;
    }

    int32_t Marque(const QString& nom)
    {
        auto it = Marques.constFind(nom);
        if (it == Marques.constEnd())
            it = Marques.insert(nom, TxMarquesVehicule::Trouver(nom, true));
        return *it;
    }

    int32_t ArticleStocke() { return Stockes[Tirage.Entre(int(Stockes.size()))]; }

    // A part line, the stock entered first when the sale would take it under 0.
    void LignePiece(TxPieceVente& p, bool sortie)
    {
        const int32_t article = ArticleStocke();
        const int quantite = 1 + Tirage.Entre(3);
        if (sortie && Stock.value(article) < quantite)
            Entrer(article, 20);
        if (sortie)
            Stock[article] -= quantite;
        TxLigneVente l;
        l.Vider();
        TxPiecesVente::RemplirLigneArticle(l, article);
        l.Quantite = quantite;
        l.IdDepot = Depot;
        p.AppliquerTarif(l, QString());
        Ajouter(p, l);
    }

    void LigneMainOeuvre(TxPieceVente& p)
    {
        TxLigneVente l;
        l.Vider();
        TxPiecesVente::RemplirLigneArticle(l, MainOeuvre[Tirage.Entre(int(MainOeuvre.size()))]);
        l.Quantite = 0.5 * (1 + Tirage.Entre(6));
        p.AppliquerTarif(l, QString());
        Ajouter(p, l);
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
        l.Ordre = int32_t(p.Lignes.size()) + 1;
        p.Lignes.append(l);
    }

    void Entrer(int32_t article, int quantite)
    {
        TxAppelMouvement m;
        m.IdArticle = article;
        m.IdDepot = Depot;
        m.TypeMvt = QStringLiteral("ENTREE");
        m.Sens = 1;
        m.Motif = QStringLiteral("ENTREE");
        m.DateMvt = Jour;
        m.Quantite = quantite;
        m.Valorisation = Monnaie::DepuisEntier(10);
        TxStocks::Mouvementer(m);
        Stock[article] += quantite;
        ++NbEntrees;
    }

    TxPieceVente Nouvelle(int32_t client, const char* type)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QString::fromLatin1(type));
        p.DatePiece = Jour;
        return p;
    }

    qint64 Enregistrer(TxPieceVente& p)
    {
        ++NbPieces;
        return TxPiecesVente::EnregistrerValide(p);
    }

    // An invoice validated, its payments to come.
    void Facturer(TxPieceVente& f)
    {
        const qint64 id = Enregistrer(f);
        TxPiecesVente::Figer(id);
        const int apres = Tirage.Entre(20);
        if (Tirage.Sur(2)) {
            Prevus.emplace(JourIndex + apres, TxPaiementPrevu{id, true});
        } else {
            Prevus.emplace(JourIndex, TxPaiementPrevu{id, false});
            Prevus.emplace(JourIndex + 10 + apres, TxPaiementPrevu{id, true});
        }
    }

    // Twenty documents of one customer's day: six repair orders and their
    // invoices, two quotes, three counter sales, a delivery and its
    // invoice, a credit note.
    void Cycle()
    {
        ++NbCycles;
        const int32_t client = Clients[Tirage.Entre(int(Clients.size()))];
        const QVector<int32_t> vehicules = VehiculesDe.value(client);
        for (int k = 0; k < 6; ++k) {
            TxPieceVente o = Nouvelle(client, "ORCLI");
            o.Objet = QStringLiteral("Entretien et réparation");
            o.Reparation.EntreeLe = Jour;
            o.Reparation.EtatAtelier = QStringLiteral("TERMINE");
            o.DateLivraison = Jour;
            if (!vehicules.isEmpty()) {
                const int32_t v = vehicules[Tirage.Entre(int(vehicules.size()))];
                TxVehiculeDePiece d = VehiculeDePiece(v);
                Kilometres[v] += 500 + Tirage.Entre(4000);
                d.Kilometrage = Kilometres[v];
                o.Vehicules << d;
            }
            LigneTexte(o, QStringLiteral("Contrôle des niveaux et de la sécurité"));
            for (int i = 0; i < 3; ++i)
                LignePiece(o, true);
            for (int i = 0; i < 5; ++i)
                LigneMainOeuvre(o);
            const qint64 id = Enregistrer(o);
            TxPieceVente f = TxPiecesVente::Transformer(id, QStringLiteral("FACCLI"));
            f.DatePiece = Jour;
            Facturer(f);
        }
        for (int k = 0; k < 2; ++k) {
            TxPieceVente d = Nouvelle(client, "DEVCLI");
            d.DateValidite = Jour + 30;
            d.Objet = QStringLiteral("Devis de réparation");
            for (int i = 0; i < 4; ++i)
                LignePiece(d, false);
            for (int i = 0; i < 3; ++i)
                LigneMainOeuvre(d);
            Enregistrer(d);
        }
        for (int k = 0; k < 3; ++k) {
            TxPieceVente f = Nouvelle(client, "FACCLI");
            f.Objet = QStringLiteral("Vente au comptoir");
            for (int i = 0; i < 4; ++i)
                LignePiece(f, true);
            for (int i = 0; i < 2; ++i)
                LigneMainOeuvre(f);
            Facturer(f);
        }
        {
            TxPieceVente b = Nouvelle(client, "BLCLI");
            b.DateLivraison = Jour;
            for (int i = 0; i < 4; ++i)
                LignePiece(b, true);
            const qint64 id = Enregistrer(b);
            TxPieceVente f = TxPiecesVente::Transformer(id, QStringLiteral("FACCLI"));
            f.DatePiece = Jour;
            Facturer(f);
        }
        {
            TxPieceVente a = Nouvelle(client, "AVOCLI");
            a.NatureAvoir = QStringLiteral("MARCHANDISE");
            a.Objet = QStringLiteral("Retour de pièces");
            for (int i = 0; i < 2; ++i) {
                LignePiece(a, false);
                Stock[a.Lignes.last().IdArticle] += a.Lignes.last().Quantite;
            }
            const qint64 id = Enregistrer(a);
            TxPiecesVente::Figer(id);
        }
    }

    // The accounting transfer of a month, as the garage sends it some
    // weeks later: every journal of its preparation. A month the
    // preparation refuses stays for the next one to say it.
    void TransfererMois(const QDate& jour)
    {
        const QDate debut(jour.year(), jour.month(), 1);
        if (debut < Debut)
            return;
        const TxPreparationTransfert p = TxTransfertsCompta::Preparer(DateHeure::Depuis(debut),
                                                                      DateHeure::Depuis(debut.addMonths(1).addDays(-1)), false);
        if (!p.PeutPartir()) {
            if (!p.Erreurs.isEmpty() && !TransfertRefuseDit) {
                TransfertRefuseDit = true;
                Dire(QStringLiteral("Transfert comptable de %1 refusé : %2").arg(debut.toString(QStringLiteral("MM/yyyy")), p.Erreurs.first()));
            }
            return;
        }
        QStringList journaux;
        for (const TxJournalTransfert& j : p.Journaux)
            journaux << j.Code;
        TxTransfertsCompta::Transferer(p, journaux);
        ++NbTransferts;
    }

    // The payments due that day, as the payment screen writes them.
    void Regler(int jour)
    {
        JourIndex = jour + 1;
        for (auto it = Prevus.begin(); it != Prevus.end() && it->first <= jour; it = Prevus.erase(it)) {
            QVector<TxPose> poses;
            Monnaie total;
            int32_t client = 0;
            for (const TxEcheance& e : TxEcheancier::DuDocument(it->second.IdPiece)) {
                if (e.Soldee())
                    continue;
                const Monnaie part = it->second.Solde ? e.Reste() : Monnaie::DepuisDouble(e.Reste().VersDouble() / 2);
                if (part.EstNul())
                    continue;
                poses << TxPose::De(e.Id, part);
                total += part;
                client = e.IdTiers;
            }
            if (poses.isEmpty() || total <= Monnaie())
                continue;
            TxReglement r = TxReglements::Nouveau(client);
            r.DateReglement = Jour;
            r.Montant = total;
            r.ModeReglement = QString::fromLatin1(Modes[Tirage.Entre(std::size(Modes))]);
            TxReglements::CompleterMoyen(r);
            TxReglements::Enregistrer(r, poses);
            TxReglements::Valider({r.Id}, QStringLiteral("VALIDATION"));
            ++NbReglements;
        }
    }

    const TxTailleDixAns T;
    const std::function<void(const QString&)> Dire;
    TxTirage Tirage;
    DateHeure Jour;
    QDate Debut;
    int JourIndex = 0;
    int NbTransferts = 0;
    bool TransfertRefuseDit = false;
    int32_t Depot = 0;
    int NbClients = 0, NbArticles = 0, NbVehicules = 0, NbCycles = 0, NbPieces = 0, NbReglements = 0, NbEntrees = 0;
    QVector<int32_t> Clients, Stockes, MainOeuvre;
    QHash<int32_t, QVector<int32_t>> VehiculesDe;
    QHash<int32_t, int32_t> Kilometres;
    QHash<int32_t, double> Stock;
    QHash<QString, int32_t> Marques;
    std::multimap<int, TxPaiementPrevu> Prevus;
};

} // namespace

TxTailleDixAns TailleComplete() { return {QStringLiteral("complet"), 20000, 15000, 30000, 10000}; }

TxTailleDixAns TailleDixieme() { return {QStringLiteral("dixieme"), 2000, 1500, 3000, 1000}; }

TxTailleDixAns TailleDemandee()
{
    return qEnvironmentVariable("ZOV_DOSSIER_DIX_ANS") == QLatin1String("complet") ? TailleComplete() : TailleDixieme();
}

QString CheminDossierDixAns(const TxTailleDixAns& taille)
{
    return QFileInfo(ModeleBench()).absolutePath()
           + QStringLiteral("/dossiers-mesure/dix-ans-v%1-%2.fdb").arg(VersionDossierDixAns).arg(taille.Nom);
}

void GenererDixAns(const QString& chemin, const TxTailleDixAns& taille, const std::function<void(const QString&)>& dire)
{
    TxEntretien::PoserEcrituresForcees(chemin, false); // the same rows, no flush at every commit
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // The sample dossier as a garage starting ten years ago would have made it.
    const QDate debut = QDate::currentDate().addYears(-10);
    TxJeuExemple::DefinirAujourdhui(DateHeure::Depuis(debut));
    TxCreationExemple::AssurerSociete(QStringLiteral("DIXANS"), QStringLiteral("Rorade Dix Ans"));
    TxExemple::Marquer(true);
    TxCreationExemple::VerifierLignesDuLogiciel();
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
    Session().Fermer();
    Connexion().Fermer();
    TxEntretien::PoserEcrituresForcees(chemin, true);
}

QString DossierDixAns(const TxTailleDixAns& taille)
{
    const QString chemin = CheminDossierDixAns(taille);
    try {
        if (!QFile::exists(chemin)) {
            QDir().mkpath(QFileInfo(chemin).absolutePath());
            const QString provisoire = chemin + QStringLiteral(".en-cours");
            QFile::remove(provisoire);
            if (!QFile::copy(ModeleBench(), provisoire)) {
                std::fprintf(stderr, "Base modèle introuvable : %s (construisez la cible modele)\n", qPrintable(ModeleBench()));
                return {};
            }
            QFile::setPermissions(provisoire, QFile::ReadOwner | QFile::WriteOwner);
            QElapsedTimer montre;
            montre.start();
            std::printf("Dossier de dix ans (%s) : génération dans %s\n", qPrintable(taille.Nom), qPrintable(chemin));
            std::fflush(stdout);
            GenererDixAns(provisoire, taille, [](const QString& l) {
                std::printf("  %s\n", l.toUtf8().constData());
                std::fflush(stdout);
            });
            if (!QFile::rename(provisoire, chemin))
                return {};
            std::printf("Dossier de dix ans (%s) généré en %.0f s (%.0f Mo)\n", qPrintable(taille.Nom), montre.elapsed() / 1000.0,
                        QFileInfo(chemin).size() / 1048576.0);
        }
        // A newer schema reaches the kept dossier as it reaches a garage's:
        // the program's upgrade with the scripts of this build. The
        // statistics stay those of the day the dossier started, as after a
        // growth the program did not see: each measure sets them as it needs.
        TxConnexion::DefinirDossierProgramme(QFileInfo(ModeleBench()).absolutePath() + QStringLiteral("/bin"));
        TxParamsConnexion p;
        p.Chemin = chemin;
        Connexion().Ouvrir(p);
        if (!TxMiseANiveau::EtapesManquantes().isEmpty()) {
            std::printf("Dossier de dix ans (%s) : mise à niveau\n", qPrintable(taille.Nom));
            TxMiseANiveau::MettreANiveau(false);
        }
        Connexion().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
    } catch (const std::exception& e) {
        Session().Fermer();
        Connexion().Fermer();
        std::fprintf(stderr, "Dossier de dix ans (%s) : %s\n", qPrintable(taille.Nom), TxConnexion::TraduireErreurOuMessage(e).toUtf8().constData());
        return {};
    }
    return chemin;
}

QString CopieDossierDixAns(const TxTailleDixAns& taille, const QString& dossier)
{
    const QString garde = DossierDixAns(taille);
    if (garde.isEmpty())
        return {};
    const QString chemin = dossier + QStringLiteral("/DIXANS.FDB");
    if (!QFile::copy(garde, chemin)) {
        std::fprintf(stderr, "Copie impossible de %s dans %s\n", qPrintable(garde), qPrintable(dossier));
        return {};
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    return chemin;
}

bool OuvrirDixAns(const QString& chemin)
{
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    TxUtilisateur u;
    u.Id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = 'Administrateur'"), {}, 0);
    if (u.Id <= 0)
        return false;
    u.Code = QStringLiteral("Administrateur");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    return true;
}

const char* NomDixAns(const TxTailleDixAns& taille)
{
    return taille.Nom == QLatin1String("complet") ? "dossier de dix ans" : "dossier de dix ans au dixième";
}

} // namespace zov::mesure
