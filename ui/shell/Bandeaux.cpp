#include "ui/shell/Bandeaux.h"
#include "ui/foundation/Dessin.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace zov {

int Arrondir(double valeur) { return int(std::nearbyint(valeur)); }

namespace {

// Under a scale the pen's line stays one device pixel wide, a filled one
// would not.
bool SansEchelle(const QPainter& p) { return p.deviceTransform().type() <= QTransform::TxTranslate; }

} // namespace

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

void TraitHorizontal(QPainter& p, int x1, int x2, int y, TColor c)
{
    if (!SansEchelle(p))
        TracerLigne(p, x1, y, x2, y, c);
    else if (x2 > x1)
        RemplirRect(p, Zone(x1, y, x2, y + 1), c);
}

void TraitVertical(QPainter& p, int x, int y1, int y2, TColor c)
{
    if (!SansEchelle(p))
        TracerLigne(p, x, y1, x, y2, c);
    else if (y2 > y1)
        RemplirRect(p, Zone(x, y1, x + 1, y2), c);
}

} // namespace zov
