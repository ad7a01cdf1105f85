#include "ui/foundation/RetourClavier.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace zov {

void RendreClavierA(QWidget* origine)
{
    if (!origine)
        return;
    // Once the closing window is gone; the context drops the call if the
    // origin goes first.
    QTimer::singleShot(0, origine, [origine] {
        const QWidget* active = QApplication::activeWindow();
        if (origine->isVisible() && origine->isEnabled() && (!active || !active->isVisible()))
            origine->activateWindow();
    });
}

QWidget* FenetreDOrigine(const QWidget* fenetre)
{
    if (QWidget* a = QApplication::activeWindow(); a && a != fenetre && a->isVisible())
        return a;
    if (fenetre && fenetre->parentWidget())
        if (QWidget* w = fenetre->parentWidget()->window(); w != fenetre && w->isVisible())
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != fenetre && w->isVisible() && w->windowType() == Qt::Window)
            return w;
    return nullptr;
}

} // namespace zov
