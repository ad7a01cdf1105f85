#include "ui/foundation/MessagesErreur.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/foundation/Dialogues.h"

#include <new>
#include <typeinfo>

namespace zov {

QString TexteException(const std::exception& e)
{
    try {
        if (dynamic_cast<const Exception*>(&e)) {
            const QString t = TxConnexion::TraduireErreurOuMessage(e);
            if (!Rogner(t).isEmpty())
                return t;
            JournaliserErreur(QString(), QString::fromLatin1(typeid(e).name()));
            return Traduire(QStringLiteral("L'opération a échoué sans autre précision."));
        }
        // A library's or the standard library's exception: its text is
        // English and technical.
        JournaliserErreur(QString(), QString::fromLatin1(typeid(e).name()) + QStringLiteral(" : ") + QString::fromLocal8Bit(e.what()));
        if (dynamic_cast<const std::bad_alloc*>(&e))
            return Traduire(QStringLiteral("La mémoire de ce poste ne suffit pas pour cette opération : fermez des fenêtres "
                                           "ou d'autres programmes, puis réessayez."));
        return Traduire(QStringLiteral("Une erreur inattendue a arrêté l'opération. Le détail technique est noté dans le "
                                       "journal des erreurs de ce poste."));
    } catch (...) {
        return Traduire(QStringLiteral("Une erreur inattendue a arrêté l'opération."));
    }
}

int MontrerException(const std::exception& e, const QString& titre, const QString& prefixe)
{
    const QString t = TexteException(e);
    // Not a fault: the server is away, the screen keeps what it shows.
    if (EstServeurPerdu(e))
        return Alerter(prefixe.isEmpty() ? t : prefixe + u'\n' + t, titre);
    return AfficherErreur(prefixe.isEmpty() ? t : prefixe + u'\n' + t, titre);
}

} // namespace zov
