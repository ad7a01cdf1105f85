#pragma once
// Garage natures of articles (part, tyre, fluid, sundry, labour, flat rate,
// text), bound to the article types they allow, with the workshop settings
// kept beside the article, and SQL fragments for the article lists.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxArticleRivura {
    int32_t IdArticle = 0;
    QString Nature;
    bool MoPeinture = false; // only meaningful for MO
    int32_t IdAtelier = 0;   // 0 = none
};

// The seven codes in their order: PIECE, PNEU, FLUIDE, DIVERS, MO, FORFAIT, TEXTE.
QStringList NaturesRivura();
// Codes compared exactly; empty for any other code.
QString LibelleNature(const QString& nature);
bool NatureMarchandise(const QString& nature);
QString LibelleOptionNature(const QString& nature);
QString TypeArticleDeNature(const QString& nature, bool option);
// Types compared without regard to case.
QString NatureParDefaut(const QString& typeArticle, bool prestationHoraire);
QStringList NaturesDuType(const QString& typeArticle);
bool NatureConvient(const QString& nature, const QString& typeArticle);
QString LibelleTypeRivura(const QString& typeArticle, const QString& libelle);
bool TypeRivura(const QString& typeArticle);

TxArticleRivura LireArticleRivura(int32_t idArticle);
// One entry per id, in order; ids without an article keep an empty nature.
QVector<TxArticleRivura> LireArticlesRivura(const QVector<int32_t>& ids);
// Runs in the caller's transaction. Raises EZov before any write on a bad nature.
void EnregistrerArticleRivura(const TxArticleRivura& donnees);
bool EstMoPeinture(int32_t idArticle);

// CASE expression giving the nature's label of the SQL expression.
QString SqlLibelleNature(const QString& expression);
// "col IN ('a', 'b')", empty for an empty list.
QString SqlDansListe(const QString& colonne, const QStringList& textes);

} // namespace zov
