// VAT on receipts: the service shares of a document (goods, free lines,
// article types, deposits deducted) and the rebuilt table, with cents
// rounded half to even and refunds negative.
#include "core/Connexion.h"
#include "data/documents/Ventes.h"
#include "data/payments/EncaissementsFe.h"
#include "data/payments/TvaEncaissements.h"
#include "tests/data/payments/EncaissementsDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Each test gets its own client and two articles, one whose nature is a service and one whose
// nature is goods. The usual path is Facture, which returns an instalment, then Payer, which
// settles it, then Calculer, and last Lignes to read the table back.
class TvaEncaissements : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FClient = Tiers(QStringLiteral("C1"));
        FService = ArticleDeNature(QStringLiteral("SERVICE"));
        FBien = ArticleDeNature(QStringLiteral("BIEN"));
    }
    // A document of its own number; its instalment of the net to pay.
    qint64 Facture(const QVector<TxLigneEcrite>& lignes, const QString& type = QStringLiteral("FACCLI"), qint64* piece = nullptr)
    {
        TxEnTete e;
        e.Type = type;
        // The counter is shared by all types and restarts with each test, since each one runs on a
        // new fixture object: a first FACCLI is FA-0001, and an ACOCLI written right after it is
        // AC-0002.
        e.Numero = QStringLiteral("%1-%2").arg(type.left(2)).arg(++FNumero, 4, 10, QChar(u'0'));
        e.IdTiers = FClient;
        const qint64 id = Document(e, lignes);
        if (piece)
            *piece = id;
        // The amount is read back from the stored document rather than worked out here, so the
        // instalment covers the net to pay, VAT included.
        return EcheanceDe(id, FClient, Connexion().ScalaireDevise(QStringLiteral("SELECT NET_A_PAYER FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                                   {Id64(id)}, {}));
    }
    // The payment is applied in full to the one instalment, so its amount and the amount applied
    // are equal; a refund passes a negative amount.
    qint64 Payer(qint64 echeance, const char* montant, const QString& nature = QStringLiteral("ENCAISSEMENT"))
    {
        TxReglementEcrit r;
        r.Montant = montant;
        r.IdTiers = FClient;
        r.Nature = nature;
        const qint64 id = ReglementEcrit(r);
        Poser(id, echeance, montant);
        return id;
    }
    struct TxLigneTva {
        double Taux;
        Monnaie Base;
        Monnaie Tva;
        Monnaie Ttc;
    };
    static QVector<TxLigneTva> Lignes()
    {
        QVector<TxLigneTva> r;
        // Sorting by ID_LIGNE gives the rows in the order they were written, which the tests rely
        // on when they index them.
        auto q = Connexion().Requete(QStringLiteral("SELECT TAUX, BASE_HT, TVA, TTC FROM TVA_ENCAISSEMENTS ORDER BY ID_LIGNE"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            r.push_back({q->Champ(0).Double(), q->Champ(1).Devise(), q->Champ(2).Devise(), q->Champ(3).Devise()});
        return r;
    }

    int32_t FClient = 0;
    int32_t FService = 0;
    int32_t FBien = 0;
    int FNumero = 0;
};

TEST_F(TvaEncaissements, UneFactureDeServicesPayeeEnEntier)
{
    // The spaces around the name are deliberate: the table is expected to hold it trimmed.
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ' Martin SA ', TRUE)"), {FClient});
    const qint64 e = Facture({{"100", 20, FService}});
    const qint64 r = Payer(e, "120");
    // Calculer returns the number of rows in the rebuilt table: one payment at one rate gives 1.
    EXPECT_EQ(TxTvaEncaissements::Calculer(), 1);
    const QVector<TxLigneTva> l = Lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l[0].Taux, 20);
    EXPECT_EQ(l[0].Ttc, M("120"));
    EXPECT_EQ(l[0].Base, M("100"));
    EXPECT_EQ(l[0].Tva, M("20"));
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_REGLEMENT, NATURE, CODE_CLIENT, NOM_CLIENT, PIECE, POSE FROM TVA_ENCAISSEMENTS"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ("ID_REGLEMENT").Entier64(), r);
    EXPECT_EQ(q->Champ("NATURE").Texte(), u"ENCAISSEMENT");
    EXPECT_EQ(q->Champ("CODE_CLIENT").Texte(), u"C1");
    EXPECT_EQ(q->Champ("NOM_CLIENT").Texte(), u"Martin SA");
    // The document is shown by the label of its type and then its number, which is FA-0001 because
    // it is the test's first document.
    EXPECT_EQ(q->Champ("PIECE").Texte(), TxPiecesVente::LibelleType(QStringLiteral("FACCLI")) + QStringLiteral(" FA-0001"));
    EXPECT_EQ(q->Champ("POSE").Devise(), M("120"));
    q->Fermer();
    // Rebuilt whole, never added to.
    EXPECT_EQ(TxTvaEncaissements::Calculer(), 1);
    EXPECT_EQ(Lignes().size(), 1);
}

// Many payments: each row written as it was computed, in the order of the
// payments, whether it went with others in one statement or alone.
TEST_F(TvaEncaissements, DesDizainesDePaiementsDonnentLeursLignesDansLeurOrdre)
{
    QVector<qint64> reglements;
    for (int i = 0; i < 45; ++i) {
        // Net to pay is 100 + 20 at 20 % and 50 + 5 at 10 %, so 175; each payment gives two rows,
        // and 45 of them give 90.
        const qint64 e = Facture({{"100", 20, FService}, {"50", 10, FService}});
        reglements << Payer(e, "175");
    }
    EXPECT_EQ(TxTvaEncaissements::Calculer(), 90);
    QVector<qint64> lus;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_REGLEMENT, TAUX, TTC, NOM_CLIENT FROM TVA_ENCAISSEMENTS ORDER BY ID_LIGNE"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        // A payment's two rows must be adjacent. Only consecutive repeats are collapsed, so rows
        // mixed between two payments would make an id appear twice and fail the comparison below.
        if (lus.isEmpty() || lus.last() != q->Champ(0).Entier64())
            lus << q->Champ(0).Entier64();
        const double taux = q->Champ(1).Double();
        EXPECT_EQ(q->Champ(2).Devise(), taux == 20 ? M("120") : M("55")) << taux;
        // No billing address is written in this test, and the expected name is then C1.
        EXPECT_EQ(q->Champ(3).Texte(), u"C1");
    }
    q->Fermer();
    EXPECT_EQ(lus, reglements);
}

TEST_F(TvaEncaissements, SeuleLaPartDesServicesCompte)
{
    // When the article has no nature its type decides: PRESTATION counts as a service, ARTICLE
    // does not.
    const int32_t prestation = ArticleDeNature(QString(), QStringLiteral("PRESTATION"));
    const int32_t sansNature = ArticleDeNature(QString(), QStringLiteral("ARTICLE"));
    struct Cas {
        const char* Quoi;
        QVector<TxLigneEcrite> Lignes;
        const char* Paye;
        QVector<const char*> Ttc; // one row per rate, in order
    };
    // A payment is shared in proportion to the tax-inclusive amounts, then the goods' share is
    // dropped. In the last case 340 is 120 + 110 + 110, and the goods' 110 leaves 120 at 20 % and
    // 110 at 10 %. A line with article 0 is a free line and counts as a service.
    const Cas cas[] = {
        {"marchandises seules", {{"100", 20, FBien}}, "120", {}},
        {"moitié services", {{"50", 20, FService}, {"50", 20, FBien}}, "120", {"60"}},
        {"ligne libre", {{"100", 20, 0}}, "120", {"120"}},
        {"prestation sans nature", {{"100", 20, prestation}, {"100", 20, sansNature}}, "240", {"120"}},
        {"deux taux", {{"100", 20, FService}, {"100", 10, FService}, {"100", 10, FBien}}, "340", {"120", "110"}},
    };
    for (const Cas& k : cas) {
        // Documents of earlier cases stay, but without their payments they give no rows, so the
        // table holds this case alone.
        Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS"));
        Payer(Facture(k.Lignes), k.Paye);
        TxTvaEncaissements::Calculer();
        const QVector<TxLigneTva> l = Lignes();
        ASSERT_EQ(l.size(), k.Ttc.size()) << k.Quoi;
        for (qsizetype i = 0; i < l.size(); ++i)
            EXPECT_EQ(l[i].Ttc, M(k.Ttc[i])) << k.Quoi;
    }
    qint64 marchandises = 0;
    qint64 services = 0;
    Facture({{"100", 20, FBien}}, QStringLiteral("FACCLI"), &marchandises);
    Facture({{"10", 20, FBien}, {"10", 20, 0}}, QStringLiteral("FACCLI"), &services);
    EXPECT_FALSE(TxEncaissementsFe::PorteDesServices(marchandises));
    // One service line is enough, here the free one beside the goods; an unknown document answers
    // false.
    EXPECT_TRUE(TxEncaissementsFe::PorteDesServices(services));
    EXPECT_FALSE(TxEncaissementsFe::PorteDesServices(987654321));
}

TEST_F(TvaEncaissements, LesCentimesVontAuPairLeplusProche)
{
    const qint64 e = Facture({{"1000", 20, FService}});
    for (const char* m : {"0.005", "0.015", "0.025"})
        Payer(e, m);
    // Three payments give two rows: 0.005 rounds to 0.00 and writes nothing, while 0.015 and 0.025
    // both round to 0.02.
    EXPECT_EQ(TxTvaEncaissements::Calculer(), 2);
    const QVector<TxLigneTva> l = Lignes();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Ttc, M("0.02"));
    EXPECT_EQ(l[1].Ttc, M("0.02"));
    // Base and VAT must still add up to the rounded total, so they cannot drift apart by a cent.
    EXPECT_EQ(l[0].Base + l[0].Tva, l[0].Ttc);
    struct Cas {
        const char* Entree;
        const char* Sortie;
    };
    // Only an exact half goes to the even cent: 1.0051 is just above the half and rises to 1.01.
    // Negative amounts mirror positive ones.
    for (const Cas& k : {Cas{"0.005", "0"}, Cas{"0.015", "0.02"}, Cas{"0.025", "0.02"}, Cas{"-0.015", "-0.02"}, Cas{"1.0051", "1.01"}})
        EXPECT_EQ(TxTvaEncaissements::Centimes(M(k.Entree)), M(k.Sortie)) << k.Entree;
}

TEST_F(TvaEncaissements, UnAcompteDeduitRetireSesTauxDeLaFacture)
{
    qint64 finale = 0;
    const qint64 e = Facture({{"100", 20, FService}, {"100", 10, FService}}, QStringLiteral("FACCLI"), &finale);
    qint64 acompte = 0;
    Facture({{"150", 20, FService}}, QStringLiteral("ACOCLI"), &acompte);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_DEDUITE_PAR = ? WHERE ID_PIECE = ?"), {Id64(finale), Id64(acompte)});
    // The deposit covers the 20 % rate entirely: that rate never goes below zero.
    const QVector<TxPartTaux> parts = TxTvaEncaissements::PartsDeTaux(finale, TxTvaEncaissements::NaturesDuDocument(finale));
    // The deposit of 150 at 20 % exceeds the invoice's 100 at that rate. The rate stays in the
    // list with fraction 0, and the 10 % rate carries the whole remainder.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_DOUBLE_EQ(parts[0].Fraction, 0);
    EXPECT_DOUBLE_EQ(parts[1].Taux, 10);
    EXPECT_DOUBLE_EQ(parts[1].Fraction, 1);
    Payer(e, "110");
    // The rate with fraction 0 writes no row, so the 110 paid falls entirely at 10 %: base 100,
    // VAT 10.
    EXPECT_EQ(TxTvaEncaissements::Calculer(), 1);
    const QVector<TxLigneTva> l = Lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l[0].Taux, 10);
    EXPECT_EQ(l[0].Ttc, M("110"));
    EXPECT_EQ(l[0].Base, M("100"));
}

TEST_F(TvaEncaissements, UnRemboursementEstNegatifLesAutresNaturesNeComptentPas)
{
    const qint64 avoir = Facture({{"-50", 20, FService}}, QStringLiteral("AVOCLI"));
    Payer(avoir, "-60", QStringLiteral("REMBOURSEMENT"));
    const qint64 e = Facture({{"100", 20, FService}});
    Payer(e, "10", QStringLiteral("ECART"));
    Payer(e, "10", QStringLiteral("REPRISE"));
    const qint64 supprime = Payer(e, "10");
    // The payment stays in its table with a deletion date, and that date alone must exclude it.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET SUPPRIME_LE = CURRENT_TIMESTAMP WHERE ID_REGLEMENT = ?"), {Id64(supprime)});
    // Of the four payments only the refund counts: -60 at 20 % splits into -50 and -10, keeping
    // its sign throughout.
    EXPECT_EQ(TxTvaEncaissements::Calculer(), 1);
    const QVector<TxLigneTva> l = Lignes();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Ttc, M("-60"));
    EXPECT_EQ(l[0].Base, M("-50"));
    EXPECT_EQ(l[0].Tva, M("-10"));
}

} // namespace
