#include "report/language/Arbre.h"

#include <algorithm>
#include <cstdlib>

namespace zov::report {

struct TxArene::TxBlocArene {
    TxBlocArene* Suivant;
};

namespace {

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

void TxArene::Commencer(void* place, size_t taille)
{
    FPos = static_cast<char*>(place);
    FFin = FPos + taille;
    // As after a first block of that size.
    FProchain = std::min(std::max(FProchain, taille) * 2, BlocMaximal);
}

std::unique_ptr<TxScript> TxScript::AvecPlace(size_t prevu)
{
    const size_t tete = Arrondir(sizeof(TxScript));
    const size_t place = TxArene::Borner(prevu);
    std::unique_ptr<TxScript> s(new (TxPlace{tete - sizeof(TxScript) + place}) TxScript);
    s->Arene.Commencer(reinterpret_cast<char*>(s.get()) + tete, place);
    return s;
}

} // namespace zov::report
