/*
 * Builds SQL text for a one-value sub-select, pasting both arguments in as expressions rather than
 * binding them as parameters.
 */
#include "data/reference/AdresseFacturation.h"

namespace zov {

QString SqlAdresseFacturation(const QString& idTiers, const QString& colonne)
{
    return QStringLiteral("(SELECT FIRST 1 ") + colonne + QStringLiteral(" FROM TIERS_ADRESSES A WHERE A.ID_TIERS = ") + idTiers +
           QStringLiteral(" AND A.FACTURATION_PRINCIPALE IS TRUE ORDER BY A.ID_ADRESSE + 0)");
}

} // namespace zov
