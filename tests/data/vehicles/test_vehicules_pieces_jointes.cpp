/*
 * Checks how an attachment is built from a disk file, then stored with its vehicle.
 * PieceJointeDeFichier turns a path into an in-memory attachment or refuses with a message, which
 * Refus captures. Enregistrer then writes the vehicle's list and hands it back with ids but no
 * bytes, and ContenuPieceJointe fetches the bytes by id. The last test needs no database and runs
 * in a bounded child process, because a wrong read there would never end.
 */
#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/Enfant.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class PiecesJointes : public TestBase {
protected:
    // Returns the path of a freshly written file. The QFile closes on leaving the function, so the
    // bytes are on disk before the caller opens that path.
    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = FDossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    QTemporaryDir FDossier;
};

TEST_P(PiecesJointes, DepuisUnFichier)
{
    EXPECT_EQ(Refus([&] { TxVehicules::PieceJointeDeFichier(FDossier.filePath(QStringLiteral("absent.pdf")), {}); }),
              QStringLiteral("Le fichier absent.pdf est introuvable."));
    EXPECT_EQ(Refus([&] { TxVehicules::PieceJointeDeFichier(Fichier(QStringLiteral("vide.pdf"), {}), {}); }),
              QStringLiteral("Le fichier vide.pdf est vide."));
    // The limit is inclusive: 20 × 1024 × 1024 = 20971520 bytes pass, and one byte more is refused
    // below. The unknown nature XYZ falls back to AUTRE.
    const TxPieceJointeVehicule p = TxVehicules::PieceJointeDeFichier(
        Fichier(QStringLiteral("limite.pdf"), QByteArray(TxPieceJointeVehicule::TailleMax, 'x')), QStringLiteral("XYZ"));
    EXPECT_EQ(p.Taille, 20971520);
    EXPECT_EQ(p.Nature, QStringLiteral("AUTRE"));
    EXPECT_EQ(p.NomFichier, QStringLiteral("limite.pdf"));
    EXPECT_EQ(Refus([&] {
                  TxVehicules::PieceJointeDeFichier(
                      Fichier(QStringLiteral("gros.pdf"), QByteArray(TxPieceJointeVehicule::TailleMax + 1, 'x')),
                      QStringLiteral("CARTE_GRISE"));
              }),
              QStringLiteral("Le fichier gros.pdf dépasse 20 Mo : il ne se joint pas."));
    EXPECT_EQ(TxVehicules::PieceJointeDeFichier(Fichier(QStringLiteral("cg.pdf"), "x"), QStringLiteral("CARTE_GRISE")).Nature,
              QStringLiteral("CARTE_GRISE"));

    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    // A picture is taken in as a JPEG, so the extension changes, and Taille must describe the
    // content held rather than the PNG on disk.
    const TxPieceJointeVehicule photo = TxVehicules::PieceJointeDeFichier(Fichier(QStringLiteral("carte.png"), png), {});
    EXPECT_EQ(photo.NomFichier, QStringLiteral("carte.jpg"));
    EXPECT_EQ(photo.Taille, photo.Contenu.size());
    const QString m = Refus([&] { TxVehicules::PieceJointeDeFichier(Fichier(QStringLiteral("faux.jpg"), "pas une image"), {}); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("L'image faux.jpg ne se lit pas"))) << m.toStdString();
}

TEST_P(PiecesJointes, EnregistrementAvecLeVehicule)
{
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    TxPieceJointeVehicule a = TxVehicules::PieceJointeDeFichier(Fichier(QStringLiteral("a.pdf"), "AAA"), QStringLiteral("AUTRE"));
    TxPieceJointeVehicule b = TxVehicules::PieceJointeDeFichier(Fichier(QStringLiteral("b.pdf"), "BBBB"), QStringLiteral("AUTRE"));
    TxPieceJointeVehicule vide;
    vide.NomFichier = QStringLiteral("vide.pdf");
    v.PiecesJointes = {a, b, vide};
    const int32_t id = TxVehicules::Enregistrer(v);
    ASSERT_EQ(v.PiecesJointes.size(), 2) << "an attachment without content is not saved";
    EXPECT_TRUE(v.PiecesJointesLues);
    EXPECT_TRUE(v.PiecesJointes[0].Contenu.isEmpty()) << "lists carry no content";
    QString nom;
    // The list order is not assumed: whichever of the 3-byte and 4-byte files comes first, its
    // content must match its own Taille.
    EXPECT_EQ(TxVehicules::ContenuPieceJointe(v.PiecesJointes[0].Id, nom).size(), v.PiecesJointes[0].Taille);
    EXPECT_FALSE(nom.isEmpty());
    // An unknown id gives empty content and also clears nom, which still held the name from the
    // previous call.
    EXPECT_TRUE(TxVehicules::ContenuPieceJointe(v.PiecesJointes[0].Id + 100, nom).isEmpty());
    EXPECT_TRUE(nom.isEmpty());

    // Not read through the store: nothing stored is removed.
    TxVehicule importe = v;
    // With the flag down, the empty list means "not known" rather than "remove them all", and
    // saving fills it again with the two stored rows.
    importe.PiecesJointesLues = false;
    importe.PiecesJointes.clear();
    TxVehicules::Enregistrer(importe);
    EXPECT_EQ(importe.PiecesJointes.size(), 2);

    v = TxVehicules::Lire(id);
    v.PiecesJointes[0].Nature = QStringLiteral("CARTE_GRISE");
    // An unknown nature is stored as AUTRE, so the two rows split into one CARTE_GRISE and one
    // AUTRE.
    v.PiecesJointes[1].Nature = QStringLiteral("INCONNUE");
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES_PIECES_JOINTES WHERE NATURE = 'CARTE_GRISE'")), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES_PIECES_JOINTES WHERE NATURE = 'AUTRE'")), 1);
    // This list was read from the store, so an entry missing from it is deleted on saving.
    v.PiecesJointes.removeFirst();
    TxVehicules::Enregistrer(v);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES_PIECES_JOINTES")), 1);
}

ZOV_INSTANCIER_MODES(PiecesJointes);

// A device or a pipe chosen as an attachment is refused before anything is
// read, whatever its name says (a picture's bound is the larger one).
TEST(PiecesJointesSansFin, RefuseesAvantLecture)
{
    QTemporaryDir d;
    QString zero, tube;
    ASSERT_TRUE(PoserFichiersSansFin(d.path(), zero, tube, QStringLiteral(".jpg")));
    // The same endless device under a .pdf name, so that the path for files other than pictures is
    // covered too.
    QFile::link(QStringLiteral("/dev/zero"), d.filePath(QStringLiteral("zero.pdf")));
    for (const QString& chemin : {zero, tube, d.filePath(QStringLiteral("zero.pdf"))}) {
        // Reading /dev/zero never reaches an end and opening a pipe without a writer blocks. The
        // bounded child turns either into a failed Fini instead of a hung test run.
        const TxIssueEnfant e = DansUnEnfantBorne(
            [&] { return Refus([&] { TxVehicules::PieceJointeDeFichier(chemin, {}); }).toStdString(); });
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(QString::fromStdString(e.Texte),
                  QFileInfo(chemin).fileName() + " n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.");
    }
}

} // namespace
