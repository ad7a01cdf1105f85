// Every kind of page of a dossier's file (header, page and transaction
// inventories, SCN, generators, a table's pointer page, data page, index
// root, index page and blob page), damaged in each shape (random whole,
// from its byte 16 or its byte 64, given back as zeros, marked free in the
// page inventory), in a dossier at this program's level and in one an older
// program left, through each road a garage takes to it: the upgrade
// program, the naming of a base made by hand, the program's login (in a
// process of its own), a backup, and the file as the model of a new
// dossier or of the sample one. None crashes; each says the damage with
// its sentence and ends in 3; nothing is written (the file's bytes stay),
// no backup, no dossier made. The sound copies go through every road.
// Then a table's page that goes bad under an open session: its read, its
// save, the login's upgrade and the backup each say it.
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
#include "tests/maintenance/DossierAncien.h"
#include "tests/maintenance/Lancement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/PagesAbimees.h"
#include "tests/support/Versions.h"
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
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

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

// The level a sound dossier is at: this program's, or the one a release of
// a year ago left (its steps up to the keys of the saves, 1.5.0's).
enum class TxNiveau { Courant, Ancien };
const char* const DernierScriptAncien = "db/3530-cles-enregistrement.sql";

QString EmpreintePage(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                                       : QString();
}

// A program of the build started without what this process holds open;
// its exit code, standard output and error.
struct TxSortiePage {
    int Code = -1;
    QString Sortie, Erreurs;
};

TxSortiePage LancerPourLaPage(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    LancerSansHeritage(p, programme, arguments);
    TxSortiePage r;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        r.Erreurs = QStringLiteral("bloqué");
        return r;
    }
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Sortie = QString::fromUtf8(p.readAllStandardOutput());
    r.Erreurs = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString DossierDesProgrammes() { return QFileInfo(VariablePage("ZOV_PROGRAMME")).absolutePath(); }

// The sound dossiers a damaged copy is made of, one a level, in a data
// root whose configuration names the embedded engine, and a folder of the
// programs with a model of their own (Modele.FDB beside them, as a package
// installs it): the case puts its file there.
struct TxSains {
    std::unique_ptr<RacineDeTest> Racine;
    TxDossierExemple Courant; // the sample dossier SAIN, grown
    QString Ancien;           // a dossier an older program made, grown
    QString Programmes;       // the programs, with their model
    QTemporaryDir Dossier;
    QMap<TxNiveau, QVector<TxPageAbimee>> Cas;

    QString Sain(TxNiveau n) const { return n == TxNiveau::Courant ? Courant.Chemin : Ancien; }
    QString Modele() const { return Programmes + QStringLiteral("/Modele.FDB"); }
};

// The table's relation and the number of the index the roads read by.
std::pair<int, int> RelationEtIndex(const TxParamsConnexion& params)
{
    Connexion().Ouvrir(params);
    const int relation = Connexion().ScalaireEntier(
        QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIERS'"), {}, 0);
    const int index = Connexion().ScalaireEntier(
        QStringLiteral("SELECT RDB$INDEX_ID FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_TIERS_TYPE_CODE'"), {}, 0) - 1;
    Connexion().Fermer();
    return {relation, index};
}

// Past one page of each kind: an index of two levels, notes longer than a
// page.
void Grandir(const TxParamsConnexion& params)
{
    Connexion().Ouvrir(params);
    const QString note(12000, u'n');
    Connexion().DansTransaction([&] {
        // Codes that share little of their beginning: the index has leaves.
        for (int n = 0; n < 6000; ++n)
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, NOTE) VALUES ('CLIENT', ?, ?)"),
                                 {QStringLiteral("%1P%2").arg(quint32(n * 2654435761u), 8, 16, QChar(u'0')).arg(n, 5, 10, QChar(u'0')),
                                  n % 200 == 0 ? QVariant(note) : QVariant()});
    });
    Connexion().Fermer();
}

// The folder where the run's fixture (PagesAbimeesSaines) leaves the sound
// files, grown, and the sample's password: each suite copies them rather
// than building them again (empty: each builds its own).
QString DossierSains() { return VariablePage("ZOV_PAGES_SAINES"); }
const char* const FichierCourant = "SAIN.FDB";
const char* const FichierAncien = "ANCIEN.FDB";
const char* const FichierMotDePasse = "administrateur";

// The two sound dossiers of the root, grown: the sample SAIN, and one an
// older program made, named as a garage's.
void BatirSains(TxSains& s)
{
    s.Courant = CreerDossierSain(*s.Racine);
    Grandir(s.Racine->Params(s.Courant.Chemin));
    const QString fichier = s.Dossier.filePath(QStringLiteral("ANCIEN.FDB"));
    const QVector<TxEtapeMiseANiveau> etapes = EtapesJusqua(QString::fromLatin1(DernierScriptAncien).mid(3));
    ConstruireAvec(fichier, etapes, QStringLiteral("1.5.0"), NiveauDesEtapes(etapes));
    s.Ancien = s.Racine->Creer(QStringLiteral("ANCIEN"), QStringLiteral("Garage ancien"), fichier).Chemin;
    Grandir(s.Racine->Params(s.Ancien));
}

// The same, copied from the fixture's folder; false when it holds none.
bool CopierSains(TxSains& s)
{
    const QDir dossier(DossierSains());
    QFile motDePasse(dossier.filePath(QLatin1String(FichierMotDePasse)));
    if (DossierSains().isEmpty() || !QFileInfo::exists(dossier.filePath(QLatin1String(FichierCourant)))
        || !motDePasse.open(QIODevice::ReadOnly))
        return false;
    QFile::copy(BaseDeTest::Modele(), s.Racine->Config().ModelePaquet());
    s.Courant.Chemin = s.Racine->Creer(QStringLiteral("SAIN"), QStringLiteral("SAIN"), dossier.filePath(QLatin1String(FichierCourant))).Chemin;
    s.Courant.MotDePasseAdministrateur = QString::fromUtf8(motDePasse.readAll());
    s.Ancien = s.Racine->Creer(QStringLiteral("ANCIEN"), QStringLiteral("Garage ancien"), dossier.filePath(QLatin1String(FichierAncien))).Chemin;
    return true;
}

// genres: the kinds whose damaged copies the suite makes (none: no copy).
void PreparerSains(TxSains& s, const QVector<fb::GenrePage>& genres)
{
    InstallerAppuisDuProgramme();
    s.Racine = std::make_unique<RacineDeTest>();
    if (!CopierSains(s))
        BatirSains(s);
    for (const TxNiveau n : {TxNiveau::Courant, TxNiveau::Ancien}) {
        if (genres.isEmpty())
            break;
        const auto [relation, index] = RelationEtIndex(s.Racine->Params(s.Sain(n)));
        s.Cas[n] = PagesAbimees(s.Sain(n), relation, index, QByteArray(256, 'n'), genres);
    }
    // The programs that make a dossier of a model, beside their files.
    s.Programmes = s.Dossier.filePath(QStringLiteral("programmes"));
    QDir().mkpath(s.Programmes);
    for (const char* p : {"ZovRivura", "zov-creer-dossier", "zov-moteur-isole"}) {
        const QString cible = s.Programmes + u'/' + QLatin1String(p);
        QFile::copy(DossierDesProgrammes() + u'/' + QLatin1String(p), cible);
        QFile::setPermissions(cible, QFile::permissions(cible) | QFileDevice::ExeOwner);
    }
    for (const char* d : {"db", "donnees", "editions", "exemples"})
        QFile::link(DossierDesProgrammes() + u'/' + QLatin1String(d), s.Programmes + u'/' + QLatin1String(d));
    s.Racine->EcrireConfig(s.Courant.Chemin);
}

QStringList SauvegardesDuCas(const TxSains& s, const QString& code)
{
    return QDir(s.Racine->Racine() + QStringLiteral("_Sauvegardes")).entryList({code + QStringLiteral("_*")}, QDir::Files);
}

bool DossierFait(const TxSains& s, const QString& code)
{
    return QFileInfo::exists(s.Racine->Racine() + code)
           || !QDir(s.Racine->Racine()).entryList({u'.' + code + QStringLiteral(".en-creation")}, QDir::Dirs | QDir::Hidden).isEmpty();
}

// One road of the program in a child of this runner: the start and the
// login on the dossier at chemin.
// apres: the damaged bytes the child puts in the file once its session
// is open, their page `page`.
QMap<QString, QString> ProgrammeSurLaPage(const TxSains& s, const QString& chemin, const QString& voie, const QString& apres = QString(),
                                 quint32 page = 0)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOV_PAGE_APRES"), apres);
    env.insert(QStringLiteral("ZOV_PAGE_NUMERO"), QString::number(page));
    env.insert(QStringLiteral("ZOV_PAGE_CHEMIN"), chemin);
    env.insert(QStringLiteral("ZOV_PAGE_VOIE"), voie);
    env.insert(QStringLiteral("ZOV_PAGE_PUBLIC"), VariablePage("PUBLIC"));
    env.insert(QStringLiteral("ZOV_PAGE_APPDATA"), VariablePage("APPDATA"));
    env.insert(QStringLiteral("ZOV_PAGE_PROGRAMME"), TxConnexion::DossierProgramme());
    env.insert(QStringLiteral("ZOV_PAGE_MOTEUR"), s.Dossier.filePath(QStringLiteral("moteur")));
    env.insert(QStringLiteral("ZOV_PAGE_MOT_DE_PASSE"), s.Courant.MotDePasseAdministrateur);
    QProcess enfant;
    LancerCasCache(enfant, QStringLiteral("PagesAbimeesEnfant.DISABLED_Voie"), env);
    EXPECT_TRUE(enfant.waitForFinished(240000));
    const QString sortie = QString::fromUtf8(enfant.readAll());
    EXPECT_EQ(enfant.exitStatus(), QProcess::NormalExit) << sortie.toStdString();
    EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
    QMap<QString, QString> dit = DitParLEnfant(sortie);
    dit.insert(QStringLiteral("sortie"), sortie);
    return dit;
}

// The case's file as the dossier CODE of the root, its file and the
// program folder's model both.
TxDossier CopieAbimee(TxSains& s, const TxPageAbimee& c, const QString& code, TxNiveau niveau)
{
    const TxDossier d = s.Racine->Creer(code, c.Nom, s.Sain(niveau));
    for (const QString& chemin : {d.Chemin, s.Modele()}) {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Octets);
    }
    return d;
}

// Each road on the damaged copy: refused with the sentence, exit 3, nothing
// written, no backup and no dossier.
void RefuseeParChaqueRoute(TxSains& s, const TxPageAbimee& c, const QString& code, TxNiveau niveau)
{
    SCOPED_TRACE(c.Nom.toStdString());
    const TxDossier d = CopieAbimee(s, c, code, niveau);
    const QString phrase = TexteDossierAbime(d.Chemin);
    const QString empreinte = EmpreintePage(d.Chemin);
    const QString marqueur = EmpreintePage(d.Repertoire + QStringLiteral("/dossier.ini"));
    const QString programmes = DossierDesProgrammes();

    // The upgrade program: before its first step and before any backup.
    const TxSortiePage mise = LancerPourLaPage(programmes + QStringLiteral("/zov-mettre-a-niveau"), {code});
    EXPECT_EQ(mise.Code, 3) << mise.Sortie.toStdString() << mise.Erreurs.toStdString();
    EXPECT_EQ(mise.Erreurs.trimmed(), phrase);
    EXPECT_FALSE(mise.Sortie.contains(QStringLiteral("Sauvegarde"))) << mise.Sortie.toStdString();
    EXPECT_FALSE(mise.Sortie.contains(QStringLiteral("mis à niveau"))) << mise.Sortie.toStdString();

    // The base made by hand that a garage names: no company row, no marker.
    const TxSortiePage nommer = LancerPourLaPage(programmes + QStringLiteral("/zov-creer-dossier"), {QStringLiteral("--nommer"), code});
    EXPECT_EQ(nommer.Code, 3) << nommer.Sortie.toStdString() << nommer.Erreurs.toStdString();
    EXPECT_EQ(nommer.Erreurs.trimmed(), phrase);
    EXPECT_EQ(EmpreintePage(d.Repertoire + QStringLiteral("/dossier.ini")), marqueur);

    // The login, twice, with the remedy at hand: the structure when it
    // opens, the rest read whole in the background before « Se connecter »
    // lets any session read it.
    const QMap<QString, QString> dit = ProgrammeSurLaPage(s, d.Chemin, QStringLiteral("connexion"));
    EXPECT_EQ(dit.value(QStringLiteral("connexion1")), TexteDossierAbimeConnexion(d.Chemin)) << dit.value(QStringLiteral("sortie")).toStdString();
    EXPECT_EQ(dit.value(QStringLiteral("connexion2")), TexteDossierAbimeConnexion(d.Chemin));
    EXPECT_EQ(dit.value(QStringLiteral("restaurer")), QStringLiteral("proposé"));
    EXPECT_EQ(dit.value(QStringLiteral("session")), QStringLiteral("non"));

    // A backup: never one recorded as good.
    try {
        TxSauvegardes::Sauvegarder(d);
        ADD_FAILURE() << "sauvegardé";
    } catch (const EDossierAbime& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("La sauvegarde de %1 a échoué : ").arg(code) + phrase.left(1).toLower() + phrase.mid(1));
    }
    EXPECT_TRUE(SauvegardesDuCas(s, code).isEmpty());
    EXPECT_EQ(EmpreintePage(d.Chemin), empreinte);

    // The file as the model of a new dossier, and of the sample one.
    const QString modele = EmpreintePage(s.Modele());
    const QString abime = QStringLiteral("La base modèle %1 est abîmée : aucun dossier n'en est fait.").arg(s.Modele());
    const TxSortiePage creer = LancerPourLaPage(s.Programmes + QStringLiteral("/zov-creer-dossier"), {code + QStringLiteral("N")});
    EXPECT_EQ(creer.Code, 3) << creer.Sortie.toStdString() << creer.Erreurs.toStdString();
    EXPECT_TRUE(creer.Erreurs.startsWith(abime)) << creer.Erreurs.toStdString();
    EXPECT_FALSE(DossierFait(s, code + QStringLiteral("N")));
    const TxSortiePage exemple = LancerPourLaPage(s.Programmes + QStringLiteral("/ZovRivura"),
                                    {QStringLiteral("exemple"), QStringLiteral("silencieux"), code + QStringLiteral("E")});
    EXPECT_EQ(exemple.Code, 3) << exemple.Sortie.toStdString() << exemple.Erreurs.toStdString();
    EXPECT_TRUE(exemple.Erreurs.startsWith(QStringLiteral("Le dossier d'exemple n'a pas pu être créé : la base modèle %1 est abîmée").arg(s.Modele())))
        << exemple.Erreurs.toStdString();
    EXPECT_FALSE(DossierFait(s, code + QStringLiteral("E")));
    EXPECT_EQ(EmpreintePage(s.Modele()), modele);
}

QString NomNiveau(TxNiveau n) { return n == TxNiveau::Courant ? QStringLiteral("Courant") : QStringLiteral("Ancien"); }

// One kind of page, at one level: each of its shapes through each road.
class PagesAbimeesProgrammes : public ::testing::TestWithParam<std::tuple<fb::GenrePage, TxNiveau>> {
protected:
    static inline std::unique_ptr<TxSains> SSains;

    // The sound dossiers once for the suite (a kind a suite), the damaged
    // copies of its kind only: each is a whole file.
    void SetUp() override
    {
        if (!SSains) {
            SSains = std::make_unique<TxSains>();
            PreparerSains(*SSains, {std::get<0>(GetParam())});
        }
    }
    static void TearDownTestSuite()
    {
        SSains->Courant.Effacer();
        SSains.reset();
    }
};

TEST_P(PagesAbimeesProgrammes, ChaqueRouteLaRefuseSansRienEcrire)
{
    const auto [genre, niveau] = GetParam();
    ASSERT_EQ(SSains->Cas.value(niveau).size(), 5);
    int n = 0;
    for (const TxPageAbimee& c : SSains->Cas.value(niveau)) {
        // A blob's own text given other bytes is another text: no reader
        // tells it (the page reader's case says so).
        if (c.Genre != genre || c.Indecelable)
            continue;
        RefuseeParChaqueRoute(*SSains, c, QStringLiteral("P%1%2%3").arg(int(genre)).arg(NomNiveau(niveau).left(1)).arg(++n), niveau);
    }
    EXPECT_EQ(n, genre == fb::GenrePage::Blob ? 4 : 5);
}

const auto NiveauxDesPages = ::testing::Values(TxNiveau::Courant, TxNiveau::Ancien);

std::string NomDuCas(const ::testing::TestParamInfo<std::tuple<fb::GenrePage, TxNiveau>>& i)
{
    return NomNiveau(std::get<1>(i.param)).toStdString();
}

// A suite a kind of page: each its own process, run beside the others.
INSTANTIATE_TEST_SUITE_P(Entete, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Entete), NiveauxDesPages), NomDuCas);
INSTANTIATE_TEST_SUITE_P(Inventaire, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Inventaire), NiveauxDesPages),
                         NomDuCas);
INSTANTIATE_TEST_SUITE_P(Transactions, PagesAbimeesProgrammes,
                         ::testing::Combine(::testing::Values(fb::GenrePage::Transactions), NiveauxDesPages), NomDuCas);
INSTANTIATE_TEST_SUITE_P(Scn, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Scn), NiveauxDesPages), NomDuCas);
INSTANTIATE_TEST_SUITE_P(Generateurs, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Generateurs), NiveauxDesPages),
                         NomDuCas);
INSTANTIATE_TEST_SUITE_P(Pointeurs, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Pointeurs), NiveauxDesPages),
                         NomDuCas);
INSTANTIATE_TEST_SUITE_P(RacineIndex, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::RacineIndex), NiveauxDesPages),
                         NomDuCas);
INSTANTIATE_TEST_SUITE_P(Donnees, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Donnees), NiveauxDesPages), NomDuCas);
INSTANTIATE_TEST_SUITE_P(Index, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Index), NiveauxDesPages), NomDuCas);
INSTANTIATE_TEST_SUITE_P(Blob, PagesAbimeesProgrammes, ::testing::Combine(::testing::Values(fb::GenrePage::Blob), NiveauxDesPages), NomDuCas);

// The sound copies through the same roads: upgraded, named, opened, backed
// up, and made into a dossier as a model.
class PagesAbimeesTemoin : public ::testing::Test {
protected:
    static inline std::unique_ptr<TxSains> SSains;

    static void SetUpTestSuite()
    {
        SSains = std::make_unique<TxSains>();
        PreparerSains(*SSains, {});
    }
    static void TearDownTestSuite()
    {
        SSains->Courant.Effacer();
        SSains.reset();
    }

    void Temoin(TxNiveau niveau)
    {
        TxSains& s = *SSains;
        const QString code = QStringLiteral("TEMOIN") + NomNiveau(niveau).left(1);
        const TxDossier d = s.Racine->Creer(code, code, s.Sain(niveau));
        QFile::remove(s.Modele());
        ASSERT_TRUE(QFile::copy(s.Sain(niveau), s.Modele()));
        const QString programmes = DossierDesProgrammes();
        const TxSortiePage nommer = LancerPourLaPage(programmes + QStringLiteral("/zov-creer-dossier"), {QStringLiteral("--nommer"), code});
        EXPECT_EQ(nommer.Code, 0) << nommer.Erreurs.toStdString();
        const QMap<QString, QString> dit = ProgrammeSurLaPage(s, d.Chemin, QStringLiteral("connexion"));
        if (niveau == TxNiveau::Courant)
            EXPECT_EQ(dit.value(QStringLiteral("session")), QStringLiteral("oui")) << dit.value(QStringLiteral("sortie")).toStdString();
        else
            EXPECT_NE(dit.value(QStringLiteral("connexion1")), TexteDossierAbimeConnexion(d.Chemin));
        EXPECT_FALSE(TxSauvegardes::Sauvegarder(d).isEmpty());
        const TxSortiePage mise = LancerPourLaPage(programmes + QStringLiteral("/zov-mettre-a-niveau"), {code});
        EXPECT_EQ(mise.Code, 0) << mise.Sortie.toStdString() << mise.Erreurs.toStdString();
        EXPECT_TRUE(mise.Sortie.contains(QStringLiteral("mis à niveau"))) << mise.Sortie.toStdString();
        const TxSortiePage creer = LancerPourLaPage(s.Programmes + QStringLiteral("/zov-creer-dossier"), {code + QStringLiteral("N")});
        EXPECT_EQ(creer.Code, 0) << creer.Erreurs.toStdString();
        EXPECT_TRUE(DossierFait(s, code + QStringLiteral("N")));
        // The sample dossier is made of this program's model (the older
        // one lacks what its sets write).
        if (niveau == TxNiveau::Courant) {
            QFile::remove(s.Modele());
            ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), s.Modele()));
            const TxSortiePage exemple = LancerPourLaPage(s.Programmes + QStringLiteral("/ZovRivura"),
                                            {QStringLiteral("exemple"), QStringLiteral("silencieux"), code + QStringLiteral("E")});
            EXPECT_EQ(exemple.Code, 0) << exemple.Erreurs.toStdString();
            EXPECT_TRUE(DossierFait(s, code + QStringLiteral("E")));
        }
    }
};

TEST_F(PagesAbimeesTemoin, UnDossierSainAuNiveauCourantPasseChaqueRoute) { Temoin(TxNiveau::Courant); }

TEST_F(PagesAbimeesTemoin, UnDossierSainDUneVersionPrecedentePasseChaqueRoute) { Temoin(TxNiveau::Ancien); }

// A page that goes bad under a session (the disk fails meanwhile): each
// road that reads it says the damage, the level stays, nothing is saved.
// The engine of the program meets it: a table's data and blob pages,
// overwritten whole or in their body, which it refuses (an index page that
// goes bad under a session may make it fall; the login's reading keeps a
// session off one found so).
class PagesAbimeesSession : public ::testing::Test {
protected:
    static inline std::unique_ptr<TxSains> SSains;

    static void SetUpTestSuite()
    {
        SSains = std::make_unique<TxSains>();
        PreparerSains(*SSains, {fb::GenrePage::Donnees, fb::GenrePage::Blob});
    }
    static void TearDownTestSuite()
    {
        SSains->Courant.Effacer();
        SSains.reset();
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
};

TEST_F(PagesAbimeesSession, UnePageAbimeeSousUneSessionSeDitPartoutOuOnLaLit)
{
    TxSains& s = *SSains;
    int n = 0;
    for (const TxPageAbimee& c : s.Cas.value(TxNiveau::Courant)) {
        if ((c.Genre != fb::GenrePage::Donnees && c.Genre != fb::GenrePage::Blob)
            || (c.Forme != TxFormeAbimure::Entiere && c.Forme != TxFormeAbimure::Corps))
            continue;
        SCOPED_TRACE(c.Nom.toStdString());
        const QString code = QStringLiteral("SOUS%1").arg(++n);
        const TxDossier d = s.Racine->Creer(code, c.Nom, s.Courant.Chemin);
        const QString octets = s.Dossier.filePath(code + QStringLiteral(".abime"));
        {
            QFile f(octets);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Octets);
        }
        // Said inside the session: log out first.
        const QString phrase = TexteDossierAbimeSession(d.Chemin);
        for (const char* voie : Voies) {
            SCOPED_TRACE(voie);
            const QMap<QString, QString> dit = ProgrammeSurLaPage(s, d.Chemin, QString::fromLatin1(voie), octets, c.Page);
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
            ASSERT_TRUE(QFile::copy(s.Courant.Chemin, d.Chemin));
        }
        EXPECT_TRUE(SauvegardesDuCas(s, code).isEmpty());
    }
    EXPECT_EQ(n, 4);
}

// The run's fixture (pages_saines): the sound files built once, written
// beside then renamed, the sample's last, so that a suite never copies half
// of them; its password readable by this account only.
TEST(PagesAbimeesSaines, DISABLED_Construire)
{
    const QString dossier = DossierSains();
    if (dossier.isEmpty())
        GTEST_SKIP();
    ASSERT_TRUE(QDir().mkpath(dossier));
    QDir d(dossier);
    const QString provisoire = QStringLiteral(".provisoire");
    for (const char* f : {FichierCourant, FichierAncien, FichierMotDePasse}) {
        d.remove(QLatin1String(f));
        d.remove(QLatin1String(f) + provisoire);
    }
    TxSains s;
    InstallerAppuisDuProgramme();
    s.Racine = std::make_unique<RacineDeTest>();
    BatirSains(s);
    {
        QFile f(d.filePath(QLatin1String(FichierMotDePasse) + provisoire));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        f.write(s.Courant.MotDePasseAdministrateur.toUtf8());
    }
    ASSERT_TRUE(QFile::copy(s.Ancien, d.filePath(QLatin1String(FichierAncien) + provisoire)));
    ASSERT_TRUE(QFile::copy(s.Courant.Chemin, d.filePath(QLatin1String(FichierCourant) + provisoire)));
    for (const char* f : {FichierMotDePasse, FichierAncien, FichierCourant})
        ASSERT_TRUE(d.rename(QLatin1String(f) + provisoire, QLatin1String(f))) << f;
    s.Courant.Effacer();
}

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
