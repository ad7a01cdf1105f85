#include "einvoice/SuperPdp.h"

#include "core/JsonOrdonne.h"
#include "einvoice/Decimales.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zov {

namespace {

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
    if (v.isDouble())
        return TexteDecimal(v.toDouble(), 15, false);
    return {};
}

qint64 Entier(const QJsonObject& o, const char* nom)
{
    const QJsonValue v = o.value(QLatin1String(nom));
    return v.isDouble() ? qint64(v.toDouble()) : 0;
}

QJsonArray Tableau(const QJsonObject& o, const char* nom) { return o.value(QLatin1String(nom)).toArray(); }

double Nombre(const QString& texte)
{
    double d = 0;
    return LireDecimal(QStringView(texte.trimmed()), d) ? d : 0;
}

} // namespace

QString EncoderFormulaire(const QString& texte)
{
    static const char* const hex = "0123456789ABCDEF";
    QString r;
    for (const char c8 : texte.toUtf8()) {
        const unsigned char c = static_cast<unsigned char>(c8);
        if (c == ' ')
            r += u'+';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || strchr("!$'()*-.@_", c))
            r += QChar(c);
        else {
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
    QString t = TexteDecimal(taux, 3, false);
    if (!t.contains(u'.'))
        t += QStringLiteral(".0");
    return t;
}

DateHeure LireDateIso(const QString& texte)
{
    const QDateTime dt = QDateTime::fromString(texte.trimmed(), Qt::ISODateWithMs);
    if (!dt.isValid())
        throw EZov(QStringLiteral("« %1 » n'est pas une date et heure ISO 8601 valide.").arg(texte));
    return DateHeure::Depuis(dt.toLocalTime());
}

TxSuperPdp::TxSuperPdp(const QString& clientId, const QString& secret, const QString& base)
    : TxPlateformeHttp(base + QStringLiteral("/oauth2/token"), clientId, secret), FBase(base)
{
    if (clientId.trimmed().isEmpty() || secret.trimmed().isEmpty())
        throw EPlateformeFe(
            QStringLiteral("SUPER PDP : l'identifiant et le secret de l'application manquent (réglages de la plateforme)."));
}

TxSuperPdp::TxSuperPdp(const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre, const QString& base)
    : TxPlateformeHttp(base + QStringLiteral("/oauth2/token"), clientId, std::move(coffre)), FBase(base)
{
}

std::unique_ptr<TxSuperPdp> TxSuperPdp::CreerAccord(const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre,
                                                    const QString& base)
{
    if (clientId.trimmed().isEmpty())
        throw EPlateformeFe(QStringLiteral("SUPER PDP : l'accord en un clic n'a pas d'application pour cet environnement."));
    return std::unique_ptr<TxSuperPdp>(new TxSuperPdp(clientId, std::move(coffre), base));
}

QJsonObject TxSuperPdp::ObjetJson(const QByteArray& methode, const QString& chemin, const QByteArray& corps,
                                  const QString& objet)
{
    const QString r = RequeteJson(methode, FBase + chemin, corps, corps.isEmpty() ? QByteArray() : "application/json", objet);
    return QJsonDocument::fromJson(r.toUtf8()).object();
}

QString TxSuperPdp::Entreprise()
{
    if (!FEntreprise.isEmpty())
        return FEntreprise;
    const QString r = RequeteJson("GET", FBase + QStringLiteral("/v1.beta/companies/me"), {}, {},
                                  QStringLiteral("l'entreprise"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    if (!d.isObject())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans entreprise."));
    const QJsonObject o = d.object();
    FEnv = CommeTexte(o.value(QLatin1String("env")));
    FEntrepriseLue = true;
    FEntreprise = (CommeTexte(o.value(QLatin1String("formal_name"))) + u' ' + CommeTexte(o.value(QLatin1String("number"))))
                      .trimmed()
        + (EstBacASable() ? QStringLiteral(" (bac à sable)") : QStringLiteral(" (production)"));
    return FEntreprise;
}

bool TxSuperPdp::EstBacASable() const
{
    if (FEnv.isEmpty() && !FEntrepriseLue)
        const_cast<TxSuperPdp*>(this)->Entreprise();
    return FEnv.compare(QLatin1String("sandbox"), Qt::CaseInsensitive) == 0;
}

TxRapportPlateforme TxSuperPdp::Controler(const QByteArray& octets, const QString& nomFichier)
{
    const QString adresse = FBase + QStringLiteral("/v1.beta/validation_reports");
    ExigerAdresseSure(adresse);
    QByteArray type;
    const QByteArray corps = CorpsMultipart(
        {{QStringLiteral("file_name"), nomFichier,
          nomFichier.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QByteArray("application/pdf")
                                                                            : QByteArray("application/xml"),
          octets}},
        type);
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
        throw ErreurReseau(e);
    }
    if (r.Statut != 200)
        throw ErreurHttp(r.Statut, QStringLiteral("le contrôle"), r.Corps);
    const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
    const QJsonArray donnees = d.object().value(QLatin1String("data")).toArray();
    if (!d.isObject() || donnees.isEmpty() || !donnees.first().isObject())
        throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans rapport de contrôle."));
    const QJsonObject rapport = donnees.first().toObject();
    TxRapportPlateforme resultat;
    resultat.Valide = rapport.value(QLatin1String("is_valid")).toBool();
    const QString erreur = Texte(rapport, "error").trimmed();
    if (!erreur.isEmpty())
        resultat.Echecs << erreur;
    for (const QJsonValue& s : Tableau(rapport, "subreports")) {
        for (const QJsonValue& f : Tableau(s.toObject(), "failures")) {
            const QJsonObject echec = f.toObject();
            if (!f.isObject() || !echec.contains(QLatin1String("message")))
                continue;
            QString m = Texte(echec, "message");
            m.replace(u'\r', u' ').replace(u'\n', u' ');
            resultat.Echecs << m.trimmed();
        }
    }
    return resultat;
}

QString TxSuperPdp::Envoyer(const QByteArray& octets, const QString& syntaxe, const QString& reference)
{
    const QByteArray type = syntaxe.compare(QLatin1String("FACTURX"), Qt::CaseInsensitive) == 0 ? "application/pdf"
                                                                                                 : "application/xml";
    const QString r = RequeteJson("POST", FBase + QStringLiteral("/v1.beta/invoices?external_id=") + EncoderFormulaire(reference.left(36)),
                                  octets, type, QStringLiteral("la facture"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    const QJsonValue id = d.object().value(QLatin1String("id"));
    if (!d.isObject() || !id.isDouble() || id.toDouble() != double(qint64(id.toDouble())))
        throw EPlateformeFe(QStringLiteral("SUPER PDP a reçu la facture sans en rendre l'identifiant."));
    return QString::number(qint64(id.toDouble()));
}

TxEvenementPlateforme TxSuperPdp::LireEvenement(const QJsonObject& o)
{
    TxEvenementPlateforme e;
    e.Id = QString::number(Entier(o, "id"));
    e.IdFacture = QString::number(Entier(o, "invoice_id"));
    e.Code = Texte(o, "status_code");
    e.Texte = Texte(o, "status_text");
    const QString raison = Texte(o.value(QLatin1String("data")).toObject(), "reason").trimmed();
    if (!raison.isEmpty())
        e.Texte += QStringLiteral(" : ") + raison;
    const QString cree = Texte(o, "created_at");
    if (o.contains(QLatin1String("created_at")))
        e.Date = LireDateIso(cree);
    TxEncaissement parts;
    for (const QJsonValue& dv : Tableau(o, "details")) {
        const QJsonObject detail = dv.toObject();
        if (!dv.isObject())
            continue;
        const QJsonArray montants = detail.contains(QLatin1String("reported_data")) ? Tableau(detail, "reported_data")
                                                                                      : Tableau(detail, "amounts");
        for (const QJsonValue& mv : montants) {
            const QJsonObject m = mv.toObject();
            if (!mv.isObject() || Texte(m, "type_code").compare(QLatin1String("MEN"), Qt::CaseInsensitive) != 0)
                continue;
            const QJsonValue montant = m.contains(QLatin1String("amount")) ? m.value(QLatin1String("amount"))
                                                                           : m.value(QLatin1String("net_amount"));
            TxPartEncaissee p;
            p.Taux = Nombre(CommeTexte(m.value(QLatin1String("value_percent"))));
            if (!MonnaieArrondie(Nombre(CommeTexte(montant)), p.Montant))
                p.Montant = Monnaie();
            parts.Parts << p;
        }
    }
    e.Montant = parts.Total();
    e.Detail = parts.EnClair();
    return e;
}

QVector<TxEvenementPlateforme> TxSuperPdp::Evenements(int64_t& repere, bool& encore)
{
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
        haut = std::max<int64_t>(haut, Entier(v.toObject(), "id"));
    }
    encore = o.value(QLatin1String("has_after")).toBool();
    repere = haut; // only once the whole page read
    return r2;
}

QByteArray TxSuperPdp::CorpsEncaissement(qint64 idFacture, const TxEncaissement& encaissement)
{
    TxJsonOrdonne j;
    j.Objet().Entier(QStringLiteral("invoice_id"), idFacture).Texte(QStringLiteral("status_code"), QStringLiteral("fr:212"));
    if (!encaissement.Parts.isEmpty()) {
        j.Tableau(QStringLiteral("details")).Objet().Tableau(QStringLiteral("reported_data"));
        for (const TxPartEncaissee& p : encaissement.Parts)
            j.Objet()
                .Texte(QStringLiteral("amount"), TexteMontantJson(p.Montant))
                .Texte(QStringLiteral("currency_code"), QStringLiteral("EUR"))
                .Texte(QStringLiteral("type_code"), QStringLiteral("MEN"))
                .Texte(QStringLiteral("value_percent"), TexteTauxJson(p.Taux))
                .Texte(QStringLiteral("date"), encaissement.Date.VersDate().toString(QStringLiteral("yyyy-MM-dd")))
                .FinObjet();
        j.FinTableau().FinObjet().FinTableau();
    }
    j.FinObjet();
    return j.Document();
}

QString TxSuperPdp::Encaisser(const QString& idFacture, const TxEncaissement& encaissement)
{
    bool ok = false;
    const qint64 id = idFacture.trimmed().toLongLong(&ok);
    if (!ok)
        throw EZov(QStringLiteral("« %1 » n'est pas un nombre entier valide.").arg(idFacture));
    const QJsonObject o = ObjetJson("POST", QStringLiteral("/v1.beta/invoice_events"), CorpsEncaissement(id, encaissement),
                                    QStringLiteral("le statut Encaissée"));
    return o.value(QLatin1String("id")).isDouble() ? QString::number(Entier(o, "id")) : QString();
}

QPair<QString, QString> TxSuperPdp::SchemaEtAdresse(const QString& identifiant)
{
    const qsizetype i = identifiant.indexOf(u':');
    if (i < 0)
        return {QStringLiteral("0225"), identifiant};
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
        if (!v.isObject() || !o.value(QLatin1String("identifier")).isString())
            continue;
        TxEntreeAnnuaire e;
        std::tie(e.Schema, e.Adresse) = SchemaEtAdresse(Texte(o, "identifier"));
        e.Active = o.value(QLatin1String("is_active")).toBool();
        e.Nom = Texte(o.value(QLatin1String("company")).toObject(), "formal_name");
        lignes << e;
    }
    return lignes;
}

} // namespace zov
