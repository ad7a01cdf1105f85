#pragma once
// What a sentence names, given with its article: « de » contracts with the
// article the object was given (« du véhicule », « des prix », « de la
// remise », « de l'archive »), never with a word read off its text.
#include <QString>

#include <cstdint>

namespace zov {

enum class TxDeterminant : uint8_t { dLe, dLa, dElide, dLes, dSans, dFormes };

class TxObjet {
public:
    TxObjet() = default;
    static TxObjet Le(const QString& nom);  // « le véhicule », « du véhicule »
    static TxObjet La(const QString& nom);  // « la remise », « de la remise »
    // « l'archive », « de l'archive »; feminin when the noun is (« l'unité »).
    static TxObjet L(const QString& nom, bool feminin = false);
    static TxObjet Les(const QString& nom); // « les prix », « des prix »
    // Without an article: « client » and « de client » (Le changement de
    // client), « ce document », « d'un avoir ».
    static TxObjet Sans(const QString& nom);
    // A noun of the program and its gender: elided before a vowel, accented
    // or not (none of its nouns starts with an h).
    static TxObjet Defini(const QString& nom, bool feminin);
    // Both forms given whole, as a table gives them (a document kind:
    // « l'avoir », « de l'avoir »), and the noun's gender.
    static TxObjet Formes(const QString& texte, const QString& apresDe, bool feminin = false);

    TxDeterminant Determinant() const { return FDeterminant; }
    // The noun without its article (« mode de règlement »).
    const QString& Nom() const { return FNom; }
    bool Feminin() const { return FFeminin; }
    bool EstVide() const { return FNom.isEmpty(); }
    QString Texte() const;   // « le mode de règlement »
    QString EnTete() const;  // « Le mode de règlement », at the head of a sentence
    QString ApresDe() const; // « du mode de règlement »
    // The same object with words after its noun: « le client » then « C1 ».
    TxObjet Suivi(const QString& suite) const;

private:
    TxObjet(TxDeterminant determinant, const QString& nom, bool feminin) : FDeterminant(determinant), FNom(nom), FFeminin(feminin) {}
    TxDeterminant FDeterminant = TxDeterminant::dLe;
    QString FNom;
    bool FFeminin = false;
    QString FApresDe; // arFormes only
};

} // namespace zov
