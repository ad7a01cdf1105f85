#pragma once
// Commission rules: a scale ("barème") and its lines, the check of a scale
// before it is saved, the line that takes each sale, and the commission of a
// representative's sales. Pure functions: no database, nothing shown, no
// exception.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

enum TxCalculeSur { csuFactures, csuCommandes };
enum TxModeCommission { mcoGlobalite, mcoTranche };
enum TxGrandeurCommission { gcoCa, gcoMarge, gcoPctMarge, gcoRemise };
enum TxTypeLigneBareme { tlbGeneral, tlbFamille, tlbArticle };

// Stored codes; an empty or unknown text gives the first value.
TxCalculeSur CalculeSurDeCode(const QString& texte);
TxModeCommission ModeCommissionDeCode(const QString& texte);
TxGrandeurCommission GrandeurCommissionDeCode(const QString& texte);
TxTypeLigneBareme TypeLigneBaremeDeCode(const QString& texte);
QString CodeCalculeSur(TxCalculeSur v);
QString CodeModeCommission(TxModeCommission v);
QString CodeGrandeurCommission(TxGrandeurCommission v);
QString CodeTypeLigneBareme(TxTypeLigneBareme v);

// To the cent, half away from zero (1.005 gives 1.01).
Monnaie ArrondiCommission(double x);

inline constexpr int NbLignesBaremeMax = 200;

struct TxLigneBareme {
    TxTypeLigneBareme TypeLigne = tlbGeneral;
    QString Famille;
    int32_t IdArticle = 0;
    QString CodeArticle; // display only
    double De = 0;
    double A = 0; // 0: no ceiling
    double Taux = 0; // percent
    Monnaie Fixe;
    DateHeure Debut; // 0: open
    DateHeure Fin;   // 0: open

    bool ValideLe(DateHeure jour) const;
    bool MemeCible(const TxLigneBareme& autre) const;
};

struct TxVenteCommission {
    DateHeure Jour;
    int32_t IdArticle = 0;
    QStringList Familles; // own family first, then its parents
    double Ca = 0;
    double Marge = 0;
    double Brut = 0;
};

struct TxBareme {
    QString Code;
    QString Libelle;
    TxCalculeSur CalculeSur = csuFactures;
    TxModeCommission Mode = mcoGlobalite;
    TxGrandeurCommission Bornes = gcoCa;
    TxGrandeurCommission Base = gcoCa;
    bool SousFamilles = false;
    QVector<TxLigneBareme> Lignes;
    bool Existant = false;

    // code 0 and line -1 when the scale passes; else the first failure's
    // code (1 to 11) and the failing line's index.
    bool Verifier(uint8_t& code, int& ligne) const;
    // The article or family line that takes the sale, -1 when none.
    int LigneDeVente(const TxVenteCommission& vente) const;
};

struct TxPartCommission {
    int Ligne = 0;
    double Valeur = 0;
    double Base = 0;
    double Taux = 0;
    Monnaie Fixe;
    double Montant = 0; // not rounded
};

struct TxResultatCommission {
    QVector<TxPartCommission> Parts;
    double Ca = 0;
    double Marge = 0;
    double Brut = 0;
    Monnaie Total;
};

double ValeurGrandeur(TxGrandeurCommission grandeur, double ca, double marge, double brut);
TxResultatCommission CalculerCommission(const TxBareme& bareme, const QVector<TxVenteCommission>& ventes);

} // namespace zov
