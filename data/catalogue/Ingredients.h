#pragma once
// Paint ingredients charged on a sales document: the hours of paint labour of
// each vehicle, less a discount by tiers of hours, plus a supplement and a
// fixed allowance, times an hourly price; the document's sum is held between
// a minimum and a maximum. Pure computation and the text form in which the
// details are stored; the document side gathers the inputs and stores them.
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

namespace zov {

// A real amount to the cent, half away from zero: the sign times the whole
// part of |valeur| x 100 + 0.5 + 0.000005 cents. The tiny margin lifts values
// that floating point left a hair below a half cent (2.675 gives 2.68).
// Every computed amount of a document goes through it. Raises EZov when the
// value is not a finite number or too large for an amount.
Monnaie ArrondiCentime(double valeur);

// The number an invariant text holds ("." as decimal separator, exponent
// accepted); 0 when the text is not a finite number.
double LireReelInvariant(const QString& texte);

struct TxPalierAbattement {
    double HeuresMin = 0; // hours from which the tier applies
    double Taux = 0;      // discount, percent of the hours
};

struct TxReglesIngredients {
    Monnaie PrixHeure;        // ingredient price per hour
    double Supplement = 0;    // percent of the hours after discount
    double PriseEnCharge = 0; // allowance of hours, added once
};

// The computation for one vehicle of a document.
struct TxDetailIngredients {
    QString Cle;          // key of the vehicle on the document
    QString Libelle;      // registration, else designation
    QString CodePeinture; // paint price list, empty when none
    double HeuresBase = 0;
    double TauxAbattement = 0;
    double HeuresAbattement = 0;
    double TauxSupplement = 0;
    double HeuresSupplement = 0;
    double PriseEnCharge = 0;
    double HeuresTotal = 0;
    Monnaie PrixHeure;
    Monnaie Montant; // to the cent

    // The 12 fields joined by "|".
    QString EnTexte() const;
    // Clears the record, then reads one entry; false (record left cleared)
    // unless the text has exactly 12 fields.
    bool DepuisTexte(const QString& texte);
};

enum TxPlafondIngredients { piAucun, piMinimum, piMaximum };

// The paint ingredients of one document.
struct TxIngredientsPiece {
    int32_t Rang = 0; // free footer line carrying the amount: 1 or 2, 0 = none
    bool PlafondsPropres = false; // own ceilings, else the dossier's
    Monnaie PlafondMin; // 0 = none
    Monnaie PlafondMax; // 0 = none
    QString Empreinte;  // inputs of the last computation
    QVector<TxDetailIngredients> Details; // one per vehicle, in their order
    Monnaie MontantCalcule; // sum of the details
    Monnaie Montant;        // after the ceilings: the amount charged
    TxPlafondIngredients Plafond = piAucun;
    bool SansPlace = false; // an amount but both footer lines are taken

    double HeuresBase() const;
    double HeuresTotal() const;
    // The details' texts joined by ";".
    QString DetailEnTexte() const;
    // Replaces Details with the entries read from such a text; unreadable
    // entries (a text cut short) are left out.
    void DetailDepuisTexte(const QString& texte);
};

// Discount percentage for a number of hours: the tier with the highest
// threshold reached (first of equal thresholds wins), 0 for none or H <= 0.
double TauxAbattementPour(double heures, const QVector<TxPalierAbattement>& paliers);

// One vehicle's detail; the three text fields are left to the caller.
TxDetailIngredients DetailIngredientsPour(double heures, const TxReglesIngredients& regles,
                                          const QVector<TxPalierAbattement>& paliers);

// The amount to charge after the ceilings (0 = no ceiling), and which one
// applied. The maximum is tested first.
Monnaie AppliquerPlafonds(Monnaie montant, Monnaie minimum, Monnaie maximum, TxPlafondIngredients& plafond);

} // namespace zov
