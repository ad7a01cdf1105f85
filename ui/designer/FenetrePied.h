#pragma once
// The designer's small dialogs: a rule above the footer and the footer's
// tint, painted by the dialog under its controls.
#include "ui/foundation/Dialogues.h"

namespace zov {

class TxFenetrePied : public TxFenetreDialogue {
public:
    using TxFenetreDialogue::TxFenetreDialogue;
    // The rule's row; the footer fills the rest.
    int Regle = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace zov
