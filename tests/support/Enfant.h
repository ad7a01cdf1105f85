#pragma once
// Runs a piece of work in a child process whose address space may grow by a
// bound and which is stopped after a delay: a read that never ends, or that
// blocks, fails the test there instead of taking the machine's memory or
// hanging the run. Also the place of the outside files no reader may take:
// a link to /dev/zero and a named pipe.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zov::test {

struct TxIssueEnfant {
    bool Fini = false; // the child ended by itself
    std::string Texte; // what the work returned, or how the child was stopped
};

inline long TailleVirtuelleKo()
{
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.compare(0, 7, "VmSize:") == 0)
            return std::atol(l.c_str() + 7);
    return 0;
}

// The work's text, or its exception's, from a child that may take
// `plafondMo` more of address space and `delaiS` seconds. The child shares
// nothing back but that text: it never touches a database.
inline TxIssueEnfant DansUnEnfantBorne(const std::function<std::string()>& travail, long plafondMo = 512,
                                       unsigned delaiS = 60)
{
    TxIssueEnfant r;
    int tube[2];
    if (::pipe(tube) != 0) {
        r.Texte = "pas de tube";
        return r;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        const rlimit limite{rlim_t(TailleVirtuelleKo() + plafondMo * 1024) * 1024, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limite);
        ::alarm(delaiS);
        std::string t;
        try {
            t = travail();
        } catch (const std::exception& e) {
            t = std::string("exception : ") + e.what();
        } catch (...) {
            t = "exception inconnue";
        }
        const char* p = t.data();
        for (size_t reste = t.size(); reste > 0;) {
            const ssize_t n = ::write(tube[1], p, reste);
            if (n <= 0)
                ::_exit(2);
            p += n;
            reste -= size_t(n);
        }
        ::_exit(0);
    }
    ::close(tube[1]);
    if (pid < 0) {
        ::close(tube[0]);
        r.Texte = "pas d'enfant";
        return r;
    }
    char tampon[4096];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
        r.Texte.append(tampon, size_t(n));
    ::close(tube[0]);
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    if (WIFSIGNALED(etat))
        r.Texte = WTERMSIG(etat) == SIGALRM ? "l'enfant est resté bloqué" : "l'enfant s'est arrêté sur le signal "
                                                                            + std::to_string(WTERMSIG(etat));
    else if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0)
        r.Texte = "l'enfant a fini en erreur (" + std::to_string(etat) + ")";
    else
        r.Fini = true;
    return r;
}

// A link to /dev/zero and a named pipe without a writer, in that folder;
// false when the system refuses them.
inline bool PoserFichiersSansFin(const QString& dossier, QString& zero, QString& tube, const QString& suffixe = {})
{
    zero = dossier + QStringLiteral("/zero") + suffixe;
    tube = dossier + QStringLiteral("/tube") + suffixe;
    return QFile::link(QStringLiteral("/dev/zero"), zero) && ::mkfifo(QFile::encodeName(tube).constData(), 0600) == 0;
}

} // namespace zov::test
