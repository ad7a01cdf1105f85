/*
 * Carries a connector's HTTP exchanges: it obtains and renews the access token, sends requests
 * with it and turns each failure into an EPlateformeFe. Requete asks Jeton for a token, which
 * comes from memory while it lasts, else from the client credentials or, when a vault was given,
 * from the stored refresh token. Garder records each new token with its end, and a 401 makes
 * Requete drop it and try once more. Addresses are checked before anything is sent, in Requete as
 * in PosterFormulaire.
 */
#include "einvoice/PlateformeHttp.h"
#include "core/Connexion.h"
#include "core/Echecs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace zov {

namespace {

// Seconds, used when the answer gives no readable lifetime.
constexpr int CDureeParDefaut = 1800;

} // namespace

// Accepts the lifetime as a number or as text, 3600 or "3600"; anything else gives the default.
// Zero or a negative value passes through, and Garder applies its minimum.
int DureeJetonJson(const QJsonObject& o)
{
    const QJsonValue v = o.value(QLatin1String("expires_in"));
    if (v.isDouble())
        return int(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    return CDureeParDefaut;
}

namespace {

// A missing key and a value that is not a string both give an empty text, which the token code
// treats as a missing token.
QString Texte(const QJsonObject& o, const char* nom)
{
    const QJsonValue v = o.value(QLatin1String(nom));
    return v.isString() ? v.toString() : QString();
}

} // namespace

// The lock is held during the whole callback, network exchange included, so two threads can't
// spend the same refresh token. If the callback throws, the assignment is skipped and the former
// token stays. The callback must not call Jeton() on the same vault: the mutex is already taken.
void TxCoffreMemoire::Renouveler(const std::function<QString(const QString&)>& renouveler)
{
    std::lock_guard<std::mutex> v(FVerrou);
    FJeton = renouveler(FJeton);
}

QString TxCoffreMemoire::Jeton() const
{
    std::lock_guard<std::mutex> v(FVerrou);
    return FJeton;
}

// Percent-encodes the UTF-8 bytes, leaving only letters, digits and "-._~" as they are: "é"
// becomes "%C3%A9" and a space "%20", never "+".
QString EncoderUrl(const QString& texte)
{
    static const char* const hex = "0123456789ABCDEF";
    QString r;
    for (const char c8 : texte.toUtf8()) {
        // Unsigned, because a byte above 127 held in a signed char would give a negative index
        // into hex.
        const unsigned char c = static_cast<unsigned char>(c8);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            r += QChar(c);
        } else {
            r += u'%';
            r += QChar(hex[c >> 4]);
            r += QChar(hex[c & 15]);
        }
    }
    return r;
}

QByteArray CorpsFormulaire(const QList<QPair<QString, QString>>& champs)
{
    QByteArray corps;
    for (const auto& [nom, valeur] : champs) {
        if (!corps.isEmpty())
            corps += '&';
        // Encoding has left only ASCII, so toLatin1 loses nothing, and a "&" or "=" inside a value
        // can't be taken for a separator.
        corps += EncoderUrl(nom).toLatin1() + '=' + EncoderUrl(valeur).toLatin1();
    }
    return corps;
}

// Writes the parts one after the other and sets typeContenu, which must be sent with this very
// body since it names the boundary drawn here.
QByteArray CorpsMultipart(const QList<TxPartieMultipart>& parties, QByteArray& typeContenu)
{
    QByteArray limite;
    for (;;) {
        limite = "----ZovRorade" + QUuid::createUuid().toByteArray(QUuid::Id128);
        bool libre = true;
        // A boundary found inside a part would cut that part short, so another is drawn until none
        // contains it.
        for (const TxPartieMultipart& p : parties)
            libre = libre && !p.Octets.contains(limite);
        if (libre)
            break;
    }
    // Names and file names are ours; quotes and line breaks would break the head.
    auto propre = [](const QString& t) {
        QString r = t;
        r.replace(u'"', u'_').replace(u'\r', u'_').replace(u'\n', u'_');
        return r.toUtf8();
    };
    QByteArray corps;
    for (const TxPartieMultipart& p : parties) {
        corps += "--" + limite + "\r\n";
        corps += "Content-Disposition: form-data; name=\"" + propre(p.Nom) + '"';
        if (!p.NomFichier.isEmpty())
            corps += "; filename=\"" + propre(p.NomFichier) + '"';
        corps += "\r\n";
        if (!p.Type.isEmpty())
            corps += "Content-Type: " + p.Type + "\r\n";
        corps += "\r\n" + p.Octets + "\r\n";
    }
    // The two dashes after the boundary mark the end of the last part.
    corps += "--" + limite + "--\r\n";
    typeContenu = "multipart/form-data; boundary=" + limite;
    return corps;
}

// Without a vault, Jeton asks for its tokens with the client identifier and secret.
TxPlateformeHttp::TxPlateformeHttp(const QString& urlJeton, const QString& clientId, const QString& secret)
    : FUrlJeton(urlJeton.trimmed()), FClientId(clientId.trimmed()), FSecret(secret.trimmed())
{
}

// With a vault, Jeton renews through the refresh token it holds, and no secret is sent.
TxPlateformeHttp::TxPlateformeHttp(const QString& urlJeton, const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre)
    : FUrlJeton(urlJeton.trimmed()), FClientId(clientId.trimmed()), FCoffre(std::move(coffre))
{
}

// Every expiry is set and compared through this method, so a clock put in FHorloge governs them
// all.
std::chrono::steady_clock::time_point TxPlateformeHttp::Maintenant() const
{
    return FHorloge ? FHorloge() : std::chrono::steady_clock::now();
}

// The end is brought forward by 60 seconds so that a token does not expire during a call, with a
// minimum of 30 seconds: 1800 gives 1740, and 70 gives 30 rather than 10. FGardeJeton receives the
// shortened end.
void TxPlateformeHttp::Garder(const QString& jeton, int duree)
{
    FJeton = jeton;
    FJetonJusqua = Maintenant() + std::chrono::seconds(std::max(duree - 60, 30));
    if (FGardeJeton)
        FGardeJeton(FJeton, FJetonJusqua);
}

// Takes back a token kept elsewhere, with its end as given: no margin is deducted again and
// FGardeJeton is not called. An empty or expired token leaves the current one in place.
void TxPlateformeHttp::ReprendreAcces(const QString& acces, std::chrono::steady_clock::time_point jusqua)
{
    if (acces.isEmpty() || jusqua <= Maintenant())
        return;
    FJeton = acces;
    FJetonJusqua = jusqua;
}

void TxPlateformeHttp::PoserAcces(const QString& acces, int duree) { Garder(acces, duree); }

// Counts to the shortened end set by Garder, not to the platform's own; 0 when there is no token
// or its end has passed.
qint64 TxPlateformeHttp::SecondesJeton() const
{
    if (FJeton.isEmpty())
        return 0;
    return std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(FJetonJusqua - Maintenant()).count());
}

bool TxPlateformeHttp::AdresseSure(const QString& adresse)
{
    const QUrl u(adresse.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString schema = u.scheme().toLower();
    if (schema == QLatin1String("https"))
        return true;
    if (schema != QLatin1String("http"))
        return false;
    const QString hote = u.host().toLower();
    return hote == QLatin1String("127.0.0.1") || hote == QLatin1String("::1") || hote == QLatin1String("localhost");
}

void TxPlateformeHttp::ExigerAdresseSure(const QString& adresse) const
{
    // The message shows the address only up to the "?", leaving out the query and the values it
    // may carry.
    if (!AdresseSure(adresse))
        throw EPlateformeFe(QStringLiteral("%1 : l'adresse %2 n'est pas en https : rien n'est envoyé.")
                                .arg(Nom(), adresse.trimmed().section(u'?', 0, 0)));
}

net::TxRequeteHttp TxPlateformeHttp::NouveauClient() const
{
    net::TxRequeteHttp q;
    q.DelaiConnexionMs = 10000;
    q.DelaiMs = 70000; // 60 s of answer once connected
    return q;
}

void TxPlateformeHttp::Journaliser(const QString& texte)
{
    if (!FJournal)
        return;
    try {
        FJournal(texte);
    } catch (...) {
        // a failing sink never hides the platform's answer
    }
}

// Returns the exception for the caller to throw. An answer that is too large is told apart because
// the platform did respond; saying it does not would mislead. Both keep the HTTP status at 0.
EPlateformeFe TxPlateformeHttp::ErreurReseau(const std::exception& e)
{
    const TxPhrase detail = TxConnexion::TraduireErreurOuMessage(e);
    if (dynamic_cast<const net::ExReponseTropGrande*>(&e)) {
        Journaliser(PhraseAvecRaison(QStringLiteral("réponse trop grande"), detail));
        return EPlateformeFe(PhraseAvecRaison(Nom(), detail));
    }
    Journaliser(PhraseAvecRaison(QStringLiteral("injoignable"), detail));
    return EPlateformeFe(PhraseAvecRaison(QStringLiteral("%1 ne répond pas").arg(Nom()), detail));
}

// Builds and logs the refusal without throwing it; the status stays readable through CodeHttp().
EPlateformeFe TxPlateformeHttp::ErreurHttp(int statut, const QString& objet, const QByteArray& corps)
{
    const QString texte = TexteErreur(corps);
    Journaliser(QStringLiteral("refus de %1 (HTTP %2) : %3").arg(objet).arg(statut).arg(texte));
    return EPlateformeFe::CreerHttp(statut, QStringLiteral("%1 refuse %2 (HTTP %3) : %4").arg(Nom(), objet).arg(statut).arg(texte));
}

// The form carries a secret or a refresh token, so the address is checked first. Network
// exceptions pass through: both callers turn them into an EPlateformeFe.
net::TxReponseHttp TxPlateformeHttp::PosterFormulaire(const QList<QPair<QString, QString>>& champs)
{
    ExigerAdresseSure(FUrlJeton);
    net::TxRequeteHttp q = NouveauClient();
    q.Methode = "POST";
    q.Url = FUrlJeton;
    q.EnTetes.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    q.Corps = CorpsFormulaire(champs);
    return net::Envoyer(q);
}

// Returns the token in memory until its shortened end, and otherwise fetches and keeps a new one.
// It may therefore post to the token address and throw.
QString TxPlateformeHttp::Jeton()
{
    if (!FJeton.isEmpty() && Maintenant() < FJetonJusqua)
        return FJeton;
    if (FCoffre) {
        int duree = CDureeParDefaut;
        const QString acces = JetonParAccord(duree);
        Garder(acces, duree);
        return FJeton;
    }
    net::TxReponseHttp r;
    try {
        r = PosterFormulaire({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                              {QStringLiteral("client_id"), FClientId},
                              {QStringLiteral("client_secret"), FSecret}});
    } catch (const net::ExReseau& e) {
        throw ErreurReseau(e);
    }
    // These two statuses mean the credentials themselves are refused, hence a message telling the
    // user what to check; other failures get the general one at the end.
    if (r.Statut == 400 || r.Statut == 401)
        throw EPlateformeFe::CreerHttp(
            r.Statut, QStringLiteral("%1 refuse ces identifiants : vérifiez l'identifiant et le secret de l'application (%2).")
                          .arg(Nom(), TexteErreur(r.Corps)));
    if (r.Statut == 200) {
        const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
        const QString acces = d.isObject() ? Texte(d.object(), "access_token") : QString();
        if (acces.isEmpty())
            throw EPlateformeFe(QStringLiteral("%1 a répondu sans jeton.").arg(Nom()));
        // A non-empty token proves that the document is an object, so reading it again here is
        // sound.
        Garder(acces, DureeJetonJson(d.object()));
        return FJeton;
    }
    throw EPlateformeFe::CreerHttp(
        r.Statut, QStringLiteral("%1 n'a pas donné de jeton (HTTP %2) : %3").arg(Nom()).arg(r.Statut).arg(TexteErreur(r.Corps)));
}

// Trades the stored refresh token for an access token, returned with its lifetime in duree. The
// exchange runs inside the vault's Renouveler, and each failure throws from there.
QString TxPlateformeHttp::JetonParAccord(int& duree)
{
    duree = CDureeParDefaut;
    QString acces;
    FCoffre->Renouveler([&](const QString& stocke) -> QString {
        // Nothing stored means there is no agreement to renew, so no request is sent.
        if (stocke.trimmed().isEmpty())
            throw EPlateformeFe(QStringLiteral("Le dossier n'est pas relié à %1 : reliez-le dans « Plateforme… ».").arg(Nom()));
        net::TxReponseHttp r;
        try {
            r = PosterFormulaire({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                  {QStringLiteral("refresh_token"), stocke},
                                  {QStringLiteral("client_id"), FClientId}});
        } catch (const net::ExReseau& e) {
            Journaliser(QStringLiteral("renouvellement de l'accès : injoignable - ") + e.Message());
            throw ErreurReseau(e);
        }
        Journaliser(QStringLiteral("renouvellement de l'accès : HTTP %1").arg(r.Statut));
        if (r.Statut == 400 || r.Statut == 401) {
            const QString texte = TexteErreur(r.Corps);
            Journaliser(QStringLiteral("accord refusé : ") + texte);
            throw EPlateformeFe::CreerHttp(
                r.Statut, QStringLiteral("L'accord donné à %1 n'est plus valable : il a été retiré, ou n'a pas servi depuis un "
                                         "an. Reliez de nouveau le dossier dans « Plateforme… » (%2).")
                              .arg(Nom(), texte));
        }
        if (r.Statut == 200) {
            const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
            const QJsonObject o = d.object();
            const QString nouvelAcces = d.isObject() ? Texte(o, "access_token") : QString();
            const QString nouveau = d.isObject() ? Texte(o, "refresh_token") : QString();
            // Both tokens are required: the returned one replaces the stored one, and an empty
            // text there would leave nothing to renew with next time.
            if (nouvelAcces.isEmpty() || nouveau.isEmpty())
                throw EPlateformeFe(QStringLiteral("%1 a renouvelé l'accès sans rendre les jetons.").arg(Nom()));
            // Written through the captured references, since the lambda's own result is the
            // refresh token meant for the vault.
            acces = nouvelAcces;
            duree = DureeJetonJson(o);
            return nouveau;
        }
        throw EPlateformeFe::CreerHttp(r.Statut, QStringLiteral("%1 n'a pas renouvelé l'accès (HTTP %2) : %3")
                                                     .arg(Nom())
                                                     .arg(r.Statut)
                                                     .arg(TexteErreur(r.Corps)));
    });
    return acces;
}

// Sends a request with the current token and returns the body of any 2xx answer. The address is
// checked before Jeton is called, so a refused address costs no token exchange.
QByteArray TxPlateformeHttp::Requete(const QByteArray& methode, const QString& adresse, const QByteArray& corps,
                                     const QByteArray& typeContenu, const QString& objet, const QByteArray& accepte)
{
    ExigerAdresseSure(adresse);
    // Only a 401 on the first try leads to a second. The request is rebuilt each time because its
    // header carries the token.
    for (int essai = 1; essai <= 2; ++essai) {
        net::TxRequeteHttp q = NouveauClient();
        q.Url = adresse.trimmed();
        q.EnTetes.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer ") + Jeton().toUtf8()));
        if (!accepte.isEmpty())
            q.EnTetes.append(qMakePair(QByteArray("Accept"), accepte));
        if (!typeContenu.isEmpty())
            q.EnTetes.append(qMakePair(QByteArray("Content-Type"), typeContenu));
        // A document asked for (an invoice, a declaration) may carry its
        // attachments; anything else is a JSON answer.
        if (!accepte.isEmpty() && !accepte.contains("json"))
            q.TailleMax = net::TailleMaxDocument;
        if (methode == "GET") {
            q.Methode = "GET";
        } else {
            // Any method other than GET and PATCH goes out as POST; a GET ignores corps.
            q.Methode = methode == "PATCH" ? QByteArray("PATCH") : QByteArray("POST");
            q.Corps = corps;
        }
        net::TxReponseHttp r;
        try {
            r = net::Envoyer(q);
        } catch (const net::ExReseau& e) {
            throw ErreurReseau(e);
        }
        if (r.Statut == 401) {
            // The held token is refused: nobody uses it again.
            FJeton.clear();
            // The empty text tells whoever keeps the token to forget it, so that it isn't handed
            // back through ReprendreAcces.
            if (FGardeJeton)
                FGardeJeton(QString(), {});
            // With FJeton now empty, the next round obtains a new token. A second 401 clears that
            // one too, then ends as an ordinary refusal.
            if (essai == 1)
                continue;
        }
        if (r.Statut >= 200 && r.Statut <= 299)
            return r.Corps;
        throw ErreurHttp(r.Statut, objet, r.Corps);
    }
    // Not reached: the second try either returns or throws.
    return {};
}

// Asks for JSON, so the answer keeps the default size limit rather than the larger one for
// documents, and is decoded as UTF-8.
QString TxPlateformeHttp::RequeteJson(const QByteArray& methode, const QString& adresse, const QByteArray& corps,
                                      const QByteArray& typeContenu, const QString& objet)
{
    return QString::fromUtf8(Requete(methode, adresse, corps, typeContenu, objet, "application/json"));
}

} // namespace zov
