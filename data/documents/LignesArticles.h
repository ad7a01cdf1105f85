#pragma once
// Document lines filled from the catalogue: a sales line from an article
// (and one of its combinations), a purchase line from an article and a
// supplier, an article found by its exact code or barcode, and the
// completions offered for a typed text. A filled line carries the
// article's base price ("BASE"); the caller then sets its VAT for the
// document and applies the tariff.
#include "core/Types.h"
#include "data/documents/Ventes.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::TxPiecesVente {

// The line is cleared first; then EZov "Choisissez l'article." for an id
// below 1 and "Cet article n'existe plus." for a missing article leave it
// cleared. An inactive article still fills the line.
void RemplirLigneArticle(TxLigneVente& ligne, int32_t idArticle, int32_t idLigneGamme1 = 0, int32_t idLigneGamme2 = 0);
// The sales line, then the purchase placement's extra fields and account;
// the supplier's reference, price (when above 0) and unit, else the
// article's last purchase price. A missing supplier is no error.
void RemplirLigneAchat(TxLigneVente& ligne, int32_t idArticle, int32_t idFournisseur, int32_t idLigneGamme1 = 0,
                       int32_t idLigneGamme2 = 0);
// The first article of that exact code (trimmed); 0 for none or a blank
// text, which reads nothing.
int32_t ArticleParCode(const QString& code);
// The same on the article's own barcode (not those of its combinations).
int32_t ArticleParCodeBarre(const QString& codeBarre);
// At most `nombre` (12 when 0 or less) articles whose code starts with the
// text (ASCII upper-cased), by code; only when none does, those the word
// index finds. Code, label (" (inactif)" added for an inactive article)
// and id, as read.
QVector<TxCodeLibelle> ChercherArticles(const QString& texte, int32_t nombre = 0);

} // namespace zov::TxPiecesVente
