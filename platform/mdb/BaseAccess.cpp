/*
 * Builds non-null cells by clearing the null flag and filling one value, and words the error
 * message for a table that cannot be found.
 */
#include "platform/mdb/BaseAccess.h"

namespace zov {

TxCelluleAccess TxCelluleAccess::DeTexte(const QString& s)
{
    TxCelluleAccess c;
    c.Nul = false;
    c.Texte = s;
    return c;
}

TxCelluleAccess TxCelluleAccess::DeNombre(double d)
{
    TxCelluleAccess c;
    c.Nul = false;
    c.Nombre = d;
    return c;
}

QString MessageTableAbsente(const QString& table)
{
    return QStringLiteral("La table ou la requête source « %1 » est introuvable.").arg(table);
}

} // namespace zov
