#pragma once
// Scripted draws for the games' one generator: each call takes the next
// value of the list, over and over; the generator comes back at the end.
#include "games/Jeux.h"

namespace zov::test {

struct TxTirages {
    explicit TxTirages(QVector<int> valeurs)
    {
        DefinirSuiteHasard([v = std::move(valeurs), i = 0](int) mutable { return v.isEmpty() ? 0 : v[i++ % v.size()]; });
    }
    explicit TxTirages(std::function<int(int n)> suite) { DefinirSuiteHasard(std::move(suite)); }
    ~TxTirages() { DefinirSuiteHasard({}); }
    TxTirages(const TxTirages&) = delete;
    TxTirages& operator=(const TxTirages&) = delete;
};

// A draw of Hasard() at its lowest and near its top.
constexpr int CTirageBas = 0;
constexpr int CTirageHaut = 999999;

} // namespace zov::test
