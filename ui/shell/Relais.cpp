#include "ui/shell/Relais.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QVBoxLayout>

namespace zov {


void SignalerException(QWidget*, const std::exception& e) { AfficherErreur(MessageDe(e)); }

void DemanderAuSupport(QWidget*, const TxSurAnnexeIncident&)
{
    Informer(Traduire("Pour toute question, écrivez au support en joignant les informations techniques de la fenêtre « A propos »."));
}

void VerifierVersionEnLigne(const TxSurVersion& sur)
{
    if (SurVerifierVersion)
        SurVerifierVersion(sur);
    else
        TxMiseAJour::VerifierEnLigne(sur, false);
}

void Sonner()
{
    if (SurSonnerie)
        SurSonnerie();
    else
        QApplication::beep();
}

} // namespace zov
