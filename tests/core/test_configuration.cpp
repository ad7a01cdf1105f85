/*
 * Exercises how the program finds, reads and rewrites its INI settings: the choice between the
 * file beside the program, the common one and the per-user one, the connection parameters with
 * their protected password, and the backup copy kept next to the configuration. ConfigDeTest
 * supplies the folders, and most tests write a file, call TxConnexion and compare the bytes left
 * on disk. Reading is not passive: LireParams can refresh the backup and protect a clear password,
 * so the order of calls and of file reads matters. Later tests cover a full disk, foreign bytes,
 * oversized values and an unusable machine key, where the existing files must stay as they were.
 */
#include "core/Connexion.h"
#include "core/FichierIni.h"
#include "core/Protection.h"
#include "tests/core/ConfigDeTest.h"
#include "platform/rtl/Comptes.h"
#include "tests/core/DisquePleinDeTest.h"
#include "tests/support/ComptesDeTest.h"
#include "tests/support/Enfant.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using namespace zov;
using zov::test::ConfigDeTest;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own FConfig.
class Configuration : public ::testing::Test {
protected:
    ConfigDeTest FConfig;
    // Asked again at each call and not stored, because a test may move the public folder with
    // ChangerPublic and expect the path to follow.
    QString Commune() const { return FConfig.ConfigCommune(); }
    QString Perso() const { return FConfig.Perso() + QStringLiteral("/Zov/ZovRivura/ZovRivura.ini"); }
};

TEST_F(Configuration, OuSeTrouventLesFichiers)
{
    EXPECT_EQ(TxConnexion::DossierConfigCommune(), FConfig.Public() + QStringLiteral("/Zov/ZovRivura"));
    // Neither file: the one beside the program, which is then its own per-user file.
    EXPECT_EQ(TxConnexion::CheminConfig(), FConfig.ConfigProgramme());
    // When the file beside the program is the configuration, per-user settings go into it as well;
    // a separate per-user file is used only with the common one.
    EXPECT_EQ(TxConnexion::CheminReglagesPerso(), FConfig.ConfigProgramme());

    ConfigDeTest::EcrireTexte(Commune(), QStringLiteral("[Base]\n"));
    EXPECT_EQ(TxConnexion::CheminConfig(), Commune());
    EXPECT_EQ(TxConnexion::CheminReglagesPerso(), Perso());
    EXPECT_EQ(TxConnexion::CheminSauvegarde(), Commune() + QStringLiteral(".sauvegarde"));

    ConfigDeTest::EcrireTexte(FConfig.ConfigProgramme(), QStringLiteral("[Base]\n"));
    // The file beside the program wins over the common one, even though both exist at this point.
    EXPECT_EQ(TxConnexion::CheminConfig(), FConfig.ConfigProgramme());
    EXPECT_EQ(TxConnexion::CheminReglagesPerso(), FConfig.ConfigProgramme());

    // Without $PUBLIC the common folder is the system's.
    qunsetenv("PUBLIC");
    EXPECT_EQ(TxConnexion::DossierConfigCommune(), QStringLiteral("/var/lib/Zov/ZovRivura"));
}

TEST_F(Configuration, SectionsCommunes)
{
    // Names are trimmed and compared without case. Base must match in full, so Bases is not
    // common, while anything that starts with Dossier is, such as DOSSIERX. A section judged
    // common is written to the shared configuration, so a wrong answer here would put a setting in
    // the wrong file.
    const struct {
        const char* Section;
        bool Commune;
    } cas[] = {{"Base", true},      {"donnees", true}, {"ASSISTANT", true}, {" dossiers ", true}, {"DOSSIERX", true},
               {"Dossier", true},   {"Poste", false},  {"Ecran", false},    {"", false},          {"Bases", false}};
    for (const auto& c : cas)
        EXPECT_EQ(TxConnexion::SectionCommune(QString::fromUtf8(c.Section)), c.Commune) << c.Section;
}

TEST_F(Configuration, ReglageDuPosteLuDansLaConfigPuisEcritDansLeFichierPerso)
{
    ConfigDeTest::EcrireTexte(Commune(), QStringLiteral("[Poste]\nTheme=Sombre\nLangue=en\n[Donnees]\nLocal=/srv/zov\n"));
    // With no per-user file, the value comes from the configuration, and section and key match in
    // any case. The next check shows that reading does not create the per-user file.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("poste"), QStringLiteral("THEME"), QStringLiteral("Clair")),
              QStringLiteral("Sombre"));
    EXPECT_FALSE(QFileInfo::exists(Perso()));

    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("Theme"), QStringLiteral("Bleu"));
    ASSERT_TRUE(QFileInfo::exists(Perso()));
    // A file created by a write starts with the UTF-8 byte order mark.
    EXPECT_TRUE(ConfigDeTest::Lire(Perso()).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme"), QString()), QStringLiteral("Bleu"));
    // The shared value stays as it was: the new one hides it for this user only.
    EXPECT_TRUE(ConfigDeTest::LireTexte(Commune()).contains(QLatin1String("Theme=Sombre")));

    // Present with an empty value in the per-user file: empty, not the fallback.
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("Langue"), QString());
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Langue"), QStringLiteral("fr")), QString());
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Absente"), QStringLiteral("d")), QStringLiteral("d"));

    // Common sections stay in the configuration file.
    TxConnexion::EcrireReglage(QStringLiteral("Donnees"), QStringLiteral("UNC"), QStringLiteral("//hote/zov"));
    EXPECT_TRUE(ConfigDeTest::LireTexte(Commune()).contains(QLatin1String("UNC=//hote/zov")));
    EXPECT_FALSE(ConfigDeTest::LireTexte(Perso()).contains(QLatin1String("UNC")));
}

TEST_F(Configuration, DrapeauxDuPoste)
{
    // The flags are looked up in the per-user file first, then in the configuration. Any integer
    // other than 0 is true, and text such as oui is not taken for a yes.
    ConfigDeTest::EcrireTexte(Commune(), QStringLiteral("[Poste]\nFichesEnOnglet=1\nOngletApercu=0\nLignesMolette=trois\n"));
    ConfigDeTest::EcrireTexte(Perso(), QStringLiteral("[Poste]\nOngletApercu=7\nLignesMolette=oui\n"));
    EXPECT_TRUE(TxConnexion::LireDrapeauPoste(QStringLiteral("FichesEnOnglet"), false)); // from the configuration
    EXPECT_TRUE(TxConnexion::LireDrapeauPoste(QStringLiteral("OngletApercu"), false));   // per user wins, 7 is true
    EXPECT_FALSE(TxConnexion::LireDrapeauPoste(QStringLiteral("LignesMolette"), false)); // not an integer: default
    EXPECT_TRUE(TxConnexion::LireDrapeauPoste(QStringLiteral("Absent"), true));
}

TEST_F(Configuration, EcrireGardeLesAutresLignesEtNAjouteJamaisDeLigne)
{
    // The sample has no byte order mark, spaces around a key and its value, and a line without an
    // equals sign, each of which a careless rewrite would lose or move.
    const QByteArray avant = "; réglages du poste\r\n[Poste]\r\n  theme = Clair  \r\nligne sans egal\r\n\r\n[Autre]\r\nX=1\r\n";
    ConfigDeTest::Ecrire(FConfig.ConfigProgramme(), avant);
    TxConnexion::EcrireReglage(QStringLiteral("POSTE"), QStringLiteral("Theme"), QStringLiteral("Sombre"));
    // Line breaks in a value become spaces. Written as they are, they would open a second [Base]
    // section and let a workstation setting change the database path.
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), QStringLiteral("a\n[Base]\nChemin=/etc/passwd"));
    const QByteArray apres = ConfigDeTest::Lire(FConfig.ConfigProgramme());
    // An existing key keeps its spelling, theme, and its place, but loses the spaces around it. A
    // new key goes after the last line of its section that is not blank, so the empty line before
    // [Autre] stays where it was.
    EXPECT_EQ(apres, "\xEF\xBB\xBF; réglages du poste\r\n[Poste]\r\ntheme=Sombre\r\nligne sans egal\r\n"
                     "JeuxVus=a [Base] Chemin=/etc/passwd\r\n\r\n[Autre]\r\nX=1\r\n");
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Base"), QStringLiteral("Chemin"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST_F(Configuration, DeuxFilsQuiEcriventLeMemeFichierNePerdentAucuneCle)
{
    // Each write reads the file, changes one key and renames a new file over
    // it: without the common lock, one thread's rename drops the other's keys.
    const QString fichier = FConfig.ConfigProgramme();
    // The two threads use different prefixes, so no key is written twice and the expected total is
    // exactly 2 × 60 = 120.
    constexpr int n = 60;
    const auto ecrire = [&](const QString& prefixe, bool parLaConnexion) {
        for (int i = 0; i < n; ++i) {
            // One thread goes through TxConnexion and the other straight to TxFichierIni, so the
            // test passes only if both routes take the same lock.
            if (parLaConnexion)
                TxConnexion::EcrireReglageDans(fichier, QStringLiteral("Poste"), prefixe + QString::number(i), QStringLiteral("1"));
            else
                TxFichierIni::Modifier(fichier, [&](TxFichierIni& ini) {
                    ini.Ecrire(QStringLiteral("Poste"), prefixe + QString::number(i), QStringLiteral("2"));
                });
        }
    };
    std::thread autre(ecrire, QStringLiteral("Fil"), false);
    ecrire(QStringLiteral("Principal"), true);
    // The file is read only after both writers have finished; destroying a thread that was not
    // joined would also end the program.
    autre.join();
    const TxFichierIni ini(fichier);
    EXPECT_EQ(ini.Cles(QStringLiteral("Poste")).size(), 2 * n);
}

TEST_F(Configuration, FichiersAbimesDonnentLeurValeurParDefautSansRienPerdre)
{
    // Latin-1 (an older editor), broken lines, an unclosed section header.
    const QByteArray latin1 = "[Poste]\nTheme=R\xe9glage\n[Base\nChemin\n=sans cle\n[Base]\nChemin=/srv/a.fdb\n";
    ConfigDeTest::Ecrire(FConfig.ConfigProgramme(), latin1);
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme")), QStringLiteral("Réglage"));
    EXPECT_EQ(TxConnexion::LireParams(FConfig.ConfigProgramme()).Chemin, QStringLiteral("/srv/a.fdb"));
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("Langue"), QStringLiteral("fr"));
    const QString texte = ConfigDeTest::LireTexte(FConfig.ConfigProgramme());
    // The file is now UTF-8, the broken lines are kept as they were, and Langue lands after them
    // because they are part of [Poste].
    EXPECT_TRUE(texte.contains(QStringLiteral("Theme=Réglage\n[Base\nChemin\n=sans cle\nLangue=fr\n[Base]\n")));

    // A folder where the file should be: defaults, and it is left alone.
    QFile::remove(FConfig.ConfigProgramme());
    // Makes a directory with the very name of the configuration file, so opening it as a file
    // fails.
    QDir().mkpath(Commune());
    EXPECT_EQ(TxConnexion::LireReglageDans(Commune(), QString(), QStringLiteral("Base"), QStringLiteral("Chemin"), QStringLiteral("d")),
              QStringLiteral("d"));
    // A setting that cannot be saved raises no error, unlike EcrireParams, which throws: losing a
    // preference must not stop the program.
    TxConnexion::EcrireReglageDans(Commune(), QStringLiteral("Base"), QStringLiteral("Chemin"), QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo(Commune()).isDir());
    EXPECT_FALSE(TxConnexion::LireParams(Commune()).EstRenseigne());
    EXPECT_FALSE(TxConnexion::ProtegerConfig(Commune()));
}

TEST_F(Configuration, LireParams)
{
    // ProtegerTexte gives an empty text when it fails, hence the check before the result is used.
    // The accent makes sure the password survives as more than plain ASCII.
    const QString protege = ProtegerTexte(QStringLiteral("masterkey é"));
    ASSERT_FALSE(protege.isEmpty());
    const QString f = FConfig.ConfigProgramme();
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[base]\nserveur=srv\nChemin=/d/a.fdb\nUtilisateur=ZOV\nMotDePasseChiffre=%1\n"
                                                "MotDePasse=ancien\nClientLib=/opt/fb/libfbclient.so\n")
                                     .arg(protege));
    TxParamsConnexion p = TxConnexion::LireParams(f);
    // The protected password wins over the clear one beside it, and a port that is absent takes
    // 3050, the usual Firebird port.
    EXPECT_EQ(p.Serveur, QStringLiteral("srv"));
    EXPECT_EQ(p.Port, 3050);
    EXPECT_EQ(p.Chemin, QStringLiteral("/d/a.fdb"));
    EXPECT_EQ(p.Utilisateur, QStringLiteral("ZOV"));
    EXPECT_EQ(p.MotDePasse, QStringLiteral("masterkey é"));
    EXPECT_EQ(p.ClientLib, QStringLiteral("/opt/fb/libfbclient.so"));
    // A complete configuration refreshes its copy.
    EXPECT_EQ(ConfigDeTest::Lire(f + QStringLiteral(".sauvegarde")), ConfigDeTest::Lire(f));

    // Protected on another machine: the clear password is the fallback.
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nPort=abc\nChemin=/d/a.fdb\nMotDePasseChiffre=%1\nMotDePasse=clair\n")
                                     .arg(QString::fromLatin1(QByteArray(40, 'z').toBase64())));
    p = TxConnexion::LireParams(f);
    // A port that is not a number is treated as absent.
    EXPECT_EQ(p.Port, 3050);
    EXPECT_EQ(p.MotDePasse, QStringLiteral("clair"));

    // Incomplete: the saved copy is not touched.
    const QByteArray copie = ConfigDeTest::Lire(f + QStringLiteral(".sauvegarde"));
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nPort=3051\nChemin=  \n"));
    p = TxConnexion::LireParams(f);
    // A path made of spaces counts as empty, so the record is not usable, yet the port beside it
    // is still read.
    EXPECT_FALSE(p.EstRenseigne());
    EXPECT_EQ(p.Port, 3051);
    EXPECT_EQ(ConfigDeTest::Lire(f + QStringLiteral(".sauvegarde")), copie);

    // No file: an empty record.
    p = TxConnexion::LireParams(FConfig.Libre() + QStringLiteral("/absent.ini"));
    // The port is 0 here and not 3050: the default applies only when a file could be read.
    EXPECT_EQ(p.Port, 0);
    EXPECT_FALSE(p.EstRenseigne());
}

// The configuration as the package leaves it (root, the group's, 0660): a
// member reads it, an account outside the group is told so and what makes
// it a member, never that the file names no dossier.
TEST_F(Configuration, UneConfigurationFermeeACeCompteLeDit)
{
    // Changing owners and then taking the identity of another account both need root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "il faut être root pour jouer deux comptes";
    test::TxPosteDeTest poste(FConfig.Libre());
    const QString f = Commune();
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/var/lib/zovrivura/DEMO/DEMO.FDB\n"));
    // The folders above must let any account through. Otherwise the outsider would be stopped on
    // the way and the test would not reach the refusal of the file itself.
    for (const QString& d : {FConfig.Public(), FConfig.Public() + QStringLiteral("/Zov"), QFileInfo(f).absolutePath()})
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(QFileInfo(f).absolutePath()).constData(), 0, poste.Garage), 0);
    // The set-group-ID bit makes new files in the folder take its group, so they stay within reach
    // of its members.
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(f).absolutePath()).constData(), 02775), 0);
    ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 0, poste.Garage), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0660), 0);
    // Runs in a child process because giving up root cannot be undone: done here, it would affect
    // the tests that follow. The result or the error message comes back as text, since an
    // exception cannot cross from one process to another.
    const auto lire = [&](const test::TxCompteDeTest& qui) {
        return test::DansUnEnfantBorne(
                   [&] {
                       std::vector<gid_t> groupes;
                       if (qui.Garage)
                           groupes.push_back(*qui.Garage);
                       // The order is required: once setuid has dropped root, the groups can no
                       // longer be changed. An empty list also removes the groups inherited from
                       // root, without which the outsider might still get in.
                       if (::setgroups(groupes.size(), groupes.data()) != 0 || ::setgid(qui.Groupe) != 0
                           || ::setuid(qui.Uid) != 0)
                           return std::string("comptes");
                       try {
                           return TxConnexion::LireParams(TxConnexion::CheminConfig()).Chemin.toStdString();
                       } catch (const Exception& e) {
                           return e.Message().toStdString();
                       }
                   },
                   256, 30)
            .Texte;
    };
    EXPECT_EQ(lire(poste.Marie), "/var/lib/zovrivura/DEMO/DEMO.FDB");
    // The expected message gives the group and the account by number, and the command to type is
    // built from the same two values.
    EXPECT_EQ(lire(poste.Luc), QStringLiteral("La configuration %1 ne peut pas être lue : ce compte n'est pas du groupe %2 ; "
                                              "adduser %3 %2 (par un administrateur, valable à la session suivante).")
                                   .arg(f, QString::number(poste.Garage), QString::number(poste.Luc.Uid))
                                   .toStdString());
}

TEST_F(Configuration, EcrireParamsNeLaissePasDeMotDePasseEnClair)
{
    const QString f = FConfig.Libre() + QStringLiteral("/sous/ZovRivura.ini");
    // Starts from a file that already holds a clear password, so the test covers its removal as
    // well as the writing of the new one.
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nMotDePasse=vieux\n;commentaire\n[Poste]\nTheme=X\n"));
    TxParamsConnexion p;
    p.Serveur = QStringLiteral("srv");
    p.Port = 3051;
    p.Chemin = QStringLiteral("/d/b.fdb");
    p.Utilisateur = QStringLiteral("ZOV");
    p.MotDePasse = QStringLiteral("s3cret");
    TxConnexion::EcrireParams(f, p);
    const QString texte = ConfigDeTest::LireTexte(f);
    EXPECT_FALSE(texte.contains(QLatin1String("s3cret")));
    EXPECT_FALSE(texte.contains(QLatin1String("vieux")));
    EXPECT_TRUE(texte.contains(QLatin1String(";commentaire")));
    EXPECT_TRUE(texte.contains(QLatin1String("Theme=X")));
    const TxParamsConnexion lu = TxConnexion::LireParams(f);
    // ChaineBase combines where the database is into one text, so a single comparison stands for
    // several fields.
    EXPECT_EQ(lu.ChaineBase(), p.ChaineBase());
    EXPECT_EQ(lu.Utilisateur, p.Utilisateur);
    EXPECT_EQ(lu.MotDePasse, p.MotDePasse);

    // A clear secret is never written as a setting.
    TxConnexion::EcrireReglageDans(f, QStringLiteral("base"), QStringLiteral("motdepasse"), QStringLiteral("fuite"));
    // The key of the assistant is a secret too, so the general setter refuses it just as it
    // refuses the database password.
    TxConnexion::EcrireReglageDans(f, QStringLiteral("Assistant"), QStringLiteral("Cle"), QStringLiteral("sk-fuite"));
    EXPECT_FALSE(ConfigDeTest::LireTexte(f).contains(QLatin1String("fuite")));

    // Without a usable machine key nothing is written.
    const QByteArray avant = ConfigDeTest::Lire(f);
    // Read access for other accounts makes the key unusable. The key worked a few lines above, so
    // its rights must be checked at each use and not once at the start.
    QFile::setPermissions(CheminCleMachine(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    p.MotDePasse = QStringLiteral("autre");
    // The failure comes before the file is touched. Writing the other fields first would leave a
    // configuration without its password.
    EXPECT_THROW(TxConnexion::EcrireParams(f, p), EZov);
    EXPECT_EQ(ConfigDeTest::Lire(f), avant);
}

TEST_F(Configuration, ProtegerConfig)
{
    const QString f = FConfig.ConfigProgramme();
    const QString deja = ProtegerTexte(QStringLiteral("ancien"));
    ASSERT_FALSE(deja.isEmpty());
    // A commented line and a password in another section, added to several cases to show that only
    // live lines of [Base] are changed.
    const QString autres = QStringLiteral(";MotDePasse=commente\n[Autre]\nMotDePasse=ailleurs\n");
    // In these cases a line is replaced or blanked in place and not deleted, so the rest of the
    // file keeps its order. An empty MotDePasse here means the case has no password to read back.
    const struct {
        QString Avant;
        QString Apres; // "*" stands for the new protected text
        QString MotDePasse;
    } cas[] = {
        // Both lines: only the clear one is blanked.
        {QStringLiteral("[Base]\nMotDePasseChiffre=%1\nMotDePasse=clair\n").arg(deja) + autres,
         QStringLiteral("[Base]\nMotDePasseChiffre=%1\nMotDePasse=\n").arg(deja) + autres, QStringLiteral("ancien")},
        // Only the clear line: it becomes the protected one, a second clear line is blanked.
        {QStringLiteral("[ base ]\n Motdepasse = clair \nMotDePasse=deux\n") + autres,
         QStringLiteral("[ base ]\nMotDePasseChiffre=*\nMotDePasse=\n") + autres, QStringLiteral("clair")},
        {QStringLiteral("[Base]\nMotDePasse=clair\n") + autres, QStringLiteral("[Base]\nMotDePasseChiffre=*\n") + autres,
         QStringLiteral("clair")},
        // An empty protected line, or one this machine cannot read, takes the value.
        {QStringLiteral("[Base]\nMotDePasseChiffre=\nMotDePasse=clair\n"),
         QStringLiteral("[Base]\nMotDePasseChiffre=*\nMotDePasse=\n"), QStringLiteral("clair")},
        {QStringLiteral("[Base]\nMotDePasseChiffre=QUJD\nMotDePasse=clair\n"),
         QStringLiteral("[Base]\nMotDePasseChiffre=*\nMotDePasse=\n"), QStringLiteral("clair")},
        // Nothing to do.
        {QStringLiteral("[Poste]\nMotDePasse=x\n"), QStringLiteral("[Poste]\nMotDePasse=x\n"), QString()},
        {QStringLiteral("[Base\nMotDePasse=x\n"), QStringLiteral("[Base\nMotDePasse=x\n"), QString()},
        {QStringLiteral("[Base]\nMotDePasse=\n"), QStringLiteral("[Base]\nMotDePasse=\n"), QString()},
    };
    for (const auto& c : cas) {
        ConfigDeTest::EcrireTexte(f, c.Avant);
        ASSERT_TRUE(TxConnexion::ProtegerConfig(f)) << c.Avant.toStdString();
        // Read before LireParams is called, because that call may itself rewrite the file and hide
        // what ProtegerConfig did.
        const QString apres = ConfigDeTest::LireTexte(f);
        if (!c.MotDePasse.isEmpty()) {
            EXPECT_EQ(TxConnexion::LireParams(f).MotDePasse, c.MotDePasse) << c.Avant.toStdString();
        }
        // The protected text cannot be predicted, so the part before the star and the part after
        // it are compared, and what lies between is taken out and unprotected. A case without a
        // star is compared whole.
        const qsizetype etoile = c.Apres.indexOf(u'*');
        if (etoile < 0) {
            EXPECT_EQ(apres, c.Apres);
            continue;
        }
        ASSERT_TRUE(apres.startsWith(c.Apres.left(etoile))) << apres.toStdString();
        const QString suite = c.Apres.mid(etoile + 1);
        ASSERT_TRUE(apres.endsWith(suite)) << apres.toStdString();
        // For [Base] alone with one password line, the star is at index 25: 7 characters for the
        // header and its line end, then 18 for the key and the equals sign.
        const QString protege = apres.mid(etoile, apres.size() - etoile - suite.size());
        // A line break inside the protected text would cut the value in two when the file is read
        // again.
        EXPECT_FALSE(protege.contains(u'\n'));
        EXPECT_EQ(DeprotegerTexte(protege), QStringLiteral("clair"));
        EXPECT_FALSE(apres.contains(QLatin1String("=clair")));
    }
}

TEST_F(Configuration, ProtegerConfigTraiteLaCopieEtNeCasseRien)
{
    const QString f = FConfig.ConfigProgramme();
    EXPECT_FALSE(TxConnexion::ProtegerConfig(f)); // no file

    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/d/a.fdb\nMotDePasse=clair\n"));
    // The backup holds its own clear password, different from the one in the configuration, so
    // each can be looked for separately: protecting only the main file would leave the old one
    // readable.
    ConfigDeTest::EcrireTexte(f + QStringLiteral(".sauvegarde"), QStringLiteral("[Base]\nMotDePasse=ancien\n"));
    ASSERT_TRUE(TxConnexion::ProtegerConfig(f));
    EXPECT_FALSE(ConfigDeTest::LireTexte(f).contains(QLatin1String("clair")));
    EXPECT_FALSE(ConfigDeTest::LireTexte(f + QStringLiteral(".sauvegarde")).contains(QLatin1String("ancien")));

    // Protection impossible (unusable machine key): false, file unchanged.
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nMotDePasse=clair\n"));
    const QByteArray avant = ConfigDeTest::Lire(f);
    QFile::setPermissions(CheminCleMachine(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Here a failure is reported by the return value and not by an exception, so a caller has to
    // look at it; the clear password stays in place and is not lost.
    EXPECT_FALSE(TxConnexion::ProtegerConfig(f));
    EXPECT_EQ(ConfigDeTest::Lire(f), avant);
}

// A clear password in a configuration every account of the machine reads:
// protected at once when the program may rewrite the file, else refused
// with the file named; a group-only file is left as written.
TEST_F(Configuration, UnMotDePasseEnClairLisibleParTousEstProtegeOuRefuse)
{
    const QString f = FConfig.ConfigProgramme();
    const QFile::Permissions groupe = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    // Rewrites the clear password each time, since a read in between may have protected it, and
    // sets the rights last so they do not depend on the umask.
    const auto ecrire = [&](QFile::Permissions droits) {
        ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/d/a.fdb\nMotDePasse=clair\n"));
        ASSERT_TRUE(QFile::setPermissions(f, droits));
    };
    ecrire(groupe);
    // In a file closed to other accounts the clear password is read and left in place: reading
    // alone does not rewrite a private file.
    EXPECT_EQ(TxConnexion::LireParams(f).MotDePasse, QStringLiteral("clair"));
    EXPECT_TRUE(ConfigDeTest::LireTexte(f).contains(QLatin1String("\nMotDePasse=clair\n")));

    // Adding read access for all accounts is the one difference from the case above. The value
    // returned is the same, but the file is rewritten with a protected line, and the backup made
    // by that read must not keep the clear text either.
    ecrire(groupe | QFile::ReadOther);
    EXPECT_EQ(TxConnexion::LireParams(f).MotDePasse, QStringLiteral("clair"));
    EXPECT_FALSE(ConfigDeTest::LireTexte(f).contains(QLatin1String("clair")));
    EXPECT_TRUE(ConfigDeTest::LireTexte(f).contains(QLatin1String("MotDePasseChiffre=")));
    EXPECT_FALSE(ConfigDeTest::LireTexte(f + QStringLiteral(".sauvegarde")).contains(QLatin1String("clair")));

    // The protection cannot be written (the machine key unusable here).
    ecrire(groupe | QFile::ReadOther);
    QFile::setPermissions(CheminCleMachine(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Written with try and catch to examine the message, which must name the file and the command
    // that repairs it. ADD_FAILURE covers the case where nothing is thrown.
    try {
        TxConnexion::LireParams(f);
        ADD_FAILURE() << "mot de passe en clair lisible par tous accepté";
    } catch (const EZov& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("La configuration %1 garde le mot de passe de la base en clair").arg(f)))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("« ZovRivura proteger-config »")));
    }
    EXPECT_TRUE(ConfigDeTest::LireTexte(f).contains(QLatin1String("\nMotDePasse=clair\n")));
}

TEST_F(Configuration, CopieDeSecours)
{
    ConfigDeTest::EcrireTexte(Commune(), QStringLiteral("[Base]\nChemin=/d/a.fdb\n"));
    EXPECT_FALSE(TxConnexion::SauvegardeExiste());
    // With no copy there is nothing to restore, which is reported as false and not as an error.
    EXPECT_FALSE(TxConnexion::RestaurerSauvegarde());
    // Narrowed before the copy is made, so the mode 0600 found on the copy can only be right if it
    // follows the source and not a wider default.
    QFile::setPermissions(Commune(), QFile::ReadOwner | QFile::WriteOwner);
    TxConnexion::Sauvegarder(Commune());
    EXPECT_TRUE(TxConnexion::SauvegardeExiste());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(TxConnexion::CheminSauvegarde()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // as private as the configuration

    // An emptied path stands for a damaged configuration; the restore must bring back the saved
    // one.
    ConfigDeTest::EcrireTexte(Commune(), QStringLiteral("[Base]\nChemin=\n"));
    ASSERT_TRUE(TxConnexion::RestaurerSauvegarde());
    EXPECT_EQ(TxConnexion::LireParams(Commune()).Chemin, QStringLiteral("/d/a.fdb"));

    // An empty copy counts as none. Restoring it would wipe the configuration.
    ConfigDeTest::Ecrire(TxConnexion::CheminSauvegarde(), QByteArray());
    EXPECT_FALSE(TxConnexion::SauvegardeExiste());
    EXPECT_FALSE(TxConnexion::RestaurerSauvegarde());
}

TEST_F(Configuration, LangueLueEtEcriteDansLeFichierDonne)
{
    const QString f = FConfig.Libre() + QStringLiteral("/l.ini");
    // A missing file gives an empty language, and the write that follows creates the file.
    EXPECT_EQ(TxConnexion::LireLangue(f), QString());
    TxConnexion::EcrireLangue(f, QStringLiteral("en"));
    EXPECT_EQ(TxConnexion::LireLangue(f), QStringLiteral("en"));
}

// Every message the program emits while it handles secrets.
QStringList& Messages()
{
    // A static inside a function, because a Qt message handler is a plain function and has no
    // object in which to keep what it receives.
    static QStringList m;
    return m;
}

void Capter(QtMsgType, const QMessageLogContext&, const QString& m) { Messages() << m; }

TEST_F(Configuration, AucunSecretNeParaitDansLesMessages)
{
    Messages().clear();
    // The previous handler is kept so that it can be put back before the checks; GoogleTest runs
    // later tests in the same process.
    const QtMessageHandler avant = qInstallMessageHandler(Capter);
    QStringList erreurs;
    const QString f = FConfig.ConfigProgramme();
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/absent/a.fdb\nUtilisateur=ZOV\nMotDePasse=Secret-123\n"
                                                "[Assistant]\nCle=sk-Secret-456\n"));
    // Protecting, reading and writing back follow one another so that every step that touches the
    // password can emit its messages while they are captured.
    TxConnexion::ProtegerConfig(f);
    const TxParamsConnexion p = TxConnexion::LireParams(f);
    TxConnexion::EcrireParams(f, p);
    try {
        TxConnexion c;
        // The database path does not exist, so opening is expected to fail. Both the raw message
        // and its translation are collected, since either may be shown to the user.
        c.Ouvrir(p);
    } catch (const std::exception& e) {
        erreurs << MessageDe(e) << TxConnexion::TraduireErreurOuMessage(e);
    }
    qInstallMessageHandler(avant);
    for (const QString& m : Messages() + erreurs) {
        EXPECT_FALSE(m.contains(QLatin1String("Secret-123"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QLatin1String("sk-Secret-456"))) << m.toStdString();
    }
    // Shows that the password really was read; without it, the absence of the secret from the
    // messages would prove nothing.
    EXPECT_EQ(p.MotDePasse, QStringLiteral("Secret-123"));
    EXPECT_FALSE(ConfigDeTest::LireTexte(f).contains(QLatin1String("Secret-123")));
}

TEST_F(Configuration, DisquePleinNeVideNiLaConfigurationNiSaCopie)
{
    test::DisquePlein disque(FConfig.Libre() + QStringLiteral("/plein"), 64);
    // Mounting a small file system needs rights the test may not have, in which case it is skipped
    // and the reason given.
    if (!disque.Monte())
        GTEST_SKIP() << disque.Raison().toStdString();
    // Moves the public folder onto the small disk, so the configuration and its backup are both
    // written there.
    FConfig.ChangerPublic(disque.Point());
    const QString f = Commune();
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/d/ancienne.fdb\n"));
    TxConnexion::Sauvegarder(f);
    // Longer than the saved version on purpose: refreshing the backup would need more room than
    // the old copy takes, and a method that empties the file before writing would lose it.
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/d/bonne.fdb\nServeur=srv\n; un commentaire plus long que la copie\n"));
    const QByteArray config = ConfigDeTest::Lire(f);
    const QByteArray copie = ConfigDeTest::Lire(TxConnexion::CheminSauvegarde());
    ASSERT_FALSE(copie.isEmpty());
    // Filled only after both files are in place and their bytes are noted, since from here on
    // writes are expected to fail.
    disque.Remplir();

    TxParamsConnexion p;
    p.Chemin = QStringLiteral("/d/nouvelle.fdb");
    // Refus runs the call and returns the message of the error it raises, so one line checks both
    // that it failed and what it said.
    EXPECT_TRUE(test::Refus([&] { TxConnexion::EcrireParams(f, p); }).startsWith(QStringLiteral("Le fichier %1 n'a pas pu être écrit").arg(f)));
    EXPECT_EQ(ConfigDeTest::Lire(f), config);
    // Reading at start-up refreshes the copy: a failed refresh keeps the old one.
    EXPECT_EQ(TxConnexion::LireParams(f).Chemin, QStringLiteral("/d/bonne.fdb"));
    EXPECT_EQ(ConfigDeTest::Lire(TxConnexion::CheminSauvegarde()), copie);
    EXPECT_TRUE(TxConnexion::SauvegardeExiste());
    // A restore that cannot be written leaves the configuration alone.
    EXPECT_FALSE(TxConnexion::RestaurerSauvegarde());
    EXPECT_EQ(ConfigDeTest::Lire(f), config);
    // A setting is not saved, and nothing is lost.
    TxConnexion::EcrireReglageDans(f, QStringLiteral("Poste"), QStringLiteral("Theme"), QStringLiteral("Sombre"));
    EXPECT_EQ(ConfigDeTest::Lire(f), config);
    QDir dossier(QFileInfo(f).absolutePath());
    // Two files are expected, the configuration and its copy. Hidden ones are counted too, so a
    // temporary file left behind by a failed write would show.
    EXPECT_EQ(dossier.entryList(QDir::Files | QDir::Hidden).size(), 2) << dossier.entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
}

TEST_F(Configuration, UnOctetEtrangerNAbimeQueSaLigne)
{
    const QString f = FConfig.ConfigProgramme();
    // The file is UTF-8 except for one Latin-1 byte in JeuxVus. Each line is decoded by itself:
    // reading the whole file as Latin-1 because of that byte would turn every é of the other lines
    // into two characters.
    ConfigDeTest::Ecrire(f, QByteArray("\xEF\xBB\xBF[Poste]\nTheme=R\xC3\xA9glage d'\xC3\xA9t\xC3\xA9\nJeuxVus=caf\xE9\n[Base]\nChemin=/srv/\xC3\xA9t\xC3\xA9.fdb\n"));
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme")), QStringLiteral("Réglage d'été"));
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")), QStringLiteral("café"));
    EXPECT_EQ(TxConnexion::LireParams(f).Chemin, QStringLiteral("/srv/été.fdb"));
    // Written back, the whole file is UTF-8 and keeps every accent.
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("Langue"), QStringLiteral("fr"));
    EXPECT_TRUE(ConfigDeTest::LireTexte(f).contains(QStringLiteral("Theme=Réglage d'été\nJeuxVus=café\nLangue=fr\n")));
}

TEST_F(Configuration, CeQueLeLecteurRefuseNeSEcritPas)
{
    const QString f = FConfig.ConfigProgramme();
    ConfigDeTest::EcrireTexte(f, QStringLiteral("[Base]\nChemin=/d/a.fdb\n"));
    const QByteArray avant = ConfigDeTest::Lire(f);
    TxParamsConnexion p;
    // One character over the limit of 8192. The write is refused because the reader would not
    // accept the value, and the database path would be lost at the next start.
    p.Chemin = QString(TxFichierIni::LongueurValeurMax + 1, u'a');
    EXPECT_EQ(test::Refus([&] { TxConnexion::EcrireParams(f, p); }),
              QStringLiteral("Le réglage [Base] Chemin ne peut pas être écrit : sa valeur dépasse 8192 caractères."));
    EXPECT_EQ(ConfigDeTest::Lire(f), avant);
    // The same limit holds for an ordinary setting, but here the value is dropped without an error
    // and the file is unchanged.
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), QString(100000, u'x'));
    EXPECT_EQ(ConfigDeTest::Lire(f), avant);
    EXPECT_EQ(TxConnexion::LireParams(f).Chemin, QStringLiteral("/d/a.fdb"));

    // Many values each within the limit: the file the reader would refuse is not written.
    TxFichierIni ini(f);
    const QString valeur(TxFichierIni::LongueurValeurMax, u'v');
    // 16 MiB divided by 8192 is 2048, and one more makes 2049 values. Together they exceed 16 MiB
    // before the keys are even counted, although each one is allowed.
    for (int i = 0; i < 16 * 1024 * 1024 / TxFichierIni::LongueurValeurMax + 1; ++i)
        ini.Ecrire(QStringLiteral("Feuilles"), QStringLiteral("K%1").arg(i), valeur);
    EXPECT_EQ(test::Refus([&] { ini.Enregistrer(f); }),
              QStringLiteral("Le fichier %1 n'est pas écrit : il serait trop gros pour un fichier de réglages.").arg(f));
    EXPECT_EQ(ConfigDeTest::Lire(f), avant);
    // Exactly at the limit, the value is accepted and comes back whole.
    p.Chemin = QString(TxFichierIni::LongueurValeurMax, u'a');
    TxConnexion::EcrireParams(f, p);
    EXPECT_EQ(TxConnexion::LireParams(f).Chemin, p.Chemin);
}

TEST_F(Configuration, UneCleDeMachineInutilisableEstNommee)
{
    const QString f = FConfig.ConfigProgramme();
    TxParamsConnexion p;
    p.Chemin = QStringLiteral("/d/a.fdb");
    p.Utilisateur = QStringLiteral("ZOV");
    p.MotDePasse = QStringLiteral("Secret-123");
    TxConnexion::EcrireParams(f, p);
    const QString cle = CheminCleMachine();
    // The original bytes are needed to repair the key after each case. A new key could not read
    // the password protected with this one.
    const QByteArray octets = ConfigDeTest::Lire(cle);
    ASSERT_EQ(octets.size(), 32);
    const QString debut = QStringLiteral("La clé de la machine %1 est inutilisable : ").arg(cle);
    // Each entry damages the key in one way and gives the reason expected in the message. The
    // rights appear in octal: 604 is read and write for the owner and read for the others.
    const struct {
        const char* Cas;
        std::function<void()> Abimer;
        QString Raison;
    } cas[] = {
        {"droits", [&] { QFile::setPermissions(cle, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther); },
         QStringLiteral("ses droits (604) le laissent lire ou modifier par d'autres comptes : il doit être en 600 ou 640")},
        {"taille", [&] { ConfigDeTest::Ecrire(cle, octets + "x"); }, QStringLiteral("il fait 33 octets au lieu de 32")},
        // Any member of a group that shares the folder could have put it there.
        {"propriétaire", [&] { ASSERT_EQ(::chown(QFile::encodeName(cle).constData(), 65534, gid_t(-1)), 0); },
         QStringLiteral("il appartient au compte %1, qui n'est ni root ni le propriétaire de son dossier : un administrateur "
                        "du poste le rend à root (chown root)")
             .arg(NomCompte(65534))},
        {"répertoire", [&] { QFile::remove(cle); QDir().mkpath(cle); }, QStringLiteral("ce n'est pas un fichier ordinaire")},
        {"lien", [&] { QFile::remove(cle); QFile::link(f, cle); }, QStringLiteral("c'est un lien symbolique")},
    };
    for (const auto& c : cas) {
        c.Abimer();
        // The message is made of the path, the reason and the consequence, so an administrator can
        // tell what to repair without seeing any secret.
        const QString m = test::Refus([&] { TxConnexion::LireParams(f); });
        EXPECT_EQ(m, debut + c.Raison + QStringLiteral(". Les secrets protégés de la configuration ne peuvent pas être lus."))
            << c.Cas;
        EXPECT_FALSE(m.contains(QLatin1String("Secret-123")));
        // Writing fails with the same message as reading, so both must go through the same check
        // of the key.
        EXPECT_EQ(test::Refus([&] { TxConnexion::EcrireParams(f, p); }), m) << c.Cas;
        // Put back as it was: readable again.
        QDir(cle).removeRecursively();
        // The line above removes the directory case and this one a file or a link. The link must
        // go before the bytes are written back, or they would go through it into the
        // configuration.
        QFile::remove(cle);
        ConfigDeTest::Ecrire(cle, octets);
        QFile::setPermissions(cle, QFile::ReadOwner | QFile::WriteOwner);
        // The configuration was not rewritten in between, so reading the password again shows that
        // neither failed call damaged it and that the refusal is not remembered once the key is
        // repaired.
        EXPECT_EQ(TxConnexion::LireParams(f).MotDePasse, QStringLiteral("Secret-123")) << c.Cas;
    }
    EXPECT_TRUE(ProblemeCleMachine().isEmpty());
}

} // namespace
