#pragma once
// Restart of an article's stock at zero, for the article save when stock
// management is switched back on: one stock-taking per depot holding
// physical stock, counted at zero and validated at once, and the
// backorders and reservations of every depot cleared.
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// The stock of an article in one depot before a reset.
struct TxDepotAZero {
    int32_t IdDepot = 0;
    QString CodeDepot;
    double Physique = 0;
    double ReliquatClient = 0;
    double ReliquatFournisseur = 0;
    double Reserve = 0;
};

namespace TxInventaires {

// Depots where one of the four quantities differs from zero.
QVector<TxDepotAZero> DepotsAZero(int32_t idArticle);
// In one transaction (joining the caller's); the number of stock-takings
// validated.
int32_t RepriseAZero(int32_t idArticle, const QString& description);

} // namespace TxInventaires

} // namespace zov
