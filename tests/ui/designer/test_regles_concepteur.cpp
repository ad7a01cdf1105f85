// The designer's rules without its window: mapping, zoom, handles, texts,
// which commands act, and the question on unsaved work.
#include "report/designer/Concepteur.h"
#include "report/preview/Apercu.h"
#include "tests/report/language/MesureFixe.h"
#include "tests/support/Texte.h"
#include "ui/designer/Parametrages.h"
#include "ui/designer/ReglesConcepteur.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// The tests below reach these zones by index, so their order matters: block 0 is Entete with zone
// 0 the text, 1 the bold field, 2 the line and 3 the frame; block 1 is Lignes with one italic
// field. A zone inserted or moved here shifts the {block, zone} pairs used by the help text and
// command tests.
const char* const ModeleRegles = "modele\n  type FACTURE\n  numero 1\n  libelle \"Essai\"\n  page A4 portrait\n"
                           "  marges 10 10 10 10\n  police Arial 10\nfin\n"
                           "bloc Entete\n  hauteur 30\n  texte 0 0 50 8 \"Total\"\n  champ 60 0 50 8 [Nom] gras\n"
                           "  ligne 0 20 100 20\n  cadre 0 22 80 6\nfin\n"
                           "bloc Lignes\n  hauteur 20\n  champ 0 0 40 5 Texte italique\nfin\n"
                           "script\nImprimer Entete\nfin\n";

// The caller owns the designer, and any model pointer taken from it lives no longer than it does.
// What ChargerTexte reports is not looked at here, because some tests load a template with a
// broken formula or script on purpose and examine the resulting error text.
std::unique_ptr<TxConcepteur> Charge(const char* texte = ModeleRegles)
{
    auto c = std::make_unique<TxConcepteur>();
    c->ChargerTexte(U(texte), U("essai"));
    return c;
}

TEST(ReglesConcepteur, ArrondiAuPairEtMesures)
{
    // Halves go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, while 1.5 gives 2. Rounding
    // away from zero, as std::round does, would turn 10.5 into 11 and -2.5 into -3 and fail here.
    // 3.4 is the ordinary case.
    const struct {
        double Valeur;
        int Attendu;
    } cas[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {10.5, 10}, {-2.5, -2}, {3.4, 3}};
    for (const auto& c : cas)
        EXPECT_EQ(ArrondiPair(c.Valeur), c.Attendu) << c.Valeur;
    // 96 dpi at 100 %: A4 is 794 pixels wide, millimetre ticks shown (3.78 >= 2.5)
    const double a100 = EchellePour(96, 100), a50 = EchellePour(96, 50);
    // 210 mm x 96 / 25.4 is 793.7, which rounds to 794.
    EXPECT_EQ(TxEcranConcepteur::Creer(a100, 0, 0, 1).VersPxX(210), 794);
    EXPECT_GE(a100, 2.5);
    // Half the scale is about 1.89 pixels per millimetre, under the 2.5 needed for millimetre
    // ticks.
    EXPECT_LT(a50, 2.5);
    const TxEcranConcepteur e = TxEcranConcepteur::Creer(a100, 16, 16, 1.5);
    // Pixels multiplies by the screen factor 1.5 and uses the same rounding to even: 7 x 1.5 is
    // 10.5, hence 10 and not 11.
    EXPECT_EQ(e.Pixels(7), 10);
    EXPECT_EQ(e.Pixels(22), 33);
    EXPECT_EQ(e.Pixels(40), 60);
    // Going to whole pixels and back can't be exact. One pixel is about 0.26 mm here, so the error
    // is at most about 0.13 mm, within the 0.2 allowed. The 16 pixel origin has to cancel out.
    EXPECT_NEAR(e.VersMmX(e.VersPxX(100)), 100, 0.2);
    // A scale of 0 must give 0 and not divide by it.
    EXPECT_EQ(TxEcranConcepteur::Creer(0, 5, 5, 1).VersMmX(50), 0);
}

TEST(ReglesConcepteur, ZoomPourLargeur)
{
    // The first row leaves 951 pixels for a page of 793.7 pixels at 100 %, which is 119.8 %. It is
    // cut to 119, not rounded to 120, so the page never exceeds the room it has. A zero width in
    // pixels, page width or resolution falls back to 100, not to the lower limit of 50. The last
    // two rows work out near 12 % and 2519 % and are held to 50 and 400.
    const struct {
        int Pixels;
        double Largeur, Ppp;
        int Attendu;
    } cas[] = {{1000 - 32 - 17, 210, 96, 119}, {0, 210, 96, 100}, {500, 0, 96, 100}, {500, 210, 0, 100},
               {100, 210, 96, 50},             {20000, 210, 96, 400}};
    for (const auto& c : cas)
        EXPECT_EQ(ZoomPourLargeur(c.Pixels, c.Largeur, c.Ppp), c.Attendu) << c.Pixels;
    EXPECT_EQ(BornerZoom(45), 50);
    EXPECT_EQ(BornerZoom(410), 400);
}

TEST(ReglesConcepteur, PoigneesEtProportions)
{
    // Position then size: the edges run from 5 to 15 both ways.
    const TxRectMm r = TxRectMm::Creer(5, 5, 10, 10);
    // Handles run clockwise from the top left corner: 1 is that corner, 2 the top, 4 the right
    // side, 5 the bottom right corner, 6 the bottom and 8 the left side. The opposite edge stays
    // put and the size stops at 0.5 mm. Handle 1 pulled by 20 would land at 25, past the fixed
    // edge at 15, so it stops at 14.5. A side handle ignores the movement across it, such as the 7
    // given to handle 2.
    const struct {
        int Poignee;
        double Dx, Dy;
        TxRectMm Attendu;
    } cas[] = {{1, 20, 20, {14.5, 14.5, 0.5, 0.5}}, {5, 3, 4, {5, 5, 13, 14}}, {2, 7, -2, {5, 3, 10, 12}},
               {8, -5, 9, {0, 5, 15, 10}},          {4, -30, 0, {5, 5, 0.5, 10}}, {6, 0, -30, {5, 5, 10, 0.5}}};
    for (const auto& c : cas) {
        const TxRectMm t = RectRetaille(r, c.Poignee, c.Dx, c.Dy);
        EXPECT_NEAR(t.X, c.Attendu.X, 1e-9) << c.Poignee;
        EXPECT_NEAR(t.Y, c.Attendu.Y, 1e-9) << c.Poignee;
        EXPECT_NEAR(t.Largeur, c.Attendu.Largeur, 1e-9) << c.Poignee;
        EXPECT_NEAR(t.Hauteur, c.Attendu.Hauteur, 1e-9) << c.Poignee;
    }
    // a 2:1 image's corner keeps 2:1, whichever side leads
    double dx = 0, dy = 0;
    const TxRectMm image = TxRectMm::Creer(0, 0, 20, 10);
    // Width leads: 20 + 10 makes 30, so the height must be 15 and dy becomes 5 whatever the mouse
    // gave.
    ContraindreProportions(image, 5, 10, 1, 2, dx, dy);
    EXPECT_NEAR(dx, 10, 1e-9);
    EXPECT_NEAR(dy, 5, 1e-9);
    // Height leads from the opposite corner, where a negative movement enlarges. Only the ratio of
    // the resulting rectangle is checked, so the exact size is left open.
    ContraindreProportions(image, 1, 0, -6, 2, dx, dy);
    const TxRectMm t = RectRetaille(image, 1, dx, dy);
    EXPECT_NEAR(t.Largeur / t.Hauteur, 2, 1e-9);
    // a side handle or no ratio: as given
    ContraindreProportions(image, 4, 3, 7, 2, dx, dy);
    // Both outputs are written even when nothing is constrained; otherwise dx and dy would still
    // hold the values of the previous call.
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 7);
    // A zone's cursor depends on the handle number alone, and an unknown number such as 9 gives
    // the plain arrow. A line's cursor follows its slope instead: (1, 5) counts as vertical and
    // (5, 1) as horizontal. Since y grows downwards, (3, 3) is the falling diagonal and (3, -3)
    // the rising one. A line of no length has no direction, hence the four-way cursor.
    const struct {
        int Poignee;
        bool Ligne;
        double Dx, Dy;
        Qt::CursorShape Attendu;
    } curseurs[] = {{1, false, 0, 0, Qt::SizeFDiagCursor}, {6, false, 0, 0, Qt::SizeVerCursor},
                    {7, false, 0, 0, Qt::SizeBDiagCursor}, {8, false, 0, 0, Qt::SizeHorCursor},
                    {9, false, 0, 0, Qt::ArrowCursor},     {1, true, 0, 0, Qt::SizeAllCursor},
                    {1, true, 1, 5, Qt::SizeVerCursor},    {2, true, 5, 1, Qt::SizeHorCursor},
                    {1, true, 3, 3, Qt::SizeFDiagCursor},  {1, true, 3, -3, Qt::SizeBDiagCursor}};
    for (const auto& c : curseurs)
        EXPECT_EQ(CurseurPoignee(c.Poignee, c.Ligne, c.Dx, c.Dy), c.Attendu) << c.Poignee << c.Ligne;
}

TEST(ReglesConcepteur, TaillesEtOutils)
{
    EXPECT_EQ(TexteTaille(10.5), U("10,5"));
    EXPECT_EQ(TexteTaille(10), U("10"));
    // At most two decimals, with a decimal comma and no trailing zeros.
    EXPECT_EQ(TexteTaille(8.256), U("8,26"));
    // Comma and point are both accepted, outer spaces are ignored, and 400 is the last size
    // allowed. "inf" has its own row because Qt's number parsing accepts that word, so a
    // successful parse alone is not enough to call a size valid.
    const struct {
        const char* Texte;
        bool Valide;
    } tailles[] = {{"12,5", true}, {"12.5", true}, {"400", true}, {" 9 ", true},
                   {"0", false},   {"401", false}, {"abc", false}, {"", false}, {"inf", false}};
    for (const auto& t : tailles)
        EXPECT_EQ(TailleValide(U(t.Texte)), t.Valide) << t.Texte;
    double v = 0;
    ASSERT_TRUE(TailleValide(U("12,5"), &v));
    EXPECT_EQ(v, 12.5);
    // Each tool's name must lead back to the same tool, in capitals too. The loop counts through
    // the enum, so it relies on the tools lying without gaps between otSelection and otCadre; a
    // tool added after otCadre would escape it.
    for (int i = otSelection; i <= otCadre; ++i) {
        TxOutil o = otCadre;
        ASSERT_TRUE(OutilDuNom(NomOutil(TxOutil(i)).toUpper(), o));
        EXPECT_EQ(o, i);
    }
    // Starting from otCadre shows that an unknown name not only returns false but also resets the
    // output to otSelection.
    TxOutil o = otCadre;
    EXPECT_FALSE(OutilDuNom(U("gomme"), o));
    EXPECT_EQ(o, otSelection);
    EXPECT_EQ(CurseurOutil(otTexte), Qt::IBeamCursor);
    EXPECT_EQ(CurseurOutil(otCadre), Qt::CrossCursor);
    // The field tool keeps the arrow: its help text tells the user to drag a field from the
    // palette, not to draw in the page.
    EXPECT_EQ(CurseurOutil(otRubrique), Qt::ArrowCursor);
    EXPECT_EQ(TexteZoom(100), U("Zoom 100 %"));
    // Levels are points expressed in millimetres: level 3 is 1.058 and 0.706 is level 2. Level 0
    // is the exception, a hairline of 0.1 mm. The two functions are not exact inverses, since a
    // thickness of 0 maps to level 1.
    EXPECT_EQ(EpaisseurNiveau(0), 0.1);
    EXPECT_EQ(EpaisseurNiveau(3), 1.058);
    EXPECT_EQ(NiveauEpaisseur(0), 1);
    EXPECT_EQ(NiveauEpaisseur(0.706), 2);
}

TEST(ReglesConcepteur, TextesDAide)
{
    const auto c = Charge();
    // Borrowed from c, which must outlive it.
    const TxModele* m = c->Modele();
    // The order of precedence: a drawing tool's own hint wins over the zone under the pointer, the
    // zone wins over its block, and with neither zone nor block the text is empty. An index of -1
    // means none.
    const struct {
        TxRefZone Ref;
        int Bloc;
        TxOutil Outil;
        const char* Attendu;
    } cas[] = {
        {{0, 0}, 0, otSelection, "Texte « Total ». Clic droit : modifier le texte. (bloc Entete)"},
        {{0, 1}, 0, otSelection, "Rubrique [Nom]. Clic droit : formule de calcul. (bloc Entete)"},
        {{0, 2}, 0, otSelection, "Trait. Clic droit : épaisseur, double trait, couleur. (bloc Entete)"},
        {{-1, -1}, 1, otSelection, "Bloc Lignes."},
        {{-1, -1}, -1, otSelection, ""},
        {{0, 0}, 0, otRubrique, "Rubrique : glissez un champ de la palette Données dans un bloc."},
    };
    for (const auto& k : cas)
        EXPECT_EQ(TexteAide(m, k.Ref, k.Bloc, k.Outil), U(k.Attendu)) << k.Attendu;
    // Qt treats a null and an empty string as equal, so comparisons with QString() here check only
    // that there is no text.
    EXPECT_EQ(TexteAide(nullptr, {0, 0}, 0, otSelection), QString());
    EXPECT_EQ(TexteJonction(m, 1, true), U("Glissez pour régler la hauteur du bloc Lignes."));
    // Index 5 is beyond the two blocks and must give no text instead of reading out of range.
    EXPECT_EQ(TexteJonction(m, 5, true), QString());
    report::TxZone z;
    z.Prefixe = U("Client");
    z.Champ = U("Nom");
    z.Crochets = true;
    // The brackets enclose the field only, not its prefix.
    EXPECT_EQ(DesignationZone(&z), U("Client.[Nom]"));
    EXPECT_EQ(DesignationZone(nullptr), QString());
    // With an empty second argument the label given as third is used. When that argument is
    // another type, as DEVIS here, the label is looked up in the list by code, and a code not
    // listed is shown as it stands.
    EXPECT_EQ(LibelleTypeEdition(U("FACTURE"), U(""), U("Factures"), {}), U("Factures"));
    EXPECT_EQ(LibelleTypeEdition(U("FACTURE"), U("DEVIS"), U("Devis"), {{U("FACTURE"), U("Facture"), {}}}),
              U("Facture"));
    EXPECT_EQ(LibelleTypeEdition(U("FACTURE"), U("DEVIS"), U("Devis"), {}), U("FACTURE"));
}

TEST(ReglesConcepteur, ErreursEtHorsBloc)
{
    auto c = Charge("modele\n  type FACTURE\nfin\nbloc Lignes\n  hauteur 20\n  formule 0 0 40 5\n1 +\n  fin\nfin\n");
    EXPECT_TRUE(TexteErreurFormule(*c).startsWith(U("Formule fautive (bloc Lignes, ligne 1) : ")))
        << TexteErreurFormule(*c).toStdString();
    c = Charge("modele\n  type FACTURE\nfin\nbloc Lignes\n  hauteur 20\nfin\nscript\nImprimer Lignes\nSi\nfin\n");
    EXPECT_TRUE(TexteErreurFormule(*c).startsWith(U("Script, ligne "))) << TexteErreurFormule(*c).toStdString();
    EXPECT_EQ(TexteErreurFormule(*Charge()), QString());
    // No zone outside its block means no message, whatever the detail. One zone and several zones
    // need different sentences, as the verbs and possessives agree with the number.
    EXPECT_EQ(TexteHorsBloc(0, U("x")), QString());
    EXPECT_TRUE(TexteHorsBloc(1, U("d")).startsWith(U("Une zone est posée hors de son bloc (d) : elle s'affiche")));
    EXPECT_TRUE(TexteHorsBloc(2, U("d")).startsWith(U("2 zones sont posées hors de leur bloc (d) : elles")));
}

TEST(ReglesConcepteur, EtatsDesCommandes)
{
    auto c = Charge();
    // a data zone without font shows the template's
    c->Modele()->PoliceParDefaut = U("Verdana");
    // An empty font and a size of 0 mean "not set". StyleSelection fills them in from the
    // template: Verdana from the line above and 10 from "police Arial 10". Bold remains the zone's
    // own.
    c->Modele()->Blocs[0]->Zones[1]->Style.Police.clear();
    c->Modele()->Blocs[0]->Zones[1]->Style.Taille = 0;
    c->DefinirSelection({{0, 1}});
    TxStyle s;
    ASSERT_TRUE(StyleSelection(c.get(), s));
    EXPECT_EQ(s.Police, U("Verdana"));
    EXPECT_EQ(s.Taille, 10);
    EXPECT_TRUE(s.Gras);
    TxEtatsCommandes b = EtatsBarre(*c, otSelection, false);
    EXPECT_TRUE(b[U("gras")].Actif && b[U("gras")].Coche);
    EXPECT_TRUE(b[U("police")].Actif);

    // a line alone: no font, size nor toggles; colours and stroke on
    c->DefinirSelection({{0, 2}});
    b = EtatsBarre(*c, otSelection, false);
    TxEtatsCommandes m = EtatsMenus(*c, false);
    for (const char* n : {"police", "taille", "gras", "italique", "souligne"})
        EXPECT_FALSE(b[U(n)].Actif) << n;
    EXPECT_TRUE(b[U("encre")].Actif);
    EXPECT_TRUE(b[U("fond")].Actif);
    EXPECT_TRUE(m[U("mniEpaisseur")].Actif);
    EXPECT_TRUE(m[U("mniEpaisseur1")].Coche); // 0.3 mm is nearest to 1 pt
    EXPECT_FALSE(m[U("mniCoinsArrondis")].Actif);

    // two zones: no plane change
    c->DefinirSelection({{0, 0}, {0, 3}});
    m = EtatsMenus(*c, false);
    EXPECT_FALSE(m[U("mniAvantPlan")].Actif);
    EXPECT_FALSE(m[U("mniArrierePlan")].Actif);
    EXPECT_TRUE(m[U("mniCoinsArrondis")].Actif);
    EXPECT_TRUE(m[U("mniPositionGauche")].Coche);

    // locked: tools but the selection, undo, formatting off; copy kept
    c->Verrouiller();
    b = EtatsBarre(*c, otSelection, false);
    m = EtatsMenus(*c, false);
    EXPECT_TRUE(b[U("selection")].Actif && b[U("selection")].Coche);
    for (const char* n : {"texte", "rubrique", "formule", "image", "trait", "cadre", "aligner", "script", "annuler",
                          "retablir", "police", "taille", "gras", "encre", "fond"})
        EXPECT_FALSE(b[U(n)].Actif) << n;
    EXPECT_TRUE(b[U("verrou")].Coche);
    EXPECT_TRUE(m[U("mniVerrouille")].Coche);
    EXPECT_TRUE(m[U("mniCopier")].Actif);
    for (const char* n : {"mniCouper", "mniSupprimer", "mniMiseEnPage", "mniScript", "mniFormat", "mniEpaisseur"})
        EXPECT_FALSE(m[U(n)].Actif) << n;
    EXPECT_FALSE(m[U("mniRotation")].Actif);
    EXPECT_FALSE(m[U("mniVersions")].Actif); // no file
    // With no template loaded, quitting must remain possible while saving has nothing to act on.
    EXPECT_TRUE(ActifSansModele(U("mniQuitter")));
    EXPECT_FALSE(ActifSansModele(U("enregistrer")));
}

TEST(ReglesConcepteur, QuestionAbandon)
{
    // Destination says where abandoned work goes: 1 to the versions of the file, 2 to the deleted
    // templates under "Sans nom", 0 nowhere, so the changes are lost. The question has to tell
    // these apart, since the user decides on it. Nomme selects the opening for an existing
    // template or a new one. Only both ends are compared; the middle is free.
    const struct {
        bool Nomme;
        int Destination;
        const char* Debut;
        const char* Fin;
    } cas[] = {
        {true, 1, "Enregistrer d'abord les modifications ?\n\nOui : le paramétrage est enregistré",
         "vos modifications resteront dans les versions (Paramétrage ▸ Versions…, « abandonné le … »)."},
        {true, 2, "Enregistrer d'abord les modifications ?",
         "dans les versions, sous « Paramétrages supprimés ▸ Sans nom » de la liste des paramétrages."},
        {true, 0, "Enregistrer d'abord les modifications ?", "le paramétrage précédent est gardé, les modifications sont perdues."},
        {false, 1, "Enregistrer d'abord ce nouveau paramétrage ?\n\nNon : il est abandonné ; il reste",
         "(Paramétrage ▸ Versions…, « abandonné le … »)."},
        {false, 0, "Enregistrer d'abord ce nouveau paramétrage ?",
         "Non : il est abandonné, et les modifications sont perdues (aucun dossier des modèles où les garder)."},
    };
    for (const auto& c : cas) {
        const QString q = QuestionAbandon(c.Nomme, c.Destination);
        EXPECT_TRUE(q.startsWith(U(c.Debut))) << q.toStdString();
        EXPECT_TRUE(q.endsWith(U(c.Fin))) << q.toStdString();
    }
    // A path of spaces counts as no path, so there is nowhere to keep the work.
    EXPECT_EQ(DestinationAbandon(U("  ")), 0);
    EXPECT_EQ(DestinationAbandon(U("/d/FACTURE/1 Facture.modele")), 1);
    EXPECT_TRUE(TexteAbandonImpossible(U("disque plein")).Texte().startsWith(
        U("Le travail abandonné n'a pas pu être gardé dans les versions : disque plein\n\nQuitter quand même")));
}

TEST(ReglesConcepteur, NomsTaillesEtDates)
{
    // Each character that Windows forbids in a file name becomes one underscore, and outer spaces
    // are dropped.
    EXPECT_EQ(NomExport(U("A/B:C*")), U("A_B_C_.modele"));
    EXPECT_EQ(NomExport(U(" Facture ")), U("Facture.modele"));
    // French uses the singular for 0 as well as 1. The unit is chosen before rounding: 1048575
    // bytes is still below a megabyte, so it shows as 1024 Ko, and 1 Mo begins one byte later.
    // 1536 / 1024 gives the 1,5.
    const struct {
        qint64 Octets;
        const char* Attendu;
    } tailles[] = {{0, "0 octet"}, {1, "1 octet"}, {2, "2 octets"}, {1536, "1,5 Ko"}, {1048575, "1024 Ko"},
                   {1048576, "1 Mo"}};
    for (const auto& t : tailles)
        EXPECT_EQ(TailleVersion(t.Octets), U(t.Attendu)) << t.Octets;
    EXPECT_EQ(DateVersion(QDateTime(QDate(2025, 2, 3), QTime(14, 5, 9))), U("03/02/2025 à 14:05:09"));
    EXPECT_EQ(IssueListe(true, false), 2);
    EXPECT_EQ(IssueListe(false, false), 1);
    // The second argument takes precedence: once it is true the result is 0, even though the first
    // alone would give 2.
    EXPECT_EQ(IssueListe(true, true), 0);
}

TEST(ReglesConcepteur, BandeDesFichiersIllisibles)
{
    EXPECT_EQ(TexteBandeIllisibles({}), QString());
    // The folder is dropped and the entry is split at its first " : " only, so the one inside
    // "ligne 3 : numero" stays in the reason.
    EXPECT_EQ(TexteBandeIllisibles({U("/d/CLIENTS/Casse.modele : ligne 3 : numero attend un entier")}),
              U("1 fichier illisible, ignorés : Casse.modele (ligne 3 : numero attend un entier)"));
    // An entry without " : " has no file name to separate and is shown whole.
    EXPECT_EQ(TexteBandeIllisibles({U("a.modele : x"), U("dossier illisible")}),
              U("2 fichiers illisibles, ignorés : a.modele (x) ; dossier illisible"));
}

TEST(ReglesConcepteur, SuppressionDepuisLApercu)
{
    // Control wins when both keys are held, giving 5 and not 0.1. The single keys are wrapped in
    // KeyboardModifiers because every pair in the braced list must have the same type for the loop
    // to compile.
    for (const auto& [touches, pas] : {std::pair{Qt::KeyboardModifiers(), 1.0}, std::pair{Qt::KeyboardModifiers(Qt::ShiftModifier), 0.1},
                                       std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), 5.0},
                                       std::pair{Qt::ControlModifier | Qt::ShiftModifier, 5.0}})
        EXPECT_EQ(PasFleches(touches), pas) << int(touches);
    EXPECT_EQ(OutilApresEchap(otCadre), otSelection);
    // Line and frame stay armed after use so that several can be drawn in a row; the others hand
    // back to the selection. Escape, checked above, leaves even the frame tool.
    for (const auto& [outil, reste] : {std::pair{otTrait, otTrait}, std::pair{otCadre, otCadre}, std::pair{otTexte, otSelection},
                                       std::pair{otFormule, otSelection}, std::pair{otImage, otSelection},
                                       std::pair{otRubrique, otSelection}})
        EXPECT_EQ(OutilRestant(outil), reste) << int(outil);
    // The question is asked only when both hold: the selection came from a click in the preview,
    // and it covers more than one zone. That click takes a whole block at once, so Delete could
    // remove more than the user meant.
    EXPECT_TRUE(SuppressionADemander(true, 2));
    EXPECT_FALSE(SuppressionADemander(true, 1));
    EXPECT_FALSE(SuppressionADemander(false, 3));
    EXPECT_EQ(QuestionSupprimerDeLApercu(3, U("Lignes")),
              U("Supprimer les 3 zones du bloc « Lignes » ?\r\n\r\nElles ont été sélectionnées par un clic sur le bloc "
                "dans l'aperçu à côté. Annuler (Ctrl+Z) les rendrait."));
}

TEST(ReglesConcepteur, ApercuACote)
{
    EXPECT_TRUE(ApercuPermis(gAucun, false, false));
    // Each row raises a single obstacle, showing that a gesture, a modal window or a busy state is
    // enough by itself to hold the preview back.
    for (const auto& [geste, modale, occupe] : {std::tuple{gDeplacer, false, false}, std::tuple{gAucun, true, false},
                                                std::tuple{gAucun, false, true}, std::tuple{gPoignee, false, false}})
        EXPECT_FALSE(ApercuPermis(geste, modale, occupe)) << int(geste) << modale << occupe;

    const auto voir = [](const char* texte) {
        TxEvenement e;
        e.Sorte = seMessage;
        e.Cause = ceVoir;
        e.Texte = U(texte);
        return e;
    };
    // With several "Voir" messages only the last is shown, followed by the number of the others:
    // three give "trois" and 2. A page limit notice comes before it, using the number of pages
    // actually present. The expected event text is built with TexteEvenement, so its wording is
    // not fixed here.
    const struct {
        int Pages;
        bool Tronque, Interrompu;
        QVector<TxEvenement> Journal;
        QString Attendu;
    } cas[] = {
        {0, false, false, {}, U("Aucune page : le script n'a rien imprimé.")},
        {2, false, false, {}, QString()},
        {5, true, false, {}, U("Aperçu limité à 5 pages.")},
        {1, false, false, {voir("un")}, TexteEvenement(voir("un"), QString())},
        {5, true, false, {voir("un"), voir("deux"), voir("trois")},
         U("Aperçu limité à 5 pages. ") + TexteEvenement(voir("trois"), QString())
             + U(" (et 2 autres Voir : Aperçu avant impression ▸ Journal)")},
    };
    for (const auto& c : cas) {
        TxDocumentRendu d;
        for (int i = 1; i <= c.Pages; ++i)
            d.Pages.push_back(std::make_unique<TxPageRendue>(i));
        d.Tronque = c.Tronque;
        for (const TxEvenement& e : c.Journal)
            d.Journal().Ajouter(e);
        // a message that is no "Voir" is not counted
        TxEvenement autre;
        // Added last on purpose: the message must come from the last "Voir", not simply from the
        // last event in the journal.
        autre.Sorte = seMessage;
        autre.Cause = ceAvertissement;
        d.Journal().Ajouter(autre);
        EXPECT_EQ(MessageApercu(&d), c.Attendu) << c.Pages;
    }
    EXPECT_EQ(MessageApercu(nullptr), QString());
    TxDocumentRendu arrete;
    arrete.Pages.push_back(std::make_unique<TxPageRendue>(1));
    // An interruption replaces the usual messages even though a page was produced.
    arrete.Interrompu = true;
    arrete.MessageInterruption = U("Division par zéro");
    EXPECT_EQ(MessageApercu(&arrete), MessageInterruption(&arrete));
    EXPECT_TRUE(MessageApercu(&arrete).startsWith(U("Le script s'est arrêté sur une erreur : ")));
}

TEST(ReglesConcepteur, LignesDesDifferences)
{
    // The last value is the length of the prefix to cut once the line stands under its title, so
    // "Bloc « Corps » : zone 1 déplacée" becomes "zone 1 déplacée". It is counted in QString
    // characters, not UTF-8 bytes, which would differ for « and ». Entries without it keep their
    // whole text. The order is mixed to show the grouping: the added block joins the first entry
    // under the same title, and the header comes after the script.
    const QVector<TxDifference> d = {
        {sdZoneModifiee, U("Corps"), 0, 0, U("Bloc « Corps » : zone 1 déplacée"), int32_t(U("Bloc « Corps » : ").size())},
        {sdLigneAjoutee, {}, -1, 3, U("Script, ligne 3 ajoutée"), int32_t(U("Script, ").size())},
        {sdEntete, {}, -1, 0, U("Marge haute : 10 → 15")},
        {sdBlocAjoute, U("Corps"), -1, 0, U("Bloc ajouté")},
    };
    const QVector<TxLigneDifferences> l = LignesDifferences(d);
    const QStringList attendu = {U("Bloc « Corps »"), U("zone 1 déplacée"), U("Bloc ajouté"), U("Script"),
                                 U("ligne 3 ajoutée"), U("Mise en page et en-tête"), U("Marge haute : 10 → 15")};
    // Must stop the test on failure, as the loop below indexes both lists by the same counter.
    ASSERT_EQ(l.size(), attendu.size());
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i].Texte, attendu[i]) << i;
    EXPECT_TRUE(l[0].Titre && !l[1].Titre && l[3].Titre);
    EXPECT_EQ(TexteNombreDifferences(0), U("Aucune différence : cette version est le paramétrage tel qu'il est maintenant."));
    EXPECT_EQ(TexteNombreDifferences(1), U("1 différence depuis cette version"));
    EXPECT_EQ(TexteNombreDifferences(3), U("3 différences depuis cette version"));
    TxVersion v;
    v.Date = QDateTime(QDate(2025, 2, 3), QTime(14, 5, 9));
    v.Abandonnee = true;
    EXPECT_EQ(LibelleVersion(v), U("abandonné le 03/02/2025 à 14:05:09"));
    // False as the last argument marks the template as deleted in the title.
    EXPECT_EQ(TitreVersions(U("/d/CLIENTS/2 Liste courte.modele"), U("Liste courte"), false),
              U("Versions de « Liste courte » (supprimé)"));
    // The reasons are tried in order. Here no version is kept and none is chosen, and the lack of
    // versions is reported first, since asking for a choice would be pointless. Next comes the
    // missing choice, then the missing folder for a template that has to be recreated. An empty
    // text means nothing stands in the way.
    EXPECT_EQ(Empechement(U("/d/FACTURE/1 F.modele"), U("/d"), nullptr, true, false, false),
              U("Aucune version gardée : chaque Enregistrer garde la précédente ici."));
    EXPECT_EQ(Empechement(U("/d/FACTURE/1 F.modele"), U("/d"), nullptr, true, false, true), U("Choisissez une version."));
    EXPECT_EQ(Empechement(U("/d/FACTURE/1 F.modele"), U(""), nullptr, false, true, true),
              U("Le dossier des modèles manque : le paramétrage ne peut pas être recréé."));
    EXPECT_EQ(Empechement(U("/d/FACTURE/1 F.modele"), U("/d"), nullptr, true, true, true), QString());
}

TEST(ReglesConcepteur, PageSansLesLibellesDesImagesLues)
{
    // The folder and its picture disappear with this object, so it must outlive every call that
    // reads the image. Only logo.png is written; absent.png is left missing to give the
    // contrasting case.
    QTemporaryDir d;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(d.filePath(U("logo.png"))));
    auto c = Charge("modele\n  type FACTURE\nfin\nbloc Entete\n  hauteur 30\n  image 0 0 40 20 \"logo.png\"\n"
                    "  image 50 0 40 20 \"absent.png\"\nfin\n");
    report::test::TxMesureFixe mesure;
    const TxVueConcepteur vue = c->Vue(&mesure);
    const auto page = PageDuConcepteur(&vue, c->Modele(), &mesure, d.path());
    const auto textes = [](const TxPageRendue& p) {
        QStringList t;
        for (const TxPrimitive& x : p.Primitives)
            if (x.Sorte == spTexte)
                t << x.Texte;
        return t;
    };
    // The view is read after PageDuConcepteur has run, which also shows that the call built a
    // separate page and left the view's own labels in place.
    const QStringList avant = textes(vue.Page), apres = textes(*page);
    // Exactly one text goes: the label of the picture that could be read. The missing one keeps
    // its label, so the user still sees which file is expected there.
    EXPECT_EQ(avant.size(), apres.size() + 1) << avant.join(u'|').toStdString();
    EXPECT_TRUE(apres.join(u'|').contains(U("absent"))) << apres.join(u'|').toStdString();
    EXPECT_FALSE(apres.join(u'|').contains(U("logo"))) << apres.join(u'|').toStdString();
    // Null arguments still yield a page, only an empty one; the result is dereferenced at once, so
    // it must not be null.
    EXPECT_TRUE(PageDuConcepteur(nullptr, nullptr, nullptr, {})->Primitives.isEmpty());
    // the picture's own ratio for a corner of the only selected image zone
    c->DefinirSelection({{0, 0}});
    EXPECT_NEAR(RapportPoignee(*c, {0, 0}, 5, d.path()), 2, 1e-9);
    // 0 means no ratio to keep: a side handle may stretch the picture freely.
    EXPECT_EQ(RapportPoignee(*c, {0, 0}, 4, d.path()), 0);
}

} // namespace
