#pragma once
// The page shown for a screen key that has no registered view: it names
// itself and its key instead of failing. Never registered itself.
#include "ui/foundation/Controles.h"

namespace zov {

class TxVueAConstruire : public TxVue {
    Q_OBJECT
public:
    explicit TxVueAConstruire(QWidget* parent = nullptr);
    void Activer() override;

    TZov_Etiquette* lblTitre;
    TZov_Etiquette* lblMessage;
    TZov_Etiquette* lblCle;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* e) override;

private:
    void Placer();
};

} // namespace zov
