/*
 * Checks the two text formats in which accounting entries leave the program, and then how the
 * resulting files are put into a folder. The content tests build entries from one sample invoice,
 * run the writers and compare single fields, columns or byte positions with fixed expectations;
 * iconv also decodes the tab-separated format independently. The placement tests share a fixture
 * with a temporary folder and pass it batches of named contents. A name matching the ECR pattern
 * makes an existing file grow, while another name gets a numbered suffix if taken. The last tests
 * provoke system failures (a folder in the way, a size limit, a lock held by another process) and
 * check what remains on disk.
 */
#include "platform/rtl/PagesCode.h"
#include "screens/24-banking/data/DepotFichiersTransfert.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace zov;
using namespace zov::test;

namespace {

// The sign of the amount carries the side: a positive one ends up in the debit column, a negative
// one in the credit column as its absolute value. The account's label is derived from its number,
// so 411000 gives "Libellé 411000", which the column checks rely on.
TxLigneEcriture Ligne(const char* compte, const char* montant, const QString& libelle = {})
{
    TxLigneEcriture l;
    l.Compte = QString::fromLatin1(compte);
    l.CompteLib = QStringLiteral("Libellé ") + l.Compte;
    l.Montant = M(montant);
    l.Libelle = libelle;
    return l;
}

// FA-2025-000123 of 15/01/2025: customer 411 under 411000, sales, VAT.
TxEcriture Facture()
{
    TxEcriture e;
    e.Journal = QStringLiteral("VE");
    e.JournalLib = QStringLiteral("Ventes");
    e.Numero = QStringLiteral("FA-2025-000123");
    e.DateEcriture = J(2025, 1, 15);
    e.PieceRef = e.Numero;
    e.PieceDate = e.DateEcriture;
    e.Libelle = QStringLiteral("FA-2025-000123 Dupont SA");
    e.TypePiece = QStringLiteral("FACCLI");
    // One day after the entry's date, so that the ECR test can tell the creation date (160125)
    // from the date it falls back on (150125).
    e.CreeLe = DateHeure::Depuis(2025, 1, 16, 9, 30);
    e.CreePar = QStringLiteral("Marie");
    TxLigneEcriture t = Ligne("411000", "120", QStringLiteral("FA-2025-000123 Dupont SA"));
    t.CompteAux = QStringLiteral("411DUPONT");
    t.CompteAuxLib = QStringLiteral("Dupont SA");
    // Only this line is marked as a third party's; the flag shows up as 1 at position 872 of its
    // ECR record, against 0 for the other two.
    t.Tiers = true;
    // The entry balances: 120 - 100 - 20 = 0. The sales line has no label of its own and so shows
    // the fallback to the entry's label. The VAT label holds a tab and a CR LF, which would split
    // a column and a row if they reached a tab-separated file unchanged.
    e.Lignes = {t, Ligne("706000", "-100"), Ligne("445710", "-20", QStringLiteral("TVA\t20 %\r\n"))};
    e.Elements = {{QStringLiteral("VENTE"), 4711, true}};
    return e;
}

TEST(FichiersTransfert, ChampsDuFec)
{
    EXPECT_EQ(MontantFec(M("1234.5")), u"1234,50");
    // A zero amount is written out here, whereas the ECR format leaves its zone blank.
    EXPECT_EQ(MontantFec(Monnaie()), u"0,00");
    EXPECT_EQ(MontantFec(M("0.07")), u"0,07");
    EXPECT_EQ(MontantFec(M("1234567.89")), u"1234567,89");
    // An exact half cent does not round up here: 0.125 gives 0,12.
    EXPECT_EQ(MontantFec(M("0.125")), u"0,12");
    EXPECT_EQ(DateFec(J(2025, 3, 9)), u"20250309");
    EXPECT_EQ(DateFec(DateHeure()), QString());
    // Inner tabs and line breaks become spaces and the ends are trimmed, which keeps one value
    // within one column and one row.
    EXPECT_EQ(NettoyerFec(QStringLiteral(" \tVidange\tet\nfiltre\r ")), u"Vidange et filtre");
    EXPECT_EQ(NomFichierFec(QStringLiteral("VE"), J(2025, 1, 1), J(2025, 1, 31)), u"Zov_VE_20250101-20250131.txt");
    // The space, the slash and the accented letter drop out of the journal code, while the
    // underscore and the hyphen stay. A slash left in would turn the rest of the name into a path.
    EXPECT_EQ(NomFichierFec(QStringLiteral("b q/é_1-x"), J(2025, 1, 1), J(2025, 1, 31)), u"Zov_bq_1-x_20250101-20250131.txt");
}

TEST(FichiersTransfert, FichierFec)
{
    TxEcriture f = Facture();
    f.Lignes[1].CompteLib = QStringLiteral("Ventes € – ok");
    TxEcriture d = Facture();
    d.Numero = QStringLiteral("FA-2025-000124");
    d.PieceDate = DateHeure();
    d.Devise = QStringLiteral("USD");
    // Currency amounts carry the same signs as the entry's amounts; the columns show them without
    // sign.
    d.Lignes[0].MontantDevise = M("133.33");
    d.Lignes[1].MontantDevise = M("-111.11");
    d.Lignes[2].MontantDevise = M("-22.22");
    const QByteArray octets = EcrireFichierFec({f, d}, J(2025, 2, 10));
    const QVector<QStringList> lignes = VerifierFec(octets);
    // Two entries of three lines give six rows, so row 3 x entry + line is the one to look at:
    // lignes[3] is the first line of d.
    ASSERT_EQ(lignes.size(), 6);
    // The eighteen columns in order. Indexes 11 and 12 are debit and credit, index 15 is the date
    // handed to EcrireFichierFec, and 16 and 17 are the currency amount and code, empty for an
    // entry without foreign currency.
    EXPECT_EQ(lignes[0], (QStringList{"VE", "Ventes", "FA-2025-000123", "20250115", "411000", "Libellé 411000", "411DUPONT", "Dupont SA",
                                      "FA-2025-000123", "20250115", "FA-2025-000123 Dupont SA", "120,00", "0,00", "", "", "20250210", "",
                                      ""}));
    // No auxiliary account: both columns empty; an empty line label takes
    // the entry's; the euro sign is byte A4, a dash outside Latin-9 "?".
    EXPECT_EQ(lignes[1].mid(4, 4), (QStringList{"706000", "Ventes € ? ok", "", ""}));
    EXPECT_EQ(lignes[1][10], u"FA-2025-000123 Dupont SA");
    EXPECT_EQ(lignes[1][12], u"100,00");
    EXPECT_EQ(lignes[2][10], u"TVA 20 %");
    // Looks at the raw bytes, since the rows above are already decoded text and cannot show which
    // byte stands for the euro sign.
    EXPECT_TRUE(octets.contains("Ventes \xA4 ? ok"));
    // A foreign currency: its absolute amount and code; no voucher date.
    EXPECT_EQ(lignes[3][9], QString());
    EXPECT_EQ(lignes[3].mid(16), (QStringList{"133,33", "USD"}));
    EXPECT_EQ(lignes[4].mid(16), (QStringList{"111,11", "USD"}));

    // iconv reads it as ISO-8859-15 from outside.
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(QStringLiteral("fec.txt")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    // Closing flushes the buffered bytes; without it iconv could read a file that is still
    // incomplete.
    fichier.close();
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-8859-15"), QStringLiteral("-t"), QStringLiteral("UTF-8"),
                                          fichier.fileName()});
    ASSERT_TRUE(iconv.waitForFinished(20000)) << "iconv (libc-bin) est introuvable";
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    const QString lu = QString::fromUtf8(iconv.readAllStandardOutput());
    // Both decoders must agree on the whole file, so a wrong entry in the program's own code page
    // table would show here even if writing and reading shared the same mistake.
    EXPECT_EQ(lu, DepuisPageCode(octets, pcIso885915));
    EXPECT_TRUE(lu.contains(QStringLiteral("Libellé 411000\t411DUPONT")));
    EXPECT_TRUE(lu.contains(QStringLiteral("Ventes € ? ok")));
}

TEST(FichiersTransfert, ChampsDeLEcr)
{
    struct Cas {
        const char* Numero;
        const char* Attendu;
    };
    // The zone holds eight characters. A trimmed number that fits stays as it is, hyphen included
    // (REMISE-A). A longer one loses its hyphens (RC-000042 gives RC000042), then zeros that lead
    // its digits, as far as needed (F00000042 loses one). If it is still too long, its last eight
    // characters remain: FAC000123456 becomes FAC123456, then AC123456.
    const Cas pieces[] = {{"FA-2025-000123", "25000123"}, {"FAC000123456", "AC123456"}, {"F00000042", "F0000042"},
                          {"VTE/12", "VTE/12"},          {" RC-000042 ", "RC000042"},  {"AB-12-345", "AB12345"},
                          {"REMISE-A", "REMISE-A"},       {"REMISES-AB", "EMISESAB"}};
    for (const Cas& c : pieces)
        EXPECT_EQ(PieceEcr(QString::fromLatin1(c.Numero)), QString::fromLatin1(c.Attendu)) << c.Numero;
    // An account made of digits is filled with zeros up to nine characters. One that starts with a
    // letter is put in capitals and not filled. A longer one comes back whole: the cut to nine
    // happens in ZoneEcr.
    EXPECT_EQ(CompteEcr(QStringLiteral("4110")), u"411000000");
    EXPECT_EQ(CompteEcr(QStringLiteral(" 512 ")), u"512000000");
    EXPECT_EQ(CompteEcr(QStringLiteral(" c0042 ")), u"C0042");
    EXPECT_EQ(CompteEcr(QStringLiteral("411000000001")), u"411000000001");
    EXPECT_EQ(ZoneEcr(CompteEcr(QStringLiteral(" c0042 ")), 9), u"C0042    ");
    EXPECT_EQ(ZoneEcr(CompteEcr(QStringLiteral("411000000001")), 9), u"411000000");
    // Each control character becomes one space, so the text keeps its length before it is padded
    // or cut to the zone's width.
    EXPECT_EQ(ZoneEcr(QStringLiteral("a\tb\nc"), 6), u"a b c ");
    // Twenty characters with a decimal point: seventeen digits, the point, two decimals. The sign
    // is dropped, because the side is told by the zone the amount goes into.
    EXPECT_EQ(MontantEcr(M("1234.5")), u"00000000000001234.50");
    EXPECT_EQ(MontantEcr(M("-0.01")), u"00000000000000000.01");
    EXPECT_EQ(MontantEcr(Monnaie()), QString(20, u' '));
    // The hyphen is dropped and the letters are capitalised, so journals "v-e" and "VE" share one
    // file name.
    EXPECT_EQ(NomFichierEcr(QStringLiteral("v-e")), u"ECRVE.DAT");
    EXPECT_EQ(NomFichierEcr(QStringLiteral("VE")), u"ECRVE.DAT");
    // The match ignores case, needs the name to begin with ECR and to end with .DAT, and accepts
    // nothing in between.
    EXPECT_TRUE(EstFichierEcr(QStringLiteral("ecrve.dat")));
    EXPECT_TRUE(EstFichierEcr(QStringLiteral("ECR.DAT")));
    EXPECT_FALSE(EstFichierEcr(QStringLiteral("ECRVE.DAT.txt")));
    EXPECT_FALSE(EstFichierEcr(QStringLiteral("Zov_VE_20250101-20250131.txt")));
    EXPECT_FALSE(EstFichierEcr(QStringLiteral("ECDAT")));
}

TEST(FichiersTransfert, EnregistrementsEcr)
{
    TxEcriture e = Facture();
    // A reference on a line takes the place of the entry's number in positions 1 to 8 of that
    // line's record: AC123456 in r[2], 25000123 in r[0].
    e.Lignes[2].Reference = QStringLiteral("FAC000123456");
    e.Lignes[1].Libelle = QStringLiteral("Œuvre ✓");
    TxEcriture sansDate = Facture();
    sansDate.CreeLe = DateHeure();
    sansDate.CreePar.clear();
    sansDate.Elements.clear();
    // Keeps the customer line alone, so this entry no longer balances; the writer takes it as it
    // is.
    sansDate.Lignes.resize(1);
    const QByteArray octets = EcrireFichierEcr({e, sansDate}, QStringLiteral("RIVURA1"));
    // Three lines and one line make four records of 1282 characters plus CR LF. Record i starts at
    // i * 1284, which holds only while no zone changes its width.
    ASSERT_EQ(octets.size(), 4 * 1284);
    QVector<QByteArray> r;
    for (int i = 0; i < 4; ++i) {
        r << octets.mid(i * 1284, 1282);
        EXPECT_EQ(octets.mid(i * 1284 + 1282, 2), "\r\n");
    }
    // Positions counted from 1, as the layout gives them.
    const auto zone = [](const QByteArray& enr, int debut, int fin) { return enr.mid(debut - 1, fin - debut + 1); };
    EXPECT_EQ(zone(r[0], 1, 8), "25000123");
    EXPECT_EQ(zone(r[0], 9, 17), "411DUPONT");
    EXPECT_EQ(zone(r[1], 9, 17), "706000000");
    EXPECT_EQ(zone(r[2], 1, 8), "AC123456");
    EXPECT_EQ(zone(r[0], 18, 23), "150125");
    EXPECT_EQ(zone(r[0], 24, 83), QByteArray("FA-2025-000123 Dupont SA").leftJustified(60));
    // Œ is byte 8C in Windows-1252; ISO-8859-15, used for the other format, has it at BC. A
    // character without a byte in the code page becomes "?".
    EXPECT_EQ(zone(r[1], 24, 83), QByteArray("\x8C" "uvre ?").leftJustified(60));
    EXPECT_EQ(zone(r[2], 24, 83), QByteArray("TVA 20 %  ").leftJustified(60));
    // The debit goes to 84-103 and the credit to 104-123; the side not used stays blank instead of
    // showing zeros.
    EXPECT_EQ(zone(r[0], 84, 103), "00000000000000120.00");
    EXPECT_EQ(zone(r[0], 104, 123), QByteArray(20, ' '));
    EXPECT_EQ(zone(r[1], 84, 103), QByteArray(20, ' '));
    EXPECT_EQ(zone(r[1], 104, 123), "00000000000000100.00");
    EXPECT_EQ(zone(r[0], 124, 783), QByteArray(660, ' '));
    EXPECT_EQ(zone(r[0], 784, 791), "E       ");
    EXPECT_EQ(zone(r[0], 792, 811), QByteArray("1").leftJustified(20));
    // The entry's label, even for a line that has its own label in positions 24 to 83.
    EXPECT_EQ(zone(r[1], 812, 871), QByteArray("FA-2025-000123 Dupont SA").leftJustified(60));
    // Starting from an empty QByteArray makes + append characters; char + char alone would add
    // their codes as integers. The result reads the third-party flag of the four records in turn.
    EXPECT_EQ(QByteArray() + r[0][871] + r[1][871] + r[2][871] + r[3][871], "1001");
    EXPECT_EQ(zone(r[0], 873, 922), QByteArray(50, ' '));
    EXPECT_EQ(zone(r[0], 923, 982), QByteArray("ZovRivura").leftJustified(60));
    EXPECT_EQ(zone(r[0], 983, 1042), QByteArray("RIVURA1").leftJustified(60));
    EXPECT_EQ(zone(r[0], 1043, 1102), QByteArray("FACCLI").leftJustified(60));
    EXPECT_EQ(zone(r[0], 1103, 1132), QByteArray("4711").leftJustified(30));
    EXPECT_EQ(zone(r[0], 1133, 1252), QByteArray("160125 Marie").leftJustified(120));
    EXPECT_EQ(zone(r[0], 1253, 1282), QByteArray("FA-2025-000123").leftJustified(30));
    // Without creation time: the entry's date; without element: no origin.
    EXPECT_EQ(zone(r[3], 1133, 1252), QByteArray("150125").leftJustified(120));
    EXPECT_EQ(zone(r[3], 1103, 1132), QByteArray(30, ' '));
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder, deleted when the object goes.
class PlacementFichiers : public ::testing::Test {
protected:
    static TxFichierTransfert F(const char* nom, const QByteArray& contenu)
    {
        TxFichierTransfert f;
        f.NomFichier = QString::fromLatin1(nom);
        f.Contenu = contenu;
        return f;
    }
    // The marker tells a missing file from an empty one, which a plain empty result could not.
    QByteArray Lire(const QString& nom) const
    {
        QFile f(FDossier.filePath(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // Lists folders too and sorts by name, so a leftover of either kind shows up in a comparison.
    QStringList Noms() const { return QDir(FDossier.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    QTemporaryDir FDossier;
};

TEST_F(PlacementFichiers, EcrGranditAutresRenommes)
{
    const QString fec = QStringLiteral("Zov_VE_20250101-20250131.txt");
    EXPECT_EQ(EcrireFichiersTransfert({F("ECRVE.DAT", "un\r\n"), F(fec.toLatin1(), "A")}, FDossier.path()), 2);
    EXPECT_EQ(EcrireFichiersTransfert({F("ecrve.dat", "deux\r\n"), F(fec.toLatin1(), "B")}, FDossier.path()), 2);
    // Empty content leaves an ECR file untouched but still counts in the result. The third file of
    // the same FEC name gets -3, as -2 is taken.
    EXPECT_EQ(EcrireFichiersTransfert({F("ECRVE.DAT", ""), F(fec.toLatin1(), "C")}, FDossier.path()), 2);
    EXPECT_EQ(Lire(QStringLiteral("ECRVE.DAT")), "un\r\n");
    // On a file system that distinguishes case, ecrve.dat is a file of its own next to ECRVE.DAT;
    // the name is used as given and not folded to capitals.
    EXPECT_EQ(Lire(QStringLiteral("ecrve.dat")), "deux\r\n");
    EXPECT_EQ(Lire(fec), "A");
    EXPECT_EQ(Lire(QStringLiteral("Zov_VE_20250101-20250131-2.txt")), "B");
    EXPECT_EQ(Lire(QStringLiteral("Zov_VE_20250101-20250131-3.txt")), "C");
    EXPECT_EQ(EcrireFichiersTransfert({F("ECRVE.DAT", "trois\r\n")}, FDossier.path()), 1);
    EXPECT_EQ(Lire(QStringLiteral("ECRVE.DAT")), "un\r\ntrois\r\n");
}

TEST_F(PlacementFichiers, NomsQuiSortentDuDossierRefuses)
{
    for (const char* nom : {"../ECRVE.DAT", "sous/fichier.txt", ".", "..", "", "a\\b.txt"}) {
        SCOPED_TRACE(nom);
        // The acceptable file comes first in the batch. That the folder is still empty at the end
        // shows that all names are checked before the first write.
        const QString m = Refus([&] { EcrireFichiersTransfert({F("ECRAC.DAT", "x"), F(nom, "y")}, FDossier.path()); });
        EXPECT_TRUE(m.contains(QStringLiteral("n'est pas celui d'un fichier du dossier choisi"))) << m.toStdString();
    }
    EXPECT_EQ(Noms(), QStringList());
}

TEST_F(PlacementFichiers, ErreurDuSystemeApresLesPremiers)
{
    // A folder stands where the second file goes: the first stays written.
    ASSERT_TRUE(QDir(FDossier.path()).mkdir(QStringLiteral("ECRAC.DAT")));
    // Files are written in the batch's order and the failure stops it: ECRVE.DAT stays, ECRBQ.DAT
    // is not started. There is no rollback across files, unlike the name check, which refuses the
    // whole batch.
    const QString m = Refus([&] { EcrireFichiersTransfert({F("ECRVE.DAT", "x"), F("ECRAC.DAT", "y"), F("ECRBQ.DAT", "z")}, FDossier.path()); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Le fichier ")) && m.contains(QStringLiteral("ECRAC.DAT ne s'écrit pas : "))) << m.toStdString();
    EXPECT_EQ(Noms(), (QStringList{"ECRAC.DAT", "ECRVE.DAT"}));
    EXPECT_EQ(Lire(QStringLiteral("ECRVE.DAT")), "x");
    // A missing target folder is not created; it leads to the same kind of message.
    const QString absent = Refus([&] { EcrireFichiersTransfert({F("ECRVE.DAT", "x")}, FDossier.filePath(QStringLiteral("manque"))); });
    EXPECT_TRUE(absent.contains(QStringLiteral("ne s'écrit pas"))) << absent.toStdString();
}

TEST_F(PlacementFichiers, EcritureCourteRameneLeFichier)
{
    ASSERT_EQ(EcrireFichiersTransfert({F("ECRVE.DAT", QByteArray(100, 'a'))}, FDossier.path()), 1);
    // The file system takes 50 more bytes at most: the write stops short.
    struct rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    const auto ancien = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = avant;
    // Only the soft limit is lowered, so the old value can be set again without privileges. With
    // 100 bytes present, an append of 200 gets 50 through; a new file of 200 stops at 150.
    limite.rlim_cur = 150;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const QString ajout = Refus([&] { EcrireFichiersTransfert({F("ECRVE.DAT", QByteArray(200, 'b'))}, FDossier.path()); });
    const QString creation = Refus([&] { EcrireFichiersTransfert({F("Zov_VE.txt", QByteArray(200, 'c'))}, FDossier.path()); });
    // The limit applies to the whole process, so it is lifted before the checks and the tests that
    // follow write anything.
    setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancien);
    EXPECT_TRUE(ajout.contains(QStringLiteral("ECRVE.DAT ne s'écrit pas"))) << ajout.toStdString();
    EXPECT_TRUE(creation.contains(QStringLiteral("Zov_VE.txt ne s'écrit pas"))) << creation.toStdString();
    // The 50 bytes that got through are cut off again, and the file that was only begun is
    // removed. A half-written record therefore stays in neither case.
    EXPECT_EQ(Lire(QStringLiteral("ECRVE.DAT")), QByteArray(100, 'a'));
    EXPECT_EQ(Noms(), QStringList{"ECRVE.DAT"});
}

TEST_F(PlacementFichiers, EcrTenuParUnAutreProgramme)
{
    ASSERT_EQ(EcrireFichiersTransfert({F("ECRVE.DAT", "un\r\n")}, FDossier.path()), 1);
    // Another process holds a write lock on the file (fcntl, as lockf takes it).
    QProcess autre;
    // The lock has to come from another process: fcntl locks belong to a process and do not
    // conflict with its own.
    autre.start(QStringLiteral("python3"),
                {QStringLiteral("-c"), QStringLiteral("import fcntl, sys, time\n"
                                                      "f = open(sys.argv[1], 'r+')\n"
                                                      "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                                      "print('tenu', flush=True)\n"
                                                      "sys.stdin.readline()\n"),
                 FDossier.filePath(QStringLiteral("ECRVE.DAT"))});
    // The word arrives only once the lock is held, so the attempt below cannot run ahead of it.
    ASSERT_TRUE(autre.waitForReadyRead(20000)) << "python3 introuvable";
    ASSERT_EQ(autre.readLine().trimmed(), "tenu");
    // The helper keeps the lock until it gets the newline sent further down, so this call has to
    // give up by itself; waiting for the lock would block the test.
    const QString m = Refus([&] { EcrireFichiersTransfert({F("ECRVE.DAT", "deux\r\n")}, FDossier.path()); });
    autre.write("\n");
    // The lock ends with the process, so the retry below must come after its end.
    autre.waitForFinished(20000);
    EXPECT_TRUE(m.contains(QStringLiteral("un autre programme l'écrit en ce moment"))) << m.toStdString();
    EXPECT_EQ(Lire(QStringLiteral("ECRVE.DAT")), "un\r\n");
    EXPECT_EQ(EcrireFichiersTransfert({F("ECRVE.DAT", "deux\r\n")}, FDossier.path()), 1);
    EXPECT_EQ(Lire(QStringLiteral("ECRVE.DAT")), "un\r\ndeux\r\n");
}

} // namespace
