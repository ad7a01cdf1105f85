// Installers: download from a peer, digest and signature verdicts (a CA and
// two makers' certificates made by openssl at test time), the newest ready
// installer and the start from a checked private copy.
#include "maintenance/EcransAdministration.h"
#include "maintenance/Installateurs.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/maintenance/PkiDeTest.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Attente.h"
#include "tests/support/Versions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Installateurs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pki::Instance().Ok()) << "openssl n'a pas fait les certificats";
        Editeur(Pki::Instance().Chemin(u"zov.crt"_qs));
    }
    void Editeur(const QString& certificat) { FAncre.NommerEditeur(certificat); }
    // An installer of the shared folder: content, sidecar, signature.
    QString Poser(const QString& nom, const QByteArray& contenu, const QString& signataire = u"zov"_qs, bool empreinte = true)
    {
        const QString c = FPartage.filePath(nom);
        ConfigDeTest::Ecrire(c, contenu);
        if (empreinte)
            TxMiseAJour::EcrireEmpreinte(c, Sha(contenu));
        if (!signataire.isEmpty())
            EXPECT_TRUE(Pki::Instance().Signer(c, signataire));
        return c;
    }

    ConfigDeTest FConfig;
    AncreDeTest FAncre;
    QTemporaryDir FPartage;
};

TEST_F(Installateurs, Verdicts)
{
    const QByteArray contenu("installateur\n");
    struct Cas {
        QString Signataire;
        bool Empreinte;
        bool Change;
        const char16_t* Message;
        bool Pret;
    };
    const Cas cas[] = {
        {u"zov"_qs, true, false, u"empreinte vérifiée, signé par Zov Ravovuvovori", true},
        {u"autre"_qs, true, false, u"empreinte vérifiée, SIGNÉ PAR UN AUTRE : Autre Éditeur", false},
        {QString(), true, false, u"empreinte vérifiée, NON SIGNÉ : refusé", false},
        {u"zov"_qs, true, true, u"EMPREINTE DIFFÉRENTE de celle annoncée : fichier à refaire, NON SIGNÉ : refusé", false},
        {u"zov"_qs, false, false, u"empreinte inconnue : téléchargez-le depuis cet écran, signé par Zov Ravovuvovori", false},
    };
    for (const Cas& c : cas) {
        const QString f = Poser(u"ZovRivura-1.4-installation.exe"_qs, contenu, c.Signataire, c.Empreinte);
        if (c.Signataire.isEmpty())
            QFile::remove(f + QStringLiteral(".sig"));
        if (!c.Empreinte)
            QFile::remove(f + QStringLiteral(".sha256"));
        if (c.Change) {
            QFile g(f);
            ASSERT_TRUE(g.open(QIODevice::Append));
            g.write("x");
        }
        const TxEtatFichier e = TxMiseAJour::Examiner(f, QString());
        EXPECT_EQ(e.Message, QString::fromUtf16(c.Message));
        EXPECT_EQ(e.Pret, c.Pret) << e.Message.toStdString();
    }
    // Without the maker's certificate nothing is ready, even well signed.
    const QString f = Poser(u"ZovRivura-1.4-installation.exe"_qs, contenu);
    ASSERT_TRUE(TxMiseAJour::Examiner(f, Sha(contenu)).Pret);
    Editeur(QString());
    const TxEtatFichier e = TxMiseAJour::Examiner(f, Sha(contenu));
    EXPECT_FALSE(e.Pret);
    EXPECT_EQ(e.Message, u"empreinte vérifiée, aucun certificat d'éditeur n'est réglé : refusé");
    // A broken signature reads as none.
    Editeur(Pki::Instance().Chemin(u"zov.crt"_qs));
    ConfigDeTest::Ecrire(f + QStringLiteral(".sig"), "pas une signature");
    EXPECT_EQ(TxMiseAJour::Examiner(f, QString()).Message, u"empreinte vérifiée, NON SIGNÉ : refusé");
    EXPECT_EQ(TxMiseAJour::Examiner(f + QStringLiteral(".absent"), QString()).Message, u"Le fichier n'est pas là.");

    ConfigDeTest::Ecrire(f + QStringLiteral(".sha256"), Sha(contenu).toUpper().toLatin1() + " ZovRivura-1.4-installation.exe\r\n");
    EXPECT_EQ(TxMiseAJour::LireEmpreinte(f), Sha(contenu));
}

TEST_F(Installateurs, FichierPretEtNoms)
{
    Poser(u"ZovRivura-9.4-installation.exe"_qs, "a");
    const QString cinq = Poser(u"ZovRivura-9.5-installation.exe"_qs, "b");
    ConfigDeTest::Ecrire(cinq + QStringLiteral(".sha256"), QByteArray(64, '0') + "\r\n");
    Poser(u"ZovRivura-1.3.2-installation.exe"_qs, "c");
    Poser(u"ZovRivura-9.4-beta-installation.exe"_qs, "d");
    TxEtatFichier e;
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), e), FPartage.filePath(u"ZovRivura-9.4-installation.exe"_qs));
    EXPECT_TRUE(e.Pret);
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path() + QStringLiteral("/absent"), e), QString());
    EXPECT_FALSE(e.Existe);

    struct Cas {
        const char16_t* Nom;
        const char16_t* Version;
    };
    for (const Cas& c : {Cas{u"zovrivura-1.4-INSTALLATION.exe", u"1.4"}, Cas{u"/a/b:ZovRivura-2.0.1-installation.exe", u"2.0.1"},
                         Cas{u"ZovRivura-1.4-beta-installation.exe", u""}, Cas{u"ZovRivura--installation.exe", u""},
                         Cas{u"Autre-1.4-installation.exe", u""}, Cas{u"zovrivura_1.4.1_amd64.deb", u"1.4.1"},
                         Cas{u"/srv/maj/ZovRivura_2.0_arm64.DEB", u"2.0"}, Cas{u"zovrivura_1.4_.deb", u""},
                         Cas{u"zovrivura__amd64.deb", u""}, Cas{u"zovrivura_1.4-beta_amd64.deb", u""},
                         Cas{u"zovrivura_1.4_amd64_x.deb", u""}, Cas{u"zovrivura_1.4.deb", u""}, Cas{u"autre_1.4_amd64.deb", u""}})
        EXPECT_EQ(TxMiseAJour::VersionDuFichier(QString::fromUtf16(c.Nom)), QString::fromUtf16(c.Version));

    TxInfoVersion i;
    i.Fichier = u"x\\y:ZovRivura-1.4-installation.exe"_qs;
    EXPECT_EQ(TxMiseAJour::CheminDans(i, u"/srv/maj"_qs), u"/srv/maj/ZovRivura-1.4-installation.exe");
    i.Fichier = u"x/../../evil"_qs;
    EXPECT_EQ(TxMiseAJour::CheminDans(i, u"/srv/maj"_qs), QString());
    EXPECT_EQ(TxMiseAJour::LigneCommandeSilencieuse(u"/m/Z.exe"_qs),
              u"\"/m/Z.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS");
    EXPECT_EQ(TxMiseAJour::LigneCommandeSilencieuse(u"/m/zovrivura_1.5_amd64.deb"_qs),
              u"apt-get install -y \"/m/zovrivura_1.5_amd64.deb\"");
}

// A package of the shared folder at this workstation's version or below,
// ready as it may be, is never offered: the screen says this one has it.
TEST_F(Installateurs, SeulUnPaquetPlusHautQueCePosteEstPropose)
{
    Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionIci()), "!<arch>\nici");
    Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionPrecedente()), "!<arch>\navant");
    TxEtatFichier e;
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), e), QString());
    EXPECT_FALSE(e.Pret);
    EXPECT_EQ(TxMiseAJour::VersionPartagee(FPartage.path()), VersionIci());

    TxEntreesMiseAJour entrees;
    entrees.Verifiee = true;
    entrees.VersionPartagee = TxMiseAJour::VersionPartagee(FPartage.path());
    const TxEcranMiseAJour ecran = CalculerEcranMiseAJour(entrees);
    EXPECT_EQ(ecran.Fichier, QStringLiteral("Le dossier partagé n'a que la %1. Ce poste a déjà la version %1 : rien à installer.")
                                 .arg(VersionIciAffichee()));
    EXPECT_FALSE(ecran.Installer);
    EXPECT_FALSE(ecran.Recuperer);

    // One above: offered, and the screen installs it.
    const QString suivant = Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionSuivante()), "!<arch>\nsuivant");
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), e), suivant);
    EXPECT_TRUE(e.Pret);
}

// The Debian package is one of the installers: the newest ready one, its
// checked copy handed to the system's package installer.
TEST_F(Installateurs, PaquetDebianRemisAuSysteme)
{
    // The versions follow this program's, so that the test passes as each release raises it.
    const QString suivante = VersionSuivante();
    const QStringList p = suivante.split(u'.');
    const QString apres = QStringLiteral("%1.%2").arg(p.value(0)).arg(p.value(1).toInt() + 1);
    Poser(QStringLiteral("ZovRivura-%1-installation.exe").arg(VersionIciAffichee()), "a");
    const QString paquet = Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(suivante), "!<arch>\ndebian-binary");
    Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(apres), "non signé", QString());
    TxEtatFichier e;
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), e), paquet);

    QTemporaryDir sortie;
    const QString marque = sortie.filePath(u"arguments.txt"_qs);
    const QString installateur = sortie.filePath(u"installateur"_qs);
    // Written aside, then renamed: the test never reads half the list.
    const QByteArray m = QFile::encodeName(marque);
    ConfigDeTest::Ecrire(installateur, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m + ".tmp' && mv '" + m + ".tmp' '" + m + "'\n");
    QFile::setPermissions(installateur, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TxMiseAJour::DefinirInstallateurPaquets(installateur, {u"apt-get"_qs, u"install"_qs, u"-y"_qs});
    QString erreur;
    const bool lance = TxMiseAJour::Lancer(paquet, erreur);
    TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
    ASSERT_TRUE(lance) << erreur.toStdString();
    ASSERT_TRUE(Attendre([&] { return QFileInfo(marque).size() > 0; }));
    const QStringList arguments = QString::fromLocal8Bit(ConfigDeTest::Lire(marque)).trimmed().split(u'\n');
    ASSERT_EQ(arguments.size(), 4) << arguments.join(u' ').toStdString();
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{u"apt-get"_qs, u"install"_qs, u"-y"_qs}));
    // The private checked copy, never the shared file.
    EXPECT_NE(arguments[3], paquet);
    EXPECT_TRUE(arguments[3].endsWith(QStringLiteral("/zovrivura_%1_amd64.deb").arg(suivante))) << arguments[3].toStdString();
    EXPECT_EQ(ConfigDeTest::Lire(arguments[3]), QByteArray("!<arch>\ndebian-binary"));
    QDir(QFileInfo(arguments[3]).absolutePath()).removeRecursively();

    // A machine without pkexec: said in French, naming what to install.
    TxMiseAJour::DefinirInstallateurPaquets(sortie.filePath(u"absent/pkexec"_qs), {u"apt-get"_qs});
    EXPECT_FALSE(TxMiseAJour::Lancer(paquet, erreur));
    TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
    EXPECT_EQ(erreur, sortie.filePath(u"absent/pkexec"_qs) + u" est introuvable : sans lui, le paquet ne peut pas être installé avec "
                                                            u"l'autorisation d'un administrateur. Installez le paquet pkexec."_qs);

    // Changed in the shared folder after its check: refused, nothing is handed over.
    QFile::remove(marque);
    ConfigDeTest::Ecrire(paquet, "autre");
    EXPECT_FALSE(TxMiseAJour::Lancer(paquet, erreur));
    EXPECT_TRUE(erreur.contains(u"EMPREINTE DIFFÉRENTE")) << erreur.toStdString();
    EXPECT_FALSE(QFile::exists(marque));
}

TEST_F(Installateurs, Telechargement)
{
    TxPairHttp pair;
    QByteArray corps(1000000, 'z');
    pair.Repondre(200, corps);
    pair.RepondreA("/ZovRivura-1.4-installation.exe.sig", 404, "");
    TxInfoVersion i;
    i.Fichier = u"ZovRivura-1.4-installation.exe"_qs;
    i.Adresse = pair.Adresse() + QStringLiteral("/ZovRivura-1.4-installation.exe");
    i.Sha256 = Sha(corps);
    const QString cible = FPartage.filePath(i.Fichier);
    ConfigDeTest::Ecrire(cible + QStringLiteral(".partiel"), "reste d'un essai");

    QVector<qint64> progres;
    bool fini = false;
    QString erreur = u"?"_qs;
    TxMiseAJour::Telecharger(i, FPartage.path(), [&](qint64 recus, qint64) { progres << recus; }, [&](const QString& e) {
        erreur = e;
        fini = true;
    });
    ASSERT_TRUE(Attendre([&] { return fini; }));
    EXPECT_EQ(erreur, QString());
    EXPECT_EQ(ConfigDeTest::Lire(cible), corps);
    EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel")));
    EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".sig"))); // none offered: no error
    EXPECT_EQ(QFileInfo(cible + QStringLiteral(".sha256")).size(), 66);
    ASSERT_FALSE(progres.isEmpty());
    EXPECT_EQ(progres.back(), corps.size());
    for (qsizetype k = 1; k + 1 < progres.size(); ++k)
        EXPECT_GE(progres[k] - progres[k - 1], 262144);

    struct Cas {
        qint64 Octets;
        int Statut;
        QString Fichier;
        const char16_t* Erreur;
    };
    const Cas cas[] = {
        {corps.size() + 1, 200, i.Fichier, u"Le fichier reçu n'a pas la taille annoncée : il est incomplet."},
        {0, 404, i.Fichier, u"Le site répond 404."},
        {0, 200, u"x/../../evil"_qs, u"Le nom du fichier annoncé n'est pas celui d'un installateur : rien n'est téléchargé."},
    };
    for (const Cas& c : cas) {
        QFile::remove(cible);
        pair.Repondre(c.Statut, corps);
        TxInfoVersion j = i;
        j.Octets = c.Octets;
        j.Fichier = c.Fichier;
        QString e;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(j, FPartage.path(), e), QString());
        EXPECT_EQ(e, QString::fromUtf16(c.Erreur));
        EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel")));
        EXPECT_FALSE(QFile::exists(cible));
    }
    EXPECT_EQ(QDir(FPartage.path()).entryList({u"*evil*"_qs}, QDir::Files).size(), 0);
    // A file of the announced size whose digest is not the announced one
    // never lands in the shared folder.
    {
        QFile::remove(cible);
        QFile::remove(cible + QStringLiteral(".sha256"));
        QByteArray autre = corps;
        autre[500] = 'y';
        pair.Repondre(200, autre);
        TxInfoVersion j = i;
        j.Octets = autre.size();
        QString e;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(j, FPartage.path(), e), QString());
        EXPECT_EQ(e, u"Le fichier reçu n'a pas l'empreinte annoncée : il n'est pas gardé. Téléchargez-le de nouveau ; s'il "
                     u"diffère encore, il n'est pas celui de l'éditeur."_qs);
        EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel")));
        EXPECT_FALSE(QFile::exists(cible));
        EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".sha256")));
    }
    // A file larger than announced stops at the announced size: nothing kept.
    {
        QFile::remove(cible);
        pair.Repondre(200, corps);
        TxInfoVersion j = i;
        j.Octets = corps.size() - 1;
        QString e;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(j, FPartage.path(), e), QString());
        EXPECT_EQ(e, QStringLiteral("La réponse de http://127.0.0.1:%1 dépasse 976 Ko : le transfert a été arrêté.").arg(pair.Port()));
        EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel")));
        EXPECT_FALSE(QFile::exists(cible));
    }
    pair.Arreter();
    QString e;
    EXPECT_EQ(TxMiseAJour::TelechargerIci(i, FPartage.path(), e), QString());
    EXPECT_FALSE(e.isEmpty());
}

TEST_F(Installateurs, LancementDepuisUneCopieVerifiee)
{
    QTemporaryDir sortie;
    const QString marque = sortie.filePath(u"lance.txt"_qs);
    const QByteArray script = "#!/bin/sh\necho \"$0\" > '" + QFile::encodeName(marque) + "'\n";
    const QString f = Poser(u"ZovRivura-1.4-installation.exe"_qs, script);
    QString erreur;
    ASSERT_TRUE(TxMiseAJour::Lancer(f, erreur)) << erreur.toStdString();
    ASSERT_TRUE(Attendre([&] { return QFileInfo(marque).size() > 0; }));
    const QString copie = QString::fromLocal8Bit(ConfigDeTest::Lire(marque)).trimmed();
    EXPECT_NE(copie, f);
    EXPECT_TRUE(copie.endsWith(u"/ZovRivura-1.4-installation.exe"));
    EXPECT_EQ(QFileInfo(QFileInfo(copie).absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    QDir(QFileInfo(copie).absolutePath()).removeRecursively();
    QFile::remove(marque);

    // Examined, then changed in the shared folder: refused, nothing runs.
    ASSERT_TRUE(TxMiseAJour::Examiner(f, QString()).Pret);
    ConfigDeTest::Ecrire(f, script + "echo pirate\n");
    EXPECT_FALSE(TxMiseAJour::Lancer(f, erreur));
    EXPECT_TRUE(erreur.contains(u"EMPREINTE DIFFÉRENTE")) << erreur.toStdString();
    EXPECT_FALSE(TxMiseAJour::Lancer(f + QStringLiteral(".absent"), erreur));
    EXPECT_EQ(erreur, QStringLiteral("Fichier introuvable : ") + f + QStringLiteral(".absent"));

    TxMiseAJour::InstallerALaSortie(f + QStringLiteral(".absent"));
    EXPECT_EQ(TxMiseAJour::InstallateurEnAttente(), f + QStringLiteral(".absent"));
    EXPECT_FALSE(TxMiseAJour::LancerSiDemande());
    EXPECT_EQ(TxMiseAJour::InstallateurEnAttente(), QString());
    EXPECT_FALSE(QFile::exists(marque));
}

} // namespace
