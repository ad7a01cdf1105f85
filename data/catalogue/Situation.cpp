#include "data/catalogue/Situation.h"

#include "core/LitteralSql.h"

#include <QDate>

#include <algorithm>

namespace zov {

QString SqlSituationStock(DateHeure auSoir, const QString& negatif, const QString& sousMinimum,
                          const QString& auDessusMaximum)
{
    // VARCHAR rather than the CHAR of bare literals: no padding to the
    // longest label.
    const qsizetype longueur = std::max<qsizetype>({1, negatif.size(), sousMinimum.size(), auDessusMaximum.size()});
    const auto libelle = [&](const QString& texte) {
        return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(LitteralSql(texte)).arg(longueur);
    };
    const bool passe = auSoir.Jours() > 0;
    // Movements strictly before the next midnight: the whole chosen day.
    const QString limite = QStringLiteral("TIMESTAMP '%1 00:00:00'")
                               .arg(auSoir.SansHeure().VersDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    // A value of the row's last valid movement of the day, and of the
    // article's last one for its average cost: the FIRST 1 of an order whose
    // leading columns the condition fixes (the descending indexes serve it).
    // They are subqueries of the select list, not joins: the engine reads
    // them for the rows it returns only, after any sort and ROWS, never for
    // every stock row. The plans keep the engine on those indexes alone:
    // left to itself it also took the range and date indexes, whose bitmaps
    // (a null range matches nearly every movement) made each row read the
    // whole history.
    const auto dernier = [&](const char* colonne) {
        return QStringLiteral("(SELECT FIRST 1 M.%1 FROM MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = S.ID_ARTICLE "
                              "AND M.ID_DEPOT = S.ID_DEPOT AND M.ETAT = 'VALIDE' AND M.DATE_MVT < %2 "
                              "AND M.ID_LIGNE_GAMME_1 + 0 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_1 "
                              "AND M.ID_LIGNE_GAMME_2 + 0 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_2 "
                              "PLAN (M ORDER IX_MVT_SITUATION_DEPOT) "
                              "ORDER BY M.ID_ARTICLE DESC, M.ID_DEPOT DESC, M.DATE_MVT DESC, M.ID_MOUVEMENT DESC)")
            .arg(QLatin1String(colonne), limite);
    };
    const QString pampSoir = QStringLiteral(
                                 "COALESCE((SELECT FIRST 1 M.PAMP_APRES FROM MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = S.ID_ARTICLE "
                                 "AND M.ETAT = 'VALIDE' AND M.DATE_MVT < %1 PLAN (M ORDER IX_MVT_SITUATION_PAMP) "
                                 "ORDER BY M.ID_ARTICLE DESC, M.DATE_MVT DESC, M.ID_MOUVEMENT DESC), 0)")
                                 .arg(limite);
    const QString stockSoir = QStringLiteral("COALESCE(%1, 0)").arg(dernier("STOCK_APRES"));
    const QString p = passe ? stockSoir : QStringLiteral("S.STOCK_PHYSIQUE");
    const QString v = passe ? stockSoir : QStringLiteral("S.STOCK_DISPONIBLE");
    const QString mini = QStringLiteral("COALESCE(S.STOCK_MINIMUM, A.STOCK_MINIMUM)");
    const QString maxi = QStringLiteral("COALESCE(S.STOCK_MAXIMUM, A.STOCK_MAXIMUM)");
    QString quantites;
    if (!passe) {
        quantites = QStringLiteral(
            "S.STOCK_PHYSIQUE AS PHYSIQUE, S.RESERVE_CLIENT AS RESERVE, S.STOCK_DISPONIBLE AS DISPONIBLE, "
            "S.RELIQUAT_CLIENT AS A_LIVRER, S.RELIQUAT_FOURNISSEUR AS ATTENDU, S.STOCK_THEORIQUE AS THEORIQUE, "
            "A.PAMP, A.DERNIER_PRIX_ACHAT AS DERNIER_PA, "
            "CAST(S.STOCK_PHYSIQUE * IIF(A.VALORISATION = 'DERPA', A.DERNIER_PRIX_ACHAT, A.PAMP) AS NUMERIC(18,2)) AS VALEUR, "
            "(SELECT MAX(M.DATE_MVT) FROM MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = S.ID_ARTICLE "
            "AND M.ID_DEPOT = S.ID_DEPOT AND M.ID_LIGNE_GAMME_1 + 0 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_1 "
            "AND M.ID_LIGNE_GAMME_2 + 0 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_2 AND M.ETAT = 'VALIDE') AS DERNIER_MVT, ");
    } else {
        const QString nul = QStringLiteral("CAST(NULL AS NUMERIC(15,4))");
        quantites = QStringLiteral("CAST(%2 AS NUMERIC(15,4)) AS PHYSIQUE, %1 AS RESERVE, "
                                   "%1 AS DISPONIBLE, %1 AS A_LIVRER, %1 AS ATTENDU, %1 AS THEORIQUE, "
                                   "CAST(%3 AS NUMERIC(15,4)) AS PAMP, %1 AS DERNIER_PA, "
                                   "CAST(%2 * %3 AS NUMERIC(18,2)) AS VALEUR, "
                                   "%4 AS DERNIER_MVT, ")
                        .arg(nul, stockSoir, pampSoir, dernier("DATE_MVT"));
    }
    return QStringLiteral(
               "SELECT S.ID_STOCK, S.ID_ARTICLE, A.CODE AS ARTICLE, A.LIBELLE, A.FAMILLE, F.LIBELLE AS FAMILLE_LIBELLE, "
               "D.CODE AS DEPOT, NULLIF(TRIM(COALESCE(G1.NOM, '') || IIF(G2.NOM IS NULL, '', ' / ' || G2.NOM)), '') AS GAMME, "
               "A.UNITE_STOCKAGE AS UNITE, A.VALORISATION, A.ACTIF, ")
        + quantites
        + QStringLiteral("%3 AS MINI, %4 AS MAXI, "
                         "CASE WHEN %1 < 0 THEN %5 WHEN COALESCE(%3, 0) > 0 AND %2 < %3 THEN %6 "
                         "WHEN COALESCE(%4, 0) > 0 AND %1 > %4 THEN %7 ELSE NULL END AS ALERTE "
                         "FROM STOCK S JOIN ARTICLES A ON A.ID_ARTICLE = S.ID_ARTICLE JOIN DEPOTS D ON D.ID_DEPOT = S.ID_DEPOT "
                         "LEFT JOIN FAMILLES_ARTICLE F ON F.CODE = A.FAMILLE "
                         "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_1 "
                         "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_2 ")
              .arg(p, v, mini, maxi, libelle(negatif), libelle(sousMinimum), libelle(auDessusMaximum))
        + QStringLiteral("WHERE A.GESTION_STOCK");
}

QString SqlSituationStockCles()
{
    return QStringLiteral(
        "SELECT S.ID_STOCK, S.ID_ARTICLE, A.CODE AS ARTICLE, A.LIBELLE, A.FAMILLE, F.LIBELLE AS FAMILLE_LIBELLE, "
        "D.CODE AS DEPOT, NULLIF(TRIM(COALESCE(G1.NOM, '') || IIF(G2.NOM IS NULL, '', ' / ' || G2.NOM)), '') AS GAMME, "
        "A.UNITE_STOCKAGE AS UNITE, A.VALORISATION, A.ACTIF, COALESCE(S.STOCK_MINIMUM, A.STOCK_MINIMUM) AS MINI, "
        "COALESCE(S.STOCK_MAXIMUM, A.STOCK_MAXIMUM) AS MAXI "
        "FROM STOCK S JOIN ARTICLES A ON A.ID_ARTICLE = S.ID_ARTICLE JOIN DEPOTS D ON D.ID_DEPOT = S.ID_DEPOT "
        "LEFT JOIN FAMILLES_ARTICLE F ON F.CODE = A.FAMILLE "
        "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_1 "
        "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_2 WHERE A.GESTION_STOCK");
}

QStringList ColonnesSituationStockCles()
{
    return {QStringLiteral("ID_STOCK"), QStringLiteral("ID_ARTICLE"),      QStringLiteral("ARTICLE"),
            QStringLiteral("LIBELLE"),  QStringLiteral("FAMILLE"),         QStringLiteral("FAMILLE_LIBELLE"),
            QStringLiteral("DEPOT"),    QStringLiteral("GAMME"),           QStringLiteral("UNITE"),
            QStringLiteral("VALORISATION"), QStringLiteral("ACTIF"),       QStringLiteral("MINI"),
            QStringLiteral("MAXI")};
}

QString SqlSituationStock(const QString& negatif, const QString& sousMinimum, const QString& auDessusMaximum)
{
    return SqlSituationStock(DateHeure(), negatif, sousMinimum, auDessusMaximum);
}

} // namespace zov
