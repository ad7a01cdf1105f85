// Several accounts of one workstation run the program on the dossiers of the
// data root's group, as Debian makes them (each its own group, the garage's
// in addition) and with one temporary folder for all: a member opens the
// dossier another member's program holds; when the engine's lock folder
// cannot serve him, what he is told is French and says what to do, and he
// still works alone on a dossier nobody else holds.
#include "core/Connexion.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ComptesDeTest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

struct TxSortieCompte {
    int Code = -99;
    QString Erreur;
};

class VerrousDuPoste : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "il faut être root pour jouer d'autres comptes";
        FProgramme = qEnvironmentVariable("ZOV_PROGRAMME");
        ASSERT_TRUE(QFileInfo(FProgramme).isExecutable()) << FProgramme.toStdString();
        if (QFileInfo::exists(QFileInfo(FProgramme).dir().filePath(QStringLiteral("ZovRivura.ini"))))
            GTEST_SKIP() << "une configuration est posée à côté du programme";
        ASSERT_TRUE(FTemp.isValid());
        const QByteArray temp = QFile::encodeName(FTemp.path());
        ASSERT_EQ(::chmod(temp.constData(), 0755), 0);
        FPoste = std::make_unique<TxPosteDeTest>(FTemp.path());
        FTemporaire = FTemp.path() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(FTemporaire));
        ASSERT_EQ(::chmod(QFile::encodeName(FTemporaire).constData(), 01777), 0);
        FVerrous = FTemporaire + QStringLiteral("/ZovRivura-verrous");
        // The data root and the dossier as the package and zov-creer-dossier make them.
        FDonnees = FTemp.path() + QStringLiteral("/donnees");
        FBase = FDonnees + QStringLiteral("/GARAGE/GARAGE.FDB");
        ASSERT_TRUE(QDir().mkpath(FDonnees + QStringLiteral("/GARAGE")));
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FBase));
        for (const QString& c : {FDonnees, FDonnees + QStringLiteral("/GARAGE"), FBase}) {
            ASSERT_EQ(::chown(QFile::encodeName(c).constData(), 0, FPoste->Garage), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), c == FBase ? 0660 : 02770), 0);
        }
        // The common configuration, read by every account.
        const QString commun = TxConnexion::DossierConfigCommune();
        ASSERT_TRUE(QDir().mkpath(commun));
        for (QString d = commun; d.startsWith(FConfig.Public()); d = QFileInfo(d).path())
            ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
        ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Base]\nServeur=\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2/\n")
                                                                  .arg(FBase, FDonnees));
        ASSERT_EQ(::chmod(QFile::encodeName(FConfig.ConfigCommune()).constData(), 0644), 0);
    }

    // A lock folder left as `proprietaire`:`groupe` in `mode`, with the engine's
    // first file as an older version left it (0660 in its owner's own group).
    void Laisser(const TxCompteDeTest& proprietaire, gid_t groupe, mode_t mode)
    {
        ASSERT_TRUE(QDir().mkpath(FVerrous));
        const QString fichier = FVerrous + QStringLiteral("/fb_init");
        ConfigDeTest::Ecrire(fichier, QByteArray());
        ASSERT_EQ(::chown(QFile::encodeName(fichier).constData(), proprietaire.Uid, proprietaire.Groupe), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(fichier).constData(), 0660), 0);
        ASSERT_EQ(::chown(QFile::encodeName(FVerrous).constData(), proprietaire.Uid, groupe), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(FVerrous).constData(), mode), 0);
    }

    // The program run by an account on this workstation.
    TxSortieCompte Lancer(const TxCompteDeTest& c, const QStringList& arguments) const
    {
        const QStringList lanceur = c.Lanceur({QStringLiteral("PUBLIC=") + FConfig.Public(), QStringLiteral("TMPDIR=") + FTemporaire,
                                               QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        QProcess p;
        p.start(lanceur.first(), lanceur.mid(1) + QStringList{FProgramme} + arguments);
        TxSortieCompte s;
        if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
            return s;
        s.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.Erreur = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

    QTemporaryDir FTemp;
    ConfigDeTest FConfig;
    std::unique_ptr<TxPosteDeTest> FPoste;
    QString FProgramme, FTemporaire, FVerrous, FDonnees, FBase;
};

// marie's program holds the dossier, shared through the workstation's lock
// folder that it made the group's: paul's program opens it meanwhile.
TEST_F(VerrousDuPoste, UnMembreOuvreLeDossierQueTientLeProgrammeDUnAutre)
{
    PosteDeTest marie(FBase,
                      {QStringLiteral("--partage"), FTemporaire + QStringLiteral("/runtime-marie/firebird"), FVerrous, FDonnees},
                      FPoste->Marie.Lanceur());
    ASSERT_TRUE(marie.Demarre());
    const QString tenu = marie.Commande(QStringLiteral("valider-pieces FACCLI 0 0 0 ") + FBase);
    ASSERT_TRUE(tenu.startsWith(u"OK 0 0")) << tenu.toStdString();
    const TxSortieCompte s = Lancer(FPoste->Paul, {QStringLiteral("verifier-connexion")});
    EXPECT_EQ(s.Code, 0) << s.Erreur.toStdString();
    EXPECT_EQ(s.Erreur, QString());
    marie.Arreter();
}

// A lock file an older version left in marie's own group, in the group's
// folder: paul is told which file and how it comes right, not to check the
// dossier's disk.
TEST_F(VerrousDuPoste, UnFichierDeVerrousLaisseHorsDuGroupeSeNomme)
{
    Laisser(FPoste->Marie, FPoste->Garage, 02770);
    const TxSortieCompte s = Lancer(FPoste->Paul, {QStringLiteral("verifier-connexion")});
    EXPECT_EQ(s.Code, 1);
    EXPECT_EQ(s.Erreur.toStdString(), QStringLiteral("Le moteur embarqué de ce poste n'a pas pu ouvrir son fichier de verrous %1/fb_init. Les "
                                       "fichiers de ce dossier servent à tous les membres du groupe de la racine des données : "
                                       "un fichier qu'un autre compte y a laissé hors du groupe le redevient quand ce compte "
                                       "relance le programme, ou au redémarrage du poste.\n")
                                          .arg(FVerrous)
                                          .toStdString());
}

// A lock folder an account outside the group left: paul works alone on the
// dossier (the engine holds it exclusively, with locks of his own), the
// reason in his error log; while another program holds it, he is told both
// that it is held and why his program could not join.
TEST_F(VerrousDuPoste, UnDossierDesVerrousQuiNeSertPasLaisseTravaillerSeul)
{
    Laisser(FPoste->Luc, FPoste->Luc.Groupe, 02770);
    const QString raison = QStringLiteral("Le dossier des verrous du moteur embarqué %1 est au compte %2, au groupe %3, en 2770 : il "
                                          "n'est pas le dossier du groupe %4 (2770), où chaque membre ouvre les dossiers de ce "
                                          "poste. Il le redevient quand %2 relance le programme, ou au redémarrage du poste ; "
                                          "d'ici là, ce programme ouvre les dossiers seul.")
                               .arg(FVerrous, QString::number(FPoste->Luc.Uid), QString::number(FPoste->Luc.Groupe),
                                    QString::number(FPoste->Garage));
    TxSortieCompte s = Lancer(FPoste->Paul, {QStringLiteral("verifier-connexion")});
    EXPECT_EQ(s.Code, 0) << s.Erreur.toStdString();
    EXPECT_TRUE(FPoste->Paul.Journal().contains(raison)) << FPoste->Paul.Journal().toStdString();

    TxParamsConnexion p;
    p.Chemin = FBase;
    TxConnexion tenue;
    tenue.Ouvrir(p);
    s = Lancer(FPoste->Paul, {QStringLiteral("verifier-connexion")});
    tenue.Fermer();
    EXPECT_EQ(s.Code, 1);
    EXPECT_EQ(s.Erreur.toStdString(), QStringLiteral("Le dossier GARAGE est ouvert par un autre programme sur ce poste : fermez-le, ou configurez "
                                       "un serveur Firebird pour travailler à plusieurs. %1\n")
                                          .arg(raison)
                                          .toStdString());
    // Nothing of the folder changed.
    struct stat d {};
    ASSERT_EQ(::stat(QFile::encodeName(FVerrous).constData(), &d), 0);
    EXPECT_EQ(d.st_uid, FPoste->Luc.Uid);
    EXPECT_EQ(d.st_mode & 07777, 02770u);
}

} // namespace
