/*
 * Turns the designer's current selection into a set of allowed operations, paints a button for
 * each operation, and sends a click, or Enter in a spacing field, to the designer's Aligner.
 * Layout, icons, permissions and texts come from free functions without state; the window keeps
 * the last layout and permissions plus the hovered and pressed buttons. A button's number is also
 * its bit in the permissions and the ordinal of its operation, so these orders must change
 * together. Mouse input goes from the row widget through Appui and Relache to Appliquer, which
 * works out the permissions afresh. Refleter has to follow a change of designer, selection or
 * lock.
 */
#include "ui/designer/PaletteAlignement.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/designer/VueConcepteur.h"
#include "report/language/Valeur.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Indexed by button number, so the order must follow the ordinals of TxOperationAlignement.
const char* const Bulles[NombreOperationsAlignement] = {
    "Aligner à gauche",
    "Aligner à droite",
    "Aligner en haut",
    "Aligner en bas",
    "Aligner sur la ligne d'écriture",
    "Espacement vertical (mm, le champ à droite)",
    "Espacement horizontal (mm, le champ à droite)",
    "Même taille",
    "Même hauteur",
    "Même largeur",
    "Centrer dans le bloc",
    "Centrer verticalement dans le bloc",
    "Centrer horizontalement dans la page"};

// Columns a..c and rows b..d of the 16 x 16 grid, inclusive.
struct TxCellules {
    int A, B, C, D;
};
using TxIcone = QVector<TxCellules>;

// Four sides one cell thick, given as left a, top b, right c, bottom d. C differs: it takes both
// columns before both rows.
void Contour(TxIcone& i, int a, int b, int c, int d)
{
    i << TxCellules{a, b, c, b} << TxCellules{a, d, c, d} << TxCellules{a, b, a, d} << TxCellules{c, b, c, d};
}
// The heads are three-cell bars set one cell in from each end: FlecheH(i, 5, 10, 7) fills row 7
// from column 5 to 10, then rows 6 to 8 in columns 6 and 9.
void FlecheH(TxIcone& i, int a, int c, int r)
{
    i << TxCellules{a, r, c, r} << TxCellules{a + 1, r - 1, a + 1, r + 1} << TxCellules{c - 1, r - 1, c - 1, r + 1};
}
void FlecheV(TxIcone& i, int k, int a, int c)
{
    i << TxCellules{k, a, k, c} << TxCellules{k - 1, a + 1, k + 1, a + 1} << TxCellules{k - 1, c - 1, k + 1, c - 1};
}

// Cells written (columns, rows) as the icon table gives them.
TxCellules C(int a, int c, int b, int d) { return {a, b, c, d}; }

// Rectangles may overlap, as in oaCentrerDansBloc, since one colour fills them all. An operation
// without a case gives an empty list and draws nothing.
TxIcone Icone(report::TxOperationAlignement op)
{
    TxIcone i;
    switch (op) {
    // C(1, 1, 0, 15) is column 1 over rows 0 to 15, the edge line; both bars then start at column
    // 3.
    case report::oaGauche: i << C(1, 1, 0, 15) << C(3, 13, 3, 6) << C(3, 9, 9, 12); break;
    case report::oaDroite: i << C(14, 14, 0, 15) << C(2, 12, 3, 6) << C(6, 12, 9, 12); break;
    case report::oaHaut: i << C(0, 15, 1, 1) << C(3, 6, 3, 13) << C(9, 12, 3, 9); break;
    case report::oaBas: i << C(0, 15, 14, 14) << C(3, 6, 2, 12) << C(9, 12, 6, 12); break;
    case report::oaLigneEcriture:
        i << C(0, 15, 12, 12) << C(2, 7, 3, 4) << C(4, 5, 3, 11) << C(9, 13, 7, 8) << C(9, 10, 7, 11)
          << C(12, 13, 7, 11);
        break;
    case report::oaEspacementVertical:
        i << C(3, 12, 0, 3) << C(3, 12, 12, 15);
        FlecheV(i, 7, 5, 10);
        break;
    case report::oaEspacementHorizontal:
        i << C(0, 3, 3, 12) << C(12, 15, 3, 12);
        FlecheH(i, 5, 10, 7);
        break;
    case report::oaMemeTaille:
        Contour(i, 0, 0, 15, 15);
        i << C(3, 9, 3, 9) << C(10, 12, 10, 12);
        break;
    case report::oaMemeHauteur:
        i << C(2, 5, 2, 13) << C(8, 11, 2, 13);
        FlecheV(i, 14, 2, 13);
        break;
    case report::oaMemeLargeur:
        i << C(2, 13, 5, 7) << C(2, 13, 10, 12);
        FlecheH(i, 2, 13, 2);
        break;
    case report::oaCentrerDansBloc:
        Contour(i, 0, 0, 15, 15);
        i << C(7, 8, 1, 14) << C(1, 14, 7, 8) << C(5, 10, 5, 10);
        break;
    case report::oaCentrerVerticalement:
        i << C(0, 15, 0, 0) << C(0, 15, 15, 15) << C(4, 11, 5, 10) << C(1, 2, 7, 8) << C(13, 14, 7, 8);
        break;
    case report::oaCentrerHorizontalement:
        i << C(0, 0, 0, 15) << C(15, 15, 0, 15) << C(5, 10, 4, 11) << C(7, 8, 1, 2) << C(7, 8, 13, 14);
        break;
    }
    return i;
}

// At least 1 pixel, so a gap can't vanish at a small scale. At 1.25, 6 gives 7.5 and so 8, while
// 26 gives 32.5 and so 32.
int S(int n, double echelle) { return std::max(1, ArrondiPair(n * echelle)); }

double EchelleDe(const QWidget* w)
{
    // 96 pixels per inch is scale 1, so 120 gives 1.25; a zero or negative reading falls back to
    // 1.
    const double e = PixelsParPouce(w) / 96.0;
    return e > 0 ? e : 1;
}

// A link number counted once; other zones once each.
bool DejaCompte(const QVector<int32_t>& liens, const report::TxZone* z) { return z->Lien > 0 && liens.contains(z->Lien); }

} // namespace

int32_t NombreObjetsSelection(const report::TxConcepteur* c)
{
    if (!c || !c->Modele())
        return 0;
    int32_t n = 0;
    QVector<int32_t> liens;
    // Three pieces with link 4 and one zone with link 0 count as 2. A reference whose zone isn't
    // found is skipped.
    for (const report::TxRefZone& r : c->Selection()) {
        const report::TxZone* z = c->Zone(r);
        if (!z || DejaCompte(liens, z))
            continue;
        if (z->Lien > 0)
            liens.append(z->Lien);
        ++n;
    }
    return n;
}

TxOperationsAlignement OperationsPermises(const report::TxConcepteur* c)
{
    if (!c || !c->Modele() || c->Verrouille() || c->Selection().isEmpty())
        return 0;
    const auto bit = [](report::TxOperationAlignement op) { return TxOperationsAlignement(1u << op); };
    // Objects are counted, not zones: two pieces of one linked frame are still a single object,
    // which can only be centred.
    if (NombreObjetsSelection(c) < 2)
        return bit(report::oaCentrerDansBloc) | bit(report::oaCentrerVerticalement) | bit(report::oaCentrerHorizontalement);
    const report::TxZone* z = c->Zone(c->Selection().first());
    // The thirteen low bits, 0x1FFF. The baseline bit stays only if the first selected zone, the
    // one the legend names as reference, is a text, a field or a formula.
    const TxOperationsAlignement toutes = (1u << NombreOperationsAlignement) - 1;
    if (z && (z->Sorte == report::szTexte || z->Sorte == report::szChamp || z->Sorte == report::szFormule))
        return toutes;
    return toutes & ~bit(report::oaLigneEcriture);
}

QString NomChampZone(const report::TxZone* zone) { return DesignationZone(zone); }

// Starts in lower case with its article because the legend puts it inside a sentence. A null zone
// or a kind without a case gives the plain "la zone".
QString DesignationEnMots(const report::TxZone* z)
{
    if (!z)
        return Traduire("la zone");
    switch (z->Sorte) {
    case report::szTexte: return Format(Traduire("le texte « %s »"), {z->Texte});
    case report::szChamp: return Traduire("la rubrique ") + NomChampZone(z);
    case report::szFormule: return Traduire("la formule");
    case report::szLigne: return Traduire("le trait");
    case report::szCadre: return Traduire("le cadre");
    case report::szImage: return Traduire("l'image ") + LibelleImageZone(z);
    case report::szCodeBarre: return Traduire("le code-barres ") + NomChampZone(z);
    }
    return Traduire("la zone");
}

QString LegendeReferenceAlignement(const report::TxConcepteur* c)
{
    if (!c || !c->Modele() || c->Selection().isEmpty())
        return {};
    const report::TxRefZone ref = c->Selection().first();
    const report::TxZone* z = c->Zone(ref);
    if (!z)
        return {};
    // The same count and the same limit of two as in OperationsPermises, so the legend and the
    // buttons agree on when only centring is left.
    const int32_t n = NombreObjetsSelection(c);
    QString t = Format(Traduire("Alignement : référence = %s (bloc %s)"), {DesignationEnMots(z), NomBloc(c->Modele(), ref.Bloc)});
    if (n < 2)
        return t + Traduire(", seule sélectionnée (les centrages seulement)");
    return t + Format(Traduire(", 1re des %d zones sélectionnées"), {n});
}

bool LireEspacement(const QString& texte, double& valeur)
{
    // Also the value left on failure, so only the result tells bad text from an empty field.
    valeur = 0;
    QString t = Rogner(texte);
    // Needed before the reading, as the C locale takes a comma for a thousands mark: 1,234 would
    // give 1234 and not 1.234. With both signs, 1,234.5 becomes 1.234.5 and fails.
    t.replace(u',', u'.');
    if (t.isEmpty())
        return true;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

// Walks x from left to right, each item leaving it one gap past its own right edge, so the calls
// must stay in display order. At scale 1 the first five buttons start at 6, 34, 62, 90 and 118.
TxPlacesAlignement PlacerAlignement(double echelle)
{
    if (echelle <= 0)
        echelle = 1;
    const int m = S(6, echelle), b = S(26, echelle), g = S(2, echelle), s = S(10, echelle), w = S(38, echelle),
              h = S(22, echelle);
    TxPlacesAlignement p;
    int x = m;
    const int y = m;
    const auto bouton = [&](int i) {
        // QRect corners are inclusive, hence the -1: a button at 6 with side 26 covers 6 to 31.
        p.Boutons[size_t(i)] = QRect(QPoint(x, y), QPoint(x + b - 1, y + b - 1));
        x += b + g;
    };
    const auto filet = [&] {
        // x already includes the gap after the last item, so that gap is taken back first. At
        // scale 1, x is 146 after the fifth button: the line goes to 149 and the next button to
        // 154.
        p.Filets.append(x - g + s / 2);
        x = x - g + s;
    };
    const auto champ = [&](QRect& r) {
        const int haut = y + (b - h) / 2;
        r = QRect(QPoint(x, haut), QPoint(x + w - 1, haut + h - 1));
        x += w + g;
    };
    for (int i = 0; i <= 4; ++i)
        bouton(i);
    filet();
    bouton(5);
    champ(p.ChampVertical);
    filet();
    bouton(6);
    champ(p.ChampHorizontal);
    filet();
    for (int i = 7; i <= 9; ++i)
        bouton(i);
    filet();
    for (int i = 10; i <= 12; ++i)
        bouton(i);
    // The last gap gives way to the margin: 482 - 2 + 6 = 486 at scale 1.
    p.Largeur = x - g + m;
    p.Hauteur = y + b + m;
    return p;
}

// Gaps, separators and the spacing fields give -1, which the callers take as no button.
int32_t BoutonSous(const TxPlacesAlignement& places, const QPoint& p)
{
    for (int32_t i = 0; i < NombreOperationsAlignement; ++i)
        if (places.Boutons[size_t(i)].contains(p))
            return i;
    return -1;
}

void DessinerIconeAlignement(QPainter& p, const QRect& r, report::TxOperationAlignement op, const QColor& couleur,
                             double echelle)
{
    // A square of 16 scaled pixels, cut to the button's smaller side but not below 8. A 26 pixel
    // button at scale 1 gives 16, with 5 pixels free on each side.
    const int t = std::clamp(std::min(r.width(), r.height()), 8, std::max(8, ArrondiPair(16 * std::max(echelle, 0.5))));
    const int ox = r.left() + (r.width() - t) / 2, oy = r.top() + (r.height() - t) / 2;
    // Maps a grid edge, not a cell. Each rectangle ends one pixel before the next cell's edge, so
    // neighbours touch without overlap even when their widths differ: at 20 pixels, column 2
    // covers 2 to 3 and column 3 only 4.
    const auto R = [t](int v) { return ArrondiPair(v * double(t) / 16); };
    for (const TxCellules& c : Icone(op))
        p.fillRect(QRect(QPoint(ox + R(c.A), oy + R(c.B)), QPoint(ox + R(c.C + 1) - 1, oy + R(c.D + 1) - 1)), couleur);
}

QString BulleAlignement(int32_t bouton)
{
    return bouton >= 0 && bouton < NombreOperationsAlignement ? Traduire(Bulles[bouton]) : QString();
}

// ---------------------------------------------------------------- the palette

namespace {

// Holds no state of its own: painting and mouse go to the palette's public methods, in this
// widget's coordinates, the ones the places are given in.
class TxRangeeAlignement : public QWidget {
public:
    explicit TxRangeeAlignement(TFPaletteAlignement* palette) : QWidget(palette), FPalette(palette)
    {
        setObjectName(QStringLiteral("Boutons"));
        // Without tracking, Qt sends moves only while a button is held, and no hover would show.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FPalette->Peindre(p);
    }
    void mousePressEvent(QMouseEvent* e) override { FPalette->Appui(e->position().toPoint(), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { FPalette->Deplacement(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { FPalette->Relache(e->position().toPoint(), e->button()); }
    void leaveEvent(QEvent*) override { FPalette->Sortie(); }

private:
    TFPaletteAlignement* FPalette;
};

} // namespace

TFPaletteAlignement::TFPaletteAlignement(QWidget* proprietaire) : QWidget(proprietaire, Qt::Tool)
{
    setObjectName(QStringLiteral("PaletteAlignement"));
    setWindowTitle(Traduire("Alignement"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // light whatever the theme, as the designer it serves
    HabillerFenetre(this, Hex(0xFFFFFF));
    FPlaces = PlacerAlignement(EchelleDe(this));
    FBoutons = new TxRangeeAlignement(this);
    FBoutons->setGeometry(0, 0, FPlaces.Largeur, FPlaces.Hauteur);
    const auto champ = [this](const char* nom, const char* bulle, const QRect& r) {
        auto* c = new QLineEdit(QStringLiteral("0"), FBoutons);
        c->setObjectName(QString::fromLatin1(nom));
        c->setToolTip(Traduire(bulle));
        c->setGeometry(r);
        c->installEventFilter(this);
        return c;
    };
    FChampVertical = champ("ChampVertical", "Espacement vertical, en mm (vide = 0)", FPlaces.ChampVertical);
    FChampHorizontal = champ("ChampHorizontal", "Espacement horizontal, en mm (vide = 0)", FPlaces.ChampHorizontal);
    setFixedSize(FPlaces.Largeur, FPlaces.Hauteur);
    // No designer is set yet, so this leaves both fields disabled and all buttons pale.
    Refleter();
}

// SetConcepteur only stores the pointer, so a new designer shows only after this call. A disabled
// field keeps its text.
void TFPaletteAlignement::Refleter()
{
    FPermises = OperationsPermises(FConcepteur);
    FChampVertical->setEnabled(Permise(FPermises, report::oaEspacementVertical));
    FChampHorizontal->setEnabled(Permise(FPermises, report::oaEspacementHorizontal));
    FBoutons->update();
}

void TFPaletteAlignement::Appliquer(report::TxOperationAlignement op)
{
    if (OnAvantGeste)
        OnAvantGeste(this);
    // Permissions are worked out again because OnAvantGeste may have changed the designer's state.
    // This also guards the use of FConcepteur below: without a designer or a model no bit is set,
    // and the method ends at the next test.
    Refleter();
    const auto apres = [this] {
        if (OnApresGeste)
            OnApresGeste(this);
    };
    if (!Permise(FPermises, op)) {
        apres();
        return;
    }
    double espacement = 0;
    // Null for the operations that take no spacing; they pass 0 to Aligner.
    QLineEdit* champ = op == report::oaEspacementVertical ? FChampVertical : op == report::oaEspacementHorizontal ? FChampHorizontal : nullptr;
    if (champ && !LireEspacement(champ->text(), espacement)) {
        if (OnMessage)
            OnMessage(this, Format(Traduire("Espacement : « %s » n'est pas une mesure en mm."), {champ->text()}));
        return;
    }
    try {
        FConcepteur->Aligner(op, espacement);
    } catch (const report::ExReport& e) {
        // The refusal becomes a message and the method goes on to the refresh; any other exception
        // passes on once OnApresGeste has run.
        if (OnMessage)
            OnMessage(this, e.Message());
    } catch (...) {
        apres();
        throw;
    }
    Refleter();
    apres();
}

void TFPaletteAlignement::Appui(const QPoint& p, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton)
        return;
    const int32_t b = BoutonSous(FPlaces, p);
    // A press only arms the button; nothing is applied before Relache. A forbidden button or a gap
    // stores -1.
    FEnfonce = b >= 0 && Permise(FPermises, report::TxOperationAlignement(b)) ? b : -1;
    FBoutons->update();
}

void TFPaletteAlignement::Deplacement(const QPoint& p)
{
    const int32_t b = BoutonSous(FPlaces, p);
    if (b == FSurvol)
        return;
    FSurvol = b;
    // The tip on screen names the button just left, so it is hidden at once.
    QToolTip::hideText();
    FBoutons->setToolTip(BulleAlignement(b));
    FBoutons->update();
}

void TFPaletteAlignement::Relache(const QPoint& p, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton)
        return;
    // Copied and cleared first, so the button no longer counts as pressed while Appliquer runs the
    // owner's callbacks. Releasing elsewhere cancels the press.
    const int32_t presse = FEnfonce;
    FEnfonce = -1;
    FBoutons->update();
    if (presse >= 0 && BoutonSous(FPlaces, p) == presse)
        Appliquer(report::TxOperationAlignement(presse));
}

void TFPaletteAlignement::Sortie()
{
    if (FSurvol >= 0 || FEnfonce >= 0) {
        // The press goes with the hover, so a release that comes later applies nothing.
        FSurvol = FEnfonce = -1;
        FBoutons->update();
    }
}

void TFPaletteAlignement::Peindre(QPainter& p)
{
    const double k = EchelleDe(this);
    const auto R = [k](double v) { return ArrondiPair(v * k); };
    p.fillRect(FBoutons->rect(), Qt::white);
    const QRect b0 = FPlaces.Boutons[0];
    for (int32_t x : FPlaces.Filets)
        p.fillRect(QRect(x, b0.top() + R(3), 1, b0.height() - 2 * R(3)), QColor(0xE4, 0xE8, 0xED));
    const int r = R(4) > 1 ? R(4) : 2;
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < NombreOperationsAlignement; ++i) {
        const bool permise = Permise(FPermises, report::TxOperationAlignement(i));
        const QRect& rb = FPlaces.Boutons[size_t(i)];
        // Pressed wins over hovered. A forbidden button gets no background even under the pointer.
        if (permise && (i == FEnfonce || i == FSurvol)) {
            const QColor fond = i == FEnfonce ? QColor(0xE4, 0xE8, 0xED) : QColor(0xEE, 0xF3, 0xF9);
            p.setPen(fond);
            p.setBrush(fond);
            // Half a pixel in on each side, so the one-pixel outline falls on whole pixels inside
            // the button.
            p.drawRoundedRect(QRectF(rb).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        }
        // Icon cells are whole-pixel rectangles and need no smoothing; it comes back for the next
        // button's rounded background.
        p.setRenderHint(QPainter::Antialiasing, false);
        DessinerIconeAlignement(p, rb, report::TxOperationAlignement(i), permise ? QColor(0x1B, 0x23, 0x2E) : QColor(0xC9, 0xD1, 0xDA),
                                k);
        p.setRenderHint(QPainter::Antialiasing, true);
    }
}

void TFPaletteAlignement::closeEvent(QCloseEvent* e)
{
    // Refusing the close keeps the window and its typed spacings for the next showing.
    e->ignore();
    hide();
}

bool TFPaletteAlignement::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (objet == FChampVertical || objet == FChampHorizontal)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Appliquer(objet == FChampVertical ? report::oaEspacementVertical : report::oaEspacementHorizontal);
            // Stops the key here, so neither the field nor a parent window handles it as well.
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

} // namespace zov
