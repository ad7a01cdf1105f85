/*
 * Paints a vertical gradient band with a wordmark, subtitle, bulleted points and footer, and lets
 * a left press move the window it belongs to. The setters store a value and ask for a repaint;
 * paintEvent() then works out the layout afresh from the current size and resolution. A press
 * first offers the move to the window system; when that is refused, FManuel and FDecalage carry
 * the drag through the move and release handlers.
 */
#include "ui/shell/PanneauMarque.h"
#include "core/Types.h"
#include "ui/foundation/Dessin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zov {

TxPanneauMarque::TxPanneauMarque(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background before a paint, so paintEvent() has to cover the whole
    // rectangle, which its gradient does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Gives the starting width; the next two lines lift the limits this call sets, so a layout may
    // still resize the band.
    setFixedWidth(Echelle(350, PixelsParPouce(this)));
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
}

int TxPanneauMarque::S(int n) const { return Echelle(n, PixelsParPouce(this)); }

void TxPanneauMarque::SetTitre(const QString& v)
{
    if (v != FTitre) {
        FTitre = v;
        update();
    }
}

void TxPanneauMarque::SetAccentTitre(const QString& v)
{
    if (v != FAccentTitre) {
        FAccentTitre = v;
        update();
    }
}

void TxPanneauMarque::SetSousTitre(const QString& v)
{
    if (v != FSousTitre) {
        FSousTitre = v;
        update();
    }
}

void TxPanneauMarque::SetPied(const QString& v)
{
    if (v != FPied) {
        FPied = v;
        update();
    }
}

void TxPanneauMarque::SetArguments(const QStringList& v)
{
    FArguments = v;
    update();
}

void TxPanneauMarque::SetDebutArguments(int v)
{
    FDebutArguments = v;
    update();
}

void TxPanneauMarque::SetEspacementArguments(int v)
{
    FEspacementArguments = v;
    update();
}

QString TxPanneauMarque::TexteMarque() const { return Rogner(FAccentTitre + u' ' + FTitre); }

// QRect takes its bottom-right corner inclusively, hence the -1. At 96 dpi with the defaults,
// point 2 starts at 180 + 2 * 42 = 264 and is 38 pixels high, which leaves 4 before the next.
QRect TxPanneauMarque::RectArgument(int i) const
{
    const int debut = FDebutArguments > 0 ? FDebutArguments : S(180);
    const int pas = FEspacementArguments > 0 ? FEspacementArguments : S(42);
    const int y = debut + i * pas;
    return QRect(QPoint(S(60), y), QPoint(width() - S(34) - 1, y + S(38) - 1));
}

void TxPanneauMarque::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    const int w = width(), h = height();
    DegradeVertical(p, rect(), c.RailFond, Melanger(c.RailFond, c.Accent, 0.3f));
    // Wordmark.
    PreparerPolice(p, PoliceMarque(), Polices().TailleGrandTitre + 4, true, c.RailTexte, ppp);
    const int l = std::max(HauteurLigne(p) + S(2), S(36));
    const QRect marque(QPoint(S(40), S(48)), QPoint(w - S(30) - 1, S(48) + l - 1));
    DessinerMarqueDans(p, TexteMarque(), marque);
    // Subtitle.
    const int basTitre = marque.bottom() + 1;
    PreparerPolice(p, Polices().Nom, Polices().Taille, false, c.RailTexteFaible, ppp);
    EcrireTexte(p, FSousTitre, QRect(QPoint(S(42), basTitre + S(4)), QPoint(w - S(30) - 1, basTitre + S(24) - 1)),
                Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    // Selling points.
    for (int i = 0; i < FArguments.size(); ++i) {
        const QRect r = RectArgument(i);
        RemplirArrondi(p, QRect(QPoint(S(42), r.top() + S(7)), QPoint(S(48) - 1, r.top() + S(13) - 1)), S(3),
                       Eclaircir(c.Accent, 0.3f));
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, Melanger(c.RailFond, c.RailTexte, 0.82f), ppp);
        p.save();
        // Wrapped text longer than the box is cut here instead of running into the next point.
        p.setClipRect(r);
        EcrireTexte(p, FArguments[i], r, Qt::AlignLeft | Qt::AlignTop | ftCoupureMots);
        p.restore();
    }
    // Footer.
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, Melanger(c.RailFond, c.RailTexteFaible, 0.7f), ppp);
    EcrireTexte(p, FPied, QRect(QPoint(S(42), h - S(46)), QPoint(w - S(30) - 1, h - S(24) - 1)),
                Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
}

void TxPanneauMarque::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    FManuel = false;
    if (e->button() != Qt::LeftButton || !FDeplacable)
        return;
    // The handle is null until the window has a native counterpart; the drag is then done by hand
    // too.
    QWindow* fenetre = window()->windowHandle();
    if (fenetre && fenetre->startSystemMove())
        return;
    FManuel = true;
    // Measured from the frame's corner because move() places the frame. Pressed at (500, 300) with
    // the frame at (400, 200), the offset is (100, 100); a pointer at (520, 310) puts the frame at
    // (420, 210).
    FDecalage = e->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void TxPanneauMarque::mouseMoveEvent(QMouseEvent* e)
{
    if (FManuel && (e->buttons() & Qt::LeftButton))
        window()->move(e->globalPosition().toPoint() - FDecalage);
    QWidget::mouseMoveEvent(e);
}

void TxPanneauMarque::mouseReleaseEvent(QMouseEvent* e)
{
    FManuel = false;
    QWidget::mouseReleaseEvent(e);
}

} // namespace zov
