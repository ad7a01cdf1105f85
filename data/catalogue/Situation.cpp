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
    const QString p = passe ? QStringLiteral("COALESCE(DM.STOCK_APRES, 0)") : QStringLiteral("S.STOCK_PHYSIQUE");
    const QString v = passe ? QStringLiteral("COALESCE(DM.STOCK_APRES, 0)") : QStringLiteral("S.STOCK_DISPONIBLE");
    const QString mini = QStringLiteral("COALESCE(S.STOCK_MINIMUM, A.STOCK_MINIMUM)");
    const QString maxi = QStringLiteral("COALESCE(S.STOCK_MAXIMUM, A.STOCK_MAXIMUM)");
    QString quantites;
    QString jointures;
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
        // Movements strictly before the next midnight: the whole chosen day.
        const QString limite = QStringLiteral("TIMESTAMP '%1 00:00:00'")
                                   .arg(auSoir.SansHeure().VersDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
        const QString nul = QStringLiteral("CAST(NULL AS NUMERIC(15,4))");
        quantites = QStringLiteral("CAST(COALESCE(DM.STOCK_APRES, 0) AS NUMERIC(15,4)) AS PHYSIQUE, %1 AS RESERVE, "
                                   "%1 AS DISPONIBLE, %1 AS A_LIVRER, %1 AS ATTENDU, %1 AS THEORIQUE, "
                                   "CAST(COALESCE(PA.PAMP_APRES, 0) AS NUMERIC(15,4)) AS PAMP, %1 AS DERNIER_PA, "
                                   "CAST(COALESCE(DM.STOCK_APRES, 0) * COALESCE(PA.PAMP_APRES, 0) AS NUMERIC(18,2)) AS VALEUR, "
                                   "DM.DATE_MVT AS DERNIER_MVT, ")
                        .arg(nul);
        // No LATERAL here: the one movement is found by its id, the FIRST 1
        // of an order whose leading columns the condition fixes (the
        // descending indexes serve it). The plans keep the engine on those
        // indexes alone: left to itself it also took the range and date
        // indexes, whose bitmaps (a null range matches nearly every movement)
        // made each row read the whole history.
        jointures = QStringLiteral(
                        "LEFT JOIN MOUVEMENTS_STOCK DM ON DM.ID_MOUVEMENT = (SELECT FIRST 1 M.ID_MOUVEMENT FROM "
                        "MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = S.ID_ARTICLE AND M.ID_DEPOT = S.ID_DEPOT "
                        "AND M.ETAT = 'VALIDE' AND M.DATE_MVT < %1 "
                        "AND M.ID_LIGNE_GAMME_1 + 0 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_1 "
                        "AND M.ID_LIGNE_GAMME_2 + 0 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_2 "
                        "PLAN (M ORDER IX_MVT_SITUATION_DEPOT) ORDER BY M.ID_ARTICLE DESC, M.ID_DEPOT DESC, M.DATE_MVT DESC, M.ID_MOUVEMENT DESC) "
                        "LEFT JOIN MOUVEMENTS_STOCK PA ON PA.ID_MOUVEMENT = (SELECT FIRST 1 M.ID_MOUVEMENT FROM "
                        "MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = S.ID_ARTICLE AND M.ETAT = 'VALIDE' AND M.DATE_MVT < %1 "
                        "PLAN (M ORDER IX_MVT_SITUATION_PAMP) ORDER BY M.ID_ARTICLE DESC, M.DATE_MVT DESC, M.ID_MOUVEMENT DESC) ")
                        .arg(limite);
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
        + jointures + QStringLiteral("WHERE A.GESTION_STOCK");
}

QString SqlSituationStock(const QString& negatif, const QString& sousMinimum, const QString& auDessusMaximum)
{
    return SqlSituationStock(DateHeure(), negatif, sousMinimum, auDessusMaximum);
}

} // namespace zov
