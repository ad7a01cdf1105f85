/*
 * Checks how TxConcepteur places images and turns data fields into barcodes, and how the label
 * readers map what a user types to the stored names. The editing tests start from the four zones
 * of PreparerImages, call the editor, then read the zones back and count the undo steps with
 * NombreDePas. That count separates the calls that change something from those that are refused or
 * change nothing. Barcode settings can be given all at once or, with an rc... value, one at a
 * time.
 */
#include "report/designer/Concepteur.h"
#include "report/designer/ImagesCodesBarres.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::NombreDePas;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// One block: a text, a frame and two data fields, the second with a sum
// and a format.
void PreparerImages(TxConcepteur& c)
{
    // The order of creation fixes the references used below: {0, 0} text, {0, 1} frame, {0, 2}
    // plain field, {0, 3} field with a sum.
    TxModele m;
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 40);
    Zone(b, szTexte, 1, 1, 10, 5).Texte = QStringLiteral("a");
    Zone(b, szCadre, 0, 0, 50, 30);
    Zone(b, szChamp, 20, 1, 10, 5).Champ = QStringLiteral("Code");
    TxZone& somme = Zone(b, szChamp, 20, 10, 10, 5);
    somme.Champ = QStringLiteral("Total");
    // Sum, format and overflow are set here so that their loss can be seen once the field becomes
    // a barcode.
    somme.Statistique = stSomme;
    somme.Format = QStringLiteral("0.00");
    somme.Deborde = true;
    zov::test::Charger(c, m);
}

// Covers all the prepared zones on purpose, including the two that cannot become barcodes, to show
// that a mixed list is accepted.
const TxRefsZones Tout{{0, 0}, {0, 1}, {0, 2}, {0, 3}};

TEST(ImagesCodesBarres, AjouterUneImage)
{
    TxConcepteur c;
    PreparerImages(c);
    c.Selectionner({0, 0}, false);
    // The width is 0, so the size given is replaced as a whole: the zone becomes 30 by 20 and the
    // height of 10 is not kept either. Blanks around the file name are removed.
    const TxRefZone r = c.AjouterImageFichier(0, 5, 6, 0, 10, QStringLiteral(" logo.png "));
    EXPECT_EQ(r, (TxRefZone{0, 4}));
    // The new zone replaces the earlier selection.
    EXPECT_EQ(c.Selection(), TxRefsZones{r});
    const TxZone& z = *c.Zone(r);
    EXPECT_EQ(z.Sorte, szImage);
    EXPECT_EQ(z.X, 5);
    EXPECT_EQ(z.Y, 6);
    EXPECT_EQ(z.Largeur, 30);
    EXPECT_EQ(z.Hauteur, 20);
    EXPECT_EQ(z.Fichier, QStringLiteral("logo.png"));

    const TxRefZone ch = c.AjouterImageChamp(0, 1, 1, 12, 8, QStringLiteral(" DefSte "), QStringLiteral(" Logo "), true);
    EXPECT_EQ(c.Zone(ch)->Prefixe, QStringLiteral("DefSte"));
    EXPECT_EQ(c.Zone(ch)->Champ, QStringLiteral("Logo"));
    EXPECT_TRUE(c.Zone(ch)->Crochets);
    EXPECT_TRUE(c.Zone(ch)->Fichier.isEmpty());
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(ImagesCodesBarres, RefusAvantToutPas)
{
    TxConcepteur c;
    PreparerImages(c);
    // Gives the "définir" cases a real image zone to work on, and puts one step in the history,
    // which must still be the only one at the end.
    const TxRefZone image = c.AjouterImageFichier(0, 1, 1, 10, 10, QStringLiteral("a.png"));
    const QString avant = c.Texte();
    // The calls are stored and run later in the loop, so each refusal is checked against the same
    // starting text.
    struct Cas {
        const char* nom;
        std::function<void()> f;
        const char* message;
    } const cas[] = {
        {"fichier blanc", [&] { c.AjouterImageFichier(0, 1, 1, 10, 10, QStringLiteral("   ")); }, "L'image n'a pas de fichier"},
        {"champ blanc", [&] { c.AjouterImageChamp(0, 1, 1, 10, 10, QStringLiteral("A"), QStringLiteral(" "), false); }, "L'image n'a pas de nom de champ"},
        {"bloc absent", [&] { c.AjouterImageFichier(3, 1, 1, 10, 10, QStringLiteral("a.png")); }, "Aucun bloc au rang 3"},
        {"sur un texte", [&] { c.DefinirImage({0, 0}, QStringLiteral("a.png")); }, "Seule une zone image reçoit une image"},
        {"zone absente", [&] { c.DefinirImageChamp({0, 9}, QString(), QStringLiteral("X"), false); }, "Aucune zone aux indices (0, 9)"},
        {"définir un fichier blanc", [&] { c.DefinirImage(image, QString()); }, "L'image n'a pas de fichier"},
        {"définir un champ blanc", [&] { c.DefinirImageChamp(image, QString(), QString(), false); }, "L'image n'a pas de nom de champ"},
        {"type inconnu", [&] { c.DefinirCodeBarre(Tout, QStringLiteral("QR"), QString(), false); }, "Type de code-barres inconnu : « QR »"},
        {"orientation inconnue", [&] { c.DefinirCodeBarre(Tout, rcOrientation, QString(), QStringLiteral("Haut"), false); },
         "Orientation de code-barres inconnue : « Haut » (Normal, Gauche, Droite, Inversé)"},
        {"aucune rubrique", [&] { c.DefinirCodeBarre({{0, 0}, {0, 1}}, QStringLiteral("EAN-13"), QString(), false); },
         "Un code-barres se pose sur une zone de données (une rubrique) : sélectionnez-en une."},
    };
    for (const Cas& k : cas) {
        EXPECT_EQ(RefusReport(k.f), U(k.message)) << k.nom;
        // Arguments are checked before anything is written, so a refusal leaves no half-made
        // change.
        EXPECT_EQ(c.Texte(), avant) << k.nom;
    }
    EXPECT_EQ(NombreDePas(c), 1);
}

TEST(ImagesCodesBarres, UneImageAUnFichierOuUnChampJamaisLesDeux)
{
    TxConcepteur c;
    PreparerImages(c);
    const TxRefZone r = c.AjouterImageChamp(0, 1, 1, 10, 10, QStringLiteral("DefSte"), QStringLiteral("Logo"), true);
    // Naming a file clears prefix, field and brackets, and naming a field further down clears the
    // file, so the image has one source at a time.
    c.DefinirImage(r, QStringLiteral(" fond.jpg "));
    const TxZone* z = c.Zone(r);
    EXPECT_EQ(z->Fichier, QStringLiteral("fond.jpg"));
    EXPECT_TRUE(z->Prefixe.isEmpty());
    EXPECT_TRUE(z->Champ.isEmpty());
    EXPECT_FALSE(z->Crochets);
    c.DefinirImageChamp(r, QString(), QStringLiteral("Photo"), false);
    EXPECT_TRUE(c.Zone(r)->Fichier.isEmpty());
    EXPECT_EQ(c.Zone(r)->Champ, QStringLiteral("Photo"));
    // The same value again still takes its step.
    c.DefinirImageChamp(r, QString(), QStringLiteral("Photo"), false);
    // One step for adding the image, one for the file and two for the field, the repeated call
    // included. DefinirCodeBarre differs: there the same settings again take no step.
    EXPECT_EQ(NombreDePas(c), 4);
}

TEST(ImagesCodesBarres, NomsLus)
{
    struct Cas {
        const char* libelle;
        bool connu;
        // The expected stored name, also used for the orientations in the second table.
        const char* type;
    } const types[] = {
        {"code 128", true, "Code 128"}, {" ean-13+2 ", true, "EAN-13+2"}, {"", true, "Aucun"},
        {"aucun", true, "Aucun"},       {"QR", false, "Aucun"},           {"ÉAN-8", true, "EAN-8"},
    };
    for (const Cas& k : types) {
        // The "?" shows that the result is written even for an unknown label: "QR" returns false
        // and still sets "Aucun".
        QString t = QStringLiteral("?");
        EXPECT_EQ(TypeCodeBarreDeLibelle(U(k.libelle), t), k.connu) << k.libelle;
        EXPECT_EQ(t, U(k.type)) << k.libelle;
    }
    // The normal orientation is stored as an empty string, and "Inversé" without its accent.
    // "Haut" therefore gives the same empty result as "NORMAL", and only the returned value tells
    // them apart.
    const Cas orientations[] = {
        {"Inversé", true, "Inverse"}, {"inverse", true, "Inverse"}, {"NORMAL", true, ""},  {"", true, ""},
        {"gauche", true, "Gauche"},   {" Droite ", true, "Droite"}, {"Haut", false, ""},
    };
    for (const Cas& k : orientations) {
        QString o = QStringLiteral("?");
        EXPECT_EQ(OrientationDeLibelle(U(k.libelle), o), k.connu) << k.libelle;
        EXPECT_EQ(o, U(k.type)) << k.libelle;
    }
    EXPECT_EQ(LibellesCodesBarres().size(), 12);
    EXPECT_EQ(LibellesCodesBarres()[11], QStringLiteral("Code 128"));
    EXPECT_EQ(LibellesOrientations().size(), 4);
}

TEST(ImagesCodesBarres, SeulesLesRubriquesDeviennentCodesBarres)
{
    TxConcepteur c;
    PreparerImages(c);
    // Text and frame are passed over silently because the list also holds data fields. A list
    // without one is refused, as the last case of RefusAvantToutPas shows.
    c.DefinirCodeBarre(Tout, QStringLiteral("code 128"), QStringLiteral("Inversé"), true);
    EXPECT_EQ(c.Zone({0, 0})->Sorte, szTexte);
    EXPECT_EQ(c.Zone({0, 1})->Sorte, szCadre);
    for (const TxRefZone r : {TxRefZone{0, 2}, TxRefZone{0, 3}}) {
        const TxZone& z = *c.Zone(r);
        EXPECT_EQ(z.Sorte, szCodeBarre);
        EXPECT_EQ(z.TypeCodeBarre, QStringLiteral("Code 128"));
        EXPECT_EQ(z.OrientationCodeBarre, QStringLiteral("Inverse"));
        EXPECT_TRUE(z.TexteInclus);
        // The sum, the format and the overflow belong to a data field and are reset by the
        // conversion.
        EXPECT_TRUE(z.Format.isEmpty());
        EXPECT_EQ(z.Statistique, stAucune);
        EXPECT_FALSE(z.Deborde);
    }
    // The same settings again: no step, no notification.
    int changements = 0;
    c.SetOnChange([&] { ++changements; });
    c.DefinirCodeBarre(Tout, QStringLiteral("Code 128"), QStringLiteral("inverse"), true);
    EXPECT_EQ(changements, 0);

    // Back to data fields: the sum and the format stay lost.
    c.DefinirCodeBarre(Tout, QStringLiteral("Aucun"), QStringLiteral("Droite"), true);
    // "Aucun" wins over the other arguments: the "Droite" and the true given with it are not
    // stored on a zone that is a plain field again.
    const TxZone& z = *c.Zone({0, 3});
    EXPECT_EQ(z.Sorte, szChamp);
    EXPECT_TRUE(z.TypeCodeBarre.isEmpty());
    EXPECT_TRUE(z.OrientationCodeBarre.isEmpty());
    EXPECT_FALSE(z.TexteInclus);
    EXPECT_EQ(z.Statistique, stAucune);
    EXPECT_TRUE(z.Format.isEmpty());
    EXPECT_EQ(changements, 1);
    // One step to make the barcodes and one to undo them by "Aucun"; the repeated settings in
    // between added none.
    EXPECT_EQ(NombreDePas(c), 2);
}

TEST(ImagesCodesBarres, ReglagePartiel)
{
    TxConcepteur c;
    PreparerImages(c);
    // Only {0, 2} becomes a barcode, so the next call meets one barcode and one field still to
    // convert.
    c.DefinirCodeBarre({{0, 2}}, QStringLiteral("EAN-13"), QStringLiteral("Droite"), false);
    // "EAN-8" on the barcode keeps "Droite"; the data field takes "Gauche".
    c.DefinirCodeBarre(Tout, rcType, QStringLiteral("EAN-8"), QStringLiteral("Gauche"), true);
    // With rcType a zone that is already a barcode takes the type alone. The field {0, 3} has no
    // earlier settings to keep, so it takes type, orientation and text from the call.
    EXPECT_EQ(c.Zone({0, 2})->TypeCodeBarre, QStringLiteral("EAN-8"));
    EXPECT_EQ(c.Zone({0, 2})->OrientationCodeBarre, QStringLiteral("Droite"));
    EXPECT_FALSE(c.Zone({0, 2})->TexteInclus);
    EXPECT_EQ(c.Zone({0, 3})->Sorte, szCodeBarre);
    EXPECT_EQ(c.Zone({0, 3})->OrientationCodeBarre, QStringLiteral("Gauche"));
    EXPECT_TRUE(c.Zone({0, 3})->TexteInclus);

    // Only the setting named by the rc... value is read, so the unknown type is not refused here,
    // nor are the two "?" in the rcTexte call.
    c.DefinirCodeBarre(Tout, rcOrientation, QStringLiteral("inconnu, non lu"), QStringLiteral("Normal"), false);
    EXPECT_TRUE(c.Zone({0, 2})->OrientationCodeBarre.isEmpty());
    EXPECT_TRUE(c.Zone({0, 3})->OrientationCodeBarre.isEmpty());
    c.DefinirCodeBarre(Tout, rcTexte, QStringLiteral("?"), QStringLiteral("?"), true);
    EXPECT_TRUE(c.Zone({0, 2})->TexteInclus);
    EXPECT_EQ(c.Zone({0, 2})->TypeCodeBarre, QStringLiteral("EAN-8"));
    const int pas = NombreDePas(c);
    // Each of the four calls changed at least one zone, and each took a single step however many
    // zones it touched.
    EXPECT_EQ(pas, 4);
}

TEST(ImagesCodesBarres, AucunSurDesRubriquesNeChangeRien)
{
    TxConcepteur c;
    PreparerImages(c);
    // "Aucun" is what a plain field already has, and orientation or text alone does not turn a
    // field into a barcode. These calls are accepted without a refusal, a step or a modified mark.
    c.DefinirCodeBarre(Tout, rcType, QStringLiteral("Aucun"), QString(), false);
    c.DefinirCodeBarre(Tout, rcOrientation, QString(), QStringLiteral("Gauche"), false);
    c.DefinirCodeBarre(Tout, rcTexte, QString(), QString(), true);
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.Modifie());
}

} // namespace
