#pragma once
// Amounts of money: a 64-bit fixed-point decimal with four places, so that
// sums and differences are exact (no binary floating point).
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace zov {

class Monnaie {
public:
    static constexpr int64_t Echelle = 10000; // units per whole

    constexpr Monnaie() = default;
    // A whole number of money units (12 gives 12.0000).
    constexpr Monnaie(int entier) : FUnites(int64_t(entier) * Echelle) {}

    static constexpr Monnaie DepuisUnites(int64_t dixMilliemes)
    {
        Monnaie m;
        m.FUnites = dixMilliemes;
        return m;
    }
    static Monnaie DepuisEntier(int64_t entier); // raises on overflow
    // Rounded half away from zero to four places.
    static Monnaie DepuisDouble(double valeur);
    // Value stored with a decimal scale (NUMERIC): valeur x 10^echelle,
    // echelle <= 0; places beyond four are rounded half away from zero.
    static Monnaie DepuisEchelle(int64_t valeur, int echelle);
    // Invariant decimal text ("-12.5", "3"); false when it is not a number
    // or has more than four places that are not zeros.
    static bool Lire(const QString& texte, Monnaie& resultat);

    constexpr int64_t Unites() const { return FUnites; }
    double VersDouble() const { return double(FUnites) / double(Echelle); }
    // The value at a scale (echelle <= 0), rounded half away from zero.
    int64_t VersEchelle(int echelle) const;
    // Invariant text without trailing zeros: "12.5", "-0.0001", "3".
    QString Texte() const;
    bool EstNul() const { return FUnites == 0; }

    Monnaie operator-() const; // raises on overflow, as the other operations
    Monnaie operator+(Monnaie b) const;
    Monnaie operator-(Monnaie b) const;
    Monnaie& operator+=(Monnaie b) { return *this = *this + b; }
    Monnaie& operator-=(Monnaie b) { return *this = *this - b; }
    // Product and quotient are rounded half away from zero to four places.
    Monnaie operator*(Monnaie b) const;
    Monnaie operator*(int64_t n) const;
    Monnaie operator/(Monnaie b) const; // raises on division by zero
    Monnaie operator/(int64_t n) const;

    constexpr auto operator<=>(const Monnaie&) const = default;

private:
    int64_t FUnites = 0;
};

} // namespace zov

Q_DECLARE_METATYPE(zov::Monnaie)
