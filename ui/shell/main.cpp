#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
    int code = zov::ExecuterModeLigneDeCommande(app.arguments());
    if (code < 0)
        code = 0; // no window yet: nothing more to run
    zov::TxConnexion::Liberer();
    zov::ArreterClientBase();
    return code;
}
