/*
 * Holds the display options in one instance, built on first use.
 */
#include "core/OptionsAffichage.h"

namespace zov {

TxOptionsAffichage& Affichage()
{
    static TxOptionsAffichage a;
    return a;
}

} // namespace zov
