/*
 * Prepares copies of files for another program to open. A caller gets a folder from DossierPrive,
 * passes it to EcrireFichierPrive, then gives the returned path to OuvrirAvecLeBureau. Folder and
 * write failures are thrown as EZov, whereas a failed launch is only a false result.
 */
#include "ui/foundation/FichiersPrives.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/Processus.h"
#include "report/templates/Destinations.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

// The mail folder's maker, its refusals as this unit's.
void DossierDuProprietaire(const QString& chemin)
{
    try {
        report::CreerDossierPrive(chemin);
    } catch (const report::ExReport& e) {
        throw EZov(e.Message());
    }
}

} // namespace

QString DossierPrive(const QString& sousDossier)
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(cache);
    QString chemin = QDir::cleanPath(cache) + QStringLiteral("/Zov Rorade");
    // The parent is made and checked before the sub-folder inside it.
    DossierDuProprietaire(chemin);
    const QString sous = xNomDeFichier(sousDossier);
    // An empty argument returns the parent folder itself.
    if (!sousDossier.isEmpty()) {
        chemin += u'/' + sous;
        DossierDuProprietaire(chemin);
    }
    return chemin;
}

QString EcrireFichierPrive(const QString& dossier, const QString& nom, const QByteArray& contenu)
{
    const QString chemin = dossier + u'/' + xNomDeFichier(nom);
    // Owner-only, whatever the file it replaces was.
    TxFichierPartage f(chemin);
    // The order matters: the mode is restricted before any content is written, and Valider runs
    // only after a complete write, a short count being a failure.
    if (!f.open(QIODevice::WriteOnly) || !f.DefinirMode(0600) || f.write(contenu) != contenu.size() || !f.Valider())
        throw EZov(Format(Traduire("La copie %s ne s'écrit pas : %s"), {chemin, f.errorString()}));
    return chemin;
}

bool OuvrirAvecLeBureau(const QString& chemin)
{
    // An assigned hook replaces the launch entirely, its result included.
    if (SurOuvrirAvecLeBureau)
        return SurOuvrirAvecLeBureau(chemin);
    return LancerDetache(QStringLiteral("xdg-open"), {chemin});
}

} // namespace zov
