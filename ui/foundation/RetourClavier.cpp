#include "ui/foundation/RetourClavier.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zov {

namespace {

bool EstFenetre(const QWidget* w)
{
    const Qt::WindowType genre = w->windowType();
    return w->isWindow() && w->isVisible() && (genre == Qt::Window || genre == Qt::Dialog);
}

} // namespace

void RendreClavierA(QWidget* origine)
{
    if (!origine)
        return;
    QList<QPointer<QWidget>> avant;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (EstFenetre(w))
            avant << w;
    // Once the closing window is gone; the context drops the call if the
    // origin goes first. A window that opened meanwhile (the preview a
    // dialog leads to) keeps the keyboard it takes as it shows.
    QTimer::singleShot(0, origine, [origine, avant] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != origine && EstFenetre(w) && !avant.contains(w))
                return;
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
