#pragma once
// The installer of the catalogue screens: the lists of parts, labour, flat
// rates and ranges, the article and range forms, and the article choosers and range
// dialog that lower folders reach through their hooks.

namespace zov {

// Registers "CATALOGUE.ARTICLES", "CATALOGUE.ARTICLES.FICHE", "CATALOGUE.MO", "CATALOGUE.FORFAITS",
// "CATALOGUE.GAMMES", "CATALOGUE.GAMMES.FICHE", "CATALOGUE.TARIFS", "CATALOGUE.MAJ_TARIFS", the paint prices and reductions
// "VEHICULES.PEINTURE", "VEHICULES.ABATTEMENTS" and their forms; fills SurChoisirArticle,
// SurChoisirPlusieursArticles, SurChoisirArticles, SurSaisirQuantitesParGamme and SurTarifsDuClient.
void InstallerEcransCatalogue();

// Registers the page of "CATALOGUE.MODIF_GROUPEE", which says how many articles change at once.
void InscrirePageModificationArticles();

} // namespace zov
