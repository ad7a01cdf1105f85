/*
 * Checks how TxConcepteur moves and resizes zones: which moves merge into one undo step, when a
 * zone passes to another block, and how a frame or line across several blocks is held together by
 * its link. Each test starts from the page of PreparerDeplacement, whose blocks begin at 0, 30 and
 * 50 mm and end at 90. Zones are named by block and index, and a change of block renumbers them,
 * so the tests read the selection again after such a move. NombreDePas undoes the steps as it
 * counts them, so it comes after the checks on the changed model.
 */
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesLiees.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::NombreDePas;
using zov::test::RefusReport;
using zov::test::Trait;
using zov::test::Zone;

namespace {

// Blocks of 30, 20 and 40 mm; in the first a text at (10, 10) and a frame.
void PreparerDeplacement(TxConcepteur& c)
{
    TxModele m;
    TxBloc& b = Bloc(m, QStringLiteral("Haut"), 30);
    // The order fixes the references used throughout: the text is {0, 0}, the frame {0, 1} and the
    // line {0, 2}.
    Zone(b, szTexte, 10, 10, 30, 5);
    Zone(b, szCadre, 50, 5, 40, 20);
    Trait(b, 10, 28, 50, 28);
    Bloc(m, QStringLiteral("Milieu"), 20);
    Bloc(m, QStringLiteral("Bas"), 40);
    zov::test::Charger(c, m);
}

TEST(Deplacement, DesDeplacementsQuiSeSuiventFontUnPas)
{
    // What happens between the first move and the two that follow, with the undo steps expected. A
    // style gives three: move, style, then the last two moves merged. Another selection is no step
    // in itself but it breaks the merge, which gives two. The lambdas capture nothing, so that
    // they convert to plain function pointers.
    struct Cas {
        const char* nom;
        int pas;
        void (*entre)(TxConcepteur&);
    } const cas[] = {
        {"trois déplacements", 1, [](TxConcepteur&) {}},
        {"un style entre deux", 3,
         [](TxConcepteur& c) { c.DefinirStyle(c.Selection(), TxStylePartiel::Aucun().AvecGras(true)); }},
        {"une autre sélection puis la même", 2,
         [](TxConcepteur& c) {
             c.DefinirSelection({{0, 1}});
             c.DefinirSelection({{0, 0}});
         }},
        {"un déplacement nul", 1, [](TxConcepteur& c) { c.DeplacerSelection(0, 0); }},
        {"la même sélection reposée", 1, [](TxConcepteur& c) { c.DefinirSelection({{0, 0}}); }},
    };
    for (const Cas& k : cas) {
        TxConcepteur c;
        PreparerDeplacement(c);
        const QString avant = c.Texte();
        c.DefinirSelection({{0, 0}});
        c.DeplacerSelection(1, 0);
        k.entre(c);
        c.DeplacerSelection(1, 1);
        c.DeplacerSelection(0, 2);
        // The moves add up to (2, 3) from (10, 10), whichever case ran in between.
        EXPECT_EQ(c.Zone({0, 0})->X, 12) << k.nom;
        EXPECT_EQ(c.Zone({0, 0})->Y, 13) << k.nom;
        // Everything has been undone after this call, which the comparison with the first text
        // relies on.
        const int pas = NombreDePas(c);
        EXPECT_EQ(pas, k.pas) << k.nom;
        EXPECT_EQ(c.Texte(), avant) << k.nom;
    }
}

TEST(Deplacement, RienADeplacer)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    // The first move has no selection and the second no distance; neither may mark the model or
    // leave a step.
    c.DeplacerSelection(5, 5);
    c.DefinirSelection({{0, 0}});
    c.DeplacerSelection(0, 0);
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.Modifie());
}

TEST(Deplacement, UneZoneDontLeCentrePasseDansUnAutreBlocLeSuit)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    // The line is put first, against the order of the zones, to show that the selection's order
    // decides the order in the new block.
    c.DefinirSelection({{0, 2}, {0, 0}});
    int selections = 0;
    c.SetOnSelection([&] { ++selections; });
    const TxRectMm avant = c.RectangleZone({0, 0});
    c.DeplacerSelection(0, 20); // the text's centre at 12.5 + 20: the middle block; the line's at 48 too
    EXPECT_EQ(c.Selection(), (TxRefsZones{{1, 0}, {1, 1}})) << "the line came first";
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(c.Zone({1, 1})->Y, 0);
    EXPECT_EQ(c.RectangleZone({1, 1}).Y, avant.Y + 20) << "the same place on the page";
    EXPECT_EQ(c.Zone({1, 0})->Y2, 18);
    EXPECT_EQ(c.Zone({0, 0})->Sorte, szCadre) << "the frame stays";
    c.DeplacerSelection(0, 1);
    EXPECT_EQ(NombreDePas(c), 1) << "the next move of the same selection still merges";

    TxConcepteur d;
    PreparerDeplacement(d);
    d.DefinirSelection({{0, 0}});
    d.DeplacerSelection(0, -30);
    EXPECT_EQ(d.Selection(), (TxRefsZones{{0, 0}}));
    EXPECT_EQ(d.Zone({0, 0})->Y, -20) << "above the first block it stays there";
    // From -20 the text goes to 180, far below the page, and ends up in the last block.
    d.DeplacerSelection(0, 200);
    EXPECT_EQ(d.Selection(), (TxRefsZones{{2, 0}}));
}

TEST(Deplacement, UnCadreLieNeQuittePasSesBlocs)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    // The frame goes from 10 mm in the first block to 35 mm in the last, and it is selected once
    // added, so it can be moved at once.
    const TxRefZone r = c.AjouterCadreSurBlocs(0, 2, 5, 10, 40, 35);
    const int32_t lien = c.Zone(r)->Lien;
    // The last block is 40 mm high and the frame ends at 35, so 5 of the 100 mm are granted; the
    // top moves by the same 5, from 10 to 15. Upwards, the 15 mm above it are the limit.
    c.DeplacerSelection(3, 100);
    TxPlageLiee p;
    ASSERT_TRUE(PlageDuLien(*c.Modele(), lien, p));
    EXPECT_EQ(p.BlocHaut, 0);
    EXPECT_EQ(p.BlocBas, 2);
    EXPECT_EQ(p.X, 8);
    EXPECT_EQ(p.Bas, 40) << "only as far as the last block allows";
    EXPECT_EQ(p.Haut, 15);
    c.DeplacerSelection(0, -100);
    ASSERT_TRUE(PlageDuLien(*c.Modele(), lien, p));
    EXPECT_EQ(p.Haut, 0);
    EXPECT_EQ(p.BlocHaut, 0);
}

TEST(Deplacement, RetaillerUneZone)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    // Handle 6 pulls the bottom up by more than the 20 mm of height; the height stops at its
    // minimum instead of turning over.
    c.RetaillerZone({0, 1}, 6, 0, -30);
    EXPECT_EQ(c.Zone({0, 1})->Hauteur, 0.5);
    EXPECT_EQ(c.Zone({0, 1})->Y, 5) << "top kept";
    EXPECT_EQ(RefusReport([&] { c.RetaillerZone({0, 2}, 3, 1, 1); }),
              U("Une ligne se retaille par ses extrémités (poignée 1 ou 2), pas par la poignée 3"));
    EXPECT_EQ(RefusReport([&] { c.RetaillerZone({0, 1}, 9, 1, 1); }), U("Poignée 9 inconnue (1 à 8)"));
    EXPECT_EQ(RefusReport([&] { c.RetaillerZone({0, 1}, 0, 1, 1); }), U("Poignée 0 inconnue (1 à 8)"));
    EXPECT_EQ(RefusReport([&] { c.RetaillerZone({0, 9}, 1, 1, 1); }), U("Aucune zone aux indices (0, 9)"));
    // Handle 2 moves the second end from (50, 28) to (55, 25) and leaves the first. The refusals
    // above add no undo step, so two remain.
    c.RetaillerZone({0, 2}, 2, 5, -3);
    const TxZone& l = *c.Zone({0, 2});
    EXPECT_EQ(l.X, 10);
    EXPECT_EQ(l.Y, 28);
    EXPECT_EQ(l.X2, 55);
    EXPECT_EQ(l.Y2, 25);
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(Deplacement, UnCadreTireAuDelaDeSonBlocSeLie)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    c.DefinirSelection({{0, 1}});
    c.RetaillerZone({0, 1}, 5, 0, 15); // bottom at 40: 10 mm into the middle block
    const TxZone& z = *c.Zone({0, 1});
    EXPECT_GT(z.Lien, 0);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{0, 1}})) << "the grabbed zone heads the link where it was";
    TxPlageLiee p;
    ASSERT_TRUE(PlageDuLien(*c.Modele(), z.Lien, p));
    EXPECT_EQ(p.BlocBas, 1);
    EXPECT_EQ(p.Bas, 10);
    // Dragged back up into its first block, it is a plain frame again.
    c.RetaillerZone({1, 0}, 6, 0, -15);
    // Counts the pieces that still carry a link in all the blocks, since a forgotten one would lie
    // outside the selection.
    int32_t liees = 0;
    for (const auto& b : c.Modele()->Blocs)
        for (const auto& piece : b->Zones)
            liees += piece->Lien > 0;
    EXPECT_EQ(liees, 0);
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones.size(), 0u);
    EXPECT_EQ(c.Selection().size(), 1);
    const TxZone* seul = c.Zone(c.Selection()[0]);
    ASSERT_NE(seul, nullptr);
    EXPECT_EQ(seul->Sorte, szCadre);
    EXPECT_EQ(c.Selection()[0].Bloc, 0);
    // The bottom is back at 40 - 15 = 25, where it was before the first pull.
    EXPECT_EQ(seul->Y + seul->Hauteur, 25);
    EXPECT_EQ(RefusReport([&] { c.RetaillerZone(c.AjouterCadreSurBlocs(0, 1, 0, 0, 10, 5), 9, 0, 0); }),
              U("Poignée 9 inconnue (1 à 8)"));
}

TEST(Deplacement, UnTraitLieSeRetailleParSesExtremites)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    const TxRefZone r = c.AjouterZone(0, szLigne, 5, 20, 0, 20); // down to 10 mm into the middle block
    ASSERT_GT(c.Zone(r)->Lien, 0);
    EXPECT_EQ(RefusReport([&] { c.RetaillerZone(r, 3, 0, 1); }),
              U("Un trait se retaille par ses extrémités (poignée 1 ou 2), pas par la poignée 3"));
    // The lower end stood 10 mm into the middle block, so 5 more make 15.
    c.RetaillerZone(r, 2, 0, 5);
    TxPlageLiee p;
    ASSERT_TRUE(PlageDuLien(*c.Modele(), c.Zone(r)->Lien, p));
    EXPECT_EQ(p.BlocBas, 1);
    EXPECT_EQ(p.Bas, 15);
    // Handles are given in page coordinates, hence the top of the block added: 30 + 15. Index 1 is
    // handle 2.
    EXPECT_EQ(c.Poignees(r)[1].Y, c.YBloc(1) + 15);
}

TEST(Deplacement, RetaillerLaSelection)
{
    TxConcepteur c;
    PreparerDeplacement(c);
    // The empty selection is dealt with before the handle is checked, so the unknown handle 9
    // passes here and is refused below once something is selected.
    c.RetaillerSelection(9, 1, 1);
    EXPECT_FALSE(c.PeutAnnuler()) << "an empty selection does nothing";
    c.DefinirSelection({{0, 1}, {0, 2}});
    EXPECT_EQ(RefusReport([&] { c.RetaillerSelection(9, 1, 1); }), U("Poignée 9 inconnue (1 à 8)"));
    // Handle 4 pulls the right side. A line has no such handle of its own, so its right end
    // follows instead, from 50 to 55.
    c.RetaillerSelection(4, 5, 0);
    EXPECT_EQ(c.Zone({0, 1})->Largeur, 45);
    EXPECT_EQ(c.Zone({0, 1})->X, 50);
    EXPECT_EQ(c.Zone({0, 2})->X, 10) << "the left end stays";
    EXPECT_EQ(c.Zone({0, 2})->X2, 55);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{0, 1}, {0, 2}}));
    // All the zones resized together are one undo step.
    EXPECT_EQ(NombreDePas(c), 1);
}

} // namespace
