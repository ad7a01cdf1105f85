/*
 * Paints four small widgets by hand and formats quantities. The setters store a value and ask for
 * a repaint when it differs; each paint then reads the fields, the theme and the pixels per inch
 * again, so no layout is cached. Mouse, keyboard and focus handlers keep the hover, press and
 * focus state and lead to the owner's OnClick and OnChange, which may be left unset. The card's
 * height request and its painting measure the title with the same font and the same width rule,
 * and have to change together.
 */
#include "ui/foundation/PetitsControles.h"
#include "core/FormatNombre.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Nombre.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zov {

// ===== Check box ============================================================

TZov_Case::TZov_Case(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // rectangle itself, corners included.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    const int ppp = PixelsParPouce(this);
    resize(Echelle(180, ppp), Echelle(22, ppp));
}

void TZov_Case::SetCoche(bool v)
{
    // An unchanged value stops here, so a handler that sets the current state again does not call
    // itself without end.
    if (v == FCoche)
        return;
    FCoche = v;
    update();
    // The new state is stored before the call: the handler reads it through Coche().
    if (OnChange)
        OnChange(this);
}

void TZov_Case::SetLibelle(const QString& v)
{
    if (v == FLibelle)
        return;
    FLibelle = v;
    update();
}

void TZov_Case::SetCocheADroite(bool v)
{
    if (v == FCocheADroite)
        return;
    FCocheADroite = v;
    update();
}

void TZov_Case::Cliquer()
{
    // The focus moves before the toggle, so the field that loses it handles its focus-out before
    // OnChange and OnClick run here. A disabled or hidden box still toggles when called from code,
    // without taking the focus.
    if (isEnabled() && focusPolicy() != Qt::NoFocus && isVisible())
        setFocus(Qt::MouseFocusReason);
    SetCoche(!FCoche);
    if (OnClick)
        OnClick(this);
}

QRect TZov_Case::RectCase() const
{
    const int ppp = PixelsParPouce(this);
    const int s = Echelle(16, ppp), m = Echelle(3, ppp);
    const int haut = (height() - s) / 2;
    // Centred in the height, 3 px from its side before scaling. In a box of 180 by 22 the square's
    // top is (22 - 16) / 2 = 3, and its left is 3, or 180 - 3 - 16 = 161 on the right.
    return QRect(FCocheADroite ? width() - m - s : m, haut, s, s);
}

void TZov_Case::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    QPainter p(this);
    RemplirRect(p, rect(), parentWidget() ? CouleurFondParent(this, c.Surface) : c.Surface);
    const QRect boite = RectCase();
    const int r = e(3);
    TColor fond = c.Surface, bord = FSurvol ? c.Accent : c.BordureForte;
    if (FCoche)
        fond = bord = FSurvol ? c.AccentSurvol : c.Accent;
    RemplirArrondi(p, boite, r, fond);
    TracerArrondi(p, boite, r, bord, 1.3f);
    if (FCoche)
        DessinerGlyphe(p, GlypheCoche, boite, e(11), c.TexteSurAccent);
    if (FAFocus) {
        // The focus ring sits up to 2 px outside the square but leaves a pixel to the widget's
        // edge. At height 22 there are 3 px free, so the gap is 2; at height 18 only 1 px is free,
        // the gap falls to 0 and the ring is drawn on the square's own border.
        const int libre = std::min(boite.top(), height() - (boite.top() + boite.height()));
        const int g = std::min(e(2), libre - 1);
        if (g < 1)
            TracerArrondi(p, boite, r, c.Accent, 2.0f);
        else
            TracerArrondi(p, boite.adjusted(-g, -g, g, g), r + g, c.Accent, 1.2f, 150);
    }
    PreparerPolice(p, Polices().Nom, Polices().Taille, false, c.Texte, ppp);
    // Margin, square and gap: the label starts 28 px in before scaling. The first two terms repeat
    // RectCase's numbers and have to follow them. A widget narrower than this gives a zone of zero
    // width, not a negative one.
    const int ecart = e(3) + e(16) + e(9);
    const QRect zone = FCocheADroite ? QRect(0, 0, std::max(0, width() - ecart), height())
                                     : QRect(ecart, 0, std::max(0, width() - ecart), height());
    // With the square on the right the label is aligned right too, so it stays next to it.
    const int cote = FCocheADroite ? int(Qt::AlignRight) : int(Qt::AlignLeft);
    // A label longer than the box goes on to the lines a taller box holds:
    // the sentence a person ticks is read whole.
    if (height() >= 2 * HauteurLigne(p) && LargeurTexte(p, FLibelle) > zone.width())
        EcrireTexte(p, FLibelle, zone, cote | Qt::AlignVCenter | ftCoupureMots);
    else
        EcrireTexte(p, FLibelle, zone, cote | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
}

void TZov_Case::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        FPresse = true;
}

void TZov_Case::mouseReleaseEvent(QMouseEvent* e)
{
    // Copied and cleared first, so that a release of whichever button, inside or outside, ends the
    // press. The box toggles only when the left button went down on it and came up within it.
    const bool presse = FPresse;
    FPresse = false;
    if (e->button() == Qt::LeftButton && presse && rect().contains(e->position().toPoint()))
        Cliquer();
}

void TZov_Case::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space) {
        e->accept();
        SetCoche(!FCoche);
        return;
    }
    // The base class ignores the key, which lets it go on to the parent: Enter can still reach a
    // dialog's default button.
    QWidget::keyPressEvent(e);
}

void TZov_Case::focusInEvent(QFocusEvent* e)
{
    FAFocus = true;
    update();
    QWidget::focusInEvent(e);
}

void TZov_Case::focusOutEvent(QFocusEvent* e)
{
    FAFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

void TZov_Case::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

void TZov_Case::leaveEvent(QEvent*)
{
    FSurvol = false;
    update();
}

bool TZov_Case::event(QEvent* e)
{
    // The widget may now be on a screen of another density. The scale is read at each paint, so a
    // repaint is enough for the drawing; the widget's size is left as it is.
    if (e->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(e);
}

// ===== Link =================================================================

TZov_Lien::TZov_Lien(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const int ppp = PixelsParPouce(this);
    resize(Echelle(120, ppp), Echelle(18, ppp));
}

void TZov_Lien::SetTexte(const QString& v)
{
    if (v == FTexte)
        return;
    FTexte = v;
    update();
}

void TZov_Lien::AjusterLargeur()
{
    const int ppp = PixelsParPouce(this);
    // The same font as in paintEvent, so the measured width is the drawn one; the 2 px added leave
    // a little room before the ellipsis. Call it again after a change of text, as the height alone
    // is kept.
    const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    resize(fm.horizontalAdvance(FTexte) + Echelle(2, ppp), height());
}

void TZov_Lien::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(this));
    // The keyboard on it shows as the pointer over it does.
    f.setUnderline(FSurvol || hasFocus());
    p.setFont(f);
    p.setPen(VersQColor(Couleurs().Accent));
    EcrireTexte(p, FTexte, rect(), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    if (hasFocus())
        TracerArrondi(p, rect().adjusted(0, 0, -1, -1), Echelle(3, PixelsParPouce(this)), Couleurs().Accent, 1.0f);
}

void TZov_Lien::keyPressEvent(QKeyEvent* e)
{
    // With Ctrl or Alt held the key is left to the base class, so shortcuts made with them do not
    // follow the link.
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        e->accept();
        if (OnClick)
            OnClick(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TZov_Lien::focusInEvent(QFocusEvent* e)
{
    update();
    QWidget::focusInEvent(e);
}

void TZov_Lien::focusOutEvent(QFocusEvent* e)
{
    update();
    QWidget::focusOutEvent(e);
}

void TZov_Lien::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

void TZov_Lien::leaveEvent(QEvent*)
{
    FSurvol = false;
    update();
}

void TZov_Lien::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick(this);
}

// ===== Indicator card =======================================================

TColor CouleurTon(TxTonKpi ton)
{
    const TxCouleursTheme& c = Couleurs();
    switch (ton) {
    case TxTonKpi::tkPositif: return c.Succes;
    case TxTonKpi::tkAlerte: return c.Alerte;
    case TxTonKpi::tkNegatif: return c.Danger;
    // The neutral tone takes the accent colour.
    default: return c.Accent;
    }
}

TZov_CarteKpi::TZov_CarteKpi(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    const int ppp = PixelsParPouce(this);
    resize(Echelle(240, ppp), Echelle(104, ppp));
}

void TZov_CarteKpi::SetLibelle(const QString& v)
{
    if (v != FLibelle) {
        FLibelle = v;
        update();
    }
}

void TZov_CarteKpi::SetValeur(const QString& v)
{
    if (v != FValeur) {
        FValeur = v;
        update();
    }
}

void TZov_CarteKpi::SetDetail(const QString& v)
{
    if (v != FDetail) {
        FDetail = v;
        update();
    }
}

void TZov_CarteKpi::SetGlyphe(int v)
{
    if (v != FGlyphe) {
        FGlyphe = v;
        update();
    }
}

void TZov_CarteKpi::SetTon(TxTonKpi v)
{
    if (v != FTon) {
        FTon = v;
        update();
    }
}

void TZov_CarteKpi::Definir(const QString& libelle, const QString& valeur, const QString& detail, int glyphe, TxTonKpi ton)
{
    FLibelle = libelle;
    FValeur = valeur;
    FDetail = detail;
    FGlyphe = glyphe;
    FTon = ton;
    // The five fields are stored without comparing them, so a call asks for a repaint even when
    // nothing changed.
    update();
}

void TZov_CarteKpi::enterEvent(QEnterEvent*)
{
    if (FCleCible.isEmpty())
        return;
    FSurvol = true;
    setCursor(Qt::PointingHandCursor);
    update();
}

void TZov_CarteKpi::leaveEvent(QEvent*)
{
    // Tests the hover flag and not the key: a card whose key was emptied while the pointer was on
    // it still loses its hover look and its hand cursor.
    if (!FSurvol)
        return;
    FSurvol = false;
    unsetCursor();
    update();
}

void TZov_CarteKpi::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick(this);
}

namespace {

// Used by both HauteurPour and paintEvent. The letter spacing counts in the measured width, so
// measuring with another font would make the two disagree on the second line.
QFont PoliceLibelleKpi(int ppp)
{
    QFont f = PolicePour(Polices().Nom, Polices().TaillePetite, true, ppp);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

// The title's line when the badge goes down: the card less its edges and
// margins.
int PlaceLibelleKpi(int largeur, int ppp) { return largeur - 2 * Echelle(3, ppp) - Echelle(16, ppp) - Echelle(14, ppp); }

} // namespace

// Measures the title in capitals, as it is drawn. The owner has to give the card this height: the
// value moves down by one line while the detail stays tied to the bottom. Before scaling, the
// value ends 70 px below the card's top and the detail starts at 98 - 26 = 72, so a second line
// without the extra height would put one over the other.
int TZov_CarteKpi::HauteurPour(int largeur) const
{
    const int ppp = PixelsParPouce(this);
    const QFontMetrics fm(PoliceLibelleKpi(ppp));
    const bool deuxLignes = fm.horizontalAdvance(QLocale().toUpper(FLibelle)) > PlaceLibelleKpi(largeur, ppp);
    return Echelle(104, ppp) + (deuxLignes ? fm.lineSpacing() : 0);
}

void TZov_CarteKpi::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const TxPolices& po = Polices();
    const int ppp = PixelsParPouce(this);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    QPainter p(this);
    RemplirRect(p, rect(), c.Fond);
    const QRect carte = rect().adjusted(e(3), e(3), -e(3), -e(3));
    const int rayon = e(Mesures().RayonMoyen);
    const TColor ton = CouleurTon(FTon);
    // The shadow goes first, so that the card's surface covers its middle.
    Ombre(p, carte, rayon, e(3), FSurvol ? 30 : 18);
    RemplirArrondi(p, carte, rayon, c.Surface);
    TracerArrondi(p, carte, rayon, FSurvol ? ton : c.Bordure, 1.0f);
    // One past the last pixel, unlike QRect::right(). The rectangles below are built from two
    // corner points, both included, hence the - 1 on their right and bottom ends.
    const int droite = carte.left() + carte.width();
    const int bas = carte.top() + carte.height();
    QRect badge(droite - e(14) - e(34), carte.top() + e(14), e(34), e(34));
    const int gauche = carte.left() + e(16);
    const int format = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;
    const QFont f = PoliceLibelleKpi(ppp);
    const QString libelle = QLocale().toUpper(FLibelle);
    // A title that needs the badge's room keeps the whole top line: the
    // badge goes down beside the value; longer still, it takes a second
    // line and the value goes down by as much.
    int finLibelle = badge.left() - e(8) - 1;
    int finValeur = droite - e(14) - 1;
    const int avance = QFontMetrics(f).horizontalAdvance(libelle);
    int dy = 0;
    // The room left of the badge, both ends included. On a card 240 px wide, unscaled, the title
    // runs from 19 to 180, which is 162 px; with the badge moved down it has 204. A title of 180
    // px only moves the badge, one of 220 px also takes a second line.
    if (avance > finLibelle - gauche + 1) {
        badge.moveTop(carte.top() + e(36));
        finLibelle = droite - e(14) - 1;
        finValeur = badge.left() - e(8) - 1;
        // The same test as in HauteurPour, with the card's real width, so that dy equals the line
        // added to the height.
        if (avance > PlaceLibelleKpi(width(), ppp))
            dy = QFontMetrics(f).lineSpacing();
        // Keeps the badge level with the value, which starts at 36 + dy as well.
        badge.translate(0, dy);
    }
    RemplirArrondi(p, badge, e(Mesures().RayonPetit + 1), Melanger(c.Surface, ton, 0.12f));
    if (FGlyphe > 0)
        DessinerGlyphe(p, FGlyphe, badge, e(16), ton);
    p.setFont(f);
    p.setPen(VersQColor(c.TexteFaible));
    EcrireTexte(p, libelle, QRect(QPoint(gauche, carte.top() + e(15)), QPoint(finLibelle, carte.top() + e(31) + dy - 1)),
                dy ? Qt::AlignLeft | Qt::AlignVCenter | ftCoupureMots : format);
    PreparerPolice(p, po.NomTitre, po.TailleGrandTitre, true, c.Texte, ppp);
    EcrireTexte(p, FValeur, QRect(QPoint(gauche, carte.top() + e(36) + dy), QPoint(finValeur, carte.top() + e(70) + dy - 1)), format);
    PreparerPolice(p, po.Nom, po.TaillePetite, false, c.TexteFaible, ppp);
    EcrireTexte(p, FDetail, QRect(QPoint(gauche, bas - e(26)), QPoint(droite - e(14) - 1, bas - e(8) - 1)), format);
}

// ===== Gauge ================================================================

TZov_Jauge::TZov_Jauge(QWidget* parent) : QWidget(parent) { resize(200, 24); }

void TZov_Jauge::SetPosition(int v)
{
    v = std::max(0, v);
    if (v != FPosition) {
        FPosition = v;
        update();
    }
}

void TZov_Jauge::SetTotal(int v)
{
    v = std::max(0, v);
    if (v != FTotal) {
        FTotal = v;
        update();
    }
}

void TZov_Jauge::SetTexte(const QString& v)
{
    if (v != FTexte) {
        FTexte = v;
        update();
    }
}

void TZov_Jauge::Avancer(int position, int total)
{
    FPosition = std::max(0, position);
    FTotal = std::max(0, total);
    // repaint() draws before it returns, where update() would wait for an event loop that a long
    // task on the main thread keeps from running. Without a parent the values are only stored.
    if (parentWidget())
        repaint();
}

QString TZov_Jauge::TexteAffiche() const
{
    if (!FTexte.isEmpty())
        return FTexte;
    // The position is not capped here: 120 out of 100 is written as such, while the bar stops at
    // full width.
    if (FTotal > 0)
        return FormaterDecimales(double(FPosition), 0) + QStringLiteral(" / ") + FormaterDecimales(double(FTotal), 0);
    return {};
}

QRect TZov_Jauge::RectBarre() const
{
    // Also keeps a zero total out of the division below.
    if (FTotal <= 0 || FPosition <= 0)
        return {};
    // A position beyond the total fills the gauge and no more. On 200 px, 30 of 120 gives 50 px; 2
    // of 100 gives 4 px, under the minimum at normal scale, so no bar is drawn.
    const int w = MulDiv(width(), std::min(FPosition, FTotal), FTotal);
    if (w < Echelle(6, PixelsParPouce(this)))
        return {};
    return QRect(0, 0, w, height());
}

void TZov_Jauge::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    const int rayon = Echelle(4, ppp);
    QPainter p(this);
    RemplirArrondi(p, rect(), rayon, c.SurfaceSurvol);
    TracerArrondi(p, rect(), rayon, c.Bordure, 1.0f);
    const QRect barre = RectBarre();
    if (!barre.isEmpty())
        RemplirArrondi(p, barre, rayon, c.AccentPale);
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.Texte, ppp);
    EcrireTexte(p, TexteAffiche(), rect(), Qt::AlignCenter | ftLigneSeule);
}

// ===== Quantities ===========================================================

QString FormaterQuantite(double valeur, int minDecimales)
{
    // NaN and the infinities give an empty text.
    if (!std::isfinite(valeur))
        return {};
    if (minDecimales < 0)
        return FormaterAuPlusGroupe(valeur, 4);
    // A minimum above 4 counts as 4.
    int d = std::min(minDecimales, 4);
    while (d < 4) {
        const double f = std::pow(10.0, d);
        // Stops at the first number of decimals that gives the value back, within a tolerance that
        // absorbs binary rounding. From a minimum of 0, 2.5 fails at d = 0 (3 against 2.5) and
        // stops at d = 1; a third never passes and ends with 4 decimals. From a minimum of 2, 2.5
        // passes at once and keeps two.
        if (std::fabs(std::round(valeur * f) / f - valeur) <= 1e-9)
            break;
        ++d;
    }
    return FormaterDecimales(valeur, d);
}

} // namespace zov
