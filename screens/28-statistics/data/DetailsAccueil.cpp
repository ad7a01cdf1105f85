/*
 * Builds the figures and the list queries behind the drill-downs on customers, articles, overdue
 * invoices and quotes. The detail functions fill a result structure: month slots are prepared
 * first, then one grouped query supplies the amounts per month, and a breakdown or status count
 * completes it. The xSql functions run nothing; they return SELECT text with the dates and keys
 * written in, for a caller to execute. Both sides share the same conventions: filter fragments
 * start with " AND ", column prefixes carry their own dot, and an id below 1 stands for the
 * remaining customers or articles.
 */
#include "screens/28-statistics/data/DetailsAccueil.h"

#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "screens/28-statistics/data/Lecture.h"

namespace zov {

namespace {

bool Ouverte() { return ConnexionCourante().EstOuverte(); }

// Joins ids for an IN or NOT IN list: 4 and 9 give "4, 9". An empty list gives "0", because "NOT
// IN ()" is not valid SQL; since real ids are taken to be above zero, "NOT IN (0)" then excludes
// none of them.
QString Ids(const QVector<int32_t>& ids)
{
    QStringList s;
    for (int32_t id : ids)
        s << QString::number(id);
    return s.isEmpty() ? QStringLiteral("0") : s.join(QStringLiteral(", "));
}

// The yyyy-MM-dd form does not depend on the user's locale, so it can be written between quotes in
// SQL text.
QString Iso(DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The query text must contain both :DU and :AU. They feed a BETWEEN, so the first and last day are
// both included.
void LierPeriode(TxRequete& q, const TxPeriode& p)
{
    q.Lier(QStringLiteral("DU"), p.Du.VersDate());
    q.Lier(QStringLiteral("AU"), p.Au.VersDate());
}

// Month slots, total and document count of a per-month query (AN, MOIS, CA, NB).
void LireMois(TxRequete& q, const TxPeriode& p, QVector<Monnaie>& mois, Monnaie& total, int32_t& nb, bool reel)
{
    // Columns are read by position, so the SELECT must keep the order year, month, amount, count.
    // The vector is not resized here: xPreparerMois has to run first. If the query does not open,
    // the slots and sums stay as they were.
    for (bool ok = q.Ouvrir(); ok && !q.Eof(); ok = q.Suivant()) {
        // The flag follows the SQL type of the sum: piece totals are read as currency, computed
        // line amounts as a double that is then converted.
        const Monnaie ca = reel ? Monnaie::DepuisDouble(q.Champ(2).Double()) : q.Champ(2).Devise();
        const int i = p.Case(q.Champ(0).Entier(), q.Champ(1).Entier());
        // Assigned, not added, because GROUP BY 1, 2 returns one row per year and month. A month
        // without a slot is left out of the chart but still counts in the total and the number of
        // pieces.
        if (i >= 0)
            mois[i] = ca;
        total += ca;
        nb += q.Champ(3).Entier();
    }
}

// The same filter comes in two spellings because the queries differ: condPieces has bare column
// names for PIECES_VENTE read alone, condLignes has the P. prefix for the query on lines.
TxDetailTiers DetailTiersSelon(const QString& condPieces, const QString& condLignes, const QString& nom, const TxPeriode& p)
{
    TxDetailTiers r;
    r.Periode = p;
    r.Nom = nom;
    // With no open connection the result keeps its period and name, with empty vectors and zero
    // totals.
    if (!Ouverte())
        return r;
    xPreparerMois(p, r.CaParMois, r.MoisLibelles);
    {
        // The block ends the life of this reader before xTopLignes is called.
        TxLectureStats l;
        auto q = l.Requete(QStringLiteral("SELECT EXTRACT(YEAR FROM DATE_PIECE) AS AN, EXTRACT(MONTH FROM DATE_PIECE) AS MOIS, "
                                          "       COALESCE(SUM(") +
                           SqlSigneCa + QStringLiteral("), 0) AS CA, COUNT(*) AS NB   FROM PIECES_VENTE  WHERE TYPE_PIECE IN ") +
                           SqlTypesCa + QStringLiteral(" AND ETAT IN ") + SqlEtatsCa +
                           QStringLiteral("   AND DATE_PIECE BETWEEN :DU AND :AU ") + condPieces + QStringLiteral(" GROUP BY 1, 2"));
        LierPeriode(*q, p);
        LireMois(*q, p, r.CaParMois, r.Total, r.NbPieces, false);
    }
    // The breakdown uses the other dimension: a customer is split by article here, while
    // DetailArticleSelon splits an article by customer.
    r.Repartition = xTopLignes(QStringLiteral("L.ID_ARTICLE"), condLignes + QStringLiteral(" "), p);
    return r;
}

// Works from the lines, since an article's turnover is only part of a piece's total.
// COUNT(DISTINCT P.ID_PIECE) keeps a piece with two lines of the article at 1. A piece has a
// single date, so adding up the monthly counts does not count it twice.
TxDetailTiers DetailArticleSelon(const QString& condLignes, const QString& nom, const TxPeriode& p)
{
    TxDetailTiers r;
    r.Periode = p;
    r.Nom = nom;
    if (!Ouverte())
        return r;
    xPreparerMois(p, r.CaParMois, r.MoisLibelles);
    {
        TxLectureStats l;
        auto q = l.Requete(QStringLiteral("SELECT EXTRACT(YEAR FROM P.DATE_PIECE) AS AN, EXTRACT(MONTH FROM P.DATE_PIECE) AS MOIS, "
                                          "       COALESCE(SUM(") +
                           SqlCaLigne + QStringLiteral("), 0) AS CA, COUNT(DISTINCT P.ID_PIECE) AS NB ") + xFromLignes(condLignes) +
                           QStringLiteral(" WHERE P.TYPE_PIECE IN ") + SqlTypesCa + QStringLiteral(" AND P.ETAT IN ") + SqlEtatsCa +
                           QStringLiteral("   AND P.DATE_PIECE BETWEEN :DU AND :AU AND L.TYPE_LIGNE = 'ARTICLE' ") +
                           QStringLiteral("   AND L.ID_ARTICLE IS NOT NULL ") + condLignes + QStringLiteral(" GROUP BY 1, 2"));
        LierPeriode(*q, p);
        LireMois(*q, p, r.CaParMois, r.Total, r.NbPieces, true);
    }
    r.Repartition = xTopLignes(QStringLiteral("P.ID_TIERS"), condLignes + QStringLiteral(" "), p);
    return r;
}

} // namespace

// The main billing address is tested in the ON clause: in the WHERE it would drop customers who
// have none, whereas here they come back with their code as the name. An unknown id gives an empty
// string.
QString xNomTiers(int32_t idTiers)
{
    TxLectureStats l;
    auto q = l.Requete(QStringLiteral("SELECT COALESCE(A.NOM, T.CODE) FROM TIERS T  LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = "
                                      "T.ID_TIERS AND A.FACTURATION_PRINCIPALE WHERE T.ID_TIERS = ?"));
    q->Lier(0, idTiers);
    return q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
}

// NULLIF turns a blank label into NULL, so COALESCE falls back to the article code.
QString xNomArticle(int32_t idArticle)
{
    TxLectureStats l;
    auto q = l.Requete(QStringLiteral("SELECT COALESCE(NULLIF(TRIM(LIBELLE), ''), CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"));
    q->Lier(0, idArticle);
    return q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
}

TxDetailTiers xDetailTiers(int32_t idTiers, const TxPeriode& periode)
{
    // The connection is tested here as well as in DetailTiersSelon because xNomTiers runs its own
    // query while the arguments are evaluated, before that function is entered.
    if (idTiers <= 0 || !Ouverte()) {
        TxDetailTiers r;
        r.Periode = periode;
        return r;
    }
    TxDetailTiers r = DetailTiersSelon(QStringLiteral(" AND ID_TIERS = %1").arg(idTiers), QStringLiteral(" AND P.ID_TIERS = %1").arg(idTiers),
                                       xNomTiers(idTiers), periode);
    // DetailTiersSelon only receives SQL conditions, so the id has to be set afterwards.
    r.Id = idTiers;
    return r;
}

// Id stays 0, which tells this result apart from a single customer's. The list holds the customers
// already shown on their own; if it is empty, the detail covers them all through "NOT IN (0)".
TxDetailTiers xDetailAutresClients(const QVector<int32_t>& exclus, const TxPeriode& periode)
{
    const QString ids = Ids(exclus);
    return DetailTiersSelon(QStringLiteral(" AND ID_TIERS NOT IN (%1)").arg(ids), QStringLiteral(" AND P.ID_TIERS NOT IN (%1)").arg(ids),
                            Traduire(QStringLiteral("Autres clients")), periode);
}

TxDetailTiers xDetailArticle(int32_t idArticle, const TxPeriode& periode)
{
    if (idArticle <= 0 || !Ouverte()) {
        TxDetailTiers r;
        r.Periode = periode;
        return r;
    }
    TxDetailTiers r = DetailArticleSelon(QStringLiteral(" AND L.ID_ARTICLE = %1").arg(idArticle), xNomArticle(idArticle), periode);
    r.Id = idArticle;
    return r;
}

// The filter names only L columns, so the one string serves the monthly query and the breakdown
// alike.
TxDetailTiers xDetailAutresArticles(const QVector<int32_t>& exclus, const TxPeriode& periode)
{
    return DetailArticleSelon(QStringLiteral(" AND L.ID_ARTICLE NOT IN (%1)").arg(Ids(exclus)), Traduire(QStringLiteral("Autres articles")),
                              periode);
}

TxDetailRetards xDetailRetards()
{
    TxDetailRetards r;
    if (!Ouverte())
        return r;
    {
        TxLectureStats l;
        // The inner SELECT works out a band for each overdue amount, and the outer one groups on
        // it, so the band expression is written once.
        auto q = l.Requete(QStringLiteral("SELECT T.TRANCHE, COUNT(*) AS NB, COALESCE(SUM(T.MONTANT), 0) AS MONTANT   FROM (SELECT ") +
                           xSqlTranche() + QStringLiteral(" AS TRANCHE, EC.MONTANT_ECHU AS MONTANT           FROM PIECES_VENTE") +
                           SqlJointureEchues + QStringLiteral("WHERE ") + SqlCondEchues + QStringLiteral(") T GROUP BY T.TRANCHE"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            const int t = q->Champ(0).Entier();
            const int nb = q->Champ(1).Entier();
            const Monnaie m = q->Champ(2).Devise();
            // The range test protects the four-slot arrays. A band outside 0 to 3 has no slot, yet
            // its amount and count still enter the totals.
            if (t >= 0 && t <= 3) {
                r.ParTranche[t] = m;
                r.NbParTranche[t] = nb;
            }
            r.Total += m;
            r.NbFactures += nb;
        }
        // Grouped on the id alone, since the name is stored on each invoice and may vary for one
        // customer; MAX picks a single spelling. ORDER BY 3 is the summed amount, so FIRST 5 keeps
        // the five largest debts.
        auto c = l.Requete(QStringLiteral("SELECT FIRST 5 T.ID, MAX(T.NOM) AS NOM, SUM(T.MONTANT) AS MONTANT   FROM (SELECT ID_TIERS "
                                          "AS ID, FACT_NOM AS NOM, EC.MONTANT_ECHU AS MONTANT           FROM PIECES_VENTE") +
                           SqlJointureEchues + QStringLiteral("WHERE ") + SqlCondEchues +
                           QStringLiteral(") T GROUP BY T.ID  ORDER BY 3 DESC"));
        for (bool ok = c->Ouvrir(); ok && !c->Eof(); ok = c->Suivant()) {
            TxPart p;
            p.Id = c->Champ(0).Entier();
            p.Libelle = Rogner(c->Champ(1).Texte());
            p.Montant = c->Champ(2).Devise();
            r.ParClient << p;
        }
    }
    // Called before "Autres" is added, so it receives only real customers.
    xCompleterParts(QStringLiteral("ID_TIERS"), r.ParClient);
    Monnaie somme;
    for (const TxPart& p : r.ParClient)
        somme += p.Montant;
    // With seven late customers, five have their own slice and the other two are merged here. A
    // remainder of DepuisUnites(50) or less adds no slice.
    if (r.Total - somme > Monnaie::DepuisUnites(50)) {
        TxPart a;
        a.Libelle = Traduire(QStringLiteral("Autres"));
        a.Montant = r.Total - somme;
        r.ParClient << a;
    }
    return r;
}

TxDetailDevis xDetailDevis(const TxPeriode& periode)
{
    TxDetailDevis r;
    r.Periode = periode;
    if (!Ouverte())
        return r;
    xPreparerMois(periode, r.ParMois, r.MoisLibelles);
    {
        TxLectureStats l;
        auto q = l.Requete(QStringLiteral("SELECT EXTRACT(YEAR FROM DATE_PIECE) AS AN, EXTRACT(MONTH FROM DATE_PIECE) AS MOIS, "
                                          "       COALESCE(SUM(TOTAL_HT_NET), 0) AS CA, COUNT(*) AS NB   FROM PIECES_VENTE  WHERE "
                                          "TYPE_PIECE = 'DEVCLI' AND ETAT <> 'BROUILLON'    AND DATE_PIECE BETWEEN :DU AND :AU  GROUP BY 1, 2"));
        LierPeriode(*q, periode);
        LireMois(*q, periode, r.ParMois, r.Total, r.NbDevis, false);
    }
    // The three status counters come from a separate count over the same period, not from the
    // monthly query.
    xCompterSuivis(QString(), periode, r.Acceptes, r.EnAttente, r.Refuses);
    return r;
}

// Turns a clicked slice into a filter for the list queries. With slice ids 7, 12 and 0, index 1
// gives "= 12" and index 2 gives "NOT IN (7, 12)". An index outside the array adds no condition,
// so the list stays unfiltered.
QString xFiltrePart(const QString& expression, const QVector<TxPart>& parts, int index)
{
    if (index < 0 || index >= parts.size())
        return {};
    if (parts[index].Id < 1)
        return QStringLiteral(" AND ") + expression + QStringLiteral(" NOT IN (") + Ids(xIdsParts(parts)) + QStringLiteral(")");
    return QStringLiteral(" AND ") + expression + QStringLiteral(" = ") + QString::number(parts[index].Id);
}

// Skips the "Autres" slice, whose id is below 1, so that it never appears in its own exclusion
// list.
QVector<int32_t> xIdsParts(const QVector<TxPart>& parts)
{
    QVector<int32_t> r;
    for (const TxPart& p : parts)
        if (p.Id > 0)
            r << p.Id;
    return r;
}

// The letter goes in front of the piece id in the CLE column. Both kinds of credit note share A,
// and a type not named here, such as ACOCLI, gets F.
QString xSqlLettre(const QString& x)
{
    return QStringLiteral("(CASE ") + x + QStringLiteral("TYPE_PIECE   WHEN 'DEVCLI' THEN 'D' WHEN 'CDECLI' THEN 'C'   WHEN 'ORCLI' THEN "
                                                         "'O'   WHEN 'BLCLI' THEN 'L' WHEN 'BRCLI' THEN 'R'   WHEN 'AVOCLI' THEN 'A' "
                                                         "WHEN 'AVACLI' THEN 'A'   ELSE 'F' END)");
}

// Labels go through LitteralSql after translation because they may hold an apostrophe, as "Facture
// d'acompte" does. Types missing from the table are shown as "Facture".
QString xSqlNature(const QString& x)
{
    static const char* const KNatures[][2] = {{"DEVCLI", "Devis"},          {"CDECLI", "Commande"},
                                              {"ORCLI", "Ordre de réparation"}, {"BLCLI", "Bon de livraison"},
                                              {"BRCLI", "Bon de retour"},   {"ACOCLI", "Facture d'acompte"},
                                              {"AVOCLI", "Avoir"},          {"AVACLI", "Avoir d'acompte"}};
    QString s = QStringLiteral("(CASE ") + x + QStringLiteral("TYPE_PIECE");
    for (const auto& n : KNatures)
        s += QStringLiteral("   WHEN '%1' THEN ").arg(QLatin1String(n[0])) + LitteralSql(Traduire(QString::fromUtf8(n[1])));
    return s + QStringLiteral("   ELSE ") + LitteralSql(Traduire(QStringLiteral("Facture"))) + QStringLiteral(" END)");
}

// Number 125 with index 3 reads "125.03"; with index 1, or a null index, it stays "125". The cast
// to two characters supposes an index of 99 at most.
QString xSqlNumero(const QString& x)
{
    // LPAD takes a text: the index is cast first.
    return x + QStringLiteral("NUMERO || CASE WHEN ") + x + QStringLiteral("INDICE > 1 THEN '.' || LPAD(CAST(") + x +
           QStringLiteral("INDICE AS VARCHAR(2)), 2, '0') ELSE '' END");
}

// Dates are written into the text instead of bound, because the caller receives only a string and
// has no parameters to fill.
QString xSqlDatesPeriode(const TxPeriode& p, const QString& x)
{
    return x + QStringLiteral("DATE_PIECE BETWEEN '") + Iso(p.Du) + QStringLiteral("' AND '") + Iso(p.Au) + QStringLiteral("'");
}

namespace {

// Lists pieces of every type except drafts, whereas the totals in DetailTiersSelon keep only
// SqlTypesCa and SqlEtatsCa; the two need not add up to the same amount.
QString SqlPiecesSelon(const QString& condPieces, const TxPeriode& p, const QString& condLignes)
{
    QString s = QStringLiteral("SELECT ") + xSqlLettre({}) + QStringLiteral(" || ID_PIECE AS CLE, ID_PIECE, TYPE_PIECE, ") +
                QStringLiteral("       ") + xSqlNature({}) + QStringLiteral(" AS NATURE, ") + xSqlNumero({}) + QStringLiteral(" AS PIECE, ") +
                QStringLiteral("       DATE_PIECE, TOTAL_HT_NET AS MONTANT_HT, TOTAL_TTC AS MONTANT_TTC, ") +
                QStringLiteral("       COALESCE(SUIVI, '') AS SUIVI, ETAT ") + QStringLiteral("  FROM PIECES_VENTE ") +
                QStringLiteral(" WHERE ETAT <> 'BROUILLON' AND ") + xSqlDatesPeriode(p, {}) + condPieces;
    // A subquery rather than a join, so a piece with several matching lines is listed once. Only L
    // exists inside it, so condLignes must not use the P. prefix.
    if (!condLignes.isEmpty())
        s += QStringLiteral(" AND ID_PIECE IN (SELECT L.ID_PIECE FROM PIECES_VENTE_LIGNES L  WHERE L.TYPE_LIGNE = 'ARTICLE' ") + condLignes +
             QStringLiteral(")");
    return s;
}

QString SqlLignesSelon(const QString& condLignes, const TxPeriode& p, const QString& condition)
{
    const QString x = QStringLiteral("P.");
    return QStringLiteral("SELECT ") + xSqlLettre(x) + QStringLiteral(" || P.ID_PIECE || '-' || L.ID_LIGNE AS CLE, ") +
           QStringLiteral("       P.ID_PIECE, L.ID_LIGNE, P.TYPE_PIECE, ") + QStringLiteral("       ") + xSqlNature(x) +
           QStringLiteral(" AS NATURE, ") + xSqlNumero(x) + QStringLiteral(" AS PIECE, ") +
           QStringLiteral("       P.DATE_PIECE, P.FACT_NOM AS TIERS, L.QUANTITE, ") + SqlCaLigne + QStringLiteral(" AS MONTANT_HT, ") +
           QStringLiteral("       COALESCE(P.SUIVI, '') AS SUIVI, P.ETAT ") +
           QStringLiteral("  FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE ") +
           QStringLiteral(" WHERE L.TYPE_LIGNE = 'ARTICLE' AND L.ID_ARTICLE IS NOT NULL ") + condLignes +
           QStringLiteral("   AND P.TYPE_PIECE <> 'CESINT'   AND P.ETAT <> 'BROUILLON' AND ") + xSqlDatesPeriode(p, x) + condition;
}

} // namespace

// The optional condition narrows the list to pieces containing a given article, for example " AND
// L.ID_ARTICLE = 12" from xFiltrePart.
QString xSqlPiecesTiers(int32_t idTiers, const TxPeriode& periode, const QString& conditionLignes)
{
    return SqlPiecesSelon(QStringLiteral(" AND ID_TIERS = %1").arg(idTiers), periode, conditionLignes);
}

QString xSqlPiecesAutresClients(const QVector<int32_t>& exclus, const TxPeriode& periode, const QString& conditionLignes)
{
    return SqlPiecesSelon(QStringLiteral(" AND ID_TIERS NOT IN (%1)").arg(Ids(exclus)), periode, conditionLignes);
}

// Here the extra condition works on the other dimension, for example " AND P.ID_TIERS = 7" to keep
// one customer's lines.
QString xSqlLignesArticle(int32_t idArticle, const TxPeriode& periode, const QString& condition)
{
    return SqlLignesSelon(QStringLiteral(" AND L.ID_ARTICLE = %1").arg(idArticle), periode, condition);
}

QString xSqlLignesAutresArticles(const QVector<int32_t>& exclus, const TxPeriode& periode, const QString& condition)
{
    return SqlLignesSelon(QStringLiteral(" AND L.ID_ARTICLE NOT IN (%1)").arg(Ids(exclus)), periode, condition);
}

// The band expression is repeated in the filter because a WHERE clause cannot use the NO_TRANCHE
// alias. Its values 0 to 3 match the indexes of ParTranche, so a clicked band can be passed as it
// is. Subtracting the two dates gives the delay in days.
QString xSqlRetards(int tranche, const QString& condition)
{
    const QString t = xSqlTranche();
    QString s = QStringLiteral("SELECT ID_PIECE AS CLE, ID_PIECE, ") + xSqlNumero({}) + QStringLiteral(" AS PIECE, FACT_NOM AS TIERS, ") +
                QStringLiteral("       DATE_PIECE, EC.DATE_LIMITE_ECHUE AS DATE_ECHEANCE, CURRENT_DATE - EC.DATE_LIMITE_ECHUE AS RETARD, ") +
                QStringLiteral("       EC.MONTANT_ECHU AS NET_A_PAYER, ") + QStringLiteral("       (CASE (") + t +
                QStringLiteral(") WHEN 0 THEN ") + LitteralSql(Traduire(QStringLiteral("1 à 30 jours"))) +
                QStringLiteral("          WHEN 1 THEN ") + LitteralSql(Traduire(QStringLiteral("31 à 60 jours"))) +
                QStringLiteral("          WHEN 2 THEN ") + LitteralSql(Traduire(QStringLiteral("61 à 90 jours"))) +
                QStringLiteral("          ELSE ") + LitteralSql(Traduire(QStringLiteral("Plus de 90 jours"))) +
                QStringLiteral(" END) AS TRANCHE, ") + QStringLiteral("       (") + t + QStringLiteral(") AS NO_TRANCHE ") +
                QStringLiteral("  FROM PIECES_VENTE ") + SqlJointureEchues + QStringLiteral(" WHERE ") + SqlCondEchues;
    if (tranche >= 0 && tranche <= 3)
        s += QStringLiteral(" AND (") + t + QStringLiteral(") = %1").arg(tranche);
    return s + condition;
}

QString xSqlDevis(const TxPeriode& periode, const QString& suivi)
{
    // A quote already converted counts as accepted whatever its stored follow-up; otherwise a null
    // follow-up means waiting. The same expression serves the join, the label and the filter, so
    // they agree on each quote's status. The LEFT JOIN keeps quotes whose code has no entry in
    // ETATS_SUIVI and shows the code instead.
    const QString s = QStringLiteral("CASE WHEN P.ETAT = 'TRANSFORME' THEN 'ACCEPTE' ELSE COALESCE(P.SUIVI, 'ATTENTE') END");
    QString sql = QStringLiteral("SELECT 'D' || P.ID_PIECE AS CLE, P.ID_PIECE, ") + xSqlNumero(QStringLiteral("P.")) +
                  QStringLiteral(" AS PIECE, ") +
                  QStringLiteral("       P.FACT_NOM AS TIERS, P.DATE_PIECE, P.DATE_VALIDITE, P.TOTAL_HT_NET AS MONTANT_HT, ") +
                  QStringLiteral("       COALESCE(S.LIBELLE, ") + s + QStringLiteral(") AS SUIVI, ") + s + QStringLiteral(" AS CODE_SUIVI ") +
                  QStringLiteral("  FROM PIECES_VENTE P LEFT JOIN ETATS_SUIVI S ON S.CODE = ") + s + QStringLiteral(" ") +
                  QStringLiteral(" WHERE P.TYPE_PIECE = 'DEVCLI' AND P.ETAT <> 'BROUILLON' ") + QStringLiteral("   AND ") +
                  xSqlDatesPeriode(periode, QStringLiteral("P."));
    // Trimmed and upper-cased to match the stored codes: " accepte " becomes "ACCEPTE", which also
    // brings in converted quotes. This filter is text, not an integer key, hence LitteralSql.
    const QString code = Rogner(suivi).toUpper();
    if (!code.isEmpty())
        sql += QStringLiteral(" AND ") + s + QStringLiteral(" = ") + LitteralSql(code);
    return sql;
}

} // namespace zov
