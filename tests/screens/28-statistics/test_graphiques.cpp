// The charts as painted: bar colours and the 1 px line of a negative value,
// the growth fraction, the curve's scale, the part colours, and the ring's
// four layouts in a card with their hit zones.
#include "screens/28-statistics/Graphiques.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Counts the paint events of the widgets it is installed on, all in the same N, so a test can tell
// whether a setter asked for a repaint.
class CompteurPeintures : public QObject {
public:
    int N = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++N;
        // False lets the event go on to the widget, which paints as usual.
        return false;
    }
};

// Fixes the density at 96 pixels per inch, so that the distances in pixels below hold on any
// display.
class Graphiques : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxFenetreEssai FFenetre{900, 600};
    void SetUp() override { ForcerPixelsParPouce(96); }
    void TearDown() override { ForcerPixelsParPouce(0); }
    static QVector<Monnaie> Montants(std::initializer_list<double> v)
    {
        QVector<Monnaie> r;
        for (double d : v)
            r << Monnaie::DepuisDouble(d);
        return r;
    }
};

TEST_F(Graphiques, BarresDerniereEnAccentEtLigneDUnPixelPourUnNegatif)
{
    auto* b = new TZov_Barres(FFenetre.Vue());
    b->setGeometry(0, 0, 400, 200);
    b->Definir(Montants({100, -50, 0, 200}), {"jan", "fév", "mar", "avr"}, QStringLiteral("€"));
    b->show();
    const QImage img = Capture(b);
    const QRect t = b->RectTrace();
    // QRect::bottom() is the last row inside the rectangle, so bas is the first row under the
    // plot. The base line fills bas - 1, and bas - 2 is the lowest row where a bar can show.
    const int bas = t.bottom() + 1;
    auto centre = [&](int i) { return b->RectBarre(i).center().x(); };
    EXPECT_TRUE(Proche(Pixel(img, centre(3), bas - 10), Couleurs().Accent));
    // The last bar has the plain accent colour; the earlier ones take this mix of surface and
    // accent.
    const TColor pale = Melanger(Couleurs().Surface, Couleurs().Accent, 0.55f);
    EXPECT_TRUE(Proche(Pixel(img, centre(0), bas - 10), pale));
    // The negative bar: a line one pixel above the base line, nothing above it.
    EXPECT_TRUE(Proche(Pixel(img, centre(1), bas - 2), pale));
    EXPECT_TRUE(Proche(Pixel(img, centre(1), bas - 3), Couleurs().Surface));
    // A zero value draws nothing over the base line.
    EXPECT_TRUE(Proche(Pixel(img, centre(2), bas - 2), Couleurs().Surface));
    // The height of a negative bar is 0 all the same: its one pixel comes from the painting, not
    // from the computed height.
    EXPECT_EQ(b->HauteurBarre(1), 0);
    EXPECT_EQ(b->HauteurBarre(3), t.height());
    b->SetProgression(0.5);
    // Half the height is rounded up: a plot of 151 px would give 76.
    EXPECT_EQ(b->HauteurBarre(3), (t.height() + 1) / 2);
}

TEST_F(Graphiques, ProgressionBorneeEtSansRepeintPourLaMemeValeur)
{
    auto* b = new TZov_Barres(FFenetre.Vue());
    auto* c = new TZov_Courbe(FFenetre.Vue());
    auto* a = new TZov_Anneau(FFenetre.Vue());
    FFenetre.Vue()->show();
    QTest::qWait(20);
    struct Cas {
        double Donne, Garde;
    };
    // The growth fraction is held between 0 and 1: -0.5 becomes 0 and 2 becomes 1. The last case
    // leaves the three charts at 0.25, the value set again further down.
    for (const Cas k : {Cas{-0.5, 0}, Cas{2, 1}, Cas{0.25, 0.25}}) {
        b->SetProgression(k.Donne);
        c->SetProgression(k.Donne);
        a->SetProgression(k.Donne);
        EXPECT_EQ(b->Progression(), k.Garde);
        EXPECT_EQ(c->Progression(), k.Garde);
        EXPECT_EQ(a->Progression(), k.Garde);
    }
    int x = 0;
    for (QWidget* w : {static_cast<QWidget*>(b), static_cast<QWidget*>(c), static_cast<QWidget*>(a)}) {
        // A step of 220 for a width of 200 keeps the charts apart, so repainting one does not
        // touch its neighbour.
        w->setGeometry(x, 0, 200, 150);
        x += 220;
        w->show();
    }
    // The first paints must be over before the counter is installed, or they would be counted as
    // caused by the setters.
    QTest::qWait(50);
    CompteurPeintures compteur;
    for (QWidget* w : {static_cast<QWidget*>(b), static_cast<QWidget*>(c), static_cast<QWidget*>(a)})
        w->installEventFilter(&compteur);
    b->SetProgression(0.25);
    c->SetProgression(0.25);
    a->SetProgression(0.25);
    // A repaint asked for with update() comes later through the event loop, so the count is read
    // after a wait.
    QTest::qWait(50);
    EXPECT_EQ(compteur.N, 0);
    // A new value must repaint. Without this check a counter that sees nothing would also pass the
    // test for 0.
    b->SetProgression(0.3);
    EXPECT_TRUE(Attendre([&compteur] { return compteur.N >= 1; }));
}

TEST_F(Graphiques, EchelleDeLaCourbeTientZeroEtIgnoreLesComparaisonsEnTrop)
{
    auto* c = new TZov_Courbe(FFenetre.Vue());
    c->setGeometry(0, 0, 400, 200);
    struct Cas {
        QVector<Monnaie> Valeurs, Avant;
        double Min, Max;
    };
    // The scale stretches to hold zero, and a comparison counts only as far as there are values:
    // with two values, 40 raises the maximum and the third figure, 900, is left out. With one
    // value, -5 lowers the minimum and -900 does not.
    const Cas cas[] = {{Montants({10, 20}), {}, 0, 20},
                       {Montants({-10, -30}), {}, -30, 0},
                       {Montants({10, 20}), Montants({5, 40, 900}), 0, 40},
                       {Montants({10}), Montants({-5, -900}), -5, 10}};
    for (const Cas& k : cas) {
        c->Definir(k.Valeurs, k.Avant, {}, {}, {}, {});
        // Starting with the minimum above the maximum shows that Echelle really fills both.
        double min = 1, max = -1;
        c->Echelle(min, max);
        EXPECT_EQ(min, k.Min);
        EXPECT_EQ(max, k.Max);
    }
    // All negative: the zero line sits at the top of the plot.
    c->Definir(Montants({-10, -30}), {}, {}, {}, {}, {});
    EXPECT_EQ(c->YValeur(0), c->RectTrace().top());
    // The last tenth of the plot gives the last point, never one more.
    c->Definir(Montants({1, 2, 3, 4, 5, 6, 7}), {}, {}, {}, {}, {});
    // Seven points have the indexes 0 to 6, so the right edge must answer 6: an index of 7 would
    // read past the values.
    EXPECT_EQ(c->PointSous(c->RectTrace().right()), 6);
    c->Definir(Montants({5}), {}, {}, {}, {}, {});
    // A single point has no interval to spread over and sits in the middle of the plot, with the
    // half width rounded up.
    EXPECT_EQ(c->XPoint(0), c->RectTrace().left() + (c->RectTrace().width() + 1) / 2);
}

TEST_F(Graphiques, CouleursDesParts)
{
    const TxCouleursTheme& c = Couleurs();
    const TColor gris = Melanger(c.Surface, c.TexteFaible, 0.6f);
    struct Cas {
        int Index, Nombre;
        TColor Attendue;
    };
    // The last part is grey as soon as there is more than one: index 4 is grey out of 5 but
    // coloured out of 6. A single part keeps the accent. The five colours then start again, so
    // index 5 out of 7 is the accent once more.
    const Cas cas[] = {{4, 5, gris},
                       {4, 6, Melanger(c.Accent, c.Succes, 0.5f)},
                       {0, 1, c.Accent},
                       {1, 3, c.Succes},
                       {2, 6, c.Alerte},
                       {3, 6, Melanger(c.Accent, c.Danger, 0.5f)},
                       {5, 7, c.Accent}};
    for (const Cas& k : cas)
        EXPECT_EQ(CouleurPart(k.Index, k.Nombre), k.Attendue) << k.Index << "/" << k.Nombre;
}

// Places the ring in a card with parts of 300, 100 and 0: two arcs of three quarters and one
// quarter, and a part that exists in the legend alone. Tests call Taille first, since the layout
// depends on the card's size.
class Anneau : public Graphiques {
protected:
    TZov_Carte* FCarte = nullptr;
    TZov_Anneau* FAnneau = nullptr;
    void SetUp() override
    {
        Graphiques::SetUp();
        FCarte = new TZov_Carte(FFenetre.Vue());
        FCarte->SetTitre(QStringLiteral("Répartition par client"));
        FCarte->SetSousTitre(QStringLiteral("Les douze derniers mois"));
        FAnneau = new TZov_Anneau;
        FAnneau->LogerDans(FCarte);
        FAnneau->Definir({{QStringLiteral("C001  Garage Martin"), 300, Couleurs().Accent},
                          {QStringLiteral("C002  Carrosserie Lenoir"), 100, Couleurs().Succes},
                          {QStringLiteral("Autres"), 0, CouleurPart(2, 3)}},
                         QStringLiteral("400"), QStringLiteral("€ HT"));
        FFenetre.Vue()->show();
    }
    // Resizes the card, lets pending events run so that its inner rectangle is up to date, then
    // lays out the ring at once instead of waiting for it to follow.
    void Taille(int l, int h)
    {
        FCarte->setGeometry(0, 0, l, h);
        QCoreApplication::processEvents();
        FAnneau->Disposer();
    }
};

TEST_F(Anneau, QuatreDispositionsSelonLaTailleDeLaCarte)
{
    struct Cas {
        int L, H;
        TxDispoAnneau Dispo;
    };
    const Cas cas[] = {{600, 300, TxDispoAnneau::daLarge},
                       {420, 320, TxDispoAnneau::daSous},
                       {300, 150, TxDispoAnneau::daAngle},
                       {160, 110, TxDispoAnneau::daListe}};
    for (const Cas& k : cas) {
        Taille(k.L, k.H);
        EXPECT_EQ(FAnneau->Disposition(), k.Dispo) << k.L << "x" << k.H;
        EXPECT_TRUE(FCarte->EnTeteRecouvert());
        // The header settings follow each layout.
        const bool angle = k.Dispo == TxDispoAnneau::daAngle;
        // In the corner layout the ring stands beside the header, so the header is narrowed and
        // its sub-title is handed over to the ring. The other three layouts must leave both
        // settings at rest.
        EXPECT_EQ(FCarte->SousTitreExterne(), angle);
        EXPECT_EQ(FCarte->RetraitEnTete() > 0, angle);
        EXPECT_EQ(FAnneau->ZoneAnneau().isEmpty(), k.Dispo == TxDispoAnneau::daListe);
        EXPECT_EQ(FAnneau->geometry(), FCarte->contentsRect());
    }
    // Back across 470 px: wide again, header settings reset.
    Taille(600, 300);
    EXPECT_EQ(FAnneau->Disposition(), TxDispoAnneau::daLarge);
    EXPECT_FALSE(FCarte->SousTitreExterne());
    EXPECT_EQ(FCarte->RetraitEnTete(), 0);
}

// Beside the ring, in the card's corner, the card's sub-title shows whole:
// a long one makes the ring smaller, as the home gives its « Retards de
// règlement » card on a laptop of 1360 × 768.
TEST_F(Anneau, LeSousTitreDeLaCarteResteEntierASonAngle)
{
    FCarte->SetTitre(QStringLiteral("Retards de règlement"));
    FCarte->SetSousTitre(QStringLiteral("Les factures échues, par ancienneté du retard"));
    FAnneau->Definir({{QStringLiteral("1 à 30 jours"), 165, Couleurs().Accent}}, QStringLiteral("165"),
                     QStringLiteral("EUR TTC, 1 facture"));
    for (const int largeur : {232, 250, 280, 300}) {
        Taille(largeur, 188);
        // The check on the sub-title has a meaning in the corner layout alone, so a width that
        // falls into another one stops the test.
        ASSERT_EQ(FAnneau->Disposition(), TxDispoAnneau::daAngle) << largeur;
        QStringList coupes;
        // Records each text that the painting had to cut. The hook refers to the local list and is
        // removed right after the capture. Other texts may be cut; the sub-title may not.
        DefinirSurTexteCoupe([&](const QPainter&, const QString& texte, const QRect&) { coupes << texte; });
        Capture(FCarte);
        DefinirSurTexteCoupe({});
        EXPECT_FALSE(coupes.contains(FCarte->SousTitre())) << largeur << " : " << coupes.join(u'|').toStdString();
        EXPECT_FALSE(FAnneau->ZoneAnneau().isEmpty()) << largeur;
    }
}

TEST_F(Anneau, SecteursEntiersPendantLaCroissance)
{
    Taille(600, 300);
    FAnneau->SetProgression(0.5);
    Capture(FAnneau); // the hit zones are those of the last paint
    const QRect z = FAnneau->ZoneAnneau();
    // Repeats the ring's own geometry: the stroke is a sixth of the diameter, at least 10 px, and
    // r is the radius of its middle line. For a zone of 120 px this gives t = 20, r = 50 and a
    // centre 60 px from the edge.
    const int d = z.width(), t = std::max(d / 6, 10);
    const QPoint c(z.left() + t / 2 + (d - t) / 2, z.top() + t / 2 + (d - t) / 2);
    const int r = (d - t) / 2;
    // 300 of 400: the first part spans 0 to 270 degrees even though only
    // half the circle is drawn; the second from 270 to 360.
    auto point = [&](double degres) {
        const double a = degres * M_PI / 180;
        return QPoint(c.x() + int(std::lround(std::sin(a) * r)), c.y() - int(std::lround(std::cos(a) * r)));
    };
    EXPECT_EQ(FAnneau->PartSous(point(45)), 0);
    // At half growth the drawing stops at 180 degrees, yet 200 still belongs to the first part.
    // The centre lies in the hole and gives -1.
    EXPECT_EQ(FAnneau->PartSous(point(200)), 0);
    EXPECT_EQ(FAnneau->PartSous(point(300)), 1);
    EXPECT_EQ(FAnneau->PartSous(c), -1);
    // No arc for a part of 0: only its legend line is hit.
    const QImage img = Capture(FAnneau);
    (void)img;
    FAnneau->Definir({}, {}, {});
    // The zones change with the painting, so the emptied ring is painted again before being asked;
    // a zone left from the old parts would answer 0.
    Capture(FAnneau);
    EXPECT_EQ(FAnneau->PartSous(point(45)), -1);
}

TEST(LibelleDePart, CodePuisNom)
{
    struct Cas {
        const char *Libelle, *Code, *Nom, *Simple;
        bool AvecCode;
    };
    // The first run of two or more blanks separates the code from the name; later ones stay in the
    // name, whose ends are trimmed. One blank is no separator. Leading blanks count as a separator
    // with an empty code, so the last case returns true. LibelleSimple shrinks each run to one
    // blank, even at the ends.
    const Cas cas[] = {{"C001  Garage Martin", "C001", "Garage Martin", "C001 Garage Martin", true},
                       {"C001    Garage  Martin ", "C001", "Garage  Martin", "C001 Garage Martin ", true},
                       {"Garage Martin", "", "Garage Martin", "Garage Martin", false},
                       {"  Sans code", "", "Sans code", " Sans code", true}};
    for (const Cas& k : cas) {
        QString code, nom;
        EXPECT_EQ(CodeEtNom(QString::fromUtf8(k.Libelle), code, nom), k.AvecCode) << k.Libelle;
        EXPECT_EQ(code, QString::fromUtf8(k.Code));
        EXPECT_EQ(nom, QString::fromUtf8(k.Nom));
        EXPECT_EQ(LibelleSimple(QString::fromUtf8(k.Libelle)), QString::fromUtf8(k.Simple));
    }
}

TEST_F(Anneau, BulleDuLibelleIntact)
{
    Taille(600, 300);
    Capture(FAnneau);
    FAnneau->OnPartClic = [](QObject*, int) {};
    // The hint keeps the label with both blanks.
    const QRect z = FAnneau->ZoneAnneau();
    // Just right of the top, 4 px inside the zone: within the stroke, which is at least 10 px
    // thick, and at the start of the first part.
    const QPointF pt(z.center().x() + 12, z.top() + 4);
    QMouseEvent survol(QEvent::MouseMove, pt, FAnneau->mapToGlobal(pt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The move is sent straight to the widget, so the result does not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(FAnneau, &survol);
    EXPECT_EQ(FAnneau->Survol(), 0);
    EXPECT_EQ(FAnneau->toolTip(), QStringLiteral("C001  Garage Martin"));
}

} // namespace
