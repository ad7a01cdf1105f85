#pragma once
// Dates and times as the program stores them: days since 1899-12-30 with the
// time of day as the fraction; 0 means "not set".
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <compare>

namespace zov {

class DateHeure {
public:
    constexpr DateHeure() = default;
    explicit constexpr DateHeure(double jours) : FJours(jours) {}

    static DateHeure Depuis(const QDate& d);      // invalid date gives 0
    static DateHeure Depuis(const QDateTime& dt); // local time as it reads
    static DateHeure Depuis(int annee, int mois, int jour, int heure = 0, int minute = 0,
                            int seconde = 0, int milli = 0);
    static DateHeure Maintenant();
    static DateHeure Aujourdhui();

    constexpr double Jours() const { return FJours; }
    constexpr bool EstVide() const { return FJours == 0; }
    QDate VersDate() const;          // invalid when not set
    QDateTime VersDateHeure() const; // to the millisecond; invalid when not set
    QTime Heure() const;
    DateHeure SansHeure() const;
    bool AUneHeure() const;
    int Annee() const;

    DateHeure operator+(double jours) const { return DateHeure(FJours + jours); }
    DateHeure operator-(double jours) const { return DateHeure(FJours - jours); }
    double operator-(DateHeure b) const { return FJours - b.FJours; }
    constexpr auto operator<=>(const DateHeure&) const = default;

private:
    double FJours = 0;
};

// The French name of a month, 1 to 12 (« janvier » … « décembre »), the one
// table of them: files and the report language write it as it is, a screen
// through Traduire (NomMois). Empty for any other number.
QString MoisEnFrancais(int mois);

} // namespace zov

Q_DECLARE_METATYPE(zov::DateHeure)
