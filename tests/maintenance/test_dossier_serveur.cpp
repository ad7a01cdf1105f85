// A dossier made on a server machine by an account other than the server's,
// under Debian's umask: the copy of the model is the group's, so the server
// writes its company row; when the server cannot, nothing of it stays.
#include "core/Connexion.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

class DossierServeur : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FUmask = ::umask(022);
        FRacine = std::make_unique<RacineDeTest>(ModeBase::Serveur);
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FRacine->Config().ModelePaquet()));
    }
    void TearDown() override
    {
        FRacine.reset();
        ::umask(FUmask);
    }
    mode_t FUmask = 022;
    std::unique_ptr<RacineDeTest> FRacine;
};

TEST_F(DossierServeur, UnDossierFaitParUnAutreCompteEstEntier)
{
    const TxDossier d = TxConnexion::CreerDossier(u"FS1"_qs, u"Garage du Serveur"_qs);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(FRacine->Racine() + u"FS1/FS1.FDB"_qs).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0660u);
    if (const passwd* pw = getpwnam("firebird"))
        EXPECT_EQ(s.st_gid, pw->pw_gid);
    TxConnexion c;
    c.Ouvrir(FRacine->Params(d.Chemin));
    EXPECT_EQ(c.ScalaireChaine(u"SELECT RAISON_SOCIALE FROM SOCIETES"_qs, {}, {}), u"Garage du Serveur");
    EXPECT_EQ(c.ScalaireChaine(u"SELECT CODE FROM SOCIETES"_qs, {}, {}), u"FS1");
    c.Fermer();
}

TEST_F(DossierServeur, UnDossierQueLeServeurNePeutEcrireNEstPasFait)
{
    // A root given to a group the server's account is not in.
    ASSERT_EQ(::chown(QFile::encodeName(FRacine->Racine()).constData(), uid_t(-1), gid_t(47991)), 0);
    ::chmod(QFile::encodeName(FRacine->Racine()).constData(), 02770);
    const QString m = Refus([] { TxConnexion::CreerDossier(u"FS2"_qs, u"Garage du Serveur"_qs); });
    EXPECT_TRUE(m.startsWith(u"Le dossier FS2 n'a pas pu être créé : la société n'a pas pu être inscrite dans la base "_qs))
        << m.toStdString();
    // Nothing but the lock the creations of the root share.
    EXPECT_EQ(QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u".en-creation.verrou"_qs});
    EXPECT_TRUE(TxConnexion::Dossiers().isEmpty());
}

} // namespace
