/*
 * Turns a number of hours into an ingredients amount, and writes the details of a document to text
 * and back. DetailIngredientsPour picks the rebate rate, adds supplement and fixed hours, then
 * prices and rounds the total; AppliquerPlafonds is a separate step left to the caller. In the
 * text, '|' parts the fields of a detail and ';' the details.
 */
#include "data/catalogue/Ingredients.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// A Monnaie holds at most 2^63 - 1 ten-thousandths: about 9.22e16 cents.
constexpr double CentimesMax = 9.2e16;

// Fifteen digits hide binary noise: 0.1 + 0.2 is written 0.3. The decimal sign is a point in every
// locale, as LireReelInvariant expects.
QString TexteReel(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(v, 'g', 15);
}

// A separator inside a label would shift the fields and make DepuisTexte refuse the detail.
QString SansSeparateurs(QString t)
{
    t.replace(u'|', u' ');
    t.replace(u';', u' ');
    return t;
}

// Stored texts are read back to the nearest ten-thousandth, halves to even;
// a value no amount can hold reads as 0, like any other unreadable field.
Monnaie MonnaieLue(const QString& texte)
{
    const double x = std::nearbyint(LireReelInvariant(texte) * 10000.0);
    // Written as a negation so that NaN is caught too; the bound keeps the cast within int64_t.
    if (!(std::fabs(x) < 9.2e18))
        return Monnaie();
    return Monnaie::DepuisUnites(int64_t(x));
}

} // namespace

Monnaie ArrondiCentime(double valeur)
{
    if (!std::isfinite(valeur))
        throw EZov(Traduire(QStringLiteral("Montant incalculable : le résultat n'est pas un nombre.")));
    // Halves go away from zero. The small addition makes up for binary error: 1.005 * 100 falls
    // just under 100.5, yet gives 101 cents, and -1.005 gives -101.
    const double a = std::fabs(valeur) * 100.0 + 0.5 + 0.000005;
    if (a >= CentimesMax)
        throw EZov(Format(Traduire(QStringLiteral("Montant trop grand pour être calculé : %s.")),
                          {QString::number(valeur, 'g', 15)}));
    int64_t centimes = int64_t(a); // truncation toward zero
    if (valeur < 0)
        centimes = -centimes;
    // One cent is 100 units of a ten-thousandth.
    return Monnaie::DepuisUnites(centimes * 100);
}

// Unreadable or infinite text gives 0, and so does "12,5", since only a point is accepted.
double LireReelInvariant(const QString& texte)
{
    bool ok = false;
    const double v = texte.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString TxDetailIngredients::EnTexte() const
{
    const QStringList champs = {
        SansSeparateurs(Cle),
        SansSeparateurs(Libelle),
        SansSeparateurs(CodePeinture),
        TexteReel(HeuresBase),
        TexteReel(TauxAbattement),
        TexteReel(HeuresAbattement),
        TexteReel(TauxSupplement),
        TexteReel(HeuresSupplement),
        TexteReel(PriseEnCharge),
        TexteReel(HeuresTotal),
        PrixHeure.Texte(),
        Montant.Texte(),
    };
    return champs.join(u'|');
}

// The record is cleared first, so a text without exactly twelve fields leaves it blank and returns
// false.
bool TxDetailIngredients::DepuisTexte(const QString& texte)
{
    *this = TxDetailIngredients();
    const QStringList p = texte.split(u'|', Qt::KeepEmptyParts);
    if (p.size() != 12)
        return false;
    Cle = p[0];
    Libelle = p[1];
    CodePeinture = p[2];
    HeuresBase = LireReelInvariant(p[3]);
    TauxAbattement = LireReelInvariant(p[4]);
    HeuresAbattement = LireReelInvariant(p[5]);
    TauxSupplement = LireReelInvariant(p[6]);
    HeuresSupplement = LireReelInvariant(p[7]);
    PriseEnCharge = LireReelInvariant(p[8]);
    HeuresTotal = LireReelInvariant(p[9]);
    PrixHeure = MonnaieLue(p[10]);
    Montant = MonnaieLue(p[11]);
    return true;
}

double TxIngredientsPiece::HeuresBase() const
{
    double h = 0;
    for (const auto& d : Details)
        h += d.HeuresBase;
    return h;
}

double TxIngredientsPiece::HeuresTotal() const
{
    double h = 0;
    for (const auto& d : Details)
        h += d.HeuresTotal;
    return h;
}

QString TxIngredientsPiece::DetailEnTexte() const
{
    QStringList t;
    t.reserve(Details.size());
    for (const auto& d : Details)
        t << d.EnTexte();
    return t.join(u';');
}

// Replaces the whole list; a malformed piece is skipped and the others are kept.
void TxIngredientsPiece::DetailDepuisTexte(const QString& texte)
{
    Details.clear();
    if (texte.trimmed().isEmpty())
        return;
    for (const QString& morceau : texte.split(u';', Qt::KeepEmptyParts)) {
        TxDetailIngredients d;
        if (d.DepuisTexte(morceau))
            Details << d;
    }
}

double TauxAbattementPour(double heures, const QVector<TxPalierAbattement>& paliers)
{
    if (heures <= 0)
        return 0;
    // Starts below 0 so that a tier from 0 hours can be chosen. The tiers may come in any order:
    // with 0, 10 and 20 hours, 12 hours takes the tier of 10. Of two equal thresholds the first
    // wins.
    double seuil = -1;
    double taux = 0;
    for (const auto& p : paliers) {
        if (p.HeuresMin <= heures + 0.000005 && p.HeuresMin > seuil) {
            seuil = p.HeuresMin;
            taux = p.Taux;
        }
    }
    return taux;
}

TxDetailIngredients DetailIngredientsPour(double heures, const TxReglesIngredients& regles,
                                          const QVector<TxPalierAbattement>& paliers)
{
    TxDetailIngredients d;
    if (heures <= 0)
        return d;
    d.HeuresBase = heures;
    d.TauxAbattement = TauxAbattementPour(heures, paliers);
    // The order matters: the supplement applies to what the rebate leaves, and the fixed hours
    // escape both rates. For 10 h, 5 % rebate, 10 % supplement and 1 h fixed: 9.5 + 0.95 + 1 =
    // 11.45 h, or 229.00 at 20.00 an hour.
    d.HeuresAbattement = heures * d.TauxAbattement / 100.0;
    const double reste = heures - d.HeuresAbattement;
    d.TauxSupplement = std::max(0.0, regles.Supplement);
    d.HeuresSupplement = reste * d.TauxSupplement / 100.0;
    d.PriseEnCharge = std::max(0.0, regles.PriseEnCharge);
    d.HeuresTotal = reste + d.HeuresSupplement + d.PriseEnCharge;
    d.PrixHeure = regles.PrixHeure;
    d.Montant = ArrondiCentime(d.HeuresTotal * d.PrixHeure.VersDouble());
    return d;
}

Monnaie AppliquerPlafonds(Monnaie montant, Monnaie minimum, Monnaie maximum, TxPlafondIngredients& plafond)
{
    plafond = piAucun;
    // A zero or negative amount is returned as it is, so the minimum never creates a charge from
    // nothing.
    if (montant <= Monnaie())
        return montant;
    // A limit of 0 means no limit. The maximum is tested first and wins for an amount above it,
    // even if the minimum is higher still.
    if (maximum > Monnaie() && montant > maximum) {
        plafond = piMaximum;
        return maximum;
    }
    if (minimum > Monnaie() && montant < minimum) {
        plafond = piMinimum;
        return minimum;
    }
    return montant;
}

} // namespace zov
