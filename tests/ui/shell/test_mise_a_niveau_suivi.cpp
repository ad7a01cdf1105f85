// The upgrade behind its progress window: a dossier of an older program,
// the question the login asks, then the work on its own connection while
// the main thread keeps using the program's.
#include "core/Journal.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "tests/maintenance/DossierAncien.h"
#include "tests/maintenance/RacineDeTest.h"
#include "ui/foundation/Dialogues.h"
#include "ui/shell/MiseANiveauSuivi.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class MiseANiveauSuivi : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString code = QStringLiteral("ANCIEN");
        QDir().mkpath(FRacine.Racine() + code);
        FChemin = FRacine.Racine() + code + u'/' + code + QStringLiteral(".FDB");
        // A dossier of a program that had no payments yet.
        ConstruireAncien(FChemin, QStringLiteral("580-vovn-pieces.sql"));
        TxConnexion::EcrireMarqueur(FRacine.Racine() + code, QStringLiteral("Garage ancien"), code + QStringLiteral(".FDB"), -1);
        TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
        Connexion().Ouvrir(TxConnexion::ParamsDossier(FChemin));
        SurMontrerModal = [this](QDialog* d) {
            FTitre = d->windowTitle();
            // What the main window's timers do meanwhile: read through the program's connection.
            QTimer minuterie;
            QObject::connect(&minuterie, &QTimer::timeout, [this] {
                FLecturesPendant += Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"), {}, 0);
            });
            minuterie.start(10);
            QTimer::singleShot(240000, d, [d] {
                ADD_FAILURE() << "la mise à niveau n'a pas fini";
                static_cast<TxFenetreDialogue*>(d)->OnPeutFermer = nullptr;
                d->reject();
            });
            return d->exec();
        };
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        Connexion().Fermer();
    }

    RacineDeTest FRacine;
    QString FChemin;
    QString FTitre;
    int FLecturesPendant = 0;
};

TEST_F(MiseANiveauSuivi, QuestionPuisDossierAuNiveau)
{
    const QVector<TxEtapeMiseANiveau> manquantes = TxMiseANiveau::EtapesManquantes();
    ASSERT_FALSE(manquantes.isEmpty());
    const QString question = TxMiseANiveau::QuestionMiseANiveau(manquantes, QString());
    EXPECT_TRUE(question.contains(QStringLiteral("   \u2022  ") + manquantes[0].Libelle + QStringLiteral("\r\n"))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("Le mettre à niveau maintenant ? Une sauvegarde est faite d'abord.")));

    // A write of the program's still open: committed before the work starts.
    Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.AVANT', 'x')"));
    PoserContexteSession(3, QStringLiteral("CAISSE"));
    QString journal, erreur;
    EXPECT_TRUE(xMettreANiveauSuivi(journal, erreur)) << erreur.toStdString();
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(FTitre, u"Mise à niveau du dossier");
    EXPECT_GT(FLecturesPendant, 0);
    EXPECT_TRUE(journal.startsWith(QStringLiteral("Sauvegarde du dossier avant la mise à niveau…\r\nSauvegarde faite : ")))
        << journal.toStdString();
    EXPECT_TRUE(journal.endsWith(QStringLiteral("le dossier est au niveau.\r\n")));
    const QString resume = TxMiseANiveau::ResumeJournal(journal);
    EXPECT_TRUE(resume.contains(QStringLiteral("\r\nSauvegarde faite : ") + FRacine.Racine() + QStringLiteral("_Sauvegardes/ANCIEN_")))
        << resume.toStdString();

    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), TxMiseANiveau::NiveauScripts());
    TxConnexion autre;
    autre.Ouvrir(TxConnexion::ParamsDossier(FChemin));
    EXPECT_EQ(autre.ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.AVANT'"), {}, QString()), u"x");
    // The journal of the scripts' writes names the signed-in user.
    EXPECT_EQ(autre.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT' AND "
                                                  "(ID_UTILISATEUR <> 3 OR POSTE <> 'CAISSE')"),
                                   {}, -1),
              0);
}

TEST_F(MiseANiveauSuivi, UnEchecRendLeJournalEtLErreur)
{
    const QString programme = FRacine.Config().Libre() + QStringLiteral("/programme");
    QDir().mkpath(programme + QStringLiteral("/db"));
    ConfigDeTest::EcrireTexte(programme + QStringLiteral("/db/mise-a-niveau.txt"),
                              QStringLiteral("db/9000-echec.sql|SELECT 0 FROM RDB$DATABASE|1|Échec prévu\n"));
    ConfigDeTest::EcrireTexte(programme + QStringLiteral("/db/9000-echec.sql"), QStringLiteral("INSERT INTO TABLE_INCONNUE VALUES (1);\n"));
    TxConnexion::DefinirDossierProgramme(programme);
    QString journal, erreur;
    EXPECT_FALSE(xMettreANiveauSuivi(journal, erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le script 9000-echec.sql a échoué : "))) << erreur.toStdString();
    EXPECT_TRUE(journal.endsWith(QStringLiteral("db/9000-echec.sql (Échec prévu) : appliqué\r\n"))) << journal.toStdString();
    EXPECT_EQ(TxSauvegardes::Lister().size(), 1);
}

} // namespace
