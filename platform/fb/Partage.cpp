#include "platform/fb/Partage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zov::fb {

namespace {

bool BibliothequeChargee()
{
    for (const char* nom : {"libfbclient.so.2", "libfbclient.so"}) {
        if (void* h = dlopen(nom, RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(h);
            return true;
        }
    }
    return false;
}

// A real folder (never a link someone else put there), created when absent.
bool Dossier(const QString& chemin, mode_t mode)
{
    const QByteArray c = QFile::encodeName(chemin);
    struct stat s {};
    if (::lstat(c.constData(), &s) != 0) {
        if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
            return false;
        if (::mkdir(c.constData(), mode) != 0 && ::lstat(c.constData(), &s) != 0)
            return false;
        (void)::chmod(c.constData(), mode); // past the umask
        if (::lstat(c.constData(), &s) != 0)
            return false;
    }
    return S_ISDIR(s.st_mode) && (s.st_uid == ::getuid() || s.st_uid == 0 || (s.st_mode & S_ISVTX));
}

// Two processes of the workstation may start at once: the link is made under
// a name of this process and renamed over its place, which replaces it whole.
bool Lien(const QString& cible, const QString& lien)
{
    const auto juste = [&] {
        const QFileInfo l(lien);
        return l.isSymLink() && l.symLinkTarget() == QFileInfo(cible).absoluteFilePath();
    };
    if (juste())
        return true;
    const QByteArray provisoire = QFile::encodeName(lien + QStringLiteral(".%1").arg(::getpid()));
    (void)::unlink(provisoire.constData());
    if (::symlink(QFile::encodeName(QFileInfo(cible).absoluteFilePath()).constData(), provisoire.constData()) != 0)
        return juste();
    if (::rename(provisoire.constData(), QFile::encodeName(lien).constData()) != 0) {
        (void)::unlink(provisoire.constData());
        return juste();
    }
    return true;
}

} // namespace

QString RacinePartagee()
{
    // Qt's runtime location warns on the standard error when the variable is
    // missing: the commands' output must stay their own.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
    return base + QStringLiteral("/ZovRivura/firebird");
}

QString VerrousPartages() { return QDir::tempPath() + QStringLiteral("/ZovRivura-verrous"); }

QString RacineSysteme()
{
    QStringList candidats;
    for (const QFileInfo& d : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidats << d.absoluteFilePath() + QStringLiteral("/firebird/3.0");
    candidats << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
    for (const QString& c : candidats)
        if (QFileInfo::exists(c + QStringLiteral("/plugins/libEngine12.so")) && QFileInfo::exists(c + QStringLiteral("/firebird.conf")))
            return c;
    return {};
}

bool PartagerMoteurEmbarque(const QString& racine, const QString& verrous)
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD") || BibliothequeChargee())
        return false;
    const QString systeme = RacineSysteme();
    if (systeme.isEmpty() || racine.isEmpty() || verrous.isEmpty())
        return false;
    if (!Dossier(racine, 0700) || !Dossier(verrous, 01777))
        return false;
    // Every file of the system's root but its firebird.conf, which ours includes.
    for (const QFileInfo& f : QDir(systeme).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (f.fileName() == QLatin1String("firebird.conf"))
            continue;
        if (!Lien(f.absoluteFilePath(), racine + u'/' + f.fileName()))
            return false;
    }
    const QByteArray conf = "# Écrit par ZovRivura : le moteur embarqué partage le fichier d'un dossier\n"
                            "# avec les autres processus de ce poste.\n"
                            "include "
        + QFile::encodeName(QFileInfo(systeme + QStringLiteral("/firebird.conf")).canonicalFilePath())
        + "\nServerMode = Classic\n";
    QFile actuel(racine + QStringLiteral("/firebird.conf"));
    if (!actuel.open(QIODevice::ReadOnly) || actuel.readAll() != conf) {
        actuel.close();
        QSaveFile f(racine + QStringLiteral("/firebird.conf"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(conf) != conf.size() || !f.commit())
            return false;
    }
    ::setenv("FIREBIRD", QFile::encodeName(racine).constData(), 1);
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(verrous).constData(), 1);
    return true;
}

bool PartagerMoteurEmbarque()
{
    if (::geteuid() == 0)
        return false;
    return PartagerMoteurEmbarque(RacinePartagee(), VerrousPartages());
}

} // namespace zov::fb
