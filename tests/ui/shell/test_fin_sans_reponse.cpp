// A workstation the system ends (SIGTERM at a logout, a shutdown or systemd)
// while a save's commit waits for an answer that never comes (the server's
// answers dropped by a relay from the commit on): it writes the save's key in
// the user's file at once, private to the user, and ends without waiting for
// the link, well before its 15 s bound and the desktop's kill; the next
// session on the dossier says what became of the save, and one row shows it.
// The same for an act on a stored record (a deletion, held by Agir).
#include "core/Connexion.h"
#include "core/SuiviEnregistrements.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

using namespace zov;
using namespace zov::test;

namespace {

// The save made, or an act on a stored record (its deletion), each with
// the sentence the next session says and the rows that show it.
struct TxActeFin {
    const char* Nom;
    const char* Commande;
    const char* Ligne;
    const char* Lignes; // %1: the save's key; counts 1
};

const TxActeFin ActesFin[] = {
    {"Enregistrement", "enregistrer", "L'entrée en stock ES-000001 a été enregistrée avant la coupure du serveur",
     "SELECT COUNT(*) FROM PIECES_STOCK WHERE CLE_ENREGISTREMENT = '%1'"},
    {"Suppression", "supprimer", "L'entrée en stock ES-000001 a été supprimée avant la coupure du serveur",
     "SELECT COUNT(*) FROM ENREGISTREMENTS_FAITS WHERE CLE = '%1' AND NOT EXISTS (SELECT 1 FROM PIECES_STOCK WHERE NUMERO = 'ES-000001')"},
};

class FinSansReponseServeur : public ::testing::TestWithParam<int> {
protected:
    QProcess FPoste;

    void TearDown() override
    {
        if (FPoste.state() != QProcess::NotRunning) {
            FPoste.kill();
            FPoste.waitForFinished(10000);
        }
        SurIssueConfiee = nullptr;
        TxSuiviEnregistrements::Oublier();
        Connexion().Fermer();
    }
    // The next line the workstation writes, waiting at most ms for it.
    QString Ligne(int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!FPoste.canReadLine() && FPoste.state() == QProcess::Running && t.elapsed() < ms)
            FPoste.waitForReadyRead(200);
        return FPoste.canReadLine() ? QString::fromUtf8(FPoste.readLine()).trimmed() : QString();
    }
    void Envoyer(const QString& ligne) { FPoste.write((ligne + u'\n').toUtf8()); }
};

TEST_P(FinSansReponseServeur, UnSignalLaConfieEtFinitSansAttendreLeLien)
{
    const TxActeFin& acte = ActesFin[GetParam()];
    if (!ServeurDisponible())
        GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
    // The dossier on the server itself, the workstation through the relay.
    const BaseDeTest base(ModeBase::Serveur);
    const TxParamsConnexion params = base.Params();
    TxRelaisServeur relais;
    ASSERT_TRUE(relais.Pret());
    TxSuiviEnregistrements::Oublier();
    FPoste.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ZovRivura-poste-fin"));
    FPoste.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FPoste.start();
    ASSERT_TRUE(FPoste.waitForStarted(30000));
    Envoyer(QStringLiteral("ouvrir ") + params.Chemin);
    ASSERT_EQ(Ligne(), QStringLiteral("OK"));
    if (QLatin1String(acte.Commande) != QLatin1String("enregistrer")) {
        // The entry it acts on, saved with its answer.
        Envoyer(QStringLiteral("enregistrer"));
        ASSERT_TRUE(Ligne().startsWith(QStringLiteral("VALIDATION ")));
        Envoyer(QStringLiteral("continuer"));
        ASSERT_EQ(Ligne(), QStringLiteral("OK"));
    }
    Envoyer(QString::fromLatin1(acte.Commande));
    const QString validation = Ligne();
    ASSERT_TRUE(validation.startsWith(QStringLiteral("VALIDATION "))) << validation.toStdString();
    const QString cle = validation.section(u' ', 1);
    // From the commit on, nothing the server says comes back.
    relais->CouperApresReponse(120000, 120000);
    Envoyer(QStringLiteral("continuer"));
    ASSERT_TRUE(Attendre([&] { return relais->OctetsPerdus() > 0; }, 30000, 10)) << "the commit was answered, the answer dropped";

    QElapsedTimer fin;
    fin.start();
    ::kill(pid_t(FPoste.processId()), SIGTERM);
    // The program's own bound is 15 s: ended well before, it did not wait.
    ASSERT_TRUE(FPoste.waitForFinished(10000)) << "still running " << fin.elapsed() << " ms after the signal";
    EXPECT_EQ(FPoste.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FPoste.exitCode(), 0);

    // Its key is in the user's file, private to the user.
    const QFileInfo fichier(TxSuiviEnregistrements::CheminFichier());
    ASSERT_TRUE(fichier.exists());
    EXPECT_EQ(fichier.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile f(fichier.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[") + cle + u']'));
    f.close();

    // The next session on the dossier says it, once, and one row shows it.
    QVector<TxIssueConfiee> dites;
    SurIssueConfiee = [&](const TxIssueConfiee& i) { dites << i; };
    Connexion().Ouvrir(params);
    TxSuiviEnregistrements::Reprendre();
    ASSERT_TRUE(Attendre([&] { return !dites.isEmpty(); }, 30000, 20));
    EXPECT_EQ(dites[0].Texte, QString::fromUtf8(acte.Ligne));
    EXPECT_EQ(Compte(QString::fromLatin1(acte.Lignes).arg(cle)), 1);
    EXPECT_TRUE(TxSuiviEnregistrements::EnAttente().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Actes, FinSansReponseServeur, ::testing::Range(0, int(std::size(ActesFin))),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(ActesFin[i.param].Nom); });

} // namespace
