/*
 * Shows a report dictionary as two linked lists, its roots ("Tables") and the fields of the chosen
 * root, with a text filter and a switch between plain names and references. FDictionnaire keeps
 * the full data, while FVue and FChampsVus hold indices into it for what the filter lets through.
 * A new dictionary or filter text goes through Refiltrer, RemplirArbres and RemplirChamps; a row
 * picked by the user goes through ChoisirRacine. The delegate paints by row number from those same
 * index lists, so the list widgets must be refilled whenever the indices change. A field's script
 * text leaves by OnInserer or by a drag that the host completes.
 */
#include "ui/designer/CadreDictionnaire.h"

#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace zov {

namespace {

constexpr TColor Blanc = Rgb(255, 255, 255), Survol = Rgb(238, 243, 249), Selection = Rgb(232, 241, 251),
                 Accent = Rgb(31, 111, 196), Gris = Rgb(106, 118, 133), Sombre = Rgb(27, 35, 46),
                 Bord = Rgb(201, 209, 218), Filet = Rgb(228, 232, 237), Piste = Rgb(244, 246, 248);

// Scales a length given for 96 dpi and rounds to the nearest pixel: 30 at 1.25 is 37.5, so 38.
int Px(double v, double e) { return int(std::lround(v * e)); }

// The weight only selects between two faces: 600 and above gives semi-bold, anything lower the
// normal one.
QFont Police(double points, int poids, double e) { return PoliceEchelle(PoliceTexte(), points, poids >= 600, e); }

// clNone as `fond` or `bord` leaves out the fill or the outline. The painter is saved and
// restored, so callers keep their own pen, brush and render hints.
void Arrondi(QPainter& p, const QRectF& r, double rayon, TColor fond, TColor bord, double plume)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fond == clNone ? QBrush(Qt::NoBrush) : QBrush(VersQColor(fond)));
    p.setPen(bord == clNone ? QPen(Qt::NoPen) : QPen(VersQColor(bord), plume));
    p.drawRoundedRect(r, rayon, rayon);
    p.restore();
}

int GlypheRacine(report::TxSorteRacine s)
{
    switch (s) {
    case report::srListe: return GlypheVignettes;
    case report::srApplication: return GlypheBanque;
    case report::srInformations: return GlypheInfo;
    case report::srSansNom: return GlypheFichier;
    }
    // Reached only by a value outside the cases above; the function must still return a glyph.
    return GlypheVignettes;
}

int GlypheFeuille(report::TxSorteChamp s)
{
    switch (s) {
    case report::scTexte: return GlyphePolice;
    case report::scNombre: return GlypheFormule;
    case report::scDate: return GlypheCalendrier;
    case report::scBooleen: return GlypheCaseCochee;
    case report::scImage: return GlyphePhoto;
    default: return GlypheTexte;
    }
}

// Hands the painting of a row back to the frame, which knows the data behind it. The list is its
// parent and destroys it; both pointers are borrowed.
class TxDelegueDictionnaire : public QStyledItemDelegate {
public:
    TxDelegueDictionnaire(TFCadreDictionnaire* cadre, TxListeDictionnaire* liste, bool tables)
        : QStyledItemDelegate(liste), FCadre(cadre), FListe(liste), FTables(tables)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The current row counts as selected only if its item really is: a list can have a current
        // row that is not selected.
        FCadre->PeindreLigne(*p, o.rect, FTables, i.row(), FListe->currentRow() == i.row() && FListe->currentItem()
                                                                && FListe->currentItem()->isSelected(),
                             FListe->hasFocus(), FListe->Survol() == i.row());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Only the height matters, 26 pixels at 96 dpi and 39 at 144; the width is nominal, since
        // painting uses the rectangle it is given.
        return QSize(10, Px(26, EchelleControle(FListe)));
    }

private:
    TFCadreDictionnaire* FCadre;
    TxListeDictionnaire* FListe;
    bool FTables;
};

bool SansModificateur(const QKeyEvent* k)
{
    // The keypad modifier is not tested, so Enter on the numeric keypad still counts as a plain
    // key.
    return !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// Scale of the widget's screen relative to 96 dpi: 144 gives 1.5. An unknown density (zero or
// less) gives 1.0 rather than collapsing every size to nothing.
double EchelleControle(const QWidget* w)
{
    const int ppp = PixelsParPouce(w);
    return ppp > 0 ? ppp / 96.0 : 1.0;
}

QFont PoliceEchelle(const QString& face, double points, bool demiGras, double echelle)
{
    QFont f;
    PoserPolice(f, face, points, false, echelle);
    // Set after PoserPolice, which fills in the font first.
    if (demiGras)
        f.setWeight(QFont::DemiBold);
    return f;
}

TxDessin::TxDessin(QWidget* parent, std::function<void(QPainter&, const QRect&)> peindre)
    : QWidget(parent), FPeindre(std::move(peindre))
{
}

void TxDessin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // `peindre` is called without a test, so it must be given at construction; OnDoubleClic may
    // stay empty.
    FPeindre(p, rect());
}

void TxDessin::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDoubleClic)
        OnDoubleClic();
}

// ----- TxListeDictionnaire ----------------------------------------------------------

TxListeDictionnaire::TxListeDictionnaire(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves would arrive only with a button down and the hover highlight would
    // not follow the mouse.
    setMouseTracking(true);
    // Lets Qt measure one row for all of them, so the delegate must keep giving every row the same
    // height.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

// Row of the selected item, or -1 when there is none, even if some row is still current.
int TxListeDictionnaire::Selected() const
{
    const QListWidgetItem* i = currentItem();
    return i && i->isSelected() ? currentRow() : -1;
}

int TxListeDictionnaire::GetNodeAt(int x, int y) const
{
    const QModelIndex i = indexAt(QPoint(x, y));
    return i.isValid() ? i.row() : -1;
}

void TxListeDictionnaire::mouseMoveEvent(QMouseEvent* e)
{
    const int n = GetNodeAt(int(e->position().x()), int(e->position().y()));
    // Repaints only when the mouse changes row, not at every pixel.
    if (n != FSurvol) {
        FSurvol = n;
        viewport()->update();
    }
    // The base class must see the move too: it is what starts the drag past the threshold.
    QListWidget::mouseMoveEvent(e);
}

void TxListeDictionnaire::leaveEvent(QEvent* e)
{
    FSurvol = -1;
    viewport()->update();
    QListWidget::leaveEvent(e);
}

void TxListeDictionnaire::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    // The accent bar of the selected row depends on the focus, so both focus events repaint the
    // rows.
    viewport()->update();
}

void TxListeDictionnaire::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    viewport()->update();
}

QStringList TxListeDictionnaire::mimeTypes() const { return {TFCadreDictionnaire::TypeMime()}; }

QMimeData* TxListeDictionnaire::mimeData(const QList<QListWidgetItem*>&) const
{
    auto* m = new QMimeData;
    // The payload is empty: the type alone identifies the drag, and the text waits in the frame's
    // FTexteGlisse.
    m->setData(TFCadreDictionnaire::TypeMime(), QByteArray());
    return m;
}

void TxListeDictionnaire::startDrag(Qt::DropActions actions)
{
    // Returns only when the drag is over, drop included. OnFinGlisse then clears the text, so the
    // host has to read it during the drop.
    QListWidget::startDrag(actions);
    if (OnFinGlisse)
        OnFinGlisse();
}

// ----- TxInterrupteur ----------------------------------------------------------------

TxInterrupteur::TxInterrupteur(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Tells Qt not to erase the background, so paintEvent must cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(220, 30);
}

void TxInterrupteur::DefinirLibelles(const QStringList& libelles)
{
    FLibelles = libelles;
    // A choice that no longer exists falls back to the first segment, without calling OnChange.
    if (FChoix >= FLibelles.size())
        FChoix = 0;
    update();
}

int TxInterrupteur::LargeurSouhaitee() const
{
    const double e = EchelleControle(this);
    // Measured in semi-bold, the face of the chosen segment, so the width holds whichever one is
    // chosen. With two labels, the wider 70 pixels, at scale 1: 2 * (70 + 24) + 6 = 194.
    const QFontMetrics m(Police(9, 600, e));
    int large = 0;
    for (const QString& l : FLibelles)
        large = std::max(large, m.horizontalAdvance(l));
    return int(FLibelles.size()) * (large + Px(24, e)) + Px(6, e);
}

QSize TxInterrupteur::sizeHint() const { return QSize(LargeurSouhaitee(), Px(30, EchelleControle(this))); }

void TxInterrupteur::SetChoix(int valeur)
{
    // Out-of-range values are ignored rather than clamped; mouse and keyboard rely on it, passing
    // -1 for a click beside the segments or one step past either end. An unchanged value does not
    // notify.
    if (valeur < 0 || valeur >= FLibelles.size() || valeur == FChoix)
        return;
    FChoix = valeur;
    update();
    // Also called when the choice is set by code, not only by the user.
    if (OnChange)
        OnChange();
}

int TxInterrupteur::Segment(const QPoint& p) const
{
    // Splits the full rectangle, while painting splits one inset by 3 pixels, so a click on the
    // border still reaches the nearest segment.
    for (int i = 0; i < FLibelles.size(); ++i)
        if (DecouperRect(rect(), int(FLibelles.size()), i).contains(p))
            return i;
    return -1;
}

void TxInterrupteur::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double e = EchelleControle(this);
    // The rounded frame leaves the corners bare; they take the parent's colour.
    p.fillRect(rect(), VersQColor(CouleurFondParent(this, Blanc)));
    const QRect r = rect().adjusted(Px(3, e), Px(3, e), -Px(3, e), -Px(3, e));
    Arrondi(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Px(6, e), Piste, Filet, 1);
    const int n = int(FLibelles.size());
    for (int i = 0; i < n; ++i) {
        const QRect s = DecouperRect(r, n, i);
        const bool choisi = i == FChoix;
        if (choisi)
            Arrondi(p, QRectF(s).adjusted(0.5, 0.5, -0.5, -0.5), Px(4, e), Blanc, Bord, 1);
        p.setFont(Police(9, choisi ? 600 : 400, e));
        // A disabled switch is grey throughout; the hover colour shows only on an enabled segment
        // that is not the chosen one.
        const TColor c = choisi ? (isEnabled() ? Accent : Gris) : (isEnabled() && FSurvol == i ? Sombre : Gris);
        p.setPen(VersQColor(c));
        p.drawText(s, Qt::AlignCenter | Qt::TextSingleLine, FLibelles[i]);
    }
    // Drawn last so that no segment covers the focus ring.
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(VersQColor(Accent), 1.4 * e));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Px(5, e), Px(5, e));
    }
}

void TxInterrupteur::mouseMoveEvent(QMouseEvent* e)
{
    const int s = Segment(e->position().toPoint());
    if (s != FSurvol) {
        FSurvol = s;
        update();
    }
}

void TxInterrupteur::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A switch whose focus policy is NoFocus still reacts to the click but leaves the focus where
    // it was.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    SetChoix(Segment(e->position().toPoint()));
}

void TxInterrupteur::leaveEvent(QEvent*)
{
    FSurvol = -1;
    update();
}

void TxInterrupteur::keyPressEvent(QKeyEvent* e)
{
    const int n = int(FLibelles.size());
    // Space goes round, from the last segment back to the first, while the arrows stop at the
    // ends. The test on n avoids a modulo by zero when there are no labels.
    if (e->key() == Qt::Key_Space && n > 0)
        SetChoix((FChoix + 1) % n);
    else if (e->key() == Qt::Key_Left)
        SetChoix(FChoix - 1);
    else if (e->key() == Qt::Key_Right)
        SetChoix(FChoix + 1);
    else {
        // Keys that are not handled go to the base class, so that parents can still receive them.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TxInterrupteur::focusInEvent(QFocusEvent*) { update(); }
void TxInterrupteur::focusOutEvent(QFocusEvent*) { update(); }

void TxInterrupteur::changeEvent(QEvent* e)
{
    // The text colours depend on the enabled state.
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

// ----- TxCadreSaisie -------------------------------------------------------------------

TxCadreSaisie::TxCadreSaisie(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A widget not yet shown gets its resizeEvent later, so this does not reach Disposer before
    // FEdit exists; the constructor calls Disposer itself at the end.
    resize(200, 30);
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, VersQColor(Sombre));
    FEdit->setPalette(pal);
    // The focus goes to the inner line edit, not to this widget, so its focus events are watched
    // to draw the frame.
    FEdit->installEventFilter(this);
    // textChanged also fires for changes made by code, so SetTexte and the clearing cross reach
    // OnChange just as typing does.
    connect(FEdit, &QLineEdit::textChanged, this, [this] {
        update();
        if (OnChange)
            OnChange();
    });
    setCursor(Qt::IBeamCursor);
    Disposer();
}

QString TxCadreSaisie::Texte() const { return FEdit->text(); }
void TxCadreSaisie::SetTexte(const QString& texte) { FEdit->setText(texte); }
QString TxCadreSaisie::Indication() const { return FEdit->placeholderText(); }
void TxCadreSaisie::SetIndication(const QString& texte) { FEdit->setPlaceholderText(texte); }

QRect TxCadreSaisie::RectEffacer() const
{
    const double e = EchelleControle(this);
    // Both corners are inclusive, hence the -1. At 200 by 30 and scale 1 it runs from (172, 4) to
    // (195, 25), 24 by 22 pixels.
    return QRect(QPoint(width() - Px(28, e), Px(4, e)), QPoint(width() - Px(4, e) - 1, height() - Px(4, e) - 1));
}

void TxCadreSaisie::Disposer()
{
    const double e = EchelleControle(this);
    QFont f;
    PoserPolice(f, PoliceTexte(), 9, false, e);
    FEdit->setFont(f);
    const int h = QFontMetrics(f).height() + Px(6, e);
    const int g = Px(32, e);
    // Leaves 32 pixels on the left for the magnifier and 30 on the right for the cross: 138 remain
    // out of 200. The minimum keeps the width positive in a very narrow frame.
    FEdit->setGeometry(g, (height() - h) / 2 + 1, std::max(Px(10, e), width() - g - Px(30, e)), h);
}

void TxCadreSaisie::resizeEvent(QResizeEvent*) { Disposer(); }

void TxCadreSaisie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double e = EchelleControle(this);
    p.fillRect(rect(), VersQColor(CouleurFondParent(this, Blanc)));
    const double plume = (FAFocus ? 1.6 : 1.0) * e;
    // Inset by half the pen width so that the outline, thicker with the focus, stays inside the
    // widget.
    Arrondi(p, QRectF(rect()).adjusted(plume / 2, plume / 2, -plume / 2, -plume / 2), Px(6, e), Blanc,
            FAFocus ? Accent : Bord, plume);
    PeindreGlyphe(p, GlypheLoupe, QRect(Px(6, e), 0, Px(24, e), height()), FAFocus ? Accent : Gris, e * 14 / 16);
    if (!FEdit->text().isEmpty()) {
        const QRect r = RectEffacer();
        if (FSurvolEffacer)
            Arrondi(p, r, Px(4, e), Survol, clNone, 0);
        PeindreGlyphe(p, GlypheAnnuler, r, FSurvolEffacer ? Sombre : Gris, e * 10 / 16);
    }
}

void TxCadreSaisie::mouseMoveEvent(QMouseEvent* e)
{
    // An empty field has no cross, so its place then behaves like the rest of the frame.
    const bool s = !FEdit->text().isEmpty() && RectEffacer().contains(e->position().toPoint());
    if (s != FSurvolEffacer) {
        FSurvolEffacer = s;
        setCursor(s ? Qt::PointingHandCursor : Qt::IBeamCursor);
        update();
    }
}

void TxCadreSaisie::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !FEdit->text().isEmpty() && RectEffacer().contains(e->position().toPoint()))
        FEdit->clear();
    // The edit covers only part of the frame; a click anywhere around it gives it the focus as
    // well.
    FEdit->setFocus(Qt::MouseFocusReason);
}

void TxCadreSaisie::leaveEvent(QEvent*)
{
    if (FSurvolEffacer) {
        FSurvolEffacer = false;
        update();
    }
}

bool TxCadreSaisie::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEdit) {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            FAFocus = e->type() == QEvent::FocusIn;
            update();
        }
    }
    // The event is observed, not consumed: the line edit still handles its own focus.
    return QWidget::eventFilter(objet, e);
}

// ----- TFCadreDictionnaire --------------------------------------------------------------

TFCadreDictionnaire::TFCadreDictionnaire(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CadreDictionnaire"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(460, 420);

    FPanneauHaut = new QWidget(this);
    FFiltre = new TxCadreSaisie(FPanneauHaut);
    FFiltre->SetIndication(Traduire("Filtrer les tables et les champs"));
    FFiltre->OnChange = [this] { Refiltrer(); };
    FFiltre->Edit()->installEventFilter(this);
    FLigneBascule = new QWidget(FPanneauHaut);
    FBascule = new TxInterrupteur(FLigneBascule);
    FBascule->DefinirLibelles({Traduire("Noms en clair"), Traduire("Références")});
    FBascule->setToolTip(Traduire("Montrer les noms en clair ou les références des tables et des champs"));
    // FReferences must be set before the refill, which reads it to choose the texts; the host is
    // told last, once the lists are up to date.
    FBascule->OnChange = [this] {
        FReferences = FBascule->Choix() == 1;
        RemplirArbres();
        if (OnVueChange)
            OnVueChange();
    };

    FSeparateur = new QSplitter(Qt::Horizontal, this);
    FSeparateur->setHandleWidth(5);
    FSeparateur->setChildrenCollapsible(false);
    FSeparateur->setOpaqueResize(true);
    // Builds one pane, a title above a list, and stores its widgets in the members for that side.
    const auto volet = [this](bool tables) {
        auto* v = new QWidget(FSeparateur);
        v->setAutoFillBackground(true);
        v->setMinimumSize(80, 80);
        auto* l = new QVBoxLayout(v);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* titre = new TxDessin(v, [this, tables](QPainter& p, const QRect& r) { PeindreTitre(p, r, tables); });
        titre->setFixedHeight(Px(30, EchelleControle(this)));
        auto* liste = new TxListeDictionnaire(v);
        liste->setObjectName(tables ? QStringLiteral("ArbreTables") : QStringLiteral("ArbreChamps"));
        liste->setItemDelegate(new TxDelegueDictionnaire(this, liste, tables));
        // Lets eventFilter move the focus between the two lists with the keyboard.
        liste->installEventFilter(this);
        l->addWidget(titre);
        l->addWidget(liste);
        (tables ? FVoletTables : FVoletChamps) = v;
        (tables ? FTitreTables : FTitreChamps) = titre;
        (tables ? FListeTables : FListeChamps) = liste;
    };
    // The splitter places its children in order of creation, so the tables come first, on the left
    // or on top. Index 1, the fields, then takes the extra room.
    volet(true);
    volet(false);
    FSeparateur->setStretchFactor(1, 1);
    // Clicking a row that is already current does not emit currentRowChanged, so clicks are
    // handled too. When both signals come, ChoisirRacine ignores the second.
    connect(FListeTables, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        const int row = FListeTables->row(i);
        if (row >= 0 && row < FVue.size())
            ChoisirRacine(FVue[row].Racine);
    });
    connect(FListeTables, &QListWidget::currentRowChanged, this, [this](int row) {
        // FRemplissage silences the changes of row caused by the refill itself, which are not
        // choices of the user.
        if (!FRemplissage && row >= 0 && row < FVue.size())
            ChoisirRacine(FVue[row].Racine);
    });
    connect(FListeChamps, &QListWidget::itemDoubleClicked, this, [this] { Inserer(); });
    // a field is dragged once the mouse passes the threshold; the host reads TexteGlisse
    FListeChamps->setDragEnabled(true);
    // Fields can be dragged out, but the list accepts no drop.
    FListeChamps->setDragDropMode(QAbstractItemView::DragOnly);
    // Mouse presses reach the viewport rather than the list, so the filter has to sit there.
    FListeChamps->viewport()->installEventFilter(this);
    FListeChamps->OnFinGlisse = [this] { FTexteGlisse.clear(); };
    Disposer();
}

void TFCadreDictionnaire::Charger(const report::TxDictionnaire& dictionnaire)
{
    report::TxRacine avant;
    const bool avecChoix = FRacineChoisie >= 0 && FRacineChoisie < FDictionnaire.Racines.size();
    // Copied before the dictionary is replaced: the index means nothing in the new one, so the
    // root is looked up again from its contents.
    if (avecChoix)
        avant = FDictionnaire.Racines[FRacineChoisie];
    FDictionnaire = dictionnaire;
    FRacineChoisie = avecChoix ? RetrouverRacine(FDictionnaire, avant) : -1;
    Refiltrer();
}

void TFCadreDictionnaire::Vider()
{
    FDictionnaire = {};
    FRacineChoisie = -1;
    Refiltrer();
}

void TFCadreDictionnaire::Refiltrer()
{
    FVue = FiltrerDictionnaire(FDictionnaire, FFiltre->Texte());
    // The chosen root may have been filtered out, so the choice is settled again before its fields
    // are taken.
    FRacineChoisie = RacineApresFiltre(FVue, FRacineChoisie);
    // Stays empty when no visible root is the chosen one.
    FChampsVus.clear();
    for (const TxRacineVue& v : FVue)
        if (v.Racine == FRacineChoisie)
            FChampsVus = v.Feuilles;
    RemplirArbres();
}

void TFCadreDictionnaire::RemplirArbres()
{
    FRemplissage = true;
    FListeTables->clear();
    int choisie = -1;
    for (int i = 0; i < FVue.size(); ++i) {
        // Row i of the list is entry i of FVue, which gives the index in the dictionary. With
        // roots 0, 3 and 5 visible, row 1 is root 3.
        FListeTables->addItem(TexteRacine(FDictionnaire.Racines[FVue[i].Racine], FReferences));
        if (FVue[i].Racine == FRacineChoisie)
            choisie = i;
    }
    if (choisie >= 0)
        FListeTables->setCurrentRow(choisie);
    // FRemplissage is a plain flag, not a counter, and RemplirChamps sets and clears it again, so
    // it is called only after this refill is finished.
    FRemplissage = false;
    FTitreTables->update();
    RemplirChamps();
}

void TFCadreDictionnaire::RemplirChamps()
{
    FRemplissage = true;
    FListeChamps->clear();
    if (FRacineChoisie >= 0)
        for (int32_t k : FChampsVus)
            FListeChamps->addItem(TexteFeuille(FDictionnaire.Racines[FRacineChoisie].Feuilles[k], FReferences));
    // No field is selected after a refill, so TexteSelectionne is empty until the user picks one.
    FListeChamps->setCurrentRow(-1);
    FRemplissage = false;
    FTitreChamps->update();
}

void TFCadreDictionnaire::ChoisirRacine(int racine)
{
    // Choosing the same root again does nothing, which keeps the selected field and lets several
    // signals lead here.
    if (racine < 0 || racine >= FDictionnaire.Racines.size() || racine == FRacineChoisie)
        return;
    int ligne = -1;
    for (int i = 0; i < FVue.size(); ++i)
        if (FVue[i].Racine == racine)
            ligne = i;
    // A root hidden by the filter cannot be chosen; the current choice stays.
    if (ligne < 0)
        return;
    FRacineChoisie = racine;
    FChampsVus = FVue[ligne].Feuilles;
    // Brings the list in line when the choice did not come from it. The flag stops
    // currentRowChanged from calling back in here.
    if (FListeTables->currentRow() != ligne) {
        FRemplissage = true;
        FListeTables->setCurrentRow(ligne);
        FRemplissage = false;
    }
    RemplirChamps();
}

// Turns a row of the fields list into dictionary indices. On failure, such as row -1 when nothing
// is selected, both outputs are -1 and the result is false.
bool TFCadreDictionnaire::Feuille(int indice, int& racine, int& feuille) const
{
    racine = feuille = -1;
    if (FRacineChoisie < 0 || FRacineChoisie >= FDictionnaire.Racines.size() || indice < 0
        || indice >= FChampsVus.size())
        return false;
    racine = FRacineChoisie;
    feuille = FChampsVus[indice];
    return true;
}

QString TFCadreDictionnaire::TexteInsertion(int indice) const
{
    int r, f;
    // An empty string means that there is no such field; Inserer then does nothing.
    return Feuille(indice, r, f) ? FDictionnaire.Racines[r].Feuilles[f].TexteScript : QString();
}

QString TFCadreDictionnaire::TexteSelectionne() const { return TexteInsertion(FListeChamps->Selected()); }

void TFCadreDictionnaire::Inserer()
{
    const QString t = TexteSelectionne();
    if (!t.isEmpty() && OnInserer)
        OnInserer(t);
}

// Returns whether there was a filter to clear, so the caller can tell if the call had an effect.
// The lists are refilled through the edit's change signal.
bool TFCadreDictionnaire::EffacerFiltre()
{
    if (FFiltre->Texte().isEmpty())
        return false;
    FFiltre->SetTexte({});
    return true;
}

bool TFCadreDictionnaire::FiltreAFocus() const { return FFiltre->Edit()->hasFocus(); }

void TFCadreDictionnaire::AllerAuFiltre()
{
    if (!FFiltre->Edit()->isEnabled())
        return;
    FFiltre->Edit()->setFocus();
    FFiltre->Edit()->selectAll();
}

QString TFCadreDictionnaire::Filtre() const { return FFiltre->Texte(); }
void TFCadreDictionnaire::SetFiltre(const QString& texte) { FFiltre->SetTexte(texte); }

void TFCadreDictionnaire::SetVueReferences(bool valeur)
{
    if (valeur == FReferences)
        return;
    FReferences = valeur;
    // Moving the switch runs its OnChange, so OnVueChange is also called for a change made by
    // code. The refill below covers the case where the switch was already in that position.
    FBascule->SetChoix(valeur ? 1 : 0);
    RemplirArbres();
}

void TFCadreDictionnaire::SetEmpile(bool valeur)
{
    FEmpile = valeur;
    FSeparateur->setOrientation(valeur ? Qt::Vertical : Qt::Horizontal);
    Disposer();
}

void TFCadreDictionnaire::SetAvecBascule(bool valeur)
{
    FAvecBascule = valeur;
    Disposer();
}

void TFCadreDictionnaire::resizeEvent(QResizeEvent*) { Disposer(); }

void TFCadreDictionnaire::Disposer()
{
    const double e = EchelleControle(this);
    const int m = Px(12, e);
    // The top panel is 46 pixels high, or 82 with the switch, at scale 1.
    const int haut = Px(46, e) + (FAvecBascule ? Px(36, e) : 0);
    FPanneauHaut->setGeometry(0, 0, width(), haut);
    FFiltre->setGeometry(m, m, std::max(Px(40, e), width() - 2 * m), Px(32, e));
    FLigneBascule->setVisible(FAvecBascule);
    FLigneBascule->setGeometry(0, m + Px(34, e), width(), Px(34, e));
    FBascule->setGeometry(m, Px(2, e), std::max(Px(40, e), width() - 2 * m), Px(30, e));
    FSeparateur->setGeometry(0, haut, width(), std::max(0, height() - haut));
    const QList<int> tailles = FSeparateur->sizes();
    // The split is reset only when the first pane is under 80 pixels, as before the first layout;
    // otherwise the user's own split is kept.
    if (!tailles.isEmpty() && tailles[0] < 80) {
        const int total = FEmpile ? height() - haut : width();
        // Side by side the tables get 9/20 of the width, 207 out of 460. Stacked, both share the
        // height equally, but the first gets 80 when less than 160 is available.
        const int premier = FEmpile ? (total >= 160 ? total / 2 : 80) : std::max(80, width() * 9 / 20);
        FSeparateur->setSizes({premier, std::max(80, total - premier)});
    }
}

bool TFCadreDictionnaire::eventFilter(QObject* objet, QEvent* e)
{
    // The text is noted at the press, before it is known whether a drag will follow. A press
    // beside the rows gives an empty text. The event is not consumed, so selection and dragging go
    // on as usual.
    if (e->type() == QEvent::MouseButtonPress && objet == FListeChamps->viewport()) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton)
            FTexteGlisse = TexteInsertion(FListeChamps->GetNodeAt(int(m->position().x()), int(m->position().y())));
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objet, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Combinations with Shift, Ctrl or Alt are left to the focused widget.
    if (!SansModificateur(k))
        return QWidget::eventFilter(objet, e);
    const auto versChamps = [this] {
        FListeChamps->setFocus();
        // Arriving from the keyboard, the first field is selected if none was, so Enter can insert
        // at once.
        if (FListeChamps->Selected() < 0)
            FListeChamps->setCurrentRow(0);
    };
    const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Down leaves the filter for the fields, or for the tables when no field is shown.
    if (objet == FFiltre->Edit() && k->key() == Qt::Key_Down) {
        if (FListeChamps->count() > 0)
            versChamps();
        else
            FListeTables->setFocus();
        return true;
    }
    // With no field to go to, the key is left to the tables list.
    if (objet == FListeTables && (k->key() == Qt::Key_Right || entree) && FListeChamps->count() > 0) {
        versChamps();
        return true;
    }
    if (objet == FListeChamps && k->key() == Qt::Key_Left) {
        FListeTables->setFocus();
        return true;
    }
    if (objet == FListeChamps && entree) {
        Inserer();
        return true;
    }
    return QWidget::eventFilter(objet, e);
}

void TFCadreDictionnaire::PeindreTitre(QPainter& p, const QRect& r, bool tables) const
{
    const double e = EchelleControle(this);
    p.fillRect(r, Qt::white);
    const QString titre = tables ? Traduire("Tables") : Traduire("Champs");
    // Counts what the filter lets through, not the whole dictionary.
    const QString nombre = QString::number(tables ? FVue.size() : FChampsVus.size());
    const QFont f = Police(9, 600, e);
    p.setFont(f);
    p.setPen(VersQColor(Gris));
    const QRect zone(r.left() + Px(12, e), r.top(), r.width() - Px(20, e), r.height());
    const QFontMetrics m(f);
    const QString t = m.elidedText(titre, Qt::ElideRight, zone.width());
    p.drawText(zone, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, t);
    const QFont fn = Police(8, 400, e);
    const int lb = QFontMetrics(fn).horizontalAdvance(nombre) + Px(12, e);
    const int x = zone.left() + m.horizontalAdvance(t) + Px(8, e);
    // The count is left out when its badge does not fit entirely after the title.
    if (x + lb <= zone.right()) {
        const QRect b(x, r.top() + (r.height() - Px(18, e)) / 2, lb, Px(18, e));
        Arrondi(p, b, Px(9, e), Piste, clNone, 0);
        p.setFont(fn);
        p.setPen(VersQColor(Gris));
        p.drawText(b, Qt::AlignCenter, nombre);
    }
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), VersQColor(Filet));
}

void TFCadreDictionnaire::PeindreLigne(QPainter& p, const QRect& r, bool tables, int ligne, bool selectionne,
                                       bool focus, bool survol) const
{
    const double e = EchelleControle(this);
    p.fillRect(r, Qt::white);
    int glyphe = 0;
    QString texte, detail;
    // The row is checked against the index lists because a repaint may ask for one that they no
    // longer hold; only the white background is then drawn.
    if (tables && ligne >= 0 && ligne < FVue.size()) {
        const report::TxRacine& x = FDictionnaire.Racines[FVue[ligne].Racine];
        glyphe = GlypheRacine(x.Sorte);
        texte = TexteRacine(x, FReferences);
        detail = DetailRacine(x, FReferences);
    } else if (!tables && ligne >= 0 && ligne < FChampsVus.size() && FRacineChoisie >= 0) {
        const report::TxFeuille& x = FDictionnaire.Racines[FRacineChoisie].Feuilles[FChampsVus[ligne]];
        glyphe = GlypheFeuille(x.Sorte);
        texte = TexteFeuille(x, FReferences);
        detail = DetailFeuille(x, FReferences);
    } else {
        return;
    }
    const QRect in = r.adjusted(Px(4, e), 1, -Px(4, e), -1);
    if (selectionne)
        Arrondi(p, in, Px(4, e), Selection, clNone, 0);
    else if (survol)
        Arrondi(p, in, Px(4, e), Survol, clNone, 0);
    // The bar tells which of the two lists has the keyboard, as both can show a selected row.
    if (selectionne && focus)
        Arrondi(p, QRect(in.left(), in.top() + Px(5, e), Px(3, e), in.height() - Px(10, e)), Px(2, e), Accent,
                clNone, 0);
    PeindreGlyphe(p, glyphe, QRect(in.left() + Px(8, e), in.top(), Px(18, e), in.height()), selectionne ? Accent : Gris,
                  e * 15 / 16);
    const int gauche = in.left() + Px(26, e) + Px(8, e);
    const int droite = in.right() - Px(8, e);
    const QFont ft = Police(9, selectionne ? 600 : 400, e);
    const QFont fd = Police(8, 400, e);
    const QFontMetrics mt(ft), md(fd);
    const int largeur = std::max(0, droite - gauche);
    int ld = detail.isEmpty() ? 0 : md.horizontalAdvance(detail) + Px(10, e);
    int lt = std::min(mt.horizontalAdvance(texte), largeur);
    // The name comes before the detail. Out of 200 pixels, a name of 120 and a detail of 90 leave
    // the detail 80, shortened; a name of 160 would leave 40, under the minimum of 60, so the
    // detail goes and the name has the full width.
    if (lt + ld > largeur) {
        ld = largeur - lt;
        if (ld < Px(60, e))
            ld = 0;
    }
    p.setFont(ft);
    p.setPen(VersQColor(Sombre));
    const QString tc = mt.elidedText(texte, Qt::ElideRight, largeur - ld);
    p.drawText(QRect(gauche, in.top(), largeur - ld, in.height()), Qt::AlignVCenter | Qt::AlignLeft, tc);
    if (ld > Px(24, e)) {
        // The detail follows the name as drawn, 10 pixels after it, rather than being aligned in a
        // column.
        const int x = gauche + mt.horizontalAdvance(tc) + Px(10, e);
        const int fin = std::min(droite, x + ld - Px(10, e));
        p.setFont(fd);
        p.setPen(VersQColor(Gris));
        p.drawText(QRect(x, in.top(), std::max(0, fin - x), in.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   md.elidedText(detail, Qt::ElideRight, std::max(0, fin - x)));
    }
}

} // namespace zov
