#pragma once
// Section tabs above the pages of a form or dialog, the thin themed scroll
// bar that replaces Qt's bars in the program's own scrolling controls, a
// list box carrying one, and the coupling of a bar with a text editor.
#include "ui/foundation/Controles.h"

#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QTimer;

namespace zov {

// ----- Section tabs ---------------------------------------------------------

struct TxRubrique {
    QString Cle;
    QString Libelle;
    int Glyphe = 0; // icon code, 0: none
    QPointer<QWidget> Page;
    QRect Zone; // the tab at the last paint
    bool Masquee = false;
    int Lettre = -1; // index in Libelle of the letter Alt reaches it by, -1: none
};

// An Alt+letter that reaches a view, and what it belongs to (a tab, a
// button, a label, a shortcut).
struct TxLettreAlt {
    QChar Lettre; // A to Z
    QPointer<QObject> Tenant;
    QString Nom;
};
// Every Alt+letter that may act while the keyboard is in the view: the
// shortcuts of its window that reach it (its own, its parents', its
// children's), the mnemonics of buttons and labels, and its tab strips'.
QVector<TxLettreAlt> LettresAlt(QWidget* vue);
// The letter Alt+letter takes for a character: its base letter, upper case
// (« é » gives E), null for anything but A to Z.
QChar LettreDeBase(QChar c);

class TZov_Sections : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Sections(QWidget* parent = nullptr);
    ~TZov_Sections() override;

    // A visible section; the page (may be nullptr) becomes a child filling
    // the area under the strip. The first section added becomes active.
    int Ajouter(const QString& cle, const QString& libelle, QWidget* page = nullptr, int glyphe = 0);
    int IndexDe(const QString& cle) const;
    void Activer(const QString& cle);
    int IndexActif() const { return FIndex; }
    // -1 deactivates every section; other values out of range are ignored.
    void SetIndexActif(int valeur);
    void Renommer(const QString& cle, const QString& libelle);
    // Hiding the active section activates the first visible one.
    void Montrer(const QString& cle, bool visible);
    int NbRubriques() const { return int(FRubriques.size()); }
    // A copy; out of range: an empty record.
    TxRubrique GetRubrique(int index) const;
    QString CleActive() const;
    // 0 with fewer than two sections (hidden ones count), else 30 px.
    int HauteurBandeau() const;
    int Survol() const { return FSurvol; }
    // Ctrl+PgDown / Ctrl+PgUp anywhere in the view that holds the strip: the
    // next or previous shown section, round the ends, the keyboard in its
    // page's first field.
    void Parcourir(int pas);
    // Alt + the underlined letter of a title does the same for its section.
    // The letters are chosen when the strip shows, apart from every other
    // Alt+letter that reaches its view: first the initials of the title's
    // words, then its other letters. Null: none.
    QChar Lettre(int index) const;
    // The section shown (when it is not hidden), the keyboard in its page's
    // first field.
    void Joindre(int index);
    // The view whose keys the strip's shortcuts are: the closest view
    // holding it, the window at most.
    QWidget* Hote() const;

    TxSurNotification OnChangement;
    // The page now shown, each time the pages are set (a form fills it then).
    std::function<void(QWidget* page)> OnPageActive;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BrancherTouches();
    void ChoisirLettres();
    QVector<QPointer<QObject>> FTouches, FTouchesAlt;
    void MajPages();
    void Disposer();
    void Placer();
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    QVector<TxRubrique> FRubriques;
    int FIndex = -1, FSurvol = -1;
    // The fit of the last layout: side room, glyphs shown, captions cut.
    int FCote = 0;
    bool FGlyphes = true, FCompresse = false;
};

// Makes current, in every strip that holds it, the page of a control (a
// refused field), so that it shows and can take the keyboard.
void MontrerPageDe(QWidget* controle);

// ----- Scroll bar -----------------------------------------------------------

enum class TxOrientationBarre { obVerticale, obHorizontale };

class TZov_Barre : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Barre(QWidget* parent = nullptr);

    // The bar's thickness at a DPI: 14 px at 96 dpi.
    static int Epaisseur(int ppp);

    TxOrientationBarre Orientation() const { return FOrientation; }
    void SetOrientation(TxOrientationBarre v);
    int Total() const { return FTotal; }
    int Page() const { return FPage; }
    int Position() const { return FPosition; }
    // Clamped to 0..max(0, total - page); fires nothing.
    void SetPosition(int valeur);
    // Total at least 0, page at least 1, position clamped; true when the
    // bar is needed (page < total).
    bool Regler(int total, int page, int position);

    // The editor's lines: total, visible and first visible; true when the
    // bar is needed. Works on QTextEdit (pixel scrolling) and QPlainTextEdit
    // (line scrolling); false for an editor that has no window yet.
    bool ReglerSurTexte(QAbstractScrollArea* editeur, int hauteurLigne);
    // A text field's editor in zone, its bar (when shown) on the right,
    // ecart apart, of the field's height.
    static void PlacerAvecEditeur(TZov_Barre* barre, QWidget* editeur, const QRect& zone, int ecart, int ppp);
    // The bar shown or hidden as the editor's lines need; when that changes,
    // placer puts the editor again and the lines are read once more.
    // enCours guards against the re-entry placer causes.
    static void SuivreTexte(TZov_Barre* barre, QAbstractScrollArea* editeur, bool& enCours,
                            const std::function<void()>& placer);

    // Fired by the user's moves only (track click, repeat, drag).
    TxSurNotification OnChange;

    QRect RectPouce() const;
    int LongueurPouce() const;
    bool Traine() const { return FTraine; }
    bool SurvolBarre() const { return FSurvol; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int Longueur() const;
    int Coordonnee(const QPointF& p) const;
    void Deplacer(int position); // a user's move
    void Repeter();
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    TxOrientationBarre FOrientation = TxOrientationBarre::obVerticale;
    int FTotal = 0, FPage = 1, FPosition = 0;
    bool FSurvol = false, FTraine = false;
    int FDepartSouris = 0, FDepartPosition = 0;
    QTimer* FTimerPiste = nullptr;
    int FSensPiste = 1;
};

// Scrolls the editor so that the line comes first (the line height serves
// the pixel-scrolled QTextEdit).
void DefilerALaLigne(QAbstractScrollArea* editeur, int ligne, int hauteurLigne);

// Events of a text editor after which its text or scrolling may have moved,
// so that its owner reads the bar again. Changes of the text and of the
// scroll position made by the program come through the editor's signals
// (textChanged, and valueChanged and rangeChanged of its vertical scroll bar).
bool MessageDeplacantTexte(QEvent::Type type);

// ----- List box -------------------------------------------------------------

// A list box whose Qt bars are replaced by a TZov_Barre on its right edge,
// following the model and the scroll position.
class TZov_Liste : public QListWidget {
    Q_OBJECT
public:
    explicit TZov_Liste(QWidget* parent = nullptr);
    ~TZov_Liste() override;
    TZov_Barre* Barre() const { return FBarre; }
    void MajBarre();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    int HauteurElement() const;
    TZov_Barre* FBarre = nullptr;
    bool FEnBarre = false;
};

} // namespace zov
