// An article's prices, thresholds and exceptions from the running main
// window: Catalogue ▸ Pièces, "FILT-HUILE" (set up here like
// the demo's): "Prix professionnels" shows 10,50; 11 typed, Enregistrer,
// reopened: 11,00. "Dépôts": a minimum of 2, the form not modified, still 2
// after reopening. "Exceptions tarifaires…", "Ajouter…" for a customer at
// 9,90: listed, and listed again after reopening.
#include "core/Connexion.h"
#include "core/Format.h"
#include "data/reference/FormatMonnaie.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Tarifs.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/ControleNomme.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/Choix.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Follows one article through the main window: its professional price, its depot minimum and a
// customer exception are each changed, then read again in a freshly opened form. The fixture seeds
// the article, its price line and a customer, installs the catalogue screens and starts the shell.
// Each pass goes through the parts list to the form, and closing the form destroys it, so what the
// next pass reads must have been stored. Dialogs are answered by a hook that the test replaces as
// it goes. The keys listed here are those the fixture empties in the registry at the end.
const QStringList ClesCatalogueTarifs = {QStringLiteral("CATALOGUE.ARTICLES"), QStringLiteral("CATALOGUE.MO"),
                                   QStringLiteral("CATALOGUE.FORFAITS"), QStringLiteral("CATALOGUE.GAMMES"),
                                   QStringLiteral("CATALOGUE.GAMMES.FICHE"), QStringLiteral("CATALOGUE.ARTICLES.FICHE")};

class TarifsArticleBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    // Id of the article created in SetUp, shared by its catalogue record and its price line.
    int32_t FId = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        Connexion().DansTransaction([] {
            // UPDATE OR INSERT with MATCHING leaves one row per code whether or not the model
            // already has it, where a plain INSERT could meet a duplicate.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES "
                                                "('UNITE', 'Unité', 'UNITE') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES "
                                                "('U', 'Unité', 0) MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES "
                                                "('PRO', 'Prix professionnels', 2, TRUE) MATCHING (CODE)"));
            // The INSERT is run as a scalar query so that RETURNING gives the new customer's id,
            // needed by the address row.
            const int32_t client = int32_t(Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DEMO-DURAND', 'CLIENT') RETURNING ID_TIERS"),
                {}, 0));
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES "
                                                "(?, 'Garage Durand', TRUE)"),
                                 {client});
        });
        // The rows above were written by plain SQL, so the reference lists are emptied before the
        // article is built from them.
        TxReferences::Vider();
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("FILT-HUILE");
        a.Libelle = QStringLiteral("Filtre à huile");
        // Stock is managed for this article because the test sets a minimum on a depot row of its
        // form.
        a.GestionStock = true;
        FId = TxArticles::Enregistrer(a);
        TxArticleRivura r;
        // The article also needs this record with the nature PIECE, as it is opened from the parts
        // list.
        r.IdArticle = FId;
        r.Nature = QStringLiteral("PIECE");
        Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
        TxLigneTarif l;
        l.Vider();
        l.IdArticle = FId;
        l.TypeTarif = QStringLiteral("PRO");
        l.Regles.Prix = Monnaie::DepuisDouble(10.5);
        // The price is entered as a fixed amount, 10.5, so the form has an exact starting value to
        // show before 11 is typed.
        l.Regles.PrixFixe = true;
        TxTarifs::Enregistrer(l);
        InstallerEcransCatalogue();
        FSession = std::make_unique<TxSessionEssai>();
        // A failure here is fatal, so the test body does not run without a shell.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        // The shell is destroyed and its deferred deletions flushed before the session closes; the
        // wait for background reads then comes before the database is shut down.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        // Registering an empty class under each key takes the place of the installed screen, so
        // the next test does not inherit it.
        for (const QString& c : ClesCatalogueTarifs)
            TxRegistreVues::Enregistrer(c, TxClasseVue());
        SurChoisirArticle = nullptr;
        SurChoisirPlusieursArticles = nullptr;
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Catalogue ▸ Pièces, the article's row opened.
    TxVueFicheArticle* OuvrirDepuisLaListe()
    {
        QApplication::setActiveWindow(FShell.get());
        FShell->Ouvrir(QStringLiteral("CATALOGUE.ARTICLES"));
        auto* liste = qobject_cast<TxVueArticles*>(FShell->VueActive());
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // pointer. The check is an EXPECT followed by an explicit null, which the caller asserts
        // on.
        EXPECT_TRUE(liste);
        if (!liste)
            return nullptr;
        // Rows can arrive after the view opens; the search below needs them loaded.
        EXPECT_TRUE(Attendre([&] { return liste->Source()->NbLignes() >= 1; }));
        int ligne = -1;
        for (int r = 0; r < liste->Source()->NbLignes(); ++r)
            if (liste->Source()->Valeur(r, QStringLiteral("CODE")) == QStringLiteral("FILT-HUILE"))
                ligne = r;
        EXPECT_GE(ligne, 0);
        liste->OuvrirLigne(ligne);
        // The form just opened is the last in the window list. The result is null if no window is
        // open or if the last one holds another kind of form.
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheArticle*>(fenetres.last()->Fiche());
    }
    // The form is deleted later by Qt, so the deletion is forced here. The pointer is dead on
    // return, and the test assigns f again before using it.
    static void Fermer(TxVueFicheArticle* f)
    {
        f->Fermer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Finds the row by its label in column 0, so the test does not depend on how many price types
    // the model holds or on their order.
    static int LignePro(TxVueFicheArticle* f)
    {
        for (int r = 0; r < Nomme<TZov_Tableau>(f, "Tarifs")->NbLignes(); ++r)
            if (f->TarifsLire(r, 0) == QStringLiteral("Prix professionnels"))
                return r;
        return -1;
    }
    // Reduces each exception to its columns 0 and 4 joined by a bar. The test finds the customer's
    // code in this text and the price at its end.
    static QStringList Exceptions(TZov_Tableau* t)
    {
        QStringList l;
        for (int r = 0; r < t->NbLignes(); ++r)
            l << t->OnLireCellule(t, r, 0) + u'|' + t->OnLireCellule(t, r, 4);
        return l;
    }
};

TEST_F(TarifsArticleBoutEnBout, PrixSeuilEtException)
{
    TxVueFicheArticle* f = OuvrirDepuisLaListe();
    ASSERT_TRUE(f);
    int pro = LignePro(f);
    ASSERT_GE(pro, 0);
    // The expected text uses the column's own number of decimals, so the check holds whatever
    // precision is set for prices.
    const int dec = Nomme<TZov_Tableau>(f, "Tarifs")->Colonnes()[3].Decimales;
    EXPECT_EQ(f->TarifsLire(pro, 3), FormaterNombre(10.5, dec));
    QString m;
    ASSERT_TRUE(f->TarifsEcrire(pro, 3, QStringLiteral("11"), m)) << m.toStdString();
    // Should saving raise a question, it is answered no, so the test neither blocks nor accepts a
    // further change.
    SurMontrerModal = [](QDialog*) { return int(mrNo); };
    ASSERT_TRUE(f->Enregistrer());
    Fermer(f);

    f = OuvrirDepuisLaListe();
    ASSERT_TRUE(f);
    pro = LignePro(f);
    ASSERT_GE(pro, 0);
    EXPECT_EQ(f->TarifsLire(pro, 3), FormaterNombre(11, dec));

    // A threshold is written at once and leaves the form unmodified.
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    ASSERT_GE(Nomme<TZov_Tableau>(f, "Depots")->NbLignes(), 1);
    // Row 0, column 7 holds the minimum. The form is later closed without Enregistrer, so finding
    // 2 on reopening proves that this call stored it.
    ASSERT_TRUE(f->DepotsEcrire(0, 7, QStringLiteral("2"), m)) << m.toStdString();
    EXPECT_FALSE(f->Modifiee());

    // The exceptions: "Ajouter…", the customer picked, 9,90.
    ASSERT_TRUE(Nomme<TZov_Bouton>(f, "ExceptionsTarif")->isEnabled());
    QStringList lues;
    // One hook serves three nested dialogs, told apart by the names of their children. Clicking
    // Ajouter in the exceptions list opens the entry dialog and re-enters the hook, and
    // ChoisirClient re-enters it again for the chooser. The inner calls finish before Cliquer
    // returns, so the table must be read after the click to include the new row.
    SurMontrerModal = [&](QDialog* d) {
        if (auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Exceptions"))) {
            if (auto* b = d->findChild<TZov_Bouton*>(QStringLiteral("Ajouter")); b && b->isEnabled())
                b->Cliquer();
            lues = Exceptions(t);
            return int(mrCancel);
        }
        if (d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Portee"))) {
            d->findChild<TZov_Bouton*>(QStringLiteral("ChoisirClient"))->Cliquer();
            auto* prix = d->findChild<TZov_Nombre*>(QStringLiteral("Prix"));
            prix->SetValeur(9.9);
            // The change handler is called by hand so that the dialog reacts to a value set from
            // code as it would to a typed one.
            prix->OnChange(prix);
            return int(mrOk);
        }
        return int(mrOk); // the customer chooser: its first row
    };
    f->OuvrirExceptions();
    ASSERT_EQ(lues.size(), 1) << lues.join(u'\n').toStdString();
    EXPECT_TRUE(lues[0].contains(QStringLiteral("DEMO-DURAND"))) << lues[0].toStdString();
    EXPECT_TRUE(lues[0].endsWith(FormaterNombre(9.9, TxPreferences::DecimalesPrix()))) << lues[0].toStdString();
    Fermer(f);

    f = OuvrirDepuisLaListe();
    ASSERT_TRUE(f);
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    EXPECT_EQ(f->DepotsLire(0, 7), QStringLiteral("2"));
    lues.clear();
    // This time the hook only reads and cancels. The one row it finds can only be the exception
    // added through the earlier form.
    SurMontrerModal = [&](QDialog* d) {
        if (auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("Exceptions")))
            lues = Exceptions(t);
        return int(mrCancel);
    };
    f->OuvrirExceptions();
    ASSERT_EQ(lues.size(), 1);
    EXPECT_TRUE(lues[0].contains(QStringLiteral("DEMO-DURAND")));
}

} // namespace
