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
    return !EstParticulier(statut) && (assujettiTva || zonePays == QLatin1String("UE"));
}

TxEtatIdentite AccorderIdentite(const TxEtatIdentite& etat, uint8_t changement, TxChampsDeduits deduits,
                                const QString& categorieProposee)
{
    TxEtatIdentite e = etat;
    if (changement == aiStatut) {
        e.TypeIdentifiant = EstParticulier(e.Statut) ? IdentifiantParticulier : IdentifiantSiret;
        e.AssujettiTva = true;
    } else if (changement == aiTypeIdentifiant) {
        if (e.TypeIdentifiant == IdentifiantSiret && EstParticulier(e.Statut)) {
            e.Statut = QStringLiteral("ENTREPRISE");
        } else if (e.TypeIdentifiant == IdentifiantParticulier) {
            e.Statut = QStringLiteral("PARTICULIER");
            e.AssujettiTva = true;
        }
    }
    if (deduits.Contient(cdCategorieVente) && !categorieProposee.isEmpty())
        e.CategorieVente = categorieProposee;
    return e;
}

} // namespace zov
