#pragma once
// The money of the open dossier and the display of amounts, numbers and
// percentages in the program's number format (core/FormatNombre.h), with the
// cleaning of a typed amount and the currency rate helpers. Nothing here
// touches the database.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxMonnaie {
    QString Code;    // "EUR"
    QString Symbole; // may be empty
    int32_t Decimales = 0;

    // The default money: "EUR", "€", 2 decimals.
    void Vider();
    // The trimmed symbol, else the trimmed code, else empty.
    QString Sigle() const;
};

// The money of the open dossier: the default until a dossier's money is
// loaded at login. Main thread.
const TxMonnaie& MonnaieDossier();
void DefinirMonnaieDossier(const TxMonnaie& monnaie);

// Sigle of the dossier's money.
QString SymboleMonnaie();

// "#,##0" then, above 0 decimals (clamped to 0..6), "." and as many "0".
QString MasqueNombre(int decimales);

QString FormaterMontant(Monnaie montant, const TxMonnaie& monnaie = MonnaieDossier());
// The amount, a no-break space and the Sigle (the amount alone without one).
QString FormaterMontantSymbole(Monnaie montant, const TxMonnaie& monnaie = MonnaieDossier());
QString FormaterNombre(double valeur, int decimales);
// valeur is already in percent (20 is twenty per cent).
QString FormaterPourcentage(double valeur, int decimales);

// A typed amount made ready for number parsing: trailing blanks and the
// dossier's symbol at the end dropped, no-break spaces removed, trimmed.
QString NettoyerMontantSaisi(const QString& texte);

struct TxCoursDevise {
    DateHeure Date;
    double ValeurEuro = 0; // one euro in the currency
};

bool EstEuro(const QString& code);
// The most recent rate on or before the date (the later entry among equal
// dates); 0 when none.
double CoursALaDate(const QVector<TxCoursDevise>& cours, DateHeure date);
// The amount in euros (ties to even on the ten-thousandths); unchanged
// when the rate is not above 0.
Monnaie EnEuros(Monnaie montant, double valeurEuro);

} // namespace zov
