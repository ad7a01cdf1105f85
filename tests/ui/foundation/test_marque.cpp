#include "ui/foundation/Marque.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

QString Ecrire(const QVector<TxCommande>& c)
{
    QStringList r;
    for (const TxCommande& x : c) {
        QString t(x.Code);
        const int n = x.Code == u'C' ? 3 : x.Code == u'Z' ? 0 : 1;
        for (int i = 0; i < n; ++i)
            t += QStringLiteral(" %1,%2").arg(x.P[i].x()).arg(x.P[i].y());
        r << t;
    }
    return r.join(u'|');
}

TEST(Marque, LireChemin)
{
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
    EXPECT_NEAR(LargeurMotMarque(QString(), 100), 195.5955, 1e-9);
    EXPECT_EQ(BaseMarque(0, 40, 22), 28);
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
        ASSERT_FALSE(c.isEmpty()) << cle.toStdString();
        EXPECT_EQ(c.first().Code, u'M');
        EXPECT_EQ(c.last().Code, u'Z');
    }
}

} // namespace
