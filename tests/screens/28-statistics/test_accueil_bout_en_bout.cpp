// The home view in the real main window on a copy of the model holding
// documents: shown after login instead of the placeholder, its period kept
// from one login to the next, and a quote of the to-do list opened in the
// document editor by a double click.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/OptionsAffichage.h"
#include "core/TacheFond.h"
#include "data/lists/Source.h"
#include "screens/28-statistics/Accueil.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/VueAConstruire.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fenetre.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class AccueilBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    TxDossierF F;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        PreparerEcranShell();
        Affichage().Animations = false;
        InstallerEcransStatistiques();
        // The real editor for quotes, taken away afterwards.
        for (const QString& cle : ClesVuesEditeur())
            TxRegistreVues::Enregistrer<TxVueFicheDevis>(cle);
        F.Construire();
        // The tests' user, a user of the dossier: the home period is saved for them.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (1, 'ADMIN', 'Camille Martin')"));
        });
    }
    void TearDown() override
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        Evenements().Arreter();
        FSession.reset();
        TxRegistreVues::Enregistrer(QStringLiteral("ACCUEIL"), TxClasseVue());
        for (const QString& cle : ClesVuesEditeur())
            TxRegistreVues::Enregistrer(cle, TxClasseVue());
        Affichage().Animations = true;
        DefinirHorlogePeriode({});
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TestBaseEmbarquee::TearDown();
    }
    // An administrator; with keys, a user who may only see them.
    TxVueAccueil* Connecter(const QStringList& cles = {})
    {
        FSession = cles.isEmpty() ? std::make_unique<TxSessionEssai>() : std::make_unique<TxSessionEssai>(cles);
        FShell = std::make_unique<TfrmShell>();
        FShell->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
        auto* v = qobject_cast<TxVueAccueil*>(FShell->VueActive());
        if (v)
            EXPECT_TRUE(Attendre([v] { return !v->Chargement() && !v->LectureATraiter(); }));
        return v;
    }
    // The form shown last, in a tab or in a window of its own.
    template <class T> T* FicheOuverte() const
    {
        T* r = dynamic_cast<T*>(FShell->VueActive());
        for (QWidget* w : QApplication::topLevelWidgets())
            for (T* f : w->findChildren<T*>())
                r = f;
        return r;
    }
    void Quitter()
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
    }
};

TEST_F(AccueilBoutEnBout, PeriodeGardeeDUneConnexionALAutreEtDevisOuvert)
{
    TxVueAccueil* v = Connecter();
    ASSERT_TRUE(v);
    EXPECT_FALSE(qobject_cast<TxVueAConstruire*>(FShell->VueActive()));
    EXPECT_TRUE(v->Indicateurs().Disponible);
    v->ChoixPeriode()->Liste()->ChoisirCode(QStringLiteral("TRI"));
    ASSERT_TRUE(Attendre([v] { return !v->Chargement() && !v->LectureATraiter(); }));
    Quitter();

    v = Connecter();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Periode().Code, cpTrimestre);
    EXPECT_EQ(v->ChoixPeriode()->Liste()->Valeur(), QStringLiteral("TRI"));
    EXPECT_EQ(v->Indicateurs().Periode.Code, cpTrimestre);

    // A double click on the quote's row of the to-do list.
    v->ChoisirVue(1, false);
    TxGrilleListe* g = v->GrilleATraiter();
    ASSERT_TRUE(g->isVisible());
    TxSourceListe* s = v->SourceATraiter();
    int ligne = -1;
    for (int i = 0; i < s->NbLignes(); ++i)
        if (s->Cle(i) == QString::number(F.D1))
            ligne = i;
    ASSERT_GE(ligne, 0);
    g->AllerA(ligne);
    const int affichee = g->AffichageDeLigne(ligne);
    int y = -1;
    for (int k = 0; k < g->height() && y < 0; ++k)
        if (g->LigneSous(k) == affichee)
            y = k;
    ASSERT_GE(y, 0);
    const QPoint point(g->GaucheColonne(1) + 10, y + 2);
    QTest::mouseClick(g, Qt::LeftButton, {}, point);
    QTest::mouseDClick(g, Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
    // The form opens in a tab of the main window or in a window of its own.
    TxVue* active = FShell->VueActive();
    for (QWidget* w : QApplication::topLevelWidgets())
        for (TxVueFicheDevis* f : w->findChildren<TxVueFicheDevis*>())
            active = f;
    ASSERT_TRUE(qobject_cast<TxVueFicheDevis*>(active)) << qPrintable(FEnv.Boites.join(u'|'));
    EXPECT_TRUE(active->TitreOnglet().contains(QStringLiteral("D1"))) << qPrintable(active->TitreOnglet());
}

// « Créer ▸ Facture » opens a new invoice, not the list; « Créer ▸ Client »
// without the right to create says why and opens nothing.
TEST_F(AccueilBoutEnBout, CreerOuvreUneFicheNeuveOuDitPourquoiNon)
{
    TxVueAccueil* v = Connecter();
    ASSERT_TRUE(v);
    QTest::mouseClick(v->BoutonAction(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* facture = FicheOuverte<TxVueFicheDevis>();
    ASSERT_TRUE(facture) << qPrintable(FEnv.Boites.join(u'|'));
    EXPECT_EQ(facture->Cle(), QStringLiteral("VENTES.FACTURES.FICHE"));
    EXPECT_EQ(facture->Piece().TypePiece, QStringLiteral("FACCLI"));
    EXPECT_FALSE(facture->Piece().Existant);
    EXPECT_TRUE(FEnv.Boites.isEmpty()) << qPrintable(FEnv.Boites.join(u'|'));
    Quitter();

    v = Connecter({QStringLiteral("ACCUEIL"), QStringLiteral("TIERS.CLIENTS"), QStringLiteral("VENTES")});
    ASSERT_TRUE(v);
    QTest::mouseClick(v->BoutonAction(4), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FicheOuverte<TxFicheEssai>());
    ASSERT_EQ(FEnv.Boites.size(), 1);
    // The one refusal, the screen by its title and the remedy, no key.
    EXPECT_EQ(FEnv.Boites.first(),
              QString::fromUtf8("Créer dans « Clients » est réservé aux comptes qui en ont le droit : un administrateur du "
                                "dossier peut vous le donner (Administration ▸ Utilisateurs et droits)."));
}

} // namespace
