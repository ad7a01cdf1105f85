#pragma once
// Packaging units: how goods come packed (a carton of ten, a bag of 25, a
// pallet), with the stock unit they count in, the content proposed when one
// is added to an article and the weight of the empty packaging.
#include <QString>

#include <cstdint>

namespace zov {

struct TxConditionnement {
    QString Code;
    QString Libelle;
    QString UniteMesure; // empty when none
    double Quantite = 0;
    double Tare = 0;
    bool Actif = false;
    bool Existant = false; // read from or saved to the table: update, not insert

    void Vider();
};

class TxConditionnements {
public:
    TxConditionnements() = delete;

    static TxConditionnement Nouveau();
    // An emptied record (empty Code, Existant false) when no row has the code.
    static TxConditionnement Lire(const QString& code);
    static bool Existe(const QString& code);
    // Articles carrying the unit: its deletion is refused while above 0.
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxConditionnement& conditionnement);
    static void Supprimer(const QString& code);
};

} // namespace zov
