// The designer's page: the millimetre-pixel mapping, the zoom and the wheel,
// the page box's size, and the painting of page, ruler, corner and strip.
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "report/designer/ReglagesConcepteur.h"
#include "report/preview/Peintre.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/FenetresEdition.h"
#include "ui/impression/VueApercu.h"

#include <QAction>
#include <QActionGroup>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <cmath>

namespace zov {

namespace {

// Maps the page between millimetres and pixels, and paints it with its ruler and margin strip.
// Disposer works out the zoom, the scale and the sheet's origin and stores them in FEcran, which
// the painters and the mouse code share, so it has to run after a change of zoom, page size or
// viewport. For a paint, Decors first turns the gesture, the selection and the formula errors into
// plain data in millimetres, and PeindreSurface then draws that data over the sheet. The ruler and
// the strip are separate widgets that use a copy of the same mapping, shifted by the page's scroll
// position. The event filter brings the wheel, the keys and the resizes to this code.
QColor C(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Draws dashes of point pixels with gaps of the same length; x2 is excluded and the last dash is
// cut there. From 0 to 5 with point 2, pixels 0, 1 and 4 are painted. A point below 1 is raised to
// 1, otherwise the loop would not advance.
void PointillerH(QPainter& p, int x1, int x2, int y, const QColor& c, int point)
{
    point = std::max(1, point);
    for (int x = x1; x < x2; x += 2 * point)
        p.fillRect(QRect(x, y, std::min(x + point, x2) - x, 1), c);
}

void PointillerV(QPainter& p, int y1, int y2, int x, const QColor& c, int point)
{
    point = std::max(1, point);
    for (int y = y1; y < y2; y += 2 * point)
        p.fillRect(QRect(x, y, 1, std::min(y + point, y2) - y), c);
}

// The right and bottom lines lie one pixel outside the rectangle, because right() and bottom() of
// a QRect are its last inner pixels. The + 2 makes the excluded end reach that outer corner.
void CadrePointille(QPainter& p, QRect r, const QColor& c, int point)
{
    r = r.normalized();
    PointillerH(p, r.left(), r.right() + 2, r.top(), c, point);
    PointillerH(p, r.left(), r.right() + 2, r.bottom() + 1, c, point);
    PointillerV(p, r.top(), r.bottom() + 2, r.left(), c, point);
    PointillerV(p, r.top(), r.bottom() + 2, r.right() + 1, c, point);
}

// A QRect built from two points includes both, hence the - 1: edges at 100 and 150 give a width of
// 50, and two touching rectangles share no pixel.
QRect RectEcran(const TxEcranConcepteur& e, const report::TxRectMm& r)
{
    return QRect(QPoint(e.VersPxX(r.X), e.VersPxY(r.Y)), QPoint(e.VersPxX(r.Droite()) - 1, e.VersPxY(r.Bas()) - 1));
}

} // namespace

void TFConcepteur::Disposer()
{
    if (!FDefilement || !FPage)
        return;
    const double L = FVue ? FVue->LargeurPage : 210;
    // Without blocks the sheet has no height, and the page widget just fills the viewport.
    const double H = FVue && !FVue->Blocs.isEmpty() ? FVue->HauteurPage : 0;
    const int M = Px(16);
    const double ppp = PixelsParPouce(this);
    QWidget* vp = FDefilement->viewport();
    // The scroll bar's width is taken off whether or not it is shown, and the width is that of the
    // scroll area, not of its viewport. The fitted zoom therefore does not change when the bar
    // appears or goes.
    if (FZoomLargeur)
        FZoom = ZoomPourLargeur(FDefilement->width() - 2 * M - style()->pixelMetric(QStyle::PM_ScrollBarExtent), L, ppp);
    const double echelle = EchellePour(ppp, FZoom);
    const int W = int(std::lround(L * echelle)), P = int(std::lround(H * echelle));
    const int largeur = std::max(vp->width(), 2 * M + W), hauteur = std::max(vp->height(), 2 * M + P);
    // The sheet is centred when there is room and keeps the margin M otherwise. In a viewport of
    // 1000 a sheet of 600 starts at 200; with M at 16 a sheet of 1200 makes the page 1232 wide and
    // starts at 16.
    FEcran = TxEcranConcepteur::Creer(echelle, std::max(M, (largeur - W) / 2), M, EchelleDpi());
    QScrollBar* h = FDefilement->horizontalScrollBar();
    QScrollBar* v = FDefilement->verticalScrollBar();
    // Resizing the page can shift the scroll bars, so their values are read before it and put back
    // after; setValue holds them within the new range.
    const int ph = h->value(), pv = v->value();
    FPage->resize(largeur, hauteur);
    h->setValue(ph);
    v->setValue(pv);
    PoserEtat(2, TexteZoom(FZoom));
    for (QAction* a : FGroupeZoom->actions()) {
        // The tag 0 stands for the fit to width and the others are percentages. While the fit is
        // on, no percentage is ticked, even if FZoom happens to equal one.
        const int tag = a->data().toInt();
        a->setChecked(tag == 0 ? FZoomLargeur : !FZoomLargeur && tag == FZoom);
    }
    Repeindre();
}

void TFConcepteur::Repeindre()
{
    if (FPage)
        FPage->update();
    if (FMarge)
        FMarge->update();
    if (FRegle)
        FRegle->update();
}

void TFConcepteur::GarderReglages()
{
    // the file is written only when what it holds changes
    if (FReglagesGardes.Largeur == FZoomLargeur && FReglagesGardes.Zoom == FZoom)
        return;
    FReglagesGardes = {FZoomLargeur, FZoom};
    EcrireReglagesConcepteur(report::FichierReglagesConcepteur(), FReglagesGardes);
}

void TFConcepteur::SetZoom(int zoom)
{
    // Typing in place ends before the scale changes under its editor.
    ValiderEnPlace();
    // Must be off before Disposer runs, or the zoom just chosen would be replaced by the fitted
    // one.
    FZoomLargeur = false;
    FZoom = BornerZoom(zoom);
    GarderReglages();
    Disposer();
}

void TFConcepteur::ZoomLargeurPage()
{
    ValiderEnPlace();
    FZoomLargeur = true;
    GarderReglages();
    Disposer();
}

bool TFConcepteur::Molette(QWheelEvent* e)
{
    if (FEnModale)
        return false;
    // The horizontal movement serves when there is no vertical one, as with a sideways wheel or
    // touchpad.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // The step starts from FZoom, which Disposer also updates in fitted mode, so leaving the fit
    // goes on from the size on screen: 87 becomes 97. The event is consumed even if the movement
    // is zero.
    if (e->modifiers() & Qt::ControlModifier) {
        if (delta > 0)
            SetZoom(FZoom + 10);
        else if (delta < 0)
            SetZoom(FZoom - 10);
        return true;
    }
    // Qt counts 120 for one notch of an ordinary wheel, so a notch scrolls Px(60) and a finer
    // movement of 30 a quarter of that. Turning away from the user is positive and goes up, hence
    // the subtraction below.
    const int pas = int(Px(60) * double(delta) / 120);
    QScrollBar* b = (e->modifiers() & Qt::ShiftModifier) ? FDefilement->horizontalScrollBar()
                                                          : FDefilement->verticalScrollBar();
    b->setValue(b->value() - pas);
    // Neither widget scrolls with the page, so both have to be repainted at its new position.
    FMarge->update();
    FRegle->update();
    return true;
}

bool TFConcepteur::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEditeur && FEditeur) {
        if (e->type() == QEvent::KeyPress && ToucheEditeur(static_cast<QKeyEvent*>(e)))
            return true;
        // Enter and Escape never reach the box as characters
        if (e->type() == QEvent::ShortcutOverride) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                // Accepting a ShortcutOverride makes Qt send the key as an ordinary KeyPress
                // instead of firing a shortcut, so ToucheEditeur gets to see it.
                e->accept();
                return true;
            }
        }
        // FDetruit keeps the loss of focus during the window's destruction from writing to the
        // template.
        if (e->type() == QEvent::FocusOut && FEnPlaceActif && !FDetruit) {
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(e)->reason();
            // another window or a popup taking the keys leaves the typing open
            if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
                ValiderEnPlace();
        }
        return TxFenetreDialogue::eventFilter(objet, e);
    }
    // every key of the window comes here first
    if (e->type() == QEvent::KeyPress && objet->isWidgetType() && static_cast<QWidget*>(objet)->window() == this
        && Touche(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() == QEvent::Wheel && (objet == FPage || (FDefilement && objet == FDefilement->viewport())))
        return Molette(static_cast<QWheelEvent*>(e));
    if (e->type() == QEvent::Resize && objet == FBarreEtat)
        DisposerBarreEtat();
    if (e->type() == QEvent::Resize && FDefilement && objet == FDefilement->viewport() && FConcepteur) {
        const bool r = TxFenetreDialogue::eventFilter(objet, e);
        Disposer();
        return r;
    }
    return TxFenetreDialogue::eventFilter(objet, e);
}

// Built afresh for each paint, so a gesture only has to change its fields and ask the page to
// update. The template itself is read, not altered.
TxDecorsSurface TFConcepteur::Decors() const
{
    TxDecorsSurface d;
    d.DossierImages = DossierImages();
    if (!FConcepteur || !FConcepteur->Modele()) {
        if (FConcepteur && !FListeAOuvrir)
            d.Message = Traduire("Aucun paramétrage ouvert : Paramétrage ▸ Ouvrir (Ctrl+O) pour en choisir un.");
        return d;
    }
    if (!FVue || FVue->Blocs.isEmpty())
        d.Message = Traduire("Ce paramétrage est vierge : ouvrez le script (Ctrl+F12) pour faire naître ses blocs.");
    for (const report::TxErreurFormule& e : FConcepteur->Erreurs()) {
        // An error names its block by an identifier, which has to be turned into the present
        // index. Errors without a zone, or whose block is not found, have no rectangle and are not
        // outlined.
        const int32_t b = FConcepteur->IndiceBloc(e.Bloc);
        if (e.Zone >= 0 && b >= 0)
            d.Erreurs.append(FConcepteur->RectangleZone(report::TxRefZone::Creer(b, e.Zone)));
    }
    // what a running gesture would do
    if (FGeste == gDeplacer) {
        // Every selected zone gets the same offset as the first, so their distances are kept. The
        // ghosts show the result while the template waits for the release.
        for (const report::TxRefZone& r : FConcepteur->Selection()) {
            report::TxRectMm g = FConcepteur->RectangleObjet(r);
            g.X += FDx;
            g.Y += FDy;
            d.Fantomes.append(g);
        }
        if (FAvecReperes)
            d.Reperes = FConcepteur->Reperes(FConcepteur->Selection(), FDx, FDy);
    }
    if (FGeste == gRegion) {
        d.AvecRegion = true;
        d.Region = report::TxRectMm::DeuxCoins(FDepart.X, FDepart.Y, FCourant.X, FCourant.Y);
    }
    // Only the zone whose handle is held gets a ghost, even when the release will resize the whole
    // selection.
    if (FGeste == gPoignee)
        d.Fantomes.append(RectRetaille(FConcepteur->RectangleObjet(FRefPoignee), FPoignee, FDx, FDy));
    if (FGeste == gTracer) {
        if (FOutil == otTrait)
            d.Traits.append(TxSegmentMm::Creer(FDepart.X, FDepart.Y, FCourant.X, FCourant.Y));
        else
            d.Fantomes.append(report::TxRectMm::DeuxCoins(FDepart.X, FDepart.Y, FCourant.X, FCourant.Y));
    }
    // FHauteurJonction is the height the block would take, so the line lies at the block's top
    // plus that height.
    if (FGeste == gJonction && FJonction >= 0) {
        d.AvecJonction = true;
        d.Jonction = FConcepteur->YBloc(FJonction) + FHauteurJonction;
    }
    // Handles are left out while moving or resizing, as they would still mark the old place beside
    // the ghosts.
    if (FGeste != gDeplacer && FGeste != gPoignee)
        for (const report::TxRefZone& r : FConcepteur->Selection())
            d.Poignees += FConcepteur->Poignees(r);
    return d;
}

void TFConcepteur::PeindreSurface(QPainter& p, const QRect& r)
{
    const TxDecorsSurface d = Decors();
    // only the part being painted: a long template's page is thousands of pixels high
    const QRect x = FPage->Expose.isEmpty() ? r : FPage->Expose.intersected(r);
    p.fillRect(x, C(0xE6E6E6));
    const int point = FEcran.Pixels(2);
    const auto separer = [&](double yMm) {
        const int y = FEcran.VersPxY(yMm);
        // The dashes start at a whole number of periods from the left edge, so a partial repaint
        // joins the dashes already there. With point 2 the period is 4, and a part starting at 10
        // begins its dashes at 8.
        if (y >= x.top() && y <= x.bottom())
            PointillerH(p, r.left() + (x.left() - r.left()) / (2 * std::max(1, point)) * 2 * std::max(1, point),
                        x.right() + 1, y, C(0xA0A0A0), point);
    };
    if (FVue && !FVue->Blocs.isEmpty()) {
        const QRect page(QPoint(FEcran.OrigineX, FEcran.OrigineY),
                         QPoint(FEcran.VersPxX(FVue->LargeurPage) - 1, FEcran.VersPxY(FVue->HauteurPage) - 1));
        OmbrePage(&p, QRectF(page), Hex(0xE6E6E6), FEcran.EchelleEcran);
        p.fillRect(page, Qt::white);
        // These lines are drawn before the page content, which can therefore cover them.
        for (const report::TxVueBloc& b : FVue->Blocs)
            separer(b.Y);
        const report::TxVueBloc& dernier = FVue->Blocs.last();
        separer(dernier.Y + dernier.Hauteur);
        if (FPageVue) {
            // A failure is caught here so that the marks, the handles and the message below are
            // still painted.
            try {
                report::TxOptionsPeintre o;
                o.Visible = QRectF(x);
                PeindrePage(&p, FPageVue.get(), FEcran.Echelle, QPointF(FEcran.OrigineX, FEcran.OrigineY),
                            d.DossierImages, o);
            } catch (const std::exception&) {
                // a page that does not paint leaves the white sheet
            }
        }
    }
    // From here on the order decides what covers what: errors, guides, ghosts, the band, the
    // dragged edge, the handles, and last the message.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(C(0xD32F2F), std::max(1, FEcran.Pixels(2))));
    for (const report::TxRectMm& e : d.Erreurs)
        p.drawRect(RectEcran(FEcran, e).adjusted(0, 0, 1, 1));
    for (const report::TxRepere& g : d.Reperes) {
        if (g.Vertical)
            p.fillRect(QRect(FEcran.VersPxX(g.Position), r.top(), 1, r.height()), C(0x1E88E5));
        else
            p.fillRect(QRect(r.left(), FEcran.VersPxY(g.Position), r.width(), 1), C(0xD81B60));
    }
    for (const report::TxRectMm& f : d.Fantomes)
        CadrePointille(p, RectEcran(FEcran, f), C(0x707070), point);
    p.setPen(QPen(C(0x707070), 1, Qt::DashLine));
    for (const TxSegmentMm& t : d.Traits)
        p.drawLine(FEcran.VersPxX(t.X1), FEcran.VersPxY(t.Y1), FEcran.VersPxX(t.X2), FEcran.VersPxY(t.Y2));
    if (d.AvecRegion)
        CadrePointille(p, RectEcran(FEcran, d.Region), C(0x404040), point);
    if (d.AvecJonction)
        p.fillRect(QRect(r.left(), FEcran.VersPxY(d.Jonction) - 1, r.width(), 2), C(0x1F6FC4));
    // At least 3 pixels, so the handles remain visible at a small scale; half the size is taken
    // off to centre each one on its point.
    const int s = std::max(3, FEcran.Pixels(5));
    for (const report::TxPointMm& h : d.Poignees)
        p.fillRect(QRect(FEcran.VersPxX(h.X) - s / 2, FEcran.VersPxY(h.Y) - s / 2, s, s), Qt::black);
    if (!d.Message.isEmpty()) {
        QFont f;
        PoserPolice(f, PoliceBarre(), 9, false, 1);
        f.setPixelSize(std::max(1, FEcran.Pixels(15)));
        p.setFont(f);
        p.setPen(C(0x808080));
        const int haut = r.top() + r.height() / 2 - FEcran.Pixels(20);
        const QRect t(r.left() + FEcran.Pixels(40), haut, r.width() - 2 * FEcran.Pixels(40), FEcran.Pixels(80));
        p.drawText(t, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, d.Message);
    }
}

void TFConcepteur::PeindreRegle(QPainter& p, const QRect& r)
{
    TxEcranConcepteur e = FEcran;
    // The page's x goes negative when it is scrolled: with an origin of 16 and 100 pixels
    // scrolled, the ruler's zero falls at -84, still level with the sheet's edge.
    e.OrigineX += FPage ? FPage->x() : 0;
    const double L = FVue ? FVue->LargeurPage : 210;
    p.fillRect(r, C(0xF3F3F3));
    // The white part is the sheet's width cut to the ruler, with one more pixel for the last mark.
    // If the sheet is scrolled out of sight, d does not exceed g and nothing is filled.
    const int g = std::max(e.OrigineX, r.left()), d = std::min(r.right() + 1, e.VersPxX(L) + 1);
    if (d > g)
        p.fillRect(QRect(g, r.top(), d - g, r.height()), Qt::white);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), C(0xE4E8ED));
    // Below 2.5 pixels per millimetre the single-millimetre marks would run together, so they are
    // dropped.
    const bool fins = e.Echelle >= 2.5;
    QFont f;
    PoserPolice(f, PoliceBarre(), 9, false, 1);
    f.setPixelSize(std::max(1, e.Pixels(10)));
    p.setFont(f);
    // The small addition keeps the last mark when the width falls just short of a whole number
    // through rounding, as 209.9999999 does for 210.
    for (int i = 0; i <= int(std::floor(L + 0.000001)); ++i) {
        const int x = e.VersPxX(i);
        if (x < r.left() || x > r.right())
            continue;
        // 20 gets the long mark and the number 2, since the figures are centimetres; 25 gets the
        // middle mark; 23 gets a short one only when there is room.
        const int l = i % 10 == 0 ? e.Pixels(8) : i % 5 == 0 ? e.Pixels(5) : fins ? e.Pixels(3) : 0;
        if (l > 0)
            p.fillRect(QRect(x, r.bottom() - l, 1, l), C(0x808080));
        if (i % 10 == 0) {
            p.setPen(C(0x404040));
            const QString n = QString::number(i / 10);
            const int w = p.fontMetrics().horizontalAdvance(n);
            p.drawText(QRect(x - w / 2 - 1, r.top() + e.Pixels(1), w + 2, p.fontMetrics().height()), Qt::AlignCenter, n);
        }
    }
    if (FSourisRegleX >= r.left() && FSourisRegleX <= r.right())
        p.fillRect(QRect(FSourisRegleX, r.top(), 1, r.height() - 1), C(0x1F6FC4));
}

void TFConcepteur::PeindreCoin(QPainter& p, const QRect& r)
{
    p.fillRect(r, C(0xFAFAFA));
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), C(0xE4E8ED));
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), C(0xE4E8ED));
}

void TFConcepteur::PeindreMarge(QPainter& p, const QRect& r)
{
    p.fillRect(r, C(0xFAFAFA));
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), C(0xE4E8ED));
    if (!FVue || FVue->Blocs.isEmpty())
        return;
    TxEcranConcepteur e = FEcran;
    // Same shift as in the ruler, but vertical: the strip follows the page up and down.
    e.OrigineY += FPage ? FPage->y() : 0;
    const int point = e.Pixels(2);
    QFont f;
    report::PoserPoliceDuStyle(f, report::StylePetit(), e.Echelle);
    p.setFont(f);
    const QFontMetrics fm(f);
    for (const report::TxVueBloc& b : FVue->Blocs) {
        const int haut = e.VersPxY(b.Y), bas = e.VersPxY(b.Y + b.Hauteur);
        PointillerH(p, r.left(), r.right(), haut, C(0xA0A0A0), point);
        if (b.Indice == FJonction) {
            // the edge being dragged, at its new height
            const int y = FGeste == gJonction ? e.VersPxY(b.Y + FHauteurJonction) : bas;
            p.fillRect(QRect(r.left(), y - 1, r.width() - 1, 3), C(0x1F6FC4));
        }
        if (b.Libelle.isEmpty())
            continue;
        const int lt = fm.horizontalAdvance(b.Libelle), ht = fm.height();
        const int x = r.left() + (r.width() - ht - 1) / 2;
        // The rotated text runs upwards from y. In a block from 100 to 200 a label 60 long starts
        // at 180 and ends at 120, centred. A label longer than its block starts at the bottom edge
        // and runs past the top.
        const int y = bas - std::max(0, (bas - haut - lt) / 2);
        // Saved and restored for each label, otherwise the shifts and rotations would add up from
        // block to block.
        p.save();
        p.translate(x, y);
        p.rotate(-90);
        p.setPen(b.Grise ? C(0xB4B4B4) : C(0x404040));
        p.drawText(QRect(0, 0, lt + 2, ht), Qt::AlignLeft | Qt::AlignTop, b.Libelle);
        p.restore();
    }
    // Each block draws only its top line, so the last one needs its bottom line here.
    const report::TxVueBloc& dernier = FVue->Blocs.last();
    PointillerH(p, r.left(), r.right(), e.VersPxY(dernier.Y + dernier.Hauteur), C(0xA0A0A0), point);
}

void TFConcepteur::SurvolPage(const QPoint& px)
{
    if (FEnModale)
        return;
    // The mouse is given in page coordinates; adding the page's x gives the ruler's, which
    // PeindreRegle compares with its own rectangle.
    FSourisRegleX = px.x() + FPage->x();
    FRegle->update();
    const report::TxPointMm mm = report::TxPointMm::Creer(FEcran.VersMmX(px.x()), FEcran.VersMmY(px.y()));
    AfficherPosition(mm);
    // The position and the ruler mark are kept up with any tool, the help text only with the
    // selection tool.
    if (!FConcepteur || !FConcepteur->Modele() || FOutil != otSelection)
        return;
    const report::TxRefZone z = FConcepteur->ZoneSous(mm.X, mm.Y, -1);
    FDernierBloc = FConcepteur->BlocSous(mm.Y);
    PoserEtat(0, TexteAide(FConcepteur->Modele(), z, FDernierBloc, FOutil));
}

} // namespace zov
