#include "screens/30-exchange/Echanges.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTime>
#include <algorithm>

namespace zov {

void InstallerEcransEchanges()
{
    TxRegistreVues::Enregistrer<TxVueImport>(QStringLiteral("ADMIN.IMPORT"));
    TxRegistreVues::Enregistrer<TxVueExport>(QStringLiteral("ADMIN.EXPORT"));
}

} // namespace zov
