// The documents' credit check answered by the payments data once installed.
#include "data/documents/EncoursPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class AppuisPaiements : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        P::DefinirAppuisTotaux({}); // rates as the lines carry them
        FClient = Tiers(QStringLiteral("C1"));
        Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET ENCOURS_AUTORISE = 500, ENCOURS_DEPASSE = 'REFUSER' WHERE ID_TIERS = ?"),
               {FClient});
    }
    void TearDown() override
    {
        RetirerAppuisPaiements();
        TestBaseEmbarquee::TearDown();
    }
    TxPieceVente Facture(const char* prix) const
    {
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QStringLiteral("FACCLI");
        p.IdTiers = FClient;
        TxLigneVente l;
        l.IdArticle = 1;
        l.Reference = QStringLiteral("ART");
        l.PrixUnitaireHt = M(prix);
        p.Lignes = {l};
        return p;
    }
    int32_t FClient = 0;
};

TEST_F(AppuisPaiements, LeControleDeLEncoursEstCeluiDesReglements)
{
    EXPECT_EQ(P::ControlerEncours(Facture("1000")).Action, u"RIEN"); // nothing installed yet
    InstallerAppuisPaiements();
    const TxReponseEncours r = P::ControlerEncours(Facture("1000"));
    EXPECT_EQ(r.Action, u"REFUSER");
    EXPECT_EQ(r.Autorise, M("500"));
    EXPECT_EQ(r.Apres, M("1000"));
    EXPECT_TRUE(r.Depasse());
    EXPECT_FALSE(r.Message.isEmpty());
    EXPECT_FALSE(P::ControlerEncours(Facture("400")).Depasse());
    RetirerAppuisPaiements();
    EXPECT_EQ(P::ControlerEncours(Facture("1000")).Action, u"RIEN");
}

} // namespace
