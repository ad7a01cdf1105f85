#pragma once
// The writer of article and labour lines: found by code, created, updated
// or ignored, filled from the line (prices, units, stock, accounts, main
// supplier), then saved in one unit with a family to create, its garage
// record, its technical data and its extra fields.
#include "screens/30-exchange/data/Import.h"

namespace zov {

struct TxBilanImport;

namespace TxImport {

// qiArticles or qiMainOeuvre; true when written, false when ignored; EZov
// refuses the line.
bool ImporterArticle(TxQuoiImport quoi, const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                     TxBilanImport& bilan);

} // namespace TxImport

} // namespace zov
