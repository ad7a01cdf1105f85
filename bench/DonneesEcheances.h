/*
 * Inserts validated documents with two unpaid instalments each, through one block that the
 * database engine runs by itself in a single transaction. The same text serves sales and
 * purchases, since achat only changes the names put into it.
 */
#pragma once
// Open instalments in bulk for the schedule and forecast measures: one
// customer (and one supplier) per thousand instalments, two instalments per
// document, due dates spread over two years around today.
#include "core/Connexion.h"

#include <QString>

namespace zov::mesure {

inline void PreparerEcheances(int nombre, bool achat)
{
    // Table names cannot be bound as parameters, so they are placed in the text; the values are
    // fixed words and a number.
    const QString pieces = achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE");
    const QString echeances = achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES") : QStringLiteral("PIECES_VENTE_ECHEANCES");
    const QString type = achat ? QStringLiteral("FOURNISSEUR") : QStringLiteral("CLIENT");
    const QString piece = achat ? QStringLiteral("FACFOU") : QStringLiteral("FACCLI");
    Connexion().DansTransaction([&] {
        Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T INTEGER = 0; DECLARE P BIGINT; BEGIN "
                "WHILE (I < %1) DO BEGIN "
                "IF (MOD(I, 1000) = 0) THEN INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('%2' || :I, '%3') RETURNING ID_TIERS INTO :T; "
                "INSERT INTO %4 (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, NET_A_PAYER) VALUES ('%5', 'VALIDE', "
                "'%2' || LPAD(:I, 7, '0'), DATEADD(-MOD(:I, 730) DAY TO CURRENT_DATE), :T, 200) RETURNING ID_PIECE INTO :P; "
                "INSERT INTO %6 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) VALUES (:P, 1, :T, "
                "DATEADD(365 - MOD(:I, 730) DAY TO CURRENT_DATE), 100); "
                "INSERT INTO %6 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) VALUES (:P, 2, :T, "
                "DATEADD(395 - MOD(:I, 730) DAY TO CURRENT_DATE), 100); "
                "I = I + 2; END END")
                .arg(nombre)
                .arg(achat ? QStringLiteral("F") : QStringLiteral("C"), type, pieces, piece, echeances));
    });
}

} // namespace zov::mesure
