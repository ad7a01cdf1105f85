/*
 * Works on values alone and stores nothing: the field the user has just changed drives the other
 * two in a copy of the record, which is returned.
 */
#include "data/catalogue/Identite.h"

namespace zov {

namespace {

bool EstParticulier(const QString& statut)
{
    return statut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) == 0;
}

constexpr int32_t IdentifiantSiret = 1;
constexpr int32_t IdentifiantParticulier = 7;

} // namespace

bool NumeroTvaAttendu(const QString& statut, bool assujettiTva, const QString& zonePays)
{
    // The status is compared in any case, the zone exactly.
    return !EstParticulier(statut) && (assujettiTva || zonePays == QLatin1String("UE"));
}

TxEtatIdentite AccorderIdentite(const TxEtatIdentite& etat, uint8_t changement, TxChampsDeduits deduits,
                                const QString& categorieProposee)
{
    TxEtatIdentite e = etat;
    // A private person is not subject to VAT unless the user ticks it
    // afterwards: its sales belong to e-reporting, not to e-invoicing.
    if (changement == aiStatut) {
        const bool particulier = EstParticulier(e.Statut);
        e.TypeIdentifiant = particulier ? IdentifiantParticulier : IdentifiantSiret;
        e.AssujettiTva = !particulier;
    } else if (changement == aiTypeIdentifiant) {
        // Choosing SIRET turns only a private person into a company; an ADMINISTRATION keeps its
        // status. Schemes other than these two change nothing else.
        if (e.TypeIdentifiant == IdentifiantSiret && EstParticulier(e.Statut)) {
            e.Statut = QStringLiteral("ENTREPRISE");
            e.AssujettiTva = true;
        } else if (e.TypeIdentifiant == IdentifiantParticulier) {
            e.Statut = QStringLiteral("PARTICULIER");
            e.AssujettiTva = false;
        }
    }
    // Independent of the change above: it applies whatever value changement has.
    if (deduits.Contient(cdCategorieVente) && !categorieProposee.isEmpty())
        e.CategorieVente = categorieProposee;
    return e;
}

} // namespace zov
