/*
 * Checks the accounting entries prepared from sales and purchase documents: accounts, sides,
 * rounding, currency, messages and choice of period. The usual path is to write documents with
 * Document, run Preparer, find an entry by its document number, and compare it with text lines
 * such as "D 108.00 411DUPONT", whose order counts. Amounts in an entry are signed, debit positive
 * and credit negative, and Sens turns the sign into D or C. The tests steer the result through the
 * database: a row in TRANSFERTS_COMPTA_ELEMENTS marks a document as sent and takes it out of later
 * preparations.
 */
#include "data/documents/Ventes.h"
#include "screens/24-banking/data/EcrituresPieces.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "tests/support/Sql.h"

using namespace zov;
using namespace zov::test;

namespace {

class EcrituresPieces : public TestCompta {};

// A month's transfer selects its documents by their type and date: the
// month only, never the whole table.
TEST_F(EcrituresPieces, DocumentsDuMoisParLeurIndex)
{
    // Sales and purchases live in separate tables with an index each, so both forms of the query
    // are checked.
    for (const bool achats : {false, true}) {
        TxPreparateur p(J(2025, 1, 1), J(2025, 1, 31), false);
        const QString plan = test::Plan(p.SqlPieces(achats));
        EXPECT_TRUE(plan.contains(achats ? QLatin1String("P INDEX (IX_PIECES_ACHAT_TYPE_DATE") : QLatin1String("P INDEX (IX_PIECES_VENTE_TYPE_DATE")))
            << qPrintable(plan);
        // NATURAL in a plan is a read of a whole table; one anywhere in the query, joined tables
        // included, fails the test.
        EXPECT_FALSE(plan.contains(QLatin1String("NATURAL"))) << qPrintable(plan);
    }
}

// The footer discount is shared between the product accounts in proportion to their amounts, and
// VAT is computed on what is left. With 60 and 40 less 10, the shares are 6 and 4, giving 54 and
// 36, then 18 of VAT on 90.
TEST_F(EcrituresPieces, RemiseDePiedSurLesComptesDeProduits)
{
    struct Cas {
        const char* Nom;
        QVector<TxLigneTest> Lignes;
        const char* Remise;
        QStringList Attendu;
    };
    // The last case adds up to 99.99, less 0.01 is 99.98; VAT of 19.996 rounds to 20.00, hence
    // 119.98 due. Its lines are entered with 706100 first but expected in account order, which is
    // also the order that decides who takes the cent.
    const Cas cas[] = {
        {"un compte", {{"706000", "100", "T20"}}, "10", {"D 108.00 411DUPONT", "C 90.00 706000", "C 18.00 445710"}},
        {"deux comptes",
         {{"706000", "60", "T20"}, {"707000", "40", "T20"}},
         "10",
         {"D 108.00 411DUPONT", "C 54.00 706000", "C 36.00 707000", "C 18.00 445710"}},
        // Every part rounds to 0.00: the first account in ordinal order takes
        // the whole cent.
        {"trois tiers",
         {{"706100", "33.33", "T20"}, {"706000", "33.33", "T20"}, {"706200", "33.33", "T20"}},
         "0.01",
         {"D 119.98 411DUPONT", "C 33.32 706000", "C 33.33 706100", "C 33.33 706200", "C 20.00 445710"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxPieceTest d;
        d.Lignes = c.Lignes;
        d.RemisePied = c.Remise;
        const qint64 id = Document(d);
        const TxPreparationTransfert p = Preparer();
        EXPECT_EQ(p.Erreurs, QStringList());
        // The list is compared whole, so the order of the lines (customer, products by account,
        // VAT) is part of what is checked.
        EXPECT_EQ(Sens(Ecriture(p, Numero(id))), c.Attendu);
        // Sent: the next case starts from an empty period.
        Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('VENTE', ?)"), {Id64(id)});
    }
}

} // namespace

namespace {

// Marks a document as sent, as a finished transfer would, without running one. The nature goes
// with the id because the same table also holds purchases and payments.
void Parti(qint64 id, const char* nature = "VENTE")
{
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES (?, ?)"),
           {QString::fromLatin1(nature), Id64(id)});
}

// A credit note with the same lines must give the invoice's entry with each sign reversed: same
// accounts, same order, same rounding.
TEST_F(EcrituresPieces, AvoirEnMiroirDeLaFacture)
{
    TxPieceTest d;
    d.Lignes = {{"706000", "60", "T20"}, {"707000", "40", "T55"}};
    d.RemisePied = "10";
    const qint64 facture = Document(d);
    d.Type = QStringLiteral("AVOCLI");
    const qint64 avoir = Document(d);
    const TxPreparationTransfert p = Preparer();
    ASSERT_TRUE(p.PeutPartir()) << p.Erreurs.join(u'\n').toStdString();
    const TxEcriture& f = Ecriture(p, Numero(facture));
    const TxEcriture& a = Ecriture(p, Numero(avoir));
    // This one has to stop the test: the loop below indexes both lists with the invoice's size.
    ASSERT_EQ(a.Lignes.size(), f.Lignes.size());
    for (int i = 0; i < f.Lignes.size(); ++i) {
        EXPECT_EQ(a.Lignes[i].Montant, -f.Lignes[i].Montant) << i;
        EXPECT_EQ(a.Lignes[i].Compte, f.Lignes[i].Compte) << i;
    }
    EXPECT_EQ(a.TypePiece, u"AVOCLI");
    // The discount also lowers the VAT base of each rate: 54 at 20 % gives 10.80, 36 at 5.5 %
    // gives 1.98, and 90 + 12.78 makes the 102.78 due.
    EXPECT_EQ(Sens(f), (QStringList{"D 102.78 411DUPONT", "C 54.00 706000", "C 36.00 707000", "C 10.80 445710", "C 1.98 445711"}));
}

TEST_F(EcrituresPieces, UnCompteAPlusieursTaux)
{
    TxPieceTest d;
    d.Lignes = {{"706000", "100", "T20"}, {"706000", "50", "T55"}};
    const qint64 id = Document(d);
    // Without [Taux] in the product lines' template: one line, no rate.
    TxPreparationTransfert p = Preparer();
    QVector<TxLigneEcriture> produits;
    for (const TxLigneEcriture& l : Ecriture(p, Numero(id)).Lignes)
        if (l.Sorte == llProduit)
            produits << l;
    // Both lines share 706000, so they merge into a single credit of 150; it has no rate to show
    // because two rates went into it.
    ASSERT_EQ(produits.size(), 1);
    EXPECT_EQ(produits[0].Montant, M("-150"));
    EXPECT_EQ(produits[0].Taux, QString());

    // Citing [Taux] in the product template changes the entry itself, not just its wording: lines
    // are now grouped by account and rate, otherwise the label would have no single rate to print.
    Libelles([](TxLibellesEcritures& l) { l.Ajouts[lgVentes][llProduit] = QStringLiteral("TVA [Taux] %"); });
    p = Preparer();
    produits.clear();
    for (const TxLigneEcriture& l : Ecriture(p, Numero(id)).Lignes)
        if (l.Sorte == llProduit)
            produits << l;
    ASSERT_EQ(produits.size(), 2);
    EXPECT_EQ(produits[0].Taux, u"20");
    EXPECT_EQ(produits[0].Montant, M("-100"));
    // Rates are text ready for the label: decimal comma and no trailing zeros.
    EXPECT_EQ(produits[1].Taux, u"5,5");
    EXPECT_EQ(produits[1].Montant, M("-50"));
    EXPECT_EQ(produits[1].Libelle, QStringLiteral("%1 Dupont SA TVA 5,5 %").arg(Numero(id)));
}

// A deposit invoice credits the customer's deposit account instead of a product account; the final
// invoice must then empty that account and take back the VAT already declared.
TEST_F(EcrituresPieces, AcompteEtFactureQuiLeDeduit)
{
    TxPieceTest d;
    d.Type = QStringLiteral("ACOCLI");
    const qint64 acompte = Document(d);
    TxPreparationTransfert p = Preparer();
    const TxEcriture& a = Ecriture(p, Numero(acompte));
    EXPECT_EQ(Sens(a), (QStringList{"D 120.00 411DUPONT", "C 100.00 4191DUPONT", "C 20.00 445710"}));
    ASSERT_EQ(a.Lignes.size(), 3);
    EXPECT_EQ(a.Lignes[1].Sorte, llAcompte);
    EXPECT_EQ(a.TypePiece, u"ACOCLI");
    // The deposit leaves the next preparation, yet the final invoice must still be able to read
    // its VAT split through ID_DEDUITE_PAR.
    Parti(acompte);

    d.Type = QStringLiteral("FACCLI");
    d.Lignes = {{"706000", "200", "T20"}};
    // Retouche sets fields of the document that the test structure does not offer; here, the 120
    // already invoiced as a deposit.
    d.Retouche = [](TxPieceVente& f) { f.AcomptesFactures = M("120"); };
    const qint64 facture = Document(d);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_DEDUITE_PAR = ? WHERE ID_PIECE = ?"), {Id64(facture), Id64(acompte)});
    p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    // The last three lines undo the deposit: 120 comes off the customer, matched by 20 of VAT and
    // 100 on 4191DUPONT. The customer is left owing 120, and 4191DUPONT returns to zero over both
    // entries.
    EXPECT_EQ(Sens(Ecriture(p, Numero(facture))),
              (QStringList{"D 240.00 411DUPONT", "C 200.00 706000", "C 40.00 445710", "C 120.00 411DUPONT", "D 20.00 445710",
                           "D 100.00 4191DUPONT"}));

    // Without the deposit invoice, the whole amount moves to the deposit account.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_DEDUITE_PAR = NULL WHERE ID_PIECE = ?"), {Id64(acompte)});
    p = Preparer();
    EXPECT_EQ(Sens(Ecriture(p, Numero(facture))),
              (QStringList{"D 240.00 411DUPONT", "C 200.00 706000", "C 40.00 445710", "C 120.00 411DUPONT", "D 120.00 4191DUPONT"}));
}

TEST_F(EcrituresPieces, DeviseAuCoursDuJour)
{
    // USD: the model's dollar, given its rates.
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('USD', '2025-01-01', 0.9)"));
    // A later rate that must not be used: the amounts expected below all come out at 0.9.
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('USD', '2025-01-20', 0.5)"));
    TxPieceTest d;
    // Lower case on purpose: the entry must still find the USD rates and carry the code as USD.
    d.Devise = QStringLiteral("usd");
    d.Lignes = {{"706000", "33.33", "T20"}, {"707000", "33.33", "T20"}};
    // Invoices are numbered in date order: December's first.
    const DateHeure janvier = d.Date;
    d.Date = J(2024, 12, 31);
    const qint64 sansCours = Document(d);
    d.Date = janvier;
    const qint64 id = Document(d);
    TxPreparationTransfert p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    const TxEcriture& e = Ecriture(p, Numero(id));
    EXPECT_EQ(e.Devise, u"USD");
    // 79.99, 33.33, 33.33 and 13.33 dollars at 0.9: 71.99 against 72.00,
    // the cent goes to the first line.
    EXPECT_EQ(Sens(e), (QStringList{"D 72.00 411DUPONT", "C 30.00 706000", "C 30.00 707000", "C 12.00 445710"}));
    // The rounding cent is corrected in euros alone. The dollar amounts stay those of the
    // document, and already balance: 79.99 - 33.33 - 33.33 - 13.33 = 0.
    QVector<Monnaie> dollars;
    for (const TxLigneEcriture& l : e.Lignes)
        dollars << l.MontantDevise;
    EXPECT_EQ(dollars, (QVector<Monnaie>{M("79.99"), M("-33.33"), M("-33.33"), M("-13.33")}));
    Parti(id);

    // The first rate dates from the day after this invoice. A rate is never borrowed from a later
    // date, so the document gets a message and the transfer is blocked.
    p = Preparer(J(2024, 12, 1), J(2024, 12, 31));
    EXPECT_EQ(p.Erreurs, QStringList{Numero(sansCours) + QStringLiteral(" : pas de cours de la devise USD au 31/12/2024 (Administration ▸ Devises).")});
    EXPECT_FALSE(p.PeutPartir());
}

// A rate that takes the amounts out of range is a message on that document;
// the others of the period are prepared all the same.
TEST_F(EcrituresPieces, MontantHorsDePortee)
{
    // USD: the model's dollar, given its rates.
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('USD', '2025-01-01', 1e16)"));
    TxPieceTest d;
    d.Devise = QStringLiteral("USD");
    // 120 dollars at this rate would be 1.2e18 euros, more than an amount can hold.
    const qint64 horsPortee = Document(d);
    d.Devise.clear();
    const qint64 ordinaire = Document(d);
    TxPreparationTransfert p;
    // The overflow must be caught document by document; if it escaped Preparer, the ordinary
    // invoice would be lost too. The variable is declared outside because the macro runs its
    // statement in a block of its own.
    ASSERT_NO_THROW(p = Preparer());
    EXPECT_EQ(p.Erreurs, QStringList{Numero(horsPortee) + QStringLiteral(" : Dépassement de capacité d'un montant.")});
    EXPECT_FALSE(p.PeutPartir());
    EXPECT_EQ(Sens(Ecriture(p, Numero(ordinaire))), (QStringList{"D 120.00 411DUPONT", "C 100.00 706000", "C 20.00 445710"}));
}

TEST_F(EcrituresPieces, AchatSurUnCompteDeVenteDeLArticle)
{
    // The row gives the sales account as 707 while the invoice line below has 707000.
    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT) VALUES ('T20', 'UNITE', '707', "
                          "'607100')"));
    TxPieceTest d;
    d.Type = QStringLiteral("FACFOU");
    d.ReferenceFournisseur = QStringLiteral("F-778");
    d.Lignes = {{"707000", "100", "T20"}, {"607000", "50", "T20"}, {"", "10", "T20"}};
    d.Retouche = [](TxPieceVente& f) { f.DateDocumentFournisseur = J(2025, 1, 12); };
    const qint64 id = Document(d);
    const TxPreparationTransfert p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    const TxEcriture& e = Ecriture(p, Numero(id));
    // The line on 707000 and the one without account both end on 607100 (100 + 10), while 607000
    // is kept as entered. VAT is 20 % of 160, and the sides are the reverse of a sale.
    EXPECT_EQ(Sens(e), (QStringList{"C 192.00 401PNEUS", "D 50.00 607000", "D 110.00 607100", "D 32.00 445660"}));
    EXPECT_EQ(e.Journal, u"AC");
    // A purchase is identified by the supplier's own reference and date, not by the number and
    // date given here.
    EXPECT_EQ(e.PieceRef, u"F-778");
    EXPECT_EQ(e.PieceDate, J(2025, 1, 12));
    // Reading with value(0) gives an empty element if the list is empty, so the check fails
    // without crashing.
    EXPECT_EQ(e.Elements.value(0).Nature, u"ACHAT");
    EXPECT_TRUE(e.Elements.value(0).AValider);
}

// Missing accounts do not stop the preparation: each line is named in a message, in document
// order, followed by one for the entry line. That line merges both amounts under "?" so the entry
// can still be shown, balanced.
TEST_F(EcrituresPieces, LigneSansCompte)
{
    TxPieceTest d;
    d.Lignes = {{"", "60", "T20", "Vidange"}, {"", "40", "T20", "Filtre"}};
    const qint64 id = Document(d);
    const QString n = Numero(id);
    const TxPreparationTransfert p = Preparer();
    const QString ou = QStringLiteral(" n'a pas de compte : renseignez-le sur la fiche de son article ou de sa famille (onglet "
                                      "Comptabilité), ou pour le taux de TVA T20 (Administration ▸ Taux de TVA, grille « Comptes de "
                                      "charges et de produits »).");
    EXPECT_EQ(p.Erreurs, (QStringList{n + QStringLiteral(" : la ligne « Vidange »") + ou, n + QStringLiteral(" : la ligne « Filtre »") + ou,
                                      n + QStringLiteral(" : pas de compte pour « Ventes ».")}));
    EXPECT_EQ(Sens(Ecriture(p, n)), (QStringList{"D 120.00 411DUPONT", "C 100.00 ?", "C 20.00 445710"}));
}

TEST_F(EcrituresPieces, SelectionDeLaPeriode)
{
    TxPieceTest d;
    const qint64 dedans = Document(d);
    // A cancelled invoice of zero is left out (numbered in date order,
    // before February's).
    d.Date = J(2025, 1, 31);
    const qint64 annulee = Document(d);
    // Written by SQL after creation, since both the status and the zero total are needed for the
    // invoice to be left out.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE', TOTAL_TTC = 0 WHERE ID_PIECE = ?"), {Id64(annulee)});
    d.Type = QStringLiteral("DEVCLI");
    Document(d);
    d.Type = QStringLiteral("FACCLI");
    // The day after the period ends: with the 31 January documents above, this tests the upper
    // bound.
    d.Date = J(2025, 2, 1);
    Document(d);
    const TxPreparationTransfert p = Preparer();
    ASSERT_EQ(p.Ecritures.size(), 1);
    EXPECT_EQ(p.Ecritures[0].Numero, Numero(dedans));
    ASSERT_EQ(p.Journaux.size(), 1);
    EXPECT_EQ(p.Journaux[0].Code, u"VE");
    EXPECT_EQ(p.Journaux[0].NbEcritures, 1);
    EXPECT_EQ(p.Journaux[0].TotalDebit, M("120"));
    EXPECT_EQ(p.Journaux[0].TotalCredit, M("120"));
    EXPECT_EQ(p.NbAValider, 1);
    Parti(dedans);
    EXPECT_TRUE(Preparer().Ecritures.isEmpty());
    // The third argument brings back documents already sent.
    EXPECT_EQ(Preparer(J(2025, 1, 1), J(2025, 1, 31), true).Ecritures.size(), 1);
}

// Surrounding spaces go, then the trailing zeros, but one digit always remains: an account made of
// zeros gives "0", never an empty text.
TEST(EcrituresPiecesRegles, SansZerosFinaux)
{
    EXPECT_EQ(SansZerosFinaux(QStringLiteral(" 607000 ")), u"607");
    EXPECT_EQ(SansZerosFinaux(QStringLiteral("0")), u"0");
    EXPECT_EQ(SansZerosFinaux(QStringLiteral("000")), u"0");
    EXPECT_EQ(SansZerosFinaux(QStringLiteral("7071")), u"7071");
}

} // namespace
