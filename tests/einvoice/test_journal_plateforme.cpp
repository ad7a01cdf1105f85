// The platform log: its place in the common folder under PUBLIC, the line
// format, the rotation past 1 MiB, a folder that cannot be written (said
// once in the error log), lines written at once by several threads, and two
// members of the group writing it under Debian's mask.
#include "einvoice/JournalPlateforme.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/support/ComptesDeTest.h"
#include "tests/support/Enfant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov;

namespace {

// Points PUBLIC at a fresh temporary folder for the length of a case, so CheminJournalPlateforme
// and the real log function work there and not in the machine's common folder. QTemporaryDir
// removes the folder with its contents when the fixture is destroyed, after TearDown.
class JournalPlateforme : public ::testing::Test {
protected:
    void SetUp() override
    {
        FAvant = qgetenv("PUBLIC");
        qputenv("PUBLIC", FDossier.path().toUtf8());
    }
    void TearDown() override { qputenv("PUBLIC", FAvant); }
    // Gives an empty array when the file cannot be opened, so a missing log and an empty one look
    // the same to the caller. The bytes come unconverted, which keeps the \r\n that the cases look
    // for.
    QByteArray Lire(const QString& chemin) const
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir FDossier;
    QByteArray FAvant;
};

} // namespace

TEST_F(JournalPlateforme, UneLigneParTexteSousPublic)
{
    EXPECT_EQ(CheminJournalPlateforme(), FDossier.path() + QStringLiteral("/Zov/ZovRivura/journaux/plateforme.log"));
    JournaliserPlateforme(QStringLiteral("première\r\nligne\nsuite é"));
    JournaliserPlateforme(QStringLiteral("deuxième"));
    const QString texte = QString::fromUtf8(Lire(CheminJournalPlateforme()));
    // Two lines that both end in \r\n split into three pieces, the last one empty; a missing final
    // line end would leave only two.
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3) << texte.toStdString();
    EXPECT_TRUE(lignes[2].isEmpty());
    const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ([^ ]*)  (.*)$"));
    const auto m = forme.match(lignes[0]);
    ASSERT_TRUE(m.hasMatch()) << lignes[0].toStdString();
    EXPECT_EQ(m.captured(1), QSysInfo::machineHostName());
    // The \r and the \n each become one space, so the \r\n after "première" leaves two spaces and
    // the lone \n after "ligne" leaves one. A text can then never break the one-line rule.
    EXPECT_EQ(m.captured(2), QStringLiteral("première  ligne suite é"));
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("  deuxième")));

    qputenv("PUBLIC", "");
    // The folder the package makes for its group.
    EXPECT_EQ(CheminJournalPlateforme(), QStringLiteral("/var/lib/Zov/ZovRivura/journaux/plateforme.log"));
}

TEST_F(JournalPlateforme, PasseUnMioLeFichierPasseAuSecond)
{
    const QString chemin = CheminJournalPlateforme();
    const QString second = QFileInfo(chemin).absolutePath() + QStringLiteral("/plateforme.1.log");
    // QFile does not create folders, and remplir opens the log before the log function has had a
    // chance to make its own.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    auto remplir = [&](qint64 taille, char c) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(taille, c));
    };
    // Exactly 1 MiB does not rotate yet: the size is judged before the write and must be above the
    // limit, so "reste" is still added and pushes the file past it.
    remplir(1048576, 'a');
    JournaliserPlateforme(QStringLiteral("reste"));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_GT(QFileInfo(chemin).size(), 1048576);

    // The file now exceeds the limit, so it moves to the second name whole, "reste" included, and
    // this line starts a new log.
    JournaliserPlateforme(QStringLiteral("nouveau"));
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_TRUE(Lire(second).startsWith("aaaa"));
    EXPECT_TRUE(Lire(second).endsWith("  reste\r\n"));
    EXPECT_TRUE(Lire(chemin).endsWith("  nouveau\r\n"));
    // One line alone is 32 bytes plus the host name here, far below 200, so nothing of the old
    // content was carried over.
    EXPECT_LT(QFileInfo(chemin).size(), 200);

    remplir(1048577, 'b');
    JournaliserPlateforme(QStringLiteral("troisième"));
    EXPECT_TRUE(Lire(second).startsWith("bbbb")); // the older second file is replaced
    // The size is that of the filled file to the byte: the second file was replaced, not added to.
    EXPECT_EQ(QFileInfo(second).size(), 1048577);
}

TEST_F(JournalPlateforme, UnDossierInaccessiblePerdLaLigneEtLeDitUneFois)
{
    // Counts the loss messages in this process's error log; a log that does not exist yet counts
    // as 0.
    const auto erreurs = [] {
        QFile f(CheminJournalErreurs());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count(QStringLiteral("Journal de la plateforme"))
                                           : 0;
    };
    // Other cases may have written to the same error log, so the checks below count from this
    // starting value.
    const int avant = erreurs();
    QDir().mkpath(FDossier.path() + QStringLiteral("/Zov"));
    // A plain file under the folder's name stops even root from creating the path, which removed
    // permissions would not do.
    QFile bouchon(FDossier.path() + QStringLiteral("/Zov/ZovRivura"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly)); // a file where the folder should be
    bouchon.close();
    EXPECT_NO_THROW(JournaliserPlateforme(QStringLiteral("perdue")));
    EXPECT_NO_THROW(JournaliserPlateforme(QStringLiteral("perdue aussi")));
    EXPECT_FALSE(QFile::exists(CheminJournalPlateforme()));
    EXPECT_EQ(erreurs(), avant + 1);
    // Written again, then lost again: said again.
    ASSERT_TRUE(QFile::remove(bouchon.fileName()));
    // A successful write rearms the message, so the next loss is reported as a new one.
    JournaliserPlateforme(QStringLiteral("écrite"));
    EXPECT_TRUE(QFile::exists(CheminJournalPlateforme()));
    // The folder made by the last write has to go before the blocking file can take its name
    // again.
    ASSERT_TRUE(QDir(FDossier.path() + QStringLiteral("/Zov/ZovRivura")).removeRecursively());
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    JournaliserPlateforme(QStringLiteral("perdue encore"));
    EXPECT_EQ(erreurs(), avant + 2);
    // The process leaves this case with its log written.
    ASSERT_TRUE(QFile::remove(bouchon.fileName()));
    JournaliserPlateforme(QStringLiteral("écrite encore"));
}

// The common folder as the package makes it (root, the group's, 2775): two
// members under umask 022, each in a process of its own, write the log in
// turn; the first makes its folder, the second adds to its file, and both
// stay the group's to read and write. Under a folder the package never
// made (root's 0755, as /var/lib is) a member's line is lost and his error
// log says so once.
TEST_F(JournalPlateforme, DeuxMembresEcriventLeJournalSousLeMasqueDeDebian)
{
    // Changing to another account's uid and groups needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "il faut être root pour jouer deux comptes";
    test::TxPosteDeTest poste(FDossier.path());
    const QString commun = FDossier.path() + QStringLiteral("/Zov/ZovRivura");
    ASSERT_TRUE(QDir().mkpath(commun));
    const QByteArray c = QFile::encodeName(commun);
    // QTemporaryDir makes its folder 0700; without this the two members could not even pass
    // through it to the common folder.
    ASSERT_EQ(::chmod(QFile::encodeName(FDossier.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(FDossier.path() + QStringLiteral("/Zov")).constData(), 0755), 0);
    ASSERT_EQ(::chown(c.constData(), 0, poste.Garage), 0);
    // The setgid bit hands the folder's group down to what is created inside, and group write lets
    // a member create there.
    ASSERT_EQ(::chmod(c.constData(), 02775), 0);
    const auto ecrire = [](const test::TxCompteDeTest& qui, const QString& texte) {
        return test::DansUnEnfantBorne(
            [&] {
                // Groups first and uid last: once setuid has dropped root, the process may no
                // longer change its groups. All of this stays in the child, so the test itself
                // remains root.
                const gid_t groupes[] = {*qui.Garage};
                if (::setgroups(1, groupes) != 0 || ::setgid(qui.Groupe) != 0 || ::setuid(qui.Uid) != 0)
                    return std::string("comptes");
                ::umask(022);
                qputenv("XDG_STATE_HOME", QFile::encodeName(qui.Maison + QStringLiteral("/etat")));
                JournaliserPlateforme(texte);
                return std::string("fait");
            },
            256, 30);
    };
    EXPECT_EQ(ecrire(poste.Marie, QStringLiteral("ligne de marie")).Texte, "fait");
    // Paul comes second on purpose: he must be able to append to a file that Marie owns.
    EXPECT_EQ(ecrire(poste.Paul, QStringLiteral("ligne de paul")).Texte, "fait");
    const QString chemin = CheminJournalPlateforme();
    const QByteArray lu = Lire(chemin);
    EXPECT_TRUE(lu.contains("  ligne de marie\r\n")) << lu.toStdString();
    EXPECT_TRUE(lu.contains("  ligne de paul\r\n")) << lu.toStdString();
    struct stat f{}, d{};
    ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &f), 0);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), &d), 0);
    // Creation with 0660 under umask 022 would give 0640 and shut Paul out, so the full 0660 shows
    // that the mode does not depend on the mask.
    EXPECT_EQ(f.st_mode & 07777, 0660u);
    EXPECT_EQ(f.st_gid, poste.Garage);
    EXPECT_EQ(f.st_uid, poste.Marie.Uid);
    // Looks at the setgid bit and the group's rwx alone; the other bits of the folder are left
    // free.
    EXPECT_EQ(d.st_mode & 02070, 02070u);
    EXPECT_EQ(d.st_gid, poste.Garage);
    EXPECT_TRUE(poste.Marie.Journal().isEmpty()) << poste.Marie.Journal().toStdString();
    EXPECT_TRUE(poste.Paul.Journal().isEmpty()) << poste.Paul.Journal().toStdString();

    // The folder the package never made: root's, 0755.
    ASSERT_TRUE(QDir(commun).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(commun));
    ASSERT_EQ(::chmod(c.constData(), 0755), 0);
    // Both losses happen in one child, so the single message counted below covers two lost lines
    // in the same process.
    const auto perdre = [&] {
        return test::DansUnEnfantBorne(
            [&] {
                const gid_t groupes[] = {*poste.Paul.Garage};
                if (::setgroups(1, groupes) != 0 || ::setgid(poste.Paul.Groupe) != 0 || ::setuid(poste.Paul.Uid) != 0)
                    return std::string("comptes");
                ::umask(022);
                qputenv("XDG_STATE_HOME", QFile::encodeName(poste.Paul.Maison + QStringLiteral("/etat")));
                JournaliserPlateforme(QStringLiteral("perdue"));
                JournaliserPlateforme(QStringLiteral("perdue aussi"));
                return std::string("fait");
            },
            256, 30);
    };
    EXPECT_EQ(perdre().Texte, "fait");
    EXPECT_FALSE(QFile::exists(chemin));
    const QString journal = poste.Paul.Journal();
    EXPECT_EQ(journal.count(QStringLiteral("Journal de la plateforme")), 1) << journal.toStdString();
    EXPECT_TRUE(journal.contains(chemin)) << journal.toStdString();
}

TEST_F(JournalPlateforme, HuitFilsEcriventDesLignesEntieres)
{
    std::vector<std::thread> fils;
    for (int f = 0; f < 8; ++f)
        fils.emplace_back([f] {
            // The 40 "é" take 80 bytes in UTF-8, which makes a torn or mixed line easy to see. The
            // 1600 lines stay well under 1 MiB in total, so no rotation moves part of them away.
            for (int i = 0; i < 200; ++i)
                JournaliserPlateforme(QStringLiteral("fil %1 ligne %2 ").arg(f).arg(i) + QString(40, u'é'));
        });
    for (auto& t : fils)
        t.join();
    // The last line also ends in \n, which adds an empty piece: 8 × 200 + 1 = 1601. The \r stays
    // on the lines and is part of the pattern below.
    const QList<QByteArray> lignes = Lire(CheminJournalPlateforme()).split('\n');
    ASSERT_EQ(lignes.size(), 1601);
    const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  .*  fil \\d ligne \\d+ é{40}\r$"));
    int bonnes = 0;
    for (int i = 0; i < 1600; ++i)
        bonnes += forme.match(QString::fromUtf8(lignes[i])).hasMatch() ? 1 : 0;
    EXPECT_EQ(bonnes, 1600);
}
