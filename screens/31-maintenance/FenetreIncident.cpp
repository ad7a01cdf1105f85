/*
 * Provides the base dialog of the incident windows with its painted button, check box and scroll
 * bar. Windows place their controls in 96-per-inch units, which Px scales by the density read from
 * the owner at construction. Text controls are borderless: their frames are kept as rectangles in
 * FCadres and drawn by the window behind them. The colours come from one shared palette, and each
 * way of closing goes through PeutFermer, which a derived window may override.
 */
#include "screens/31-maintenance/FenetreIncident.h"

#include "core/Types.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Filled with the defaults on first use and replaced in place by AppliquerCouleurs, so references
// from CouleursIncidents stay valid. Painted controls read it at each paint, while labels and text
// fields keep the colours given at their creation.
TxCouleursAPropos& Palette()
{
    static TxCouleursAPropos p = CouleursParDefaut();
    return p;
}

QColor Q(TColor c) { return VersQColor(c); }

// a × b / c in 64-bit precision, rounded to the nearest.
int ProduitQuotient(int64_t a, int64_t b, int64_t c)
{
    // A zero divisor gives 0 instead of an undefined conversion to int.
    if (c == 0)
        return 0;
    return int(std::llround(double(a) * double(b) / double(c)));
}

// Sets both colour pairs because widgets read different ones: text fields use Text on Base, the
// window uses WindowText on Window.
void ColorerTexte(QWidget* w, TColor texte, TColor fond)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, Q(texte));
    p.setColor(QPalette::WindowText, Q(texte));
    p.setColor(QPalette::Base, Q(fond));
    p.setColor(QPalette::Window, Q(fond));
    p.setColor(QPalette::Highlight, Q(CouleursIncidents().Accent));
    p.setColor(QPalette::HighlightedText, Qt::white);
    w->setPalette(p);
}

} // namespace

TxCouleursAPropos CouleursParDefaut()
{
    TxCouleursAPropos c;
    c.Fond = Rgb(9, 18, 32);
    c.Carte = Rgb(22, 35, 58);
    c.Survol = Rgb(37, 58, 90);
    c.Bordure = Rgb(47, 74, 112);
    c.Texte = Rgb(229, 231, 235);
    c.Texte2 = Rgb(184, 196, 214);
    c.Texte3 = Rgb(142, 157, 181);
    c.Accent = Rgb(74, 158, 224);
    c.Logo = Rgb(229, 231, 235);
    c.PoliceUI = QStringLiteral("Segoe UI");
    return c;
}

const TxCouleursAPropos& CouleursIncidents() { return Palette(); }

void AppliquerCouleurs(const TxCouleursAPropos& couleurs)
{
    Palette() = couleurs;
    // A caller may leave the font name empty; the default name then takes its place.
    if (Palette().PoliceUI.isEmpty())
        Palette().PoliceUI = QStringLiteral("Segoe UI");
}

// Weighs the channels by perceived brightness and cuts at the middle of 0 to 255. The default
// background (9, 18, 32) gives about 16.9 and is dark; the default text (229, 231, 235) gives
// about 230.9 and is light.
bool CouleurSombre(TColor couleur)
{
    const QColor c = Q(couleur);
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() < 128;
}

QFont PoliceIncident(int pixels, bool gras)
{
    QString face = CouleursIncidents().PoliceUI;
    // A blank or unavailable font falls back to the application's own.
    if (Rogner(face).isEmpty() || !PoliceDisponible(face))
        face = Polices().Nom;
    QFont f(face);
    // Qt refuses a pixel size of 0 or less, so tiny values are raised to 1.
    f.setPixelSize(std::max(1, pixels));
    f.setBold(gras);
    return f;
}

// ----- Button ------------------------------------------------------------------

TxBoutonIncident::TxBoutonIncident(TxFenetreIncident* fenetre, const QString& texte, bool principal)
    : QWidget(fenetre), FFenetre(fenetre), FTexte(texte), FPrincipal(principal)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TxBoutonIncident::PoserTexte(const QString& texte)
{
    FTexte = texte;
    update();
}

void TxBoutonIncident::PoserPrincipal(bool principal)
{
    FPrincipal = principal;
    update();
}

// The first match wins: an enabled principal button keeps the accent even when pressed or hovered,
// and paintEvent shows those states by a stronger outline. For the others, pressed comes before
// hovered, and a disabled button does not react to hover.
TColor TxBoutonIncident::CouleurFond() const
{
    const TxCouleursAPropos& c = CouleursIncidents();
    if (FPrincipal && isEnabled())
        return c.Accent;
    if (FEnfonce)
        return c.Bordure;
    if (!FSurvol)
        return c.Carte;
    return isEnabled() ? c.Survol : c.Carte;
}

TColor TxBoutonIncident::CouleurTexte() const
{
    const TxCouleursAPropos& c = CouleursIncidents();
    if (!isEnabled())
        return c.Texte3;
    return FPrincipal ? Rgb(255, 255, 255) : c.Texte;
}

void TxBoutonIncident::paintEvent(QPaintEvent*)
{
    const TxCouleursAPropos& c = CouleursIncidents();
    QPainter p(this);
    p.fillRect(rect(), Q(c.Fond));
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the outline falls inside the widget. A radius of half the
    // height rounds the ends fully: a 32-pixel button has a 31-pixel shape and a radius of 15.5.
    const QRectF r(0.5, 0.5, width() - 1.0, height() - 1.0);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, Q(CouleurFond()));
    const bool fort = FPrincipal && isEnabled() && (FSurvol || FEnfonce);
    p.setPen(QPen(Q(fort ? c.Texte : c.Bordure), fort ? 1.5 : 1.0));
    p.drawPath(capsule);
    p.setFont(PoliceIncident(FFenetre->Px(12), true));
    p.setPen(Q(CouleurTexte()));
    p.drawText(rect(), Qt::AlignCenter, FTexte);
}

void TxBoutonIncident::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

// Leaving also drops the pressed state, so a release that comes later is not a click.
void TxBoutonIncident::leaveEvent(QEvent*)
{
    FSurvol = false;
    FEnfonce = false;
    update();
}

void TxBoutonIncident::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        FEnfonce = true;
        update();
    }
}

void TxBoutonIncident::mouseReleaseEvent(QMouseEvent* e)
{
    // The click needs a press that began on this button, so the state is read before it is reset.
    // The signal goes out last, once the button is up to date, because its handler may close the
    // window.
    const bool etait = FEnfonce;
    FEnfonce = false;
    update();
    if (etait && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled())
        emit clicked();
}

void TxBoutonIncident::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

// ----- Check box ---------------------------------------------------------------

TxCaseIncident::TxCaseIncident(TxFenetreIncident* fenetre, const QString& texte)
    : QWidget(fenetre), FFenetre(fenetre), FTexte(texte)
{
    setCursor(Qt::PointingHandCursor);
}

void TxCaseIncident::PoserCochee(bool c)
{
    FCochee = c;
    update();
}

void TxCaseIncident::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    // Toggled before the signal, so a listener reads the new state. PoserCochee changes the box
    // without emitting anything.
    FCochee = !FCochee;
    update();
    emit clicked();
}

void TxCaseIncident::paintEvent(QPaintEvent*)
{
    const TxCouleursAPropos& c = CouleursIncidents();
    QPainter p(this);
    p.fillRect(rect(), Q(c.Fond));
    const double s = FFenetre->Px(16);
    const double haut = (height() - s) / 2;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF boite(0.5, haut, s, s);
    p.fillRect(boite, Q(FCochee ? c.Accent : c.Carte));
    p.setPen(QPen(Q(c.Bordure), 1));
    p.drawRect(boite);
    if (FCochee) {
        p.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tick is drawn in fractions of the box side so that it scales with it: for a side of
        // 16 its points lie at x 3.52, 6.72 and 12.8.
        const QPointF a(0.22 * s, haut + 0.52 * s), b(0.42 * s, haut + 0.72 * s), d(0.80 * s, haut + 0.30 * s);
        p.drawPolyline(QVector<QPointF>{a, b, d});
    }
    p.setFont(PoliceIncident(FFenetre->Px(12)));
    p.setPen(Q(c.Texte2));
    const int x = int(std::lround(s)) + FFenetre->Px(10);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, FTexte);
}

// ----- Report bar --------------------------------------------------------------

TxBarreRapport::TxBarreRapport(TxFenetreIncident* fenetre) : QWidget(fenetre), FFenetre(fenetre)
{
    setMouseTracking(true);
}

// The memo's own scroll bar remains the source of position and range even though its policy hides
// it; this widget draws it and sends changes back. The filter is there because a new size of the
// memo changes how much is visible.
void TxBarreRapport::Brancher(QPlainTextEdit* memo)
{
    FMemo = memo;
    if (!memo)
        return;
    QScrollBar* b = memo->verticalScrollBar();
    connect(b, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(b, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    memo->installEventFilter(this);
    update();
}

bool TxBarreRapport::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FMemo && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        update();
    // The event is passed on, so the memo still handles its own resize and show.
    return QWidget::eventFilter(objet, e);
}

QScrollBar* TxBarreRapport::Barre() const { return FMemo ? FMemo->verticalScrollBar() : nullptr; }

// The vertical bar of a QPlainTextEdit counts lines, not pixels, so its page step is the number of
// lines in view. At least 1 is returned.
int TxBarreRapport::LignesVisibles() const
{
    const QScrollBar* b = Barre();
    return b ? std::max(1, b->pageStep()) : 1;
}

// The bar's maximum is the last possible first line, so the page is added back: a maximum of 30
// with 20 lines in view makes 50.
int TxBarreRapport::NombreLignes() const
{
    const QScrollBar* b = Barre();
    return b ? b->maximum() + LignesVisibles() : 0;
}

int TxBarreRapport::PremiereLigne() const
{
    const QScrollBar* b = Barre();
    return b ? b->value() : 0;
}

QRect TxBarreRapport::Curseur() const
{
    const int total = NombreLignes();
    const int visibles = LignesVisibles();
    if (!FMemo || visibles >= total)
        return {};
    // A long text would shrink the thumb too far to grab: 20 lines of 1,000 give 6 pixels, raised
    // to 24 units.
    const int h = std::max(ProduitQuotient(height(), visibles, total), FFenetre->Px(24));
    // Scales over the free track and the hidden lines, so the last position puts the thumb exactly
    // at the bottom even when its height was raised.
    const int haut = ProduitQuotient(height() - h, std::min(PremiereLigne(), total - visibles), total - visibles);
    // QRect built from two points includes both corners, hence the -1.
    return QRect(QPoint(0, haut), QPoint(width() - 1, haut + h - 1));
}

void TxBarreRapport::AllerALigne(int ligne)
{
    QScrollBar* b = Barre();
    if (!b)
        return;
    // Callers may pass a line out of range, as paging past either end does. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    b->setValue(std::clamp(ligne, 0, std::max(0, NombreLignes() - LignesVisibles())));
    update();
}

void TxBarreRapport::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || NombreLignes() <= LignesVisibles())
        return;
    const QRect c = Curseur();
    const int y = int(e->position().y());
    // On the thumb a drag starts, with its starting point and line recorded; above or below it the
    // text moves by one page.
    if (y >= c.top() && y <= c.bottom()) {
        FTraine = true;
        FDepartY = y;
        FDepartLigne = PremiereLigne();
        update();
    } else if (y < c.top()) {
        AllerALigne(PremiereLigne() - LignesVisibles());
    } else {
        AllerALigne(PremiereLigne() + LignesVisibles());
    }
}

void TxBarreRapport::mouseMoveEvent(QMouseEvent* e)
{
    if (!FTraine)
        return;
    // The track the thumb can travel, which may be nothing when the thumb fills it. The line is
    // computed from the start of the drag, not from the previous move, so rounding errors don't
    // add up: with 180 pixels of travel and 30 hidden lines, 60 pixels move 10 lines.
    const int piste = height() - Curseur().height();
    if (piste > 0)
        AllerALigne(FDepartLigne +
                    ProduitQuotient(int(e->position().y()) - FDepartY, NombreLignes() - LignesVisibles(), piste));
}

void TxBarreRapport::mouseReleaseEvent(QMouseEvent*)
{
    FTraine = false;
    update();
}

void TxBarreRapport::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

void TxBarreRapport::leaveEvent(QEvent*)
{
    FSurvol = false;
    update();
}

void TxBarreRapport::paintEvent(QPaintEvent*)
{
    const TxCouleursAPropos& c = CouleursIncidents();
    QPainter p(this);
    p.fillRect(rect(), Q(c.Carte));
    const QRect curseur = Curseur();
    if (curseur.isEmpty())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const bool vif = FSurvol || FTraine;
    // The bar widens while hovered or dragged; its place in the window stays the same.
    const double w = FFenetre->Px(vif ? 6 : 4);
    const double x = (width() - w) / 2;
    auto capsule = [&](double haut, double bas, TColor couleur) {
        QPainterPath chemin;
        // Never shorter than it is wide, so the rounded ends keep their shape.
        chemin.addRoundedRect(QRectF(x, haut, w, std::max(w, bas - haut)), w / 2, w / 2);
        p.fillPath(chemin, Q(couleur));
    };
    capsule(0, height(), c.Survol);
    // bottom() is the last pixel inside the rectangle, so 1 is added to get the edge.
    capsule(curseur.top(), curseur.bottom() + 1, vif ? c.Texte3 : c.Bordure);
}

// ----- Window base -------------------------------------------------------------

TxFenetreIncident::TxFenetreIncident(QWidget* proprietaire, const TxIncident& incident)
    : QDialog(proprietaire ? proprietaire->window() : nullptr), FIncident(incident)
{
    // Must be set before the first call to Px, which the font below makes. Without a usable
    // density the window takes 96, a scale of 1.
    FPpi = PixelsParPouce(proprietaire);
    if (FPpi <= 0)
        FPpi = 96;
    const QString produit = ConfigIncidents().Produit;
    setWindowTitle(produit.isEmpty() ? QStringLiteral("Zov") : produit);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_StyledBackground, false);
    setFont(PoliceIncident(Px(12)));
    ColorerTexte(this, CouleursIncidents().Texte, CouleursIncidents().Fond);
    setAutoFillBackground(true);
}

// At 144 pixels per inch a size of 10 becomes 15. A density of 0 or less counts as 96.
int TxFenetreIncident::PxPour(double taille, int ppp)
{
    return int(std::llround(taille * double(ppp > 0 ? ppp : 96) / 96.0));
}

int TxFenetreIncident::Px(double taille) const { return PxPour(taille, FPpi); }

void TxFenetreIncident::Colorer(QLabel* etiquette, TColor couleur)
{
    QPalette p = etiquette->palette();
    p.setColor(QPalette::WindowText, Q(couleur));
    etiquette->setPalette(p);
}

QLabel* TxFenetreIncident::NouvelleEtiquette(const QString& texte, int x, int y, int largeur, int points, TColor couleur,
                                             bool gras, int lignes)
{
    auto* l = new QLabel(texte, this);
    // Characters that look like markup, in a message or a typed address, are shown as they are.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(lignes > 1);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // The size is given in points: 9 points become 12 pixels at 96 per inch, then Px scales them.
    l->setFont(PoliceIncident(Px(std::lround(points * 96.0 / 72.0)), gras));
    Colorer(l, couleur);
    // The height is estimated from the font and not measured: 9 points on 2 lines give 9 × 1.7 × 2
    // + 4 = 34.6, so 35. Text needing more lines than announced is cut off.
    l->setGeometry(Px(x), Px(y), Px(largeur), Px(std::lround(points * 1.7 * lignes + 4)));
    return l;
}

TxBoutonIncident* TxFenetreIncident::NouveauBouton(const QString& texte, int x, int y, int largeur,
                                                   const std::function<void()>& clic, bool principal)
{
    auto* b = new TxBoutonIncident(this, texte, principal);
    // An empty function is not connected, because calling it on a click would throw.
    if (clic)
        connect(b, &TxBoutonIncident::clicked, this, clic);
    b->setGeometry(Px(x), Px(y), Px(largeur), Px(32));
    return b;
}

QLineEdit* TxFenetreIncident::NouveauChamp(int x, int y, int largeur)
{
    auto* e = new QLineEdit(this);
    e->setFrame(false);
    e->setFont(PoliceIncident(Px(13)));
    ColorerTexte(e, CouleursIncidents().Texte, CouleursIncidents().Carte);
    // The field sits inside a 32-high frame: 7 above, 18 for the text, 7 below.
    e->setGeometry(Px(x + 10), Px(y + 7), Px(largeur - 20), Px(18));
    // Frames are added in the order of the calls, and a derived window can take its own out of the
    // list to hide it with its field.
    FCadres << QRect(QPoint(Px(x), Px(y)), QPoint(Px(x + largeur), Px(y + 32)));
    return e;
}

QPlainTextEdit* TxFenetreIncident::AjouterZoneTexte(int x, int y, int largeur, int hauteur, bool lectureSeule,
                                                    int pixelsPolice)
{
    FCadres << QRect(QPoint(Px(x), Px(y)), QPoint(Px(x + largeur), Px(y + hauteur)));
    auto* m = new QPlainTextEdit(this);
    m->setFrameShape(QFrame::NoFrame);
    m->setReadOnly(lectureSeule);
    // Both native bars are off: the vertical one is replaced by the painted bar below, and
    // wrapping at the widget's width makes the horizontal one needless.
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setFont(PoliceIncident(Px(pixelsPolice)));
    ColorerTexte(m, lectureSeule ? CouleursIncidents().Texte2 : CouleursIncidents().Texte, CouleursIncidents().Carte);
    // Leaves room on the right for the bar: in a zone 592 wide the text ends at 570 and the bar
    // runs from 574 to 586.
    m->setGeometry(Px(x + 10), Px(y + 8), Px(largeur - 32), Px(hauteur - 16));
    auto* barre = new TxBarreRapport(this);
    barre->setGeometry(Px(x + largeur - 18), Px(y + 8), Px(12), Px(hauteur - 16));
    barre->Brancher(m);
    return m;
}

void TxFenetreIncident::TailleClient(int largeur, int hauteur) { setFixedSize(Px(largeur), Px(hauteur)); }

void TxFenetreIncident::paintEvent(QPaintEvent*)
{
    const TxCouleursAPropos& c = CouleursIncidents();
    QPainter p(this);
    p.fillRect(rect(), Q(c.Fond));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Q(c.Bordure), 1));
    p.setBrush(Q(c.Carte));
    // Drawn by the window itself, so the frames lie behind the child controls placed inside them.
    for (const QRect& r : FCadres)
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), Px(10) / 2.0, Px(10) / 2.0);
}

// accept() and reject() both end here, so a refusal at this point keeps the dialog open for
// either.
void TxFenetreIncident::done(int r)
{
    if (!PeutFermer())
        return;
    QDialog::done(r);
}

void TxFenetreIncident::closeEvent(QCloseEvent* e)
{
    // Covers close() and the title bar's button; ignoring the event is what tells Qt to leave the
    // window open.
    if (!PeutFermer()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TxFenetreIncident::keyPressEvent(QKeyEvent* e)
{
    // reject() leads to done(), so Escape obeys PeutFermer too. The event is accepted even when
    // the closing is refused.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace zov
