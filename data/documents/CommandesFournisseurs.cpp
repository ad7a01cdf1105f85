/*
 * Turns needs into draft supplier orders, one per supplier. Needs come from the remaining
 * quantities of customer orders or from stock rows under a threshold, and both sources produce
 * TxPropositionAchat rows. The two creating functions group these rows by supplier through
 * IndexFournisseur and build their lines with LigneAchat, then total and save the orders in a
 * second loop, once every row has been handled. Proposing and creating are separate calls, so a
 * caller can change the rows in between; rows without a supplier, an article or a quantity are
 * dropped at creation.
 */
#include "data/documents/CommandesFournisseurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/StockPiece.h"

#include <QHash>

#include <algorithm>
#include <QLocale>

namespace zov::TxPiecesVente {

namespace {

// An article may have several rows marked principal; the lowest ID_ART_FOURN wins, the same choice
// as the MIN in SqlReappro, so both paths name the same supplier. The + 0 stops Firebird from
// walking the primary key index to sort.
const char* const kSqlPrincipal =
    "SELECT ID_ART_FOURN, ID_TIERS FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND PRINCIPAL = TRUE "
    "ORDER BY ID_ART_FOURN + 0 ROWS 1";

// Trimmed and upper-cased; blank is the company; anything else is refused.
QString ModeNormalise(const QString& mode)
{
    // " client " becomes "CLIENT", so the rest of this code can compare modes exactly.
    QString m = QLocale().toUpper(Rogner(mode));
    if (m.isEmpty())
        m = QStringLiteral("SOCIETE");
    if (m != QLatin1String("SOCIETE") && m != QLatin1String("CLIENT") && m != QLatin1String("FOURNISSEUR"))
        throw EZov(Traduire(QStringLiteral("Le mode de livraison est la société, un client ou le fournisseur.")));
    return m;
}

// Code and name of a supplier, kept together so that ProposerAchatsCommandes can cache them by id.
struct TxTiersLu {
    QString Code;
    QString Nom;
};

// An unknown id gives two empty texts and no error. ROWS 1 keeps a single address should several
// be marked as the main billing one.
TxTiersLu LireFournisseur(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.CODE, A.NOM FROM TIERS T LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS "
        "AND A.FACTURATION_PRINCIPALE IS TRUE WHERE T.ID_TIERS = ? ORDER BY A.ID_ADRESSE ROWS 1"));
    q->Lier(0, id);
    TxTiersLu t;
    if (q->Ouvrir()) {
        t.Code = Rogner(q->Champ(0).Texte());
        t.Nom = Rogner(q->Champ(1).Texte());
    }
    // A supplier without a billing address or without a name on it is shown by its code.
    if (t.Nom.isEmpty())
        t.Nom = t.Code;
    return t;
}

// Checked before anything is proposed; a cancelled order gives nothing.
TxPieceVente CommandeClient(qint64 id)
{
    // Charger reports a missing document through Existant, so it must be tested before the type or
    // the state means anything.
    TxPieceVente c = Charger(id);
    if (!c.Existant)
        throw EZov(Traduire(QStringLiteral("Une des commandes n'existe plus.")));
    // The kind of a document is the program's own word, lowered after a colon.
    if (c.EstAchat() || !c.EstCommande())
        throw EZov(TxPhrase::DuProgramme(Format(Traduire(QStringLiteral("%s %s n'est pas une commande client.")),
                                                {LibelleType(c.TypePiece), c.NumeroAffiche()})));
    // A draft has no number yet, and the supplier order has to quote the customer order's number.
    if (c.EstBrouillon())
        throw EZov(TxPhrase::DuProgramme(
            Format(Traduire(QStringLiteral("%s en brouillon : enregistrez-la d'abord, elle aura son numéro.")),
                   {LibelleType(c.TypePiece)})));
    return c;
}

// One draft supplier order per supplier, kept in the order first met.
struct TxCommandeFournisseur {
    int32_t IdFournisseur = 0;
    TxPieceVente Piece;
    int32_t IdClient = 0; // first customer met
    // Once set it stays set; the order then has no single delivery address.
    bool PlusieursClients = false;
};

// Returns an index rather than a reference because appending can move the elements. Callers take
// their reference after this call and must not keep it past the next one. The mode and the subject
// are used only when a new order is made.
int IndexFournisseur(QVector<TxCommandeFournisseur>& commandes, int32_t idFournisseur, const QString& mode,
                     const QString& objet)
{
    // A linear search is enough for the few suppliers of a run, and it keeps the orders in the
    // order first met, which is also the order of the returned ids.
    for (int i = 0; i < commandes.size(); ++i)
        if (commandes[i].IdFournisseur == idFournisseur)
            return i;
    TxCommandeFournisseur c;
    c.IdFournisseur = idFournisseur;
    c.Piece = NouvellePourFournisseur(idFournisseur, QStringLiteral("CDEFOU"));
    c.Piece.ModeLivraison = mode;
    c.Piece.Objet = objet;
    commandes << c;
    return int(commandes.size()) - 1;
}

// Proposals in sales units for orders, in storage units for stock rows: the
// same conversion to purchase units serves both.
TxLigneVente LigneAchat(const TxPieceVente& commande, const TxPropositionAchat& p, const QString& mode)
{
    // The general filling comes first; the order, quantity, depot and destination set below then
    // replace whatever it put there.
    TxLigneVente l;
    RemplirLigneAchat(l, p.IdArticle, p.IdFournisseur, p.IdLigneGamme1, p.IdLigneGamme2);
    // Numbered from the lines already present, 1 for the first, so the caller must append the line
    // before asking for the next one.
    l.Ordre = int32_t(commande.Lignes.size()) + 1;
    // Goes through storage units. For a customer order proposal of 3 sales units, at 4 storage
    // units per sales unit and 6 per purchase unit, 3 * 4 / 6 gives 2 purchase units.
    l.Quantite = p.Propose * RatioStockageVente(p.IdArticle) / RatioStockageAchat(p.IdArticle, p.IdFournisseur);
    l.IdDepot = p.IdDepot;
    l.Destination = mode;
    return l;
}

// The filter shared by both creating functions. A quantity up to 0.00005 counts as nothing,
// because repeated subtraction on doubles can leave a tiny remainder instead of zero.
bool AProposer(const TxPropositionAchat& p)
{
    return p.IdFournisseur > 0 && p.Propose > 0.00005 && p.IdArticle > 0;
}

} // namespace

// For display only: blank or unknown text reads as the company and raises no error, whereas
// ModeNormalise refuses unknown text.
QString LibelleModeLivraison(const QString& mode)
{
    const QString m = Rogner(mode);
    if (m.compare(QLatin1String("CLIENT"), Qt::CaseInsensitive) == 0)
        return Traduire(QStringLiteral("Chez le client (livraison directe)"));
    if (m.compare(QLatin1String("FOURNISSEUR"), Qt::CaseInsensitive) == 0)
        return Traduire(QStringLiteral("Enlèvement chez le fournisseur"));
    return Traduire(QStringLiteral("À la société"));
}

// Gives 0 when the article has no principal supplier, which the callers treat as "no supplier".
int32_t FournisseurPrincipal(int32_t idArticle)
{
    if (idArticle <= 0)
        return 0;
    auto q = Connexion().Requete(QString::fromLatin1(kSqlPrincipal));
    q->Lier(0, idArticle);
    return q->Ouvrir() ? q->Champ(1).Entier() : 0;
}

QVector<TxPropositionAchat> ProposerAchatsCommandes(const QVector<qint64>& idsCommandes, const QString& mode,
                                                    QVector<TxCodeLibelle>& sansFournisseur)
{
    QVector<TxPropositionAchat> r;
    // Emptied before any return or error, so the caller never sees the articles of an earlier run.
    sansFournisseur.clear();
    if (idsCommandes.isEmpty())
        return r;
    const QString m = ModeNormalise(mode);
    // Every order is checked before the first proposal.
    QVector<TxPieceVente> commandes;
    // A refused order throws here, so a bad id in the list stops the whole run and no partial
    // proposals are returned.
    for (qint64 id : idsCommandes)
        commandes << CommandeClient(id);

    // Each supplier is read once, however many lines name it.
    QHash<int32_t, TxTiersLu> fournisseurs;
    QHash<QString, double> manques; // shortfall per article/depot/variant, shared by the run
    for (const TxPieceVente& c : commandes) {
        // A cancelled order is skipped without an error, unlike a draft or a document of another
        // type, which CommandeClient refuses.
        if (Rogner(c.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0)
            continue;
        for (const TxLigneVente& l : c.Lignes) {
            // Only real article lines are bought. Lines with a parent order of 1 or more are the
            // components of another line, and lines marked NonCompris are left out too.
            if (!l.EstArticle() || l.IdArticle <= 0 || l.EstVide() || l.NonCompris || l.OrdreParent >= 1)
                continue;
            // Only what remains on the line is considered, so a line already fully served proposes
            // nothing.
            const double reste = l.Reste();
            if (reste <= 0.00005)
                continue;
            TxPropositionAchat p;
            p.IdArticle = l.IdArticle;
            p.Reference = l.Reference;
            p.Libelle = l.Libelle;
            p.Unite = l.Unite;
            p.IdCommande = c.Id;
            p.NumeroCommande = c.NumeroAffiche();
            p.IdLigne = l.Id;
            p.IdTiersClient = c.IdTiers;
            p.IdLigneGamme1 = l.IdLigneGamme1;
            p.IdLigneGamme2 = l.IdLigneGamme2;
            p.IdDepot = DepotDeLigne(c, l);
            p.Commande = reste;
            p.IdFournisseur = FournisseurPrincipal(l.IdArticle);
            // A line without a supplier still becomes a proposal, with supplier 0, so that it can
            // be shown; AProposer drops it later unless a supplier has been filled in.
            if (p.IdFournisseur > 0) {
                if (!fournisseurs.contains(p.IdFournisseur))
                    fournisseurs.insert(p.IdFournisseur, LireFournisseur(p.IdFournisseur));
                p.CodeFournisseur = fournisseurs[p.IdFournisseur].Code;
                p.NomFournisseur = fournisseurs[p.IdFournisseur].Nom;
            } else {
                // The list names each article once, even when several orders or lines ask for it.
                bool deja = false;
                for (const auto& s : sansFournisseur)
                    deja = deja || s.Donnee == l.IdArticle;
                if (!deja) {
                    TxCodeLibelle s;
                    s.Code = l.Reference;
                    s.Libelle = l.Libelle;
                    s.Donnee = l.IdArticle;
                    sansFournisseur << s;
                }
            }
            // What the depot will have once expected supplier goods are in and customer orders are
            // served, for this exact variant, with no variant counted as 0. The result is in
            // storage units and is negative when there is a shortfall.
            const double disponible = Connexion().ScalaireReel(
                QStringLiteral("SELECT SUM(STOCK_PHYSIQUE + RELIQUAT_FOURNISSEUR - RELIQUAT_CLIENT) FROM STOCK "
                               "WHERE ID_ARTICLE = ? AND ID_DEPOT = ? AND COALESCE(ID_LIGNE_GAMME_1, 0) = ? "
                               "AND COALESCE(ID_LIGNE_GAMME_2, 0) = ?"),
                {p.IdArticle, p.IdDepot, p.IdLigneGamme1, p.IdLigneGamme2}, 0);
            const double ratio = RatioStockageVente(p.IdArticle);
            // The customer backlog in the figure above already includes this line, so its
            // remainder is added back to show the stock available to it, in sales units.
            p.Stock = disponible / ratio + reste;
            // Goods sent straight to the customer never pass through the depot, so the stock is
            // ignored and the whole remainder is proposed.
            if (m == QLatin1String("CLIENT")) {
                p.Propose = reste;
            } else {
                // The shortfall belongs to an article, depot and variant pair, not to a line,
                // hence a key made of all four ids.
                const QString cle = QStringLiteral("%1/%2/%3/%4")
                                        .arg(p.IdArticle)
                                        .arg(p.IdDepot)
                                        .arg(p.IdLigneGamme1)
                                        .arg(p.IdLigneGamme2);
                // Computed at the first line that meets the key and then only reduced; a depot
                // that is not short gives 0.
                if (!manques.contains(cle))
                    manques.insert(cle, std::max(0.0, -disponible) / ratio);
                // Each line takes its share of what is still missing. With 5 in stock and two
                // lines of 4, at a ratio of 1, availability is 5 - 8 = -3: the first line proposes
                // 3, the second 0, and 3 are bought in total.
                p.Propose = std::min(reste, manques[cle]);
                manques[cle] -= p.Propose;
            }
            // Added even when nothing is proposed, so that the caller can show lines covered by
            // the stock.
            r << p;
        }
    }
    return r;
}

// Works from the rows as given, whatever changed them since they were proposed. The first loop
// only builds records in memory, so an error raised there leaves no supplier order saved.
QVector<qint64> CreerCommandesFournisseurs(const QVector<TxPropositionAchat>& propositions, const QString& mode)
{
    const QString m = ModeNormalise(mode);
    QHash<qint64, TxPieceVente> commandesClients;
    QVector<TxCommandeFournisseur> commandes;
    for (const TxPropositionAchat& p : propositions) {
        if (!AProposer(p))
            continue;
        // The customer orders are loaded again for their number and address, once each, because a
        // proposal carries neither the address nor any proof that the order still exists.
        if (!commandesClients.contains(p.IdCommande)) {
            TxPieceVente c = Charger(p.IdCommande);
            if (!c.Existant)
                throw EZov(Traduire(QStringLiteral("Une des commandes n'existe plus.")));
            commandesClients.insert(p.IdCommande, c);
        }
        const TxPieceVente& client = commandesClients[p.IdCommande];
        // This reference is used only until the next turn, where a new supplier may make the
        // vector grow.
        TxCommandeFournisseur& cf =
            commandes[IndexFournisseur(commandes, p.IdFournisseur, m, Traduire(QStringLiteral("Commandes clients")))];
        TxLigneVente l = LigneAchat(cf.Piece, p, m);
        // With direct delivery each line names its customer, which still holds when one supplier
        // order serves several of them.
        if (m == QLatin1String("CLIENT"))
            l.IdTiersDestination = p.IdTiersClient;
        // These two ids link the purchase line to the sales line it was bought for.
        l.IdPieceVenteOrigine = p.IdCommande;
        l.IdLigneVenteOrigine = p.IdLigne;
        cf.Piece.Lignes << l;

        const QString numero = client.NumeroAffiche();
        // The subject gathers the customer order numbers, each once. Comparing whole words
        // matters: a plain substring test would take 12 as already present in 123 and leave it
        // out.
        if (!numero.isEmpty() && !cf.Piece.Objet.split(QLatin1Char(' ')).contains(numero))
            cf.Piece.Objet += QLatin1Char(' ') + numero;
        // The first customer met lends the delivery address of its order; a different customer
        // later only raises the flag, and the second loop decides.
        if (cf.IdClient == 0) {
            cf.IdClient = p.IdTiersClient;
            cf.Piece.Livraison = client.Livraison;
        } else if (p.IdTiersClient != cf.IdClient) {
            cf.PlusieursClients = true;
        }
    }

    QVector<qint64> ids;
    for (TxCommandeFournisseur& cf : commandes) {
        // An address is kept only for direct delivery to a single customer; in the other cases one
        // customer's address would be wrong for the goods.
        if (m != QLatin1String("CLIENT") || cf.PlusieursClients)
            cf.Piece.Livraison.Vider();
        // Goods collected at the supplier's use the supplier's own address, which the order holds
        // as its billing address. This must follow the clearing above, which would otherwise wipe
        // it.
        if (m == QLatin1String("FOURNISSEUR"))
            cf.Piece.Livraison = cf.Piece.Facturation;
        // Totals are computed once all the lines are in and before saving, so that the stored
        // header agrees with its lines.
        cf.Piece.CalculerTotaux();
        ids << EnregistrerBrouillon(cf.Piece);
    }
    return ids;
}

// Both steps with no choice in between. The result is empty when nothing is missing or no article
// has a supplier; sansFournisseur then tells which articles were left out.
QVector<qint64> CommanderPourCommandes(const QVector<qint64>& idsCommandes, const QString& mode,
                                       QVector<TxCodeLibelle>& sansFournisseur)
{
    return CreerCommandesFournisseurs(ProposerAchatsCommandes(idsCommandes, mode, sansFournisseur), mode);
}

// Builds the query without an ORDER BY, so that callers can add their own. Mode 0 looks for
// negative physical stock, 1 for negative theoretical stock, 2 for stock under the minimum, and
// any other value for stock under the maximum.
QString SqlReappro(int32_t mode, int32_t idDepot, int32_t idFournisseur)
{
    // The level set on the depot's stock row wins over the article's. When neither exists the
    // value is NULL, the test "> 0" is not true, and the row is left out.
    const QString mini = QStringLiteral("COALESCE(S.STOCK_MINIMUM, A.STOCK_MINIMUM)");
    const QString maxi = QStringLiteral("COALESCE(S.STOCK_MAXIMUM, A.STOCK_MAXIMUM)");
    QString cible, base, condition;
    switch (mode) {
    case 0:
        cible = QStringLiteral("0");
        base = QStringLiteral("S.STOCK_PHYSIQUE");
        condition = QStringLiteral("S.STOCK_PHYSIQUE < 0");
        break;
    case 1:
        cible = QStringLiteral("0");
        base = QStringLiteral("S.STOCK_THEORIQUE");
        condition = QStringLiteral("S.STOCK_THEORIQUE < 0");
        break;
    case 2:
        cible = mini;
        base = QStringLiteral("S.STOCK_THEORIQUE");
        condition = mini + QStringLiteral(" > 0 AND S.STOCK_THEORIQUE < ") + mini;
        break;
    default:
        cible = maxi;
        base = QStringLiteral("S.STOCK_THEORIQUE");
        condition = maxi + QStringLiteral(" > 0 AND S.STOCK_THEORIQUE < ") + maxi;
        break;
    }
    // Target minus stock, positive for every row that meets the condition: a minimum of 10 with 4
    // in theoretical stock gives 6, and a stock of -3 with a target of 0 gives 3.
    const QString aCommander = QStringLiteral("(%1 - %2)").arg(cible, base);
    // The supplier joins are LEFT, so an article without a principal supplier is still listed,
    // with ID_FOURNISSEUR 0. The grouped table gives at most one supplier row per article, which
    // keeps a stock row from appearing twice.
    QString sql = QStringLiteral(
                      "SELECT S.ID_STOCK, S.ID_ARTICLE, S.ID_DEPOT, S.ID_LIGNE_GAMME_1, S.ID_LIGNE_GAMME_2, "
                      "A.CODE AS ARTICLE, A.LIBELLE, A.FAMILLE, D.CODE AS DEPOT, "
                      "NULLIF(TRIM(COALESCE(G1.NOM, '') || IIF(G2.NOM IS NULL, '', ' / ' || G2.NOM)), '') AS GAMME, "
                      "A.UNITE_STOCKAGE AS UNITE, S.STOCK_PHYSIQUE AS PHYSIQUE, S.RELIQUAT_CLIENT AS A_LIVRER, "
                      "S.RELIQUAT_FOURNISSEUR AS ATTENDU, S.STOCK_THEORIQUE AS THEORIQUE, %1 AS MINI, %2 AS MAXI, "
                      "CAST(%3 AS NUMERIC(15,4)) AS A_COMMANDER, COALESCE(AF.ID_TIERS, 0) AS ID_FOURNISSEUR, "
                      "VF.CODE AS FOURNISSEUR, VF.NOM AS FOURNISSEUR_NOM, AF.REFERENCE AS REF_FOURNISSEUR, "
                      "AF.DELAI_LIVRAISON AS DELAI, COALESCE(AF.MINI_COMMANDE, 0) AS MINI_COMMANDE, "
                      "COALESCE(AF.PRIX_ACHAT, 0) AS PRIX_ACHAT, "
                      "CAST(%3 * COALESCE(AF.PRIX_ACHAT, 0) AS NUMERIC(18,2)) AS MONTANT "
                      "FROM STOCK S JOIN ARTICLES A ON A.ID_ARTICLE = S.ID_ARTICLE "
                      "JOIN DEPOTS D ON D.ID_DEPOT = S.ID_DEPOT "
                      "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_1 "
                      "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_2 "
                      // The principal supplier row through a grouped derived table.
                      "LEFT JOIN (SELECT ID_ARTICLE, MIN(ID_ART_FOURN) AS ID_ART_FOURN FROM ARTICLES_FOURNISSEURS "
                      "WHERE PRINCIPAL = TRUE GROUP BY ID_ARTICLE) PF ON PF.ID_ARTICLE = S.ID_ARTICLE "
                      "LEFT JOIN ARTICLES_FOURNISSEURS AF ON AF.ID_ART_FOURN = PF.ID_ART_FOURN "
                      "LEFT JOIN V_FOURNISSEURS VF ON VF.ID_TIERS = AF.ID_TIERS "
                      "WHERE A.GESTION_STOCK = TRUE AND COALESCE(A.ACTIF, TRUE) = TRUE AND %4")
                      .arg(mini, maxi, aCommander, condition);
    // Only program integers enter the text.
    if (idDepot > 0)
        sql += QStringLiteral(" AND S.ID_DEPOT = ") + QString::number(idDepot);
    // With this filter, articles without a principal supplier disappear, since a NULL supplier
    // equals no id.
    if (idFournisseur > 0)
        sql += QStringLiteral(" AND AF.ID_TIERS = ") + QString::number(idFournisseur);
    return sql;
}

// One proposal per stock row, so an article short in two depots gives two. There is no customer
// order behind them, and the order ids stay at their defaults.
QVector<TxPropositionAchat> PropositionsReappro(int32_t mode, int32_t idDepot, int32_t idFournisseur)
{
    QVector<TxPropositionAchat> r;
    auto q = Connexion().Requete(SqlReappro(mode, idDepot, idFournisseur) +
                                 QStringLiteral(" ORDER BY VF.CODE, A.CODE, D.CODE"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        TxPropositionAchat p;
        p.IdArticle = q->Champ(QStringLiteral("ID_ARTICLE")).Entier();
        p.Reference = Rogner(q->Champ(QStringLiteral("ARTICLE")).Texte());
        p.Libelle = q->Champ(QStringLiteral("LIBELLE")).Texte();
        p.Unite = Rogner(q->Champ(QStringLiteral("UNITE")).Texte());
        p.IdFournisseur = q->Champ(QStringLiteral("ID_FOURNISSEUR")).Entier();
        p.CodeFournisseur = Rogner(q->Champ(QStringLiteral("FOURNISSEUR")).Texte());
        p.NomFournisseur = Rogner(q->Champ(QStringLiteral("FOURNISSEUR_NOM")).Texte());
        p.IdDepot = q->Champ(QStringLiteral("ID_DEPOT")).Entier();
        p.IdLigneGamme1 = q->Champ(QStringLiteral("ID_LIGNE_GAMME_1")).Entier();
        p.IdLigneGamme2 = q->Champ(QStringLiteral("ID_LIGNE_GAMME_2")).Entier();
        p.Commande = q->Champ(QStringLiteral("A_COMMANDER")).Double();
        p.Stock = q->Champ(QStringLiteral("THEORIQUE")).Double();
        // The need itself stays in Commande, so a caller can compare it with the quantity actually
        // proposed.
        p.Propose = p.Commande;
        const double miniCommande = q->Champ(QStringLiteral("MINI_COMMANDE")).Double();
        // The supplier's minimum order raises a small need: 4 needed with a minimum of 10 proposes
        // 10, while 12 needed stays 12.
        if (miniCommande > 0 && miniCommande > p.Propose)
            p.Propose = miniCommande;
        if (p.Propose > 0.00005)
            r << p;
    }
    return r;
}

// Groups by supplier like CreerCommandesFournisseurs, but always delivers to the company and links
// no line to a sales document.
QVector<qint64> CreerCommandesReappro(const QVector<TxPropositionAchat>& propositions)
{
    const QString m = QStringLiteral("SOCIETE");
    QVector<TxCommandeFournisseur> commandes;
    for (const TxPropositionAchat& p : propositions) {
        if (!AProposer(p))
            continue;
        TxCommandeFournisseur& cf =
            commandes[IndexFournisseur(commandes, p.IdFournisseur, m, Traduire(QStringLiteral("Réapprovisionnement")))];
        // The line is built from the current line count and appended at once, which gives
        // consecutive order numbers.
        cf.Piece.Lignes << LigneAchat(cf.Piece, p, m);
    }
    QVector<qint64> ids;
    for (TxCommandeFournisseur& cf : commandes) {
        // Cleared so that the order carries no delivery address, as for customer needs delivered
        // to the company.
        cf.Piece.Livraison.Vider();
        cf.Piece.CalculerTotaux();
        ids << EnregistrerBrouillon(cf.Piece);
    }
    return ids;
}

} // namespace zov::TxPiecesVente
