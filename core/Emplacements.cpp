/*
 * Picks the installation's share folder when it exists as a directory, else the program's own
 * folder.
 */
#include "core/Emplacements.h"

#include <QDir>
#include <QFileInfo>

namespace zov {

QString DossierFichiersDe(const QString& dossierProgramme)
{
    // An empty path given to QDir means the current directory, which must not be searched.
    if (dossierProgramme.isEmpty())
        return dossierProgramme;
    const QString partage = QDir::cleanPath(QDir(dossierProgramme).filePath(QLatin1String(PartageInstallation)));
    if (QFileInfo(partage).isDir())
        return partage;
    return dossierProgramme;
}

} // namespace zov
