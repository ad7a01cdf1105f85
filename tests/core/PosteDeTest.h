#pragma once
// Another workstation in a process of its own (tests/support/
// ZovRivura-poste-test, next to the test runner): it opens attachments to
// the test database on the test server and holds them while a test reads
// the monitoring tables. Every call waits for the helper's one-line answer.
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace zov::test {

class PosteDeTest {
public:
    // `lanceur`, when given, starts the helper: a program and its arguments
    // put before the helper's path (setpriv, for another account).
    explicit PosteDeTest(const QString& chemin, const QStringList& arguments = {}, const QStringList& lanceur = {})
        : FChemin(chemin)
    {
        const QString aide = QCoreApplication::applicationDirPath() + QStringLiteral("/ZovRivura-poste-test");
        FProcessus.setProgram(lanceur.isEmpty() ? aide : lanceur.first());
        FProcessus.setArguments(lanceur.isEmpty() ? arguments : lanceur.mid(1) + QStringList{aide} + arguments);
        FProcessus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcessus.start();
        FDemarre = FProcessus.waitForStarted(10000);
    }
    ~PosteDeTest() { Arreter(); }
    PosteDeTest(const PosteDeTest&) = delete;
    PosteDeTest& operator=(const PosteDeTest&) = delete;

    bool Demarre() const { return FDemarre; }
    qint64 Pid() const { return FProcessus.processId(); }

    // The answer line, "OK ..." or "ERREUR ..."; empty when the helper is gone.
    QString Commande(const QString& ligne)
    {
        Envoyer(ligne);
        return Reponse(20000);
    }
    // A long command in two halves, so that the test works meanwhile: the
    // command now, its answer line later (empty after `delaiMs` of silence
    // or when the helper is gone).
    void Envoyer(const QString& ligne)
    {
        if (FProcessus.state() != QProcess::Running)
            return;
        FProcessus.write((ligne + u'\n').toUtf8());
        FProcessus.waitForBytesWritten(5000);
    }
    QString Reponse(int delaiMs)
    {
        while (!FProcessus.canReadLine())
            if (FProcessus.state() != QProcess::Running || !FProcessus.waitForReadyRead(delaiMs))
                return {};
        return QString::fromUtf8(FProcessus.readLine()).trimmed();
    }

    // A new attachment: its number in the helper, and its attachment id.
    int Ouvrir(qint64* idAttachement = nullptr)
    {
        const QStringList r = Commande(QStringLiteral("ouvrir ") + FChemin).split(u' ');
        EXPECT_EQ(r.value(0), u"OK") << r.join(u' ').toStdString();
        if (idAttachement)
            *idAttachement = r.value(2).toLongLong();
        return r.value(1).toInt();
    }
    QString Sql(int n, const QString& sql) { return Commande(QStringLiteral("sql %1 %2").arg(n).arg(sql)); }
    QString Garder(int n, const QString& sql) { return Commande(QStringLiteral("garder %1 %2").arg(n).arg(sql)); }
    QString Valider(int n) { return Commande(QStringLiteral("valider %1").arg(n)); }
    QString Contexte(int n, const QString& nom, const QString& valeur)
    {
        return Commande(QStringLiteral("contexte %1 %2 %3").arg(n).arg(nom, valeur));
    }
    QString Fermer(int n) { return Commande(QStringLiteral("fermer %1").arg(n)); }

    // The process ends at once, as a program that crashed: its attachments
    // go when the server notices.
    void Tuer()
    {
        if (FProcessus.state() == QProcess::NotRunning)
            return;
        FProcessus.kill();
        FProcessus.waitForFinished(10000);
    }

    void Arreter()
    {
        if (FProcessus.state() == QProcess::NotRunning)
            return;
        FProcessus.write("quitter\n");
        if (!FProcessus.waitForFinished(10000))
            Tuer();
    }

private:
    QString FChemin;
    QProcess FProcessus;
    bool FDemarre = false;
};

} // namespace zov::test
