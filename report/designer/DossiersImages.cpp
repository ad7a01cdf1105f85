/*
 * Lists folders and mounted drives as picker entries, and does the path arithmetic around them.
 * ListerDossier is the way in: CePC goes to ListerLecteurs, which turns what LireMontages returns
 * into drive entries, while a real path is read with opendir and sorted by TrierEntrees. The path
 * routines first bring text to one form through Plein, without looking up symbolic links. The two
 * source paths at the top are shared by the whole process: DefinirSourcesMontages changes them,
 * and the routines that use them read the sources afresh on each call.
 */
#include "report/designer/DossiersImages.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace zov::report {

namespace {

QString FichierMontages = QStringLiteral("/proc/self/mounts");
QString DossierEtiquettes = QStringLiteral("/dev/disk/by-label");

QString Separateurs(QString t)
{
    t.replace(u'\\', u'/');
    return t;
}

// A relative path is taken from the current directory. cleanPath works on the text alone, so the
// path need not exist, and ".." removes the name before it even where that name is a symbolic
// link.
QString Plein(const QString& chemin)
{
    const QString p = Separateurs(chemin);
    return QDir::cleanPath(QDir::isAbsolutePath(p) ? p : QDir::current().absoluteFilePath(p));
}

// The kernel writes blanks, tabs, newlines and backslashes of a mount point
// as three octal digits.
QString Deschapper(const QByteArray& champ)
{
    QByteArray r;
    r.reserve(champ.size());
    for (int i = 0; i < champ.size(); ++i) {
        // The bound makes sure three characters follow the backslash. "\040" is read as octal 40,
        // that is 32, and gives a blank; if the three are not octal digits the backslash is kept
        // as an ordinary character.
        if (champ[i] == '\\' && i + 3 < champ.size()) {
            bool ok = false;
            const int v = champ.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                r.append(char(v));
                i += 3;
                continue;
            }
        }
        r.append(champ[i]);
    }
    return QString::fromUtf8(r);
}

// True makes LireMontages drop the mount, so it is neither shown as a drive nor counted by
// MontageDe. For tmpfs the place decides: one on /run/user/1000 is dropped, one on /tmp stays and
// is later shown as slMemoire.
bool Pseudo(const QString& type, const QString& point)
{
    static const QStringList pseudos{
        QStringLiteral("proc"),      QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),   QStringLiteral("bpf"),
        QStringLiteral("debugfs"),   QStringLiteral("tracefs"),   QStringLiteral("configfs"),
        QStringLiteral("fusectl"),   QStringLiteral("mqueue"),    QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),    QStringLiteral("binfmt_misc"), QStringLiteral("rpc_pipefs"),
        QStringLiteral("nsfs"),      QStringLiteral("efivarfs"),  QStringLiteral("selinuxfs"),
        QStringLiteral("squashfs"),  QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.portal")};
    if (pseudos.contains(type))
        return true;
    // the system's own memory folders are no place for pictures
    if (type == QLatin1String("tmpfs"))
        for (const char* s : {"/run", "/dev", "/sys", "/proc"})
            if (EstDansDossier(point, QString::fromLatin1(s)))
                return true;
    return false;
}

// The mount point holding a path: the longest one containing it.
QString MontageDe(const QString& chemin)
{
    // Starting from "/" gives an answer even when the mounts file cannot be read. Comparing
    // lengths makes the order of the file irrelevant: for /media/cle/a.png, /media/cle wins over
    // /.
    QString meilleur = QStringLiteral("/");
    for (const TxMontage& m : LireMontages(FichierMontages))
        if (m.PointMontage.size() > meilleur.size() && EstDansDossier(chemin, m.PointMontage))
            meilleur = m.PointMontage;
    return meilleur;
}

// udev writes the unsafe bytes of a label as \xHH.
QString DeschapperEtiquette(const QByteArray& nom)
{
    QByteArray r;
    for (int i = 0; i < nom.size(); ++i) {
        // Four characters are consumed per escape: "\x20" gives a blank. The loop adds the fourth
        // step itself, hence i += 3.
        if (nom[i] == '\\' && i + 3 < nom.size() && nom[i + 1] == 'x') {
            bool ok = false;
            const int v = nom.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                r.append(char(v));
                i += 3;
                continue;
            }
        }
        r.append(nom[i]);
    }
    // Decoded only once all bytes are gathered, since one accented letter can span two escapes:
    // "\xc3\xa9" is a single "é" in UTF-8.
    return QString::fromUtf8(r);
}

// Labels by device, read once per listing; only local disks ask.
QHash<QString, QString> Etiquettes()
{
    QHash<QString, QString> r;
    QDir d(DossierEtiquettes);
    // The entries are links to device nodes, which QDir leaves out unless System is asked for.
    for (const QFileInfo& f : d.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // The key is the device the link leads to, so ListerLecteurs must resolve its own device
        // path the same way before looking it up. A link leading nowhere gives an empty path and
        // is skipped.
        const QString cible = f.canonicalFilePath();
        if (!cible.isEmpty())
            r.insert(cible, DeschapperEtiquette(f.fileName().toUtf8()));
    }
    return r;
}

// Seconds and nanoseconds are joined into milliseconds, the finer part cut off: 5 s and
// 250,900,000 ns give 5250.
QDateTime DateDe(const struct stat& s)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(s.st_mtim.tv_sec) * 1000 + s.st_mtim.tv_nsec / 1000000);
}

} // namespace

// The dot is part of the result: "photo.v2.PNG" gives ".png". A slash after the last dot means the
// dot belongs to a folder, so "lot.2/photo" has no extension.
QString ExtensionMinuscule(const QString& nom)
{
    const QString n = nom.trimmed();
    const qsizetype p = n.lastIndexOf(u'.');
    if (p < 0 || n.indexOf(u'/', p) >= 0)
        return {};
    return n.mid(p).toLower();
}

bool EstImageImprimable(const QString& nom)
{
    static const QStringList e{QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                               QStringLiteral(".png"), QStringLiteral(".svg")};
    return e.contains(ExtensionMinuscule(nom));
}

bool EstImageListee(const QString& nom) { return EstImageImprimable(nom) || ExtensionMinuscule(nom) == QLatin1String(".gif"); }

// mid(1) drops the dot; a name without extension gives an empty label.
QString LibelleFormat(const QString& nom)
{
    const QString e = ExtensionMinuscule(nom).mid(1).toUpper();
    return e == QLatin1String("JPEG") ? QStringLiteral("JPG") : e;
}

QString NormaliserDossier(const QString& chemin)
{
    const QString t = chemin.trimmed();
    // Must come before Plein, which would turn an empty text or CePC into a path under the current
    // directory.
    if (t.isEmpty() || t == CePC)
        return t;
    QString p = Plein(t);
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

bool MemeDossier(const QString& a, const QString& b) { return NormaliserDossier(a) == NormaliserDossier(b); }

bool EstDansDossier(const QString& chemin, const QString& dossier)
{
    const QString c = NormaliserDossier(chemin), d = NormaliserDossier(dossier);
    if (c.isEmpty() || d.isEmpty() || c == CePC || d == CePC)
        return false;
    if (c == d)
        return true;
    // The added slash keeps neighbours apart: /media2/a starts with /media but not with /media/.
    // For the root no second slash is added, as "//" would match nothing.
    return c.startsWith(d.endsWith(u'/') ? d : d + u'/');
}

bool EstRacine(const QString& chemin)
{
    const QString c = NormaliserDossier(chemin);
    return c.isEmpty() || c == CePC || c == QLatin1String("/");
}

// Climbing ends at the list of drives: /home/a gives /home, then "/", then CePC.
QString DossierParent(const QString& chemin)
{
    if (EstRacine(chemin))
        return CePC;
    const QString p = QFileInfo(NormaliserDossier(chemin)).path();
    return p.isEmpty() ? CePC : p;
}

QString CheminAbsolu(const QString& chemin, const QString& base)
{
    const QString c = Separateurs(chemin.trimmed()), b = base.trimmed();
    if (c.isEmpty())
        return {};
    // The base counts only for a relative path: "../logo.png" from /srv/modeles/a gives
    // /srv/modeles/logo.png. With no base, Plein falls back on the current directory.
    if (!QDir::isAbsolutePath(c) && !b.isEmpty())
        return QDir::cleanPath(Plein(b) + u'/' + c);
    return Plein(c);
}

// With an empty base the trimmed text comes back as it was, not made absolute. Otherwise
// /srv/images/a.png seen from /srv/modeles gives ../images/a.png, provided both lie on the same
// mount.
QString CheminRelatif(const QString& chemin, const QString& base)
{
    const QString c = chemin.trimmed(), b = base.trimmed();
    if (c.isEmpty() || b.isEmpty())
        return c;
    const QString pc = Plein(c), pb = Plein(b);
    if (MontageDe(pc) != MontageDe(pb))
        return pc;
    return QDir(pb).relativeFilePath(pc);
}

namespace {

const QCollator& Collateur()
{
    // Built once per thread at first use and then kept, so threads do not share a QCollator, which
    // is reentrant but not made for concurrent use. A later change of the system locale has no
    // effect on a collator already built.
    thread_local const QCollator collateur = [] {
        // the C locale's collation has no numeric mode: the program's own language then
        const QLocale l = QLocale::system().language() == QLocale::C ? QLocale(QLocale::French) : QLocale::system();
        QCollator c(l);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collateur;
}

} // namespace

int ComparerNomsFichiers(const QString& a, const QString& b)
{
    const int r = Collateur().compare(a, b);
    // The collator finds "A.png" and "a.png" equal; the ordinal comparison then puts the capital
    // first, so 0 is returned for identical names alone.
    return r != 0 ? r : a.compare(b);
}

TxEntreesImages TrierEntrees(const TxEntreesImages& entrees)
{
    // each name's key made once, the entries moved once: a folder of
    // thousands of files sorts as fast as its names
    struct TxCle {
        TxSorteEntree Sorte;
        // Keys can be compared with each other only if they come from the same collator, here the
        // thread's own.
        QCollatorSortKey Cle;
        qsizetype Indice;
    };
    std::vector<TxCle> cles;
    cles.reserve(size_t(entrees.size()));
    const QCollator& c = Collateur();
    for (qsizetype i = 0; i < entrees.size(); ++i)
        cles.push_back({entrees[i].Sorte, c.sortKey(entrees[i].Nom), i});
    std::sort(cles.begin(), cles.end(), [&](const TxCle& a, const TxCle& b) {
        // Relies on the declaration order of TxSorteEntree: drives, folders, images. Reordering
        // that enum would reorder the picker.
        if (a.Sorte != b.Sorte)
            return a.Sorte < b.Sorte;
        const int r = a.Cle.compare(b.Cle);
        if (r != 0)
            return r < 0;
        const int n = entrees[a.Indice].Nom.compare(entrees[b.Indice].Nom);
        // std::sort does not keep the order of equal elements; the index as last resort does, for
        // entries of the same kind and name.
        return n != 0 ? n < 0 : a.Indice < b.Indice;
    });
    TxEntreesImages r;
    r.reserve(entrees.size());
    for (const TxCle& k : cles)
        r.append(entrees[k.Indice]);
    return r;
}

QString LibelleLecteur(const QString& point, TxSorteLecteur sorte, const QString& etiquette)
{
    QString nom = etiquette.trimmed();
    if (nom.isEmpty()) {
        switch (sorte) {
        case slAmovible: nom = QStringLiteral("Lecteur amovible"); break;
        case slReseau: nom = QStringLiteral("Lecteur réseau"); break;
        case slOptique: nom = QStringLiteral("Lecteur de CD"); break;
        case slMemoire: nom = QStringLiteral("Disque virtuel"); break;
        case slLocal: nom = QStringLiteral("Disque local"); break;
        }
    }
    // Both values go in with a single arg call, so a label that itself contains "%2" is left as it
    // is; chained calls would replace it.
    return QStringLiteral("%1 (%2)").arg(nom, point);
}

// The order of the tests settles mounts that fit several kinds: an nfs share under /media is a
// network drive, and a disc mounted there is optical, not removable. What matches nothing counts
// as local.
TxSorteLecteur SorteDeMontage(const QString& type, const QString& point)
{
    static const QStringList reseau{QStringLiteral("nfs"),   QStringLiteral("nfs4"),       QStringLiteral("cifs"),
                                    QStringLiteral("smb3"),  QStringLiteral("smbfs"),      QStringLiteral("sshfs"),
                                    QStringLiteral("fuse.sshfs"), QStringLiteral("davfs"), QStringLiteral("fuse.davfs2")};
    if (reseau.contains(type))
        return slReseau;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return slOptique;
    if (EstDansDossier(point, QStringLiteral("/media")) || EstDansDossier(point, QStringLiteral("/run/media")))
        return slAmovible;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return slMemoire;
    return slLocal;
}

// An unreadable file gives an empty list, without telling it apart from a file with no usable
// line.
QVector<TxMontage> LireMontages(const QString& fichier)
{
    QVector<TxMontage> r;
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& ligne : f.readAll().split('\n')) {
        // Splitting on blanks works because blanks inside a field are still escaped here;
        // unescaping before the split would break a mount point such as "/media/Ma\040cle" in two.
        const QList<QByteArray> champs = ligne.simplified().split(' ');
        if (champs.size() < 3)
            continue;
        TxMontage m{Deschapper(champs[0]), Deschapper(champs[1]), QString::fromUtf8(champs[2])};
        // Entries whose mount point is not an absolute path, such as "none", are left out.
        if (m.PointMontage.startsWith(u'/') && !Pseudo(m.Type, m.PointMontage))
            r.append(m);
    }
    return r;
}

void DefinirSourcesMontages(const QString& fichierMontages, const QString& dossierEtiquettes)
{
    FichierMontages = fichierMontages.isEmpty() ? QStringLiteral("/proc/self/mounts") : fichierMontages;
    DossierEtiquettes = dossierEtiquettes.isEmpty() ? QStringLiteral("/dev/disk/by-label") : dossierEtiquettes;
}

TxEntreesImages ListerLecteurs()
{
    TxEntreesImages r;
    QHash<QString, QString> etiquettes;
    bool lues = false;
    for (const TxMontage& m : LireMontages(FichierMontages)) {
        const TxSorteLecteur sorte = SorteDeMontage(m.Type, m.PointMontage);
        QString etiquette;
        // Labels are looked up for local mounts with a device path, and the folder of labels is
        // read at the first such mount, not at all if there is none.
        if (sorte == slLocal && m.Peripherique.startsWith(u'/')) {
            if (!lues) {
                etiquettes = Etiquettes();
                lues = true;
            }
            etiquette = etiquettes.value(QFileInfo(m.Peripherique).canonicalFilePath());
        }
        TxEntreeImage e;
        e.Sorte = seLecteur;
        e.Chemin = m.PointMontage;
        e.Nom = LibelleLecteur(m.PointMontage, sorte, etiquette);
        r.append(e);
    }
    return r;
}

// An empty erreur with an empty list means the folder was opened but holds nothing to show.
TxEntreesImages ListerDossier(const QString& dossier, QString& erreur)
{
    erreur.clear();
    if (dossier.trimmed() == CePC)
        return ListerLecteurs();
    TxEntreesImages r;
    const QByteArray chemin = QFile::encodeName(Separateurs(dossier));
    DIR* d = opendir(chemin.constData());
    if (!d) {
        // Saved at once, because the isDir call below may overwrite errno.
        const int code = errno;
        erreur = QFileInfo(Separateurs(dossier)).isDir() ? QString::fromLocal8Bit(std::strerror(code))
                                                          : QStringLiteral("ce dossier n'existe pas");
        return r;
    }
    QString base = Separateurs(dossier);
    if (!base.endsWith(u'/'))
        base += u'/';
    const int fd = dirfd(d);
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue; // ".", ".." and hidden entries
        const QString nom = QFile::decodeName(e->d_name);
        const bool dossierSur = e->d_type == DT_DIR;
        // The type given by readdir spares a stat for files that are not listed images. Links and
        // unknown types go on, since what they are is known only after fstatat.
        if (!dossierSur && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK && !EstImageListee(nom))
            continue;
        struct stat s {};
        // With flags 0 links are followed: a link to a folder is listed as a folder, and a broken
        // link fails here and is skipped. The name is resolved against the open directory.
        if (fstatat(fd, e->d_name, &s, 0) != 0)
            continue;
        TxEntreeImage x;
        if (S_ISDIR(s.st_mode))
            x.Sorte = seDossier;
        else if (S_ISREG(s.st_mode) && EstImageListee(nom)) {
            x.Sorte = seImage;
            x.Octets = int64_t(s.st_size);
        } else
            continue;
        x.Nom = nom;
        x.Chemin = base + nom;
        x.Date = DateDe(s);
        r.append(x);
    }
    // Also closes fd, which belongs to the directory stream and must not be closed separately.
    closedir(d);
    return TrierEntrees(r);
}

QString DossierConnu(TxDossierConnu dossier)
{
    // Any value other than dcImages and dcBureau ends up as the documents folder.
    const QStandardPaths::StandardLocation l = dossier == dcImages   ? QStandardPaths::PicturesLocation
                                               : dossier == dcBureau ? QStandardPaths::DesktopLocation
                                                                     : QStandardPaths::DocumentsLocation;
    const QString p = QStandardPaths::writableLocation(l);
    // without its own folder the location falls back to the home folder
    if (p.isEmpty() || !QFileInfo(p).isDir() || QDir(p) == QDir::home())
        return {};
    return NormaliserDossier(p);
}

} // namespace zov::report
