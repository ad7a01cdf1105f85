#include "data/catalogue/Situation.h"

#include "core/LitteralSql.h"

#include <algorithm>

namespace zov {

QString SqlSituationStock(const QString& negatif, const QString& sousMinimum, const QString& auDessusMaximum)
{
    // VARCHAR rather than the CHAR of bare literals: no padding to the
    // longest label.
    const qsizetype longueur = std::max<qsizetype>({1, negatif.size(), sousMinimum.size(), auDessusMaximum.size()});
    const auto libelle = [&](const QString& texte) {
        return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(LitteralSql(texte)).arg(longueur);
    };
    const QString p = QStringLiteral("S.STOCK_PHYSIQUE");
    const QString v = QStringLiteral("S.STOCK_DISPONIBLE");
    const QString mini = QStringLiteral("COALESCE(S.STOCK_MINIMUM, A.STOCK_MINIMUM)");
    const QString maxi = QStringLiteral("COALESCE(S.STOCK_MAXIMUM, A.STOCK_MAXIMUM)");
    return QStringLiteral(
               "SELECT S.ID_STOCK, S.ID_ARTICLE, A.CODE AS ARTICLE, A.LIBELLE, A.FAMILLE, F.LIBELLE AS FAMILLE_LIBELLE, "
               "D.CODE AS DEPOT, NULLIF(TRIM(COALESCE(G1.NOM, '') || IIF(G2.NOM IS NULL, '', ' / ' || G2.NOM)), '') AS GAMME, "
               "A.UNITE_STOCKAGE AS UNITE, A.VALORISATION, A.ACTIF, "
               "%1 AS PHYSIQUE, S.RESERVE_CLIENT AS RESERVE, %2 AS DISPONIBLE, S.RELIQUAT_CLIENT AS A_LIVRER, "
               "S.RELIQUAT_FOURNISSEUR AS ATTENDU, S.STOCK_THEORIQUE AS THEORIQUE, A.PAMP, A.DERNIER_PRIX_ACHAT AS DERNIER_PA, "
               "CAST(%1 * IIF(A.VALORISATION = 'DERPA', A.DERNIER_PRIX_ACHAT, A.PAMP) AS NUMERIC(18,2)) AS VALEUR, "
               "(SELECT MAX(M.DATE_MVT) FROM MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = S.ID_ARTICLE "
               "AND M.ID_DEPOT = S.ID_DEPOT AND M.ID_LIGNE_GAMME_1 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_1 "
               "AND M.ID_LIGNE_GAMME_2 IS NOT DISTINCT FROM S.ID_LIGNE_GAMME_2 AND M.ETAT = 'VALIDE') AS DERNIER_MVT, "
               "%3 AS MINI, %4 AS MAXI, "
               "CASE WHEN %1 < 0 THEN %5 WHEN COALESCE(%3, 0) > 0 AND %2 < %3 THEN %6 "
               "WHEN COALESCE(%4, 0) > 0 AND %1 > %4 THEN %7 ELSE NULL END AS ALERTE "
               "FROM STOCK S JOIN ARTICLES A ON A.ID_ARTICLE = S.ID_ARTICLE JOIN DEPOTS D ON D.ID_DEPOT = S.ID_DEPOT "
               "LEFT JOIN FAMILLES_ARTICLE F ON F.CODE = A.FAMILLE "
               "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_1 "
               "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = S.ID_LIGNE_GAMME_2 "
               "WHERE A.GESTION_STOCK")
        .arg(p, v, mini, maxi, libelle(negatif), libelle(sousMinimum), libelle(auDessusMaximum));
}

} // namespace zov
