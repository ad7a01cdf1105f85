/*
 * Creates and opens files and folders so that a group sharing a folder can work on what it
 * receives, and writes files that appear under their name only once complete. A path is split by
 * Separer, its folder opened as a descriptor, and the file created relative to it by CreerDans,
 * which hands it to the group. TxFichierPartage writes to a provisional file: open, write, then
 * Valider or ValiderSansRemplacer, which sync it and rename it. Without that last call the
 * provisional file is removed. Failures travel through errno, hence the care taken to keep it
 * across close().
 */
#include "platform/rtl/FichiersPartages.h"

#include "platform/rtl/Fichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

// Creation flags CreerDans adds: with O_EXCL a name already present is refused, even when it is a
// link to nothing.
constexpr int NoFollowCree = O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// Either bit is enough: 02750 and 0770 are shared, 0755 is not.
bool Partage(const struct stat& dossier) { return (dossier.st_mode & (S_ISGID | S_IWGRP)) != 0; }

// What a group's folder gives whatever it receives: its group, read and
// write for that group, nothing for the others.
void DonnerAuGroupe(int fd, const struct stat& dossier)
{
    if (!Partage(dossier))
        return;
    struct stat f {};
    // uid_t(-1) leaves the owner unchanged. The results are dropped here and below: a refused
    // change does not make the creation fail.
    if (::fstat(fd, &f) == 0 && f.st_gid != dossier.st_gid)
        (void)::fchown(fd, uid_t(-1), dossier.st_gid);
    (void)::fchmod(fd, 0660);
}

// The folder part and the last component of a path.
void Separer(const QString& chemin, QByteArray& dossier, QByteArray& nom)
{
    const QByteArray c = QFile::encodeName(chemin);
    const qsizetype i = c.lastIndexOf('/');
    // "a/b" gives "a" and "b", "/b" gives "/" and "b", "b" gives "." and "b". "a/" gives an empty
    // name, which NomValide refuses.
    dossier = i < 0 ? QByteArray(".") : i == 0 ? QByteArray("/") : c.left(i);
    nom = c.mid(i + 1);
}

// A folder to create, rename and stat in: search permission is enough.
int OuvrirDossier(const QByteArray& dossier) { return ::open(dossier.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

// The exclusive creation itself, in an open folder.
int CreerDans(int dossier, const QByteArray& nom, unsigned mode, int drapeaux = O_WRONLY)
{
    // mode is still cut by the umask; in a shared folder DonnerAuGroupe then sets 0660 whatever
    // was asked.
    const int fd = ::openat(dossier, nom.constData(), drapeaux | NoFollowCree, mode_t(mode));
    if (fd < 0)
        return -1;
    struct stat d {};
    if (::fstat(dossier, &d) == 0)
        DonnerAuGroupe(fd, d);
    return fd;
}

bool NomValide(const QByteArray& nom) { return !nom.isEmpty() && nom != "." && nom != ".."; }

// The folder at `nom`, not a link put at its name, takes the group's modes
// of its shared parent.
void DossierDuGroupe(const QByteArray& nom, const struct stat& parent)
{
    const int fd = ::open(nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat moi {};
    if (::fstat(fd, &moi) == 0) {
        // The folder's other bits are kept: 0755 becomes 02775. The setgid bit passes the group on
        // to what is created inside, and makes Partage recognise this folder in turn.
        if (moi.st_gid != parent.st_gid)
            (void)::fchown(fd, uid_t(-1), parent.st_gid);
        (void)::fchmod(fd, (moi.st_mode & 07777) | S_IRWXG | S_ISGID);
    }
    ::close(fd);
}

} // namespace

bool EstDossierPartage(const QString& dossier)
{
    struct stat s {};
    return ::stat(QFile::encodeName(dossier).constData(), &s) == 0 && S_ISDIR(s.st_mode) && Partage(s);
}

int CreerFichierExclusif(const QString& chemin, QString& raison, unsigned mode)
{
    raison.clear();
    QByteArray dossier, nom;
    Separer(chemin, dossier, nom);
    if (!NomValide(nom)) {
        raison = MessageSysteme(EISDIR);
        return -1;
    }
    const int d = OuvrirDossier(dossier);
    if (d < 0) {
        raison = MessageSysteme(errno);
        return -1;
    }
    const int fd = CreerDans(d, nom, mode);
    // close() may change errno: it is kept for the message and put back below for the caller.
    const int e = errno;
    ::close(d);
    if (fd < 0)
        raison = MessageSysteme(e);
    errno = e;
    return fd;
}

int OuvrirFichierPartage(const QString& chemin, int drapeaux, QString& raison)
{
    raison.clear();
    QByteArray dossier, nom;
    Separer(chemin, dossier, nom);
    const int d = NomValide(nom) ? OuvrirDossier(dossier) : -1;
    if (d < 0) {
        raison = MessageSysteme(NomValide(nom) ? errno : EISDIR);
        return -1;
    }
    // The loop below decides itself between creating and opening. O_TRUNC goes because the file
    // may exist already and hold another's content.
    drapeaux &= ~(O_CREAT | O_EXCL | O_TRUNC);
    int fd = -1;
    int e = 0;
    // A name removed between the two opens is simply made again.
    for (int essai = 0; essai < 8 && fd < 0; ++essai) {
        // Creation is tried first, so that only a file made here receives the group's modes; one
        // already there is opened below with its modes untouched. O_NONBLOCK avoids waiting on a
        // pipe found at that name.
        fd = CreerDans(d, nom, 0666, drapeaux | O_NONBLOCK);
        if (fd >= 0 || errno != EEXIST) {
            e = errno;
            break;
        }
        fd = ::openat(d, nom.constData(), drapeaux | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        e = errno;
        if (fd < 0 && e != ENOENT)
            break;
    }
    ::close(d);
    if (fd < 0) {
        // O_NOFOLLOW says ELOOP for a link, a pipe without reader ENXIO: name the refusal plainly.
        if (e == ELOOP)
            raison = QStringLiteral("%1 est un lien : il n'est pas suivi.").arg(chemin);
        else if (e == ENXIO || e == ENODEV || e == EISDIR)
            raison = QStringLiteral("%1 n'est pas un fichier ordinaire.").arg(chemin);
        else
            raison = MessageSysteme(e);
        // Set last, after the text is built, because OuvrirVerrouPartage tests it.
        errno = e;
        return -1;
    }
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(fd);
        raison = QStringLiteral("%1 n'est pas un fichier ordinaire.").arg(chemin);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void DonnerAuGroupe(const QString& chemin, unsigned modeAilleurs)
{
    QByteArray dossier, nom;
    Separer(chemin, dossier, nom);
    struct stat d {};
    // Outside a shared folder, modeAilleurs is the mode to set, and 0 means leave the file alone.
    if (!NomValide(nom) || ::stat(dossier.constData(), &d) != 0 || (!Partage(d) && modeAilleurs == 0))
        return;
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat f {};
    // Checked on the descriptor, so the file examined is the one changed even if the name moves
    // meanwhile.
    if (::fstat(fd, &f) == 0 && S_ISREG(f.st_mode)) {
        if (Partage(d))
            DonnerAuGroupe(fd, d);
        else
            (void)::fchmod(fd, mode_t(modeAilleurs & 07777));
    }
    ::close(fd);
}

int OuvrirVerrouPartage(const QString& chemin)
{
    QString raison;
    int fd = OuvrirFichierPartage(chemin, O_RDWR, raison);
    // A file this user may read but not write is still opened; the caller then holds a descriptor
    // it cannot write to.
    if (fd < 0 && errno == EACCES)
        fd = OuvrirFichierPartage(chemin, O_RDONLY, raison);
    return fd;
}

bool CreerDossierNeuf(const QString& dossier)
{
    const QByteArray nom = QFile::encodeName(dossier);
    // On failure errno stays that of mkdir(), which CreerDossierPartage reads to recognise EEXIST.
    if (::mkdir(nom.constData(), 0777) != 0)
        return false;
    QByteArray parent, dernier;
    // The path must not end in a slash: "a/b/" would give "a/b" as its own parent.
    // CreerDossierPartage strips it beforehand.
    Separer(dossier, parent, dernier);
    struct stat p {};
    if (::stat(parent.constData(), &p) != 0 || !Partage(p))
        return true;
    DossierDuGroupe(nom, p);
    return true;
}

void DonnerDossierAuGroupe(const QString& dossier)
{
    QString d = dossier;
    // The size test keeps "/" itself from becoming empty.
    while (d.size() > 1 && d.endsWith(u'/'))
        d.chop(1);
    QByteArray parent, dernier;
    Separer(d, parent, dernier);
    struct stat p {};
    if (!NomValide(dernier) || ::stat(parent.constData(), &p) != 0 || !Partage(p))
        return;
    DossierDuGroupe(QFile::encodeName(d), p);
}

bool CreerDossierPartage(const QString& dossier, QString& raison)
{
    raison.clear();
    QString d = dossier;
    while (d.size() > 1 && d.endsWith(u'/'))
        d.chop(1);
    if (d.isEmpty() || QFileInfo(d).isDir())
        return true;
    const QString parent = QFileInfo(d).absolutePath();
    // Parents come first: if only /a exists, /a/b/c makes b, then c. Each new folder thus finds
    // its parent already given to the group, and can take the same modes.
    if (!QFileInfo(parent).isDir() && !CreerDossierPartage(parent, raison))
        return false;
    if (CreerDossierNeuf(d))
        return true;
    const int e = errno;
    // Someone else may have made the folder since the first test: that is a success too.
    if (e == EEXIST && QFileInfo(d).isDir())
        return true;
    raison = MessageSysteme(e);
    return false;
}

TxFichierPartage::TxFichierPartage(const QString& chemin) : FChemin(chemin) {}

TxFichierPartage::~TxFichierPartage() { Abandonner(); }

void TxFichierPartage::DefinirProvisoire(const QString& nom)
{
    QByteArray dossier;
    // Only the last component is kept: the provisional file is created beside the target, where a
    // rename can put it in place.
    Separer(nom, dossier, FImpose);
}

QString TxFichierPartage::Provisoire() const
{
    if (FProvisoire.isEmpty())
        return {};
    // Without a slash i is -1, so left(0) adds nothing and the bare name is returned.
    const qsizetype i = FChemin.lastIndexOf(u'/');
    return FChemin.left(i + 1) + QFile::decodeName(FProvisoire);
}

bool TxFichierPartage::Echec(const QString& action, int erreur)
{
    // Always returns false, so callers can return it directly. Without a sentence of its own, the
    // system's text for the error is used.
    FErrno = erreur;
    setErrorString(action.isEmpty() ? MessageSysteme(erreur) : action);
    return false;
}

bool TxFichierPartage::open(OpenMode mode)
{
    // Writing only: a mode that includes reading, or a second open, is refused.
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly))
        return Echec(QString(), EINVAL);
    FErrno = 0;
    QByteArray dossier;
    Separer(FChemin, dossier, FNom);
    if (!NomValide(FNom))
        return Echec(QString(), EISDIR);
    // Held until Placer or Abandonner ends, so creating, renaming and removing act on the same
    // folder even if its path changes meanwhile.
    FDossier = OuvrirDossier(dossier);
    if (FDossier < 0)
        return Echec(QString(), errno);
    if (!FImpose.isEmpty()) {
        // An imposed name gets a single try: if it is already taken, open fails with EEXIST.
        FFd = CreerDans(FDossier, FImpose, 0666);
        if (FFd >= 0)
            FProvisoire = FImpose;
    } else {
        for (int essai = 0; essai < 64 && FFd < 0; ++essai) {
            // Cut to 200 bytes, the name stays under the usual limit of 255: 1 + 200 + 5 + at most
            // 13 digits in base 36 make 219.
            const QByteArray n = '.' + FNom.left(200) + ".zov-"
                               + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            FFd = CreerDans(FDossier, n, 0666);
            if (FFd >= 0)
                FProvisoire = n;
            else if (errno != EEXIST)
                break;
        }
    }
    if (FFd < 0) {
        const int e = errno;
        ::close(FDossier);
        FDossier = -1;
        return Echec(QString(), e);
    }
    // In a private folder the file keeps the mode of the one it replaces.
    struct stat d {}, ancien {};
    if (::fstat(FDossier, &d) == 0 && !(d.st_mode & (S_ISGID | S_IWGRP))
        && ::fstatat(FDossier, FNom.constData(), &ancien, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(ancien.st_mode))
        (void)::fchmod(FFd, ancien.st_mode & 07777);
    // Unbuffered, so write() goes straight to writeData: its errors show at once and nothing is
    // left in Qt's buffer when Placer syncs.
    return QIODevice::open(WriteOnly | Unbuffered);
}

// Closing drops what was written. Placer therefore calls QIODevice::close() itself once the file
// is in place.
void TxFichierPartage::close() { Abandonner(); }

qint64 TxFichierPartage::readData(char*, qint64) { return -1; }

qint64 TxFichierPartage::writeData(const char* donnees, qint64 taille)
{
    qint64 ecrits = 0;
    while (ecrits < taille) {
        const ssize_t n = ::write(FFd, donnees + ecrits, size_t(taille - ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an error is reported as a full disk rather than
            // tried forever.
            Echec(QString(), n < 0 ? errno : ENOSPC);
            return -1;
        }
        ecrits += n;
    }
    return ecrits;
}

bool TxFichierPartage::Placer(bool remplacer)
{
    if (FFd < 0 || FDossier < 0)
        return Echec(QString(), EBADF);
    int e = 0;
    // Synced before the rename, so that after a crash the final name does not lead to content that
    // never reached the disk.
    if (::fsync(FFd) != 0)
        e = errno;
    // The rename goes by name: the provisional name must still be this
    // file (a fixed one, a download's ".partiel", may have been taken by
    // another writer since), or the other's file would be put in place.
    struct stat ecrit {};
    if (e == 0 && ::fstat(FFd, &ecrit) != 0)
        e = errno;
    if (::close(FFd) != 0 && e == 0)
        e = errno;
    // The descriptor is given up even when close() failed, so Abandonner does not close that
    // number a second time.
    FFd = -1;
    if (e == 0) {
        struct stat nomme {};
        // Device and inode together identify the file: a same name with another inode is another
        // file.
        if (::fstatat(FDossier, FProvisoire.constData(), &nomme, AT_SYMLINK_NOFOLLOW) != 0 || nomme.st_ino != ecrit.st_ino
            || nomme.st_dev != ecrit.st_dev) {
            // Whatever holds the name now is another's: left as it is.
            const QString nom = QFileInfo(FChemin).absolutePath() + u'/' + QFile::decodeName(FProvisoire);
            // Emptied before Abandonner, which would otherwise remove the other writer's file.
            FProvisoire.clear();
            Abandonner();
            return Echec(QStringLiteral("%1 a été remplacé pendant l'écriture : rien n'est posé à sa place.").arg(nom), EEXIST);
        }
    }
    if (e == 0 && remplacer && ::renameat(FDossier, FProvisoire.constData(), FDossier, FNom.constData()) != 0)
        e = errno;
    if (e == 0 && !remplacer
        && ::renameat2(FDossier, FProvisoire.constData(), FDossier, FNom.constData(), RENAME_NOREPLACE) != 0) {
        // RENAME_NOREPLACE gives EEXIST when the target exists, which goes straight to the failure
        // below. Only an unsupported flag leads to linkat(), which refuses an existing name as
        // well; removing the provisional name then leaves the file with its final one.
        e = errno;
        // A file system without the flag: a link never replaces anything either.
        if ((e == EINVAL || e == ENOSYS) && ::linkat(FDossier, FProvisoire.constData(), FDossier, FNom.constData(), 0) == 0) {
            ::unlinkat(FDossier, FProvisoire.constData(), 0);
            e = 0;
        } else if (e == EINVAL || e == ENOSYS) {
            // The reason is now that of linkat(), not the missing flag.
            e = errno;
        }
    }
    if (e != 0) {
        // Echec must come after: QIODevice::close() resets the error string.
        Abandonner();
        return Echec(QString(), e);
    }
    FProvisoire.clear();
    // The rename itself on disk, where the folder can be read.
    const int lu = ::openat(FDossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // FDossier was opened with O_PATH, which fsync() does not accept, hence this second
    // descriptor. If the folder cannot be read, this sync is skipped and the call still succeeds.
    if (lu >= 0) {
        (void)::fsync(lu);
        ::close(lu);
    }
    ::close(FDossier);
    FDossier = -1;
    QIODevice::close();
    return true;
}

bool TxFichierPartage::Valider() { return Placer(true); }

bool TxFichierPartage::ValiderSansRemplacer() { return Placer(false); }

void TxFichierPartage::Abandonner()
{
    // May be called in any state, and again: each descriptor is reset to -1. The provisional file
    // is removed through FDossier, so before that one is closed.
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    if (FDossier >= 0) {
        if (!FProvisoire.isEmpty())
            ::unlinkat(FDossier, FProvisoire.constData(), 0);
        ::close(FDossier);
    }
    FDossier = -1;
    FProvisoire.clear();
    if (isOpen())
        QIODevice::close();
}

bool TxFichierPartage::DefinirMode(unsigned mode)
{
    // Works between open and Valider. The mode is set on the file itself and so follows it through
    // the rename.
    if (FFd < 0 || ::fchmod(FFd, mode_t(mode & 07777)) != 0)
        return Echec(QString(), FFd < 0 ? EBADF : errno);
    return true;
}

bool EcrireFichierPartage(const QString& chemin, const QByteArray& octets, QString& raison)
{
    TxFichierPartage f(chemin);
    // If any step fails before the rename, a file already at chemin keeps its content, and the
    // destructor removes the provisional one.
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.Valider()) {
        raison = f.errorString();
        return false;
    }
    raison.clear();
    return true;
}

} // namespace zov
