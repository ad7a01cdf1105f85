// The programs without windows facing a server that does not answer:
// « ZovRivura verifier-connexion » against a server of the test's own,
// stopped (SIGSTOP), ends within 20 s with the lost server's sentence and
// a non-zero code; « zov-mettre-a-niveau » against a peer that takes the
// connection and never answers says it waits after a few seconds, then
// refuses at the bound of its option. Each waiting told on stderr.
#include "core/Connexion.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/PairMuet.h"
#include "tests/support/ServeurPrive.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds the path of a sibling program: the directory of the executable that ZOV_PROGRAMME names,
// then the given name. With /b/ZovRivura in the variable, "zov-mettre-a-niveau" gives
// /b/zov-mettre-a-niveau.
QString Programme(const char* nom)
{
    return QFileInfo(qEnvironmentVariable("ZOV_PROGRAMME")).absolutePath() + u'/' + QString::fromLatin1(nom);
}

// Code keeps -1 for a program that was killed or crashed, so it cannot be mistaken for the 0, 1 or
// 2 the tests expect.
struct TxFinProgramme {
    int Code = -1;
    qint64 Ms = 0;
    QString Erreur;
};

TxFinProgramme Executer(const QString& programme, const QStringList& arguments)
{
    TxFinProgramme r;
    QProcess p;
    QElapsedTimer t;
    // Started before the process, so Ms includes its launch; the upper bounds in the tests leave
    // room for that.
    t.start();
    p.start(programme, arguments);
    // Two minutes is far above the longest wait tested (15 s): a program that hangs gets killed
    // and fails its test instead of blocking the run.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits again after the kill so that the exit status and the rest of stderr are in before
        // they are read below.
        p.waitForFinished();
    }
    r.Ms = t.elapsed();
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Trimmed so that the final newline neither adds an empty line to the split nor defeats the
    // endsWith of the tests.
    r.Erreur = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

TEST(AttenteServeur, VerifierConnexionServeurFigeEnMoinsDeVingtSecondes)
{
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    if (!QFileInfo(programme).isExecutable())
        GTEST_SKIP() << "programme non construit : " << programme.toStdString();
    if (!ServeurDisponible())
        GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
    // Declared before the base, hence destroyed after it: the server object outlives the database
    // object.
    ServeurPrive serveur;
    QString erreur;
    ASSERT_TRUE(serveur.Demarrer(erreur)) << erreur.toStdString();
    BaseDeTest base(ModeBase::Serveur);
    const TxParamsConnexion p = base.Params();
    ConfigDeTest config;
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=%1\nPort=%2\nChemin=%3\nUtilisateur=%4\nMotDePasse=%5\n")
                                  .arg(p.Serveur, QString::number(p.Port), p.Chemin, p.Utilisateur, p.MotDePasse));
    // First run with the server answering: it proves the configuration good, so the failure of the
    // second run can only be put down to the suspension.
    TxFinProgramme r = Executer(programme, {QStringLiteral("verifier-connexion")});
    ASSERT_EQ(r.Code, 0) << r.Erreur.toStdString();

    ASSERT_TRUE(serveur.Suspendre(erreur)) << erreur.toStdString();
    r = Executer(programme, {QStringLiteral("verifier-connexion")});
    // Resumed before any check on the result, because a failing ASSERT leaves the test at once and
    // the destructors would then run with the server still stopped.
    serveur.Reprendre(erreur);
    const QString hote = QStringLiteral("127.0.0.1/%1").arg(p.Port);
    EXPECT_EQ(r.Code, 1);
    // No option is passed, so the default bound of 15 s applies; the run must last at least that
    // long, with under 5 s more for launch and exit.
    EXPECT_LT(r.Ms, 20000) << r.Ms;
    EXPECT_GE(r.Ms, 15000) << r.Ms;
    const QStringList lignes = r.Erreur.split(u'\n');
    // Exactly two lines, the notice and then the refusal; an ASSERT, since the indexing below
    // needs both.
    ASSERT_EQ(lignes.size(), 2) << r.Erreur.toStdString();
    EXPECT_EQ(lignes[0], QStringLiteral("verifier-connexion : en attente du serveur Firebird %1 : pas de réponse depuis 5 s ; "
                                        "abandon après 15 s sans réponse (--attente-serveur=SECONDES)…")
                             .arg(hote));
    EXPECT_EQ(lignes[1], QStringLiteral("Le serveur Firebird %1 n'a pas répondu en 15 s : abandon. Vérifiez qu'il tourne et "
                                        "que ce poste le joint, puis relancez ; --attente-serveur=SECONDES règle l'attente.")
                             .arg(hote));
}

TEST(AttenteServeur, MiseANiveauDitLAttentePuisRefuseALaBorne)
{
    const QString programme = Programme("zov-mettre-a-niveau");
    if (!QFileInfo(programme).isExecutable())
        GTEST_SKIP() << "programme non construit : " << programme.toStdString();
    TxPairMuet pair;
    const int port = pair.Port();
    ASSERT_GT(port, 0);
    ConfigDeTest config;
    // The path and credentials need not match a real database: the peer never answers, so they are
    // never checked.
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=127.0.0.1\nPort=%1\nChemin=/zov/GARAGE/GARAGE.FDB\n"
                                             "Utilisateur=ZOV\nMotDePasse=Secret-123\n")
                                  .arg(port));
    struct Cas {
        QStringList Arguments;
        int Borne;
    };
    // One bound on each side of the 5 s after which the wait is announced: 7 must show the notice,
    // 2 must give up without it.
    for (const Cas& c : {Cas{{QStringLiteral("--attente-serveur=7")}, 7}, Cas{{QStringLiteral("--attente-serveur=2")}, 2}}) {
        const TxFinProgramme r = Executer(programme, c.Arguments);
        const QString hote = QStringLiteral("127.0.0.1/%1").arg(port);
        EXPECT_EQ(r.Code, 1) << r.Erreur.toStdString();
        // With a bound of 7 the run must take from 7000 ms to under 13000 ms; with 2, from 2000 ms
        // to under 8000 ms.
        EXPECT_GE(r.Ms, c.Borne * 1000) << r.Ms;
        EXPECT_LT(r.Ms, c.Borne * 1000 + 6000) << r.Ms;
        const QString attente = QStringLiteral("zov-mettre-a-niveau : en attente du serveur Firebird %1 : pas de réponse depuis "
                                               "5 s ; abandon après %2 s sans réponse (--attente-serveur=SECONDES)…")
                                    .arg(hote)
                                    .arg(c.Borne);
        // Said only when the wait is longer than the few seconds.
        EXPECT_EQ(r.Erreur.contains(attente), c.Borne > 5) << r.Erreur.toStdString();
        // Only the end is compared, as the notice may come before it on stderr.
        EXPECT_TRUE(r.Erreur.endsWith(QStringLiteral(" : la mise à niveau a échoué : Le serveur Firebird %1 n'a pas répondu "
                                                     "en %2 s : abandon. Vérifiez qu'il tourne et que ce poste le joint, puis "
                                                     "relancez ; --attente-serveur=SECONDES règle l'attente.")
                                          .arg(hote)
                                          .arg(c.Borne)))
            << r.Erreur.toStdString();
    }
    // A wrong value is refused before anything, with the usage.
    const TxFinProgramme r = Executer(programme, {QStringLiteral("--attente-serveur=bientot")});
    // Code 2 sets a bad command line apart from the 1 returned when the server does not answer.
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(r.Erreur.startsWith(QStringLiteral("Attente du serveur illisible : « bientot »"))) << r.Erreur.toStdString();
}

} // namespace
