/*
 * Fills a dossier's catalogue with sample data read from JSON: paint rates, workshops, vehicles,
 * articles, price exceptions and stock entries. The Poser methods walk arrays of the data set,
 * build a record from an entry, save it through the data classes and pass the result of the walk
 * to JournaliserNombre. Records find one another by code, through IdParCode or
 * TxJeuExemple::Reference, and PoserArticles notes its own ids for later lookups. Paint rates
 * therefore go in before vehicles, workshops before articles, and articles before the exceptions
 * and stock that name them. Clients, suppliers and depots are looked up here but not created.
 */
#include "maintenance/CatalogueExemple.h"
#include "core/ControleTechnique.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Stocks.h"
#include "data/catalogue/Tarifs.h"
#include "data/catalogue/Technique.h"
#include "data/documents/IngredientsPiece.h"
#include "data/reference/Tva.h"
#include "data/vehicles/Ateliers.h"
#include "data/vehicles/Vehicules.h"
#include "maintenance/JeuExemple.h"

#include <cmath>

namespace zov {

namespace {

// These short readers take the key as a plain literal and convert it as Latin-1, so keys must stay
// within that set. The default is what the caller wants when the entry gives no value.
QString Texte(const TxObjetJson& o, const char* cle, const QString& defaut = {})
{
    return JsonTexte(o, QString::fromLatin1(cle), defaut);
}

int Entier(const TxObjetJson& o, const char* cle, int defaut)
{
    return JsonEntier(o, QString::fromLatin1(cle), defaut);
}

double Nombre(const TxObjetJson& o, const char* cle, double defaut = 0)
{
    return JsonNombre(o, QString::fromLatin1(cle), defaut);
}

Monnaie Montant(const TxObjetJson& o, const char* cle, Monnaie defaut = {})
{
    return JsonMonnaie(o, QString::fromLatin1(cle), defaut);
}

bool Booleen(const TxObjetJson& o, const char* cle, bool defaut)
{
    return JsonBooleen(o, QString::fromLatin1(cle), defaut);
}

// The day that the offsets in the data count from, so that ages and deadlines stay the same
// distance from today whenever the sample is loaded.
DateHeure Auj()
{
    return TxJeuExemple::Aujourdhui();
}

// Each object of an array of an element: arrays that skip what is not one.
void PourChaque(const QJsonObject& e, const char* cle, const std::function<void(const QJsonObject&)>& f)
{
    // The callback asked for here returns a bool, so this wrapper answers true for each object and
    // lets callers pass a function that returns nothing. The result of the walk is dropped.
    JsonPourChaque(e, QString::fromLatin1(cle), [&](const QJsonObject& o) {
        f(o);
        return true;
    });
}

void ChaqueObjet(const QJsonObject& e, const char* cle, const std::function<void(const QJsonObject&)>& f)
{
    JsonChaqueObjet(e, QString::fromLatin1(cle), f);
}

// Steps are appended to r.Paliers, so the caller must pass rules whose list is still empty.
// prixDefaut stands in when the entry has no price of its own.
void LireRegles(TxReglesTarif& r, const QJsonObject& o, Monnaie prixDefaut)
{
    r.Mode = Texte(o, "mode", QStringLiteral("UNIQUE"));
    r.Prix = Montant(o, "prix", prixDefaut);
    r.Remise = Nombre(o, "remise");
    r.Coefficient = Nombre(o, "coefficient");
    r.Arrondi = Texte(o, "arrondi");
    ChaqueObjet(o, "paliers", [&](const QJsonObject& p) {
        r.Paliers.append(TxPalierTarif{Nombre(p, "borne"), Montant(p, "valeur")});
    });
}

} // namespace

DateHeure TxCatalogueExemple::DateMec(const QString& t)
{
    // Any length other than ten characters, a blank text included, means no date and is not an
    // error.
    if (t.size() != 10)
        return {};
    bool ok = false;
    // The parts are read by position (0 to 3, 5 to 6, 8 to 9) and the separators are not looked
    // at. A part that is not a number falls back on its own: a month of "xx" becomes 1 while the
    // year and day are kept.
    int a = t.mid(0, 4).toInt(&ok);
    if (!ok)
        a = 2020;
    int m = t.mid(5, 2).toInt(&ok);
    if (!ok)
        m = 1;
    int j = t.mid(8, 2).toInt(&ok);
    if (!ok)
        j = 1;
    const QDate d(a, m, j);
    // Reached when the numbers are readable but make no real day, such as 30 February. The
    // exception stops the loading instead of storing an empty date.
    if (!d.isValid())
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple donne une date de mise en circulation invalide : « %s ».")), {t}));
    return DateHeure::Depuis(d);
}

Monnaie TxCatalogueExemple::PrixTtc(Monnaie ht, double taux)
{
    // Monnaie counts in hundredths of a centime, so dividing by 100 gives centimes and multiplying
    // by 100 goes back. For 10.00 at 20 %: 100000 units become 1200 centimes, then 120000 units,
    // which is 12.00. Under the default rounding mode nearbyint sends an exact half to the even
    // centime, so 2.5 gives 2.
    const double centimes = double(ht.Unites()) * (1.0 + taux / 100.0) / 100.0;
    return Monnaie::DepuisUnites(int64_t(std::nearbyint(centimes)) * 100);
}

void TxCatalogueExemple::PoserTarifsPeinture(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Tarifs peinture : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("tarifs_peinture"), [](const QJsonObject& e) {
                                        // A code already present is left as it is, so loading the
                                        // sample again neither doubles it nor overwrites what a
                                        // user changed. The false tells the walk that this entry
                                        // was not added.
                                        if (TxTarifsPeinture::IdParCode(Texte(e, "code")) > 0)
                                            return false;
                                        TxTarifPeinture t = TxTarifsPeinture::Nouveau();
                                        t.Actif = true;
                                        t.Code = Texte(e, "code");
                                        t.Libelle = Texte(e, "libelle");
                                        t.Ingredient = Montant(e, "ingredient");
                                        t.Supplement = Nombre(e, "supplement");
                                        t.PriseEnCharge = Nombre(e, "prise_en_charge");
                                        t.TarifHoraire = Montant(e, "taux_horaire");
                                        TxTarifsPeinture::Enregistrer(t);
                                        return true;
                                    }));
    TxJeuExemple::JournaliserNombre(QStringLiteral("Table d'abattement : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("abattements_peinture"), [](const QJsonObject& e) {
                                        const double heures = Nombre(e, "heures");
                                        // These rows have no code; the threshold in hours is what
                                        // identifies them and what must not appear twice.
                                        if (TxAbattementsPeinture::SeuilExiste(heures, 0))
                                            return false;
                                        TxAbattementPeinture a = TxAbattementsPeinture::Nouveau();
                                        a.HeuresMin = heures;
                                        a.Taux = Nombre(e, "taux");
                                        TxAbattementsPeinture::Enregistrer(a);
                                        return true;
                                    }));
}

void TxCatalogueExemple::PoserAteliers(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Ateliers : %d"), JsonPourChaque(jeu, QStringLiteral("ateliers"), [](const QJsonObject& e) {
        // The code is the key that PoserArticles uses later to attach an article to its workshop.
        if (TxAteliers::IdParCode(Texte(e, "code")) > 0)
            return false;
        TxAtelier a = TxAteliers::Nouveau();
        a.Actif = true;
        a.Code = Texte(e, "code");
        a.Libelle = Texte(e, "libelle");
        TxAteliers::Enregistrer(a);
        return true;
    }));
}

void TxCatalogueExemple::PoserVehicules(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Véhicules : %d"), JsonPourChaque(jeu, QStringLiteral("vehicules"), [](const QJsonObject& e) {
        // The registration plays the part of the code here: one already in use makes the whole
        // entry be skipped, with its warranties, inspections and pending work.
        if (TxVehicules::ImmatriculationPrise(Texte(e, "immatriculation"), 0) > 0)
            return false;
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = Texte(e, "immatriculation");
        v.IdClient = TxJeuExemple::Reference(QStringLiteral("CLI"), Texte(e, "client"), false);
        v.IdMarque = TxMarquesVehicule::Trouver(Texte(e, "marque"), true);
        const QString modele = Texte(e, "modele");
        // A model is looked up within its make, so without a make id, or with a blank name,
        // IdModele keeps the value that Nouveau gave it.
        if (v.IdMarque > 0 && !modele.trimmed().isEmpty())
            v.IdModele = TxModelesVehicule::Trouver(v.IdMarque, modele, true);
        v.VersionModele = Texte(e, "version");
        v.Vin = Texte(e, "vin");
        v.DateMec = DateMec(Texte(e, "mec"));
        v.Energie = Texte(e, "energie");
        v.Genre = Texte(e, "genre");
        v.Compteur = Texte(e, "compteur", QStringLiteral("KM"));
        v.Kilometrage = Entier(e, "km", 0);
        v.Heures = Nombre(e, "heures");
        // A reading date is set only when there is a reading, in kilometres or in hours; otherwise
        // it stays empty.
        v.DateReleve = (v.Kilometrage > 0 || v.Heures > 0) ? Auj() : DateHeure();
        v.NumeroParc = Texte(e, "parc");
        v.Couleur = Texte(e, "couleur");
        v.CodeCouleur = Texte(e, "code_couleur");
        v.Critair = Texte(e, "critair");
        v.PuissanceFiscale = Entier(e, "puissance_fiscale", 0);
        v.Cylindree = Entier(e, "cylindree", 0);
        v.Note = Texte(e, "note");
        // Looked up by code, hence the need for the paint rates to be in place already.
        v.IdTarifPeinture = TxTarifsPeinture::IdParCode(Texte(e, "peinture"));
        PourChaque(e, "garanties", [&](const QJsonObject& o) {
            TxGarantieVehicule g;
            g.Vider();
            g.Nature = Texte(o, "nature", QStringLiteral("CONSTRUCTEUR"));
            g.Libelle = Texte(o, "libelle");
            // Presence is tested, not the value: "jours" at 0 means a warranty that ends today, a
            // negative number one that has already ended, and no "jours" leaves the end date as
            // Vider set it.
            if (JsonPresent(o, QStringLiteral("jours")))
                g.Fin = Auj() + Entier(o, "jours", 0);
            g.Km = Entier(o, "km", 0);
            g.IdPayeur = TxJeuExemple::Reference(QStringLiteral("CLI"), Texte(o, "payeur"), false);
            g.Contrat = Texte(o, "contrat");
            v.Garanties.append(g);
        });
        PourChaque(e, "avant", [&](const QJsonObject& o) {
            TxEtatAnterieur a;
            // Here the offset runs backwards: 30 means that this former state lasted until 30 days
            // ago.
            a.JusquAu = Auj() - Entier(o, "jours", 0);
            a.Immatriculation = Texte(o, "immatriculation");
            a.IdClient = TxJeuExemple::Reference(QStringLiteral("CLI"), Texte(o, "client"), false);
            v.Historique.append(a);
        });
        // Worked out after the kind and the energy have been filled in, since it depends on both,
        // and once for all the inspections below.
        const QString regime = RegimeCtEffectif(v.RegimeCt, v.Genre, v.Energie);
        PourChaque(e, "controles", [&](const QJsonObject& o) {
            TxControleVehicule c;
            c.Vider();
            c.Jour = Auj() - Entier(o, "jours", 0);
            c.Nature = Texte(o, "nature", QStringLiteral("PER"));
            c.Resultat = Texte(o, "resultat", QStringLiteral("A"));
            c.Kilometrage = Entier(o, "km", 0);
            c.Centre = Texte(o, "centre");
            c.NumeroPv = Texte(o, "pv");
            c.Note = Texte(o, "note");
            // Computed before c joins v.Controles, so v holds just the inspections listed earlier
            // at this point. The order of the entries in the array can therefore change the
            // limits.
            c.Limite = EcheanceApresVisite(regime, c.Visite(), v.Visites());
            v.Controles.append(c);
        });
        PourChaque(e, "travaux", [&](const QJsonObject& o) {
            TxTravailVehicule t;
            t.Vider();
            // Also counted back from today, like the inspections.
            t.NoteLe = Auj() - Entier(o, "jours", 0);
            t.Libelle = Texte(o, "libelle");
            t.Urgence = Entier(o, "urgence", 2);
            t.AvantKm = Entier(o, "avant_km", 0);
            t.Etat = Texte(o, "etat", QStringLiteral("A"));
            t.Note = Texte(o, "note");
            v.Travaux.append(t);
        });
        // Saved once, after the lists are complete, so the vehicle and its details go in together.
        TxVehicules::Enregistrer(v);
        return true;
    }));
}

void TxCatalogueExemple::PoserArticles(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Articles : %d"), JsonPourChaque(jeu, QStringLiteral("articles"), [](const QJsonObject& e) {
        if (TxArticles::CodeExiste(Texte(e, "code"), 0))
            return false;
        // Nouveau supplies starting values for the given type. Family, sale unit and VAT code
        // below use them as defaults, so an entry needs to state only what differs.
        TxArticle a = TxArticles::Nouveau(Texte(e, "type", QStringLiteral("UNITE")));
        a.Code = Texte(e, "code");
        a.Libelle = Texte(e, "libelle");
        a.Famille = Texte(e, "famille", a.Famille);
        a.UniteVente = Texte(e, "unite", a.UniteVente);
        // Stock is kept in the sale unit, which is why a conversion factor of 0 becomes 1: one
        // unit sold is one unit out of stock.
        a.UniteStockage = a.UniteVente;
        if (a.EquivStockageVente == 0)
            a.EquivStockageVente = 1;
        a.PrixBaseHt = Montant(e, "prix");
        // One purchase price feeds both the last price paid and the average cost, as there are no
        // earlier purchases to average.
        a.DernierPrixAchat = a.Pamp = Montant(e, "achat");
        // No price, no date: the update date is set only for an amount above zero.
        if (a.DernierPrixAchat > Monnaie())
            a.DateMajDernierPa = Auj();
        a.CodeTva = Texte(e, "tva", a.CodeTva);
        a.PrixBaseTtc = Montant(e, "prix_ttc");
        a.GestionStock = Booleen(e, "stock", false);
        if (a.Valorisation.isEmpty())
            a.Valorisation = QStringLiteral("PAMP");
        a.Descriptif = Texte(e, "descriptif");
        a.CodeBarre = Texte(e, "code_barre");
        a.PrestationHoraire = Booleen(e, "horaire", false);
        a.StockMinimum = Nombre(e, "stock_mini");
        a.PoidsNet = Nombre(e, "poids");
        a.Longueur = Nombre(e, "longueur");
        a.Largeur = Nombre(e, "largeur");
        a.Epaisseur = Nombre(e, "epaisseur");
        // The price with tax is derived only when the entry gives none (or 0) and there is a net
        // price to start from. It must come after CodeTva is read, because the rate is taken from
        // that code.
        if (a.PrixBaseTtc.EstNul() && !a.PrixBaseHt.EstNul())
            a.PrixBaseTtc = PrixTtc(a.PrixBaseHt, TxTvas::Lire(a.CodeTva).Taux);
        a.IdGamme1 = TxJeuExemple::Reference(QStringLiteral("GAM"), Texte(e, "gamme1"), false);
        a.IdGamme2 = TxJeuExemple::Reference(QStringLiteral("GAM"), Texte(e, "gamme2"), false);
        a.Actif = true;
        if (const TxObjetJson f = JsonObjet(e, QStringLiteral("fournisseur"))) {
            TxFournisseurArticle x;
            x.IdTiers = TxJeuExemple::Reference(QStringLiteral("FOU"), Texte(f, "code"), true);
            // The sample gives one supplier per article, and it is marked as the principal one.
            // Its label and price fall back on those of the article.
            x.Reference = Texte(f, "reference");
            x.LibelleFourn = Texte(f, "libelle", a.Libelle);
            x.PrixAchat = Montant(f, "prix", a.DernierPrixAchat);
            x.DatePrixAchat = Auj();
            x.Devise = Texte(f, "devise", QStringLiteral("EUR"));
            x.UniteAchat = a.UniteVente;
            // Bought in the same unit as it is sold and stocked, so the factor is 1.
            x.EquivStockageAchat = 1;
            x.Principal = true;
            x.Actif = true;
            x.DelaiLivraison = Entier(f, "delai", 0);
            x.MiniCommande = Nombre(f, "minimum");
            a.Fournisseurs = {x};
        }
        ChaqueObjet(e, "composantes", [&](const QJsonObject& o) {
            TxComposanteArticle c;
            // Looked up under the same ART key that NoterReference fills below, so a component
            // should be listed before the article built from it.
            c.IdComposant = TxJeuExemple::Reference(QStringLiteral("ART"), Texte(o, "code"), true);
            c.Quantite = Nombre(o, "quantite", 1);
            c.Decimales = 2;
            // Read before the append, so the first component gets 1, the second 2.
            c.Ordre = int32_t(a.Composantes.size()) + 1;
            c.Imprimer = Booleen(o, "imprimer", true);
            a.Composantes.append(c);
        });
        const int32_t id = TxArticles::Enregistrer(a);
        // The id exists only once the article has been saved. Everything from here on is stored
        // against it, and noting it lets later entries find the article by its code.
        TxJeuExemple::NoterReference(QStringLiteral("ART"), a.Code, id);

        const QString nature = Texte(e, "nature");
        const bool peinture = Booleen(e, "peinture", false);
        const QString atelier = Texte(e, "atelier");
        // The extra record is written only if the entry says something about it; other articles
        // get none.
        if (!nature.isEmpty() || peinture || !atelier.isEmpty()) {
            // Starts from what is stored for this id, so a nature already there survives when the
            // entry gives none. PIECE is used if both are blank. The paint flag and the workshop,
            // by contrast, are set from the entry in any case.
            TxArticleRivura r = LireArticleRivura(id);
            r.IdArticle = id;
            if (r.Nature.isEmpty())
                r.Nature = QStringLiteral("PIECE");
            if (!nature.isEmpty())
                r.Nature = nature;
            r.MoPeinture = peinture;
            r.IdAtelier = TxAteliers::IdParCode(atelier);
            EnregistrerArticleRivura(r);
        }

        const TxObjetJson pneu = JsonObjet(e, QStringLiteral("pneu"));
        const TxObjetJson fluide = JsonObjet(e, QStringLiteral("fluide"));
        const TxObjetJson piece = JsonObjet(e, QStringLiteral("piece"));
        // Tyre, fluid and part details share one record, so a single block is enough to write it.
        if (pneu || fluide || piece) {
            TxTechniqueArticle t;
            t.IdArticle = id;
            if (pneu) {
                // When the size cannot be read, the three numbers go back to 0, so that no
                // half-read dimension is stored.
                if (!AnalyserDimensionPneu(Texte(pneu, "dimension"), t.PneuLargeur, t.PneuSerie, t.PneuDiametre)) {
                    t.PneuLargeur = t.PneuSerie = 0;
                    t.PneuDiametre = 0;
                }
                t.PneuCharge = Texte(pneu, "charge");
                t.PneuVitesse = Texte(pneu, "vitesse");
                t.PneuSaison = Texte(pneu, "saison");
                t.PneuMarque = Texte(pneu, "marque");
                t.PneuProfil = Texte(pneu, "profil");
                t.PneuRenforce = Booleen(pneu, "renforce", false);
                t.PneuEnergie = Texte(pneu, "carburant");
                t.PneuMouille = Texte(pneu, "mouille");
                t.PneuBruitDb = Entier(pneu, "bruit", 0);
                t.PneuBruitClasse = Texte(pneu, "classe_bruit");
                t.PneuNeige = Booleen(pneu, "neige", false);
            }
            // Read without testing that the block is there: this relies on the readers giving
            // their defaults for an absent object, so a tyre gets blank fluid and part fields.
            t.FluideViscosite = Texte(fluide, "viscosite");
            t.FluideAcea = Texte(fluide, "acea");
            t.FluideApi = Texte(fluide, "api");
            t.FluideHomologations = Texte(fluide, "homologations");
            t.PieceRefOrigine = Texte(piece, "origine");
            t.PieceEquipementier = Texte(piece, "equipementier");
            t.PieceRefEquipementier = Texte(piece, "reference");
            t.PieceRemplaceePar = Texte(piece, "remplacee_par");
            t.PieceReemploi = Booleen(piece, "reemploi", false);
            EnregistrerTechnique(t);
        }

        // Combinations need a first range; the second may be missing, in which case its id is
        // passed as it stands. They are built after the save because they are stored under the
        // article's id.
        if (a.IdGamme1 > 0) {
            QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Possibles(a.IdGamme1, a.IdGamme2);
            // Numbers passed for the bar codes start at 1, not 0, and follow the order in which
            // Possibles lists the combinations.
            for (int i = 0; i < c.size(); ++i)
                c[i].CodeBarre = TxCombinaisonsArticle::CodeBarreCombinaison(a.CodeBarre, c[i].Code1, c[i].Code2, i + 1);
            TxCombinaisonsArticle::Enregistrer(id, c);
        }

        ChaqueObjet(e, "tarifs", [&](const QJsonObject& o) {
            TxLigneTarif l;
            l.Vider();
            l.IdArticle = id;
            l.TypeTarif = Texte(o, "type", QStringLiteral("PUBLIC"));
            // A price line without "prix" takes the net base price of the article, so an entry can
            // give just a discount or a coefficient.
            LireRegles(l.Regles, o, a.PrixBaseHt);
            TxTarifs::Enregistrer(l);
        });
        return true;
    }));
}

void TxCatalogueExemple::PoserExceptionsTarif(const QJsonObject& jeu)
{
    TxJeuExemple::JournaliserNombre(QStringLiteral("Exceptions de tarif : %d"),
                                    JsonPourChaque(jeu, QStringLiteral("exceptions_tarif"), [](const QJsonObject& e) {
                                        TxExceptionTarif x;
                                        x.Vider();
                                        // An exception may aim at one article or at a family, and
                                        // at a client, a client family or a binder; what the entry
                                        // leaves out is simply read as blank.
                                        x.IdArticle = TxJeuExemple::Reference(QStringLiteral("ART"), Texte(e, "article"), false);
                                        x.FamilleArticle = Texte(e, "famille_article");
                                        x.Portee = Texte(e, "portee", QStringLiteral("CLIENT"));
                                        x.IdTiers = TxJeuExemple::Reference(QStringLiteral("CLI"), Texte(e, "client"), false);
                                        x.FamilleClient = Texte(e, "famille_client");
                                        x.IdClasseur = TxJeuExemple::Reference(QStringLiteral("CLS"), Texte(e, "classeur"), false);
                                        x.TypeTarif = Texte(e, "type_tarif");
                                        // Presence decides, not the value, so a discount of 0 is
                                        // still a discount rule. Without the key, the price is
                                        // filled in and the mode stays as Vider left it.
                                        if (JsonPresent(e, QStringLiteral("remise"))) {
                                            x.Regles.Mode = QStringLiteral("REMISE");
                                            x.Regles.Remise = Nombre(e, "remise");
                                        } else {
                                            x.Regles.Prix = Montant(e, "prix");
                                        }
                                        x.Actif = true;
                                        TxTarifs::EnregistrerException(x);
                                        return true;
                                    }));
}

void TxCatalogueExemple::PoserStock(const QJsonObject& jeu)
{
    // Read once before the walk and captured by the lambda, to serve entries that name no depot.
    const int32_t principal = TxDepots::Principal();
    TxJeuExemple::JournaliserNombre(QStringLiteral("Entrées en stock : %d"), JsonPourChaque(jeu, QStringLiteral("stock"), [&](const QJsonObject& e) {
        TxAppelMouvement m;
        m.IdArticle = TxJeuExemple::Reference(QStringLiteral("ART"), Texte(e, "article"), true);
        m.IdDepot = TxJeuExemple::Reference(QStringLiteral("DEP"), Texte(e, "depot"), false);
        // An id of 0 means that no depot was found for the entry, and the goods then go to the
        // main one.
        if (m.IdDepot == 0)
            m.IdDepot = principal;
        // The text in "gamme" becomes up to two range line ids. It needs the article's id first,
        // since the values are those of that article.
        const auto [g1, g2] = TxJeuExemple::ValeursArticle(m.IdArticle, Texte(e, "gamme"));
        m.IdLigneGamme1 = g1;
        m.IdLigneGamme2 = g2;
        m.TypeMvt = QStringLiteral("ENTREE");
        m.Sens = 1;
        m.Motif = QStringLiteral("ENTREE");
        m.DateMvt = TxJeuExemple::JourDuMois(Entier(e, "jour", 1));
        m.Quantite = Nombre(e, "quantite");
        m.Valorisation = Montant(e, "prix");
        // A quantity of zero or less is not booked and is reported to the walk as not added. The
        // test comes after the lookups, so the article code is resolved even then.
        if (m.Quantite <= 0)
            return false;
        // Each entry is booked in a call to DansTransaction of its own rather than one for the
        // whole array.
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(m); });
        return true;
    }));
}

} // namespace zov
