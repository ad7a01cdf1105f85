#pragma once
// Lining up, spacing, sizing alike and centring the selected zones on the
// first one selected: a frame or line spread over blocks moves as a whole.
#include "report/designer/Concepteur.h"

#include <QString>

namespace zov::report {

// The operation's name in messages ("Aligner à gauche", ...).
QString LibelleAlignement(TxOperationAlignement operation);

} // namespace zov::report
