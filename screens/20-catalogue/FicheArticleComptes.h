#pragma once
// The article form's accounting page: one line of sales and purchase
// accounts per active VAT code, with what the settings or the family
// propose. It edits the form's article in place.
#include "data/catalogue/Article.h"
#include "data/catalogue/Articles.h"

#include <QObject>
#include <QVector>

#include <functional>

class QScrollArea;

namespace zov {

class TxVue;
class TZov_Tableau;

class TxPageComptesArticle : public QObject {
public:
    TxPageComptesArticle(TxVue* fiche, TxArticle& article);

    // The lines read again from the article.
    void Remplir();
    QString Lire(int ligne, int colonne) const;
    bool Ecrire(int ligne, int colonne, const QString& texte, QString& message);
    const QVector<TxCompteArticle>& Lignes() const { return FLignes; }

    std::function<void()> OnModifie;
    QScrollArea* Page = nullptr;

private:
    TxArticle& FArticle;
    TZov_Tableau* FTab = nullptr;
    QVector<TxCompteArticle> FLignes;
};

} // namespace zov
