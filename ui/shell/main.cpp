#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>

#include <sys/prctl.h>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // A core dump would hold the clear database password: none is written.
    const struct rlimit sansVidage {0, 0};
    (void)::setrlimit(RLIMIT_CORE, &sansVidage);
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
    int code = zov::ExecuterModeLigneDeCommande(app.arguments());
    if (code < 0)
        code = 0; // no window yet: nothing more to run
    zov::TxConnexion::Liberer();
    zov::fb::Arreter();
    return code;
}
