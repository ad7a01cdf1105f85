/*
 * Gives the vehicle screens their scrolling page and turns a list key into an id, with 0 for no
 * record.
 */
#include "screens/19-vehicles/Commun.h"

#include "ui/forms/Fiche.h"

namespace zov {

QScrollArea* PageVehicules(QWidget* vue, int largeur, int hauteur)
{
    QWidget* contenu = nullptr;
    return PageDefilee(vue, largeur, hauteur, Qt::ScrollBarAsNeeded, contenu);
}

int32_t IdDeCleVehicules(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    // "12" gives 12; "-3", "1a" and an empty key give 0.
    return ok && id > 0 ? id : 0;
}

} // namespace zov
