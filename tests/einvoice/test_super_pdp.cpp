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

// Checks the exact exchange between the connector and a local peer, with no database involved. A
// test plants an answer for a path, calls the connector, then compares the last API request and
// the value read from the answer. Bodies are mostly compared as whole texts, so the order of the
// JSON keys is part of what is checked. For input the connector must refuse by itself, the peer's
// request count is taken before and after, and it must not move.
class SuperPdp : public ::testing::Test {
protected:
    // Each call builds a new connector, so nothing that an earlier one remembered, such as the
    // company, can answer in its place.
    std::unique_ptr<TxSuperPdp> Connecteur()
    {
        return std::make_unique<TxSuperPdp>(FService.ClientId, FService.Secret, FService.Pair().Adresse());
    }
    // The requests made to the API, tokens aside.
    QVector<TxRequeteRecue> Api() const
    {
        QVector<TxRequeteRecue> r;
        // The peer keeps token requests and API calls in one list. Filtering by path lets the
        // tests take the last entry without caring whether a token was fetched just before.
        for (const TxRequeteRecue& q : FService.Requetes())
            if (q.Chemin.startsWith("/v1.beta/"))
                r << q;
        return r;
    }

    // Declared before the service so that it is built first and destroyed last.
    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST_F(SuperPdp, LesIdentifiantsManquantsRefusentAvantToutAppel)
{
    try {
        // A secret made of spaces counts as missing, and the constructor itself throws.
        TxSuperPdp p(QStringLiteral("id"), QStringLiteral("  "), FService.Pair().Adresse());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP : l'identifiant et le secret de l'application manquent (réglages de la plateforme)."));
    }
    // The one-click form has no secret but still needs a client id: a refresh token in the vault
    // does not make up for a blank one.
    EXPECT_THROW(TxSuperPdp::CreerAccord(QStringLiteral(" "), std::make_unique<TxCoffreMemoire>(QStringLiteral("r")), FService.Pair().Adresse()),
                 EPlateformeFe);
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
}

TEST_F(SuperPdp, EnvoyerCoupeLaReferenceEtDitLeTypeDuFichier)
{
    // The reference is cut to 36 characters, so 40 letters leave 36. It is then encoded as a form
    // value: the space becomes +, the slash %2F, and é its two UTF-8 bytes %C3%A9. The syntax
    // facturx is sent as PDF, the two others as XML.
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
        // The closing carriage return pins the end of the header, so an added parameter such as a
        // charset would fail.
        EXPECT_TRUE(r.EnTetes.contains("Content-Type: " + c.Type + "\r")) << c.Syntaxe;
    }
    // The id must be a JSON number. Without a usable one the invoice could not be followed
    // afterwards, so even a 201 ends in an error.
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id": "abc"})");
    try {
        p->Envoyer("<x/>", QStringLiteral("CII"), QStringLiteral("F-2"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP a reçu la facture sans en rendre l'identifiant."));
    }
    // The platform's own message is appended to the text, and the HTTP code stays available to the
    // caller through CodeHttp.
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
    // The environment is read without regard to case, and the number may be text or a JSON number.
    // A missing env reads as production. With neither name nor number, the text keeps its leading
    // space.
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
        // Requests pile up in the peer from one case to the next, so each case counts from its own
        // start.
        const int avant = int(Api().size());
        auto p = Connecteur();
        EXPECT_EQ(p->Entreprise(), c.Texte);
        EXPECT_EQ(p->EstBacASable(), c.BacASable);
        EXPECT_EQ(p->Entreprise(), c.Texte);
        // Three calls, one request: the first answer is kept by the connector and serves the
        // following ones.
        EXPECT_EQ(Api().size(), avant + 1);
    }
    // Valid JSON of the wrong shape, an array instead of an object, is an error and not an unnamed
    // company.
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, "[]");
    EXPECT_THROW(Connecteur()->Entreprise(), EPlateformeFe);
}

TEST_F(SuperPdp, LeControleLitLePremierRapport)
{
    // Four texts are on offer and two are kept. The blank error is dropped, the entry without a
    // message is skipped, a\r\nb becomes a and b with one space for each control character, and c
    // loses its outer spaces.
    FService.Pair().RepondreA("/v1.beta/validation_reports", 200,
                              R"({"data":[{"is_valid":false,"error":" ","subreports":[{"failures":[{"message":"a\r\nb"},{"message":" c "},{"code":1}]}]}]})");
    auto p = Connecteur();
    // The extension in capitals does not prevent the part from being announced as PDF, while the
    // file name is sent as given.
    const TxRapportPlateforme r = p->Controler("%PDF-1.7", QStringLiteral("FA-1.PDF"));
    EXPECT_FALSE(r.Valide);
    EXPECT_EQ(r.Echecs, (QStringList{QStringLiteral("a  b"), QStringLiteral("c")}));
    const TxRequeteRecue q = Api().last();
    EXPECT_TRUE(q.EnTetes.contains("Content-Type: multipart/form-data; boundary="));
    // Pins the layout of the part: its headers, an empty line, the untouched content, then a line
    // end before the boundary.
    EXPECT_TRUE(q.Corps.contains("name=\"file_name\"; filename=\"FA-1.PDF\"\r\nContent-Type: application/pdf\r\n\r\n%PDF-1.7\r\n"));

    // For this call a 201 is a refusal although it lies in the 2xx range; the check expects the
    // report itself under a 200.
    FService.Pair().RepondreA("/v1.beta/validation_reports", 201, R"({"message":"créé"})");
    try {
        p->Controler("<x/>", QStringLiteral("FA-1.xml"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP refuse le contrôle (HTTP 201) : créé"));
    }
    // A 200 without any report must not pass for a valid invoice.
    FService.Pair().RepondreA("/v1.beta/validation_reports", 200, R"({"data":[]})");
    EXPECT_THROW(p->Controler("<x/>", QStringLiteral("FA-1.xml")), EPlateformeFe);
}

TEST_F(SuperPdp, LesEvenementsMontentLeRepereEtLisentLesMontants)
{
    // The ids are deliberately out of order, and the last item is a bare number that must be
    // skipped without failing the page.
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
    // The marker goes in as the id to start after and comes out as the greatest id of the page: 25
    // here, not simply the last one read.
    int64_t repere = 4;
    bool encore = false;
    const QVector<TxEvenementPlateforme> e = p->Evenements(repere, encore);
    EXPECT_EQ(Api().last().Chemin, "/v1.beta/invoice_events?starting_after_id=4&limit=200");
    EXPECT_EQ(repere, 25);
    EXPECT_TRUE(encore);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].Id, QStringLiteral("17"));
    EXPECT_EQ(e[0].IdFacture, QStringLiteral("5"));
    // The MEN amounts are added up whatever their case and whether text or number: 100.00 + 50 =
    // 150. The TVA line is left out.
    EXPECT_EQ(e[0].Montant, Monnaie(150));
    EXPECT_EQ(e[0].Detail, QStringLiteral("100,00 à 20 % ; 50,00 à 5,5 %"));
    // The platform gives UTC times; the event holds the same instant in local time.
    EXPECT_EQ(e[0].Date.VersDateHeure(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc()).toLocalTime());
    // An event without an invoice still comes through, with 0 as its invoice id.
    EXPECT_EQ(e[1].IdFacture, QStringLiteral("0"));
    EXPECT_EQ(e[1].Texte, QStringLiteral("Refusée : prix faux"));
    EXPECT_EQ(e[1].Montant, Monnaie());
    EXPECT_TRUE(e[1].Detail.isEmpty());
    // A reason of spaces adds nothing, so the status text stays without a colon.
    EXPECT_EQ(e[2].Texte, QStringLiteral("Déposée"));
    // Monnaie counts in ten-thousandths: 1.23456 is rounded to 12346 units. This amount comes from
    // the other accepted layout, amounts with net_amount.
    EXPECT_EQ(e[2].Montant, Monnaie::DepuisUnites(12346));

    // A date that does not read fails the whole page; the marker stays.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[{"id":40,"created_at":"hier"}]})");
    EXPECT_THROW(p->Evenements(repere, encore), EZov);
    EXPECT_EQ(repere, 25);
    // A page without its data list is an error, so it cannot be mistaken for a page with no new
    // events.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"items":[]})");
    EXPECT_THROW(p->Evenements(repere, encore), EPlateformeFe);
}

TEST_F(SuperPdp, EncaisserPoseLeStatut212ParTaux)
{
    TxEncaissement enc;
    enc.Date = DateHeure::Depuis(QDate(2026, 9, 1));
    // In ten-thousandths, 532200 is 53.22 and 467800 is 46.78, together 100.00. Rates are sent
    // with one decimal, hence 20.0 and 5.5.
    enc.Parts = {{20, Monnaie::DepuisUnites(532200)}, {5.5, Monnaie::DepuisUnites(467800)}};
    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":77})");
    auto p = Connecteur();
    EXPECT_EQ(p->Encaisser(QStringLiteral("123"), enc), QStringLiteral("77"));
    EXPECT_EQ(Api().last().Corps,
              R"({"invoice_id":123,"status_code":"fr:212","details":[{"reported_data":[)"
              R"({"amount":"53.22","currency_code":"EUR","type_code":"MEN","value_percent":"20.0","date":"2026-09-01"},)"
              R"({"amount":"46.78","currency_code":"EUR","type_code":"MEN","value_percent":"5.5","date":"2026-09-01"}]}]})");
    // Here a 200 with no id is accepted and gives an empty string, so a caller must not take a
    // missing id for a failure.
    FService.Pair().RepondreA("/v1.beta/invoice_events", 200, "[]");
    EXPECT_EQ(p->Encaisser(QStringLiteral("9"), TxEncaissement{}), QString());
    // With neither date nor parts, the details key is left out entirely instead of being sent
    // empty.
    EXPECT_EQ(Api().last().Corps, R"({"invoice_id":9,"status_code":"fr:212"})");
    const int avant = FService.Pair().NbRequetes();
    // The body carries invoice_id as a JSON number, so text that is not a number is refused before
    // anything is sent.
    EXPECT_THROW(p->Encaisser(QStringLiteral("abc"), enc), EZov);
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);
}

TEST_F(SuperPdp, LAnnuaireSepareSchemaEtAdresse)
{
    // The cut is made at the first colon, so 0009:a:b keeps a:b as its address. An identifier
    // without a colon gets the scheme 0225.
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
    // Of the three entries, the one without an identifier is skipped. An entry that does not say
    // whether it is active counts as inactive.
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

namespace {

// Base and amount are given in ten-thousandths, so 1000000 stands for 100.00. A zero rate takes
// category Z, any other rate S.
TxFeTva Taux(double taux, qint64 base, qint64 montant)
{
    TxFeTva t;
    t.Categorie = taux == 0 ? QStringLiteral("Z") : QStringLiteral("S");
    t.Taux = taux;
    t.Base = Monnaie::DepuisUnites(base);
    t.Montant = Monnaie::DepuisUnites(montant);
    return t;
}

TxFacture VenteInternationale()
{
    // The smallest invoice that the international declaration accepts: the refusal cases start
    // from it and spoil one field each. The spaces around the invoice number and the VAT number
    // are there to show that the body trims them.
    TxFacture f;
    f.Numero = QStringLiteral(" FA-7 ");
    f.CadreFacturation = QStringLiteral("S1");
    f.DateEmission = DateHeure::Depuis(QDate(2026, 10, 2));
    f.TypeCode = QStringLiteral("380");
    f.Vendeur.Adresse.Pays = QStringLiteral("FR");
    f.Vendeur.IdentifiantLegal.Valeur = QStringLiteral("123456789");
    f.Acheteur.Adresse.Pays = QStringLiteral("DE");
    f.Acheteur.NumeroTva = QStringLiteral(" DE123456789 ");
    // One line at 0 % on a base of 100.00, in agreement with the total set just below.
    f.Tva = {Taux(0, 1000000, 0)};
    f.TotalHt = Monnaie(100);
    return f;
}

} // namespace

TEST_F(SuperPdp, LesVentesDeclareesPartentDansLOrdreDuFormat)
{
    TxVenteDeclaree v;
    v.Date = DateHeure::Depuis(QDate(2026, 10, 1));
    v.Categorie = QStringLiteral("TLB1");
    // The declared totals are the sums of these lines: 100.00 + 5.00 = 105.00 before tax and 20.00
    // + 0.00 = 20.00 of tax.
    v.Tva = {Taux(20, 1000000, 200000), Taux(0, 50000, 0)};
    TxVenteDeclaree w = v;
    w.Categorie = QStringLiteral("TPS1");
    w.Devise = QStringLiteral("CHF");
    // The second sale sets a due-date code and the first does not: the key then appears at the end
    // of the item, or not at all.
    w.CodeExigibilite = QStringLiteral("72");
    w.Tva = {Taux(5.5, 100000, 5500)};
    // One usable id, one item that is not an object and one without an id.
    FService.Pair().RepondreA("/v1.beta/b2c_transactions", 201, R"({"data":[{"id":41},"x",{"ref":2}]})");
    auto p = Connecteur();
    // The result keeps one place per sale sent, empty where no id came back, so the caller can
    // match ids to sales by position.
    EXPECT_EQ(p->DeclarerVentes({v, w, v}), (QStringList{QStringLiteral("41"), QString(), QString()}));
    const TxRequeteRecue q = Api().last();
    EXPECT_EQ(q.Methode, "POST");
    EXPECT_TRUE(q.EnTetes.contains("Content-Type: application/json\r"));
    // No currency was set on this sale, and the body says EUR.
    const QByteArray une = R"({"date":"2026-10-01","currency":"EUR","category_code":"TLB1","tax_exclusive_amount":"105.00",)"
                           R"("tax_total":"20.00","tax_subtotals":[{"tax_percent":"20.0","taxable_amount":"100.00","tax_total":"20.00"},)"
                           R"({"tax_percent":"0.0","taxable_amount":"5.00","tax_total":"0.00"}],"role_code":"SE"})";
    EXPECT_EQ(q.Corps, R"({"data":[)" + une
                           + R"(,{"date":"2026-10-01","currency":"CHF","category_code":"TPS1","tax_exclusive_amount":"10.00",)"
                             R"("tax_total":"0.55","tax_subtotals":[{"tax_percent":"5.5","taxable_amount":"10.00","tax_total":"0.55"}],)"
                             R"("role_code":"SE","tax_due_date_type_code":"72"},)"
                           + une + "]}");

    // Each bad item stops the call before anything is sent.
    const int avant = FService.Pair().NbRequetes();
    // Category codes are compared with their case: tlb1 is not TLB1.
    TxVenteDeclaree minuscule = v;
    minuscule.Categorie = QStringLiteral("tlb1");
    TxVenteDeclaree sansTaux = v;
    sansTaux.Tva.clear();
    const struct {
        TxVenteDeclaree Vente;
        QString Message;
    } refus[] = {
        {minuscule, QStringLiteral("Catégorie de vente inconnue : tlb1 (TLB1, TPS1, TNT1 ou TMA1).")},
        {sansTaux, QStringLiteral("Une vente déclarée porte au moins un taux de TVA, même à 0 %.")},
    };
    for (const auto& c : refus) {
        try {
            // A good sale comes first, to show that one bad item holds back the whole batch and
            // not just itself.
            p->DeclarerVentes({v, c.Vente});
            FAIL() << c.Message.toStdString();
        } catch (const EPlateformeFe& e) {
            EXPECT_EQ(e.Message(), c.Message);
            // Code 0 tells a refusal made here from one answered by the platform over HTTP.
            EXPECT_EQ(e.CodeHttp(), 0);
        }
    }
    // An empty list is not an error: it returns an empty list and makes no request, as the count
    // below confirms.
    EXPECT_TRUE(p->DeclarerVentes({}).isEmpty());
    EXPECT_TRUE(p->DeclarerEncaissements({}).isEmpty());
    EXPECT_TRUE(p->DeclarerEncaissementsInternationaux({}).isEmpty());
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);

    // A bare array, even under a 201 and with an id inside, is not the expected object with a data
    // list.
    FService.Pair().RepondreA("/v1.beta/b2c_transactions", 201, R"([{"id":41}])");
    try {
        p->DeclarerVentes({v});
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP a répondu sans rendre ce qu'il a enregistré."));
    }
}

TEST_F(SuperPdp, LesEncaissementsDeclaresPortentLeursTaux)
{
    TxEncaissement e;
    e.Date = DateHeure::Depuis(QDate(2026, 10, 3));
    // These are 120.00 at 20 % and 0.50 at 0 %, in ten-thousandths.
    e.Parts = {{20, Monnaie::DepuisUnites(1200000)}, {0, Monnaie::DepuisUnites(5000)}};
    FService.Pair().RepondreA("/v1.beta/b2c_payments", 201, R"({"data":[{"id":8}]})");
    // Each path answers with its own id, so 8 and 9 show which one a call went to.
    FService.Pair().RepondreA("/v1.beta/b2bint_payments", 201, R"({"data":[{"id":9}]})");
    auto p = Connecteur();
    EXPECT_EQ(p->DeclarerEncaissements({e}), QStringList{QStringLiteral("8")});
    // Both kinds of payment carry the same subtotals, so one text checks the two bodies.
    const QByteArray parts = R"("subtotals":[{"tax_percent":"20.0","amount":"120.00","currency_code":"EUR"},)"
                             R"({"tax_percent":"0.0","amount":"0.50","currency_code":"EUR"}])";
    EXPECT_EQ(Api().last().Corps, R"({"data":[{"date":"2026-10-03",)" + parts + "}]}");

    TxEncaissementInternational i;
    i.NumeroFacture = QStringLiteral(" FA-7 ");
    i.DateFacture = DateHeure::Depuis(QDate(2026, 10, 2));
    // The payment date comes from the payment and the issue date from the invoice. They differ by
    // a day here, so swapping them would show.
    i.Encaissement = e;
    EXPECT_EQ(p->DeclarerEncaissementsInternationaux({i}), QStringList{QStringLiteral("9")});
    EXPECT_EQ(Api().last().Corps, R"({"data":[{"invoice_number":"FA-7","issue_date":"2026-10-02","payment_date":"2026-10-03",)" + parts
                                      + R"(,"role_code":"SE"}]})");

    const int avant = FService.Pair().NbRequetes();
    TxEncaissement vide = e;
    vide.Parts.clear();
    // A payment without any rate stops the batch, including the valid payment before it.
    EXPECT_THROW(p->DeclarerEncaissements({e, vide}), EPlateformeFe);
    TxEncaissementInternational sansNumero = i;
    // Spaces alone do not make an invoice number; the value is trimmed before it is tested.
    sansNumero.NumeroFacture = QStringLiteral("  ");
    try {
        p->DeclarerEncaissementsInternationaux({sansNumero});
        FAIL();
    } catch (const EPlateformeFe& x) {
        EXPECT_EQ(x.Message(), QStringLiteral("Un encaissement international porte le numéro de sa facture et au moins un taux de TVA."));
    }
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);
}

TEST_F(SuperPdp, LaVenteInternationaleChoisitLIdentifiantDesParties)
{
    TxFacture f = VenteInternationale();
    EXPECT_EQ(
        TxSuperPdp::CorpsVenteInternationale(f),
        R"({"data":[{"direction":"out","number":"FA-7","issue_date":"2026-10-02","type_code":"380","currency_code":"EUR",)"
        R"("tax_due_date_type_code":"","business_process":{"id":"S1","type_id":"urn.cpro.gouv.fr:1p0:ereporting"},)"
        R"("seller":{"country":"FR","company_id":"123456789","company_id_scheme_id":"0002"},)"
        R"("buyer":{"country":"DE","company_id":"DE123456789","company_id_scheme_id":"0223","tax_registration_id":"DE123456789",)"
        R"("tax_registration_id_qualifying_id":"VAT"},"notes":[],)"
        R"("tax_subtotals":[{"taxable_amount":"100.00","tax_amount":"0.00","tax_category":{"code":"Z","percent":"0.0"}}],)"
        R"("total":{"tax_exclusive_amount":"100.00","tax_amount":"0.00","currency_code":"EUR"}}]})");

    // A foreign seller without scheme sends none; an end date alone, the
    // cited invoices, notes, due date and exemption come in their places.
    f.Vendeur.Adresse.Pays = QStringLiteral("BE");
    f.PeriodeFin = DateHeure::Depuis(QDate(2026, 9, 30));
    f.DateEcheance = DateHeure::Depuis(QDate(2026, 11, 1));
    f.AjouterNote(QStringLiteral("Exonération"), QStringLiteral("AAI"));
    // The cited invoice has no date, so its reference holds the number alone.
    f.AjouterFactureAnterieure(QStringLiteral("FA-1"), DateHeure());
    f.Tva[0].MotifExoneration = QStringLiteral("Livraison intracommunautaire");
    f.Tva[0].CodeExoneration = QStringLiteral("VATEX-EU-IC");
    const QString corps = QString::fromUtf8(TxSuperPdp::CorpsVenteInternationale(f));
    for (const char* morceau :
         {R"("currency_code":"EUR","due_date":"2026-11-01","tax_due_date_type_code":"")",
          R"("seller":{"country":"BE","company_id":"123456789"},)", R"("notes":[{"subject":"AAI","content":"Exon\u00e9ration"}],)",
          R"("invoice_period":{"end":"2026-09-30"},"references":[{"ref_id":"FA-1"}],)",
          R"("percent":"0.0","exemption_reason":"Livraison intracommunautaire","exemption_reason_code":"VATEX-EU-IC"}}])"})
        EXPECT_TRUE(corps.contains(QString::fromUtf8(morceau))) << morceau;

    // Each case breaks one rule. The messages quote the invoice number as it was entered, with its
    // outer spaces, which explains the double spaces around FA-7. The last case leaves the seller
    // with nothing to name it, since the sample sets no VAT number for it.
    const struct {
        std::function<void(TxFacture&)> Abimer;
        QString Message;
    } refus[] = {
        {[](TxFacture& x) { x.Numero = QStringLiteral(" "); }, QStringLiteral("Une vente internationale porte le numéro de sa facture.")},
        {[](TxFacture& x) { x.CadreFacturation.clear(); },
         QStringLiteral("La facture  FA-7  ne dit pas son cadre de facturation (B1, S1, M1...).")},
        {[](TxFacture& x) { x.Tva.clear(); }, QStringLiteral("La facture  FA-7  ne porte aucun taux de TVA.")},
        {[](TxFacture& x) { x.Acheteur.Adresse.Pays.clear(); }, QStringLiteral("Une vente internationale porte le pays du client.")},
        {[](TxFacture& x) { x.Vendeur.IdentifiantLegal.Valeur.clear(); },
         QStringLiteral("Une vente internationale porte l'identifiant ou le numéro de TVA du vendeur.")},
    };
    auto p = Connecteur();
    const int avant = FService.Pair().NbRequetes();
    for (const auto& c : refus) {
        // A fresh invoice on each turn keeps the damage of one case from hiding the next.
        TxFacture x = VenteInternationale();
        c.Abimer(x);
        try {
            p->DeclarerVenteInternationale(x);
            FAIL() << c.Message.toStdString();
        } catch (const EPlateformeFe& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);

    FService.Pair().RepondreA("/v1.beta/b2bint_invoices", 201, R"({"data":[{"id":314}]})");
    EXPECT_EQ(p->DeclarerVenteInternationale(VenteInternationale()), QStringLiteral("314"));
    // The same id as text is refused: as for a sent invoice, only a JSON number counts as an
    // identifier.
    FService.Pair().RepondreA("/v1.beta/b2bint_invoices", 201, R"({"data":[{"id":"314"}]})");
    try {
        p->DeclarerVenteInternationale(VenteInternationale());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP a reçu la vente internationale sans en rendre l'identifiant."));
    }
}

TEST_F(SuperPdp, RegimeApercuEtDeclarations)
{
    auto p = Connecteur();
    FService.Pair().RepondreA("/v1.beta/companies", 200, "{}");
    p->DeclarerRegimeTva(QStringLiteral("quarterly"), true);
    EXPECT_EQ(Api().last().Methode, "PATCH");
    EXPECT_EQ(Api().last().Chemin, "/v1.beta/companies");
    EXPECT_EQ(Api().last().Corps, R"({"vat_regime":"quarterly","has_vat_on_debits":true})");
    // The count starts after the accepted PATCH, so it covers just the two refusals that follow.
    const int avant = FService.Pair().NbRequetes();
    // The regime is compared with its case, like the kind of declaration below: a capital letter
    // is enough to be refused.
    EXPECT_THROW(p->DeclarerRegimeTva(QStringLiteral("Monthly"), false), EPlateformeFe);
    try {
        p->ApercuDeclaration(DateHeure::Depuis(QDate(2026, 10, 1)), QStringLiteral("Payment"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nature de déclaration inconnue : Payment (transaction ou payment)."));
    }
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);

    // The answer is XML, not JSON, and is handed back whole as text; the accent checks that it is
    // read as UTF-8.
    FService.Pair().RepondreA("/v1.beta/ereportings/preview", 200, "<Report>é</Report>");
    EXPECT_EQ(p->ApercuDeclaration(DateHeure::Depuis(QDate(2026, 10, 1)), QStringLiteral("payment")), QStringLiteral("<Report>é</Report>"));
    EXPECT_EQ(Api().last().Chemin, "/v1.beta/ereportings/preview?date=2026-10-01&kind=payment&role_code=SE");
    EXPECT_TRUE(Api().last().EnTetes.contains("Accept: application/xml"));

    // The first declaration holds two events at the same time and a stray number, the second lists
    // its events from newest to oldest, and the third has an event without a date.
    FService.Pair().RepondreA("/v1.beta/ereportings?", 200, R"({"has_more":true,"data":[
      {"id":30,"kind":"transaction","role_code":"SE","start_period":"2026-10-01T00:00:00Z","end_period":"hier",
       "events":[{"created_at":"2026-10-12T10:00:00Z","status_code":"A"},{"created_at":"2026-10-12T12:00:00Z","status_code":"B"},
                 7,{"created_at":"2026-10-12T12:00:00Z","status_code":"C"}]},
      {"id":21,"events":[{"created_at":"2026-10-12T12:00:00Z","status_code":"B"},{"created_at":"2026-10-12T10:00:00Z","status_code":"A"}]},
      {"id":22,"events":[{"status_code":"ppf:ereporting-response-ok"}]}]})");
    int64_t apres = 5;
    bool encore = false;
    const QVector<TxDeclaration> d = p->Declarations(apres, encore);
    EXPECT_EQ(Api().last().Chemin, "/v1.beta/ereportings?role_code=SE&order=asc&starting_after_id=5&limit=100");
    // The greatest id of the page, although it comes first and the last one is 22.
    EXPECT_EQ(apres, 30);
    EXPECT_TRUE(encore);
    ASSERT_EQ(d.size(), 3);
    // Builds the local time expected for a given UTC hour, so the checks hold in any time zone.
    const auto utc = [](int h) { return QDateTime(QDate(2026, 10, 12), QTime(h, 0), QTimeZone::utc()).toLocalTime(); };
    EXPECT_EQ(d[0].Id, QStringLiteral("30"));
    EXPECT_EQ(d[0].Nature, QStringLiteral("transaction"));
    EXPECT_EQ(d[0].Role, QStringLiteral("SE"));
    EXPECT_EQ(d[0].Debut.VersDateHeure(), QDateTime(QDate(2026, 10, 1), QTime(0, 0), QTimeZone::utc()).toLocalTime());
    // An unreadable period end is left empty here, whereas an unreadable date in the invoice
    // events fails their whole page.
    EXPECT_TRUE(d[0].Fin.EstVide());
    // The state is that of the latest event, and at equal times the one listed later wins: B and C
    // are both at 12:00, so C.
    EXPECT_EQ(d[0].Etat, QStringLiteral("C"));
    EXPECT_EQ(d[0].EtatLe.VersDateHeure(), utc(12));
    // The dates decide, not the position: B at 12:00 wins although A at 10:00 comes after it.
    EXPECT_EQ(d[1].Etat, QStringLiteral("B"));
    EXPECT_TRUE(d[2].EstAcceptee());
    // The single event gives the state even without a date, and the time of that state stays
    // empty.
    EXPECT_TRUE(d[2].EtatLe.EstVide());

    FService.Pair().RepondreA("/v1.beta/ereportings?", 200, R"({"has_more":false})");
    EXPECT_THROW(p->Declarations(apres, encore), EPlateformeFe);
    // The failed page leaves the marker alone, so the next call resumes from the same point.
    EXPECT_EQ(apres, 30);
    EXPECT_TRUE(p->SaitDeclarer());
}
