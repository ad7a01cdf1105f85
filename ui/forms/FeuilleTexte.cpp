// Text tools of a formatted designation (on QTextCharFormat and
// QTextListFormat), the growing height of the line being typed, the
// palette's place, the text menus with spelling suggestions and the line
// menu.
#include "core/Langue.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Orthographe.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace zov {

namespace {

// A weight of 600 (DemiBold) counts as bold just as 700 does, so Appliquer sets semi-bold text
// back to Normal instead of making it heavier.
bool EstGras(const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; }

// The text after the tab goes to the menu's shortcut column for display; no shortcut is registered
// on the action here. The tag kept as the action's data is what the click handlers and the
// Preparer methods read back.
QAction* Entree(QMenu* menu, const QString& libelle, const QString& raccourci, int tag)
{
    QAction* a = menu->addAction(raccourci.isEmpty() ? libelle : libelle + u'\t' + raccourci);
    a->setData(tag);
    return a;
}

} // namespace

// ----- Menus --------------------------------------------------------------------------------

void TZov_Feuille::RemplirMenuChoix(QMenu* menu)
{
    auto brancher = [this](QAction* a) {
        connect(a, &QAction::triggered, this, [this, a] { ClicMenuTexte(a->data().toInt()); });
    };
    // The menu is recognised by comparing it with the member pointers, so CreerMenus must have
    // assigned all three before it calls this. The third size gets 202, which ClicMenuTexte turns
    // back into index 2. The ranges stay apart as long as no table passes 100 entries.
    const int base = menu == FMenuPolice ? 100 : menu == FMenuTaille ? 200 : 300;
    if (base == 100)
        for (int i = 0; i < TablePolices().size(); ++i)
            brancher(Entree(menu, TablePolices()[i], {}, 100 + i));
    else if (base == 200)
        for (int i = 0; i < TableTailles().size(); ++i)
            brancher(Entree(menu, QString::number(TableTailles()[i]), {}, 200 + i));
    else
        for (int i = 0; i < TableCouleurs().size(); ++i)
            brancher(Entree(menu, NomCouleurTexte(i), {}, 300 + i));
}

void TZov_Feuille::CreerMenus()
{
    // FMenuLignes is made first and the other menus in the same call, so this one test tells
    // whether they all exist.
    if (FMenuLignes)
        return;
    FMenuLignes = new QMenu(this);
    struct TxEntree {
        const char* Libelle;
        const char* Raccourci;
        int Tag;
    };
    // The tags tie three places together: this table, PreparerMenuLignes and ClicMenuLignes. They
    // follow no display order (12 stands between 2 and 3), so an entry can move freely, but a
    // changed tag must change in all three.
    static const TxEntree lignes[] = {
        {"Titre", "Ctrl+T", 1}, {"Sous-total", "Ctrl+L", 2}, {"Remise sur le groupe", "Ctrl+R", 12},
        {"Non imprimable", "Ctrl+E", 3}, {"Non compris", "Ctrl+N", 4}, {"-", "", -1},
        {"Fiche de l'article", "F7", 13}, {"Réappliquer le tarif", "F8", 14}, {"-", "", -1},
        {"Insérer une ligne au-dessus", "F9", 5}, {"Supprimer la ou les lignes", "Suppr, F10", 6}, {"-", "", -1},
        {"Monter", "Alt+Haut", 7}, {"Descendre", "Alt+Bas", 8}, {"-", "", -1},
        {"Couper les lignes", "Ctrl+X", 9}, {"Copier les lignes", "Ctrl+C", 10}, {"Coller au-dessus", "Ctrl+V", 11},
    };
    for (const TxEntree& e : lignes) {
        if (e.Tag < 0) {
            FMenuLignes->addSeparator()->setData(-1);
            continue;
        }
        QAction* a = Entree(FMenuLignes, Traduire(QString::fromUtf8(e.Libelle)), QString::fromUtf8(e.Raccourci), e.Tag);
        // Tags 1 to 4 and 12 are states of a line and carry a tick. Qt flips the tick on a click
        // by itself; PreparerMenuLignes sets it again from the line.
        a->setCheckable(e.Tag <= 4 || e.Tag == 12);
        const int tag = e.Tag;
        connect(a, &QAction::triggered, this, [this, tag] { ClicMenuLignes(tag); });
    }

    FMenuTexte = new QMenu(this);
    // These tags are cast straight to TxOutilFeuille in ClicMenuTexte and serve as indexes into
    // etats in PreparerMenuTexte, so their order has to match both.
    static const TxEntree texte[] = {{"Gras", "Ctrl+G", 0}, {"Italique", "Ctrl+I", 1}, {"Souligné", "Ctrl+U", 2},
                                     {"Puces", "", 3}};
    for (const TxEntree& e : texte) {
        QAction* a = Entree(FMenuTexte, Traduire(QString::fromUtf8(e.Libelle)), QString::fromUtf8(e.Raccourci), e.Tag);
        a->setCheckable(true);
        const int tag = e.Tag;
        connect(a, &QAction::triggered, this, [this, tag] { ClicMenuTexte(tag); });
    }
    FMenuTexte->addSeparator()->setData(-1);
    FMenuPolice = new QMenu(this);
    FMenuTaille = new QMenu(this);
    FMenuCouleur = new QMenu(this);
    for (QMenu* m : {FMenuPolice, FMenuTaille, FMenuCouleur})
        RemplirMenuChoix(m);
    const char* const sousMenus[] = {"Police", "Taille", "Couleur"};
    QMenu* const menus[] = {FMenuPolice, FMenuTaille, FMenuCouleur};
    for (int i = 0; i < 3; ++i) {
        // The sub-menus hold their own copies of the entries.
        QMenu* sous = FMenuTexte->addMenu(Traduire(QString::fromUtf8(sousMenus[i])));
        // The entry that opens a sub-menu gets -1, outside 0 to 3, so that PreparerMenuTexte does
        // not take it for a tool to tick.
        sous->menuAction()->setData(-1);
        const QList<QAction*> entrees = menus[i]->actions();
        for (QAction* modele : entrees) {
            QAction* a = Entree(sous, modele->text(), {}, modele->data().toInt());
            connect(a, &QAction::triggered, this, [this, a] { ClicMenuTexte(a->data().toInt()); });
        }
    }
}

QMenu* TZov_Feuille::MenuLignes()
{
    CreerMenus();
    return FMenuLignes;
}
QMenu* TZov_Feuille::MenuTexte()
{
    CreerMenus();
    return FMenuTexte;
}
QMenu* TZov_Feuille::MenuPolice()
{
    CreerMenus();
    return FMenuPolice;
}
QMenu* TZov_Feuille::MenuTaille()
{
    CreerMenus();
    return FMenuTaille;
}
QMenu* TZov_Feuille::MenuCouleur()
{
    CreerMenus();
    return FMenuCouleur;
}

// A command added here lands at the end of the line menu, behind a separator unless one already
// ends the list. Its tag is -1, so PreparerMenuLignes leaves its state alone and the command
// itself must cope with a read-only sheet or no line.
void TZov_Feuille::AjouterCommandeMenu(const QString& libelle, TxSurNotification surClic)
{
    CreerMenus();
    const QList<QAction*> actions = FMenuLignes->actions();
    if (!actions.isEmpty() && !actions.last()->isSeparator())
        FMenuLignes->addSeparator()->setData(-1);
    QAction* a = FMenuLignes->addAction(libelle);
    a->setData(-1);
    connect(a, &QAction::triggered, this, [this, surClic] {
        if (surClic)
            surClic(this);
    });
}

void TZov_Feuille::PreparerMenuLignes()
{
    CreerMenus();
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    const bool plage = debut >= 0;
    // The ticks show the first line of the range, whatever the others are. LigneVide stands in
    // when there is no range, as debut is then -1 and would index outside FLignes.
    const TxLigneFeuille premiere = plage ? FLignes[debut] : LigneVide();
    const bool libre = !FLectureSeule && plage;
    for (QAction* a : FMenuLignes->actions()) {
        const int tag = a->data().isValid() ? a->data().toInt() : -1;
        switch (tag) {
        case 1:
            a->setEnabled(libre);
            a->setChecked(premiere.TypeLigne == lfTitre);
            break;
        case 2:
            a->setEnabled(libre);
            a->setChecked(premiere.TypeLigne == lfSousTotal);
            break;
        case 12:
            a->setEnabled(libre);
            // With OnRemiseGroupe set, the entry is not ticked even when the line is a discount.
            a->setChecked(!OnRemiseGroupe && premiere.TypeLigne == lfRemise);
            break;
        case 3:
            a->setEnabled(libre);
            a->setChecked(premiere.NonImprimable);
            break;
        case 4:
            a->setEnabled(libre);
            a->setChecked(premiere.NonCompris);
            break;
        case 13: a->setEnabled(OnFiche && plage); break;
        case 14:
            // Without a handler the entry disappears; with one it is greyed when OnTarifPossible
            // refuses the first line of the range.
            a->setVisible(bool(OnTarif));
            a->setEnabled(OnTarif && libre && (!OnTarifPossible || OnTarifPossible(this, debut)));
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: a->setEnabled(libre); break;
        case 10: a->setEnabled(plage); break;
        // Pasting asks for lines in the clipboard but not for a range, unlike the entries above.
        case 11: a->setEnabled(!FLectureSeule && PressePapierNbLignes() > 0); break;
        default: break;
        }
    }
}

void TZov_Feuille::ClicMenuLignes(int tag)
{
    // The range is worked out again at the click rather than kept from the moment the menu was
    // prepared.
    int debut = -1, fin = -1;
    PlageLignes(debut, fin);
    switch (tag) {
    case 1: BasculerTypeLigne(lfTitre); break;
    case 2: BasculerTypeLigne(lfSousTotal); break;
    case 12: RemiseSurGroupe(); break;
    case 3: BasculerNonImprimable(); break;
    case 4: BasculerNonCompris(); break;
    case 13:
        if (OnFiche && debut >= 0)
            OnFiche(this, debut);
        break;
    case 14:
        if (OnTarif && debut >= 0 && !FLectureSeule)
            OnTarif(this, debut);
        break;
    case 5:
        if (!FLectureSeule)
            InsererAuDessus();
        break;
    case 6: SupprimerPlage(); break;
    case 7: DeplacerLignes(debut, fin, -1); break;
    case 8: DeplacerLignes(debut, fin, 1); break;
    case 9: CouperLignes(); break;
    case 10: CopierLignes(); break;
    case 11: CollerLignes(); break;
    default: break;
    }
}

// Undoes the numbering of RemplirMenuChoix: 203 becomes the fourth size, 300 the first colour. A
// tag outside the ranges, such as the -1 of a separator, does nothing.
void TZov_Feuille::ClicMenuTexte(int tag)
{
    if (tag >= 300 && tag < 300 + TableCouleurs().size())
        Appliquer(ofCouleur, TableCouleurs()[tag - 300].Nom);
    else if (tag >= 200 && tag < 200 + TableTailles().size())
        Appliquer(ofTaille, QString::number(TableTailles()[tag - 200]));
    else if (tag >= 100 && tag < 100 + TablePolices().size())
        Appliquer(ofPolice, TablePolices()[tag - 100]);
    else if (tag >= 0 && tag <= 3)
        Appliquer(TxOutilFeuille(tag));
}

QMenu* TZov_Feuille::PreparerMenuTexte(const QPoint& point)
{
    CreerMenus();
    // Suggestions of the previous opening go first, before the early return, so that the menu
    // handed back without a rich editor does not still show them.
    if (FOrtho)
        FOrtho->Retirer();
    if (EditeurCourant() != 2)
        return FMenuTexte;
    const bool etats[] = {SelectionAvec(EstGras), SelectionAvec([](const QTextCharFormat& f) { return f.fontItalic(); }),
                          SelectionAvec([](const QTextCharFormat& f) { return f.fontUnderline(); }), ListeAPuces()};
    for (QAction* a : FMenuTexte->actions()) {
        const int tag = a->data().isValid() ? a->data().toInt() : -1;
        if (tag >= 0 && tag <= 3)
            a->setChecked(etats[tag]);
    }
    if (!FOrtho)
        FOrtho = new TxMenuOrthographe(this);
    // (-1, -1) is the mark MenuContexteRiche uses for the keyboard: suggestions then concern the
    // start of the selection, or the caret when nothing is selected, instead of the word under the
    // pointer.
    if (point == QPoint(-1, -1))
        FOrtho->PoserAuRang(FMenuTexte, FRich, FRich->textCursor().selectionStart());
    else
        FOrtho->Poser(FMenuTexte, FRich, FRich->mapToGlobal(point));
    return FMenuTexte;
}

void TZov_Feuille::MenuContexteRiche(QObject* objet, QContextMenuEvent* e)
{
    QPoint point(-1, -1);
    // An event sent to the viewport has viewport coordinates; they are mapped to the editor so
    // that PreparerMenuTexte receives one kind of point.
    if (e->reason() != QContextMenuEvent::Keyboard)
        point = objet == FRich ? e->pos() : FRich->viewport()->mapTo(FRich, e->pos());
    QMenu* menu = PreparerMenuTexte(point);
    const QPoint ecran = FRich->mapToGlobal(point == QPoint(-1, -1) ? QPoint(0, 0) : point);
    OuvrirMenu(menu, ecran.x(), ecran.y());
    e->accept();
}

// ----- Tools --------------------------------------------------------------------------------

bool TZov_Feuille::SelectionAvec(const std::function<bool(const QTextCharFormat&)>& test) const
{
    const QTextCursor cur = FRich->textCursor();
    // With nothing selected, the answer comes from the format that the next typed character would
    // take.
    if (!cur.hasSelection())
        return test(FRich->currentCharFormat());
    const int debut = cur.selectionStart(), fin = cur.selectionEnd();
    for (QTextBlock b = FRich->document()->findBlock(debut); b.isValid() && b.position() < fin; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment morceau = it.fragment();
            // The overlap is half-open: for a selection from 5 to 10, a fragment covering 3 to 5
            // or starting at 10 is left out, one covering 3 to 6 is tested. A selection holding no
            // fragment, such as empty paragraphs, gives true.
            const bool dedans = morceau.position() < fin && morceau.position() + morceau.length() > debut;
            if (dedans && !test(morceau.charFormat()))
                return false;
        }
    return true;
}

bool TZov_Feuille::ListeAPuces() const
{
    const QTextList* liste = FRich ? FRich->textCursor().currentList() : nullptr;
    if (!liste)
        return false;
    // A numbered list does not count as bullets, so the bullet tool applies a disc list to it
    // instead of removing it.
    const QTextListFormat::Style s = liste->format().style();
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare;
}

// Changes one property of the selected text. The toggles ask SelectionAvec: a selection that is
// partly bold becomes bold throughout, and one already bold throughout becomes normal. The
// character format holds just the changed property, so merging it leaves font, size and colour as
// they were.
void TZov_Feuille::Appliquer(TxOutilFeuille outil, const QString& valeur)
{
    if (EditeurCourant() != 2 || !FRich->isVisibleTo(this))
        return;
    QTextCharFormat f;
    switch (outil) {
    case ofGras: f.setFontWeight(SelectionAvec(EstGras) ? QFont::Normal : QFont::Bold); break;
    case ofItalique: f.setFontItalic(!SelectionAvec([](const QTextCharFormat& x) { return x.fontItalic(); })); break;
    case ofSouligne:
        f.setFontUnderline(!SelectionAvec([](const QTextCharFormat& x) { return x.fontUnderline(); }));
        break;
    case ofPuces: {
        QTextCursor cur = FRich->textCursor();
        const bool retirer = ListeAPuces();
        // The edit block makes the change of several paragraphs a single undo step.
        cur.beginEditBlock();
        if (retirer) {
            const int fin = cur.selectionEnd();
            // The end is included for the case without selection: with the caret at the start of a
            // paragraph, start, end and block position are equal, and a strict test would skip
            // that paragraph.
            for (QTextBlock b = FRich->document()->findBlock(cur.selectionStart()); b.isValid() && b.position() <= fin;
                 b = b.next()) {
                if (QTextList* l = b.textList())
                    l->remove(b);
                QTextBlockFormat bf = b.blockFormat();
                // QTextList::remove hands the list's indent on to the paragraph, which would stay
                // shifted without this reset.
                bf.setIndent(0);
                QTextCursor(b).setBlockFormat(bf);
            }
        } else {
            cur.createList(QTextListFormat::ListDisc);
        }
        cur.endEditBlock();
        break;
    }
    case ofPolice:
        if (valeur.isEmpty())
            return;
        f.setFontFamilies({valeur});
        break;
    case ofTaille: {
        bool ok = false;
        const int points = valeur.toInt(&ok);
        // Sizes 6 to 72 are accepted. A refused value returns before FRicheModifie is set, so the
        // sheet does not count as changed.
        if (!ok || points <= 5 || points > 72)
            return;
        f.setFontPointSize(points);
        break;
    }
    case ofCouleur: {
        const TxCouleurTexte* trouvee = nullptr;
        for (const TxCouleurTexte& c : TableCouleurs())
            if (c.Nom.compare(valeur, Qt::CaseInsensitive) == 0)
                trouvee = &c;
        if (!trouvee)
            return;
        f.setForeground(VersQColor(trouvee->Couleur));
        break;
    }
    }
    // Bullets are a block matter already handled through the cursor; the other tools pass through
    // this merge.
    if (outil != ofPuces)
        FRich->mergeCurrentCharFormat(f);
    FRicheModifie = true;
    // Height comes before palette because a taller line moves the editor the palette is placed
    // against. The focus returns to the editor last, as a menu or the palette may have had it.
    AjusterHauteurRiche();
    PlacerPalette();
    FocaliserEditeur();
}

// Font, size and colour need a value, so they open their menu under the button; the other tools
// apply at once.
void TZov_Feuille::OutilPalette(TxOutilFeuille outil, const QRect& rectEcran)
{
    CreerMenus();
    QMenu* menu = outil == ofPolice ? FMenuPolice : outil == ofTaille ? FMenuTaille : outil == ofCouleur ? FMenuCouleur : nullptr;
    if (menu)
        OuvrirMenu(menu, rectEcran.left(), rectEcran.top() + rectEcran.height());
    else
        Appliquer(outil);
}

// ----- Height and palette -------------------------------------------------------------------

void TZov_Feuille::AjusterHauteurRiche()
{
    if (!FEnEdition || !EstLigne(FLigne) || EditeurCourant() != 2 || !FRich->isVisibleTo(this))
        return;
    QTextDocument* doc = FRich->document();
    int largeur = int(doc->textWidth());
    // A document without a set text width reports -1; the editor's own width then serves for the
    // layout.
    if (largeur <= 0)
        largeur = FRich->width();
    if (largeur <= 0)
        return;
    if (int(doc->textWidth()) != largeur)
        doc->setTextWidth(largeur);
    // Rounded up, so that a text 40.2 high gets 41 and its last row is not cut.
    const int texte = int(std::ceil(doc->documentLayout()->documentSize().height()));
    // The line shrinks as well as grows, but not below the ordinary height. E(4) is the margin
    // above and below the text.
    const int hauteur = std::max(HauteurOrdinaire(), texte + 2 * E(4));
    if (hauteur == HauteurLigne(FLigne)) {
        PlacerPalette();
        return;
    }
    // The new height must be stored first, since the bar and the editor's place are worked out
    // again after it.
    FHauteurs[FLigne] = hauteur;
    MajBarre();
    PlacerEditeur();
    update();
    PlacerPalette();
}

void TZov_Feuille::PlacerPalette()
{
    if (!FPalette)
        return;
    if (EditeurCourant() != 2 || !FRich->isVisibleTo(this) || !FRich->textCursor().hasSelection() || FChoixOuverture) {
        FPalette->hide();
        return;
    }
    FPalette->PoserEnfonce(ofGras, SelectionAvec(EstGras));
    FPalette->PoserEnfonce(ofItalique, SelectionAvec([](const QTextCharFormat& f) { return f.fontItalic(); }));
    FPalette->PoserEnfonce(ofSouligne, SelectionAvec([](const QTextCharFormat& f) { return f.fontUnderline(); }));
    FPalette->PoserEnfonce(ofPuces, ListeAPuces());
    // A second cursor finds where the selection starts without moving the user's own. cursorRect
    // answers in viewport coordinates, hence the offsets of the viewport and the editor added
    // below.
    QTextCursor debut(FRich->document());
    debut.setPosition(FRich->textCursor().selectionStart());
    const int x = FRich->x() + FRich->viewport()->x() + FRich->cursorRect(debut).left();
    // std::clamp needs its lower bound not above its upper one; the inner maximum keeps that true
    // when the sheet is narrower than the palette.
    const int gauche = std::clamp(x, LargeurFlanc(), std::max(LargeurFlanc(), LargeurClient() - FPalette->width() - E(2)));
    // The palette goes above the editor, or below it when it would cover the header.
    int haut = FRich->y() - FPalette->height() - E(4);
    if (haut < HauteurEnTete())
        haut = FRich->y() + FRich->height() + E(4);
    FPalette->move(gauche, haut);
    FPalette->show();
    FPalette->raise();
}

} // namespace zov
