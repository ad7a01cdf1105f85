#pragma once
// The registration field painted as a French plate: the blue band with its
// "F" at the left of the box, the text bold and centred, upper case.
#include "ui/foundation/Controles.h"

namespace zov {

class TZov_Plaque : public TZov_Champ {
    Q_OBJECT
public:
    explicit TZov_Plaque(QWidget* parent = nullptr);
    // The band in pixels, inside the input box.
    QRect RectBande() const;

protected:
    void PlacerEditeur() override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace zov
