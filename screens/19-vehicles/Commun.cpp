#include "screens/19-vehicles/Commun.h"

#include "data/lists/Modele.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QScrollArea>

#include <memory>

namespace zov {

QScrollArea* PageVehicules(QWidget* vue, int largeur, int hauteur)
{
    auto* zone = new QScrollArea;
    zone->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    const int ppp = PixelsParPouce(vue);
    contenu->setMinimumSize(Echelle(largeur, ppp), Echelle(hauteur, ppp));
    zone->setWidget(contenu);
    zone->setWidgetResizable(true);
    return zone;
}

int32_t IdDeCleVehicules(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace zov
