// A member of the garage's group, who writes the shared data root and the
// common configuration, against what the administrator runs: a row per
// attack, each asserting what reached the disk and what was handed to the
// system's package installer (a recorder in place of pkexec).
#include "core/Connexion.h"
#include "core/ReglagesSysteme.h"
#include "maintenance/Installateurs.h"
#include "tests/maintenance/PkiDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

const QByteArray Victime("le fichier de l'administrateur\n");

// Everything under a folder, links shown as such.
QStringList Contenu(QString dossier)
{
    if (dossier.endsWith(u'/'))
        dossier.chop(1);
    QStringList l;
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        l << c.mid(dossier.size()) + (QFileInfo(c).isSymLink() ? QStringLiteral(" (lien)") : QString());
    }
    l.sort();
    return l;
}

// Runs statements on a database of the test's (a model's copy).
void Executer(const QString& base, const QStringList& sql)
{
    TxParamsConnexion p;
    p.Chemin = base;
    TxConnexion c;
    c.Ouvrir(p);
    for (const QString& s : sql)
        c.DansTransaction([&] { c.Executer(s); });
    c.Fermer();
}

bool ATable(const QString& base, const QString& table)
{
    TxParamsConnexion p;
    p.Chemin = base;
    TxConnexion c;
    c.Ouvrir(p);
    const bool oui = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table}, 0) > 0;
    c.Fermer();
    return oui;
}

class MembresHostiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Pki::Instance().Ok()) << "openssl n'a pas fait les certificats";
        FAncre.NommerEditeur(Pki::Instance().Chemin(u"zov.crt"_qs));
        FPartage = TxConnexion::DossierMiseAJour();
        FVictime = FAilleurs.filePath(u"victime"_qs);
        ConfigDeTest::Ecrire(FVictime, Victime);
        // The recorder in place of pkexec: the arguments it was handed,
        // written aside then renamed, so the test never reads half a list.
        FRemis = FSortie.filePath(u"remis.txt"_qs);
        const QString enregistreur = FSortie.filePath(u"pkexec"_qs);
        const QByteArray m = QFile::encodeName(FRemis);
        // The copy it was given goes once it ends: it keeps one aside.
        ConfigDeTest::Ecrire(enregistreur, "#!/bin/sh\ncp \"$3\" '" + m + ".copie'\nprintf '%s\\n' \"$@\" > '" + m + ".tmp' && mv '"
                                               + m + ".tmp' '" + m + "'\n");
        QFile::setPermissions(enregistreur, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TxMiseAJour::DefinirInstallateurPaquets(enregistreur, {u"--aide"_qs});
    }
    void TearDown() override
    {
        TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
        DefinirBornesTelechargement();
    }

    // A package in the shared update folder with its digest and a signature.
    QString Poser(const QByteArray& contenu, const QString& signataire)
    {
        const QString c = FPartage + u"zovrivura_99.0_amd64.deb"_qs;
        ConfigDeTest::Ecrire(c, contenu);
        TxMiseAJour::EcrireEmpreinte(c, Sha(contenu));
        EXPECT_TRUE(Pki::Instance().Signer(c, signataire));
        return c;
    }
    // Installs as the update screen does; what the recorder got.
    QStringList Installer(const QString& paquet, QString& erreur)
    {
        QFile::remove(FRemis);
        const TxIssueInstallation r = TxMiseAJour::Installer(paquet);
        erreur = r.Message;
        if (r.Code < 0)
            return {}; // nothing was started
        EXPECT_TRUE(QFileInfo(FRemis).size() > 0);
        return QString::fromLocal8Bit(ConfigDeTest::Lire(FRemis)).trimmed().split(u'\n');
    }
    QByteArray CopieRemise() const { return ConfigDeTest::Lire(FRemis + QStringLiteral(".copie")); }

    RacineDeTest FRacine;
    AncreDeTest FAncre;
    QTemporaryDir FAilleurs, FSortie;
    QString FPartage, FVictime, FRemis;
};

// The trust anchor is root's: the member's certificate named under the
// maker's name in every setting he may write changes nothing.
TEST_F(MembresHostiles, UnReglagePartageNommeUnAutreCertificat)
{
    const QString membre = Pki::Instance().Chemin(u"membre.crt"_qs);
    const QString siens = QStringLiteral("[MiseAJour]\nCertificatEditeur=%1\nEditeur=Zov Ravovuvovori\nAdresse=http://127.0.0.1:9/membre/version.json\n")
                              .arg(membre);
    FRacine.EcrireConfig(QString(), siens);
    ConfigDeTest::EcrireTexte(TxConnexion::CheminReglagesPerso(), siens);
    const QByteArray contenu("!<arch>\ndebian-binary\nce que le membre fait tourner en root\n");
    const QString paquet = Poser(contenu, u"membre"_qs);

    const TxAncreMiseAJour ancre = AncreMiseAJour();
    EXPECT_EQ(ancre.Certificat, Pki::Instance().Chemin(u"zov.crt"_qs));
    EXPECT_EQ(ancre.Adresse, QString()); // the maker's built-in address, not the member's
    const TxEtatFichier e = TxMiseAJour::Examiner(paquet, QString());
    EXPECT_FALSE(e.Pret);
    // The maker's name on the member's certificate is not the maker's signature.
    EXPECT_EQ(e.Message, u"empreinte vérifiée, SIGNÉ PAR UN AUTRE que l'éditeur, sous son nom « Zov Ravovuvovori » : refusé");
    TxEtatFichier pret;
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage, pret), QString());
    QString erreur;
    EXPECT_EQ(Installer(paquet, erreur), QStringList());
    EXPECT_TRUE(erreur.contains(u"SIGNÉ PAR UN AUTRE")) << erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FRemis));

    // The maker's own package in its place is handed over, as a private copy.
    Poser(contenu, u"zov"_qs);
    const QStringList remis = Installer(paquet, erreur);
    ASSERT_EQ(remis.size(), 3) << erreur.toStdString();
    EXPECT_EQ(remis.mid(0, 2), (QStringList{u"--aide"_qs, u"99.0"_qs}));
    EXPECT_NE(remis[2], paquet);
    EXPECT_EQ(CopieRemise(), contenu);
    EXPECT_FALSE(QFileInfo::exists(remis[2])); // the copy went with the attempt

    // As installed, root names no certificate: the member's does not fill the gap.
    FAncre.Ecrire(u"[MiseAJour]\nEditeur=Zov Ravovuvovori\n"_qs);
    Poser(contenu, u"membre"_qs);
    EXPECT_EQ(AncreMiseAJour().Certificat, QString());
    EXPECT_EQ(TxMiseAJour::Examiner(paquet, QString()).Message, u"empreinte vérifiée, aucun certificat d'éditeur n'est réglé : refusé");
    EXPECT_EQ(Installer(paquet, erreur), QStringList());
    EXPECT_FALSE(QFileInfo::exists(FRemis));
}

// A trust file that another account may change, by its mode, its owner or
// the folder it is in, is refused, said in French: nothing is ready and
// nothing is handed over, even well signed.
TEST_F(MembresHostiles, UnFichierDeConfianceQueLeGroupeModifieEstRefuse)
{
    const QString paquet = Poser("!<arch>\ndebian-binary\n", u"zov"_qs);
    ASSERT_TRUE(TxMiseAJour::Examiner(paquet, QString()).Pret);
    const QString reglages = FAncre.Fichier();
    const QString dossier = QFileInfo(reglages).canonicalPath();
    const QString copie = QFileInfo(reglages).absolutePath() + u"/editeur.pem"_qs;
    ASSERT_TRUE(QFile::copy(Pki::Instance().Chemin(u"zov.crt"_qs), copie));
    const QString modifiable = u"Le fichier %1 peut être modifié par d'autres comptes que root : il n'est pas pris en compte."_qs;
    struct Cas {
        const char* Nom;
        mode_t Fichier;     // the settings file's mode
        mode_t Certificat;  // the certificate's, beside it
        mode_t Dossier;     // the folder holding both
        uid_t Proprietaire; // the settings file's owner; 0: this account
        QString Refus;
    };
    const Cas cas[] = {
        {"réglages modifiables par le groupe", 0664, 0644, 0700, 0, modifiable.arg(reglages)},
        {"réglages modifiables par tous", 0646, 0644, 0700, 0, modifiable.arg(reglages)},
        {"certificat modifiable par le groupe", 0644, 0664, 0700, 0, modifiable.arg(copie)},
        {"dossier modifiable par le groupe", 0644, 0644, 0775, 0,
         u"Le fichier %1 est dans %2, que d'autres comptes que root peuvent modifier : il n'est pas pris en compte."_qs.arg(
             reglages, dossier)},
        // Last: only root gives a file away.
        {"réglages d'un autre compte", 0644, 0644, 0700, 47971,
         u"Le fichier %1 appartient à un autre compte que root : il n'est pas pris en compte."_qs.arg(reglages)},
    };
    for (const Cas& c : cas) {
        FAncre.Ecrire(u"[MiseAJour]\nCertificatEditeur=editeur.pem\n"_qs, c.Fichier);
        ::chmod(QFile::encodeName(copie).constData(), c.Certificat);
        ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), c.Dossier), 0);
        if (c.Proprietaire != 0) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "il faut être root pour donner les réglages à un autre compte";
            ASSERT_EQ(::chown(QFile::encodeName(reglages).constData(), c.Proprietaire, c.Proprietaire), 0);
        }
        const TxEtatFichier e = TxMiseAJour::Examiner(paquet, QString());
        EXPECT_FALSE(e.Pret) << c.Nom;
        EXPECT_EQ(e.Message, u"empreinte vérifiée, refusé : "_qs + c.Refus) << c.Nom;
        QString erreur;
        EXPECT_EQ(Installer(paquet, erreur), QStringList()) << c.Nom;
        EXPECT_FALSE(QFileInfo::exists(FRemis)) << c.Nom;
        ::chmod(QFile::encodeName(dossier).constData(), 0700);
    }
}

// Every setting of root's that names a file takes an absolute path, or a
// bare name beside the settings file: a relative path with a folder, which
// each program would read from the person's own folder (her announcement,
// her certificate, her model), is refused naming the file and the key.
TEST_F(MembresHostiles, UnCheminRelatifDesReglagesDeRootEstRefuse)
{
    const QString dossier = QFileInfo(FAncre.Fichier()).absolutePath();
    struct Cle {
        QString Section, Nom;
        std::function<QString()> Refus;
        std::function<QString()> Valeur;
    };
    const Cle cles[] = {
        {u"MiseAJour"_qs, u"Adresse"_qs, [] { return SourceAnnonce().Refus; }, [] { return SourceAnnonce().Adresse; }},
        {u"MiseAJour"_qs, u"CertificatEditeur"_qs, [] { return AncreMiseAJour().Refus; }, [] { return AncreMiseAJour().Certificat; }},
        {u"Dossiers"_qs, u"Modele"_qs, [] { return TxReglagesSysteme::LireChemin(u"Dossiers"_qs, u"Modele"_qs).Refus; },
         [] { return TxReglagesSysteme::LireChemin(u"Dossiers"_qs, u"Modele"_qs).Valeur; }},
    };
    for (const Cle& c : cles) {
        SCOPED_TRACE(c.Nom.toStdString());
        for (const QString& relatif : {u"annonce/version.json"_qs, u"../version.json"_qs, u"./version.json"_qs, u".."_qs}) {
            FAncre.Ecrire(QStringLiteral("[%1]\n%2=%3\n").arg(c.Section, c.Nom, relatif));
            EXPECT_EQ(c.Refus(), QStringLiteral("%1, [%2] %3 : « %4 » est un chemin relatif, qui se lirait depuis le dossier de "
                                                "chaque utilisateur ; seul un chemin absolu, ou un nom de fichier seul (pris dans "
                                                "le dossier de ce fichier), est suivi. Le réglage n'est pas pris en compte.")
                                     .arg(FAncre.Fichier(), c.Section, c.Nom, relatif));
            EXPECT_EQ(c.Valeur(), QString());
        }
        FAncre.Ecrire(QStringLiteral("[%1]\n%2=version.json\n").arg(c.Section, c.Nom));
        EXPECT_EQ(c.Valeur(), dossier + u"/version.json"_qs);
        FAncre.Ecrire(QStringLiteral("[%1]\n%2=/srv/zovrivura/version.json\n").arg(c.Section, c.Nom));
        EXPECT_EQ(c.Valeur(), u"/srv/zovrivura/version.json"_qs);
    }
    // The address alone may be the maker's site.
    FAncre.Ecrire(u"[MiseAJour]\nAdresse=https://maj.exemple.fr/rivura/version.json\n"_qs);
    EXPECT_EQ(SourceAnnonce().Adresse, u"https://maj.exemple.fr/rivura/version.json"_qs);
    EXPECT_EQ(SourceAnnonce().Refus, QString());
    // The model refused by its relative path makes no dossier.
    FAncre.Ecrire(u"[Dossiers]\nModele=modeles/choisi.fdb\n"_qs);
    EXPECT_TRUE(Refus([] { TxConnexion::CreerDossier(u"AUTRE"_qs, QString()); }).contains(u"« modeles/choisi.fdb » est un chemin relatif"));
    EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + u"AUTRE"_qs));
}

// A link planted at each name the download writes is replaced, never
// written through; what is handed over is what was fetched.
TEST_F(MembresHostiles, UnLienPlanteAChaqueFichierQueLaMiseAJourEcrit)
{
    const QByteArray contenu("!<arch>\ndebian-binary\nla 99.0 de l'éditeur\n");
    const QString modele = FSortie.filePath(u"zovrivura_99.0_amd64.deb"_qs);
    ConfigDeTest::Ecrire(modele, contenu);
    ASSERT_TRUE(Pki::Instance().Signer(modele, u"zov"_qs));
    const QByteArray signature = ConfigDeTest::Lire(modele + u".sig"_qs);
    TxPairHttp pair;
    pair.Repondre(200, contenu);
    pair.RepondreA("/zovrivura_99.0_amd64.deb.sig", 200, signature);
    TxInfoVersion i;
    i.Version = u"99.0"_qs;
    i.Fichier = u"zovrivura_99.0_amd64.deb"_qs;
    i.Adresse = pair.Adresse() + u"/zovrivura_99.0_amd64.deb"_qs;
    i.Octets = contenu.size();
    i.Sha256 = Sha(contenu);
    const QString paquet = FPartage + i.Fichier;
    const struct {
        const char* Suffixe;
        QByteArray Attendu; // what the name holds afterwards; empty: nothing
    } cas[] = {
        {".partiel", {}},
        {"", contenu},
        {".sha256", Sha(contenu).toLatin1() + "\r\n"},
        {".sig", signature},
    };
    for (const auto& c : cas) {
        QDir(FPartage).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(FPartage));
        const QString plante = paquet + QString::fromLatin1(c.Suffixe);
        ASSERT_TRUE(QFile::link(FVictime, plante));
        QString erreur;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(i, FPartage, erreur), paquet) << c.Suffixe << " : " << erreur.toStdString();
        EXPECT_EQ(ConfigDeTest::Lire(FVictime), Victime) << c.Suffixe;
        EXPECT_FALSE(QFileInfo(plante).isSymLink()) << c.Suffixe;
        EXPECT_EQ(ConfigDeTest::Lire(plante), c.Attendu) << c.Suffixe;
        EXPECT_EQ(Contenu(FPartage), (QStringList{u"/zovrivura_99.0_amd64.deb"_qs, u"/zovrivura_99.0_amd64.deb.sha256"_qs,
                                                   u"/zovrivura_99.0_amd64.deb.sig"_qs}))
            << c.Suffixe;
    }
    QString erreur;
    const QStringList remis = Installer(paquet, erreur);
    ASSERT_EQ(remis.size(), 3) << erreur.toStdString();
    EXPECT_EQ(CopieRemise(), contenu);

    // An announced digest that is not one reaches no file, links planted or not.
    for (const QString& sha : {u"abc"_qs, Sha(contenu) + u"\r\n[MiseAJour]"_qs, QString(64, u'g')}) {
        SCOPED_TRACE(sha.toStdString());
        QDir(FPartage).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(FPartage));
        ASSERT_TRUE(QFile::link(FVictime, paquet + u".sha256"_qs));
        TxInfoVersion j = i;
        j.Sha256 = sha;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(j, FPartage, erreur), QString());
        EXPECT_EQ(erreur, u"L'empreinte annoncée n'est pas une empreinte SHA-256 (64 chiffres hexadécimaux) : rien n'est téléchargé.");
        EXPECT_EQ(Contenu(FPartage), QStringList{u"/zovrivura_99.0_amd64.deb.sha256 (lien)"_qs});
        // Handed one directly, the sidecar's writer writes nothing either: a
        // write would replace the link, and would overwrite the real digest.
        TxMiseAJour::EcrireEmpreinte(paquet, sha);
        EXPECT_EQ(ConfigDeTest::Lire(FVictime), Victime);
        EXPECT_EQ(Contenu(FPartage), QStringList{u"/zovrivura_99.0_amd64.deb.sha256 (lien)"_qs});
        ASSERT_TRUE(QFile::remove(paquet + u".sha256"_qs));
        TxMiseAJour::EcrireEmpreinte(paquet, Sha(contenu));
        TxMiseAJour::EcrireEmpreinte(paquet, sha);
        EXPECT_EQ(ConfigDeTest::Lire(paquet + u".sha256"_qs), Sha(contenu).toLatin1() + "\r\n");
    }
    EXPECT_EQ(QFileInfo(remis[2]).fileName(), i.Fichier);
}

// A peer that drips, or that keeps a steady pace for longer than the
// announced size allows, is cut off with the reason said; nothing is left.
TEST_F(MembresHostiles, UnPairQuiGoutte)
{
    const QByteArray entete = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    struct Cas {
        const char* Nom;
        TxBornesTelechargement Bornes;
        qint64 Octets;
        QByteArray Goutte; // sent every 100 ms, for 20 s at most
        QString Raison;
    };
    TxBornesTelechargement lent;
    lent.VitesseMin = 1024;
    lent.FenetreS = 1;
    TxBornesTelechargement long_;
    long_.VitesseMin = 1;
    long_.FenetreS = 60;
    long_.DelaiFixeMs = 1000;
    long_.OctetsParSeconde = qint64(1) << 40;
    const Cas cas[] = {
        {"un octet à la fois", lent, 100000, "x", u"%1 envoie moins de 1 Ko par seconde depuis 1 s : le transfert a été arrêté."_qs},
        {"un pas régulier sans fin", long_, 10000000, QByteArray(1024, 'x'),
         u"Le transfert depuis %1 a dépassé le temps permis (1 s) : il a été arrêté."_qs},
    };
    for (const Cas& c : cas) {
        DefinirBornesTelechargement(c.Bornes);
        ASSERT_TRUE(QDir().mkpath(FPartage));
        TxPairHttp pair;
        const QByteArray tete = entete + "Content-Length: " + QByteArray::number(c.Octets) + "\r\n\r\n";
        pair.Emettre([&](const TxPairHttp::TxEnvoi& envoyer, const TxPairHttp::TxAttente& attendre) {
            if (!envoyer(tete))
                return;
            for (int k = 0; k < 200 && attendre(100) && envoyer(c.Goutte); ++k) {
            }
        });
        TxInfoVersion i;
        i.Version = u"99.0"_qs;
        i.Fichier = u"zovrivura_99.0_amd64.deb"_qs;
        i.Adresse = pair.Adresse() + u"/zovrivura_99.0_amd64.deb"_qs;
        i.Octets = c.Octets;
        QString erreur = u"?"_qs;
        bool fini = false;
        TxMiseAJour::Telecharger(i, FPartage, {}, [&](const QString& e) {
            erreur = e;
            fini = true;
        });
        ASSERT_TRUE(Attendre([&] { return fini; }, 30000)) << c.Nom;
        pair.Arreter();
        EXPECT_EQ(erreur, c.Raison.arg(QStringLiteral("http://127.0.0.1:%1").arg(pair.Port()))) << c.Nom;
        EXPECT_EQ(Contenu(FPartage), QStringList()) << c.Nom;
    }
}

// A clear password a member left in the common configuration that every
// account reads (0664, as an older README had it written): the program that
// may rewrite the file protects it at once, and nothing on the disk keeps the
// clear text; an account that may not write it is refused, the file and
// « proteger-config » named, and the file left as it was.
TEST_F(MembresHostiles, UnMotDePasseEnClairLisibleParTous)
{
    const QString secret = u"secret-du-garage"_qs;
    const QString config = FRacine.Config().ConfigCommune();
    const QString commun = QFileInfo(config).absolutePath();
    const QString texte = QStringLiteral("[Base]\nServeur=serveur-garage\nPort=3050\nUtilisateur=ZOVRIVURA\nMotDePasse=%1\n"
                                         "Chemin=/srv/zovrivura/GARAGE/GARAGE.FDB\n[Donnees]\nLocal=%2\n")
                              .arg(secret, FRacine.Racine());
    // Every file the common folder holds, read for the clear password.
    const auto clairSurLeDisque = [&] {
        QStringList l;
        QDirIterator it(commun, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (ConfigDeTest::Lire(f).contains(secret.toUtf8()))
                l << QFileInfo(f).fileName();
        }
        return l;
    };
    const auto poser = [&] {
        ConfigDeTest::EcrireTexte(config, texte);
        ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0664), 0);
    };

    poser();
    EXPECT_EQ(TxConnexion::LireParams(TxConnexion::CheminConfig()).MotDePasse, secret);
    EXPECT_EQ(clairSurLeDisque(), QStringList());
    EXPECT_TRUE(ConfigDeTest::LireTexte(config).contains(u"\nMotDePasseChiffre="_qs));
    EXPECT_EQ(TxConnexion::LireParams(TxConnexion::CheminConfig()).MotDePasse, secret);

    // An account outside the folder's group, which reads the file but may not
    // rewrite it: as root, this thread's file accesses are another account's.
    if (::geteuid() != 0)
        GTEST_SKIP() << "il faut être root pour lire comme un autre compte";
    poser();
    const gid_t groupe = 47970;
    for (QString d = commun; d.startsWith(FRacine.Config().Public()); d = QFileInfo(d).path())
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(commun).constData(), 0, groupe), 0);
    ASSERT_EQ(::chown(QFile::encodeName(config).constData(), 0, groupe), 0);
    const QByteArray avant = ConfigDeTest::Lire(config);
    QString refus;
    {
        const struct Autrui {
            Autrui()
            {
                (void)::setfsgid(groupe + 1);
                (void)::setfsuid(groupe + 1);
            }
            ~Autrui()
            {
                (void)::setfsuid(0);
                (void)::setfsgid(0);
            }
        } autrui;
        ASSERT_EQ(::setfsuid(uid_t(-1)), int(groupe + 1));
        refus = Refus([&] { TxConnexion::LireParams(TxConnexion::CheminConfig()); });
    }
    EXPECT_EQ(refus, QStringLiteral("La configuration %1 garde le mot de passe de la base en clair, et tous les comptes de ce poste "
                                    "peuvent la lire : un administrateur la protège par « ZovRivura proteger-config » (ou lui "
                                    "retire la lecture par les autres comptes) avant que la base ne s'ouvre.")
                         .arg(config));
    EXPECT_EQ(ConfigDeTest::Lire(config), avant);
    EXPECT_EQ(clairSurLeDisque(), QStringList{u"ZovRivura.ini"_qs});
}

// New dossiers start from the package's model or the one an administrator
// named where only root writes; a model a member put in the data root is
// never taken, and says so when it is all there is.
TEST_F(MembresHostiles, UnModelePlanteDansLaRacine)
{
    const QString plante = FRacine.Racine() + u"Modele.FDB"_qs;
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), plante));
    Executer(plante, {u"CREATE TABLE PLANTE_PAR_UN_MEMBRE (ID INTEGER)"_qs});
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FRacine.Config().ModelePaquet()));

    const TxDossier d = TxConnexion::CreerDossier(u"GARAGE"_qs, u"Garage du Centre"_qs);
    EXPECT_FALSE(ATable(d.Chemin, u"PLANTE_PAR_UN_MEMBRE"_qs));
    EXPECT_TRUE(ATable(d.Chemin, u"SOCIETES"_qs));

    // Without the package's model, the planted one is refused by name.
    ASSERT_TRUE(QFile::remove(FRacine.Config().ModelePaquet()));
    EXPECT_EQ(Refus([] { TxConnexion::CreerDossier(u"AUTRE"_qs, QString()); }),
              QStringLiteral("La base modèle Modele.FDB est introuvable dans %1 : un dossier ne peut pas être créé sans elle. Elle se "
                             "construit par tools/construire-modele.sh. Celle de la racine des données (%2) n'est pas prise : les "
                             "membres du groupe l'écrivent ; un administrateur du poste en désigne une autre dans %3 ([Dossiers] "
                             "Modele).")
                  .arg(FRacine.Config().Programme(), plante, FAncre.Fichier()));
    EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + u"AUTRE"_qs));

    // The administrator's choice, beside the machine's settings.
    const QString choisi = QFileInfo(FAncre.Fichier()).absolutePath() + u"/choisi.fdb"_qs;
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), choisi));
    Executer(choisi, {u"CREATE TABLE CHOISI_PAR_L_ADMINISTRATEUR (ID INTEGER)"_qs});
    ::chmod(QFile::encodeName(choisi).constData(), 0644);
    FAncre.Ecrire(u"[Dossiers]\nModele=choisi.fdb\n"_qs);
    const TxDossier a = TxConnexion::CreerDossier(u"ADMIN"_qs, QString());
    EXPECT_TRUE(ATable(a.Chemin, u"CHOISI_PAR_L_ADMINISTRATEUR"_qs));
    EXPECT_FALSE(ATable(a.Chemin, u"PLANTE_PAR_UN_MEMBRE"_qs));
    ::chmod(QFile::encodeName(choisi).constData(), 0664);
    EXPECT_EQ(Refus([] { TxConnexion::CreerDossier(u"AUTRE"_qs, QString()); }),
              QStringLiteral("La base modèle choisie dans %1 n'est pas prise : Le fichier %2 peut être modifié par d'autres comptes "
                             "que root : il n'est pas pris en compte.")
                  .arg(FAncre.Fichier(), choisi));
    EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + u"AUTRE"_qs));
}

// A dossier whose company row cannot be written is not made: the reason is
// said and nothing of it stays.
TEST_F(MembresHostiles, UneSocieteQuiNeSInscritPasDefaitLeDossier)
{
    const QString modele = FRacine.Config().ModelePaquet();
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), modele));
    Executer(modele, {u"CREATE EXCEPTION E_SOCIETE_REFUSEE 'la société est refusée'"_qs,
                      u"CREATE TRIGGER SOCIETES_REFUSEES FOR SOCIETES BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION E_SOCIETE_REFUSEE; END"_qs});
    const QString m = Refus([] { TxConnexion::CreerDossier(u"GARAGE"_qs, u"Garage du Centre"_qs); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Le dossier GARAGE n'a pas pu être créé : la société n'a pas pu être inscrite dans la "
                                            "base %1GARAGE/GARAGE.FDB : ")
                                 .arg(FRacine.Racine())))
        << m.toStdString();
    // Nothing but the lock the creations of the root share.
    EXPECT_EQ(Contenu(FRacine.Racine()), QStringList{u"/.en-creation.verrou"_qs});
    EXPECT_TRUE(TxConnexion::Dossiers().isEmpty());
}

} // namespace
