#pragma once
// The model ships reference rows (VAT codes, countries, units…): a test of
// a list's own behaviour on rows it lays itself first takes the shipped
// ones out of the tables it names, in the order given (children first).
#include "core/Connexion.h"

#include <initializer_list>

namespace zov::test {

inline void ViderListesLivrees(std::initializer_list<const char*> tables)
{
    Connexion().DansTransaction([&] {
        for (const char* t : tables)
            Connexion().Executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    });
}

} // namespace zov::test
