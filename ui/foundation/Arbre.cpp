/*
 * Draws a two-level list as flat rows, where headings (Branche) separate the entries that can be
 * chosen, and handles its mouse and keyboard. Mouse and keys both end in SetIndex, the one place
 * that moves the selection and calls OnSelection; it never leaves the selection on a heading.
 * FIndex and FSurvol are row numbers into FEntrees, or -1 for none, so replacing the entries
 * resets both.
 */
#include "ui/foundation/Arbre.h"
#include "ui/foundation/Dessin.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace zov {

TxArbreThemes::TxArbreThemes(QWidget* parent) : QWidget(parent)
{
    // The opaque flag means Qt no longer clears the background, so paintEvent must cover the whole
    // rectangle. Mouse tracking delivers moves without a button held, which the hover needs.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

// The selection is dropped without calling OnSelection; the caller chooses an entry afterwards if
// it wants one.
void TxArbreThemes::Definir(const QVector<TxEntreeArbre>& entrees)
{
    FEntrees = entrees;
    FIndex = -1;
    FSurvol = -1;
    update();
}

int TxArbreThemes::PremierTheme() const
{
    for (int i = 0; i < FEntrees.size(); ++i)
        if (!FEntrees[i].Branche)
            return i;
    return -1;
}

QString TxArbreThemes::CodeChoisi() const { return FIndex >= 0 ? FEntrees[FIndex].Code : QString(); }

// Ignores case and skips headings. An unknown code leaves the current selection as it is.
void TxArbreThemes::Choisir(const QString& code)
{
    for (int i = 0; i < FEntrees.size(); ++i)
        if (!FEntrees[i].Branche && FEntrees[i].Code.compare(code, Qt::CaseInsensitive) == 0) {
            SetIndex(i);
            return;
        }
}

// A heading passes the choice on to the next entry below it. With heading, entry, entry, heading,
// asking for 0 selects 1, while asking for 3 runs off the end and clears the selection, as a
// negative value does.
void TxArbreThemes::SetIndex(int valeur)
{
    const int n = int(FEntrees.size());
    if (valeur >= 0)
        while (valeur < n && FEntrees[valeur].Branche)
            ++valeur;
    if (valeur < 0 || valeur >= n)
        valeur = -1;
    // No change means no notification, so a handler that sets the same entry again does not loop.
    if (valeur == FIndex)
        return;
    FIndex = valeur;
    update();
    if (OnSelection)
        OnSelection(this);
}

int TxArbreThemes::IndiceAuPoint(int y) const
{
    // This test cannot be left to the division, which truncates towards zero: with rows 30 high, a
    // point 5 above the first row would give -5 / 30 = 0 and hit it.
    if (y < E(Haut))
        return -1;
    const int i = (y - E(Haut)) / E(HauteurRangee);
    return i < FEntrees.size() ? i : -1;
}

QRect TxArbreThemes::RectRangee(int index) const
{
    return QRect(E(4), E(Haut) + index * E(HauteurRangee), width() - 2 * E(4), E(HauteurRangee));
}

void TxArbreThemes::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    const TxPolices& po = Polices();
    const int ppp = PixelsParPouce(this);
    QPainter p(this);
    const TColor fond = CouleurFondParent(this, c.Fond);
    RemplirRect(p, rect(), fond);
    const int rayon = E(Mesures().RayonPetit);
    BoiteArrondieSurFond(p, rect(), rayon, fond, c.Surface, c.Bordure, 1.0f);
    const int format = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;
    const QLocale locale;
    for (int i = 0; i < FEntrees.size(); ++i) {
        const TxEntreeArbre& e = FEntrees[i];
        const QRect r = RectRangee(i);
        // Computed by hand because QRect::right() is one pixel less than left plus width.
        const int droite = r.left() + r.width();
        if (e.Branche) {
            const QRect icone(r.left() + E(8), r.top(), E(18), r.height());
            DessinerGlyphe(p, e.Glyphe, icone, E(14), c.TexteFaible);
            const int x = icone.left() + icone.width() + E(8);
            PreparerPolice(p, po.Nom, po.TaillePetite, true, c.TexteFaible, ppp);
            EcrireTexte(p, locale.toUpper(e.Libelle), QRect(x, r.top(), droite - x, r.height()), format);
            // Headings stop here, so they get neither the selected nor the hovered background.
            continue;
        }
        // Selection takes precedence over hover, and its outline shows only with the keyboard
        // focus.
        const bool choisi = i == FIndex;
        if (choisi) {
            RemplirArrondi(p, r, rayon, c.AccentPale);
            if (hasFocus())
                TracerArrondi(p, r, rayon, c.Accent, 1.2f);
        } else if (i == FSurvol) {
            RemplirArrondi(p, r, rayon, c.SurfaceEnfoncee);
        }
        PreparerPolice(p, po.Nom, po.Taille, choisi, choisi ? c.Accent : c.Texte, ppp);
        const int x = r.left() + E(28);
        EcrireTexte(p, e.Libelle, QRect(x, r.top(), droite - E(8) - x, r.height()), format);
    }
}

void TxArbreThemes::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        const int i = IndiceAuPoint(int(e->position().y()));
        // A click on a heading goes through as well, and SetIndex then selects the first entry
        // after it.
        if (i >= 0)
            SetIndex(i);
    }
}

void TxArbreThemes::mouseMoveEvent(QMouseEvent* e)
{
    int i = IndiceAuPoint(int(e->position().y()));
    if (i >= 0 && FEntrees[i].Branche)
        i = -1;
    if (i != FSurvol) {
        FSurvol = i;
        update();
    }
}

// The base handler calls mousePressEvent, so the row under the pointer is already selected when
// OnDblClick runs.
void TxArbreThemes::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

void TxArbreThemes::leaveEvent(QEvent*)
{
    if (FSurvol != -1) {
        FSurvol = -1;
        update();
    }
}

void TxArbreThemes::keyPressEvent(QKeyEvent* e)
{
    const int n = int(FEntrees.size());
    switch (e->key()) {
    case Qt::Key_Down:
        // With nothing selected, Down starts at the first row while Up does nothing. At either end
        // the search finds no entry and the selection stays.
        for (int i = FIndex < 0 ? 0 : FIndex + 1; i < n; ++i)
            if (!FEntrees[i].Branche) {
                SetIndex(i);
                break;
            }
        break;
    case Qt::Key_Up:
        for (int i = FIndex - 1; FIndex >= 0 && i >= 0; --i)
            if (!FEntrees[i].Branche) {
                SetIndex(i);
                break;
            }
        break;
    case Qt::Key_Home: SetIndex(0); break;
    case Qt::Key_End:
        // Searches backwards itself, since SetIndex only skips headings downwards and would clear
        // the selection on a trailing one.
        for (int i = n - 1; i >= 0; --i)
            if (!FEntrees[i].Branche) {
                SetIndex(i);
                break;
            }
        break;
    // Returns before accept(), so keys not used here, such as Escape, can still reach the parent.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void TxArbreThemes::focusInEvent(QFocusEvent* e)
{
    // The outline of the selected row depends on the focus, so both focus events repaint.
    update();
    QWidget::focusInEvent(e);
}

void TxArbreThemes::focusOutEvent(QFocusEvent* e)
{
    update();
    QWidget::focusOutEvent(e);
}

} // namespace zov
