#pragma once
// The system's installer of the update stood in by a script, for the tests
// of the install path (maintenance/Installateurs, the update screen).
#include "tests/core/ConfigDeTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace zov::test {

// The system's installer stood in by a script. Like pkexec it refuses a
// caller that is not its live parent (this process): a program that started
// it through a second fork, or left first, is told so. It notes its
// arguments and the copy it was given, shows apt's progress, outlives a
// moment to prove it is waited for, then prints its last line and ends with
// the code asked.
class RemplacantInstallateur {
public:
    RemplacantInstallateur(const QTemporaryDir& d, int code, const QByteArray& derniere) : FDossier(d.path())
    {
        Script = d.filePath(u"installateur"_qs);
        const QByteArray dossier = QFile::encodeName(FDossier);
        QByteArray ligne = derniere;
        ligne.replace("'", "'\\''");
        ConfigDeTest::Ecrire(
            Script, "#!/bin/sh\n"
                    "if [ \"$PPID\" != \"" + QByteArray::number(::getpid()) + "\" ]; then\n"
                    "  echo 'Refusing to render service to dead parents.'; : > '" + dossier + "/refus'; exit 127\nfi\n"
                    "printf '%s\\n' \"$@\" > '" + dossier + "/arguments.tmp' && mv '" + dossier + "/arguments.tmp' '" + dossier + "/arguments.txt'\n"
                    "for a; do dernier=$a; done; cp \"$dernier\" '" + dossier + "/copie' 2>/dev/null\n"
                    "echo 'pmstatus:zovrivura:10.0000:Preparing'\nsleep 0.3\n"
                    "kill -0 \"$PPID\" 2>/dev/null || exit 125\n"
                    "echo 'pmstatus:zovrivura:100.0000:Installed'\n"
                    "printf '%s\\n' '" + ligne + "'\n: > '" + dossier + "/fini'\nexit " + QByteArray::number(code) + "\n");
        QFile::setPermissions(Script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Script;
    QString Marque() const { return FDossier + QStringLiteral("/arguments.txt"); }
    QString Fini() const { return FDossier + QStringLiteral("/fini"); }
    QString Refus() const { return FDossier + QStringLiteral("/refus"); }
    QByteArray Copie() const { return ConfigDeTest::Lire(FDossier + QStringLiteral("/copie")); }
    QStringList Arguments() const
    {
        return QString::fromLocal8Bit(ConfigDeTest::Lire(Marque())).trimmed().split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString FDossier;
};

} // namespace zov::test
