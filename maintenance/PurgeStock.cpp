/*
 * Replaces the stock history up to the end of a given day by one inventory per depot, then deletes
 * the movements, stock documents and inventories that came before. The inventories must be filled
 * first, since their quantities are computed from the rows about to go. Their ids are gathered in
 * a list that shields them and their movements from the deletions. Links from rows that stay are
 * set to NULL before their targets are deleted, and the counts of deleted rows end in the purge's
 * totals and journal.
 */
#include "maintenance/PurgeStock.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Inventaires.h"

namespace zov {

void PhotographierStock(const QDate& au, TxCumulsPurge& cumuls)
{
    // One bound for the depots, the quantities and the deletions. With different bounds, a
    // movement could be deleted without having been counted, or counted and still be there.
    const QDateTime instant(au, QTime(23, 59, 59));
    QVector<int> depots;
    {
        // Counts are read as well as movements, for a depot may have only the former. UNION drops
        // duplicates, so a depot gets a single inventory.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT M.ID_DEPOT FROM MOUVEMENTS_STOCK M WHERE M.ETAT = 'VALIDE' AND M.DATE_MVT <= ?"
            " UNION SELECT L.ID_DEPOT FROM INVENTAIRES_LIGNES L JOIN INVENTAIRES I ON I.ID_INVENTAIRE = L.ID_INVENTAIRE"
            " WHERE I.ETAT = 'VALIDE' AND L.DATE_COMPTAGE <= ? ORDER BY 1"));
        q->LierPositions({instant, instant});
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
            depots << q->Champ(0).Entier();
    }
    // The leading 0 keeps the list from being empty when no depot is found, as SQL refuses "IN
    // ()". With inventories 51 and 52 it reads "0,51,52".
    QString liste = QStringLiteral("0");
    const QString description =
        Format(Traduire(QStringLiteral("Purge au %s : le stock d'alors")), {au.toString(QStringLiteral("dd/MM/yyyy"))});
    for (int depot : depots) {
        TxInventaire inv = TxInventaires::Nouveau();
        inv.IdDepot = depot;
        inv.DateInventaire = DateHeure::Depuis(instant);
        inv.Description = description;
        const qint64 id = TxInventaires::Enregistrer(inv);
        // The new inventory is dated at the limit itself, so the deletion below would take it too
        // if its id were not listed.
        liste += u',' + QString::number(id);
        // The values follow the question marks: id, depot and instant for the line written, then
        // depot and instant three times, for FN_PHOTO_STOCK, the movements and the counts.
        // Displayed and found stock get the same quantity, and a zero quantity gets no line.
        // Articles valued by 'LOT' are left out here.
        Connexion().Executer(
            QStringLiteral(
                "INSERT INTO INVENTAIRES_LIGNES (ID_INVENTAIRE, ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2,"
                " STOCK_AFFICHE, STOCK_CONSTATE, DATE_COMPTAGE) SELECT ?, C.ID_ARTICLE, ?, C.G1, C.G2, C.Q, C.Q, ? FROM ("
                " SELECT D.ID_ARTICLE, D.G1, D.G2, FN_PHOTO_STOCK(D.ID_ARTICLE, ?, D.G1, D.G2, ?, NULL) AS Q FROM ("
                " SELECT M.ID_ARTICLE, M.ID_LIGNE_GAMME_1 AS G1, M.ID_LIGNE_GAMME_2 AS G2 FROM MOUVEMENTS_STOCK M"
                " WHERE M.ID_DEPOT = ? AND M.ETAT = 'VALIDE' AND M.DATE_MVT <= ?"
                " UNION SELECT L.ID_ARTICLE, L.ID_LIGNE_GAMME_1, L.ID_LIGNE_GAMME_2 FROM INVENTAIRES_LIGNES L"
                " JOIN INVENTAIRES I ON I.ID_INVENTAIRE = L.ID_INVENTAIRE"
                " WHERE L.ID_DEPOT = ? AND I.ETAT = 'VALIDE' AND L.DATE_COMPTAGE <= ? AND L.ID_LOT IS NULL"
                " AND L.ID_SERIE IS NULL) D"
                " JOIN ARTICLES A ON A.ID_ARTICLE = D.ID_ARTICLE WHERE COALESCE(A.VALORISATION, '') <> 'LOT') C"
                " WHERE C.Q <> 0"),
            {id, depot, instant, depot, instant, depot, instant, depot, instant});
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_PURGE_INVENTAIRE_LOTS(?, ?, ?)"), {id, depot, instant});
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_VALIDER(?)"), {id});
        // Past stock is a sum of movements: once the older ones go, these
        // carry the stock of the instant.
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_PURGE_OUVRIR_INVENTAIRE(?)"), {id});
    }

    // Links into the history about to go are cleared first, each through
    // the key of the movement it names.
    const auto delier = [&](const QString& table, const QString& colonne) {
        Connexion().Executer(QStringLiteral("UPDATE %1 T SET T.%2 = NULL WHERE T.%2 IS NOT NULL AND EXISTS (SELECT 1 FROM"
                                            " MOUVEMENTS_STOCK X WHERE X.ID_MOUVEMENT = T.%2 AND X.DATE_MVT <= ?)")
                                 .arg(table, colonne),
                             {instant});
    };
    delier(QStringLiteral("ARTICLES_SERIES"), QStringLiteral("ID_MOUVEMENT_SORTIE"));
    // An inventory with even one line counted after the limit stays whole, such as one dated on
    // the last day and finished the next morning.
    const int inventaires = Connexion().Executer(
        QStringLiteral("DELETE FROM INVENTAIRES I WHERE I.DATE_INVENTAIRE <= ? AND I.ID_INVENTAIRE NOT IN (%1)"
                       " AND NOT EXISTS (SELECT 1 FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = I.ID_INVENTAIRE"
                       " AND L.DATE_COMPTAGE > ?)")
            .arg(liste),
        {instant, instant});
    delier(QStringLiteral("INVENTAIRES_LIGNES"), QStringLiteral("ID_MOUVEMENT_GENERE"));
    // The table points to itself: a movement after the limit may name one that goes.
    delier(QStringLiteral("MOUVEMENTS_STOCK"), QStringLiteral("ID_MVT_LIE"));
    // Goes by date whatever the ETAT. A movement of source 'INVENT' stays if its inventory is in
    // the list: 51 stays, 12 goes. COALESCE matters because a NULL could make the NOT unknown, and
    // the row would then escape the deletion.
    const int mouvements = Connexion().Executer(
        QStringLiteral("DELETE FROM MOUVEMENTS_STOCK WHERE DATE_MVT <= ? AND NOT (COALESCE(TYPE_DOC_SOURCE, '') = 'INVENT'"
                       " AND COALESCE(ID_DOC_SOURCE, 0) IN (%1))")
            .arg(liste),
        {instant});
    // Same self-reference as for movements: a later document keeps its row and loses its link to
    // an origin that goes.
    Connexion().Executer(QStringLiteral("UPDATE PIECES_STOCK T SET T.ID_PIECE_ORIGINE = NULL WHERE T.ID_PIECE_ORIGINE IS NOT NULL"
                                        " AND EXISTS (SELECT 1 FROM PIECES_STOCK X WHERE X.ID_PIECE = T.ID_PIECE_ORIGINE"
                                        " AND X.DATE_PIECE <= ?)"),
                         {instant});
    const int pieces = Connexion().Executer(QStringLiteral("DELETE FROM PIECES_STOCK WHERE DATE_PIECE <= ?"), {instant});

    cumuls.CompterTable(QStringLiteral("MOUVEMENTS_STOCK"), mouvements);
    cumuls.CompterTable(QStringLiteral("PIECES_STOCK"), pieces);
    cumuls.CompterTable(QStringLiteral("INVENTAIRES"), inventaires);
    cumuls.AjouterAutre(QStringLiteral("STOCK"), Traduire(QStringLiteral("Stock : mouvements")), mouvements);
    // Documents and inventories share one figure here, 3 and 2 giving 5, while CompterTable above
    // keeps them apart.
    cumuls.AjouterAutre(QStringLiteral("STOCK_PIECES"), Traduire(QStringLiteral("Stock : documents et inventaires")),
                        pieces + inventaires);
    // The first number is the inventories created, one per depot; the other three are rows
    // deleted.
    cumuls.Journaliser(Format(Traduire(QStringLiteral("Stock : %s, %s, %s et %s d'avant retirés")),
                              {Denombrer(int(depots.size()), QStringLiteral("%d inventaire de purge posé"),
                                         QStringLiteral("%d inventaires de purge posés")),
                               Denombrer(mouvements, QStringLiteral("%d mouvement"), QStringLiteral("%d mouvements")),
                               Denombrer(pieces, QStringLiteral("%d document"), QStringLiteral("%d documents")),
                               Denombrer(inventaires, QStringLiteral("%d inventaire"), QStringLiteral("%d inventaires"))}));
}

} // namespace zov
