// What the grid paints: messages, colour rules, totals, footer, group
// shades and the frozen divider, by pixel probes on real lists.
#include "tests/ui/lists/support/GrilleEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/lists/GrillePeinture.h"
#include "ui/lists/Regles.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Theme.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

using namespace zov;
using namespace zov::test;

namespace {

using GrillePeinture = GrilleEssai;

// A cell's text is drawn whole only when it fits: the cheap test may say
// "measure it" wrongly, never "it fits" wrongly.
TEST(GrillePeintureTexte, UnTexteNeTientSurementQueSIlTientVraiment)
{
    // Shaping can make a drawn text wider or narrower than its characters taken one by one: kerned
    // pairs as in AVATAR, ligatures, combining accents, characters outside the Latin script, and
    // an emoji that takes two UTF-16 units. The last two Latin strings of one repeated letter are
    // the widest and narrowest extremes.
    const QStringList textes = {QStringLiteral("AVATAR"), QStringLiteral("To Wa LT Yo"), QStringLiteral("Société Générale"),
                                QStringLiteral("ffi fl ﬁ"), QStringLiteral("e\u0301e\u0301"), QStringLiteral("WWWWWWWWWW"),
                                QStringLiteral("iiiiiiiiiiiiiiii"), QStringLiteral("12 345,67 €"), QStringLiteral("中文字"),
                                QStringLiteral("😀 ok")};
    for (const bool gras : {false, true})
        for (const int taille : {8, 9, 12}) {
            QFont f(Polices().Nom);
            f.setPointSize(taille);
            f.setBold(gras);
            const QFontMetrics fm(f);
            const QFontMetricsF fmf(f);
            for (const QString& t : textes) {
                const int vraie = fm.horizontalAdvance(t);
                // Each pixel width from 0 to 40 past the real advance is tried, and only a yes is
                // checked. A no is accepted even where the text would fit, since the caller then
                // measures it.
                for (int largeur = 0; largeur <= vraie + 40; ++largeur)
                    if (TexteTientSurement(fmf, t, largeur))
                        ASSERT_LE(vraie, largeur) << t.toStdString() << " " << taille;
                // Without this line a function that answers no to everything would pass. A short
                // plain word with 20 pixels to spare must be accepted without measuring.
                EXPECT_TRUE(TexteTientSurement(fmf, QStringLiteral("Lyon"), fm.horizontalAdvance(QStringLiteral("Lyon")) + 20));
            }
        }
}

TEST_F(GrillePeinture, SansColonneVisibleSeulLeMessage)
{
    Lire(3);
    // The columns are hidden through their own fields after the read, so the source still holds
    // its three rows: it is the lack of a visible column, not of data, that empties the picture.
    for (const auto& c : Source->Colonnes())
        c->Visible = false;
    const QImage image = Capture(Grille);
    EXPECT_TRUE(Proche(Pixel(image, 5, Grille->ZoneEnTete().y() + 2), Couleurs().Surface)) << "pas d'en-tête";
    EXPECT_TRUE(Proche(Pixel(image, 5, Grille->ZonePied().y() + 5), Couleurs().Surface)) << "pas de pied";
    // With no source at all the grid must still answer with a message, so MessageDonnees has to
    // cope with a null source.
    Grille->SetSource(nullptr);
    EXPECT_EQ(Grille->MessageDonnees(), QStringLiteral("Aucune colonne définie."));
}

TEST_F(GrillePeinture, MessagesDeLaZoneDesLignes)
{
    CreerClientsEssai(200);
    Attacher();
    // The source is attached but Rafraichir has not run yet, so this message is the one expected.
    // After the first refresh the result of the read decides instead.
    Grille->MessageNonLue = QStringLiteral("Choisissez un critère puis lancez la recherche");
    EXPECT_EQ(Grille->MessageDonnees(), Grille->MessageNonLue);
    Source->Colonne(QStringLiteral("CODE"))->Filtre = QStringLiteral("=ZZZ");
    Grille->Rafraichir();
    EXPECT_EQ(Grille->MessageDonnees(), QStringLiteral("Aucune ligne ne correspond aux critères."));

    // The ceiling: the source's message on one line, no row.
    const int32_t plafond = PlafondLignesListe;
    // The ceiling is a global shared with other tests. 100 is below the 200 customers created, so
    // once the filter is cleared the next read must exceed it.
    PlafondLignesListe = 100;
    Source->Colonne(QStringLiteral("CODE"))->Filtre.clear();
    Grille->Rafraichir();
    // Restored before the assertion below, because a failed ASSERT leaves the test at once and
    // would leave the lowered ceiling to the tests that follow.
    PlafondLignesListe = plafond;
    ASSERT_TRUE(Source->PlafondDepasse());
    EXPECT_FALSE(Grille->MessageDonnees().isEmpty());
    EXPECT_FALSE(Grille->MessageDonnees().contains(u'\n'));
    // The source's text may hold CR LF breaks. The grid shows the same words with each break
    // turned into one space, as the message has a single line.
    EXPECT_EQ(Grille->MessageDonnees(), QString(Source->ErreurLecture()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

TEST_F(GrillePeinture, ReglesDeLigneEtDeCellule)
{
    Lire(20);
    // Striping would give some rows a background of its own and blur what the probes say about the
    // rules.
    Grille->SetAvecZebrage(false);
    const TColor rouge = 0x00E8E8FD, vert = 0x00C8E5BF, bleu = 0x00F5DBC4;
    TxListeRegles regles;
    // Both match row 0 (C000001): the later background, the earlier bold.
    regles.push_back(RegleEssai(QStringLiteral("CODE"), orEgal, QStringLiteral("C000001"), rouge, 0x002828C9, true));
    regles.push_back(RegleEssai(QStringLiteral("CODE"), orCommencePar, QStringLiteral("C00000"), vert, clNone, false));
    // A cell rule on the town of row 0.
    const QString ville = Source->Valeur(0, QStringLiteral("VILLE"));
    // Same town as row 0, but aimed at the cell: its blue must stay inside the VILLE column while
    // the two rules above colour the row.
    regles.push_back(RegleEssai(QStringLiteral("VILLE"), orEgal, ville, bleu, clNone, false, crCellule));
    Grille->SetRegles(&regles);
    // Row 15 becomes the current one, so the highlight of the current row does not cover the
    // colours probed on row 0.
    Grille->AllerA(15);

    TColor fond, texte;
    bool gras;
    Grille->StyleLigne(0, 0, fond, texte, gras);
    // Rules add up property by property. The second one replaces the red background with green,
    // but its clNone text leaves the first rule's text colour, and its false does not take the
    // bold away.
    EXPECT_EQ(fond, vert);
    EXPECT_EQ(texte, TColor(0x002828C9));
    EXPECT_TRUE(gras);
    const int ville_ = Visible(QStringLiteral("VILLE"));
    // The top of the data area is taken as the top of row 0, which holds only while the list is
    // not scrolled.
    const QRect cellule(Grille->GaucheColonne(ville_), Grille->ZoneDonnees().y(), Grille->LargeurColonne(ville_),
                        Grille->HauteurLigne());
    QImage image = Capture(Grille);
    const int y = cellule.center().y();
    // x = 12 falls at the left of the row, outside the VILLE cell, so it shows the row's colour.
    // The next probe stays 3 pixels inside the cell's right edge.
    EXPECT_TRUE(Proche(Pixel(image, 12, y), vert));
    EXPECT_TRUE(Proche(Pixel(image, cellule.right() - 3, y), bleu)) << "la règle de cellule l'emporte dans sa cellule";

    // The owner's colours override the row, not the cell rules.
    Grille->OnCouleurLigne = [](QObject*, int ligne, TColor& f, TColor&) {
        if (ligne == 0)
            f = 0x00D8F7FC;
    };
    image = Capture(Grille);
    EXPECT_TRUE(Proche(Pixel(image, 12, y), 0x00D8F7FC));
    EXPECT_TRUE(Proche(Pixel(image, cellule.right() - 3, y), bleu));
    // The rules are a local list whose address the grid was given, and the fixture's grid outlives
    // this body, so the list is detached before it is destroyed.
    Grille->SetRegles(nullptr);
}

// A rule that paints a light background and names no text colour keeps
// the text readable under a dark theme's light text.
TEST_F(GrillePeinture, UnFondDeRegleSansTexteResteLisible)
{
    Lire(5);
    const TColor creme = 0x00D8F7FC, clair = 0x00F0ECE8, fonce = 0x00302820;
    const QString ville = Source->Valeur(0, QStringLiteral("VILLE"));
    TxListeRegles regles;
    regles.push_back(RegleEssai(QStringLiteral("VILLE"), orEgal, ville, creme, clNone, false, crCellule));
    Grille->SetRegles(&regles);
    const int v = Visible(QStringLiteral("VILLE"));
    struct Cas {
        TColor Texte;
        bool Garde;
    };
    // The text colour goes in as the row's and comes out as the cell's. On the cream background
    // the light text must be replaced, while the dark one is readable already and must come back
    // untouched.
    for (const Cas& c : {Cas{clair, false}, Cas{fonce, true}}) {
        TColor fond = Couleurs().Surface, texte = c.Texte;
        bool gras = false;
        Grille->StyleCellule(0, v, ville, fond, texte, gras);
        EXPECT_EQ(fond, creme);
        // 4.5 is the contrast ratio that WCAG level AA asks for normal text.
        EXPECT_GE(Contraste(fond, texte), 4.5);
        EXPECT_EQ(texte == c.Texte, c.Garde) << "un texte déjà lisible reste le sien";
    }
    Grille->SetRegles(nullptr);
}

// Keys that come from a background reader do not hold the totals back: the
// first paint asks for them on a reader of their own, they show while the
// keys still come or once they end, and are the whole list's.
TEST_F(GrillePeinture, TotauxDemandesPendantLaLecture)
{
    CreerClientsEssai(40000);
    Attacher(true);
    Grille->SetAvecTotaux(true);
    Grille->Rafraichir();
    ASSERT_TRUE(Attendre([this] { return Source->NbLignesLues() > 0; }));
    // If the read had already ended, the rest would prove nothing about totals asked meanwhile;
    // hence 40000 rows and a stop here rather than a false success.
    ASSERT_TRUE(Source->LectureEnCours());
    // The image is thrown away: it is the act of painting that asks for the totals.
    Capture(Grille);
    // Either state is right, since the totals' reader may finish before this line runs.
    EXPECT_TRUE(Source->TotauxPrets() || Source->TotauxEnCours());
    ASSERT_TRUE(AttendreFin());
    ASSERT_TRUE(Attendre([this] { return Source->TotauxPrets() && !Grille->MinuterieActive(); }));
    const double total = Source->Total(QStringLiteral("ENCOURS"));
    EXPECT_GT(total, 0);
    // The total is asked again after the data is invalidated. A sum taken over only the keys that
    // had arrived would differ from it.
    Source->InvaliderDonnees();
    EXPECT_DOUBLE_EQ(Source->Total(QStringLiteral("ENCOURS")), total);
}

TEST_F(GrillePeinture, LePiedCompteLesSelectionsDesDeux)
{
    Lire(30);
    QString gauche, droite;
    Grille->TextesPied(gauche, droite);
    EXPECT_EQ(gauche, QStringLiteral("30 lignes"));
    EXPECT_TRUE(droite.isEmpty()) << "une ligne choisie ne compte pas";
    Grille->SelectionnerLignes({1, 2});
    // No refresh follows, so the list keeps its 30 rows while the footer already tells of the
    // filter: the text comes from the columns' filters as they stand now.
    Source->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("Lyon");
    Grille->TextesPied(gauche, droite);
    EXPECT_EQ(droite, QStringLiteral("2 sélectionnées"));
    EXPECT_EQ(gauche, QStringLiteral("30 lignes  ·  1 filtre actif"));
    // A filter on a column the grid does not show is named, not counted.
    Source->Colonne(QStringLiteral("ACTIF"))->Visible = false;
    Source->Colonne(QStringLiteral("ACTIF"))->Filtre = QStringLiteral("Oui");
    Grille->TextesPied(gauche, droite);
    EXPECT_EQ(gauche, QStringLiteral("30 lignes  ·  1 filtre actif  ·  filtré sur Actif « Oui »"));
    // With no filter left on a visible column, the counted part disappears instead of reading
    // zero.
    Source->Colonne(QStringLiteral("VILLE"))->Filtre.clear();
    Grille->TextesPied(gauche, droite);
    EXPECT_EQ(gauche, QStringLiteral("30 lignes  ·  filtré sur Actif « Oui »"));
}

// An empty list says why: where the first row comes from without criteria,
// which criteria otherwise.
TEST_F(GrillePeinture, ListeVideDitPourquoi)
{
    Lire(3);
    Grille->MessageVide = QStringLiteral("Aucun client ne correspond aux critères.");
    Grille->MessageSansCritere = QStringLiteral("Aucun client pour l'instant : « Nouveau » crée le premier.");
    Grille->NommerCriteres = true;
    // The condition is appended as text, so the base query must end inside its WHERE clause. It
    // empties the list without setting any column filter, which is what separates the two
    // messages.
    Source->DefinirSqlBase(Source->SqlBase() + QStringLiteral(" AND 1 = 0"));
    Grille->Rafraichir();
    ASSERT_TRUE(AttendreFin());
    EXPECT_EQ(Grille->MessageDonnees(), Grille->MessageSansCritere);
    Source->Colonne(QStringLiteral("ACTIF"))->Visible = false;
    Source->Colonne(QStringLiteral("ACTIF"))->Filtre = QStringLiteral("Oui");
    Source->Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("Lyon");
    Grille->Rafraichir();
    ASSERT_TRUE(AttendreFin());
    // The final full stop of MessageVide gives way to a colon and the criteria, then returns at
    // the end. Ville comes first although Actif was filtered first, and the hidden column is named
    // too.
    EXPECT_EQ(Grille->MessageDonnees(), QStringLiteral("Aucun client ne correspond aux critères : Ville « Lyon », Actif « Oui »."));
}

TEST_F(GrillePeinture, NuancesDesGroupesParNiveau)
{
    Lire(300);
    Grille->SetAvecTotaux(false);
    // Four nested groupings, so the first four displayed rows are the headers of levels 0 to 3,
    // one inside the other.
    for (const char* c : {"VILLE", "ACTIF", "CODE_POSTAL", "NOM"})
        Grille->RegrouperPar(QString::fromLatin1(c));
    Grille->SetPremiereLigne(0);
    const QImage image = Capture(Grille);
    const double attendu[] = {0.12, 0.09, 0.06, 0.04};
    for (int r = 0; r < 4; ++r) {
        const int g = Grille->GroupeDeAffichage(r);
        ASSERT_GE(g, 0);
        ASSERT_EQ(Source->Groupe(g).Niveau, r);
        EXPECT_DOUBLE_EQ(NuanceGroupe(r, false), attendu[r]);
        // The shade is the surface mixed with the accent: 12 % of accent at level 0, down to 4 %
        // at level 3.
        EXPECT_TRUE(Proche(Pixel(image, 8, Rangee(r).y()), Melanger(Couleurs().Surface, Couleurs().Accent, float(attendu[r]))))
            << "niveau " << r;
    }
    // Levels deeper than the fourth keep the last shade, and the flag raises level 0 from 0.12 to
    // 0.17.
    EXPECT_DOUBLE_EQ(NuanceGroupe(5, false), 0.04);
    EXPECT_DOUBLE_EQ(NuanceGroupe(0, true), 0.17);
}

TEST_F(GrillePeinture, PasDeSeparationFigeeQuandToutTient)
{
    Lire(5);
    Grille->SetColonnesFigees(1);
    // The last pixel column of the frozen part. It serves both captures, which works because the
    // column widened below is not the frozen one.
    const int x = Grille->LimiteFigee() - 1;
    const int y = Grille->ZoneEnTete().y() + 2;
    EXPECT_TRUE(Proche(Pixel(Capture(Grille), x, y), Couleurs().SurfaceSurvol));
    Source->Colonne(QStringLiteral("NOM"))->Largeur = 900;
    // The offset stays at 0, so the divider appears because the columns no longer fit, not because
    // the list was scrolled.
    Grille->SetDecalageX(0);
    EXPECT_TRUE(Proche(Pixel(Capture(Grille), x, y), Couleurs().BordureForte));
}

TEST_F(GrillePeinture, FormatDesTotaux)
{
    EXPECT_EQ(FormaterTotalGrille(1234.5, tcEntier), FormaterNombre(1234.5, 0));
    EXPECT_EQ(FormaterTotalGrille(2.345, tcDecimal), FormaterNombre(2.345, 2));
    // Monnaie counts in ten-thousandths here: 1234.5 × 10000 = 12345000.
    EXPECT_EQ(FormaterTotalGrille(1234.5, tcMontant), FormaterMontantSymbole(Monnaie::DepuisUnites(12345000)));
}

} // namespace

// The banner and the filter cells are painted once and copied: after each
// change a grid that already painted shows what a new grid shows, in every
// format it may paint into.
TEST_F(GrillePeinture, LesPiecesCopieesSuiventChaqueChangement)
{
    CreerClientsEssai(40);
    // The theme applies to the whole process and one step changes it, so it is kept for the end.
    // The checks below are EXPECTs, which do not leave the test early.
    const uint8_t theme = ThemeCourant();
    using Etape = std::function<void(TxGrilleListe&, TxSourceListe&)>;
    const auto survol = [](TxGrilleListe& g, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, g.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&g, &e);
    };
    // The steps add up and their order matters: the pointer enters the banner, stays there through
    // the theme, width and grouping changes, and leaves it last.
    const std::vector<std::pair<const char*, Etape>> etapes = {
        {"départ", [](TxGrilleListe&, TxSourceListe&) {}},
        {"filtre", [](TxGrilleListe&, TxSourceListe& s) { s.Colonne(QStringLiteral("VILLE"))->Filtre = QStringLiteral("Lyon"); }},
        {"survol du bandeau", [&](TxGrilleListe& g, TxSourceListe&) { survol(g, QPoint(300, g.ZoneBandeau().center().y())); }},
        {"thème", [](TxGrilleListe&, TxSourceListe&) { AppliquerTheme(5); }},
        {"largeur", [](TxGrilleListe& g, TxSourceListe&) { g.resize(640, 420); }},
        {"regroupement", [](TxGrilleListe& g, TxSourceListe&) { g.RegrouperPar(QStringLiteral("ACTIF")); }},
        {"hors du bandeau", [&](TxGrilleListe& g, TxSourceListe&) { survol(g, QPoint(300, g.ZoneDonnees().center().y())); }},
    };
    const auto peindre = [](TxGrilleListe& g, QImage::Format format) {
        QImage image(g.size(), format);
        // A new QImage holds undefined pixels. The black fill makes any spot the grid leaves
        // unpainted equal in both images.
        image.fill(Qt::black);
        QPainter p(&image);
        g.Peindre(p);
        p.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const auto grille = [&](TxGrilleListe& g, TxSourceListe& s) {
        g.setGeometry(0, 0, 900, 500);
        g.show();
        g.SetSource(&s);
        g.Rafraichir();
    };
    // The source is declared before its grid, so it is destroyed after it.
    auto sourceGardee = SourceClientsEssai();
    TxGrilleListe gardee(Fenetre->Vue());
    grille(gardee, *sourceGardee);
    for (size_t i = 0; i < etapes.size(); ++i) {
        etapes[i].second(gardee, *sourceGardee);
        auto source = SourceClientsEssai();
        TxGrilleListe neuve(Fenetre->Vue());
        grille(neuve, *source);
        // The new grid replays the steps from the start without painting in between: at i = 2 it
        // goes through start, filter and hover, then paints for the first time.
        for (size_t k = 0; k <= i; ++k)
            etapes[k].second(neuve, *source);
        // The kept grid paints in three formats in a row, so a piece stored for one format must
        // not spoil the next. This also fills its copies before the following step changes
        // something.
        for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_ARGB32}) {
            const QImage vue = peindre(gardee, format);
            EXPECT_TRUE(vue == peindre(neuve, format)) << etapes[i].first << " format " << int(format);
        }
        neuve.SetSource(nullptr);
    }
    gardee.SetSource(nullptr);
    AppliquerTheme(theme);
}
