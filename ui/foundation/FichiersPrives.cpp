#include "ui/foundation/FichiersPrives.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Processus.h"
#include "report/templates/Destinations.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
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
    DossierDuProprietaire(chemin);
    const QString sous = xNomDeFichier(sousDossier);
    if (!sousDossier.isEmpty()) {
        chemin += u'/' + sous;
        DossierDuProprietaire(chemin);
    }
    return chemin;
}

QString EcrireFichierPrive(const QString& dossier, const QString& nom, const QByteArray& contenu)
{
    const QString chemin = dossier + u'/' + xNomDeFichier(nom);
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size()
        || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !f.commit())
        throw EZov(Format(Traduire("La copie %s ne s'écrit pas : %s"), {chemin, f.errorString()}));
    // QSaveFile keeps the mode of a file it replaces: owner-only whatever it was.
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return chemin;
}

bool OuvrirAvecLeBureau(const QString& chemin)
{
    if (SurOuvrirAvecLeBureau)
        return SurOuvrirAvecLeBureau(chemin);
    return LancerDetache(QStringLiteral("xdg-open"), {chemin});
}

} // namespace zov
