/*
 * Loads, checks, saves and deletes articles with their accounts, components, suppliers and
 * packagings, and spreads VAT and family accounts over many articles at once. Lire sets Existant
 * and VersionLigne, which later steer Enregistrer to an insert or to an update that is refused
 * when the stored row has changed since. Enregistrer checks first, then writes a copy inside one
 * transaction, and passes the new id and version to the caller's record afterwards. Proposed
 * accounts come from the VAT code, then from the family, and an article's own entry overrides
 * both. The bulk methods read their list in full before they write.
 */
#include "data/catalogue/Articles.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Article.h"
#include "data/catalogue/RepriseStock.h"
#include "data/catalogue/Stocks.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/Familles.h"
#include "data/reference/Tva.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace zov {

// When set, this is called by Enregistrer in place of TxInventaires::RepriseAZero, with the
// article id and the text of the operation. It is shared by the whole program, and its result is
// not used here.
std::function<int32_t(int32_t, const QString&)> TxArticles::xRepriseAZero;

namespace {

// The amount is bound as its own type, so it does not pass through a double on its way to the
// query.
QVariant Valeur(Monnaie m) { return QVariant::fromValue(m); }

// A text longer than its column is refused before anything is written.
void ExigerLongueur(const QString& texte, int longueur, const char* champ)
{
    // The length is taken after Rogner and counted as QString does, in UTF-16 units. With a limit
    // of 40, a text of 40 passes and one of 41 raises.
    if (Rogner(texte).size() > longueur)
        throw EZov(Format(Traduire(QStringLiteral("%s : le texte dépasse %d caractères.")),
                          {Traduire(QString::fromUtf8(champ)), longueur}));
}

// These limits go with the column widths, so a column that changes width needs its number changed
// here. Accounts are not covered: EcrireComptes checks them when it writes. Labels with accents
// are UTF-8 literals, which is why ExigerLongueur decodes them with fromUtf8.
void ControlerLongueurs(const TxArticle& a)
{
    ExigerLongueur(a.Code, 40, "Code");
    ExigerLongueur(a.Libelle, 250, "Libellé");
    ExigerLongueur(a.TypeArticle, 20, "Type d'article");
    ExigerLongueur(a.Famille, 20, "Famille");
    ExigerLongueur(a.CodeBarre, 40, "Code-barres");
    ExigerLongueur(a.Etat, 20, "État");
    ExigerLongueur(a.Valorisation, 10, "Valorisation");
    ExigerLongueur(a.UniteVente, 20, "Unité de vente");
    ExigerLongueur(a.UniteStockage, 20, "Unité de stockage");
    ExigerLongueur(a.FacturationPoids, 20, "Facturation au poids");
    ExigerLongueur(a.CodeTva, 10, "Code de TVA");
    for (const TxComposanteArticle& c : a.Composantes)
        ExigerLongueur(c.Designation, 250, "Désignation de la composante");
    for (const TxFournisseurArticle& f : a.Fournisseurs) {
        ExigerLongueur(f.Reference, 40, "Référence du fournisseur");
        ExigerLongueur(f.LibelleFourn, 250, "Libellé du fournisseur");
        ExigerLongueur(f.Devise, 10, "Devise");
        ExigerLongueur(f.UniteAchat, 20, "Unité d'achat");
    }
    for (const TxConditionnementArticle& c : a.Conditionnements) {
        ExigerLongueur(c.Code, 20, "Conditionnement");
        ExigerLongueur(c.CodeBarre, 40, "Code-barres du conditionnement");
    }
}

// Lets a type defined in TYPES_ARTICLE borrow the behaviour of a built-in one: a type POSE whose
// COMPORTEMENT is PRESTATION answers PRESTATION. With no such row, or a blank behaviour, the type
// code itself is the answer in capitals, so "pose" gives POSE. A stored behaviour is returned in
// the case it was stored in. An empty type gives an empty text without a query.
QString ComportementBrut(const QString& typeArticle)
{
    const QString t = Rogner(typeArticle);
    QString c;
    if (!t.isEmpty())
        c = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT COMPORTEMENT FROM TYPES_ARTICLE WHERE CODE = ?"),
                                              {t}, QString()));
    return c.isEmpty() ? t.toUpper() : c;
}

struct TxCodeTvaActif {
    QString Code;
    QString Libelle;
    double Taux = 0;
};

// The rows are gathered before returning, so callers can run further queries for each code. The
// order by rate, then code, is also the order of the entries ComptesParTva returns.
QVector<TxCodeTvaActif> CodesTvaActifs()
{
    QVector<TxCodeTvaActif> r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE, TAUX FROM TVA WHERE ACTIF IS TRUE ORDER BY TAUX, CODE"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back({Rogner(q->Champ(0).Texte()), q->Champ(1).Texte(), q->Champ(2).Double()});
    return r;
}

// Whether the family or an ancestor has an account for the VAT code; kept
// per family for one operation.
class TxCacheFamilles {
public:
    // One instance serves one VAT code, because the answers are kept under the family code alone.
    explicit TxCacheFamilles(QString codeTva) : FCodeTva(std::move(codeTva)) {}
    bool ImposeComptes(const QString& famille)
    {
        const QString f = Rogner(famille);
        if (f.isEmpty())
            return false;
        auto it = FReponses.constFind(f);
        // A stored false is an answer too, so a family without accounts is looked up once, however
        // many articles belong to it.
        if (it != FReponses.constEnd())
            return *it;
        QString v, a;
        // Inheritance with both accounts blank does not count as imposing anything; one filled
        // side is enough.
        const bool r = TxFamillesArticle::ComptesHerites(f, FCodeTva, v, a) && (!v.isEmpty() || !a.isEmpty());
        FReponses.insert(f, r);
        return r;
    }

private:
    QString FCodeTva;
    QHash<QString, bool> FReponses;
};

// One VAT code's accounts merged into the article's: a blank side never
// erases an account already there.
void FusionnerCompte(int32_t idArticle, const QString& codeTva, const QString& vente, const QString& achat)
{
    // The source is a single row built from RDB$DATABASE, the one-row table of Firebird, and the
    // casts give its parameters a type. A NULL side falls back on the stored account through
    // COALESCE: with 707000 and 607000 stored, a blank sale and 607100 for the purchase leave
    // 707000 and 607100. Without a stored row, one is inserted, a blank side being NULL.
    auto q = Connexion().Requete(QStringLiteral(
        "MERGE INTO ARTICLES_COMPTA C "
        "USING (SELECT CAST(:ID AS INTEGER) AS ID_ARTICLE, CAST(:CODE AS VARCHAR(20)) AS CODE_TVA FROM RDB$DATABASE) S "
        "ON C.ID_ARTICLE = S.ID_ARTICLE AND C.CODE_TVA = S.CODE_TVA "
        "WHEN MATCHED THEN UPDATE SET COMPTE_VENTE = COALESCE(:V, C.COMPTE_VENTE), "
        "COMPTE_ACHAT = COALESCE(:A, C.COMPTE_ACHAT) "
        "WHEN NOT MATCHED THEN INSERT (ID_ARTICLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) "
        "VALUES (S.ID_ARTICLE, S.CODE_TVA, :V, :A)"));
    q->Lier(QStringLiteral("ID"), idArticle);
    q->Lier(QStringLiteral("CODE"), codeTva);
    q->Lier(QStringLiteral("V"), TexteOuNull(vente));
    q->Lier(QStringLiteral("A"), TexteOuNull(achat));
    q->Executer();
}

// Follows an article whose two ranges have changed places, so that its existing lines keep
// pointing to the right range on each side. The right-hand sides read the row as it was before the
// update, so 12 and 30 become 30 and 12 without a temporary column. Rows with one side NULL are
// left as they are.
void InverserGammes(int32_t id)
{
    for (const char* table : {"PIECES_VENTE_LIGNES", "MOUVEMENTS_STOCK", "STOCK", "INVENTAIRES_LIGNES"}) {
        Connexion().Executer(QStringLiteral("UPDATE %1 SET ID_LIGNE_GAMME_1 = ID_LIGNE_GAMME_2, "
                                            "ID_LIGNE_GAMME_2 = ID_LIGNE_GAMME_1 WHERE ID_ARTICLE = ? "
                                            "AND ID_LIGNE_GAMME_1 IS NOT NULL AND ID_LIGNE_GAMME_2 IS NOT NULL")
                                 .arg(QLatin1String(table)),
                             {id});
    }
}

// Replaces the whole set of accounts: an entry missing from the vector is gone afterwards. It
// relies on the transaction opened by Enregistrer, because the rows are deleted before the new
// ones are checked and inserted.
void EcrireComptes(int32_t id, const QVector<TxCompteArticle>& comptes)
{
    Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ?"), {id});
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO ARTICLES_COMPTA (ID_ARTICLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) VALUES (?, ?, ?, ?)"));
    for (const TxCompteArticle& c : comptes) {
        const QString code = Rogner(c.CodeTva);
        if (code.isEmpty())
            continue;
        // An account that is refused raises from here, in the middle of the save, with the VAT
        // code in the message to tell the user which entry to correct.
        const QString v = TxComptabilite::ControlerLongueurCompte(
            c.CompteVente, Format(Traduire(QStringLiteral("TVA %s, le compte de vente")), {code}));
        const QString a = TxComptabilite::ControlerLongueurCompte(
            c.CompteAchat, Format(Traduire(QStringLiteral("TVA %s, le compte d'achat")), {code}));
        q->LierPositions({id, code, TexteOuNull(v), TexteOuNull(a)});
        q->Executer();
    }
}

void EcrireComposantes(int32_t id, const QVector<TxComposanteArticle>& composantes)
{
    Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_COMPOSANTES WHERE ID_ARTICLE = ?"), {id});
    auto q = Connexion().Requete(
        QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE, DECIMALES, "
                       "DESIGNATION, IMPRIMER) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The order is numbered again from 1 over the rows that are kept, and the Ordre of the entries
    // is ignored. Components 5, 0 and 8 are written as 5 in place 1 and 8 in place 2, so the
    // position in the vector is what Lire gives back.
    int32_t ordre = 0;
    for (const TxComposanteArticle& c : composantes) {
        if (c.IdComposant <= 0)
            continue;
        q->LierPositions({id, c.IdComposant, ++ordre, c.Quantite, c.Decimales, TexteOuNull(c.Designation), c.Imprimer});
        q->Executer();
    }
}

void EcrireFournisseurs(int32_t id, const QVector<TxFournisseurArticle>& fournisseurs)
{
    Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {id});
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, LIBELLE_FOURN, PRIX_ACHAT, "
        "DATE_PRIX_ACHAT, DEVISE, UNITE_ACHAT, EQUIV_STOCKAGE_ACHAT, DELAI_LIVRAISON, MINI_COMMANDE, PRINCIPAL, "
        "ACTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TxFournisseurArticle& f : fournisseurs) {
        // A row with no supplier chosen yet is dropped without an error.
        if (f.IdTiers <= 0)
            continue;
        // The equivalence is raised to at least 0.0001, so a zero or negative entry is never
        // stored as a ratio. CodeTiers and NomTiers are not written: Lire takes them from the
        // supplier's own tables.
        q->LierPositions({id, f.IdTiers, TexteOuNull(f.Reference), TexteOuNull(f.LibelleFourn), Valeur(f.PrixAchat),
                          DateOuNull(f.DatePrixAchat), TexteOuNull(f.Devise), TexteOuNull(f.UniteAchat),
                          std::max(f.EquivStockageAchat, 0.0001), f.DelaiLivraison, f.MiniCommande, f.Principal,
                          f.Actif});
        q->Executer();
    }
}

// Same replacement as for the other lists, with blank codes skipped. Libelle and UniteMesure
// belong to the shared table CONDITIONNEMENTS and are not saved with the article.
void EcrireConditionnements(int32_t id, const QVector<TxConditionnementArticle>& conditionnements)
{
    Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_CONDITIONNEMENTS WHERE ID_ARTICLE = ?"), {id});
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO ARTICLES_CONDITIONNEMENTS (ID_ARTICLE, CODE, QUANTITE, CODE_BARRE, PAR_DEFAUT) VALUES (?, ?, ?, ?, ?)"));
    for (const TxConditionnementArticle& c : conditionnements) {
        const QString code = Rogner(c.Code);
        if (code.isEmpty())
            continue;
        q->LierPositions({id, code, c.Quantite, TexteOuNull(c.CodeBarre), c.ParDefaut});
        q->Executer();
    }
}

// A text article keeps nothing a text line cannot have.
void ViderPourTexte(TxArticle& a)
{
    // Works on the record it is given, which in Enregistrer is the caller's own, so these fields
    // stay cleared even if the save then fails. Emptying the three lists makes the later delete
    // and insert steps remove the rows already stored.
    a.Famille.clear();
    a.CodeBarre.clear();
    a.CodeTva.clear();
    a.UniteVente.clear();
    a.UniteStockage.clear();
    a.DernierPrixAchat = a.Pamp = a.Frais = a.PrixRevientRef = a.PrixBaseHt = a.PrixBaseTtc = Monnaie();
    a.Coefficient = a.StockMinimum = a.StockMaximum = 0;
    a.JoursAvantPeremption = 0;
    a.Longueur = a.Largeur = a.Epaisseur = a.PoidsBrut = a.Tare = a.PoidsNet = a.NbParColis = 0;
    a.QteMiniFacturation = 0;
    a.GestionStock = false;
    a.Fournisseurs.clear();
    a.Conditionnements.clear();
    a.Composantes.clear();
}

// A type without a nature of its own, such as a composite or a text, gets none, whatever the
// record says. Otherwise a valid entry wins over the one derived from the type: "service" on an
// ordinary stocked article is written as SERVICE, while an unknown word is replaced by BIEN.
QString NatureAEcrire(const TxArticle& a)
{
    const QString n = TxArticles::Comportement(a.TypeArticle);
    if (n.isEmpty())
        return {};
    const QString propre = Rogner(a.Nature).toUpper();
    return propre == QLatin1String("SERVICE") || propre == QLatin1String("BIEN") ? propre : n;
}

// Serves both the update and the insert, so its layout matters: SqlInsertion cuts it at ", " and "
// = ", which means an expression holding a comma would break the insert. A column added here needs
// its parameter bound in LierArticle. TYPE_ARTICLE is left out on purpose of the shared list, so
// an update does not change the type of an article.
const char* const ColonnesArticle =
    "CODE = :CODE, LIBELLE = :LIB, FAMILLE = :FAM, CODE_BARRE = :CB, ACTIF = :SOM, ETAT = :ETAT, "
    "DERNIER_PRIX_ACHAT = :DPA, PAMP = :PAMP, FRAIS = :FRAIS, PRIX_REVIENT_REF = :REF, COEFFICIENT = :COEF, "
    "PRIX_BASE_HT = :HT, PRIX_BASE_TTC = :TTC, VALORISATION = :VALO, UNITE_VENTE = :UV, UNITE_STOCKAGE = :US, "
    "EQUIV_STOCKAGE_VENTE = :EQV, COEFF_FACTURATION = :CF, GESTION_STOCK = :GS, STOCK_MINIMUM = :SMIN, "
    "STOCK_MAXIMUM = :SMAX, JOURS_AVANT_PEREMPTION = :PER, LONGUEUR = :LON, LARGEUR = :LAR, EPAISSEUR = :EPA, "
    "POIDS_BRUT = :PB, TARE = :TAR, POIDS_NET = :PN, NB_PAR_COLIS = :NBC, QTE_MINI_FACTURATION = :QMF, "
    "FACTURATION_POIDS = :FP, FABRICATION_PREALABLE = :FAB, PRESTATION_HORAIRE = :PH, COMPOSE_IMPOSE = :CI, "
    "CODE_TVA = :TVA, DESCRIPTIF = :DESC, NOTE = :NOTE, DESIGNATION_RTF = :DRTF, NATURE = :NAT, "
    "ID_GAMME_1 = :G1, ID_GAMME_2 = :G2";

QString SqlInsertion()
{
    // The same columns as the update, as an insert with the type.
    QStringList colonnes, valeurs;
    // Each pair is cut into a column and its parameter: "LIBELLE = :LIB" adds LIBELLE to one list
    // and :LIB to the other, which keeps the two in step.
    for (const QString& paire : QString::fromLatin1(ColonnesArticle).split(QStringLiteral(", "))) {
        const auto parts = paire.split(QStringLiteral(" = "));
        colonnes << parts[0];
        valeurs << parts[1];
    }
    // The type is written at creation, and Enregistrer binds TYP for the insert alone.
    colonnes << QStringLiteral("TYPE_ARTICLE");
    valeurs << QStringLiteral(":TYP");
    return QStringLiteral("INSERT INTO ARTICLES (%1) VALUES (%2) RETURNING ID_ARTICLE")
        .arg(colonnes.join(QStringLiteral(", ")), valeurs.join(QStringLiteral(", ")));
}

// Binds the parameters shared by the insert and the update; ID, VER and TYP are left to
// Enregistrer. Binding NAT may run a query, because NatureAEcrire looks up the behaviour of the
// type.
void LierArticle(TxRequete& q, const TxArticle& a)
{
    const auto L = [&](const char* nom, const QVariant& v) { q.Lier(QString::fromLatin1(nom), v); };
    L("CODE", Rogner(a.Code));
    L("LIB", Rogner(a.Libelle));
    L("FAM", TexteOuNull(a.Famille));
    L("CB", TexteOuNull(a.CodeBarre));
    L("SOM", a.Actif);
    L("ETAT", TexteOuNull(a.Etat));
    L("DPA", Valeur(a.DernierPrixAchat));
    L("PAMP", Valeur(a.Pamp));
    L("FRAIS", Valeur(a.Frais));
    L("REF", Valeur(a.PrixRevientRef));
    L("COEF", a.Coefficient);
    L("HT", Valeur(a.PrixBaseHt));
    L("TTC", Valeur(a.PrixBaseTtc));
    L("VALO", a.Valorisation);
    L("UV", TexteOuNull(a.UniteVente));
    L("US", TexteOuNull(a.UniteStockage));
    // Both ratios are kept at 0.0001 or more, so a field left at zero does not store a ratio of
    // zero.
    L("EQV", std::max(a.EquivStockageVente, 0.0001));
    L("CF", std::max(a.CoeffFacturation, 0.0001));
    L("GS", a.GestionStock);
    L("SMIN", a.StockMinimum);
    L("SMAX", a.StockMaximum);
    L("PER", a.JoursAvantPeremption);
    L("LON", a.Longueur);
    L("LAR", a.Largeur);
    L("EPA", a.Epaisseur);
    L("PB", a.PoidsBrut);
    L("TAR", a.Tare);
    L("PN", a.PoidsNet);
    L("NBC", a.NbParColis);
    L("QMF", a.QteMiniFacturation);
    L("FP", TexteOuNull(a.FacturationPoids));
    L("FAB", a.FabricationPrealable);
    L("PH", a.PrestationHoraire);
    L("CI", a.ComposeImpose);
    L("TVA", TexteOuNull(a.CodeTva));
    L("DESC", TexteOuNull(a.Descriptif));
    L("NOTE", TexteOuNull(a.Note));
    L("DRTF", TexteOuNull(a.DesignationRtf));
    L("NAT", TexteOuNull(NatureAEcrire(a)));
    // A range that is not chosen is stored as NULL rather than 0. The second one counts only
    // beside a first: ranges 0 and 7 are both written as NULL.
    L("G1", a.IdGamme1 >= 1 ? QVariant(a.IdGamme1) : QVariant());
    L("G2", a.IdGamme1 >= 1 && a.IdGamme2 >= 1 ? QVariant(a.IdGamme2) : QVariant());
}

// Leaves exactly one element marked in a list that is not empty. The choice goes to the index if
// it is in range, then to the first element already marked, then, for suppliers, to the first
// active one, and last to the first of the list. With the second and third marked and index -1,
// the second keeps its mark and the third loses it. The accessor must return a reference, because
// it both reads and sets the mark.
template <class T, class F>
void UnSeul(QVector<T>& liste, int32_t index, F marque, bool parActif)
{
    if (liste.isEmpty())
        return;
    int32_t choisi = -1;
    if (index >= 0 && index < liste.size())
        choisi = index;
    for (int32_t i = 0; choisi < 0 && i < liste.size(); ++i)
        if (marque(liste[i]))
            choisi = i;
    // The compile-time test keeps this loop out of the version for packagings, so the element type
    // needs an Actif member for suppliers alone.
    if constexpr (std::is_same_v<T, TxFournisseurArticle>)
        for (int32_t i = 0; parActif && choisi < 0 && i < liste.size(); ++i)
            if (liste[i].Actif)
                choisi = i;
    if (choisi < 0)
        choisi = 0;
    for (int32_t i = 0; i < liste.size(); ++i)
        marque(liste[i]) = i == choisi;
}

} // namespace

// --- Record

void TxArticle::Vider()
{
    *this = TxArticle();
    // Ratios start at 1, not 0: a coefficient of 1 makes the price equal to the reference cost,
    // where 0 would make it nil. Lire and Nouveau both start from these values and then overwrite
    // what they know.
    Valorisation = QStringLiteral("DERPA");
    Coefficient = EquivStockageVente = CoeffFacturation = 1;
    GestionStock = ComposeImpose = true;
}

bool TxArticle::ACompte(const QString& codeTva) const
{
    for (const TxCompteArticle& c : Comptes)
        if (EgauxSansCasse(c.CodeTva, codeTva))
            return true;
    return false;
}

// A code without an entry gives blank accounts under the requested code. ACompte is the way to
// tell that case from an entry whose accounts are blank.
TxCompteArticle TxArticle::CompteDe(const QString& codeTva) const
{
    for (const TxCompteArticle& c : Comptes)
        if (EgauxSansCasse(c.CodeTva, codeTva))
            return c;
    TxCompteArticle r;
    r.CodeTva = codeTva;
    return r;
}

// Keeps one entry per VAT code, compared without regard to case: an existing entry is replaced,
// otherwise one is added. Propose is set when both accounts equal the proposals, so with empty
// proposals it is set just for an entry left blank on both sides.
void TxArticle::DefinirCompte(const QString& codeTva, const QString& vente, const QString& achat,
                              const QString& proposeVente, const QString& proposeAchat)
{
    TxCompteArticle e;
    e.CodeTva = codeTva;
    e.CompteVente = Rogner(vente);
    e.CompteAchat = Rogner(achat);
    e.Propose = EgauxSansCasse(e.CompteVente, Rogner(proposeVente)) && EgauxSansCasse(e.CompteAchat, Rogner(proposeAchat));
    for (TxCompteArticle& c : Comptes)
        if (EgauxSansCasse(c.CodeTva, codeTva)) {
            // The whole entry is replaced, so LibelleTva, Taux and the proposals held by the old
            // one are not carried over.
            c = e;
            return;
        }
    Comptes.push_back(e);
}

// --- Record rules

void TxArticles::UnSeulPrincipal(QVector<TxFournisseurArticle>& fournisseurs, int32_t index)
{
    // An index of -1 lets the marks already in the list decide, as Enregistrer does before
    // writing.
    UnSeul(fournisseurs, index, [](TxFournisseurArticle& f) -> bool& { return f.Principal; }, true);
}

void TxArticles::UnSeulConditionnementParDefaut(QVector<TxConditionnementArticle>& conditionnements, int32_t index)
{
    UnSeul(conditionnements, index, [](TxConditionnementArticle& c) -> bool& { return c.ParDefaut; }, false);
}

// Gives the nature an article takes from its type: PRESTATION is a SERVICE, and an unknown
// behaviour is a BIEN. The empty answer for composites, nomenclatures and texts means no nature at
// all, and NatureAEcrire relies on it to write NULL.
QString TxArticles::Comportement(const QString& typeArticle)
{
    const QString c = ComportementBrut(typeArticle);
    if (c == QLatin1String("PRESTATION"))
        return QStringLiteral("SERVICE");
    if (c == QLatin1String("COMPOSE") || c == QLatin1String("NOMENCLATURE") || c == QLatin1String("TEXTE"))
        return {};
    return QStringLiteral("BIEN");
}

// Goes through the behaviour recorded for the type, unlike TypeACompositions, which compares the
// bare code and needs no database.
bool TxArticles::TypeCompose(const QString& typeArticle)
{
    const QString c = ComportementBrut(typeArticle);
    return c == QLatin1String("COMPOSE") || c == QLatin1String("NOMENCLATURE");
}

// Prepares a record in memory; nothing is stored until Enregistrer. The nature follows the
// behaviour recorded for the type, whereas stock management and billing by weight go by the type
// code itself.
TxArticle TxArticles::Nouveau(const QString& typeArticle)
{
    TxArticle a;
    a.Vider();
    a.TypeArticle = typeArticle;
    a.Actif = true;
    a.Nature = Comportement(typeArticle);
    a.CodeTva = TxTvas::CodeParDefaut();
    a.GestionStock = TypeStockable(typeArticle);
    if (TypeAuPoids(typeArticle))
        a.FacturationPoids = QStringLiteral("POIDS_NET");
    return a;
}

// Builds one entry per active VAT code, each side being settled on its own. If the code has 707100
// for sales and nothing for purchases, ComptesProposes supplies the purchase side, say 607000; a
// family that gives 707200 for sales then makes the proposal 707200 and 607000. The article passed
// in is not changed.
QVector<TxCompteArticle> TxArticles::ComptesParTva(const TxArticle& article)
{
    QVector<TxCompteArticle> r;
    const QString type = Rogner(article.TypeArticle);
    for (const TxCodeTvaActif& t : CodesTvaActifs()) {
        TxCompteArticle e;
        e.CodeTva = t.Code;
        e.LibelleTva = t.Libelle;
        e.Taux = t.Taux;
        TxComptesTva p = TxTvas::ComptesDe(t.Code, type);
        // The second lookup is made when a side is still blank, and fills that side without
        // touching the other.
        if (Rogner(p.CompteVente).isEmpty() || Rogner(p.CompteAchat).isEmpty()) {
            const TxComptesTva racines = TxTvas::ComptesProposes(type, t.Code);
            if (Rogner(p.CompteVente).isEmpty())
                p.CompteVente = racines.CompteVente;
            if (Rogner(p.CompteAchat).isEmpty())
                p.CompteAchat = racines.CompteAchat;
        }
        QString fv, fa;
        // A blank side from the family leaves the earlier proposal in place.
        if (TxFamillesArticle::ComptesHerites(article.Famille, t.Code, fv, fa)) {
            if (!fv.isEmpty())
                p.CompteVente = fv;
            if (!fa.isEmpty())
                p.CompteAchat = fa;
            e.ProposeParFamille = true;
        }
        e.ProposeVente = Rogner(p.CompteVente);
        e.ProposeAchat = Rogner(p.CompteAchat);
        // The article's own entry is taken as a whole: if one of its sides is blank, that side
        // stays blank here, and the proposal remains visible in ProposeVente or ProposeAchat.
        if (article.ACompte(t.Code)) {
            const TxCompteArticle propre = article.CompteDe(t.Code);
            e.CompteVente = propre.CompteVente;
            e.CompteAchat = propre.CompteAchat;
            e.Propose = false;
        } else {
            e.CompteVente = e.ProposeVente;
            e.CompteAchat = e.ProposeAchat;
            e.Propose = true;
        }
        r.push_back(e);
    }
    return r;
}

// Turns proposals into entries of the article for the active codes it lacks, and leaves its
// existing entries alone. ComptesParTva returns a separate vector, so adding to the article during
// the loop does not disturb the iteration.
void TxArticles::CompleterComptes(TxArticle& article)
{
    for (const TxCompteArticle& e : ComptesParTva(article))
        if (!article.ACompte(e.CodeTva))
            article.DefinirCompte(e.CodeTva, e.CompteVente, e.CompteAchat, QString(), QString());
}

// --- Store

TxArticle TxArticles::Lire(int32_t id)
{
    TxArticle a;
    a.Vider();
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_ARTICLE, CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, CODE_BARRE, ACTIF, ETAT, NATURE, ID_GAMME_1, "
        "ID_GAMME_2, DERNIER_PRIX_ACHAT, PAMP, FRAIS, PRIX_REVIENT_REF, COEFFICIENT, PRIX_BASE_HT, PRIX_BASE_TTC, "
        "VALORISATION, DATE_MAJ_DERNIER_PA, UNITE_VENTE, UNITE_STOCKAGE, EQUIV_STOCKAGE_VENTE, COEFF_FACTURATION, "
        "GESTION_STOCK, STOCK_MINIMUM, STOCK_MAXIMUM, JOURS_AVANT_PEREMPTION, LONGUEUR, LARGEUR, EPAISSEUR, "
        "POIDS_BRUT, TARE, POIDS_NET, NB_PAR_COLIS, FACTURATION_POIDS, FABRICATION_PREALABLE, PRESTATION_HORAIRE, "
        "COMPOSE_IMPOSE, QTE_MINI_FACTURATION, CODE_TVA, DESCRIPTIF, DESIGNATION_RTF, NOTE, VERSION_LIGNE "
        "FROM ARTICLES WHERE ID_ARTICLE = ?"));
    q->Lier(0, id);
    // An id without a row raises, so a record that comes back always stands for an article found
    // in the table.
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cet article n'existe plus.")));
    const TxRequete& r = *q;
    a.Id = r["ID_ARTICLE"].Entier();
    a.Code = r["CODE"].Texte();
    a.Libelle = r["LIBELLE"].Texte();
    a.TypeArticle = Rogner(r["TYPE_ARTICLE"].Texte());
    a.Famille = Rogner(r["FAMILLE"].Texte());
    a.CodeBarre = r["CODE_BARRE"].Texte();
    a.Actif = r["ACTIF"].Booleen(false);
    a.Etat = Rogner(r["ETAT"].Texte());
    a.Nature = Rogner(r["NATURE"].Texte());
    a.IdGamme1 = r["ID_GAMME_1"].Entier();
    a.IdGamme2 = r["ID_GAMME_2"].Entier();
    a.DernierPrixAchat = r["DERNIER_PRIX_ACHAT"].Devise();
    a.Pamp = r["PAMP"].Devise();
    a.Frais = r["FRAIS"].Devise();
    a.PrixRevientRef = r["PRIX_REVIENT_REF"].Devise();
    a.Coefficient = r["COEFFICIENT"].Double();
    a.PrixBaseHt = r["PRIX_BASE_HT"].Devise();
    a.PrixBaseTtc = r["PRIX_BASE_TTC"].Devise();
    a.Valorisation = Rogner(r["VALORISATION"].Texte());
    // A NULL date leaves the field as Vider set it.
    if (!r["DATE_MAJ_DERNIER_PA"].EstNull())
        a.DateMajDernierPa = r["DATE_MAJ_DERNIER_PA"].Date();
    a.UniteVente = Rogner(r["UNITE_VENTE"].Texte());
    a.UniteStockage = Rogner(r["UNITE_STOCKAGE"].Texte());
    a.EquivStockageVente = r["EQUIV_STOCKAGE_VENTE"].Double();
    a.CoeffFacturation = r["COEFF_FACTURATION"].Double();
    a.GestionStock = r["GESTION_STOCK"].Booleen(false);
    a.StockMinimum = r["STOCK_MINIMUM"].Double();
    a.StockMaximum = r["STOCK_MAXIMUM"].Double();
    a.JoursAvantPeremption = r["JOURS_AVANT_PEREMPTION"].Entier();
    a.Longueur = r["LONGUEUR"].Double();
    a.Largeur = r["LARGEUR"].Double();
    a.Epaisseur = r["EPAISSEUR"].Double();
    a.PoidsBrut = r["POIDS_BRUT"].Double();
    a.Tare = r["TARE"].Double();
    a.PoidsNet = r["POIDS_NET"].Double();
    a.NbParColis = r["NB_PAR_COLIS"].Double();
    a.FacturationPoids = Rogner(r["FACTURATION_POIDS"].Texte());
    a.FabricationPrealable = r["FABRICATION_PREALABLE"].Booleen(false);
    a.PrestationHoraire = r["PRESTATION_HORAIRE"].Booleen(false);
    a.ComposeImpose = r["COMPOSE_IMPOSE"].Booleen(false);
    a.QteMiniFacturation = r["QTE_MINI_FACTURATION"].Double();
    a.CodeTva = Rogner(r["CODE_TVA"].Texte());
    a.Descriptif = r["DESCRIPTIF"].Texte();
    a.DesignationRtf = r["DESIGNATION_RTF"].Texte();
    a.Note = r["NOTE"].Texte();
    // Kept for Enregistrer, which updates the row only if this number is still the stored one.
    a.VersionLigne = r["VERSION_LIGNE"].Entier();
    a.Existant = true;
    q->Fermer();

    // Runs one of the queries below for the article and passes each row to the callback. The
    // callbacks read columns by position, so the order of a SELECT list and the numbers given to
    // Champ must change together.
    auto lire = [&](const char* sql, const std::function<void(const TxRequete&)>& f) {
        auto l = Connexion().Requete(QString::fromLatin1(sql));
        l->Lier(0, id);
        for (bool ok = l->Ouvrir(); ok; ok = l->Suivant())
            f(*l);
    };
    lire("SELECT CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ? ORDER BY CODE_TVA",
         [&](const TxRequete& l) {
             TxCompteArticle c;
             c.CodeTva = Rogner(l.Champ(0).Texte());
             c.CompteVente = Rogner(l.Champ(1).Texte());
             c.CompteAchat = Rogner(l.Champ(2).Texte());
             a.Comptes.push_back(c);
         });
    // Code, label, type and prices come from the component's own article row, so they show its
    // present state. EcrireComposantes does not write them back. The text in DESIGNATION belongs
    // to the link and is kept separately from the label.
    lire("SELECT L.ID_COMPOSANT, L.DESIGNATION, L.QUANTITE, L.DECIMALES, L.IMPRIMER, L.ORDRE, C.CODE, C.LIBELLE, "
         "C.TYPE_ARTICLE, C.DERNIER_PRIX_ACHAT, C.UNITE_VENTE, C.PAMP, C.FRAIS, C.PRIX_REVIENT_REF, C.VALORISATION, "
         "C.PRIX_BASE_HT FROM ARTICLES_COMPOSANTES L JOIN ARTICLES C ON C.ID_ARTICLE = L.ID_COMPOSANT "
         "WHERE L.ID_ARTICLE = ? ORDER BY L.ORDRE, C.CODE",
         [&](const TxRequete& l) {
             TxComposanteArticle c;
             c.IdComposant = l.Champ(0).Entier();
             c.Designation = l.Champ(1).Texte();
             c.Quantite = l.Champ(2).Double();
             c.Decimales = l.Champ(3).Entier();
             c.Imprimer = l.Champ(4).Booleen(false);
             c.Ordre = l.Champ(5).Entier();
             c.CodeComposant = l.Champ(6).Texte();
             c.LibelleComposant = l.Champ(7).Texte();
             c.TypeComposant = Rogner(l.Champ(8).Texte());
             c.DernierPrixAchat = l.Champ(9).Devise();
             c.UniteComposant = Rogner(l.Champ(10).Texte());
             c.Pamp = l.Champ(11).Devise();
             c.Frais = l.Champ(12).Devise();
             c.PrixRevientRef = l.Champ(13).Devise();
             c.Valorisation = Rogner(l.Champ(14).Texte());
             c.PrixVenteHt = l.Champ(15).Devise();
             a.Composantes.push_back(c);
         });
    // The address is an outer join, so a supplier without a main billing address is still listed,
    // with no name. The main supplier comes first.
    lire("SELECT F.ID_TIERS, T.CODE, AD.NOM, F.REFERENCE, F.LIBELLE_FOURN, F.PRIX_ACHAT, F.DATE_PRIX_ACHAT, F.DEVISE, "
         "F.UNITE_ACHAT, F.EQUIV_STOCKAGE_ACHAT, F.DELAI_LIVRAISON, F.MINI_COMMANDE, F.PRINCIPAL, F.ACTIF "
         "FROM ARTICLES_FOURNISSEURS F JOIN TIERS T ON T.ID_TIERS = F.ID_TIERS "
         "LEFT JOIN TIERS_ADRESSES AD ON AD.ID_TIERS = F.ID_TIERS AND AD.FACTURATION_PRINCIPALE IS TRUE "
         "WHERE F.ID_ARTICLE = ? ORDER BY F.PRINCIPAL DESC, T.CODE",
         [&](const TxRequete& l) {
             TxFournisseurArticle f;
             f.IdTiers = l.Champ(0).Entier();
             f.CodeTiers = l.Champ(1).Texte();
             f.NomTiers = l.Champ(2).Texte();
             f.Reference = l.Champ(3).Texte();
             f.LibelleFourn = l.Champ(4).Texte();
             f.PrixAchat = l.Champ(5).Devise();
             if (!l.Champ(6).EstNull())
                 f.DatePrixAchat = l.Champ(6).Date();
             f.Devise = Rogner(l.Champ(7).Texte());
             f.UniteAchat = Rogner(l.Champ(8).Texte());
             f.EquivStockageAchat = l.Champ(9).Double();
             f.DelaiLivraison = l.Champ(10).Entier();
             f.MiniCommande = l.Champ(11).Double();
             f.Principal = l.Champ(12).Booleen(false);
             f.Actif = l.Champ(13).Booleen(false);
             a.Fournisseurs.push_back(f);
         });
    // The outer join keeps a packaging whose code has no row in CONDITIONNEMENTS; it then has no
    // label or unit. The default one comes first.
    lire("SELECT C.CODE, K.LIBELLE, K.UNITE_MESURE, C.QUANTITE, C.CODE_BARRE, C.PAR_DEFAUT "
         "FROM ARTICLES_CONDITIONNEMENTS C LEFT JOIN CONDITIONNEMENTS K ON K.CODE = C.CODE "
         "WHERE C.ID_ARTICLE = ? ORDER BY C.PAR_DEFAUT DESC, C.CODE",
         [&](const TxRequete& l) {
             TxConditionnementArticle c;
             c.Code = Rogner(l.Champ(0).Texte());
             c.Libelle = l.Champ(1).Texte();
             c.UniteMesure = Rogner(l.Champ(2).Texte());
             c.Quantite = l.Champ(3).Double();
             c.CodeBarre = l.Champ(4).Texte();
             c.ParDefaut = l.Champ(5).Booleen(false);
             a.Conditionnements.push_back(c);
         });
    return a;
}

// Saves the article and its four lists and returns its id. Refusals that need no write come first.
// The transaction then writes the article row, its lists, and finally the effects on stock,
// because a new article has no id for the other rows before the first step is done.
int32_t TxArticles::Enregistrer(TxArticle& article)
{
    if (TypeTexte(Rogner(article.TypeArticle)))
        ViderPourTexte(article);
    ControlerLongueurs(article);
    // RefusSeuils answers with the reason for a refusal, and an empty text means the two
    // thresholds are accepted.
    if (const QString refus = TxStocks::RefusSeuils(article.StockMinimum, article.StockMaximum); !refus.isEmpty())
        throw EZov(refus);
    // The accounts completed below and the single marks set here go into this copy and the
    // database. The caller's record does not receive them, and shows them once it is read again.
    TxArticle copie = article;
    UnSeulPrincipal(copie.Fournisseurs, -1);
    UnSeulConditionnementParDefaut(copie.Conditionnements, -1);
    int32_t lid = copie.Id;

    Connexion().DansTransaction([&] {
        bool inverse = false;
        bool reactive = false;
        if (copie.Existant) {
            // The old row must be read before the update overwrites it. Stored ranges 3 and 9
            // against 9 and 3 in the record mean they were swapped; any other change of ranges is
            // not a swap. Stock counts as reactivated when the record manages it and the stored
            // row did not.
            auto q = Connexion().Requete(
                QStringLiteral("SELECT ID_GAMME_1, ID_GAMME_2, GESTION_STOCK FROM ARTICLES WHERE ID_ARTICLE = ?"));
            q->Lier(0, lid);
            if (q->Ouvrir()) {
                inverse = copie.IdGamme1 > 0 && copie.IdGamme2 > 0 && q->Champ(0).Entier() == copie.IdGamme2 &&
                          q->Champ(1).Entier() == copie.IdGamme1;
                reactive = copie.GestionStock && !q->Champ(2).Booleen(false);
            }
        } else {
            // Asked for a creation alone, since an update adds no article.
            TxExemple::ExigerPlafond(QStringLiteral("ARTICLES"), QStringLiteral("1 = 1"), Traduire(QStringLiteral("articles")));
        }

        std::unique_ptr<TxRequete> q;
        if (copie.Existant) {
            // The test on VERSION_LIGNE and its increase are one statement, so two saves cannot
            // both succeed from the same version. If two users load version 4, the first save
            // makes it 5, and the second matches no row and is refused.
            q = Connexion().Requete(QStringLiteral("UPDATE ARTICLES SET %1, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                                   "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_ARTICLE = :ID "
                                                   "AND VERSION_LIGNE = :VER RETURNING ID_ARTICLE")
                                        .arg(QString::fromLatin1(ColonnesArticle)));
            q->Lier(QStringLiteral("ID"), lid);
            q->Lier(QStringLiteral("VER"), copie.VersionLigne);
        } else {
            q = Connexion().Requete(SqlInsertion());
            q->Lier(QStringLiteral("TYP"), copie.TypeArticle);
        }
        LierArticle(*q, copie);
        // An update that matches no row still returns one row of NULLs: the count decides.
        const qint64 n = q->Executer();
        // A result of 0 covers both a statement that touched no row and one that returned no id.
        // For an update it means the version has moved on or the article is gone.
        const int32_t retour = n > 0 && !q->Eof() ? q->Champ(0).Entier() : 0;
        if (retour <= 0)
            throw EZov(copie.Existant
                           ? Traduire(QStringLiteral("Cet article a été modifié par quelqu'un d'autre depuis son "
                                                     "ouverture. Rechargez-le avant d'enregistrer."))
                           : Traduire(QStringLiteral("L'article n'a pas pu être enregistré.")));
        lid = retour;
        // The statement is released before the writes that follow.
        q.reset();
        if (!copie.Existant)
            NoterCreation(QStringLiteral("ARTICLES"), QStringLiteral("ID_ARTICLE"), lid);

        const QString comportement = Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT COMPORTEMENT FROM TYPES_ARTICLE WHERE CODE = ?"), {Rogner(copie.TypeArticle)}, QString()));
        // A type whose behaviour is TEXTE gets no completed accounts. For the others, the active
        // VAT codes that the article lacks are filled in and stored with it, so later changes to
        // the proposals do not alter this article by themselves.
        if (!TypeTexte(comportement))
            CompleterComptes(copie);
        EcrireComptes(lid, copie.Comptes);
        EcrireComposantes(lid, copie.Composantes);
        EcrireFournisseurs(lid, copie.Fournisseurs);
        EcrireConditionnements(lid, copie.Conditionnements);
        if (inverse)
            InverserGammes(lid);
        // Comes after the update, when the article row already says that its stock is managed. The
        // text passed along names the article by its code.
        if (reactive) {
            const QString texte =
                Format(Traduire(QStringLiteral("Réactivation du stock de %s : reprise à zéro")), {Rogner(copie.Code)});
            if (xRepriseAZero)
                xRepriseAZero(lid, texte);
            else
                TxInventaires::RepriseAZero(lid, texte);
        }
    });

    // The update raised the stored version by one. Without the same step here, a second save of
    // this record would be refused as if someone else had changed the article.
    if (article.Existant)
        ++article.VersionLigne;
    article.Id = lid;
    article.Existant = true;
    return lid;
}

// Makes no check of its own. RaisonNonSupprimable is a separate call that gives the reason for a
// refusal.
void TxArticles::Supprimer(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}); });
}

// The article's own id is left out of the search, so an article being edited does not clash with
// itself. An id that no row has, such as 0 for a new article, searches the whole table.
bool TxArticles::CodeExiste(const QString& code, int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = ? AND ID_ARTICLE <> ?"), {Rogner(code), id}, 0) > 0;
}

// Counts the rows where the article is a component of another one; its own components are not
// counted.
int32_t TxArticles::NbNomenclatures(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPOSANTES WHERE ID_COMPOSANT = ?"),
                                      {id}, 0);
}

// EXISTS stops at the first line found, so a much-used article costs no full count. The name A
// stands for the same id in the three tests and is bound once.
bool TxArticles::EstReference(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM PIECES_VENTE_LIGNES WHERE ID_ARTICLE = :A) "
        "OR EXISTS (SELECT 1 FROM PIECES_ACHAT_LIGNES WHERE ID_ARTICLE = :A) "
        "OR EXISTS (SELECT 1 FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = :A) THEN 1 ELSE 0 END FROM RDB$DATABASE"));
    q->Lier(QStringLiteral("A"), id);
    return q->Ouvrir() && q->Champ(0).Entier() == 1;
}

// Returns the text to show the user, or an empty one when neither check objects. Nomenclatures are
// tested first because their message can give a number.
QString TxArticles::RaisonNonSupprimable(int32_t id)
{
    const int32_t n = NbNomenclatures(id);
    if (n > 0)
        return Format(TraduirePluriel(
                          QStringLiteral("%d nomenclature emploie cet article : il ne peut pas être supprimé. Décochez "
                                         "« Actif » pour cesser de le proposer."),
                          QStringLiteral("%d nomenclatures emploient cet article : il ne peut pas être supprimé. "
                                         "Décochez « Actif » pour cesser de le proposer."),
                          n),
                      {n});
    if (EstReference(id))
        return Traduire(QStringLiteral(
            "Des documents de vente, d'achat ou des mouvements de stock désignent cet article : il ne se supprime pas, "
            "l'historique doit le retrouver. Décochez « Actif » dans sa fiche pour cesser de le proposer."));
    return {};
}

// Just an explicit FALSE answers no. A NULL column gives 1 through the ELSE, and an id without a
// row takes the default of 1.
bool TxArticles::ComposeImpose(int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT CASE WHEN COMPOSE_IMPOSE IS FALSE THEN 0 ELSE 1 END FROM ARTICLES WHERE ID_ARTICLE = ?"),
               {id}, 1) == 1;
}

// Same convention as ComposeImpose: NULL and an unknown id count as active.
bool TxArticles::EstActif(int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT CASE WHEN ACTIF IS FALSE THEN 0 ELSE 1 END FROM ARTICLES WHERE ID_ARTICLE = ?"),
               {id}, 1) == 1;
}

// --- Family and VAT-code accounts

int32_t TxArticles::AppliquerComptesFamille(TxArticle& article, const QString& famille)
{
    // Changes the record in memory and leaves the saving to Enregistrer. The family is a parameter
    // because it need not be the one the article holds. The result is the number of VAT codes
    // whose entry was added or changed, so a second call with the same family gives 0.
    if (Rogner(famille).isEmpty())
        return 0;
    int32_t n = 0;
    for (const TxCompteArticle& e : ComptesParTva(article)) {
        QString fv, fa;
        if (!TxFamillesArticle::ComptesHerites(famille, e.CodeTva, fv, fa))
            continue;
        // A side the family leaves blank keeps the article's account or, failing an entry, the
        // proposal. With 707000 and 607000 on the article and 707200 alone on the family, the
        // entry becomes 707200 and 607000.
        const QString v = fv.isEmpty() ? e.CompteVente : fv;
        const QString a = fa.isEmpty() ? e.CompteAchat : fa;
        // The old state is read before DefinirCompte replaces it, as the count depends on the
        // comparison.
        const bool avait = article.ACompte(e.CodeTva);
        const TxCompteArticle ancien = article.CompteDe(e.CodeTva);
        if (!avait || !EgauxSansCasse(ancien.CompteVente, v) || !EgauxSansCasse(ancien.CompteAchat, a))
            ++n;
        article.DefinirCompte(e.CodeTva, v, a, QString(), QString());
    }
    return n;
}

// Starts from one family and adds its children level by level through CODE_PARENT, so articles of
// sub-families are included. The family code is the single parameter. The column list is pasted
// into the text and must therefore come from the program, not from user input. The tree must hold
// no loop, since UNION ALL does not drop a family already met.
QString TxArticles::SqlArticlesDeFamille(const QString& colonnes)
{
    return QStringLiteral("WITH RECURSIVE F (CODE) AS (SELECT CODE FROM FAMILLES_ARTICLE WHERE CODE = ? "
                          "UNION ALL SELECT S.CODE FROM FAMILLES_ARTICLE S JOIN F ON S.CODE_PARENT = F.CODE) "
                          "SELECT %1 FROM ARTICLES A JOIN F ON A.FAMILLE = F.CODE")
        .arg(colonnes);
}

int32_t TxArticles::NbArticlesDeFamille(const QString& famille)
{
    return Connexion().ScalaireEntier(SqlArticlesDeFamille(QStringLiteral("COUNT(*)")), {Rogner(famille)}, 0);
}

int32_t TxArticles::ReprendreComptesFamille(const QString& famille)
{
    const QString f = Rogner(famille);
    // A blank family stops here rather than running the search with an empty code.
    if (f.isEmpty())
        return 0;
    // The code is bound, never written into the text.
    return ReprendreComptesFamilleEnMasse(SqlArticlesDeFamille(QStringLiteral("A.ID_ARTICLE")), {f});
}

// The first column of the query must be the article id, and the parameters are bound in the order
// given. The result counts articles that received at least one family account line, not VAT codes,
// and includes those whose accounts were already the same.
int32_t TxArticles::ReprendreComptesFamilleEnMasse(const QString& sql, const QVariantList& parametres)
{
    QVector<int32_t> ids;
    {
        // The block ends the query before the transaction starts, so the ids are fixed before the
        // first write.
        auto q = Connexion().Requete(sql);
        q->LierPositions(parametres);
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            ids.push_back(q->Champ(0).Entier());
    }
    QStringList codes;
    for (const TxCodeTvaActif& t : CodesTvaActifs())
        codes << t.Code;
    int32_t n = 0;
    Connexion().DansTransaction([&] {
        for (int32_t id : ids) {
            // Each article is served from its own family, which may be a sub-family of the one
            // asked for and have accounts of its own.
            const QString famille = Rogner(Connexion().ScalaireChaine(
                QStringLiteral("SELECT FAMILLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, QString()));
            if (famille.isEmpty())
                continue;
            bool ecrit = false;
            for (const QString& code : codes) {
                QString v, a;
                if (!TxFamillesArticle::ComptesHerites(famille, code, v, a))
                    continue;
                // An account that is refused raises out of the transaction block, so the batch
                // stops there instead of skipping the article. The message names the family and
                // the code to correct.
                v = TxComptabilite::ControlerLongueurCompte(
                    v, Format(Traduire(QStringLiteral("Famille %s, TVA %s, le compte de vente")), {famille, code}));
                a = TxComptabilite::ControlerLongueurCompte(
                    a, Format(Traduire(QStringLiteral("Famille %s, TVA %s, le compte d'achat")), {famille, code}));
                FusionnerCompte(id, code, v, a);
                ecrit = true;
            }
            if (ecrit)
                ++n;
        }
    });
    return n;
}

namespace {

// Articles whose type has a sales or purchase account for the code.
const char* const SqlArticlesDuCode =
    "SELECT A.ID_ARTICLE, TRIM(A.FAMILLE), TRIM(C.COMPTE_VENTE), TRIM(C.COMPTE_ACHAT), TRIM(A.TYPE_ARTICLE) "
    "FROM ARTICLES A JOIN TVA_COMPTES C ON C.CODE_TVA = ? AND UPPER(C.TYPE_ARTICLE) = UPPER(TRIM(A.TYPE_ARTICLE)) "
    "WHERE (TRIM(COALESCE(C.COMPTE_VENTE, '')) <> '') OR (TRIM(COALESCE(C.COMPTE_ACHAT, '')) <> '') "
    "ORDER BY A.ID_ARTICLE";

} // namespace

// Counts what PublierComptesTva would touch, without writing. It uses the same article query and
// the same family test, so the two stay in agreement. With 40 articles, 12 of them under a family
// that has accounts, it reports 28 and 12; publishing then handles 28, or 40 if those families are
// overridden.
TxApercuPublicationTva TxArticles::ApercuPublicationTva(const QString& codeTva)
{
    TxApercuPublicationTva r;
    const QString code = Rogner(codeTva);
    TxCacheFamilles cache(code);
    {
        auto q = Connexion().Requete(QString::fromLatin1(SqlArticlesDuCode));
        q->Lier(0, code);
        // The conditional picks which of the two counters goes up, so an article is counted once.
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            ++(cache.ImposeComptes(q->Champ(1).Texte()) ? r.NbArticlesFamille : r.NbArticles);
    }
    // This is an upper bound for the publication, which skips a family row whose accounts would
    // not change.
    r.NbFamilles = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM FAMILLES_COMPTA WHERE CODE_TVA = ? AND "
                       "((TRIM(COALESCE(COMPTE_VENTE, '')) <> '') OR (TRIM(COALESCE(COMPTE_ACHAT, '')) <> ''))"),
        {code}, 0);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT TRIM(C.TYPE_ARTICLE), TRIM(T.LIBELLE) FROM TVA_COMPTES C LEFT JOIN TYPES_ARTICLE T "
        "ON T.CODE = C.TYPE_ARTICLE WHERE C.CODE_TVA = ? AND "
        "((TRIM(COALESCE(C.COMPTE_VENTE, '')) <> '') OR (TRIM(COALESCE(C.COMPTE_ACHAT, '')) <> '')) "
        "ORDER BY C.TYPE_ARTICLE"));
    q->Lier(0, code);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxCodeLibelle t;
        t.Code = q->Champ(0).Texte();
        t.Libelle = Rogner(q->Champ(1).Texte());
        // A type without a label, or without a row in TYPES_ARTICLE, is shown by its code.
        if (t.Libelle.isEmpty())
            t.Libelle = t.Code;
        r.Types.push_back(t);
    }
    return r;
}

// Copies the accounts of a VAT code to articles, to families, or to both, in one transaction. The
// result adds the two: each article written counts, even if its accounts were already the same,
// whereas a family counts when its row really changes.
int32_t TxArticles::PublierComptesTva(const QString& codeTva, bool articles, bool avecFamilleImposee, bool familles,
                                      const QString& typeFamilles)
{
    const QString code = Rogner(codeTva);
    if (code.isEmpty())
        return 0;
    int32_t n = 0;
    // Both helpers check the length and name the VAT code and the article type in the message, so
    // a refusal points to the account at fault in the VAT settings.
    const auto compteVente = [&](const QString& compte, const QString& type) {
        return TxComptabilite::ControlerLongueurCompte(
            compte, Format(Traduire(QStringLiteral("TVA %s, %s, le compte de vente")), {code, type}));
    };
    const auto compteAchat = [&](const QString& compte, const QString& type) {
        return TxComptabilite::ControlerLongueurCompte(
            compte, Format(Traduire(QStringLiteral("TVA %s, %s, le compte d'achat")), {code, type}));
    };
    Connexion().DansTransaction([&] {
        if (articles) {
            struct Ligne {
                int32_t Id;
                QString Famille, Vente, Achat, Type;
            };
            // The rows are copied out and the query closed before the first merge, so the list is
            // not read while ARTICLES_COMPTA is being written.
            QVector<Ligne> lignes;
            {
                auto q = Connexion().Requete(QString::fromLatin1(SqlArticlesDuCode));
                q->Lier(0, code);
                for (bool l = q->Ouvrir(); l; l = q->Suivant())
                    lignes.push_back({q->Champ(0).Entier(), Rogner(q->Champ(1).Texte()), Rogner(q->Champ(2).Texte()),
                                      Rogner(q->Champ(3).Texte()), Rogner(q->Champ(4).Texte())});
            }
            TxCacheFamilles cache(code);
            for (const Ligne& l : lignes) {
                // Unless the caller asks to override them, articles whose family has its own
                // accounts for this code are left out. The test order spares the family lookup
                // when overriding.
                if (!avecFamilleImposee && cache.ImposeComptes(l.Famille))
                    continue;
                // A side left blank for the type does not erase the article's account, thanks to
                // the rule in FusionnerCompte.
                FusionnerCompte(l.Id, code, compteVente(l.Vente, l.Type), compteAchat(l.Achat, l.Type));
                ++n;
            }
        }
        const QString type = Rogner(typeFamilles);
        // A family covers no particular article type, so the caller must say which type's accounts
        // to use. Without one, this part is skipped.
        if (familles && !type.isEmpty()) {
            const TxComptesTva c = TxTvas::ComptesDe(code, type);
            const QString tv = compteVente(Rogner(c.CompteVente), type);
            const QString ta = compteAchat(Rogner(c.CompteAchat), type);
            struct Famille {
                QString Code, Vente, Achat;
            };
            QVector<Famille> lignes;
            {
                auto q = Connexion().Requete(QStringLiteral(
                    "SELECT TRIM(CODE_FAMILLE), TRIM(COMPTE_VENTE), TRIM(COMPTE_ACHAT) FROM FAMILLES_COMPTA WHERE CODE_TVA = ?"));
                q->Lier(0, code);
                for (bool l = q->Ouvrir(); l; l = q->Suivant())
                    lignes.push_back({q->Champ(0).Texte(), q->Champ(1).Texte(), q->Champ(2).Texte()});
            }
            for (const Famille& f : lignes) {
                // A side is replaced when both the family and the type have an account for it, so
                // a blank is never filled in. A family with 707000 and no purchase account, given
                // 707100 and 607100, ends with 707100 and still no purchase account.
                const QString v = !f.Vente.isEmpty() && !tv.isEmpty() ? tv : f.Vente;
                const QString a = !f.Achat.isEmpty() && !ta.isEmpty() ? ta : f.Achat;
                // A row that would not change, letter case aside, is neither written nor counted.
                if (EgauxSansCasse(v, f.Vente) && EgauxSansCasse(a, f.Achat))
                    continue;
                Connexion().Executer(QStringLiteral("UPDATE FAMILLES_COMPTA SET COMPTE_VENTE = ?, COMPTE_ACHAT = ? "
                                                    "WHERE CODE_FAMILLE = ? AND CODE_TVA = ?"),
                                     {TexteOuNull(v), TexteOuNull(a), f.Code, code});
                ++n;
            }
        }
    });
    return n;
}

} // namespace zov
