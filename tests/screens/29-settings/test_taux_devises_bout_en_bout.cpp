// From the running main window: a VAT rate created in Administration ▸
// Taux de TVA, its sale account published onto an article; a currency
// created in Administration ▸ Devises with today's rate, read back.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "data/lists/LectureFond.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Devises.h"
#include "screens/29-settings/TauxTva.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/shell/Fenetre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the real main window over an embedded test database, from the settings lists down to the
// rows written. SetUp installs a modal hook before the shell starts, so no dialog waits for a
// user: the hook answers it and keeps its texts for the assertions. A test then opens a list by
// its key, clicks NOUVEAU, fills the form that becomes the active view and saves it. The result is
// checked with SQL, or by reopening the record. TearDown takes things apart in a fixed order, the
// shell first.
class TauxDevisesBoutEnBout : public TestBaseEmbarquee {
protected:
    // Declared first, so it is built before the other members and destroyed after them; SetUp and
    // TearDown never touch it.
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    // One entry per dialog that was not a value entry, its label texts joined with '|', in the
    // order shown. Failed assertions print it.
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        PreparerEcranShell();
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransParametres();
        // The publishing dialog and the rate dialog answered; every box its "Oui", or OK.
        SurMontrerModal = [this](QDialog* d) {
            // A dialog holding a number field named Valeur is the rate entry: it gets 1.08 and
            // returns before its texts are recorded, so it leaves no trace in FBoites.
            if (auto* valeur = d->findChild<TZov_Nombre*>(QStringLiteral("Valeur"))) {
                valeur->SetValeur(1.08);
                return int(mrOk);
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            // The captions are tried in this order over the whole dialog, so Publier wins over an
            // OK beside it. With none of the three, the answer is still mrOk.
            for (const QString voulu : {QStringLiteral("Publier"), QStringLiteral("Oui"), QStringLiteral("OK")})
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == voulu)
                        return b->ModalResult();
            return int(mrOk);
        };
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        // The shell goes while session, environment and hooks still exist, then the deferred
        // deletes are flushed so that its widgets do not outlive them.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        // The hook captures this fixture, so it must not stay installed after the test.
        SurMontrerModal = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TestBaseEmbarquee::TearDown();
    }
    static void Ecrire(const QString& sql)
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    // The view may open as a tab of the shell or in a window of its own: the active view is tried
    // first, then the window found by key. Null when neither holds a V.
    template <class V> V* Vue(const QString& cle)
    {
        FShell->Ouvrir(cle);
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        return f ? qobject_cast<V*>(f->Vue()) : nullptr;
    }
    template <class V> V* Active() const { return qobject_cast<V*>(FShell->VueActive()); }
    std::string Boites() const { return FBoites.join(u'\n').toStdString(); }
};

TEST_F(TauxDevisesBoutEnBout, TauxCreePuisSesComptesPublies)
{
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, HERITE_COMPTES) VALUES ('UNITE', "
                          "'Article à l''unité', 1, FALSE) MATCHING (CODE)"));
    // The article carries no VAT code of its own; it is its type, UNITE, that the publication has
    // to match.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE) VALUES ('ZFILTRE', 'Filtre', 'UNITE')"));
    auto* liste = Vue<TxVueTva>(QStringLiteral("PARAM.TVA"));
    ASSERT_NE(liste, nullptr);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* f = Active<TxVueFicheTva>();
    ASSERT_NE(f, nullptr);
    f->ChCode()->SetTexte(QStringLiteral("20"));
    f->ChLibelle()->SetTexte(QStringLiteral("TVA 20 %"));
    f->NbTaux()->SetValeur(20);
    int unite = -1;
    for (int i = 0; i < f->Lignes().size(); ++i)
        if (f->Lignes()[i].TypeArticle == QLatin1String("UNITE"))
            unite = i;
    ASSERT_GE(unite, 0);
    QString m;
    // Column 1 is the sale account. No account length is imposed in this fixture, so 706 is
    // expected back as typed, without padding zeros.
    ASSERT_TRUE(f->EcrireCompte(unite, 1, QStringLiteral("706"), m)) << m.toStdString();
    ASSERT_TRUE(f->Enregistrer()) << Boites();
    ASSERT_NE(f->BtnSecondaire(), nullptr);
    // A narrow bar keeps the caption in the tooltip.
    const QString libelle = f->BtnSecondaire()->Libelle();
    EXPECT_EQ(libelle.isEmpty() ? f->BtnSecondaire()->toolTip() : libelle, QStringLiteral("Publier ces comptes…"));
    // One click goes through the publishing dialog and the result box, both answered by the hook
    // before Cliquer returns.
    f->BtnSecondaire()->Cliquer();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("1 article ou famille a reçu les comptes du taux 20."))) << Boites();
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT C.COMPTE_VENTE FROM ARTICLES_COMPTA C JOIN ARTICLES A ON "
                                                        "A.ID_ARTICLE = C.ID_ARTICLE WHERE A.CODE = 'ZFILTRE' AND "
                                                        "C.CODE_TVA = '20'"),
                                         {}, QString()),
              QStringLiteral("706"));
}

TEST_F(TauxDevisesBoutEnBout, DeviseEtSonCoursDuJour)
{
    // Any USD already there is removed, rates before currency, so the single rate counted below is
    // the one this test adds.
    Ecrire(QStringLiteral("DELETE FROM DEVISES_COURS WHERE CODE = 'USD'"));
    Ecrire(QStringLiteral("DELETE FROM DEVISES WHERE CODE = 'USD'"));
    auto* liste = Vue<TxVueDevises>(QStringLiteral("PARAM.DEVISES"));
    ASSERT_NE(liste, nullptr);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* f = Active<TxVueFicheDevise>();
    ASSERT_NE(f, nullptr);
    f->ChCode()->SetTexte(QStringLiteral("USD"));
    f->ChLibelle()->SetTexte(QStringLiteral("Dollar américain"));
    // The click opens the rate entry, where the hook puts 1.08; the new rate is listed before the
    // form is saved.
    f->BtnNouveauCours()->Cliquer();
    ASSERT_EQ(f->ListeCours()->count(), 1);
    ASSERT_TRUE(f->Enregistrer()) << Boites();
    f->Ouvrir(QStringLiteral("USD"));
    // The form was reopened by code, so both figures come from what was saved: 1 € gives 1.08 USD,
    // and 100 / 1.08 = 92.59 €.
    EXPECT_EQ(f->EtiParite()->Texte(), QStringLiteral("Aujourd'hui : 1 € = 1,08 USD   ·   100 USD = 92,59 €"));
}

} // namespace
