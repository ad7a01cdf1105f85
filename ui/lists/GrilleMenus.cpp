/*
 * Handles what the list grid does around its rows: column headers, the filter row, the band of
 * grouping chips, the context menus and the layout changes they start. A press in AppuiMenus arms
 * a state held in fields (a resize, a column drag or a chip drag), DeplacementMenus updates it as
 * the pointer moves, and RelachementMenus turns it into a sort, a move, a removal or a grouping.
 * The menus work likewise: the target row, column or group goes into the menu fields first, then
 * the menu is rebuilt from them. The filter editor is one shared line edit, and FColonneEnFiltre
 * holds the visible index of the column it is open on, or -1. The column and grouping changes go
 * to FSource, after which the grid is refreshed or repainted.
 */
#include "ui/lists/GrilleMenus.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Filtre.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Infobulle.h"
#include "ui/lists/Grille.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace zov {

namespace {

// Qt menus read a single & as the mark of a shortcut letter, so text taken from data or titles
// must have it doubled: "R&D" becomes "R&&D" and shows as "R&D".
QString Doubler(QString t) { return t.replace(QStringLiteral("&"), QStringLiteral("&&")); }

} // namespace

// Trims the text and cuts it for use inside a menu entry; an empty one becomes a visible word, so
// the entry never shows empty quotes. A text of 50 characters keeps its first 39 followed by three
// dots, while one of exactly 40 is left whole.
QString TxGrilleListe::LibelleDeMenu(const QString& texte)
{
    QString t = Rogner(texte);
    if (t.isEmpty())
        t = Traduire(QStringLiteral("(vide)"));
    else if (t.size() > 40)
        t = t.left(39) + QStringLiteral("...");
    // Doubling comes after the cut; the other way round, the cut could split a doubled pair and
    // leave a lone & behind.
    return Doubler(t);
}

// ----- Hit tests ------------------------------------------------------------------

TxZoneColonne TxGrilleListe::ColonneSous(int x, int& colonne) const
{
    // A point that hits no column leaves -1 here, and callers test this index rather than the zone
    // alone.
    colonne = -1;
    if (!FSource || x < Marge())
        return TxZoneColonne::zcMarge;
    const int n = FSource->NbColonnesVisibles();
    const int figees = std::min(FColonnesFigees, n);
    const int limite = LimiteFigee();
    // Tries one column, with its left edge included and its right edge excluded, so neighbours
    // never both match. The last E(4) pixels are the resize handle. A miss also returns zcMarge,
    // which is why the loops below look at colonne and not at the returned zone.
    const auto essayer = [&](int i) {
        const int g = GaucheColonne(i), d = g + LargeurColonne(i);
        if (x >= g && x < d) {
            colonne = i;
            return x >= d - E(4) ? TxZoneColonne::zcPoignee : TxZoneColonne::zcCorps;
        }
        return TxZoneColonne::zcMarge;
    };
    // Pinned columns are tried first because scrolled columns can lie beneath them at the same x.
    for (int i = 0; i < figees; ++i)
        if (const auto z = essayer(i); colonne >= 0)
            return z;
    for (int i = figees; i < n; ++i) {
        // A scrolling column that starts left of the pinned limit is passed over.
        if (GaucheColonne(i) < limite)
            continue;
        if (const auto z = essayer(i); colonne >= 0)
            return z;
    }
    return TxZoneColonne::zcMarge;
}

// Finds the grouping chip under the point, and sets croix when the point is in its last E(18)
// pixels, where a press removes the grouping. Returns -1 for none.
int TxGrilleListe::PuceSous(const QPoint& p, bool& croix) const
{
    croix = false;
    if (!FSource)
        return -1;
    // Bounded by both lists, so the returned index is valid in FPuces and in Regroupement() even
    // when their lengths differ.
    const int n = std::min(int(FPuces.size()), int(FSource->Regroupement().size()));
    for (int i = 0; i < n; ++i)
        if (FPuces[i].contains(p)) {
            croix = p.x() >= FPuces[i].x() + FPuces[i].width() - E(18);
            return i;
        }
    return -1;
}

// ----- Mouse ------------------------------------------------------------------------

void TxGrilleListe::AppuiMenus(QMouseEvent* e, bool& traite)
{
    // Every early return below leaves this true, even when nothing was done, as for a right press
    // under the last row. It turns false at the very end, for a press left to the caller.
    traite = true;
    const QPoint pos = e->position().toPoint();
    const int x = pos.x(), y = pos.y();
    if (e->button() == Qt::LeftButton && !FZoneCondition.isEmpty() && FZoneCondition.contains(pos)) {
        if (OnRequete)
            OnRequete(this);
        return;
    }
    const QRect bandeau = ZoneBandeau(), entete = ZoneEnTete(), filtres = ZoneFiltres();
    const bool dansBandeau = FAvecBandeau && bandeau.contains(pos);
    const bool dansEnTete = entete.contains(pos);
    const bool dansFiltres = FAvecFiltre && filtres.contains(pos);
    if (e->button() == Qt::RightButton) {
        // ColonneDuMenu looks at these two before FColMenu, so a value left from an earlier menu
        // would make the new one act on the wrong column.
        FGroupeMenu = -1;
        FColonneMenuRegroupe.clear();
        ColonneSous(x, FColMenu);
        const QPoint global = e->globalPosition().toPoint();
        if (dansBandeau) {
            FLigneMenu = -1;
            FColMenu = -1;
            bool croix = false;
            const int puce = PuceSous(pos, croix);
            if (puce >= 0) {
                // The column is kept by name because a grouped column may be hidden. FColMenu then
                // stays -1, and the name alone still lets the menu offer to ungroup it.
                FColonneMenuRegroupe = FSource->Regroupement()[puce];
                const auto visibles = FSource->ColonnesVisibles();
                FColMenu = -1;
                for (int i = 0; i < visibles.size(); ++i)
                    if (visibles[i]->Nom.compare(FColonneMenuRegroupe, Qt::CaseInsensitive) == 0)
                        FColMenu = i;
            }
            ConstruireMenuEnTete();
            OuvrirMenu(FMenuEnTete, global.x(), global.y());
            return;
        }
        if (dansEnTete || dansFiltres) {
            FLigneMenu = -1;
            ConstruireMenuEnTete();
            OuvrirMenu(FMenuEnTete, global.x(), global.y());
            return;
        }
        const int r = LigneSous(y);
        if (r < 0)
            return;
        const int g = GroupeDeAffichage(r);
        if (g >= 0) {
            FLigneMenu = -1;
            FGroupeMenu = g;
            const TxGroupeListe gr = FSource->Groupe(g);
            FColMenu = -1;
            // Niveau is the depth of the group and indexes the list of grouping columns: with
            // grouping by A then B, a row of level 1 belongs to B. The x position means nothing on
            // a group row, so FColMenu is looked up again from that name.
            if (gr.Niveau < FSource->Regroupement().size()) {
                const auto visibles = FSource->ColonnesVisibles();
                for (int i = 0; i < visibles.size(); ++i)
                    if (visibles[i]->Nom.compare(FSource->Regroupement()[gr.Niveau], Qt::CaseInsensitive) == 0)
                        FColMenu = i;
            }
            ConstruireMenuEnTete();
            OuvrirMenu(FMenuEnTete, global.x(), global.y());
            return;
        }
        const int j = LigneDeAffichage(r);
        FLigneMenu = j;
        // A right press inside a selection keeps it and just moves the current row there, so the
        // menu can act on several rows. Outside it, the row is chosen first.
        if (EstSelectionnee(j)) {
            FLigneCourante = j;
            update();
        } else {
            ChoisirLigne(j, Qt::NoModifier, false);
        }
        ConstruireMenuCellule();
        OuvrirMenu(FMenuCellule, global.x(), global.y());
        return;
    }
    if (dansBandeau) {
        bool croix = false;
        const int puce = PuceSous(pos, croix);
        // The cross acts on the press itself. Elsewhere on the chip the press just arms a drag,
        // which RelachementMenus ends.
        if (puce >= 0 && croix) {
            NePlusRegrouper(FSource->Regroupement()[puce]);
        } else if (puce >= 0) {
            FPuceDeplacee = puce;
            FXAppui = x;
            FPuceEnGlisser = false;
            FRetirerEnGlisser = false;
        }
        return;
    }
    if (dansEnTete) {
        int colonne = -1;
        const TxZoneColonne zone = ColonneSous(x, colonne);
        // From here on FColRedim drives the move handler. FXRedimDepart is in pixels, while
        // FLargeurDepart is the stored column width in 96-per-inch units, and the move handler
        // converts between them.
        if (colonne >= 0 && zone == TxZoneColonne::zcPoignee) {
            FColRedim = colonne;
            FXRedimDepart = x;
            FLargeurDepart = FSource->ColonneVisible(colonne)->Largeur;
        } else if (colonne >= 0) {
            // Whether this is a click that sorts or the start of a drag isn't known yet:
            // FEnGlisser stays false until the pointer has gone far enough. The target starts as
            // the column itself, which means no move.
            FColDeplacee = colonne;
            FColCible = colonne;
            FXAppui = x;
            FEnGlisser = false;
        }
        return;
    }
    if (dansFiltres) {
        int colonne = -1;
        ColonneSous(x, colonne);
        if (colonne >= 0)
            OuvrirEditeurFiltre(colonne);
        return;
    }
    traite = false;
}

// Returns true while a resize, a column drag or a chip drag is under way, and false for plain
// hovering, after setting the cursor and the hover marks.
bool TxGrilleListe::DeplacementMenus(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int x = pos.x(), y = pos.y();
    const bool surCondition = !FZoneCondition.isEmpty() && FZoneCondition.contains(pos);
    if (surCondition != FSurvolCondition) {
        FSurvolCondition = surCondition;
        update();
    }
    const QRect bandeau = ZoneBandeau(), entete = ZoneEnTete(), filtres = ZoneFiltres();
    // Filter help over the filter cells.
    if (FAvecFiltre && filtres.contains(pos) && FColRedim < 0 && FColDeplacee < 0) {
        int colonne = -1;
        ColonneSous(x, colonne);
        if (colonne >= 0) {
            const QString aide = AideFiltre(FSource->ColonneVisible(colonne)->TypeColonne);
            if (aide != toolTip()) {
                QToolTip::hideText();
                setToolTip(aide);
            }
        } else if (!toolTip().isEmpty()) {
            setToolTip({});
            QToolTip::hideText();
        }
    } else if (!toolTip().isEmpty()) {
        setToolTip({});
        QToolTip::hideText();
    }
    if (FColRedim >= 0) {
        TxColonneListe* col = FSource->ColonneVisible(FColRedim);
        if (col) {
            // The width is worked out from the press position, not from the last move, so rounding
            // does not add up. With a starting width of 100, a drag of 30 pixels at 144 per inch
            // adds 30 * 96 / 144 = 20 and gives 120. It can't go below LargeurColonneMin.
            col->Largeur = std::max(LargeurColonneMin, FLargeurDepart + MulDiv(x - FXRedimDepart, 96, PixelsParPouce(this)));
            ReglerBarres();
            update();
        }
        return true;
    }
    if (FColDeplacee >= 0) {
        const int basEnTete = entete.y() + entete.height();
        // A small tremor must not turn a sorting click into a drag. Past E(6) sideways, E(8) below
        // the header, or into the band, the drag starts and stays on until the release, even if
        // the pointer comes back.
        if (!FEnGlisser && (std::abs(x - FXAppui) > E(6) || y > basEnTete + E(8) || (FAvecBandeau && bandeau.contains(pos))))
            FEnGlisser = true;
        if (FEnGlisser) {
            FXGlisser = x;
            FYGlisser = y;
            const TxColonneListe* col = FSource->ColonneVisible(FColDeplacee);
            // Removal starts below the filter row when there is one, so crossing that row does not
            // count as throwing the column out.
            const int seuil = (FAvecFiltre ? filtres.y() + filtres.height() : basEnTete) + E(6);
            // A protected column can be moved but not dragged out.
            FRetirerEnGlisser = y > seuil && col && !col->Protegee;
            FRegrouperEnGlisser = FAvecBandeau && bandeau.contains(pos) && col && !FSource->EstRegroupee(col->Nom);
            FBandeauSurvol = FRegrouperEnGlisser;
            setCursor(FRetirerEnGlisser ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
            // The drop target is updated just while the drag would reorder. Off the columns the
            // last good target is kept, so a drop in the margin still lands there.
            if (!FRetirerEnGlisser && !FRegrouperEnGlisser) {
                int cible = -1;
                ColonneSous(x, cible);
                if (cible >= 0)
                    FColCible = cible;
            }
            update();
        }
        return true;
    }
    if (FPuceDeplacee >= 0) {
        const int basBandeau = bandeau.y() + bandeau.height();
        // A chip has no order to change here: its drag either leaves the band and removes the
        // grouping, or does nothing. The drag starts at the band's lower edge, the removal E(4)
        // further down.
        if (!FPuceEnGlisser && (std::abs(x - FXAppui) > E(6) || y >= basBandeau))
            FPuceEnGlisser = true;
        if (FPuceEnGlisser) {
            FXGlisser = x;
            FYGlisser = y;
            FRetirerEnGlisser = y > basBandeau + E(4);
            setCursor(FRetirerEnGlisser ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
            update();
        }
        return true;
    }
    if (FAvecBandeau && bandeau.contains(pos)) {
        bool croix = false;
        const int puce = PuceSous(pos, croix);
        setCursor(puce >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Repaints when the chip or its cross state changes, not at each move.
        if (puce != FPuceSurvol || croix != FPuceCroixSurvol) {
            FPuceSurvol = puce;
            FPuceCroixSurvol = croix;
            update();
        }
    } else {
        if (entete.contains(pos)) {
            int colonne = -1;
            setCursor(ColonneSous(x, colonne) == TxZoneColonne::zcPoignee ? Qt::SplitHCursor : Qt::ArrowCursor);
        } else {
            setCursor(Qt::ArrowCursor);
        }
        // The hover mark must be taken off once the pointer leaves the band, or the last chip
        // would stay lit.
        if (FPuceSurvol >= 0) {
            FPuceSurvol = -1;
            FPuceCroixSurvol = false;
            update();
        }
    }
    return false;
}

// Clears the column drag state. FRegrouperEnGlisser is not among it: RelachementMenus copies and
// resets that one itself before calling here.
void TxGrilleListe::FinGlisser()
{
    FColDeplacee = -1;
    FColCible = -1;
    FEnGlisser = false;
    FRetirerEnGlisser = false;
}

// Ends whichever action the press armed and returns false if there was none. State is cleared
// before the source is changed, so a handler called from there does not see a drag still running.
bool TxGrilleListe::RelachementMenus(QMouseEvent* e)
{
    setCursor(Qt::ArrowCursor);
    // Read before it is reset: the choice between grouping, removing and moving is made further
    // down from this copy.
    const bool regrouper = FRegrouperEnGlisser;
    FRegrouperEnGlisser = false;
    FBandeauSurvol = false;
    // The width was already applied while moving, so the release just ends the resize.
    if (FColRedim >= 0) {
        FColRedim = -1;
        return true;
    }
    if (FPuceDeplacee >= 0) {
        const int puce = FPuceDeplacee;
        const bool retirer = FPuceEnGlisser && FRetirerEnGlisser;
        FPuceDeplacee = -1;
        FPuceEnGlisser = false;
        FRetirerEnGlisser = false;
        // The grouping list is checked again because the index dates from the press. A chip that
        // was pressed and not dragged out is merely repainted.
        if (retirer && puce < FSource->Regroupement().size())
            NePlusRegrouper(FSource->Regroupement()[puce]);
        else
            update();
        return true;
    }
    if (FColDeplacee < 0)
        return false;
    TxColonneListe* col = FSource->ColonneVisible(FColDeplacee);
    const QString nom = col ? col->Nom : QString();
    // Without a real drag the release is a click on the title: it switches the sort on this
    // column, with Shift passed on to BasculerTri.
    if (!FEnGlisser) {
        FinGlisser();
        FSource->BasculerTri(nom, e->modifiers() & Qt::ShiftModifier);
        Rafraichir();
        return true;
    }
    // Tested in this order: a drop on the band groups, a drop below removes, and what is left is a
    // move.
    if (regrouper) {
        FinGlisser();
        RegrouperPar(nom);
        return true;
    }
    if (FRetirerEnGlisser) {
        FinGlisser();
        RetirerColonne(nom);
        return true;
    }
    // The drag works with visible indexes, but DeplacerColonne needs indexes in the full list,
    // hidden columns included, so both go through the name. With A, B hidden, and C, dropping A on
    // C is visible 0 to 1 but full 0 to 2, and gives B, C, A.
    if (FColCible >= 0 && FColCible != FColDeplacee) {
        TxColonneListe* cible = FSource->ColonneVisible(FColCible);
        const int de = FSource->IndexColonne(nom);
        const int iCible = FSource->IndexColonne(cible->Nom);
        // Taken out, then put back after the target when moving right and
        // before it when moving left: either way at the target's index.
        FSource->DeplacerColonne(de, std::clamp(iCible, 0, int(FSource->Colonnes().size()) - 1));
        FSource->InvaliderDonnees();
        if (OnDispositionChangee)
            OnDispositionChangee(this);
    }
    FinGlisser();
    ReglerBarres();
    update();
    return true;
}

// ----- Filter editor ----------------------------------------------------------------

void TxGrilleListe::OuvrirEditeurFiltre(int colonne)
{
    if (!FSource || colonne < 0 || colonne >= FSource->NbColonnesVisibles() || colonne == FColonneEnFiltre)
        return;
    // The previous column's text is stored first, as the one editor is about to be reused. Its
    // column index stays set if the text was refused.
    FermerEditeurFiltre(true);
    if (FColonneEnFiltre >= 0)
        return; // its text was refused: it stays on it
    const TxColonneListe* col = FSource->ColonneVisible(colonne);
    const QRect f = ZoneFiltres();
    FEditFiltre->setGeometry(QRect(GaucheColonne(colonne), f.y(), LargeurColonne(colonne), f.height())
                                 .adjusted(E(4), E(5), -E(4), -E(5)));
    FEditFiltre->setFont(PolicePour(Polices().Nom, Polices().TaillePetite, false, PixelsParPouce(this)));
    QPalette pal = FEditFiltre->palette();
    pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    FEditFiltre->setPalette(pal);
    FEditFiltre->setText(col->Filtre);
    FEditFiltre->setToolTip(AideFiltre(col->TypeColonne));
    FColonneEnFiltre = colonne;
    FEditFiltre->show();
    FEditFiltre->setFocus(Qt::OtherFocusReason);
    FEditFiltre->selectAll();
    update();
}

// Keeps the message in FRefusFiltre and shows it just under the column's filter cell. While the
// grid is hidden there is no place to show it, so it is only stored.
void TxGrilleListe::DireRefusFiltre(const QString& texte, int colonne)
{
    FRefusFiltre = texte;
    if (!texte.isEmpty() && isVisible()) {
        const QRect f = ZoneFiltres();
        const QPoint sous(GaucheColonne(colonne), f.y() + f.height());
        TxInfobulle::Instance()->Montrer(texte, mapToGlobal(sous));
    }
    update();
}

// Closes the editor, taking its text if garder is true and dropping it otherwise. It can fail to
// close: refused text leaves FColonneEnFiltre set while the editor has the focus, and callers test
// that field afterwards.
void TxGrilleListe::FermerEditeurFiltre(bool garder)
{
    if (FColonneEnFiltre < 0)
        return;
    const int colonne = FColonneEnFiltre;
    TxColonneListe* col = garder && FSource ? FSource->ColonneVisible(colonne) : nullptr;
    // Text equal to the current filter is not checked again, so closing an untouched editor
    // neither complains nor refreshes.
    const QString texte = Rogner(FEditFiltre->text());
    // A date that names none is refused where it was typed: from the
    // keyboard the editor stays open on it; left by the mouse, it is not
    // taken and the previous filter stays.
    const QString refus = col && texte != col->Filtre ? zov::RefusFiltre(texte, col->TypeColonne) : QString();
    // Read before hide(), which takes the focus away and would make every closing look like one
    // made with the mouse.
    const bool avaitFocus = FEditFiltre->hasFocus();
    if (!refus.isEmpty() && avaitFocus) {
        DireRefusFiltre(refus, colonne);
        FEditFiltre->selectAll();
        return;
    }
    // Reset before the editor is hidden and the focus moves: should either lead back here, the
    // test at the top returns at once.
    FColonneEnFiltre = -1;
    FEditFiltre->hide();
    if (avaitFocus)
        setFocus(Qt::OtherFocusReason);
    if (!refus.isEmpty()) {
        DireRefusFiltre(Traduire(QStringLiteral("Non retenu :")) + u' ' + refus, colonne);
    } else if (col && texte != col->Filtre) {
        FRefusFiltre.clear();
        col->Filtre = texte;
        Rafraichir();
    } else if (!garder) {
        FRefusFiltre.clear();
    }
    update();
}

// Builds a readable list of what restricts the rows, such as: Montant « >100 », la condition de
// sélection. A column without a title goes by its name. The result is empty when nothing filters.
QString TxGrilleListe::TexteCriteres() const
{
    if (!FSource)
        return {};
    QStringList l;
    for (const auto& col : FSource->Colonnes()) {
        const QString f = Rogner(col->Filtre);
        if (!f.isEmpty())
            l << (col->Titre.isEmpty() ? col->Nom : col->Titre) + QStringLiteral(" « ") + f + QStringLiteral(" »");
    }
    if (!Rogner(FSource->Requete()).isEmpty())
        l << Traduire(QStringLiteral("la condition de sélection"));
    return l.join(QStringLiteral(", "));
}

// Handles the keys that leave the filter editor and returns true for those; any other key returns
// false and is left to the editor.
bool TxGrilleListe::ToucheEditeur(QKeyEvent* e)
{
    // Kept here because a successful close resets the field to -1, and Tab still needs to know
    // where it came from.
    const int colonne = FColonneEnFiltre;
    switch (e->key()) {
    // Shift+Tab usually arrives in Qt as Key_Backtab, but Tab with the modifier is accepted too.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool arriere = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        FermerEditeurFiltre(true);
        // The text was refused, so the editor stays where it is and the key is used up.
        if (FColonneEnFiltre >= 0)
            return true;
        const int suivante = colonne + (arriere ? -1 : 1);
        // Past the first or last visible column the focus goes back to the grid; there is no
        // wrapping round.
        if (FSource && suivante >= 0 && suivante < FSource->NbColonnesVisibles())
            OuvrirEditeurFiltre(suivante);
        else
            setFocus(Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        FermerEditeurFiltre(true);
        if (FColonneEnFiltre < 0)
            setFocus(Qt::OtherFocusReason);
        return true;
    // Drops the typed text; the column keeps the filter it had before the editor opened.
    case Qt::Key_Escape:
        FermerEditeurFiltre(false);
        setFocus(Qt::OtherFocusReason);
        return true;
    default: return false;
    }
}

void TxGrilleListe::EditerFiltre(const QString& nomColonne)
{
    if (!FSource || !FAvecFiltre)
        return;
    const auto visibles = FSource->ColonnesVisibles();
    // The editor works on visible indexes, so the name is looked up among the visible columns. A
    // hidden or unknown column does nothing.
    for (int i = 0; i < visibles.size(); ++i)
        if (visibles[i]->Nom.compare(nomColonne, Qt::CaseInsensitive) == 0) {
            OuvrirEditeurFiltre(i);
            return;
        }
}

void TxGrilleListe::ViderFiltres()
{
    if (!FSource)
        return;
    FRefusFiltre.clear();
    // Notes whether there was a filter at all, so the list is refreshed once after the loop, and
    // not if nothing changed.
    bool un = false;
    for (const auto& col : FSource->Colonnes()) {
        un = un || !col->Filtre.isEmpty();
        col->Filtre.clear();
    }
    if (un)
        Rafraichir();
}

// ----- Menus ----------------------------------------------------------------------------

void TxGrilleListe::PoserFiltreMenu(const QString& filtre)
{
    TxColonneListe* col = FSource ? FSource->ColonneVisible(FColMenu) : nullptr;
    if (!col)
        return;
    col->Filtre = filtre;
    Rafraichir();
}

// Prepares the cell menu without showing it. The returned menu belongs to the grid and is emptied
// and refilled at the next build, so callers must not delete it or keep its actions.
QMenu* TxGrilleListe::MenuDeCellule(int ligne, int colonneVisible)
{
    FLigneMenu = ligne;
    FColMenu = colonneVisible;
    FGroupeMenu = -1;
    FColonneMenuRegroupe.clear();
    ConstruireMenuCellule();
    return FMenuCellule;
}

bool TxGrilleListe::OuvrirMenuLigne()
{
    const int r = FSource && FLigneCourante >= 0 ? AffichageDeLigne(FLigneCourante) : -1;
    if (r < 0 || !FSource->ColonneVisible(0))
        return false;
    MenuDeCellule(FLigneCourante, 0);
    // Under the row when it shows, else at the top of the rows.
    const QRect d = ZoneDonnees();
    // The +1 aims at the lower edge of the row: with FPremiereLigne 10, r 12 and rows 20 high, y
    // is d.y() + 60, under the third row shown. A row above the view is clamped to the top edge,
    // one below it to the bottom edge.
    const int y = std::clamp(d.y() + (r - FPremiereLigne + 1) * HauteurLigne(), d.y(), d.y() + d.height());
    const QPoint global = mapToGlobal(QPoint(d.x() + Echelle(24, PixelsParPouce(this)), y));
    OuvrirMenu(FMenuCellule, global.x(), global.y());
    // Marks the first entry that can be chosen, so the keyboard can carry on from it.
    for (QAction* a : FMenuCellule->actions())
        if (a->isEnabled() && !a->isSeparator()) {
            FMenuCellule->setActiveAction(a);
            break;
        }
    return true;
}

void TxGrilleListe::ConstruireMenuCellule()
{
    // Created once as a child of the grid, then reused. Without a valid column it stays empty.
    if (!FMenuCellule)
        FMenuCellule = new QMenu(this);
    FMenuCellule->clear();
    TxColonneListe* col = FSource ? FSource->ColonneVisible(FColMenu) : nullptr;
    if (!col)
        return;
    const bool valide = FLigneMenu >= 0 && FLigneMenu < FSource->NbLignesLues();
    // The two callbacks frame the menu: this one adds its entries at the top, OnMenuLigne at the
    // end. The separator is added only if the callback put something in.
    if (valide && OnActionsLigne) {
        OnActionsLigne(this, FMenuCellule, FLigneMenu);
        if (!FMenuCellule->isEmpty())
            FMenuCellule->addSeparator();
    }
    // An invalid row counts as an empty value. The label v is shortened for display, so the
    // filters use c, which comes from the full value.
    const QString brut = valide ? FSource->Valeur(FLigneMenu, FColMenu) : QString();
    const QString v = LibelleDeMenu(brut);
    const QString c = NettoyerMontantSaisi(brut);
    // An empty value needs the word form, as "=" alone would have nothing to compare with. With c
    // as ABC the three entries set =ABC, <>ABC and *ABC; with c empty the first two set vide and
    // !vide. The lambdas copy c because the menu outlives this call.
    FMenuCellule->addAction(Format(Traduire(QStringLiteral("Filtrer sur « %s »")), {v}), this, [this, c] {
        PoserFiltreMenu(c.isEmpty() ? QStringLiteral("vide") : QStringLiteral("=") + c);
    });
    FMenuCellule->addAction(Format(Traduire(QStringLiteral("Exclure « %s »")), {v}), this, [this, c] {
        PoserFiltreMenu(c.isEmpty() ? QStringLiteral("!vide") : QStringLiteral("<>") + c);
    });
    // The search for contained text is offered for text columns only.
    if (col->TypeColonne == tcTexte)
        FMenuCellule->addAction(Format(Traduire(QStringLiteral("Contenant « %s »")), {v}), this,
                                [this, c] { PoserFiltreMenu(QStringLiteral("*") + c); });
    FMenuCellule->addSeparator();
    QAction* retirer = FMenuCellule->addAction(
        Format(Traduire(QStringLiteral("Retirer le filtre de « %s »")), {LibelleDeMenu(col->Titre)}), this,
        [this] { PoserFiltreMenu(QString()); });
    retirer->setEnabled(!Rogner(col->Filtre).isEmpty());
    FMenuCellule->addAction(Traduire(QStringLiteral("Effacer tous les filtres")), this, [this] { ViderFiltres(); });
    FMenuCellule->addSeparator();
    FMenuCellule->addAction(Traduire(QStringLiteral("Copier la valeur")), this,
                            [c] { QGuiApplication::clipboard()->setText(c); });
    // The row number is copied, as FLigneMenu may name another row later. It is checked again on
    // the click, since fewer rows may be loaded by then.
    const int ligne = FLigneMenu;
    FMenuCellule->addAction(Traduire(QStringLiteral("Copier la ligne")), this, [this, ligne] {
        if (!FSource || ligne < 0 || ligne >= FSource->NbLignesLues())
            return;
        QStringList valeurs;
        // Takes the visible columns in their order and joins them with tabs, so a spreadsheet puts
        // each value in its own cell.
        for (int i = 0; i < FSource->NbColonnesVisibles(); ++i)
            valeurs << NettoyerMontantSaisi(FSource->Valeur(ligne, i));
        QGuiApplication::clipboard()->setText(valeurs.join(u'\t'));
    });
    if (valide && OnMenuLigne)
        OnMenuLigne(this, FMenuCellule, FLigneMenu);
}

// Same preparation for a title: the row and group targets are cleared, so ColonneDuMenu falls
// through to this column.
QMenu* TxGrilleListe::MenuDuTitre(int colonneVisible)
{
    FColMenu = colonneVisible;
    FGroupeMenu = -1;
    FLigneMenu = -1;
    FColonneMenuRegroupe.clear();
    ConstruireMenuEnTete();
    return FMenuEnTete;
}

// Adds a submenu with a checkable entry for each column. Columns without a group come first, then
// one submenu per group in order of first appearance: X, Y in G, Z, W in G gives X, Z, then G with
// Y and W.
void TxGrilleListe::AjouterMenuColonnes(QMenu* menu)
{
    QMenu* choix = menu->addMenu(Traduire(QStringLiteral("Colonnes affichées")));
    QHash<QString, QMenu*> groupes;
    QVector<QMenu*> ordre;
    const auto entree = [this](QMenu* m, TxColonneListe* col) {
        QAction* a = m->addAction(Doubler(col->Titre));
        a->setCheckable(true);
        a->setChecked(col->Visible);
        a->setEnabled(!col->Protegee);
        const QString nom = col->Nom;
        // The state at build time decides what the click does. The action's own check mark is no
        // help there, as Qt flips it before the signal.
        const bool visible = col->Visible;
        connect(a, &QAction::triggered, this, [this, nom, visible] {
            if (visible)
                RetirerColonne(nom);
            else
                AjouterColonne(nom);
        });
    };
    for (const auto& col : FSource->Colonnes())
        if (col->Groupe.isEmpty())
            entree(choix, col.get());
    for (const auto& col : FSource->Colonnes()) {
        if (col->Groupe.isEmpty())
            continue;
        // A reference into the hash, so the assignment below stores the new submenu there. Adding
        // to groupes while it is in use could make it dangle.
        QMenu*& sous = groupes[col->Groupe];
        if (!sous) {
            sous = choix->addMenu(Doubler(col->Groupe));
            // QHash keeps no order, so the submenus are listed here as they are made.
            ordre.append(sous);
        }
        entree(sous, col.get());
    }
    // Done last, since the split into columns needs the finished entries.
    const int max = LignesMenuMax(this);
    RepartirMenuEnColonnes(choix, max);
    for (QMenu* m : ordre)
        RepartirMenuEnColonnes(m, max);
}

// Names the column a header menu is about, taking the chip first, then the group row, then the
// visible column. The first two can name a hidden column, which no visible index could do. Empty
// when there is none.
QString TxGrilleListe::ColonneDuMenu() const
{
    if (!FColonneMenuRegroupe.isEmpty())
        return FColonneMenuRegroupe;
    if (FGroupeMenu >= 0 && FSource) {
        const TxGroupeListe g = FSource->Groupe(FGroupeMenu);
        if (g.Niveau < FSource->Regroupement().size())
            return FSource->Regroupement()[g.Niveau];
    }
    const TxColonneListe* col = FSource ? FSource->ColonneVisible(FColMenu) : nullptr;
    return col ? col->Nom : QString();
}

void TxGrilleListe::ConstruireMenuEnTete()
{
    if (!FMenuEnTete)
        FMenuEnTete = new QMenu(this);
    FMenuEnTete->clear();
    if (!FSource)
        return;
    QMenu* m = FMenuEnTete;
    TxColonneListe* col = FSource->ColonneVisible(FColMenu);
    // Adds an entry that runs one of the grid's callbacks, greyed if none is set. The lambda holds
    // evt by reference and so calls whatever the member contains at the click; pass members of the
    // grid, never a temporary.
    const auto evenement = [this, m](const QString& libelle, const TxSurNotification& evt) {
        QAction* a = m->addAction(libelle, this, [this, &evt] {
            if (evt)
                evt(this);
        });
        a->setEnabled(bool(evt));
    };
    if (!DispositionFigee) {
        AjouterMenuColonnes(m);
        if (col) {
            const QString nom = col->Nom;
            QAction* a = m->addAction(Format(Traduire(QStringLiteral("Retirer la colonne « %s »")),
                                             {LibelleDeMenu(col->Titre)}),
                                      this, [this, nom] { RetirerColonne(nom); });
            a->setEnabled(!col->Protegee);
        }
        m->addSeparator();
    }
    if (col) {
        const QString nom = col->Nom;
        m->addAction(Traduire(QStringLiteral("Trier par ordre croissant")), this, [this, nom] {
            // Replaces the whole sort with this one column; adding to a sort is done with Shift on
            // the title.
            FSource->DefinirTri({{nom, stCroissant}});
            Rafraichir();
        });
        m->addAction(Traduire(QStringLiteral("Trier par ordre décroissant")), this, [this, nom] {
            FSource->DefinirTri({{nom, stDecroissant}});
            Rafraichir();
        });
        TxSensTri sens;
        int rang = 0;
        QAction* retirer = m->addAction(Traduire(QStringLiteral("Retirer ce tri")), this, [this] {
            // An empty list drops the sort of all columns, not of this one alone. The entry is
            // enabled only when this column takes part in it.
            FSource->DefinirTri({});
            Rafraichir();
        });
        retirer->setEnabled(FSource->SensTri(nom, sens, rang));
        m->addSeparator();
        if (FAvecFiltre) {
            const TxTypeColonne type = col->TypeColonne;
            const QString titre = col->Titre;
            m->addAction(Traduire(QStringLiteral("Comment filtrer cette colonne…")), this, [type, titre] {
                Informer(TxPhrase::DuProgramme(AideFiltre(type)), Format(Traduire(QStringLiteral("Filtrer « %s »")), {titre}));
            });
            m->addSeparator();
        }
    }
    // With a fixed layout, sorting and filter help remain available above, and from here only the
    // export is added.
    if (DispositionFigee) {
        m->addAction(Traduire(QStringLiteral("Disposition imposée : colonnes, vues et couleurs sont fixées")))
            ->setEnabled(false);
        m->addSeparator();
        evenement(Traduire(QStringLiteral("Exporter…")), OnExporter);
        return;
    }
    bool ajoute = false;
    // This can differ from col: on the group row of a hidden column, col is null but the column
    // can still be ungrouped by name.
    const QString nomMenu = ColonneDuMenu();
    const TxColonneListe* colMenu = nomMenu.isEmpty() ? nullptr : FSource->Colonne(nomMenu);
    const bool menuRegroupe = colMenu && FSource->EstRegroupee(colMenu->Nom);
    if (colMenu) {
        const QString nom = colMenu->Nom;
        if (menuRegroupe)
            m->addAction(Format(Traduire(QStringLiteral("Ne plus regrouper par « %s »")), {LibelleDeMenu(colMenu->Titre)}),
                         this, [this, nom] { NePlusRegrouper(nom); });
        else
            m->addAction(Format(Traduire(QStringLiteral("Regrouper par « %s »")), {LibelleDeMenu(colMenu->Titre)}), this,
                         [this, nom] { RegrouperPar(nom); });
        ajoute = true;
    }
    if (!FSource->Regroupement().isEmpty()) {
        // Left out when the only grouping is the menu's own column, as the entry added just above
        // already does the same.
        if (FSource->Regroupement().size() >= 2 || !menuRegroupe)
            m->addAction(Traduire(QStringLiteral("Ne plus regrouper")), this, [this] { NePlusRegrouper(QString()); });
        m->addAction(Traduire(QStringLiteral("Déplier tous les groupes")), this, [this] { DeplierTout(); });
        m->addAction(Traduire(QStringLiteral("Replier tous les groupes")), this, [this] { ReplierTout(); });
        ajoute = true;
    }
    if (ajoute)
        m->addSeparator();
    m->addAction(Traduire(QStringLiteral("Ajuster les largeurs")), this, [this] { AjusterLargeurs(); });
    if (col) {
        // Turns a zero-based index into a count: on the third visible column FColMenu is 2 and
        // three columns are pinned.
        const int figer = FColMenu + 1;
        m->addAction(Traduire(QStringLiteral("Figer jusqu'à cette colonne")), this,
                     [this, figer] { SetColonnesFigees(figer); });
        m->addAction(Traduire(QStringLiteral("Ne rien figer")), this, [this] { SetColonnesFigees(0); })
            ->setEnabled(FColonnesFigees > 0);
    }
    m->addSeparator();
    evenement(Traduire(QStringLiteral("Condition de sélection…")), OnRequete);
    evenement(Traduire(QStringLiteral("Couleurs conditionnelles…")), OnRegles);
    m->addSeparator();
    evenement(Traduire(QStringLiteral("Enregistrer la disposition…")), OnEnregistrerVue);
    evenement(Traduire(QStringLiteral("Vues enregistrées…")), OnGererVues);
    evenement(Traduire(QStringLiteral("Réinitialiser la disposition")), OnReinitialiser);
    m->addSeparator();
    evenement(Traduire(QStringLiteral("Exporter…")), OnExporter);
}

// ----- Grouping ---------------------------------------------------------------------------

void TxGrilleListe::RegrouperPar(const QString& nom)
{
    if (!FSource)
        return;
    const TxColonneListe* col = FSource->Colonne(nom);
    if (!col || FSource->EstRegroupee(col->Nom))
        return;
    // Closed before the list changes under the editor, so the text typed is applied first.
    FermerEditeurFiltre(true);
    QStringList g = FSource->Regroupement();
    g.append(col->Nom);
    FSource->DefinirRegroupement(g);
    // The folded groups are stored by path, and paths of the old grouping mean nothing in the new
    // one. Here, each change of grouping or folding also sets FGenerationAffichage to -1 before
    // the grid is refreshed; new code that changes either should do the same.
    FReplis.clear();
    FGenerationAffichage = -1;
    Rafraichir();
    if (OnDispositionChangee)
        OnDispositionChangee(this);
}

// Removes one grouping column, or all of them when nom is empty, since g then stays empty. With A
// and B grouped, "b" leaves A, as case is ignored.
void TxGrilleListe::NePlusRegrouper(const QString& nom)
{
    if (!FSource || FSource->Regroupement().isEmpty())
        return;
    QStringList g;
    if (!nom.isEmpty())
        for (const QString& n : FSource->Regroupement())
            if (n.compare(nom, Qt::CaseInsensitive) != 0)
                g.append(n);
    FermerEditeurFiltre(true);
    FSource->DefinirRegroupement(g);
    FReplis.clear();
    FGenerationAffichage = -1;
    Rafraichir();
    if (OnDispositionChangee)
        OnDispositionChangee(this);
}

void TxGrilleListe::ReplierTout()
{
    if (!FSource)
        return;
    FReplis.clear();
    const int n = FSource->NbGroupes();
    // Groups of every level are folded, so opening an outer one again shows its inner ones still
    // closed.
    for (int k = 0; k < n; ++k)
        FReplis.insert(FSource->Groupe(k).Chemin);
    FGenerationAffichage = -1;
    // Folding leaves far fewer rows to display, and the old scroll position could lie past the
    // end.
    FPremiereLigne = 0;
    ReglerBarres();
    update();
}

void TxGrilleListe::DeplierTout()
{
    FReplis.clear();
    FGenerationAffichage = -1;
    if (FSource) {
        // Unfolding pushes rows down, so the current row is brought back into view before the
        // first row is bounded.
        RendreVisible(FLigneCourante);
        BornerPremiereLigne();
    }
    ReglerBarres();
    update();
}

// ----- Columns and options -----------------------------------------------------------------

void TxGrilleListe::RetirerColonne(const QString& nom)
{
    TxColonneListe* col = FSource ? FSource->Colonne(nom) : nullptr;
    // The protection is tested here too, as the menu is not the only way in: a drag also ends
    // here.
    if (!col || !col->Visible || col->Protegee)
        return;
    // FColonneEnFiltre is a visible index and would point at another column once this one is
    // hidden, so the editor is closed before that.
    if (FColonneEnFiltre >= 0)
        FermerEditeurFiltre(true);
    col->Visible = false;
    FSource->InvaliderDonnees();
    // A filter on a hidden column would go on restricting the rows with no cell to show it, so it
    // goes with the column. Only then is a full refresh needed.
    if (!Rogner(col->Filtre).isEmpty()) {
        col->Filtre.clear();
        Rafraichir();
    } else {
        ReglerBarres();
        update();
    }
    if (OnDispositionChangee)
        OnDispositionChangee(this);
}

void TxGrilleListe::AjouterColonne(const QString& nom)
{
    TxColonneListe* col = FSource ? FSource->Colonne(nom) : nullptr;
    if (!col || col->Visible)
        return;
    // The column comes back at the place it holds in the full list, since hiding it did not move
    // it.
    col->Visible = true;
    FSource->InvaliderDonnees();
    ReglerBarres();
    update();
    if (OnDispositionChangee)
        OnDispositionChangee(this);
}

// Fits each visible column to its title and to the rows now on screen; longer values further down
// are not measured, which keeps the cost independent of the list's length.
void TxGrilleListe::AjusterLargeurs()
{
    if (!FSource)
        return;
    const int ppp = PixelsParPouce(this);
    const QFont titre = PolicePour(Polices().Nom, Polices().TaillePetite, true, ppp);
    const QFont cellule = PolicePour(Polices().Nom, Polices().Taille, false, ppp);
    const QFontMetrics mt(titre), mc(cellule);
    const int n = NbLignesAffichees();
    const int fin = std::min(FPremiereLigne + LignesVisibles(), n - 1);
    for (int i = 0; i < FSource->NbColonnesVisibles(); ++i) {
        TxColonneListe* col = FSource->ColonneVisible(i);
        int w = mt.horizontalAdvance(col->Titre) + E(28);
        for (int r = FPremiereLigne; r <= fin; ++r) {
            const int j = LigneDeAffichage(r);
            // A negative j is a display row without a data row behind it, such as a group heading,
            // and has no cell to measure.
            if (j >= 0)
                w = std::max(w, mc.horizontalAdvance(FSource->Valeur(j, i)) + E(20));
        }
        // Measured in pixels but stored in 96-per-inch units: 150 pixels at 144 per inch are
        // stored as 100. The limits apply to the stored unit.
        col->Largeur = std::clamp(MulDiv(w, 96, ppp), LargeurColonneMin, LargeurColonneMax);
    }
    ReglerBarres();
    update();
}

// Counterpart of AppliquerOptions: a new option must be added to both, or it is lost when options
// are read and applied again.
TxOptionsListe TxGrilleListe::LireOptions() const
{
    TxOptionsListe o;
    o.ColonnesFigees = FColonnesFigees;
    o.AvecTotaux = FAvecTotaux;
    o.AvecZebrage = FAvecZebrage;
    o.AvecQuadrillage = FAvecQuadrillage;
    o.LignesParEnregistrement = FLignesParEnregistrement;
    return o;
}

void TxGrilleListe::AppliquerOptions(const TxOptionsListe& options)
{
    // Options may come from outside the grid, so they are bounded here: a negative pinned count
    // becomes 0, and rows per record of 0 or 5 become 1 or 2. The pinned count has no upper bound
    // here, which is why ColonneSous limits it to the visible columns.
    FColonnesFigees = std::max(0, int(options.ColonnesFigees));
    FAvecTotaux = options.AvecTotaux;
    FAvecZebrage = options.AvecZebrage;
    FAvecQuadrillage = options.AvecQuadrillage;
    FLignesParEnregistrement = std::clamp(int(options.LignesParEnregistrement), 1, 2);
    // Scrolling starts again from the left, as the old offset was made for another set of pinned
    // columns.
    FDecalageX = 0;
    if (FSource)
        FSource->InvaliderDonnees();
    ReglerBarres();
    update();
}

} // namespace zov
