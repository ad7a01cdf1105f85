#pragma once
// An SMTP peer on 127.0.0.1 for the tests: tests/support/pair_smtp.py
// (python3-aiosmtpd) in its own process, with a clear port (no STARTTLS), a
// clear port that offers STARTTLS and an implicit-TLS port, both signed by
// the run's throwaway authority (ZOV_AUTORITE_ESSAI, made by the CTest
// fixture "autorite_essai"), a port that accepts and stays silent, a
// clear port that answers each reply late, and one that answers until the
// end of the message and then never again. Every message it takes is read back as Python's email module
// decodes it. Header only: every test folder that sends mail takes it.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace zov::test {

struct TxOptionsPairSmtp {
    QString Identifiant; // empty: no login asked
    QString MotDePasse;
    QStringList Refuses; // recipients answered 550
    double Lenteur = 20; // seconds before each reply of the slow port
};

class TxPairSmtp {
public:
    explicit TxPairSmtp(const TxOptionsPairSmtp& options = {})
    {
        const QString racine = qEnvironmentVariable("ZOV_RACINE");
        const QString ac = Autorite();
        if (racine.isEmpty() || ac.isEmpty() || !QFile::exists(ac + QStringLiteral("/serveur.pem")))
            throw std::runtime_error("pair SMTP : ZOV_RACINE ou ZOV_AUTORITE_ESSAI manque (lancez par ctest)");
        QStringList args{racine + QStringLiteral("/tests/support/pair_smtp.py"), QStringLiteral("--dossier"), FDossier.path(),
                         QStringLiteral("--certificat"), ac + QStringLiteral("/serveur.pem"), QStringLiteral("--cle"),
                         ac + QStringLiteral("/serveur.cle")};
        if (!options.Identifiant.isEmpty())
            args << QStringLiteral("--identifiant") << options.Identifiant << QStringLiteral("--mot-de-passe") << options.MotDePasse;
        for (const QString& r : options.Refuses)
            args << QStringLiteral("--refuser") << r;
        args << QStringLiteral("--lenteur") << QString::number(options.Lenteur);
        FProcessus.setProcessChannelMode(QProcess::SeparateChannels);
        // The peer must not keep what the test holds open (the embedded
        // engine's database and lock files): a copy held in the child keeps
        // the file's lock after the test closes it.
        FProcessus.setChildProcessModifier([] {
            for (int fd = 3; fd < 4096; ++fd) {
                const int d = ::fcntl(fd, F_GETFD);
                if (d >= 0 && !(d & FD_CLOEXEC))
                    ::close(fd);
            }
        });
        FProcessus.start(QStringLiteral("/usr/bin/python3"), args);
        if (!FProcessus.waitForStarted(10000))
            throw std::runtime_error("pair SMTP : python3 ne démarre pas (python3-aiosmtpd, tools/preparer.sh)");
        QByteArray ligne;
        while (!ligne.contains('\n') && FProcessus.waitForReadyRead(15000))
            ligne += FProcessus.readAllStandardOutput();
        const QJsonObject ports = QJsonDocument::fromJson(ligne.trimmed()).object();
        FClair = ports.value(QStringLiteral("clair")).toInt();
        FTls = ports.value(QStringLiteral("tls")).toInt();
        FMuet = ports.value(QStringLiteral("muet")).toInt();
        FStarttls = ports.value(QStringLiteral("starttls")).toInt();
        FLent = ports.value(QStringLiteral("lent")).toInt();
        FSourd = ports.value(QStringLiteral("sourd")).toInt();
        if (FClair <= 0 || FTls <= 0 || FMuet <= 0 || FStarttls <= 0 || FLent <= 0 || FSourd <= 0)
            throw std::runtime_error(("pair SMTP : pas de ports (" + FProcessus.readAllStandardError() + ")").toStdString());
    }
    ~TxPairSmtp()
    {
        FProcessus.closeWriteChannel(); // the peer ends when its input closes
        if (!FProcessus.waitForFinished(3000)) {
            FProcessus.kill();
            FProcessus.waitForFinished(3000);
        }
    }
    TxPairSmtp(const TxPairSmtp&) = delete;
    TxPairSmtp& operator=(const TxPairSmtp&) = delete;

    // The folder of the run's authority (autorite.pem, serveur.pem, serveur.cle).
    static QString Autorite() { return qEnvironmentVariable("ZOV_AUTORITE_ESSAI"); }
    static QString FichierAutorite() { return Autorite() + QStringLiteral("/autorite.pem"); }

    int PortClair() const { return FClair; }
    int PortTls() const { return FTls; }
    int PortMuet() const { return FMuet; }
    int PortStarttls() const { return FStarttls; }
    // Clear, each reply Lenteur seconds late, the greeting too (the lines
    // of a reply in several lines together).
    int PortLent() const { return FLent; }
    // Clear, answers up to DATA, never the end of the message nor QUIT.
    int PortSourd() const { return FSourd; }

    // The STARTTLS and AUTH commands received, in order, each as
    // "port COMMAND chiffre|clair" (port: clair, starttls or tls).
    QStringList Commandes() const
    {
        QFile f(FDossier.path() + QStringLiteral("/commandes.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Connections accepted so far, on any port.
    int NbConnexions() const
    {
        QFile f(FDossier.path() + QStringLiteral("/connexions.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count('\n'));
    }

    // The messages taken, in order: "enveloppe" {"de", "a"}, "objet", "de",
    // "a", "cc" (lists of {"nom", "adresse"}), "entetes", "corps", "pieces"
    // ({"nom", "type", "octets" in Base64}), "brut" (Base64).
    QVector<QJsonObject> Messages() const
    {
        QVector<QJsonObject> r;
        for (int n = 1;; ++n) {
            QFile f(FDossier.path() + QStringLiteral("/message-%1.json").arg(n));
            if (!f.open(QIODevice::ReadOnly))
                return r;
            r << QJsonDocument::fromJson(f.readAll()).object();
        }
    }

private:
    QTemporaryDir FDossier;
    QProcess FProcessus;
    int FClair = 0;
    int FTls = 0;
    int FMuet = 0;
    int FStarttls = 0;
    int FLent = 0;
    int FSourd = 0;
};

} // namespace zov::test
