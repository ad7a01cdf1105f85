/*
 * Checks invoices, sends them and declares sales and receipts over the SUPER PDP REST interface,
 * on top of the HTTP base class. A declaration travels one way: input is checked while a
 * TxJsonOrdonne body is written, the body is posted, and the ids are picked out of the "data"
 * array of the reply. Readings go the other way, through tolerant JSON helpers that turn a missing
 * field into an empty or zero value. The object remembers the company label and its environment
 * after the first successful reading. Evenements and Declarations page through results with a
 * cursor the caller keeps and passes back.
 */
#include "einvoice/SuperPdp.h"

#include "core/JsonOrdonne.h"
#include "einvoice/Decimales.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zov {

namespace {

// A missing key and a value of another type both give an empty string, so a number is lost here.
// Fields that may come as either go through CommeTexte.
QString Texte(const QJsonObject& o, const char* nom)
{
    const QJsonValue v = o.value(QLatin1String(nom));
    return v.isString() ? v.toString() : QString();
}

// A JSON string or number as text.
QString CommeTexte(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    // The conversion allows up to 15 decimals. A boolean, null, array or object falls through to
    // the empty string.
    if (v.isDouble())
        return TexteDecimal(v.toDouble(), 15, false);
    return {};
}

// Gives 0 for a missing or non-numeric value and drops a fraction, so 12.9 reads as 12. JSON
// numbers arrive as doubles, exact for integers up to 2^53. Callers that must tell a real id from
// a bad one test the value themselves instead.
qint64 Entier(const QJsonObject& o, const char* nom)
{
    const QJsonValue v = o.value(QLatin1String(nom));
    return v.isDouble() ? qint64(v.toDouble()) : 0;
}

// A missing key or a value that is not an array gives an empty array, so loops over the result
// simply run zero times. Where an absent "data" must be an error, the caller tests isArray()
// first.
QJsonArray Tableau(const QJsonObject& o, const char* nom) { return o.value(QLatin1String(nom)).toArray(); }

// Text that does not read as a decimal counts as 0 instead of raising, so one odd amount or rate
// does not block a whole event.
double Nombre(const QString& texte)
{
    double d = 0;
    return LireDecimal(QStringView(texte.trimmed()), d) ? d : 0;
}

// Keeps the calendar day and drops the time of day.
QString JourJson(DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyy-MM-dd")); }

// An ISO 8601 date-time in local time, 0 when missing or unreadable.
DateHeure DateIsoOuRien(const QJsonObject& o, const char* nom)
{
    const QDateTime dt = QDateTime::fromString(Texte(o, nom).trimmed(), Qt::ISODateWithMs);
    return dt.isValid() ? DateHeure::Depuis(dt.toLocalTime()) : DateHeure();
}

// Written into the sales and the international receipts. The query strings of ApercuDeclaration
// and Declarations spell the same code out literally, so a change here must be made there too.
const QString CRole = QStringLiteral("SE");

// Only a blank currency is replaced; any other value is passed on exactly as given, without
// trimming.
QString DeviseOuEuro(const QString& devise) { return devise.trimmed().isEmpty() ? QStringLiteral("EUR") : devise; }

// The subtotals of one receipt: one object per rate.
void SousTotaux(TxJsonOrdonne& j, const TxEncaissement& e)
{
    // The writer must be inside an open object, since this adds a named array to it. Both receipt
    // calls share this layout, and the currency is EUR whatever the receipt.
    j.Tableau(QStringLiteral("subtotals"));
    for (const TxPartEncaissee& p : e.Parts)
        j.Objet()
            .Texte(QStringLiteral("tax_percent"), TexteTauxJson(p.Taux))
            .Texte(QStringLiteral("amount"), TexteMontantJson(p.Montant))
            .Texte(QStringLiteral("currency_code"), QStringLiteral("EUR"))
            .FinObjet();
    j.FinTableau();
}

// The seller or buyer of an international sale.
void Partie(TxJsonOrdonne& j, const QString& nom, const TxFePartie& p, const QString& role)
{
    // The role only serves the wording of the errors; nom is the JSON key. Both checks raise
    // before the object is opened.
    const QString pays = p.Adresse.Pays.trimmed();
    if (pays.isEmpty())
        throw EPlateformeFe(QStringLiteral("Une vente internationale porte le pays du %1.").arg(role));
    const QString tva = p.NumeroTva.trimmed();
    QString id = p.IdentifiantLegal.Valeur.trimmed();
    QString schema = p.IdentifiantLegal.Schema.trimmed();
    // The legal identifier comes first, then the other one. The scheme is replaced together with
    // the value, even by an empty one, so that an identifier is not sent under the scheme of
    // another.
    if (id.isEmpty()) {
        id = p.Identifiant.Valeur.trimmed();
        schema = p.Identifiant.Schema.trimmed();
    }
    // Last resort: the VAT number stands as the identifier. A buyer with only "DE123456789" gets
    // it as company_id under scheme 0223, and again below as tax_registration_id.
    if (id.isEmpty() && !tva.isEmpty()) {
        id = tva;
        schema = QStringLiteral("0223");
    }
    if (id.isEmpty())
        throw EPlateformeFe(QStringLiteral("Une vente internationale porte l'identifiant ou le numéro de TVA du %1.").arg(role));
    // Reached with an empty scheme only when one of the two identifiers was used, as the VAT
    // fallback sets its own. Outside FR the scheme stays empty and its key is left out.
    if (schema.isEmpty() && pays == u"FR")
        schema = QStringLiteral("0002");
    j.Objet(nom).Texte(QStringLiteral("country"), pays).Texte(QStringLiteral("company_id"), id);
    if (!schema.isEmpty())
        j.Texte(QStringLiteral("company_id_scheme_id"), schema);
    if (!tva.isEmpty())
        j.Texte(QStringLiteral("tax_registration_id"), tva).Texte(QStringLiteral("tax_registration_id_qualifying_id"), QStringLiteral("VAT"));
    j.FinObjet();
}

} // namespace

QString EncoderFormulaire(const QString& texte)
{
    static const char* const hex = "0123456789ABCDEF";
    QString r;
    for (const char c8 : texte.toUtf8()) {
        // char may be signed: without this cast a byte above 0x7F would be negative and its shift
        // would index before the start of the hex table.
        const unsigned char c = static_cast<unsigned char>(c8);
        if (c == ' ')
            r += u'+';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || strchr("!$'()*-.@_", c))
            r += QChar(c);
        else {
            // Works byte by byte on the UTF-8 form, so one character may give several groups: "é"
            // is C3 A9 and becomes "%C3%A9", while "a b&c" becomes "a+b%26c".
            r += u'%';
            r += QChar(hex[c >> 4]);
            r += QChar(hex[c & 15]);
        }
    }
    return r;
}

QString TexteMontantJson(Monnaie montant) { return TexteDecimal(montant, 2); }

QString TexteTauxJson(double taux)
{
    // Trailing zeros are not kept, so a whole rate comes back without a point and gets ".0" added:
    // 20 gives "20.0", 5.5 stays "5.5".
    QString t = TexteDecimal(taux, 3, false);
    if (!t.contains(u'.'))
        t += QStringLiteral(".0");
    return t;
}

DateHeure LireDateIso(const QString& texte)
{
    // The conversion to local time can change the day: 23:30Z reads as 00:30 on the next day in a
    // UTC+1 zone. DateIsoOuRien reads the same way but gives an empty date where this one raises.
    const QDateTime dt = QDateTime::fromString(texte.trimmed(), Qt::ISODateWithMs);
    if (!dt.isValid())
        throw EZov(QStringLiteral("« %1 » n'est pas une date et heure ISO 8601 valide.").arg(texte));
    return DateHeure::Depuis(dt.toLocalTime());
}

// The base is joined as is to paths that start with "/", so it must not end with one. The check
// runs after the base class is built, and a raise here leaves no object behind.
TxSuperPdp::TxSuperPdp(const QString& clientId, const QString& secret, const QString& base)
    : TxPlateformeHttp(base + QStringLiteral("/oauth2/token"), clientId, secret), FBase(base)
{
    if (clientId.trimmed().isEmpty() || secret.trimmed().isEmpty())
        throw EPlateformeFe(
            QStringLiteral("SUPER PDP : l'identifiant et le secret de l'application manquent (réglages de la plateforme)."));
}

// Does not check the client id; CreerAccord, which is the way in from outside, does so before
// calling it.
TxSuperPdp::TxSuperPdp(const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre, const QString& base)
    : TxPlateformeHttp(base + QStringLiteral("/oauth2/token"), clientId, std::move(coffre)), FBase(base)
{
}

std::unique_ptr<TxSuperPdp> TxSuperPdp::CreerAccord(const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre,
                                                    const QString& base)
{
    if (clientId.trimmed().isEmpty())
        throw EPlateformeFe(QStringLiteral("SUPER PDP : l'accord en un clic n'a pas d'application pour cet environnement."));
    // The constructor is private, so std::make_unique could not reach it; the pointer is wrapped
    // at once. The vault moves into the new object and the caller's pointer is left empty.
    return std::unique_ptr<TxSuperPdp>(new TxSuperPdp(clientId, std::move(coffre), base));
}

QJsonObject TxSuperPdp::ObjetJson(const QByteArray& methode, const QString& chemin, const QByteArray& corps,
                                  const QString& objet)
{
    // The content type is given only when there is a body.
    const QString r = RequeteJson(methode, FBase + chemin, corps, corps.isEmpty() ? QByteArray() : "application/json", objet);
    // A reply that is not a JSON object gives an empty object rather than an error, so the caller
    // has to look for the fields it needs.
    return QJsonDocument::fromJson(r.toUtf8()).object();
}

QString TxSuperPdp::Entreprise()
{
    // The label ends with the environment in brackets, so it cannot be empty after a successful
    // reading, and emptiness is enough to mean "not read yet". A failed reading stores nothing and
    // the next call asks again.
    if (!FEntreprise.isEmpty())
        return FEntreprise;
    const QString r = RequeteJson("GET", FBase + QStringLiteral("/v1.beta/companies/me"), {}, {},
                                  QStringLiteral("l'entreprise"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    if (!d.isObject())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans entreprise."));
    const QJsonObject o = d.object();
    // The environment and the flag must be set before the label is built, because the label calls
    // EstBacASable. With an empty "env" and the flag still false, the two methods would call each
    // other without end.
    FEnv = CommeTexte(o.value(QLatin1String("env")));
    FEntrepriseLue = true;
    // For example "Atelier" and 123 in production give "Atelier 123 (production)". The trim
    // removes the stray space when the name or the number is missing.
    FEntreprise = (CommeTexte(o.value(QLatin1String("formal_name"))) + u' ' + CommeTexte(o.value(QLatin1String("number"))))
                      .trimmed()
        + (EstBacASable() ? QStringLiteral(" (bac à sable)") : QStringLiteral(" (production)"));
    return FEntreprise;
}

bool TxSuperPdp::EstBacASable() const
{
    // The first call may send a request, and so may raise, although the method is const. The cast
    // is there to fill the remembered fields, which means the object itself must not be declared
    // const. The flag avoids asking again when the platform gave no environment.
    if (FEnv.isEmpty() && !FEntrepriseLue)
        const_cast<TxSuperPdp*>(this)->Entreprise();
    // Anything but "sandbox", in any case, counts as production, an empty value included.
    return FEnv.compare(QLatin1String("sandbox"), Qt::CaseInsensitive) == 0;
}

TxRapportPlateforme TxSuperPdp::Controler(const QByteArray& octets, const QString& nomFichier)
{
    const QString adresse = FBase + QStringLiteral("/v1.beta/validation_reports");
    // Done before the token is asked for and put in the headers.
    ExigerAdresseSure(adresse);
    QByteArray type;
    // Fills type as well as returning the body. The multipart type names the boundary used inside
    // the body, so the two must come from the same call and type must be set before the
    // Content-Type header is added.
    const QByteArray corps = CorpsMultipart(
        {{QStringLiteral("file_name"), nomFichier,
          nomFichier.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QByteArray("application/pdf")
                                                                            : QByteArray("application/xml"),
          octets}},
        type);
    // This request does not go through RequeteJson, so the token, the headers, the network errors
    // and the status test are all handled here.
    net::TxRequeteHttp q = NouveauClient();
    q.Methode = "POST";
    q.Url = adresse;
    q.EnTetes.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer ") + Jeton().toUtf8()));
    q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    q.EnTetes.append(qMakePair(QByteArray("Content-Type"), type));
    q.Corps = corps;
    net::TxReponseHttp r;
    try {
        r = net::Envoyer(q);
    } catch (const net::ExReseau& e) {
        // Network failures leave as the connector's own error, as callers do not expect
        // net::ExReseau. Jeton() is outside this block, so its errors pass unchanged.
        throw ErreurReseau(e);
    }
    if (r.Statut != 200)
        throw ErreurHttp(r.Statut, QStringLiteral("le contrôle"), r.Corps);
    const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
    const QJsonArray donnees = d.object().value(QLatin1String("data")).toArray();
    // Only the first report is read, which matches the single file sent. An empty array is an
    // error, so that a lack of report is not taken for a verdict.
    if (!d.isObject() || donnees.isEmpty() || !donnees.first().isObject())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans rapport de contrôle."));
    const QJsonObject rapport = donnees.first().toObject();
    TxRapportPlateforme resultat;
    // The verdict is the platform's flag alone, false when missing. The messages gathered below do
    // not change it.
    resultat.Valide = rapport.value(QLatin1String("is_valid")).toBool();
    const QString erreur = Texte(rapport, "error").trimmed();
    if (!erreur.isEmpty())
        resultat.Echecs << erreur;
    // Flattens the failures of all subreports into one list, in reply order. Entries without a
    // "message" key are skipped.
    for (const QJsonValue& s : Tableau(rapport, "subreports")) {
        for (const QJsonValue& f : Tableau(s.toObject(), "failures")) {
            const QJsonObject echec = f.toObject();
            if (!f.isObject() || !echec.contains(QLatin1String("message")))
                continue;
            QString m = Texte(echec, "message");
            // Keeps each failure on one line for display; a CR LF pair becomes two spaces.
            m.replace(u'\r', u' ').replace(u'\n', u' ');
            resultat.Echecs << m.trimmed();
        }
    }
    return resultat;
}

QString TxSuperPdp::Envoyer(const QByteArray& octets, const QString& syntaxe, const QString& reference)
{
    // Any syntax other than FACTURX is sent as XML.
    const QByteArray type = syntaxe.compare(QLatin1String("FACTURX"), Qt::CaseInsensitive) == 0 ? "application/pdf"
                                                                                                 : "application/xml";
    // The reference is cut to 36 characters before it is encoded. Cutting afterwards could split a
    // "%XX" group.
    const QString r = RequeteJson("POST", FBase + QStringLiteral("/v1.beta/invoices?external_id=") + EncoderFormulaire(reference.left(36)),
                                  octets, type, QStringLiteral("la facture"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    const QJsonValue id = d.object().value(QLatin1String("id"));
    // The round trip through qint64 refuses a fraction: 12.5 becomes 12, which differs, so it
    // raises. By then the platform has answered the POST, so this error does not mean that the
    // invoice was not received.
    if (!d.isObject() || !id.isDouble() || id.toDouble() != double(qint64(id.toDouble())))
        throw EPlateformeFe(QStringLiteral("SUPER PDP a reçu la facture sans en rendre l'identifiant."));
    return QString::number(qint64(id.toDouble()));
}

TxEvenementPlateforme TxSuperPdp::LireEvenement(const QJsonObject& o)
{
    TxEvenementPlateforme e;
    // A missing id reads as "0", not as an empty string.
    e.Id = QString::number(Entier(o, "id"));
    e.IdFacture = QString::number(Entier(o, "invoice_id"));
    e.Code = Texte(o, "status_code");
    e.Texte = Texte(o, "status_text");
    const QString raison = Texte(o.value(QLatin1String("data")).toObject(), "reason").trimmed();
    // The platform's reason is joined to the status text, as in "Refusée : montant erroné".
    if (!raison.isEmpty())
        e.Texte += QStringLiteral(" : ") + raison;
    const QString cree = Texte(o, "created_at");
    // An absent created_at leaves the date at its default. One that is present but unreadable, or
    // not a string, raises through LireDateIso.
    if (o.contains(QLatin1String("created_at")))
        e.Date = LireDateIso(cree);
    TxEncaissement parts;
    for (const QJsonValue& dv : Tableau(o, "details")) {
        const QJsonObject detail = dv.toObject();
        if (!dv.isObject())
            continue;
        // The presence of "reported_data" decides, not its content: when the key is there but
        // empty, "amounts" is not consulted.
        const QJsonArray montants = detail.contains(QLatin1String("reported_data")) ? Tableau(detail, "reported_data")
                                                                                      : Tableau(detail, "amounts");
        for (const QJsonValue& mv : montants) {
            const QJsonObject m = mv.toObject();
            // Only lines of type MEN count as money received; the others stay out of both the
            // total and the detail.
            if (!mv.isObject() || Texte(m, "type_code").compare(QLatin1String("MEN"), Qt::CaseInsensitive) != 0)
                continue;
            // "net_amount" is used only when "amount" is absent.
            const QJsonValue montant = m.contains(QLatin1String("amount")) ? m.value(QLatin1String("amount"))
                                                                           : m.value(QLatin1String("net_amount"));
            TxPartEncaissee p;
            p.Taux = Nombre(CommeTexte(m.value(QLatin1String("value_percent"))));
            // An amount that cannot be held as money counts as zero, but its rate still appears in
            // the list.
            if (!MonnaieArrondie(Nombre(CommeTexte(montant)), p.Montant))
                p.Montant = Monnaie();
            parts.Parts << p;
        }
    }
    // With no MEN line the list is empty, so the total and the detail are those of an empty
    // receipt.
    e.Montant = parts.Total();
    e.Detail = parts.EnClair();
    return e;
}

QVector<TxEvenementPlateforme> TxSuperPdp::Evenements(int64_t& repere, bool& encore)
{
    // Cleared first, so that a caller whose call raises does not go on to a next page.
    encore = false;
    const QString r = RequeteJson("GET",
                                  QStringLiteral("%1/v1.beta/invoice_events?starting_after_id=%2&limit=200").arg(FBase).arg(repere),
                                  {}, {}, QStringLiteral("la relève des événements"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    if (!d.isObject() || !d.object().value(QLatin1String("data")).isArray())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans événements."));
    const QJsonObject o = d.object();
    QVector<TxEvenementPlateforme> r2;
    int64_t haut = repere;
    for (const QJsonValue& v : Tableau(o, "data")) {
        if (!v.isObject())
            continue;
        r2 << LireEvenement(v.toObject());
        // The maximum is kept because the page may not be in id order: from 40, ids 43 then 41
        // give 43. An event without an id counts as 0 and cannot move the cursor back.
        haut = std::max<int64_t>(haut, Entier(v.toObject(), "id"));
    }
    encore = o.value(QLatin1String("has_after")).toBool();
    // If one event raises, the cursor keeps its old value and the same page is asked for again
    // next time.
    repere = haut; // only once the whole page read
    return r2;
}

QByteArray TxSuperPdp::CorpsEncaissement(qint64 idFacture, const TxEncaissement& encaissement)
{
    TxJsonOrdonne j;
    j.Objet().Entier(QStringLiteral("invoice_id"), idFacture).Texte(QStringLiteral("status_code"), QStringLiteral("fr:212"));
    // Without any part, "details" is left out altogether and only the status is sent.
    if (!encaissement.Parts.isEmpty()) {
        j.Tableau(QStringLiteral("details")).Objet().Tableau(QStringLiteral("reported_data"));
        // One entry per VAT rate, each repeating the date of the receipt. LireEvenement reads back
        // the same MEN, amount and value_percent fields.
        for (const TxPartEncaissee& p : encaissement.Parts)
            j.Objet()
                .Texte(QStringLiteral("amount"), TexteMontantJson(p.Montant))
                .Texte(QStringLiteral("currency_code"), QStringLiteral("EUR"))
                .Texte(QStringLiteral("type_code"), QStringLiteral("MEN"))
                .Texte(QStringLiteral("value_percent"), TexteTauxJson(p.Taux))
                .Texte(QStringLiteral("date"), encaissement.Date.VersDate().toString(QStringLiteral("yyyy-MM-dd")))
                .FinObjet();
        // Closes reported_data, then the single details object, then the details array.
        j.FinTableau().FinObjet().FinTableau();
    }
    j.FinObjet();
    return j.Document();
}

QString TxSuperPdp::Encaisser(const QString& idFacture, const TxEncaissement& encaissement)
{
    bool ok = false;
    // Spaces around the number are accepted, " 42 " giving 42; empty text or "12a" raises before
    // anything is sent.
    const qint64 id = idFacture.trimmed().toLongLong(&ok);
    if (!ok)
        throw EZov(QStringLiteral("« %1 » n'est pas un nombre entier valide.").arg(idFacture));
    const QJsonObject o = ObjetJson("POST", QStringLiteral("/v1.beta/invoice_events"), CorpsEncaissement(id, encaissement),
                                    QStringLiteral("le statut Encaissée"));
    // A reply without a numeric id gives an empty string and no error, unlike Envoyer. The caller
    // must be ready for a recorded status with no id.
    return o.value(QLatin1String("id")).isDouble() ? QString::number(Entier(o, "id")) : QString();
}

void TxSuperPdp::DeclarerRegimeTva(const QString& regime, bool debits)
{
    static const QStringList regimes = {QStringLiteral("monthly"), QStringLiteral("quarterly"), QStringLiteral("simplified"),
                                        QStringLiteral("vat_exemption")};
    // The comparison is exact, case included, and happens before the request.
    if (!regimes.contains(regime))
        throw EPlateformeFe(QStringLiteral("Régime de TVA inconnu de SUPER PDP : %1.").arg(regime));
    TxJsonOrdonne j;
    j.Objet().Texte(QStringLiteral("vat_regime"), regime).Booleen(QStringLiteral("has_vat_on_debits"), debits).FinObjet();
    // The reply is not used; success is the absence of an exception.
    RequeteJson("PATCH", FBase + QStringLiteral("/v1.beta/companies"), j.Document(), "application/json",
                QStringLiteral("le régime de TVA"));
}

QStringList TxSuperPdp::IdsEnregistres(const QString& chemin, const QByteArray& corps, const QString& objet)
{
    const QString r = RequeteJson("POST", FBase + chemin, corps, "application/json", objet);
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    if (!d.isObject() || !d.object().value(QLatin1String("data")).isArray())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans rendre ce qu'il a enregistré."));
    QStringList ids;
    for (const QJsonValue& v : Tableau(d.object(), "data")) {
        const QJsonValue id = v.toObject().value(QLatin1String("id"));
        // A bad entry gives an empty string instead of being skipped, so that ids[i] still belongs
        // to the i-th item sent. For three items whose second has no usable id, the result is id,
        // "", id.
        ids << (v.isObject() && id.isDouble() && id.toDouble() == double(qint64(id.toDouble())) ? QString::number(qint64(id.toDouble()))
                                                                                                 : QString());
    }
    return ids;
}

QByteArray TxSuperPdp::CorpsVentes(const QVector<TxVenteDeclaree>& ventes)
{
    static const QStringList categories = {QStringLiteral("TLB1"), QStringLiteral("TPS1"), QStringLiteral("TNT1"),
                                           QStringLiteral("TMA1")};
    TxJsonOrdonne j;
    j.Objet().Tableau(QStringLiteral("data"));
    for (const TxVenteDeclaree& v : ventes) {
        // Raising here abandons the whole body, earlier sales included, so a batch goes entire or
        // not at all.
        if (!categories.contains(v.Categorie))
            throw EPlateformeFe(QStringLiteral("Catégorie de vente inconnue : %1 (TLB1, TPS1, TNT1 ou TMA1).").arg(v.Categorie));
        if (v.Tva.isEmpty())
            throw EPlateformeFe(QStringLiteral("Une vente déclarée porte au moins un taux de TVA, même à 0 %."));
        j.Objet()
            .Texte(QStringLiteral("date"), JourJson(v.Date))
            .Texte(QStringLiteral("currency"), DeviseOuEuro(v.Devise))
            .Texte(QStringLiteral("category_code"), v.Categorie)
            .Texte(QStringLiteral("tax_exclusive_amount"), TexteMontantJson(v.TotalHt()))
            .Texte(QStringLiteral("tax_total"), TexteMontantJson(v.TotalTva()))
            .Tableau(QStringLiteral("tax_subtotals"));
        for (const TxFeTva& t : v.Tva)
            j.Objet()
                .Texte(QStringLiteral("tax_percent"), TexteTauxJson(t.Taux))
                .Texte(QStringLiteral("taxable_amount"), TexteMontantJson(t.Base))
                .Texte(QStringLiteral("tax_total"), TexteMontantJson(t.Montant))
                .FinObjet();
        j.FinTableau().Texte(QStringLiteral("role_code"), CRole);
        // Optional key: left out rather than sent empty.
        if (!v.CodeExigibilite.isEmpty())
            j.Texte(QStringLiteral("tax_due_date_type_code"), v.CodeExigibilite);
        j.FinObjet();
    }
    j.FinTableau().FinObjet();
    return j.Document();
}

QStringList TxSuperPdp::DeclarerVentes(const QVector<TxVenteDeclaree>& ventes)
{
    // An empty list returns without a request.
    if (ventes.isEmpty())
        return {};
    return IdsEnregistres(QStringLiteral("/v1.beta/b2c_transactions"), CorpsVentes(ventes), QStringLiteral("les ventes déclarées"));
}

QStringList TxSuperPdp::DeclarerEncaissements(const QVector<TxEncaissement>& encaissements)
{
    if (encaissements.isEmpty())
        return {};
    TxJsonOrdonne j;
    j.Objet().Tableau(QStringLiteral("data"));
    for (const TxEncaissement& e : encaissements) {
        if (e.Parts.isEmpty())
            throw EPlateformeFe(QStringLiteral("Un encaissement déclaré porte au moins un taux de TVA."));
        // A B2C receipt carries only its day and its subtotals: no invoice number and no role
        // code, unlike the international one.
        j.Objet().Texte(QStringLiteral("date"), JourJson(e.Date));
        SousTotaux(j, e);
        j.FinObjet();
    }
    j.FinTableau().FinObjet();
    return IdsEnregistres(QStringLiteral("/v1.beta/b2c_payments"), j.Document(), QStringLiteral("les encaissements déclarés"));
}

QByteArray TxSuperPdp::CorpsVenteInternationale(const TxFacture& f)
{
    const QString numero = f.Numero.trimmed();
    // These three checks come before any writing; the country and the identifiers of both parties
    // are checked later by Partie, which raises in the middle of the body. The unfinished writer
    // is then simply dropped.
    if (numero.isEmpty())
        throw EPlateformeFe(QStringLiteral("Une vente internationale porte le numéro de sa facture."));
    if (f.CadreFacturation.trimmed().isEmpty())
        throw EPlateformeFe(QStringLiteral("La facture %1 ne dit pas son cadre de facturation (B1, S1, M1...).").arg(f.Numero));
    if (f.Tva.isEmpty())
        throw EPlateformeFe(QStringLiteral("La facture %1 ne porte aucun taux de TVA.").arg(f.Numero));
    // Resolved once so that the invoice and its total carry the same currency.
    const QString devise = DeviseOuEuro(f.Devise);
    TxJsonOrdonne j;
    // "data" is an array, but this body puts exactly one invoice in it.
    j.Objet().Tableau(QStringLiteral("data")).Objet();
    j.Texte(QStringLiteral("direction"), QStringLiteral("out"))
        .Texte(QStringLiteral("number"), numero)
        .Texte(QStringLiteral("issue_date"), JourJson(f.DateEmission))
        .Texte(QStringLiteral("type_code"), f.TypeCode)
        .Texte(QStringLiteral("currency_code"), devise);
    if (!f.DateEcheance.EstVide())
        j.Texte(QStringLiteral("due_date"), JourJson(f.DateEcheance));
    j.Texte(QStringLiteral("tax_due_date_type_code"), f.CodeDateTva);
    j.Objet(QStringLiteral("business_process"))
        .Texte(QStringLiteral("id"), f.CadreFacturation)
        .Texte(QStringLiteral("type_id"), QStringLiteral("urn.cpro.gouv.fr:1p0:ereporting"))
        .FinObjet();
    Partie(j, QStringLiteral("seller"), f.Vendeur, QStringLiteral("vendeur"));
    Partie(j, QStringLiteral("buyer"), f.Acheteur, QStringLiteral("client"));
    // Written even when there are no notes, as an empty array. The period and the references, by
    // contrast, are left out when there is nothing to say.
    j.Tableau(QStringLiteral("notes"));
    for (const TxFeNote& n : f.Notes)
        j.Objet().Texte(QStringLiteral("subject"), n.Sujet).Texte(QStringLiteral("content"), n.Texte).FinObjet();
    j.FinTableau();
    // Either end is enough to open the period, and only the ends that are known are written.
    if (!f.PeriodeDebut.EstVide() || !f.PeriodeFin.EstVide()) {
        j.Objet(QStringLiteral("invoice_period"));
        if (!f.PeriodeDebut.EstVide())
            j.Texte(QStringLiteral("start"), JourJson(f.PeriodeDebut));
        if (!f.PeriodeFin.EstVide())
            j.Texte(QStringLiteral("end"), JourJson(f.PeriodeFin));
        j.FinObjet();
    }
    if (!f.FacturesAnterieures.isEmpty()) {
        j.Tableau(QStringLiteral("references"));
        for (const TxFeFactureAnterieure& a : f.FacturesAnterieures) {
            j.Objet().Texte(QStringLiteral("ref_id"), a.Numero);
            if (!a.Date.EstVide())
                j.Texte(QStringLiteral("issue_date"), JourJson(a.Date));
            j.FinObjet();
        }
        j.FinTableau();
    }
    j.Tableau(QStringLiteral("tax_subtotals"));
    for (const TxFeTva& t : f.Tva) {
        j.Objet()
            .Texte(QStringLiteral("taxable_amount"), TexteMontantJson(t.Base))
            .Texte(QStringLiteral("tax_amount"), TexteMontantJson(t.Montant))
            .Objet(QStringLiteral("tax_category"))
            .Texte(QStringLiteral("code"), t.Categorie)
            .Texte(QStringLiteral("percent"), TexteTauxJson(t.Taux));
        if (!t.MotifExoneration.isEmpty())
            j.Texte(QStringLiteral("exemption_reason"), t.MotifExoneration);
        if (!t.CodeExoneration.isEmpty())
            j.Texte(QStringLiteral("exemption_reason_code"), t.CodeExoneration);
        // The first call closes tax_category, the second the subtotal around it. The exemption
        // keys above therefore belong to the category.
        j.FinObjet().FinObjet();
    }
    j.FinTableau();
    j.Objet(QStringLiteral("total"))
        .Texte(QStringLiteral("tax_exclusive_amount"), TexteMontantJson(f.TotalHt))
        .Texte(QStringLiteral("tax_amount"), TexteMontantJson(f.TotalTva))
        .Texte(QStringLiteral("currency_code"), devise)
        .FinObjet();
    // Closes the invoice, the "data" array and the root, in that order.
    j.FinObjet().FinTableau().FinObjet();
    return j.Document();
}

QString TxSuperPdp::DeclarerVenteInternationale(const TxFacture& facture)
{
    const QStringList ids = IdsEnregistres(QStringLiteral("/v1.beta/b2bint_invoices"), CorpsVenteInternationale(facture),
                                           QStringLiteral("la vente internationale"));
    // One invoice was sent, so the first id is the one wanted. IdsEnregistres marks an unusable id
    // with an empty string, hence the second test. The error comes after the platform has
    // answered, so the sale may already be recorded.
    if (ids.isEmpty() || ids.first().isEmpty())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a reçu la vente internationale sans en rendre l'identifiant."));
    return ids.first();
}

QStringList TxSuperPdp::DeclarerEncaissementsInternationaux(const QVector<TxEncaissementInternational>& encaissements)
{
    if (encaissements.isEmpty())
        return {};
    TxJsonOrdonne j;
    j.Objet().Tableau(QStringLiteral("data"));
    for (const TxEncaissementInternational& e : encaissements) {
        // The invoice number links the receipt to a sale declared by DeclarerVenteInternationale,
        // which trims it too, so both sides send the same text.
        if (e.NumeroFacture.trimmed().isEmpty() || e.Encaissement.Parts.isEmpty())
            throw EPlateformeFe(
                QStringLiteral("Un encaissement international porte le numéro de sa facture et au moins un taux de TVA."));
        j.Objet()
            .Texte(QStringLiteral("invoice_number"), e.NumeroFacture.trimmed())
            .Texte(QStringLiteral("issue_date"), JourJson(e.DateFacture))
            .Texte(QStringLiteral("payment_date"), JourJson(e.Encaissement.Date));
        SousTotaux(j, e.Encaissement);
        j.Texte(QStringLiteral("role_code"), CRole).FinObjet();
    }
    j.FinTableau().FinObjet();
    return IdsEnregistres(QStringLiteral("/v1.beta/b2bint_payments"), j.Document(), QStringLiteral("les encaissements internationaux"));
}

QString TxSuperPdp::ApercuDeclaration(DateHeure date, const QString& nature)
{
    // The value goes into the address below without encoding, which this check allows by letting
    // through just two plain words.
    if (nature != u"transaction" && nature != u"payment")
        throw EPlateformeFe(QStringLiteral("Nature de déclaration inconnue : %1 (transaction ou payment).").arg(nature));
    const QString adresse =
        QStringLiteral("%1/v1.beta/ereportings/preview?date=%2&kind=%3&role_code=SE").arg(FBase, JourJson(date), nature);
    // The reply is XML, so it is asked for as such and handed back as text without being parsed.
    return QString::fromUtf8(Requete("GET", adresse, {}, {}, QStringLiteral("l'aperçu de la déclaration"), "application/xml"));
}

TxDeclaration TxSuperPdp::LireDeclaration(const QJsonObject& o)
{
    TxDeclaration d;
    d.Id = QString::number(Entier(o, "id"));
    d.Nature = Texte(o, "kind");
    d.Role = Texte(o, "role_code");
    d.Debut = DateIsoOuRien(o, "start_period");
    d.Fin = DateIsoOuRien(o, "end_period");
    for (const QJsonValue& v : Tableau(o, "events")) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        const DateHeure le = DateIsoOuRien(e, "created_at");
        // The order of the array does not matter except between equal dates. With a at 10:00, b at
        // 12:00, c at 12:00 and d at 11:00, the state is c: b replaces a, c ties with b and wins,
        // d is earlier. The first event is taken whatever its date.
        if (d.Etat.isEmpty() || !(le < d.EtatLe)) {
            d.Etat = Texte(e, "status_code");
            d.EtatLe = le;
        }
    }
    return d;
}

QVector<TxDeclaration> TxSuperPdp::Declarations(int64_t& apres, bool& encore)
{
    encore = false;
    const QString r = RequeteJson(
        "GET", QStringLiteral("%1/v1.beta/ereportings?role_code=SE&order=asc&starting_after_id=%2&limit=100").arg(FBase).arg(apres), {},
        {}, QStringLiteral("la liste des déclarations"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    if (!d.isObject() || !d.object().value(QLatin1String("data")).isArray())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans déclarations."));
    // The flag is named "has_more" here and "has_after" in the events reply.
    encore = d.object().value(QLatin1String("has_more")).toBool();
    QVector<TxDeclaration> lignes;
    for (const QJsonValue& v : Tableau(d.object(), "data")) {
        if (!v.isObject())
            continue;
        lignes << LireDeclaration(v.toObject());
        // The cursor moves as the rows are read, to the highest id seen; an empty page leaves it
        // where it was. LireDeclaration turns unreadable dates into empty ones instead of raising.
        apres = std::max<int64_t>(apres, Entier(v.toObject(), "id"));
    }
    return lignes;
}

QPair<QString, QString> TxSuperPdp::SchemaEtAdresse(const QString& identifiant)
{
    const qsizetype i = identifiant.indexOf(u':');
    if (i < 0)
        return {QStringLiteral("0225"), identifiant};
    // Only the first colon separates: "0225:12:34" gives "0225" and "12:34".
    return {identifiant.left(i), identifiant.mid(i + 1)};
}

QVector<TxEntreeAnnuaire> TxSuperPdp::Annuaire(const QString& siren)
{
    const QString r = RequeteJson("GET", FBase + QStringLiteral("/v1.beta/french_directory/entries?number=") + EncoderFormulaire(siren.trimmed()),
                                  {}, {}, QStringLiteral("la lecture de l'annuaire"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    if (!d.isObject() || !d.object().value(QLatin1String("data")).isArray())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans annuaire."));
    QVector<TxEntreeAnnuaire> lignes;
    for (const QJsonValue& v : Tableau(d.object(), "data")) {
        const QJsonObject o = v.toObject();
        // An entry without a textual identifier has no address to offer and is skipped, so the
        // list may be shorter than the reply.
        if (!v.isObject() || !o.value(QLatin1String("identifier")).isString())
            continue;
        TxEntreeAnnuaire e;
        std::tie(e.Schema, e.Adresse) = SchemaEtAdresse(Texte(o, "identifier"));
        // A missing flag counts as inactive; the entry is still returned, so callers must look at
        // it before using the address.
        e.Active = o.value(QLatin1String("is_active")).toBool();
        e.Nom = Texte(o.value(QLatin1String("company")).toObject(), "formal_name");
        lignes << e;
    }
    return lignes;
}

} // namespace zov
