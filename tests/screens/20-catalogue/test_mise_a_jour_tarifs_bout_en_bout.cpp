// The price screens from the running main window: Catalogue ▸ Mise à jour
// des tarifs raises one family's base prices by 10 %, which Catalogue ▸
// Pièces then shows; a stored customer's form opens « Tarifs et remises » on
// that customer.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/catalogue/Rorade.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/20-catalogue/TarifsRemises.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Choix.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/TarifsClient.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Starts the real main window over a test database seeded with three parts in two families, then
// drives the price screens by clicking as a user would. The fixture swaps modal boxes for a hook
// that stores their label texts in FBoites and answers yes, so each test can read what was asked.
// The first test prepares and applies a raise, checks the stored prices in SQL, then checks the
// text shown by the parts list. The second opens a customer form, once empty and once on a stored
// record, and follows its button to the price view. Screens must be installed before the shell
// starts.
class TarifsBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                                "VALUES ('UNITE', 'Unité', 'UNITE') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('FILTRES', 'Filtration')"));
            Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('FREINS', 'Freinage')"));
            // Three parts in two families, so that a raise on FILTRES has something to leave
            // alone. The code doubles as the label, and the price is bound twice because
            // PRIX_BASE_TTC is worked out in the SQL: 100 gives 120, 40 gives 48.
            for (const auto& [code, famille, prix] : {std::tuple{"FH-208", "FILTRES", 100}, std::tuple{"FA-208", "FILTRES", 40},
                                                      std::tuple{"PL-208", "FREINS", 50}})
                Connexion().Executer(
                    QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, PRIX_BASE_HT, PRIX_BASE_TTC, "
                                   "ACTIF) VALUES (?, ?, 'UNITE', ?, ?, ? * 1.2, TRUE)"),
                    {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(famille), prix, prix});
        });
        // Parts, as Catalogue ▸ Pièces lists them.
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES"));
        // The ids are gathered first and the query released, so that no cursor is still open on
        // ARTICLES when the loop below starts its own write transactions.
        QVector<int32_t> ids;
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ids << q->Champ(0).Entier();
        q.reset();
        for (int32_t id : std::as_const(ids)) {
            TxArticleRivura r;
            r.IdArticle = id;
            r.Nature = QStringLiteral("PIECE");
            Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
        }
        // The list is later compared as text with two decimals, such as 44,00, so the number of
        // decimals is pinned here and not left to the database.
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
        // The types and families above went in by plain SQL, so the reference lists are emptied
        // before a screen reads them.
        TxReferences::Vider();
        InstallerEcransCatalogue();
        InstallerEcransTiers();
        FSession = std::make_unique<TxSessionEssai>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // FShell without checking it again. TearDown still runs.
        ASSERT_TRUE(DemarrerShell(FShell));
        // Each box becomes one entry, its labels joined by a bar, in the order the boxes appear.
        // Answering mrYes lets a confirmation go through without a user.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
    }
    void TearDown() override
    {
        // The hook captures this, so it is dropped before the fixture goes away. The shell goes
        // next, and its deferred deletions are flushed by hand because no event loop runs here to
        // process them. The session outlives the shell, and the database is closed last, after the
        // wait for background reads.
        SurMontrerModal = nullptr;
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RetirerEcransTiers();
        FSession.reset();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        // These hooks are global, so they are cleared here to keep one test's screens from being
        // called by the next.
        SurChoisirArticle = nullptr;
        SurChoisirPlusieursArticles = nullptr;
        SurChoisirArticles = nullptr;
        SurSaisirQuantitesParGamme = nullptr;
        SurTarifsDuClient = nullptr;
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Reads the stored price straight from the table, not through a screen. An unknown code gives
    // Monnaie(), which would fail the comparisons made here.
    static Monnaie PrixHt(const char* code)
    {
        return Connexion().ScalaireDevise(QStringLiteral("SELECT PRIX_BASE_HT FROM ARTICLES WHERE CODE = ?"),
                                          {QString::fromLatin1(code)}, Monnaie());
    }
};

TEST_F(TarifsBoutEnBout, FamilleAugmenteeDeDixPourCentPuisVueDansLesPieces)
{
    QApplication::setActiveWindow(FShell.get());
    FShell->Ouvrir(QStringLiteral("CATALOGUE.MAJ_TARIFS"));
    auto* maj = qobject_cast<TxVueMajTarifs*>(FShell->VueActive());
    ASSERT_TRUE(maj);
    // The target is not chosen by the test: the net base price must be what the screen proposes on
    // opening.
    EXPECT_EQ(maj->LsCible()->Libelle(), QStringLiteral("Prix de base HT"));
    ASSERT_TRUE(maj->LsFamille()->ChoisirCode(QStringLiteral("FILTRES")));
    // The 10 acts as a percentage: 100 becomes 110 and 40 becomes 44, where a flat amount would
    // have given 50 for the second.
    maj->NbValeur()->SetValeur(10);
    maj->BtPreparer()->Cliquer();
    // Preparing lists the two FILTRES parts. PL-208 belongs to FREINS and must not appear.
    ASSERT_EQ(maj->Lignes().size(), 2);
    maj->BtAppliquer()->Cliquer();
    // One box asks before the write and one reports after it. The count is asserted, not just
    // expected, because both entries are indexed next.
    ASSERT_EQ(FBoites.size(), 2) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("2 prix vont être modifiés."))) << FBoites[0].toStdString();
    EXPECT_TRUE(FBoites[1].contains(QStringLiteral("2 prix modifiés."))) << FBoites[1].toStdString();
    EXPECT_EQ(PrixHt("FH-208"), Monnaie(110));
    EXPECT_EQ(PrixHt("FA-208"), Monnaie(44));
    EXPECT_EQ(PrixHt("PL-208"), Monnaie(50));

    FShell->Ouvrir(QStringLiteral("CATALOGUE.ARTICLES"));
    auto* pieces = qobject_cast<TxVueFichier*>(FShell->VueActive());
    ASSERT_TRUE(pieces);
    // The list may fill after the view is opened, so the test waits for its three rows before
    // reading them.
    ASSERT_TRUE(Attendre([&] { return pieces->Source()->NbLignes() == 3; })) << pieces->Source()->NbLignes();
    QStringList prix;
    for (int r = 0; r < pieces->Source()->NbLignes(); ++r)
        prix << pieces->Source()->Valeur(r, QStringLiteral("CODE")).trimmed() + u'='
                + pieces->Source()->Valeur(r, QStringLiteral("PRIX_BASE_HT"));
    // Sorting makes the check independent of the list's own row order. The expected text has a
    // non-breaking space before the euro sign, and an ordinary space would not match.
    prix.sort();
    EXPECT_EQ(prix.join(u' '), QStringLiteral("FA-208=44,00\u00A0€ FH-208=110,00\u00A0€ PL-208=50,00\u00A0€")) << prix.join(u' ').toStdString();
}

TEST_F(TarifsBoutEnBout, FicheClientOuvreSesTarifsEtRemises)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        // RETURNING hands back the generated key, which the address row needs and which the form
        // is later opened with.
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT') "
                                                    "RETURNING ID_TIERS"));
        q->Executer();
        id = q->Champ(0).Entier();
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, "
                                            "'Jean Dupont', TRUE)"),
                             {id});
    });
    QApplication::setActiveWindow(FShell.get());
    // An empty record id opens the form on a new customer.
    FShell->OuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QString(), QStringLiteral("TIERS.CLIENTS"));
    auto fenetres = TxFenetreFiche::Toutes();
    ASSERT_FALSE(fenetres.isEmpty());
    auto* fiche = qobject_cast<TxVueFicheClient*>(fenetres.last()->Fiche());
    ASSERT_TRUE(fiche);
    // A customer not yet stored has no exceptions to show.
    EXPECT_TRUE(fiche->BtnAction()->isVisible());
    EXPECT_FALSE(fiche->BtnAction()->isEnabled());
    // The first form is closed and really destroyed before the second opens, so that the last
    // window in the list is the stored customer's.
    fiche->Fermer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FShell->OuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(id), QStringLiteral("TIERS.CLIENTS"));
    fenetres = TxFenetreFiche::Toutes();
    ASSERT_FALSE(fenetres.isEmpty());
    fiche = qobject_cast<TxVueFicheClient*>(fenetres.last()->Fiche());
    ASSERT_TRUE(fiche);
    ASSERT_TRUE(fiche->BtnAction()->isEnabled());
    EXPECT_EQ(fiche->BtnAction()->Libelle(), QStringLiteral("Tarifs et remises"));
    fiche->BtnAction()->Cliquer();
    TxVueTarifsRemises* tarifs = nullptr;
    // The price view may sit in any top-level window and may come up late, so all of them are
    // searched until one holds it.
    ASSERT_TRUE(Attendre([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = w->findChild<TxVueTarifsRemises*>())
                tarifs = t;
        return tarifs != nullptr;
    }));
    // The customer's id travels through this static member. Back at 0, it shows that the request
    // was used up and cannot preselect the same customer at a later opening.
    EXPECT_EQ(TxVueTarifsRemises::IdClientEnAttente, 0);
    EXPECT_EQ(tarifs->LsClient()->DonneeCourante(), id);
    EXPECT_EQ(tarifs->LsClient()->Libelle(), QStringLiteral("Jean Dupont"));
    EXPECT_TRUE(tarifs->CaAussi()->Coche());
    fiche->Fermer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
