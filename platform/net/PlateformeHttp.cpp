/*
 * Reports one receipt to the platform as a JSON POST and sorts the outcome into success, refusal
 * or failure. Encaisser builds the body and headers, hands them to Envoyer, and reads the status
 * that comes back. Refusals do not derive from ExReseau, so a caller can catch the two apart and
 * retry only the latter.
 */
#include "platform/net/PlateformeHttp.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zov::net {

namespace {

// "60.00": two decimals, a point, as JSON amounts are read by the platform.
QString MontantJson(Monnaie m)
{
    // Units are hundredths of a centime, rounded half away from zero: 600000 gives 6000 centimes,
    // "60.00", and -50 gives "-0.01".
    const int64_t u = m.Unites();
    const int64_t centimes = (u >= 0 ? u + 50 : u - 50) / 100;
    // The sign is written apart, since -5 centimes divided by 100 is 0 and would lose it.
    const int64_t a = centimes < 0 ? -centimes : centimes;
    return QStringLiteral("%1%2.%3").arg(centimes < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QChar(u'0'));
}

QString MessageDeReponse(const TxReponseHttp& r)
{
    // A body that is not JSON gives a null document, hence an empty message.
    const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
    if (d.isObject()) {
        const QJsonObject o = d.object();
        // The first key holding non-blank text wins; a value that is not a string reads as empty.
        for (const char* cle : {"message", "erreur", "error"}) {
            const QString m = o.value(QLatin1String(cle)).toString().trimmed();
            if (!m.isEmpty())
                return m.left(500);
        }
    }
    return {};
}

} // namespace

TxPlateformeHttp::TxPlateformeHttp(QString adresse, QString jeton, int delaiMs)
    : FAdresse(std::move(adresse)), FJeton(std::move(jeton)), FDelaiMs(delaiMs)
{
    // Encaisser adds its path with a leading slash, so trailing ones would double it.
    while (FAdresse.endsWith(u'/'))
        FAdresse.chop(1);
}

void TxPlateformeHttp::Encaisser(const QString& idPlateforme, Monnaie montant, const QDate& date) const
{
    // Status 0 marks a refusal made here, before anything was sent.
    if (idPlateforme.trimmed().isEmpty())
        throw ExRefusPlateforme(QStringLiteral("La facture n'a pas d'identifiant sur la plateforme."), 0);
    QJsonObject corps;
    // The amount goes as a JSON string, which keeps its two decimals exactly.
    corps.insert(QStringLiteral("montant"), MontantJson(montant));
    corps.insert(QStringLiteral("date"), date.toString(Qt::ISODate));
    TxRequeteHttp q;
    q.Methode = "POST";
    q.Url = FAdresse + QStringLiteral("/factures/") + EncoderSegment(idPlateforme.trimmed()) + QStringLiteral("/encaissements");
    q.EnTetes.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    if (!FJeton.isEmpty())
        q.EnTetes.append(qMakePair(QByteArray("Authorization"), "Bearer " + FJeton.toUtf8()));
    q.Corps = QJsonDocument(corps).toJson(QJsonDocument::Compact);
    q.DelaiMs = FDelaiMs;
    // Transport failures leave from here as ExReseau, unchanged.
    const TxReponseHttp r = Envoyer(q);
    if (r.Reussie())
        return;
    const QString message = MessageDeReponse(r);
    // Only a verdict on the receipt itself is a refusal; a refused token, an
    // unknown route or a throttle keeps the receipt for another try.
    if (r.Statut == 400 || r.Statut == 409 || r.Statut == 422)
        throw ExRefusPlateforme(message.isEmpty() ? QStringLiteral("La plateforme a refusé l'encaissement (HTTP %1).").arg(r.Statut) : message,
                                r.Statut);
    throw ExReseau(QStringLiteral("La plateforme n'a pas pris l'encaissement (HTTP %1)%2").arg(r.Statut).arg(message.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + message));
}

} // namespace zov::net
