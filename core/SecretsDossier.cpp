/*
 * Decrypts a stored secret and, when it came in an earlier form, encrypts it afresh and updates
 * its row; the caller gets the decrypted text whether or not that update succeeds.
 */
#include "core/SecretsDossier.h"
#include "core/Connexion.h"

namespace zov {

QString LireSecretDossier(TxConnexion& connexion, const TxPlaceSecret& place, const QString& stocke)
{
    bool ancien = false;
    const QString secret = Dechiffrer(stocke, place, &ancien);
    if (!ancien || secret.isEmpty() || connexion.DansUneTransaction())
        return secret;
    try {
        const QString neuf = Chiffrer(secret, place);
        connexion.DansTransaction([&] {
            // The same secret: the row keeps its version, so that a form
            // open on it still saves.
            connexion.Requete(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION', '1') "
                                             "FROM RDB$DATABASE"))
                ->Ouvrir();
            // The last condition compares the column with the text that was read, so a value saved
            // in the meantime matches no row and is left alone.
            connexion.Executer(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                                   .arg(place.Table, place.Colonne, place.ColonneCle),
                               {neuf, place.Cle, stocke});
        });
    } catch (const std::exception& e) {
        TxConnexion::JournaliserEchec(e, QStringLiteral("Rechiffrement de ") + place.Texte());
    }
    return secret;
}

} // namespace zov
