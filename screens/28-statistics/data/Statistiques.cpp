#include "screens/28-statistics/data/Statistiques.h"

#include "core/LitteralSql.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "screens/28-statistics/data/Lecture.h"

#include <QDate>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// A typed literal: compared with a date column, a quoted text would be
// converted again on every row.
QString Iso(DateHeure d) { return QStringLiteral("DATE '") + d.VersDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'"); }
QString Texte(const QString& t) { return LitteralSql(Rogner(t)); }

// To two decimals, ties to even.
Monnaie Arrondi2(double x) { return Monnaie::DepuisDouble(std::nearbyint(x * 100) / 100); }

QString Exclusion(const QString& composes, const QString& alias)
{
    if (composes.isEmpty())
        return {};
    if (composes == QLatin1String("*"))
        return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ARTICLES AX WHERE AX.ID_ARTICLE = ") + alias +
               QStringLiteral(".ID_ARTICLE AND AX.TYPE_ARTICLE = 'COMPOSE')");
    return QStringLiteral(" AND COALESCE(") + alias + QStringLiteral(".ID_ARTICLE, 0) NOT IN (") + composes + QStringLiteral(")");
}

QString Inclusion(const QString& composes, const QString& alias)
{
    if (composes.isEmpty())
        return QStringLiteral(" AND 1 = 0");
    if (composes == QLatin1String("*"))
        return QStringLiteral(" AND EXISTS (SELECT 1 FROM ARTICLES AX WHERE AX.ID_ARTICLE = ") + alias +
               QStringLiteral(".ID_ARTICLE AND AX.TYPE_ARTICLE = 'COMPOSE')");
    return QStringLiteral(" AND ") + alias + QStringLiteral(".ID_ARTICLE IN (") + composes + QStringLiteral(")");
}

// The articles read once beside the lines, joined by their hash: AF.F is 0
// for a composed one, 1 for any other and for a line without article. One
// lookup in memory a line, where a list of ids is compared whole on every
// line and a subquery walks an index on each.
QString JointureComposes(const QString& composes, const QString& alias)
{
    if (composes.isEmpty())
        return {};
    return QStringLiteral(" JOIN (SELECT AX.ID_ARTICLE AS ID, CASE WHEN AX.TYPE_ARTICLE = 'COMPOSE' THEN 0 ELSE 1 END AS F FROM "
                          "ARTICLES AX UNION ALL SELECT 0, 1 FROM RDB$DATABASE) AF ON AF.ID + 0 = COALESCE(") +
           alias + QStringLiteral(".ID_ARTICLE, 0)");
}

QString HorsComposes(const QString& composes) { return composes.isEmpty() ? QString() : QStringLiteral(" AND AF.F = 1"); }

const QString SqlMois = QStringLiteral("EXTRACT(YEAR FROM P.DATE_PIECE) * 100 + EXTRACT(MONTH FROM P.DATE_PIECE)");

enum TMode { mComposes, mLignes, mRepresentant, mPiece };

TMode ModeDe(const TxDemandeStat& d, TxAxeStat x)
{
    return TxStatistiques::SurComposes(d)                                 ? mComposes
           : TxStatistiques::SurLignes(d, x)                              ? mLignes
           : (!d.Achat && (x == asRepresentant || d.IdRepresentant > 0)) ? mRepresentant
                                                                          : mPiece;
}

bool JointureAtelier(const TxDemandeStat& d, TxAxeStat x)
{
    return !d.Achat && (x == asAtelier || x == asNature || d.IdAtelier > 0 || !Rogner(d.Nature).isEmpty());
}

} // namespace

double TxLigneStat::Evolution(bool& connue) const
{
    connue = !CaP1.EstNul();
    return connue ? (Ca - CaP1).VersDouble() * 100 / std::fabs(CaP1.VersDouble()) : 0;
}

double TxLigneStat::EvolutionQuantite(bool& connue) const
{
    connue = QuantiteP1 != 0;
    return connue ? (Quantite - QuantiteP1) * 100 / std::fabs(QuantiteP1) : 0;
}

QVector<TxAxeStat> TxStatistiques::Axes(bool achat)
{
    if (achat)
        return {asArticle, asFamilleArticle, asCompose, asTiers, asPays, asDepartement, asMois};
    return {asArticle, asFamilleArticle, asNature, asAtelier, asCompose, asTiers, asRepresentant, asClasseur, asCategorie, asPays,
            asDepartement, asMois};
}

bool TxStatistiques::SurComposes(const TxDemandeStat& d) { return d.Axe == asCompose || d.IdCompose > 0; }

bool TxStatistiques::SurLignes(const TxDemandeStat& d, TxAxeStat x)
{
    if (x == asArticle || x == asFamilleArticle || x == asCompose || d.IdArticle > 0)
        return true;
    if (!Rogner(d.Famille).isEmpty() || SurComposes(d))
        return true;
    return !d.Achat && (x == asAtelier || x == asNature || d.IdAtelier > 0 || !Rogner(d.Nature).isEmpty());
}

void TxStatistiques::PeriodeP1(const TxPeriode& p, DateHeure& du, DateHeure& au)
{
    const QDate d = p.Du.VersDate();
    const QDate f = p.Au.VersDate();
    if (d.day() == 1) {
        const int m = (f.year() * 12 + f.month()) - (d.year() * 12 + d.month()) + 1;
        du = DateHeure::Depuis(d.addMonths(-m));
        QDate fin = f.addMonths(-m);
        if (f.day() == f.daysInMonth())
            fin = QDate(fin.year(), fin.month(), fin.daysInMonth());
        au = DateHeure::Depuis(fin);
    } else {
        const qint64 n = d.daysTo(f) + 1;
        du = DateHeure::Depuis(d.addDays(-n));
        au = DateHeure::Depuis(d.addDays(-1));
    }
}

QString TxStatistiques::TypesPieces(const TxDemandeStat& d, bool avoirsSeuls)
{
    QStringList codes;
    auto ajouter = [&](TxPieceStat p, std::initializer_list<const char*> vente, std::initializer_list<const char*> achat) {
        if (!avoirsSeuls && !d.A(p))
            return;
        for (const char* c : d.Achat ? achat : vente)
            codes << QStringLiteral("'%1'").arg(QLatin1String(c));
    };
    if (avoirsSeuls) {
        ajouter(psAvoirs, {"AVOCLI", "AVACLI"}, {"AVOFOU", "AVAFOU"});
    } else {
        ajouter(psFactures, {"FACCLI", "ACOCLI"}, {"FACFOU", "ACOFOU"});
        ajouter(psAvoirs, {"AVOCLI", "AVACLI"}, {"AVOFOU", "AVAFOU"});
        ajouter(psCommandes, {"CDECLI", "ORCLI"}, {"CDEFOU"});
        ajouter(psLivraisons, {"BLCLI"}, {"BRFOU"});
        ajouter(psDevis, {"DEVCLI"}, {"DEMPRX"});
    }
    return codes.isEmpty() ? QStringLiteral("('-')") : QStringLiteral("(") + codes.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TxStatistiques::Composes()
{
    QStringList ids;
    TxLectureStats l;
    auto q = l.Requete(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE TYPE_ARTICLE = 'COMPOSE'"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        if (ids.size() == 1000)
            return QStringLiteral("*");
        ids << QString::number(q->Champ(0).Entier());
    }
    return ids.join(QStringLiteral(", "));
}

bool TxStatistiques::MoisAvecAxe(const TxDemandeStat& d)
{
    return d.Axe != asMois && d.Axe != asPiece && ModeDe(d, asMois) == mPiece && ModeDe(d, d.Axe) == mPiece;
}

bool TxStatistiques::MoisParDocuments(const TxDemandeStat& d)
{
    return d.Axe != asMois && d.Axe != asPiece && ModeDe(d, asMois) == mPiece && ModeDe(d, d.Axe) == mLignes;
}

QString TxStatistiques::Sql(const TxDemandeStat& d, TxAxeStat x, DateHeure p1Du, DateHeure p1Au, bool colonnesP1,
                            const QString& composes, DateHeure trancheDu, DateHeure trancheAu)
{
    return SqlAxe(d, x, p1Du, p1Au, colonnesP1, composes, trancheDu, trancheAu, false);
}

QString TxStatistiques::SqlAvecMois(const TxDemandeStat& d, DateHeure p1Du, DateHeure p1Au, bool colonnesP1, const QString& composes,
                                    DateHeure trancheDu, DateHeure trancheAu)
{
    return MoisAvecAxe(d) || MoisParDocuments(d) ? SqlAxe(d, d.Axe, p1Du, p1Au, colonnesP1, composes, trancheDu, trancheAu, true)
                                                 : QString();
}

QString TxStatistiques::SqlMoisDocuments(const TxDemandeStat& d, DateHeure p1Du, DateHeure p1Au, DateHeure trancheDu,
                                         DateHeure trancheAu)
{
    return SqlAxe(d, asMois, p1Du, p1Au, false, QString(), trancheDu, trancheAu, false, true);
}

QString TxStatistiques::SqlAxe(const TxDemandeStat& d, TxAxeStat x, DateHeure p1Du, DateHeure p1Au, bool colonnesP1,
                               const QString& composes, DateHeure trancheDu, DateHeure trancheAu, bool parMois, bool documentsSeuls)
{
    const QString tp = d.Achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE");
    const QString tl = d.Achat ? QStringLiteral("PIECES_ACHAT_LIGNES") : QStringLiteral("PIECES_VENTE_LIGNES");
    const TMode mode = ModeDe(d, x);
    const bool joinArticles = x == asFamilleArticle || !Rogner(d.Famille).isEmpty();
    const bool joinAtelier = JointureAtelier(d, x);
    const QString repLigne = d.Achat ? QStringLiteral("P.ID_REPRESENTANT") : QStringLiteral("COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT)");
    const QString types = TypesPieces(d);

    // The dates: the period, or the period and P-1.
    const QString c = QStringLiteral("P.DATE_PIECE BETWEEN ") + Iso(d.Periode.Du) + QStringLiteral(" AND ") + Iso(d.Periode.Au);
    const bool avecP1 = colonnesP1 || (x == asMois && !p1Du.EstVide());
    // One range of dates the type and date index serves: the period and
    // P-1 (which ends the day before it, or leaves a gap the exact
    // condition then closes), within the slice read.
    QDate bas = d.Periode.Du.VersDate(), haut = d.Periode.Au.VersDate();
    const bool contigus = avecP1 && p1Au.VersDate().addDays(1) == bas;
    if (avecP1) {
        bas = std::min(bas, p1Du.VersDate());
        haut = std::max(haut, p1Au.VersDate());
    }
    if (!trancheDu.EstVide() && !trancheAu.EstVide()) {
        bas = std::max(bas, trancheDu.VersDate());
        haut = std::min(haut, trancheAu.VersDate());
    }
    auto dates = [&](const QString& alias) {
        QString s = alias + QStringLiteral(".DATE_PIECE BETWEEN ") + Iso(DateHeure::Depuis(bas)) + QStringLiteral(" AND ") +
                    Iso(DateHeure::Depuis(haut));
        if (avecP1 && !contigus)
            s += QStringLiteral(" AND (") + alias + QStringLiteral(".DATE_PIECE BETWEEN ") + Iso(d.Periode.Du) + QStringLiteral(" AND ") +
                 Iso(d.Periode.Au) + QStringLiteral(" OR ") + alias + QStringLiteral(".DATE_PIECE BETWEEN ") + Iso(p1Du) +
                 QStringLiteral(" AND ") + Iso(p1Au) + QStringLiteral(")");
        return s;
    };
    // The documents a derived table reads: same kinds, states and dates.
    auto documents = [&](const QString& alias) {
        return alias + QStringLiteral(".TYPE_PIECE IN ") + types + QStringLiteral(" AND ") + alias +
               QStringLiteral(".ETAT IN ('VALIDE', 'TRANSFORME', 'ACCEPTE') AND ") + dates(alias);
    };

    const QString signe = QStringLiteral("(CASE WHEN P.TYPE_PIECE IN ") + TypesPieces(d, true) + QStringLiteral(" THEN -1 ELSE 1 END)");
    const QString remise = QStringLiteral(" * (CASE WHEN COALESCE(P.TOTAL_HT_LIGNES, 0) <> 0 THEN CAST(P.TOTAL_HT_NET AS DOUBLE "
                                          "PRECISION) / P.TOTAL_HT_LIGNES ELSE 1 END)");
    QString ca, qte, cout, nb;
    switch (mode) {
    case mComposes:
        ca = signe + QStringLiteral(" * COALESCE(S.M, 0)") + remise;
        qte = signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0)");
        cout = d.Achat ? QStringLiteral("0") : signe + QStringLiteral(" * COALESCE(S.C, 0)");
        nb = QStringLiteral("0");
        break;
    case mLignes:
        ca = signe + QStringLiteral(" * L.MONTANT_HT") + remise;
        qte = signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0)");
        cout = d.Achat ? QStringLiteral("0") : signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0) * COALESCE(L.PRIX_REVIENT, 0)");
        nb = QStringLiteral("0");
        break;
    case mRepresentant:
        ca = signe + QStringLiteral(" * (CASE WHEN X.T <> 0 THEN CAST(X.M AS DOUBLE PRECISION) * COALESCE(P.TOTAL_HT_NET, 0) / X.T "
                                    "ELSE CAST(COALESCE(P.TOTAL_HT_NET, 0) AS DOUBLE PRECISION) / X.N END)");
        qte = signe + QStringLiteral(" * COALESCE(X.Q, 0)");
        cout = signe + QStringLiteral(" * COALESCE(X.C, 0)");
        nb = QStringLiteral("1");
        break;
    case mPiece:
        ca = signe + QStringLiteral(" * COALESCE(P.TOTAL_HT_NET, 0)");
        qte = signe + QStringLiteral(" * COALESCE(X.Q, 0)");
        cout = d.Achat ? QStringLiteral("0") : signe + QStringLiteral(" * COALESCE(X.C, 0)");
        nb = QStringLiteral("1");
        break;
    }

    QString cle;
    switch (x) {
    case asArticle:
    case asCompose:
        cle = QStringLiteral("COALESCE(L.ID_ARTICLE, 0) + 0");
        break;
    case asFamilleArticle:
        cle = QStringLiteral("COALESCE(A.FAMILLE, '')");
        break;
    case asTiers:
        cle = QStringLiteral("COALESCE(P.ID_TIERS, 0) + 0");
        break;
    case asRepresentant:
        cle = mode == mRepresentant ? QStringLiteral("X.REP")
              : (mode == mComposes || mode == mLignes) ? QStringLiteral("COALESCE(") + repLigne + QStringLiteral(", 0) + 0")
                                                       : QStringLiteral("COALESCE(P.ID_REPRESENTANT, 0) + 0");
        break;
    case asClasseur:
        cle = QStringLiteral("COALESCE(P.ID_CLASSEUR, 0) + 0");
        break;
    case asCategorie:
        cle = QStringLiteral("COALESCE(P.CATEGORIE_VENTE, '')");
        break;
    case asPays:
        cle = QStringLiteral("COALESCE(P.FACT_PAYS, '')");
        break;
    case asDepartement:
        cle = QStringLiteral("TRIM(COALESCE(P.FACT_PAYS, '')) || ' ' || SUBSTRING(TRIM(COALESCE(P.FACT_CODE_POSTAL, '')) FROM 1 FOR 2)");
        break;
    case asMois:
        cle = QStringLiteral("EXTRACT(YEAR FROM P.DATE_PIECE) * 100 + EXTRACT(MONTH FROM P.DATE_PIECE)");
        break;
    case asAtelier:
        cle = QStringLiteral("COALESCE(AG.ID_ATELIER, 0) + 0");
        break;
    case asNature:
        cle = QStringLiteral("COALESCE(AG.NATURE_RIVURA, '')");
        break;
    case asPiece:
        cle = QStringLiteral("P.ID_PIECE");
        break;
    }

    // FROM part: plain joins and derived tables in place of lateral ones.
    QString from;
    switch (mode) {
    case mComposes:
        from = QStringLiteral(" FROM ") + tp + QStringLiteral(" P JOIN ") + tl +
               QStringLiteral(" L ON L.ID_PIECE = P.ID_PIECE AND L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0") +
               Inclusion(composes, QStringLiteral("L")) + QStringLiteral(" LEFT JOIN (SELECT LC.ID_PIECE, LC.ORDRE_PARENT, SUM(LC.MONTANT_HT) AS M,") +
               QStringLiteral(" SUM(COALESCE(LC.QUANTITE, 0) * COALESCE(LC.PRIX_REVIENT, 0)) AS C FROM ") + tl + QStringLiteral(" LC JOIN ") + tp +
               QStringLiteral(" PC ON PC.ID_PIECE = LC.ID_PIECE WHERE LC.TYPE_LIGNE = 'ARTICLE' AND LC.ORDRE_PARENT > 0 AND ") +
               documents(QStringLiteral("PC")) + QStringLiteral(" GROUP BY LC.ID_PIECE, LC.ORDRE_PARENT) S ON S.ID_PIECE = P.ID_PIECE AND "
                                                                "S.ORDRE_PARENT = L.ORDRE");
        break;
    case mLignes:
        // The documents of the dates lead, unless one article is asked:
        // stale index statistics once made the engine walk every line.
        from = QStringLiteral(" FROM ") + tl + QStringLiteral(" L JOIN ") + tp +
               (d.IdArticle > 0 ? QStringLiteral(" P ON P.ID_PIECE = L.ID_PIECE") : QStringLiteral(" P ON P.ID_PIECE + 0 = L.ID_PIECE")) +
               JointureComposes(composes, QStringLiteral("L"));
        break;
    case mRepresentant:
        from = QStringLiteral(" FROM ") + tp + QStringLiteral(" P JOIN (") +
               QStringLiteral("SELECT D.ID_PIECE, D.REP, SUM(D.M) AS M, SUM(SUM(D.M)) OVER (PARTITION BY D.ID_PIECE) AS T,"
                              " COUNT(*) OVER (PARTITION BY D.ID_PIECE) AS N, SUM(D.Q) AS Q, SUM(D.C) AS C"
                              " FROM (SELECT LL.ID_PIECE, COALESCE(LL.ID_REPRESENTANT, PP.ID_REPRESENTANT, 0) AS REP, LL.MONTANT_HT AS M,"
                              " CASE WHEN LL.TYPE_LIGNE = 'ARTICLE'") +
               Exclusion(composes, QStringLiteral("LL")) + QStringLiteral(" THEN COALESCE(LL.QUANTITE, 0) ELSE 0 END AS Q,") +
               QStringLiteral(" CASE WHEN LL.TYPE_LIGNE = 'ARTICLE'") + Exclusion(composes, QStringLiteral("LL")) +
               QStringLiteral(" THEN COALESCE(LL.QUANTITE, 0) * COALESCE(LL.PRIX_REVIENT, 0) ELSE 0 END AS C FROM ") + tl +
               QStringLiteral(" LL JOIN ") + tp + QStringLiteral(" PP ON PP.ID_PIECE = LL.ID_PIECE WHERE LL.TYPE_LIGNE IN ('ARTICLE', 'REMISE') AND ") +
               documents(QStringLiteral("PP")) + QStringLiteral(") D GROUP BY D.ID_PIECE, D.REP UNION ALL SELECT PN.ID_PIECE, "
                                                                "COALESCE(PN.ID_REPRESENTANT, 0), 0, 0, 1, 0, 0 FROM ") +
               tp + QStringLiteral(" PN WHERE ") + documents(QStringLiteral("PN")) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + tl +
               QStringLiteral(" LV WHERE LV.ID_PIECE = PN.ID_PIECE AND LV.TYPE_LIGNE IN ('ARTICLE', 'REMISE'))) X ON X.ID_PIECE = P.ID_PIECE");
        break;
    case mPiece:
        from = QStringLiteral(" FROM ") + tp + QStringLiteral(" P LEFT JOIN (SELECT LL.ID_PIECE, SUM(COALESCE(LL.QUANTITE, 0)) AS Q,") +
               QStringLiteral(" SUM(COALESCE(LL.QUANTITE, 0) * COALESCE(LL.PRIX_REVIENT, 0)) AS C FROM ") + tl + QStringLiteral(" LL JOIN ") + tp +
               QStringLiteral(" PP ON PP.ID_PIECE = LL.ID_PIECE WHERE LL.TYPE_LIGNE = 'ARTICLE'") + Exclusion(composes, QStringLiteral("LL")) +
               QStringLiteral(" AND ") + documents(QStringLiteral("PP")) + QStringLiteral(" GROUP BY LL.ID_PIECE) X ON X.ID_PIECE = P.ID_PIECE");
        break;
    }
    if (mode == mComposes || mode == mLignes) {
        if (joinArticles)
            from += QStringLiteral(" LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE");
        // In the composed mode, the workshop data are those of the composed line.
        if (joinAtelier)
            from += QStringLiteral(" LEFT JOIN ARTICLES_RIVURA AG ON AG.ID_ARTICLE = L.ID_ARTICLE");
    }

    QString where = QStringLiteral(" WHERE P.TYPE_PIECE IN ") + types + QStringLiteral(" AND ") + dates(QStringLiteral("P"));
    where += QStringLiteral(" AND P.ETAT IN ('VALIDE', 'TRANSFORME', 'ACCEPTE')");
    if (!d.AvecProvisoires && (d.A(psFactures) || d.A(psAvoirs))) {
        TxDemandeStat f = d;
        f.Pieces.clear();
        if (d.A(psFactures))
            f.Pieces << psFactures;
        if (d.A(psAvoirs))
            f.Pieces << psAvoirs;
        where += QStringLiteral(" AND NOT (P.ETAT = 'VALIDE' AND P.VALIDEE_LE IS NULL AND P.TYPE_PIECE IN ") + TypesPieces(f) + QStringLiteral(")");
    }
    if (mode == mLignes || mode == mComposes)
        where += QStringLiteral(" AND L.TYPE_LIGNE = 'ARTICLE'");
    if (mode == mLignes)
        where += HorsComposes(composes);
    if (d.IdCompose > 0)
        where += QStringLiteral(" AND L.ID_ARTICLE = %1").arg(d.IdCompose);
    if (d.IdTiers > 0)
        where += QStringLiteral(" AND P.ID_TIERS = %1").arg(d.IdTiers);
    if (d.IdRepresentant > 0) {
        if (mode == mRepresentant)
            where += QStringLiteral(" AND X.REP = %1").arg(d.IdRepresentant);
        else if (mode == mComposes || mode == mLignes)
            where += QStringLiteral(" AND ") + repLigne + QStringLiteral(" = %1").arg(d.IdRepresentant);
        else
            where += QStringLiteral(" AND P.ID_REPRESENTANT = %1").arg(d.IdRepresentant);
    }
    if (d.IdClasseur > 0)
        where += QStringLiteral(" AND P.ID_CLASSEUR = %1").arg(d.IdClasseur);
    if (d.IdArticle > 0)
        where += QStringLiteral(" AND L.ID_ARTICLE = %1").arg(d.IdArticle);
    if (!Rogner(d.Famille).isEmpty())
        where += QStringLiteral(" AND A.FAMILLE = ") + Texte(d.Famille);
    if (joinAtelier && (mode == mComposes || mode == mLignes)) {
        if (d.IdAtelier > 0)
            where += QStringLiteral(" AND AG.ID_ATELIER = %1").arg(d.IdAtelier);
        if (!Rogner(d.Nature).isEmpty())
            where += QStringLiteral(" AND AG.NATURE_RIVURA = ") + Texte(d.Nature);
    }

    QString colonnes;
    if (colonnesP1) {
        auto courant = [&](const QString& m, const char* fin) {
            return QStringLiteral("       SUM(CASE WHEN ") + c + QStringLiteral(" THEN ") + m + QLatin1String(fin);
        };
        auto p1 = [&](const QString& m, const char* fin) {
            return QStringLiteral("       SUM(CASE WHEN ") + c + QStringLiteral(" THEN 0 ELSE ") + m + QLatin1String(fin);
        };
        colonnes = courant(nb, " ELSE 0 END) AS NB,") + p1(nb, " END) AS NB1,") + courant(qte, " ELSE 0 END) AS QTE,") +
                   p1(qte, " END) AS QTE1,") + courant(ca, " ELSE 0 END) AS CA,") + courant(cout, " ELSE 0 END) AS COUT,") +
                   p1(ca, " END) AS CA1");
        if (parMois)
            colonnes += QStringLiteral(",") + p1(cout, " END) AS COUT1");
    } else {
        colonnes = QStringLiteral("       SUM(") + nb + QStringLiteral(") AS NB, CAST(0 AS DOUBLE PRECISION) AS NB1,") +
                   QStringLiteral("       SUM(") + qte + QStringLiteral(") AS QTE, CAST(0 AS DOUBLE PRECISION) AS QTE1,") +
                   QStringLiteral("       SUM(") + ca + QStringLiteral(") AS CA, SUM(") + cout + QStringLiteral(") AS COUT,") +
                   QStringLiteral("       CAST(0 AS DOUBLE PRECISION) AS CA1");
        if (parMois)
            colonnes += QStringLiteral(", CAST(0 AS DOUBLE PRECISION) AS COUT1");
    }

    if (x == asPiece)
        return QStringLiteral("SELECT CAST(P.ID_PIECE AS VARCHAR(30)) AS CLE,       P.NUMERO || CASE WHEN P.INDICE > 1 THEN '.' || "
                              "LPAD(CAST(P.INDICE AS VARCHAR(2)), 2, '0') ELSE '' END AS CODE,       P.FACT_NOM AS LIBELLE, "
                              "P.DATE_PIECE, P.TYPE_PIECE,") +
               colonnes + from + where +
               QStringLiteral(" GROUP BY P.ID_PIECE, P.NUMERO, P.INDICE, P.FACT_NOM, P.DATE_PIECE, P.TYPE_PIECE");

    const QString suite = parMois ? QStringLiteral(" K.MOIS, K.NB, K.NB1, K.QTE, K.QTE1, K.CA, K.COUT, K.CA1, K.COUT1 FROM (")
                                  : QStringLiteral(" K.NB, K.NB1, K.QTE, K.QTE1, K.CA, K.COUT, K.CA1 FROM (");
    // The code and label of a line's key read by its own key: a join on the
    // sums, beside the lines' hash join, made the engine read the whole
    // table again for every key.
    const auto debutArticle = [&](const char* table, const char* id) {
        const QString x = QStringLiteral(" FROM %1 X WHERE X.%2 = K.CLE)").arg(QLatin1String(table), QLatin1String(id));
        return QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, (SELECT X.CODE") + x + QStringLiteral(" AS CODE, (SELECT X.LIBELLE") + x +
               QStringLiteral(" AS LIBELLE,") + suite;
    };
    const QString debutCode = QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, X.LIBELLE AS LIBELLE,") + suite;
    QString debut, jointure;
    switch (x) {
    case asArticle:
    case asCompose:
        debut = debutArticle("ARTICLES", "ID_ARTICLE");
        break;
    case asFamilleArticle:
        debut = QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, (SELECT X.LIBELLE FROM FAMILLES_ARTICLE X WHERE X.CODE = "
                               "K.CLE) AS LIBELLE,") +
                suite;
        break;
    case asTiers:
    case asRepresentant:
        debut = QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, X.CODE AS CODE, XA.NOM AS LIBELLE,") + suite;
        jointure = QStringLiteral(" LEFT JOIN TIERS X ON X.ID_TIERS = K.CLE LEFT JOIN TIERS_ADRESSES XA ON XA.ID_TIERS = X.ID_TIERS AND "
                                  "XA.FACTURATION_PRINCIPALE");
        break;
    case asClasseur:
        debut = debutArticle("CLASSEURS", "ID_CLASSEUR");
        break;
    case asCategorie:
        debut = debutCode;
        jointure = QStringLiteral(" LEFT JOIN CATEGORIES_VENTE X ON X.CODE = K.CLE");
        break;
    case asPays:
        debut = QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, X.NOM AS LIBELLE,") + suite;
        jointure = QStringLiteral(" LEFT JOIN PAYS X ON X.CODE = K.CLE");
        break;
    case asAtelier:
        debut = debutArticle("ATELIERS", "ID_ATELIER");
        break;
    case asNature:
        debut = QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, CAST('' AS VARCHAR(10)) AS LIBELLE,") + suite;
        break;
    default:
        debut = QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, CAST(K.CLE AS VARCHAR(30)) AS CODE, CAST('' AS VARCHAR(10)) AS "
                               "LIBELLE,") + suite;
        break;
    }
    if (mode != mPiece) {
        const QString groupe = parMois ? cle + QStringLiteral(", ") + SqlMois : cle;
        return debut + QStringLiteral("SELECT ") + cle + QStringLiteral(" AS CLE,") +
               (parMois ? QStringLiteral(" ") + SqlMois + QStringLiteral(" AS MOIS,") : QString()) + colonnes + from + where +
               QStringLiteral(" GROUP BY ") + groupe + QStringLiteral(") K") + jointure;
    }

    // By document: each document once (its count and amount), then each of
    // its article lines (quantity and cost), all summed by key at once.
    // The lines are reached from the documents of the dates (their key
    // "+ 0" keeps the engine from walking every line to its document); a
    // document never waits for a table of its lines' sums.
    const auto brutes = [&](const QString& nbE, const QString& qteE, const QString& caE, const QString& coutE) {
        QString r;
        if (colonnesP1) {
            const auto courant = [&](const QString& m) { return QStringLiteral("CASE WHEN ") + c + QStringLiteral(" THEN ") + m + QStringLiteral(" ELSE 0 END"); };
            const auto p1 = [&](const QString& m) { return QStringLiteral("CASE WHEN ") + c + QStringLiteral(" THEN 0 ELSE ") + m + QStringLiteral(" END"); };
            r = courant(nbE) + QStringLiteral(" AS NB, ") + p1(nbE) + QStringLiteral(" AS NB1, ") + courant(qteE) + QStringLiteral(" AS QTE, ") +
                p1(qteE) + QStringLiteral(" AS QTE1, ") + courant(caE) + QStringLiteral(" AS CA, ") + courant(coutE) + QStringLiteral(" AS COUT, ") +
                p1(caE) + QStringLiteral(" AS CA1");
            if (parMois)
                r += QStringLiteral(", ") + p1(coutE) + QStringLiteral(" AS COUT1");
        } else {
            r = nbE + QStringLiteral(" AS NB, 0 AS NB1, ") + qteE + QStringLiteral(" AS QTE, CAST(0 AS DOUBLE PRECISION) AS QTE1, ") + caE +
                QStringLiteral(" AS CA, ") + coutE + QStringLiteral(" AS COUT, 0 AS CA1");
            if (parMois)
                r += QStringLiteral(", CAST(0 AS DOUBLE PRECISION) AS COUT1");
        }
        return r;
    };
    const QString zero = QStringLiteral("CAST(0 AS DOUBLE PRECISION)");
    const QString qteLigne = signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0)");
    const QString coutLigne = d.Achat ? zero : signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0) * COALESCE(L.PRIX_REVIENT, 0)");
    const QString mois = parMois ? QStringLiteral(", ") + SqlMois + QStringLiteral(" AS MOIS") : QString();
    const QString lesDocuments = QStringLiteral("SELECT ") + cle + QStringLiteral(" AS CLE") + mois + QStringLiteral(", ") +
                                   brutes(QStringLiteral("1"), zero, signe + QStringLiteral(" * COALESCE(P.TOTAL_HT_NET, 0)"), zero) +
                                   QStringLiteral(" FROM ") + tp + QStringLiteral(" P") + where;
    const QString lignes = QStringLiteral("SELECT ") + cle + QStringLiteral(" AS CLE") + mois + QStringLiteral(", ") +
                           brutes(QStringLiteral("0"), qteLigne, QStringLiteral("0"), coutLigne) + QStringLiteral(" FROM ") + tp +
                           QStringLiteral(" P JOIN ") + tl + QStringLiteral(" L ON L.ID_PIECE = P.ID_PIECE + 0") +
                           JointureComposes(composes, QStringLiteral("L")) + where + QStringLiteral(" AND L.TYPE_LIGNE = 'ARTICLE'") +
                           HorsComposes(composes);
    const QString groupe = parMois ? QStringLiteral("U.CLE, U.MOIS") : QStringLiteral("U.CLE");
    if (documentsSeuls)
        return debut + QStringLiteral("SELECT ") + groupe +
               QStringLiteral(", SUM(U.NB) AS NB, SUM(U.NB1) AS NB1, SUM(U.QTE) AS QTE, SUM(U.QTE1) AS QTE1, SUM(U.CA) AS CA, "
                              "SUM(U.COUT) AS COUT, SUM(U.CA1) AS CA1 FROM (") +
               lesDocuments + QStringLiteral(") U GROUP BY ") + groupe + QStringLiteral(") K") + jointure;
    return debut + QStringLiteral("SELECT ") + groupe +
           QStringLiteral(", SUM(U.NB) AS NB, SUM(U.NB1) AS NB1, SUM(U.QTE) AS QTE, SUM(U.QTE1) AS QTE1, SUM(U.CA) AS CA, "
                          "SUM(U.COUT) AS COUT, SUM(U.CA1) AS CA1") +
           (parMois ? QStringLiteral(", SUM(U.COUT1) AS COUT1") : QString()) + QStringLiteral(" FROM (") + lesDocuments +
           QStringLiteral(" UNION ALL ") + lignes + QStringLiteral(") U GROUP BY ") + groupe + QStringLiteral(") K") + jointure;
}

QVector<std::pair<DateHeure, DateHeure>> TxStatistiques::Tranches(const TxPeriode& periode, DateHeure p1Du, DateHeure p1Au)
{
    QDate debut = periode.Du.VersDate();
    QDate fin = periode.Au.VersDate();
    if (!p1Du.EstVide() && !p1Au.EstVide()) {
        debut = std::min(debut, p1Du.VersDate());
        fin = std::max(fin, p1Au.VersDate());
    }
    if (!debut.isValid() || !fin.isValid() || debut.addMonths(26) > fin)
        return {{DateHeure(), DateHeure()}};
    // Ten slices at most: each statement is prepared again, and a long
    // P-1 before the dossier's first year reads nothing.
    const int annees = fin.year() - debut.year() + 1;
    const int parTranche = (annees + MaxTranchesStat - 1) / MaxTranchesStat;
    QVector<std::pair<DateHeure, DateHeure>> r;
    for (int annee = debut.year(); annee <= fin.year(); annee += parTranche)
        r.push_back({DateHeure::Depuis(std::max(debut, QDate(annee, 1, 1))),
                     DateHeure::Depuis(std::min(fin, QDate(annee + parTranche - 1, 12, 31)))});
    return r;
}

namespace {

// One group's sums as the engine gives them, before rounding: slices of
// the period add up.
struct TxSommeStat {
    TxLigneStat Ligne;
    double Ca = 0, Cout = 0, CaP1 = 0;
};

class TxSommes {
public:
    void Lire(const QString& sql, TxAxeStat axe) { Lire(sql, axe, nullptr, false); }

    // The rows of SqlAvecMois: the axis's sums here, each month's (both
    // periods together) into parMois; its quantities and costs only when
    // the months' counts and amounts come from their documents.
    void Lire(const QString& sql, TxAxeStat axe, TxSommes* parMois, bool quantitesSeules)
    {
        TxLectureStats l;
        auto q = l.Requete(sql);
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
            TxSommeStat& x = Groupe(Rogner(q->Champ(QStringLiteral("CLE")).Texte()), [&](TxSommeStat& n) {
                n.Ligne.Code = Rogner(q->Champ(QStringLiteral("CODE")).Texte());
                n.Ligne.Libelle = Rogner(q->Champ(QStringLiteral("LIBELLE")).Texte());
                if (axe == asPiece) {
                    n.Ligne.DatePiece = q->Champ(QStringLiteral("DATE_PIECE")).Date();
                    n.Ligne.TypePiece = Rogner(q->Champ(QStringLiteral("TYPE_PIECE")).Texte());
                }
            });
            const double qte = q->Champ(QStringLiteral("QTE")).Double(), qte1 = q->Champ(QStringLiteral("QTE1")).Double();
            const double nb = q->Champ(QStringLiteral("NB")).Double(), nb1 = q->Champ(QStringLiteral("NB1")).Double();
            const double ca = q->Champ(QStringLiteral("CA")).Double(), cout = q->Champ(QStringLiteral("COUT")).Double();
            const double ca1 = q->Champ(QStringLiteral("CA1")).Double();
            x.Ligne.Quantite += qte;
            x.Ligne.QuantiteP1 += qte1;
            x.Ligne.Pieces += nb;
            x.Ligne.PiecesP1 += nb1;
            x.Ca += ca;
            x.Cout += cout;
            x.CaP1 += ca1;
            if (parMois) {
                const QString mois = Rogner(q->Champ(QStringLiteral("MOIS")).Texte());
                TxSommeStat& m = parMois->Groupe(mois, [&](TxSommeStat& n) { n.Ligne.Code = mois; });
                m.Ligne.Quantite += qte + qte1;
                m.Cout += cout + q->Champ(QStringLiteral("COUT1")).Double();
                if (!quantitesSeules) {
                    m.Ligne.Pieces += nb + nb1;
                    m.Ca += ca + ca1;
                }
            }
        }
    }

    QVector<TxLigneStat> Lignes() const
    {
        QVector<TxLigneStat> r;
        r.reserve(FSommes.size());
        for (const TxSommeStat& s : FSommes) {
            TxLigneStat x = s.Ligne;
            x.Ca = Arrondi2(s.Ca);
            x.Marge = Arrondi2(s.Ca - s.Cout);
            x.CaP1 = Arrondi2(s.CaP1);
            r << x;
        }
        return r;
    }

private:
    template <typename F>
    TxSommeStat& Groupe(const QString& cle, const F& nouveau)
    {
        auto it = FIndex.constFind(cle);
        if (it == FIndex.constEnd()) {
            it = FIndex.insert(cle, int(FSommes.size()));
            TxSommeStat n;
            n.Ligne.Cle = cle;
            nouveau(n);
            FSommes.push_back(n);
        }
        return FSommes[*it];
    }

    QVector<TxSommeStat> FSommes;
    QHash<QString, int> FIndex;
};

} // namespace

TxResultatStat TxStatistiques::Calculer(const TxDemandeStat& demande)
{
    TxDemandeStat d = demande;
    const QString composes = Composes();
    if (d.IdArticle > 0 && d.IdCompose == 0 && !composes.isEmpty()) {
        TxLectureStats l;
        if (l.Entier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE ID_ARTICLE = ? AND TYPE_ARTICLE = 'COMPOSE'"), {d.IdArticle}) > 0) {
            d.IdCompose = d.IdArticle;
            d.IdArticle = 0;
        }
    }
    TxResultatStat r;
    r.SurLignes = SurLignes(d, d.Axe);
    r.SurComposes = SurComposes(d);
    if (d.ComparerP1)
        PeriodeP1(d.Periode, r.P1Du, r.P1Au);
    const bool colonnesP1 = d.ComparerP1 && d.Axe != asMois && d.Axe != asPiece;

    // Runs of years read one after another: each slice's sums add to the
    // others', and the task shows how far it is.
    TxSommes sommesMois, sommesAxe;
    const QVector<std::pair<DateHeure, DateHeure>> tranches = Tranches(d.Periode, r.P1Du, r.P1Au);
    // An axis summed by document as the months are: one read gives both.
    // An axis summed by line: the months' counts and amounts from their
    // documents alone, their quantities and costs from the same read of the
    // lines as the axis's.
    const bool ensemble = MoisAvecAxe(d), parDocuments = MoisParDocuments(d);
    for (int i = 0; i < tranches.size(); ++i) {
        const auto& [du, au] = tranches[i];
        if (ensemble) {
            sommesAxe.Lire(SqlAvecMois(d, r.P1Du, r.P1Au, colonnesP1, composes, du, au), d.Axe, &sommesMois, false);
        } else if (parDocuments) {
            sommesMois.Lire(SqlMoisDocuments(d, r.P1Du, r.P1Au, du, au), asMois);
            sommesAxe.Lire(SqlAvecMois(d, r.P1Du, r.P1Au, colonnesP1, composes, du, au), d.Axe, &sommesMois, true);
        } else {
            sommesMois.Lire(Sql(d, asMois, r.P1Du, r.P1Au, false, composes, du, au), asMois);
            if (d.Axe != asMois)
                sommesAxe.Lire(Sql(d, d.Axe, r.P1Du, r.P1Au, colonnesP1, composes, du, au), d.Axe);
        }
        if (tranches.size() > 1)
            TxTacheFond::Etape(i + 1, int(tranches.size()), QString());
    }

    const QVector<TxLigneStat> mois = sommesMois.Lignes();
    QHash<int, const TxLigneStat*> parMois;
    for (const TxLigneStat& m : mois)
        parMois.insert(m.Cle.toInt(), &m);
    const int n = d.Periode.NbMois();
    int decalage = 0;
    if (d.ComparerP1) {
        const QDate a = d.Periode.Du.VersDate();
        const QDate b = r.P1Du.VersDate();
        decalage = (a.year() * 12 + a.month()) - (b.year() * 12 + b.month());
    }
    auto cle = [](const QDate& m) { return m.year() * 100 + m.month(); };
    r.CaMois = QVector<Monnaie>(n);
    r.CaMoisP1 = QVector<Monnaie>(n);
    r.QteMois = r.QteMoisP1 = r.PiecesMois = r.PiecesMoisP1 = QVector<double>(n);
    for (int i = 0; i < n; ++i) {
        const QDate m = d.Periode.Mois(i).VersDate();
        r.MoisLibelles << LibelleMoisSerie(d.Periode.Mois(i), n);
        if (const TxLigneStat* g = parMois.value(cle(m))) {
            r.CaMois[i] = g->Ca;
            r.QteMois[i] = g->Quantite;
            r.PiecesMois[i] = g->Pieces;
        }
        if (d.ComparerP1 && decalage >= 1)
            if (const TxLigneStat* g = parMois.value(cle(m.addMonths(-decalage)))) {
                r.CaMoisP1[i] = g->Ca;
                r.QteMoisP1[i] = g->Quantite;
                r.PiecesMoisP1[i] = g->Pieces;
            }
    }
    if (d.Axe == asMois) {
        static const QLocale francais(QLocale::French, QLocale::France);
        for (int i = 0; i < n; ++i) {
            const QDate m = d.Periode.Mois(i).VersDate();
            TxLigneStat x;
            if (const TxLigneStat* g = parMois.value(cle(m)))
                x = *g;
            x.Cle = QString::number(cle(m));
            x.Code = m.toString(QStringLiteral("yyyy-MM"));
            x.Libelle = francais.toString(m, QStringLiteral("MMMM yyyy"));
            x.DatePiece = DateHeure::Depuis(m);
            x.CaP1 = r.CaMoisP1[i];
            x.QuantiteP1 = r.QteMoisP1[i];
            x.PiecesP1 = r.PiecesMoisP1[i];
            r.Lignes << x;
        }
    } else {
        r.Lignes = sommesAxe.Lignes();
        Classer(r, d.Axe, d.QuantiteSeule);
    }
    for (const TxLigneStat& x : r.Lignes) {
        r.TotalQuantite += x.Quantite;
        r.TotalQuantiteP1 += x.QuantiteP1;
        r.TotalPieces += x.Pieces;
        r.TotalPiecesP1 += x.PiecesP1;
        r.TotalCa += x.Ca;
        r.TotalMarge += x.Marge;
        r.TotalCaP1 += x.CaP1;
    }
    return r;
}

void TxStatistiques::Classer(TxResultatStat& r, TxAxeStat axe, bool quantite)
{
    if (axe == asMois)
        return;
    if (axe == asPiece) {
        std::sort(r.Lignes.begin(), r.Lignes.end(), [](const TxLigneStat& a, const TxLigneStat& b) {
            if (a.DatePiece != b.DatePiece)
                return a.DatePiece > b.DatePiece;
            return a.Code.compare(b.Code, Qt::CaseInsensitive) > 0;
        });
        return;
    }
    std::sort(r.Lignes.begin(), r.Lignes.end(), [quantite](const TxLigneStat& a, const TxLigneStat& b) {
        if (quantite ? a.Quantite != b.Quantite : a.Ca != b.Ca)
            return quantite ? a.Quantite > b.Quantite : a.Ca > b.Ca;
        return a.Code.compare(b.Code, Qt::CaseInsensitive) < 0;
    });
}

} // namespace zov
