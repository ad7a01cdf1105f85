#include "report/language/ModeleEdition.h"

#include <atomic>
#include <cstdlib>

namespace zov::report {

// A header, then the zones. The count holds one for each live zone and one
// for the lot while it carves the block.
struct TxBlocZones {
    std::atomic<size_t> Vivantes;
};

namespace {

// Well below the size the C library maps page by page.
constexpr size_t ZonesParBloc = 32;
constexpr size_t Tete = (sizeof(TxBlocZones) + alignof(TxZone) - 1) / alignof(TxZone) * alignof(TxZone);
static_assert(alignof(TxZone) <= alignof(std::max_align_t));

void Relacher(TxBlocZones* bloc) noexcept
{
    if (bloc->Vivantes.fetch_sub(1, std::memory_order_acq_rel) == 1) {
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
        Relacher(FBloc);
}

std::unique_ptr<TxZone> TxLotZones::Nouvelle()
{
    if (!FBloc || FPrises == ZonesParBloc) {
        void* p = std::malloc(Tete + ZonesParBloc * sizeof(TxZone));
        if (!p)
            throw std::bad_alloc();
        if (FBloc)
            Relacher(FBloc);
        FBloc = new (p) TxBlocZones{{1}};
        FPrises = 0;
    }
    void* place = reinterpret_cast<char*>(FBloc) + Tete + FPrises * sizeof(TxZone);
    TxZone* z = ::new (place) TxZone();
    FBloc->Vivantes.fetch_add(1, std::memory_order_relaxed);
    ++FPrises;
    z->FBloc = FBloc;
    return std::unique_ptr<TxZone>(z);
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
