/*
 * Starts programs with fork and exec, either let go at once or waited for while their output is
 * read line by line. The argument list is built first, since the child of a threaded process must
 * not allocate between fork and exec. A close-on-exec pipe carries the errno of a failed exec back
 * to the parent; its end without a word is taken as a program that runs. The detached form stops
 * there. The two waiting forms share one routine, which drains the child's pipes to their end and
 * only then reaps it.
 */
#include "platform/rtl/Processus.h"
#include "platform/rtl/Fichiers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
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
    // dup3 refuses two equal descriptors, so a pipe already at 3 skips the call. When dup3 fails,
    // the pipe keeps its number and the loop below spares it.
    if (tube == 3 || ::dup3(tube, 3, O_CLOEXEC) == 3) {
        if (tube != 3)
            ::close(tube);
        tube = 3;
#ifdef SYS_close_range
        if (::syscall(SYS_close_range, 4u, ~0u, 0u) == 0)
            return tube;
#endif
    }
    // The soft limit bounds the loop; 65536 is used when it cannot be read or is unlimited.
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
        // A write may take fewer bytes than asked: pointer and count move on by what was taken,
        // and the next turn writes the rest.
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
    // Points into the buffers of Textes and ends with a null pointer: Textes must be complete
    // before this is filled, and unchanged until exec.
    std::vector<char*> Argv;
};

// False, with ENOENT in `e`, for an empty name or a bare one that PATH does not give. For `ls`
// found in /usr/bin, Fichier is /usr/bin/ls while the first argument stays `ls`, the name as
// given.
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

// Signals this process ignores or blocks would stay so across exec.
void SignauxParDefaut()
{
    // The defaults go in before the mask is lifted: a signal held back until then would otherwise
    // run a handler copied from the parent, and Recevoir in Signaux.cpp would write into the pipe
    // shared with it.
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            ::sigaction(sig, &defaut, nullptr);
    sigset_t aucun;
    ::sigemptyset(&aucun);
    ::sigprocmask(SIG_SETMASK, &aucun, nullptr);
}

// Leaves -1 behind, so a second call on the same descriptor does nothing.
void Fermer(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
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
    // Everything the child needs is built before fork.
    TxLigneCommande commande;
    int e0 = 0;
    if (!PreparerCommande(programme, arguments, commande, e0))
        return echec(e0);
    const QByteArray& fichier = commande.Fichier;
    std::vector<char*>& argv = commande.Argv;

    // The grandchild writes errno here when exec fails; close-on-exec makes
    // a successful exec read as end of file.
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return echec(errno);

    // The middle process opens the new session and exits at once, which orphans the program: this
    // process has only the middle one to reap.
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
            // A failed second fork is told through the same pipe as a failed exec; the parent
            // treats both alike.
            const int e = errno;
            EcrireTout(tube[1], &e, sizeof e);
            ::_exit(1);
        }
        if (petit > 0)
            ::_exit(0);
        SignauxParDefaut();
        const int retour = GarderSeul(tube[1]);
        ::execve(fichier.constData(), argv.data(), environ);
        const int e = errno;
        EcrireTout(retour, &e, sizeof e);
        ::_exit(127);
    }

    ::close(tube[1]);
    // The writing end had to be closed here first: kept open, it would hold off the end of file
    // that the read below waits for.
    int statut = 0;
    while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
    }
    int e = 0;
    ssize_t lus;
    do
        lus = ::read(tube[0], &e, sizeof e);
    while (lus < 0 && errno == EINTR);
    ::close(tube[0]);
    // A whole int is the errno of a failed fork or exec, for example 13 (EACCES) for a file that
    // may not be executed.
    if (lus == ssize_t(sizeof e))
        return echec(e);
    return true;
}

namespace {

// Runs the child and waits for its end. Its lines come from descriptor 3
// (`lignesSurSortie` false: standard output and error are kept apart, up to
// 64 KiB, for the log) or from its standard output and error merged. In the
// first form the child is killed with the thread that waits for it.
TxFinEnfant Executer(const TxLigneCommande& commande, bool lignesSurSortie,
                     const std::function<void(const QByteArray&)>& ligne, QByteArray* erreurs,
                     const std::function<void(qint64)>& lance, int* numero, int silenceMs = 0)
{
    TxFinEnfant fin;
    auto echec = [&](int e) {
        fin.Erreur = MessageSysteme(e);
        if (numero)
            *numero = e;
    };
    int vide = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // -1 marks what is not open yet, so toutFermer can run whichever call below fails. `erreur`
    // stays at -1 when the output is merged.
    int sortie[2] = {-1, -1}, erreur[2] = {-1, -1}, retour[2] = {-1, -1};
    const auto toutFermer = [&] {
        for (int* fd : {&vide, &sortie[0], &sortie[1], &erreur[0], &erreur[1], &retour[0], &retour[1]})
            Fermer(*fd);
    };
    if (vide < 0 || ::pipe2(sortie, O_CLOEXEC) != 0 || (!lignesSurSortie && ::pipe2(erreur, O_CLOEXEC) != 0) ||
        ::pipe2(retour, O_CLOEXEC) != 0) {
        // errno is read before the closes, which may change it.
        echec(errno);
        toutFermer();
        return fin;
    }
    const pid_t parent = ::getpid();
    const pid_t enfant = ::fork();
    if (enfant < 0) {
        echec(errno);
        toutFermer();
        return fin;
    }
    if (enfant == 0) {
        // Only async-signal-safe calls until exec.
        if (!lignesSurSortie) {
            // Never an engine left writing alone.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // No death signal comes for a parent that died before prctl asked for it; a changed
            // parent id reveals that case.
            if (::getppid() != parent)
                ::_exit(127);
        }
        SignauxParDefaut();
        // Out of the way of 0 to 4 first, then each in its place: 3 the
        // lines (or nothing), 4 the word of a failed exec, nothing above.
        const int recits = ::fcntl(sortie[1], F_DUPFD_CLOEXEC, 10);
        const int tube = ::fcntl(retour[1], F_DUPFD_CLOEXEC, 10);
        const int autres = lignesSurSortie ? recits : erreur[1];
        // A dup2 copy has no close-on-exec flag, which is how 0 to 3 cross the exec; 4 gets the
        // flag from dup3, so a successful exec closes it and the parent reads end of file.
        if (recits < 0 || tube < 0 || ::dup2(vide, 0) < 0 || ::dup2(autres, 1) < 0 || ::dup2(autres, 2) < 0 ||
            (lignesSurSortie ? ::dup2(vide, 3) : ::dup2(recits, 3)) < 0 || ::dup3(tube, 4, O_CLOEXEC) < 0)
            ::_exit(127);
#ifdef SYS_close_range
        if (::syscall(SYS_close_range, 5u, ~0u, 0u) != 0)
#endif
        {
            rlimit lim{};
            const long dernier = ::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY ? long(lim.rlim_cur) : 65536;
            for (long fd = 5; fd < dernier; ++fd)
                ::close(int(fd));
        }
        ::execve(commande.Fichier.constData(), commande.Argv.data(), environ);
        const int e = errno;
        EcrireTout(4, &e, sizeof e);
        ::_exit(127);
    }
    // The parent drops its copies of the writing ends, or neither the read below nor the poll loop
    // would ever see an end of file.
    Fermer(vide);
    Fermer(sortie[1]);
    Fermer(erreur[1]);
    Fermer(retour[1]);
    int e = 0;
    ssize_t lus;
    do
        lus = ::read(retour[0], &e, sizeof e);
    while (lus < 0 && errno == EINTR);
    Fermer(retour[0]);
    // After a failed exec the steps below still run: the pipes end with the child, it is reaped,
    // and Code becomes 127 beside Erreur.
    fin.Lance = lus != ssize_t(sizeof e);
    if (!fin.Lance)
        echec(e);
    else if (lance)
        lance(qint64(enfant));

    // Both pipes read to their end, whichever writes first: a program that
    // leaves something behind holding them open is waited for as well. A
    // listener that throws ends the child first: it never runs on unheard.
    std::exception_ptr rompu;
    // The bytes after the last line feed, waiting for the rest of their line.
    QByteArray enCours;
    QByteArray gardees;
    char tampon[8192];
    pollfd fds[2] = {{sortie[0], POLLIN, 0}, {erreur[0], POLLIN, 0}};
    // Its silence counted from its last word on descriptor 3.
    QElapsedTimer silence;
    silence.start();
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // With a bound of 5000 ms and 1200 elapsed, poll waits 3800. Past the bound the difference
        // is negative, which poll would take as no limit, hence the floor of 0. Once descriptor 3
        // has ended, the bound no longer applies.
        const int attente = silenceMs > 0 && fds[0].fd >= 0 ? std::max<int>(0, silenceMs - int(silence.elapsed())) : -1;
        const int pret = ::poll(fds, 2, attente);
        if (pret < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (pret == 0 && silenceMs > 0 && silence.elapsed() >= silenceMs && fds[0].fd >= 0) {
            fin.Muet = true;
            ::kill(enfant, SIGKILL);
            // The bound is switched off so the kill is sent once; the loop then goes on to read
            // what the child had already written.
            silenceMs = 0;
            continue;
        }
        for (pollfd& p : fds) {
            // A hang-up counts as readable: the read then returns what is left, and at last 0,
            // which retires the descriptor. poll skips entries whose descriptor is negative.
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(p.fd, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(p.fd);
                p.fd = -1;
                continue;
            }
            // Past 64 KiB the bytes are still read but dropped, so the child never blocks on a
            // full pipe. With 60000 kept and 8192 read, 5536 are added.
            if (&p == &fds[1]) {
                if (gardees.size() < 64 * 1024)
                    gardees.append(tampon, qsizetype(std::min<ssize_t>(n, 64 * 1024 - gardees.size())));
                continue;
            }
            silence.restart();
            enCours.append(tampon, qsizetype(n));
            // From `ab`, a line feed and `cd`, the listener gets `ab`, debut becomes 3, and `cd`
            // stays for the next read.
            qsizetype debut = 0;
            try {
                for (qsizetype i; (i = enCours.indexOf('\n', debut)) >= 0; debut = i + 1)
                    if (ligne && !rompu)
                        ligne(enCours.mid(debut, i - debut));
            } catch (...) {
                // Held until the pipes are drained and the child reaped, then thrown again at the
                // end. Lines that come meanwhile are taken off without being passed on.
                rompu = std::current_exception();
                ::kill(enfant, SIGKILL);
            }
            enCours.remove(0, std::min(debut, enCours.size()));
        }
    }
    // A last line without a line feed is still a line.
    if (!enCours.isEmpty() && ligne && !rompu) {
        try {
            ligne(enCours);
        } catch (...) {
            rompu = std::current_exception();
        }
    }
    if (erreurs)
        *erreurs = gardees;
    // Reaped only here, so the process id used by the kills above could not have passed to another
    // process.
    int statut = 0;
    while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
    }
    // Code stays -1 for a child ended by a signal, and Signal stays 0 for one that exited.
    if (WIFEXITED(statut))
        fin.Code = WEXITSTATUS(statut);
    else if (WIFSIGNALED(statut))
        fin.Signal = WTERMSIG(statut);
    if (rompu)
        std::rethrow_exception(rompu);
    return fin;
}

} // namespace

TxFinEnfant LancerEtAttendre(const QString& programme, const QStringList& arguments,
                             const std::function<void(const QByteArray&)>& ligne, QByteArray* erreurs,
                             const std::function<void(qint64)>& lance, int silenceMs)
{
    TxLigneCommande commande;
    // No PATH search and no check beforehand: a wrong path comes back as the errno of exec, in
    // Erreur.
    commande.Fichier = QFile::encodeName(programme);
    commande.Textes.push_back(commande.Fichier);
    for (const QString& a : arguments)
        commande.Textes.push_back(a.toUtf8());
    for (QByteArray& t : commande.Textes)
        commande.Argv.push_back(t.data());
    commande.Argv.push_back(nullptr);
    return Executer(commande, false, ligne, erreurs, lance, nullptr, silenceMs);
}

int ExecuterEtAttendre(const QString& programme, const QStringList& arguments,
                       const std::function<void(const QString&)>& surLigne, QString* erreur, int* code)
{
    TxLigneCommande commande;
    // One errno for both failures: PreparerCommande sets it when the program is not found,
    // Executer when the start fails.
    int e = 0;
    TxFinEnfant fin;
    if (PreparerCommande(programme, arguments, commande, e)) {
        // Taken by value so that it can be shortened: lines are cut at the line feed, and one
        // ended by CR LF arrives with its CR.
        const auto ligne = [&](QByteArray l) {
            if (l.endsWith('\r'))
                l.chop(1);
            if (surLigne)
                surLigne(QString::fromUtf8(l));
        };
        fin = Executer(commande, true, ligne, nullptr, {}, &e);
    } else {
        fin.Erreur = MessageSysteme(e);
    }
    if (!fin.Lance) {
        if (code)
            *code = e;
        if (erreur)
            *erreur = fin.Erreur;
        return -1;
    }
    // A program killed by SIGTERM (15) gives 143, as a shell would report it.
    return fin.Signal ? 128 + fin.Signal : fin.Code;
}

} // namespace zov
