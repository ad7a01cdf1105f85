/*
 * Shows one page of a rendered document in a scroll area, converting between page millimetres and
 * viewport pixels. Echelle gives the pixels per millimetre from the zoom or the fit mode, RectPage
 * places the sheet from that scale and the scroll bars, and painting, hit tests and highlighting
 * all start from these two. A change of document, page or zoom ends in Changer, which updates the
 * scroll ranges, asks for a repaint and then tells the listener. Painting keeps two records, the
 * page last painted in part and the page kept whole, both identified by page number and scale.
 */
#include "ui/impression/VueApercu.h"

#include "report/preview/Peintre.h"
#include "ui/foundation/Dessin.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

int AnneauxOmbre(double echelle) { return std::max(2, int(std::lround(1.2 * std::max(echelle, 1.0)))); }

} // namespace

void OmbrePage(QPainter* peintre, const QRectF& page, TColor fond, double echelle)
{
    if (!peintre || page.isEmpty())
        return;
    // A few rings offset down and right, each a little darker than the one
    // outside it: the sheet seems to lie over the background.
    const int anneaux = AnneauxOmbre(echelle);
    const QColor base = VersQColor(fond);
    peintre->save();
    // only the strips right of and below the sheet: the sheet covers the rest
    for (int i = anneaux; i >= 1; --i) {
        // Rings are painted from the outermost inwards, each over the last. With 4 rings the
        // factor goes from 0.93 for i = 4 down to 0.72 for i = 1, the darkest one, next to the
        // sheet.
        const double f = 1.0 - 0.28 * double(anneaux - i + 1) / anneaux;
        QColor c = base;
        c.setRgbF(base.redF() * f, base.greenF() * f, base.blueF() * f);
        // The right and bottom edges move out by i pixels, the left and top ones by half a pixel
        // inwards per ring: i = 1 starts half a pixel outside the sheet, i = 2 level with it.
        const QRectF r = page.adjusted(-1 + i * 0.5, -1 + i * 0.5, i, i);
        peintre->fillRect(QRectF(page.right(), r.top(), r.right() - page.right(), r.height()), c);
        peintre->fillRect(QRectF(r.left(), page.bottom(), page.right() - r.left(), r.bottom() - page.bottom()), c);
        peintre->fillRect(QRectF(r.left(), r.top(), page.left() - r.left(), r.height()), c);
        peintre->fillRect(QRectF(r.left(), r.top(), r.width(), page.top() - r.top()), c);
    }
    peintre->restore();
}

TxVueApercu::TxVueApercu(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // the paint covers every pixel: no background under it
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // a page fitted to the width is taller than the view: the bar that
    // would come and go would change that width, and the scale, once more
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and hovering could change
    // neither the cursor nor FOnSurvol's report.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
}

// The zov:: prefix is needed, since the member Echelle() hides the free function of that name.
int TxVueApercu::Marge() const { return zov::Echelle(16, PixelsParPouce(this)); }

// Without a document the scale is 1, so callers may divide by it. Page and view sizes are raised
// to at least 1, which keeps a tiny view or an empty page size from giving a zero or infinite
// scale.
double TxVueApercu::Echelle() const
{
    if (!FDocument)
        return 1;
    const double l = std::max(1.0, FDocument->LargeurPage), h = std::max(1.0, FDocument->HauteurPage);
    // Real size: pixels per inch over 25.4 millimetres, so 96 pixels per inch give about 3.78
    // pixels per millimetre.
    const double reel = PixelsParPouce(this) / 25.4;
    const double largeur = std::max(1.0, double(viewport()->width() - 2 * Marge())) / l;
    const double hauteur = std::max(1.0, double(viewport()->height() - 2 * Marge())) / h;
    double e = reel * FZoom;
    if (FAjustement == aLargeur)
        e = largeur;
    else if (FAjustement == aPage)
        e = std::min(largeur, hauteur);
    // The zoom limits bind the fit modes as well: a page fitted to a very small view stops
    // shrinking at FZoomMin and then has to be scrolled.
    return std::clamp(e, reel * FZoomMin, reel * FZoomMax);
}

// The position already includes the scrolling, so top and left may be negative. A sheet narrower
// than the view is centred across, but vertically it starts at the margin. The rectangle is empty
// without a document, which callers use as their test.
QRect TxVueApercu::RectPage() const
{
    if (!FDocument || FPage <= 0)
        return {};
    const double e = Echelle();
    const int l = int(std::lround(FDocument->LargeurPage * e)), h = int(std::lround(FDocument->HauteurPage * e));
    const int x = std::max(Marge(), (viewport()->width() - l) / 2) - horizontalScrollBar()->value();
    const int y = Marge() - verticalScrollBar()->value();
    return {x, y, l, h};
}

void TxVueApercu::Recalculer()
{
    const QRect r = RectPage();
    const int m = Marge();
    // The range is what overflows once a margin is added on both sides: a sheet 1123 pixels high
    // with margins of 16 in a view of 700 scrolls from 0 to 455.
    horizontalScrollBar()->setRange(0, std::max(0, r.width() + 2 * m - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, r.height() + 2 * m - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 20));
    viewport()->update();
}

void TxVueApercu::Changer()
{
    Recalculer();
    if (FOnChange)
        FOnChange();
}

void TxVueApercu::DefinirDocument(const report::TxDocumentRendu* document, int32_t page)
{
    // A document without pages counts as none. The pointer is kept, not owned, so the caller has
    // to detach the view before destroying the document.
    FDocument = document && document->NbPages() > 0 ? document : nullptr;
    // The kept pictures are known by page number and scale alone; without this reset, page 1 of a
    // new document could show page 1 of the old one.
    FCachePage = 0;
    FPeintePage = 0;
    FSurlignage = {};
    FPage = FDocument ? std::clamp(page, 1, FDocument->NbPages()) : 0;
    verticalScrollBar()->setValue(0);
    Changer();
}

void TxVueApercu::SetPage(int32_t page)
{
    if (!FDocument)
        return;
    // Out-of-range requests land on the first or last page, which lets the keys ask for FPage + 1
    // freely. Landing on the current page keeps the scroll position and notifies nobody.
    page = std::clamp(page, 1, FDocument->NbPages());
    if (page == FPage)
        return;
    FPage = page;
    verticalScrollBar()->setValue(0);
    Changer();
}

void TxVueApercu::SetAjusterALaLargeur(bool ajuster)
{
    // Both fits share one field, so choosing one drops the other, and passing false returns to the
    // last FZoom whichever fit was active.
    FAjustement = ajuster ? aLargeur : aAucun;
    Changer();
}

void TxVueApercu::SetAjusterALaPage(bool ajuster)
{
    FAjustement = ajuster ? aPage : aAucun;
    Changer();
}

void TxVueApercu::SetZoom(double zoom)
{
    FAjustement = aAucun;
    FZoom = std::clamp(zoom, FZoomMin, FZoomMax);
    Changer();
}

void TxVueApercu::SurlignerEvenement(const report::TxEvenement& evenement)
{
    // Set before the page may change; SetPage leaves the highlight in place, whereas
    // DefinirDocument clears it.
    FSurlignage = QRectF(evenement.X, evenement.Y, evenement.Largeur, evenement.Hauteur);
    if (evenement.Page >= 1 && evenement.Page != FPage)
        SetPage(evenement.Page);
    const QRect r = RectPage();
    // Adding the scroll value back gives a place in the scrolled content rather than in the view.
    // At 3.78 pixels per millimetre with a margin of 16, Y = 200 gives 772; a view 700 high at
    // scroll 0 does not reach it and moves to 756. The test looks at the block's top edge, not its
    // height.
    const int haut = int(std::lround(evenement.Y * Echelle())) + r.top() + verticalScrollBar()->value();
    if (haut < verticalScrollBar()->value() || haut > verticalScrollBar()->value() + viewport()->height() - Marge())
        verticalScrollBar()->setValue(std::max(0, haut - Marge()));
    viewport()->update();
}

void TxVueApercu::EffacerSurlignage()
{
    FSurlignage = {};
    viewport()->update();
}

QPoint TxVueApercu::PointDe(double x, double y) const
{
    const QRect r = RectPage();
    const double e = Echelle();
    return {r.left() + int(std::floor(x * e)), r.top() + int(std::floor(y * e))};
}

bool TxVueApercu::EnMillimetres(QPoint point, double& x, double& y) const
{
    const QRect r = RectPage();
    if (r.isEmpty() || !r.contains(point))
        return false;
    const double e = Echelle();
    // Half a pixel is added to aim at the pixel's centre, so that PointDe's rounding down leads
    // back to the same pixel: at scale 4, pixel 40 gives 10.125 millimetres, which is 40.5 and
    // again pixel 40. On a false return x and y are left untouched.
    x = (point.x() - r.left() + 0.5) / e;
    y = (point.y() - r.top() + 0.5) / e;
    return true;
}

void TxVueApercu::PeindreOmbre(QPainter& p, const QRect& r, TColor fond, double echelle)
{
    // The rings reach a pixel left of and above the sheet, and as many pixels
    // as there are rings right of and below it; the sheet covers the middle.
    // Only those strips are painted, straight on the view: a picture of the
    // whole sheet cost a fill and a copy of its size at every opening.
    const int m = AnneauxOmbre(echelle) + 1;
    const QColor couleur = VersQColor(fond);
    for (const QRect& b : QRegion(r.adjusted(-1, -1, m, m)).subtracted(r))
        p.fillRect(b, couleur);
    OmbrePage(&p, QRectF(r), fond, echelle);
}

void TxVueApercu::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const TColor fond = Couleurs().FondEspace;
    const QRect r = RectPage();
    const QColor couleurFond = VersQColor(fond);
    // The band left out here is the one PeindreOmbre fills, so both must compute the same m; with
    // an opaque viewport, a gap between them would keep old pixels.
    const int m = AnneauxOmbre(Echelle()) + 1;
    for (const QRect& b : QRegion(viewport()->rect()).subtracted(r.adjusted(-1, -1, m, m)))
        p.fillRect(b, couleurFond);
    if (r.isEmpty())
        return;
    const double e = Echelle();
    PeindreOmbre(p, r, fond, e);
    report::TxOptionsPeintre options;
    options.Document = FDocument;
    const auto peindre = [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        try {
            report::PeindrePage(&q, FDocument->Pages[size_t(FPage - 1)].get(), e, QPointF(0, 0), FDossierImages,
                                options);
        } catch (const std::exception&) {
            // a page that cannot be painted stays white
        }
    };
    // The size is compared too, because the picture is drawn unscaled at the sheet's corner and
    // has to match it exactly.
    const bool cache = FCachePage == FPage && FCacheEchelle == e && FCache.size() == r.size();
    if (!cache && (FPeintePage != FPage || FPeinteEchelle != e)) {
        // A page's first showing paints only the part in sight: most pages
        // are looked at once. Shown again (scrolled, highlighted), it is
        // kept whole.
        const QRect vue = r & viewport()->rect();
        if (!vue.isEmpty()) {
            // The visible part is given in the sheet's own pixels, while the translation below
            // moves the sheet's origin into the smaller picture. With the sheet's top at -284,
            // Visible starts at 284 and the painter is shifted by -284.
            options.Visible = QRectF(vue.translated(-r.topLeft()));
            QImage partie(vue.size(), QImage::Format_ARGB32_Premultiplied);
            partie.fill(Qt::white);
            QPainter pp(&partie);
            pp.translate(r.topLeft() - vue.topLeft());
            peindre(pp);
            pp.end();
            p.drawImage(vue.topLeft(), partie);
        }
        // These two fields send the next paint of the same page at the same scale to the other
        // branch, which builds the whole picture. A new page or zoom starts again with the part in
        // sight.
        FPeintePage = FPage;
        FPeinteEchelle = e;
    } else {
        if (!cache) {
            // The buffer is reused while the size stays the same, as when turning pages of one
            // format; hence the white fill, which wipes the previous page.
            if (FCache.size() != r.size())
                FCache = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
            FCache.fill(Qt::white);
            QPainter pp(&FCache);
            peindre(pp);
            pp.end();
            FCachePage = FPage;
            FCacheEchelle = e;
        }
        p.drawImage(r.topLeft(), FCache);
    }
    // Drawn over the picture and not into it, so highlighting leaves the kept page valid. A block
    // with no width or height is not valid and gets no frame.
    if (FSurlignage.isValid()) {
        const QRectF s(r.left() + FSurlignage.x() * e, r.top() + FSurlignage.y() * e, FSurlignage.width() * e,
                       FSurlignage.height() * e);
        QColor c = VersQColor(Couleurs().Accent);
        p.setPen(QPen(c, 2));
        c.setAlpha(40);
        p.setBrush(c);
        p.drawRect(s);
    }
}

void TxVueApercu::resizeEvent(QResizeEvent* e)
{
    // A fitted scale follows the new size, yet FOnChange is not called for it.
    QAbstractScrollArea::resizeEvent(e);
    Recalculer();
}

// The sheet's place is read from the bars at paint time, so a repaint is enough and no pixels are
// shifted.
void TxVueApercu::scrollContentsBy(int, int) { viewport()->update(); }

void TxVueApercu::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        SetPage(FPage + 1);
        return;
    case Qt::Key_PageUp:
        SetPage(FPage - 1);
        return;
    case Qt::Key_Home:
        SetPage(1);
        return;
    case Qt::Key_End:
        SetPage(NbPages());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(e);
    }
}

void TxVueApercu::mouseMoveEvent(QMouseEvent* e)
{
    double x = 0, y = 0;
    // Without a document this is false, so EvenementSous is not reached.
    const bool dans = EnMillimetres(e->position().toPoint(), x, y);
    if (FSurvolPoses)
        viewport()->setCursor(dans && report::EvenementSous(FDocument, FPage, x, y) >= 0 ? Qt::PointingHandCursor
                                                                                         : Qt::ArrowCursor);
    if (FOnSurvol)
        FOnSurvol(dans, FPage, x, y);
}

void TxVueApercu::leaveEvent(QEvent* e)
{
    QAbstractScrollArea::leaveEvent(e);
    if (FOnSurvol)
        FOnSurvol(false, FPage, 0, 0);
}

void TxVueApercu::mousePressEvent(QMouseEvent* e)
{
    // Takes the focus so that the page keys work after a click anywhere in the view, even outside
    // the sheet.
    setFocus();
    double x = 0, y = 0;
    if (e->button() == Qt::LeftButton && EnMillimetres(e->position().toPoint(), x, y) && FOnClicPage)
        FOnClicPage(FPage, x, y);
}

void TxVueApercu::mouseDoubleClickEvent(QMouseEvent* e)
{
    double x = 0, y = 0;
    // Qt sends an ordinary press before the double click, so FOnClicPage has already run once for
    // the same gesture.
    if (e->button() == Qt::LeftButton && EnMillimetres(e->position().toPoint(), x, y) && FOnDoubleClicPage)
        FOnDoubleClicPage(FPage, x, y);
}

} // namespace zov
