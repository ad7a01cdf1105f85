// The exchange and menu screens in the real main window: « Tout exporter »
// reached from the navigation writes every set, and a screen entry saved in
// the menu's form opens its screen from « Traitements ».
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/MenuTraitements.h"
#include "screens/28-statistics/data/Meteo.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/ListeTraitements.h"
#include "screens/29-settings/Zones.h"
#include "screens/30-exchange/Echanges.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/forms/Tableau.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Navigation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Starts the main window on an embedded base, with the settings and exchange screens installed
// before the shell so that their keys can be opened.
class EchangesBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        PreparerEcranShell();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransParametres();
        InstallerEcransEchanges();
        // A dialog that no test expects would wait for a user; here it fails the test with its
        // title and is answered "cancel".
        SurMontrerModal = [](QDialog* d) {
            ADD_FAILURE() << "boîte imprévue : " << qPrintable(d->windowTitle());
            return int(mrCancel);
        };
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        // The window goes first, while the session and base its screens use still exist. The next
        // line carries out pending deleteLater calls, which would otherwise run after both are
        // gone.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        SurMontrerModal = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        TestBaseEmbarquee::TearDown();
    }
    // Opens a screen by key and looks for it in the active tab first, then in a window of its own.
    // The result is null when neither holds a view of type V, so callers check it.
    template <class V>
    V* Ouvrir(const char* cle)
    {
        FShell->Ouvrir(QString::fromLatin1(cle));
        QCoreApplication::processEvents();
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        if (TxFenetreEcran* f = TxFenetreEcran::Trouver(QString::fromLatin1(cle)))
            return qobject_cast<V*>(f->Vue());
        return nullptr;
    }
};

TEST_F(EchangesBoutEnBout, ToutExporterDepuisLaNavigation)
{
    auto* v = Ouvrir<TxVueExport>("ADMIN.EXPORT");
    ASSERT_NE(v, nullptr);
    QTemporaryDir sortie;
    v->ChDossier()->SetTexte(sortie.path());
    v->ToutExporter();
    EXPECT_TRUE(v->Journal()->Texte().endsWith(u"Terminé.")) << v->Journal()->Texte().toStdString();
    EXPECT_FALSE(v->Journal()->Texte().contains(u"échec"));
    // The folder started empty, so equal counts mean one file per set and nothing left beside
    // them.
    EXPECT_EQ(QDir(sortie.path()).entryList(QDir::Files).size(), v->Jeux().size());
    EXPECT_EQ(v->Jeux().size(), 12);
    EXPECT_NE(Ouvrir<TxVueImport>("ADMIN.IMPORT"), nullptr);
    // The settings screens of the same work, reached by their keys.
    EXPECT_NE(Ouvrir<TxVueZones>("PARAM.ZONES_SUP"), nullptr);
    EXPECT_NE(Ouvrir<TxVueMenuTraitements>("ADMIN.MENU_TRAITEMENTS"), nullptr);
}

TEST_F(EchangesBoutEnBout, EntreeEcranOuvreSonEcran)
{
    FShell->OuvrirFiche(QStringLiteral("ADMIN.MENU_TRAITEMENTS.FICHE"), QString(), QStringLiteral("ADMIN.MENU_TRAITEMENTS"));
    QCoreApplication::processEvents();
    TxVueFicheMenuTraitement* f = nullptr;
    // The form may sit inside the shell or in a separate window, so both places are searched; the
    // last match is kept.
    for (auto* x : FShell->findChildren<TxVueFicheMenuTraitement*>())
        f = x;
    if (!f)
        for (TxFenetreEcran* w : TxFenetreEcran::Toutes())
            if (auto* x = qobject_cast<TxVueFicheMenuTraitement*>(w->Vue()))
                f = x;
    ASSERT_NE(f, nullptr);
    f->LsSorte()->ChoisirCode(QStringLiteral("ECRAN"));
    // The screens of the menu itself and of administration are not offered.
    EXPECT_GE(f->LsEcran()->IndexDuCode(QStringLiteral("TIERS.CLIENTS")), 0);
    // A negative index means that the code is not in the list.
    EXPECT_LT(f->LsEcran()->IndexDuCode(QStringLiteral("ADMIN.EXPORT")), 0);
    ASSERT_TRUE(f->LsEcran()->ChoisirCode(QStringLiteral("TIERS.CLIENTS")));
    f->ChLibelle()->SetTexte(QStringLiteral("Mes clients"));
    ASSERT_TRUE(f->Enregistrer());
    // The key is built from the entry's identifier, so it is read after the save.
    const QString cle = TxMenuTraitements::CleDeTraitement(f->Entree().Id);
    // The entry must be in the navigation at once, without restarting the shell.
    ASSERT_NE(Navigation().Trouver(cle), nullptr);
    FShell->Ouvrir(cle);
    QCoreApplication::processEvents();
    ASSERT_NE(FShell->VueActive(), nullptr);
    // The view carries the key of the target screen, not that of the menu entry that led to it.
    EXPECT_EQ(FShell->VueActive()->Cle(), u"TIERS.CLIENTS");
}

} // namespace
