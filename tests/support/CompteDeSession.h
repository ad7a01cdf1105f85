#pragma once
// The dossier's row of the account a test's session names, made as that
// session holds it (administrator or not, its rights): a save reads the
// account again in its transaction (core/DroitsEnVigueur.h), as for a person
// who signed in; a session naming no account of the dossier is a tool's and
// is not read again.
#include "core/Connexion.h"
#include "core/Session.h"

namespace zov::test {

inline void AlignerCompteSurSession(const TxDictionnaireDroits& droits = {})
{
    const TxUtilisateur& u = Session().Utilisateur();
    if (!Session().EstOuverte() || !Connexion().EstOuverte())
        return;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET EST_ADMIN = ?, ACTIF = TRUE, VOIT_PRIX_ACHAT = ? "
                                            "WHERE ID_UTILISATEUR = ?"),
                             {u.EstAdmin, Session().VoitPrixAchat(), u.Id});
        Connexion().Executer(QStringLiteral("DELETE FROM DROITS WHERE ID_UTILISATEUR = ?"), {u.Id});
        for (auto it = droits.constBegin(); it != droits.constEnd(); ++it) {
            const TxDroits& d = it.value();
            Connexion().Executer(QStringLiteral("INSERT INTO DROITS (ID_UTILISATEUR, CLE_FONCTION, PEUT_VOIR, PEUT_CREER, "
                                                "PEUT_MODIFIER, PEUT_SUPPRIMER, PEUT_VALIDER, PEUT_TOUT, PEUT_EXPORTER, "
                                                "PEUT_IMPRIMER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {u.Id, CleDroitNormalisee(it.key()), d.Contient(dVoir), d.Contient(dCreer),
                                  d.Contient(dModifier), d.Contient(dSupprimer), d.Contient(dValider), d.Contient(dTous),
                                  d.Contient(dExporter), d.Contient(dImprimer)});
        }
    });
}

} // namespace zov::test
