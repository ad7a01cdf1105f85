/*
 * Tests the environment for a display before any QApplication exists, then either writes the
 * refusal and usage to the given device or runs the window modally.
 */
#include "migration/fenetre/ModeFenetre.h"

#include "core/Langue.h"
#include "migration/LigneDeCommande.h"
#include "migration/fenetre/FenetreMigration.h"

#include <QApplication>

namespace zov {

bool EcranDisponible()
{
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM").trimmed().toLower();
    // "offscreen" passes here with no display variable set; "xcb", "wayland-egl" or an unset value
    // goes on to the variables below.
    if (!plateforme.isEmpty() && !plateforme.startsWith("xcb") && !plateforme.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString MessageSansEcran()
{
    return QStringLiteral("La fenêtre de la reprise demande un écran : sans écran, lancez-la avec ses options.");
}

int ModeFenetre(int& argc, char** argv, QIODevice* sortie)
{
    if (!EcranDisponible()) {
        if (sortie)
            sortie->write((MessageSansEcran() + u'\n' + UsageMigration() + u'\n').toUtf8());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zov Rorade Migration"));
    TxLangue::ChargerCatalogueQt();
    // Declared after app, so destroyed before it: widgets must not outlive their QApplication.
    TxFenetreMigration fenetre;
    fenetre.exec();
    // The dialog's result is dropped: closing without migrating also gives 0.
    return 0;
}

} // namespace zov
