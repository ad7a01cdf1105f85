/*
 * Checks the geometry under the designer: normalised rectangles, partial styles, resizing by
 * handles, line ends, and the stacking of blocks on the sheet. Most tests call the free functions
 * directly on bare zones or models. Those on block positions and misplaced zones load a model into
 * a designer first, because the answer depends on the heights of all the blocks above.
 */
#include "report/designer/GeometrieZones.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::RefusReport;
using zov::test::Trait;
using zov::test::Zone;

namespace {

// Compares within a few units of rounding, in the order left, top, width, height; quoi identifies
// the case in a failure.
void AttendreRect(const TxRectMm& r, double x, double y, double l, double h, const char* quoi)
{
    EXPECT_DOUBLE_EQ(r.X, x) << quoi;
    EXPECT_DOUBLE_EQ(r.Y, y) << quoi;
    EXPECT_DOUBLE_EQ(r.Largeur, l) << quoi;
    EXPECT_DOUBLE_EQ(r.Hauteur, h) << quoi;
}

TEST(GeometrieZones, DeuxCoinsEtContient)
{
    // Any two opposite corners give the same rectangle, with the smaller coordinates as origin: 10
    // - 4 = 6 wide and 20 - 5 = 15 high.
    AttendreRect(TxRectMm::DeuxCoins(10, 20, 4, 5), 4, 5, 6, 15, "10 20 4 5");
    AttendreRect(TxRectMm::DeuxCoins(4, 5, 10, 20), 4, 5, 6, 15, "4 5 10 20");
    AttendreRect(TxRectMm::DeuxCoins(4, 20, 10, 5), 4, 5, 6, 15, "4 20 10 5");
    const TxRectMm r = TxRectMm::Creer(0, 0, 10, 10);
    // Edges have a tolerance of about 0.01 mm, for points as well as for whole rectangles.
    EXPECT_TRUE(r.Contient(10.01, 5));
    EXPECT_FALSE(r.Contient(10.02, 5));
    EXPECT_TRUE(r.Contient(-0.01, -0.01));
    EXPECT_TRUE(r.Contient(TxRectMm::Creer(-0.005, 0, 10, 10)));
    EXPECT_FALSE(r.Contient(TxRectMm::Creer(1, 1, 10, 1)));
}

TEST(GeometrieZones, UnStylePartielNeNommeQueSesChamps)
{
    EXPECT_TRUE(TxStylePartiel::Aucun().Champs.EstVide());
    // AvecGras(false) still names the field: setting bold to false is not the same as leaving it
    // alone.
    const TxStylePartiel s = TxStylePartiel::Aucun().AvecGras(false).AvecTaille(12).AvecEncre(0xFF0000);
    for (TxChampStyle c : {csPolice, csTaille, csGras, csItalique, csSouligne, csEncre, csFond, csAlignement,
                           csAlignementVertical})
        EXPECT_EQ(s.Champs.Contient(c), c == csGras || c == csTaille || c == csEncre) << int(c);
    EXPECT_EQ(s.Valeurs.Taille, 12);
    EXPECT_EQ(s.Valeurs.Encre, 0xFF0000);
    // A field that was not named still holds a default value, so Champs must be consulted before
    // Valeurs is used.
    EXPECT_EQ(s.Valeurs.Police, QStringLiteral("Arial"));
    EXPECT_FALSE(TxRefZone{}.Valide());
    EXPECT_TRUE(TxRefZone::Creer(0, 0).Valide());
}

TEST(GeometrieZones, RetaillerParUnePoigneeGardeLeBordOppose)
{
    // Handles run clockwise from 1 at the top left: 2 top, 4 right, 5 bottom right, 6 bottom, 8
    // left; 9 is no handle and changes nothing. A side stops 0.5 mm short of the opposite one, so
    // a left edge dragged by 12 ends at 9.5.
    struct Cas {
        int poignee;
        double dx, dy;
        double x, y, l, h;
    };
    // A 10 x 10 box at (0, 0).
    const Cas cas[] = {
        {8, 12, 0, 9.5, 0, 0.5, 10},  // left edge dragged past the right one
        {6, 0, -15, 0, 0, 10, 0.5},   // bottom edge above the top
        {2, 0, 14, 0, 9.5, 10, 0.5},  // top edge below the bottom
        {1, -2, -3, -2, -3, 12, 13},
        {5, 2, 3, 0, 0, 12, 13},
        {4, -3, 7, 0, 0, 7, 10},      // a middle handle moves one edge only
        {9, 5, 5, 0, 0, 10, 10},
    };
    for (const Cas& k : cas) {
        // RetaillerRect changes these four in place, so they are reset for each case.
        double x = 0, y = 0, l = 10, h = 10;
        RetaillerRect(x, y, l, h, k.poignee, k.dx, k.dy);
        AttendreRect({x, y, l, h}, k.x, k.y, k.l, k.h, std::to_string(k.poignee).c_str());
    }
}

TEST(GeometrieZones, LesTraitsSuiventLeursBoutsOuLeCoteTire)
{
    TxBloc b;
    TxZone& t = Trait(b, 0, 0, 10, 5);
    // With false, the handle number names an end of the line: 2 is the second end, which goes from
    // (10, 5) to (12, 6).
    RetaillerParPoignee(t, 2, 2, 1, false);
    EXPECT_EQ((std::array{t.X, t.Y, t.X2, t.Y2, t.Largeur, t.Hauteur}), (std::array<double, 6>{0, 0, 12, 6, 12, 6}));

    // With true, the handles are those of the surrounding box. Handle 3 pulls the right side to 12
    // and the top to 1; the end at the bottom left stays put and the line keeps its slant.
    TxZone& diagonale = Trait(b, 0, 10, 10, 0);
    RetaillerParPoignee(diagonale, 3, 2, 1, true);
    EXPECT_EQ((std::array{diagonale.X, diagonale.Y, diagonale.X2, diagonale.Y2}), (std::array<double, 4>{0, 10, 12, 1}));
    // A flat line has no height to stretch, so both ends move down together and it stays
    // horizontal. The vertical one below does the same sideways.
    TxZone& horizontale = Trait(b, 0, 5, 10, 5);
    RetaillerParPoignee(horizontale, 3, 2, 1, true);
    EXPECT_EQ((std::array{horizontale.X, horizontale.Y, horizontale.X2, horizontale.Y2}),
              (std::array<double, 4>{0, 6, 12, 6}));
    TxZone& verticale = Trait(b, 4, 0, 4, 10);
    RetaillerParPoignee(verticale, 8, -3, 0, true);
    EXPECT_EQ((std::array{verticale.X, verticale.X2, verticale.Hauteur}), (std::array<double, 3>{1, 1, 10}));

    EXPECT_DOUBLE_EQ(DistanceSegment(5, 3, 0, 0, 10, 0), 3);
    // A segment of zero length is treated as a point, which gives 5 for 3 and 4.
    EXPECT_DOUBLE_EQ(DistanceSegment(3, 4, 0, 0, 0, 0), 5);
    // Past the end, the distance is taken to the nearest end (10, 0) and not to the extended line,
    // which would give 4.
    EXPECT_DOUBLE_EQ(DistanceSegment(13, 4, 0, 0, 10, 0), 5);
}

TEST(GeometrieZones, BlocsEmpilesSurLaFeuille)
{
    TxModele m;
    Bloc(m, QStringLiteral("A"), 30);
    Bloc(m, QStringLiteral("Vide"), 0);
    Bloc(m, QStringLiteral("B"), 20);
    TxConcepteur c;
    zov::test::Charger(c, m);
    // The stack starts at 10 mm. The rank just after the last block is accepted and gives the
    // bottom of the stack, 10 + 30 + 0 + 20 = 60.
    EXPECT_EQ((std::array{c.YBloc(0), c.YBloc(1), c.YBloc(2), c.YBloc(3)}), (std::array<double, 4>{10, 40, 40, 60}));
    EXPECT_EQ(RefusReport([&] { c.YBloc(4); }), U("Aucun bloc au rang 4"));
    EXPECT_EQ(RefusReport([&] { c.YBloc(-1); }), U("Aucun bloc au rang -1"));
    // The empty block and B both start at 40; the point belongs to B, since a block includes its
    // top edge but not its bottom one.
    EXPECT_EQ(c.BlocSous(40), 2);
    EXPECT_EQ(c.BlocSous(39.9), 0);
    EXPECT_EQ(c.BlocSous(60), -1);
    EXPECT_EQ(c.BlocSous(9.9), -1);
}

TEST(GeometrieZones, UneZoneLacheeSurUnAutreBlocYPasse)
{
    TxModele m;
    TxBloc& a = Bloc(m, QStringLiteral("A"), 20);
    Bloc(m, QStringLiteral("B"), 20);
    TxZone& z = Zone(a, szTexte, 3, 17, 10, 8); // centre 1 mm under the junction
    // Same place as the text above, but linked: a piece of a linked frame must not change blocks.
    TxZone& lie = Zone(a, szCadre, 3, 17, 10, 8);
    lie.Lien = 1;
    TxZone& reste = Zone(a, szTexte, 3, 2, 10, 8);
    EXPECT_TRUE(ChangerDeBloc(m, &z));
    // Y is converted to the new block, 17 - 20 = -3, so the zone doesn't move on the sheet.
    EXPECT_DOUBLE_EQ(z.Y, -3);
    EXPECT_DOUBLE_EQ(z.X, 3);
    EXPECT_EQ(RefDeZone(m, &z), (TxRefZone{1, 0}));
    EXPECT_FALSE(ChangerDeBloc(m, &lie));
    EXPECT_FALSE(ChangerDeBloc(m, &reste));
    // The text has left block 0, so reste is now at index 1, behind which only the linked frame
    // remains.
    EXPECT_EQ(MettreAuFond(m, {0, 1}), (TxRefZone{0, 0}));
    EXPECT_EQ(m.Blocs[0]->Zones[0].get(), &reste);
    EXPECT_EQ(RefDeZone(m, nullptr), TxRefZone{});
}

TEST(GeometrieZones, ZonesHorsDeLeurBlocAuChargement)
{
    struct Cas {
        const char* nom;
        std::function<void(TxModele&)> placer;
        int32_t nombre;
        const char* detail;
    };
    // The blocks cover 0 to 20, 20 to 25 and 25 to 40 from the top of the stack. A text at 12 in
    // Ligne lies at 32, inside Pied; one at -30 in Pied lies at -5, above everything, and is
    // reported under the first block.
    const Cas cas[] = {
        {"texte de Ligne plus bas", [](TxModele& m) {
             Zone(*m.Blocs[1], szTexte, 0, 12, 10, 4);
             Zone(*m.Blocs[1], szCadre, 0, 4, 10, 5); // still touches its block
         }, 1, "Ligne dans Pied (1)"},
        {"deux d'Entete dans Ligne, un de Pied au-dessus", [](TxModele& m) {
             Zone(*m.Blocs[0], szTexte, 0, 21, 10, 2);
             Zone(*m.Blocs[0], szChamp, 0, 22, 10, 2);
             Zone(*m.Blocs[2], szTexte, 0, -30, 10, 2);
         }, 3, "Entete dans Ligne (2), Pied dans Entete (1)"},
        {"bloc vide jamais compte", [](TxModele& m) {
             Bloc(m, QStringLiteral("Vide"), 0);
             Zone(*m.Blocs[3], szTexte, 0, 50, 10, 2);
         }, 0, ""},
    };
    for (const Cas& k : cas) {
        TxModele m;
        Bloc(m, QStringLiteral("Entete"), 20);
        Bloc(m, QStringLiteral("Ligne"), 5);
        Bloc(m, QStringLiteral("Pied"), 15);
        // Runs once the three blocks exist, because the cases reach them by rank, and before
        // loading, when the misplaced zones are counted.
        k.placer(m);
        TxConcepteur c;
        zov::test::Charger(c, m);
        EXPECT_EQ(c.ZonesHorsBloc(), k.nombre) << k.nom;
        EXPECT_EQ(c.DetailHorsBloc(), QString::fromUtf8(k.detail)) << k.nom;
    }
}

} // namespace
