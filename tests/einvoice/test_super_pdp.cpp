// The SUPER PDP connector against the platform played over TLS: what each
// call sends (paths, query values, bodies) and how each answer is read.
#include "einvoice/SuperPdp.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class SuperPdp : public ::testing::Test {
protected:
    std::unique_ptr<TxSuperPdp> Connecteur()
    {
        return std::make_unique<TxSuperPdp>(FService.ClientId, FService.Secret, FService.Pair().Adresse());
    }
    // The requests made to the API, tokens aside.
    QVector<TxRequeteRecue> Api() const
    {
        QVector<TxRequeteRecue> r;
        for (const TxRequeteRecue& q : FService.Requetes())
            if (q.Chemin.startsWith("/v1.beta/"))
                r << q;
        return r;
    }

    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST_F(SuperPdp, LesIdentifiantsManquantsRefusentAvantToutAppel)
{
    try {
        TxSuperPdp p(QStringLiteral("id"), QStringLiteral("  "), FService.Pair().Adresse());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP : l'identifiant et le secret de l'application manquent (réglages de la plateforme)."));
    }
    EXPECT_THROW(TxSuperPdp::CreerAccord(QStringLiteral(" "), std::make_unique<TxCoffreMemoire>(QStringLiteral("r")), FService.Pair().Adresse()),
                 EPlateformeFe);
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
}

TEST_F(SuperPdp, EnvoyerCoupeLaReferenceEtDitLeTypeDuFichier)
{
    const struct {
        const char* Syntaxe;
        QString Reference;
        QByteArray Requete;
        QByteArray Type;
    } cas[] = {
        {"CII", QString(40, u'A'), "/v1.beta/invoices?external_id=" + QByteArray(36, 'A'), "application/xml"},
        {"facturx", QStringLiteral("FA 12/é"), "/v1.beta/invoices?external_id=FA+12%2F%C3%A9", "application/pdf"},
        {"UBL", QStringLiteral("F-1"), "/v1.beta/invoices?external_id=F-1", "application/xml"},
    };
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id": 98765})");
    auto p = Connecteur();
    for (const auto& c : cas) {
        EXPECT_EQ(p->Envoyer("<x/>", QLatin1String(c.Syntaxe), c.Reference), QStringLiteral("98765"));
        const TxRequeteRecue r = Api().last();
        EXPECT_EQ(r.Chemin, c.Requete);
        EXPECT_EQ(r.Corps, "<x/>");
        EXPECT_TRUE(r.EnTetes.contains("Content-Type: " + c.Type + "\r")) << c.Syntaxe;
    }
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id": "abc"})");
    try {
        p->Envoyer("<x/>", QStringLiteral("CII"), QStringLiteral("F-2"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP a reçu la facture sans en rendre l'identifiant."));
    }
    FService.Pair().RepondreA("/v1.beta/invoices", 422, R"({"message": "numéro en double"})");
    try {
        p->Envoyer("<x/>", QStringLiteral("CII"), QStringLiteral("F-3"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.CodeHttp(), 422);
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP refuse la facture (HTTP 422) : numéro en double"));
    }
}

TEST_F(SuperPdp, LEntrepriseSeLitUneFois)
{
    const struct {
        QByteArray Reponse;
        QString Texte;
        bool BacASable;
    } cas[] = {
        {R"({"formal_name":"RIVURA","number":"123456789","env":"Sandbox"})", QStringLiteral("RIVURA 123456789 (bac à sable)"), true},
        {R"({"formal_name":"RIVURA","number":123456789})", QStringLiteral("RIVURA 123456789 (production)"), false},
        {R"({"env":"production"})", QStringLiteral(" (production)"), false},
    };
    for (const auto& c : cas) {
        FService.Pair().RepondreA("/v1.beta/companies/me", 200, c.Reponse);
        const int avant = int(Api().size());
        auto p = Connecteur();
        EXPECT_EQ(p->Entreprise(), c.Texte);
        EXPECT_EQ(p->EstBacASable(), c.BacASable);
        EXPECT_EQ(p->Entreprise(), c.Texte);
        EXPECT_EQ(Api().size(), avant + 1);
    }
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, "[]");
    EXPECT_THROW(Connecteur()->Entreprise(), EPlateformeFe);
}

TEST_F(SuperPdp, LeControleLitLePremierRapport)
{
    FService.Pair().RepondreA("/v1.beta/validation_reports", 200,
                              R"({"data":[{"is_valid":false,"error":" ","subreports":[{"failures":[{"message":"a\r\nb"},{"message":" c "},{"code":1}]}]}]})");
    auto p = Connecteur();
    const TxRapportPlateforme r = p->Controler("%PDF-1.7", QStringLiteral("FA-1.PDF"));
    EXPECT_FALSE(r.Valide);
    EXPECT_EQ(r.Echecs, (QStringList{QStringLiteral("a  b"), QStringLiteral("c")}));
    const TxRequeteRecue q = Api().last();
    EXPECT_TRUE(q.EnTetes.contains("Content-Type: multipart/form-data; boundary="));
    EXPECT_TRUE(q.Corps.contains("name=\"file_name\"; filename=\"FA-1.PDF\"\r\nContent-Type: application/pdf\r\n\r\n%PDF-1.7\r\n"));

    FService.Pair().RepondreA("/v1.beta/validation_reports", 201, R"({"message":"créé"})");
    try {
        p->Controler("<x/>", QStringLiteral("FA-1.xml"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP refuse le contrôle (HTTP 201) : créé"));
    }
    FService.Pair().RepondreA("/v1.beta/validation_reports", 200, R"({"data":[]})");
    EXPECT_THROW(p->Controler("<x/>", QStringLiteral("FA-1.xml")), EPlateformeFe);
}

TEST_F(SuperPdp, LesEvenementsMontentLeRepereEtLisentLesMontants)
{
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"has_after":true,"data":[
      {"id":17,"invoice_id":5,"status_code":"fr:212","status_text":"Encaissée","created_at":"2026-03-01T10:00:00Z",
       "details":[{"reported_data":[{"type_code":"MEN","amount":"100.00","value_percent":"20"},
                                    {"type_code":"men","amount":50,"value_percent":5.5},
                                    {"type_code":"TVA","amount":"7"}]}]},
      {"id":12,"status_code":"fr:210","status_text":"Refusée","data":{"reason":"  prix faux "}},
      {"id":25,"invoice_id":5,"status_code":"fr:200","status_text":"Déposée","data":{"reason":"  "},
       "details":[{"amounts":[{"type_code":"MEN","net_amount":"1.23456","value_percent":"10"}]}]},
      3]})");
    auto p = Connecteur();
    int64_t repere = 4;
    bool encore = false;
    const QVector<TxEvenementPlateforme> e = p->Evenements(repere, encore);
    EXPECT_EQ(Api().last().Chemin, "/v1.beta/invoice_events?starting_after_id=4&limit=200");
    EXPECT_EQ(repere, 25);
    EXPECT_TRUE(encore);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].Id, QStringLiteral("17"));
    EXPECT_EQ(e[0].IdFacture, QStringLiteral("5"));
    EXPECT_EQ(e[0].Montant, Monnaie(150));
    EXPECT_EQ(e[0].Detail, QStringLiteral("100,00 à 20 % ; 50,00 à 5,5 %"));
    EXPECT_EQ(e[0].Date.VersDateHeure(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc()).toLocalTime());
    EXPECT_EQ(e[1].IdFacture, QStringLiteral("0"));
    EXPECT_EQ(e[1].Texte, QStringLiteral("Refusée : prix faux"));
    EXPECT_EQ(e[1].Montant, Monnaie());
    EXPECT_TRUE(e[1].Detail.isEmpty());
    EXPECT_EQ(e[2].Texte, QStringLiteral("Déposée"));
    EXPECT_EQ(e[2].Montant, Monnaie::DepuisUnites(12346));

    // A date that does not read fails the whole page; the marker stays.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[{"id":40,"created_at":"hier"}]})");
    EXPECT_THROW(p->Evenements(repere, encore), EZov);
    EXPECT_EQ(repere, 25);
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"items":[]})");
    EXPECT_THROW(p->Evenements(repere, encore), EPlateformeFe);
}

TEST_F(SuperPdp, EncaisserPoseLeStatut212ParTaux)
{
    TxEncaissement enc;
    enc.Date = DateHeure::Depuis(QDate(2026, 9, 1));
    enc.Parts = {{20, Monnaie::DepuisUnites(532200)}, {5.5, Monnaie::DepuisUnites(467800)}};
    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":77})");
    auto p = Connecteur();
    EXPECT_EQ(p->Encaisser(QStringLiteral("123"), enc), QStringLiteral("77"));
    EXPECT_EQ(Api().last().Corps,
              R"({"invoice_id":123,"status_code":"fr:212","details":[{"reported_data":[)"
              R"({"amount":"53.22","currency_code":"EUR","type_code":"MEN","value_percent":"20.0","date":"2026-09-01"},)"
              R"({"amount":"46.78","currency_code":"EUR","type_code":"MEN","value_percent":"5.5","date":"2026-09-01"}]}]})");
    FService.Pair().RepondreA("/v1.beta/invoice_events", 200, "[]");
    EXPECT_EQ(p->Encaisser(QStringLiteral("9"), TxEncaissement{}), QString());
    EXPECT_EQ(Api().last().Corps, R"({"invoice_id":9,"status_code":"fr:212"})");
    const int avant = FService.Pair().NbRequetes();
    EXPECT_THROW(p->Encaisser(QStringLiteral("abc"), enc), EZov);
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);
}

TEST_F(SuperPdp, LAnnuaireSepareSchemaEtAdresse)
{
    const struct {
        const char* Identifiant;
        const char* Schema;
        const char* Adresse;
    } cas[] = {
        {"0225:123456789_SERVICE", "0225", "123456789_SERVICE"},
        {"123456789_SERVICE", "0225", "123456789_SERVICE"},
        {"0009:a:b", "0009", "a:b"},
    };
    for (const auto& c : cas) {
        const auto [schema, adresse] = TxSuperPdp::SchemaEtAdresse(QLatin1String(c.Identifiant));
        EXPECT_EQ(schema, QLatin1String(c.Schema));
        EXPECT_EQ(adresse, QLatin1String(c.Adresse));
    }
    FService.Pair().RepondreA("/v1.beta/french_directory/", 200,
                              R"({"data":[{"identifier":"0225:123456789","is_active":true,"company":{"formal_name":"RIVURA"}},{"is_active":true},
                                          {"identifier":"123456789_X"}]})");
    const QVector<TxEntreeAnnuaire> a = Connecteur()->Annuaire(QStringLiteral(" 123456789 "));
    EXPECT_EQ(Api().last().Chemin, "/v1.beta/french_directory/entries?number=123456789");
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].Adresse, QStringLiteral("123456789"));
    EXPECT_TRUE(a[0].Active);
    EXPECT_EQ(a[0].Nom, QStringLiteral("RIVURA"));
    EXPECT_FALSE(a[1].Active);
}
