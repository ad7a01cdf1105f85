#pragma once
// The account a test's session names, made in the dossier when it has none
// there, with the rights the session was given: the saves read the account
// again in their transaction (core/DroitsEnVigueur.h), as for a person who
// signed in.
#include "core/Connexion.h"
#include "core/Session.h"

namespace zov::test {

inline void AssurerCompteDeSession(const TxDictionnaireDroits& droits = {})
{
    const TxUtilisateur& u = Session().Utilisateur();
    if (!Session().EstOuverte() || !Connexion().EstOuverte())
        return;
    Connexion().DansTransaction([&] {
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {u.Id}, 0) > 0)
            return;
        Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM, EST_ADMIN, ACTIF) "
                                            "VALUES (?, ?, ?, ?, TRUE)"),
                             {u.Id, QStringLiteral("ESSAI%1").arg(u.Id), u.Nom.isEmpty() ? u.Code : u.Nom, u.EstAdmin});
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
