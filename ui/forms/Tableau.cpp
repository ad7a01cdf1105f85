/*
 * Paints a scrolling grid and edits one cell at a time, while the cell values stay with the
 * caller: they are read through OnLireCellule at each paint or editor opening and written through
 * OnEcrireCellule. FLigne and FColonne hold the current cell, and FEnEdition tells that an editor
 * is open on it. Clicks and movement keys end up in AllerA, which writes the pending edit, moves
 * the current cell, raises the change callbacks and opens the editor. EcrireSaisie has to run
 * before FermerEditeur wherever the typed text matters, because closing discards it. Scroll bars,
 * column positions and hit tests all start from RectClient.
 */
#include "ui/forms/Tableau.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Format.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Sections.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zov {

namespace {

// Sizes at 96 dpi. E() scales them to the widget's own resolution, while HauteurDessin uses them
// as they are.
constexpr int HauteurEnTete96 = 26;
constexpr int HauteurLigne96 = 24;
constexpr int HauteurMessage96 = 18;
constexpr int Marge96 = 8;

// The palette roles the table paints with.
TColor SurfaceAlternee() { return Couleurs().SurfaceSurvol; }
TColor Survol() { return Couleurs().SurfaceEnfoncee; }
TColor TexteSecondaire() { return Couleurs().TexteFaible; }
TColor AccentClair() { return Couleurs().AccentPale; }

// Any text other than empty or "0" counts as ticked, so "1" and "x" both do. BasculerCase itself
// writes back "0" or "1".
bool Coche(const QString& t) { return !t.isEmpty() && t != QLatin1String("0"); }

bool Chiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// A number cell is edited as its plain number; an empty cell stays empty.
QString TexteNombreEdite(const QString& texte)
{
    const QString net = NettoyerMontantSaisi(texte);
    if (net.isEmpty())
        return net;
    double v = 0;
    // A text that does not read as a number is still handed to the editor in its cleaned form, so
    // the person can correct it instead of finding an empty cell.
    if (LireNombre(net, v))
        return FormaterAuPlus(v, 10);
    return net;
}

// One line of a cell, cut with an ellipsis only when it does not fit: the
// font and pen are set once per paint, not per cell.
void TexteCellule(QPainter& p, const QString& texte, const QRect& r, Qt::Alignment alignement)
{
    const QFontMetrics& fm = p.fontMetrics();
    const int largeur = std::max(0, r.width());
    // The width is measured first so that elidedText runs only for a text that overflows. A cell
    // narrower than its margins gives a width of 0, not a negative one.
    const QString t = fm.horizontalAdvance(texte) > largeur ? fm.elidedText(texte, Qt::ElideRight, largeur) : texte;
    p.drawText(r, int(alignement | Qt::AlignVCenter) | Qt::TextSingleLine, t);
}

} // namespace

TxColonneTableau ColonneTableau(const QString& cle, const QString& titre, int largeur, TxTypeCellule type)
{
    TxColonneTableau c;
    c.Cle = cle;
    c.Titre = titre;
    c.Largeur = largeur;
    c.TypeCellule = type;
    return c;
}

// Stacks a panel of fixed height, a banner line and the table in vue, which becomes the Qt parent
// of all three. The returned panel is empty, for the caller to fill. Whatever bandeau and tableau
// pointed to before the call is overwritten.
QWidget* xDisposerPanneauBandeauTableau(TxVue* vue, int hauteurPanneau, TZov_Etiquette*& bandeau, TZov_Tableau*& tableau)
{
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    auto* haut = new QWidget(vue);
    haut->setFixedHeight(vue->Echelle(hauteurPanneau));
    disposition->addWidget(haut);
    bandeau = new TZov_Etiquette(vue);
    bandeau->setObjectName(QStringLiteral("Bandeau"));
    bandeau->SetRole(TxRoleTexte::rtFaible);
    bandeau->setFixedHeight(vue->Echelle(28));
    auto* b = new QHBoxLayout;
    b->setContentsMargins(vue->Echelle(20), vue->Echelle(4), vue->Echelle(20), vue->Echelle(4));
    b->addWidget(bandeau);
    disposition->addLayout(b);
    tableau = new TZov_Tableau(vue);
    // With free rows off, AjouterLigne returns at once, so Down or Tab on the last row adds
    // nothing.
    tableau->SetLignesLibres(false);
    auto* t = new QHBoxLayout;
    t->setContentsMargins(vue->Echelle(20), 0, vue->Echelle(20), vue->Echelle(8));
    t->addWidget(tableau);
    // The stretch of 1 gives the table all the height left over by the panel and the banner.
    disposition->addLayout(t, 1);
    return haut;
}

// Checks the shape only: two digits, slash, two digits, slash, four digits, then optionally a
// space and hh:mm. "99/99/0000" passes, "1/2/2024" does not. PeindreCellule uses the answer to
// centre the text, not to validate a date.
bool RessembleADate(const QString& s)
{
    // Reads s[0] to s[9] without a bounds check, so it may be called only after the size has been
    // tested, as both uses below do.
    auto date = [&s] {
        for (int i = 0; i < 10; ++i) {
            if (i == 2 || i == 5) {
                if (s[i] != u'/')
                    return false;
            } else if (!Chiffre(s[i])) {
                return false;
            }
        }
        return true;
    };
    if (s.size() == 10)
        return date();
    if (s.size() == 16)
        return date() && s[10] == u' ' && s[13] == u':' && Chiffre(s[11]) && Chiffre(s[12]) && Chiffre(s[14])
            && Chiffre(s[15]);
    return false;
}

// ----- TZov_Tableau : state and geometry ------------------------------------------

TZov_Tableau::TZov_Tableau(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background under this attribute, so paintEvent has to fill the whole
    // rectangle before it draws anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click focuses the table only when no editor is open (mousePressEvent).
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, move events come only while a button is held, and the hovered row, the
    // magnifier highlight and the header tips would not follow the pointer.
    setMouseTracking(true);
    const int ep = TZov_Barre::Epaisseur(PixelsParPouce(this));
    FBarreH = new TZov_Barre(this);
    FBarreH->SetOrientation(TxOrientationBarre::obHorizontale);
    FBarreH->setFixedHeight(ep);
    FBarreH->hide();
    // The two bars act differently on an open editor: a horizontal move ends the edit
    // (DefilerXVers), a vertical one keeps it and puts the editor back over its row (DefilerV).
    FBarreH->OnChange = [this](QObject*) { DefilerXVers(FBarreH->Position()); };
    FBarreV = new TZov_Barre(this);
    FBarreV->setFixedWidth(ep);
    FBarreV->hide();
    FBarreV->OnChange = [this](QObject*) { DefilerV(); };
}

TZov_Tableau::~TZov_Tableau()
{
    // No write of a pending edit while the children go.
    FEnSortie = true;
    FEnEdition = false;
}

int TZov_Tableau::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

// Height in 96 dpi units, before any scaling, for a table that shows nbLignes rows. Five rows with
// a horizontal bar and no message give 24 * 5 + 32 + 14 = 166. A negative row count is taken as
// zero.
int TZov_Tableau::HauteurDessin(int nbLignes, bool barreH, bool message)
{
    return HauteurLigne96 * std::max(0, nbLignes) + 32 + (barreH ? 14 : 0) + (message ? HauteurMessage96 : 0);
}

int TZov_Tableau::HEnTete() const { return E(HauteurEnTete96); }
// At least one pixel, because NbLignesVisibles and LigneSous divide by it.
int TZov_Tableau::HLigne() const { return std::max(1, E(HauteurLigne96)); }
int TZov_Tableau::HauteurMessage() const { return FMessage.isEmpty() ? 0 : E(HauteurMessage96); }

// The area left for header, rows and message once the visible bars are taken off. isVisibleTo
// answers correctly even while the table itself is still hidden. Showing or hiding one bar changes
// this rectangle, and so may change the need for the other bar.
QRect TZov_Tableau::RectClient() const
{
    QRect r = rect();
    if (FBarreH && FBarreH->isVisibleTo(this))
        r.setBottom(r.bottom() - FBarreH->height());
    if (FBarreV && FBarreV->isVisibleTo(this))
        r.setRight(r.right() - FBarreV->width());
    return r;
}

bool TZov_Tableau::BesoinBarreH() const { return RectClient().width() < LargeurContenu(); }

int TZov_Tableau::LargeurColonne(int c) const { return EstColonne(c) ? E(FColonnes[c].Largeur) : 0; }

// Counts the leading run of Fixe columns only. With fixed, fixed, free, fixed the answer is 2, and
// the last column scrolls like the free one.
int TZov_Tableau::NbFixes() const
{
    int n = 0;
    while (n < FColonnes.size() && FColonnes[n].Fixe)
        ++n;
    return n;
}

// Left edge of a column in widget coordinates, where the scroll offset moves the scrolling columns
// only. At 96 dpi with widths 100, 200 and 150, one fixed column and an offset of 50, column 1
// starts at 8 + 100 - 50 = 58, partly under the fixed column that ends at 108. Painting and hit
// tests therefore have to give way to the fixed columns.
int TZov_Tableau::XColonne(int c) const
{
    int x = E(Marge96);
    for (int i = 0; i < c && i < FColonnes.size(); ++i)
        x += LargeurColonne(i);
    if (c >= NbFixes())
        x -= FDecalageX;
    return x;
}

int TZov_Tableau::FinFixes() const
{
    int x = E(Marge96);
    for (int i = 0, n = NbFixes(); i < n; ++i)
        x += LargeurColonne(i);
    return x;
}

int TZov_Tableau::LargeurContenu() const
{
    int x = E(Marge96);
    for (int i = 0; i < FColonnes.size(); ++i)
        x += LargeurColonne(i);
    return x - E(Marge96);
}

// Rows are placed relative to FPremiereLigne: at 96 dpi, row 12 with row 10 on top starts at 26 +
// 2 * 24 = 74. The result is not clipped, so a row scrolled away gives a rectangle outside the
// rows' area.
QRect TZov_Tableau::RectDeCellule(int r, int c) const
{
    return QRect(XColonne(c), HEnTete() + (r - FPremiereLigne) * HLigne(), LargeurColonne(c), HLigne());
}

// The one rectangle used both to draw the magnifier and to test a click on it. QRect takes both
// corners as included, hence the -1: for a cell ending at x = 200 at 96 dpi it covers 174 to 191,
// 18 pixels.
QRect TZov_Tableau::RectLoupe(int r, int c) const
{
    const QRect cel = RectDeCellule(r, c);
    const int droite = cel.left() + cel.width();
    return QRect(QPoint(droite - E(26), cel.top()), QPoint(droite - E(8) - 1, cel.bottom()));
}

// Counts whole rows: a client height of 200 with no message leaves 200 - 26 = 174 pixels, so 7
// rows of 24. The minimum of 1 keeps the scroll ranges meaningful in a table too low for a single
// row.
int TZov_Tableau::NbLignesVisibles() const
{
    return std::max(1, (RectClient().height() - HEnTete() - HauteurMessage()) / HLigne());
}

// Gives -1 over the header, over the message line and below the last row. mousePressEvent relies
// on that last case to recognise a click in the empty area.
int TZov_Tableau::LigneSous(int y) const
{
    if (y < HEnTete() || y >= RectClient().height() - HauteurMessage())
        return -1;
    const int r = (y - HEnTete()) / HLigne() + FPremiereLigne;
    return EstLigne(r) ? r : -1;
}

int TZov_Tableau::ColonneSous(int x) const
{
    const int fixes = NbFixes(), fin = FinFixes();
    for (int c = 0; c < FColonnes.size(); ++c) {
        // A scrolling column can lie partly under the fixed ones. Left of their end it is skipped,
        // so the pointer finds the column that is painted on top.
        if (c >= fixes && x < fin)
            continue;
        const int g = XColonne(c);
        if (g <= x && x < g + LargeurColonne(c))
            return c;
    }
    return -1;
}

// r and c are filled even when the answer is false: mouseMoveEvent takes the hovered row and the
// cursor shape from them.
bool TZov_Tableau::SurLoupe(int x, int y, int& r, int& c) const
{
    r = LigneSous(y);
    c = ColonneSous(x);
    if (r < 0 || c < 0 || !FColonnes[c].Recherche || !ColonneModifiable(c))
        return false;
    return RectLoupe(r, c).contains(x, y);
}

QString TZov_Tableau::BulleEn(int x, int y) const
{
    if (y < 0 || y >= HEnTete())
        return {};
    const int c = ColonneSous(x);
    return c >= 0 ? FColonnes[c].Bulle : QString();
}

// The answer depends on the current row, since OnCelluleFigee is asked about FLigne and not about
// a row given by the caller. With no current row only the column's type and the read-only flag
// count. AllerA sets FLigne ahead of its test for this reason.
bool TZov_Tableau::ColonneModifiable(int c) const
{
    if (FLectureSeule || !EstColonne(c) || FColonnes[c].TypeCellule == ceFige)
        return false;
    if (OnCelluleFigee && EstLigne(FLigne))
        return !OnCelluleFigee(const_cast<TZov_Tableau*>(this), FLigne, c);
    return true;
}

// Compares title, type and width only. Columns that differ in their list elements or hint alone
// count as the same, so DefinirColonnes takes them over without closing the editor or losing the
// position.
bool TZov_Tableau::MemesColonnes(const QVector<TxColonneTableau>& colonnes) const
{
    if (colonnes.size() != FColonnes.size())
        return false;
    for (int i = 0; i < colonnes.size(); ++i)
        if (colonnes[i].Titre != FColonnes[i].Titre || colonnes[i].TypeCellule != FColonnes[i].TypeCellule
            || colonnes[i].Largeur != FColonnes[i].Largeur)
            return false;
    return true;
}

void TZov_Tableau::DefinirColonnes(const QVector<TxColonneTableau>& colonnes)
{
    // Compared before the assignment, which would otherwise make the two sets equal.
    const bool memes = MemesColonnes(colonnes);
    FColonnes = colonnes;
    for (TxColonneTableau& c : FColonnes)
        if (c.TypeCellule == ceNombre || c.TypeCellule == ceMontant)
            c.Droite = true;
    // A different layout makes the old column number and scroll offset meaningless. The open
    // editor is closed without writing, since its cell no longer has the same place.
    if (!memes) {
        FermerEditeur();
        FLigne = -1;
        FColonne = -1;
        FDecalageX = 0;
    }
    MajBarreH();
    update();
}

void TZov_Tableau::SetNbLignes(int valeur)
{
    valeur = std::max(0, valeur);
    if (valeur == FNbLignes)
        return;
    FNbLignes = valeur;
    // When the current row disappears, its pending edit is dropped and the last remaining row
    // becomes current, or -1 in an emptied table. Neither OnLigneChangee nor OnCelluleChangee is
    // raised here.
    if (FLigne >= valeur) {
        FermerEditeur();
        FLigne = valeur - 1;
    }
    // Keeps the view full after a shrink: with 10 visible rows and row 90 on top, going from 100
    // rows to 50 brings the top row to 40.
    FPremiereLigne = std::clamp(FPremiereLigne, 0, std::max(0, valeur - NbLignesVisibles()));
    MajBarreV();
    update();
}

void TZov_Tableau::SetLectureSeule(bool v)
{
    if (v == FLectureSeule)
        return;
    FLectureSeule = v;
    if (v)
        FermerEditeur();
    update();
}

void TZov_Tableau::SetMessageVide(const QString& v)
{
    FMessageVide = v;
    update();
}

void TZov_Tableau::SetLignesFantomes(bool v)
{
    if (v == FLignesFantomes)
        return;
    FLignesFantomes = v;
    update();
}

// ----- Scrolling ----------------------------------------------------------------

void TZov_Tableau::MajBarreH()
{
    // Nothing is laid out before the widget has its window; showEvent and resizeEvent call this
    // again with a real size.
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    const int largeur = RectClient().width();
    const bool besoin = largeur < LargeurContenu();
    // The offset must not outlive its range. With 900 pixels of content and a view of 600 it may
    // reach 300; when the view grows to 700 an offset of 300 becomes 200, and it falls to 0 once
    // everything fits.
    FDecalageX = besoin ? std::clamp(FDecalageX, 0, LargeurContenu() - largeur) : 0;
    FBarreH->Regler(LargeurContenu(), std::max(1, largeur), FDecalageX);
    const int vl = FBarreV->isVisibleTo(this) ? FBarreV->width() : 0;
    FBarreH->setGeometry(0, height() - FBarreH->height(), width() - vl, FBarreH->height());
    if (FBarreH->isVisibleTo(this) != besoin) {
        FBarreH->setVisible(besoin);
        update();
    }
}

void TZov_Tableau::MajBarreV()
{
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    FPremiereLigne = std::clamp(FPremiereLigne, 0, std::max(0, FNbLignes - NbLignesVisibles()));
    // The bar appears once the rows no longer all fit, and its range, page and position are
    // counted in rows, not in pixels.
    const bool besoin = NbLignesVisibles() < FNbLignes;
    FBarreV->Regler(FNbLignes, NbLignesVisibles(), FPremiereLigne);
    const int hh = FBarreH->isVisibleTo(this) ? FBarreH->height() : 0;
    FBarreV->setGeometry(width() - FBarreV->width(), 0, FBarreV->width(), height() - hh);
    if (FBarreV->isVisibleTo(this) != besoin) {
        FBarreV->setVisible(besoin);
        // The vertical bar takes its width from RectClient, so showing or hiding it can create or
        // remove the need for the horizontal one.
        MajBarreH();
        update();
    }
}

void TZov_Tableau::DefilerV()
{
    const int p = FBarreV->Position();
    if (p == FPremiereLigne)
        return;
    // The top row changes first, because OuvrirEditeur places the editor from FPremiereLigne.
    FPremiereLigne = p;
    if (FEnEdition)
        OuvrirEditeur();
    update();
}

void TZov_Tableau::DefilerXVers(int x)
{
    x = std::clamp(x, 0, std::max(0, LargeurContenu() - RectClient().width()));
    if (x == FDecalageX)
        return;
    // The edit is ended before the columns move: reopening the editor would call
    // RendreColonneVisible and could scroll straight back to its column. A move that changes
    // nothing has already returned above, so it leaves the edit open.
    QuitterSaisie();
    FDecalageX = x;
    MajBarreH();
    update();
}

void TZov_Tableau::RendreColonneVisible(int c)
{
    if (c < NbFixes() || c >= FColonnes.size())
        return;
    const int largeur = RectClient().width();
    // The offset is added back to get positions that do not depend on the current scrolling.
    const int gauche = XColonne(c) + FDecalageX, droite = gauche + LargeurColonne(c);
    int d = FDecalageX;
    // The right edge is brought in first and the left edge second, so a column wider than the view
    // shows its beginning. In a view of 400 with offset 0, a column from 380 to 480 gives an
    // offset of 80.
    if (droite - d > largeur)
        d = droite - largeur;
    if (gauche - d < FinFixes())
        d = gauche - FinFixes();
    d = std::clamp(d, 0, std::max(0, LargeurContenu() - largeur));
    if (d != FDecalageX) {
        FDecalageX = d;
        MajBarreH();
        update();
    }
}

// Moves the top row by the least amount that shows row r: with 7 visible rows from row 0, row 9
// makes row 3 the top one. It does not repaint; AllerA does, and paintEvent then brings the bar
// into line.
void TZov_Tableau::RendreLigneVisible(int r)
{
    const int n = NbLignesVisibles();
    if (r < FPremiereLigne)
        FPremiereLigne = r;
    else if (r > FPremiereLigne + n - 1)
        FPremiereLigne = r - n + 1;
    FPremiereLigne = std::clamp(FPremiereLigne, 0, std::max(0, FNbLignes - n));
}

void TZov_Tableau::wheelEvent(QWheelEvent* e)
{
    // The horizontal delta stands in when the vertical one is zero, so a wheel reported as
    // sideways still scrolls.
    const int crans = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (crans == 0) {
        e->accept();
        return;
    }
    const bool bas = crans < 0;
    if (e->modifiers() & Qt::ShiftModifier) {
        DefilerXVers(FDecalageX + (bas ? E(40) : -E(40)));
    } else {
        // One event moves one row whatever the size of its delta. The editor, if open, is put back
        // over its cell at the new place.
        const int max = std::max(0, FNbLignes - NbLignesVisibles());
        if (bas && FPremiereLigne < max)
            ++FPremiereLigne;
        else if (!bas && FPremiereLigne > 0)
            --FPremiereLigne;
        if (FEnEdition)
            OuvrirEditeur();
        update();
    }
    // Accepted even at either end of the rows, so that an enclosing scroll area does not start
    // moving instead.
    e->accept();
}

void TZov_Tableau::Dire(const QString& texte, bool alerte)
{
    // The message takes its line from the bottom of the rows, so its coming or going changes the
    // number of visible rows. The repaint asked for below adjusts the vertical bar through
    // MajBarreV.
    if (texte == FMessage && alerte == FMessageAlerte)
        return;
    FMessage = texte;
    FMessageAlerte = alerte;
    update();
}

void TZov_Tableau::Rafraichir()
{
    if (FEnEdition)
        OuvrirEditeur();
    update();
}

void TZov_Tableau::resizeEvent(QResizeEvent*)
{
    MajBarreH();
    MajBarreV();
    if (FEnEdition)
        OuvrirEditeur();
    update();
}

void TZov_Tableau::showEvent(QShowEvent*)
{
    MajBarreH();
    MajBarreV();
}

void TZov_Tableau::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // While an editor is open, focus given to the table belongs to the editor, or typing would
    // stop reaching the cell.
    if (FEnEdition) {
        FocaliserEditeur();
        return;
    }
    // Reached by Tab with no current cell: the first row's first cell that
    // takes typing is current, where Space ticks and a key types.
    if ((e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) && FLigne < 0 && FNbLignes > 0)
        AllerA(0, std::max(0, PremiereColonneModifiable()), false);
}

// ----- Painting -------------------------------------------------------------------

QString TZov_Tableau::Lire(int r, int c) const
{
    // Runs for every cell drawn, at every repaint, so OnLireCellule has to stay cheap. Without the
    // callback all cells read as empty. The const_cast only serves to pass the table as sender
    // from a const method.
    return OnLireCellule ? OnLireCellule(const_cast<TZov_Tableau*>(this), r, c) : QString();
}

void TZov_Tableau::paintEvent(QPaintEvent*)
{
    // The bars are checked again here because new columns, rows or a message may have changed the
    // room since the last layout.
    if (FBarreH->isVisibleTo(this) != BesoinBarreH())
        MajBarreH();
    MajBarreV();
    ++FNbPeintures;
    // Made anew at each paint so that a change of font, size or resolution is taken up.
    // PeindreLignes and PeindreCellule both count on it.
    FPolice = PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(this));
    const QRect client = RectClient();
    QPainter p(this);
    RemplirRect(p, rect(), Couleurs().Surface);
    PeindreEnTete(p, client);
    PeindreLignes(p, client);
    PeindreMessage(p, client);
    TracerArrondi(p, client, 0, Couleurs().Bordure, 1);
}

void TZov_Tableau::PeindreEnTete(QPainter& p, const QRect& client)
{
    const int h = HEnTete(), dpi = PixelsParPouce(this);
    RemplirRect(p, QRect(0, 0, client.width(), h), SurfaceAlternee());
    TracerLigne(p, 0, h - 1, client.width(), h - 1, Couleurs().Bordure);
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, TexteSecondaire(), dpi);
    auto titre = [&](int c) {
        const QRect r(QPoint(XColonne(c), 0), QPoint(XColonne(c) + LargeurColonne(c) - E(8) - 1, h - 1));
        EcrireTexte(p, FColonnes[c].Titre, r,
                    ftLigneSeule | ftEllipse | Qt::AlignVCenter | (FColonnes[c].Droite ? Qt::AlignRight : Qt::AlignLeft));
    };
    const int fixes = NbFixes();
    p.save();
    // Scrolling titles are clipped at the end of the fixed columns, which are then drawn without
    // that clip; a scrolled title cannot show through a fixed one.
    p.setClipRect(QRect(QPoint(FinFixes(), 0), QPoint(client.width() - 1, h - 1)));
    for (int c = fixes; c < FColonnes.size(); ++c)
        titre(c);
    p.restore();
    for (int c = 0; c < fixes; ++c)
        titre(c);
}

void TZov_Tableau::PeindreLignes(QPainter& p, const QRect& client)
{
    const int hl = HLigne(), he = HEnTete(), bas = client.height() - HauteurMessage();
    if (FNbLignes == 0 && !FMessageVide.isEmpty() && !FLignesFantomes) {
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, TexteSecondaire(), PixelsParPouce(this));
        // Its first line in the middle of the first two rows; a message
        // longer than the table goes on to the lines below.
        const int m = Echelle(12, PixelsParPouce(this));
        // Centres the first line over two rows: with rows of 24 and a font height of 16, it starts
        // (48 - 16 + 1) / 2 = 16 pixels below the header.
        const int haut = he + std::max(0, (2 * hl - p.fontMetrics().height() + 1) / 2);
        EcrireTexte(p, FMessageVide, QRect(m, haut, client.width() - 2 * m, std::max(hl, bas - haut)),
                    ftCoupureMots | int(Qt::AlignHCenter | Qt::AlignTop));
        return;
    }
    const int dernier = std::min(FNbLignes - 1, FPremiereLigne + NbLignesVisibles() - 1);
    const int fixes = NbFixes(), fin = FinFixes();
    // Bands first, then the cells: the scrolling ones under a single clip,
    // the fixed ones over them.
    QVector<TColor> couleurs;
    // One colour per painted row, at index r - FPremiereLigne. OnCouleurLigne is thus asked once
    // per row, although the cells of a row are painted in two separate passes.
    couleurs.reserve(std::max(0, dernier - FPremiereLigne + 1));
    for (int r = FPremiereLigne; r <= dernier; ++r) {
        const int haut = he + (r - FPremiereLigne) * hl;
        // The current row wins over the hovered one, which wins over the alternate shading.
        TColor fond = Couleurs().Surface;
        if (r == FLigne)
            fond = AccentClair();
        else if (r == FLigneSurvol)
            fond = Survol();
        else if (LigneColoree(r))
            fond = SurfaceAlternee();
        p.fillRect(QRect(0, haut, client.width(), hl), VersQColor(fond));
        if (Affichage().TraitLignes)
            p.fillRect(QRect(0, haut + hl - 1, client.width(), 1), VersQColor(Melanger(fond, Couleurs().Bordure, 0.5f)));
        TColor couleur = Couleurs().Texte;
        if (OnCouleurLigne)
            OnCouleurLigne(this, r, couleur);
        couleurs << couleur;
    }
    p.setFont(FPolice);
    // Clipping is needed only when a cell may run under fixed columns or into the left margin. An
    // unscrolled table without fixed columns skips it.
    const bool coupe = fixes > 0 || FDecalageX > 0;
    if (coupe) {
        p.save();
        p.setClipRect(QRect(QPoint(fin, he), QPoint(client.width() - 1, bas - 1)));
    }
    for (int r = FPremiereLigne; r <= dernier; ++r)
        for (int c = fixes; c < FColonnes.size(); ++c)
            PeindreCellule(p, client, r, c, couleurs[r - FPremiereLigne]);
    if (coupe) {
        p.restore();
        p.setFont(FPolice);
    }
    for (int r = FPremiereLigne; r <= dernier; ++r)
        for (int c = 0; c < fixes; ++c)
            PeindreCellule(p, client, r, c, couleurs[r - FPremiereLigne]);
    // Continues the alternate shading from the index after the last real row down to the bottom,
    // the last band being cut to fit. These bands are paint only: no row index stands behind them.
    if (FLignesFantomes) {
        int y = he + std::max(0, dernier - FPremiereLigne + 1) * hl;
        int i = std::max(0, dernier + 1);
        while (y < bas - 1) {
            RemplirRect(p, QRect(QPoint(0, y), QPoint(client.width() - 1, std::min(y + hl, bas - 1) - 1)),
                        LigneColoree(i) ? SurfaceAlternee() : Couleurs().Surface);
            y += hl;
            ++i;
        }
    }
    // The edge of the fixed columns is marked only once something has scrolled under them.
    if (FDecalageX >= 1 && fixes >= 1)
        p.fillRect(QRect(fin - 1, 0, 1, bas), VersQColor(Couleurs().Bordure));
}

void TZov_Tableau::PeindreCellule(QPainter& p, const QRect& client, int r, int c, TColor couleur)
{
    const QRect R = RectDeCellule(r, c);
    const TxColonneTableau& col = FColonnes[c];
    // Cells wholly hidden under the fixed columns or beyond the right edge are dropped before Lire
    // is called for them.
    if (c >= NbFixes() && (R.left() + R.width() <= FinFixes() || R.left() >= client.width()))
        return;
    if (Affichage().TraitColonnes && c < FColonnes.size() - 1)
        p.fillRect(QRect(R.right(), R.top(), 1, R.height()), VersQColor(Couleurs().Bordure));
    QRect T = R.adjusted(0, 0, -E(8), 0);
    if (col.Recherche && ColonneModifiable(c)) {
        const QRect loupe = RectLoupe(r, c);
        DessinerGlyphe(p, GlypheLoupe, loupe, E(14),
                       FSurvolLoupe == QPoint(c, r) ? Couleurs().Accent : TexteSecondaire());
        T.setRight(loupe.left() - E(4) - 1);
    }
    // The editor covers this cell and shows its own text. The column line and the magnifier are
    // painted before this exit because they stay visible beside it.
    if (FEnEdition && r == FLigne && c == FColonne)
        return;
    const QString texte = Lire(r, c);
    if (col.TypeCellule == ceCase) {
        const int cote = E(14);
        const int haut = T.top() + (T.height() - cote) / 2;
        const int gauche = col.Droite ? T.left() + T.width() - cote : T.left() + (T.width() - cote) / 2;
        const QRect boite(gauche, haut, cote, cote);
        if (Coche(texte)) {
            RemplirArrondi(p, boite, E(3), Couleurs().Accent, 255);
            DessinerGlyphe(p, GlypheCoche, boite, E(11), Rgb(255, 255, 255));
        } else {
            TracerArrondi(p, boite, E(3), Couleurs().BordureForte, 1);
        }
        return;
    }
    QString montre = texte;
    // A list cell holds a code and shows the matching element's label, the case of the code being
    // ignored. A code found in no element, or one without a label, is shown as it is.
    if (col.TypeCellule == ceListe && !texte.isEmpty())
        for (const TxCodeLibelle& e : col.Elements)
            if (e.Code.compare(texte, Qt::CaseInsensitive) == 0) {
                if (!e.Affichage.isEmpty())
                    montre = e.Affichage;
                break;
            }
    const Qt::Alignment alignement = col.Droite ? Qt::AlignRight : Qt::AlignLeft;
    if (!montre.isEmpty()) {
        // Frozen cells are greyed only while the row has the ordinary text colour; a colour chosen
        // by OnCouleurLigne is kept for them too.
        const TColor c2 = col.TypeCellule == ceFige && couleur == Couleurs().Texte ? TexteSecondaire() : couleur;
        // The glyph drawing above or a hint may have left another font in the painter. The
        // comparison spares a setFont for each cell.
        if (p.font() != FPolice)
            p.setFont(FPolice);
        p.setPen(VersQColor(c2));
        // Dates in a left-aligned column are centred when more than 16 scaled pixels are to spare.
        // With 120 pixels of room and a measured width of 70, the text starts 25 pixels further
        // right.
        if (!col.Droite && RessembleADate(montre)) {
            const int w = LargeurTexte(p, ChiffresEnZeros(montre));
            if (w + E(16) < T.width())
                T.setLeft(T.left() + (T.width() - w) / 2);
        }
        TexteCellule(p, montre, T, alignement);
    } else if (!col.Indice.isEmpty() && ColonneModifiable(c)) {
        QFont f = FPolice;
        f.setItalic(true);
        p.setFont(f);
        p.setPen(VersQColor(TexteSecondaire()));
        TexteCellule(p, col.Indice, T, alignement);
        p.setFont(FPolice);
    }
}

void TZov_Tableau::PeindreMessage(QPainter& p, const QRect& client)
{
    if (FMessage.isEmpty())
        return;
    const QRect r(QPoint(E(8), client.height() - HauteurMessage()), QPoint(client.width() - 3, client.height() - 1));
    RemplirRect(p, r, Couleurs().Surface);
    // The danger colour reads on the line's surface in every theme.
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false,
                   FMessageAlerte ? CouleurAlerte(Couleurs().Surface) : TexteSecondaire(), PixelsParPouce(this));
    EcrireTexte(p, FMessage, r, ftLigneSeule | ftEllipse | ftRaccourci | Qt::AlignVCenter | Qt::AlignLeft);
}

// ----- Pointer feedback --------------------------------------------------------------

void TZov_Tableau::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const QPoint pt = e->position().toPoint();
    int r = -1, c = -1;
    // r and c are also filled when the pointer is off the magnifier, and the rest of the method
    // relies on them.
    const bool loupe = SurLoupe(pt.x(), pt.y(), r, c);
    QPoint survol(-1, -1);
    if (loupe) {
        setCursor(Qt::PointingHandCursor);
        survol = QPoint(c, r);
    } else if (r >= 0 && c >= 0 && ColonneModifiable(c)) {
        const TxTypeCellule t = FColonnes[c].TypeCellule;
        setCursor(t == ceListe || t == ceCase ? Qt::PointingHandCursor : Qt::IBeamCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
    if (r != FLigneSurvol) {
        FLigneSurvol = r;
        update();
    }
    // FSurvolLoupe is stored as (column, row), the same order PeindreCellule compares with, and
    // (-1, -1) stands for none.
    if (survol != FSurvolLoupe) {
        FSurvolLoupe = survol;
        update();
    }
    MontrerBulle(BulleEn(pt.x(), pt.y()));
}

void TZov_Tableau::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    setCursor(Qt::ArrowCursor);
    MontrerBulle({});
    if (FSurvolLoupe != QPoint(-1, -1)) {
        FSurvolLoupe = QPoint(-1, -1);
        update();
    }
    if (FLigneSurvol != -1) {
        FLigneSurvol = -1;
        update();
    }
}

void TZov_Tableau::MontrerBulle(const QString& t)
{
    if (t == FBulleMontree)
        return;
    // The widget's own tip is saved when a header tip first replaces it, not when one header tip
    // follows another, which would save a header tip in its place. An empty t puts the saved one
    // back.
    if (FBulleMontree.isEmpty()) {
        FBulleAvant = toolTip();
        FBulleAvantMontree = !FBulleAvant.isEmpty();
    }
    FBulleMontree = t;
    setToolTip(t.isEmpty() ? (FBulleAvantMontree ? FBulleAvant : QString()) : t);
    QToolTip::hideText();
}

// ----- Editors ------------------------------------------------------------------------

void TZov_Tableau::CreerEditeurs()
{
    // The editors are made at the first edit, all together, so a non-null FEdit means that FListe
    // and FPopup exist too.
    if (FEdit)
        return;
    FEdit = new TxEditeurCellule(this);
    FEdit->hide();
    FEdit->installEventFilter(this);
    FEdit->Filtre = [this](QChar& c) { return FiltrerFrappe(c); };
    FEdit->OnRefus = [this](const QString& refus) { Dire(refus, true); };
    connect(FEdit, &QLineEdit::textChanged, this, [this] { EditeurChange(); });
    FListe = new TZov_ListeDeroulante(this);
    FListe->SetCompact(true);
    FListe->SetAvecCode(false);
    FListe->hide();
    // Choosing in the list writes the value at once and leaves the list open on its cell. Leaving
    // the cell writes it again through EcrireSaisie.
    FListe->OnSelection = [this](QObject*) {
        if (EcrireSaisie())
            update();
    };
    FPopup = new TxPopupListe(this);
    FPopup->OnFerme = [this](QObject*) { PropositionFermee(); };
}

void TZov_Tableau::OuvrirEditeur()
{
    // A tick box never has an editor: Space or a click toggles it through BasculerCase.
    if (EstColonne(FColonne) && FColonnes[FColonne].TypeCellule == ceCase)
        return;
    if (!ColonneModifiable(FColonne) || !EstLigne(FLigne)) {
        FermerEditeur();
        return;
    }
    CreerEditeurs();
    // Must come before RectDeCellule: it may change the scroll offset, and the editor would
    // otherwise be placed at the old position.
    RendreColonneVisible(FColonne);
    const QRect R = RectDeCellule(FLigne, FColonne);
    const TxColonneTableau& col = FColonnes[FColonne];
    QString texte = Lire(FLigne, FColonne);
    if (col.TypeCellule == ceListe) {
        FEdit->hide();
        FListe->SetAvecVide(!col.SansVide);
        FListe->SetAvecCode(col.AvecCode);
        FListe->Definir(col.Elements);
        FListe->SetValeur(texte);
        FListe->setGeometry(R.left(), R.top() + 1, R.width() - E(8), R.height() - 2);
        FListe->show();
        FListe->raise();
        FEnEdition = true;
        DonnerFocus(FListe);
    } else {
        if (FListe)
            FListe->hide();
        const bool nombre = col.TypeCellule == ceNombre || col.TypeCellule == ceMontant;
        if (nombre)
            texte = TexteNombreEdite(texte);
        // One line edit serves all text cells, so each opening sets everything the previous cell
        // may have changed. 32767 is QLineEdit's own default length.
        FEdit->setMaxLength(col.LongueurMax > 0 ? col.LongueurMax : 32767);
        FEdit->setAlignment((col.Droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        FEdit->setFont(PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(this)));
        QPalette pal = FEdit->palette();
        pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
        pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
        FEdit->setPalette(pal);
        // Filling the editor raises textChanged; the flag keeps EditeurChange from taking it for
        // typing and asking for proposals.
        FEnMajTexte = true;
        FEdit->Ouvrir(texte, nombre, !FCurseurFin);
        FEnMajTexte = false;
        // FCurseurFin counts for one opening only. The Left and Right keys set it just before they
        // move to the neighbouring cell.
        FCurseurFin = false;
        // A column with a search keeps 22 more scaled pixels free, so that the magnifier stays
        // visible and clickable beside the editor.
        const int largeur = R.width() - E(8) - (col.Recherche ? E(22) : 0);
        FEdit->setGeometry(R.left(), R.top() + E(2), std::max(1, largeur), R.height() - E(4));
        FEdit->show();
        FEdit->raise();
        FEnEdition = true;
        DonnerFocus(FEdit);
    }
    update();
}

// Closes without writing: callers that want to keep the text call EcrireSaisie first. Does nothing
// when no editor is open.
void TZov_Tableau::FermerEditeur()
{
    if (!FEnEdition)
        return;
    // Cleared before the focus moves and the popup closes. Both come back here, through
    // eventFilter and PropositionFermee, and would otherwise write or advance from a cell that is
    // being closed.
    FEnEdition = false;
    QWidget* actif = QApplication::focusWidget();
    // Focus returns to the table only if one of its children has it; focus already gone to another
    // control is left there.
    if (actif && actif != this && isAncestorOf(actif))
        setFocus(Qt::OtherFocusReason);
    if (FPopup && FPopup->Ouvert())
        FPopup->Fermer(false);
    if (FEdit)
        FEdit->hide();
    if (FListe) {
        FListe->Enrouler();
        FListe->hide();
    }
    update();
}

void TZov_Tableau::DonnerFocus(QWidget* w)
{
    if (w && w->isVisibleTo(window()) && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void TZov_Tableau::FocaliserEditeur()
{
    if (!FEnEdition || !EstColonne(FColonne))
        return;
    if (FColonnes[FColonne].TypeCellule == ceListe)
        DonnerFocus(FListe);
    else
        DonnerFocus(FEdit);
}

// True means that the cell may be left: either the value was accepted or there was nothing to
// write. False means that the callback refused it, its message is on display and the editor is
// still open.
bool TZov_Tableau::EcrireSaisie()
{
    // FEnValidation covers a callback that moves the focus or otherwise comes back here: the
    // nested call answers true without a second write.
    if (!FEnEdition || !OnEcrireCellule || !EstLigne(FLigne) || FEnValidation || !EstColonne(FColonne))
        return true;
    QString valeur;
    if (FColonnes[FColonne].TypeCellule == ceListe) {
        // A text typed into the list without choosing an element is matched by its label. If
        // nothing matches, the list goes back to the stored value, and that is what is written.
        if (FListe->IndexElement() < 0) {
            const QString tape = FListe->Edit() ? Rogner(FListe->Edit()->text()) : QString();
            if (!tape.isEmpty()) {
                const int i = FListe->IndexDuTexte(tape);
                if (i >= 0)
                    FListe->SetIndexElement(i);
                else if (OnLireCellule)
                    FListe->SetValeur(Lire(FLigne, FColonne));
            }
        }
        valeur = FListe->Valeur();
    } else {
        valeur = Rogner(FEdit->text());
    }
    QString message;
    bool accepte = false;
    {
        const QScopedValueRollback<bool> validation(FEnValidation, true);
        accepte = OnEcrireCellule(this, FLigne, FColonne, valeur, message);
    }
    // An accepted value may carry a message too, shown as plain information. An empty one clears
    // the previous refusal.
    Dire(message, !accepte);
    if (accepte)
        update();
    else if (FColonnes[FColonne].TypeCellule != ceListe && FEdit->isVisible())
        FEdit->Reprendre();
    return accepte;
}

// On a refusal the editor stays open and takes the focus back, so a caller that gets false should
// not go on as if the cell were written.
bool TZov_Tableau::TerminerSaisie()
{
    if (FEnEdition && !ValiderSaisie()) {
        ReprendreSaisie();
        return false;
    }
    return true;
}

bool TZov_Tableau::ValiderSaisie()
{
    const bool ok = EcrireSaisie();
    if (ok)
        FermerEditeur();
    return ok;
}

void TZov_Tableau::AbandonnerSaisie()
{
    FermerEditeur();
    Dire({}, true);
}

void TZov_Tableau::ReprendreSaisie() { FocaliserEditeur(); }

bool TZov_Tableau::VeutEchap() const { return FEnEdition || (FPopup && FPopup->Ouvert()); }

// Undoes one layer per call: first the unrolled list, then the proposals, then the edit itself
// with its typed text. False means that nothing was open and the key is free for others.
bool TZov_Tableau::TraiterEchap()
{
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
        Dire({}, false);
        return true;
    }
    return false;
}

bool TZov_Tableau::VeutTouche(int touche) const
{
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter)
        return FEnEdition;
    if (touche == Qt::Key_Escape)
        return VeutEchap();
    return false;
}

QString TZov_Tableau::TexteSaisi() const
{
    if (!FEnEdition || !EstColonne(FColonne))
        return {};
    if (FColonnes[FColonne].TypeCellule == ceListe)
        return FListe->Valeur();
    return FEdit->text();
}

void TZov_Tableau::SetTexteSaisi(const QString& texte)
{
    if (!FEnEdition)
        OuvrirEditeur();
    // OuvrirEditeur opens nothing on a tick box, a frozen cell or a missing row, and the text is
    // then ignored.
    if (!FEnEdition || !EstColonne(FColonne))
        return;
    // FEnMajTexte is not set here, so a text put into the line edit raises OnFrappe and the
    // proposals just as typing does.
    if (FColonnes[FColonne].TypeCellule == ceListe)
        FListe->SetValeur(texte);
    else
        FEdit->setText(texte);
}

// Gives up a refused value but keeps its reason on display: a refusal "Code inconnu" becomes "Non
// retenu : Code inconnu", since the text it speaks of is no longer visible.
void TZov_Tableau::LacherSaisie()
{
    if (!FEnEdition)
        return;
    FermerEditeur();
    if (FMessageAlerte && !FMessage.isEmpty())
        Dire(Format(Traduire(QStringLiteral("Non retenu : %s")), {FMessage}), true);
}

bool TZov_Tableau::EcrireEnSortie()
{
    // While the write runs, AllerA returns at once and a lost focus does not validate again, so a
    // callback cannot move the current cell under the move in progress.
    const QScopedValueRollback<bool> sortie(FEnSortie, true);
    return EcrireSaisie();
}

void TZov_Tableau::QuitterSaisie()
{
    if (!FEnEdition)
        return;
    if (EcrireEnSortie())
        FermerEditeur();
    else
        LacherSaisie();
}

// Every change of current cell by key or mouse goes through here. lacher decides what a refused
// edit does: with false, as for the keys, the move is cancelled and the editor stays; with true,
// as for clicks, the value is dropped and the move goes on.
void TZov_Tableau::AllerA(int ligne, int colonne, bool lacher)
{
    if (FEnSortie)
        return;
    if (FEnEdition) {
        if (!EcrireEnSortie()) {
            if (!lacher)
                return;
            LacherSaisie();
        }
    }
    // A row out of range clears the current cell. OnCelluleChangee then gets -1 and -1, and
    // OnLigneChangee is not raised.
    if (!EstLigne(ligne)) {
        FermerEditeur();
        FLigne = -1;
        FColonne = -1;
        if (OnCelluleChangee)
            OnCelluleChangee(this, -1, -1);
        update();
        return;
    }
    if (OnLigneVide && OnLigneVide(this, ligne))
        colonne = PremiereColonneModifiable();
    const int ancienne = FLigne;
    // The frozen cells are judged on the row reached, not the row left.
    FLigne = ligne;
    // If column 3 is frozen on the row reached and column 0 is its first editable one, the move
    // lands on column 0. A row with no editable cell gives -1: it becomes current without an
    // editor.
    if (!ColonneModifiable(colonne))
        colonne = PremiereColonneModifiable();
    // The old row is put back so that the comparison below still sees the move.
    FLigne = ancienne;
    FermerEditeur();
    const bool change = ligne != FLigne || colonne != FColonne;
    FLigne = ligne;
    FColonne = colonne;
    RendreLigneVisible(ligne);
    RendreColonneVisible(FColonne);
    // The callbacks run before the editor opens, so it reads whatever values they have just
    // changed. The row callback comes before the cell one.
    if (ligne != ancienne && OnLigneChangee)
        OnLigneChangee(this, FLigne);
    if (change && OnCelluleChangee)
        OnCelluleChangee(this, FLigne, FColonne);
    if (FColonne >= 0)
        OuvrirEditeur();
    update();
}

int TZov_Tableau::PremiereColonneModifiable() const
{
    for (int c = 0; c < FColonnes.size(); ++c)
        if (ColonneModifiable(c))
            return c;
    return -1;
}

int TZov_Tableau::ColonneModifiableSuivante(int c) const
{
    for (int i = std::max(-1, c) + 1; i < FColonnes.size(); ++i)
        if (ColonneModifiable(i))
            return i;
    return -1;
}

int TZov_Tableau::ColonneModifiablePrecedente(int c) const
{
    // The start is capped to the column count, so DerniereColonneModifiable can pass the count
    // itself to begin at the last column.
    for (int i = std::min(c, int(FColonnes.size())) - 1; i >= 0; --i)
        if (ColonneModifiable(i))
            return i;
    return -1;
}

int TZov_Tableau::DerniereColonneModifiable() const { return ColonneModifiablePrecedente(FColonnes.size()); }

// Order of travel for Tab and Enter: the next editable cell of the row, then the first of the next
// row. On the last row a new row is added if free rows are allowed; otherwise the cell is written
// and the editor closed.
void TZov_Tableau::Avancer()
{
    const int c = ColonneModifiableSuivante(FColonne);
    if (c >= 0) {
        AllerA(FLigne, c, false);
    } else if (FLigne >= FNbLignes - 1) {
        if (FLignesLibres && OnNouvelleLigne) {
            AjouterLigne();
        } else if (FEnEdition && EcrireSaisie()) {
            FermerEditeur();
        }
    } else {
        // The first column is judged on the current row here; AllerA judges it again on the row
        // reached.
        AllerA(FLigne + 1, PremiereColonneModifiable(), false);
    }
}

void TZov_Tableau::AjouterLigne()
{
    if (!FLignesLibres || !OnNouvelleLigne)
        return;
    // A refused cell stops the addition, so no new row appears below one that still holds an
    // unaccepted value.
    if (FEnEdition && !EcrireSaisie())
        return;
    // The callback has to have raised the row count before it returns true, because the last row
    // is taken to be the new one.
    if (OnNouvelleLigne(this)) {
        // The cell was written above; closing it keeps AllerA from writing it a second time.
        FermerEditeur();
        AllerA(FNbLignes - 1, PremiereColonneModifiable(), false);
    }
}

// Writes the opposite value directly, with no editor. The box is repainted from Lire, so after a
// refusal it still shows the stored state.
void TZov_Tableau::BasculerCase(int r, int c)
{
    if (!OnEcrireCellule)
        return;
    const QString avant = Lire(r, c);
    const QString valeur = Coche(avant) ? QStringLiteral("0") : QStringLiteral("1");
    QString message;
    if (OnEcrireCellule(this, r, c, valeur, message))
        Dire({}, false);
    else
        Dire(message, true);
    update();
}

bool TZov_Tableau::FiltrerFrappe(QChar& c) const
{
    if (!EstColonne(FColonne)
        || (FColonnes[FColonne].TypeCellule != ceNombre && FColonnes[FColonne].TypeCellule != ceMontant))
        return true;
    // The point is turned into the program's decimal separator through the reference, so either
    // key can be used to type it.
    if (c == u'.')
        c = QChar(SeparateurDecimal);
    if (c.unicode() < 32 || Chiffre(c))
        return true;
    // The text as it stays around the typed character (a selection is replaced).
    QString reste = FEdit->text();
    int position = FEdit->cursorPosition();
    if (FEdit->hasSelectedText()) {
        position = FEdit->selectionStart();
        reste.remove(position, FEdit->selectedText().size());
    }
    if (c == QChar(SeparateurDecimal))
        return !reste.contains(c);
    // A minus is taken only in first place and once. With "-12" wholly selected the remaining text
    // is empty and the position 0, so a new minus is accepted.
    if (c == u'-')
        return position == 0 && !reste.contains(u'-');
    return false;
}

bool TZov_Tableau::eventFilter(QObject* objet, QEvent* e)
{
    if (!FEdit || objet != FEdit)
        return QWidget::eventFilter(objet, e);
    switch (e->type()) {
    // Accepting the override makes Qt deliver the key to the editor as a key press instead of
    // firing a window shortcut. Combinations with Ctrl or Alt are left to the shortcuts.
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            e->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The table has first call on the key; one it uses does not reach the line edit.
        if (TouchesEditeur(k))
            return true;
        // Ctrl+Tab leaves the table, the open cell written first (a refusal
        // keeps it there).
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            if (ValiderSaisie())
                FocaliserHors(this, k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        FEdit->AvantTouche(k);
        // Tab stays the table's, never the focus chain's.
        return k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    }
    case QEvent::FocusOut: {
        // The editor's own leaving first; a window losing the activation (a
        // dialog, a menu) is no leaving of the cell.
        FEdit->event(e);
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(e)->reason();
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason && FEnEdition && !FEnSortie)
            ValiderSaisie();
        return true;
    }
    default: return false;
    }
}

void TZov_Tableau::EditeurChange()
{
    if (FEnMajTexte || !FEnEdition)
        return;
    if (OnFrappe)
        OnFrappe(this, FLigne, FColonne, FEdit->text());
    ProposerSaisie();
}

void TZov_Tableau::ProposerSaisie()
{
    if (!FEnEdition || !EstColonne(FColonne) || !FColonnes[FColonne].Recherche || !OnProposer || !FPopup)
        return;
    const QString t = Rogner(FEdit->text());
    // Proposals start at two characters, trimmed. A shorter text or an empty answer closes the
    // popup, so no stale list stays under the cell.
    if (t.size() >= 2) {
        // Kept in a field because PropositionFermee finds the chosen entry by its index in this
        // list.
        FPropositions = OnProposer(this, FLigne, FColonne, t);
        if (!FPropositions.isEmpty()) {
            FPopup->Proposer(FPropositions, t);
            const QRect R = RectDeCellule(FLigne, FColonne);
            const int largeur = std::max(R.width(), E(380));
            if (FPopup->Ouvert())
                FPopup->Redimensionner(largeur, FPopup->HauteurSouhaitee());
            else
                FPopup->Ouvrir(this, R, largeur, FPopup->HauteurSouhaitee());
        } else if (FPopup->Ouvert()) {
            FPopup->Fermer(false);
        }
    } else if (FPopup->Ouvert()) {
        FPopup->Fermer(false);
    }
}

void TZov_Tableau::PropositionFermee()
{
    // The popup also closes on Escape, on a shorter text or with the editor; only a confirmed
    // choice goes further.
    if (!FPopup->Valide() || !FEnEdition)
        return;
    const int i = FPopup->ElementPointe();
    if (i < 0 || i >= FPropositions.size())
        return;
    // The flag keeps the inserted code from being treated as typing, which would open the
    // proposals again. Avancer then writes it on leaving the cell.
    FEnMajTexte = true;
    FEdit->setText(FPropositions[i].Code);
    FEnMajTexte = false;
    Avancer();
}

void TZov_Tableau::LancerRecherche(int r, int c)
{
    if (!OnRecherche || !EstLigne(r) || !ColonneModifiable(c) || !FColonnes[c].Recherche)
        return;
    QString t;
    // The search starts from what is being typed if the cell is open, else from its stored value.
    // The editor is then closed without writing, so the typed text goes to the search alone.
    if (FEnEdition && r == FLigne && c == FColonne)
        t = Rogner(FEdit->text());
    else
        t = Lire(r, c);
    if (FPopup && FPopup->Ouvert())
        FPopup->Fermer(false);
    FermerEditeur();
    setFocus(Qt::OtherFocusReason);
    FRechLigne = r;
    FRechCol = c;
    FRechTexte = t;
    // Queued so that OnRecherche runs after the current key or mouse event is finished, not inside
    // it. With the table as context, Qt drops the call if the table is destroyed first.
    QMetaObject::invokeMethod(this, [this] { LivrerRecherche(); }, Qt::QueuedConnection);
}

void TZov_Tableau::LivrerRecherche()
{
    // The request is copied and cleared before the callback, so a search launched from inside it
    // is not overwritten, and a second queued delivery finds -1 and does nothing.
    const int r = FRechLigne, c = FRechCol;
    const QString t = FRechTexte;
    FRechLigne = -1;
    if (OnRecherche && r >= 0)
        OnRecherche(this, r, c, t);
}

// ----- Keyboard ------------------------------------------------------------------------

bool TZov_Tableau::TouchesEditeur(QKeyEvent* e)
{
    const int k = e->key();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // An open popup gets its keys before the cell does, so Up and Down move through the proposals
    // instead of changing row.
    if (FPopup && FPopup->Ouvert()) {
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter) {
            // A proposal the person neither pointed nor typed whole stays
            // unchosen: the cell takes what was typed.
            if (!FPopup->NommeeOuDesignee(FEdit->text())) {
                // Closes without a choice and goes on to the switch below, where Tab or Enter
                // leaves the cell with the typed text.
                FPopup->Fermer(false);
            } else {
                // Closing with a choice leads to PropositionFermee, which already advances; going
                // on would advance twice.
                FPopup->Fermer(true);
                return true;
            }
        } else if (k == Qt::Key_Escape) {
            FPopup->Fermer(false);
            return true;
        } else if (k == Qt::Key_Up || k == Qt::Key_Down) {
            FPopup->Deplacer(k == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    switch (k) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (k == Qt::Key_Tab && !shift) {
            Avancer();
        } else {
            // Backwards, the first editable cell of a row is followed by the last one of the row
            // above. On the first row nothing moves, but the key is still consumed.
            const int c = ColonneModifiablePrecedente(FColonne);
            if (c >= 0)
                AllerA(FLigne, c, false);
            else if (FLigne >= 1)
                AllerA(FLigne - 1, DerniereColonneModifiable(), false);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Entree();
        return true;
    case Qt::Key_Escape:
        FermerEditeur();
        Dire({}, false);
        update();
        return true;
    case Qt::Key_Left:
        // Left changes cell only from the very start of the text with nothing selected; otherwise
        // it stays an editing key.
        if (FEdit->cursorPosition() == 0 && !FEdit->hasSelectedText()) {
            const int c = ColonneModifiablePrecedente(FColonne);
            if (c >= 0) {
                FCurseurFin = true;
                AllerA(FLigne, c, false);
                return true;
            }
        }
        return false;
    case Qt::Key_Right: {
        // A selection that reaches the end counts as the end: with "abc" wholly selected, Right
        // goes to the next cell at once.
        const int fin = FEdit->hasSelectedText() ? FEdit->selectionEnd() : FEdit->cursorPosition();
        if (fin >= FEdit->text().size()) {
            const int c = ColonneModifiableSuivante(FColonne);
            if (c >= 0) {
                FCurseurFin = true;
                AllerA(FLigne, c, false);
                return true;
            }
        }
        return false;
    }
    case Qt::Key_Up:
        if (FLigne >= 1) {
            AllerA(FLigne - 1, FColonne, false);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (FLigne >= FNbLignes - 1)
            AjouterLigne();
        else
            AllerA(FLigne + 1, FColonne, false);
        return true;
    case Qt::Key_F4:
        LancerRecherche(FLigne, FColonne);
        return true;
    default:
        return false;
    }
}

void TZov_Tableau::Entree()
{
    // With free rows or FEntreeAvance, Enter travels like Tab. Otherwise it goes down the same
    // column, and on the last row it writes the cell and closes it.
    if (FLignesLibres || FEntreeAvance)
        Avancer();
    else if (FLigne < FNbLignes - 1)
        AllerA(FLigne + 1, FColonne, false);
    else if (FEnEdition && EcrireSaisie())
        FermerEditeur();
}

void TZov_Tableau::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        FocaliserHors(this, k == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (k == Qt::Key_Escape) {
        if (FEnEdition) {
            FermerEditeur();
            Dire({}, false);
            return;
        }
        // With nothing to close, Escape is passed on so that an enclosing window can act on it.
        QWidget::keyPressEvent(e);
        return;
    }
    if (FEnEdition)
        FocaliserEditeur();
    if (FNbLignes < 1) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes on from a check box as from a typed cell: Space alone
        // ticks it, F2 is the window's save.
        if (!EstLigne(FLigne))
            AllerA(0, PremiereColonneModifiable(), false);
        else if (EstColonne(FColonne) && FColonnes[FColonne].TypeCellule == ceCase)
            Entree();
        else
            OuvrirEditeur();
        return;
    case Qt::Key_Space:
        // Space is consumed on any tick box, even a frozen one, but toggles only one that may be
        // changed.
        if (EstLigne(FLigne) && EstColonne(FColonne) && FColonnes[FColonne].TypeCellule == ceCase && !FEnEdition) {
            if (ColonneModifiable(FColonne))
                BasculerCase(FLigne, FColonne);
            return;
        }
        break;
    case Qt::Key_Up:
        // Without a current cell FLigne is -1, and both arrows then lead to row 0.
        AllerA(std::max(0, FLigne - 1), std::max(0, FColonne), false);
        return;
    case Qt::Key_Down:
        if (FLigne >= FNbLignes - 1)
            AjouterLigne();
        else
            AllerA(FLigne + 1, std::max(0, FColonne), false);
        return;
    case Qt::Key_F4:
        LancerRecherche(FLigne, FColonne);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

bool TZov_Tableau::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int t = k->key();
        // Arrows and keys that produce text are claimed before window shortcuts can take them.
        // Ctrl and Alt combinations go through.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (t == Qt::Key_Up || t == Qt::Key_Down || t == Qt::Key_Left || t == Qt::Key_Right
                || !k->text().isEmpty())) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

// ----- Mouse -----------------------------------------------------------------------------

void TZov_Tableau::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const QPoint pt = e->position().toPoint();
    const int x = pt.x(), y = pt.y();
    if (e->button() == Qt::RightButton) {
        // The edit is settled before OnClicDroit runs, so what it opens works on stored values. r
        // is -1 when the click falls outside the rows.
        QuitterSaisie();
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        const int r = LigneSous(y);
        if (r >= 0 && r != FLigne)
            AllerA(r, std::max(0, ColonneSous(x)), true);
        if (OnClicDroit)
            OnClicDroit(this, r, x, y);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // Taking the focus while an editor is open would make it validate at once, before the code
    // below knows which cell was clicked.
    if (!FEnEdition && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (OnEnTeteClic && y >= 0 && y < HEnTete()) {
        const int c = ColonneSous(x);
        if (c >= 0)
            OnEnTeteClic(this, c);
        return;
    }
    const int r = LigneSous(y);
    if (r >= 0) {
        int rl = -1, cl = -1;
        if (SurLoupe(x, y, rl, cl)) {
            if (!(FEnEdition && FLigne == rl && FColonne == cl)) {
                AllerA(rl, cl, true);
                // AllerA may have landed elsewhere, for instance when the cell is frozen on that
                // row; the search is then not started.
                if (FLigne != rl || FColonne != cl)
                    return;
            }
            LancerRecherche(rl, cl);
            return;
        }
        const int c = ColonneSous(x);
        // A click on the open cell, or beside the columns in its row, keeps the edit going instead
        // of writing it.
        if (FEnEdition && FLigne == r && (c == FColonne || c < 0)) {
            FocaliserEditeur();
        } else if (EstColonne(c) && FColonnes[c].TypeCellule == ceCase) {
            QuitterSaisie();
            AllerA(r, c, true);
            // Toggles only if the move really reached this box. The click that makes the box
            // current is also the one that ticks it.
            if (FLigne == r && FColonne == c && ColonneModifiable(c))
                BasculerCase(r, c);
        } else {
            AllerA(r, c, true);
            // That click opened the editor with the value selected: the next one places the caret.
            if (FEnEdition && FEdit && FEdit->isVisible())
                FEdit->ClicOuvrant();
        }
        return;
    }
    // With phantom rows, a click in the empty area below the data goes to the last row's first
    // editable cell.
    if (FLignesFantomes && FLignesLibres && FNbLignes >= 1 && y >= HEnTete()
        && y < RectClient().height() - HauteurMessage()) {
        QuitterSaisie();
        AllerA(FNbLignes - 1, PremiereColonneModifiable(), true);
    }
}

void TZov_Tableau::mouseDoubleClickEvent(QMouseEvent* e)
{
    // QWidget's own handler calls mousePressEvent, so the second click is treated as a press, and
    // may move the current cell, before OnDoubleClic is raised.
    QWidget::mouseDoubleClickEvent(e);
    // The column under the mouse, not the current one: a click on a fixed
    // cell may have moved the current cell to the row's tick box.
    const int sous = ColonneSous(e->position().toPoint().x());
    const int c = EstColonne(sous) ? sous : FColonne;
    // A double click on a tick box raises nothing here: both of its presses have already gone to
    // the box.
    if (EstLigne(FLigne) && OnDoubleClic && !(EstColonne(c) && FColonnes[c].TypeCellule == ceCase))
        OnDoubleClic(this);
}

} // namespace zov
