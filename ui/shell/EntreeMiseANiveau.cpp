/*
 * Holds the login back while an instance is upgrading the dossier, and lets one instance raise
 * another's window. ControlerEntree reads the instances, marks those on this host whose process
 * answers on its local socket, and has InstanceEnMiseANiveau pick the one to report. Both ends
 * build the socket name from user id and pid, so a process is found only under the same user and
 * once it has run EcouterReprise.
 */
#include "ui/shell/EntreeMiseANiveau.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

namespace zov {

namespace {

QPointer<QLocalServer>& Serveur()
{
    // The QPointer turns null when the server is deleted, by ArreterReprise or with qApp, so
    // EcouterReprise can then listen again.
    static QPointer<QLocalServer> s;
    return s;
}

// The window to bring forward: the active modal one, else the first
// visible top-level window.
void MontrerDevant()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->isWindow()) {
                w = t;
                break;
            }
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

} // namespace

QString NomReprise(quint32 pid) { return QStringLiteral("ZovRivura-%1-%2").arg(::getuid()).arg(pid); }

void EcouterReprise()
{
    if (Serveur())
        return;
    auto* s = new QLocalServer(qApp);
    s->setSocketOptions(QLocalServer::UserAccessOption);
    const QString nom = NomReprise(quint32(::getpid()));
    // A socket file left by a crashed process that had the same pid would make listen fail.
    QLocalServer::removeServer(nom);
    if (!s->listen(nom)) {
        delete s;
        return;
    }
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        // One signal may stand for several waiting connections, hence the loop.
        while (QLocalSocket* c = s->nextPendingConnection()) {
            QObject::connect(c, &QLocalSocket::readyRead, c, [c] {
                if (c->readAll().contains("reprendre"))
                    MontrerDevant();
            });
            QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    Serveur() = s;
}

void ArreterReprise() { delete Serveur().data(); }

bool FenetreDuProcessus(quint32 pid)
{
    if (SurFenetreDuProcessus)
        return SurFenetreDuProcessus(pid);
    if (pid == 0)
        return false;
    QLocalSocket s;
    s.connectToServer(NomReprise(pid));
    const bool ok = s.waitForConnected(300);
    // Nothing was written, so the other instance raises no window for this probe.
    s.abort();
    return ok;
}

bool ReprendreFenetre(quint32 pid)
{
    if (pid == 0)
        return false;
    QLocalSocket s;
    s.connectToServer(NomReprise(pid));
    if (!s.waitForConnected(300))
        return false;
    s.write("reprendre\n");
    const bool ok = s.waitForBytesWritten(300);
    s.disconnectFromServer();
    return ok;
}

int InstanceEnMiseANiveau(const QVector<TxFenetreOuverte>& instances)
{
    // With upgrades elsewhere at 1 and here at 3, choisie goes from -1 to 1, then 3; were both
    // elsewhere, 1 would stay.
    int choisie = -1;
    for (int i = 0; i < instances.size(); ++i) {
        if (!instances[i].MiseANiveau)
            continue;
        if (choisie < 0) {
            choisie = i;
            if (instances[i].SurCePoste)
                break;
        } else if (instances[i].SurCePoste) {
            choisie = i;
            break;
        }
    }
    return choisie;
}

bool ControlerEntree(bool& quitter)
{
    quitter = false;
    for (;;) {
        QVector<TxFenetreOuverte> instances = SurLireFenetresOuvertes ? SurLireFenetresOuvertes() : FenetresOuvertes();
        // The && spares remote instances the socket test: their pid means nothing on this machine,
        // and each test may wait 300 ms.
        for (TxFenetreOuverte& f : instances)
            f.SurCePoste = f.MemeHote && FenetreDuProcessus(f.Pid);
        const int i = InstanceEnMiseANiveau(instances);
        if (i < 0)
            return true;
        const TxFenetreOuverte& f = instances[i];
        QApplication::restoreOverrideCursor();
        if (f.SurCePoste) {
            const int choix = ChoisirParmi(
                TraduirePhrase("Ce dossier est en cours de mise à niveau sur ce poste. Attendez qu'elle soit terminée avant de l'ouvrir."),
                {Traduire("Reprendre la fenêtre ouverte"), Traduire("Fermer")}, TxGenreDialogue::gdAlerte, {}, 0);
            if (choix == 0) {
                ReprendreFenetre(f.Pid);
                quitter = true;
            }
            return false;
        }
        // A blank workstation name gives way to the host name.
        const QString poste = Rogner(f.Poste).isEmpty() ? f.Hote : f.Poste;
        const int choix = ChoisirParmi(
            Format(Traduire("Ce dossier est en cours de mise à niveau sur le poste %s. Attendez qu'elle soit terminée avant de l'ouvrir."),
                   {poste}),
            {Traduire("Réessayer"), Traduire("Fermer")}, TxGenreDialogue::gdAlerte, {}, 0);
        // Retrying goes round the loop, which reads the instances afresh; closing the notice
        // refuses the login with quitter still false.
        if (choix != 0)
            return false;
    }
}

} // namespace zov
