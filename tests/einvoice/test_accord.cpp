// The one-click authorization end to end: the listener on the loopback
// ports, the browser played by GETs, the states it reports, the PKCE exchange
// with a platform that checks the verifier against the page's challenge, the
// page address and the answer pages, and the revocation. The listener runs
// on ports found free (TxPortsAccordLibres), never on the registered ones.
#include "einvoice/Accord.h"
#include "tests/einvoice/PortsAccordLibres.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QFile>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zov;
using namespace zov::test;

namespace {

// A port of this machine held by someone else while the object lives.
struct TxPortPris {
    explicit TxPortPris(int port)
    {
        S = ::socket(AF_INET, SOCK_STREAM, 0);
        int un = 1; // the last run's closed connections do not hold the port
        ::setsockopt(S, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        // The listener of a wait just told to stop may hold the port for a
        // moment: wait for it rather than fail.
        for (int essai = 0; essai < 60 && !Pris; ++essai) {
            // The port counts as taken only when both calls succeed. Listening matters as much as
            // binding: on Linux, two sockets with SO_REUSEADDR can bind the same port as long as
            // neither listens, so a bare bind would not keep the tested listener out.
            Pris = ::bind(S, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(S, 1) == 0;
            // A given port is retried for about three seconds at most, 60 tries 50 ms apart. Port
            // 0 lets the system choose, so there is no holder to wait for and one try is enough.
            if (!Pris && port != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            else
                break;
        }
    }
    ~TxPortPris() { ::close(S); }
    int S = -1;
    bool Pris = false;
};

// Splits the query of an address into decoded name and value pairs. A repeated name keeps its last
// value, since insert replaces the earlier one.
QMap<QString, QString> Requete(const QString& url)
{
    QMap<QString, QString> r;
    for (const auto& [n, v] : QUrlQuery(QUrl(url).query()).queryItems(QUrl::FullyDecoded))
        r.insert(n, v);
    return r;
}

// Plays the browser: one blocking GET, given up after five seconds, whose answer is the page a
// user would see.
net::TxReponseHttp Naviguer(const QString& adresse)
{
    net::TxRequeteHttp q;
    q.Url = adresse;
    q.DelaiMs = 5000;
    return net::Envoyer(q);
}

// Polls the state every 10 ms for about four seconds, because the listener changes it while the
// test goes on. The last read decides, so a change during the final sleep still counts.
bool Attendre(const TxAttenteAccord& a, TxEtatAccord etat)
{
    for (int i = 0; i < 400 && a.Etat() != etat; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return a.Etat() == etat;
}

class RetourAccord : public ::testing::Test {
protected:
    // The client identifier and the token address come from the played platform, so the exchange
    // reaches it and is recognised there. The authorization address is only read for its
    // parameters; no test here fetches it.
    TxDemandeAccord Demande() const
    {
        TxDemandeAccord d;
        d.ClientId = FService.ClientId;
        d.UrlAutorisation = QStringLiteral("https://plateforme.exemple/oauth2/authorize");
        d.UrlJeton = FService.UrlJeton();
        d.Courriel = QStringLiteral("compta@garage.exemple");
        d.NumeroEntreprise = QStringLiteral("123456789");
        d.SchemaNumero = QStringLiteral("fr_siren");
        d.NomLogiciel = QStringLiteral("Zov Rorade");
        return d;
    }
    // A fatal failure here skips the test body, so no test goes on with a port range that was not
    // found.
    void SetUp() override { ASSERT_GT(FPorts.Premier(), 0) << "aucun triplet de ports libres sur 127.0.0.1"; }
    // Starts a wait with the browser switched off. That setting must come before Demarrer, which
    // is the call that opens the page.
    std::unique_ptr<TxAttenteAccord> Lancer()
    {
        auto a = std::make_unique<TxAttenteAccord>(Demande());
        a->DefinirOuvrirNavigateur(false);
        a->Demarrer();
        return a;
    }
    TxPortsAccordLibres FPorts;
    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST_F(RetourAccord, PremierPortLibreOuTousOccupes)
{
    const int premier = FPorts.Premier(), dernier = FPorts.Dernier();
    {
        // With the first two ports held, the listener has to fall through to the third. The inner
        // block ends by destroying the wait first, then the two holders, which frees the whole
        // range for the second half.
        TxPortPris a(premier), b(premier + 1);
        ASSERT_TRUE(a.Pris && b.Pris);
        auto attente = Lancer();
        EXPECT_EQ(attente->Port(), dernier);
        EXPECT_EQ(attente->AdresseRetour(), QStringLiteral("http://127.0.0.1:%1/superpdp").arg(dernier));
        // The platform sends the browser back to redirect_uri, so it must name the port really
        // obtained and not the first of the range.
        EXPECT_EQ(Requete(attente->UrlPage()).value(QStringLiteral("redirect_uri")), attente->AdresseRetour());
    }
    // The last port was the listener's a moment ago; the retries in TxPortPris cover the time it
    // may take to let go.
    TxPortPris a(premier), b(premier + 1), c(dernier);
    ASSERT_TRUE(a.Pris && b.Pris && c.Pris);
    TxAttenteAccord attente(Demande());
    attente.DefinirOuvrirNavigateur(false);
    try {
        attente.Demarrer();
        FAIL();
    } catch (const EPlateformeFe& e) {
        // Only the start is compared: what follows the colon is left free, and the two port
        // numbers depend on the range found for this run.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Les adresses de retour de ce poste (127.0.0.1, ports %1 à %2) sont toutes occupées : ").arg(premier).arg(dernier)))
            << e.Message().toStdString();
    }
    TxDemandeAccord sans = Demande();
    sans.ClientId = QStringLiteral(" ");
    TxAttenteAccord vide(sans);
    EXPECT_THROW(vide.Demarrer(), EPlateformeFe);
}

// The gallery draws the wait on a port it moved the range to: the ports of
// the range it left, held here as another wait would hold them, stay
// untouched; put back, the range is the platform's registered one.
TEST_F(RetourAccord, LesPortsDeplacesLaissentLesPortsEnregistres)
{
    TxPortPris a(FPorts.Premier()), b(FPorts.Premier() + 1), c(FPorts.Dernier());
    ASSERT_TRUE(a.Pris && b.Pris && c.Pris);
    // Binding port 0 makes the system pick a free port, and getsockname then tells which one. It
    // cannot be one of the three above, since they are still held.
    TxPortPris sonde(0);
    sockaddr_in adr{};
    socklen_t n = sizeof adr;
    ASSERT_EQ(::getsockname(sonde.S, reinterpret_cast<sockaddr*>(&adr), &n), 0);
    const int libre = ntohs(adr.sin_port);
    ::close(sonde.S);
    // The descriptor was closed by hand to free the port. Without the -1, the destructor would
    // close the same number again, which by then may belong to the listener's socket.
    sonde.S = -1;
    // Puts the range back even when an assertion or an exception leaves the test early. Declared
    // before the wait, it is destroyed after it, so the range does not change under a live
    // listener.
    struct TxRetablir {
        ~TxRetablir() { RetablirPortsAccord(); }
    } retablir;
    // A range whose first and last port are equal holds a single port, so the listener has no
    // other to fall back on.
    DefinirPortsAccord(libre, libre);
    EXPECT_EQ(PortsAccord(), std::make_pair(libre, libre));
    auto attente = Lancer();
    EXPECT_EQ(attente->Port(), libre);
    EXPECT_EQ(attente->AdresseRetour(), QStringLiteral("http://127.0.0.1:%1/superpdp").arg(libre));
    attente->Annuler();
    // Called here so that the restored range can be checked; the guard calls it a second time at
    // the end of the test, so the call has to bear repetition.
    RetablirPortsAccord();
    EXPECT_EQ(PortsAccord(), std::make_pair(47321, 47323)) << "the ports the platform has registered";
}

TEST_F(RetourAccord, LeNavigateurRevientAvecLeCodeEtLAccordSeConclut)
{
    QString ouverte;
    // The opener is replaced for the whole process and captures a local variable by reference. It
    // is taken out right after Demarrer, so it cannot outlive that variable; this works because
    // Demarrer calls it before returning.
    DefinirOuvreurNavigateur([&](const QString& u) { ouverte = u; });
    TxAttenteAccord attente(Demande());
    attente.Demarrer();
    DefinirOuvreurNavigateur({});
    EXPECT_EQ(ouverte, attente.UrlPage());
    const QMap<QString, QString> page = Requete(attente.UrlPage());
    const QString etat = page.value(QStringLiteral("state"));
    const QString defi = page.value(QStringLiteral("code_challenge"));
    // Both sizes are unpadded base64url: 16 random bytes give 128 bits, hence 22 characters of 6
    // bits, and the 32 bytes of a SHA-256 digest give 43.
    EXPECT_EQ(etat.size(), 22);
    EXPECT_EQ(defi.size(), 43);
    EXPECT_EQ(page.value(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));

    // Its icon, a foreign return, a return without code: still waiting.
    const net::TxReponseHttp icone = Naviguer(attente.AdresseRetour().replace(QStringLiteral("/superpdp"), QStringLiteral("/favicon.ico")));
    // Browsers ask for an icon on their own. The listener answers with an empty page and does not
    // mistake the request for the return.
    EXPECT_EQ(icone.Statut, 200);
    EXPECT_TRUE(icone.Corps.isEmpty());
    // A code that comes with another state is turned away: the state ties a return to the request
    // that this wait sent out.
    const net::TxReponseHttp etranger = Naviguer(attente.AdresseRetour() + QStringLiteral("?code=piege&state=autre"));
    EXPECT_TRUE(QString::fromUtf8(etranger.Corps).contains(QStringLiteral("Ce retour ne vient pas de la demande du logiciel.")));
    EXPECT_TRUE(QString::fromUtf8(Naviguer(attente.AdresseRetour() + QStringLiteral("?state=") + EncoderUrl(etat)).Corps)
                    .contains(QStringLiteral("Le retour ne porte pas d'accord.")));
    EXPECT_EQ(attente.Etat(), eaEnCours);
    // Concluding too early throws before any exchange: the request count checked below is still
    // zero.
    try {
        attente.Conclure();
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("L'accord n'a pas été reçu."));
    }
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);

    // The played platform is given the code with the challenge and return address of this very
    // wait, the values it will hold the exchange against. The earlier returns must have left the
    // wait usable for this.
    FService.PoserAccord(QStringLiteral("code-du-jour"), defi, attente.AdresseRetour());
    const net::TxReponseHttp retour =
        Naviguer(attente.AdresseRetour() + QStringLiteral("?code=code-du-jour&state=") + EncoderUrl(etat));
    EXPECT_TRUE(QString::fromUtf8(retour.Corps).contains(QStringLiteral("Accord reçu")));
    ASSERT_TRUE(Attendre(attente, eaRecu));
    EXPECT_TRUE(attente.Message().isEmpty());
    // A cancellation that comes after the return changes nothing: the received code stays usable
    // and Conclure can still run.
    attente.Annuler();
    EXPECT_EQ(attente.Etat(), eaRecu);

    const TxJetonsAccord jetons = attente.Conclure();
    EXPECT_EQ(jetons.Acces, FService.AccesDonnes().value(0));
    EXPECT_EQ(jetons.Renouvellement, FService.DernierRenouvellement());
    EXPECT_EQ(jetons.DureeAcces, 1800);
    const QMap<QString, QString> f = LireFormulaire(FService.Requetes().last().Corps);
    // The verifier is 48 random bytes written as 64 base64url characters, within the 43 to 128
    // that PKCE allows.
    EXPECT_EQ(f.value(QStringLiteral("code_verifier")).size(), 64);
    // Hashing the verifier sent at the exchange must give back the challenge the page carried,
    // which proves that both come from the same wait.
    EXPECT_EQ(DefiS256(f.value(QStringLiteral("code_verifier"))), defi);
    EXPECT_TRUE(FService.Requetes().last().Corps.startsWith("grant_type=authorization_code&code=code-du-jour&redirect_uri="));
}

TEST_F(RetourAccord, RefusAnnulationEtQuinzeMinutes)
{
    {
        // A refusal must carry the right state too. The error code then ends up in the message,
        // and the browser gets the page for an authorization not given.
        auto attente = Lancer();
        const QString etat = Requete(attente->UrlPage()).value(QStringLiteral("state"));
        const net::TxReponseHttp r = Naviguer(attente->AdresseRetour() + QStringLiteral("?error=access_denied&state=") + EncoderUrl(etat));
        ASSERT_TRUE(Attendre(*attente, eaRefuse));
        EXPECT_EQ(attente->Message(), QStringLiteral("L'accord n'a pas été donné : access_denied"));
        EXPECT_TRUE(QString::fromUtf8(r.Corps).contains(QStringLiteral("Accord non donné")));
    }
    {
        auto attente = Lancer();
        // The state is read straight after the call with no polling: Annuler has to set it before
        // it returns.
        attente->Annuler();
        EXPECT_EQ(attente->Etat(), eaAnnule);
        EXPECT_EQ(attente->Message(), QStringLiteral("Annulé."));
    }
    // The clock is atomic because the listener reads it while the test moves it. Declared before
    // the wait, it is also destroyed after it.
    std::atomic<int64_t> ms{5000};
    TxAttenteAccord attente(Demande());
    attente.DefinirOuvrirNavigateur(false);
    attente.DefinirHorloge([&] { return ms.load(); });
    attente.Demarrer();
    // The limit counts from the clock's value at the start: 5000 + 900000 = 905000 is still within
    // the fifteen minutes, and 905001 is the first value past them.
    ms += 900000;
    // A real pause, so that the listener has time to look at the moved clock; without it the check
    // could pass before any look.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(attente.Etat(), eaEnCours);
    ms += 1;
    ASSERT_TRUE(Attendre(attente, eaEchec));
    EXPECT_EQ(attente.Message(), QStringLiteral("Aucun accord reçu en quinze minutes : recommencez quand vous serez prêt."));
}

TEST_F(RetourAccord, UnAccordRefuseParLaPlateforme)
{
    auto attente = Lancer();
    const QString etat = Requete(attente->UrlPage()).value(QStringLiteral("state"));
    // The state is right, so the listener takes the return, but the code is registered under
    // another challenge. The refusal therefore comes from the platform and only shows in Conclure.
    FService.PoserAccord(QStringLiteral("code-attendu"), QStringLiteral("defi-d-un-autre"), attente->AdresseRetour());
    Naviguer(attente->AdresseRetour() + QStringLiteral("?code=code-attendu&state=") + EncoderUrl(etat));
    ASSERT_TRUE(Attendre(*attente, eaRecu));
    try {
        attente->Conclure();
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.CodeHttp(), 400);
        EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP n'a pas accepté l'accord (HTTP 400) : accord inconnu"));
        // The message may be shown or logged, so it must not repeat the authorization code.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("code-attendu")));
    }
}

TEST(Accord, AdresseDeLaPage)
{
    TxDemandeAccord d;
    // The space and the accent show the encoding: %20 rather than a plus, and the two UTF-8 bytes
    // of the accented letter as %C3%A9.
    d.ClientId = QStringLiteral("client é");
    d.UrlAutorisation = QStringLiteral("https://p.exemple/oauth2/authorize");
    // A blank e-mail gives no login_hint. The company number is left out as well here, because no
    // scheme is set to go with it.
    d.Courriel = QStringLiteral("   ");
    d.NumeroEntreprise = QStringLiteral("123456789");
    QString a = AdressePageAccord(d, QStringLiteral("http://127.0.0.1:47321/superpdp"), QStringLiteral("E"), QStringLiteral("D"));
    EXPECT_EQ(a, QStringLiteral("https://p.exemple/oauth2/authorize?response_type=code&client_id=client%20%C3%A9&redirect_uri="
                                "http%3A%2F%2F127.0.0.1%3A47321%2Fsuperpdp&state=E&code_challenge=D&code_challenge_method=S256"
                                "&superpdp_send_and_receive=any"));
    // The e-mail is trimmed, then its plus becomes %2B; left bare, it could be read back as a
    // space.
    d.Courriel = QStringLiteral(" a+b@c.exemple ");
    d.SchemaNumero = QStringLiteral("fr_siren");
    d.EmissionSeule = true;
    a = AdressePageAccord(d, QStringLiteral("r"), QStringLiteral("E"), QStringLiteral("D"));
    EXPECT_TRUE(a.endsWith(QStringLiteral("&login_hint=a%2Bb%40c.exemple&superpdp_company_number=123456789"
                                          "&superpdp_company_number_scheme=fr_siren&superpdp_send_and_receive=send")));
    EXPECT_EQ(DefiS256(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM")); // RFC 7636, appendix B
    EXPECT_EQ(AleaBase64Url(48).size(), 64);
    EXPECT_NE(AleaBase64Url(16), AleaBase64Url(16));

    TxAttenteAccord defaut(TxDemandeAccord{});
    EXPECT_THROW(defaut.Demarrer(), EPlateformeFe);
}

TEST(Accord, PageDeReponseEtParametres)
{
    const QByteArray r = ReponseHttp(PageRetour(QStringLiteral("Zov Rorade"), true, QString()));
    const qsizetype fin = r.indexOf("\r\n\r\n");
    // The length announced must count bytes, not characters: the accented letters of the page take
    // two bytes each in UTF-8.
    const QByteArray corps = r.mid(fin + 4);
    EXPECT_EQ(r.left(fin + 4), "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                   + QByteArray::number(corps.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
    const QString page = QString::fromUtf8(corps);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"fr\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("color:#1B7F3B\">Accord reçu</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Zov Rorade - Accord reçu</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("revenir à Zov Rorade.")));
    EXPECT_TRUE(page.contains(QStringLiteral("aria-label=\"Zov Rorade\"")));
    EXPECT_TRUE(page.contains(QStringLiteral(">Rorade</span>"))); // no wordmark for this word
    EXPECT_EQ(ReponseHttp(QString()).right(4), "\r\n\r\n");
    EXPECT_TRUE(ReponseHttp(QString()).contains("Content-Length: 0\r\n"));

    // The reason comes from outside, so its markup must come out as text; only the line break
    // added by the page stays a tag.
    const QString refus = PageRetour(QStringLiteral("Zov Rivura"), false, QStringLiteral("<b>non</b> & \"x\""));
    EXPECT_TRUE(refus.contains(QStringLiteral("&lt;b&gt;non&lt;/b&gt; &amp; &quot;x&quot;<br>Revenez à Zov Rivura pour recommencer.")));
    EXPECT_TRUE(refus.contains(QStringLiteral("color:#C0392B\">Accord non donné")));
    EXPECT_FALSE(refus.contains(QStringLiteral("<span")));
    EXPECT_TRUE(refus.contains(QStringLiteral("fill=\"#94A3B8\"")));

    // The name is trimmed before its mark is looked up. The size 44 acts as a scale of 0.44 on the
    // view box: 442.1 gives 194.52 wide and 97.63 gives 42.96 high.
    const QString svg = MarqueSvg(QStringLiteral(" Zov Rivura "), 44);
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"-3 -74.83 442.1 97.63\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"194.52\" height=\"42.96\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke-width=\"2.2\" stroke-linejoin=\"round\"")));
    // Both marks must be well-formed XML, including that of a name with angle brackets. The
    // reading loop ends on an error too, since atEnd is then true.
    for (const QString& marque : {svg, MarqueSvg(QStringLiteral("Zov <Rorade>"), 44)}) {
        QXmlStreamReader xml(marque);
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    // Writes the mark to the path named by this variable, for a look by eye. Unset, nothing is
    // written, and a path that does not open does not fail the test.
    if (!qEnvironmentVariableIsEmpty("ZOV_MARQUE_SVG")) {
        QFile f(qEnvironmentVariable("ZOV_MARQUE_SVG"));
        if (f.open(QIODevice::WriteOnly))
            f.write(svg.toUtf8());
    }

    // A repeated name keeps its last value, a plus is read as a space, and a name with an empty
    // value or no equals sign is dropped, so a missing code and an empty one look the same to the
    // caller.
    const QMap<QString, QString> p = ParametresRequete("GET /superpdp?code=a%2Fb&state=x+y&vide=&seul&code=c HTTP/1.1");
    EXPECT_EQ(p.value(QStringLiteral("code")), QStringLiteral("c"));
    EXPECT_EQ(p.value(QStringLiteral("state")), QStringLiteral("x y"));
    EXPECT_FALSE(p.contains(QStringLiteral("vide")));
    EXPECT_FALSE(p.contains(QStringLiteral("seul")));
    EXPECT_EQ(ParametresRequete("GET /superpdp?code=a%2Fb HTTP/1.1").value(QStringLiteral("code")), QStringLiteral("a/b"));
}

TEST_F(RetourAccord, RevocationDuJeton)
{
    // A blank token has nothing to revoke, so no request leaves.
    RevoquerJeton(FService.UrlRevocation(), FService.ClientId, QStringLiteral("  "));
    EXPECT_EQ(FService.NbRevocations(), 0);
    // Revocation does not let a failure reach its caller: neither this server error nor the
    // stopped server further down may throw.
    FService.StatutRevocation(500);
    EXPECT_NO_THROW(RevoquerJeton(FService.UrlRevocation(), FService.ClientId, QStringLiteral("renouv-a&b")));
    ASSERT_EQ(FService.NbRevocations(), 1);
    // The ampersand inside the token is sent as %26; bare, it would end the field and cut the
    // token short.
    EXPECT_EQ(FService.Requetes().last().Corps, "token=renouv-a%26b&token_type_hint=refresh_token&client_id=appli-essai");
    FService.Pair().Arreter();
    EXPECT_NO_THROW(RevoquerJeton(FService.UrlRevocation(), FService.ClientId, QStringLiteral("x")));
}
