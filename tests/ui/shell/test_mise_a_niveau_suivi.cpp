// The upgrade behind its progress window: a dossier of an older program,
// the question the login asks, then the work on its own connection while
// the main thread keeps using the program's.
#include "core/Journal.h"
#include "core/Session.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "tests/maintenance/DossierAncien.h"
#include "tests/maintenance/RacineDeTest.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/MiseANiveauSuivi.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds an older dossier under a temporary root, opens it on the program's connection and answers
// the dialogs the upgrade raises. The handler tells two kinds apart: a message box is noted in
// FBoites and answered by a click, while the progress window runs for real as a timer keeps
// reading through the program's connection. The tests then compare the journal, the error, the
// backups and the dossier's level. The fields carry what the handler saw back to the test.
class MiseANiveauSuivi : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString code = QStringLiteral("ANCIEN");
        // The folder has to exist before the database is created in it. Racine() is joined without
        // a separator, so it ends with one: the path is the root followed by ANCIEN/ANCIEN.FDB.
        QDir().mkpath(FRacine.Racine() + code);
        FChemin = FRacine.Racine() + code + u'/' + code + QStringLiteral(".FDB");
        // A dossier of a program that had no payments yet.
        ConstruireAncien(FChemin, QStringLiteral("580-vovn-pieces.sql"));
        TxConnexion::EcrireMarqueur(FRacine.Racine() + code, QStringLiteral("Garage ancien"), code + QStringLiteral(".FDB"), -1);
        // Set again for each test, since the tests of a failing script point it at a folder of
        // their own.
        TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
        Connexion().Ouvrir(TxConnexion::ParamsDossier(FChemin));
        SurMontrerModal = [this](QDialog* d) {
            // The progress window is known by the TxSuiviTravail it contains; any other dialog is
            // taken for a message box.
            if (!d->findChild<TxSuiviTravail*>()) {
                // A message box: noted, and the question answered.
                QStringList textes;
                for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                    textes << e->Texte();
                for (TZov_Memo* m : d->findChildren<TZov_Memo*>())
                    textes << m->Texte();
                // Title first, then the labels, then the memos. The order matters: a test expects
                // the title, the summary and the journal in one entry, parted by " | ".
                FBoites << d->windowTitle() + QStringLiteral(" | ") + textes.join(QStringLiteral(" | "));
                // The user's click on the answer (OK for the other boxes).
                const QString voulu = FReponse == mrYes ? QStringLiteral("Oui") : QStringLiteral("Non");
                // Shown without a modal loop, as a real click needs a visible button. The click
                // sets the result that is returned just below.
                d->show();
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == voulu || b->Libelle() == u"OK")
                        QTest::mouseClick(b, Qt::LeftButton);
                return d->result();
            }
            // Written nowhere else, so an empty title means that no progress window was opened.
            FTitre = d->windowTitle();
            // What the main window's timers do meanwhile: read through the program's connection.
            QTimer minuterie;
            QObject::connect(&minuterie, &QTimer::timeout, [this] {
                // RDB$DATABASE holds a single row, so each reading that succeeds adds 1, and the
                // fallback value adds nothing.
                FLecturesPendant += Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"), {}, 0);
            });
            // One reading every 10 ms at most. The timer is local to the handler and stops with
            // it, so nothing is read once the window has closed.
            minuterie.start(10);
            // Keeps a stuck upgrade from blocking the run: after 240,000 ms, or four minutes, the
            // test fails and the window is closed. The dialog is the timer's context, so the call
            // is dropped if the dialog is destroyed earlier.
            QTimer::singleShot(240000, d, [d] {
                ADD_FAILURE() << "la mise à niveau n'a pas fini";
                // Removed before reject(), as this hook could otherwise refuse to close the window
                // while work is under way.
                static_cast<TxFenetreDialogue*>(d)->OnPeutFermer = nullptr;
                d->reject();
            });
            // A real event loop: the timer and the window's progress need it to run.
            return d->exec();
        };
    }
    void TearDown() override
    {
        // The handler goes first because it holds the fixture's address. The connection is closed
        // here, before FRacine, a field, is destroyed after TearDown().
        SurMontrerModal = nullptr;
        Session().Fermer();
        Connexion().Fermer();
    }

    RacineDeTest FRacine;
    QString FChemin;
    QString FTitre;
    int FLecturesPendant = 0;
    QStringList FBoites;
    // Only mrYes clicks "Oui"; another value clicks "Non". A box with just an OK button is closed
    // either way.
    int FReponse = mrYes;
};

TEST_F(MiseANiveauSuivi, QuestionPuisDossierAuNiveau)
{
    // Read while the dossier is still old, and asserted not empty because its first step is used
    // in the next check.
    const QVector<TxEtapeMiseANiveau> manquantes = TxMiseANiveau::EtapesManquantes();
    ASSERT_FALSE(manquantes.isEmpty());
    const QString question = TxMiseANiveau::QuestionMiseANiveau(manquantes, QString());
    EXPECT_TRUE(question.contains(QStringLiteral("   \u2022  ") + manquantes[0].Libelle + QStringLiteral("\r\n"))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("Le mettre à niveau maintenant ? Une sauvegarde est faite d'abord.")));

    // A write of the program's still open: committed before the work starts.
    Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.AVANT', 'x')"));
    // Signed in as user 3 of this workstation.
    TxUtilisateur signe;
    signe.Id = 3;
    signe.Code = QStringLiteral("caisse");
    Session().Ouvrir(signe);
    // The connection is given the same user as the session. The work runs on a connection of its
    // own, and the last checks require its journal rows to carry user 3 and this workstation.
    PoserContexteSession(3, Session().Poste());
    QString journal, erreur;
    EXPECT_TRUE(xMettreANiveauSuivi(journal, erreur)) << erreur.toStdString();
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(FTitre, u"Mise à niveau du dossier");
    // At least one reading succeeded during the work, so the main thread was not blocked and its
    // connection stayed usable.
    EXPECT_GT(FLecturesPendant, 0);
    EXPECT_TRUE(journal.startsWith(QStringLiteral("Sauvegarde du dossier avant la mise à niveau…\r\nSauvegarde faite : ")))
        << journal.toStdString();
    EXPECT_TRUE(journal.endsWith(QStringLiteral("le dossier est au niveau.\r\n")));
    const QString resume = TxMiseANiveau::ResumeJournal(journal);
    EXPECT_TRUE(resume.contains(QStringLiteral("\r\nSauvegarde faite : ") + FRacine.Racine() + QStringLiteral("_Sauvegardes/ANCIEN_")))
        << resume.toStdString();

    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), TxMiseANiveau::NiveauScripts());
    // A second connection sees only what is committed. Finding 'x' through it shows that the write
    // left open before the upgrade was kept.
    TxConnexion autre;
    autre.Ouvrir(TxConnexion::ParamsDossier(FChemin));
    EXPECT_EQ(autre.ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.AVANT'"), {}, QString()), u"x");
    // The journal of the scripts' writes names the signed-in user.
    EXPECT_GT(autre.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT'"), {}, -1), 0);
    // IS DISTINCT FROM also counts rows where the user or the workstation is null, which a plain
    // inequality would pass over. The name is cut to 60 characters for the comparison, and the
    // fallback of -1 cannot be mistaken for the expected 0.
    EXPECT_EQ(autre.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT' AND "
                                                  "(ID_UTILISATEUR IS DISTINCT FROM 3 OR POSTE IS DISTINCT FROM ?)"),
                                   {Session().Poste().left(60)}, -1),
              0);
}

TEST_F(MiseANiveauSuivi, UnEchecRendLeJournalEtLErreur)
{
    // A program folder made for the test, with a list of one step and the script it names, so the
    // failure does not depend on the real scripts.
    const QString programme = FRacine.Config().Libre() + QStringLiteral("/programme");
    QDir().mkpath(programme + QStringLiteral("/db"));
    ConfigDeTest::EcrireTexte(programme + QStringLiteral("/db/mise-a-niveau.txt"),
                              QStringLiteral("db/9000-echec.sql|SELECT 0 FROM RDB$DATABASE|1|Échec prévu\n"));
    // The table does not exist, so the script fails at its only statement.
    ConfigDeTest::EcrireTexte(programme + QStringLiteral("/db/9000-echec.sql"), QStringLiteral("INSERT INTO TABLE_INCONNUE VALUES (1);\n"));
    TxConnexion::DefinirDossierProgramme(programme);
    QString journal, erreur;
    EXPECT_FALSE(xMettreANiveauSuivi(journal, erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le script 9000-echec.sql a échoué : "))) << erreur.toStdString();
    EXPECT_TRUE(journal.endsWith(QStringLiteral("db/9000-echec.sql (Échec prévu) : appliqué\r\n"))) << journal.toStdString();
    // The backup is made before the scripts, and a failure leaves it in place.
    EXPECT_EQ(TxSauvegardes::Lister().size(), 1);
}

// What the login does when opening the session fails on a missing object:
// an administrator is asked, says yes, and reaches the home view at level.
TEST_F(MiseANiveauSuivi, OffreALaConnexionPuisAccueil)
{
    QString objet;
    try {
        // Must throw, since the old dossier lacks this table; reaching the next line fails the
        // test. The exception then gives the missing object's name, which is passed on to the
        // offer as the login would.
        Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, 0);
        FAIL() << "la table des règlements existe déjà";
    } catch (const std::exception& e) {
        ASSERT_TRUE(TxConnexion::EstDossierEnRetard(e, objet));
    }
    ASSERT_EQ(objet, u"REGLEMENTS_CLIENTS");
    // Counted before anything is applied; the summary at the end must give this same number.
    const int manquantes = TxMiseANiveau::EtapesManquantes().size();
    QString erreur;

    // Neither a user who is no administrator nor a refusal changes anything.
    EXPECT_FALSE(ProposerMiseANiveau(false, objet, erreur));
    EXPECT_TRUE(FBoites.isEmpty());
    FReponse = mrNo;
    EXPECT_FALSE(ProposerMiseANiveau(true, objet, erreur));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Ce dossier n'est pas au niveau de cette version. Sa base n'a pas encore :")))
        << FBoites[0].toStdString();
    EXPECT_TRUE(FTitre.isEmpty());
    EXPECT_TRUE(TxSauvegardes::Lister().isEmpty());
    EXPECT_EQ(TxMiseANiveau::EtapesManquantes().size(), manquantes);

    FBoites.clear();
    FReponse = mrYes;
    EXPECT_TRUE(ProposerMiseANiveau(true, objet, erreur)) << erreur.toStdString() << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(FTitre, u"Mise à niveau du dossier");
    // Two boxes: the question, then the result. The progress window is not among them, as the
    // handler runs it apart.
    ASSERT_EQ(FBoites.size(), 2) << FBoites.join(u'\n').toStdString();
    // The summary, then the journal as details.
    EXPECT_TRUE(FBoites[1].startsWith(QStringLiteral("Mise à niveau du dossier | %1 scripts manquants appliqués, les "
                                                     "rejouables repassés : le dossier est au niveau.\r\nSauvegarde faite : ")
                                          .arg(manquantes)))
        << FBoites[1].toStdString();
    EXPECT_TRUE(FBoites[1].contains(QStringLiteral(" | Sauvegarde du dossier avant la mise à niveau…\r\n"))) << FBoites[1].toStdString();
    EXPECT_TRUE(FBoites[1].contains(QStringLiteral("Sauvegarde faite : ") + FRacine.Racine() + QStringLiteral("_Sauvegardes/ANCIEN_")))
        << FBoites[1].toStdString();
    EXPECT_EQ(TxSauvegardes::Lister().size(), 1);
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), TxMiseANiveau::NiveauScripts());
    // The table that was missing can now be read and is empty; -1 would mean that no count came
    // back.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, -1), 0);

    // At level, the main window's start asks nothing.
    FBoites.clear();
    EXPECT_FALSE(ProposerMiseANiveau(true, QString(), erreur));
    EXPECT_TRUE(FBoites.isEmpty());

    // Every step there but a level an earlier numbering left lower: asked,
    // then raised, so that older workstations see the dossier is newer.
    const int32_t niveau = TxMiseANiveau::NiveauScripts();
    // Only the recorded level is lowered, with every step in place. If the scripts were at 12, the
    // dossier would say 10: the question names both, and accepting brings it back to 12.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = ? WHERE CLE = 'SCHEMA.NIVEAU'"),
                             {QString::number(niveau - 2)});
    });
    EXPECT_TRUE(ProposerMiseANiveau(true, QString(), erreur)) << erreur.toStdString() << FBoites.join(u'\n').toStdString();
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites[0].contains(TxMiseANiveau::QuestionNiveau(niveau - 2, niveau))) << FBoites[0].toStdString();
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("une version précédente l'a laissé au niveau %1").arg(niveau - 2)));
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), niveau);
    FBoites.clear();
    EXPECT_FALSE(ProposerMiseANiveau(true, QString(), erreur));
    EXPECT_TRUE(FBoites.isEmpty());

    // The login's last step: the home view opens on the upgraded dossier.
    TxPremiereFenetre fenetre;
    TxVue* accueil = fenetre.OuvrirVue(QStringLiteral("ACCUEIL"));
    ASSERT_TRUE(accueil);
    EXPECT_EQ(accueil->Cle(), u"ACCUEIL");
}

// A failed upgrade: the error box holds the journal, then the error.
TEST_F(MiseANiveauSuivi, OffreEnEchecMontreLeJournalEtLErreur)
{
    const QString programme = FRacine.Config().Libre() + QStringLiteral("/programme");
    QDir().mkpath(programme + QStringLiteral("/db"));
    ConfigDeTest::EcrireTexte(programme + QStringLiteral("/db/mise-a-niveau.txt"),
                              QStringLiteral("db/9000-echec.sql|SELECT 0 FROM RDB$DATABASE|1|Échec prévu\n"));
    ConfigDeTest::EcrireTexte(programme + QStringLiteral("/db/9000-echec.sql"), QStringLiteral("INSERT INTO TABLE_INCONNUE VALUES (1);\n"));
    TxConnexion::DefinirDossierProgramme(programme);
    QString erreur;
    // FReponse is still mrYes, so the question is accepted and the work starts, then fails on the
    // script.
    EXPECT_FALSE(ProposerMiseANiveau(true, QString(), erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le script 9000-echec.sql a échoué : "))) << erreur.toStdString();
    ASSERT_EQ(FBoites.size(), 2) << FBoites.join(u'\n').toStdString();
    // The error follows the journal's last line directly and is the same text the caller receives
    // in erreur.
    EXPECT_TRUE(FBoites[1].contains(QStringLiteral("db/9000-echec.sql (Échec prévu) : appliqué\r\n") + erreur))
        << FBoites[1].toStdString();
}

} // namespace
