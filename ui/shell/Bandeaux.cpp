#include "ui/shell/Bandeaux.h"
#include "ui/foundation/Dessin.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace zov {

int Arrondir(double valeur) { return int(std::nearbyint(valeur)); }

const QImage* ImageSansEchelle(const QPainter& p)
{
    QPaintEngine* moteur = p.paintEngine();
    const QImage* image = moteur && moteur->type() == QPaintEngine::Raster ? dynamic_cast<const QImage*>(moteur->paintDevice()) : nullptr;
    const QTransform t = p.deviceTransform();
    if (!image || image->devicePixelRatio() != 1 || t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()))
        return nullptr;
    return image;
}


} // namespace zov
