/*
 * Exchanges invoices and their statuses with a platform through the AFNOR flow and directory API,
 * using the requests of TxPlateformeHttp. Envoyer posts an invoice and returns its flow id;
 * Evenements later polls for changes since a mark in microseconds that the caller keeps between
 * calls. Acknowledgements of sent invoices become events directly, while life cycle messages are
 * fetched by MessageCycle and parsed by EvenementsCycle. HorodatageAfnor and RepereAfnor convert
 * between the mark and the API's timestamps.
 */
#include "einvoice/Afnor.h"

#include "core/JsonOrdonne.h"
#include "einvoice/LectureXml.h"
#include "einvoice/SuperPdp.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace zov {

namespace {

// A missing field, a null or a value of another kind, such as a number, reads as empty, so callers
// test for emptiness only.
QString Texte(const QJsonObject& o, const char* nom)
{
    const QJsonValue v = o.value(QLatin1String(nom));
    return v.isString() ? v.toString() : QString();
}

// The request paths are appended with their own leading slash, so every trailing one is removed
// here.
QString SansBarreFinale(QString adresse)
{
    adresse = adresse.trimmed();
    while (adresse.endsWith(u'/'))
        adresse.chop(1);
    return adresse;
}

bool AdresseHttps(const QString& adresse)
{
    // The prefix takes eight characters, so at least two more must follow it.
    return adresse.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && adresse.size() > 9;
}

// Digits of text[debut, debut + n) as a number; -1 when one is not a digit.
int Nombre(const QString& t, int debut, int n)
{
    int v = 0;
    for (int i = debut; i < debut + n; ++i) {
        // Running past the end of the text also gives -1, so callers can ask for positions that
        // may not exist.
        if (i >= t.size() || !t[i].isDigit() || t[i].unicode() > '9')
            return -1;
        v = v * 10 + (t[i].unicode() - '0');
    }
    return v;
}

} // namespace

// Writes the mark as UTC with six decimals: 1700000000123456 becomes 2023-11-14T22:13:20.123456Z.
// A negative mark is taken as 0, the start of 1970.
QString HorodatageAfnor(int64_t repere)
{
    if (repere < 0)
        repere = 0;
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(repere / 1000000, QTimeZone::utc());
    const QDate d = dt.date();
    const QTime h = dt.time();
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.6dZ", d.year(), d.month(), d.day(), h.hour(), h.minute(),
                             h.second(), int(repere % 1000000));
}

// The source holds milliseconds, so the last three digits of the mark are always zero.
int64_t RepereAfnor(const QDateTime& instant) { return instant.toMSecsSinceEpoch() * 1000; }

// Returns 0 for a text it cannot read, which never raises the mark in Evenements. For
// 2023-11-14T23:13:20.5+01:00 the fraction gives 500000 and the offset 3600 seconds, so the result
// is 1700000000500000.
int64_t RepereAfnor(const QString& horodatage)
{
    const QString t = horodatage.trimmed();
    // Nineteen characters reach the end of the seconds; the fields are then read at fixed
    // positions, so the separators must be where expected.
    if (t.size() < 19 || t[4] != u'-' || t[7] != u'-' || !(t[10] == u' ' || t[10] == u'T' || t[10] == u't'))
        return 0;
    const int an = Nombre(t, 0, 4), mois = Nombre(t, 5, 2), jour = Nombre(t, 8, 2);
    const int h = Nombre(t, 11, 2), mi = Nombre(t, 14, 2), s = Nombre(t, 17, 2);
    if (an < 1970 || mois < 0 || jour < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59
        || t[13] != u':' || t[16] != u':' || !QDate::isValid(an, mois, jour))
        return 0;
    int i = 19;
    int64_t micro = 0;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        QString fraction;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() <= '9')
            fraction += t[i++];
        // Padded or cut to six digits so that it counts microseconds: .5 gives 500000 and .1234567
        // gives 123456.
        micro = fraction.leftJustified(6, u'0', true).toLongLong();
    }
    int64_t decalage = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        // The minutes are read four places after the sign, past the colon. When they are absent
        // Nombre gives -1, which becomes 0, so +01 means one hour. Without a sign the time is
        // taken as UTC.
        const int dh = std::max(0, Nombre(t, i + 1, 2)), dm = std::max(0, Nombre(t, i + 4, 2));
        decalage = (int64_t(dh) * 3600 + int64_t(dm) * 60) * (t[i] == u'-' ? -1 : 1);
    }
    const QDateTime dt(QDate(an, mois, jour), QTime(h, mi, s), QTimeZone::utc());
    // A positive offset means local time is ahead of UTC, hence the subtraction.
    return (dt.toSecsSinceEpoch() - decalage) * 1000000 + micro;
}

TxApiAfnor::TxApiAfnor(const QString& nom, const QString& urlFlux, const QString& urlAnnuaire, const QString& urlJeton,
                       const QString& clientId, const QString& secret, bool bacASable)
    : TxPlateformeHttp(urlJeton, clientId, secret),
      FNom(nom.trimmed().isEmpty() ? QStringLiteral("La plateforme") : nom.trimmed()),
      FUrlFlux(SansBarreFinale(urlFlux)),
      FUrlAnnuaire(SansBarreFinale(urlAnnuaire)),
      FBacASable(bacASable)
{
    // The members are already initialised, so the message can use FNom, which is never blank.
    // Throwing from the constructor means no object exists with incomplete settings.
    if (clientId.trimmed().isEmpty() || secret.trimmed().isEmpty())
        throw EPlateformeFe(QStringLiteral("%1 : l'identifiant et le secret de l'application manquent (réglages de la plateforme).").arg(FNom));
    if (!AdresseHttps(FUrlFlux) || !AdresseHttps(FUrlAnnuaire) || !AdresseHttps(urlJeton.trimmed()))
        throw EPlateformeFe(QStringLiteral("%1 : les trois adresses de l'API AFNOR (flux, annuaire, jeton) sont demandées, chacune en https://.").arg(FNom));
}

// Gives a sentence saying that the identifiers were accepted, not a company name. It is kept after
// the first success, so the two requests are not repeated by the same object.
QString TxApiAfnor::Entreprise()
{
    if (!FEntreprise.isEmpty())
        return FEntreprise;
    // Asks for one flow at most, updated after the present moment: the point is to get an answer,
    // not its content.
    const QByteArray essai = "{\"where\":{\"updatedAfter\":"
        + TxJsonOrdonne::Chaine(HorodatageAfnor(RepereAfnor(QDateTime::currentDateTimeUtc()) / 1000 * 1000)) + "},\"limit\":1}";
    RequeteJson("POST", FUrlFlux + QStringLiteral("/v1/flows/search"), essai, "application/json", QStringLiteral("la recherche des flux"));
    RequeteJson("GET", FUrlAnnuaire + QStringLiteral("/v1/healthcheck"), {}, {}, QStringLiteral("l'annuaire"));
    // Reached only when neither request has thrown, so a failed attempt is not remembered and the
    // next call tries again.
    FEntreprise = (FBacASable ? QStringLiteral("%1, par l'API AFNOR : identifiants acceptés (bac à sable)")
                              : QStringLiteral("%1, par l'API AFNOR : identifiants acceptés (production)"))
                      .arg(FNom);
    return FEntreprise;
}

TxRapportPlateforme TxApiAfnor::Controler(const QByteArray&, const QString&)
{
    // Refuses without contacting the platform; callers must expect the exception, not a report.
    throw EPlateformeFe(QStringLiteral("%1 : l'API AFNOR ne contrôle pas un fichier sans l'envoyer. Le contrôle de Zov Rorade, lui, "
                                       "est fait avant chaque envoi.")
                            .arg(FNom));
}

QString TxApiAfnor::Encaisser(const QString&, const TxEncaissement&)
{
    // Always throws as well. The name appears twice in the message and one arg call fills both
    // places.
    throw EPlateformeFe(QStringLiteral("%1 : par l'API AFNOR, Zov Rorade ne déclare pas encore une facture encaissée. Déclarez-la "
                                       "sur le portail de %1 : le statut Encaissée reviendra à la relève.")
                            .arg(FNom));
}

// The returned flow id is what Evenements later gives as IdFacture, and the reference sent as
// trackingId comes back as NumeroFacture.
QString TxApiAfnor::Envoyer(const QByteArray& octets, const QString& syntaxe, const QString& reference)
{
    const bool facturX = syntaxe.compare(QLatin1String("FACTURX"), Qt::CaseInsensitive) == 0;
    // Factur-X needs this exact mixed case; other syntaxes go in capitals, so ubl is sent as UBL.
    const QString syntaxeFlux = facturX ? QStringLiteral("Factur-X") : syntaxe.toUpper();
    const QByteArray type = facturX ? "application/pdf" : "application/xml";
    const QString nomFichier = reference + (facturX ? QStringLiteral(".pdf") : QStringLiteral(".xml"));
    TxJsonOrdonne info;
    // The name is cut to 255 characters and the tracking id to 64. The hash is taken over the same
    // bytes that are sent as the file part.
    info.Objet()
        .Texte(QStringLiteral("name"), nomFichier.left(255))
        .Texte(QStringLiteral("flowSyntax"), syntaxeFlux)
        .Texte(QStringLiteral("trackingId"), reference.left(64))
        .Texte(QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex()))
        .FinObjet();
    QByteArray typeForm;
    // CorpsMultipart receives typeForm empty, and the request below uses it as its content type,
    // so the body must be built first.
    const QByteArray corps = CorpsMultipart({{QStringLiteral("flowInfo"), QString(), "application/json", info.Document()},
                                             {QStringLiteral("file"), nomFichier, type, octets}},
                                            typeForm);
    const QString r = RequeteJson("POST", FUrlFlux + QStringLiteral("/v1/flows"), corps, typeForm, QStringLiteral("la facture"));
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
    const QString id = Texte(d.object(), "flowId");
    // Without an id, later acknowledgements could not be tied to this invoice, so an answer
    // lacking one is treated as a failure.
    if (!d.isObject() || id.trimmed().isEmpty())
        throw EPlateformeFe(QStringLiteral("%1 a reçu la facture sans en rendre l'identifiant.").arg(FNom));
    return id;
}

// Touches no network, only the XML given. One message may speak of several invoices and so give
// several events; the date is the caller's, not one read from the message.
QVector<TxEvenementPlateforme> TxApiAfnor::EvenementsCycle(const QByteArray& xml, const QString& idFlux, DateHeure date)
{
    QVector<TxEvenementPlateforme> r;
    std::unique_ptr<TxNoeudXml> racine;
    try {
        racine = LireXml(xml);
    } catch (const EXmlLecture&) {
        // An unreadable message gives no events instead of an error, so it does not stop the
        // polling of the other flows.
        return r;
    }
    TxNoeudXml* accuse = racine->Enfant(u"AcknowledgementDocument");
    if (!accuse)
        return r;
    const QList<TxNoeudXml*> documents = accuse->EnfantsNommes(u"ReferenceReferencedDocument");
    for (int i = 0; i < documents.size(); ++i) {
        TxNoeudXml* d = documents[i];
        const QString code = d->Valeur({u"ProcessConditionCode"});
        // A document without a status code is skipped but still counts in the numbering below.
        if (code.isEmpty())
            continue;
        TxEvenementPlateforme e;
        // The id depends only on the flow and the position, so reading the same message again
        // gives the same ids. Flow F1 with one document gives AFNOR:F1; with three, the last gives
        // AFNOR:F1#3.
        e.Id = QStringLiteral("AFNOR:") + idFlux + (documents.size() > 1 ? QStringLiteral("#%1").arg(i + 1) : QString());
        e.NumeroFacture = d->Valeur({u"IssuerAssignedID"});
        e.Code = QStringLiteral("fr:") + code;
        e.Texte = d->Valeur({u"ProcessCondition"});
        for (TxNoeudXml* s : d->EnfantsNommes(u"SpecifiedDocumentStatus")) {
            // Trimming covers the case where only the reason or only its code is present; with
            // neither, nothing is added to the text.
            const QString motif = (s->Valeur({u"Reason"}) + u' ' + s->Valeur({u"ReasonCode"})).trimmed();
            if (!motif.isEmpty())
                e.Texte = e.Texte.trimmed() + QStringLiteral(" - ") + motif;
        }
        e.Date = date;
        r << e;
    }
    return r;
}

QVector<TxEvenementPlateforme> TxApiAfnor::MessageCycle(const QString& idFlux, DateHeure date)
{
    QByteArray xml;
    try {
        // The id becomes part of the address, so it is encoded first.
        xml = Requete("GET", FUrlFlux + QStringLiteral("/v1/flows/") + EncoderFormulaire(idFlux) + QStringLiteral("?docType=Original"),
                      {}, {}, QStringLiteral("le message de cycle de vie"), "*/*");
    } catch (const EPlateformeFe& e) {
        // A message that is not found gives no events. Other failures go on to the caller and end
        // the whole polling.
        if (e.CodeHttp() == 404)
            return {};
        throw;
    }
    return EvenementsCycle(xml, idFlux, date);
}

// The caller's mark changes only at the very end. If a page or a message fails, the exception
// leaves it untouched and the next call starts again from the same point.
QVector<TxEvenementPlateforme> TxApiAfnor::Evenements(int64_t& repere, bool& encore)
{
    // All the pages are read in this one call, so there is nothing more to ask for.
    encore = false;
    int64_t haut = repere;
    QString curseur;
    QVector<TxEvenementPlateforme> r;
    // Fixed before the loop: each page repeats the same filter, and only the cursor changes.
    const QByteArray depuis = TxJsonOrdonne::Chaine(HorodatageAfnor(repere));
    for (;;) {
        QByteArray corps = "{\"where\":{\"updatedAfter\":" + depuis + "},\"limit\":100";
        if (!curseur.isEmpty())
            corps += ",\"cursor\":" + TxJsonOrdonne::Chaine(curseur);
        corps += '}';
        const QString envoye = curseur;
        const QJsonDocument d = QJsonDocument::fromJson(
            RequeteJson("POST", FUrlFlux + QStringLiteral("/v1/flows/search"), corps, "application/json", QStringLiteral("la relève des flux"))
                .toUtf8());
        if (!d.isObject() || !d.object().value(QLatin1String("results")).isArray())
            throw EPlateformeFe(QStringLiteral("%1 a répondu sans flux.").arg(FNom));
        curseur = Texte(d.object(), "nextCursor");
        for (const QJsonValue& v : d.object().value(QLatin1String("results")).toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject f = v.toObject();
            const QString id = Texte(f, "flowId"), type = Texte(f, "flowType"), sens = Texte(f, "flowDirection");
            const QString maj = Texte(f, "updatedAt");
            // Done before any flow is set aside, so those that give no event still move the mark
            // and are not the reason for reading the same span again.
            haut = std::max(haut, RepereAfnor(maj));
            // The present time stands in when the platform's date cannot be read; a readable one
            // is converted to local time.
            DateHeure date = DateHeure::Maintenant();
            const QDateTime dt = QDateTime::fromString(maj.trimmed(), Qt::ISODateWithMs);
            if (dt.isValid())
                date = DateHeure::Depuis(dt.toLocalTime());
            if (id.isEmpty())
                continue;
            // A sent invoice: its event comes from the acknowledgement carried by the flow itself,
            // with no further request.
            if (sens.compare(QLatin1String("Out"), Qt::CaseInsensitive) == 0
                && type.compare(QLatin1String("CustomerInvoice"), Qt::CaseInsensitive) == 0) {
                const QJsonObject accuse = f.value(QLatin1String("acknowledgement")).toObject();
                const QString statut = Texte(accuse, "status");
                QStringList raisons;
                for (const QJsonValue& dv : accuse.value(QLatin1String("details")).toArray()) {
                    const QString m = Texte(dv.toObject(), "reasonMessage").trimmed();
                    if (!m.isEmpty())
                        raisons << m;
                }
                const bool ok = statut.compare(QLatin1String("Ok"), Qt::CaseInsensitive) == 0;
                // A status other than Ok or Error, or none at all, gives no event.
                if (!ok && statut.compare(QLatin1String("Error"), Qt::CaseInsensitive) != 0)
                    continue;
                TxEvenementPlateforme e;
                // The status is part of the id, so two different statuses of one flow are distinct
                // events, such as AFNOR:F1:Ok and AFNOR:F1:Error.
                e.Id = QStringLiteral("AFNOR:") + id + u':' + statut;
                e.IdFacture = id;
                e.NumeroFacture = Texte(f, "trackingId");
                // This prefix keeps acknowledgements apart from the life cycle codes, which
                // EvenementsCycle starts with fr:.
                e.Code = QStringLiteral("afnor:") + statut;
                e.Texte = ok ? QStringLiteral("Accusé de réception : flux accepté")
                             : (QStringLiteral("Accusé de réception : flux refusé. ") + raisons.join(u' ')).trimmed();
                e.Date = date;
                r << e;
            } else if (sens.compare(QLatin1String("In"), Qt::CaseInsensitive) == 0
                       && type.compare(QLatin1String("CustomerInvoiceLC"), Qt::CaseInsensitive) == 0) {
                // An incoming life cycle flow only announces a message; its content takes one more
                // request per flow.
                r << MessageCycle(id, date);
            }
        }
        // An empty cursor marks the last page. Getting back the cursor just sent also stops the
        // loop, which would otherwise ask for the same page forever.
        if (curseur.isEmpty() || curseur == envoye)
            break;
    }
    // The latest update time seen on any page, or the old mark when nothing newer came.
    repere = haut;
    return r;
}

QVector<TxEntreeAnnuaire> TxApiAfnor::Annuaire(const QString& siren)
{
    const QByteArray corps = "{\"filters\":{\"siren\":{\"op\":\"strict\",\"value\":" + TxJsonOrdonne::Chaine(siren.trimmed())
        + "}},\"include\":[\"siren\"],\"limit\":100}";
    const QJsonDocument d = QJsonDocument::fromJson(
        RequeteJson("POST", FUrlAnnuaire + QStringLiteral("/v1/directory-line/search"), corps, "application/json",
                    QStringLiteral("la lecture de l'annuaire"))
            .toUtf8());
    if (!d.isObject() || !d.object().value(QLatin1String("results")).isArray())
        throw EPlateformeFe(QStringLiteral("%1 a répondu sans annuaire.").arg(FNom));
    QVector<TxEntreeAnnuaire> r;
    for (const QJsonValue& v : d.object().value(QLatin1String("results")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString adresse = Texte(o, "addressingIdentifier");
        // A line without an address is of no use to the callers and is dropped.
        if (adresse.trimmed().isEmpty())
            continue;
        TxEntreeAnnuaire e;
        e.Adresse = adresse;
        e.Schema = QStringLiteral("0225");
        // A missing or unknown status counts as inactive; only Enabled, in any case, makes the
        // address active.
        e.Active = Texte(o, "directoryLineStatus").compare(QLatin1String("Enabled"), Qt::CaseInsensitive) == 0;
        // Without a legalUnit object the lookup falls on an empty one and the name is simply
        // empty.
        e.Nom = Texte(o.value(QLatin1String("legalUnit")).toObject(), "businessName");
        r << e;
    }
    return r;
}

} // namespace zov
