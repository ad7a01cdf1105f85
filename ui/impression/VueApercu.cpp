#include "ui/impression/VueApercu.h"

#include "report/preview/Peintre.h"
#include "ui/foundation/Dessin.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <array>
#include <cmath>

namespace zov {

using report::TxDocumentRendu;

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
        const double f = 1.0 - 0.28 * double(anneaux - i + 1) / anneaux;
        QColor c = base;
        c.setRgbF(base.redF() * f, base.greenF() * f, base.blueF() * f);
        const QRectF r = page.adjusted(-1 + i * 0.5, -1 + i * 0.5, i, i);
        peintre->fillRect(QRectF(page.right(), r.top(), r.right() - page.right(), r.height()), c);
        peintre->fillRect(QRectF(r.left(), page.bottom(), page.right() - r.left(), r.bottom() - page.bottom()), c);
        peintre->fillRect(QRectF(r.left(), r.top(), page.left() - r.left(), r.height()), c);
        peintre->fillRect(QRectF(r.left(), r.top(), r.width(), page.top() - r.top()), c);
    }
    peintre->restore();
}

namespace {

// What the bar at rest looks like: its size, state and colours.
struct TxEtatBarre {
    QSize Taille;
    qreal Ratio = 1;
    int Orientation = 0, Minimum = 0, Maximum = 0, Position = 0, Page = 0, Pas = 0;
    uint Etat = 0;
    int Sens = 0;
    quintptr Style = 0;
    std::array<QRgb, QPalette::NColorRoles> Couleurs{};
    bool operator==(const TxEtatBarre&) const = default;
};

size_t qHash(const TxEtatBarre& e, size_t graine)
{
    return qHashMulti(qHashRange(e.Couleurs.begin(), e.Couleurs.end(), graine), e.Taille.width(), e.Taille.height(),
                      e.Ratio, e.Minimum, e.Maximum, e.Position, e.Page, e.Etat, e.Style);
}

// The view's bar is as tall as the window, and the raster engine spreads
// the style's tall fills over threads at every paint: at rest (no pointer
// over it, nothing pressed) the bar is drawn once per size, state and
// colours, then copied; hovered or pressed, the style paints it as usual.
class TxBarreApercu : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    bool event(QEvent* e) override
    {
        const bool r = QScrollBar::event(e);
        // The style's groove covers the bar in its (opaque) colours: nothing
        // is painted under it. Set after the style's polish, which clears it.
        if (e->type() == QEvent::Polish || e->type() == QEvent::PaletteChange)
            setAttribute(Qt::WA_OpaquePaintEvent, palette().color(QPalette::Button).alpha() == 255);
        if (e->type() == QEvent::Polish || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange
            || e->type() == QEvent::EnabledChange || e->type() == QEvent::ActivationChange)
            FCouleursLues = false;
        return r;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton) {
            QScrollBar::paintEvent(e);
            return;
        }
        QStyleOptionSlider o;
        initStyleOption(&o);
        o.subControls = QStyle::SC_All;
        o.activeSubControls = QStyle::SC_None;
        const qreal ratio = devicePixelRatioF();
        // the colours of the palette's current group, read again only when
        // the palette, the style or the group changes (every window has its
        // own palette object)
        const QPalette::ColorGroup groupe = o.palette.currentColorGroup();
        if (!FCouleursLues || FGroupe != groupe) {
            for (int r = 0; r < QPalette::NColorRoles; ++r)
                FCouleurs[size_t(r)] = o.palette.color(QPalette::ColorRole(r)).rgba();
            FGroupe = groupe;
            FCouleursLues = true;
        }
        const TxEtatBarre etat{size(), ratio, int(o.orientation), o.minimum, o.maximum, o.sliderPosition,
                               o.pageStep, o.singleStep, uint(o.state), int(o.direction), quintptr(style()), FCouleurs};
        // pictures, not pixmaps: the table outlives the application
        static QHash<TxEtatBarre, QImage> images;
        QImage copie = images.value(etat);
        if (copie.isNull()) {
            QPixmap image(size() * ratio);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter q(&image);
            // what a painter opened on the bar starts with
            q.setPen(QPen(palette().brush(foregroundRole()), 1));
            q.setBackground(palette().brush(backgroundRole()));
            q.setFont(font());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &q, this);
            q.end();
            // every pixel opaque: it is copied rather than blended
            const QImage peinte = image.toImage();
            QImage pixels = peinte.convertToFormat(QImage::Format_ARGB32);
            bool opaque = true;
            for (int y = 0; opaque && y < pixels.height(); ++y) {
                const QRgb* ligne = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
                for (int x = 0; opaque && x < pixels.width(); ++x)
                    opaque = qAlpha(ligne[x]) == 255;
            }
            copie = opaque ? pixels.convertToFormat(QImage::Format_RGB32) : peinte;
            // a theme or a size changed many times: the old pictures go
            if (images.size() >= 32)
                images.clear();
            images.insert(etat, copie);
        }
        QPainter p(this);
        p.drawImage(0, 0, copie);
    }

private:
    std::array<QRgb, QPalette::NColorRoles> FCouleurs{};
    bool FCouleursLues = false;
    QPalette::ColorGroup FGroupe = QPalette::Active;
};

// The shadow of a sheet on its background depends only on the sheet's size,
// the rings, the colour and the picture's format: on a plain picture under a
// whole-pixel translation it is painted once, in four strips around the
// sheet (background and rings), then copied; every opening, page turn and
// scroll step repaints it. The rings reach half a pixel left of and above
// the sheet, and as many pixels as there are rings right of and below it.
struct TxCleOmbre {
    QImage::Format Format = QImage::Format_Invalid;
    QSize Taille;
    int Anneaux = 0;
    TColor Fond = 0;
    bool operator==(const TxCleOmbre&) const = default;
};

size_t qHash(const TxCleOmbre& c, size_t graine)
{
    return qHashMulti(graine, int(c.Format), c.Taille.width(), c.Taille.height(), c.Anneaux, c.Fond);
}

struct TxBandeOmbre {
    QPoint Place; // from the sheet's top left corner
    QImage Image;
};

// Background and shadow around the sheet r; the rest of the background is
// the painter's to fill.
void PeindreOmbre(QPainter& p, const QRect& r, TColor fond, double echelle)
{
    const QImage* cible = p.opacity() == 1 && p.compositionMode() == QPainter::CompositionMode_SourceOver
        ? ImageSansEchelle(p)
        : nullptr;
    if (!cible) {
        OmbrePage(&p, r, fond, echelle);
        return;
    }
    const TxCleOmbre cle{cible->format(), r.size(), AnneauxOmbre(echelle), fond};
    // pictures, not pixmaps: the table outlives the application
    static QHash<TxCleOmbre, std::array<TxBandeOmbre, 4>> bandes;
    auto i = bandes.constFind(cle);
    if (i == bandes.constEnd()) {
        const int l = r.width(), h = r.height(), m = cle.Anneaux + 1;
        // above, below, left, right
        const std::array<QRect, 4> places{QRect(-1, -1, l + m + 1, 1), QRect(-1, h, l + m + 1, m), QRect(-1, 0, 1, h),
                                          QRect(l, 0, m, h)};
        std::array<TxBandeOmbre, 4> b;
        for (size_t k = 0; k < places.size(); ++k) {
            QImage image(places[k].size(), cible->format());
            image.fill(VersQColor(fond));
            QPainter q(&image);
            q.translate(-places[k].topLeft());
            OmbrePage(&q, QRectF(QPointF(0, 0), QSizeF(r.size())), fond, echelle);
            q.end();
            b[k] = {places[k].topLeft(), std::move(image)};
        }
        // a window resized many times: the old sizes go
        if (bandes.size() >= 16)
            bandes.clear();
        i = bandes.insert(cle, std::move(b));
    }
    for (const TxBandeOmbre& b : *i)
        p.drawImage(r.topLeft() + b.Place, b.Image);
}

} // namespace

TxVueApercu::TxVueApercu(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new TxBarreApercu(Qt::Vertical, this));
    // the paint covers every pixel: no background under it
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // a page fitted to the width is taller than the view: the bar that
    // would come and go would change that width, and the scale, once more
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Shown whatever its range, the bar never changes the layout: the
    // relayout Qt posts at each of its range changes (every new document)
    // would only place the same bars again.
    QObject::disconnect(verticalScrollBar(), SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars()));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
}

int TxVueApercu::Marge() const { return zov::Echelle(16, PixelsParPouce(this)); }

double TxVueApercu::Echelle() const
{
    if (!FDocument)
        return 1;
    const double l = std::max(1.0, FDocument->LargeurPage), h = std::max(1.0, FDocument->HauteurPage);
    const double reel = PixelsParPouce(this) / 25.4;
    const double largeur = std::max(1.0, double(viewport()->width() - 2 * Marge())) / l;
    const double hauteur = std::max(1.0, double(viewport()->height() - 2 * Marge())) / h;
    double e = reel * FZoom;
    if (FAjustement == aLargeur)
        e = largeur;
    else if (FAjustement == aPage)
        e = std::min(largeur, hauteur);
    return std::clamp(e, reel * FZoomMin, reel * FZoomMax);
}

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

void TxVueApercu::DefinirDocument(const TxDocumentRendu* document, int32_t page)
{
    FDocument = document && document->NbPages() > 0 ? document : nullptr;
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
    page = std::clamp(page, 1, FDocument->NbPages());
    if (page == FPage)
        return;
    FPage = page;
    verticalScrollBar()->setValue(0);
    Changer();
}

void TxVueApercu::SetAjusterALaLargeur(bool ajuster)
{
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
    FSurlignage = QRectF(evenement.X, evenement.Y, evenement.Largeur, evenement.Hauteur);
    if (evenement.Page >= 1 && evenement.Page != FPage)
        SetPage(evenement.Page);
    const QRect r = RectPage();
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
    x = (point.x() - r.left() + 0.5) / e;
    y = (point.y() - r.top() + 0.5) / e;
    return true;
}

void TxVueApercu::paintEvent(QPaintEvent* ev)
{
    QPainter p(viewport());
    const TColor fond = Couleurs().FondEspace;
    const QRect r = RectPage();
    // the background around the sheet only, a rectangle at a time: through
    // a region clip the fill would walk each row of the whole view
    const QColor couleurFond = VersQColor(fond);
    for (const QRect& b : QRegion(viewport()->rect()).subtracted(r))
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
    const bool cache = FCachePage == FPage && FCacheEchelle == e && FCache.size() == r.size();
    if (!cache && (FPeintePage != FPage || FPeinteEchelle != e)) {
        // A page's first showing paints only the part in sight, in a picture
        // of that part (a picture's blending, not the screen's: the same
        // pixels as the whole page's picture): most pages are looked at once,
        // and a picture of a whole sheet costs more to fill than to paint.
        // Shown again (scrolled, highlighted), it is kept whole.
        const QRect vue = r & viewport()->rect();
        if (!vue.isEmpty()) {
            options.Visible = QRectF(vue.translated(-r.topLeft()));
            // An opaque backing store (RGB32 or premultiplied) read as a
            // premultiplied picture of the part in sight blends exactly as
            // that picture would: the part is painted straight into it,
            // within the region the view paints, rather than into a picture
            // copied afterwards.
            const QTransform t = p.deviceTransform();
            const QImage* fond = p.opacity() == 1 ? ImageSansEchelle(p) : nullptr;
            // a rectangle clip keeps the picture's pixels; a region's spans round
            const QRect zone = (ev->region() & vue).boundingRect();
            const QRect cible = vue.translated(int(t.dx()), int(t.dy()));
            if (fond && fond->rect().contains(cible) && QRegion(zone) == (ev->region() & vue)
                && (fond->format() == QImage::Format_RGB32 || fond->format() == QImage::Format_ARGB32_Premultiplied)) {
                QImage partie(const_cast<uchar*>(fond->constBits()) + qsizetype(cible.top()) * fond->bytesPerLine()
                                  + qsizetype(cible.left()) * 4,
                              cible.width(), cible.height(), fond->bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
                QPainter pp(&partie);
                const QRect clip = zone.translated(-vue.topLeft());
                if (clip != partie.rect())
                    pp.setClipRect(clip);
                pp.fillRect(clip, Qt::white);
                pp.translate(r.topLeft() - vue.topLeft());
                peindre(pp);
            } else {
                QImage partie(vue.size(), QImage::Format_ARGB32_Premultiplied);
                partie.fill(Qt::white);
                QPainter pp(&partie);
                pp.translate(r.topLeft() - vue.topLeft());
                peindre(pp);
                pp.end();
                p.drawImage(vue.topLeft(), partie);
            }
        }
        FPeintePage = FPage;
        FPeinteEchelle = e;
    } else {
        if (!cache) {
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
    QAbstractScrollArea::resizeEvent(e);
    Recalculer();
}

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
    setFocus();
    double x = 0, y = 0;
    if (e->button() == Qt::LeftButton && EnMillimetres(e->position().toPoint(), x, y) && FOnClicPage)
        FOnClicPage(FPage, x, y);
}

void TxVueApercu::mouseDoubleClickEvent(QMouseEvent* e)
{
    double x = 0, y = 0;
    if (e->button() == Qt::LeftButton && EnMillimetres(e->position().toPoint(), x, y) && FOnDoubleClicPage)
        FOnDoubleClicPage(FPage, x, y);
}

} // namespace zov
