// Keyboard, mouse and selection of the grid over real customers.
#include "tests/ui/lists/support/GrilleEssai.h"

using namespace zov;
using namespace zov::test;

namespace {

using GrilleClavier = GrilleEssai;

// A page down may land on a group heading, which holds no record. The grid then takes the record
// just below it or, when there is none further down, the nearest one above.
TEST_F(GrilleClavier, PageSuivanteSurUnGroupeVaALaLigneDessousSinonAuDessus)
{
    Lire(2000);
    Grille->RegrouperPar(QStringLiteral("VILLE"));
    ASSERT_TRUE(Grille->Regroupe());
    const int v = Grille->LignesVisibles();
    const int n = Grille->NbLignesAffichees();
    int depart = -1;
    // Looks for a record whose row one page lower is a heading. With 15 visible rows and a heading
    // at display row 19, the start is row 4 and the expected arrival row 20; the bound on n makes
    // sure that row exists.
    for (int r = 0; r + v + 1 < n && depart < 0; ++r)
        if (Grille->LigneDeAffichage(r) >= 0 && Grille->GroupeDeAffichage(r + v) >= 0)
            depart = r;
    ASSERT_GE(depart, 0);
    Grille->AllerA(Grille->LigneDeAffichage(depart));
    Touche(Qt::Key_PageDown);
    EXPECT_EQ(Grille->LigneCourante(), Grille->LigneDeAffichage(depart + v + 1));

    // Only the first group open: nothing below, the nearest record above.
    Grille->ReplierTout();
    // The display is now the first heading, its records, then headings alone. From Fin - 2 a page
    // down goes past the group, and the way back up ends on Fin, which is the group's last record
    // and not one past it.
    Grille->BasculerGroupe(0);
    const TxGroupeListe premier = Source->Groupe(0);
    Grille->AllerA(premier.Fin - 2);
    Touche(Qt::Key_PageDown);
    EXPECT_EQ(Grille->LigneCourante(), premier.Fin);
}

// A read makes row 0 current without making it the start of a range, so the first Shift+Down
// chooses row 1 alone and not rows 0 to 1.
TEST_F(GrilleClavier, MajBasSansAncreChoisitLaLigneSeule)
{
    Lire(50);
    ASSERT_EQ(Grille->LigneCourante(), 0);
    Touche(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Grille->LigneCourante(), 1);
    EXPECT_EQ(Grille->NbSelection(), 1);
    EXPECT_TRUE(Grille->EstSelectionnee(1));
    // After a plain click the range runs from the clicked row.
    Clic(Rangee(4));
    // Two steps from the clicked row 4 give rows 4, 5 and 6.
    Touche(Qt::Key_Down, Qt::ShiftModifier);
    Touche(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Grille->NbSelection(), 3);
    EXPECT_TRUE(Grille->EstSelectionnee(4) && Grille->EstSelectionnee(6));
}

// The current row and the selection are separate: Ctrl+Down takes the first from 2 to 4 while the
// second stays on row 2, then Ctrl+Space adds or removes the row arrived at.
TEST_F(GrilleClavier, CtrlBasDeplaceSansChoisirEtCtrlEspaceBascule)
{
    Lire(50);
    Clic(Rangee(2));
    Touche(Qt::Key_Down, Qt::ControlModifier);
    Touche(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Grille->LigneCourante(), 4);
    EXPECT_EQ(Grille->NbSelection(), 1);
    EXPECT_TRUE(Grille->EstSelectionnee(2));
    Touche(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Grille->NbSelection(), 2);
    EXPECT_TRUE(Grille->EstSelectionnee(4));
    Touche(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(Grille->EstSelectionnee(4));
    // Escape empties a selection, then is left to the parent.
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent by hand because the test needs to read afterwards whether the grid accepted the event,
    // which QTest::keyClick does not tell.
    QCoreApplication::sendEvent(Grille, &echap);
    EXPECT_TRUE(echap.isAccepted());
    EXPECT_EQ(Grille->NbSelection(), 0);
    QKeyEvent encore(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Grille, &encore);
    EXPECT_FALSE(encore.isAccepted());
}

// The selection follows the customers and not the row numbers: rows filtered out still count, and
// are found chosen again once the filter goes.
TEST_F(GrilleClavier, UneSelectionFiltreeResteCompteeEtRevient)
{
    Lire(30);
    Clic(Rangee(0));
    Clic(Rangee(2), Qt::ShiftModifier);
    ASSERT_EQ(Grille->NbSelection(), 3);
    // Keeps C000010 to C000019, ten rows. Row 0 is now C000010, which was never chosen, while the
    // three chosen customers are out of sight.
    Source->Colonne(QStringLiteral("CODE"))->Filtre = QStringLiteral("C00001");
    Grille->Rafraichir();
    ASSERT_EQ(Source->NbLignesLues(), 10);
    EXPECT_EQ(Grille->NbSelection(), 3);
    EXPECT_FALSE(Grille->EstSelectionnee(0));
    Grille->ViderFiltres();
    EXPECT_EQ(Source->NbLignesLues(), 30);
    EXPECT_TRUE(Grille->EstSelectionnee(0) && Grille->EstSelectionnee(1) && Grille->EstSelectionnee(2));
}

// Collapsing hides the current record without changing it: it has no display row any more, hence
// -1, and Down leaves from there for the first record of the next group.
TEST_F(GrilleClavier, ReplierLeGroupeCourantGardeSaLigne)
{
    Lire(200);
    Grille->RegrouperPar(QStringLiteral("VILLE"));
    const TxGroupeListe g0 = Source->Groupe(0);
    Grille->AllerA(g0.Debut + 3);
    // Scrolled to the top so that display row 0, the first group's heading, is under the click.
    Grille->SetPremiereLigne(0);
    Clic(Rangee(0));
    EXPECT_TRUE(Grille->EstReplie(g0.Chemin));
    EXPECT_EQ(Grille->LigneCourante(), g0.Debut + 3);
    EXPECT_EQ(Grille->AffichageDeLigne(g0.Debut + 3), -1);
    Touche(Qt::Key_Down);
    EXPECT_EQ(Grille->LigneCourante(), Source->Groupe(1).Debut);
}

TEST_F(GrilleClavier, DoubleClicSousLaDerniereLigneActiveLaCourante)
{
    Lire(5);
    Clic(Rangee(3));
    // Only five rows exist, so display row 8 is empty space, yet still inside the data zone as the
    // two checks confirm. The double click there acts as Return does on current row 3.
    const QPoint dessous = Rangee(8);
    ASSERT_EQ(Grille->LigneSous(dessous.y()), -1);
    ASSERT_TRUE(Grille->ZoneDonnees().contains(dessous));
    Souris(QEvent::MouseButtonDblClick, dessous);
    EXPECT_EQ(Activees, QVector<int>{3});
    Touche(Qt::Key_Return);
    EXPECT_EQ(Activees, (QVector<int>{3, 3}));
}

// A click on the row cut by the bottom edge chooses it where it stands: the
// row under the mouse stays the same for a second click; the keyboard still
// brings the current row into view.
TEST_F(GrilleClavier, UnClicSurLaLigneCoupeeNeDefilePas)
{
    Lire(50);
    const int h = Grille->HauteurLigne();
    // Leaves exactly half a row at the bottom: with rows of 24 and a zone of 370, the rest is 10,
    // so the grid grows by 12 - 10 = 2 and 372 leaves 12.
    Grille->resize(Grille->width(), Grille->height() + h / 2 - Grille->ZoneDonnees().height() % h);
    ASSERT_EQ(Grille->ZoneDonnees().height() % h, h / 2);
    // LignesVisibles counts whole rows, so from an unscrolled top it is also the index of the cut
    // one.
    const int coupee = Grille->LignesVisibles();
    // A quarter of a row down, inside the half that shows.
    const QPoint p(60, Grille->ZoneDonnees().y() + coupee * h + h / 4);
    ASSERT_EQ(Grille->LigneSous(p.y()), coupee);
    Clic(p);
    EXPECT_EQ(Grille->LigneCourante(), coupee);
    EXPECT_EQ(Grille->PremiereLigne(), 0);
    EXPECT_EQ(Grille->LigneSous(p.y()), coupee);
    Clic(p, Qt::ControlModifier);
    EXPECT_EQ(Grille->PremiereLigne(), 0);
    EXPECT_FALSE(Grille->EstSelectionnee(coupee));
    Touche(Qt::Key_Down);
    EXPECT_EQ(Grille->LigneCourante(), coupee + 1);
    // The new current row must show whole: with 15 whole rows, row 16 becomes the last one when
    // the view starts at row 2.
    EXPECT_EQ(Grille->PremiereLigne(), 2);
}

// Needs no source. The setters and AppliquerOptions keep the same bounds: 1 or 2 lines per record
// and no negative count of frozen columns.
TEST_F(GrilleClavier, LesOptionsSontBornees)
{
    Grille->SetLignesParEnregistrement(5);
    EXPECT_EQ(Grille->LignesParEnregistrement(), 2);
    Grille->SetColonnesFigees(-3);
    EXPECT_EQ(Grille->ColonnesFigees(), 0);
    TxOptionsListe o;
    o.ColonnesFigees = -1;
    o.LignesParEnregistrement = 0;
    o.AvecTotaux = true;
    Grille->AppliquerOptions(o);
    EXPECT_EQ(Grille->LireOptions().ColonnesFigees, 0);
    EXPECT_EQ(Grille->LireOptions().LignesParEnregistrement, 1);
    EXPECT_TRUE(Grille->AvecTotaux());
}

} // namespace
