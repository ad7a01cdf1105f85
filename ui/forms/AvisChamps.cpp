#include "ui/forms/AvisChamps.h"

#include "ui/foundation/Controles.h"

#include <QWidget>

namespace zov {

void PoserAvis(QWidget* racine, const QStringList& champs, const TxAvisChamps& avis)
{
    if (!racine)
        return;
    for (const QString& nom : champs) {
        auto* champ = racine->findChild<TZov_ChampBase*>(nom);
        // A refusal shown on the field is the stronger word: left as it is.
        if (!champ || champ->EnErreur())
            continue;
        QString message;
        for (const TxAvisChamp& a : avis)
            if (a.Champ == nom) {
                message = a.Message;
                break;
            }
        if (message.isEmpty())
            champ->RetirerSignal();
        else if (!champ->Signale() || champ->Message() != message)
            champ->Signaler(message);
    }
}

} // namespace zov
