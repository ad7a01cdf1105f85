/*
 * Turns a search into one GET on the company directory and the JSON answer into a flat list of
 * establishments. Chercher chains UrlRecherche, Interroger and Analyser, and an empty URL stops it
 * before any network traffic. Interroger raises ExAnnuaire on a refused address, a failed exchange
 * or a status other than 200, so Analyser only sees the body of an accepted answer. Analyser fills
 * one record with what belongs to the company, then copies it for each establishment, and
 * LireEtablissement lays that establishment's own address and state over the copy. The remaining
 * functions translate codes to labels and hold no state.
 */
#include "data/reference/Annuaire.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Json.h"
#include "core/Langue.h"
#include "platform/rtl/JournalErreurs.h"
#include "platform/rtl/TexteReseau.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <cmath>
#include <limits>
#include <mutex>

namespace zov {

namespace {

// Stands in for the setting when AdresseBase finds it blank.
const QString AdresseParDefaut = QStringLiteral("https://recherche-entreprises.api.gouv.fr");

// The trimmed text at the name; empty when it is missing or null.
QString Txt(const QJsonObject& o, const QString& nom) { return Rogner(LireTexteJson(o.value(nom), QString(), QString())); }

// A JSON number, or a string with "." as decimal separator; 0 otherwise.
double Nombre(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    // The whole trimmed text has to parse: "12.5" gives 12.5, while "12,5", "12 k" and "inf" all
    // give 0.
    if (v.isString()) {
        bool ok = false;
        const double d = Rogner(v.toString()).toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return 0;
}

// Rounded to the nearest integer; 0 for a value no 32-bit integer holds.
int32_t Entier(const QJsonValue& v)
{
    // The range is tested on the double, before the cast, because converting an out-of-range
    // double to int32_t is undefined in C++. 2020.6 gives 2021 and 3e9 gives 0.
    const double d = std::round(Nombre(v));
    if (!std::isfinite(d) || d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min())
        return 0;
    return int32_t(d);
}

bool EstBouclage(const QString& hote)
{
    const QString h = hote.toLower();
    static const QRegularExpression ipv4(QStringLiteral("^127\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$"));
    return h == QLatin1String("localhost") || h == QLatin1String("::1") || ipv4.match(h).hasMatch();
}

// Only https goes out; plain http only to this machine, for a local
// stand-in of the service.
bool AdresseAdmise(const QUrl& u)
{
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty())
        return false;
    const QString schema = u.scheme().toLower();
    return schema == QLatin1String("https") || (schema == QLatin1String("http") && EstBouclage(u.host()));
}

// curl's global setup has to come before the first handle. call_once runs it a single time even
// when several threads search at once, the others waiting until it is done.
void InitialiserCurl()
{
    static std::once_flag fait;
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the write callback and Interroger share during one transfer. TropGros records that the
// callback itself stopped the transfer, which curl reports as a mere write error.
struct Reception {
    QByteArray Corps;
    bool TropGros = false;
};

// curl calls this for each block of the body, whose bytes carry no terminating zero. Returning any
// other count than the one received makes curl abandon the transfer.
size_t Recevoir(char* donnees, size_t taille, size_t nombre, void* contexte)
{
    auto* r = static_cast<Reception*>(contexte);
    const size_t n = taille * nombre;
    // Tested before the append, so Corps never grows beyond TailleReponseMax. The count is of
    // bytes as delivered, after any decompression, and it also holds when the service announces no
    // length.
    if (qsizetype(r->Corps.size() + qsizetype(n)) > TxAnnuaire::TailleReponseMax) {
        r->TropGros = true;
        return 0; // ends the transfer
    }
    r->Corps.append(donnees, qsizetype(n));
    return n;
}

// Owns one curl handle and releases it at the end of the scope, including when Interroger throws.
// Copying is deleted because two owners would release the same handle twice. The handle is null
// when curl could not create it, which the user of the class tests through operator*.
class Client {
public:
    Client() : FCurl(curl_easy_init()) {}
    ~Client()
    {
        if (FCurl)
            curl_easy_cleanup(FCurl);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    CURL* operator*() const { return FCurl; }

private:
    CURL* FCurl;
};

// The reason lands inside a parenthesis in mid-sentence, so callers pass it without a final
// period.
QString EchecEchange(const QString& raison)
{
    return Format(QStringLiteral("L'annuaire des entreprises ne répond pas (%s). Sans accès à internet, la fiche se saisit à la main."),
                  {raison});
}

} // namespace

// ---------------------------------------------------------------------------

void TxEtablissementAnnuaire::Vider()
{
    *this = TxEtablissementAnnuaire();
    // The member defaults leave the country empty and the establishment closed. A cleared record
    // starts as French and open instead, and the reading changes that only when the answer says
    // otherwise.
    Pays = QStringLiteral("FR");
    Actif = true;
}

// Gives "NAME, 29200 BREST", or just the half that is known. The outer trim removes the space left
// when only the postcode or only the town is present.
QString TxEtablissementAnnuaire::Resume() const
{
    const QString nom = Rogner(RaisonSociale);
    const QString lieu = Rogner(CodePostal + u' ' + Ville);
    if (lieu.isEmpty())
        return nom;
    return nom.isEmpty() ? lieu : nom + QStringLiteral(", ") + lieu;
}

// A blank setting counts as no setting, so emptying it brings the default address back.
QString TxAnnuaire::AdresseBase()
{
    const QString a = Rogner(TxConnexion::LireReglage(QStringLiteral("Annuaire"), QStringLiteral("Adresse"), QString()));
    return a.isEmpty() ? AdresseParDefaut : a;
}

// The address is only assembled here; whether it may be contacted is decided in Interroger.
QString TxAnnuaire::UrlRecherche(const QString& texte, const QString& lieu, const QString& numero, int taillePage)
{
    QString q = Rogner(numero);
    if (q.isEmpty())
        q = Rogner(texte);
    if (q.isEmpty())
        return {};
    QString base = AdresseBase();
    while (base.endsWith(u'/'))
        base.chop(1);
    // Kept within 1 to 25: 0 or a negative size gives 1, and 100 gives 25.
    const int page = taillePage <= 0 ? 1 : std::min(taillePage, 25);
    // Encoding keeps typed signs inside the parameter: "A & B" leaves as A%20%26%20B, where a bare
    // & would start a new parameter.
    QString url = base + QStringLiteral("/search?q=") + QString::fromLatin1(QUrl::toPercentEncoding(q))
        + QStringLiteral("&per_page=") + QString::number(page);
    const QString l = Rogner(lieu);
    // The length picks the filter: "69003" goes out as code_postal, "69" or "2A" as departement,
    // and so does a three-character code beginning with 97, such as "974". Any other length, or
    // none, adds no filter and the search runs without a place.
    if (l.size() == 5)
        url += QStringLiteral("&code_postal=") + QString::fromLatin1(QUrl::toPercentEncoding(l));
    else if (l.size() == 2 || (l.size() == 3 && l.startsWith(QLatin1String("97"))))
        url += QStringLiteral("&departement=") + QString::fromLatin1(QUrl::toPercentEncoding(l));
    return url;
}

// Blocks the calling thread until the body is complete or an ExAnnuaire is raised. The steps go
// from address check to transfer, then size, transport error and HTTP status, each one assuming
// that the previous ones passed.
QString TxAnnuaire::Interroger(const QString& url, int delaiConnexionMs, int delaiReponseMs)
{
    const QUrl u(url, QUrl::StrictMode);
    // The base address comes from a setting, so the rule is applied here to the parsed URL, before
    // curl is given anything.
    if (!AdresseAdmise(u))
        throw ExAnnuaire(Format(Traduire("L'adresse de l'annuaire des entreprises est refusée : « %s ». "
                                         "Elle commence par https://, ou http:// vers ce poste seulement."),
                                {url}));
    InitialiserCurl();
    Client c;
    // Tested before any option is set, since curl_easy_init can return null.
    if (!*c)
        throw ExAnnuaire(EchecEchange(QStringLiteral("client HTTP indisponible")));
    const bool https = u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QByteArray adresse = u.toEncoded();
    Reception r;
    char erreur[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(*c, CURLOPT_URL, adresse.constData());
    // Holds curl to the scheme that AdresseAdmise has just accepted.
    curl_easy_setopt(*c, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    // A redirect could lead to a host or scheme that AdresseAdmise would refuse. It is not
    // followed, and a 302 ends as a refusal by status further down.
    curl_easy_setopt(*c, CURLOPT_FOLLOWLOCATION, 0L);
    // Two distinct checks: this one verifies the certificate's chain, the next that the
    // certificate names the host. With the chain alone, a valid certificate of some other host
    // would do.
    curl_easy_setopt(*c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(*c, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl may otherwise rely on signals to time out name resolution, which does not suit a
    // program with several threads.
    curl_easy_setopt(*c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(*c, CURLOPT_CONNECTTIMEOUT_MS, long(delaiConnexionMs));
    // The whole exchange never outlasts the two delays.
    curl_easy_setopt(*c, CURLOPT_TIMEOUT_MS, long(delaiConnexionMs) + long(delaiReponseMs));
    curl_easy_setopt(*c, CURLOPT_USERAGENT, "Zov Rorade");
    curl_easy_setopt(*c, CURLOPT_ACCEPT_ENCODING, "");
    // Lets curl give up at once when the announced length is too big; Recevoir covers answers
    // whose length is not known in advance.
    curl_easy_setopt(*c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(TailleReponseMax));
    curl_easy_setopt(*c, CURLOPT_WRITEFUNCTION, &Recevoir);
    curl_easy_setopt(*c, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(*c, CURLOPT_ERRORBUFFER, erreur);
    // A proxy set in the environment would carry a loopback request off this machine, where
    // "localhost" means another host. "*" turns proxies off for this transfer.
    if (!https)
        curl_easy_setopt(*c, CURLOPT_NOPROXY, "*");
    const CURLcode res = curl_easy_perform(*c);
    // Comes before the general error test: a stop by Recevoir returns a write error, which would
    // be told to the user as a directory that does not answer.
    if (r.TropGros || res == CURLE_FILESIZE_EXCEEDED)
        throw ExAnnuaire(Traduire("La réponse de l'annuaire des entreprises dépasse la taille admise : elle n'est pas lue."));
    if (res != CURLE_OK) {
        // The library's English to the log, its meaning in French on screen.
        JournaliserErreur(QStringLiteral("Annuaire des entreprises"),
                          erreur[0] ? QString::fromUtf8(erreur).trimmed() : QString::fromUtf8(curl_easy_strerror(res)));
        QString raison = TexteCurl(int(res));
        if (raison.endsWith(u'.'))
            raison.chop(1);
        throw ExAnnuaire(EchecEchange(raison));
    }
    // For curl an HTTP error is a successful transfer: a 404 or a 500 also gives CURLE_OK, so the
    // status is read separately.
    long statut = 0;
    curl_easy_getinfo(*c, CURLINFO_RESPONSE_CODE, &statut);
    // 429 means too many requests. It has its own message because waiting is enough to get past
    // it.
    if (statut == 429)
        throw ExAnnuaire(Traduire("L'annuaire des entreprises demande d'attendre quelques secondes entre deux recherches."));
    // Everything but 200 is refused, redirects and other 2xx codes included, so no error page
    // reaches the JSON parser.
    if (statut != 200)
        throw ExAnnuaire(Format(QStringLiteral("L'annuaire des entreprises a refusé la demande (code %d)."), {int(statut)}));
    return QString::fromUtf8(r.Corps);
}

// Uses the default delays, so a call can hold its thread for up to 16 seconds (6000 + 10000 ms).
QVector<TxEtablissementAnnuaire> TxAnnuaire::Chercher(const QString& texte, const QString& lieu, const QString& numero,
                                                      int taillePage)
{
    const QString url = UrlRecherche(texte, lieu, numero, taillePage);
    if (url.isEmpty())
        return {};
    return Analyser(Interroger(url));
}

// A blank body gives an empty list, whereas text that is not a JSON object raises ExAnnuaire.
QVector<TxEtablissementAnnuaire> TxAnnuaire::Analyser(const QString& corps)
{
    QVector<TxEtablissementAnnuaire> r;
    if (Rogner(corps).isEmpty())
        return r;
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(corps.toUtf8(), &erreur);
    if (erreur.error != QJsonParseError::NoError || !doc.isObject())
        throw ExAnnuaire(Traduire("La réponse de l'annuaire des entreprises est illisible."));
    const QJsonValue resultats = doc.object().value(QStringLiteral("results"));
    // An object without a results array is read as no match, not as a failure.
    if (!resultats.isArray())
        return r;
    for (const QJsonValue& v : resultats.toArray()) {
        // An entry of another type is passed over and the rest of the page is still read.
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        // The company's record and the model for its establishments: each one below starts as a
        // copy of it. Whatever belongs to the company has to be set before the first copy, or the
        // establishments would miss it.
        TxEtablissementAnnuaire s;
        s.Vider();
        s.Siren = Txt(o, QStringLiteral("siren"));
        s.RaisonSociale = Txt(o, QStringLiteral("nom_raison_sociale"));
        if (s.RaisonSociale.isEmpty())
            s.RaisonSociale = Txt(o, QStringLiteral("nom_complet"));
        s.Sigle = Txt(o, QStringLiteral("sigle"));
        // Closed only for "C", so a company without a state counts as open. LireEtablissement
        // tests the other way round: there a state is open only for "A".
        s.Actif = Txt(o, QStringLiteral("etat_administratif")).compare(QLatin1String("C"), Qt::CaseInsensitive) != 0;
        s.DateFermeture = Txt(o, QStringLiteral("date_fermeture"));
        s.NatureJuridique = Txt(o, QStringLiteral("nature_juridique"));
        s.Ape = Txt(o, QStringLiteral("activite_principale"));
        const QJsonValue tva = o.value(QStringLiteral("tva"));
        // Only the first number of the array is kept, and none when that first entry is null.
        if (tva.isArray() && !tva.toArray().isEmpty() && !tva.toArray().at(0).isNull())
            s.Tva = Rogner(LireTexteJson(tva.toArray().at(0), QString(), QString()));
        const QJsonValue dirigeants = o.value(QStringLiteral("dirigeants"));
        if (dirigeants.isArray()) {
            for (const QJsonValue& d : dirigeants.toArray()) {
                if (!d.isObject())
                    continue;
                const QJsonObject od = d.toObject();
                TxDirigeantAnnuaire x;
                x.Nom = Txt(od, QStringLiteral("nom"));
                // An entry without nom is dropped, even when its other names are filled in.
                if (x.Nom.isEmpty())
                    continue;
                x.Prenoms = Txt(od, QStringLiteral("prenoms"));
                x.Qualite = Txt(od, QStringLiteral("qualite"));
                s.Dirigeants << x;
            }
        }
        s.Categorie = Txt(o, QStringLiteral("categorie_entreprise"));
        s.AnneeCategorie = Entier(o.value(QStringLiteral("annee_categorie_entreprise")));
        s.TrancheEffectif = Txt(o, QStringLiteral("tranche_effectif_salarie"));
        s.AnneeEffectif = Entier(o.value(QStringLiteral("annee_tranche_effectif_salarie")));
        s.DateCreation = Txt(o, QStringLiteral("date_creation"));
        s.NbEtablissements = Entier(o.value(QStringLiteral("nombre_etablissements")));
        s.NbEtablissementsOuverts = Entier(o.value(QStringLiteral("nombre_etablissements_ouverts")));
        s.DateMiseAJour = Txt(o, QStringLiteral("date_mise_a_jour"));

        const QJsonValue finances = o.value(QStringLiteral("finances"));
        if (finances.isObject()) {
            const QJsonObject f = finances.toObject();
            // The keys are years, in no order this loop relies on. It keeps the greatest: for
            // "2021" and "2023", the figures of 2023 stay whichever comes first. AnneeFinances
            // starts at 0, so a key of 0 or less is never taken. A missing figure reads as 0.
            for (auto it = f.begin(); it != f.end(); ++it) {
                bool ok = false;
                const int annee = it.key().trimmed().toInt(&ok);
                if (!ok || annee == 0 || !it.value().isObject() || annee <= s.AnneeFinances)
                    continue;
                const QJsonObject fa = it.value().toObject();
                s.AvecFinances = true;
                s.AnneeFinances = annee;
                s.ChiffreAffaires = Nombre(fa.value(QStringLiteral("ca")));
                s.ResultatNet = Nombre(fa.value(QStringLiteral("resultat_net")));
            }
        }

        // Remembered so that the head office, when the service also lists it among the matching
        // establishments, is not added twice. It stays empty when there is no siege object.
        QString siretSiege;
        const QJsonValue siege = o.value(QStringLiteral("siege"));
        if (siege.isObject()) {
            TxEtablissementAnnuaire e = s;
            LireEtablissement(siege.toObject(), e);
            siretSiege = e.Siret;
            r << e;
        }
        const QJsonValue autres = o.value(QStringLiteral("matching_etablissements"));
        if (autres.isArray()) {
            for (const QJsonValue& a : autres.toArray()) {
                if (!a.isObject())
                    continue;
                const QJsonObject oa = a.toObject();
                const QString siret = Txt(oa, QStringLiteral("siret"));
                // An entry without a number is left out, as is the head office already added. A
                // company with no siege object and no usable entry here adds nothing to the
                // result.
                if (siret.isEmpty() || siret.compare(siretSiege, Qt::CaseInsensitive) == 0)
                    continue;
                TxEtablissementAnnuaire e = s;
                LireEtablissement(oa, e);
                r << e;
            }
        }
    }
    return r;
}

// Expects e to hold the company's data already. Siret, EstSiege, Adresse, CodePostal, Ville, Pays
// and Enseigne are replaced even when the object lacks them; Actif, DateFermeture and Ape keep the
// company's value when the establishment gives none.
void TxAnnuaire::LireEtablissement(const QJsonObject& o, TxEtablissementAnnuaire& e)
{
    e.Siret = Txt(o, QStringLiteral("siret"));
    const QJsonValue siege = o.value(QStringLiteral("est_siege"));
    // Only a JSON true counts: the text "true" or a missing field gives false.
    e.EstSiege = siege.isBool() && siege.toBool();
    e.CodePostal = Txt(o, QStringLiteral("code_postal"));
    e.Ville = Txt(o, QStringLiteral("libelle_commune"));
    // Needs the postcode and town read just above, which it strips from the end of a full address.
    e.Adresse = AdresseVoie(o, e.CodePostal, e.Ville);
    const QString pays = Txt(o, QStringLiteral("libelle_pays_etranger"));
    // Pays therefore holds either the code FR or the name of a foreign country as the service
    // sends it.
    e.Pays = pays.isEmpty() ? QStringLiteral("FR") : pays;
    const QString etat = Txt(o, QStringLiteral("etat_administratif"));
    if (!etat.isEmpty())
        e.Actif = etat.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
    const QString fermeture = Txt(o, QStringLiteral("date_fermeture"));
    if (!fermeture.isEmpty())
        e.DateFermeture = fermeture;
    const QString ape = Txt(o, QStringLiteral("activite_principale"));
    if (!ape.isEmpty())
        e.Ape = ape;
    e.Enseigne = Txt(o, QStringLiteral("nom_commercial"));
    // The trade name comes first, then the first sign of the list; with neither, Enseigne stays
    // empty.
    if (e.Enseigne.isEmpty()) {
        const QJsonValue enseignes = o.value(QStringLiteral("liste_enseignes"));
        if (enseignes.isArray() && !enseignes.toArray().isEmpty() && !enseignes.toArray().at(0).isNull())
            e.Enseigne = Rogner(LireTexteJson(enseignes.toArray().at(0), QString(), QString()));
    }
}

// Builds the street part from its separate fields, or failing those from the full address less its
// postcode and town. The complement goes on a second line.
QString TxAnnuaire::AdresseVoie(const QJsonObject& o, const QString& codePostal, const QString& ville)
{
    QString voie = Rogner(Txt(o, QStringLiteral("numero_voie")) + u' ' + Txt(o, QStringLiteral("indice_repetition")) + u' '
                          + Txt(o, QStringLiteral("type_voie")) + u' ' + Txt(o, QStringLiteral("libelle_voie")));
    // Missing fields leave runs of spaces: "12", "", "RUE", "DU PORT" first gives two spaces after
    // 12. One pass turns three spaces into two, hence the loop.
    while (voie.contains(QLatin1String("  ")))
        voie.replace(QLatin1String("  "), QLatin1String(" "));
    if (voie.isEmpty()) {
        voie = Txt(o, QStringLiteral("adresse"));
        const QString lieu = Rogner(codePostal + u' ' + ville);
        const QLocale locale;
        // "8 RUE DU PORT 29200 BREST" with 29200 and "Brest" gives "8 RUE DU PORT"; comparing in
        // capitals makes the case irrelevant. An address that does not end with the place is kept
        // whole.
        if (!lieu.isEmpty() && locale.toUpper(voie).endsWith(locale.toUpper(lieu))) {
            voie.chop(lieu.size());
            voie = Rogner(voie);
        }
    }
    const QString complement = Txt(o, QStringLiteral("complement_adresse"));
    // A complement that only repeats the street is not written a second time.
    if (!complement.isEmpty() && complement.compare(voie, Qt::CaseInsensitive) != 0)
        voie = voie.isEmpty() ? complement : voie + QStringLiteral("\r\n") + complement;
    return voie;
}

// A sole trader (1000) and an unknown nature get no title, since neither is known to be a company.
// A code starting with 7 gives ADM, any other STE.
QString TxAnnuaire::CiviliteDeNature(const QString& nature)
{
    const QString n = Rogner(nature);
    if (n.isEmpty() || n == QLatin1String("1000"))
        return {};
    return n.startsWith(u'7') ? QStringLiteral("ADM") : QStringLiteral("STE");
}

// There is no empty result here: a blank nature, which has no title in CiviliteDeNature, still
// counts as ENTREPRISE.
QString TxAnnuaire::StatutDeNature(const QString& nature)
{
    return Rogner(nature).startsWith(u'7') ? QStringLiteral("ADMINISTRATION") : QStringLiteral("ENTREPRISE");
}

QString TxAnnuaire::FormeJuridique(const QString& nature)
{
    const QString n = Rogner(nature);
    static const QHash<QString, QString> formes{
        {QStringLiteral("1000"), QStringLiteral("EI")},   {QStringLiteral("5498"), QStringLiteral("EURL")},
        {QStringLiteral("5499"), QStringLiteral("SARL")}, {QStringLiteral("5505"), QStringLiteral("SA")},
        {QStringLiteral("5510"), QStringLiteral("SA")},   {QStringLiteral("5599"), QStringLiteral("SA")},
        {QStringLiteral("5710"), QStringLiteral("SAS")},  {QStringLiteral("5720"), QStringLiteral("SASU")},
        {QStringLiteral("5485"), QStringLiteral("SELARL")}, {QStringLiteral("6540"), QStringLiteral("SCI")},
        {QStringLiteral("6220"), QStringLiteral("GIE")},  {QStringLiteral("9220"), QStringLiteral("Association")},
    };
    // Exact codes go before the families: 6540 gives SCI, while 6599 falls through to "Société
    // civile". A code in neither, such as 5800, comes back as it is, so the user still sees
    // something.
    const auto it = formes.constFind(n);
    if (it != formes.constEnd())
        return it.value();
    if (n.startsWith(u'7'))
        return QStringLiteral("Administration");
    if (n.startsWith(QLatin1String("65")))
        return QStringLiteral("Société civile");
    return n;
}

QString TxAnnuaire::LibelleTrancheEffectif(const QString& tranche)
{
    static const QHash<QString, QString> libelles{
        {QStringLiteral("NN"), QStringLiteral("Unité non employeuse")},
        {QStringLiteral("00"), QStringLiteral("0 salarié")},
        {QStringLiteral("01"), QStringLiteral("1 ou 2 salariés")},
        {QStringLiteral("02"), QStringLiteral("3 à 5 salariés")},
        {QStringLiteral("03"), QStringLiteral("6 à 9 salariés")},
        {QStringLiteral("11"), QStringLiteral("10 à 19 salariés")},
        {QStringLiteral("12"), QStringLiteral("20 à 49 salariés")},
        {QStringLiteral("21"), QStringLiteral("50 à 99 salariés")},
        {QStringLiteral("22"), QStringLiteral("100 à 199 salariés")},
        {QStringLiteral("31"), QStringLiteral("200 à 249 salariés")},
        {QStringLiteral("32"), QStringLiteral("250 à 499 salariés")},
        {QStringLiteral("41"), QStringLiteral("500 à 999 salariés")},
        {QStringLiteral("42"), QStringLiteral("1 000 à 1 999 salariés")},
        {QStringLiteral("51"), QStringLiteral("2 000 à 4 999 salariés")},
        {QStringLiteral("52"), QStringLiteral("5 000 à 9 999 salariés")},
        {QStringLiteral("53"), QStringLiteral("10 000 salariés et plus")},
    };
    // Capitals let "nn" match NN. An unknown or blank code gives an empty text, not the code
    // itself.
    return libelles.value(QLocale().toUpper(Rogner(tranche)));
}

// Compared in capitals, but an unknown category comes back trimmed with its own case.
QString TxAnnuaire::LibelleCategorie(const QString& categorie)
{
    const QString c = Rogner(categorie);
    const QString u = QLocale().toUpper(c);
    if (u == QLatin1String("PME"))
        return QStringLiteral("PME, petite ou moyenne entreprise");
    if (u == QLatin1String("ETI"))
        return QStringLiteral("ETI, entreprise de taille intermédiaire");
    if (u == QLatin1String("GE"))
        return QStringLiteral("Grande entreprise");
    return c;
}

// Keeps the first of the given names: "A, B" with the name N gives "A N". The outer trim serves
// when there is no given name.
QString TxAnnuaire::NomDirigeant(const TxDirigeantAnnuaire& d)
{
    QString prenom = Rogner(d.Prenoms);
    const qsizetype virgule = prenom.indexOf(u',');
    if (virgule >= 0)
        prenom = Rogner(prenom.left(virgule));
    return Rogner(prenom + u' ' + Rogner(d.Nom));
}

// Goes through LireTexteJson, so numbers and strings take the same route. Unlike Nombre, which
// turns a failure into 0, it lets the caller pick the default and so tell an absent number from a
// real 0.
double JsonReel(const QJsonValue& valeur, const QString& chemin, double defaut)
{
    const QString t = Rogner(LireTexteJson(valeur, chemin, QString()));
    if (t.isEmpty())
        return defaut;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && std::isfinite(d) ? d : defaut;
}

} // namespace zov
