#pragma once
// Rules about articles that need no database: what an article type code
// implies, the stock valuation codes, the price chain of an article with its
// recomputation after one field is edited, and the dimensions of articles
// sold by surface or volume.
#include "platform/rtl/Monnaie.h"

#include <QString>

#include <cstdint>

namespace zov {

// Article type codes, compared without regard to ASCII letter case; any code
// these rules do not know is a plain stocked article.
bool TypeStockable(const QString& type);     // none of PRESTATION, COMPOSE, TEXTE
bool TypeDimensionne(const QString& type);   // SURFACE or VOLUME
bool TypeAuPoids(const QString& type);       // POIDS
bool TypeACompositions(const QString& type); // NOMENCLATURE or COMPOSE
bool TypeNonSerialise(const QString& type);  // anything but SERIALISE
bool TypeTarifable(const QString& type);     // neither COMPOSE nor TEXTE
bool TypeTexte(const QString& type);         // TEXTE
bool TypeGamme(const QString& type);         // GAMME

// LIFO, FIFO and LOT: the real cost of a sale comes from the stock receipts,
// the cost shown on the article is only an approximation.
bool ValorisationParEntrees(const QString& valorisation);

// The price chain of one article.
struct TxPrixArticle {
    Monnaie DernierPrixAchat;
    Monnaie Pamp;
    QString Valorisation; // DERPA, PAMP, LIFO, FIFO, LOT
    Monnaie Frais;        // added to the purchase cost
    double Coefficient = 0; // reference cost to price excluding tax
    Monnaie PrixRevientRef; // base of the selling price
    Monnaie PrixHt;
    Monnaie PrixTtc;
    double TauxTva = 0; // percent
    // Computed by CalculerDerives.
    Monnaie PrixRevient;
    Monnaie Marge;            // PrixHt - PrixRevientRef
    double MargePourcent = 0; // share of PrixHt, not a mark-up on the cost
    double FraisPourcent = 0; // Frais as a percent of the retained purchase cost

    // Pamp for the valuation PAMP (any case), else the last purchase price.
    Monnaie CoutAchatRetenu() const;
    Monnaie CoutRevientCalcule() const;
    void CalculerDerives();
};

// The field the user changed, for RecalculerPrixArticle.
enum : uint8_t {
    mpAucun = 0,         // VAT rate or nothing of the chain
    mpPrixAchat = 1,     // last purchase price, average cost or valuation
    mpFrais = 2,
    mpFraisPourcent = 3,
    mpPrixRevientRef = 4,
    mpCoefficient = 5,
    mpPrixHt = 6,
    mpPrixTtc = 7,
    mpMarge = 8,
    mpMargePourcent = 9,
};

// A copy of the chain recomputed after the user changed the field the mode
// names. Raises EZov when a price gets beyond what an amount can hold.
TxPrixArticle RecalculerPrixArticle(const TxPrixArticle& prix, uint8_t mode);

// Dimensions of an article sold by surface or volume; a dimension is known
// when it is above 0.
struct TxDimensions {
    double Longueur = 0;
    double Largeur = 0;
    double Epaisseur = 0;

    // Known among length and width, and thickness for a VOLUME.
    int32_t Connues(const QString& type) const;
};

// Length x width for SURFACE, x thickness for VOLUME, when all are known;
// 0 otherwise.
double QuantiteDesDimensions(const QString& type, const TxDimensions& d);

// Solves one dimension so that the dimensions give the quantity; false when
// nothing changed (quantity <= 0, too few known dimensions, not dimensioned).
// With every dimension known, the length is rewritten.
bool DimensionsDepuisQuantite(const QString& type, double quantite, TxDimensions& d);

} // namespace zov
