// The platform contract without a network: readable error texts of answers,
// reform status codes, the split of a receipt over VAT rates and its text,
// the e-reporting operations a connector does not offer.
#include "einvoice/Plateforme.h"
#include "tests/einvoice/ServiceJetons.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(Plateforme, TexteErreurDesReponses)
{
    const QString mille = QString(1000, u'x');
    // The cases fix an order of preference: error_description goes before error, and a blank or
    // nested message is passed over for the next usable field. A code follows the text in
    // parentheses, or stands alone if there is none. A body that is not a JSON object is returned
    // as text, trimmed and cut to 300 characters.
    const struct {
        QByteArray Corps;
        QString Attendu;
    } cas[] = {
        {R"({"error":"invalid_grant","error_description":"jeton expiré"})", QStringLiteral("jeton expiré")},
        {R"({"error":"invalid_grant"})", QStringLiteral("invalid_grant")},
        {R"({"message":"  ","error":"bad","errorCode":"E1"})", QStringLiteral("bad (E1)")},
        {R"({"errorCode":"E1"})", QStringLiteral("E1")},
        {R"({"message":{"texte":"imbriqué"},"detail":"le détail"})", QStringLiteral("le détail")},
        {R"({"details":["a"],"errorMessage":42})", QStringLiteral("42")},
        {"  " + mille.toUtf8() + "  ", mille.left(300)},
        {"", QString()},
        {R"(["message"])", QStringLiteral(R"(["message"])")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteErreur(c.Corps), c.Attendu) << c.Corps.left(60).constData();
}

TEST(Plateforme, CodeReformeDesEvenements)
{
    // The prefix is required in lower case, and what follows must be a number the reform knows:
    // 214 gives 0 just as letters do.
    const struct {
        const char* Code;
        int Attendu;
    } cas[] = {{"fr:212", 212}, {"fr:214", 0}, {"fr:501", 501}, {"FR:212", 0}, {"fr:ab", 0}, {"fr:200", 200}, {"fr:220", 220}, {"212", 0}};
    for (const auto& c : cas) {
        TxEvenementPlateforme e;
        e.Code = QLatin1String(c.Code);
        EXPECT_EQ(e.CodeReforme(), c.Attendu) << c.Code;
    }
}

namespace {

TxFeTva Ligne(double taux, double base, double montant)
{
    TxFeTva l;
    l.Taux = taux;
    l.Base = Monnaie::DepuisDouble(base);
    l.Montant = Monnaie::DepuisDouble(montant);
    return l;
}

} // namespace

TEST(Plateforme, RepartirEncaissementSurLesTaux)
{
    const Monnaie cent = Monnaie::DepuisDouble(100);
    // Shares follow the amounts with tax, 120 and 105.50 out of 225.50: 100 x 120 / 225.5 =
    // 53.215, rounded to 53.22, and 46.78 completes the receipt.
    auto parts = RepartirEncaissement(cent, {Ligne(20, 100, 20), Ligne(5.5, 100, 5.5)});
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].Montant, Monnaie::DepuisDouble(53.22));
    EXPECT_EQ(parts[1].Montant, Monnaie::DepuisDouble(46.78));
    EXPECT_DOUBLE_EQ(parts[1].Taux, 5.5);

    TxEncaissement e;
    e.Parts = parts;
    EXPECT_EQ(e.EnClair(), QStringLiteral("53,22 à 20 % ; 46,78 à 5,5 %"));
    EXPECT_EQ(e.Total(), cent);
    EXPECT_TRUE(TxEncaissement().EnClair().isEmpty());

    // Rates that differ by 0.00001 merge, so three lines give two parts. The parts must still add
    // up to the receipt to the cent.
    parts = RepartirEncaissement(cent, {Ligne(20.0, 10, 2), Ligne(20.00001, 10, 2), Ligne(10, 12, 1.2)});
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].Montant + parts[1].Montant, cent);

    // With nothing invoiced there is no proportion to apply; the whole receipt lands on the last
    // part instead of being lost.
    parts = RepartirEncaissement(cent, {Ligne(20, 0, 0), Ligne(10, 0, 0), Ligne(0, 0, 0)});
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].Montant, Monnaie());
    EXPECT_EQ(parts[1].Montant, Monnaie());
    EXPECT_EQ(parts[2].Montant, cent);

    EXPECT_TRUE(RepartirEncaissement(cent, {}).isEmpty());
    // A refund splits the same way, rounded away from zero.
    parts = RepartirEncaissement(Monnaie::DepuisDouble(-100), {Ligne(20, 100, 20), Ligne(5.5, 100, 5.5)});
    EXPECT_EQ(parts[0].Montant, Monnaie::DepuisDouble(-53.22));
    EXPECT_EQ(parts[1].Montant, Monnaie::DepuisDouble(-46.78));
}

TEST(Plateforme, DeclarationsAccepteesOuRefusees)
{
    TxDeclaration d;
    d.Etat = QStringLiteral("ppf:ereporting-response-ok");
    EXPECT_TRUE(d.EstAcceptee());
    EXPECT_FALSE(d.EstRefusee());
    for (const char* e : {"ppf:ereporting-ack-error", "ppf:ereporting-rejected"}) {
        d.Etat = QLatin1String(e);
        EXPECT_TRUE(d.EstRefusee());
        EXPECT_FALSE(d.EstAcceptee());
    }
    // Status codes are compared with their case. An unknown one is neither accepted nor refused,
    // so one answer must not be deduced by negating the other.
    d.Etat = QStringLiteral("PPF:EREPORTING-RESPONSE-OK");
    EXPECT_FALSE(d.EstAcceptee());
    EXPECT_FALSE(d.EstRefusee());
}

TEST(Plateforme, LEReportingNePassePasParUnConnecteurQuiNeLOffrePas)
{
    test::TxPlateformeEssai p(QStringLiteral("https://127.0.0.1/jeton"), QStringLiteral("a"), QStringLiteral("b"));
    // Calls go through the base reference, which is how a connector without e-reporting is reached
    // by code that knows only the contract.
    TxPlateformeFe& f = p;
    EXPECT_FALSE(f.SaitDeclarer());
    int64_t repere = 0;
    bool encore = false;
    // Each operation has to raise an exception: returning quietly would let a caller believe that
    // a declaration had been sent.
    const std::function<void()> appels[] = {
        [&] { f.DeclarerRegimeTva(QStringLiteral("R"), true); },
        [&] { f.DeclarerVentes({}); },
        [&] { f.DeclarerEncaissements({}); },
        [&] { f.DeclarerVenteInternationale(TxFacture()); },
        [&] { f.DeclarerEncaissementsInternationaux({}); },
        [&] { f.ApercuDeclaration(DateHeure(), QStringLiteral("T")); },
        [&] { f.Declarations(repere, encore); },
    };
    for (const auto& appel : appels) {
        try {
            appel();
            // Records the failure without leaving the loop, so the remaining operations are still
            // tried.
            ADD_FAILURE() << "aucune exception";
        } catch (const EPlateformeFe& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Essai : l'e-reporting ne passe pas par cette API."));
            // Zero tells the caller that no HTTP status lies behind this error.
            EXPECT_EQ(e.CodeHttp(), 0);
        }
    }
}
