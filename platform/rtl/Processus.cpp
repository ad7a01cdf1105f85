#include "platform/rtl/Processus.h"
#include "platform/rtl/Fichiers.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zov {

namespace {

// Moves `tube` to descriptor 3 and closes every descriptor above it. Only
// async-signal-safe calls: this runs between fork and exec of a threaded
// process.
int GarderSeul(int tube)
{
    if (tube == 3 || ::dup3(tube, 3, O_CLOEXEC) == 3) {
        if (tube != 3)
            ::close(tube);
        tube = 3;
#ifdef SYS_close_range
        if (::syscall(SYS_close_range, 4u, ~0u, 0u) == 0)
            return tube;
#endif
    }
    rlimit lim{};
    const long fin = ::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY ? long(lim.rlim_cur) : 65536;
    for (long fd = 3; fd < fin; ++fd)
        if (fd != tube)
            ::close(int(fd));
    return tube;
}

bool EcrireTout(int fd, const void* donnees, size_t taille)
{
    const char* p = static_cast<const char*>(donnees);
    while (taille > 0) {
        const ssize_t n = ::write(fd, p, taille);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        taille -= size_t(n);
    }
    return true;
}

// The program's path (PATH searched for a bare name) and its argv, built
// before fork.
struct TxLigneCommande {
    QByteArray Fichier;
    std::vector<QByteArray> Textes;
    std::vector<char*> Argv;
};

bool PreparerCommande(const QString& programme, const QStringList& arguments, TxLigneCommande& l, int& e)
{
    if (programme.isEmpty()) {
        e = ENOENT;
        return false;
    }
    QString chemin = programme;
    if (!programme.contains(QLatin1Char('/'))) {
        chemin = QStandardPaths::findExecutable(programme);
        if (chemin.isEmpty()) {
            e = ENOENT;
            return false;
        }
    }
    l.Fichier = QFile::encodeName(chemin);
    l.Textes.reserve(size_t(arguments.size()) + 1);
    l.Textes.push_back(QFile::encodeName(programme));
    for (const QString& a : arguments)
        l.Textes.push_back(a.toLocal8Bit());
    for (QByteArray& t : l.Textes)
        l.Argv.push_back(t.data());
    l.Argv.push_back(nullptr);
    return true;
}

// In the child, before exec: default signal handling, nothing blocked.
void SignauxParDefaut()
{
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            ::sigaction(sig, &defaut, nullptr);
    sigset_t aucun;
    ::sigemptyset(&aucun);
    ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
}

int LireEntier(int fd, int& valeur)
{
    ssize_t lus;
    do
        lus = ::read(fd, &valeur, sizeof valeur);
    while (lus < 0 && errno == EINTR);
    return int(lus);
}

} // namespace

bool LancerDetache(const QString& programme, const QStringList& arguments, QString* erreur, int* code)
{
    auto echec = [&](int e) {
        if (code)
            *code = e;
        if (erreur)
            *erreur = MessageSysteme(e);
        return false;
    };
    if (programme.isEmpty())
        return echec(ENOENT);
    QString chemin = programme;
    if (!programme.contains(QLatin1Char('/'))) {
        chemin = QStandardPaths::findExecutable(programme);
        if (chemin.isEmpty())
            return echec(ENOENT);
    }

    // Everything the child needs is built before fork.
    const QByteArray fichier = QFile::encodeName(chemin);
    std::vector<QByteArray> textes;
    textes.reserve(size_t(arguments.size()) + 1);
    textes.push_back(QFile::encodeName(programme));
    for (const QString& a : arguments)
        textes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textes)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    // The grandchild writes errno here when exec fails; close-on-exec makes
    // a successful exec read as end of file.
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return echec(errno);

    const pid_t enfant = ::fork();
    if (enfant < 0) {
        const int e = errno;
        ::close(tube[0]);
        ::close(tube[1]);
        return echec(e);
    }
    if (enfant == 0) {
        ::close(tube[0]);
        ::setsid();
        const pid_t petit = ::fork();
        if (petit < 0) {
            const int e = errno;
            EcrireTout(tube[1], &e, sizeof e);
            ::_exit(1);
        }
        if (petit > 0)
            ::_exit(0);
        // Signals this process ignores or blocks would stay so across exec.
        struct sigaction defaut {};
        defaut.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::sigaction(sig, &defaut, nullptr);
        sigset_t aucun;
        ::sigemptyset(&aucun);
        ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
        const int retour = GarderSeul(tube[1]);
        ::execve(fichier.constData(), argv.data(), environ);
        const int e = errno;
        EcrireTout(retour, &e, sizeof e);
        ::_exit(127);
    }

    ::close(tube[1]);
    int statut = 0;
    while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
    }
    int e = 0;
    ssize_t lus;
    do
        lus = ::read(tube[0], &e, sizeof e);
    while (lus < 0 && errno == EINTR);
    ::close(tube[0]);
    if (lus == ssize_t(sizeof e))
        return echec(e);
    return true;
}

int ExecuterEtAttendre(const QString& programme, const QStringList& arguments,
                       const std::function<void(const QString&)>& surLigne, QString* erreur, int* code)
{
    auto echec = [&](int e) {
        if (code)
            *code = e;
        if (erreur)
            *erreur = MessageSysteme(e);
        return -1;
    };
    TxLigneCommande commande;
    int e = 0;
    if (!PreparerCommande(programme, arguments, commande, e))
        return echec(e);
    int sortie[2];
    if (::pipe2(sortie, O_CLOEXEC) != 0)
        return echec(errno);
    // The child writes errno here when exec fails; a successful exec reads
    // as end of file (close-on-exec).
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) {
        e = errno;
        ::close(sortie[0]);
        ::close(sortie[1]);
        return echec(e);
    }
    const pid_t enfant = ::fork();
    if (enfant < 0) {
        e = errno;
        for (int fd : {sortie[0], sortie[1], tube[0], tube[1]})
            ::close(fd);
        return echec(e);
    }
    if (enfant == 0) {
        const int rien = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (rien < 0 || ::dup2(rien, 0) != 0 || ::dup2(sortie[1], 1) != 1 || ::dup2(sortie[1], 2) != 2) {
            const int x = errno;
            EcrireTout(tube[1], &x, sizeof x);
            ::_exit(127);
        }
        SignauxParDefaut();
        const int retour = GarderSeul(tube[1]);
        ::execve(commande.Fichier.constData(), commande.Argv.data(), environ);
        const int x = errno;
        EcrireTout(retour, &x, sizeof x);
        ::_exit(127);
    }
    ::close(tube[1]);
    ::close(sortie[1]);
    const int lus = LireEntier(tube[0], e);
    ::close(tube[0]);
    auto attendre = [enfant] {
        int statut = 0;
        while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
        }
        return statut;
    };
    if (lus == int(sizeof e)) {
        ::close(sortie[0]);
        attendre();
        return echec(e);
    }
    // Read to its end: a program that leaves something behind holding the
    // output open is waited for as well, as a shell pipe would.
    QByteArray reste;
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(sortie[0], tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reste.append(tampon, n);
        qsizetype fin;
        while ((fin = reste.indexOf('\n')) >= 0) {
            QByteArray ligne = reste.left(fin);
            reste.remove(0, fin + 1);
            if (ligne.endsWith('\r'))
                ligne.chop(1);
            if (surLigne)
                surLigne(QString::fromUtf8(ligne));
        }
    }
    ::close(sortie[0]);
    if (!reste.isEmpty() && surLigne)
        surLigne(QString::fromUtf8(reste));
    const int statut = attendre();
    if (WIFEXITED(statut))
        return WEXITSTATUS(statut);
    if (WIFSIGNALED(statut))
        return 128 + WTERMSIG(statut);
    return 128;
}

} // namespace zov
