/*
 * Ties the string keys of menu entries to the views that serve them, and fills redirecting pages
 * for entries whose work is done elsewhere. InstallerEcransStatistiques runs the two other
 * installers itself, so a start-up that calls it has nothing more to call for these screens. The
 * keys are shared with other code: TxVueStatistiques chooses its preset by comparing its own key
 * with the same strings, so a key renamed here has to be renamed there too.
 */
#include "screens/28-statistics/Installation.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/VueStatistiques.h"

#include "core/Langue.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAilleurs.h"
#include "ui/lists/ApercusListes.h"

namespace zov {

void InstallerEcransStatistiques()
{
    TxRegistreVues::Enregistrer<TxVueAccueil>(QStringLiteral("ACCUEIL"));
    TxRegistreVues::Enregistrer<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    TxRegistreVues::Enregistrer<TxVueBaremesCommission>(QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
    TxRegistreVues::Enregistrer<TxVueFicheBaremeCommission>(QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"));
    // The calculation's template previews on this user's last calculation.
    InscrireApercuListe(QStringLiteral("PARAM_COMMISSIONS"), QStringLiteral("PARAM.COMMISSIONS"),
                        Traduire("aucun calcul des commissions"));
    InstallerVueStatistiques();
    InscrirePagesStatistiques();
}

void InstallerVueStatistiques()
{
    // One class serves the five keys and tells them apart when it is activated, in AppliquerCle.
    // STATS.ARTICLES has no axis test of its own there: it takes the last branch, grouping by
    // article, as would a new key added here without a matching test.
    for (const char* cle : {"STATS.ARTICLES", "STATS.CLIENTS", "STATS.REPRESENTANTS", "STATS.FOURNISSEURS", "STATS.GEO"})
        TxRegistreVues::Enregistrer<TxVueStatistiques>(QString::fromLatin1(cle));
}

void InscrirePagesStatistiques()
{
    // Menu entries whose work other screens do: each page says which.
    TxVueAilleurs::Inscrire(
        QStringLiteral("STATS.SYNTHESE"),
        {Traduire("Le programme ne fait pas de page de synthèse à part."),
         Traduire("Le chiffre d'affaires du mois, les devis et les ordres de réparation en cours et les factures "
                  "échues se lisent sur l'accueil, dans son tableau de bord, avec ses graphiques de la période de votre "
                  "choix ; le détail par client ou par article, dans Statistiques ▸ Par client et Par article."),
         {{Traduire("Tableau de bord"), QStringLiteral("ACCUEIL")},
          {Traduire("Par client"), QStringLiteral("STATS.CLIENTS")},
          {Traduire("Par article"), QStringLiteral("STATS.ARTICLES")}}});
    // The sentence quotes the label of a box built by TxVueStatistiques, « Comparer à P-1 »: the
    // two texts are to be changed together.
    TxVueAilleurs::Inscrire(
        QStringLiteral("STATS.COMPARATIVES"),
        {Traduire("Le programme ne fait pas d'écran de comparaison à part."),
         Traduire("Les statistiques par client, par article, par fournisseur ou par représentant comparent leur "
                  "période à celle, de même durée, qui la précède : cochez « Comparer à P-1 »."),
         {{Traduire("Par client"), QStringLiteral("STATS.CLIENTS")},
          {Traduire("Par article"), QStringLiteral("STATS.ARTICLES")},
          {Traduire("Par fournisseur"), QStringLiteral("STATS.FOURNISSEURS")}}});
    TxVueAilleurs::Inscrire(
        QStringLiteral("STATS.LIBRES"),
        {Traduire("Le programme ne fait pas d'éditions personnalisées depuis cette entrée."),
         Traduire("Une question à vous sur vos données se pose dans la liste avancée, qui s'exporte ; "
                  "la mise en page d'un document ou d'une liste se change dans Paramètres ▸ Paramétrage des éditions."),
         {{Traduire("Liste avancée (SQL)"), QStringLiteral("OUTILS.LISTE_AVANCEE")},
          {Traduire("Paramétrage des éditions"), QStringLiteral("ADMIN.EDITIONS")}}});
}

} // namespace zov
