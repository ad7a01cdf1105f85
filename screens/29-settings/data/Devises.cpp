/*
 * Builds the parity line of a currency and checks a typed code and rate. The functions keep no
 * state; the checks return an empty string for a valid value.
 */
#include "screens/29-settings/data/Devises.h"

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"

namespace zov {

// The euro is tested before the rate, so its line appears even with a rate of 0. With USD at 1.25,
// the second figure is 100 / 1.25 = 80 euros.
QString LigneDuJourDevise(const QString& code, double cours)
{
    const QString c = Rogner(code).toUpper();
    if (c == QLatin1String("EUR"))
        return Traduire("Devise de référence");
    // Written as a negation so that NaN is refused along with 0 and negative rates.
    if (!(cours > 0))
        return Traduire("Aucun cours applicable aujourd'hui : cette devise ne peut rien convertir.");
    return Traduire("Aujourd'hui : 1 € = %1 %2   ·   100 %2 = %3 €")
        .arg(FormaterAuPlus(cours, 6), c, FormaterDecimales(100.0 / cours, 2));
}

// "usd" passes, since case is not checked; "US", "U5D" and "ÉUR" do not. The code is not looked up
// in a list of currencies.
QString ControleCodeDevise(const QString& code)
{
    const QString c = Rogner(code);
    bool lettres = c.size() == 3;
    for (QChar x : c)
        lettres = lettres && x.isLetter() && x.unicode() < 128;
    return lettres ? QString() : Traduire("Trois lettres : code ISO 4217");
}

QString ControleCoursDevise(double cours)
{
    if (!(cours > 0))
        return Traduire("Strictement positive");
    // Compared on the six decimals the column keeps.
    if (cours > CoursDeviseMaximum + 5e-7)
        return Traduire("Au plus %1").arg(FormaterDecimales(CoursDeviseMaximum, 6));
    return QString();
}

} // namespace zov
