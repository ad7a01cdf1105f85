/*
 * Supplies the code-and-label lists that forms offer as choices, and finds the label of a code.
 * Most lists come from a table through Charger, which looks in the cache of the current connection
 * under a text key and runs the SQL when the key is missing. A few short lists are built in code
 * and translated at each call. ParNom maps a list's name to its method, and TexteListeVide gives
 * the hint for a list with no entries. After a table changes, Vider has to be called with the same
 * key that the reading method used, or the old list goes on being served.
 */
#include "data/reference/ListesChoix.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "data/reference/ModesReglement.h"

#include <QHash>
#include <QLocale>

namespace zov {

namespace {

// Lists are found by key alone; the SQL and its parameters are not compared. Two different queries
// must therefore never share a key.
struct Cache {
    QHash<QString, TxListeChoix> Listes;
};

TxCacheConnexion<Cache>& Caches()
{
    static TxCacheConnexion<Cache> c;
    return c;
}

// The lists of the calling thread's connection. Another opening of it may be
// another dossier: what was read before is dropped. While it is closed the
// lists already read stay available.
std::shared_ptr<Cache> LeCache(TxConnexion& cx) { return cx.EstOuverte() ? Caches().De(cx) : Caches().Derniere(cx); }

// Shortcut for queries without parameters. Key and SQL go through fromLatin1, so keep them to
// plain ASCII.
TxListeChoix Simple(const char* cle, const char* sql)
{
    return TxReferences::Charger(QString::fromLatin1(cle), QString::fromLatin1(sql));
}

// The LEFT JOIN keeps a third party that has no main billing address, and NULLIF turns a blank
// name into NULL, so in both cases the code serves as label. The third column, ID_TIERS, ends up
// in Donnee.
const char* const SqlTiers =
    "SELECT T.CODE, COALESCE(NULLIF(TRIM(A.NOM), ''), T.CODE), T.ID_TIERS FROM TIERS T "
    "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE = TRUE "
    "WHERE T.ACTIF = TRUE AND T.TYPE_TIERS = ? ORDER BY T.CODE";

// Makes an entry for the lists written in code, which have no row id, hence the 0.
TxCodeLibelle Element(const char* code, const QString& libelle) { return {QString::fromLatin1(code), libelle, 0, {}}; }

// Folds A to Z only, by adding 32 ('A' 65 becomes 'a' 97). Accented letters are left alone, and
// the result does not depend on the user's locale.
QChar Ascii(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; }

bool MemeCodeAscii(const QString& a, const QString& b)
{
    // Equal sizes are required first, which also keeps b[i] within range in the loop.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Ascii(a[i]) != Ascii(b[i]))
            return false;
    return true;
}

} // namespace

// The query must return the code first and the label second; a third column, if there is one, is
// read as an integer into Donnee. The list keeps the order of the SQL, so ORDER BY decides what
// the user sees.
TxListeChoix TxReferences::Charger(const QString& cle, const QString& sql, const QVariantList& parametres)
{
    TxConnexion& cx = ConnexionCourante();
    const auto c = LeCache(cx);
    // The cache is consulted before the connection's state is tested, so a list read earlier is
    // still served while the connection is closed.
    if (c) {
        auto it = c->Listes.constFind(cle);
        if (it != c->Listes.constEnd())
            return it.value();
    }
    // This empty list is not stored: once the connection is open, the next call reads the table.
    if (!cx.EstOuverte())
        return {};
    TxListeChoix l;
    auto q = cx.Requete(sql);
    q->LierPositions(parametres);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle e;
        e.Code = Rogner(q->Champ(0).Texte());
        e.Libelle = Rogner(q->Champ(1).Texte());
        // A NULL id becomes 0, the same value as for a query with two columns.
        e.Donnee = q->NbChamps() >= 3 ? q->Champ(2).Entier(0) : 0;
        l << e;
    }
    // Stored after the loop has ended, so an exception during reading leaves no partial list
    // behind. A result with no rows is stored too, and the table is not queried again until the
    // key is dropped.
    c->Listes.insert(cle, l);
    return l;
}

TxListeChoix TxReferences::Civilites()
{
    return Simple("civilites", "SELECT CODE, LIBELLE FROM CIVILITES ORDER BY ORDRE, CODE");
}
TxListeChoix TxReferences::Pays() { return Simple("pays", "SELECT CODE, NOM FROM PAYS WHERE ACTIF = TRUE ORDER BY NOM"); }
TxListeChoix TxReferences::Devises()
{
    return Simple("devises", "SELECT CODE, LIBELLE FROM DEVISES WHERE ACTIF = TRUE ORDER BY CODE");
}
TxListeChoix TxReferences::UnitesMesure()
{
    return Simple("unitesmesure", "SELECT CODE, LIBELLE FROM UNITES_MESURE ORDER BY CODE");
}
TxListeChoix TxReferences::Conditionnements()
{
    return Simple("conditionnements", "SELECT CODE, LIBELLE FROM CONDITIONNEMENTS WHERE ACTIF = TRUE ORDER BY CODE");
}
TxListeChoix TxReferences::FamillesClient()
{
    return Simple("famillesclient", "SELECT CODE, LIBELLE FROM FAMILLES_CLIENT ORDER BY CODE");
}
TxListeChoix TxReferences::FamillesFournisseur()
{
    return Simple("famillesfournisseur", "SELECT CODE, LIBELLE FROM FAMILLES_FOURNISSEUR ORDER BY CODE");
}
TxListeChoix TxReferences::FamillesArticle()
{
    return Simple("famillesarticle", "SELECT CODE, LIBELLE FROM FAMILLES_ARTICLE ORDER BY CODE");
}
TxListeChoix TxReferences::TypesTarif()
{
    return Simple("typestarif", "SELECT CODE, LIBELLE FROM TYPES_TARIF WHERE ACTIF = TRUE ORDER BY ORDRE, CODE");
}
// The third column gives Donnee the row's id, as it does for Depots and Classeurs.
TxListeChoix TxReferences::Gammes() { return Simple("gammes", "SELECT CODE, NOM, ID_GAMME FROM GAMMES ORDER BY ORDRE, CODE"); }
TxListeChoix TxReferences::PolitiquesArrondi()
{
    return Simple("arrondis", "SELECT CODE, LIBELLE FROM POLITIQUES_ARRONDI ORDER BY CODE");
}
TxListeChoix TxReferences::CategoriesVente()
{
    return Simple("categoriesvente", "SELECT CODE, LIBELLE FROM CATEGORIES_VENTE ORDER BY CODE");
}

// Has its own loop because its third column is a decimal rate that goes into Affichage as text,
// where Charger would read it as an integer. The cache steps must stay in line with those of
// Charger. The cache key is "tva", whereas ParNom knows the list as "tauxtva"; Vider needs the
// former.
TxListeChoix TxReferences::TauxTva()
{
    const QString cle = QStringLiteral("tva");
    TxConnexion& cx = ConnexionCourante();
    const auto c = LeCache(cx);
    if (c) {
        auto it = c->Listes.constFind(cle);
        if (it != c->Listes.constEnd())
            return it.value();
    }
    if (!cx.EstOuverte())
        return {};
    TxListeChoix l;
    auto q = cx.Requete(QStringLiteral("SELECT CODE, LIBELLE, TAUX FROM TVA WHERE ACTIF = TRUE ORDER BY CODE"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle e;
        e.Code = Rogner(q->Champ(0).Texte());
        e.Libelle = Rogner(q->Champ(1).Texte());
        e.Affichage = NombreCourt(q->Champ(2).Double(0)) + QStringLiteral(" %");
        l << e;
    }
    c->Listes.insert(cle, l);
    return l;
}

TxListeChoix TxReferences::ModesReglement()
{
    return Simple("modesreglement", "SELECT CODE, LIBELLE FROM MODES_REGLEMENT WHERE ACTIF = TRUE ORDER BY CODE");
}
TxListeChoix TxReferences::Periodicites()
{
    return Simple("periodicites", "SELECT CODE, LIBELLE FROM PERIODICITES WHERE ACTIF = TRUE ORDER BY CODE");
}
TxListeChoix TxReferences::SecteursGeo()
{
    return Simple("secteursgeo", "SELECT CODE, LIBELLE FROM SECTEURS_GEO ORDER BY CODE");
}
// PRINCIPAL DESC puts TRUE before FALSE, so a main depot comes first, and the rest follow by code.
TxListeChoix TxReferences::Depots()
{
    return Simple("depots", "SELECT CODE, LIBELLE, ID_DEPOT FROM DEPOTS WHERE ACTIF = TRUE ORDER BY PRINCIPAL DESC, CODE");
}
TxListeChoix TxReferences::Classeurs()
{
    return Simple("classeurs", "SELECT CODE, LIBELLE, ID_CLASSEUR FROM CLASSEURS WHERE ACTIF = TRUE ORDER BY CODE");
}
TxListeChoix TxReferences::EtatsSuivi()
{
    return Simple("etatssuivi", "SELECT CODE, LIBELLE FROM ETATS_SUIVI WHERE ACTIF = TRUE ORDER BY ORDRE, CODE");
}
// The domain is part of the key because the SQL is the same for every domain. Lower case in the
// key and upper case in the parameter let "Article" and "ARTICLE" share the entry "etats.article",
// the form that ViderEtats drops.
TxListeChoix TxReferences::Etats(const QString& domaine)
{
    const QString d = Rogner(domaine);
    return Charger(QStringLiteral("etats.") + QLocale().toLower(d),
                   QStringLiteral("SELECT CODE, LIBELLE FROM ETATS WHERE ACTIF = TRUE AND DOMAINE = ? ORDER BY ORDRE, CODE"),
                   {QLocale().toUpper(d)});
}
// Shares its SQL with Transporteurs and differs by the bound type, so the two need separate keys.
TxListeChoix TxReferences::Representants()
{
    return Charger(QStringLiteral("representants"), QString::fromLatin1(SqlTiers), {QStringLiteral("REPRESENTANT")});
}
TxListeChoix TxReferences::Transporteurs()
{
    return Charger(QStringLiteral("transporteurs"), QString::fromLatin1(SqlTiers), {QStringLiteral("TRANSPORTEUR")});
}
TxListeChoix TxReferences::GrillesTransporteur()
{
    return Simple("grilles_transporteur", "SELECT CODE, LIBELLE FROM GRILLES_TRANSPORTEUR WHERE ACTIF = TRUE ORDER BY CODE");
}
TxListeChoix TxReferences::TypesArticle()
{
    return Simple("typesarticle", "SELECT CODE, LIBELLE FROM TYPES_ARTICLE WHERE ACTIF = TRUE ORDER BY ORDRE, CODE");
}
// A subset of TypesArticle, limited to types that do not inherit their accounts. It is cached
// under its own key, so a change to TYPES_ARTICLE concerns both keys.
TxListeChoix TxReferences::TypesArticleAComptes()
{
    return Simple("typesarticlecomptes",
                  "SELECT CODE, LIBELLE FROM TYPES_ARTICLE WHERE ACTIF = TRUE AND HERITE_COMPTES = FALSE ORDER BY ORDRE, CODE");
}

// Built anew at each call and not cached, so the labels follow the current language.
// "Administration" is translated with a context because the same word also names a menu in the
// hints of TexteListeVide.
TxListeChoix TxReferences::StatutsTiers()
{
    return {Element("PARTICULIER", Traduire(QStringLiteral("Particulier"))),
            Element("ENTREPRISE", Traduire(QStringLiteral("Entreprise"))),
            Element("ADMINISTRATION", TraduireContexte(QStringLiteral("statut"), QStringLiteral("Administration")))};
}

TxListeChoix TxReferences::NaturesTiers()
{
    return {Element("CLIENT", Traduire(QStringLiteral("Client"))), Element("PROSPECT", Traduire(QStringLiteral("Prospect")))};
}

// The code of an entry is its position counted from 1: SIRET is "1", RIDET "4", DUNS "8".
// Inserting or moving a label would renumber the ones after it, and LibelleIdentifiant depends on
// the same order.
TxListeChoix TxReferences::TypesIdentifiant()
{
    static const char* const libelles[] = {"SIRET", "Structure européenne hors France", "Structure hors UE", "RIDET",
                                           "Numéro Tahiti", "Autre", "Particulier", "DUNS"};
    TxListeChoix l;
    int n = 0;
    for (const char* libelle : libelles)
        l.append({QString::number(++n), Traduire(QString::fromUtf8(libelle)), 0, {}});
    return l;
}

// A name without a row gives an empty string. The names in the table must be written in lower
// case, because the one received is lowered before an exact comparison.
QString TxReferences::TexteListeVide(const QString& nom)
{
    static const struct {
        const char* Nom;
        const char* Texte;
    } textes[] = {
        {"banques", "Aucune banque : créez-en une dans Administration ▸ Banques."},
        {"representants", "Aucun représentant : créez-en un dans Tiers ▸ Représentants."},
        {"transporteurs", "Aucun transporteur : créez-en un dans Tiers ▸ Transporteurs."},
        {"famillesclient", "Aucune famille de clients : créez-en une dans Tiers ▸ Familles client."},
        {"famillesfournisseur", "Aucune famille de fournisseurs : créez-en une dans Tiers ▸ Familles fournisseur."},
        {"famillesarticle", "Aucune famille d'articles : créez-en une dans Catalogue ▸ Familles article."},
        {"secteursgeo", "Aucun secteur géographique : créez-en un dans Tiers ▸ Secteurs géographiques."},
        {"classeurs", "Aucun classeur : créez-en un dans Ventes ▸ Classeurs."},
        {"depots", "Aucun autre dépôt : créez-en un dans Stocks ▸ Dépôts."},
        {"periodicites", "Aucune périodicité : créez-en une dans Ventes ▸ Périodicités."},
        {"arrondis", "Aucune politique d'arrondi : créez-en une dans Catalogue ▸ Politiques d'arrondis."},
        {"conditionnements", "Aucun conditionnement : créez-en un dans Catalogue ▸ Conditionnements."},
        {"gammes", "Aucune gamme : créez-en une dans Catalogue ▸ Gammes."},
        {"grilles_transporteur", "Aucune grille de transporteur : créez-en une dans Tiers ▸ Grilles transporteurs."},
        {"baremes", "Aucun barème de commission : créez-en un dans Tiers ▸ Barèmes de commission."},
        {"clients", "Aucun client : créez-en un dans Tiers ▸ Clients."},
        {"fournisseurs", "Aucun fournisseur : créez-en un dans Tiers ▸ Fournisseurs."},
        {"articles", "Aucun article : créez-en un dans Catalogue ▸ Pièces."},
        {"marques", "Aucune marque : créez-en une dans Véhicules ▸ Marques."},
        {"modeles", "Aucun modèle : créez-en un dans Véhicules ▸ Modèles."},
        {"tarifspeinture", "Aucun tarif de peinture : créez-en un dans Véhicules ▸ Tarifs peinture."},
        {"ateliers", "Aucun atelier : créez-en un dans Catalogue ▸ Ateliers."},
        {"etatsarticle", "Aucun état d'article : créez-en un dans Administration ▸ États."},
    };
    const QString n = Rogner(nom).toLower();
    for (const auto& t : textes)
        if (n == QLatin1String(t.Nom))
            return Traduire(QString::fromUtf8(t.Texte));
    return {};
}

// A name it does not know gives an empty list, which the caller cannot tell from a table without
// rows.
TxListeChoix TxReferences::ParNom(const QString& nom)
{
    const QString n = QLocale().toLower(Rogner(nom));
    using Fonction = TxListeChoix (*)();
    // Plain function pointers, so only methods without parameters fit here. Etats needs a domain
    // and is handled by the tests after the loop.
    static const std::pair<const char*, Fonction> listes[] = {
        {"famillesclient", &FamillesClient},
        {"famillesarticle", &FamillesArticle},
        {"famillesfournisseur", &FamillesFournisseur},
        {"typestarif", &TypesTarif},
        {"categoriesvente", &CategoriesVente},
        {"modesreglement", &ModesReglement},
        {"periodicites", &Periodicites},
        {"secteursgeo", &SecteursGeo},
        {"pays", &Pays},
        {"civilites", &Civilites},
        {"devises", &Devises},
        {"unitesmesure", &UnitesMesure},
        {"tauxtva", &TauxTva},
        {"typesarticle", &TypesArticle},
        {"depots", &Depots},
        {"classeurs", &Classeurs},
        {"etatssuivi", &EtatsSuivi},
        {"representants", &Representants},
        {"transporteurs", &Transporteurs},
        {"conditionnements", &Conditionnements},
        {"grilles_transporteur", &GrillesTransporteur},
    };
    for (const auto& [cle, f] : listes)
        if (n == QLatin1String(cle))
            return f();
    if (n == QLatin1String("etatsarticle"))
        return Etats(QStringLiteral("ARTICLE"));
    if (n == QLatin1String("etatsclient"))
        return Etats(QStringLiteral("CLIENT"));
    if (n == QLatin1String("etatsfournisseur"))
        return Etats(QStringLiteral("FOURNISSEUR"));
    return {};
}

// Falls back on the code itself, so a code missing from the list still shows as something. That
// happens for a row that has been made inactive, since many of the queries keep active rows only.
QString TxReferences::LibelleDe(const TxListeChoix& liste, const QString& code)
{
    for (const TxCodeLibelle& e : liste)
        if (MemeCodeAscii(e.Code, code))
            return e.Libelle;
    return code;
}

QString TxReferences::LibelleTiers(int32_t idTiers)
{
    // Zero and negative ids stand for no third party and cost no query.
    if (idTiers <= 0)
        return {};
    // Reads the database at each call, without the cache and without a test on ACTIF, so an
    // inactive third party still gets its name. FIRST 1 keeps the subquery to a single row, even
    // with several main addresses.
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A "
                       "WHERE A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE = TRUE), T.CODE) "
                       "FROM TIERS T WHERE T.ID_TIERS = ?"),
        {idTiers}, QString()));
}

QString TxReferences::LibelleIdentifiant(int32_t schema)
{
    const TxListeChoix types = TypesIdentifiant();
    // schema counts from 1 and the list from 0: 1 gives "Identifiant (SIRET)", while 0 or 9 falls
    // through to the plain word.
    if (schema >= 1 && schema <= types.size())
        return Format(Traduire(QStringLiteral("Identifiant (%s)")), {types[schema - 1].Libelle});
    return Traduire(QStringLiteral("Identifiant"));
}

void TxReferences::Vider() { Caches().Vider(); }

// Drops one list for the current connection. Lists already returned are separate values and do not
// change; callers have to ask for them again.
void TxReferences::Vider(const QString& cle)
{
    // Other connections read all their lists again.
    TxConnexion& cx = ConnexionCourante();
    Caches().Vider(&cx);
    // Uses Derniere, as LeCache does for a closed connection, and does nothing when there is no
    // cache to clean.
    if (const auto c = Caches().Derniere(cx))
        c->Listes.remove(cle);
}

void TxReferences::ViderPeriodicites() { Vider(QStringLiteral("periodicites")); }

// The keys must match those built by Etats, in lower case. These are the three domains that ParNom
// offers; another domain would need its own line here.
void TxReferences::ViderEtats()
{
    Vider(QStringLiteral("etats.article"));
    Vider(QStringLiteral("etats.client"));
    Vider(QStringLiteral("etats.fournisseur"));
}

} // namespace zov
