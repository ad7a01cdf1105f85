/*
 * Turns the bytes of an SVG file into a flat list of traces, each an outline of M, L, C and Z
 * segments in the root's coordinates with its colours and pen. LireSvg drives the work:
 * BaliseSuivante hands it one tag at a time, AppliquerPresentation folds the tag's attributes into
 * a copy of the inherited state, and LireChemin or SegmentsForme yields the outline, which is then
 * put through the current matrix. Quadratic curves, arcs and round shapes all become cubic Bézier
 * curves, so whoever draws the traces needs no other kind. Broken input mostly shortens the result
 * instead of raising. PlacerDessin afterwards fits the drawing's box into a target area.
 */
#include "report/output/Svg.h"

#include "platform/rtl/Texte.h"
#include "report/language/Valeur.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zov::report {

namespace {

// 4/3 of (√2 − 1): the distance of the control points, for a radius of 1, that makes a cubic curve
// follow a quarter circle.
constexpr double Kappa = 0.5522847498;
constexpr double Pi = 3.14159265358979323846;

bool EstBlanc(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool EstLettreAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

TxPointSvg Plus(TxPointSvg a, TxPointSvg b) { return {a.X + b.X, a.Y + b.Y}; }
TxPointSvg Moins(TxPointSvg a, TxPointSvg b) { return {a.X - b.X, a.Y - b.Y}; }
TxPointSvg Fois(double k, TxPointSvg a) { return {k * a.X, k * a.Y}; }

// The three points are filled alike, so code that transforms a segment needs no case per letter,
// and the end point is P3 whatever the code.
void AjouterPoint(QVector<TxSegmentSvg>& s, char code, TxPointSvg p) { AjouterSegment(s, code, p, p, p); }

struct TxNomCouleur {
    const char* Nom;
    int32_t Valeur;
};

// Values are 0xRRGGBB. Names must be in lower case, since LireCouleur lowers its input and then
// compares exactly.
constexpr TxNomCouleur Couleurs[] = {
    {"black", 0x000000},     {"white", 0xFFFFFF},   {"red", 0xFF0000},       {"green", 0x008000},
    {"blue", 0x0000FF},      {"yellow", 0xFFFF00},  {"navy", 0x000080},      {"gray", 0x808080},
    {"grey", 0x808080},      {"silver", 0xC0C0C0},  {"maroon", 0x800000},    {"purple", 0x800080},
    {"fuchsia", 0xFF00FF},   {"lime", 0x00FF00},    {"olive", 0x808000},     {"teal", 0x008080},
    {"aqua", 0x00FFFF},      {"orange", 0xFFA500},  {"darkblue", 0x00008B},  {"darkred", 0x8B0000},
    {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3},
};

// Rounded to the nearest integer, halves to even.
int32_t ArrondiPair(double v)
{
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(v));
}

// The box of the root element: viewBox, else width and height.
bool LireBoiteRacine(const TxBalise& b, TxDessinSvg& d)
{
    bool trouvee = false;
    // The key is in lower case because BaliseSuivante lowers attribute names; "viewBox" would
    // never match.
    const auto vb = b.Attributs.constFind(QStringLiteral("viewbox"));
    if (vb != b.Attributs.constEnd()) {
        QString v = vb.value();
        v.replace(u',', u' ');
        const QStringList parties = v.split(u' ', Qt::SkipEmptyParts);
        if (parties.size() == 4) {
            d.X = NombreOuDefaut(parties[0], 0);
            d.Y = NombreOuDefaut(parties[1], 0);
            d.Largeur = NombreOuDefaut(parties[2], 0);
            d.Hauteur = NombreOuDefaut(parties[3], 0);
            // A zero or negative size makes the viewBox count as absent, and width and height are
            // tried next.
            trouvee = d.Largeur > 0 && d.Hauteur > 0;
        }
    }
    if (!trouvee) {
        d.Largeur = NombreAttribut(b, QStringLiteral("width"), 0);
        d.Hauteur = NombreAttribut(b, QStringLiteral("height"), 0);
        trouvee = d.Largeur > 0 && d.Hauteur > 0;
    }
    const auto par = b.Attributs.constFind(QStringLiteral("preserveaspectratio"));
    if (par != b.Attributs.constEnd())
        LireAlignement(par.value(), d);
    return trouvee;
}

} // namespace

// ---------------------------------------------------------------- XML

QString DecoderEntites(const QString& texte)
{
    if (!texte.contains(u'&'))
        return texte;
    QString r = texte;
    r.replace(QLatin1String("&lt;"), QLatin1String("<"));
    r.replace(QLatin1String("&gt;"), QLatin1String(">"));
    r.replace(QLatin1String("&quot;"), QLatin1String("\""));
    r.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // Tabs and line breaks written as references become plain spaces; other numeric references
    // stay as they are.
    r.replace(QLatin1String("&#10;"), QLatin1String(" "));
    r.replace(QLatin1String("&#13;"), QLatin1String(" "));
    r.replace(QLatin1String("&#9;"), QLatin1String(" "));
    // This one comes last: replaced first, "&amp;lt;" would become "&lt;" and then "<", instead of
    // the literal text "&lt;".
    r.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return r;
}

// Text between tags is skipped, and on success pos is just past the tag. A tag cut off by the end
// of the text gives false, and b may then be half filled, so it must not be used.
bool BaliseSuivante(const QString& t, qsizetype& pos, TxBalise& b)
{
    const qsizetype n = t.size();
    for (;;) {
        const qsizetype lt = t.indexOf(u'<', pos);
        if (lt < 0) {
            pos = n;
            return false;
        }
        const QStringView reste = QStringView(t).mid(lt);
        const auto sauter = [&](qsizetype debut, QLatin1String fin) {
            const qsizetype f = t.indexOf(fin, debut);
            if (f < 0)
                return false;
            pos = f + fin.size();
            return true;
        };
        // Comments and CDATA are tested before the general "<!" because they start the same way
        // and may contain ">", where the general case would stop too early.
        if (reste.startsWith(QLatin1String("<!--"))) {
            if (!sauter(lt + 4, QLatin1String("-->")))
                return false;
            continue;
        }
        if (reste.startsWith(QLatin1String("<![CDATA["))) {
            if (!sauter(lt + 9, QLatin1String("]]>")))
                return false;
            continue;
        }
        if (reste.startsWith(QLatin1String("<?")) || reste.startsWith(QLatin1String("<!"))) {
            if (!sauter(lt + 2, QLatin1String(">")))
                return false;
            continue;
        }

        qsizetype i = lt + 1;
        b.Fermante = i < n && t[i] == u'/';
        if (b.Fermante)
            ++i;
        const qsizetype debutNom = i;
        while (i < n && !EstBlanc(t[i]) && t[i] != u'/' && t[i] != u'>')
            ++i;
        b.Nom = t.mid(debutNom, i - debutNom).toLower();
        // The namespace prefix is dropped from the element's name, so "svg:rect" is handled as
        // "rect". Attribute names keep theirs.
        const qsizetype deuxPoints = b.Nom.indexOf(u':');
        if (deuxPoints >= 0)
            b.Nom = b.Nom.mid(deuxPoints + 1);
        // The caller passes the same b for each tag, so what the previous one left has to be
        // cleared.
        b.Attributs.clear();
        b.AutoFermee = false;

        for (;;) {
            while (i < n && EstBlanc(t[i]))
                ++i;
            if (i >= n) {
                pos = n;
                return false;
            }
            if (t[i] == u'>') {
                pos = i + 1;
                return true;
            }
            if (t[i] == u'/' && i + 1 < n && t[i + 1] == u'>') {
                b.AutoFermee = true;
                pos = i + 2;
                return true;
            }
            const qsizetype debut = i;
            while (i < n && !EstBlanc(t[i]) && t[i] != u'/' && t[i] != u'=' && t[i] != u'>')
                ++i;
            const QString nom = t.mid(debut, i - debut).toLower();
            while (i < n && EstBlanc(t[i]))
                ++i;
            if (i < n && t[i] == u'=') {
                ++i;
                while (i < n && EstBlanc(t[i]))
                    ++i;
                QString valeur;
                if (i < n && (t[i] == u'"' || t[i] == u'\'')) {
                    // Only the quote that opened the value closes it; the other kind, and any ">",
                    // belong to the value.
                    const qsizetype fin = t.indexOf(t[i], i + 1);
                    if (fin < 0) {
                        pos = n;
                        return false;
                    }
                    valeur = DecoderEntites(t.mid(i + 1, fin - i - 1));
                    i = fin + 1;
                } else {
                    // A value without quotes runs to a blank or ">", keeps any slash, and its
                    // entities are not decoded.
                    const qsizetype d = i;
                    while (i < n && !EstBlanc(t[i]) && t[i] != u'>')
                        ++i;
                    valeur = t.mid(d, i - d);
                }
                b.Attributs.insert(nom, valeur);
            } else if (!nom.isEmpty()) {
                b.Attributs.insert(nom, QString());
            } else {
                // Reached on a stray "/": the name is empty and no "=" follows. Without this step
                // i would not move and the loop would never end.
                ++i;
            }
        }
    }
}

// The style attribute is searched first, as CSS gives it precedence over the attribute of the same
// name. On false, valeur is left untouched.
bool ProprieteStyle(const TxBalise& b, const QString& propriete, QString& valeur)
{
    const auto style = b.Attributs.constFind(QStringLiteral("style"));
    if (style != b.Attributs.constEnd()) {
        for (const QString& partie : style.value().split(u';')) {
            const qsizetype dp = partie.indexOf(u':');
            if (dp < 0)
                continue;
            if (Rogner(partie.left(dp)).compare(propriete, Qt::CaseInsensitive) != 0)
                continue;
            QString v = Rogner(partie.mid(dp + 1));
            // "!important" is ten characters long: "red !important" becomes "red".
            if (v.endsWith(QLatin1String("!important"), Qt::CaseInsensitive))
                v = Rogner(v.chopped(10));
            valeur = v;
            return true;
        }
    }
    const auto a = b.Attributs.constFind(propriete.toLower());
    if (a == b.Attributs.constEnd())
        return false;
    valeur = Rogner(a.value());
    return true;
}

// nom must be given in lower case, the form in which BaliseSuivante stores names. Only the
// attribute is read, not the style. An absent or unreadable value gives defaut.
double NombreAttribut(const TxBalise& b, const QString& nom, double defaut)
{
    const auto a = b.Attributs.constFind(nom);
    if (a == b.Attributs.constEnd())
        return defaut;
    QString v = a.value();
    v.remove(QLatin1String("px"));
    return NombreOuDefaut(v, defaut);
}

// Returns 0xRRGGBB, or -1 with aucune set when nothing is to be painted; a reference such as
// url(#a) counts as no paint. Text that is not understood gives 0, black, with aucune false.
int32_t LireCouleur(const QString& valeur, bool& aucune)
{
    aucune = false;
    const QString v = Rogner(valeur).toLower();
    if (v == QLatin1String("none") || v == QLatin1String("transparent") || v.startsWith(QLatin1String("url("))) {
        aucune = true;
        return -1;
    }
    if (v.startsWith(u'#')) {
        QString h = v.mid(1);
        // Each digit is doubled: "#f80" becomes "ff8800". Digits beyond the sixth are ignored
        // further down.
        if (h.size() == 3)
            h = QString(h[0]) + h[0] + h[1] + h[1] + h[2] + h[2];
        if (h.size() < 6)
            return 0;
        int32_t c = 0;
        for (qsizetype i = 0; i < 6; ++i) {
            const char16_t x = h[i].unicode();
            const int chiffre = x >= u'0' && x <= u'9' ? x - u'0' : x >= u'a' && x <= u'f' ? x - u'a' + 10 : -1;
            if (chiffre < 0)
                return 0;
            c = c * 16 + chiffre;
        }
        return c;
    }
    if (v.startsWith(QLatin1String("rgb("))) {
        qsizetype fin = v.indexOf(u')');
        if (fin < 0)
            fin = v.size();
        const QStringList parties = v.mid(4, fin - 4).split(u',');
        if (parties.size() != 3)
            return 0;
        int32_t c[3];
        for (int i = 0; i < 3; ++i) {
            QString p = parties[i];
            const bool pourcent = p.contains(u'%');
            p.remove(u'%');
            double x = NombreOuDefaut(p, 0);
            // 100% is 255, so 1% is 2.55. "rgb(100%, 20%, 0)" gives 255, 51 and 0, hence 0xFF3300;
            // the clamp below brings 300 down to 255 and -5 up to 0.
            if (pourcent)
                x *= 2.55;
            c[i] = std::clamp(ArrondiPair(x), 0, 255);
        }
        return c[0] * 65536 + c[1] * 256 + c[2];
    }
    for (const TxNomCouleur& n : Couleurs)
        if (v == QLatin1String(n.Nom))
            return n.Valeur;
    return 0;
}

// e comes in as a copy of the parent's state, so a property that the tag does not set, or sets to
// "inherit" for fill and stroke, keeps the parent's value.
void AppliquerPresentation(const TxBalise& b, TxEtatSvg& e)
{
    QString v;
    bool aucune = false;
    if (ProprieteStyle(b, QStringLiteral("fill"), v) && v.compare(QLatin1String("inherit"), Qt::CaseInsensitive) != 0) {
        const int32_t c = LireCouleur(v, aucune);
        e.Fond = aucune ? -1 : c;
    }
    if (ProprieteStyle(b, QStringLiteral("stroke"), v)
        && v.compare(QLatin1String("inherit"), Qt::CaseInsensitive) != 0) {
        const int32_t c = LireCouleur(v, aucune);
        e.Encre = aucune ? -1 : c;
    }
    if (ProprieteStyle(b, QStringLiteral("fill-rule"), v))
        e.PairImpair = v.compare(QLatin1String("evenodd"), Qt::CaseInsensitive) == 0;
    if (ProprieteStyle(b, QStringLiteral("stroke-width"), v)) {
        v.remove(QLatin1String("px"));
        // An unreadable width counts as 1 and a negative one as 0; LireSvg then drops a stroke of
        // width 0.
        e.Epaisseur = std::max(0.0, NombreOuDefaut(v, 1));
    }
    if (ProprieteStyle(b, QStringLiteral("stroke-linejoin"), v)) {
        e.JointRond = v.compare(QLatin1String("round"), Qt::CaseInsensitive) == 0;
        e.JointBiseau = v.compare(QLatin1String("bevel"), Qt::CaseInsensitive) == 0;
    }
    if (ProprieteStyle(b, QStringLiteral("stroke-linecap"), v)) {
        e.BoutRond = v.compare(QLatin1String("round"), Qt::CaseInsensitive) == 0;
        e.BoutCarre = v.compare(QLatin1String("square"), Qt::CaseInsensitive) == 0;
    }
    // Cache is set here and never cleared, and children start from a copy, so hiding a group hides
    // what it contains.
    if (ProprieteStyle(b, QStringLiteral("display"), v) && v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        e.Cache = true;
    else if (ProprieteStyle(b, QStringLiteral("visibility"), v)
             && (v.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0
                 || v.compare(QLatin1String("collapse"), Qt::CaseInsensitive) == 0))
        e.Cache = true;
    const auto t = b.Attributs.constFind(QStringLiteral("transform"));
    // The parent's matrix stays on the left, so a point goes through the element's own transform
    // first. Under a parent translate(10,0), an own scale(2) takes x = 1 to 12; the other order
    // would give 22.
    if (t != b.Attributs.constEnd())
        e.M = MultiplierMatrices(e.M, LireTransformation(t.value()));
}

// Alignments are the share of free space left before the drawing: 0, 0.5 or 1. "xMaxYMin" gives
// AlignX 1 and AlignY 0. The x part is matched at the start and the y part anywhere, since it
// follows; a part not recognised leaves its value as it was.
void LireAlignement(const QString& valeur, TxDessinSvg& d)
{
    QString v = Rogner(valeur).toLower();
    if (v.startsWith(QLatin1String("defer")))
        v = Rogner(v.mid(5));
    if (v.startsWith(QLatin1String("none"))) {
        d.Etirer = true;
        return;
    }
    if (v.startsWith(QLatin1String("xmin")))
        d.AlignX = 0;
    else if (v.startsWith(QLatin1String("xmax")))
        d.AlignX = 1;
    else if (v.startsWith(QLatin1String("xmid")))
        d.AlignX = 0.5;
    if (v.contains(QLatin1String("ymin")))
        d.AlignY = 0;
    else if (v.contains(QLatin1String("ymax")))
        d.AlignY = 1;
    else if (v.contains(QLatin1String("ymid")))
        d.AlignY = 0.5;
}

// Expects a name in lower case, as BaliseSuivante gives it. LireSvg hides such an element, and
// with it everything inside.
bool EstElementIgnore(const QString& nom)
{
    static const QLatin1String Ignores[] = {
        QLatin1String("defs"),           QLatin1String("symbol"),         QLatin1String("clippath"),
        QLatin1String("mask"),           QLatin1String("pattern"),        QLatin1String("lineargradient"),
        QLatin1String("radialgradient"), QLatin1String("title"),          QLatin1String("desc"),
        QLatin1String("metadata"),       QLatin1String("style"),          QLatin1String("text"),
        QLatin1String("marker"),
    };
    return std::find(std::begin(Ignores), std::end(Ignores), nom) != std::end(Ignores);
}

// An empty list means nothing to draw: a size of zero or less, or an element that is no shape,
// such as a group, for which LireSvg also calls this.
QVector<TxSegmentSvg> SegmentsForme(const TxBalise& b)
{
    QVector<TxSegmentSvg> s;
    const auto n = [&](const char* nom, double defaut = 0) { return NombreAttribut(b, QLatin1String(nom), defaut); };
    if (b.Nom == QLatin1String("rect")) {
        const double x = n("x"), y = n("y"), w = n("width"), h = n("height");
        if (w <= 0 || h <= 0)
            return s;
        // -1 marks an absent radius, which takes the other's value; with both absent the clamp
        // gives 0 and square corners. Copying must come before clamping: in a 10 by 40 rectangle,
        // rx = 8 alone gives rx 5 but ry 8.
        double rx = n("rx", -1), ry = n("ry", -1);
        if (rx < 0)
            rx = ry;
        if (ry < 0)
            ry = rx;
        rx = std::min(std::max(rx, 0.0), w / 2);
        ry = std::min(std::max(ry, 0.0), h / 2);
        if (rx != 0 && ry != 0) {
            // The outline starts after the top left corner and runs clockwise on screen, y
            // pointing down. Each corner is a quarter ellipse whose control points lie on the
            // sides, kx or ky beyond where the straight part ends.
            const double kx = Kappa * rx, ky = Kappa * ry;
            AjouterPoint(s, 'M', {x + rx, y});
            AjouterPoint(s, 'L', {x + w - rx, y});
            AjouterSegment(s, 'C', {x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry});
            AjouterPoint(s, 'L', {x + w, y + h - ry});
            AjouterSegment(s, 'C', {x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h});
            AjouterPoint(s, 'L', {x + rx, y + h});
            AjouterSegment(s, 'C', {x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry});
            AjouterPoint(s, 'L', {x, y + ry});
            AjouterSegment(s, 'C', {x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
            AjouterPoint(s, 'Z', {x + rx, y});
        } else {
            AjouterPoint(s, 'M', {x, y});
            AjouterPoint(s, 'L', {x + w, y});
            AjouterPoint(s, 'L', {x + w, y + h});
            AjouterPoint(s, 'L', {x, y + h});
            AjouterPoint(s, 'Z', {x, y});
        }
    } else if (b.Nom == QLatin1String("circle") || b.Nom == QLatin1String("ellipse")) {
        const double cx = n("cx"), cy = n("cy");
        double rx, ry;
        if (b.Nom == QLatin1String("circle"))
            rx = ry = n("r");
        else {
            rx = n("rx");
            ry = n("ry");
        }
        if (rx <= 0 || ry <= 0)
            return s;
        // Four quarter curves from the rightmost point, through the bottom, left and top. With a
        // radius of 10, the control points lie 5.52 from the ends of each quarter.
        const double kx = Kappa * rx, ky = Kappa * ry;
        AjouterPoint(s, 'M', {cx + rx, cy});
        AjouterSegment(s, 'C', {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
        AjouterSegment(s, 'C', {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
        AjouterSegment(s, 'C', {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
        AjouterSegment(s, 'C', {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
        AjouterPoint(s, 'Z', {cx + rx, cy});
    } else if (b.Nom == QLatin1String("line")) {
        AjouterPoint(s, 'M', {n("x1"), n("y1")});
        AjouterPoint(s, 'L', {n("x2"), n("y2")});
    } else if (b.Nom == QLatin1String("polyline") || b.Nom == QLatin1String("polygon")) {
        const auto points = b.Attributs.constFind(QStringLiteral("points"));
        if (points == b.Attributs.constEnd())
            return s;
        qsizetype pos = 0;
        double x = 0, y = 0;
        TxPointSvg premier;
        // A point is added only once both coordinates are read, so a leftover one is dropped: "1,2
        // 3,4 5" gives two points.
        while (LireNombreSvg(points.value(), pos, x) && LireNombreSvg(points.value(), pos, y)) {
            if (s.isEmpty())
                premier = {x, y};
            AjouterPoint(s, s.isEmpty() ? 'M' : 'L', {x, y});
        }
        if (b.Nom == QLatin1String("polygon") && !s.isEmpty())
            AjouterPoint(s, 'Z', premier);
    }
    return s;
}

bool EstSvg(const QByteArray& octets)
{
    return SorteImage(octets) == QLatin1String("svg");
}

bool LireSvg(const QByteArray& octets, TxDessinSvg& d)
{
    // Reset first, so a refusal does not leave an earlier drawing in d.
    d = TxDessinSvg();
    if (!EstSvg(octets))
        return false;
    const QString texte = QString::fromUtf8(octets);
    // courant is the state inside the innermost open element. etats and noms grow and shrink
    // together: entry j holds the name of an open element and the state that was current before
    // it.
    TxEtatSvg courant;
    QVector<TxEtatSvg> etats;
    QVector<QString> noms;
    bool racineVue = false, boiteTrouvee = false;
    TxBalise b;
    qsizetype pos = 0;
    while (BaliseSuivante(texte, pos, b)) {
        if (b.Fermante) {
            // Searches from the innermost open element outwards and also closes whatever was left
            // open inside the match: in "<g><path></g>", the closing g drops both. A closing tag
            // that matches nothing is ignored.
            for (qsizetype j = noms.size() - 1; j >= 0; --j)
                if (noms[j] == b.Nom) {
                    courant = etats[j];
                    etats.resize(j);
                    noms.resize(j);
                    break;
                }
            continue;
        }
        TxEtatSvg e = courant;
        QVector<TxSegmentSvg> segments;
        if (b.Nom == QLatin1String("svg")) {
            // Only the first svg element gives the box; a nested one acts as a group.
            if (!racineVue) {
                racineVue = true;
                boiteTrouvee = LireBoiteRacine(b, d);
            }
            AppliquerPresentation(b, e);
        } else {
            AppliquerPresentation(b, e);
            // use and image are not drawn, and being hidden they hide their children too.
            if (EstElementIgnore(b.Nom) || b.Nom == QLatin1String("use") || b.Nom == QLatin1String("image"))
                e.Cache = true;
            if (racineVue && !e.Cache) {
                if (b.Nom == QLatin1String("path")) {
                    const auto chemin = b.Attributs.constFind(QStringLiteral("d"));
                    if (chemin != b.Attributs.constEnd())
                        segments = LireChemin(chemin.value());
                } else {
                    segments = SegmentsForme(b);
                }
            }
        }
        if (!segments.isEmpty()) {
            // Moving the end and control points is enough, because an affine map of a Bézier curve
            // is the curve of the mapped points. The trace then needs no matrix.
            for (TxSegmentSvg& s : segments) {
                s.P1 = AppliquerMatrice(e.M, s.P1);
                s.P2 = AppliquerMatrice(e.M, s.P2);
                s.P3 = AppliquerMatrice(e.M, s.P3);
            }
            TxTraceSvg trace;
            trace.Segments = std::move(segments);
            // A line encloses no area, so it is never filled; -1 means no paint.
            trace.Fond = b.Nom == QLatin1String("line") ? -1 : e.Fond;
            trace.PairImpair = e.PairImpair;
            trace.Encre = e.Encre;
            trace.Epaisseur = e.Epaisseur * FacteurEchelle(e.M);
            // Written as a negation so that a NaN width also drops the stroke.
            if (!(trace.Epaisseur > 0))
                trace.Encre = -1;
            trace.JointRond = e.JointRond;
            trace.JointBiseau = e.JointBiseau;
            trace.BoutRond = e.BoutRond;
            trace.BoutCarre = e.BoutCarre;
            // A trace with neither fill nor stroke is left out, and so does not widen the box
            // computed below.
            if (trace.Fond != -1 || trace.Encre != -1)
                d.Traces.append(std::move(trace));
        }
        // A self-closed tag has no closing tag to undo it, so it must leave the stack and courant
        // alone.
        if (!b.AutoFermee) {
            etats.append(courant);
            noms.append(b.Nom);
            courant = e;
        }
    }
    if (!racineVue)
        return false;
    if (boiteTrouvee)
        return true;

    // Without a box from the root, the box is that of the kept points. A Bézier curve stays within
    // the hull of its control points, so including them guarantees that the outlines fit, though
    // the box may be too large. Stroke widths are not counted.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    const auto etendre = [&](TxPointSvg p) {
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    };
    for (const TxTraceSvg& t : std::as_const(d.Traces))
        for (const TxSegmentSvg& s : t.Segments) {
            etendre(s.P3);
            if (s.Code == 'C') {
                etendre(s.P1);
                etendre(s.P2);
            }
        }
    // With no trace, the infinities fail this test. So does a drawing without width or height,
    // such as a single horizontal line.
    if (x0 < x1 && y0 < y1) {
        d.X = x0;
        d.Y = y0;
        d.Largeur = x1 - x0;
        d.Hauteur = y1 - y0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- geometry

TxMatrice MultiplierMatrices(const TxMatrice& m1, const TxMatrice& m2)
{
    // The matrix maps x to A·x + C·y + E and y to B·x + D·y + F. The product applies m2 first and
    // m1 second, so the order of the arguments matters.
    TxMatrice r;
    r.A = m1.A * m2.A + m1.C * m2.B;
    r.B = m1.B * m2.A + m1.D * m2.B;
    r.C = m1.A * m2.C + m1.C * m2.D;
    r.D = m1.B * m2.C + m1.D * m2.D;
    r.E = m1.A * m2.E + m1.C * m2.F + m1.E;
    r.F = m1.B * m2.E + m1.D * m2.F + m1.F;
    return r;
}

TxPointSvg AppliquerMatrice(const TxMatrice& m, TxPointSvg p)
{
    return {m.A * p.X + m.C * p.Y + m.E, m.B * p.X + m.D * p.Y + m.F};
}

double FacteurEchelle(const TxMatrice& m)
{
    // The square root of the area factor: scale(4,1) gives 2, so a pen of 3 becomes 6 in every
    // direction. fabs keeps a mirroring matrix, whose determinant is negative, usable.
    return std::sqrt(std::fabs(m.A * m.D - m.B * m.C));
}

bool EstSeparateur(QChar c)
{
    return EstBlanc(c) || c == u',';
}

// Skips separators, then reads one number. None is needed between numbers: "10-5" gives 10 and -5,
// "1.5.5" gives 1.5 and .5. On failure valeur is untouched and pos is on the first character that
// is not a separator.
bool LireNombreSvg(const QString& t, qsizetype& pos, double& valeur)
{
    const qsizetype n = t.size();
    qsizetype i = std::max<qsizetype>(pos, 0);
    while (i < n && EstSeparateur(t[i]))
        ++i;
    const qsizetype debut = i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool point = false, exposant = false;
    while (i < n) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            ++i;
        else if (c == u'.' && !point && !exposant) {
            point = true;
            ++i;
        } else if ((c == u'e' || c == u'E') && !exposant && i > debut && i + 1 < n
                   && ((t[i + 1] >= u'0' && t[i + 1] <= u'9') || t[i + 1] == u'+' || t[i + 1] == u'-')) {
            exposant = true;
            i += t[i + 1] == u'+' || t[i + 1] == u'-' ? 2 : 1;
        } else
            break;
    }
    const qsizetype lu = i - debut;
    if (lu == 0 || (lu == 1 && (t[debut] == u'+' || t[debut] == u'-' || t[debut] == u'.'))) {
        pos = debut;
        return false;
    }
    bool ok = false;
    // The C locale takes a point as the decimal separator whatever the user's settings. An
    // unfinished exponent such as "1e+" passes the scan and is refused here.
    const double v = QLocale::c().toDouble(QStringView(t).mid(debut, lu), &ok);
    if (!ok) {
        pos = debut;
        return false;
    }
    valeur = v;
    pos = i;
    return true;
}

// Reads one character only, because arc flags may be written without separators: in "0110" the two
// flags are 0 and 1, and the number 10 follows. On failure pos does not move.
bool LireDrapeau(const QString& t, qsizetype& pos, double& valeur)
{
    qsizetype i = std::max<qsizetype>(pos, 0);
    while (i < t.size() && EstSeparateur(t[i]))
        ++i;
    if (i >= t.size() || (t[i] != u'0' && t[i] != u'1'))
        return false;
    valeur = t[i] == u'1' ? 1 : 0;
    pos = i + 1;
    return true;
}

double NombreOuDefaut(const QString& texte, double defaut)
{
    // Only the start of the text has to be a number: "12pt" gives 12.
    qsizetype pos = 0;
    double v = 0;
    return LireNombreSvg(texte, pos, v) ? v : defaut;
}

void AjouterSegment(QVector<TxSegmentSvg>& segments, char code, TxPointSvg p1, TxPointSvg p2, TxPointSvg p3)
{
    segments.append({code, p1, p2, p3});
}

QVector<TxSegmentSvg> LireChemin(const QString& chemin)
{
    QVector<TxSegmentSvg> s;
    // c is the current point, depart the start of the subpath and q the last control point, which
    // S and T reflect. precedente tells whether q belongs to the right kind of curve. The first
    // error ends the reading, and the segments read so far are returned.
    TxPointSvg c, depart, q;
    QChar commande, precedente;
    const qsizetype n = chemin.size();
    qsizetype pos = 0;
    for (;;) {
        while (pos < n && EstSeparateur(chemin[pos]))
            ++pos;
        if (pos >= n)
            break;
        bool explicite = false;
        // Without a letter the last command repeats with new numbers. Before the first letter
        // there is none to repeat, and reading stops.
        if (QStringView(u"ACHLMQSTVZachlmqstvz").contains(chemin[pos])) {
            commande = chemin[pos];
            ++pos;
            explicite = true;
        } else if (commande.isNull())
            break;

        const bool relatif = commande.isLower();
        const QChar lettre = commande.toUpper();
        // Relative coordinates count from the point current at the start of the command, which
        // also holds for the control points of a curve.
        const TxPointSvg origine = relatif ? c : TxPointSvg{};
        double v[7];
        const auto lire = [&](int nombre) {
            for (int i = 0; i < nombre; ++i)
                if (!LireNombreSvg(chemin, pos, v[i]))
                    return false;
            return true;
        };
        const auto point = [&](int i) { return Plus(origine, TxPointSvg{v[i], v[i + 1]}); };

        if (lettre == u'Z') {
            AjouterPoint(s, 'Z', depart);
            // Closing returns to the start of the subpath, from which a following relative command
            // counts. The command is cleared because Z consumes no numbers: with "z5" it would
            // otherwise repeat forever without moving pos.
            c = q = depart;
            precedente = u'Z';
            commande = QChar();
            continue;
        }
        if (lettre == u'M') {
            if (!lire(2))
                break;
            const TxPointSvg p = point(0);
            // Further pairs after an M are lines: "M0 0 10 10" gives M to (0,0), then L to
            // (10,10). Only the first pair sets the start of the subpath.
            if (explicite) {
                AjouterPoint(s, 'M', p);
                depart = p;
            } else
                AjouterPoint(s, 'L', p);
            c = p;
        } else if (lettre == u'L') {
            if (!lire(2))
                break;
            c = point(0);
            AjouterPoint(s, 'L', c);
        } else if (lettre == u'H') {
            if (!lire(1))
                break;
            c = {relatif ? c.X + v[0] : v[0], c.Y};
            AjouterPoint(s, 'L', c);
        } else if (lettre == u'V') {
            if (!lire(1))
                break;
            c = {c.X, relatif ? c.Y + v[0] : v[0]};
            AjouterPoint(s, 'L', c);
        } else if (lettre == u'C') {
            if (!lire(6))
                break;
            const TxPointSvg p1 = point(0), p2 = point(2), p = point(4);
            AjouterSegment(s, 'C', p1, p2, p);
            q = p2;
            c = p;
        } else if (lettre == u'S') {
            if (!lire(4))
                break;
            // After a cubic curve the first control point mirrors the last one about the current
            // point: with c = (10,10) and q = (8,6) it is (12,14). After anything else it is the
            // current point itself.
            const TxPointSvg p1 = precedente == u'C' || precedente == u'S' ? Moins(Fois(2, c), q) : c;
            const TxPointSvg p2 = point(0), p = point(2);
            AjouterSegment(s, 'C', p1, p2, p);
            q = p2;
            c = p;
        } else if (lettre == u'Q' || lettre == u'T') {
            TxPointSvg p;
            if (lettre == u'Q') {
                if (!lire(4))
                    break;
                q = point(0);
                p = point(2);
            } else {
                if (!lire(2))
                    break;
                // q stays the control point of the quadratic curve, not of the cubic one written
                // below, so a chain of T commands keeps reflecting the right point.
                q = precedente == u'Q' || precedente == u'T' ? Moins(Fois(2, c), q) : c;
                p = point(0);
            }
            // The same curve raised to degree three: each control point lies two thirds of the way
            // from an end to q. On one axis, with c = 0, q = 3 and p = 6, they are 2 and 4.
            AjouterSegment(s, 'C', Plus(c, Fois(2.0 / 3, Moins(q, c))), Plus(p, Fois(2.0 / 3, Moins(q, p))), p);
            c = p;
        } else { // A
            double grand = 0, sens = 0;
            // The two flags go through LireDrapeau since they may be stuck to what follows; read
            // as numbers, they would swallow it.
            if (!LireNombreSvg(chemin, pos, v[0]) || !LireNombreSvg(chemin, pos, v[1])
                || !LireNombreSvg(chemin, pos, v[2]) || !LireDrapeau(chemin, pos, grand)
                || !LireDrapeau(chemin, pos, sens) || !LireNombreSvg(chemin, pos, v[3])
                || !LireNombreSvg(chemin, pos, v[4]))
                break;
            const TxPointSvg p = point(3);
            ArcEnCourbes(s, c, v[0], v[1], v[2], grand != 0, sens != 0, p);
            q = p;
            c = p;
        }
        precedente = lettre == u'M' ? QChar(u'L') : lettre;
    }
    return s;
}

// Converts an arc given by its ends into a centre and angles, then appends one cubic curve per
// quarter turn or less. The radii may be negative, and rotation is in degrees.
void ArcEnCourbes(QVector<TxSegmentSvg>& s, TxPointSvg depart, double rx, double ry, double rotation, bool grandArc,
                  bool sens, TxPointSvg arrivee)
{
    const auto egal = [](double a, double b) {
        return std::fabs(a - b) <= std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
    };
    // Coinciding ends draw nothing, as SVG prescribes, and no centre could be computed from them.
    if (egal(depart.X, arrivee.X) && egal(depart.Y, arrivee.Y))
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        AjouterPoint(s, 'L', arrivee);
        return;
    }
    const double phi = rotation * 0.017453292519943295;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (depart.X - arrivee.X) / 2, dy = (depart.Y - arrivee.Y) / 2;
    // Half the chord, turned into the axes of the ellipse. The centre is found in that frame and
    // turned back afterwards.
    const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // Radii too short to span the ends are enlarged just enough. From (0,0) to (20,0) with radii
    // of 5, lambda is 100/25 = 4, so both become 10 and the chord is a diameter.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After enlarging, num should be 0, but rounding can leave it slightly negative; taking 0
    // avoids the square root of a negative number.
    double k = den == 0 || num < 0 ? 0 : std::sqrt(num / den);
    // Two ellipses pass through both ends, with their centres on opposite sides of the chord; the
    // sign picks the one that the two flags describe.
    if (grandArc == sens)
        k = -k;
    const double cxp = k * rx * y1 / ry, cyp = -k * ry * x1 / rx;
    const double cx = cp * cxp - sp * cyp + (depart.X + arrivee.X) / 2;
    const double cy = sp * cxp + cp * cyp + (depart.Y + arrivee.Y) / 2;
    const auto angle = [](double ax, double ay, double bx, double by) {
        // The signed angle from the first vector to the second, between −π and π; atan2 needs no
        // unit vectors.
        return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    };
    const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
    const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    const double theta1 = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, vx, vy);
    // A whole turn is added or removed so that the sign follows sens: −90° with sens set becomes
    // 270°.
    if (!sens && delta > 0)
        delta -= 2 * Pi;
    else if (sens && delta < 0)
        delta += 2 * Pi;
    // A half turn gives two curves. The small term keeps a rounding excess over an exact quarter
    // from adding one, and the minimum of 1 protects the division below.
    const int n = std::max(1, int(std::ceil(std::fabs(delta) / (Pi / 2) - 1e-9)));
    const double pas = delta / n;
    // Length of the control arms relative to the derivative: for a quarter turn, 4/3 of tan(22.5°)
    // is 0.5523, the same value as Kappa.
    const double h = std::tan(pas / 4) * 4 / 3;
    const auto e = [&](double t) {
        return TxPointSvg{cx + rx * std::cos(t) * cp - ry * std::sin(t) * sp,
                          cy + rx * std::cos(t) * sp + ry * std::sin(t) * cp};
    };
    const auto derivee = [&](double t) {
        return TxPointSvg{-rx * std::sin(t) * cp - ry * std::cos(t) * sp,
                          -rx * std::sin(t) * sp + ry * std::cos(t) * cp};
    };
    for (int i = 0; i < n; ++i) {
        const double a = theta1 + i * pas, b = a + pas;
        // The last curve ends exactly on the given point rather than on a computed one, so the
        // next segment joins without a gap.
        const TxPointSvg fin = i == n - 1 ? arrivee : e(b);
        AjouterSegment(s, 'C', Plus(e(a), Fois(h, derivee(a))), Moins(e(b), Fois(h, derivee(b))), fin);
    }
}

// Functions combine from left to right, the rightmost acting first on a point: "translate(10)
// scale(2)" takes x = 1 to 12. An unknown name or too few numbers contributes the identity; a
// missing name or parenthesis ends the reading with what has been combined so far.
TxMatrice LireTransformation(const QString& t)
{
    TxMatrice m;
    const qsizetype n = t.size();
    qsizetype pos = 0;
    for (;;) {
        while (pos < n && EstSeparateur(t[pos]))
            ++pos;
        const qsizetype debut = pos;
        while (pos < n && EstLettreAscii(t[pos]))
            ++pos;
        const QString nom = t.mid(debut, pos - debut).toLower();
        const qsizetype parenthese = t.indexOf(u'(', pos);
        if (nom.isEmpty() || parenthese < 0)
            return m;
        pos = parenthese + 1;
        QVector<double> v;
        double x = 0;
        while (LireNombreSvg(t, pos, x))
            v.append(x);
        // The search starts where the numbers stopped, so foreign text before the parenthesis is
        // skipped. Without one, the rest of the text is consumed.
        const qsizetype fermante = t.indexOf(u')', pos);
        pos = fermante < 0 ? n : fermante + 1;

        TxMatrice e;
        const qsizetype k = v.size();
        if (nom == QLatin1String("matrix") && k == 6)
            e = {v[0], v[1], v[2], v[3], v[4], v[5]};
        else if (nom == QLatin1String("translate") && k >= 1) {
            e.E = v[0];
            e.F = k >= 2 ? v[1] : 0;
        } else if (nom == QLatin1String("scale") && k >= 1) {
            e.A = v[0];
            e.D = k >= 2 ? v[1] : v[0];
        } else if (nom == QLatin1String("rotate") && k >= 1) {
            const double a = v[0] * Pi / 180;
            e.A = std::cos(a);
            e.B = std::sin(a);
            e.C = -std::sin(a);
            e.D = std::cos(a);
            if (k >= 3) {
                // The offset keeps the given centre in place. rotate(90,10,0) has A = 0, B = 1, C
                // = −1 and D = 0, so E = 10 and F = −10, and (10,0) maps to itself.
                e.E = v[1] - e.A * v[1] - e.C * v[2];
                e.F = v[2] - e.B * v[1] - e.D * v[2];
            }
        } else if (nom == QLatin1String("skewx") && k >= 1)
            e.C = std::tan(v[0] * Pi / 180);
        else if (nom == QLatin1String("skewy") && k >= 1)
            e.B = std::tan(v[0] * Pi / 180);
        m = MultiplierMatrices(m, e);
    }
}

// Gives the scales and the offset of the drawing's box in the target area; d.X and d.Y do not
// enter into them. On false, the four results are 0.
bool PlacerDessin(const TxDessinSvg& d, double largeur, double hauteur, double& echelleX, double& echelleY,
                  double& decalageX, double& decalageY)
{
    echelleX = echelleY = decalageX = decalageY = 0;
    // Negated as a whole so that a NaN size is refused as well.
    if (!(d.Largeur > 0 && d.Hauteur > 0 && largeur > 0 && hauteur > 0))
        return false;
    if (d.Etirer) {
        echelleX = largeur / d.Largeur;
        echelleY = hauteur / d.Hauteur;
        return true;
    }
    // The smaller ratio lets the whole box fit, and the free space is shared out by the alignment.
    // A 100 by 50 drawing in 200 by 200 gets a scale of 2 and, with AlignY at 0.5, a vertical
    // offset of 50.
    const double s = std::min(largeur / d.Largeur, hauteur / d.Hauteur);
    echelleX = echelleY = s;
    decalageX = (largeur - d.Largeur * s) * d.AlignX;
    decalageY = (hauteur - d.Hauteur * s) * d.AlignY;
    return true;
}

} // namespace zov::report
