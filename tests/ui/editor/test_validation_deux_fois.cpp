// A stock entry validated, its answer dropped once the commit has reached
// the test server (through a relay), then validated again by the person with
// the same form: right away while the server is away, the moment it is back,
// or once the form said what became of the first. Two hundred times, each
// way in turn: one document per entry, the stock moved once each, never a
// second document under a new key.
#include "core/EnregistrementIncertain.h"
#include "core/Reconnexion.h"
#include "data/catalogue/Depots.h"
#include "data/lists/LectureFond.h"
#include "screens/21-stock/FichePieceStock.h"
#include "tests/support/Attente.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/foundation/Dates.h"

#include <QCoreApplication>

using namespace zov;
using namespace zov::test;

namespace {

class ValidationDeuxFoisServeur : public ::testing::Test, public DossierEditeur {
protected:
    std::unique_ptr<TxRelaisServeur> FRelais;
    int32_t FDepot = 0;
    int32_t FArticle = 0;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FRelais = std::make_unique<TxRelaisServeur>();
        ASSERT_TRUE(FRelais->Pret());
        Preparer(ModeBase::Serveur);
        LectureFondActive = false;
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxPreferences::Ecrire(QStringLiteral("STOCK.APRES_VALIDATION"), QStringLiteral("RESTER"));
        TxPreferences::Ecrire(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("NON"));
        FDepot = TxDepots::Principal();
        FArticle = HuileEnStock(FDepot, 20, DateHeure::Maintenant());
    }
    void TearDown() override
    {
        SurAvantValidation = nullptr;
        if (!FRelais)
            return;
        Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
        FFenetre.reset();
        ForcerZoneDeTravail(QRect());
        Finir();
        FRelais.reset();
    }
    TxVueFichePieceStock* NouvelleEntree()
    {
        auto* f = new TxVueFichePieceStock;
        f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 800);
        FFenetre->Montrer(f);
        f->Ouvrir(QStringLiteral("TYPE:ENTSTK"));
        QString m;
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("5"), m)) << m.toStdString();
        return f;
    }
    double Stock() const
    {
        return Connexion().ScalaireReel(
            QStringLiteral("SELECT COALESCE(SUM(STOCK_PHYSIQUE), 0) FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ?"),
            {FArticle, FDepot}, -1);
    }
    static int Entrees() { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'")); }
    static bool Revenu() { return !TxReconnexion::Perdue(Connexion()); }
};

TEST_F(ValidationDeuxFoisServeur, DeuxCentsFoisJamaisDeDouble)
{
    constexpr int Tours = 200;
    int incertaines = 0;
    for (int i = 0; i < Tours; ++i) {
        SCOPED_TRACE(i);
        TxVueFichePieceStock* f = NouvelleEntree();
        const int avant = Entrees();
        FMessages.clear();
        CouperALaValidation(*FRelais, true, 60);
        f->Enregistrer();
        if (f->EnregistrementEnAttente())
            ++incertaines;
        // Pressed again: by its key (F2), its button being grey.
        const auto presser = [this, f] {
            FReponses = {QStringLiteral("Oui"), QStringLiteral("Oui")};
            int touche = Qt::Key_F2;
            f->TraiterTouche(touche, Qt::NoModifier);
        };
        switch (i % 3) {
        case 0:
            // While the server is away.
            presser();
            break;
        case 1:
            // As soon as it answers, before the form's own lookup.
            TxReconnexion::Relancer();
            ASSERT_TRUE(Attendre(Revenu, 30000, 1));
            presser();
            break;
        default:
            // Once the form said what became of the first.
            TxReconnexion::Relancer();
            ASSERT_TRUE(Attendre([f] { return !f->EnregistrementEnAttente(); }, 60000, 5));
            presser();
            break;
        }
        TxReconnexion::Relancer();
        ASSERT_TRUE(Attendre(Revenu, 30000, 5));
        ASSERT_TRUE(Attendre([f] { return !f->EnregistrementEnAttente(); }, 60000, 5));
        presser();
        QCoreApplication::processEvents();
        ASSERT_EQ(Entrees(), avant + 1) << FMessages.join(QStringLiteral(" / ")).toStdString();
        ASSERT_DOUBLE_EQ(Stock(), 20 + 5.0 * (i + 1));
        FFenetre.reset();
    }
    EXPECT_GT(incertaines, Tours / 2) << "the commits whose answer the relay dropped";
    EXPECT_EQ(Entrees(), Tours);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(DISTINCT NUMERO) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'")), Tours);
}

} // namespace
