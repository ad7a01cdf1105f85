/*
 * Each function calls its replaceable hook when one is set and otherwise falls back to a default:
 * the online check or the application's beep.
 */
#include "ui/shell/Relais.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QVBoxLayout>

namespace zov {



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
