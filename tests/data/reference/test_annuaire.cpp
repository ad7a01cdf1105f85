/*
 * Exercises a company directory client against an HTTP peer run inside the test process, then the
 * conversion and database storage of what it returns. The fixture writes the peer's address into a
 * settings file, so a search runs from URL building through a real socket to decoding. A test sets
 * the canned reply, calls the client, then checks the decoded rows, the error message or the
 * request lines the peer's thread recorded. One mutex guards the reply and those lines between the
 * two threads. The last two tests need no peer: they cover code tables, JSON numbers and the saved
 * company record.
 */
#include "core/Connexion.h"
#include "data/reference/Annuaire.h"
#include "data/reference/Clients.h"
#include "data/reference/TiersEntreprise.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace zov;
using namespace zov::test;

namespace {

// A stand-in of the directory on 127.0.0.1: answers every request with the
// canned reply of the moment and remembers the request lines.
class PairLocal {
public:
    // Normal sends the body with its exact length, Muet reads but never answers, Coupe announces
    // twice the length it sends, and Enorme streams blanks with no announced length.
    enum class Mode { Normal, Muet, Coupe, Enorme };

    // The socket is already listening when the thread starts, so a client may connect at once: its
    // connection waits in the backlog until accept picks it up.
    PairLocal()
    {
        FEcoute = ::socket(AF_INET, SOCK_STREAM, 0);
        const int oui = 1;
        ::setsockopt(FEcoute, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, so tests running side by side don't collide;
        // getsockname below reads back the number chosen.
        a.sin_port = 0;
        if (::bind(FEcoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FEcoute, 8) != 0)
            throw Exception(QStringLiteral("Pair local impossible"));
        socklen_t l = sizeof a;
        ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&a), &l);
        FPort = ntohs(a.sin_port);
        // Started last, in the constructor body: the thread needs FEcoute, and the mutex and reply
        // fields declared after FFil are already built by then.
        FFil = std::thread([this] { Servir(); });
    }

    // Joins the thread before closing the socket it polls; the other order would leave it polling
    // a descriptor that is no longer valid. A waiting thread sees FFin within about 50 ms, the
    // poll timeout in Attendre.
    ~PairLocal()
    {
        FFin = true;
        FFil.join();
        ::close(FEcoute);
    }

    int Port() const { return FPort; }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }

    // The reply stays in force until the next call. Status, body and mode change under one lock,
    // so the thread can't pair a new status with an old body.
    void Repondre(int statut, const QByteArray& corps, Mode mode = Mode::Normal)
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FStatut = statut;
        FCorps = corps;
        FMode = mode;
    }

    // Returns a copy taken under the lock, as the thread may append while the caller reads. Servir
    // records a request before answering it, so once a search has its reply, its line is in the
    // list.
    QStringList Requetes() const
    {
        std::lock_guard<std::mutex> v(FVerrou);
        return FRequetes;
    }

private:
    // send may take fewer bytes than asked, so the loop resumes at the offset reached.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it, SIGPIPE
    // would by default end the whole test process.
    static void Envoyer(int s, const QByteArray& d)
    {
        qsizetype fait = 0;
        while (fait < d.size()) {
            const ssize_t n = ::send(s, d.constData() + fait, size_t(d.size() - fait), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            fait += n;
        }
    }

    // Returns false only once FFin is set. poll also reports a hang-up as an event, so a true
    // result may be followed by a recv of 0 bytes.
    bool Attendre(int s)
    {
        pollfd p{s, POLLIN, 0};
        while (!FFin) {
            if (::poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }

    // Handles one connection at a time on the single thread: read the headers, record the request
    // line, send one reply, close. A second client waits in the backlog meanwhile.
    void Servir()
    {
        while (Attendre(FEcoute)) {
            const int s = ::accept(FEcoute, nullptr, nullptr);
            if (s < 0)
                continue;
            QByteArray requete;
            char tampon[4096];
            // The headers may arrive in several pieces, so reading goes on until the blank line
            // that ends them. A request body is not waited for, which suits GET.
            while (!requete.contains("\r\n\r\n") && Attendre(s)) {
                const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
                if (n <= 0)
                    break;
                requete.append(tampon, n);
            }
            int statut;
            QByteArray corps;
            Mode mode;
            {
                // The reply is copied and the lock released before anything is sent, so a slow
                // transfer doesn't block Repondre or Requetes in the test's thread.
                std::lock_guard<std::mutex> v(FVerrou);
                FRequetes << QString::fromUtf8(requete.left(requete.indexOf("\r\n")));
                statut = FStatut;
                corps = FCorps;
                mode = FMode;
            }
            if (mode == Mode::Muet) {
                // Keeps the connection open until the client gives up, whose close makes recv
                // return 0. Closing at once would look like a cut connection, not like silence.
                while (!FFin && Attendre(s)) {
                    if (::recv(s, tampon, sizeof tampon, 0) <= 0)
                        break;
                }
            } else if (mode == Mode::Enorme) {
                // With no Content-Length the body ends when the connection closes, so the client
                // can't refuse it from the headers and has to count what arrives.
                Envoyer(s, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
                const QByteArray bloc(1 << 20, ' ');
                for (int k = 0; k < 50 && !FFin; ++k)
                    Envoyer(s, bloc);
            } else {
                // For Coupe, a 300-byte body is announced as 600, and the close after byte 300
                // leaves the client with an incomplete reply.
                const qsizetype annonce = mode == Mode::Coupe ? corps.size() * 2 : corps.size();
                Envoyer(s, QByteArray("HTTP/1.1 ") + QByteArray::number(statut) + " X\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + QByteArray::number(annonce) + "\r\nConnection: close\r\n\r\n" + corps);
            }
            ::close(s);
        }
    }

    int FEcoute = -1;
    int FPort = 0;
    // Atomic because the destructor sets it in the test's thread while the server thread reads it
    // without taking FVerrou.
    std::atomic<bool> FFin{false};
    std::thread FFil;
    // Mutable so that Requetes, a const method, can lock it.
    mutable std::mutex FVerrou;
    int FStatut = 200;
    QByteArray FCorps;
    Mode FMode = Mode::Normal;
    QStringList FRequetes;
};

// The setting points at the local peer through a configuration file of a
// program folder of its own.
class Annuaire : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so folder, peer and port are not
    // shared between tests.
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        TxConnexion::DefinirDossierProgramme(FDossier.path());
        PoserAdresse(FPair.Base());
    }
    // The folder is set through a static call and outlives the fixture, so it is reset before the
    // temporary directory is deleted.
    void TearDown() override { TxConnexion::DefinirDossierProgramme(QString()); }

    // Truncates, so the new address replaces the old one. The file closes when f goes out of
    // scope, which puts the text on disk before the next search reads it.
    void PoserAdresse(const QString& adresse)
    {
        QFile f(FDossier.path() + QStringLiteral("/ZovRivura.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Annuaire]\nAdresse=") + adresse.toUtf8() + "\n");
    }

    // Returns the text of the ExAnnuaire thrown by f, or "<rien>" if f ends normally, so a missing
    // error shows up in the comparison. Another type of exception passes through and fails the
    // test.
    static QString Message(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ExAnnuaire& e) {
            return e.Message();
        }
        return QStringLiteral("<rien>");
    }

    QTemporaryDir FDossier;
    PairLocal FPair;
};

// Decodes to three rows. The first company gives its seat and the Lyon site: the repeated seat and
// the entry with an empty siret are dropped. The second gives its one site, and the plain string
// gives none. The two companies list their financial years in opposite orders, so picking by
// position instead of by latest year would fail for one of them.
const QByteArray UneEntreprise = R"json({"results": [{
  "siren": "123456789", "nom_complet": "GARAGE DU NORD (GDN)", "nom_raison_sociale": " GARAGE DU NORD ",
  "sigle": "GDN", "nature_juridique": "5499", "activite_principale": "45.20A", "etat_administratif": "A",
  "tva": ["FR12123456789", null], "categorie_entreprise": "PME", "annee_categorie_entreprise": "2021",
  "tranche_effectif_salarie": "03", "annee_tranche_effectif_salarie": 2022.4, "date_creation": "2015-03-12",
  "nombre_etablissements": 3, "nombre_etablissements_ouverts": 2,
  "dirigeants": [{"nom": "MARTIN", "prenoms": "Jean, Pierre", "qualite": "Gérant"}, {"nom": " ", "prenoms": "X"},
                 {"nom": "DURAND", "prenoms": "Léa"}],
  "finances": {"2023": {"ca": 250000.5, "resultat_net": -1200}, "abc": {"ca": 1}, "2021": {"ca": 100}},
  "siege": {"siret": "12345678900012", "est_siege": true, "numero_voie": "12", "indice_repetition": null,
            "type_voie": "RUE", "libelle_voie": "DE LA PAIX", "complement_adresse": "BATIMENT B",
            "code_postal": "75002", "libelle_commune": "PARIS", "liste_enseignes": ["AUTO NORD"]},
  "matching_etablissements": [
    {"siret": "12345678900012", "code_postal": "75002"},
    {"siret": "", "code_postal": "13001"},
    {"siret": "12345678900020", "adresse": "5 AVENUE FOCH 69001 LYON", "code_postal": "69001",
     "libelle_commune": "LYON", "etat_administratif": "F", "date_fermeture": "2020-01-31",
     "activite_principale": "45.11Z", "nom_commercial": "GDN LYON"}]
 },
 {"siren": "987654321", "nom_complet": "SANS SIEGE", "etat_administratif": "C",
  "finances": {"2021": {"ca": 10}, "2023": {"ca": "30.5", "resultat_net": "2"}},
  "matching_etablissements": [{"siret": "98765432100011", "libelle_pays_etranger": "BELGIQUE"}]},
 "pas un objet"]})json";

// The place is trimmed, then sorted by its form: "75" and "2A" are departments, as is the
// three-digit "974", while "123" is not; five digits make a postcode. Anything else, such as
// "7501", adds no filter rather than a wrong one.
TEST_F(Annuaire, AdresseDeLaRecherche)
{
    struct Cas {
        const char* lieu;
        const char* suite; // what follows "&per_page=25"
    };
    const Cas cas[] = {
        {"974", "&departement=974"}, {"75011", "&code_postal=75011"}, {" 75 ", "&departement=75"},
        {"2A", "&departement=2A"},   {"7501", ""},                    {"123", ""},
        {"", ""},
    };
    const QString debut = FPair.Base() + QStringLiteral("/search?q=garage%20du%20nord&per_page=25");
    for (const Cas& c : cas)
        EXPECT_EQ(TxAnnuaire::UrlRecherche(QStringLiteral(" garage du nord "), QString::fromLatin1(c.lieu), QString(), 25),
                  debut + QString::fromLatin1(c.suite))
            << c.lieu;
    // The page size is clamped to 1..25: 50 becomes 25 and 0 becomes 1.
    EXPECT_TRUE(TxAnnuaire::UrlRecherche(QStringLiteral("x"), QString(), QString(), 50).endsWith(QLatin1String("&per_page=25")));
    EXPECT_TRUE(TxAnnuaire::UrlRecherche(QStringLiteral("x"), QString(), QString(), 0).endsWith(QLatin1String("&per_page=1")));
    // The exact number wins; reserved characters never open another parameter.
    EXPECT_EQ(TxAnnuaire::UrlRecherche(QStringLiteral("garage"), QString(), QStringLiteral(" 123456789 "), 1),
              FPair.Base() + QStringLiteral("/search?q=123456789&per_page=1"));
    EXPECT_EQ(TxAnnuaire::UrlRecherche(QStringLiteral("a&per_page=99#é"), QString(), QString(), 5),
              FPair.Base() + QStringLiteral("/search?q=a%26per_page%3D99%23%C3%A9&per_page=5"));
    // A place alone is not a search: blank text gives an empty URL even with a valid postcode.
    EXPECT_EQ(TxAnnuaire::UrlRecherche(QStringLiteral("  "), QStringLiteral("75011"), QString(), 25), QString());

    // Rewriting the file in mid-test takes effect at the next call, so the address is not kept
    // from the earlier ones. A blank setting falls back to the public service.
    PoserAdresse(QString());
    EXPECT_TRUE(TxAnnuaire::UrlRecherche(QStringLiteral("x"), QString(), QString(), 5)
                    .startsWith(QLatin1String("https://recherche-entreprises.api.gouv.fr/search?q=x")));
}

TEST_F(Annuaire, RechercheAuPairLocal)
{
    FPair.Repondre(200, UneEntreprise);
    // The limit of 50 leaves as per_page=25 in the request line, so the clamp also holds on the
    // path through Chercher.
    const auto r = TxAnnuaire::Chercher(QStringLiteral("garage nord"), QStringLiteral("974"), QString(), 50);
    ASSERT_EQ(FPair.Requetes().size(), 1);
    EXPECT_EQ(FPair.Requetes()[0], QStringLiteral("GET /search?q=garage%20nord&per_page=25&departement=974 HTTP/1.1"));
    // An ASSERT, because the references r[0] to r[2] below would be out of range on a shorter
    // list.
    ASSERT_EQ(r.size(), 3);

    const TxEtablissementAnnuaire& siege = r[0];
    EXPECT_EQ(siege.Siret, QStringLiteral("12345678900012"));
    EXPECT_TRUE(siege.EstSiege);
    // The trimmed nom_raison_sociale is preferred to nom_complet, which would have given "GARAGE
    // DU NORD (GDN)".
    EXPECT_EQ(siege.RaisonSociale, QStringLiteral("GARAGE DU NORD"));
    EXPECT_EQ(siege.Enseigne, QStringLiteral("AUTO NORD"));
    // The street parts are joined by spaces, the null indice_repetition leaves no gap, and the
    // complement goes on a second line.
    EXPECT_EQ(siege.Adresse, QStringLiteral("12 RUE DE LA PAIX\r\nBATIMENT B"));
    EXPECT_EQ(siege.Pays, QStringLiteral("FR"));
    EXPECT_EQ(siege.Tva, QStringLiteral("FR12123456789"));
    EXPECT_EQ(siege.AnneeCategorie, 2021);
    EXPECT_EQ(siege.AnneeEffectif, 2022);
    EXPECT_EQ(siege.NbEtablissementsOuverts, 2);
    // Three are listed, but the one whose name is blank is dropped. NomDirigeant then keeps the
    // first given name: "Jean, Pierre" and "MARTIN" become "Jean MARTIN".
    ASSERT_EQ(siege.Dirigeants.size(), 2);
    EXPECT_EQ(TxAnnuaire::NomDirigeant(siege.Dirigeants[0]), QStringLiteral("Jean MARTIN"));
    EXPECT_TRUE(siege.AvecFinances);
    EXPECT_EQ(siege.AnneeFinances, 2023);
    EXPECT_DOUBLE_EQ(siege.ChiffreAffaires, 250000.5);
    EXPECT_DOUBLE_EQ(siege.ResultatNet, -1200);
    EXPECT_EQ(siege.Resume(), QStringLiteral("GARAGE DU NORD, 75002 PARIS"));

    const TxEtablissementAnnuaire& lyon = r[1];
    EXPECT_EQ(lyon.Siret, QStringLiteral("12345678900020"));
    EXPECT_FALSE(lyon.EstSiege);
    // This site has a one-line address, "5 AVENUE FOCH 69001 LYON"; the postcode and town are cut
    // from its end since they have fields of their own.
    EXPECT_EQ(lyon.Adresse, QStringLiteral("5 AVENUE FOCH"));
    EXPECT_FALSE(lyon.Actif);
    EXPECT_EQ(lyon.DateFermeture, QStringLiteral("2020-01-31"));
    EXPECT_EQ(lyon.Ape, QStringLiteral("45.11Z"));
    EXPECT_EQ(lyon.Enseigne, QStringLiteral("GDN LYON"));

    const TxEtablissementAnnuaire& seul = r[2];
    EXPECT_EQ(seul.Siren, QStringLiteral("987654321"));
    EXPECT_FALSE(seul.Actif);
    EXPECT_EQ(seul.Pays, QStringLiteral("BELGIQUE"));
    EXPECT_EQ(seul.AnneeFinances, 2023);
    // The figure arrives as the text "30.5" and is still read as a number.
    EXPECT_DOUBLE_EQ(seul.ChiffreAffaires, 30.5);
    // With neither postcode nor town, the summary is the name alone, without a trailing comma.
    EXPECT_EQ(seul.Resume(), QStringLiteral("SANS SIEGE"));

    // Nothing to seek: no request.
    EXPECT_TRUE(TxAnnuaire::Chercher(QStringLiteral(" "), QStringLiteral("75011"), QString(), 25).isEmpty());
    // Still 1: the blank search above returned an empty list without reaching the peer.
    EXPECT_EQ(FPair.Requetes().size(), 1);
    TxAnnuaire::Chercher(QStringLiteral("x"), QStringLiteral("75011"), QString(), 25);
    // The space closing the pattern is the one before HTTP/1.1, which shows that the postcode ends
    // the URL.
    EXPECT_TRUE(FPair.Requetes().last().contains(QLatin1String("&code_postal=75011 ")));
    TxAnnuaire::Chercher(QStringLiteral("x"), QStringLiteral("7501"), QString(), 25);
    EXPECT_FALSE(FPair.Requetes().last().contains(QLatin1String("7501")));
}

// Separates failures from empty results. An HTTP error, broken JSON or a top-level array raises
// ExAnnuaire, whereas a blank body, or "results" holding something other than an array, counts as
// nothing found.
TEST_F(Annuaire, RefusEtReponsesIllisibles)
{
    const auto chercher = [] { TxAnnuaire::Chercher(QStringLiteral("garage"), QString(), QString(), 25); };
    FPair.Repondre(429, "{}");
    EXPECT_EQ(Message(chercher), QStringLiteral("L'annuaire des entreprises demande d'attendre quelques secondes entre deux recherches."));
    FPair.Repondre(503, "{}");
    EXPECT_EQ(Message(chercher), QStringLiteral("L'annuaire des entreprises a refusé la demande (code 503)."));
    const QString illisible = QStringLiteral("La réponse de l'annuaire des entreprises est illisible.");
    FPair.Repondre(200, "[{\"siren\": \"1\"}]");
    EXPECT_EQ(Message(chercher), illisible);
    FPair.Repondre(200, "{\"results\": [");
    EXPECT_EQ(Message(chercher), illisible);
    FPair.Repondre(200, "{\"results\": {\"siren\": \"1\"}}");
    EXPECT_TRUE(TxAnnuaire::Chercher(QStringLiteral("x"), QString(), QString(), 1).isEmpty());
    FPair.Repondre(200, "  ");
    EXPECT_TRUE(TxAnnuaire::Chercher(QStringLiteral("x"), QString(), QString(), 1).isEmpty());

    // Cut in the middle of a body whose length was announced.
    FPair.Repondre(200, UneEntreprise.left(300), PairLocal::Mode::Coupe);
    EXPECT_TRUE(Message(chercher).startsWith(QStringLiteral("L'annuaire des entreprises ne répond pas (")));
    // 50 MB without an announced length: stopped at the limit.
    FPair.Repondre(200, {}, PairLocal::Mode::Enorme);
    EXPECT_EQ(Message(chercher),
              QStringLiteral("La réponse de l'annuaire des entreprises dépasse la taille admise : elle n'est pas lue."));
}

TEST_F(Annuaire, PairMuetEtAdressesRefusees)
{
    FPair.Repondre(200, {}, PairLocal::Mode::Muet);
    const QString url = TxAnnuaire::UrlRecherche(QStringLiteral("x"), QString(), QString(), 1);
    // The peer accepts the connection and reads the request, so only the client's own time limits
    // can end this call.
    const QString m = Message([&] { TxAnnuaire::Interroger(url, 300, 400); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("L'annuaire des entreprises ne répond pas (")));
    EXPECT_TRUE(m.endsWith(QStringLiteral(". Sans accès à internet, la fiche se saisit à la main.")));

    // https is really spoken, even to this machine: a plain peer fails the handshake.
    const QString tls = Message([&] {
        TxAnnuaire::Interroger(QStringLiteral("https://127.0.0.1:%1/search?q=x").arg(FPair.Port()), 1000, 1000);
    });
    EXPECT_TRUE(tls.startsWith(QStringLiteral("L'annuaire des entreprises ne répond pas ("))) << tls.toStdString();

    // Plain http goes to this machine only; certificates stay checked for https.
    for (const char* adresse : {"http://example.com", "ftp://127.0.0.1/", "file:///etc/passwd", "http://user@127.0.0.1:1/"})
        EXPECT_TRUE(Message([&] { TxAnnuaire::Interroger(QString::fromLatin1(adresse) + QStringLiteral("/search?q=x")); })
                        .startsWith(QStringLiteral("L'adresse de l'annuaire des entreprises est refusée")))
            << adresse;
}

// Codes are trimmed before lookup, and unknown ones differ by table: a legal form comes back as
// its code ("5202"), a category as its trimmed text ("MICRO"), but a staff bracket as an empty
// string ("99").
TEST(AnnuaireSansReseau, CodesDuVocabulaire)
{
    struct Forme {
        const char* code;
        const char* forme;
    };
    const Forme formes[] = {{"6599", "Société civile"}, {"6540", "SCI"}, {" 7210 ", "Administration"}, {"5202", "5202"},
                            {"1000", "EI"},             {"5720", "SASU"}, {"9220", "Association"},      {"  ", ""}};
    for (const Forme& f : formes)
        EXPECT_EQ(TxAnnuaire::FormeJuridique(QString::fromLatin1(f.code)), QString::fromUtf8(f.forme)) << f.code;
    // A sole trader gets the status of a company but no form of address, unlike 7210 and 5499
    // below.
    EXPECT_EQ(TxAnnuaire::CiviliteDeNature(QStringLiteral("1000")), QString());
    EXPECT_EQ(TxAnnuaire::StatutDeNature(QStringLiteral("1000")), QStringLiteral("ENTREPRISE"));
    EXPECT_EQ(TxAnnuaire::CiviliteDeNature(QStringLiteral("7210")), QStringLiteral("ADM"));
    EXPECT_EQ(TxAnnuaire::StatutDeNature(QStringLiteral(" 7210")), QStringLiteral("ADMINISTRATION"));
    EXPECT_EQ(TxAnnuaire::CiviliteDeNature(QStringLiteral("5499")), QStringLiteral("STE"));
    EXPECT_EQ(TxAnnuaire::LibelleTrancheEffectif(QStringLiteral(" nn ")), QStringLiteral("Unité non employeuse"));
    EXPECT_EQ(TxAnnuaire::LibelleTrancheEffectif(QStringLiteral("42")), QStringLiteral("1 000 à 1 999 salariés"));
    EXPECT_EQ(TxAnnuaire::LibelleTrancheEffectif(QStringLiteral("99")), QString());
    EXPECT_EQ(TxAnnuaire::LibelleCategorie(QStringLiteral(" eti ")), QStringLiteral("ETI, entreprise de taille intermédiaire"));
    EXPECT_EQ(TxAnnuaire::LibelleCategorie(QStringLiteral(" MICRO ")), QStringLiteral("MICRO"));

    // JsonReel accepts a number or numeric text at the path. Null, a boolean, other text, a
    // missing key or an object gives the default, here -1, which no valid entry holds.
    const QJsonValue v = QJsonDocument::fromJson(R"({"a": {"b": [1.5, "2.25", null, true, "x"]}})").object();
    EXPECT_DOUBLE_EQ(JsonReel(v, QStringLiteral("a.b[0]"), -1), 1.5);
    EXPECT_DOUBLE_EQ(JsonReel(v, QStringLiteral("a.b[1]"), -1), 2.25);
    for (const char* chemin : {"a.b[2]", "a.b[3]", "a.b[4]", "a.c", "a"})
        EXPECT_DOUBLE_EQ(JsonReel(v, QString::fromLatin1(chemin), -1), -1) << chemin;
}

// Stored company data, on a database.
class EntrepriseTiers : public TestBaseEmbarquee {};

// Follows one record from the directory to the table and back: conversion, refusal without an
// owner, first save, save without finances, then reading an id that has no row.
TEST_F(EntrepriseTiers, DepuisLAnnuairePuisStockee)
{
    TxEtablissementAnnuaire e;
    e.Vider();
    e.Siren = QStringLiteral("123456789");
    e.RaisonSociale = QStringLiteral("GARAGE DU NORD");
    e.DateCreation = QStringLiteral("2015-03-12");
    e.Dirigeants = {{QStringLiteral("MARTIN"), QStringLiteral("Jean, Pierre"), QStringLiteral(" Président ")},
                    {QStringLiteral("DURAND"), QStringLiteral("Léa"), QString()}};
    e.AvecFinances = true;
    e.AnneeFinances = 2023;
    e.ChiffreAffaires = 1234.5678;
    e.ResultatNet = 1e30;           // no money type holds it
    TxEntrepriseTiers x;
    x.Vider();
    x.DepuisAnnuaire(e);
    // Each person takes a line, and the trimmed role follows a comma; Léa DURAND has none, so no
    // comma is left.
    EXPECT_EQ(x.Dirigeants, QStringLiteral("Jean MARTIN, Président\r\nLéa DURAND"));
    EXPECT_EQ(x.DateCreation.VersDate(), QDate(2015, 3, 12));
    // The amount that can't be held becomes zero instead of raising an error or overflowing.
    EXPECT_EQ(x.ResultatNet, Monnaie());
    EXPECT_FALSE(x.LuLe.EstVide());
    // A missing day, a day that doesn't exist and letters all give an empty date. On the first
    // pass x still holds 2015-03-12, so this also shows that an unusable date clears the previous
    // one.
    for (const char* date : {"2015-03", "2015-02-30", "abcd-ef-gh"}) {
        e.DateCreation = QString::fromLatin1(date);
        x.DepuisAnnuaire(e);
        EXPECT_TRUE(x.DateCreation.EstVide()) << date;
    }

    // x has no IdTiers yet, so the save is refused; the customer created next supplies the id.
    EXPECT_EQ(Refus([&] { TxTiersEntreprise::Enregistrer(x); }),
              QStringLiteral("L'entreprise lue dans l'annuaire n'a pas de tiers à qui s'attacher."));
    TxFicheClient c = TxClients::Nouveau();
    c.Adresses[0].Nom = QStringLiteral("Garage du Nord");
    x.IdTiers = TxClients::Enregistrer(c);
    // The loop above left "abcd-ef-gh" in e, so the valid date is put back before converting
    // again. DepuisAnnuaire keeps the IdTiers just assigned, without which the save would be
    // refused.
    e.DateCreation = QStringLiteral("2015-03-12");
    x.DepuisAnnuaire(e);
    x.NomComplet = QString(400, u'N'); // a service's text never breaks the save
    TxTiersEntreprise::Enregistrer(x);
    EXPECT_TRUE(x.Existant);

    const TxEntrepriseTiers r = TxTiersEntreprise::Lire(x.IdTiers);
    EXPECT_TRUE(r.Existant);
    EXPECT_EQ(r.Siren, QStringLiteral("123456789"));
    // The 400 characters were cut to 300 on saving instead of making it fail.
    EXPECT_EQ(r.NomComplet.size(), 300);
    EXPECT_EQ(r.DateCreation.VersDate(), QDate(2015, 3, 12));
    EXPECT_EQ(r.Dirigeants, x.Dirigeants);
    EXPECT_TRUE(r.AvecFinances);
    EXPECT_EQ(r.AnneeFinances, 2023);
    // Money counts in ten-thousandths, so 1234.5678 is 12345678 units and survives storage
    // exactly.
    EXPECT_EQ(r.ChiffreAffaires, Monnaie::DepuisUnites(12345678));
    EXPECT_TRUE(r.Actif);

    // Only the flag is cleared: x still carries its year and turnover, yet the year reads back as
    // 0 and the turnover is stored as NULL, so "not known" stays distinct from a real zero.
    x.AvecFinances = false;
    x.DateCreation = DateHeure();
    TxTiersEntreprise::Enregistrer(x);
    const TxEntrepriseTiers s = TxTiersEntreprise::Lire(x.IdTiers);
    EXPECT_FALSE(s.AvecFinances);
    EXPECT_EQ(s.AnneeFinances, 0);
    EXPECT_TRUE(s.DateCreation.EstVide());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_ENTREPRISE WHERE CHIFFRE_AFFAIRES IS NULL")), 1);

    // Reading an id without a row doesn't throw: it returns a record marked as not existing,
    // active by default and carrying the id asked for, ready to be filled.
    const TxEntrepriseTiers absente = TxTiersEntreprise::Lire(x.IdTiers + 100);
    EXPECT_FALSE(absente.Existant);
    EXPECT_TRUE(absente.Actif);
    EXPECT_EQ(absente.IdTiers, x.IdTiers + 100);
}

} // namespace
