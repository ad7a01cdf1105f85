/*
 * Checks how due dates typed by hand are fitted to a document's total, stored with the document
 * and read back. The first test is pure calculation on lists built by the helper; the other two
 * run on a database fixture and create a third party and a document before touching any typed
 * dates. Storage is exercised inside a transaction, and the last test drops the tables to show
 * that schedules are still generated and split without them.
 */
#include "data/payments/EcheancesSaisies.h"
#include "data/payments/Financier.h"
#include "tests/data/payments/PaiementsDeTest.h"

namespace zov::test {
namespace {

using EcheancesSaisies = TestBaseEmbarquee;

// Months are incremented before use, so the first amount falls on 1 February 2025 and the second
// on 1 March.
QVector<TxEcheanceSaisie> Saisies(std::initializer_list<const char*> montants)
{
    QVector<TxEcheanceSaisie> r;
    int mois = 1;
    for (const char* m : montants)
        r.push_back(TxEcheanceSaisie::De(J(2025, ++mois, 1), M(m)));
    return r;
}

TEST(Ajustement, LaDerniereAbsorbeLEcart)
{
    // The last amount becomes the total minus the others: 40 and 60 against 120 give 40 and 80.
    // Against 30 the last would be -10, opposite in sign to the first, so it is refused. A lone
    // amount, a zero amount or a zero total is refused too, while all-negative amounts fit a
    // negative total.
    struct Cas {
        QVector<TxEcheanceSaisie> Saisies;
        const char* Total;
        bool Ok;
        QVector<Monnaie> Attendus;
    } cas[] = {
        {Saisies({"40", "60"}), "120", true, {M("40"), M("80")}},
        {Saisies({"40", "60"}), "30", false, {}},
        {Saisies({"40", "60"}), "-100", false, {}},
        {Saisies({"-40", "-60"}), "-100", true, {M("-40"), M("-60")}},
        {Saisies({"100"}), "100", false, {}},
        {Saisies({"40", "60"}), "0", false, {}},
        {Saisies({"0", "60"}), "60", false, {}},
    };
    for (const Cas& c : cas) {
        QVector<TxEcheanceSaisie> r;
        EXPECT_EQ(AjusterEcheancesSaisies(c.Saisies, M(c.Total), r), c.Ok) << c.Total;
        QVector<Monnaie> montants;
        for (const TxEcheanceSaisie& e : r)
            montants.push_back(e.Montant);
        EXPECT_EQ(montants, c.Attendus) << c.Total;
    }
    // The amounts already add up to 100, so only the missing date can cause this refusal.
    QVector<TxEcheanceSaisie> sansDate = Saisies({"40", "60"});
    sansDate[1].DateEcheance = DateHeure();
    QVector<TxEcheanceSaisie> r;
    EXPECT_FALSE(AjusterEcheancesSaisies(sansDate, M("100"), r));
    EXPECT_TRUE(r.isEmpty());
}

TEST_F(EcheancesSaisies, StockeesDansLaTransactionDuDocument)
{
    TxEnTete e;
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    EXPECT_EQ(Refus([&] { EnregistrerEcheancesSaisies(false, id, Saisies({"40", "60"})); }),
              QStringLiteral("Les échéances saisies s'écrivent dans la transaction qui enregistre le document."));
    Connexion().DansTransaction([&] { EnregistrerEcheancesSaisies(false, id, Saisies({"40", "60"})); });
    QVector<TxEcheanceSaisie> lues = LireEcheancesSaisies(false, id);
    ASSERT_EQ(lues.size(), 2);
    EXPECT_EQ(lues[0].Montant, M("40"));
    EXPECT_EQ(Jj(lues[1].DateEcheance), QStringLiteral("01/03/2025"));

    // A single typed due date is the document's own: no row.
    Connexion().DansTransaction([&] { EnregistrerEcheancesSaisies(false, id, Saisies({"100"})); });
    EXPECT_TRUE(LireEcheancesSaisies(false, id).isEmpty());

    // A typed date that no longer fits deletes them all.
    Connexion().DansTransaction([&] { EnregistrerEcheancesSaisies(false, id, Saisies({"40", "60"})); });
    // Written directly in SQL to leave a negative amount beside a positive one, which cannot be
    // adjusted to a total of 100.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES_SAISIES SET MONTANT = -1 WHERE ID_PIECE = ? AND NUMERO = 1"), {id});
    QVector<Monnaie> montants;
    QVector<DateHeure> dates;
    Connexion().DansTransaction([&] { EXPECT_FALSE(EcheancesSaisiesAjustees(false, id, M("100"), montants, dates)); });
    EXPECT_TRUE(LireEcheancesSaisies(false, id).isEmpty());
    EXPECT_EQ(TableEcheancesSaisies(true), QStringLiteral("PIECES_ACHAT_ECHEANCES_SAISIES"));
}

TEST_F(EcheancesSaisies, DossierAncienSansLesTables)
{
    TxEnTete e;
    e.IdTiers = Tiers(QStringLiteral("C1"));
    e.Net = "120";
    const qint64 id = Piece(e);
    Ecrire(QStringLiteral("DROP TABLE PIECES_VENTE_ECHEANCES_SAISIES"));
    Ecrire(QStringLiteral("DROP TABLE PIECES_ACHAT_ECHEANCES_SAISIES"));
    EXPECT_FALSE(EcheancesSaisiesPresentes());
    EXPECT_TRUE(LireEcheancesSaisies(false, id).isEmpty());
    EXPECT_NO_THROW(SupprimerEcheancesSaisies(false, id));
    EXPECT_NO_THROW(EnregistrerEcheancesSaisies(false, id, Saisies({"40", "60"}))); // no transaction needed: nothing to write
    // With no typed dates to read, generation falls back to one due date carrying the full net of
    // 120.
    Connexion().DansTransaction([&] { TxEcheancier::Generer(id); });
    const QVector<TxEcheance> r = TxEcheancier::DuDocument(id);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Montant, M("120"));
    EXPECT_NO_THROW(TxEcheancier::Fractionner(r[0].Id, M("20"), J(2025, 5, 1)));
    EXPECT_EQ(TxEcheancier::DuDocument(id).size(), 2);
}

} // namespace
} // namespace zov::test
