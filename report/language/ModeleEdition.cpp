#include "report/language/ModeleEdition.h"

#include <atomic>
#include <cstdlib>

namespace zov::report {

// A header, then the zones. The count holds one for each slot not yet freed,
// taken or not, and one for the lot while it carves the block: carving a zone
// touches no atomic, the lot gives back the slots it did not take at once.
struct TxBlocZones {
    std::atomic<size_t> Vivantes;
};

namespace {

// Well below the size the C library maps page by page.
constexpr size_t ZonesParBloc = 32;
constexpr size_t Tete = (sizeof(TxBlocZones) + alignof(TxZone) - 1) / alignof(TxZone) * alignof(TxZone);
static_assert(alignof(TxZone) <= alignof(std::max_align_t));

void Relacher(TxBlocZones* bloc, size_t n = 1) noexcept
{
    if (bloc->Vivantes.fetch_sub(n, std::memory_order_acq_rel) == n) {
        bloc->~TxBlocZones();
        std::free(bloc);
    }
}

} // namespace

void TxZone::operator delete(TxZone* p, std::destroying_delete_t) noexcept
{
    TxBlocZones* const bloc = p->FBloc;
    p->~TxZone();
    if (bloc)
        Relacher(bloc);
    else
        ::operator delete(p);
}

TxLotZones::~TxLotZones()
{
    if (FBloc)
        Relacher(FBloc, ZonesParBloc - FPrises + 1);
}

std::unique_ptr<TxZone> TxLotZones::Nouvelle()
{
    if (!FBloc || FPrises == ZonesParBloc) {
        void* p = std::malloc(Tete + ZonesParBloc * sizeof(TxZone));
        if (!p)
            throw std::bad_alloc();
        if (FBloc)
            Relacher(FBloc, 1);
        FBloc = new (p) TxBlocZones{{ZonesParBloc + 1}};
        FPrises = 0;
    }
    void* place = reinterpret_cast<char*>(FBloc) + Tete + FPrises * sizeof(TxZone);
    // Every member has its initialiser: no zero fill of the whole zone first.
    TxZone* z = ::new (place) TxZone;
    ++FPrises;
    z->FBloc = FBloc;
    return std::unique_ptr<TxZone>(z);
}

TxBloc::~TxBloc()
{
    // A block's zones were mostly carved one after another from the same
    // lot block: one release for each run of them, not an atomic each.
    TxBlocZones* bloc = nullptr;
    size_t n = 0;
    for (auto& zone : Zones) {
        TxZone* const z = zone.release();
        if (!z)
            continue;
        if (!z->FBloc) {
            delete z;
            continue;
        }
        if (z->FBloc != bloc) {
            if (bloc)
                Relacher(bloc, n);
            bloc = z->FBloc;
            n = 0;
        }
        z->~TxZone();
        ++n;
    }
    if (bloc)
        Relacher(bloc, n);
}

TxBloc* TxModele::Bloc(const QString& nom) const
{
    const QString cle = SansAccents(nom);
    for (const auto& b : Blocs)
        if (SansAccents(b->Nom) == cle)
            return b.get();
    return nullptr;
}

} // namespace zov::report
