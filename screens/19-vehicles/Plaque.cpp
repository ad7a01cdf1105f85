#include "screens/19-vehicles/Plaque.h"

#include "ui/foundation/Icones.h"

#include <QLineEdit>
#include <QPainter>

namespace zov {

TZov_Plaque::TZov_Plaque(QWidget* parent) : TZov_Champ(parent)
{
    // The glyph only reserves the band's room at the left of the editor.
    SetGlyphe(GlyphePlaque);
    SetMajuscules(true);
    SetLongueurMax(15);
    PlacerEditeur();
}

// The theme font is put back at each placement: bold again after it.
void TZov_Plaque::PlacerEditeur()
{
    TZov_Champ::PlacerEditeur();
    QFont f = Edit()->font();
    f.setBold(true);
    Edit()->setFont(f);
    Edit()->setAlignment(Qt::AlignCenter);
}

QRect TZov_Plaque::RectBande() const
{
    const QRect b = RectBoite();
    return QRect(QPoint(b.left() + E(1), b.top() + E(1)), QPoint(b.left() + MargeGauche() - E(4), b.bottom() - E(1)));
}

void TZov_Plaque::paintEvent(QPaintEvent* e)
{
    TZov_Champ::paintEvent(e);
    QPainter p(this);
    const QRect bande = RectBande();
    p.fillRect(bande, QColor(0, 51, 153));
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(E(10));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(bande, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("F"));
}

} // namespace zov
