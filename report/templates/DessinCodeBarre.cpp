/*
 * Turns an encoded barcode, or the message of a refused one, into rectangle and text primitives in
 * page millimetres. DessinerCodeBarre builds a TxRepere from the zone and its orientation, then
 * takes one of two paths: bars and texts for a valid code, wrapped lines of small type for an
 * error. Both lay things out as if the symbol were upright, along a length L and down a height H,
 * and append to the same list. The mapping of that layout onto the page stays in TxRepere, so the
 * drawing code never tests the angle.
 */
#include "report/templates/DessinCodeBarre.h"

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

constexpr double CMmParPoint = 0.35277777777777775; // 25.4 / 72
constexpr double CMarge = 0.01;

// The symbol's own frame: a along it from where it starts, b across it from
// the top of the bars, placed on the page by the angle.
class TxRepere {
public:
    // A quarter turn swaps the sides: a zone 30 wide and 50 high at angle 90 gives L = 50 and H =
    // 30.
    TxRepere(double x, double y, double largeur, double hauteur, int32_t angle)
        : FX(x), FY(y), FLargeur(largeur), FHauteur(hauteur), FAngle(angle)
    {
        const bool couche = angle == 90 || angle == 270;
        L = couche ? hauteur : largeur;
        H = couche ? largeur : hauteur;
    }

    double L = 0, H = 0;

    // At 90 the symbol runs up the page: with a zone at (10, 20), 30 wide and 50 high, (0, 0)
    // lands on (10, 70) and (50, 30) on (40, 20).
    void Placer(double a, double b, double& x, double& y) const
    {
        switch (FAngle) {
        case 90:
            x = FX + b;
            y = FY + FHauteur - a;
            break;
        case 180:
            x = FX + FLargeur - a;
            y = FY + FHauteur - b;
            break;
        case 270:
            x = FX + FLargeur - b;
            y = FY + a;
            break;
        default:
            x = FX + a;
            y = FY + b;
            break;
        }
    }

    int32_t Angle() const { return FAngle; }

private:
    double FX, FY, FLargeur, FHauteur;
    int32_t FAngle;
};

// Places two opposite corners only. A turn can swap their order, so min and abs bring back a
// top-left corner and positive sides.
void Rectangle(QVector<TxPrimitive>& r, const TxRepere& repere, double a, double b, double l, double h,
               const TxStyle& plein)
{
    if (l <= 0 || h <= 0)
        return;
    double x1, y1, x2, y2;
    repere.Placer(a, b, x1, y1);
    repere.Placer(a + l, b + h, x2, y2);
    TxPrimitive p;
    p.Sorte = spRectangle;
    p.X = std::min(x1, x2);
    p.Y = std::min(y1, y2);
    p.Largeur = std::abs(x2 - x1);
    p.Hauteur = std::abs(y2 - y1);
    p.Style = plein;
    r.append(p);
}

// Only the anchor point is turned: width and height stay in the text's own direction, and Rotation
// carries the angle.
void Texte(QVector<TxPrimitive>& r, const TxRepere& repere, double a, double b, const QString& texte, double largeur,
           double hauteur, const TxStyle& style)
{
    TxPrimitive p;
    p.Sorte = spTexte;
    repere.Placer(a, b, p.X, p.Y);
    p.Texte = texte;
    p.Largeur = largeur;
    p.Hauteur = hauteur;
    p.Style = style;
    p.Rotation = repere.Angle();
    r.append(p);
}

void DessinerValide(QVector<TxPrimitive>& r, const TxCodeBarre& code, const TxRepere& repere, const TxStyle& style,
                    bool texteInclus, IxMesure* mesure)
{
    const double L = repere.L, H = repere.H;
    const int32_t p = std::max(0, code.Porteur);
    // The bearer frame takes p modules at both ends, so it shares in the division: 100 modules
    // with p = 4 over L = 54 give a module of 0.5 and e = 2.
    const double module = L / (code.LargeurTotale() + 2 * p);
    const double e = p * module;

    // Without texts t stays 0 and the bars take the height the text band would have used.
    const bool textes = texteInclus && !code.Textes.isEmpty() && mesure;
    TxStyle styleTexte = style;
    double t = 0;
    if (textes) {
        double taille = style.Taille > 0 ? style.Taille : 10;
        // The text band is capped at 40 % of the height: with H = 10, 12 points make 4.23 mm,
        // above 4, and become about 11.34 points.
        if (taille * CMmParPoint > 0.4 * H)
            taille = 0.4 * H / CMmParPoint;
        styleTexte.Taille = taille;
        styleTexte.Souligne = false;
        styleTexte.Fond = SansCouleur;
        if (styleTexte.Encre == SansCouleur)
            styleTexte.Encre = CouleurNoire;
        // One factor for all the texts, taken from the tightest, so that they share one size: a
        // text 12 wide over a span of 9 gives 0.75.
        double facteur = 1;
        for (const TxTexteCode& tc : code.Textes) {
            const double w = mesure->LargeurTexte(tc.Texte, styleTexte);
            const double etendue = (tc.Fin - tc.Debut) * module;
            if (w > 0 && w > etendue)
                facteur = std::min(facteur, etendue / w);
        }
        styleTexte.Taille = taille * facteur;
        t = styleTexte.Taille * CMmParPoint;
    }

    TxStyle plein = style;
    // Bars are filled with the ink colour and have no outline, which would add to their width.
    plein.Fond = style.Encre == SansCouleur ? CouleurNoire : style.Encre;
    plein.Encre = SansCouleur;
    for (const TxBarreCode& b : code.Barres) {
        // With H = 20 and t = 4, an ordinary bar runs from 0 to 16, a long one from 0 to 18 and an
        // add-on bar from 4 to 18, below its text.
        double haut = b.Complement ? t : 0;
        double bas = b.Longue || b.Complement ? H - t / 2 : H - t;
        // Inside a bearer frame all bars have the same height, whatever their flags.
        if (p > 0) {
            haut = e;
            bas = H - t - e;
        }
        Rectangle(r, repere, e + b.Debut * module, haut, b.Largeur * module, bas - haut, plein);
    }
    if (p > 0) {
        // The two horizontal bearers span L and own the corners; the vertical ones fill the gap
        // between them without overlap.
        Rectangle(r, repere, 0, 0, L, e, plein);
        Rectangle(r, repere, 0, H - t - e, L, e, plein);
        Rectangle(r, repere, 0, e, e, H - t - 2 * e, plein);
        Rectangle(r, repere, L - e, e, e, H - t - 2 * e, plein);
    }
    if (!textes)
        return;
    for (const TxTexteCode& tc : code.Textes) {
        if (tc.Texte.isEmpty())
            continue;
        const double w = mesure->LargeurTexte(tc.Texte, styleTexte);
        const double a = e + (tc.Debut + tc.Fin) / 2.0 * module - w / 2;
        const double b = tc.Complement ? 0 : H - t;
        Texte(r, repere, a, b, tc.Texte, w, t, styleTexte);
    }
}

void DessinerErreur(QVector<TxPrimitive>& r, const QString& erreur, const TxRepere& repere, const TxStyle& style,
                    IxMesure& mesure)
{
    const double L = repere.L, H = repere.H;
    TxStyle s = style;
    s.Taille = std::min(style.Taille > 0 ? style.Taille : 10, 6.0);
    s.Gras = s.Italique = s.Souligne = false;
    s.Aligne = alGauche;
    s.Fond = SansCouleur;
    if (s.Encre == SansCouleur)
        s.Encre = CouleurNoire;
    // A line taller than the zone shrinks the type in proportion, then is measured again because
    // the real height may not follow exactly. Below 1 point nothing is drawn.
    double lh = mesure.HauteurLigne(s);
    if (lh > H) {
        s.Taille = s.Taille * H / lh;
        lh = mesure.HauteurLigne(s);
    }
    if (s.Taille < 1 || lh <= 0)
        return;
    // CMarge absorbs rounding, so a line that just fits is not lost. With H = 7 and lh = 2.5, two
    // lines are drawn.
    int n = int(std::floor((H + CMarge) / lh));
    if (n == 0)
        n = 1;

    int dessinees = 0;
    auto dessiner = [&](QString ligne) {
        // A word too long for the line loses characters from its end, but at least one remains.
        while (ligne.size() > 1 && mesure.LargeurTexte(ligne, s) > L + CMarge)
            ligne.chop(1);
        Texte(r, repere, 0, dessinees * lh, ligne, mesure.LargeurTexte(ligne, s), lh, s);
        ++dessinees;
    };
    QString courante;
    for (const QString& mot : erreur.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (courante.isEmpty()) {
            courante = mot;
            continue;
        }
        const QString candidat = courante + QLatin1Char(' ') + mot;
        if (mesure.LargeurTexte(candidat, s) <= L + CMarge) {
            courante = candidat;
            continue;
        }
        // The last line takes what fitted; the rest of the message is dropped.
        if (dessinees == n - 1)
            break;
        dessiner(courante);
        courante = mot;
    }
    // Draws the line still pending, either the end of the message or what fitted when the last
    // line was reached.
    if (dessinees < n && !courante.isEmpty())
        dessiner(courante);
}

} // namespace

QVector<TxPrimitive> DessinerCodeBarre(const TxCodeBarre& code, double x, double y, double largeur, double hauteur,
                                       const TxStyle& style, const QString& orientation, bool texteInclus,
                                       IxMesure* mesure)
{
    QVector<TxPrimitive> r;
    const TxRepere repere(x, y, largeur, hauteur, AngleOrientation(orientation));
    if (repere.L <= 0 || repere.H <= 0)
        return r;
    if (code.Valide) {
        // A total of zero would make the module width a division by zero.
        if (code.LargeurTotale() > 0)
            DessinerValide(r, code, repere, style, texteInclus, mesure);
    } else if (!code.Erreur.isEmpty() && mesure) {
        DessinerErreur(r, code.Erreur, repere, style, *mesure);
    }
    return r;
}

} // namespace zov::report
