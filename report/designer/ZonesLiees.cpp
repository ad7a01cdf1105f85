/*
 * Treats the pieces that share a link number as one object. PlageDuLien reads them into a
 * TxPlageLiee, the range is then moved, resized and clamped as plain numbers, and RepartirPlage
 * writes it back with one piece per block. The order matters: NormaliserPlage chooses the blocks,
 * BornerPlage clamps inside the blocks chosen, and the layout trusts both. Haut and Bas are
 * measured in two different blocks, so they cannot be compared while the range spans several.
 */
#include "report/designer/ZonesLiees.h"

#include "report/designer/GeometrieZones.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace zov::report {

namespace {

double H(const TxModele& m, int32_t i) { return m.Blocs[size_t(i)]->Hauteur; }

bool EstPiece(const TxZone& z) { return z.Sorte == szCadre || z.Sorte == szLigne; }

TxZone* PremierDuLien(const TxBloc& b, int32_t lien)
{
    for (const auto& z : b.Zones)
        if (z->Lien == lien)
            return z.get();
    return nullptr;
}

// Puts a piece where it is drawn: a frame under the others, a line on top.
void Placer(TxBloc& b, std::unique_ptr<TxZone> z)
{
    // Inserting at the front shifts the index of every other zone in the block, so a TxRefZone
    // taken earlier may no longer match; RangerDansBlocs asks for a new one after a layout.
    if (z->Sorte == szCadre)
        b.Zones.insert(b.Zones.begin(), std::move(z));
    else
        b.Zones.push_back(std::move(z));
}

} // namespace

bool PlageDuLien(const TxModele& m, int32_t lien, TxPlageLiee& p)
{
    p = TxPlageLiee{};
    p.Lien = lien;
    if (lien <= 0)
        return false;
    const TxZone* premier = nullptr;
    const TxZone* dernier = nullptr;
    for (size_t b = 0; b < m.Blocs.size(); ++b) {
        bool vu = false;
        for (const auto& z : m.Blocs[b]->Zones) {
            if (z->Lien != lien)
                continue;
            // Refuses a second piece in the same block. A block in between without a piece is
            // accepted: pieces in blocks 1 and 3 give the range 1 to 3, and RepartirPlage then
            // creates the one for 2.
            if (!EstPiece(*z) || vu || (premier && z->Sorte != premier->Sorte))
                return false;
            vu = true;
            if (!premier) {
                premier = z.get();
                p.BlocHaut = int32_t(b);
            }
            dernier = z.get();
            p.BlocBas = int32_t(b);
        }
    }
    if (!premier || p.BlocHaut >= p.BlocBas)
        return false;
    p.X = premier->X;
    p.EstTrait = premier->Sorte == szLigne;
    if (p.EstTrait) {
        p.Largeur = 0;
        p.Haut = std::min(premier->Y, premier->Y2);
        p.Bas = std::max(dernier->Y, dernier->Y2);
    } else {
        p.Largeur = premier->Largeur;
        // An open side stands for the edge of the block, whatever ordinate the piece holds, so the
        // range follows a block whose height has changed.
        p.Haut = premier->Ouvert.Contient(bcHaut) ? 0 : premier->Y;
        p.Bas = dernier->Ouvert.Contient(bcBas) ? H(m, p.BlocBas) : dernier->Y + dernier->Hauteur;
    }
    return true;
}

void BornerPlage(const TxModele& m, TxPlageLiee& p)
{
    // With a minimum of 0.5, a block 10 high admits 0 to 9.5 here. The inner max keeps the upper
    // bound from going below 0 in a very low block, as std::clamp needs ordered bounds.
    p.Haut = std::clamp(p.Haut, 0.0, std::max(0.0, H(m, p.BlocHaut) - TailleMinimale));
    const double hb = H(m, p.BlocBas);
    p.Bas = std::clamp(p.Bas, std::min(TailleMinimale, hb), hb);
}

bool NormaliserPlage(const TxModele& m, TxPlageLiee& p)
{
    const int32_t dernier = int32_t(m.Blocs.size()) - 1;
    // Bas = 25 in a block 10 high becomes 15 in the next one. The last block is not left, so Bas
    // may still exceed its height; BornerPlage cuts that part.
    while (p.Bas > H(m, p.BlocBas) + ToleranceMm && p.BlocBas < dernier) {
        p.Bas -= H(m, p.BlocBas);
        ++p.BlocBas;
    }
    while (p.Bas < -ToleranceMm && p.BlocHaut < p.BlocBas) {
        --p.BlocBas;
        p.Bas += H(m, p.BlocBas);
    }
    while (p.Haut < -ToleranceMm && p.BlocHaut > 0) {
        --p.BlocHaut;
        p.Haut += H(m, p.BlocHaut);
    }
    // Stops at BlocBas, so the top cannot pass the bottom block.
    while (p.Haut > H(m, p.BlocHaut) + ToleranceMm && p.BlocHaut < p.BlocBas) {
        p.Haut -= H(m, p.BlocHaut);
        ++p.BlocHaut;
    }
    return p.BlocHaut < p.BlocBas;
}

TxZone* PieceDeTete(TxModele& m, const TxPlageLiee& p)
{
    if (TxZone* z = PremierDuLien(*m.Blocs[size_t(p.BlocHaut)], p.Lien))
        return z;
    for (auto& b : m.Blocs) {
        auto& zones = b->Zones;
        for (size_t i = 0; i < zones.size(); ++i) {
            if (zones[i]->Lien != p.Lien)
                continue;
            // Taken out of its slot before the erase, which would otherwise destroy the zone. The
            // address z stays the same through both moves.
            std::unique_ptr<TxZone> pris = std::move(zones[i]);
            zones.erase(zones.begin() + qsizetype(i));
            TxZone* z = pris.get();
            Placer(*m.Blocs[size_t(p.BlocHaut)], std::move(pris));
            return z;
        }
    }
    return nullptr;
}

void EpurerLien(TxModele& m, int32_t lien, int32_t debut, int32_t fin, const TxZone* garder)
{
    // Both loops run backwards so that an erase does not shift the zones still to be visited.
    for (int32_t b = int32_t(m.Blocs.size()) - 1; b >= 0; --b) {
        auto& zones = m.Blocs[size_t(b)]->Zones;
        bool garde = false;
        for (int32_t i = int32_t(zones.size()) - 1; i >= 0; --i) {
            TxZone* z = zones[size_t(i)].get();
            if (z->Lien != lien || z == garder)
                continue;
            if (!garde && b >= debut && b <= fin) {
                garde = true;
                continue;
            }
            zones.erase(zones.begin() + i);
        }
    }
}

void RepartirPlage(TxModele& m, const TxPlageLiee& p)
{
    // The head is found, and moved if need be, before the purge: when the new range shares no
    // block with the old one, the purge would otherwise free the last piece and its style.
    TxZone* tete = PieceDeTete(m, p);
    if (!tete)
        return;
    EpurerLien(m, p.Lien, p.BlocHaut, p.BlocBas, tete);
    for (int32_t i = p.BlocHaut; i <= p.BlocBas; ++i) {
        TxBloc& b = *m.Blocs[size_t(i)];
        TxZone* z = PremierDuLien(b, p.Lien);
        if (!z) {
            auto n = std::make_unique<TxZone>();
            n->Sorte = tete->Sorte;
            n->Style = tete->Style;
            n->Epaisseur = tete->Epaisseur;
            n->Arrondi = tete->Arrondi;
            n->DoubleTrait = tete->DoubleTrait;
            n->Lien = p.Lien;
            z = n.get();
            Placer(b, std::move(n));
        }
        const double h = b.Hauteur;
        const double haut = i == p.BlocHaut ? p.Haut : 0;
        const double bas = i == p.BlocBas ? std::max(0.0, p.Bas) : h;
        z->X = p.X;
        z->Y = haut;
        if (z->Sorte == szLigne) {
            z->X2 = p.X;
            z->Y2 = bas;
            RecalerTrait(*z);
        } else {
            z->Largeur = p.Largeur;
            // A frame from 4 in a block of 10, through a block of 20, down to 3 in a third one
            // gets the heights 6, 20 and 3.
            z->Hauteur = i == p.BlocHaut ? std::max(0.0, h - p.Haut) : bas;
            TxBordsCadre ouvert;
            if (i > p.BlocHaut)
                ouvert.Ajouter(bcHaut);
            if (i < p.BlocBas)
                ouvert.Ajouter(bcBas);
            z->Ouvert = ouvert;
        }
    }
}

TxZone* DelierPlage(TxModele& m, const TxPlageLiee& p)
{
    TxZone* z = PieceDeTete(m, p);
    if (!z)
        return nullptr;
    EpurerLien(m, p.Lien, p.BlocHaut, p.BlocHaut, z);
    const double h = H(m, p.BlocHaut);
    // Bas is read here as an ordinate of the top block, which holds once both ends have been
    // normalised into that block.
    const double haut = std::clamp(p.Haut, 0.0, std::max(0.0, h - TailleMinimale));
    const double bas = std::clamp(std::max(p.Bas, haut + TailleMinimale), std::min(TailleMinimale, h), h);
    z->Lien = 0;
    if (z->Sorte == szLigne) {
        z->X2 = z->X;
        z->Y = haut;
        z->Y2 = bas;
        RecalerTrait(*z);
    } else {
        z->Ouvert = {};
        z->Y = haut;
        z->Hauteur = std::max(TailleMinimale, bas - haut);
    }
    return z;
}

double BornerDecalage(const TxModele& m, const TxPlageLiee& p, double dy)
{
    const double bas = H(m, p.BlocBas);
    // The move is held between two limits, each the tighter of what the two ends allow. Haut 2 in
    // a block of 10 and Bas 3 in a block of 8, with a minimum of 0.5, give -2 to 5.
    const double bas0 = std::max(-p.Haut, std::min(TailleMinimale, bas) - p.Bas);
    const double haut0 = std::min(std::max(0.0, H(m, p.BlocHaut) - TailleMinimale) - p.Haut, bas - p.Bas);
    // When no move suits both ends the object stays where it is.
    if (bas0 > haut0 + ToleranceMm)
        return 0;
    return std::clamp(dy, std::min(bas0, haut0), haut0);
}

void RetaillerPlage(TxPlageLiee& p, int32_t poignee, double dx, double dy)
{
    if (p.EstTrait) {
        if (poignee == 1)
            p.Haut += dy;
        else
            p.Bas += dy;
        return;
    }
    if (PoigneeGauche(poignee)) {
        double y = 0, h = 0;
        // The vertical values are throwaways: heights are handled below in block ordinates, and X
        // and Largeur are what comes back.
        RetaillerRect(p.X, y, p.Largeur, h, 8, dx, 0);
    } else if (PoigneeDroite(poignee)) {
        p.Largeur = std::max(TailleMinimale, p.Largeur + dx);
    }
    if (PoigneeHaut(poignee))
        p.Haut += dy;
    else if (PoigneeBas(poignee))
        p.Bas += dy;
}

int32_t DernierLien(const TxModele& m)
{
    int32_t n = 0;
    for (const auto& b : m.Blocs)
        for (const auto& z : b->Zones)
            n = std::max(n, z->Lien);
    return n;
}

int32_t LienLibre(const TxModele& m)
{
    const int32_t dernier = DernierLien(m);
    // Adding 1 to the largest 32-bit number would overflow, hence the search for a gap below.
    if (dernier < std::numeric_limits<int32_t>::max())
        return dernier + 1;
    std::set<int32_t> pris;
    for (const auto& b : m.Blocs)
        for (const auto& z : b->Zones)
            if (z->Lien > 0)
                pris.insert(z->Lien);
    int32_t n = 1;
    // The set is sorted, so the first mismatch is the smallest free number: 1, 2, 4 gives 3.
    for (int32_t l : pris) {
        if (l != n)
            break;
        ++n;
    }
    return n;
}

TxRefZone RangerDansBlocs(TxModele& m, TxRefZone ref)
{
    if (ref.Bloc < 0 || ref.Bloc >= int32_t(m.Blocs.size()))
        return ref;
    const auto& zones = m.Blocs[size_t(ref.Bloc)]->Zones;
    if (ref.Zone < 0 || ref.Zone >= int32_t(zones.size()))
        return ref;
    TxZone& z = *zones[size_t(ref.Zone)];
    const bool trait = z.Sorte == szLigne;
    // Pieces already linked, slanted lines and other sorts of zone are left as they are.
    if (z.Lien > 0 || !(z.Sorte == szCadre || (trait && std::abs(z.X2 - z.X) <= ToleranceMm)))
        return ref;
    const double h = H(m, ref.Bloc);
    const double haut = trait ? std::min(z.Y, z.Y2) : z.Y;
    const double bas = trait ? std::max(z.Y, z.Y2) : z.Y + z.Hauteur;
    if (bas <= h + ToleranceMm && haut >= -ToleranceMm)
        return ref;
    TxPlageLiee p;
    p.BlocHaut = p.BlocBas = ref.Bloc;
    p.X = z.X;
    p.Largeur = trait ? 0 : z.Largeur;
    p.Haut = haut;
    p.Bas = bas;
    p.EstTrait = trait;
    if (NormaliserPlage(m, p)) {
        p.Lien = LienLibre(m);
        // The number goes on the zone before the layout, because PieceDeTete finds its head by it.
        // The zone may then change block, hence the fresh reference returned below.
        z.Lien = p.Lien;
        BornerPlage(m, p);
        RepartirPlage(m, p);
        return RefDeZone(m, &z);
    }
    if (trait) {
        z.Y = std::clamp(z.Y, 0.0, h);
        z.Y2 = std::clamp(z.Y2, 0.0, h);
        RecalerTrait(z);
    } else {
        z.Y = std::clamp(z.Y, 0.0, std::max(0.0, h - TailleMinimale));
        z.Hauteur = std::clamp(z.Hauteur, TailleMinimale, std::max(TailleMinimale, h - z.Y));
    }
    return ref;
}

void ReparerLiens(TxModele& m)
{
    // Numbers are gathered first, since the layout adds and frees zones that this walk would be
    // iterating over.
    QVector<int32_t> liens;
    for (const auto& b : m.Blocs)
        for (const auto& z : b->Zones)
            if (z->Lien > 0 && !liens.contains(z->Lien))
                liens.append(z->Lien);
    for (int32_t lien : liens) {
        TxPlageLiee p;
        if (PlageDuLien(m, lien, p)) {
            BornerPlage(m, p);
            RepartirPlage(m, p);
            continue;
        }
        TxZone* seule = nullptr;
        int32_t n = 0;
        for (const auto& b : m.Blocs)
            for (const auto& z : b->Zones)
                if (z->Lien == lien) {
                    seule = z.get();
                    ++n;
                }
        // A lone piece becomes an ordinary zone, and a frame closes its open sides again.
        if (n == 1) {
            seule->Lien = 0;
            if (seule->Sorte == szCadre)
                seule->Ouvert = {};
        }
    }
}

} // namespace zov::report
