#include "platform/rtl/Processus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

using namespace zov;

namespace {

// A script that writes its arguments, one a line, then the targets of its
// open descriptors, into the file its first argument names.
QString Noter(const QTemporaryDir& dir)
{
    const QString script = dir.filePath(QStringLiteral("noter.sh"));
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nout=\"$1\"\nshift\n{ for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done\n"
            "for d in /proc/$$/fd/*; do printf 'fd:%s\\n' \"$(readlink \"$d\")\"; done; } > \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
    f.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QStringList Lire(const QString& chemin)
{
    for (int i = 0; i < 1000 && !QFile::exists(chemin); ++i)
        QThread::msleep(5);
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// A descriptor this process holds without close-on-exec (as the embedded
// Firebird engine holds its database) does not reach the program.
TEST(Processus, LeProgrammeNHeriteQueDesEntreesSorties)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("BASE.FDB"));
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int fd = ::open(QFile::encodeName(base).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    const int copie = ::dup2(fd, 200); // far above the low numbers too
    ASSERT_EQ(copie, 200);
    const QString sortie = dir.filePath(QStringLiteral("sortie.txt"));
    QString erreur;
    ASSERT_TRUE(LancerDetache(Noter(dir), {sortie, QStringLiteral("deux mots"), QString(), QStringLiteral("é ; $HOME")}, &erreur))
        << erreur.toStdString();
    const QStringList lignes = Lire(sortie);
    ::close(fd);
    ::close(copie);
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(lignes.filter(QStringLiteral("arg:")), (QStringList{"arg:deux mots", "arg:", "arg:é ; $HOME"}));
    for (const QString& l : lignes)
        EXPECT_FALSE(l.contains(QStringLiteral("BASE.FDB"))) << l.toStdString();
}

TEST(Processus, UnProgrammeQuiNeDemarrePasLeDit)
{
    QTemporaryDir dir;
    const QString texte = dir.filePath(QStringLiteral("pas-executable"));
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("rien\n");
    }
    for (const QString& p : {dir.filePath(QStringLiteral("absent")), texte, QStringLiteral("zov-programme-inexistant"), QString()}) {
        QString erreur;
        EXPECT_FALSE(LancerDetache(p, {}, &erreur)) << p.toStdString();
        EXPECT_FALSE(erreur.isEmpty()) << p.toStdString();
    }
    // A name without a slash is found in PATH.
    EXPECT_TRUE(LancerDetache(QStringLiteral("true"), {}));
}

// The program runs as this process's child until its end: its output comes
// line by line, its exit code back, and it holds nothing else of ours.
TEST(Processus, UnProgrammeAttenduRendSesLignesEtSonCode)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("BASE.FDB"));
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int fd = ::open(QFile::encodeName(base).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    const QString script = dir.filePath(QStringLiteral("enfant.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n[ \"$PPID\" = \"$1\" ] && echo parent\nread x && echo lu\necho \"$2\"\n"
                "for d in /proc/$$/fd/*; do readlink \"$d\"; done\necho erreur >&2\nprintf 'sans fin'\nexit 7\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList lignes;
    QString erreur;
    const int r = ExecuterEtAttendre(script, {QString::number(::getpid()), QStringLiteral("é ; $HOME")},
                                     [&](const QString& l) { lignes << l; }, &erreur);
    ::close(fd);
    EXPECT_EQ(r, 7) << erreur.toStdString();
    ASSERT_GE(lignes.size(), 4);
    EXPECT_EQ(lignes[0], u"parent");
    EXPECT_EQ(lignes[1], u"é ; $HOME"); // stdin is empty: nothing read
    EXPECT_EQ(lignes.mid(lignes.size() - 2), (QStringList{u"erreur"_qs, u"sans fin"_qs}));
    for (const QString& l : lignes)
        EXPECT_FALSE(l.contains(QStringLiteral("BASE.FDB"))) << l.toStdString();

    int code = 0;
    EXPECT_EQ(ExecuterEtAttendre(dir.filePath(QStringLiteral("absent")), {}, {}, &erreur, &code), -1);
    EXPECT_EQ(code, ENOENT);
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_EQ(ExecuterEtAttendre(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("kill -TERM $$")}, {}), 128 + SIGTERM);
}
