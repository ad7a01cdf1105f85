#pragma once
// Sections of a sample set for the workshop, paint, vehicles, catalogue,
// prices and stock.
#include "maintenance/LectureJeu.h"
#include "platform/rtl/DateHeure.h"

#include <QJsonObject>

namespace zov {

class TxCatalogueExemple {
public:
    TxCatalogueExemple() = delete;

    static void PoserTarifsPeinture(const QJsonObject& jeu); // and the discount tiers
    static void PoserAteliers(const QJsonObject& jeu);
    static void PoserVehicules(const QJsonObject& jeu);
    static void PoserArticles(const QJsonObject& jeu);
    static void PoserExceptionsTarif(const QJsonObject& jeu);
    static void PoserStock(const QJsonObject& jeu);

    // "AAAA-MM-JJ" of exactly ten characters; no date for another length.
    static DateHeure DateMec(const QString& texte);
    // The price with VAT, rounded to the cent, ties to the even cent.
    static Monnaie PrixTtc(Monnaie ht, double taux);
};

} // namespace zov
