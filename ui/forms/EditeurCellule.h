#pragma once
// The plain in-place editor of a grid cell, shared by the editable table
// (TZov_Tableau) and the document-lines sheet (TZov_Feuille), so that a
// number cell follows one rule whatever the gesture that reached it:
// - opened by the keyboard or by its owner, the value shows whole selected
//   and the first click into the editor keeps that selection; the click that
//   opens a cell counts as that first click, the next one places the caret;
// - a number not edited since the editor opened (or since a refused value
//   came back under the keyboard) is one block: the first digit, decimal
//   separator or minus sign typed replaces it wherever the caret stands, the
//   first Backspace or Delete clears it, a paste replaces it; moving the caret
//   (a click, Home, End, the arrows) keeps it whole;
// - a paste is typing: Ctrl+V, Shift+Insert, the context menu's « Coller »
//   and the middle button (the selection's text) give a number cell the
//   same cleaned number, over the intact value or the selection as a typed
//   figure would be;
// - a double click in a number selects the whole number, never the part on
//   one side of its comma;
// - a refused character (the owner's Filtre) is told under the caret (the
//   program's hint window) as well as in the grid's message line (OnRefus).
//
// Qt forms: a frameless QLineEdit; a number stops being intact at its first
// change of text (textChanged away from what it opened with); the hint is
// TxInfobulle.
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QAction;
class QKeyEvent;

namespace zov {

class TxInfobulle;

class TxEditeurCellule : public QLineEdit {
    Q_OBJECT
public:
    explicit TxEditeurCellule(QWidget* parent);
    ~TxEditeurCellule() override;

    // The cell's text, a number or not, selected whole or the caret at its end.
    void Ouvrir(const QString& texte, bool nombre, bool choisi);
    // The press that opened the cell was that first click.
    void ClicOuvrant() { FGarderChoix = false; }
    // A refused value given back under the keyboard: selected whole, a
    // number one block again, the next click keeping the selection.
    void Reprendre();
    bool Nombre() const { return FNombre; }
    bool Intact() const { return FIntact; }
    // Before a key reaches the editor's own handling (after the grid's own
    // keys): a number still intact is selected whole when the key would
    // change it. The key then goes its way.
    void AvantTouche(const QKeyEvent* e);
    // The refusal of a typed character, under the caret.
    void DireRefus(const QString& texte);
    // A paste from that clipboard, as typing it would go.
    void Coller(QClipboard::Mode mode = QClipboard::Clipboard);

    // The characters a number cell takes, one at a time: false refuses it; the
    // owner may change it (a point into the decimal comma). Unset: any.
    std::function<bool(QChar& c)> Filtre;
    // The cell also takes a calculation (the sheet): what a refusal says.
    bool Calcul = false;
    // A refusal for the grid's message line.
    std::function<void(const QString& texte)> OnRefus;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The refusal's hint goes with the next key, click, or the editor.
    void CacherRefus();
    void Refuser(QChar c);

    QString FTexteOuvert; // what it opened with (or the refused value given back)
    bool FNombre = false;
    bool FIntact = false;      // a number still holding FTexteOuvert, untouched
    bool FGarderChoix = false; // the next left press keeps the whole selection
    bool FClicGarde = false;   // that press, swallowed until its release
    QPointer<TxInfobulle> FBulle; // the hint window while it shows this editor's refusal
};

// The « Coller » of a line edit's standard context menu.
bool EstActionColler(const QAction* action);

// What a number cell says of a character it refuses: the decimal separator
// when the number has its comma, a minus sign away from the start, anything
// else (calcul: the cell also takes a calculation, + - * / ( ) =).
QString TexteCaractereRefuse(QChar c, bool calcul);

} // namespace zov
