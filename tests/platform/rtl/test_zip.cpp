/*
 * Writes zip archives into a temporary folder and reads them back, whole, oversized, unfinished or
 * damaged. A writer collects entries with Ajouter, and the target file appears only through
 * Fermer. A reader opens the finished file, lists its names and unpacks one entry at a time under
 * a bound given by the caller. Going over that bound is an ordinary false, whereas a missing
 * entry, a damaged one or a file that is no archive throws EZip.
 */
#include "platform/rtl/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;

namespace {

// EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a failed
// open is recorded and the read then yields nothing.
QByteArray LireFichier(const QString& chemin)
{
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void EcrireFichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

} // namespace

TEST(Zip, EcritPuisRelitLesEntreesDansLeurOrdre)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("a.zip");
    EcrireFichier(chemin, "pas une archive"); // replaced
    const QByteArray gros(300000, 'x');
    {
        TxZipEcriture z(chemin);
        z.Ajouter("[Content_Types].xml", "<Types/>");
        z.Ajouter("xl/été.xml", gros);
        z.Fermer();
    }
    const QByteArray brut = LireFichier(chemin);
    EXPECT_LT(brut.size(), 10000) << "deflated";
    TxZipLecture l(chemin);
    EXPECT_EQ(l.Noms(), QStringList({"[Content_Types].xml", "xl/été.xml"}));
    EXPECT_TRUE(l.Contient("xl/été.xml"));
    EXPECT_FALSE(l.Contient("xl/ETE.xml"));
    QByteArray octets;
    // The bound equals the entry's size, and is still enough.
    ASSERT_TRUE(l.Lire("xl/été.xml", octets, 300000));
    EXPECT_EQ(octets, gros);
    ASSERT_TRUE(l.Lire("[Content_Types].xml", octets, 1 << 20));
    EXPECT_EQ(octets, "<Types/>");
    EXPECT_THROW(l.Lire("absent.xml", octets, 100), EZip);
}

TEST(Zip, LePlafondSeCompteEnDecompressant)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("bombe.zip");
    TxZipEcriture z(chemin);
    z.Ajouter("zeros", QByteArray(4 << 20, '\0'));
    z.Fermer();
    TxZipLecture l(chemin);
    QByteArray octets;
    // The 4194304 zeros pack into a small file, so its size on disk gives no warning. The refusal
    // must also leave the buffer empty, with no partial content.
    EXPECT_FALSE(l.Lire("zeros", octets, 100000));
    EXPECT_TRUE(octets.isEmpty());
    // The same reader still serves after a refusal.
    EXPECT_TRUE(l.Lire("zeros", octets, 4 << 20));
}

TEST(Zip, SansFermerRienNEstEcrit)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("a.zip");
    {
        TxZipEcriture z(chemin);
        z.Ajouter("a", "b");
    }
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
}

TEST(Zip, RefusFrancaisDesFichiersQuiNeSontPasDesArchives)
{
    QTemporaryDir dossier;
    const QString texte = dossier.filePath("t.zip");
    EcrireFichier(texte, QByteArray(200, 'a'));
    try {
        TxZipLecture l(texte);
        FAIL();
    } catch (const EZip& e) {
        EXPECT_EQ(e.Message(), "ce n'est pas une archive zip");
    }
    EXPECT_THROW(TxZipLecture(dossier.filePath("absent.zip")), EZip);
    // The whole sequence is wrapped because the test does not fix which of the three calls reports
    // the missing folder.
    EXPECT_THROW(
        {
            TxZipEcriture z(dossier.filePath("pas/de/dossier.zip"));
            z.Ajouter("a", "b");
            z.Fermer();
        },
        EZip);
}

TEST(Zip, UneEntreeEndommageeEchoue)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("a.zip");
    QByteArray texte;
    // Varied numbers keep the deflated data long enough to reach past byte 140. With a five-letter
    // name the data starts at byte 35, so bytes 100 to 139 lie inside it.
    for (int i = 0; i < 20000; ++i)
        texte += QByteArray::number(i * 7919 % 10007) + ';';
    {
        TxZipEcriture z(chemin);
        z.Ajouter("d.txt", texte);
        z.Fermer();
    }
    QByteArray brut = LireFichier(chemin);
    // Flip bytes in the middle of the deflated data (the local header is 30
    // bytes plus the name).
    for (int i = 100; i < 140; ++i)
        brut[i] = char(brut[i] ^ 0x5A);
    EcrireFichier(chemin, brut);
    TxZipLecture l(chemin);
    QByteArray octets;
    // The text is at most 100000 bytes, far below this bound, so the failure comes from the damage
    // and not from the size.
    EXPECT_THROW(l.Lire("d.txt", octets, 1 << 24), EZip);
}
