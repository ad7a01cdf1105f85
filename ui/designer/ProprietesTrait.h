#pragma once
// The stroke of one line or frame: thickness in four steps, double stroke,
// rounded corners (frames) and ink among 16 named colours. Validating
// applies only what changed, each change its own undo step.
#include "report/designer/Concepteur.h"

#include <QString>

#include <cstdint>

class QPainter;
class QRect;

namespace zov {

struct TxReglagesTrait {
    bool EstCadre = false;
    uint8_t Pas = 0;
    bool DoubleTrait = false;
    bool Arrondi = false;
    int32_t Couleur = 0;
    bool operator==(const TxReglagesTrait&) const = default;
};

struct TxCouleurTrait {
    const char* Nom;
    int32_t Rgb;
};
inline constexpr int NombreCouleursTrait = 16;

double EpaisseurDePas(int32_t pas);
QString LibellePas(int32_t pas);
// The nearest step; 0 or less counts as a new zone's 0.3 mm; ties go low.
int32_t PasDEpaisseur(double epaisseur);
TxReglagesTrait ReglagesDeZone(const report::TxZone* zone);
int32_t IndiceCouleur(int32_t couleur);
// "Autre (00FF80)".
QString LibelleAutreCouleur(int32_t couleur);
// The given lines and frames, then every piece of a linked frame.
report::TxRefsZones ZonesDuTrait(const report::TxConcepteur* concepteur, const report::TxRefsZones& refs);
bool DefinirEpaisseur(report::TxConcepteur* concepteur, const report::TxRefsZones& refs, double epaisseur);
// The number of changes made.
int32_t AppliquerReglagesTrait(report::TxConcepteur* concepteur, report::TxRefZone ref, const TxReglagesTrait& nouveaux);

class TFProprietesTrait {
public:
    TFProprietesTrait() = delete;
    // Modal; true when at least one change reached the model.
    static bool Modifier(report::TxConcepteur* concepteur, report::TxRefZone ref);
};

} // namespace zov
