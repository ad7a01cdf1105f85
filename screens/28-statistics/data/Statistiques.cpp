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

namespace {

// What one statement of the statistics reads beside the request.
struct TxOptionsSql {
    TxAxeStat Axe = asArticle;
    DateHeure P1Du, P1Au; // the comparison period, empty without
    bool ColonnesP1 = false; // NB1, QTE1, CA1 beside the period's own sums
    QString Composes;        // TxStatistiques::Composes()
    DateHeure TrancheDu, TrancheAu; // the slice of dates read, empty for the whole
    bool ParMois = false;           // grouped by key and month (MOIS, and COUT1)
};

// One statement of the statistics, made in named steps: the documents'
// dates and kinds, what a document or a line adds, the axis's key, the
// tables it reads and their conditions, the sums, then the key's code and
// label around them.
class TxSqlAxe {
public:
    TxSqlAxe(const TxDemandeStat& d, const TxOptionsSql& o)
        : D(d), O(o), X(o.Axe), Mode(ModeDe(d, o.Axe)), Tp(d.Achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE")),
          Tl(d.Achat ? QStringLiteral("PIECES_ACHAT_LIGNES") : QStringLiteral("PIECES_VENTE_LIGNES")),
          JoinArticles(o.Axe == asFamilleArticle || !Rogner(d.Famille).isEmpty()), JoinAtelier(JointureAtelier(d, o.Axe)),
          RepLigne(d.Achat ? QStringLiteral("P.ID_REPRESENTANT") : QStringLiteral("COALESCE(L.ID_REPRESENTANT, P.ID_REPRESENTANT)")),
          Types(TxStatistiques::TypesPieces(d)),
          Periode(QStringLiteral("P.DATE_PIECE BETWEEN ") + Iso(d.Periode.Du) + QStringLiteral(" AND ") + Iso(d.Periode.Au)),
          Signe(QStringLiteral("(CASE WHEN P.TYPE_PIECE IN ") + TxStatistiques::TypesPieces(d, true) + QStringLiteral(" THEN -1 ELSE 1 END)")),
          ComposesApres(Mode == mLignes && o.Axe == asArticle && !o.Composes.isEmpty())
    {
        PoserBornes();
        PoserMesures();
        Cle = CleDeLAxe();
    }

    QString Instruction() const
    {
        if (X == asPiece)
            return QStringLiteral("SELECT CAST(P.ID_PIECE AS VARCHAR(30)) AS CLE,       P.NUMERO || CASE WHEN P.INDICE > 1 THEN '.' || "
                                  "LPAD(CAST(P.INDICE AS VARCHAR(2)), 2, '0') ELSE '' END AS CODE,       P.FACT_NOM AS LIBELLE, "
                                  "P.DATE_PIECE, P.TYPE_PIECE,") +
                   Colonnes() + From() + Where() +
                   QStringLiteral(" GROUP BY P.ID_PIECE, P.NUMERO, P.INDICE, P.FACT_NOM, P.DATE_PIECE, P.TYPE_PIECE");
        QString jointure;
        const QString debut = Debut(jointure);
        const QString groupe = O.ParMois ? Cle + QStringLiteral(", ") + SqlMois : Cle;
        return debut + QStringLiteral("SELECT ") + Cle + QStringLiteral(" AS CLE,") +
               (O.ParMois ? QStringLiteral(" ") + SqlMois + QStringLiteral(" AS MOIS,") : QString()) + Colonnes() + From() + Where() +
               QStringLiteral(" GROUP BY ") + groupe + QStringLiteral(") K") + jointure +
               (ComposesApres ? QStringLiteral(" WHERE X.TYPE_ARTICLE IS DISTINCT FROM 'COMPOSE'") : QString());
    }

private:
    // One range of dates the type and date index serves: the period and
    // P-1 (which ends the day before it, or leaves a gap the exact
    // condition then closes), within the slice read.
    void PoserBornes()
    {
        AvecP1 = O.ColonnesP1 || (X == asMois && !O.P1Du.EstVide());
        Bas = D.Periode.Du.VersDate();
        Haut = D.Periode.Au.VersDate();
        Contigus = AvecP1 && O.P1Au.VersDate().addDays(1) == Bas;
        if (AvecP1) {
            Bas = std::min(Bas, O.P1Du.VersDate());
            Haut = std::max(Haut, O.P1Au.VersDate());
        }
        if (!O.TrancheDu.EstVide() && !O.TrancheAu.EstVide()) {
            Bas = std::max(Bas, O.TrancheDu.VersDate());
            Haut = std::min(Haut, O.TrancheAu.VersDate());
        }
    }

    QString Dates(const QString& alias) const
    {
        QString s = alias + QStringLiteral(".DATE_PIECE BETWEEN ") + Iso(DateHeure::Depuis(Bas)) + QStringLiteral(" AND ") +
                    Iso(DateHeure::Depuis(Haut));
        if (AvecP1 && !Contigus)
            s += QStringLiteral(" AND (") + alias + QStringLiteral(".DATE_PIECE BETWEEN ") + Iso(D.Periode.Du) + QStringLiteral(" AND ") +
                 Iso(D.Periode.Au) + QStringLiteral(" OR ") + alias + QStringLiteral(".DATE_PIECE BETWEEN ") + Iso(O.P1Du) +
                 QStringLiteral(" AND ") + Iso(O.P1Au) + QStringLiteral(")");
        return s;
    }

    // The documents a derived table reads: same kinds, states and dates.
    QString Documents(const QString& alias) const
    {
        return alias + QStringLiteral(".TYPE_PIECE IN ") + Types + QStringLiteral(" AND ") + alias +
               QStringLiteral(".ETAT IN ('VALIDE', 'TRANSFORME', 'ACCEPTE') AND ") + Dates(alias);
    }

    // What each row adds to the amount, the quantity, the cost and the
    // count of documents.
    void PoserMesures()
    {
        const QString remise = QStringLiteral(" * (CASE WHEN COALESCE(P.TOTAL_HT_LIGNES, 0) <> 0 THEN CAST(P.TOTAL_HT_NET AS DOUBLE "
                                              "PRECISION) / P.TOTAL_HT_LIGNES ELSE 1 END)");
        switch (Mode) {
        case mComposes:
            Ca = Signe + QStringLiteral(" * COALESCE(S.M, 0)") + remise;
            Qte = Signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0)");
            Cout = D.Achat ? QStringLiteral("0") : Signe + QStringLiteral(" * COALESCE(S.C, 0)");
            Nb = QStringLiteral("0");
            break;
        case mLignes:
            Ca = Signe + QStringLiteral(" * L.MONTANT_HT") + remise;
            Qte = Signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0)");
            Cout = D.Achat ? QStringLiteral("0") : Signe + QStringLiteral(" * COALESCE(L.QUANTITE, 0) * COALESCE(L.PRIX_REVIENT, 0)");
            Nb = QStringLiteral("0");
            break;
        case mRepresentant:
            Ca = Signe + QStringLiteral(" * (CASE WHEN X.T <> 0 THEN CAST(X.M AS DOUBLE PRECISION) * COALESCE(P.TOTAL_HT_NET, 0) / X.T "
                                        "ELSE CAST(COALESCE(P.TOTAL_HT_NET, 0) AS DOUBLE PRECISION) / X.N END)");
            Qte = Signe + QStringLiteral(" * COALESCE(X.Q, 0)");
            Cout = Signe + QStringLiteral(" * COALESCE(X.C, 0)");
            Nb = QStringLiteral("1");
            break;
        case mPiece:
            // What the lines give is kept on the document as its total is.
            Ca = Signe + QStringLiteral(" * COALESCE(P.TOTAL_HT_NET, 0)");
            Qte = Signe + QStringLiteral(" * COALESCE(P.QUANTITE_LIGNES, 0)");
            Cout = D.Achat ? QStringLiteral("0") : Signe + QStringLiteral(" * COALESCE(P.COUT_LIGNES, 0)");
            Nb = QStringLiteral("1");
            break;
        }
    }

    QString CleDeLAxe() const
    {
        switch (X) {
        case asArticle:
        case asCompose:
            return QStringLiteral("COALESCE(L.ID_ARTICLE, 0) + 0");
        case asFamilleArticle:
            return QStringLiteral("COALESCE(A.FAMILLE, '')");
        case asTiers:
            return QStringLiteral("COALESCE(P.ID_TIERS, 0) + 0");
        case asRepresentant:
            return Mode == mRepresentant                      ? QStringLiteral("X.REP")
                   : (Mode == mComposes || Mode == mLignes) ? QStringLiteral("COALESCE(") + RepLigne + QStringLiteral(", 0) + 0")
                                                            : QStringLiteral("COALESCE(P.ID_REPRESENTANT, 0) + 0");
        case asClasseur:
            return QStringLiteral("COALESCE(P.ID_CLASSEUR, 0) + 0");
        case asCategorie:
            return QStringLiteral("COALESCE(P.CATEGORIE_VENTE, '')");
        case asPays:
            return QStringLiteral("COALESCE(P.FACT_PAYS, '')");
        case asDepartement:
            return QStringLiteral("TRIM(COALESCE(P.FACT_PAYS, '')) || ' ' || SUBSTRING(TRIM(COALESCE(P.FACT_CODE_POSTAL, '')) FROM 1 FOR 2)");
        case asMois:
            return QStringLiteral("EXTRACT(YEAR FROM P.DATE_PIECE) * 100 + EXTRACT(MONTH FROM P.DATE_PIECE)");
        case asAtelier:
            return QStringLiteral("COALESCE(AG.ID_ATELIER, 0) + 0");
        case asNature:
            return QStringLiteral("COALESCE(AG.NATURE_RIVURA, '')");
        case asPiece:
            return QStringLiteral("P.ID_PIECE");
        }
        return {};
    }

    // The tables: plain joins and derived tables in place of lateral ones;
    // every one of them reaches lines from the documents of the dates ("+ 0"
    // on the document's key), whatever the index statistics.
    QString From() const
    {
        QString from;
        switch (Mode) {
        case mComposes:
            from = QStringLiteral(" FROM ") + Tp + QStringLiteral(" P JOIN ") + Tl +
                   QStringLiteral(" L ON L.ID_PIECE = P.ID_PIECE + 0 AND L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0") +
                   Inclusion(O.Composes, QStringLiteral("L")) +
                   QStringLiteral(" LEFT JOIN (SELECT LC.ID_PIECE, LC.ORDRE_PARENT, SUM(LC.MONTANT_HT) AS M,") +
                   QStringLiteral(" SUM(COALESCE(LC.QUANTITE, 0) * COALESCE(LC.PRIX_REVIENT, 0)) AS C FROM ") + Tl + QStringLiteral(" LC JOIN ") +
                   Tp + QStringLiteral(" PC ON PC.ID_PIECE + 0 = LC.ID_PIECE WHERE LC.TYPE_LIGNE = 'ARTICLE' AND LC.ORDRE_PARENT > 0 AND ") +
                   Documents(QStringLiteral("PC")) +
                   QStringLiteral(" GROUP BY LC.ID_PIECE, LC.ORDRE_PARENT) S ON S.ID_PIECE = P.ID_PIECE AND "
                                  "S.ORDRE_PARENT = L.ORDRE");
            break;
        case mLignes:
            // The documents of the dates lead, unless one article is asked:
            // stale index statistics once made the engine walk every line.
            from = QStringLiteral(" FROM ") + Tl + QStringLiteral(" L JOIN ") + Tp +
                   (D.IdArticle > 0 ? QStringLiteral(" P ON P.ID_PIECE = L.ID_PIECE") : QStringLiteral(" P ON P.ID_PIECE + 0 = L.ID_PIECE")) +
                   (ComposesApres ? QString() : JointureComposes(O.Composes, QStringLiteral("L")));
            break;
        case mRepresentant:
            from = QStringLiteral(" FROM ") + Tp + QStringLiteral(" P JOIN (") +
                   QStringLiteral("SELECT D.ID_PIECE, D.REP, SUM(D.M) AS M, SUM(SUM(D.M)) OVER (PARTITION BY D.ID_PIECE) AS T,"
                                  " COUNT(*) OVER (PARTITION BY D.ID_PIECE) AS N, SUM(D.Q) AS Q, SUM(D.C) AS C"
                                  " FROM (SELECT LL.ID_PIECE, COALESCE(LL.ID_REPRESENTANT, PP.ID_REPRESENTANT, 0) AS REP, LL.MONTANT_HT AS M,"
                                  " CASE WHEN LL.TYPE_LIGNE = 'ARTICLE'") +
                   Exclusion(O.Composes, QStringLiteral("LL")) + QStringLiteral(" THEN COALESCE(LL.QUANTITE, 0) ELSE 0 END AS Q,") +
                   QStringLiteral(" CASE WHEN LL.TYPE_LIGNE = 'ARTICLE'") + Exclusion(O.Composes, QStringLiteral("LL")) +
                   QStringLiteral(" THEN COALESCE(LL.QUANTITE, 0) * COALESCE(LL.PRIX_REVIENT, 0) ELSE 0 END AS C FROM ") + Tl +
                   QStringLiteral(" LL JOIN ") + Tp +
                   QStringLiteral(" PP ON PP.ID_PIECE + 0 = LL.ID_PIECE WHERE LL.TYPE_LIGNE IN ('ARTICLE', 'REMISE') AND ") +
                   Documents(QStringLiteral("PP")) +
                   QStringLiteral(") D GROUP BY D.ID_PIECE, D.REP UNION ALL SELECT PN.ID_PIECE, "
                                  "COALESCE(PN.ID_REPRESENTANT, 0), 0, 0, 1, 0, 0 FROM ") +
                   Tp + QStringLiteral(" PN WHERE ") + Documents(QStringLiteral("PN")) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") +
                   Tl +
                   QStringLiteral(" LV WHERE LV.ID_PIECE = PN.ID_PIECE AND LV.TYPE_LIGNE IN ('ARTICLE', 'REMISE'))) X ON X.ID_PIECE = P.ID_PIECE");
            break;
        case mPiece:
            from = QStringLiteral(" FROM ") + Tp + QStringLiteral(" P");
            break;
        }
        if (Mode == mComposes || Mode == mLignes) {
            if (JoinArticles)
                from += QStringLiteral(" LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE");
            // In the composed mode, the workshop data are those of the composed line.
            if (JoinAtelier)
                from += QStringLiteral(" LEFT JOIN ARTICLES_RIVURA AG ON AG.ID_ARTICLE = L.ID_ARTICLE");
        }
        return from;
    }

    // The documents' kinds, dates and states, then the request's filters.
    QString Where() const
    {
        QString where = QStringLiteral(" WHERE P.TYPE_PIECE IN ") + Types + QStringLiteral(" AND ") + Dates(QStringLiteral("P"));
        where += QStringLiteral(" AND P.ETAT IN ('VALIDE', 'TRANSFORME', 'ACCEPTE')");
        if (!D.AvecProvisoires && (D.A(psFactures) || D.A(psAvoirs))) {
            TxDemandeStat f = D;
            f.Pieces.clear();
            if (D.A(psFactures))
                f.Pieces << psFactures;
            if (D.A(psAvoirs))
                f.Pieces << psAvoirs;
            where += QStringLiteral(" AND NOT (P.ETAT = 'VALIDE' AND P.VALIDEE_LE IS NULL AND P.TYPE_PIECE IN ") +
                     TxStatistiques::TypesPieces(f) + QStringLiteral(")");
        }
        if (Mode == mLignes || Mode == mComposes)
            where += QStringLiteral(" AND L.TYPE_LIGNE = 'ARTICLE'");
        if (Mode == mLignes && !ComposesApres)
            where += HorsComposes(O.Composes);
        if (D.IdCompose > 0)
            where += QStringLiteral(" AND L.ID_ARTICLE = %1").arg(D.IdCompose);
        if (D.IdTiers > 0)
            where += QStringLiteral(" AND P.ID_TIERS = %1").arg(D.IdTiers);
        if (D.IdRepresentant > 0) {
            if (Mode == mRepresentant)
                where += QStringLiteral(" AND X.REP = %1").arg(D.IdRepresentant);
            else if (Mode == mComposes || Mode == mLignes)
                where += QStringLiteral(" AND ") + RepLigne + QStringLiteral(" = %1").arg(D.IdRepresentant);
            else
                where += QStringLiteral(" AND P.ID_REPRESENTANT = %1").arg(D.IdRepresentant);
        }
        if (D.IdClasseur > 0)
            where += QStringLiteral(" AND P.ID_CLASSEUR = %1").arg(D.IdClasseur);
        if (D.IdArticle > 0)
            where += QStringLiteral(" AND L.ID_ARTICLE = %1").arg(D.IdArticle);
        if (!Rogner(D.Famille).isEmpty())
            where += QStringLiteral(" AND A.FAMILLE = ") + Texte(D.Famille);
        if (JoinAtelier && (Mode == mComposes || Mode == mLignes)) {
            if (D.IdAtelier > 0)
                where += QStringLiteral(" AND AG.ID_ATELIER = %1").arg(D.IdAtelier);
            if (!Rogner(D.Nature).isEmpty())
                where += QStringLiteral(" AND AG.NATURE_RIVURA = ") + Texte(D.Nature);
        }
        return where;
    }

    // The sums of the period, and of P-1 beside them when asked.
    QString Colonnes() const
    {
        if (O.ColonnesP1) {
            auto courant = [&](const QString& m, const char* fin) {
                return QStringLiteral("       SUM(CASE WHEN ") + Periode + QStringLiteral(" THEN ") + m + QLatin1String(fin);
            };
            auto p1 = [&](const QString& m, const char* fin) {
                return QStringLiteral("       SUM(CASE WHEN ") + Periode + QStringLiteral(" THEN 0 ELSE ") + m + QLatin1String(fin);
            };
            QString colonnes = courant(Nb, " ELSE 0 END) AS NB,") + p1(Nb, " END) AS NB1,") + courant(Qte, " ELSE 0 END) AS QTE,") +
                               p1(Qte, " END) AS QTE1,") + courant(Ca, " ELSE 0 END) AS CA,") + courant(Cout, " ELSE 0 END) AS COUT,") +
                               p1(Ca, " END) AS CA1");
            if (O.ParMois)
                colonnes += QStringLiteral(",") + p1(Cout, " END) AS COUT1");
            return colonnes;
        }
        QString colonnes = QStringLiteral("       SUM(") + Nb + QStringLiteral(") AS NB, CAST(0 AS DOUBLE PRECISION) AS NB1,") +
                           QStringLiteral("       SUM(") + Qte + QStringLiteral(") AS QTE, CAST(0 AS DOUBLE PRECISION) AS QTE1,") +
                           QStringLiteral("       SUM(") + Ca + QStringLiteral(") AS CA, SUM(") + Cout + QStringLiteral(") AS COUT,") +
                           QStringLiteral("       CAST(0 AS DOUBLE PRECISION) AS CA1");
        if (O.ParMois)
            colonnes += QStringLiteral(", CAST(0 AS DOUBLE PRECISION) AS COUT1");
        return colonnes;
    }

    // The outer select: each key's code and label around the sums K, and
    // the join that gives them (none when each is read by its own key).
    QString Debut(QString& jointure) const
    {
        const QString suite = O.ParMois ? QStringLiteral(" K.MOIS, K.NB, K.NB1, K.QTE, K.QTE1, K.CA, K.COUT, K.CA1, K.COUT1 FROM (")
                                        : QStringLiteral(" K.NB, K.NB1, K.QTE, K.QTE1, K.CA, K.COUT, K.CA1 FROM (");
        // The code and label of a line's key read by its own key: a join on the
        // sums, beside the lines' hash join, made the engine read the whole
        // table again for every key.
        const auto debutArticle = [&](const char* table, const char* id) {
            const QString x = QStringLiteral(" FROM %1 X WHERE X.%2 = K.CLE)").arg(QLatin1String(table), QLatin1String(id));
            return QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, (SELECT X.CODE") + x + QStringLiteral(" AS CODE, (SELECT X.LIBELLE") +
                   x + QStringLiteral(" AS LIBELLE,") + suite;
        };
        const QString debutCode = QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, X.LIBELLE AS LIBELLE,") + suite;
        jointure.clear();
        switch (X) {
        case asArticle:
            // Read from the lines alone, no hash join beside them: the
            // articles joined by their key, one lookup for each.
            if (Mode == mLignes) {
                jointure = QStringLiteral(" LEFT JOIN ARTICLES X ON X.ID_ARTICLE = K.CLE");
                return QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, X.CODE AS CODE, X.LIBELLE AS LIBELLE,") + suite;
            }
            [[fallthrough]];
        case asCompose:
            return debutArticle("ARTICLES", "ID_ARTICLE");
        case asFamilleArticle:
            return QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, (SELECT X.LIBELLE FROM FAMILLES_ARTICLE X WHERE X.CODE = "
                                  "K.CLE) AS LIBELLE,") +
                   suite;
        case asTiers:
        case asRepresentant:
            jointure = QStringLiteral(" LEFT JOIN TIERS X ON X.ID_TIERS = K.CLE LEFT JOIN TIERS_ADRESSES XA ON XA.ID_TIERS = X.ID_TIERS AND "
                                      "XA.FACTURATION_PRINCIPALE");
            return QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, X.CODE AS CODE, XA.NOM AS LIBELLE,") + suite;
        case asClasseur:
            return debutArticle("CLASSEURS", "ID_CLASSEUR");
        case asCategorie:
            jointure = QStringLiteral(" LEFT JOIN CATEGORIES_VENTE X ON X.CODE = K.CLE");
            return debutCode;
        case asPays:
            jointure = QStringLiteral(" LEFT JOIN PAYS X ON X.CODE = K.CLE");
            return QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, X.NOM AS LIBELLE,") + suite;
        case asAtelier:
            return debutArticle("ATELIERS", "ID_ATELIER");
        case asNature:
            return QStringLiteral("SELECT TRIM(K.CLE) AS CLE, TRIM(K.CLE) AS CODE, CAST('' AS VARCHAR(10)) AS LIBELLE,") + suite;
        default:
            return QStringLiteral("SELECT CAST(K.CLE AS VARCHAR(30)) AS CLE, CAST(K.CLE AS VARCHAR(30)) AS CODE, CAST('' AS VARCHAR(10)) "
                                  "AS LIBELLE,") +
                   suite;
        }
    }

    const TxDemandeStat& D;
    const TxOptionsSql& O;
    const TxAxeStat X;
    const TMode Mode;
    const QString Tp, Tl;
    const bool JoinArticles, JoinAtelier;
    const QString RepLigne;
    const QString Types;
    const QString Periode; // the period's own dates, that P-1's sums leave
    const QString Signe;   // -1 for a credit note
    // By article, a composed article's lines are its own group: the groups
    // are left after the sums, where the articles' hash join beside every
    // line cost as much as the sums themselves.
    const bool ComposesApres; // by article from the lines, X the article of each group
    bool AvecP1 = false, Contigus = false;
    QDate Bas, Haut;
    QString Ca, Qte, Cout, Nb;
    QString Cle;
};

QString SqlAxe(const TxDemandeStat& d, const TxOptionsSql& o) { return TxSqlAxe(d, o).Instruction(); }

} // namespace

QString TxStatistiques::Sql(const TxDemandeStat& d, TxAxeStat x, DateHeure p1Du, DateHeure p1Au, bool colonnesP1,
                            const QString& composes, DateHeure trancheDu, DateHeure trancheAu)
{
    TxOptionsSql o;
    o.Axe = x;
    o.P1Du = p1Du;
    o.P1Au = p1Au;
    o.ColonnesP1 = colonnesP1;
    o.Composes = composes;
    o.TrancheDu = trancheDu;
    o.TrancheAu = trancheAu;
    return SqlAxe(d, o);
}

QString TxStatistiques::SqlAvecMois(const TxDemandeStat& d, DateHeure p1Du, DateHeure p1Au, bool colonnesP1, const QString& composes,
                                    DateHeure trancheDu, DateHeure trancheAu)
{
    if (!MoisAvecAxe(d))
        return {};
    TxOptionsSql o;
    o.Axe = d.Axe;
    o.P1Du = p1Du;
    o.P1Au = p1Au;
    o.ColonnesP1 = colonnesP1;
    o.Composes = composes;
    o.TrancheDu = trancheDu;
    o.TrancheAu = trancheAu;
    o.ParMois = true;
    return SqlAxe(d, o);
}

int TxStatistiques::MoisMinTranches(const TxDemandeStat& d)
{
    return ModeDe(d, d.Axe) == mPiece && ModeDe(d, asMois) == mPiece ? MoisMinParTranche : MoisMinParTrancheLignes;
}

QVector<std::pair<DateHeure, DateHeure>> TxStatistiques::Tranches(const TxPeriode& periode, DateHeure p1Du, DateHeure p1Au, int moisMin)
{
    QDate debut = periode.Du.VersDate();
    QDate fin = periode.Au.VersDate();
    if (!p1Du.EstVide() && !p1Au.EstVide()) {
        debut = std::min(debut, p1Du.VersDate());
        fin = std::max(fin, p1Au.VersDate());
    }
    if (!debut.isValid() || !fin.isValid() || debut.addMonths(26) > fin)
        return {{DateHeure(), DateHeure()}};
    // Runs of whole months, many and even: the progress moves at each end
    // whatever the years hold (runs of years left a few long reads, the
    // progress still for seconds). A quarter at least (a year for the
    // lines), MaxTranchesStat at most: each part prepares its statements
    // and reads its keys' codes and labels again.
    const int mois = (fin.year() * 12 + fin.month()) - (debut.year() * 12 + debut.month()) + 1;
    const int parTranche = std::max(moisMin, (mois + MaxTranchesStat - 1) / MaxTranchesStat);
    QVector<std::pair<DateHeure, DateHeure>> r;
    for (QDate m(debut.year(), debut.month(), 1); m <= fin; m = m.addMonths(parTranche))
        r.push_back({DateHeure::Depuis(std::max(debut, m)), DateHeure::Depuis(std::min(fin, m.addMonths(parTranche).addDays(-1)))});
    return r;
}

namespace {

// One row of a statement as the engine gives it.
struct TxRangStat {
    QString Cle, Code, Libelle, Mois, TypePiece;
    DateHeure DatePiece;
    double Qte = 0, Qte1 = 0, Nb = 0, Nb1 = 0, Ca = 0, Cout = 0, Ca1 = 0, Cout1 = 0;
};
using TxRangsStat = QVector<TxRangStat>;

// The rows of a statement, in a read-only transaction of the calling
// thread's connection; with the month of each (SqlAvecMois) when asked.
TxRangsStat LireRangs(const QString& sql, TxAxeStat axe, bool avecMois)
{
    TxRangsStat rangs;
    TxLectureStats l;
    auto q = l.Requete(sql);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        TxRangStat x;
        x.Cle = Rogner(q->Champ(QStringLiteral("CLE")).Texte());
        x.Code = Rogner(q->Champ(QStringLiteral("CODE")).Texte());
        x.Libelle = Rogner(q->Champ(QStringLiteral("LIBELLE")).Texte());
        if (axe == asPiece) {
            x.DatePiece = q->Champ(QStringLiteral("DATE_PIECE")).Date();
            x.TypePiece = Rogner(q->Champ(QStringLiteral("TYPE_PIECE")).Texte());
        }
        x.Qte = q->Champ(QStringLiteral("QTE")).Double();
        x.Qte1 = q->Champ(QStringLiteral("QTE1")).Double();
        x.Nb = q->Champ(QStringLiteral("NB")).Double();
        x.Nb1 = q->Champ(QStringLiteral("NB1")).Double();
        x.Ca = q->Champ(QStringLiteral("CA")).Double();
        x.Cout = q->Champ(QStringLiteral("COUT")).Double();
        x.Ca1 = q->Champ(QStringLiteral("CA1")).Double();
        if (avecMois) {
            x.Mois = Rogner(q->Champ(QStringLiteral("MOIS")).Texte());
            x.Cout1 = q->Champ(QStringLiteral("COUT1")).Double();
        }
        rangs << std::move(x);
    }
    return rangs;
}

// One group's sums as the engine gives them, before rounding: slices of
// the period add up.
struct TxSommeStat {
    TxLigneStat Ligne;
    double Ca = 0, Cout = 0, CaP1 = 0;
};

class TxSommes {
public:
    // With parMois, the rows of SqlAvecMois: the axis's sums here, each
    // month's (both periods together) into parMois.
    void Ajouter(const TxRangsStat& rangs, TxAxeStat axe, TxSommes* parMois = nullptr)
    {
        for (const TxRangStat& r : rangs) {
            TxSommeStat& x = Groupe(r.Cle, [&](TxSommeStat& n) {
                n.Ligne.Code = r.Code;
                n.Ligne.Libelle = r.Libelle;
                if (axe == asPiece) {
                    n.Ligne.DatePiece = r.DatePiece;
                    n.Ligne.TypePiece = r.TypePiece;
                }
            });
            x.Ligne.Quantite += r.Qte;
            x.Ligne.QuantiteP1 += r.Qte1;
            x.Ligne.Pieces += r.Nb;
            x.Ligne.PiecesP1 += r.Nb1;
            x.Ca += r.Ca;
            x.Cout += r.Cout;
            x.CaP1 += r.Ca1;
            if (parMois) {
                TxSommeStat& m = parMois->Groupe(r.Mois, [&](TxSommeStat& n) { n.Ligne.Code = r.Mois; });
                m.Ligne.Quantite += r.Qte + r.Qte1;
                m.Cout += r.Cout + r.Cout1;
                m.Ligne.Pieces += r.Nb + r.Nb1;
                m.Ca += r.Ca + r.Ca1;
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

// Whether any document of the request's kinds is dated in the part: a
// part with none is not read. Each statement of a part pays once what it
// joins whole (the articles' hash), whatever its dates hold, and a long
// P-1 before the dossier's first year holds nothing.
bool DocumentsDans(const TxDemandeStat& d, DateHeure du, DateHeure au)
{
    if (du.EstVide() || au.EstVide())
        return true;
    TxLectureStats l;
    return l.Entier(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM ") +
                    (d.Achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE")) +
                    QStringLiteral(" P WHERE P.TYPE_PIECE IN ") + TxStatistiques::TypesPieces(d) + QStringLiteral(" AND P.DATE_PIECE BETWEEN ") +
                    Iso(du) + QStringLiteral(" AND ") + Iso(au) + QStringLiteral(")")) > 0;
}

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

    // The slices of a long period read one after another, each part's rows
    // added in the parts' order; the task shows how far it is as parts
    // end. Never side by side: the engine reads one dossier's statements
    // one at a time, and each part on its own attachment only added its
    // attachment, its preparations and its joins to the same wait.
    const QVector<std::pair<DateHeure, DateHeure>> parties = Tranches(d.Periode, r.P1Du, r.P1Au, MoisMinTranches(d));
    // An axis summed by document as the months are: one read gives both.
    // Otherwise the months on their own (from the documents alone unless a
    // filter reads the lines), the axis by its key only.
    const bool ensemble = MoisAvecAxe(d);
    struct TxPartie {
        TxRangsStat Mois, Axe;
    };
    QVector<TxPartie> lues(parties.size());
    int finies = 0;
    const auto lire = [&](int i) {
        const auto& [du, au] = parties[i];
        TxPartie& p = lues[i];
        if (!DocumentsDans(d, du, au)) {
            // Nothing dated there: its rows are none.
        } else if (ensemble) {
            p.Axe = LireRangs(SqlAvecMois(d, r.P1Du, r.P1Au, colonnesP1, composes, du, au), d.Axe, true);
        } else {
            p.Mois = LireRangs(Sql(d, asMois, r.P1Du, r.P1Au, false, composes, du, au), asMois, false);
            if (d.Axe != asMois)
                p.Axe = LireRangs(Sql(d, d.Axe, r.P1Du, r.P1Au, colonnesP1, composes, du, au), d.Axe, false);
        }
        if (parties.size() > 1)
            TxTacheFond::Etape(++finies, int(parties.size()), QString());
    };
    // One thread of parts: once the task is stopped, no part starts.
    if (parties.size() > 1)
        TxTacheFond::EnParallele(int(parties.size()), 1, lire);
    else
        lire(0);
    TxSommes sommesMois, sommesAxe;
    for (const TxPartie& p : std::as_const(lues)) {
        if (ensemble) {
            sommesAxe.Ajouter(p.Axe, d.Axe, &sommesMois);
        } else {
            sommesMois.Ajouter(p.Mois, asMois);
            sommesAxe.Ajouter(p.Axe, d.Axe);
        }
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
