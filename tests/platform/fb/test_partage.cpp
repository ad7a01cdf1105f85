// The Firebird root that the processes of a workstation share names the
// engine's plugins: it never sits in a folder another user could swap. The
// folders of another owner are made here (as root: chown to nobody).
#include "platform/fb/Partage.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace zov;
using namespace zov::test;

namespace {

// An environment variable set (or removed) for the life of the object.
class Variable {
public:
    Variable(const char* nom, const std::optional<QString>& valeur) : FNom(nom)
    {
        if (qEnvironmentVariableIsSet(nom))
            FAvant = qgetenv(nom);
        if (valeur)
            qputenv(nom, QFile::encodeName(*valeur));
        else
            qunsetenv(nom);
    }
    ~Variable()
    {
        if (FAvant)
            qputenv(FNom, *FAvant);
        else
            qunsetenv(FNom);
    }

private:
    const char* FNom;
    std::optional<QByteArray> FAvant;
};

uid_t Personne()
{
    const passwd* p = ::getpwnam("nobody");
    return p ? p->pw_uid : uid_t(65534);
}

// A folder with its owner and mode.
QString Dossier(const QString& chemin, uid_t proprietaire, mode_t mode)
{
    EXPECT_TRUE(QDir().mkpath(chemin)) << chemin.toStdString();
    EXPECT_EQ(::chown(QFile::encodeName(chemin).constData(), proprietaire, gid_t(-1)), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
    return chemin;
}

QString Reel(const QString& chemin) { return QFileInfo(chemin).canonicalFilePath(); }

class Partage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "il faut être root pour donner un dossier à nobody";
        ASSERT_TRUE(FTemp.isValid());
        FCache = Dossier(FTemp.path() + QStringLiteral("/cache"), 0, 0700);
    }
    QString Chemin(const QString& sous) const { return FTemp.path() + u'/' + sous; }

    QTemporaryDir FTemp;
    QString FCache;
};

TEST_F(Partage, LaRacineQuittePourLeCacheUnDossierQuAutruiTient)
{
    const QString uid = QString::number(::getuid());
    const QString systeme = Dossier(Chemin(QStringLiteral("systeme")), 0, 01777);
    const QString autrui = Dossier(Chemin(QStringLiteral("autrui")), Personne(), 01777);
    const QString pris = Dossier(Chemin(QStringLiteral("pris")), 0, 01777);
    Dossier(pris + QStringLiteral("/runtime-") + uid, Personne(), 0700);
    const QString ouvert = Dossier(Chemin(QStringLiteral("ouvert")), 0, 0777);
    const QString groupe = Dossier(Chemin(QStringLiteral("groupe")), 0, 0770);
    const QString execution = Dossier(Chemin(QStringLiteral("execution")), 0, 0700);
    const QString executionAutrui = Dossier(Chemin(QStringLiteral("execution-autrui")), Personne(), 0700);
    const QString cache = Reel(FCache) + QStringLiteral("/ZovRivura/firebird");

    struct Cas {
        const char* Nom;
        std::optional<QString> Execution;
        QString Temporaire;
        QString Attendu;
    };
    const Cas cas[] = {
        {"temporaire du système", std::nullopt, systeme, Reel(systeme) + QStringLiteral("/runtime-") + uid + QStringLiteral("/ZovRivura/firebird")},
        {"temporaire d'autrui, même collant", std::nullopt, autrui, cache},
        {"runtime-<uid> posé par autrui", std::nullopt, pris, cache},
        {"temporaire ouvert à tous sans être collant", std::nullopt, ouvert, cache},
        {"temporaire écrit par le groupe", std::nullopt, groupe, cache},
        {"dossier d'exécution de l'utilisateur", execution, autrui, Reel(execution) + QStringLiteral("/ZovRivura/firebird")},
        {"dossier d'exécution d'autrui", executionAutrui, systeme, cache},
    };
    for (const Cas& c : cas) {
        Variable x("XDG_RUNTIME_DIR", c.Execution), t("TMPDIR", c.Temporaire), k("XDG_CACHE_HOME", FCache);
        EXPECT_EQ(fb::RacinePartagee().toStdString(), c.Attendu.toStdString()) << c.Nom;
    }
}

// The engine's root itself: a folder of another owner is refused, sticky or
// not, before anything is written in it; the lock folder stays sticky and
// the engine's files in it are not readable by others.
TEST_F(Partage, LeMoteurNeSePartageQueDansUnDossierTenu)
{
    const QString base = BaseDeTest::Modele();
    ASSERT_FALSE(base.isEmpty());
    const QString fichier = Chemin(QStringLiteral("A.FDB"));
    ASSERT_TRUE(QFile::copy(base, fichier));
    const QString verrous = Chemin(QStringLiteral("verrous"));
    const QString ouvrir = QStringLiteral("valider-pieces FACCLI 0 0 0 ") + fichier;

    const QString autrui = Dossier(Chemin(QStringLiteral("autrui")), Personne(), 01777);
    for (const QString& racine : {autrui + QStringLiteral("/firebird"), autrui}) {
        PosteDeTest p(fichier, {QStringLiteral("--partage"), racine, verrous});
        ASSERT_TRUE(p.Demarre());
        EXPECT_EQ(p.Reponse(20000).toStdString(), "ERREUR le moteur embarqué n'a pas pu être partagé") << racine.toStdString();
        EXPECT_FALSE(QFileInfo::exists(racine + QStringLiteral("/firebird.conf"))) << racine.toStdString();
    }

    const QString racine = Chemin(QStringLiteral("moi/ZovRivura/firebird"));
    {
        PosteDeTest p(fichier, {QStringLiteral("--partage"), racine, verrous});
        ASSERT_TRUE(p.Demarre());
        EXPECT_TRUE(p.Commande(ouvrir).startsWith(u"OK 0 0"));
        struct stat s {};
        ASSERT_EQ(::lstat(QFile::encodeName(racine).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 07777, 0700u);
        ASSERT_EQ(::lstat(QFile::encodeName(verrous).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 07777, 01777u);
        const QFileInfoList fichiers = QDir(verrous).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_FALSE(fichiers.isEmpty());
        for (const QFileInfo& f : fichiers) {
            ASSERT_EQ(::lstat(QFile::encodeName(f.filePath()).constData(), &s), 0);
            EXPECT_EQ(s.st_mode & S_IRWXO, 0u) << f.fileName().toStdString();
        }
        p.Commande(QStringLiteral("quitter"));
    }
}

} // namespace
