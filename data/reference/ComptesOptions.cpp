/*
 * Holds one table that ties each account field of the accounting options to its preference key and
 * French labels, and looks entries up by key. The lookup walks the same table the callers iterate,
 * so an account added there is at once known to both. Entries are handed out by address or
 * reference and nothing copies them.
 */
#include "data/reference/ComptesOptions.h"

#include "core/Preferences.h"

namespace zov {

const QVector<TxCompteOption>& ComptesOptions()
{
    using O = TxOptionsComptables;
    // Built on the first call and never changed afterwards, so pointers to its entries stay valid
    // until the program ends. Its order is the order callers see.
    static const QVector<TxCompteOption> Liste = {
        {&O::CollectifClients, "COMPTA.COLLECTIF_CLIENTS", "Le collectif clients", "Collectif clients"},
        {&O::CollectifFournisseurs, "COMPTA.COLLECTIF_FOURNISSEURS", "Le collectif fournisseurs",
         "Collectif fournisseurs"},
        {&O::CollectifAcompteClients, "COMPTA.COLLECTIF_ACOMPTE_CLIENTS", "Le collectif acompte clients",
         "Collectif acompte clients"},
        {&O::CollectifAcompteFournisseurs, "COMPTA.COLLECTIF_ACOMPTE_FOURNISSEURS",
         "Le collectif acompte fournisseurs", "Collectif acompte fournisseurs"},
        {&O::CompteCheques, "COMPTA.COMPTE_CHEQUES", "Le compte des chèques à encaisser", "Chèques à encaisser"},
        {&O::EcartDebit, "COMPTA.ECART_DEBIT", "Le compte d'écart (charge)", "Écart de règlement (charge)"},
        {&O::EcartCredit, "COMPTA.ECART_CREDIT", "Le compte d'écart (produit)", "Écart de règlement (produit)"},
        {&O::EscompteAccorde, "COMPTA.ESCOMPTE_ACCORDE", "Le compte d'escompte accordé", "Escompte accordé"},
        {&O::EscompteObtenu, "COMPTA.ESCOMPTE_OBTENU", "Le compte d'escompte obtenu", "Escompte obtenu"},
        {&O::PortVentes, "COMPTA.PORT_VENTES", "Le compte du port facturé", "Port facturé"},
        {&O::FraisVentes, "COMPTA.FRAIS_VENTES", "Le compte des frais facturés", "Frais facturés"},
        {&O::PortAchats, "COMPTA.PORT_ACHATS", "Le compte du port sur achats", "Port sur achats"},
        {&O::FraisAchats, "COMPTA.FRAIS_ACHATS", "Le compte des frais sur achats", "Frais sur achats"},
        {&O::IngredientsVentes, "COMPTA.INGREDIENTS_VENTES", "Le compte des ingrédients peinture",
         "Ingrédients peinture"},
    };
    return Liste;
}

const TxCompteOption* CompteOptionDeCle(const QString& cle)
{
    // The comparison is case-sensitive, so only the key received is normalised; keys in the table
    // must already be written in normalised form.
    const QString k = TxPreferences::NormaliserCle(cle);
    for (const TxCompteOption& c : ComptesOptions())
        if (k == QLatin1String(c.Cle))
            return &c;
    return nullptr;
}

} // namespace zov
