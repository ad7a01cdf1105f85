/*
 * Checks how outline text is parsed into commands, how the mark and its word are measured, and
 * that drawing them gives the right pixels. The parsing cases write the commands back as text to
 * compare them. The drawing test paints each case twice, once through the library and once through
 * a reference that parses and builds its paths at every call, then compares the two images
 * exactly. A result that depended on earlier drawings would therefore show as a difference.
 */
#include "ui/foundation/Marque.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <vector>

#include <gtest/gtest.h>

using namespace zov;

namespace {

QString Ecrire(const QVector<TxCommande>& c)
{
    QStringList r;
    for (const TxCommande& x : c) {
        QString t(x.Code);
        // Points read from P by command: three for C, none for Z, one for the rest; a closing Z
        // thus writes as the bare letter.
        const int n = x.Code == u'C' ? 3 : x.Code == u'Z' ? 0 : 1;
        for (int i = 0; i < n; ++i)
            t += QStringLiteral(" %1,%2").arg(x.P[i].x()).arg(x.P[i].y());
        r << t;
    }
    return r.join(u'|');
}

TEST(Marque, LireChemin)
{
    // The cases cover repeated coordinates without a letter, a minus sign or a letter acting as
    // separator, an unknown letter skipped, and numbers after Z dropped.
    const struct {
        const char* Texte;
        const char* Lu;
    } cas[] = {
        {"M0 0L10 0L10 10Z", "M 0,0|L 10,0|L 10,10|Z"},
        {"M0 0 10 0 10 10", "M 0,0|L 10,0|L 10,10"},
        {"C1,2,3,4,5,6", "C 1,2 3,4 5,6"},
        {"L 1 2 3 4", "L 1,2|L 3,4"},
        {"M1-2", "M 1,-2"},
        {"M.5 1.25x L2 3", "M 0.5,1.25|L 2,3"},
        {"m1 2", ""}, // lower-case commands are not part of the format
        {"Z 1 2", "Z"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Ecrire(LireChemin(QString::fromLatin1(c.Texte))), QString::fromLatin1(c.Lu)) << c.Texte;
}

TEST(Marque, Mesures)
{
    EXPECT_NEAR(LargeurSigle(22), 17.743902, 1e-6);
    EXPECT_NEAR(LargeurMotMarque(QStringLiteral("Inconnu"), 100), 195.5955, 1e-9);
    // An empty word measures the same as an unknown one.
    EXPECT_NEAR(LargeurMotMarque(QString(), 100), 195.5955, 1e-9);
    EXPECT_EQ(BaseMarque(0, 40, 22), 28);
    // Moving the top by 10 moves the baseline by 10, from 28 to 38.
    EXPECT_EQ(BaseMarque(10, 40, 22), 38);
    EXPECT_EQ(IndiceMotMarque(QStringLiteral(" rivura ")), 0);
    EXPECT_FALSE(EstMotMarque(QStringLiteral("Atelier")));
}

TEST(Marque, CheminsDesGlyphes)
{
    EXPECT_TRUE(CheminGlyphe(QStringLiteral("inconnu")).isEmpty());
    EXPECT_TRUE(CheminGlyphe(QStringLiteral("z")).isEmpty()); // the mark's key is exact
    EXPECT_EQ(CheminGlyphe(QStringLiteral("OV")), CheminGlyphe(CleLettres));
    // Every outline is closed figures starting with a move.
    for (const QString& cle : {CleSigle, CleLettres, QStringLiteral("Rivura")}) {
        const QVector<TxCommande> c = LireChemin(CheminGlyphe(cle));
        // Stops here on an empty outline, since first() and last() need at least one command.
        ASSERT_FALSE(c.isEmpty()) << cle.toStdString();
        EXPECT_EQ(c.first().Code, u'M');
        EXPECT_EQ(c.last().Code, u'Z');
    }
}

// The mark drawn from outlines built at each call, as a reference.
void LogoDeReference(QPainter& p, int mot, double x, double y, double taille, TColor sigle, TColor lettres, TColor couleurMot)
{
    // Outlines are in hundredths of the size: at 18, a coordinate of 50 lands 9 pixels from the
    // origin.
    const double s = taille / 100.0;
    const double x0 = x + ApprocheMarque * s;
    const auto chemin = [&](const QString& texte) {
        QPainterPath c;
        // Qt's default odd-even rule would leave holes where figures overlap.
        c.setFillRule(Qt::WindingFill);
        AjouterCommandes(c, LireChemin(texte), x0, y, s);
        return c;
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath z = chemin(CheminMarque(CleSigle));
    p.fillPath(z, VersQColor(sigle));
    // Stroking over the fill in the same colour thickens the mark by half the pen width outwards.
    QPen stylo(VersQColor(sigle), TraitSigleMarque * s);
    stylo.setJoinStyle(Qt::RoundJoin);
    p.strokePath(z, stylo);
    if (mot > -2)
        p.fillPath(chemin(CheminMarque(CleLettres)), VersQColor(lettres));
    if (mot >= 0)
        p.fillPath(chemin(CheminMotTable(mot)), VersQColor(couleurMot));
    p.restore();
}

// Kept outlines give the pixels of outlines built afresh, whatever was drawn
// before: more places than are kept, each drawn twice in other colours.
TEST(Marque, LogoIdentiqueQuelQueSoitCeQuiPrecede)
{
    ASSERT_GT(NbMotsMarque(), 0);
    const QString motTable = QStringLiteral("Rivura");
    // With an index of -1 the word cases would silently become unknown-word cases.
    ASSERT_GE(IndiceMotMarque(motTable), 0);
    struct TxCas {
        int Mot; // -2 the mark alone, -1 an unknown word, else the table's
        double X, Y, Taille;
    };
    std::vector<TxCas> cas;
    // For i = 4: unknown word, x 8, y 40, size 28. The fractional steps keep neighbouring places
    // distinct.
    for (int i = 0; i < 12; ++i)
        cas.push_back({i % 3 == 0 ? -2 : i % 3 == 1 ? -1 : IndiceMotMarque(motTable), 3.0 + i * 1.25, 40.0 + (i % 4) * 0.5,
                       18.0 + i * 2.5});
    const TColor teintes[][3] = {{Hex(0xFF0000), Hex(0x002060), Hex(0x8A8A8A)}, {Hex(0x10A040), Hex(0xF2F2F2), Hex(0x202020)}};
    // The second round returns to the same places in other colours, so a colour kept with an
    // outline would show.
    for (int tour = 0; tour < 2; ++tour) {
        for (const TxCas& k : cas) {
            const TColor* c = teintes[tour];
            QImage vu(220, 80, QImage::Format_RGB32), attendu(220, 80, QImage::Format_RGB32);
            vu.fill(Qt::white);
            attendu.fill(Qt::white);
            {
                QPainter p(&vu);
                if (k.Mot == -2)
                    DessinerSigle(p, k.X, k.Y, k.Taille, c[0]);
                else
                    DessinerLogo(p, true, k.Mot >= 0 ? motTable : QStringLiteral("Inconnu"), k.X, k.Y, k.Taille, c[0], c[1], c[2]);
                QPainter q(&attendu);
                if (k.Mot == -2)
                    LogoDeReference(q, -2, k.X, k.Y, k.Taille, c[0], c[0], c[0]);
                else
                    LogoDeReference(q, k.Mot, k.X, k.Y, k.Taille, c[0], c[1], c[2]);
            }
            // Two images left white would also be equal, so something must have been drawn.
            QImage blanc(vu.size(), vu.format());
            blanc.fill(Qt::white);
            EXPECT_NE(vu, blanc);
            EXPECT_EQ(vu, attendu) << "tour " << tour << ", mot " << k.Mot << ", x " << k.X << ", taille " << k.Taille;
        }
    }
}

} // namespace
