// The blocks stacked on the designer's sheet, and the zones a loaded
// template shows outside their own block.
#include "report/designer/Concepteur.h"
#include "report/designer/GeometrieZones.h"

#include <algorithm>

namespace zov::report {

double TxConcepteur::YBloc(int32_t indice) const
{
    ExigerModele();
    return YBlocModele(*FModele, indice);
}

int32_t TxConcepteur::BlocSous(double y) const
{
    ExigerModele();
    return BlocSousModele(*FModele, y);
}

int32_t TxConcepteur::ReleverZonesHorsBloc()
{
    // Reset before the early return, so a missing or empty template does not keep the previous
    // count and detail.
    FZonesHorsBloc = 0;
    FDetailHorsBloc.clear();
    if (!FModele || FModele->Blocs.empty())
        return 0;
    QStringList cles;
    QVector<int32_t> comptes;
    for (size_t j = 0; j < FModele->Blocs.size(); ++j) {
        const TxBloc& b = *FModele->Blocs[j];
        const double h = b.Hauteur;
        // Without height a block can contain nothing, so its zones are not counted.
        if (h <= 0)
            continue;
        for (const auto& z : b.Zones) {
            // Linked pieces belong to an object laid over several blocks and are not strays.
            if (z->Lien > 0)
                continue;
            const bool trait = z->Sorte == szLigne;
            // A line may be drawn upwards, so its top is the smaller of its two ends.
            const double haut = trait ? std::min(z->Y, z->Y2) : z->Y;
            const double bas = trait ? std::max(z->Y, z->Y2) : z->Y + z->Hauteur;
            const double c = (haut + bas) / 2;
            // Lines and frames are outside only when wholly beyond the block, give or take the
            // tolerance; other zones are judged by their middle. In a block 20 high, a text at 18
            // with height 6 has its middle at 21 and is outside, while a frame placed the same way
            // is not.
            const bool dehors = trait || z->Sorte == szCadre ? haut > h + ToleranceMm || bas < -ToleranceMm
                                                             : c < 0 || c >= h;
            if (!dehors)
                continue;
            const double yj = YBlocModele(*FModele, int32_t(j));
            int32_t t = BlocSousModele(*FModele, yj + c);
            // No block lies at that height on the sheet: the zone goes to the first block if it is
            // above it, otherwise to the last.
            if (t < 0)
                t = YBlocModele(*FModele, 0) > yj + c ? 0 : int32_t(FModele->Blocs.size()) - 1;
            const QString cle = b.Nom + QStringLiteral(" dans ") + FModele->Blocs[size_t(t)]->Nom;
            // The two lists run in parallel, one count per pair of blocks, in the order the pairs
            // are first met.
            const qsizetype k = cles.indexOf(cle);
            if (k < 0) {
                cles.append(cle);
                comptes.append(1);
            } else {
                ++comptes[k];
            }
            ++FZonesHorsBloc;
        }
    }
    QStringList parties;
    for (qsizetype k = 0; k < cles.size(); ++k)
        parties.append(QStringLiteral("%1 (%2)").arg(cles[k]).arg(comptes[k]));
    FDetailHorsBloc = parties.join(QStringLiteral(", "));
    return FZonesHorsBloc;
}

} // namespace zov::report
