/*
 * Wires the catalogue views, and a few from the PARAM and VEHICULES groups, into the program. Each
 * view class is tied to a text key in TxRegistreVues, so a screen can be opened by key without its
 * class being known. The second half fills hooks with small lambdas that forward to the choosers
 * and dialogs of this folder, which lets code in lower folders call them without including their
 * headers. The bulk article change has no view of its own, so its key receives an explanatory page
 * with links to the screens that do the work.
 */
#include "screens/20-catalogue/Installation.h"

#include "screens/20-catalogue/ReglagesCatalogue.h"
#include "screens/20-catalogue/FamillesArticle.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "screens/20-catalogue/Gammes.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/20-catalogue/Peinture.h"
#include "screens/20-catalogue/TarifsRemises.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Choix.h"
#include "ui/forms/TarifsClient.h"
#include "core/Langue.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAilleurs.h"

namespace zov {

void InstallerEcransCatalogue()
{
    // A form's key is its list's key followed by ".FICHE"; keep the two in step when renaming
    // either.
    TxRegistreVues::Enregistrer<TxVueArticles>(QStringLiteral("CATALOGUE.ARTICLES"));
    TxRegistreVues::Enregistrer<TxVueFicheArticle>(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueMainOeuvre>(QStringLiteral("CATALOGUE.MO"));
    TxRegistreVues::Enregistrer<TxVueForfaits>(QStringLiteral("CATALOGUE.FORFAITS"));
    TxRegistreVues::Enregistrer<TxVueGammes>(QStringLiteral("CATALOGUE.GAMMES"));
    TxRegistreVues::Enregistrer<TxVueFicheGamme>(QStringLiteral("CATALOGUE.GAMMES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueTarifsRemises>(QStringLiteral("CATALOGUE.TARIFS"));
    // The same key is written again as CleEcran in MiseAJourTarifs.cpp, where it decides the right
    // to modify, and as a link target in the page below. A rename must touch all three.
    TxRegistreVues::Enregistrer<TxVueMajTarifs>(QStringLiteral("CATALOGUE.MAJ_TARIFS"));
    TxRegistreVues::Enregistrer<TxVueFamillesArticle>(QStringLiteral("CATALOGUE.FAMILLES"));
    TxRegistreVues::Enregistrer<TxVueFicheFamilleArticle>(QStringLiteral("CATALOGUE.FAMILLES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueArrondis>(QStringLiteral("PARAM.ARRONDIS"));
    TxRegistreVues::Enregistrer<TxVueFicheArrondi>(QStringLiteral("PARAM.ARRONDIS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueUnites>(QStringLiteral("PARAM.UNITES"));
    TxRegistreVues::Enregistrer<TxVueFicheUnite>(QStringLiteral("PARAM.UNITES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueConditionnements>(QStringLiteral("CATALOGUE.CONDITIONNEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFicheConditionnement>(QStringLiteral("CATALOGUE.CONDITIONNEMENTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueAteliers>(QStringLiteral("CATALOGUE.ATELIERS"));
    TxRegistreVues::Enregistrer<TxVueFicheAtelier>(QStringLiteral("CATALOGUE.ATELIERS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueTarifsPeinture>(QStringLiteral("VEHICULES.PEINTURE"));
    TxRegistreVues::Enregistrer<TxVueFicheTarifPeinture>(QStringLiteral("VEHICULES.PEINTURE.FICHE"));
    TxRegistreVues::Enregistrer<TxVueAbattementsPeinture>(QStringLiteral("VEHICULES.ABATTEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFicheAbattementPeinture>(QStringLiteral("VEHICULES.ABATTEMENTS.FICHE"));
    InscrirePageModificationArticles();
    // The hook lambdas capture nothing, so they stay valid after this function returns.
    SurTarifsDuClient = [](int32_t idTiers) { TxVueTarifsRemises::OuvrirPourClient(idTiers); };
    SurChoisirArticle = [](int32_t& id, const QString& texte, const QString& condition, const QString& titre) {
        return xChoisirArticle(id, texte, condition, titre);
    };
    SurChoisirPlusieursArticles = [](QVector<int32_t>& ids, const QString& texte, const QString& condition,
                                     const QString& titre, bool parLibelle) {
        return xChoisirArticles(ids, texte, condition, titre, parLibelle);
    };
    // The document lines: a code typed searches codes, a label labels.
    SurChoisirArticles = [](const QString& filtreCode, const QString& filtreLibelle, QVector<int32_t>& ids) {
        // Two filters become one search text, and the code wins. With code "AB" and label "huile"
        // the search is on code "AB" and the label is ignored; with an empty code and "huile" it
        // is on labels; with both empty it is a code search with no text.
        const bool parLibelle = filtreCode.isEmpty() && !filtreLibelle.isEmpty();
        return xChoisirArticles(ids, parLibelle ? filtreLibelle : filtreCode, QString(), QString(), parLibelle);
    };
    SurSaisirQuantitesParGamme = [](int32_t idArticle, const QString& titre, int decimales, const TxInfoCaseGamme& info,
                                    QVector<TxQuantiteGamme>& reponses) {
        // The last two arguments change places: the hook takes info before reponses, the dialog
        // takes reponses before info.
        return SaisirQuantitesParGamme(idArticle, titre, decimales, reponses, info);
    };
}

// The texts are translated when this runs, not when the page opens, so the language has to be
// chosen beforehand. Each link pairs a label with the key of the screen it leads to.
void InscrirePageModificationArticles()
{
    // Many articles change at once through the export and the import, their
    // prices through the price update.
    TxVueAilleurs::Inscrire(
        QStringLiteral("CATALOGUE.MODIF_GROUPEE"),
        {Traduire("Le programme ne change pas plusieurs articles d'un coup depuis cet écran."),
         Traduire("Les prix de vente de tout un lot d'articles changent par « Mise à jour des tarifs ». Pour changer "
                  "d'autres données de beaucoup d'articles : « Exporter » la liste des pièces, changez le classeur, "
                  "puis reprenez-le dans Paramètres ▸ Import, la case « Mettre à jour les fiches dont le code existe "
                  "déjà » cochée. Pour rendre actives ou inactives les lignes choisies, le menu des lignes de la liste "
                  "le fait d'un coup."),
         {{Traduire("Mise à jour des tarifs"), QStringLiteral("CATALOGUE.MAJ_TARIFS")},
          {Traduire("Pièces"), QStringLiteral("CATALOGUE.ARTICLES")},
          {Traduire("Import"), QStringLiteral("ADMIN.IMPORT")}}});
}

} // namespace zov
