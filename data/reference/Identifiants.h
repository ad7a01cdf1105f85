#pragma once
// The keys of the identifiers a record carries: SIREN and SIRET (Luhn, La
// Poste's digit sum), the French VAT number (its two-digit key), the IBAN
// (its country's length in the ISO 13616 registry, then MOD 97-10) and the
// BIC (ISO 9362:2014). Each check is conservative: a warning names a key
// or a form that is wrong for sure; what the rule cannot judge (another
// country's VAT number, a length that is neither SIREN nor SIRET) passes.
// A warning never stops a save: stored data and imports may hold such values.
#include <QString>
#include <QVector>

namespace zov {

// One warning of a record, under the field its form names `Champ`.
struct TxAvisChamp {
    QString Champ;
    QString Message;
};
using TxAvisChamps = QVector<TxAvisChamp>;

class TxIdentifiants {
public:
    TxIdentifiants() = delete;

    // Without any blank (space, tab, no-break spaces), upper-cased.
    static QString Compacter(const QString& texte);
    // Luhn over a string of digits; false for any other character.
    static bool CleLuhn(const QString& chiffres);

    // 9 digits, Luhn.
    static bool SirenValide(const QString& texte);
    // 14 digits whose first 9 are a valid SIREN; Luhn over the 14, except
    // La Poste's establishments (SIREN 356000000 but its head office), whose
    // digits add up to a multiple of 5.
    static bool SiretValide(const QString& texte);
    // "FR", a two-digit key = (12 + 3 × (SIREN mod 97)) mod 97, then a valid
    // SIREN (Monaco's numbers, "000" then 6 digits, carry no SIREN).
    static bool TvaFrValide(const QString& texte);
    // The length of the IBAN of a country (ISO 3166 code) in the ISO 13616
    // registry; 0 for a country that has none.
    static int LongueurIban(const QString& pays);
    // A country of the registry, its length, letters and digits only, MOD 97-10.
    static bool IbanValide(const QString& texte);
    // 4 letters or digits, 2 letters of country, 2 letters or digits of
    // location, optionally 3 of branch.
    static bool BicValide(const QString& texte);

    // The warning of a field, empty when nothing is wrong for sure (an empty
    // field included).
    // A SIREN (9 digits) or a SIRET (14); another length is not judged.
    static QString AvisSirenOuSiret(const QString& texte);
    // A French VAT number written FR + 11 digits; any other is not judged.
    static QString AvisTva(const QString& texte);
    static QString AvisIban(const QString& texte);
    static QString AvisBic(const QString& texte);
};

} // namespace zov
