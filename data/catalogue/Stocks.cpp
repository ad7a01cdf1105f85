/*
 * Records stock movements through SP_MOUVEMENT_STOCK and reads an article's levels, thresholds,
 * batches, serial numbers and storage places from the tables. Results are read by column position,
 * so a SELECT list and the Champ(n) calls under it change together. Theoretical and available
 * quantities are computed here from the stored ones. Threshold and storage place writes run in
 * DansTransaction, whereas Mouvementer leaves the transaction to its caller. PieceDuMouvement
 * starts from SourceDuMouvement, and the per-depot batch and serial lists filter the article-wide
 * ones.
 */
#include "data/catalogue/Stocks.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Gammes.h"

#include <algorithm>

namespace zov {

namespace {

// An id of 0 or below means none and is sent as NULL, so no row is looked up under id 0.
QVariant Id64OuNull(int64_t id) { return id > 0 ? QVariant(qlonglong(id)) : QVariant(); }

// Tests for empty without trimming: a text made of spaces is sent as it stands.
QVariant TexteNonVide(const QString& texte) { return texte.isEmpty() ? QVariant() : QVariant(texte); }

// Trims and ignores case, so a code padded with blanks by a CHAR column still matches.
bool EstGenre(const QString& type, const char* genre) { return Rogner(type).compare(QLatin1String(genre), Qt::CaseInsensitive) == 0; }

// Theoretical and available from the four stored quantities.
template <class T>
void Calculer(T& s)
{
    // With 10 in stock, 5 expected from suppliers, 3 owed to customers and 2 reserved, theoretical
    // is 12 and available is 8. Reservations do not lower the theoretical stock, nor do
    // outstanding orders change the available one.
    s.Theorique = s.Physique + s.ReliquatFournisseur - s.ReliquatClient;
    s.Disponible = s.Physique - s.Reserve;
}

} // namespace

// PieceDuMouvement fills Numero when it finds the row in PIECES_STOCK, so an empty number means
// there is no stock document to cancel. Etat is not looked at: a caller that cares about the state
// tests it itself.
bool TxPieceDuMouvement::Annulable() const
{
    if (IdPiece <= 0 || Numero.isEmpty())
        return false;
    return EstGenre(TypeDoc, "ENTSTK") || EstGenre(TypeDoc, "SORSTK") || EstGenre(TypeDoc, "TRFDEP")
        || EstGenre(TypeDoc, "BONFAB");
}

// The order is the procedure's own. Mouvementer removes five of these values by index, so adding
// or moving one here also means changing its statement and its three remove calls.
QVariantList TxStocks::Parametres(const TxAppelMouvement& a)
{
    // The unit goes out trimmed and in capitals: " vente" becomes "VENTE", and a blank one becomes
    // "STOCK".
    QString unite = Rogner(a.Unite).toUpper();
    if (unite.isEmpty())
        unite = QStringLiteral("STOCK");
    // A zero valuation becomes NULL rather than a unit value of 0, which leaves the valuation to
    // the procedure. An expiry without a day is NULL too.
    return {
        a.IdArticle,
        a.IdDepot,
        IdOuNull(a.IdLigneGamme1),
        IdOuNull(a.IdLigneGamme2),
        a.TypeMvt,
        QVariant::fromValue(qint16(a.Sens)),
        a.Motif,
        QVariant::fromValue(a.DateMvt),
        a.Quantite,
        unite,
        a.Valorisation.EstNul() ? QVariant() : QVariant(a.Valorisation.VersDouble()),
        TexteNonVide(a.TypeDoc),
        Id64OuNull(a.IdDoc),
        Id64OuNull(a.IdLigne),
        QVariant(),
        QVariant(),
        QVariant(),
        Id64OuNull(a.IdLot),
        TexteNonVide(a.NumeroLot),
        a.Peremption.Jours() > 0 ? QVariant(a.Peremption.VersDate()) : QVariant(),
        Id64OuNull(a.IdSerie),
        TexteNonVide(a.NumeroSerie),
        QVariant(),
        Id64OuNull(a.MvtLie),
        QVariant(),
        a.MajReliquat,
        a.MemoriserPa,
    };
}

TxResultatMouvement TxStocks::Mouvementer(const TxAppelMouvement& appel)
{
    // Comes back as it is here, with IdMouvement at 0, when the call yields no row.
    TxResultatMouvement r;
    // NULL values keep the type the procedure declares for their position.
    auto q = Connexion().Requete(QStringLiteral(
        "EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, NULL, "
        "?, ?, ?, ?, ?, NULL, ?, NULL, ?, ?)"));
    // Of the 27 values, 22 stay to be bound: one for each question mark of the statement.
    QVariantList valeurs = Parametres(appel);
    // Positions 15-17, 23 and 25 are written in the statement.
    valeurs.remove(24);
    // Removing from the highest index down keeps the lower ones right: taking out 14 to 16 first
    // would shift the entries at 22 and 24.
    valeurs.remove(22);
    valeurs.remove(14, 3);
    q->LierPositions(valeurs);
    if (!q->Ouvrir())
        return r;
    r.IdMouvement = q->Champ(0).Entier64();
    r.CoutUnitaire = q->Champ(1).Devise();
    r.StockApres = q->Champ(2).Double();
    return r;
}

// True means that the movement exists, not that it has a document behind it. Both outputs are
// cleared first, so a failed search leaves no value from an earlier call.
bool TxStocks::SourceDuMouvement(int64_t idMouvement, QString& typeDoc, int64_t& idDoc)
{
    typeDoc.clear();
    idDoc = 0;
    if (idMouvement <= 0)
        return false;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT TYPE_DOC_SOURCE, ID_DOC_SOURCE FROM MOUVEMENTS_STOCK WHERE ID_MOUVEMENT = ?"));
    q->Lier(0, qlonglong(idMouvement));
    if (!q->Ouvrir())
        return false;
    typeDoc = Rogner(q->Champ(0).Texte());
    idDoc = q->Champ(1).Entier64();
    return true;
}

// Also returns true for a movement without a document, with IdPiece at 0 or below and no number:
// callers look at IdPiece before using the rest.
bool TxStocks::PieceDuMouvement(int64_t idMouvement, TxPieceDuMouvement& piece)
{
    piece = TxPieceDuMouvement();
    if (!SourceDuMouvement(idMouvement, piece.TypeDoc, piece.IdPiece))
        return false;
    if (piece.IdPiece <= 0)
        return true;
    // The type is matched along with the id, so a document of another type is not taken for this
    // one. Without a match Numero and Etat stay empty, which makes Annulable false.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT NUMERO, ETAT FROM PIECES_STOCK WHERE ID_PIECE = ? AND TYPE_PIECE = ?"));
    q->LierPositions({qlonglong(piece.IdPiece), piece.TypeDoc});
    if (q->Ouvrir()) {
        piece.Numero = Rogner(q->Champ(0).Texte());
        piece.Etat = Rogner(q->Champ(1).Texte());
    }
    piece.NbLignesValides = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(DISTINCT ID_LIGNE_SOURCE) FROM MOUVEMENTS_STOCK "
                       "WHERE TYPE_DOC_SOURCE = ? AND ID_DOC_SOURCE = ? AND ETAT = 'VALIDE'"),
        {piece.TypeDoc, qlonglong(piece.IdPiece)}, 0);
    return true;
}

// ---------------------------------------------------------------------------

QVector<TxStockDepot> TxStocks::ParDepot(int32_t idArticle)
{
    // An active depot is listed even with no stock row, thanks to the left joins; an inactive one
    // appears when one of its summed quantities is not zero. The quantities add up every range
    // combination, while the thresholds come from the row without combination.
    QVector<TxStockDepot> r;
    // The sums per depot and the row without combination, each joined on
    // the depot key; read for every line a stock document takes, its
    // statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT D.ID_DEPOT, D.CODE, D.LIBELLE, D.PRINCIPAL, D.ACTIF, S.PHYSIQUE, S.RC, S.RF, S.RESERVE, "
        "T.STOCK_MINIMUM, T.STOCK_MAXIMUM "
        "FROM DEPOTS D "
        "LEFT JOIN (SELECT ID_DEPOT, SUM(STOCK_PHYSIQUE) AS PHYSIQUE, SUM(RELIQUAT_CLIENT) AS RC, "
        "  SUM(RELIQUAT_FOURNISSEUR) AS RF, SUM(RESERVE_CLIENT) AS RESERVE FROM STOCK WHERE ID_ARTICLE = :A "
        "  GROUP BY ID_DEPOT) S ON S.ID_DEPOT = D.ID_DEPOT "
        "LEFT JOIN STOCK T ON T.ID_ARTICLE = :A AND T.ID_DEPOT = D.ID_DEPOT "
        "  AND T.ID_LIGNE_GAMME_1 IS NULL AND T.ID_LIGNE_GAMME_2 IS NULL "
        "WHERE D.ACTIF OR COALESCE(S.PHYSIQUE, 0) <> 0 OR COALESCE(S.RC, 0) <> 0 OR COALESCE(S.RF, 0) <> 0 "
        "  OR COALESCE(S.RESERVE, 0) <> 0 "
        "ORDER BY D.PRINCIPAL DESC, D.CODE"));
    q->Lier(QStringLiteral("A"), idArticle);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxStockDepot s;
        s.IdDepot = q->Champ(0).Entier();
        s.CodeDepot = Rogner(q->Champ(1).Texte());
        s.LibelleDepot = Rogner(q->Champ(2).Texte());
        s.Principal = q->Champ(3).Booleen();
        s.Actif = q->Champ(4).Booleen();
        s.Physique = q->Champ(5).Double();
        s.ReliquatClient = q->Champ(6).Double();
        s.ReliquatFournisseur = q->Champ(7).Double();
        s.Reserve = q->Champ(8).Double();
        // One threshold column filled is enough, and a stored 0 counts as set: this flag tells it
        // from a depot without thresholds of its own.
        s.AvecSeuils = !q->Champ(9).EstNull() || !q->Champ(10).EstNull();
        s.StockMinimum = q->Champ(9).Double();
        s.StockMaximum = q->Champ(10).Double();
        Calculer(s);
        r.push_back(s);
    }
    return r;
}

// A minimum of 50 with a maximum of 20 is refused; 20 and 20 passes, and so does 50 with a maximum
// of 0.
QString TxStocks::RefusSeuils(double minimum, double maximum)
{
    if (maximum <= 0 || minimum <= maximum)
        return {};
    return Format(Traduire(QStringLiteral("Le stock minimum (%s) dépasse le stock maximum (%s).")),
                  {FormaterAuPlus(minimum, 4), FormaterAuPlus(maximum, 4)});
}

void TxStocks::EnregistrerSeuils(int32_t idArticle, int32_t idDepot, bool avecSeuils, double minimum, double maximum)
{
    // Checked before the transaction opens, so a refusal has written nothing. Without thresholds
    // the numbers received are ignored and not checked.
    if (const QString refus = avecSeuils ? RefusSeuils(minimum, maximum) : QString(); !refus.isEmpty())
        throw EZov(refus);
    // NULL, not 0, removes a threshold: the stock situation then falls back on the article's own
    // through COALESCE, where a 0 would hide it.
    const QVariant min = avecSeuils ? QVariant(minimum) : QVariant();
    const QVariant max = avecSeuils ? QVariant(maximum) : QVariant();
    Connexion().DansTransaction([&] {
        // Thresholds live on the row without combination. An article stocked by combination may
        // have none in this depot, in which case one is inserted with the thresholds alone.
        const int n = Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ? "
                           "AND ID_LIGNE_GAMME_1 IS NULL AND ID_LIGNE_GAMME_2 IS NULL"),
            {idArticle, idDepot}, 0);
        if (n > 0)
            Connexion().Executer(
                QStringLiteral("UPDATE STOCK SET STOCK_MINIMUM = ?, STOCK_MAXIMUM = ? WHERE ID_ARTICLE = ? AND ID_DEPOT = ? "
                               "AND ID_LIGNE_GAMME_1 IS NULL AND ID_LIGNE_GAMME_2 IS NULL"),
                {min, max, idArticle, idDepot});
        else
            Connexion().Executer(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_MINIMUM, STOCK_MAXIMUM) "
                                                "VALUES (?, ?, ?, ?)"),
                                 {idArticle, idDepot, min, max});
    });
}

QVector<TxLotEnStock> TxStocks::Lots(int32_t idArticle, bool avecEpuises)
{
    QVector<TxLotEnStock> r;
    // Batches with something left come first, the earliest expiry leading and undated ones after
    // the dated, then the exhausted ones. The cast gives the bare parameter a type, which the
    // engine cannot infer in that place.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT L.ID_LOT, L.ID_DEPOT, D.CODE, L.NUMERO_LOT, L.QUANTITE_RESTANTE, L.QUANTITE_ENTREE, L.SOLDE, "
        "L.DATE_PEREMPTION, L.PRIX_ACHAT FROM ARTICLES_LOTS L JOIN DEPOTS D ON D.ID_DEPOT = L.ID_DEPOT "
        "WHERE L.ID_ARTICLE = ? AND (CAST(? AS BOOLEAN) OR L.QUANTITE_RESTANTE > 0) "
        "ORDER BY CASE WHEN L.QUANTITE_RESTANTE > 0 THEN 0 ELSE 1 END, "
        "CASE WHEN L.DATE_PEREMPTION IS NULL THEN 1 ELSE 0 END, L.DATE_PEREMPTION, L.ID_LOT"));
    q->LierPositions({idArticle, avecEpuises});
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxLotEnStock l;
        l.IdLot = q->Champ(0).Entier64();
        l.IdDepot = q->Champ(1).Entier();
        l.CodeDepot = Rogner(q->Champ(2).Texte());
        l.NumeroLot = Rogner(q->Champ(3).Texte());
        l.Restante = q->Champ(4).Double();
        l.QuantiteEntree = q->Champ(5).Double();
        // A batch with nothing left counts as closed even if its stored flag says otherwise.
        l.Solde = q->Champ(6).Booleen() || l.Restante <= 0;
        l.Peremption = q->Champ(7).Date();
        l.PrixAchat = q->Champ(8).Devise();
        r.push_back(l);
    }
    return r;
}

QVector<TxSerieEnStock> TxStocks::Series(int32_t idArticle, bool avecSortis)
{
    QVector<TxSerieEnStock> r;
    // A NULL SORTI counts as still in stock. The left joins keep a serial number that has no depot
    // or no exit movement; the exit date comes from that movement, not from the serial's row.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT S.ID_SERIE, S.ID_DEPOT, D.CODE, S.NUMERO_SERIE, S.DATE_ENTREE, S.SORTI, M.DATE_MVT, S.PRIX_ACHAT "
        "FROM ARTICLES_SERIES S LEFT JOIN DEPOTS D ON D.ID_DEPOT = S.ID_DEPOT "
        "LEFT JOIN MOUVEMENTS_STOCK M ON M.ID_MOUVEMENT = S.ID_MOUVEMENT_SORTIE "
        "WHERE S.ID_ARTICLE = ? AND (CAST(? AS BOOLEAN) OR S.SORTI IS NULL OR S.SORTI = FALSE) "
        "ORDER BY CASE WHEN S.SORTI THEN 1 ELSE 0 END, D.CODE, S.NUMERO_SERIE"));
    q->LierPositions({idArticle, avecSortis});
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxSerieEnStock s;
        s.IdSerie = q->Champ(0).Entier64();
        s.IdDepot = q->Champ(1).Entier();
        s.CodeDepot = Rogner(q->Champ(2).Texte());
        s.NumeroSerie = Rogner(q->Champ(3).Texte());
        s.DateEntree = q->Champ(4).Date();
        s.Sorti = q->Champ(5).Booleen();
        s.DateSortie = q->Champ(6).Date();
        s.PrixAchat = q->Champ(7).Devise();
        r.push_back(s);
    }
    return r;
}

// Filters the article's list in memory, so the order of Lots, earliest expiry first, holds here
// too and exhausted batches are left out.
QVector<TxLotEnStock> TxStocks::LotsDuDepot(int32_t idArticle, int32_t idDepot)
{
    QVector<TxLotEnStock> r;
    for (const TxLotEnStock& l : Lots(idArticle, false))
        if (l.IdDepot == idDepot)
            r.push_back(l);
    return r;
}

// Same filter over Series, without the serial numbers already gone out.
QVector<TxSerieEnStock> TxStocks::SeriesDuDepot(int32_t idArticle, int32_t idDepot)
{
    QVector<TxSerieEnStock> r;
    for (const TxSerieEnStock& s : Series(idArticle, false))
        if (s.IdDepot == idDepot)
            r.push_back(s);
    return r;
}

QVector<TxEmplacementArticle> TxStocks::Emplacements(int32_t idArticle)
{
    QVector<TxEmplacementArticle> r;
    // The depot is that of the storage place itself; the link table holds just the article and the
    // place.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT E.ID_EMPLACEMENT, E.ID_DEPOT, D.CODE, E.CODE, E.LIBELLE FROM ARTICLES_EMPLACEMENTS AE "
        "JOIN EMPLACEMENTS E ON E.ID_EMPLACEMENT = AE.ID_EMPLACEMENT JOIN DEPOTS D ON D.ID_DEPOT = E.ID_DEPOT "
        "WHERE AE.ID_ARTICLE = ? ORDER BY D.CODE, E.CODE"));
    q->Lier(0, idArticle);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxEmplacementArticle e;
        e.IdEmplacement = q->Champ(0).Entier();
        e.IdDepot = q->Champ(1).Entier();
        e.CodeDepot = Rogner(q->Champ(2).Texte());
        e.Code = Rogner(q->Champ(3).Texte());
        e.Libelle = Rogner(q->Champ(4).Texte());
        r.push_back(e);
    }
    return r;
}

// Linking twice is harmless: MATCHING finds the existing pair and updates it instead of adding a
// second row.
void TxStocks::LierEmplacement(int32_t idArticle, int32_t idEmplacement)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO ARTICLES_EMPLACEMENTS (ID_ARTICLE, ID_EMPLACEMENT) "
                                            "VALUES (?, ?) MATCHING (ID_ARTICLE, ID_EMPLACEMENT)"),
                             {idArticle, idEmplacement});
    });
}

void TxStocks::DelierEmplacement(int32_t idArticle, int32_t idEmplacement)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(
            QStringLiteral("DELETE FROM ARTICLES_EMPLACEMENTS WHERE ID_ARTICLE = ? AND ID_EMPLACEMENT = ?"),
            {idArticle, idEmplacement});
    });
}

// Adds up the rows of every range combination in the depot; PhysiqueCombinaison reads a single
// one.
double TxStocks::PhysiqueDepot(int32_t idArticle, int32_t idDepot)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT SUM(STOCK_PHYSIQUE) FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ?"));
    q->LierPositions({idArticle, idDepot});
    return q->Ouvrir() ? q->Champ(0).Double() : 0;
}

double TxStocks::PhysiqueCombinaison(int32_t idArticle, int32_t idDepot, int32_t idLigneGamme1, int32_t idLigneGamme2)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT STOCK_PHYSIQUE FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ? "
        "AND COALESCE(ID_LIGNE_GAMME_1, 0) = ? AND COALESCE(ID_LIGNE_GAMME_2, 0) = ?"));
    // On both sides 0 stands for no range line: the COALESCE turns a stored NULL into 0, and a
    // negative id is raised to 0. Ids 0 and 0 thus read the row without combination.
    q->LierPositions({idArticle, idDepot, std::max(0, idLigneGamme1), std::max(0, idLigneGamme2)});
    return q->Ouvrir() ? q->Champ(0).Double() : 0;
}

QVector<TxStockCombinaison> TxStocks::ParCombinaison(int32_t idArticle, int32_t idDepot)
{
    // Filled in two passes: first the combinations defined for the article, so those without stock
    // show at zero, then the quantities found in STOCK.
    QVector<TxStockCombinaison> r;
    for (const TxCombinaisonArticle& c : TxCombinaisonsArticle::Lire(idArticle)) {
        TxStockCombinaison s;
        s.IdLigneGamme1 = c.Id1;
        s.IdLigneGamme2 = c.Id2;
        s.Libelle = c.Libelle;
        s.CodeBarre = Rogner(c.CodeBarre);
        r.push_back(s);
    }
    // The depot is bound twice: a value of 0 or below makes the first test true and lifts the
    // filter. Rows without a first range line stay out.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT COALESCE(ID_LIGNE_GAMME_1, 0), COALESCE(ID_LIGNE_GAMME_2, 0), SUM(STOCK_PHYSIQUE), SUM(RELIQUAT_CLIENT), "
        "SUM(RELIQUAT_FOURNISSEUR), SUM(RESERVE_CLIENT) FROM STOCK "
        "WHERE ID_ARTICLE = ? AND ID_LIGNE_GAMME_1 IS NOT NULL AND (? <= 0 OR ID_DEPOT = ?) "
        "GROUP BY 1, 2"));
    q->LierPositions({idArticle, idDepot, idDepot});
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        const int32_t g1 = q->Champ(0).Entier();
        const int32_t g2 = q->Champ(1).Entier();
        auto it = std::find_if(r.begin(), r.end(),
                               [&](const TxStockCombinaison& s) { return s.IdLigneGamme1 == g1 && s.IdLigneGamme2 == g2; });
        // Stock may exist for a combination that is not in the article's list. It is added with
        // its own label rather than dropped, so its quantities still show.
        if (it == r.end()) {
            TxStockCombinaison s;
            s.IdLigneGamme1 = g1;
            s.IdLigneGamme2 = g2;
            s.Libelle = TxGammes::LibelleCombinaison(g1, g2);
            r.push_back(s);
            // push_back may have moved the array, so the iterator is taken again before it is
            // written through.
            it = r.end() - 1;
        }
        it->Physique = q->Champ(2).Double();
        it->ReliquatClient = q->Champ(3).Double();
        it->ReliquatFournisseur = q->Champ(4).Double();
        it->Reserve = q->Champ(5).Double();
        Calculer(*it);
    }
    return r;
}

TxSituationArticle TxStocks::Situation(int32_t idArticle)
{
    // An id of 0 or below, or an unknown article, gives this blank record back. Depots stays empty
    // here: a caller that wants the detail fills it from ParDepot.
    TxSituationArticle r;
    if (idArticle <= 0)
        return r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT A.GESTION_STOCK, A.UNITE_STOCKAGE, A.UNITE_VENTE, "
        "(SELECT SUM(STOCK_PHYSIQUE) FROM STOCK S WHERE S.ID_ARTICLE = A.ID_ARTICLE), "
        "(SELECT SUM(RELIQUAT_CLIENT) FROM STOCK S WHERE S.ID_ARTICLE = A.ID_ARTICLE), "
        "(SELECT SUM(RELIQUAT_FOURNISSEUR) FROM STOCK S WHERE S.ID_ARTICLE = A.ID_ARTICLE) "
        "FROM ARTICLES A WHERE A.ID_ARTICLE = ?"));
    q->Lier(0, idArticle);
    if (!q->Ouvrir())
        return r;
    r.Gere = q->Champ(0).Booleen();
    r.Unite = Rogner(q->Champ(1).Texte());
    // Without a storage unit the sales unit is shown instead.
    if (r.Unite.isEmpty())
        r.Unite = Rogner(q->Champ(2).Texte());
    r.Physique = q->Champ(3).Double();
    r.ReliquatClient = q->Champ(4).Double();
    r.ReliquatFournisseur = q->Champ(5).Double();
    return r;
}

} // namespace zov
