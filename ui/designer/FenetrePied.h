#pragma once
// The designer's small dialogs: a rule above the footer and the footer's
// tint, painted by the dialog under its controls.
#include "ui/foundation/Dialogues.h"

#include <functional>

namespace zov {

class TZov_Bouton;

class TxFenetrePied : public TxFenetreDialogue {
public:
    using TxFenetreDialogue::TxFenetreDialogue;
    // The rule's row; the footer fills the rest.
    int Regle = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
};

struct TxBoutonsPied {
    TZov_Bouton* Annuler = nullptr;
    TZov_Bouton* Valider = nullptr;
};
// The footer's « Annuler » and primary « Valider » (mrCancel, mrOk), right-
// aligned to droite with their top at haut; each 96 and 108 design pixels
// wide at least, wider for its label. K scales a design length.
TxBoutonsPied PoserBoutonsPied(QWidget* parent, const std::function<int(int)>& K, int droite, int haut);

} // namespace zov
