/*
 * Applies the general third-party functions of TxTiers to representatives by passing them the
 * type, and looks after the customers and customer families that refer to one. Only counting and
 * deletion go to the database directly, because both must reach TIERS_CLIENT and FAMILLES_CLIENT.
 */
#include "data/reference/Representants.h"

#include "core/Connexion.h"

namespace zov {

void TxRepresentants::Lire(int32_t idTiers, TxFicheTiers& tiers) { TxTiers::Lire(idTiers, TxTiers::TypeRepresentant, tiers); }

TxFicheTiers TxRepresentants::Nouveau()
{
    TxFicheTiers t = TxTiers::Nouveau(TxTiers::TypeRepresentant, QStringLiteral("REP"));
    t.Statut = QStringLiteral("PARTICULIER");
    t.TypeIdentifiant = 7;
    t.AssujettiTva = false;
    return t;
}

bool TxRepresentants::CodePris(const QString& code, int32_t idExclu)
{
    return TxTiers::CodePris(TxTiers::TypeRepresentant, code, idExclu);
}

int32_t TxRepresentants::NbUtilisations(int32_t idTiers)
{
    // RDB$DATABASE holds exactly one row, so the sum of the two counts comes back as a single
    // value. The id is bound twice, once for each subquery.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT (SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_REPRESENTANT = ?) "
                                                     "+ (SELECT COUNT(*) FROM FAMILLES_CLIENT WHERE ID_REPRESENTANT = ?) "
                                                     "FROM RDB$DATABASE"),
                                      {idTiers, idTiers}, 0);
}

int32_t TxRepresentants::Enregistrer(TxFicheTiers& tiers)
{
    return TxTiers::EnregistrerEnTransaction(tiers, TxTiers::TypeRepresentant);
}

void TxRepresentants::Supprimer(int32_t idTiers)
{
    // The references are cleared before the row goes, so no customer or family names a deleted
    // representative.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET ID_REPRESENTANT = NULL WHERE ID_REPRESENTANT = ?"),
                             {idTiers});
        Connexion().Executer(QStringLiteral("UPDATE FAMILLES_CLIENT SET ID_REPRESENTANT = NULL WHERE ID_REPRESENTANT = ?"),
                             {idTiers});
        Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {idTiers});
    });
}

} // namespace zov
