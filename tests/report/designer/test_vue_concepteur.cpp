#include "report/designer/VueConcepteur.h"
#include "report/output/Mesure.h"

#include "tests/report/designer/Essai.h"
#include "tests/report/language/MesureFixe.h"

using namespace zov::report;
using zov::report::test::TxMesureFixe;
using zov::test::Bloc;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// Gives the first text primitive with exactly this text, or null. The pointer leads into
// v.Page.Primitives, so v must outlive it and its list must not change meanwhile.
const TxPrimitive* TexteVueConcepteur(const TxVueConcepteur& v, const QString& texte)
{
    for (const TxPrimitive& p : v.Page.Primitives)
        if (p.Sorte == spTexte && p.Texte == texte)
            return &p;
    return nullptr;
}

TEST(VueConcepteur, LesBlocsSEmpilentSousLaMargeDuHaut)
{
    TxModele m;
    m.MargeHaut = 10;
    m.MargeBas = 7;
    m.MargeGauche = 15;
    Bloc(m, QStringLiteral("Entete"), 20);
    TxBloc& corps = Bloc(m, QStringLiteral("Corps"), 30);
    Zone(corps, szTexte, 5, 2, 30, 5).Texte = QStringLiteral("Total");
    TxConcepteur c;
    zov::test::Charger(c, m);
    TxMesureFixe mesure;
    const TxVueConcepteur v = c.Vue(&mesure);
    ASSERT_EQ(v.Blocs.size(), 2);
    // Blocks start at the top margin and follow without a gap: 10, then 10 + 20 = 30. The page
    // ends at 30 + 30 = 60 plus the bottom margin of 7.
    EXPECT_EQ(v.Blocs[0].Y, 10);
    EXPECT_EQ(v.Blocs[1].Y, 30);
    EXPECT_EQ(v.HauteurPage, 60 + 7);
    EXPECT_EQ(v.LargeurPage, m.LargeurPage);
    ASSERT_EQ(v.Zones.size(), 1);
    EXPECT_EQ(v.Zones[0].Ref, (TxRefZone{1, 0}));
    // Page coordinates, not block ones: left margin 15 + 5 across, block top 30 + 2 down.
    EXPECT_EQ(v.Zones[0].Rect.X, 20);
    EXPECT_EQ(v.Zones[0].Rect.Y, 32);
    const TxPrimitive* t = TexteVueConcepteur(v, QStringLiteral("Total"));
    ASSERT_NE(t, nullptr) << "the page layout draws the block";
    EXPECT_EQ(t->Y, 32);

    TxModele vide;
    vide.MargeHaut = 12;
    vide.MargeBas = 8;
    const TxVueConcepteur w = VueDuModele(&vide, &mesure);
    EXPECT_TRUE(w.Blocs.isEmpty());
    EXPECT_TRUE(w.Zones.isEmpty());
    // Without blocks the page keeps its two margins, 12 + 8.
    EXPECT_EQ(w.HauteurPage, 20);
}

TEST(VueConcepteur, LibellesDeMarge)
{
    // 2 mm a character: "EnteteDePage" needs 24 mm, "EDP" 6 mm.
    struct Cas {
        const char* nom;
        double hauteur;
        // The label must fit along the block's height. When the full name is too long, its
        // capitals and digits are tried: "PiedDePage2" needs 22 mm, "PDP2" 8 mm, so a 10 mm block
        // shows the short form. "AbCdEfGh" shortens to 8 mm, still too long for 5, and "corps" has
        // no capitals, so both stay unlabelled.
        const char* libelle;
    } const cas[] = {
        {"EnteteDePage", 30, "EnteteDePage"},
        {"EnteteDePage", 20, "EDP"},
        {"PiedDePage2", 10, "PDP2"},
        {"AbCdEfGh", 5, ""},
        {"corps", 5, ""},
    };
    TxMesureFixe mesure;
    for (const Cas& k : cas) {
        TxModele m;
        Bloc(m, QString::fromUtf8(k.nom), k.hauteur);
        EXPECT_EQ(VueDuModele(&m, &mesure).Blocs[0].Libelle, QString::fromUtf8(k.libelle)) << k.nom << ' ' << k.hauteur;
    }
}

TEST(VueConcepteur, TextesDeSubstitution)
{
    TxModele m;
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 50);
    // References to earlier zones stay usable while more are added, because a block holds its
    // zones through pointers.
    TxZone& champ = Zone(b, szChamp, 0, 0, 60, 5);
    champ.Prefixe = QStringLiteral("Lignes");
    champ.Champ = QStringLiteral("Code article");
    // With brackets on, the field is shown alone between them and the prefix "Lignes" is left out;
    // parChamp, without brackets, shows "DefSte.Logo".
    champ.Crochets = true;
    TxZone& code = Zone(b, szCodeBarre, 0, 0, 60, 10);
    code.Champ = QStringLiteral("NUMERO");
    TxZone& fichier = Zone(b, szImage, 0, 0, 30, 20);
    fichier.Fichier = QStringLiteral("C:\\Logos\\garage.png ");
    TxZone& parChamp = Zone(b, szImage, 0, 0, 30, 20);
    parChamp.Prefixe = QStringLiteral("DefSte");
    parChamp.Champ = QStringLiteral("Logo");
    TxZone& aucune = Zone(b, szImage, 0, 0, 30, 20);
    TxZone& barre = Zone(b, szImage, 0, 0, 30, 20);
    // A path ending in a separator has no file name, so it reads like an image without a file.
    barre.Fichier = QStringLiteral("images/");
    TxZone& texte = Zone(b, szTexte, 0, 0, 30, 5);
    texte.Texte = QStringLiteral(" Fixe ");
    TxZone& cadre = Zone(b, szCadre, 0, 0, 30, 5);
    TxMesureFixe mesure;
    EXPECT_EQ(TexteSubstitution(&champ, &mesure), QStringLiteral("[Code article]"));
    EXPECT_EQ(TexteSubstitution(&code, &mesure), QStringLiteral("|||| NUMERO"));
    EXPECT_EQ(TexteSubstitution(&fichier, &mesure), QStringLiteral("garage.png"));
    EXPECT_EQ(TexteSubstitution(&parChamp, &mesure), QStringLiteral("DefSte.Logo"));
    EXPECT_EQ(TexteSubstitution(&aucune, &mesure), QStringLiteral("Pas d'image"));
    EXPECT_EQ(TexteSubstitution(&barre, &mesure), QStringLiteral("Pas d'image"));
    EXPECT_EQ(LibelleImageZone(nullptr), QStringLiteral("Pas d'image"));
    EXPECT_EQ(TexteSubstitution(&texte, &mesure), QStringLiteral(" Fixe "));
    EXPECT_EQ(TexteSubstitution(&cadre, &mesure), QString());
    EXPECT_EQ(TexteSubstitution(nullptr, &mesure), QString());
}

TEST(VueConcepteur, UneFormuleMontreSaPremiereLigneCoupeeSelonSonAlignement)
{
    // A 12 mm zone holds 6 characters.
    struct Cas {
        TxAlignement aligne;
        const char* formule;
        // A line too long for the zone is cut at a word from the side away from the alignment.
        // Flush left, "abc def ghi" keeps "abc de", then drops the broken word and leaves "abc";
        // flush right it keeps "ef ghi", then "ghi". A single long word is cut by characters:
        // centred, "abcdefghij" loses two at each end. Blank lines before the first written one
        // are skipped.
        const char* attendu;
    } const cas[] = {
        {alGauche, "\n  \r\n abc def ghi\nsuite", "abc"},
        {alGauche, "abcdefghij", "abcdef"},
        {alDroite, "abc def ghi", "ghi"},
        {alDroite, "abcdefghij", "efghij"},
        {alCentre, "abcdefghij", "cdefgh"},
        {alCentre, "court", "court"},
        {alGauche, " \n ", ""},
    };
    TxMesureFixe mesure;
    for (const Cas& k : cas) {
        TxZone z;
        z.Sorte = szFormule;
        z.Largeur = 12;
        z.Hauteur = 5;
        z.Style.Aligne = k.aligne;
        z.Formule = QString::fromUtf8(k.formule);
        EXPECT_EQ(TexteSubstitution(&z, &mesure), QString::fromUtf8(k.attendu)) << k.formule;
    }
}

TEST(VueConcepteur, CadresDesZonesEtTexteDesImages)
{
    TxModele m;
    m.MargeGauche = 10;
    m.MargeHaut = 10;
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 40);
    b.Attributs.Ajouter(abNonImprime);
    Zone(b, szTexte, 0, 0, 30, 5).Texte = QStringLiteral("Titre");
    Zone(b, szCadre, 0, 10, 50, 20);
    TxZone& image = Zone(b, szImage, 40, 10, 30, 20);
    image.Fichier = QStringLiteral("/logos/a.png");
    TxMesureFixe mesure;
    const TxVueConcepteur v = VueDuModele(&m, &mesure);
    EXPECT_TRUE(v.Blocs[0].Grise);
    ASSERT_NE(TexteVueConcepteur(v, QStringLiteral("Titre")), nullptr) << "a block not printed is drawn all the same";
    // Gathers the grey outlines by their ink colour. The szCadre zone must not be among them,
    // since it is drawn as a frame of its own.
    QVector<TxPrimitive> gris;
    for (const TxPrimitive& p : v.Page.Primitives)
        if (p.Sorte == spRectangle && p.Style.Encre == 0xC0C0C0)
            gris.append(p);
    ASSERT_EQ(gris.size(), 2) << "the text and the image, not the frame";
    EXPECT_EQ(gris[0].X, 10);
    EXPECT_EQ(gris[0].Y, 10);
    EXPECT_EQ(gris[0].Largeur, 30);
    EXPECT_EQ(gris[0].Hauteur, 5);
    EXPECT_EQ(gris[0].Epaisseur, 0.1);
    EXPECT_EQ(gris[0].Style.Fond, SansCouleur);
    // "a.png" is 10 mm wide, centred in the 30 mm image, its 4 mm line in the 20 mm height.
    const TxPrimitive* t = TexteVueConcepteur(v, QStringLiteral("a.png"));
    ASSERT_NE(t, nullptr);
    // The image starts at 10 + 40 = 50 across and 10 + 10 = 20 down. The offsets are (30 - 10) / 2
    // = 10 and (20 - 4) / 2 = 8.
    EXPECT_EQ(t->X, 50 + 10);
    EXPECT_EQ(t->Y, 20 + 8);
    EXPECT_EQ(t->Hauteur, 4);
    EXPECT_EQ(t->Largeur, 10);
}

TEST(VueConcepteur, LeTexteDUneImageRapetisseSansDescendreSousSixPoints)
{
    // 1 mm a character at 10 points, lines of half the size in mm.
    class Proportionnelle : public IxMesure {
    public:
        double LargeurTexte(const QString& t, const TxStyle& s) override { return t.size() * s.Taille / 10; }
        double HauteurLigne(const TxStyle& s) override { return s.Taille / 2; }
    } mesure;
    struct Cas {
        // The size goes down until the text fits both ways or reaches 6 points. In the 30 x 3 zone
        // the height decides: at 6 points a line is 3 mm high and just fits. At 6.5 points the
        // text would be 7.15 mm wide in a 2 mm zone, yet keeps its size.
        double largeur, hauteur, taille, attendue;
    } const cas[] = {
        {10, 20, 12, 9}, // "Pas d'image": 11 characters, 9.9 mm at 9 points
        {2, 20, 12, 6},
        {30, 3, 10, 6},
        {2, 20, 6.5, 6.5}, // under 7 points nothing shrinks
        {30, 20, 10, 10},
    };
    for (const Cas& k : cas) {
        TxZone z;
        z.Sorte = szImage;
        z.Largeur = k.largeur;
        z.Hauteur = k.hauteur;
        z.Style.Taille = k.taille;
        const TxPrimitive p = PrimitiveSubstitution(&z, TxRectMm::Creer(0, 0, k.largeur, k.hauteur), &mesure);
        EXPECT_EQ(p.Style.Taille, k.attendue) << k.largeur << " x " << k.hauteur;
    }
    // A zone with no text to stand in for it, like a null one, gives a primitive with an empty
    // text rather than a refusal.
    TxZone texte;
    const TxPrimitive vide = PrimitiveSubstitution(&texte, TxRectMm::Creer(0, 0, 10, 10), &mesure);
    EXPECT_TRUE(vide.Texte.isEmpty());
    EXPECT_EQ(vide.Largeur, 0);
    EXPECT_TRUE(PrimitiveSubstitution(nullptr, {}, &mesure).Texte.isEmpty());
}

TEST(VueConcepteur, MesuresReellesDArial)
{
    // "EnteteDePage" in Arial 7 is about 16 mm wide on the Helvetica tables.
    TxModele m;
    // The same name in two heights: about 16 mm fits in 20 but not in 10, so the second block must
    // fall back to the capitals.
    Bloc(m, QStringLiteral("EnteteDePage"), 20);
    Bloc(m, QStringLiteral("EnteteDePage"), 10);
    TxBloc& b = Bloc(m, QStringLiteral("Corps"), 30);
    TxZone& z = Zone(b, szCodeBarre, 0, 0, 60, 10);
    z.Champ = QStringLiteral("NUMERO");
    z.Style.Aligne = alDroite;
    TxMesure mesure;
    const TxVueConcepteur v = VueDuModele(&m, &mesure);
    EXPECT_EQ(v.Blocs[0].Libelle, QStringLiteral("EnteteDePage"));
    EXPECT_EQ(v.Blocs[1].Libelle, QStringLiteral("EDP"));
    const TxPrimitive* t = TexteVueConcepteur(v, QStringLiteral("|||| NUMERO"));
    ASSERT_NE(t, nullptr);
    // Compares the right edge of the text with that of the zone, with a tolerance because the real
    // widths are not round numbers.
    EXPECT_NEAR(t->X + t->Largeur, m.MargeGauche + 60, 1e-9) << "right-aligned in its zone";
    EXPECT_GT(t->Largeur, 10);
}

TEST(VueConcepteur, Refus)
{
    TxMesureFixe mesure;
    TxConcepteur c;
    EXPECT_EQ(RefusReport([&] { c.Vue(&mesure); }), U("Aucun modèle n'est chargé dans le concepteur"));
    // Loads a model, so that the next refusal can come from the null measure alone.
    c.Nouveau(QStringLiteral("FACTURE"), QString(), QString());
    EXPECT_EQ(RefusReport([&] { c.Vue(nullptr); }), U("Vue du concepteur : aucune mesure de texte"));
    EXPECT_EQ(RefusReport([&] { VueDuModele(nullptr, &mesure); }), U("Vue du concepteur : aucun modèle"));
    // 25.4 mm make one inch, so at 96 pixels an inch the result is 96.
    EXPECT_DOUBLE_EQ(MmEnPixels(25.4, 96), 96);
    EXPECT_EQ(StylePetit().Taille, 7);
}

} // namespace
