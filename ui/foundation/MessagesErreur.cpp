#include "ui/foundation/MessagesErreur.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/foundation/Dialogues.h"

namespace zov {

TxPhrase TexteException(const std::exception& e) { return TxConnexion::TraduireErreurOuMessage(e); }

int MontrerException(const std::exception& e, const QString& titre, const QString& echec, const QString& etape)
{
    if (const auto* v = dynamic_cast<const EValidationIncertaine*>(&e); v && SurMontrerIncertaine && SurMontrerIncertaine(*v))
        return mrOk;
    const TxEchec x = ClasserEchec(e);
    if (x.Genre == TxGenreEchec::geAbandon)
        return mrOk;
    if (!etape.isEmpty())
        JournaliserErreur(etape, x.Brut.isEmpty() ? x.Phrase.Texte() : x.Brut);
    else if (!x.Brut.isEmpty())
        JournaliserErreur(QString(), x.Brut);
    // A commit without its answer may have landed: never « … n'a pas abouti ».
    // A damaged dossier said in this box: its announcement does not say it again.
    if (QString chemin; TxDossierAbime::EstAbime(e, &chemin))
        TxDossierAbime::Annoncer(chemin);
    const TxPhrase message = echec.isEmpty() || EstValidationIncertaine(e) ? x.Phrase : PhraseAvecRaison(echec, x.Phrase);
    if (x.Explique())
        return Alerter(message, titre);
    return AfficherErreur(message, titre);
}

} // namespace zov
