/*
 * Paints a list of named settings and lets the user edit them in place. Definir loads the rows and
 * selects the first; after that, values change through PoserValeur alone, whether they come from
 * the pick list, the number field or a caller. The current row, FIndex, is what both editors write
 * to, so they are closed before the rows or the selection change. Mouse and keyboard both end in
 * Derouler, which picks the editor that fits the row. The owner learns of changes through
 * OnSelection and OnChange.
 */
#include "screens/29-settings/GrilleProprietes.h"

#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace zov {

namespace {

// 12.5 becomes "12.5000" and is trimmed to "12.5"; 3 becomes "3.0000" and ends as "3".
QString VersTexte(double v)
{
    // Invariant "0.####": a point, up to four decimals, no grouping.
    QString s = QString::number(v, 'f', 4);
    // Trimming stops once the point itself has gone, so 100 keeps its zeros and stays "100".
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    // A tiny negative such as -0.00001 rounds to "-0.0000" and would otherwise be stored as "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

TxGrilleProprietes::TxGrilleProprietes(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background with this flag, so paintEvent must fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    FPopup = new TxPopupListe(this);
    FPopup->OnFerme = [this](QObject*) { PopupFerme(); };
}

int TxGrilleProprietes::HauteurEntete() const { return E(32); }
int TxGrilleProprietes::HauteurRangee() const { return E(28); }
// The caption column takes 58 % of the width: a grid 500 pixels wide has its value column start at
// x = 290.
int TxGrilleProprietes::LargeurLibelles() const { return int(std::lround(width() * 58.0 / 100.0)); }

QRect TxGrilleProprietes::RectLigne(int index) const
{
    // QRect built from two corners includes both, hence the -1. With a 32-pixel header and
    // 28-pixel rows, row 1 covers y 60 to 87 and shares no pixel with row 2.
    return QRect(QPoint(0, HauteurEntete() + index * HauteurRangee()),
                 QPoint(width() - 1, HauteurEntete() + (index + 1) * HauteurRangee() - 1));
}

QRect TxGrilleProprietes::RectValeur(int index) const
{
    QRect r = RectLigne(index);
    r.setLeft(LargeurLibelles());
    return r;
}

int TxGrilleProprietes::LigneEn(int y) const
{
    // The header needs its own test: integer division truncates toward zero, so y = 10 would give
    // (10 - 32) / 28 = 0 and hit the first row.
    if (y < HauteurEntete())
        return -1;
    const int i = (y - HauteurEntete()) / HauteurRangee();
    return i < NbLignes() ? i : -1;
}

bool TxGrilleProprietes::LigneModifiable(int index) const
{
    // The range test comes before the row is read, so callers may pass -1 or the result of LigneEn
    // unchecked.
    return isEnabled() && !FLectureSeule && index >= 0 && index < NbLignes() && !FLignes[index].LectureSeule;
}

int TxGrilleProprietes::HauteurSouhaitee() const { return HauteurEntete() + NbLignes() * HauteurRangee() + 2; }

// The pick list and number field are closed while the old rows are still there, because their
// closing code works on FIndex and FLignes.
void TxGrilleProprietes::Definir(const QVector<TxLignePreference>& lignes)
{
    if (FPopup->Ouvert())
        FPopup->Fermer(false);
    FinEdition();
    FLignes = lignes;
    FSurvol = -1;
    // Going through -1 makes SetIndex(0) below count as a change, so OnSelection fires even if row
    // 0 was already selected. With no rows SetIndex would return early, which is why the empty
    // case calls OnSelection itself.
    FIndex = -1;
    setFixedHeight(HauteurSouhaitee());
    update();
    if (!FLignes.isEmpty())
        SetIndex(0);
    else if (OnSelection)
        OnSelection(this);
}

TxLignePreference TxGrilleProprietes::Ligne(int index) const
{
    return index >= 0 && index < NbLignes() ? FLignes[index] : TxLignePreference();
}

// Read-only state is not checked here, so code can still set a value the user cannot edit. A value
// differing merely in case is dropped and the old spelling stays.
void TxGrilleProprietes::PoserValeur(int index, const QString& valeur)
{
    if (index < 0 || index >= NbLignes() || FLignes[index].Valeur.compare(valeur, Qt::CaseInsensitive) == 0)
        return;
    FLignes[index].Valeur = valeur;
    update();
    if (OnChange)
        OnChange(this);
}

void TxGrilleProprietes::SetIndex(int valeur)
{
    if (valeur < 0 || valeur >= NbLignes())
        valeur = -1;
    if (valeur == FIndex)
        return;
    // Must precede the change of FIndex, otherwise the open number field would go on writing into
    // the newly selected row.
    FinEdition();
    FIndex = valeur;
    update();
    if (OnSelection)
        OnSelection(this);
}

void TxGrilleProprietes::SetLectureSeule(bool v)
{
    if (v == FLectureSeule)
        return;
    FLectureSeule = v;
    update();
}

// Opens the editor of the current row: the number field for a number, the pick list for a row with
// choices, nothing for a row with neither.
void TxGrilleProprietes::Derouler()
{
    if (FIndex < 0 || !LigneModifiable(FIndex) || FPopup->Ouvert())
        return;
    const TxLignePreference& l = FLignes[FIndex];
    if (l.Def.Nombre) {
        EditerNombre();
        return;
    }
    if (l.Def.Choix.isEmpty())
        return;
    FPopup->Definir(l.Def.Choix, false, false);
    FPopup->Filtrer(QString());
    // A stored value that matches no choice leaves the list pointing at its first entry.
    int pointe = 0;
    for (int i = 0; i < l.Def.Choix.size(); ++i)
        if (l.Def.Choix[i].Code.compare(l.Valeur, Qt::CaseInsensitive) == 0) {
            pointe = i;
            break;
        }
    FPopup->Pointer(pointe);
    const QRect cellule = RectValeur(FIndex);
    // The list is at least E(220) wide, so a narrow value column does not squeeze its entries.
    FPopup->Ouvrir(this, cellule, std::max(cellule.width(), E(220)), FPopup->HauteurSouhaitee());
    update();
}

void TxGrilleProprietes::PopupFerme()
{
    // A dismissed list leaves the row untouched; an accepted one stores the code of the pointed
    // entry, provided there is one.
    if (FPopup->Valide() && FIndex >= 0) {
        const int e = FPopup->ElementPointe();
        const auto& choix = FLignes[FIndex].Def.Choix;
        if (e >= 0 && e < choix.size())
            PoserValeur(FIndex, choix[e].Code);
    }
    update();
}

void TxGrilleProprietes::EditerNombre()
{
    if (FIndex < 0 || !LigneModifiable(FIndex) || FEnEdition)
        return;
    // The field is created on first use, then kept and set up again for whichever number row is
    // opened next.
    if (!FEditeur) {
        FEditeur = new TZov_Nombre(this);
        FEditeur->setObjectName(QStringLiteral("EditeurNombre"));
        FEditeur->SetCompact(true);
        FEditeur->SetAvecGroupes(false);
        FEditeur->OnChange = [this](QObject*) { EditeurChange(); };
        FEditeur->OnValider = [this](QObject*) { FinEdition(); };
        FEditeur->hide();
    }
    // The limits are set while FEnEdition is still false, so if the field reports a change because
    // its previous value no longer fits, EditeurChange ignores it.
    const TxDefinitionPreference& d = FLignes[FIndex].Def;
    FEditeur->SetDecimales(d.Decimales);
    FEditeur->SetMinimum(d.Minimum);
    FEditeur->SetMaximum(d.Maximum);
    FEditeur->SetUnite(d.Unite);
    // Text that cannot be read as a number opens the field at 0.
    double v = 0;
    if (!d.VersNombre(FLignes[FIndex].Valeur, v))
        v = 0;
    // From here on, changes reported by the field reach the row, including one that SetValeur
    // itself might raise.
    FEnEdition = true;
    FEditeur->SetValeur(v);
    PlacerEditeur();
    FEditeur->show();
    FEditeur->Focaliser();
    update();
}

// Needs an existing field and a valid FIndex. The field is inset by E(4) at the sides and E(2)
// above and below, so the cell's lines stay visible around it.
void TxGrilleProprietes::PlacerEditeur()
{
    const QRect c = RectValeur(FIndex);
    FEditeur->setGeometry(c.left() + E(4), c.top() + E(2), c.width() - E(8), c.height() - E(4));
}

void TxGrilleProprietes::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The value column follows the width: an open number field stays over its cell.
    if (FEnEdition && FIndex >= 0)
        PlacerEditeur();
}

// The row follows the field at every reported change, so closing the field has nothing left to
// save and cannot undo what was typed.
void TxGrilleProprietes::EditeurChange()
{
    if (FEnEdition && FIndex >= 0)
        PoserValeur(FIndex, VersTexte(FEditeur->Valeur()));
}

// Harmless when no field is open, so callers need not check first.
void TxGrilleProprietes::FinEdition()
{
    if (!FEnEdition)
        return;
    // Cleared before hiding, so a change reported while the field loses focus is no longer
    // written.
    FEnEdition = false;
    FEditeur->hide();
    // Focus returns to the grid so that the arrow keys go on working after a number is entered.
    if (isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus();
    update();
}

// Closes the list without taking its pointed entry; a number already typed stays in the row.
void TxGrilleProprietes::Enrouler()
{
    if (FPopup->Ouvert())
        FPopup->Fermer(false);
    FinEdition();
}

bool TxGrilleProprietes::EstDeroule() const { return FPopup->Ouvert() || FEnEdition; }

void TxGrilleProprietes::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    const int w = width();
    p.fillRect(rect(), VersQColor(c.Surface));
    const int he = HauteurEntete();
    const int bord = LargeurLibelles();
    // Header.
    p.fillRect(QRect(0, 0, w, he), VersQColor(c.SurfaceSurvol));
    p.setPen(VersQColor(c.BordureForte));
    p.drawLine(0, he - 1, w - 1, he - 1);
    const int ppp = PixelsParPouce(this);
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.TexteFaible, ppp);
    p.drawText(QRect(E(10), 0, bord - E(4) - E(10), he), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               Traduire(QStringLiteral("Libellé")));
    p.drawText(QRect(bord + E(10), 0, w - E(10) - bord - E(10), he), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               Traduire(QStringLiteral("Valeur")));
    p.setPen(VersQColor(c.Bordure));
    p.drawLine(bord, E(8), bord, he - E(8));
    // Rows.
    for (int i = 0; i < NbLignes(); ++i) {
        const QRect r = RectLigne(i);
        // Selection wins over hover when the pointer is on the current row.
        const TColor fond = i == FIndex ? c.AccentPale : (i == FSurvol ? c.SurfaceEnfoncee : c.Surface);
        p.fillRect(r, VersQColor(fond));
        p.setPen(VersQColor(c.Bordure));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(bord, r.top(), bord, r.bottom());
        const bool modifiable = LigneModifiable(i);
        const TxLignePreference& l = FLignes[i];
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, modifiable ? c.Texte : c.TexteFaible, ppp);
        const QRect zoneLibelle(E(10), r.top(), bord - E(6) - E(10), r.height());
        p.drawText(zoneLibelle, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(l.Def.Libelle, Qt::ElideRight, zoneLibelle.width()));
        // The value text stops short of the chevron where one is drawn. Unscaled at width 500, the
        // glyph starts at 476 and the text ends at 472; without a chevron it may run to 490.
        int finValeur = w - E(10);
        if (modifiable && !l.Def.Nombre) {
            const QRect zoneGlyphe(w - E(24), r.top(), E(14), r.height());
            DessinerGlyphe(p, GlypheChevronBas, zoneGlyphe, E(10), c.TexteFaible);
            finValeur = zoneGlyphe.left() - E(4);
        }
        if (i == FIndex)
            PreparerPolice(p, Polices().Nom, Polices().Taille, true, modifiable ? c.Accent : c.TexteFaible, ppp);
        else
            PreparerPolice(p, Polices().Nom, Polices().Taille, false, modifiable ? c.Texte : c.TexteFaible, ppp);
        // In a very narrow grid the remaining width could fall below zero, so it is held at 0.
        const QRect zoneValeur(bord + E(10), r.top(), std::max(finValeur - bord - E(10), 0), r.height());
        p.drawText(zoneValeur, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(l.Def.LibelleDe(l.Valeur), Qt::ElideRight, zoneValeur.width()));
        if (i == FIndex && hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing, true);
            QPen stylo(VersQColor(c.Accent));
            stylo.setWidthF(1.2);
            p.setPen(stylo);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r.adjusted(1, 1, -1, -1)), 2, 2);
            // Switched off again so that the straight lines of the following rows stay sharp.
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

void TxGrilleProprietes::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const int i = LigneEn(int(e->position().y()));
    if (i >= 0)
        SetIndex(i);
    // A press on an editable value arms the opening, and the release carries it out. Computed
    // after SetIndex, so FIndex is already the pressed row.
    FClicValeur = i >= 0 && e->position().x() >= LargeurLibelles() && LigneModifiable(i);
}

void TxGrilleProprietes::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (!FClicValeur)
        return;
    FClicValeur = false;
    // Releasing on another row or over the captions cancels the opening, since FIndex still names
    // the row that was pressed.
    if (e->button() == Qt::LeftButton && e->position().x() >= LargeurLibelles() && LigneEn(int(e->position().y())) == FIndex)
        Derouler();
}

void TxGrilleProprietes::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const int i = LigneEn(int(e->position().y()));
    if (i != FSurvol) {
        FSurvol = i;
        update();
    }
    setCursor(i >= 0 && e->position().x() >= LargeurLibelles() && LigneModifiable(i) ? Qt::PointingHandCursor
                                                                                    : Qt::ArrowCursor);
}

void TxGrilleProprietes::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (FSurvol != -1) {
        FSurvol = -1;
        update();
    }
}

// While the list is open the keys steer it and the grid's selection stays put. Keys marked as not
// handled go to QWidget, which lets the parent have them; Escape with no list open can thus still
// reach a surrounding dialog.
void TxGrilleProprietes::keyPressEvent(QKeyEvent* e)
{
    const bool ouverte = FPopup->Ouvert();
    bool traitee = true;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ouverte)
            FPopup->Fermer(true);
        else
            Derouler();
        break;
    case Qt::Key_Space:
        if (ouverte)
            traitee = false;
        else
            Derouler();
        break;
    case Qt::Key_F4:
        if (ouverte)
            FPopup->Fermer(false);
        else
            Derouler();
        break;
    case Qt::Key_Escape:
        if (ouverte)
            FPopup->Fermer(false);
        else
            traitee = false;
        break;
    // At the first row the key is still consumed, so the parent does not react to it; Down behaves
    // the same at the last row.
    case Qt::Key_Up:
        if (ouverte)
            FPopup->Deplacer(-1);
        else if (FIndex >= 1)
            SetIndex(FIndex - 1);
        break;
    case Qt::Key_Down:
        if (ouverte)
            FPopup->Deplacer(1);
        else if (FIndex < 0)
            SetIndex(0);
        else if (FIndex + 1 < NbLignes())
            SetIndex(FIndex + 1);
        break;
    case Qt::Key_PageUp:
        if (ouverte)
            FPopup->Deplacer(-10);
        else
            traitee = false;
        break;
    case Qt::Key_PageDown:
        if (ouverte)
            FPopup->Deplacer(10);
        else
            traitee = false;
        break;
    case Qt::Key_Home:
        if (ouverte)
            traitee = false;
        else
            SetIndex(NbLignes() > 0 ? 0 : -1);
        break;
    case Qt::Key_End:
        // With no rows this passes -1, which SetIndex takes as no selection.
        if (ouverte)
            traitee = false;
        else
            SetIndex(NbLignes() - 1);
        break;
    default:
        traitee = false;
    }
    if (traitee)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TxGrilleProprietes::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // The focus frame depends on hasFocus(), so gaining or losing focus needs a repaint.
    update();
}

void TxGrilleProprietes::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TxGrilleProprietes::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    QScrollArea* boite = nullptr;
    // Finds the nearest enclosing scroll area, however many widgets lie between.
    for (QWidget* w = parentWidget(); w && !boite; w = w->parentWidget())
        boite = qobject_cast<QScrollArea*>(w);
    if (!boite || delta == 0) {
        QWidget::wheelEvent(e);
        return;
    }
    QScrollBar* barre = boite->verticalScrollBar();
    // One wheel event moves three rows whatever the size of its delta: 84 pixels with 28-pixel
    // rows, upward for a positive delta. The scroll bar clamps the result to its range.
    barre->setValue(barre->value() + (delta > 0 ? -1 : 1) * 3 * HauteurRangee());
    e->accept();
}

} // namespace zov
