// Commissions in the running main window: a scale typed in its form, the
// representative made to follow it, a month calculated, and the result found
// again when the screen reopens.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Periode.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/data/Commissions.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Shell.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Plays one scenario through a real TfrmShell: a commission scale is created, a representative is
// tied to it, the commissions of March 2025 are calculated and then read again in a reopened
// screen. SetUp puts the screen areas, the environment, the session, the screens and the clock in
// place before the shell is built, and TearDown destroys the shell before what it relies on.
// Active() gives the test the view now shown, as the type it expects. The steps depend on one
// another: the scale must be stored before the representative can choose it, and chosen before the
// calculation.
class CommissionsBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        // Built here and not as a plain member, so that it comes after the base fixture and the
        // forced screen areas.
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        TxOptionsFines o;
        o.VoitPrixAchat = true;
        o.RemiseMax = -1;
        // The options go to the current session, so they are set once FSession exists and before
        // the shell opens.
        Session().DefinirOptions(o);
        InstallerEcransTiers();
        InstallerEcransStatistiques();
        // With the clock on 10 April 2025, the calculation screen proposes the month before, 1 to
        // 31 March, where the test's invoice falls.
        DefinirHorlogePeriode(DateHeure::Depuis(2025, 4, 10));
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        // A failure here ends SetUp: the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        FShell.reset();
        // No event loop runs between tests, so the objects waiting for deletion are destroyed now,
        // while the session and the environment still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        RetirerEcransTiers();
        FSession.reset();
        FEnv.reset();
        DefinirHorlogePeriode({});
        TestBaseEmbarquee::TearDown();
    }
    template <class V>
    V* Active()
    {
        QCoreApplication::processEvents();
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        for (TxFenetreEcran* f : TxFenetreEcran::Toutes())
            if (auto* v = qobject_cast<V*>(f->Vue()))
                return v;
        return nullptr;
    }
};

TEST_F(CommissionsBoutEnBout, BaremeRepresentantCalculEtReouverture)
{
    const int32_t rep = TiersNomme(QStringLiteral("R1"), QStringLiteral("Représentant Un"), QStringLiteral("REPRESENTANT"));
    const int32_t client = TiersNomme(QStringLiteral("C1"), QStringLiteral("Client"));
    // A net amount of 400 against a cost of 100, dated inside the calculated month and carrying
    // the representative: the only sale the calculation can find for them.
    const qint64 fa = Piece({.Date = QDate(2025, 3, 12), .Tiers = client, .Net = 400, .Representant = rep});
    Ligne(fa, {.Article = Article(QStringLiteral("X")), .Quantite = 1, .Montant = 400, .Cout = 100});

    // Barèmes de commission ▸ Nouveau.
    FShell->Ouvrir(QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
    auto* liste = Active<TxVueBaremesCommission>();
    ASSERT_TRUE(liste);
    ASSERT_TRUE(liste->Bouton(QStringLiteral("NOUVEAU")));
    // The handler is called directly, without a simulated mouse click.
    liste->Bouton(QStringLiteral("NOUVEAU"))->OnClick(nullptr);
    auto* f = Active<TxVueFicheBaremeCommission>();
    ASSERT_TRUE(f);
    f->ChCode()->SetTexte(QStringLiteral("VRP"));
    f->ChLibelle()->SetTexte(QStringLiteral("Voyageurs"));
    f->AjouterClic();
    QString m;
    ASSERT_TRUE(f->EcrireCellule(0, 4, QStringLiteral("5"), m));
    ASSERT_TRUE(f->Enregistrer()) << FEnv->Boites.join(u'/').toStdString();
    // Asked of the data layer, not of the form, to prove that the scale was really stored.
    ASSERT_TRUE(TxCommissions::Existe(QStringLiteral("VRP")));

    // The representative's form: VRP chosen, saved.
    FShell->OuvrirFiche(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QString::number(rep), QStringLiteral("TIERS.REPRESENTANTS"));
    auto* r = Active<TxVueFicheRepresentant>();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->LsBareme()->ChoisirCode(QStringLiteral("VRP")));
    // The scale was chosen by code, so the form is marked as modified before it is saved.
    r->MarquerModifiee();
    ASSERT_TRUE(r->Enregistrer()) << FEnv->Boites.join(u'/').toStdString();
    EXPECT_EQ(TxCommissions::BaremeDe(rep), QStringLiteral("VRP"));

    // Calcul des commissions ▸ Calculer, over March.
    FShell->Ouvrir(QStringLiteral("PARAM.COMMISSIONS"));
    auto* c = Active<TxVueCommissions>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Du()->Valeur(), DateHeure::Depuis(2025, 3, 1));
    c->Bouton(QStringLiteral("COM_CALCULER"))->OnClick(nullptr);
    // The total row is found by its level, not by a supposed position; -1 means that there is
    // none.
    int total = -1;
    for (int i = 0; i < c->Source()->NbLignes(); ++i)
        if (c->Source()->Valeur(i, QStringLiteral("NIVEAU")) == u"TOTAL")
            total = i;
    ASSERT_GE(total, 0) << FEnv->Boites.join(u'/').toStdString();
    EXPECT_EQ(c->Source()->Valeur(total, QStringLiteral("REP_CODE")), QStringLiteral("R1"));
    // The amount is kept as text for the comparison after reopening; the test sets no figure for
    // it.
    const QString commission = c->Source()->Valeur(total, QStringLiteral("COMMISSION"));
    EXPECT_FALSE(commission.isEmpty());

    // Closed and reopened: the same period and the same result.
    FShell->FermerVue(c);
    // The closed view is destroyed now, so that the next opening builds a new one; c must not be
    // used until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FShell->Ouvrir(QStringLiteral("PARAM.COMMISSIONS"));
    c = Active<TxVueCommissions>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Du()->Valeur(), DateHeure::Depuis(2025, 3, 1));
    EXPECT_EQ(c->Au()->Valeur(), DateHeure::Depuis(2025, 3, 31));
    EXPECT_EQ(c->Info()->Texte(), QStringLiteral("Calcul du 01/03/2025 au 31/03/2025."));
    // One invoice gives two rows with the same commission, so row 0 can be compared with the total
    // read earlier.
    ASSERT_EQ(c->Source()->NbLignes(), 2);
    EXPECT_EQ(c->Source()->Valeur(0, QStringLiteral("COMMISSION")), commission);
}

} // namespace
