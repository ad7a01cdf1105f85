#include "platform/rtl/Processus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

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
