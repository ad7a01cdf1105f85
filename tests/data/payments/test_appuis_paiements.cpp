// The documents' credit check answered by the payments data once installed.
#include "data/documents/EncoursPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Gives each test a customer with a limit of 500 whose overrun is refused, and starts without the
// payments data installed.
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
        // What a test installed is held outside the fixture and would carry over to the next test,
        // so it is removed even when an assertion stopped the test early.
        RetirerAppuisPaiements();
        TestBaseEmbarquee::TearDown();
    }
    // An unsaved invoice of one line. With no quantity or rate set, its total is the price itself,
    // as the expected 1000 below shows.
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

// The check is asked before, during and after the installation, so the answer can only come from
// the payments data.
TEST_F(AppuisPaiements, LeControleDeLEncoursEstCeluiDesReglements)
{
    EXPECT_EQ(P::ControlerEncours(Facture("1000")).Action, u"RIEN"); // nothing installed yet
    InstallerAppuisPaiements();
    const TxReponseEncours r = P::ControlerEncours(Facture("1000"));
    EXPECT_EQ(r.Action, u"REFUSER");
    EXPECT_EQ(r.Autorise, M("500"));
    // Nothing is owed yet, so the balance after the invoice is the 1000 of the invoice alone,
    // against 500 allowed.
    EXPECT_EQ(r.Apres, M("1000"));
    EXPECT_TRUE(r.Depasse());
    EXPECT_FALSE(r.Message.isEmpty());
    // The invoice of 1000 was only checked, not saved, so it does not count here: 400 stays under
    // 500.
    EXPECT_FALSE(P::ControlerEncours(Facture("400")).Depasse());
    RetirerAppuisPaiements();
    EXPECT_EQ(P::ControlerEncours(Facture("1000")).Action, u"RIEN");
}

// A validated invoice writes its instalment rows only through the payments
// data; cancelling it removes them.
TEST_F(AppuisPaiements, LaValidationEcritLesEcheancesDuDocument)
{
    Terme(QStringLiteral("T3070"), {{30, 30, false, 0}, {70, 60, false, 0}});
    // A second customer, because the one from SetUp refuses anything over its limit; this one is
    // given none.
    const int32_t client = Tiers(QStringLiteral("C2"));
    // Builds a new document on each call, so the two saves below differ only in whether the
    // payments data is installed.
    auto facture = [&] {
        TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
        p.IdTiers = client;
        p.DatePiece = J(2026, 12, 1);
        p.ModeReglement = QStringLiteral("T3070");
        TxLigneVente l;
        l.Reference = QStringLiteral("MO");
        l.Libelle = QStringLiteral("Main-d'oeuvre");
        l.Quantite = 1;
        l.PrixUnitaireHt = M("100.00");
        p.Lignes = {l};
        return p;
    };
    const QString nb = QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?");
    // The join repeats the document's net on each instalment row; MAX brings it back to one value,
    // as the aggregate query requires. A result of 0 means the instalments add up to the net.
    const QString somme = QStringLiteral("SELECT SUM(MONTANT) - MAX(P.NET_A_PAYER) FROM PIECES_VENTE_ECHEANCES E "
                                         "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE WHERE E.ID_PIECE = ?");

    TxPieceVente sans = facture();
    const qint64 idSans = P::EnregistrerValide(sans);
    EXPECT_EQ(Connexion().ScalaireEntier(nb, {idSans}, -1), 0); // nothing installed: no rows

    InstallerAppuisPaiements();
    TxPieceVente p = facture();
    const qint64 id = P::EnregistrerValide(p);
    // The term has two lines, 30 and 70 percent, hence two rows.
    EXPECT_EQ(Connexion().ScalaireEntier(nb, {id}, -1), 2);
    EXPECT_EQ(Connexion().ScalaireEntier(somme, {id}, -1), 0);
}

} // namespace
