// The upgrade against a small list of its own beside a test program folder,
// on a copy of the model in a data root.
#include "core/DossierAbime.h"
#include "core/Journal.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Versions.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zov;
using zov::test::ConfigDeTest;
using zov::test::RacineDeTest;

namespace {

// Tests the upgrade of a dossier from a text list of steps, each a script with an optional guard
// query, expected value and label. LireListeEtapes parses the list, GardeSatisfaite judges a
// guard's value, and EtapesManquantes keeps the steps whose guard is not met. MettreANiveau runs
// those and the guardless ones in list order, then records the level and version in PARAMETRES.
// The MiseANiveau fixture opens a new dossier on the shared Connexion(); a test writes its list
// and scripts before asking for steps.
TEST(ListeEtapes, LignesChampsEtNiveaux)
{
    // Of six lines two are steps: comments, even indented, blank lines and a line with no script
    // are dropped. Fields are trimmed, a fifth one is ignored, and both line endings are accepted.
    const QVector<TxEtapeMiseANiveau> e = LireListeEtapes(QStringLiteral(
        "# commentaire\r\n"
        "   # commentaire après des blancs\r\n"
        "\t\r\n"
        "|SELECT 1 FROM RDB$DATABASE|1|sans script\n"
        " db/126-accords.sql | SELECT COUNT(*) FROM RDB$RELATIONS | >0 | Accords | en trop\n"
        "127-seul.sql\n"));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].Script, u"db/126-accords.sql");
    EXPECT_EQ(e[0].Fichier(), u"126-accords.sql");
    EXPECT_EQ(e[0].Garde, u"SELECT COUNT(*) FROM RDB$RELATIONS");
    EXPECT_EQ(e[0].Attendu, u">0");
    EXPECT_EQ(e[0].Libelle, u"Accords");
    EXPECT_FALSE(e[0].Rejouable());
    EXPECT_TRUE(e[1].Rejouable());
    EXPECT_TRUE(e[1].Libelle.isEmpty());
    EXPECT_EQ(NiveauDesEtapes(e), 126); // the script-only line does not count

    struct Cas {
        const char* Script;
        int32_t Niveau;
    };
    // The level is the run of digits that opens the file name, after the last "/" or "\":
    // "a\b/0042x.sql" gives 42. No digits, or a number too large for int32_t such as 99999999999,
    // gives 0.
    for (const Cas& c : {Cas{"db/126-accords.sql", 126}, Cas{"a\\b/0042x.sql", 42}, Cas{"x.sql", 0},
                         Cas{"99999999999-trop.sql", 0}, Cas{"sous/7", 7}})
        EXPECT_EQ(NiveauDuScript(QString::fromLatin1(c.Script)), c.Niveau) << c.Script;
}

TEST(ListeEtapes, RegleDeLaGarde)
{
    struct Cas {
        qint64 Valeur;
        const char* Attendu;
        bool Applique;
    };
    // ">0" is the one comparison; any other text is trimmed and must be an integer equal to the
    // value. Text that is no integer is never met, not even by 0, which a failed conversion could
    // be mistaken for. "> 0" with a space falls in that case.
    for (const Cas& c : {Cas{1, ">0", true}, Cas{0, ">0", false}, Cas{-1, ">0", false}, Cas{3, "3", true}, Cas{3, " 3 ", true},
                         Cas{-1, "-1", true}, Cas{-2, "", false}, Cas{-2, "abc", false}, Cas{-1, "", false}, Cas{0, "abc", false}, Cas{1, "> 0", false}})
        EXPECT_EQ(GardeSatisfaite(c.Valeur, QString::fromLatin1(c.Attendu)), c.Applique) << c.Valeur << " " << c.Attendu;
}

// The workstations' account of a server gets what each upgrade adds from the
// replayed step: every step that can create an object runs before it.
TEST(ListeEtapes, LesDroitsDesComptesDesPostesSuiventChaqueEtapeQuiCree)
{
    // This reads the program's own list under ZOV_RACINE, not one written by a test, so the
    // variable must be set for the run.
    const QVector<TxEtapeMiseANiveau> etapes = LireListeEtapes(
        LireFichierUtf8(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/db/mise-a-niveau.txt")));
    qsizetype rejeu = -1;
    for (qsizetype i = 0; i < etapes.size(); ++i)
        if (etapes[i].Fichier() == u"3711-droits-comptes-postes-rejoues.sql")
            rejeu = i;
    // Stops here if the script is not listed, since rejeu would still be -1 and index the list
    // below.
    ASSERT_GE(rejeu, 0);
    // It must have no guard: with one, it would be skipped once met and objects added by later
    // upgrades would get no rights.
    EXPECT_TRUE(etapes[rejeu].Rejouable());
    QStringList apres;
    for (qsizetype i = rejeu + 1; i < etapes.size(); ++i)
        apres << etapes[i].Fichier();
    // List order counts, not the script number: 3711 comes before 113 and 199. The match is exact,
    // so a step added at the end of the list fails here and the message says where to put it.
    EXPECT_EQ(apres, (QStringList{QStringLiteral("113-tri-francais.sql"), QStringLiteral("199-declencheurs-generes.sql")}))
        << "une étape nouvelle se place avant db/3711-droits-comptes-postes-rejoues.sql";
}

TEST(ListeEtapes, QuestionEtResume)
{
    QVector<TxEtapeMiseANiveau> etapes;
    // Thirteen is the first length that is shortened: ten labels and one line for the other 3 make
    // 11 bullets. Twelve steps are still shown in full, as the resize below checks.
    for (int i = 1; i <= 13; ++i)
        etapes << TxEtapeMiseANiveau{QStringLiteral("%1.sql").arg(i), QStringLiteral("G"), QStringLiteral(">0"),
                                     QStringLiteral("Étape %1").arg(i)};
    const QString q13 = TxMiseANiveau::QuestionMiseANiveau(etapes, QString());
    EXPECT_EQ(q13.count(QStringLiteral("   \u2022  ")), 11);
    EXPECT_TRUE(q13.contains(QStringLiteral("   \u2022  Étape 10\r\n   \u2022  … et 3 autres\r\n\r\nLe mettre à niveau maintenant ?")));
    EXPECT_FALSE(q13.contains(QStringLiteral("Étape 11")));
    EXPECT_TRUE(q13.startsWith(QStringLiteral("Ce dossier n'est pas au niveau de cette version. Sa base n'a pas encore :\r\n   \u2022  Étape 1\r\n")));
    etapes.resize(12);
    const QString q12 = TxMiseANiveau::QuestionMiseANiveau(etapes, QString());
    EXPECT_EQ(q12.count(QStringLiteral("   \u2022  ")), 12);
    EXPECT_TRUE(q12.contains(QStringLiteral("Étape 12\r\n")));
    // With no steps to list, the name of what the base lacks goes into a single sentence.
    EXPECT_EQ(TxMiseANiveau::QuestionMiseANiveau({}, QStringLiteral("REGLEMENTS")),
              u"Ce dossier n'est pas au niveau de cette version : sa base n'a pas encore REGLEMENTS. Le mettre à niveau "
              u"maintenant ? Une sauvegarde est faite d'abord.");

    const QString fin = QStringLiteral("2 scripts manquants appliqués, les rejouables repassés : le dossier est au niveau.");
    // The last line that is not blank comes first, then the backup line; the progress line and the
    // script line are left out, and the trailing blank lines are skipped.
    EXPECT_EQ(TxMiseANiveau::ResumeJournal(QStringLiteral("Sauvegarde du dossier avant la mise à niveau…\r\nsauvegarde FAITE : /r/x.fbk\r\n"
                                                          "a.sql (A) : appliqué\r\n") + fin + QStringLiteral("\r\n  \r\n")),
              fin + QStringLiteral("\r\nsauvegarde FAITE : /r/x.fbk"));
    EXPECT_EQ(TxMiseANiveau::ResumeJournal(fin), fin);
    EXPECT_EQ(TxMiseANiveau::ResumeJournal(QString()), QString());
}

// A program folder with its own list and scripts, and a dossier of the root open.
class MiseANiveau : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FDb keeps its final "/", because Liste and Script append bare file names to it.
        FDb = FRacine.Config().Programme() + QStringLiteral("/db/");
        QDir().mkpath(FDb);
        FDossier = FRacine.Creer(QStringLiteral("ESSAI"), QStringLiteral("Garage d'essai"));
        Connexion().Ouvrir(FRacine.Params(FDossier.Chemin));
    }
    // Runs before the members are destroyed, so the base is closed before FRacine goes.
    void TearDown() override { Connexion().Fermer(); }

    // Replaces the whole list. Tests change it midway and expect the next call to follow the new
    // one.
    void Liste(const QString& texte) { ConfigDeTest::EcrireTexte(FDb + QStringLiteral("mise-a-niveau.txt"), texte); }
    void Script(const QString& nom, const QString& texte) { ConfigDeTest::EcrireTexte(FDb + nom, texte); }
    static QString Valeur(const QString& cle)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = ?"), {cle}, QStringLiteral("<absente>"));
    }
    static QStringList Scripts(const QVector<TxEtapeMiseANiveau>& l)
    {
        QStringList r;
        for (const TxEtapeMiseANiveau& e : l)
            r << e.Fichier();
        return r;
    }
    // Reads the mark that an upgrade sets in the session context of the connection. USER_SESSION
    // variables belong to one connection, so this must be asked on the upgrading one: "1" during
    // the upgrade, null outside it.
    static QVariant Marque()
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_MISE_A_NIVEAU') FROM RDB$DATABASE"));
        q->Ouvrir();
        return q->Champ(0).Valeur();
    }

    RacineDeTest FRacine;
    QString FDb;
    TxDossier FDossier;
};

TEST_F(MiseANiveau, GardesManquesEtRejouables)
{
    // One step per outcome: 126 is missing because its count is 0, 127 has no guard, 128 expects
    // text no value can meet, 129 returns no row, which reads as -1 and so meets its guard, and
    // 130 has a guard that fails on an absent table, which counts as missing.
    Liste(QStringLiteral("# essai\n"
                         "db/126-accords.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACCORDS'|>0|Accords\n"
                         "127-rejouable.sql\n"
                         "db/128-abc.sql|SELECT 1 FROM RDB$DATABASE|abc|Jamais reconnue\n"
                         "db/129-vide.sql|SELECT 1 FROM RDB$DATABASE WHERE 1 = 0|-1|Sans ligne\n"
                         "db/130-absente.sql|SELECT COUNT(*) FROM TABLE_ABSENTE|>0|Table absente\n"));
    Script(QStringLiteral("126-accords.sql"), QStringLiteral("CREATE TABLE ACCORDS (ID INTEGER NOT NULL PRIMARY KEY);\n"));
    Script(QStringLiteral("127-rejouable.sql"), QStringLiteral("UPDATE PARAMETRES SET VALEUR = VALEUR WHERE 1 = 0;\n"));
    Script(QStringLiteral("128-abc.sql"), QStringLiteral("UPDATE PARAMETRES SET VALEUR = VALEUR WHERE 1 = 0;\n"));
    // The row is needed as well as the table: the guard wants a count above 0, and an empty table
    // would leave the step missing.
    Script(QStringLiteral("130-absente.sql"), QStringLiteral("CREATE TABLE TABLE_ABSENTE (ID INTEGER);\n"
                                                             "INSERT INTO TABLE_ABSENTE VALUES (1);\n"));
    EXPECT_TRUE(TxMiseANiveau::ScriptsPresents());
    EXPECT_EQ(TxMiseANiveau::RepertoireScripts(), FDb);
    EXPECT_EQ(TxMiseANiveau::NiveauScripts(), 130);
    // 127 is not in this list although it will run: a step without a guard cannot be told missing.
    EXPECT_EQ(Scripts(TxMiseANiveau::EtapesManquantes()),
              QStringList({"126-accords.sql", "128-abc.sql", "130-absente.sql"}));

    QStringList journal, progres;
    const int32_t n = TxMiseANiveau::MettreANiveau(
        false, [&](const QString& l) { journal << l; }, [&](const QString& l) { progres << l; });
    // Counts the missing steps only: 126, 128 and 130. The replayed 127 has its journal line but
    // does not add to the number.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(journal, QStringList({"db/126-accords.sql (Accords) : appliqué",
                                    "127-rejouable.sql () : appliqué, sans effet s'il l'était déjà",
                                    "db/128-abc.sql (Jamais reconnue) : appliqué", "db/130-absente.sql (Table absente) : appliqué",
                                    "3 scripts manquants appliqués, les rejouables repassés : le dossier est au niveau."}));
    // The total is what will run, 3 missing and 1 replayed; 129, already met, is left out.
    EXPECT_EQ(progres.first(), u"Étape 1 sur 4 : Accords");
    EXPECT_EQ(progres.last(), u"Étape 4 sur 4 : Table absente");
    // 128 was applied and is still missing, since its guard can never be met: such a step runs
    // again at each upgrade.
    EXPECT_EQ(Scripts(TxMiseANiveau::EtapesManquantes()), QStringList({"128-abc.sql"}));
    // The model stands higher than this list: its level is never lowered.
    EXPECT_EQ(Valeur(QStringLiteral("SCHEMA.NIVEAU")), QString::number(TxMiseANiveau::NiveauDossier()));
    EXPECT_GT(TxMiseANiveau::NiveauDossier(), 130);
    EXPECT_TRUE(Marque().isNull());
    QString message;
    EXPECT_TRUE(TxMiseANiveau::DossierPlusRecent(message));
}

TEST_F(MiseANiveau, NiveauEcritEtDossierPlusRecent)
{
    Liste(QStringLiteral("db/126-accords.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACCORDS'|>0|Accords\n"
                         "db/199-sans-garde.sql\n"));
    Script(QStringLiteral("126-accords.sql"), QStringLiteral("CREATE TABLE ACCORDS (ID INTEGER);\n"));
    Script(QStringLiteral("199-sans-garde.sql"), QStringLiteral("UPDATE PARAMETRES SET VALEUR = VALEUR WHERE 1 = 0;\n"));
    // Level 130 is above the list's 126, which makes the dossier the newer side. The version row
    // is removed as well, so the message has to do without it.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '130' WHERE CLE = 'SCHEMA.NIVEAU'"));
        Connexion().Executer(QStringLiteral("DELETE FROM PARAMETRES WHERE CLE = 'SCHEMA.VERSION'"));
    });
    // 199 has the higher number but no guard, so it does not raise the level.
    EXPECT_EQ(TxMiseANiveau::NiveauScripts(), 126);
    QString message;
    EXPECT_TRUE(TxMiseANiveau::DossierPlusRecent(message));
    // The "?" stands where the version of the program that upgraded the dossier would be, now that
    // its row is gone.
    EXPECT_EQ(message, QStringLiteral("Ce dossier a été mis à niveau par Zov Rorade ? (niveau 130) ; ce poste fait tourner la "
                                      "version %1 (niveau 126), qui ne sait pas lire cette base. Installez la version à jour "
                                      "sur ce poste.")
                           .arg(zov::test::VersionIciAffichee()));

    // Behind the list: the level and this program's version are written.
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '12x' WHERE CLE = 'SCHEMA.NIVEAU'")); });
    // "12x" is not a number and reads as 0, not as 12, which puts the dossier behind the list.
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), 0);
    EXPECT_FALSE(TxMiseANiveau::DossierPlusRecent(message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 1);
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), 126);
    // The version row deleted above is back, so the upgrade inserts it when there is none to
    // update.
    EXPECT_EQ(TxMiseANiveau::VersionDossier(), zov::test::VersionIci());
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());

    // At the same level, a newer program's version stays, an older one's
    // gives way; no step is missing and the upgrade writes them all the same.
    const auto poserVersion = [](const QString& v) {
        // A plain UPDATE, which needs the row to exist: it can only be used after the upgrade
        // above has put it back.
        Connexion().DansTransaction(
            [&] { Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = ? WHERE CLE = 'SCHEMA.VERSION'"), {v}); });
    };
    poserVersion(QStringLiteral("99.0"));
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    EXPECT_EQ(TxMiseANiveau::VersionDossier(), u"99.0");
    poserVersion(QStringLiteral("1.0"));
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    EXPECT_EQ(TxMiseANiveau::VersionDossier(), zov::test::VersionIci());
    // A level left lower with every step there: an upgrade of no step raises it.
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '120' WHERE CLE = 'SCHEMA.NIVEAU'")); });
    poserVersion(QStringLiteral("1.0"));
    // ACCORDS exists, so no guard reports a missing step; the stored 120 against the list's 126 is
    // the only sign of the delay.
    EXPECT_TRUE(TxMiseANiveau::NiveauEnRetard());
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), 126);
    EXPECT_EQ(TxMiseANiveau::VersionDossier(), zov::test::VersionIci());
    EXPECT_FALSE(TxMiseANiveau::NiveauEnRetard());

    // A list without any level writes nothing.
    Liste(QStringLiteral("db/sans-chiffre.sql|SELECT 1 FROM RDB$DATABASE|1|Sans niveau\n"));
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '5' WHERE CLE = 'SCHEMA.NIVEAU'")); });
    TxMiseANiveau::EnregistrerNiveau();
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), 5);
    // The stored 5 is above a list that has no level, yet the dossier is not called newer: such a
    // list gives nothing to compare with.
    EXPECT_FALSE(TxMiseANiveau::DossierPlusRecent(message));
}

// A dossier an earlier release made under the umask 022, in a data root
// given to a group: the upgrade gives its folder, its files and its backups
// the group's modes, as new ones have.
TEST_F(MiseANiveau, RendAuGroupeLeDossierDUneVersionPrecedente)
{
    Liste(QStringLiteral("db/126-accords.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACCORDS'|>0|Accords\n"));
    Script(QStringLiteral("126-accords.sql"), QStringLiteral("CREATE TABLE ACCORDS (ID INTEGER);\n"));
    // The mask 07777 keeps the setgid bit beside the nine permission bits. A failed stat gives 0,
    // which equals none of the modes expected below.
    const auto mode = [](const QString& chemin) {
        struct stat s {};
        return ::stat(QFile::encodeName(chemin).constData(), &s) == 0 ? unsigned(s.st_mode & 07777) : 0u;
    };
    // ASSERT_EQ returns from the function it is in, which must be void: here it leaves the lambda,
    // not the test.
    const auto poser = [](const QString& chemin, unsigned m) { ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), m), 0); };
    const QString racine = FRacine.Racine();
    const QString dossier = QFileInfo(FDossier.Chemin).absolutePath();
    const QString sauvegardes = racine + QStringLiteral("_Sauvegardes");
    QDir().mkpath(sauvegardes);
    const QString ancienne = sauvegardes + QStringLiteral("/ESSAI_20250101_120000.fbk");
    // The content is no real backup; the dossier's code at the start of the file name is what ties
    // it to ESSAI.
    ConfigDeTest::EcrireTexte(ancienne, QStringLiteral("sauvegarde"));
    const QString marqueur = dossier + QStringLiteral("/dossier.ini");
    ASSERT_TRUE(QFileInfo::exists(marqueur));
    // The root's 02775 is the sign of a group's folder. Below it group write is missing: 02755 has
    // to become 02775 on folders, and 0640 has to become 0660 on files.
    poser(racine, 02775);
    poser(dossier, 02755);
    poser(sauvegardes, 02755);
    for (const QString& f : {FDossier.Chemin, marqueur, ancienne})
        poser(f, 0640);
    // Another dossier's backup is not this upgrade's.
    const QString autre = sauvegardes + QStringLiteral("/AUTRE_20250101_120000.fbk");
    ConfigDeTest::EcrireTexte(autre, QStringLiteral("autre"));
    poser(autre, 0640);

    EXPECT_EQ(TxMiseANiveau::MettreANiveau(true), 1);
    EXPECT_EQ(mode(dossier), 02775u);
    EXPECT_EQ(mode(sauvegardes), 02775u);
    for (const QString& f : {FDossier.Chemin, marqueur, ancienne})
        EXPECT_EQ(mode(f), 0660u) << f.toStdString();
    EXPECT_EQ(mode(autre), 0640u);
    const QVector<TxSauvegardeInfo> faites = TxSauvegardes::Lister();
    // With the two files planted above set aside, what remains is the backup made by this upgrade,
    // which has to be open to the group as well.
    for (const TxSauvegardeInfo& s : faites)
        if (s.Fichier != ancienne && s.Fichier != autre)
            EXPECT_EQ(mode(s.Fichier), 0660u) << s.Fichier.toStdString();
}

TEST_F(MiseANiveau, UneLigneEcriteDansUneTableSuivieFaitUnJournal)
{
    Liste(QStringLiteral("db/130-ligne.sql|SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'ESSAI.LIGNE'|1|Une ligne\n"));
    Script(QStringLiteral("130-ligne.sql"), QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.LIGNE', 'x');\n"));
    const auto compter = [](const char* condition) {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ") + QLatin1String(condition), {}, -1);
    };
    // The new dossier may already hold audit entries, so the test compares with a count taken
    // first.
    const int avant = compter("1 = 1");
    // The user and workstation set here are the ones the audit entry must carry, so they are set
    // before the upgrade.
    PoserContexteSession(7, QStringLiteral("ATELIER"));
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 1);
    EXPECT_EQ(compter("1 = 1"), avant + 1); // the batch label kept the row's own entry out
    auto q = Connexion().Requete(QStringLiteral("SELECT ACTION, TABLE_CIBLE, DETAIL, POSTE, ID_UTILISATEUR FROM JOURNAL_AUDIT "
                                                "WHERE ACTION = 'MODIF_LOT'"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(1).Texte(), u"PARAMETRES");
    // The detail has the row count first, then the script's name with rows created, modified and
    // deleted.
    EXPECT_EQ(q->Champ(2).Texte(), u"1 ligne ecrite\nMise à niveau du dossier, 130-ligne.sql : 1 créée, 0 modifiée, "
                                   u"0 supprimée.");
    EXPECT_EQ(q->Champ(3).Texte(), u"ATELIER");
    EXPECT_EQ(q->Champ(4).Entier(), 7);
    EXPECT_FALSE(q->Suivant());
}

TEST_F(MiseANiveau, UnScriptQuiEchoueArreteTout)
{
    Liste(QStringLiteral("db/140-echec.sql|SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'ESSAI.C'|1|Trois commandes\n"
                         "db/141-apres.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'APRES'|>0|Après\n"));
    // The third command fails on an unknown table after two good ones. Commands are kept one by
    // one, so ESSAI.A and ESSAI.B stay in the base after the refusal.
    Script(QStringLiteral("140-echec.sql"), QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.A', '1');\n"
                                                           "INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.B', '2');\n"
                                                           "INSERT INTO TABLE_INCONNUE (CLE) VALUES ('ESSAI.C');\n"));
    Script(QStringLiteral("141-apres.sql"), QStringLiteral("CREATE TABLE APRES (ID INTEGER);\n"));
    const QString niveau = Valeur(QStringLiteral("SCHEMA.NIVEAU"));
    QVariant marquePendant;
    QStringList journal;
    const QString refus = zov::test::Refus([&] {
        TxMiseANiveau::MettreANiveau(false, [&](const QString& l) {
            journal << l;
            // The mark is read from inside the journal callback, the one moment the test has
            // control while the upgrade is running.
            marquePendant = Marque();
        });
    });
    EXPECT_TRUE(refus.startsWith(QStringLiteral("Le script 140-echec.sql a échoué : "))) << refus.toStdString();
    EXPECT_TRUE(refus.contains(QStringLiteral("TABLE_INCONNUE"))) << refus.toStdString();
    EXPECT_EQ(Valeur(QStringLiteral("ESSAI.A")), u"1");
    EXPECT_EQ(Valeur(QStringLiteral("ESSAI.B")), u"2");
    // A failed upgrade leaves the level as it was, so the dossier is not taken for an upgraded
    // one.
    EXPECT_EQ(Valeur(QStringLiteral("SCHEMA.NIVEAU")), niveau);
    // No line for 141 and no closing summary: nothing after the failing script was started.
    EXPECT_EQ(journal, QStringList({"db/140-echec.sql (Trois commandes) : appliqué"}));
    EXPECT_EQ(marquePendant.toString(), u"1");
    // The mark is also removed when the upgrade ends by an exception; left in place, it would mark
    // later work on this connection as part of an upgrade.
    EXPECT_TRUE(Marque().isNull());
    // The guard of 140 looks for ESSAI.C, the row its last command never wrote, so a script
    // stopped halfway still counts as missing.
    EXPECT_EQ(TxMiseANiveau::EtapesManquantes().size(), 2);

    // A listed script that is not there.
    Liste(QStringLiteral("db/150-absent.sql|SELECT 0 FROM RDB$DATABASE|1|Absent\n"));
    EXPECT_EQ(zov::test::Refus([] { TxMiseANiveau::MettreANiveau(false); }),
              u"Le script 150-absent.sql manque à côté du logiciel.");
}

TEST_F(MiseANiveau, UnPosteEnRetardArreteApresLaSauvegarde)
{
    Liste(QStringLiteral("db/126-accords.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACCORDS'|>0|Accords\n"));
    Script(QStringLiteral("126-accords.sql"), QStringLiteral("CREATE TABLE ACCORDS (ID INTEGER);\n"));
    // A second connection plays another workstation. CURRENT_CONNECTION ties the row to it, and it
    // stays open until the end of the test, so the workstation counts as connected.
    TxConnexion autre;
    autre.Ouvrir(FRacine.Params(FDossier.Chemin));
    autre.DansTransaction([&] {
        autre.Executer(QStringLiteral("INSERT INTO POSTES_SESSIONS (CONNEXION, POSTE, UTILISATEUR, VERSION, DEPUIS) "
                                      "VALUES (CURRENT_CONNECTION, 'ATELIER2', 'Luc', '1.3.1', CURRENT_TIMESTAMP)"));
    });
    QStringList journal;
    const QString refus = zov::test::Refus([&] { TxMiseANiveau::MettreANiveau(true, [&](const QString& l) { journal << l; }); });
    // Only the start is compared, as the time of connection follows "depuis".
    EXPECT_TRUE(refus.startsWith(QStringLiteral("La mise à niveau attend que ces postes soient mis à jour en %1 ou déconnectés "
                                                "(d'abord les postes, ensuite la base) : ATELIER2 (Luc) : 1.3.1, depuis ")
                                     .arg(zov::test::VersionIciAffichee())))
        << refus.toStdString();
    // Two journal lines, both about the backup, show that the workstations are checked after it
    // and before any step. The size is asserted first because both entries are indexed below.
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0], u"Sauvegarde du dossier avant la mise à niveau…");
    const QVector<TxSauvegardeInfo> s = TxSauvegardes::Lister();
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(journal[1], QStringLiteral("Sauvegarde faite : ") + s[0].Fichier);
    EXPECT_EQ(s[0].CodeDossier, u"ESSAI");
    EXPECT_EQ(TxMiseANiveau::EtapesManquantes().size(), 1);
    EXPECT_TRUE(Marque().isNull());
}

// The engine reads the dossier whole before the first step: index pages
// overwritten (which a backup never reads) stop it there, with the
// dossier's sentence; no backup, no step, and no save after it.
TEST_F(MiseANiveau, UnDossierAbimeEstRefuseAvantSaPremiereEtape)
{
    Liste(QStringLiteral("db/126-accords.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACCORDS'|>0|Accords\n"));
    Script(QStringLiteral("126-accords.sql"), QStringLiteral("CREATE TABLE ACCORDS (ID INTEGER);\n"));
    // Asked while the base can still be opened: the index pages carry this number, and once they
    // are overwritten the engine refuses the dossier.
    const int relation = Connexion().ScalaireEntier(
        QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PARAMETRES'"), {}, 0);
    // The file is edited directly from here on, so the engine must have let go of it.
    Connexion().Fermer();
    {
        // Every index page of the table (type 7, its table at byte 28) overwritten.
        QFile f(FDossier.Chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray d = f.readAll();
        // The page size is two bytes, low byte first: 0x00 and 0x20 give 0x20 << 8 = 8192. The
        // uchar casts matter where char is signed, as a byte of 0x80 or more would turn negative
        // and spoil the sum.
        const int page = uchar(d[16]) | (uchar(d[17]) << 8);
        int abimees = 0;
        // Starts at the second page, since the first is the header. The bound admits whole pages
        // only, which also keeps the reads at p + 28 and p + 29 inside the data.
        for (qsizetype p = page; p + page <= d.size(); p += page)
            if (d[p] == 7 && (uchar(d[p + 28]) | (uchar(d[p + 29]) << 8)) == relation) {
                // The replacement has the length of the page, so the file keeps its size and the
                // pages after it their place.
                d.replace(p, page, QByteArray(page, char(0x5A)));
                ++abimees;
            }
        // Without at least one page hit, the refusals below would be tested on a sound file.
        ASSERT_GT(abimees, 0);
        // readAll left the position at the end, where the write would append a second copy. The
        // block then closes the file before the engine is asked to open it.
        f.seek(0);
        f.write(d);
    }
    // The roots of its indexes are the file's structure: read before any
    // engine opens it, which refuses the dossier at its opening already.
    const QString phrase = TexteDossierAbime(FDossier.Chemin);
    EXPECT_EQ(zov::test::Refus([&] { Connexion().Ouvrir(FRacine.Params(FDossier.Chemin)); }), phrase);
    // A refused opening must not leave the shared connection half open for the code that follows.
    EXPECT_FALSE(Connexion().EstOuverte());
    // Forgotten (another process), the check before an upgrade and the
    // backup refuse it each by itself, making nothing.
    TxDossierAbime::Oublier();
    const TxDossier d = FDossier;
    EXPECT_EQ(zov::test::Refus([&] { TxEntretien::VerifierAvantChangement(d, FRacine.Params(FDossier.Chemin)); }), phrase);
    EXPECT_TRUE(TxSauvegardes::Lister().isEmpty());
    // The backup puts its own words first, so the dossier's sentence continues after the colon
    // with a small first letter.
    EXPECT_EQ(zov::test::Refus([&] { TxSauvegardes::Sauvegarder(d); }),
              QStringLiteral("La sauvegarde de %1 a échoué : ").arg(d.Code) + phrase.left(1).toLower() + phrase.mid(1));
    EXPECT_TRUE(TxSauvegardes::Lister().isEmpty());
    // The note of a damaged dossier is kept for the whole process; it is cleared so that later
    // tests do not meet it.
    TxDossierAbime::Oublier();
}

TEST_F(MiseANiveau, ErreurPrevueSelonLeNiveau)
{
    Liste(QStringLiteral("db/126-accords.sql|SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ACCORDS'|>0|Accords\n"));
    // Gets a real engine error for a missing table, returned by value so that it can be judged at
    // two different levels. If the query succeeds it throws, as there is then no error to return.
    const auto erreurTableAbsente = [] {
        try {
            Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TABLE_ABSENTE"), {}, 0);
        } catch (const fb::EBase& e) {
            return e;
        }
        throw std::runtime_error("pas d'erreur");
    };
    const fb::EBase absente = erreurTableAbsente();
    EXPECT_FALSE(ErreurDeRetardPrevue(absente)); // the model is above this list
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '100' WHERE CLE = 'SCHEMA.NIVEAU'")); });
    // The same error changes meaning with the level: at 100, below the list's 126, a missing table
    // is what one expects of a dossier not yet upgraded.
    EXPECT_TRUE(ErreurDeRetardPrevue(absente));
    // Being behind does not excuse everything: an error of another kind is still unexpected at the
    // same level.
    EXPECT_FALSE(ErreurDeRetardPrevue(EZov(QStringLiteral("autre"))));
    InstallerErreurDeRetardPrevue();
    // Asserted, so that the next line does not call an empty handler.
    ASSERT_TRUE(bool(SurErreurPrevue()));
    EXPECT_TRUE(SurErreurPrevue()(absente));
    // The handler is shared by the process, so it is taken out again before other tests run.
    RetirerErreurDeRetardPrevue();
    EXPECT_FALSE(bool(SurErreurPrevue()));
}

TEST(ScriptsDuLogiciel, JamaisLeRepertoireCourant)
{
    ConfigDeTest config;
    const QString ailleurs = config.Libre();
    // A valid list is placed in db/ under the folder about to become the current one, so a lookup
    // by relative path would find it.
    ConfigDeTest::EcrireTexte(ailleurs + QStringLiteral("/db/mise-a-niveau.txt"), QStringLiteral("db/1-x.sql\n"));
    // The current folder belongs to the whole process; it is kept here to be put back once the
    // refusal is checked.
    const QString courant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ailleurs));
    EXPECT_FALSE(TxMiseANiveau::ScriptsPresents());
    EXPECT_EQ(zov::test::Refus([] { TxMiseANiveau::LireEtapes(); }),
              QStringLiteral("Les scripts de mise à niveau (%1/db/mise-a-niveau.txt) ne sont pas avec le logiciel.")
                  .arg(TxConnexion::DossierProgramme()));
    QDir::setCurrent(courant);

    // Nor the source tree two levels above the program (a build beside its
    // sources): the refusal names the folder looked in, with "/".
    TxConnexion::DefinirDossierProgramme(ailleurs + QStringLiteral("/build/bin"));
    QDir().mkpath(ailleurs + QStringLiteral("/build/bin"));
    // From build/bin, two levels up is ailleurs, whose db/ still holds the list written at the
    // start: it is there to be found and must not be.
    EXPECT_EQ(TxMiseANiveau::RepertoireScripts(), QString());
    EXPECT_EQ(zov::test::Refus([] { TxMiseANiveau::LireEtapes(); }),
              QStringLiteral("Les scripts de mise à niveau (%1/build/bin/db/mise-a-niveau.txt) ne sont pas avec le logiciel.")
                  .arg(ailleurs));

    // Beside the program in a build; under share/zovrivura of the prefix once
    // installed (the program in its bin folder), which comes first.
    ConfigDeTest::EcrireTexte(ailleurs + QStringLiteral("/build/bin/db/mise-a-niveau.txt"), QStringLiteral("db/1-x.sql\n"));
    EXPECT_EQ(TxMiseANiveau::RepertoireScripts(), ailleurs + QStringLiteral("/build/bin/db/"));
    ConfigDeTest::EcrireTexte(ailleurs + QStringLiteral("/build/share/zovrivura/db/mise-a-niveau.txt"),
                              QStringLiteral("db/1-x.sql\n"));
    // The list beside the program still exists, so this shows which place wins and not just that
    // the second one is searched. The prefix is the parent of bin, here build.
    EXPECT_EQ(TxMiseANiveau::RepertoireScripts(), ailleurs + QStringLiteral("/build/share/zovrivura/db/"));
    EXPECT_EQ(TxConnexion::DossierFichiers(), ailleurs + QStringLiteral("/build/share/zovrivura"));
    TxConnexion::DefinirDossierProgramme(QString());
}

} // namespace
