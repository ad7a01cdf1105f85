// The main window on a real dossier: its start after login, the live
// refresh from another workstation's commits, and a second run on the same
// settings.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Preferences.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "data/lists/LectureFond.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "core/Format.h"
#include "data/reference/Societe.h"
#include "einvoice/Accord.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/data/Meteo.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Versions.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/shell/Demarrage.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Login.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Rail.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class FenetrePrincipaleBase : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    int FSonneries = 0;
    TxInfoVersion FAnnonce;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        SurSonnerie = [this] { ++FSonneries; };
        SurVerifierVersion = [this](const TxSurVersion& sur) { sur(FAnnonce, {}); };
        Connecter(true);
    }
    void TearDown() override
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        SurSonnerie = nullptr;
        SurVerifierVersion = nullptr;
        TxMeteo::Reinitialiser();
        TestBaseEmbarquee::TearDown();
    }
    void Connecter(bool admin, const QStringList& cles = {})
    {
        FSession.reset();
        FSession = admin ? std::make_unique<TxSessionEssai>() : std::make_unique<TxSessionEssai>(cles);
        TxSociete s;
        s.Id = 1;
        s.Code = QStringLiteral("GARAGE");
        s.Exemple = true;
        Session().DefinirSociete(s);
    }
    void Ouvrir()
    {
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    // The texts of the box the strip's « Détail » opens.
    QString DetailDuBandeau()
    {
        QStringList boites;
        const auto avant = SurMontrerModal;
        SurMontrerModal = [&](QDialog* d) {
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                boites << e->Texte();
            return int(mrOk);
        };
        QTest::mouseClick(FShell->bandeauConnexion->LienAction(), Qt::LeftButton);
        SurMontrerModal = avant;
        return boites.join(u'\n');
    }
};

// What the opening's catch-up of the payment closures did is said once, in
// the strip: the months it closed; when it fails, that it failed, and when
// it is tried again.
TEST_F(FenetrePrincipaleBase, LesMoisClosALOuvertureSeDisentDansLeBandeau)
{
    const QDate jour = TxClotures::AujourdhuiMoteur().VersDate();
    const QDate passe = QDate(jour.year(), jour.month(), 1).addMonths(-1);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'CLOT')"));
        Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                            "SELECT 'RC-CLOT', 'ENCAISSEMENT', ID_TIERS, ?, 50 FROM TIERS WHERE CODE = 'CLOT'"),
                             {passe});
    });
    RattrapageDeLaConnexion() = TxBilanRattrapage();
    Ouvrir();
    ASSERT_FALSE(FShell->bandeauConnexion->isHidden());
    // Last month alone, or with its year in January: the month named either way.
    const QString dit = FShell->bandeauConnexion->Texte();
    const QString mois = TxClotures::NomPeriode(QStringLiteral("MOIS"), DateHeure::Depuis(passe));
    EXPECT_TRUE(dit == QStringLiteral("Les règlements ") + mois
                           + QStringLiteral(" sont clos : ils ne s'ajoutent, ne se modifient ni ne se suppriment plus.")
                || dit.startsWith(QStringLiteral("Clôtures à l'ouverture : les règlements sont clos jusqu'à la fin ") + mois))
        << dit.toStdString();
    EXPECT_TRUE(RattrapageDeLaConnexion().Vide());
}

// A month due whose closure fails (the head of the closures taken away with
// its guard off): the strip says it failed, why, and when it is tried again.
TEST_F(FenetrePrincipaleBase, UnRattrapageQuiEchoueLeDitDansLeBandeau)
{
    const QDate jour = TxClotures::AujourdhuiMoteur().VersDate();
    const QDate passe = QDate(jour.year(), jour.month(), 1).addMonths(-1);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'CLOT')"));
        Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                            "SELECT 'RC-CLOT', 'ENCAISSEMENT', ID_TIERS, ?, 50 FROM TIERS WHERE CODE = 'CLOT'"),
                             {passe});
        Connexion().Executer(QStringLiteral("ALTER TRIGGER TR_CLOTURES_TETE_GARDE INACTIVE"));
    });
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM CLOTURES_REGLEMENTS_TETE")); });
    // The login's catch-up failed the same way; the main window's tries again.
    RattrapageDeLaConnexion() = TxClotures::RattraperEtDire();
    ASSERT_FALSE(RattrapageDeLaConnexion().Echec.isEmpty());
    Ouvrir();
    ASSERT_FALSE(FShell->bandeauConnexion->isHidden());
    EXPECT_EQ(FShell->bandeauConnexion->Texte(),
              QStringLiteral("La clôture des règlements ") + TxClotures::NomPeriode(QStringLiteral("MOIS"), DateHeure::Depuis(passe))
                  + QStringLiteral(" n'a pas abouti : elle se refait à la prochaine ouverture."));
    // Its reason a click away.
    ASSERT_NE(FShell->bandeauConnexion->LienAction(), nullptr);
    EXPECT_TRUE(FShell->bandeauConnexion->LienAction()->isVisible());
    const QString detail = DetailDuBandeau();
    EXPECT_TRUE(detail.contains(u"(CLOTURES_REGLEMENTS_TETE) manque")) << detail.toStdString();
    EXPECT_TRUE(detail.contains(u"Elle se refait à la prochaine ouverture du dossier et au prochain transfert comptable ; jusque-là, "
                                u"le mois reste ouvert."))
        << detail.toStdString();
    EXPECT_TRUE(TxClotures::DernierMoisClos().EstVide());
}

// Years closed by the login of a dossier grown without closures: their
// archives are written on a task of their own once the home has read what
// it shows (never beside those reads), the main window drawn and answering
// meanwhile, and the strip's detail names them once written.
TEST_F(FenetrePrincipaleBase, LesArchivesDesAnneesClosesSEcriventEnFond)
{
    const int annee = TxClotures::AujourdhuiMoteur().VersDate().year() - 3;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'CLOT')"));
        Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                            "SELECT 'RC-CLOT', 'ENCAISSEMENT', ID_TIERS, ?, 50 FROM TIERS WHERE CODE = 'CLOT'"),
                             {QDate(annee, 6, 1)});
    });
    LectureFondActive = true;
    TfrmLogin login;
    login.PreparerSaisie();
    login.RattraperClotures();
    // The login closed the years and wrote none of their archives.
    EXPECT_TRUE(TxClotures::AnneesARattraper().isEmpty());
    const int annees = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {}, 0);
    ASSERT_GE(annees, 3);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS"), {}, -1), 0);
    // The real home, its reads held until the archives are seen not started.
    const TxClasseVue avant = TxRegistreVues::Classe(QStringLiteral("ACCUEIL"));
    TxRegistreVues::Enregistrer<TxVueAccueil>(QStringLiteral("ACCUEIL"));
    std::atomic<bool> lache{false};
    TxVueAccueil::DefinirAvantTravail([&](int) {
        QElapsedTimer m;
        m.start();
        while (!lache && m.elapsed() < 60000)
            QThread::msleep(5);
    });
    const auto remettre = qScopeGuard([&] {
        lache = true;
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000);
        AttendreLecturesFond(20000);
        TxVueAccueil::DefinirAvantTravail({});
        TxRegistreVues::Enregistrer(QStringLiteral("ACCUEIL"), avant);
        LectureFondActive = false;
    });
    Ouvrir();
    TxVueAccueil* accueil = FShell->findChild<TxVueAccueil*>();
    ASSERT_NE(accueil, nullptr);
    EXPECT_TRUE(accueil->EnLecture());
    QTest::qWait(300);
    EXPECT_FALSE(TxArchivesReglements::EnFond());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS"), {}, -1), 0);
    lache = true;
    ASSERT_TRUE(Attendre([&] { return !accueil->EnLecture() && !TxArchivesReglements::EnFond() && TxTacheFond::EnCours() == 0; },
                         60000));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS"), {}, -1), annees);
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
    ASSERT_NE(FShell->bandeauConnexion->LienAction(), nullptr);
    const QString detail = DetailDuBandeau();
    for (int a = annee; a < annee + annees; ++a)
        EXPECT_TRUE(detail.contains(Format(QStringLiteral("L'archive des règlements de %d est écrite"), {a}).Texte())) << a << detail.toStdString();
}

TEST_F(FenetrePrincipaleBase, DemarrageRemplitLEnTeteEtOuvreLAccueil)
{
    FAnnonce.Version = VersionSuivante() + QStringLiteral(".0");
    Ouvrir();
    EXPECT_EQ(FShell->entete->NomUtilisateur(), QStringLiteral("Camille Martin"));
    EXPECT_EQ(FShell->entete->Initiales(), QStringLiteral("CM"));
    EXPECT_EQ(FShell->entete->InfoSociete(), QStringLiteral("GARAGE  ·  DOSSIER D'EXEMPLE"));
    EXPECT_TRUE(DescriptionServeur().startsWith(QStringLiteral("Firebird 3."))) << DescriptionServeur().toStdString();
    EXPECT_TRUE(DescriptionServeur().endsWith(QStringLiteral(", local")));
    EXPECT_EQ(TxPreferences::MultiDepot(), false);
    EXPECT_TRUE(Navigation().Masquee(QStringLiteral("STOCKS.DEPOTS")));
    ASSERT_GE(FShell->onglets->Nombre(), 1);
    EXPECT_EQ(FShell->onglets->Onglet(0)->Cle, QStringLiteral("ACCUEIL"));
    EXPECT_EQ(FShell->entete->Annonce(), VersionSuivante() + QStringLiteral(" disponible"));
    EXPECT_EQ(FSonneries, 1);
    EXPECT_EQ(FShell->windowTitle(), QStringLiteral("Zov Rorade"));
    // The company screen only when the identity is empty and the user may change it.
    const bool aRenseigner = TxSocieteDal::Lire().ARenseigner();
    EXPECT_EQ(FShell->SocieteARenseigner(), aRenseigner);
    EXPECT_EQ(TxFenetreEcran::Trouver(QStringLiteral("PARAM.SOCIETE")) != nullptr, aRenseigner);
    // A new login in the same window rings no more.
    SurConnexion = [this](const QString&) {
        Connecter(true);
        return true;
    };
    FShell->Deconnecter({});
    SurConnexion = nullptr;
    EXPECT_TRUE(Session().EstOuverte());
    EXPECT_EQ(FShell->entete->Annonce(), VersionSuivante() + QStringLiteral(" disponible"));
    EXPECT_EQ(FSonneries, 1);
    EXPECT_TRUE(FShell->isVisible());
}

// The header tells its notices apart by their kind: the server's return
// takes the pill, a click on it only puts it away (no update screen), and
// the version notice is the pill's again afterwards.
TEST_F(FenetrePrincipaleBase, LeRetourDuServeurSeDitSansCacherLaVersion)
{
    FAnnonce.Version = VersionSuivante() + QStringLiteral(".0");
    Ouvrir();
    ASSERT_EQ(FShell->entete->GenreAnnonce(), TxGenreAnnonce::gaVersion);
    FShell->ConnexionRetablie();
    EXPECT_EQ(FShell->entete->Annonce(), TxReconnexion::TexteRetablie());
    EXPECT_EQ(FShell->entete->GenreAnnonce(), TxGenreAnnonce::gaConnexion);
    ASSERT_TRUE(FShell->entete->OnAnnonce);
    const int onglets = FShell->onglets->Nombre();
    FShell->entete->OnAnnonce(nullptr);
    EXPECT_TRUE(FShell->entete->Annonce().isEmpty());
    EXPECT_EQ(FShell->onglets->Nombre(), onglets);
    // A version notice whose text is the return's own is still a version.
    FShell->entete->SetAnnonce(TxReconnexion::TexteRetablie());
    EXPECT_EQ(FShell->entete->GenreAnnonce(), TxGenreAnnonce::gaVersion);
}

// The one-click authorization can open the browser once the shell is up.
TEST_F(FenetrePrincipaleBase, LeDemarrageInstalleLOuvreurDuNavigateur)
{
    DefinirOuvreurNavigateur({});
    ASSERT_FALSE(OuvreurNavigateurInstalle());
    Ouvrir();
    EXPECT_TRUE(OuvreurNavigateurInstalle());
    DefinirOuvreurNavigateur({});
}

TEST_F(FenetrePrincipaleBase, SansDroitDeModifierPasDeFicheSociete)
{
    Connexion().Executer(QStringLiteral("UPDATE SOCIETES SET SIRET = NULL, ADRESSE1 = NULL, VILLE = NULL"));
    Connecter(false, {QStringLiteral("ACCUEIL"), QStringLiteral("PARAM.SOCIETE")});
    Ouvrir();
    EXPECT_FALSE(FShell->SocieteARenseigner());
    EXPECT_EQ(TxFenetreEcran::Trouver(QStringLiteral("PARAM.SOCIETE")), nullptr);
    EXPECT_TRUE(FShell->entete->Annonce().isEmpty());
    EXPECT_EQ(FSonneries, 0);
}

TEST_F(FenetrePrincipaleBase, UnAutrePosteRafraichitLaListeActive)
{
    Ouvrir();
    FShell->Ouvrir(ClesEssai[0]);
    ASSERT_TRUE(Evenements().Actif());
    ASSERT_NE(FShell->MinuteurEvenements(), nullptr);
    // The event, then the pause before its dispatch: a guard of ten times it.
    const int garde = 10 * FShell->MinuteurEvenements()->interval();
    Journal().clear();
    auto autre = AutrePoste();
    // The listening may settle a moment after it starts: a few commits are tried.
    bool recu = false;
    for (int i = 0; i < 5 && !recu; ++i) {
        autre->DansTransaction([&] {
            autre->Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {QStringLiteral("AILLEURS%1").arg(i)});
        });
        recu = Attendre([] { return !Journal().isEmpty(); }, garde);
    }
    ASSERT_TRUE(recu);
    QTest::qWait(600);
    EXPECT_EQ(Journal().count(QStringLiteral("rafraichir ") + ClesEssai[0]), 1) << Journal().join(u',').toStdString();
}

TEST_F(FenetrePrincipaleBase, SecondeFenetreRetrouvePlaceEtTheme)
{
    Ouvrir();
    FShell->Ouvrir(ClesEssai[0]);
    FShell->Ouvrir(ClesEssai[1], true);
    FShell->setGeometry(200, 150, 1000, 700);
    QCoreApplication::processEvents();
    FShell->entete->OnTheme(FShell->entete, +1);
    const int theme = ThemeCourant();
    EXPECT_TRUE(FShell->close());
    EXPECT_FALSE(Evenements().Actif());
    FShell.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ThemeDuPoste(), theme);
    AppliquerTheme(0);
    Ouvrir();
    EXPECT_EQ(FShell->geometry(), QRect(200, 150, 1000, 700));
    EXPECT_TRUE(Evenements().Actif());
}

TEST_F(FenetrePrincipaleBase, UneVueQuiEchoueNeLaissePasDOnglet)
{
    Ouvrir();
    TxRegistreVues::Enregistrer(ClesEssai[2], [](QWidget*) -> TxVue* { throw EZov(QStringLiteral("Écran en panne")); });
    TxRegistreVues::Enregistrer(ClesEssai[3], [](QWidget*) -> TxVue* { throw EZov(QStringLiteral("Écran en panne")); });
    const int avant = FShell->onglets->Nombre();
    FShell->Ouvrir(ClesEssai[2]);
    FShell->OuvrirDevant(ClesEssai[3]);
    FShell->OuvrirFiche(ClesEssai[3], QStringLiteral("1"));
    EXPECT_EQ(FShell->onglets->Nombre(), avant);
    EXPECT_TRUE(TxFenetreEcran::Toutes().isEmpty() || TxFenetreEcran::Trouver(ClesEssai[3]) == nullptr);
    // Each box names what did not open, then the screen's own words.
    const auto ecran = [](const QString& cle) {
        return QStringLiteral("L'ouverture de l'écran « ") + Navigation().Trouver(cle)->Texte()
            + QStringLiteral(" » n'a pas abouti : écran en panne");
    };
    EXPECT_EQ(FEnv.Boites.count(ecran(ClesEssai[2])), 1) << FEnv.Boites.join(u',').toStdString();
    EXPECT_EQ(FEnv.Boites.count(ecran(ClesEssai[3])), 1) << FEnv.Boites.join(u',').toStdString();
    EXPECT_EQ(FEnv.Boites.count(QStringLiteral("L'ouverture de la fiche n'a pas abouti : écran en panne")), 1)
        << FEnv.Boites.join(u',').toStdString();
}

// A dossier whose index statistics were never recomputed gets them in the
// background once the main window has started, on a connection of its own.
TEST_F(FenetrePrincipaleBase, LesStatistiquesDesIndexSeRefontEnFond)
{
    ASSERT_TRUE(StatistiquesIndexAnciennes(Connexion()));
    LectureFondActive = true;
    Ouvrir();
    const bool finies = Attendre([] { return TxTacheFond::EnCours() == 0; }, 30000);
    AttendreLecturesFond(20000);
    LectureFondActive = false;
    ASSERT_TRUE(finies);
    EXPECT_FALSE(StatistiquesIndexAnciennes(Connexion()));
    EXPECT_GT(Connexion().ScalaireReel(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_PARAMETRES'"),
                                       {}, 0),
              0.0);
}

} // namespace
