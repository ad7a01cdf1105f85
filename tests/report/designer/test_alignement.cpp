/*
 * Checks how the designer moves and sizes selected zones against the first one selected. Most
 * cases load the same two-block template into a fresh designer, select zones in a chosen order,
 * call Aligner and read the zones back from the model. Zones are named by block and rank, so a
 * frame added under the others shifts the ranks used after it. Undo steps are counted by undoing
 * them, which takes the model back, so that count comes after the position checks.
 */
#include "report/designer/Alignement.h"
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesLiees.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::NombreDePas;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// Block "Haut" of 40 mm: A (10, 5), B (30, 12), C (50, 20), each 10 x 5 mm,
// a 10 pt and a 20 pt text; block "Bas" of 20 mm, empty.
void PreparerAlignement(TxConcepteur& c)
{
    TxModele m;
    TxBloc& b = Bloc(m, QStringLiteral("Haut"), 40);
    Zone(b, szTexte, 10, 5, 10, 5).Texte = QStringLiteral("A");
    Zone(b, szTexte, 30, 12, 10, 5).Texte = QStringLiteral("B");
    Zone(b, szTexte, 50, 20, 10, 5).Texte = QStringLiteral("C");
    Bloc(m, QStringLiteral("Bas"), 20);
    zov::test::Charger(c, m);
}

const TxRefZone A{0, 0}, B{0, 1}, C{0, 2};

TEST(Alignement, UneSeuleZoneNeChangeRien)
{
    // Walks the operations by number, so their values must stay consecutive from oaGauche to
    // oaMemeLargeur. Each one gets a new designer, so a step left by one cannot be blamed on the
    // next.
    for (int op = oaGauche; op <= oaMemeLargeur; ++op) {
        TxConcepteur c;
        PreparerAlignement(c);
        c.Selectionner(B, false);
        c.Aligner(TxOperationAlignement(op), 5);
        EXPECT_FALSE(c.PeutAnnuler()) << op;
        EXPECT_FALSE(c.Modifie()) << op;
    }
}

TEST(Alignement, LaPremiereZoneSelectionneeEstLaReference)
{
    // C, at (50, 20), is the reference. All zones are 10 x 5 mm, so aligning right gives the same
    // X as aligning left: 60 - 10 = 50. Vertical spacing of 2 puts A at 20 + 5 + 2 = 27 and B at
    // 27 + 5 + 2 = 34. A negative spacing overlaps: 50 + 10 - 1 = 59.
    struct Cas {
        TxOperationAlignement op;
        double espacement;
        double ax, ay, bx, by;
    } const cas[] = {
        {oaGauche, 0, 50, 5, 50, 12},
        {oaDroite, 0, 50, 5, 50, 12},
        {oaHaut, 0, 10, 20, 30, 20},
        {oaBas, 0, 10, 20, 30, 20},
        // Under C at 2 mm, then under A, in selection order.
        {oaEspacementVertical, 2, 50, 27, 50, 34},
        {oaEspacementHorizontal, -1, 59, 20, 68, 20},
    };
    for (const Cas& k : cas) {
        TxConcepteur c;
        PreparerAlignement(c);
        c.DefinirSelection({C, A, B});
        c.Aligner(k.op, k.espacement);
        EXPECT_DOUBLE_EQ(c.Zone(A)->X, k.ax) << k.op;
        EXPECT_DOUBLE_EQ(c.Zone(A)->Y, k.ay) << k.op;
        EXPECT_DOUBLE_EQ(c.Zone(B)->X, k.bx) << k.op;
        EXPECT_DOUBLE_EQ(c.Zone(B)->Y, k.by) << k.op;
        EXPECT_DOUBLE_EQ(c.Zone(C)->X, 50) << k.op;
        EXPECT_DOUBLE_EQ(c.Zone(C)->Y, 20) << k.op;
        EXPECT_EQ(c.Selection(), (TxRefsZones{C, A, B})) << k.op;
        EXPECT_EQ(NombreDePas(c), 1) << k.op;
    }
}

TEST(Alignement, LigneDecriture)
{
    TxConcepteur c;
    PreparerAlignement(c);
    c.DefinirStyle({B}, TxStylePartiel::Aucun().AvecTaille(20));
    const TxRefZone cadre = c.AjouterZone(0, szCadre, 60, 2, 10, 10);
    c.DefinirSelection({{0, 1}, {0, 2}, cadre});
    // The frame went under the others: A is now (0, 1) and the 20 pt text B (0, 2).
    ASSERT_EQ(c.Zone({0, 1})->Texte, QStringLiteral("A"));
    c.Aligner(oaLigneEcriture, 0);
    // B's text is 10 pt larger than A's, so its top must rise about 2.82 mm above A's 5 mm for
    // both to share a writing line. The frame carries no text and keeps its Y.
    EXPECT_NEAR(c.Zone({0, 2})->Y, 5 - 0.2822222222222222 * 10, 1e-9);
    EXPECT_DOUBLE_EQ(c.Zone(cadre)->Y, 2);

    // With the frame first there is no writing line to align on: the call is refused and the
    // template text stays identical.
    c.DefinirSelection({cadre, {0, 1}});
    const QString avant = c.Texte();
    EXPECT_EQ(RefusReport([&] { c.Aligner(oaLigneEcriture, 0); }),
              U("Aligner sur la ligne d'écriture : la première zone sélectionnée (la référence) doit porter un texte"));
    EXPECT_EQ(c.Texte(), avant);
}

TEST(Alignement, CentrerDansLaPageEtLeBloc)
{
    TxConcepteur c;
    TxModele m;
    Zone(Bloc(m, QStringLiteral("B"), 20), szTexte, 3, 1, 50, 6).Texte = QStringLiteral("x");
    zov::test::Charger(c, m);
    c.Selectionner({0, 0}, false);
    c.Aligner(oaCentrerHorizontalement, 0);
    EXPECT_DOUBLE_EQ(c.Zone({0, 0})->X, 70);
    EXPECT_DOUBLE_EQ(c.Zone({0, 0})->Y, 1);
    c.Aligner(oaCentrerVerticalement, 0);
    // The text is 6 mm high in a 20 mm block: (20 - 6) / 2 = 7. Each centring changes one axis
    // only and makes its own step.
    EXPECT_DOUBLE_EQ(c.Zone({0, 0})->Y, 7);
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(Alignement, MemeHauteurApresUnTraitHorizontalDonneLeMinimum)
{
    TxConcepteur c;
    PreparerAlignement(c);
    // The horizontal line has a height of 0. Copied to a text, that height is raised to 0.5 mm,
    // while a line may take 0 itself.
    const TxRefZone trait = c.AjouterZone(0, szLigne, 5, 30, 40, 0);
    const TxRefZone vertical = c.AjouterZone(0, szLigne, 70, 2, 0, 20);
    c.DefinirSelection({trait, A, vertical});
    c.Aligner(oaMemeHauteur, 0);
    EXPECT_DOUBLE_EQ(c.Zone(A)->Hauteur, 0.5);
    EXPECT_DOUBLE_EQ(c.Zone(A)->Y, 5);
    // A vertical line only changes its height: to 0, its ends as they were
    // but the lower one.
    EXPECT_DOUBLE_EQ(c.Zone(vertical)->X, 70);
    EXPECT_DOUBLE_EQ(c.Zone(vertical)->X2, 70);

    // A vertical line keeps its zero width even when the reference is a 10 mm text, so nothing
    // changes.
    c.DefinirSelection({A, vertical});
    const QString avant = c.Texte();
    c.Aligner(oaMemeLargeur, 0);
    EXPECT_EQ(c.Texte(), avant);
}

TEST(Alignement, UnePlageCompteUneFois)
{
    TxConcepteur c;
    PreparerAlignement(c);
    const TxRefZone tete = c.AjouterCadreSurBlocs(0, 1, 20, 30, 30, 10);
    // The link number is kept because it still finds the whole span after ranks have moved.
    const int32_t lien = c.Zone(tete)->Lien;
    // Frames go under: the texts are now (0, 1) to (0, 3).
    c.DefinirSelection({{0, 1}, tete, {1, 0}});
    c.Aligner(oaGauche, 0);
    TxPlageLiee p;
    ASSERT_TRUE(PlageDuLien(*c.Modele(), lien, p));
    EXPECT_DOUBLE_EQ(p.X, 10);
    EXPECT_DOUBLE_EQ(p.Haut, 30);
    EXPECT_DOUBLE_EQ(p.Bas, 10);
    // One step for adding the frame, one for the alignment, although two parts of the span were
    // selected.
    EXPECT_EQ(NombreDePas(c), 2);

    // Spacing: the span goes once, under the text, on its left edge.
    TxConcepteur d;
    PreparerAlignement(d);
    const int32_t lienD = d.Zone(d.AjouterCadreSurBlocs(0, 1, 20, 30, 30, 10))->Lien;
    // Both parts of the span are selected. Its top goes to 5 + 5 + 12 = 22, 8 mm higher than
    // before, so its bottom in the second block goes from 10 to 2. Counting the span twice would
    // push it further down.
    d.DefinirSelection({{0, 1}, {1, 0}, {0, 0}});
    d.Aligner(oaEspacementVertical, 12);
    ASSERT_TRUE(PlageDuLien(*d.Modele(), lienD, p));
    EXPECT_DOUBLE_EQ(p.X, 10);
    EXPECT_DOUBLE_EQ(p.Haut, 22);
    EXPECT_DOUBLE_EQ(p.Bas, 2);
}

TEST(Alignement, DejaAligneNeLaissePasDePas)
{
    TxConcepteur c;
    PreparerAlignement(c);
    c.DefinirSelection({A, B});
    c.Aligner(oaGauche, 0);
    c.Aligner(oaGauche, 0);
    // A spacing that is not finite acts as 0: B lands at 10 + 10 = 20. NaN makes the second step;
    // infinity then finds B already in place and makes none.
    c.Aligner(oaEspacementHorizontal, std::numeric_limits<double>::quiet_NaN());
    c.Aligner(oaEspacementHorizontal, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(c.Zone(B)->X, 20);
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(Alignement, UneZoneQuiSortiraitDuBlocNeFaitRienBouger)
{
    TxConcepteur c;
    PreparerAlignement(c);
    c.DefinirSelection({C, A, B});
    const QString avant = c.Texte();
    int changements = 0;
    // Set after the selection, so that only a notification from the refused alignment would be
    // counted.
    c.SetOnChange([&] { ++changements; });
    // A would fit exactly, from 35 to 40 mm in the 40 mm block, but B would start at 50. One zone
    // out of bounds keeps them all in place.
    EXPECT_EQ(RefusReport([&] { c.Aligner(oaEspacementVertical, 10); }),
              U("Espacement vertical : une zone sortirait du bloc « Haut » par le bas ; rien n'a bougé."));
    EXPECT_EQ(c.Texte(), avant);
    EXPECT_EQ(c.Selection(), (TxRefsZones{C, A, B}));
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_EQ(changements, 0);

    // Here C would start at 5 + 5 - 40 = -30, above the top of the block.
    c.DefinirSelection({A, C});
    EXPECT_EQ(RefusReport([&] { c.Aligner(oaEspacementVertical, -40); }),
              U("Espacement vertical : une zone sortirait du bloc « Haut » par le haut ; rien n'a bougé."));
    EXPECT_EQ(c.Texte(), avant);
}

TEST(Alignement, LibellesDesOperations)
{
    EXPECT_EQ(LibelleAlignement(oaGauche), U("Aligner à gauche"));
    EXPECT_EQ(LibelleAlignement(oaCentrerHorizontalement), U("Centrer horizontalement dans la page"));
}

} // namespace
