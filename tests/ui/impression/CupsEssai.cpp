/*
 * Runs a private cupsd for the length of a test, or a listener that stays silent, and steers this
 * process's libcups to it through CUPS_SERVER. The TxCupsEssai constructor goes step by step: look
 * for the programs, fill a temporary folder, start cupsd, wait for its port, redirect the
 * environment, create the queue. A step that fails stores its reason in FRaison and returns, so
 * FPret is true only after the last one. Jobs then come back through the folder "sortie", where
 * the backend script writes and AttendreTravail watches.
 */
#include "tests/ui/impression/CupsEssai.h"

#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Attente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zov::test {

namespace {

const QString Pilote = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// Looks along PATH first, then in the sbin folders, which an ordinary user's PATH often lacks. The
// result is empty when the program is in neither.
QString Programme(const QString& nom)
{
    const QString trouve = QStandardPaths::findExecutable(nom);
    return trouve.isEmpty() ? QStandardPaths::findExecutable(nom, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                            : trouve;
}

// Replaces the file's content. Permissions are set once the file is closed, and only if some are
// given; otherwise the file keeps those it was created with.
bool Ecrire(const QString& chemin, const QString& texte, QFileDevice::Permissions droits = {})
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texte.toUtf8()) < 0)
        return false;
    f.close();
    return droits == QFileDevice::Permissions() || f.setPermissions(droits);
}

// Mode 0755: everyone may read and enter, only the owner may write.
constexpr QFileDevice::Permissions Ouvert = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther;

// The job: PostScript from the queue's filters, made a PDF the way cups-pdf
// does; written under another name, then renamed, so the test reads it whole.
const char* const Backend = R"(#!/bin/sh
# Sortie d'essai : chaque travail devient un PDF (Ghostscript), son titre à côté.
if [ $# -eq 0 ]; then
    echo 'direct zovpdf "Unknown" "PDF d'"'"'essai"'
    exit 0
fi
sortie=${DEVICE_URI#zovpdf:}
if [ $# -ge 6 ]; then entree=$6; else entree=-; fi
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$sortie/.travail-$1.pdf" "$entree" || exit 1
printf '%s' "$3" > "$sortie/travail-$1.titre"
mv "$sortie/.travail-$1.pdf" "$sortie/travail-$1.pdf"
)";

// Address and port go in network byte order. Port 0 asks the kernel to pick a free one at bind().
sockaddr_in Boucle(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Binds to port 0, reads back the number the kernel chose, then closes the socket so that cupsd
// can bind the port itself. Returns 0 if a step fails.
int PortLibre()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Boucle(0);
    socklen_t taille = sizeof a;
    const bool pris = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
                      && getsockname(s, reinterpret_cast<sockaddr*>(&a), &taille) == 0;
    if (s >= 0)
        close(s);
    return pris ? ntohs(a.sin_port) : 0;
}

// A connection succeeds only if something listens on the port. Nothing is sent, and the connection
// is closed at once.
bool Repond(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = Boucle(port);
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0)
        close(s);
    return ok;
}

// libcups keeps the server it read first on each thread, and its
// connection: this thread's read the environment again.
void RelireServeur()
{
    using TxPoser = void (*)(const char*);
    // If the process already uses libcups, dlopen gives that same loaded copy, so the call acts on
    // the state in use. Where the library is absent there is nothing to reset.
    if (void* h = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL))
        if (auto poser = reinterpret_cast<TxPoser>(dlsym(h, "cupsSetServer")))
            poser(nullptr);
}

} // namespace

// The old value is read in the initialiser list, before the body overwrites it. FAvait is needed
// because qgetenv gives an empty value both for an unset variable and for an empty one.
TxServeurCups::TxServeurCups(const QString& serveur)
    : FAvant(qgetenv("CUPS_SERVER")), FAvait(qEnvironmentVariableIsSet("CUPS_SERVER"))
{
    qputenv("CUPS_SERVER", serveur.toUtf8());
    RelireServeur();
}

// Puts back what its own constructor found, so nested objects must end in the reverse order of
// their creation. libcups is told last, once the variable has its old value again.
TxServeurCups::~TxServeurCups()
{
    if (FAvait)
        qputenv("CUPS_SERVER", FAvant);
    else
        qunsetenv("CUPS_SERVER");
    RelireServeur();
}

TxCupsEssai::TxCupsEssai()
{
    const QString cupsd = Programme(QStringLiteral("cupsd"));
    const QString lpadmin = Programme(QStringLiteral("lpadmin"));
    const QString gs = Programme(QStringLiteral("gs"));
    // FInstalle is still false here, which makes EXIGER_CUPS skip the test. From the next step on
    // it is true, and a failure counts as one under continuous integration.
    if (cupsd.isEmpty() || lpadmin.isEmpty() || gs.isEmpty() || !QFileInfo::exists(Pilote)) {
        FRaison = QStringLiteral("pas de CUPS à lancer sur ce poste (cupsd, lpadmin, gs ou le pilote %1 absent : paquets "
                                 "cups et printer-driver-cups-pdf)")
                      .arg(Pilote);
        return;
    }
    FInstalle = true;
    if (!FDossier.isValid()) {
        FRaison = QStringLiteral("dossier temporaire du service d'impression non créé");
        return;
    }
    // the queue's filters and backend run as lp: they go through the folder
    const QString d = FDossier.path();
    QFile::setPermissions(d, Ouvert);
    // mkpath also makes the parents: "bin/backend" creates "bin", which the links below need.
    for (const char* s : {"etc/ppd", "spool", "tmp", "cache", "state", "log", "bin/backend", "sortie"})
        QDir().mkpath(d + u'/' + QString::fromLatin1(s));
    // cupsd's helper folders are links to the system's own. "backend" is left out on purpose of
    // this list: it stays a real folder, holding just the zovpdf script.
    for (const char* s : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(s), d + QStringLiteral("/bin/") + QString::fromLatin1(s));
    QFile::setPermissions(d + QStringLiteral("/sortie"), Ouvert | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    QFile::setPermissions(d + QStringLiteral("/bin"), Ouvert);
    QFile::setPermissions(d + QStringLiteral("/bin/backend"), Ouvert);
    // Giving the folder to the group lp takes root's rights. For another user, or without such a
    // group, "tmp" keeps the mode it was created with.
    if (const group* lp = getgrnam("lp"); lp && geteuid() == 0) {
        const QByteArray tmp = QFile::encodeName(d + QStringLiteral("/tmp"));
        if (chown(tmp.constData(), 0, lp->gr_gid) == 0)
            QFile::setPermissions(d + QStringLiteral("/tmp"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                                  | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    }
    const int port = PortLibre();
    FServeur = QStringLiteral("127.0.0.1:%1").arg(port);
    // The chain stops at the first file that cannot be written. The backend alone needs the
    // execute permission, hence Ouvert. cupsd listens on the loopback address only, and its policy
    // asks for no login, so lpadmin can run unattended.
    const bool ecrit =
        Ecrire(d + QStringLiteral("/bin/backend/zovpdf"), QString::fromUtf8(Backend), Ouvert)
        && Ecrire(d + QStringLiteral("/etc/cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n")
                      .arg(FServeur))
        && Ecrire(d + QStringLiteral("/etc/cups-files.conf"),
                  QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                                 "DocumentRoot /usr/share/cups/doc-root\nErrorLog %1/log/error_log\n"
                                 "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nPrintcap %1/printcap\n"
                                 "SystemGroup root\nSandboxing Relaxed\n")
                      .arg(d));
    if (!port || !ecrit) {
        FRaison = QStringLiteral("configuration du service d'impression d'essai non écrite dans %1").arg(d);
        return;
    }
    // Error output joins standard output, so the readAll() in the failure message below has both.
    FCupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground: the child process is then the service itself, and state()
    // and terminate() act on it.
    FCupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/etc/cupsd.conf"),
                         QStringLiteral("-s"), d + QStringLiteral("/etc/cups-files.conf")});
    // The condition is also met when cupsd has died, which ends the wait at once instead of after
    // 15 seconds. The state is therefore tested again afterwards, to tell a death from an answer.
    const bool ecoute = FCupsd.waitForStarted(5000) && Attendre([&] {
        if (FCupsd.state() != QProcess::Running)
            return true;
        return Repond(port);
    }, 15000, 50) && FCupsd.state() == QProcess::Running;
    if (!ecoute) {
        FRaison = QStringLiteral("cupsd d'essai non lancé sur %1 : %2%3")
                      .arg(FServeur, QString::fromLocal8Bit(FCupsd.readAll()), Journal());
        return;
    }
    // Set only once cupsd answers: after an earlier failure CUPS_SERVER has not been touched.
    FEnvironnement = std::make_unique<TxServeurCups>(FServeur);
    QString sortie;
    // -E after -p enables the queue and makes it accept jobs; before -p it would ask for
    // encryption. The device address is "zovpdf:" and the output folder, and the script strips
    // that prefix to find where to write.
    if (!Lancer(lpadmin, {QStringLiteral("-p"), File(), QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("zovpdf:") + d + QStringLiteral("/sortie"), QStringLiteral("-P"), Pilote},
                sortie)
        || !Lancer(lpadmin, {QStringLiteral("-d"), File()}, sortie)) {
        FRaison = QStringLiteral("file %1 non créée sur le cupsd d'essai : %2%3").arg(File(), sortie, Journal());
        return;
    }
    FPret = true;
}

TxCupsEssai::~TxCupsEssai()
{
    // The environment goes back first, while the service still runs. Waiting for cupsd to end
    // matters too: the temporary folder is removed after this body, and the service must no longer
    // write in it.
    FEnvironnement.reset();
    if (FCupsd.state() != QProcess::NotRunning) {
        FCupsd.terminate();
        if (!FCupsd.waitForFinished(10000)) {
            FCupsd.kill();
            FCupsd.waitForFinished(5000);
        }
    }
}

bool TxCupsEssai::Lancer(const QString& programme, const QStringList& arguments, QString& sortie) const
{
    // The test:: prefix is required, since the plain name would find this method. -h goes before
    // the other arguments, and the output is added to what sortie already holds.
    const TxSortieOutil r = test::Lancer(programme, QStringList{QStringLiteral("-h"), FServeur} + arguments);
    sortie += QString::fromLocal8Bit(r.Sortie + r.Erreur);
    return r.Code == 0;
}

QString TxCupsEssai::Journal() const
{
    // An unreadable log gives an empty string, so callers append the result without a check. Only
    // its last 3000 bytes are kept.
    QFile f(FDossier.path() + QStringLiteral("/log/error_log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tout = f.readAll();
    return QStringLiteral("\njournal de cupsd :\n") + QString::fromLocal8Bit(tout.right(3000));
}

// Job 7 is awaited as "travail-7.pdf", with its title in "travail-7.titre". The script writes the
// title before it renames the PDF, so once the PDF exists both are complete. pdf and titre are
// assigned only on success.
bool TxCupsEssai::AttendreTravail(int numero, QByteArray& pdf, QString& titre, QString& raison, int ms) const
{
    const QString base = FDossier.path() + QStringLiteral("/sortie/travail-%1").arg(numero);
    if (!Attendre([&] { return QFileInfo::exists(base + QStringLiteral(".pdf")); }, ms, 50)) {
        // The last two values go in with a single arg() call, so a "%1" inside the log is not
        // taken for a marker.
        raison = QStringLiteral("le travail %1 n'est pas sorti de la file %2%3").arg(numero).arg(File(), Journal());
        return false;
    }
    QFile p(base + QStringLiteral(".pdf")), t(base + QStringLiteral(".titre"));
    if (!p.open(QIODevice::ReadOnly) || !t.open(QIODevice::ReadOnly)) {
        raison = QStringLiteral("sortie du travail %1 illisible").arg(numero);
        return false;
    }
    pdf = p.readAll();
    titre = QString::fromUtf8(t.readAll());
    return true;
}

TxServiceMuet::TxServiceMuet()
{
    // listen() alone: the kernel completes the connections, nobody reads them
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Boucle(0);
    socklen_t taille = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0
        || getsockname(s, reinterpret_cast<sockaddr*>(&a), &taille) != 0) {
        if (s >= 0)
            close(s);
        return;
    }
    // Stored only when every step has succeeded: after a failure FSocket stays -1, Ecoute() is
    // false and CUPS_SERVER is unchanged.
    FSocket = s;
    FAdresse = QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port));
    FEnvironnement = std::make_unique<TxServeurCups>(FAdresse);
}

TxServiceMuet::~TxServiceMuet()
{
    FEnvironnement.reset();
    // the waiting readings see their connections end
    if (FSocket >= 0)
        close(FSocket);
}

} // namespace zov::test
