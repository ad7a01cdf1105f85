/*
 * Turns the outline texts of the brand marks into painter paths and paints them at a given size.
 * LireChemin parses a text into commands, Glyphes keeps the parsed outlines for the life of the
 * program, and AjouterCommandes scales and places them on a path. DessinerLogo does the painting;
 * the other drawing functions only choose its arguments. Outlines are in units of size 100, so
 * sizes are divided by 100 before use.
 */
#include "ui/foundation/Marque.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace zov {

namespace {

struct TxGlyphes {
    QVector<TxCommande> Sigle, Lettres;
    QVector<QVector<TxCommande>> Mots;
};

// Parsed on the first call and shared afterwards. Mots follows the order of CheminMotTable,
// because DessinerLogo indexes it with the result of IndiceMotMarque.
const TxGlyphes& Glyphes()
{
    static const TxGlyphes g = [] {
        TxGlyphes r;
        r.Sigle = LireChemin(CheminMarque(CleSigle));
        r.Lettres = LireChemin(CheminMarque(CleLettres));
        for (int i = 0; i < NbMotsMarque(); ++i)
            r.Mots << LireChemin(CheminMotTable(i));
        return r;
    }();
    return g;
}

QPainterPath Chemin(const QVector<TxCommande>& c, double x, double y, double s)
{
    QPainterPath chemin;
    // With the default odd-even rule, parts of an outline that overlap would show as holes.
    chemin.setFillRule(Qt::WindingFill);
    AjouterCommandes(chemin, c, x, y, s);
    return chemin;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int ArrondiPair(double v) { return int(std::nearbyint(v)); }

} // namespace

// Characters that are neither one of the four commands nor part of a number only separate, so a
// lowercase letter is skipped and its numbers go to the command before it. A group still
// incomplete at the next command or at the end is dropped.
QVector<TxCommande> LireChemin(const QString& texte)
{
    QVector<TxCommande> r;
    QChar commande;
    int attendus = 0;
    QVector<float> nombres;
    const int n = int(texte.size());
    int i = 0;
    while (i < n) {
        const QChar c = texte.at(i);
        if (c == u'M' || c == u'L' || c == u'C' || c == u'Z') {
            commande = c;
            nombres.clear();
            attendus = c == u'C' ? 6 : c == u'Z' ? 0 : 2;
            if (c == u'Z')
                r.append(TxCommande{c, {}});
            ++i;
            continue;
        }
        if (c == u'-' || c == u'.' || c.isDigit()) {
            int fin = i + 1;
            // A minus sign ends the number, so "10-5" reads as 10 and -5 without a separator.
            // Exponents are not read.
            while (fin < n && (texte.at(fin) == u'.' || texte.at(fin).isDigit()))
                ++fin;
            const float v = texte.mid(i, fin - i).toFloat();
            i = fin;
            if (attendus == 0)
                continue; // a number outside any command
            nombres.append(v);
            if (nombres.size() == attendus) {
                TxCommande cmd{commande, {}};
                // At most six numbers are expected, which fills the three points of P exactly.
                for (int k = 0; k < attendus / 2; ++k)
                    cmd.P[k] = QPointF(nombres[2 * k], nombres[2 * k + 1]);
                r.append(cmd);
                nombres.clear();
                // Further pairs after a move are lines: "M10 20 30 40" gives M(10,20) then
                // L(30,40). Both take two numbers, so attendus stays valid. L and C simply repeat.
                if (commande == u'M')
                    commande = u'L';
            }
            continue;
        }
        ++i;
    }
    return r;
}

void AjouterCommandes(QPainterPath& chemin, const QVector<TxCommande>& commandes, double x, double y, double echelle)
{
    auto pt = [&](const QPointF& q) { return QPointF(float(x + q.x() * echelle), float(y + q.y() * echelle)); };
    for (const TxCommande& c : commandes) {
        switch (c.Code.unicode()) {
        case u'M': chemin.moveTo(pt(c.P[0])); break;
        case u'L': chemin.lineTo(pt(c.P[0])); break;
        case u'C': chemin.cubicTo(pt(c.P[0]), pt(c.P[1]), pt(c.P[2])); break;
        case u'Z': chemin.closeSubpath(); break;
        default: break;
        }
    }
}

double DessinerLogo(QPainter& p, bool avecMot, const QString& mot, double x, double y, double taille,
                    TColor couleurSigle, TColor couleurLettres, TColor couleurMot)
{
    const double s = taille / 100.0;
    const double x0 = x + ApprocheMarque * s;
    // -2 stands for no word asked for; a negative index with avecMot still draws the letters, but
    // no word after them.
    const int i = avecMot ? IndiceMotMarque(mot) : -2;
    const TxGlyphes& g = Glyphes();
    const QPainterPath sigle = Chemin(g.Sigle, x0, y, s);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(sigle, VersQColor(couleurSigle));
    // The stroke is centred on the outline, so it thickens the mark by half its width on each
    // side, in proportion to the size.
    QPen stylo(VersQColor(couleurSigle), TraitSigleMarque * s);
    stylo.setJoinStyle(Qt::RoundJoin);
    p.strokePath(sigle, stylo);
    double largeur = AvanceSigleMarque * s;
    if (avecMot) {
        p.fillPath(Chemin(g.Lettres, x0, y, s), VersQColor(couleurLettres));
        if (i >= 0) {
            // The word uses the same origin as the letters, so its outline must already hold its
            // offset from them.
            p.fillPath(Chemin(g.Mots[i], x0, y, s), VersQColor(couleurMot));
            largeur = (LargeurMotTable(i) + ApprocheMarque) * s;
        } else {
            largeur = AvanceMotMaker * s;
        }
    }
    p.restore();
    return largeur;
}

double DessinerMotMarque(QPainter& p, const QString& mot, double x, double y, double taille, TColor couleurSigle,
                         TColor couleurLettres, TColor couleurMot)
{
    return DessinerLogo(p, true, mot, x, y, taille, couleurSigle, couleurLettres, couleurMot);
}

double DessinerSigle(QPainter& p, double x, double y, double taille, TColor couleur)
{
    return DessinerLogo(p, false, QString(), x, y, taille, couleur, couleur, couleur);
}

double LargeurSigle(double taille) { return taille * AvanceSigleMarque / 100.0; }

double LargeurMotMarque(const QString& mot, double taille) { return LargeurMarque(mot, taille); }

bool EstMotMarque(const QString& mot) { return MarqueConnue(mot); }

// Gives the baseline that centres a line of text in a box. With a line height of 21 in a box of 30
// starting at 10, ecart is 9, its half truncates to 4, and the rise is added to 14. A line taller
// than the box gives a negative ecart and starts above haut.
int BaseMarque(int haut, int hauteur, double taille)
{
    int ecart = hauteur - ArrondiPair(taille * HauteurLigneMarque / 100.0);
    return haut + ecart / 2 + ArrondiPair(taille * MonteeMarque / 100.0);
}

QString CheminGlyphe(const QString& cle) { return CheminMarque(cle); }

} // namespace zov
