// The designer's palettes and its stroke and page dialogs, on a template
// held by the model alone: their rules on tables, then the real widgets
// driven as a user drives them.
#include "report/designer/Concepteur.h"
#include "report/designer/ImagesCodesBarres.h"
#include "tests/support/Texte.h"
#include "ui/designer/MiseEnPage.h"
#include "ui/designer/PaletteAlignement.h"
#include "ui/designer/PaletteCodeBarre.h"
#include "ui/designer/PaletteDonnees.h"
#include "ui/designer/ProprietesTrait.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zov;
using namespace zov::report;

namespace {

// Entete: the fields Client.Nom and Client.[Ville], a formula, an image
// of a field, a line and a frame; Pied: the text "Total" and the field Total.
const char* const ModelePalettes = "modele\n  type FACTURE\n  numero 1\n  libelle \"Essai\"\n  page A4 portrait\n"
                           "  marges 10 10 10 10\n  police Arial 10\nfin\n"
                           "bloc Entete\n  hauteur 40\n  champ 0 0 40 5 Client.Nom\n  champ 50 0 40 5 Client.[Ville]\n"
                           "  formule 0 10 40 5\n1+1\n  fin\n  image 100 0 40 20 [Logo]\n"
                           "  ligne 0 30 100 30\n  cadre 0 32 80 6\nfin\n"
                           "bloc Corps\n  hauteur 20\nfin\n"
                           "bloc Pied\n  hauteur 20\n  texte 0 0 50 8 \"Total\"\n  champ 60 0 50 8 Total\nfin\n"
                           "script\nImprimer Entete\nfin\n";

std::unique_ptr<TxConcepteur> ChargePalettes()
{
    // The model comes from the text above, so each test gets a fresh copy and may change it
    // freely. The caller owns it, and palettes receive a bare pointer to it.
    auto c = std::make_unique<TxConcepteur>();
    c->ChargerTexte(U(ModelePalettes), U("essai"));
    return c;
}
// The zones found by what they are: the reader puts frames behind.
struct TxZonesEssai {
    // A reference is a block number and a position in that block's list, not a pointer. It is
    // worth reading the zones again after anything that adds one, since positions may shift.
    TxRefZone Nom, Ville, Formule, Image, Ligne, Cadre, Texte, Total;
};
// Finds the zone of the given kind and rank in a block, counting only zones that belong to no
// linked frame. rang goes down on matches alone, because && stops before it otherwise: with rang
// 1, the first field takes it to 0 and the second is returned. Without a match the reference is a
// default one.
TxRefZone Trouver(const TxConcepteur& c, int bloc, TxSorteZone sorte, int rang = 0)
{
    const auto& zones = c.Modele()->Blocs[size_t(bloc)]->Zones;
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i]->Sorte == sorte && zones[i]->Lien == 0 && rang-- == 0)
            return TxRefZone::Creer(bloc, int32_t(i));
    return {};
}
TxZonesEssai Zones(const TxConcepteur& c)
{
    // Block 0 is Entete and block 2 is Pied, in the order of the template's text. Nom and Ville
    // are told apart only by their rank among the fields of Entete.
    return {Trouver(c, 0, szChamp, 0), Trouver(c, 0, szChamp, 1), Trouver(c, 0, szFormule), Trouver(c, 0, szImage),
            Trouver(c, 0, szLigne),    Trouver(c, 0, szCadre),    Trouver(c, 2, szTexte),   Trouver(c, 2, szChamp)};
}

// Counts the steps by undoing them all, so the model is back at its oldest state afterwards. Check
// the changed values before calling it, not after.
int Etapes(TxConcepteur& c)
{
    int n = 0;
    while (c.PeutAnnuler()) {
        c.Annuler();
        ++n;
    }
    return n;
}

TxFeuille Feuille(const char* prefixe, const char* champ, TxSorteChamp sorte, const char* nom)
{
    TxFeuille f;
    f.Prefixe = U(prefixe);
    f.Champ = U(champ);
    f.Sorte = sorte;
    f.NomEnClair = U(nom);
    f.Reference = U(champ);
    return f;
}

// ---------------------------------------------------------------- data palette

TEST(PaletteDonnees, StatistiquesEtChampDonne)
{
    // The rule accepts a null designer, which is the state of a palette before a template is
    // attached.
    EXPECT_FALSE(StatistiquePossible(nullptr));
    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    c->DefinirSelection({z.Nom, z.Formule});
    EXPECT_TRUE(StatistiquePossible(c.get()));
    c->DefinirSelection({z.Ligne});
    EXPECT_FALSE(StatistiquePossible(c.get()));
    EXPECT_EQ(StatistiqueCourante(c.get()), stAucune);

    // one zone of each kind, or two: only the one data, image or barcode zone is taken
    const struct {
        TxRefsZones Selection;
        bool Seule;
    } cas[] = {{{z.Nom}, true}, {{z.Image}, true}, {{z.Formule}, false}, {{z.Texte}, false}, {{z.Nom, z.Ville}, false}};
    for (const auto& k : cas) {
        c->DefinirSelection(k.Selection);
        EXPECT_EQ(ZoneDeDonneesSeule(c.get()).Valide(), k.Seule) << k.Selection.size();
    }

    const TxFeuille nom = Feuille("Client", "Nom", scTexte, "Nom");
    const TxFeuille logo = Feuille("DefSte", "Logo", scImage, "Logo");
    // A field of unknown kind is neither refused as text nor required to be an image: further
    // down, the image zone accepts it, where the text field Nom was turned away.
    const TxFeuille inconnu = Feuille("Client", "Photo", scInconnue, "Photo");
    QString m;
    c->DefinirSelection({z.Nom, z.Ville});
    EXPECT_FALSE(DonnerChamp(c.get(), &nom, m));
    EXPECT_EQ(m, U("Glissez le champ dans un bloc, ou sélectionnez d'abord une zone de données."));
    c->DefinirSelection({z.Image});
    EXPECT_FALSE(DonnerChamp(c.get(), &nom, m));
    EXPECT_EQ(m, U("« Nom » n'est pas un champ image : une zone image prend un champ image (DefSte.Logo)."));
    // m still holds the refusal of the previous call, so the empty text shows that a null leaf
    // clears the message instead of leaving an old one.
    EXPECT_FALSE(DonnerChamp(c.get(), nullptr, m));
    EXPECT_EQ(m, QString());
    // None of the three refusals above may leave an undo step; this is checked before the first
    // field that is accepted.
    EXPECT_FALSE(c->PeutAnnuler());
    EXPECT_TRUE(DonnerChamp(c.get(), &inconnu, m)) << m.toStdString();
    EXPECT_EQ(c->Zone(z.Image)->Champ, U("Photo"));
    c->DefinirSelection({z.Nom});
    EXPECT_FALSE(DonnerChamp(c.get(), &logo, m));
    EXPECT_EQ(m, U("« Logo » est un champ image : glissez-le dans un bloc (une image), ou sélectionnez une zone image."));
    // Once locked, the same zone and the same kind of field that would otherwise match are
    // refused, and a reason is still given to show the user.
    c->Verrouiller();
    c->DefinirSelection({z.Nom});
    EXPECT_FALSE(StatistiquePossible(c.get()));
    EXPECT_FALSE(DonnerChamp(c.get(), &nom, m));
    EXPECT_FALSE(m.isEmpty());
}

TEST(PaletteDonnees, FenetreSurUnModele)
{
    // Built without a designer, the palette must already be usable: button greyed, and the first
    // entry of the menu marked.
    TFPaletteDonnees p(nullptr);
    EXPECT_EQ(p.windowTitle(), U("Données"));
    EXPECT_EQ(p.BoutonStatistiques()->Libelle(), U("Fonctions statistiques  ▾"));
    EXPECT_FALSE(p.BoutonStatistiques()->isEnabled());
    EXPECT_TRUE(p.MenuStatistiques()->actions().at(0)->isChecked());

    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    // A dictionary made by hand, with one root and two text leaves, which become rows 0 and 1 of
    // the list. Row 1, Ville, is the one given to a zone below.
    TxDictionnaire d;
    TxRacine client;
    client.Libelle = U("Client");
    client.Feuilles = {Feuille("Client", "Nom", scTexte, "Nom"), Feuille("Client", "Ville", scTexte, "Ville")};
    d.Racines = {client};
    p.SetConcepteur(c.get());
    p.Charger(d);
    QStringList messages;
    int gestes = 0;
    p.OnMessage = [&](QObject*, const QString& m) { messages << m; };
    p.OnApresGeste = [&](QObject*) { ++gestes; };
    p.show();
    // The clicks below aim at rectangles taken from the list's items, so the window has to be
    // exposed and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ASSERT_EQ(p.ListeChamps()->count(), 2);

    // two zones: the double-click is refused, nothing changes
    c->DefinirSelection({z.Nom, z.Formule});
    p.Refleter();
    const QRect ligne = p.ListeChamps()->visualItemRect(p.ListeChamps()->item(1));
    // A user's double-click begins with a simple click. A single message after both shows that the
    // simple click alone says nothing.
    QTest::mouseClick(p.ListeChamps()->viewport(), Qt::LeftButton, {}, ligne.center());
    QTest::mouseDClick(p.ListeChamps()->viewport(), Qt::LeftButton, {}, ligne.center());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], U("Glissez le champ dans un bloc, ou sélectionnez d'abord une zone de données."));
    EXPECT_FALSE(c->PeutAnnuler());

    // the first data or formula zone decides the mark; "Somme" reaches both in one step
    c->Zone(z.Formule)->Statistique = stMoyenne;
    EXPECT_TRUE(p.BoutonStatistiques()->isEnabled());
    // The order of the selection matters: the formula comes first, so its average is marked
    // although Nom has no statistic. The line is there to be passed over when the sum is applied.
    c->DefinirSelection({z.Formule, z.Nom, z.Ligne});
    p.Refleter();
    EXPECT_TRUE(p.MenuStatistiques()->actions().at(stMoyenne)->isChecked());
    // The statistic's own value serves as the position of its entry in the menu, so the order of
    // the entries has to follow that of the values.
    p.MenuStatistiques()->actions().at(stSomme)->trigger();
    EXPECT_EQ(c->Zone(z.Nom)->Statistique, stSomme);
    EXPECT_EQ(c->Zone(z.Formule)->Statistique, stSomme);
    EXPECT_TRUE(p.MenuStatistiques()->actions().at(stSomme)->isChecked());
    // This also undoes the sum, so the part that follows starts again from zones without it.
    EXPECT_EQ(Etapes(*c), 1);

    // one data zone: Entrée on a field gives it
    c->DefinirSelection({z.Total});
    p.ListeChamps()->setCurrentRow(1);
    QTest::keyClick(p.ListeChamps(), Qt::Key_Return);
    EXPECT_EQ(c->Zone(z.Total)->Champ, U("Ville"));
    EXPECT_EQ(c->Zone(z.Total)->Prefixe, U("Client"));
    // The count is 1 in total over the refused double-click, the statistic and this field, so not
    // every action of the palette reports a gesture.
    EXPECT_EQ(gestes, 1);

    // the press prepares the drag of its leaf; an empty part leaves none
    TxFeuille f;
    QTest::mousePress(p.ListeChamps()->viewport(), Qt::LeftButton, {}, p.ListeChamps()->visualItemRect(p.ListeChamps()->item(0)).center());
    QTest::mouseRelease(p.ListeChamps()->viewport(), Qt::LeftButton);
    ASSERT_TRUE(p.FeuilleGlissee(f));
    EXPECT_EQ(f.Champ, U("Nom"));
    // Three pixels above the bottom of the list is below its two rows. Pressing there has to
    // forget the leaf prepared by the previous press, otherwise a drag from the empty part would
    // carry Nom.
    QTest::mousePress(p.ListeChamps()->viewport(), Qt::LeftButton, {}, QPoint(5, p.ListeChamps()->viewport()->height() - 3));
    QTest::mouseRelease(p.ListeChamps()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(p.FeuilleGlissee(f));

    // closing only hides it
    p.close();
    EXPECT_FALSE(p.isVisible());
}

// ---------------------------------------------------------------- alignment

TEST(PaletteAlignement, Disposition)
{
    const TxPlacesAlignement a = PlacerAlignement(1);
    EXPECT_EQ(a.Largeur, 486);
    EXPECT_EQ(a.Hauteur, 38);
    // The extra parentheses keep the commas of the braces from being read as further arguments of
    // the macro.
    EXPECT_EQ(a.Filets, (QVector<int32_t>{149, 225, 301, 393}));
    EXPECT_EQ(a.ChampVertical, QRect(QPoint(182, 8), QPoint(219, 29)));
    EXPECT_EQ(a.ChampHorizontal, QRect(QPoint(258, 8), QPoint(295, 29)));
    // The first button covers x from 6 to 31 and the second contains 34, so 32 falls between them.
    // The point (190, 15) lies in the vertical spacing field, which is not a button.
    EXPECT_EQ(BoutonSous(a, QPoint(6, 6)), 0);
    EXPECT_EQ(BoutonSous(a, QPoint(32, 6)), -1); // the right edge is outside
    EXPECT_EQ(BoutonSous(a, QPoint(34, 6)), 1);
    EXPECT_EQ(BoutonSous(a, QPoint(190, 15)), -1);
    const TxPlacesAlignement b = PlacerAlignement(1.5);
    EXPECT_EQ(b.Largeur, 729);
    EXPECT_EQ(b.Hauteur, 57);
    // at 1.5 an icon fills 24 pixels: the top line of "en haut" runs the whole grid
    QImage img(b.Largeur, b.Hauteur, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DessinerIconeAlignement(p, b.Boutons[oaHaut], oaHaut, Qt::black, 1.5);
    }
    // The bounds start crossed, so an icon that drew nothing would give -1 - 729 + 1 = -729 and
    // fail instead of passing by chance.
    int gauche = img.width(), droite = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
            }
    // 24 is 16 x 1.5. A line drawn at the scale of 1, or short of one edge, would change this
    // width.
    EXPECT_EQ(droite - gauche + 1, 24);
}

TEST(PaletteAlignement, OperationsPermisesEtLegende)
{
    auto c = ChargePalettes();
    // A frame laid over blocks 0 to 2 is stored as one piece per block, and the pieces share the
    // same Lien. That number is what groups them, whichever piece the call returned.
    const int liee = [&] {
        const TxRefZone r = c->AjouterCadreSurBlocs(0, 2, 120, 35, 30, 10);
        return c->Zone(r)->Lien;
    }();
    TxRefsZones pieces;
    for (int b = 0; b < 3; ++b)
        for (size_t i = 0; i < c->Modele()->Blocs[size_t(b)]->Zones.size(); ++i)
            if (c->Modele()->Blocs[size_t(b)]->Zones[i]->Lien == liee)
                pieces << TxRefZone::Creer(b, int32_t(i));
    ASSERT_EQ(pieces.size(), 3);
    // Read after the frame is added, so that the positions are those of the lists as they now
    // stand. The frame's pieces are not mixed up with the template's own frame, because Trouver
    // skips linked zones.
    const TxZonesEssai z = Zones(*c);
    // One bit per operation: (1 << 13) - 1 sets the thirteen lowest ones. The three centring
    // operations need no second zone, which is why they form a mask of their own.
    const TxOperationsAlignement toutes = (1u << 13) - 1, centrages = (1u << oaCentrerDansBloc)
                                                                       | (1u << oaCentrerVerticalement)
                                                                       | (1u << oaCentrerHorizontalement);
    // Two pieces of one frame count as a single zone and get the centring operations only. The
    // order counts too: with the line first as reference, aligning on the writing line is
    // withdrawn, and with the text first it is allowed.
    const struct {
        TxRefsZones Selection;
        TxOperationsAlignement Permises;
    } cas[] = {{{z.Nom}, centrages},
               {{pieces[0], pieces[1]}, centrages},
               {{z.Ligne, z.Texte}, TxOperationsAlignement(toutes & ~(1u << oaLigneEcriture))},
               {{z.Texte, z.Ligne}, toutes},
               {{}, 0}};
    for (const auto& k : cas) {
        c->DefinirSelection(k.Selection);
        EXPECT_EQ(OperationsPermises(c.get()), k.Permises) << k.Selection.size();
    }
    EXPECT_EQ(OperationsPermises(nullptr), 0);
    // Text then Nom: the first zone selected is the reference, and the legend names it with its
    // block, even when that block is lower on the page.
    c->DefinirSelection({z.Texte, z.Nom});
    EXPECT_EQ(LegendeReferenceAlignement(c.get()),
              U("Alignement : référence = le texte « Total » (bloc Pied), 1re des 2 zones sélectionnées"));
    c->DefinirSelection({z.Ville});
    EXPECT_EQ(LegendeReferenceAlignement(c.get()),
              U("Alignement : référence = la rubrique Client.[Ville] (bloc Entete), seule sélectionnée (les centrages "
                "seulement)"));
    // With the same two zones that allowed operations a moment ago, the lock alone brings the mask
    // to 0.
    c->Verrouiller();
    c->DefinirSelection({z.Texte, z.Nom});
    EXPECT_EQ(OperationsPermises(c.get()), 0);
}

TEST(PaletteAlignement, Espacement)
{
    // An empty or blank field is a spacing of 0, not an error. Comma and point are both read as
    // decimal marks and a negative spacing is allowed, but a unit after the number is refused.
    const struct {
        const char* Texte;
        bool Lu;
        double Valeur;
    } cas[] = {{"", true, 0}, {"  ", true, 0}, {"1,5", true, 1.5}, {" -2.25 ", true, -2.25}, {"2 mm", false, 0}, {"x", false, 0}};
    for (const auto& k : cas) {
        // Starts at 99, a value no case expects, so a refused text has to set it to 0 and cannot
        // pass by leaving it alone.
        double v = 99;
        EXPECT_EQ(LireEspacement(U(k.Texte), v), k.Lu) << k.Texte;
        EXPECT_EQ(v, k.Valeur) << k.Texte;
    }
}

TEST(PaletteAlignement, BoutonsEtChamps)
{
    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    TFPaletteAlignement p(nullptr);
    EXPECT_EQ(p.size(), QSize(486, 38));
    EXPECT_FALSE(p.ChampVertical()->isEnabled());
    p.SetConcepteur(c.get());
    QStringList messages;
    int apres = 0;
    p.OnMessage = [&](QObject*, const QString& m) { messages << m; };
    p.OnApresGeste = [&](QObject*) { ++apres; };
    p.show();
    // Takes the places from the palette itself, so the clicks follow its layout instead of
    // repeating coordinates here.
    const auto centre = [&](int i) { return p.Places().Boutons[size_t(i)].center(); };

    // one zone: "à gauche" is grey, pressing it shows nothing and applies nothing
    c->DefinirSelection({z.Nom});
    p.Refleter();
    QTest::mousePress(p.Boutons(), Qt::LeftButton, {}, centre(oaGauche));
    // A disabled button never becomes the pressed one, so the release that follows has nothing to
    // apply.
    EXPECT_EQ(p.Enfonce(), -1);
    QTest::mouseRelease(p.Boutons(), Qt::LeftButton, {}, centre(oaGauche));
    EXPECT_FALSE(c->PeutAnnuler());

    // two zones: a release on another button applies nothing
    c->DefinirSelection({z.Nom, z.Ville});
    p.Refleter();
    EXPECT_TRUE(p.ChampVertical()->isEnabled());
    // An operation needs its press and its release on the same button. Sliding from oaHaut to
    // oaBas before letting go gives the user a way to change their mind.
    QTest::mousePress(p.Boutons(), Qt::LeftButton, {}, centre(oaHaut));
    EXPECT_EQ(p.Enfonce(), int(oaHaut));
    QTest::mouseRelease(p.Boutons(), Qt::LeftButton, {}, centre(oaBas));
    EXPECT_FALSE(c->PeutAnnuler());

    // a spacing with its unit: said, nothing changed, the keyboard kept
    p.ChampHorizontal()->setText(U("2 mm"));
    QTest::keyClick(p.ChampHorizontal(), Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], U("Espacement : « 2 mm » n'est pas une mesure en mm."));
    EXPECT_EQ(apres, 0);
    EXPECT_FALSE(c->PeutAnnuler());

    // a click on "à droite" lines the second up on the first
    QTest::mouseClick(p.Boutons(), Qt::LeftButton, {}, centre(oaDroite));
    EXPECT_EQ(apres, 1);
    EXPECT_DOUBLE_EQ(c->Zone(z.Ville)->X + c->Zone(z.Ville)->Largeur, 40);
    EXPECT_TRUE(c->PeutAnnuler());
    // The tip belongs to the whole strip of buttons, so it has to change as the mouse moves from
    // one place to another, without a click.
    QTest::mouseMove(p.Boutons(), centre(oaMemeTaille));
    EXPECT_EQ(p.Boutons()->toolTip(), U("Même taille"));
}

// ---------------------------------------------------------------- barcodes

TEST(PaletteCodeBarre, DecisionsDesListes)
{
    // The three flags are: list open, choice made by keyboard, choice still waiting. A choice
    // waits while the list is open or when it comes from the keyboard, and is otherwise applied at
    // once. Closing, Enter and leaving apply what waits, Escape takes it back, and with nothing
    // waiting, closing, leaving or Escape does nothing.
    const struct {
        TxEvenementListe Evenement;
        bool Deroulee, Clavier, EnAttente;
        TxDecisionListe Decision;
    } cas[] = {{elChoix, true, false, false, dlAttendre}, {elChoix, false, true, false, dlAttendre},
               {elChoix, false, false, false, dlAppliquer}, {elFermeture, false, false, true, dlAppliquer},
               {elFermeture, false, false, false, dlRien},  {elEntree, false, true, true, dlAppliquer},
               {elEchap, false, true, true, dlRevenir},     {elEchap, false, false, false, dlRien},
               {elSortie, false, true, true, dlAppliquer},  {elSortie, false, false, false, dlRien}};
    for (const auto& k : cas)
        EXPECT_EQ(DecisionListe(k.Evenement, k.Deroulee, k.Clavier, k.EnAttente), k.Decision) << int(k.Evenement);
}

TEST(PaletteCodeBarre, EtatDeLaSelection)
{
    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    // Four zones are selected but the frame cannot carry a barcode, so three are counted. The
    // message names the first of them and counts the two others.
    c->DefinirSelection({z.Ville, z.Nom, z.Total, z.Cadre});
    TxEtatCodeBarre e = EtatCodeBarre(c.get());
    EXPECT_TRUE(e.Actif);
    EXPECT_EQ(e.Zones, 3);
    EXPECT_EQ(e.Message, U("Code-barres : Client.[Ville], et 2 autres zones de données"));
    c->DefinirSelection({z.Texte, z.Ligne});
    e = EtatCodeBarre(c.get());
    EXPECT_FALSE(e.Actif);
    EXPECT_EQ(e.Message, U("Sélectionnez une zone de données (une rubrique) : le code-barres s'y applique."));
    // a stored name none of the list's: no choice
    c->Zone(z.Nom)->Sorte = szCodeBarre;
    // A type the list does not know gives index -1, so that no wrong choice is shown. The
    // orientation is matched without regard to case: "droite" finds entry 2.
    c->Zone(z.Nom)->TypeCodeBarre = U("Datamatrix");
    c->Zone(z.Nom)->OrientationCodeBarre = U("droite");
    c->DefinirSelection({z.Nom});
    e = EtatCodeBarre(c.get());
    EXPECT_EQ(e.IndiceType, -1);
    EXPECT_EQ(e.IndiceOrientation, 2);
    // The selection is empty as well as the template locked. The message speaks of the lock, so
    // that reason comes before the advice to select a zone.
    c->ViderSelection();
    c->Verrouiller();
    EXPECT_EQ(EtatCodeBarre(c.get()).Message, U("Le paramétrage est verrouillé : ses codes-barres ne changent pas."));
}

TEST(PaletteCodeBarre, ListesAuClavierEtALaSouris)
{
    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    TFPaletteCodeBarre p(nullptr);
    EXPECT_EQ(p.windowTitle(), U("Codes-barres"));
    EXPECT_FALSE(p.ListeType()->isEnabled());
    p.SetConcepteur(c.get());
    int apres = 0;
    p.OnApresGeste = [&](QObject*) { ++apres; };
    p.show();
    c->Zone(z.Nom)->Prefixe = U("Client");
    c->DefinirSelection({z.Nom});
    p.Refleter();
    EXPECT_EQ(p.ListeType()->currentText(), U("Aucun"));
    EXPECT_EQ(p.ListeOrientation()->currentText(), U("Normal"));
    EXPECT_FALSE(p.CaseTexte()->isChecked());
    // A plain field has no bars to turn and no text to show under them, so these two controls stay
    // grey until a type has been applied.
    EXPECT_FALSE(p.ListeOrientation()->isEnabled());
    EXPECT_FALSE(p.CaseTexte()->isEnabled());
    EXPECT_EQ(p.LibelleEtat()->text(), U("Code-barres : Client.Nom"));

    // chosen in the opened list: applied when it closes
    p.ListeType()->showPopup();
    p.ListeType()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand. While the list is open the zone must remain a plain field;
    // hidePopup then applies the choice.
    emit p.ListeType()->activated(1);
    EXPECT_EQ(c->Zone(z.Nom)->Sorte, szChamp);
    p.ListeType()->hidePopup();
    EXPECT_EQ(c->Zone(z.Nom)->Sorte, szCodeBarre);
    EXPECT_EQ(c->Zone(z.Nom)->TypeCodeBarre, U("EAN-13"));
    EXPECT_TRUE(p.ListeOrientation()->isEnabled());
    EXPECT_EQ(apres, 1);

    // arrows change the shown choice only; Échap takes it back, Entrée applies
    const QString avant = c->Texte();
    QTest::keyClick(p.ListeType(), Qt::Key_Down);
    EXPECT_EQ(p.ListeType()->currentText(), U("EAN-8"));
    EXPECT_EQ(c->Texte(), avant);
    // Escape returns to EAN-13, the type last applied, not to the "Aucun" shown at the start. The
    // next Down therefore lands on EAN-8 again, and Enter applies it.
    QTest::keyClick(p.ListeType(), Qt::Key_Escape);
    EXPECT_EQ(p.ListeType()->currentText(), U("EAN-13"));
    QTest::keyClick(p.ListeType(), Qt::Key_Down);
    QTest::keyClick(p.ListeType(), Qt::Key_Return);
    EXPECT_EQ(c->Zone(z.Nom)->TypeCodeBarre, U("EAN-8"));
    EXPECT_EQ(apres, 2);

    // Tab to the next control applies without handing the keyboard back
    QTest::keyClick(p.ListeOrientation(), Qt::Key_Down);
    EXPECT_EQ(c->Zone(z.Nom)->OrientationCodeBarre, QString());
    // The event is sent directly, so the test does not depend on which window the system has made
    // active. The reason, Tab, matters: the user is moving on inside the palette, so the choice is
    // applied while apres stays at 2.
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(p.ListeOrientation(), &sortie);
    EXPECT_EQ(c->Zone(z.Nom)->OrientationCodeBarre, U("Gauche"));
    EXPECT_EQ(apres, 2);

    // three data zones and a frame: the frame is left alone
    c->DefinirSelection({z.Ville, z.Nom, z.Total, z.Cadre});
    p.Refleter();
    // Index 11 is "Code 128". Nom already carries a barcode and the two others are plain fields;
    // one choice has to bring all three to the same type.
    p.ListeType()->setCurrentIndex(11);
    emit p.ListeType()->activated(11);
    for (const TxRefZone& r : {z.Ville, z.Nom, z.Total})
        EXPECT_EQ(c->Zone(r)->TypeCodeBarre, U("Code 128"));
    EXPECT_EQ(c->Zone(z.Cadre)->Sorte, szCadre);
}

// ---------------------------------------------------------------- strokes

TEST(ProprietesTrait, PasEtCouleurs)
{
    // A thickness is brought to a named step: 0.5 still reads as 1 pt and 0.55 as 2 pt, while 0.2
    // is the minimum. Zero is not the minimum: it reads as 1 pt, as does the 0.3 of a new frame.
    const struct {
        double Epaisseur;
        const char* Libelle;
    } cas[] = {{0, "1 pt"}, {0.3, "1 pt"}, {0.2, "Minimum"}, {0.5, "1 pt"}, {0.55, "2 pt"}, {1.2, "3 pt"}};
    for (const auto& k : cas)
        EXPECT_EQ(LibellePas(PasDEpaisseur(k.Epaisseur)), U(k.Libelle)) << k.Epaisseur;
    // In millimetres, three points are 3 x 25.4 / 72 = 1.058. Step 9, beyond those named above,
    // falls back to 0.1.
    EXPECT_DOUBLE_EQ(EpaisseurDePas(3), 1.058);
    EXPECT_DOUBLE_EQ(EpaisseurDePas(9), 0.1);
    EXPECT_EQ(IndiceCouleur(0xFF0000), 10);
    EXPECT_EQ(IndiceCouleur(0x123456), -1);
    // The colour is written on six hexadecimal digits, so the leading zeros of 0x00FF80 are kept.
    EXPECT_EQ(LibelleAutreCouleur(0x00FF80), U("Autre (00FF80)"));
    report::TxZone ligne;
    ligne.Sorte = szLigne;
    ligne.Style.Encre = report::SansCouleur;
    // A line that holds no colour is shown as entry 0 of the list. This is for display only: the
    // dialog test below checks that the zone keeps SansCouleur.
    EXPECT_EQ(ReglagesDeZone(&ligne).Couleur, 0);
}

class ProprietesTraitDialogue : public ::testing::Test {
protected:
    // The hook is global and holds references to a test's local variables, so it must not outlive
    // that test.
    void TearDown() override { SurMontrerModal = nullptr; }
    // The dialog shown, changed by the step, then closed with answer.
    void Repondre(std::function<void(QDialog*)> etape, int reponse = mrOk)
    {
        // The answer is fixed in advance and does not depend on the dialog's own result. What the
        // step sets in the controls is what the caller then reads. A step may be empty, and a
        // later call replaces the previous hook.
        SurMontrerModal = [etape = std::move(etape), reponse](QDialog* d) {
            d->setModal(true);
            d->show();
            if (etape)
                etape(d);
            return reponse;
        };
    }
};

TEST_F(ProprietesTraitDialogue, RienChangeRienNEstFait)
{
    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    QString titre, couleur;
    // Starts at true, so the false checked after the call has to come from the dialog: rounded
    // corners make no sense for a line.
    bool arrondiActif = true;
    Repondre([&](QDialog* d) {
        titre = d->windowTitle();
        couleur = d->findChild<QComboBox*>(U("ListeCouleur"))->currentText();
        arrondiActif = d->findChild<QCheckBox*>(U("CaseArrondi"))->isEnabled();
        EXPECT_TRUE(d->findChild<QRadioButton*>(U("Bouton1pt"))->isChecked());
    });
    // The dialog shows this line as "Noir". Accepting without a change must leave SansCouleur in
    // place instead of writing black, and must add no undo step.
    c->Zone(z.Ligne)->Style.Encre = report::SansCouleur;
    EXPECT_FALSE(TFProprietesTrait::Modifier(c.get(), z.Ligne));
    EXPECT_EQ(titre, U("Trait"));
    EXPECT_EQ(couleur, U("Noir"));
    EXPECT_FALSE(arrondiActif);
    EXPECT_EQ(c->Zone(z.Ligne)->Style.Encre, report::SansCouleur);
    EXPECT_FALSE(c->PeutAnnuler());

    // a text zone: refused before any window
    bool montre = false;
    Repondre([&](QDialog*) { montre = true; });
    try {
        TFProprietesTrait::Modifier(c.get(), z.Texte);
        // Reached only if nothing was thrown. The flag montre then confirms that the refusal came
        // before any window was shown.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), U("Seuls un trait ou un cadre ont ces réglages"));
    }
    EXPECT_FALSE(montre);
}

TEST_F(ProprietesTraitDialogue, AutreCouleurEtTroisChangements)
{
    auto c = ChargePalettes();
    const TxZonesEssai z = Zones(*c);
    // A colour outside the table gets an entry of its own after the 16 fixed ones, hence index 16
    // and 17 entries in all. It is set directly on the zone and so adds nothing to the steps
    // counted below.
    c->Zone(z.Cadre)->Style.Encre = 0x123456;
    QStringList entrees;
    Repondre([&](QDialog* d) {
        auto* l = d->findChild<QComboBox*>(U("ListeCouleur"));
        for (int i = 0; i < l->count(); ++i)
            entrees << l->itemText(i);
        EXPECT_EQ(l->currentIndex(), 16);
        d->findChild<QRadioButton*>(U("Bouton2pt"))->setChecked(true);
        d->findChild<QCheckBox*>(U("CaseDouble"))->setChecked(true);
        l->setCurrentIndex(10);
    });
    EXPECT_TRUE(TFProprietesTrait::Modifier(c.get(), z.Cadre));
    ASSERT_EQ(entrees.size(), 17);
    EXPECT_EQ(entrees[16], U("Autre (123456)"));
    EXPECT_DOUBLE_EQ(c->Zone(z.Cadre)->Epaisseur, 0.706);
    EXPECT_TRUE(c->Zone(z.Cadre)->DoubleTrait);
    EXPECT_EQ(c->Zone(z.Cadre)->Style.Encre, 0xFF0000);
    // Thickness, double stroke and colour are three separate changes, so the user can undo them
    // one at a time.
    EXPECT_EQ(Etapes(*c), 3);
}

TEST_F(ProprietesTraitDialogue, CadreLieSurTroisBlocs)
{
    auto c = ChargePalettes();
    // One frame over three blocks, therefore three pieces. The dialog is opened on the single
    // piece returned here, and the new thickness has to reach the other two through their common
    // Lien.
    const TxRefZone r = c->AjouterCadreSurBlocs(0, 2, 120, 35, 30, 10);
    const int32_t lien = c->Zone(r)->Lien;
    ASSERT_GT(lien, 0);
    const int avant = [&] {
        int n = 0;
        for (const auto& b : c->Modele()->Blocs)
            for (const auto& z : b->Zones)
                n += z->Lien == lien;
        return n;
    }();
    ASSERT_EQ(avant, 3);
    Repondre([](QDialog* d) { d->findChild<QRadioButton*>(U("Bouton3pt"))->setChecked(true); });
    EXPECT_TRUE(TFProprietesTrait::Modifier(c.get(), r));
    for (const auto& b : c->Modele()->Blocs)
        for (const auto& z : b->Zones)
            if (z->Lien == lien) {
                EXPECT_DOUBLE_EQ(z->Epaisseur, 1.058);
            }
    // one step for the thickness, beside the frame's own
    c->Annuler();
    for (const auto& b : c->Modele()->Blocs)
        for (const auto& z : b->Zones)
            if (z->Lien == lien) {
                EXPECT_DOUBLE_EQ(z->Epaisseur, 0.3);
            }
}

// ---------------------------------------------------------------- page setup

TEST(MiseEnPage, MesuresEtFormats)
{
    // A size is recognised either way round, and the turned one is reported as landscape. Small
    // differences are tolerated, such as 210.4 x 297.3 for A4, but 200 x 300 is too far from any
    // format and stays free.
    const struct {
        double Largeur, Hauteur;
        int32_t Format;
        bool Paysage;
    } formats[] = {{210, 297, 0, false}, {297, 210, 0, true}, {210.4, 297.3, 0, false},
                   {200, 300, FormatLibre, false}, {148, 210, 1, false}, {279.4, 215.9, 2, true}};
    for (const auto& k : formats) {
        int32_t f = -1;
        bool p = false;
        ReconnaitreFormatPage(k.Largeur, k.Hauteur, f, p);
        EXPECT_EQ(f, k.Format) << k.Largeur;
        EXPECT_EQ(p, k.Paysage) << k.Largeur;
    }
    // Texts use a comma, at most two decimals and no useless zeros. The value 0.125 is exact in
    // binary, a true half, and it is written 0,12.
    const struct {
        double Valeur;
        const char* Texte;
    } textes[] = {{210, "210"}, {215.9, "215,9"}, {279.4, "279,4"}, {12.5, "12,5"}, {210.4, "210,4"}, {0.125, "0,12"}};
    for (const auto& k : textes)
        EXPECT_EQ(TexteMesure(k.Valeur), U(k.Texte)) << k.Valeur;
    // Stricter than the spacing of the alignment palette: here an empty field and a negative
    // number are refused. Zero can be read, since a margin may be 0; a page side of 0 is turned
    // down later, by the validation.
    const struct {
        const char* Texte;
        bool Lu;
        double Valeur;
    } mesures[] = {{"10,5", true, 10.5}, {" 0 ", true, 0}, {"", false, 0}, {"-5", false, 0}, {"nan", false, 0}, {"2 mm", false, 0}};
    for (const auto& k : mesures) {
        double v = 99;
        EXPECT_EQ(LireMesure(U(k.Texte), v), k.Lu) << k.Texte;
        EXPECT_EQ(v, k.Valeur) << k.Texte;
    }
}

TEST(MiseEnPage, Validation)
{
    TxEnteteModele a;
    a.TypeEdition = U("FACTURE");
    a.LargeurPage = 210;
    a.HauteurPage = 297;
    a.Police = U("Arial");
    a.Taille = 10;
    const TxSaisiesPage bonnes{U("210"), U("297"), U("10"), U("10"), U("10"), U("10"), U("Arial"), U("10")};
    // Copies the good inputs and changes what the case needs, so a refusal can only come from that
    // change.
    const auto avec = [&](auto changer) {
        TxSaisiesPage s = bonnes;
        changer(s);
        return s;
    };
    // Margins of 105 on both sides use up the whole 210 of width, so a page with exactly no room
    // left is refused too. The cases on width and height use FormatLibre, the choice in which the
    // user types them.
    const struct {
        int32_t Format;
        bool Paysage;
        TxSaisiesPage Saisies;
        const char* Erreur;
    } cas[] = {
        {0, false, avec([](TxSaisiesPage& s) { s.Droite = s.Gauche = U("105"); }),
         "Les marges ne laissent aucune place sur la page."},
        {0, false, avec([](TxSaisiesPage& s) { s.Haut = U("-5"); }), "Marge haute : « -5 » n'est pas une mesure en mm."},
        {0, false, avec([](TxSaisiesPage& s) { s.Taille = U("0"); }), "Taille : « 0 » n'est pas une taille en points."},
        {0, false, avec([](TxSaisiesPage& s) { s.Police = U("  "); }), "Choisissez une police par défaut."},
        {FormatLibre, false, avec([](TxSaisiesPage& s) { s.Largeur = U("0"); }),
         "La page doit avoir une largeur et une hauteur."},
        {FormatLibre, false, avec([](TxSaisiesPage& s) { s.Hauteur = U("x"); }), "Hauteur : « x » n'est pas une mesure en mm."},
    };
    for (const auto& k : cas) {
        TxEnteteModele e;
        QString erreur;
        EXPECT_FALSE(ValiderMiseEnPage(a, k.Format, k.Paysage, k.Saisies, e, erreur)) << k.Erreur;
        EXPECT_EQ(erreur, U(k.Erreur));
    }
    TxEnteteModele e;
    QString erreur;
    // The orientation wins over the order of the two numbers: 300 x 200 typed with portrait gives
    // a page of 200 x 300. The type of edition is not in the dialog and has to be carried over
    // from the old header.
    ASSERT_TRUE(ValiderMiseEnPage(a, FormatLibre, false, avec([](TxSaisiesPage& s) {
                                      s.Largeur = U("300");
                                      s.Hauteur = U("200");
                                      s.Taille = U("10,5");
                                  }),
                                  e, erreur));
    EXPECT_EQ(e.LargeurPage, 200);
    EXPECT_EQ(e.HauteurPage, 300);
    EXPECT_EQ(e.Taille, 10.5);
    EXPECT_EQ(e.TypeEdition, U("FACTURE"));
    TxEnteteModele casse = a;
    // Only the case of the font's name differs, and this counts as the same setup, which keeps an
    // unchanged dialog from writing a new header.
    casse.Police = U("arial");
    EXPECT_TRUE(MemeMiseEnPage(a, casse));
}

class MiseEnPageDialogue : public ProprietesTraitDialogue {};

TEST_F(MiseEnPageDialogue, OuvertureEtOrientation)
{
    auto c = ChargePalettes();
    const auto texte = [](QDialog* d, const char* nom) { return d->findChild<QLineEdit*>(U(nom))->text(); };
    // 210.4 x 297.3 reads as A4, shows 210 and 297 and writes them
    TxEnteteModele e = c->Entete();
    // Near enough to be taken for A4, though not equal to it. Accepting without touching anything
    // is therefore a real change: the exact 210 and 297 are written and Modifier returns true.
    e.LargeurPage = 210.4;
    e.HauteurPage = 297.3;
    e.Police = U("Candara");
    c->DefinirEntete(e);
    QStringList polices;
    Repondre([&](QDialog* d) {
        EXPECT_EQ(d->findChild<QComboBox*>(U("ListeFormat"))->currentText(), U("A4"));
        EXPECT_TRUE(d->findChild<QRadioButton*>(U("BoutonPortrait"))->isChecked());
        EXPECT_EQ(texte(d, "SaisieLargeur"), U("210"));
        EXPECT_EQ(texte(d, "SaisieHauteur"), U("297"));
        // With a named format the sides come from the format, so the inputs are shown but cannot
        // be edited. They open up in the second dialog, where the size is free.
        EXPECT_FALSE(d->findChild<QLineEdit*>(U("SaisieLargeur"))->isEnabled());
        auto* l = d->findChild<QComboBox*>(U("ListePolice"));
        for (int i = 0; i < l->count(); ++i)
            polices << l->itemText(i);
        EXPECT_EQ(l->currentText(), U("Candara"));
        QTest::mouseClick(d->findChild<TZov_Bouton*>(U("BoutonValider")), Qt::LeftButton);
    });
    EXPECT_TRUE(TFMiseEnPage::Modifier(c.get()));
    EXPECT_EQ(polices.size(), 20);
    EXPECT_EQ(c->Entete().LargeurPage, 210);
    EXPECT_EQ(c->Entete().HauteurPage, 297);

    // free 200 x 300: "Paysage" turns the inputs; then "A5" landscape
    e = c->Entete();
    e.LargeurPage = 200;
    e.HauteurPage = 300;
    c->DefinirEntete(e);
    Repondre([&](QDialog* d) {
        auto* format = d->findChild<QComboBox*>(U("ListeFormat"));
        EXPECT_EQ(format->currentText(), U("Largeur x hauteur"));
        EXPECT_TRUE(d->findChild<QLineEdit*>(U("SaisieLargeur"))->isEnabled());
        // Turning the page swaps the two sides already typed, 200 x 300 becoming 300 x 200.
        // Choosing A5 afterwards keeps the landscape, so it shows 210 x 148 and not 148 x 210.
        d->findChild<QRadioButton*>(U("BoutonPaysage"))->click();
        EXPECT_EQ(texte(d, "SaisieLargeur"), U("300"));
        EXPECT_EQ(texte(d, "SaisieHauteur"), U("200"));
        format->setCurrentIndex(1);
        EXPECT_EQ(texte(d, "SaisieLargeur"), U("210"));
        EXPECT_EQ(texte(d, "SaisieHauteur"), U("148"));
        // a refused margin: said in red, the dialog stays open
        d->findChild<QLineEdit*>(U("SaisieHaut"))->setText(U("-5"));
        QTest::mouseClick(d->findChild<TZov_Bouton*>(U("BoutonValider")), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->findChild<QLabel*>(U("LibelleMessage"))->text(), U("Marge haute : « -5 » n'est pas une mesure en mm."));
        d->findChild<QLineEdit*>(U("SaisieHaut"))->setText(U("10"));
        QTest::mouseClick(d->findChild<TZov_Bouton*>(U("BoutonValider")), Qt::LeftButton);
    });
    EXPECT_TRUE(TFMiseEnPage::Modifier(c.get()));
    EXPECT_EQ(c->Entete().LargeurPage, 210);
    EXPECT_EQ(c->Entete().HauteurPage, 148);

    // a font differing only by case: "Arial" shown and kept, nothing done, no step
    while (c->PeutAnnuler())
        c->Annuler();
    e = c->Entete();
    e.Police = U("arial");
    c->DefinirEntete(e);
    QString police;
    Repondre([&](QDialog* d) { police = d->findChild<QComboBox*>(U("ListePolice"))->currentText(); });
    EXPECT_FALSE(TFMiseEnPage::Modifier(c.get()));
    EXPECT_EQ(police, U("Arial"));
    // The single step is the DefinirEntete just above. The dialog, accepted with "Arial" shown for
    // "arial", has added none.
    EXPECT_EQ(Etapes(*c), 1);
}

} // namespace
