/*
 * Answers OAuth 2.0 token, revocation and API requests from memory, so that a connector can be run
 * through its whole token life. FPair hands each request to Traiter, which chooses by path; Jetons
 * makes the tokens and records them in the sets that later requests are checked against. The
 * test's own calls and the request handler share this state under FVerrou. TxPlateformeEssai makes
 * requests through the real connector base, and over TLS a TxAutoriteEssai should be alive
 * meanwhile.
 */
#pragma once
// A platform played by the HTTP peer for the tests of the connectors: the
// token endpoint (form parsed: application credentials, refresh tokens
// rotated and each accepted once, authorization codes checked against the
// page's PKCE challenge), the revocation endpoint and an API path that wants
// a token it gave. Over TLS with the run's test authority.
#include "einvoice/PlateformeHttp.h"
#include "platform/net/ClientHttp.h"
#include "tests/platform/net/PairHttp.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <mutex>

namespace zov::test {

// The fields of a form body, decoded; a name given twice shows as "(double)".
inline QMap<QString, QString> LireFormulaire(const QByteArray& corps)
{
    QMap<QString, QString> r;
    for (const QByteArray& e : corps.split('&')) {
        const qsizetype i = e.indexOf('=');
        QByteArray n = e.left(i), v = i >= 0 ? e.mid(i + 1) : QByteArray();
        // Plus signs become spaces before percent-decoding, so that an encoded plus survives:
        // "a+b%2Bc" gives "a b+c". The other order would lose it.
        n.replace('+', ' ');
        v.replace('+', ' ');
        const QString nom = QString::fromUtf8(QByteArray::fromPercentEncoding(n));
        // A repeated name loses both values, so a request sending client_id twice matches no
        // ClientId and is refused instead of passing on one of them.
        r.insert(nom, r.contains(nom) ? QStringLiteral("(double)") : QString::fromUtf8(QByteArray::fromPercentEncoding(v)));
    }
    return r;
}

class TxServiceJetons {
public:
    explicit TxServiceJetons(bool tls = true) : FPair(tls)
    {
        // Set in the body, once the members Traiter uses are constructed. The lambda keeps this,
        // so the object must stay where it is.
        FPair.Traiter([this](const TxRequeteRecue& r, int& statut, QByteArray& corps) { return Traiter(r, statut, corps); });
    }

    TxPairHttp& Pair() { return FPair; }
    QString UrlJeton() const { return FPair.Adresse() + QStringLiteral("/oauth2/token"); }
    QString UrlRevocation() const { return FPair.Adresse() + QStringLiteral("/oauth2/revoke"); }
    QString UrlApi(const QString& chemin = QStringLiteral("facture")) const { return FPair.Adresse() + QStringLiteral("/api/") + chemin; }

    // Settings of the played platform.
    QString ClientId = QStringLiteral("appli-essai");
    // Compared for client_credentials only; the refresh and code grants check the client id
    // without it.
    QString Secret = QStringLiteral("s3cret-essai");
    int DureeJeton = -1; // "expires_in" given when not negative
    bool SansRenouvellement = false;
    QByteArray RefusJetons; // a non-empty body: token requests answered 401 with it

    void AccepterRenouvellement(const QString& jeton)
    {
        // Makes a token valid as if an earlier run had received it; the first successful refresh
        // uses it up.
        std::lock_guard<std::mutex> v(FVerrou);
        FRenouvellements.insert(jeton);
    }
    // The authorization the page would have given: its code and challenge.
    void PoserAccord(const QString& code, const QString& defi, const QString& retour)
    {
        // Replaces any code still waiting: one authorization is held at a time, and an empty FCode
        // means none.
        std::lock_guard<std::mutex> v(FVerrou);
        FCode = code;
        FDefi = defi;
        FRetour = retour;
    }
    // The statuses the API path gives first, one per request.
    void SuiteApi(QList<int> statuts)
    {
        // Replaces what is left of an earlier list. With {503, 200}, two API requests get those
        // statuses and the third is judged on its token.
        std::lock_guard<std::mutex> v(FVerrou);
        FSuiteApi = std::move(statuts);
    }
    void StatutRevocation(int statut) { FStatutRevocation = statut; }

    int NbJetons() const { return Compter("/oauth2/token"); }
    int NbApi() const { return Compter("/api/"); }
    int NbRevocations() const { return Compter("/oauth2/revoke"); }
    QVector<TxRequeteRecue> Requetes() const { return FPair.Requetes(); }
    QString DernierRenouvellement() const
    {
        // Empty until Jetons has given a refresh token; those added by AccepterRenouvellement do
        // not show here.
        std::lock_guard<std::mutex> v(FVerrou);
        return FDernierRenouvellement;
    }
    QStringList AccesDonnes() const
    {
        std::lock_guard<std::mutex> v(FVerrou);
        // The order is that of a QSet, so it says nothing about which token was given last.
        return QStringList(FAcces.begin(), FAcces.end());
    }

private:
    int Compter(const char* debut) const
    {
        // Counts by path prefix in the requests FPair recorded, without looking at the status they
        // were answered with.
        int n = 0;
        for (const TxRequeteRecue& r : FPair.Requetes())
            n += r.Chemin.startsWith(debut) ? 1 : 0;
        return n;
    }

    QByteArray Jetons(bool avecRenouvellement)
    {
        // The caller must hold FVerrou: the sets and the counter change here, and locking again
        // would deadlock, as std::mutex is not recursive.
        QJsonObject o;
        const QString acces = QStringLiteral("acces-%1").arg(++FNumero);
        FAcces.insert(acces);
        o.insert(QStringLiteral("access_token"), acces);
        o.insert(QStringLiteral("token_type"), QStringLiteral("Bearer"));
        if (DureeJeton >= 0)
            o.insert(QStringLiteral("expires_in"), DureeJeton);
        if (avecRenouvellement && !SansRenouvellement) {
            // Shares the number of the access token made with it: after a client_credentials
            // answer "acces-1", a code exchange gives "acces-2" and "renouv-2".
            FDernierRenouvellement = QStringLiteral("renouv-%1").arg(FNumero);
            FRenouvellements.insert(FDernierRenouvellement);
            o.insert(QStringLiteral("refresh_token"), FDernierRenouvellement);
        }
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }

    bool Traiter(const TxRequeteRecue& r, int& statut, QByteArray& corps)
    {
        std::lock_guard<std::mutex> v(FVerrou);
        const QByteArray refus = R"({"error":"invalid_grant","error_description":"accord inconnu"})";
        if (r.Chemin == "/oauth2/token") {
            const QMap<QString, QString> f = LireFormulaire(r.Corps);
            const QString type = f.value(QStringLiteral("grant_type"));
            // The refusal is set first, so an unknown grant type, a spent refresh token or a
            // failed code check all end as 400 invalid_grant without a branch of their own.
            statut = 400;
            corps = refus;
            // Tested before the grants, so a forced refusal uses up neither a refresh token nor
            // the authorization code.
            if (!RefusJetons.isEmpty()) {
                statut = 401;
                corps = RefusJetons;
            } else if (type == QLatin1String("client_credentials")) {
                if (f.value(QStringLiteral("client_id")) == ClientId && f.value(QStringLiteral("client_secret")) == Secret) {
                    statut = 200;
                    corps = Jetons(false);
                } else {
                    statut = 401;
                    corps = R"({"error":"invalid_client","error_description":"application inconnue"})";
                }
            } else if (type == QLatin1String("refresh_token")) {
                const QString jeton = f.value(QStringLiteral("refresh_token"));
                // remove is true only if the token was present, so checking and spending are one
                // step. The client id comes first: a wrong one leaves the token usable.
                if (f.value(QStringLiteral("client_id")) == ClientId && FRenouvellements.remove(jeton)) {
                    statut = 200;
                    corps = Jetons(true);
                }
            } else if (type == QLatin1String("authorization_code")) {
                const QString verificateur = f.value(QStringLiteral("code_verifier"));
                // The PKCE S256 form: the 32-byte digest in base64url is 43 characters without its
                // padding. Keeping the "=" would make it differ from a standard challenge.
                const QString defi = QString::fromLatin1(
                    QCryptographicHash::hash(verificateur.toLatin1(), QCryptographicHash::Sha256)
                        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
                // Without the isEmpty test, a request lacking its code would equal a cleared
                // FCode. A failed exchange leaves the code in place for another try.
                if (!FCode.isEmpty() && f.value(QStringLiteral("code")) == FCode && defi == FDefi
                    && f.value(QStringLiteral("redirect_uri")) == FRetour && f.value(QStringLiteral("client_id")) == ClientId) {
                    FCode.clear(); // a code serves once
                    statut = 200;
                    corps = Jetons(true);
                }
            }
            return true;
        }
        if (r.Chemin == "/oauth2/revoke") {
            // Only the status is played: the token sets stay as they are, so an access token is
            // still accepted by the API path afterwards.
            statut = FStatutRevocation;
            corps = "{}";
            return true;
        }
        if (r.Chemin.startsWith("/api/")) {
            // Listed statuses come before the token check, so even a 200 is given without looking
            // at the Authorization header. A 204 has no body.
            if (!FSuiteApi.isEmpty()) {
                statut = FSuiteApi.takeFirst();
                corps = statut == 204 ? QByteArray() : QByteArray(R"({"message":"refus de l'essai"})");
                if (statut >= 200 && statut < 300 && statut != 204)
                    corps = R"({"ok":true})";
                return true;
            }
            bool porteJeton = false;
            // The final "\r" ends the match at the end of the header line; otherwise "acces-1"
            // would also be found within "acces-12".
            for (const QString& a : FAcces)
                porteJeton = porteJeton || r.EnTetes.contains("Authorization: Bearer " + a.toUtf8() + "\r");
            statut = porteJeton ? 200 : 401;
            corps = porteJeton ? QByteArray(R"({"ok":true})") : QByteArray(R"({"message":"jeton inconnu"})");
            return true;
        }
        // Any other path returns false with statut and corps untouched.
        return false;
    }

    TxPairHttp FPair;
    // Mutable so that the const getters can lock it too.
    mutable std::mutex FVerrou;
    QSet<QString> FRenouvellements;
    QSet<QString> FAcces;
    QString FCode, FDefi, FRetour, FDernierRenouvellement;
    QList<int> FSuiteApi;
    // Atomic because StatutRevocation writes it without taking FVerrou.
    std::atomic<int> FStatutRevocation{200};
    int FNumero = 0;
};

// The test connector: what a real one builds its calls on.
class TxPlateformeEssai : public TxPlateformeHttp {
public:
    using TxPlateformeHttp::TxPlateformeHttp;
    QString Nom() const override { return QStringLiteral("Essai"); }
    QString Entreprise() override { return {}; }
    bool EstBacASable() const override { return true; }
    // These overrides send nothing and return empty values; requests come from the methods below,
    // through the inherited calls.
    TxRapportPlateforme Controler(const QByteArray&, const QString&) override { return {}; }
    QString Envoyer(const QByteArray&, const QString&, const QString&) override { return {}; }
    QVector<TxEvenementPlateforme> Evenements(int64_t&, bool&) override { return {}; }
    QString Encaisser(const QString&, const TxEncaissement&) override { return {}; }
    QVector<TxEntreeAnnuaire> Annuaire(const QString&) override { return {}; }

    QByteArray Appeler(const QString& adresse, const QByteArray& methode = "GET", const QByteArray& corps = {})
    {
        // The content type is given only when there is a body, so a plain GET passes an empty one.
        return Requete(methode, adresse, corps, corps.isEmpty() ? QByteArray() : QByteArray("application/json"),
                       QStringLiteral("la facture"), "application/json");
    }
    QString AppelerJson(const QString& adresse) { return RequeteJson("GET", adresse, {}, {}, QStringLiteral("la facture")); }
    QString JetonActuel() { return Jeton(); }
};

// The run's test authority, trusted by the HTTP client while the object lives.
struct TxAutoriteEssai {
    // The variable holds the folder of autorite.pem. The destructor sets an empty string, not the
    // earlier value, so two of these objects should not overlap.
    TxAutoriteEssai() { net::DefinirAutoriteEssai(qEnvironmentVariable("ZOV_AUTORITE_ESSAI") + QStringLiteral("/autorite.pem")); }
    ~TxAutoriteEssai() { net::DefinirAutoriteEssai(QString()); }
};

} // namespace zov::test
