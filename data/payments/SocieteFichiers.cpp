/*
 * Reads the name and SIRET of the company with the lowest ID_SOCIETE; both keep their default
 * values when SOCIETES is empty.
 */
#include "data/payments/SocieteFichiers.h"

#include "core/Connexion.h"
#include "core/TacheFond.h"

namespace zov {

TxSocieteFichier SocieteDesFichiers()
{
    TxSocieteFichier s;
    auto q = ConnexionCourante().Requete(QStringLiteral("SELECT FIRST 1 RAISON_SOCIALE, SIRET FROM SOCIETES ORDER BY ID_SOCIETE"));
    if (q->Ouvrir()) {
        s.RaisonSociale = q->Champ(0).Texte();
        s.Siret = q->Champ(1).Texte();
    }
    return s;
}

} // namespace zov
