/*
 * Exercises the program's start from two sides: the command-line modes, judged by their return
 * code and by what reaches stderr, a log or a box, and the interactive opening of a dossier,
 * judged by its boxes and the connection it leaves. Nearly everything runs inside the test
 * process, so the state shared by the whole process (Connexion(), the Sur... hooks, the program
 * folder, descriptor 2) is put back by a fixture, a local guard or the last lines of a case. The
 * hooks replace dialogs, the sample builder and the final exit, and have to be installed before
 * the mode runs. One case starts the built program instead, because the limit it reads belongs to
 * a process.
 */
#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Protection.h"
#include "maintenance/MiseANiveau.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/core/PosteDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/PairMuet.h"
#include "data/lists/LectureFond.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/Login.h"

#include <QElapsedTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <unistd.h>

using namespace zov;
using zov::test::ConfigDeTest;

namespace {

// The mode goes at index 1, behind a program name, as in a real argument list. The result is the
// mode's exit code, or -1 when no mode has that name.
int Lancer(const char* mode) { return ExecuterModeLigneDeCommande({QStringLiteral("ZovRivura"), QString::fromLatin1(mode)}); }

// The configuration goes from absent to complete, one obstacle removed at a time. The spelling of
// the mode changes along the way, so the same calls also cover the slash, the dash and the
// capitals.
TEST(Demarrage, VerifierConnexionLitLaConfiguration)
{
    ConfigDeTest config;
    test::BaseDeTest base;
    EXPECT_EQ(Lancer("verifier-connexion"), 1); // no configuration
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=\n"));
    EXPECT_EQ(Lancer("/verifier-connexion"), 1);
    // The folder exists and only the file is missing, so the failure can come from nothing but the
    // database file.
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1/absente.fdb\n").arg(base.Dossier()));
    EXPECT_EQ(Lancer("verifier-connexion"), 1);
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(base.Chemin()));
    EXPECT_EQ(Lancer("-Verifier-Connexion"), 0);
    // Checked right after the run that succeeded: the command must not leave the shared connection
    // open behind it.
    EXPECT_FALSE(Connexion().EstOuverte());
}

// What the command writes on its error output while it runs.
QString ErreurDe(const std::function<int()>& f, int& code)
{
    // A file rather than a pipe: nobody reads while f runs, and a full pipe would block it.
    QTemporaryFile fichier;
    EXPECT_TRUE(fichier.open());
    // Text already buffered must leave for the real stderr now, or it would be counted as the
    // command's output.
    std::fflush(stderr);
    // Keeps a second descriptor on the real stderr, the only way back once descriptor 2 points to
    // the file.
    const int avant = ::dup(STDERR_FILENO);
    ::dup2(fichier.handle(), STDERR_FILENO);
    code = f();
    // Flushed while descriptor 2 still leads to the file; after the next line the rest would go to
    // the real stderr.
    std::fflush(stderr);
    ::dup2(avant, STDERR_FILENO);
    ::close(avant);
    // Descriptor 2 shared its offset with the file's handle, so the position stands after the last
    // byte written. The final trim drops the line end, which lets callers compare whole sentences.
    fichier.seek(0);
    return QString::fromUtf8(fichier.readAll()).trimmed();
}

TEST(Demarrage, VerifierConnexionDitLeFichierAbsent)
{
    ConfigDeTest config;
    test::BaseDeTest base;
    const QString absente = base.Dossier() + QStringLiteral("/absente.fdb");
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(absente));
    int code = 0;
    // Equality, not a search: the sentence must be the entire error output, and one more line
    // would fail the case.
    EXPECT_EQ(ErreurDe([] { return Lancer("verifier-connexion"); }, code),
              QStringLiteral("Le fichier de la base %1 est introuvable : vérifiez le chemin du dossier (clé Chemin de la "
                             "section [Base] de la configuration).")
                  .arg(absente));
    EXPECT_EQ(code, 1);
}

// Nothing to open: the command says in French what is missing, then ends with 1.
TEST(Demarrage, VerifierConnexionDitCeQuiManque)
{
    ConfigDeTest config;
    int code = 0;
    const QString sans = ErreurDe([] { return Lancer("verifier-connexion"); }, code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(sans.startsWith(QStringLiteral("Aucune configuration : ni "))) << sans.toStdString();
    EXPECT_TRUE(sans.contains(config.ConfigCommune())) << sans.toStdString();
    // Two ways to name no dossier: the key is there but empty, or the [Base] section is missing
    // altogether. Both must give the same sentence.
    for (const char* texte : {"[Base]\nServeur=\nUtilisateur=\nChemin=\n", "[Donnees]\nLocal=/var/lib/zovrivura/\n"}) {
        ConfigDeTest::EcrireTexte(config.ConfigCommune(), QString::fromLatin1(texte));
        EXPECT_EQ(ErreurDe([] { return Lancer("verifier-connexion"); }, code),
                  QStringLiteral("La configuration %1 ne nomme aucun dossier : la clé Chemin de la section [Base] est vide. "
                                 "Donnez-y le chemin de la base du dossier (par exemple /var/lib/zovrivura/DEMO/DEMO.FDB).")
                      .arg(config.ConfigCommune()))
            << texte;
        EXPECT_EQ(code, 1);
    }
}

// A dossier one level above this program is read, but refused with the
// login's sentence: the command ends with 1.
TEST(Demarrage, VerifierConnexionRefuseUnDossierPlusRecent)
{
    ConfigDeTest config;
    test::BaseDeTest base;
    // Read before it is replaced, since the program folder is shared by the whole process.
    const QString programme = TxConnexion::DossierProgramme();
    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    // A failed ASSERT returns from the test at once, so the folder is put back by a destructor
    // rather than by a last line.
    struct Remettre {
        QString Dossier;
        ~Remettre() { TxConnexion::DefinirDossierProgramme(Dossier); }
    } remettre{programme};
    const int32_t niveau = TxMiseANiveau::NiveauScripts();
    ASSERT_GT(niveau, 0);
    {
        // A connection of its own, closed before the command runs, so that the command opens the
        // file by itself and Connexion() stays out of the preparation.
        TxConnexion c;
        c.Ouvrir(base.Params());
        c.DansTransaction([&] {
            // Works whether the row exists or not. With scripts at level 12, the dossier is stored
            // at 13 and the refusal must then say « niveau 13 ».
            c.Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.NIVEAU', ?) MATCHING (CLE)"),
                       {QString::number(niveau + 1)});
            c.Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.VERSION', '99.0') MATCHING (CLE)"));
        });
        c.Fermer();
    }
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(base.Chemin()));
    int code = 0;
    const QString refus = ErreurDe([] { return Lancer("verifier-connexion"); }, code);
    EXPECT_EQ(code, 1);
    // Both stored values come back in the sentence: 99.0 from SCHEMA.VERSION, the number from
    // SCHEMA.NIVEAU.
    EXPECT_TRUE(refus.startsWith(QStringLiteral("Ce dossier a été mis à niveau par Zov Rorade 99.0 (niveau %1) ;").arg(niveau + 1)))
        << refus.toStdString();
    EXPECT_FALSE(Connexion().EstOuverte());
}

TEST(Demarrage, ProtegerConfig)
{
    ConfigDeTest config;
    EXPECT_EQ(Lancer("proteger-config"), 1); // no configuration
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=/d/a.fdb\nMotDePasse=clair\n"));
    EXPECT_EQ(Lancer("--proteger-config"), 0);
    // The two checks go together: the clear word has left the file, yet the ordinary reading of
    // the parameters still returns it.
    EXPECT_FALSE(ConfigDeTest::LireTexte(config.ConfigCommune()).contains(QLatin1String("clair")));
    EXPECT_EQ(TxConnexion::LireParams(config.ConfigCommune()).MotDePasse, QStringLiteral("clair"));
    // -1 differs from the 0 and 1 of a mode that ran, so a caller can tell an unknown word from a
    // failure.
    EXPECT_EQ(Lancer("inconnu"), -1);
}

// The core file size limit of a running process, as /proc shows it.
QString LimiteVidage(qint64 pid)
{
    // An empty result means that the file could not be opened or that the line was not found.
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The label column takes 26 characters, so the cut starts at the soft limit. Collapsing the
    // padding then leaves soft limit, hard limit and unit, for example « 0 0 bytes ».
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("Max core file size"))
            return QString::fromLatin1(l.mid(26).simplified());
    return {};
}

TEST(Demarrage, LeProgrammeNeLaissePasDeVidageMemoire)
{
    // An unset variable gives an empty path, which is not executable either: the case is skipped,
    // not failed.
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    if (!QFileInfo(programme).isExecutable())
        GTEST_SKIP() << "programme non construit : " << programme.toStdString();
    // A peer that takes the connection and never answers holds the program
    // in its login, with the clear password in memory.
    test::TxPairMuet pair;
    ASSERT_GT(pair.Port(), 0);
    ConfigDeTest config;
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=127.0.0.1\nPort=%1\nChemin=/zov/a.fdb\nUtilisateur=ZOV\nMotDePasse=Secret-123\n")
                                  .arg(pair.Port()));
    QProcess p;
    p.start(programme, {QStringLiteral("verifier-connexion")});
    ASSERT_TRUE(p.waitForStarted());
    QString limite;
    // The limit is polled because the program needs a moment after its start to set it. At most
    // 200 turns of 20 ms, about 4 seconds, and the loop stops as soon as the expected text is
    // read.
    for (int i = 0; i < 200 && p.state() == QProcess::Running && limite != QLatin1String("0 0 bytes"); ++i) {
        limite = LimiteVidage(p.processId());
        QThread::msleep(20);
    }
    // Taken before the kill, which would make it false whatever happened.
    const bool enCours = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished();
    EXPECT_TRUE(enCours);
    // Both limits must be zero: with a hard limit above zero, the process could raise the soft one
    // again.
    EXPECT_EQ(limite, QStringLiteral("0 0 bytes"));
}

// Builds the list as Qt gives it to a program: the name at index 0, the first real word at index
// 1.
QStringList Arguments(std::initializer_list<const char*> a)
{
    QStringList r{QStringLiteral("ZovRivura")};
    for (const char* x : a)
        r << QString::fromUtf8(x);
    return r;
}

TEST(Demarrage, LesCommutateursSeLisentSansCasseNiTirets)
{
    // Blanks, dashes and slashes around the word are ignored, even mixed as in « -/Exemple », and
    // so is the case.
    for (const char* a : {"--EXEMPLE", "/exemple", " -/Exemple", "Exemple", "\t-exemple\n"})
        EXPECT_TRUE(EstCommutateur(Arguments({a}), 1, QStringLiteral("exemple"))) << a;
    // The index is exact: the word is not searched for further along the list.
    EXPECT_FALSE(EstCommutateur(Arguments({"autre", "exemple"}), 1, QStringLiteral("exemple")));
    EXPECT_TRUE(EstCommutateur(Arguments({"autre", "exemple"}), 2, QStringLiteral("exemple")));
    // The whole word has to match; a longer one that begins the same way is another word.
    EXPECT_FALSE(EstCommutateur(Arguments({"exemples"}), 1, QStringLiteral("exemple")));
    // Index 1 is past the end of this list, and the answer must be a plain no.
    EXPECT_FALSE(EstCommutateur(Arguments({}), 1, QStringLiteral("exemple")));
    EXPECT_TRUE(EstModeLigneDeCommande(Arguments({"exemple", "silencieux"})));
    EXPECT_FALSE(EstModeLigneDeCommande(Arguments({"exemple"}))); // its boxes need the display
}

// The sample mode with a builder of the test: what it is asked, what the
// log and the boxes say.
class ModeExemple : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the text and answers no, so no box waits for a click.
        SurBoiteDemarrage = [this](TxBoiteDemarrage, const QString& t) {
            FBoites << t;
            return false;
        };
        SurCreerDossierExemple = [this](const QString& code, const QString& nom, const QString& sorte,
                                        const std::function<void(const QString&)>& journal) {
            // The three parts are joined with bars, so an empty name shows as two bars in a row: «
            // EXEMPLE2||rivura ».
            FAppels << code + u'|' + nom + u'|' + sorte;
            // Written before the possible failure, as a builder that stops halfway would leave it.
            journal(QStringLiteral("Dossier %1 créé").arg(code));
            if (FEchec)
                throw EZov(QStringLiteral("Le dossier EXEMPLE existe déjà."));
            // Nothing is created on disk. Both passwords begin with « secret », so one search
            // finds either of them where it must not be.
            return TxDossierExemple{FRacine.Racine() + code, QStringLiteral("secret-a"), QStringLiteral("secret-b")};
        };
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address, and the hooks outlive it.
        SurBoiteDemarrage = nullptr;
        SurCreerDossierExemple = nullptr;
    }
    QString Journal() const
    {
        // The log sits in the folder of the configuration file, whose path is asked for again at
        // each reading.
        return QString::fromUtf8(ConfigDeTest::Lire(QFileInfo(TxConnexion::CheminConfig()).absolutePath() + QStringLiteral("/exemple.log")));
    }
    test::RacineDeTest FRacine;
    QStringList FAppels, FBoites;
    bool FEchec = false;
};

TEST_F(ModeExemple, SilencieuxIlPrendLePremierCodeLibre)
{
    // An empty folder of that name is enough to make the code taken, which sends the mode on to
    // EXEMPLE2.
    QDir().mkpath(FRacine.Racine() + QStringLiteral("EXEMPLE"));
    EXPECT_EQ(ExecuterModeLigneDeCommande(Arguments({"--exemple", "silencieux"})), 0);
    EXPECT_EQ(FAppels, QStringList{QStringLiteral("EXEMPLE2||rivura")});
    EXPECT_TRUE(FBoites.isEmpty());
    const QString j = Journal();
    // Compared as raw bytes: the log must open with the UTF-8 byte order mark.
    EXPECT_TRUE(ConfigDeTest::Lire(QFileInfo(TxConnexion::CheminConfig()).absolutePath() + QStringLiteral("/exemple.log"))
                    .startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(j.contains(QStringLiteral("  Dossier EXEMPLE2 créé")));
    EXPECT_FALSE(j.contains(QStringLiteral("secret")));
}

TEST_F(ModeExemple, UnCodeEtDeuxMotsLeDernierEstLaSorte)
{
    // Of the three words the first is the code and the last the kind. The middle one, « atelier »,
    // reaches the builder nowhere, and the name stays empty.
    EXPECT_EQ(ExecuterModeLigneDeCommande(Arguments({"exemple", "GARAGE", "atelier", "carrosserie"})), 0);
    EXPECT_EQ(FAppels, QStringList{QStringLiteral("GARAGE||carrosserie")});
    // ASSERT rather than EXPECT, since the lines below read the first box and there must be one.
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].startsWith(QStringLiteral("Le dossier d'exemple GARAGE est prêt.\n\n")));
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Dossier GARAGE créé")));
    // The only place the drawn passwords appear; never in the log.
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Administrateur / secret-a, ou employe / secret-b")));
    EXPECT_FALSE(Journal().contains(QStringLiteral("secret")));
}

TEST_F(ModeExemple, UnEchecSeNoteEtRendUn)
{
    FEchec = true;
    EXPECT_EQ(ExecuterModeLigneDeCommande(Arguments({"exemple"})), 1);
    // The builder's sentence starts with a capital; set after a colon, its first letter becomes
    // small, in the log as in the box.
    EXPECT_TRUE(Journal().contains(QStringLiteral("ECHEC : le dossier EXEMPLE existe déjà.")));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_EQ(FBoites[0], QStringLiteral("Le dossier d'exemple n'a pas pu être créé : le dossier EXEMPLE existe déjà."));
    // Silent, the reason goes to stderr: nothing else tells the caller.
    testing::internal::CaptureStderr();
    // Both streams are captured so that the reason is shown to go to stderr alone.
    testing::internal::CaptureStdout();
    // The mute word may come before the code. The message still names EXEMPLE because the test's
    // builder throws a fixed text.
    EXPECT_EQ(ExecuterModeLigneDeCommande(Arguments({"exemple", "silencieux", "DEMO3"})), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()),
              QStringLiteral("Le dossier d'exemple n'a pas pu être créé : le dossier EXEMPLE existe déjà.\n"));
    // Still the single box of the first run: the silent one added none.
    EXPECT_EQ(FBoites.size(), 1);
    // Without an installed builder the mode says why, and fails.
    SurCreerDossierExemple = nullptr;
    EXPECT_EQ(ExecuterModeLigneDeCommande(Arguments({"exemple", "silencieux"})), 1);
    EXPECT_TRUE(Journal().contains(QStringLiteral("ECHEC : les dossiers d'exemple ne sont pas disponibles dans ce programme.")));
}

// The opening of an interactive start, its boxes answered by the test.
class OuvertureDemarrage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Says yes only to a question, and only while FOui holds. A box that merely informs gets
        // false.
        SurBoiteDemarrage = [this](TxBoiteDemarrage g, const QString& t) {
            FBoites << t;
            FGenres << g;
            return g == TxBoiteDemarrage::bdQuestion && FOui;
        };
    }
    void TearDown() override
    {
        SurBoiteDemarrage = nullptr;
        // The connection is shared by the whole process, and an open one would carry over into the
        // next case.
        Connexion().Fermer();
    }
    test::RacineDeTest FRacine;
    QStringList FBoites;
    QVector<TxBoiteDemarrage> FGenres;
    bool FOui = true;
};

TEST_F(OuvertureDemarrage, UneConfigurationIncompleteOffreSaCopie)
{
    const TxDossier demo = FRacine.Creer(QStringLiteral("DEMO"), QStringLiteral("Démo"));
    FRacine.EcrireConfig(demo.Chemin);
    TxConnexion::LireParams(TxConnexion::CheminConfig()); // the saved copy
    ASSERT_TRUE(TxConnexion::SauvegardeExiste());
    // The order counts: the valid configuration was read first, which made the copy, and only then
    // is the path emptied.
    FRacine.EcrireConfig(QString());
    ASSERT_TRUE(OuvrirBaseAuDemarrage());
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Une copie de sécurité existe :\r\n") + TxConnexion::CheminSauvegarde()));
    // The opened dossier can only come from the copy, since the configuration no longer names one.
    EXPECT_EQ(Connexion().Params().Chemin, demo.Chemin);
}

TEST_F(OuvertureDemarrage, SansCopieLaBoiteNommeLeFichier)
{
    FRacine.EcrireConfig(QString());
    // With no copy left there is nothing to offer, so the box has to explain instead of asking.
    QFile::remove(TxConnexion::CheminSauvegarde());
    EXPECT_FALSE(OuvrirBaseAuDemarrage());
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].startsWith(QStringLiteral("La configuration de la base de données est absente ou incomplète.")));
    EXPECT_TRUE(FBoites[0].contains(TxConnexion::CheminConfig()));
    // The two files the program reads, as it computes them, and what writes
    // one; nothing that does not exist.
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Le programme lit le premier de ces deux fichiers qui existe :\r\n")
                                    + QDir(TxConnexion::DossierProgramme()).filePath(QStringLiteral("ZovRivura.ini"))
                                    + QStringLiteral("\r\n")
                                    + QDir(TxConnexion::DossierConfigCommune()).filePath(QStringLiteral("ZovRivura.ini"))))
        << FBoites[0].toStdString();
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("tools/lancer.sh")));
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("« ZovRivura proteger-config »")));
    EXPECT_FALSE(FBoites[0].contains(QStringLiteral(".exemple")));
    EXPECT_FALSE(FBoites[0].contains(QStringLiteral("installateur")));
    EXPECT_FALSE(Connexion().EstOuverte());
}

TEST_F(OuvertureDemarrage, LeDernierDossierDAbordEtSansBruitSIlRate)
{
    const TxDossier demo = FRacine.Creer(QStringLiteral("DEMO"), QStringLiteral("Démo"));
    const TxDossier autre = FRacine.Creer(QStringLiteral("AUTRE"), QStringLiteral("Autre"));
    FRacine.EcrireConfig(demo.Chemin);
    TxConnexion::MemoriserDossier(QStringLiteral("  ") + autre.Chemin.toLower() + QStringLiteral(" "));
    // Same path with other case and blanks: not the configured one, so it is tried.
    TxConnexion::MemoriserDossier(autre.Chemin);
    ASSERT_TRUE(OuvrirBaseAuDemarrage());
    EXPECT_EQ(Connexion().Params().Chemin, autre.Chemin);
    // Closed before the file is cut, so that no live connection stands on it.
    Connexion().Fermer();
    // The last one broken: the configured one, no box.
    QFile::resize(autre.Chemin, 10);
    ASSERT_TRUE(OuvrirBaseAuDemarrage());
    EXPECT_EQ(Connexion().Params().Chemin, demo.Chemin);
    EXPECT_TRUE(FBoites.isEmpty());
    Connexion().Fermer();
    // The configured one broken too: no box, nothing ends before the login,
    // which says the damaged file it lists (no server is at fault) with its
    // remedy, and the configured one's when it is chosen.
    QFile::resize(demo.Chemin, 10);
    // True here means that the start may go on to the login, not that a dossier is open: the
    // connection is checked as closed just below. A configuration that names nothing gives false
    // instead.
    EXPECT_TRUE(OuvrirBaseAuDemarrage());
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'\n').toStdString();
    EXPECT_FALSE(Connexion().EstOuverte());
    {
        // The form is prepared but never shown. Its banner first speaks of the last dossier used,
        // then follows the choice made in the list.
        TfrmLogin f;
        f.PreparerSaisie();
        EXPECT_EQ(f.lblBanniere->Texte(), TexteDossierAbimeConnexion(autre.Chemin));
        f.lstDossier->ChoisirCode(demo.Chemin);
        EXPECT_EQ(f.lblBanniere->Texte(), TexteDossierAbimeConnexion(demo.Chemin));
        EXPECT_FALSE(f.btnRestaurer->isHidden());
    }
    // The damage noted here belongs to the process and not to the form, so it is forgotten before
    // other cases run.
    TxDossierAbime::Oublier();
}

// The configured dossier another program holds: a refusal the program
// explains, in a warning box that names it.
TEST_F(OuvertureDemarrage, UnDossierTenuParUnAutreProgrammeEstUnAvertissement)
{
    const TxDossier demo = FRacine.Creer(QStringLiteral("DEMO"), QStringLiteral("Démo"));
    FRacine.EcrireConfig(demo.Chemin);
    // Declared before the tenant, hence destroyed after it: the folder outlasts the program that
    // uses it.
    QTemporaryDir moteur;
    const QByteArray serveur = qgetenv("ZOV_FB_SERVEUR");
    // Removed only while the tenant is built, then put back, so that the rest of the run finds its
    // environment as before.
    qunsetenv("ZOV_FB_SERVEUR");
    PosteDeTest tenant(demo.Chemin, {QStringLiteral("--partage"), moteur.filePath(QStringLiteral("firebird")),
                                     moteur.filePath(QStringLiteral("verrous"))});
    if (!serveur.isEmpty())
        qputenv("ZOV_FB_SERVEUR", serveur);
    ASSERT_TRUE(tenant.Demarre());
    // Makes the tenant open the dossier. Its answer is awaited and checked first, or the start
    // below could find the file free.
    const QString ouvert = tenant.Commande(QStringLiteral("valider-pieces FACCLI 0 0 0 ") + demo.Chemin);
    ASSERT_TRUE(ouvert.startsWith(QStringLiteral("OK 0 0"))) << ouvert.toStdString();
    // Said in the login, in the warning colour, with its base and the engine
    // that opens it; nothing ends the program before it.
    EXPECT_TRUE(OuvrirBaseAuDemarrage());
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(u'\n').toStdString();
    TfrmLogin f;
    f.PreparerSaisie();
    const QString dit = f.lblBanniere->Texte();
    EXPECT_TRUE(dit.contains(QStringLiteral("le dossier DEMO est ouvert par un autre programme sur ce poste"))) << dit.toStdString();
    EXPECT_TRUE(dit.endsWith(QStringLiteral("\nBase : ") + demo.Chemin + QStringLiteral(", par le moteur embarqué du programme")))
        << dit.toStdString();
    EXPECT_EQ(f.lblBanniere->Couleur(), Couleurs().Alerte);
    // The file is sound and merely in use, so no restore is offered, unlike the damaged dossiers
    // of the previous case.
    EXPECT_TRUE(f.btnRestaurer->isHidden());
}

TEST(Demarrage, UnLecteurEncoreEnCoursFinitLeProcessusApresLeDelai)
{
    // -1 stands for « hook not called », because the code expected from a call is 0.
    int code = -1;
    // Takes the place of the real exit, which would end the test runner too. It writes to a local
    // variable, so it is removed before the case returns.
    SurFinImmediate = [&code](int c) { code = c; };
    // One reader is counted that nobody will ever finish, so the call has to wait out its whole
    // delay.
    NbLecturesFond = 1;
    QElapsedTimer t;
    t.start();
    TerminerApplication(300);
    const qint64 ecoule = t.elapsed();
    NbLecturesFond = 0;
    EXPECT_EQ(code, 0);
    // 10 ms under the delay asked for, to leave room for the rounding of timers.
    EXPECT_GE(ecoule, 290);
    code = -1;
    TerminerApplication(300);
    EXPECT_EQ(code, -1); // no reader left: a normal end
    SurFinImmediate = nullptr;
    // Ending the application must also leave the shared connection closed.
    EXPECT_FALSE(Connexion().EstOuverte());
}

} // namespace
