/*
 * Keeps one program-wide currency record and builds on it the display of amounts and the clean-up
 * of typed ones. The number formatters clamp the decimals before handing over to
 * FormaterDecimales, and any sign is appended last. The rate helpers do not use that record:
 * CoursALaDate picks a rate from a list, and its result, 0 included, can go straight into EnEuros.
 */
#include "data/reference/FormatMonnaie.h"
#include "core/FormatNombre.h"
#include "core/Types.h"
#include "platform/rtl/Exception.h"

#include <cmath>

namespace zov {

namespace {

TxMonnaie& Dossier()
{
    // Filled on first use, so readers get a usable currency before DefinirMonnaieDossier is
    // called. That call overwrites this same object, so a reference obtained earlier from
    // MonnaieDossier shows the new values.
    static TxMonnaie m = [] {
        TxMonnaie d;
        d.Vider();
        return d;
    }();
    return m;
}

int Borner(int decimales) { return decimales < 0 ? 0 : decimales > 6 ? 6 : decimales; }

} // namespace

void TxMonnaie::Vider()
{
    Code = QStringLiteral("EUR");
    Symbole = QStringLiteral("€");
    Decimales = 2;
}

QString TxMonnaie::Sigle() const
{
    const QString s = Rogner(Symbole);
    return s.isEmpty() ? Rogner(Code) : s;
}

const TxMonnaie& MonnaieDossier() { return Dossier(); }

void DefinirMonnaieDossier(const TxMonnaie& monnaie) { Dossier() = monnaie; }

QString SymboleMonnaie() { return MonnaieDossier().Sigle(); }

QString MasqueNombre(int decimales)
{
    const int d = Borner(decimales);
    QString m = QStringLiteral("#,##0");
    if (d > 0)
        m += u'.' + QString(d, u'0');
    return m;
}

QString FormaterMontant(Monnaie montant, const TxMonnaie& monnaie)
{
    return FormaterDecimales(montant, Borner(monnaie.Decimales));
}

QString FormaterMontantSymbole(Monnaie montant, const TxMonnaie& monnaie)
{
    const QString sigle = monnaie.Sigle();
    const QString t = FormaterMontant(montant, monnaie);
    return sigle.isEmpty() ? t : t + QChar(u'\u00A0') + sigle;
}

QString FormaterNombre(double valeur, int decimales) { return FormaterDecimales(valeur, Borner(decimales)); }

QString FormaterPourcentage(double valeur, int decimales)
{
    return FormaterNombre(valeur, decimales) + QChar(u'\u00A0') + u'%';
}

QString NettoyerMontantSaisi(const QString& texte)
{
    QString t = texte;
    qsizetype fin = t.size();
    // Trailing blanks go first, otherwise "12,50 € " would not end with the symbol and would keep
    // it.
    while (fin > 0 && t[fin - 1].unicode() <= 0x20)
        --fin;
    t.truncate(fin);
    const QString symbole = SymboleMonnaie();
    if (!symbole.isEmpty() && t.endsWith(symbole, Qt::CaseInsensitive))
        t.chop(symbole.size());
    t.remove(QChar(SeparateurMilliers));
    return Rogner(t);
}

bool EstEuro(const QString& code) { return Rogner(code).compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0; }

double CoursALaDate(const QVector<TxCoursDevise>& cours, DateHeure date)
{
    double valeur = 0;
    DateHeure retenue;
    for (const TxCoursDevise& c : cours) {
        if (c.Date > date)
            continue;
        // The list need not be sorted: for day 25 with entries of days 10, 30 and 20, 10 is taken,
        // 30 skipped, then 20 replaces 10.
        if (valeur == 0 || !(c.Date < retenue)) {
            valeur = c.ValeurEuro;
            retenue = c.Date;
        }
    }
    return valeur;
}

Monnaie EnEuros(Monnaie montant, double valeurEuro)
{
    // Written as a negation so that a NaN rate also returns the amount unchanged.
    if (!(valeurEuro > 0))
        return montant;
    // Works on whole ten-thousandths: 110.0000 at a rate of 1.1 is 1100000 / 1.1, giving 1000000,
    // that is 100.0000.
    const double q = std::nearbyint(double(montant.Unites()) / valeurEuro);
    // 2^63 is exactly representable: anything at or beyond it does not fit.
    if (!std::isfinite(q) || q >= 9223372036854775808.0 || q < -9223372036854775808.0)
        throw Exception(QStringLiteral("Dépassement de capacité d'un montant."));
    return Monnaie::DepuisUnites(int64_t(q));
}

} // namespace zov
