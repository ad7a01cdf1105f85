// The mouse on the document-lines sheet: cells, the flank of line boxes,
// the header band (resizing and dragging columns), dragging lines,
// hovering, the wheel and the context-menu request. The capture while a
// button is down is Qt's implicit grab.
#include "ui/forms/Feuille.h"
#include "ui/foundation/Sections.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Travel, in pixels at 96 dpi, that a press must exceed before it becomes a drag of a column or of
// lines; up to that distance it stays a click.
constexpr int Seuil96 = 4;
constexpr int LargeurMin96 = 30;
constexpr int LignesParCranFeuille = 3;

} // namespace

void TZov_Feuille::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const QPoint pt = e->position().toPoint();
    // A press a child left unhandled (the palette's right button) is not the sheet's.
    if (QWidget* enfant = childAt(pt); enfant && enfant != this)
        return;
    const int x = pt.x(), y = pt.y();
    const Qt::MouseButton bouton = e->button();
    // FFocusInterne marks a focus change that the sheet makes itself.
    auto prendreFocus = [this] {
        if (!hasFocus())
            Pendant(FFocusInterne, [this] { setFocus(Qt::MouseFocusReason); });
    };
    auto ouvrirMenuLignes = [this, e] {
        PreparerMenuLignes();
        const QPoint ecran = e->globalPosition().toPoint();
        OuvrirMenu(FMenuLignes, ecran.x(), ecran.y());
    };
    if (y < HauteurEnTete()) {
        if (bouton == Qt::RightButton) {
            OuvrirMenuColonnes(x, y);
            return;
        }
        if (bouton != Qt::LeftButton)
            return;
        // The typing is written or dropped before a resize or a drag changes the place of the
        // columns.
        QuitterSaisie();
        int c = -1;
        bool inverse = false;
        // The edge of a column wins over the column itself, so a press there resizes instead of
        // dragging.
        if (CibleRedimension(x, c, inverse)) {
            FRedim = c;
            FRedimX = x;
            // The width at the press is kept, and each move is computed from it, so rounding does
            // not add up during the drag.
            FRedimLargeur = LargeurColonne(c);
            FRedimInverse = inverse;
            return;
        }
        FRedim = -1;
        const int sous = ColonneSous(x);
        // The column shown first cannot be dragged; DeposerColonne likewise lets nothing drop
        // before it.
        FGlisse = sous < 0 || RangAffiche(sous) == 0 ? -1 : sous;
        FGlisseDepart = x;
        FGlisseActif = false;
        FGlisseCible = -1;
        return;
    }
    const int ligne = LigneSous(y);
    if (DansFlanc(x)) {
        QuitterSaisie();
        prendreFocus();
        if (!EstLigne(ligne))
            return;
        const bool dansSelection = FSelDebut >= 0 && ligne >= SelectionDebut() && ligne <= SelectionFin();
        if (bouton == Qt::RightButton) {
            // A right click inside the selection keeps the whole block for the menu; outside it,
            // the clicked line becomes the selection.
            if (!dansSelection) {
                FSelAncre = ligne;
                PoserSelection(ligne, ligne);
                FColonne = -1;
                ChangerLigneCourante(ligne);
                update();
            }
            ouvrirMenuLignes();
            return;
        }
        if (bouton != Qt::LeftButton)
            return;
        if ((e->modifiers() & Qt::ShiftModifier) && FSelAncre >= 0) {
            PoserSelection(FSelAncre, ligne);
        } else if (!FLectureSeule && dansSelection) {
            // A press inside the selection may start a drag of the block, so the selection is left
            // alone for now. If the mouse does not travel, mouseReleaseEvent reduces it to the
            // clicked line.
            FTraineDebut = SelectionDebut();
            FTraineFin = SelectionFin();
            FTraineLigne = ligne;
            FTraineY = y;
            FTraineActif = false;
            FTraineCible = -1;
            return;
        } else {
            FSelAncre = ligne;
            PoserSelection(ligne, ligne);
        }
        // With whole lines selected there is no current cell, hence -1.
        FColonne = -1;
        ChangerLigneCourante(ligne);
        FSelectionSouris = true;
        update();
        return;
    }
    if (bouton == Qt::RightButton) {
        QuitterSaisie();
        prendreFocus();
        if (!EstLigne(ligne))
            return;
        // A right click makes the cell current without opening its editor, and falls back on
        // column 0 when no column lies under the pointer.
        FColonne = std::max(ColonneSous(x), 0);
        ChangerLigneCourante(ligne);
        EffacerSelection();
        update();
        ouvrirMenuLignes();
        return;
    }
    if (bouton != Qt::LeftButton)
        return;
    // With an editor open the focus is left to the steps below, which either move to another cell
    // or give it back to the editor.
    if (!FEnEdition)
        prendreFocus();
    if (EstLigne(ligne)) {
        int ll = -1, lc = -1;
        if (SurLoupe(x, y, ll, lc)) {
            // In the cell being edited the search starts from the typed text. Elsewhere the cursor
            // goes there first, and the search starts only if the move really ended on that cell.
            if (FEnEdition && ll == FLigne && lc == FColonne) {
                LancerRecherche(ll, lc);
            } else {
                AllerA(ll, lc, true);
                if (FLigne == ll && FColonne == lc)
                    LancerRecherche(ll, lc);
            }
            return;
        }
        int c = ColonneSous(x);
        // A frozen title (a vehicle's, which may appear under the pointer as
        // the customer is chosen) passes the click to the line it heads.
        int cible = ligne;
        if (FLignes[ligne].TypeLigne == lfTitre && !CelluleModifiable(ligne, ColonneDesignation()) && EstLigne(ligne + 1))
            cible = ligne + 1;
        // A click on the cell already being edited, or on its line outside any column, only gives
        // the focus back, so the typing is neither written nor selected again.
        if (!FEnEdition || cible != FLigne || (c != -1 && c != FColonne)) {
            // On lines that are not ordinary ones, a click in whatever column goes to the
            // designation.
            if (FLignes[cible].TypeLigne != lfNormale)
                c = ColonneDesignation();
            AllerA(cible, c, true);
            // That click opened the editor with the value selected: the next one places the caret.
            if (EditeurCourant() == 1)
                FEdit->ClicOuvrant();
        } else {
            FocaliserEditeur();
        }
        return;
    }
    // A click below the lines goes to the last one, and AllerA then adds blank lines after it.
    if (y >= HauteurEnTete() && y < BasUtile() && NbLignes() > 0) {
        QuitterSaisie();
        const int derniere = NbLignes() - 1;
        AllerA(derniere, PremiereColonneModifiable(derniere), true);
    }
}

void TZov_Feuille::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const QPoint pt = e->position().toPoint();
    // The gesture chosen at the press keeps the mouse until the release: each branch returns, so
    // hovering is not updated during a drag.
    if (FRedim >= 0) {
        const int dpi = PixelsParPouce(this);
        const int distance = FRedimInverse ? FRedimX - pt.x() : pt.x() - FRedimX;
        const int pixels = std::max(FRedimLargeur + distance, E(LargeurMin96));
        // Widths are stored at 96 dpi, so the screen pixels are converted back: 150 pixels at 144
        // dpi are stored as 100. The floor is applied again because rounding could fall below it.
        FColonnes[FRedim].Largeur = std::max(int(std::lround(pixels * 96.0 / dpi)), LargeurMin96);
        // The wrapping of the designations depends on the width, so the measured heights no longer
        // hold.
        OublierHauteurs();
        PlacerEditeur();
        update();
        return;
    }
    if (FGlisse >= 0) {
        // Once passed, the threshold is not tested again: coming back near the start does not turn
        // the drag into a click.
        if (!FGlisseActif && std::abs(pt.x() - FGlisseDepart) > E(Seuil96))
            FGlisseActif = true;
        if (FGlisseActif) {
            const int cible = RangSous(pt.x());
            if (cible != FGlisseCible) {
                FGlisseCible = cible;
                update();
            }
        }
        return;
    }
    if (FTraineDebut >= 0) {
        if (!FTraineActif && std::abs(pt.y() - FTraineY) > E(Seuil96)) {
            FTraineActif = true;
            setCursor(Qt::SizeVerCursor);
        }
        if (FTraineActif) {
            const int cible = CibleTraine(pt.y());
            if (cible != FTraineCible) {
                FTraineCible = cible;
                update();
            }
        }
        return;
    }
    if (FSelectionSouris && (e->buttons() & Qt::LeftButton) && FSelAncre >= 0) {
        // The pointer is held between the header and the last usable row, so a drag beyond them
        // still selects up to the edge. The inner max keeps the bounds in order, as std::clamp
        // requires.
        const int ligne = LigneSous(std::clamp(pt.y(), HauteurEnTete(), std::max(HauteurEnTete(), BasUtile() - 1)));
        if (EstLigne(ligne) && ligne != FSelFin) {
            PoserSelection(FSelAncre, ligne);
            ChangerLigneCourante(ligne);
            update();
        }
        return;
    }
    SurvolerA(pt);
}

void TZov_Feuille::SurvolerA(const QPoint& pt)
{
    const int x = pt.x(), y = pt.y();
    int l = -1, c = -1;
    const bool loupe = y >= HauteurEnTete() && SurLoupe(x, y, l, c);
    Qt::CursorShape forme = Qt::ArrowCursor;
    if (y < HauteurEnTete()) {
        int r = -1;
        bool inverse = false;
        if (CibleRedimension(x, r, inverse))
            forme = Qt::SplitHCursor;
    } else if (!DansFlanc(x)) {
        const int ligne = LigneSous(y), col = ColonneSous(x);
        if (loupe)
            forme = Qt::PointingHandCursor;
        else if (EstLigne(ligne) && CelluleModifiable(ligne, col))
            forme = FColonnes[col].TypeColonne == cfListe ? Qt::PointingHandCursor : Qt::IBeamCursor;
    }
    if (cursor().shape() != forme)
        setCursor(forme);
    // Stored as column then line, with (-1, -1) for none, so one comparison detects a change of
    // either.
    const QPoint survol = loupe ? QPoint(c, l) : QPoint(-1, -1);
    bool repeindre = false;
    if (survol != FSurvolLoupe) {
        FSurvolLoupe = survol;
        repeindre = true;
    }
    const int ligne = LigneSous(y);
    if (ligne != FLigneSurvol) {
        FLigneSurvol = ligne;
        repeindre = true;
    }
    const int col = y < HauteurEnTete() ? -1 : ColonneSous(x);
    if (col != FColSurvol) {
        FColSurvol = col;
        // A change of column alone needs a repaint only when the magnifiers are shown on hover; a
        // change of line always asks for one.
        repeindre = repeindre || Affichage().LoupesAuSurvol;
    }
    if (repeindre)
        update();
}

void TZov_Feuille::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    FSelectionSouris = false;
    if (FTraineDebut >= 0) {
        // Past the threshold the block is dropped; otherwise the press was a click, and the
        // selection shrinks to that line.
        if (FTraineActif) {
            DeposerTraine();
        } else if (EstLigne(FTraineLigne)) {
            FSelAncre = FTraineLigne;
            PoserSelection(FTraineLigne, FTraineLigne);
            FColonne = -1;
            ChangerLigneCourante(FTraineLigne);
        }
        FTraineDebut = FTraineFin = FTraineLigne = -1;
        FTraineActif = false;
        FTraineCible = -1;
        unsetCursor();
        update();
    } else if (FRedim >= 0) {
        FRedim = -1;
        unsetCursor();
        // The owner hears of the new width once, at the release, not at each move.
        if (OnColonnesChangees)
            OnColonnesChangees(this);
    } else if (FGlisse >= 0) {
        if (FGlisseActif)
            DeposerColonne(e->position().toPoint().x());
        FGlisse = -1;
        FGlisseActif = false;
        FGlisseCible = -1;
        update();
    }
}

void TZov_Feuille::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    unsetCursor();
    // Compared before the fields are reset, so leaving a sheet with nothing highlighted costs no
    // repaint.
    const bool change = FLigneSurvol != -1 || FSurvolLoupe != QPoint(-1, -1);
    FSurvolLoupe = QPoint(-1, -1);
    FLigneSurvol = -1;
    FColSurvol = -1;
    if (change)
        update();
}

void TZov_Feuille::wheelEvent(QWheelEvent* e)
{
    e->accept();
    // Fine wheels and touchpads send less than a notch at a time, so the remainder is carried
    // over: three steps of 50 make 150, which scrolls one notch and keeps 30. Division truncates
    // towards zero, so the other direction behaves alike.
    FMoletteReste += e->angleDelta().y();
    const int crans = FMoletteReste / 120;
    FMoletteReste -= crans * 120;
    if (crans == 0)
        return;
    for (int i = 0; i < std::abs(crans); ++i) {
        // A negative count scrolls down; the first line shown stays between 0 and the last line.
        if (crans < 0 && FPremiereLigne < NbLignes() - 1)
            FPremiereLigne = std::min(FPremiereLigne + LignesParCranFeuille, NbLignes() - 1);
        else if (crans > 0 && FPremiereLigne > 0)
            FPremiereLigne = std::max(FPremiereLigne - LignesParCranFeuille, 0);
    }
    MajBarre();
    ReplacerEditeur();
    update();
}

void TZov_Feuille::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    // Right clicks were already served by mousePressEvent; only the request from the keyboard
    // opens the menu here, under the box of the current line.
    if (e->reason() != QContextMenuEvent::Keyboard || !EstLigne(FLigne))
        return;
    QuitterSaisie();
    PreparerMenuLignes();
    const QRect boite = RectDuFlanc(FLigne);
    const QPoint ecran = mapToGlobal(QPoint(boite.left(), boite.top() + boite.height()));
    OuvrirMenu(FMenuLignes, ecran.x(), ecran.y());
}

int TZov_Feuille::CibleTraine(int y)
{
    // The pointer is held inside the area of the lines, so a drop above or below it still finds a
    // place.
    const int yy = std::clamp(y, HauteurEnTete(), std::max(HauteurEnTete(), height() - HauteurMessage() - 1));
    const int ligne = LigneSous(yy);
    if (ligne < 0)
        return NbLignes();
    return yy < HautDeLigne(ligne) + HauteurLigne(ligne) / 2 ? ligne : ligne + 1;
}

void TZov_Feuille::DeposerTraine()
{
    const int cible = FTraineCible, debut = FTraineDebut, fin = FTraineFin;
    // A drop inside the block or against either of its edges would leave the order as it is.
    if (cible == -1 || debut == -1 || (debut <= cible && cible <= fin + 1))
        return;
    // Downwards, the place counts the lines of the block itself. Block 2 to 4 dropped at 7 moves
    // by 2 and ends on 4 to 6; dropped at 0, it moves by -2.
    const int delta = cible > fin ? cible - fin - 1 : cible - debut;
    if (delta != 0)
        DeplacerLignes(debut, fin, delta);
}

void TZov_Feuille::DeposerColonne(int x)
{
    VerifierOrdre();
    const int de = RangAffiche(FGlisse);
    const int vers = std::max(RangSous(x), 1);
    // Dropping a column on its own rank or just after itself changes nothing.
    if (de < 1 || vers == de || vers == de + 1)
        return;
    const int c = FOrdre[de];
    FOrdre.remove(de);
    // Removing the column shifts those after it one rank to the left. In A B C D, moving B from
    // rank 1 to rank 3 inserts it at 2 and gives A C B D.
    FOrdre.insert(de < vers ? vers - 1 : vers, c);
    OublierHauteurs();
    MajBarre();
    ReplacerEditeur();
    update();
    if (OnColonnesChangees)
        OnColonnesChangees(this);
}

} // namespace zov
