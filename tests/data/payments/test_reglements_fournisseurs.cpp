// Supplier payments: the twin of the customer side without chain or payer:
// natures and signs, no cash box by default, freezing gestures, deletion
// that never steps the counter back, cancellation frozen at once.
#include "core/Connexion.h"
#include "data/payments/Banques.h"
#include "data/payments/EtapesReglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Checks that supplier payments are saved with the right nature, sign, number and bank, and that
// freezing, cancelling, deleting and settling old instalments follow their rules. The fixture
// creates one supplier, and its two helpers write a payment through the data class and an
// instalment straight into the table. The tests then read payments and instalments back by id.
// Payment numbers follow the order of the saves, so adding a payment in the middle of a test
// shifts the numbers expected after it.
class ReglementsFournisseurs : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FFournisseur = Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR"));
    }
    qint64 Payer(const char* montant, const QVector<TxPose>& poses = {}, const QString& nature = {})
    {
        TxReglement r = TxReglementsFournisseurs::Nouveau(FFournisseur);
        r.Montant = M(montant);
        // Null and empty differ here: a null nature keeps the one Nouveau proposes, while an
        // empty, non-null string is passed on to Enregistrer, which has to choose one itself.
        if (!nature.isNull())
            r.Nature = nature;
        return TxReglementsFournisseurs::Enregistrer(r, poses);
    }
    qint64 Echeance(const char* montant, const QString& type = QStringLiteral("FACFOU"))
    {
        TxEnTete e;
        e.Type = type;
        e.Numero = QStringLiteral("FF-%1").arg(++FNumero);
        e.Net = montant;
        e.IdTiers = FFournisseur;
        const qint64 piece = Piece(e);
        Ecrire(QStringLiteral("INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, MONTANT) VALUES (?, 1, ?, ?)"),
               {QVariant::fromValue<qlonglong>(piece), FFournisseur, QVariant::fromValue(M(montant))});
        // The insert returns no id, so the highest one is taken as that of the row just written;
        // this holds while nothing else inserts instalments.
        return financier::ScalaireEntier64(QStringLiteral("SELECT MAX(ID_ECHEANCE) FROM PIECES_ACHAT_ECHEANCES"), {}, 0);
    }
    int32_t FFournisseur = 0;
    int FNumero = 0;
};

TEST_F(ReglementsFournisseurs, NaturesSignesEtBanqueProposee)
{
    TxBanque caisse = TxBanques::Nouveau();
    caisse.Code = QStringLiteral("CAISSE");
    caisse.Libelle = QStringLiteral("Caisse");
    caisse.Caisse = true;
    caisse.ParDefaut = true;
    TxBanques::Enregistrer(caisse);
    // The only bank so far is a cash box, and even marked as default it is not proposed: 0 stands
    // for no bank.
    EXPECT_EQ(TxReglementsFournisseurs::Nouveau(FFournisseur).IdBanque, 0);
    TxBanque banque = TxBanques::Nouveau();
    banque.Code = QStringLiteral("BQ");
    banque.Libelle = QStringLiteral("Banque");
    TxBanques::Enregistrer(banque);
    EXPECT_EQ(TxReglementsFournisseurs::Nouveau(FFournisseur).IdBanque, banque.Id);

    // QString("") is empty but not null, so this payment really reaches Enregistrer without a
    // nature and must come back as DECAISSEMENT.
    const qint64 id = Payer("40", {}, QString(""));
    EXPECT_EQ(TxReglementsFournisseurs::Lire(id).Nature, u"DECAISSEMENT");
    EXPECT_EQ(TxReglementsFournisseurs::Lire(id).Numero, u"RGF-000001");
    EXPECT_EQ(Refus([&] { Payer("0"); }), u"Un paiement est un montant positif.");
    EXPECT_EQ(Refus([&] { Payer("5", {}, QStringLiteral("REMBOURSEMENT")); }),
              u"Un remboursement du fournisseur est un montant négatif : ce qu'il nous rend.");
    const qint64 e = Echeance("70");
    TxReglement reprise = TxReglementsFournisseurs::Nouveau(FFournisseur);
    // Written in lower case on purpose: the nature is read back in capitals. A REPRISE also drops
    // the bank proposed by Nouveau and has no means of payment.
    reprise.Nature = QStringLiteral("reprise");
    reprise.Montant = M("70");
    TxReglementsFournisseurs::Enregistrer(reprise, {TxPose::De(e, M("70"))});
    const TxReglement lu = TxReglementsFournisseurs::Lire(reprise.Id);
    EXPECT_EQ(lu.Nature, u"REPRISE");
    EXPECT_EQ(lu.IdBanque, 0);
    EXPECT_TRUE(lu.Moyen.isEmpty());
    EXPECT_TRUE(TxEcheancierFournisseurs::Lire(e).Soldee());
    // The 70 of the REPRISE is wholly placed on the instalment, so the only credit left is the
    // first payment of 40, which was placed on nothing.
    EXPECT_EQ(TxReglementsFournisseurs::Credit(FFournisseur), M("40"));
}

TEST_F(ReglementsFournisseurs, FigerAnnulerEtSupprimer)
{
    const qint64 a = Payer("100");
    const qint64 b = Payer("50");
    EXPECT_EQ(Refus([&] { TxReglementsFournisseurs::Figer({a}, QStringLiteral("PRELEVEMENT")); }), u"Geste inconnu : PRELEVEMENT.");
    EXPECT_EQ(TxReglementsFournisseurs::Figer({a}, QStringLiteral("VIREMENT")), 1);
    // Transferred to the accounts afterwards: the gesture moves, nothing is counted.
    EXPECT_EQ(TxReglementsFournisseurs::Figer({a}, QStringLiteral("COMPTABILITE")), 0);
    EXPECT_EQ(TxReglementsFournisseurs::Lire(a).GesteValidation, u"COMPTABILITE");
    EXPECT_EQ(Refus([&] { TxReglementsFournisseurs::Supprimer(a); }),
              u"Le règlement RGF-000001 est remis en banque ou transféré en comptabilité : il ne se supprime pas, il s'annule.");
    // Cancelling and deleting exclude each other: a frozen payment can only be cancelled, one that
    // is not frozen can only be changed or deleted.
    EXPECT_EQ(Refus([&] { TxReglementsFournisseurs::Annuler(b, {}, {}); }),
              u"Le règlement RGF-000002 n'est ni remis en banque ni transféré : il se modifie ou se supprime.");
    const qint64 annulation = TxReglementsFournisseurs::Annuler(a, QStringLiteral("virement rejeté"), {});
    const TxReglement c = TxReglementsFournisseurs::Lire(annulation);
    EXPECT_EQ(c.Montant, M("-100"));
    EXPECT_EQ(c.GesteValidation, u"ANNULATION");
    // The reversal is born frozen with its own gesture, and unlike VIREMENT above, ANNULATION is
    // not overwritten by a later transfer.
    EXPECT_EQ(TxReglementsFournisseurs::Figer({annulation}, QStringLiteral("COMPTABILITE")), 0);
    EXPECT_EQ(TxReglementsFournisseurs::Lire(annulation).GesteValidation, u"ANNULATION");
    EXPECT_EQ(Refus([&] { TxReglementsFournisseurs::Annuler(a, {}, {}); }), u"Le règlement RGF-000001 est déjà annulé.");

    // The last number is removed and the counter stays: the next one follows.
    const qint64 dernier = Payer("10");
    TxReglementsFournisseurs::Supprimer(dernier);
    // Reading a deleted payment does not throw; it gives back an object whose Existant is false.
    EXPECT_FALSE(TxReglementsFournisseurs::Lire(dernier).Existant);
    // Numbers used so far: 1 and 2 for the two payments, 3 for the cancellation, 4 for the deleted
    // one, hence 5 here.
    EXPECT_EQ(TxReglementsFournisseurs::Lire(Payer("11")).Numero, u"RGF-000005");
}

TEST_F(ReglementsFournisseurs, LeSoldeDeLHistoriqueNeCompensePas)
{
    const qint64 f = Echeance("100");
    const qint64 a = Echeance("-100", QStringLiteral("AVOFOU"));
    // The invoice of 100 and the credit note of -100 add up to zero, yet neither is settled by the
    // other.
    EXPECT_EQ(TxReglementsFournisseurs::SolderHistorique({f, a}), 0);
    EXPECT_FALSE(TxEcheancierFournisseurs::Lire(f).Soldee());
    const qint64 g = Echeance("30");
    // The same instalment given twice is settled and counted once.
    EXPECT_EQ(TxReglementsFournisseurs::SolderHistorique({g, g}), 1);
    EXPECT_TRUE(TxEcheancierFournisseurs::Lire(g).Soldee());
}

} // namespace
