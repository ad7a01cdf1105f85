/*
 * Registers the two assistant views under their keys and sets the hook that builds an embedded
 * panel, so it must run before any of them is requested.
 */
#include "screens/27-assistant/Installation.h"
#include "screens/27-assistant/Panneau.h"
#include "screens/27-assistant/Historique.h"

#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransAssistant()
{
    TxRegistreVues::Enregistrer<TxVueAssistant>(QStringLiteral("OUTILS.ASSISTANT"));
    TxRegistreVues::Enregistrer<TxVueHistoriqueAssistant>(QStringLiteral("OUTILS.ASSISTANT_HISTORIQUE"));
    SurCreerPanneauAssistant = [](QWidget* parent) -> TxPanneauAssistantHote* { return new TxPanneauAssistant(parent); };
}

} // namespace zov
