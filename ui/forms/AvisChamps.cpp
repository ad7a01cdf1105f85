/*
 * Matches warnings to the fields of a form by object name: one pass over the listed names sets or
 * clears each field's signal, a second gathers warnings aimed outside that list, and both feed the
 * one list of unmatched names that is logged and returned.
 */
#include "ui/forms/AvisChamps.h"

#include "platform/rtl/JournalErreurs.h"
#include "ui/foundation/Controles.h"

#include <QWidget>

namespace zov {

QStringList PoserAvis(QWidget* racine, const QStringList& champs, const TxAvisChamps& avis)
{
    QStringList inconnus;
    if (!racine)
        return inconnus;
    for (const QString& nom : champs) {
        auto* champ = racine->findChild<TZov_ChampBase*>(nom);
        if (!champ) {
            inconnus << nom;
            continue;
        }
        // A refusal shown on the field is the stronger word: left as it is.
        if (champ->EnErreur())
            continue;
        QString message;
        // The first warning bearing the name wins; a later one for the same field is not shown.
        for (const TxAvisChamp& a : avis)
            if (a.Champ == nom) {
                message = a.Message;
                break;
            }
        // An unchanged warning is not signalled again.
        if (message.isEmpty())
            champ->RetirerSignal();
        else if (!champ->Signale() || champ->Message() != message)
            champ->Signaler(message);
    }
    for (const TxAvisChamp& a : avis)
        if (!champs.contains(a.Champ) && !inconnus.contains(a.Champ))
            inconnus << a.Champ;
    if (!inconnus.isEmpty())
        JournaliserErreur(QStringLiteral("Avertissements de la fiche ") + racine->objectName(),
                          QStringLiteral("champ introuvable : ") + inconnus.join(QStringLiteral(", ")));
    return inconnus;
}

} // namespace zov
