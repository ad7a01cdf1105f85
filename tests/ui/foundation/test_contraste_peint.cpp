// The red sentence of a refusal, measured as the person sees it: painted by
// the real controls in each theme, at 96 and 144 dpi, then read pixel by
// pixel from the capture. A stroke is every pixel the glyph covers at least
// half (its colour halfway or more from the background to the sentence's);
// their contrast to the background, anti-aliasing included, averages
// 4.5:1 or more, the thin strokes of the dark themes too.
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <iostream>

using namespace zov;
using namespace zov::test;

namespace {

struct TxTraits {
    int Pixels = 0;
    double Moyenne = 0;
};

// The strokes of the text painted in that colour on that background
// within the zone.
TxTraits Traits(const QImage& image, const QRect& zone, TColor fond, TColor texte)
{
    const double dr = Rouge(texte) - Rouge(fond), dv = Vert(texte) - Vert(fond), db = Bleu(texte) - Bleu(fond);
    const double norme = dr * dr + dv * dv + db * db;
    TxTraits t;
    if (norme <= 0)
        return t;
    double somme = 0;
    const QRect r = zone.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const TColor p = Pixel(image, x, y);
            const double couverture =
                ((Rouge(p) - Rouge(fond)) * dr + (Vert(p) - Vert(fond)) * dv + (Bleu(p) - Bleu(fond)) * db) / norme;
            if (couverture < 0.5)
                continue;
            somme += RapportContraste(p, fond);
            ++t.Pixels;
        }
    t.Moyenne = t.Pixels > 0 ? somme / t.Pixels : 0;
    return t;
}

class ContrastePeint : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    void TearDown() override
    {
        ForcerPixelsParPouce(0);
        AppliquerTheme(1);
    }
};

TEST_F(ContrastePeint, LaPhraseRougeSeLitDansChaqueTheme)
{
    for (const int dpi : {96, 144})
        for (int theme = 0; theme < 6; ++theme) {
            SCOPED_TRACE(NomTheme(theme).toStdString() + " " + std::to_string(dpi));
            ForcerPixelsParPouce(dpi);
            AppliquerTheme(theme);
            TxFenetreEssai fenetre(Echelle(620, dpi), Echelle(220, dpi));
            TxVue* vue = fenetre.Vue();
            // Under a field: its refusal.
            auto* champ = new TZov_Date(vue);
            champ->SetTitre(QStringLiteral("Du"));
            champ->setGeometry(Echelle(20, dpi), Echelle(20, dpi), Echelle(260, dpi), Echelle(64, dpi));
            champ->show();
            champ->Edit()->setText(QStringLiteral("32/13/2026"));
            EXPECT_FALSE(champ->SaisieCorrecte());
            ASSERT_EQ(champ->Message(), QStringLiteral("Du : date attendue"));
            // On a line of its own: a compact screen's refusal.
            auto* ligne = new TZov_Etiquette(vue);
            ligne->SetRole(TxRoleTexte::rtFaible);
            ligne->SetAlerte(true);
            ligne->SetTexte(QStringLiteral("Au : date attendue."));
            ligne->setGeometry(Echelle(20, dpi), Echelle(120, dpi), Echelle(400, dpi), Echelle(18, dpi));
            ligne->show();
            QCoreApplication::processEvents();

            const QImage dessous = Capture(champ);
            const int bas = champ->RectBoite().bottom() + 1;
            const TColor fondChamp = CouleurFondParent(champ, Couleurs().Surface);
            const TxTraits t1 = Traits(dessous, QRect(0, bas, dessous.width(), dessous.height() - bas), fondChamp,
                                       CouleurAlerte(fondChamp));
            // The line paints no background: read on its view, which does.
            const QImage image = Capture(vue).copy(ligne->geometry());
            const TColor fondLigne = CouleurFondParent(ligne, Couleurs().Fond);
            const TxTraits t2 = Traits(image, image.rect(), fondLigne, CouleurAlerte(fondLigne));
            for (const TxTraits& t : {t1, t2}) {
                EXPECT_GT(t.Pixels, 40) << "rien de peint";
                EXPECT_GE(t.Moyenne, 4.5);
            }
            // The core of the glyphs stands far enough for that.
            EXPECT_GE(RapportContraste(CouleurAlerte(fondChamp), fondChamp), RapportCoeurAlerte - 0.01);
            std::cout << "Traits de la phrase rouge, " << NomTheme(theme).toStdString() << " à " << dpi
                      << " ppp : sous le champ " << t1.Moyenne << " (" << t1.Pixels << " px), en ligne " << t2.Moyenne
                      << " (" << t2.Pixels << " px), cœur " << RapportContraste(CouleurAlerte(fondChamp), fondChamp)
                      << "\n";
        }
}

// A red sentence already shown takes the colour of the theme chosen next,
// never the one of the theme it was shown in.
TEST_F(ContrastePeint, UnChangementDeThemeRepeintLaPhraseRouge)
{
    TxFenetreEssai fenetre(620, 160);
    auto* ligne = new TZov_Etiquette(fenetre.Vue());
    ligne->SetAlerte(true);
    ligne->SetTexte(QStringLiteral("Du : date attendue."));
    ligne->setGeometry(20, 20, 400, 18);
    ligne->show();
    for (int theme = 0; theme < 6; ++theme) {
        SCOPED_TRACE(NomTheme(theme).toStdString());
        AppliquerTheme(theme);
        QCoreApplication::processEvents();
        const QImage image = Capture(fenetre.Vue()).copy(ligne->geometry());
        const TColor fond = CouleurFondParent(ligne, Couleurs().Fond);
        const TColor attendue = CouleurAlerte(fond);
        // The pixel that stands farthest from the background is the glyphs'
        // core: the colour of this theme.
        TColor coeur = fond;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (RapportContraste(Pixel(image, x, y), fond) > RapportContraste(coeur, fond))
                    coeur = Pixel(image, x, y);
        EXPECT_TRUE(Proche(coeur, attendue, 12));
    }
}

} // namespace
