/*
 * Lays out, paints and drives a toolbar whose elements are plain records in one list, with their
 * rectangles in a second list of the same order. Free functions build the records; the bar takes
 * them in batches, then its setters find one by name, change it, and either lay everything out
 * again or only repaint its place. Disposer alone writes the rectangles, which painting, hit tests
 * and hosted controls rely on. Mouse releases and Cliquer meet in Activer, which decides whether
 * an element may act, flips a toggle, then opens the menu or runs the handler.
 */
#include "ui/impression/BarreEdition.h"

#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

TxElementBarre Element(TxSorteElement sorte, const QString& nom, int glyphe, const QString& lettre,
                       const QString& bulle, bool debutGroupe)
{
    TxElementBarre e;
    e.Sorte = sorte;
    e.Nom = nom;
    e.Glyphe = glyphe;
    e.Lettre = lettre;
    e.Bulle = bulle;
    e.DebutGroupe = debutGroupe;
    return e;
}

// Design pixels at 96 dpi, scaled by Px before use. The bar is one button plus a margin above and
// below: 28 + 2 * 6 = 40.
constexpr int CoteBouton = 28, Marge = 6, EcartGroupe = 8;

} // namespace

TxElementBarre ElementIcone(const QString& nom, int glyphe, const QString& lettre, const QString& bulle,
                            bool debutGroupe)
{
    return Element(seBoutonIcone, nom, glyphe, lettre, bulle, debutGroupe);
}

TxElementBarre ElementBascule(const QString& nom, int glyphe, const QString& lettre, const QString& bulle,
                              bool debutGroupe)
{
    return Element(seBascule, nom, glyphe, lettre, bulle, debutGroupe);
}

TxElementBarre ElementBasculeLettre(const QString& nom, const QString& lettre, TxStyleLettre style,
                                    const QString& bulle, bool debutGroupe)
{
    TxElementBarre e = Element(seBascule, nom, 0, lettre, bulle, debutGroupe);
    e.StyleLettre = style;
    return e;
}

TxElementBarre ElementLibelle(const QString& nom, const QString& texte, int largeur, const QString& bulle,
                              bool debutGroupe)
{
    TxElementBarre e = Element(seLibelle, nom, 0, {}, bulle, debutGroupe);
    e.Texte = texte;
    e.Largeur = largeur;
    return e;
}

TxElementBarre ElementControle(const QString& nom, int largeur, const QString& texte, const QString& bulle,
                               bool debutGroupe)
{
    TxElementBarre e = Element(seControle, nom, 0, {}, bulle, debutGroupe);
    e.Texte = texte;
    e.Largeur = largeur;
    return e;
}

TxElementBarre ElementSeparateur() { return Element(seSeparateur, {}, 0, {}, {}, false); }
TxElementBarre ElementRessort() { return Element(seRessort, {}, 0, {}, {}, false); }

TxBarre::TxBarre(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and the hover colour would not
    // follow the pointer.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(Hex(0xF7F8FA)));
    setPalette(pal);
    setFixedHeight(Px(CoteBouton + 2 * Marge));
}

double TxBarre::Echelle() const { return PixelsParPouce(this) / 96.0; }
// nearbyint sends halves to the even number under the default rounding mode: at scale 1.25, 6
// gives 7.5 and so 8, while 2 gives 2.5 and so 2.
int TxBarre::Px(double v) const { return int(std::nearbyint(v * Echelle())); }

void TxBarre::AjouterTous(const QVector<TxElementBarre>& elements)
{
    FElements += elements;
    Disposer();
    update();
}

// The first element of that name wins. A blank name never matches, which keeps unnamed separators
// and springs out of reach of the setters.
int TxBarre::Indice(const QString& nom) const
{
    if (nom.isEmpty())
        return -1;
    for (int i = 0; i < FElements.size(); ++i)
        if (FElements[i].Nom == nom)
            return i;
    return -1;
}

// Points into FElements: adding elements may move the storage, so the pointer must not be kept
// across AjouterTous.
const TxElementBarre* TxBarre::Element(const QString& nom) const
{
    const int i = Indice(nom);
    return i < 0 ? nullptr : &FElements[i];
}

void TxBarre::DefinirClic(const QString& nom, std::function<void()> action)
{
    if (const int i = Indice(nom); i >= 0)
        FElements[i].SurClic = std::move(action);
}

void TxBarre::Heberger(const QString& nom, QWidget* controle)
{
    const int i = Indice(nom);
    if (i < 0 || !controle)
        return;
    // A child widget covers its part of the bar and gets the pointer there itself, so it carries
    // its own copy of the tooltip. Changing the parent also hides a widget, hence the show()
    // below.
    controle->setParent(this);
    controle->setToolTip(FElements[i].Bulle);
    FElements[i].Controle = controle;
    controle->setEnabled(FElements[i].Actif);
    controle->show();
    Disposer();
}

void TxBarre::DefinirMenu(const QString& nom, QMenu* menu)
{
    if (const int i = Indice(nom); i >= 0)
        FElements[i].Menu = menu;
}

void TxBarre::DefinirActif(const QString& nom, bool actif)
{
    const int i = Indice(nom);
    if (i < 0 || FElements[i].Actif == actif)
        return;
    FElements[i].Actif = actif;
    if (FElements[i].Controle)
        FElements[i].Controle->setEnabled(actif);
    // Neither the enabled state nor the tick changes a width, so repainting this one rectangle is
    // enough; no new layout is needed.
    update(FRects.value(i));
}

void TxBarre::DefinirCoche(const QString& nom, bool coche)
{
    const int i = Indice(nom);
    if (i < 0 || FElements[i].Coche == coche)
        return;
    FElements[i].Coche = coche;
    update(FRects.value(i));
}

void TxBarre::DefinirVisible(const QString& nom, bool visible)
{
    const int i = Indice(nom);
    if (i < 0 || FElements[i].Visible == visible)
        return;
    FElements[i].Visible = visible;
    if (FElements[i].Controle)
        FElements[i].Controle->setVisible(visible);
    // Hiding or showing shifts whatever stands after the element, so the whole bar is laid out and
    // painted again.
    Disposer();
    update();
}

// Only a text button takes its width from its text; a label or a hosted control keeps the width it
// was declared with.
void TxBarre::DefinirTexte(const QString& nom, const QString& texte)
{
    const int i = Indice(nom);
    if (i < 0 || FElements[i].Texte == texte)
        return;
    FElements[i].Texte = texte;
    Disposer();
    update();
}

QRect TxBarre::RectElement(const QString& nom) const
{
    const int i = Indice(nom);
    return i < 0 || !FElements[i].Visible ? QRect() : FRects.value(i);
}

QSize TxBarre::sizeHint() const
{
    int l = 0;
    // QRect::right() is the last pixel inside the rectangle, so the width used is one more.
    for (const QRect& r : FRects)
        l = std::max(l, r.right() + 1);
    return {l + Px(Marge), Px(CoteBouton + 2 * Marge)};
}

// Places the elements from left to right, then moves the end of the row for a spring. At 96 dpi
// the first button stands at x = 6 and the next at 6 + 28 + 2 = 36; a group start adds 8 before
// its element. Must run after a change of list, visibility, text or width.
void TxBarre::Disposer()
{
    FRects.resize(FElements.size());
    const int cote = Px(CoteBouton), haut = Px(Marge);
    int x = Px(Marge), ressort = -1;
    for (int i = 0; i < FElements.size(); ++i) {
        const TxElementBarre& e = FElements[i];
        if (!e.Visible) {
            // A hidden element keeps its index but gets a null rectangle and takes no room, so
            // both lists stay aligned.
            FRects[i] = QRect();
            continue;
        }
        if (e.DebutGroupe)
            x += Px(EcartGroupe);
        int l = cote;
        switch (e.Sorte) {
        case seSeparateur:
            l = Px(9);
            break;
        case seRessort:
            l = 0;
            // With several springs the last visible one counts, and the others have no width.
            ressort = i;
            break;
        case seLibelle:
        case seControle:
            l = Px(e.Largeur > 0 ? e.Largeur : 80);
            break;
        case seBoutonTexte:
            l = std::max(cote, fontMetrics().horizontalAdvance(e.Texte) + Px(16));
            break;
        default:
            break;
        }
        FRects[i] = QRect(x, haut, l, cote);
        x += l + Px(2);
    }
    // what follows the spring stands at the right edge
    if (ressort >= 0) {
        // The free room is what remains once the right margin is kept: with a width of 400 and x
        // at 200, 400 - 6 - 200 = 194. When nothing is left the row stays packed and runs past the
        // edge.
        const int reste = width() - Px(Marge) - x;
        if (reste > 0)
            for (int i = ressort; i < FElements.size(); ++i)
                if (!FRects[i].isNull())
                    FRects[i].translate(reste, 0);
    }
    for (int i = 0; i < FElements.size(); ++i)
        if (QWidget* c = FElements[i].Controle)
            c->setGeometry(FRects[i].adjusted(0, Px(2), 0, -Px(2)));
}

void TxBarre::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The spring's shift depends on the width, so each resize starts again from the packed row.
    Disposer();
}

// Also returns labels, separators and disabled elements, which the tooltip needs; Activer refuses
// those that cannot act.
int TxBarre::ElementSous(const QPoint& p) const
{
    for (int i = 0; i < FRects.size(); ++i)
        if (FElements[i].Visible && FRects[i].contains(p))
            return i;
    return -1;
}

void TxBarre::Activer(int i)
{
    if (i < 0 || i >= FElements.size())
        return;
    TxElementBarre& e = FElements[i];
    if (!e.Actif || !e.Visible || e.Sorte == seSeparateur || e.Sorte == seRessort || e.Sorte == seLibelle
        || e.Sorte == seControle)
        return;
    // Flipped before the handler runs, so that the handler reads the new state.
    if (e.Sorte == seBascule)
        e.Coche = !e.Coche;
    // Recorded before the menu or the handler, so either can ask Clique() which element started
    // it.
    FClique = i;
    update(FRects.value(i));
    // A menu takes precedence: an element with both a menu and a handler only opens the menu.
    if (e.Menu) {
        e.Menu->popup(mapToGlobal(FRects[i].bottomLeft()));
        return;
    }
    if (e.SurClic) {
        // The handler may replace its own SurClic or add elements, which would destroy the
        // function being run or leave e dangling; the copy outlives both.
        const auto action = e.SurClic;
        action();
    }
}

void TxBarre::Cliquer(const QString& nom) { Activer(Indice(nom)); }

void TxBarre::mouseMoveEvent(QMouseEvent* e)
{
    const int i = ElementSous(e->position().toPoint());
    if (i != FSurvol) {
        FSurvol = i;
        update();
    }
}

void TxBarre::leaveEvent(QEvent*)
{
    FSurvol = -1;
    update();
}

void TxBarre::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        FPresse = ElementSous(e->position().toPoint());
        update();
    }
}

void TxBarre::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int i = ElementSous(e->position().toPoint());
    // A click counts only when pressed and released on the same element. FPresse is cleared before
    // Activer, so a handler that opens a window does not leave the button drawn as pressed.
    const int presse = FPresse;
    FPresse = -1;
    update();
    if (i >= 0 && i == presse)
        Activer(i);
}

bool TxBarre::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const int i = ElementSous(h->pos());
        // Qt hides the tip once the pointer leaves the rectangle given here, so moving to the next
        // element does not keep the old text.
        if (i >= 0 && !FElements[i].Bulle.isEmpty())
            QToolTip::showText(h->globalPos(), FElements[i].Bulle, this, FRects[i]);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void TxBarre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double ech = Echelle();
    p.fillRect(QRect(0, height() - 1, width(), 1), VersQColor(Hex(0xE4E8ED)));
    for (int i = 0; i < FElements.size(); ++i) {
        const TxElementBarre& e = FElements[i];
        const QRect r = FRects.value(i);
        if (!e.Visible || r.isNull())
            continue;
        const TColor encre = e.Actif ? Hex(0x1B232E) : Hex(0xA7B0BB);
        switch (e.Sorte) {
        case seSeparateur:
            p.fillRect(QRect(r.center().x(), r.top() + Px(4), 1, r.height() - Px(8)), VersQColor(Hex(0xD5DAE1)));
            continue;
        case seRessort:
        case seControle:
            continue;
        case seLibelle:
            PoserPolice(p, PoliceTexte(), 9, false, Hex(0x404A57), ech);
            p.drawText(r.adjusted(Px(4), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, e.Texte);
            continue;
        default:
            break;
        }
        // A tick hides the pressed and hover colours, and a disabled element shows neither of
        // them.
        if (e.Coche)
            p.fillRect(r, VersQColor(e.Actif ? Hex(0xD6E6F8) : Hex(0xECEFF3)));
        else if (e.Actif && (i == FPresse || i == FSurvol))
            p.fillRect(r, VersQColor(i == FPresse ? Hex(0xD6E6F8) : Hex(0xE8EDF3)));
        // Since bottom() is the last row inside, the + 1 keeps the line within the button: at
        // scale 1 a button on rows 6 to 33 gets it on rows 32 and 33.
        if (e.Coche)
            p.fillRect(QRect(r.left(), r.bottom() - Px(2) + 1, r.width(), Px(2)), VersQColor(Hex(0x1F6FC4)));
        if (e.Sorte == seBoutonTexte) {
            PoserPolice(p, PoliceTexte(), 9, false, encre, ech);
            p.drawText(r, Qt::AlignCenter, e.Texte);
        } else if (e.Glyphe > 0) {
            // A glyph wins over the letter, which is drawn only when the glyph code is 0 or less.
            PeindreGlyphe(p, e.Glyphe, r, encre, ech);
        } else {
            QFont f;
            PoserPolice(f, PoliceTexte(), 11, e.StyleLettre == slGras, ech);
            f.setItalic(e.StyleLettre == slItalique);
            f.setUnderline(e.StyleLettre == slSouligne);
            p.setFont(f);
            p.setPen(VersQColor(encre));
            p.drawText(r, Qt::AlignCenter, e.Lettre);
        }
        if (e.Menu) {
            // the small arrow of a button with a menu
            const int x = r.right() - Px(5), y = r.bottom() - Px(6);
            p.setPen(Qt::NoPen);
            p.setBrush(VersQColor(encre));
            // A triangle pointing down, 6 wide and 3 high at scale 1, in the ink of the element so
            // that it greys with it.
            const QPoint t[3] = {{x - Px(3), y}, {x + Px(3), y}, {x, y + Px(3)}};
            p.drawPolygon(t, 3);
        }
    }
}

} // namespace zov
