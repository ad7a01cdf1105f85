/*
 * Turns blank texts, ids of 0 or less and unset dates into a null QVariant, so that a bound
 * parameter becomes NULL; an optional foreign key then stays unset.
 */
#include "core/ValeursSql.h"

#include "core/Connexion.h"
#include "core/Types.h"

namespace zov {

QVariant TexteOuNull(const QString& texte)
{
    const QString t = Rogner(texte);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant IdOuNull(int32_t id) { return id > 0 ? QVariant(id) : QVariant(); }

QVariant DateOuNull(DateHeure d) { return d.EstVide() ? QVariant() : QVariant(d.VersDate()); }

void ParamTexteOuNull(TxRequete& requete, const QString& nom, const QString& texte) { requete.Lier(nom, TexteOuNull(texte)); }

bool EgauxSansCasse(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace zov
