// The image picker's model without its window: paths, listings, mounted
// file systems, places, breadcrumb, search and texts, on folders made by
// each test and a mounts file of its own.
#include "report/designer/CacheImages.h"
#include "report/designer/DossiersImages.h"
#include "report/designer/LieuxImages.h"
#include "report/designer/TextesImages.h"
#include "tests/support/Texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov::report;

namespace {

// Creates the missing folders above the file, so a test can name any depth at once. The default
// content is one byte, the size the listing test expects. A failed ASSERT leaves only this
// function, not the test that calls it.
void Ecrire(const QString& chemin, const QByteArray& octets = "x")
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QStringList Noms(const TxEntreesImages& e)
{
    QStringList r;
    for (const TxEntreeImage& x : e)
        r << x.Nom;
    return r;
}

// Mounts of its own: every test reads those, never the machine's.
class DossiersImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        FMontages = FDossier.filePath(U("mounts"));
        // One mount a line: device, mount point, type, options. The \040 is the octal escape of
        // this format for a space, so the key must be listed as "CLE USB". The proc, sysfs and
        // tmpfs lines are there to be left out.
        Ecrire(FMontages, "/dev/sda1 / ext4 rw 0 0\n"
                          "proc /proc proc rw 0 0\n"
                          "sysfs /sys sysfs rw 0 0\n"
                          "//srv/partage /mnt/partage cifs rw 0 0\n"
                          "/dev/sdb1 /media/camille/CLE\\040USB vfat rw 0 0\n"
                          "tmpfs /run tmpfs rw 0 0\n");
        DefinirSourcesMontages(FMontages, FDossier.filePath(U("etiquettes")));
    }
    // The sources are set through a free function and outlast the fixture, whose folder is deleted
    // afterwards; resetting them keeps later tests from reading a mounts file that is gone.
    void TearDown() override { DefinirSourcesMontages({}, {}); }
    QTemporaryDir FDossier;
    QString FMontages;
};

TEST_F(DossiersImages, Chemins)
{
    // A final slash goes except for the root itself, "." and ".." are resolved, backslashes become
    // slashes and blanks give an empty path. The name of the place above the root passes
    // unchanged.
    const struct {
        const char* Entree;
        const char* Attendu;
    } normaux[] = {{"/srv/images/", "/srv/images"}, {"/", "/"}, {"::CePC", "::CePC"}, {"   ", ""},
                   {"/srv/./images/../logos", "/srv/logos"}, {"\\srv\\images", "/srv/images"}};
    for (const auto& k : normaux)
        EXPECT_EQ(NormaliserDossier(U(k.Entree)), U(k.Attendu)) << k.Entree;
    EXPECT_EQ(DossierParent(U("/srv/images")), U("/srv"));
    EXPECT_EQ(DossierParent(U("/srv")), U("/"));
    EXPECT_EQ(DossierParent(U("/")), CePC);
    EXPECT_TRUE(EstDansDossier(U("/srv/images/logos"), U("/srv/images")));
    EXPECT_TRUE(EstDansDossier(U("/srv/images"), U("/srv/images/")));
    // A common beginning isn't enough: the match must stop at a slash, or "images2" would count as
    // inside "images".
    EXPECT_FALSE(EstDansDossier(U("/srv/images2"), U("/srv/images")));
    // two folders differing by case are two folders
    EXPECT_FALSE(EstDansDossier(U("/srv/Images/logos"), U("/srv/images")));
    EXPECT_FALSE(MemeDossier(U("/srv/Images"), U("/srv/images")));
    EXPECT_FALSE(EstDansDossier(CePC, U("/")));
    // The mounts set in SetUp matter here: both paths must lie on the same one to be made
    // relative. From "factures" the way to the picture climbs one level with "..".
    EXPECT_EQ(CheminRelatif(U("/d/modeles/images/logo.png"), U("/d/modeles")), U("images/logo.png"));
    EXPECT_EQ(CheminRelatif(U("/d/modeles/images/logo.png"), U("/d/modeles/factures")), U("../images/logo.png"));
    // Without a base folder the path is only trimmed.
    EXPECT_EQ(CheminRelatif(U("  /d/logo.png "), U("")), U("/d/logo.png"));
    // another mount keeps its full path
    EXPECT_EQ(CheminRelatif(U("/mnt/partage/logo.png"), U("/d/modeles")), U("/mnt/partage/logo.png"));
    EXPECT_EQ(CheminAbsolu(U("images\\logo.png"), U("/d/modeles")), U("/d/modeles/images/logo.png"));
    // A full path ignores the base folder.
    EXPECT_EQ(CheminAbsolu(U("/e/logo.png"), U("/d/modeles")), U("/e/logo.png"));
}

TEST_F(DossiersImages, ListerUnDossier)
{
    const QString d = FDossier.filePath(U("images"));
    for (const char* n : {"b.png", "A.png", "image10.jpg", "image2.jpg", "photo.JPEG", "anim.GIF", ".cache.png", "notes.txt"})
        Ecrire(d + u'/' + U(n));
    QDir().mkpath(d + U("/Z"));
    QDir().mkpath(d + U("/.cache"));
    QString erreur;
    const TxEntreesImages e = ListerDossier(d, erreur);
    EXPECT_EQ(erreur, QString());
    // Folders come first, so Z precedes A.png. Names then sort without regard to case and with
    // numbers by value, image2 before image10. Hidden entries and files that aren't pictures are
    // left out.
    EXPECT_EQ(Noms(e), (QStringList{U("Z"), U("A.png"), U("anim.GIF"), U("b.png"), U("image2.jpg"), U("image10.jpg"),
                                     U("photo.JPEG")}));
    EXPECT_EQ(e[0].Sorte, seDossier);
    EXPECT_EQ(e[1].Chemin, d + U("/A.png"));
    EXPECT_EQ(e[1].Octets, 1);
    EXPECT_EQ(LibelleFormat(U("photo.JPEG")), U("JPG"));
    EXPECT_EQ(LibelleFormat(U("fond.svg")), U("SVG"));
    EXPECT_TRUE(EstImageListee(U("anim.GIF")));
    // A GIF is listed and shown but can't be printed, so the two tests must stay separate.
    EXPECT_FALSE(EstImageImprimable(U("anim.GIF")));
    QDir(d).removeRecursively();
    // An empty list alone could mean an empty folder; the error text tells the two apart.
    EXPECT_TRUE(ListerDossier(d, erreur).isEmpty());
    EXPECT_EQ(erreur, U("ce dossier n'existe pas"));
}

TEST_F(DossiersImages, MontagesDuPoste)
{
    QString erreur;
    const TxEntreesImages l = ListerDossier(CePC, erreur);
    // Three of the six mounts remain. The type cifs makes a network drive, and the mount under
    // /media a removable one.
    EXPECT_EQ(Noms(l), (QStringList{U("Disque local (/)"), U("Lecteur réseau (/mnt/partage)"),
                                     U("Lecteur amovible (/media/camille/CLE USB)")}));
    EXPECT_EQ(l[2].Chemin, U("/media/camille/CLE USB"));
    EXPECT_EQ(SorteDeMontage(U("iso9660"), U("/mnt/cd")), slOptique);
    EXPECT_EQ(SorteDeMontage(U("tmpfs"), U("/tmp")), slMemoire);
    // A volume label is trimmed and takes the place of the words for the kind of drive.
    EXPECT_EQ(LibelleLecteur(U("/data"), slLocal, U(" Données ")), U("Données (/data)"));
}

TEST_F(DossiersImages, RaccourcisEtFil)
{
    const TxEntreesImages lecteurs = ListerLecteurs();
    // no templates folder
    QVector<TxRaccourci> r = ListerRaccourcis(U("/home/c/Images"), {}, {}, U("/home/c/Bureau"), U("/home/c/Documents"),
                                              lecteurs);
    // Four fixed places and at least one drive: r[4] is read below and must be the first drive,
    // indented under "Ce PC".
    ASSERT_GE(r.size(), 5);
    EXPECT_EQ(r[0].Libelle, U("Images du poste"));
    EXPECT_EQ(r[1].Libelle, U("Bureau"));
    EXPECT_TRUE(r[1].DebutGroupe);
    EXPECT_EQ(r[2].Libelle, U("Documents"));
    EXPECT_EQ(r[3].Libelle, U("Ce PC"));
    EXPECT_TRUE(r[3].DebutGroupe);
    EXPECT_TRUE(r[4].Retrait);
    // no desktop: the separator goes to "Documents"
    r = ListerRaccourcis(U("/home/c/Images"), {}, {}, {}, U("/home/c/Documents"), {});
    EXPECT_EQ(r[1].Libelle, U("Documents"));
    EXPECT_TRUE(r[1].DebutGroupe);
    r = ListerRaccourcis({}, U("/d/modeles/images"), U("/d/modeles"), {}, {}, lecteurs);
    // "/" and the templates folder contain this path too, but the deepest place wins. /srv, which
    // lies in no nearer place, falls back to the drive.
    EXPECT_EQ(r[RaccourciCourant(r, U("/d/modeles/images/logos"))].Libelle, U("Images des modèles"));
    EXPECT_EQ(r[RaccourciCourant(r, U("/d/modeles"))].Libelle, U("Dossier des modèles"));
    EXPECT_EQ(r[RaccourciCourant(r, U("/srv"))].Libelle, U("Disque local (/)"));
    EXPECT_EQ(r[RaccourciCourant(r, CePC)].Libelle, U("Ce PC"));

    const QVector<TxSegmentFil> fil = FilDuDossier(U("/srv/images/logos"));
    // "Ce PC", the root, then srv, images and logos. Each segment holds its full path, so it can
    // be opened by itself.
    ASSERT_EQ(fil.size(), 5);
    EXPECT_EQ(fil[0].Libelle, U("Ce PC"));
    EXPECT_EQ(fil[1].Chemin, U("/"));
    EXPECT_EQ(fil[3].Libelle, U("images"));
    EXPECT_EQ(fil[4].Chemin, U("/srv/images/logos"));
    EXPECT_EQ(FilDuDossier(CePC).size(), 1);
}

TEST_F(DossiersImages, DossierInitial)
{
    const QString modeles = FDossier.filePath(U("modeles"));
    Ecrire(modeles + U("/images/logo.png"));
    const auto existe = [](const QString& d) { return QFileInfo(d).isDir(); };
    // The order of choice: the folder of the current picture, even when given as a relative path
    // with a backslash, then the third argument if it exists, then the templates folder, and "Ce
    // PC" when nothing is left.
    EXPECT_EQ(DossierInitial(U("images\\logo.png"), modeles, U("/ailleurs"), {}, existe), modeles + U("/images"));
    // "Ce PC" is accepted although it is no folder on disk and the existence test would refuse it.
    EXPECT_EQ(DossierInitial({}, modeles, CePC, {}, existe), CePC);
    EXPECT_EQ(DossierInitial({}, modeles, U("/nulle/part"), {}, existe), modeles);
    EXPECT_EQ(DossierInitial({}, {}, {}, {}, existe), CePC);
}

TEST(TextesImages, RechercheEtTextes)
{
    TxEntreesImages e;
    for (const char* n : {"Logo été 2024.png", "Oeuvre.jpg", "fond.png"}) {
        TxEntreeImage x;
        x.Nom = U(n);
        e << x;
    }
    // Each word must be found, in any order, whatever the case, the accents or the number of
    // spaces between words.
    EXPECT_EQ(Noms(FiltrerEntrees(e, U("ETE  logo"))), QStringList{U("Logo été 2024.png")});
    // The ligature œ matches the two letters oe.
    EXPECT_EQ(Noms(FiltrerEntrees(e, U("œuvre"))), QStringList{U("Oeuvre.jpg")});
    EXPECT_EQ(FiltrerEntrees(e, U("  ")).size(), 3);
    TxEntreesImages quatorze(14);
    EXPECT_EQ(TexteEtatImages(quatorze, quatorze.mid(0, 1), U("x")), U("1 résultat sur 14"));
    EXPECT_EQ(TexteEtatImages(quatorze, {}, U("x")), U("Aucun résultat sur 14"));
    EXPECT_EQ(TexteGrilleVide(U(" x "), {}, false), U("Aucun nom ne contient « x »."));
    EXPECT_EQ(TexteGrilleVide({}, U("Permission non accordée."), false), U("Ce dossier ne se lit pas : Permission non accordée."));
    EXPECT_EQ(TexteEtatImages({}, {}, {}), U("Aucune image"));

    const struct {
        // The unit is chosen before rounding: 1048575 bytes are just under 1 Mo and so read "1024
        // Ko". Decimals go once the rounded value reaches 100: 102350 / 1024 = 99.95 gives "100
        // Ko", 102297 / 1024 = 99.899 gives "99,9 Ko". A negative size reads as zero.
        int64_t Octets;
        const char* Texte;
    } tailles[] = {{0, "0 octet"},       {1, "1 octet"},      {1023, "1023 octets"},     {1536, "1,5 Ko"},
                   {102400, "100 Ko"},   {102350, "100 Ko"},  {102297, "99,9 Ko"},       {1048575, "1024 Ko"},
                   {5242880, "5 Mo"},    {3LL << 30, "3 Go"}, {-4, "0 octet"}};
    for (const auto& k : tailles)
        EXPECT_EQ(TexteOctets(k.Octets), U(k.Texte)) << k.Octets;

    TxEntreeImage gif;
    gif.Nom = U("anim.gif");
    gif.Chemin = U("/d/modeles/images/anim.gif");
    TxInfoApercu i = InfoDeEntree(gif, U("/d/modeles"));
    bool bloquant = false;
    EXPECT_EQ(MessageValidation(i, bloquant), U("Le format GIF ne s'imprime pas : choisissez un BMP, un JPG ou un PNG."));
    EXPECT_TRUE(bloquant);
    EXPECT_FALSE(EstChoisissable(i));
    // A copy of the GIF entry with another name and path, so the format is all that changes the
    // verdict.
    TxEntreeImage png = gif;
    png.Nom = U("logo.png");
    png.Chemin = U("/d/modeles/images/logo.png");
    i = InfoDeEntree(png, U("/d/modeles"));
    EXPECT_TRUE(EstChoisissable(i));
    // The path handed back is relative to the templates folder.
    EXPECT_EQ(i.CheminRendu, U("images/logo.png"));
    // A printable format isn't enough: a picture that can't be read is refused as well.
    i.Lisible = false;
    EXPECT_EQ(MessageValidation(i, bloquant), U("Cette image ne se lit pas : elle ne peut pas être choisie."));
    EXPECT_FALSE(EstChoisissable(i));
    EXPECT_EQ(ResumeEntrees(quatorze), U("14 images"));
}

TEST(CacheImages, PlusRecentsEtOrdreDuTravail)
{
    TxCacheRecent<QString> c(2);
    QString lu;
    c.Poser(U("A"), U("a"));
    c.Poser(U("B"), U("b"));
    // Reading A makes it the most recent, so it is B that goes when C exceeds the capacity of two.
    // Without this read, A would go.
    EXPECT_TRUE(c.Lire(U("A"), lu));
    c.Poser(U("C"), U("c"));
    EXPECT_TRUE(c.Contient(U("A")));
    EXPECT_FALSE(c.Contient(U("B")));
    EXPECT_TRUE(c.Contient(U("C")));
    // a failed picture: stored, read back empty
    c.Poser(U("A"), QString());
    EXPECT_TRUE(c.Lire(U("A"), lu));
    EXPECT_TRUE(lu.isNull());
    // Storing A again replaced its value and pushed nothing out: C and A remain.
    EXPECT_EQ(c.Nombre(), 2);
    // Shrinking drops the oldest at once. A, just read, stays.
    c.DefinirCapacite(1);
    EXPECT_EQ(c.Nombre(), 1);
    EXPECT_TRUE(c.Contient(U("A")));
    // Three screens of entries, but at least 400: 50 visible ones would need 150 and get 400, 200
    // need 600. An inverted range counts as empty and gets the minimum.
    EXPECT_EQ(CapaciteVoulue(0, 49), 400);
    EXPECT_EQ(CapaciteVoulue(0, 199), 600);
    EXPECT_EQ(CapaciteVoulue(5, 2), 400);
    int debut = 0, fin = 0;
    // The 50 visible entries, 100 to 149, get one screen before and one after, hence 50 to 199.
    FenetrePrechargement(1000, 100, 149, 400, debut, fin);
    EXPECT_EQ(debut, 50);
    EXPECT_EQ(fin, 199);
    QVector<int> vus;
    // Visible entries 2 and 3 come first, then those after, then those before, each asked once.
    // The test refuses them all, which makes the walk go to its end and answer -1.
    EXPECT_EQ(ChercherAFaire(2, 3, 0, 5, [&](int i) {
                  vus << i;
                  return false;
              }),
              -1);
    EXPECT_EQ(vus, (QVector<int>{2, 3, 4, 5, 0, 1}));
}

TEST(CacheImages, AjustementEtEchelleJpeg)
{
    EXPECT_EQ(RectAjuste(QRect(0, 0, 104, 104), 200, 100).size(), QSize(104, 52));
    // A small picture is at most doubled: 40 × 20 gives 80 × 40 although the frame would hold 104
    // × 52.
    EXPECT_EQ(RectAjuste(QRect(0, 0, 104, 104), 40, 20).size(), QSize(80, 40));
    EXPECT_TRUE(RectAjuste(QRect(0, 0, 104, 104), 0, 20).isEmpty());
    const struct {
        int L, H, Diviseur;
    } jpeg[] = {{4000, 3000, 8}, {600, 450, 4}, {300, 225, 2}, {150, 112, 1}};
    // The largest reduction that still fills 104 pixels: 600 / 4 = 150 is enough, while 600 / 8 =
    // 75 would have to be enlarged again.
    for (const auto& k : jpeg)
        EXPECT_EQ(DiviseurJpeg(k.L, k.H, 104), k.Diviseur) << k.L;
    // two names differing by case are two files, two thumbnails
    TxEntreeImage a, b;
    a.Chemin = U("/srv/images/Logo.png");
    b.Chemin = U("/srv/images/logo.png");
    EXPECT_NE(CleMiniature(a, 104), CleMiniature(b, 104));
    // The size is part of the key, so thumbnails of one file at 104 and 156 don't replace each
    // other.
    EXPECT_NE(CleMiniature(a, 104), CleMiniature(a, 156));
}

} // namespace
