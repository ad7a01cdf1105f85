// A numbered invoice whose commit loses its answer, against the server
// through a relay that cuts the link there: once after the commit reached
// the server (its answer dropped), once before. The save says it may have
// landed, never « réessayez »; its key, asked once the server answers,
// tells which; the same save tried again never makes a second invoice. And
// a save still being committed by another workstation: the key asked
// meanwhile is not known yet, never « not saved ».
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Reconnexion.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/support/Attente.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"

#include <QCoreApplication>

using namespace zov;
using namespace zov::test;

namespace {

int FacturesNumerotees()
{
    return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL"));
}

class ReponsePerdueServeur : public ::testing::Test {
protected:
    std::unique_ptr<TxDossierParRelais> FDossier;
    int32_t FClient = 0;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FDossier = std::make_unique<TxDossierParRelais>();
        ASSERT_TRUE(FDossier->Pret());
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    }
    void TearDown() override
    {
        TxPiecesVente::DefinirAppuisTotaux({});
        FDossier.reset();
    }
    void CouperALaValidation(bool apresEnvoi) { test::CouperALaValidation(FDossier->Relais(), apresEnvoi); }
    // The save, which must lose its answer: what it says, and its key.
    TxEnregistrementEnAttente SansReponse(TxPieceVente& p)
    {
        try {
            TxPiecesVente::EnregistrerValide(p);
        } catch (const EValidationIncertaine& e) {
            EXPECT_TRUE(EstServeurPerdu(e));
            const QString dit = TxConnexion::TraduireErreurOuMessage(e);
            EXPECT_EQ(dit, TexteValidationIncertaine(true));
            EXPECT_FALSE(dit.contains(QStringLiteral("réessayez"))) << dit.toStdString();
            return e.Attente;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "autre échec : " << MessageDe(e).toStdString();
            return {};
        }
        ADD_FAILURE() << "la validation a eu sa réponse";
        return {};
    }
};

TEST_F(ReponsePerdueServeur, ValidationArriveeRetrouveeSansDouble)
{
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    // The key the editor gives the document, kept for a second try.
    p.CleEnregistrement = NouvelleCleEnregistrement();
    CouperALaValidation(true);
    const TxEnregistrementEnAttente attente = SansReponse(p);
    EXPECT_GT(FDossier->Relais()->OctetsPerdus(), 0) << "the server answered the commit; the program never heard it";
    EXPECT_EQ(attente.Table, QStringLiteral("PIECES_VENTE"));
    EXPECT_EQ(attente.ColonneId, QStringLiteral("ID_PIECE"));
    EXPECT_EQ(attente.Cle, p.CleEnregistrement);
    EXPECT_TRUE(p.Numero.isEmpty()) << "the record stays as it was";

    qint64 id = 0;
    ASSERT_EQ(IssueAuRetour(attente, id), TxIssueEnregistrement::ieFait);
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
    EXPECT_EQ(FacturesNumerotees(), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CLE_ENREGISTREMENT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}),
              p.CleEnregistrement);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id}), 2);

    // The same save tried again, its key kept: refused, never a second invoice.
    EXPECT_EQ(PhraseDe([&] { TxPiecesVente::EnregistrerValide(p); }), DejaFait);
    EXPECT_EQ(FacturesNumerotees(), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = 'FACCLI'")), 1);
}

TEST_F(ReponsePerdueServeur, CoupeeAvantLEnvoiRienNEstFait)
{
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    p.CleEnregistrement = NouvelleCleEnregistrement();
    CouperALaValidation(false);
    const TxEnregistrementEnAttente attente = SansReponse(p);
    qint64 id = 0;
    ASSERT_EQ(IssueAuRetour(attente, id), TxIssueEnregistrement::iePasFait);
    EXPECT_EQ(FacturesNumerotees(), 0);
    // Not saved: the same save goes through once, with the first number.
    TxPiecesVente::EnregistrerValide(p);
    EXPECT_EQ(FacturesNumerotees(), 1);
    EXPECT_TRUE(p.Numero.endsWith(QStringLiteral("-000001")) || p.Numero.endsWith(QStringLiteral("-1")))
        << p.Numero.toStdString();
    EXPECT_TRUE(p.CleEnregistrement.isEmpty()) << "a save that landed gives its key up";
}

// A save another workstation is still committing holds its row: the key
// asked meanwhile is not known yet (never « not saved »), then found.
class CleEnCours : public TestBase {};

TEST_P(CleEnCours, NonConnueTantQueLaValidationNEstPasFaite)
{
    TxPiecesVente::InstallerAppuisTotaux();
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
    const int32_t client = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    std::unique_ptr<TxConnexion> autre = AutrePoste();
    TxPieceVente p = PieceLibre("FACCLI", client);
    p.CleEnregistrement = NouvelleCleEnregistrement();
    const TxEnregistrementEnAttente attente{QStringLiteral("PIECES_VENTE"), QStringLiteral("ID_PIECE"), p.CleEnregistrement};
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        TxPiecesVente::EnregistrerBrouillon(p);
        EXPECT_EQ(ChercherEnregistrement(*autre, attente, id), TxIssueEnregistrement::ieInconnue);
    });
    EXPECT_EQ(ChercherEnregistrement(*autre, attente, id), TxIssueEnregistrement::ieFait);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ChercherEnregistrement(*autre, {attente.Table, attente.ColonneId, NouvelleCleEnregistrement()}, id),
              TxIssueEnregistrement::iePasFait);
    // A save rolled back leaves nothing that waits.
    TxPieceVente q = PieceLibre("FACCLI", client);
    q.CleEnregistrement = NouvelleCleEnregistrement();
    EXPECT_ANY_THROW(Connexion().DansTransaction([&] {
        TxPiecesVente::EnregistrerBrouillon(q);
        throw EZov(QStringLiteral("abandon"));
    }));
    EXPECT_EQ(ChercherEnregistrement(*autre, {attente.Table, attente.ColonneId, q.CleEnregistrement}, id),
              TxIssueEnregistrement::iePasFait);
    TxPiecesVente::DefinirAppuisTotaux({});
    autre->Fermer();
}

ZOV_INSTANCIER_MODES(CleEnCours);

} // namespace
