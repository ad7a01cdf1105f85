/*
 * Drives the header widget in a test window and checks where its zones fall, which clicks they
 * answer and which pixels it paints. The zones on the right are chained from the window's edge,
 * user, weather, theme button, notice and search box, so showing or hiding one moves those to its
 * left. The title and the wordmark share what remains, and the wordmark gives way when the title
 * is too long. The search option and the weather are global state, so the fixture restores them
 * after every test. Repaint tests compare a partial paint with a whole one, pixel by pixel.
 */
#include "core/OptionsAffichage.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/Bandeaux.h"
#include "tests/ui/shell/RepeintsEssai.h"
#include "ui/shell/EnTete.h"
#include "screens/28-statistics/data/Meteo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zov;
using namespace zov::test;

namespace {

// FTete is a plain pointer because the header is a child of the window's view and dies with it.
// FThemes keeps the direction of each theme event in order, and FRecherches counts the search
// clicks.
class EnTete : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre = std::make_unique<TxFenetreEssai>(1400, 300);
    TxEnTete* FTete = nullptr;
    QVector<int> FThemes;
    int FRecherches = 0;

    void SetUp() override
    {
        TxMeteo::Reinitialiser();
        FTete = new TxEnTete(FFenetre->Vue());
        // The width of 1400 is the base of the positions expected in the tests; some tests widen
        // the header to 2400 to make room for the wordmark.
        FTete->setGeometry(0, 0, 1400, FTete->height());
        FTete->show();
        FTete->OnTheme = [this](QObject*, int sens) { FThemes << sens; };
        FTete->OnRecherche = [this](QObject*) { ++FRecherches; };
        FTete->SetNomUtilisateur(QStringLiteral("Camille Martin"));
        FTete->SetInitiales(QStringLiteral("CM"));
        FTete->SetDemande(QStringLiteral("Demandez-moi"));
    }
    void TearDown() override
    {
        // The window goes first, so the header is already gone when the global state changes. The
        // option is put back here because a test that stops halfway may leave it off.
        FFenetre.reset();
        Affichage().RechercheBandeau = true;
        TxMeteo::Reinitialiser();
    }
    // Runs the pending events before returning, so a test can read the zones right after the call.
    void Publier(int code)
    {
        TxTacheMeteo::Publier(12.5, code, QStringLiteral("Lyon"));
        QApplication::processEvents();
    }
};

TEST_F(EnTete, SansLOptionDeRechercheNiBoiteNiClic)
{
    // Taken while the box still shows: once the option is off the zone has no width, and the click
    // must land where the box used to be.
    const QPoint place = FTete->ZoneRecherche().center();
    Affichage().RechercheBandeau = false;
    FTete->repaint();
    EXPECT_FALSE(FTete->RechercheMontree());
    EXPECT_EQ(FTete->ZoneRecherche().width(), 0);
    QTest::mouseClick(FTete, Qt::LeftButton, {}, place);
    EXPECT_EQ(FRecherches, 0);
    // The title then ends E(32) left of the theme button.
    EXPECT_EQ(FTete->ZoneRecherche().left() - 16, FTete->ZoneTheme().left() - 32);
    Affichage().RechercheBandeau = true;
    FTete->repaint();
    QTest::mouseClick(FTete, Qt::LeftButton, {}, FTete->ZoneRecherche().center());
    EXPECT_EQ(FRecherches, 1);
}

TEST_F(EnTete, UnTitreLongNeLaissePasDeMarque)
{
    FFenetre->resize(2400, 300);
    FTete->setGeometry(0, 0, 2400, FTete->height());
    QApplication::processEvents();
    FTete->Definir(QStringLiteral("Ventes"), QStringLiteral("Devis"));
    const QRect marque = FTete->ZoneMarque();
    ASSERT_FALSE(marque.isEmpty());
    // Centred on the window.
    EXPECT_LE(std::abs((marque.left() + Droite(marque)) / 2 - 1200), 1);
    // A narrower window pushes it left of the search box.
    FTete->setGeometry(0, 0, 1400, FTete->height());
    // At 1400 the centre is no longer free, so the wordmark is expected to end 24 before the
    // search box.
    EXPECT_EQ(Droite(FTete->ZoneMarque()), FTete->ZoneRecherche().left() - 24);
    FTete->setGeometry(0, 0, 2400, FTete->height());
    // 150 capital Ms leave no room even at 2400: the wordmark disappears rather than overlap the
    // title, and the request zone goes with it.
    FTete->Definir(QStringLiteral("Ventes"), QString(150, u'M'));
    EXPECT_TRUE(FTete->ZoneMarque().isEmpty());
    FTete->repaint();
    EXPECT_TRUE(FTete->ZoneDemande().isEmpty());
    FTete->SetDemande(QString());
    // The title is short again, so room is not what is missing; with no request text and no first
    // part the wordmark zone is still expected empty.
    FTete->Definir(QString(), QStringLiteral("Devis"));
    EXPECT_TRUE(FTete->ZoneMarque().isEmpty());
}

// A new title repaints the title part only, and the wordmark in it with it.
TEST_F(EnTete, UnNouveauTitreRepeintSaPartieAvecLaMarque)
{
    FFenetre->resize(2400, 300);
    FTete->setGeometry(0, 0, 2400, FTete->height());
    QApplication::processEvents();
    FTete->Definir(QStringLiteral("Ventes"), QStringLiteral("Devis"));
    const QRect marque = FTete->ZoneMarque();
    ASSERT_FALSE(marque.isEmpty());
    QImage entier(FTete->size(), QImage::Format_RGB32);
    FTete->render(&entier);
    QImage partie(FTete->size(), QImage::Format_RGB32);
    // Magenta marks what the partial paint did not touch, so a piece of the wordmark left out
    // shows up as a difference.
    partie.fill(Qt::magenta);
    const QRegion titre(QRect(0, 0, FTete->ZoneRecherche().left() - 16, FTete->height()));
    // The region starts at the origin, so both images share the same coordinates and can be
    // compared point for point.
    FTete->render(&partie, QPoint(), titre);
    // One pixel in three is sampled in each direction, right and bottom edges included when the
    // step falls on them.
    for (int x = marque.left(); x <= Droite(marque); x += 3)
        for (int y = marque.top(); y <= Bas(marque); y += 3)
            ASSERT_EQ(partie.pixel(x, y), entier.pixel(x, y)) << x << "," << y;
}

// A new title with the wordmark in place repaints left of it only; a title
// that moves the wordmark repaints it too. Either gives a whole repaint's
// pixels (the clock aside).
TEST_F(EnTete, UnNouveauTitreDonneLesPixelsDuRepeintEntier)
{
    FFenetre->resize(2400, 300);
    FTete->setGeometry(0, 0, 2400, FTete->height());
    FTete->Definir(QStringLiteral("Ventes"), QStringLiteral("Devis"));
    // The first layout and paint must be finished before measuring, or their pending repaints
    // would be counted with those of the title change.
    QApplication::processEvents();
    FTete->repaint();
    const QRect marque = FTete->ZoneDemande();
    ASSERT_FALSE(marque.isEmpty());
    QRegion repeint;
    // A result of (-1, -1) means that no pixel differs. The user zone is left out of the
    // comparison because the clock may change between the two paints.
    EXPECT_EQ(PremierEcartApresRepeint(FTete, [&] { FTete->Definir(QStringLiteral("Achats"), QStringLiteral("Factures fournisseurs")); },
                                       FTete->ZoneUtilisateur(), &repeint),
              QPoint(-1, -1));
    EXPECT_FALSE(repeint.isEmpty());
    // The short title keeps the wordmark in place, so the repainted region must not touch it.
    EXPECT_FALSE(repeint.intersects(marque));
    // 100 Ms are long enough to push the wordmark aside. The final check on its zone proves that
    // it did move, without which this case would repeat the one before.
    EXPECT_EQ(PremierEcartApresRepeint(FTete, [&] { FTete->Definir(QStringLiteral("Ventes"), QString(100, u'M')); },
                                       FTete->ZoneUtilisateur()),
              QPoint(-1, -1));
    EXPECT_NE(FTete->ZoneDemande(), marque);
}

// A title narrower than its zone by a whole pixel, as the header measures
// it, is written as the ellipsis would write it; a wider one is shortened.
TEST(TitreDeLEnTete, PlusEtroitQueSaZoneIlSEcritSansEllipseCommeAvec)
{
    const QFont police = PolicePour(Polices().NomTitre, Polices().TailleTitre + 1, true, 96);
    const int format = Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse;
    // Writes the text into a zone starting at 4 in an image 20 wider than the zone, so ink running
    // past its right edge by up to 16 pixels is still seen in the comparison.
    const auto ecrire = [&](const QString& texte, int largeur, int drapeaux) {
        QImage image(largeur + 20, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(police);
        p.setPen(Qt::black);
        EcrireTexte(p, texte, QRect(4, 4, largeur, 30), drapeaux);
        return image;
    };
    int raccourcis = 0;
    for (const QString& titre : {QStringLiteral("Devis"), QStringLiteral("Factures fournisseurs"), QStringLiteral("Écritures à lettrer"),
                                 QStringLiteral("Liste Véhicules d'occasion"), QStringLiteral("WWWWiiii")}) {
        const int largeur = QFontMetrics(police).horizontalAdvance(titre);
        // Seven widths around the measured one. From 1 to 3 pixels wider, both ways of writing
        // must give the same image; at the exact width or below, a difference is allowed and
        // merely counted.
        for (int zone = largeur - 3; zone <= largeur + 3; ++zone) {
            SCOPED_TRACE(titre.toStdString() + " " + std::to_string(zone));
            const QImage avec = ecrire(titre, zone, format);
            if (largeur < zone)
                EXPECT_EQ(PremierEcart(ecrire(titre, zone, format & ~ftEllipse), avec), QPoint(-1, -1));
            else if (avec != ecrire(titre, zone, format & ~ftEllipse))
                ++raccourcis;
        }
    }
    // Without at least one shortened title, the ellipsis flag would have had no effect and the
    // equalities above would prove nothing.
    EXPECT_GT(raccourcis, 0);
}

TEST_F(EnTete, LeBoutonDeTheme)
{
    const QPoint t = FTete->ZoneTheme().center();
    QTest::mouseClick(FTete, Qt::LeftButton, {}, t);
    QTest::mouseClick(FTete, Qt::RightButton, {}, t);
    QTest::mouseClick(FTete, Qt::MiddleButton, {}, t);
    QTest::mouseClick(FTete, Qt::RightButton, {}, FTete->ZoneUtilisateur().center());
    // Left gives 1 and right gives -1. The middle button and a right click on the user zone add
    // nothing.
    EXPECT_EQ(FThemes, (QVector<int>{1, -1}));
    QTest::mouseMove(FTete, t);
    EXPECT_EQ(FTete->toolTip(), QStringLiteral("Thème : Classique. Clic : le suivant, clic droit : le précédent."));
    EXPECT_EQ(FTete->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(EnTete, UneAnnonceVideRetireLaPastille)
{
    int annonces = 0;
    FTete->OnAnnonce = [&](QObject*) { ++annonces; };
    // The search box's position without a notice, to check that it comes back exactly there once
    // the notice is removed.
    const int sans = FTete->ZoneRecherche().left();
    FTete->SetAnnonce(QStringLiteral("Version 1.4 disponible"));
    const QRect pastille = FTete->ZoneAnnonce();
    ASSERT_FALSE(pastille.isEmpty());
    EXPECT_EQ(Droite(pastille), FTete->ZoneTheme().left() - 12);
    // The pill takes its place between the search box and the theme button, with gaps of 16 and
    // 12.
    EXPECT_EQ(Droite(FTete->ZoneRecherche()), pastille.left() - 16);
    QTest::mouseMove(FTete, pastille.center());
    EXPECT_EQ(FTete->toolTip(), QStringLiteral("Une version plus récente de Zov Rorade est disponible. Clic : en savoir plus."));
    QTest::mouseClick(FTete, Qt::LeftButton, {}, pastille.center());
    EXPECT_EQ(annonces, 1);
    FTete->SetAnnonce(QString());
    EXPECT_TRUE(FTete->ZoneAnnonce().isEmpty());
    EXPECT_EQ(FTete->ZoneRecherche().left(), sans);
    // The same point is clicked again with the pill gone, and the count must stay at 1.
    QTest::mouseClick(FTete, Qt::LeftButton, {}, pastille.center());
    EXPECT_EQ(annonces, 1);
}

TEST_F(EnTete, LaMeteoSeDessineSelonLeTemps)
{
    EXPECT_TRUE(FTete->ZoneMeteo().isEmpty());
    // The cloud's expected colour is a blend of two theme colours, computed from the current theme
    // so that the test does not depend on fixed values.
    const TColor nuage = Melanger(Couleurs().Surface, Couleurs().TexteFaible, 0.55f);
    // One row per drawing, with the colour expected at a point Dy pixels from the centre of the
    // icon. A negative Dy is above it: the rain and storm clouds are probed 3 pixels higher, the
    // partly cloudy one 4 lower.
    const struct {
        int Code;
        TxTempsQuIlFait Temps;
        bool Dessine;
        TColor Couleur; // below the middle of the icon square by Dy
        int Dy;
    } cas[] = {
        {0, tqSoleil, true, Couleurs().Alerte, 0}, {3, tqNuageux, true, nuage, 0},
        {2, tqPeuNuageux, true, nuage, 4},         {63, tqPluie, true, nuage, -3},
        {99, tqOrage, true, nuage, -3},            {999, tqInconnu, false, Couleurs().Surface, 0},
    };
    for (const auto& c : cas) {
        Publier(c.Code);
        EXPECT_EQ(TxMeteo::Temps(), c.Temps) << c.Code;
        const QRect m = FTete->ZoneMeteo();
        // The zone is reserved even for the unknown code 999; there it stays in the surface
        // colour, with no icon and no temperature.
        ASSERT_FALSE(m.isEmpty()) << c.Code;
        EXPECT_EQ(Droite(m), FTete->ZoneUtilisateur().left() - 10);
        EXPECT_EQ(Droite(FTete->ZoneTheme()), m.left() - 10);
        const QImage image = Capture(FTete);
        // The icon occupies a square as wide as the zone is high, at its left end, so half the
        // height gives its centre both ways.
        const int cx = m.left() + m.height() / 2;
        const int cy = m.top() + m.height() / 2;
        EXPECT_TRUE(Proche(Pixel(image, cx, cy + c.Dy), c.Couleur, 12)) << c.Code;
        // The temperature right of the icon, only with an icon.
        bool texte = false;
        // Reads the middle row from 2 pixels past the icon to the zone's edge. One pixel clearly
        // away from the surface colour is enough to say that text was written.
        for (int x = m.left() + m.height() + 2; x < Droite(m); ++x)
            texte = texte || !Proche(Pixel(image, x, cy), Couleurs().Surface, 30);
        EXPECT_EQ(texte, c.Dessine) << c.Code;
    }
    // These codes go through the conversion alone, without painting. They include the edges of the
    // ranges: 57 is still rain while 58 is unknown, as are 4 and a negative code.
    const struct {
        int Code;
        TxTempsQuIlFait Temps;
    } codes[] = {{1, tqPeuNuageux}, {45, tqBrouillard}, {48, tqBrouillard}, {51, tqPluie}, {57, tqPluie},
                 {67, tqPluie},     {80, tqAverse},     {82, tqAverse},     {71, tqNeige}, {86, tqNeige},
                 {95, tqOrage},     {4, tqInconnu},     {58, tqInconnu},    {-1, tqInconnu}};
    for (const auto& c : codes)
        EXPECT_EQ(xTempsDeCode(c.Code), c.Temps) << c.Code;
}

TEST_F(EnTete, LaZoneUtilisateurEtLesEvenements)
{
    int utilisateurs = 0, demandes = 0;
    FTete->OnUtilisateur = [&](QObject*) { ++utilisateurs; };
    FTete->OnDemande = [&](QObject*) { ++demandes; };
    FTete->Definir(QStringLiteral("Ventes"), QStringLiteral("Devis"));
    FTete->repaint();
    const QRect u = FTete->ZoneUtilisateur();
    EXPECT_EQ(u.width(), 210);
    // The user zone is the anchor of the others: it ends 12 before the right edge, at 1388.
    EXPECT_EQ(Droite(u), 1400 - 12);
    QTest::mouseClick(FTete, Qt::LeftButton, {}, u.center());
    EXPECT_EQ(utilisateurs, 1);
    QTest::mouseClick(FTete, Qt::LeftButton, {}, FTete->ZoneDemande().center());
    EXPECT_EQ(demandes, 1);
    // The right button must do nothing on the request zone, so the count stays at 1.
    QTest::mouseClick(FTete, Qt::RightButton, {}, FTete->ZoneDemande().center());
    EXPECT_EQ(demandes, 1);
    // The avatar's disc in the accent.
    const QImage image = Capture(FTete);
    EXPECT_TRUE(Proche(Pixel(image, Droite(u) - 4 - 15, u.center().y() - 10), Couleurs().Accent, 6));
    // The interval is in milliseconds, so the timer fires every 30 seconds.
    EXPECT_EQ(FTete->Minuteur()->interval(), 30000);
    EXPECT_TRUE(FTete->Minuteur()->isActive());
}

TEST_F(EnTete, LeDernierEnTeteGardeLaMeteo)
{
    // Built after the fixture's header, it takes over the weather: a publication then reaches this
    // one and not FTete.
    auto* autre = new TxEnTete(FFenetre->Vue());
    autre->setGeometry(0, 100, 1400, autre->height());
    autre->show();
    Publier(0);
    EXPECT_FALSE(autre->ZoneMeteo().isEmpty());
    EXPECT_TRUE(FTete->ZoneMeteo().isEmpty());
    // The first one leaving does not cut the second off.
    delete FTete;
    FTete = nullptr;
    TxMeteo::Reinitialiser();
    Publier(3);
    EXPECT_FALSE(autre->ZoneMeteo().isEmpty());
}

} // namespace
