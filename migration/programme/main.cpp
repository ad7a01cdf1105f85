// ZovRivuraMigration: takes the dossier of the older product over into a
// new dossier of the main program. Without argument, its window; with
// arguments, one run from the command line.
#include "core/Connexion.h"
#include "core/Langue.h"
#include "migration/LigneDeCommande.h"
#include "migration/fenetre/ModeFenetre.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A reader that goes away (a pipe closed early) never ends the run:
    // the write fails and is dropped.
    std::signal(SIGPIPE, SIG_IGN);
    zov::TxLangue::PreparerLocaleSysteme();
    QFile sortie;
    (void)sortie.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);

    int code = 1;
    if (argc <= 1) {
        code = zov::ModeFenetre(argc, argv, &sortie);
    } else {
        QCoreApplication app(argc, argv);
        zov::TxLangue::ChargerCatalogueQt();
        code = zov::LigneDeCommande(app.arguments().mid(1), &sortie);
    }

    zov::TxConnexion::Liberer();
    zov::ArreterClientBase();
    return code;
}
