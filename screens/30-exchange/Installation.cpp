/*
 * Registers the import and export views with the view registry under the keys that name their
 * screens.
 */
#include "screens/30-exchange/Installation.h"
#include "screens/30-exchange/Echanges.h"

#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransEchanges()
{
    TxRegistreVues::Enregistrer<TxVueImport>(QStringLiteral("ADMIN.IMPORT"));
    TxRegistreVues::Enregistrer<TxVueExport>(QStringLiteral("ADMIN.EXPORT"));
}

} // namespace zov
