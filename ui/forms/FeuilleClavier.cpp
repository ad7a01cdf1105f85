// The keyboard of the document-lines sheet: one map for the three routes
// (the plain and rich editors' event filters, the list editor's
// OnToucheAvant, the sheet's own keyPressEvent), and the key filter of
// number cells.
#include "core/Calcul.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Popups.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>

namespace zov {

namespace {

// Turns key events into moves among cells, row commands and text entry. A key first meets
// ShortcutOverride, where ToucheDeLaCarte says whether the sheet claims it ahead of a window
// shortcut, then comes back as a KeyPress and goes to Touche. What Touche leaves goes on to the
// open editor, after the character checks of FiltrerTouche, or to QWidget when the sheet itself
// has the focus. FColonneFleche is shared state: both entry points reset it to -1 before calling
// Touche, except for Up, Down and bare modifier keys. The focus handlers complete the cycle,
// writing the open cell on the way out and opening or refocusing an editor on the way in.
constexpr Qt::KeyboardModifiers Modificateurs = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool EstEntree(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

// Keys that never forget the column kept across Up and Down.
bool GardeColonne(int k)
{
    return k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta || k == Qt::Key_Up
        || k == Qt::Key_Down;
}

} // namespace

// The order of the blocks matters: an open proposal list gets the key first, then rich-text
// formatting, then row commands, and plain navigation last. Returning false hands the key back to
// the caller, which is how caret moves and ordinary typing reach the editor.
bool TZov_Feuille::Touche(int k, Qt::KeyboardModifiers shift)
{
    // Qt adds KeypadModifier to keypad keys. Masking it out lets a keypad Enter or arrow count as
    // unmodified in the tests on mods below.
    const Qt::KeyboardModifiers mods = shift & Modificateurs;
    // AltGr arrives as Ctrl+Alt on Windows, so Ctrl counts here only without Alt; otherwise typing
    // an AltGr character on E would run the Ctrl+E command.
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    const bool alt = mods & Qt::AltModifier;
    // Tab moves among the cells; Ctrl+Tab leaves the sheet, as from a text
    // editor, once the open cell is written (a refusal keeps it there).
    if (ctrl && (k == Qt::Key_Tab || k == Qt::Key_Backtab)) {
        if (FPopup && FPopup->Ouvert())
            FPopup->Fermer(false);
        if (ValiderSaisie())
            Quitter(k == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        // The key is consumed even when ValiderSaisie refuses, so it cannot move the focus by
        // another route.
        return true;
    }
    const int genre = EditeurCourant();
    if (FPopup && FPopup->Ouvert()) {
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab || EstEntree(k)) {
            // A proposal the person neither pointed nor typed whole stays
            // unchosen: the cell takes what was typed.
            if (FPopup->NommeeOuDesignee(TexteSaisi())) {
                FPopup->Fermer(true);
                return true;
            }
            // No return here: with the list closed, Tab or Enter goes on to the navigation below
            // and still leaves the cell. When a proposal is taken just above, the key stops there
            // instead.
            FPopup->Fermer(false);
        } else if (k == Qt::Key_Escape) {
            FPopup->Fermer(false);
            return true;
        } else if (k == Qt::Key_Up || k == Qt::Key_Down) {
            FPopup->Deplacer(k == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    if (genre == 2 && ctrl) {
        switch (k) {
        // These four combinations are consumed without effect, so the rich editor does not receive
        // them.
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_5:
        case Qt::Key_J: return true;
        case Qt::Key_B:
        case Qt::Key_G: Appliquer(ofGras); return true;
        case Qt::Key_I: Appliquer(ofItalique); return true;
        case Qt::Key_U: Appliquer(ofSouligne); return true;
        default: break;
        }
    }
    if (!FLectureSeule && ctrl) {
        switch (k) {
        case Qt::Key_E: BasculerNonImprimable(); return true;
        case Qt::Key_N: BasculerNonCompris(); return true;
        case Qt::Key_T: BasculerTypeLigne(lfTitre); return true;
        case Qt::Key_L: BasculerTypeLigne(lfSousTotal); return true;
        case Qt::Key_R: RemiseSurGroupe(); return true;
        case Qt::Key_Z:
            // Text changed in the open cell has priority: returning false leaves Ctrl+Z to the
            // editor's own undo. With the entry unchanged, deleted rows come back first, and the
            // owner's OnAnnuler is called only when there are none to restore.
            if (!SaisieInchangee())
                return false;
            if (PeutAnnulerSuppression())
                AnnulerSuppression();
            else if (OnAnnuler)
                OnAnnuler(this);
            return true;
        default: break;
        }
    }
    if (!FLectureSeule && alt && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        int debut = -1, fin = -1;
        PlageLignes(debut, fin);
        // A range already at the edge stays put, but the key is still consumed. With 5 lines and
        // the range 2..4, Down fails because 4 < 4 is false, while Up passes because 2 > 0.
        if (debut >= 0 && (k == Qt::Key_Up ? debut > 0 : fin < NbLignes() - 1))
            DeplacerLignes(debut, fin, k == Qt::Key_Up ? -1 : 1);
        return true;
    }
    switch (k) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift+Tab may come as Key_Backtab or as Key_Tab with Shift, so both forms are tested.
        if (k == Qt::Key_Backtab || (mods & Qt::ShiftModifier))
            CellulePrecedente();
        else
            CelluleSuivante();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (genre == 2 && (mods & Qt::ControlModifier)) {
            // A line break adds a line: the text selected whole on entry stays.
            QTextCursor c = FRich->textCursor();
            // characterCount includes the final paragraph separator, hence the -1: for "abc" it is
            // 4, and a whole selection ends at 3. A partial selection is left in place and
            // insertText replaces it.
            if (c.selectionStart() == 0 && c.selectionEnd() >= FRich->document()->characterCount() - 1) {
                c.clearSelection();
                c.movePosition(QTextCursor::End);
            }
            c.insertText(QStringLiteral("\n"));
            // textCursor returns a copy, so the caret moves in the editor only once the cursor is
            // set back.
            FRich->setTextCursor(c);
            AjusterHauteurRiche();
        } else {
            CelluleSuivante();
        }
        return true;
    case Qt::Key_Escape:
        if (FEnEdition) {
            FermerEditeur();
            Dire(QString(), false);
        } else {
            EffacerSelection();
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool droite = k == Qt::Key_Right;
        // Modified arrows, and arrows that still have text to cross, return false so that the
        // editor moves its caret or extends its selection.
        if (mods || !EstLigne(FLigne) || !PeutQuitterHorizontalement(droite))
            return false;
        if (!droite && FLigne == 0 && ColonneModifiablePrecedente(0, FColonne) < 0)
            return false;
        if (droite)
            CelluleSuivante();
        else
            CellulePrecedente();
        return true;
    }
    case Qt::Key_Up:
        // Only the rich editor keeps Up and Down for itself, while PeutQuitterVerticalement says
        // no or a modifier is held. The other editors leave the line at once.
        if (genre == 2 && (mods || !PeutQuitterVerticalement(false)))
            return false;
        if (FLigne >= 1)
            AllerVerticalement(FLigne - 1);
        return true;
    case Qt::Key_Down:
        if (genre == 2 && (mods || !PeutQuitterVerticalement(true)))
            return false;
        // FLigne may be the last line, so AssurerLignesLibres runs before the move to FLigne + 1.
        AssurerLignesLibres(FLigne + 1);
        AllerVerticalement(FLigne + 1);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        // The line's first or last cell once the caret stands at that end of
        // the text (as Left and Right leave a cell at its ends); before, the
        // caret goes there. Maj selects, a designation keeps them for its lines.
        if (mods || genre == 2 || !EstLigne(FLigne))
            return false;
        // Returning false gives the key to the plain editor, which moves its caret. With "abc" and
        // the caret at 1, Home and End both stay in the cell; at 3, End goes on to the last
        // editable cell.
        if (genre == 1 && FEdit
            && (FEdit->hasSelectedText()
                || (k == Qt::Key_Home ? FEdit->cursorPosition() > 0 : FEdit->cursorPosition() < FEdit->text().size())))
            return false;
        // The start column -1 means before the first column when searching forward and after the
        // last one when searching backward.
        const int c = k == Qt::Key_Home ? ColonneModifiableSuivante(FLigne, -1) : ColonneModifiablePrecedente(FLigne, -1);
        if (c >= 0 && c != FColonne)
            AllerA(FLigne, c, false);
        return true;
    }
    case Qt::Key_Delete:
        // Without selected lines, Delete belongs to the editor and erases text, hence false rather
        // than true.
        if (FLectureSeule || FSelDebut < 0)
            return false;
        SupprimerPlage();
        return true;
    case Qt::Key_F10:
        if (FLectureSeule)
            return true;
        if (FSelDebut < 0)
            SupprimerLigneCourante();
        else
            SupprimerPlage();
        return true;
    case Qt::Key_F4: LancerRecherche(FLigne, FColonne); return true;
    case Qt::Key_F7:
        if (OnFiche && EstLigne(FLigne))
            OnFiche(this, FLigne);
        return true;
    case Qt::Key_F8:
        if (!OnTarif)
            return false;
        if (!FLectureSeule && EstLigne(FLigne) && (!FEnEdition || ValiderSaisie())) {
            // The line is read after ValiderSaisie because the owner's check may insert or remove
            // rows, and FLigne follows its row.
            const int ligne = FLigne;
            OnTarif(this, ligne);
        }
        return true;
    case Qt::Key_F9:
        if (!FLectureSeule)
            InsererAuDessus();
        return true;
    default: return false;
    }
}

// Must stay in step with Touche and keyPressEvent: a key handled there but missing here can be
// taken by a window shortcut before it arrives as a KeyPress. Escape is claimed only when
// VeutEchap agrees, which otherwise leaves it to the window.
bool TZov_Feuille::ToucheDeLaCarte(int k, Qt::KeyboardModifiers shift) const
{
    const Qt::KeyboardModifiers mods = shift & Modificateurs;
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    switch (k) {
    case Qt::Key_Escape: return VeutEchap();
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_F4:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10: return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_5:
    case Qt::Key_J:
    case Qt::Key_B:
    case Qt::Key_G:
    case Qt::Key_I:
    case Qt::Key_U: return ctrl && EditeurCourant() == 2;
    case Qt::Key_E:
    case Qt::Key_N:
    case Qt::Key_T:
    case Qt::Key_L:
    case Qt::Key_R:
    case Qt::Key_Z: return ctrl && !FLectureSeule;
    case Qt::Key_C:
    case Qt::Key_V:
    // These serve the line clipboard in keyPressEvent, not Touche. While a cell is open they are
    // left to the editor's own copy, cut and paste.
    case Qt::Key_X: return ctrl && !FEnEdition;
    default: return false;
    }
}

// True lets the character in. The parameter is also an output: a typed point may come back as the
// decimal separator, and the caller must then insert the changed character itself.
bool TZov_Feuille::FiltrerFrappe(QChar& c) const
{
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x1B))
        return false;
    // EditeurCourant is tested first, so FColonne serves as an index only while the plain editor
    // is open.
    if (EditeurCourant() != 1 || FColonnes[FColonne].TypeColonne != cfNombre)
        return true;
    if (c == u'.')
        c = QChar(SeparateurDecimal);
    if (c.isDigit() || c == u'\b')
        return true;
    if (c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/')
        return true;
    // The text as it stays around the typed character (a selection is replaced).
    QString texte = FEdit->text();
    int position = FEdit->cursorPosition();
    // If the separator is a comma and ",5" is selected in "1,5", the text becomes "1" and the
    // position 1, so a new comma is accepted.
    if (FEdit->hasSelectedText()) {
        position = FEdit->selectionStart();
        texte.remove(position, FEdit->selectedText().size());
    }
    // The equals sign is accepted only at the very start and only once: before "12" it passes,
    // before "=12" it does not.
    if (c == u'=')
        return position == 0 && !texte.contains(u'=');
    // A plain number takes one separator. In a calculation several numbers may each need their
    // own, so a further one is allowed when EstExpression recognises the text.
    if (c == QChar(SeparateurDecimal))
        return !texte.contains(c) || EstExpression(texte);
    return false;
}

// True eats the event; false lets the editor process it normally. The map has to run first, since
// Tab, Enter and the arrows would otherwise act as editing keys.
bool TZov_Feuille::FiltrerTouche(QObject* editeur, QKeyEvent* e)
{
    const int k = e->key();
    if (!GardeColonne(k))
        FColonneFleche = -1;
    if (Touche(k, e->modifiers()))
        return true;
    if (editeur == FEdit)
        FEdit->AvantTouche(e);
    const QString t = e->text();
    // Keys without text, and Ctrl or Alt combinations such as Ctrl+C, skip the character checks
    // and reach the editor as they are.
    if (t.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar c = t[0];
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x1B))
        return true;
    // Backspace (8) and Delete (127) also carry a control character as text; they must pass or
    // nothing could be erased.
    if (c.unicode() < 32 || c.unicode() == 127)
        return false;
    // A number cell's characters are its editor's (TxEditeurCellule::Filtre).
    if (editeur == FEdit && FEdit->Nombre())
        return false;
    const QChar avant = c;
    if (!FiltrerFrappe(c))
        return true;
    if (editeur == FEdit && EditeurCourant() == 1 && FColonnes[FColonne].Majuscules)
        c = c.toUpper();
    // The event still holds the character as typed, so a converted one is inserted by hand and the
    // event eaten. In a Majuscules column "a" becomes "A" and is inserted here, while a typed "A"
    // is unchanged and takes the normal path.
    if (c != avant && editeur == FEdit) {
        FEdit->insert(QString(c));
        return true;
    }
    return false;
}

bool TZov_Feuille::eventFilter(QObject* objet, QEvent* e)
{
    const bool edit = FEdit && objet == FEdit;
    const bool riche = FRich && objet == FRich;
    // The editors are made on first need, hence the null tests. The rich editor's viewport is
    // watched too because a text edit receives its mouse context menu there.
    if (!edit && !riche && !(FRich && objet == FRich->viewport()))
        return QWidget::eventFilter(objet, e);
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting a ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a
        // shortcut. Without Ctrl or Alt, the open editor claims the key outright; other
        // combinations must be in the map, or the editor decides for itself.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || ToucheDeLaCarte(k->key(), k->modifiers())) {
            e->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        if (edit || riche)
            return FiltrerTouche(objet, static_cast<QKeyEvent*>(e));
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(e)->reason();
        // A window losing the activation (a dialog, a menu) is no leaving of the cell.
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason)
            return false;
        // FEnSortie keeps a cell already being left from being written a second time, and the
        // EditeurCourant test ignores an editor that is not the one in use. The event itself still
        // goes on to the editor.
        if ((edit || riche) && FEnEdition && !FEnSortie && EditeurCourant() == (edit ? 1 : 2))
            ValiderSaisie();
        return false;
    }
    case QEvent::ContextMenu:
        if (EditeurCourant() == 2) {
            MenuContexteRiche(objet, static_cast<QContextMenuEvent*>(e));
            return true;
        }
        return false;
    default: return false;
    }
}

void TZov_Feuille::keyPressEvent(QKeyEvent* e)
{
    // A key a child left unhandled is not the sheet's (its editors' keys
    // went through the map already).
    if (QApplication::focusWidget() != this) {
        QWidget::keyPressEvent(e);
        return;
    }
    const int k = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & Modificateurs;
    if (!GardeColonne(k))
        FColonneFleche = -1;
    if ((mods & Qt::ControlModifier) && !FEnEdition && (k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X)) {
        if (k == Qt::Key_C)
            CopierLignes();
        else if (k == Qt::Key_V)
            CollerLignes();
        else
            CouperLignes();
        return;
    }
    // With no cell open, Enter opens the current one; Touche would move to the next cell instead.
    // A column of -1 is first replaced by the line's first editable one.
    if (EstEntree(k) && !mods && !FEnEdition && EstLigne(FLigne)) {
        if (FColonne == -1)
            FColonne = PremiereColonneModifiable(FLigne);
        EffacerSelection();
        OuvrirEditeur();
        return;
    }
    if (Touche(k, e->modifiers()))
        return;
    // The sheet has the focus although a cell is open: the editor gets it back for the next keys,
    // while this one goes to QWidget.
    if (FEnEdition)
        FocaliserEditeur();
    QWidget::keyPressEvent(e);
}

bool TZov_Feuille::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int t = k->key();
        const bool simple = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Arrows carry no text, so they are named one by one. Escape does carry a character and is
        // excluded, leaving ToucheDeLaCarte to decide through VeutEchap.
        if ((simple && (t == Qt::Key_Up || t == Qt::Key_Down || t == Qt::Key_Left || t == Qt::Key_Right
                        || (!k->text().isEmpty() && t != Qt::Key_Escape)))
            || ToucheDeLaCarte(t, k->modifiers())) {
            e->accept();
            return true;
        }
    }
    // Tab is a key of the sheet, not a focus move.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // A Tab a child left unhandled does not leave the sheet either.
            if (QApplication::focusWidget() == this)
                keyPressEvent(k);
            else
                k->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

// Does not write the open cell; Touche calls ValiderSaisie beforehand.
void TZov_Feuille::Quitter(bool suivant) { FocaliserHors(this, suivant); }

void TZov_Feuille::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (FFocusInterne)
        return;
    // Tested before the focus reason, so that a window becoming active again returns the focus to
    // the cell left open. With no cell open, the test below keeps activation from opening one.
    if (FEnEdition) {
        FocaliserEditeur();
        return;
    }
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (EstLigne(FLigne) && FColonne >= 0)
        OuvrirEditeur();
}

void TZov_Feuille::SupprimerLigneCourante()
{
    if (!EstLigne(FLigne))
        return;
    const int ligne = FLigne, c = FColonne;
    SupprimerLignes(ligne, ligne);
    AllerA(std::min(ligne, NbLignes() - 1), c == -1 ? 0 : c, false);
}

void TZov_Feuille::InsererAuDessus()
{
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    // The new line takes the place of the range's first line and pushes the range down; with no
    // range it goes to the top. Its first editable column is looked up only after the insertion,
    // on the new line itself.
    const int position = debut < 0 ? 0 : debut;
    InsererLigne(position);
    AllerA(position, PremiereColonneModifiable(position), false);
}

} // namespace zov
