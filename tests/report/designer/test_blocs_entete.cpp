/*
 * Checks the edits made to blocks and to the template header: which values are refused, which are
 * adjusted, and which leave an undo step. The block cases share a three-block template and compare
 * the model before and after each edit. Setting a block's height or attributes to what it already
 * has makes no step, whereas setting the header always makes one when it is accepted.
 */
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesLiees.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::NombreDePas;
using zov::test::RefusReport;

namespace {

// The blocks start at 0, 30 and 50 mm. Only the last one carries abVide, which the attribute case
// relies on.
void TroisBlocs(TxConcepteur& c)
{
    TxModele m;
    Bloc(m, QStringLiteral("Haut"), 30);
    Bloc(m, QStringLiteral("Milieu"), 20);
    Bloc(m, QStringLiteral("Bas"), 40).Attributs.Ajouter(abVide);
    zov::test::Charger(c, m);
}

TEST(BlocsEntete, HauteurDUnBloc)
{
    TxConcepteur c;
    TroisBlocs(c);
    EXPECT_EQ(RefusReport([&] { c.HauteurBloc(0, -0.1); }), U("La hauteur d'un bloc ne peut pas être négative"));
    EXPECT_EQ(RefusReport([&] { c.HauteurBloc(3, 5); }), U("Aucun bloc au rang 3"));
    // A difference of 1e-10 mm counts as the same height, so neither a step nor a modified state
    // results.
    c.HauteurBloc(0, 30 + 1e-10);
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.Modifie());
    c.HauteurBloc(1, 0);
    EXPECT_EQ(c.Modele()->Blocs[1]->Hauteur, 0);
    // With the middle block at 0, the last one spans 30 to 70 mm and takes the point at 40, which
    // was in the middle block before.
    EXPECT_EQ(c.BlocSous(40), 2);
    EXPECT_EQ(NombreDePas(c), 1);
}

TEST(BlocsEntete, RetrecirUnBlocReposeLeCadreLieDansLeMemePas)
{
    TxConcepteur c;
    TroisBlocs(c);
    const TxRefZone r = c.AjouterCadreSurBlocs(0, 2, 5, 10, 40, 15);
    const int32_t lien = c.Zone(r)->Lien;
    const QString avant = c.Texte();
    c.HauteurBloc(1, 8);
    TxPlageLiee p;
    ASSERT_TRUE(PlageDuLien(*c.Modele(), lien, p));
    const TxZone* milieu = c.Modele()->Blocs[1]->Zones[0].get();
    EXPECT_EQ(milieu->Lien, lien);
    // The middle part of the frame fills its block, so it shrinks with it from 20 to 8. A single
    // undo must restore both the block and the part.
    EXPECT_EQ(milieu->Hauteur, 8);
    c.Annuler();
    EXPECT_EQ(c.Texte(), avant);
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones[0]->Hauteur, 20);
    EXPECT_EQ(c.Modele()->Blocs[1]->Hauteur, 20);
}

TEST(BlocsEntete, AttributsDUnBloc)
{
    TxConcepteur c;
    TroisBlocs(c);
    c.AttributsBloc(1, {abNonImprime, abVide});
    EXPECT_EQ(c.Modele()->Blocs[1]->Attributs, (TxAttributsBloc{abNonImprime})) << "abVide is never set here";
    c.AttributsBloc(2, {abSautAvant});
    EXPECT_EQ(c.Modele()->Blocs[2]->Attributs, (TxAttributsBloc{abSautAvant, abVide})) << "nor cleared";
    // abVide is kept whatever is asked, so this request equals what the block already holds. With
    // the empty set on the first block, neither call adds a step.
    c.AttributsBloc(2, {abSautAvant});
    c.AttributsBloc(0, {});
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(BlocsEntete, EnteteDuModele)
{
    TxConcepteur c;
    TroisBlocs(c);
    const TxEnteteModele bon = c.Entete();
    // Two entries hold two faults each, to fix the order of the checks: page size comes before
    // margins, and margins before the font.
    struct Cas {
        const char* message;
        void (*changer)(TxEnteteModele&);
    } const refus[] = {
        {"Le format de la page doit avoir une largeur et une hauteur",
         [](TxEnteteModele& e) {
             e.HauteurPage = 0;
             e.MargeBas = -1;
         }},
        {"Le format de la page doit avoir une largeur et une hauteur", [](TxEnteteModele& e) { e.LargeurPage = -2; }},
        {"Une marge ne peut pas être négative",
         [](TxEnteteModele& e) {
             e.MargeGauche = -0.1;
             e.Police = QString();
         }},
        {"La police par défaut doit avoir un nom et une taille", [](TxEnteteModele& e) { e.Police = QStringLiteral(" "); }},
        {"La police par défaut doit avoir un nom et une taille", [](TxEnteteModele& e) { e.Taille = 0; }},
        {"Le numéro du paramétrage ne peut pas être négatif", [](TxEnteteModele& e) { e.Numero = -1; }},
    };
    for (const Cas& k : refus) {
        // Starts again from the valid header, so each refusal comes from its own entry alone.
        TxEnteteModele e = bon;
        k.changer(e);
        EXPECT_EQ(RefusReport([&] { c.DefinirEntete(e); }), U(k.message)) << k.message;
    }
    EXPECT_FALSE(c.PeutAnnuler());

    c.DefinirEntete(bon);
    EXPECT_TRUE(c.Modifie());
    EXPECT_EQ(NombreDePas(c), 1) << "equal values still make a step";

    TxEnteteModele e = bon;
    e.TypeEdition = QStringLiteral("  FACTURE ");
    e.Libelle = QStringLiteral("  Ma facture ");
    e.Police = QStringLiteral(" Verdana ");
    e.Taille = 9;
    e.Numero = 3;
    e.LargeurPage = 148;
    e.MargeHaut = 0;
    c.DefinirEntete(e);
    const TxEnteteModele lu = c.Entete();
    // The edition type and the font name lose their outer spaces; the label keeps them. A margin
    // of 0 is accepted, unlike a page size of 0.
    EXPECT_EQ(lu.TypeEdition, QStringLiteral("FACTURE"));
    EXPECT_EQ(lu.Libelle, QStringLiteral("  Ma facture "));
    EXPECT_EQ(lu.Police, QStringLiteral("Verdana"));
    EXPECT_EQ(lu.Taille, 9);
    EXPECT_EQ(lu.Numero, 3);
    EXPECT_EQ(lu.LargeurPage, 148);
    EXPECT_EQ(lu.MargeHaut, 0);
    c.Verrouiller();
    EXPECT_EQ(c.Entete().Police, QStringLiteral("Verdana")) << "a locked template is read";
}

} // namespace
