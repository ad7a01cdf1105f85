/*
 * Reads, saves and deletes carriers by pairing the shared third-party record, handled by TxTiers,
 * with one TIERS_TRANSPORTEUR row holding the rate grid's code. Both halves are saved in the same
 * transaction, and customers refer to a carrier through TIERS_CLIENT.
 */
#include "data/reference/Transporteurs.h"

#include "core/Connexion.h"
#include "core/Langue.h"

namespace zov {

void TxTransporteurs::Lire(int32_t idTiers, TxFicheTiers& tiers, TxExtTransporteur& ext)
{
    TxTiers::Lire(idTiers, TxTiers::TypeTransporteur, tiers);
    ext.Vider();
    // Without a row the code falls back to an empty string, which means no grid.
    ext.CodeGrille = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT CODE_GRILLE FROM TIERS_TRANSPORTEUR WHERE ID_TIERS = ?"), {tiers.Id}, QString()));
}

void TxTransporteurs::Nouveau(TxFicheTiers& tiers, TxExtTransporteur& ext)
{
    tiers = TxTiers::Nouveau(TxTiers::TypeTransporteur, QStringLiteral("TRA"));
    ext.Vider();
}

bool TxTransporteurs::CodePris(const QString& code, int32_t idExclu)
{
    return TxTiers::CodePris(TxTiers::TypeTransporteur, code, idExclu);
}

int32_t TxTransporteurs::NbUtilisations(int32_t idTiers)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_TRANSPORTEUR = ?"),
                                      {idTiers}, 0);
}

int32_t TxTransporteurs::Enregistrer(TxFicheTiers& tiers, const TxExtTransporteur& ext)
{
    ExigerLongueur(Rogner(ext.CodeGrille), 20, Traduire("Grille tarifaire"));
    // The row is written from the callback because it needs the id TxTiers hands over; MATCHING
    // then updates the carrier's row or creates it.
    return TxTiers::EnregistrerEnTransaction(tiers, TxTiers::TypeTransporteur, [&](int32_t id) {
        auto q = Connexion().Requete(QStringLiteral(
            "UPDATE OR INSERT INTO TIERS_TRANSPORTEUR (ID_TIERS, CODE_GRILLE) VALUES (:ID, :GRILLE) MATCHING (ID_TIERS)"));
        q->Lier(QStringLiteral("ID"), id);
        ParamTexteOuNull(*q, QStringLiteral("GRILLE"), ext.CodeGrille);
        q->Executer();
    });
}

void TxTransporteurs::Supprimer(int32_t idTiers)
{
    Connexion().DansTransaction([&] {
        // Customers are detached first, so none still names the carrier when its TIERS row goes.
        Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET ID_TRANSPORTEUR = NULL WHERE ID_TRANSPORTEUR = ?"),
                             {idTiers});
        Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {idTiers});
    });
}

} // namespace zov
