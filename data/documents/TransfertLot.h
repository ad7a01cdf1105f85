#pragma once
// Many stored documents of one kind turned at once into one target kind:
// the month's delivery notes into invoices, orders into notes, receiving
// slips into a supplier invoice. Sources of one customer whose conditions
// agree may be gathered into one target; a supplier invoice may deduct the
// supplier's open goods returns. The dry run reads only; the run itself
// handles each group as one unit (settling, replaced drafts, the save and
// the settling of absorbed returns) and never stops at a failed group.
#include "data/documents/TransformationPiece.h"
#include "data/documents/Ventes.h"
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

// One source to transfer.
struct TxDemandeTransfert {
    qint64 IdOrigine = 0;
    QVector<TxChoixTransformation> Choix; // empty: all that remains
};

// What became of one request, in the order of the requests.
struct TxResultatTransfert {
    qint64 IdOrigine = 0;
    QString NumeroOrigine;
    qint64 IdPiece = 0; // the saved target, 0 when none
    QString NumeroPiece;
    bool Regroupee = false; // the target gathers several sources
    QString Erreur;         // empty when none
    bool Prete = false;     // a target draft could be built
    // Position of the request heading this source's group (its own when it
    // heads it or is alone); -1 without grouping or when it cannot group.
    int32_t Groupe = -1;
    QString MotifSeule; // why it stays alone
    QString Brouillons; // drafts already issued for the target family, " ; "
    // Set when the target was dated today to keep its series in date order.
    QString Avis;
};

// One request once prepared.
struct TxPrepareTransfert {
    TxPieceVente Origine; // header of the source: kind, number, date, origin
    TxPieceVente Piece;   // the target draft built from it
    QVector<qint64> Solder;
    bool Prete = false;
    int32_t Groupe = -1;
    QVector<qint64> BrouillonsAEffacer;
    QVector<qint64> Desolder;
    QString CleFacturation; // "C" and the order id for one invoice per order
};

// A supplier return whose lines are settled once the invoice is saved.
struct TxRenvoiASolder {
    qint64 IdRenvoi = 0;
    QVector<qint64> Lignes;
};

// What the vehicle file brings to a grouped target: every member's vehicles
// and planned work without duplicates. Set at start-up with the vehicle file.
struct TxAppuisFusionTransfert {
    std::function<void(QVector<TxVehiculeDePiece>& cible, const QVector<TxVehiculeDePiece>& source)>
        FusionnerVehicules;
    std::function<void(QVector<TxTravailDePiece>& cible, const QVector<TxTravailDePiece>& source)> FusionnerTravaux;
};

namespace TxPiecesVente {

void DefinirAppuisFusionTransfert(const TxAppuisFusionTransfert& appuis);


// The dry run shown before the user confirms; writes nothing.
QVector<TxResultatTransfert> PreparerTransferts(const QVector<TxDemandeTransfert>& demandes, const QString& cible,
                                                bool regrouper, bool remplacerBrouillons);
// `date` is the delivery date of delivery and return notes; `brouillon`
// keeps every target a draft; `progression` (may be empty) gets the number
// of sources dealt with and the number of requests.
QVector<TxResultatTransfert> Transferer(const QVector<TxDemandeTransfert>& demandes, const QString& cible,
                                        DateHeure date, bool brouillon, bool regrouper,
                                        const std::function<void(int, int)>& progression, bool remplacerBrouillons,
                                        bool deduireRenvois);
// Shared by both: one prepared record and one result per request.
void PreparerDemandes(const QVector<TxDemandeTransfert>& demandes, const QString& cible, bool regrouper,
                      bool remplacerBrouillons, QVector<TxPrepareTransfert>& prepares,
                      QVector<TxResultatTransfert>& resultats);
// The commercial conditions of a draft as one text: drafts of equal keys
// may share a target.
QString CleConditions(const TxPieceVente& piece);

} // namespace TxPiecesVente
} // namespace zov
