// The main window, the home and a list while the server of the program's
// connection is stopped (SIGSTOP: connections and bytes still taken,
// nothing answers), on a server of the test's own: whichever meets the hang
// first (the home's load, the list's reading) says it within the bound,
// the other at once; neither shows a figure it did not read nor « none »;
// the main window carries the strip of the forms; at the return all refill
// by themselves. With ZOV_CAPTURES naming a folder, the window's images at
// 1360 × 768 during the hang go there (to be looked at, never compared).
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Evenements.h"
#include "core/OptionsAffichage.h"
#include "core/Reconnexion.h"
#include "core/TacheFond.h"
#include "data/lists/Source.h"
#include "platform/fb/Borne.h"
#include "screens/18-third-parties/Installation.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/Graphiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/support/ServeurPrive.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"
#include "data/lists/LectureFond.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Onglets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

constexpr int BorneEcrans = 3000;
// A guard of ten times a wait at the bound and its cut.
constexpr int GardeBorne = 10 * (BorneEcrans + fb::DelaiCoupureMs);

class EcransServeurFige : public ::testing::Test {
protected:
    ServeurPrive FServeur;
    std::unique_ptr<BaseDeTest> FBase;
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    TxDossierF F;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        QString erreur;
        ASSERT_TRUE(FServeur.Demarrer(erreur)) << erreur.toStdString();
        FBase = std::make_unique<BaseDeTest>(ModeBase::Serveur);
        Connexion().Ouvrir(FBase->Params());
        TxConnexion::DefinirBorneReponse(BorneEcrans);
        ForcerZonesEcrans({QRect(0, 0, 1360, 768)});
        ForcerZoneDeTravail(QRect(0, 0, 1360, 728));
        SurVerifierVersion = [](const TxSurVersion& sur) { sur(TxInfoVersion(), {}); };
        SurSonnerie = [] {};
        Affichage().Animations = false;
        // As the program starts: lists read in the background.
        LectureFondActive = true;
        FEnv = std::make_unique<TxEnvironnementShell>();
        InstallerEcransStatistiques();
        InstallerEcransTiers();
        F.Construire();
        Connexion().DansTransaction([] {
            Connexion().Executer(
                QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (1, 'ADMIN', 'Camille Martin')"));
        });
        FSession = std::make_unique<TxSessionEssai>();
        FShell = std::make_unique<TfrmShell>();
        FShell->resize(1360, 728);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
        ASSERT_TRUE(Accueil());
        ASSERT_TRUE(Attendre([this] { return !Accueil()->Chargement() && !Accueil()->LectureATraiter(); }, 20000));
    }
    void TearDown() override
    {
        QString erreur;
        FServeur.Reprendre(erreur);
        if (FShell) {
            Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
            FShell.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Attendre([] { return TxTacheFond::EnCours() == 0 && NbLecturesFond.load() == 0; }, 30000);
        Evenements().Arreter();
        RetirerEcransTiers();
        FSession.reset();
        TxRegistreVues::Enregistrer(QStringLiteral("ACCUEIL"), TxClasseVue());
        FEnv.reset();
        Affichage().Animations = true;
        LectureFondActive = false;
        DefinirHorlogePeriode({});
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxConnexion::DefinirBorneReponse(0);
        TxReconnexion::DefinirDureeSurveillance(0);
        Connexion().Fermer();
        FBase.reset();
        FServeur.Arreter();
    }
    TxVueAccueil* Accueil() const
    {
        for (int i = 0; i < FShell->onglets->Nombre(); ++i)
            if (auto* v = qobject_cast<TxVueAccueil*>(FShell->onglets->Onglet(i)->Vue.data()))
                return v;
        return nullptr;
    }
    TxVueFichier* Clients()
    {
        FShell->Ouvrir(QStringLiteral("TIERS.CLIENTS"));
        return qobject_cast<TxVueFichier*>(FShell->VueActive());
    }
    void Suspendre()
    {
        QString erreur;
        ASSERT_TRUE(FServeur.Suspendre(erreur)) << erreur.toStdString();
    }
    void Reprendre()
    {
        QString erreur;
        ASSERT_TRUE(FServeur.Reprendre(erreur)) << erreur.toStdString();
    }
    QString Bandeau() const
    {
        return FShell->bandeauConnexion->isVisible() ? FShell->bandeauConnexion->Texte() : QString();
    }
    static QString Pied(TxGrilleListe* g)
    {
        QString gauche, droite;
        g->TextesPied(gauche, droite);
        return gauche;
    }
    void Capturer(const QString& nom)
    {
        const QString dossier = qEnvironmentVariable("ZOV_CAPTURES");
        if (dossier.isEmpty())
            return;
        QDir().mkpath(dossier);
        QCoreApplication::processEvents();
        FShell->grab().save(dossier + u'/' + nom + QStringLiteral(".png"));
    }
    // The home as it stands during the hang: no figure, no « none ».
    void AccueilSansChiffre(TxVueAccueil* a)
    {
        ASSERT_TRUE(a->ServeurAbsent());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a->Kpi(i)->Valeur(), QString()) << i;
            EXPECT_EQ(a->Kpi(i)->Detail(), TexteLectureSansServeur()) << i;
        }
        EXPECT_EQ(a->Barres()->Vide, TexteLectureSansServeur());
        EXPECT_EQ(a->Barres()->NbValeurs(), 0);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(a->Anneau(i)->Vide, TexteLectureSansServeur()) << i;
        EXPECT_EQ(a->LienActualiser()->Texte(), QStringLiteral("Réessayer"));
        EXPECT_TRUE(a->LienActualiser()->isVisible());
        EXPECT_TRUE(a->SourceATraiter()->ServeurAbsent());
        EXPECT_EQ(a->Info()->Texte(), TexteListeSansServeur());
    }
    // A list as it stands during the hang: the sentence, « Réessayer », no count.
    static void ListeSansLignes(TxVueFichier* v)
    {
        TxGrilleListe* g = v->Grille();
        EXPECT_EQ(v->Source()->NbLignesLues(), 0);
        EXPECT_EQ(g->MessageDonnees(), TexteListeSansServeur());
        EXPECT_EQ(Pied(g), TexteLectureSansServeur());
        ASSERT_TRUE(g->BoutonReessayer());
        EXPECT_TRUE(g->BoutonReessayer()->isVisible());
        EXPECT_EQ(g->BoutonReessayer()->Libelle(), QStringLiteral("Réessayer"));
    }
};

// The home meets the hang first, past the bound; then the list, at once.
TEST_F(EcransServeurFige, AccueilPuisListe)
{
    TxVueAccueil* a = Accueil();
    ASSERT_TRUE(a->Indicateurs().Disponible);
    EXPECT_EQ(Bandeau(), QString());
    Suspendre();
    QElapsedTimer t;
    t.start();
    a->Recharger(true);
    ASSERT_TRUE(Attendre([a] { return a->ServeurAbsent(); }, GardeBorne, 20));
    const qint64 attente = t.elapsed();
    // Said by the home's own timer at the bound (a coarse timer may fire a
    // twentieth early), within a guard of ten times it and its cut.
    EXPECT_GE(attente, BorneEcrans * 95 / 100) << attente;
    EXPECT_LT(attente, GardeBorne) << attente;
    AccueilSansChiffre(a);
    ASSERT_TRUE(Attendre([this] { return Bandeau() == TxBandeauConnexion::TextePerte(); }, 5000, 20));
    Capturer(QStringLiteral("accueil-serveur-fige"));
    // The main window's strip has « Réessayer » too; each says that it tries.
    TZov_Lien* lien = FShell->bandeauConnexion->LienReessayer();
    ASSERT_TRUE(lien);
    EXPECT_TRUE(lien->isVisible());
    lien->OnClick(nullptr);
    EXPECT_EQ(Bandeau(), QStringLiteral("Le serveur ne répond pas : nouvel essai…"));
    EXPECT_FALSE(lien->isEnabled());
    ASSERT_TRUE(Attendre([lien] { return lien->isEnabled(); }, 10 * TxBandeauConnexion::DureeEssai, 20));
    EXPECT_TRUE(lien->isVisible());
    EXPECT_TRUE(Bandeau().startsWith(TxBandeauConnexion::TextePerte() + QStringLiteral(" (essai de "))) << Bandeau().toStdString();
    a->LienActualiser()->OnClick(nullptr);
    EXPECT_EQ(a->LienActualiser()->Texte(), QStringLiteral("Nouvel essai…"));
    EXPECT_FALSE(a->LienActualiser()->isEnabled());
    ASSERT_TRUE(Attendre([a] { return a->LienActualiser()->isEnabled(); }, 10 * TxVueAccueil::DureeEssaiServeur + GardeBorne, 20));
    EXPECT_TRUE(a->LienActualiser()->Texte().startsWith(QStringLiteral("Réessayer (essai de "))) << a->LienActualiser()->Texte().toStdString();

    t.restart();
    TxVueFichier* v = Clients();
    ASSERT_TRUE(v);
    // Known lost, said at once: a wait would take the bound.
    EXPECT_LT(t.elapsed(), BorneEcrans) << "known lost: said at once";
    ListeSansLignes(v);
    Capturer(QStringLiteral("liste-serveur-fige"));

    // Back: the strip says it, the list shown refills by itself, the home
    // at its next showing.
    Reprendre();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    // Over a list: what comes back, never « vous pouvez enregistrer ».
    EXPECT_TRUE(Attendre([this] { return Bandeau() == TxBandeauConnexion::TexteRetourLecture(); }, 5000, 20));
    EXPECT_FALSE(FShell->bandeauConnexion->LienReessayer()->isVisible());
    EXPECT_TRUE(Attendre([v] { return v->Source()->NbLignesLues() > 0 && !v->Source()->LectureEnCours(); }, 20000, 20));
    EXPECT_FALSE(v->Grille()->BoutonReessayer()->isVisible());
    FShell->Ouvrir(QStringLiteral("ACCUEIL"));
    ASSERT_TRUE(Attendre([a] { return !a->Chargement() && !a->LectureATraiter(); }, 20000));
    EXPECT_FALSE(a->ServeurAbsent());
    EXPECT_TRUE(a->Indicateurs().Disponible);
    EXPECT_EQ(a->LienActualiser()->Texte(), QStringLiteral("Actualiser"));
}

// The list meets the hang first, past the bound; then the home, at once;
// « Réessayer » while it still hangs says it again at once.
TEST_F(EcransServeurFige, ListePuisAccueil)
{
    TxVueFichier* v = Clients();
    ASSERT_TRUE(v);
    ASSERT_TRUE(Attendre([v] { return v->Source()->NbLignesLues() > 0 && !v->Source()->LectureEnCours(); }, 20000, 20));
    Suspendre();
    QElapsedTimer t;
    t.start();
    v->Rafraichir();
    ASSERT_TRUE(Attendre([v] { return v->Source()->ServeurAbsent(); }, GardeBorne, 20));
    // The bound, the cut a second later (a guard of ten times them).
    EXPECT_GE(t.elapsed(), BorneEcrans) << t.elapsed();
    EXPECT_LT(t.elapsed(), GardeBorne) << t.elapsed();
    QCoreApplication::processEvents();
    ListeSansLignes(v);
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    ASSERT_TRUE(Attendre([this] { return Bandeau() == TxBandeauConnexion::TextePerte(); }, 5000, 20));
    t.restart();
    v->Grille()->BoutonReessayer()->OnClick(nullptr);
    // No second wait in the click: it would take the bound.
    EXPECT_LT(t.elapsed(), BorneEcrans);
    EXPECT_EQ(v->Grille()->BoutonReessayer()->Libelle(), QStringLiteral("Nouvel essai…"));
    ASSERT_TRUE(Attendre([v] { return v->Grille()->BoutonReessayer()->isEnabled(); }, GardeBorne, 20));
    ListeSansLignes(v);
    Capturer(QStringLiteral("liste-serveur-fige-borne"));

    t.restart();
    FShell->Ouvrir(QStringLiteral("ACCUEIL"));
    TxVueAccueil* a = Accueil();
    ASSERT_TRUE(Attendre([a] { return a->ServeurAbsent(); }, GardeBorne, 20));
    EXPECT_LT(t.elapsed(), BorneEcrans) << "known lost: said at once";
    AccueilSansChiffre(a);
    Capturer(QStringLiteral("accueil-serveur-fige-connu"));

    Reprendre();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    ASSERT_TRUE(Attendre([a] { return !a->ServeurAbsent() && !a->Chargement() && !a->LectureATraiter(); }, 20000, 20));
    EXPECT_TRUE(a->Indicateurs().Disponible);
    FShell->Ouvrir(QStringLiteral("TIERS.CLIENTS"));
    EXPECT_TRUE(Attendre([v] { return v->Source()->NbLignesLues() > 0; }, 20000, 20));
}

} // namespace
