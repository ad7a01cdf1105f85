// The AFNOR-interface connector against a platform played over TLS: its
// construction checks, the deposit form, the flow search across pages with
// the acknowledgements and lifecycle messages, the directory, and the
// markers of flow updates.
#include "einvoice/Afnor.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QCryptographicHash>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Plays the platform in process: a token service and a TLS peer answer from replies that a test
// registers by path, and keep the requests they receive. A test registers its replies, calls the
// connector, then checks both what the call returned and the exact bytes that went out. A reply
// stays in force until another is registered for the same path, so a test changes it between two
// calls. Refusals are compared by their full French message, which makes the wording part of what
// is tested.
class Afnor : public ::testing::Test {
protected:
    // The flow address ends in two slashes on purpose: the construction test expects them trimmed,
    // and the paths checked elsewhere, such as /flux/v1/flows, rely on it. Each call builds a new
    // connector on the same peer.
    std::unique_ptr<TxApiAfnor> Connecteur()
    {
        return std::make_unique<TxApiAfnor>(QStringLiteral("Plateforme X"), Base() + QStringLiteral("/flux//"),
                                            Base() + QStringLiteral("/annuaire"), FService.UrlJeton(), FService.ClientId,
                                            FService.Secret, true);
    }
    QString Base() { return FService.Pair().Adresse(); }
    // Drops the token requests, recognised by their /oauth2 path, so that counts and last() speak
    // of API calls alone, whenever a token was asked for.
    QVector<TxRequeteRecue> Api() const
    {
        QVector<TxRequeteRecue> r;
        for (const TxRequeteRecue& q : FService.Requetes())
            if (!q.Chemin.startsWith("/oauth2"))
                r << q;
        return r;
    }

    // Declared before the service, so it is built first and destroyed last.
    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

// Gives the message of an EPlateformeFe, or an empty text when the call went through. Any other
// exception passes on and fails the test.
QString RefusAfnor(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EPlateformeFe& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST_F(Afnor, LaConstructionVeutDesIdentifiantsPuisTroisAdressesHttps)
{
    const QString https = QStringLiteral("https://p.example/x");
    EXPECT_EQ(RefusAfnor([&] { TxApiAfnor(QString(), QStringLiteral("http://p"), https, https, QStringLiteral("id"), QStringLiteral(" "), false); }),
              QStringLiteral("La plateforme : l'identifiant et le secret de l'application manquent (réglages de la plateforme)."));
    // Only the token address is in plain http here; one wrong address out of three is enough for
    // the refusal.
    EXPECT_EQ(RefusAfnor([&] { TxApiAfnor(QStringLiteral("P"), https, https, QStringLiteral("http://p.example/jeton"), QStringLiteral("id"), QStringLiteral("s"), false); }),
              QStringLiteral("P : les trois adresses de l'API AFNOR (flux, annuaire, jeton) sont demandées, chacune en https://."));
    // The scheme with no host behind it is refused too, so the check is more than a test of the
    // prefix.
    EXPECT_EQ(RefusAfnor([&] { TxApiAfnor(QStringLiteral("P"), QStringLiteral("https://"), https, https, QStringLiteral("id"), QStringLiteral("s"), false); }),
              QStringLiteral("P : les trois adresses de l'API AFNOR (flux, annuaire, jeton) sont demandées, chacune en https://."));
    EXPECT_EQ(Connecteur()->UrlFlux(), Base() + QStringLiteral("/flux"));
}

TEST_F(Afnor, LesReperesSontDesMicrosecondesUtc)
{
    // Builds the expected value apart from the tested parser. The seconds come as a 64-bit
    // integer, so multiplying by a million does not overflow.
    const auto micro = [](int a, int mo, int j, int h, int mi, int s, int us) {
        return QDateTime(QDate(a, mo, j), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch() * 1000000 + us;
    };
    // The offset is taken off to reach UTC: 10:15:30.5+01:00 gives 09:15:30 and 500000
    // microseconds, and -02:30 moves 10:15:30 on to 12:45:30. Without a zone the text is read as
    // UTC. The seventh decimal is cut, not rounded: .1234567 gives 123456. Missing seconds, a 30
    // February and a moment before 1970 all give 0.
    const struct {
        const char* Texte;
        int64_t Repere;
    } cas[] = {
        {"2026-03-01T10:15:30.5+01:00", micro(2026, 3, 1, 9, 15, 30, 500000)},
        {" 2026-03-01 10:15:30 ", micro(2026, 3, 1, 10, 15, 30, 0)},
        {"2026-03-01t10:15:30.1234567Z", micro(2026, 3, 1, 10, 15, 30, 123456)},
        {"2026-03-01T10:15:30-02:30", micro(2026, 3, 1, 12, 45, 30, 0)},
        {"2026-03-01T10:15", 0},
        {"2026-02-30T10:15:30Z", 0},
        {"1969-12-31T23:59:59Z", 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(RepereAfnor(QLatin1String(c.Texte)), c.Repere) << c.Texte;
    // Zero and negative markers both come out as the epoch, the lower bound a first reading sends.
    // Six decimals are written even when they are all zero.
    EXPECT_EQ(HorodatageAfnor(0), QStringLiteral("1970-01-01T00:00:00.000000Z"));
    EXPECT_EQ(HorodatageAfnor(-5), QStringLiteral("1970-01-01T00:00:00.000000Z"));
    EXPECT_EQ(HorodatageAfnor(micro(2026, 3, 1, 9, 15, 30, 500000)), QStringLiteral("2026-03-01T09:15:30.500000Z"));
}

TEST_F(Afnor, LeDepotEnvoieLInfoDuFluxEtLeFichier)
{
    FService.Pair().RepondreA("/flux/v1/flows", 202, R"({"flowId":"F-77"})");
    auto p = Connecteur();
    // Seventy characters, to pass the 64 kept for trackingId: the file name carries the whole
    // reference while trackingId is cut.
    const QString ref = QString(70, u'R');
    EXPECT_EQ(p->Envoyer("<x/>", QStringLiteral("cii"), ref), QStringLiteral("F-77"));
    const QByteArray corps = Api().last().Corps;
    // The digest is taken over the file's bytes as passed, and sent in lowercase hexadecimal.
    const QByteArray sha = QCryptographicHash::hash("<x/>", QCryptographicHash::Sha256).toHex();
    // Compares raw bytes, so the order of the JSON fields, the absence of spaces and the part's
    // headers all count. The syntax given as "cii" leaves as "CII".
    EXPECT_TRUE(corps.contains("name=\"flowInfo\"\r\nContent-Type: application/json\r\n\r\n{\"name\":\"" + ref.toLatin1()
                               + ".xml\",\"flowSyntax\":\"CII\",\"trackingId\":\"" + QByteArray(64, 'R') + "\",\"sha256\":\"" + sha + "\"}"));
    EXPECT_TRUE(corps.contains("name=\"file\"; filename=\"" + ref.toLatin1() + ".xml\"\r\nContent-Type: application/xml\r\n\r\n<x/>"));
    // The syntax also decides the extension and the content type: "FacturX" becomes "Factur-X",
    // sent as a .pdf.
    p->Envoyer("%PDF", QStringLiteral("FacturX"), QStringLiteral("FA-1"));
    EXPECT_TRUE(Api().last().Corps.contains("\"flowSyntax\":\"Factur-X\""));
    EXPECT_TRUE(Api().last().Corps.contains("filename=\"FA-1.pdf\"\r\nContent-Type: application/pdf"));
    // A 202 with a blank flowId is an error all the same: the invoice has gone, but there is no
    // identifier to return.
    FService.Pair().RepondreA("/flux/v1/flows", 202, R"({"flowId":"  "})");
    EXPECT_EQ(RefusAfnor([&] { p->Envoyer("<x/>", QStringLiteral("UBL"), QStringLiteral("F")); }),
              QStringLiteral("Plateforme X a reçu la facture sans en rendre l'identifiant."));
    // Both calls must throw an EPlateformeFe with a message; an empty text here would mean that
    // they had gone through.
    EXPECT_FALSE(RefusAfnor([&] { p->Controler("<x/>", QStringLiteral("F.xml")); }).isEmpty());
    EXPECT_FALSE(RefusAfnor([&] { p->Encaisser(QStringLiteral("1"), {}); }).isEmpty());
}

TEST_F(Afnor, LaReleveLitToutesLesPagesEtLesMessagesDeCycleDeVie)
{
    // Three references, of which the second has no condition code. It gives no event but keeps its
    // rank, hence the identifiers LC-1#1 and LC-1#3 below.
    const QByteArray cdar = R"(<?xml version="1.0"?>
<rsm:CrossDomainAcknowledgementAndResponse xmlns:rsm="urn:x" xmlns:ram="urn:y">
 <rsm:AcknowledgementDocument>
  <ram:ReferenceReferencedDocument><ram:IssuerAssignedID>FA-1</ram:IssuerAssignedID>
   <ram:ProcessConditionCode>200</ram:ProcessConditionCode><ram:ProcessCondition>Déposée</ram:ProcessCondition></ram:ReferenceReferencedDocument>
  <ram:ReferenceReferencedDocument><ram:IssuerAssignedID>FA-2</ram:IssuerAssignedID></ram:ReferenceReferencedDocument>
  <ram:ReferenceReferencedDocument><ram:IssuerAssignedID>FA-3</ram:IssuerAssignedID>
   <ram:ProcessConditionCode>210</ram:ProcessConditionCode><ram:ProcessCondition>Refusée </ram:ProcessCondition>
   <ram:SpecifiedDocumentStatus><ram:Reason>Prix</ram:Reason><ram:ReasonCode>PRI</ram:ReasonCode></ram:SpecifiedDocumentStatus>
  </ram:ReferenceReferencedDocument>
 </rsm:AcknowledgementDocument>
</rsm:CrossDomainAcknowledgementAndResponse>)";
    FService.Pair().RepondreA("/flux/v1/flows/LC-1?", 200, cdar);
    // A message that cannot be fetched (LC-2) or parsed (LC-3) gives no event and does not stop
    // the reading of the others.
    FService.Pair().RepondreA("/flux/v1/flows/LC-2?", 404, "{}");
    FService.Pair().RepondreA("/flux/v1/flows/LC-3?", 200, "pas du XML");
    // The pending acknowledgement of E-2 gives no event, the error of E-1 gives one. The latest
    // updatedAt is on the third result, and the last one is unreadable, so taking the last date
    // read would give a wrong marker.
    FService.Pair().RepondreA("/flux/v1/flows/search", 200, R"({"results":[
        {"flowId":"E-1","flowType":"CustomerInvoice","flowDirection":"Out","trackingId":"FA-9","updatedAt":"2026-03-01T10:00:00Z",
         "acknowledgement":{"status":"error","details":[{"reasonMessage":" SIREN inconnu "},{"reasonMessage":""},{"reasonMessage":"Date"}]}},
        {"flowId":"E-2","flowType":"customerinvoice","flowDirection":"out","updatedAt":"2026-03-01T10:00:01Z","acknowledgement":{"status":"Pending"}},
        {"flowId":"LC-1","flowType":"CustomerInvoiceLC","flowDirection":"In","updatedAt":"2026-03-02T08:00:00Z"},
        {"flowId":"LC-2","flowType":"CustomerInvoiceLC","flowDirection":"In","updatedAt":"2026-03-01T11:00:00Z"},
        {"flowId":"LC-3","flowType":"CustomerInvoiceLC","flowDirection":"In","updatedAt":"illisible"}],
      "nextCursor":"C1"})");
    auto p = Connecteur();
    int64_t repere = 0;
    bool encore = true;
    // The peer repeats the same cursor: the reading stops after the second page.
    const QVector<TxEvenementPlateforme> e = p->Evenements(repere, encore);
    EXPECT_FALSE(encore);
    // The marker ends on the greatest date met, 2 March at 08:00, whatever the order of the
    // results.
    EXPECT_EQ(repere, RepereAfnor(QStringLiteral("2026-03-02T08:00:00Z")));
    QVector<QByteArray> recherches;
    for (const TxRequeteRecue& q : Api())
        if (q.Chemin == "/flux/v1/flows/search")
            recherches << q.Corps;
    ASSERT_EQ(recherches.size(), 2);
    EXPECT_EQ(recherches[0], R"({"where":{"updatedAfter":"1970-01-01T00:00:00.000000Z"},"limit":100})");
    // The second page repeats the lower bound of the first and adds the cursor: the marker does
    // not move between pages.
    EXPECT_EQ(recherches[1], R"({"where":{"updatedAfter":"1970-01-01T00:00:00.000000Z"},"limit":100,"cursor":"C1"})");
    ASSERT_EQ(e.size(), 6); // two pages of one acknowledgement and two lifecycle events
    EXPECT_EQ(e[0].Id, QStringLiteral("AFNOR:E-1:error"));
    EXPECT_EQ(e[0].Code, QStringLiteral("afnor:error"));
    EXPECT_EQ(e[0].IdFacture, QStringLiteral("E-1"));
    EXPECT_EQ(e[0].NumeroFacture, QStringLiteral("FA-9"));
    // The reasons are trimmed and joined by a space; the empty one leaves no double space.
    EXPECT_EQ(e[0].Texte, QStringLiteral("Accusé de réception : flux refusé. SIREN inconnu Date"));
    EXPECT_EQ(e[1].Id, QStringLiteral("AFNOR:LC-1#1"));
    EXPECT_EQ(e[1].Code, QStringLiteral("fr:200"));
    EXPECT_EQ(e[1].CodeReforme(), 200);
    EXPECT_EQ(e[1].NumeroFacture, QStringLiteral("FA-1"));
    EXPECT_EQ(e[2].Id, QStringLiteral("AFNOR:LC-1#3"));
    EXPECT_EQ(e[2].Texte, QStringLiteral("Refusée - Prix PRI"));
    // LC-1 identifies the message, not an invoice, so a lifecycle event has no IdFacture; the
    // invoice is named by its number.
    EXPECT_TRUE(e[2].IdFacture.isEmpty());

    // An error on the way returns nothing and leaves the marker.
    FService.Pair().RepondreA("/flux/v1/flows/search", 500, R"({"message":"panne"})");
    // Were the marker moved before the throw, the next search would start after flows that were
    // never returned.
    int64_t r2 = 42;
    EXPECT_THROW(p->Evenements(r2, encore), EPlateformeFe);
    EXPECT_EQ(r2, 42);
}

TEST_F(Afnor, LAnnuaireGardeLesLignesAdressees)
{
    FService.Pair().RepondreA("/annuaire/v1/directory-line/search", 200, R"({"results":[
        {"addressingIdentifier":" 123456789_X","directoryLineStatus":"enabled","legalUnit":{"businessName":"RIVURA"}},
        {"addressingIdentifier":"  ","directoryLineStatus":"Enabled"},
        {"addressingIdentifier":"123456789","directoryLineStatus":"Disabled"}]})");
    // The spaces around the number are removed before the search, as the request body shows.
    const QVector<TxEntreeAnnuaire> a = Connecteur()->Annuaire(QStringLiteral(" 123456789 "));
    EXPECT_EQ(Api().last().Corps, R"({"filters":{"siren":{"op":"strict","value":"123456789"}},"include":["siren"],"limit":100})");
    // The line whose address is blank is left out; the disabled one stays, marked inactive.
    ASSERT_EQ(a.size(), 2);
    // A kept address is returned as received, leading space included. The scheme 0225 is not in
    // the reply: the connector supplies it.
    EXPECT_EQ(a[0].Adresse, QStringLiteral(" 123456789_X"));
    EXPECT_EQ(a[0].Schema, QStringLiteral("0225"));
    EXPECT_TRUE(a[0].Active);
    EXPECT_EQ(a[0].Nom, QStringLiteral("RIVURA"));
    EXPECT_FALSE(a[1].Active);
}

TEST_F(Afnor, LeTestDesIdentifiantsInterrogeLesDeuxServices)
{
    auto p = Connecteur();
    EXPECT_EQ(p->Entreprise(), QStringLiteral("Plateforme X, par l'API AFNOR : identifiants acceptés (bac à sable)"));
    const QVector<TxRequeteRecue> a = Api();
    // Exactly one request to each service, flows first: the success message needs both to have
    // answered.
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].Chemin, "/flux/v1/flows/search");
    EXPECT_EQ(a[1].Chemin, "/annuaire/v1/healthcheck");
}
