// galerie [folder]: PNG sheets of every themed control in every state.
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("galerie");
    const QStringList ecrits = zov::test::EcrireGalerie(dossier);
    for (const QString& f : ecrits)
        std::printf("%s\n", f.toUtf8().constData());
    return ecrits.size() == 12 ? 0 : 1;
}
