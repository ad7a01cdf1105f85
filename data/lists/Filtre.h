#pragma once
// The filter language of list columns: what the user types in a column's
// filter cell becomes one SQL condition with "?" markers and its values.
// Text that fits no form of the column's kind is not recognised and filters
// nothing; it never raises.
#include "core/LitteralSql.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariantList>

namespace zov {

struct TxFiltreTraduit {
    QString Sql; // the column's name where the forms say %s
    QVariantList Valeurs;
    bool Reconnu = false;
};

// Texts travel as VARCHAR(255): a longer value (counted in characters, as
// the engine counts) is refused by the list before it is bound.
inline constexpr int LongueurMaxTexteFiltre = 255;

TxFiltreTraduit TraduireFiltre(const QString& colonne, const QString& texte, TxTypeColonne type);
// Why a date column's filter text is refused (empty when it reads): a form
// that is no date (« 32/13/2026 », « 30/02/2026 ») or none of the forms. A
// list refuses it where it was typed rather than matching nothing.
QString RefusFiltre(const QString& texte, TxTypeColonne type);
// The help lines of a column kind, joined by CR LF.
QString AideFiltre(TxTypeColonne type);

// Test seams: the day taken as today (an invalid date restores the clock's)
// and the locale whose month names and casing dates understand (the
// default locale when never set).
void DefinirAujourdhuiFiltre(const QDate& jour);
void DefinirLocaleFiltre(const QLocale& locale);

// Internal steps, public for their tests.
QString EchapperMotif(const QString& texte);
// A number written with "," or "." as decimal separator; false otherwise.
bool LireNombreFiltre(const QString& texte, double& valeur);
QString NormaliserMot(const QString& mot);
int NumeroMois(const QString& mot);

} // namespace zov
