#pragma once
// The line sums each document keeps for the statistics, against a plain
// sum of its lines.
#include "tests/support/Sql.h"

#include <QString>

namespace zov::test {

// The documents (sales, then purchases) whose kept sums are not those of a
// plain sum of their article lines, composed articles left out: "" when
// every one agrees.
inline QString DocumentsAuxSommesEcartees()
{
    const auto ecarts = [](const char* pieces, const char* lignes, const char* cout) {
        const QString c = QString::fromLatin1(cout);
        return Valeur(
            QStringLiteral("SELECT COALESCE(CAST(LIST(P.ID_PIECE, ' ') AS VARCHAR(4000)), '') FROM %1 P LEFT JOIN (SELECT L.ID_PIECE, "
                           "SUM(COALESCE(L.QUANTITE, 0)) AS Q, SUM(COALESCE(L.QUANTITE, 0) * COALESCE(L.PRIX_REVIENT, 0)) AS C "
                           "FROM %2 L LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE WHERE L.TYPE_LIGNE = 'ARTICLE' "
                           "AND COALESCE(A.TYPE_ARTICLE, '') <> 'COMPOSE' GROUP BY L.ID_PIECE) S ON S.ID_PIECE = P.ID_PIECE "
                           "WHERE P.QUANTITE_LIGNES IS NULL OR ABS(P.QUANTITE_LIGNES - COALESCE(S.Q, 0)) > 1E-6")
                    .arg(QLatin1String(pieces), QLatin1String(lignes)) +
                (c.isEmpty() ? QString()
                             : QStringLiteral(" OR P.%1 IS NULL OR ABS(P.%1 - COALESCE(S.C, 0)) > 1E-6").arg(c)));
    };
    const QString vente = ecarts("PIECES_VENTE", "PIECES_VENTE_LIGNES", "COUT_LIGNES");
    const QString achat = ecarts("PIECES_ACHAT", "PIECES_ACHAT_LIGNES", "");
    return achat.isEmpty() ? vente : vente + QStringLiteral(" / ") + achat;
}

} // namespace zov::test
