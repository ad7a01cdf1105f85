// The grid over a real list: reading at once and in the background, the
// current row placed after a read, following the end, a freed source.
#include "data/reference/FormatMonnaie.h"
#include "tests/ui/lists/support/GrilleEssai.h"

using namespace zov;
using namespace zov::test;

namespace {

using GrilleLecture = GrilleEssai;

TEST_F(GrilleLecture, UneListeVideNeTraiteAucuneTouche)
{
    for (const bool fond : {false, true}) {
        Attacher(fond);
        Annonces.clear();
        Finies = 0;
        Grille->Rafraichir();
        if (fond) {
            EXPECT_TRUE(Annonces.isEmpty()) << "annoncée à la fin seulement";
            ASSERT_TRUE(AttendreFin());
        }
        EXPECT_EQ(Annonces, QVector<int>{-1});
        EXPECT_EQ(Grille->LigneCourante(), -1);
        EXPECT_EQ(Finies, fond ? 1 : 0);
        for (int t : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5, Qt::Key_Down}) {
            QKeyEvent e(QEvent::KeyPress, t, Qt::NoModifier);
            QCoreApplication::sendEvent(Grille, &e);
            EXPECT_FALSE(e.isAccepted()) << t;
        }
        EXPECT_TRUE(Activees.isEmpty());
        EXPECT_EQ(Annonces.size(), 1) << "F5 n'a rien relu";
    }
}

TEST_F(GrilleLecture, UneRelectureRameneLaMemeCle)
{
    CreerClientsEssai(3000);
    for (const bool fond : {false, true}) {
        Attacher(fond);
        Grille->Rafraichir();
        ASSERT_TRUE(AttendreFin());
        Grille->AllerA(40);
        const QString cle = Grille->CleCourante();
        Grille->Rafraichir();
        ASSERT_TRUE(AttendreFin());
        EXPECT_EQ(Grille->LigneCourante(), 40) << fond;
        EXPECT_EQ(Grille->CleCourante(), cle);
    }
}

TEST_F(GrilleLecture, FinPendantUneLectureDeFondSuitLaDerniereLigne)
{
    CreerClientsEssai(60000);
    Attacher(true);
    Grille->Rafraichir();
    ASSERT_TRUE(Attendre([this] { return Source->NbLignesLues() > 0; }));
    ASSERT_TRUE(Source->LectureEnCours()) << "lecture trop rapide pour l'essai";
    Touche(Qt::Key_End);
    EXPECT_TRUE(Grille->SuitLaFin());
    ASSERT_TRUE(AttendreFin());
    EXPECT_EQ(Grille->LigneCourante(), 59999);
    EXPECT_FALSE(Grille->SuitLaFin());
    EXPECT_EQ(Finies, 1);

    // Another key stops following.
    Grille->Rafraichir();
    ASSERT_TRUE(Attendre([this] { return Source->NbLignesLues() > 0; }));
    Touche(Qt::Key_End);
    Touche(Qt::Key_Up);
    EXPECT_FALSE(Grille->SuitLaFin());
    ASSERT_TRUE(AttendreFin());
    EXPECT_LT(Grille->LigneCourante(), 59999);
    EXPECT_EQ(Finies, 2);

    // The user moves before the awaited key comes back: the grid stays
    // where he is.
    Grille->AllerA(59000);
    Grille->Rafraichir();
    ASSERT_TRUE(Attendre([this] { return Source->NbLignesLues() > 0; }));
    ASSERT_TRUE(Source->LectureEnCours());
    Touche(Qt::Key_Down);
    ASSERT_TRUE(AttendreFin());
    EXPECT_EQ(Grille->LigneCourante(), 1);
}

// Once rows are painted, a key read later never moves the view (a sort
// that sends the current row to the last page); the count still coming
// is said as a floor, then exactly.
TEST_F(GrilleLecture, LaVueNeBougePlusUneFoisSesLignesPeintes)
{
    CreerClientsEssai(60000);
    Attacher(true);
    Grille->Rafraichir();
    ASSERT_TRUE(AttendreFin());
    Grille->AllerA(59000);
    Grille->Rafraichir();
    ASSERT_TRUE(Attendre([this] { return Source->NbLignesLues() > 0; }));
    ASSERT_TRUE(Source->LectureEnCours()) << "lecture trop rapide pour l'essai";
    Capture(Grille);
    QString gauche, droite;
    Grille->TextesPied(gauche, droite);
    EXPECT_TRUE(gauche.startsWith(QStringLiteral("Plus de "))) << qPrintable(gauche);
    const int premiere = Grille->PremiereLigne();
    ASSERT_TRUE(AttendreFin());
    EXPECT_EQ(Grille->PremiereLigne(), premiere);
    EXPECT_LT(Grille->LigneCourante(), 59000);
    Grille->TextesPied(gauche, droite);
    EXPECT_TRUE(gauche.startsWith(FormaterNombre(60000, 0) + u' ')) << qPrintable(gauche);
}

TEST_F(GrilleLecture, UneSourceLibereePendantLaLectureEstOubliee)
{
    CreerClientsEssai(30000);
    Attacher(true);
    Grille->Rafraichir();
    ASSERT_TRUE(Grille->MinuterieActive());
    Source.reset();
    EXPECT_EQ(Grille->Source(), nullptr);
    EXPECT_FALSE(Grille->MinuterieActive());
    QTest::qWait(20);
    Capture(Grille);
}

} // namespace
