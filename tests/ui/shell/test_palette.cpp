#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/shell/Bandeaux.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/Palette.h"
#include "ui/shell/Rail.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

class Palette : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxSessionEssai FSession;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TxPaletteCommandes* FPalette = nullptr;
    QVector<TxNoeudNav*> FChoix;
    bool FVisibleAuChoix = true;

    void SetUp() override
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1000, 700);
        TxVue* vue = FFenetre->Vue();
        vue->setFocusPolicy(Qt::StrongFocus);
        FPalette = new TxPaletteCommandes(vue);
        FPalette->OnChoix = [this](QObject*, TxNoeudNav* n) {
            FChoix << n;
            FVisibleAuChoix = FPalette->isVisible();
        };
    }
    void Touche(Qt::Key k) { QTest::keyClick(FPalette->Edit(), k); }
};

TEST_F(Palette, BoiteVideHuitSuggestionsLaPremiereSurlignee)
{
    FPalette->Afficher();
    EXPECT_TRUE(FPalette->isVisible());
    EXPECT_TRUE(FPalette->AUneImage());
    EXPECT_EQ(FPalette->geometry(), FFenetre->Vue()->rect());
    ASSERT_EQ(FPalette->Resultats().size(), 8);
    EXPECT_EQ(FPalette->IndexSurligne(), 0);
    EXPECT_EQ(FPalette->Carte().height(), 58 + 6 + 8 * 42 + 6);
    EXPECT_EQ(FPalette->Carte().width(), 620);
    EXPECT_EQ(FPalette->Carte().top(), 700 / 6);
    EXPECT_EQ(FPalette->Edit()->placeholderText(), QStringLiteral("Nom d'un écran, d'un document, d'un traitement..."));
    EXPECT_TRUE(FPalette->Edit()->hasFocus());
    // The highlighted first row under the veil.
    const QImage image = Capture(FPalette);
    const QRect carte = FPalette->Carte();
    EXPECT_TRUE(Proche(Pixel(image, carte.left() + 300, carte.top() + 64 + 30), Couleurs().AccentPale, 2));
    EXPECT_TRUE(Proche(Pixel(image, carte.left() + 300, carte.top() + 64 + 42 + 30), Couleurs().Surface, 2));
    EXPECT_FALSE(Proche(Pixel(image, 5, 5), Couleurs().Fond, 10));
}

TEST_F(Palette, SansCorrespondanceLaCarteDit)
{
    FPalette->Afficher();
    Taper(FPalette->Edit(), QStringLiteral("zzqx"));
    EXPECT_TRUE(FPalette->Resultats().isEmpty());
    EXPECT_EQ(FPalette->Carte().height(), 104);
    Touche(Qt::Key_Return);
    EXPECT_TRUE(FPalette->isVisible());
    EXPECT_TRUE(FChoix.isEmpty());
    Touche(Qt::Key_Up);
    Touche(Qt::Key_Down);
    EXPECT_EQ(FPalette->IndexSurligne(), 0);
}

// The text of an empty result, in the faint text colour, centred on one line
// between the search box and the card's bottom.
TEST_F(Palette, SansCorrespondanceLeTexteEstCentreSousLaRecherche)
{
    FPalette->Afficher();
    Taper(FPalette->Edit(), QStringLiteral("zzqx"));
    ASSERT_TRUE(FPalette->Resultats().isEmpty());
    const QImage image = Capture(FPalette);
    const QRect carte = FPalette->Carte();
    const int haut = carte.top() + 58;
    QRect encre;
    TColor plusSombre = Couleurs().Surface;
    const auto clarte = [](TColor c) { return int(Rouge(c)) + int(Vert(c)) + int(Bleu(c)); };
    for (int y = haut + 2; y < carte.bottom() - 3; ++y)
        for (int x = carte.left() + 4; x < carte.right() - 3; ++x) {
            const TColor c = Pixel(image, x, y);
            if (Proche(c, Couleurs().Surface, 24))
                continue;
            encre = encre.united(QRect(x, y, 1, 1));
            if (clarte(c) < clarte(plusSombre))
                plusSombre = c;
        }
    ASSERT_FALSE(encre.isEmpty()) << "nothing written under the search box";
    const QFont police = PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(FPalette));
    const int largeur = QFontMetrics(police).horizontalAdvance(QStringLiteral("Aucune fonction ne correspond"));
    EXPECT_NEAR(encre.width(), largeur, 6);
    EXPECT_NEAR(encre.center().x(), carte.center().x(), 4);
    EXPECT_NEAR(encre.center().y(), (haut + carte.bottom()) / 2, 4);
    EXPECT_LT(encre.height(), QFontMetrics(police).height() + 2) << "one line";
    EXPECT_TRUE(Proche(plusSombre, Couleurs().TexteFaible, 48));
}

// A keystroke repaints the card's area only: what the taller card covered
// before gets the veiled image back on screen, the rest stays as it was.
TEST_F(Palette, UneFrappeRepeintLaPlaceDeLaCarte)
{
    FFenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FFenetre.get()));
    FPalette->Afficher();
    const auto ecran = [this] {
        QCoreApplication::processEvents();
        return FFenetre->screen()->grabWindow(FFenetre->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QRect grande = FPalette->Carte();
    const QPoint dessous(grande.left() + 300, Bas(grande) - 20);
    const QPoint voile(5, Bas(grande) - 20);
    const QPoint origine = FPalette->mapTo(FFenetre.get(), QPoint(0, 0));
    QImage image = ecran();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Proche(Pixel(image, origine.x() + dessous.x(), origine.y() + dessous.y()), Couleurs().Surface, 2));
    const TColor fond = Pixel(image, origine.x() + voile.x(), origine.y() + voile.y());

    Taper(FPalette->Edit(), QStringLiteral("zzqx"));
    ASSERT_LT(Bas(FPalette->Carte()), dessous.y());
    image = ecran();
    EXPECT_TRUE(Proche(Pixel(image, origine.x() + dessous.x(), origine.y() + dessous.y()), fond, 2));
    EXPECT_TRUE(Proche(Pixel(image, origine.x() + voile.x(), origine.y() + voile.y()), fond, 0));

    // Back to the suggestions: the rows are painted again, the second one
    // highlighted after Down.
    FPalette->Edit()->clear();
    Touche(Qt::Key_Down);
    image = ecran();
    const QRect carte = FPalette->Carte();
    EXPECT_TRUE(Proche(Pixel(image, origine.x() + carte.left() + 300, origine.y() + carte.top() + 64 + 42 + 30), Couleurs().AccentPale, 2));
    EXPECT_TRUE(Proche(Pixel(image, origine.x() + carte.left() + 300, origine.y() + carte.top() + 64 + 30), Couleurs().Surface, 2));
}

// Échap gives the keyboard back to the field it came from, not to the
// first control of the screen.
TEST_F(Palette, EchapRendLeClavierOuIlEtait)
{
    (new QPushButton(QStringLiteral("Nouveau"), FFenetre->Vue()))->show();
    auto* champ = new QLineEdit(FFenetre->Vue());
    champ->move(0, 40);
    champ->show();
    champ->setFocus();
    ASSERT_TRUE(champ->hasFocus());
    FPalette->Afficher();
    ASSERT_TRUE(FPalette->Edit()->hasFocus());
    Touche(Qt::Key_Escape);
    EXPECT_FALSE(FPalette->isVisible());
    EXPECT_TRUE(champ->hasFocus());
    // Gone meanwhile: the view takes it, as before.
    FPalette->Afficher();
    delete champ;
    Touche(Qt::Key_Escape);
    EXPECT_TRUE(FFenetre->Vue()->hasFocus());
}

TEST_F(Palette, HautSurLaPremiereLigneVaALaDerniere)
{
    FPalette->Afficher();
    Touche(Qt::Key_Up);
    EXPECT_EQ(FPalette->IndexSurligne(), 7);
    Touche(Qt::Key_Down);
    EXPECT_EQ(FPalette->IndexSurligne(), 0);
    Touche(Qt::Key_Down);
    Touche(Qt::Key_Down);
    EXPECT_EQ(FPalette->IndexSurligne(), 2);
    // Each keystroke starts the highlight over.
    Taper(FPalette->Edit(), QStringLiteral("f"));
    EXPECT_EQ(FPalette->IndexSurligne(), 0);
    Touche(Qt::Key_Down);
    Taper(FPalette->Edit(), QStringLiteral("a"));
    EXPECT_EQ(FPalette->IndexSurligne(), 0);
    EXPECT_EQ(FPalette->Resultats().size(), 9);
}

TEST_F(Palette, EntreeChoisitApresSEtreCachee)
{
    FPalette->Afficher();
    Taper(FPalette->Edit(), QStringLiteral("fact"));
    Touche(Qt::Key_Down);
    const TxNoeudNav* attendu = FPalette->Resultats()[1].Noeud;
    Touche(Qt::Key_Enter);
    ASSERT_EQ(FChoix.size(), 1);
    EXPECT_EQ(FChoix[0], attendu);
    EXPECT_FALSE(FVisibleAuChoix);
    EXPECT_FALSE(FPalette->AUneImage());
    EXPECT_TRUE(FFenetre->Vue()->hasFocus());
}

// The rail's foot commands are found too, ahead of the screens: « déco »
// then Enter chooses « Se déconnecter », whose key the main window opens.
TEST_F(Palette, LesCommandesDuRailSeTrouventAussi)
{
    TxRail rail;
    FPalette->SetCommandes(rail.NoeudsPied());
    FPalette->Afficher();
    Taper(FPalette->Edit(), QStringLiteral("déco"));
    ASSERT_FALSE(FPalette->Resultats().isEmpty());
    EXPECT_EQ(FPalette->Resultats()[0].Noeud->Cle, QStringLiteral("SYS.DECONNEXION"));
    Touche(Qt::Key_Enter);
    ASSERT_EQ(FChoix.size(), 1);
    EXPECT_EQ(FChoix[0]->Cle, QStringLiteral("SYS.DECONNEXION"));
}

TEST_F(Palette, LaSourisChoisitOuFerme)
{
    FPalette->Afficher();
    const QRect carte = FPalette->Carte();
    // The header band between the box and the first row chooses nothing.
    QTest::mouseClick(FPalette, Qt::LeftButton, {}, QPoint(carte.center().x(), carte.top() + 60));
    EXPECT_TRUE(FPalette->isVisible());
    QTest::mouseMove(FPalette, QPoint(carte.center().x(), carte.top() + 64 + 2 * 42 + 10));
    EXPECT_EQ(FPalette->IndexSurligne(), 2);
    QTest::mouseClick(FPalette, Qt::LeftButton, {}, QPoint(carte.center().x(), carte.top() + 64 + 3 * 42 + 10));
    ASSERT_EQ(FChoix.size(), 1);
    EXPECT_EQ(FChoix[0]->Cle, QStringLiteral("VENTES.DEVIS"));
    EXPECT_FALSE(FPalette->isVisible());
    FPalette->Afficher();
    QTest::mouseClick(FPalette, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(FPalette->isVisible());
    EXPECT_EQ(FChoix.size(), 1);
    FPalette->Afficher();
    Touche(Qt::Key_Escape);
    EXPECT_FALSE(FPalette->isVisible());
    EXPECT_EQ(FChoix.size(), 1);
}

TEST_F(Palette, A144PointsLesLignesOnt63Pixels)
{
    ForcerPixelsParPouce(144);
    FFenetre->resize(1400, 900);
    QApplication::processEvents();
    FPalette->Afficher();
    EXPECT_EQ(FPalette->HauteurLigne(), 63);
    EXPECT_EQ(FPalette->Carte().width(), 930);
    EXPECT_EQ(FPalette->Carte().height(), 87 + 9 + 8 * 63 + 9);
}

TEST_F(Palette, FenetreEtroite)
{
    FFenetre->resize(100, 400);
    QApplication::processEvents();
    FPalette->Afficher();
    EXPECT_EQ(FPalette->Carte().width(), 40);
    EXPECT_EQ(FPalette->Edit()->width(), 0);
}

} // namespace

namespace {

// The first answer is what was typed: for an ordinary account a screen it
// may not open is listed as reserved rather than another one taking its
// place, and Enter on letters only strewn through keywords does nothing.
TEST(PaletteDroits, LaPremiereReponseEstCeQuiAEteTape)
{
    TxEtatUi etat;
    TxSessionEssai session(QStringList{"ACCUEIL", "TIERS", "VEHICULES", "CATALOGUE", "VENTES", "ACHATS", "FINANCIER", "STOCKS",
                                       "STATS", "TRAIT"});
    auto fenetre = std::make_unique<TxFenetreEssai>(1000, 700);
    auto* palette = new TxPaletteCommandes(fenetre->Vue());
    QVector<TxNoeudNav*> choix;
    palette->OnChoix = [&](QObject*, TxNoeudNav* n) { choix << n; };
    QStringList boites;
    SurMontrerModal = [&](QDialog* d) {
        QStringList t{d->windowTitle()};
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        boites << t.join(u'|');
        return int(mrOk);
    };
    const struct {
        const char* Tape;
        const char* Premiere; // nullptr: nothing that holds the text
        bool Reservee;
    } cas[] = {
        {"Compteurs", "PARAM.COMPTEURS", true},
        {"Pays", "PARAM.PAYS", true},
        {"Import", "ADMIN.IMPORT", true},
        {"Inventaires", "STOCKS.INVENTAIRES", false},
        {"comptage", "STOCKS.INVENTAIRES", false},
        // Every account has its own settings there, whatever its rights.
        {"Préférences", "PARAM.PREFERENCES", false},
        {"Messagerie", "PARAM.MESSAGERIE", false},
    };
    // The keyboard in a field after a button: it comes back to the field
    // after each choice, a refusal box included, never to the button.
    (new QPushButton(QStringLiteral("Nouveau"), fenetre->Vue()))->show();
    auto* champ = new QLineEdit(fenetre->Vue());
    champ->move(0, 40);
    champ->show();
    for (const auto& c : cas) {
        champ->setFocus();
        ASSERT_TRUE(champ->hasFocus());
        palette->Afficher();
        Taper(palette->Edit(), QString::fromUtf8(c.Tape));
        ASSERT_FALSE(palette->Resultats().isEmpty()) << c.Tape;
        const TxResultatRecherche& r = palette->Resultats().first();
        EXPECT_EQ(r.Noeud->Cle.toStdString(), c.Premiere) << c.Tape;
        EXPECT_EQ(r.Reserve, c.Reservee) << c.Tape;
        EXPECT_TRUE(r.Reel) << c.Tape;
        // Enter on a reserved screen says why and opens nothing.
        choix.clear();
        boites.clear();
        QTest::keyClick(palette->Edit(), Qt::Key_Return);
        EXPECT_FALSE(palette->isVisible()) << c.Tape;
        EXPECT_TRUE(champ->hasFocus()) << c.Tape;
        if (c.Reservee) {
            EXPECT_TRUE(choix.isEmpty()) << c.Tape;
            ASSERT_EQ(boites.size(), 1) << c.Tape;
            EXPECT_TRUE(boites[0].contains(QStringLiteral("est réservé aux comptes qui en ont le droit"))) << boites[0].toStdString();
        } else {
            ASSERT_EQ(choix.size(), 1) << c.Tape;
            EXPECT_EQ(choix[0]->Cle.toStdString(), c.Premiere);
        }
    }
    // Letters strewn through a keyword list are no answer: Enter stays put.
    palette->Afficher();
    Taper(palette->Edit(), QStringLiteral("dpts"));
    for (const TxResultatRecherche& r : palette->Resultats())
        EXPECT_FALSE(r.Reel) << r.Noeud->Cle.toStdString();
    choix.clear();
    boites.clear();
    QTest::keyClick(palette->Edit(), Qt::Key_Return);
    EXPECT_TRUE(choix.isEmpty());
    EXPECT_TRUE(boites.isEmpty());
    EXPECT_TRUE(palette->isVisible());
    SurMontrerModal = nullptr;
}

// For an administrator with the depots hidden by the preferences: nothing
// else answers « Depots », and Enter opens nothing.
TEST(PaletteDroits, UnEcranMasqueNeCedePasSaPlace)
{
    TxEtatUi etat;
    TxSessionEssai session;
    Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), true);
    auto fenetre = std::make_unique<TxFenetreEssai>(1000, 700);
    auto* palette = new TxPaletteCommandes(fenetre->Vue());
    QVector<TxNoeudNav*> choix;
    palette->OnChoix = [&](QObject*, TxNoeudNav* n) { choix << n; };
    palette->Afficher();
    Taper(palette->Edit(), QStringLiteral("Depots"));
    for (const TxResultatRecherche& r : palette->Resultats())
        EXPECT_NE(r.Noeud->Cle, QStringLiteral("ACHATS.DEMANDES_PRIX"));
    EXPECT_FALSE(palette->EntreeOuvre());
    QTest::keyClick(palette->Edit(), Qt::Key_Return);
    EXPECT_TRUE(choix.isEmpty());
}

} // namespace
