/*
 * Fills the database in two blocks run by the engine inside one transaction: first 200 customers,
 * representatives and articles, then nbPieces documents that refer to them. The second block
 * computes the ids instead of looking them up, so it depends on the order in which the first one
 * inserts.
 */
#pragma once
// Sales of the home and statistics measures: documents over the twelve
// months before today, two article lines each, customers, articles and
// representatives in turn.
#include "core/Connexion.h"

namespace zov::mesure {

inline void PreparerVentes(int nbPieces)
{
    Connexion().DansTransaction([&] {
        // Customers and representatives are inserted in turn, so their ids each advance by 2: with
        // the first customer at 1, the fourth is at 7. This holds if both tables had no such rows
        // before and the ids follow one another.
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || :I); "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('REPRESENTANT', 'R' || :I); "
            "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE) VALUES ('A' || :I, 'Article ' || :I, 'ARTICLE'); "
            "I = I + 1; END END"));
        Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE P BIGINT; DECLARE C0 INTEGER; DECLARE R0 INTEGER; "
                "DECLARE A0 INTEGER; DECLARE T VARCHAR(10); BEGIN "
                "SELECT MIN(ID_TIERS) FROM TIERS WHERE TYPE_TIERS = 'CLIENT' INTO :C0; "
                "SELECT MIN(ID_TIERS) FROM TIERS WHERE TYPE_TIERS = 'REPRESENTANT' INTO :R0; "
                "SELECT MIN(ID_ARTICLE) FROM ARTICLES INTO :A0; "
                "WHILE (I < N) DO BEGIN "
                "T = CASE MOD(:I, 10) WHEN 0 THEN 'AVOCLI' WHEN 1 THEN 'DEVCLI' WHEN 2 THEN 'CDECLI' ELSE 'FACCLI' END; "
                "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, ID_REPRESENTANT, FACT_NOM, TOTAL_HT_LIGNES, "
                "TOTAL_HT_NET, TOTAL_TTC, NET_A_PAYER, VALIDEE_LE) VALUES (:T, 'VALIDE', 'B' || :I, "
                "CURRENT_DATE - MOD(:I, 360), :C0 + 2 * MOD(:I, 200), :R0 + 2 * MOD(:I, 50), 'Client ' || MOD(:I, 200), 200, 180, 216, 216, "
                "CURRENT_TIMESTAMP) RETURNING ID_PIECE INTO :P; "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, QUANTITE, PRIX_UNITAIRE_HT, MONTANT_HT, "
                "PRIX_REVIENT, ID_REPRESENTANT) VALUES (:P, 1, 'ARTICLE', :A0 + MOD(:I, 200), 1, 120, 120, 70, NULL); "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, QUANTITE, PRIX_UNITAIRE_HT, MONTANT_HT, "
                "PRIX_REVIENT, ID_REPRESENTANT) VALUES (:P, 2, 'ARTICLE', :A0 + MOD(:I * 7, 200), 2, 40, 80, 20, :R0 + 2 * MOD(:I, 7)); "
                "IF (MOD(:I, 5) = 3) THEN INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                "VALUES (:P, 1, :C0, CURRENT_DATE - MOD(:I, 100), 216); "
                "I = I + 1; END END"),
            {nbPieces});
    });
}

} // namespace zov::mesure
