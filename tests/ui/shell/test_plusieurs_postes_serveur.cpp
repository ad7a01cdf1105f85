// The README's « Travailler à plusieurs postes », followed against the test
// server: a dossier of one workstation saved by the program, restored
// through the server under the dossiers' owner account (not SYSDBA) into a
// data root laid out as the README lays it (the group of the server and the
// workstations' users), the workstations' account given what the program
// needs and nothing more, its marker, logo and templates put beside it,
// each workstation's settings written as the README says, the password
// protected, the connection checked by the program, two workstations on the
// dossier; what that account may not do (a database, a structure, a backup,
// a journal line changed) refused, and done under the owner's account; a
// workstation user who is neither root nor the server's account reading
// what the dossier keeps beside its base and upgrading it through the
// server under the owner's account; the base itself given to the server's
// group alone, out of that user's reach, and nothing of the root in reach of
// an account outside the group (when the test server runs with the shared
// group in addition to its own).
#include "core/Connexion.h"
#include "core/Verrous.h"
#include "core/Zones.h"
#include "maintenance/Sauvegardes.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

QString EnvPlusieursPostesServeur(const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); }

struct TxSortieOutil {
    int Code = -99;
    QString Texte;
};

// A program run in that environment, its input given, its output and exit code taken.
TxSortieOutil ExecuterPlusieursPostesServeur(const QProcessEnvironment& env, const QString& programme, const QStringList& arguments,
                       const QByteArray& entree = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    TxSortieOutil s;
    if (!p.waitForStarted(10000)) {
        s.Texte = QStringLiteral("%1 ne démarre pas").arg(programme);
        return s;
    }
    if (!entree.isEmpty())
        p.write(entree);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    if (p.exitStatus() == QProcess::NormalExit)
        s.Code = p.exitCode();
    s.Texte = QString::fromUtf8(p.readAll());
    return s;
}

// A tool run with its account in the environment (never on its command
// line) and its script on standard input.
TxSortieOutil LancerPlusieursPostesServeur(const QString& programme, const QStringList& arguments, const QString& utilisateur = {},
                     const QString& motDePasse = {}, const QByteArray& entree = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ISC_USER", "ISC_PASSWORD"})
        env.remove(QString::fromLatin1(v));
    if (!utilisateur.isEmpty()) {
        env.insert(QStringLiteral("ISC_USER"), utilisateur);
        env.insert(QStringLiteral("ISC_PASSWORD"), motDePasse);
    }
    return ExecuterPlusieursPostesServeur(env, programme, arguments, entree);
}

// The server's own group, to which the README gives the database files.
gid_t GroupeServeur()
{
    const group* g = getgrnam("firebird");
    return g ? g->gr_gid : gid_t(-1);
}

// The group the server's account and the workstations' users share: on the
// README's server « zovrivura », which the server's account joins; here the
// one the test server was started with in addition to its own
// (ZOV_FB_GROUPE_SUPPLEMENTAIRE), else its own group.
gid_t GroupePartage()
{
    bool ok = false;
    const uint g = EnvPlusieursPostesServeur("ZOV_FB_GROUPE_SUPPLEMENTAIRE").toUInt(&ok);
    return ok && g > 0 ? gid_t(g) : GroupeServeur();
}

// A folder of the data root as the README makes it (install -d -g … -m 2770):
// the group reads and writes, what is born there keeps the group, the other
// accounts stay out.
void PartagerAvecLeServeur(const QString& dossier)
{
    QDir().mkpath(dossier);
    (void)::chown(QFile::encodeName(dossier).constData(), uid_t(-1), GroupePartage());
    (void)::chmod(QFile::encodeName(dossier).constData(), 02770);
}

// A workstation user of the group (or of `groupe` alone): an account number
// no one has, neither root nor the server's, with its own home.
struct TxMembre {
    uid_t Uid = 0;
    gid_t Groupe = 0;
    QTemporaryDir Maison;

    explicit TxMembre(gid_t groupe = GroupePartage(), uid_t apres = 61000) : Groupe(groupe)
    {
        for (uid_t u = apres; u < apres + 1000 && Uid == 0; ++u)
            if (!getpwuid(u))
                Uid = u;
        (void)::chown(QFile::encodeName(Maison.path()).constData(), Uid, Groupe);
    }
    // A program run under that account, the common configuration folder
    // given, nothing of root's environment kept but what `env` adds.
    TxSortieOutil Lancer(const QString& programme, const QStringList& arguments, const QString& commun,
                         const QStringList& env = {}) const
    {
        return ExecuterPlusieursPostesServeur(QProcessEnvironment(), QStringLiteral("setpriv"),
                        QStringList{QStringLiteral("--reuid=%1").arg(Uid), QStringLiteral("--regid=%1").arg(Groupe),
                                    QStringLiteral("--groups=%1").arg(Groupe), QStringLiteral("--"),
                                    QStringLiteral("env"), QStringLiteral("PATH=/usr/bin:/bin"),
                                    QStringLiteral("HOME=") + Maison.path(), QStringLiteral("PUBLIC=") + commun,
                                    QStringLiteral("LANG=C.UTF-8"), QStringLiteral("QT_QPA_PLATFORM=offscreen")}
                            + env + QStringList{programme} + arguments);
    }
};

void Copier(const QString& source, const QString& cible)
{
    QDir().mkpath(QFileInfo(cible).absolutePath());
    ASSERT_TRUE(QFile::copy(source, cible)) << source.toStdString() << " -> " << cible.toStdString();
}

TEST(PlusieursPostesServeur, LeDossierPasseSurLeServeurCommeLeDitLeReadme)
{
    if (!ServeurDisponible())
        GTEST_SKIP() << "pas de serveur d'essai";
    const QString programme = EnvPlusieursPostesServeur("ZOV_PROGRAMME");
    ASSERT_TRUE(QFileInfo(programme).isExecutable()) << programme.toStdString();
    ConfigDeTest config;
    // The program reads a configuration beside itself first: there must be none.
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(programme).dir().filePath(QStringLiteral("ZovRivura.ini"))));
    const QString serveur = EnvPlusieursPostesServeur("ZOV_FB_SERVEUR"), port = EnvPlusieursPostesServeur("ZOV_FB_PORT");
    const QString sysdba = EnvPlusieursPostesServeur("ZOV_FB_UTILISATEUR").isEmpty() ? QStringLiteral("SYSDBA") : EnvPlusieursPostesServeur("ZOV_FB_UTILISATEUR");
    const QString motSysdba = EnvPlusieursPostesServeur("ZOV_FB_MOT_DE_PASSE");
    const QString hote = serveur + u'/' + port + u':';

    // ----- The single workstation: its dossier, a customer in it, its logo
    // and a template beside it, and the backup the program makes.
    const QString racinePoste = config.Libre() + QStringLiteral("/donnees/");
    QDir().mkpath(racinePoste + QStringLiteral("GARAGE/Editions"));
    const QString basePoste = racinePoste + QStringLiteral("GARAGE/GARAGE.FDB");
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), basePoste));
    QFile::setPermissions(basePoste, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    TxConnexion::EcrireMarqueur(racinePoste + QStringLiteral("GARAGE"), QStringLiteral("Garage Lenoir"),
                                QStringLiteral("GARAGE.FDB"), -1);
    ConfigDeTest::Ecrire(racinePoste + QStringLiteral("GARAGE/logo.png"), QByteArray("\x89PNG logo"));
    ConfigDeTest::Ecrire(racinePoste + QStringLiteral("GARAGE/Editions/Facture.zrv"), QByteArray("modèle"));
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2\n")
                                  .arg(basePoste, racinePoste));
    Connexion().Ouvrir(TxConnexion::LireParams(TxConnexion::CheminConfig()));
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')")); });
    Connexion().Fermer();
    TxDossier seul;
    for (const TxDossier& d : TxConnexion::Dossiers())
        if (d.Code == QLatin1String("GARAGE"))
            seul = d;
    ASSERT_EQ(seul.Chemin, basePoste);
    const QString sauvegarde = TxSauvegardes::Sauvegarder(seul);
    ASSERT_TRUE(QFileInfo(sauvegarde).isFile()) << sauvegarde.toStdString();

    // ----- The workstations' account, made by SYSDBA once.
    // The root where the README puts it (/srv/zovrivura): under a folder
    // every account crosses, the root itself the shared group's.
    QTemporaryDir racineServeurTemp(QDir::tempPath() + QStringLiteral("/plusieurs-postes-XXXXXX"));
    ASSERT_TRUE(racineServeurTemp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(racineServeurTemp.path()).constData(), 0755), 0);
    const QString racineServeur = racineServeurTemp.path() + QStringLiteral("/zovrivura/");
    ASSERT_NE(GroupePartage(), gid_t(-1));
    for (const char* dossier : {"", "_Sauvegardes", "GARAGE", "GARAGE/Editions"})
        PartagerAvecLeServeur(racineServeur + QLatin1String(dossier));
    const QString compte = QStringLiteral("ZOVESSAI%1").arg(::getpid());
    const QString motCompte = QString::number(QRandomGenerator::system()->generate64(), 36);
    const QString proprio = QStringLiteral("ZOVPROPRIO%1").arg(::getpid());
    const QString motProprio = QString::number(QRandomGenerator::system()->generate64(), 36);
    const QString creation = QStringLiteral("CREATE DATABASE '%1%2comptes.fdb';\n"
                                            "CREATE USER %3 PASSWORD '%4';\n"
                                            "CREATE USER %5 PASSWORD '%6';\n"
                                            "GRANT CREATE DATABASE TO USER %3;\n"
                                            "DROP DATABASE;\n")
                                 .arg(hote, racineServeur, proprio, motProprio, compte, motCompte);
    TxSortieOutil s = LancerPlusieursPostesServeur(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b")}, sysdba, motSysdba,
                             creation.toUtf8());
    ASSERT_EQ(s.Code, 0) << s.Texte.toStdString();
    struct Effacer {
        QString Hote, Sysdba, Mot;
        QStringList Comptes;
        ~Effacer()
        {
            for (const QString& c : Comptes)
                LancerPlusieursPostesServeur(QStringLiteral("fbsvcmgr"),
                       {Hote + QStringLiteral("service_mgr"), QStringLiteral("action_delete_user"),
                        QStringLiteral("sec_username"), c},
                       Sysdba, Mot);
        }
    } effacer{hote, sysdba, motSysdba, {compte, proprio}};

    // ----- Restored through the server under the owner's account, the
    // workstations' account given what the program needs; the marker, the
    // logo and the templates beside it.
    const QString dossierServeur = racineServeur + QStringLiteral("GARAGE");
    const QString baseServeur = dossierServeur + QStringLiteral("/GARAGE.FDB");
    s = LancerPlusieursPostesServeur(QStringLiteral("gbak"), {QStringLiteral("-c"), sauvegarde, hote + baseServeur}, compte, motCompte);
    EXPECT_NE(s.Code, 0) << "le compte des postes ne crée aucun dossier";
    s = LancerPlusieursPostesServeur(QStringLiteral("gbak"), {QStringLiteral("-c"), sauvegarde, hote + baseServeur}, proprio, motProprio);
    ASSERT_EQ(s.Code, 0) << s.Texte.toStdString();
    s = LancerPlusieursPostesServeur(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), hote + baseServeur}, proprio, motProprio,
               QStringLiteral("EXECUTE PROCEDURE SP_DROITS_COMPTE_POSTES('%1'); COMMIT;\n").arg(compte).toUtf8());
    ASSERT_EQ(s.Code, 0) << s.Texte.toStdString();
    // The base to the server's group alone (chgrp firebird), when the shared
    // group is another.
    const bool baseAuServeurSeul = GroupePartage() != GroupeServeur();
    if (baseAuServeurSeul) {
        ASSERT_EQ(::chown(QFile::encodeName(baseServeur).constData(), uid_t(-1), GroupeServeur()), 0);
    }
    Copier(racinePoste + QStringLiteral("GARAGE/dossier.ini"), dossierServeur + QStringLiteral("/dossier.ini"));
    Copier(racinePoste + QStringLiteral("GARAGE/logo.png"), dossierServeur + QStringLiteral("/logo.png"));
    Copier(racinePoste + QStringLiteral("GARAGE/Editions/Facture.zrv"), dossierServeur + QStringLiteral("/Editions/Facture.zrv"));

    // ----- Each workstation's settings, as the README writes them into the
    // common configuration the package made (its folder the group's, the
    // file group-only), the password then protected by the program.
    const QString commun = TxConnexion::DossierConfigCommune();
    PartagerAvecLeServeur(commun);
    (void)::chmod(QFile::encodeName(config.Public()).constData(), 0755);
    (void)::chmod(QFile::encodeName(QFileInfo(commun).path()).constData(), 0755);
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=%1\nPort=%2\nUtilisateur=%3\nMotDePasse=%4\nChemin=%5\n"
                                             "[Donnees]\nLocal=%6\n")
                                  .arg(serveur, port, compte, motCompte, baseServeur, racineServeur));
    ASSERT_TRUE(QFile::setPermissions(config.ConfigCommune(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    ASSERT_EQ(::chown(QFile::encodeName(config.ConfigCommune()).constData(), uid_t(-1), GroupePartage()), 0);
    s = LancerPlusieursPostesServeur(programme, {QStringLiteral("proteger-config")});
    ASSERT_EQ(s.Code, 0) << s.Texte.toStdString();
    const QString protegee = QString::fromUtf8(ConfigDeTest::Lire(config.ConfigCommune()));
    EXPECT_TRUE(protegee.contains(QStringLiteral("MotDePasseChiffre="))) << protegee.toStdString();
    EXPECT_FALSE(protegee.contains(motCompte));
    s = LancerPlusieursPostesServeur(programme, {QStringLiteral("verifier-connexion")});
    EXPECT_EQ(s.Code, 0) << s.Texte.toStdString();

    // ----- Two workstations on the dossier, under the account.
    const TxParamsConnexion params = TxConnexion::LireParams(TxConnexion::CheminConfig());
    EXPECT_EQ(params.Utilisateur, compte);
    EXPECT_EQ(params.MotDePasse, motCompte);
    TxDossier partage;
    for (const TxDossier& d : TxConnexion::Dossiers())
        if (d.Code == QLatin1String("GARAGE"))
            partage = d;
    ASSERT_EQ(partage.Chemin, baseServeur);
    EXPECT_EQ(partage.Nom, QStringLiteral("Garage Lenoir"));
    EXPECT_TRUE(QFileInfo(QDir(partage.Repertoire).filePath(QStringLiteral("logo.png"))).isFile());
    TxConnexion poste1, poste2;
    poste1.Ouvrir(params);
    poste2.Ouvrir(params);
    for (TxConnexion* c : {&poste1, &poste2}) {
        EXPECT_EQ(c->ScalaireChaine(QStringLiteral("SELECT TRIM(MON$OWNER) FROM MON$DATABASE"), {}, {}), proprio);
        EXPECT_EQ(c->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0), 1);
    }
    // The account served, for the upgrades to come.
    EXPECT_EQ(poste1.ScalaireChaine(QStringLiteral("SELECT LIST(TRIM(COMPTE)) FROM COMPTES_POSTES"), {}, {}), compte);
    // Each sees the other (the locks and the open-dossier notice need it),
    // and a holder that left is taken over.
    const QString ecran = QStringLiteral("TIERS.CLIENTS.FICHE");
    TxVerrouInfo info;
    EXPECT_TRUE(TxVerrous::Prendre(ecran, QStringLiteral("1"), info, &poste1));
    EXPECT_FALSE(TxVerrous::Prendre(ecran, QStringLiteral("1"), info, &poste2));
    EXPECT_EQ(info.Connexion, poste1.IdConnexion());
    poste1.Fermer();
    EXPECT_TRUE(TxVerrous::Prendre(ecran, QStringLiteral("1"), info, &poste2));
    poste2.Fermer();

    // What the program does under this account: its tables written, the
    // journal completed, the purge's procedure, a work table of the
    // editions. What it may not: a journal line changed or removed, a
    // table's structure, a database, a backup (the server keeps them for
    // the owner), each said for what it is.
    Connexion().Ouvrir(params);
    EXPECT_NO_THROW(Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
        Connexion().Executer(QStringLiteral("CREATE TABLE X_ESSAI (A INTEGER)"));
    }));
    EXPECT_NO_THROW(Connexion().ScalaireEntier(QStringLiteral("EXECUTE PROCEDURE SP_PURGER_JOURNAL(TIMESTAMP '2000-01-01 00:00:00')"),
                                               {}, -1));
    const auto refus = [](const QString& sql) {
        try {
            Connexion().DansTransaction([&] { Connexion().Executer(sql); });
        } catch (const std::exception& e) {
            return TxConnexion::TraduireErreurOuMessage(e).Texte();
        }
        return QStringLiteral("(pas de refus)");
    };
    const QString pasCeDroit = QStringLiteral("Le compte de la base de ce poste n'a pas ce droit sur ce dossier");
    for (const char* sql : {"DELETE FROM JOURNAL_AUDIT", "UPDATE JOURNAL_AUDIT SET DETAIL = 'autre'",
                            "ALTER TABLE TIERS ADD PIRATE INTEGER", "DROP TRIGGER TR_EDITIONS_EMPREINTES_AUTEUR",
                            "GRANT SELECT ON UTILISATEURS TO PUBLIC", "INSERT INTO COMPTES_POSTES (COMPTE) VALUES ('AUTRE')"})
        EXPECT_TRUE(refus(QString::fromLatin1(sql)).startsWith(pasCeDroit)) << sql << " : " << refus(QString::fromLatin1(sql)).toStdString();
    EXPECT_GT(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'TIERS'"), {}, 0), 0);
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
    z.Nom = QStringLiteral("ESSAI");
    z.Libelle = QStringLiteral("Essai");
    z.TypeZone = QStringLiteral("TEXTE");
    z.Longueur = 20;
    try {
        TxZones::Creer(z);
        ADD_FAILURE() << "zone ajoutée sous le compte des postes";
    } catch (const std::exception& e) {
        EXPECT_TRUE(TxConnexion::TraduireErreurOuMessage(e).Texte().startsWith(pasCeDroit))
            << TxConnexion::TraduireErreurOuMessage(e).Texte().toStdString();
    }
    Connexion().Fermer();
    try {
        TxSauvegardes::Sauvegarder(partage);
        ADD_FAILURE() << "sauvegarde faite sous le compte des postes";
    } catch (const std::exception& e) {
        EXPECT_TRUE(TxConnexion::TraduireErreurOuMessage(e).Texte().contains(pasCeDroit.mid(1)))
            << TxConnexion::TraduireErreurOuMessage(e).Texte().toStdString();
    }
    s = LancerPlusieursPostesServeur(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b")}, compte, motCompte,
               QStringLiteral("CREATE DATABASE '%1%2autre.fdb';\n").arg(hote, racineServeur).toUtf8());
    EXPECT_NE(s.Code, 0) << s.Texte.toStdString();

    // The same under the owner's account, taken from ISC_USER and
    // ISC_PASSWORD as Firebird's own tools do.
    qputenv("ISC_USER", proprio.toUtf8());
    qputenv("ISC_PASSWORD", motProprio.toUtf8());
    Connexion().Ouvrir(TxConnexion::LireParams(TxConnexion::CheminConfig()));
    EXPECT_NO_THROW(TxZones::Creer(z));
    Connexion().Fermer();
    QString copie;
    EXPECT_NO_THROW(copie = TxSauvegardes::Sauvegarder(partage));
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    EXPECT_TRUE(copie.startsWith(racineServeur + QStringLiteral("_Sauvegardes/GARAGE_"))) << copie.toStdString();
    EXPECT_TRUE(QFileInfo(copie).isFile());

    // ----- A workstation user of the group on the server's machine: the
    // connection, the dossier upgraded through the server (its backup first,
    // which the server writes into the data root), and what the dossier keeps
    // beside its base read. (The README gives the base to the server's own
    // group; when the test server has no other, that group is also the one
    // shared.)
    const TxMembre membre;
    ASSERT_NE(membre.Uid, uid_t(0));
    s = membre.Lancer(programme, {QStringLiteral("verifier-connexion")}, config.Public());
    EXPECT_EQ(s.Code, 0) << s.Texte.toStdString();
    const QString niveau = QFileInfo(programme).dir().filePath(QStringLiteral("zov-mettre-a-niveau"));
    s = membre.Lancer(niveau, {QStringLiteral("--maintenant=2026-03-15T14:30:10"), QStringLiteral("GARAGE")}, config.Public());
    EXPECT_NE(s.Code, 0) << "mis à niveau sous le compte des postes : " << s.Texte.toStdString();
    EXPECT_TRUE(s.Texte.contains(QStringLiteral("n'a pas ce droit sur ce dossier"))) << s.Texte.toStdString();
    s = membre.Lancer(niveau, {QStringLiteral("--maintenant=2026-03-15T14:30:12"), QStringLiteral("GARAGE")}, config.Public(),
                      {QStringLiteral("ISC_USER=") + proprio, QStringLiteral("ISC_PASSWORD=") + motProprio});
    EXPECT_EQ(s.Code, 0) << s.Texte.toStdString();
    EXPECT_TRUE(s.Texte.contains(QStringLiteral("GARAGE : mis à niveau (0 étape manquante au départ)."))) << s.Texte.toStdString();
    const QString copieMembre = racineServeur + QStringLiteral("_Sauvegardes/GARAGE_20260315_143012.fbk");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copieMembre).constData(), &st), 0) << s.Texte.toStdString();
    EXPECT_NE(st.st_uid, membre.Uid); // the server wrote it
    EXPECT_EQ(st.st_gid, GroupePartage());
    // The group's to read and write, the other accounts' never: the
    // member's program cannot change a file of the server's account, the
    // server's mask (the package's UMask=0007) gives it its mode.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    const QStringList aCote{dossierServeur + QStringLiteral("/dossier.ini"), dossierServeur + QStringLiteral("/logo.png"),
                            dossierServeur + QStringLiteral("/Editions/Facture.zrv"), copie, copieMembre};
    for (const QString& f : aCote) {
        s = membre.Lancer(QStringLiteral("/bin/cat"), {f}, config.Public());
        EXPECT_EQ(s.Code, 0) << f.toStdString() << " : " << s.Texte.toStdString();
    }
    // The base itself is the server's alone: a member reaches it only through
    // the server, an account outside the group reaches nothing of the root.
    if (!baseAuServeurSeul) {
        std::cout << "Le serveur des essais n'a que son propre groupe (ZOV_FB_GROUPE_SUPPLEMENTAIRE au démarrage) : la base "
                     "réservée au serveur n'est pas vérifiée."
                  << std::endl;
        return;
    }
    s = membre.Lancer(QStringLiteral("/bin/cat"), {baseServeur}, config.Public());
    EXPECT_NE(s.Code, 0) << s.Texte.toStdString();
    const TxMembre dehors(gid_t(membre.Uid), membre.Uid + 1);
    for (const QString& f : aCote + QStringList{baseServeur}) {
        s = dehors.Lancer(QStringLiteral("/bin/cat"), {f}, config.Public());
        EXPECT_NE(s.Code, 0) << f.toStdString() << " : " << s.Texte.toStdString();
    }
}

} // namespace
