/*
 * Lays out, paints and hit-tests three chart widgets, with small shared helpers for colours,
 * labels and value texts. Data setters, growth changes and hover changes only store state and ask
 * for a repaint; the drawing itself is done in paintEvent. The bars and the curve work out their
 * geometry afresh from the widget's size and values, so their hit tests need no earlier paint. The
 * ring keeps its geometry: Disposer picks one of four layouts, paintEvent runs it again and then
 * records the radius and legend position that PartSous reads. Inside a card, the ring also follows
 * the card's contents rectangle and masks itself so the card's title shows through.
 */
#include "screens/28-statistics/Graphiques.h"

#include "core/FormatNombre.h"
#include "core/Types.h"
#include "ui/foundation/Dessin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetrics>
#include <QPolygonF>
#include <QRegion>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

constexpr int LH = 18; // legend line
constexpr int TH = 44; // total block

void Police(QPainter& p, const QWidget* w, int points, bool gras, TColor c)
{
    PreparerPolice(p, Polices().Nom, points, gras, c, PixelsParPouce(w));
}

double Borner(double v) { return std::clamp(v, 0.0, 1.0); }

} // namespace

TColor CouleurPart(int index, int nombre)
{
    const TxCouleursTheme& c = Couleurs();
    // The grey needs at least two parts: a lone part has index 0, which is also the last, and
    // still gets the accent.
    if (nombre > 1 && index == nombre - 1)
        return Melanger(c.Surface, c.TexteFaible, 0.6f);
    // Colours repeat every five parts, so parts 0 and 5 share one. Adding 5 before the second
    // remainder keeps a negative index in range: -1 gives -1 + 5 = 4, the default case.
    switch (((index % 5) + 5) % 5) {
    case 0: return c.Accent;
    case 1: return c.Succes;
    case 2: return c.Alerte;
    case 3: return Melanger(c.Accent, c.Danger, 0.5f);
    default: return Melanger(c.Accent, c.Succes, 0.5f);
    }
}

bool CodeEtNom(const QString& libelle, QString& code, QString& nom)
{
    // For "A12  Vis", k is 3: the code is "A12" and the rest, still starting with both blanks, is
    // trimmed. A label that begins with a double blank gives k = 0, so an empty code and true.
    const int k = libelle.indexOf(QStringLiteral("  "));
    if (k < 0) {
        code.clear();
        nom = libelle;
        return false;
    }
    code = libelle.left(k);
    nom = Rogner(libelle.mid(k));
    return true;
}

QString LibelleSimple(QString libelle)
{
    // One replace pass does not collapse long runs: four blanks become two, then one on the next
    // pass. Each pass shortens the text, so the loop ends.
    while (libelle.contains(QStringLiteral("  ")))
        libelle.replace(QStringLiteral("  "), QStringLiteral(" "));
    return libelle;
}

QString TexteValeurGraphique(double valeur, const QString& unite)
{
    QString t = FormaterDecimales(valeur, 0);
    if (!unite.isEmpty())
        t += u' ' + unite;
    return t;
}

// ----- Bars ------------------------------------------------------------------

TZov_Barres::TZov_Barres(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background for this widget, so paintEvent has to fill its whole area
    // first. Mouse tracking makes move events arrive with no button pressed, which hovering
    // depends on.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TZov_Barres::Definir(const QVector<Monnaie>& valeurs, const QStringList& libelles, const QString& unite)
{
    FValeurs = valeurs;
    FLibelles = libelles;
    FUnite = unite;
    // The hovered index belongs to the old values. paintEvent reads FValeurs[FSurvol] with no
    // upper check, so a stale index could run past a shorter list.
    FSurvol = -1;
    update();
}

void TZov_Barres::SetProgression(double v)
{
    // Clamping comes before the comparison, so an overshoot such as 1.2 once the growth is already
    // 1 causes no repaint.
    v = Borner(v);
    if (v == FProgression)
        return;
    FProgression = v;
    update();
}

// The strip above the plot holds the value text and the one below holds the labels. QRect corners
// are inclusive, hence the - 1: a 200 x 100 widget at 96 dpi gives x 6 to 193 and y 18 to 81, a
// plot of 188 x 64.
QRect TZov_Barres::RectTrace() const { return QRect(QPoint(E(6), E(18)), QPoint(width() - E(6) - 1, height() - E(18) - 1)); }

QRect TZov_Barres::RectBarre(int i) const
{
    const QRect t = RectTrace();
    // At least one slot, so that an empty chart does not divide by zero. The slot width is a whole
    // number and leftover pixels stay on the right: 188 px for 12 bars gives slots of 15, bars of
    // 9 with 3 px on each side, and 8 px unused. Under 12 px a slot, bars keep their E(6) minimum
    // and close up on each other.
    const int n = std::max(1, int(FValeurs.size()));
    const int fente = (t.width()) / n;
    const int larg = std::max(E(6), fente - E(6));
    return QRect(t.left() + i * fente + (fente - larg) / 2, t.top(), larg, t.height());
}

int TZov_Barres::HauteurBarre(int i) const
{
    // The tallest bar fills the plot at full growth, and the scale starts at 0, so negative values
    // get no height. With values 50 and 200, a 64 px plot and a growth of 0.5, the heights are 8
    // and 32. When no value is above 0 the method stops before dividing.
    double max = 0;
    for (const Monnaie& m : FValeurs)
        max = std::max(max, m.VersDouble());
    if (max <= 0)
        return 0;
    return int(std::lround(std::max(0.0, FValeurs[i].VersDouble()) / max * RectTrace().height() * FProgression));
}

TColor TZov_Barres::CouleurBarre(int i) const
{
    if (i == FSurvol)
        return Couleurs().AccentSurvol;
    if (Uniforme || i == FValeurs.size() - 1)
        return Couleurs().Accent;
    return Melanger(Couleurs().Surface, Couleurs().Accent, 0.55f);
}

int TZov_Barres::BarreSous(int x) const
{
    // Each bar also answers for E(3) pixels on either side, whatever the height of the pointer.
    // Zones can touch: with slots of 15 px from x = 6, bar 0 covers 6 to 21 and bar 1 covers 21 to
    // 36. The loop does not stop at the first match, so x = 21 goes to bar 1.
    int trouve = -1;
    for (int i = 0; i < FValeurs.size(); ++i) {
        const QRect r = RectBarre(i);
        if (x >= r.left() - E(3) && x <= r.right() + 1 + E(3))
            trouve = i;
    }
    return trouve;
}

void TZov_Barres::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    RemplirRect(p, rect(), c.Surface);
    if (FValeurs.isEmpty()) {
        Police(p, this, Polices().Taille, false, c.TexteFaible);
        EcrireTexte(p, Vide, rect(), Qt::AlignCenter | ftLigneSeule);
        return;
    }
    const QRect t = RectTrace();
    const int bas = t.bottom() + 1;
    TracerLigne(p, t.left(), bas - 1, t.right() + 1, bas - 1, c.Bordure);
    const int n = int(FValeurs.size());
    // The labels take one bar in `pas`, the last one always, so that the
    // widest (an article's code) never runs into its neighbour's.
    Police(p, this, Polices().TaillePetite - 1, false, c.TexteFaible);
    int large = 0;
    for (int i = 0; i < std::min(n, int(FLibelles.size())); ++i)
        large = std::max(large, p.fontMetrics().horizontalAdvance(FLibelles[i]));
    // Distance between the left edges of two neighbouring bars. A single bar has the whole plot
    // width for its label.
    const int ecart = n > 1 ? std::max(1, RectBarre(1).left() - RectBarre(0).left()) : std::max(1, t.width());
    // Rounded up: labels of 30 px with bars 15 px apart give (30 + 8 + 14) / 15 = 3, so one label
    // in three is drawn.
    const int pas = std::max(1, (large + E(8) + ecart - 1) / ecart);
    for (int i = 0; i < n; ++i) {
        const QRect r = RectBarre(i);
        const int h = HauteurBarre(i);
        const TColor coul = CouleurBarre(i);
        // Too short for a rounded bar. An amount other than the default still leaves a one-pixel
        // line just above the base line, so it can be told from an empty slot.
        if (h < 2) {
            if (FValeurs[i] != Monnaie())
                RemplirRect(p, QRect(r.left(), bas - 2, r.width(), 1), coul);
        } else {
            RemplirArrondi(p, QRect(r.left(), bas - h, r.width(), h), E(2), coul);
        }
        // Counting back from the last bar keeps that one labelled: 12 bars with a step of 3 label
        // bars 11, 8, 5 and 2. The list of labels may be shorter than the values.
        if (i < FLibelles.size() && (n - 1 - i) % pas == 0) {
            Police(p, this, Polices().TaillePetite - 1, false, c.TexteFaible);
            const int centre = r.left() + r.width() / 2, demi = (pas * ecart - E(4)) / 2;
            const QRect lr(QPoint(centre - demi, bas + E(2)), QPoint(centre + demi, height() - 1));
            p.save();
            p.setClipRect(lr);
            EcrireTexte(p, FLibelles[i], lr, Qt::AlignHCenter | Qt::AlignTop | ftLigneSeule);
            p.restore();
        }
    }
    // With no bar hovered, the text describes the last bar, or the first when Uniforme is set.
    const int k = FSurvol >= 0 ? FSurvol : (Uniforme ? 0 : n - 1);
    const QString valeur = TexteValeurGraphique(FValeurs[k].VersDouble(), FUnite);
    const QString texte = k < FLibelles.size() ? FLibelles[k] + QStringLiteral(" : ") + valeur : valeur;
    const QRect rb = RectBarre(k);
    const int centre = rb.left() + rb.width() / 2;
    // A text box E(140) wide, centred on the bar and pushed back inside the widget. In a width of
    // 200, a bar centred at 13 gets 0 to 140 and one centred at 190 gets 60 to 200. A widget
    // narrower than the box gives its whole width.
    const int g = std::max(0, std::min(centre - E(70), width() - E(140)));
    const int d = std::min(width(), std::max(centre + E(70), E(140)));
    Police(p, this, Polices().TaillePetite, true, c.Texte);
    EcrireTexte(p, texte, QRect(g, 0, d - g, E(16)), Qt::AlignCenter | ftLigneSeule);
}

void TZov_Barres::mouseMoveEvent(QMouseEvent* e)
{
    const int i = BarreSous(int(e->position().x()));
    if (i != FSurvol) {
        FSurvol = i;
        update();
    }
}

void TZov_Barres::mouseReleaseEvent(QMouseEvent* e)
{
    // The click takes the bar found by the last mouse move; it does no hit test of its own.
    if (e->button() == Qt::LeftButton && OnBarreClic && FSurvol >= 0 && FSurvol < FValeurs.size())
        OnBarreClic(this, FSurvol);
}

void TZov_Barres::leaveEvent(QEvent*)
{
    if (FSurvol != -1) {
        FSurvol = -1;
        update();
    }
}

// ----- Curve -----------------------------------------------------------------

TZov_Courbe::TZov_Courbe(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TZov_Courbe::Definir(const QVector<Monnaie>& valeurs, const QVector<Monnaie>& avant, const QStringList& libelles,
                          const QString& unite, const QString& legende, const QString& legendeAvant)
{
    FValeurs = valeurs;
    FAvant = avant;
    FLibelles = libelles;
    FUnite = unite;
    FLegende = legende;
    FLegendeAvant = legendeAvant;
    FSurvol = -1;
    update();
}

void TZov_Courbe::SetProgression(double v)
{
    v = Borner(v);
    if (v == FProgression)
        return;
    FProgression = v;
    update();
}

QRect TZov_Courbe::RectTrace() const { return QRect(QPoint(E(10), E(26)), QPoint(width() - E(10) - 1, height() - E(18) - 1)); }

void TZov_Courbe::Echelle(double& min, double& max) const
{
    min = 0;
    max = 0;
    const int n = int(FValeurs.size());
    for (const Monnaie& m : FValeurs) {
        min = std::min(min, m.VersDouble());
        max = std::max(max, m.VersDouble());
    }
    for (int i = 0; i < std::min(n, int(FAvant.size())); ++i) {
        min = std::min(min, FAvant[i].VersDouble());
        max = std::max(max, FAvant[i].VersDouble());
    }
}

int TZov_Courbe::XPoint(int i) const
{
    // Each point stands in the middle of its slot: 4 points over 200 px from x = 10 fall at 35,
    // 85, 135 and 185. A single point lands in the centre.
    const QRect t = RectTrace();
    return int(std::lround(t.left() + (i + 0.5) * t.width() / std::max(1, int(FValeurs.size()))));
}

int TZov_Courbe::YValeur(double v) const
{
    const QRect t = RectTrace();
    double min, max;
    Echelle(min, max);
    // The growth multiplies the value and not the scale, so points move away from a zero line that
    // stays put. With a scale of -50 to 150 over 100 px ending at y = 126, zero is at 101 and 150
    // climbs from there to 26. When every value is 0 the range becomes 1, which avoids a division
    // by zero and puts the line at the bottom.
    double plage = max - min;
    if (plage <= 0)
        plage = 1;
    return int(std::lround(t.bottom() + 1 - (v * FProgression - min) / plage * t.height()));
}

int TZov_Courbe::PointSous(int x) const
{
    const QRect t = RectTrace();
    const int n = int(FValeurs.size());
    if (n == 0 || x < t.left() || x >= t.right() + 1)
        return -1;
    // Slots are whole pixels and at least 1 wide. What the division leaves over belongs to the
    // last point: for 205 px and 4 points, an offset of 204 gives 204 / 51 = 4, brought back to 3.
    const int s = std::max(1, t.width() / n);
    return std::min((x - t.left()) / s, n - 1);
}

void TZov_Courbe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    RemplirRect(p, rect(), c.Surface);
    const int n = int(FValeurs.size());
    if (n == 0) {
        Police(p, this, Polices().Taille, false, c.TexteFaible);
        EcrireTexte(p, Vide, rect(), Qt::AlignCenter | ftLigneSeule);
        return;
    }
    const QRect t = RectTrace();
    TracerLigne(p, t.left(), YValeur(0), t.right() + 1, YValeur(0), c.Bordure);
    // Drawn before the series so that the curve and its dots lie over the guide line.
    if (FSurvol >= 0 && FSurvol < n)
        TracerLigne(p, XPoint(FSurvol), t.top(), XPoint(FSurvol), t.bottom() + 1, c.Bordure);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Draws one series, cut at n because the slots of XPoint are counted on the main values. A
    // line needs two points; a single main value still shows its dot, while a single comparison
    // value draws nothing. The comparison goes first, so the main curve covers it where they
    // cross.
    auto serie = [&](const QVector<Monnaie>& v, TColor coul, bool pointille) {
        const int k = std::min(int(v.size()), n);
        QPolygonF pts;
        for (int i = 0; i < k; ++i)
            pts << QPointF(XPoint(i), YValeur(v[i].VersDouble()));
        QPen stylo(VersQColor(coul), E(2));
        stylo.setJoinStyle(Qt::RoundJoin);
        if (pointille)
            stylo.setStyle(Qt::DashLine);
        p.setPen(stylo);
        p.setBrush(Qt::NoBrush);
        if (pts.size() >= 2)
            p.drawPolyline(pts);
        if (!pointille) {
            p.setPen(Qt::NoPen);
            p.setBrush(VersQColor(coul));
            for (const QPointF& q : pts)
                p.drawEllipse(q, E(3), E(3));
        }
    };
    serie(FAvant, c.TexteFaible, true);
    serie(FValeurs, c.Accent, false);
    p.restore();
    Police(p, this, Polices().TaillePetite - 1, false, c.TexteFaible);
    const int fente = t.width() / n;
    // When slots are narrower than E(32), every other label is dropped. The parity is that of the
    // last point, so it keeps its label: 7 points show 0, 2, 4 and 6, and 12 points show the odd
    // indexes.
    for (int i = 0; i < std::min(n, int(FLibelles.size())); ++i)
        if (fente >= E(32) || (i % 2) == ((n - 1) % 2))
            EcrireTexte(p, FLibelles[i], QRect(QPoint(XPoint(i) - E(30), t.bottom() + 1 + E(2)), QPoint(XPoint(i) + E(30), height() - 1)),
                        Qt::AlignHCenter | Qt::AlignTop | ftLigneSeule);
    // The hovered point's text uses the same strip as the legend, so it replaces it and the method
    // returns. The comparison is added only when it has a value at this index and a name.
    if (FSurvol >= 0 && FSurvol < n) {
        const QString v = TexteValeurGraphique(FValeurs[FSurvol].VersDouble(), FUnite);
        QString texte = FSurvol < FLibelles.size() ? FLibelles[FSurvol] + QStringLiteral(" : ") + v : v;
        if (FSurvol < FAvant.size() && !FLegendeAvant.isEmpty())
            texte += QStringLiteral("   ·   ") + FLegendeAvant + QStringLiteral(" : ")
                + TexteValeurGraphique(FAvant[FSurvol].VersDouble(), FUnite);
        Police(p, this, Polices().TaillePetite, true, c.Texte);
        EcrireTexte(p, texte, QRect(QPoint(E(10), 0), QPoint(width() - E(10) - 1, E(18) - 1)),
                    Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
        return;
    }
    Police(p, this, Polices().TaillePetite, false, c.TexteFaible);
    int x = E(10);
    if (!FLegende.isEmpty()) {
        RemplirRect(p, QRect(x, E(8), E(16), E(2)), c.Accent);
        EcrireTexte(p, FLegende, QRect(QPoint(x + E(22), 0), QPoint(width() - 1, E(18) - 1)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
        // Moves past the swatch, the text and a gap, so that the second legend starts where the
        // first ends. The width is measured with the font set just above, so that font must stay
        // in force until here.
        x += E(22) + LargeurTexte(p, FLegende) + E(18);
    }
    if (!FAvant.isEmpty() && !FLegendeAvant.isEmpty()) {
        RemplirRect(p, QRect(x, E(8), E(6), E(2)), c.TexteFaible);
        RemplirRect(p, QRect(x + E(10), E(8), E(6), E(2)), c.TexteFaible);
        EcrireTexte(p, FLegendeAvant, QRect(QPoint(x + E(22), 0), QPoint(width() - 1, E(18) - 1)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
    }
}

void TZov_Courbe::mouseMoveEvent(QMouseEvent* e)
{
    const int i = PointSous(int(e->position().x()));
    if (i != FSurvol) {
        FSurvol = i;
        update();
    }
}

void TZov_Courbe::leaveEvent(QEvent*)
{
    if (FSurvol != -1) {
        FSurvol = -1;
        update();
    }
}

// ----- Ring ------------------------------------------------------------------

TZov_Anneau::TZov_Anneau(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TZov_Anneau::Definir(const QVector<TxPartGraphique>& parts, const QString& centre, const QString& sousCentre)
{
    FParts = parts;
    FCentre = centre;
    FSousCentre = sousCentre;
    // The layout measures the centre texts and counts the parts, so it runs after they are stored.
    // The hovered index is not reset here; paintEvent drops it when it is past the end.
    Disposer();
    update();
}

void TZov_Anneau::SetProgression(double v)
{
    v = Borner(v);
    if (v == FProgression)
        return;
    FProgression = v;
    update();
}

void TZov_Anneau::LogerDans(TZov_Carte* carte)
{
    // Stored before the calls below, because the resize they bring can run Disposer, which reads
    // it. With a null card, Disposer falls back to the layout that has no header.
    FCarte = carte;
    if (carte) {
        carte->SetEnTeteRecouvert(true);
        setParent(carte);
        setGeometry(carte->contentsRect());
        carte->installEventFilter(this);
        // setParent hides a widget, so it has to be shown again.
        show();
    }
    Disposer();
    update();
}

double TZov_Anneau::Total() const
{
    // Negative parts count as 0 here, in the percentages, in the arcs and in the hit test. All
    // four must agree, or the arcs would not add up to a full turn.
    double t = 0;
    for (const TxPartGraphique& p : FParts)
        t += std::max(0.0, p.Valeur);
    return t;
}

QString TZov_Anneau::Pourcent(int i) const
{
    const double t = Total();
    // Each share is rounded by itself, so the texts need not add up to 100: three equal parts show
    // 33 each. A total of 0 gives 0 rather than a division by zero.
    return FormaterDecimales(t > 0 ? std::max(0.0, FParts[i].Valeur) / t * 100 : 0.0, 0);
}

bool TZov_Anneau::eventFilter(QObject* objet, QEvent* e)
{
    // Filled card: follows its contents rectangle.
    if (objet == FCarte && parentWidget() == FCarte && (e->type() == QEvent::Resize || e->type() == QEvent::ContentsRectChange))
        setGeometry(FCarte->contentsRect());
    return false;
}

void TZov_Anneau::resizeEvent(QResizeEvent*)
{
    Disposer();
}

void TZov_Anneau::Disposer()
{
    // setGeometry can come back here through resizeEvent. The comparison ends that recursion,
    // since the geometry matches on the inner call.
    if (FCarte && parentWidget() == FCarte && geometry() != FCarte->contentsRect())
        setGeometry(FCarte->contentsRect());
    const int W = width(), H = height(), n = int(FParts.size());
    FLegNb = n;
    FEnTete = 0;
    // Each layout below sets only the zones it uses, so those of the previous layout are emptied
    // first. FCarre is not in the list because every branch assigns it.
    FBloc = FSousTitreR = FTrou = QRect();
    int retrait = 0;
    const bool etroit = W < E(470);
    if (!FCarte) {
        if (etroit) {
            FDispo = TxDispoAnneau::daSous;
            // The side is the smaller of the height left above n legend lines and the width. In a
            // tiny widget it can drop to zero or below, which makes FCarre empty, and paintEvent
            // then draws neither ring nor legend.
            const int D = std::min(H - n * E(LH) - E(14), W - E(12));
            FCarre = QRect((W - D) / 2, E(4), D, D);
        } else {
            FDispo = TxDispoAnneau::daLarge;
            const int D = std::min(H - E(8), W / 2);
            FCarre = QRect(E(6), (H - D) / 2, D, D);
        }
        AppliquerZoneDegagee();
        return;
    }
    FEnTete = FCarte->EnTeteDansContenu();
    const int Hp = H - FEnTete;
    QFont grand = PolicePour(Polices().Nom, 15, true, PixelsParPouce(this));
    QFont petit = PolicePour(Polices().Nom, Polices().TaillePetite, false, PixelsParPouce(this));
    // Measured with the same sizes and weights as paintEvent uses for the total block; changing
    // one without the other would let the ring cover the text.
    const int wC = QFontMetrics(grand).horizontalAdvance(FCentre);
    const int wS = QFontMetrics(petit).horizontalAdvance(FSousCentre);
    const int wT = std::min(W / 2, std::max(wC, wS) + E(6));
    if (!etroit) {
        FDispo = TxDispoAnneau::daLarge;
        FBloc = QRect(QPoint(0, FEnTete), QPoint(W / 2 - 1, FEnTete + E(TH) - 1));
        const int D = std::min(Hp - E(TH) - E(8), W / 2);
        // Centres the ring in what lies below the total block. With H = 300 and a header of 40,
        // the block ends at 84, D is 208 and y is 84 + (216 - 208) / 2 = 88.
        const int y = FBloc.bottom() + 1 + (H - (FBloc.bottom() + 1) - D) / 2;
        FCarre = QRect(E(6), y, D, D);
    } else {
        const int L = std::max(n * E(LH), E(24));
        int D = std::min(Hp - L - E(14), W - E(12));
        int X = (W - D) / 2;
        bool empile = false;
        int retraitAnneau = 0;
        if (D > 0) {
            const int B = std::min(D / 2, E(TH) - E(4));
            const double r = D / 2.0;
            // How far the circle's left edge has drawn back from its square at depth B, which lets
            // the total block reach into the corner. For D = 160 and B = 40, the half chord is
            // sqrt(80² - 40²), about 69, so the gain is 80 - 69 = 11 px.
            retraitAnneau = int(D / 2 - std::lround(std::sqrt(std::max(0.0, r * r - (r - B) * (r - B)))));
            X = std::max(X, wT + E(8) - retraitAnneau);
            // Pushed right to clear the total, the ring no longer fits. The block then takes a
            // full-width row and the ring goes below it, centred again and reduced by that row's
            // height.
            if (X + D > W) {
                empile = true;
                D = std::min(D, Hp - E(TH) - n * E(LH) - E(14));
                X = (W - D) / 2;
            }
        }
        if (D >= E(112)) {
            FDispo = TxDispoAnneau::daSous;
            const int haut = FEnTete + E(4) + (empile ? E(TH) : 0);
            FBloc = empile ? QRect(QPoint(0, FEnTete), QPoint(W - 1, FEnTete + E(TH) - 1))
                           : QRect(QPoint(0, FEnTete), QPoint(std::max(X + retraitAnneau - E(8), wT) - 1, FEnTete + E(TH) - 1));
            FCarre = QRect(X, haut, D, D);
        } else {
            D = std::min(H - n * E(LH) - E(2) - E(8), int(std::lround(W * 0.42)));
            const int T = FCarte->LigneTitreDansContenu();
            // What the ring takes of the title's line, from the right.
            const auto retraitTitre = [this, T](int d) {
                // Same circle geometry, seen from the right edge at the depth of the title line.
                // For d = 100 and T = 20, the chord starts sqrt(50² - 30²) = 40 px left of the
                // centre, so the title gives up 100 - 10 + 4 = 94 px.
                const int B = std::min(d / 2, T);
                const double r = d / 2.0;
                return d - int(r - std::sqrt(std::max(0.0, r * r - (r - B) * (r - B)))) + E(4);
            };
            // A title too long beside the ring keeps its whole line: the
            // ring starts below it.
            const QFont titre = FCarte->PoliceTitre();
            int dessous = 0;
            if (D >= E(56) && QFontMetrics(titre).horizontalAdvance(FCarte->Titre()) + 1 > W - retraitTitre(D)) {
                dessous = T;
                D = std::min(D, H - T - n * E(LH) - E(2) - E(8));
            }
            // Tested again because moving the ring below the title may have shrunk it. Under E(56)
            // the ring is dropped for the plain list.
            if (D >= E(56)) {
                FDispo = TxDispoAnneau::daAngle;
                const QFontMetrics fm(petit);
                const auto hauteurSousTitre = [&](int d) {
                    return fm.boundingRect(QRect(0, 0, std::max(1, W - d - E(8)), 10000), Qt::TextWordWrap,
                                           AvecEspacesInsecables(FCarte->SousTitre()))
                        .height();
                };
                // The sub-title whole on two lines beside the ring: a smaller
                // ring leaves it the width; too long even so, it takes the
                // lines it needs.
                const int deux = fm.boundingRect(QRect(0, 0, 10000, 10000), 0, QStringLiteral("Ag\nAg")).height();
                // Narrows the ring in steps of E(4) and never below E(56), so the loop ends even
                // when the sub-title cannot fit on two lines: 70, 66, 62, 58, 56.
                while (D > E(56) && hauteurSousTitre(D) > deux)
                    D = std::max(E(56), D - E(4));
                FCarre = QRect(W - D, dessous, D, D);
                const int Wt = W - D - E(8);
                FSousTitreR = QRect(0, T, std::max(0, Wt), hauteurSousTitre(D));
                const int haut = FSousTitreR.bottom() + 1 + E(2);
                // The block stops above the legend, which stands at the bottom in this layout. If
                // that leaves less than E(24), the block is dropped further down.
                FBloc = QRect(QPoint(0, haut), QPoint(Wt - 1, std::min(H - n * E(LH) - E(4), haut + E(TH)) - 1));
                // A ring placed below the title takes nothing from its line. Otherwise the amount
                // is computed again, since D may have shrunk in the loop above.
                retrait = dessous ? 0 : retraitTitre(D);
                FTrou = QRect(QPoint(0, 0), QPoint(W - retrait - 1, T - 1));
            } else {
                FDispo = TxDispoAnneau::daListe;
                FCarre = QRect();
                // Only whole lines that fit are kept: 100 px under the header give 98 / 18 = 5
                // lines, even for 8 parts. The clamp turns a negative height into 0 lines.
                FLegNb = std::clamp((Hp - E(2)) / E(LH), 0, n);
            }
        }
    }
    if (FDispo != TxDispoAnneau::daAngle)
        FTrou = QRect(QPoint(0, 0), QPoint(W - 1, FEnTete - 1));
    if (FBloc.height() < E(24))
        FBloc = QRect();
    // Both settings are sent for every layout inside a card, so leaving the corner layout gives
    // the card back its full title line and its own sub-title, which paintEvent draws here only in
    // that layout.
    FCarte->SetRetraitEnTete(retrait);
    FCarte->SetSousTitreExterne(FDispo == TxDispoAnneau::daAngle);
    AppliquerZoneDegagee();
}

void TZov_Anneau::AppliquerZoneDegagee()
{
    // Disposer runs at each paint and setting a mask can itself cause a repaint, so an unchanged
    // mask is left alone. The size is compared too, because the mask is cut from rect(): after a
    // resize the old one would no longer fit. FTaillePosee starts at -1 x -1, so the first call
    // goes through.
    if (FTrou == FTrouPose && size() == FTaillePosee)
        return;
    FTrouPose = FTrou;
    FTaillePosee = size();
    if (FTrou.isEmpty())
        clearMask();
    else
        setMask(QRegion(rect()).subtracted(QRegion(FTrou)));
}

void TZov_Anneau::paintEvent(QPaintEvent*)
{
    // The card's title, sub-title or header may have changed without a resize, so the layout is
    // worked out again before drawing.
    Disposer();
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    const int W = width(), H = height(), n = int(FParts.size());
    if (FTrou.isEmpty()) {
        RemplirRect(p, rect(), c.Surface);
    } else {
        // Only the area right of the hole and the area below it are filled; the hole begins at the
        // top left corner, so these two cover the rest.
        RemplirRect(p, QRect(QPoint(FTrou.right() + 1, 0), QPoint(W - 1, FTrou.bottom())), c.Surface);
        RemplirRect(p, QRect(QPoint(0, FTrou.bottom() + 1), QPoint(W - 1, H - 1)), c.Surface);
    }
    if (FSurvol >= n)
        FSurvol = -1;
    const double total = Total();
    const bool survol = FSurvol >= 0 && total > 0;
    // Cleared before any early return, so that PartSous finds nothing when no ring or legend gets
    // drawn. They are set again below, as each one is painted.
    FRayon = 0;
    FLegHauteur = 0;
    if (FDispo == TxDispoAnneau::daAngle && FCarte && !FSousTitreR.isEmpty()) {
        Police(p, this, Polices().TaillePetite, false, c.TexteFaible);
        EcrireTexte(p, FCarte->SousTitre(), FSousTitreR, Qt::AlignLeft | Qt::AlignTop | ftCoupureMots | ftEllipse);
    }
    if (!FBloc.isEmpty() && total > 0) {
        QString grand = FCentre, petit = FSousCentre;
        TColor cg = c.Texte;
        if (survol) {
            grand = FormaterDecimales(FParts[FSurvol].Valeur, 0);
            cg = FParts[FSurvol].Couleur;
            petit = Pourcent(FSurvol) + QStringLiteral(" % · ") + LibelleSimple(FParts[FSurvol].Libelle);
        }
        Police(p, this, 15, true, cg);
        EcrireTexte(p, grand, QRect(FBloc.left(), FBloc.top(), FBloc.width(), E(26)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
        if (FBloc.height() >= E(40)) {
            Police(p, this, Polices().TaillePetite, false, c.TexteFaible);
            EcrireTexte(p, petit, QRect(QPoint(FBloc.left(), FBloc.top() + E(26)), FBloc.bottomRight()),
                        Qt::AlignLeft | Qt::AlignTop | ftLigneSeule | ftEllipse);
        }
    }
    const int D = FCarre.width();
    // The pen is centred on its path, so the path is inset by half the thickness to keep the
    // stroke within FCarre. For D = 120, T is 20, the path is 100 wide and the stroke runs from
    // radius 40 to 60.
    const int T = std::max(D / 6, E(10));
    const QRect carre(FCarre.topLeft() + QPoint(T / 2, T / 2), QSize(D - T, D - T));
    const bool anneau = !FCarre.isEmpty() && D - T >= E(20);
    if (anneau) {
        FCentreX = carre.left() + carre.width() / 2;
        FCentreY = carre.top() + carre.height() / 2;
        FRayon = carre.width() / 2;
        FEpaisseur = T;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        if (total <= 0) {
            p.setPen(QPen(VersQColor(c.Bordure), T, Qt::SolidLine, Qt::FlatCap));
            p.drawEllipse(carre);
        } else {
            // Qt arcs count sixteenths of a degree, counter-clockwise from three o'clock. Starting
            // at 90 with negative spans goes clockwise from the top: a first part of one quarter,
            // fully grown, is drawn from 1440 over -1440. Flat caps keep each arc from running
            // into its neighbours.
            double debut = 90;
            double debutSurvol = 0, etendueSurvol = 0;
            for (int i = 0; i < n; ++i) {
                const double etendue = std::max(0.0, FParts[i].Valeur) / total * 360 * FProgression;
                if (i == FSurvol) {
                    debutSurvol = debut;
                    etendueSurvol = etendue;
                }
                if (etendue > 0) {
                    p.setPen(QPen(VersQColor(FParts[i].Couleur), T, Qt::SolidLine, Qt::FlatCap));
                    p.drawArc(carre, int(std::lround(debut * 16)), -int(std::lround(etendue * 16)));
                }
                debut -= etendue;
            }
            // The hovered arc is drawn once more after all the others, and wider, so that neither
            // neighbour covers its edges.
            if (survol && etendueSurvol > 0) {
                p.setPen(QPen(VersQColor(FParts[FSurvol].Couleur), T + E(6), Qt::SolidLine, Qt::FlatCap));
                p.drawArc(carre, int(std::lround(debutSurvol * 16)), -int(std::lround(etendueSurvol * 16)));
            }
        }
        p.restore();
    }
    if (total <= 0) {
        Police(p, this, Polices().TaillePetite, false, c.TexteFaible);
        switch (FDispo) {
        case TxDispoAnneau::daLarge:
            EcrireTexte(p, Vide, QRect(QPoint(FCarre.right() + 1 + E(10), FEnTete), QPoint(W - 1, H - 1)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
            break;
        case TxDispoAnneau::daSous:
            EcrireTexte(p, Vide, QRect(QPoint(E(4), FCarre.bottom() + 1 + T / 2 + E(6)), QPoint(W - E(4) - 1, H - 1)),
                        Qt::AlignHCenter | Qt::AlignTop | ftCoupureMots);
            break;
        case TxDispoAnneau::daAngle:
            EcrireTexte(p, Vide, QRect(QPoint(0, FSousTitreR.bottom() + 1 + E(6)), QPoint(FCarre.left() - E(8) - 1, H - 1)),
                        Qt::AlignLeft | Qt::AlignTop | ftCoupureMots);
            break;
        case TxDispoAnneau::daListe:
            EcrireTexte(p, Vide, QRect(QPoint(0, FEnTete + E(4)), QPoint(W - 1, H - 1)), Qt::AlignLeft | Qt::AlignTop | ftCoupureMots);
            break;
        }
        return;
    }
    if (anneau) {
        const QRect in = carre.adjusted(T / 2 + E(8), T / 2 + E(4), -(T / 2 + E(8)), -(T / 2 + E(4)));
        const int C = carre.top() + carre.height() / 2;
        // The corner layout shows the total in its block, so the hole stays empty there until a
        // part is hovered, and then holds just its percentage.
        if (FDispo != TxDispoAnneau::daAngle) {
            QString grand = FCentre, petit = FSousCentre;
            TColor cg = c.Texte;
            if (survol) {
                grand = FormaterDecimales(FParts[FSurvol].Valeur, 0);
                cg = FParts[FSurvol].Couleur;
                petit = Pourcent(FSurvol) + QStringLiteral(" % · ") + FParts[FSurvol].Libelle;
            }
            Police(p, this, Polices().TailleTitre, true, cg);
            EcrireTexte(p, grand, QRect(QPoint(in.left(), in.top()), QPoint(in.right(), C + E(2) - 1)),
                        Qt::AlignHCenter | Qt::AlignBottom | ftLigneSeule | ftEllipse);
            Police(p, this, Polices().TaillePetite, false, c.TexteFaible);
            EcrireTexte(p, petit, QRect(QPoint(in.left(), C + E(2)), in.bottomRight()), Qt::AlignHCenter | Qt::AlignTop | ftCoupureMots | ftEllipse);
        } else if (survol) {
            Police(p, this, in.width() < E(48) ? Polices().Taille : Polices().TailleTitre, true, FParts[FSurvol].Couleur);
            EcrireTexte(p, Pourcent(FSurvol) + QStringLiteral(" %"), carre, Qt::AlignCenter | ftLigneSeule);
        }
    }
    // Outside the plain list, the legend is tied to the ring's layout and is left out with it.
    if (!anneau && FDispo != TxDispoAnneau::daListe)
        return;
    int haut = 0, gauche = 0;
    switch (FDispo) {
    case TxDispoAnneau::daLarge:
        haut = FEnTete + std::max((H - FEnTete - n * E(LH)) / 2, E(4));
        gauche = FCarre.right() + 1 + T / 2 + E(8);
        break;
    case TxDispoAnneau::daSous:
        // Right under the ring: its square already holds the stroke, and
        // the layout kept the legend's height below it.
        haut = FCarre.bottom() + 1 + E(6);
        gauche = E(4);
        break;
    case TxDispoAnneau::daAngle:
        haut = H - n * E(LH) - E(2);
        break;
    case TxDispoAnneau::daListe:
        haut = FEnTete + E(2);
        break;
    }
    // Kept for PartSous, which must find the lines exactly where they are drawn here.
    FLegHaut = haut;
    FLegGauche = gauche;
    FLegHauteur = E(LH);
    for (int i = 0; i < std::min(FLegNb, n); ++i) {
        const int y = haut + i * E(LH);
        if (i == FSurvol)
            RemplirArrondi(p, QRect(QPoint(gauche, y), QPoint(W - E(2) - 1, y + E(LH) - 1)), E(Mesures().RayonPetit), c.AccentPale);
        RemplirArrondi(p, QRect(gauche + E(4), y + E(4), E(10), E(10)), E(2), FParts[i].Couleur);
        // The last E(44) pixels are reserved for the percentage. A code takes its width from the
        // left of this box, at most all of it, and the name is skipped when nothing remains.
        QRect boite(QPoint(gauche + E(20), y), QPoint(W - E(44) - 1, y + E(LH) - 1));
        QString code, libelle;
        if (CodeEtNom(FParts[i].Libelle, code, libelle)) {
            Police(p, this, Polices().TaillePetite, true, c.Texte);
            const int lc = std::min(LargeurTexte(p, code) + E(6), boite.width());
            EcrireTexte(p, code, QRect(boite.left(), y, std::max(0, lc), E(LH)), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
            boite.setLeft(boite.left() + lc);
        }
        if (boite.width() > 0) {
            Police(p, this, Polices().TaillePetite, i == FSurvol, c.Texte);
            EcrireTexte(p, libelle, boite, Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
        }
        Police(p, this, Polices().TaillePetite, true, c.TexteFaible);
        EcrireTexte(p, Pourcent(i) + QStringLiteral(" %"), QRect(QPoint(W - E(44), y), QPoint(W - E(4) - 1, y + E(LH) - 1)),
                    Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule);
    }
}

int TZov_Anneau::PartSous(const QPoint& pt) const
{
    const double total = Total();
    if (total <= 0)
        return -1;
    if (FRayon > 0) {
        const double dx = pt.x() - FCentreX, dy = pt.y() - FCentreY;
        // FRayon is the middle of the stroke, so the test accepts half the thickness either way
        // plus E(4) of tolerance.
        if (std::abs(std::hypot(dx, dy) - FRayon) <= FEpaisseur / 2.0 + E(4)) {
            // With dx first and dy negated, the angle is 0 at the top and grows clockwise, in the
            // order of the arcs. A point straight to the right gives 90; one straight to the left
            // gives -90, turned into 270.
            double angle = std::atan2(dx, -dy) * 180 / M_PI;
            if (angle < 0)
                angle += 360;
            double debut = 0;
            for (int i = 0; i < FParts.size(); ++i) {
                // The growth fraction is left out: while the ring is still opening, a point
                // already answers for the part that will end up there.
                const double etendue = std::max(0.0, FParts[i].Valeur) / total * 360;
                if (etendue > 0 && angle >= debut && angle < debut + etendue)
                    return i;
                debut += etendue;
            }
            // Rounding can leave the sum of the spans just under 360. A point on the ring never
            // falls through to the legend test.
            return -1;
        }
    }
    if (FLegHauteur > 0 && pt.x() >= FLegGauche && pt.y() >= FLegHaut && pt.y() < FLegHaut + FLegNb * FLegHauteur)
        return (pt.y() - FLegHaut) / FLegHauteur;
    return -1;
}

void TZov_Anneau::mouseMoveEvent(QMouseEvent* e)
{
    const int i = PartSous(e->position().toPoint());
    // Set at every move, outside the test below, so the cursor follows OnPartClic even if it is
    // assigned while the pointer stays on one part.
    setCursor(OnPartClic && i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (i != FSurvol) {
        FSurvol = i;
        setToolTip(i >= 0 ? FParts[i].Libelle : QString());
        // Removes the tip of the part just left, which would otherwise stay up beside the new one.
        QToolTip::hideText();
        update();
    }
}

void TZov_Anneau::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !OnPartClic)
        return;
    // The part is looked up at the release point and not taken from FSurvol, so a release off the
    // ring and legend does nothing.
    const int i = PartSous(e->position().toPoint());
    if (i >= 0)
        OnPartClic(this, i);
}

void TZov_Anneau::leaveEvent(QEvent*)
{
    FSurvol = -1;
    update();
}

} // namespace zov
