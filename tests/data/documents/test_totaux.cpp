/*
 * Checks the arithmetic of document totals, from line amounts to the net to pay, including the
 * breakdown of VAT by rate. Each test builds a document in memory, runs CalculerTotaux, which
 * writes the results into that same document, and compares them with amounts worked out by hand.
 * The plain tests run without any VAT code lookup; those of the fixture class install lookup
 * functions that are shared by the whole program and must be removed after each test. The
 * recurring concern is rounding: the parts of the breakdown must add up to the rounded totals.
 */
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace zov;

namespace {

using zov::test::M;

// Exact comparison of doubles is enough here because the tests pass these same literals. Any other
// rate, 0 or 20.000004 for instance, gives a line without a VAT code.
QString CodeDuTaux(double taux)
{
    if (taux == 20)
        return QStringLiteral("T20");
    if (taux == 5.5)
        return QStringLiteral("T55");
    if (taux == 10)
        return QStringLiteral("T10");
    return QString();
}

TxLigneVente Article(double quantite, const char* prix, double tva, double remise = 0)
{
    TxLigneVente l;
    l.Reference = QStringLiteral("ART");
    l.Quantite = quantite;
    l.PrixUnitaireHt = M(prix);
    l.TauxTva = tva;
    l.CodeTva = CodeDuTaux(tva);
    l.Remise = remise;
    return l;
}

// For lines that are not articles, such as titles, discounts and sub-totals; quantity and price
// stay at their defaults.
TxLigneVente DeType(const char* type, double remise = 0)
{
    TxLigneVente l;
    l.TypeLigne = QString::fromLatin1(type);
    l.Remise = remise;
    return l;
}

TxPieceVente Facture(QVector<TxLigneVente> lignes)
{
    TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("FACCLI");
    p.Lignes = std::move(lignes);
    return p;
}

// Base and VAT of each row, in order.
void VerifierVentilation(const TxPieceVente& p, std::initializer_list<std::tuple<double, const char*, const char*>> lignes)
{
    const auto v = TxPiecesVente::VentilationTva(p);
    // Stops this helper before the loop can index past the end of the breakdown. Rows are compared
    // by position, and they come in the order in which the rates first appear in the document.
    ASSERT_EQ(v.size(), qsizetype(lignes.size()));
    int i = 0;
    for (const auto& [taux, base, tva] : lignes) {
        EXPECT_DOUBLE_EQ(v[i].Taux, taux) << i;
        EXPECT_EQ(v[i].Base, M(base)) << "base " << i;
        EXPECT_EQ(v[i].Tva, M(tva)) << "TVA " << i;
        ++i;
    }
}

// A sale piece that uses every rule at once: two rates, a discount line, a
// sub-total, carriage without a VAT code, footer and cash discounts, a
// deposit rate.
TxPieceVente PieceComplete()
{
    TxPieceVente p = Facture({Article(2, "45.00", 20), Article(1, "12.50", 5.5), DeType("REMISE", 10),
                              DeType("SOUS_TOTAL"), Article(3, "7.3333", 20)});
    p.PortHt = M("15.00");
    p.RemisePied = 5;
    p.EscomptePied = 2;
    p.AcompteTaux = 30;
    return p;
}

// The discount line takes 10% of 90 + 12.50, so -10.25. The footer takes 5% of 114.25 = 5.71, the
// cash discount 2% of the remaining 108.54 = 2.17, and carriage adds 15: 121.37 net. The discounts
// are shared between the rates in proportion: 11.25 at 5.5% becomes 10.47, and 103 at 20% becomes
// 95.90, plus the carriage 110.90.
void VerifierPieceComplete(TxPieceVente& p)
{
    p.CalculerTotaux();
    EXPECT_EQ(p.Lignes[2].MontantHt, M("-10.25"));
    EXPECT_EQ(p.Lignes[3].MontantHt, M("92.25"));
    EXPECT_EQ(p.Lignes[4].MontantHt, M("22.00"));
    EXPECT_EQ(p.TotalBrutHt, M("124.50"));
    EXPECT_EQ(p.TotalHtLignes, M("114.25"));
    EXPECT_EQ(p.TotalRemisePied, M("5.71"));
    EXPECT_EQ(p.TotalEscompte, M("2.17"));
    EXPECT_EQ(p.TotalHtNet, M("121.37"));
    VerifierVentilation(p, {{20, "110.90", "22.18"}, {5.5, "10.47", "0.58"}});
    Monnaie tvaLignes;
    for (const auto& l : p.Lignes)
        tvaLignes += l.MontantTva;
    // The line amounts ignore the discount line, the footer and the carriage: 18.00 + 0.69 + 4.40.
    EXPECT_EQ(tvaLignes, M("23.09"));
    EXPECT_EQ(p.TotalTva, M("22.76")); // per rate, not the sum of the lines
    EXPECT_EQ(p.TotalTtc, M("144.13"));
    // 30% of 144.13 is 43.239, rounded to 43.24; the net to pay is what remains.
    EXPECT_EQ(p.Acompte, M("43.24"));
    EXPECT_EQ(p.NetAPayer, M("100.89"));
}

// Stands for the VAT codes of the dossier.
class TotauxAvecTaux : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxAppuisTotaux a;
        // An unknown code gives a rate of 0, which the test on unknown codes relies on.
        a.TauxDuCode = [this](const QString& code) { return Taux.value(code, 0.0); };
        a.CodeTvaParDefaut = [](const TxPieceVente&) { return QStringLiteral("T20"); };
        // Counts the calls, and writes the second free line only when a test has set an amount, so
        // the other tests see that line untouched.
        a.RecalculerIngredients = [this](TxPieceVente& p) {
            ++Rafraichissements;
            if (!Ingredients.EstNul())
                p.Libres[1].Montant = Ingredients;
        };
        TxPiecesVente::DefinirAppuisTotaux(a);
    }
    // The lambdas capture this fixture, so they must not outlive it. Clearing them also gives the
    // plain tests back their state without a lookup.
    void TearDown() override { TxPiecesVente::DefinirAppuisTotaux({}); }
    QHash<QString, double> Taux = {{u"T20"_qs, 20}, {u"T55"_qs, 5.5}, {u"T10"_qs, 10}};
    int Rafraichissements = 0;
    Monnaie Ingredients;
};

} // namespace

// 3 x 19.99 = 59.97, less 10% = 53.973, rounded to 53.97. VAT is then taken on the rounded amount:
// 10.79. The gross total stays before discount.
TEST(Totaux, LigneRemisee)
{
    TxPieceVente p = Facture({Article(3, "19.99", 20, 10)});
    p.CalculerTotaux();
    EXPECT_EQ(p.Lignes[0].MontantHt, M("53.97"));
    EXPECT_EQ(p.Lignes[0].MontantTva, M("10.79"));
    EXPECT_EQ(p.Lignes[0].MontantTtc, M("64.76"));
    EXPECT_EQ(p.TotalBrutHt, M("59.97"));
}

TEST(Totaux, PieceComplete) { TxPieceVente p = PieceComplete(); VerifierPieceComplete(p); }

// Same amounts as without the lookup, because the default code T20 is also the highest rate of the
// document. What differs is that the code and its rate are now written on the carriage.
TEST_F(TotauxAvecTaux, PieceCompleteLePortPrendLeCodeParDefaut)
{
    TxPieceVente p = PieceComplete();
    VerifierPieceComplete(p);
    EXPECT_EQ(p.PortCodeTva, QStringLiteral("T20"));
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 20);
    EXPECT_EQ(Rafraichissements, 1);
}

// A footer discount of 33.33% leaves 20.02 net. Each base of 10.01 comes to 6.67, which makes
// 20.01, so the missing cent goes to the 20% row although it is neither first nor last.
TEST(Totaux, EcartDArrondiSurLeTauxLePlusHaut)
{
    TxPieceVente p = Facture({Article(1, "10.01", 5.5), Article(1, "10.01", 20), Article(1, "10.01", 10)});
    p.RemisePied = 33.33;
    p.CalculerTotaux();
    EXPECT_EQ(p.TotalHtLignes, M("30.03"));
    EXPECT_EQ(p.TotalRemisePied, M("10.01"));
    EXPECT_EQ(p.TotalHtNet, M("20.02"));
    VerifierVentilation(p, {{5.5, "6.67", "0.37"}, {20, "6.68", "1.34"}, {10, "6.67", "0.67"}});
    EXPECT_EQ(p.TotalTva, M("2.38"));
}

TEST(Totaux, LigneDeRemiseRepartieParTaux)
{
    TxPieceVente p = Facture({Article(1, "100", 20), Article(1, "50", 5.5), DeType("REMISE", 10)});
    p.CalculerTotaux();
    EXPECT_EQ(p.Lignes[2].MontantHt, M("-15"));
    EXPECT_EQ(p.Lignes[2].MontantTtc, M("-15"));
    // The 15 of discount is split by the weight of each rate: 10 off the 100 and 5 off the 50. VAT
    // on 45 at 5.5% is 2.475, rounded to 2.48.
    VerifierVentilation(p, {{20, "90", "18"}, {5.5, "45", "2.48"}});

    // After a title, nothing to discount; an excluded discount line still
    // closes its group.
    TxLigneVente exclue = DeType("REMISE", 10);
    exclue.NonCompris = true;
    // The discount at index 4 finds its group already closed by the excluded one before it, so it
    // takes nothing off the 100 and the total stays 100 + 40.
    TxPieceVente q = Facture({DeType("TITRE"), DeType("REMISE", 10), Article(1, "100", 20), exclue,
                              DeType("REMISE", 10), Article(1, "40", 20)});
    q.CalculerTotaux();
    EXPECT_EQ(q.Lignes[1].MontantHt, Monnaie());
    EXPECT_EQ(q.Lignes[3].MontantHt, Monnaie());
    EXPECT_EQ(q.Lignes[4].MontantHt, Monnaie());
    EXPECT_EQ(q.TotalHtLignes, M("140"));
    VerifierVentilation(q, {{20, "140", "28"}});
}

TEST(Totaux, SousTotauxSansTva)
{
    TxPieceVente p = Facture({DeType("TITRE"), Article(1, "100", 20), DeType("REMISE", 10), Article(1, "50", 5.5),
                              DeType("SOUS_TOTAL"), Article(2, "15", 20), DeType("SOUS_TOTAL")});
    // Stray values on a sub-total line, which the calculation must reset to zero.
    p.Lignes[4].Quantite = 3;
    p.Lignes[4].PrixUnitaireHt = M("9");
    p.CalculerTotaux();
    // 100 - 10 + 50: the discount line counts in the sub-total. The next sub-total starts afresh
    // after this one and holds only the 30.
    EXPECT_EQ(p.Lignes[4].MontantHt, M("140"));
    EXPECT_EQ(p.Lignes[4].MontantTva, Monnaie());
    EXPECT_EQ(p.Lignes[4].PrixUnitaireHt, Monnaie());
    EXPECT_DOUBLE_EQ(p.Lignes[4].Quantite, 0);
    EXPECT_EQ(p.Lignes[6].MontantHt, M("30"));
    EXPECT_EQ(p.TotalHtLignes, M("170")); // sub-totals are not counted again
}

TEST(Totaux, RemisePiedEnMontantBorneeAuxLignes)
{
    TxPieceVente p = Facture({Article(3, "100", 20)});
    p.RemisePiedMontant = M("500");
    p.RemisePied = 50; // the amount replaces the rate
    p.PortHt = M("10");
    p.CalculerTotaux();
    // The 500 asked for is cut to the 300 of the lines. The carriage is out of its reach, so 10
    // remains to be taxed.
    EXPECT_EQ(p.TotalRemisePied, M("300"));
    EXPECT_EQ(p.TotalHtNet, M("10"));
    VerifierVentilation(p, {{20, "10", "2"}});
}

TEST(Totaux, FraisSansCodeSurLeTauxLePlusHaut)
{
    TxPieceVente p = Facture({Article(1, "100", 5.5), Article(1, "100", 20)});
    p.PortHt = M("10");
    p.CalculerTotaux();
    // Without a code, the carriage joins the 20% row, not the first one.
    VerifierVentilation(p, {{5.5, "100", "5.5"}, {20, "110", "22"}});

    TxLigneVente texte = DeType("TEXTE");
    texte.Libelle = QStringLiteral("Rien que du texte");
    TxPieceVente t = Facture({texte});
    t.PortHt = M("10");
    t.CalculerTotaux();
    // With no taxable line there is no rate to attach the carriage to: it counts in the net, but
    // bears no VAT.
    EXPECT_TRUE(TxPiecesVente::VentilationTva(t).isEmpty());
    EXPECT_EQ(t.TotalTva, Monnaie());
    EXPECT_EQ(t.TotalHtNet, M("10"));
    EXPECT_EQ(t.TotalTtc, M("10"));
}

TEST_F(TotauxAvecTaux, LignesLibres)
{
    // A negative rate is spread like the footer discount...
    TxPieceVente p = Facture({Article(1, "100", 20), Article(1, "100", 5.5)});
    p.Libres[0].Taux = -2;
    p.CalculerTotaux();
    // 2% of 200 is 4, taken half from each base of 100.
    EXPECT_EQ(p.Libres[0].Montant, M("-4"));
    EXPECT_EQ(p.TotalHtNet, M("196"));
    VerifierVentilation(p, {{20, "98", "19.6"}, {5.5, "98", "5.39"}});

    // ...a positive one is taxed at its own code's rate.
    TxPieceVente q = Facture({Article(1, "100", 20)});
    q.Libres[1].Taux = 2;
    q.Libres[1].CodeTva = QStringLiteral("T55");
    q.Libres[1].TauxTva = 20; // the rate follows the code
    q.Libres[0].Montant = M("7"); // typed, no rate
    q.CalculerTotaux();
    EXPECT_DOUBLE_EQ(q.Libres[1].TauxTva, 5.5);
    EXPECT_EQ(q.Libres[1].Montant, M("2"));
    EXPECT_EQ(q.Libres[0].Montant, M("7"));
    EXPECT_EQ(q.Libres[0].CodeTva, QStringLiteral("T20"));
    // The typed 7 has no code and receives the default T20, so it joins the 100. The 2 forms a row
    // of its own at 5.5%.
    VerifierVentilation(q, {{20, "107", "21.4"}, {5.5, "2", "0.11"}});
}

// An internal transfer drops carriage, fees, discounts, deposit and VAT codes, even when they were
// filled in. Only the lines and the free line count: 100 + 10 + 10 = 120. The ingredients are not
// refreshed either.
TEST_F(TotauxAvecTaux, CessionInterneSansTva)
{
    TxPieceVente p = Facture({Article(2, "50", 20), Article(1, "10", 5.5)});
    p.TypePiece = QStringLiteral("CESINT");
    p.PortHt = M("10");
    p.FraisHt = M("5");
    p.RemisePied = 10;
    p.RemisePiedMontant = M("3");
    p.EscomptePied = 2;
    p.AcompteTaux = 30;
    p.Acompte = M("20");
    p.Libres[0].Libelle = QStringLiteral("Forfait");
    p.Libres[0].Montant = M("10");
    p.CalculerTotaux();
    EXPECT_EQ(Rafraichissements, 0);
    EXPECT_EQ(p.PortHt, Monnaie());
    EXPECT_EQ(p.FraisHt, Monnaie());
    EXPECT_EQ(p.TotalRemisePied, Monnaie());
    EXPECT_EQ(p.TotalEscompte, Monnaie());
    EXPECT_EQ(p.Acompte, Monnaie());
    for (const auto& l : p.Lignes) {
        EXPECT_TRUE(l.CodeTva.isEmpty());
        EXPECT_EQ(l.MontantTva, Monnaie());
    }
    EXPECT_EQ(p.TotalHtNet, M("120"));
    EXPECT_EQ(p.TotalTva, Monnaie());
    EXPECT_EQ(p.NetAPayer, M("120"));
}

TEST(Totaux, TvaForceeEtAcomptes)
{
    TxPieceVente p = Facture({Article(1, "100", 20)});
    p.TvaForcee = true;
    p.TotalTvaForce = M("19.5");
    p.CalculerTotaux();
    // The forced VAT replaces the computed one in the total, while the breakdown keeps the
    // computed 20.
    EXPECT_EQ(p.TotalTtc, M("119.5"));
    VerifierVentilation(p, {{20, "100", "20"}});

    TxPieceVente a = Facture({Article(1, "1000", 0)});
    a.AcompteTaux = 30;
    a.AcomptesFactures = M("100");
    a.CalculerTotaux();
    EXPECT_EQ(a.TotalTtc, M("1000"));
    EXPECT_EQ(a.Acompte, M("300"));
    // Deposits already invoiced come off as well as the new one: 1000 - 300 - 100.
    EXPECT_EQ(a.NetAPayer, M("600"));
    // A rate of 0 lets the typed amount stand; with a rate, as just above, the deposit is computed
    // from it.
    a.AcompteTaux = 0;
    a.Acompte = M("150"); // typed
    a.CalculerTotaux();
    EXPECT_EQ(a.NetAPayer, M("750"));
}

// Rates are grouped by value, not by code: 20 and 20.000004 differ by four millionths and share a
// row, although only the first has a code. 20.00001 is ten millionths away and gets its own.
TEST(Totaux, TauxConfondusAMoinsDeCinqMillioniemes)
{
    TxPieceVente p = Facture({Article(1, "10", 20), Article(1, "10", 20.000004), Article(1, "10", 20.00001)});
    p.CalculerTotaux();
    const auto v = TxPiecesVente::VentilationTva(p);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].Base, M("20"));
    EXPECT_EQ(v[1].Base, M("10"));
}

TEST(Totaux, QuantitesNegativesEtRemisesExtremes)
{
    TxPieceVente p = Facture({Article(-3, "19.99", 20, 10), Article(2, "40", 20, 100), Article(1, "40", 20, 0)});
    p.CalculerTotaux();
    EXPECT_EQ(p.Lignes[0].MontantHt, M("-53.97"));
    EXPECT_EQ(p.Lignes[0].MontantTva, M("-10.79"));
    EXPECT_EQ(p.Lignes[0].MontantTtc, M("-64.76"));
    EXPECT_EQ(p.Lignes[1].MontantHt, Monnaie());
    // Gross is -59.97 + 80 + 40; the line discounted at 100% still counts there, but adds nothing
    // to the -13.97 below.
    EXPECT_EQ(p.TotalBrutHt, M("60.03"));
    EXPECT_EQ(p.TotalHtLignes, M("-13.97"));

    TxPieceVente r = Facture({Article(1, "80", 20), DeType("REMISE", 100)});
    r.PortHt = M("5");
    r.CalculerTotaux();
    EXPECT_EQ(r.TotalHtLignes, Monnaie());
    EXPECT_EQ(r.TotalHtNet, M("5"));
    // The discount brings the base at 20% to zero, but the rate remains available for the
    // carriage.
    VerifierVentilation(r, {{20, "5", "1"}});

    TxPieceVente pied = Facture({Article(1, "80", 20), Article(1, "20", 5.5)});
    pied.RemisePied = 100;
    pied.FraisHt = M("4");
    pied.CalculerTotaux();
    EXPECT_EQ(pied.TotalHtNet, M("4"));
    // The fees go to the 20% row, and the 5.5% row stays in the breakdown with a zero base.
    VerifierVentilation(pied, {{20, "4", "0.8"}, {5.5, "0", "0"}});
}

TEST_F(TotauxAvecTaux, CodeTvaInconnu)
{
    // The line keeps the rate it carries; a charge whose code does not
    // exist has a rate of 0.
    TxPieceVente p = Facture({Article(1, "100", 20)});
    p.Lignes[0].CodeTva = QStringLiteral("XX");
    p.Lignes[0].TauxTva = 0;
    p.PortHt = M("10");
    p.PortCodeTva = QStringLiteral("ZZ");
    // This rate must not survive: it is replaced by the 0 found for the unknown code.
    p.PortTauxTva = 20;
    p.CalculerTotaux();
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 0);
    // Line and carriage now share the rate 0, so they form a single row of 110.
    VerifierVentilation(p, {{0, "110", "0"}});
    EXPECT_EQ(p.TotalTtc, M("110"));
}

// The refresh must come before the charges are added up. Done later, the 50 it writes would have
// no VAT code and would be absent from the net of 150 and from the 20% row.
TEST_F(TotauxAvecTaux, IngredientsRafraichisAvantLesFrais)
{
    Ingredients = M("50");
    TxPieceVente p = Facture({Article(1, "100", 5.5)});
    p.CalculerTotaux();
    EXPECT_EQ(Rafraichissements, 1);
    EXPECT_EQ(p.Libres[1].CodeTva, QStringLiteral("T20"));
    EXPECT_EQ(p.TotalHtNet, M("150"));
    VerifierVentilation(p, {{5.5, "100", "5.5"}, {20, "50", "10"}});
}

TEST(Totaux, MontantsHorsLimitesRefuses)
{
    // A large but possible amount is computed exactly.
    TxPieceVente grand = Facture({Article(1e12, "19.99", 20)});
    grand.CalculerTotaux();
    EXPECT_EQ(grand.TotalHtNet, M("19990000000000"));
    EXPECT_EQ(grand.TotalTtc, M("23988000000000"));

    TxPieceVente p = Facture({Article(1, "10", 20), Article(1e12, "1000000000000", 20)});
    p.Lignes[1].Reference = QStringLiteral("GROS");
    // Caught by hand rather than with EXPECT_THROW, because the message must begin with the
    // reference of the line at fault.
    try {
        p.CalculerTotaux();
        FAIL() << "total hors limites accepté";
    } catch (const EZov& e) {
        EXPECT_TRUE(e.Message().startsWith(u"GROS :")) << qPrintable(e.Message());
    }

    // Each line fits, their sum does not.
    TxPieceVente s = Facture({Article(1, "500000000000000", 0), Article(1, "500000000000000", 0)});
    EXPECT_THROW(s.CalculerTotaux(), EZov);
    // Here the line fits and so does the carriage; adding the two is what exceeds the limit.
    TxPieceVente f = Facture({Article(1, "900000000000000", 0)});
    f.PortHt = M("900000000000000");
    EXPECT_THROW(f.CalculerTotaux(), EZov);
}
