#include "report/templates/CodesBarres.h"
#include "report/templates/DessinCodeBarre.h"
#include "tests/report/templates/MesureEssai.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::report;
using zov::test::TxMesureEssai;

namespace {

QVector<TxPrimitive> DeSorte(const QVector<TxPrimitive>& p, TxSortePrimitive sorte)
{
    QVector<TxPrimitive> r;
    for (const TxPrimitive& x : p)
        if (x.Sorte == sorte)
            r << x;
    return r;
}

} // namespace

TEST(DessinCodeBarre, ModulesTextesEtBarresLongues)
{
    TxMesureEssai m;
    const TxCodeBarre ean = CodeBarreParNom("EAN-13", "400638133393");
    const double module = 40.0 / 113;
    TxStyle quatorze;
    quatorze.Taille = 14;
    const auto p = DessinerCodeBarre(ean, 5, 7, 40, 10, quatorze, QString(), true, &m);
    const auto barres = DeSorte(p, spRectangle);
    const auto textes = DeSorte(p, spTexte);
    ASSERT_EQ(barres.size(), ean.Barres.size());
    EXPECT_NEAR(barres[0].X, 5 + 11 * module, 1e-9);
    EXPECT_NEAR(barres[0].Largeur, module, 1e-9);
    EXPECT_EQ(barres[0].Style.Fond, CouleurNoire);
    EXPECT_EQ(barres[0].Style.Encre, SansCouleur);
    // 14 points, but texts at most 0.4 of the zone's height: 4 mm, about
    // 11.34 points.
    ASSERT_EQ(textes.size(), 3);
    EXPECT_NEAR(textes[0].Style.Taille, 4 / 0.35277777777777775, 1e-9);
    const double t = 4;
    EXPECT_NEAR(textes[1].Y, 7 + 10 - t, 1e-9);
    EXPECT_EQ(textes[1].Texte, QStringLiteral("006381"));
    // Guard bars end halfway into the text band, the others at its top.
    for (qsizetype i = 0; i < barres.size(); ++i)
        EXPECT_NEAR(barres[i].Y + barres[i].Hauteur, 7 + (ean.Barres[i].Longue ? 10 - t / 2 : 10 - t), 1e-9) << i;
    EXPECT_TRUE(ean.Barres[0].Longue);
    EXPECT_FALSE(ean.Barres[2].Longue);

    // Without texts every bar has the zone's height.
    for (const TxPrimitive& b : DessinerCodeBarre(ean, 5, 7, 40, 10, TxStyle(), QString(), false, &m))
        EXPECT_NEAR(b.Hauteur, 10, 1e-9);
    // A span too narrow for its text makes every text smaller.
    TxStyle grand;
    grand.Taille = 30;
    const auto serres = DeSorte(DessinerCodeBarre(CodeBarreParNom("EAN-8", "9638507"), 0, 0, 20, 40, grand, QString(),
                                                  true, &m),
                                spTexte);
    ASSERT_EQ(serres.size(), 2);
    const double moduleEan8 = 20.0 / 81;
    EXPECT_NEAR(serres[0].Largeur, 28 * moduleEan8, 1e-9);
}

TEST(DessinCodeBarre, PorteursEtOrientation)
{
    const TxCodeBarre itf = CodeBarreParNom("ITF-14", "1540014128876");
    const double module = 60.0 / (itf.LargeurTotale() + 10);
    const auto p = DessinerCodeBarre(itf, 10, 20, 60, 15, TxStyle(), QString(), false, nullptr);
    ASSERT_EQ(p.size(), itf.Barres.size() + 4);
    const TxPrimitive& haut = p[itf.Barres.size()];
    EXPECT_NEAR(haut.Y, 20, 1e-9);
    EXPECT_NEAR(haut.Hauteur, 5 * module, 1e-9);
    EXPECT_NEAR(haut.Largeur, 60, 1e-9);
    // The bars run between the bearer bars.
    EXPECT_NEAR(p[0].Y, 20 + 5 * module, 1e-9);
    EXPECT_NEAR(p[0].Y + p[0].Hauteur, 35 - 5 * module, 1e-9);

    // "gauche": the symbol starts at the bottom of the zone, which it crosses
    // with its height.
    const TxCodeBarre ean = CodeBarreParNom("EAN-13", "400638133393");
    const double m = 40.0 / 113;
    const auto gauche = DessinerCodeBarre(ean, 0, 0, 20, 40, TxStyle(), QStringLiteral("Gauche"), false, nullptr);
    EXPECT_NEAR(gauche[0].Y + gauche[0].Hauteur, 40 - 11 * m, 1e-9);
    EXPECT_NEAR(gauche[0].Hauteur, m, 1e-9);
    EXPECT_NEAR(gauche[0].Largeur, 20, 1e-9);
    const auto inverse = DessinerCodeBarre(ean, 0, 0, 40, 20, TxStyle(), QStringLiteral("inversé"), false, nullptr);
    EXPECT_NEAR(inverse[0].X + inverse[0].Largeur, 40 - 11 * m, 1e-9);
    TxMesureEssai mesure;
    for (const TxPrimitive& t : DeSorte(DessinerCodeBarre(ean, 0, 0, 20, 40, TxStyle(), QStringLiteral("droite"), true,
                                                          &mesure),
                                        spTexte))
        EXPECT_EQ(t.Rotation, 270);
}

TEST(DessinCodeBarre, MessageDErreur)
{
    TxMesureEssai m; // lines half their size in points, 0.1 mm per character and point
    const TxCodeBarre refus = CodeBarreParNom("Code 39", "a");
    const struct {
        double Largeur, Hauteur;
        double Taille; // 0: nothing drawn
        QStringList Lignes;
    } cas[] = {
        // 6 points at most: lines 3 mm high, 0.6 mm per character.
        {20, 6.5, 6, {"Code 39 : caractère « a » non", "codable (chiffres, majuscules,"}},
        {20, 3, 6, {"Code 39 : caractère « a » non"}},
        // Too low for one line at 6 points: smaller.
        {20, 2, 4, {"Code 39 : caractère « a » non codable (chiffres,"}},
        // Below one point: nothing.
        {20, 0.4, 0, {}},
        // A word wider than the zone is shortened.
        {2, 3, 6, {"Cod"}},
    };
    for (const auto& c : cas) {
        const auto p = DessinerCodeBarre(refus, 1, 2, c.Largeur, c.Hauteur, TxStyle(), QString(), true, &m);
        QStringList lignes;
        for (const TxPrimitive& t : p) {
            lignes << t.Texte;
            EXPECT_NEAR(t.Style.Taille, c.Taille, 1e-9);
            EXPECT_FALSE(t.Style.Gras);
            EXPECT_LE(t.Largeur, c.Largeur + 0.01);
        }
        EXPECT_EQ(lignes, c.Lignes) << c.Largeur << " x " << c.Hauteur << " : " << lignes.join('|').toStdString();
        if (p.size() > 1) {
            EXPECT_NEAR(p[1].Y - p[0].Y, c.Taille / 2, 1e-9);
        }
    }
    EXPECT_TRUE(DessinerCodeBarre(refus, 0, 0, 30, 6, TxStyle(), QString(), true, nullptr).isEmpty());
    EXPECT_TRUE(DessinerCodeBarre(CodeBarreParNom("EAN-13", " "), 0, 0, 30, 6, TxStyle(), QString(), true, &m).isEmpty());
    EXPECT_TRUE(DessinerCodeBarre(CodeBarreParNom("EAN-13", "400638133393"), 0, 0, 0, 6, TxStyle(), QString(), true, &m)
                    .isEmpty());
}
