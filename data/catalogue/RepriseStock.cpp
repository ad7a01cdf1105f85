/*
 * Brings an article's quantities to zero in two ways: physical stock goes through a validated
 * stock-taking in each depot concerned, while backorders and reservations are overwritten by a
 * direct update.
 */
#include "data/catalogue/RepriseStock.h"

#include "core/Connexion.h"
#include "data/catalogue/Inventaires.h"
#include "data/catalogue/Stocks.h"

#include <cmath>

namespace zov::TxInventaires {

namespace {

bool NonNul(double v) { return std::fabs(v) >= 0.00005; }

} // namespace

QVector<TxDepotAZero> DepotsAZero(int32_t idArticle)
{
    QVector<TxDepotAZero> r;
    for (const TxStockDepot& s : TxStocks::ParDepot(idArticle)) {
        if (!NonNul(s.Physique) && !NonNul(s.ReliquatClient) && !NonNul(s.ReliquatFournisseur) && !NonNul(s.Reserve))
            continue;
        r.push_back({s.IdDepot, s.CodeDepot, s.Physique, s.ReliquatClient, s.ReliquatFournisseur, s.Reserve});
    }
    return r;
}

int32_t RepriseAZero(int32_t idArticle, const QString& description)
{
    const QVector<TxDepotAZero> depots = DepotsAZero(idArticle);
    if (depots.isEmpty())
        return 0;
    int32_t valides = 0;
    Connexion().DansTransaction([&] {
        for (const TxDepotAZero& d : depots) {
            // A depot listed only for its backorders or reservations needs no stock-taking; the
            // update after the loop clears them.
            if (!NonNul(d.Physique))
                continue;
            TxInventaire inv = Nouveau();
            inv.IdDepot = d.IdDepot;
            inv.Description = description;
            const int64_t id = Enregistrer(inv);
            if (AjouterArticle(id, idArticle) > 0) {
                // Counted at zero now; it is validated without going to counting.
                Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = 0, "
                                                    "DATE_COMPTAGE = CURRENT_TIMESTAMP WHERE ID_INVENTAIRE = ?"),
                                     {qlonglong(id)});
                // Must follow the update above, which gives the lines their zero count.
                Valider(id);
                ++valides;
            } else {
                // The article gave no line, so the stock-taking just created is removed rather
                // than left empty, and it is not counted.
                Supprimer(id);
            }
        }
        // Covers all depots of the article in one statement, whatever the loop did with them.
        Connexion().Executer(QStringLiteral("UPDATE STOCK SET RELIQUAT_CLIENT = 0, RELIQUAT_FOURNISSEUR = 0, RESERVE_CLIENT = 0 "
                                            "WHERE ID_ARTICLE = ? AND (RELIQUAT_CLIENT <> 0 OR RELIQUAT_FOURNISSEUR <> 0 "
                                            "OR RESERVE_CLIENT <> 0)"),
                             {idArticle});
    });
    return valides;
}

} // namespace zov::TxInventaires
