/*
 * Shows three centred lines: a title, a fixed message and a screen key. The constructor creates
 * the labels, and Activer fills in the title and key. Placer lays them out again at each resize or
 * change of screen.
 */
#include "ui/foundation/VueAConstruire.h"
#include "core/Langue.h"

#include <QEvent>

namespace zov {

TxVueAConstruire::TxVueAConstruire(QWidget* parent) : TxVue(parent)
{
    auto etiquette = [this](TxRoleTexte role) {
        auto* e = new TZov_Etiquette(this);
        e->SetRole(role);
        e->SetAlignement(Qt::AlignHCenter);
        return e;
    };
    lblTitre = etiquette(TxRoleTexte::rtTitre);
    lblMessage = etiquette(TxRoleTexte::rtFaible);
    lblMessage->SetTexte(Traduire(QStringLiteral("Écran à construire")));
    lblCle = etiquette(TxRoleTexte::rtFaible);
    resize(Echelle(800), Echelle(500));
    Placer();
}

void TxVueAConstruire::Activer()
{
    TxVue::Activer();
    lblTitre->SetTexte(Titre());
    lblCle->SetTexte(Traduire(QStringLiteral("Clé fonctionnelle : ")) + Cle());
}

// Each label as wide as the view, at its designed top and height.
void TxVueAConstruire::Placer()
{
    lblTitre->setGeometry(0, Echelle(190), width(), Echelle(30));
    lblMessage->setGeometry(0, Echelle(226), width(), Echelle(20));
    lblCle->setGeometry(0, Echelle(248), width(), Echelle(20));
}

void TxVueAConstruire::resizeEvent(QResizeEvent*) { Placer(); }

bool TxVueAConstruire::event(QEvent* e)
{
    // A move to a monitor of another resolution need not change the size in pixels, so no resize
    // event can be counted on to rescale the positions.
    if (e->type() == QEvent::ScreenChangeInternal)
        Placer();
    return TxVue::event(e);
}

} // namespace zov
