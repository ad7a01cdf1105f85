#pragma once
// Barcode symbols of the templates: the type named by a zone, its value
// checked and completed (check digits), and the symbol built as a string of
// modules with its bars, its human-readable texts and its quiet zones.
// EAN-13, EAN-8, UPC-A, UPC-E and the 2- and 5-digit add-ons, Interleaved 2
// of 5 (ITF, ITF-6, ITF-14 with bearer bars), Code 39 and Code 128. Nothing
// here raises: a refused value becomes the error text of the result, which
// the drawing prints in the zone instead of the symbol.
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

enum TxTypeCodeBarre : uint8_t {
    tcAucun, tcEan13, tcEan8, tcEan13Plus2, tcEan13Plus5, tcUpcA, tcUpcE, tcItf, tcItf6, tcItf14, tcCode39,
    tcCode128
};

// One dark run. Positions count modules from the start of the left quiet zone.
struct TxBarreCode {
    int32_t Debut = 0;
    int32_t Largeur = 0;
    bool Longue = false;     // guard bars (and UPC-A's outer digits): down into the text band
    bool Complement = false; // add-on bar, under the add-on's text
};

// A human-readable text centred on the modules [Debut, Fin).
struct TxTexteCode {
    QString Texte;
    int32_t Debut = 0;
    int32_t Fin = 0;
    bool Complement = false; // the add-on's text, above its bars
};

struct TxCodeBarre {
    TxTypeCodeBarre TypeCode = tcAucun;
    bool Valide = false;
    QString Erreur; // empty when there was nothing to encode
    QString Donnees; // completed with its check digits
    QString Modules; // "1" dark, "0" light, quiet zones excluded
    int32_t MargeGauche = 0;
    int32_t MargeDroite = 0;
    QVector<TxBarreCode> Barres;
    QVector<TxTexteCode> Textes;
    int32_t Porteur = 0; // bearer bars, in modules

    // Modules with both quiet zones.
    int32_t LargeurTotale() const { return int32_t(Modules.size()) + MargeGauche + MargeDroite; }
};

// "EAN-13", "Code 128"...: the names the designer shows.
QString NomTypeCodeBarre(TxTypeCodeBarre type);
// Accents, case and the characters tab, space, "-", "." and "_" ignored;
// a few other spellings accepted ("EAN", "UPC", "C128"...). An empty name is
// tcAucun.
bool TypeCodeBarreDeNom(const QString& nom, TxTypeCodeBarre& type);
TxCodeBarre CodeBarre(TxTypeCodeBarre type, const QString& valeur);
// An unknown type with a value to encode gives the error
// "Code-barres : type inconnu « … »"; without value, nothing.
TxCodeBarre CodeBarreParNom(const QString& typeNom, const QString& valeur);
inline TxCodeBarre EncoderCodeBarre(const QString& typeNom, const QString& valeur)
{
    return CodeBarreParNom(typeNom, valeur);
}
// Degrees of a zone's orientation: 90 "gauche", 270 "droite", 180 "inversé",
// 0 for anything else.
int32_t AngleOrientation(const QString& orientation);
// The GS1 modulo-10 check digit; -1 for an empty text or one that holds
// anything but digits.
int32_t CleGs1(const QString& chiffres);

} // namespace zov::report
