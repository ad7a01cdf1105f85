/*
 * Holds what every connector shares whatever its platform: refusing defaults for the e-reporting
 * operations, small computations on the exchanged records, the reading of an error body and the
 * split of a received amount over VAT rates. A connector that leaves an e-reporting operation
 * alone inherits a body that throws the exception built by HorsApi. TexteErreur and
 * RepartirEncaissement depend only on their arguments, and nothing here keeps state between calls.
 */
#include "einvoice/Plateforme.h"

#include "core/FormatNombre.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace zov {

int TxEvenementPlateforme::CodeReforme() const
{
    if (!Code.startsWith(QLatin1String("fr:"), Qt::CaseSensitive))
        return 0;
    bool ok = false;
    // The whole rest must be a number: "fr:212" gives 212, while "fr:212a" fails the conversion
    // and gives 0.
    const int n = Code.mid(3).toInt(&ok);
    if (!ok)
        return 0;
    return (n >= 200 && n <= 213) || n == 220 || n == 501 ? n : 0;
}

Monnaie TxEncaissement::Total() const
{
    Monnaie t;
    for (const TxPartEncaissee& p : Parts)
        t += p.Montant;
    return t;
}

QString TxEncaissement::EnClair() const
{
    QStringList morceaux;
    for (const TxPartEncaissee& p : Parts)
        morceaux << FormaterDecimales(p.Montant, 2) + QStringLiteral(" à ") + FormaterAuPlus(p.Taux, 2) + QStringLiteral(" %");
    return morceaux.join(QStringLiteral(" ; "));
}

Monnaie TxVenteDeclaree::TotalHt() const
{
    Monnaie t;
    for (const TxFeTva& l : Tva)
        t += l.Base;
    return t;
}

Monnaie TxVenteDeclaree::TotalTva() const
{
    Monnaie t;
    for (const TxFeTva& l : Tva)
        t += l.Montant;
    return t;
}

bool TxDeclaration::EstRefusee() const
{
    // Two states count as refused. Any state outside these two and the one of EstAcceptee is
    // neither, so one answer can't be deduced from the other being false.
    return Etat == QLatin1String("ppf:ereporting-ack-error") || Etat == QLatin1String("ppf:ereporting-rejected");
}

bool TxDeclaration::EstAcceptee() const { return Etat == QLatin1String("ppf:ereporting-response-ok"); }

EPlateformeFe TxPlateformeFe::HorsApi(const QString& refuse) const
{
    return EPlateformeFe(QStringLiteral("%1 : %2 ne passe pas par cette API.").arg(Nom(), refuse));
}

namespace {
const QString CEReporting = QStringLiteral("l'e-reporting");
}

void TxPlateformeFe::DeclarerRegimeTva(const QString&, bool) { throw HorsApi(CEReporting); }
QStringList TxPlateformeFe::DeclarerVentes(const QVector<TxVenteDeclaree>&) { throw HorsApi(CEReporting); }
QStringList TxPlateformeFe::DeclarerEncaissements(const QVector<TxEncaissement>&) { throw HorsApi(CEReporting); }
QString TxPlateformeFe::DeclarerVenteInternationale(const TxFacture&) { throw HorsApi(CEReporting); }
QStringList TxPlateformeFe::DeclarerEncaissementsInternationaux(const QVector<TxEncaissementInternational>&)
{
    throw HorsApi(CEReporting);
}
QString TxPlateformeFe::ApercuDeclaration(DateHeure, const QString&) { throw HorsApi(CEReporting); }
QVector<TxDeclaration> TxPlateformeFe::Declarations(int64_t&, bool&) { throw HorsApi(CEReporting); }

namespace {

// A JSON string or number as text; anything else is no text.
QString CommeTexte(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers print without exponent or decimals, so a code 1200 reads "1200". The bound
        // keeps the cast within the range of qint64.
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return QString();
}

} // namespace

QString TexteErreur(const QByteArray& corps)
{
    QString texte;
    QJsonParseError erreur{};
    const QJsonDocument doc = QJsonDocument::fromJson(corps, &erreur);
    if (erreur.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject o = doc.object();
        // The order is the priority: the first name holding a non-blank string or number wins. An
        // object or array under a name yields no text, and the search goes on.
        for (const char* nom : {"message", "detail", "details", "errorMessage", "error_description", "error"}) {
            const QString t = CommeTexte(o.value(QLatin1String(nom)));
            if (!t.trimmed().isEmpty()) {
                texte = t;
                break;
            }
        }
        // The code completes the message, as in "Refused (12)", or stands alone when no name gave
        // a text.
        const QString code = CommeTexte(o.value(QLatin1String("errorCode")));
        if (!code.trimmed().isEmpty())
            texte = texte.isEmpty() ? code : texte + QStringLiteral(" (") + code + u')';
    }
    // A body that is not a JSON object, or holds none of these names, is shown raw, cut to 300
    // characters. An empty body gives an empty text.
    if (texte.trimmed().isEmpty())
        texte = QString::fromUtf8(corps).trimmed().left(300);
    return texte;
}

QString TexteErreur(const QString& corps) { return TexteErreur(corps.toUtf8()); }

// Lines of one rate are first merged into a group weighing base plus VAT; each group but the last
// then gets its rounded share. For 100.00 received on weights 120 (20 %) and 105.5 (5.5 %), the
// first part is 100 x 120 / 225.5 = 53.22 and the last 46.78. An empty breakdown gives no part.
QVector<TxPartEncaissee> RepartirEncaissement(Monnaie montant, const QVector<TxFeTva>& tva)
{
    struct Groupe {
        double Taux;
        double Poids;
    };
    QVector<Groupe> groupes;
    double total = 0;
    for (const TxFeTva& l : tva) {
        const double poids = l.Base.VersDouble() + l.Montant.VersDouble();
        total += poids;
        bool trouve = false;
        for (Groupe& g : groupes)
            if (std::fabs(g.Taux - l.Taux) < 0.0001) {
                g.Poids += poids;
                trouve = true;
                break;
            }
        if (!trouve)
            groupes.append({l.Taux, poids});
    }
    QVector<TxPartEncaissee> parts;
    Monnaie deja;
    for (int i = 0; i < groupes.size(); ++i) {
        TxPartEncaissee p;
        p.Taux = groupes[i].Taux;
        if (i + 1 < groupes.size()) {
            double v = 0;
            // When the weights cancel out there is no proportion to follow: these parts stay at
            // zero and the last one takes the whole amount.
            if (total != 0) {
                const double brut = montant.VersDouble() * groupes[i].Poids / total;
                // Rounds to the cent, halves away from zero. Working on the absolute value makes a
                // refund of -100.00 split as the mirror image of a receipt.
                v = std::trunc(std::fabs(brut) * 100 + 0.5) / 100;
                if (brut < 0)
                    v = -v;
            }
            p.Montant = Monnaie::DepuisDouble(v);
            deja += p.Montant;
        } else {
            // The remainder, not a rounded share: this is what makes the parts add up exactly.
            p.Montant = montant - deja;
        }
        parts.append(p);
    }
    return parts;
}

} // namespace zov
