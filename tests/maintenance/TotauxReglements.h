#pragma once
// The customer payments' totals two ways, as "amount|set" text: those the
// database keeps for the list (REGLEMENTS_CLIENTS_CUMULS) and a plain sum
// of the payments and their allocations. They are equal after every write.
#include "core/Connexion.h"

#include <QString>

namespace zov::test {

inline QString TotauxReglementsTenus()
{
    return Connexion().ScalaireChaine(
        QStringLiteral("SELECT CAST(COALESCE(SUM(MONTANT), 0) AS VARCHAR(30)) || '|' || CAST(COALESCE(SUM(POSE), 0) AS VARCHAR(30))"
                       " FROM REGLEMENTS_CLIENTS_CUMULS"),
        {}, {});
}

inline QString TotauxReglementsSommes()
{
    return Connexion().ScalaireChaine(
        QStringLiteral("SELECT CAST((SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS) AS VARCHAR(30)) || '|'"
                       " || CAST((SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS_AFFECTATIONS) AS VARCHAR(30))"
                       " FROM RDB$DATABASE"),
        {}, {});
}

} // namespace zov::test
