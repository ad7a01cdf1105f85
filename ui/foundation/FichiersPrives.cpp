#include "ui/foundation/FichiersPrives.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Processus.h"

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

// Made owner-only when missing; an existing one must be a real folder of
// the user, not a link another account could point elsewhere.
void DossierDuProprietaire(const QString& chemin)
{
    const QByteArray c = QFile::encodeName(chemin);
    if (::mkdir(c.constData(), 0700) != 0 && errno != EEXIST)
        throw EZov(Format(Traduire("Le dossier %s ne se crée pas : %s"),
                          {chemin, QString::fromLocal8Bit(std::strerror(errno))}));
    struct stat s {};
    if (::lstat(c.constData(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid())
        throw EZov(Format(Traduire("Le dossier %s n'est pas un dossier à vous : rien ne s'y écrit."), {chemin}));
    if ((s.st_mode & 0777) != 0700)
        ::chmod(c.constData(), 0700);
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

QString xNomDeFichier(const QString& nom, QChar remplacement, const QString& repli)
{
    static const QString Refuses = QStringLiteral("/\\<>:\"|?*");
    QString r;
    r.reserve(nom.size());
    for (QChar ch : nom)
        r += ch.unicode() < 32 || ch.unicode() == 127 || Refuses.contains(ch) ? remplacement : ch;
    r = r.trimmed();
    if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String(".."))
        return repli;
    return r;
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
