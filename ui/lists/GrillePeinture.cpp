/*
 * Paints a whole grid (grouping banner, header, filter row, rows, totals, footer and the label
 * that follows a drag) and supplies the row styles and texts this painting shows. A painter object
 * is built for a single paint and borrows the grid, which keeps the fonts and small ready-made
 * images from one paint to the next. Rows are drawn before the bands, and the drag label goes
 * last, over the rest. In the bands that have columns, scrolling cells are painted before frozen
 * ones, each group under its own clip. Painting also writes back to the grid: the places of the
 * grouping chips and of the condition chip, and the timer started while totals or pages are
 * awaited. The footer can be painted by a child strip instead, through the same painter moved to
 * the grid's coordinates.
 */
#include "ui/lists/GrillePeinture.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Regles.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QVarLengthArray>

#include <array>
#include <optional>

#include <algorithm>
#include <cmath>

namespace zov {

// Gives a total the look of its column type: an amount with its symbol, a whole number without
// decimals, anything else with two.
QString FormaterTotalGrille(double total, TxTypeColonne type)
{
    switch (type) {
    // Amounts are held in ten-thousandths, so 12.5 becomes 125000 units; rounding to the nearest
    // unit absorbs the error of summing in double.
    case tcMontant: return FormaterMontantSymbole(Monnaie::DepuisUnites(int64_t(std::llround(total * 10000.0))));
    case tcEntier: return FormaterNombre(total, 0);
    default: return FormaterNombre(total, 2);
    }
}

double NuanceGroupe(int niveau, bool survol) { return std::max(0.04, 0.12 - 0.03 * niveau) + (survol ? 0.05 : 0.0); }

namespace {

constexpr int GlypheBandeau = GlypheListe;
constexpr int GlypheSeparateur = GlypheChevronDroite;
constexpr int GlypheCroix = GlypheFermer;
constexpr int GlypheCroissant = GlypheChevronBas;
constexpr int GlypheDecroissant = GlypheChevronHaut;
constexpr int GlypheFiltre = GlypheLoupe;

QString Compte(int n) { return FormaterNombre(n, 0); }

// The floor a count still coming is said by: 1, 2 or 5 times a power of
// ten, so that it changes a few times, not at every key.
int PlancherRond(int n)
{
    // p ends as the largest power of ten not above n. For 37, p is 10 and the result 20; for 730,
    // p is 100 and the result 500. Zero would give 1, which is why TextesPied deals with an empty
    // count before calling.
    int p = 1;
    while (p <= n / 10)
        p *= 10;
    return n >= 5 * p ? 5 * p : n >= 2 * p ? 2 * p : p;
}

QString SansRetours(QString t)
{
    // The pair goes first: replaced one character at a time, it would leave two spaces.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\n', u' ');
    t.replace(u'\r', u' ');
    return t;
}

} // namespace

// The painting of one grid, with its fonts made once per paint.
class TxPeintreGrille {
public:
    // Holds references only, so the grid and the QPainter must outlive this object. The theme, the
    // resolution and the client zone are read once here and taken as fixed for the paint.
    TxPeintreGrille(TxGrilleListe& g, QPainter& p) : G(g), P(p), Ppp(PixelsParPouce(&g))
    {
        // Kept by the grid from one paint to the next: a font made anew is
        // matched again against the font database at its first text.
        const TxPolices& pol = Polices();
        // The key names everything the fonts depend on: both families, both sizes and the
        // resolution. A change of theme or of screen alters it and has the whole set remade.
        const QString cle = QStringLiteral("%1|%2|%3|%4|%5").arg(pol.Nom, pol.NomMono).arg(pol.Taille).arg(pol.TaillePetite).arg(Ppp);
        if (g.FClePolices != cle) {
            // The order is a contract with the indices 0 to 6 read just below: a font added or
            // moved here must be moved there too.
            g.FPolices = {PolicePour(pol.Nom, pol.Taille, false, Ppp),
                          PolicePour(pol.Nom, pol.Taille, true, Ppp),
                          PolicePour(pol.Nom, pol.TaillePetite, true, Ppp),
                          PolicePour(pol.Nom, pol.TaillePetite, false, Ppp),
                          PolicePour(pol.Nom, std::max(1, pol.TaillePetite - 1), true, Ppp),
                          PolicePour(pol.NomMono, pol.TaillePetite, true, Ppp),
                          PolicePour(pol.NomMono, pol.Taille, true, Ppp)};
            g.FClePolices = cle;
        }
        Cellule = g.FPolices[0];
        CelluleGras = g.FPolices[1];
        PetiteGras = g.FPolices[2];
        Petite = g.FPolices[3];
        Rang = g.FPolices[4];
        MonoPetite = g.FPolices[5];
        Mono = g.FPolices[6];
        Client = g.ZoneClient();
        // Copies are made in the format of the image painted into (a widget's
        // backing store, a grabbed pixmap, an image): blending rounds apart
        // from one format to another, and a copy must give the same pixels.
        const QImage* support = ImageSansEchelle(p);
        // When this does not hold, FormatCopies stays Format_Invalid, and Piece takes that as the
        // order to draw in place.
        if (support && p.opacity() == 1 && p.compositionMode() == QPainter::CompositionMode_SourceOver)
            FormatCopies = support->format();
    }

    // avecPied false: the footer's strip paints it.
    void Peindre(bool avecPied = true);
    // The footer's strip: what the whole grid paints there.
    void PeindrePied()
    {
        // Without a source, a shown column or a footer, the strip's area belongs to the rest of
        // the grid, so everything is painted except the footer.
        if (!G.FSource || G.FSource->NbColonnesVisibles() == 0 || !G.FAvecPied) {
            Peindre(false);
            return;
        }
        Pied();
        // The label of a drag can hang over the footer. The strip paints its own pixels, so the
        // part that falls on it has to be drawn here as well.
        if ((G.FEnGlisser && G.FColDeplacee >= 0) || (G.FPuceEnGlisser && G.FPuceDeplacee >= 0))
            Etiquette();
    }

private:
    // Turns a size given for 96 dpi into pixels of the grid's resolution.
    int E(int v) const { return Echelle(v, Ppp); }
    // Sets font and pen on the painter, where they stay: the measuring and drawing calls that
    // follow use whatever was set last.
    void Police(const QFont& f, TColor c)
    {
        P.setFont(f);
        P.setPen(VersQColor(c));
    }
    void Texte(const QString& t, const QRect& r, int format) { EcrireTexte(P, t, r, format); }
    // TracerLigne without its save and restore: the grid lines of every cell.
    void Trait(int x1, int y1, int x2, int y2, TColor c)
    {
        // The end point is excluded, so a line from x 0 to x 100 covers pixels 0 to 99 and one of
        // no length draws nothing. The longer axis is the one shortened by a pixel.
        if (x1 == x2 && y1 == y2)
            return;
        if (std::abs(x2 - x1) >= std::abs(y2 - y1))
            x2 -= x2 > x1 ? 1 : -1;
        else
            y2 -= y2 > y1 ? 1 : -1;
        // A grid line is one pixel wide: filled as a rectangle, it skips the
        // pen and the line rasterizer, which cost more than the cell's text.
        if ((x1 == x2 || y1 == y2) && P.transform().type() <= QTransform::TxTranslate) {
            // A QRect built from two points includes both, so equal ordinates give a height of one
            // pixel. Under a scale or a rotation this would no longer be a hairline, hence the
            // test for a plain translation.
            P.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                       VersQColor(c));
            return;
        }
        // The pen is remade only when the colour changes. Width 0 makes it cosmetic: one pixel
        // wide whatever the transform.
        if (c != CouleurTrait) {
            StyloTrait = QPen(VersQColor(c), 0);
            CouleurTrait = c;
        }
        // The caller's pen is put back because Ligne remembers the text colour it last set and
        // does not set it again for the next cell.
        const QPen avant = P.pen();
        P.setPen(StyloTrait);
        P.drawLine(x1, y1, x2, y2);
        P.setPen(avant);
    }
    void TexteCellule(const QString& texte, QRect r, TxAlignement al);
    bool TexteTient(const QString& texte, int largeur);
    // Advances of one font, filled as characters are met. In Valeur, indexed by character code
    // below 256, -1 means not measured yet.
    struct TxAvances {
        TxAvances(const QFont& f, int largeurMax) : Police(f), Mesure(f), LargeurMax(largeurMax) { Valeur.fill(-1); }
        QFont Police;
        QFontMetricsF Mesure;
        int LargeurMax; // the widest glyph, as the painter measures it
        std::array<qreal, 256> Valeur;
    };
    TxAvances& Avances();
    // One font at a time: a change of font throws the table away, which is cheap as long as
    // neighbouring cells share their font.
    std::optional<TxAvances> FAvances;
    // A piece of a band drawn by dessiner (origin at the piece's corner) on
    // its plain background. Antialiased shapes and gradients cost more to
    // fill than the texts they hold: the piece is drawn once per key and
    // size into a pixmap, then copied, unless the painter scales, blends or
    // prints, where it is drawn in place.
    template <typename F> void Piece(const QString& cle, const QRect& r, TColor fond, F dessiner);
    QImage::Format FormatCopies = QImage::Format_Invalid;
    // Non-frozen pass (figee false) then frozen pass, clipped to the band.
    template <typename F> void DeuxPasses(const QRect& bande, F cellule);
    void SeparationFigee(const QRect& bande);
    void Bandeau();
    void EnTete();
    void Filtres();
    void Lignes();
    void Ligne(int r, int j, const QRect& rect);
    void Groupe(int g, const QRect& rect, bool survol);
    void Totaux();
    void Pied();
    void Etiquette();
    void Message(const QString& t, const QRect& r);

    TxGrilleListe& G;
    QPainter& P;
    int Ppp;
    QRect Client;
    QFont Cellule, CelluleGras, PetiteGras, Petite, Rang, MonoPetite, Mono;
    QPen StyloTrait;
    // Starts as no colour, so that the first slanted or scaled line of a real colour builds the
    // pen.
    TColor CouleurTrait = clNone;
    // Widths of dates written with zeros, by column and length, for this paint.
    QHash<qint64, int> LargeursDates;
};

namespace {

// The sum of the advances, with room for kerning; a mark or a pair that
// may combine is left to the real measure.
template <typename Avance> bool TientSurement(Avance avance, const QString& texte, int largeur)
{
    // The margin grows with the text: 20 characters start from 7 pixels before any advance is
    // added. It stands in for the kerning that single advances ignore.
    qreal somme = 2 + qreal(texte.size()) / 4;
    for (const QChar c : texte) {
        // False here means "not known to fit", not "too wide": the caller must then measure the
        // shaped text.
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing)
            return false;
        somme += avance(c);
        if (somme > largeur)
            return false;
    }
    return true;
}

} // namespace

// For callers that bring their own metrics: each character is measured anew, without the table a
// paint keeps. True means the text fits; false only asks for a real measure.
bool TexteTientSurement(const QFontMetricsF& fm, const QString& texte, int largeur)
{
    return TientSurement([&fm](QChar c) { return fm.horizontalAdvance(c); }, texte, largeur);
}

// Follows the font now set on the painter, so Police must come first. The reference lasts until a
// call made under another font, which rebuilds the table in place.
TxPeintreGrille::TxAvances& TxPeintreGrille::Avances()
{
    // The advances of the Latin-1 letters, read once per font and paint.
    if (!FAvances || !(FAvances->Police == P.font()))
        FAvances.emplace(P.font(), P.fontMetrics().maxWidth());
    return *FAvances;
}

bool TxPeintreGrille::TexteTient(const QString& texte, int largeur)
{
    TxAvances& a = Avances();
    return TientSurement(
        [&a](QChar c) {
            const char16_t u = c.unicode();
            // Characters beyond the table are measured on each occurrence; the sum stays right,
            // only slower.
            if (u >= 256)
                return a.Mesure.horizontalAdvance(c);
            if (a.Valeur[u] < 0)
                a.Valeur[u] = a.Mesure.horizontalAdvance(c);
            return a.Valeur[u];
        },
        texte, largeur);
}

// Draws one cell's text with the current font and pen, inside a padding of 8 on each side. Callers
// that want another margin widen or shift the rectangle they pass, as EnTete and Filtres do.
void TxPeintreGrille::TexteCellule(const QString& texte, QRect r, TxAlignement al)
{
    if (texte.isEmpty())
        return;
    r.adjust(E(8), 0, -E(8), 0);
    int drapeaux = al == alDroite ? Qt::AlignRight : al == alCentre ? Qt::AlignHCenter : Qt::AlignLeft;
    // With several lines per record the text wraps from the top and the cell's rectangle bounds
    // it; no ellipsis is added.
    if (G.FLignesParEnregistrement > 1) {
        r.adjust(0, E(3), 0, -E(3));
        P.drawText(r, drapeaux | Qt::AlignTop | Qt::TextWordWrap, texte);
        return;
    }
    // A column narrower than its padding would give a negative width, which is taken as none.
    const int largeur = std::max(0, r.width());
    // Shaped and measured only when it might not fit: most cells are far
    // from full, and the glyph advances (kerning aside) tell so cheaply.
    if (qsizetype(Avances().LargeurMax) * texte.size() > largeur && !TexteTient(texte, largeur)) {
        const QFontMetrics fm = P.fontMetrics();
        if (fm.horizontalAdvance(texte) > largeur) {
            P.drawText(r, drapeaux | Qt::AlignVCenter | Qt::TextSingleLine, fm.elidedText(texte, Qt::ElideRight, largeur));
            // A value of one word (a code, a number) cut short reads as
            // another one: the checks hear of it; a sentence may give way.
            if (!texte.contains(u' '))
                SignalerTexteCoupe(P, texte, r);
            return;
        }
    }
    P.drawText(r, drapeaux | Qt::AlignVCenter | Qt::TextSingleLine, texte);
}

// Calls cellule(index, rectangle, frozen) for each column that shows in the band. The painter's
// state is saved around both passes, so a font, pen or clip set by the callback does not reach the
// code after it.
template <typename F> void TxPeintreGrille::DeuxPasses(const QRect& bande, F cellule)
{
    const int n = G.FSource->NbColonnesVisibles();
    const int limite = G.LimiteFigee();
    const int figees = std::min(G.FColonnesFigees, n);
    P.save();
    // Column edges once per band, as GaucheColonne gives them.
    QVarLengthArray<int, 32> gauche(n + 1);
    // gauche has n + 1 entries: the entry after a column's left edge is its right edge, the last
    // column included.
    gauche[0] = G.Marge();
    for (int i = 0; i < n; ++i)
        gauche[i + 1] = gauche[i] + G.LargeurColonne(i);
    // Only columns past the frozen ones move with the horizontal scroll.
    const auto zone = [&](int i) {
        return QRect(gauche[i] - (i >= G.FColonnesFigees ? G.FDecalageX : 0), bande.y(), gauche[i + 1] - gauche[i], bande.height());
    };
    // The clip starts where the frozen columns end, so a scrolled cell cannot run over them. It
    // replaces the clip already set instead of narrowing it; the restore at the end brings the
    // earlier one back.
    P.setClipRect(QRect(limite, bande.y(), std::max(0, Client.width() - limite), bande.height()));
    for (int i = figees; i < n; ++i) {
        const QRect c = zone(i);
        // Edges grow from left to right: a column wholly off to the left is skipped, while the
        // first one past the right edge ends the pass.
        if (c.right() < 0)
            continue;
        if (c.x() > Client.width())
            break;
        cellule(i, c, false);
    }
    P.setClipRect(QRect(0, bande.y(), std::min(limite, Client.width()), bande.height()));
    for (int i = 0; i < figees; ++i) {
        const QRect c = zone(i);
        if (c.right() < 0 || c.x() > Client.width())
            continue;
        cellule(i, c, true);
    }
    P.restore();
}

// The key must name everything dessiner depends on except size, background and format, which are
// added here: a colour left out would bring back an old image. dessiner works from the origin (0,
// 0), not from the place of r in the grid.
template <typename F> void TxPeintreGrille::Piece(const QString& cle, const QRect& r, TColor fond, F dessiner)
{
    if (r.isEmpty())
        return;
    // No image to copy from: the background is filled and the shape drawn straight on the target,
    // moved so that dessiner sees the same origin as in an image.
    if (FormatCopies == QImage::Format_Invalid) {
        RemplirRect(P, r, fond);
        P.save();
        P.translate(r.topLeft());
        dessiner(P);
        P.restore();
        return;
    }
    const QString nom =
        cle + QStringLiteral(":%1x%2:%3:%4").arg(r.width()).arg(r.height()).arg(fond).arg(int(FormatCopies));
    auto it = G.FFormes.find(nom);
    if (it == G.FFormes.end()) {
        // Resizing a column makes a new key for each width it passes through, so the store is
        // emptied at 64 images instead of growing with every drag.
        if (G.FFormes.size() >= 64)
            G.FFormes.clear();
        QImage image(r.size(), FormatCopies);
        image.fill(VersQColor(fond));
        QPainter q(&image);
        dessiner(q);
        q.end();
        it = G.FFormes.insert(nom, image);
    }
    P.drawImage(r.topLeft(), *it);
}

void TxPeintreGrille::SeparationFigee(const QRect& bande)
{
    // The line marks where scrolled columns slide under the frozen ones; when all columns fit in
    // the width, nothing slides and it is left out.
    if (G.FColonnesFigees <= 0 || G.FSource->NbColonnesVisibles() == 0 || G.LargeurTotale() <= G.width())
        return;
    // The last pixel of the frozen side, so the first scrolling column loses none of its own.
    const int x = G.LimiteFigee() - 1;
    TracerLigne(P, x, bande.y(), x, bande.y() + bande.height(), Couleurs().BordureForte);
}

// Paints the grid from its data outwards; an absent source or an empty set of columns leaves just
// a sentence on a plain background.
void TxPeintreGrille::Peindre(bool avecPied)
{
    const TxCouleursTheme& c = Couleurs();
    if (!G.FSource || G.FSource->NbColonnesVisibles() == 0) {
        RemplirRect(P, G.rect(), c.Surface);
        Police(Cellule, c.TexteFaible);
        Texte(Traduire(QStringLiteral("Aucune colonne définie.")), Client, Qt::AlignCenter | ftLigneSeule);
        return;
    }
    // Every band fills its own background, each once; here only the strips
    // under the bars, with the corner between them that belongs to nobody.
    const QRect w = G.rect();
    RemplirRect(P, QRect(Client.width(), 0, w.width() - Client.width(), w.height()), c.Surface);
    RemplirRect(P, QRect(0, Client.height(), Client.width(), w.height() - Client.height()), c.Surface);
    // Rows come before the bands. The last one may be only partly visible, and DeuxPasses clips to
    // the full height of a row, so what sticks out is covered by the bands painted after it.
    Lignes();
    if (G.FAvecBandeau)
        Bandeau();
    EnTete();
    if (G.FAvecFiltre)
        Filtres();
    if (G.FAvecTotaux)
        Totaux();
    if (G.FAvecPied && avecPied)
        Pied();
    if ((G.FEnGlisser && G.FColDeplacee >= 0) || (G.FPuceEnGlisser && G.FPuceDeplacee >= 0))
        Etiquette();
}

// Paints the banner and notes where each grouping chip lands. Background, mark and hint form one
// stored piece; the chips, whose look follows the mouse, are drawn afresh over it.
void TxPeintreGrille::Bandeau()
{
    const TxCouleursTheme& c = Couleurs();
    const QRect b = G.ZoneBandeau();
    const QStringList& groupes = G.FSource->Regroupement();
    // Leaves room for the accent edge and the mark; it then advances from chip to chip.
    int x = E(34);
    // The gradient, its edges, the mark and, with no grouping, the hint.
    const QString aide = groupes.isEmpty() ? Traduire(QStringLiteral("Glissez une colonne ici pour regrouper")) : QString();
    // The tint is stronger while FBandeauSurvol is set, and the two colours are part of the key,
    // so both looks have their own image.
    const TColor c1 = Melanger(c.Fond, c.Accent, G.FBandeauSurvol ? 0.30f : 0.16f);
    const TColor c2 = Melanger(c.Fond, c.Accent, G.FBandeauSurvol ? 0.12f : 0.03f);
    const QString cle = QStringLiteral("bandeau:%1:%2:%3:%4:%5:%6:%7:%8")
                            .arg(c1)
                            .arg(c2)
                            .arg(c.Bordure)
                            .arg(c.Accent)
                            .arg(c.TexteFaible)
                            .arg(Ppp)
                            .arg(Petite.key(), aide);
    // The piece has its own origin, so subtracting b.x() turns an abscissa of the grid into one of
    // the piece. x still holds its starting value here, as Piece runs the drawing before it
    // returns.
    Piece(cle, b, c.Surface, [&](QPainter& q) {
        const QRect l(QPoint(0, 0), b.size());
        DegradeArrondi(q, l, 1, c1, c2, 255, 255, true);
        const int bas = l.height() - 1;
        TracerLigne(q, -b.x(), bas, b.width() - b.x(), bas, c.Bordure);
        RemplirRect(q, QRect(-b.x(), 0, E(3), l.height() - 1), c.Accent);
        DessinerGlyphe(q, GlypheBandeau, QRect(E(10) - b.x(), 0, E(18), l.height()), E(12), c.Accent);
        if (!aide.isEmpty()) {
            q.setFont(Petite);
            q.setPen(VersQColor(c.TexteFaible));
            EcrireTexte(q, aide, QRect(x - b.x(), 0, b.width() - E(8) - x, l.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | ftEllipse);
        }
    });
    // Rebuilt at each paint: entry i is the rectangle of grouping level i as last drawn. It is
    // emptied before the early return, so no chip remains once the grouping is gone.
    G.FPuces.clear();
    if (groupes.isEmpty())
        return;
    const int hPuce = E(22);
    const int haut = b.y() + (b.height() - hPuce) / 2;
    for (int i = 0; i < groupes.size(); ++i) {
        // A grouping on a column the source does not find is shown under its bare name.
        const TxColonneListe* col = G.FSource->Colonne(groupes[i]);
        const QString libelle = col ? col->Titre : groupes[i];
        if (i > 0) {
            DessinerGlyphe(P, GlypheSeparateur, QRect(x, b.y(), E(14), b.height()), E(8), c.TexteFaible);
            x += E(16);
        }
        Police(PetiteGras, c.Accent);
        // With a label of 60 at 96 dpi the chip is 90 wide: the text has 62 from offset 10, and
        // the cross 14 from offset 72. The font must be set before, since the width is measured
        // with it.
        const QRect puce(x, haut, LargeurTexte(P, libelle) + E(30), hPuce);
        // The look of a chip being dragged wins over that of a hovered one.
        const TColor fond = (G.FPuceEnGlisser && G.FPuceDeplacee == i) ? c.SurfaceSurvol
                            : G.FPuceSurvol == i                        ? Melanger(c.Surface, c.Accent, 0.12f)
                                                                        : c.Surface;
        RemplirArrondi(P, puce, hPuce / 2, fond);
        TracerArrondi(P, puce, hPuce / 2, Melanger(c.Bordure, c.Accent, 0.5f), 1);
        Texte(libelle, QRect(puce.x() + E(10), puce.y(), puce.width() - E(28), puce.height()),
              Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
        const QRect croix(puce.x() + puce.width() - E(18), puce.y(), E(14), puce.height());
        if (G.FPuceSurvol == i && G.FPuceCroixSurvol)
            DessinerGlyphe(P, GlypheCroix, croix, E(9), c.Danger);
        else
            DessinerGlyphe(P, GlypheCroix, croix, E(8), c.TexteFaible);
        G.FPuces.append(puce);
        x = puce.x() + puce.width() + E(6);
    }
    // x now stands just after the last chip, where a dropped column would join the grouping.
    if (G.FBandeauSurvol)
        RemplirRect(P, QRect(x, haut, E(2), hPuce), c.Accent);
}

// Paints titles, sort marks and ranks, then the mark of the place where a dragged column would
// land.
void TxPeintreGrille::EnTete()
{
    const TxCouleursTheme& c = Couleurs();
    const QRect b = G.ZoneEnTete();
    RemplirRect(P, b, c.SurfaceSurvol);
    const int bas = b.y() + b.height() - 1;
    Trait(0, bas, b.width(), bas, c.BordureForte);
    TxSourceListe& s = *G.FSource;
    DeuxPasses(b, [&](int i, const QRect& cell, bool figee) {
        const TxColonneListe* col = s.ColonneVisible(i);
        // One pixel short in height, so that the bottom rule drawn before the cells stays.
        if (figee)
            RemplirRect(P, QRect(cell.x(), cell.y(), cell.width(), cell.height() - 1), c.SurfaceSurvol);
        if (G.FAvecQuadrillage)
            Trait(cell.right(), cell.y() + E(6), cell.right(), cell.bottom() - E(6), c.Bordure);
        const bool groupee = s.EstRegroupee(col->Nom);
        // Set before any measure: the choice between full and short title depends on the font in
        // place.
        P.setFont(PetiteGras);
        QString titre = col->Titre;
        // The short title is taken only if one exists and the full one does not fit in the cell
        // less 30, the room kept for padding and mark.
        if (!col->TitreCourt.isEmpty() && cell.width() - E(30) < LargeurTexte(P, titre))
            titre = col->TitreCourt;
        TxSensTri sens = stCroissant;
        int rang = 0;
        const bool trie = s.SensTri(col->Nom, sens, rang);
        // Room at the right for the mark, kept even on an unsorted column so that sorting on a
        // single column does not move its title.
        int finTitre = E(16);
        if (trie || groupee) {
            const QRect marque(cell.right() + 1 - E(16), cell.y(), E(12), cell.height());
            // A column that is grouped but not sorted gets the ascending mark.
            DessinerGlyphe(P, trie && sens == stDecroissant ? GlypheDecroissant : GlypheCroissant, marque, E(9),
                           c.Accent);
            // A rank tells something only when several sorts combine. It sits left of the arrow,
            // so the title gives up 26 instead of 16.
            if (trie && s.NbTris() >= 2 && rang >= 1) {
                Police(Rang, c.Accent);
                Texte(QString::number(rang), QRect(cell.right() + 1 - E(26), cell.y(), E(10), cell.height()),
                      Qt::AlignCenter | ftLigneSeule);
                finTitre = E(26);
            }
        }
        Police(PetiteGras, groupee ? c.Accent : c.TexteFaible);
        // TexteCellule takes 8 off again at the right, hence the 8 added. In a cell of 120 with
        // one arrow the zone is 112 wide, the text may run from 8 to 104, and the arrow starts at
        // 104.
        const QRect zoneTitre(cell.x(), cell.y(), cell.width() - finTitre + E(8), cell.height());
        // Reported here for a title of several words too, which TexteCellule would shorten without
        // a word.
        if (P.fontMetrics().horizontalAdvance(titre) > zoneTitre.width() - 2 * E(8))
            SignalerTexteCoupe(P, titre, zoneTitre.adjusted(E(8), 0, -E(8), 0));
        TexteCellule(titre, zoneTitre, col->Alignement);
    });
    SeparationFigee(b);
    // The insertion mark is for a move only: it is left out while the drop would remove the column
    // or group by it.
    if (G.FEnGlisser && G.FColCible >= 0 && !G.FRetirerEnGlisser && !G.FRegrouperEnGlisser) {
        const int x = G.GaucheColonne(G.FColCible);
        RemplirRect(P, QRect(x - 1, b.y(), 3, b.height()), c.Accent);
    }
}

// Paints one box per column. Only the box is a stored piece; the text is drawn over it, so columns
// of equal width share an image whatever their filters.
void TxPeintreGrille::Filtres()
{
    const TxCouleursTheme& c = Couleurs();
    const QRect b = G.ZoneFiltres();
    RemplirRect(P, b, c.Surface);
    const int bas = b.y() + b.height() - 1;
    Trait(0, bas, b.width(), bas, c.Bordure);
    DessinerGlyphe(P, GlypheFiltre, QRect(0, b.y(), G.Marge(), b.height()), E(10), c.TexteFaible);
    DeuxPasses(b, [&](int i, const QRect& cell, bool figee) {
        if (figee)
            RemplirRect(P, QRect(cell.x(), cell.y(), cell.width(), cell.height() - 1), c.Surface);
        // The column being edited gets neither box nor text, only the background already laid
        // down.
        if (i == G.FColonneEnFiltre)
            return;
        const TxColonneListe* col = G.FSource->ColonneVisible(i);
        const QRect r = cell.adjusted(E(2), E(3), -E(2), -E(3));
        // A filter made of spaces alone counts as none.
        const bool actif = !Rogner(col->Filtre).isEmpty();
        const int rayon = E(Mesures().RayonPetit);
        const TColor interieur = actif ? c.AccentPale : c.Surface, bord = actif ? c.Accent : c.Bordure;
        // The radius is already scaled and the size is added by Piece, so the resolution needs no
        // place in the key.
        Piece(QStringLiteral("filtre:%1:%2:%3").arg(rayon).arg(interieur).arg(bord), r, c.Surface, [&](QPainter& q) {
            const QRect l(QPoint(0, 0), r.size());
            RemplirArrondi(q, l, rayon, interieur);
            TracerArrondi(q, l, rayon, bord, 1);
        });
        Police(actif ? PetiteGras : Petite, actif ? c.Accent : c.TexteFaible);
        // Shifted left by 4 to soften TexteCellule's padding of 8: the text begins 4 inside the
        // box.
        TexteCellule(col->Filtre, QRect(r.x() - E(4), r.y(), r.width(), r.height()), alGauche);
    });
    SeparationFigee(b);
}

void TxPeintreGrille::Message(const QString& t, const QRect& r)
{
    Police(Cellule, Couleurs().TexteFaible);
    // A sentence (a damaged dossier's, a refusal's) wraps within the list,
    // never cut at its width.
    Texte(t, r.adjusted(E(24), E(8), -E(24), -E(8)), Qt::AlignCenter | ftCoupureMots);
}

// Paints the rows in view or, when none has been read, the sentence that says why.
void TxPeintreGrille::Lignes()
{
    // Every row fills its own background; only the area below the last one
    // is filled here, first, as the whole area used to be.
    const QRect zone = G.ZoneDonnees();
    TxSourceListe& s = *G.FSource;
    if (s.NbLignesLues() > 0) {
        const int n = G.NbLignesAffichees();
        const int h = G.HauteurLigne();
        // The rows left, or those in view plus one for a partial row, held to what the zone can
        // touch: 205 pixels with rows of 20 give at most 11. A first row beyond the end gives 0,
        // and a row height of 0 is never divided by.
        const int nb = std::clamp(std::min(n - G.FPremiereLigne, G.LignesVisibles() + 1), 0,
                                  h > 0 ? (zone.height() + h - 1) / h : 0);
        if (zone.height() > nb * h)
            RemplirRect(P, QRect(0, zone.y() + nb * h, Client.width(), zone.height() - nb * h), Couleurs().Surface);
        P.save();
        P.setClipRect(zone);
        for (int i = 0; i < nb; ++i) {
            const int r = G.FPremiereLigne + i;
            const int haut = zone.y() + i * h;
            const QRect rect(0, haut, Client.width(), h);
            // r counts displayed rows, group rows included; j is the row in the source, and a
            // negative j marks a group row.
            const int j = G.LigneDeAffichage(r);
            if (j >= 0)
                Ligne(r, j, rect);
            else
                Groupe(G.GroupeDeAffichage(r), rect, r == G.FLigneSurvol);
        }
        P.restore();
        SeparationFigee(zone);
        // A page asked of a background reader while painting: its rows
        // come on the reading timer.
        if (G.FSource->PageEnCours())
            G.DemarrerMinuterie();
        return;
    }
    RemplirRect(P, zone, Couleurs().Surface);
    Message(G.MessageDonnees(), zone);
}

// Paints one data row: r is its place on screen, used for hovering, and j its place in the source,
// used for values and selection. The row's style is settled first and each cell starts from it.
void TxPeintreGrille::Ligne(int r, int j, const QRect& rect)
{
    const TxCouleursTheme& c = Couleurs();
    TxSourceListe& s = *G.FSource;
    TColor fond = clNone, texte = clNone;
    bool gras = false;
    G.StyleLigne(r, j, fond, texte, gras);
    RemplirRect(P, rect, fond);
    const int bas = rect.y() + rect.height() - 1;
    if (G.FAvecQuadrillage)
        Trait(0, bas, rect.width(), bas, c.Bordure);
    const bool courante = j == G.FLigneCourante;
    const auto marqueur = [&] {
        RemplirRect(P, QRect(0, rect.y(), E(3), rect.height()), c.Accent);
        if (G.hasFocus())
            TracerLigne(P, 0, rect.y(), rect.width(), rect.y(), c.Accent);
    };
    if (courante)
        marqueur();
    // Looked up once per row, so that a list without active cell rules does not go through them
    // for each cell.
    bool avecReglesCellule = false;
    if (G.FRegles)
        for (const auto& regle : *G.FRegles)
            avecReglesCellule = avecReglesCellule || (regle && regle->Active && regle->Cible == crCellule);
    // Font and colour last set by this row. They spare a change when neighbouring cells agree, and
    // the null pointer forces the first one.
    const QFont* courantePolice = nullptr;
    TColor courantTexte = clNone;
    DeuxPasses(rect, [&](int i, const QRect& cell, bool figee) {
        const TxColonneListe* col = s.ColonneVisible(i);
        const QString valeur = s.Valeur(j, i);
        // An empty value alone may be real data; it is a wait only if the row's page has not come.
        if (valeur.isEmpty() && s.PageEnAttente(j)) {
            // The row's page is still coming: it says so, faintly.
            if (G.FAvecQuadrillage)
                Trait(cell.right(), cell.y(), cell.right(), cell.y() + cell.height(), c.Bordure);
            Police(Cellule, c.TexteFaible);
            // The font and pen were changed behind the memory above, so it is cleared and the next
            // cell sets its own.
            courantePolice = nullptr;
            TexteCellule(QStringLiteral("…"), cell, col->Alignement);
            return;
        }
        TColor f = fond, t = texte;
        bool b = gras;
        if (avecReglesCellule)
            G.StyleCellule(j, i, valeur, f, t, b);
        // A frozen cell holds only its row's fill so far (the other cells are
        // clipped away from it): it is filled again only in its own colour.
        if (f != fond) {
            RemplirRect(P, cell, f);
            // The fill has just covered the row's bottom rule, so it is drawn again over this
            // cell.
            if (figee && G.FAvecQuadrillage)
                Trait(cell.x(), bas, cell.x() + cell.width(), bas, c.Bordure);
        }
        if (G.FAvecQuadrillage)
            Trait(cell.right(), cell.y(), cell.right(), cell.y() + cell.height(), c.Bordure);
        const QFont* police = b ? &CelluleGras : &Cellule;
        if (police != courantePolice || t != courantTexte) {
            Police(*police, t);
            courantePolice = police;
            courantTexte = t;
        }
        QRect r2 = cell;
        // Dates kept to the left are moved as a block to the middle of the column. Their width is
        // taken with every digit as a zero, so dates of the same length start at the same place
        // down the column.
        if ((col->TypeColonne == tcDate || col->TypeColonne == tcDateHeure) && col->Alignement == alGauche &&
            G.FLignesParEnregistrement == 1 && !valeur.isEmpty()) {
            // Column, weight and length share the key: bit 33 up for the column, bit 32 for bold,
            // the low bits for the length. A new entry reads 0, meaning not measured. The measure
            // uses the font set just above.
            int& w = LargeursDates[(qint64(i) << 33) | (qint64(b) << 32) | qint64(valeur.size())];
            if (w == 0)
                w = LargeurTexte(P, ChiffresEnZeros(valeur));
            // In a cell of 120 with a date of 70, 92 is below 120, so the left edge moves by 17.
            // TexteCellule adds 8, and the date stands from 25 to 95, with 25 free on both sides.
            // A tighter column keeps the plain left alignment.
            if (w + E(16) + E(6) < cell.width())
                r2.setLeft(cell.x() + (cell.width() - E(16) - w) / 2);
        }
        TexteCellule(valeur, r2, col->Alignement);
    });
    // Drawn again because cells with a fill of their own, in the first column above all, have
    // covered it.
    if (courante)
        marqueur();
}

// Paints a group's row: totals under their columns, then fold mark, label and count in the room
// left before the first of them. g is the group's index, not its displayed row.
void TxPeintreGrille::Groupe(int g, const QRect& rect, bool survol)
{
    const TxCouleursTheme& c = Couleurs();
    TxSourceListe& s = *G.FSource;
    const TxGroupeListe gr = s.Groupe(g);
    RemplirRect(P, rect, Melanger(c.Surface, c.Accent, float(NuanceGroupe(gr.Niveau, survol))));
    const int bas = rect.y() + rect.height() - 1;
    TracerLigne(P, 0, bas, rect.width(), bas, c.Bordure);
    const QVector<TxColonneListe*> totalisables = s.ColonnesTotalisables();
    const int n = s.NbColonnesVisibles();
    const int limite = G.LimiteFigee();
    // Becomes the left edge of the first total shown, where the label has to stop; with no total
    // it stays at the full width.
    int l = Client.width();
    QVector<int> visibles(n, -1); // visible index -> index among the totalled
    for (int i = 0; i < n; ++i) {
        const int k = int(totalisables.indexOf(s.ColonneVisible(i)));
        if (k < 0)
            continue;
        const int gauche = G.GaucheColonne(i);
        // A scrolling column whose left edge has slid under the frozen ones shows no total and
        // does not shorten the label.
        if (i < G.FColonnesFigees || gauche >= limite) {
            l = std::min(l, gauche);
            visibles[i] = k;
        }
    }
    DeuxPasses(rect, [&](int i, const QRect& cell, bool) {
        const int k = visibles[i];
        // gr.Totaux follows the order of the totalled columns and may be shorter; a column without
        // a figure stays blank.
        if (k < 0 || k >= gr.Totaux.size())
            return;
        Police(MonoPetite, c.Texte);
        TexteCellule(FormaterTotalGrille(gr.Totaux[k], totalisables[k]->TypeColonne), cell, alDroite);
    });
    const int x0 = G.Marge() + E(2) + gr.Niveau * E(16);
    // The fold state is looked up by the group's path, not its index: right chevron when folded,
    // down when open.
    DessinerGlyphe(P, G.FReplis.contains(gr.Chemin) ? GlypheSeparateur : GlypheCroissant,
                   QRect(x0, rect.y(), E(16), rect.height()), E(9), c.Accent);
    QString libelle = gr.Valeur;
    if (gr.Niveau < s.Regroupement().size())
        if (const TxColonneListe* col = s.Colonne(s.Regroupement()[gr.Niveau]))
            libelle = col->Titre + QStringLiteral(" : ") + gr.Valeur;
    const QString compte = QStringLiteral("  ·  ") + Compte(gr.Nb) + QStringLiteral(" ") +
                           TraduirePluriel(G.NomLigne, G.NomLignes, gr.Nb);
    const int debut = x0 + E(18);
    // The label keeps at least 160 even if a total begins sooner. Otherwise, with the first total
    // at 300, it ends at 292.
    const int fin = std::max(debut + E(160), l - E(8));
    Police(CelluleGras, c.Texte);
    Texte(libelle, QRect(debut, rect.y(), fin - debut, rect.height()), Qt::AlignLeft | Qt::AlignVCenter | ftEllipse);
    // Measured while the bold font is still set. When the label fills the whole room, the count is
    // left with no width.
    const int k = std::min(LargeurTexte(P, libelle), fin - debut);
    Police(Petite, c.TexteFaible);
    Texte(compte, QRect(debut + k, rect.y(), fin - debut - k, rect.height()),
          Qt::AlignLeft | Qt::AlignVCenter | ftEllipse);
}

// Paints the totals row, or only its background while the figures are not there.
void TxPeintreGrille::Totaux()
{
    const TxCouleursTheme& c = Couleurs();
    const QRect b = G.ZoneTotaux();
    RemplirRect(P, b, c.Fond);
    TracerLigne(P, 0, b.y(), b.width(), b.y(), c.BordureForte);
    TxSourceListe& s = *G.FSource;
    // Keys that come from a background reader do not hold the totals back:
    // their own reader runs meanwhile.
    if (s.LectureEnCours() && !s.LectureEnFond())
        return;
    // The totals are asked for from the paint itself. Some sources may have them at once, hence
    // the second test; otherwise the timer is started and this paint ends with the empty band.
    if (!s.TotauxPrets()) {
        s.DemanderTotaux();
        if (!s.TotauxPrets()) {
            G.DemarrerMinuterie();
            return;
        }
    }
    DeuxPasses(b, [&](int i, const QRect& cell, bool figee) {
        // Starts one pixel lower to spare the rule along the top.
        if (figee)
            RemplirRect(P, cell.adjusted(0, 1, 0, 0), c.Fond);
        const TxColonneListe* col = s.ColonneVisible(i);
        if (!col->Totalisable)
            return;
        Police(Mono, c.Texte);
        const QString total = FormaterTotalGrille(s.Total(col->Nom), col->TypeColonne);
        // Checked here as well, because TexteCellule reports only cut texts that have no space.
        if (P.fontMetrics().horizontalAdvance(total) > cell.width() - 2 * E(8))
            SignalerTexteCoupe(P, total, cell.adjusted(E(8), 0, -E(8), 0));
        TexteCellule(total, cell, alDroite);
    });
    SeparationFigee(b);
}

// Paints the footer's texts and the selection condition's chip, and records the chip's place for
// the grid.
void TxPeintreGrille::Pied()
{
    const TxCouleursTheme& c = Couleurs();
    const QRect b = G.ZonePied();
    RemplirRect(P, b, c.Fond);
    TracerLigne(P, 0, b.y(), b.width(), b.y(), c.Bordure);
    TxSourceListe& s = *G.FSource;
    QString gauche, droite;
    G.TextesPied(gauche, droite);
    if (!G.FRefusFiltre.isEmpty()) {
        // The refused filter's sentence, whole when nothing stands at the right.
        Police(Petite, CouleurAlerte(c.Fond));
        Texte(gauche, QRect(E(8), b.y(), (droite.isEmpty() ? b.width() : b.width() / 2) - E(16), b.height()),
              Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    } else {
        Police(Petite, c.TexteFaible);
        Texte(gauche, QRect(E(8), b.y(), b.width() / 2 - E(8), b.height()), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
    }
    // Emptied first, so that no place remains once the condition is gone.
    G.FZoneCondition = QRect();
    if (!Rogner(s.Requete()).isEmpty()) {
        const QString libelle = Traduire(QStringLiteral("Condition de sélection"));
        // Measured with the small font the left text was drawn in, hence before the change to the
        // chip's font.
        const int gaucheChip = LargeurTexte(P, gauche) + E(20);
        // Measured in the chip's own (bold) font, so that its label is never cut.
        P.setFont(PetiteGras);
        // A label of 100 at 96 dpi gives a chip of 134, its text starting at 22, after the glyph,
        // with 104 of room.
        const QRect puce(gaucheChip, b.y() + E(4), LargeurTexte(P, libelle) + E(34), b.height() - E(8));
        G.FZoneCondition = puce;
        RemplirArrondi(P, puce, puce.height() / 2, Melanger(c.Fond, c.Accent, G.FSurvolCondition ? 0.30f : 0.18f));
        DessinerGlyphe(P, GlypheFiltre, QRect(puce.x() + E(4), puce.y(), E(18), puce.height()), E(10), c.Accent);
        Police(PetiteGras, c.Accent);
        Texte(libelle, QRect(puce.x() + E(22), puce.y(), puce.width() - E(30), puce.height()),
              Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
    }
    if (!droite.isEmpty()) {
        Police(Petite, c.TexteFaible);
        Texte(droite, QRect(b.width() / 2, b.y(), b.width() / 2 - E(8), b.height()),
              Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule);
    }
}

// Paints the label beside the pointer during a drag, saying what the drop would do. It serves both
// a grouping chip and a column header; the chip is tested first.
void TxPeintreGrille::Etiquette()
{
    const TxCouleursTheme& c = Couleurs();
    TxSourceListe& s = *G.FSource;
    QString texte;
    const bool retirer = G.FRetirerEnGlisser;
    if (G.FPuceEnGlisser && G.FPuceDeplacee >= 0) {
        // The grouping may be shorter than the index of the dragged chip; the name is then empty.
        const QString nom = G.FPuceDeplacee < s.Regroupement().size() ? s.Regroupement()[G.FPuceDeplacee] : QString();
        const TxColonneListe* col = s.Colonne(nom);
        const QString titre = col ? col->Titre : nom;
        texte = retirer ? Format(Traduire(QStringLiteral("Ne plus regrouper par %s")), {titre}) : titre;
    } else {
        const TxColonneListe* col = s.ColonneVisible(G.FColDeplacee);
        const QString titre = col ? col->Titre : QString();
        // Removal is tested before grouping; a plain move shows the title alone.
        texte = retirer                ? Format(Traduire(QStringLiteral("Retirer %s")), {titre})
                : G.FRegrouperEnGlisser ? Format(Traduire(QStringLiteral("Regrouper par %s")), {titre})
                                        : titre;
    }
    Police(PetiteGras, c.TexteSurAccent);
    // Placed a little right of and below the pointer. The font is set before, as the width comes
    // from the text; the first 20 are for the cross, left blank when nothing is removed.
    const QRect r(G.FXGlisser + E(10), G.FYGlisser + E(8), LargeurTexte(P, texte) + E(28), E(22));
    const int rayon = E(Mesures().RayonPetit);
    Ombre(P, r, rayon, E(4), 18);
    RemplirArrondi(P, r, rayon, retirer ? c.Danger : c.Accent);
    if (retirer)
        DessinerGlyphe(P, GlypheCroix, QRect(r.x(), r.y(), E(20), r.height()), E(10), c.TexteSurAccent);
    Police(PetiteGras, c.TexteSurAccent);
    Texte(texte, QRect(r.x() + E(20), r.y(), r.width() - E(26), r.height()), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
}

namespace {

// Lays one rule over the style so far. clNone leaves a colour as it was, so rules add up and a
// later one overrides only what it names; bold can be switched on but not off. A lone background
// keeps the current text colour if the contrast reaches 3, and otherwise takes the dark or the
// light one, whichever stands out more.
void Appliquer(const TxRegleCouleur& regle, TColor& f, TColor& t, bool& b)
{
    if (TColor(regle.Fond) != clNone)
        f = TColor(regle.Fond);
    if (TColor(regle.Texte) != clNone)
        t = TColor(regle.Texte);
    // A background given without a text colour: the theme's text may be as
    // light as that background (dark themes), so take whichever reads.
    else if (TColor(regle.Fond) != clNone && Contraste(f, t) < 3)
        t = Contraste(f, TColor(0x00000000)) >= Contraste(f, TColor(0x00FFFFFF)) ? TColor(0x00201A17) : TColor(0x00FFFFFF);
    if (regle.Gras)
        b = true;
}

} // namespace

// Gives a row's background, text colour and weight, all three set anew on entry. Without a source
// the theme's colours still come out.
void TxGrilleListe::StyleLigne(int affichee, int ligne, TColor& fond, TColor& texte, bool& gras)
{
    const TxCouleursTheme& c = Couleurs();
    // The first that applies wins: selected, hovered, striped, plain. Hovering is told by the
    // displayed row, the other two by the source's row.
    fond = EstSelectionnee(ligne)                      ? c.AccentPale
           : affichee == FLigneSurvol                  ? c.SurfaceEnfoncee
           : (FAvecZebrage && LigneColoree(ligne))     ? c.SurfaceSurvol
                                                       : c.Surface;
    texte = c.Texte;
    gras = false;
    if (!FSource)
        return;
    // Rules run in list order, so among several that match, the last to name a colour decides it.
    if (FRegles)
        for (const auto& regle : *FRegles)
            if (regle && regle->Active && regle->Cible == crLigne && regle->Correspond(FSource->Valeur(ligne, regle->Colonne)))
                Appliquer(*regle, fond, texte, gras);
    // Called last: the handler sees the result of the rules and can replace both colours, but not
    // the weight.
    if (OnCouleurLigne)
        OnCouleurLigne(this, ligne, fond, texte);
}

// Takes the row's style in its three references and changes it only where an active cell rule
// names this column, whatever the case of the name, and matches the value. The row's index plays
// no part.
void TxGrilleListe::StyleCellule(int, int visible, const QString& valeur, TColor& fond, TColor& texte, bool& gras) const
{
    const TxColonneListe* col = FSource ? FSource->ColonneVisible(visible) : nullptr;
    if (!col || !FRegles)
        return;
    for (const auto& regle : *FRegles)
        if (regle && regle->Active && regle->Cible == crCellule &&
            regle->Colonne.compare(col->Nom, Qt::CaseInsensitive) == 0 && regle->Correspond(valeur))
            Appliquer(*regle, fond, texte, gras);
}

// Gives the sentence shown in place of the rows, or an empty string when there are some. The tests
// go from the most pressing cause to the plain empty list, and the first that holds answers, so
// their order decides what the person reads.
QString TxGrilleListe::MessageDonnees() const
{
    if (!FSource)
        return Traduire(QStringLiteral("Aucune colonne définie."));
    const TxSourceListe& s = *FSource;
    if (s.NbLignesLues() > 0)
        return {};
    // Before the failures: an unfinished read has not shown yet that there is nothing.
    if (s.LectureEnCours())
        return Traduire(QStringLiteral("Lecture en cours…"));
    if (s.ServeurAbsent())
        return TexteListeSansServeur();
    // Here the error text is a full sentence of its own; other errors get an introduction below.
    if (s.PlafondDepasse())
        return SansRetours(s.ErreurLecture());
    if (!s.ErreurLecture().isEmpty())
        return Traduire(QStringLiteral("La liste n'a pas pu se lire :")) + QStringLiteral(" ") + SansRetours(s.ErreurLecture());
    // Nothing read from a dossier met damaged is no empty list: it says so.
    if (Connexion().EstOuverte() && TxDossierAbime::EstMarque(Connexion().Params().Chemin))
        return TexteDossierAbime(Connexion().Params().Chemin);
    if (!FRefusFiltre.isEmpty())
        return FRefusFiltre;
    // Applies only to a source not loaded yet: once it is loaded, an empty result is a real
    // answer.
    if (!MessageNonLue.isEmpty() && !s.Charge())
        return MessageNonLue;
    const QString criteres = TexteCriteres();
    if (criteres.isEmpty() && !MessageSansCritere.isEmpty())
        return MessageSansCritere;
    if (!NommerCriteres || criteres.isEmpty())
        return MessageVide;
    // The filters that emptied it, named: the person sees which to undo.
    QString m = MessageVide;
    // The final full stop moves behind the criteria: "Rien." with the criteria "X" becomes "Rien :
    // X.".
    if (m.endsWith(u'.'))
        m.chop(1);
    return m + QStringLiteral(" : ") + criteres + u'.';
}

// Composes the footer's left and right texts. Both are cleared first, so an early return leaves no
// text of an earlier call.
void TxGrilleListe::TextesPied(QString& gauche, QString& droite)
{
    gauche.clear();
    droite.clear();
    if (!FSource)
        return;
    TxSourceListe& s = *FSource;
    // Nothing read: no count of rows it does not know.
    if (s.ServeurAbsent()) {
        gauche = TexteLectureSansServeur();
        return;
    }
    // While reading, 37 rows are announced as more than 20. The case of none is tested first,
    // because the round floor of 0 would be 1.
    const int n = s.NbLignesLues();
    gauche = Compte(n) + QStringLiteral(" ") + TraduirePluriel(NomLigne, NomLignes, n);
    // Nothing read yet: no count of none; rows still coming: the count is
    // a floor, said as one, never a number that changes under the eyes.
    if (s.LectureEnCours() && n == 0)
        gauche = Traduire(QStringLiteral("Lecture en cours…"));
    else if (s.LectureEnCours())
        gauche = Format(Traduire(QStringLiteral("Plus de %s %s")), {Compte(PlancherRond(n)), TraduirePluriel(NomLigne, NomLignes, 2)});
    if (Regroupe()) {
        const int g = s.NbGroupes();
        gauche += QStringLiteral("  ·  ") + Compte(g) + QStringLiteral(" ") +
                  TraduirePluriel(QStringLiteral("groupe"), QStringLiteral("groupes"), g);
    }
    // The count counts the filters the filter row shows; one on a column
    // that is not shown is named, so that none narrows the list unseen.
    int filtres = 0;
    QStringList caches;
    for (const auto& col : s.Colonnes()) {
        const QString f = Rogner(col->Filtre);
        if (f.isEmpty())
            continue;
        // A filter is counted only if the person can see it, which takes both a shown column and
        // the filter row; with that row hidden, every filter is named.
        if (col->Visible && FAvecFiltre)
            ++filtres;
        else
            caches << (col->Titre.isEmpty() ? col->Nom : col->Titre) + QStringLiteral(" « ") + f + QStringLiteral(" »");
    }
    if (filtres > 0)
        gauche += QStringLiteral("  ·  ") + QString::number(filtres) + QStringLiteral(" ") +
                  TraduirePluriel(QStringLiteral("filtre actif"), QStringLiteral("filtres actifs"), filtres);
    if (!caches.isEmpty())
        gauche += QStringLiteral("  ·  ") + Traduire(QStringLiteral("filtré sur")) + u' ' + caches.join(QStringLiteral(", "));
    // A refusal takes the place of the whole left text, groups and filters included, and Pied
    // shows it in the warning colour.
    if (!FRefusFiltre.isEmpty())
        gauche = FRefusFiltre;
    // A single selected row is the usual state and is not counted.
    const int sel = NbSelection();
    if (sel > 1)
        droite = Compte(sel) + QStringLiteral(" ") +
                 TraduirePluriel(QStringLiteral("sélectionnée"), QStringLiteral("sélectionnées"), sel);
}

namespace {

// The footer's strip: painted by the grid's painter at the strip's place,
// every pixel covered; the mouse reaches the grid under it.
class TxPiedGrille : public QWidget {
public:
    // The grid is both parent and target: Qt deletes the strip with it, so the pointer stays valid
    // for the strip's life.
    explicit TxPiedGrille(TxGrilleListe* grille) : QWidget(grille), FGrille(grille)
    {
        // Qt then lays no background under the strip, so PeindrePied has to cover each pixel in
        // every case.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Moves the origin back to the grid's corner, so that the zones, given in grid
        // coordinates, fall in place. A plain shift also keeps the quick fill of straight lines in
        // Trait.
        p.translate(-pos());
        TxPeintreGrille(*FGrille, p).PeindrePied();
    }

private:
    TxGrilleListe* FGrille;
};

} // namespace

// Returned hidden: the caller places it and shows it. The grid owns it as its parent.
QWidget* TxGrilleListe::CreerPied()
{
    auto* pied = new TxPiedGrille(this);
    pied->hide();
    return pied;
}

void TxGrilleListe::Peindre(QPainter& p) { Peindre(p, true); }

// The painter object lasts for this one call; what is worth keeping between paints stays in the
// grid.
void TxGrilleListe::Peindre(QPainter& p, bool avecPied)
{
    TxPeintreGrille(*this, p).Peindre(avecPied);
    // Set once rows have been painted, not just read; a paint that shows only a message leaves it
    // as it was.
    if (FSource && FSource->NbLignesLues() > 0)
        FLignesPeintes = true;
}

} // namespace zov
