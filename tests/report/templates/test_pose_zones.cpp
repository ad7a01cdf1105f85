/*
 * Checks what a block's zones become once drawn: the primitives on the page, their positions in
 * millimetres and the warnings raised. Most tests build a TxBloc, pass it with an evaluation
 * function to TxPose, and read the primitives of one occurrence. TxPose first has LignesDesZones
 * split the texts and count the occurrences, then calls PoserZones once per occurrence with those
 * same lines. TxMesureEssai replaces real font measurement, so that widths and heights are round
 * numbers. The last test calls PoserBloc directly, without a document.
 */
#include "report/templates/AjustementZones.h"
#include "report/templates/PoseZones.h"
#include "report/templates/Rtf.h"
#include "tests/report/templates/EssaiPage.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Refus;
using zov::test::TxEssaiPage;
using zov::test::TxMesureEssai;

namespace {

// Draws every occurrence of the block at (10, 20), each on its own page.
struct TxPose {
    TxDocumentRendu Document;
    TxMesureEssai Mesure;
    TxAvertissements Avertissements;
    std::vector<std::unique_ptr<TxPageRendue>> Pages;

    // LignesDesZones receives n by reference and sets it to the number of occurrences needed when
    // a text overflows, so the loop must come after it. The lines are computed once and shared; i
    // and n tell PoserZones which part to draw and whether it is the last.
    void Poser(const TxBloc& b, const TxEvaluationZone& eval, TxAttributsBloc attributs = {})
    {
        int32_t n = 1;
        const auto lignes = LignesDesZones(b, eval, Mesure, &Document, n);
        for (int32_t i = 0; i < n; ++i) {
            Pages.push_back(std::make_unique<TxPageRendue>(i + 1));
            PoserZones(*Pages.back(), Mesure, b, attributs, lignes, i, n, 10, 20, Avertissements);
        }
    }

    // The pages are held by pointer, so this reference stays valid even if Pages grows later.
    const QVector<TxPrimitive>& Primitives(int occurrence = 0) const { return Pages[size_t(occurrence)]->Primitives; }

    QStringList Sortes(int occurrence = 0) const
    {
        // Indexed by the value of Sorte: the names must keep the order of the primitive kinds, and
        // a new kind needs a name here.
        static const char* const Noms[] = {"texte", "trait", "rectangle", "image"};
        QStringList r;
        for (const TxPrimitive& p : Primitives(occurrence))
            r << QString::fromLatin1(Noms[p.Sorte]) + (p.Texte.isEmpty() ? QString() : QLatin1Char(' ') + p.Texte);
        return r;
    }
};

TxEvaluationZone Constante(const QString& texte)
{
    // The text is captured by copy because the function returned outlives the argument. Fixed
    // texts keep their own content; other zones receive the constant.
    return [texte](const TxZone& z) { return z.Sorte == szTexte ? z.Texte : texte; };
}

} // namespace

TEST(PoseZones, FondsEtBlocVide)
{
    TxBloc b;
    b.Nom = QStringLiteral("Ligne");
    TxZone& fond = TxEssaiPage::Zone(b, szChamp, 0, 0, 30, 5);
    fond.Style.Fond = 0xFFEE00;
    // Only 3 mm wide and one line high, so "un deux" is cut into two words and gives two
    // occurrences.
    TxZone& deborde = TxEssaiPage::Zone(b, szFormule, 40, 0, 3, 5);
    deborde.Deborde = true;
    TxZone& trait = TxEssaiPage::Zone(b, szLigne, 0, 5, 0, 0);
    trait.X2 = 100;
    trait.Y2 = 5;
    TxEssaiPage::Zone(b, szCadre, 0, 0, 100, 6);
    TxEssaiPage::Zone(b, szImage, 60, 0, 10, 5).Fichier = QStringLiteral("logo.png");
    TxZone& code = TxEssaiPage::Zone(b, szCodeBarre, 70, 0, 30, 5);
    code.TypeCodeBarre = QStringLiteral("Code 39");

    // The background in every occurrence, with or without text.
    TxPose pose;
    // Fields and barcodes evaluate to an empty text here: the field still draws its background,
    // while the barcode draws nothing. The image needs no value since it names a file.
    pose.Poser(b, [](const TxZone& z) { return z.Sorte == szFormule ? QStringLiteral("un deux") : QString(); });
    ASSERT_EQ(pose.Pages.size(), 2u);
    EXPECT_EQ(pose.Sortes(0), (QStringList{"rectangle", "texte un", "trait", "rectangle", "image"}));
    EXPECT_EQ(pose.Sortes(1), (QStringList{"rectangle", "texte deux", "trait", "rectangle", "image"}));
    EXPECT_EQ(pose.Primitives()[0].Style.Fond, 0xFFEE00);
    // A background is a rectangle with a fill and no ink, which keeps it from gaining an outline.
    EXPECT_EQ(pose.Primitives()[0].Style.Encre, SansCouleur);
    EXPECT_EQ(pose.Primitives()[4].Fichier, QStringLiteral("logo.png"));

    // V: backgrounds, lines, frames and images, no text nor barcode.
    TxPose vide;
    // "ABC" is given to the field, the formula and the barcode, so their absence comes from abVide
    // and not from an empty value.
    vide.Poser(b, Constante("ABC"), {abVide});
    EXPECT_EQ(vide.Sortes(0), (QStringList{"rectangle", "trait", "rectangle", "image"}));
}

TEST(PoseZones, AlignementsDuTexte)
{
    TxBloc b;
    TxZone& centre = TxEssaiPage::Zone(b, szChamp, 5, 0, 50, 10);
    centre.Style.Aligne = alCentre;
    TxZone& droite = TxEssaiPage::Zone(b, szChamp, 5, 10, 50, 10);
    droite.Style.Aligne = alDroite;
    // Lines of 5 mm: two of them end 5/6 mm above the bottom of a 20 mm zone.
    TxZone& bas = TxEssaiPage::Zone(b, szTexte, 0, 30, 40, 20, QStringLiteral("un\ndeux"));
    bas.Style.AligneV = avBas;
    TxZone& milieu = TxEssaiPage::Zone(b, szTexte, 0, 60, 40, 20, QStringLiteral("seul"));
    milieu.Style.AligneV = avMilieu;
    TxPose pose;
    // The test measure makes these 30 characters 30 mm wide. In a 50 mm zone 20 mm remain: centred
    // text moves by 10, right-aligned text by 20.
    pose.Poser(b, Constante(QString(30, u'x')));
    const auto& p = pose.Primitives();
    ASSERT_EQ(p.size(), 5);
    EXPECT_DOUBLE_EQ(p[0].X, 10 + 5 + 10);
    EXPECT_DOUBLE_EQ(p[0].Largeur, 30);
    // The primitive takes the 10 mm height of its zone, not the 5 mm of a line.
    EXPECT_DOUBLE_EQ(p[0].Hauteur, 10);
    EXPECT_DOUBLE_EQ(p[1].X, 10 + 5 + 20);
    // Two lines count for 10 - 5/6 = 9.17 mm, so the first starts at 70 - 9.17 = 60.83 and the
    // second 5 mm lower.
    EXPECT_DOUBLE_EQ(p[2].Y, 20 + 30 + 20 - (10 - 5.0 / 6));
    EXPECT_DOUBLE_EQ(p[3].Y, p[2].Y + 5);
    // A single line counts for 5 - 5/6 = 4.17 mm. Half of the remaining 15.83 is 7.92, so Y is
    // 87.92.
    EXPECT_DOUBLE_EQ(p[4].Y, 20 + 60 + (20 - (5 - 5.0 / 6)) / 2);
}

TEST(PoseZones, TexteEnrichi)
{
    TxBloc b;
    TxEssaiPage::Zone(b, szChamp, 0, 0, 100, 10);
    TxSegmentRiche grand{QStringLiteral("Grand")};
    grand.Taille = 20;
    grand.Gras = true;
    const QString ligne = TexteRiche({{QStringLiteral("petit ")}, grand});
    TxPose pose;
    pose.Poser(b, Constante(ligne));
    const auto& p = pose.Primitives();
    ASSERT_EQ(p.size(), 2);
    // A line of mixed styles gives one primitive per segment, and Suite marks those that continue
    // the previous one. The smaller text goes down so that both rest on the same baseline: 10 ×
    // 0.2822 = 2.82 mm, thus Y = 22.82.
    EXPECT_FALSE(p[0].Suite);
    EXPECT_TRUE(p[1].Suite);
    EXPECT_DOUBLE_EQ(p[0].Y, 20 + 10 * 0.2822222222222222) << "lowered by its 10 points less";
    EXPECT_DOUBLE_EQ(p[1].Y, 20);
    EXPECT_DOUBLE_EQ(p[1].X, p[0].X + p[0].Largeur);
    EXPECT_TRUE(p[1].Style.Gras);
}

TEST(PoseZones, PoliceRemplacee)
{
    TxBloc b;
    TxZone& z = TxEssaiPage::Zone(b, szTexte, 0, 0, 50, 12, QStringLiteral("un\ndeux"));
    z.Style.Police = QStringLiteral(" Zov Police Absente ");
    z.Style.Gras = z.Style.Italique = true;
    TxPose pose;
    // Fixed texts, lines and frames carry their content themselves, so an empty evaluation is
    // enough.
    pose.Poser(b, {});
    ASSERT_EQ(pose.Avertissements.size(), 2) << "one per drawn text";
    // The code is built from the trimmed, lower-case font name and the styles, so the same font
    // written differently gives the same code. The message keeps the case as typed. Both drawn
    // lines yield a warning: nothing is merged at this stage.
    EXPECT_EQ(pose.Avertissements[0].Code, QStringLiteral("police#zov police absente# gras italique"));
    // Only the start is compared; what follows the colon is left free.
    EXPECT_TRUE(pose.Avertissements[0].Message.startsWith(
        QStringLiteral("police « Zov Police Absente » gras italique remplacée par Arial : ")));
    TxBloc arial;
    TxEssaiPage::Zone(arial, szTexte, 0, 0, 50, 12, QStringLiteral("texte"));
    TxPose sans;
    sans.Poser(arial, {});
    EXPECT_TRUE(sans.Avertissements.isEmpty());
}

TEST(PoseZones, TraitsEtCadresDoubles)
{
    TxBloc b;
    TxZone& gauche = TxEssaiPage::Zone(b, szLigne, 50, 5, 0, 0);
    gauche.X2 = 10;
    gauche.Y2 = 5;
    gauche.DoubleTrait = true;
    TxZone& montant = TxEssaiPage::Zone(b, szLigne, 30, 20, 0, 0);
    montant.X2 = 30;
    montant.Y2 = 0;
    montant.DoubleTrait = true;
    TxEssaiPage::Zone(b, szCadre, 0, 0, 1, 10).DoubleTrait = true;
    TxZone& ouvert = TxEssaiPage::Zone(b, szCadre, 0, 0, 40, 10);
    ouvert.DoubleTrait = true;
    ouvert.Arrondi = 2;
    ouvert.Ouvert.Ajouter(bcHaut);
    ouvert.Style.Fond = 0xEEEEEE;
    TxPose pose;
    pose.Poser(b, {});
    const auto& p = pose.Primitives();
    // Two primitives for each double line, one for the narrow frame and two for the open one.
    ASSERT_EQ(p.size(), 7);
    // Drawn right to left, the twin still lies below.
    EXPECT_DOUBLE_EQ(p[1].Y, p[0].Y + 0.5);
    EXPECT_DOUBLE_EQ(p[1].X, p[0].X);
    EXPECT_DOUBLE_EQ(p[3].X, p[2].X + 0.5) << "right of a vertical line";
    // 1 mm wide: no inner frame; open at the top: an inner frame up to it.
    EXPECT_EQ(p[4].Largeur, 1);
    // The fill belongs to the outer frame only; the inner one has none and would otherwise paint
    // the same area twice.
    EXPECT_EQ(p[5].Style.Fond, 0xEEEEEE);
    EXPECT_DOUBLE_EQ(p[6].Y, p[5].Y);
    // The inner frame is 0.5 mm inside on each closed side: X = 10 + 0.5, width 40 - 2 × 0.5 = 39.
    // With the top open only the bottom is reduced, so the height is 10 - 0.5 = 9.5 and Y does not
    // change. The corner radius shrinks by the same 0.5.
    EXPECT_DOUBLE_EQ(p[6].X, 10.5);
    EXPECT_DOUBLE_EQ(p[6].Largeur, 39);
    EXPECT_DOUBLE_EQ(p[6].Hauteur, 9.5);
    EXPECT_DOUBLE_EQ(p[6].Arrondi, 1.5);
    EXPECT_EQ(p[6].Style.Fond, SansCouleur);
    EXPECT_TRUE(p[6].Ouvert.Contient(bcHaut));
}

TEST(PoseZones, BasDeBlocEtDebordement)
{
    TxBloc b;
    TxZone& deborde = TxEssaiPage::Zone(b, szChamp, 0, 0, 5, 5);
    deborde.Deborde = true;
    TxZone& total = TxEssaiPage::Zone(b, szFormule, 50, 0, 30, 5);
    total.BasDeBloc = true;
    TxEssaiPage::Zone(b, szTexte, 90, 0, 30, 5, QStringLiteral("tête"));
    TxPose pose;
    pose.Poser(b, [](const TxZone& z) {
        return z.Sorte == szTexte ? z.Texte : z.Sorte == szChamp ? QStringLiteral("un deux trois") : QStringLiteral("12");
    });
    // At 5 mm wide the zone takes one word per line, and at 5 mm high one line per occurrence,
    // hence three.
    ASSERT_EQ(pose.Pages.size(), 3u);
    // An ordinary zone is drawn in the first occurrence only, whereas a BasDeBloc zone waits for
    // the last one, below the end of the overflowing text.
    EXPECT_EQ(pose.Sortes(0), (QStringList{"texte un", "texte tête"}));
    EXPECT_EQ(pose.Sortes(1), QStringList{"texte deux"});
    EXPECT_EQ(pose.Sortes(2), (QStringList{"texte trois", "texte 12"}));
}

TEST(PoseZones, ImagesEtCodesBarres)
{
    TxBloc b;
    b.Nom = QStringLiteral("Étiquette");
    TxZone& photo = TxEssaiPage::Zone(b, szImage, 0, 0, 20, 20);
    photo.Champ = QStringLiteral("Photo");
    TxZone& refuse = TxEssaiPage::Zone(b, szCodeBarre, 0, 30, 40, 6);
    refuse.TypeCodeBarre = QStringLiteral("EAN-13");
    refuse.Prefixe = QStringLiteral("Article");
    refuse.Champ = QStringLiteral("Code");
    refuse.Style.Fond = 0xFFFFFF;
    TxZone& seul = TxEssaiPage::Zone(b, szCodeBarre, 0, 40, 40, 6);
    seul.TypeCodeBarre = QStringLiteral("Code 128");
    seul.Champ = QStringLiteral("Code");
    TxPose pose;
    // The key has to come from the same document that Poser hands to LignesDesZones, otherwise the
    // image would not be found.
    const QString cle = pose.Document.AjouterImage(QByteArray("\x89PNG\r\n\x1a\n", 8));
    pose.Poser(b, [&](const TxZone& z) {
        // The prefix tells the two barcodes apart. In 400638133393 the weighted sum (weights 1 and
        // 3 in turn) is 89, so the check digit is 1, and the final 2 is refused. "ZOV" is valid in
        // Code 128.
        return z.Sorte == szImage ? cle : z.Prefixe.isEmpty() ? QStringLiteral("ZOV") : QStringLiteral("4006381333932");
    });
    const auto& p = pose.Primitives();
    // A minimum only, because the number of primitives used for the bars is not fixed here. It
    // also protects the indexes read below.
    ASSERT_GE(p.size(), 3);
    EXPECT_EQ(p[0].Sorte, spImage);
    EXPECT_EQ(p[0].Cle, cle);
    // The refused value: its background, then its error drawn in the zone.
    EXPECT_EQ(p[1].Sorte, spRectangle);
    EXPECT_EQ(p[1].Style.Fond, 0xFFFFFF);
    EXPECT_EQ(p[2].Sorte, spTexte);
    EXPECT_EQ(p[2].Texte, QStringLiteral("EAN-13 : clé fausse (2 lue, 1 attendue)"));
    ASSERT_EQ(pose.Avertissements.size(), 1);
    EXPECT_EQ(pose.Avertissements[0].Code, QStringLiteral("etiquette#1#EAN-13 : clé fausse (2 lue, 1 attendue)#4006381333932"));
    EXPECT_EQ(pose.Avertissements[0].Message,
              QStringLiteral("code-barres Article.Code du bloc Étiquette : EAN-13 : clé fausse (2 lue, 1 attendue) "
                             "(valeur « 4006381333932 »)"));
    EXPECT_EQ(p.last().Sorte, spRectangle) << "the Code 128 bars";

    // An image key the document does not hold draws nothing.
    TxPose inconnue;
    // The barcodes get an empty value, and then not even the white background of the first one is
    // drawn, unlike a text zone. The page therefore stays empty.
    inconnue.Poser(b, [](const TxZone& z) { return z.Sorte == szImage ? QStringLiteral("image9") : QString(); });
    EXPECT_TRUE(inconnue.Primitives().isEmpty());
}

TEST(PoseZones, PoserBlocPourLeDessinateur)
{
    TxModele m;
    // The model owns the block through a pointer, so b stays valid as long as m does.
    TxBloc& b = *m.Blocs.emplace_back(std::make_unique<TxBloc>());
    TxEssaiPage::Zone(b, szTexte, 0, 0, 50, 5, QStringLiteral("titre"));
    TxEssaiPage::Zone(b, szCodeBarre, 0, 5, 50, 5).TypeCodeBarre = QStringLiteral("EAN-13");
    TxPageRendue page(1);
    TxMesureEssai mesure;
    EXPECT_EQ(PoserBloc(&page, &m, &b, 30, {}, &mesure, {}), 1) << "no barcode without a document";
    // The 30 given is not an absolute position: the title lands 10 mm further down, at 40.
    EXPECT_DOUBLE_EQ(page.Primitives[0].Y, 10 + 30);
    const struct {
        TxPageRendue* Page;
        TxModele* Modele;
        TxBloc* Bloc;
        TxMesureEssai* Mesure;
        const char* Message;
    } cas[] = {
        {nullptr, &m, &b, &mesure, "Pose d'un bloc : aucune page"},
        {&page, nullptr, &b, &mesure, "Pose d'un bloc : aucun modèle"},
        {&page, &m, nullptr, &mesure, "Pose d'un bloc : aucun bloc"},
        {&page, &m, &b, nullptr, "Pose d'un bloc : aucune mesure de texte"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Refus<ExReport>([&] { PoserBloc(c.Page, c.Modele, c.Bloc, 0, {}, c.Mesure, {}); }),
                  QString::fromUtf8(c.Message));
}
