/*
 * Lets the user pick an image file in a modal window, with shortcuts on the left, a grid of tiles
 * in the middle and a preview on the right. Free functions compute the geometry, and painting and
 * mouse handling call the same ones, so a click meets what was drawn. Ouvrir lists a folder into
 * FTout, Filtrer reduces it to FVue, and the grid receives that same list, so a tile index is also
 * an index into FVue. Painting decodes no picture: a single-shot timer fills a shared cache in
 * short slices and the grid reads from it. The result leaves through FChoisiFichier, set just
 * before the dialog ends with mrOk.
 */
#include "ui/designer/Images.h"

#include "core/Types.h"
#include "report/templates/Catalogue.h"
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/MiniaturesImages.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

namespace {

// The last folder browsed, shared by all the windows of the process. Ouvrir and Choisir write it,
// Preparer reads it to pick the starting folder, and Oublier empties it.
QString DernierDossier;

const QColor Encre(0x1B, 0x23, 0x2E), Terne(0x6A, 0x76, 0x85), Grise(0xC9, 0xD1, 0xDA), Filet(0xE4, 0xE8, 0xED),
    Pale(0xFA, 0xFB, 0xFC), Fond(0xF4, 0xF6, 0xF8), Choix(0xE8, 0xF1, 0xFB), Survol(0xEE, 0xF3, 0xF9),
    Accent(0x1F, 0x6F, 0xC4), RougeEchec(0xC9, 0x28, 0x28);

TColor T(const QColor& c) { return Rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

// Gives a font sized in pixels from points at 96 per inch: 9 points make 12 pixels at scale 1 and
// 15 at 1.25. The pixel size is set after PoserPolice so that it prevails, and is at least 1
// because Qt refuses a size of zero.
QFont Police(double points, bool demiGras, double echelle)
{
    QFont f;
    PoserPolice(f, PoliceTexte(), points, false, echelle);
    f.setPixelSize(std::max(1, int(std::nearbyint(points * 96 / 72 * echelle))));
    if (demiGras)
        f.setWeight(QFont::DemiBold);
    return f;
}

// The painter's state is saved and restored, so callers keep their own pen, brush and antialiasing
// between two shapes.
void Arrondi(QPainter& p, const QRect& r, int rayon, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(r), rayon, rayon);
    p.restore();
}

void Cerner(QPainter& p, const QRectF& r, int rayon, const QColor& c, double epaisseur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, epaisseur));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the middle of a 1-pixel stroke on the middle of the pixels, which
    // keeps the line sharp and inside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
    p.restore();
}

void Glyphe(QPainter& p, int code, const QRect& r, int hauteur, const QColor& c) { DessinerGlyphe(p, code, r, hauteur, T(c)); }

void PeindreDossier(QPainter& p, const QRect& r)
{
    // Every size follows the cell: a 104-pixel square gives a folder 81 wide and 62 high, with a
    // tab step t of 8, a radius q of 3 and a highlight h of 2. The shapes are laid back to front,
    // tab, back, front, then highlight, so their order matters.
    const int W = int(std::nearbyint(r.width() * 0.78)), H = int(std::nearbyint(r.height() * 0.6));
    const int x = r.left() + (r.width() - W) / 2, y = r.top() + (r.height() - H) / 2;
    const int t = std::max(3, H / 7), q = std::max(2, W / 22), g = H > 15 ? H / 16 : 1, h = std::max(1, H / 30);
    Arrondi(p, QRect(x, y, 2 * W / 5, 2 * t), q, QColor(0xE6, 0xA6, 0x39));
    Arrondi(p, QRect(x, y + t, W, H - t), q, QColor(0xE6, 0xA6, 0x39));
    const QRect devant(x, y + 2 * t + g, W, H - 2 * t - g);
    Arrondi(p, devant, q, QColor(0xF8, 0xCD, 0x5A));
    p.fillRect(QRect(devant.left() + q, devant.top(), devant.width() - 2 * q, h), QColor(0xFB, 0xDF, 0x92));
}

// Control characters count as blanks too, so they are trimmed at a line cut like spaces.
bool EstBlanc(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }
QString SansBlancsFinaux(QString s)
{
    while (!s.isEmpty() && EstBlanc(s.back()))
        s.chop(1);
    return s;
}

// A painted area whose painting and mouse are its window's.
// A painted box of the picker, named for the tests.
TxBoiteConcepteur* Boite(QWidget* parent, const char* nom)
{
    auto* b = new TxBoiteConcepteur(parent);
    b->setObjectName(QString::fromLatin1(nom));
    return b;
}

} // namespace

// Turns a design length into pixels. Each length is rounded by itself before being added, so two
// places that must line up have to add the same terms: Mesurer(12) + Mesurer(34) may differ by a
// pixel from Mesurer(46).
int Mesurer(int n, double echelle) { return ArrondiPair(n * echelle); }

// ---------------------------------------------------------------- grid geometry

TxMesuresGrille MesuresGrille(int largeur, double e)
{
    TxMesuresGrille m;
    m.LargeurTuile = Mesurer(128, e);
    m.HauteurTuile = Mesurer(154, e);
    m.Marge = Mesurer(12, e);
    m.Ecart = Mesurer(6, e);
    m.Cote = Mesurer(104, e);
    m.HautImage = Mesurer(8, e);
    // One gap is added to the width because the last column has none after it. At scale 1 and 480
    // pixels: (480 - 24 + 6) / 134 gives 3 columns. The floor of 1 keeps the divisions by Colonnes
    // valid in a very narrow grid.
    m.Colonnes = std::max(1, (largeur - 2 * m.Marge + m.Ecart) / (m.LargeurTuile + m.Ecart));
    const int reste = largeur - 2 * m.Marge - m.Colonnes * m.LargeurTuile - (m.Colonnes - 1) * m.Ecart;
    // The width left over is shared among the tiles, up to a third of a tile each. In the
    // 480-pixel case 60 pixels remain, so each tile goes from 128 to 148; with a single column in
    // 250 pixels the cap holds it at 170 and the rest stays empty on the right.
    if (reste > 0)
        m.LargeurTuile += std::min(reste / m.Colonnes, m.LargeurTuile / 3);
    return m;
}

// Gives the tile's place in the viewport. With defilement at 0 the result is in content
// coordinates, which DefilementPourVoir relies on.
QRect TxMesuresGrille::RectTuile(int i, int defilement) const
{
    const int g = (i % Colonnes) * (LargeurTuile + Ecart) + Marge;
    const int h = (i / Colonnes) * (HauteurTuile + Ecart) + Marge - defilement;
    return QRect(g, h, LargeurTuile, HauteurTuile);
}

int TxMesuresGrille::HauteurContenu(int nombre) const
{
    // An empty list has no height at all, not two margins.
    if (nombre <= 0)
        return 0;
    // Rounds up to whole rows: 7 tiles on 3 columns take 3 rows, so at scale 1 the content is 24 +
    // 3 * 154 + 2 * 6 = 498 pixels high.
    const int lignes = (nombre + Colonnes - 1) / Colonnes;
    return 2 * Marge + lignes * HauteurTuile + (lignes - 1) * Ecart;
}

// The inverse of RectTuile: the index of the tile under a viewport point, or -1 over a margin, a
// gap, the space right of the last column or the empty end of the last row.
int TxMesuresGrille::TuileSous(int x, int y, int defilement, int nombre) const
{
    const int xx = x - Marge, yy = y + defilement - Marge;
    // Tested before dividing, since integer division rounds toward zero: a point 5 pixels into the
    // left margin would otherwise fall in column 0.
    if (xx < 0 || yy < 0)
        return -1;
    const int c = xx / (LargeurTuile + Ecart), l = yy / (HauteurTuile + Ecart);
    if (c >= Colonnes || xx % (LargeurTuile + Ecart) >= LargeurTuile || yy % (HauteurTuile + Ecart) >= HauteurTuile)
        return -1;
    const int i = l * Colonnes + c;
    return i < nombre ? i : -1;
}

// Gives whole rows, both bounds included. With 3 columns, a pitch of 160, a scroll of 200 and a
// height of 500, rows 1 to 4 are touched, hence tiles 3 to 14 before the bounds are cut to the
// list. An empty list yields 0 and -1, so a loop from premier to dernier does nothing.
void TxMesuresGrille::TuilesVisibles(int nombre, int defilement, int hauteur, int& premier, int& dernier) const
{
    const int pas = HauteurTuile + Ecart;
    premier = std::max(0, (defilement - Marge) / pas) * Colonnes;
    dernier = ((defilement + hauteur - Marge) / pas + 1) * Colonnes - 1;
    premier = std::min(premier, nombre);
    dernier = std::min(dernier, nombre - 1);
}

int TxMesuresGrille::BornerDefilement(int nombre, int defilement, int hauteur) const
{
    // When the content is shorter than the view the inner minimum is negative, and the outer
    // maximum brings it back to 0: 498 pixels of content in a view of 500 give no scroll.
    return std::max(0, std::min(defilement, HauteurContenu(nombre) - hauteur));
}

// Moves the scroll by the least that shows tile i with a margin around it. At scale 1, tile 7 on 3
// columns starts at 332, so a 400-pixel view scrolled to 0 moves to 332 + 154 + 12 - 400 = 98. An
// index outside the list changes nothing but the clamping.
int TxMesuresGrille::DefilementPourVoir(int i, int nombre, int defilement, int hauteur) const
{
    if (i >= 0 && i < nombre) {
        const QRect r = RectTuile(i, 0);
        if (r.top() - Marge < defilement)
            defilement = r.top() - Marge;
        else if (defilement + hauteur < r.top() + r.height() + Marge)
            defilement = r.top() + r.height() + Marge - hauteur;
    }
    return BornerDefilement(nombre, defilement, hauteur);
}

// Gives the tile a navigation key leads to from tile c, or -1 for an empty list. With no valid
// current tile, whatever the key, the answer is the first tile.
int IndiceApresTouche(int c, int n, int colonnes, int lignes, int touche)
{
    if (n <= 0)
        return -1;
    colonnes = std::max(1, colonnes);
    lignes = std::max(1, lignes);
    if (c < 0 || c >= n)
        return 0;
    switch (touche) {
    // Keeps the column when a page would pass the top: from tile 7 on 3 columns and 4 rows, 7 - 12
    // is negative and the answer is tile 1.
    case Qt::Key_PageUp: return std::max(c - colonnes * lignes, c % colonnes);
    case Qt::Key_PageDown: {
        // Goes a page down, then back row by row until inside the list. With 11 tiles, 3 columns
        // and 2 rows, tile 7 aims at 13 and settles on 10. Tile 8 falls back on itself, and the
        // last tile is taken. The loop ends because c itself is in the list.
        int p = c + colonnes * lignes;
        while (p >= n)
            p -= colonnes;
        return p > c ? p : n - 1;
    }
    case Qt::Key_End: return n - 1;
    case Qt::Key_Home: return 0;
    case Qt::Key_Left: return std::max(0, c - 1);
    case Qt::Key_Up: return c - colonnes >= 0 ? c - colonnes : c;
    case Qt::Key_Right: return std::min(n - 1, c + 1);
    case Qt::Key_Down:
        if (c + colonnes < n)
            return c + colonnes;
        // Above a short last row, Down goes to the last tile even though no tile is straight
        // below: with 11 tiles on 3 columns, 8 leads to 10. On the last row it stays put.
        return c / colonnes < (n - 1) / colonnes ? n - 1 : c;
    default: return c;
    }
}

// ---------------------------------------------------------------- window geometry

TxDispositionImages DisposerImages(const QRect& c, double e)
{
    // Cuts the window into its areas, all in window coordinates; whoever places or paints a child
    // must subtract that child's own origin. At 1000 by 620 and scale 1 the header takes 58 rows,
    // the footer 60, the side columns 216 and 280, which leaves a grid of 504 by 502.
    const auto S = [e](int n) { return Mesurer(n, e); };
    const int L = c.left(), T0 = c.top(), R = c.left() + c.width(), B = c.top() + c.height();
    // Takes edges rather than sizes, with right and bottom excluded, so neighbouring areas share
    // an edge value without overlapping.
    const auto Rect = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    TxDispositionImages d;
    d.Haut = Rect(L, T0, R, T0 + S(58));
    d.Bas = Rect(L, B - S(60), R, B);
    const int haut = T0 + S(58), bas = B - S(60);
    d.Raccourcis = Rect(L, haut, L + S(216), bas);
    d.Apercu = Rect(R - S(280), haut, R, bas);
    d.Grille = Rect(L + S(216), haut, R - S(280), bas);
    const int y = T0 + (S(58) - S(34)) / 2;
    d.Remonter = Rect(L + S(12), y, L + S(12) + S(34), y + S(34));
    d.Recherche = Rect(R - S(12) - S(260), y, R - S(12), y + S(34));
    d.Fil = Rect(L + S(12) + S(34) + S(8), y, R - S(12) - S(260) - S(12), y + S(34));
    d.SaisieRecherche = Rect(R - S(12) - S(260) + S(34), y + S(7), R - S(12) - S(10), y + S(34) - S(7));
    const int v = bas + (S(60) - S(34)) / 2;
    d.Valider = Rect(R - S(12) - S(112), v, R - S(12), v + S(34));
    d.Annuler = Rect(R - S(12) - S(112) - S(8) - S(112), v, R - S(12) - S(112) - S(8), v + S(34));
    // Reads d.Annuler, so it has to come after it: the status text ends 12 design pixels before
    // that button.
    d.Etat = Rect(L + S(12) + S(4), bas, d.Annuler.left() - S(12), B);
    return d;
}

// Index of the first path segment to show, 0 when all fit. Segments are kept from the end, since
// the last is the current folder. With widths 80, 90 and 70, chevrons of 16 and an ellipsis of 20,
// the whole needs 272: a room of 220 gives 1 (212 used), a room of 200 gives 2.
int PremierSegmentVisible(const QVector<int>& largeurs, int disponible, int ellipse, int chevron)
{
    const int n = int(largeurs.size());
    if (n == 0)
        return 0;
    int total = (n - 1) * chevron;
    for (int l : largeurs)
        total += l;
    if (total <= disponible)
        return 0;
    int premier = n - 1;
    int utilise = ellipse + chevron + largeurs[premier];
    // Stops at 1, because showing segment 0 too would mean that everything fits, and that was
    // ruled out above.
    while (premier >= 2 && utilise + largeurs[premier - 1] + chevron <= disponible) {
        --premier;
        utilise += largeurs[premier] + chevron;
    }
    return std::max(1, premier);
}

// Places the path's segments inside boite, measured with the font of m. Painting and mouse
// handlers must pass the same font, or clicks would fall beside the words. Chevrons[i] stands
// before segment i; hidden items keep an empty rectangle, which painting and hit testing skip.
TxPlaceFil PlacerFil(const QFontMetrics& m, const QRect& boite, const QVector<report::TxSegmentFil>& segments, double e)
{
    const int p = Mesurer(6, e), q = Mesurer(4, e), c = Mesurer(16, e);
    QVector<int> largeurs;
    for (const report::TxSegmentFil& s : segments)
        largeurs << m.horizontalAdvance(s.Libelle) + 2 * p;
    const int ellipse = m.horizontalAdvance(QStringLiteral("…")) + 2 * p;
    TxPlaceFil f;
    f.Premier = PremierSegmentVisible(largeurs, boite.width() - 2 * p, ellipse, c);
    f.Segments.resize(segments.size());
    f.Chevrons.resize(segments.size());
    int x = boite.left() + p;
    const int haut = boite.top(), bas = boite.top() + boite.height();
    if (f.Premier > 0) {
        f.Ellipse = QRect(x, haut + q, ellipse, bas - q - haut - q);
        x += ellipse;
        // Index 0 is free for the ellipsis's chevron, since segment 0 is hidden here and has no
        // chevron of its own.
        f.Chevrons[0] = QRect(x, haut, c, boite.height());
        x += c;
    }
    for (int i = f.Premier; i < segments.size(); ++i) {
        if (i > f.Premier) {
            f.Chevrons[i] = QRect(x, haut, c, boite.height());
            x += c;
        }
        // The last segment is shown even when too wide for the box, so its right edge is cut to
        // the box; PeindreHaut then elides its text to that width.
        const int droite = std::min(x + largeurs[i], boite.left() + boite.width() - p);
        f.Segments[i] = QRect(x, haut + q, droite - x, bas - q - haut - q);
        x += largeurs[i];
    }
    return f;
}

// Names the header item under a point in window coordinates: -2 the button to the parent folder,
// -3 the ellipsis, 0 and up a path segment, -1 nothing. CibleHaut and PeindreHaut use the same
// codes.
int ElementHautSous(const TxDispositionImages& d, const TxPlaceFil& fil, const QPoint& p)
{
    if (d.Remonter.contains(p))
        return -2;
    if (!fil.Ellipse.isEmpty() && fil.Ellipse.contains(p))
        return -3;
    for (int i = 0; i < fil.Segments.size(); ++i)
        if (!fil.Segments[i].isEmpty() && fil.Segments[i].contains(p))
            return i;
    return -1;
}

// Turns a header item into the folder to open, and sets aChoisir to the child to select there, so
// that going up leaves the user on the folder just left. An empty result means that nothing is to
// be opened.
QString CibleHaut(int element, const TxPlaceFil& fil, const QVector<report::TxSegmentFil>& segments, const QString& dossier,
                  QString& aChoisir)
{
    aChoisir.clear();
    // The ellipsis opens the nearest hidden ancestor: with Premier at 2 it opens segment 1 and
    // selects segment 2. The upper bound protects the access to segments[fil.Premier].
    if (element == -3 && fil.Premier >= 1 && fil.Premier < segments.size()) {
        aChoisir = segments[fil.Premier].Chemin;
        return segments[fil.Premier - 1].Chemin;
    }
    if (element == -2 && dossier != report::CePC) {
        aChoisir = dossier;
        return report::DossierParent(dossier);
    }
    // The last segment is left out since it is the folder already open; it also has no child at
    // element + 1.
    if (element >= 0 && element < segments.size() - 1) {
        aChoisir = segments[element + 1].Chemin;
        return segments[element].Chemin;
    }
    return {};
}

QVector<QRect> RectsRaccourcis(const QRect& colonne, const QVector<report::TxRaccourci>& raccourcis, double e)
{
    QVector<QRect> r;
    int y = colonne.top() + Mesurer(40, e);
    for (const report::TxRaccourci& x : raccourcis) {
        // The 13 extra pixels before a group hold the separator, which PeindreRaccourcis draws 8
        // above the row. At scale 1 the first row starts at 40, or at 53 if it opens a group, and
        // the rows follow every 34 pixels.
        if (x.DebutGroupe)
            y += Mesurer(13, e);
        r << QRect(colonne.left() + Mesurer(8, e), y, colonne.width() - 2 * Mesurer(8, e), Mesurer(32, e));
        y += Mesurer(32, e) + Mesurer(2, e);
    }
    return r;
}

int RaccourciSous(const QVector<QRect>& lignes, const QPoint& p)
{
    for (int i = 0; i < lignes.size(); ++i)
        if (lignes[i].contains(p))
            return i;
    return -1;
}

// The preview box is as high as it is wide until that passes half the column. At scale 1 a column
// of 280 by 502 gives 248 by 248, and one 342 high gives 248 by 171.
QRect RectApercu(const QRect& colonne, double e)
{
    const int a = Mesurer(16, e);
    const int w = std::max(0, colonne.width() - 2 * a);
    const int h = std::min(w, std::max(colonne.height() / 2, Mesurer(80, e)));
    return QRect(colonne.left() + a, colonne.top() + Mesurer(44, e), w, h);
}

// Breaks texte into at most n lines no wider than largeur, the last one ending in an ellipsis if
// text is left over. No room or no line allowed gives an empty list.
QStringList CouperLignes(const QFontMetrics& m, const QString& texte, int largeur, int n)
{
    QStringList r;
    if (n <= 0 || largeur <= 0)
        return r;
    QString reste = texte;
    const auto tient = [&](const QString& s) { return m.horizontalAdvance(s) <= largeur; };
    while (!reste.isEmpty()) {
        if (tient(reste)) {
            r << reste;
            break;
        }
        // The last line allowed: characters are dropped from the end until the text and its
        // ellipsis fit. Trailing blanks go first, so the ellipsis touches the last word; k may
        // reach 0, leaving the ellipsis alone.
        if (r.size() == n - 1) {
            int k = int(reste.size());
            while (k > 0 && !tient(SansBlancsFinaux(reste.left(k)) + u'…'))
                --k;
            r << SansBlancsFinaux(reste.left(k)) + u'…';
            break;
        }
        // Starts from 1 without measuring, so every line takes at least one character and the
        // outer loop ends even when largeur is narrower than a letter.
        int k = 1;
        while (k < reste.size() && tient(reste.left(k + 1)))
            ++k;
        int b = k;
        // Looks back for a separator and breaks just after it, which suits file names without
        // spaces. If 12 characters fit, "photo_vacances.png" becomes "photo_" and "vacances.png".
        // Without a separator the line is cut at k.
        for (int i = k; i >= 2; --i)
            if (QStringLiteral(" -./\\_").contains(reste[i - 1])) {
                b = i;
                break;
            }
        r << SansBlancsFinaux(reste.left(b));
        reste = reste.mid(b);
        while (!reste.isEmpty() && EstBlanc(reste.front()))
            reste.remove(0, 1);
    }
    return r;
}

// ---------------------------------------------------------------- the grid

TxGrilleImages::TxGrilleImages(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("Grille"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Tracking brings move events with no button down, which the hover tint needs. The opaque
    // attribute stops Qt from clearing the viewport, so paintEvent has to fill all of it.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A bar that came and went would change the viewport's width, and with it the number of
    // columns.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Replaces the whole list and returns to the top, or to the chosen tile. OnChoix is not called, so
// the caller refreshes what depends on the choice, as Filtrer does with MajChoix.
void TxGrilleImages::Definir(const report::TxEntreesImages& entrees, int choisi, const QString& texteVide)
{
    FEntrees = entrees;
    FTexteVide = texteVide;
    FSurvol = -1;
    FDefilement = 0;
    if (choisi < -1 || choisi >= FEntrees.size())
        choisi = -1;
    FChoisi = choisi;
    // Remembers to show the choice again at the next resize, because the viewport may not have its
    // real size yet when the list arrives.
    FMontrerChoix = choisi >= 0;
    if (choisi >= 0 && viewport()->height() > 0)
        FDefilement = Mesures().DefilementPourVoir(choisi, int(FEntrees.size()), 0, viewport()->height());
    MajBarre();
    viewport()->update();
}

// Selects tile i; an index outside the list clears the selection. OnChoix runs on a real change
// and after FChoisi is set, so the handler reads the new value.
void TxGrilleImages::Choisir(int i)
{
    if (i < -1 || i >= FEntrees.size())
        i = -1;
    if (i != FChoisi) {
        InvaliderTuile(FChoisi);
        FChoisi = i;
        InvaliderTuile(i);
        if (OnChoix)
            OnChoix();
    }
    // Done even when the choice is unchanged, which brings back a selected tile that was scrolled
    // out of view.
    if (FChoisi >= 0)
        Defiler(Mesures().DefilementPourVoir(FChoisi, int(FEntrees.size()), FDefilement, viewport()->height()));
}

void TxGrilleImages::Visibles(int& premier, int& dernier) const
{
    Mesures().TuilesVisibles(int(FEntrees.size()), FDefilement, viewport()->height(), premier, dernier);
}

void TxGrilleImages::InvaliderTuile(int i)
{
    if (i >= 0 && i < FEntrees.size())
        viewport()->update(Mesures().RectTuile(i, FDefilement));
}

void TxGrilleImages::MajBarre()
{
    const TxMesuresGrille m = Mesures();
    FDefilement = m.BornerDefilement(int(FEntrees.size()), FDefilement, viewport()->height());
    // Setting the bar's range and value makes Qt call scrollContentsBy. The flag keeps that call
    // from reading back a half-updated bar: FDefilement is the reference and the bar follows it.
    FDansBarre = true;
    verticalScrollBar()->setRange(0, std::max(0, m.HauteurContenu(int(FEntrees.size())) - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(0, viewport()->height()));
    verticalScrollBar()->setSingleStep((m.HauteurTuile + m.Ecart) / 3);
    verticalScrollBar()->setValue(FDefilement);
    FDansBarre = false;
}

// The common path of wheel, bar and keyboard scrolling. Returning when nothing moves avoids
// useless repaints and keeps OnDefile for real moves, where it sets off the loading of the newly
// visible thumbnails.
void TxGrilleImages::Defiler(int position)
{
    position = Mesures().BornerDefilement(int(FEntrees.size()), position, viewport()->height());
    if (position == FDefilement)
        return;
    FDefilement = position;
    MajBarre();
    viewport()->update();
    if (OnDefile)
        OnDefile();
}

void TxGrilleImages::scrollContentsBy(int, int)
{
    if (!FDansBarre)
        Defiler(verticalScrollBar()->value());
}

void TxGrilleImages::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Applies the reveal left pending by Definir, once. Later resizes leave the scroll where the
    // user put it, apart from the clamping in MajBarre.
    if (FMontrerChoix && viewport()->height() > 0 && FChoisi >= 0) {
        FDefilement = Mesures().DefilementPourVoir(FChoisi, int(FEntrees.size()), FDefilement, viewport()->height());
        FMontrerChoix = false;
    }
    MajBarre();
    viewport()->update();
}

void TxGrilleImages::mousePressEvent(QMouseEvent* e)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const QPoint p = viewport()->mapFrom(this, e->position().toPoint());
    const int i = Mesures().TuileSous(p.x(), p.y(), FDefilement, int(FEntrees.size()));
    // A press in a gap or a margin keeps the current selection.
    if (i >= 0)
        Choisir(i);
}

void TxGrilleImages::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = viewport()->mapFrom(this, e->position().toPoint());
    const int i = Mesures().TuileSous(p.x(), p.y(), FDefilement, int(FEntrees.size()));
    // Repaints just the tile left and the tile entered, and nothing while the pointer stays within
    // one tile.
    if (i != FSurvol) {
        InvaliderTuile(FSurvol);
        FSurvol = i;
        InvaliderTuile(i);
    }
}

void TxGrilleImages::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = viewport()->mapFrom(this, e->position().toPoint());
    // The test on FChoisi comes first because TuileSous answers -1 in a gap, which would equal an
    // empty selection and open nothing's tile.
    if (FChoisi >= 0 && Mesures().TuileSous(p.x(), p.y(), FDefilement, int(FEntrees.size())) == FChoisi && OnOuvrir)
        OnOuvrir();
}

void TxGrilleImages::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::BackButton && OnRemonter)
        OnRemonter();
}

void TxGrilleImages::leaveEvent(QEvent*)
{
    if (FSurvol >= 0) {
        InvaliderTuile(FSurvol);
        FSurvol = -1;
    }
}

void TxGrilleImages::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // Enter is consumed even with no tile chosen, so it goes no further up to the dialog.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (FChoisi >= 0 && OnOuvrir)
            OnOuvrir();
        return;
    }
    // Qt numbers the keys from Home to PageDown in one run, arrows included, so a range test
    // covers all eight. With Alt they go to the base class, which leaves Alt+Up to the window.
    if (k >= Qt::Key_Home && k <= Qt::Key_PageDown && !(e->modifiers() & Qt::AltModifier)) {
        const TxMesuresGrille m = Mesures();
        const int lignes = std::max(1, viewport()->height() / (m.HauteurTuile + m.Ecart));
        Choisir(IndiceApresTouche(FChoisi, int(FEntrees.size()), m.Colonnes, lignes, k));
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TxGrilleImages::wheelEvent(QWheelEvent* e)
{
    const TxMesuresGrille m = Mesures();
    // One wheel notch is 120 units and moves three quarters of a row: 120 pixels at scale 1, where
    // a row takes 160. Turning up gives a positive delta, hence the subtraction; Defiler clamps
    // the result.
    Defiler(FDefilement - int(std::lround(e->angleDelta().y() / 120.0 * (m.HauteurTuile + m.Ecart) * 0.75)));
    e->accept();
}

void TxGrilleImages::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // The frame of the chosen tile is thicker with the focus, so gaining or losing it means
    // painting that tile again.
    InvaliderTuile(FChoisi);
}

void TxGrilleImages::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    InvaliderTuile(FChoisi);
}

// Paints one tile in layers: tint, picture, badge, then name. The selection takes precedence over
// the hover tint.
void TxGrilleImages::PeindreTuile(QPainter& p, const QRect& r, const TxMesuresGrille& m, int i)
{
    const report::TxEntreeImage& e = FEntrees[i];
    const auto S = [this](int n) { return Mesurer(n, FEchelle); };
    if (i == FChoisi) {
        Arrondi(p, r, S(7), Choix);
        if (hasFocus())
            Cerner(p, QRectF(r).adjusted(1, 1, -1, -1), S(7), Accent, 2 * FEchelle);
        else
            Cerner(p, r, S(7), Accent, 1);
    } else if (i == FSurvol) {
        Arrondi(p, r, S(7), Survol);
    }
    // The picture square keeps its size when MesuresGrille has widened the tile; it is merely
    // centred in it.
    const QRect carre(r.left() + (r.width() - m.Cote) / 2, r.top() + m.HautImage, m.Cote, m.Cote);
    if (e.Sorte == report::seLecteur) {
        Glyphe(p, GlypheDisque, carre, S(52), Terne);
    } else if (e.Sorte == report::seDossier) {
        PeindreDossier(p, carre);
    } else {
        // A null picture has two meanings: with echec false it has not been loaded yet and gets
        // the grey placeholder, with echec true its decoding failed and it gets the red glyph.
        bool echec = false;
        const QImage mini = MiniatureDe ? MiniatureDe(i, echec) : QImage();
        if (!mini.isNull()) {
            const QPoint o(carre.left() + (carre.width() - mini.width()) / 2, carre.top() + (carre.height() - mini.height()) / 2);
            p.drawImage(o, mini);
            p.setPen(Filet);
            p.setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's size, so starting at
            // o - 1 with size + 1 draws it just outside the picture: a 10-pixel image at 5 gets
            // its lines at 4 and 15.
            p.drawRect(QRect(o - QPoint(1, 1), mini.size() + QSize(1, 1)));
        } else {
            const QRect place = carre.adjusted(S(12), S(12), -S(12), -S(12));
            Arrondi(p, place, S(4), Pale);
            Cerner(p, place, S(4), Filet, 1);
            Glyphe(p, echec ? GlypheErreur : GlypheImage, place, S(28), echec ? RougeEchec : Grise);
        }
        // Decided from the file name alone, so the badge shows before the thumbnail is there.
        if (!report::EstImageImprimable(e.Nom)) {
            const QFont f = Police(7.5, true, FEchelle);
            p.setFont(f);
            const int w = QFontMetrics(f).horizontalAdvance(QStringLiteral("GIF")) + S(10), h = S(17);
            const QRect badge(carre.right() + 1 - S(2) - w, carre.bottom() + 1 - S(2) - h, w, h);
            Arrondi(p, badge, S(4), Terne);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("GIF"));
        }
    }
    const QFont f = Police(9, false, FEchelle);
    p.setFont(f);
    p.setPen(Encre);
    const QFontMetrics fm(f);
    // QRect's right and bottom are the last pixels inside, hence the + 1 and - 1 that turn them
    // into edges.
    const QRect zone(r.left() + S(6), carre.bottom() + 1 + S(6), r.width() - 2 * S(6), r.bottom() + 1 - S(4) - carre.bottom() - 1 - S(6));
    int y = zone.top();
    for (const QString& l : CouperLignes(fm, e.Nom, zone.width(), 2)) {
        p.drawText(QRect(zone.left(), y, zone.width(), fm.height()), Qt::AlignHCenter | Qt::TextSingleLine, l);
        y += fm.height();
    }
}

void TxGrilleImages::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    p.fillRect(client, Qt::white);
    const auto S = [this](int n) { return Mesurer(n, FEchelle); };
    if (FEntrees.isEmpty()) {
        const int centre = client.center().y();
        Glyphe(p, GlypheImage, QRect(0, centre - S(70), client.width(), S(56)), S(40), Grise);
        const QFont f = Police(9.5, false, FEchelle);
        p.setFont(f);
        p.setPen(Terne);
        const QFontMetrics fm(f);
        int y = centre;
        // The width is at least 40 pixels, so the message can still be broken into lines in a very
        // narrow view.
        for (const QString& l : CouperLignes(fm, FTexteVide, std::max(40, client.width() - S(48)), 3)) {
            p.drawText(QRect(0, y, client.width(), fm.height()), Qt::AlignHCenter | Qt::TextSingleLine, l);
            y += fm.height();
        }
        return;
    }
    const TxMesuresGrille m = Mesures();
    int premier = 0, dernier = -1;
    // Limits the painting to the rows in view, so its cost does not grow with the folder's size.
    m.TuilesVisibles(int(FEntrees.size()), FDefilement, client.height(), premier, dernier);
    for (int i = premier; i <= dernier; ++i)
        PeindreTuile(p, m.RectTuile(i, FDefilement), m, i);
}

// ---------------------------------------------------------------- the window

TFImages::TFImages() : TxFenetreDialogue(QApplication::activeWindow())
{
    setObjectName(QStringLiteral("Images"));
    setWindowTitle(QStringLiteral("Choisir une image"));
    HabillerFenetre(this, T(Fond));
    // 96 pixels per inch is scale 1, so 144 gives 1.5. It is set before the first Mesurer or
    // Police of this constructor, which all depend on it.
    FEchelle = std::max(0.5, PixelsParPouce(this) / 96.0);
    setMinimumSize(Mesurer(780, FEchelle), Mesurer(460, FEchelle));
    auto* haut = Boite(this, "PeintHaut");
    haut->Peindre = [this](QPainter& p, const QRect&) { PeindreHaut(p); };
    haut->Appui = [this](QMouseEvent* e) {
        if (e->button() != Qt::LeftButton)
            return;
        // The event's position is relative to the header box while the layout is in window
        // coordinates, so the header's origin is added before the test.
        const QPoint pt = e->position().toPoint() + FDisposition.Haut.topLeft();
        // The semibold 9-point font is the one PeindreHaut measures with; a change in one place
        // has to be made in all three.
        const TxPlaceFil fil = PlacerFil(QFontMetrics(Police(9, true, FEchelle)), FDisposition.Fil, FFil, FEchelle);
        QString choisir;
        const QString cible = CibleHaut(ElementHautSous(FDisposition, fil, pt), fil, FFil, FDossier, choisir);
        if (!cible.isEmpty())
            Ouvrir(cible, choisir);
    };
    haut->Deplacement = [this, haut](QMouseEvent* e) {
        const QPoint pt = e->position().toPoint() + FDisposition.Haut.topLeft();
        const int s = ElementHautSous(FDisposition, PlacerFil(QFontMetrics(Police(9, true, FEchelle)), FDisposition.Fil, FFil, FEchelle), pt);
        if (s != FSurvolHaut) {
            FSurvolHaut = s;
            haut->update();
        }
    };
    haut->Sortie = [this, haut] {
        if (FSurvolHaut != -1) {
            FSurvolHaut = -1;
            haut->update();
        }
    };
    FHaut = haut;
    auto* colonne = Boite(this, "PeintRaccourcis");
    colonne->Peindre = [this](QPainter& p, const QRect&) { PeindreRaccourcis(p); };
    colonne->Appui = [this, colonne](QMouseEvent* e) {
        if (e->button() != Qt::LeftButton)
            return;
        const int i = RaccourciSous(RectsRaccourcis(colonne->rect(), FRaccourcis, FEchelle), e->position().toPoint());
        if (i >= 0)
            Ouvrir(FRaccourcis[i].Chemin, {});
    };
    colonne->Deplacement = [this, colonne](QMouseEvent* e) {
        const int i = RaccourciSous(RectsRaccourcis(colonne->rect(), FRaccourcis, FEchelle), e->position().toPoint());
        if (i != FSurvolRaccourci) {
            FSurvolRaccourci = i;
            colonne->update();
        }
    };
    colonne->Sortie = [this, colonne] {
        if (FSurvolRaccourci != -1) {
            FSurvolRaccourci = -1;
            colonne->update();
        }
    };
    FColonne = colonne;
    auto* apercu = Boite(this, "PeintApercu");
    apercu->Peindre = [this](QPainter& p, const QRect&) { PeindreApercu(p); };
    FApercuVue = apercu;
    auto* bas = Boite(this, "PeintBas");
    bas->Peindre = [this](QPainter& p, const QRect&) { PeindreBas(p); };
    FBas = bas;

    // A child of the header without a frame of its own: PeindreHaut draws the box, the magnifier
    // and the focus line around it.
    FRecherche = new QLineEdit(haut);
    FRecherche->setObjectName(QStringLiteral("Recherche"));
    FRecherche->setFrame(false);
    FRecherche->setPlaceholderText(QStringLiteral("Rechercher dans ce dossier"));
    FRecherche->setFont(Police(9, false, FEchelle));
    connect(FRecherche, &QLineEdit::textChanged, this, [this] {
        // Typing filters and drops the selection. Ouvrir raises FSansFiltre while it clears the
        // field, or the new folder would first be filtered without the entry to select.
        if (!FSansFiltre)
            Filtrer({});
    });

    FGrille = new TxGrilleImages(this);
    FGrille->SetEchelle(FEchelle);
    // Looks in the cache and nothing more, since it runs during painting. An entry found with a
    // null image records a failed decoding; an entry not found leaves echec false, and Tick will
    // load it.
    FGrille->MiniatureDe = [this](int i, bool& echec) {
        echec = false;
        if (i < 0 || i >= FVue.size() || FVue[i].Sorte != report::seImage)
            return QImage();
        QImage m;
        if (CacheMiniatures().Lire(CleMiniature(FVue[i], FGrille->Mesures().Cote), m))
            echec = m.isNull();
        return m;
    };
    FGrille->OnChoix = [this] { MajChoix(); };
    FGrille->OnOuvrir = [this] { Ouvrir(); };
    FGrille->OnRemonter = [this] { Remonter(); };
    // Restarting the timer pushes it back 15 ms, so decoding waits for a short pause in the
    // scrolling.
    FGrille->OnDefile = [this] { FMinuterie->start(); };

    FValider = new TZov_Bouton(bas);
    FValider->setObjectName(QStringLiteral("Valider"));
    FValider->SetLibelle(QStringLiteral("Valider"));
    FValider->SetGlyphe(GlypheCoche);
    FValider->SetGenre(TxGenreBouton::gbPrimaire);
    // Stays disabled until MajChoix or FaireApercu finds a selection that can be chosen.
    FValider->setEnabled(false);
    FValider->OnClick = [this](QObject*) { ValiderClic(); };
    FAnnuler = new TZov_Bouton(bas);
    FAnnuler->setObjectName(QStringLiteral("Annuler"));
    FAnnuler->SetLibelle(QStringLiteral("Annuler"));
    FAnnuler->SetModalResult(mrCancel);
    setTabOrder(FRecherche, FGrille);
    setTabOrder(FGrille, FValider);
    setTabOrder(FValider, FAnnuler);

    FMinuterie = new QTimer(this);
    FMinuterie->setInterval(15);
    FMinuterie->setSingleShot(true);
    connect(FMinuterie, &QTimer::timeout, this, [this] { Tick(); });
    resize(Mesurer(1000, FEchelle), Mesurer(620, FEchelle));
    // Called directly because Qt holds back the resize event of a hidden window until it is shown,
    // and Preparer needs the grid laid out before that.
    Disposer();
    FGrille->setFocus();
}

TFImages::~TFImages() = default;

void TFImages::Oublier() { DernierDossier.clear(); }

void TFImages::Disposer()
{
    FDisposition = DisposerImages(QRect(0, 0, width(), height()), FEchelle);
    FHaut->setGeometry(FDisposition.Haut);
    FBas->setGeometry(FDisposition.Bas);
    FColonne->setGeometry(FDisposition.Raccourcis);
    FApercuVue->setGeometry(FDisposition.Apercu);
    FGrille->setGeometry(FDisposition.Grille);
    // The search field is a child of the header and the two buttons are children of the footer, so
    // each rectangle is moved from window coordinates to its parent's.
    const QRect s = FDisposition.SaisieRecherche.translated(-FDisposition.Haut.topLeft());
    const int h = FRecherche->sizeHint().height();
    FRecherche->setGeometry(s.left(), s.top() + (s.height() - h) / 2, s.width(), h);
    FValider->setGeometry(FDisposition.Valider.translated(0, -FDisposition.Bas.top()));
    FAnnuler->setGeometry(FDisposition.Annuler.translated(0, -FDisposition.Bas.top()));
    FHaut->update();
    FBas->update();
}

void TFImages::resizeEvent(QResizeEvent* e)
{
    TxFenetreDialogue::resizeEvent(e);
    // Disposer uses the children, so no layout is attempted before the grid exists.
    if (!FGrille)
        return;
    Disposer();
    // The preview depends on the box's size. It is redone by the timer, so dragging the window's
    // border does not decode the file at each step; FaireApercu returns at once if the size is the
    // same in the end.
    if (FInfo.Sorte == report::saImage) {
        FApercuAFaire = true;
        FMinuterie->start();
    }
}

// Fills the shortcuts, then opens the starting folder with the current file selected. Call it
// before showing the window: it gives FDossier, FFil and the grid their first content.
void TFImages::Preparer(const QString& dossierModeles, const QString& fichierActuel)
{
    FDossierModeles = Rogner(dossierModeles);
    const QString images = report::DossierConnu(report::dcImages);
    QString modeles, imagesModeles;
    // Without an existing template folder both paths stay empty and are passed on as such to
    // ListerRaccourcis.
    if (!FDossierModeles.isEmpty() && QFileInfo(FDossierModeles).isDir()) {
        modeles = FDossierModeles;
        const QString sous = QDir(FDossierModeles).filePath(QStringLiteral("images"));
        if (QFileInfo(sous).isDir())
            imagesModeles = sous;
    }
    FRaccourcis = report::ListerRaccourcis(images, imagesModeles, modeles, DossierConnu(report::dcBureau), DossierConnu(report::dcDocuments),
                                   report::ListerLecteurs());
    const auto existe = [](const QString& d) { return QFileInfo(d).isDir(); };
    QString actuel = report::CheminAbsolu(fichierActuel, FDossierModeles);
    if (!actuel.isEmpty() && !QFileInfo(actuel).isFile() && !FDossierModeles.isEmpty()) {
        // a stored file is found as the engine finds it
        const QString trouve = report::CheminSurDisque(actuel);
        if (!trouve.isEmpty())
            actuel = trouve;
    }
    const QString initial = report::DossierInitial(fichierActuel, FDossierModeles, DernierDossier, images, existe);
    // A file that is not on disk gives an empty selection, though its folder may still be the one
    // opened.
    Ouvrir(initial, !actuel.isEmpty() && QFileInfo(actuel).isFile() ? actuel : QString());
}

// Runs the picker and returns true with fichier filled when an image was validated. On cancel it
// returns false and fichier is empty, even if the caller passed a name in it. The path goes
// through CheminRelatif with the template folder, while FChoisiFichier holds the entry's own path.
bool TFImages::Choisir(const QString& dossierModeles, const QString& fichierActuel, QString& fichier)
{
    fichier.clear();
    auto f = std::make_unique<TFImages>();
    f->Preparer(dossierModeles, fichierActuel);
    f->resize(Mesurer(1020, f->FEchelle), Mesurer(660, f->FEchelle));
    CentrerFenetre(f.get());
    const int r = MontrerModal(f.get());
    // Kept after a cancel as well, so the next picker can start where the user stopped browsing.
    if (!f->FDossier.isEmpty())
        DernierDossier = f->FDossier;
    if (r != mrOk || f->FChoisiFichier.isEmpty())
        return false;
    fichier = report::CheminRelatif(f->FChoisiFichier, f->FDossierModeles);
    return true;
}

void TFImages::Ouvrir(const QString& dossier, const QString& aChoisir)
{
    // CePC marks the level above the drives and is not normalised like a path on disk. The
    // argument may refer to an entry of FVue, which Filtrer replaces below, so it is read here and
    // not afterwards.
    FDossier = Rogner(dossier) == report::CePC ? report::CePC : report::NormaliserDossier(dossier);
    FErreurDossier.clear();
    FTout = report::ListerDossier(FDossier, FErreurDossier);
    FFil = report::FilDuDossier(FDossier);
    DernierDossier = FDossier;
    // The field is cleared silently, and the single Filtrer call that follows applies both the
    // empty filter and the wanted selection.
    FSansFiltre = true;
    FRecherche->clear();
    FSansFiltre = false;
    Filtrer(aChoisir);
    FHaut->update();
    FColonne->update();
}

void TFImages::Filtrer(const QString& aChoisir)
{
    FVue = FiltrerEntrees(FTout, FRecherche->text());
    int indice = -1;
    if (!aChoisir.isEmpty())
        for (int i = 0; i < FVue.size() && indice < 0; ++i)
            if (report::MemeDossier(FVue[i].Chemin, aChoisir))
                indice = i;
    FGrille->Definir(FVue, indice, report::TexteGrilleVide(FRecherche->text(), FErreurDossier, FDossier == report::CePC));
    // Comes after Definir because it reads the grid's new selection; the timer is started last, to
    // load the thumbnails of the new view.
    MajChoix();
    FBas->update();
    FMinuterie->start();
}

// Points into FVue, so the pointer is valid until the next Filtrer; null when nothing is selected.
const report::TxEntreeImage* TFImages::EntreeChoisie() const
{
    const int i = FGrille->Choisi();
    return i >= 0 && i < FVue.size() ? &FVue[i] : nullptr;
}

void TFImages::MajChoix()
{
    const report::TxEntreeImage* e = EntreeChoisie();
    FInfo = e ? InfoDeEntree(*e, FDossierModeles) : report::TxInfoApercu{};
    // The old preview is dropped at once and the new one left to the timer, so moving through the
    // tiles with the arrow keys does not wait for each file to be decoded.
    FApercu = QImage();
    FApercuCle.clear();
    FApercuAFaire = FInfo.Sorte == report::saImage;
    if (FApercuAFaire)
        FMinuterie->start();
    FValider->setEnabled(EstChoisissable(FInfo));
    FApercuVue->update();
}

// Decodes the selected image for the preview box, then completes FInfo with what the decoding
// told. At scale 1 a box of 248 by 248 with 10 pixels off each side asks for a side of 228.
void TFImages::FaireApercu()
{
    // Lowered before the early returns, so that a selection which is no longer an image does not
    // leave the work pending.
    FApercuAFaire = false;
    const report::TxEntreeImage* e = EntreeChoisie();
    if (!e || FInfo.Sorte != report::saImage)
        return;
    const QRect boite = RectApercu(FApercuVue->rect(), FEchelle).adjusted(Mesurer(10, FEchelle), Mesurer(10, FEchelle),
                                                                          -Mesurer(10, FEchelle), -Mesurer(10, FEchelle));
    const int cote = std::max(16, std::min(boite.width(), boite.height()));
    const QString cle = CleMiniature(*e, cote);
    // The key is built from the entry and the side, so the same file at the same size is not
    // decoded twice in a row.
    if (cle == FApercuCle && !FApercu.isNull())
        return;
    int32_t l = 0, h = 0;
    bool tronquee = false;
    FApercu = ChargerMiniature(e->Chemin, cote, Pale, l, h, &tronquee);
    FApercuCle = cle;
    FInfo.Largeur = l;
    FInfo.Hauteur = h;
    FInfo.Lisible = !FApercu.isNull();
    FInfo.Tronquee = tronquee;
    // Checked again because the file may turn out to be unreadable, which was not known when
    // MajChoix set the button.
    FValider->setEnabled(EstChoisissable(FInfo));
    FApercuVue->update();
}

// Index of the next image whose thumbnail is missing from the cache, or -1 when none is left to
// load. It is given the visible range, and the wider one to load ahead.
int TFImages::ProchaineMiniature()
{
    const int cote = FGrille->Mesures().Cote;
    int premier = 0, dernier = -1;
    FGrille->Visibles(premier, dernier);
    TxCacheMiniatures& cache = CacheMiniatures();
    const int voulue = CapaciteVoulue(premier, dernier);
    // The shared cache grows but is not shrunk here. Too small for the visible range, it would
    // drop thumbnails still in view, and Tick would keep loading them again.
    if (voulue > cache.Capacite())
        cache.DefinirCapacite(voulue);
    int debut = 0, fin = -1;
    FenetrePrechargement(int(FVue.size()), premier, dernier, cache.Capacite(), debut, fin);
    return ChercherAFaire(premier, dernier, debut, fin, [&](int i) {
        if (FVue[i].Sorte != report::seImage)
            return false;
        // a look that leaves the order of the cache as it is
        return !cache.Contient(CleMiniature(FVue[i], cote));
    });
}

// One slice of background work: the pending preview first, then thumbnails until about 30 ms have
// passed. The timer is then set again, which lets the window handle its events between slices.
// With nothing missing it returns without restarting; a scroll, a filter, a new image selection or
// a resize starts it again.
void TFImages::Tick()
{
    FMinuterie->stop();
    QElapsedTimer montre;
    montre.start();
    if (FApercuAFaire)
        FaireApercu();
    const int cote = FGrille->Mesures().Cote;
    for (;;) {
        const int i = ProchaineMiniature();
        if (i < 0)
            return;
        int32_t l = 0, h = 0;
        // A failed decoding is stored too, as a null image. It therefore counts as done for
        // ProchaineMiniature, which would otherwise return the same file forever, and the grid
        // shows it as a failure.
        CacheMiniatures().Poser(CleMiniature(FVue[i], cote), ChargerMiniature(FVue[i].Chemin, cote, Qt::white, l, h));
        FGrille->InvaliderTuile(i);
        // Tested after the work, so each slice loads at least one thumbnail, however slow the
        // file.
        if (montre.elapsed() > 30)
            break;
    }
    FMinuterie->start();
}

// What Enter or a double click does on the selected tile: an image is validated, a folder or a
// drive is opened.
void TFImages::Ouvrir()
{
    const report::TxEntreeImage* e = EntreeChoisie();
    if (!e)
        return;
    if (e->Sorte == report::seImage)
        ValiderClic();
    else
        Ouvrir(e->Chemin, {});
}

void TFImages::ValiderClic()
{
    const report::TxEntreeImage* e = EntreeChoisie();
    // Tested again here, since a double click or Enter in the grid arrives without going through
    // the button and its enabled state.
    if (!e || !EstChoisissable(FInfo))
        return;
    // Set before done, because Choisir reads it as soon as the modal loop returns.
    FChoisiFichier = e->Chemin;
    done(mrOk);
}

void TFImages::Remonter()
{
    if (FDossier != report::CePC) {
        // A copy is needed: Ouvrir takes its arguments by reference and overwrites FDossier first,
        // so passing FDossier itself would look for the parent in its own list instead of the
        // folder just left.
        const QString quitte = FDossier;
        Ouvrir(report::DossierParent(FDossier), quitte);
    }
}

QString TFImages::TexteBas() const { return TexteEtatImages(FTout, FVue, FRecherche->text()); }

void TFImages::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // In the search field Backspace has to erase text, so it goes up a folder just when the focus
    // is elsewhere.
    if (k == Qt::Key_Backspace && !FRecherche->hasFocus()) {
        Remonter();
        return;
    }
    if (k == Qt::Key_Up && (e->modifiers() & Qt::AltModifier)) {
        Remonter();
        return;
    }
    if (k == Qt::Key_Escape) {
        FChoisiFichier.clear();
        done(mrCancel);
        return;
    }
    if (((k == Qt::Key_E || k == Qt::Key_F) && (e->modifiers() & Qt::ControlModifier)) || k == Qt::Key_F3) {
        FRecherche->setFocus();
        return;
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && FValider->isEnabled()) {
        ValiderClic();
        return;
    }
    TxFenetreDialogue::keyPressEvent(e);
}

bool TFImages::eventFilter(QObject* objet, QEvent* e)
{
    // the dialog sees every key of the application first, as a key preview
    auto* w = qobject_cast<QWidget*>(objet);
    // The filter also sees events meant for other windows, so keys count when their target is this
    // window or one of its children.
    const bool dedans = w && (w == this || isAncestorOf(w));
    if (e->type() == QEvent::KeyPress && dedans) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Down moves from the search field to the results and selects the first one if none is, so
        // a name can be typed and validated from the keyboard.
        if (objet == FRecherche && k->key() == Qt::Key_Down) {
            FGrille->setFocus();
            if (FGrille->Choisi() < 0 && !FVue.isEmpty())
                FGrille->Choisir(0);
            return true;
        }
        // Enter in the grid opens or validates, before the dialog's default
        if (objet == FGrille && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Ouvrir();
            return true;
        }
        // These keys are handed to the window before the focused child can use them. Returning
        // true ends the event there, so it is not handled a second time.
        if ((objet == FGrille && k->key() == Qt::Key_Backspace) || (k->key() == Qt::Key_Up && (k->modifiers() & Qt::AltModifier))
            || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    // The header paints the frame of the search field, so a change of focus there has to repaint
    // the header.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && objet == FRecherche)
        FHaut->update();
    return TxFenetreDialogue::eventFilter(objet, e);
}

// ---------------------------------------------------------------- painted areas

void TFImages::PeindreHaut(QPainter& p)
{
    const auto S = [this](int n) { return Mesurer(n, FEchelle); };
    // Shifts the painter so that the window coordinates of FDisposition can be used as they are in
    // the header's own widget.
    p.translate(-FDisposition.Haut.topLeft());
    const QRect& h = FDisposition.Haut;
    p.fillRect(h, Qt::white);
    p.fillRect(QRect(h.left(), h.bottom(), h.width(), 1), Filet);
    const int r = S(4);
    const bool monter = FDossier != report::CePC;
    if (monter && FSurvolHaut == -2)
        Arrondi(p, FDisposition.Remonter, r, Survol);
    Glyphe(p, GlypheFlecheHaut, FDisposition.Remonter, S(16), monter ? Encre : Grise);
    Arrondi(p, FDisposition.Fil, r, Qt::white);
    Cerner(p, FDisposition.Fil, r, Grise, 1);
    const QFont demi = Police(9, true, FEchelle), normale = Police(9, false, FEchelle);
    // Measured in semibold for all the segments, although just the last is drawn so: the others
    // then have room to spare, and the places agree with those of the mouse handlers.
    const TxPlaceFil fil = PlacerFil(QFontMetrics(demi), FDisposition.Fil, FFil, FEchelle);
    if (!fil.Ellipse.isEmpty()) {
        if (FSurvolHaut == -3)
            Arrondi(p, fil.Ellipse, r, Survol);
        p.setFont(normale);
        p.setPen(Encre);
        p.drawText(fil.Ellipse, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("…"));
    }
    for (int i = 0; i < FFil.size(); ++i) {
        if (!fil.Chevrons[i].isEmpty())
            Glyphe(p, GlypheChevronDroite, fil.Chevrons[i], S(9), Terne);
        if (fil.Segments[i].isEmpty())
            continue;
        const bool dernier = i == FFil.size() - 1;
        // The last segment is the open folder; it gets no hover tint because a click on it does
        // nothing.
        if (!dernier && FSurvolHaut == i)
            Arrondi(p, fil.Segments[i], r, Survol);
        p.setFont(dernier ? demi : normale);
        p.setPen(dernier ? Encre : Terne);
        const QString t = QFontMetrics(p.font()).elidedText(FFil[i].Libelle, Qt::ElideRight, fil.Segments[i].width());
        p.drawText(fil.Segments[i], Qt::AlignCenter | Qt::TextSingleLine, t);
    }
    const QRect& s = FDisposition.Recherche;
    Arrondi(p, s, r, Qt::white);
    if (FRecherche->hasFocus()) {
        Cerner(p, s, r, Accent, 1);
        p.fillRect(QRect(s.left() + r, s.bottom() + 1 - S(2), s.width() - 2 * r, S(2)), Accent);
    } else {
        Cerner(p, s, r, Grise, 1);
    }
    Glyphe(p, GlypheLoupe, QRect(s.left() + S(6), s.top(), S(24), s.height()), S(14), Terne);
}

void TFImages::PeindreRaccourcis(QPainter& p)
{
    const auto S = [this](int n) { return Mesurer(n, FEchelle); };
    const QRect c = FColonne->rect();
    p.fillRect(c, Pale);
    p.fillRect(QRect(c.right(), c.top(), 1, c.height()), Filet);
    p.setFont(Police(8, true, FEchelle));
    p.setPen(Terne);
    p.drawText(QRect(c.left() + S(20), c.top() + S(12), c.width() - S(20), S(22)), Qt::AlignVCenter | Qt::TextSingleLine,
               QStringLiteral("Raccourcis"));
    const QVector<QRect> lignes = RectsRaccourcis(c, FRaccourcis, FEchelle);
    // The shortcut matching the open folder; its tint takes precedence over the hover one, as in
    // the grid.
    const int courant = RaccourciCourant(FRaccourcis, FDossier);
    for (int i = 0; i < lignes.size(); ++i) {
        const QRect& l = lignes[i];
        const report::TxRaccourci& x = FRaccourcis[i];
        // Drawn in the space RectsRaccourcis adds before a group, 8 design pixels above the row.
        if (x.DebutGroupe)
            p.fillRect(QRect(l.left() + S(12), l.top() - S(8), l.width() - 2 * S(12), 1), Filet);
        if (i == courant) {
            Arrondi(p, l, S(4), Choix);
            Arrondi(p, QRect(l.left(), l.top() + S(8), S(3), l.height() - 2 * S(8)), S(2), Accent);
        } else if (i == FSurvolRaccourci) {
            Arrondi(p, l, S(4), Survol);
        }
        const int retrait = x.Retrait ? S(16) : 0;
        const QRect icone(l.left() + S(10) + retrait, l.top(), S(20), l.height());
        Glyphe(p, x.Glyphe.unicode(), icone, S(16), i == courant ? Accent : Terne);
        p.setFont(Police(9, i == courant, FEchelle));
        p.setPen(i == courant ? Accent : Encre);
        const QRect texte(icone.right() + 1 + S(8), l.top(), l.right() - S(6) - icone.right() - S(8), l.height());
        p.drawText(texte, Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(p.font()).elidedText(x.Libelle, Qt::ElideRight, texte.width()));
    }
}

void TFImages::PeindreApercu(QPainter& p)
{
    const auto S = [this](int n) { return Mesurer(n, FEchelle); };
    const QRect c = FApercuVue->rect();
    const int m = S(16);
    p.fillRect(c, Qt::white);
    p.fillRect(QRect(c.left(), c.top(), 1, c.height()), Filet);
    p.setFont(Police(10, true, FEchelle));
    p.setPen(Encre);
    p.drawText(QRect(c.left() + m, c.top() + S(10), c.width() - 2 * m, S(26)), Qt::AlignVCenter | Qt::TextSingleLine,
               QStringLiteral("Aperçu"));
    const QRect boite = RectApercu(c, FEchelle);
    Arrondi(p, boite, S(7), Pale);
    Cerner(p, boite, S(7), Filet, 1);
    const QRect dedans = boite.adjusted(S(10), S(10), -S(10), -S(10));
    if (FInfo.Sorte == report::saRien)
        Glyphe(p, GlypheImage, dedans, S(40), Grise);
    else if (FInfo.Sorte == report::saDossier)
        PeindreDossier(p, dedans);
    else if (!FApercu.isNull()) {
        const QPoint o(dedans.left() + (dedans.width() - FApercu.width()) / 2,
                       dedans.top() + (dedans.height() - FApercu.height()) / 2);
        p.drawImage(o, FApercu);
        p.setPen(Filet);
        p.drawRect(QRect(o - QPoint(1, 1), FApercu.size() + QSize(1, 1)));
    } else {
        // No picture to show: Lisible chooses between the neutral glyph and the red error one, and
        // FaireApercu clears it when the decoding gave nothing.
        Glyphe(p, FInfo.Lisible ? GlypheImage : GlypheErreur, dedans, S(36), FInfo.Lisible ? Grise : RougeEchec);
    }
    int y = boite.bottom() + 1 + S(14);
    const int largeur = c.width() - 2 * m;
    // Writes a text on at most the given number of lines and moves y down by the lines really
    // used, so each block starts right below the one before.
    const auto ecrire = [&](const QString& t, const QFont& f, const QColor& couleur, int lignes) {
        p.setFont(f);
        p.setPen(couleur);
        const QFontMetrics fm(f);
        for (const QString& l : CouperLignes(fm, t, largeur, lignes)) {
            p.drawText(QRect(c.left() + m, y, largeur, fm.height()), Qt::AlignLeft | Qt::TextSingleLine, l);
            y += fm.height();
        }
    };
    if (!FInfo.Nom.isEmpty()) {
        ecrire(FInfo.Nom, Police(10, true, FEchelle), Encre, 2);
        y += S(8);
    }
    for (const report::TxLigneApercu& l : LignesApercu(FInfo)) {
        if (!l.Libelle.isEmpty())
            ecrire(l.Libelle, Police(8, false, FEchelle), Terne, 1);
        ecrire(l.Valeur, Police(9, false, FEchelle), Encre, 3);
        y += S(6);
    }
    bool bloquant = false;
    // MessageValidation also sets bloquant, which decides the colour: red for a message that
    // blocks, grey for a mere remark.
    const QString message = MessageValidation(FInfo, bloquant);
    if (!message.isEmpty()) {
        y += S(2);
        ecrire(message, Police(9, false, FEchelle), bloquant ? RougeEchec : Terne, 4);
    }
}

void TFImages::PeindreBas(QPainter& p)
{
    const QRect c = FBas->rect();
    p.fillRect(c, Fond);
    p.fillRect(QRect(c.left(), c.top(), c.width(), 1), Filet);
    // The status rectangle is in window coordinates and is brought up to the footer's own; a text
    // too long for it is elided before the buttons.
    const QRect etat = FDisposition.Etat.translated(0, -FDisposition.Bas.top());
    p.setFont(Police(9, false, FEchelle));
    p.setPen(Terne);
    p.drawText(etat, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetrics(p.font()).elidedText(TexteBas(), Qt::ElideRight, etat.width()));
}

} // namespace zov
