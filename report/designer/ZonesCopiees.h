#pragma once
// Zones carried as plain text from one designer to another (the same
// template, another one, another running copy of the program): a header
// line, then each zone as the template writer writes it, after the number
// of the block it came from. The window puts the text on the clipboard.
#include "report/designer/Concepteur.h"

#include <QString>
#include <QVector>

#include <memory>
#include <vector>

namespace zov::report {

inline constexpr const char* EnteteZonesCopiees = "; Zov Report zones 1";

// A zone read back, owned until a paste hands it to a block.
struct TxZoneCopiee {
    int32_t Rang = 0; // block number in the template it was copied from, from 1
    std::unique_ptr<TxZone> Zone;
};
using TxZonesCopiees = std::vector<TxZoneCopiee>;

struct TxLigneCopiee {
    QString Texte;
    QString Fin; // CR LF, CR, LF, or empty for a last line without one
};

struct TxDebutLigne {
    int32_t Bloc = 0;
    QString Reste; // from the blank after the digits
    bool Formule = false;
};

// The zone's lines in the template format, each ended by LF, with its font
// and size always written.
QString TexteZone(const TxZone& zone);
// Empty without template or without designated zone.
QString TexteZones(const TxModele* modele, const TxRefsZones& refs);
// Empty when the text is not a usable exchange text; never raises.
TxZonesCopiees LireZonesCopiees(const QString& texte);
QVector<TxLigneCopiee> DecouperLignes(const QString& texte);
bool LireDebutLigne(const QString& ligne, TxDebutLigne& debut);

} // namespace zov::report
