#pragma once
// What the designer's gallery sheets share.
#include "ui/designer/Concepteur.h"

#include <QPixmap>

#include <functional>

class QDialog;

namespace zov {
class TxVue;
}

namespace zov::test {

// The factory invoice at 100 %, a step run on the shown window before its
// picture is taken; the step may draw over the picture (a popup). With a
// templates folder, its own invoice, designed there.
std::function<void()> PlancheGeste(TxVue* vue, const std::function<void(TFConcepteur*)>& etape,
                                   const std::function<void(TFConcepteur*, QPixmap&)>& dessus = {},
                                   const QString& modeles = QString());

// A dialog's picture, taken while the step has it shown; "ouvrir" shows it
// through its modal loop.
std::function<void()> PlancheDialogue(TxVue* vue, const std::function<void(QDialog*)>& etape,
                                      const std::function<void()>& ouvrir);

} // namespace zov::test
