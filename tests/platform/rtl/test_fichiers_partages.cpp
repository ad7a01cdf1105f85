// Writing in a folder other accounts write: a link planted at a name is
// replaced, never written through; a group's folder gives what it receives
// to its group whatever the umask; nothing half written is ever seen.
#include "platform/rtl/FichiersPartages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov;

namespace {

// A gid that is nobody's, for folders given to a group (the tests run as root).
constexpr gid_t GroupeEssai = 47991;

QByteArray LireOctets(const QString& c)
{
    QFile f(c);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EcrireOctets(const QString& c, const QByteArray& o)
{
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(o), o.size());
}

struct stat Etat(const QString& c, bool lien = false)
{
    struct stat s {};
    const QByteArray n = QFile::encodeName(c);
    if ((lien ? ::lstat(n.constData(), &s) : ::stat(n.constData(), &s)) != 0)
        s.st_mode = 0;
    return s;
}

class FichiersPartages : public ::testing::Test {
protected:
    void SetUp() override
    {
        FUmask = ::umask(022); // Debian's default, whatever the runner's
        FPartage = FTemp.filePath(QStringLiteral("partage"));
        FPrive = FTemp.filePath(QStringLiteral("prive"));
        FAilleurs = FTemp.filePath(QStringLiteral("ailleurs"));
        for (const QString& d : {FPartage, FPrive, FAilleurs})
            ASSERT_TRUE(QDir().mkpath(d));
        ::chmod(QFile::encodeName(FPrive).constData(), 0700);
        // Given to a group as postinst gives the data root.
        if (::chown(QFile::encodeName(FPartage).constData(), uid_t(-1), GroupeEssai) != 0)
            GTEST_SKIP() << "le dossier ne se donne pas à un groupe (essai lancé hors de root)";
        ::chmod(QFile::encodeName(FPartage).constData(), 02775);
        FVictime = FAilleurs + QStringLiteral("/victime");
        EcrireOctets(FVictime, "à moi\n");
    }
    void TearDown() override { ::umask(FUmask); }
    // A link planted at a name, to a file of the writer's.
    QString Planter(const QString& nom)
    {
        const QString c = FPartage + u'/' + nom;
        QFile::remove(c);
        EXPECT_TRUE(QFile::link(FVictime, c));
        return c;
    }

    QTemporaryDir FTemp;
    QString FPartage, FPrive, FAilleurs, FVictime;
    mode_t FUmask = 022;
};

TEST_F(FichiersPartages, UnLienPlanteEstRemplaceJamaisSuivi)
{
    const QString c = Planter(QStringLiteral("dossier.ini"));
    QString raison;
    ASSERT_TRUE(EcrireFichierPartage(c, "[Dossier]\n", raison)) << raison.toStdString();
    EXPECT_EQ(LireOctets(FVictime), QByteArray("à moi\n"));
    const struct stat s = Etat(c, true);
    EXPECT_TRUE(S_ISREG(s.st_mode));
    EXPECT_EQ(s.st_mode & 07777, 0660u);
    EXPECT_EQ(s.st_gid, GroupeEssai);
    EXPECT_EQ(LireOctets(c), QByteArray("[Dossier]\n"));
    // Nothing left beside it.
    EXPECT_EQ(QDir(FPartage).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"dossier.ini"_qs});

    // A fixed temporary name with a link planted on it: refused, nothing written.
    const QString cible = FPartage + QStringLiteral("/zovrivura_1.5_amd64.deb");
    Planter(QStringLiteral("zovrivura_1.5_amd64.deb.partiel"));
    TxFichierPartage f(cible);
    f.DefinirProvisoire(cible + QStringLiteral(".partiel"));
    EXPECT_FALSE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.ErreurSysteme(), EEXIST);
    EXPECT_EQ(LireOctets(FVictime), QByteArray("à moi\n"));
    EXPECT_FALSE(QFileInfo::exists(cible));
}

TEST_F(FichiersPartages, RienNeRemplaceSansValider)
{
    const QString c = FPartage + QStringLiteral("/modele.txt");
    EcrireOctets(c, "ancien");
    {
        TxFichierPartage f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("nouveau"), 7);
        EXPECT_TRUE(QFileInfo(f.Provisoire()).isFile());
        EXPECT_EQ(LireOctets(c), QByteArray("ancien"));
    } // dropped without Valider
    EXPECT_EQ(LireOctets(c), QByteArray("ancien"));
    EXPECT_EQ(QDir(FPartage).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"modele.txt"_qs});

    TxFichierPartage f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nouveau");
    EXPECT_FALSE(f.ValiderSansRemplacer());
    EXPECT_EQ(f.ErreurSysteme(), EEXIST);
    EXPECT_EQ(LireOctets(c), QByteArray("ancien"));
    EXPECT_EQ(QDir(FPartage).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"modele.txt"_qs});
}

// Two writers of one fixed provisional name (two workstations fetching the
// same installer): the first one's file removed and the name taken by the
// second, the first never puts the second's half-written file in place.
TEST_F(FichiersPartages, UnNomProvisoirePrisParUnAutreNEstPasPose)
{
    const QString cible = FPartage + QStringLiteral("/zovrivura_1.5_amd64.deb");
    const QString partiel = cible + QStringLiteral(".partiel");
    TxFichierPartage premier(cible);
    premier.DefinirProvisoire(partiel);
    ASSERT_TRUE(premier.open(QIODevice::WriteOnly));
    ASSERT_EQ(premier.write("entier"), 6);
    ASSERT_TRUE(QFile::remove(partiel));
    TxFichierPartage second(cible);
    second.DefinirProvisoire(partiel);
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    ASSERT_EQ(second.write("moi"), 3);
    EXPECT_FALSE(premier.Valider());
    EXPECT_EQ(premier.ErreurSysteme(), EEXIST);
    EXPECT_TRUE(premier.errorString().contains(QStringLiteral("a été remplacé pendant l'écriture"))) << premier.errorString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(cible));
    // The second's file is left where it is, and goes in place whole.
    ASSERT_TRUE(second.Valider()) << second.errorString().toStdString();
    EXPECT_EQ(LireOctets(cible), QByteArray("moi"));
    EXPECT_FALSE(QFileInfo::exists(partiel));
}

TEST_F(FichiersPartages, LeModeSelonLeDossier)
{
    struct Cas {
        const char* Nom;
        QString Dossier;
        mode_t Ancien; // 0: a new file
        mode_t Attendu;
    };
    const Cas cas[] = {
        {"nouveau, dossier du groupe", FPartage, 0, 0660},
        {"remplacé, dossier du groupe", FPartage, 0644, 0660},
        {"nouveau, dossier privé", FPrive, 0, 0644},
        {"remplacé, dossier privé", FPrive, 0600, 0600},
    };
    for (const Cas& k : cas) {
        const QString c = k.Dossier + QStringLiteral("/f.txt");
        QFile::remove(c);
        if (k.Ancien) {
            EcrireOctets(c, "x");
            ::chmod(QFile::encodeName(c).constData(), k.Ancien);
        }
        QString raison;
        ASSERT_TRUE(EcrireFichierPartage(c, "y", raison)) << k.Nom;
        EXPECT_EQ(Etat(c).st_mode & 07777, k.Attendu) << k.Nom;
    }
    // A group-writable folder without set-group-ID gives its group all the same.
    const QString ecrit = FTemp.filePath(QStringLiteral("ecrit"));
    ASSERT_TRUE(QDir().mkpath(ecrit));
    ASSERT_EQ(::chown(QFile::encodeName(ecrit).constData(), uid_t(-1), GroupeEssai), 0);
    ::chmod(QFile::encodeName(ecrit).constData(), 0770);
    QString raison;
    const int fd = CreerFichierExclusif(ecrit + QStringLiteral("/base.fdb"), raison, 0660);
    ASSERT_GE(fd, 0) << raison.toStdString();
    ::close(fd);
    EXPECT_EQ(Etat(ecrit + QStringLiteral("/base.fdb")).st_gid, GroupeEssai);
    EXPECT_EQ(Etat(ecrit + QStringLiteral("/base.fdb")).st_mode & 07777, 0660u);
    // An exclusive creation never takes a name that is there, a link among them.
    Planter(QStringLiteral("base.fdb"));
    EXPECT_LT(CreerFichierExclusif(FPartage + QStringLiteral("/base.fdb"), raison), 0);
    EXPECT_EQ(LireOctets(FVictime), QByteArray("à moi\n"));
}

TEST_F(FichiersPartages, JournalEtVerrouNeSuiventNiLienNiTube)
{
    const QString journal = FPartage + QStringLiteral("/plateforme.log");
    QString raison;
    int fd = OuvrirFichierPartage(journal, O_WRONLY | O_APPEND, raison);
    ASSERT_GE(fd, 0) << raison.toStdString();
    EXPECT_EQ(::write(fd, "a\n", 2), 2);
    ::close(fd);
    fd = OuvrirFichierPartage(journal, O_WRONLY | O_APPEND, raison);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "b\n", 2), 2);
    ::close(fd);
    EXPECT_EQ(LireOctets(journal), QByteArray("a\nb\n"));
    EXPECT_EQ(Etat(journal).st_mode & 07777, 0660u);

    const QString lien = Planter(QStringLiteral("verrou"));
    EXPECT_LT(OuvrirFichierPartage(lien, O_RDWR, raison), 0);
    EXPECT_EQ(raison, lien + QStringLiteral(" est un lien : il n'est pas suivi."));
    EXPECT_EQ(LireOctets(FVictime), QByteArray("à moi\n"));

    const QString tube = FPartage + QStringLiteral("/tube");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0666), 0);
    EXPECT_LT(OuvrirFichierPartage(tube, O_WRONLY | O_APPEND, raison), 0); // returns: never waits for a reader
    EXPECT_EQ(raison, tube + QStringLiteral(" n'est pas un fichier ordinaire."));
}

TEST_F(FichiersPartages, LesDossiersCreesRestentAuGroupe)
{
    const QString profond = FPartage + QStringLiteral("/GARAGE/Editions/Factures");
    QString raison;
    ASSERT_TRUE(CreerDossierPartage(profond, raison)) << raison.toStdString();
    for (const QString& d : {FPartage + QStringLiteral("/GARAGE"), FPartage + QStringLiteral("/GARAGE/Editions"), profond}) {
        const struct stat s = Etat(d);
        EXPECT_TRUE(S_ISDIR(s.st_mode)) << d.toStdString();
        EXPECT_EQ(s.st_mode & 07777, 02775u) << d.toStdString();
        EXPECT_EQ(s.st_gid, GroupeEssai) << d.toStdString();
    }
    // A private folder makes private folders.
    ASSERT_TRUE(CreerDossierPartage(FPrive + QStringLiteral("/a/b"), raison));
    EXPECT_EQ(Etat(FPrive + QStringLiteral("/a/b")).st_mode & 07777, 0755u);
    EXPECT_TRUE(CreerDossierPartage(profond, raison)); // already there
}

} // namespace
