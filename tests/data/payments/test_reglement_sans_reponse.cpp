// A customer payment whose commit loses its answer, against the server
// through a relay that drops the answer once the commit has reached it: the
// save says it may have landed, its key tells it did, and the same save
// tried again never makes a second payment.
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "data/payments/Reglements.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/support/ReponsePerdue.h"

using namespace zov;
using namespace zov::test;

namespace {

class ReglementSansReponseServeur : public ::testing::Test {
protected:
    std::unique_ptr<TxDossierParRelais> FDossier;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FDossier = std::make_unique<TxDossierParRelais>();
        ASSERT_TRUE(FDossier->Pret());
    }
    void TearDown() override { FDossier.reset(); }
};

TEST_F(ReglementSansReponseServeur, EnregistreUneSeuleFois)
{
    TxReglement r = TxReglements::Nouveau(Tiers(QStringLiteral("C1")));
    r.Montant = M("42");
    r.CleEnregistrement = NouvelleCleEnregistrement();
    CouperALaValidation(FDossier->Relais(), true);
    TxEnregistrementEnAttente attente;
    try {
        TxReglements::Enregistrer(r, {});
        ADD_FAILURE() << "la validation a eu sa réponse";
    } catch (const EValidationIncertaine& e) {
        attente = e.Attente;
        EXPECT_EQ(TxConnexion::TraduireErreurOuMessage(e).Texte(), TexteValidationIncertaine(true));
    }
    EXPECT_EQ(attente.Table, QStringLiteral("REGLEMENTS_CLIENTS"));
    EXPECT_EQ(attente.Cle, r.CleEnregistrement);
    EXPECT_FALSE(r.Existant);
    qint64 id = 0;
    ASSERT_EQ(IssueAuRetour(attente, id), TxIssueEnregistrement::ieFait);
    EXPECT_EQ(TxReglements::Lire(id).Numero, QStringLiteral("RC-000001"));
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 1);
    // Tried again, its key kept: refused, the count as it was.
    EXPECT_EQ(PhraseDe([&] { TxReglements::Enregistrer(r, {}); }), DejaFait);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 1);
}

} // namespace
