/*
 * Checks the small controls by driving them with real or hand-made events in a test window, then
 * reading their state, geometry and painted pixels: check box, link, gauge, figure card and
 * heading list, plus the quantity formatter. Colours are compared within a tolerance against the
 * current theme, so no shade is written here. Where events matter, the handlers append to a list
 * or a counter, which shows both what fired and what stayed silent.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/PetitsControles.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

TEST(Case, EvenementsDansLOrdre)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* c = new TZov_Case(fenetre.Vue());
    c->SetLibelle(QStringLiteral("Actif"));
    c->show();
    QStringList vus;
    c->OnChange = [&](QObject*) { vus << QStringLiteral("change"); };
    c->OnClick = [&](QObject*) { vus << QStringLiteral("click"); };
    // The box starts unticked, so this changes nothing and must fire nothing.
    c->SetCoche(false);
    EXPECT_TRUE(vus.isEmpty());
    // A change made by the program fires OnChange but not OnClick.
    c->SetCoche(true);
    EXPECT_EQ(vus, QStringList{"change"});
    vus.clear();
    // x = 40 lies on the label, past the box, which ends at 19: the label toggles too. OnChange
    // comes first, so an OnClick handler already sees the new state.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(40, 11));
    EXPECT_EQ(vus, (QStringList{"change", "click"}));
    EXPECT_FALSE(c->Coche());
    EXPECT_TRUE(c->hasFocus());
    vus.clear();
    // The space bar toggles without OnClick; code that must follow each change belongs in
    // OnChange.
    QTest::keyClick(c, Qt::Key_Space);
    EXPECT_EQ(vus, QStringList{"change"});
    EXPECT_TRUE(c->Coche());
}

TEST(Case, GeometrieEtPeinture)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* c = new TZov_Case(fenetre.Vue());
    c->show();
    // Wherever the pointer was left, not over the box.
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(c, &sortie);
    EXPECT_EQ(c->height(), 22);
    // The box is 16 px high, centred in 22: (22 - 16) / 2 leaves 3 px above. The lower edge is
    // taken as top + height, 19, because QRect::bottom() gives one less.
    const QRect boite = c->RectCase();
    EXPECT_EQ(boite.top(), 3);
    EXPECT_EQ(boite.top() + boite.height(), 19);
    EXPECT_EQ(boite.left(), 3);
    // Unticked: white inside; ticked: the accent.
    EXPECT_TRUE(Proche(Pixel(Capture(c), boite.left() + 3, boite.top() + 3), Couleurs().Surface, 4));
    c->SetCoche(true);
    EXPECT_TRUE(Proche(Pixel(Capture(c), boite.left() + 3, boite.top() + 3), Couleurs().Accent, 4));
    c->SetCocheADroite(true);
    // On the right the same 3 px margin is kept, mirrored: the width less 3, less the 16 of the
    // box.
    EXPECT_EQ(c->RectCase().left(), c->width() - 3 - 16);
    // The focus ring lies 2 px outside the box, faded.
    c->SetCocheADroite(false);
    c->SetCoche(false);
    c->setFocus();
    // Sampled 2 px above the box. A colour that is neither the background nor the full accent
    // shows that a ring is there and that it is faded.
    const TColor anneau = Pixel(Capture(c), boite.center().x(), boite.top() - 2);
    EXPECT_FALSE(Proche(anneau, Couleurs().Fond, 6));
    EXPECT_FALSE(Proche(anneau, Couleurs().Accent, 6));
}

TEST(Lien, Largeur)
{
    TxEtatUi etat;
    TZov_Lien lien;
    EXPECT_EQ(lien.size(), QSize(120, 18));
    lien.AjusterLargeur();
    // An empty text still leaves 2 px, not 0.
    EXPECT_EQ(lien.width(), 2);
    lien.SetTexte(QStringLiteral("Voir la fiche"));
    EXPECT_EQ(lien.width(), 2) << "the width stays";
    // The width follows the text only when asked, so a caller that changes the text has to call
    // this again.
    lien.AjusterLargeur();
    EXPECT_GT(lien.width(), 40);
}

TEST(Jauge, Avancer)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* j = new TZov_Jauge(fenetre.Vue());
    j->show();
    // A total of 0 gives neither bar nor text, whatever the position.
    j->Avancer(5, 0);
    EXPECT_TRUE(j->RectBarre().isEmpty());
    EXPECT_EQ(j->TexteAffiche(), QString());
    // Past the total the bar stops at the full width, but the text keeps the real count, 7 / 4.
    j->Avancer(7, 4);
    EXPECT_EQ(j->RectBarre().width(), j->width());
    EXPECT_EQ(j->TexteAffiche(), QStringLiteral("7 / 4"));
    j->Avancer(1, 100);
    EXPECT_TRUE(j->RectBarre().isEmpty()) << "below 6 px";
    // A negative position is brought back to 0 in the stored value, not just in the drawing.
    j->Avancer(-3, 10);
    EXPECT_EQ(j->Position(), 0);
    j->Avancer(1234, 5000);
    EXPECT_EQ(j->TexteAffiche(), QStringLiteral("1\u00A0234 / 5\u00A0000"));
    // A text of its own replaces the count but leaves the bar alone: 1234 of 5000 fills about a
    // quarter, so x = 10 falls on the bar and x = 190 on the track.
    j->SetTexte(QStringLiteral("Envoi"));
    EXPECT_EQ(j->TexteAffiche(), QStringLiteral("Envoi"));
    const QImage image = Capture(j);
    EXPECT_TRUE(Proche(Pixel(image, 10, 3), Couleurs().AccentPale, 4));
    EXPECT_TRUE(Proche(Pixel(image, 190, 3), Couleurs().SurfaceSurvol, 4));
}

TEST(CarteKpi, SurvolSeulementAvecCible)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* carte = new TZov_CarteKpi(fenetre.Vue());
    carte->Definir(QStringLiteral("Ventes"), QStringLiteral("12 400 €"), QStringLiteral("Ce mois"), 0xE7BF,
                   TxTonKpi::tkPositif);
    carte->show();
    // Sent by hand, so the result does not depend on where the real pointer is.
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(carte, &entree);
    EXPECT_FALSE(carte->Survol());
    EXPECT_EQ(carte->cursor().shape(), Qt::ArrowCursor);
    // The target key is what makes the card react. The card is entered again after it is set, as
    // the first entry was ignored.
    carte->SetCleCible(QStringLiteral("VENTES.FACTURES"));
    QCoreApplication::sendEvent(carte, &entree);
    EXPECT_TRUE(carte->Survol());
    EXPECT_EQ(carte->cursor().shape(), Qt::PointingHandCursor);
    // The hover outline takes the tone colour.
    const QImage image = Capture(carte);
    EXPECT_TRUE(Proche(Pixel(image, 3, carte->height() / 2), Couleurs().Succes, 30));
}

TEST(FormaterQuantite, Decimales)
{
    // Min is the least number of decimals and four is the most: 1.23456 rounds to 1,2346, and a
    // Min of 6 gives 3,0000. A Min of -1 acts as 0. Zeros beyond Min are dropped, and rounding
    // hides the binary remainder of 0.1 + 0.2.
    const struct {
        double Valeur;
        int Min;
        const char* Attendu;
    } cas[] = {
        {2.5, 0, "2,5"}, {2, 0, "2"}, {2, 2, "2,00"}, {1.23456, 0, "1,2346"}, {1234.5, -1, "1\u00A0234,5"},
        {-0.5, 0, "-0,5"}, {1234567, 0, "1\u00A0234\u00A0567"}, {0.1 + 0.2, 0, "0,3"}, {3, 6, "3,0000"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FormaterQuantite(c.Valeur, c.Min), QString::fromUtf8(c.Attendu)) << c.Valeur << " " << c.Min;
    // What is not a number gives an empty text, not "nan".
    EXPECT_EQ(FormaterQuantite(std::nan(""), 0), QString());
}

// ----- Heading list -------------------------------------------------------

QVector<TxEntreeArbre> Entrees()
{
    // Rows 0 and 3 are headings, 1 and 2 entries. The last row is a heading on purpose: the tests
    // below look at what happens when there is no entry after it.
    return {{true, QStringLiteral("GEN"), QStringLiteral("Général"), 0xE713},
            {false, QStringLiteral("AFF"), QStringLiteral("Affichage"), 0},
            {false, QStringLiteral("IMP"), QStringLiteral("Impression"), 0},
            {true, QStringLiteral("FIN"), QStringLiteral("Fin"), 0xE825}};
}

TEST(ArbreThemes, RubriquesEtEntrees)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* a = new TxArbreThemes(fenetre.Vue());
    a->setGeometry(10, 10, 220, 200);
    a->show();
    int selections = 0;
    a->OnSelection = [&](QObject*) { ++selections; };
    // With headings alone there is nothing to select, so keys and clicks leave the index at -1 and
    // fire nothing.
    a->Definir({{true, QStringLiteral("A"), QStringLiteral("Seule"), 0}, {true, QStringLiteral("B"), QStringLiteral("Rubrique"), 0}});
    EXPECT_EQ(a->PremierTheme(), -1);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Home);
    QTest::keyClick(a, Qt::Key_End);
    // Rows are 30 px high and start 6 px down, so 6 + 15 is the middle of the first one.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 6 + 15));
    EXPECT_EQ(a->Index(), -1);
    EXPECT_EQ(selections, 0);

    a->Definir(Entrees());
    EXPECT_EQ(a->PremierTheme(), 1);
    a->Choisir(QStringLiteral("fin"));
    EXPECT_EQ(a->Index(), -1) << "a heading's code";
    // A click on a heading selects the first entry below it.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 6 + 15));
    EXPECT_EQ(a->CodeChoisi(), QStringLiteral("AFF"));
    EXPECT_EQ(selections, 1);
    // Already the selected row, so no event.
    a->SetIndex(1);
    EXPECT_EQ(selections, 1);
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_EQ(a->Index(), 2);
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_EQ(a->Index(), 2) << "nothing past the end";
    // The last row is a heading: nothing selected, with the event.
    a->SetIndex(3);
    EXPECT_EQ(a->Index(), -1);
    // The click on the heading, the first Down and this loss of the selection make three; the
    // second Down changed nothing and fired nothing.
    EXPECT_EQ(selections, 3);
    // y = 3 lies in the margin above the first row.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(20, 3));
    EXPECT_EQ(a->Index(), -1);
    // End stops on the last entry, row 2, not on the heading after it.
    QTest::keyClick(a, Qt::Key_End);
    EXPECT_EQ(a->Index(), 2);
    // 6 + 4 * 30 = 126 is the first pixel below the fourth row, so it belongs to none.
    EXPECT_EQ(a->IndiceAuPoint(6 + 4 * 30), -1);
}

TEST(ArbreThemes, TeinteSansContourHorsFocus)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* a = new TxArbreThemes(fenetre.Vue());
    a->setGeometry(10, 10, 220, 200);
    // Present only to take the focus, as the outline of the selected row depends on it.
    auto* autre = new TZov_Case(fenetre.Vue());
    autre->move(300, 10);
    a->show();
    autre->show();
    a->Definir(Entrees());
    a->SetIndex(1);
    const QRect r = a->RectRangee(1);
    // Two samples: one on the very edge, where the outline would be, and one well inside the tint.
    const QPoint bord(r.left(), r.center().y());
    const QPoint dedans(r.left() + 10, r.top() + 3);
    a->setFocus();
    QImage image = Capture(a);
    // The edge pixel: the outline with the focus, the anti-aliased tint
    // alone without.
    EXPECT_FALSE(Proche(Pixel(image, bord.x(), bord.y()), Couleurs().AccentPale, 12)) << "outlined";
    autre->setFocus();
    image = Capture(a);
    EXPECT_TRUE(Proche(Pixel(image, bord.x(), bord.y()), Couleurs().AccentPale, 12));
    EXPECT_TRUE(Proche(Pixel(image, dedans.x(), dedans.y()), Couleurs().AccentPale, 3));
}

} // namespace
