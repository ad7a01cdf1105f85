// Installers: download from a peer, digest and signature verdicts (a CA and
// two makers' certificates made by openssl at test time), the newest ready
// installer and the start from a checked private copy.
#include "maintenance/EcransAdministration.h"
#include "maintenance/Installateurs.h"
#include "platform/rtl/Processus.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/maintenance/PkiDeTest.h"
#include "tests/maintenance/RemplacantInstallateur.h"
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

// Each case gets its own fixture, hence a new shared folder that disappears with it. Editeur sets
// which certificate signatures are judged against, and Poser puts down files signed by a named
// signer; a verdict comes from the meeting of the two. A case may call Editeur again midway to
// change the judgement of files already there.
class Installateurs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the body, so no case runs without
        // certificates.
        ASSERT_TRUE(Pki::Instance().Ok()) << "openssl n'a pas fait les certificats";
        Editeur(Pki::Instance().Chemin(u"zov.crt"_qs));
    }
    void Editeur(const QString& certificat) { FAncre.NommerEditeur(certificat); }
    // An installer of the shared folder: content, sidecar, signature.
    QString Poser(const QString& nom, const QByteArray& contenu, const QString& signataire = u"zov"_qs, bool empreinte = true)
    {
        // The content is written first because the signature is made over the file on disk. Under
        // a name already used the content is replaced, but an older sidecar or signature stays
        // when the arguments ask for none: the caller removes it.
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

// Two verdicts, digest then signature, are joined by a comma in one message, and the file is ready
// when both are good. Each row spoils one of them, except the changed file, which spoils both.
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
        {u"zov"_qs, true, true, u"EMPREINTE DIFFÉRENTE de celle annoncée : fichier à refaire, SIGNATURE INVALIDE : refusé", false},
        {u"zov"_qs, false, false, u"empreinte inconnue : téléchargez-le depuis cet écran, signé par Zov Ravovuvovori", false},
    };
    for (const Cas& c : cas) {
        const QString f = Poser(u"ZovRivura-1.4-installation.exe"_qs, contenu, c.Signataire, c.Empreinte);
        // The rows share one file name, so the signature and the digest of the row before are
        // still there and would hide the absence being tested.
        if (c.Signataire.isEmpty())
            QFile::remove(f + QStringLiteral(".sig"));
        if (!c.Empreinte)
            QFile::remove(f + QStringLiteral(".sha256"));
        // The byte is added after the digest and the signature were made, so neither matches any
        // more. Leaving the block closes the file, which puts the byte on disk before the
        // examination.
        if (c.Change) {
            QFile g(f);
            ASSERT_TRUE(g.open(QIODevice::Append));
            g.write("x");
        }
        // With no announced digest passed in, the one in the sidecar is used; when that is missing
        // too, the digest is unknown and the file is not ready, even if well signed.
        const TxEtatFichier e = TxMiseAJour::Examiner(f, QString());
        EXPECT_EQ(e.Message, QString::fromUtf16(c.Message));
        EXPECT_EQ(e.Pret, c.Pret) << e.Message.toStdString();
    }
    // Without the maker's certificate nothing is ready, even well signed.
    const QString f = Poser(u"ZovRivura-1.4-installation.exe"_qs, contenu);
    // The file is shown to be ready first, so that the refusal that follows can come from the
    // missing certificate and from nothing else.
    ASSERT_TRUE(TxMiseAJour::Examiner(f, Sha(contenu)).Pret);
    Editeur(QString());
    const TxEtatFichier e = TxMiseAJour::Examiner(f, Sha(contenu));
    EXPECT_FALSE(e.Pret);
    EXPECT_EQ(e.Message, u"empreinte vérifiée, aucun certificat d'éditeur n'est réglé : refusé");
    // A broken signature is told from none.
    Editeur(Pki::Instance().Chemin(u"zov.crt"_qs));
    ConfigDeTest::Ecrire(f + QStringLiteral(".sig"), "pas une signature");
    EXPECT_EQ(TxMiseAJour::Examiner(f, QString()).Message, u"empreinte vérifiée, SIGNATURE INVALIDE : refusé");
    EXPECT_EQ(TxMiseAJour::Examiner(f + QStringLiteral(".absent"), QString()).Message, u"Le fichier n'est pas là.");

    // A sidecar in the manner of sha256sum, with upper case letters, a file name and a CRLF, must
    // read back as the bare digest in the form Sha gives.
    ConfigDeTest::Ecrire(f + QStringLiteral(".sha256"), Sha(contenu).toUpper().toLatin1() + " ZovRivura-1.4-installation.exe\r\n");
    EXPECT_EQ(TxMiseAJour::LireEmpreinte(f), Sha(contenu));
}

// The highest number does not win by itself: 9.5 is passed over because its sidecar no longer
// matches its content, the beta because its name yields no version, and 1.3.2 because it is lower.
// That leaves 9.4.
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
    // The same e is passed again while it still says ready, so this also shows that a search
    // without result overwrites the state of the one before.
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path() + QStringLiteral("/absent"), e), QString());
    EXPECT_FALSE(e.Existe);

    struct Cas {
        const char16_t* Nom;
        const char16_t* Version;
    };
    // Case and leading folders are ignored. The version must be plain numbers and dots, and a .deb
    // name must have exactly three parts between underscores, none empty:
    // zovrivura_1.4_amd64_x.deb has four and gives an empty version.
    for (const Cas& c : {Cas{u"zovrivura-1.4-INSTALLATION.exe", u"1.4"}, Cas{u"/a/b:ZovRivura-2.0.1-installation.exe", u"2.0.1"},
                         Cas{u"ZovRivura-1.4-beta-installation.exe", u""}, Cas{u"ZovRivura--installation.exe", u""},
                         Cas{u"Autre-1.4-installation.exe", u""}, Cas{u"zovrivura_1.4.1_amd64.deb", u"1.4.1"},
                         Cas{u"/srv/maj/ZovRivura_2.0_arm64.DEB", u"2.0"}, Cas{u"zovrivura_1.4_.deb", u""},
                         Cas{u"zovrivura__amd64.deb", u""}, Cas{u"zovrivura_1.4-beta_amd64.deb", u""},
                         Cas{u"zovrivura_1.4_amd64_x.deb", u""}, Cas{u"zovrivura_1.4.deb", u""}, Cas{u"autre_1.4_amd64.deb", u""}})
        EXPECT_EQ(TxMiseAJour::VersionDuFichier(QString::fromUtf16(c.Nom)), QString::fromUtf16(c.Version));

    TxInfoVersion i;
    // The last part of the announced path is joined to the local folder, so the backslash and the
    // colon of another system are dropped. The second name gives an empty path, which callers must
    // take as a refusal.
    i.Fichier = u"x\\y:ZovRivura-1.4-installation.exe"_qs;
    EXPECT_EQ(TxMiseAJour::CheminDans(i, u"/srv/maj"_qs), u"/srv/maj/ZovRivura-1.4-installation.exe");
    i.Fichier = u"x/../../evil"_qs;
    EXPECT_EQ(TxMiseAJour::CheminDans(i, u"/srv/maj"_qs), QString());
    // The extension chooses the command: silent switches for the .exe, apt-get for the .deb. The
    // path is quoted, so a space in a folder name does not split it.
    EXPECT_EQ(TxMiseAJour::LigneCommandeSilencieuse(u"/m/Z.exe"_qs),
              u"\"/m/Z.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS");
    EXPECT_EQ(TxMiseAJour::LigneCommandeSilencieuse(u"/m/zovrivura_1.5_amd64.deb"_qs),
              u"apt-get install -y \"/m/zovrivura_1.5_amd64.deb\"");
}

// A package of the shared folder at this workstation's version or below,
// ready as it may be, is never offered: the screen says this one has it.
TEST_F(Installateurs, SeulUnPaquetPlusHautQueCePosteEstPropose)
{
    // Both packages have a digest and a signature, so the comparison with this program's version
    // is the one thing that can rule them out.
    Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionIci()), "!<arch>\nici");
    Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionPrecedente()), "!<arch>\navant");
    TxEtatFichier e;
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), e), QString());
    EXPECT_FALSE(e.Pret);
    // This gives the highest version present, whether or not it can be offered. The screen needs
    // it to explain why there is nothing to install.
    EXPECT_EQ(TxMiseAJour::VersionPartagee(FPartage.path()), VersionIci());

    TxEntreesMiseAJour entrees;
    entrees.Verifiee = true;
    entrees.VersionPartagee = TxMiseAJour::VersionPartagee(FPartage.path());
    const TxEcranMiseAJour ecran = CalculerEcranMiseAJour(entrees);
    // A single arg() call fills both %1 marks of the sentence.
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
    // The second number goes up by one and the rest is dropped: from 1.3.3 this makes 1.4, higher
    // than suivante. value() gives an empty text for a missing part, which converts to 0.
    const QStringList p = suivante.split(u'.');
    const QString apres = QStringLiteral("%1.%2").arg(p.value(0)).arg(p.value(1).toInt() + 1);
    Poser(QStringLiteral("ZovRivura-%1-installation.exe").arg(VersionIciAffichee()), "a");
    const QString paquet = Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(suivante), "!<arch>\ndebian-binary");
    Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(apres), "non signé", QString());
    TxEtatFichier e;
    // Three files compete: the .exe is at this program's own version, the package at apres is
    // higher but unsigned, and paquet is the highest that passes its checks.
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), e), paquet);

    QTemporaryDir sortie;
    RemplacantInstallateur installateur(sortie, 0, "Paramétrage de zovrivura");
    // The setting is static and outlives the case. The extra arguments come before those Installer
    // adds, the version and then the path of the copy.
    TxMiseAJour::DefinirInstallateurPaquets(installateur.Script, {u"--aide"_qs});
    QStringList etapes;
    // The call comes back after the installer has ended, so its traces can be read at once,
    // without polling.
    const TxIssueInstallation r = TxMiseAJour::Installer(paquet, [&](const QString& e) { etapes << e; });
    ASSERT_EQ(r.Genre, TxGenreInstallation::giInstallee) << r.Message.toStdString();
    EXPECT_EQ(r.Message, QStringLiteral("La version %1 est installée sur ce poste : relancez le programme.").arg(VersionAffichable(suivante)));
    // Waited for to its end, and its own parent all along.
    EXPECT_TRUE(QFile::exists(installateur.Fini()));
    const QStringList arguments = installateur.Arguments();
    // Fatal, since the checks below index the third argument and would read past the end of a
    // shorter list.
    ASSERT_EQ(arguments.size(), 3) << arguments.join(u' ').toStdString();
    EXPECT_EQ(arguments.mid(0, 2), (QStringList{u"--aide"_qs, suivante}));
    // The private checked copy, never the shared file; gone once the installer ended.
    EXPECT_NE(arguments[2], paquet);
    EXPECT_TRUE(arguments[2].endsWith(QStringLiteral("/zovrivura_%1_amd64.deb").arg(suivante))) << arguments[2].toStdString();
    // The folder made for the copy goes too, not just the file in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(arguments[2]).absolutePath()));
    EXPECT_EQ(installateur.Copie(), QByteArray("!<arch>\ndebian-binary"));
    const QString v = VersionAffichable(suivante);
    // The list is compared in order: the wait for an authorisation is told before the first
    // percentage.
    EXPECT_EQ(etapes, (QStringList{QStringLiteral("La %1 attend l'autorisation d'un administrateur…").arg(v),
                                   QStringLiteral("Installation de la %1 : 10 %").arg(v), QStringLiteral("Installation de la %1 : 100 %").arg(v)}));
    // Without extra arguments, the package's own installer beside the program.
    EXPECT_TRUE(TxMiseAJour::AideInstallation().endsWith(u"/libexec/zovrivura/zov-installer-paquet")) << TxMiseAJour::AideInstallation().toStdString();

    // A machine without pkexec: said in French, naming what to install.
    TxMiseAJour::DefinirInstallateurPaquets(sortie.filePath(u"absent/pkexec"_qs), {});
    // A program that cannot be found comes back as an ordinary failure with its own message, not
    // as an exception.
    TxIssueInstallation sans = TxMiseAJour::Installer(paquet);
    // Empty values bring back the default installer. This is done before the checks, so the
    // setting does not depend on their outcome.
    TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
    EXPECT_EQ(sans.Genre, TxGenreInstallation::giEchec);
    EXPECT_EQ(sans.Message, sortie.filePath(u"absent/pkexec"_qs) + u" est introuvable : sans lui, le paquet ne peut pas être installé avec "
                                                                   u"l'autorisation d'un administrateur. Installez le paquet pkexec."_qs);

    // Changed in the shared folder after its check: refused, nothing is handed over.
    QFile::remove(installateur.Marque());
    // The sidecar and the signature still belong to the former content. The mark of the first run
    // was removed just above, so its absence at the end proves that no second run took place.
    ConfigDeTest::Ecrire(paquet, "autre");
    TxMiseAJour::DefinirInstallateurPaquets(installateur.Script, {});
    const TxIssueInstallation change = TxMiseAJour::Installer(paquet);
    TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
    EXPECT_EQ(change.Genre, TxGenreInstallation::giEchec);
    EXPECT_TRUE(change.Message.contains(u"EMPREINTE DIFFÉRENTE")) << change.Message.toStdString();
    EXPECT_FALSE(QFile::exists(installateur.Marque()));
}

// What the installer's exit code means to the person: pkexec's refusals,
// the package's installer refusing the package, apt failing with its last
// line; each time the private copy goes.
TEST_F(Installateurs, IssueDeLInstallateurSelonSonCode)
{
    const QString suivante = VersionSuivante();
    const QString v = VersionAffichable(suivante);
    const QString paquet = Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(suivante), "!<arch>\ndebian-binary");
    struct Cas {
        int Code;
        QByteArray Derniere;
        TxGenreInstallation Genre;
        QString Message;
        // The default lets a row name this code only when the answer of polkit changes its
        // message.
        int Pkcheck = 2; // polkit asked without interaction: 2 would ask a password, 1 refuses outright
    };
    // Code 127 does not settle the matter alone. With "Not authorized", a pkcheck answer of 2
    // blames the password and 1 blames a polkit rule; without an agent or a terminal the same code
    // is a failure, not a refusal. Codes 3 and 100 come from the installer itself, and their
    // message quotes its line.
    const Cas cas[] = {
        {126, "Error executing command as another user: Request dismissed", TxGenreInstallation::giRefusee,
         QStringLiteral("La demande d'autorisation a été fermée sans mot de passe : la version %1 n'est pas installée. "
                        "Relancez l'installation quand un administrateur du poste peut donner le sien.").arg(v)},
        {127, "Error executing command as another user: Not authorized\n\nThis incident has been reported.", TxGenreInstallation::giRefusee,
         QStringLiteral("Le mot de passe n'a pas été accepté, ou la fenêtre qui le demande a été fermée sans lui : la version "
                        "%1 n'est pas installée. Relancez l'installation et donnez le mot de passe d'un administrateur du "
                        "poste.").arg(v)},
        // The same answer of pkexec, but a rule refuses the account without asking anyone.
        {127, "Error executing command as another user: Not authorized\n\nThis incident has been reported.", TxGenreInstallation::giRefusee,
         QStringLiteral("Le poste refuse cette installation à votre compte, sans demander de mot de passe (une règle de polkit "
                        "posée par son administrateur) : la version %1 n'est pas installée. Un administrateur du poste "
                        "l'installe, ou donne ce droit à votre compte.").arg(v), 1},
        // No agent in the session and no terminal: nobody could be asked.
        {127, "Error creating textual authentication agent: Error opening current controlling terminal for the process "
              "(`/dev/tty'): No such device or address", TxGenreInstallation::giEchec,
         QStringLiteral("Personne n'a pu être interrogé : cette session n'a pas d'agent d'authentification, la fenêtre où un "
                        "administrateur du poste donne son mot de passe. La version %1 n'est pas installée. Un administrateur "
                        "du poste l'installe en tapant en root « apt-get install %2 », ou installe l'agent lxpolkit "
                        "(« apt-get install lxpolkit »), que le programme ouvre lui-même, puis relance l'installation.")
             .arg(v, paquet)},
        {3, "le paquet n'a pas la signature de l'éditeur", TxGenreInstallation::giEchec,
         QStringLiteral("Le paquet est refusé à l'installation (le paquet n'a pas la signature de l'éditeur) : la version %1 n'est "
                        "pas installée. Récupérez-le à nouveau depuis l'écran « Mise à jour du logiciel ».").arg(v)},
        {100, "E: Sub-process /usr/bin/dpkg returned an error code (1)", TxGenreInstallation::giEchec,
         QStringLiteral("L'installation de la version %1 a échoué (E: Sub-process /usr/bin/dpkg returned an error code (1) ; code "
                        "100). Réessayez quand aucune autre installation ne tourne sur le poste ; si l'échec revient, un "
                        "administrateur du poste lance « apt-get install %2 » et lit ce qu'apt répond.").arg(v, paquet)},
    };
    // The agent is not installed: nothing is started.
    DefinirAgentAuthentification(FPartage.filePath(u"pas-d-agent"_qs), u"lxpolkit"_qs);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Derniere.toStdString());
        QTemporaryDir sortie;
        RemplacantInstallateur installateur(sortie, c.Code, c.Derniere);
        TxMiseAJour::DefinirInstallateurPaquets(installateur.Script, {});
        const QString pkcheck = sortie.filePath(u"pkcheck"_qs);
        ConfigDeTest::Ecrire(pkcheck, "#!/bin/sh\n[ \"$1 $2 $3\" = '--action-id fr.zovrivura.installer-paquet --process' ] || exit 9\n"
                                      "exit " + QByteArray::number(c.Pkcheck) + "\n");
        // A freshly written file has no execute permission, and without it the script could not be
        // started.
        QFile::setPermissions(pkcheck, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DefinirVerificateurAutorisation(pkcheck);
        const TxIssueInstallation r = TxMiseAJour::Installer(paquet);
        // The script lives in a temporary folder that goes at the end of this pass, so the setting
        // must not keep pointing to it.
        TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Genre, c.Genre);
        EXPECT_EQ(r.Message, c.Message);
        // pkexec's own refusal is its first line; anything else, the installer's last.
        EXPECT_EQ(r.DerniereLigne, QString::fromUtf8(c.Derniere).section(u'\n', 0, 0));
        EXPECT_TRUE(QFile::exists(installateur.Fini()));
        const QStringList arguments = installateur.Arguments();
        // No extra arguments were set here, so the path of the copy is at index 1 and not 2 as in
        // the case above.
        ASSERT_EQ(arguments.size(), 2);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(arguments[1]).absolutePath()));
    }
    // Both settings point into temporary folders and would outlive them; empty values bring back
    // the defaults.
    DefinirAgentAuthentification(QString(), QString());
    DefinirVerificateurAutorisation(QString());
}

// pkexec finds no agent in the session (a window manager alone): the agent
// the package recommends is started, and pkexec asked again once it has
// registered; an agent that cannot register there is said as such.
TEST_F(Installateurs, SansAgentLeProgrammeOuvreCeluiQueLePaquetRecommande)
{
    const QString suivante = VersionSuivante();
    const QString paquet = Poser(QStringLiteral("zovrivura_%1_amd64.deb").arg(suivante), "!<arch>\ndebian-binary");
    QTemporaryDir d;
    // Two files carry what the scripts do: inscrit exists once the agent has registered, and
    // appels gets one x per call of pkexec. Their names are encoded to bytes because they are
    // pasted into shell scripts.
    const QByteArray inscrit = QFile::encodeName(d.filePath(u"inscrit"_qs));
    const QByteArray appels = QFile::encodeName(d.filePath(u"appels"_qs));
    // pkexec stood in: no agent until the agent's mark is there, then done.
    const QString pkexec = d.filePath(u"pkexec"_qs);
    // Each call is counted before the outcome is decided, so failed attempts count too. The
    // backquote is escaped for the shell, which would otherwise run what follows it as a command
    // inside the double quotes.
    ConfigDeTest::Ecrire(pkexec, "#!/bin/sh\necho x >> '" + appels + "'\nif [ -e '" + inscrit + "' ]; then echo fait; exit 0; fi\n"
                                 "echo \"Error creating textual authentication agent: Error opening current controlling terminal "
                                 "for the process (\\`/dev/tty'): No such device or address\"\nexit 127\n");
    QFile::setPermissions(pkexec, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TxMiseAJour::DefinirInstallateurPaquets(pkexec, {});
    struct Cas {
        const char* Nom;
        QByteArray Agent; // the stand-in agent's script
        bool Installee;
        // Compared only when the installation fails. On success the number of calls depends on how
        // fast the agent registers, hence the 0 in the first row and the range checked below.
        int Appels;
    };
    // The first agent leaves its mark after one second, so pkexec has to be asked again over a
    // while and not just once right after the start. The second ends at once without a mark.
    const Cas cas[] = {
        {"l'agent s'inscrit", "#!/bin/sh\nsleep 1\n: > '" + inscrit + "'\n", true, 0},
        {"l'agent ne s'inscrit pas", "#!/bin/sh\nexit 1\n", false, 6},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Left from the first row, the mark would make pkexec succeed at once in the second, and
        // the calls of both rows would add up.
        QFile::remove(QFile::decodeName(inscrit));
        QFile::remove(QFile::decodeName(appels));
        const QString agent = d.filePath(u"agent"_qs);
        ConfigDeTest::Ecrire(agent, c.Agent);
        QFile::setPermissions(agent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DefinirAgentAuthentification(agent, u"lxpolkit"_qs);
        const TxIssueInstallation r = TxMiseAJour::Installer(paquet);
        EXPECT_EQ(r.Installee(), c.Installee) << r.Message.toStdString();
        const int n = int(ConfigDeTest::Lire(QFile::decodeName(appels)).count('x'));
        if (c.Installee) {
            // At least two: the call that found no agent, and the one that succeeded after the
            // registration. Six is the total reached when the agent never registers, so success
            // cannot take more.
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 6);
        } else {
            EXPECT_EQ(n, c.Appels);
            EXPECT_EQ(r.Message, QStringLiteral("Personne n'a pu être interrogé : l'agent d'authentification lxpolkit, la fenêtre où "
                                                "un administrateur du poste donne son mot de passe, n'a pas pu s'ouvrir dans cette "
                                                "session (une session ouverte sans l'écran de connexion du poste). La version %1 "
                                                "n'est pas installée. Un administrateur du poste l'installe en tapant en root "
                                                "« apt-get install %2 », ou ouvre une session par l'écran de connexion puis relance "
                                                "l'installation.")
                                     .arg(VersionAffichable(suivante), paquet));
        }
    }
    DefinirAgentAuthentification(QString(), QString());
    TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
}

// The stand-in tells an orphan, as pkexec does: started the way a program
// that leaves first starts it (a second fork, a new session), it refuses.
TEST_F(Installateurs, LeRemplacantRefuseUnAppelantQuiNAttendPas)
{
    QTemporaryDir sortie;
    RemplacantInstallateur installateur(sortie, 0, "fait");
    ASSERT_TRUE(LancerDetache(installateur.Script, {u"1.0"_qs, u"/tmp/x.deb"_qs}));
    ASSERT_TRUE(Attendre([&] { return QFile::exists(installateur.Refus()); }));
    EXPECT_FALSE(QFile::exists(installateur.Marque()));
    EXPECT_FALSE(QFile::exists(installateur.Fini()));
}

// The maker's signature of `contenu`, as the site serves it beside the file.
QByteArray SignatureDe(const QByteArray& contenu, const QString& signataire = u"zov"_qs)
{
    // Signing works on a file, so the content goes through a temporary one that disappears on
    // return. The signature covers the content and not the name: what is signed as "fichier" is
    // served beside files with other names.
    QTemporaryDir d;
    const QString f = d.filePath(u"fichier"_qs);
    ConfigDeTest::Ecrire(f, contenu);
    EXPECT_TRUE(Pki::Instance().Signer(f, signataire));
    return ConfigDeTest::Lire(f + QStringLiteral(".sig"));
}

TEST_F(Installateurs, Telechargement)
{
    TxPairHttp pair;
    // A million bytes is enough for several progress reports, which are at least 262144 bytes
    // apart.
    QByteArray corps(1000000, 'z');
    pair.Repondre(200, corps);
    // The signature has its own answer; other paths get the general one, the file itself.
    pair.RepondreA("/ZovRivura-1.4-installation.exe.sig", 200, SignatureDe(corps));
    TxInfoVersion i;
    i.Fichier = u"ZovRivura-1.4-installation.exe"_qs;
    i.Adresse = pair.Adresse() + QStringLiteral("/ZovRivura-1.4-installation.exe");
    i.Sha256 = Sha(corps);
    const QString cible = FPartage.filePath(i.Fichier);
    // Left by an interrupted attempt. The result must equal corps exactly, so these bytes may not
    // end up in front of the new ones.
    ConfigDeTest::Ecrire(cible + QStringLiteral(".partiel"), "reste d'un essai");
    // Earlier releases fetched before: only the release on offer stays.
    const QStringList anciens{u"ZovRivura-1.3-installation.exe"_qs, u"ZovRivura-1.3-installation.exe.sha256"_qs,
                              u"ZovRivura-1.3-installation.exe.sig"_qs, u"zovrivura_1.2_amd64.deb"_qs};
    // What the cleaning must leave: a package of the same version for another architecture, a
    // partial file even of an older version, and a file that is no installer.
    const QStringList gardes{u"zovrivura_1.4_arm64.deb"_qs, u"zovrivura_1.3_amd64.deb.partiel"_qs, u"notes.txt"_qs};
    for (const QString& n : anciens + gardes)
        ConfigDeTest::Ecrire(FPartage.filePath(n), "ancien");

    QVector<qint64> progres;
    bool fini = false;
    // The starting value is not empty, so an empty text at the end proves that the closing
    // callback ran and reported no error.
    QString erreur = u"?"_qs;
    TxMiseAJour::Telecharger(i, FPartage.path(), [&](qint64 recus, qint64) { progres << recus; }, [&](const QString& e) {
        erreur = e;
        fini = true;
    });
    ASSERT_TRUE(Attendre([&] { return fini; }));
    EXPECT_EQ(erreur, QString());
    EXPECT_EQ(ConfigDeTest::Lire(cible), corps);
    EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel")));
    EXPECT_TRUE(TxMiseAJour::Examiner(cible, QString()).Pret);
    EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel.sig")));
    // The 64 digits of a SHA-256 and two more bytes: the sidecar written here holds no file name.
    EXPECT_EQ(QFileInfo(cible + QStringLiteral(".sha256")).size(), 66);
    for (const QString& n : anciens)
        EXPECT_FALSE(QFileInfo::exists(FPartage.filePath(n))) << n.toStdString();
    for (const QString& n : gardes)
        EXPECT_TRUE(QFileInfo::exists(FPartage.filePath(n))) << n.toStdString();
    ASSERT_FALSE(progres.isEmpty());
    EXPECT_EQ(progres.back(), corps.size());
    // The last gap is left out because it is whatever remains: after three steps of 262144 bytes,
    // 786432 in all, 213568 are left of the million.
    for (qsizetype k = 1; k + 1 < progres.size(); ++k)
        EXPECT_GE(progres[k] - progres[k - 1], 262144);

    struct Cas {
        qint64 Octets;
        int Statut;
        QString Fichier;
        const char16_t* Erreur;
    };
    // The first row announces one byte more than the peer sends, so the transfer ends normally but
    // short. The last two are refused for their names, each with its own reason.
    const Cas cas[] = {
        {corps.size() + 1, 200, i.Fichier, u"Le fichier reçu n'a pas la taille annoncée : il est incomplet."},
        {0, 404, i.Fichier, u"Le site répond 404."},
        {0, 200, u"x/../../evil"_qs, u"L'annonce nomme le fichier « x/../../evil » avec un chemin : seul un nom de fichier, sans "
                                      u"dossier, est suivi. Rien n'est téléchargé."},
        {0, 200, u"evil"_qs, u"Le nom du fichier annoncé n'est pas celui d'un installateur : rien n'est téléchargé."},
    };
    for (const Cas& c : cas) {
        // The successful download left its file here. It has to go first, or its presence after a
        // refusal would prove nothing.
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
    // The rows with a refused name are looked for under their own name too, as a file written
    // there would escape the checks on cible.
    EXPECT_EQ(QDir(FPartage.path()).entryList({u"*evil*"_qs}, QDir::Files).size(), 0);
    // A file of the announced size whose digest is not the announced one
    // never lands in the shared folder.
    {
        QFile::remove(cible);
        QFile::remove(cible + QStringLiteral(".sha256"));
        QByteArray autre = corps;
        // One byte changes and the length stays the same, so the size check passes and the digest,
        // still that of corps, has to catch it.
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
        // 999999 bytes announced for 1000000 sent. Divided by 1024 that is 976.6, which the
        // message rounds down to 976 Ko.
        j.Octets = corps.size() - 1;
        QString e;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(j, FPartage.path(), e), QString());
        EXPECT_EQ(e, QStringLiteral("La réponse de http://127.0.0.1:%1 dépasse 976 Ko : le transfert a été arrêté.").arg(pair.Port()));
        EXPECT_FALSE(QFile::exists(cible + QStringLiteral(".partiel")));
        EXPECT_FALSE(QFile::exists(cible));
    }
    // With the peer stopped the connection fails. The wording is left open; what counts is that an
    // empty path comes with a reason.
    pair.Arreter();
    QString e;
    EXPECT_EQ(TxMiseAJour::TelechargerIci(i, FPartage.path(), e), QString());
    EXPECT_FALSE(e.isEmpty());
}

// The verified release of the shared folder stays until its successor is
// verified: a higher file unsigned, signed by another, truncated, or the
// same release fetched again unsigned never takes it away, and the refusal
// is said; a good one replaces it. A file dropped there by hand is never
// offered over it.
TEST_F(Installateurs, LaVersionVerifieeResteJusquaSaSuivante)
{
    // Versions from 99.0 on stay above the program's own, so what is offered depends on the checks
    // and not on the current release.
    const QByteArray verifie("!<arch>\ndebian-binary\nla 99.0\n"), suivant("!<arch>\ndebian-binary\nla 99.1\n");
    const QString pret = Poser(u"zovrivura_99.0_amd64.deb"_qs, verifie);
    const QStringList siens{pret, pret + QStringLiteral(".sha256"), pret + QStringLiteral(".sig")};
    // The verified release counts as intact when its three files exist, its bytes are unchanged
    // and it is still the one on offer. The last condition matters as much as the files: a higher
    // file taken for ready would push it aside.
    const auto intact = [&] {
        for (const QString& f : siens)
            if (!QFileInfo::exists(f))
                return false;
        TxEtatFichier e;
        return ConfigDeTest::Lire(pret) == verifie && TxMiseAJour::FichierPret(FPartage.path(), e) == pret;
    };
    ASSERT_TRUE(intact());
    TxPairHttp pair;
    // Sets the peer's answers and returns the announcement that matches them, so each call must
    // come before its download. The size is passed apart from the body, which lets a row announce
    // more than it sends.
    const auto annonce = [&](const QString& fichier, const QByteArray& corps, qint64 octets, int statutSig, const QByteArray& sig) {
        // The latest answer given for a path's beginning comes first: the signature's after the file's.
        pair.RepondreA(QByteArray("/") + fichier.toUtf8(), 200, corps);
        pair.RepondreA(QByteArray("/") + fichier.toUtf8() + ".sig", statutSig, sig);
        TxInfoVersion i;
        i.Fichier = fichier;
        i.Adresse = pair.Adresse() + u'/' + fichier;
        // Taken from the body actually served, so the digest is right even for the truncated row
        // and the size alone condemns it.
        i.Sha256 = Sha(corps);
        i.Octets = octets;
        return i;
    };
    // Added to a refusal when the received file fails its verification. The truncated file is
    // stopped earlier, by its size, and its message does not have it.
    const QString reste = u" La 99.0, vérifiée, reste prête à installer sur chaque poste."_qs;
    struct Cas {
        const char* Nom;
        QString Fichier;
        QByteArray Corps;
        qint64 Octets;
        int StatutSig;
        QString Signataire;
        QString Erreur;
    };
    const QString suivante = u"zovrivura_99.1_amd64.deb"_qs;
    // In the truncated row 10 bytes are sent while the full size is announced. The last row
    // fetches the release already held, where overwriting it before the verification would lose
    // the good copy.
    const Cas cas[] = {
        {"plus haute, sans signature", suivante, suivant, suivant.size(), 404, QString(),
         u"Le fichier reçu de la 99.1 est refusé à sa vérification (empreinte vérifiée, NON SIGNÉ : refusé) : il n'est pas "
         u"gardé."_qs + reste},
        {"plus haute, signée par un autre", suivante, suivant, suivant.size(), 200, u"autre"_qs,
         u"Le fichier reçu de la 99.1 est refusé à sa vérification (empreinte vérifiée, SIGNÉ PAR UN AUTRE : Autre Éditeur) : "
         u"il n'est pas gardé."_qs + reste},
        {"plus haute, tronquée", suivante, suivant.left(10), suivant.size(), 200, u"zov"_qs,
         u"Le fichier reçu n'a pas la taille annoncée : il est incomplet."_qs},
        {"la même, récupérée de nouveau sans signature", u"zovrivura_99.0_amd64.deb"_qs, verifie, verifie.size(), 404, QString(),
         u"Le fichier reçu de la 99.0 est refusé à sa vérification (empreinte vérifiée, NON SIGNÉ : refusé) : il n'est pas "
         u"gardé."_qs + reste},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A row without a signer gets an empty body with the 404, so there is nothing to sign for
        // it.
        const TxInfoVersion i = annonce(c.Fichier, c.Corps, c.Octets, c.StatutSig,
                                        c.Signataire.isEmpty() ? QByteArray() : SignatureDe(c.Corps, c.Signataire));
        QString e;
        EXPECT_EQ(TxMiseAJour::TelechargerIci(i, FPartage.path(), e), QString());
        EXPECT_EQ(e, c.Erreur);
        EXPECT_TRUE(intact());
        // When the refused file has the name of the verified one, the package and its two
        // companions are rightly there and only the partial files must be gone. For another name,
        // none of the five may remain.
        for (const QString& suffixe : {u""_qs, u".sha256"_qs, u".sig"_qs, u".partiel"_qs, u".partiel.sig"_qs})
            if (c.Fichier != QFileInfo(pret).fileName() || suffixe.startsWith(u".partiel"))
                EXPECT_FALSE(QFileInfo::exists(FPartage.filePath(c.Fichier + suffixe))) << (c.Fichier + suffixe).toStdString();
    }
    // A higher file put there whole, with its digest but unsigned: the offer stays the verified one.
    Poser(u"zovrivura_99.5_amd64.deb"_qs, "!<arch>\ndebian-binary\nposé à la main\n", QString());
    // 99.5 is higher than 99.0 but unsigned, so the search goes past it to the next file that is
    // ready.
    EXPECT_TRUE(intact());

    // The good one replaces it, and the file nobody verified goes with it.
    QString e;
    // The announcement is built as an argument, which sets the peer's answers before the transfer
    // starts.
    const QString recu = TxMiseAJour::TelechargerIci(annonce(suivante, suivant, suivant.size(), 200, SignatureDe(suivant)),
                                                     FPartage.path(), e);
    EXPECT_EQ(e, QString());
    EXPECT_EQ(recu, FPartage.filePath(suivante));
    TxEtatFichier etat;
    EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), etat), recu);
    for (const QString& f : siens)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    // Its version is higher than the one just received, so the cleaning after a verified download
    // does not go by age: it also takes a higher installer of the same kind.
    EXPECT_FALSE(QFileInfo::exists(FPartage.filePath(u"zovrivura_99.5_amd64.deb"_qs)));

    // The same from a share: the announcement and its files on a path.
    {
        // The address is a plain path here, and the signature is read beside the file as it would
        // be from a site. The folder has no digest file: the announcement brings the digest.
        QTemporaryDir site;
        const QByteArray plus("!<arch>\ndebian-binary\nla 99.3\n");
        const QString nom = u"zovrivura_99.3_amd64.deb"_qs;
        ConfigDeTest::Ecrire(site.filePath(nom), plus);
        ConfigDeTest::Ecrire(site.filePath(nom + u".sig"_qs), SignatureDe(plus));
        TxInfoVersion i;
        i.Fichier = nom;
        i.Adresse = site.filePath(nom);
        i.Sha256 = Sha(plus);
        i.Octets = plus.size();
        EXPECT_EQ(TxMiseAJour::TelechargerIci(i, FPartage.path(), e), FPartage.filePath(nom));
        EXPECT_EQ(e, QString());
        EXPECT_EQ(TxMiseAJour::FichierPret(FPartage.path(), etat), FPartage.filePath(nom));
    }

    // Without a maker's certificate nothing is judged, nor ready: the file is kept as fetched, nothing else goes.
    FAncre.Ecrire(u"[MiseAJour]\nEditeur=Zov Ravovuvovori\n"_qs);
    // The signature answers 404, yet there is no error: without a certificate the download is held
    // to its size and digest. Since nothing was verified, 99.3 is not cleaned away although
    // another file has arrived.
    const QByteArray autre("!<arch>\ndebian-binary\nla 99.2\n");
    EXPECT_EQ(TxMiseAJour::TelechargerIci(annonce(u"zovrivura_99.2_amd64.deb"_qs, autre, autre.size(), 404, {}), FPartage.path(), e),
              FPartage.filePath(u"zovrivura_99.2_amd64.deb"_qs));
    EXPECT_EQ(e, QString());
    EXPECT_TRUE(QFileInfo::exists(FPartage.filePath(u"zovrivura_99.3_amd64.deb"_qs)));
}

TEST_F(Installateurs, LancementDepuisUneCopieVerifiee)
{
    QTemporaryDir sortie;
    const QString marque = sortie.filePath(u"lance.txt"_qs);
    // The script exits 9 unless its parent is this very process, then writes the path it was
    // started from and exits 4. A result of 4 therefore shows that the installer was started
    // directly and waited for.
    const QByteArray script = "#!/bin/sh\n[ \"$PPID\" = \"" + QByteArray::number(::getpid()) + "\" ] || exit 9\necho \"$0\" > '"
                              + QFile::encodeName(marque) + "'\nexit 4\n";
    const QString f = Poser(u"ZovRivura-1.4-installation.exe"_qs, script);
    const TxIssueInstallation r = TxMiseAJour::Installer(f);
    EXPECT_EQ(r.Code, 4);
    EXPECT_EQ(r.Genre, TxGenreInstallation::giEchec);
    // The script's one echo goes to the mark file, so there is no output to quote and the message
    // says so.
    EXPECT_EQ(r.Message, u"L'installateur de la version 1.4 a échoué (sans message ; code 4) : rien n'est installé.");
    ASSERT_TRUE(QFileInfo(marque).size() > 0);
    // The path was written by echo, whose line end has to go before comparing.
    const QString copie = QString::fromLocal8Bit(ConfigDeTest::Lire(marque)).trimmed();
    EXPECT_NE(copie, f);
    EXPECT_TRUE(copie.endsWith(u"/ZovRivura-1.4-installation.exe"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copie).absolutePath()));
    // Removed so that its absence at the end covers the refused starts below.
    QFile::remove(marque);

    // Examined, then changed in the shared folder: refused, nothing runs.
    ASSERT_TRUE(TxMiseAJour::Examiner(f, QString()).Pret);
    // The sidecar keeps the digest of the former script. The earlier examination does not count:
    // Installer examines the file again by itself.
    ConfigDeTest::Ecrire(f, script + "echo pirate\n");
    TxIssueInstallation e = TxMiseAJour::Installer(f);
    EXPECT_TRUE(e.Message.contains(u"EMPREINTE DIFFÉRENTE")) << e.Message.toStdString();
    // No process ran, so there is no exit code; -1 tells this apart from an installer that ended
    // with 0.
    EXPECT_EQ(e.Code, -1);
    e = TxMiseAJour::Installer(f + QStringLiteral(".absent"));
    EXPECT_EQ(e.Message, QStringLiteral("Fichier introuvable : ") + f + QStringLiteral(".absent"));

    // The request is recorded without looking at the file. The failure shows at the launch, which
    // also empties the request, so a missing installer is not tried again.
    TxMiseAJour::InstallerALaSortie(f + QStringLiteral(".absent"));
    EXPECT_EQ(TxMiseAJour::InstallateurEnAttente(), f + QStringLiteral(".absent"));
    EXPECT_FALSE(TxMiseAJour::LancerSiDemande());
    EXPECT_EQ(TxMiseAJour::InstallateurEnAttente(), QString());
    EXPECT_FALSE(QFile::exists(marque));
}

} // namespace
