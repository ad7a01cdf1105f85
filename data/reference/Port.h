#pragma once
// Bands of a carrier rate grid: what they count, how they are ordered and
// checked. A band runs up to a bound (parcels, weight or net total) or
// stands for one destination postal code. Nothing here reads the database.
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <initializer_list>

namespace zov {

enum TxCalculPort { cpMontant, cpColis, cpPoids, cpCodePostal };

enum TxDefautPort { dpVide, dpPlafondManquant, dpDoublon };

class TxDefautsPort {
public:
    constexpr TxDefautsPort() = default;
    constexpr TxDefautsPort(std::initializer_list<TxDefautPort> l)
    {
        for (TxDefautPort d : l)
            FBits |= Bit(d);
    }
    constexpr bool Contient(TxDefautPort d) const { return FBits & Bit(d); }
    constexpr void Ajouter(TxDefautPort d) { FBits |= Bit(d); }
    constexpr bool EstVide() const { return FBits == 0; }
    constexpr bool operator==(const TxDefautsPort&) const = default;

private:
    static constexpr uint8_t Bit(TxDefautPort d) { return uint8_t(1u << unsigned(d)); }
    uint8_t FBits = 0;
};

struct TxLignePort {
    double Borne = 0;
    QString CodePostal;
    Monnaie Montant;
    double Pourcentage = 0;
    QString CodeGrilleComp;
};

// A grid not computed on postal codes is complete upwards from this bound on.
constexpr double BorneSansLimite = 999999;

// The stored code and the (untranslated) caption of a kind.
QString CodesCalculPort(TxCalculPort k);
QString LibelleCalculPort(TxCalculPort k);
// The kind whose code is the trimmed text, ignoring case; cpMontant otherwise.
TxCalculPort CalculPortDeCode(const QString& code);
bool AvecGrilleComplementaire(TxCalculPort k);
bool AvecTypeTarif(TxCalculPort k);

// Numeric codes first, by value; then the others ignoring case; ties by the
// text itself, so that 01000 and 1000 still have an order. < 0, 0 or > 0.
int ComparerCodesPostaux(const QString& a, const QString& b);

// Stable sort; permutation[i] is the former index of the band now at i.
void TrierLignesPort(QVector<TxLignePort>& lignes, TxCalculPort k, QVector<int>& permutation);
void TrierLignesPort(QVector<TxLignePort>& lignes, TxCalculPort k);
// An earlier band has the same postal code or the same bound.
bool LigneEnDouble(TxCalculPort k, const QVector<TxLignePort>& lignes, int index);
// The same for every band at once, in n log n (a grid of hundreds of bands
// is checked at each change).
QVector<bool> LignesEnDouble(TxCalculPort k, const QVector<TxLignePort>& lignes);
// The bound the band starts from: the greatest lower bound of the others, or 0.
double BornePrecedente(const QVector<TxLignePort>& lignes, int index);
bool LignesRenseignees(TxCalculPort k, const QVector<TxLignePort>& lignes);
bool PlafondManquant(TxCalculPort k, const QVector<TxLignePort>& lignes);
TxDefautsPort DefautsGrille(TxCalculPort k, const QVector<TxLignePort>& lignes);

} // namespace zov
