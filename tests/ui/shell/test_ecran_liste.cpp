// A list screen in the real main window, over 2,000 customers: opened from
// the rail, filtered, a view saved and published, closed and reopened with
// its layout, the view applied, a condition set, 3 rows made inactive.
#include "core/Connexion.h"
#include "data/lists/Dispositions.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "tests/ui/lists/support/ListeClientsEssai.h"
#include "ui/foundation/Arbre.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Rail.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The session, 2,000 customers and a started shell are ready before the test body runs. The test
// replaces SurMontrerModal step by step to answer the dialogs, since nobody is there to close
// them.
class EcranListeShell : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        ReglagesListeEssai() = {};
        // Set after the reset to {} on the line above, which would otherwise wipe it.
        ReglagesListeEssai().MenuActif = true;
        TxRegistreVues::Enregistrer<TxListeClientsEssai>(QStringLiteral("TIERS.CLIENTS"));
        FSession = std::make_unique<TxSessionEssai>();
        CreerClientsEssai(2000);
        // A failed assertion in SetUp skips the test body but still runs TearDown, which copes
        // with an empty FShell.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        // The last hook the test installs captures its local variables by reference. They are gone
        // by now, so the hook is dropped before closing the shell can raise a dialog.
        SurMontrerModal = nullptr;
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }
    // Returns the active list once its grid has neither a read in progress nor a timer pending,
    // waiting at most 20 seconds. It returns null for another type of view, so callers assert on
    // the result. EXPECT is used because ASSERT cannot be used in a function that returns a value.
    TxListeClientsEssai* Active()
    {
        auto* v = dynamic_cast<TxListeClientsEssai*>(FShell->VueActive());
        if (v)
            EXPECT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours() && !v->Grille()->MinuterieActive(); }, 20000));
        return v;
    }
    // The rail's entry when it shows; under a folded heading, the
    // command the rail gives.
    void OuvrirDepuisLeRail()
    {
        // A valid zone may still lie outside the visible part of the rail, hence the test on its
        // centre: a click there would not reach the entry.
        const QRect zone = FShell->railNav->ZoneDe(QStringLiteral("TIERS.CLIENTS"));
        if (zone.isValid() && FShell->railNav->rect().contains(zone.center()))
            QTest::mouseClick(FShell->railNav, Qt::LeftButton, {}, zone.center());
        else
            FShell->Ouvrir(QStringLiteral("TIERS.CLIENTS"));
    }
};

TEST_F(EcranListeShell, DuRailALaDesactivationEnMasse)
{
    OuvrirDepuisLeRail();
    TxListeClientsEssai* v = Active();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Cle(), QStringLiteral("TIERS.CLIENTS"));
    EXPECT_EQ(v->Source()->NbLignesLues(), 2000);

    // A filter typed under the town, a column narrowed.
    v->Grille()->EditerFiltre(QStringLiteral("VILLE"));
    ASSERT_NE(v->Grille()->EditeurFiltre(), nullptr);
    Taper(v->Grille()->EditeurFiltre(), QStringLiteral("=Lyon"));
    QTest::keyClick(v->Grille()->EditeurFiltre(), Qt::Key_Return);
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours(); }, 20000));
    // Every twelfth customer is in Lyon, and 2000 / 12 rounds down to 166. The count is kept to
    // compare with the list once the saved view is applied.
    const int lyon = v->Source()->NbLignesLues();
    EXPECT_EQ(lyon, 166); // 12, 24, ... 1992
    // The width is written straight into the column, without a mouse drag, so the grid's layout
    // event is raised by hand on the next line.
    v->Source()->Colonne(QStringLiteral("NOM"))->Largeur = 311;
    v->Grille()->OnDispositionChangee(v->Grille());

    // Saved as a view, then published.
    SurMontrerModal = [](QDialog* d) {
        // Whatever line edits the dialog has receive the name, then mrOk stands for the user's
        // confirmation.
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            e->setText(QStringLiteral("Lyonnais"));
        return mrOk;
    };
    v->Grille()->OnEnregistrerVue(v->Grille());
    SurMontrerModal = [](QDialog* d) {
        // Two kinds of dialog can come through this hook. The one holding the tree has its first
        // entry picked and published, then is left with mrCancel; one without a tree is answered
        // yes.
        if (auto* arbre = d->findChild<TxArbreThemes*>(QStringLiteral("Vues"))) {
            arbre->SetIndex(arbre->PremierTheme());
            d->findChild<TZov_Bouton*>(QStringLiteral("Publier"))->Cliquer();
            return int(mrCancel);
        }
        return mrYes;
    };
    v->Grille()->OnGererVues(v->Grille());
    int communes = 0;
    // Only an entry with both the pdMaison scope and the right name adds one, so the private copy
    // of the view does not count and a double publication would give 2.
    for (const TxEntreeDisposition& e : TxDispositions::Lister(QStringLiteral("TIERS.CLIENTS")))
        communes += e.Portee == pdMaison && e.Nom == QLatin1String("Lyonnais");
    EXPECT_EQ(communes, 1);

    // Closed and reopened: the layout comes back, without its filters.
    FShell->FermerVue(v);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OuvrirDepuisLeRail();
    v = Active();
    ASSERT_NE(v, nullptr);
    // The width of 311 survives the closing while the town filter does not: 2,000 rows are back,
    // not 166.
    EXPECT_EQ(v->Source()->Colonne(QStringLiteral("NOM"))->Largeur, 311);
    EXPECT_EQ(v->Source()->NbLignesLues(), 2000);

    // The view applied brings the filter back.
    SurMontrerModal = [](QDialog* d) {
        auto* arbre = d->findChild<TxArbreThemes*>(QStringLiteral("Vues"));
        if (!arbre)
            return int(mrYes);
        arbre->SetIndex(arbre->PremierTheme());
        d->findChild<TZov_Bouton*>(QStringLiteral("Appliquer"))->Cliquer();
        // The result is the one the click on Appliquer left in the dialog, so the caller sees what
        // a real user's choice would give.
        return d->result();
    };
    v->Grille()->OnGererVues(v->Grille());
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours(); }, 20000));
    EXPECT_EQ(v->Source()->NbLignesLues(), lyon);
    // Applying a view counts as a change to the current layout, so the list reports it as unsaved.
    EXPECT_TRUE(v->DispositionSale());

    // A condition on top of it.
    SurMontrerModal = [](QDialog* d) {
        auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Condition"));
        if (!memo)
            return int(mrYes);
        // The codes are padded with zeros, so comparing them as text follows their numbers. Up to
        // 600 there are 600 / 12 = 50 customers in Lyon, which shows that the condition adds to
        // the filter instead of replacing it.
        memo->setPlainText(QStringLiteral("CODE <= 'C000600'"));
        d->findChild<TZov_Bouton*>(QStringLiteral("Appliquer"))->Cliquer();
        return d->result();
    };
    v->Grille()->OnRequete(v->Grille());
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours(); }, 20000));
    EXPECT_EQ(v->Source()->NbLignesLues(), 50);

    // Three selected rows made inactive: they leave a list filtered on yes.
    v->Source()->Colonne(QStringLiteral("ACTIF"))->Filtre = QStringLiteral("Oui");
    // Setting Filtre on the column does not go through the filter editor, so the read is asked for
    // here. The reference count is taken after it, with the filter on yes already in force.
    v->Rafraichir();
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours(); }, 20000));
    const int avant = v->Source()->NbLignesLues();
    v->Grille()->SelectionnerLignes({0, 1, 2});
    QStringList boites;
    // Each dialog's labels are joined into one string and the dialog is answered yes. Two are
    // expected in order, and the second reports the result.
    SurMontrerModal = [&](QDialog* d) {
        QStringList t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        boites << t.join(u' ');
        return mrYes;
    };
    QList<QAction*> a = v->Grille()->MenuDeCellule(0, 1)->actions();
    // The entry is looked up as the last but one of the menu, so there must be at least two
    // actions before indexing.
    ASSERT_GE(a.size(), 2);
    EXPECT_EQ(a[a.size() - 2]->text(), QStringLiteral("Rendre inactif (3 lignes)"));
    a[a.size() - 2]->trigger();
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours(); }, 20000));
    // Asserted rather than expected, because boites[1] is read next.
    ASSERT_EQ(boites.size(), 2);
    EXPECT_TRUE(boites[1].contains(QStringLiteral("3 fiches rendues inactives.")));
    EXPECT_EQ(v->Source()->NbLignesLues(), avant - 3);
}

} // namespace
