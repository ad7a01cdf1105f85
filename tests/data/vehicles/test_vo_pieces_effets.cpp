/*
 * Checks that saving a customer order (CDECLI) updates the stock records its lines link to, with
 * the trade's hooks installed around each test. Commande builds the order in memory,
 * P::EnregistrerValide saves and numbers it, and the stock is then read back through
 * TxParcVO::Lire or plain SQL. The tests take a vehicle from reservation to release, by a settled
 * line or a cancelled order, then check that a refused order leaves no document and no changed
 * status.
 */
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class EffetsVO : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        InstallerCrochetsVO();
    }
    void TearDown() override
    {
        // P::EnregistrerValide is not handed the hooks, so they live outside the fixture object:
        // they come out here, before the base class takes down what SetUp built first.
        RetirerCrochetsVO();
        DossierPieces::TearDown();
    }

    // Builds an unsaved order with one line per entry of parcs, so a repeated id gives two lines
    // on the same vehicle. The lines all bear the reference AA-111-AA, whichever vehicle they link
    // to; LienModule alone tells which stock record is meant.
    TxPieceVente Commande(int32_t idTiers, const QVector<int32_t>& parcs)
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("CDECLI"));
        p.IdTiers = idTiers;
        p.DatePiece = DateHeure::Depuis(2026, 12, 15);
        p.DateValidite = DateHeure();
        p.DateLivraison = DateHeure::Depuis(2026, 12, 30);
        p.ModeModule = QStringLiteral("VOVN");
        for (const int32_t parc : parcs) {
            TxLigneVente l;
            l.Reference = QStringLiteral("AA-111-AA");
            l.Libelle = QStringLiteral("Véhicule");
            l.Quantite = 1;
            l.PrixUnitaireHt = M("10000.00");
            l.LienModule = TxLienVO::Vente(parc);
            p.Lignes << l;
        }
        return p;
    }
    static QString Statut(int32_t parc)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT STATUT FROM VOVN_VEHICULES WHERE ID_VOVN = ?"),
                                          {parc}, QString());
    }
};

TEST_F(EffetsVO, CommandeReserveEtLibere)
{
    TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VO"));
    r.Statut = QStringLiteral("VENTE");
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"), r);
    TxPieceVente p = Commande(FClient, {parc});
    const qint64 id = P::EnregistrerValide(p);

    TxVehiculeParc s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"RESERVE");
    // VENTE is kept beside RESERVE, and the releases below are expected to bring it back.
    EXPECT_EQ(s.StatutAvantReservation, u"VENTE");
    EXPECT_EQ(s.IdPieceCommande, id);
    EXPECT_EQ(s.IdReserve, FClient);
    EXPECT_EQ(s.NumeroCommande, Rogner(p.Numero));
    EXPECT_FALSE(p.Numero.isEmpty());
    EXPECT_EQ(s.LivraisonPrevue, DateHeure::Depuis(2026, 12, 30));

    // Settling the line releases the vehicle; reopening it reserves again.
    TxPieceVente lu = P::Charger(id);
    lu.Lignes[0].Solde = true;
    P::EnregistrerBrouillon(lu);
    EXPECT_EQ(Statut(parc), u"VENTE");
    EXPECT_EQ(TxParcVO::Lire(parc).IdPieceCommande, 0);
    lu = P::Charger(id);
    lu.Lignes[0].Solde = false;
    P::EnregistrerBrouillon(lu);
    EXPECT_EQ(Statut(parc), u"RESERVE");

    // Cancelling the order through its follow-up releases it.
    lu = P::Charger(id);
    lu.Suivi = QStringLiteral("ANNULE");
    P::EnregistrerBrouillon(lu);
    s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, u"VENTE");
    EXPECT_EQ(s.IdReserve, 0);
    EXPECT_TRUE(s.NumeroCommande.isEmpty());
}

TEST_F(EffetsVO, ReservationALaMainDuMemeClient)
{
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"));
    // This update reserves the vehicle without noting an earlier status. The order must then
    // record VENTE and not RESERVE, or cancelling it would leave the vehicle reserved with no
    // order behind it.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_TIERS_RESERVE = ?, RESERVE_POUR = 'Dupont' "
                          "WHERE ID_VOVN = ?"),
           {FClient, parc});
    TxPieceVente p = Commande(FClient, {parc});
    const qint64 id = P::EnregistrerValide(p);
    EXPECT_EQ(TxParcVO::Lire(parc).StatutAvantReservation, u"VENTE");
    TxPieceVente lu = P::Charger(id);
    lu.Suivi = QStringLiteral("ANNULE");
    P::EnregistrerBrouillon(lu);
    EXPECT_EQ(Statut(parc), u"VENTE");
}

TEST_F(EffetsVO, RefusDefontLeDocument)
{
    const int32_t autre = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin"));
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"));
    const int32_t reserve = EnParc(QStringLiteral("BB-222-BB"));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_TIERS_RESERVE = ?, RESERVE_POUR = 'Martin' "
                          "WHERE ID_VOVN = ?"),
           {autre, reserve});
    TxPieceVente quantite = Commande(FClient, {parc});
    quantite.Lignes[0].Quantite = 2;
    // The messages quote the line's reference and not the plate in stock: the third case links to
    // BB-222-BB, yet its message says AA-111-AA, the text Commande writes.
    const struct Cas {
        TxPieceVente piece;
        QString message;
    } cas[] = {
        {Commande(FClient, {parc, parc}),
         QStringLiteral("AA-111-AA est deux fois sur ce document : une ligne par véhicule.")},
        {quantite, QStringLiteral("AA-111-AA : un véhicule se vend à l'unité, une ligne par véhicule.")},
        {Commande(FClient, {reserve}),
         QStringLiteral("AA-111-AA est réservé pour Martin. Pour le vendre à un autre client, repassez d'abord son "
                        "statut à « En vente » sur sa fiche.")},
        {Commande(FClient, {parc + 50}),
         QStringLiteral("La ligne « AA-111-AA » commande un véhicule qui n'est plus dans le parc VO/VN.")},
    };
    for (const Cas& c : cas) {
        // The save writes into the document it receives (the first test reads Numero from it),
        // hence a copy of the const case.
        TxPieceVente p = c.piece;
        try {
            P::EnregistrerValide(p);
            ADD_FAILURE() << qPrintable(c.message);
        } catch (const EZov& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
        // The count stays at 0 through the loop only if a refusal undoes the whole save, document
        // row included.
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 0) << qPrintable(c.message);
    }
    EXPECT_EQ(Statut(parc), u"PREPARATION");
    EXPECT_EQ(Statut(reserve), u"RESERVE");
}

} // namespace
