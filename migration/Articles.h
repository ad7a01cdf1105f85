#pragma once
// The old parts and labour rates, written as the dossier's articles by
// batches under ids the run hands out itself, each with its garage row
// (nature, workshop, paint labour), then the accounts and supplier prices
// that hang on them (ArticlesLiens.h). The dossier makes no garage row for
// an article inserted directly: the step writes every one of them.
#include "migration/Contexte.h"
#include "migration/Fiches.h"

#include <memory>

namespace zov {

void ReprendreArticles(TxContexte& contexte);

// The 24 columns of a migrated part or labour rate, by batches.
std::unique_ptr<TxInsertion> InsertionArticles();
// An article's garage row (nature, workshop, paint labour, article id),
// made or replaced; its article must be written first.
std::unique_ptr<TxInsertion> InsertionGarage();
// Upper-cased codes of the articles the dossier already has.
QSet<QString> CodesArticlesPris();

// The old VAT codes, trimmed, to their rates ([Tva] is required).
QHash<QString, double> LireTauxAnciens(TxContexte& contexte);
// The part of that old code, else the labour rate; null when neither was
// taken over.
const TxArticleRepris* TrouverArticle(const TxContexte& contexte, const QString& ancien);
// A value kept to four decimals.
double Arrondi4(double x);

} // namespace zov
