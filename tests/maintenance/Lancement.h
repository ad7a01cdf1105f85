#pragma once
// Programs the tests start (gbak, gfix, zov-mettre-a-niveau) must not keep
// what this process holds open: a copy of the embedded engine's database or
// lock file held in the child keeps that file's lock after the test closes it.
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace zov::test {

inline void SansDescripteursHerites(QProcess& p)
{
    p.setChildProcessModifier([] {
        for (int fd = 3; fd < 4096; ++fd) {
            const int d = ::fcntl(fd, F_GETFD);
            if (d >= 0 && !(d & FD_CLOEXEC))
                ::close(fd);
        }
    });
}

// Starts programme so, in env; the process, for a call that goes on with it.
inline QProcess* LancerSansHeritage(QProcess& p, const QString& programme, const QStringList& arguments,
                                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    SansDescripteursHerites(p);
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    return &p;
}

// Starts this same test program on one of its disabled cases (a child that
// must be a process of its own), in env.
inline QProcess* LancerCasCache(QProcess& p, const QString& cas, const QProcessEnvironment& env)
{
    p.setProcessChannelMode(QProcess::MergedChannels);
    return LancerSansHeritage(p, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + cas}, env);
}

} // namespace zov::test
