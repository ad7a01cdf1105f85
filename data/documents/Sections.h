#pragma once
// Vehicle sections of a sales document's lines: with several vehicles, each
// opens its section with a title line naming it, and the lines below a
// title belong to that vehicle. Which vehicle a line belongs to, the titles
// rebuilt when vehicles come and go, and the stored attachments of lines.
#include "data/documents/Ventes.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace zov {

// The stored attachment of one line.
struct TxRattachement {
    int32_t IdVehicule = 0; // stored id of the document vehicle
    bool Titre = false;
};

// Identity of a vehicle on its document: "V" and the file id, else "P" and
// the registration key, else "N" and the VIN.
QString CleVehicule(const TxVehiculeDePiece& v);
// Registration (else VIN), then "  -  " and make and model.
QString DesignationVehicule(const TxVehiculeDePiece& v);
// The mileage ("12 500 km"), else the hours ("350,5 h"), else empty.
QString ReleveVehicule(const TxVehiculeDePiece& v);
// The designation and the reading, joined by ", ".
QString TexteImprimeVehicule(const TxVehiculeDePiece& v);

bool LigneBlancheHorsSection(const TxLigneVente& ligne);
QString LibelleSection(const TxVehiculeDePiece& v);
// 1, or 2 when sections start with the second vehicle.
int32_t SeuilSections();
bool TrouverVehicule(const QVector<TxVehiculeDePiece>& vehicules, const QString& cle, TxVehiculeDePiece& vehicule);
QVector<TxPlaceSection> PlacesSections(const QVector<TxLigneVente>& lignes);
void RenommerSection(QVector<TxLigneVente>& lignes, const QString& ancienne, const QString& nouvelle);

// Inside the saving transaction; the stored vehicles come in the order and
// number of the document's, each with its stored id. Writes nothing when
// they do not match.
void EnregistrerSections(qint64 idPiece, const TxPieceVente& piece, const QVector<TxVehiculeDePiece>& stockes);
// Target lines and vehicles are matched to the source's by their order.
void CopierSections(qint64 idSource, qint64 idCible);

} // namespace zov
