#include "ui/foundation/MessagesErreur.h"
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/foundation/Dialogues.h"

namespace zov {

QString TexteException(const std::exception& e) { return TxConnexion::TraduireErreurOuMessage(e); }

QString EchecDe(const QString& operation, const QString& objet)
{
    QString o = objet.trimmed();
    QString de;
    if (o.startsWith(QLatin1String("le "), Qt::CaseInsensitive)) {
        de = QStringLiteral("du ");
        o = o.mid(3);
    } else if (o.startsWith(QLatin1String("les "), Qt::CaseInsensitive)) {
        de = QStringLiteral("des ");
        o = o.mid(4);
    } else {
        if (o.startsWith(QLatin1String("La ")) || o.startsWith(QLatin1String("L'")))
            o[0] = o[0].toLower();
        de = QStringLiteral("de ");
    }
    return Format(Traduire("%s %s%s n'a pas abouti"), {operation, de, o});
}

int MontrerException(const std::exception& e, const QString& titre, const QString& echec, const QString& etape)
{
    const TxEchec x = ClasserEchec(e);
    if (x.Genre == TxGenreEchec::geAbandon)
        return mrOk;
    if (!etape.isEmpty())
        JournaliserErreur(etape, x.Brut.isEmpty() ? x.Phrase : x.Brut);
    else if (!x.Brut.isEmpty())
        JournaliserErreur(QString(), x.Brut);
    // A commit without its answer may have landed: never « … n'a pas abouti ».
    const QString message = echec.isEmpty() || EstValidationIncertaine(e)
        ? x.Phrase
        : echec + QStringLiteral(" : ") + SuiteApresDeuxPoints(x.Phrase);
    if (x.Explique())
        return Alerter(message, titre);
    return AfficherErreur(message, titre);
}

} // namespace zov
