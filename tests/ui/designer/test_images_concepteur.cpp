// The image picker: its geometry and thumbnails on tables, then the real
// window over a folder of small PNG, JPEG, GIF and SVG files made here,
// with a mounts file of its own.
#include "report/designer/DossiersImages.h"
#include "tests/support/Texte.h"
#include "ui/designer/Images.h"
#include "ui/designer/MiniaturesImages.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "tests/support/Enfant.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Makes a picture of one plain colour, creating its folder first because saving a QImage creates
// none. The assertion inside leaves only this helper on failure, not the calling test.
void Image(const QString& chemin, int l, int h, const char* format, QColor couleur = QColor(0x2E, 0x7D, 0x5B))
{
    QDir().mkpath(QFileInfo(chemin).path());
    QImage i(l, h, QImage::Format_ARGB32);
    i.fill(couleur);
    ASSERT_TRUE(i.save(chemin, format)) << chemin.toStdString();
}

// Writes the bytes as given, so a test can make content that no encoder would write, such as a
// JPEG cut short. The file is closed when f goes out of scope, so the caller can read it back at
// once.
void Texte(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

TEST(ImagesGeometrie, GrilleEtTouches)
{
    // At scale 1 the 504 pixels hold a margin of 12 on each side, three tiles of 156 and two gaps
    // of 6: 24 + 468 + 12 = 504. Seven tiles then take three rows. A width of 100 still gives one
    // column, with a tile of 128 that is wider than the space offered.
    TxMesuresGrille m = MesuresGrille(504, 1);
    EXPECT_EQ(m.Colonnes, 3);
    EXPECT_EQ(m.LargeurTuile, 156);
    EXPECT_EQ(m.HauteurContenu(7), 498);
    EXPECT_EQ(MesuresGrille(100, 1).Colonnes, 1);
    EXPECT_EQ(MesuresGrille(100, 1).LargeurTuile, 128);
    // Tile 0 covers x from 12 to 167 and tile 1 begins at 174, so x = 170 falls between them and
    // gives -1, while x = 179 is in tile 1.
    EXPECT_EQ(m.TuileSous(12 + 156 + 2, 20, 0, 7), -1); // the gap
    EXPECT_EQ(m.TuileSous(12 + 162 + 5, 20, 0, 7), 1);
    EXPECT_EQ(m.DefilementPourVoir(6, 7, 0, 200), 498 - 200);
    // Seven tiles in three columns make the rows 0-2, 3-5 and 6. Down from 4 aims at 7 and is
    // brought back to 6. Page up from 5 by two rows would give -1 and stops at 2, the same column
    // in the first row. With nothing chosen (-1), Right starts at 0.
    const struct {
        int Courant, Lignes, Touche, Attendu;
    } cas[] = {{4, 1, Qt::Key_Down, 6},     {6, 1, Qt::Key_Down, 6},     {0, 2, Qt::Key_PageDown, 6},
               {6, 2, Qt::Key_PageDown, 6}, {5, 2, Qt::Key_PageUp, 2},   {-1, 1, Qt::Key_Right, 0},
               {0, 1, Qt::Key_Left, 0},     {5, 1, Qt::Key_Home, 0},     {1, 1, Qt::Key_End, 6}};
    for (const auto& k : cas)
        EXPECT_EQ(IndiceApresTouche(k.Courant, 7, 3, k.Lignes, k.Touche), k.Attendu) << k.Courant << " " << k.Touche;
}

TEST(ImagesGeometrie, Disposition)
{
    const TxDispositionImages d = DisposerImages(QRect(0, 0, 1000, 620), 1);
    EXPECT_EQ(d.Grille.size(), QSize(504, 502));
    // QRect built from two points includes both corners, so 987 is the last pixel before a right
    // margin of 12 in a width of 1000. The search box is thus 260 wide, and the two buttons below
    // are 112 wide each with 8 pixels between them.
    EXPECT_EQ(d.Recherche, QRect(QPoint(728, 12), QPoint(987, 45)));
    EXPECT_EQ(d.Valider, QRect(QPoint(876, 573), QPoint(987, 606)));
    EXPECT_EQ(d.Annuler, QRect(QPoint(756, 573), QPoint(867, 606)));
    EXPECT_EQ(d.SaisieRecherche, QRect(QPoint(762, 19), QPoint(977, 38)));
    EXPECT_EQ(d.Fil, QRect(QPoint(54, 12), QPoint(715, 45)));
    // 7 x 1.5 is 10.5 and gives 10, so a half is not taken up to 11; 34 x 1.5 falls exactly on 51.
    EXPECT_EQ(Mesurer(7, 1.5), 10);
    EXPECT_EQ(Mesurer(34, 1.5), 51);
    // a deep breadcrumb keeps its last segment and hides "Ce PC" first
    EXPECT_EQ(PremierSegmentVisible({40, 20, 60, 60, 80}, 400, 20, 16), 0);
    // The last three widths, 60, 60 and 80, already total 200 and leave nothing for the 20 and the
    // 16, so the trail starts at index 3. In the next case the last segment, 500 wide, is kept
    // although it exceeds the 200 available.
    EXPECT_EQ(PremierSegmentVisible({40, 20, 60, 60, 80}, 200, 20, 16), 3);
    EXPECT_EQ(PremierSegmentVisible({40, 500}, 200, 20, 16), 1);
    const QVector<TxSegmentFil> fil = FilDuDossier(U("/srv/images"));
    TxPlaceFil place;
    place.Premier = 0;
    QString choisir;
    // Going to a segment of the trail also names the child to choose there: from /srv/images,
    // segment 1 leads to "/" with /srv chosen. Segment 3 is the folder already open and gives an
    // empty target, as does -2 from CePC.
    EXPECT_EQ(CibleHaut(1, place, fil, U("/srv/images"), choisir), U("/"));
    EXPECT_EQ(choisir, U("/srv"));
    EXPECT_EQ(CibleHaut(3, place, fil, U("/srv/images"), choisir), QString());
    EXPECT_EQ(CibleHaut(-2, place, fil, CePC, choisir), QString());
    QFont f;
    // Text widths depend on the font of the machine, so the test checks the number of lines and
    // the final ellipsis, not where the name is cut.
    const QStringList lignes = CouperLignes(QFontMetrics(f), U("Facture_2024-logo_couleur.png"), 60, 2);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[1].endsWith(u'…'));
}

TEST(Miniatures, RenduEtChargement)
{
    QTemporaryDir d;
    Image(d.filePath(U("transparent.png")), 20, 10, "PNG", QColor(0, 0, 0, 0));
    Image(d.filePath(U("photo.jpg")), 600, 450, "JPG");
    Texte(d.filePath(U("fond.svg")),
          "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='25'><rect width='50' height='25' fill='#1F6FC4'/></svg>");
    Texte(d.filePath(U("casse.png")), "pas une image");
    int32_t l = 0, h = 0;
    QImage m = ChargerMiniature(d.filePath(U("transparent.png")), 104, Qt::white, l, h);
    ASSERT_FALSE(m.isNull());
    // Small pictures grow by whole factors: 20 x 10 fits five times in 104, since six would need
    // 120. Its pixels are fully transparent, so the white read at (5, 5) is the background passed
    // to the call.
    EXPECT_EQ(m.size(), QSize(100, 50));
    EXPECT_EQ(QColor(m.pixel(5, 5)), QColor(Qt::white));
    m = ChargerMiniature(d.filePath(U("photo.jpg")), 104, Qt::white, l, h);
    // A large picture is reduced to the side of 104 with its proportions kept: 450 x 104 / 600 =
    // 78. l and h receive the size of the file, not that of the thumbnail.
    EXPECT_EQ(m.size(), QSize(104, 78));
    EXPECT_EQ(QSize(l, h), QSize(600, 450));
    // 50 x 25 grows by a whole factor, drawn by the engine's painter
    m = ChargerMiniature(d.filePath(U("fond.svg")), 104, Qt::white, l, h);
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m.size(), QSize(100, 50));
    EXPECT_EQ(QColor(m.pixel(50, 25)), QColor(0x1F, 0x6F, 0xC4));
    m = ChargerMiniature(d.filePath(U("casse.png")), 104, Qt::white, l, h);
    EXPECT_TRUE(m.isNull());
    // l and h are shared by all the calls of this test, and the photo had set l to 600. The 0
    // found here shows that the size does not survive a failed load.
    EXPECT_EQ(l, 0);
}

// A JPEG cut short would show greyed below the cut: no thumbnail, and the
// reason told. A device or a pipe under a picture's name gives none, at
// once.
TEST(Miniatures, JpegTronqueEtFichiersSansFin)
{
    QTemporaryDir d;
    // A gradient: its coded data is most of the file, where the cut falls.
    QImage degrade(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < degrade.height(); ++y)
        for (int x = 0; x < degrade.width(); ++x)
            degrade.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    ASSERT_TRUE(degrade.save(d.filePath(U("photo.jpg")), "JPG"));
    QFile f(d.filePath(U("photo.jpg")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entier = f.readAll();
    Texte(d.filePath(U("coupee.jpg")), entier.left(entier.size() * 2 / 3));
    int32_t l = 0, h = 0;
    // Starts at true so that the false expected after the whole file has to be written by the
    // call. The cut file must then turn it back to true and reset the size that the good load had
    // left in l and h.
    bool tronquee = true;
    EXPECT_FALSE(ChargerMiniature(d.filePath(U("photo.jpg")), 104, Qt::white, l, h, &tronquee).isNull());
    EXPECT_FALSE(tronquee);
    EXPECT_TRUE(ChargerMiniature(d.filePath(U("coupee.jpg")), 104, Qt::white, l, h, &tronquee).isNull());
    EXPECT_TRUE(tronquee);
    EXPECT_EQ(QSize(l, h), QSize(0, 0));

    QString zero, tube;
    ASSERT_TRUE(zov::test::PoserFichiersSansFin(d.path(), zero, tube, U(".jpg")));
    for (const QString& chemin : {zero, tube}) {
        // The load runs through DansUnEnfantBorne and answers with a text. Fini is checked apart
        // from that answer, so a read that never ends shows up as a failed check with the path in
        // its message.
        const zov::test::TxIssueEnfant e = zov::test::DansUnEnfantBorne([&] {
            int32_t x = 0, y = 0;
            return std::string(ChargerMiniature(chemin, 104, Qt::white, x, y).isNull() ? "aucune" : "une miniature");
        });
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(e.Texte, "aucune") << chemin.toStdString();
    }
}

// A templates folder with its images, and mounts of its own.
class FenetreImages : public ::testing::Test {
protected:
    // Puts six entries in images: the folder logos and five pictures. The counts expected by the
    // tests ("1 dossier, 5 images", "2 résultats sur 6") rest on this list, so adding a file here
    // means changing them. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        M = FDossier.filePath(U("modeles"));
        Image(M + U("/images/logo.png"), 40, 20, "PNG");
        Image(M + U("/images/entete.png"), 200, 100, "PNG");
        Image(M + U("/images/photo.jpg"), 60, 45, "JPG");
        // Qt writes no GIF: the smallest one, by hand
        Texte(M + U("/images/anim.gif"), QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                                    "!\xf9\x04\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00"
                                                    "\x01\x00\x00\x02\x02D\x01\x00;",
                                                    43));
        Texte(M + U("/images/fond.svg"),
              "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><circle cx='20' cy='20' r='18' fill='#E6A639'/></svg>");
        QDir().mkpath(M + U("/images/logos"));
        Texte(FDossier.filePath(U("mounts")), "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n");
        DefinirSourcesMontages(FDossier.filePath(U("mounts")), FDossier.filePath(U("etiquettes")));
        // The picker keeps state between openings, outside any one window. Forgetting it here and
        // in TearDown keeps the folder opened by one test from deciding where the next one starts.
        TFImages::Oublier();
    }
    void TearDown() override
    {
        // The hook and the mount paths are global, and the paths point into a temporary folder
        // that is deleted with the fixture, so both are reset before that.
        SurMontrerModal = nullptr;
        DefinirSourcesMontages({}, {});
        TFImages::Oublier();
    }
    // The picker shown, the step run on it, its own result given back.
    bool Choisir(const QString& actuel, QString& fichier, std::function<void(TFImages*)> etape)
    {
        // Stands in for the modal loop: the window is shown, pending events are handled, then the
        // step runs synchronously. What Choisir returns follows from the result that the step's
        // own click, key or reject left in the dialog.
        SurMontrerModal = [etape = std::move(etape)](QDialog* d) {
            auto* f = dynamic_cast<TFImages*>(d);
            // An ASSERT needs a function returning void and this lambda returns an int, hence the
            // EXPECT followed by an explicit cancel.
            EXPECT_TRUE(f);
            if (!f)
                return int(mrCancel);
            f->setModal(true);
            f->show();
            QCoreApplication::processEvents();
            etape(f);
            return f->result();
        };
        return TFImages::Choisir(M, actuel, fichier);
    }
    // Positions depend on the folder and the search in force, so tests look an entry up by name
    // each time. Gives -1 when the name is not in the current view.
    static int Indice(TFImages* f, const char* nom)
    {
        for (int i = 0; i < f->Vue().size(); ++i)
            if (f->Vue()[i].Nom == U(nom))
                return i;
        return -1;
    }
    QTemporaryDir FDossier;
    QString M;
};

TEST_F(FenetreImages, OuvreSurLeFichierDeLaZone)
{
    QString fichier;
    // The checks inside the step would be skipped without a sound if the picker never opened; this
    // flag proves that the step ran. The stored name uses a backslash on purpose, while the result
    // comes back with a slash, relative to the templates folder.
    bool vu = false;
    EXPECT_TRUE(Choisir(U("images\\logo.png"), fichier, [&](TFImages* f) {
        vu = true;
        EXPECT_EQ(f->windowTitle(), U("Choisir une image"));
        EXPECT_EQ(f->Dossier(), M + U("/images"));
        ASSERT_GE(f->Grille()->Choisi(), 0);
        EXPECT_EQ(f->Vue()[f->Grille()->Choisi()].Nom, U("logo.png"));
        EXPECT_TRUE(f->Valider()->isEnabled());
        EXPECT_EQ(f->TexteBas(), U("1 dossier, 5 images"));
        // the thumbnails made by the slices, visible tiles first
        while (f->ProchaineMiniature() >= 0)
            f->Tick();
        QImage m;
        EXPECT_TRUE(CacheMiniatures().Lire(CleMiniature(f->Vue()[Indice(f, "entete.png")], f->Grille()->Mesures().Cote), m));
        EXPECT_FALSE(m.isNull());
        f->Grille()->Choisir(Indice(f, "entete.png"));
        QTest::mouseClick(f->Valider(), Qt::LeftButton);
    }));
    EXPECT_TRUE(vu);
    EXPECT_EQ(fichier, U("images/entete.png"));
}

TEST_F(FenetreImages, GifRecherchePuisEchap)
{
    QString fichier;
    EXPECT_FALSE(Choisir({}, fichier, [&](TFImages* f) {
        // a new zone: the templates folder, the pictures folder being absent
        EXPECT_EQ(f->Dossier(), M);
        f->Ouvrir(M + U("/images"), {});
        f->Grille()->Choisir(Indice(f, "anim.gif"));
        bool bloquant = false;
        EXPECT_EQ(MessageValidation(f->Info(), bloquant),
                  U("Le format GIF ne s'imprime pas : choisissez un BMP, un JPG ou un PNG."));
        EXPECT_FALSE(f->Valider()->isEnabled());
        // The search ignores case: "LOGO" keeps logo.png and the folder logos, 2 of the 6 entries.
        // It also drops the choice, and Down from the search box then takes the first result.
        QTest::keyClicks(f->Recherche(), U("LOGO"));
        EXPECT_EQ(f->Vue().size(), 2);
        EXPECT_EQ(f->TexteBas(), U("2 résultats sur 6"));
        EXPECT_EQ(f->Grille()->Choisi(), -1);
        QTest::keyClick(f->Recherche(), Qt::Key_Down);
        EXPECT_EQ(f->Grille()->Choisi(), 0);
        f->Recherche()->setText(U("x"));
        EXPECT_EQ(f->Grille()->TexteVide(), U("Aucun nom ne contient « x »."));
        f->Recherche()->clear();
        // A valid picture is chosen before Escape, so the empty result shows that cancelling
        // discards a choice that could have been accepted.
        f->Grille()->Choisir(Indice(f, "logo.png"));
        QTest::keyClick(f->Grille(), Qt::Key_Escape);
    }));
    EXPECT_EQ(fichier, QString());
}

TEST_F(FenetreImages, JpegTronqueRefuseAvecSaRaison)
{
    QFile f(M + U("/images/photo.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entier = f.readAll();
    // Written before the picker opens, so that it is in the folder when the list is read. The
    // intact photo.jpg, source of the same bytes, serves as the counterpart below.
    Texte(M + U("/images/coupee.jpg"), entier.left(entier.size() / 2));
    QString fichier;
    EXPECT_FALSE(Choisir(U("images/logo.png"), fichier, [&](TFImages* f) {
        f->Grille()->Choisir(Indice(f, "coupee.jpg"));
        // The cut is noticed when the file is loaded for its thumbnail, so a slice has to run
        // before the message and the button are checked.
        f->Tick();
        bool bloquant = false;
        EXPECT_EQ(MessageValidation(f->Info(), bloquant),
                  U("Cette image JPEG est incomplète (fichier tronqué) : elle ne peut pas être choisie."));
        EXPECT_TRUE(bloquant);
        EXPECT_FALSE(f->Valider()->isEnabled());
        // Enter in the grid is a second way to accept. It must obey the same refusal as the greyed
        // button, so the window stays open.
        QTest::keyClick(f->Grille(), Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        f->Grille()->Choisir(Indice(f, "photo.jpg"));
        f->Tick();
        EXPECT_TRUE(f->Valider()->isEnabled());
        f->reject();
    }));
    EXPECT_EQ(fichier, QString());
}

TEST_F(FenetreImages, RemonterGardeLeDossierQuitte)
{
    QString fichier;
    Choisir(U("images/logo.png"), fichier, [&](TFImages* f) {
        f->Ouvrir(M + U("/images/logos"), {});
        // Going up chooses the folder just left, so the user keeps their place. Backspace does it
        // from the grid and Alt+Up from the search box: logos is chosen in images, then images in
        // the templates folder.
        QTest::keyClick(f->Grille(), Qt::Key_Backspace);
        EXPECT_EQ(f->Dossier(), M + U("/images")) << f->Dossier().toStdString();
        ASSERT_GE(f->Grille()->Choisi(), 0);
        EXPECT_EQ(f->Vue()[f->Grille()->Choisi()].Nom, U("logos"));
        QTest::keyClick(f->Recherche(), Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(f->Dossier(), M);
        EXPECT_EQ(f->Vue()[f->Grille()->Choisi()].Nom, U("images"));
        // Enter on a folder opens it
        QTest::keyClick(f->Grille(), Qt::Key_Return);
        EXPECT_EQ(f->Dossier(), M + U("/images"));
        // "Ce PC" lists the mounts of the fixture, the pseudo ones left out
        f->Ouvrir(CePC, {});
        ASSERT_EQ(f->Vue().size(), 1);
        EXPECT_EQ(f->Vue()[0].Nom, U("Disque local (/)"));
        f->reject();
    });
}

} // namespace
