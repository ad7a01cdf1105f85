/*
 * Turns a stock row, known only by its ID_STOCK, into something to open: the movements of its
 * article in its depot, or the article's form. Both routes look the row's article up in the
 * database from the key, so the list's query need not supply those columns.
 */
#include "screens/21-stock/LignesStock.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

namespace zov {

void TxVueLignesStock::OuvrirSansFiche(int ligne)
{
    if (ligne < 0 || ligne >= Source()->NbLignes())
        return;
    const qint64 cle = CleDeLigne(ligne).toLongLong();
    const QString article =
        Rogner(Connexion()
            .ScalaireChaine(QStringLiteral("SELECT A.CODE FROM STOCK S JOIN ARTICLES A ON A.ID_ARTICLE = S.ID_ARTICLE WHERE S.ID_STOCK = ?"),
                            {cle}, QString()));
    const QString depot =
        Rogner(Connexion()
            .ScalaireChaine(QStringLiteral("SELECT D.CODE FROM STOCK S JOIN DEPOTS D ON D.ID_DEPOT = S.ID_DEPOT WHERE S.ID_STOCK = ?"),
                            {cle}, QString()));
    // An empty code means the stock row or its article was not found, and a filter of a bare "="
    // would be meaningless.
    if (article.isEmpty())
        return;
    OuvrirFiltree(QStringLiteral("STOCKS.MOUVEMENTS"), {QStringLiteral("ARTICLE"), QStringLiteral("DEPOT")},
                  {u'=' + article, u'=' + depot}, false);
}

int TxVueLignesStock::LigneChoisie()
{
    const int ligne = Grille()->LigneCourante();
    // The message is shown here, so callers only have to stop on -1.
    if (ligne < 0)
        Informer(TraduirePhrase("Choisissez d'abord une ligne."));
    return ligne;
}

void TxVueLignesStock::OuvrirArticle(int ligne)
{
    const qint64 id = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_ARTICLE FROM STOCK WHERE ID_STOCK = ?"),
                                                {CleDeLigne(ligne).toLongLong()}, 0);
    // The id falls back to 0 when the stock row no longer exists, and then no form opens.
    if (id > 0 && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("CATALOGUE.ARTICLES.FICHE"), QString::number(id), QStringLiteral("CATALOGUE.ARTICLES"));
}

} // namespace zov
