// Two workstations, each a process of its own on the test server, validate
// documents of one series at the same time: the series is held by one save
// at a time, the other waits briefly for it instead of failing, and the
// numbers stay unique and without a gap.
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Compteurs.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <iostream>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

constexpr int ParPoste = 200;
constexpr int LignesParPiece = 10;

class NumerotationDeuxPostes : public TestBaseVentes {
protected:
    void SetUp() override
    {
        TestBaseVentes::SetUp();
        if (IsSkipped())
            return;
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    }
    void TearDown() override
    {
        TestBaseVentes::TearDown();
    }

    // The same documents as the other workstation's (ZovRivura-poste-test).
    TxPieceVente Piece() const
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
        p.IdTiers = FClient;
        for (int k = 1; k <= LignesParPiece; ++k) {
            TxLigneVente l;
            l.Reference = QStringLiteral("REF%1").arg(k);
            l.Libelle = QStringLiteral("Ligne %1").arg(k);
            l.Quantite = k;
            l.PrixUnitaireHt = M("10.00");
            p.Lignes << l;
        }
        return p;
    }

    int32_t FClient = 0;
};

TEST_P(NumerotationDeuxPostes, DeuxProcessusValidentDansUneSerieSansPresqueAucunRefus)
{
    PosteDeTest autre(FBase->Chemin());
    ASSERT_TRUE(autre.Demarre());
    // Its connection opened and its units loaded before both start.
    ASSERT_TRUE(autre.Commande(QStringLiteral("valider-pieces FACCLI %1 0 0 %2").arg(FClient).arg(FBase->Chemin()))
                    .startsWith(u"OK 0 0"));

    autre.Envoyer(QStringLiteral("valider-pieces FACCLI %1 %2 %3 %4")
                      .arg(FClient)
                      .arg(ParPoste)
                      .arg(LignesParPiece)
                      .arg(FBase->Chemin()));
    int valides = 0;
    QStringList refusIci;
    for (int i = 0; i < ParPoste; ++i) {
        TxPieceVente p = Piece();
        try {
            P::EnregistrerValide(p);
            ++valides;
        } catch (const std::exception& e) {
            refusIci << TxConnexion::TraduireErreurOuMessage(e);
        }
    }
    const QString reponse = autre.Reponse(600000);
    const QStringList r = reponse.split(u' ');
    ASSERT_EQ(r.value(0), u"OK") << reponse.toStdString();
    const int validesAilleurs = r.value(1).toInt();
    const int refusAilleurs = r.value(2).toInt();
    ASSERT_EQ(validesAilleurs + refusAilleurs, ParPoste) << reponse.toStdString();

    const int refus = int(refusIci.size()) + refusAilleurs;
    const double taux = 100.0 * refus / (2 * ParPoste);
    std::cout << "Validations refusées : " << refus << " sur " << 2 * ParPoste << " (" << taux << " %)" << std::endl;
    RecordProperty("refus", refus);
    EXPECT_LT(taux, 5.0);
    // A refusal is the numbering's own, in French, never the engine's.
    for (const QString& m : refusIci)
        EXPECT_EQ(m, TxCompteurs::MessageSerieOccupee());
    if (refusAilleurs > 0)
        EXPECT_TRUE(reponse.endsWith(TxCompteurs::MessageSerieOccupee())) << reponse.toStdString();

    // Every validated document has its own number, 1 to N without a gap.
    const int total = valides + validesAilleurs;
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL")),
              total);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(DISTINCT NUMERO) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), total);
    EXPECT_EQ(Compte(QStringLiteral("SELECT MIN(CAST(SUBSTRING(NUMERO FROM 4) AS INTEGER)) FROM PIECES_VENTE "
                                    "WHERE TYPE_PIECE = 'FACCLI'")),
              1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT MAX(CAST(SUBSTRING(NUMERO FROM 4) AS INTEGER)) FROM PIECES_VENTE "
                                    "WHERE TYPE_PIECE = 'FACCLI'")),
              total);
    EXPECT_EQ(TxCompteurs::ValeurSerie(QStringLiteral("FACCLI"), QStringLiteral("FA")), total);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), total);
}

INSTANTIATE_TEST_SUITE_P(Serveur, NumerotationDeuxPostes, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
