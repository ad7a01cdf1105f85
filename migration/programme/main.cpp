// ZovRivuraMigration: takes the dossier of the older product over into a
// new dossier of the main program. With arguments, one run from the command
// line; without any, the usage line until the window exists.
#include "core/Connexion.h"
#include "migration/LigneDeCommande.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A reader that goes away (a pipe closed early) never ends the run:
    // the write fails and is dropped.
    std::signal(SIGPIPE, SIG_IGN);
    QFile sortie;
    (void)sortie.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);

    const QStringList arguments = app.arguments().mid(1);
    int code = 1;
    if (arguments.isEmpty())
        sortie.write((zov::UsageMigration() + u'\n').toUtf8());
    else
        code = zov::LigneDeCommande(arguments, &sortie);

    zov::TxConnexion::Liberer();
    zov::ArreterClientBase();
    return code;
}
