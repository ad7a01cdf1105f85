// The grid over a real list: reading at once and in the background, the
// current row placed after a read, following the end, a freed source.
#include "data/reference/FormatMonnaie.h"
#include "tests/ui/lists/support/GrilleEssai.h"

#include <QPainter>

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
    ASSERT_NO_FATAL_FAILURE(PartirDeClients(60000));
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
    ASSERT_NO_FATAL_FAILURE(PartirDeClients(60000));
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

namespace {

// Counts the paints a widget receives, and those made once rows were read.
class TxPeintures : public QObject {
public:
    TxPeintures(QWidget* w, const TxSourceListe& source) : FW(w), FSource(source) { w->installEventFilter(this); }
    ~TxPeintures() override { FW->removeEventFilter(this); }
    int N = 0, AvecLignes = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++N;
            if (FSource.NbLignesLues() > 0)
                ++AvecLignes;
        }
        return false;
    }

private:
    QWidget* FW;
    const TxSourceListe& FSource;
};

// Keys that keep coming once the first page is painted change only the
// count under it, said as a floor then exactly: the rows are painted once,
// the footer's strip alone again, however many keys come.
TEST_F(GrilleLecture, LesLignesSePeignentUneFoisPendantQueLesClesArrivent)
{
    ASSERT_NO_FATAL_FAILURE(PartirDeClients(60000));
    Attacher(true);
    Grille->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get()));
    QCoreApplication::processEvents();
    TxPeintures grille(Grille, *Source), pied(Grille->Pied(), *Source);
    Grille->Rafraichir();
    ASSERT_TRUE(Attendre([this] { return Source->NbLignesLues() > 0; }));
    ASSERT_TRUE(Source->LectureEnCours()) << "lecture trop rapide pour l'essai";
    ASSERT_TRUE(AttendreFin());
    QCoreApplication::processEvents();
    EXPECT_EQ(grille.AvecLignes, 1) << grille.N << " peintures en tout";
    EXPECT_GT(pied.AvecLignes, 0);
    QString gauche, droite;
    Grille->TextesPied(gauche, droite);
    EXPECT_TRUE(gauche.startsWith(FormaterNombre(60000, 0) + u' ')) << qPrintable(gauche);
    // The strip shows what the grid would paint there itself.
    const QImage vue = Capture(Grille);
    QImage seule(Grille->size(), QImage::Format_RGB32);
    seule.fill(Qt::black);
    {
        QPainter p(&seule);
        Grille->Peindre(p);
    }
    const QRect zone = Grille->ZonePied();
    EXPECT_EQ(vue.copy(zone), seule.convertToFormat(QImage::Format_ARGB32).copy(zone));
}

} // namespace
