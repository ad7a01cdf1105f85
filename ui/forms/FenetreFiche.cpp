/*
 * Works out the client size of a record window from the form it hosts, and reads or writes the
 * placement kept for an elastic form. Reading takes the stored text through PlacementMemorise then
 * LirePlacementFiche, which brings it back onto a screen; MemoriserPlacement goes the other way
 * when the window has a normal geometry.
 */
#include "ui/forms/FenetreFiche.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace zov {

namespace {
const QString SectionFenetres = QStringLiteral("Fenetres");
}

QSize TailleClientFiche(const TxVueFiche& fiche, int dpi, const QRect& zoneTravail)
{
    const QSize n = fiche.TailleNaturelle();
    // Never smaller than what its pages hold: a form that fits shows no scroll bar.
    const QSize contenu = fiche.TailleContenu();
    int l = std::max(Echelle(n.width(), dpi), contenu.width());
    int h = std::max(Echelle(n.height(), dpi), contenu.height());
    if (!zoneTravail.isEmpty()) {
        const int hauteurMax = zoneTravail.height() - Echelle(60, dpi);
        // Lower than its pages on this screen: they scroll, and their bar
        // takes its width beside them rather than a horizontal bar more.
        if (h > hauteurMax && contenu.height() > hauteurMax)
            l = std::max(l, contenu.width() + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // The width is cut last, after the scroll bar's share was added, so the bar cannot push
        // the window past the work area.
        l = std::min(l, zoneTravail.width() - Echelle(40, dpi));
        h = std::min(h, hauteurMax);
    }
    return {l, h};
}

bool LirePlacementFiche(const QString& valeur, const QSize& minimum, QRect& geometrie)
{
    const QStringList parties = valeur.split(u';');
    if (parties.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = Rogner(parties[i]).toInt(&ok);
        // An unreadable number counts as 0 and does not void the rest: the minimum and the work
        // area then correct it.
        if (!ok)
            v[i] = 0;
    }
    int gauche = v[0], haut = v[1];
    int largeur = std::max(v[2], minimum.width());
    int hauteur = std::max(v[3], minimum.height());
    const QRect zone = ZoneDeTravail(QRect(gauche, haut, largeur, hauteur).center());
    if (!zone.isEmpty()) {
        largeur = std::min(largeur, zone.width());
        hauteur = std::min(hauteur, zone.height());
        // Pulled left first, then held at the left edge, which wins. On a zone from 0 to 1919, a
        // window 800 wide kept at 1500 comes back to 1120.
        gauche = std::max(std::min(gauche, zone.right() + 1 - largeur), zone.left());
        haut = std::max(std::min(haut, zone.bottom() + 1 - hauteur), zone.top());
    }
    geometrie = QRect(gauche, haut, largeur, hauteur);
    return true;
}

QString ValeurPlacementFiche(const QWidget* fenetre)
{
    if (!fenetre || fenetre->isMaximized() || fenetre->isMinimized())
        return {};
    const QRect g = fenetre->geometry();
    return QStringLiteral("%1;%2;%3;%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height());
}

QString PlacementMemorise(const TxVueFiche& fiche)
{
    if (!fiche.Elastique() || fiche.CleTaille().isEmpty())
        return {};
    return TxConnexion::LireReglage(SectionFenetres, fiche.CleTaille());
}

void MemoriserPlacement(const TxVueFiche& fiche, const QWidget* fenetre)
{
    if (!fiche.Elastique() || fiche.CleTaille().isEmpty())
        return;
    const QString v = ValeurPlacementFiche(fenetre);
    // A maximised or minimised window gives an empty value, and the last normal placement stays
    // stored.
    if (!v.isEmpty())
        TxConnexion::EcrireReglage(SectionFenetres, fiche.CleTaille(), v);
}

} // namespace zov
