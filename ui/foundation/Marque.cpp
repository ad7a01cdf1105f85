#include "ui/foundation/Marque.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace zov {

namespace {

constexpr double CApproche = 1.1;
constexpr double CAvanceSigle = 80.6541;
constexpr double CAvanceMarque = 195.5955;
constexpr double CTraitSigle = 2.2;
constexpr double CHauteurLigne = 121.2402;
constexpr double CMontee = 99.2188;

// A slanted Z of straight strokes.
const char* const CCheminSigle = "M4 -72L76 -72L76 -61L24 -11L78 -11L78 0L2 0L2 -11L52 -61L4 -61Z";

// "o" as a ring (the counter wound the other way) and "v" as one polygon.
const char* const CCheminLettres =
    "M111 -53C125 -53 136 -41 136 -26C136 -11 125 1 111 1C97 1 86 -11 86 -26C86 -41 97 -53 111 -53Z"
    "M111 -42C104 -42 98 -35 98 -26C98 -17 104 -10 111 -10C118 -10 124 -17 124 -26C124 -35 118 -42 111 -42Z"
    "M140 -52L153 -52L166 -14L179 -52L192 -52L173 0L159 0Z";

struct TxMotMarque {
    const char* Nom;
    double Largeur;
    double Descente;
    const char* Chemin;
};

// Product words of this system, in block letters after the brand.
const TxMotMarque CMots[] = {
    {"Rivura", 436.0, 0.0,
     "M205 -72L217 -72L217 0L205 0ZM205 -72L245 -72L245 -61L205 -61ZM235 -72L247 -72L247 -30L235 -30Z"
     "M205 -41L247 -41L247 -30L205 -30ZM223 -32L236 -32L253 0L240 0ZM251 -52L263 -52L263 0L251 0Z"
     "M251 -72L263 -72L263 -60L251 -60ZM267 -52L280 -52L291 -15L302 -52L315 -52L297 0L285 0Z"
     "M317 -52L329 -52L329 0L317 0ZM345 -52L357 -52L357 0L345 0ZM317 -11L357 -11L357 0L317 0Z"
     "M361 -52L373 -52L373 0L361 0ZM361 -52L389 -52L389 -42L361 -42ZM393 -52L433 -52L433 -42L393 -42Z"
     "M421 -52L433 -52L433 0L421 0ZM393 -31L433 -31L433 -21L393 -21ZM393 -31L405 -31L405 0L393 0Z"
     "M393 -10L433 -10L433 0L393 0Z"},
};

struct TxGlyphes {
    QVector<TxCommande> Sigle, Lettres;
    QVector<QVector<TxCommande>> Mots;
};

const TxGlyphes& Glyphes()
{
    static const TxGlyphes g = [] {
        TxGlyphes r;
        r.Sigle = LireChemin(QString::fromLatin1(CCheminSigle));
        r.Lettres = LireChemin(QString::fromLatin1(CCheminLettres));
        for (const auto& m : CMots)
            r.Mots << LireChemin(QString::fromLatin1(m.Chemin));
        return r;
    }();
    return g;
}

void Remplir(QPainter& p, const QVector<TxCommande>& c, double x, double y, double s, TColor couleur)
{
    QPainterPath chemin;
    chemin.setFillRule(Qt::WindingFill);
    AjouterCommandes(chemin, c, x, y, s);
    p.fillPath(chemin, VersQColor(couleur));
}

int ArrondiPair(double v) { return int(std::nearbyint(v)); }

} // namespace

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
            while (fin < n && (texte.at(fin) == u'.' || texte.at(fin).isDigit()))
                ++fin;
            const float v = texte.mid(i, fin - i).toFloat();
            i = fin;
            if (attendus == 0)
                continue; // a number outside any command
            nombres.append(v);
            if (nombres.size() == attendus) {
                TxCommande cmd{commande, {}};
                for (int k = 0; k < attendus / 2; ++k)
                    cmd.P[k] = QPointF(nombres[2 * k], nombres[2 * k + 1]);
                r.append(cmd);
                nombres.clear();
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
    const TxGlyphes& g = Glyphes();
    const double s = taille / 100.0;
    const double x0 = x + CApproche * s;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath sigle;
    sigle.setFillRule(Qt::WindingFill);
    AjouterCommandes(sigle, g.Sigle, x0, y, s);
    p.fillPath(sigle, VersQColor(couleurSigle));
    QPen stylo(VersQColor(couleurSigle), CTraitSigle * s);
    stylo.setJoinStyle(Qt::RoundJoin);
    p.strokePath(sigle, stylo);
    double largeur = CAvanceSigle * s;
    if (avecMot) {
        Remplir(p, g.Lettres, x0, y, s, couleurLettres);
        const int i = IndiceMotMarque(mot);
        if (i >= 0) {
            Remplir(p, g.Mots[i], x0, y, s, couleurMot);
            largeur = (CMots[i].Largeur + CApproche) * s;
        } else {
            largeur = CAvanceMarque * s;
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

double LargeurSigle(double taille) { return taille * CAvanceSigle / 100.0; }

double LargeurMotMarque(const QString& mot, double taille)
{
    const int i = IndiceMotMarque(mot);
    if (i >= 0)
        return (CMots[i].Largeur + CApproche) * taille / 100.0;
    return CAvanceMarque * taille / 100.0;
}

int IndiceMotMarque(const QString& mot)
{
    const QString m = mot.trimmed();
    for (int i = 0; i < int(std::size(CMots)); ++i)
        if (m.compare(QLatin1String(CMots[i].Nom), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool EstMotMarque(const QString& mot) { return IndiceMotMarque(mot) >= 0; }

int BaseMarque(int haut, int hauteur, double taille)
{
    int ecart = hauteur - ArrondiPair(taille * CHauteurLigne / 100.0);
    return haut + ecart / 2 + ArrondiPair(taille * CMontee / 100.0);
}

QString CheminGlyphe(const QString& cle)
{
    if (cle == CleSigle)
        return QString::fromLatin1(CCheminSigle);
    if (cle.compare(CleLettres, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(CCheminLettres);
    const int i = IndiceMotMarque(cle);
    return i >= 0 ? QString::fromLatin1(CMots[i].Chemin) : QString();
}

} // namespace zov
