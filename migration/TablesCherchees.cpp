/*
 * Holds the list of source tables the migration looks for and reports those that are missing. Each
 * entry pairs a subject for the reader with a table name and a kind of base; BaseCherchee turns
 * the kind into the actual base, and xSignalerTablesAbsentes walks the list with it. An empty base
 * name means that there is nothing to search, so its tables are passed over.
 */
#include "migration/TablesCherchees.h"

namespace zov {

// Built once, at the first call, then shared by reference. The order of the entries is the order
// of the lines in the report.
const QVector<TxTableCherchee>& TablesCherchees()
{
    static const QVector<TxTableCherchee> tables = [] {
        QVector<TxTableCherchee> t;
        // Subjects hold accented letters, so the literals are decoded as UTF-8.
        const auto gestion = [&](const char* sujet, const char* table) {
            t.append({QString::fromUtf8(sujet), QString::fromUtf8(table), bcGestion});
        };
        gestion("Société", "defste");
        gestion("TVA", "Tva");
        gestion("Ateliers", "Atelier");
        gestion("Modes de règlement", "ModeReglement");
        gestion("Échéanciers des modes de règlement", "ModeReglementL");
        gestion("Familles de clients", "Famille Client");
        gestion("Familles de pièces", "Famille Piece");
        gestion("Pays", "Pays");
        gestion("Codes peinture", "Peinture");
        gestion("Prix des codes peinture", "BaseCalculPeinture");
        gestion("Clients", "Client");
        gestion("Fournisseurs", "Fournisseur");
        gestion("Marques", "Marque");
        gestion("Modèles", "Modele");
        gestion("Véhicules", "Vehicule");
        gestion("Tarif des pièces", "Tarif");
        t.append({QStringLiteral("Pièces"), QStringLiteral("Piece"), bcBiblio});
        t.append({QStringLiteral("Main-d'œuvre"), QStringLiteral("MainOeuvre"), bcBiblio});
        gestion("Comptes des articles", "ArticleCompta");
        gestion("Fournisseurs des articles", "FournisseurArticle");
        gestion("Forfaits", "Forfait");
        gestion("Lignes des forfaits", "Ligne Forfait");
        gestion("Chaînes des documents", "TransfertDoc");
        gestion("Devis", "Entete Devis");
        gestion("Lignes des devis", "Ligne Devis");
        gestion("Devis du comptoir", "EnteteDevisCpt");
        gestion("Lignes des devis du comptoir", "LigneDevisCpt");
        gestion("Ordres de réparation", "Entete OR");
        gestion("Lignes des ordres de réparation", "Ligne OR");
        gestion("Bons de livraison", "Entete BL");
        gestion("Lignes des bons de livraison", "Ligne BL");
        gestion("Bons de livraison du comptoir", "EnteteBlCpt");
        gestion("Lignes des bons de livraison du comptoir", "LigneBLCpt");
        gestion("Factures et avoirs", "Entete Facture");
        gestion("Lignes des factures et avoirs", "Ligne Facture");
        gestion("Factures et avoirs du comptoir", "EnteteFactureCpt");
        gestion("Lignes des factures et avoirs du comptoir", "LigneFactureCpt");
        gestion("Cessions internes", "Entete CI");
        gestion("Lignes des cessions internes", "Ligne CI");
        gestion("Échéances des factures", "EcheancierDocument");
        gestion("Stock", "Stock");
        gestion("Mouvements de stock", "MouvementStock");
        // The financial tables are searched only when the source has that base; see BaseCherchee.
        for (const auto& [sujet, table] : {std::pair("Financier : banques", "Journaux"), std::pair("Financier : lettrages", "Lien"),
                                           std::pair("Financier : échéances", "Echeance"), std::pair("Financier : règlements", "Reglement")})
            t.append({QString::fromUtf8(sujet), QString::fromUtf8(table), bcFinancier});
        return t;
    }();
    return tables;
}

// Only bcFinancier is tested for presence here and gives an empty string when absent. bcGestion
// leaves the switch for the final return, so each path returns a value.
QString BaseCherchee(const TxSource& source, TxBaseCherchee base)
{
    switch (base) {
    case bcBiblio:
        return source.Biblio();
    case bcFinancier:
        return source.AFinancier() ? TxSource::Financier : QString();
    case bcGestion:
        break;
    }
    return source.Gestion();
}

// Returns the number of missing tables, 0 when the source is complete, in which case nothing is
// written.
int xSignalerTablesAbsentes(const TxSource& source, TxRapport& rapport)
{
    QStringList bases;
    int n = 0;
    for (const TxTableCherchee& t : TablesCherchees()) {
        const QString base = BaseCherchee(source, t.Base);
        if (base.isEmpty() || source.ATable(base, t.Table))
            continue;
        // The title goes out with the first missing table only, ahead of its line.
        if (n++ == 0)
            rapport.Titre(QStringLiteral("Tables que la reprise cherche et ne trouve pas"));
        rapport.SignalerAbsence(xFormat(QStringLiteral("%s : pas de table %s dans %s"), {t.Sujet, t.Table, base}));
        // Each base is named once in the advice: three tables missing from one base give three
        // lines but a single name to copy again.
        if (!bases.contains(base))
            bases << base;
    }
    if (n > 0) {
        rapport.Dire(xFormat(QStringLiteral("  Une copie abîmée perd des tables : recopiez %s depuis le poste de l'ancien logiciel,"),
                             {bases.join(QStringLiteral(", "))}));
        rapport.Dire(QStringLiteral("  puis relancez la reprise. Ce qui manque aussi à l'original n'est pas repris."));
    }
    return n;
}

// The advice for a single damaged base, as one sentence for the caller to place.
QString xRemedeBaseAbimee(const QString& base)
{
    return xFormat(QStringLiteral("Recopiez %s depuis le poste de l'ancien logiciel, puis relancez la reprise."), {base});
}

} // namespace zov
