// Dossiers left by older programs, brought to the level of the real list
// of db/: by the upgrade itself and by the upgrade program.
#include "core/Versions.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "tests/maintenance/DossierAncien.h"
#include "tests/maintenance/Lancement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/maintenance/TotauxReglements.h"
#include "tests/support/SommesLignes.h"
#include "tests/support/Versions.h"
#include "tests/support/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace zov;
using namespace zov::test;

namespace {

// Returns a snapshot of the base as a list of strings, which the tests take before and after an
// operation and compare whole. It attaches to the file by itself, embedded, instead of going
// through Connexion(). The tests call it while Connexion() is closed on that dossier, and a new
// caller should keep to that order.
QStringList Lignes(const QString& chemin)
{
    fb::ParametresAttachement p;
    p.Base = chemin;
    p.Embarque = true;
    auto att = zov::test::AttacherCommeOutil(p);
    return LignesRemplies(*att);
}

// The root's path is joined without a separator, so it must end with a slash. The folder and the
// base share the code: ANCIEN1 gives ANCIEN1/ANCIEN1.FDB under the root.
QString CheminDe(const RacineDeTest& r, const QString& code) { return r.Racine() + code + u'/' + code + QStringLiteral(".FDB"); }

// Lays out a whole old dossier under the root: its folder, the base built up to the script named
// by coupure, then the marker that gives its name and base file. The code serves as the name too.
void Ancien(RacineDeTest& r, const QString& code, const QString& coupure)
{
    // The folder comes first, since both the base and the marker are written inside it.
    QDir().mkpath(r.Racine() + code);
    ConstruireAncien(CheminDe(r, code), coupure);
    TxConnexion::EcrireMarqueur(r.Racine() + code, code, code + QStringLiteral(".FDB"), -1);
}

// The parameter is the script name at which the old dossier's steps are cut, so one test body
// covers dossiers of several ages.
class Anciens : public ::testing::TestWithParam<const char*> {};

TEST_P(Anciens, MisANiveauSansRienPerdre)
{
    RacineDeTest racine;
    // The list of steps is read from db/ under this folder, so it has to be set before the upgrade
    // or a level is asked for.
    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    const QString chemin = CheminDe(racine, QStringLiteral("ANCIEN"));
    QDir().mkpath(racine.Racine() + QStringLiteral("ANCIEN"));
    // Keeps the number of steps the old dossier already has; the count of steps the upgrade must
    // run is worked out from it below.
    const int gardees = ConstruireAncien(chemin, QString::fromLatin1(GetParam()));
    TxConnexion::EcrireMarqueur(racine.Racine() + QStringLiteral("ANCIEN"), QStringLiteral("Garage ancien"),
                                QStringLiteral("ANCIEN.FDB"), -1);
    const QStringList avant = Lignes(chemin);
    // Two empty lists would compare equal at the end and prove nothing, so the old dossier must
    // hold rows from the start.
    ASSERT_FALSE(avant.isEmpty());

    Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    QStringList journal;
    const int32_t manquantes = TxMiseANiveau::MettreANiveau(true, [&](const QString& l) { journal << l; });
    // The steps run must be exactly those not built in: with N steps kept in the list and k
    // already in the dossier, N - k. The journal is printed only when the count is wrong.
    EXPECT_EQ(manquantes, NombreEtapesGardees() - gardees) << journal.join(u'\n').toStdString();
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), TxMiseANiveau::NiveauScripts());
    EXPECT_EQ(TxMiseANiveau::VersionDossier(), QString::fromLatin1(VersionProgramme));
    // The payments' kept totals start from the dossier's own sums.
    EXPECT_EQ(TotauxReglementsTenus(), TotauxReglementsSommes());
    // Each document keeps the sums of its lines.
    EXPECT_EQ(DocumentsAuxSommesEcartees(), u"");
    const QVector<TxSauvegardeInfo> sauvegardes = TxSauvegardes::Lister();
    // One upgrade leaves one backup. It is filed under the code ANCIEN, not under the name "Garage
    // ancien" written in the marker.
    ASSERT_EQ(sauvegardes.size(), 1);
    EXPECT_EQ(sauvegardes[0].CodeDossier, u"ANCIEN");
    // A second upgrade finds nothing left to run, so repeating it does no harm to the count.
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    Connexion().Fermer();
    // The rows are read again after closing, and must be the same as before the upgrade, in
    // content and in order.
    EXPECT_EQ(Lignes(chemin), avant);
}

// After the core, after the documents, after the payments.
INSTANTIATE_TEST_SUITE_P(Coupures, Anciens,
                         ::testing::Values("111-zones-supplementaires.sql", "311-fn-pref.sql", "682-relances.sql"));

// Runs the real upgrade program on a root of three dossiers, two old and one too recent. The
// refusal of one must not stop the others, yet it must show in the exit code.
TEST(ProgrammeMiseANiveau, LesDossiersDeLaRacine)
{
    RacineDeTest racine;
    Ancien(racine, QStringLiteral("ANCIEN1"), QStringLiteral("111-zones-supplementaires.sql"));
    Ancien(racine, QStringLiteral("ANCIEN2"), QStringLiteral("580-vovn-pieces.sql"));
    const TxDossier recent = racine.Creer(QStringLiteral("RECENT"), QStringLiteral("Plus récent"));
    {
        fb::ParametresAttachement p;
        p.Base = recent.Chemin;
        p.Embarque = true;
        auto att = zov::test::AttacherCommeOutil(p);
        // A level far above the list's makes this dossier look upgraded by a newer program. It is
        // written by plain SQL, in a block of its own that ends before the program starts.
        Executer(*att, QStringLiteral("UPDATE PARAMETRES SET VALEUR = '999999' WHERE CLE = 'SCHEMA.NIVEAU'"));
    }
    const QString programme =
        QFileInfo(QString::fromLocal8Bit(qgetenv("ZOV_PROGRAMME"))).absolutePath() + QStringLiteral("/zov-mettre-a-niveau");
    QProcess p;
    SansDescripteursHerites(p);
    p.setProgram(programme);
    // Fixes the program's clock, so the backup names can be foretold: 2026-03-15T14:30:12 becomes
    // the suffix 20260315_143012 checked below.
    p.setArguments({QStringLiteral("--maintenant=2026-03-15T14:30:12")});
    p.start();
    // Waits up to 300000 ms, five minutes, as Qt's default of thirty seconds could be short for
    // several upgrades.
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    // The code is 1 because RECENT was refused, although both old dossiers succeeded.
    EXPECT_EQ(p.exitCode(), 1) << sortie.toStdString() << erreurs.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("ANCIEN1 : mis à niveau"))) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("ANCIEN2 : mis à niveau"))) << sortie.toStdString();
    EXPECT_TRUE(erreurs.contains(QStringLiteral("RECENT : Ce dossier a été mis à niveau par Zov Rorade %1 (niveau 999999)")
                                     .arg(VersionIciAffichee())))
        << erreurs.toStdString();
    // Successes go to the standard output and refusals to the error output. This one prefix covers
    // both ANCIEN1 and ANCIEN2.
    EXPECT_FALSE(erreurs.contains(QStringLiteral("ANCIEN"))) << erreurs.toStdString();
    EXPECT_TRUE(QFileInfo::exists(racine.Racine() + QStringLiteral("_Sauvegardes/ANCIEN1_20260315_143012.fbk")));
    EXPECT_TRUE(QFileInfo::exists(racine.Racine() + QStringLiteral("_Sauvegardes/ANCIEN2_20260315_143012.fbk")));
    // A refused dossier is not even backed up.
    EXPECT_FALSE(QFileInfo::exists(racine.Racine() + QStringLiteral("_Sauvegardes/RECENT_20260315_143012.fbk")));

    for (const char* code : {"ANCIEN1", "ANCIEN2"}) {
        Connexion().Ouvrir(TxConnexion::ParamsDossier(CheminDe(racine, QString::fromLatin1(code))));
        TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
        EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty()) << code;
        EXPECT_EQ(TxMiseANiveau::NiveauDossier(), TxMiseANiveau::NiveauScripts()) << code;
        // Statistics never recomputed before: the program recomputed them.
        EXPECT_GT(Connexion().ScalaireReel(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_PARAMETRES'"),
                                           {}, 0),
                  0.0)
            << code;
        Connexion().Fermer();
    }

    // Named: only those, and an unknown code is a failure too.
    p.setArguments({QStringLiteral("ancien1"), QStringLiteral("INCONNU")});
    // The same process object starts again with its new arguments. Lower-case "ancien1" must still
    // find ANCIEN1, which the first run upgraded, hence the "0 étape" expected; ANCIEN2 is not
    // named and must not appear.
    p.start();
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString sortie2 = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(sortie2.contains(QStringLiteral("ANCIEN1 : mis à niveau (0 étape"))) << sortie2.toStdString();
    EXPECT_FALSE(sortie2.contains(QStringLiteral("ANCIEN2"))) << sortie2.toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("INCONNU : ce dossier est inconnu de ce poste.")));
}

// A dossier the 1.3.2 release made and upgraded, its two last steps then
// numbered 668 and 3195: their guards know them under 3501 and 3502, so only
// the steps added after them are missing, and the upgrade raises its level
// and version. A
// workstation whose scripts are the 1.3.2 list then refuses it with its
// sentence, and so does its upgrade program, which leaves it as it is.
TEST(AnciensNumeros, EtapesRenumeroteesPuisRefusDeLa132)
{
    RacineDeTest racine;
    const QString code = QStringLiteral("GARAGE132");
    const QString chemin = CheminDe(racine, code);
    QDir().mkpath(racine.Racine() + code);
    const QVector<TxEtapeMiseANiveau> etapes132 = EtapesDe132();
    // The level the 1.3.2 list had, under its own numbers.
    const int32_t niveau132 = NiveauDesEtapes(LireListeEtapes(LireFichierUtf8(ListeDe132())));
    // 3500 lies just under 3501 and 3502, so going by the level alone both renumbered steps would
    // seem new to this dossier.
    ASSERT_EQ(niveau132, 3500);
    ConstruireAvec(chemin, etapes132, VersionPrecedente(), niveau132);
    TxConnexion::EcrireMarqueur(racine.Racine() + code, code, code + QStringLiteral(".FDB"), -1);
    const QStringList avant = Lignes(chemin);
    ASSERT_FALSE(avant.isEmpty());

    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    // Only the steps this release added after the renumbered ones are missing:
    // 3501 and 3502 are recognised by their guards.
    const QVector<TxEtapeMiseANiveau> manquantes = TxMiseANiveau::EtapesManquantes();
    for (const TxEtapeMiseANiveau& e : manquantes)
        EXPECT_GT(NiveauDuScript(e.Script), 3502) << e.Script.toStdString();
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), niveau132);
    const int32_t niveau = TxMiseANiveau::NiveauScripts();
    EXPECT_GT(niveau, niveau132);
    // The level counts as late only when no step is missing and the number alone trails. With
    // steps missing, the answer is false here, as running them raises the level too.
    EXPECT_EQ(TxMiseANiveau::NiveauEnRetard(), manquantes.isEmpty());
    QString message;
    EXPECT_FALSE(TxMiseANiveau::DossierPlusRecent(message));
    // The result counts the steps run, so it is 0 when only the level had to be raised.
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(true), int32_t(manquantes.size()));
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), niveau);
    EXPECT_EQ(TxMiseANiveau::VersionDossier(), VersionIci());
    EXPECT_FALSE(TxMiseANiveau::NiveauEnRetard());
    Connexion().Fermer();
    EXPECT_EQ(Lignes(chemin), avant);

    // The 1.3.2 workstation: its list beside its program.
    const QString ancien = racine.Config().Libre() + QStringLiteral("/programme-1.3.2");
    // QFile::copy creates no folder, so db/ has to exist before the list is copied into it.
    QDir().mkpath(ancien + QStringLiteral("/db"));
    ASSERT_TRUE(QFile::copy(ListeDe132(), ancien + QStringLiteral("/db/mise-a-niveau.txt")));
    // From here this process reads the 1.3.2 list, and so plays the old workstation with today's
    // code.
    TxConnexion::DefinirDossierProgramme(ancien);
    Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    EXPECT_EQ(TxMiseANiveau::NiveauScripts(), niveau132);
    const QString refus = QStringLiteral("Ce dossier a été mis à niveau par Zov Rorade %1 (niveau %2) ; ce poste fait tourner la "
                                         "version %1 (niveau %3), qui ne sait pas lire cette base. Installez la version à jour "
                                         "sur ce poste.")
                              .arg(VersionIciAffichee())
                              .arg(niveau)
                              .arg(niveau132);
    EXPECT_TRUE(TxMiseANiveau::DossierPlusRecent(message));
    EXPECT_EQ(message, refus);
    Connexion().Fermer();

    const QString programme = ancien + QStringLiteral("/zov-mettre-a-niveau");
    ASSERT_TRUE(QFile::copy(QFileInfo(QString::fromLocal8Bit(qgetenv("ZOV_PROGRAMME"))).absolutePath()
                                + QStringLiteral("/zov-mettre-a-niveau"),
                            programme));
    // Adds the owner's execute right to whatever the copy received, for without it the program
    // could not start.
    QFile::setPermissions(programme, QFile::permissions(programme) | QFileDevice::ExeOwner);
    // Installed with them, as every program of the package is.
    const QString isole = ancien + QStringLiteral("/zov-moteur-isole");
    ASSERT_TRUE(QFile::copy(QFileInfo(QString::fromLocal8Bit(qgetenv("ZOV_PROGRAMME"))).absolutePath()
                                + QStringLiteral("/zov-moteur-isole"),
                            isole));
    QFile::setPermissions(isole, QFile::permissions(isole) | QFileDevice::ExeOwner);
    // Counted before the run, so that the refused upgrade can be shown to add no backup.
    const qsizetype sauvegardes = TxSauvegardes::Lister().size();
    QProcess p;
    SansDescripteursHerites(p);
    p.setProgram(programme);
    p.setArguments({code});
    p.start();
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(code + QStringLiteral(" : ") + refus)) << erreurs.toStdString();
    EXPECT_EQ(TxSauvegardes::Lister().size(), sauvegardes);

    // Its dossier maker, asked to name the base, writes nothing into it either.
    const QString nommer = ancien + QStringLiteral("/zov-creer-dossier");
    ASSERT_TRUE(QFile::copy(QFileInfo(QString::fromLocal8Bit(qgetenv("ZOV_PROGRAMME"))).absolutePath()
                                + QStringLiteral("/zov-creer-dossier"),
                            nommer));
    QFile::setPermissions(nommer, QFile::permissions(nommer) | QFileDevice::ExeOwner);
    // A fresh snapshot, taken just before the renaming is tried, so that a difference could come
    // only from that program.
    const QStringList apresMontee = Lignes(chemin);
    QProcess n;
    SansDescripteursHerites(n);
    n.setProgram(nommer);
    n.setArguments({QStringLiteral("--nommer"), code, QStringLiteral("Autre nom")});
    n.start();
    ASSERT_TRUE(n.waitForFinished(300000));
    const QString refusNommer = QString::fromUtf8(n.readAllStandardError());
    EXPECT_EQ(n.exitCode(), 1) << refusNommer.toStdString();
    EXPECT_TRUE(refusNommer.contains(refus)) << refusNommer.toStdString();
    EXPECT_EQ(Lignes(chemin), apresMontee);
    QString nom, base;
    // The marker is a file apart from the base, so the row comparison would miss a name changed
    // there. It must still give the code, not "Autre nom".
    ASSERT_TRUE(TxConnexion::LireMarqueur(racine.Racine() + code, nom, base));
    EXPECT_EQ(nom, code);
    // The program folder is shared by the whole process; left as it is, later tests could read the
    // 1.3.2 list.
    TxConnexion::DefinirDossierProgramme(QString());
}

} // namespace
