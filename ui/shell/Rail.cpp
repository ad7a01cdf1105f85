/*
 * Lays out, paints and drives a vertical navigation menu between a fixed brand zone and a fixed
 * foot, with its own scroll bar. Disposer() turns the navigation tree and the foot nodes into flat
 * lists of rectangles, which painting, hit tests and scrolling then read. Menu rectangles are kept
 * unscrolled and shifted by FOffsetY when used, while foot rectangles are already in widget
 * coordinates. A change to the folding, width or height needs a new layout before those lists are
 * read again; a change of active key alone just repaints the affected rows. Choices leave through
 * OnSelection and changes of width mode through OnBasculeReduit.
 */
#include "ui/shell/Rail.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Versions.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/shell/Bandeaux.h"

#include <QCursor>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPanGesture>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace zov {

namespace {

struct TxPiedRail {
    const char* Cle;
    const char16_t* Libelle;
    int Glyphe;
};

// The order here is the order of the rows on screen, from top to bottom.
constexpr TxPiedRail CPied[] = {
    {"SYS.APROPOS", u"À propos", GlypheInfo},
    {"ADMIN.DOSSIERS", u"Changer de dossier", GlypheParcourir},
    {"SYS.DECONNEXION", u"Se déconnecter", GlypheDeconnexion},
    {"SYS.QUITTER", u"Quitter", GlypheMarcheArret},
};

// Keys compare without case, one letter for one: a key of another length
// differs, which spares the comparison of most of the rail's keys.
bool MemeCle(const QString& a, const QString& b) { return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

TxRail::TxRail(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The nodes must exist before a layout runs, since Disposer() builds the foot from them.
    // Labels are translated here, when the rail is built.
    for (const TxPiedRail& p : CPied) {
        auto n = std::make_unique<TxNoeudNav>();
        n->Cle = QString::fromLatin1(p.Cle);
        n->Libelle = Traduire(QString::fromUtf16(p.Libelle));
        n->Glyphe = p.Glyphe;
        FNoeudsPied.push_back(std::move(n));
    }
    grabGesture(Qt::PanGesture);
    setFixedWidth(E(Mesures().LargeurRail));
}

TxRail::~TxRail() = default;

// The pointers stay owned by the rail and must not outlive it. The list includes the folder
// command even when Disposer() leaves it out of the foot for lack of the right.
QVector<TxNoeudNav*> TxRail::NoeudsPied() const
{
    QVector<TxNoeudNav*> r;
    for (const auto& n : FNoeudsPied)
        r << n.get();
    return r;
}

// A positive FPppFige takes precedence over the widget's own resolution, so the E() calls of one
// layout or paint scale alike.
int TxRail::Ppp() const { return FPppFige > 0 ? FPppFige : PixelsParPouce(this); }

int TxRail::E(int v) const { return Echelle(v, Ppp()); }

int TxRail::HauteurMarque() const { return E(Mesures().HauteurEnTete); }

// Counts the rows now in FPied, so it is right only once Disposer() has filled that list. With
// four rows at 96 dpi it gives 10 + 120 + 28 = 158, the last 28 being the version line's.
int TxRail::HauteurPied() const { return E(10) + int(FPied.size()) * E(30) + E(28); }

int TxRail::HautPied() const { return height() - HauteurPied(); }

// Can be negative in a very short window; ZoneBarre() then finds no height and returns an empty
// rectangle.
int TxRail::HauteurVisible() const { return height() - HauteurMarque() - HauteurPied(); }

int TxRail::LargeurBarre() const { return FReduit ? E(6) : E(14); }

// A page keeps 32 scaled pixels of the previous view for continuity: 500 visible pixels scroll by
// 468 at 96 dpi. The lower bound keeps a small view moving forward.
int TxRail::Pas() const { return std::max(E(32), HauteurVisible() - E(32)); }

bool TxRail::Depasse() const { return HauteurVisible() < FHauteurContenu; }

QRect TxRail::ZoneMenu() const { return Zone(0, HauteurMarque(), width(), HautPied()); }

QRect TxRail::ZoneBascule() const
{
    return QRect(E(9), (HauteurMarque() - E(38)) / 2, E(38), E(38));
}

QRect TxRail::ZoneBarre() const
{
    if (!Depasse())
        return {};
    // Stops one pixel short of the right edge, where paintEvent() draws the border line.
    const QRect r = Zone(width() - LargeurBarre() - 1, HauteurMarque() + E(4), width() - 1, HautPied() - E(4));
    return r.height() > 0 ? r : QRect();
}

// The thumb's length is to the bar what the view is to the content, and its position follows the
// offset over the remaining travel. With a bar of 400, 408 visible and 816 of content, the thumb
// is 200 long; at offset 204, half of the maximum 408, it sits 100 below the bar's top.
QRect TxRail::ZoneCurseur() const
{
    const QRect barre = ZoneBarre();
    if (barre.isEmpty())
        return {};
    const int b = barre.height();
    const int visible = HauteurVisible();
    // The lower bound is itself capped at b, since std::clamp needs its low limit not above the
    // high one when the bar is shorter than the minimum thumb.
    const int t = std::clamp(Arrondir(double(b) * visible / FHauteurContenu), std::min(b, E(24)), b);
    const int haut = barre.top() + Arrondir(double(b - t) * FOffsetY / std::max(1, FHauteurContenu - visible));
    const int retrait = FReduit ? E(1) : E(2);
    return Zone(barre.left() + retrait, haut, Droite(barre) - retrait, haut + t);
}

// Gives the row's place after scrolling, which may lie under the brand zone or the foot. The
// result is empty for a key without a row, such as an entry of a folded section.
QRect TxRail::ZoneDe(const QString& cle) const
{
    for (const TxItemRail& i : FItems)
        if (i.Genre != giSeparateur && MemeCle(i.Noeud->Cle, cle))
            return i.Zone.translated(0, -FOffsetY);
    return {};
}

// True for headings that a click folds or unfolds. A configurable heading without an entry is not
// one of them: a click on it selects it like a screen.
bool TxRail::EstSection(const TxNoeudNav* n) const { return n->EstRubrique() && (!n->Parametrable || n->AUneEntree()); }

void TxRail::Reconstruire()
{
    Disposer();
    update();
}

// Rebuilds both lists from the tree, the rights and the current size, then brings the hover
// indexes and the offset back into range. It does not ask for a repaint of its own, except through
// SetOffsetY() when the offset had to move; callers see to that.
void TxRail::Disposer()
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    const int w = width();
    FItems.clear();
    FPied.clear();
    const bool dossiers = Session().A(QStringLiteral("ADMIN.DOSSIERS"), dVoir);
    QVector<TxNoeudNav*> pied;
    for (const auto& n : FNoeudsPied)
        if (dossiers || n->Cle != QLatin1String("ADMIN.DOSSIERS"))
            pied << n.get();
    // Repeats the sum of HauteurPied() with the local list, because FPied has just been emptied
    // and HautPied() would answer for a foot without rows. The two formulas must change together.
    const int hautPied = height() - (E(10) + int(pied.size()) * E(30) + E(28));
    int y = hautPied + E(8);
    for (TxNoeudNav* n : pied) {
        FPied.append({n, giEntree, Zone(E(6), y, w - E(6), y + E(30))});
        y += E(30);
    }

    TxNavigation& nav = Navigation();
    const int hauteurRubrique = E(Mesures().HauteurElementRail);
    y = HauteurMarque() + E(6);
    for (const auto& r : nav.Racine()->Enfants()) {
        if (!nav.RubriqueVisible(r.get()))
            continue;
        FItems.append({r.get(), giRubrique, Zone(E(6), y, w - E(6), y + hauteurRubrique)});
        y += hauteurRubrique + E(2);
        // The reduced rail lists headings alone, whatever their folding state, which is kept for
        // when the rail widens again.
        if (FReduit || !r->Deplie)
            continue;
        // auDebut drops a separator with no visible entry since the heading or the previous
        // separator. A separator, a hidden entry and another separator thus give one line, not
        // two.
        bool auDebut = true, apresSous = false;
        for (const auto& e : r->Enfants()) {
            if (e->EstSeparateur) {
                if (auDebut)
                    continue;
                FItems.append({e.get(), giSeparateur, Zone(E(24), y, w - E(14), y + E(9))});
                y += E(9);
                auDebut = true;
                apresSous = false;
                continue;
            }
            if (!nav.Visible(e->Cle))
                continue;
            int hauteur;
            if (e->Niveau < 1) {
                // A main entry that follows sub-entries gets a small gap above it, so the end of
                // the tighter 18-pixel group shows.
                hauteur = E(32);
                if (apresSous)
                    y += E(4);
            } else {
                // Each its own box, none over its neighbours'.
                hauteur = E(18);
            }
            FItems.append({e.get(), giEntree, Zone(E(6), y, w - E(6), y + hauteur)});
            y += hauteur;
            auDebut = false;
            apresSous = e->Niveau > 0;
        }
        y += E(4);
    }
    // Has to be set before Depasse() is asked, which compares it with the visible height.
    FHauteurContenu = y - HauteurMarque();
    if (Depasse() && !FReduit) {
        // Rows end 2 scaled pixels before the scroll bar. At 96 dpi a rail 240 wide gives 240 - 14
        // - 1 - 2 = 223, so rows that ended at 234 are shortened; setRight() is inclusive, hence
        // the -1 below. The reduced rail keeps full rows under its thin bar.
        const int limite = w - LargeurBarre() - 1 - E(2);
        for (TxItemRail& i : FItems)
            if (Droite(i.Zone) > limite)
                i.Zone.setRight(limite - 1);
    }
    // The lists may have shrunk; an empty one brings the index to -1, the value for no hover.
    FSurvol = std::min(FSurvol, int(FItems.size()) - 1);
    FSurvolPied = std::min(FSurvolPied, int(FPied.size()) - 1);
    // Content that became shorter can leave the old offset past the end, so it is passed through
    // the clamp again.
    SetOffsetY(FOffsetY);
}

// Scrolling goes through here, so callers may pass a value out of range: it is held between 0 and
// the hidden height, or at 0 when the content fits. An unchanged offset costs no repaint.
void TxRail::SetOffsetY(int offset)
{
    const int v = std::clamp(offset, 0, std::max(0, FHauteurContenu - HauteurVisible()));
    if (v == FOffsetY)
        return;
    FOffsetY = v;
    update();
}

// Takes unscrolled coordinates and scrolls no more than needed. The top is tested last so that it
// wins when the range is taller than the view: with the brand ending at 60, the foot at 500 and a
// range of 100 to 700, the bottom asks for offset 200, then the top brings it back to 40.
void TxRail::MontrerPlage(int haut, int bas)
{
    int c = FOffsetY;
    if (bas - c > HautPied())
        c = bas - HautPied();
    if (haut - c < HauteurMarque())
        c = haut - HauteurMarque();
    SetOffsetY(c);
}

void TxRail::RevelerSection(const TxNoeudNav* rubrique)
{
    if (!Depasse())
        return;
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        if (FItems[i].Noeud != rubrique || FItems[i].Genre != giRubrique)
            continue;
        int bas = Bas(FItems[i].Zone);
        // A section runs up to the next heading, so the range covers its entries and separators.
        for (qsizetype j = i + 1; j < FItems.size() && FItems[j].Genre != giRubrique; ++j)
            bas = Bas(FItems[j].Zone);
        MontrerPlage(FItems[i].Zone.top() - E(2), bas + E(4));
        return;
    }
}

void TxRail::RevelerCle(const QString& cle)
{
    if (!Depasse())
        return;
    for (const TxItemRail& i : FItems)
        if (i.Genre != giSeparateur && MemeCle(i.Noeud->Cle, cle)) {
            MontrerPlage(i.Zone.top() - E(2), Bas(i.Zone) + E(2));
            return;
        }
}

// Makes a screen active and brings it into view, unfolding its section and folding the others. An
// unknown key changes nothing; a node directly under the root leaves the folding as it is.
void TxRail::Reveler(const QString& cle)
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    TxNavigation& nav = Navigation();
    TxNoeudNav* n = nav.Trouver(cle);
    if (!n)
        return;
    TxNoeudNav* parent = n->Parent();
    const bool sousRubrique = parent && parent != nav.Racine();
    if (sousRubrique)
        for (const auto& r : nav.Racine()->Enfants())
            r->Deplie = r.get() == parent;
    // Opening a screen of the section already shown changes two items only:
    // the whole rail is repainted only when its layout or offset moves.
    const QVector<TxItemRail> avant = FItems;
    const QVector<bool> choisisAvant = Choisis();
    const int offsetAvant = FOffsetY;
    FCleActive = cle;
    Disposer();
    if (sousRubrique)
        RevelerSection(parent);
    // Comes after the section so that the screen's own row has the last word when the whole
    // section does not fit.
    RevelerCle(cle);
    const auto memes = [](const TxItemRail& a, const TxItemRail& b) {
        return a.Noeud == b.Noeud && a.Genre == b.Genre && a.Zone == b.Zone;
    };
    if (FOffsetY != offsetAvant || !std::equal(avant.begin(), avant.end(), FItems.begin(), FItems.end(), memes)) {
        update();
        return;
    }
    // The rows and the offset are the same as before here, which is what lets MajActifs() compare
    // by index and repaint at the current positions.
    MajActifs(choisisAvant);
}

bool TxRail::SectionOuverte() const
{
    for (const auto& r : Navigation().Racine()->Enfants())
        if (r->Deplie && r->EstRubrique())
            return true;
    return false;
}

// An entry is highlighted by its key alone. A heading with the active key gives way while a
// section is unfolded, and the unfolded heading is highlighted instead: with heading A active and
// section B open, B is lit and A is not. The caller passes ouverte so that a loop over the rows
// does not search the headings again for each one.
bool TxRail::Choisi(int index, bool ouverte) const
{
    const TxItemRail& item = FItems[index];
    if (item.Genre == giSeparateur)
        return false;
    const TxNoeudNav* n = item.Noeud;
    bool choisi = !FCleActive.isEmpty() && MemeCle(n->Cle, FCleActive);
    if (item.Genre == giRubrique) {
        if (choisi && ouverte)
            choisi = false;
        if (n->EstRubrique() && n->Deplie)
            choisi = true;
    }
    return choisi;
}

QVector<bool> TxRail::Choisis() const
{
    const bool ouverte = SectionOuverte();
    QVector<bool> v(FItems.size());
    for (int i = 0; i < int(FItems.size()); ++i)
        v[i] = Choisi(i, ouverte);
    return v;
}

void TxRail::MajActifs(const QVector<bool>& avant)
{
    // Only the items whose highlight comes or goes: the open heading keeps its own.
    const bool ouverte = SectionOuverte();
    // A row without an earlier state counts as changed. The extra pixel on each side takes in the
    // smoothed edge of the outline.
    for (int i = 0; i < int(FItems.size()); ++i)
        if (i >= avant.size() || avant[i] != Choisi(i, ouverte))
            update(FItems[i].Zone.translated(0, -FOffsetY).adjusted(-1, -1, 1, 1));
}

// Moves the highlight without unfolding or scrolling, unlike Reveler(), so the layout stays valid.
void TxRail::SetCleActive(const QString& cle)
{
    if (MemeCle(cle, FCleActive))
        return;
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    const QVector<bool> avant = Choisis();
    FCleActive = cle;
    MajActifs(avant);
}

void TxRail::SetReduit(bool reduit)
{
    if (reduit == FReduit)
        return;
    FReduit = reduit;
    setFixedWidth(E(FReduit ? Mesures().LargeurRailReduite : Mesures().LargeurRail));
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is redone
    // here and is up to date when the handler below runs.
    Reconstruire();
    if (OnBasculeReduit)
        OnBasculeReduit(this);
}

// ----- Pointer -----------------------------------------------------------------

int TxRail::ItemSous(const QPoint& p) const
{
    // Rows scrolled beneath the brand zone, the foot or the bar still have rectangles there, so
    // those areas are ruled out first.
    if (p.y() < HauteurMarque() || p.y() >= HautPied() || ZoneBarre().contains(p))
        return -1;
    for (qsizetype i = 0; i < FItems.size(); ++i)
        if (FItems[i].Genre != giSeparateur && FItems[i].Zone.translated(0, -FOffsetY).contains(p))
            return int(i);
    return -1;
}

int TxRail::PiedSous(const QPoint& p) const
{
    for (qsizetype i = 0; i < FPied.size(); ++i)
        if (FPied[i].Zone.contains(p))
            return int(i);
    return -1;
}

void TxRail::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // Set before OnSelection can run, so the value belongs to the click being handled.
    FCtrlAuClic = e->modifiers().testFlag(Qt::ControlModifier);
    const QPoint p = e->position().toPoint();
    if (ZoneBascule().contains(p)) {
        SetReduit(!FReduit);
        return;
    }
    const QRect barre = ZoneBarre();
    if (barre.contains(p)) {
        const QRect curseur = ZoneCurseur();
        if (curseur.contains(p)) {
            // The starting point and offset are kept for the whole drag; mouseMoveEvent() works
            // from them rather than from the previous move.
            FTraineBarre = true;
            FDepartSouris = p.y();
            FDepartOffset = FOffsetY;
            update();
        } else {
            FSensPiste = p.y() < curseur.top() ? -1 : 1;
            SetOffsetY(FOffsetY + Pas() * FSensPiste);
            // Created once and reused, so its signal is connected a single time; the rail owns it
            // as parent.
            if (!FTimerPiste) {
                FTimerPiste = new QTimer(this);
                connect(FTimerPiste, &QTimer::timeout, this, [this] { Paginer(); });
            }
            // The longer first delay separates a single click from a held button. It must be given
            // again at each press, because Paginer() shortens the interval.
            FTimerPiste->start(350);
        }
        return;
    }
    const int pied = PiedSous(p);
    if (pied >= 0) {
        if (OnSelection)
            OnSelection(this, FPied[pied].Noeud);
        return;
    }
    const int i = ItemSous(p);
    if (i < 0)
        return;
    // Copied now because a new layout empties FItems, after which the index i no longer names this
    // row.
    TxNoeudNav* n = FItems[i].Noeud;
    if (FItems[i].Genre == giEntree) {
        if (OnSelection)
            OnSelection(this, n);
        return;
    }
    // A heading chosen in the reduced rail widens it first, so its entries have room to appear.
    // Both paths below rebuild the layout.
    if (FReduit) {
        FReduit = false;
        setFixedWidth(E(Mesures().LargeurRail));
        if (OnBasculeReduit)
            OnBasculeReduit(this);
    }
    TxNavigation& nav = Navigation();
    if (EstSection(n)) {
        // Folding the others keeps a single section open, and a second click on an open heading
        // folds it too.
        for (const auto& r : nav.Racine()->Enfants())
            if (r.get() != n)
                r->Deplie = false;
        n->Deplie = !n->Deplie;
        Reconstruire();
        if (n->Deplie)
            RevelerSection(n);
        return;
    }
    // This heading opens a screen itself. With a section left unfolded, Choisi() would deny it the
    // highlight once its key becomes active.
    for (const auto& r : nav.Racine()->Enfants())
        r->Deplie = false;
    Reconstruire();
    if (OnSelection)
        OnSelection(this, n);
}

void TxRail::Survoler(const QPoint& p)
{
    const int item = ItemSous(p);
    const bool bascule = ZoneBascule().contains(p);
    const int pied = PiedSous(p);
    const bool barre = ZoneBarre().contains(p);
    // Mouse tracking sends a move for nearly every pixel, so the rail is repainted only when one
    // of the four hover states differs.
    if (item == FSurvol && bascule == FSurvolBascule && pied == FSurvolPied && barre == FSurvolBarre)
        return;
    FSurvol = item;
    FSurvolBascule = bascule;
    FSurvolPied = pied;
    FSurvolBarre = barre;
    update();
}

void TxRail::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (FTraineBarre) {
        // The thumb's travel stands for the hidden height. With a thumb of 200 in a bar of 400 and
        // 408 hidden pixels, 10 pixels of mouse give 20.4, rounded to 20. Counting from the press
        // keeps rounding from adding up, and a travel of zero is left out to avoid dividing by it.
        const int course = ZoneBarre().height() - ZoneCurseur().height();
        if (course > 0)
            SetOffsetY(FDepartOffset + Arrondir(double(p.y() - FDepartSouris) * (FHauteurContenu - HauteurVisible()) / course));
        return;
    }
    Survoler(p);
}

void TxRail::mouseReleaseEvent(QMouseEvent* e)
{
    if (FTimerPiste)
        FTimerPiste->stop();
    if (FTraineBarre) {
        FTraineBarre = false;
        update();
    }
    QWidget::mouseReleaseEvent(e);
}

// Repeats the page scroll while the button is held on the track. It goes on in the direction of
// the press until the thumb reaches the pointer or the offset can move no further.
void TxRail::Paginer()
{
    FTimerPiste->setInterval(60);
    if (!Depasse()) {
        FTimerPiste->stop();
        return;
    }
    const QPoint p = mapFromGlobal(QCursor::pos());
    // The timer keeps running while the pointer is off the bar, so paging resumes if it comes back
    // with the button still down.
    if (!ZoneBarre().contains(p))
        return;
    const QRect curseur = ZoneCurseur();
    const bool auDela = FSensPiste < 0 ? p.y() < curseur.top() : p.y() >= Bas(curseur);
    if (auDela) {
        const int avant = FOffsetY;
        SetOffsetY(FOffsetY + Pas() * FSensPiste);
        if (FOffsetY != avant)
            return;
    }
    FTimerPiste->stop();
}

void TxRail::wheelEvent(QWheelEvent* e)
{
    // Left to the base class when the content fits, which lets a parent scroll instead.
    if (!Depasse()) {
        QWidget::wheelEvent(e);
        return;
    }
    // A usual wheel notch is 120 units, and a positive value means away from the user: one notch
    // up lowers the offset by 48 scaled pixels.
    SetOffsetY(FOffsetY - E(48) * (e->angleDelta().y() / 120));
    e->accept();
}

void TxRail::leaveEvent(QEvent* e)
{
    if (FSurvol >= 0 || FSurvolBascule || FSurvolPied >= 0 || FSurvolBarre) {
        FSurvol = -1;
        FSurvolBascule = false;
        FSurvolPied = -1;
        FSurvolBarre = false;
        update();
    }
    QWidget::leaveEvent(e);
}

bool TxRail::event(QEvent* e)
{
    if (e->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(e);
        auto* pan = static_cast<QPanGesture*>(g->gesture(Qt::PanGesture));
        if (!pan)
            return QWidget::event(e);
        if (!Depasse()) {
            g->ignore(pan);
            return QWidget::event(e);
        }
        // The content follows the finger, so a downward movement lowers the offset. The first
        // event of a gesture scrolls nothing.
        if (pan->state() != Qt::GestureStarted)
            SetOffsetY(FOffsetY - int(std::lround(pan->delta().y())));
        g->accept(pan);
        return true;
    }
    return QWidget::event(e);
}

void TxRail::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The height places the foot and decides whether a bar is needed, and the width bounds the
    // rows, so either one calls for a new layout.
    Reconstruire();
}

// ----- Painting ------------------------------------------------------------------

void TxRail::Fond(QPainter& p, const QRect& r) const
{
    // Copies the part of a cached full-size background that lies under r. Since position decides
    // the pixels, the brand and foot zones can be covered again without a visible seam.
    const TxCouleursTheme& c = Couleurs();
    const int h = std::max(1, height());
    // A pixmap with a zero side is null and cannot be painted on, hence the minimum of 1.
    const int w = std::max(1, width());
    const qreal ratio = devicePixelRatioF();
    // The gradient and its two halos, drawn once per size and theme.
    const std::array<uint32_t, 6> cle{uint32_t(w), uint32_t(h), uint32_t(c.RailDegradeHaut), uint32_t(c.RailDegradeBas),
                                      uint32_t(c.RailAccent), uint32_t(c.RailTexte)};
    // The key holds the size and the colours used in the drawing; another colour used below has to
    // join it, or a theme change would leave a stale image.
    if (cle != FCleFond || FFond.isNull() || FFond.devicePixelRatio() != ratio) {
        FFond = QPixmap(QSize(w, h) * ratio);
        FFond.setDevicePixelRatio(ratio);
        QPainter q(&FFond);
        DegradeVertical(q, QRect(0, 0, w, h), c.RailDegradeHaut, c.RailDegradeBas);
        Halo(q, QRect(0, 0, w, h), QPoint(w / 8, h - h / 12), w + w / 4, h / 2, c.RailAccent, 64);
        Halo(q, QRect(0, 0, w, h), QPoint(w + w / 10, h / 14), w - w / 4, h / 4, Melanger(c.RailAccent, c.RailTexte, 0.35f), 34);
        FCleFond = cle;
    }
    // The source rectangle is in the pixmap's physical pixels: at a ratio of 2, a 30 by 40 area at
    // (10, 20) is read from (20, 40) as 60 by 80.
    p.drawPixmap(r, FFond, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

// Kinds 0 to 3 are the bold heading, the entry, the italic sub-entry and the small version line;
// other values would read outside the array. The fonts are rebuilt together when the name, a size
// or the resolution changes.
const QFont& TxRail::Police(int genre) const
{
    const int ppp = Ppp();
    auto cle = std::make_tuple(Polices().Nom, Polices().Taille, Polices().TaillePetite, ppp);
    if (cle != FClePolices) {
        FPolices[0] = PolicePour(Polices().Nom, Polices().Taille, true, ppp);
        FPolices[1] = PolicePour(Polices().Nom, Polices().Taille, false, ppp);
        FPolices[2] = FPolices[1];
        FPolices[2].setItalic(true);
        FPolices[3] = PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp);
        FClePolices = std::move(cle);
    }
    return FPolices[genre];
}

void TxRail::Ecrire(QPainter& p, int genre, const QString& texte, const QRect& zone, int format, TColor couleur) const
{
    p.setFont(Police(genre));
    p.setPen(VersQColor(couleur));
    EcrireTexte(p, texte, zone, format);
}

void TxRail::PeindreItem(QPainter& p, int index, bool ouverte) const
{
    const TxItemRail& item = FItems[index];
    const QRect z = item.Zone.translated(0, -FOffsetY);
    // Skips rows wholly outside the menu. One that is partly hidden is painted in full, and
    // paintEvent() then covers the excess with the brand zone or the foot.
    if (Bas(z) < HauteurMarque() || z.top() > HautPied())
        return;
    const TxCouleursTheme& c = Couleurs();
    const TxNoeudNav* n = item.Noeud;
    if (item.Genre == giSeparateur) {
        const int y = z.top() + z.height() / 2;
        TracerLigne(p, z.left(), y, Droite(z), y, Melanger(c.RailFond, c.RailTexte, 0.12f));
        return;
    }
    const bool choisi = Choisi(index, ouverte);
    const bool survol = index == FSurvol;
    const int r = E(Mesures().RayonPetit + 2);
    TColor couleur;
    // The active state outranks hover, and both outrank the resting colour, in which a
    // configurable heading without entries is blended with the background.
    if (choisi) {
        DegradeArrondi(p, z, r, c.RailAccent, c.RailAccent, 0, 128, true);
        TracerArrondi(p, z, r, Melanger(c.RailAccent, c.RailTexte, 0.45f), 1);
        couleur = c.RailTexte;
    } else if (survol) {
        RemplirArrondi(p, z, r, c.RailSurvol);
        couleur = c.RailTexte;
    } else if (item.Genre == giEntree) {
        couleur = c.RailTexteFaible;
    } else {
        couleur = n->Parametrable && !n->AUneEntree() ? Melanger(c.RailFond, c.RailTexteFaible, 0.7f) : c.RailTexte;
    }
    constexpr int format = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;
    if (item.Genre == giRubrique && n->Glyphe > 0)
        DessinerGlyphe(p, n->Glyphe, Zone(z.left() + E(3), z.top(), z.left() + E(3) + E(38), Bas(z)), E(16), couleur);
    if (FReduit)
        return;
    if (item.Genre == giRubrique) {
        // The text starts after the 3 + 38 pixels of the glyph box and leaves 26 on the right for
        // the chevron.
        Ecrire(p, 0, n->TexteRail(), Zone(z.left() + E(44), z.top(), Droite(z) - E(26), Bas(z)), format, couleur);
        if (EstSection(n))
            DessinerGlyphe(p, n->Deplie ? GlypheChevronBas : GlypheChevronDroite, Zone(Droite(z) - E(26), z.top(), Droite(z) - E(6), Bas(z)), E(10),
                           Melanger(c.RailFond, couleur, 0.55f));
        return;
    }
    if (n->Niveau <= 0) {
        Ecrire(p, 1, n->TexteRail(), Zone(z.left() + E(44), z.top(), Droite(z) - E(10), Bas(z)), format, couleur);
        return;
    }
    // Resting sub-entries are toned down further than main entries; an active or hovered one keeps
    // its full colour.
    if (!choisi && !survol)
        couleur = Melanger(c.RailFond, couleur, 0.78f);
    DessinerGlyphe(p, GlypheChevronDroite, Zone(z.left() + E(54), z.top(), z.left() + E(64), Bas(z)), E(8), Melanger(c.RailFond, couleur, 0.7f));
    Ecrire(p, 2, n->TexteRail(), Zone(z.left() + E(68), z.top(), Droite(z) - E(10), Bas(z)), format, couleur);
}

void TxRail::PeindreBarre(QPainter& p) const
{
    const TxCouleursTheme& c = Couleurs();
    const QRect barre = ZoneBarre();
    const QRect curseur = ZoneCurseur();
    // Half the thumb's width gives rounded ends. The track below takes the thumb's width, so the
    // area that reacts to a click is slightly wider than what is drawn.
    const int r = std::max(1, curseur.width() / 2);
    RemplirArrondi(p, Zone(curseur.left(), barre.top(), Droite(curseur), Bas(barre)), r, c.RailTexte, 16);
    if (FTraineBarre)
        RemplirArrondi(p, curseur, r, Melanger(c.RailAccent, c.RailTexte, 0.65f));
    else if (FSurvolBarre)
        RemplirArrondi(p, curseur, r, Melanger(c.RailAccent, c.RailTexte, 0.45f));
    else
        RemplirArrondi(p, curseur, r, c.RailTexte, 84);
}

void TxRail::paintEvent(QPaintEvent* e)
{
    const TxPppFige fige(FPppFige, PixelsParPouce(this));
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    const int w = width(), h = height();
    const int ppp = Ppp();
    const QRegion& region = e->region();
    const QRect besoin = region.boundingRect();
    for (const QRect& r : region)
        Fond(p, r);
    const bool ouverte = SectionOuverte();
    // Tested against the exact region rather than its bounding box: MajActifs() may invalidate two
    // distant rows, and those between them need no drawing.
    for (int i = 0; i < int(FItems.size()); ++i)
        if (region.intersects(FItems[i].Zone.translated(0, -FOffsetY)))
            PeindreItem(p, i, ouverte);

    const QRect zoneBarre = ZoneBarre();
    if (!zoneBarre.isEmpty() && zoneBarre.intersects(besoin))
        PeindreBarre(p);

    // Brand zone, over what scrolled under it.
    const QRect marque = Zone(0, 0, w, HauteurMarque());
    if (marque.intersects(besoin)) {
        Fond(p, marque);
        const QRect bascule = ZoneBascule();
        if (FSurvolBascule)
            RemplirArrondi(p, bascule, E(Mesures().RayonPetit), c.RailSurvol);
        DessinerGlyphe(p, GlypheMenu, bascule, E(16), c.RailTexte);
        if (!FReduit) {
            PreparerPolice(p, PoliceMarque(), Polices().TailleTitre, true, c.RailTexte, ppp);
            DessinerMarqueDans(p, QStringLiteral("Zov Rorade"), Zone(Droite(bascule) + E(8), 0, w, Bas(marque)));
        }
    }

    // Foot zone.
    const int haut = HautPied();
    if (Zone(0, haut, w, h).intersects(besoin)) {
        // Covers the rows that scrolled beneath the foot, so it must follow the menu's painting.
        Fond(p, Zone(0, haut, w, h));
        TracerLigne(p, E(12), haut, w - E(12), haut, Melanger(c.RailFond, c.RailTexte, 0.1f));
        for (int i = 0; i < int(FPied.size()); ++i) {
            const QRect z = FPied[i].Zone;
            TColor couleur = c.RailTexteFaible;
            if (i == FSurvolPied) {
                RemplirArrondi(p, z, E(Mesures().RayonPetit + 2), c.RailSurvol);
                couleur = c.RailTexte;
            }
            DessinerGlyphe(p, FPied[i].Noeud->Glyphe, Zone(z.left() + E(3), z.top(), z.left() + E(3) + E(38), Bas(z)), E(15),
                           couleur);
            if (!FReduit)
                Ecrire(p, 1, FPied[i].Noeud->Libelle, Zone(z.left() + E(44), z.top(), Droite(z) - E(10), Bas(z)),
                       Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse, couleur);
        }
        if (!FReduit) {
            // The same line at every paint.
            const QFont& police = Police(3);
            // The text is empty only before the first paint. Preparing it again when the font
            // changes keeps the stored layout in step with the font set below.
            if (FVersion.text().isEmpty() || FPoliceVersion != police) {
                FVersion.setText(QStringLiteral("Version %1").arg(QLatin1String(VersionProgramme)));
                FVersion.setTextFormat(Qt::PlainText);
                FVersion.prepare(QTransform(), police);
                FPoliceVersion = police;
            }
            const QRect zv = Zone(E(14), h - E(28), w, h);
            p.setFont(police);
            p.setPen(VersQColor(Melanger(c.RailFond, c.RailTexteFaible, 0.75f)));
            // Centred on its line's height, as drawText centres a line.
            p.drawStaticText(QPointF(zv.left(), zv.top() + (zv.height() - QFontMetricsF(police).height()) / 2), FVersion);
        }
    }
    // Drawn last so that the border runs unbroken past the brand zone and the foot, whose
    // backgrounds would otherwise cover it.
    TracerLigne(p, w - 1, 0, w - 1, h, Assombrir(c.RailFond, 0.35f));
}

} // namespace zov
