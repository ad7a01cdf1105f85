// Backups into "_Sauvegardes" and restores into new dossiers, by the
// embedded engine and by the test server; archives on top of them.
#include "core/DossierProvisoire.h"
#include "core/Echecs.h"
#include "core/StatistiquesIndex.h"
#include "maintenance/ArchivesDossier.h"
#include "maintenance/ProgresSauvegarde.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/MoteurIsole.h"
#include "tests/maintenance/Lancement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

QDateTime Le(int a, int m, int j, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(a, m, j), QTime(h, mi, s)); }

// The test value of a restored dossier.
QString ValeurRestauree(const QString& chemin)
{
    TxConnexion c;
    c.Ouvrir(TxConnexion::ParamsDossier(chemin));
    return c.ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.SAUVEGARDE'"), {}, QStringLiteral("<absente>"));
}

struct Horloge {
    explicit Horloge(const QDateTime& q) { HorlogeSauvegardes() = [q] { return q; }; }
    ~Horloge() { HorlogeSauvegardes() = nullptr; }
};

TEST(ProgresSauvegarde, LignesDuMoteurEnFrancais)
{
    const struct {
        const char* Ligne;
        bool Restauration;
        const char* Attendu;
    } cas[] = {
        {"gbak:writing data for table CONDITIONNEMENTS", false, "sauvegarde de la table CONDITIONNEMENTS"},
        {"gbak:restoring data for table TIERS", true, "restauration de la table TIERS"},
        {"gbak:   12 records written", false, "12 lignes écrites"},
        {"gbak:   1 records restored", true, "1 ligne restaurée"},
        {"gbak:writing index PK_TIERS", false, "index PK_TIERS"},
        {"gbak:closing file, committing, and finishing. 1234 bytes written", false, "fin de la sauvegarde"},
        {"gbak:finishing, closing, and going home", true, "fin de la restauration"},
        {"gbak:readied database /srv/x.fdb for backup", false, "sauvegarde en cours…"},
        {"gbak:restoring privilege for user SYSDBA", true, "restauration en cours…"},
        {"", false, "sauvegarde en cours…"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteProgresSauvegarde(QString::fromUtf8(c.Ligne), c.Restauration), QString::fromUtf8(c.Attendu)) << c.Ligne;
}

TEST(InfosSauvegarde, NomsTaillesEtDates)
{
    EXPECT_EQ(TxSauvegardes::NomFichier(QStringLiteral(" rivura "), Le(2026, 3, 15, 14, 30, 12)), u"RIVURA_20260315_143012.fbk");

    RacineDeTest racine;
    const QString d = racine.Racine();
    const auto ecrire = [&](const QString& nom, qsizetype octets) {
        ConfigDeTest::Ecrire(d + nom, QByteArray(octets, 'x'));
        return d + nom;
    };
    const TxSauvegardeInfo i = TxSauvegardes::Info(ecrire(QStringLiteral("RIVURA_20260315_143012.fbk"), 10));
    EXPECT_EQ(i.CodeDossier, u"RIVURA");
    EXPECT_EQ(i.NomFichier, u"RIVURA_20260315_143012.fbk");
    EXPECT_EQ(i.Horodate, DateHeure::Depuis(2026, 3, 15, 14, 30, 12));
    EXPECT_EQ(i.Taille, 10);
    for (const char* nom : {"20260315_143012.fbk", "RIVURA_20261345_143012.fbk", "RIVURA_20260315_146012.fbk"}) {
        const TxSauvegardeInfo j = TxSauvegardes::Info(ecrire(QString::fromLatin1(nom), 1));
        EXPECT_EQ(j.CodeDossier, QFileInfo(QString::fromLatin1(nom)).completeBaseName()) << nom;
        EXPECT_EQ(j.Horodate, DateHeure::Depuis(QFileInfo(d + QString::fromLatin1(nom)).lastModified())) << nom;
    }
    EXPECT_EQ(TxSauvegardes::Info(d + QStringLiteral("absent.fbk")).Taille, -1);

    struct Cas {
        qint64 Octets;
        const char* Texte;
    };
    for (const Cas& c : {Cas{1048575, "1024 Ko"}, Cas{1048576, "1,0 Mo"}, Cas{1073741824, "1,0 Go"}, Cas{1536, "2 Ko"}}) {
        TxSauvegardeInfo t;
        t.Taille = c.Octets;
        EXPECT_EQ(t.TailleLisible(), QString::fromLatin1(c.Texte)) << c.Octets;
    }
}

TEST(InfosSauvegarde, ListeEtSuppressionDansLeSeulRepertoire)
{
    RacineDeTest racine;
    const QString rep = racine.Racine() + QStringLiteral("_Sauvegardes/");
    EXPECT_EQ(TxSauvegardes::Repertoire(), rep);
    EXPECT_EQ(TxSauvegardes::RepertoireServeur(), rep);
    EXPECT_TRUE(TxSauvegardes::Lister().isEmpty());
    for (const char* nom : {"RIVURA_20260101_080000.fbk", "rivura_20260315_143012.FBK", "AUTRE_20260401_090000.fbk", "RIVURA.FDB"})
        ConfigDeTest::Ecrire(rep + QString::fromLatin1(nom), "x");
    QDir().mkpath(rep + QStringLiteral("sous"));
    ConfigDeTest::Ecrire(rep + QStringLiteral("sous/X_20270101_000000.fbk"), "x");
    ConfigDeTest::Ecrire(rep + QStringLiteral("AUTRE_20260401_090000.fbk.sha256"), "x");
    const QVector<TxSauvegardeInfo> l = TxSauvegardes::Lister();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].CodeDossier, u"AUTRE");
    EXPECT_EQ(l[1].CodeDossier, u"rivura");
    // The list says which have a digest beside them.
    EXPECT_TRUE(l[0].Empreinte);
    EXPECT_FALSE(l[1].Empreinte);
    DateHeure quand;
    EXPECT_TRUE(TxSauvegardes::DerniereSauvegarde(QStringLiteral("RIVURA"), quand));
    EXPECT_EQ(quand, DateHeure::Depuis(2026, 3, 15, 14, 30, 12));
    EXPECT_FALSE(TxSauvegardes::DerniereSauvegarde(QStringLiteral("NUL"), quand));

    const QString dehors = QStringLiteral("Ce fichier n'est pas dans le répertoire des sauvegardes : on n'y touche pas.");
    const QString pasFbk = QStringLiteral("Seul un fichier de sauvegarde (.fbk) se supprime ici.");
    ConfigDeTest::Ecrire(racine.Config().Libre() + QStringLiteral("/x.fbk"), "x");
    EXPECT_EQ(Refus([&] { TxSauvegardes::Supprimer(racine.Config().Libre() + QStringLiteral("/x.fbk")); }), dehors);
    EXPECT_EQ(Refus([&] { TxSauvegardes::Supprimer(rep + QStringLiteral("RIVURA.FDB")); }), pasFbk);
    EXPECT_EQ(Refus([&] { TxSauvegardes::Supprimer(rep + QStringLiteral("sous/X_20270101_000000.fbk")); }), dehors);
    EXPECT_EQ(Refus([&] { TxSauvegardes::Supprimer(rep + QStringLiteral("../_Sauvegardes/sous/../../x.fbk")); }), dehors);
    // Through a link: neither the link nor what it names goes.
    ASSERT_TRUE(QFile::link(rep + QStringLiteral("RIVURA.FDB"), rep + QStringLiteral("LIEN_20260101_000000.fbk")));
    EXPECT_EQ(Refus([&] { TxSauvegardes::Supprimer(rep + QStringLiteral("LIEN_20260101_000000.fbk")); }), dehors);
    ASSERT_TRUE(QFile::link(rep, racine.Racine() + QStringLiteral("lien-rep")));
    EXPECT_NO_THROW(TxSauvegardes::Supprimer(racine.Racine() + QStringLiteral("lien-rep/AUTRE_20260401_090000.fbk")));
    EXPECT_TRUE(QFileInfo::exists(rep + QStringLiteral("RIVURA.FDB")));
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("AUTRE_20260401_090000.fbk")));
    EXPECT_NO_THROW(TxSauvegardes::Supprimer(rep + QStringLiteral("rivura_20260315_143012.FBK")));
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("rivura_20260315_143012.FBK")));
    EXPECT_NO_THROW(TxSauvegardes::Supprimer(rep + QStringLiteral("DEJA_PARTI_20260101_000000.fbk")));
}

TEST(InfosSauvegarde, SansRacineLeDossierDeLaBase)
{
    RacineDeTest racine;
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(), QStringLiteral("[Base]\nChemin=/srv/Data/RIVURA/RIVURA.FDB\n"));
    EXPECT_EQ(TxSauvegardes::Repertoire(), u"/srv/Data/RIVURA/_Sauvegardes/");
    EXPECT_EQ(TxSauvegardes::RepertoireServeur(), u"/srv/Data/RIVURA/_Sauvegardes/");
    EXPECT_EQ(TxSauvegardes::CheminServeur(QStringLiteral("/srv/Data/x.fbk")), u"/srv/Data/x.fbk");
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(),
                              QStringLiteral("[Donnees]\nLocal=D:\\Zov\\\nUNC=/mnt/zov\nMachine=serveur-ailleurs\n"));
    EXPECT_EQ(TxSauvegardes::Repertoire(), u"/mnt/zov/_Sauvegardes/");
    EXPECT_EQ(TxSauvegardes::RepertoireServeur(), u"D:\\Zov\\_Sauvegardes\\");
    EXPECT_EQ(TxSauvegardes::CheminServeur(QStringLiteral("/mnt/zov/_Sauvegardes/A.fbk")), u"D:\\Zov\\_Sauvegardes/A.fbk");
    EXPECT_EQ(TxSauvegardes::CheminServeur(QStringLiteral("/MNT/zov/A.fbk")), u"/MNT/zov/A.fbk");
    // A blank account reaches no other machine.
    EXPECT_EQ(Refus([] { TxSauvegardes::PreparerService(QStringLiteral("serveur-ailleurs"), 0); }),
              u"La sauvegarde passe par le service Firebird, qui exige un compte nomme : renseignez Utilisateur et MotDePasse "
              u"dans la section [Base] du fichier de configuration.");
    EXPECT_TRUE(TxSauvegardes::PreparerService(QStringLiteral("localhost"), 0).Hote.isEmpty());
}

TEST(InfosSauvegarde, ServeurAbsentEtDossierSansBase)
{
    RacineDeTest racine;
    const TxDossier d = racine.Creer(QStringLiteral("RIVURA"), QStringLiteral("Garage"));
    // A named account on a port where nobody listens.
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=127.0.0.1\nPort=1\nUtilisateur=ZOV\nMotDePasse=x\n[Donnees]\nLocal=%1\n")
                                  .arg(racine.Racine()));
    TxDossier distant = d;
    distant.Serveur = QStringLiteral("127.0.0.1");
    distant.Port = 1;
    const QString s = Refus([&] { TxSauvegardes::Sauvegarder(distant); });
    EXPECT_TRUE(s.startsWith(QStringLiteral("La sauvegarde de RIVURA a échoué : "))) << s.toStdString();
    const QString fbk = racine.Racine() + QStringLiteral("_Sauvegardes/RIVURA_20260101_000000.fbk");
    // The header of a backup, and its digest (one without would be read
    // whole here first): the file goes as far as the service.
    const QByteArray octets("\x00\x02\x04\x0a\x00\x00\x00x", 8);
    ConfigDeTest::Ecrire(fbk, octets);
    ConfigDeTest::Ecrire(fbk + QStringLiteral(".sha256"),
                         QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex() + "  RIVURA_20260101_000000.fbk\n");
    const QString r = Refus([&] { TxSauvegardes::Restaurer(fbk, QStringLiteral("COPIE"), QString()); });
    EXPECT_TRUE(r.startsWith(QStringLiteral("La restauration dans COPIE a échoué : "))) << r.toStdString();
    EXPECT_FALSE(QFileInfo::exists(racine.Racine() + QStringLiteral("COPIE")));
    TxDossier sansBase = d;
    sansBase.Chemin = QStringLiteral("  ");
    EXPECT_EQ(Refus([&] { TxSauvegardes::Sauvegarder(sansBase); }), u"Ce dossier n'a pas de base : rien à sauvegarder.");
    // No folder to name the backups' one in: the sentence says where it looked.
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(), QStringLiteral("[Base]\nUtilisateur=\n"));
    EXPECT_EQ(Refus([&] { TxSauvegardes::Sauvegarder(d); }),
              u"Le répertoire des sauvegardes n'a pas pu être nommé : le fichier de configuration "_qs + TxConnexion::CheminConfig()
                  + u" ne donne ni le dossier des données (Local de la section [Donnees]) ni le chemin de la base (Chemin de la "
                    u"section [Base])."_qs);
    QFile::remove(racine.Config().ConfigCommune());
    EXPECT_EQ(Refus([&] { TxSauvegardes::Sauvegarder(d); }),
              u"Le répertoire des sauvegardes n'a pas pu être nommé : le fichier de configuration "_qs + TxConnexion::CheminConfig()
                  + u", qui donne le dossier des données, est absent."_qs);
    // Without [Donnees], a restore has nowhere to go.
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(d.Chemin));
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fbk, QStringLiteral("COPIE"), QString()); }),
              u"Restaurer crée un nouveau dossier, et il faut une racine pour l'accueillir : renseignez la section [Donnees] du "
              u"fichier de configuration.");
}

class Sauvegardes : public ::testing::TestWithParam<ModeBase> {
protected:
    void SetUp() override
    {
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FRacine = std::make_unique<RacineDeTest>(GetParam());
        FDossier = FRacine->Creer(QStringLiteral("rivura"), QStringLiteral("Garage Rivura"));
        Connexion().Ouvrir(FRacine->Params(FDossier.Chemin));
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.SAUVEGARDE', 'gardee')"));
        });
    }
    void TearDown() override
    {
        if (FRacine)
            Connexion().Fermer();
    }
    static QString ValeurDans(const QString& chemin)
    {
        TxConnexion c;
        c.Ouvrir(TxConnexion::ParamsDossier(chemin));
        return c.ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.SAUVEGARDE'"), {}, QStringLiteral("<absente>"));
    }

    std::unique_ptr<RacineDeTest> FRacine;
    TxDossier FDossier;
};

TEST_P(Sauvegardes, SauvegardeEtRestaurationDansUnNouveauDossier)
{
    {
        TxConnexion source;
        source.Ouvrir(TxConnexion::ParamsDossier(FDossier.Chemin));
        source.DansTransaction([&] {
            source.Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('RIVURA', 'Garage Rivura')"));
        });
        source.Fermer();
    }
    QString fichier;
    {
        Horloge h(Le(2026, 3, 15, 14, 30, 12));
        QStringList lignes;
        fichier = TxSauvegardes::Sauvegarder(FDossier, [&](const QString& l) { lignes << l; });
        EXPECT_FALSE(lignes.isEmpty());
        // The engine's progress is said in French: no « gbak », no English word.
        for (const QString& l : lignes)
            EXPECT_FALSE(l.contains(QLatin1String("gbak")) || l.contains(QLatin1String("writing"))) << l.toStdString();
        EXPECT_TRUE(lignes.contains(QStringLiteral("sauvegarde de la table PARAMETRES"))) << lignes.join(u'\n').toStdString();
    }
    EXPECT_EQ(fichier, FRacine->Racine() + QStringLiteral("_Sauvegardes/RIVURA_20260315_143012.fbk"));
    EXPECT_GT(QFileInfo(fichier).size(), 0);
    // Its digest stands beside it, in the form sha256sum checks.
    {
        QProcess sha;
        sha.setWorkingDirectory(QFileInfo(fichier).absolutePath());
        sha.start(QStringLiteral("sha256sum"), {QStringLiteral("--check"), QStringLiteral("--strict"),
                                                QFileInfo(fichier).fileName() + QStringLiteral(".sha256")});
        ASSERT_TRUE(sha.waitForFinished(60000));
        EXPECT_EQ(sha.exitCode(), 0) << sha.readAll().toStdString();
    }

    QStringList lignes;
    const TxDossier copie = TxSauvegardes::Restaurer(fichier, QStringLiteral(" COPIE "), QString(), [&](const QString& l) { lignes << l; });
    for (const QString& l : lignes)
        EXPECT_FALSE(l.contains(QLatin1String("gbak")) || l.contains(QLatin1String("restoring"))) << l.toStdString();
    EXPECT_TRUE(lignes.contains(QStringLiteral("restauration de la table PARAMETRES"))) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(copie.Code, u"COPIE");
    EXPECT_EQ(copie.Nom, u"COPIE");
    EXPECT_EQ(copie.Repertoire, FRacine->Racine() + QStringLiteral("COPIE/"));
    EXPECT_EQ(copie.Chemin, FRacine->Racine() + QStringLiteral("COPIE/COPIE.FDB"));
    EXPECT_FALSE(copie.ParDefaut);
    QString nom, base;
    ASSERT_TRUE(TxConnexion::LireMarqueur(copie.Repertoire, nom, base));
    EXPECT_EQ(nom, u"COPIE");
    EXPECT_EQ(base, u"COPIE.FDB");
    // The label given at the restore stays through the logins.
    EXPECT_TRUE(TxConnexion::NomMarqueurGarde(copie.Repertoire));
    EXPECT_FALSE(TxConnexion::NomMarqueurGarde(FDossier.Repertoire));
    EXPECT_EQ(ValeurDans(copie.Chemin), u"gardee");
    {
        // Its statistics are its own data's, built with its indices by the
        // restore, and noted: the next start does not redo them.
        TxConnexion c;
        c.Ouvrir(TxConnexion::ParamsDossier(copie.Chemin));
        EXPECT_FALSE(StatistiquesIndexAnciennes(c));
        EXPECT_GT(c.ScalaireReel(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_PARAMETRES'"), {}, 0),
                  0.0);
        // Its header and home show its own code, not the source's.
        EXPECT_EQ(c.ScalaireChaine(QStringLiteral("SELECT LIST(CODE) FROM SOCIETES"), {}, QString()), u"COPIE");
    }
    bool liste = false;
    for (const TxDossier& d : TxConnexion::Dossiers())
        liste = liste || d.Code == u"COPIE";
    EXPECT_TRUE(liste);

    // The file is a backup that gbak itself restores.
    const QString parGbak = FRacine->Config().Libre() + QStringLiteral("/par-gbak.fdb");
    QProcess g;
    SansDescripteursHerites(g);
    g.start(QStringLiteral("gbak"), {QStringLiteral("-c"), fichier, parGbak, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    ASSERT_TRUE(g.waitForFinished(120000));
    ASSERT_EQ(g.exitCode(), 0) << g.readAllStandardError().toStdString();
    {
        TxConnexion c;
        TxParamsConnexion p;
        p.Chemin = parGbak;
        c.Ouvrir(p);
        EXPECT_EQ(c.ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.SAUVEGARDE'"), {}, QString()),
                  u"gardee");
    }

    // Nothing is created for a refused code, nor replaced.
    const QString lettres = QStringLiteral("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne.");
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("A/B"), QString()); }), lettres);
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("É1"), QString()); }), lettres);
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("A B"), QString()); }), lettres);
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("  "), QString()); }),
              u"Le code du nouveau dossier est obligatoire.");
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("COPIE"), QStringLiteral("Autre")); }),
              u"Le dossier COPIE existe déjà : une restauration ne remplace jamais un dossier existant. Choisissez un autre code.");
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier + QStringLiteral(".absent"), QStringLiteral("X"), QString()); }),
              QStringLiteral("La sauvegarde %1.absent est introuvable.").arg(fichier));
    EXPECT_FALSE(QFileInfo::exists(FRacine->Racine() + QStringLiteral("A")));
    EXPECT_FALSE(QFileInfo::exists(FRacine->Racine() + QStringLiteral("É1")));

    // A damaged backup leaves no folder.
    const QString abime = FRacine->Racine() + QStringLiteral("_Sauvegardes/ABIME_20260101_000000.fbk");
    ConfigDeTest::Ecrire(abime, QByteArray(8192, '\x5a'));
    const QString refus = Refus([&] { TxSauvegardes::Restaurer(abime, QStringLiteral("ABIME"), QStringLiteral("Abîmé")); });
    EXPECT_EQ(refus, QStringLiteral("Le fichier ABIME_20260101_000000.fbk est incomplet ou abîmé : ce n'est pas une sauvegarde de "
                                    "dossier. Aucun dossier n'a été créé."));
    EXPECT_FALSE(QFileInfo::exists(FRacine->Racine() + QStringLiteral("ABIME")));
}

// A damaged backup (cut short, another file, its header or its data
// overwritten) is refused whole: no dossier is made, the open dossier and
// its file are never touched, the list of dossiers stays as it was.
TEST_P(Sauvegardes, UneSauvegardeAbimeeEstRefuseeEntiere)
{
    QString fichier;
    {
        Horloge h(Le(2026, 4, 2, 9, 0, 0));
        fichier = TxSauvegardes::Sauvegarder(FDossier);
    }
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entier = f.readAll();
    f.close();
    ASSERT_GT(entier.size(), 64 * 1024);
    QByteArray milieu = entier;
    for (qsizetype i = entier.size() / 2; i < entier.size() / 2 + 4096; ++i)
        milieu[i] = char(0x5a);
    QByteArray entete = entier;
    entete.replace(0, 64, QByteArray(64, '\0'));
    struct Cas {
        const char* Nom;
        QByteArray Octets;
        QString Raison;
        bool AvecEmpreinte;
    };
    const QString coupee = QStringLiteral("la restauration s'est arrêtée avant sa fin : il a été coupé.");
    const QString autre = QStringLiteral("ce n'est pas une sauvegarde de dossier.");
    QFile fe(fichier + QStringLiteral(".sha256"));
    ASSERT_TRUE(fe.open(QIODevice::ReadOnly));
    const QByteArray empreinteEcrite = fe.readAll();
    fe.close();
    // Damage inside the data is the backup's own digest's to catch: the
    // engine reading such a file may fall over (the server with it).
    const QString changee = QStringLiteral("il n'est plus tel que la sauvegarde l'a écrit (son empreinte a changé).");
    const Cas cas[] = {
        {"coupée à 12 Kio", entier.left(12 * 1024), coupee, false},
        {"coupée à la moitié", entier.left(entier.size() / 2), coupee, false},
        {"coupée au dernier quart", entier.left(entier.size() * 3 / 4), coupee, false},
        {"coupée, son empreinte à côté", entier.left(entier.size() * 3 / 4), changee, true},
        {"en-tête effacé", entete, autre, false},
        {"données écrasées au milieu", milieu, changee, true},
        {"pas une sauvegarde", QByteArray("Ceci n'est pas une sauvegarde.\n").repeated(400), autre, false},
        {"vide", QByteArray(), autre, false},
    };
    const auto empreinte = [](const QString& chemin) {
        QFile b(chemin);
        return b.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(b.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    Connexion().Fermer();
    const QByteArray avant = empreinte(FDossier.Chemin);
    const qsizetype dossiers = TxConnexion::Dossiers().size();
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString abime = FRacine->Racine() + QStringLiteral("_Sauvegardes/ABIME%1_20260402_090000.fbk").arg(++n);
        ConfigDeTest::Ecrire(abime, c.Octets);
        if (c.AvecEmpreinte)
            ConfigDeTest::Ecrire(abime + QStringLiteral(".sha256"), empreinteEcrite);
        const QString code = QStringLiteral("ABIME%1").arg(n);
        const QString refus = Refus([&] { TxSauvegardes::Restaurer(abime, code, QString()); });
        EXPECT_EQ(refus.toStdString(), QStringLiteral("Le fichier ABIME%1_20260402_090000.fbk est incomplet ou abîmé : %2 "
                                                      "Aucun dossier n'a été créé.")
                                           .arg(n)
                                           .arg(c.Raison)
                                           .toStdString());
        EXPECT_FALSE(QFileInfo::exists(FRacine->Racine() + code));
        EXPECT_EQ(TxConnexion::Dossiers().size(), dossiers);
    }
    EXPECT_EQ(empreinte(FDossier.Chemin), avant);
    Connexion().Ouvrir(FRacine->Params(FDossier.Chemin));
    EXPECT_EQ(ValeurDans(FDossier.Chemin), u"gardee");
}

// A backup stopped part-way is never listed nor taken as the last one: the
// server writes under ".fbk.partiel", renamed only once it has finished, and
// what a killed run left of the dossier goes at its next backup.
TEST_P(Sauvegardes, SauvegardeArreteeEnCoursDeRouteNeComptePas)
{
    QString premiere;
    {
        Horloge h(Le(2026, 3, 15, 14, 30, 12));
        premiere = TxSauvegardes::Sauvegarder(FDossier);
    }
    const QString rep = FRacine->Racine() + QStringLiteral("_Sauvegardes/");
    const auto noms = [&] {
        QStringList r;
        for (const TxSauvegardeInfo& i : TxSauvegardes::Lister())
            r << i.NomFichier;
        return r;
    };
    const QStringList avant = noms();
    ASSERT_EQ(avant, QStringList({"RIVURA_20260315_143012.fbk"}));

    // The service's progress fails in the middle of its output.
    {
        Horloge h(Le(2026, 3, 16, 9, 0, 0));
        int lignes = 0;
        EXPECT_THROW(TxSauvegardes::Sauvegarder(FDossier,
                                                [&](const QString&) {
                                                    if (++lignes == 5)
                                                        throw std::runtime_error("arrêt en cours de sauvegarde");
                                                }),
                     EZov);
        EXPECT_EQ(lignes, 5);
    }
    EXPECT_EQ(noms(), avant);
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("RIVURA_20260316_090000.fbk")));
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("RIVURA_20260316_090000.fbk.partiel")));
    DateHeure quand;
    ASSERT_TRUE(TxSauvegardes::DerniereSauvegarde(QStringLiteral("RIVURA"), quand));
    EXPECT_EQ(quand, DateHeure::Depuis(2026, 3, 15, 14, 30, 12));

    // What a killed program leaves: the first half of a backup, newer than
    // the complete one; another dossier's partial file is not this run's.
    QFile complete(premiere);
    ASSERT_TRUE(complete.open(QIODevice::ReadOnly));
    const QByteArray moitie = complete.read(complete.size() / 2);
    ConfigDeTest::Ecrire(rep + QStringLiteral("RIVURA_20260317_080000.fbk.partiel"), moitie);
    ConfigDeTest::Ecrire(rep + QStringLiteral("AUTRE_20260317_080000.fbk.partiel"), moitie);
    EXPECT_EQ(noms(), avant);
    ASSERT_TRUE(TxSauvegardes::DerniereSauvegarde(QStringLiteral("RIVURA"), quand));
    EXPECT_EQ(quand, DateHeure::Depuis(2026, 3, 15, 14, 30, 12));
    {
        Horloge h(Le(2026, 3, 18, 8, 0, 0));
        TxSauvegardes::Sauvegarder(FDossier);
    }
    EXPECT_EQ(noms(), QStringList({"RIVURA_20260318_080000.fbk", "RIVURA_20260315_143012.fbk"}));
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("RIVURA_20260317_080000.fbk.partiel")));
    EXPECT_TRUE(QFileInfo::exists(rep + QStringLiteral("AUTRE_20260317_080000.fbk.partiel")));
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("RIVURA_20260318_080000.fbk.partiel")));
    // The program's next start takes away what any killed backup left.
    EXPECT_EQ(TxSauvegardes::RetirerPartiellesInterrompues(), QStringList{rep + QStringLiteral("AUTRE_20260317_080000.fbk.partiel")});
    EXPECT_FALSE(QFileInfo::exists(rep + QStringLiteral("AUTRE_20260317_080000.fbk.partiel")));
    EXPECT_EQ(noms(), QStringList({"RIVURA_20260318_080000.fbk", "RIVURA_20260315_143012.fbk"}));
}

// Two backups of one dossier at once: the second is refused before it
// touches anything, the first's file in progress included, and the first
// ends whole; the file keeps the dossier file's mode, not the umask's.
TEST_P(Sauvegardes, UneSeuleSauvegardeDuDossierALaFois)
{
    const QString rep = FRacine->Racine() + QStringLiteral("_Sauvegardes/");
    Horloge h(Le(2026, 3, 15, 14, 30, 12));
    std::mutex m;
    std::condition_variable cv;
    bool commencee = false, reprendre = false;
    QString premiere, echec;
    std::thread premier([&] {
        try {
            premiere = TxSauvegardes::Sauvegarder(FDossier, [&](const QString&) {
                std::unique_lock<std::mutex> l(m);
                commencee = true;
                cv.notify_all();
                cv.wait(l, [&] { return reprendre; });
            });
        } catch (const std::exception& e) {
            echec = QString::fromUtf8(e.what());
        }
        std::lock_guard<std::mutex> l(m);
        commencee = true;
        cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return commencee; });
    }
    const QString enCours = rep + QStringLiteral("RIVURA_20260315_143012.fbk.partiel");
    // A server writes the file on its own thread, maybe after its first line
    // of progress: on a loaded machine it comes a moment later.
    EXPECT_TRUE(Attendre([&] { return QFileInfo::exists(enCours); }, 10000, 50));
    TxDossier memeDossier = FDossier;
    memeDossier.Code = QStringLiteral("Rivura");
    EXPECT_EQ(Refus([&] { TxSauvegardes::Sauvegarder(memeDossier); }),
              u"Une sauvegarde de ce dossier est déjà en cours sur ce poste.");
    EXPECT_TRUE(QFileInfo::exists(enCours));
    // Another program starting meanwhile leaves the one in progress.
    EXPECT_TRUE(TxSauvegardes::RetirerPartiellesInterrompues().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(enCours));
    {
        std::lock_guard<std::mutex> l(m);
        reprendre = true;
        cv.notify_all();
    }
    premier.join();
    ASSERT_TRUE(echec.isEmpty()) << echec.toStdString();
    EXPECT_EQ(premiere, rep + QStringLiteral("RIVURA_20260315_143012.fbk"));
    EXPECT_FALSE(QFileInfo::exists(enCours));
    struct stat base {}, sauvegarde {};
    ASSERT_EQ(::stat(QFile::encodeName(FDossier.Chemin).constData(), &base), 0);
    ASSERT_EQ(::stat(QFile::encodeName(premiere).constData(), &sauvegarde), 0);
    EXPECT_EQ(sauvegarde.st_mode & 07777, base.st_mode & 0660);
    EXPECT_EQ(sauvegarde.st_mode & S_IRWXO, 0u);
    // Once the first has ended, the next one runs; the list holds backups only.
    TxDossier autreHeure = FDossier;
    Horloge apres(Le(2026, 3, 15, 15, 0, 0));
    EXPECT_NO_THROW(TxSauvegardes::Sauvegarder(autreHeure));
    EXPECT_EQ(TxSauvegardes::Lister().size(), 2);
}

// Two backups within one second (an upgrade's "before" backup, then another
// one): the second never replaces the first, it takes a suffix; both are
// listed as the dossier's, at their second.
TEST_P(Sauvegardes, DeuxSauvegardesDansLaMemeSecondeLaissentDeuxFichiers)
{
    const QString rep = FRacine->Racine() + QStringLiteral("_Sauvegardes/");
    Horloge h(Le(2026, 3, 15, 14, 30, 12));
    const QString premiere = TxSauvegardes::Sauvegarder(FDossier);
    const qint64 taille = QFileInfo(premiere).size();
    const QString seconde = TxSauvegardes::Sauvegarder(FDossier);
    const QString troisieme = TxSauvegardes::Sauvegarder(FDossier);
    EXPECT_EQ(premiere, rep + QStringLiteral("RIVURA_20260315_143012.fbk"));
    EXPECT_EQ(seconde, rep + QStringLiteral("RIVURA_20260315_143012-2.fbk"));
    EXPECT_EQ(troisieme, rep + QStringLiteral("RIVURA_20260315_143012-3.fbk"));
    EXPECT_EQ(QFileInfo(premiere).size(), taille);
    const QVector<TxSauvegardeInfo> l = TxSauvegardes::Lister();
    ASSERT_EQ(l.size(), 3);
    for (const TxSauvegardeInfo& i : l) {
        EXPECT_EQ(i.CodeDossier, u"RIVURA") << i.NomFichier.toStdString();
        EXPECT_EQ(i.Horodate, DateHeure::Depuis(2026, 3, 15, 14, 30, 12)) << i.NomFichier.toStdString();
        EXPECT_GT(i.Taille, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(premiere + QStringLiteral(".partiel")));
    // Each has its own digest, and a deleted backup takes it along.
    ASSERT_TRUE(QFileInfo::exists(troisieme + QStringLiteral(".sha256")));
    TxSauvegardes::Supprimer(troisieme);
    EXPECT_FALSE(QFileInfo::exists(troisieme));
    EXPECT_FALSE(QFileInfo::exists(troisieme + QStringLiteral(".sha256")));
    EXPECT_TRUE(QFileInfo::exists(seconde + QStringLiteral(".sha256")));
    // Each one restores on its own.
    EXPECT_EQ(ValeurDans(TxSauvegardes::Restaurer(premiere, QStringLiteral("UNE"), QString()).Chemin), u"gardee");
    EXPECT_EQ(ValeurDans(TxSauvegardes::Restaurer(seconde, QStringLiteral("DEUX"), QString()).Chemin), u"gardee");
}

// What stands at the name of the file in progress is never written through.
TEST(InfosSauvegarde, UnLienALaPlaceDuFichierEnCoursEstRefuse)
{
    RacineDeTest racine;
    const TxDossier d = racine.Creer(QStringLiteral("RIVURA"), QStringLiteral("Garage"));
    const QString rep = racine.Racine() + QStringLiteral("_Sauvegardes/");
    QDir().mkpath(rep);
    const QString ailleurs = racine.Config().Libre() + QStringLiteral("/ailleurs.fbk");
    ASSERT_TRUE(QFile::link(ailleurs, rep + QStringLiteral("RIVURA_20260315_143012.fbk.partiel")));
    Horloge h(Le(2026, 3, 15, 14, 30, 12));
    const QString s = Refus([&] { TxSauvegardes::Sauvegarder(d); });
    EXPECT_TRUE(s.startsWith(QStringLiteral("La sauvegarde de RIVURA a échoué : "))) << s.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ailleurs));
}

TEST_P(Sauvegardes, ArchivesDuDossier)
{
    Horloge h(Le(2025, 3, 5, 10, 0, 0));
    TxDossier origine = FDossier;
    origine.Code = QStringLiteral("RIVURA1");
    EXPECT_EQ(TxArchivesDossier::CodeLibre(origine.Code, Le(2025, 3, 5)), u"RIVURA1_A20250305");
    QStringList progres;
    const TxDossier a1 = TxArchivesDossier::Archiver(origine, QStringLiteral("   "), [&](const QString& l) { progres << l; });
    EXPECT_EQ(a1.Code, u"RIVURA1_A20250305");
    EXPECT_EQ(a1.Nom, u"Garage Rivura - archive du 05/03/2025");
    EXPECT_TRUE(a1.Archive);
    EXPECT_EQ(a1.Origine, u"RIVURA1");
    ASSERT_EQ(progres.size(), 4);
    EXPECT_EQ(progres[0], u"Sauvegarde du dossier RIVURA1…");
    EXPECT_EQ(progres[2], u"Restauration dans le dossier d'archive RIVURA1_A20250305…");
    EXPECT_EQ(progres[3], u"Archive prête : RIVURA1_A20250305 (Garage Rivura - archive du 05/03/2025). Elle s'ouvre depuis l'écran "
                          u"de connexion, en lecture seule.");
    EXPECT_EQ(TxArchivesDossier::CodeLibre(origine.Code, Le(2025, 3, 5)), u"RIVURA1_A20250305_2");
    QDir().mkpath(FRacine->Racine() + QStringLiteral("RIVURA1_A20250305_2"));
    EXPECT_EQ(TxArchivesDossier::CodeLibre(QStringLiteral(" RIVURA1 "), Le(2025, 3, 5)), u"RIVURA1_A20250305_3");

    const QVector<TxDossier> liste = TxArchivesDossier::Lister(QStringLiteral("rivura1"));
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].Code, u"RIVURA1_A20250305");
    EXPECT_EQ(liste[0].ArchiveLe, DateHeure::Depuis(2025, 3, 5, 10, 0, 0));
    EXPECT_TRUE(TxArchivesDossier::Lister(QStringLiteral("AUTRE")).isEmpty());
    EXPECT_EQ(TxArchivesDossier::Lister(QString()).size(), 1);
    EXPECT_EQ(ValeurDans(a1.Chemin), u"gardee");

    TxDossier sansCode = origine;
    sansCode.Code = QStringLiteral(" ");
    EXPECT_EQ(Refus([&] { TxArchivesDossier::Archiver(sansCode, QString()); }),
              u"Le dossier ouvert n'est pas un dossier de la racine des données : il ne peut pas être archivé.");
}

// The engine that reads the backup falls over: only its child goes. The
// person hears one sentence, nothing of the new dossier stays (neither its
// place nor its hidden folder), and the same restore then succeeds. With a
// server, a backup without digest is read by that child first: the server
// never sees it.
TEST_P(Sauvegardes, UnMoteurQuiTombeNeLaisseRien)
{
    QString fichier;
    {
        Horloge h(Le(2026, 4, 3, 8, 0, 0));
        fichier = TxSauvegardes::Sauvegarder(FDossier);
    }
    ASSERT_TRUE(QFile::remove(fichier + QStringLiteral(".sha256")));
    const QStringList avant = QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    int enfants = 0;
    fb::SurMoteurIsoleLance = [&](qint64 pid) {
        ++enfants;
        ::kill(pid_t(pid), SIGSEGV);
    };
    const QString refus = Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("TOMBE"), QString()); });
    fb::SurMoteurIsoleLance = nullptr;
    EXPECT_EQ(enfants, 1);
    EXPECT_EQ(refus, QStringLiteral("La sauvegarde RIVURA_20260403_080000.fbk est abîmée : le moteur de la base s'est arrêté en la "
                                    "lisant. Aucun dossier n'a été créé."));
    QStringList apres = QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The lock the creations of the root share is all that may have come.
    apres.removeAll(QStringLiteral(".en-creation.verrou"));
    EXPECT_EQ(apres, avant);
    const TxDossier d = TxSauvegardes::Restaurer(fichier, QStringLiteral("TOMBE"), QString());
    EXPECT_EQ(ValeurDans(d.Chemin), u"gardee");
}

// The child stopped on the way while the backup is as it was written: the
// restore says it stopped and to start it again, never that the backup is
// damaged (a garage would throw its only good one away), nor that a server
// is lost where none is used; nothing stays of the new dossier, and the
// same restore then succeeds. Without a digest, a child killed says so too.
// A stop that comes once its engine is up (its first line said) is told the
// same: the child stops its engine in order, then ends by that signal, and
// leaves none of the files its engine shares with every process of the
// machine, as a clean end (a mutex of one, left held by a dead process,
// hangs every later attachment).
TEST_P(Sauvegardes, UneRestaurationArreteeNeMetPasEnCauseUneBonneSauvegarde)
{
    if (GetParam() == ModeBase::Serveur)
        GTEST_SKIP() << "une sauvegarde avec son empreinte va au serveur sans enfant";
    QString fichier;
    {
        Horloge h(Le(2026, 4, 5, 8, 0, 0));
        fichier = TxSauvegardes::Sauvegarder(FDossier);
    }
    const QString nom = QFileInfo(fichier).fileName();
    const QStringList avant = QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    struct Cas {
        int Signal;
        bool Empreinte;
        bool MoteurLance = false;
    };
    for (const Cas c : {Cas{SIGKILL, true}, Cas{SIGSEGV, true}, Cas{SIGTERM, true}, Cas{SIGKILL, false}, Cas{SIGTERM, true, true},
                        Cas{SIGINT, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.Signal << (c.MoteurLance ? " moteur lancé" : ""));
        if (!c.Empreinte) {
            ASSERT_TRUE(QFile::rename(fichier + QStringLiteral(".sha256"), fichier + QStringLiteral(".sha256.de-cote")));
        }
        pid_t enfant = 0;
        bool arrete = false;
        fb::SurMoteurIsoleLance = [&](qint64 pid) {
            enfant = pid_t(pid);
            if (!c.MoteurLance)
                ::kill(enfant, c.Signal);
        };
        const auto ligne = [&](const QString&) {
            if (c.MoteurLance && enfant > 0 && !arrete)
                arrete = ::kill(enfant, c.Signal) == 0;
        };
        // The children's own lock folder: this process's engine keeps the one it started with.
        QTemporaryDir verrous;
        ASSERT_TRUE(verrous.isValid());
        QString refus;
        {
            const VariablePosee verrousDesEnfants("FIREBIRD_LOCK", verrous.path());
            refus = Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("ARRETE"), QString(), ligne); });
        }
        fb::SurMoteurIsoleLance = nullptr;
        QStringList restes = QDir(verrous.path()).entryList(QDir::Files | QDir::Hidden);
        restes.removeAll(QStringLiteral("fb_init"));
        // An end the child handles (TERM, INT) stops its engine in order. A
        // kill it cannot handle (KILL, SEGV) is sent once it runs: a loaded
        // machine may let its engine start first, whose shared files then
        // stay, as after any such kill.
        if (c.Signal == SIGTERM || c.Signal == SIGINT)
            EXPECT_EQ(restes, QStringList()) << "ce que le moteur de l'enfant partage est resté";
        if (c.MoteurLance) {
            EXPECT_TRUE(arrete) << "l'enfant n'a rien dit avant sa fin";
        }
        const QString attendu = QStringLiteral("La restauration dans ARRETE s'est arrêtée avant sa fin : le programme qui la faisait a "
                                               "été arrêté (signal %1). ")
                                    .arg(c.Signal)
            + (c.Empreinte ? QStringLiteral("La sauvegarde %1 n'est pas en cause : son empreinte est juste. ").arg(nom) : QString())
            + QStringLiteral("Relancez la restauration. Aucun dossier n'a été créé.");
        EXPECT_EQ(refus, attendu);
        EXPECT_FALSE(refus.contains(QStringLiteral("abîmé")));
        EXPECT_FALSE(refus.contains(QStringLiteral("serveur")));
        QStringList apres = QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        apres.removeAll(QStringLiteral(".en-creation.verrou"));
        EXPECT_EQ(apres, avant);
        if (!c.Empreinte) {
            ASSERT_TRUE(QFile::rename(fichier + QStringLiteral(".sha256.de-cote"), fichier + QStringLiteral(".sha256")));
        }
    }
    // A child that stops answering (its engine waiting forever on what it
    // read) is not waited for past its bound.
    const int silence = fb::SilenceMoteurIsoleMs;
    fb::SilenceMoteurIsoleMs = 2000;
    std::vector<pid_t> figes;
    fb::SurMoteurIsoleLance = [&](qint64 pid) {
        ::kill(pid_t(pid), SIGSTOP);
        figes.push_back(pid_t(pid));
    };
    const QString muet = Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("ARRETE"), QString()); });
    fb::SurMoteurIsoleLance = nullptr;
    fb::SilenceMoteurIsoleMs = silence;
    EXPECT_EQ(muet, QStringLiteral("La restauration dans ARRETE s'est arrêtée avant sa fin : le programme qui la faisait ne répondait "
                                   "plus. La sauvegarde %1 n'est pas en cause : son empreinte est juste. Relancez la restauration. "
                                   "Aucun dossier n'a été créé.")
                        .arg(nom));
    ASSERT_EQ(figes.size(), 1u);
    EXPECT_NE(::kill(figes[0], 0), 0) << "l'enfant figé vit encore";
    QStringList apres = QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    apres.removeAll(QStringLiteral(".en-creation.verrou"));
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(ValeurDans(TxSauvegardes::Restaurer(fichier, QStringLiteral("ARRETE"), QString()).Chemin), u"gardee");
}

// What a cut-off restore or creation left never keeps its code: a hidden
// folder whose process is gone is removed before the next one; the folder
// an earlier release left under the code itself (no marker, its database
// alone) is set aside, nothing destroyed, and the code restores again.
TEST_P(Sauvegardes, LesRestesDUneCoupureNeBloquentPas)
{
    QString fichier;
    {
        Horloge h(Le(2026, 4, 4, 8, 0, 0));
        fichier = TxSauvegardes::Sauvegarder(FDossier);
    }
    const QString racine = FRacine->Racine();
    ASSERT_TRUE(QDir().mkpath(racine + QStringLiteral(".COPIE.en-creation")));
    ConfigDeTest::Ecrire(racine + QStringLiteral(".COPIE.en-creation/COPIE.FDB"), QByteArray(5 << 20, 'x'));
    const TxDossier copie = TxSauvegardes::Restaurer(fichier, QStringLiteral("COPIE"), QString());
    EXPECT_EQ(ValeurDans(copie.Chemin), u"gardee");
    EXPECT_FALSE(QFileInfo::exists(racine + QStringLiteral(".COPIE.en-creation")));

    ASSERT_TRUE(QDir().mkpath(racine + QStringLiteral("RESTE")));
    ConfigDeTest::Ecrire(racine + QStringLiteral("RESTE/RESTE.FDB"), QByteArray(5 << 20, 'x'));
    EXPECT_TRUE(EstResteInterrompu(QStringLiteral("RESTE")));
    EXPECT_FALSE(EstResteInterrompu(QStringLiteral("COPIE"))) << "a dossier, with its marker";
    EXPECT_EQ(Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("RESTE"), QString()); }),
              u"Le dossier RESTE existe déjà : une restauration ne remplace jamais un dossier existant. Choisissez un autre code.");
    const QString cote = MettreDeCoteReste(QStringLiteral("RESTE"));
    EXPECT_TRUE(cote.startsWith(racine + QStringLiteral("_Supprimes/RESTE_"))) << cote.toStdString();
    EXPECT_EQ(QFileInfo(cote + QStringLiteral("/RESTE.FDB")).size(), 5 << 20);
    const TxDossier reste = TxSauvegardes::Restaurer(fichier, QStringLiteral("RESTE"), QString());
    EXPECT_EQ(ValeurDans(reste.Chemin), u"gardee");
    EXPECT_EQ(Refus([] { MettreDeCoteReste(QStringLiteral("RESTE")); }),
              u"Le dossier RESTE n'est pas le reste d'une restauration ou d'une création interrompue : on n'y touche pas.");
}

ZOV_INSTANCIER_MODES(Sauvegardes);

// A data root on a small disk of its own (a tmpfs mounted for the test,
// root only), and what fills it as a restore or a backup starts.
class DisquePlein : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "il faut être root pour monter un petit disque";
        FRacine = std::make_unique<RacineDeTest>();
        QProcess m;
        m.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=64m,mode=0755"), QStringLiteral("tmpfs"), FRacine->Racine()});
        if (!m.waitForFinished(30000) || m.exitStatus() != QProcess::NormalExit || m.exitCode() != 0) {
            FRacine.reset();
            GTEST_SKIP() << "un petit disque ne se monte pas ici : " << m.readAllStandardError().toStdString();
        }
        FMonte = true;
        FDossier = FRacine->Creer(QStringLiteral("rivura"), QStringLiteral("Garage Rivura"));
        Connexion().Ouvrir(FRacine->Params(FDossier.Chemin));
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.SAUVEGARDE', 'gardee')"));
        });
    }
    void TearDown() override
    {
        fb::SurMoteurIsoleLance = nullptr;
        Connexion().Fermer();
        if (FMonte) {
            QProcess u;
            u.start(QStringLiteral("umount"), {QStringLiteral("-l"), FRacine->Racine()});
            u.waitForFinished(30000);
        }
        FRacine.reset();
    }
    // The disk filled but for `laisse` bytes.
    void Remplir(qint64 laisse)
    {
        struct statvfs v {};
        ASSERT_EQ(::statvfs(QFile::encodeName(FRacine->Racine()).constData(), &v), 0);
        const qint64 libre = qint64(v.f_bavail) * qint64(v.f_frsize);
        QFile f(FRacine->Racine() + QStringLiteral("remplissage"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray bloc(1 << 20, 'r');
        for (qint64 n = 0; n + laisse < libre - bloc.size(); n += bloc.size())
            if (f.write(bloc) != bloc.size())
                break;
    }
    void Vider() { QFile::remove(FRacine->Racine() + QStringLiteral("remplissage")); }
    QStringList Contenu() const
    {
        QStringList l = QDir(FRacine->Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        l.removeAll(QStringLiteral(".en-creation.verrou"));
        l.removeAll(QStringLiteral("remplissage"));
        return l;
    }

    std::unique_ptr<RacineDeTest> FRacine;
    TxDossier FDossier;
    bool FMonte = false;
};

// A backup that fills the disk: its partial file removed, said with the room
// left, and the dossier as it was.
TEST_F(DisquePlein, UneSauvegardeQuiRemplitLeDisqueEstRetireeEtDite)
{
    fb::SurMoteurIsoleLance = [&](qint64) { Remplir(64 << 10); };
    Horloge h(Le(2026, 4, 6, 8, 0, 0));
    QString refus, brut;
    try {
        TxSauvegardes::Sauvegarder(FDossier);
    } catch (const Exception& e) {
        refus = e.Message();
        brut = ClasserEchec(e).Brut;
    }
    fb::SurMoteurIsoleLance = nullptr;
    SCOPED_TRACE(brut.toStdString());
    EXPECT_TRUE(refus.startsWith(QStringLiteral("Le disque de %1_Sauvegardes/ est plein : ").arg(FRacine->Racine())))
        << refus.toStdString();
    EXPECT_TRUE(refus.endsWith(QStringLiteral("La sauvegarde de rivura n'a pas été faite, et le dossier n'a pas changé : libérez de "
                                              "la place, puis recommencez.")))
        << refus.toStdString();
    EXPECT_TRUE(QDir(FRacine->Racine() + QStringLiteral("_Sauvegardes")).entryList({QStringLiteral("*.fbk*")}, QDir::Files | QDir::Hidden).isEmpty());
    Vider();
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.SAUVEGARDE'"), {}, QString()),
              QStringLiteral("gardee"));
    EXPECT_FALSE(TxSauvegardes::Sauvegarder(FDossier).isEmpty());
}

// A restore says the room it needs: seen before it starts from the backup's
// size, and met on the way (the disk filled as it starts); nothing is left
// of what it began, and once there is room it restores.
TEST_F(DisquePlein, UneRestaurationDitLaPlaceQuIlFaut)
{
    QString fichier;
    {
        Horloge h(Le(2026, 4, 6, 9, 0, 0));
        fichier = TxSauvegardes::Sauvegarder(FDossier);
    }
    const QStringList avant = Contenu();
    const QString debut = QStringLiteral("Le disque de %1 est plein : ").arg(FRacine->Racine());
    const QString fin = QStringLiteral(" Libérez de la place, puis relancez la restauration. Aucun dossier n'a été créé.");
    // Before: less room than about twice the backup.
    Remplir(4 << 20);
    int enfants = 0;
    fb::SurMoteurIsoleLance = [&](qint64) { ++enfants; };
    const QString avantDeCommencer = Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("PLEIN"), QString()); });
    EXPECT_TRUE(avantDeCommencer.startsWith(debut)) << avantDeCommencer.toStdString();
    EXPECT_TRUE(avantDeCommencer.contains(QStringLiteral(" Mo libres, il en faut environ "))) << avantDeCommencer.toStdString();
    EXPECT_TRUE(avantDeCommencer.endsWith(fin)) << avantDeCommencer.toStdString();
    EXPECT_EQ(enfants, 0);
    EXPECT_EQ(Contenu(), avant);
    Vider();
    // On the way: the disk fills as the child starts.
    fb::SurMoteurIsoleLance = [&](qint64) { Remplir(256 << 10); };
    const QString enRoute = Refus([&] { TxSauvegardes::Restaurer(fichier, QStringLiteral("PLEIN"), QString()); });
    fb::SurMoteurIsoleLance = nullptr;
    EXPECT_TRUE(enRoute.startsWith(debut)) << enRoute.toStdString();
    EXPECT_TRUE(enRoute.endsWith(fin)) << enRoute.toStdString();
    EXPECT_FALSE(enRoute.contains(QStringLiteral("abîmé")));
    EXPECT_EQ(Contenu(), avant);
    Vider();
    EXPECT_EQ(ValeurRestauree(TxSauvegardes::Restaurer(fichier, QStringLiteral("PLEIN"), QString()).Chemin), u"gardee");
}


// The start removes what dead builds left under the root, whatever their
// code, and keeps a live one; an earlier release's leftover is only one
// when nothing but the code's database lies in it and no dossier of the
// configuration stands on it.
TEST(InfosSauvegarde, RestesDesCreationsInterrompues)
{
    RacineDeTest racine;
    const QString r = racine.Racine();
    for (const char* nom : {".MORT.en-creation", ".VIVANT.en-creation"}) {
        ASSERT_TRUE(QDir().mkpath(r + QString::fromLatin1(nom)));
        ConfigDeTest::Ecrire(r + QString::fromLatin1(nom) + QStringLiteral("/X.FDB"), "x");
    }
    // The live build's lock, as its process holds it.
    const int vivant = ::open(QFile::encodeName(r + QStringLiteral(".VIVANT.en-creation")).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(vivant, 0);
    ASSERT_EQ(::flock(vivant, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(RetirerCreationsInterrompues(), QStringList{QStringLiteral(".MORT.en-creation")});
    EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral(".MORT.en-creation")));
    EXPECT_TRUE(QFileInfo::exists(r + QStringLiteral(".VIVANT.en-creation/X.FDB")));
    ::close(vivant);
    EXPECT_EQ(RetirerCreationsInterrompues(), QStringList{QStringLiteral(".VIVANT.en-creation")});

    const auto dossier = [&](const QString& code, const QStringList& fichiers) {
        QDir().mkpath(r + code);
        for (const QString& f : fichiers)
            ConfigDeTest::Ecrire(r + code + u'/' + f, "x");
    };
    dossier(QStringLiteral("VIDE"), {});
    dossier(QStringLiteral("SEUL"), {QStringLiteral("SEUL.FDB")});
    dossier(QStringLiteral("AUTRE"), {QStringLiteral("AUTRE.FDB"), QStringLiteral("notes.txt")});
    dossier(QStringLiteral("NOMME"), {QStringLiteral("NOMME.FDB"), QStringLiteral("dossier.ini")});
    dossier(QStringLiteral("CONFIG"), {QStringLiteral("CONFIG.FDB")});
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(),
                              QStringLiteral("[Base]\nChemin=%1CONFIG/CONFIG.FDB\n[Donnees]\nLocal=%1\n").arg(r));
    EXPECT_TRUE(EstResteInterrompu(QStringLiteral("VIDE")));
    EXPECT_TRUE(EstResteInterrompu(QStringLiteral("SEUL")));
    EXPECT_FALSE(EstResteInterrompu(QStringLiteral("AUTRE")));
    EXPECT_FALSE(EstResteInterrompu(QStringLiteral("NOMME")));
    EXPECT_FALSE(EstResteInterrompu(QStringLiteral("CONFIG")));
    EXPECT_FALSE(EstResteInterrompu(QStringLiteral("ABSENT")));
    EXPECT_FALSE(EstResteInterrompu(QStringLiteral("../SEUL")));
}


TEST(Archives, LibelleEtAnciennete)
{
    RacineDeTest racine;
    TxDossier a;
    EXPECT_FALSE(TxArchivesDossier::Recente(a));
    Horloge h(Le(2035, 1, 1, 12, 0, 0));
    a.ArchiveLe = DateHeure::Depuis(QDateTime(QDate(2035, 1, 1), QTime(12, 0)).addDays(-3652));
    EXPECT_TRUE(TxArchivesDossier::Recente(a));
    a.ArchiveLe = DateHeure::Depuis(QDateTime(QDate(2035, 1, 1), QTime(12, 0)).addDays(-3653));
    EXPECT_FALSE(TxArchivesDossier::Recente(a));
    ConfigDeTest::EcrireTexte(racine.Config().ConfigCommune(), QStringLiteral("[Base]\nChemin=\n"));
    EXPECT_EQ(TxArchivesDossier::CodeLibre(QStringLiteral("X"), Le(2025, 3, 5)), u"X_A20250305");
}

} // namespace
