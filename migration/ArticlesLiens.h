#pragma once
// What hangs on the migrated parts and labour rates: their sales and
// purchase accounts per VAT code, and their purchase prices at each
// supplier. Rows that name an article or supplier not taken over are
// counted and said once, never refused one by one.
#include "migration/Contexte.h"

#include <functional>

namespace zov {

// The old rate of an old VAT code (0 when the code is unknown).
using TxTauxAncien = std::function<double(const QString& code)>;

void LesComptes(TxContexte& contexte, const TxTauxAncien& tauxAncien);
void LesFournisseurs(TxContexte& contexte);

} // namespace zov
