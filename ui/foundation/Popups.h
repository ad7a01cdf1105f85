#pragma once
// Drop-down windows. TxPopup is a borderless top-level window that never
// takes the keyboard focus and is never activated, placed under (or above)
// an anchor rectangle; a press anywhere else closes it. TxPopupListe is the
// filtered pick list of code-label items shown in it. The control that
// opens a popup keeps the focus and drives it from its own key handling.
//
// Qt forms: a Qt::ToolTip | Qt::FramelessWindowHint |
// Qt::WindowDoesNotAcceptFocus window shown without activation (never
// Qt::Popup, which would take the keyboard from the field). The mouse
// capture of the original is an application event filter installed while
// the popup is open: a press outside closes it and is swallowed with its
// release, presses on the anchor within the double-click interval excepted;
// a menu, another popup or a modal window opening, or the application
// losing the activation, close it without a choice.
#include "core/Types.h"
#include "ui/foundation/Controles.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace zov {

// The code of a separator heading in a pick list: never pointed or chosen.
inline const QChar CodeSeparateur(u'\u0001');
inline bool EstSeparateur(const TxCodeLibelle& e) { return e.Code.size() == 1 && e.Code[0] == CodeSeparateur; }

// Rows scrolled by one notch of the mouse wheel in pick lists; the main
// window sets it from the per-user setting "LignesMolette" of "Poste".
inline int LignesMolette = 3;
// LignesMolette clamped to 1..10.
int LignesParCran();

class TxPopup : public QWidget {
    Q_OBJECT
public:
    // The owner (a field) deletes the popup with itself.
    explicit TxPopup(QWidget* proprietaire);
    ~TxPopup() override;

    bool Ouvert() const { return FOuvert; }
    // Whether the last closing validated a choice.
    bool Valide() const { return FValide; }
    // Fired at every closing, whatever closed it.
    TxSurNotification OnFerme;

    // Shown under the anchor rectangle (in the anchor's coordinates), or
    // above it when it would leave the work area; nothing when already open
    // or without an anchor on screen. A popup open elsewhere closes first.
    void Ouvrir(QWidget* ancre, const QRect& zoneAncre, int largeur, int hauteur);
    void Redimensionner(int largeur, int hauteur);
    void Fermer(bool valide);

    // The popup opened last, nullptr when none.
    static TxPopup* PopupOuverte();
    // A popup is open: dialogs and forms leave Enter and Escape to it.
    static bool UneOuverte();

    // Top left corner in screen coordinates for that size.
    QPoint PositionPour(int largeur, int hauteur) const;
    QWidget* Ancre() const { return FAncre; }
    int Ppp() const { return PixelsParPouce(this); }
    int E(int v) const { return Echelle(v, Ppp()); }

protected:
    // Called by Fermer before the window hides.
    virtual void SurFermeture(bool valide) {}
    bool eventFilter(QObject* objet, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Filtrer(bool actif);
    bool PressionDehors(const QPoint& global);
    QPointer<QWidget> FAncre;
    QRect FZoneAncre;
    bool FOuvert = false, FValide = false;
    bool FAvalerRelache = false; // the release of a swallowed press
    bool FFiltre = false;
    QElapsedTimer FOuvertDepuis;
};

// The row a typed text names among a chooser's rows, given by their codes
// (empty: a row that is no choice, a separator) and, when given, their
// labels: the one whose code is the text, else the one whose label is, else
// the only choice; letters and digits compared without case nor accents
// (« ab123cd » names « AB-123-CD », « cheque » names « Chèque »); -1
// otherwise, two rows of the same code or label included.
int LigneNommee(const QString& tape, const QStringList& codes, const QStringList& libelles = {});

class TxPopupListe : public TxPopup {
    Q_OBJECT
public:
    explicit TxPopupListe(QWidget* proprietaire);

    static constexpr int HauteurRangee = 26;
    static constexpr int MaxVisibles = 14;

    // Items, code column, empty entry; rows come with the next Filtrer.
    void Definir(const QVector<TxCodeLibelle>& elements, bool avecCode, bool avecVide);
    // Rows of the items whose code or label holds the trimmed text, both
    // folded (PlierTexte: « cheque » finds « Chèque »); separators only with
    // an empty text.
    void Filtrer(const QString& texte);
    // The first row showing the item (-1: the empty entry).
    void Pointer(int indexElement);
    void PointerPremier();
    // The row the typed text names (NommeeOuDesignee), else none: Down then
    // starts at the first row the text found.
    void PointerNommee(const QString& tape);
    // Proposals for what was typed: every item shown, and pointed only the
    // row the text names (the row Enter or Tab will take), none otherwise,
    // so that the row shown current is never one a key would not take.
    void Proposer(const QVector<TxCodeLibelle>& propositions, const QString& tape);
    void Deplacer(int delta);
    void Defiler(int delta);

    int HauteurSouhaitee() const;
    // The width that shows every item's code and label whole.
    int LargeurSouhaitee() const;
    // What the list says, in its one faint row, when it has no row at all.
    void SetMessageVide(const QString& v) { FMessageVide = v; }
    const QString& MessageVide() const { return FMessageVide; }
    int NbLignes() const { return int(FLignes.size()); }
    int NbVisibles() const;
    // The item index of the pointed row; -1 for the empty entry or nothing.
    int ElementPointe() const;
    // The pointed row is one the person moved to (keys, mouse), not the
    // one the list pointed by itself.
    bool Designee() const { return FDesignee; }
    // Enter or Tab may take the pointed row of proposals: the person
    // pointed it, or the typed text names a row (the only one, or its exact
    // code), which is then pointed. Otherwise what was typed stays as typed.
    bool NommeeOuDesignee(const QString& tape);
    int IndexPointe() const { return FIndex; }
    int Premier() const { return FPremier; }
    int LargeurCode() const { return FLargeurCode; }
    // The item index shown by a row (-1: the empty entry), -2 out of range.
    int ElementDeLigne(int ligne) const;
    const QVector<TxCodeLibelle>& Elements() const { return FElements; }
    // Row under a client y; -1 above, below, beyond the visible rows or on a
    // separator.
    int LigneEn(int y) const;
    // The scroll thumb, empty while every row shows.
    QRect RectPouce() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool LigneSeparateur(int ligne) const;
    // The widest displayed code of all the items, bold; 0 without codes.
    int LargeurCodes() const;
    void RendreVisible();
    void SuivreSouris();
    void Choisir(const QPoint& p);
    QVector<TxCodeLibelle> FElements;
    QVector<QString> FCodesPlies, FLibellesPlies; // folded once per Definir (PlierTexte)
    QVector<QString> FCodesCompares, FLibellesCompares; // the forms a typed text names, once per Definir
    QVector<bool> FNommables;                           // a choice a typed text can name
    QVector<int> FLignes;
    int FIndex = -1, FPremier = 0;
    bool FAvecCode = false, FAvecVide = false, FDesignee = false, FFiltree = false;
    int FLargeurCode = 0;
    QString FMessageVide;
};

} // namespace zov
