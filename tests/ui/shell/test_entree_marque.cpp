// The notice of a dossier being upgraded, on instances given by the test,
// and the brand panel's layout.
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/shell/EntreeMiseANiveau.h"
#include "ui/shell/PanneauMarque.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

// SurCePoste is not a parameter and keeps its default; a test that needs it sets it on the result.
TxFenetreOuverte Instance(const char* hote, quint32 pid, bool miseANiveau, bool memeHote, const char* poste = "")
{
    TxFenetreOuverte f;
    f.Hote = QString::fromLatin1(hote);
    f.Pid = pid;
    f.MiseANiveau = miseANiveau;
    f.MemeHote = memeHote;
    f.Poste = QString::fromLatin1(poste);
    return f;
}

class EntreeMiseANiveau : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is read from FInstances at each call, so a test may change it between two
        // reads, and FLectures tells how many took place. The hook captures the fixture, hence its
        // removal in TearDown.
        SurLireFenetresOuvertes = [this] {
            ++FLectures;
            return FInstances;
        };
        // Process 42 is the one that has a window to go back to; any other pid is treated as
        // having none.
        SurFenetreDuProcessus = [](quint32 pid) { return pid == 42; };
    }
    void TearDown() override
    {
        SurLireFenetresOuvertes = nullptr;
        SurFenetreDuProcessus = nullptr;
    }
    QVector<TxFenetreOuverte> FInstances;
    int FLectures = 0;
    TxRepondeur FBoites;
};

TEST_F(EntreeMiseANiveau, LaSecondeSurCePosteEstCelleDontOnParle)
{
    // Both are upgrading. The second is on this host and has a window, so the notice must be about
    // it although it comes later in the list.
    FInstances = {Instance("atelier", 7, true, false, "ATELIER"), Instance("ici", 42, true, true)};
    FBoites.Cliquer(QStringLiteral("Fermer"));
    // Starts at true to prove that ControlerEntree writes false itself and does not merely leave
    // the variable alone.
    bool quitter = true;
    EXPECT_FALSE(ControlerEntree(quitter));
    EXPECT_FALSE(quitter);
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Ce dossier est en cours de mise à niveau sur ce poste.")));
    // Taking it over closes the login.
    FBoites.Cliquer(QStringLiteral("Reprendre la fenêtre ouverte"));
    // Entry is refused both times; it is quitter that tells a closed notice from a window taken
    // over.
    EXPECT_FALSE(ControlerEntree(quitter));
    EXPECT_TRUE(quitter);
}

TEST_F(EntreeMiseANiveau, AilleursOnReessaieJusquALaFin)
{
    // On this machine but without a window: elsewhere for the notice.
    FInstances = {Instance("ici", 9, true, true, "COMPTOIR"), Instance("ici", 42, false, true)};
    FBoites.Puis([this](QDialog* d) {
        // The flag is cleared while the notice is up, so pressing Réessayer makes a second read
        // that finds no upgrade. That is why entry is allowed and FLectures ends at 2.
        FInstances[0].MiseANiveau = false; // the upgrade ended meanwhile
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == QStringLiteral("Réessayer"))
                return b->ModalResult();
        return int(mrCancel);
    });
    bool quitter = true;
    EXPECT_TRUE(ControlerEntree(quitter));
    EXPECT_FALSE(quitter);
    EXPECT_EQ(FLectures, 2);
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Ce dossier est en cours de mise à niveau sur le poste COMPTOIR.")));
}

TEST(EntreeMiseANiveauChoix, LePremierSaufUnSurCePosteApres)
{
    auto a = Instance("a", 1, true, false), b = Instance("b", 2, true, true), c = Instance("c", 3, false, true);
    b.SurCePoste = true;
    EXPECT_EQ(InstanceEnMiseANiveau({c}), -1);
    // c is skipped as it is not upgrading, and b at index 2 wins over a because it is marked
    // SurCePoste.
    EXPECT_EQ(InstanceEnMiseANiveau({c, a, b}), 2);
    EXPECT_EQ(InstanceEnMiseANiveau({b, a}), 0);
    b.SurCePoste = false;
    // Without that mark the first upgrading instance wins, even though b still has MemeHote set.
    EXPECT_EQ(InstanceEnMiseANiveau({a, b}), 0);
}

TEST(EntreeMiseANiveauPrise, UneInstanceQuiEcouteAUneFenetre)
{
    // The test process plays the instance itself: its own pid has a window between EcouterReprise
    // and ArreterReprise, and none before or after.
    const quint32 moi = quint32(::getpid());
    EXPECT_FALSE(FenetreDuProcessus(moi));
    EXPECT_FALSE(FenetreDuProcessus(0));
    EcouterReprise();
    EXPECT_TRUE(FenetreDuProcessus(moi));
    EXPECT_TRUE(ReprendreFenetre(moi));
    ArreterReprise();
    EXPECT_FALSE(FenetreDuProcessus(moi));
}

TEST(PanneauMarque, LesArgumentsPartentA180Et42DEcart)
{
    TxPanneauMarque p;
    p.resize(400, 600);
    p.SetArguments({QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
    // The default positions are scaled to the widget's resolution, so the expected values are
    // scaled the same way.
    const int ppp = PixelsParPouce(&p);
    EXPECT_EQ(p.RectArgument(0).top(), Echelle(180, ppp));
    EXPECT_EQ(p.RectArgument(1).top() - p.RectArgument(0).top(), Echelle(42, ppp));
    EXPECT_EQ(p.RectArgument(0).height(), Echelle(38, ppp));
    p.SetDebutArguments(300);
    p.SetEspacementArguments(30);
    // Values given through the setters are expected as they are, unscaled: 300 + 2 * 30 = 360.
    EXPECT_EQ(p.RectArgument(2).top(), 360);
    p.SetTitre(QStringLiteral("Rorade"));
    EXPECT_EQ(p.TexteMarque(), QStringLiteral("Rorade"));
    p.SetAccentTitre(QStringLiteral("Zov"));
    // The accent is placed before the title with a space between, although it was set after it.
    EXPECT_EQ(p.TexteMarque(), QStringLiteral("Zov Rorade"));
}

TEST(PanneauMarque, SeulLeBoutonGaucheDeplace)
{
    QWidget fenetre;
    fenetre.resize(600, 400);
    auto* p = new TxPanneauMarque(&fenetre);
    p->setGeometry(0, 0, 300, 400);
    fenetre.show();
    QApplication::processEvents();
    const QPoint avant = fenetre.pos();
    QTest::mousePress(p, Qt::RightButton, {}, QPoint(10, 10));
    // A drag of 50 pixels each way with the right button must leave the window where it was.
    QTest::mouseMove(p, QPoint(60, 60));
    QTest::mouseRelease(p, Qt::RightButton, {}, QPoint(60, 60));
    EXPECT_EQ(fenetre.pos(), avant);
    // Not movable: even the left button must not start a move.
    p->SetDeplacable(false);
    QTest::mousePress(p, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(p->DeplacementManuel());
    QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(10, 10));
    p->SetDeplacable(true);
    // Offscreen, the platform refuses the system move: the panel moves it.
    QTest::mousePress(p, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(p->DeplacementManuel());
}

} // namespace
