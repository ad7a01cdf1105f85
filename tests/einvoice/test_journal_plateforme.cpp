// The platform log: its place under PUBLIC, the line format, the rotation
// past 1 MiB, a folder that cannot be written, and lines written at once by
// several threads.
#include "einvoice/JournalPlateforme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace zov;

namespace {

class JournalPlateforme : public ::testing::Test {
protected:
    void SetUp() override
    {
        FAvant = qgetenv("PUBLIC");
        qputenv("PUBLIC", FDossier.path().toUtf8());
    }
    void TearDown() override { qputenv("PUBLIC", FAvant); }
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
    EXPECT_EQ(CheminJournalPlateforme(), FDossier.path() + QStringLiteral("/Zov Ravovuvovori/Zov Rorade/journaux/plateforme.log"));
    JournaliserPlateforme(QStringLiteral("première\r\nligne\nsuite é"));
    JournaliserPlateforme(QStringLiteral("deuxième"));
    const QString texte = QString::fromUtf8(Lire(CheminJournalPlateforme()));
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3) << texte.toStdString();
    EXPECT_TRUE(lignes[2].isEmpty());
    const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ([^ ]*)  (.*)$"));
    const auto m = forme.match(lignes[0]);
    ASSERT_TRUE(m.hasMatch()) << lignes[0].toStdString();
    EXPECT_EQ(m.captured(1), QSysInfo::machineHostName());
    EXPECT_EQ(m.captured(2), QStringLiteral("première  ligne suite é"));
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("  deuxième")));

    qputenv("PUBLIC", "");
    EXPECT_EQ(CheminJournalPlateforme(), QStringLiteral("/var/lib/Zov Ravovuvovori/Zov Rorade/journaux/plateforme.log"));
}

TEST_F(JournalPlateforme, PasseUnMioLeFichierPasseAuSecond)
{
    const QString chemin = CheminJournalPlateforme();
    const QString second = QFileInfo(chemin).absolutePath() + QStringLiteral("/plateforme.1.log");
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    auto remplir = [&](qint64 taille, char c) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(taille, c));
    };
    remplir(1048576, 'a');
    JournaliserPlateforme(QStringLiteral("reste"));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_GT(QFileInfo(chemin).size(), 1048576);

    JournaliserPlateforme(QStringLiteral("nouveau"));
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_TRUE(Lire(second).startsWith("aaaa"));
    EXPECT_TRUE(Lire(second).endsWith("  reste\r\n"));
    EXPECT_TRUE(Lire(chemin).endsWith("  nouveau\r\n"));
    EXPECT_LT(QFileInfo(chemin).size(), 200);

    remplir(1048577, 'b');
    JournaliserPlateforme(QStringLiteral("troisième"));
    EXPECT_TRUE(Lire(second).startsWith("bbbb")); // the older second file is replaced
    EXPECT_EQ(QFileInfo(second).size(), 1048577);
}

TEST_F(JournalPlateforme, UnDossierInaccessiblePerdLaLigneSansErreur)
{
    QFile bouchon(FDossier.path() + QStringLiteral("/Zov Ravovuvovori"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly)); // a file where the folder should be
    bouchon.close();
    EXPECT_NO_THROW(JournaliserPlateforme(QStringLiteral("perdue")));
    EXPECT_FALSE(QFile::exists(CheminJournalPlateforme()));
}

TEST_F(JournalPlateforme, HuitFilsEcriventDesLignesEntieres)
{
    std::vector<std::thread> fils;
    for (int f = 0; f < 8; ++f)
        fils.emplace_back([f] {
            for (int i = 0; i < 200; ++i)
                JournaliserPlateforme(QStringLiteral("fil %1 ligne %2 ").arg(f).arg(i) + QString(40, u'é'));
        });
    for (auto& t : fils)
        t.join();
    const QList<QByteArray> lignes = Lire(CheminJournalPlateforme()).split('\n');
    ASSERT_EQ(lignes.size(), 1601);
    const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  .*  fil \\d ligne \\d+ é{40}\r$"));
    int bonnes = 0;
    for (int i = 0; i < 1600; ++i)
        bonnes += forme.match(QString::fromUtf8(lignes[i])).hasMatch() ? 1 : 0;
    EXPECT_EQ(bonnes, 1600);
}
