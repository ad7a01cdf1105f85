/*
 * Plain functions without state: each works from its arguments and returns its result, so they can
 * be called in any order. Reading a key or a quantity tolerates loose typing, while the batch
 * functions work within small tolerances because quantities are doubles.
 */
#include "screens/21-stock/ReglesStock.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <algorithm>
#include <cmath>

namespace zov {

TxCleFicheStock LireCleFicheStock(const QString& cle, bool multiDepot)
{
    TxCleFicheStock r;
    const QString c = Rogner(cle);
    if (c.isEmpty())
        return r;
    if (c.startsWith(QLatin1String("TYPE:"), Qt::CaseInsensitive)) {
        // "TYPE:trfdep:4" gives "TRFDEP": upper case first, then the part before the next colon. A
        // kind not accepted below leaves the default ENTSTK.
        const QString type = Rogner(c.mid(5).toUpper().section(u':', 0, 0));
        if (type == QLatin1String("SORSTK") || (type == QLatin1String("TRFDEP") && multiDepot))
            r.TypePiece = type;
        return r;
    }
    if (c.startsWith(QLatin1String("CORRIGER:"), Qt::CaseInsensitive)) {
        // Text that is not a number converts to 0, which is also the value for no correction.
        r.IdCorrige = Rogner(c.mid(9)).toLongLong();
        return r;
    }
    bool ok = false;
    const qint64 id = c.toLongLong(&ok);
    if (ok && id > 0) {
        r.IdPiece = id;
        r.Nouvelle = false;
    }
    return r;
}

DateHeure DateDuDocument(DateHeure saisie, DateHeure maintenant)
{
    const DateHeure jour = saisie.SansHeure();
    const DateHeure aujourdhui = maintenant.SansHeure();
    if (jour.EstVide() || jour == aujourdhui)
        return maintenant;
    if (jour < aujourdhui)
        return jour + (86399.0 / 86400.0);
    // The difference is the time of day as a fraction: at 18:00 it adds 0.75 of a day.
    return jour + (maintenant - aujourdhui);
}

bool LireQuantite(const QString& texte, double& quantite)
{
    QString t = texte;
    t.remove(u' ');
    // No-break and narrow no-break spaces also group digits, as in text pasted from formatted
    // numbers.
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.replace(u',', u'.');
    if (t.isEmpty()) {
        quantite = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    quantite = v;
    return true;
}

QVector<TxVentilation> ProposerLots(const QVector<TxLotEnStock>& lots, double quantite)
{
    QVector<TxLotEnStock> ordre = lots;
    std::stable_sort(ordre.begin(), ordre.end(), [](const TxLotEnStock& a, const TxLotEnStock& b) {
        // Without this test an empty expiry would be compared as if it were a date.
        if (a.Peremption.EstVide() != b.Peremption.EstVide())
            return !a.Peremption.EstVide();
        return a.Peremption < b.Peremption;
    });
    QVector<TxVentilation> r;
    double reste = quantite;
    for (const TxLotEnStock& l : ordre) {
        // Rounding left by the subtractions must not open one more batch for almost nothing.
        if (reste <= 1e-9)
            break;
        if (l.Restante <= 1e-9)
            continue;
        TxVentilation v;
        v.IdLot = l.IdLot;
        v.NumeroLot = l.NumeroLot;
        v.Peremption = l.Peremption;
        // For 6 with batches of 4 and 10, this takes 4, then 2. If the batches hold less than
        // asked, the split simply totals less.
        v.Quantite = std::min(reste, l.Restante);
        reste -= v.Quantite;
        r << v;
    }
    return r;
}

QString ControlerVentilation(const TxLignePiece& ligne)
{
    if (ligne.IdArticle <= 0 || (!ligne.SuiviLot() && !ligne.Serialise()))
        return {};
    if (std::abs(ligne.QuantiteVentilee() - ligne.Quantite) < 1e-6)
        return {};
    return Format(Traduire(QStringLiteral(
                      "%s : répartissez la quantité entre ses lots ou ses numéros de série (bouton Lots et numéros).")),
                  {ligne.CodeArticle});
}

} // namespace zov
