// Editing of the document-lines sheet: the three in-place editors, writing a
// typed value through the owner, moving from cell to cell, proposals and
// searches (delivered later, once the editor closed).
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Rtf.h"
#include "core/Types.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Popups.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace zov {

namespace {

// The background of the line being edited, as painted.
TColor FondEdition() { return Couleurs().SurfaceEnfoncee; }

// Scans back from the end, so leading and inner blanks survive: "  a b \n" gives "  a b", and a
// text of blanks alone gives an empty one.
QString SansBlancsFinaux(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t[n - 1].isSpace())
        --n;
    return t.left(n);
}

} // namespace

// ----- Editors ----------------------------------------------------------------------------

void TZov_Feuille::CreerEditeurs()
{
    // FEdit doubles as the mark that the editors exist, so calling this at each opening neither
    // creates nor connects them a second time.
    if (FEdit)
        return;
    FEdit = new TxEditeurCellule(this);
    FEdit->hide();
    FEdit->installEventFilter(this);
    FEdit->Filtre = [this](QChar& c) { return FiltrerFrappe(c); };
    FEdit->Calcul = true;
    FEdit->OnRefus = [this](const QString& refus) { Dire(refus, true); };
    // textChanged also fires when the code fills the editor; FEnMajTexte is held during such fills
    // so that only typing asks for proposals.
    connect(FEdit, &QLineEdit::textChanged, this, [this] {
        if (!FEnMajTexte && FEnEdition)
            ProposerSaisie();
    });
    FRich = new TxRichCellule(this);
    FRich->hide();
    FRich->installEventFilter(this);
    // In a QTextEdit the mouse events reach the viewport and the keys reach the widget itself, so
    // the filter has to sit on both.
    FRich->viewport()->installEventFilter(this);
    FRich->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(FRich, &QTextEdit::textChanged, this, [this] { RicheChange(); });
    // The first selection change made by the user ends the state where the whole text stands
    // selected by the opening.
    connect(FRich, &QTextEdit::selectionChanged, this, [this] {
        if (!FEnMajTexte && FEnEdition) {
            FChoixOuverture = false;
            PlacerPalette();
        }
    });
    FListe = new TZov_ListeDeroulante(this);
    FListe->SetCompact(true);
    FListe->SetAvecCode(true);
    FListe->SetSaisieParCode(true);
    FListe->hide();
    // A choice in the list is written at once, without waiting for the cell to be left, and
    // nothing here closes the editor.
    FListe->OnSelection = [this](QObject*) {
        if (FEnEdition && EcrireSaisie())
            update();
    };
    // The sheet gets the keys before the list does. F4 stays with the list, and so do the
    // navigation keys while it is unrolled; a key that Touche handles is set to 0 so that the list
    // does not act on it again.
    FListe->OnToucheAvant = [this](QObject*, int& touche, Qt::KeyboardModifiers shift) {
        const bool deroule = FListe->EstDeroule();
        if (touche == Qt::Key_F4)
            return;
        if (deroule
            && (touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_Return || touche == Qt::Key_Enter
                || touche == Qt::Key_Escape || touche == Qt::Key_PageUp || touche == Qt::Key_PageDown))
            return;
        // Up, Down and the bare modifiers keep the column remembered by AllerVerticalement;
        // another key that gets this far forgets it.
        if (touche != Qt::Key_Shift && touche != Qt::Key_Control && touche != Qt::Key_Alt && touche != Qt::Key_Up
            && touche != Qt::Key_Down)
            FColonneFleche = -1;
        if (Touche(touche, shift))
            touche = 0;
    };
    Palette()->OnOutil = [this](QObject*, TxOutilFeuille outil, const QRect& r) { OutilPalette(outil, r); };
    FPalette->hide();
    FPopup = new TxPopupListe(this);
    FPopup->OnFerme = [this](QObject*) { PropositionFermee(); };
}

// Tells which editor serves the current cell: 0 for none, 1 for FEdit, 2 for FRich, 3 for FListe.
// The answer depends on FEnEdition, so it is 0 before the opening sets that flag and again once
// the closing has cleared it. The list type is tested first and wins over a designation column.
int TZov_Feuille::EditeurCourant() const
{
    if (!FEnEdition || !EstColonne(FColonne) || !FEdit)
        return 0;
    if (FColonnes[FColonne].TypeColonne == cfListe)
        return 3;
    return EstDesignation(FColonne) ? 2 : 1;
}

// isVisibleTo(window()) is also true for a child whose window is not shown yet, so the focus can
// be prepared before the window appears. The list goes through its own Focaliser instead of
// setFocus.
void TZov_Feuille::DonnerFocus(QWidget* w)
{
    if (auto* l = qobject_cast<TZov_ListeDeroulante*>(w)) {
        if (l->isVisibleTo(window()) && l->isEnabled())
            l->Focaliser();
        return;
    }
    if (w && w->isVisibleTo(window()) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
}

void TZov_Feuille::FocaliserEditeur()
{
    switch (EditeurCourant()) {
    case 1: DonnerFocus(FEdit); break;
    case 2: DonnerFocus(FRich); break;
    case 3: DonnerFocus(FListe); break;
    default: break;
    }
}

void TZov_Feuille::PlacerEditeur()
{
    const int genre = EditeurCourant();
    if (genre == 0 || !EstLigne(FLigne))
        return;
    const QRect r = RectEditeur(FLigne, FColonne);
    // The casts give the conditional expression a single pointer type.
    QWidget* w = genre == 1 ? static_cast<QWidget*>(FEdit) : genre == 2 ? static_cast<QWidget*>(FRich) : FListe;
    w->setGeometry(r);
}

// Brings the open editor back over its cell after a scroll, a column move or a change of lines;
// without it the editor would stay where the cell used to be.
void TZov_Feuille::ReplacerEditeur()
{
    if (!FEnEdition)
        return;
    PlacerEditeur();
    if (EditeurCourant() == 2)
        AjusterHauteurRiche();
    else
        PlacerPalette();
}

void TZov_Feuille::OuvrirEditeur()
{
    if (!EstLigne(FLigne) || !CelluleModifiable(FLigne, FColonne)) {
        // A cell that cannot be edited ends the current editing, and the text of that editor is
        // not written.
        FermerEditeur();
        return;
    }
    CreerEditeurs();
    const TxColonneFeuille& col = FColonnes[FColonne];
    const TxLigneFeuille& ligne = FLignes[FLigne];
    const QString texte = ligne.Cellule(FColonne);
    const int dpi = PixelsParPouce(this);
    // Set before the editor is placed, because PlacerEditeur asks EditeurCourant, which answers 0
    // while this flag is false.
    FEnEdition = true;
    // The previous cell may have used another kind of editor, so all are hidden before one is
    // shown.
    FEdit->hide();
    FRich->hide();
    FListe->hide();
    FPalette->hide();
    if (col.TypeColonne == cfListe) {
        Pendant(FEnMajTexte, [&] {
            FListe->Definir(ElementsDeCellule(FLigne, FColonne));
            FListe->SetTexteVide(col.TexteVide);
            FListe->SetValeur(texte);
        });
        PlacerEditeur();
        FListe->show();
        FListe->raise();
        DonnerFocus(FListe);
    } else if (EstDesignation(FColonne)) {
        // The fill runs under FEnMajTexte, so RicheChange ignores it: it neither marks the
        // designation as modified nor asks for proposals.
        Pendant(FEnMajTexte, [&] {
            FRich->clear();
            QFont police = PolicePour(Polices().Nom, Polices().Taille, ligne.TypeLigne == lfTitre, dpi);
            FRich->setFont(police);
            FRich->document()->setDefaultFont(police);
            QPalette pal = FRich->palette();
            pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
            FRich->setPalette(pal);
            QTextCharFormat f;
            f.setFont(police);
            f.setForeground(VersQColor(Couleurs().Texte));
            FRich->setCurrentCharFormat(f);
            if (EstRtf(ligne.Rtf)) {
                EcrireRtf(FRich, ligne.Rtf);
            } else if (ligne.TypeLigne == lfSousTotal && Rogner(texte).isEmpty()) {
                // An empty sub-total opens on its default label. Left as it is, EcrireSaisie turns
                // the label back into an empty text, finds it equal to the stored one and writes
                // nothing.
                FRich->setPlainText(Traduire(QStringLiteral("Sous-total")));
            } else {
                FRich->setPlainText(texte);
            }
            FRich->PoserFond(FondEdition());
        });
        // The reference for later changes is taken after the fill and from the editor itself,
        // since the RTF or the default label may show a text other than the stored cell.
        FRicheModifie = false;
        FTexteRiche = FRich->toPlainText();
        PlacerEditeur();
        FRich->show();
        FRich->raise();
        DonnerFocus(FRich);
        // Selected whole, as every cell opens (TxEditeurCellule): a typed
        // character replaces the designation, never lands after it.
        QTextCursor c = FRich->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        // Selected under FEnMajTexte so that the selectionChanged handler does not take it for a
        // choice of the user; FChoixOuverture then marks it as the opening selection.
        Pendant(FEnMajTexte, [&] { FRich->setTextCursor(c); });
        FChoixOuverture = true;
        AjusterHauteurRiche();
    } else {
        // The same line edit serves many columns, so the limit is set at each opening; 32767 is
        // QLineEdit's own default and lifts the limit left by the column before.
        FEdit->setMaxLength(col.LongueurMax > 0 ? col.LongueurMax : 32767);
        FEdit->setAlignment((col.Droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        FEdit->setFont(PolicePour(Polices().Nom, Polices().Taille, false, dpi));
        QPalette pal = FEdit->palette();
        pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
        pal.setColor(QPalette::Base, VersQColor(FondEdition()));
        FEdit->setPalette(pal);
        Pendant(FEnMajTexte, [&] { FEdit->Ouvrir(texte, col.TypeColonne == cfNombre, true); });
        PlacerEditeur();
        FEdit->show();
        FEdit->raise();
        DonnerFocus(FEdit);
    }
    update();
}

// Closes whichever editor is open and drops what it holds. Nothing is written here, so a caller
// that wants to keep the typing must run EcrireSaisie first.
void TZov_Feuille::FermerEditeur()
{
    if (!FEnEdition)
        return;
    // Cleared before the focus moves and the popup closes, so the handlers these steps trigger
    // already see the editing as over; PropositionFermee, for one, returns at once.
    FEnEdition = false;
    // The focus is taken back before the editor is hidden, because Qt passes the focus of a hidden
    // widget on to another one. FFocusInterne marks the move as the sheet's own.
    QWidget* actif = QApplication::focusWidget();
    if (actif && actif != this && isAncestorOf(actif))
        Pendant(FFocusInterne, [&] { setFocus(Qt::OtherFocusReason); });
    if (FPopup && FPopup->Ouvert())
        FPopup->Fermer(false);
    if (FEdit)
        FEdit->hide();
    if (FRich)
        FRich->hide();
    if (FListe) {
        FListe->Enrouler();
        FListe->hide();
    }
    if (FPalette)
        FPalette->hide();
    // 0 stands for a height to be measured again; the row may have had another height while its
    // editor was open.
    if (EstLigne(FLigne) && FLigne < FHauteurs.size())
        FHauteurs[FLigne] = 0;
    update();
}

// ----- Writing ----------------------------------------------------------------------------

bool TZov_Feuille::EcrireSaisie()
{
    // The result is false only when the owner refuses the value. With no cell being edited there
    // is nothing to refuse, so the callers may go on.
    if (!FEnEdition || !EstLigne(FLigne) || !EstColonne(FColonne))
        return true;
    // The owner may show a message or move the focus while it checks the value, which can lead
    // back here; the nested call must not ask it a second time.
    if (FEnValidation)
        return true;
    // The cell is copied because the owner's callback may move the cursor; the copies are compared
    // with the current cell once it returns.
    const int ligne = FLigne, c = FColonne, genre = EditeurCourant();
    const QString stocke = FLignes[ligne].Cellule(c);
    QString valeur, rtf;
    if (genre == 3) {
        // Text typed in the list without picking an element is looked up first: a match selects
        // that element, an unknown text puts the stored value back.
        if (FListe->IndexElement() < 0 && FListe->Edit() && !Rogner(FListe->Edit()->text()).isEmpty()) {
            const int i = FListe->IndexDuTexte(Rogner(FListe->Edit()->text()));
            Pendant(FEnMajTexte, [&] {
                if (i < 0)
                    FListe->SetValeur(stocke);
                else
                    FListe->SetIndexElement(i);
            });
        }
        valeur = FListe->Valeur();
    } else if (genre == 2) {
        valeur = SansBlancsFinaux(FRich->toPlainText());
        if (!valeur.isEmpty())
            rtf = LireRtf(FRich);
        // An empty designation of a sub-total stands for the default label.
        if (FLignes[ligne].TypeLigne == lfSousTotal
            && Rogner(valeur).compare(Traduire(QStringLiteral("Sous-total")), Qt::CaseInsensitive) == 0
            && (Rogner(stocke).isEmpty() || FRicheModifie)) {
            // The label counts as empty when nothing was stored or when the user edited the
            // designation. A label stored as real text and left untouched is kept as it is.
            valeur.clear();
            rtf.clear();
        }
    } else {
        valeur = Rogner(FEdit->text());
    }
    // With the text unchanged the owner is not asked. A change of format alone, such as a word set
    // in bold, is stored directly as new RTF and still reported as a modification.
    if (valeur == stocke) {
        if (genre == 2 && FRicheModifie && !valeur.isEmpty()) {
            FLignes[ligne].Rtf = rtf;
            FHauteurs[ligne] = 0;
            SignalerModification(false);
        }
        Dire(QString(), false);
        return true;
    }
    QString message;
    bool accepte = true;
    // Without a callback every value is accepted. Otherwise the owner decides, and its message is
    // shown as an alert only if it refused.
    if (OnEcrireCellule)
        accepte = Pendant(FEnValidation, [&] { return OnEcrireCellule(this, ligne, c, valeur, message); });
    Dire(message, !accepte);
    // A refused value stays under the keyboard as a cell reopened on it.
    if (!accepte && genre == 1 && EditeurCourant() == 1 && FLigne == ligne && FColonne == c && FEdit->isVisible())
        FEdit->Reprendre();
    // The owner may have closed the editor, gone to another cell or removed lines while accepting.
    // The value is stored here only if the same cell is still being edited and still exists.
    if (accepte && FEnEdition && FLigne == ligne && FColonne == c && EstLigne(ligne)
        && c < FLignes[ligne].Cellules.size()) {
        FLignes[ligne].Cellules[c] = valeur;
        if (EstDesignation(c))
            FLignes[ligne].Rtf = rtf;
        FHauteurs[ligne] = 0;
        // Passing false reports a change of content only: the measured heights of the other rows
        // stay, and OnLignesChangees is not called.
        SignalerModification(false);
    }
    return accepte;
}

bool TZov_Feuille::EcrireEnSortie()
{
    // FEnSortie makes AllerA return at once, so an owner that moves the cursor while checking the
    // value cannot start a second move inside the first.
    return Pendant(FEnSortie, [this] { return EcrireSaisie(); });
}

bool TZov_Feuille::TerminerSaisie()
{
    // On a refusal the editor stays open and gets the focus back, so the user can correct the
    // value; compare QuitterSaisie, which leaves in both cases.
    if (FEnEdition && !ValiderSaisie()) {
        ReprendreSaisie();
        return false;
    }
    return true;
}

bool TZov_Feuille::ValiderSaisie()
{
    // Asked while the owner checks the value: nothing, not even closing.
    if (!FEnEdition || FEnValidation)
        return true;
    const bool ok = EcrireSaisie();
    if (ok)
        FermerEditeur();
    return ok;
}

// The typing lives only in the editor until it is written, so closing is enough to drop it. A
// choice made in the list was already written when it was selected and is not undone.
void TZov_Feuille::AbandonnerSaisie()
{
    FermerEditeur();
    Dire(QString(), false);
}

void TZov_Feuille::ReprendreSaisie() { FocaliserEditeur(); }

void TZov_Feuille::QuitterSaisie()
{
    if (!FEnEdition)
        return;
    // The cell is left whatever the owner answers: an accepted value is stored, a refused one is
    // dropped with a notice.
    if (EcrireEnSortie())
        FermerEditeur();
    else
        LacherSaisie();
}

void TZov_Feuille::LacherSaisie()
{
    FermerEditeur();
    // FMessage still holds the reason of the refusal, since closing does not clear it. It is shown
    // again inside "Non retenu : %s", so the user learns that the value was not kept.
    if (FMessageAlerte && !FMessage.isEmpty())
        Dire(Format(Traduire(QStringLiteral("Non retenu : %s")), {FMessage}), true);
}

bool TZov_Feuille::SaisieInchangee() const
{
    const int genre = EditeurCourant();
    if (genre == 0 || !EstLigne(FLigne))
        return true;
    const QString stocke = FLignes[FLigne].Cellule(FColonne);
    // Each editor has its own test. The list ignores case, the line edit ignores what Rogner
    // trims, and the rich editor relies on its flag because a change of format would not show in
    // its plain text.
    switch (genre) {
    case 3: return FListe->Valeur().compare(stocke, Qt::CaseInsensitive) == 0;
    case 2: return !FRicheModifie;
    default: return Rogner(FEdit->text()) == Rogner(stocke);
    }
}

// ----- State --------------------------------------------------------------------------------

void TZov_Feuille::ChangerLigneCourante(int ligne)
{
    if (ligne == FLigne)
        return;
    // Stored before the callback so that the owner reads the new line; when the line stays the
    // same nothing is called.
    FLigne = ligne;
    if (OnLigneChangee)
        OnLigneChangee(this, ligne);
}

void TZov_Feuille::SignalerModification(bool structure)
{
    // Lines added, removed or moved make the heights, the scroll bar and the editor's place stale;
    // all three are brought up to date before the owner hears of the change.
    if (structure) {
        OublierHauteurs();
        MajBarre();
        ReplacerEditeur();
        if (OnLignesChangees)
            OnLignesChangees(this);
    }
    if (OnModifiee)
        OnModifiee(this);
    update();
}

void TZov_Feuille::PoserSelection(int debut, int fin)
{
    const int der = NbLignes() - 1;
    // Both ends are brought into the existing lines but not sorted: with 5 lines, (-2, 9) becomes
    // 0 and 4, while a drag upwards leaves FSelDebut above FSelFin. Readers go through
    // SelectionDebut and SelectionFin.
    FSelDebut = std::clamp(debut, 0, std::max(der, 0));
    FSelFin = std::clamp(fin, 0, std::max(der, 0));
    update();
}

void TZov_Feuille::PlageLignes(int& debut, int& fin) const
{
    // The selected block comes first, else the current line alone; both ends are -1 when there is
    // no valid line.
    if (FSelDebut >= 0 && FSelFin >= 0) {
        debut = SelectionDebut();
        fin = SelectionFin();
    } else {
        debut = fin = FLigne;
    }
    if (!EstLigne(debut))
        debut = fin = -1;
}

void TZov_Feuille::AssurerLignesLibres(int ligne)
{
    if (ligne < NbLignes() - 1)
        return;
    for (int i = 0; i < 5; ++i) {
        // FLignes and FHauteurs share their index, so they have to grow together.
        FLignes << LigneVide();
        FHauteurs << 0;
    }
    MajBarre();
}

// ----- Moving -------------------------------------------------------------------------------

void TZov_Feuille::AllerA(int ligne, int c, bool lacher)
{
    // A move asked while a value is being written on the way out is ignored; the move already
    // under way goes on.
    if (FEnSortie)
        return;
    FColonneFleche = -1;
    // The cell being left is written first. On a refusal lacher decides: false keeps the user in
    // the cell, as the key moves do; true drops the value and goes on, as the clicks do.
    if (FEnEdition && !EcrireEnSortie()) {
        if (!lacher)
            return;
        LacherSaisie();
    }
    if (!EstLigne(ligne)) {
        FermerEditeur();
        FLigne = FColonne = -1;
        update();
        return;
    }
    // Reaching the last line adds blank ones, so there is room to type below it.
    AssurerLignesLibres(ligne);
    // A cell that cannot be edited is replaced by the first editable one of the line; with none, c
    // is -1 and no editor opens.
    if (!CelluleModifiable(ligne, c))
        c = PremiereColonneModifiable(ligne);
    // Closed while FLigne still names the line being left, because it is that line's height that
    // has to be reset.
    FermerEditeur();
    EffacerSelection();
    // The column is set before ChangerLigneCourante calls the owner, which then finds the complete
    // new cell. The test before the opening is there because that callback may itself have moved
    // the cursor.
    FColonne = c;
    ChangerLigneCourante(ligne);
    RendreVisible(ligne);
    if (c != -1 && FLigne == ligne && FColonne == c)
        OuvrirEditeur();
    update();
}

void TZov_Feuille::CelluleSuivante()
{
    if (!EstLigne(FLigne)) {
        AllerA(0, PremiereColonneModifiable(0), false);
        return;
    }
    const int c = ColonneModifiableSuivante(FLigne, FColonne);
    if (c >= 0) {
        AllerA(FLigne, c, false);
        return;
    }
    AssurerLignesLibres(FLigne + 1);
    AllerA(FLigne + 1, PremiereColonneModifiable(FLigne + 1), false);
}

void TZov_Feuille::CellulePrecedente()
{
    if (!EstLigne(FLigne))
        return;
    const int c = ColonneModifiablePrecedente(FLigne, FColonne);
    if (c >= 0)
        AllerA(FLigne, c, false);
    else if (FLigne > 0)
        AllerA(FLigne - 1, ColonneModifiablePrecedente(FLigne - 1, -1), false);
}

void TZov_Feuille::AllerVerticalement(int ligne)
{
    // AllerA resets FColonneFleche and may land in another column, so the wanted column is kept
    // here and restored after the move. Going down from column 4 through a line where only column
    // 1 is editable lands on 1, then on 4 again in the next line.
    const int c = EstColonne(FColonneFleche) ? FColonneFleche : std::max(FColonne, 0);
    const int avant = FLigne;
    AllerA(ligne, c, false);
    if (FLigne != ligne || FLigne == avant)
        return;
    FColonneFleche = c;
    // Coming from below, the caret goes to the start of the designation, on its first row, so
    // another Up can leave at once. The palette is placed by hand because FEnMajTexte silences the
    // selection handler.
    if (ligne < avant && EditeurCourant() == 2) {
        QTextCursor cur = FRich->textCursor();
        cur.movePosition(QTextCursor::Start);
        Pendant(FEnMajTexte, [&] { FRich->setTextCursor(cur); });
        PlacerPalette();
    }
}

bool TZov_Feuille::PeutQuitterHorizontalement(bool droite) const
{
    if ((FPopup && FPopup->Ouvert()) || (FListe && FListe->isVisible() && FListe->EstDeroule()))
        return false;
    switch (EditeurCourant()) {
    case 1: {
        const QString t = FEdit->text();
        // An empty or fully selected value can be left on both sides. Otherwise the caret must
        // stand at the edge with no selection: in "abc", position 3 leaves to the right and
        // position 2 does not.
        if (t.isEmpty() || FEdit->selectedText().size() == t.size())
            return true;
        return !FEdit->hasSelectedText() && FEdit->cursorPosition() == (droite ? t.size() : 0);
    }
    case 2: {
        const QTextCursor cur = FRich->textCursor();
        // characterCount includes the final paragraph separator, so "abc" counts 4 and its length
        // here is 3.
        const int longueur = FRich->document()->characterCount() - 1;
        if (longueur <= 0 || (cur.selectionStart() == 0 && cur.selectionEnd() >= longueur))
            return true;
        return !cur.hasSelection() && cur.position() == (droite ? longueur : 0);
    }
    default: return true;
    }
}

bool TZov_Feuille::PeutQuitterVerticalement(bool bas) const
{
    if (EditeurCourant() != 2)
        return true;
    const QTextCursor cur = FRich->textCursor();
    // Going down starts from the end of the selection and going up from its start, so a selection
    // is left from the side of the move.
    const int pos = bas ? cur.selectionEnd() : cur.selectionStart();
    const QTextBlock bloc = FRich->document()->findBlock(pos);
    if (!bloc.isValid())
        return true;
    // Another paragraph in that direction keeps the arrow inside the text.
    if (bas ? bloc.next().isValid() : bloc.previous().isValid())
        return false;
    const QTextLayout* disposition = bloc.layout();
    if (!disposition || disposition->lineCount() <= 1)
        return true;
    // The layout counts positions from the start of its block, hence the subtraction. A paragraph
    // wrapped on three rows is left downwards only from row 2 and upwards only from row 0.
    const QTextLine l = disposition->lineForTextPosition(pos - bloc.position());
    if (!l.isValid())
        return true;
    return bas ? l.lineNumber() == disposition->lineCount() - 1 : l.lineNumber() == 0;
}

// ----- Public editing -----------------------------------------------------------------------

bool TZov_Feuille::VeutEchap() const
{
    // Has to cover the states that TraiterEchap can undo; one missing here would not be claimed
    // for the sheet through VeutTouche.
    return FEnEdition || (FPopup && FPopup->Ouvert()) || (FSelDebut >= 0 && FSelFin >= 0);
}

bool TZov_Feuille::TraiterEchap()
{
    // Each Escape undoes one layer, the innermost first: the unrolled list, the proposals, the
    // editing, then the selection. Closing the proposals therefore keeps the typing, and false
    // means that nothing was left to undo.
    if (FListe && FListe->isVisible() && FListe->EstDeroule()) {
        FListe->Enrouler();
        return true;
    }
    if (FPopup && FPopup->Ouvert()) {
        FPopup->Fermer(false);
        return true;
    }
    if (FEnEdition) {
        FermerEditeur();
        Dire(QString(), false);
        return true;
    }
    if (FSelDebut >= 0 && FSelFin >= 0) {
        EffacerSelection();
        return true;
    }
    return false;
}

bool TZov_Feuille::VeutTouche(int touche) const
{
    // Return also belongs to the sheet when a line is current without an open editor.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter)
        return FEnEdition || EstLigne(FLigne);
    if (touche == Qt::Key_Escape)
        return VeutEchap();
    return false;
}

void TZov_Feuille::SelectionnerSaisie(int debut, int longueur)
{
    switch (EditeurCourant()) {
    case 1: FEdit->setSelection(debut, longueur); break;
    case 2: {
        QTextCursor cur = FRich->textCursor();
        const int fin = FRich->document()->characterCount() - 1;
        // Both ends are kept inside the text, since setPosition does not accept a position beyond
        // the end of the document.
        cur.setPosition(std::clamp(debut, 0, fin));
        cur.setPosition(std::clamp(debut + longueur, 0, fin), QTextCursor::KeepAnchor);
        FRich->setTextCursor(cur);
        FChoixOuverture = false;
        PlacerPalette();
        break;
    }
    default: break;
    }
}

QString TZov_Feuille::RtfSaisi() const { return EditeurCourant() == 2 ? LireRtf(FRich) : QString(); }

QString TZov_Feuille::TexteSaisi() const
{
    switch (EditeurCourant()) {
    case 1: return FEdit->text();
    case 2: return FRich->toPlainText();
    case 3: return FListe->Valeur();
    default: return {};
    }
}

void TZov_Feuille::SetTexteSaisi(const QString& texte)
{
    // A cell that cannot be edited stays closed, and the text is then ignored. The text is set
    // without FEnMajTexte, so the change handlers treat it like typing.
    if (!FEnEdition)
        OuvrirEditeur();
    switch (EditeurCourant()) {
    case 1: FEdit->setText(texte); break;
    case 2: {
        FRich->setPlainText(texte);
        QTextCursor cur = FRich->textCursor();
        cur.movePosition(QTextCursor::End);
        FRich->setTextCursor(cur);
        FRicheModifie = true;
        AjusterHauteurRiche();
        break;
    }
    case 3: FListe->SetValeur(texte); break;
    default: break;
    }
}

void TZov_Feuille::RicheChange()
{
    if (FEnMajTexte || !FEnEdition || EditeurCourant() != 2)
        return;
    FRicheModifie = true;
    AjusterHauteurRiche();
    // A change of format alone asks no proposals.
    const QString texte = FRich->toPlainText();
    // textChanged also fires for bold or colour; comparing with the last text seen tells a real
    // edit from a change of format.
    if (FColonnes[FColonne].Recherche && texte != FTexteRiche) {
        FTexteRiche = texte;
        ProposerSaisie();
    }
}

// ----- Proposals and searches ---------------------------------------------------------------

void TZov_Feuille::ProposerSaisie()
{
    const int genre = EditeurCourant();
    if ((genre != 1 && genre != 2) || !FColonnes[FColonne].Recherche || !OnProposer || !FPopup)
        return;
    const QString t = Rogner(genre == 1 ? FEdit->text() : FRich->toPlainText());
    // One character is too little to search on: "a" closes proposals left from a longer text, "ab"
    // asks the owner.
    if (t.size() <= 1) {
        if (FPopup->Ouvert())
            FPopup->Fermer(false);
        return;
    }
    FPropositions = OnProposer(this, FLigne, FColonne, t);
    if (FPropositions.isEmpty()) {
        if (FPopup->Ouvert())
            FPopup->Fermer(false);
        return;
    }
    FPopup->Definir(FPropositions, true, false);
    FPopup->Filtrer(QString());
    FPopup->PointerPremier();
    QRect ancre = RectDeCellule(FLigne, FColonne);
    // A designation can be many rows high; the anchor is cut to an ordinary height so that the
    // popup opens near the top of the cell.
    ancre.setHeight(HauteurOrdinaire());
    const int largeur = std::max(ancre.width(), E(380));
    // An open popup is only resized to the new proposals, so it is not closed and reopened at each
    // character.
    if (FPopup->Ouvert())
        FPopup->Redimensionner(largeur, FPopup->HauteurSouhaitee());
    else
        FPopup->Ouvrir(this, ancre, largeur, FPopup->HauteurSouhaitee());
}

void TZov_Feuille::PropositionFermee()
{
    // This also runs when the popup is dismissed; only a validated choice made while the cell is
    // still being edited goes on.
    if (!FPopup->Valide() || !FEnEdition)
        return;
    const int i = FPopup->ElementPointe();
    if (i < 0 || i >= FPropositions.size())
        return;
    // For a designation the owner applies the proposal itself. The cell and the proposal are kept
    // in fields and delivered by a queued call, after the popup's closing handler has returned and
    // with the editor already closed.
    if (EstDesignation(FColonne) && OnPropositionChoisie) {
        FPropLigne = FLigne;
        FPropCol = FColonne;
        FProposition = FPropositions[i];
        FermerEditeur();
        Pendant(FFocusInterne, [this] { setFocus(Qt::OtherFocusReason); });
        QMetaObject::invokeMethod(this, [this] { LivrerProposition(); }, Qt::QueuedConnection);
        return;
    }
    // Setting the code must not ask for proposals again, hence FEnMajTexte. RicheChange is
    // silenced too, so FRicheModifie is set by hand afterwards.
    Pendant(FEnMajTexte, [&] {
        if (EditeurCourant() == 1)
            FEdit->setText(FPropositions[i].Code);
        else
            FRich->setPlainText(FPropositions[i].Code);
    });
    if (EditeurCourant() == 2)
        FRicheModifie = true;
    // The move to the next cell is what writes the code, through AllerA and EcrireSaisie; a
    // refusal keeps the user in this cell.
    CelluleSuivante();
}

void TZov_Feuille::LancerRecherche(int ligne, int c)
{
    if (!OnRecherche || !EstLigne(ligne) || !CelluleModifiable(ligne, c) || !FColonnes[c].Recherche)
        return;
    QString t = FLignes[ligne].Cellule(c);
    // The typed text is read before FermerEditeur drops it, so the search starts from what is on
    // screen; for another cell the stored value is used.
    if (FEnEdition && ligne == FLigne && c == FColonne)
        t = Rogner(TexteSaisi());
    if (FPopup && FPopup->Ouvert())
        FPopup->Fermer(false);
    FermerEditeur();
    // The sheet takes the focus because RouvrirEditeur reopens the cell only if the sheet itself
    // still has it after the search.
    Pendant(FFocusInterne, [this] { setFocus(Qt::OtherFocusReason); });
    FRechLigne = ligne;
    FRechCol = c;
    FRechTexte = t;
    // Queued so that the mouse or key event that asked for the search is finished before the owner
    // runs.
    QMetaObject::invokeMethod(this, [this] { LivrerRecherche(); }, Qt::QueuedConnection);
}

void TZov_Feuille::LivrerRecherche()
{
    // The request is copied and cleared before the callback, so it is served once. If two were
    // queued, the first call delivers the latest and the second finds -1.
    const int ligne = FRechLigne, c = FRechCol;
    FRechLigne = -1;
    if (!OnRecherche || ligne == -1)
        return;
    // The owner may destroy the sheet during the callback; the pointer then turns null and no
    // member is touched afterwards.
    const QPointer<TZov_Feuille> moi(this);
    OnRecherche(this, ligne, c, FRechTexte);
    if (moi)
        RouvrirEditeur();
}

void TZov_Feuille::LivrerProposition()
{
    // Same single delivery as in LivrerRecherche, with its own fields, so a waiting search and a
    // waiting proposal do not overwrite each other.
    const int ligne = FPropLigne, c = FPropCol;
    FPropLigne = -1;
    if (!OnPropositionChoisie || ligne == -1)
        return;
    const QPointer<TZov_Feuille> moi(this);
    OnPropositionChoisie(this, ligne, c, FProposition);
    if (moi)
        RouvrirEditeur();
}

// After a proposal or a search taken in the middle of typing, the typing
// goes on in the cell the owner put the cursor on.
void TZov_Feuille::RouvrirEditeur()
{
    // Nothing is reopened if the owner already opened a cell or if the focus went elsewhere, which
    // would pull the user back into the sheet.
    if (!FEnEdition && QApplication::focusWidget() == this && EstLigne(FLigne) && EstColonne(FColonne)
        && CelluleModifiable(FLigne, FColonne))
        OuvrirEditeur();
}

} // namespace zov
