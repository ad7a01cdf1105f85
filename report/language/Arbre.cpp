#include "report/language/Arbre.h"

#include <algorithm>
#include <cstdlib>

namespace zov::report {

struct TxArene::TxBlocArene {
    TxBlocArene* Suivant;
};

namespace {

// Room left before the node for its header, keeping the node aligned.
constexpr size_t EnTete = TxArene::Alignement;
static_assert(EnTete >= sizeof(uint32_t));

enum : uint32_t { DuTas = 0x7A6F7654, DeLArene = 0x7A6F7641 };

constexpr size_t Arrondir(size_t n) { return (n + TxArene::Alignement - 1) & ~(TxArene::Alignement - 1); }

} // namespace

TxArene::~TxArene()
{
    while (FBlocs) {
        TxBlocArene* suivant = FBlocs->Suivant;
        std::free(FBlocs);
        FBlocs = suivant;
    }
}

void TxArene::NouveauBloc(size_t taille)
{
    const size_t tete = Arrondir(sizeof(TxBlocArene));
    const size_t utile = taille > FProchain ? taille : FProchain;
    auto* bloc = static_cast<TxBlocArene*>(std::malloc(tete + utile));
    if (!bloc)
        throw std::bad_alloc();
    bloc->Suivant = FBlocs;
    FBlocs = bloc;
    FPos = reinterpret_cast<char*>(bloc) + tete;
    FFin = FPos + utile;
    // A tree larger than foreseen: the next block grows with it, up to the cap.
    if (FProchain < BlocMaximal)
        FProchain = std::min(FProchain * 2, BlocMaximal);
}

void* TxNoeud::operator new(size_t taille)
{
    char* p = static_cast<char*>(std::malloc(EnTete + taille));
    if (!p)
        throw std::bad_alloc();
    *reinterpret_cast<uint32_t*>(p) = DuTas;
    return p + EnTete;
}

void* TxNoeud::operator new(size_t taille, TxArene& arene)
{
    char* p = static_cast<char*>(arene.Allouer(EnTete + taille));
    *reinterpret_cast<uint32_t*>(p) = DeLArene;
    return p + EnTete;
}

void TxNoeud::operator delete(void* p) noexcept
{
    if (!p)
        return;
    char* debut = static_cast<char*>(p) - EnTete;
    // An arena node's memory goes with its arena.
    if (*reinterpret_cast<uint32_t*>(debut) == DuTas)
        std::free(debut);
}

} // namespace zov::report
