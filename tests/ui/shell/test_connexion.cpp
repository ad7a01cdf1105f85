// The login window on real dossiers under a data root of their own: the
// first administrator, the remembered identifier, failures, the company
// row, dossiers deleted, and the keyboard.
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Session.h"
#include "core/Format.h"
#include "core/Utilisateurs.h"
#include "data/payments/Clotures.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "ui/shell/Demarrage.h"
#include "tests/core/PosteDeTest.h"
#include "maintenance/MiseAJour.h"
#include "tests/maintenance/PkiDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/maintenance/RemplacantInstallateur.h"
#include "tests/support/Abimures.h"
#include "tests/support/Sql.h"
#include "tests/support/Texte.h"
#include "tests/support/Versions.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/Login.h"
#include "ui/shell/MiseANiveauSuivi.h"
#include "ui/shell/PanneauMarque.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

class FenetreConnexion : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDemo = FRacine.Creer(QStringLiteral("DEMO"), QStringLiteral("Garage de démonstration"));
        FRacine.EcrireConfig(FDemo.Chemin);
        Connexion().Ouvrir(FRacine.Params(FDemo.Chemin));
    }
    void TearDown() override
    {
        Session().Fermer();
        Connexion().Fermer();
    }
    static void Societe()
    {
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('DEMO', 'Garage Martin')"));
        });
    }
    static QString Banniere(TfrmLogin& f) { return f.lblBanniere->Texte(); }

    RacineDeTest FRacine;
    TxDossier FDemo;
    TxRepondeur FBoites;
};

TEST_F(FenetreConnexion, LePanneauEtLeNomPortentLeursAccents)
{
    TfrmLogin f;
    EXPECT_EQ(f.pnlMarque->Arguments(),
              (QStringList{QStringLiteral("Devis, commandes, livraisons et facturation"),
                           QStringLiteral("Stocks multi-dépôts et réapprovisionnement"),
                           QStringLiteral("Statistiques et éditions paramétrables")}));
    EXPECT_EQ(f.edtNom->Indication(), QStringLiteral("Prénom et nom"));
}

// A dossier grown without its years closed (an import, a migration) closes
// them before the main window, the banner naming the year it waits for,
// then the archive it writes.
TEST_F(FenetreConnexion, LesAnneesDuesSeCloturentAvantLaFenetreEnLeDisant)
{
    Societe();
    const int annee = QDate::currentDate().year() - 3;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'CLOT')"));
        Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                            "SELECT 'RC-CLOT', 'ENCAISSEMENT', ID_TIERS, ?, 50 FROM TIERS WHERE CODE = 'CLOT'"),
                             {QDate(annee, 6, 1)});
    });
    const QVector<int32_t> dues = TxClotures::AnneesARattraper();
    ASSERT_GE(dues.size(), 2);
    ASSERT_EQ(dues.first(), annee);
    TfrmLogin f;
    f.PreparerSaisie();
    f.RattraperClotures();
    EXPECT_TRUE(TxClotures::AnneesARattraper().isEmpty());
    EXPECT_EQ(Banniere(f), Format(QStringLiteral("Archive des règlements de %d (%d sur %d)…"),
                                  {dues.last(), int(dues.size()), int(dues.size())}).Texte());
    // Nothing due: nothing said.
    TfrmLogin g;
    g.PreparerSaisie();
    g.RattraperClotures();
    EXPECT_FALSE(Banniere(g).contains(QStringLiteral("clôture")));
}

// The texts the login's progress line showed, in the order it painted them.
class TxTextesBanniere : public QObject {
public:
    explicit TxTextesBanniere(TZov_Etiquette* banniere) : Banniere(banniere) { Banniere->installEventFilter(this); }
    ~TxTextesBanniere() override { Banniere->removeEventFilter(this); }
    TZov_Etiquette* Banniere;
    QStringList Textes;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && (Textes.isEmpty() || Textes.last() != Banniere->Texte()))
            Textes << Banniere->Texte();
        return false;
    }
};

// The accounts a first login fills, each statement made slow on purpose
// (a trigger that loops at least 24 ms a record, measured on this machine):
// the progress line is said again after each statement that took longer
// than its quarter of a second, never only after a count of records.
TEST_F(FenetreConnexion, LesComptesDesTiersSeDisentAuTempsQuiPasse)
{
    Societe();
    const auto boucle = [](qint64 tours) {
        return QStringLiteral("DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO I = I + 1; END").arg(tours);
    };
    // The fastest of three loops measures the machine: a busy moment only
    // makes the trigger slower than asked, never faster.
    const qint64 essai = 200000;
    qint64 plusCourt = std::numeric_limits<qint64>::max();
    Connexion().DansTransaction([&] {
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer m;
            m.start();
            Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS ") + boucle(essai));
            plusCourt = std::min(plusCourt, std::max<qint64>(1, m.elapsed()));
        }
    });
    const qint64 tours = std::max<qint64>(1000, essai * 24 / plusCourt);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N INTEGER = 0; DECLARE ID INTEGER; BEGIN WHILE (N < 100) DO BEGIN "
            "INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENT' || LPAD(:N, 3, '0'), 'CLIENT') RETURNING ID_TIERS INTO :ID; "
            "INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (:ID); N = N + 1; END END"));
        Connexion().Executer(QStringLiteral("CREATE TRIGGER TR_ESSAI_LENT FOR TIERS_CLIENT BEFORE UPDATE AS ") + boucle(tours));
    });
    TfrmLogin f;
    f.PreparerSaisie();
    f.show();
    TxTextesBanniere textes(f.lblBanniere);
    f.RattraperComptes();
    const auto sur = [](int faites) { return Format(QStringLiteral("Comptes comptables des tiers qui n'en ont pas : %d sur %d…"), {faites, 100}).Texte(); };
    for (int faites : {0, 50, 100})
        EXPECT_TRUE(textes.Textes.contains(sur(faites))) << faites << textes.Textes.join(u'|').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE COMPTE_COMPTABLE IS NULL")), 0);
}

// A dossier behind the program with years to close: the administrator is
// offered the upgrade first, and its years are closed once it is done, by
// the schema of this version; the main window's start asks no more.
TEST_F(FenetreConnexion, UnDossierEnRetardEstMisANiveauAvantSesClotures)
{
    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    Societe();
    TxUtilisateurs::Creer(QStringLiteral("chef"), QStringLiteral("Chef d'atelier"), {}, QStringLiteral("Chef-mdp-2026"), true, false);
    const int32_t niveau = TxMiseANiveau::NiveauScripts();
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'CLOT')"));
        Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                            "SELECT 'RC-CLOT', 'ENCAISSEMENT', ID_TIERS, ?, 50 FROM TIERS WHERE CODE = 'CLOT'"),
                             {QDate(QDate::currentDate().year() - 3, 6, 1)});
        Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = ? WHERE CLE = 'SCHEMA.NIVEAU'"), {QString::number(niveau - 1)});
    });
    ASSERT_FALSE(TxClotures::AnneesARattraper().isEmpty());
    int duesALaQuestion = -1;
    FBoites.Puis([&](QDialog*) {
        duesALaQuestion = int(TxClotures::AnneesARattraper().size());
        return int(mrYes);
    });
    FBoites.Puis([](QDialog* d) { return d->exec(); }); // the progress window, to its end
    FBoites.Puis([](QDialog*) { return int(mrOk); });   // the summary
    TfrmLogin f;
    f.PreparerSaisie();
    f.edtIdentifiant->SetTexte(QStringLiteral("chef"));
    f.lstIdentifiant->SetValeur(QStringLiteral("chef"));
    f.edtMotDePasse->SetTexte(QStringLiteral("Chef-mdp-2026"));
    f.btnValiderClick();
    EXPECT_EQ(f.result(), QDialog::Accepted) << Banniere(f).toStdString() << FBoites.Vus.join(u'\n').toStdString();
    EXPECT_TRUE(FBoites.Vu(TxMiseANiveau::QuestionNiveau(niveau - 1, niveau))) << FBoites.Vus.join(u'\n').toStdString();
    EXPECT_GT(duesALaQuestion, 0);
    EXPECT_EQ(TxMiseANiveau::NiveauDossier(), niveau);
    EXPECT_TRUE(TxClotures::AnneesARattraper().isEmpty());
    EXPECT_EQ(FBoites.EnAttente(), 0u);
    EXPECT_TRUE(MiseANiveauProposee());
    MiseANiveauProposee() = false;
    TxConnexion::DefinirDossierProgramme(QString());
}

TEST_F(FenetreConnexion, LePremierAdministrateurChoisitSonMotDePasseEtSonNom)
{
    Societe();
    TfrmLogin f;
    f.PreparerSaisie();
    EXPECT_EQ(f.Mode(), TxModeLogin::mlConnexion);
    ASSERT_FALSE(f.lstIdentifiant->isHidden());
    EXPECT_EQ(f.IdentifiantSaisi(), QStringLiteral("Administrateur"));
    // The empty password, then the forced choice and the name.
    FBoites.Saisir({{QStringLiteral("nouveau"), QStringLiteral("Atelier-2026")}, {QStringLiteral("confirmation"), QStringLiteral("Atelier-2026")}});
    FBoites.Saisir({{QString(), QStringLiteral("Camille Martin")}});
    ASSERT_TRUE(f.Connecter()) << Banniere(f).toStdString();
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Choisissez votre mot de passe")));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("vous en êtes le premier administrateur")));
    // Nobody named "<à définir>" is greeted, nor told an administrator gave the password.
    EXPECT_FALSE(FBoites.Vu(QStringLiteral("à définir")));
    EXPECT_FALSE(FBoites.Vu(QStringLiteral("donné par un administrateur")));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Votre nom")));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Ce compte n'a pas encore de nom. Indiquez le vôtre")));
    ASSERT_TRUE(Session().EstOuverte());
    EXPECT_EQ(Session().Utilisateur().Nom, QStringLiteral("Camille Martin"));
    EXPECT_EQ(Session().Societe().Code, QStringLiteral("DEMO"));
    EXPECT_TRUE(Session().Utilisateur().EstAdmin);
    // The new password is the one now.
    Session().Fermer();
    EXPECT_NO_THROW(TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QStringLiteral("Atelier-2026")));
    EXPECT_EQ(TxConnexion::DernierDossier(), FDemo.Chemin);
}

TEST_F(FenetreConnexion, UnAdministrateurInactifDemandeLePremierDemarrage)
{
    const int32_t id = TxUtilisateurs::CreerAdministrateurInitial();
    Connexion().DansTransaction([id] { Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE ID_UTILISATEUR = ?"), {id}); });
    TfrmLogin f;
    f.PreparerSaisie();
    ASSERT_EQ(f.Mode(), TxModeLogin::mlCreationAdmin);
    EXPECT_EQ(f.lblTitre->Texte(), QStringLiteral("Premier démarrage"));
    EXPECT_FALSE(f.edtNom->isHidden());
    EXPECT_FALSE(f.edtConfirmation->isHidden());
    f.edtIdentifiant->SetTexte(QStringLiteral("patron"));
    f.edtNom->SetTexte(QStringLiteral("Le patron"));
    f.edtMotDePasse->SetTexte(QStringLiteral("123456789"));
    f.edtConfirmation->SetTexte(QStringLiteral("123456789"));
    EXPECT_FALSE(f.CreerAdministrateur());
    EXPECT_EQ(f.edtMotDePasse->Message(), QStringLiteral("10 caractères minimum"));
    EXPECT_EQ(TxUtilisateurs::ListerActifs().size(), 0);
}

// The weak password's label is longer than the half-width field of the
// first start: it goes on to a second line, whole, at both densities.
TEST_F(FenetreConnexion, LaForceDuPremierMotDePasseSeLitEntiere)
{
    const TxEtatUi etat; // the forced density goes, whatever fails
    const int32_t id = TxUtilisateurs::CreerAdministrateurInitial();
    Connexion().DansTransaction([id] { Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE ID_UTILISATEUR = ?"), {id}); });
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        ForcerPixelsParPouce(dpi);
        TfrmLogin f;
        f.PreparerSaisie();
        ASSERT_EQ(f.Mode(), TxModeLogin::mlCreationAdmin);
        f.resize(Echelle(1000, dpi), Echelle(640, dpi));
        f.edtMotDePasse->SetTexte(QStringLiteral("court"));
        ASSERT_EQ(f.edtMotDePasse->Message(), QStringLiteral("Trop faible - 12 caractères minimum recommandés"));
        QImage image(f.size(), QImage::Format_ARGB32);
        EXPECT_EQ(TextesCoupes(&f, [&] { f.render(&image); }), QStringList());
        EXPECT_LE(f.edtMotDePasse->geometry().bottom(), f.chkVoirMdp->y());
    }
}

TEST_F(FenetreConnexion, LeDernierIdentifiantEstProposeEtLeMotDePasseAttendu)
{
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    TxUtilisateurs::Creer(QStringLiteral("zoe"), QStringLiteral("Zoé"), {}, QStringLiteral("Zoe-mdp-2026"), false, false);
    EcrireDernierUtilisateur(true, QStringLiteral("zoe"));
    TfrmLogin f;
    f.PreparerSaisie();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.IdentifiantSaisi(), QStringLiteral("zoe"));
    EXPECT_TRUE(f.chkSouvenir->Coche());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(f.edtMotDePasse->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f.edtMotDePasse);
    // One dossier: nothing to choose.
    EXPECT_TRUE(f.lstDossier->LectureSeule());
    EXPECT_EQ(f.lstDossier->Message(), QStringLiteral("Le seul dossier connu de ce poste"));
    // Unticked, a login forgets the identifier.
    Societe();
    f.chkSouvenir->SetCoche(false);
    f.edtMotDePasse->SetTexte(QStringLiteral("Zoe-mdp-2026"));
    ASSERT_TRUE(f.Connecter()) << Banniere(f).toStdString();
    EXPECT_EQ(LireDernierUtilisateur(), QString());
}

// A login names the dossier in the list after its company, unless a person
// gave it its label (a restore: « DEMO (restauré du 29/12/2026) »), which
// then tells it from the dossier it was copied from.
TEST_F(FenetreConnexion, LeLibelleDUnDossierRestaureResteApresLaConnexion)
{
    Societe();
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    const auto connecter = [&] {
        TfrmLogin f;
        f.PreparerSaisie();
        f.edtMotDePasse->SetTexte(QStringLiteral("Marc-mdp-2026"));
        EXPECT_TRUE(f.Connecter()) << Banniere(f).toStdString();
        Session().Fermer();
        QString nom, base;
        EXPECT_TRUE(TxConnexion::LireMarqueur(FDemo.Repertoire, nom, base));
        return nom;
    };
    EXPECT_EQ(connecter(), QStringLiteral("Garage Martin"));
    TxConnexion::EcrireMarqueur(FDemo.Repertoire, QStringLiteral("DEMO (restauré du 29/12/2026)"), QStringLiteral("DEMO.FDB"), -1);
    TxConnexion::GarderNomMarqueur(FDemo.Repertoire);
    EXPECT_EQ(connecter(), QStringLiteral("DEMO (restauré du 29/12/2026)"));
}

TEST_F(FenetreConnexion, UnMauvaisMotDePasseSEffaceEtLeCinquiemeVerrouille)
{
    Societe();
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    TfrmLogin f;
    f.PreparerSaisie();
    for (int i = 0; i < 5; ++i) {
        f.edtMotDePasse->SetTexte(QStringLiteral("faux-%1").arg(i));
        EXPECT_FALSE(f.Connecter());
        EXPECT_EQ(f.edtMotDePasse->Texte(), QString());
        EXPECT_TRUE(f.edtMotDePasse->EnErreur());
    }
    EXPECT_EQ(Banniere(f), QStringLiteral("Identifiant ou mot de passe incorrect."));
    f.edtMotDePasse->SetTexte(QStringLiteral("Marc-mdp-2026"));
    EXPECT_FALSE(f.Connecter());
    EXPECT_TRUE(Banniere(f).startsWith(QStringLiteral("Compte temporairement verrouillé"))) << Banniere(f).toStdString();
    EXPECT_FALSE(Session().EstOuverte());
}

// A dossier one level above this program is refused before anything is
// written into it: the right password stamps no account, a wrong one counts
// no failure, no journal row and no session row; nobody's first account is
// made in it either.
TEST_F(FenetreConnexion, UnDossierPlusRecentEstRefuseSansRienYEcrire)
{
    Societe();
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    const QString programme = TxConnexion::DossierProgramme();
    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    struct Remettre {
        QString Dossier;
        ~Remettre() { TxConnexion::DefinirDossierProgramme(Dossier); }
    } remettre{programme};
    const int32_t niveau = TxMiseANiveau::NiveauScripts();
    ASSERT_GT(niveau, 0);
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.NIVEAU', ?) MATCHING (CLE)"),
           {QString::number(niveau + 1)});
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.VERSION', '99.0') MATCHING (CLE)"));
    const auto etat = [] {
        return QStringList{
            Valeur(QStringLiteral("SELECT LIST(CODE || '|' || COALESCE(CAST(DERNIERE_CNX AS VARCHAR(30)), '-') || '|' || ECHECS_CNX || '|' "
                                  "|| COALESCE(CAST(VERROU_JUSQUA AS VARCHAR(30)), '-') || '|' || COALESCE(MDP_CLE, '-') || '|' || "
                                  "COALESCE(NOM, '-') || '|' || VERSION_LIGNE, ';') FROM UTILISATEURS")),
            Valeur(QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(MAX(ID_JOURNAL), 0) FROM JOURNAL_AUDIT")),
            Valeur(QStringLiteral("SELECT COUNT(*) FROM POSTES_SESSIONS")), Valeur(QStringLiteral("SELECT COUNT(*) FROM VERROUS"))};
    };
    const QStringList avant = etat();
    const QString refus = QStringLiteral("Ce dossier a été mis à niveau par Zov Rorade 99.0 (niveau %1) ; ce poste fait tourner la "
                                         "version %2 (niveau %3), qui ne sait pas lire cette base. Installez la version à jour "
                                         "sur ce poste.")
                              .arg(niveau + 1)
                              .arg(VersionIciAffichee())
                              .arg(niveau);
    for (const QString& motDePasse : {QStringLiteral("Marc-mdp-2026"), QStringLiteral("faux")}) {
        SCOPED_TRACE(motDePasse.toStdString());
        TfrmLogin f;
        f.PreparerSaisie();
        f.edtMotDePasse->SetTexte(motDePasse);
        EXPECT_FALSE(f.Connecter());
        EXPECT_EQ(Banniere(f), refus);
        EXPECT_FALSE(Session().EstOuverte());
        EXPECT_EQ(etat(), avant);
    }
    // Without any active account, no first administrator is made in it.
    Ecrire(QStringLiteral("UPDATE UTILISATEURS SET ACTIF = FALSE"));
    const QStringList inactifs = etat();
    TfrmLogin f;
    f.PreparerSaisie();
    EXPECT_FALSE(f.Connecter());
    EXPECT_EQ(etat(), inactifs);
}

// The login's offer on a newer dossier, a ready package in the shared
// folder: the same install as the update screen's, waited for behind its
// progress, its outcome in one sentence; installed, the login closes.
TEST_F(FenetreConnexion, LOffreDeLaConnexionInstalleEtLeDit)
{
    ASSERT_TRUE(Pki::Instance().Ok()) << "openssl n'a pas fait les certificats";
    Societe();
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    const QString programme = TxConnexion::DossierProgramme();
    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    struct Remettre {
        QString Dossier;
        ~Remettre()
        {
            TxConnexion::DefinirDossierProgramme(Dossier);
            TxMiseAJour::DefinirInstallateurPaquets(QString(), {});
        }
    } remettre{programme};
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.NIVEAU', ?) MATCHING (CLE)"),
           {QString::number(TxMiseANiveau::NiveauScripts() + 1)});
    AncreDeTest ancre;
    ancre.NommerEditeur(Pki::Instance().Chemin(u"zov.crt"_qs));
    const QString suivante = VersionSuivante();
    const QString paquet = TxConnexion::DossierMiseAJour() + QStringLiteral("zovrivura_%1_amd64.deb").arg(suivante);
    ASSERT_TRUE(QDir().mkpath(TxConnexion::DossierMiseAJour()));
    const QByteArray contenu("!<arch>\ndebian-binary\n");
    ConfigDeTest::Ecrire(paquet, contenu);
    TxMiseAJour::EcrireEmpreinte(paquet, Sha(contenu));
    ASSERT_TRUE(Pki::Instance().Signer(paquet, u"zov"_qs));
    const QString v = VersionAffichable(suivante);
    // One window: a failed attempt, then one that installs; the failure's
    // red line is gone before the success is said.
    TfrmLogin f;
    f.PreparerSaisie();
    QString banniereSousLaBoite = u"?"_qs;
    for (const int code : {100, 0}) {
        SCOPED_TRACE(code);
        QTemporaryDir sortie;
        RemplacantInstallateur installateur(sortie, code, "E: Sub-process /usr/bin/dpkg returned an error code (1)");
        TxMiseAJour::DefinirInstallateurPaquets(installateur.Script, {});
        FBoites.Vus.clear();
        FBoites.Cliquer(QStringLiteral("Oui"));
        FBoites.Puis([](QDialog* d) { return d->exec(); });
        if (code == 0)
            FBoites.Puis([&](QDialog*) {
                banniereSousLaBoite = Banniere(f);
                return int(mrOk);
            });
        f.edtMotDePasse->SetTexte(QStringLiteral("Marc-mdp-2026"));
        EXPECT_FALSE(f.Connecter());
        EXPECT_EQ(FBoites.EnAttente(), 0u);
        EXPECT_TRUE(FBoites.Vu(QStringLiteral("La mise à jour %1 est prête dans le dossier partagé. L'installer maintenant ? Le "
                                              "système demande l'autorisation d'un administrateur ; une fois la version "
                                              "installée, Zov Rorade se ferme.").arg(v)));
        EXPECT_TRUE(FBoites.Vu(QStringLiteral("Installation de la mise à jour|")));
        EXPECT_TRUE(QFile::exists(installateur.Fini()));
        EXPECT_FALSE(QFile::exists(installateur.Refus()));
        if (code == 0) {
            EXPECT_TRUE(FBoites.Vu(QStringLiteral("Mise à jour installée|La version %1 est installée sur ce poste : relancez le "
                                                  "programme.").arg(v)));
            EXPECT_EQ(banniereSousLaBoite, QString());
            EXPECT_EQ(f.result(), int(QDialog::Rejected));
        } else {
            EXPECT_TRUE(Banniere(f).startsWith(QStringLiteral("L'installation de la version %1 a échoué (E: Sub-process").arg(v)))
                << Banniere(f).toStdString();
        }
        EXPECT_FALSE(Session().EstOuverte());
    }
}

TEST_F(FenetreConnexion, SansSocieteLaSessionNeResteJamaisOuverte)
{
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    TfrmLogin f;
    f.PreparerSaisie();
    f.edtMotDePasse->SetTexte(QStringLiteral("Marc-mdp-2026"));
    EXPECT_FALSE(f.Connecter());
    EXPECT_TRUE(Banniere(f).startsWith(QStringLiteral("Les renseignements généraux de la société")));
    EXPECT_FALSE(Session().EstOuverte());
}

TEST_F(FenetreConnexion, LaListeDesDossiersSeDitAPresUnDeuxieme)
{
    TfrmLogin f;
    f.PreparerSaisie();
    EXPECT_EQ(f.lstDossier->Message(), QStringLiteral("Le seul dossier connu de ce poste"));
    const TxDossier autre = FRacine.Creer(QStringLiteral("AUTRE"), QStringLiteral("Autre garage"));
    f.RelireDossiers(autre.Chemin);
    EXPECT_EQ(f.DossiersListes().size(), 2);
    EXPECT_FALSE(f.lstDossier->LectureSeule());
    EXPECT_EQ(f.lstDossier->Message(), QStringLiteral("Chaque dossier a ses propres utilisateurs"));
}

// On a screen taller than the window (a 1360 × 768 laptop, the offscreen
// screen), the first layout, before the form panel has its size, must not
// stretch the window: the brand panel once kept the screen's height in a
// 640-pixel window, its feature lines below the window's foot.
TEST_F(FenetreConnexion, LaFenetreGardeSaHauteurSurUnEcranPlusHaut)
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (!ecran || ecran->availableGeometry().height() < 700)
        GTEST_SKIP() << "l'écran de ce lanceur est plus bas que la fenêtre";
    TfrmLogin f;
    f.PreparerSaisie();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    EXPECT_EQ(f.height(), 640);
    EXPECT_EQ(f.pnlMarque->height(), f.height());
    // The last feature line stands inside the window.
    const TxPanneauMarque& marque = *f.pnlMarque;
    EXPECT_LT(marque.DebutArguments() + int(marque.Arguments().size()) * marque.EspacementArguments(), f.height());
}

TEST_F(FenetreConnexion, UnCodeEnMinusculesConfirmeLaSuppression)
{
    const TxDossier autre = FRacine.Creer(QStringLiteral("AUTRE"), QStringLiteral("Autre garage"));
    TfrmLogin f;
    f.PreparerSaisie();
    ASSERT_EQ(f.DossiersListes().size(), 2);
    EXPECT_EQ(f.lstDossier->Message(), QStringLiteral("Chaque dossier a ses propres utilisateurs"));
    f.lstDossier->SetValeur(autre.Chemin);
    // A code that is not the dossier's deletes nothing.
    FBoites.Saisir({{QString(), QStringLiteral("demo")}});
    f.SupprimerDossierClick();
    EXPECT_EQ(Banniere(f), QStringLiteral("Le code ne correspond pas : rien n'a été supprimé."));
    f.lstDossier->SetValeur(autre.Chemin);
    FBoites.Saisir({{QString(), QStringLiteral("autre")}});
    f.SupprimerDossierClick();
    EXPECT_EQ(Banniere(f), QStringLiteral("Dossier AUTRE déplacé dans _Supprimes : il reste récupérable."));
    EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + QStringLiteral("AUTRE")));
    EXPECT_EQ(QDir(FRacine.Racine() + QStringLiteral("_Supprimes")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(f.DossiersListes().size(), 1);
    EXPECT_TRUE(Connexion().EstOuverte());
}

// A dossier whose accounts are someone's moves only once one of its
// administrators has signed in for it, under the login's own rules.
TEST_F(FenetreConnexion, SupprimerUnDossierDemandeUnAdministrateurDeCeDossier)
{
    const TxDossier autre = FRacine.Creer(QStringLiteral("AUTRE"), QStringLiteral("Autre garage"));
    TxParamsConnexion p = FRacine.Params(autre.Chemin);
    {
        TxConnexion& c = Connexion();
        c.Fermer();
        c.Ouvrir(p);
        TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
        TxUtilisateurs::Creer(QStringLiteral("zoe"), QStringLiteral("Zoé"), {}, QStringLiteral("Zoe-mdp-2026"), false, false);
        c.Fermer();
        c.Ouvrir(FRacine.Params(FDemo.Chemin));
    }
    TfrmLogin f;
    f.PreparerSaisie();
    f.lstDossier->ChoisirCode(autre.Chemin);
    ASSERT_EQ(f.DossierOuvert(), autre.Chemin);
    const auto supprimer = [&](const QString& identifiant, const QString& motDePasse) {
        FBoites.Saisir({{QString(), QStringLiteral("AUTRE")}});
        FBoites.Saisir({{QString(), identifiant}});
        FBoites.Saisir({{QString(), motDePasse}});
        f.SupprimerDossierClick();
        EXPECT_EQ(FBoites.EnAttente(), 0u);
    };
    const auto present = [&] { return QFileInfo::exists(FRacine.Racine() + QStringLiteral("AUTRE")); };
    // Nobody, a wrong password, an ordinary account: nothing moves.
    FBoites.Saisir({{QString(), QStringLiteral("AUTRE")}});
    f.SupprimerDossierClick();
    // The code, then the administrator's identifier, cancelled.
    ASSERT_EQ(FBoites.Vus.size(), 2);
    EXPECT_EQ(FBoites.Vus[1], QStringLiteral("Supprimer le dossier AUTRE"));
    EXPECT_TRUE(present());
    supprimer(QStringLiteral("marc"), QStringLiteral("faux"));
    EXPECT_EQ(Banniere(f).toStdString(), "Identifiant ou mot de passe incorrect. Rien n'a été supprimé.");
    EXPECT_TRUE(present());
    supprimer(QStringLiteral("zoe"), QStringLiteral("Zoe-mdp-2026"));
    EXPECT_EQ(Banniere(f).toStdString(), "Seul un administrateur de ce dossier peut le supprimer : rien n'a été supprimé.");
    EXPECT_TRUE(present());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'CNX_ECHEC'"), {}, 0), 2);
    // The lock-out of a login holds here too: the fifth failure locks the
    // account, and then even its password opens nothing.
    for (int i = 0; i < 4; ++i)
        supprimer(QStringLiteral("marc"), QStringLiteral("faux-%1").arg(i));
    supprimer(QStringLiteral("marc"), QStringLiteral("Marc-mdp-2026"));
    EXPECT_TRUE(Banniere(f).startsWith(QStringLiteral("Compte temporairement verrouillé"))) << Banniere(f).toStdString();
    EXPECT_TRUE(present());
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET VERROU_JUSQUA = NULL, ECHECS_CNX = 0 WHERE CODE = 'marc'"));
    });
    // The administrator: the dossier moves, its journal names him.
    supprimer(QStringLiteral("marc"), QStringLiteral("Marc-mdp-2026"));
    EXPECT_EQ(Banniere(f), QStringLiteral("Dossier AUTRE déplacé dans _Supprimes : il reste récupérable."));
    ASSERT_FALSE(present());
    const QStringList jetes = QDir(FRacine.Racine() + QStringLiteral("_Supprimes")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(jetes.size(), 1);
    const QString base = FRacine.Racine() + QStringLiteral("_Supprimes/") + jetes.first() + u'/' + QFileInfo(autre.Chemin).fileName();
    ASSERT_TRUE(QFileInfo::exists(base)) << base.toStdString();
    TxConnexion lue;
    TxParamsConnexion pl = p;
    pl.Chemin = base;
    lue.Ouvrir(pl);
    EXPECT_EQ(lue.ScalaireChaine(QStringLiteral("SELECT U.CODE || ' ' || J.LIBELLE_CIBLE FROM JOURNAL_AUDIT J "
                                                "JOIN UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_UTILISATEUR "
                                                "WHERE J.ACTION = 'SUPPR'"),
                                 {}, {}),
              QStringLiteral("marc Dossier AUTRE"));
    lue.Fermer();
}

// The login as the program shows it, nobody signed in: the sample-like
// dossier with a real administrator stays where it is without him.
TEST_F(FenetreConnexion, LaFenetreDuProgrammeNeSupprimePasSansAdministrateur)
{
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    FRacine.Creer(QStringLiteral("AUTRE"), QStringLiteral("Autre garage"));
    QString banniere;
    FBoites.Puis([&](QDialog* d) {
        auto* f = qobject_cast<TfrmLogin*>(d);
        if (!f)
            return int(mrCancel);
        f->lstDossier->ChoisirCode(FDemo.Chemin);
        EXPECT_EQ(f->DossierOuvert(), FDemo.Chemin) << Banniere(*f).toStdString();
        f->SupprimerDossierClick();
        banniere = Banniere(*f);
        return int(mrCancel);
    });
    FBoites.Saisir({{QString(), QStringLiteral("DEMO")}});
    FBoites.Saisir({{QString(), QStringLiteral("marc")}});
    FBoites.Saisir({{QString(), QStringLiteral("pas-le-bon")}});
    EXPECT_FALSE(TfrmLogin::Executer(QString()));
    EXPECT_EQ(banniere.toStdString(), "Identifiant ou mot de passe incorrect. Rien n'a été supprimé.");
    EXPECT_TRUE(QFileInfo::exists(FDemo.Chemin));
    EXPECT_FALSE(QFileInfo::exists(FRacine.Racine() + QStringLiteral("_Supprimes")));
}

TEST_F(FenetreConnexion, LOuvertureDUnAutreDossierRateSansPerdreLePremier)
{
    const TxDossier autre = FRacine.Creer(QStringLiteral("CASSE"), QStringLiteral("Dossier cassé"));
    QFile::resize(autre.Chemin, 100); // no database any more
    TfrmLogin f;
    f.PreparerSaisie();
    f.lstDossier->ChoisirCode(autre.Chemin);
    // Said for what it is: its file is damaged.
    EXPECT_EQ(Banniere(f), TexteDossierAbimeConnexion(autre.Chemin));
    EXPECT_EQ(f.DossierOuvert(), FDemo.Chemin);
    ASSERT_TRUE(Connexion().EstOuverte());
    EXPECT_EQ(Connexion().Params().Chemin, FDemo.Chemin);
    // The list names the dossier chosen, and signing in tries it again:
    // nobody enters the one open behind under its name.
    EXPECT_EQ(f.lstDossier->Valeur(), autre.Chemin);
    EXPECT_FALSE(f.Connecter());
    EXPECT_EQ(Banniere(f), TexteDossierAbimeConnexion(autre.Chemin));
    EXPECT_FALSE(Session().EstOuverte());
    EXPECT_EQ(Connexion().Params().Chemin, FDemo.Chemin);
    TxDossierAbime::Oublier();
}

// A dossier file copied in (a key, a disk) damaged each way a copy damages
// it, chosen in the login's list: the engine of the program opens it or
// refuses it in a banner, and never falls; the dossier open before stays.
TEST_F(FenetreConnexion, UnDossierCopieAbimeSOuvreOuSeRefuseSansTomber)
{
    Societe();
    Connexion().DansTransaction([] {
        for (int i = 0; i < 1500; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?)"),
                                 {QStringLiteral("C%1").arg(i)});
    });
    Connexion().Fermer();
    QFile source(FDemo.Chemin);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray entier = source.readAll();
    source.close();
    Connexion().Ouvrir(FRacine.Params(FDemo.Chemin));
    QTemporaryDir copies;
    int n = 0;
    for (const TxAbimure& a : Abimures(entier)) {
        SCOPED_TRACE(a.Nom.toStdString());
        const QString copie = copies.filePath(QStringLiteral("copie%1.fdb").arg(++n));
        QFile f(copie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.Octets);
        f.close();
        const TxDossier d = FRacine.Creer(QStringLiteral("COPIE%1").arg(n), QStringLiteral("Copie %1").arg(n), copie);
        TfrmLogin login;
        login.PreparerSaisie();
        login.lstDossier->ChoisirCode(d.Chemin);
        if (login.DossierOuvert() == d.Chemin) {
            // Opened: it reads as a dossier.
            EXPECT_TRUE(Connexion().EstOuverte());
            EXPECT_EQ(Connexion().Params().Chemin, d.Chemin);
        } else {
            EXPECT_FALSE(Banniere(login).isEmpty());
            EXPECT_EQ(login.DossierOuvert(), FDemo.Chemin);
            ASSERT_TRUE(Connexion().EstOuverte());
            EXPECT_EQ(Connexion().Params().Chemin, FDemo.Chemin);
        }
        Connexion().Fermer();
        Connexion().Ouvrir(FRacine.Params(FDemo.Chemin));
    }
}

// A dossier another program holds alone: an explained refusal, in the
// warning colour, that names it; the list keeps it, and once it is free
// « Se connecter » opens it.
TEST_F(FenetreConnexion, UnDossierTenuParUnAutreProgrammeResteCeluiDeLaListe)
{
    const TxDossier autre = FRacine.Creer(QStringLiteral("AUTRE"), QStringLiteral("Autre garage"));
    // The other program opens its file with an engine of its own, shared
    // between the programs of its kind, which this one is not.
    const QByteArray serveur = qgetenv("ZOV_FB_SERVEUR");
    qunsetenv("ZOV_FB_SERVEUR");
    QTemporaryDir moteur;
    auto tenant = std::make_unique<PosteDeTest>(
        autre.Chemin, QStringList{QStringLiteral("--partage"), moteur.filePath(QStringLiteral("firebird")),
                                  moteur.filePath(QStringLiteral("verrous"))});
    if (!serveur.isEmpty())
        qputenv("ZOV_FB_SERVEUR", serveur);
    ASSERT_TRUE(tenant->Demarre());
    // Its connection opened (no document saved), and kept.
    const QString ouvert = tenant->Commande(QStringLiteral("valider-pieces FACCLI 0 0 0 ") + autre.Chemin);
    ASSERT_TRUE(ouvert.startsWith(QStringLiteral("OK 0 0"))) << ouvert.toStdString();
    // The login opens on the dossier open here, then the other is chosen.
    TxConnexion::MemoriserDossier(FDemo.Chemin);
    TfrmLogin f;
    f.PreparerSaisie();
    ASSERT_EQ(f.DossierOuvert(), FDemo.Chemin) << Banniere(f).toStdString();
    f.lstDossier->ChoisirCode(autre.Chemin);
    EXPECT_EQ(Banniere(f).toStdString(),
              (QStringLiteral("Ce dossier ne s'ouvre pas : le dossier AUTRE est ouvert par un autre programme sur ce poste : "
                              "fermez-le, ou configurez un serveur Firebird pour travailler à plusieurs.\nBase : ")
               + autre.Chemin + QStringLiteral(", par le moteur embarqué du programme"))
                  .toStdString());
    EXPECT_EQ(f.lblBanniere->Couleur(), Couleurs().Alerte);
    EXPECT_EQ(f.lstDossier->Valeur(), autre.Chemin);
    // The one open before, when this engine could open it again; never
    // said open when it is not (this runner's engine, exclusive, may not).
    EXPECT_EQ(f.DossierOuvert(), Connexion().EstOuverte() ? FDemo.Chemin : QString());
    EXPECT_FALSE(f.Connecter());
    EXPECT_EQ(f.DossierOuvert(), Connexion().EstOuverte() ? FDemo.Chemin : QString());
    EXPECT_FALSE(Session().EstOuverte());
    // Freed: signing in opens the one the list names.
    tenant.reset();
    f.Connecter();
    EXPECT_EQ(f.DossierOuvert(), autre.Chemin) << Banniere(f).toStdString();
    EXPECT_EQ(Connexion().Params().Chemin, autre.Chemin);
    TxConnexion::MemoriserDossier(QString());
}

TEST_F(FenetreConnexion, EchapDansLaListeDesIdentifiantsNeFermeQueLaListe)
{
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    TfrmLogin f;
    f.PreparerSaisie();
    f.show();
    QApplication::processEvents();
    f.lstIdentifiant->Derouler();
    ASSERT_TRUE(f.lstIdentifiant->EstDeroule());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.lstIdentifiant->EstDeroule());
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
}

// The focus is in this control or one of its children.
bool FocusDans(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

TEST_F(FenetreConnexion, TabEtEntreeMenentDeLIdentifiantAuMotDePassePuisAValider)
{
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    TfrmLogin f;
    f.PreparerSaisie();
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    ASSERT_FALSE(f.lstIdentifiant->isHidden());
    ASSERT_NE(f.btnNouveauDossier, nullptr);
    ASSERT_FALSE(f.btnNouveauDossier->isHidden());
    f.lstIdentifiant->Focaliser();
    ASSERT_TRUE(FocusDans(f.lstIdentifiant));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(FocusDans(f.edtMotDePasse)) << QApplication::focusWidget()->metaObject()->className();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(FocusDans(f.btnValider)) << QApplication::focusWidget()->metaObject()->className();
    // Enter in the identifier goes to the password: no dossier made, no login tried.
    f.lstIdentifiant->Focaliser();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(FocusDans(f.edtMotDePasse));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(FBoites.Vus.isEmpty()) << FBoites.Vus.join(u'|').toStdString();
    EXPECT_EQ(TxConnexion::Dossiers().size(), 1);
}

TEST_F(FenetreConnexion, LeDossierDExempleDitPourquoiIlNeSeFaitPas)
{
    TfrmLogin f;
    f.PreparerSaisie();
    ASSERT_NE(f.btnExempleDossier, nullptr);
    EXPECT_FALSE(f.btnExempleDossier->isHidden());
    FBoites.Cliquer(QStringLiteral("Oui"));
    f.ExempleDossierClick();
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Créer le dossier d'exemple EXEMPLE ?")));
    EXPECT_EQ(Banniere(f), QStringLiteral("Les dossiers d'exemple ne sont pas disponibles dans ce programme."));
    EXPECT_TRUE(Connexion().EstOuverte());
}

// The damaged file of the only dossier, as a garage finds it one morning:
// the start goes on to the login, which says it with the remedy at hand;
// its last backup restored from there (in the child, checked, then put in
// place), the damaged file kept beside under a dated name, byte for byte;
// the session then opens on the dossier as the backup held it.
TEST_F(FenetreConnexion, UnDossierAbimeSeRestaureDepuisLaConnexion)
{
    Societe();
    TxUtilisateurs::Creer(QStringLiteral("marc"), QStringLiteral("Marc"), {}, QStringLiteral("Marc-mdp-2026"), true, false);
    const QString sauvegarde = TxSauvegardes::Sauvegarder(FDemo);
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.APRES', 'apres')"));
    });
    Connexion().Fermer();
    QByteArray abime;
    {
        QFile f(FDemo.Chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray entier = f.readAll();
        abime = AbimerPage(entier, 1, TaillePageBase(entier), true); // the page inventory's body
        f.seek(0);
        f.write(abime);
    }
    QStringList boites;
    SurBoiteDemarrage = [&](TxBoiteDemarrage, const QString& t) {
        boites << t;
        return false;
    };
    ASSERT_TRUE(OuvrirBaseAuDemarrage());
    SurBoiteDemarrage = nullptr;
    EXPECT_TRUE(boites.isEmpty()) << boites.join(u'\n').toStdString();
    EXPECT_FALSE(Connexion().EstOuverte());
    TfrmLogin f;
    f.PreparerSaisie();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(Banniere(f), TexteDossierAbimeConnexion(FDemo.Chemin));
    ASSERT_FALSE(f.btnRestaurer->isHidden());
    // The remedy takes the focus, below the sentence that names it, inside the window.
    EXPECT_EQ(QApplication::focusWidget(), f.btnRestaurer);
    EXPECT_GT(f.btnRestaurer->geometry().top(), f.lblBanniere->geometry().bottom());
    EXPECT_LE(f.btnRestaurer->geometry().bottom(), f.btnValider->geometry().top());
    EXPECT_LE(f.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
    EXPECT_FALSE(f.Connecter());
    // Its backups offered newest first, with their digest; the one chosen
    // restored behind its progress window.
    QStringList offertes;
    FBoites.Puis([&](QDialog* d) {
        auto* liste = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("ListeSauvegardes"));
        EXPECT_NE(liste, nullptr);
        if (!liste)
            return int(mrCancel);
        for (int i = 0; i < liste->NbElements(); ++i)
            offertes << liste->Element(i).Libelle;
        liste->SetIndexElement(0);
        return int(mrOk);
    });
    FBoites.Puis([](QDialog* d) { return d->exec(); });
    f.RestaurerClick();
    ASSERT_EQ(offertes.size(), 1);
    EXPECT_TRUE(offertes[0].endsWith(QStringLiteral("empreinte présente, vérifiée avant la restauration"))) << offertes[0].toStdString();
    const QDateTime quand = TxSauvegardes::Info(sauvegarde).Horodate.VersDateHeure();
    EXPECT_TRUE(Banniere(f).startsWith(QStringLiteral("Le dossier DEMO est restauré de sa sauvegarde du %1 à %2. L'ancien fichier est "
                                                      "gardé sous DEMO-abime-")
                                           .arg(quand.toString(QStringLiteral("dd/MM/yyyy")), quand.toString(QStringLiteral("HH:mm")))))
        << Banniere(f).toStdString();
    EXPECT_TRUE(f.btnRestaurer->isHidden());
    // The damaged file beside it, as it was; nothing else left behind.
    const QStringList cote = QDir(FDemo.Repertoire).entryList({QStringLiteral("DEMO-abime-*.FDB")}, QDir::Files);
    ASSERT_EQ(cote.size(), 1);
    EXPECT_EQ(ConfigDeTest::Lire(QDir(FDemo.Repertoire).filePath(cote[0])), abime);
    EXPECT_TRUE(QDir(FRacine.Racine()).entryList({QStringLiteral(".*.en-creation")}, QDir::Dirs | QDir::Hidden).isEmpty());
    // The dossier as its backup held it, and a session on it.
    ASSERT_TRUE(Connexion().EstOuverte());
    EXPECT_EQ(Connexion().Params().Chemin, FDemo.Chemin);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.APRES'"), {}, QStringLiteral("absente")),
              QStringLiteral("absente"));
    if (!f.lstIdentifiant->isHidden())
        f.lstIdentifiant->ChoisirCode(QStringLiteral("marc"));
    else
        f.edtIdentifiant->SetTexte(QStringLiteral("marc"));
    f.edtMotDePasse->SetTexte(QStringLiteral("Marc-mdp-2026"));
    EXPECT_TRUE(f.Connecter()) << Banniere(f).toStdString();
    EXPECT_TRUE(Session().EstOuverte());
    ASSERT_NO_THROW(Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.RESTAURE', 'oui')"));
    }));
}

// Who may restore from the login: a damaged file cannot say who its
// administrators are, so the file system decides. An account that may not
// write the data root reads why, and who can; nothing is asked of it,
// nothing changes. The account that writes it restores (the case above).
TEST_F(FenetreConnexion, SeulQuiEcritLaRacineRestaureDepuisLaConnexion)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "il faut être root pour jouer un autre compte";
    (void)TxSauvegardes::Sauvegarder(FDemo);
    Connexion().Fermer();
    QFile::resize(FDemo.Chemin, 100); // no database any more
    // Another account reads the configuration and the root, as the group does.
    for (QString d = FRacine.Racine(); d.size() > 4; d = QFileInfo(d).absolutePath())
        ::chmod(QFile::encodeName(d).constData(), 0755);
    for (QString d = TxConnexion::CheminConfig(); d.size() > 4; d = QFileInfo(d).absolutePath())
        ::chmod(QFile::encodeName(d).constData(), QFileInfo(d).isDir() ? 0755 : 0644);
    ::chmod(QFile::encodeName(FRacine.Racine() + QStringLiteral("_Sauvegardes")).constData(), 0755);
    ASSERT_TRUE(OuvrirBaseAuDemarrage());
    TfrmLogin f;
    f.PreparerSaisie();
    ASSERT_FALSE(f.btnRestaurer->isHidden());
    const passwd* personne = ::getpwnam("nobody");
    ASSERT_NE(personne, nullptr);
    ASSERT_EQ(::setegid(personne->pw_gid), 0);
    ASSERT_EQ(::seteuid(personne->pw_uid), 0);
    f.RestaurerClick();
    const QString dit = Banniere(f);
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
    EXPECT_EQ(dit, QStringLiteral("Restaurer le dossier DEMO depuis la connexion demande d'écrire dans %1, ce que le compte nobody ne "
                                  "peut pas : demandez à l'administrateur du poste de l'ajouter au groupe zovrivura (adduser nobody "
                                  "zovrivura, valable à la session suivante), ou restaurez depuis un compte de ce groupe. Rien n'a "
                                  "été remplacé.")
                       .arg(FRacine.Racine()));
    EXPECT_TRUE(FBoites.Vus.isEmpty()) << FBoites.Vus.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(FDemo.Chemin).size(), 100);
    EXPECT_TRUE(QDir(FDemo.Repertoire).entryList({QStringLiteral("DEMO-abime-*")}, QDir::Files).isEmpty());
    EXPECT_FALSE(f.btnRestaurer->isHidden());
}

// A dossier whose file is gone from its folder: the login names its base
// and the engine that opens it, and offers its backup; one without any
// backup says where to put one.
TEST_F(FenetreConnexion, UnDossierSansFichierOffreSaSauvegarde)
{
    Connexion().Fermer();
    ASSERT_TRUE(QFile::remove(FDemo.Chemin));
    ASSERT_TRUE(OuvrirBaseAuDemarrage());
    TfrmLogin f;
    f.PreparerSaisie();
    EXPECT_TRUE(Banniere(f).contains(QStringLiteral("\nBase : ") + FDemo.Chemin + QStringLiteral(", par le moteur embarqué du programme")))
        << Banniere(f).toStdString();
    EXPECT_FALSE(Banniere(f).contains(QStringLiteral("localhost")));
    ASSERT_FALSE(f.btnRestaurer->isHidden());
    f.RestaurerClick();
    EXPECT_EQ(Banniere(f), QStringLiteral("Aucune sauvegarde du dossier DEMO dans %1 : copiez-y la dernière (un fichier DEMO_….fbk et son "
                                          ".sha256), puis recommencez, ou faites vérifier le dossier.")
                               .arg(TxSauvegardes::Repertoire()));
}

} // namespace
