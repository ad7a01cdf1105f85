#pragma once
// What the stock document screen looks up while a document is typed:
// articles and suppliers proposed as the user types, an article by code or
// barcode, a supplier by code, a supplier's price for an article, and the
// dossier preference that decides whether entry costs become purchase
// prices. Reads only.
#include "core/Types.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::TxPiecesStock {

// At most `nombre` (12 when 0 or less) stock-holding articles whose code
// starts with the text; only when none does, those its words find.
QVector<TxCodeLibelle> ProposerArticles(const QString& texte, int32_t nombre);
// Active suppliers whose code starts with the text, then those whose name
// contains it.
QVector<TxCodeLibelle> ProposerFournisseurs(const QString& texte, int32_t nombre);
int32_t ArticleParCode(const QString& code);
int32_t ArticleParCodeBarre(const QString& codeBarre);
int32_t FournisseurParCode(const QString& code, QString& nom);
Monnaie PrixFournisseur(int32_t idArticle, int32_t idTiers);
bool FournisseurLie(int32_t idArticle, int32_t idTiers);
QString Preference(const QString& cle, const QString& defaut);

} // namespace zov::TxPiecesStock
