#pragma once
// Sections of a sample set that lay the structure the catalogue and the
// documents lean on: depots, variant ranges, representatives, carriers,
// families, suppliers and customers.
#include "maintenance/LectureJeu.h"

#include <QJsonObject>
#include <QString>

namespace zov {

struct TxAdresseTiers;
struct TxContactTiers;

class TxTiersExemple {
public:
    TxTiersExemple() = delete;

    static void PoserDepots(const QJsonObject& jeu);
    static void PoserGammes(const QJsonObject& jeu);
    static void PoserRepresentants(const QJsonObject& jeu); // and the carriers
    static void PoserFamilles(const QJsonObject& jeu);
    static void PoserTiers(const QJsonObject& jeu); // suppliers, then customers

    static void LireAdresse(TxAdresseTiers& adresse, const QJsonObject& o);
    static TxContactTiers LireContact(const QJsonObject& o);
    // The root, then the code upper-cased with only A-Z and 0-9 kept, cut
    // to the dossier's account length of third parties.
    static QString CompteTiers(const QString& racine, const QString& code);
};

} // namespace zov
