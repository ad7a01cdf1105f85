#pragma once
// The installer of the catalogue screens: the lists of parts, labour, flat
// rates and ranges, the range form, and the article choosers and range
// dialog that lower folders reach through their hooks.

namespace zov {

// Registers "CATALOGUE.ARTICLES", "CATALOGUE.MO", "CATALOGUE.FORFAITS",
// "CATALOGUE.GAMMES" and "CATALOGUE.GAMMES.FICHE"; fills SurChoisirArticle,
// SurChoisirPlusieursArticles, SurChoisirArticles and SurSaisirQuantitesParGamme.
void InstallerEcransCatalogue();

} // namespace zov
