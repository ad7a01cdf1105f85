/*
 * Lists the articles of the catalogue and provides the choosers that pick one or several of them.
 * TxVueArticles is the common list; two subclasses narrow it to labour or flat rates by passing a
 * nature, which changes its names and shows the workshop column. The SQL comes from
 * TxListeArticles, while this code settles columns, standard layout, buttons and actions. The
 * static column and rule methods serve the choosers too, so a change there shows in both. FSimple
 * and FNature must be set before Construire, since the columns and queries depend on them.
 */
#include "screens/20-catalogue/Articles.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/catalogue/Articles.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/ClesFiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ActifEnMasse.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Selecteur.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

namespace {

// Used both as the screen to open and as the right that enables the button.
const QString CleMouvements = QStringLiteral("STOCKS.MOUVEMENTS");

// Turns the text key of a row into an id, with 0 for what is not a number: "12" gives 12 and "12a"
// gives 0. A negative number passes through, so callers that need a real id test for it.
int32_t IdDe(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok ? id : 0;
}

} // namespace

// ----- Columns and rules shared with the choosers ------------------------------------

void TxVueArticles::DeclarerColonnes(TxSourceListe& source, bool simple)
{
    // Read at each call and not kept in the static table below, which is built once for the whole
    // run.
    const bool pa = Session().VoitPrixAchat();
    struct Col {
        const char* Nom;
        const char* Titre;
        TxTypeColonne Type;
        int Largeur;
        bool Visible, Protegee;
        int Quand; // 0 always, 1 complete form, 2 purchase prices seen
    };
    // The titles stay untranslated here for the same reason: they are translated in the loop, at
    // each declaration. The order of the rows is the order in which the columns are declared.
    static const Col colonnes[] = {
        {"CODE", "Code", tcTexte, 140, true, true, 0},
        {"LIBELLE", "Libellé", tcTexte, 320, true, true, 0},
        {"FAMILLE_LIBELLE", "Famille", tcTexte, 180, true, false, 0},
        {"NATURE_LIBELLE", "Nature", tcTexte, 120, true, false, 0},
        {"ATELIER_LIBELLE", "Atelier", tcTexte, 140, false, false, 1},
        {"PNEU_DIMENSION", "Dimension", tcTexte, 130, false, false, 1},
        {"PNEU_CLE", "Dimension en chiffres", tcTexte, 110, false, false, 1},
        {"PNEU_MARQUE", "Marque du pneu", tcTexte, 130, false, false, 1},
        {"FLUIDE_VISCOSITE", "Viscosité", tcTexte, 90, false, false, 1},
        {"PIECE_REF_ORIGINE", "Référence d'origine", tcTexte, 150, false, false, 1},
        {"PIECE_EQUIPEMENTIER", "Équipementier", tcTexte, 130, false, false, 1},
        {"PIECE_REF_EQUIPEMENTIER", "Référence chez l'équipementier", tcTexte, 150, false, false, 1},
        {"TYPE_ARTICLE", "Type", tcTexte, 120, false, false, 0},
        {"FAMILLE", "Code famille", tcTexte, 110, false, false, 0},
        {"CODE_BARRE", "Code-barres", tcTexte, 140, false, false, 0},
        {"ACTIF", "Actif", tcTexte, 100, true, false, 0},
        {"ETAT_LIBELLE", "État", tcTexte, 120, true, false, 0},
        {"PRIX_BASE_HT", "Prix de vente", tcMontant, 120, true, false, 0},
        {"STOCK_TOTAL", "Stock", tcDecimal, 100, true, false, 0},
        {"DERNIER_PRIX_ACHAT", "Dernier achat", tcMontant, 120, true, false, 2},
        {"MARGE", "Marge %", tcDecimal, 100, true, false, 2},
        {"PRIX_BASE_TTC", "Prix TTC", tcMontant, 120, false, false, 0},
        {"PAMP", "PAMP", tcMontant, 110, false, false, 2},
        {"FRAIS", "Frais", tcMontant, 100, false, false, 2},
        {"COEFFICIENT", "Coefficient", tcDecimal, 100, false, false, 2},
        {"VALORISATION", "Valorisation", tcTexte, 110, false, false, 0},
        {"DATE_MAJ_DERNIER_PA", "Achat mis à jour le", tcDate, 130, false, false, 0},
        {"CODE_TVA", "TVA", tcTexte, 90, false, false, 0},
        {"STOCK_MINIMUM", "Stock mini", tcDecimal, 100, true, false, 0},
        {"GESTION_STOCK", "Stock géré", tcTexte, 90, false, false, 0},
        {"STOCK_MAXIMUM", "Stock maxi", tcDecimal, 100, false, false, 0},
        {"UNITE_VENTE", "Unité de vente", tcTexte, 110, false, false, 0},
        {"UNITE_STOCKAGE", "Unité de stock", tcTexte, 110, false, false, 0},
        {"EQUIV_STOCKAGE_VENTE", "Équivalence", tcDecimal, 110, false, false, 0},
        {"POIDS_NET", "Poids net", tcDecimal, 100, false, false, 0},
        {"POIDS_BRUT", "Poids brut", tcDecimal, 100, false, false, 0},
        {"TARE", "Tare", tcDecimal, 90, false, false, 0},
        {"LONGUEUR", "Longueur", tcDecimal, 90, false, false, 0},
        {"LARGEUR", "Largeur", tcDecimal, 90, false, false, 0},
        {"EPAISSEUR", "Épaisseur", tcDecimal, 90, false, false, 0},
        {"NB_COMPOSANTES", "Composants", tcEntier, 100, false, false, 1},
        {"CREE_LE", "Créé le", tcDateHeure, 140, false, false, 0},
        {"MODIFIE_LE", "Modifié le", tcDateHeure, 140, false, false, 0},
    };
    for (const Col& c : colonnes) {
        // A column skipped here is not hidden but absent, so looking it up finds nothing. With the
        // simple form and no view of purchase prices, PNEU_MARQUE and MARGE are both missing,
        // while CODE, marked 0, is there.
        if ((c.Quand == 1 && simple) || (c.Quand == 2 && !pa))
            continue;
        TxColonneListe* col = source.AjouterColonne(QString::fromLatin1(c.Nom), Traduire(QString::fromUtf8(c.Titre)),
                                                    c.Type, c.Largeur);
        col->Visible = c.Visible;
        col->Protegee = c.Protegee;
        // The label alone gets a filter by words; the other columns keep their usual one.
        if (QLatin1String(c.Nom) == QLatin1String("LIBELLE"))
            col->MotsDuFiltre = [](const QString& texte) { return TxListeArticles::FiltreParMots(texte); };
    }
    source.DefinirColonnesUniques({QStringLiteral("CODE")});
}

// Default sort and colours, for the list and for the choosers.
void TxVueArticles::ReglesStandard(TxSourceListe& source, TxListeReglesCouleur& regles)
{
    source.DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    // Emptied first, so that going back to the standard layout several times does not pile up the
    // same rules.
    regles.clear();
    GriserInactifs(regles);
    // The zero as the list shows an amount, currency sign included.
    regles.push_back(RegleCouleur(QStringLiteral("PRIX_BASE_HT"), FormaterMontantSymbole(Monnaie()), Couleurs().Danger, crCellule));
}

// The choosers take the complete form whatever the preference for the list. A starting filter on a
// column that was not declared is ignored without a message.
void TxVueArticles::PreparerSourceChoix(TxSourceListe& source, const QString& colonne, const QString& filtre)
{
    DeclarerColonnes(source, false);
    source.DefinirColonnesLegeres(TxListeArticles::ColonnesLegeresRecherche());
    if (!filtre.isEmpty())
        if (TxColonneListe* c = source.Colonne(colonne))
            c->Filtre = filtre;
}

// ----- The list ---------------------------------------------------------------------------

TxVueArticles::TxVueArticles(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Pièces"));
    Initialiser();
}

// FNature is set in the initialiser list because Initialiser already needs it. The subclass sets
// its title afterwards, in its own constructor.
TxVueArticles::TxVueArticles(QWidget* parent, const QString& nature) : TxVueFichier(parent), FNature(nature)
{
    Initialiser();
}

void TxVueArticles::Initialiser()
{
    // Decided before Construire, which builds the columns from it. The simple form applies if the
    // preference asks for it and the list includes parts; a list without them keeps the complete
    // form.
    FSimple = TxPreferences::ListePiecesSimple() && Natures().contains(QStringLiteral("PIECE"));
    Construire();
    FMenuActif = TxMenuActif::Brancher(this, Grille(), caArticles, QStringLiteral("CATALOGUE.ARTICLES"));
}

void TxVueArticles::Activer()
{
    xCreerVuesActifs(Cle(), Source(), Grille(), false);
    TxVueFichier::Activer();
}

// The list and its keys are queried with the same two settings, so that both describe the same
// articles. FSimple also drives DefinirColonnes: query and columns have to agree on the form.
QString TxVueArticles::SqlListe() { return TxListeArticles::SqlListe(FSimple, Natures()); }
QString TxVueArticles::SqlCles() { return TxListeArticles::SqlCles(FSimple, Natures()); }
QStringList TxVueArticles::ColonnesLegeres() { return TxListeArticles::ColonnesLegeres(FSimple); }

void TxVueArticles::DefinirColonnes()
{
    // Starts from an empty set, then declares the fixed columns before the custom zones of the
    // article.
    Source()->ViderColonnes();
    DeclarerColonnes(*Source(), FSimple);
    AjouterColonnesZones(QStringLiteral("ARTICLE"), QString());
    // A list of one nature (labour, flat rates) shows the workshop. Here and
    // not in the subclass: the base constructor builds the columns.
    if (!FNature.isEmpty())
        if (TxColonneListe* c = Source()->Colonne(QStringLiteral("ATELIER_LIBELLE")))
            c->Visible = true;
}

// Restores the list to its initial state: sort, colours, no grouping and the filter on active
// articles.
void TxVueArticles::DispositionStandard()
{
    ReglesStandard(*Source(), Disposition()->Regles());
    Source()->DefinirRegroupement({});
    PoserFiltreActif(Source(), true, false);
    OptionsStandard(1);
}

// The nature picks the noun used in the texts of the list. An empty or unknown nature falls back
// to the part; NomPluriel follows the same cases and Feminin must agree with them.
QString TxVueArticles::NomSingulier()
{
    if (FNature == QLatin1String("MO"))
        return Traduire("main-d'œuvre");
    if (FNature == QLatin1String("FORFAIT"))
        return Traduire("forfait");
    return Traduire("pièce");
}

QString TxVueArticles::NomPluriel()
{
    if (FNature == QLatin1String("MO"))
        return Traduire("mains-d'œuvre");
    if (FNature == QLatin1String("FORFAIT"))
        return Traduire("forfaits");
    return Traduire("pièces");
}

// Of the three nouns, forfait is the one masculine: pièce and main-d'œuvre are feminine.
bool TxVueArticles::Feminin() { return FNature != QLatin1String("FORFAIT"); }

void TxVueArticles::AjouterBoutonsApresOuvrir()
{
    AjouterBouton(QStringLiteral("COPIER"), Traduire("Copier"), GlypheCopier, TxGenreBouton::gbSecondaire);
}

// Two different cases: a list without movements gets no button, while a user without the right
// sees it disabled.
void TxVueArticles::AjouterBoutonsActions()
{
    if (!AvecMouvements())
        return;
    TZov_Bouton* b =
        AjouterBouton(QStringLiteral("ART_MOUVEMENTS"), Traduire("Mouvements"), GlypheListe, TxGenreBouton::gbSecondaire);
    b->setEnabled(Autorise(CleMouvements, dVoir));
}

// True means that the key was handled here, even if nothing happened because no row was current;
// false leaves it to the caller.
bool TxVueArticles::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("ART_MOUVEMENTS")) {
        if (Grille()->LigneCourante() >= 0)
            OuvrirMouvementsArticle(IdDe(CleDeLigne(Grille()->LigneCourante())), false);
        return true;
    }
    if (cle == QLatin1String("COPIER")) {
        // The right is tested last, so it is not asked for when there is no row to copy or no
        // screen to open. The form receives a copy key built from the row, not the plain key,
        // which would open the article itself.
        if (Grille()->LigneCourante() >= 0 && SurOuvrirFiche && ExigerDroit(Cle(), dCreer))
            SurOuvrirFiche(CleFiche(), CleCopie(CleDeLigne(Grille()->LigneCourante())), Cle());
        return true;
    }
    return false;
}

// The reason is looked up before the deletion, and the user is told why an article has to stay.
// False means nothing was deleted, be it for a key that is not an id or for a refusal.
bool TxVueArticles::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDe(cle);
    if (id == 0)
        return false;
    const QString raison = TxArticles::RaisonNonSupprimable(id);
    if (!raison.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(raison));
        return false;
    }
    TxArticles::Supprimer(id);
    return true;
}

// ----- Labour and flat rates -------------------------------------------------------------

bool TxVueArticlesDeNature::ExecuterAction(const QString& cle)
{
    // Takes over the New button so that the form opens with the nature of this list already filled
    // in. Without it, an article created from the labour list would not carry that nature. The
    // other keys go on to the common list.
    if (cle == QLatin1String("NOUVEAU")) {
        if (SurOuvrirFiche && ExigerDroit(Cle(), dCreer))
            SurOuvrirFiche(CleFiche(), CleNouveau({{QStringLiteral("NATURE"), Nature()}}), Cle());
        return true;
    }
    return TxVueArticles::ExecuterAction(cle);
}

TxVueMainOeuvre::TxVueMainOeuvre(QWidget* parent) : TxVueArticlesDeNature(parent, QStringLiteral("MO"))
{
    SetTitre(Traduire("Main-d'œuvre"));
}

TxVueForfaits::TxVueForfaits(QWidget* parent) : TxVueArticlesDeNature(parent, QStringLiteral("FORFAIT"))
{
    SetTitre(Traduire("Forfaits"));
}

void OuvrirMouvementsArticle(int32_t idArticle, bool devant)
{
    // An id of 0, as IdDe gives for an unreadable key, ends here without a query.
    if (idArticle <= 0)
        return;
    // The movements are filtered by code and not by id, hence this lookup. The code is trimmed to
    // serve as a filter, and an article that no longer exists gives an empty text, which stops the
    // call.
    const QString code = Connexion().ScalaireChaine(
        QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {idArticle}, QString());
    if (code.isEmpty())
        return;
    // The leading equals sign is part of the filter text: code AB1 is sent as "=AB1".
    TxVueFichier::OuvrirFiltree(CleMouvements, {QStringLiteral("ARTICLE")}, {u'=' + code}, devant);
}

// ----- Choosers -------------------------------------------------------------------------------

namespace {

// Describes the chooser window for both functions below, so single and multiple choice show the
// same list under the same key.
TxDemandeSelecteur DemandeArticles(const QString& titre, const QString& texte, const QString& condition, bool parLibelle)
{
    const TxPreparationRecherche p =
        TxListeArticles::PreparerRecherche(texte, parLibelle, !TxPreferences::RechercheChoixArticles());
    TxDemandeSelecteur d;
    d.Titre = titre;
    d.Cle = QStringLiteral("CHOIX.ARTICLES");
    d.ChampCle = QStringLiteral("ID_ARTICLE");
    // The condition is captured by value: these functions are stored in the request and run after
    // this one has returned, when a reference to the parameter would be dead. The two queries
    // share it so that rows and keys match.
    d.Sql = [condition](const QString& t) { return TxListeArticles::SqlRecherche(t, condition); };
    d.SqlCles = [condition](const QString& t) { return TxListeArticles::SqlRechercheCles(t, condition); };
    // The prepared filter is laid on the source when the chooser declares its columns, since it
    // needs the column to exist.
    d.Colonnes = [colonne = p.Colonne, filtre = p.Filtre](TxSourceListe& source) {
        TxVueArticles::PreparerSourceChoix(source, colonne, filtre);
    };
    d.Reglages = [](TxSourceListe& source, TxListeReglesCouleur& regles) { TxVueArticles::ReglesStandard(source, regles); };
    d.Recherche = p.TexteRecherche;
    d.SansRecherche = p.SansRecherche;
    d.ColonneFiltre = p.Colonne;
    d.TexteVide = TxReferences::TexteListeVide(QStringLiteral("articles"));
    return d;
}

} // namespace

// Sets id to 0 before anything else, so the caller does not keep an old value after a cancelled
// choice. True comes with an id above 0.
bool xChoisirArticle(int32_t& id, const QString& texte, const QString& condition, const QString& titre)
{
    id = 0;
    const QString t = titre.isEmpty() ? Traduire("Choisir un article") : titre;
    QString cle;
    if (!xChoisirDansSelecteur(DemandeArticles(t, texte, condition, false), cle))
        return false;
    id = IdDe(cle);
    // A key that is not a usable id counts as no choice; a negative one is brought back to 0.
    if (id <= 0) {
        id = 0;
        return false;
    }
    return true;
}

// The list is emptied on entry, so the result replaces what the caller had and does not add to it.
bool xChoisirArticles(QVector<int32_t>& ids, const QString& texte, const QString& condition, const QString& titre,
                      bool parLibelle)
{
    ids.clear();
    const QString t = titre.isEmpty() ? Traduire("Choisir un ou plusieurs articles") : titre;
    QStringList cles;
    if (!xChoisirPlusieursDansSelecteur(DemandeArticles(t, texte, condition, parLibelle), cles))
        return false;
    // Unusable keys are dropped one by one and the rest kept. If none is left the answer is false,
    // as for a cancelled window, so true means at least one id.
    for (const QString& c : cles)
        if (const int32_t id = IdDe(c); id > 0)
            ids << id;
    return !ids.isEmpty();
}

} // namespace zov
