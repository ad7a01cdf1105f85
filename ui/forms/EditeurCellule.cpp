/*
 * Decides, for a line editor lying over a grid cell, when a key, click or paste acts on the whole
 * value and when at the caret. Ouvrir and Reprendre reset three flags: FIntact holds until the
 * text differs from FTexteOuvert, FGarderChoix until a key, paste or press uses it up, FClicGarde
 * from a kept press to its release. The owner has to call AvantTouche before a key reaches
 * keyPressEvent, since that is where an intact number gets selected. Characters refused by Filtre
 * are reported through OnRefus and the shared hint.
 */
#include "ui/forms/EditeurCellule.h"

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Infobulle.h"
#include "ui/foundation/Nombre.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace zov {

namespace {

// A character that starts a value: typed over an intact number, it begins a new one.
bool Commence(QChar c)
{
    // Operators such as + are left out, so typing one does not make AvantTouche select the number.
    return (c >= u'0' && c <= u'9') || c == u'.' || c == QChar(SeparateurDecimal) || c == u'-' || c == u'('
        || c == u'=';
}

} // namespace

bool EstActionColler(const QAction* action)
{
    // The text is cut at its tab, so "&Paste" followed by a tab and a shortcut still matches. The
    // comparison uses Qt's own translation and therefore follows the interface language.
    return action && action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

TxEditeurCellule::TxEditeurCellule(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // One way only: going from 12 to 123 and back to 12 leaves FIntact false.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (text() != FTexteOuvert)
            FIntact = false;
    });
}

TxEditeurCellule::~TxEditeurCellule() { CacherRefus(); }

void TxEditeurCellule::CacherRefus()
{
    // FBulle is set by DireRefus alone, so an editor that has told no refusal leaves the shared
    // hint window as it is.
    if (FBulle && FBulle->isVisible())
        FBulle->Cacher();
    FBulle = nullptr;
}

void TxEditeurCellule::hideEvent(QHideEvent* e)
{
    CacherRefus();
    QLineEdit::hideEvent(e);
}

void TxEditeurCellule::Ouvrir(const QString& texte, bool nombre, bool choisi)
{
    FNombre = nombre;
    // Set before setText, whose textChanged signal compares the new text with it. The flags are
    // set last, once the text is in place.
    FTexteOuvert = texte;
    setText(texte);
    if (choisi) {
        selectAll();
    } else {
        deselect();
        setCursorPosition(int(text().size()));
    }
    FIntact = nombre && !texte.isEmpty();
    FGarderChoix = choisi && !texte.isEmpty();
    FClicGarde = false;
}

void TxEditeurCellule::Reprendre()
{
    // The refused text becomes the new reference, so the number counts as edited only once it
    // differs from that text, not from the one first opened.
    FTexteOuvert = text();
    selectAll();
    FIntact = FNombre && !text().isEmpty();
    FGarderChoix = !text().isEmpty();
    FClicGarde = false;
}

void TxEditeurCellule::AvantTouche(const QKeyEvent* e)
{
    CacherRefus();
    FGarderChoix = false;
    if (!FIntact || e->type() != QEvent::KeyPress)
        return;
    // Shortcuts such as Ctrl+C leave the caret alone. For an intact 12,5 with the caret at its
    // end, typing 7 selects it all and gives 7, Backspace empties the cell, and Home matches
    // nothing here, so the number stays intact.
    const bool commande = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e->matches(QKeySequence::Paste)
        || (!commande && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete))
        || (!commande && !e->text().isEmpty() && Commence(e->text().at(0))))
        selectAll();
}

void TxEditeurCellule::DireRefus(const QString& texte)
{
    if (texte.isEmpty() || !isVisible())
        return;
    FBulle = TxInfobulle::Instance();
    FBulle->Montrer(texte, mapToGlobal(cursorRect().bottomLeft()));
}

void TxEditeurCellule::Refuser(QChar c)
{
    const QString refus = TexteCaractereRefuse(c, Calcul);
    if (OnRefus)
        OnRefus(refus);
    DireRefus(refus);
}

void TxEditeurCellule::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+V, Shift+Insert.
    if (FNombre && e->matches(QKeySequence::Paste)) {
        Coller();
        return;
    }
    if (FNombre && Filtre && !e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar c = e->text()[0];
        // Backspace, Enter and the like carry control characters as text; they skip the filter and
        // go to QLineEdit.
        if (c.unicode() >= 32 && c.unicode() != 127) {
            const QChar avant = c;
            if (!Filtre(c)) {
                Refuser(c);
                return;
            }
            // The event still carries the character as typed, so a changed one is inserted here;
            // insert replaces the selection as typing does.
            if (c != avant) {
                insert(QString(c));
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TxEditeurCellule::Coller(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    CacherRefus();
    FGarderChoix = false;
    const QString texte = QApplication::clipboard()->text(mode);
    if (!FNombre) {
        insert(texte);
        return;
    }
    // Over the intact value or the selection, as a typed figure goes; a
    // pasted number in the cell's own writing (« 6.5 » gives « 6,5 »), a
    // calculation as it is.
    if (FIntact)
        selectAll();
    // Text that does not read as a number goes in cleaned but not reformatted.
    const QString net = NettoyerMontantSaisi(Rogner(texte));
    double v = 0;
    insert(!net.isEmpty() && LireNombre(net, v) ? FormaterAuPlus(v, 10) : net);
}

void TxEditeurCellule::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // « Coller » pastes as Ctrl+V does (the action named by its own text,
    // its shortcut after a tab).
    for (QAction* a : menu->actions())
        if (EstActionColler(a)) {
            // Drops the line edit's own paste connection as well; with both in place one click
            // would paste twice.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { Coller(); });
        }
    // popup returns at once and the menu belongs to the caller, so it has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void TxEditeurCellule::mousePressEvent(QMouseEvent* e)
{
    CacherRefus();
    // The middle button pastes on its release: the caret stays, as for typing.
    if (e->button() == Qt::MiddleButton && FNombre) {
        e->accept();
        return;
    }
    // Shift with a click extends a selection, so that press is not kept. Otherwise the first left
    // press keeps the whole value selected and the second places the caret.
    const bool garder = FGarderChoix && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier);
    FGarderChoix = false;
    if (garder) {
        FClicGarde = true;
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TxEditeurCellule::mouseMoveEvent(QMouseEvent* e)
{
    // QLineEdit never saw the kept press; a drag passed on to it could alter the selection.
    if (FClicGarde) {
        e->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void TxEditeurCellule::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && FNombre) {
        // Where the platform has no mouse selection, as on Windows, the middle button does nothing
        // in a number cell.
        if (QApplication::clipboard()->supportsSelection())
            Coller(QClipboard::Selection);
        e->accept();
        return;
    }
    if (FClicGarde) {
        FClicGarde = false;
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TxEditeurCellule::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A number is one word: its comma does not split it.
    if (FNombre && e->button() == Qt::LeftButton) {
        FGarderChoix = false;
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

QString TexteCaractereRefuse(QChar c, bool calcul)
{
    // The order matters: a refused separator gets its own message even in a calculation cell,
    // whereas a minus gets the sign message only when calcul is false.
    if (c == QChar(SeparateurDecimal) || c == u'.')
        return Traduire(QStringLiteral("Ce nombre a déjà sa virgule."));
    if (calcul)
        return Traduire(QStringLiteral("Cette case attend un nombre ou un calcul : des chiffres, une virgule, + - * / ( )."));
    if (c == u'-')
        return Traduire(QStringLiteral("Le signe moins se met devant le nombre."));
    return Traduire(QStringLiteral("Cette case attend un nombre : des chiffres, une virgule, un signe moins devant."));
}

} // namespace zov
