// The package's installer, run as root by pkexec (the polkit action
// fr.zovrivura.installer-paquet, paquet/polkit) for the update screen and
// the login's offer:
//   zov-installer-paquet VERSION CHEMIN
// CHEMIN is the program's private copy of "zovrivura_<VERSION>_<arch>.deb".
// Whoever started it may be any member of the group, so nothing it says is
// taken on trust: the package and its signature are copied into a folder of
// root's, the copy must carry the maker's signature under the certificate
// root's settings name (/etc/zovrivura), be the zovrivura package at VERSION
// and stand above the installed one; then apt-get installs it, its progress
// on the output (APT::Status-Fd), its own last line last. The folder goes
// afterwards. Exit code 0 installed, 1 apt-get failed, 2 wrong use, 3 the
// package refused (its reason the last line).
#include "core/Format.h"
#include "core/Langue.h"
#include "maintenance/MiseAJour.h"
#include "platform/rtl/Processus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov;

namespace {

constexpr int Installe = 0;
constexpr int AptEchoue = 1;
constexpr int MauvaisUsage = 2;
constexpr int Refuse = 3;

// A package is far below this; a signature far below a mebibyte.
constexpr qint64 TaillePaquetMax = qint64(2) << 30;
constexpr qint64 TailleSignatureMax = qint64(1) << 20;

void Ecrire(const QString& t)
{
    std::fprintf(stdout, "%s\n", t.toUtf8().constData());
    std::fflush(stdout);
}

int Refuser(const QString& raison)
{
    Ecrire(raison);
    return Refuse;
}

// Copies a regular file, never through a link, into a file created for it.
bool CopierFichier(const QString& source, const QString& cible, qint64 max, QString& raison)
{
    const int de = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (de < 0) {
        raison = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(de, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > max) {
        ::close(de);
        raison = Traduire(QStringLiteral("ce n'est pas un fichier ordinaire de taille raisonnable"));
        return false;
    }
    const int vers = ::open(QFile::encodeName(cible).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (vers < 0) {
        raison = QString::fromLocal8Bit(std::strerror(errno));
        ::close(de);
        return false;
    }
    char tampon[1 << 16];
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(de, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        total += n;
        if (total > max || ::write(vers, tampon, size_t(n)) != n) {
            ok = false;
            break;
        }
    }
    if (!ok)
        raison = Traduire(QStringLiteral("la copie a échoué"));
    ::close(de);
    return ::close(vers) == 0 && ok;
}

// The lines a short command prints, or empty on failure.
QStringList Sortie(const QString& programme, const QStringList& arguments, int& code)
{
    QStringList lignes;
    code = ExecuterEtAttendre(programme, arguments, [&](const QString& l) { lignes << l; });
    return lignes;
}

bool VersionValide(const QString& v)
{
    if (v.isEmpty() || v.size() > 32)
        return false;
    for (const QChar c : v)
        if (!(c == u'.' || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

int Installer(const QString& version, const QString& chemin)
{
    const QString nom = QFileInfo(chemin).fileName();
    if (!VersionValide(version) || !QFileInfo(chemin).isAbsolute() || !nom.endsWith(QLatin1String(".deb"))
        || TxMiseAJour::VersionDuFichier(nom) != version) {
        Ecrire(Traduire(QStringLiteral("Usage : zov-installer-paquet VERSION /chemin/zovrivura_VERSION_ARCHITECTURE.deb")));
        return MauvaisUsage;
    }
    QByteArray modele("/tmp/zov-paquet-XXXXXX");
    if (!::mkdtemp(modele.data())) {
        Ecrire(Format(Traduire(QStringLiteral("Le dossier de l'installation n'a pas pu être créé : %s")),
                      {QString::fromLocal8Bit(std::strerror(errno))}));
        return AptEchoue;
    }
    const QString dossier = QString::fromLocal8Bit(modele);
    struct Effacer {
        QString Dossier;
        ~Effacer() { QDir(Dossier).removeRecursively(); }
    } effacer{dossier};
    // apt's own account (_apt) reads the package from here; only root writes.
    ::chmod(modele.constData(), 0755);
    const QString copie = dossier + u'/' + nom;
    QString raison;
    if (!CopierFichier(chemin, copie, TaillePaquetMax, raison))
        return Refuser(Format(Traduire(QStringLiteral("le paquet %s ne se copie pas : %s")), {chemin, raison}));
    if (QFileInfo::exists(chemin + QStringLiteral(".sig"))
        && !CopierFichier(chemin + QStringLiteral(".sig"), copie + QStringLiteral(".sig"), TailleSignatureMax, raison))
        return Refuser(Format(Traduire(QStringLiteral("la signature %s ne se copie pas : %s")), {chemin + QStringLiteral(".sig"), raison}));

    // The maker's signature is the proof; the digest beside the shared file
    // is any member's to write.
    QString empreinte;
    try {
        empreinte = TxMiseAJour::Empreinte(copie);
    } catch (const std::exception& e) {
        return Refuser(QString::fromUtf8(e.what()));
    }
    const TxEtatFichier etat = TxMiseAJour::Examiner(copie, empreinte);
    // Its digest is its own here: only the signature's verdict says anything.
    if (!etat.SignataireOk)
        return Refuser(Format(Traduire(QStringLiteral("le paquet n'a pas la signature de l'éditeur (%s)")), {etat.MessageSignature}));

    int code = 0;
    const QStringList champs =
        Sortie(QStringLiteral("/usr/bin/dpkg-deb"), {QStringLiteral("--field"), copie, QStringLiteral("Package"), QStringLiteral("Version")}, code);
    if (code != 0 || !champs.contains(QStringLiteral("Package: zovrivura")) || !champs.contains(QStringLiteral("Version: ") + version))
        return Refuser(Format(Traduire(QStringLiteral("ce n'est pas le paquet zovrivura de la version %s")), {version}));
    const QStringList installee =
        Sortie(QStringLiteral("/usr/bin/dpkg-query"), {QStringLiteral("-W"), QStringLiteral("--showformat=${Version}"), QStringLiteral("zovrivura")}, code);
    if (code == 0 && !installee.isEmpty() && !installee.first().isEmpty()) {
        Sortie(QStringLiteral("/usr/bin/dpkg"), {QStringLiteral("--compare-versions"), version, QStringLiteral("gt"), installee.first()}, code);
        if (code != 0)
            return Refuser(Format(Traduire(QStringLiteral("la version %s n'est pas au-dessus de celle du poste (%s)")),
                                  {version, installee.first()}));
    }

    // apt-get in root's environment, not in the caller's.
    const QByteArray langue = qgetenv("LANG");
    ::clearenv();
    ::setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
    ::setenv("DEBIAN_FRONTEND", "noninteractive", 1);
    ::setenv("LANG", langue.isEmpty() ? "C.UTF-8" : langue.constData(), 1);
    code = ExecuterEtAttendre(QStringLiteral("/usr/bin/apt-get"),
                              {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-q"),
                               QStringLiteral("-o"), QStringLiteral("APT::Status-Fd=1"),
                               QStringLiteral("-o"), QStringLiteral("DPkg::Lock::Timeout=120"),
                               QStringLiteral("-o"), QStringLiteral("Dpkg::Options::=--force-confdef"),
                               QStringLiteral("-o"), QStringLiteral("Dpkg::Options::=--force-confold"), copie},
                              [](const QString& l) { Ecrire(l); }, &raison);
    if (code < 0) {
        Ecrire(Format(Traduire(QStringLiteral("apt-get ne se lance pas : %s")), {raison}));
        return AptEchoue;
    }
    return code == 0 ? Installe : AptEchoue;
}

} // namespace

int main(int argc, char** argv)
{
    TxLangue::PreparerLocaleSysteme();
    QCoreApplication app(argc, argv);
    TxLangue::ChargerCatalogueQt();
    const QStringList arguments = app.arguments().mid(1);
    if (::geteuid() != 0 || ::getuid() != 0) {
        Ecrire(Traduire(QStringLiteral("zov-installer-paquet installe en root : le programme le lance par pkexec.")));
        return MauvaisUsage;
    }
    if (arguments.size() != 2) {
        Ecrire(Traduire(QStringLiteral("Usage : zov-installer-paquet VERSION /chemin/zovrivura_VERSION_ARCHITECTURE.deb")));
        return MauvaisUsage;
    }
    return Installer(arguments[0], arguments[1]);
}
