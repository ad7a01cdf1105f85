// Every kind of page of a dossier's file (header, page and transaction
// inventories, SCN, generators, a table's pointer page, data page, index
// root, index page and blob page), overwritten at random whole or in its
// body, through each road a garage takes to it: the upgrade program, the
// connection check, and in a process of its own the program's login. None
// crashes; each says the dossier is damaged with its remedy; nothing is
// changed (no step, no backup, nothing left). Then a table's page that goes
// bad under an open session: its read, its save, the login's upgrade and the
// backup each say it.
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Exemple.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Echecs.h"
#include "ui/foundation/MessagesErreur.h"
#include "data/lists/LectureFond.h"
#include "maintenance/JeuExemple.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/NiveauDossier.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/Partage.h"
#include "tests/maintenance/Lancement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/PagesAbimees.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/DossierAbimeEssai.h"
#include "tests/ui/shell/ParoleEnfant.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Login.h"
#include "ui/shell/Shell.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace zov;
using namespace zov::test;

namespace {

QString VariablePage(const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); }

QMap<QString, QString> DitParLEnfant(const QString& sortie) { return LignesDeLEnfant(sortie, "PAGE"); }

void DirePage(const char* cle, const QString& valeur) { DireAuParent("PAGE", cle, valeur); }

// The roads inside a session, one a child: each meets the damage itself.
const char* const Voies[] = {"lecture", "enregistrement", "mise-a-niveau", "sauvegarde"};

// The clients, by their index, with the length of each note.
const char* const LectureClients = "SELECT T.CODE, CHAR_LENGTH(T.NOTE) FROM TIERS T WHERE T.TYPE_TIERS = 'CLIENT' "
                                   "PLAN (T ORDER IX_TIERS_TYPE_CODE) ORDER BY T.TYPE_TIERS, T.CODE";

class PagesAbimeesDossier : public ::testing::Test {
protected:
    static inline std::unique_ptr<RacineDeTest> SRacine;
    static inline TxDossierExemple SDossier;
    static inline QVector<TxPageAbimee> SCas;

    static void SetUpTestSuite()
    {
        InstallerAppuisDuProgramme();
        SRacine = std::make_unique<RacineDeTest>();
        SDossier = CreerDossierSain(*SRacine);
        // Past one page of each kind: an index of two levels, notes longer
        // than a page.
        Connexion().Ouvrir(SRacine->Params(SDossier.Chemin));
        const QString note(12000, u'n');
        Connexion().DansTransaction([&] {
            // Codes that share little of their beginning: the index has leaves.
            for (int n = 0; n < 6000; ++n)
                Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, NOTE) VALUES ('CLIENT', ?, ?)"),
                                     {QStringLiteral("%1P%2").arg(quint32(n * 2654435761u), 8, 16, QChar(u'0')).arg(n, 5, 10, QChar(u'0')),
                                      n % 200 == 0 ? QVariant(note) : QVariant()});
        });
        const int relation = Connexion().ScalaireEntier(
            QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIERS'"), {}, 0);
        // The index the roads below read by.
        const int index = Connexion().ScalaireEntier(
            QStringLiteral("SELECT RDB$INDEX_ID FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_TIERS_TYPE_CODE'"), {}, 0) - 1;
        Connexion().Fermer();
        SCas = PagesAbimees(SDossier.Chemin, relation, index);
        SRacine->EcrireConfig(SDossier.Chemin);
    }
    static void TearDownTestSuite()
    {
        SDossier.Effacer();
        SRacine.reset();
    }


    // The case's file as the dossier CODE of the root.
    TxDossier Copie(const TxPageAbimee& c, const QString& code)
    {
        const TxDossier d = SRacine->Creer(code, c.Nom, SDossier.Chemin);
        QFile f(d.Chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Octets);
        return d;
    }

    static QStringList Sauvegardes(const QString& code)
    {
        return QDir(SRacine->Racine() + QStringLiteral("_Sauvegardes")).entryList({code + QStringLiteral("_*")}, QDir::Files);
    }

    // The roads outside the program: the upgrade program refuses before its
    // first step and makes no backup; the connection check refuses a file
    // whose structure is damaged and leaves one that opens.
    void Commandes(const TxPageAbimee& c, const TxDossier& d)
    {
        const QString programme = VariablePage("ZOV_PROGRAMME");
        const QString phrase = TexteDossierAbime(d.Chemin);
        QProcess mise;
        LancerSansHeritage(mise, QFileInfo(programme).absolutePath() + QStringLiteral("/zov-mettre-a-niveau"), {d.Code});
        ASSERT_TRUE(mise.waitForFinished(240000));
        const QString sortie = QString::fromUtf8(mise.readAllStandardOutput());
        const QString erreurs = QString::fromUtf8(mise.readAllStandardError());
        EXPECT_EQ(mise.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mise.exitCode(), 3) << sortie.toStdString() << erreurs.toStdString();
        EXPECT_EQ(erreurs.trimmed(), phrase);
        EXPECT_FALSE(sortie.contains(QStringLiteral("Sauvegarde"))) << sortie.toStdString();
        EXPECT_TRUE(Sauvegardes(d.Code).isEmpty());

        SRacine->EcrireConfig(d.Chemin);
        QProcess verification;
        LancerSansHeritage(verification, programme, {QStringLiteral("verifier-connexion")});
        ASSERT_TRUE(verification.waitForFinished(120000));
        const QString erreursVerification = QString::fromUtf8(verification.readAllStandardError());
        EXPECT_EQ(verification.exitStatus(), QProcess::NormalExit);
        if (GenreDeStructure(c.Genre)) {
            EXPECT_EQ(verification.exitCode(), 3) << erreursVerification.toStdString();
            EXPECT_EQ(erreursVerification.trimmed(), phrase);
        } else {
            EXPECT_EQ(verification.exitCode(), 0) << erreursVerification.toStdString();
        }
        SRacine->EcrireConfig(SDossier.Chemin);
    }

    static int32_t NiveauDuFichier(const QString& chemin)
    {
        TxParamsConnexion params;
        params.Chemin = chemin;
        TxConnexion c;
        c.Ouvrir(params);
        const int32_t niveau = LireNiveauDossier(c);
        c.Fermer();
        return niveau;
    }

    // One road of the program in a child of this runner.
    // apres: the damaged bytes the child puts in the file once its session
    // is open, their page `page`.
    QMap<QString, QString> Programme(const TxDossier& d, const QString& voie, QTemporaryDir& moteur,
                                     const QString& apres = QString(), quint32 page = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOV_PAGE_APRES"), apres);
        env.insert(QStringLiteral("ZOV_PAGE_NUMERO"), QString::number(page));
        env.insert(QStringLiteral("ZOV_PAGE_CHEMIN"), d.Chemin);
        env.insert(QStringLiteral("ZOV_PAGE_VOIE"), voie);
        env.insert(QStringLiteral("ZOV_PAGE_PUBLIC"), VariablePage("PUBLIC"));
        env.insert(QStringLiteral("ZOV_PAGE_APPDATA"), VariablePage("APPDATA"));
        env.insert(QStringLiteral("ZOV_PAGE_PROGRAMME"), TxConnexion::DossierProgramme());
        env.insert(QStringLiteral("ZOV_PAGE_MOTEUR"), moteur.path());
        env.insert(QStringLiteral("ZOV_PAGE_MOT_DE_PASSE"), SDossier.MotDePasseAdministrateur);
        QProcess enfant;
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        LancerSansHeritage(enfant, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
               {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=PagesAbimeesEnfant.DISABLED_Voie")},
               env);
        EXPECT_TRUE(enfant.waitForFinished(240000));
        const QString sortie = QString::fromUtf8(enfant.readAll());
        EXPECT_EQ(enfant.exitStatus(), QProcess::NormalExit) << sortie.toStdString();
        EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
        QMap<QString, QString> dit = DitParLEnfant(sortie);
        dit.insert(QStringLiteral("sortie"), sortie);
        return dit;
    }

    void Cas(bool structure)
    {
        ASSERT_EQ(SCas.size(), 20);
        QTemporaryDir moteur;
        int n = 0;
        for (const TxPageAbimee& c : SCas) {
            if (GenreDeStructure(c.Genre) != structure)
                continue;
            SCOPED_TRACE(c.Nom.toStdString());
            const QString code = QStringLiteral("PAGE%1%2").arg(structure ? u'S' : u'C').arg(++n);
            const TxDossier d = Copie(c, code);
            Commandes(c, d);
            // Refused by the login itself, twice, with the remedy at hand:
            // the structure when it opens, the rest read whole in the
            // background before « Se connecter » lets any session read it.
            const QMap<QString, QString> dit = Programme(d, QStringLiteral("connexion"), moteur);
            EXPECT_EQ(dit.value(QStringLiteral("connexion1")), TexteDossierAbimeConnexion(d.Chemin))
                << dit.value(QStringLiteral("sortie")).toStdString();
            EXPECT_EQ(dit.value(QStringLiteral("connexion2")), TexteDossierAbimeConnexion(d.Chemin));
            EXPECT_EQ(dit.value(QStringLiteral("restaurer")), QStringLiteral("proposé"));
            EXPECT_EQ(dit.value(QStringLiteral("session")), QStringLiteral("non"));
            EXPECT_TRUE(Sauvegardes(code).isEmpty());
            EXPECT_TRUE(QDir(SRacine->Racine()).entryList({QStringLiteral(".*.en-creation")}, QDir::Dirs | QDir::Hidden).isEmpty());
        }
        EXPECT_EQ(n, structure ? 14 : 6);
    }

    // A page that goes bad under a session (the disk fails meanwhile): each
    // road that reads it says the damage, the level stays, nothing is saved.
    // The engine of the program meets it: a table's data and blob pages,
    // which it refuses (an index page that goes bad under a session may make
    // it fall; the login's reading keeps a session off one found so).
    void SousUneSession()
    {
        QTemporaryDir moteur;
        int n = 0;
        for (const TxPageAbimee& c : SCas) {
            if (c.Genre != fb::GenrePage::Donnees && c.Genre != fb::GenrePage::Blob)
                continue;
            SCOPED_TRACE(c.Nom.toStdString());
            const QString code = QStringLiteral("SOUS%1").arg(++n);
            const TxDossier d = SRacine->Creer(code, c.Nom, SDossier.Chemin);
            const QString octets = moteur.filePath(code + QStringLiteral(".abime"));
            {
                QFile f(octets);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.Octets);
            }
            const QString phrase = TexteDossierAbime(d.Chemin);
            for (const char* voie : Voies) {
                SCOPED_TRACE(voie);
                const QMap<QString, QString> dit = Programme(d, QString::fromLatin1(voie), moteur, octets, c.Page);
                EXPECT_EQ(dit.value(QStringLiteral("session")), QStringLiteral("oui")) << dit.value(QStringLiteral("sortie")).toStdString();
                // A backup's refusal names the backup that failed, then the damage.
                const QString attendue = qstrcmp(voie, "sauvegarde") == 0
                    ? QStringLiteral("La sauvegarde de %1 a échoué : ").arg(code) + phrase.left(1).toLower() + phrase.mid(1)
                    : phrase;
                EXPECT_EQ(dit.value(QString::fromLatin1(voie)), attendue) << dit.value(QStringLiteral("sortie")).toStdString();
                // The level the file keeps, read by this runner once the child
                // is gone (the child's engine may refuse it anything more once
                // it has met the damage).
                EXPECT_EQ(dit.value(QStringLiteral("niveau-avant")), QString::number(NiveauDuFichier(d.Chemin)))
                    << dit.value(QStringLiteral("sortie")).toStdString();
                // The sound file for the next road.
                QFile::remove(d.Chemin);
                ASSERT_TRUE(QFile::copy(SDossier.Chemin, d.Chemin));
            }
            EXPECT_TRUE(Sauvegardes(code).isEmpty());
        }
        EXPECT_EQ(n, 4);
    }
};

TEST_F(PagesAbimeesDossier, LesPagesDeLaStructureSontRefuseesAvantToutMoteur) { Cas(true); }

TEST_F(PagesAbimeesDossier, LesPagesDesTablesSontRefuseesAvantToutSessionMoteur) { Cas(false); }

TEST_F(PagesAbimeesDossier, UnePageAbimeeSousUneSessionSeDitPartoutOuOnLaLit) { SousUneSession(); }

// The child: the program's start and its login on the damaged dossier
// (« Se connecter » twice), then, once a session is open, one road.
TEST(PagesAbimeesEnfant, DISABLED_Voie)
{
    const QString chemin = VariablePage("ZOV_PAGE_CHEMIN");
    if (chemin.isEmpty())
        GTEST_SKIP();
    // The engine shared as the program shares it, so that the children of
    // zov-moteur-isole open what this one holds.
    const QString moteur = VariablePage("ZOV_PAGE_MOTEUR");
    fb::PartagerMoteurEmbarque(moteur + QStringLiteral("/firebird"), moteur + QStringLiteral("/verrous"));
    qputenv("PUBLIC", qgetenv("ZOV_PAGE_PUBLIC"));
    qputenv("APPDATA", qgetenv("ZOV_PAGE_APPDATA"));
    TxConnexion::DefinirDossierProgramme(VariablePage("ZOV_PAGE_PROGRAMME"));
    TxEtatUi etat;
    ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
    ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
    LectureFondActive = false;
    InstallerAppuisDuProgramme();
    InstallerEcransDuProgramme();
    TxConnexion::MemoriserDossier(chemin);
    const QString voie = VariablePage("ZOV_PAGE_VOIE");
    SurBoiteDemarrage = [](TxBoiteDemarrage, const QString& texte) {
        DirePage("boite", texte);
        return false;
    };
    SurMontrerModal = [&](QDialog* d) {
        auto* login = qobject_cast<TfrmLogin*>(d);
        if (!login)
            return int(mrOk);
        const bool ouverte = ConnecterAdministrateur(login, VariablePage("ZOV_PAGE_MOT_DE_PASSE"), DirePage);
        DirePage("restaurer", login->btnRestaurer && !login->btnRestaurer->isHidden() ? QStringLiteral("proposé") : QStringLiteral("non"));
        return ouverte ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    const auto fin = [] {
        SurMontrerModal = nullptr;
        SurBoiteDemarrage = nullptr;
        Session().Fermer();
        Connexion().Fermer();
        if (fb::AttachementsEnPanne() > 0)
            TerminerSansClient(0);
    };
    if (!OuvrirBaseAuDemarrage() || !TfrmLogin::Executer(QString())) {
        DirePage("session", QStringLiteral("non"));
        fin();
        return;
    }
    DirePage("session", QStringLiteral("oui"));
    DirePage("niveau-avant", QString::number(TxMiseANiveau::NiveauDossier()));
    if (const QString apres = VariablePage("ZOV_PAGE_APRES"); !apres.isEmpty()) {
        // The disk fails under the session: that page goes bad in the file.
        QFile source(apres), cible(chemin);
        const QByteArray octets = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        const int taille = TaillePageBase(octets);
        const qint64 debut = qint64(VariablePage("ZOV_PAGE_NUMERO").toUInt()) * taille;
        if (taille <= 0 || !cible.open(QIODevice::ReadWrite) || !cible.seek(debut)
            || cible.write(octets.mid(debut, taille)) != taille)
            DirePage("abime", QStringLiteral("non"));
    }
    const auto essayer = [&](const std::function<void()>& faire) {
        try {
            faire();
            DirePage(voie.toUtf8().constData(), QStringLiteral("fait"));
        } catch (const std::exception& e) {
            DirePage(voie.toUtf8().constData(), TexteException(e));
            // What the engine said, for the runner's report.
            DirePage("brut", ClasserEchec(e).Brut);
        }
    };
    if (voie == QLatin1String("lecture")) {
        essayer([] {
            auto t = Connexion().TransactionLecture();
            TxRequete q(Connexion(), *t, QString::fromLatin1(LectureClients));
            int lignes = 0;
            for (bool encore = q.Ouvrir(); encore; encore = q.Suivant())
                ++lignes;
            q.Fermer();
            t->Valider();
            // Damage met by a read the engine passed over is the mark's.
            TxDossierAbime::RefuserSiMarque(Connexion().Params().Chemin);
            DirePage("lignes", QString::number(lignes));
        });
    } else if (voie == QLatin1String("enregistrement")) {
        // A save that goes through the table's rows, its index and notes.
        essayer([] {
            Connexion().DansTransaction([] {
                Connexion().Executer(QStringLiteral("UPDATE TIERS T SET T.NOTE = T.NOTE || '' WHERE T.TYPE_TIERS = 'CLIENT' "
                                                    "AND T.CODE >= '' PLAN (T INDEX (IX_TIERS_TYPE_CODE))"));
            });
        });
    } else if (voie == QLatin1String("mise-a-niveau")) {
        // As the login's offer runs it: on a connection of its own, with the
        // program's list of steps.
        TxConnexion::DefinirDossierProgramme(VariablePage("ZOV_RACINE"));
        essayer([] {
            const TxParamsConnexion params = Connexion().Params();
            TxConnexion propre;
            propre.Ouvrir(params);
            TxMiseANiveau::MettreANiveau(true, {}, {}, &propre, &params);
        });
    } else if (voie == QLatin1String("sauvegarde")) {
        essayer([] { TxSauvegardes::Sauvegarder(TxMiseANiveau::DossierCourant()); });
    }
    QApplication::processEvents();
    Attendre([] { return TxTacheFond::EnCours() == 0; });
    fin();
}

} // namespace
