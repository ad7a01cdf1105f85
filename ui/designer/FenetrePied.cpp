#include "ui/designer/FenetrePied.h"

#include <QPainter>

namespace zov {

void TxFenetrePied::paintEvent(QPaintEvent* e)
{
    TxFenetreDialogue::paintEvent(e);
    QPainter p(this);
    p.fillRect(QRect(0, Regle, width(), 1), QColor(0xE4, 0xE8, 0xED));
    p.fillRect(QRect(0, Regle + 1, width(), height() - Regle - 1), QColor(0xF4, 0xF6, 0xF8));
}

} // namespace zov
