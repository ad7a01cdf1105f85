/*
 * Computes the sales figures of the home screen, and holds the SQL fragments that define turnover,
 * overdue invoices and quotes still worth chasing. The indicators, the rankings and the to-do list
 * build on these fragments, so a change to one moves several figures together. Both rankings take
 * the same path: the total, the five best, their codes and names through xCompleterParts(), then a
 * slice for the rest. The helpers that take a condition expect the connection and the sales table
 * to have been checked by their caller.
 */
#include "screens/28-statistics/data/Accueil.h"

#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "screens/28-statistics/data/Lecture.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace zov {

// Credit notes (AVOCLI, AVACLI) are subtracted. The columns carry no prefix, so the fragment suits
// a query where PIECES_VENTE alone has them. xChargerIndicateurs() and xTopLignes() restate the
// same sign rule and must follow any change.
const QString SqlSigneCa = QStringLiteral("CASE WHEN TYPE_PIECE IN ('AVOCLI', 'AVACLI') THEN -TOTAL_HT_NET ELSE TOTAL_HT_NET END");
const QString SqlTypesCa = QStringLiteral("('FACCLI', 'ACOCLI', 'AVOCLI', 'AVACLI')");
const QString SqlEtatsCa = QStringLiteral("('VALIDE', 'TRANSFORME')");
// A line counts for its share of the document's net total. With lines worth 200 and a net of 180,
// a line of 50 counts for 45, or -45 on a credit note. A zero line total takes the factor 1 and
// avoids a division by zero. The result is a double, which is why it is read with Double().
const QString SqlCaLigne = QStringLiteral(
    "(CASE WHEN P.TYPE_PIECE IN ('AVOCLI', 'AVACLI') THEN -L.MONTANT_HT ELSE L.MONTANT_HT END * CASE WHEN "
    "COALESCE(P.TOTAL_HT_LIGNES, 0) <> 0 THEN CAST(P.TOTAL_HT_NET AS DOUBLE PRECISION) / P.TOTAL_HT_LIGNES ELSE 1 END)");
// A_REGLER (kept by its trigger) leads: the paid instalments of ten years
// stay unread. Grouped by "+ 0": by the key, the engine would walk every
// instalment in document order instead.
const QString SqlJointureEchues = QStringLiteral(
    " JOIN (SELECT EE.ID_PIECE + 0 AS ID_PIECE_ECHUE, MIN(EE.DATE_ECHEANCE) AS DATE_LIMITE_ECHUE, SUM(EE.MONTANT - EE.REGLE) AS "
    "MONTANT_ECHU FROM PIECES_VENTE_ECHEANCES EE WHERE EE.A_REGLER = TRUE AND EE.DATE_ECHEANCE < CURRENT_DATE "
    "AND EE.MONTANT > EE.REGLE GROUP BY EE.ID_PIECE + 0) EC ON EC.ID_PIECE_ECHUE = PIECES_VENTE.ID_PIECE ");
// This tests the kind and state of the document, not its lateness: the join above does that, so
// the two are used together.
const QString SqlCondEchues = QStringLiteral(" TYPE_PIECE IN ('FACCLI', 'ACOCLI') AND ETAT IN ('VALIDE', 'TRANSFORME') ");

QString xSqlTranche()
{
    // Works only in a query that contains SqlJointureEchues, which supplies EC. The upper limits
    // are included: 30 days late is band 0, 31 is band 1, 90 is band 2 and 91 is band 3.
    return QStringLiteral("CASE WHEN CURRENT_DATE - EC.DATE_LIMITE_ECHUE <= 30 THEN 0 WHEN CURRENT_DATE - EC.DATE_LIMITE_ECHUE <= "
                          "60 THEN 1 WHEN CURRENT_DATE - EC.DATE_LIMITE_ECHUE <= 90 THEN 2 ELSE 3 END");
}

QString xSqlDevisSuivis()
{
    // A quote without a validity date is judged by its document date. One dated exactly on the
    // limit is still followed: xSqlDevisLaisses() uses a strict <, so no quote falls on both
    // sides.
    const QString limite = QStringLiteral("DATEADD(-%1 MONTH TO CURRENT_DATE)").arg(MoisRelanceDevis);
    return QStringLiteral("(DATE_VALIDITE >= %1 OR (DATE_VALIDITE IS NULL AND DATE_PIECE >= %1))").arg(limite);
}

QString xSqlDevisLaisses()
{
    const QString limite = QStringLiteral("DATEADD(-%1 MONTH TO CURRENT_DATE)").arg(MoisRelanceDevis);
    return QStringLiteral("(DATE_VALIDITE < %1 OR (DATE_VALIDITE IS NULL AND DATE_PIECE < %1))").arg(limite);
}

QString TxPart::Affiche() const
{
    const QString c = Rogner(Code);
    return c.isEmpty() ? Libelle : c + QStringLiteral("  ") + Libelle;
}

// In percent: 1200 after 1000 gives 20. A previous month at zero gives 0 instead of a division by
// zero.
double TxIndicateurs::EvolutionCa() const
{
    if (CaMoisPrecedent.EstNul())
        return 0;
    return (CaMois - CaMoisPrecedent).VersDouble() / CaMoisPrecedent.VersDouble() * 100;
}

Monnaie TxIndicateurs::CaMaxMois() const
{
    // The search starts from zero, so the result is never negative, even if credit notes outweigh
    // the invoices in each month.
    Monnaie m;
    for (const Monnaie& x : CaParMois)
        if (x > m)
            m = x;
    return m;
}

namespace {

bool Ouverte() { return ConnexionCourante().EstOuverte(); }

bool TablePresente(const char* table)
{
    // Looks the name up in Firebird's catalogue, where unquoted names are stored in capitals:
    // table must be given in capitals.
    TxLectureStats l;
    return l.Entier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(QLatin1String(table))) > 0;
}

// The query must contain both :DU and :AU. They are used with BETWEEN, so the first and the last
// day both count.
void LierPeriode(TxRequete& q, const TxPeriode& p)
{
    q.Lier(QStringLiteral("DU"), p.Du.VersDate());
    q.Lier(QStringLiteral("AU"), p.Au.VersDate());
}

// Appends "Autres" when the slices leave more than half a cent of the total.
void AjouterAutres(QVector<TxPart>& parts, Monnaie total)
{
    // With a total of 1000 and slices worth 850, a slice of 150 is added. The tolerance absorbs
    // the rounding of amounts computed as doubles. Slices that exceed the total add nothing.
    Monnaie somme;
    for (const TxPart& p : parts)
        somme += p.Montant;
    if ((total - somme) > Monnaie::DepuisUnites(50)) {
        TxPart a;
        a.Libelle = Traduire(QStringLiteral("Autres"));
        a.Montant = total - somme;
        parts << a;
    }
}

} // namespace

// Each call queries the catalogue again. Callers in this file test Ouverte() first, so that no
// read is attempted on a closed connection.
bool xVentesPresentes() { return TablePresente("PIECES_VENTE"); }
bool xAchatsPresents() { return TablePresente("PIECES_ACHAT"); }

// The aliases L and P are part of the contract: the keys and conditions handed to the line queries
// are written with them.
QString xFromLignes(const QString& condition)
{
    // The lines of the period's documents. Without a condition on the lines
    // the documents lead, through their type and date: the "+ 0" keeps the
    // engine from walking every line to reach its document, whatever the
    // statistics of the indexes say (stale after an import, they once made
    // it read them all). A condition on the lines chooses its own way.
    if (condition.contains(QLatin1String("L.")))
        return QStringLiteral("  FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE ");
    return QStringLiteral("  FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE + 0 = L.ID_PIECE ");
}

TxIndicateurs xChargerIndicateurs(const TxPeriode& periode)
{
    TxIndicateurs r;
    r.Periode = periode;
    // An early return leaves Disponible unset by this function, which tells "nothing could be
    // read" apart from figures that are really zero.
    if (!Ouverte() || !xVentesPresentes())
        return r;
    r.Disponible = true;
    TxLectureStats l;
    // Prepares the monthly totals and their labels; the loop below adds into them and uses nbMois
    // as its bound.
    const int nbMois = xPreparerMois(periode, r.CaParMois, r.MoisLibelles);
    // The turnover in one read grouped by day and kind, the months, the
    // period's bounds and the signs then taken here: the engine sums each
    // document once and evaluates nothing else on it (a column a month
    // tested every date twelve times).
    {
        const QDate auj = AujourdhuiPeriode().VersDate();
        const QDate m1(auj.year(), auj.month(), 1);
        const QDate m0 = m1.addMonths(-1);
        // One read has to serve both the chosen period and the last two calendar months, so the
        // range is stretched over both. On 15 March 2024, with the year 2023 as period, it runs
        // from 1 January 2023 to 31 March 2024.
        const QDate du = std::min(m0, periode.Du.VersDate());
        const QDate au = std::max(m1.addMonths(1).addDays(-1), periode.Au.VersDate());
        const QDate pDu = periode.Du.VersDate(), pAu = periode.Au.VersDate();
        auto q = l.Requete(QStringLiteral("SELECT DATE_PIECE, TYPE_PIECE, COALESCE(SUM(TOTAL_HT_NET), 0) FROM PIECES_VENTE WHERE TYPE_PIECE IN ") +
                           SqlTypesCa + QStringLiteral(" AND ETAT IN ") + SqlEtatsCa +
                           QStringLiteral(" AND DATE_PIECE BETWEEN DATE '%1' AND DATE '%2' GROUP BY 1, 2")
                               .arg(du.toString(Qt::ISODate), au.toString(Qt::ISODate)));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            const QDate jour = q->Champ(0).Date().VersDate();
            const QString type = Rogner(q->Champ(1).Texte());
            const Monnaie somme = q->Champ(2).Devise();
            // The same sign rule as SqlSigneCa, applied to a sum by day and kind.
            const Monnaie ca = type == QLatin1String("AVOCLI") || type == QLatin1String("AVACLI") ? -somme : somme;
            // The range read may be wider than the period, so the days outside it must be kept out
            // of the monthly bars.
            if (jour >= pDu && jour <= pAu) {
                const int i = periode.Case(jour.year(), jour.month());
                if (i >= 0 && i < nbMois)
                    r.CaParMois[i] += ca;
            }
            // Independent of the period test: one day may count both in a bar and in the current
            // or previous month.
            if (jour.year() == m1.year() && jour.month() == m1.month())
                r.CaMois += ca;
            else if (jour.year() == m0.year() && jour.month() == m0.month())
                r.CaMoisPrecedent += ca;
        }
    }
    {
        // A quote with no follow-up recorded counts as waiting.
        const QString devis = QStringLiteral("(TYPE_PIECE = 'DEVCLI' AND COALESCE(SUIVI, 'ATTENTE') = 'ATTENTE')");
        // COUNT skips NULL, so each CASE without an ELSE counts its own kind of document, and one
        // read gives quotes and orders.
        auto q = l.Requete(QStringLiteral("SELECT COUNT(CASE WHEN ") + devis +
                           QStringLiteral(" THEN 1 END) AS NB_DEVIS, COALESCE(SUM(CASE WHEN ") + devis +
                           QStringLiteral(" THEN TOTAL_HT_NET END), 0) AS MT_DEVIS, COUNT(CASE WHEN TYPE_PIECE = 'CDECLI' THEN 1 END) "
                                          "AS NB_CDE, COALESCE(SUM(CASE WHEN TYPE_PIECE = 'CDECLI' THEN TOTAL_HT_NET END), 0) AS MT_CDE "
                                          "FROM PIECES_VENTE WHERE (TYPE_PIECE = 'DEVCLI' AND ETAT = 'VALIDE' AND ") +
                           xSqlDevisSuivis() + QStringLiteral(") OR (TYPE_PIECE = 'CDECLI' AND ETAT = 'VALIDE')"));
        if (q->Ouvrir()) {
            r.DevisEnCours = q->Champ(QStringLiteral("NB_DEVIS")).Entier();
            r.MontantDevis = q->Champ(QStringLiteral("MT_DEVIS")).Devise();
            r.CommandesALivrer = q->Champ(QStringLiteral("NB_CDE")).Entier();
            r.MontantCommandes = q->Champ(QStringLiteral("MT_CDE")).Devise();
        }
    }
    {
        // The LEFT JOIN keeps repair orders that have no workshop row: they count in the total and
        // the amount, but neither as waiting nor as finished.
        auto q = l.Requete(QStringLiteral(
            "SELECT COUNT(*), COALESCE(SUM(P.TOTAL_HT_NET), 0), COUNT(CASE WHEN ORX.ETAT_ATELIER = 'EN_ATTENTE' THEN 1 END), "
            "COUNT(CASE WHEN ORX.ETAT_ATELIER = 'TERMINE' THEN 1 END) FROM PIECES_VENTE P LEFT JOIN PIECES_VENTE_OR ORX ON "
            "ORX.ID_PIECE = P.ID_PIECE WHERE P.TYPE_PIECE = 'ORCLI' AND P.ETAT = 'VALIDE'"));
        if (q->Ouvrir()) {
            r.OrEnCours = q->Champ(0).Entier();
            r.MontantOr = q->Champ(1).Devise();
            r.OrEnAttente = q->Champ(2).Entier();
            r.OrTermines = q->Champ(3).Entier();
        }
    }
    {
        // The join yields one row per document, so COUNT(*) counts invoices, not instalments.
        auto q = l.Requete(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(EC.MONTANT_ECHU), 0) FROM PIECES_VENTE") + SqlJointureEchues +
                           QStringLiteral("WHERE ") + SqlCondEchues);
        if (q->Ouvrir()) {
            r.FacturesEchues = q->Champ(0).Entier();
            r.MontantEchu = q->Champ(1).Devise();
        }
    }
    return r;
}

int32_t xCompterDevisLaisses()
{
    if (!Ouverte())
        return 0;
    TxLectureStats l;
    // These are the quotes the to-do list leaves out because their date is past the follow-up
    // limit.
    return l.Entier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'DEVCLI' AND ETAT = 'VALIDE' "
                                   "AND COALESCE(SUIVI, 'ATTENTE') = 'ATTENTE' AND ") +
                    xSqlDevisLaisses());
}

QVector<TxPart> xCaParClient(const TxPeriode& periode)
{
    if (!Ouverte() || !xVentesPresentes())
        return {};
    // MAX() gives one name per customer, even if the name differs between documents.
    return xTopPieces(QStringLiteral("ID_TIERS"), QStringLiteral("MAX(FACT_NOM)"), QString(), periode);
}

QVector<TxPart> xCaParArticle(const TxPeriode& periode)
{
    if (!Ouverte() || !xVentesPresentes())
        return {};
    // The slices come back with no name from the lines; xCompleterParts() takes it from the
    // article.
    return xTopLignes(QStringLiteral("L.ID_ARTICLE"), QString(), periode);
}

void xCompterSuivis(const QString& condition, const TxPeriode& periode, int32_t& acceptes, int32_t& enAttente, int32_t& refuses)
{
    // Adds to the three counters without resetting them, so the caller sets them to zero first, as
    // xCompterDevis() does. condition is appended to the WHERE and has to start with AND.
    TxLectureStats l;
    auto q = l.Requete(QStringLiteral("SELECT ETAT, COALESCE(SUIVI, 'ATTENTE') AS SUIVI, COUNT(*) AS NB   FROM PIECES_VENTE  WHERE "
                                      "TYPE_PIECE = 'DEVCLI' AND ETAT <> 'BROUILLON'    AND DATE_PIECE BETWEEN :DU AND :AU ") +
                       condition + QStringLiteral(" GROUP BY 1, 2"));
    LierPeriode(*q, periode);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        const QString etat = Rogner(q->Champ(0).Texte());
        const QString suivi = Rogner(q->Champ(1).Texte());
        const int nb = q->Champ(2).Entier();
        // Tested first: a quote turned into another document counts as accepted, whatever its
        // follow-up says.
        if (etat == QLatin1String("TRANSFORME") || suivi == QLatin1String("ACCEPTE"))
            acceptes += nb;
        else if (suivi == QLatin1String("REFUSE"))
            refuses += nb;
        else if (suivi == QLatin1String("ATTENTE"))
            enAttente += nb;
    }
}

void xCompterDevis(const TxPeriode& periode, int32_t& acceptes, int32_t& enAttente, int32_t& refuses)
{
    acceptes = enAttente = refuses = 0;
    if (!Ouverte() || !xVentesPresentes())
        return;
    xCompterSuivis(QString(), periode, acceptes, enAttente, refuses);
}

QVector<TxPart> xTopPieces(const QString& cle, const QString& nom, const QString& condition, const TxPeriode& periode)
{
    QVector<TxPart> parts;
    Monnaie total;
    {
        TxLectureStats l;
        auto t = l.Requete(QStringLiteral("SELECT COALESCE(SUM(") + SqlSigneCa +
                           QStringLiteral("), 0) AS CA FROM PIECES_VENTE  WHERE TYPE_PIECE IN ") + SqlTypesCa +
                           QStringLiteral(" AND ETAT IN ") + SqlEtatsCa + QStringLiteral("   AND DATE_PIECE BETWEEN :DU AND :AU ") +
                           condition);
        LierPeriode(*t, periode);
        if (t->Ouvrir())
            total = t->Champ(0).Devise();
        // Shares of a zero or negative turnover have no meaning. A failed read of the total ends
        // here too, since total is then still zero.
        if (total <= Monnaie())
            return {};
        // The "+ 0" keeps the grouping off the key's index, so cle must be numeric. Customers
        // whose credit notes cancel or exceed their invoices are dropped by HAVING, though they
        // still weigh on the total.
        auto q = l.Requete(QStringLiteral("SELECT FIRST 5 ") + cle + QStringLiteral(" + 0 AS ID, ") + nom +
                           QStringLiteral(" AS NOM, SUM(") + SqlSigneCa + QStringLiteral(") AS CA ") +
                           QStringLiteral("  FROM PIECES_VENTE ") + QStringLiteral(" WHERE TYPE_PIECE IN ") + SqlTypesCa +
                           QStringLiteral(" AND ETAT IN ") + SqlEtatsCa + QStringLiteral("   AND DATE_PIECE BETWEEN :DU AND :AU ") +
                           condition + QStringLiteral(" GROUP BY ") + cle + QStringLiteral(" + 0") + QStringLiteral(" HAVING SUM(") +
                           SqlSigneCa + QStringLiteral(") > 0 ") + QStringLiteral(" ORDER BY 3 DESC"));
        LierPeriode(*q, periode);
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            TxPart p;
            p.Id = q->Champ(0).Entier();
            p.Libelle = Rogner(q->Champ(1).Texte());
            p.Montant = q->Champ(2).Devise();
            parts << p;
        }
    }
    // Customers already have a name from their documents; this adds their code, and the name if it
    // was blank.
    if (cle.compare(QLatin1String("ID_TIERS"), Qt::CaseInsensitive) == 0)
        xCompleterParts(cle, parts);
    AjouterAutres(parts, total);
    return parts;
}

QVector<TxPart> xTopLignes(const QString& cle, const QString& condition, const TxPeriode& periode)
{
    QVector<TxPart> parts;
    Monnaie total;
    const QString from = xFromLignes(condition);
    {
        TxLectureStats l;
        std::unique_ptr<TxRequete> t;
        // With a condition on the lines, the total must come from the same lines as the slices.
        // Otherwise the document totals are enough, and whatever belongs to no article line ends
        // up in "Autres".
        if (condition.contains(QLatin1String("L.")))
            t = l.Requete(QStringLiteral("SELECT COALESCE(SUM(") + SqlCaLigne + QStringLiteral("), 0) AS CA ") + from +
                          QStringLiteral(" WHERE P.TYPE_PIECE IN ") + SqlTypesCa + QStringLiteral(" AND P.ETAT IN ") + SqlEtatsCa +
                          QStringLiteral("   AND P.DATE_PIECE BETWEEN :DU AND :AU AND L.TYPE_LIGNE = 'ARTICLE' ") + condition);
        else
            t = l.Requete(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN TYPE_PIECE IN ('AVOCLI', 'AVACLI') THEN -TOTAL_HT_NET ELSE "
                                         "TOTAL_HT_NET END), 0) AS CA   FROM PIECES_VENTE P  WHERE P.TYPE_PIECE IN ") +
                          SqlTypesCa + QStringLiteral(" AND P.ETAT IN ") + SqlEtatsCa +
                          QStringLiteral("   AND P.DATE_PIECE BETWEEN :DU AND :AU ") + condition);
        LierPeriode(*t, periode);
        if (t->Ouvrir())
            total = Monnaie::DepuisDouble(t->Champ(0).Double());
        if (total <= Monnaie())
            return {};
        // A line without an article has no slice of its own, hence the IS NOT NULL.
        auto q = l.Requete(QStringLiteral("SELECT FIRST 5 ") + cle + QStringLiteral(" + 0 AS ID, SUM(") + SqlCaLigne +
                           QStringLiteral(") AS CA ") + from + QStringLiteral(" WHERE P.TYPE_PIECE IN ") + SqlTypesCa +
                           QStringLiteral(" AND P.ETAT IN ") + SqlEtatsCa +
                           QStringLiteral("   AND P.DATE_PIECE BETWEEN :DU AND :AU AND L.TYPE_LIGNE = 'ARTICLE' ") +
                           QStringLiteral("   AND ") + cle + QStringLiteral(" IS NOT NULL ") + condition + QStringLiteral(" GROUP BY ") +
                           cle + QStringLiteral(" + 0") + QStringLiteral(" HAVING SUM(") + SqlCaLigne + QStringLiteral(") > 0 ") +
                           QStringLiteral(" ORDER BY 2 DESC"));
        LierPeriode(*q, periode);
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            TxPart p;
            p.Id = q->Champ(0).Entier();
            p.Montant = Monnaie::DepuisDouble(q->Champ(1).Double());
            parts << p;
        }
    }
    // The slices carry only an id and an amount so far. Names are looked up for at most five of
    // them, after the ranking, instead of joining the article table to the lines read.
    xCompleterParts(cle, parts);
    AjouterAutres(parts, total);
    return parts;
}

void xCompleterParts(const QString& cle, QVector<TxPart>& parts)
{
    QStringList ids;
    // Slices without a positive id have no record to look up and keep what they have.
    for (const TxPart& p : parts)
        if (p.Id > 0)
            ids << QString::number(p.Id);
    if (ids.isEmpty())
        return;
    const QString liste = ids.join(QStringLiteral(", "));
    // The key's name decides the table: ID_ARTICLE in any case reads the articles, anything else
    // the customers. An article with a blank label, or a customer without a main billing address,
    // is named by its code.
    const QString sql =
        cle.toUpper().contains(QLatin1String("ID_ARTICLE"))
            ? QStringLiteral("SELECT ID_ARTICLE AS ID, CODE, COALESCE(NULLIF(TRIM(LIBELLE), ''), CODE) AS NOM  FROM ARTICLES WHERE "
                             "ID_ARTICLE IN (") + liste + QStringLiteral(")")
            : QStringLiteral("SELECT T.ID_TIERS AS ID, T.CODE, COALESCE(A.NOM, T.CODE) AS NOM FROM TIERS T  LEFT JOIN TIERS_ADRESSES A "
                             "ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE WHERE T.ID_TIERS IN (") + liste + QStringLiteral(")");
    TxLectureStats l;
    auto q = l.Requete(sql);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        const int32_t id = q->Champ(0).Entier();
        // The rows come back in no set order, so each is matched by id and the ranking of parts is
        // untouched. The code is replaced, but a name already present stays.
        for (TxPart& p : parts)
            if (p.Id == id) {
                p.Code = Rogner(q->Champ(1).Texte());
                if (Rogner(p.Libelle).isEmpty())
                    p.Libelle = Rogner(q->Champ(2).Texte());
            }
    }
}

} // namespace zov
