#pragma once
// Bulk price update: the lines a request would change (one per article for
// the article prices, one per price line or quantity tier for a price type)
// with their new values, prepared without writing, then written all in one
// transaction or not at all.
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

enum TxCibleMaj : uint8_t { cjPrixBaseHt, cjPrixBaseTtc, cjPrixAchat, cjRevientRef, cjCoefficient, cjTarif };
enum TxActionMaj : uint8_t { ajPourcent, ajMultiplier, ajAjouter, ajFixer, ajRevient };

struct TxDemandeMaj {
    TxCibleMaj Cible = cjPrixBaseHt;
    QString TypeTarif; // price-type code, for cjTarif
    QString Famille;   // empty: every family
    QString Recherche; // in the code or the label; empty: everything
    bool ActifsSeulement = true;
    TxActionMaj Action = ajPourcent;
    double Valeur = 0; // a coefficient is given plain (1.6)
    QString Arrondi;   // rounding-policy code; empty: the price decimals only

    void Vider() { *this = TxDemandeMaj(); }
};

struct TxLigneMaj {
    int32_t IdArticle = 0;
    QString Code;
    QString Libelle;
    QString Gamme;  // combination label of a price line
    QString Nature; // BASE_HT, BASE_TTC, ACHAT, REVIENT, COEF, TARIF, PALIER
    int32_t IdTarif = 0;
    double Borne = 0; // quantity of a tier
    // Amounts; for COEF the coefficient in ten-thousandths (1.6 is 16000).
    Monnaie Actuel;
    Monnaie Nouveau;
    bool Ttc = false;
    Monnaie PrixBaseHt;
    Monnaie PrixRevientRef; // the cost the prices are based on
    double Coefficient = 0; // the article's, plain
    double TauxTva = 0;     // percent

    bool Change() const;
    // In percent of the current value; 0 when it is 0.
    double Ecart() const;
};

QString LibelleCibleMaj(TxCibleMaj cible);
QString LibelleActionMaj(TxActionMaj action);
// Another code is returned unchanged.
QString LibelleNatureMaj(const QString& nature);

// The progress of Appliquer: position (from 1) and count of lines.
using TxProgresMaj = std::function<void(int32_t, int32_t)>;

class TxMajTarifs {
public:
    TxMajTarifs() = delete;

    // Reads only. Raises EZov for a new value beyond what an amount holds;
    // database errors propagate.
    static QVector<TxLigneMaj> Preparer(const TxDemandeMaj& demande);
    // Writes the lines that change, in one transaction (any failure leaves
    // nothing written); the number of rows written.
    static int32_t Appliquer(const QVector<TxLigneMaj>& lignes, const TxProgresMaj& progres = {});
};

} // namespace zov
