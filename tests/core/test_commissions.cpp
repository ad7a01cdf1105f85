// Commission rules: the check of a scale, the line that takes a sale, the
// two modes of computation and the rounding to the cent.
#include "core/Commissions.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// The defaults matter: a line without a type is general, and a test that needs a family or an
// article fills it in afterwards.
TxLigneBareme Ligne(double de, double a, double taux, TxTypeLigneBareme type = tlbGeneral)
{
    TxLigneBareme l;
    l.TypeLigne = type;
    l.De = de;
    l.A = a;
    l.Taux = taux;
    return l;
}

TxBareme Bareme(TxModeCommission mode)
{
    TxBareme b;
    b.Mode = mode;
    // An upper bound of 0 means no limit. The bounds touch, and a value equal to a bound belongs
    // to the line that starts there: 2000 reaches the 4 % line.
    b.Lignes = {Ligne(0, 2000, 2), Ligne(2000, 8000, 4), Ligne(8000, 0, 6)};
    return b;
}

TxVenteCommission Vente(double ca, int32_t article = 0, QStringList familles = {}, DateHeure jour = DateHeure::Depuis(2025, 3, 15))
{
    TxVenteCommission v;
    v.Jour = jour;
    v.IdArticle = article;
    v.Familles = familles;
    v.Ca = ca;
    // The margin is half the turnover and the gross equals it, so a sale has no discount unless a
    // test sets one. The default day lies inside the March period used below.
    v.Marge = ca / 2;
    v.Brut = ca;
    return v;
}

} // namespace

TEST(Commissions, ParTrancheEtSurLaGlobalite)
{
    struct Cas {
        TxModeCommission Mode;
        double Ca;
        const char* Total;
    };
    // By tranche, 10000 pays 2000 at 2 %, 6000 at 4 % and 2000 at 6 %: 40 + 240 + 120 = 400. On
    // the whole, the line reached applies to everything: 6 % of 10000 is 600, and 4 % of 2000 is
    // 80.
    const Cas cas[] = {{mcoTranche, 10000, "400"}, {mcoTranche, 2000, "40"},
                       {mcoGlobalite, 10000, "600"}, {mcoGlobalite, 2000, "80"}};
    for (const Cas& k : cas) {
        const TxResultatCommission r = CalculerCommission(Bareme(k.Mode), {Vente(k.Ca)});
        EXPECT_EQ(r.Total.Texte(), QString::fromLatin1(k.Total)) << k.Mode << " " << k.Ca;
        EXPECT_DOUBLE_EQ(r.Ca, k.Ca);
    }
    // By tranche, 2000 reaches the second line with a base of 0.
    const TxResultatCommission r = CalculerCommission(Bareme(mcoTranche), {Vente(2000)});
    ASSERT_EQ(r.Parts.size(), 2);
    EXPECT_DOUBLE_EQ(r.Parts[1].Base, 0);
    // A negative value reaches nothing; no sale pays the fixed part of the
    // lines from 0.
    EXPECT_TRUE(CalculerCommission(Bareme(mcoGlobalite), {Vente(-5)}).Parts.isEmpty());
    // With no sale the value is 0, which still reaches the line from 0: 2 % of nothing plus the
    // fixed 10.
    TxBareme fixe = Bareme(mcoGlobalite);
    fixe.Lignes[0].Fixe = Monnaie(10);
    EXPECT_EQ(CalculerCommission(fixe, {}).Total, Monnaie(10));
}

TEST(Commissions, VerificationDUnBareme)
{
    struct Cas {
        std::function<void(TxBareme&)> Changer;
        int Code;
        int Ligne;
    };
    // Each change breaks one rule of a valid scale. The line is the index of the faulty one, or -1
    // when the fault concerns the scale as a whole. In the overlap case the later line is named:
    // it starts at 7999.99 while the one before runs to 8000.
    const Cas cas[] = {
        {[](TxBareme&) {}, 0, -1},
        {[](TxBareme& b) { b.Base = gcoPctMarge; }, 1, -1},
        {[](TxBareme& b) { b.Mode = mcoTranche, b.Bornes = gcoMarge; }, 2, -1},
        {[](TxBareme& b) { b.Lignes.resize(201); }, 3, -1},
        {[](TxBareme& b) { b.Lignes[1].TypeLigne = tlbFamille; }, 4, 1},
        {[](TxBareme& b) { b.Lignes[2].TypeLigne = tlbArticle; }, 5, 2},
        {[](TxBareme& b) { b.Lignes[0].De = -1; }, 6, 0},
        {[](TxBareme& b) { b.Lignes[0].A = 1e-10; }, 7, 0},
        {[](TxBareme& b) { b.Lignes[1].Taux = 101; }, 8, 1},
        {[](TxBareme& b) { b.Lignes[1].Fixe = Monnaie(-1); }, 9, 1},
        {[](TxBareme& b) { b.Lignes[0].Debut = DateHeure::Depuis(2025, 2, 1), b.Lignes[0].Fin = DateHeure::Depuis(2025, 1, 1); }, 10, 0},
        {[](TxBareme& b) { b.Lignes[2].De = 7999.99; }, 11, 2},
        // Another period: never compared.
        {[](TxBareme& b) { b.Lignes[2].De = 7999.99, b.Lignes[2].Debut = DateHeure::Depuis(2025, 1, 1); }, 0, -1},
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        TxBareme b = Bareme(mcoGlobalite);
        cas[i].Changer(b);
        // Values that no case expects, so Verifier must write both results, even when the scale is
        // valid.
        uint8_t code = 99;
        int ligne = 99;
        EXPECT_EQ(b.Verifier(code, ligne), cas[i].Code == 0) << i;
        EXPECT_EQ(code, cas[i].Code) << i;
        EXPECT_EQ(ligne, cas[i].Ligne) << i;
    }
}

TEST(Commissions, LigneDUneVente)
{
    TxBareme b;
    TxLigneBareme famille = Ligne(0, 0, 3, tlbFamille);
    famille.Famille = QStringLiteral(" pneus ");
    TxLigneBareme parent = Ligne(0, 0, 2, tlbFamille);
    parent.Famille = QStringLiteral("AUTO");
    TxLigneBareme article = Ligne(0, 0, 5, tlbArticle);
    article.IdArticle = 7;
    // Copied from the article line to keep its type and its rate; only the period and the article
    // differ.
    TxLigneBareme mars = article;
    mars.Debut = DateHeure::Depuis(2025, 3, 1);
    mars.Fin = DateHeure::Depuis(2025, 3, 31);
    mars.IdArticle = 8;
    b.Lignes = {famille, parent, article, mars, Ligne(0, 0, 1)};
    // The result is an index into Lignes. The article line wins although the family line comes
    // first, so the order of the lines does not decide between types.
    EXPECT_EQ(b.LigneDeVente(Vente(1, 7, {QStringLiteral("PNEUS")})), 2); // the article beats its family
    EXPECT_EQ(b.LigneDeVente(Vente(1, 9, {QStringLiteral("PNEUS")})), 0);
    // The sale lists its own family first, then AUTO, which counts only once SousFamilles is set.
    // A result of -1 means no article or family line takes the sale; it then goes to the general
    // lines.
    EXPECT_EQ(b.LigneDeVente(Vente(1, 9, {QStringLiteral("HIVER"), QStringLiteral("AUTO")})), -1);
    b.SousFamilles = true;
    EXPECT_EQ(b.LigneDeVente(Vente(1, 9, {QStringLiteral("HIVER"), QStringLiteral("AUTO")})), 1);
    // The last day of a period is included: 31 March matches, 1 April does not.
    EXPECT_EQ(b.LigneDeVente(Vente(1, 8, {}, DateHeure::Depuis(2025, 3, 31))), 3);
    EXPECT_EQ(b.LigneDeVente(Vente(1, 8, {}, DateHeure::Depuis(2025, 4, 1))), -1);
    // The April sale falls to the general line; the other lines from 0 are
    // reached at a value of 0.
    const TxResultatCommission r = CalculerCommission(b, {Vente(100, 8, {}, DateHeure::Depuis(2025, 4, 1))});
    ASSERT_EQ(r.Parts.size(), 5);
    EXPECT_EQ(r.Parts[4].Ligne, 4);
    EXPECT_DOUBLE_EQ(r.Parts[4].Valeur, 100);
    EXPECT_DOUBLE_EQ(r.Parts[3].Valeur, 0);
    // 1 % of 100 from the general line; the four others add nothing.
    EXPECT_EQ(r.Total, Monnaie(1));
}

TEST(Commissions, ArrondiEtCodes)
{
    // Halves round away from zero. In binary, 1.005 and 2.675 are stored slightly below the half,
    // so plain rounding would give 1.00 and 2.67; 0.0049999 must still fall to 0, which limits how
    // much the correction may lift a value.
    const std::pair<double, const char*> cas[] = {{1.005, "1.01"}, {-0.125, "-0.13"}, {2.675, "2.68"},
                                                  {-2.675, "-2.68"}, {0.0049999, "0"}, {100.0 / 3, "33.33"}};
    for (const auto& [x, attendu] : cas)
        EXPECT_EQ(ArrondiCommission(x).Texte(), QString::fromLatin1(attendu)) << x;
    // An amount too large for the money type throws and does not wrap around.
    EXPECT_THROW(ArrondiCommission(1e300), std::exception);
    // Codes are read without regard to case or surrounding blanks, and an unknown or empty one
    // falls back to a default.
    EXPECT_EQ(GrandeurCommissionDeCode(QStringLiteral("  pct_marge\t")), gcoPctMarge);
    EXPECT_EQ(GrandeurCommissionDeCode(QStringLiteral("?")), gcoCa);
    EXPECT_EQ(ModeCommissionDeCode(QStringLiteral("Tranche")), mcoTranche);
    EXPECT_EQ(TypeLigneBaremeDeCode(QString()), tlbGeneral);
    EXPECT_EQ(CalculeSurDeCode(QStringLiteral("commandes")), csuCommandes);
    // A percentage with a zero divisor gives 0, not infinity.
    EXPECT_DOUBLE_EQ(ValeurGrandeur(gcoPctMarge, 0, 5, 0), 0);
    EXPECT_DOUBLE_EQ(ValeurGrandeur(gcoRemise, 90, 0, 100), 10);
}
