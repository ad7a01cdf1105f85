/*
 * Runs the modal code editor for a report's script or for one formula, with its gutter, dictionary
 * pane, search bar, completion list and message band. The static entry points check their
 * arguments, build a window, fill it through Preparer and ChargerTexte, then block in Montrer and
 * return whether something was applied. A text change raises FVersion, against which the cached
 * texts and structures are compared, and restarts a timer that ends in the direct check. Two ways
 * of counting meet here: the document has one character per line break, the model's text two, so
 * positions pass through line and column. The model is written by the two validation methods and
 * by the restore command.
 */
#include "ui/designer/EditeurCode.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/designer/ColorationScript.h"
#include "report/designer/DictionnaireScript.h"
#include "report/designer/IndentationScript.h"
#include "report/language/Analyse.h"
#include "report/language/ModeleEdition.h"
#include "ui/designer/CadreDictionnaire.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QFileInfo>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QListWidget>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <array>
#include <cmath>

namespace zov {

namespace {

constexpr TColor Fond = Rgb(0xF4, 0xF6, 0xF8), Filet = Rgb(0xE4, 0xE8, 0xED), Sombre = Rgb(0x1B, 0x23, 0x2E),
                 Gris = Rgb(0x6A, 0x76, 0x85), Clair = Rgb(0xFA, 0xFB, 0xFC), Tuile = Rgb(0xE8, 0xF1, 0xFB),
                 Accent = Rgb(0x1F, 0x6F, 0xC4), RougeErreur = Rgb(0xC9, 0x28, 0x28), VertSucces = Rgb(0x1E, 0x8E, 0x52),
                 OrangeAvert = Rgb(0xC2, 0x6A, 0x04);

// The placement of each mode, for this run only.
struct TxPlacement {
    // Frame rectangle, borders included, of the last normal state. It stays empty until a window
    // of that mode has closed neither maximised, minimised nor full screen, and PlacerFenetre
    // reads empty as a request to centre.
    QRect Rect;
    bool Maximise = false;
};
// Indexed directly by the editor mode, so the mode values must stay below 2, the size of the
// array. Entries outlast the windows until OublierPlacements resets them.
std::array<TxPlacement, 2>& Placements()
{
    static std::array<TxPlacement, 2> p;
    return p;
}

// smAucun and smInfo both end in the default case. The status bar returns before painting for
// smAucun, so there the info glyph does stand for smInfo.
int GlypheSorte(TxSorteMessage s)
{
    switch (s) {
    case smSucces: return GlypheCoche;
    case smAvertissement: return GlypheAttention;
    case smErreur: return GlypheErreur;
    default: return GlypheInfo;
    }
}

TColor CouleurSorte(TxSorteMessage s)
{
    switch (s) {
    case smSucces: return VertSucces;
    case smAvertissement: return OrangeAvert;
    case smErreur: return RougeErreur;
    default: return Gris;
    }
}

QFont Police(const QString& face, double points, bool demiGras, double e)
{
    return PoliceEchelle(face, points, demiGras, e);
}

// Elides with the font currently set on the painter, so callers set the font first. A rectangle of
// negative width, possible when two neighbours leave no room, counts as 0.
void TexteLigne(QPainter& p, const QRect& r, const QString& t, int alignement = Qt::AlignLeft)
{
    p.drawText(r, alignement | Qt::AlignVCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(t, Qt::ElideRight, std::max(0, r.width())));
}

// The separator is a plain widget filled through its palette. Its thickness is one raw pixel and
// does not follow the display scale.
QWidget* Trait(QWidget* parent, bool vertical)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, VersQColor(Filet));
    w->setPalette(pal);
    if (vertical)
        w->setFixedWidth(1);
    else
        w->setFixedHeight(1);
    return w;
}

// Both roles are set because plain widgets fill themselves with Window while item views fill their
// viewport with Base; the same helper serves the two.
void Colorer(QWidget* w, TColor c)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, VersQColor(c));
    pal.setColor(QPalette::Base, VersQColor(c));
    w->setPalette(pal);
}

// Draws a message row from one integer stored under UserRole, in which MontrerBande packs the line
// number and the kind of message.
class TxDelegueBande : public QStyledItemDelegate {
public:
    explicit TxDelegueBande(QListWidget* bande) : QStyledItemDelegate(bande), FBande(bande) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const double e = EchelleControle(FBande);
        const bool choisi = o.state & QStyle::State_Selected;
        p->fillRect(o.rect, VersQColor(choisi ? Tuile : Clair));
        int sorte = i.data(Qt::UserRole).toInt() % 8;
        if (sorte > smErreur)
            sorte = smInfo;
        const auto s = TxSorteMessage(sorte);
        const int x = o.rect.left() + int(std::lround(12 * e));
        PeindreGlyphe(*p, GlypheSorte(s), QRect(x, o.rect.top(), int(std::lround(16 * e)), o.rect.height()),
                      CouleurSorte(s), e * 13 / 16);
        p->setFont(Police(PoliceTexte(), 9, false, e));
        p->setPen(VersQColor(s == smErreur ? RougeErreur : Sombre));
        // At scale 1, in a row starting at 0, the glyph starts at 12 and is 16 wide, the text
        // starts at 36, and 12 pixels stay free on the right.
        const int g = x + int(std::lround(24 * e));
        TexteLigne(*p, QRect(g, o.rect.top(), o.rect.right() - int(std::lround(12 * e)) - g, o.rect.height()),
                   i.data(Qt::DisplayRole).toString());
    }
    // The 24 units are also the row height that MontrerBande multiplies when it sizes the band;
    // the two must change together.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(10, int(std::lround(24 * EchelleControle(FBande))));
    }

private:
    QListWidget* FBande;
};

// There is no default label, so a compiler that warns about switches can point at a kind added
// later without its case. The return after the switch still gives such a value a glyph.
int GlypheProposition(report::TxSorteProposition s)
{
    switch (s) {
    case report::spMot: return GlypheCode;
    case report::spFonction: return GlypheFormule;
    case report::spListe:
    case report::spTable: return GlypheVignettes;
    case report::spRacine: return GlypheBanque;
    case report::spChamp: return GlypheTexte;
    case report::spVariable: return GlypheInfo;
    case report::spBloc: return GlypheBloc;
    }
    return GlypheCode;
}

TColor CouleurProposition(report::TxSorteProposition s)
{
    switch (s) {
    case report::spMot: return Rgb(0x1F, 0x3A, 0x70);
    case report::spFonction: return Rgb(0x00, 0x7A, 0x7A);
    case report::spChamp: return Accent;
    case report::spVariable: return Rgb(0xB0, 0x5A, 0x1A);
    case report::spBloc: return Rgb(0x7A, 0x3D, 0xB8);
    default: return Rgb(0x8C, 0x1C, 0x3A);
    }
}

// A proposal row in the dictionary rows' look.
class TxDelegueListe : public QStyledItemDelegate {
public:
    // The delegate keeps a pointer to the editor's FPropositions, not a copy. Row i of the list
    // must therefore describe entry i of that vector, and the vector must stay alive as long as
    // rows are painted.
    TxDelegueListe(QListWidget* liste, const QVector<report::TxProposition>* propositions)
        : QStyledItemDelegate(liste), FListe(liste), FPropositions(propositions)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const double e = EchelleControle(FListe);
        const auto px = [e](double v) { return int(std::lround(v * e)); };
        p->fillRect(o.rect, Qt::white);
        // The rows and the vector can differ for a moment: FermerListe empties the vector but
        // leaves the rows in the hidden list. A row without its entry gets the white background
        // and nothing else.
        if (i.row() < 0 || i.row() >= FPropositions->size())
            return;
        const report::TxProposition& x = (*FPropositions)[i.row()];
        // The highlight follows the list's current row, the same value that InsererChoix reads,
        // and not the selection state in the paint option. What is shown as chosen is thus what
        // gets inserted.
        const bool choisi = FListe->currentRow() == i.row();
        const QRect in = o.rect.adjusted(px(4), 1, -px(4), -1);
        if (choisi) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(232, 241, 251));
            p->drawRoundedRect(in, px(4), px(4));
            p->setBrush(VersQColor(Accent));
            p->drawRoundedRect(QRect(in.left(), in.top() + px(5), px(3), in.height() - px(10)), px(2), px(2));
            p->restore();
        }
        PeindreGlyphe(*p, GlypheProposition(x.Sorte), QRect(in.left() + px(8), in.top(), px(18), in.height()),
                      choisi ? Accent : CouleurProposition(x.Sorte), e * 15 / 16);
        const int g = in.left() + px(34), d = in.right() - px(8);
        const QFont ft = Police(PoliceTexte(), 9, choisi, e), fd = Police(PoliceTexte(), 8, false, e);
        // A detail that matches the label in MemeTexteSansAccents is dropped, as the row would
        // show the same words twice.
        const QString detail = !x.Detail.isEmpty() && !report::MemeTexteSansAccents(x.Detail, x.Libelle) ? x.Detail : QString();
        const QFontMetrics mt(ft), md(fd);
        // Shares the row between label and detail. At scale 1 with 200 pixels, a label of 120 and
        // a detail of 90 plus its gap of 10 need 220, so the detail is cut to the 80 left. With a
        // label of 150 just 50 would remain, less than the minimum of 60, and the detail is
        // dropped so that the label has the whole width.
        int ld = detail.isEmpty() ? 0 : md.horizontalAdvance(detail) + px(10);
        const int lt = std::min(mt.horizontalAdvance(x.Libelle), std::max(0, d - g));
        if (lt + ld > d - g)
            ld = d - g - lt < px(60) ? 0 : d - g - lt;
        p->setFont(ft);
        p->setPen(VersQColor(Sombre));
        TexteLigne(*p, QRect(g, in.top(), d - g - ld, in.height()), x.Libelle);
        if (ld > px(24)) {
            p->setFont(fd);
            p->setPen(VersQColor(Gris));
            const int xd = g + lt + px(10);
            TexteLigne(*p, QRect(xd, in.top(), std::min(d, xd + ld) - xd, in.height()), detail);
        }
    }
    // PlacerListe computes the height of the completion frame from the same 26 units per row.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(10, int(std::lround(26 * EchelleControle(FListe))));
    }

private:
    QListWidget* FListe;
    const QVector<report::TxProposition>* FPropositions;
};

} // namespace

// ----- Code view ----------------------------------------------------------------------

// The plain-text view, painting the guide after its own paint.
class TxVueCode : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Called with a painter already open on the viewport, after the text has been drawn, so what
    // it paints lies over the text.
    std::function<void(QPainter&)> OnApresPeinture;
    std::function<void()> OnRetaille;
    // PremierBloc, Geometrie and MargeGauche open up protected members of QPlainTextEdit, which
    // the editor window could not call from outside. Geometrie adds the content offset, so its
    // rectangle is in viewport coordinates and moves with the scrolling.
    QTextBlock PremierBloc() const { return firstVisibleBlock(); }
    QRectF Geometrie(const QTextBlock& b) const { return blockBoundingGeometry(b).translated(contentOffset()); }
    void MargeGauche(int largeur) { setViewportMargins(largeur, 0, 0, 0); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The base class paints first and its painter is closed when it returns. This order is
        // needed because a widget accepts one active painter at a time.
        QPlainTextEdit::paintEvent(e);
        if (OnApresPeinture) {
            QPainter p(viewport());
            OnApresPeinture(p);
        }
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QPlainTextEdit::resizeEvent(e);
        if (OnRetaille)
            OnRetaille();
    }
};

// ----- Badge --------------------------------------------------------------------------

TxPastille::TxPastille(QWidget* parent) : QWidget(parent)
{
    // Tells Qt not to erase the background before painting. In return paintEvent must cover the
    // whole rectangle itself, which its first fillRect does with the parent's colour; otherwise
    // the corners outside the rounded frame would keep old pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(80, 30);
}

void TxPastille::SetLibelle(const QString& libelle)
{
    FLibelle = libelle;
    update();
}

// Setting the value it already has returns early, so OnChange fires on a real change. In the
// search bar that callback runs a new search.
void TxPastille::SetCoche(bool valeur)
{
    if (valeur == FCoche)
        return;
    FCoche = valeur;
    update();
    if (OnChange)
        OnChange();
}

// Measured with the heavier font of the checked state, so toggling the badge does not change the
// width it needs. The 24 units leave 12 on both sides of the centred label.
int TxPastille::LargeurSouhaitee() const
{
    const double e = EchelleControle(this);
    return QFontMetrics(Police(PoliceTexte(), 9, true, e)).horizontalAdvance(FLibelle) + int(std::lround(24 * e));
}

void TxPastille::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double e = EchelleControle(this);
    p.fillRect(rect(), VersQColor(CouleurFondParent(this, Clair)));
    p.setRenderHint(QPainter::Antialiasing);
    const double rayon = 6 * e;
    // Moved in by half a pixel so that the one-pixel pen falls on whole pixels and the right and
    // bottom edges stay inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(FCoche ? VersQColor(Tuile) : FSurvol ? QColor(0xEE, 0xF3, 0xF9) : QColor(Qt::transparent));
    p.setPen(QPen(FCoche ? VersQColor(Accent) : VersQColor(Filet), 1.0));
    p.drawRoundedRect(r, rayon, rayon);
    p.setFont(Police(PoliceTexte(), 9, FCoche, e));
    p.setPen(VersQColor(FCoche ? Accent : Gris));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(FLibelle, Qt::ElideRight, width()));
}

void TxPastille::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        SetCoche(!FCoche);
}

void TxPastille::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    FSurvol = true;
    update();
}

void TxPastille::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    FSurvol = false;
    update();
}

// ----- Colouring ---------------------------------------------------------------------

class TxColorationCode : public QSyntaxHighlighter {
public:
    explicit TxColorationCode(QTextDocument* d) : QSyntaxHighlighter(d)
    {
        // Fills one entry of the format table per token category, once. highlightBlock then just
        // looks formats up and builds none while the user types.
        const auto format = [this](report::TxCategorieJeton c, TColor couleur, bool gras, bool italique) {
            QTextCharFormat& f = FFormats[c];
            f.setForeground(VersQColor(couleur));
            f.setFontWeight(gras ? QFont::Bold : QFont::Normal);
            f.setFontItalic(italique);
        };
        format(report::cjStructure, Rgb(0x1F, 0x3A, 0x70), true, false);
        format(report::cjEdition, Rgb(0x00, 0x7A, 0x7A), true, false);
        format(report::cjChaine, Rgb(0xB0, 0x5A, 0x1A), false, false);
        format(report::cjCommentaire, Rgb(0x6B, 0x85, 0x70), false, true);
        format(report::cjNombre, Rgb(0x7A, 0x3D, 0xB8), false, false);
        format(report::cjIdentifiant, Sombre, false, false);
        format(report::cjType, Rgb(0x8C, 0x1C, 0x3A), false, false);
    }

protected:
    // A block is one line: its tokens never reach another.
    void highlightBlock(const QString& texte) override
    {
        // Debut counts from 1 and setFormat from 0, hence the subtraction: a token with Debut 5
        // and Longueur 3 colours characters 4 to 6. Identifiers are skipped because the editor's
        // palette already draws plain text in their colour.
        for (const report::TxJetonColore& j : report::xJetonsColores(texte))
            if (j.Categorie != report::cjIdentifiant)
                setFormat(j.Debut - 1, j.Longueur, FFormats[j.Categorie]);
    }

private:
    // Indexed by token category, and its size rests on cjType having the highest value. A category
    // placed after it needs a larger array, or highlightBlock would read past the end.
    std::array<QTextCharFormat, report::cjType + 1> FFormats;
};

// ----- Entry points --------------------------------------------------------------------

bool TFEditeurCode::ModifierScript(report::TxConcepteur* concepteur, const report::TxDictionnaire& dictionnaire)
{
    return ModifierScript(concepteur, dictionnaire, {}, 0);
}

// Throws ExReport before a window exists when the designer or its model is missing, so callers
// must be ready to catch it. The result is true once a script was applied, and also when the
// original script was restored and the window was then cancelled.
bool TFEditeurCode::ModifierScript(report::TxConcepteur* concepteur, const report::TxDictionnaire& dictionnaire,
                                   const TxRebatirDictionnaire& rebatir, int ligne)
{
    if (!concepteur)
        throw report::ExReport(Traduire("Aucun concepteur pour l'éditeur de script"));
    if (!concepteur->Modele())
        throw report::ExReport(Traduire("Aucun modèle chargé dans le concepteur"));
    auto* f = new TFEditeurCode(meScript);
    f->FRebatir = rebatir;
    f->Preparer(concepteur, meScript, report::TxRefZone::Creer(-1, -1), dictionnaire);
    // The line is just stored here. The first showEvent uses it, once the window has its size and
    // the view can scroll to the line.
    if (ligne > 0)
        f->FLigneAMontrer = ligne;
    return Montrer(f);
}

// The reference must name an existing zone of the loaded model, which is tested before the window
// is built. A formula that has no zone yet goes through PoserFormule.
bool TFEditeurCode::ModifierFormule(report::TxConcepteur* concepteur, report::TxRefZone ref, const report::TxDictionnaire& dictionnaire)
{
    if (!concepteur)
        throw report::ExReport(Traduire("Aucun concepteur pour l'éditeur de formule"));
    if (!concepteur->Modele() || !concepteur->Zone(ref))
        throw report::ExReport(Format(Traduire("Aucune zone aux indices (%d, %d)"), {ref.Bloc, ref.Zone}));
    auto* f = new TFEditeurCode(meFormule);
    f->Preparer(concepteur, meFormule, ref, dictionnaire);
    return Montrer(f);
}

bool TFEditeurCode::PoserFormule(report::TxConcepteur* concepteur, int bloc, double x, double y,
                                 const report::TxDictionnaire& dictionnaire)
{
    if (!concepteur)
        throw report::ExReport(Traduire("Aucun concepteur pour l'éditeur de formule"));
    if (!concepteur->Modele())
        throw report::ExReport(Traduire("Aucun modèle chargé dans le concepteur"));
    if (bloc < 0 || bloc >= int(concepteur->Modele()->Blocs.size()))
        throw report::ExReport(Format(Traduire("Aucun bloc à l'indice %d"), {bloc}));
    auto* f = new TFEditeurCode(meFormule);
    // The new-formula fields must be set before Preparer, which reads them to find the block named
    // in the subtitle. Nothing is added to the model at this point: ValiderFormule creates the
    // zone, so cancelling leaves the model without it.
    f->FNeuve = true;
    f->FBlocNeuf = bloc;
    f->FXNeuf = x;
    f->FYNeuf = y;
    f->Preparer(concepteur, meFormule, report::TxRefZone::Creer(-1, -1), dictionnaire);
    return Montrer(f);
}

// Takes ownership of the window and destroys it on the way out, even if the modal loop throws. The
// placement and the result are read while the window still exists, so callers must not touch the
// pointer after this call.
bool TFEditeurCode::Montrer(TFEditeurCode* f)
{
    std::unique_ptr<TFEditeurCode> garde(f);
    MontrerModal(f);
    f->MemoriserPlacement();
    return f->FApplique;
}

void TFEditeurCode::OublierPlacements() { Placements() = {}; }

// The active window becomes the parent, on which PlacerFenetre centres the editor. It is null when
// the application has no active window.
TFEditeurCode::TFEditeurCode(TxModeEditeur mode) : TxFenetreDialogue(QApplication::activeWindow())
{
    FMode = mode;
    setObjectName(mode == meScript ? QStringLiteral("EditeurScript") : QStringLiteral("EditeurFormule"));
    Construire();
}

TFEditeurCode::~TFEditeurCode() = default;

double TFEditeurCode::Ech() const { return EchelleControle(this); }
// Turns design units into whole pixels at the window's current scale: with a scale of 1.25, Px(34)
// is 42.5, rounded to 43.
int TFEditeurCode::Px(double v) const { return int(std::lround(v * Ech())); }

// Builds and wires the widgets without loading any text. The order matters: event filters go on
// the header, the footer and the search bar after their buttons exist, because a resize seen by
// the filter lays those buttons out. The text signals are connected last, so nothing done here
// starts the check.
void TFEditeurCode::Construire()
{
    HabillerFenetre(this, Fond);
    setMinimumSize(760, 420);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    OnPeutFermer = [this] { return PeutFermer(); };

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);

    FEnTete = new TxDessin(this, [this](QPainter& p, const QRect& r) { PeindreEnTete(p, r); });
    FEnTete->setFixedHeight(Px(64));
    Colorer(FEnTete, Rgb(255, 255, 255));
    racine->addWidget(FEnTete);
    racine->addWidget(Trait(this, false));

    FSeparateur = new QSplitter(Qt::Horizontal, this);
    FSeparateur->setHandleWidth(5);
    FSeparateur->setOpaqueResize(true);
    FSeparateur->setChildrenCollapsible(false);
    racine->addWidget(FSeparateur, 1);

    auto* gauche = new QWidget(FSeparateur);
    Colorer(gauche, Rgb(255, 255, 255));
    auto* lg = new QVBoxLayout(gauche);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->setSpacing(0);
    FBarreRecherche = new TxDessin(gauche, [](QPainter& p, const QRect& r) { p.fillRect(r, VersQColor(Clair)); });
    FBarreRecherche->setObjectName(QStringLiteral("BarreRecherche"));
    FBarreRecherche->setFixedHeight(Px(46));
    FBarreRecherche->hide();
    lg->addWidget(FBarreRecherche);
    FFiletRecherche = Trait(gauche, false);
    FFiletRecherche->hide();
    lg->addWidget(FFiletRecherche);
    // One widget under two pointers. FVue reaches what TxVueCode adds, such as the first visible
    // block, and FEditeur serves wherever a QPlainTextEdit is enough.
    FVue = new TxVueCode(gauche);
    FEditeur = FVue;
    FEditeur->setObjectName(QStringLiteral("Editeur"));
    FEditeur->setFrameShape(QFrame::NoFrame);
    FEditeur->setLineWrapMode(QPlainTextEdit::NoWrap);
    FEditeur->setTabChangesFocus(false);
    QFont fc;
    PoserPolice(fc, PoliceCode(), 10.5, false, Ech());
    // The pixel size replaces the point size set on the line above. It is kept at 1 or more
    // because Qt refuses a size of zero.
    fc.setPixelSize(std::max(int(std::lround(14 * Ech())), 1));
    FEditeur->setFont(fc);
    QPalette pe = FEditeur->palette();
    pe.setColor(QPalette::Base, Qt::white);
    pe.setColor(QPalette::Text, VersQColor(Sombre));
    // The inactive selection takes the active colours, so a match stays just as visible while the
    // focus is in the search field.
    pe.setColor(QPalette::Inactive, QPalette::Highlight, pe.color(QPalette::Active, QPalette::Highlight));
    pe.setColor(QPalette::Inactive, QPalette::HighlightedText, pe.color(QPalette::Active, QPalette::HighlightedText));
    FEditeur->setPalette(pe);
    // Tab stops are set in pixels, four spaces of this very font, so this must run again if the
    // font changes.
    FEditeur->setTabStopDistance(QFontMetricsF(fc).horizontalAdvance(u' ') * 4);
    FColoration = new TxColorationCode(FEditeur->document());
    FLargeurCar = QFontMetrics(fc).horizontalAdvance(u'0');
    // The gutter is a child of the editor but sits in no layout. AjusterGouttiere places it in the
    // margin reserved to the left of the viewport, and it shares the code font so that its numbers
    // match the lines.
    FGouttiere = new TxDessin(FEditeur, [this](QPainter& p, const QRect& r) { PeindreGouttiere(p, r); });
    FGouttiere->setObjectName(QStringLiteral("Gouttiere"));
    FGouttiere->setFont(fc);
    FVue->OnApresPeinture = [this](QPainter& p) { PeindreRepere(p); };
    FVue->OnRetaille = [this] { AjusterGouttiere(); };
    // A non-zero dy means that the view scrolled: the pixels of the gutter are shifted by the same
    // amount and just the uncovered part is painted. Otherwise the strip level with the changed
    // area is repainted. Without this the line numbers would drift away from the text.
    connect(FEditeur, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (dy)
            FGouttiere->scroll(0, dy);
        else
            FGouttiere->update(0, r.y(), FGouttiere->width(), r.height());
    });
    // The gutter's width is computed from the number of lines, so it is worked out again when that
    // number changes.
    connect(FEditeur, &QPlainTextEdit::blockCountChanged, this, [this] { AjusterGouttiere(); });
    lg->addWidget(FEditeur, 1);
    FFiletBande = Trait(gauche, false);
    FFiletBande->hide();
    lg->addWidget(FFiletBande);
    FBande = new QListWidget(gauche);
    FBande->setObjectName(QStringLiteral("Bande"));
    FBande->setFrameShape(QFrame::NoFrame);
    FBande->setItemDelegate(new TxDelegueBande(FBande));
    FBande->setUniformItemSizes(true);
    Colorer(FBande, Clair);
    FBande->hide();
    lg->addWidget(FBande);
    lg->addWidget(Trait(gauche, false));
    auto* etat = new TxDessin(gauche, [this](QPainter& p, const QRect& r) { PeindreBarreEtat(p, r); });
    etat->OnDoubleClic = [this] { DoubleClicBarreEtat(); };
    etat->setFixedHeight(Px(28));
    FBarreEtat = etat;
    lg->addWidget(FBarreEtat);
    connect(FBande, &QListWidget::itemDoubleClicked, this, [this] { DoubleClicBande(); });

    auto* droite = new QWidget(FSeparateur);
    Colorer(droite, Rgb(255, 255, 255));
    auto* ld = new QHBoxLayout(droite);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->setSpacing(0);
    ld->addWidget(Trait(droite, true));
    FCadre = new TFCadreDictionnaire(droite);
    FCadre->SetAvecBascule(false);
    FCadre->OnInserer = [this](const QString& t) { InsererTexte(t); };
    ld->addWidget(FCadre, 1);
    droite->setMinimumWidth(220);
    gauche->setMinimumWidth(220);
    FSeparateur->setStretchFactor(0, 1);
    FSeparateur->setStretchFactor(1, 0);

    FSaisieRecherche = new TxCadreSaisie(FBarreRecherche);
    FSaisieRecherche->SetIndication(Traduire("Rechercher dans le texte"));
    FSaisieRecherche->OnChange = [this] { ChangementRecherche(); };
    const auto carre = [this](int glyphe, const QString& bulle, std::function<void()> action) {
        auto* b = new TZov_Bouton(FBarreRecherche);
        b->SetGenre(TxGenreBouton::gbDiscret);
        b->SetGlyphe(glyphe);
        b->setToolTip(bulle);
        // The search buttons take no focus, so clicking one leaves the caret in the search field
        // and Enter goes on searching.
        b->setFocusPolicy(Qt::NoFocus);
        b->OnClick = [action](QObject*) { action(); };
        return b;
    };
    FBoutonPrecedent = carre(GlypheChevronHaut, Traduire("Précédent (Maj+F3)"), [this] { Rechercher(false, false); });
    FBoutonSuivant = carre(GlypheChevronBas, Traduire("Suivant (F3)"), [this] { Rechercher(true, false); });
    FBoutonFermerRecherche = carre(GlypheAnnuler, Traduire("Fermer la recherche (Échap)"), [this] { FermerRecherche(); });
    const auto pastille = [this](const QString& libelle, const QString& bulle) {
        auto* b = new TxPastille(FBarreRecherche);
        b->SetLibelle(libelle);
        b->setToolTip(bulle);
        // The new search starts at the beginning of the selection, so the current match stays
        // selected if it still fits the new setting. An empty word is left out because Rechercher
        // would open the bar and move the focus.
        b->OnChange = [this] {
            if (!FMotCherche.isEmpty())
                Rechercher(true, true);
        };
        return b;
    };
    FPastilleCasse = pastille(Traduire("Casse"), Traduire("Respecter les majuscules et les minuscules"));
    FPastilleMot = pastille(Traduire("Mot entier"), Traduire("Chercher le mot entier seulement"));
    FBarreRecherche->installEventFilter(this);

    // The completion frame is a child of the window and not a popup, so the keyboard stays with
    // the editor and eventFilter hands the list its keys. The one-pixel margins let the frame's
    // own colour show as a border.
    FCadreListe = new QWidget(this);
    FCadreListe->setObjectName(QStringLiteral("CadreListe"));
    Colorer(FCadreListe, Rgb(0xC9, 0xD1, 0xDA));
    auto* ll = new QVBoxLayout(FCadreListe);
    ll->setContentsMargins(1, 1, 1, 1);
    FListe = new QListWidget(FCadreListe);
    FListe->setObjectName(QStringLiteral("ListeCompletion"));
    FListe->setFrameShape(QFrame::NoFrame);
    FListe->setFocusPolicy(Qt::NoFocus);
    FListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Colorer(FListe, Rgb(255, 255, 255));
    Colorer(FListe->viewport(), Rgb(255, 255, 255));
    FListe->setUniformItemSizes(true);
    FListe->setItemDelegate(new TxDelegueListe(FListe, &FPropositions));
    ll->addWidget(FListe);
    FCadreListe->hide();
    // A single click makes the row current and gives the keyboard back to the editor, where Enter
    // or Tab then inserts it. A double click inserts at once.
    connect(FListe, &QListWidget::itemClicked, this, [this] { FEditeur->setFocus(); });
    connect(FListe, &QListWidget::itemDoubleClicked, this, [this] { InsererChoix(); });
    // The list is placed from the screen position of a word, which scrolling moves away, so it is
    // closed.
    connect(FEditeur->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FermerListe(); });
    // Both objects need the filter: tool tips, drags and the wheel reach the viewport, while keys
    // and focus changes reach the editor itself.
    FEditeur->viewport()->installEventFilter(this);
    FEditeur->installEventFilter(this);

    racine->addWidget(Trait(this, false));
    FPied = new TxDessin(this, [this](QPainter& p, const QRect& r) { PeindrePied(p, r); });
    FPied->setFixedHeight(Px(60));
    Colorer(FPied, Fond);
    racine->addWidget(FPied);

    const auto bouton = [](QWidget* parent, TxGenreBouton genre, const QString& libelle, int glyphe,
                           const QString& bulle, std::function<void()> action) {
        auto* b = new TZov_Bouton(parent);
        b->SetGenre(genre);
        b->SetLibelle(libelle);
        if (glyphe)
            b->SetGlyphe(glyphe);
        b->setToolTip(bulle);
        b->OnClick = [action](QObject*) { action(); };
        return b;
    };
    FBoutonRechercher = bouton(FEnTete, TxGenreBouton::gbDiscret, Traduire("Rechercher"), GlypheLoupe,
                               Traduire("Rechercher dans le texte (Ctrl+F ; F3 : suivant)"), [this] { OuvrirRecherche(); });
    FBoutonRechercher->setObjectName(QStringLiteral("BoutonRechercher"));
    FBoutonOrigine = bouton(FEnTete, TxGenreBouton::gbDiscret, Traduire("Origine"), GlyphePleinEcran,
                            Traduire("Remplacer le script par le script d'origine"), [this] { RestaurerOrigine(); });
    FBoutonOrigine->setObjectName(QStringLiteral("BoutonOrigine"));
    FBasculeVue = new TxInterrupteur(FEnTete);
    FBasculeVue->DefinirLibelles({Traduire("Noms en clair"), Traduire("Références")});
    FBasculeVue->setToolTip(Traduire("Montrer les noms en clair ou les références des tables et des champs"));
    // The second choice, index 1, shows references. The switch changes the dictionary pane and
    // leaves the edited text alone.
    FBasculeVue->OnChange = [this] { FCadre->SetVueReferences(FBasculeVue->Choix() == 1); };
    for (QWidget* w : std::initializer_list<QWidget*>{FBoutonRechercher, FBoutonOrigine, FBasculeVue})
        w->setFocusPolicy(Qt::NoFocus);
    FBoutonAnnuler = bouton(FPied, TxGenreBouton::gbSecondaire, Traduire("Annuler"), 0, Traduire("Fermer sans rien changer (Échap)"),
                            [this] { done(mrCancel); });
    FBoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    FBoutonValider = bouton(FPied, TxGenreBouton::gbPrimaire, Traduire("Valider"), GlypheCoche,
                            Traduire("Analyser et appliquer (Ctrl+Entrée)"), [this] { Valider(); });
    FBoutonValider->setObjectName(QStringLiteral("BoutonValider"));
    FEnTete->installEventFilter(this);
    FPied->installEventFilter(this);

    FMinuterie = new QTimer(this);
    // Single shot, and started again at each change: the check runs once the typing has paused for
    // 400 milliseconds, not on every key.
    FMinuterie->setSingleShot(true);
    FMinuterie->setInterval(400);
    connect(FMinuterie, &QTimer::timeout, this, [this] { VerifierTexte(); });
    connect(FEditeur, &QPlainTextEdit::textChanged, this, [this] { EditeurChange(); });
    // Both signals are needed: a selection can be dropped while the caret stays where it is, and
    // then selectionChanged comes alone.
    connect(FEditeur, &QPlainTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(FEditeur, &QPlainTextEdit::selectionChanged, this, [this] { SelectionChange(); });
}

// ----- Preparation ---------------------------------------------------------------------

void TFEditeurCode::Preparer(report::TxConcepteur* concepteur, TxModeEditeur mode, report::TxRefZone ref,
                             const report::TxDictionnaire& dictionnaire)
{
    // Brings a freshly built window to its starting state. The dictionary goes in first, then its
    // signature, then the titles and the text, and the window is placed last.
    FConcepteur = concepteur;
    FMode = mode;
    FRef = ref;
    FApplique = false;
    FCadre->Charger(dictionnaire);
    const report::TxModele* m = concepteur->Modele();
    // Records what the dictionary loaded just above was built from. RebatirDictionnaire compares
    // later texts with this signature to decide whether a new dictionary is needed.
    report::xSignatureInitiale(m->Script, FSignatureDico, FDicoComplet);
    // The designer's label for the edition type comes first and the model's own type is the
    // fallback. The model's label is shown only when the designer has a file name.
    const QString type = concepteur->LibelleTypeEdition().isEmpty() ? m->TypeEdition : concepteur->LibelleTypeEdition();
    const QString libelle = concepteur->Fichier().isEmpty() ? QString() : m->Libelle;
    if (mode == meFormule) {
        FTitre = Traduire("Formule de calcul");
        FBoutonOrigine->hide();
        // A new formula has no zone yet and its reference is (-1, -1), so the block comes from
        // FBlocNeuf. An index outside the model gives an empty block name and no access past the
        // array.
        const int b = FNeuve ? FBlocNeuf : FRef.Bloc;
        const QString bloc = b >= 0 && b < int(m->Blocs.size()) ? m->Blocs[size_t(b)]->Nom : QString();
        FSousTitre = xSousTitreEditeur(type, libelle, bloc);
        ChargerTexte(TexteDeZone(concepteur->Zone(FRef)));
    } else {
        FTitre = Traduire("Script d'édition");
        FAvecOrigine = false;
        FScriptOrigine.clear();
        const QString origine = concepteur->FichierOrigine();
        if (!origine.isEmpty() && QFileInfo::exists(origine)) {
            // The flag is raised after the read succeeds. If the original script cannot be read,
            // the ExReport stops here, the button is greyed out and the editor still opens on the
            // current script.
            try {
                FScriptOrigine = concepteur->ScriptOrigine();
                FAvecOrigine = true;
            } catch (const report::ExReport&) {
                FScriptOrigine.clear();
            }
        }
        FBoutonOrigine->show();
        FBoutonOrigine->setEnabled(FAvecOrigine);
        if (!FAvecOrigine)
            FBoutonOrigine->setToolTip(Traduire("Aucun script d'origine pour ce paramétrage"));
        FSousTitre = xSousTitreEditeur(type, libelle, {});
        ChargerTexte(m->Script);
    }
    setWindowTitle(FTitre);
    DisposerEnTete();
    FEnTete->update();
    PlacerFenetre();
}

void TFEditeurCode::ChargerTexte(const QString& texte)
{
    QString t = texte;
    // CR LF must be replaced before the lone CR; in the other order a CR LF would first become two
    // line feeds and double each break.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    // Silences EditeurChange and SelectionChange while the text is swapped, because the highlights
    // and the error still describe the old text. EditeurChange does not count this change, so
    // FVersion is raised by hand just below.
    FEnColoration = true;
    FEditeur->setPlainText(t);
    FEnColoration = false;
    ++FVersion;
    // The ranges of the previous text are dropped before the caret is set: redrawing them could
    // put cursors at positions that the new text does not have.
    FSurlignes.clear();
    FAppariement = {};
    FErreur = {};
    FSouligne = false;
    FNbLignes = FEditeur->document()->blockCount();
    QTextCursor c = FEditeur->textCursor();
    c.setPosition(0);
    FEditeur->setTextCursor(c);
    // the document holds t, its breaks now CR LF: no need to read it back
    FTexte = t;
    FTexte.replace(u'\n', QStringLiteral("\r\n"));
    FVersionTexte = FVersion;
    // Reference that PeutFermer compares with the text on closing. RestaurerOrigine also loads
    // through here, so the restored script becomes the new starting point and closing right after
    // it asks nothing.
    FTexteInitial = FTexte;
    ActualiserSelections();
    CacherBande();
    PoserMessage({}, smAucun);
    ActualiserCaret();
    RelancerVerification();
}

void TFEditeurCode::PlacerFenetre()
{
    const QSize client = FMode == meScript ? QSize(Px(1200), Px(720)) : QSize(Px(980), Px(540));
    // Size of the window borders. Remembered rectangles include them and resize() does not, hence
    // the subtraction below: a frame of 1216 by 759 with borders of 16 by 39 gives resize(1200,
    // 720).
    const QSize cadre = frameGeometry().size() - geometry().size();
    const QSize taille = client + cadre;
    QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect reference = parent ? parent->frameGeometry() : ZoneDeTravail(QPoint(0, 0));
    const QRect zone = ZoneDeTravail(reference.center());
    const TxPlacement& memo = Placements()[FMode];
    // Without a remembered rectangle the window is centred on its parent, or on a working area
    // when it has none: with a parent at 100 that is 1600 wide and an editor 1200 wide, the left
    // edge is 100 + 400 / 2 = 300.
    QRect r = memo.Rect;
    if (r.isEmpty())
        r = QRect(reference.left() + (reference.width() - taille.width()) / 2,
                  reference.top() + (reference.height() - taille.height()) / 2, taille.width(), taille.height());
    // Also applied to a remembered rectangle, since the parent may by now be on another screen.
    r = AjusterDansZone(r, zone);
    resize(r.size() - cadre);
    move(r.topLeft());
    // Set after the normal size and position, so that leaving the maximised state returns to that
    // rectangle.
    if (memo.Maximise)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// The maximised flag is stored each time, the rectangle just in the normal state. Closing a
// maximised window thus keeps the last normal rectangle, to which the next window can be restored.
void TFEditeurCode::MemoriserPlacement()
{
    TxPlacement& memo = Placements()[FMode];
    memo.Maximise = windowState() & Qt::WindowMaximized;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        memo.Rect = frameGeometry();
}

void TFEditeurCode::DisposerEnTete()
{
    // The switch is the last of the header controls to be created, so testing it alone covers the
    // two buttons used below.
    if (!FBasculeVue)
        return;
    const int h = Px(34);
    const int haut = (FEnTete->height() - h) / 2;
    // Controls are placed from right to left. The search button comes last, and its left edge is
    // where PeindreEnTete stops the title.
    int x = FEnTete->width() - Px(20);
    const int lb = FBasculeVue->LargeurSouhaitee();
    x -= lb;
    FBasculeVue->setGeometry(x, haut, lb, h);
    x -= Px(12);
    // The original-script button takes room in script mode even when it is disabled. In formula
    // mode it is hidden and the search button moves up next to the switch.
    if (FBoutonOrigine->isVisibleTo(this) || FMode == meScript) {
        if (FMode == meScript) {
            const int lo = FBoutonOrigine->LargeurSouhaitee();
            x -= lo;
            FBoutonOrigine->setGeometry(x, haut, lo, h);
            x -= Px(4);
        }
    }
    const int lr = FBoutonRechercher->LargeurSouhaitee();
    x -= lr;
    FBoutonRechercher->setGeometry(x, haut, lr, h);
}

// Places the buttons from the right, 112 units wide or more. At scale 1 in a footer of 980, with
// both at that minimum, Valider starts at 980 - 20 - 112 = 848 and Annuler at 848 - 8 - 112 = 728.
// PeindrePied ends its key hints before Annuler.
void TFEditeurCode::DisposerPied()
{
    const int h = Px(34);
    const int haut = (FPied->height() - h) / 2;
    int x = FPied->width() - Px(20);
    const int lv = std::max(Px(112), FBoutonValider->LargeurSouhaitee());
    x -= lv;
    FBoutonValider->setGeometry(x, haut, lv, h);
    x -= Px(8);
    const int la = std::max(Px(112), FBoutonAnnuler->LargeurSouhaitee());
    x -= la;
    FBoutonAnnuler->setGeometry(x, haut, la, h);
}

void TFEditeurCode::showEvent(QShowEvent* e)
{
    TxFenetreDialogue::showEvent(e);
    // The flag keeps this to the first showing, so a later one does not undo the split chosen by
    // the user or move the caret again.
    if (FPremierAffichage) {
        FPremierAffichage = false;
        if (FSeparateur->sizes().size() == 2) {
            // The dictionary gets 465 units and the text the rest, less the 5 pixels of the
            // handle: at scale 1 a width of 1200 leaves 730. The 220 repeats the minimum width
            // given to the left pane.
            const int droite = Px(465);
            FSeparateur->setSizes({std::max(220, FSeparateur->width() - droite - 5), droite});
        }
        if (FLigneAMontrer > 0) {
            const int ligne = FLigneAMontrer;
            // Queued so that it runs once the showing is over and the view has its real size. The
            // line is copied into the call, and Qt drops the call if the window is destroyed
            // first.
            QMetaObject::invokeMethod(this, [this, ligne] { MontrerLigneDuJournal(ligne); }, Qt::QueuedConnection);
        }
        FEditeur->setFocus();
    }
}

// ----- Painting ------------------------------------------------------------------------

void TFEditeurCode::PeindreEnTete(QPainter& p, const QRect& r) const
{
    p.fillRect(r, Qt::white);
    const double e = Ech();
    const QRect tuile(Px(20), (r.height() - Px(36)) / 2, Px(36), Px(36));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(VersQColor(Tuile));
    p.drawRoundedRect(tuile, Px(8), Px(8));
    p.restore();
    PeindreGlyphe(p, FMode == meScript ? GlypheCode : GlypheFormule, tuile, Accent, e * 18 / 16);
    const int g = tuile.right() + 1 + Px(12);
    const int d = (FBoutonRechercher ? FBoutonRechercher->x() : r.right()) - Px(12);
    const QFont ft = Police(PoliceTitre(), 12, true, e);
    const QFont fs = Police(PoliceTexte(), 9, false, e);
    const int ht = QFontMetrics(ft).height();
    // Without a subtitle its height counts as 0, which centres the title alone in the header.
    const int hs = FSousTitre.isEmpty() ? 0 : QFontMetrics(fs).height();
    const int y = (r.height() - ht - hs) / 2;
    p.setFont(ft);
    p.setPen(VersQColor(Sombre));
    TexteLigne(p, QRect(g, y, d - g, ht), FTitre);
    if (hs) {
        p.setFont(fs);
        p.setPen(VersQColor(Gris));
        TexteLigne(p, QRect(g, y + ht, d - g, hs), FSousTitre);
    }
}

void TFEditeurCode::PeindrePied(QPainter& p, const QRect& r) const
{
    p.fillRect(r, VersQColor(Fond));
    p.setFont(Police(PoliceTexte(), 8, false, Ech()));
    p.setPen(VersQColor(Gris));
    const int d = std::max(0, FBoutonAnnuler->x() - Px(8));
    TexteLigne(p, QRect(Px(20), 0, d - Px(20), r.height()),
               Traduire("Ctrl+Espace : compléter   ·   Ctrl+F : rechercher   ·   Ctrl+Entrée : valider   ·   Échap : annuler"));
}

void TFEditeurCode::PeindreBarreEtat(QPainter& p, const QRect& r) const
{
    const double e = Ech();
    p.fillRect(r, VersQColor(Clair));
    const QFont f = Police(PoliceTexte(), 8, false, e);
    p.setFont(f);
    // The text on the right is measured first and keeps its full width. The message gets what
    // remains on the left and is elided there, so a long error does not run over the caret
    // position.
    const QString droite = xTexteBarreEtat(FEtat);
    const int ld = QFontMetrics(f).horizontalAdvance(droite);
    const int debutDroite = r.right() - ld - Px(24);
    p.setPen(VersQColor(Gris));
    p.drawText(QRect(debutDroite, 0, r.right() - Px(12) - debutDroite, r.height()),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, droite);
    if (FEtat.Sorte == smAucun || FEtat.Message.isEmpty())
        return;
    const QRect boite(Px(12), 0, Px(16), r.height());
    PeindreGlyphe(p, GlypheSorte(FEtat.Sorte), boite, CouleurSorte(FEtat.Sorte), e * 13 / 16);
    const bool erreur = FEtat.Sorte == smErreur;
    p.setFont(Police(PoliceTexte(), 8, erreur, e));
    p.setPen(VersQColor(erreur ? RougeErreur : Gris));
    const int g = boite.right() + 1 + Px(8);
    TexteLigne(p, QRect(g, 0, debutDroite - g, r.height()), FEtat.Message);
}

// ----- Positions -----------------------------------------------------------------------

const QString& TFEditeurCode::TexteCourant() const
{
    if (FVersionTexte != FVersion) {
        // CR LF between blocks: the model's positions count both characters
        QString t;
        const QTextDocument* d = FEditeur->document();
        t.reserve(d->characterCount() + d->blockCount());
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            if (b != d->begin())
                t += QStringLiteral("\r\n");
            t += b.text();
        }
        FTexte = t;
        FVersionTexte = FVersion;
    }
    return FTexte;
}

// Cached by version like the text. Moving the caret from one structure word to another does not
// analyse the script again.
const QVector<report::TxStructure>& TFEditeurCode::StructuresCourantes() const
{
    if (FVersionStructures != FVersion) {
        FStructures = report::xStructures(TexteCourant());
        FVersionStructures = FVersion;
    }
    return FStructures;
}

int TFEditeurCode::PositionDe(int ligne, int colonne) const
{
    const QTextDocument* d = FEditeur->document();
    const QTextBlock b = d->findBlockByNumber(std::max(ligne - 1, 0));
    const int fin = d->characterCount() - 1;
    if (!b.isValid())
        return fin;
    return std::min(b.position() + std::max(colonne - 1, 0), fin);
}

// Counts from 0 and uses the start of the selection, not the moving end; EtatGouttiere adds 1.
int TFEditeurCode::LigneCaret() const
{
    return FEditeur->document()->findBlock(FEditeur->textCursor().selectionStart()).blockNumber();
}

int TFEditeurCode::PositionCaret() const
{
    const int debut = FEditeur->textCursor().selectionStart();
    const QTextBlock b = FEditeur->document()->findBlock(debut);
    return report::xPosition(TexteCourant(), b.blockNumber() + 1, debut - b.position() + 1);
}

// ----- Changes, check, underline, pairing ----------------------------------------------

void TFEditeurCode::EditeurChange()
{
    if (FEnColoration)
        return;
    // Raised before anything else, since the calls below read the caches and would otherwise work
    // on the previous text.
    ++FVersion;
    FNbLignes = FEditeur->document()->blockCount();
    RelancerVerification();
    // During NouvelleLigne the caret is not yet in its final place. That method refreshes the
    // display itself once it is, and the check has already been scheduled.
    if (FEnFrappe)
        return;
    ActualiserAppariement();
    ActualiserCaret();
    if (ListeVisible())
        ActualiserListe();
}

// ActualiserSelections is called here even though the pairing may already have done so: the
// pairing skips it when the highlighted words are unchanged, while the current-line background has
// to follow the caret.
void TFEditeurCode::SelectionChange()
{
    if (FEnColoration || FEnFrappe)
        return;
    ActualiserAppariement();
    ActualiserSelections();
    ActualiserCaret();
    if (ListeVisible())
        ActualiserListe();
}

// Uses the moving end of the selection, so the status bar shows where the caret blinks. Line and
// column count from 1.
void TFEditeurCode::ActualiserCaret()
{
    const QTextCursor c = FEditeur->textCursor();
    const QTextBlock b = FEditeur->document()->findBlock(c.position());
    FEtat.Ligne = b.blockNumber() + 1;
    FEtat.Colonne = c.position() - b.position() + 1;
    FEtat.NbLignes = FEditeur->document()->blockCount();
    FBarreEtat->update();
    FGouttiere->update();
}

void TFEditeurCode::RelancerVerification()
{
    FMinuterie->stop();
    FMinuterie->start();
}

void TFEditeurCode::VerifierTexte()
{
    FMinuterie->stop();
    const report::TxErreurDirecte err = report::xErreurDirecte(TexteCourant(), FMode == meFormule);
    // The old underline goes before the new error is stored, and FErreur must be set before
    // Souligner, because the drawing reads the range from that field and not from the argument.
    EffacerSoulignement();
    FErreur = err;
    if (err.Trouvee) {
        Souligner(err);
        PoserMessage(err.Message, smErreur);
    } else if (Rogner(TexteCourant()).isEmpty()) {
        // A clean check replaces an empty status, an earlier success or an error. Information and
        // warnings stay, so a search result such as "2 of 5" is not wiped when the timer fires.
        PoserMessage({}, smAucun);
    } else if (FEtat.Sorte == smAucun || FEtat.Sorte == smSucces || FEtat.Sorte == smErreur) {
        PoserMessage(FMode == meFormule ? Traduire("Aucune erreur dans la formule") : Traduire("Aucune erreur dans le script"),
                     smSucces);
    }
    FGouttiere->update();
    if (FMode == meScript && FRebatir)
        RebatirDictionnaire(err.Trouvee);
}

void TFEditeurCode::RebatirDictionnaire(bool erreur)
{
    // The signature is taken from the current text and the decision is left to xDoitRebatir, which
    // also gets whether the last dictionary came from a text without error. Most checks can thus
    // end here without a rebuild.
    const QString signature = report::xSignatureListes(TexteCourant());
    if (!report::xDoitRebatir(signature, FSignatureDico, FDicoComplet, erreur))
        return;
    // The signature and the flag are updated after a successful load. When the rebuild throws, the
    // old signature stays, so the next check compares against it again and can make another
    // attempt.
    try {
        FCadre->Charger(FRebatir(TexteCourant()));
    } catch (const report::ExReport&) {
        return; // the frame keeps what it shows
    }
    ++FReconstructions;
    FSignatureDico = signature;
    FDicoComplet = !erreur;
}

// An error without a length gets no underline. Its message still shows in the status bar and its
// line in the gutter.
void TFEditeurCode::Souligner(const report::TxErreurDirecte& e)
{
    if (e.Longueur <= 0)
        return;
    FSouligne = true;
    ActualiserSelections();
}

// Returns early when nothing is underlined, which spares a rebuild of the highlights at each check
// of a correct text.
void TFEditeurCode::EffacerSoulignement()
{
    if (!FSouligne)
        return;
    FSouligne = false;
    ActualiserSelections();
}

void TFEditeurCode::ActualiserAppariement()
{
    if (FEnColoration)
        return;
    report::TxAppariement nouveau;
    const QTextCursor caret = FEditeur->textCursor();
    if (!caret.hasSelection()) {
        // Only a structure word under the caret pairs: the line alone tells,
        // so most keys never read the whole text.
        const QTextBlock b = caret.block();
        const int colonne = caret.position() - b.position() + 1;
        bool surMot = false;
        // The column just after the word counts as being on it: a word at column 5 with length 3
        // accepts columns 5 to 8. A caret right behind the last typed letter therefore still shows
        // the pair.
        for (const report::TxJetonColore& j : report::xJetonsColores(b.text()))
            surMot = surMot || (j.Categorie == report::cjStructure && j.Colonne <= colonne && colonne <= j.Colonne + j.Longueur);
        if (surMot)
            nouveau = xApparier(StructuresCourantes(), PositionCaret());
    }
    // A point holds a range here: x is the document position and y the length. The list is
    // compared with the previous one so that the highlights are rebuilt when they differ, not on
    // each caret move.
    QVector<QPoint> spans;
    if (nouveau.Complet()) {
        const auto ajouter = [&](const report::TxEtendue& x) {
            if (!x.Vide())
                spans << QPoint(PositionEtendue(x), x.Longueur);
        };
        ajouter(nouveau.Structure.Ouverture);
        for (const report::TxEtendue& x : nouveau.Structure.Intermediaires)
            ajouter(x);
        ajouter(nouveau.Structure.Fermeture);
    }
    // The gutter draws the first and last lines of the pair, so it is repainted when one of them
    // moves or when a pair appears or goes.
    if (nouveau.Complet() != FAppariement.Complet()
        || nouveau.Structure.Ouverture.Ligne != FAppariement.Structure.Ouverture.Ligne
        || nouveau.Structure.Fermeture.Ligne != FAppariement.Structure.Fermeture.Ligne)
        FGouttiere->update();
    FAppariement = nouveau;
    if (spans == FSurlignes)
        return;
    FSurlignes = spans;
    ActualiserSelections();
}

// setExtraSelections replaces the whole list, so the current line, the paired words and the error
// are put together again on each call. A caller that changes FSurlignes, FSouligne or FErreur must
// call this to make it visible.
void TFEditeurCode::ActualiserSelections()
{
    QList<QTextEdit::ExtraSelection> liste;
    QTextDocument* d = FEditeur->document();
    // The current line is tinted only while nothing is selected, which keeps the selection easy to
    // read. FullWidthSelection extends the tint beyond the end of the text.
    if (!FEditeur->textCursor().hasSelection()) {
        QTextEdit::ExtraSelection x;
        x.cursor = FEditeur->textCursor();
        x.format.setBackground(QColor(0xF4, 0xF8, 0xFD));
        x.format.setProperty(QTextFormat::FullWidthSelection, true);
        liste << x;
    }
    for (const QPoint& s : FSurlignes) {
        QTextEdit::ExtraSelection x;
        x.cursor = QTextCursor(d);
        x.cursor.setPosition(s.x());
        x.cursor.setPosition(s.x() + s.y(), QTextCursor::KeepAnchor);
        x.format.setBackground(QColor(0xD2, 0xE3, 0xF5));
        liste << x;
    }
    if (FSouligne && FErreur.Trouvee && FErreur.Longueur > 0) {
        QTextEdit::ExtraSelection x;
        x.cursor = QTextCursor(d);
        // The range is computed again from line and column, and its end is held to the document.
        // The error comes from the last check, and the text may have become shorter since then.
        const int debut = PositionDe(FErreur.Ligne, FErreur.Colonne);
        x.cursor.setPosition(debut);
        x.cursor.setPosition(std::min(debut + FErreur.Longueur, d->characterCount() - 1), QTextCursor::KeepAnchor);
        x.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        x.format.setUnderlineColor(VersQColor(RougeErreur));
        liste << x;
    }
    FEditeur->setExtraSelections(liste);
}

// ----- Status and band -----------------------------------------------------------------

void TFEditeurCode::PoserMessage(const QString& message, TxSorteMessage sorte)
{
    FEtat.Message = message;
    FEtat.Sorte = sorte;
    FBarreEtat->update();
}

int TFEditeurCode::EtiquetteBande(const QListWidget* bande, int ligne)
{
    const QListWidgetItem* i = bande->item(ligne);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

void TFEditeurCode::MontrerBande(const QStringList& messages, TxSorteMessage sorte)
{
    FBande->clear();
    for (const QString& m : messages) {
        auto* i = new QListWidgetItem(m, FBande);
        // Eight values are reserved for the kind, so TxSorteMessage must stay below 8 or it would
        // spill into the line number.
        i->setData(Qt::UserRole, xLigneDuMessage(m) * 8 + int(sorte));
        i->setToolTip(m);
    }
    const int n = FBande->count();
    // Up to four rows are visible and the others are reached by scrolling: at scale 1, six
    // messages give 24 * 4 + 4 = 100 pixels.
    if (n > 0)
        FBande->setFixedHeight(Px(24) * std::min(n, 4) + 4);
    FBande->setVisible(n > 0);
    FFiletBande->setVisible(n > 0);
}

void TFEditeurCode::CacherBande()
{
    FBande->clear();
    FBande->hide();
    FFiletBande->hide();
}

// Common end of the failed commands: the message goes to the band and to the status bar, and the
// window stays open. The caret moves when the exception carries a line; otherwise the editor just
// takes the focus back.
void TFEditeurCode::MontrerErreur(const report::ExReport& e)
{
    MontrerBande({e.Message()}, smErreur);
    PoserMessage(e.Message(), smErreur);
    if (e.Ligne() > 0)
        AllerALaLigne(e.Ligne());
    else if (FEditeur->isEnabled())
        FEditeur->setFocus();
}

// Lines count from 1. A number past the end goes to the last line and one below 1 to the first, so
// the line of an error message can be used as it comes.
void TFEditeurCode::AllerALaLigne(int ligne)
{
    const QTextDocument* d = FEditeur->document();
    QTextBlock b = d->findBlockByNumber(std::max(ligne - 1, 0));
    if (!b.isValid())
        b = d->lastBlock();
    QTextCursor c = FEditeur->textCursor();
    c.setPosition(b.isValid() ? b.position() : 0);
    FEditeur->setTextCursor(c);
    FEditeur->ensureCursorVisible();
    if (FEditeur->isEnabled())
        FEditeur->setFocus();
}

void TFEditeurCode::MontrerLigneDuJournal(int ligne)
{
    // A line outside the text is ignored and not brought back to the last one, because selecting
    // another line would mislead the user about what was chosen in the log.
    if (ligne < 1 || ligne > FEditeur->document()->blockCount())
        return;
    AllerALaLigne(ligne);
    const QTextBlock b = FEditeur->document()->findBlockByNumber(ligne - 1);
    QTextCursor c = FEditeur->textCursor();
    c.setPosition(b.position());
    // The block's length counts its separator, so 1 is taken off to stay on the line: "abc" has
    // length 4 and three characters are selected.
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    FEditeur->setTextCursor(c);
    FEditeur->ensureCursorVisible();
    PoserMessage(Format(Traduire("Ligne %d : la ligne choisie dans le journal de l'aperçu."), {ligne}), smInfo);
}

// Selects the error found by the last check. Going to the line first brings it into view and gives
// the editor the focus; the selection is then set from the column, with its end held to the
// document.
void TFEditeurCode::DoubleClicBarreEtat()
{
    if (!FErreur.Trouvee)
        return;
    AllerALaLigne(FErreur.Ligne);
    const int debut = PositionDe(FErreur.Ligne, FErreur.Colonne);
    QTextCursor c = FEditeur->textCursor();
    c.setPosition(debut);
    c.setPosition(std::min(debut + FErreur.Longueur, FEditeur->document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    FEditeur->setTextCursor(c);
}

void TFEditeurCode::DoubleClicBande()
{
    const int ligne = EtiquetteBande(FBande, FBande->currentRow()) / 8;
    if (ligne > 0)
        AllerALaLigne(ligne);
}

bool TFEditeurCode::ConfirmerModification(const QString& question, bool defautNon)
{
    return DemanderConfirmation(TxPhrase::DuProgramme(question), FMode == meFormule ? Traduire("Modification de la formule") : Traduire("Modification du script"),
                                defautNon, sqAlerte);
}

// With no block to lose there is no question and the answer is yes. The callers negate the result:
// a refusal does not cancel the command, it asks the designer to keep the blocks.
bool TFEditeurCode::ConfirmerSuppressionBlocs(const QStringList& blocs)
{
    if (blocs.isEmpty())
        return true;
    return ConfirmerModification(QuestionSuppressionBlocs(blocs), true);
}

// Serves both the dictionary pane and the drop of a field. A selection is replaced by the inserted
// text, as with typing.
void TFEditeurCode::InsererTexte(const QString& texte)
{
    if (texte.isEmpty())
        return;
    FEditeur->insertPlainText(texte);
    FEditeur->setFocus();
}

// ----- Apply, restore, close -----------------------------------------------------------

void TFEditeurCode::Valider()
{
    if (FMode == meScript)
        ValiderScript();
    else
        ValiderFormule();
}

// Analyses, warns, marks, then applies, in that order. An ExReport from any of these steps ends in
// MontrerErreur with the window still open, and neither closing flag has been set at that point.
void TFEditeurCode::ValiderScript()
{
    FermerListe();
    try {
        QString texte = TexteCourant();
        QStringList avertissements;
        {
            // The analysis is run to make a faulty script throw and to collect the warnings. The
            // block frees the analysed script before the questions are shown.
            const std::unique_ptr<report::TxScript> s = report::AnalyserScript(texte);
            avertissements = s->Avertissements;
        }
        const int n = int(avertissements.size());
        if (n == 0) {
            CacherBande();
        } else {
            // The warnings are listed before the question, which refers to them. When the user
            // declines, the band stays visible so that the lines can be opened by double click.
            MontrerBande(avertissements, smAvertissement);
            PoserMessage(Denombrer(n, QStringLiteral("%d avertissement de l'analyseur, listé sous l'éditeur"),
                                   QStringLiteral("%d avertissements de l'analyseur, listés sous l'éditeur")),
                         smAvertissement);
            if (!ConfirmerModification(
                    Denombrer(n, QStringLiteral("Le script est valide, mais l'analyseur signale %d avertissement, listé sous l'éditeur."),
                              QStringLiteral("Le script est valide, mais l'analyseur signale %d avertissements, listés sous l'éditeur."))
                        + u'\n' + Traduire("Appliquer quand même ?"),
                    false))
                return;
        }
        // A script that differs from the original gets a first line that marks it as modified,
        // unless it has one already. The line is inserted through the document, so it shows in the
        // editor and raises FVersion; the text must then be read again, or the old one would be
        // applied.
        if (FAvecOrigine && !xCommenceParMarque(texte) && !xMemeScriptHorsMarque(texte, FScriptOrigine)) {
            QTextCursor c(FEditeur->document());
            c.movePosition(QTextCursor::Start);
            c.insertText(MarqueModification() + u'\n');
            texte = TexteCourant();
        }
        // No here means applying the script while keeping the blocks that it would remove; it does
        // not stop the validation.
        const bool garder = !ConfirmerSuppressionBlocs(FConcepteur->BlocsADisparaitre(texte));
        FConcepteur->DefinirScript(texte, garder);
        FApplique = true;
        // Set before done(), which consults PeutFermer. Otherwise the user would be asked about
        // abandoning changes that have just been applied.
        FFermetureValidee = true;
        done(mrOk);
    } catch (const report::ExReport& e) {
        MontrerErreur(e);
    }
}

void TFEditeurCode::ValiderFormule()
{
    FermerListe();
    try {
        const QString texte = TexteCourant();
        if (FNeuve) {
            // The zone is created on the first success. FRef then names it and FNeuve is dropped,
            // so another validation would change that zone and not add a second one.
            FRef = FConcepteur->AjouterFormule(FBlocNeuf, FXNeuf, FYNeuf, 0, 0, texte);
            FNeuve = false;
        } else {
            FConcepteur->DefinirFormule(FRef, texte);
        }
        FApplique = true;
        FFermetureValidee = true;
        done(mrOk);
    } catch (const report::ExReport& e) {
        MontrerErreur(e);
    }
}

// Acts on the model at once and leaves the window open. FApplique is set here, so Montrer reports
// a change even if the user then cancels, since cancelling does not undo the restore.
void TFEditeurCode::RestaurerOrigine()
{
    if (!FAvecOrigine
        || !ConfirmerModification(Traduire("Remplacer le script par le script d'origine ?") + u'\n'
                                      + Traduire("Les modifications du script seront perdues."),
                                  true))
        return;
    try {
        const bool garder = !ConfirmerSuppressionBlocs(FConcepteur->BlocsADisparaitre(FScriptOrigine));
        FConcepteur->RestaurerOrigine(garder);
        FApplique = true;
        // The text is read back from the model and not from FScriptOrigine, because keeping blocks
        // may give a different result.
        ChargerTexte(FConcepteur->Modele()->Script);
    } catch (const report::ExReport& e) {
        MontrerErreur(e);
    }
}

// Asks only when there is something to lose. MemeScript decides whether the text still matches the
// one loaded last, and "no" is the default answer to the question.
bool TFEditeurCode::PeutFermer()
{
    if (FFermetureValidee)
        return true;
    if (report::MemeScript(TexteCourant(), FTexteInitial))
        return true;
    return ConfirmerModification(FMode == meFormule ? Traduire("Abandonner les modifications de la formule ?")
                                                    : Traduire("Abandonner les modifications du script ?"),
                                 true);
}

void TFEditeurCode::closeEvent(QCloseEvent* e)
{
    // the question is asked once, by done(): TxFenetreDialogue's own close,
    // which would ask it again, is passed over on purpose
    QDialog::closeEvent(e); // NOLINT(bugprone-parent-virtual-call)
}

// Escape undoes one thing at a time: ActionEchap looks at the search field, then at the filter of
// the dictionary, and may choose to close just the bar or clear the filter. Otherwise the window
// is cancelled, which still goes through PeutFermer.
void TFEditeurCode::Echap()
{
    const TxActionEchap a = ActionEchap(FBarreRecherche->isVisible() && FSaisieRecherche->Edit()->hasFocus(),
                                        FCadre->FiltreAFocus(), FCadre->Filtre());
    if (a == aeFermerRecherche)
        FermerRecherche();
    else if (a == aeEffacerFiltre)
        FCadre->EffacerFiltre();
    else
        done(mrCancel);
}

// Central point for the events of the child widgets. Returning true stops the event there; the
// resize, focus and wheel branches act and let it continue. Among the keys the order of the tests
// is the priority.
bool TFEditeurCode::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        if (objet == FEnTete)
            DisposerEnTete();
        else if (objet == FPied)
            DisposerPied();
        else if (objet == FBarreRecherche)
            DisposerRecherche();
    }
    if (e->type() == QEvent::ToolTip && objet == FEditeur->viewport())
        return MontrerBulle(static_cast<QHelpEvent*>(e));
    if ((e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)
        && objet == FEditeur->viewport()) {
        // only a field dragged from the frame's list comes in
        auto* d = static_cast<QDropEvent*>(e);
        const bool duCadre = FCadre->EstSource(d->source()) || d->mimeData()->hasFormat(TFCadreDictionnaire::TypeMime());
        // Consumed even when refused, so that QPlainTextEdit does not insert foreign text by its
        // own drop handling.
        if (!duCadre || FCadre->TexteGlisse().isEmpty()) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        if (e->type() == QEvent::Drop) {
            // The caret is moved to the drop point first. This also clears the selection, which
            // InsererTexte would otherwise replace.
            const QTextCursor c = FEditeur->cursorForPosition(d->position().toPoint());
            FEditeur->setTextCursor(c);
            InsererTexte(FCadre->TexteGlisse());
        }
        return true;
    }
    // Focus that goes to the list itself does not close it, so the list can still receive a click.
    if (e->type() == QEvent::FocusOut && objet == FEditeur && QApplication::focusWidget() != FListe)
        FermerListe();
    if (e->type() == QEvent::Wheel && objet == FEditeur->viewport())
        FermerListe();
    if (e->type() == QEvent::KeyPress && objet->isWidgetType() && static_cast<QWidget*>(objet)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is removed so that Enter on the numeric keypad passes the exact
        // comparisons with the modifiers below.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // An open list comes first: Enter inserts the choice and not a new line, and Escape closes
        // the list and not the window. Other keys go on to the editor, and the resulting change
        // refreshes the list.
        if (objet == FEditeur && ListeVisible()) {
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Return:
            case Qt::Key_Enter: InsererChoix(); return true;
            case Qt::Key_Escape: FermerListe(); return true;
            case Qt::Key_PageUp: DeplacerChoix(-8); return true;
            case Qt::Key_PageDown: DeplacerChoix(8); return true;
            case Qt::Key_Up: DeplacerChoix(-1); return true;
            case Qt::Key_Down: DeplacerChoix(1); return true;
            default: break;
            }
        }
        if (objet == FEditeur && k->key() == Qt::Key_Space && (m & Qt::ControlModifier) && !(m & Qt::AltModifier)) {
            Completer();
            return true;
        }
        if (entree && m == Qt::ControlModifier) {
            Valider();
            return true;
        }
        // Shift+Enter is included on purpose of the line count: left to Qt it would insert a line
        // separator inside the same block, and the block numbers would no longer match the lines
        // of the script.
        if (entree && objet == FEditeur && !(m & (Qt::ControlModifier | Qt::AltModifier))) {
            NouvelleLigne();
            return true;
        }
        // Shift reverses the direction. The key is consumed so that the dialog does not treat
        // Enter as its default action.
        if (entree && objet == FSaisieRecherche->Edit()) {
            Rechercher(!(m & Qt::ShiftModifier), false);
            return true;
        }
        if (k->key() == Qt::Key_F && m == Qt::ControlModifier) {
            OuvrirRecherche();
            return true;
        }
        if (k->key() == Qt::Key_F3 && (m == Qt::NoModifier || m == Qt::ShiftModifier)) {
            FermerListe();
            Rechercher(m == Qt::NoModifier, false);
            return true;
        }
        // An open popup keeps Escape for itself; the window reacts when none is open.
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !TxPopup::UneOuverte()) {
            Echap();
            return true;
        }
    }
    return TxFenetreDialogue::eventFilter(objet, e);
}

// ----- Gutter, caret line, guide ---------------------------------------------------------

QWidget* TFEditeurCode::Gouttiere() const { return FGouttiere; }

// Reserves a margin as wide as the gutter and lays the gutter over it. The margin is set only when
// the width differs, because setting it makes the editor lay out its viewport again.
void TFEditeurCode::AjusterGouttiere()
{
    const int l = xLargeurGouttiere(std::max(FEditeur->document()->blockCount(), 1), QFontMetrics(FGouttiere->font()));
    if (FGouttiere->width() != l)
        FVue->MargeGauche(l);
    const QRect c = FEditeur->contentsRect();
    FGouttiere->setGeometry(c.left(), c.top(), l, c.height());
    FGouttiere->update();
}

TxEtatGouttiere TFEditeurCode::EtatGouttiere() const
{
    TxEtatGouttiere e;
    const QTextBlock premier = FVue->PremierBloc();
    e.PremiereLigneVue = premier.blockNumber() + 1;
    e.NbLignes = std::max(FEditeur->document()->blockCount(), 1);
    const QRectF g = FVue->Geometrie(premier);
    // The height of the first visible line stands for them all. That holds because lines do not
    // wrap and the whole text uses one font size.
    e.HauteurLigne = int(std::lround(g.height()));
    // Converts from viewport to gutter coordinates, as both are children of the editor: a line at
    // 4 in a viewport placed at 1, beside a gutter also placed at 1, stays at 4.
    e.Decalage = int(std::lround(g.top())) + FEditeur->viewport()->y() - FGouttiere->y();
    e.LigneDuCaret = LigneCaret() + 1;
    // 0 stands for no error, since lines count from 1.
    e.LigneErreur = FErreur.Trouvee ? FErreur.Ligne : 0;
    if (FAppariement.Complet()) {
        e.DebutStructure = FAppariement.Structure.Ouverture.Ligne;
        e.FinStructure = FAppariement.Structure.Fermeture.Ligne;
    }
    return e;
}

void TFEditeurCode::PeindreGouttiere(QPainter& p, const QRect& r) const
{
    p.setFont(FGouttiere->font());
    xPeindreGouttiere(p, r, EtatGouttiere());
}

// The guide is measured from the start of the first visible line, so it follows horizontal
// scrolling. With characters 8 wide and a start at 4 it lies at 4 + 80 * 8 = 644. The result is -1
// when it falls outside the viewport or the width is unknown.
int TFEditeurCode::XRepere() const
{
    if (FLargeurCar <= 0)
        return -1;
    const int x = FEditeur->cursorRect(QTextCursor(FVue->PremierBloc())).left() + 80 * FLargeurCar;
    return x >= 0 && x < FEditeur->viewport()->width() ? x : -1;
}

void TFEditeurCode::PeindreRepere(QPainter& p) const
{
    const int x = XRepere();
    if (x >= 0)
        p.fillRect(QRect(x, 0, 1, FEditeur->viewport()->height()), VersQColor(Filet));
}

// ----- Entrée -----------------------------------------------------------------------------

void TFEditeurCode::NouvelleLigne()
{
    QTextDocument* d = FEditeur->document();
    const QTextCursor c = FEditeur->textCursor();
    const int s = c.selectionStart(), e = c.selectionEnd();
    const QTextBlock b = d->findBlock(s);
    const int L = b.blockNumber(), ls = b.position(), col = s - ls;
    const QString ligne = b.text();
    const QString& texte = TexteCourant();
    // The text before the caret, in the model's counting. xPosition counts from 1, so 1 is taken
    // off to get a length. The reference to the cached text is not used after the insertion below.
    const QString avant = texte.left(report::xPosition(texte, L + 1, col + 1) - 1);
    const report::TxIndentationsRetour ind = report::xIndentationsAuRetour(avant, L + 1);
    const QTextBlock be = d->findBlock(e);
    const QString te = be.text();
    // Counts the blanks after the selection. They are removed with it, so the text pushed to the
    // next line starts exactly at the computed indentation.
    int i = 0;
    for (int k = e - be.position(); k + i < te.size() && (te[k + i] == u' ' || te[k + i] == u'\t');)
        ++i;
    int debut = s;
    QString nouveau;
    // A value of 0 or more asks for a new indentation of the current line, so the replacement
    // starts at its beginning. For "    FIN" with the caret at its end and an indentation of 2,
    // four blanks are skipped and "  FIN" is written back. A negative value leaves the line as it
    // is.
    if (ind.Ligne >= 0) {
        debut = ls;
        int blancs = 0;
        while (blancs < col && (ligne[blancs] == u' ' || ligne[blancs] == u'\t'))
            ++blancs;
        nouveau = QString(ind.Ligne, u' ') + ligne.mid(blancs, col - blancs);
    }
    nouveau += u'\n' + QString(std::max(ind.Suivante, 0), u' ');
    // Keeps the signal handlers from working with a caret that is still in the middle of the
    // change; the three refresh calls at the end take their place.
    FEnFrappe = true;
    QTextCursor r(d);
    r.setPosition(debut);
    r.setPosition(e + i, QTextCursor::KeepAnchor);
    r.insertText(nouveau);
    QTextCursor fin(d);
    // The insertion adds one break to line L, so the new line is block L + 1, and the caret goes
    // right after its indentation.
    fin.setPosition(d->findBlockByNumber(L + 1).position() + std::max(ind.Suivante, 0));
    FEditeur->setTextCursor(fin);
    FEnFrappe = false;
    FEditeur->ensureCursorVisible();
    ActualiserAppariement();
    ActualiserSelections();
    ActualiserCaret();
}

// ----- Find --------------------------------------------------------------------------------

void TFEditeurCode::DisposerRecherche()
{
    const int h = Px(30);
    const int haut = (FBarreRecherche->height() - h) / 2;
    // Half the bar, held between 120 and 320 units: at scale 1 a bar of 500 gives a field of 250,
    // and the first button starts at 12 + 250 + 6 = 268. The close button is placed from the right
    // edge instead.
    const int l = std::clamp(FBarreRecherche->width() / 2, Px(120), Px(320));
    FSaisieRecherche->setGeometry(Px(12), haut, l, h);
    int x = Px(12) + l + Px(6);
    FBoutonPrecedent->setGeometry(x, haut, h, h);
    x += h + Px(2);
    FBoutonSuivant->setGeometry(x, haut, h, h);
    x += h + Px(10);
    FPastilleCasse->setGeometry(x, haut, FPastilleCasse->LargeurSouhaitee(), h);
    x += FPastilleCasse->width() + Px(6);
    FPastilleMot->setGeometry(x, haut, FPastilleMot->LargeurSouhaitee(), h);
    FBoutonFermerRecherche->setGeometry(FBarreRecherche->width() - Px(12) - h, haut, h, h);
}

void TFEditeurCode::OuvrirRecherche()
{
    FermerListe();
    const QString choisi = FEditeur->textCursor().selectedText();
    // Qt writes the breaks of a selection as paragraph separators, so this test turns away
    // selections over several lines. A short one on a single line becomes the word to find.
    if (!choisi.isEmpty() && choisi.size() < 80 && !choisi.contains(QChar::ParagraphSeparator))
        FSaisieRecherche->SetTexte(choisi);
    if (!FBarreRecherche->isVisible()) {
        FBarreRecherche->show();
        FFiletRecherche->show();
        DisposerRecherche();
    }
    FSaisieRecherche->Edit()->setFocus();
    FSaisieRecherche->Edit()->selectAll();
}

// The searched word is kept, so F3 goes on working with the bar closed.
void TFEditeurCode::FermerRecherche()
{
    FBarreRecherche->hide();
    FFiletRecherche->hide();
    FEditeur->setFocus();
}

// Searches at each change of the field, from the start of the selection: adding a letter extends
// the current match and does not jump to the next.
void TFEditeurCode::ChangementRecherche()
{
    FMotCherche = FSaisieRecherche->Texte();
    if (!FMotCherche.isEmpty())
        Rechercher(true, true);
    else
        PoserMessage({}, smAucun);
}

void TFEditeurCode::Rechercher(bool versLAvant, bool depuisDebut)
{
    if (FMotCherche.isEmpty()) {
        OuvrirRecherche();
        return;
    }
    // one character per break, as document positions count
    if (FVersionPlat != FVersion) {
        FTextePlat = FEditeur->document()->toPlainText();
        FVersionPlat = FVersion;
    }
    const QTextCursor c = FEditeur->textCursor();
    // For a match from 10 to 14, the next one is looked for from 14 and the previous one from 10.
    // A search with depuisDebut also starts at 10 and can find the same place again.
    const int depuis = depuisDebut || !versLAvant ? c.selectionStart() : c.selectionEnd();
    const QVector<int> toutes = xOccurrences(FTextePlat, FMotCherche, FPastilleCasse->Coche(), FPastilleMot->Coche());
    const int p = xOccurrenceDans(toutes, depuis, versLAvant);
    if (p < 0) {
        PoserMessage(Format(Traduire("Introuvable : « %s »"), {FMotCherche}), smAvertissement);
        return;
    }
    QTextCursor x(FEditeur->document());
    x.setPosition(p);
    x.setPosition(p + int(FMotCherche.size()), QTextCursor::KeepAnchor);
    FEditeur->setTextCursor(x);
    FEditeur->ensureCursorVisible();
    PoserMessage(Format(Traduire("« %s » : %d sur %d"), {FMotCherche, int(toutes.indexOf(p)) + 1, int(toutes.size())}), smInfo);
    // With the bar open the focus stays in it, so the user can go on typing or press Enter again.
    if (!FBarreRecherche->isVisible())
        FEditeur->setFocus();
}

// ----- Completion and bubbles ------------------------------------------------------------

bool TFEditeurCode::ListeVisible() const { return FCadreListe && FCadreListe->isVisible(); }

QVector<report::TxProposition> TFEditeurCode::PropositionsIci() const
{
    return xCompletions(FCadre->Dictionnaire(), FConcepteur ? FConcepteur->Modele() : nullptr, TexteCourant(),
                        PositionCaret());
}

void TFEditeurCode::Completer()
{
    const report::TxMotACompleter mot = report::xMotACompleter(TexteCourant(), PositionCaret());
    // Stored before PlacerListe, which puts the frame at the start of this word. ActualiserListe
    // later compares with it to see whether the caret is still in the same word.
    FMotListe = mot;
    const QVector<report::TxProposition> props = PropositionsIci();
    if (!props.isEmpty()) {
        RemplirListe(props, {});
        PlacerListe();
        FCadreListe->show();
        FCadreListe->raise();
        return;
    }
    FermerListe();
    PoserMessage(mot.Mot.isEmpty() ? Traduire("Aucune proposition ici") : Format(Traduire("Aucune proposition pour « %s »"), {mot.Mot}),
                 smInfo);
}

void TFEditeurCode::ActualiserListe()
{
    const report::TxMotACompleter mot = report::xMotACompleter(TexteCourant(), PositionCaret());
    // The list follows the typing as long as the word keeps its start, its context and its prefix.
    // When one of them changes, the proposals would belong to another place and the list closes.
    if (mot.Debut != FMotListe.Debut || mot.Contexte != FMotListe.Contexte || mot.Prefixe != FMotListe.Prefixe) {
        FermerListe();
        return;
    }
    const QVector<report::TxProposition> props = PropositionsIci();
    if (props.isEmpty()) {
        FermerListe();
        return;
    }
    FMotListe = mot;
    const int choisi = FListe->currentRow();
    // Reads the old choice before RemplirListe replaces the vector. The text is passed as a copy,
    // so it remains valid while that happens.
    RemplirListe(props, choisi >= 0 && choisi < FPropositions.size() ? FPropositions[choisi].Insertion : QString());
    PlacerListe();
}

// Fills the vector and the rows in the same order, as the delegate requires. The row that inserts
// the same text as before stays chosen wherever it has moved; with no such row the first one is
// taken.
void TFEditeurCode::RemplirListe(const QVector<report::TxProposition>& propositions, const QString& garder)
{
    FPropositions = propositions;
    FListe->setUpdatesEnabled(false);
    FListe->clear();
    int choisi = 0;
    QStringList libelles;
    for (int i = 0; i < propositions.size(); ++i) {
        libelles << propositions[i].Libelle;
        if (!garder.isEmpty() && propositions[i].Insertion == garder)
            choisi = i;
    }
    FListe->addItems(libelles);
    FListe->setCurrentRow(choisi);
    FListe->setUpdatesEnabled(true);
}

void TFEditeurCode::PlacerListe()
{
    // Uses the start of the word and not the caret, so the frame does not slide as letters are
    // added. The model position goes through line and column to become a document position.
    const report::TxLigneColonne lc = report::xLigneColonne(TexteCourant(), FMotListe.Debut);
    QTextCursor c(FEditeur->document());
    c.setPosition(PositionDe(lc.Ligne, lc.Colonne));
    const QRect car = FEditeur->cursorRect(c);
    const QPoint p = FEditeur->viewport()->mapTo(this, car.topLeft());
    const int rangs = std::min(std::max(FListe->count(), 1), 10);
    // Ten rows at most: at scale 1, 26 * 10 + 2 + 4 = 266 pixels. The frame goes below the line,
    // or above it when it would pass the bottom of the window, and its top and left edges are held
    // at 0 or more.
    const int hauteur = Px(26) * rangs + 2 + Px(4);
    const int largeur = Px(460);
    int haut = p.y() + car.height() + 3;
    if (haut + hauteur > height())
        haut = std::max(p.y() - hauteur - 2, 0);
    const int gauche = std::max(std::min(p.x() - Px(30), width() - largeur), 0);
    FCadreListe->setGeometry(gauche, haut, largeur, hauteur);
}

// Hides the frame before emptying the vector. Callers that need the chosen proposal must copy it
// first.
void TFEditeurCode::FermerListe()
{
    if (!ListeVisible())
        return;
    FCadreListe->hide();
    FPropositions.clear();
}

void TFEditeurCode::DeplacerChoix(int delta)
{
    if (FListe->count() == 0)
        return;
    // Stops at the ends and does not wrap: from row 5 of 10, a page down of 8 would give 13 and is
    // held to 9.
    FListe->setCurrentRow(std::clamp(FListe->currentRow() + delta, 0, FListe->count() - 1));
}

void TFEditeurCode::InsererChoix()
{
    const int choisi = FListe->currentRow();
    if (choisi < 0 || choisi >= FPropositions.size()) {
        FermerListe();
        return;
    }
    // Copied because FermerListe empties the vector. Closing before the insertion also keeps the
    // text change from refreshing the list.
    const QString insertion = FPropositions[choisi].Insertion;
    const report::TxMotACompleter mot = report::xMotACompleter(TexteCourant(), PositionCaret());
    FermerListe();
    const report::TxLigneColonne lc = report::xLigneColonne(TexteCourant(), mot.Debut);
    const int debut = PositionDe(lc.Ligne, lc.Colonne);
    QTextCursor c(FEditeur->document());
    c.setPosition(debut);
    // The word stands on one line, so its length is the same in both countings and just its start
    // needs converting. The whole word is replaced, not only the letters typed before the caret.
    c.setPosition(debut + mot.Longueur, QTextCursor::KeepAnchor);
    c.insertText(insertion);
    FEditeur->setTextCursor(c);
    FEditeur->setFocus();
}

bool TFEditeurCode::MontrerBulle(QHelpEvent* e)
{
    // Common way out when there is nothing to show: it clears the remembered bubble and hides the
    // tip on screen. It returns true like the successful path, so eventFilter stops the event in
    // both cases.
    const auto rien = [&] {
        FTexteBulle.clear();
        FRectBulle = {};
        QToolTip::hideText();
        e->ignore();
        return true;
    };
    if (ListeVisible())
        return rien();
    const QTextCursor c = FEditeur->cursorForPosition(e->pos());
    const QTextBlock b = c.block();
    const int pos = report::xPosition(TexteCourant(), b.blockNumber() + 1, c.position() - b.position() + 1);
    const report::TxBulle bulle = xBulle(FCadre->Dictionnaire(), TexteCourant(), pos);
    if (!bulle.Trouvee)
        return rien();
    const int debut = PositionEtendue(bulle.Etendue);
    QTextCursor a(FEditeur->document()), z(FEditeur->document());
    a.setPosition(debut);
    z.setPosition(std::min(debut + bulle.Etendue.Longueur, FEditeur->document()->characterCount() - 1));
    const QRect r1 = FEditeur->cursorRect(a), r2 = FEditeur->cursorRect(z);
    const int h = r1.height();
    // When the end of the word falls on another row than its start, its abscissa is of no use, and
    // the width is estimated from the number of characters.
    const int x2 = r2.top() == r1.top() ? r2.left() : r1.left() + bulle.Etendue.Longueur * FLargeurCar;
    const QPoint m = e->pos();
    // cursorForPosition returns the nearest character even when the mouse is far to the right of a
    // line or below the text, so the pointer is checked against the word's own rectangle.
    if (m.x() < r1.left() || m.x() > x2 || m.y() < r1.top() || m.y() > r1.top() + 2 * h)
        return rien();
    FTexteBulle = bulle.Texte;
    FRectBulle = QRect(QPoint(r1.left(), r1.top()), QPoint(x2, r1.top() + h + 2));
    // The position is global while the rectangle is in viewport coordinates, as showText expects.
    // Qt hides the tip when the mouse leaves the rectangle, or after 10 seconds.
    QToolTip::showText(FEditeur->viewport()->mapToGlobal(QPoint(r1.left(), r1.top() + h + 4)), bulle.Texte,
                       FEditeur->viewport(), FRectBulle, 10000);
    return true;
}

// The list was placed for the previous size and sits in no layout, so it is closed and not moved.
void TFEditeurCode::resizeEvent(QResizeEvent* e)
{
    TxFenetreDialogue::resizeEvent(e);
    FermerListe();
}

} // namespace zov
