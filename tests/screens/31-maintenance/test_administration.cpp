// The administration screens of the installation on their real widgets, over
// a data root of their own: the database's level and journal, backups made
// and restored into a new dossier, the purge form and its count, and the
// update screen's states.
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "maintenance/ArchivesDossier.h"
#include "maintenance/EcransAdministration.h"
#include "maintenance/Installateurs.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/MoteurIsole.h"
#include "screens/31-maintenance/Archivage.h"
#include "ui/foundation/Sections.h"
#include "screens/31-maintenance/Maintenance.h"
#include "screens/31-maintenance/MiseAJour.h"
#include "screens/31-maintenance/Sauvegarde.h"
#include "tests/maintenance/PkiDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/maintenance/RemplacantInstallateur.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/Abimures.h"
#include "tests/support/Attente.h"
#include "tests/support/Texte.h"
#include "tests/support/Versions.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include <csignal>

#include <signal.h>

using namespace zov;
using namespace zov::test;

namespace {

// An administrator, or a user holding only these rights.
void Utilisateur(bool admin, const TxDictionnaireDroits& droits = {})
{
    // Replaces the user that SetUp opened: a test of a refusal calls this again with admin false
    // and a short list of rights, for example dVoir alone on ADMIN.MAINTENANCE. Rights left out of
    // the list are empty, not inherited from the previous user.
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("CAMILLE");
    u.Nom = QStringLiteral("Camille");
    u.EstAdmin = admin;
    Session().Ouvrir(u);
    Session().DefinirDroits(droits);
}

// Gives each test a data root of its own, an administrator's session, a stopped journal clock and
// a recorder in place of the desktop. Most of these are process-wide hooks, so TearDown undoes
// them, and a test that sets another hook (today's date, the update's state, the download limits)
// has to undo that one itself.
class Administration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The geometry the tests measure is in pixels, so the density is pinned instead of taken
        // from the machine's screen.
        ForcerPixelsParPouce(96);
        // Timed journal lines therefore start with "09:05:07  ", which the tests compare word for
        // word.
        HorlogeJournalAdministration() = [] { return QTime(9, 5, 7); };
        // Records the path and answers true, as if the desktop had opened it. The lambda holds the
        // fixture's address, so it must not outlive the fixture: TearDown clears it.
        SurOuvrirAvecLeBureau = [this](const QString& chemin) {
            FOuverts << chemin;
            return true;
        };
        Utilisateur(true);
    }
    void TearDown() override
    {
        HorlogeJournalAdministration() = nullptr;
        // Normally cleared already by the test or by Sauvegarde; repeated here for a test that
        // left early on a failed ASSERT or an exception.
        HorlogeSauvegardes() = nullptr;
        SurOuvrirAvecLeBureau = nullptr;
        Session().Fermer();
        Session().DefinirDroits({});
        // The shared connection is closed here, while FRacine still exists: googletest calls
        // TearDown before it destroys the fixture's members, so the database is released before
        // its root goes. Some tests open no dossier, hence the test.
        if (Connexion().EstOuverte())
            Connexion().Fermer();
    }
    // Creates the dossier and opens it on the shared connection. A test that needs a dossier
    // merely listed calls FRacine.Creer instead, which leaves the connection alone.
    TxDossier Ouvert(const QString& code, const QString& nom)
    {
        const TxDossier d = FRacine.Creer(code, nom);
        Connexion().Ouvrir(FRacine.Params(d.Chemin));
        return d;
    }
    QString Sauvegarde(const TxDossier& d, const QDateTime& quand)
    {
        // The clock gives the file its name: ATELIER at 14 March 2025, 10:15 becomes
        // ATELIER_20250314_101500.fbk, which the tests then look for. The date is captured by
        // value, so the hook does not depend on the caller's variable.
        HorlogeSauvegardes() = [quand] { return quand; };
        const QString f = TxSauvegardes::Sauvegarder(d);
        HorlogeSauvegardes() = nullptr;
        return f;
    }
    // The backup screen shown, its first backup chosen.
    static void MontrerSauvegardes(TxVueSauvegarde& v)
    {
        // Activer fills the lists, so the row can be chosen only after it. A restore works on the
        // chosen row; with an empty list there is none and the selection is left alone.
        v.resize(1000, 700);
        v.show();
        v.Activer();
        if (!v.Sauvegardes().isEmpty())
            v.TableSauvegardes()->AllerA(0, 0, false);
    }
    // The restore's questions answered: the new code, its name, then « Oui ».
    static void RepondreRestauration(TxBoites& b, const QString& code, const QString& nom,
                                     std::function<void(QDialog*)> avantOui = {})
    {
        // Answers are queued before the click and used in the order the boxes open. A restore that
        // goes to its end shows four boxes: the code, the name, the confirmation, then the result,
        // which the tests read in Vues[3]. The texts are captured by value because the answers run
        // after this function has returned.
        for (const QString& texte : {code, nom})
            b.Repondre([texte](QDialog* d) {
                d->findChild<TZov_Champ*>()->SetTexte(texte);
                return int(mrOk);
            });
        b.Cliquer(QStringLiteral("Oui"), std::move(avantOui));
    }
    static QStringList Textes(const TxBoites& b)
    {
        // The texts of the boxes shown so far, in order, so that a test can compare the whole
        // sequence at once or print it when it fails.
        QStringList r;
        for (const TxBoiteVue& v : b.Vues)
            r << v.Texte;
        return r;
    }

    // googletest builds a new fixture for each test, so dossiers and backups do not pass from one
    // test to the next.
    RacineDeTest FRacine;
    // Paths handed to the desktop hook, in the order of the calls; its size also proves that
    // nothing was opened.
    QStringList FOuverts;
};

// ----- Widget-free rules

TEST(ReglesAdministration, LigneDeNiveauProposalsEtCases)
{
    // An empty list of steps means nothing is left to apply, which gives the sentence of a dossier
    // at level.
    EXPECT_EQ(LigneNiveauDossier(QStringLiteral("ATELIER"), {}),
              U("ATELIER : le dossier est au niveau de cette version (%1).").arg(VersionIci()));
    // The sentence counts the steps and names their scripts in the order of the list: two steps
    // give "2 scripts" and both paths, separated by a comma.
    TxEtapeMiseANiveau a, b;
    a.Script = QStringLiteral("db/3190-a.sql");
    b.Script = QStringLiteral("db/3191-b.sql");
    EXPECT_EQ(LigneNiveauDossier(QStringLiteral("ATELIER"), {a, b}),
              U("ATELIER : 2 scripts à appliquer pour la version %1 : db/3190-a.sql, db/3191-b.sql").arg(VersionIci()));

    // The test creates no file at this path: the code ATELIER and the date 14/03/2025 10:15
    // checked below are read from the file's name.
    TxSauvegardeInfo s = TxSauvegardes::Info(QStringLiteral("/r/_Sauvegardes/ATELIER_20250314_101500.fbk"));
    const TxPropositionRestauration p = ProposerRestauration(s);
    EXPECT_EQ(p.Code, U("ATELIER_RESTAURE"));
    EXPECT_EQ(p.Nom, U("ATELIER (restauré du 14/03/2025)"));
    // The code typed by the person is cleaned before it is shown: " essai " loses its spaces and
    // goes to capitals, ESSAI. The question must show the code that will really be created.
    EXPECT_EQ(QuestionRestauration(s, QStringLiteral(" essai ")),
              U("Restaurer ATELIER_20250314_101500.fbk (14/03/2025 10:15) dans le nouveau dossier ESSAI ?\r\n\r\n"
                "Aucun dossier existant ne sera touché."));

    // The newest backup of a code, whatever its case.
    TxSauvegardeInfo x = TxSauvegardes::Info(QStringLiteral("/r/_Sauvegardes/atelier_20250320_080000.fbk"));
    // The two files differ in the case of their code, ATELIER on 14 March and atelier on 20 March,
    // and the question asks for a third spelling. One entry must answer for the three, with the
    // later date; a code without a backup reads "jamais".
    const auto dernieres = DernieresSauvegardes({s, x});
    EXPECT_EQ(TexteDerniereSauvegarde(dernieres, QStringLiteral("Atelier")), U("20/03/2025 08:00"));
    EXPECT_EQ(TexteDerniereSauvegarde(dernieres, QStringLiteral("AUTRE")), U("jamais"));

    // The purge form builds its boxes from this list, and FormulaireDePurge expects the same count
    // of 24 on the screen.
    ASSERT_EQ(CasesPurge().size(), 24);
    // A key does one of two things: it adds document types, split at the semicolon (FACCLI;AVOCLI
    // gives two types), or it sets one boolean of the parameters. The member pointer names that
    // boolean and is null for the keys made of types.
    const struct {
        const char* cle;
        QStringList types;
        bool TxParamsPurge::*option;
    } cas[] = {{"FACCLI;AVOCLI", {"FACCLI", "AVOCLI"}, nullptr},
               {"DEMPRX", {"DEMPRX"}, nullptr},
               {"REG_CLIENTS", {}, &TxParamsPurge::ReglementsClients},
               {"TVA_ENC", {}, &TxParamsPurge::TvaEncaissements},
               {"ASSISTANT", {}, &TxParamsPurge::Assistant}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle);
        // New parameters for each key, so that a type or an option left by the previous one cannot
        // make this one pass.
        TxParamsPurge pp;
        CocherCasePurge(pp, QString::fromLatin1(c.cle));
        EXPECT_EQ(pp.Types, c.types);
        if (c.option)
            EXPECT_TRUE(pp.*(c.option));
        // An option without any type still counts as a choice: REG_CLIENTS leaves Types empty, yet
        // the form must not be refused as blank.
        EXPECT_FALSE(pp.RienDeCoche());
    }
}

// The update screen's texts and buttons come from one function, CalculerEcranMiseAJour, which
// takes the state as plain values. The cases can thus be checked here without a widget, a network
// or a file on disk.
TEST(ReglesAdministration, EcranDeMiseAJourSelonLEtat)
{
    const QString ici = VersionIciAffichee();
    // The versions are derived from this program's own (next, same, previous), so the cases keep
    // their meaning when the version number changes.
    TxInfoVersion nouvelle;
    nouvelle.Version = VersionSuivante() + QStringLiteral(".0");
    nouvelle.Date = QStringLiteral("02/03/2026");
    // 2 × 1024 × 1024 bytes is what the version line further down shows as "2,0 Mo".
    nouvelle.Octets = 2 * 1024 * 1024;
    TxInfoVersion meme = nouvelle;
    meme.Version = VersionIci();
    TxInfoVersion avant = nouvelle;
    avant.Version = VersionPrecedente();
    const QString suivante = VersionAffichable(nouvelle.Version);
    // The three states of a fetched file: ready to install, absent (the default), and present but
    // refused, with the reason the screen has to repeat.
    TxEtatFichier pret;
    pret.Existe = true;
    pret.Pret = true;
    TxEtatFichier absent;
    TxEtatFichier refuse;
    refuse.Existe = true;
    refuse.Message = QStringLiteral("empreinte inconnue : téléchargez-le depuis cet écran");

    // Each row gives what is known (checked or not, the announcement, the file and its state) and
    // what must follow: the advice and whether the fetch and install buttons are on. A file
    // already ready stays installable when the site is silent, but there is then nothing to fetch;
    // with a newer version announced, both buttons are on.
    const struct {
        const char* nom;
        bool verifiee;
        TxInfoVersion derniere;
        const char* fichier;
        TxEtatFichier etat;
        QString quoi;
        bool recuperer, installer;
    } cas[] = {
        {"avant la vérification", false, {}, "", {}, U("Un instant : le logiciel regarde s'il existe une version plus récente."), false, false},
        {"site muet, installateur prêt", true, {}, "/m/ZovRivura-9.4-installation.exe", pret,
         U("La 9.4 est prête : installez-la sur ce poste (étape 3)."), false, true},
        {"site muet, rien", true, {}, "", {}, U("Le site n'a pas répondu : rien à faire pour le moment, réessayez plus tard."), false, false},
        {"même version, rien de plus récent", true, meme, "", {}, U("Ce poste a déjà la version %1 : rien à installer.").arg(ici), false, false},
        {"version annoncée plus basse", true, avant, "", {},
         U("Ce poste a déjà la version %1, plus récente que la %2 : rien à installer.").arg(ici, VersionAffichable(VersionPrecedente())),
         false, false},
        {"plus récente, à récupérer", true, nouvelle, "/m/f.exe", absent,
         U("Une version plus récente existe, la %1 : récupérez-la (étape 2), puis installez-la sur chaque poste.").arg(suivante), true, false},
        {"plus récente, refusée", true, nouvelle, "/m/f.exe", refuse,
         U("Une version plus récente existe, la %1 : récupérez-la (étape 2), puis installez-la sur chaque poste.").arg(suivante), true, false},
        {"plus récente, prête", true, nouvelle, "/m/f.exe", pret, U("La %1 est prête : installez-la sur ce poste (étape 3).").arg(suivante),
         true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TxEntreesMiseAJour e;
        e.Verifiee = c.verifiee;
        e.Derniere = c.derniere;
        // Set in the rows with an announcement too: the advice expected there does not mention it.
        e.DerniereErreur = QStringLiteral("délai dépassé");
        e.Fichier = QString::fromUtf8(c.fichier);
        // The version of the file follows from the row: none without a file, 9.4.0 when a file is
        // there but the site is silent (shown as 9.4), and otherwise the announced version.
        e.VersionFichier = e.Fichier.isEmpty() ? QString() : c.derniere.Vide() ? QStringLiteral("9.4.0") : c.derniere.Version;
        e.Etat = c.etat;
        const TxEcranMiseAJour r = CalculerEcranMiseAJour(e);
        EXPECT_EQ(r.Quoi, c.quoi);
        EXPECT_EQ(r.Recuperer, c.recuperer);
        EXPECT_EQ(r.Installer, c.installer);
        // None of these rows is busy, so checking again stays possible whatever the site or the
        // file said.
        EXPECT_TRUE(r.Verifier);
    }

    // Busy: none of the three; a refused file names its verdict.
    TxEntreesMiseAJour e;
    e.Verifiee = true;
    e.Derniere = nouvelle;
    e.Fichier = QStringLiteral("/m/f.exe");
    e.VersionFichier = nouvelle.Version;
    e.Etat = refuse;
    // The file's own message goes between the brackets, so the person reads why it was refused
    // beside the advice to fetch it again.
    EXPECT_EQ(CalculerEcranMiseAJour(e).Fichier,
              U("La %1 est récupérée mais REFUSÉE (empreinte inconnue : téléchargez-le depuis cet écran). Récupérez-la à nouveau.")
                  .arg(suivante));
    EXPECT_EQ(CalculerEcranMiseAJour(e).Version,
              U("Ce poste : Zov Rorade %1. Disponible : la %2 du 02/03/2026 (2,0 Mo).").arg(ici, suivante));
    // An announcement equal or below: no file to fetch, the shared folder's own below this one said so.
    TxEntreesMiseAJour egal;
    egal.Verifiee = true;
    egal.Derniere = meme;
    EXPECT_EQ(CalculerEcranMiseAJour(egal).Version, U("Ce poste : Zov Rorade %1. C'est la dernière version annoncée.").arg(ici));
    egal.Derniere = avant;
    EXPECT_EQ(CalculerEcranMiseAJour(egal).Version,
              U("Ce poste : Zov Rorade %1. Le site annonce la %2.").arg(ici, VersionAffichable(VersionPrecedente())));
    // The shared folder holds an older version than this workstation: the screen names both
    // versions and must not offer to install, which would be a step back.
    egal.VersionPartagee = VersionPrecedente();
    EXPECT_EQ(CalculerEcranMiseAJour(egal).Fichier,
              U("Le dossier partagé n'a que la %1. Ce poste a déjà la version %2, plus récente que la %1 : rien à installer.")
                  .arg(VersionAffichable(VersionPrecedente()), ici));
    EXPECT_FALSE(CalculerEcranMiseAJour(egal).Installer);
    // The entries still hold a newer announcement and a refused file, a state in which the table
    // above expects the fetch to be on. What switches it off here is therefore the busy flag
    // alone.
    e.Occupe = true;
    EXPECT_FALSE(CalculerEcranMiseAJour(e).Recuperer);
    EXPECT_FALSE(CalculerEcranMiseAJour(e).Verifier);

    // The workstations behind the file, never this one.
    TxPosteSession cePoste, autre;
    // Both workstations run the same version, older than the file's. Only the flag Courant tells
    // them apart, so it alone can keep ACCUEIL out of the list.
    cePoste.Poste = QStringLiteral("ACCUEIL");
    cePoste.Version = VersionIci();
    cePoste.Courant = true;
    autre.Poste = QStringLiteral("POSTE2");
    autre.Version = VersionIci();
    e.Occupe = false;
    e.Postes = {cePoste, autre};
    EXPECT_TRUE(CalculerEcranMiseAJour(e).Postes.endsWith(U("Restent à mettre à jour : POSTE2 (%1).").arg(VersionIciAffichee())));
    EXPECT_FALSE(CalculerEcranMiseAJour(e).Postes.contains(QStringLiteral("ACCUEIL")));

    // A silent site: its reason follows once, one full stop at the end, one space after the version.
    const struct {
        const char* erreur;
        const char* etat;
    } muets[] = {
        {"", "Le site n'a pas répondu."},
        {"délai dépassé", "Le site n'a pas répondu : délai dépassé."},
        {"https://x.test ne répond pas : son nom est introuvable (ce poste n'a pas de réseau, ou l'adresse est mal écrite).",
         "Le site n'a pas répondu : https://x.test ne répond pas : son nom est introuvable (ce poste n'a pas de réseau, ou "
         "l'adresse est mal écrite)."},
    };
    // The three forms of a reason: none, one without a full stop, which gets one, and one that
    // already ends with its own, which must not get a second.
    for (const auto& m : muets) {
        SCOPED_TRACE(m.erreur);
        TxEntreesMiseAJour s;
        s.Verifiee = true;
        s.DerniereErreur = U(m.erreur);
        EXPECT_EQ(CalculerEcranMiseAJour(s).Version, U("Ce poste : Zov Rorade %1. ").arg(ici) + U(m.etat));
    }

    // A total of 0 means the size is unknown: the amount received is shown without a percentage.
    // The expected size goes through TailleLisible, so the test does not fix how sizes are
    // written. With a known total, 512 of 1024 gives 50 %.
    EXPECT_EQ(TexteProgresMiseAJour(1536, 0), U("Récupération : 1536 Ko").replace(QStringLiteral("1536 Ko"), TailleLisible(1536)));
    EXPECT_TRUE(TexteProgresMiseAJour(512, 1024).endsWith(QStringLiteral("(50 %)")));
}

// ----- Maintenance of the database

TEST_F(Administration, MaintenanceNiveauDroitEtJournal)
{
    const TxDossier d = Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    TxVueMaintenance v;
    v.resize(1000, 700);
    v.Activer();
    // The tests' program folder has no scripts beside it.
    EXPECT_EQ(v.Niveau()->Texte(), U("Les scripts de mise à niveau ne sont pas avec le logiciel : rien à vérifier."));
    EXPECT_FALSE(v.BoutonMettre()->isEnabled());

    const QString db = FRacine.Config().Programme() + QStringLiteral("/db/");
    QDir().mkpath(db);
    // A line of this list holds the script, a query, the answer expected when the step is already
    // there, and a label. Here the query gives 1 and 1 is expected, so the step counts as done,
    // and its number, 900, does not exceed the dossier's level.
    ConfigDeTest::EcrireTexte(db + QStringLiteral("mise-a-niveau.txt"),
                              QStringLiteral("db/900-deja.sql|SELECT 1 FROM RDB$DATABASE|1|Déjà là\n"));
    v.Activer();
    EXPECT_EQ(v.Niveau()->Texte(), U("ATELIER : le dossier est au niveau de cette version (%1).").arg(VersionIci()));
    // At level the check is the main button; the upgrade has nothing to do.
    EXPECT_FALSE(v.BoutonMettre()->isEnabled());
    EXPECT_EQ(v.BoutonNiveau()->Genre(), TxGenreBouton::gbPrimaire);
    EXPECT_EQ(v.BoutonMettre()->Genre(), TxGenreBouton::gbSecondaire);
    // The button writes its finding in the journal, with the time, as well as on the level line.
    v.BoutonNiveau()->Cliquer();
    EXPECT_EQ(v.LignesJournal().value(0), U("09:05:07  ATELIER : le dossier est au niveau de cette version (%1).").arg(VersionIci()));

    // Every step there, the dossier's level below the list's.
    ConfigDeTest::EcrireTexte(db + QStringLiteral("mise-a-niveau.txt"),
                              QStringLiteral("db/9000-deja.sql|SELECT 1 FROM RDB$DATABASE|1|Déjà là\n"));
    // The step is again found done, but its number, 9000, is above the level recorded in the
    // dossier. There is no script to run, yet the upgrade must stay available, since it is what
    // raises the recorded level.
    v.Activer();
    EXPECT_EQ(v.Niveau()->Texte(), U("ATELIER : toutes les étapes de la version %1 sont là, mais le dossier est resté au niveau %2 ; "
                                     "la mise à niveau le met au niveau 9000.")
                                       .arg(VersionIci())
                                       .arg(TxMiseANiveau::NiveauDossier()));
    EXPECT_TRUE(v.BoutonMettre()->isEnabled());
    EXPECT_EQ(v.BoutonMettre()->Genre(), TxGenreBouton::gbPrimaire);
    EXPECT_EQ(v.BoutonNiveau()->Genre(), TxGenreBouton::gbSecondaire);

    // The queries now give 0 where 1 is expected, so both steps are missing and are listed in the
    // order of the file.
    ConfigDeTest::EcrireTexte(db + QStringLiteral("mise-a-niveau.txt"),
                              QStringLiteral("db/900-a.sql|SELECT 0 FROM RDB$DATABASE|1|A\n"
                                             "db/901-b.sql|SELECT 0 FROM RDB$DATABASE|1|B\n"));
    v.Activer();
    EXPECT_EQ(v.Niveau()->Texte(), U("ATELIER : 2 scripts à appliquer pour la version %1 : db/900-a.sql, db/901-b.sql").arg(VersionIci()));

    // Without the right to change: the refusal, no question asked.
    Utilisateur(false, {{QStringLiteral("ADMIN.MAINTENANCE"), {dVoir}}});
    // The box recorder has to exist before the click: it takes the boxes in place of a person. The
    // button was left enabled, so the refusal comes from the click and is the single box shown.
    TxBoites boites;
    v.BoutonMettre()->Cliquer();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_FALSE(boites.Vues[0].Texte.contains(QStringLiteral("Mettre le dossier au niveau")));

    // The description: label, " : ", value, indented and untimed.
    const int avant = int(v.LignesJournal().size());
    v.BoutonInfos()->Cliquer();
    const QStringList lignes = v.LignesJournal().mid(avant);
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(lignes[0], U("    Dossier : ATELIER  Garage"));
    EXPECT_TRUE(v.BoutonInfos()->isEnabled());
    (void)d;
}

TEST_F(Administration, MaintenanceA144Ppp)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    // Set before the view is built, so that its controls are laid out at this density from the
    // start.
    ForcerPixelsParPouce(144);
    TxVueMaintenance v;
    v.resize(1500, 420);
    v.show();
    v.Activer();
    // At 144 points per inch sizes are one and a half times those at 96: 324 pixels here are 216
    // there, and the journal's minimum of 180 is 120. The window is only 420 high, so the journal
    // has to keep that height in a low page.
    EXPECT_EQ(v.BoutonMettre()->x(), 324);
    EXPECT_GE(v.Journal()->height(), 180);
    // The density belongs to the whole process, not to the view, so it is put back.
    ForcerPixelsParPouce(96);
}

// ----- Backups

TEST_F(Administration, SauvegardesListesEtBoutons)
{
    {
        // A root without dossier nor backup.
        TxVueSauvegarde v;
        // This view lives in a block of its own: it is gone before the dossiers are created, and
        // the rest of the test starts from a view that has read the filled root.
        v.resize(1000, 700);
        v.Activer();
        EXPECT_EQ(v.TableDossiers()->MessageVide(), U("Aucun dossier connu de ce poste."));
        EXPECT_EQ(v.TableDossiers()->NbLignes(), 0);
        EXPECT_FALSE(v.BoutonSauver()->isEnabled());
        EXPECT_FALSE(v.BoutonToutSauver()->isEnabled());
        EXPECT_EQ(v.TableSauvegardes()->MessageVide(), U("Aucune sauvegarde pour l'instant."));
        EXPECT_FALSE(v.BoutonRestaurer()->isEnabled());
        EXPECT_FALSE(v.BoutonSupprimer()->isEnabled());
        // Row 0 does not exist in an empty table, so a right click there must not open the menu.
        v.ClicDroitSauvegarde(0, QPoint(10, 10));
        EXPECT_FALSE(v.Menu()->isVisible());
    }
    const TxDossier a = FRacine.Creer(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    FRacine.Creer(QStringLiteral("NEUF"), QStringLiteral("Jamais sauvegardé"));
    Sauvegarde(a, QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
    // A backup file whose code differs in case still counts for its dossier.
    QFile::rename(TxSauvegardes::Repertoire() + QStringLiteral("ATELIER_20250314_101500.fbk"),
                  TxSauvegardes::Repertoire() + QStringLiteral("atelier_20250314_101500.fbk"));

    // The rights to see and to delete without the right to create: a restore makes a new dossier,
    // so it is the action that has to be off.
    Utilisateur(false, {{QStringLiteral("ADMIN.SAUVEGARDE"), {dVoir, dSupprimer}}});
    TxVueSauvegarde v;
    v.resize(1000, 700);
    v.Activer();
    ASSERT_EQ(v.Dossiers().size(), 2);
    // The test does not rely on the order of the dossiers. With exactly two of them, which the
    // line above requires, the other one is at 1 - atelier.
    const int atelier = v.Dossiers()[0].Code == QStringLiteral("ATELIER") ? 0 : 1;
    // The date comes from the renamed file, in lower case, while the dossier's code is in
    // capitals: the match ignores case. This table shows minutes, the table of backups seconds as
    // well.
    EXPECT_EQ(v.CelluleDossier(atelier, 2), U("14/03/2025 10:15"));
    EXPECT_EQ(v.CelluleDossier(1 - atelier, 2), U("jamais"));
    ASSERT_EQ(v.Sauvegardes().size(), 1);
    EXPECT_EQ(v.CelluleSauvegarde(0, 1), U("14/03/2025 10:15:00"));
    // Without dCreer: no restore, backups still possible.
    v.TableSauvegardes()->AllerA(0, 0, false);
    v.TableDossiers()->AllerA(0, 0, false);
    EXPECT_FALSE(v.BoutonRestaurer()->isEnabled());
    EXPECT_TRUE(v.BoutonSupprimer()->isEnabled());
    EXPECT_TRUE(v.BoutonSauver()->isEnabled());
    // The engine that writes the chosen dossier's backup is named: this
    // root's dossiers open embedded; a dossier on a server, the server.
    EXPECT_EQ(v.EtiDossiers()->Texte(), U("Les dossiers de cette installation. La sauvegarde de ce dossier est faite par le "
                                          "moteur Firebird embarqué du programme et déposée dans le répertoire _Sauvegardes de "
                                          "la racine des données."));
    // No row chosen: the engine of the installation, embedded here.
    EXPECT_EQ(TxVueSauvegarde::TexteDossiers(nullptr),
              U("Les dossiers de cette installation. La sauvegarde est faite par le moteur Firebird embarqué du programme "
                "et déposée dans le répertoire _Sauvegardes de la racine des données."));
    // A copy of a real dossier in which only the server changes, so the change of sentence can
    // come from nothing else.
    TxDossier distant = v.Dossiers()[0];
    distant.Serveur = U("srv.exemple.test");
    EXPECT_EQ(TxVueSauvegarde::TexteDossiers(&distant),
              U("Les dossiers de cette installation. La sauvegarde est faite par le serveur Firebird lui-même et déposée dans "
                "le répertoire _Sauvegardes de la racine des données."));
    // The menu follows the same rights as the buttons: restoring is off, while opening the folder,
    // which changes nothing, stays on.
    v.ClicDroitSauvegarde(0, v.mapToGlobal(QPoint(40, 300)));
    EXPECT_TRUE(v.Menu()->isVisible());
    EXPECT_FALSE(v.MenuRestaurer()->isEnabled());
    EXPECT_TRUE(v.MenuOuvrir()->isEnabled());
    v.Menu()->hide();

    // « Ouvrir le répertoire »: the folder through the desktop, even once the file is gone.
    QFile::remove(v.Sauvegardes()[0].Fichier);
    v.ClicOuvrirRepertoire();
    ASSERT_EQ(FOuverts.size(), 1);
    // The path given to the desktop has no final slash, whereas Repertoire() ends with one; it is
    // added here for the comparison.
    EXPECT_EQ(FOuverts[0] + u'/', TxSauvegardes::Repertoire());
    // With the folder itself gone, nothing goes to the desktop: the count of paths stays at 1 and
    // the status line names the folder that cannot be reached.
    QDir(TxSauvegardes::Repertoire()).removeRecursively();
    v.ClicOuvrirRepertoire();
    EXPECT_EQ(FOuverts.size(), 1);
    EXPECT_EQ(v.Etat()->Texte(), U("Le répertoire %1 n'est pas accessible depuis ce poste.").arg(TxSauvegardes::Repertoire()));
}

TEST_F(Administration, ToutSauvegarderSArreteAuPremierEchec)
{
    // The backups' task has its own attachment to the open dossier.
    Ouvert(QStringLiteral("A1"), QStringLiteral("Premier"));
    const TxDossier b = FRacine.Creer(QStringLiteral("B2"), QStringLiteral("Abîmé"));
    FRacine.Creer(QStringLiteral("C3"), QStringLiteral("Troisième"));
    // The second one's database is not a database.
    ConfigDeTest::EcrireTexte(b.Chemin, QStringLiteral("pas une base"));
    TxVueSauvegarde v;
    v.resize(1000, 700);
    v.Activer();
    ASSERT_EQ(v.Dossiers().size(), 3);
    QStringList ordre;
    for (const TxDossier& d : v.Dossiers())
        ordre << d.Code;
    // The result means something only if the damaged dossier is in the middle: A1 is saved, B2
    // fails, and C3 shows whether the run goes on.
    ASSERT_EQ(ordre, (QStringList{"A1", "B2", "C3"}));
    TxBoites boites;
    v.BoutonToutSauver()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 120000));
    ASSERT_EQ(boites.Vues.size(), 1u); // the second's error
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(U("La sauvegarde de B2 a échoué : "))) << qPrintable(boites.Vues[0].Texte);
    // One file out of three dossiers, and a single box: C3 was not tried after B2 failed. The
    // backup of A1, already complete, is kept and listed.
    EXPECT_EQ(v.Etat()->Texte(), U("1 dossier sauvegardé sur 3."));
    EXPECT_TRUE(v.BoutonToutSauver()->isEnabled());
    QStringList codes;
    for (const TxSauvegardeInfo& s : v.Sauvegardes())
        codes << s.CodeDossier;
    EXPECT_EQ(codes, QStringList{QStringLiteral("A1")});
}

// A backup runs off the main thread, « Tout sauvegarder » as one task that
// saves the dossiers one after the other: the click is back at once, the
// event loop turns while it runs (a timer ticks, the status line says each
// dossier's progress in French, no box opens), every button is off and the
// view cannot close; its end says what came of it and lists the new files.
TEST_F(Administration, SauvegardeHorsDuFilPrincipalAvecSonAvancement)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    FRacine.Creer(QStringLiteral("NEUF"), QStringLiteral("Jamais sauvegardé"));
    struct Cas {
        const char* Nom;
        bool Tout;
        QDateTime Quand;
        QStringList Codes; // backed up, in this order
        QString Fin;
    };
    const Cas cas[] = {
        {"Sauvegarder ce dossier", false, QDateTime(QDate(2025, 3, 14), QTime(10, 15)), {QStringLiteral("ATELIER")},
         U("ATELIER sauvegardé : ATELIER_20250314_101500.fbk")},
        {"Tout sauvegarder", true, QDateTime(QDate(2025, 3, 15), QTime(8, 0)),
         {QStringLiteral("ATELIER"), QStringLiteral("NEUF")}, U("2 dossiers sauvegardés sur 2.")},
    };
    TxVueSauvegarde v;
    MontrerSauvegardes(v);
    ASSERT_EQ(v.Dossiers().size(), 2);
    const int atelier = v.Dossiers()[0].Code == QStringLiteral("ATELIER") ? 0 : 1;
    ASSERT_EQ(v.Dossiers()[1 - atelier].Code, QStringLiteral("NEUF"));
    // The forms of the engine's progress once put in French, such as "ATELIER : 12 lignes écrites"
    // or "ATELIER : index X". At least one status line must match, which proves that the progress
    // really reaches the screen.
    static const QRegularExpression moteur(
        QStringLiteral("^\\S+ : (sauvegarde de la table \\S+|\\d+ lignes? écrites?|index \\S+|fin de la sauvegarde)$"));
    QStringList fichiers;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        v.TableDossiers()->AllerA(atelier, 0, false);
        const QDateTime quand = c.Quand;
        // Set before the click and cleared only once the task has ended, because the names of the
        // files it writes come from this clock, the second dossier's included.
        HorlogeSauvegardes() = [quand] { return quand; };
        TxBoites boites;
        // What the timer sees while the backup runs.
        int tics = 0;
        QStringList lignes;
        QTimer minuterie;
        // An interval of 0 makes the timer fire at every turn of the event loop. A backup that
        // blocked the main thread would leave the count of ticks at zero.
        minuterie.setInterval(0);
        // Ticks count only while the task runs, and a status line is noted only when it differs
        // from the last one noted, so the list holds the successive texts without repeats.
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            if (!v.EnCours())
                return;
            ++tics;
            if (lignes.isEmpty() || lignes.last() != v.Etat()->Texte())
                lignes << v.Etat()->Texte();
        });
        minuterie.start();
        (c.Tout ? v.BoutonToutSauver() : v.BoutonSauver())->Cliquer();
        // The click is back before the backup's end.
        ASSERT_TRUE(v.EnCours());
        EXPECT_FALSE(v.PeutFermer());
        for (TZov_Bouton* b : {v.BoutonSauver(), v.BoutonToutSauver(), v.BoutonRestaurer(), v.BoutonSupprimer(), v.BoutonActualiser()})
            EXPECT_FALSE(b->isEnabled()) << qPrintable(b->Libelle());
        v.TableDossiers()->AllerA(1 - atelier, 0, false); // a row chosen meanwhile turns nothing back on
        EXPECT_FALSE(v.BoutonSauver()->isEnabled());
        // The handlers are called directly, past the disabled buttons, so the refusal of a second
        // task is checked in the handlers themselves.
        v.ClicSauver(); // nor starts a second task
        v.ClicToutSauver();
        // Attendre lets the event loop turn until the task ends, for two minutes at most; the
        // limit makes a stuck backup a failure instead of a test that hangs.
        ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 120000));
        minuterie.stop();
        HorlogeSauvegardes() = nullptr;

        EXPECT_GT(tics, 0);
        EXPECT_TRUE(boites.Vues.empty()) << qPrintable(Textes(boites).join(u'\n'));
        ASSERT_FALSE(lignes.isEmpty());
        EXPECT_EQ(lignes.first(), U("ATELIER : sauvegarde en cours…"));
        // Each line names its dossier, the dossiers in order; the engine's words never show.
        int rang = 0;
        bool lignesMoteur = false;
        for (const QString& l : lignes) {
            const QString code = l.section(u' ', 0, 0);
            const int i = int(c.Codes.indexOf(code));
            EXPECT_GE(i, rang) << qPrintable(l);
            rang = std::max(rang, i);
            // Two forms are accepted: progress, "ATELIER : …", and the end of one dossier within
            // the whole run, "ATELIER sauvegardé : ATELIER_…".
            EXPECT_TRUE(l.startsWith(code + QStringLiteral(" : ")) || l.startsWith(code + U(" sauvegardé : ") + code + u'_'))
                << qPrintable(l);
            EXPECT_FALSE(l.contains(QLatin1String("gbak")) || l.contains(QLatin1String("writing"))) << qPrintable(l);
            lignesMoteur = lignesMoteur || moteur.match(l).hasMatch();
        }
        // The last dossier was reached: without this, a run that stopped at the first one would
        // still satisfy the order.
        EXPECT_EQ(rang, int(c.Codes.size()) - 1) << qPrintable(lignes.join(u'\n'));
        EXPECT_TRUE(lignesMoteur) << qPrintable(lignes.join(u'\n'));

        // The end: the status, the buttons back, the new files listed.
        EXPECT_EQ(v.Etat()->Texte(), c.Fin);
        EXPECT_TRUE(v.PeutFermer());
        EXPECT_TRUE(v.BoutonSauver()->isEnabled());
        EXPECT_TRUE(v.BoutonToutSauver()->isEnabled());
        EXPECT_TRUE(v.BoutonActualiser()->isEnabled());
        // The list grows over both cases, since the files of the first remain: one backup expected
        // after the first case, three after the second. Both sides are sorted because the order of
        // the table is not what is checked here.
        for (const QString& code : c.Codes)
            fichiers << TxSauvegardes::NomFichier(code, quand);
        QStringList listees;
        for (const TxSauvegardeInfo& s : v.Sauvegardes())
            listees << s.NomFichier;
        listees.sort();
        QStringList attendues = fichiers;
        attendues.sort();
        EXPECT_EQ(listees, attendues);
        EXPECT_EQ(v.CelluleDossier(atelier, 2), quand.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    }
}

TEST_F(Administration, RestaurerCreeLeCodeQueLaConfirmationMontre)
{
    const TxDossier a = Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    Sauvegarde(a, QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
    TxVueSauvegarde v;
    v.resize(1000, 700);
    v.Activer();
    ASSERT_EQ(v.Sauvegardes().size(), 1);
    v.TableSauvegardes()->AllerA(0, 0, false);
    // A marker in the status line: if it is still there after the refusal, the cancelled restore
    // did not write to it.
    v.Etat()->SetTexte(QStringLiteral("avant"));

    TxBoites boites;
    QStringList proposes;
    // Notes what the field proposes before replacing it, so the two proposals can be checked
    // afterwards. It answers with the result of the box's own OK button, and with mrOk if there is
    // none.
    const auto saisir = [&](const QString& texte) {
        boites.Repondre([&proposes, texte](QDialog* d) {
            TZov_Champ* c = d->findChild<TZov_Champ*>();
            proposes << c->Texte();
            c->SetTexte(texte);
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == QStringLiteral("OK"))
                    return b->ModalResult();
            return int(mrOk);
        });
    };
    // Cancelled at the confirmation: nothing changes.
    saisir(QStringLiteral("essai"));
    saisir(QStringLiteral("Essai"));
    boites.Cliquer(QStringLiteral("Non"));
    v.ClicRestaurer();
    // The first box proposes a new code and the second a name that carries the backup's date, so
    // that accepting both as they stand does not reuse the code of the original dossier.
    EXPECT_EQ(proposes, (QStringList{U("ATELIER_RESTAURE"), U("ATELIER (restauré du 14/03/2025)")}));
    ASSERT_EQ(boites.Vues.size(), 3u);
    // The third box shows ESSAI for the "essai" that was typed: the person confirms the code as it
    // will be created.
    EXPECT_TRUE(boites.Vues[2].Texte.contains(U("Restaurer ATELIER_20250314_101500.fbk (14/03/2025 10:15) dans le nouveau dossier ESSAI ?")))
        << boites.Vues[2].Texte.toStdString();
    EXPECT_EQ(v.Etat()->Texte(), QStringLiteral("avant"));
    EXPECT_EQ(v.Dossiers().size(), 1);

    saisir(QStringLiteral("essai"));
    saisir(QStringLiteral("Essai"));
    boites.Cliquer(QStringLiteral("Oui"));
    v.ClicRestaurer();
    ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 120000));
    EXPECT_EQ(v.Etat()->Texte(), U("Dossier ESSAI créé."));
    QStringList codes;
    for (const TxDossier& d : v.Dossiers())
        codes << d.Code;
    EXPECT_TRUE(codes.contains(QStringLiteral("ESSAI"))) << codes.join(u',').toStdString();
    // The folder has the code in capitals too. On a file system that tells case apart, a folder
    // "essai" would be a second place for the same code.
    EXPECT_FALSE(QDir(FRacine.Racine() + QStringLiteral("essai")).exists());
}

// A restore runs off the main thread: the question is closed before it
// starts, the event loop turns while it runs (a timer ticks, the status line
// says the engine's progress in French), every button is off and the view
// cannot close; its end says what came of it and the new dossier opens with
// the rows of the backup.
TEST_F(Administration, RestaurationHorsDuFilPrincipalAvecSonAvancement)
{
    const TxDossier a = Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    // Three known rows, committed before the backup is made, so that the restored database can be
    // compared on its contents and not merely on its opening.
    Connexion().DansTransaction([] {
        for (const char* cle : {"ESSAI.UN", "ESSAI.DEUX", "ESSAI.TROIS"})
            Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, 'gardee')"), {QString::fromLatin1(cle)});
    });
    // The rows are joined into one string in the order of their keys (DEUX, TROIS, UN), so the two
    // databases can be compared with a single equality.
    const QString lignesEssai = QStringLiteral("SELECT LIST(CLE || '=' || VALEUR, ',') FROM (SELECT CLE, VALEUR FROM PARAMETRES "
                                               "WHERE CLE STARTING WITH 'ESSAI.' ORDER BY CLE)");
    const QString tables = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    const QString attendues = Connexion().ScalaireChaine(lignesEssai, {}, QString());
    ASSERT_EQ(attendues, QStringLiteral("ESSAI.DEUX=gardee,ESSAI.TROIS=gardee,ESSAI.UN=gardee"));
    // The fallback is -1 here and -2 on the restored dossier: if both queries gave no value, the
    // two results would still differ and the test would fail.
    const int nbTables = Connexion().ScalaireEntier(tables, {}, -1);
    Sauvegarde(a, QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
    TxVueSauvegarde v;
    MontrerSauvegardes(v);
    ASSERT_EQ(v.Sauvegardes().size(), 1);
    v.TableDossiers()->AllerA(0, 0, false);

    TxBoites boites;
    // The question shows, then is answered.
    QPointer<QDialog> question;
    RepondreRestauration(boites, QStringLiteral("essai"), QStringLiteral("Garage d'essai"), [&](QDialog* d) {
        question = d;
        d->show();
        QCoreApplication::processEvents();
    });

    // What the timer sees while the restore runs.
    int tics = 0;
    bool questionVue = false;
    QStringList lignes;
    QTimer minuterie;
    minuterie.setInterval(0);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        if (!v.EnCours())
            return;
        ++tics;
        // Looks for a visible dialog among the top-level windows at each tick of the restore,
        // besides the question itself; one sighting is enough to keep the flag set.
        for (QWidget* w : QApplication::topLevelWidgets())
            questionVue = questionVue || (qobject_cast<QDialog*>(w) && w->isVisible());
        questionVue = questionVue || question;
        if (lignes.isEmpty() || lignes.last() != v.Etat()->Texte())
            lignes << v.Etat()->Texte();
    });
    minuterie.start();
    v.ClicRestaurer();
    // The click is back before the restore's end.
    ASSERT_TRUE(v.EnCours());
    EXPECT_FALSE(v.PeutFermer());
    for (TZov_Bouton* b : {v.BoutonSauver(), v.BoutonToutSauver(), v.BoutonRestaurer(), v.BoutonSupprimer(), v.BoutonActualiser()})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->Libelle());
    // Moves to another cell while the restore runs: a change of selection recomputes the buttons
    // and must not forget the task under way.
    v.TableSauvegardes()->AllerA(0, 1, false); // a row chosen meanwhile turns nothing back on
    EXPECT_FALSE(v.BoutonRestaurer()->isEnabled());
    ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 120000));
    minuterie.stop();

    EXPECT_GT(tics, 0);
    EXPECT_FALSE(questionVue);
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(lignes.first(), U("ESSAI : restauration en cours…"));
    // The progress of a restore in French, under the code of the new dossier and not that of the
    // backup: ESSAI, never ATELIER.
    static const QRegularExpression avancement(
        QStringLiteral("^ESSAI : (restauration de la table \\S+|\\d+ lignes? restaurées?|index \\S+|fin de la restauration)$"));
    bool moteur = false;
    for (const QString& l : lignes) {
        EXPECT_TRUE(l.startsWith(QStringLiteral("ESSAI : "))) << qPrintable(l);
        EXPECT_FALSE(l.contains(QLatin1String("gbak")) || l.contains(QLatin1String("restoring"))) << qPrintable(l);
        moteur = moteur || avancement.match(l).hasMatch();
    }
    EXPECT_TRUE(moteur) << qPrintable(lignes.join(u'\n'));

    // The end: the box, the status, the buttons back, the new dossier listed.
    ASSERT_EQ(boites.Vues.size(), 4u);
    EXPECT_EQ(boites.Vues[3].Texte, U("Le dossier ESSAI a été créé à partir de la sauvegarde. Il apparaîtra dans la liste à la "
                                      "prochaine connexion : ouvrez-le, vérifiez-le, et décidez ensuite lequel garder."));
    EXPECT_EQ(v.Etat()->Texte(), U("Dossier ESSAI créé."));
    EXPECT_TRUE(v.PeutFermer());
    EXPECT_TRUE(v.BoutonRestaurer()->isEnabled());
    EXPECT_TRUE(v.BoutonActualiser()->isEnabled());
    EXPECT_TRUE(v.BoutonSauver()->isEnabled());
    const TxDossier* essai = nullptr;
    for (const TxDossier& d : v.Dossiers())
        if (d.Code == QStringLiteral("ESSAI"))
            essai = &d;
    ASSERT_TRUE(essai);
    EXPECT_EQ(essai->Nom, U("Garage d'essai"));
    // A second connection opens the new dossier while ATELIER stays open on the shared one, so the
    // rows compared come from the restored file.
    TxConnexion c;
    c.Ouvrir(FRacine.Params(essai->Chemin));
    EXPECT_EQ(c.ScalaireChaine(lignesEssai, {}, QString()), attendues);
    EXPECT_EQ(c.ScalaireEntier(tables, {}, -2), nbTables);
    c.Fermer();
}

// A damaged backup: the restore's end says in French what failed, and the
// root is as it was (no folder, no dossier), the screen usable again.
TEST_F(Administration, RestaurationDUneSauvegardeAbimeeNeLaisseRien)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    const QString abime = TxSauvegardes::Repertoire() + QStringLiteral("ABIME_20260101_000000.fbk");
    ASSERT_TRUE(QDir().mkpath(TxSauvegardes::Repertoire()));
    // 8 KiB of one repeated byte: the name is that of a backup, so the file is listed and can be
    // chosen, but the contents are not one.
    ConfigDeTest::Ecrire(abime, QByteArray(8192, '\x5a'));
    // Taken after the backups' folder was made, so that folder is part of the reference. Hidden
    // entries count too: a folder of work in progress left behind would show.
    const QStringList avant = QDir(FRacine.Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    TxVueSauvegarde v;
    MontrerSauvegardes(v);
    ASSERT_EQ(v.Sauvegardes().size(), 1);

    TxBoites boites;
    RepondreRestauration(boites, QStringLiteral("abime"), U("Abîmé"));
    v.ClicRestaurer();
    // The restore does start: the damage is found by the task, not when the row is chosen or the
    // question asked.
    ASSERT_TRUE(v.EnCours());
    ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 120000));

    ASSERT_EQ(boites.Vues.size(), 4u);
    const QString message = boites.Vues[3].Texte;
    EXPECT_EQ(message, U("Le fichier ABIME_20260101_000000.fbk est incomplet ou abîmé : ce n'est pas une sauvegarde de dossier. "
                         "Aucun dossier n'a été créé."));
    EXPECT_EQ(boites.Vues[3].Titre, U("Restaurer une sauvegarde"));
    // The failure is told in the box; the status line goes back to empty, without a last progress
    // line that would suggest the restore is still running.
    EXPECT_EQ(v.Etat()->Texte(), QString());
    EXPECT_EQ(QDir(FRacine.Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), avant);
    EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + QStringLiteral("ABIME")));
    EXPECT_EQ(v.Dossiers().size(), 1);
    EXPECT_TRUE(v.BoutonRestaurer()->isEnabled());
    EXPECT_TRUE(v.PeutFermer());
}

// Backups damaged as a garage meets them (no digest beside them, as a 1.3
// backup or one copied alone), each restored from the screen, its real
// widgets and task: refused in French, the root as it was (no folder, no
// hidden one), or restored whole. The program never falls: the engine
// falling in its child (the child made to fall as it starts, whatever
// bytes the schema puts where) is said as the backup's damage when no
// digest vouches for it, as a stopped restore when its digest is right;
// a digest that no longer matches is damage before any engine reads it.
// The screen stays usable throughout.
TEST_F(Administration, SauvegardesAbimeesRestaureesDepuisLEcran)
{
    const TxDossier atelier = Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    const QString bonne = Sauvegarde(atelier, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    QFile f(bonne);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entier = f.readAll();
    f.close();
    // The damages are made on the bytes of a real backup. The floor on its size keeps the 4 KiB
    // overwritten in the middle a small part of the file.
    ASSERT_GT(entier.size(), 256 * 1024);
    const QVector<TxAbimure> abimures = Abimures(entier);
    const QString rep = TxSauvegardes::Repertoire();
    // One file for each damage, with a code of its own and a day of February 2025 made of the
    // index plus one: the first is ABIME0_20250201_000000.fbk. The names remain real dates up to
    // 28 damages. No digest is written beside them.
    for (int i = 0; i < abimures.size(); ++i)
        ConfigDeTest::Ecrire(rep + QStringLiteral("ABIME%1_202502%2_000000.fbk").arg(i).arg(i + 1, 2, 10, QLatin1Char('0')),
                             abimures[i].Octets);
    // The contents of the root, hidden entries included, because a dossier being created lives in
    // a folder whose name starts with a dot.
    const auto entrees = [&] {
        QStringList l = QDir(FRacine.Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The lock the creations of the root share is no dossier.
        l.removeAll(QStringLiteral(".en-creation.verrou"));
        return l;
    };
    const QString niveau = QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'SCHEMA.NIVEAU'");
    TxVueSauvegarde v;
    MontrerSauvegardes(v);
    int refusees = 0;
    for (int i = 0; i < abimures.size(); ++i) {
        const TxAbimure& a = abimures[i];
        SCOPED_TRACE(a.Nom.toStdString());
        const QString nom = QStringLiteral("ABIME%1_202502%2_000000.fbk").arg(i).arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("ABIME%1").arg(i);
        // The row is searched by file name, since the position in the table depends on how the
        // backups are sorted.
        int ligne = -1;
        for (int l = 0; l < v.Sauvegardes().size(); ++l)
            if (v.Sauvegardes()[l].NomFichier == nom)
                ligne = l;
        ASSERT_GE(ligne, 0);
        EXPECT_EQ(v.CelluleSauvegarde(ligne, 3), U("aucune"));
        v.TableSauvegardes()->AllerA(ligne, 0, false);
        // Taken again for each damage: an earlier one may have been restored whole and have added
        // its folder to the root.
        const QStringList avant = entrees();
        TxBoites boites;
        RepondreRestauration(boites, code, U("Abîmé"));
        v.ClicRestaurer();
        ASSERT_TRUE(v.EnCours());
        ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 180000));
        ASSERT_EQ(boites.Vues.size(), 4u);
        const QString fin = boites.Vues[3].Texte;
        EXPECT_TRUE(v.PeutFermer());
        EXPECT_TRUE(v.BoutonRestaurer()->isEnabled());
        // Some damages do not stop the engine from restoring the file. That outcome is accepted
        // only if the new dossier opens and has the same schema level as the open one.
        if (fin.startsWith(U("Le dossier %1 a été créé").arg(code))) {
            // Whole: it opens, at the level of the dossier backed up.
            TxConnexion c;
            // A dossier's database is in a folder of its code and carries the same name:
            // ABIME0/ABIME0.FDB under the root.
            c.Ouvrir(FRacine.Params(FRacine.Racine() + code + u'/' + code + QStringLiteral(".FDB")));
            // The fallbacks differ ("<aucun>" and an empty string), so two databases without a
            // level would not pass as equal.
            EXPECT_EQ(c.ScalaireChaine(niveau, {}, QStringLiteral("<aucun>")), Connexion().ScalaireChaine(niveau, {}, QString()));
            c.Fermer();
            continue;
        }
        ++refusees;
        const bool abime = fin.startsWith(U("Le fichier %1 est incomplet ou abîmé : ").arg(nom)) &&
                           fin.endsWith(U(" Aucun dossier n'a été créé."));
        const QString tombe = U("La sauvegarde %1 est abîmée : le moteur de la base s'est arrêté en la lisant. Aucun dossier n'a "
                                "été créé.")
                                  .arg(nom);
        // Which of the three sentences comes depends on where the engine meets the damage:
        // recognised as incomplete, the engine fallen while reading, or an error it reported. The
        // test accepts any of them, but nothing outside them.
        EXPECT_TRUE(abime || fin == tombe || fin.startsWith(U("La restauration dans %1 a échoué : ").arg(code))) << fin.toStdString();
        EXPECT_EQ(boites.Vues[3].Titre, U("Restaurer une sauvegarde"));
        EXPECT_EQ(entrees(), avant);
        EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + code));
        // The hidden folder in which the dossier is built, .ABIME0.en-creation for the first one,
        // must go as well.
        EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + u'.' + code + QStringLiteral(".en-creation")));
    }
    // At most two of the damages may end in a restored dossier. Without this floor the test would
    // pass even if damaged files were accepted one after another.
    EXPECT_GE(refusees, abimures.size() - 2);
    // Gives the row of a file, or the size of the list when the file is not there; the callers
    // check that the row is below that size before using it.
    const auto ligneDe = [&](const QString& fichier) {
        return int(std::find_if(v.Sauvegardes().begin(), v.Sauvegardes().end(),
                                [&](const TxSauvegardeInfo& s) { return s.Fichier == fichier; }) -
                   v.Sauvegardes().begin());
    };
    // The restore's child as the engine leaves it when it falls on what it
    // reads, each a backup of its own; what it says, and nothing left.
    const QByteArray milieu = std::find_if(abimures.begin(), abimures.end(), [](const TxAbimure& a) {
                               return a.Nom == U("4 Kio écrasés au milieu");
                           })->Octets;
    const QString changee = rep + QStringLiteral("CHANGEE_20250401_000000.fbk");
    const QString sansEmpreinte = rep + QStringLiteral("TOMBE_20250402_000000.fbk");
    const QString juste = rep + QStringLiteral("ARRETE_20250403_000000.fbk");
    QFile e(bonne + QStringLiteral(".sha256"));
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    // The first 64 characters of the file are the SHA-256 digest in hexadecimal; the file's name
    // follows them.
    const QByteArray empreinte = e.read(64);
    e.close();
    // Writes the digest of the good backup beside whatever bytes are given. With the damaged bytes
    // it no longer matches; with the whole ones it is right. That single difference separates the
    // cases below.
    const auto avecEmpreinte = [&](const QString& fichier, const QByteArray& octets) {
        ConfigDeTest::Ecrire(fichier, octets);
        ConfigDeTest::Ecrire(fichier + QStringLiteral(".sha256"), empreinte + "  " + QFile::encodeName(QFileInfo(fichier).fileName()) + '\n');
    };
    avecEmpreinte(changee, milieu);
    ConfigDeTest::Ecrire(sansEmpreinte, milieu);
    avecEmpreinte(juste, entier);
    // The files were written behind the screen's back, so the list has to be read again before
    // their rows can be found.
    v.ClicActualiser();
    struct Cas {
        QString Fichier;
        int Signal; // the child's, as it starts; 0 for none
        QString Attendu;
    };
    // The digest decides what is said when the child is killed: none, and the backup is held to be
    // damaged; a right one, and the backup is cleared and the person told to try again. Two
    // signals are tried on the same file to show that the sentence gives the signal received and
    // is otherwise the same.
    const QVector<Cas> cas = {
        {changee, 0,
         U("Le fichier CHANGEE_20250401_000000.fbk est incomplet ou abîmé : il n'est plus tel que la sauvegarde l'a écrit (son "
           "empreinte a changé). Aucun dossier n'a été créé.")},
        {sansEmpreinte, SIGSEGV,
         U("La sauvegarde TOMBE_20250402_000000.fbk est abîmée : le moteur de la base s'est arrêté en la lisant. Aucun dossier "
           "n'a été créé.")},
        {juste, SIGSEGV,
         U("La restauration dans ARRETE s'est arrêtée avant sa fin : le programme qui la faisait a été arrêté (signal %1). La "
           "sauvegarde ARRETE_20250403_000000.fbk n'est pas en cause : son empreinte est juste. Relancez la restauration. Aucun "
           "dossier n'a été créé.")
             .arg(SIGSEGV)},
        {juste, SIGKILL,
         U("La restauration dans ARRETE s'est arrêtée avant sa fin : le programme qui la faisait a été arrêté (signal %1). La "
           "sauvegarde ARRETE_20250403_000000.fbk n'est pas en cause : son empreinte est juste. Relancez la restauration. Aucun "
           "dossier n'a été créé.")
             .arg(SIGKILL)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Attendu.toStdString());
        const int l = ligneDe(c.Fichier);
        ASSERT_LT(l, v.Sauvegardes().size());
        // The column says that a digest is there, not that it is right: the file whose digest no
        // longer matches reads "oui" too.
        EXPECT_EQ(v.CelluleSauvegarde(l, 3), c.Fichier == sansEmpreinte ? U("aucune") : U("oui"));
        v.TableSauvegardes()->AllerA(l, 0, false);
        const QString code = QFileInfo(c.Fichier).fileName().section(u'_', 0, 0);
        const QStringList avant = entrees();
        // Atomic because the restore that launches the child runs off the main thread, while the
        // test reads the count on its own.
        std::atomic<int> enfants{0};
        // The hook receives the child's process number as it is launched and kills it at once when
        // the case asks for a signal. It refers to variables of this turn of the loop.
        fb::SurMoteurIsoleLance = [&](qint64 pid) {
            ++enfants;
            if (c.Signal)
                ::kill(pid_t(pid), c.Signal);
        };
        TxBoites boites;
        RepondreRestauration(boites, code, U("Arrêtée"));
        v.ClicRestaurer();
        ASSERT_TRUE(v.EnCours());
        // The result is kept instead of asserted at once: a failed ASSERT leaves the function, and
        // the hook, which refers to local variables, must be removed first.
        const bool fini = Attendre([&] { return !v.EnCours(); }, 180000);
        fb::SurMoteurIsoleLance = nullptr;
        ASSERT_TRUE(fini);
        ASSERT_EQ(boites.Vues.size(), 4u);
        EXPECT_EQ(boites.Vues[3].Texte, c.Attendu);
        // One child for the cases that kill it, none for the digest that does not match.
        EXPECT_EQ(boites.Vues[3].Titre, U("Restaurer une sauvegarde"));
        // A digest that does not match stops it before any engine.
        EXPECT_EQ(enfants.load(), c.Signal ? 1 : 0);
        EXPECT_EQ(entrees(), avant);
        EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + code));
        EXPECT_TRUE(v.PeutFermer());
        EXPECT_TRUE(v.BoutonRestaurer()->isEnabled());
    }
    // The screen still restores the good backup.
    const int ligne = ligneDe(bonne);
    ASSERT_LT(ligne, v.Sauvegardes().size());
    EXPECT_EQ(v.CelluleSauvegarde(ligne, 3), U("oui"));
    v.TableSauvegardes()->AllerA(ligne, 0, false);
    TxBoites boites;
    RepondreRestauration(boites, QStringLiteral("BONNE"), QStringLiteral("Bonne"));
    v.ClicRestaurer();
    ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 180000));
    ASSERT_EQ(boites.Vues.size(), 4u);
    EXPECT_TRUE(boites.Vues[3].Texte.startsWith(QStringLiteral("Le dossier BONNE a été créé"))) << boites.Vues[3].Texte.toStdString();
}

// What a restore of an earlier release left under a code (its folder, no
// marker, the database alone) is named in the question and goes aside into
// « _Supprimes » with the person's yes: the code restores again.
TEST_F(Administration, LeResteDUneRestaurationInterrompueEstMisDeCote)
{
    const TxDossier atelier = Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    Sauvegarde(atelier, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    const QString reste = FRacine.Racine() + QStringLiteral("ATELIER_RESTAURE");
    ASSERT_TRUE(QDir().mkpath(reste));
    // 6 << 20 is 6,291,456 bytes. The size serves as a mark: the same one is looked for at the end
    // under _Supprimes, to prove that the file was moved there whole and not replaced.
    ConfigDeTest::Ecrire(reste + QStringLiteral("/ATELIER_RESTAURE.FDB"), QByteArray(6 << 20, 'x'));
    TxVueSauvegarde v;
    MontrerSauvegardes(v);
    TxBoites boites;
    RepondreRestauration(boites, QStringLiteral("ATELIER_RESTAURE"), QStringLiteral("Garage"));
    v.ClicRestaurer();
    ASSERT_TRUE(Attendre([&] { return !v.EnCours(); }, 180000));
    ASSERT_EQ(boites.Vues.size(), 4u);
    // The warning is the end of the confirmation, so the person's « Oui » covers the setting aside
    // as well as the restore.
    EXPECT_TRUE(boites.Vues[2].Texte.endsWith(
        U("Le dossier ATELIER_RESTAURE qui est déjà là n'en est pas un : sans marqueur, c'est le reste d'une restauration ou "
          "d'une création interrompue. Il sera mis de côté dans _Supprimes.")))
        << boites.Vues[2].Texte.toStdString();
    EXPECT_TRUE(boites.Vues[3].Texte.startsWith(QStringLiteral("Le dossier ATELIER_RESTAURE a été créé"))) << boites.Vues[3].Texte.toStdString();
    // The marker file, which the leftover did not have, makes the folder a dossier.
    EXPECT_TRUE(QFileInfo(reste + QStringLiteral("/dossier.ini")).isFile());
    const QStringList cote = QDir(FRacine.Racine() + QStringLiteral("_Supprimes")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(cote.size(), 1);
    EXPECT_EQ(QFileInfo(FRacine.Racine() + QStringLiteral("_Supprimes/") + cote[0] + QStringLiteral("/ATELIER_RESTAURE.FDB")).size(), 6 << 20);
}

// ----- Archive and purge

// The report of a count or a purge shows several lines whatever the page's
// height, and covers nothing of the form.
TEST_F(Administration, RapportDePurgeSurPlusieursLignes)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    // The form takes its date limits from this date. It is set before the view is built and
    // cleared at the end of the test, since it holds for the whole process and TearDown does not
    // touch it.
    TxPurge::DefinirAujourdhui(QDate(2026, 5, 20));
    TxVueArchivage v;
    v.resize(1100, 700);
    v.show();
    v.Activer();
    for (const int hauteur : {700, 760, 860, 1000}) {
        SCOPED_TRACE(hauteur);
        v.resize(1100, hauteur);
        QCoreApplication::processEvents();
        // The journal and the other controls are children of the same plan, so their rectangles
        // are in the same coordinates and can be compared directly.
        const QRect j = v.Journal()->geometry();
        EXPECT_GE(j.height(), 140);
        EXPECT_LE(j.bottom(), v.Plan()->height());
        // Direct children only: a control nested in another lies within its parent's rectangle,
        // already compared.
        for (QWidget* w : v.Plan()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != v.Journal() && w->isVisible())
                EXPECT_FALSE(w->geometry().intersects(j)) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // Lower than its rows (1360 × 768 under a window manager): the plan
    // scrolls under a thin bar, and its end shows the « Purger » row whole.
    for (const int hauteur : {420, 560}) {
        SCOPED_TRACE(hauteur);
        v.resize(1100, hauteur);
        QCoreApplication::processEvents();
        ASSERT_TRUE(v.BarreV()->isVisible());
        // Total() is beyond the last position, which takes the plan to its end. OnChange is called
        // by hand so that the plan follows the bar.
        v.BarreV()->SetPosition(v.BarreV()->Total());
        v.BarreV()->OnChange(v.BarreV());
        // The button's place is computed in the view's coordinates, because the plan that carries
        // it has moved under the bar. The row must be inside the height and must not pass under
        // the bar on the right.
        const QRect purger(v.BoutonPurger()->mapTo(&v, QPoint(0, 0)), v.BoutonPurger()->size());
        EXPECT_GE(purger.top(), 0);
        EXPECT_LE(purger.bottom(), hauteur);
        EXPECT_LE(purger.right(), v.BarreV()->x());
    }
    TxPurge::DefinirAujourdhui({});
}

TEST_F(Administration, FormulaireDePurge)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    TxPurge::DefinirAujourdhui(QDate(2026, 5, 20));
    TxVueArchivage v;
    v.resize(1100, 900);
    v.Activer();
    // The limit proposed is the last day of the year before: 31/12/2025 for a day set at
    // 20/05/2026.
    EXPECT_EQ(v.DateLimite()->Texte(), QStringLiteral("31/12/2025"));
    ASSERT_EQ(v.Cases().size(), 24);
    for (TZov_Case* c : v.Cases())
        EXPECT_TRUE(c->Coche());
    EXPECT_TRUE(v.CaseTransferes()->Coche());
    // One box is unticked and the screen entered again: Activer must not put the first choice
    // back.
    v.Cases()[0]->SetCoche(false);
    v.Activer();
    EXPECT_FALSE(v.Cases()[0]->Coche()); // kept after leaving

    TxBoites boites;
    TxParamsPurge p;
    const struct {
        const char* date;
        const char* message;
    } refus[] = {{"", "Dites jusqu'à quelle date purger."},
                 {"21/05/2026", "La date limite est au plus aujourd'hui, 20/05/2026 : la purge copie d'abord le dossier"}};
    for (const auto& r : refus) {
        SCOPED_TRACE(r.date);
        boites.Vues.clear();
        v.DateLimite()->SetTexte(U(r.date));
        EXPECT_FALSE(v.LireFormulaire(p));
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_TRUE(boites.Vues[0].Texte.startsWith(U(r.message))) << boites.Vues[0].Texte.toStdString();
    }
    // A date that does not read: refused under its field, never the one it held.
    boites.Vues.clear();
    // The month 13 does not exist. The text stays as typed with the message under the field, and
    // LireFormulaire refuses it instead of falling back on the last valid date.
    v.DateLimite()->SetTexte(U("32/13/2026"));
    EXPECT_FALSE(v.LireFormulaire(p));
    EXPECT_EQ(v.DateLimite()->Message(), U("Jusqu'au : date attendue"));
    EXPECT_EQ(v.DateLimite()->Texte(), U("32/13/2026"));
    // Goes through the inner edit field, as typing would, after the refused text.
    v.DateLimite()->Edit()->setText(U("20/05/2026"));
    EXPECT_EQ(v.DateLimite()->Texte(), QStringLiteral("20/05/2026"));
    EXPECT_TRUE(v.LireFormulaire(p)); // today is accepted

    boites.Vues.clear();
    v.CocherTout(false);
    EXPECT_FALSE(v.LireFormulaire(p));
    EXPECT_EQ(Textes(boites), QStringList{U("Cochez au moins une sorte de documents.")});
    // The box for sales invoices carries two types, FACCLI and AVOCLI, which the form has to give
    // back in that order.
    v.Cases()[5]->SetCoche(true); // « Factures et avoirs » of sales
    ASSERT_TRUE(v.LireFormulaire(p));
    EXPECT_EQ(p.Types, (QStringList{"FACCLI", "AVOCLI"}));
    EXPECT_TRUE(p.TransferesSeulement);
    EXPECT_EQ(p.DateLimite, QDate(2026, 5, 20));

    // The count: one timed heading, then indented untimed lines; nothing asked.
    boites.Vues.clear();
    // Counting only reads: no confirmation is asked, and the result goes into the journal, where
    // the heading repeats the limit date actually used.
    v.ClicCompter();
    EXPECT_TRUE(boites.Vues.empty());
    const QStringList j = v.LignesJournal();
    ASSERT_GE(j.size(), 2);
    EXPECT_EQ(j[0], U("09:05:07  Ce que la purge retirerait jusqu'au 20/05/2026 : "));
    EXPECT_TRUE(j[1].startsWith(QStringLiteral("    "))) << j[1].toStdString();

    // Nothing to purge: said, and no archive made.
    v.ClicPurger();
    EXPECT_EQ(Textes(boites), QStringList{U("Rien à purger : aucun document des sortes cochées avant cette date, ou tous sont retenus.")});
    EXPECT_TRUE(TxArchivesDossier::Lister(QStringLiteral("ATELIER")).isEmpty());

    boites.Vues.clear();
    v.ClicRetirer();
    EXPECT_EQ(Textes(boites), QStringList{U("Choisissez d'abord une archive dans le tableau.")});
    TxPurge::DefinirAujourdhui({});
}

// ----- The update screen

TEST_F(Administration, MiseAJourDetailsSansAnnonceNiFichier)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    EnregistrerSession(0, QStringLiteral("Camille"), QStringLiteral("ACCUEIL"));
    // The state of the update belongs to the program and not to the view, so the test puts it back
    // to "never checked" before building the screen.
    TxMiseAJour::Reinitialiser();
    TxVueMiseAJour v;
    v.resize(880, 720);
    v.Activer();
    EXPECT_EQ(v.Quoi()->Texte(), U("Un instant : le logiciel regarde s'il existe une version plus récente."));
    EXPECT_TRUE(v.Version()->Texte().endsWith(U("Recherche d'une nouvelle version…")));
    EXPECT_TRUE(v.BoutonOuvrirDossier()->isEnabled());
    EXPECT_FALSE(v.BoutonInstaller()->isEnabled());
    // This workstation's own session is listed as such.
    ASSERT_GE(v.Table()->NbLignes(), 1);
    // The row comes from the session recorded above under the name ACCUEIL; the suffix tells this
    // workstation apart from the others.
    EXPECT_TRUE(v.Cellule(0, 0).endsWith(U("  (ce poste)"))) << v.Cellule(0, 0).toStdString();
    // With neither an announcement nor a file, the command shown is built with this program's own
    // version.
    v.ClicDetails();
    EXPECT_TRUE(v.LignesJournal().last().endsWith(QStringLiteral("\"ZovRivura-%1-installation.exe\" /VERYSILENT /SUPPRESSMSGBOXES "
                                                                 "/NORESTART /CLOSEAPPLICATIONS")
                                                      .arg(VersionIci())))
        << v.LignesJournal().last().toStdString();
    v.ClicOuvrirDossier();
    EXPECT_EQ(FOuverts, QStringList{TxConnexion::DossierMiseAJour()});
}

// The announcement read from a peer on 127.0.0.1: this workstation's own
// version, then one below, are not offered (« Ce poste a déjà la version
// … »); the next one is, and its fetch is offered.
TEST_F(Administration, MiseAJourAnnonceDUnPairSelonSaVersion)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    TxMiseAJour::Reinitialiser();
    test::TxPairHttp pair;
    // Gives the address that the later checks on the screen go back to. It is also the first of
    // the four requests counted at the end.
    TxMiseAJour::Demarrer(pair.Adresse() + QStringLiteral("/rivura/version.json"));
    ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
    TxVueMiseAJour v;
    v.resize(880, 720);
    const QString ici = VersionIciAffichee();
    const struct {
        QString annoncee;
        QString quoi;
        bool recuperer;
    } cas[] = {
        {VersionIci(), U("Ce poste a déjà la version %1 : rien à installer.").arg(ici), false},
        {VersionPrecedente(),
         U("Ce poste a déjà la version %1, plus récente que la %2 : rien à installer.").arg(ici, VersionAffichable(VersionPrecedente())),
         false},
        {VersionSuivante(),
         U("Une version plus récente existe, la %1 : récupérez-la (étape 2), puis installez-la sur chaque poste.").arg(VersionSuivante()),
         true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.annoncee.toStdString());
        // The digest is 64 times the letter a: it has the length of a SHA-256 but matches no file,
        // which is enough since nothing is downloaded here.
        pair.Repondre(200, QStringLiteral(R"({"version":"%1","fichier":"zovrivura_%1_amd64.deb","octets":10,"sha256":"%2"})")
                               .arg(c.annoncee, QString(64, u'a'))
                               .toUtf8());
        v.Activer();
        v.ClicVerifier();
        ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
        EXPECT_EQ(TxMiseAJour::Derniere().Version, c.annoncee);
        EXPECT_EQ(v.Quoi()->Texte(), c.quoi);
        EXPECT_EQ(v.BoutonRecuperer()->isEnabled(), c.recuperer);
        // An announced version is not yet a fetched one: installing stays off even when the fetch
        // is offered.
        EXPECT_FALSE(v.BoutonInstaller()->isEnabled());
        if (!c.recuperer) {
            EXPECT_EQ(v.Fichier()->Texte(), U("Rien à récupérer."));
            // The journal tells the same sentence as the advice on the screen, joined to the word
            // "Site" by the function that puts a reason after a phrase.
            EXPECT_EQ(v.LignesJournal().last(), U("09:05:07  ") + PhraseAvecRaison(U("Site"), TxPhrase::DuProgramme(c.quoi)).Texte());
        } else {
            EXPECT_EQ(v.LignesJournal().last(), U("09:05:07  Site : la version %1 est disponible.").arg(VersionSuivante()));
        }
    }
    // One request at the start and one for each of the three checks: entering the screen with
    // Activer asks nothing by itself.
    EXPECT_EQ(pair.NbRequetes(), 4);
    TxMiseAJour::Reinitialiser();
}

// Root changes the machine's settings while the program runs: « Vérifier à
// nouveau » asks the address they name now, and its journal says which.
TEST_F(Administration, MiseAJourRelitLesReglagesDeLaMachineAChaqueVerification)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    AncreDeTest ancre;
    test::TxPairHttp premier, second;
    // Both peers announce the same version, so only the address recorded as the source and the
    // counts of requests tell which one answered.
    for (test::TxPairHttp* pair : {&premier, &second})
        pair->Repondre(200, QStringLiteral(R"({"version":"%1"})").arg(VersionIci()).toUtf8());
    // Rewrites the machine's settings to name this peer, and returns the full address the program
    // must then ask.
    const auto nommer = [&](const test::TxPairHttp& pair) {
        ancre.Ecrire(QStringLiteral("[MiseAJour]\nAdresse=%1/rivura/version.json\n").arg(pair.Adresse()));
        return pair.Adresse() + QStringLiteral("/rivura/version.json");
    };
    TxMiseAJour::Reinitialiser();
    // As the program's start does.
    const QString avant = nommer(premier);
    // What is registered is the function that reads the settings, not the address it gives at that
    // moment; this is what lets a later check see a change.
    TxMiseAJour::DefinirLectureAdresse(SourceAnnonce);
    TxMiseAJour::Demarrer(SourceAnnonce());
    ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
    EXPECT_EQ(TxMiseAJour::Derniere().Source, avant);
    TxVueMiseAJour v;
    v.resize(880, 720);
    v.Activer();
    // The settings change after the first check and after the screen was entered, with no restart
    // in between.
    const QString apres = nommer(second);
    v.ClicVerifier();
    ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
    EXPECT_TRUE(v.LignesJournal().contains(U("09:05:07  Annonce demandée à : ") + apres)) << v.LignesJournal().join(u'\n').toStdString();
    EXPECT_EQ(TxMiseAJour::Derniere().Source, apres);
    // One request each: the first peer at the start, the second for the check made from the
    // screen. The old address is not asked again.
    EXPECT_EQ(premier.NbRequetes(), 1);
    EXPECT_EQ(second.NbRequetes(), 1);
    TxMiseAJour::Reinitialiser();
}

// Root's settings that another account may change are refused, and the
// screen says so, naming the file: no announcement is asked of anyone, the
// maker's built-in site is never blamed.
TEST_F(Administration, MiseAJourReglagesDeLaMachineRefusesSeDisent)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    AncreDeTest ancre;
    test::TxPairHttp pair;
    // The peer would announce a newer version: if the refused settings were followed all the same,
    // the advice on the screen and the count of requests would both show it.
    pair.Repondre(200, QStringLiteral(R"({"version":"%1"})").arg(VersionSuivante()).toUtf8());
    // Mode 0664 lets the group write to the file, which is what the program refuses; AncreDeTest
    // writes it without a mode in the other tests.
    ancre.Ecrire(QStringLiteral("[MiseAJour]\nAdresse=%1/rivura/version.json\n").arg(pair.Adresse()), 0664);
    const QString refus = U("Le fichier %1 peut être modifié par d'autres comptes que root : il n'est pas pris en compte.")
                              .arg(ancre.Fichier());
    TxMiseAJour::Reinitialiser();
    TxMiseAJour::DefinirLectureAdresse(SourceAnnonce);
    TxMiseAJour::Demarrer(SourceAnnonce());
    ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
    EXPECT_EQ(TxMiseAJour::DerniereErreur(), refus);
    TxVueMiseAJour v;
    v.resize(880, 720);
    v.Activer();
    // The same reason with a small first letter, since on the screen and in the journal it follows
    // a colon.
    const QString raison = U("le fichier %1 peut être modifié par d'autres comptes que root : il n'est pas pris en compte.")
                               .arg(ancre.Fichier());
    EXPECT_EQ(v.Version()->Texte(), U("Ce poste : Zov Rorade %1. Aucune annonce n'est lue : %2").arg(VersionAffichable(VersionIci()), raison));
    EXPECT_EQ(v.Quoi()->Texte(), U("Les réglages de la machine sont refusés : aucune annonce de version n'est lue. Un administrateur du "
                                   "poste corrige le fichier nommé à l'étape 1, que root seul doit pouvoir modifier."));
    v.ClicVerifier();
    ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
    EXPECT_TRUE(v.LignesJournal().contains(U("09:05:07  Annonce : ") + raison)) << v.LignesJournal().join(u'\n').toStdString();
    // The word "Site" opens the lines about an answer from the site; none was asked, so it must
    // not appear.
    EXPECT_FALSE(v.LignesJournal().join(u'\n').contains(U("Site"))) << v.LignesJournal().join(u'\n').toStdString();
    EXPECT_EQ(pair.NbRequetes(), 0);
    // Mended by root, the next check reads it.
    ::chmod(QFile::encodeName(ancre.Fichier()).constData(), 0644);
    v.ClicVerifier();
    ASSERT_TRUE(test::Attendre([] { return !TxMiseAJour::EnCours(); }, 30000));
    EXPECT_EQ(pair.NbRequetes(), 1);
    EXPECT_EQ(TxMiseAJour::Derniere().Version, VersionSuivante());
    TxMiseAJour::Reinitialiser();
}

// An announcement that names its file with a folder is refused on the screen
// before any question: « Récupérer » is neither offered nor the main button,
// and pressed anyway it says why, never asking about the digest.
TEST_F(Administration, MiseAJourUnFichierAnnonceAvecUnCheminEstRefuseAvantTout)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    TxInfoVersion i;
    i.Version = VersionSuivante();
    i.Fichier = QStringLiteral("../zovrivura_%1_amd64.deb").arg(VersionSuivante());
    // Sets the announcement as if a site had given it, without any request.
    TxMiseAJour::PoserReponse(i, {});
    TxVueMiseAJour v;
    v.resize(880, 720);
    v.Activer();
    const QString refus = U("L'annonce nomme le fichier « %1 » avec un chemin : seul un nom de fichier, sans dossier, est suivi. "
                            "Rien n'est téléchargé.").arg(i.Fichier);
    EXPECT_EQ(v.Fichier()->Texte(), refus);
    EXPECT_FALSE(v.BoutonRecuperer()->isEnabled());
    EXPECT_NE(v.BoutonRecuperer()->Genre(), TxGenreBouton::gbPrimaire);
    TxBoites boites;
    // Calls the handler directly, past the disabled button: the refusal must hold there too, and
    // come before the question about the digest. The announcement has none, so that question would
    // otherwise have its place.
    v.ClicRecuperer();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, refus);
    EXPECT_EQ(boites.Vues[0].Genre, TxGenreDialogue::gdAlerte);
    // The shared folder holds no file: the refusal came before anything was written.
    EXPECT_EQ(QDir(TxConnexion::DossierMiseAJour()).entryList(QDir::Files), QStringList());
    TxMiseAJour::Reinitialiser();
}

// A peer that drips its bytes: the download stops at the floor of speed,
// the journal says why in French, nothing is left and the fetch is offered again.
TEST_F(Administration, MiseAJourUnPairQuiGoutteEstArreteEtLeDit)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    EnregistrerSession(0, QStringLiteral("Camille"), QStringLiteral("ACCUEIL"));
    TxBornesTelechargement bornes;
    // A window of one second instead of the usual one, so that the slow transfer is judged
    // quickly. The limit holds for the whole process and is put back once the transfer has ended.
    bornes.FenetreS = 1;
    DefinirBornesTelechargement(bornes);
    test::TxPairHttp pair;
    // Announces 100,000 bytes, then sends them one at a time with a wait before each, 200 at most.
    // The transfer cannot complete, so what ends it is the floor of speed. The loop also ends as
    // soon as a wait or a send returns false.
    pair.Emettre([](const test::TxPairHttp::TxEnvoi& envoyer, const test::TxPairHttp::TxAttente& attendre) {
        if (!envoyer("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n"))
            return;
        for (int k = 0; k < 200 && attendre(100) && envoyer("x"); ++k) {
        }
    });
    TxInfoVersion i;
    i.Version = QStringLiteral("99.0");
    i.Fichier = QStringLiteral("zovrivura_99.0_amd64.deb");
    i.Adresse = pair.Adresse() + QStringLiteral("/zovrivura_99.0_amd64.deb");
    i.Octets = 100000;
    // This digest matches nothing, which does not matter here: the transfer is stopped before
    // there is a whole file to compare.
    i.Sha256 = QString(64, u'a');
    TxMiseAJour::PoserReponse(i, {});
    TxVueMiseAJour v;
    v.resize(880, 720);
    v.Activer();
    ASSERT_TRUE(v.BoutonRecuperer()->isEnabled());
    v.ClicRecuperer();
    // The fetch is under way and its button is off, so a second one cannot be started on the same
    // file.
    EXPECT_FALSE(v.BoutonRecuperer()->isEnabled());
    const QString fin = QStringLiteral("09:05:07  Récupération : http://127.0.0.1:%1 envoie moins de 1 Ko par seconde depuis 1 s : le "
                                       "transfert a été arrêté.")
                            .arg(pair.Port());
    // The end is awaited through the exact line in the journal, which names the peer, the floor of
    // speed and the window of one second set above.
    EXPECT_TRUE(test::Attendre([&] { return v.LignesJournal().contains(fin); }, 30000)) << v.LignesJournal().join(u'\n').toStdString();
    pair.Arreter();
    DefinirBornesTelechargement();
    EXPECT_EQ(v.Fichier()->Texte(), U("La 99.0 n'est pas encore récupérée dans le dossier partagé."));
    EXPECT_TRUE(v.BoutonRecuperer()->isEnabled());
    // Hidden entries are listed too, so a partial file under a hidden name would be seen.
    EXPECT_EQ(QDir(TxConnexion::DossierMiseAJour()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    TxMiseAJour::Reinitialiser();
}

// « Installer sur ce poste » with the system's installer stood in: it is
// this program's child to its end (it refuses a caller that left first),
// its exit code reaches the screen as one sentence in its box and the
// journal, its last line is kept, the private copy goes, and the program
// closes only once the version is installed.
TEST_F(Administration, MiseAJourInstallerSurCePosteDitCeQuiEstArrive)
{
    ASSERT_TRUE(Pki::Instance().Ok()) << "openssl n'a pas fait les certificats";
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    EnregistrerSession(0, QStringLiteral("Camille"), QStringLiteral("ACCUEIL"));
    AncreDeTest ancre;
    // The signature of the package is checked against the publisher named here, so the settings
    // must name the test certificate before the screen looks at the file.
    ancre.NommerEditeur(Pki::Instance().Chemin(u"zov.crt"_qs));
    const QString suivante = VersionSuivante();
    const QString v = VersionAffichable(suivante);
    const QString nom = QStringLiteral("zovrivura_%1_amd64.deb").arg(suivante);
    const QString paquet = TxConnexion::DossierMiseAJour() + nom;
    ASSERT_TRUE(QDir().mkpath(TxConnexion::DossierMiseAJour()));
    const QByteArray contenu("!<arch>\ndebian-binary\n");
    // The digest and the signature are both made from these bytes. The order counts: the package
    // must be written before it is signed, and a change of contents needs both made again.
    ConfigDeTest::Ecrire(paquet, contenu);
    TxMiseAJour::EcrireEmpreinte(paquet, Sha(contenu));
    ASSERT_TRUE(Pki::Instance().Signer(paquet, u"zov"_qs));
    TxInfoVersion i;
    i.Version = suivante;
    i.Fichier = nom;
    i.Sha256 = Sha(contenu);
    TxMiseAJour::PoserReponse(i, {});
    int fermetures = 0;
    // Counts the requests to close instead of closing the test program. The lambda refers to a
    // local variable, so the hook is removed at the end of the test.
    SurFermerLeLogiciel = [&] { ++fermetures; };
    // Each exit code of the installer has its own kind of box: 0 informs, 126 warns that the
    // authorisation was dismissed, 100 is an error that quotes the installer's last line and names
    // the package to install by hand.
    const struct {
        int code;
        QByteArray derniere;
        TxGenreDialogue genre;
        QString titre;
        QString message;
    } cas[] = {
        {0, "Paramétrage de zovrivura", TxGenreDialogue::gdInfo, U("Mise à jour installée"),
         U("La version %1 est installée sur ce poste : relancez le programme.").arg(v)},
        {126, "Error executing command as another user: Request dismissed", TxGenreDialogue::gdAlerte, U("Mise à jour refusée"),
         U("La demande d'autorisation a été fermée sans mot de passe : la version %1 n'est pas installée. Relancez "
           "l'installation quand un administrateur du poste peut donner le sien.").arg(v)},
        {100, "E: Sub-process /usr/bin/dpkg returned an error code (1)", TxGenreDialogue::gdErreur, U("Mise à jour non installée"),
         U("L'installation de la version %1 a échoué (E: Sub-process /usr/bin/dpkg returned an error code (1) ; code 100). "
           "Réessayez quand aucune autre installation ne tourne sur le poste ; si l'échec revient, un administrateur du poste "
           "lance « apt-get install %2 » et lit ce qu'apt répond.").arg(v, paquet)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.code);
        QTemporaryDir sortie;
        // A script that stands for the system's installer, gives this exit code and prints this
        // last line; its marks in the folder are read after the click.
        RemplacantInstallateur installateur(sortie, c.code, c.derniere);
        TxMiseAJour::DefinirInstallateurPaquets(installateur.Script, {});
        TxVueMiseAJour vue;
        vue.resize(880, 720);
        vue.Activer();
        // The package, its digest and its signature agree; the message shown on failure is the
        // screen's own reason for not being ready.
        ASSERT_TRUE(vue.BoutonInstaller()->isEnabled()) << vue.Fichier()->Texte().toStdString();
        const int avant = fermetures;
        {
            TxBoites boites;
            // Two answers for three boxes: yes to the question, then the progress window run for
            // real. The third, the result, is only recorded.
            boites.Cliquer(QStringLiteral("Oui"));
            // The progress window, for real: the installer runs behind it.
            boites.Repondre([](QDialog* d) { return d->exec(); });
            vue.ClicInstaller();
            EXPECT_TRUE(boites.ToutRepondu());
            ASSERT_EQ(boites.Vues.size(), 3u);
            EXPECT_EQ(boites.Vues[0].Texte,
                      U("Installer Zov Rorade %1 sur ce poste ? Le système demande l'autorisation d'un administrateur ; une fois "
                        "la version installée, Zov Rorade se ferme.").arg(v));
            EXPECT_EQ(boites.Vues[1].Titre, U("Installation de la mise à jour"));
            EXPECT_EQ(boites.Vues[2].Texte, c.message);
            EXPECT_EQ(boites.Vues[2].Genre, c.genre);
            EXPECT_EQ(boites.Vues[2].Titre, c.titre);
        }
        TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
        // Waited for: it ended before the screen said anything.
        EXPECT_TRUE(QFile::exists(installateur.Fini()));
        EXPECT_FALSE(QFile::exists(installateur.Refus()));
        const QStringList arguments = installateur.Arguments();
        ASSERT_EQ(arguments.size(), 2);
        // The second argument is the package given to the installer, a private copy: its whole
        // folder must be gone once the installer has ended, after a failure too.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(arguments[1]).absolutePath()));
        const QStringList j = vue.LignesJournal();
        ASSERT_GE(j.size(), 2);
        EXPECT_EQ(j.last(), U("09:05:07  ") + c.message);
        // After a failure the line before the last keeps the installer's own words and its code;
        // the last line is the sentence of the box.
        if (c.code != 0)
            EXPECT_EQ(j[j.size() - 2], U("09:05:07  Réponse de l'installateur (code %1) : %2").arg(c.code).arg(QString::fromUtf8(c.derniere)));
        // A difference, since the counter runs over the three cases: one request to close after
        // code 0, none after the others.
        EXPECT_EQ(fermetures - avant, c.code == 0 ? 1 : 0);
    }
    SurFermerLeLogiciel = nullptr;
    TxMiseAJour::Reinitialiser();
}

} // namespace

namespace {

// The screen as the keyboard reads it, the path the fresh workstation's run
// (tools/poste-montee.sh) takes: the table of workstations first, then Tab in
// reading order to « Récupérer », and back by Shift+Tab to « Installer ».
TEST_F(Administration, MiseAJourAuClavier)
{
    Ouvert(QStringLiteral("ATELIER"), QStringLiteral("Garage"));
    TxInfoVersion i;
    i.Version = VersionSuivante();
    i.Fichier = QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionSuivante());
    i.Sha256 = QString(64, u'a');
    TxMiseAJour::PoserReponse(i, {});
    TxVueMiseAJour v;
    v.resize(880, 720);
    // The view has to be visible for its controls to take the focus and for Tab to move between
    // them.
    v.show();
    v.Activer();
    v.PrendreFocus();
    QApplication::processEvents();
    // A button is named by its label, another control by its class, and the absence of focus has a
    // name of its own, so a broken path reads clearly in the failure.
    const auto nom = [](QWidget* w) {
        if (auto* b = qobject_cast<TZov_Bouton*>(w))
            return b->Libelle();
        return w ? QString::fromLatin1(w->metaObject()->className()) : U("(rien)");
    };
    const auto touches = [&](Qt::Key touche, int fois) {
        QStringList suite;
        for (int k = 0; k < fois; ++k) {
            // The key goes to whatever has the focus at that moment, and the control reached is
            // noted after it. Shift goes with Backtab, as a keyboard sends it.
            QTest::keyClick(QApplication::focusWidget(), touche, touche == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            suite << nom(QApplication::focusWidget());
        }
        return suite;
    };
    EXPECT_EQ(nom(QApplication::focusWidget()), U("zov::TZov_Tableau"));
    EXPECT_EQ(touches(Qt::Key_Tab, 3), (QStringList{U("Détails"), U("Vérifier à nouveau"), U("Récupérer la mise à jour")}));
    // Three more Tabs come back to the table: the path is a loop of six stops, and the disabled «
    // Installer » is not one of them.
    touches(Qt::Key_Tab, 3);
    EXPECT_EQ(nom(QApplication::focusWidget()), U("zov::TZov_Tableau"));
    // Ready, « Installer » takes its place before « Actualiser la liste ».
    v.BoutonInstaller()->setEnabled(true);
    EXPECT_EQ(touches(Qt::Key_Backtab, 2), (QStringList{U("Actualiser la liste"), U("Installer sur ce poste")}));
    TxMiseAJour::Reinitialiser();
}

} // namespace
