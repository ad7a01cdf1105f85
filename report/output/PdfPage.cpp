/*
 * Turns the primitives of a rendered page into the operators of a PDF content stream. ContenuPage
 * goes through them in list order, so later ones paint over earlier ones, and hands each to the
 * function for its kind. Positions come in millimetres from the top of the page and leave in
 * points from the bottom, hence the page height passed around or read from FHauteurPt. Pictures
 * are drawn as numbered image objects or, failing that, as SVG paths whose parsed drawings are
 * shared through FSvg.
 */
#include "report/output/PdfPage.h"

#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/output/Polices.h"
#include "platform/rtl/Fichiers.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

constexpr double K = PointsParMm;
constexpr double Kappa = 0.5523; // control points of a quarter circle
// Sideways shift per unit of height, used to slant a font that has no italic of its own: a point
// 10 units above the baseline moves 2.1256 to the right.
constexpr double PenteItalique = 0.21256;

QString N(double x)
{
    return TexteNombre(x);
}

// Two numbers separated by a blank.
QString P(double x, double y)
{
    return TexteNombre(x) + u' ' + TexteNombre(y);
}

// Stroke colour for lines and text, where -1 means black. In ContenuRectangle -1 means no outline,
// so this is not used there.
QString Trait(int32_t encre)
{
    return encre == -1 ? QStringLiteral("0 0 0 RG ") : OperateurCouleur(encre, false) + u' ';
}

} // namespace

QString AvecNbPages(const QString& texte, const QString& nbPages)
{
    // Spares the copy for the many texts without a marker; it holds only as long as MarqueNbPages
    // contains U+0001.
    if (!texte.contains(u'\u0001'))
        return texte;
    QString r = texte;
    return r.replace(MarqueNbPages, nbPages);
}

void ContenuTrait(const TxPrimitive& p, double h, QString& s)
{
    // A width of 0 would ask PDF for the thinnest line the device can draw, so a missing thickness
    // becomes 0.3 mm.
    const double e = p.Epaisseur > 0 ? p.Epaisseur : 0.3;
    s += Trait(p.Style.Encre) + N(e * K) + QLatin1String(" w ") + P(p.X * K, h - p.Y * K) + QLatin1String(" m ")
       + P(p.X2 * K, h - p.Y2 * K) + QLatin1String(" l S\n");
}

// Closed boxes are one path, filled and stroked together; boxes with an open side are filled and
// stroked as two paths, since their outline is not the whole contour.
void ContenuRectangle(const TxPrimitive& p, double hauteurPt, QString& s)
{
    const bool remplir = p.Style.Fond != -1, tracer = p.Style.Encre != -1;
    if (!remplir && !tracer)
        return;
    const QLatin1String op(remplir && tracer ? "B" : remplir ? "f" : "S");
    const double x = p.X * K, w = p.Largeur * K, h = p.Hauteur * K;
    // The bottom edge, as PDF rectangles grow upwards: on an 800-point page a box 50 high whose
    // top is 100 down starts at 650.
    const double y = hauteurPt - p.Y * K - h;
    // Colours and width come before the path, because PDF allows no such operators between
    // building a path and painting it.
    if (remplir)
        s += OperateurCouleur(p.Style.Fond, true) + u' ';
    if (tracer)
        s += OperateurCouleur(p.Style.Encre, false) + u' ' + N((p.Epaisseur > 0 ? p.Epaisseur : 0.3) * K)
           + QLatin1String(" w ");

    if (p.Ouvert.EstVide()) {
        // The radius is held to half the shorter side, 10 for a 40 by 20 box asking for 15. Zero
        // or less gives the plain rectangle.
        const double r = std::min(std::min(p.Arrondi * K, w / 2), h / 2);
        if (r <= 0) {
            s += P(x, y) + u' ' + P(w, h) + QLatin1String(" re ") + op + u'\n';
            return;
        }
        // Runs counter-clockwise from the right end of the bottom left corner. Each corner's
        // control points lie c from the ends of its arc, along the sides.
        const double c = Kappa * r;
        s += P(x + r, y) + QLatin1String(" m ") + P(x + w - r, y) + QLatin1String(" l ") + P(x + w - r + c, y) + u' '
           + P(x + w, y + r - c) + u' ' + P(x + w, y + r) + QLatin1String(" c ") + P(x + w, y + h - r)
           + QLatin1String(" l ") + P(x + w, y + h - r + c) + u' ' + P(x + w - r + c, y + h) + u' '
           + P(x + w - r, y + h) + QLatin1String(" c ") + P(x + r, y + h) + QLatin1String(" l ")
           + P(x + r - c, y + h) + u' ' + P(x, y + h - r + c) + u' ' + P(x, y + h - r) + QLatin1String(" c ")
           + P(x, y + r) + QLatin1String(" l ") + P(x, y + r - c) + u' ' + P(x + r - c, y) + u' ' + P(x + r, y)
           + QLatin1String(" c h ") + op + u'\n';
        return;
    }

    const bool hautOuvert = p.Ouvert.Contient(bcHaut), basOuvert = p.Ouvert.Contient(bcBas);
    const double yt = y + h;
    // An open side has square corners, so that the box can join a neighbour without a notch.
    double rt = hautOuvert ? 0 : p.Arrondi * K;
    double rb = basOuvert ? 0 : p.Arrondi * K;
    rt = std::max(std::min(rt, w / 2), 0.0);
    rb = std::max(std::min(rb, w / 2), 0.0);
    // Two rounded ends share the height; a single one may take all of it. With a height of 12 and
    // a radius of 15, the limit is 12 for one end and 6 for two.
    const double limite = rt > 0 && rb > 0 ? h / 2 : h;
    rt = std::min(rt, limite);
    rb = std::min(rb, limite);
    const double ct = Kappa * rt, cb = Kappa * rb;
    // Both top corners continue from the current point, going left to right. Fill and outline must
    // therefore reach them in that direction, from (x, yt - rt) and (x + w - rt, yt).
    const QString hautGauche = P(x, yt - rt + ct) + u' ' + P(x + rt - ct, yt) + u' ' + P(x + rt, yt)
                             + QLatin1String(" c ");
    const QString hautDroit = P(x + w - rt + ct, yt) + u' ' + P(x + w, yt - rt + ct) + u' ' + P(x + w, yt - rt)
                            + QLatin1String(" c ");
    if (remplir) {
        // The fill follows the whole contour, open sides included, and "f" ends this path; the
        // outline then starts a new one.
        s += P(x, y + rb) + QLatin1String(" m ") + P(x, yt - rt) + QLatin1String(" l ");
        if (rt > 0)
            s += hautGauche;
        s += P(x + w - rt, yt) + QLatin1String(" l ");
        if (rt > 0)
            s += hautDroit;
        s += P(x + w, y + rb) + QLatin1String(" l ");
        if (rb > 0)
            s += P(x + w, y + rb - cb) + u' ' + P(x + w - rb + cb, y) + u' ' + P(x + w - rb, y) + QLatin1String(" c ");
        s += P(x + rb, y) + QLatin1String(" l ");
        if (rb > 0)
            s += P(x + rb - cb, y) + u' ' + P(x, y + rb - cb) + u' ' + P(x, y + rb) + QLatin1String(" c ");
        s += QLatin1String("h f ");
    }
    if (tracer) {
        // With both ends open only the two vertical sides remain, as separate subpaths of one
        // stroke.
        if (hautOuvert && basOuvert) {
            s += P(x, yt) + QLatin1String(" m ") + P(x, y) + QLatin1String(" l ") + P(x + w, yt)
               + QLatin1String(" m ") + P(x + w, y) + QLatin1String(" l ");
        } else if (hautOuvert) {
            s += P(x, yt) + QLatin1String(" m ") + P(x, y + rb) + QLatin1String(" l ");
            if (rb > 0)
                s += P(x, y + rb - cb) + u' ' + P(x + rb - cb, y) + u' ' + P(x + rb, y) + QLatin1String(" c ");
            s += P(x + w - rb, y) + QLatin1String(" l ");
            if (rb > 0)
                s += P(x + w - rb + cb, y) + u' ' + P(x + w, y + rb - cb) + u' ' + P(x + w, y + rb)
                   + QLatin1String(" c ");
            s += P(x + w, yt) + QLatin1String(" l ");
        } else {
            s += P(x, y) + QLatin1String(" m ") + P(x, yt - rt) + QLatin1String(" l ");
            if (rt > 0)
                s += hautGauche;
            s += P(x + w - rt, yt) + QLatin1String(" l ");
            if (rt > 0)
                s += hautDroit;
            s += P(x + w, y) + QLatin1String(" l ");
        }
        s += u'S';
    }
    s += u'\n';
}

// Draws nothing when PlacerDessin finds no place for the drawing. Otherwise it supplies the scales
// and the offsets within the zone.
void TracerSvg(const TxPrimitive& p, const TxDessinSvg& d, double hauteurPt, QString& s)
{
    double sx = 0, sy = 0, ox = 0, oy = 0;
    if (!PlacerDessin(d, p.Largeur * K, p.Hauteur * K, sx, sy, ox, oy))
        return;
    const double x0 = p.X * K + ox, y0 = hauteurPt - p.Y * K - oy;
    // The drawing's origin is taken off before scaling, and y is subtracted because SVG heights
    // grow downwards.
    const auto point = [&](TxPointSvg q) { return P(x0 + (q.X - d.X) * sx, y0 - (q.Y - d.Y) * sy); };
    for (const TxTraceSvg& t : d.Traces) {
        // A path must start with a move, and paint with something.
        if (t.Segments.isEmpty() || t.Segments.first().Code != 'M' || (t.Fond == -1 && t.Encre == -1))
            continue;
        // Each path is isolated, so its joins and caps do not reach the next path or primitive.
        s += QLatin1String("q ");
        if (t.Fond != -1)
            s += OperateurCouleur(t.Fond, true) + u' ';
        if (t.Encre != -1) {
            // A PDF line has one width, so unequal scales are replaced by their geometric mean: 1
            // and 4 give 2.
            s += OperateurCouleur(t.Encre, false) + u' ' + N(t.Epaisseur * std::sqrt(sx * sy)) + QLatin1String(" w ");
            if (t.JointRond)
                s += QLatin1String("1 j ");
            else if (t.JointBiseau)
                s += QLatin1String("2 j ");
            if (t.BoutRond)
                s += QLatin1String("1 J ");
            else if (t.BoutCarre)
                s += QLatin1String("2 J ");
        }
        for (const TxSegmentSvg& g : t.Segments)
            switch (g.Code) {
            case 'M': s += point(g.P3) + QLatin1String(" m "); break;
            case 'L': s += point(g.P3) + QLatin1String(" l "); break;
            case 'C':
                s += point(g.P1) + u' ' + point(g.P2) + u' ' + point(g.P3) + QLatin1String(" c ");
                break;
            case 'Z': s += QLatin1String("h "); break;
            default: break;
            }
        s += t.Fond != -1 && t.Encre != -1 ? u'B' : t.Fond != -1 ? u'f' : u'S';
        // The star selects the even-odd rule, which exists for the fill operators only; "S*" is
        // not an operator.
        if (t.PairImpair && t.Fond != -1)
            s += u'*';
        s += QLatin1String(" Q\n");
    }
}

// ---------------------------------------------------------------- the writer's part

QString TxEcrivainPdf::ContenuPage(const TxPageRendue& page)
{
    QString s;
    s.reserve(96 * page.Primitives.size());
    for (const TxPrimitive& p : page.Primitives)
        switch (p.Sorte) {
        case spTexte: ContenuTexte(p, s); break;
        case spTrait: ContenuTrait(p, FHauteurPt, s); break;
        case spRectangle: ContenuRectangle(p, FHauteurPt, s); break;
        case spImage: ContenuImage(p, s); break;
        }
    return s;
}

// An embedded font gets glyph numbers in hexadecimal, a standard one an escaped string. The text
// is placed by its baseline, 0.8 of the font size below the top given by p.Y.
void TxEcrivainPdf::ContenuTexte(const TxPrimitive& p, QString& s)
{
    const QString t = AvecNbPages(p.Texte, FNbPages);
    if (t.isEmpty())
        return;
    const TxStyle& st = p.Style;
    QString police, chaine;
    bool gras = false;
    double pente = 0;
    if (const TxPoliceIncorporee* incorporee = PoliceIncorporeeDe(st)) {
        police = u'/' + incorporee->Nom;
        chaine = u'<' + GlyphesHexa(*incorporee, t) + u'>';
        // The Arial that stands in for a missing font in PDF/A is taken as it is.
        gras = GrasSimule(st);
        pente = ItaliqueSimule(st) ? PenteItalique : 0;
    } else if (FPdfA) {
        // PDF/A requires embedded fonts, so the writing stops here instead of falling back on /F1
        // to /F4.
        throw ExReport(QStringLiteral("PDF/A : texte sans police incorporée"));
    } else {
        police = st.Gras && st.Italique ? QStringLiteral("/F4")
               : st.Gras                ? QStringLiteral("/F2")
               : st.Italique            ? QStringLiteral("/F3")
                                        : QStringLiteral("/F1");
        chaine = u'(' + EchapperChaine(t) + u')';
    }
    const double taille = st.Taille > 0 ? st.Taille : 10;
    const double largeur = p.Largeur * K;
    // The stroke mode, letter spacing and line join set for bold outlive ET; without q and Q they
    // would alter the texts that follow.
    const bool isole = gras || pente != 0;
    if (isole)
        s += QLatin1String("q ");
    s += QLatin1String("BT ") + police + u' ' + N(taille) + QLatin1String(" Tf ");
    s += st.Encre == -1 ? QStringLiteral("0 0 0 rg ") : OperateurCouleur(st.Encre, true) + u' ';
    // Bold is imitated by filling and stroking the letters, 0.32 point wide at size 10. The same
    // amount is added between letters to make room for the thickening.
    if (gras)
        s += Trait(st.Encre) + N(taille * 32 / 1000) + QLatin1String(" w 1 j 2 Tr ") + N(taille * 32 / 1000)
           + QLatin1String(" Tc ");

    // The remainder keeps its sign in C++: -90 becomes 270, and 360 becomes 0.
    const int32_t r = ((p.Rotation % 360) + 360) % 360;
    if (r == 0) {
        const double x = p.X * K, y = FHauteurPt - p.Y * K - 0.8 * taille;
        if (pente != 0)
            s += QLatin1String("1 0 ") + N(pente) + QLatin1String(" 1 ") + P(x, y) + QLatin1String(" Tm ");
        else
            s += P(x, y) + QLatin1String(" Td ");
        s += chaine + QLatin1String(" Tj ET\n");
        // The underline follows ET because paths cannot be drawn inside a text object. It spans
        // the primitive's width, not a new measure of the text.
        if (st.Souligne)
            s += Trait(st.Encre) + N(taille * 0.05) + QLatin1String(" w ") + P(x, y - 0.1 * taille)
               + QLatin1String(" m ") + P(x + largeur, y - 0.1 * taille) + QLatin1String(" l S\n");
    } else {
        double cosinus, sinus;
        // Quarter turns use exact values, as cos and sin would leave tiny remainders instead of 0.
        switch (r) {
        case 90: cosinus = 0, sinus = 1; break;
        case 180: cosinus = -1, sinus = 0; break;
        case 270: cosinus = 0, sinus = -1; break;
        default:
            cosinus = std::cos(r * M_PI / 180);
            sinus = std::sin(r * M_PI / 180);
        }
        // The drop to the baseline turns with the text: at 90 degrees and size 10, the origin
        // moves 8 points to the right and not down.
        const double l = p.X * K + 0.8 * taille * sinus, h = FHauteurPt - p.Y * K - 0.8 * taille * cosinus;
        // The second pair is the upright axis after slanting, then rotating; with no slant it is
        // the plain rotation.
        if (pente != 0)
            s += P(cosinus, sinus) + u' ' + P(pente * cosinus - sinus, pente * sinus + cosinus);
        else
            s += P(cosinus, sinus) + u' ' + P(-sinus, cosinus);
        s += u' ' + P(l, h) + QLatin1String(" Tm ") + chaine + QLatin1String(" Tj ET\n");
        if (st.Souligne) {
            // Negative, as the underline lies below the baseline; the offset is applied along the
            // rotated upright axis.
            const double dt = -0.1 * taille;
            s += Trait(st.Encre) + N(taille * 0.05) + QLatin1String(" w ") + P(l - dt * sinus, h + dt * cosinus)
               + QLatin1String(" m ") + P(l + largeur * cosinus - dt * sinus, h + largeur * sinus + dt * cosinus)
               + QLatin1String(" l S\n");
        }
    }
    if (isole)
        s += QLatin1String("Q\n");
}

// A raster picture found by IndexImage is never tried as SVG, even when its box is empty and
// nothing is drawn.
void TxEcrivainPdf::ContenuImage(const TxPrimitive& p, QString& s)
{
    const int32_t i = IndexImage(p);
    if (i >= 0) {
        TxCadreImage c{p.X, p.Y, p.Largeur, p.Hauteur};
        if (!p.Cle.isEmpty())
            c = CadrerImage(p.X, p.Y, p.Largeur, p.Hauteur, FImages[i].Image.Largeur, FImages[i].Image.Hauteur);
        // PDF draws an image in a unit square, so the matrix holds its size in points and its
        // bottom left corner. Names start at 1: index 0 is /Im1.
        const double w = c.Largeur * K, h = c.Hauteur * K;
        if (w > 0 && h > 0)
            s += QLatin1String("q ") + N(w) + QLatin1String(" 0 0 ") + N(h) + u' '
               + P(c.X * K, FHauteurPt - c.Y * K - h) + QLatin1String(" cm /Im") + QString::number(i + 1)
               + QLatin1String(" Do Q\n");
        return;
    }
    TxDessinSvg dessin;
    if (SvgDePrimitive(p, dessin))
        TracerSvg(p, dessin, FHauteurPt, s);
}

// Looks a drawing up in FSvg and reads it on first use. A store key takes precedence over a file
// name; false means there is nothing to draw.
bool TxEcrivainPdf::SvgDePrimitive(const TxPrimitive& p, TxDessinSvg& dessin)
{
    QString cle, chemin;
    // The prefixes keep a store key and a file path apart when they are spelled alike.
    if (!p.Cle.isEmpty())
        cle = QStringLiteral("cle:") + p.Cle;
    else {
        chemin = CheminImage(p.Fichier, FDossierImages);
        if (chemin.isEmpty())
            return false;
        // The file system tells case apart: the path is the key as written.
        cle = QStringLiteral("fichier:") + chemin;
    }
    auto trouve = FSvg.constFind(cle);
    if (trouve == FSvg.constEnd()) {
        QByteArray octets;
        if (!p.Cle.isEmpty()) {
            if (FDocument->ContientImage(p.Cle))
                octets = FDocument->Image(p.Cle);
        } else {
            // A file that cannot be read within the size limit leaves octets empty and is handled
            // below like bad SVG.
            TxLectureBornee lu = LireFichierBorne(chemin, PlafondFichierEdition);
            if (lu.Lu())
                octets = std::move(lu.Octets);
        }
        TxDessinSvg lu;
        // A failure is stored too, as an empty drawing, so a bad picture repeated on many pages is
        // read and parsed only once. The reset drops what a failed LireSvg may have filled in.
        if (octets.isEmpty() || !LireSvg(octets, lu))
            lu = TxDessinSvg();
        trouve = FSvg.insert(cle, lu);
    }
    dessin = trouve.value();
    // This test also recognises the empty drawings kept for failures.
    return dessin.Largeur > 0 && dessin.Hauteur > 0 && !dessin.Traces.isEmpty();
}

} // namespace zov::report
