// Where things lie on the sheet and what the pointer is over: zone and
// object rectangles, handles, the zone under a point or inside a band,
// block junctions, the grid and the guides of a drag. Nothing here changes
// the template.
#include "report/designer/Concepteur.h"
#include "report/designer/GeometrieZones.h"
#include "report/designer/ZonesLiees.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zov::report {

namespace {

constexpr double DistanceTrait = 0.51; // pointer to a line; guides' catch
// Two guides of the same direction closer than this count as one, so edges aligned on several
// neighbours give a single guide.
constexpr double MemeRepere = 0.001;

void AjouterRepere(QVector<TxRepere>& reperes, bool vertical, double position)
{
    for (const TxRepere& r : reperes)
        if (r.Vertical == vertical && std::abs(r.Position - position) < MemeRepere)
            return;
    reperes.append({vertical, position});
}

} // namespace

TxRectMm TxConcepteur::RectangleZone(TxRefZone ref) const
{
    const TxZone* z = ExigerZone(ref);
    // This rectangle is relative to the block; the left margin and the top of the block turn it
    // into sheet coordinates.
    TxRectMm r = RectangleDeZone(*z);
    r.X += FModele->MargeGauche;
    r.Y += YBlocModele(*FModele, ref.Bloc);
    return r;
}

// For a linked zone, the rectangle spans all the blocks its pieces cover; otherwise it is that of
// the zone alone.
TxRectMm TxConcepteur::RectangleObjet(TxRefZone ref) const
{
    const TxZone* z = ExigerZone(ref);
    TxPlageLiee p;
    if (z->Lien > 0 && PlageDuLien(*FModele, z->Lien, p)) {
        const double y = YBlocModele(*FModele, p.BlocHaut) + p.Haut;
        // The height is the bottom edge on the sheet less the top edge. With the upper block at 20
        // and Haut 3, the lower block at 50 and Bas 4, y is 23 and the height 31.
        return {FModele->MargeGauche + p.X, y, p.Largeur, YBlocModele(*FModele, p.BlocBas) + p.Bas - y};
    }
    return RectangleZone(ref);
}

QVector<TxPointMm> TxConcepteur::Poignees(TxRefZone ref) const
{
    const TxZone* z = ExigerZone(ref);
    if (z->Sorte != szLigne) {
        const auto points = PoigneesRect(RectangleObjet(ref));
        return QVector<TxPointMm>(points.begin(), points.end());
    }
    const double g = FModele->MargeGauche;
    TxPlageLiee p;
    // A linked line has one X for both ends, so it is vertical and runs from its top in the first
    // block to its bottom in the last.
    if (z->Lien > 0 && PlageDuLien(*FModele, z->Lien, p))
        return {{g + p.X, YBlocModele(*FModele, p.BlocHaut) + p.Haut},
                {g + p.X, YBlocModele(*FModele, p.BlocBas) + p.Bas}};
    const double y = YBlocModele(*FModele, ref.Bloc);
    return {{g + z->X, y + z->Y}, {g + z->X2, y + z->Y2}};
}

// A negative bloc searches the whole sheet, otherwise that block alone. The smallest zone under
// the point wins, so a small zone inside a large one can be reached. An unset reference means
// nothing was hit.
TxRefZone TxConcepteur::ZoneSous(double x, double y, int32_t bloc) const
{
    ExigerModele();
    const int32_t n = int32_t(FModele->Blocs.size());
    TxRefZone meilleure;
    double mesure = std::numeric_limits<double>::max();
    if (n == 0 || bloc >= n)
        return meilleure;
    const int32_t premier = bloc >= 0 ? bloc : n - 1;
    const int32_t dernier = bloc >= 0 ? bloc : 0;
    const double g = FModele->MargeGauche;
    double yBloc = YBlocModele(*FModele, premier);
    for (int32_t b = premier; b >= dernier; --b) {
        // Going upwards, the top of a block is that of the block below less its own height, which
        // avoids a fresh sum for every block.
        if (b < premier)
            yBloc -= FModele->Blocs[size_t(b)]->Hauteur;
        const auto& zones = FModele->Blocs[size_t(b)]->Zones;
        for (int32_t i = int32_t(zones.size()) - 1; i >= 0; --i) {
            const TxZone& z = *zones[size_t(i)];
            double m;
            if (z.Sorte == szLigne) {
                // Far from the line's box, the distance need not be computed.
                const double x1 = g + z.X, x2 = g + z.X2, y1 = yBloc + z.Y, y2 = yBloc + z.Y2;
                if (x < std::min(x1, x2) - DistanceTrait || x > std::max(x1, x2) + DistanceTrait
                    || y < std::min(y1, y2) - DistanceTrait || y > std::max(y1, y2) + DistanceTrait)
                    continue;
                if (DistanceSegment(x, y, g + z.X, yBloc + z.Y, g + z.X2, yBloc + z.Y2) > DistanceTrait)
                    continue;
                // A line counts as having no area, so it wins over a rectangle that it crosses.
                m = 0;
            } else {
                const TxRectMm r = TxRectMm::Creer(g + z.X, yBloc + z.Y, z.Largeur, z.Hauteur);
                if (!r.Contient(x, y))
                    continue;
                m = std::max(0.0, z.Largeur) * std::max(0.0, z.Hauteur);
            }
            // Blocks and zones are walked from last to first and only a clearly smaller area
            // replaces the choice, so between equal areas the later zone stays. With areas of 100
            // and 40 under the point, the 40 is taken.
            if (m < mesure - ToleranceMm) {
                mesure = m;
                meilleure = {b, i};
            }
        }
    }
    return meilleure;
}

TxRefsZones TxConcepteur::ZonesDans(const TxRectMm& rect) const
{
    ExigerModele();
    TxRefsZones r;
    for (size_t b = 0; b < FModele->Blocs.size(); ++b)
        for (size_t i = 0; i < FModele->Blocs[b]->Zones.size(); ++i) {
            const TxRefZone ref{int32_t(b), int32_t(i)};
            // The zone must lie wholly inside the band; one that it merely touches is left out.
            if (rect.Contient(RectangleZone(ref)))
                r.append(ref);
        }
    return r;
}

int32_t TxConcepteur::JonctionSous(double y, double tolerance) const
{
    ExigerModele();
    int32_t meilleur = -1;
    double distance = 0;
    double bas = FModele->MargeHaut;
    for (size_t i = 0; i < FModele->Blocs.size(); ++i) {
        bas += FModele->Blocs[i]->Hauteur;
        const double d = std::abs(y - bas);
        // On equal distances the later block wins. With a top margin of 10 and heights of 20 and
        // 0, both bottoms lie at 30 and block 1 is returned, so an empty block can still be
        // reached.
        if (d <= tolerance + ToleranceMm && (meilleur < 0 || d <= distance)) {
            meilleur = int32_t(i);
            distance = d;
        }
    }
    return meilleur;
}

// Handles are numbered from 1 in the order of Poignees, and 0 means none, also when the zone does
// not exist or an exception occurs.
int32_t TxConcepteur::PoigneeSous(TxRefZone ref, double x, double y, double tolerance) const
{
    if (!Zone(ref))
        return 0;
    try {
        const QVector<TxPointMm> points = Poignees(ref);
        int32_t meilleure = 0;
        double distance = 0;
        for (qsizetype n = 0; n < points.size(); ++n) {
            // The larger of the two offsets is used, so the catch area is a square around the
            // handle, not a circle.
            const double d = std::max(std::abs(x - points[n].X), std::abs(y - points[n].Y));
            if (d <= tolerance + ToleranceMm && (meilleure == 0 || d < distance)) {
                meilleure = int32_t(n) + 1;
                distance = d;
            }
        }
        return meilleure;
    } catch (...) {
        return 0;
    }
}

double TxConcepteur::Accrocher(double valeur) const
{
    const double s = FPasAccrochage;
    // Written this way round so that a NaN step also leaves the value as it is, like zero or a
    // negative one.
    if (!(s > 0))
        return valeur;
    // Halves go up, for negative values too: with a step of 5, 12.5 gives 15 and -2.5 gives 0.
    return std::floor(valeur / s + 0.5) * s;
}

// Compares the edges of the zones, shifted by dx and dy, with those of the zones that stay put in
// the same block. The guide lies on the edge of the fixed zone, not on the moving one.
QVector<TxRepere> TxConcepteur::Reperes(const TxRefsZones& refs, double dx, double dy) const
{
    ExigerModele();
    QVector<TxRepere> reperes;
    const TxRefsZones mobiles = SelectionValide(refs);
    for (const TxRefZone& r : mobiles) {
        TxRectMm a = RectangleZone(r);
        a.X += dx;
        a.Y += dy;
        const double ax[] = {a.X, a.Droite()}, ay[] = {a.Y, a.Bas()};
        const auto& zones = FModele->Blocs[size_t(r.Bloc)]->Zones;
        for (size_t i = 0; i < zones.size(); ++i) {
            const TxRefZone s{r.Bloc, int32_t(i)};
            // Zones that move together keep their distances, so guides between them would tell
            // nothing.
            if (mobiles.contains(s))
                continue;
            const TxRectMm b = RectangleZone(s);
            for (double x : ax)
                for (double sx : {b.X, b.Droite()})
                    if (std::abs(x - sx) <= DistanceTrait)
                        AjouterRepere(reperes, true, sx);
            for (double y : ay)
                for (double sy : {b.Y, b.Bas()})
                    if (std::abs(y - sy) <= DistanceTrait)
                        AjouterRepere(reperes, false, sy);
        }
    }
    return reperes;
}

} // namespace zov::report
