/*
 * Draws a rounded frame around an existing line edit and puts itself where the edit was.
 * Envelopper does the exchange: it reads what it needs from the edit, takes its slot, then makes
 * the edit a borderless child. From then on Placer keeps the edit inside RectEdit on each resize,
 * glyph or scale change, while an event filter repaints the frame when the edit's focus or enabled
 * state changes.
 */
#include "ui/impression/CadreChamp.h"

#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace zov {

namespace {

int Px(double v, double echelle) { return int(std::nearbyint(v * echelle)); }

// The widget before w in its window's tab chain, null when none takes Tab.
QWidget* AvantDansLaChaine(QWidget* w)
{
    // The focus chain is a ring, so the walk ends when it comes back to w.
    for (QWidget* p = w->previousInFocusChain(); p && p != w; p = p->previousInFocusChain())
        if (p->focusPolicy() & Qt::TabFocus)
            return p;
    return nullptr;
}

} // namespace

TxCadreChamp::TxCadreChamp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cadreChamp"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
}

double TxCadreChamp::Echelle() const
{
    return FEchelleFixe > 0 ? FEchelleFixe : PixelsParPouce(this) / 96.0;
}

void TxCadreChamp::SetGlyphe(int code)
{
    if (code == FGlyphe)
        return;
    FGlyphe = code;
    Placer();
    update();
}

void TxCadreChamp::SetEchelleFixe(double echelle)
{
    FEchelleFixe = echelle;
    Placer();
    update();
}

void TxCadreChamp::Envelopper(QLineEdit* edit)
{
    if (!edit || edit == FEdit)
        return;
    // The parent, the tab predecessor and the hidden state are read first, because moving the edit
    // into the frame changes all three.
    QWidget* parent = edit->parentWidget();
    QWidget* avant = AvantDansLaChaine(edit);
    const bool cache = edit->isHidden();
    setParent(parent);
    setGeometry(edit->geometry());
    setSizePolicy(edit->sizePolicy());
    setMinimumSize(edit->minimumSize());
    setMaximumSize(edit->maximumSize());
    setContentsMargins(edit->contentsMargins());
    // the edit's layout slot, alignment included
    if (parent && parent->layout()) {
        // Read before the exchange: afterwards no layout item holds the edit any more.
        const Qt::Alignment a = [&] {
            for (int i = 0; i < parent->layout()->count(); ++i)
                if (parent->layout()->itemAt(i)->widget() == edit)
                    return parent->layout()->itemAt(i)->alignment();
            return Qt::Alignment();
        }();
        // replaceWidget hands the old item to the caller, who must delete it; it gives null when
        // the edit is in no layout.
        if (QLayoutItem* ancien = parent->layout()->replaceWidget(edit, this, Qt::FindChildrenRecursively)) {
            delete ancien;
            if (a)
                parent->layout()->setAlignment(this, a);
        }
    }
    FEdit = edit;
    edit->setParent(this);
    // The frame now carries the size limits; left on the edit, they would clamp the geometry that
    // Placer gives it.
    edit->setMinimumSize(0, 0);
    edit->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setFrame(false);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, Qt::white);
    edit->setPalette(pal);
    edit->installEventFilter(this);
    // Focus asked of the frame goes to the edit, so existing calls and label buddies can target
    // either.
    setFocusProxy(edit);
    edit->show();
    setVisible(!cache);
    // Reparenting moves the edit in the tab chain, so it is put back after its old predecessor;
    // setTabOrder needs both in the same window.
    if (avant && avant->window() == edit->window())
        QWidget::setTabOrder(avant, edit);
    Placer();
}

// At scale 1, a frame of 200 by 32 with a glyph leaves x = 32, y = 2, width 200 - 32 - 8 = 160 and
// height 28; without a glyph the width is 182.
QRect TxCadreChamp::RectEdit() const
{
    const double k = Echelle();
    const int gauche = FGlyphe ? Px(32, k) : Px(10, k);
    return QRect(gauche, Px(2, k), std::max(0, width() - gauche - Px(8, k)), std::max(0, height() - 2 * Px(2, k)));
}

void TxCadreChamp::Placer()
{
    if (FEdit)
        FEdit->setGeometry(RectEdit());
}

void TxCadreChamp::resizeEvent(QResizeEvent*) { Placer(); }

void TxCadreChamp::mousePressEvent(QMouseEvent*)
{
    // Catches clicks on the border or the glyph, which the edit itself does not receive.
    if (FEdit && FEdit->isEnabled())
        FEdit->setFocus(Qt::MouseFocusReason);
}

bool TxCadreChamp::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEdit
        && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::EnabledChange))
        update();
    // The events are only watched, never consumed, so the edit still handles them.
    return QWidget::eventFilter(objet, e);
}

void TxCadreChamp::paintEvent(QPaintEvent*)
{
    const double k = Echelle();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool actif = isEnabled() && (!FEdit || FEdit->isEnabled());
    const bool focus = FEdit && FEdit->hasFocus();
    // One pixel less at the right and bottom, so the outline is not cut off by the widget's edge.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const int rayon = Px(6, k);
    RemplirArrondi(p, r, rayon, actif ? Hex(0xFFFFFF) : Hex(0xF4F6F8));
    if (focus)
        TracerArrondi(p, r, rayon, Hex(0x1F6FC4), float(std::max(1.0, 1.6 * k)));
    else
        TracerArrondi(p, r, rayon, Hex(0xC3CAD3), float(std::max(1.0, k)));
    // PeindreGlyphe draws 16 design pixels at scale 1, so the factor 14 / 16 gives a glyph of 14.
    if (FGlyphe)
        PeindreGlyphe(p, FGlyphe, QRect(Px(8, k), 0, Px(18, k), height()), focus ? Hex(0x1F6FC4) : Hex(0x6B7684),
                      k * 14.0 / 16.0);
}

} // namespace zov
