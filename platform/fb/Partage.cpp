#include "platform/fb/Partage.h"

#include "platform/rtl/Comptes.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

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

QString& Raison()
{
    static QString r;
    return r;
}

// The group the lock folder is given: the data root's, else the user's own.
gid_t GroupeDes(const QString& donnees)
{
    struct stat s {};
    if (!donnees.isEmpty() && ::stat(QFile::encodeName(donnees).constData(), &s) == 0 && S_ISDIR(s.st_mode))
        return s.st_gid;
    return ::getegid();
}

// What every member needs: the group's, set-group-ID (the engine's files take
// the group), searched and written by the group, written by nobody else.
// Not sticky: the engine opens each lock file with O_CREAT, which Debian's
// fs.protected_regular = 2 refuses in a sticky folder the group writes as
// soon as the file is another member's; the folder is closed to the other
// accounts instead, and a member may already write every lock file.
bool Pret(const struct stat& s, gid_t groupe)
{
    return S_ISDIR(s.st_mode) && s.st_gid == groupe && (s.st_mode & (S_ISGID | S_IRWXG)) == (S_ISGID | S_IRWXG)
        && !(s.st_mode & (S_IWOTH | S_ISVTX));
}

// Read when this account may (its own folder is put right through the
// descriptor), else only to examine it.
int OuvrirDossierVerrous(const QByteArray& chemin)
{
    const int fd = ::open(chemin.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(chemin.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder is made whole under a name of this process, then renamed into
// place with a file in it, as the engine makes its own: a second process
// never sees it half made, and cannot rename an empty one over it.
int CreerDossierVerrous(const QByteArray& chemin, gid_t groupe)
{
    QByteArray provisoire = chemin + ".XXXXXX";
    if (!::mkdtemp(provisoire.data()))
        return -1;
    const int d = OuvrirDossierVerrous(provisoire);
    bool ok = d >= 0 && ::fchown(d, uid_t(-1), groupe) == 0 && ::fchmod(d, 02770) == 0;
    if (ok) {
        const int garde = ::openat(d, "fb_rename_guard", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
        ok = garde >= 0;
        if (ok) {
            (void)::fchmod(garde, 0660);
            ::close(garde);
        }
    }
    if (d >= 0)
        ::close(d);
    if (ok && ::rename(provisoire.constData(), chemin.constData()) == 0)
        return OuvrirDossierVerrous(chemin);
    const int e = errno;
    (void)::unlink((provisoire + "/fb_rename_guard").constData());
    (void)::rmdir(provisoire.constData());
    // Made meanwhile by another process: that one is examined.
    if (e == EEXIST || e == ENOTEMPTY || e == EPERM || e == EACCES)
        return OuvrirDossierVerrous(chemin);
    errno = e;
    return -1;
}

// This user's files in the folder get the group's read and write: those an
// older version left in the user's own group. Each is opened without
// following a link, and changed through its descriptor.
void DonnerMesVerrous(int dossier, gid_t groupe)
{
    const int lecture = ::dup(dossier);
    DIR* liste = lecture < 0 ? nullptr : ::fdopendir(lecture);
    if (!liste) {
        if (lecture >= 0)
            ::close(lecture);
        return;
    }
    while (const dirent* e = ::readdir(liste)) {
        struct stat s {};
        if (::fstatat(dossier, e->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::geteuid()
            || (s.st_gid == groupe && (s.st_mode & 07777) == 0660))
            continue;
        const int f = ::openat(dossier, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (f < 0)
            continue;
        if (::fstat(f, &s) == 0 && S_ISREG(s.st_mode) && s.st_uid == ::geteuid()) {
            (void)::fchown(f, uid_t(-1), groupe);
            (void)::fchmod(f, 0660);
        }
        ::close(f);
    }
    ::closedir(liste);
}

QString Droits(const struct stat& s) { return QString::number(s.st_mode & 07777, 8).rightJustified(4, u'0'); }

// The lock folder, shared by the members of the data root's group: a real
// folder under held parents, created when absent, put right by its owner.
// False with the reason, in French, when it cannot serve every member.
bool DossierDesVerrous(const QString& chemin, gid_t groupe, QString& raison)
{
    const QString parent = QFileInfo(chemin).absolutePath();
    if (CheminSur(parent).isEmpty() || !QDir().mkpath(parent) || CheminSur(parent).isEmpty()) {
        raison = QStringLiteral("Le dossier des verrous du moteur embarqué %1 n'est pas pris : un dossier au-dessus de lui "
                                "peut être changé par un autre compte.")
                     .arg(chemin);
        return false;
    }
    if (!MembreDuGroupe(groupe)) {
        raison = QStringLiteral("Le compte %1 n'est pas membre du groupe %2 de la racine des données : le dossier des verrous "
                                "du moteur embarqué %3 ne lui est pas ouvert. Un administrateur l'y met (adduser %1 %2, "
                                "valable à la session suivante).")
                     .arg(NomCompte(::geteuid()), NomGroupe(groupe), chemin);
        return false;
    }
    const QByteArray c = QFile::encodeName(chemin);
    int d = OuvrirDossierVerrous(c);
    if (d < 0 && errno == ENOENT)
        d = CreerDossierVerrous(c, groupe);
    if (d < 0) {
        raison = errno == ELOOP || errno == ENOTDIR
            ? QStringLiteral("Le dossier des verrous du moteur embarqué %1 n'est pas un dossier (un lien ou un fichier est "
                             "posé à son nom) : il n'est pas pris.")
                  .arg(chemin)
            : QStringLiteral("Le dossier des verrous du moteur embarqué %1 ne s'ouvre pas : %2")
                  .arg(chemin, errno == EACCES ? QStringLiteral("ce compte n'a pas le droit d'y entrer.") : MessageSysteme(errno));
        return false;
    }
    struct stat s {};
    bool ok = ::fstat(d, &s) == 0;
    if (ok && s.st_uid == ::geteuid()) {
        // What an older version left is put right; a folder already shared
        // by another group stays that group's.
        if (!Pret(s, s.st_gid)) {
            (void)::fchown(d, uid_t(-1), groupe);
            (void)::fchmod(d, 02770);
            ok = ::fstat(d, &s) == 0;
        }
        if (ok && Pret(s, groupe))
            DonnerMesVerrous(d, groupe);
    }
    ::close(d);
    if (ok && Pret(s, groupe))
        return true;
    raison = QStringLiteral("Le dossier des verrous du moteur embarqué %1 est au compte %2, au groupe %3, en %4 : il n'est pas "
                            "le dossier du groupe %5 (2770), où chaque membre ouvre les dossiers de ce poste. Il le redevient "
                            "quand %2 relance le programme, ou au redémarrage du poste ; d'ici là, ce programme ouvre les "
                            "dossiers seul.")
                 .arg(chemin, NomCompte(s.st_uid), NomGroupe(s.st_gid), Droits(s), NomGroupe(groupe));
    return false;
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

QStringList RetirerTracesFinies(const QString& verrous)
{
    const QDir d(verrous);
    // Listed first, then the storage looked at: a process that starts
    // meanwhile makes its trace file after this list.
    const QStringList traces = d.entryList({QStringLiteral("fb_trace_*")}, QDir::Files | QDir::Hidden | QDir::System);
    QStringList retirees;
    if (traces.isEmpty())
        return retirees;
    // Each process that holds the storage holds its shared file under a
    // shared flock(): taken exclusively here, none does, and none can until
    // the files are gone. A file left by a process killed, or that ended
    // without the engine's shutdown, is taken again by the next one.
    std::vector<int> tenus;
    const auto relacher = [&] {
        for (const int fd : tenus)
            ::close(fd);
    };
    for (const char* stockage : {"fb12_trace", "fb_trace"}) {
        const int fd = ::open(QFile::encodeName(d.filePath(QLatin1String(stockage))).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            relacher();
            return retirees;
        }
        tenus.push_back(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            relacher();
            return retirees;
        }
    }
    for (const QString& t : traces)
        if (QFile::remove(d.filePath(t)))
            retirees << d.filePath(t);
    relacher();
    return retirees;
}

bool PartagerMoteurEmbarque(const QString& racineDemandee, const QString& verrous, const QString& donnees)
{
    Raison().clear();
    if (!qEnvironmentVariableIsEmpty("FIREBIRD") || BibliothequeChargee())
        return false;
    const QString systeme = RacineSysteme();
    if (systeme.isEmpty() || racineDemandee.isEmpty() || verrous.isEmpty())
        return false;
    const QString racine = DossierPrive(racineDemandee);
    if (racine.isEmpty())
        return false;
    QString raison;
    const bool partage = DossierDesVerrous(verrous, GroupeDes(donnees), raison);
    QString verrousPris = verrous;
    if (!partage) {
        Raison() = raison;
        JournaliserErreur(QStringLiteral("Moteur embarqué"), raison);
        // The engine holds each file alone (its Super mode locks the file
        // itself against any other engine), its lock files this user's own:
        // nothing another account left stands in its way.
        verrousPris = DossierPrive(racine + QStringLiteral("/verrous"));
        if (verrousPris.isEmpty())
            return false;
    }
    // Every file of the system's root but its firebird.conf, which ours includes.
    for (const QFileInfo& f : QDir(systeme).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (f.fileName() == QLatin1String("firebird.conf"))
            continue;
        if (!Lien(f.absoluteFilePath(), racine + u'/' + f.fileName()))
            return false;
    }
    const QByteArray conf = (partage ? QByteArray("# Écrit par ZovRivura : le moteur embarqué partage le fichier d'un dossier\n"
                                                  "# avec les autres processus de ce poste.\n")
                                     : QByteArray("# Écrit par ZovRivura : le moteur embarqué tient seul le fichier d'un dossier\n"
                                                  "# (le dossier des verrous du poste n'est pas pris).\n"))
        + "include " + QFile::encodeName(QFileInfo(systeme + QStringLiteral("/firebird.conf")).canonicalFilePath())
        + (partage ? "\nServerMode = Classic\n" : "\nServerMode = Super\n");
    QFile actuel(racine + QStringLiteral("/firebird.conf"));
    if (!actuel.open(QIODevice::ReadOnly) || actuel.readAll() != conf) {
        actuel.close();
        QString echec;
        if (!EcrireFichierPartage(racine + QStringLiteral("/firebird.conf"), conf, echec))
            return false;
    }
    RetirerTracesFinies(verrousPris);
    ::setenv("FIREBIRD", QFile::encodeName(racine).constData(), 1);
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(verrousPris).constData(), 1);
    return partage;
}

bool PartagerMoteurEmbarque(const QString& donnees)
{
    if (::geteuid() == 0)
        return false;
    return PartagerMoteurEmbarque(RacinePartagee(), VerrousPartages(), donnees);
}

QString RaisonMoteurExclusif() { return Raison(); }

QString VerrousEnService() { return qEnvironmentVariable("FIREBIRD_LOCK"); }

} // namespace zov::fb
