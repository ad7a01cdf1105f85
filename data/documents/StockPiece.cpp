/*
 * Turns a document's lines into stock movements and keeps the customer and supplier backorders
 * held in STOCK. LignesDeMouvement is the common step: it filters the lines, replaces a kit
 * assembled at sale by its components and gives quantities in the document's own unit.
 * MouvementerStock sends the result to TxStocks through MouvementerLigne, while AjusterReliquats
 * applies the same expansion to what is left to transfer. Purchase lines bound straight for a
 * customer skip both paths, and ReporterLivraisonsDirectes books them on the customer's line
 * instead. Work is written line by line and can throw midway, so a transaction has to surround it.
 */
#include "data/documents/StockPiece.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Article.h"
#include "data/catalogue/Depots.h"

#include <QHash>

#include <memory>

#include <cmath>

namespace zov::TxPiecesVente {

namespace {

// Half of the fourth decimal, the precision quantities are shown with: a smaller remainder counts
// as nothing. The SQL in ReporterLivraisonsDirectes repeats the value as a literal, and the two
// must stay equal.
constexpr double Tolerance = 0.00005;

// Trims and ignores case, so a padded code read from the database still matches.
bool Est(const QString& texte, const char* code)
{
    return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// Up to four decimals, no trailing zeros, thousands grouped when asked.
QString Quantite4(double v, bool grouper)
{
    QString t = grouper ? FormaterDecimales(v, 4) : QString::number(v, 'f', 4).replace(u'.', SeparateurDecimal);
    if (t.contains(SeparateurDecimal)) {
        // Zeros are cut only behind a decimal separator, otherwise 100 would become 1. With a
        // comma, "12,5000" becomes "12,5" and "3,0000" loses its comma too.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(SeparateurDecimal))
            t.chop(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0,0000" and would be left as "-0" here.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

// An equivalent of zero or below counts as 1, which also lets callers divide by the result.
double Ratio(double equivalent) { return equivalent > 0 ? equivalent : 1.0; }

// An absent variant is stored as NULL; the UPDATE in AjusterReliquat reads NULL and 0 as the same
// through COALESCE.
QVariant Gamme(int32_t id) { return id > 0 ? QVariant(id) : QVariant(); }

// The kind of the document that holds a line, from the tables of its id;
// empty when the line does not exist. `origine` receives its own origin line.
QString TypeDeLaLigne(qint64 idLigne, qint64* origine = nullptr)
{
    // Reset before the early returns, so that a missing line also ends the walk of
    // IssueDeCommande.
    if (origine)
        *origine = 0;
    if (idLigne <= 0)
        return {};
    auto q = Connexion().Requete(QStringLiteral("SELECT P.TYPE_PIECE, L.ID_LIGNE_ORIGINE FROM ") + TableLignesDeId(idLigne)
                                 + QStringLiteral(" L JOIN ") + TableDeId(idLigne)
                                 + QStringLiteral(" P ON P.ID_PIECE = L.ID_PIECE WHERE L.ID_LIGNE = ?"));
    q->Lier(0, idLigne);
    if (!q->Ouvrir())
        return {};
    if (origine)
        *origine = q->Champ(1).Entier64();
    return Rogner(q->Champ(0).Texte());
}

// Date part of the document, time of day of now.
DateHeure DateDesMouvements(const TxPieceVente& piece)
{
    // The clock is read once, so both halves of the time-of-day subtraction belong to the same day
    // even around midnight. A document dated 3 March and saved at 14:20 today moves stock on 3
    // March at 14:20.
    const DateHeure maintenant = DateHeure::Maintenant();
    const DateHeure jour = piece.DatePiece.EstVide() ? maintenant.SansHeure() : piece.DatePiece.SansHeure();
    return jour + (maintenant - maintenant.SansHeure());
}

// Sens is 1 for an entry, -1 for an exit and 0 for a document that moves nothing; Motif is null in
// that last case.
struct TxSensMotif {
    int32_t Sens = 0;
    const char* Motif = nullptr;
};

// Exact comparison, without the trimming of Est. A type absent from the table, such as the order
// CDECLI, gets Sens 0 and MouvementerStock stops there.
TxSensMotif SensDuType(const QString& type)
{
    static const struct {
        const char* Type;
        int32_t Sens;
        const char* Motif;
    } table[] = {
        {"BRFOU", 1, "RECEPTION"},       {"FACFOU", 1, "RECEPTION"},      {"RMFOU", -1, "RENVOI_FOURNISSEUR"},
        {"AVOFOU", -1, "RENVOI_FOURNISSEUR"}, {"BLCLI", -1, "LIVRAISON"}, {"FACCLI", -1, "FACTURE_DIRECTE"},
        {"BRCLI", 1, "RETOUR_CLIENT"},   {"AVOCLI", 1, "AVOIR"},          {"CESINT", -1, "CESSION_INTERNE"},
    };
    for (const auto& t : table)
        if (type == QLatin1String(t.Type))
            return {t.Sens, t.Motif};
    return {};
}

// An invoice or credit note made from a note that already moved the stock.
bool DejaMouvementeParUnBon(const TxPieceVente& piece, qint64 idLigneOrigine)
{
    // Line without origin, or document that is neither invoice nor credit note: it moves the stock
    // itself, and no query is run.
    if (idLigneOrigine <= 0 || !(piece.EstFacture() || piece.EstAvoir()))
        return false;
    const QString origine = TypeEquivalentVente(TypeDeLaLigne(idLigneOrigine));
    const bool bl = origine == QLatin1String("BLCLI");
    const bool br = origine == QLatin1String("BRCLI");
    // An invoice is covered by a delivery or a return note, a credit note by a return note alone.
    // A credit note made from a BLCLI line therefore still brings the goods back in, and an
    // invoice made straight from an order still takes them out.
    return (piece.EstFacture() && (bl || br)) || (piece.EstAvoir() && br);
}

// For an ordinary line, `ligne` and `parent` are the same. For a kit component, the article,
// price, variants and line id come from the component, while the destination and both origin links
// come from the kit line.
TxMouvementLigne Mouvement(const TxPieceVente& piece, const TxLigneVente& ligne, const TxLigneVente& parent,
                           double quantite, const QString& type, const QString& valorisation)
{
    TxMouvementLigne m;
    // Net of the line discount: 80 with a discount of 25 gives 60.
    m.PrixNet = Monnaie::DepuisDouble(ligne.PrixUnitaireHt.VersDouble() * (1.0 - ligne.Remise / 100.0));
    m.Destination = parent.Destination;
    m.IdLigneVenteOrigine = parent.IdLigneVenteOrigine;
    m.IdLigne = ligne.Id;
    m.IdArticle = ligne.IdArticle;
    // A component without a depot of its own takes the kit line's, before the document's and then
    // the main one.
    m.IdDepot = DepotDeLigne(piece, ligne.IdDepot > 0 ? ligne : parent);
    m.IdLigneGamme1 = ligne.IdLigneGamme1;
    m.IdLigneGamme2 = ligne.IdLigneGamme2;
    m.Quantite = quantite;
    m.Valorisation = valorisation;
    m.TypeArticle = type;
    m.IdLigneOrigine = parent.IdLigneOrigine;
    m.Reference = LibelleLigne(ligne);
    return m;
}

bool Mouvemente(const QString& type, bool gestion) { return gestion && TypeStockable(type); }

// `colonne` is pasted into the SQL as it stands, so it must be a constant of the code and not a
// value that was entered.
void AjusterReliquat(const char* colonne, int32_t idArticle, int32_t idDepot, int32_t idGamme1, int32_t idGamme2,
                     double quantite)
{
    const QString col = QString::fromLatin1(colonne);
    // The sum is held at zero: a backorder of 3 lowered by 5 becomes 0. The row count tells
    // whether this article, depot and variant pair already has a row.
    const qint64 n = [&] {
        auto q = Connexion().Requete(QStringLiteral("UPDATE STOCK SET ") + col + QStringLiteral(" = MAXVALUE(") + col
                                     + QStringLiteral(" + ?, 0) WHERE ID_ARTICLE = ? AND ID_DEPOT = ? "
                                                      "AND COALESCE(ID_LIGNE_GAMME_1, 0) = ? AND COALESCE(ID_LIGNE_GAMME_2, 0) = ?"));
        q->LierPositions({quantite, idArticle, idDepot, std::max(idGamme1, 0), std::max(idGamme2, 0)});
        return q->Executer();
    }();
    if (n > 0)
        return;
    // First backorder for this combination. A negative adjustment has nothing to lower, so the new
    // row starts at 0.
    Connexion().Executer(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, ")
                             + col + QStringLiteral(") VALUES (?, ?, ?, ?, ?)"),
                         {idArticle, idDepot, Gamme(idGamme1), Gamme(idGamme2), std::max(quantite, 0.0)});
}

} // namespace

// The line's depot wins, then the document's, then the main depot.
int32_t DepotDeLigne(const TxPieceVente& piece, const TxLigneVente& ligne)
{
    if (ligne.IdDepot > 0)
        return ligne.IdDepot;
    if (piece.IdDepot > 0)
        return piece.IdDepot;
    return TxDepots::Principal();
}

namespace {

const QString SqlStockArticle = QStringLiteral(
    "SELECT TYPE_ARTICLE, COALESCE(GESTION_STOCK, FALSE), COALESCE(FABRICATION_PREALABLE, FALSE), VALORISATION "
    "FROM ARTICLES WHERE ID_ARTICLE = ?");

// The defaults describe an unknown article: no type and no stock management, hence no movement.
struct TxStockArticle {
    QString Type;
    bool Gestion = false;
    bool Prealable = false;
    QString Valorisation;
};

// Runs a statement the caller prepared and may run again for another article; an id of zero or
// below leaves it untouched.
TxStockArticle LireAvec(TxRequete& q, int32_t idArticle)
{
    TxStockArticle a;
    if (idArticle <= 0)
        return a;
    q.Lier(0, idArticle);
    if (q.Ouvrir()) {
        a.Type = Rogner(q.Champ(0).Texte());
        a.Gestion = q.Champ(1).Booleen();
        a.Prealable = q.Champ(2).Booleen();
        a.Valorisation = Rogner(q.Champ(3).Texte());
    }
    // Closed even when no row came, so that the next article can bind and open the same statement.
    q.Fermer();
    return a;
}

} // namespace

// The four outputs are written in every case, so values left from an earlier article do not
// survive an unknown one.
void LireStockArticle(int32_t idArticle, QString& type, bool& gestionStock, bool& fabricationPrealable,
                      QString& valorisation)
{
    TxStockArticle a;
    if (idArticle > 0) {
        auto q = Connexion().Requete(SqlStockArticle);
        a = LireAvec(*q, idArticle);
    }
    type = a.Type;
    gestionStock = a.Gestion;
    fabricationPrealable = a.Prealable;
    valorisation = a.Valorisation;
}

// With `reste`, quantities are what is left to transfer instead of the full line. `lignes` may be
// a part of the document; `piece` then still supplies the depot and any components not in that
// part. No unit is converted here.
void LignesDeMouvement(QVector<TxMouvementLigne>& mouvements, const TxPieceVente& piece,
                       const QVector<TxLigneVente>& lignes, bool reste)
{
    mouvements.clear();
    // One statement for the whole document, each article read once.
    std::unique_ptr<TxRequete> lecture;
    QHash<int32_t, TxStockArticle> lus;
    // Returns a copy, since a later insertion into the hash may move its entries while a kit's
    // article is still in use. Unknown articles are remembered as well.
    const auto article = [&](int32_t id) {
        const auto i = lus.constFind(id);
        if (i != lus.constEnd())
            return *i;
        if (!lecture)
            lecture = Connexion().Requete(SqlStockArticle);
        return *lus.insert(id, LireAvec(*lecture, id));
    };
    for (const TxLigneVente& l : lignes) {
        if (l.IdArticle < 1 || l.NonCompris || l.EstVide() || !l.EstArticle())
            continue;
        const double quantite = reste ? l.Reste() : l.Quantite;
        const TxStockArticle a = article(l.IdArticle);
        // Tested before the kit branch: a kit that fails here moves none of its components either.
        if (!Mouvemente(a.Type, a.Gestion))
            continue;
        // A kit built in advance has stock of its own and moves like any other article.
        if (!Est(a.Type, "NOMENCLATURE") || a.Prealable) {
            if (quantite > Tolerance)
                mouvements << Mouvement(piece, l, l, quantite, a.Type, a.Valorisation);
            continue;
        }
        // A kit assembled at sale moves its components; they follow it in the
        // lines given, else in the document.
        const auto composants = [&](const QVector<TxLigneVente>& source) {
            QVector<const TxLigneVente*> r;
            for (const TxLigneVente& c : source)
                if (c.EstComposant() && c.OrdreParent == l.Ordre && c.IdArticle > 0)
                    r << &c;
            return r;
        };
        QVector<const TxLigneVente*> liste = composants(lignes);
        // The addresses are compared to avoid searching the same list twice. When only the kit
        // line was passed, its components are found in the whole document.
        if (liste.isEmpty() && &lignes != &piece.Lignes)
            liste = composants(piece.Lignes);
        for (const TxLigneVente* c : liste) {
            const TxStockArticle ac = article(c->IdArticle);
            if (!Mouvemente(ac.Type, ac.Gestion))
                continue;
            // A component's quantity covers the whole kit line, not one kit, so the rest is taken
            // in proportion: 20 components for 10 kits with 4 left gives 20 * 4 / 10 = 8.
            const double q = reste && l.Quantite > 0 ? c->Quantite * l.Reste() / l.Quantite : c->Quantite;
            if (q > Tolerance)
                mouvements << Mouvement(piece, *c, l, q, ac.Type, ac.Valorisation);
        }
    }
}

// Stops at the first line that cannot be moved, after the movements of the lines before it have
// been sent.
void MouvementerStock(const TxPieceVente& piece, qint64 idPiece)
{
    const TxSensMotif sm = SensDuType(piece.TypePiece);
    if (sm.Sens == 0)
        return;
    const bool achat = piece.EstAchat();
    const bool entree = sm.Sens > 0;
    const DateHeure date = DateDesMouvements(piece);
    const bool memoriserPa = !Est(TxPreferences::MajPrixAchat(), "JAMAIS");

    QVector<TxMouvementLigne> mouvements;
    LignesDeMouvement(mouvements, piece, piece.Lignes, false);
    for (const TxMouvementLigne& m : mouvements) {
        // These goods go from the supplier to the customer without entering a depot.
        if (achat && Est(m.Destination, "CLIENT"))
            continue;
        // Purchases are converted to storage units here, whereas sales stay in sales units and say
        // so through Unite. With 12 storage units per purchase unit, 3 bought enter as 36.
        const double ratioAchat = achat ? RatioStockageAchat(m.IdArticle, piece.IdTiers) : 1.0;
        const double quantite = m.Quantite * ratioAchat;
        if (DejaMouvementeParUnBon(piece, m.IdLigneOrigine))
            continue;
        // Placed after the test on notes, so an invoice for a serialised article already delivered
        // by a note still goes through.
        if (Est(m.TypeArticle, "SERIALISE"))
            throw EZov(Format(Traduire(QStringLiteral(
                                  "%s : un article sérialisé se livre et se reprend par un document de stock, pour "
                                  "l'instant (ses numéros de série se choisissent là).")),
                              {m.Reference}));

        TxAppelMouvement a;
        a.Vider();
        a.IdArticle = m.IdArticle;
        a.IdDepot = m.IdDepot;
        a.IdLigneGamme1 = m.IdLigneGamme1;
        a.IdLigneGamme2 = m.IdLigneGamme2;
        a.TypeMvt = entree ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE");
        a.Sens = sm.Sens;
        a.Motif = QString::fromLatin1(sm.Motif);
        a.DateMvt = date;
        a.TypeDoc = piece.TypePiece;
        a.IdDoc = idPiece;
        a.IdLigne = m.IdLigne;
        if (achat) {
            a.Unite = QStringLiteral("STOCK");
            if (entree) {
                // The price follows the quantity into storage units: 24 per purchase unit of 12
                // becomes 2 each. Customer returns set no value here.
                a.Valorisation = Monnaie::DepuisDouble(m.PrixNet.VersDouble() / ratioAchat);
                a.MemoriserPa = memoriserPa;
            }
            // A purchase entry or a sales exit uses up a backorder when its line goes back to an
            // order; returns in either direction leave backorders alone.
            a.MajReliquat = entree && IssueDeCommande(m.IdLigneOrigine);
        } else {
            a.Unite = QStringLiteral("VENTE");
            a.MajReliquat = !entree && IssueDeCommande(m.IdLigneOrigine);
        }

        const bool lot = Est(m.Valorisation, "LOT");
        if (lot && entree)
            throw EZov(Format(Traduire(QStringLiteral("%s : un article suivi par lot se reprend par une entrée de "
                                                      "stock, pour l'instant (son lot se saisit là).")),
                              {m.Reference}));
        if (!lot) {
            a.Quantite = quantite;
            MouvementerLigne(a, m.Reference);
            continue;
        }

        // A batch exit takes the batch expiring first first. Batches hold
        // storage units; a sales exit counts in sales units.
        const double parUnite = achat ? 1.0 : RatioStockageVente(m.IdArticle);
        // The list is read in full and its cursor closed before the first movement is written.
        // Batches without an expiry date come last.
        QVector<std::pair<qint64, double>> lots;
        {
            auto q = Connexion().Requete(QStringLiteral(
                "SELECT ID_LOT, QUANTITE_RESTANTE FROM ARTICLES_LOTS WHERE ID_ARTICLE = ? AND ID_DEPOT = ? "
                "AND QUANTITE_RESTANTE > 0 ORDER BY DATE_PEREMPTION NULLS LAST, NUMERO_LOT, ID_LOT"));
            q->LierPositions({m.IdArticle, m.IdDepot});
            for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
                lots << std::make_pair(q->Champ(0).Entier64(), q->Champ(1).Double());
        }
        double restant = quantite;
        for (const auto& [idLot, tient] : lots) {
            if (restant < Tolerance)
                break;
            // With 6 storage units per sales unit, batches of 30 and 24 hold 5 and 4. An exit of 8
            // takes 5 from the first and 3 from the second, as two movements.
            const double donne = std::min(restant, tient / parUnite);
            TxAppelMouvement b = a;
            b.IdLot = idLot;
            b.Quantite = donne;
            MouvementerLigne(b, m.Reference);
            restant -= donne;
        }
        // Known only once the available batches have been moved, so the throw relies on the
        // transaction to undo those exits.
        if (restant >= Tolerance)
            throw EZov(Format(Traduire(QStringLiteral("%s : les lots en stock ne couvrent pas la quantité (il manque %s).")),
                              {m.Reference, Quantite4(restant, false)}));
    }
}

// Rewrites two database errors, negative stock and insufficient batch, into advice that names the
// line by `libelle`. Other errors leave with their own type and text.
void MouvementerLigne(const TxAppelMouvement& appel, const QString& libelle)
{
    try {
        TxStocks::Mouvementer(appel);
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        if (!EstExceptionBase(e, QStringLiteral("E_STOCK_NEGATIF")) && !EstExceptionBase(e, QStringLiteral("E_STOCK_LOT_INSUFFISANT")))
            throw;
        const QString depot = Rogner(
            Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM DEPOTS WHERE ID_DEPOT = ?"), {appel.IdDepot}, QString()));
        const double physique = TxStocks::PhysiqueDepot(appel.IdArticle, appel.IdDepot);
        // The depots that hold it are named, with how to take it there.
        QStringList ailleurs;
        // Depots with nothing in stock are left out; when none remains, the shorter message
        // without the transfer advice is used.
        for (const TxStockDepot& d : TxStocks::ParDepot(appel.IdArticle))
            if (d.IdDepot != appel.IdDepot && d.Physique > 0)
                ailleurs << Format(Traduire(QStringLiteral("%s en a %s")), {d.CodeDepot, Quantite4(d.Physique, true)});
        if (!ailleurs.isEmpty())
            throw EchecExplique(EZov(Format(Traduire(QStringLiteral(
                                  "%s : %s à sortir du dépôt %s, qui n'en a que %s ; ailleurs, %s. Pour les prendre là, "
                                  "choisissez ce dépôt dans « Dépôt » du document, ou transférez-les au dépôt %s (Stocks "
                                  "▸ Mouvements, « Transfert entre dépôts »). Sinon, le dossier n'autorise pas le stock "
                                  "négatif (Administration ▸ Préférences, stock) : entrez la marchandise d'abord, ou "
                                  "livrez ce qu'il y a.")),
                              {libelle, Quantite4(appel.Quantite, true), depot, Quantite4(physique, true),
                               ailleurs.join(QStringLiteral(", ")), depot})));
        throw EchecExplique(EZov(Format(Traduire(QStringLiteral(
                              "%s : %s à sortir du dépôt %s, qui n'en a que %s. Le dossier n'autorise pas le stock "
                              "négatif (Administration ▸ Préférences, stock) : entrez la marchandise d'abord, ou livrez ce "
                              "qu'il y a.")),
                          {libelle, Quantite4(appel.Quantite, true), depot, Quantite4(physique, true)})));
    }
}

// Storage units in one sales unit: multiply to go from sales to storage, divide to come back. An
// unknown article counts as 1.
double RatioStockageVente(int32_t idArticle)
{
    if (idArticle <= 0)
        return 1.0;
    return Ratio(Connexion().ScalaireReel(QStringLiteral("SELECT EQUIV_STOCKAGE_VENTE FROM ARTICLES WHERE ID_ARTICLE = ?"),
                                          {idArticle}, 1.0));
}

// Storage units in one purchase unit, which depends on the supplier; without a supplier or a
// matching row it is 1.
double RatioStockageAchat(int32_t idArticle, int32_t idFournisseur)
{
    if (idArticle <= 0 || idFournisseur <= 0)
        return 1.0;
    return Ratio(Connexion().ScalaireReel(
        QStringLiteral("SELECT FIRST 1 EQUIV_STOCKAGE_ACHAT FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"),
        {idArticle, idFournisseur}, 1.0));
}

// `quantite` is signed and in sales units, while STOCK keeps storage units. Without an article or
// a depot there is no row to address, so nothing is written.
void AjusterReliquatClient(int32_t idArticle, int32_t idDepot, int32_t idGamme1, int32_t idGamme2, double quantite)
{
    if (std::fabs(quantite) < Tolerance || idArticle <= 0 || idDepot <= 0)
        return;
    AjusterReliquat("RELIQUAT_CLIENT", idArticle, idDepot, idGamme1, idGamme2, quantite * RatioStockageVente(idArticle));
}

void AjusterReliquatFournisseur(int32_t idArticle, int32_t idFournisseur, int32_t idDepot, int32_t idGamme1,
                                int32_t idGamme2, double quantite)
{
    if (std::fabs(quantite) < Tolerance || idArticle <= 0 || idDepot <= 0)
        return;
    AjusterReliquat("RELIQUAT_FOURNISSEUR", idArticle, idDepot, idGamme1, idGamme2,
                    quantite * RatioStockageAchat(idArticle, idFournisseur));
}

// `sens` is 1 to add the rests to the backorders and -1 to remove them. The rests are read from
// the lines given, so call it before changing what Reste() depends on. The document's state is not
// checked here: that is up to the caller.
void AjusterReliquats(const TxPieceVente& piece, const QVector<TxLigneVente>& lignes, int32_t sens)
{
    QVector<TxMouvementLigne> mouvements;
    LignesDeMouvement(mouvements, piece, lignes, true);
    const bool achat = piece.EstAchat();
    for (const TxMouvementLigne& m : mouvements) {
        if (achat) {
            if (!Est(m.Destination, "CLIENT"))
                AjusterReliquatFournisseur(m.IdArticle, piece.IdTiers, m.IdDepot, m.IdLigneGamme1, m.IdLigneGamme2,
                                           sens * m.Quantite);
        } else {
            AjusterReliquatClient(m.IdArticle, m.IdDepot, m.IdLigneGamme1, m.IdLigneGamme2, sens * m.Quantite);
        }
    }
}

bool IssueDeCommande(qint64 idLigne)
{
    // Climbs through delivery notes only: an invoice line made from a BLCLI line made from a
    // CDECLI line succeeds at the second step. The limit of four keeps circular links from looping
    // forever.
    for (int etape = 0; etape < 4 && idLigne > 0; ++etape) {
        qint64 suivante = 0;
        const QString type = TypeEquivalentVente(TypeDeLaLigne(idLigne, &suivante));
        if (type == QLatin1String("CDECLI"))
            return true;
        if (type != QLatin1String("BLCLI"))
            return false;
        idLigne = suivante;
    }
    return false;
}

// Counts what a supplier ships straight to the customer as delivered on the customer's own line;
// `sens` is 1 to book it and -1 to take it back.
void ReporterLivraisonsDirectes(const TxPieceVente& piece, int32_t sens)
{
    for (const TxLigneVente& l : piece.Lignes) {
        if (l.IdArticle <= 0 || l.EstVide() || l.NonCompris || l.Quantite <= Tolerance || !Est(l.Destination, "CLIENT")
            || l.IdLigneVenteOrigine < 1)
            continue;
        // Made from a receipt, whose own lines already carried the quantity to the customer's
        // document.
        if (l.IdLigneOrigine > 0 && TypeEquivalentVente(TypeDeLaLigne(l.IdLigneOrigine)) == QLatin1String("BLCLI"))
            continue;

        const qint64 idLigneClient = l.IdLigneVenteOrigine;
        // The tables come from the customer line's id, not from the purchase document, as the two
        // may be stored apart.
        const QString lignesClient = TableLignesDeId(idLigneClient);
        const QString piecesClient = TableDeId(idLigneClient);
        int32_t article = 0, depot = 0, gamme1 = 0, gamme2 = 0;
        qint64 idCommande = 0;
        QString type, etat;
        {
            auto q = Connexion().Requete(
                QStringLiteral("SELECT L.ID_ARTICLE, COALESCE(L.ID_DEPOT, P.ID_DEPOT, 0) AS DEPOT, L.ID_LIGNE_GAMME_1, "
                               "L.ID_LIGNE_GAMME_2, P.ID_PIECE, P.TYPE_PIECE, P.ETAT FROM ")
                + lignesClient + QStringLiteral(" L JOIN ") + piecesClient
                + QStringLiteral(" P ON P.ID_PIECE = L.ID_PIECE WHERE L.ID_LIGNE = ?"));
            q->Lier(0, idLigneClient);
            if (!q->Ouvrir())
                continue;
            article = q->Champ(QStringLiteral("ID_ARTICLE")).Entier();
            depot = q->Champ(QStringLiteral("DEPOT")).Entier();
            gamme1 = q->Champ(QStringLiteral("ID_LIGNE_GAMME_1")).Entier();
            gamme2 = q->Champ(QStringLiteral("ID_LIGNE_GAMME_2")).Entier();
            idCommande = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
            type = Rogner(q->Champ(QStringLiteral("TYPE_PIECE")).Texte());
            etat = Rogner(q->Champ(QStringLiteral("ETAT")).Texte());
        }
        if (depot <= 0)
            depot = TxDepots::Principal();
        // From purchase units to storage units, then to the sales units of the customer's article:
        // 2 bought at 12 each, sold by 6, make 2 * 12 / 6 = 4.
        const double quantite = l.Quantite * RatioStockageAchat(l.IdArticle, piece.IdTiers) / RatioStockageVente(article);
        Connexion().Executer(QStringLiteral("UPDATE ") + lignesClient
                                 + QStringLiteral(" SET QUANTITE_TRANSFORMEE = MAXVALUE(COALESCE(QUANTITE_TRANSFORMEE, 0) + ?, 0) "
                                                  "WHERE ID_LIGNE = ?"),
                             {sens * quantite, idLigneClient});

        // The transferred quantity above is kept for any kind of document, but backorders and
        // state follow only for an order in one of these two states.
        if (TypeEquivalentVente(type) != QLatin1String("CDECLI")
            || (etat != QLatin1String("VALIDE") && etat != QLatin1String("TRANSFORME")))
            continue;
        // Opposite sign: what has been delivered is no longer owed.
        AjusterReliquatClient(article, depot, gamme1, gamme2, -sens * quantite);
        // Counted after the update above, so the line just delivered is seen with its new
        // quantity.
        const int ouvertes = Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM ") + lignesClient
                + QStringLiteral(" WHERE ID_PIECE = ? AND TYPE_LIGNE = 'ARTICLE' AND COALESCE(NON_COMPRIS, FALSE) = FALSE "
                                 "AND COALESCE(SOLDE, FALSE) = FALSE "
                                 "AND COALESCE(QUANTITE, 0) - COALESCE(QUANTITE_TRANSFORMEE, 0) > 0.00005"),
            {idCommande}, 0);
        // The expected state is part of the WHERE clause, so an order already in the target state
        // keeps its version and date.
        const auto changer = [&](const char* de, const char* vers) {
            Connexion().Executer(QStringLiteral("UPDATE ") + piecesClient
                                     + QStringLiteral(" SET ETAT = ?, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                                      "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ? AND ETAT = ?"),
                                 {QString::fromLatin1(vers), idCommande, QString::fromLatin1(de)});
        };
        // Nothing left open closes the order. Lines left open reopen it only when a delivery is
        // taken back; a partial delivery leaves the state as it is.
        if (ouvertes == 0)
            changer("VALIDE", "TRANSFORME");
        else if (sens < 0)
            changer("TRANSFORME", "VALIDE");
    }
}

} // namespace zov::TxPiecesVente
