// The Firebird root that the processes of a workstation share names the
// engine's plugins: it never sits in a folder another user could swap. The
// lock folder is the data root group's, whoever of its members made it. The
// folders of another owner are made here, and the other accounts played by
// setpriv (as root).
#include "platform/fb/Partage.h"
#include "core/Connexion.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ComptesDeTest.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <set>

using namespace zov;
using namespace zov::test;

namespace {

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
        VariablePosee x("XDG_RUNTIME_DIR", c.Execution), t("TMPDIR", c.Temporaire), k("XDG_CACHE_HOME", FCache);
        EXPECT_EQ(fb::RacinePartagee().toStdString(), c.Attendu.toStdString()) << c.Nom;
    }
}

// The engine's root itself: a folder of another owner is refused, sticky or
// not, before anything is written in it; the lock folder is closed to the
// other accounts and the engine's files in it are not readable by them.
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
        EXPECT_EQ(s.st_mode & 07777, 02770u);
        const QFileInfoList fichiers = QDir(verrous).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_FALSE(fichiers.isEmpty());
        for (const QFileInfo& f : fichiers) {
            ASSERT_EQ(::lstat(QFile::encodeName(f.filePath()).constData(), &s), 0);
            EXPECT_EQ(s.st_mode & S_IRWXO, 0u) << f.fileName().toStdString();
        }
        p.Commande(QStringLiteral("quitter"));
    }
}

// A workstation of three accounts: marie and paul of the garage's group,
// which owns the data root and the dossier's file, and luc outside it; one
// temporary folder for all, as /tmp.
class PartageDuGroupe : public Partage {
protected:
    void SetUp() override
    {
        Partage::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(::chmod(QFile::encodeName(FTemp.path()).constData(), 0755), 0);
        FPoste = std::make_unique<TxPosteDeTest>(FTemp.path());
        FGarage = FPoste->Garage;
        FMarie = FPoste->Marie;
        FPaul = FPoste->Paul;
        FLuc = FPoste->Luc;
        FTemporaire = Dossier(Chemin(QStringLiteral("tmp")), 0, 01777);
        FVerrous = FTemporaire + QStringLiteral("/ZovRivura-verrous");
        FDonnees = Dossier(Chemin(QStringLiteral("donnees")), 0, 02770);
        ASSERT_EQ(::chown(QFile::encodeName(FDonnees).constData(), 0, FGarage), 0);
        FBase = FDonnees + QStringLiteral("/GARAGE.FDB");
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FBase));
        ASSERT_EQ(::chown(QFile::encodeName(FBase).constData(), 0, FGarage), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(FBase).constData(), 0660), 0);
    }
    // The helper of an account, sharing the engine; the dossier's file opened
    // and kept by its process-wide connection, or the refusal.
    std::unique_ptr<PosteDeTest> Ouvrir(const TxCompteDeTest& c, QString& reponse)
    {
        const QString racine = FTemporaire + QStringLiteral("/runtime-%1/ZovRivura/firebird").arg(c.Uid);
        auto p = std::make_unique<PosteDeTest>(
            FBase, QStringList{QStringLiteral("--partage"), racine, FVerrous, FDonnees}, c.Lanceur());
        reponse = p->Demarre() ? p->Commande(QStringLiteral("valider-pieces FACCLI 0 0 0 ") + FBase) : QStringLiteral("pas démarré");
        return p;
    }
    struct stat Etat(const QString& chemin) const
    {
        struct stat s {};
        EXPECT_EQ(::lstat(QFile::encodeName(chemin).constData(), &s), 0) << chemin.toStdString();
        return s;
    }
    // The engine's lock tables a process has mapped, by device and inode.
    static std::set<std::pair<dev_t, ino_t>> Tables(qint64 pid, const QString& verrous)
    {
        std::set<std::pair<dev_t, ino_t>> t;
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly))
            return t;
        for (const QByteArray& ligne : maps.readAll().split('\n')) {
            const qsizetype i = ligne.indexOf('/');
            const QString chemin = i < 0 ? QString() : QFile::decodeName(ligne.mid(i).trimmed());
            struct stat s {};
            if (chemin.startsWith(verrous + QStringLiteral("/fb_lock_")) && ::stat(QFile::encodeName(chemin).constData(), &s) == 0)
                t.insert({s.st_dev, s.st_ino});
        }
        return t;
    }

    std::unique_ptr<TxPosteDeTest> FPoste;
    gid_t FGarage = 0;
    TxCompteDeTest FMarie, FPaul, FLuc;
    QString FTemporaire, FVerrous, FDonnees, FBase;
};

// The lock folder as each account finds it: made by a member, it is the
// group's and so is every file the engine puts in it; one left by an older
// version (sticky, the maker's own group) is put right by its maker; one
// another account holds otherwise, one its owner shares with another group,
// a link at its name, or an account outside the group keeps the engine
// exclusive, with the reason said and logged, and nothing of the folder
// changed.
TEST_F(PartageDuGroupe, LeDossierDesVerrousEstAuGroupeDeLaRacineDesDonnees)
{
    const QString autre = Dossier(Chemin(QStringLiteral("ailleurs")), 0, 02770);
    struct Cas {
        const char* Nom;
        const TxCompteDeTest* Qui;
        std::optional<uid_t> Proprietaire; // the folder beforehand, absent when none
        gid_t Groupe;
        mode_t Mode;
        bool Lien;
        QString Raison; // empty: shared
    };
    const QString nonPret = QStringLiteral("Le dossier des verrous du moteur embarqué %1 est au compte %2, au groupe %3, en %4 : il "
                                           "n'est pas le dossier du groupe %5 (2770), où chaque membre ouvre les dossiers de ce "
                                           "poste. Il le redevient quand %2 relance le programme, ou au redémarrage du poste ; "
                                           "d'ici là, ce programme ouvre les dossiers seul.");
    const QString garage = QString::number(FGarage);
    const Cas cas[] = {
        {"absent, fait par un membre", &FMarie, std::nullopt, 0, 0, false, {}},
        {"d'une version précédente, au membre", &FMarie, FMarie.Uid, FMarie.Groupe, 01777, false, {}},
        {"d'une version précédente, à un autre membre", &FMarie, FPaul.Uid, FPaul.Groupe, 01777, false,
         nonPret.arg(FVerrous, QString::number(FPaul.Uid), QString::number(FPaul.Groupe), QStringLiteral("1777"), garage)},
        {"au membre, mais partagé par un autre groupe", &FMarie, FMarie.Uid, FLuc.Groupe, 02770, false,
         nonPret.arg(FVerrous, QString::number(FMarie.Uid), QString::number(FLuc.Groupe), QStringLiteral("2770"), garage)},
        {"fait par un compte hors du groupe", &FMarie, FLuc.Uid, FLuc.Groupe, 02770, false,
         nonPret.arg(FVerrous, QString::number(FLuc.Uid), QString::number(FLuc.Groupe), QStringLiteral("2770"), garage)},
        {"au groupe, ouvert à tous", &FMarie, FPaul.Uid, FGarage, 02777, false,
         nonPret.arg(FVerrous, QString::number(FPaul.Uid), garage, QStringLiteral("2777"), garage)},
        {"au groupe, collant", &FMarie, FPaul.Uid, FGarage, 03770, false,
         nonPret.arg(FVerrous, QString::number(FPaul.Uid), garage, QStringLiteral("3770"), garage)},
        {"un lien à sa place", &FMarie, std::nullopt, 0, 0, true,
         QStringLiteral("Le dossier des verrous du moteur embarqué %1 n'est pas un dossier (un lien ou un fichier est posé à son "
                        "nom) : il n'est pas pris.")
             .arg(FVerrous)},
        {"un compte hors du groupe", &FLuc, std::nullopt, 0, 0, false,
         QStringLiteral("Le compte %1 n'est pas membre du groupe %2 de la racine des données : le dossier des verrous du moteur "
                        "embarqué %3 ne lui est pas ouvert. Un administrateur l'y met (adduser %1 %2, valable à la session "
                        "suivante).")
             .arg(QString::number(FLuc.Uid), garage, FVerrous)},
    };
    for (const Cas& c : cas) {
        if (QFileInfo(FVerrous).isSymLink())
            QFile::remove(FVerrous);
        QDir(FVerrous).removeRecursively();
        if (c.Lien) {
            ASSERT_TRUE(QFile::link(autre, FVerrous));
        }
        if (c.Proprietaire) {
            Dossier(FVerrous, *c.Proprietaire, c.Mode);
            ASSERT_EQ(::chown(QFile::encodeName(FVerrous).constData(), *c.Proprietaire, c.Groupe), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(FVerrous).constData(), c.Mode), 0);
            // A lock file the folder's owner left in its own group.
            const QString vieux = FVerrous + QStringLiteral("/fb_init");
            ConfigDeTest::Ecrire(vieux, QByteArray());
            ASSERT_EQ(::chown(QFile::encodeName(vieux).constData(), *c.Proprietaire, c.Groupe), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(vieux).constData(), 0660), 0);
        }
        const struct stat avant = c.Proprietaire ? Etat(FVerrous) : (struct stat){};
        QString reponse;
        auto p = Ouvrir(*c.Qui, reponse);
        p->Arreter();
        if (c.Raison.isEmpty()) {
            EXPECT_TRUE(reponse.startsWith(u"OK 0 0")) << c.Nom << " : " << reponse.toStdString();
            const struct stat d = Etat(FVerrous);
            EXPECT_TRUE(S_ISDIR(d.st_mode)) << c.Nom;
            EXPECT_EQ(d.st_uid, c.Qui->Uid) << c.Nom;
            EXPECT_EQ(d.st_gid, FGarage) << c.Nom;
            EXPECT_EQ(d.st_mode & 07777, 02770u) << c.Nom;
            const QFileInfoList fichiers = QDir(FVerrous).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_TRUE(QFileInfo::exists(FVerrous + QStringLiteral("/fb_init"))) << c.Nom; // the engine's, kept
            for (const QFileInfo& f : fichiers) {
                const struct stat s = Etat(f.filePath());
                EXPECT_EQ(s.st_gid, FGarage) << c.Nom << " : " << f.fileName().toStdString();
                EXPECT_EQ(s.st_mode & 07777, 0660u) << c.Nom << " : " << f.fileName().toStdString();
            }
        } else {
            EXPECT_EQ(reponse.toStdString(),
                      (QStringLiteral("ERREUR le moteur embarqué n'a pas pu être partagé : ") + c.Raison).toStdString())
                << c.Nom;
            EXPECT_TRUE(c.Qui->Journal().contains(c.Raison)) << c.Nom;
            if (c.Proprietaire) {
                const struct stat d = Etat(FVerrous);
                EXPECT_EQ(d.st_uid, avant.st_uid) << c.Nom;
                EXPECT_EQ(d.st_gid, avant.st_gid) << c.Nom;
                EXPECT_EQ(d.st_mode, avant.st_mode) << c.Nom;
                EXPECT_EQ(QDir(FVerrous).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{u"fb_init"_qs}) << c.Nom;
            } else {
                EXPECT_EQ(QDir(autre).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                          QStringList())
                    << c.Nom;
                EXPECT_EQ(QFileInfo(FVerrous).isDir(), c.Lien) << c.Nom;
            }
        }
    }
}

// Two members of the group, each in a process of its own account, hold the
// dossier's file at once and save documents at the same time: both meet in
// the one lock folder (the same lock table mapped), neither is refused, and
// every document is there afterwards. Two folders would let each write the
// file without the other.
TEST_F(PartageDuGroupe, DeuxMembresTiennentLeDossierEnsemble)
{
    constexpr int ParMembre = 20;
    TxParamsConnexion params;
    params.Chemin = FBase;
    const auto compter = [&](const QString& sql) {
        TxConnexion c;
        c.Ouvrir(params);
        const qint64 n = c.ScalaireEntier(sql, {}, -1);
        c.Fermer();
        return n;
    };
    {
        TxConnexion c;
        c.Ouvrir(params);
        c.DansTransaction([&] { c.Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')")); });
        c.Fermer();
    }
    const qint64 client = compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));

    QString reponse;
    auto marie = Ouvrir(FMarie, reponse);
    ASSERT_TRUE(reponse.startsWith(u"OK 0 0")) << reponse.toStdString();
    auto paul = Ouvrir(FPaul, reponse);
    ASSERT_TRUE(reponse.startsWith(u"OK 0 0")) << reponse.toStdString();
    const auto tables = Tables(marie->Pid(), FVerrous);
    EXPECT_FALSE(tables.empty());
    EXPECT_EQ(Tables(paul->Pid(), FVerrous), tables);

    const QString valider = QStringLiteral("valider-pieces FACCLI %1 %2 3 %3").arg(client).arg(ParMembre).arg(FBase);
    marie->Envoyer(valider);
    paul->Envoyer(valider);
    qint64 valides = 0;
    for (PosteDeTest* p : {marie.get(), paul.get()}) {
        const QString r = p->Reponse(600000);
        const QStringList m = r.split(u' ');
        ASSERT_EQ(m.value(0), u"OK") << r.toStdString();
        valides += m.value(1).toInt();
        EXPECT_EQ(m.value(1).toInt() + m.value(2).toInt(), ParMembre) << r.toStdString();
    }
    marie->Arreter();
    paul->Arreter();
    EXPECT_GT(valides, ParMembre);
    EXPECT_EQ(compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), valides);
    EXPECT_EQ(compter(QStringLiteral("SELECT COUNT(DISTINCT NUMERO) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), valides);
}

} // namespace

namespace {

// The trace files processes left in the lock folder go when no process
// holds the engine's trace storage, and only then; the other files of the
// folder stay.
TEST(TracesFinies, SeulesCellesQueRienNeTientPartent)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const auto poser = [&](const char* nom) {
        QFile f(d.filePath(QLatin1String(nom)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    for (const char* nom : {"fb_trace_Ab12Cd", "fb_trace_9xY0zQ", "fb_init", "fb_lock_1f0000000000000001", "fb12_monitor_1f00"})
        poser(nom);
    // The storage held (a shared flock on its file): nothing goes.
    poser("fb12_trace");
    {
        const int fd = ::open(QFile::encodeName(d.filePath(QStringLiteral("fb12_trace"))).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        EXPECT_TRUE(fb::RetirerTracesFinies(d.path()).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(d.filePath(QStringLiteral("fb_trace_Ab12Cd"))));
        ::close(fd);
    }
    // Left by a process that ended without letting it go: not held.
    QStringList retirees = fb::RetirerTracesFinies(d.path());
    retirees.sort();
    EXPECT_EQ(retirees, QStringList({d.filePath(QStringLiteral("fb_trace_9xY0zQ")), d.filePath(QStringLiteral("fb_trace_Ab12Cd"))}));
    QStringList restent = QDir(d.path()).entryList(QDir::Files);
    restent.sort();
    EXPECT_EQ(restent, QStringList({"fb12_monitor_1f00", "fb12_trace", "fb_init", "fb_lock_1f0000000000000001"}));
}

} // namespace
