#include "report/language/ModeleEdition.h"

namespace zov::report {

TxBloc* TxModele::Bloc(const QString& nom) const
{
    const QString cle = SansAccents(nom);
    for (const auto& b : Blocs)
        if (SansAccents(b->Nom) == cle)
            return b.get();
    return nullptr;
}

} // namespace zov::report
