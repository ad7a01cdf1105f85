/*
 * Checks the geometry queries of TxConcepteur: which block, junction, zone or handle lies under a
 * point, and which guides a move brings up. Positions are in millimetres on the page, so a zone's
 * place is the margin, plus the top of its block, plus its own offset. The tests load a template
 * with known sizes and compare the answers with values worked out by hand, often just inside and
 * just outside a tolerance. Functions that look under a point answer "none" when nothing is there,
 * while those given a rank or an index refuse one that does not exist.
 */
#include "report/designer/Concepteur.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::RefusReport;
using zov::test::Trait;
using zov::test::Zone;

namespace {

// Heights 30, 0 and 20 under a top margin of 10, left margin 15.
void Feuille(TxModele& m)
{
    // The block tops are thus 10, 40 and 40, and the last block ends at 60.
    m.MargeHaut = 10;
    m.MargeGauche = 15;
    Bloc(m, QStringLiteral("Haut"), 30);
    Bloc(m, QStringLiteral("Vide"), 0);
    Bloc(m, QStringLiteral("Bas"), 20);
}

TEST(Reperage, BlocsEmpilesEtJonctions)
{
    TxModele m;
    Feuille(m);
    TxConcepteur c;
    zov::test::Charger(c, m);
    // The fourth value is the bottom of the last block: YBloc accepts a rank equal to the number
    // of blocks, and refuses the next one.
    const double y[] = {10, 40, 40, 60};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.YBloc(i), y[i]) << i;
    EXPECT_EQ(RefusReport([&] { c.YBloc(4); }), U("Aucun bloc au rang 4"));
    EXPECT_EQ(RefusReport([&] { c.YBloc(-1); }), U("Aucun bloc au rang -1"));
    struct Cas {
        // A block owns its top edge but not its bottom one. At 40 the answer is block 2, because
        // the empty block has no height to be hit.
        double y;
        int32_t bloc;
    } const sous[] = {{9.99, -1}, {10, 0}, {39.99, 0}, {40, 2}, {59.99, 2}, {60, -1}};
    for (const Cas& k : sous)
        EXPECT_EQ(c.BlocSous(k.y), k.bloc) << k.y;
    // The bottoms of blocks 0 and 1 are both at 40, and the later one wins, so an empty block can
    // still be grabbed.
    EXPECT_EQ(c.JonctionSous(40, 1), 1) << "the empty block's bottom";
    // The reach of 1 mm has a small margin: 1.005 still counts, 1.02 does not.
    EXPECT_EQ(c.JonctionSous(41.005, 1), 1);
    EXPECT_EQ(c.JonctionSous(41.02, 1), -1);
    EXPECT_EQ(c.JonctionSous(59.5, 1), 2);

    TxConcepteur vide;
    // On a new template the queries by point and by rectangle answer "none" and do not refuse.
    vide.Nouveau(QStringLiteral("FACTURE"), QString(), QString());
    EXPECT_EQ(vide.BlocSous(10), -1);
    EXPECT_EQ(vide.JonctionSous(10, 5), -1);
    EXPECT_EQ(vide.ZoneSous(10, 10, -1), TxRefZone{});
    EXPECT_TRUE(vide.ZonesDans(TxRectMm::Creer(0, 0, 500, 500)).isEmpty());
}

TEST(Reperage, RectanglesEtPoignees)
{
    TxModele m;
    Feuille(m);
    // Drawn from lower right to upper left. The rectangle is put in order, x 15 + 5 = 20 and y 10
    // + 2 = 12, but the handles keep the line's own direction: start (35, 18) first, then the end.
    Trait(*m.Blocs[0], 20, 8, 5, 2);
    Zone(*m.Blocs[2], szTexte, 5, 5, 30, 5);
    TxConcepteur c;
    zov::test::Charger(c, m);
    const TxRectMm r = c.RectangleZone({0, 0});
    EXPECT_EQ(r.X, 20);
    EXPECT_EQ(r.Y, 12);
    EXPECT_EQ(r.Largeur, 15);
    EXPECT_EQ(r.Hauteur, 6);
    const QVector<TxPointMm> trait = c.Poignees({0, 0});
    ASSERT_EQ(trait.size(), 2);
    EXPECT_EQ(trait[0].X, 35);
    EXPECT_EQ(trait[0].Y, 18);
    EXPECT_EQ(trait[1].X, 20);
    const QVector<TxPointMm> boite = c.Poignees({2, 0});
    // The eight handles run clockwise from the top left corner: index 4 is the bottom right and
    // index 7 the middle of the left side, at 45 + 2.5 = 47.5.
    ASSERT_EQ(boite.size(), 8);
    EXPECT_EQ(boite[0].X, 20);
    EXPECT_EQ(boite[0].Y, 45);
    EXPECT_EQ(boite[4].X, 50);
    EXPECT_EQ(boite[4].Y, 50);
    EXPECT_EQ(boite[7].Y, 47.5);
    EXPECT_EQ(RefusReport([&] { c.RectangleZone({2, 1}); }), U("Aucune zone aux indices (2, 1)"));
    EXPECT_EQ(RefusReport([&] { c.Poignees({5, 0}); }), U("Aucune zone aux indices (5, 0)"));
    // Unlike Poignees, this one answers 0 for a zone that does not exist.
    EXPECT_EQ(c.PoigneeSous({5, 0}, 0, 0, 1), 0);
}

TEST(Reperage, UnCadreLieSeVoitEntier)
{
    TxModele m;
    Feuille(m);
    TxConcepteur c;
    zov::test::Charger(c, m);
    // The last value, 12, is the depth in the last block, not a height. The frame goes from 10 + 5
    // = 15 to 40 + 12 = 52, hence a height of 37.
    const TxRefZone r = c.AjouterCadreSurBlocs(0, 2, 5, 5, 40, 12);
    const TxRectMm o = c.RectangleObjet(r);
    EXPECT_EQ(o.X, 20);
    EXPECT_EQ(o.Y, 15);
    EXPECT_EQ(o.Hauteur, 37);
    const TxRefZone bas{2, 0};
    ASSERT_EQ(c.Zone(bas)->Lien, c.Zone(r)->Lien);
    // RectangleObjet gives the whole frame from either half, while RectangleZone gives just the
    // half asked for, which starts at the top of its block.
    EXPECT_EQ(c.RectangleObjet(bas).Y, 15);
    EXPECT_EQ(c.RectangleZone(bas).Y, 40);
    EXPECT_EQ(c.Poignees(bas)[5].Y, 52);
}

TEST(Reperage, LaZoneSousLePoint)
{
    TxModele m;
    m.MargeHaut = 0;
    m.MargeGauche = 0;
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 100);
    Zone(b, szTexte, 10, 10, 30, 5);  // 0, behind the frame
    Zone(b, szCadre, 0, 0, 100, 50);  // 1
    Trait(b, 0, 30, 100, 30);         // 2
    Zone(b, szImage, 60, 60, 10, 10); // 3
    Zone(b, szImage, 60, 60, 10, 10); // 4, same place
    Bloc(m, QStringLiteral("Suite"), 20);
    // Suite starts at 100, so this frame covers 50 to 110 on the page.
    Zone(*m.Blocs[1], szCadre, 0, -50, 100, 60); // drawn over Corps
    TxConcepteur c;
    zov::test::Charger(c, m);
    struct Cas {
        double x, y;
        // With a rank, only zones of that block are considered; -1 looks through all blocks, and a
        // rank that does not exist finds nothing.
        int32_t bloc;
        TxRefZone attendue;
    } const cas[] = {
        {12, 12, 0, {0, 0}},     // the smaller text, whatever is in front
        {50, 30.5, 0, {0, 2}},   // 0.5 mm from the line
        {50, 30.52, 0, {0, 1}},  // 0.52 mm: the frame
        {65, 65, 0, {0, 4}},     // the later of two equal zones
        {40.005, 12, 0, {0, 0}}, // on the edge, within tolerance
        {70.02, 65, 0, {-1, -1}},
        {50, 70, -1, {1, 0}},    // the later block's frame covers the point
        {50, 70, 0, {-1, -1}},
        {12, 12, 5, {-1, -1}},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(c.ZoneSous(k.x, k.y, k.bloc), k.attendue) << k.x << ", " << k.y;
}

TEST(Reperage, LaBandeNePrendQueLesZonesEntieres)
{
    TxModele m;
    m.MargeHaut = 0;
    m.MargeGauche = 0;
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 100);
    Zone(b, szTexte, 10, 10, 20, 5);
    Zone(b, szTexte, 25, 10, 20, 5); // cut by the band
    Trait(b, 12, 20, 18, 22);
    Zone(Bloc(m, QStringLiteral("Suite"), 10), szTexte, 12, 0, 1, 1); // at y 100, under the band
    TxConcepteur c;
    zov::test::Charger(c, m);
    // The first text starts at 10, 0.005 mm outside the band, and is still taken: the same small
    // tolerance applies here.
    EXPECT_EQ(c.ZonesDans(TxRectMm::Creer(10.005, 10, 29.99, 30)), (TxRefsZones{{0, 0}, {0, 2}}));
}

TEST(Reperage, PoigneesSousLePointeur)
{
    TxModele m;
    m.MargeHaut = 0;
    m.MargeGauche = 0;
    // The frame is so small that several handles lie within reach of one point, which forces a
    // choice between them.
    Zone(Bloc(m, QStringLiteral("Corps"), 100), szCadre, 10, 10, 2, 2);
    TxConcepteur c;
    zov::test::Charger(c, m);
    struct Cas {
        double x, y;
        int32_t poignee;
    } const cas[] = {{10, 10, 1}, {11.9, 10, 3}, {11, 10.4, 2}, {10.5, 10, 1}, {12, 12, 5}, {15, 15, 0}};
    for (const Cas& k : cas)
        EXPECT_EQ(c.PoigneeSous({0, 0}, k.x, k.y, 1), k.poignee) << k.x << ", " << k.y;
    // Distance is the larger of the two axis gaps, so the corners are 1 mm away like the side
    // handles.
    EXPECT_EQ(c.PoigneeSous({0, 0}, 11, 11, 1), 1) << "all eight at 1 mm: the lower number";
}

TEST(Reperage, Accrochage)
{
    TxConcepteur c;
    struct Cas {
        // Halves round upwards, also below zero: 12.5 / 5 = 2.5 gives 3 steps, -12.5 / 5 = -2.5
        // gives -2. A step of 0 or less turns snapping off.
        double pas, valeur, attendue;
    } const cas[] = {{5, 12.3, 10}, {5, 12.5, 15}, {5, -12.5, -10}, {0, 12.3, 12.3}, {-1, 7.7, 7.7}, {0.5, 1.26, 1.5}};
    for (const Cas& k : cas) {
        c.SetPasAccrochage(k.pas);
        EXPECT_DOUBLE_EQ(c.Accrocher(k.valeur), k.attendue) << k.pas << ' ' << k.valeur;
    }
}

TEST(Reperage, ReperesDUnDeplacement)
{
    TxModele m;
    m.MargeHaut = 0;
    m.MargeGauche = 0;
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 100);
    Zone(b, szTexte, 0, 0, 20, 5);   // moves
    Zone(b, szTexte, 40, 50, 20, 5); // right edge at 60
    Zone(b, szTexte, 30, 70, 30, 5); // right edge at 60 too
    // Its edges are at 60 and 80, but it belongs to another block. The move by 80 below puts the
    // left edge exactly on 80 and still gives only the horizontal guide, so this zone is not
    // compared.
    Zone(Bloc(m, QStringLiteral("Suite"), 100), szTexte, 60, 0, 20, 5);
    TxConcepteur c;
    zov::test::Charger(c, m);
    auto reperes = [&](double dx, double dy) { return c.Reperes({{0, 0}}, dx, dy); };
    // Left edge 0.4 mm from the right edges at 60: one guide there.
    QVector<TxRepere> r = reperes(60.4, 20);
    // Two zones of Corps end at 60, yet the position is reported once.
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].Vertical);
    EXPECT_EQ(r[0].Position, 60);
    // At 0.6 mm the edges are too far apart; at 0.4 they were close enough.
    EXPECT_TRUE(reperes(60.6, 20).isEmpty());
    // Bottom edge at 49.7: a horizontal guide at 50 (top of the second zone).
    r = reperes(80, 44.7);
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r[0].Vertical);
    EXPECT_EQ(r[0].Position, 50);
    // All of Corps moves by 0.3 mm, well within reach of the old edges, so guides would appear if
    // moving zones were compared with their former places.
    EXPECT_TRUE(c.Reperes({{0, 0}, {0, 1}, {0, 2}}, 0.3, 0).isEmpty()) << "moving zones guide no one";
}

} // namespace
