/*
 * Derives a column's defaults from its kind: the type given at construction sets the alignment and
 * whether it is totalled, while the short caption starts as the full one until a caller replaces
 * it.
 */
#include "core/ColonneListe.h"

namespace zov {

TxAlignement AlignementParDefaut(TxTypeColonne type)
{
    switch (type) {
    case tcEntier:
    case tcDecimal:
    case tcMontant:
        return alDroite;
    case tcDate:
    case tcDateHeure:
    case tcBooleen:
        return alCentre;
    case tcTexte:
        break;
    }
    return alGauche;
}

TxColonneListe::TxColonneListe(const QString& nom, const QString& titre, TxTypeColonne type, int32_t largeur)
    : Nom(nom), Titre(titre), TitreCourt(titre), TypeColonne(type), Largeur(largeur), Alignement(AlignementParDefaut(type)),
      Totalisable(type == tcDecimal || type == tcMontant)
{
}

} // namespace zov
