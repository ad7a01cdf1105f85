#include "data/reference/ComptesSaisie.h"
#include "core/Types.h"
#include "data/reference/Comptabilite.h"

namespace zov {

namespace {

// A lost connection or a dossier that cannot be read imposes nothing.
int32_t LongueurForcee()
{
    try {
        return TxComptabilite::LongueurImposee();
    } catch (...) {
        return 0;
    }
}

} // namespace

QString MentionLongueurCompte()
{
    const int32_t n = LongueurForcee();
    return n > 0 ? QStringLiteral(" (%1)").arg(n) : QString();
}

QString AjusterCompte(const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return t;
    const int32_t n = LongueurForcee();
    return n > 0 ? TxComptabilite::CompleterCompte(t, n) : t;
}

} // namespace zov
