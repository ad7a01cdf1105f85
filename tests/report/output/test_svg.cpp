/*
 * Checks the SVG reader from the bottom up: numbers and flags, paths, transformations, placement,
 * colours and tags, then whole pictures. Most tests walk a table of inputs and expected results,
 * and print the input when a row fails. Results are compared as short texts: Ecrire writes a
 * trace's segments, Boite the drawing's box, and Lire runs the whole reader on a string. A wrong
 * rule in a small function therefore tends to show twice, in its own test and in the picture tests
 * that depend on it.
 */
#include "report/output/Svg.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::report;

namespace {

// Segments written "M10,10 L20,20 C1,2,3,4,5,6 Z0,0", numbers rounded to 3 decimals.
QString Ecrire(const QVector<TxSegmentSvg>& segments)
{
    // Three decimals are written first so that the text has a point: zeros are cut back to it and
    // no further, and 100.000 becomes 100, not 1. A tiny negative such as -0.0001 rounds to -0.000
    // and is cut to "-0", which is turned into "0" so that expected texts need no signed zero.
    const auto n = [](double v) {
        QString t = QString::number(std::round(v * 1000) / 1000, 'f', 3);
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    };
    const auto p = [&](TxPointSvg q) { return n(q.X) + u',' + n(q.Y); };
    QStringList r;
    // A curve is written with its two control points and its end. Other codes carry only their end
    // in P3, and for Z that is the point the figure returns to.
    for (const TxSegmentSvg& s : segments)
        r << (s.Code == 'C' ? QStringLiteral("C") + p(s.P1) + u',' + p(s.P2) + u',' + p(s.P3)
                            : QChar(s.Code) + p(s.P3));
    return r.join(u' ');
}

// The drawing is returned even when the reading fails, so a test can check what a refused picture
// leaves in it; lu receives the result when the caller asks for it.
TxDessinSvg Lire(const QString& svg, bool* lu = nullptr)
{
    TxDessinSvg d;
    const bool ok = LireSvg(svg.toUtf8(), d);
    if (lu)
        *lu = ok;
    return d;
}

QString Boite(const TxDessinSvg& d)
{
    return QStringLiteral("%1 %2 %3 %4").arg(d.X).arg(d.Y).arg(d.Largeur).arg(d.Hauteur);
}

} // namespace

TEST(Svg, Nombres)
{
    // A second point or a sign starts a new number, so "1.5.5" gives 1.5 then 0.5. An "e" without
    // digits after it is not an exponent: "1e" stops at 1. Blanks and commas before a number are
    // skipped, but "- 1" is no number at all.
    const struct {
        const char* Texte;
        const char* Lus; // the numbers read one after the other
        int Reste;       // where the reading stops
    } cas[] = {
        {"1.5.5", "1.5 0.5", 5},   {"10-5", "10 -5", 4},  {"12px", "12", 2},    {" ,7", "7", 3},
        {"1e3 2E-2", "1000 0.02", 8}, {"1e", "1", 1},      {"-.5+.5", "-0.5 0.5", 6},
        {"+", "", 0},              {".", "", 0},          {"- 1", "", 0},       {"3.e", "3", 2},
    };
    for (const auto& c : cas) {
        const QString t = QString::fromLatin1(c.Texte);
        qsizetype pos = 0;
        double v = 0;
        QStringList lus;
        // The loop relies on two rules: a successful read moves pos forward, and a failed one
        // leaves it where it was. For "12px" the second call fails and pos stays at 2, on the "p".
        while (LireNombreSvg(t, pos, v))
            lus << QString::number(v);
        EXPECT_EQ(lus.join(u' '), QString::fromLatin1(c.Lus)) << c.Texte;
        EXPECT_EQ(pos, c.Reste) << c.Texte;
    }
    // Arc flags are one character each: 0150 gives 0, 1 and leaves 50.
    const QString drapeaux = QStringLiteral("0150");
    qsizetype pos = 0;
    double a = -1, b = -1, c = -1;
    EXPECT_TRUE(LireDrapeau(drapeaux, pos, a));
    EXPECT_TRUE(LireDrapeau(drapeaux, pos, b));
    // The third character, 5, is neither 0 nor 1. The refusal must not consume it, otherwise the
    // next read would give 0 instead of 50.
    EXPECT_FALSE(LireDrapeau(drapeaux, pos, c));
    EXPECT_TRUE(LireNombreSvg(drapeaux, pos, c));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 50);
    // A unit after the number is ignored, not converted; the default serves only when no number
    // can be read.
    EXPECT_EQ(NombreOuDefaut(QStringLiteral("10cm"), 3), 10);
    EXPECT_EQ(NombreOuDefaut(QStringLiteral("auto"), 3), 3);
}

TEST(Svg, Chemins)
{
    // A quadratic curve becomes a cubic one, with control points two thirds of the way from each
    // end to its own: from 0,0 with control 10,0 the first is 6.667,0. T and S mirror the previous
    // control point about the current point: after "2 2 3 0" S starts with 4,-2. After a line S
    // has nothing to mirror and uses the current point. Z brings the current point back to the
    // figure's start, so "l1 1" then ends at 11,11.
    const struct {
        const char* D;
        const char* Segments;
    } cas[] = {
        {"M10 10 20 20 30 10", "M10,10 L20,20 L30,10"},
        {"m10 10 l5 0 5 5z l1 1", "M10,10 L15,10 L20,15 Z10,10 L11,11"},
        {"M0 0 L10 10 20", "M0,0 L10,10"},
        {"M0 0 Q 10 0 10 10 T 10 30", "M0,0 C6.667,0,10,3.333,10,10 C10,16.667,10,23.333,10,30"},
        {"M0 0 L 5 5 S 10 10 20 0", "M0,0 L5,5 C5,5,10,10,20,0"},
        {"M0 0 C 1 1 2 2 3 0 S 5 -2 6 0", "M0,0 C1,1,2,2,3,0 C4,-2,5,-2,6,0"},
        {"M1 2 H5 v3 h-1 V0", "M1,2 L5,2 L5,5 L4,5 L4,0"},
        {"m1 1 c1 1 2 2 3 3", "M1,1 C2,2,3,3,4,4"},
        {"M0 0 Z 5 5", "M0,0 Z0,0"},
        {"L5 5", "L5,5"},
        {"M1,2L3-4", "M1,2 L3,-4"},
        {"M0 0 A 10 10 0 0 1 20 0", "M0,0 C0,-5.523,4.477,-10,10,-10 C15.523,-10,20,-5.523,20,0"},
        {"M5 5 A 3 3 0 0 1 5 5", "M5,5"},
        {"M0 0 A 0 4 0 0 1 8 2", "M0,0 L8,2"},
        {"M0 0 A 1 1 0 0 1 20 0", "M0,0 C0,-5.523,4.477,-10,10,-10 C15.523,-10,20,-5.523,20,0"},
        {"M0 0 a10 10 0 0110 10", "M0,0 C5.523,0,10,4.477,10,10"},
        {"M0 0 X 1 1", "M0,0"},
    };
    // Arcs are cut into quarters whose handles measure 0.5523 of the radius, hence 5.523 for 10.
    // An arc to its own start draws nothing, a zero radius gives a line, and radii too short to
    // span the ends are enlarged: 1 becomes 10 for ends 20 apart. An incomplete group of numbers
    // is dropped, and an unknown command keeps the segments read before it.
    for (const auto& c : cas)
        EXPECT_EQ(Ecrire(LireChemin(QString::fromLatin1(c.D))), QString::fromLatin1(c.Segments)) << c.D;

    // Four quarters for the almost full turn; the end is the exact point.
    const QVector<TxSegmentSvg> tour = LireChemin(QStringLiteral("M0 0 A 10 10 0 1 1 0.001 0"));
    ASSERT_EQ(tour.size(), 5);
    EXPECT_EQ(tour.last().P3, (TxPointSvg{0.001, 0}));
}

TEST(Svg, Transformations)
{
    // The list applies from right to left to a point: with "translate(10) scale(2)", 1,1 is first
    // doubled to 2,2, then moved to 12,2. A missing second number means 0 for translate and the
    // same factor for scale. A matrix without its six numbers changes nothing, and an unknown
    // function is skipped while the following ones still apply.
    const struct {
        const char* Transformation;
        TxPointSvg Point, Image;
    } cas[] = {
        {"translate(10) scale(2)", {1, 1}, {12, 2}},
        {"rotate(90 10 10)", {20, 10}, {10, 20}},
        {"skewX(45)", {0, 10}, {10, 10}},
        {"skewy(45)", {10, 0}, {10, 10}},
        {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
        {"matrix(1 2 3)", {1, 1}, {1, 1}},
        {"translate(1,2),,scale(3)", {1, 1}, {4, 5}},
        {"inconnue(4) translate(1)", {0, 0}, {1, 0}},
        {"", {3, 4}, {3, 4}},
    };
    for (const auto& c : cas) {
        const TxPointSvg p = AppliquerMatrice(LireTransformation(QString::fromLatin1(c.Transformation)), c.Point);
        // The rotation and the skews go through trigonometric functions, whose results are not
        // exact, hence the tolerance.
        EXPECT_NEAR(p.X, c.Image.X, 1e-9) << c.Transformation;
        EXPECT_NEAR(p.Y, c.Image.Y, 1e-9) << c.Transformation;
    }
    // One factor has to serve for both directions, since a stroke has a single width. Both values
    // are the square root of the determinant's absolute value: 2 x 0.5 gives 1, and -3 x -3 gives
    // 3, so a mirrored drawing keeps a positive width.
    EXPECT_DOUBLE_EQ(FacteurEchelle(LireTransformation(QStringLiteral("scale(2, 0.5)"))), 1);
    EXPECT_DOUBLE_EQ(FacteurEchelle(LireTransformation(QStringLiteral("scale(-3)"))), 3);
}

TEST(Svg, Placement)
{
    TxDessinSvg d;
    d.Largeur = 100;
    d.Hauteur = 50;
    double sx, sy, ox, oy;
    // The smaller of 50/100 and 50/50 is used for both axes, which keeps the proportions. The
    // drawing is then 25 high in an area of 50, and the default centring puts half of the 25 left
    // over above it.
    ASSERT_TRUE(PlacerDessin(d, 50, 50, sx, sy, ox, oy));
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(sx).arg(sy).arg(ox).arg(oy), "0.5 0.5 0 12.5");
    d.AlignY = 1;
    ASSERT_TRUE(PlacerDessin(d, 50, 50, sx, sy, ox, oy));
    EXPECT_EQ(oy, 25);
    // AlignY is still 1 here: once stretched, each axis has its own scale, no room is left over
    // and the alignment has no effect.
    d.Etirer = true;
    ASSERT_TRUE(PlacerDessin(d, 50, 50, sx, sy, ox, oy));
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(sx).arg(sy).arg(ox).arg(oy), "0.5 1 0 0");
    // An area or a drawing without extent has no scale, and the call must say so rather than
    // divide by zero.
    EXPECT_FALSE(PlacerDessin(d, 0, 50, sx, sy, ox, oy));
    d.Hauteur = 0;
    EXPECT_FALSE(PlacerDessin(d, 50, 50, sx, sy, ox, oy));
}

TEST(Svg, Couleurs)
{
    // Two outcomes must stay apart: an unreadable colour gives black (0) and still paints, while
    // "none", "transparent" and a url reference give -1 and paint nothing. Three digits are each
    // doubled, and digits after the sixth are dropped. Components are held between 0 and 255, and
    // halves round to the even number: 0.5, 1.5 and 2.5 give 0, 2 and 2.
    const struct {
        const char* Valeur;
        int32_t Couleur;
        bool Aucune;
    } cas[] = {
        {"#ABC", 0xAABBCC, false},          {"#12345", 0, false},           {"#1234567", 0x123456, false},
        {"#ggg", 0, false},                 {"rgb(100%, 0%, 0%)", 0xFF0000, false},
        {"rgb(300, -5, 10)", 0xFF000A, false}, {"rgb(0.5, 1.5, 2.5)", 0x000202, false},
        {"rgb(1, 2)", 0, false},            {"currentColor", 0, false},     {"url(#grad)", -1, true},
        {" None ", -1, true},               {"transparent", -1, true},      {" Orange ", 0xFFA500, false},
        {"lightgrey", 0xD3D3D3, false},     {"chartreuse", 0, false},
    };
    for (const auto& c : cas) {
        // Starts as the opposite of what is expected, so that a call that forgets to set it fails
        // the row.
        bool aucune = !c.Aucune;
        EXPECT_EQ(LireCouleur(QString::fromLatin1(c.Valeur), aucune), c.Couleur) << c.Valeur;
        EXPECT_EQ(aucune, c.Aucune) << c.Valeur;
    }
}

TEST(Svg, BalisesEtEntites)
{
    // Decoding makes a single pass: "&amp;lt;" becomes "&lt;" and is not decoded again into "<".
    // Line feed and tab references become blanks, and the reference to 65 stays as written.
    EXPECT_EQ(DecoderEntites(QStringLiteral("&lt;a&gt; &amp;lt; &quot;&apos;&#10;&#9;&#65;")),
              QStringLiteral("<a> &lt; \"'  &#65;"));

    const QString xml = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE svg><!-- <rect/> --><![CDATA[<circle/>]]>"
                                       "<SVG:Rect X=\"1\" y='2' fill=a&amp;b width=3 width=4 hidden / >"
                                       "</svg:g>");
    TxBalise b;
    qsizetype pos = 0;
    // The first call has to pass over the declaration, the doctype, the comment and the CDATA
    // section, so the tags written inside the last two are not returned. The names come back in
    // lower case and without their prefix.
    ASSERT_TRUE(BaliseSuivante(xml, pos, b));
    EXPECT_EQ(b.Nom, "rect");
    EXPECT_FALSE(b.Fermante);
    EXPECT_FALSE(b.AutoFermee); // "/ >" is no self-closing mark
    EXPECT_EQ(b.Attributs.value("x"), "1");
    EXPECT_EQ(b.Attributs.value("y"), "2");
    EXPECT_EQ(b.Attributs.value("fill"), "a&amp;b"); // unquoted: taken as written
    // Of two attributes with the same name, the last one wins.
    EXPECT_EQ(b.Attributs.value("width"), "4");
    EXPECT_TRUE(b.Attributs.contains("hidden"));
    ASSERT_TRUE(BaliseSuivante(xml, pos, b));
    EXPECT_EQ(b.Nom, "g");
    EXPECT_TRUE(b.Fermante);
    EXPECT_FALSE(BaliseSuivante(xml, pos, b));
    EXPECT_EQ(pos, xml.size());

    // A comment, a quoted value or a tag that never ends gives no tag. pos has to go back to 0
    // each time, as each call works from where it points.
    for (const char* casse : {"<!-- sans fin <rect/>", "<rect x=\"1", "<rect x=1"}) {
        pos = 0;
        EXPECT_FALSE(BaliseSuivante(QString::fromLatin1(casse), pos, b)) << casse;
    }

    TxBalise s;
    s.Attributs.insert("style", " fill : blue !important ; stroke:none");
    s.Attributs.insert("fill", "red");
    s.Attributs.insert("stroke-width", " 2px ");
    QString v;
    // The style attribute wins over the attribute of the same name, so blue is found and not red.
    // The value comes without its blanks and without "!important".
    ASSERT_TRUE(ProprieteStyle(s, "FILL", v));
    EXPECT_EQ(v, "blue");
    ASSERT_TRUE(ProprieteStyle(s, "stroke-width", v));
    EXPECT_EQ(v, "2px");
    EXPECT_FALSE(ProprieteStyle(s, "opacity", v));
    EXPECT_EQ(NombreAttribut(s, "stroke-width", 9), 2);
    EXPECT_EQ(NombreAttribut(s, "fill", 9), 9);
    EXPECT_TRUE(EstElementIgnore("clippath"));
    EXPECT_FALSE(EstElementIgnore("g"));
}

TEST(Svg, BoiteDeLImage)
{
    // The box comes from a complete viewBox first, then from width and height, then from the
    // extent of the shapes: a circle of radius 10 around 50,50 gives 40 40 20 20. A horizontal
    // line alone has no height, so that picture is refused, and the box of a refused picture stays
    // at zero.
    const struct {
        const char* Svg;
        bool Lu;
        const char* Boite;
    } cas[] = {
        {R"~(<svg viewBox="0,0,100,50" width="10cm"><rect width="5" height="5"/></svg>)~", true, "0 0 100 50"},
        {R"~(<svg width="120px" height="60"/>)~", true, "0 0 120 60"},
        {R"~(<svg viewBox="0 0 100" width="8" height="4"/>)~", true, "0 0 8 4"},
        {R"~(<svg><circle cx="50" cy="50" r="10"/></svg>)~", true, "40 40 20 20"},
        {R"~(<svg><line x1="0" y1="5" x2="10" y2="5" stroke="black"/></svg>)~", false, "0 0 0 0"},
        {R"~(<g><svg/></g>)~", false, "0 0 0 0"},
        {R"~(<html><rect width="5" height="5"/></html>)~", false, "0 0 0 0"},
    };
    for (const auto& c : cas) {
        bool lu = false;
        const TxDessinSvg d = Lire(QString::fromUtf8(c.Svg), &lu);
        EXPECT_EQ(lu, c.Lu) << c.Svg;
        EXPECT_EQ(Boite(d), QString::fromLatin1(c.Boite)) << c.Svg;
    }
    TxDessinSvg d;
    EXPECT_FALSE(LireSvg(QByteArray("\x89PNG\r\n\x1a\n", 8), d));
    EXPECT_FALSE(EstSvg("<html/>"));
    // A byte order mark and blanks before the first tag do not prevent recognition.
    EXPECT_TRUE(EstSvg("\xEF\xBB\xBF  <svg/>"));

    // "defer" and "slice" are accepted without effect on these three fields. An unknown word
    // leaves the drawing centred, and only "none" stretches it.
    const struct {
        const char* Valeur;
        bool Etirer;
        double X, Y;
    } alignements[] = {
        {"xMaxYMin slice", false, 1, 0}, {"defer xMinYMax", false, 0, 1}, {" NONE ", true, 0.5, 0.5},
        {"xMidYMid meet", false, 0.5, 0.5}, {"autre", false, 0.5, 0.5},
    };
    for (const auto& a : alignements) {
        const TxDessinSvg p =
            Lire(QStringLiteral("<svg viewBox='0 0 1 1' preserveAspectRatio='%1'/>").arg(QLatin1String(a.Valeur)));
        EXPECT_EQ(p.Etirer, a.Etirer) << a.Valeur;
        EXPECT_EQ(p.AlignX, a.X) << a.Valeur;
        EXPECT_EQ(p.AlignY, a.Y) << a.Valeur;
    }
}

// What each trace of a picture paints: "fond/encre/épaisseur" in hexadecimal, "-" for none.
TEST(Svg, ProprietesDesTraces)
{
    const auto traces = [](const char* corps) {
        const TxDessinSvg d = Lire(QStringLiteral("<svg viewBox='0 0 100 100'>") + QString::fromUtf8(corps)
                                   + QStringLiteral("</svg>"));
        QStringList r;
        for (const TxTraceSvg& t : d.Traces) {
            // A negative colour means nothing is painted. Hexadecimal is written without leading
            // zeros, so pure green reads "ff00", blue "ff" and black "0" in the table below.
            const auto c = [](int32_t v) { return v < 0 ? QStringLiteral("-") : QString::number(v, 16); };
            r << c(t.Fond) + u'/' + c(t.Encre) + u'/' + QString::number(t.Epaisseur);
        }
        return r.join(u' ');
    };
    // Without properties a shape is filled in black and has no stroke. A shape with neither fill
    // nor stroke leaves no trace, and a line is never filled, even when its group gives a fill.
    // The width follows the transformation: 3 under scale(2) is 6. A zero or negative width
    // removes the ink as well.
    const struct {
        const char* Corps;
        const char* Traces;
    } cas[] = {
        {R"~(<path d="M0 0 L10 10" fill="none"/>)~", ""},
        {R"~(<path d="M0 0 L10 10" fill="none" stroke="red"/>)~", "-/ff0000/1"},
        {R"~(<g fill="#0f0"><rect width="5" height="5"/><rect width="5" height="5" fill="inherit"/></g>)~",
         "ff00/-/1 ff00/-/1"},
        {R"~(<rect width="5" height="5" fill="red" style="fill: blue !important"/>)~", "ff/-/1"},
        {R"~(<g fill="red" stroke="blue"><line x2="5" y2="5"/></g>)~", "-/ff/1"},
        {R"~(<g transform="scale(2)" stroke="black" stroke-width="3"><rect width="5" height="5"/></g>)~", "0/0/6"},
        {R"~(<g transform="scale(2, 0.5)" stroke="black"><rect width="5" height="5"/></g>)~", "0/0/1"},
        {R"~(<rect width="5" height="5" stroke="black" stroke-width="0"/>)~", "0/-/0"},
        {R"~(<rect width="5" height="5" style="stroke:#000;stroke-width:-4px"/>)~", "0/-/0"},
        {R"~(<defs><rect width="5" height="5"/></defs><clipPath><rect width="5" height="5"/></clipPath>)~"
         R"~(<symbol><rect width="5" height="5"/></symbol><text><rect width="5" height="5"/></text>)~"
         R"~(<use><rect width="5" height="5"/></use><image/><rect width="5" height="5" fill="red"/>)~",
         "ff0000/-/1"},
        {R"~(<g display="none"><rect width="5" height="5" display="inline"/></g>)~", ""},
        {R"~(<g style="visibility:hidden"><rect width="5" height="5" visibility="visible"/></g>)~", ""},
        {R"~(<svg:rect width="5" height="5" FILL="blue"/>)~", "ff/-/1"},
        {R"~(<circle r="0"/><rect width="0" height="5"/><ellipse rx="2"/><polygon/>)~", ""},
        // The unclosed rect's stroke and the group's fill end with the group.
        {R"~(<g fill="red"><rect width="5" height="5" stroke="blue"><rect width="5" height="5"/></g>)~"
         R"~(<rect width="5" height="5"/>)~",
         "ff0000/ff/1 ff0000/ff/1 0/-/1"},
    };
    // Hiding a group holds for its content: a child asking for "inline" or "visible" stays hidden.
    // The shapes inside the definitions, clip, symbol, text and use elements are skipped too, and
    // reading resumes after them with the red rect.
    for (const auto& c : cas)
        EXPECT_EQ(traces(c.Corps), QString::fromLatin1(c.Traces)) << c.Corps;
}

TEST(Svg, Formes)
{
    // Only the first trace is written, and the empty text means that nothing was drawn. The line
    // and polyline rows need their stroke, without which they would leave no trace.
    const auto segments = [](const char* element) {
        const TxDessinSvg d =
            Lire(QStringLiteral("<svg viewBox='0 0 100 100'>") + QString::fromUtf8(element) + QStringLiteral("</svg>"));
        return d.Traces.isEmpty() ? QString() : Ecrire(d.Traces.first().Segments);
    };
    // A missing ry takes the value of rx, then each radius is limited to half its side: rx 100 on
    // 40 by 20 becomes 20 and 10, and the straight sides shrink to zero length but are still
    // written. A radius of 0 on one axis gives square corners. An odd last number in a list of
    // points is dropped, and a polygon closes itself where a polyline does not.
    const struct {
        const char* Element;
        const char* Segments;
    } cas[] = {
        {R"~(<rect x="1" y="2" width="3" height="4"/>)~", "M1,2 L4,2 L4,6 L1,6 Z1,2"},
        {R"~(<rect width="40" height="20" rx="5"/>)~",
         "M5,0 L35,0 C37.761,0,40,2.239,40,5 L40,15 C40,17.761,37.761,20,35,20 L5,20 C2.239,20,0,17.761,0,15 "
         "L0,5 C0,2.239,2.239,0,5,0 Z5,0"},
        {R"~(<rect width="40" height="20" rx="100"/>)~",
         "M20,0 L20,0 C31.046,0,40,4.477,40,10 L40,10 C40,15.523,31.046,20,20,20 L20,20 C8.954,20,0,15.523,0,10 "
         "L0,10 C0,4.477,8.954,0,20,0 Z20,0"},
        {R"~(<rect width="40" height="20" rx="0" ry="5"/>)~", "M0,0 L40,0 L40,20 L0,20 Z0,0"},
        {R"~(<ellipse cx="10" cy="10" rx="4" ry="2" fill="red"/>)~",
         "M14,10 C14,11.105,12.209,12,10,12 C7.791,12,6,11.105,6,10 C6,8.895,7.791,8,10,8 C12.209,8,14,8.895,14,10 "
         "Z14,10"},
        {R"~(<line x1="1" y1="2" x2="3" y2="4" stroke="red"/>)~", "M1,2 L3,4"},
        {R"~(<polyline points="1,2 3,4 5" stroke="red"/>)~", "M1,2 L3,4"},
        {R"~(<polygon points="1 2 3 4 5 6"/>)~", "M1,2 L3,4 L5,6 Z1,2"},
        {R"~(<g transform="translate(10 20)"><path d="M0 0 h5"  stroke="red"/></g>)~", "M10,20 L15,20"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(segments(c.Element), QString::fromLatin1(c.Segments)) << c.Element;
}

TEST(Svg, Lecture)
{
    // An outer element's properties reach the picture inside it; its own
    // shapes, met before the svg element, are not drawn.
    TxDessinSvg d = Lire(QStringLiteral(
        "<doc fill='blue'><rect width='9' height='9'/><svg viewBox='0 0 10 10'><rect width='1' height='1'/></svg></doc>"));
    ASSERT_EQ(d.Traces.size(), 1);
    EXPECT_EQ(d.Traces[0].Fond, 0x0000FF);
    EXPECT_EQ(Ecrire(d.Traces[0].Segments), "M0,0 L1,0 L1,1 L0,1 Z0,0");

    // Never closed, and broken at the end: what was read stays.
    d = Lire(QStringLiteral("<svg viewBox='0 0 10 10'><rect width='1' height='1'/><rect width='2' height='2'/><!-- "));
    EXPECT_EQ(d.Traces.size(), 2);

    // A nested svg is a group: its box is not read.
    d = Lire(QStringLiteral("<svg viewBox='0 0 10 10'><svg viewBox='0 0 99 99' fill='red'><rect width='1' "
                            "height='1'/></svg><rect width='1' height='1'/></svg>"));
    EXPECT_EQ(Boite(d), "0 0 10 10");
    ASSERT_EQ(d.Traces.size(), 2);
    EXPECT_EQ(d.Traces[0].Fond, 0xFF0000);
    // The red belongs to the inner svg and must end with it: the next rect is back to the default
    // black.
    EXPECT_EQ(d.Traces[1].Fond, 0);

    d = Lire(QStringLiteral("<svg viewBox='0 0 10 10'><path d='M0 0 L5 5 Z' fill-rule='evenodd' stroke='red' "
                            "stroke-linejoin='round' stroke-linecap='square'/></svg>"));
    ASSERT_EQ(d.Traces.size(), 1);
    const TxTraceSvg& t = d.Traces[0];
    // The join and the cap are read separately: a round join must not round the ends, nor a square
    // cap change the join.
    EXPECT_TRUE(t.PairImpair);
    EXPECT_TRUE(t.JointRond);
    EXPECT_FALSE(t.JointBiseau);
    EXPECT_FALSE(t.BoutRond);
    EXPECT_TRUE(t.BoutCarre);
}
