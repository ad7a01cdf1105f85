/*
 * Exercises zone editing on a small three-block report: adding zones, linked frames, deletion,
 * styles, setters, line ends, thickness, drawing order, the lock and non-finite measures. Each
 * test loads a fresh model into a designer, calls its operations, then reads back the zones, the
 * selection and the undo history. Zones are named by a pair of block rank and index in the block,
 * and that index is also the drawing order, so adding or reordering can change which zone a pair
 * names. Refused operations are run through RefusReport, which gives back the message to compare.
 * NombreDePas empties the undo history as it counts, so it comes after the checks on the edited
 * model.
 */
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesLiees.h"

#include "tests/report/designer/Essai.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace zov::report;
using zov::test::Bloc;
using zov::test::NombreDePas;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// Blocks of 30, 20 and 40 mm, the middle one holding a text.
void PreparerZones(TxConcepteur& c, int zonesDuMilieu = 1)
{
    // With the default count, the blocks have ranks 0, 1 and 2 and the text is zone {1, 0}. The
    // tests rely on both outer blocks starting empty.
    TxModele m;
    Bloc(m, QStringLiteral("Haut"), 30);
    TxBloc& b = Bloc(m, QStringLiteral("Milieu"), 20);
    // Each text is its own starting index, so a test that reorders the zones can tell from the
    // text where each one went. A count of 0 leaves the middle block empty.
    for (int i = 0; i < zonesDuMilieu; ++i)
        Zone(b, szTexte, 1, 1, 5, 5).Texte = QString::number(i);
    Bloc(m, QStringLiteral("Bas"), 40);
    zov::test::Charger(c, m);
}

TEST(EditionZones, AjouterUneZoneDonneSaTailleParDefaut)
{
    // If either requested side is zero or negative, both sides take the default of the sort: a
    // text asked at 50 x 0 becomes 30 x 5, not 50 x 5. Lines are the exception, since a negative
    // length is a direction: from X 12 with -10, the far end is at 2 and the width is 10.
    struct Cas {
        const char* nom;
        TxSorteZone sorte;
        // l and h are the size asked for; largeur and hauteur further down are the size the zone
        // must end up with.
        double l, h;
        // A frame is inserted behind the existing text and gets index 0, while the other sorts are
        // drawn on top and get index 1.
        TxRefZone ref;
        double largeur, hauteur, x2, y2;
    } const cas[] = {
        {"cadre sans taille", szCadre, 0, 0, {1, 0}, 40, 20, 0, 0},
        {"image sans taille", szImage, 0, 0, {1, 1}, 30, 20, 0, 0},
        {"code-barre", szCodeBarre, -1, 3, {1, 1}, 40, 10, 0, 0},
        {"texte 50 x 0", szTexte, 50, 0, {1, 1}, 30, 5, 0, 0},
        {"formule", szFormule, 0, 8, {1, 1}, 30, 5, 0, 0},
        {"taille donnée", szChamp, 12, 3, {1, 1}, 12, 3, 0, 0},
        {"ligne sans longueur", szLigne, 0, 0, {1, 1}, 40, 0, 52, 4},
        {"ligne vers la gauche", szLigne, -10, 0, {1, 1}, 10, 0, 2, 4},
    };
    for (const Cas& k : cas) {
        TxConcepteur c;
        PreparerZones(c);
        c.Modele()->PoliceParDefaut = QStringLiteral("Verdana");
        const TxRefZone r = c.AjouterZone(1, k.sorte, 12, 4, k.l, k.h);
        EXPECT_EQ(r, k.ref) << k.nom;
        EXPECT_EQ(c.Selection(), TxRefsZones{r}) << k.nom;
        // This reference is read before NombreDePas below, because undoing the addition takes the
        // zone out of the model.
        const TxZone& z = *c.Zone(r);
        EXPECT_EQ(z.Sorte, k.sorte) << k.nom;
        EXPECT_EQ(z.X, 12) << k.nom;
        EXPECT_EQ(z.Y, 4) << k.nom;
        EXPECT_EQ(z.Largeur, k.largeur) << k.nom;
        EXPECT_EQ(z.Hauteur, k.hauteur) << k.nom;
        EXPECT_EQ(z.Style.Police, QStringLiteral("Verdana")) << k.nom;
        // The far end is compared for lines only; the zeros in the other rows are fillers.
        if (k.sorte == szLigne) {
            EXPECT_EQ(z.X2, k.x2) << k.nom;
            EXPECT_EQ(z.Y2, k.y2) << k.nom;
        }
        EXPECT_TRUE(c.Modifie()) << k.nom;
        EXPECT_EQ(NombreDePas(c), 1) << k.nom;
        // Counting the steps has undone the addition, so only the text from the setup is left.
        EXPECT_EQ(c.Modele()->Blocs[1]->Zones.size(), 1u) << k.nom;
    }
}

// A frame taller than the room left in its block is cut at the block edge and goes on in the next
// block as a linked piece. From Y 10 in a 20 mm block, 10 of the 30 mm fit, and the other 20 go to
// the 40 mm block below.
TEST(EditionZones, UnCadreQuiPasseSonBlocSeLieAuxSuivants)
{
    TxConcepteur c;
    PreparerZones(c);
    const TxRefZone r = c.AjouterZone(1, szCadre, 5, 10, 40, 30);
    EXPECT_EQ(r, (TxRefZone{1, 0}));
    // A link number above 0 marks a piece of a split frame, and all pieces of one frame carry the
    // same number.
    EXPECT_GT(c.Zone(r)->Lien, 0);
    EXPECT_EQ(c.Zone(r)->Hauteur, 10);
    ASSERT_EQ(c.Modele()->Blocs[2]->Zones.size(), 1u);
    EXPECT_EQ(c.Modele()->Blocs[2]->Zones[0]->Lien, c.Zone(r)->Lien);
    EXPECT_EQ(c.Modele()->Blocs[2]->Zones[0]->Hauteur, 20);
}

TEST(EditionZones, TextesRubriquesEtFormules)
{
    TxConcepteur c;
    PreparerZones(c);
    EXPECT_EQ(RefusReport([&] { c.AjouterTexte(1, 0, 0, 0, 0, QStringLiteral("a\nb")); }),
              U("Un texte fixe tient sur une ligne : le saut de ligne n'est pas admis (posez une zone par ligne)."));
    EXPECT_EQ(RefusReport([&] { c.AjouterTexte(1, 0, 0, 0, 0, QStringLiteral("a\rb")); }),
              U("Un texte fixe tient sur une ligne : le saut de ligne n'est pas admis (posez une zone par ligne)."));
    // A field name made of blanks counts as missing, because the name is trimmed before it is
    // checked.
    EXPECT_EQ(RefusReport([&] { c.AjouterRubrique(1, 0, 0, 0, 0, QString(), QStringLiteral(" \t "), false); }),
              U("La rubrique n'a pas de nom de champ"));
    // Only the fact of the refusal is checked here, not the wording of the message for the
    // incomplete formula.
    EXPECT_EQ(RefusReport([&] { c.AjouterFormule(1, 0, 0, 0, 0, QStringLiteral("1 +")); }).isEmpty(), false);
    // A refusal must come before anything changes: no undo step and no extra zone, even after four
    // attempts.
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones.size(), 1u);

    // Fixed text keeps its outer spaces, whereas the prefix and field name below are trimmed.
    const TxRefZone t = c.AjouterTexte(1, 0, 0, 0, 0, QStringLiteral(" Total "));
    EXPECT_EQ(c.Zone(t)->Texte, QStringLiteral(" Total "));
    const TxRefZone r = c.AjouterRubrique(1, 0, 0, 0, 0, QStringLiteral(" Lignes "), QStringLiteral(" CODE "), true);
    EXPECT_EQ(c.Zone(r)->Champ, QStringLiteral("CODE"));
    EXPECT_EQ(c.Zone(r)->Prefixe, QStringLiteral("Lignes"));
    EXPECT_TRUE(c.Zone(r)->Crochets);
    const TxRefZone f = c.AjouterFormule(1, 0, 0, 0, 0, QStringLiteral("1 + 2"));
    EXPECT_EQ(c.Zone(f)->Formule, QStringLiteral("1 + 2"));
    // The formula is stored both as typed and in parsed form, so an accepted formula must leave a
    // non-null parse result.
    EXPECT_NE(c.Zone(f)->FormuleAnalysee, nullptr);
    EXPECT_EQ(NombreDePas(c), 3);
}

TEST(EditionZones, CadreSurPlusieursBlocs)
{
    TxConcepteur c;
    PreparerZones(c);
    EXPECT_EQ(RefusReport([&] { c.AjouterCadreSurBlocs(2, 1, 5, 0, 40, 10); }),
              U("Cadre sur plusieurs blocs : le bloc de fin précède le bloc de début"));
    EXPECT_EQ(RefusReport([&] { c.AjouterCadreSurBlocs(0, 3, 5, 0, 40, 10); }), U("Aucun bloc au rang 3"));
    EXPECT_FALSE(c.PeutAnnuler());

    // The last argument is the bottom edge measured in the end block, not a height: from 5 to 25
    // in the same block gives a height of 20. With a single block there is nothing to link, so the
    // link stays 0.
    const TxRefZone seul = c.AjouterCadreSurBlocs(2, 2, 5, 5, 40, 25);
    EXPECT_EQ(seul, (TxRefZone{2, 0}));
    EXPECT_EQ(c.Zone(seul)->Y, 5);
    EXPECT_EQ(c.Zone(seul)->Largeur, 40);
    EXPECT_EQ(c.Zone(seul)->Hauteur, 20);
    EXPECT_EQ(c.Zone(seul)->Lien, 0);

    // The top is 10 mm into block 0 and the bottom 15 mm into block 2, so block 1 is crossed from
    // edge to edge. The width of 0.2 is raised to the minimum of 0.5.
    const TxRefZone r = c.AjouterCadreSurBlocs(0, 2, 5, 10, 0.2, 15);
    EXPECT_EQ(r, (TxRefZone{0, 0}));
    EXPECT_EQ(c.Selection(), TxRefsZones{r});
    const int32_t lien = c.Zone(r)->Lien;
    EXPECT_GT(lien, 0);
    TxPlageLiee p;
    // PlageDuLien rebuilds the whole frame from its pieces. Haut is relative to the top block and
    // Bas to the bottom one, so they can't be subtracted to get a height.
    ASSERT_TRUE(PlageDuLien(*c.Modele(), lien, p));
    EXPECT_EQ(p.BlocHaut, 0);
    EXPECT_EQ(p.BlocBas, 2);
    EXPECT_EQ(p.Largeur, 0.5);
    EXPECT_EQ(p.Haut, 10);
    EXPECT_EQ(p.Bas, 15);
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones[0]->Lien, lien) << "the middle piece lies behind";
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(EditionZones, SupprimerEmporteLesPiecesLiees)
{
    TxConcepteur c;
    PreparerZones(c);
    // Nothing is selected yet, so deleting must be a no-op without an undo step.
    c.SupprimerSelection();
    EXPECT_FALSE(c.PeutAnnuler());
    c.AjouterCadreSurBlocs(0, 2, 5, 10, 40, 15);
    // The frame piece went behind the text, so it is now {1, 0} and the text has moved to {1, 1}.
    c.DefinirSelection({{1, 0}}); // the middle piece
    int selections = 0;
    c.SetOnSelection([&] { ++selections; });
    c.SupprimerSelection();
    for (const auto& b : c.Modele()->Blocs)
        for (const auto& z : b->Zones)
            EXPECT_EQ(z->Lien, 0);
    EXPECT_EQ(c.Modele()->Blocs[0]->Zones.size(), 0u);
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones.size(), 1u) << "the text stays";
    EXPECT_EQ(c.Modele()->Blocs[2]->Zones.size(), 0u);
    EXPECT_TRUE(c.Selection().isEmpty());
    // Three zones disappear, but the selection callback fires once for the whole operation.
    EXPECT_EQ(selections, 1);
    // The deletion is one step, so a single undo brings back the piece in the last block too.
    c.Annuler();
    EXPECT_EQ(c.Modele()->Blocs[2]->Zones.size(), 1u);
}

TEST(EditionZones, UnStyleNeToucheQueCeQueLaSorteEnPrend)
{
    // All nine style fields are named here, so whatever a zone doesn't take was filtered out
    // because of its sort.
    TxStylePartiel tout = TxStylePartiel::Aucun()
                              .AvecPolice(QStringLiteral("Verdana"))
                              .AvecTaille(14)
                              .AvecGras(true)
                              .AvecItalique(true)
                              .AvecSouligne(true)
                              .AvecEncre(0x112233)
                              .AvecFond(0x445566)
                              .AvecAlignement(alDroite)
                              .AvecAlignementVertical(avBas);
    // The police flag stands for the whole text group: font, size, bold, italic, underline and
    // both alignments. A line takes the ink only, a frame ink and background, an image nothing.
    struct Cas {
        TxSorteZone sorte;
        bool police, encre, fond;
    } const cas[] = {
        {szTexte, true, true, true},   {szChamp, true, true, true},  {szFormule, true, true, true},
        {szCodeBarre, true, true, true}, {szLigne, false, true, false}, {szCadre, false, true, true},
        {szImage, false, false, false},
    };
    for (const Cas& k : cas) {
        TxConcepteur c;
        PreparerZones(c, 0);
        const TxRefZone r = c.AjouterZone(1, k.sorte, 1, 1, 5, 5);
        // A copy, not a reference, since it must keep the values from before the style is applied.
        const TxStyle avant = c.Zone(r)->Style;
        c.DefinirStyle({r}, tout);
        const TxStyle& s = c.Zone(r)->Style;
        // Each check compares two booleans, so a field that the sort should not take fails the
        // test if it changes to the new value.
        EXPECT_EQ(s.Police == QStringLiteral("Verdana"), k.police) << int(k.sorte);
        EXPECT_EQ(s.Taille == 14, k.police) << int(k.sorte);
        EXPECT_EQ(s.Gras && s.Italique && s.Souligne, k.police) << int(k.sorte);
        EXPECT_EQ(s.Aligne == alDroite && s.AligneV == avBas, k.police) << int(k.sorte);
        EXPECT_EQ(s.Encre == 0x112233, k.encre) << int(k.sorte);
        EXPECT_EQ(s.Fond == 0x445566, k.fond) << int(k.sorte);
        if (k.sorte == szImage)
            EXPECT_EQ(s.Encre, avant.Encre);
        EXPECT_EQ(NombreDePas(c), 2) << "a step even when the sort takes nothing";
    }
}

TEST(EditionZones, UnStyleVideOuSansZoneNeFaitRien)
{
    TxConcepteur c;
    PreparerZones(c);
    c.DefinirStyle({{1, 0}}, TxStylePartiel::Aucun());
    // Neither pair names a zone: block 1 has a single zone and there is no block 7. Such
    // references are skipped here, whereas DefinirTexte refuses them.
    c.DefinirStyle({{1, 5}, {7, 0}}, TxStylePartiel::Aucun().AvecGras(true));
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.Modifie());
    // A style reaches every piece of a linked frame.
    const TxRefZone r = c.AjouterCadreSurBlocs(0, 2, 5, 10, 40, 15);
    // Only the top piece is passed; the link spreads the ink to the others, and the loop below
    // checks each linked zone.
    c.DefinirStyle({r}, TxStylePartiel::Aucun().AvecEncre(0xFF0000));
    for (const auto& b : c.Modele()->Blocs)
        for (const auto& z : b->Zones)
            if (z->Lien > 0)
                EXPECT_EQ(z->Style.Encre, 0xFF0000);
}

TEST(EditionZones, FormatStatistiqueEtDebordementDesDonneesEtFormules)
{
    TxConcepteur c;
    PreparerZones(c);
    const TxRefZone champ = c.AjouterRubrique(1, 0, 0, 0, 0, QString(), QStringLiteral("PRIX"), false);
    const TxRefZone texte{1, 0};
    // One unsuitable zone in the list refuses the whole call, so the data zone, although valid and
    // listed first, gets no format either.
    EXPECT_EQ(RefusReport([&] { c.DefinirFormat({champ, texte}, QStringLiteral("0.00")); }),
              U("Format : seules les zones de données et les formules en ont"));
    EXPECT_EQ(RefusReport([&] { c.DefinirStatistique({texte}, stSomme); }),
              U("Fonctions Statistiques : seules les zones de données et les formules en ont"));
    EXPECT_EQ(RefusReport([&] { c.DefinirDebordement(texte, true, true); }),
              U("Débordement : seules les zones de données et les formules en ont"));
    // An empty list and a list of references that match no zone both do nothing and add no step.
    c.DefinirFormat({}, QStringLiteral("0.00"));
    c.DefinirFormat({{4, 4}}, QStringLiteral("0.00"));
    EXPECT_EQ(NombreDePas(c), 1) << "the adding only";
    // The count above undid the addition; without this redo, champ would name no zone in the calls
    // that follow.
    c.Retablir();
    // The format keeps its spaces, unlike a field name.
    c.DefinirFormat({champ}, QStringLiteral(" 0.00 "));
    c.DefinirStatistique({champ}, stMoyenne);
    c.DefinirDebordement(champ, true, true);
    EXPECT_EQ(c.Zone(champ)->Format, QStringLiteral(" 0.00 "));
    EXPECT_EQ(c.Zone(champ)->Statistique, stMoyenne);
    EXPECT_TRUE(c.Zone(champ)->Deborde);
    EXPECT_TRUE(c.Zone(champ)->BasDeBloc);
}

TEST(EditionZones, SettersRefusentLesAutresSortes)
{
    TxConcepteur c;
    PreparerZones(c);
    const TxRefZone texte{1, 0};
    // Each setter checks the sort of its zone before writing, and the message says which sorts it
    // accepts.
    EXPECT_EQ(RefusReport([&] { c.DefinirChamp(texte, QString(), QStringLiteral("A"), false); }),
              U("Seule une zone de données ou un code-barres reçoit une rubrique"));
    EXPECT_EQ(RefusReport([&] { c.DefinirTrait(texte, 0, 0, 1, 1, false); }), U("Seule une ligne reçoit des extrémités"));
    EXPECT_EQ(RefusReport([&] { c.DefinirCadre(texte, true, true, 0); }),
              U("Seul un cadre reçoit coins arrondis, double trait et fond"));
    EXPECT_EQ(RefusReport([&] { c.DefinirTexte({1, 3}, QStringLiteral("x")); }), U("Aucune zone aux indices (1, 3)"));
    EXPECT_EQ(RefusReport([&] { c.DefinirTexte(texte, QStringLiteral("x\ny")); }).isEmpty(), false);
    EXPECT_FALSE(c.PeutAnnuler());
    const TxRefZone code = c.AjouterZone(1, szCodeBarre, 0, 0, 0, 0);
    EXPECT_EQ(RefusReport([&] { c.DefinirTexte(code, QStringLiteral("x")); }),
              U("Seule une zone de texte reçoit un texte fixe"));
    // A bar code takes a field like a data zone does, with the same trimming of prefix and name.
    c.DefinirChamp(code, QStringLiteral(" Piece "), QStringLiteral(" NUMERO "), true);
    EXPECT_EQ(c.Zone(code)->Champ, QStringLiteral("NUMERO"));
    EXPECT_EQ(c.Zone(code)->Prefixe, QStringLiteral("Piece"));
    // The three steps are the added bar code, its field and this text.
    c.DefinirTexte(texte, c.Zone(texte)->Texte);
    EXPECT_EQ(NombreDePas(c), 3) << "an unchanged text still makes a step";
}

TEST(EditionZones, TraitEtCadre)
{
    TxConcepteur c;
    PreparerZones(c);
    const TxRefZone l = c.AjouterZone(1, szLigne, 0, 0, 0, 0);
    // The ends may be given in any order and may leave the block. Width and height are the
    // absolute differences: 50 to 5 gives 45, and 8 to -2 gives 10.
    c.DefinirTrait(l, 50, 8, 5, -2, true);
    const TxZone& z = *c.Zone(l);
    EXPECT_EQ(z.X, 50);
    EXPECT_EQ(z.Y2, -2) << "ends stored as given";
    EXPECT_EQ(z.Largeur, 45);
    EXPECT_EQ(z.Hauteur, 10);
    EXPECT_TRUE(z.DoubleTrait);

    // Asking for rounded corners keeps a positive radius and replaces zero or a negative one by 2
    // mm. Turning them off sets the radius to 0, so the old 3.5 is not kept.
    struct Cas {
        double rayon;
        bool arrondis;
        double attendu;
    } const cas[] = {{3.5, true, 3.5}, {0, true, 2}, {-1, true, 2}, {3.5, false, 0}};
    for (const Cas& k : cas) {
        const TxRefZone r = c.AjouterZone(2, szCadre, 0, 0, 0, 0);
        // Written straight into the zone, so DefinirCadre starts from a radius that the designer
        // did not choose.
        c.Zone(r)->Arrondi = k.rayon;
        c.DefinirCadre(r, k.arrondis, true, 0x00FF00);
        EXPECT_EQ(c.Zone(r)->Arrondi, k.attendu) << k.rayon;
        EXPECT_TRUE(c.Zone(r)->DoubleTrait);
        EXPECT_EQ(c.Zone(r)->Style.Fond, 0x00FF00);
    }
}

TEST(EditionZones, EpaisseurDesTraitsEtDeTousLesMorceauxDUnCadre)
{
    TxConcepteur c;
    PreparerZones(c);
    // Block 0 is empty, so the line gets {0, 0}. Once the frame is added the block holds two
    // zones, and the list below names both {0, 0} and {0, 1}, which covers the line and the top
    // piece whatever their order.
    const TxRefZone l = c.AjouterZone(0, szLigne, 0, 0, 0, 0);
    c.AjouterCadreSurBlocs(0, 2, 5, 10, 40, 15);
    const QString avant = c.Texte();
    // the text of the middle block is left alone; every piece of the frame takes it
    EXPECT_TRUE(c.DefinirEpaisseur({l, {0, 1}, {1, 1}}, 0.706));
    EXPECT_EQ(c.Zone(l)->Epaisseur, 0.706);
    // Counting the pieces guards against a loop that passes because it met no frame at all.
    int morceaux = 0;
    for (const auto& b : c.Modele()->Blocs)
        for (const auto& z : b->Zones)
            if (z->Sorte == szCadre) {
                EXPECT_EQ(z->Epaisseur, 0.706);
                ++morceaux;
            } else if (z->Sorte == szTexte) {
                EXPECT_EQ(z->Epaisseur, 0.3);
            }
    EXPECT_EQ(morceaux, 3);
    // within 0.0006 mm: no change, no step
    EXPECT_FALSE(c.DefinirEpaisseur({l, {0, 1}}, 0.7065));
    // one undo step for all of it
    c.Annuler();
    EXPECT_EQ(c.Texte(), avant);
    EXPECT_EQ(c.Zone(l)->Epaisseur, 0.3);
    c.Verrouiller();
    EXPECT_FALSE(RefusReport([&] { c.DefinirEpaisseur({l}, 0.1); }).isEmpty());
}

TEST(EditionZones, OrdreDeDessinEtSelection)
{
    TxConcepteur c;
    PreparerZones(c, 6);
    auto texte = [&](int i) { return c.Modele()->Blocs[1]->Zones[size_t(i)]->Texte; };
    // Block 0 has no zones, so {0, 0} names nothing and is missing from the selection checked
    // below.
    c.DefinirSelection({{1, 3}, {1, 1}, {1, 5}, {0, 0}});
    c.MettreDerriere({1, 3});
    // Moving 3 to the back gives the order 3, 0, 1, 2, 4, 5. The selection follows the zones and
    // not the indices: 3 is now at 0, 1 at 2, and 5 has not moved. The order of selection is kept.
    EXPECT_EQ(c.Selection(), (TxRefsZones{{1, 0}, {1, 2}, {1, 5}}));
    EXPECT_EQ(texte(0), QStringLiteral("3"));
    EXPECT_EQ(texte(1), QStringLiteral("0"));

    TxConcepteur d;
    PreparerZones(d, 6);
    d.DefinirSelection({{1, 1}, {1, 4}});
    d.MettreDevant({1, 1});
    // Moving 1 to the front gives 0, 2, 3, 4, 5, 1, so zone 1 is now at index 5 and zone 4 at
    // index 3.
    EXPECT_EQ(d.Selection(), (TxRefsZones{{1, 5}, {1, 3}}));
    EXPECT_EQ(d.Modele()->Blocs[1]->Zones[5]->Texte, QStringLiteral("1"));
    EXPECT_EQ(d.Modele()->Blocs[1]->Zones[1]->Texte, QStringLiteral("2"));

    // The zone is already the last, and the next one already the first, so neither call adds a
    // step.
    d.MettreDevant({1, 5});
    d.MettreDerriere({1, 0});
    EXPECT_EQ(NombreDePas(d), 1);
    EXPECT_EQ(RefusReport([&] { d.MettreDevant({1, 6}); }), U("Aucune zone aux indices (1, 6)"));
}

TEST(EditionZones, UnModeleVerrouilleRefuseToutSaufLaSelection)
{
    TxConcepteur c;
    PreparerZones(c);
    c.Verrouiller();
    const QString verrou = U("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)");
    // The lock is tested before anything else. Deleting with no selection or formatting an empty
    // list would otherwise do nothing, yet both must be refused here. An operation that changes
    // the model belongs in this list.
    const std::function<void()> operations[] = {
        [&] { c.AjouterZone(1, szCadre, 0, 0, 0, 0); },
        [&] { c.AjouterTexte(1, 0, 0, 0, 0, QStringLiteral("a")); },
        [&] { c.AjouterRubrique(1, 0, 0, 0, 0, QString(), QStringLiteral("A"), false); },
        [&] { c.AjouterFormule(1, 0, 0, 0, 0, QStringLiteral("1")); },
        [&] { c.AjouterCadreSurBlocs(0, 1, 0, 0, 10, 10); },
        [&] { c.SupprimerSelection(); },
        [&] { c.DefinirTexte({1, 0}, QStringLiteral("a")); },
        [&] { c.DefinirStyle({{1, 0}}, TxStylePartiel::Aucun().AvecGras(true)); },
        [&] { c.DefinirFormat({}, QString()); },
        [&] { c.DefinirCadre({1, 0}, true, true, 0); },
        [&] { c.MettreDevant({1, 0}); },
        [&] { c.HauteurBloc(0, 3); },
        [&] { c.DefinirEntete(c.Entete()); },
        [&] { c.DeplacerSelection(1, 1); },
        [&] { c.RetaillerZone({1, 0}, 5, 1, 1); },
        [&] { c.RetaillerSelection(5, 1, 1); },
    };
    const QString texte = c.Texte();
    for (const auto& f : operations)
        EXPECT_EQ(RefusReport(f), verrou);
    // Selecting doesn't change the model, so it still works under the lock.
    c.SelectionnerTout(1);
    EXPECT_EQ(c.Selection().size(), 1);
    EXPECT_EQ(c.Texte(), texte);
}

TEST(EditionZones, UneMesureQuiNestPasUnNombreEstRefusee)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TxConcepteur c;
    PreparerZones(c);
    c.DefinirSelection({{1, 0}});
    // Each message is the name of the operation; the common ending is appended in the loop. NaN
    // and both infinities are refused alike, in positions, sizes, font size and margins.
    struct Cas {
        const char* message;
        std::function<void()> f;
    } const cas[] = {
        {"Ajouter une zone", [&] { c.AjouterZone(1, szCadre, nan, 0, 0, 0); }},
        {"Ajouter une zone", [&] { c.AjouterZone(1, szLigne, 0, 0, inf, 0); }},
        {"Ajouter un texte", [&] { c.AjouterTexte(1, 0, -inf, 0, 0, QStringLiteral("a")); }},
        {"Ajouter une rubrique", [&] { c.AjouterRubrique(1, 0, 0, nan, 5, QString(), QStringLiteral("A"), false); }},
        {"Ajouter une formule", [&] { c.AjouterFormule(1, 0, 0, 5, nan, QStringLiteral("1")); }},
        {"Cadre sur plusieurs blocs", [&] { c.AjouterCadreSurBlocs(0, 2, 0, 0, 10, inf); }},
        {"Extrémités d'une ligne", [&] {
             // Worked out when the lambda runs, not when the table is built: by then the line
             // added below is the last zone of block 1.
             const TxRefZone l{1, int32_t(c.Modele()->Blocs[1]->Zones.size()) - 1};
             c.DefinirTrait(l, nan, 0, 1, 1, false);
         }},
        {"Style", [&] { c.DefinirStyle({{1, 0}}, TxStylePartiel::Aucun().AvecTaille(inf)); }},
        {"Hauteur d'un bloc", [&] { c.HauteurBloc(0, nan); }},
        {"Mise en page", [&] {
             // The header is copied and changed in the copy, so the model can only receive the NaN
             // through DefinirEntete.
             TxEnteteModele e = c.Entete();
             e.MargeGauche = nan;
             c.DefinirEntete(e);
         }},
        {"Déplacer", [&] { c.DeplacerSelection(nan, 0); }},
        {"Retailler", [&] { c.RetaillerZone({1, 0}, 5, 0, inf); }},
        {"Retailler", [&] { c.RetaillerSelection(5, nan, 0); }},
    };
    // The line the trait case needs, added before counting.
    c.AjouterZone(1, szLigne, 0, 0, 0, 0);
    // Adding the line selected it, so the text is selected again for the move and resize cases.
    c.DefinirSelection({{1, 0}});
    const QString texte = c.Texte();
    for (const Cas& k : cas)
        EXPECT_EQ(RefusReport(k.f), U(k.message) + U(" : une mesure n'est pas un nombre fini")) << k.message;
    EXPECT_EQ(c.Texte(), texte);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{1, 0}}));
    // The single step is the line added above; the refused calls left none.
    EXPECT_EQ(NombreDePas(c), 1);
}

} // namespace
