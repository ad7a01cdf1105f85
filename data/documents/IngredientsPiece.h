#pragma once
// Paint ingredients of sales documents: the dossier's discount tiers of
// paint hours, the refresh of a document's ingredients from its paint labour
// lines (hours per vehicle, the vehicle's paint price list, the ceilings),
// the footer line that charges them, the paint rate of a labour line, and
// their storage (line flags and one row per document).
#include "data/catalogue/Ingredients.h"
#include "data/documents/Ventes.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

struct TxAbattementPeinture {
    int32_t Id = 0; // 0 or less: not stored yet
    double HeuresMin = 0;
    double Taux = 0;
    int32_t VersionLigne = 0;

    void Vider() { *this = TxAbattementPeinture(); }
    bool EstNouveau() const { return Id <= 0; }
};

class TxAbattementsPeinture {
public:
    TxAbattementsPeinture() = delete;

    // By HEURES_MIN.
    static QVector<TxAbattementPeinture> Lister();
    static QVector<TxPalierAbattement> Paliers();
    // Raises EZov when there is none.
    static TxAbattementPeinture Lire(int32_t id);
    static TxAbattementPeinture Nouveau();
    // Another tier starts within 0.005 hours.
    static bool SeuilExiste(double heures, int32_t idEdite);
    // Checks, writes in one transaction, reads the tier back; its id.
    static int32_t Enregistrer(TxAbattementPeinture& abattement);
    static void Supprimer(int32_t id);
};

// The paint price list of one vehicle.
struct TxPeintureDuVehicule {
    QString CodePeinture;
    TxReglesIngredients Regles;
    Monnaie TarifHoraire; // paint labour hourly rate
};

bool IngredientsActifs();
TxReglesIngredients ReglesIngredientsParDefaut();
void PlafondsIngredientsParDefaut(Monnaie& minimum, Monnaie& maximum);
// Empty for an id of 0 or less or a vehicle without a paint price list.
TxPeintureDuVehicule LirePeintureDuVehicule(int32_t idVehicule);
// The defaults, each replaced by the list's value when that is above 0.
TxReglesIngredients FusionnerReglesPeinture(const TxReglesIngredients& defaut, const TxPeintureDuVehicule& peinture);
// The VAT code of the ingredient line, empty when the dossier sets none.
QString CodeTvaIngredients();
QString LibelleIngredients();
bool LigneLibreVide(const TxLigneLibre& ligne);
// What the last computation took: hours per vehicle and own ceilings.
QString EmpreinteIngredients(const TxIngredientsPiece& ingredients, const QStringList& cles,
                             const QVector<double>& heures);
QString PartieHeuresEmpreinte(const QString& empreinte);

// Storage; the writes run inside the caller's transaction.
void ChargerIngredientsPiece(TxPieceVente& piece);
void EnregistrerIngredientsPiece(qint64 idPiece, const TxPieceVente& piece);
void CopierIngredientsPiece(qint64 idSource, qint64 idCible);

} // namespace zov
