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

} // namespace zov
