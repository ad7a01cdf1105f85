// The statistics screen in the real main window: Statistiques ▸ Par client
// on a copy of the model holding invoices, a click on the first bar, a
// document opened in the editor by a double click, "Retour", then "Excel".
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/OptionsAffichage.h"
#include "core/TacheFond.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Walks one user journey through the real main window: the statistics opened by key, a drill-down
// from a bar, a document in the editor, the way back and an export. SetUp lays out environment,
// session, data and then the window; TearDown undoes them from the window outwards, once
// background tasks have ended. Views are looked up through Trouver, since a view may be the active
// tab or sit in a window of its own. Calculations run in the background here, so a step that
// starts one waits for EnCalcul to fall before it reads the grid.
class StatistiquesBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    // Held by pointer so that SetUp chooses when each is built, after the base class is ready, and
    // TearDown chooses when each goes: the window before the session and the environment it runs
    // on.
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    TxDossierF F;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Set before the window is built, so that the positions used for mouse events do not
        // depend on the machine's screen.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        Affichage().Animations = false;
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransStatistiques();
        for (const QString& cle : ClesVuesEditeur())
            TxRegistreVues::Enregistrer<TxVueFicheDevis>(cle);
        // The data must be in place before the statistics are opened, as the test reads them from
        // the first calculation.
        F.Construire();
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        // The test sends mouse events and checks isVisible, which need a window really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        FShell.reset();
        // Objects given to deleteLater go now, while the session and the environment still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 20000);
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        // The registry outlives the test: an empty class takes the editor off each key registered
        // in SetUp.
        for (const QString& cle : ClesVuesEditeur())
            TxRegistreVues::Enregistrer(cle, TxClasseVue());
        SurDemanderFichierExport = nullptr;
        Affichage().Animations = true;
        DefinirHorlogePeriode({});
        TestBaseEmbarquee::TearDown();
    }
    // Returns the active view when it is a V, otherwise the first visible V under a top-level
    // window, otherwise null. Pending events run first so that an opening still queued is seen.
    // The caller does not own the result.
    template <class V>
    V* Trouver()
    {
        QCoreApplication::processEvents();
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        for (QWidget* w : QApplication::topLevelWidgets())
            for (V* v : w->findChildren<V*>())
                if (v->isVisible())
                    return v;
        return nullptr;
    }
};

TEST_F(StatistiquesBoutEnBout, BarreDocumentRetourEtExcel)
{
    FShell->Ouvrir(QStringLiteral("STATS.CLIENTS"));
    auto* v = Trouver<TxVueStatistiques>();
    // On failure the message lists the boxes captured so far, where a refusal to open would show.
    ASSERT_TRUE(v) << qPrintable(FEnv->Boites.join(u'|'));
    EXPECT_FALSE(v->SurPlace());
    ASSERT_TRUE(Attendre([v] { return !v->EnCalcul(); }, 20000));
    EXPECT_EQ(v->CarteListe()->Titre(), QStringLiteral("Par client"));
    // Two customers and the totals row.
    ASSERT_EQ(v->Tableau()->NbLignes(), 3);

    // A click on the first bar: the documents of C001.
    ASSERT_GT(v->Barres()->NbValeurs(), 0);
    const QRect barre = v->Barres()->RectBarre(0);
    QTest::mouseMove(v->Barres(), barre.center());
    QTest::mouseClick(v->Barres(), Qt::LeftButton, {}, barre.center());
    ASSERT_TRUE(Attendre([v] { return !v->EnCalcul(); }, 20000));
    EXPECT_EQ(v->CarteListe()->Titre(), QString::fromUtf8("Le détail : les documents"));
    EXPECT_TRUE(v->BoutonRetour()->isVisible());
    int fa1 = -1;
    // The bound leaves out the last row, the totals; column 1 holds the document's number.
    for (int r = 0; r + 1 < v->Tableau()->NbLignes(); ++r)
        if (v->Tableau()->OnLireCellule(v->Tableau(), r, 1) == u"FA1")
            fa1 = r;
    ASSERT_GE(fa1, 0);

    // A double click on FA1: the editor opens it.
    const QPoint p = v->Tableau()->RectDeCellule(fa1, 1).center();
    QTest::mouseClick(v->Tableau(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(v->Tableau(), Qt::LeftButton, {}, p);
    auto* editeur = Trouver<TxVueFicheDevis>();
    ASSERT_TRUE(editeur) << qPrintable(FEnv->Boites.join(u'|'));
    EXPECT_TRUE(editeur->TitreOnglet().contains(QStringLiteral("FA1"))) << qPrintable(editeur->TitreOnglet());

    // Back to the statistics: "Retour" shows the customers again.
    FShell->Ouvrir(QStringLiteral("STATS.CLIENTS"));
    // The same pointer proves that the open view was brought back and not made anew, so its
    // drill-down is still there to return from.
    ASSERT_EQ(Trouver<TxVueStatistiques>(), v);
    v->BoutonRetour()->Cliquer();
    ASSERT_TRUE(Attendre([v] { return !v->EnCalcul(); }, 20000));
    EXPECT_EQ(v->CarteListe()->Titre(), QStringLiteral("Par client"));
    EXPECT_FALSE(v->BoutonRetour()->isVisible());

    // "Excel": a file with the grid's rows.
    QTemporaryDir dossier;
    const QString fichier = QDir(dossier.path()).filePath(QStringLiteral("clients.csv"));
    // Stands in for the file dialog: it gives the path, picks the second filter, CSV, and accepts.
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& f, int& index) {
        f = fichier;
        index = 1;
        return true;
    };
    v->BoutonExcel()->Cliquer();
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texte.contains(QStringLiteral("Garage Martin"))) << qPrintable(texte);
    EXPECT_TRUE(texte.contains(QStringLiteral("Carrosserie Lenoir")));
    EXPECT_LT(texte.indexOf(QStringLiteral("C001")), texte.indexOf(QStringLiteral("C002")));
}

} // namespace
