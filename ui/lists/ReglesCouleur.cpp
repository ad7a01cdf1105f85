/*
 * Makes colour rules and appends them to a rule list; the overloads taking a layout pass on its
 * own rules.
 */
#include "ui/lists/ReglesCouleur.h"

#include "core/Langue.h"
#include "ui/foundation/Theme.h"

namespace zov {

std::unique_ptr<TxRegleCouleur> RegleCouleur(const QString& colonne, const QString& valeur, TColor texte, int cible,
                                             int operateur)
{
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = colonne;
    r->Operateur = operateur;
    r->Valeur = valeur;
    r->Texte = int32_t(texte);
    r->Cible = cible;
    return r;
}

void GriserSi(TxListeReglesCouleur& regles, const QString& colonne, const QString& valeur)
{
    // The muted colour is taken from the theme at this moment and stored in the rule as a number,
    // so a later theme change does not alter rules already made.
    regles.push_back(RegleCouleur(colonne, valeur, Couleurs().TexteFaible));
}

void GriserSi(TxDispositionListe* disposition, const QString& colonne, const QString& valeur)
{
    GriserSi(disposition->Regles(), colonne, valeur);
}

void GriserInactifs(TxListeReglesCouleur& regles) { GriserSi(regles, QStringLiteral("ACTIF"), Traduire("Non")); }

void GriserInactifs(TxDispositionListe* disposition) { GriserInactifs(disposition->Regles()); }

} // namespace zov
