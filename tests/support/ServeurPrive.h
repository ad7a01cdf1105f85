#pragma once
// A Firebird server of the test's own (tools/serveur-firebird.sh), for the
// tests that stop and restart it: the shared test server keeps serving the
// other cases meanwhile. While it lives, the ZOV_FB_* variables of the
// process (and of the helpers it starts) name it; the previous ones come
// back when it goes, with the server and its root.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

namespace zov::test {

class ServeurPrive {
public:
    ServeurPrive() = default;
    ~ServeurPrive() { Arreter(); }
    ServeurPrive(const ServeurPrive&) = delete;
    ServeurPrive& operator=(const ServeurPrive&) = delete;

    // The script of the sources the tests run from (ZOV_RACINE, set by ctest).
    static QString Script() { return qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tools/serveur-firebird.sh"); }

    // Starts it and points ZOV_FB_* at it; the script's error otherwise.
    bool Demarrer(QString& erreur)
    {
        QString sortie;
        if (!Lancer({QStringLiteral("demarrer")}, sortie, erreur))
            return false;
        for (const QString& ligne : sortie.split(u'\n', Qt::SkipEmptyParts)) {
            if (!ligne.startsWith(QStringLiteral("export ")))
                continue;
            const QString affectation = ligne.mid(7);
            const qsizetype egal = affectation.indexOf(u'=');
            if (egal <= 0)
                continue;
            const QString nom = affectation.left(egal);
            FAnciennes.insert(nom, qEnvironmentVariable(nom.toLatin1().constData()));
            qputenv(nom.toLatin1().constData(), affectation.mid(egal + 1).toLocal8Bit());
            if (nom == QLatin1String("ZOV_FB_RACINE"))
                FRacine = affectation.mid(egal + 1);
        }
        if (FRacine.isEmpty()) {
            erreur = QStringLiteral("le script n'a pas donné de racine");
            return false;
        }
        return true;
    }
    // TERM, then KILL: the server stops as on a power cut; its databases stay.
    bool Couper(QString& erreur)
    {
        QString sortie;
        return Lancer({QStringLiteral("couper"), FRacine}, sortie, erreur);
    }
    // Started again on the same root and port.
    bool Relancer(QString& erreur)
    {
        QString sortie;
        return Lancer({QStringLiteral("relancer"), FRacine}, sortie, erreur);
    }
    // The server stopped where it stands (SIGSTOP), as a hung machine or a
    // network that drops packets without a word: its kernel still takes the
    // connections and the bytes, nothing answers. Reprendre lets it go on.
    bool Suspendre(QString& erreur) { return Signal(SIGSTOP, erreur); }
    bool Reprendre(QString& erreur) { return Signal(SIGCONT, erreur); }
    void Arreter()
    {
        if (FRacine.isEmpty())
            return;
        // A stopped server never ends on TERM.
        QString ignore;
        Signal(SIGCONT, ignore);
        QString sortie, erreur;
        Lancer({QStringLiteral("arreter"), FRacine}, sortie, erreur);
        FRacine.clear();
        for (auto it = FAnciennes.constBegin(); it != FAnciennes.constEnd(); ++it) {
            if (it.value().isEmpty())
                qunsetenv(it.key().toLatin1().constData());
            else
                qputenv(it.key().toLatin1().constData(), it.value().toLocal8Bit());
        }
        FAnciennes.clear();
    }
    const QString& Racine() const { return FRacine; }

private:
    // The process of the root, as the script wrote it: « pid start ».
    bool Signal(int signal, QString& erreur)
    {
        QFile f(FRacine + QStringLiteral("/processus"));
        if (FRacine.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            erreur = QStringLiteral("processus du serveur inconnu");
            return false;
        }
        const qint64 pid = QString::fromLatin1(f.readAll()).split(u' ').value(0).trimmed().toLongLong();
        if (pid <= 1 || ::kill(pid_t(pid), signal) != 0) {
            erreur = QStringLiteral("signal au serveur %1 refusé").arg(pid);
            return false;
        }
        return true;
    }
    bool Lancer(const QStringList& arguments, QString& sortie, QString& erreur)
    {
        QProcess p;
        p.start(QStringLiteral("/bin/bash"), QStringList{Script()} + arguments);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(5000);
            erreur = QStringLiteral("le script ne répond pas");
            return false;
        }
        sortie = QString::fromLocal8Bit(p.readAllStandardOutput());
        erreur = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString FRacine;
    QMap<QString, QString> FAnciennes;
};

} // namespace zov::test
