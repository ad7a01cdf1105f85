/*
 * Does the geometry of zones in the designer: handles, resizing, distance to a line, stacking
 * order and the passage from one block to another. A zone's Y counts from the top of its block,
 * and blocks are stacked from MargeHaut downwards, so YBlocModele and BlocSousModele convert
 * between block and model heights for ChangerDeBloc. Lines are kept as two end points and so take
 * their own path through most routines. The routines keep no state and change the zone or model
 * passed in.
 */
#include "report/designer/GeometrieZones.h"

#include "report/language/Valeur.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zov::report {

// Handles run clockwise from 1 at the top left to 8 at the left middle. A corner answers to two of
// these tests, a middle handle to one, which is how the resizing code tells the axes apart.
bool PoigneeGauche(int32_t p) { return p == 1 || p == 7 || p == 8; }
bool PoigneeDroite(int32_t p) { return p == 3 || p == 4 || p == 5; }
bool PoigneeHaut(int32_t p) { return p == 1 || p == 2 || p == 3; }
bool PoigneeBas(int32_t p) { return p == 5 || p == 6 || p == 7; }

// A line's ends may lie in any order, so its rectangle is built from both ends rather than from
// Largeur and Hauteur.
TxRectMm RectangleDeZone(const TxZone& z)
{
    if (z.Sorte == szLigne)
        return TxRectMm::DeuxCoins(z.X, z.Y, z.X2, z.Y2);
    return TxRectMm::Creer(z.X, z.Y, z.Largeur, z.Hauteur);
}

// Handle p is at index p - 1; the order must match the four tests above.
std::array<TxPointMm, 8> PoigneesRect(const TxRectMm& r)
{
    const double cx = r.X + r.Largeur / 2, cy = r.Y + r.Hauteur / 2;
    return {{{r.X, r.Y}, {cx, r.Y}, {r.Droite(), r.Y}, {r.Droite(), cy},
             {r.Droite(), r.Bas()}, {cx, r.Bas()}, {r.X, r.Bas()}, {r.X, cy}}};
}

void RetaillerRect(double& x, double& y, double& largeur, double& hauteur, int32_t p, double dx, double dy)
{
    if (PoigneeGauche(p)) {
        const double droite = x + largeur;
        const double nx = x + dx;
        // The right edge stays put. From x 10 and width 20, dx 5 gives x 15 and width 15; pulled
        // too far, the width stops at TailleMinimale and x is set back from the edge at 30, so the
        // rectangle is not pushed along.
        if (droite - nx < TailleMinimale) {
            largeur = TailleMinimale;
            x = droite - TailleMinimale;
        } else {
            largeur = droite - nx;
            x = nx;
        }
    } else if (PoigneeDroite(p)) {
        largeur = std::max(TailleMinimale, largeur + dx);
    }
    if (PoigneeHaut(p)) {
        const double bas = y + hauteur;
        const double ny = y + dy;
        if (bas - ny < TailleMinimale) {
            hauteur = TailleMinimale;
            y = bas - TailleMinimale;
        } else {
            hauteur = bas - ny;
            y = ny;
        }
    } else if (PoigneeBas(p)) {
        hauteur = std::max(TailleMinimale, hauteur + dy);
    }
}

double DistanceSegment(double px, double py, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double l2 = dx * dx + dy * dy;
    // Ends that coincide would mean a division by zero below, so the segment is treated as a
    // point.
    if (l2 < 1e-12)
        return std::hypot(px - x1, py - y1);
    // t is the nearest place along the segment, held between its ends. For (0,0)-(10,0) and the
    // point (13,4), t goes from 1.3 to 1 and the distance is 5.
    const double t = std::clamp(((px - x1) * dx + (py - y1) * dy) / l2, 0.0, 1.0);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

// To be called after an end moves on its own. X and Y stay the first end, not the top left corner;
// DecalerZone moves both ends alike and needs no call.
void RecalerTrait(TxZone& z)
{
    z.Largeur = std::abs(z.X2 - z.X);
    z.Hauteur = std::abs(z.Y2 - z.Y);
}

std::unique_ptr<TxZone> NouvelleZone(const TxModele& modele, TxSorteZone sorte)
{
    auto z = std::make_unique<TxZone>();
    z->Sorte = sorte;
    z->Style = TxStyle::ParDefaut();
    z->Style.Police = modele.PoliceParDefaut;
    z->Style.Taille = modele.TailleParDefaut;
    return z;
}

void DecalerZone(TxZone& z, double dx, double dy)
{
    z.X += dx;
    z.Y += dy;
    if (z.Sorte == szLigne) {
        z.X2 += dx;
        z.Y2 += dy;
    }
}

void RetaillerParPoignee(TxZone& z, int32_t p, double dx, double dy, bool enBoite)
{
    if (z.Sorte != szLigne) {
        RetaillerRect(z.X, z.Y, z.Largeur, z.Hauteur, p, dx, dy);
        return;
    }
    // Outside a box a line has just two handles: 1 is the first end, any other number the second.
    if (!enBoite) {
        if (p == 1) {
            z.X += dx;
            z.Y += dy;
        } else {
            z.X2 += dx;
            z.Y2 += dy;
        }
        RecalerTrait(z);
        return;
    }
    // Both tests read the ends as they were before either moves.
    const double x = z.X, x2 = z.X2, y = z.Y, y2 = z.Y2;
    // The end on the grabbed side moves. With X 10 and X2 30, the left handle moves X alone; when
    // both are level within ToleranceMm both move, so a vertical line stays vertical.
    if (PoigneeGauche(p)) {
        if (x <= x2 + ToleranceMm)
            z.X += dx;
        if (x2 <= x + ToleranceMm)
            z.X2 += dx;
    } else if (PoigneeDroite(p)) {
        if (x >= x2 - ToleranceMm)
            z.X += dx;
        if (x2 >= x - ToleranceMm)
            z.X2 += dx;
    }
    if (PoigneeHaut(p)) {
        if (y <= y2 + ToleranceMm)
            z.Y += dy;
        if (y2 <= y + ToleranceMm)
            z.Y2 += dy;
    } else if (PoigneeBas(p)) {
        if (y >= y2 - ToleranceMm)
            z.Y += dy;
        if (y2 >= y - ToleranceMm)
            z.Y2 += dy;
    }
    RecalerTrait(z);
}

TxRefZone MettreAuFond(TxModele& modele, TxRefZone ref)
{
    if (ref.Bloc < 0 || ref.Bloc >= int32_t(modele.Blocs.size()))
        return ref;
    auto& zones = modele.Blocs[size_t(ref.Bloc)]->Zones;
    if (ref.Zone <= 0 || ref.Zone >= int32_t(zones.size()))
        return ref;
    // Brings the zone to index 0 and shifts those before it up by one: a, b, c, d with Zone 2
    // becomes c, a, b, d. Earlier TxRefZone values for this block may then point to another zone,
    // whereas TxZone pointers stay valid.
    std::rotate(zones.begin(), zones.begin() + ref.Zone, zones.begin() + ref.Zone + 1);
    return {ref.Bloc, 0};
}

TxRefZone RefDeZone(const TxModele& modele, const TxZone* zone)
{
    for (size_t b = 0; b < modele.Blocs.size(); ++b) {
        const auto& zones = modele.Blocs[b]->Zones;
        for (size_t i = 0; i < zones.size(); ++i)
            if (zones[i].get() == zone)
                return {int32_t(b), int32_t(i)};
    }
    return {};
}

// The rank just past the last block is allowed and gives the bottom of the stack: margin 10 and
// heights 20 and 30 give 60 for rank 2.
double YBlocModele(const TxModele& modele, int32_t indice)
{
    if (indice < 0 || indice > int32_t(modele.Blocs.size()))
        throw ExReport(QStringLiteral("Aucun bloc au rang %1").arg(indice));
    double y = modele.MargeHaut;
    for (int32_t i = 0; i < indice; ++i)
        y += modele.Blocs[size_t(i)]->Hauteur;
    return y;
}

int32_t BlocSousModele(const TxModele& modele, double y)
{
    double haut = modele.MargeHaut;
    for (size_t i = 0; i < modele.Blocs.size(); ++i) {
        const double h = modele.Blocs[i]->Hauteur;
        // The lower edge belongs to the next block, so a height on a boundary has one owner;
        // blocks without height are never hit.
        if (h > 0 && haut <= y && y < haut + h)
            return int32_t(i);
        haut += h;
    }
    return -1;
}

bool ChangerDeBloc(TxModele& modele, TxZone* zone)
{
    if (!zone || zone->Lien > 0 || modele.Blocs.empty())
        return false;
    const TxRefZone ref = RefDeZone(modele, zone);
    if (!ref.Valide())
        return false;
    const double yBloc = YBlocModele(modele, ref.Bloc);
    const double centre = yBloc + (zone->Sorte == szLigne ? (zone->Y + zone->Y2) / 2 : zone->Y + zone->Hauteur / 2);
    int32_t cible = BlocSousModele(modele, centre);
    // Above the stack the first block takes the zone, below it the last one.
    if (cible < 0)
        cible = centre < YBlocModele(modele, 0) ? 0 : int32_t(modele.Blocs.size()) - 1;
    if (cible == ref.Bloc)
        return false;
    // Keeps the zone at the same height in the model. With margin 10 and heights 20 and 30, a zone
    // at Y 18, 10 high, has its centre at 33, in the second block; Y becomes -2, still 28 from the
    // top.
    const double decalage = yBloc - YBlocModele(modele, cible);
    zone->Y += decalage;
    if (zone->Sorte == szLigne)
        zone->Y2 += decalage;
    auto& source = modele.Blocs[size_t(ref.Bloc)]->Zones;
    // Ownership is taken out before the erase, which would otherwise destroy the zone; the
    // caller's pointer stays valid, but the zone's rank changes to last in the target block.
    std::unique_ptr<TxZone> pris = std::move(source[size_t(ref.Zone)]);
    source.erase(source.begin() + ref.Zone);
    modele.Blocs[size_t(cible)]->Zones.push_back(std::move(pris));
    return true;
}

} // namespace zov::report
