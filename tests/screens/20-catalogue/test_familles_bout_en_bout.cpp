// Article families from the running main window: Catalogue ▸ Familles
// article, Nouveau, a code and a label, Enregistrer; the list shows the new
// family and its form opens again on it.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/FamillesArticle.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Choix.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Plays a user's path in the real main window: open the family list, create a family, see it
// listed, open it again. SetUp prepares the database, the registered views, the session and then
// the shell, and TearDown takes them apart in the reverse order. The list and the form meet only
// through the database and the refresh that follows a save, which is why the test waits on the
// list instead of reloading it.
class FamillesBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // A fixed screen and work area give the windows the same room on any machine that runs the
        // test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        // The reference lists are kept in memory between tests, so they are emptied before this
        // test's database is read and again at the end.
        TxReferences::Vider();
        InstallerEcransCatalogue();
        FSession = std::make_unique<TxSessionEssai>();
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        FShell.reset();
        // Objects released with deleteLater are destroyed when this event is delivered. It is sent
        // while the session is still open, because views may go at this point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        // Background reads must have ended before the base class takes the database away.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        for (const char* c : {"CATALOGUE.FAMILLES", "CATALOGUE.FAMILLES.FICHE"})
            TxRegistreVues::Enregistrer(QString::fromLatin1(c), TxClasseVue());
        SurChoisirArticle = nullptr;
        SurChoisirPlusieursArticles = nullptr;
        SurChoisirArticles = nullptr;
        SurSaisirQuantitesParGamme = nullptr;
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    static TxVueFicheFamilleArticle* FicheOuverte()
    {
        // Takes the last window of the list. The cast gives null for a form of another kind, so
        // the caller's ASSERT covers that case as well as no window at all.
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheFamilleArticle*>(fenetres.last()->Fiche());
    }
};

TEST_F(FamillesBoutEnBout, NouvelleFamilleEnregistreeListeeEtRouverte)
{
    QApplication::setActiveWindow(FShell.get());
    FShell->Ouvrir(QStringLiteral("CATALOGUE.FAMILLES"));
    auto* liste = qobject_cast<TxVueFamillesArticle*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    fiche->ChCode()->Focaliser();
    Taper(fiche->ChCode()->Edit(), QStringLiteral("filtres"));
    fiche->ChLibelle()->Focaliser();
    Taper(fiche->ChLibelle()->Edit(), QStringLiteral("Filtration"));
    // Any dialog raised while saving is answered No, so none waits for a user. The hook stays set
    // until TearDown.
    SurMontrerModal = [](QDialog*) { return mrNo; };
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(TxFamillesArticle::Existe(QStringLiteral("FILTRES")));
    // The save happens in the form; the list behind it has to pick up the new row on its own.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("CODE")), QStringLiteral("FILTRES"));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("LIBELLE")), QStringLiteral("Filtration"));
    for (auto* f : TxFenetreFiche::Toutes())
        f->Fiche()->Fermer();
    // The closed windows are really destroyed here, so that FicheOuverte cannot return the old
    // form after the row is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    liste->OuvrirLigne(0);
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->Famille().Code, QStringLiteral("FILTRES"));
    EXPECT_TRUE(fiche->ChCode()->LectureSeule());
    fiche->Fermer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
