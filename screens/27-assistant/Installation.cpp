#include "screens/27-assistant/Panneau.h"

#include "assistant/Accords.h"
#include "assistant/ConfigAssistant.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/documents/Ventes.h"
#include "screens/27-assistant/Historique.h"
#include "data/lists/Export.h"
#include "screens/27-assistant/Accord.h"
#include "screens/27-assistant/Discussion.h"
#include "screens/27-assistant/Etat.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Fichier.h"
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace zov {

void InstallerEcransAssistant()
{
    TxRegistreVues::Enregistrer<TxVueAssistant>(QStringLiteral("OUTILS.ASSISTANT"));
    TxRegistreVues::Enregistrer<TxVueHistoriqueAssistant>(QStringLiteral("OUTILS.ASSISTANT_HISTORIQUE"));
    SurCreerPanneauAssistant = [](QWidget* parent) -> TxPanneauAssistantHote* { return new TxPanneauAssistant(parent); };
}

} // namespace zov
