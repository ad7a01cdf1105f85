#include "platform/fb/Partage.h"

#include "platform/rtl/FichiersPartages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

// Whether nobody but this user (and root) can replace the folder or put
// another in its place: it is held by one of them and writable by nobody
// else. The system's temporary folder, root's and sticky, is written by
// everybody, but nobody there removes or renames another's entries.
bool Tenu(const struct stat& s)
{
    if (!S_ISDIR(s.st_mode) || (s.st_uid != ::geteuid() && s.st_uid != 0))
        return false;
    return !(s.st_mode & (S_IWGRP | S_IWOTH)) || (s.st_uid == 0 && (s.st_mode & S_ISVTX));
}

// The real path of `chemin` (its existing part resolved, the rest as
// written) when that part and each of its parents up to "/" are held, else
// empty: a folder of another user anywhere above would let them swap what
// is below.
QString CheminSur(const QString& chemin)
{
    QString existant = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    QString reste;
    struct stat s {};
    while (::lstat(QFile::encodeName(existant).constData(), &s) != 0) {
        if (errno != ENOENT)
            return {};
        const qsizetype i = existant.lastIndexOf(u'/');
        if (i <= 0)
            return {};
        reste = existant.mid(i) + reste;
        existant.truncate(i);
    }
    char reel[PATH_MAX];
    if (!::realpath(QFile::encodeName(existant).constData(), reel))
        return {};
    const QString r = QFile::decodeName(reel);
    for (QString d = r;; d = QFileInfo(d).path()) {
        if (::stat(QFile::encodeName(d).constData(), &s) != 0 || !Tenu(s))
            return {};
        if (d == QLatin1String("/"))
            break;
    }
    return (r == QLatin1String("/") ? QString() : r) + reste;
}

// A folder of this user only, made with its missing parents (each 0700,
// none a link), under parents that are held; its real path, empty when it
// cannot be had so.
QString DossierPrive(const QString& chemin)
{
    const QString sur = CheminSur(chemin);
    if (sur.isEmpty())
        return {};
    QString d;
    for (const QString& nom : sur.split(u'/', Qt::SkipEmptyParts)) {
        d += u'/' + nom;
        const QByteArray c = QFile::encodeName(d);
        struct stat s {};
        if (::lstat(c.constData(), &s) != 0) {
            if (::mkdir(c.constData(), 0700) != 0 && errno != EEXIST)
                return {};
            if (::lstat(c.constData(), &s) != 0)
                return {};
            if (s.st_uid == ::geteuid())
                (void)::chmod(c.constData(), 0700);
            if (::lstat(c.constData(), &s) != 0)
                return {};
        }
        if (S_ISLNK(s.st_mode) || !Tenu(s))
            return {};
    }
    struct stat s {};
    if (::lstat(QFile::encodeName(sur).constData(), &s) != 0 || s.st_uid != ::geteuid() || (s.st_mode & (S_IWGRP | S_IWOTH)))
        return {};
    return sur;
}

// The lock folder, shared by every user of the workstation: a real folder,
// sticky (nobody removes another's lock files), created when absent, under
// held parents.
bool DossierDesVerrous(const QString& chemin)
{
    const QByteArray c = QFile::encodeName(chemin);
    struct stat s {};
    if (::lstat(c.constData(), &s) != 0) {
        if (CheminSur(QFileInfo(chemin).absolutePath()).isEmpty() || !QDir().mkpath(QFileInfo(chemin).absolutePath()))
            return false;
        if (::mkdir(c.constData(), 01777) != 0 && ::lstat(c.constData(), &s) != 0)
            return false;
        (void)::chmod(c.constData(), 01777); // past the umask
        if (::lstat(c.constData(), &s) != 0)
            return false;
    }
    if (CheminSur(QFileInfo(chemin).absolutePath()).isEmpty())
        return false;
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
    // The root names the engine's plugins: in a folder another user could
    // swap, it would be theirs. The user's cache is private.
    const QString sure = CheminSur(base + QStringLiteral("/ZovRivura/firebird"));
    if (!sure.isEmpty())
        return sure;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString prive = cache + QStringLiteral("/ZovRivura/firebird");
    const QString priveSur = CheminSur(prive);
    return priveSur.isEmpty() ? prive : priveSur;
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

bool PartagerMoteurEmbarque(const QString& racineDemandee, const QString& verrous)
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD") || BibliothequeChargee())
        return false;
    const QString systeme = RacineSysteme();
    if (systeme.isEmpty() || racineDemandee.isEmpty() || verrous.isEmpty())
        return false;
    const QString racine = DossierPrive(racineDemandee);
    if (racine.isEmpty() || !DossierDesVerrous(verrous))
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
        QString raison;
        if (!EcrireFichierPartage(racine + QStringLiteral("/firebird.conf"), conf, raison))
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
