/*
 * Describes the list of article families and runs the form that edits one family and its accounts
 * per VAT rate. Charger fills the controls from FFamille and FComptes; field edits stay in the
 * controls until Ecrire, while account cells go straight into FComptes. Ecrire saves both in one
 * transaction and only then replaces FFamille, so title, subtitle, deletion and publishing work
 * from the last loaded or saved state. List and form share ServiceFamilles and so follow the same
 * rules for deletion and existing codes. Publier starts from stored data and refuses to run while
 * the form has unsaved changes.
 */
#include "screens/20-catalogue/FamillesArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/ListeArticles.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/ComptesTva.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ReglesCouleur.h"

#include <QScrollArea>

namespace zov {

namespace {

// Uses the same list key as ServiceFamilles, so the two must change together. Ecrire calls it
// after a save so that the other screens' choice lists pick up the new code or label.
void ViderListeFamilles() { TxReferences::Vider(QStringLiteral("famillesarticle")); }

// Refus gives the reason a family cannot be deleted, or an empty text when it can. The list and
// the form each get their own copy of this service, built from the same functions.
TxServiceReference ServiceFamilles()
{
    TxServiceReference s;
    s.Refus = &xRefusSuppressionFamilleArticle;
    s.Supprimer = [](const QString& code) { TxFamillesArticle::Supprimer(code); };
    s.Existe = [](const QString& code) { return TxFamillesArticle::Existe(code); };
    s.Liste = QStringLiteral("famillesarticle");
    return s;
}

TxListeReference DescriptionFamilles()
{
    TxListeReference d;
    d.Titre = Traduire("Familles article");
    d.CleFiche = QStringLiteral("CATALOGUE.FAMILLES.FICHE");
    d.Singulier = Traduire("famille article");
    d.Pluriel = Traduire("familles article");
    d.Feminin = true;
    // A function and not a fixed text, so the query is put together when the list asks for it,
    // including the article count that ColonneSiComptes contributes.
    d.Sql = [] {
        // The table is joined to itself to show the parent's label next to its code; the left join
        // keeps first-level families, which have no parent.
        return QStringLiteral("SELECT F.CODE, F.LIBELLE, F.CODE_PARENT, P.LIBELLE AS PARENT_LIBELLE, F.NIVEAU, "
                              "F.COEFFICIENT, F.VALORISATION, F.UNITE_VENTE, F.UNITE_STOCKAGE, ")
            + CasOuiNon(QStringLiteral("F.GESTION_STOCK IS TRUE"))
            + QStringLiteral(" AS GESTION_STOCK, ")
            + TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.FAMILLE = F.CODE"),
                                                QStringLiteral("NB_ARTICLES"))
            + QStringLiteral(" FROM FAMILLES_ARTICLE F LEFT JOIN FAMILLES_ARTICLE P ON P.CODE = F.CODE_PARENT");
    };
    // The names must match the columns and aliases of the query above. GESTION_STOCK is a text
    // column because the query wraps the boolean in CasOuiNon.
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true},
                  {QStringLiteral("PARENT_LIBELLE"), Traduire("Rattachée à"), tcTexte, 200},
                  {QStringLiteral("NB_ARTICLES"), Traduire("Articles"), tcEntier, 90},
                  {QStringLiteral("UNITE_VENTE"), Traduire("Unité de vente"), tcTexte, 120},
                  {QStringLiteral("UNITE_STOCKAGE"), Traduire("Unité de stock"), tcTexte, 120},
                  {QStringLiteral("COEFFICIENT"), Traduire("Coefficient"), tcDecimal, 100},
                  {QStringLiteral("VALORISATION"), Traduire("Valorisation"), tcTexte, 110},
                  {QStringLiteral("GESTION_STOCK"), Traduire("Stock géré"), tcTexte, 90},
                  {QStringLiteral("NIVEAU"), Traduire("Niveau"), tcEntier, 80, false, false},
                  {QStringLiteral("CODE_PARENT"), Traduire("Code parent"), tcTexte, 110, false, false}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // A family no article carries is greyed.
    d.Grisages = {{QStringLiteral("NB_ARTICLES"), QStringLiteral("0")}};
    d.Service = ServiceFamilles();
    return d;
}

} // namespace

// An empty answer allows the deletion. With 3 articles attached the plural sentence is returned
// with its %d replaced by 3, and the text itself is the refusal shown to the user.
QString xRefusSuppressionFamilleArticle(const QString& code)
{
    const int32_t n = TxFamillesArticle::NbUtilisations(code);
    if (n <= 0)
        return {};
    return Format(TraduirePluriel(QStringLiteral("%d article est rattaché à cette famille : elle ne peut pas être supprimée."),
                                  QStringLiteral("%d articles sont rattachés à cette famille : elle ne peut pas être "
                                                 "supprimée."),
                                  n),
                  {n});
}

// ----- List ------------------------------------------------------------------------------------

TxVueFamillesArticle::TxVueFamillesArticle(QWidget* parent) : TxVueListeReference(DescriptionFamilles(), parent) {}

// ----- Form ------------------------------------------------------------------------------------

TxVueFicheFamilleArticle::TxVueFicheFamilleArticle(QWidget* parent) : TxVueFicheReference(ServiceFamilles(), parent)
{
    SetTitre(Traduire("Fiche famille article"));
    SetTitres({.Nouveau = Traduire("Nouvelle famille article"), .NouvelOnglet = Traduire("Nouvelle famille"),
               .Objet = TxObjet::La(Traduire("famille article")), .OngletParCode = true});
    QWidget* p = nullptr;
    // p is an output: it receives the content widget of the scrolled page, and the controls of
    // this page are placed on it.
    FPageGeneral = PageDefilee(this, 0, 0, Qt::ScrollBarAlwaysOff, p);
    AjouterCode(p, 20, 16, 200, 20, true);
    AjouterLibelle(p, 240, 16, 500, 100);
    xPlacer(new TZov_Filet, p, 20, 100, 720, 7);
    auto* gabarit = xPlacer(new TZov_Etiquette, p, 20, 112, 720, 36);
    gabarit->setObjectName(QStringLiteral("EtiGabarit"));
    gabarit->SetRole(TxRoleTexte::rtFaible);
    gabarit->SetMultiligne(true);
    gabarit->SetTexte(Traduire("Ces valeurs sont RECOPIÉES dans la fiche article à sa création, puis modifiables. Les changer "
                               "ici ne touche pas les articles déjà rattachés."));
    // Two columns: a parent's "code - label" and the valuation labels need
    // the width a third column would take from them.
    TxBlocs b(this, p, 2, 760, 110);
    b.Descendre(136);
    b.Groupe(0, Traduire("Classement"));
    FLsParent = b.Liste(0, Traduire("Rattachée à"));
    b.Groupe(0, Traduire("Valorisation et stock"));
    FCbGestionStock = b.Case_(0, Traduire("Stock géré"));
    FLsValorisation = b.Liste(0, Traduire("Valorisation"));
    b.Groupe(1, Traduire("Unités et équivalences"));
    FLsUniteStockage = b.Liste(1, Traduire("Unité de stock"));
    FLsUniteVente = b.Liste(1, Traduire("Unité de vente"));
    FNbEquivalence = b.Nombre(1, Traduire("Équivalence"), 3, true);
    b.Groupe(1, Traduire("Prix"));
    FNbCoefficient = b.Nombre(1, Traduire("Coefficient"), 3, true);
    FNbCoeffFacturation = b.Nombre(1, Traduire("Coeff. fact."), 3, true);
    // For these two, zero means not filled in and shows as empty. The billing coefficient is left
    // out because Valider refuses zero there.
    FNbEquivalence->SetZeroVide(true);
    FNbCoefficient->SetZeroVide(true);
    // No widget minimum: the family's own words say why zero is refused.
    FNbCoeffFacturation->SetValeur(1);
    // Gives the fields stable object names in one place; a field added above needs its entry here
    // to be found by name.
    const struct {
        QWidget* Controle;
        const char* Nom;
    } noms[] = {{FLsParent, "Parent"},           {FLsValorisation, "Valorisation"},  {FLsUniteVente, "UniteVente"},
                {FLsUniteStockage, "UniteStockage"}, {FNbEquivalence, "Equivalence"}, {FNbCoefficient, "Coefficient"},
                {FNbCoeffFacturation, "CoeffFacturation"}, {FCbGestionStock, "GestionStock"}};
    for (const auto& n : noms)
        n.Controle->setObjectName(QString::fromLatin1(n.Nom));
    for (TZov_ListeDeroulante* l : {FLsParent, FLsUniteVente, FLsUniteStockage})
        l->SetAvecVide(true);
    // This list shows only labels, and its empty choice is an element of its own, "Non précisé",
    // supplied by Charger; hence it is not in the loop above.
    FLsValorisation->SetAvecCode(false);
    b.Aligner();
    // Placed from Bas(), so it follows the blocks when a field is added. It has to stay after
    // Aligner, when the blocks have their final positions.
    FEtiArticles = xPlacer(new TZov_Etiquette, p, 20, b.Bas() + 24, 720, 40);
    FEtiArticles->setObjectName(QStringLiteral("EtiArticles"));
    FEtiArticles->SetRole(TxRoleTexte::rtFaible);
    FEtiArticles->SetMultiligne(true);
    // The minimum size is what makes the page scroll instead of squeezing its fields when the
    // window is small.
    p->setMinimumSize(Echelle(760), Echelle(b.Bas() + 70));
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, GlypheColis);

    QWidget* c = nullptr;
    FPageComptes = PageDefilee(this, 0, 0, Qt::ScrollBarAlwaysOff, c);
    auto* eti = xPlacer(new TZov_Etiquette, c, 20, 14, 720, 40);
    eti->setObjectName(QStringLiteral("EtiComptes"));
    eti->SetRole(TxRoleTexte::rtFaible);
    eti->SetMultiligne(true);
    eti->SetTexte(Traduire("Un compte posé ici s'impose aux articles de la famille et de ses sous-familles, avant le "
                           "paramétrage TVA ; un article qui porte son propre compte passe avant. Vide : rien d'imposé."));
    FTableauComptes = xPlacer(new TZov_Tableau, c, 20, 58, 720, 380);
    FTableauComptes->setObjectName(QStringLiteral("TableauComptes"));
    FTableauComptes->SetLignesLibres(false);
    FTableauComptes->SetMessageVide(Traduire("Aucun taux de TVA actif."));
    // LireCompte and EcrireCompte rely on the column order this returns: the rate in 0, the sales
    // account in 3, the purchase account in 4.
    FTableauComptes->DefinirColonnes(ColonnesComptesTva(200, 170));
    FTableauComptes->OnLireCellule = [this](QObject*, int r, int col) { return LireCompte(r, col); };
    FTableauComptes->OnEcrireCellule = [this](QObject*, int r, int col, const QString& v, QString& m) {
        return EcrireCompte(r, col, v, m);
    };
    c->setMinimumSize(Echelle(760), Echelle(450));
    Sections()->Ajouter(QStringLiteral("COMPTES"), Traduire("Comptabilité"), FPageComptes, GlypheReglages);
    DefinirTailleNaturelle(760, 560);
    // Comes after both pages are built, so that the controls created above are there to be
    // watched.
    SurveillerControles(this);
}

// Used for a new family, with an empty key, as well as for an existing one.
void TxVueFicheFamilleArticle::Charger(const QString& cle)
{
    const QString code = Rogner(cle);
    FFamille = code.isEmpty() ? TxFamillesArticle::Nouveau() : TxFamillesArticle::Lire(code);
    // Thrown before any control is touched; it happens when a family was deleted after the list
    // showed it.
    if (!code.isEmpty() && !FFamille.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {code}));
    // Its descendants are not offered: a family is never its own parent.
    FLsParent->Definir(TxFamillesArticle::Parents(FFamille.Code));
    // The lists receive their elements before the SetValeur calls below, which need them to find
    // the family's choice.
    FLsUniteVente->Definir(TxReferences::UnitesMesure());
    FLsUniteStockage->Definir(TxReferences::UnitesMesure());
    // The codes are what the family stores; the labels are only for display. The empty code leaves
    // the valuation unspecified.
    FLsValorisation->Definir({{QString(), Traduire("Non précisé")},
                              {QStringLiteral("PAMP"), Traduire("Prix moyen pondéré")},
                              {QStringLiteral("DERPA"), Traduire("Dernier prix d'achat")},
                              {QStringLiteral("FIFO"), Traduire("Premier entré, premier sorti")},
                              {QStringLiteral("LIFO"), Traduire("Dernier entré, premier sorti")},
                              {QStringLiteral("LOT"), Traduire("Par lot")}});
    ChCode()->SetTexte(FFamille.Code);
    ChLibelle()->SetTexte(FFamille.Libelle);
    FLsParent->SetValeur(FFamille.CodeParent);
    FLsValorisation->SetValeur(FFamille.Valorisation);
    FLsUniteVente->SetValeur(FFamille.UniteVente);
    FLsUniteStockage->SetValeur(FFamille.UniteStockage);
    FNbEquivalence->SetValeur(FFamille.EquivStockageVente);
    FNbCoefficient->SetValeur(FFamille.Coefficient);
    FNbCoeffFacturation->SetValeur(FFamille.CoeffFacturation);
    FCbGestionStock->SetCoche(FFamille.GestionStock);
    FComptes = TxFamillesArticle::Comptes(FFamille.Code);
    // Drops a cell still being typed before the rows change, so that text meant for the previous
    // family is not written into this one.
    FTableauComptes->AbandonnerSaisie();
    FTableauComptes->SetNbLignes(int(FComptes.size()));
    FTableauComptes->Rafraichir();
    FigerCode(FFamille.Existant);
    MajArticles();
}

// The code can be chosen only until the first save: articles refer to their family by this code,
// so changing it later would detach them.
void TxVueFicheFamilleArticle::FigerCode(bool fige)
{
    ChCode()->SetLectureSeule(fige);
    ChCode()->SetMessage(fige ? Traduire("Figé : les articles le portent") : Traduire("Il ne pourra plus changer"));
}

void TxVueFicheFamilleArticle::MajArticles()
{
    // A family not yet saved cannot have articles, so the text is emptied and no count is asked
    // for.
    if (!FFamille.Existant) {
        FEtiArticles->SetTexte(QString());
        return;
    }
    // The same count that xRefusSuppressionFamilleArticle uses, so a family shown here with
    // articles is also one that cannot be deleted.
    const int32_t n = TxFamillesArticle::NbUtilisations(FFamille.Code);
    FEtiArticles->SetTexte(
        n > 0 ? Format(TraduirePluriel(QStringLiteral("%d article est rattaché. Les valeurs ci-dessus ne seront PAS "
                                                      "réappliquées à sa fiche."),
                                       QStringLiteral("%d articles sont rattachés. Les valeurs ci-dessus ne seront PAS "
                                                      "réappliquées à leurs fiches."),
                                       n),
                       {n})
              : Traduire("Aucun article n'est rattaché à cette famille."));
}

QString TxVueFicheFamilleArticle::LireCompte(int r, int c) const
{
    if (r < 0 || r >= FComptes.size())
        return {};
    // Column 0, the rate, is formatted here with two decimals; the account columns are left to
    // CelluleCompteTva.
    return c == 0 ? FormaterPourcentage(FComptes[r].Taux, 2) : CelluleCompteTva(FComptes[r], c);
}

// Returns false when the entry is refused, with the reason in message if there is one. Accepted
// text goes into FComptes at once and reaches the database only with Ecrire.
bool TxVueFicheFamilleArticle::EcrireCompte(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    QString v;
    // The order matters: LireCompteTva runs last, so the text is examined only for an existing row
    // and an editable column. It fills v with the account to keep, or message with the refusal.
    if (r < 0 || r >= FComptes.size() || (c != 3 && c != 4) || !LireCompteTva(texte, v, message))
        return false;
    QString& compte = c == 3 ? FComptes[r].CompteVente : FComptes[r].CompteAchat;
    // Retyping the same account is accepted without marking the form as modified, which would
    // otherwise block Publier and ask for a needless save.
    if (compte == v)
        return true;
    compte = v;
    MarquerModifiee();
    FTableauComptes->Rafraichir();
    return true;
}

bool TxVueFicheFamilleArticle::Valider()
{
    // Only a new family can clash with an existing code. The code is trimmed and upper-cased
    // exactly as in Ecrire, so " vis " is tested as "VIS", the value that will be stored.
    if (!FFamille.Existant && RefuserCodePris(Rogner(ChCode()->Texte()).toUpper()))
        return false;
    // Written as a negated > so that zero, negative values and a NaN are all refused.
    if (!(FNbCoeffFacturation->Valeur() > 0)) {
        FNbCoeffFacturation->Refuser(Traduire("Ce coefficient divise : il ne peut pas être nul"));
        FNbCoeffFacturation->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheFamilleArticle::Ecrire()
{
    // Works on a copy: if the transaction throws, FFamille still describes what is stored, and a
    // new family is still treated as new on the next attempt.
    TxFamilleArticle f = FFamille;
    // An existing family keeps the code it was loaded with; the field is read only for a new one.
    if (!f.Existant)
        f.Code = Rogner(ChCode()->Texte()).toUpper();
    f.Libelle = Rogner(ChLibelle()->Texte());
    f.CodeParent = FLsParent->Valeur();
    f.UniteVente = FLsUniteVente->Valeur();
    f.UniteStockage = FLsUniteStockage->Valeur();
    f.Valorisation = FLsValorisation->Valeur();
    f.EquivStockageVente = FNbEquivalence->Valeur();
    f.Coefficient = FNbCoefficient->Valeur();
    f.CoeffFacturation = FNbCoeffFacturation->Valeur();
    f.GestionStock = FCbGestionStock->Coche();
    // The level follows from the parent as stored: no parent gives 1, a parent at level 2 gives 3.
    f.Niveau = f.CodeParent.isEmpty() ? 1 : TxFamillesArticle::Lire(f.CodeParent).Niveau + 1;
    // One transaction for the family and its accounts: a refused account
    // leaves no half-written new family behind.
    Connexion().DansTransaction([&] {
        // The family goes first so that a new one exists when its accounts are attached to its
        // code.
        TxFamillesArticle::Enregistrer(f);
        // Optional hook between the two writes, tested because it may be unset. It runs inside the
        // transaction, so an exception from it stops the save before the accounts are written.
        if (SurAvantComptes)
            SurAvantComptes();
        TxFamillesArticle::EnregistrerComptes(f.Code, FComptes);
    });
    ViderListeFamilles();
    FFamille = f;
    FFamille.Existant = true;
    // Refreshing the form is not an edit by the user, so it runs in loading mode and does not mark
    // the form as modified again. The accounts are read back to show them as stored.
    ExecuterEnChargement([&] {
        FigerCode(true);
        FComptes = TxFamillesArticle::Comptes(FFamille.Code);
        FTableauComptes->Rafraichir();
        MajArticles();
    });
    return FFamille.Code;
}

bool TxVueFicheFamilleArticle::SupprimerFiche() { return SupprimerParService(FFamille.Code); }

// Offers publishing for saved families only; the label and glyph are filled in even when the
// answer is false.
bool TxVueFicheFamilleArticle::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    libelle = Traduire("Publier sur les articles…");
    glyphe = GlypheFlecheDroite;
    actif = FFamille.Existant;
    return FFamille.Existant;
}

// Copies the family's accounts to its articles in four steps: saved state, count, confirmation,
// update. Each step can end it before anything is written.
void TxVueFicheFamilleArticle::Publier()
{
    if (!FFamille.Existant)
        return;
    // The update is given only the family's code and works from the database, so accounts typed
    // but not saved would be left out without the user knowing.
    if (Modifiee()) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche : la publication part de ce qui est enregistré."));
        return;
    }
    int32_t n = 0;
    try {
        n = TxArticles::NbArticlesDeFamille(FFamille.Code);
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("La lecture"), TxObjet::Les(Format(Traduire("articles de la famille %s"), {FFamille.Code}))));
        return;
    }
    // Without articles there is nothing to confirm, so the user is told so instead of being asked.
    if (n == 0) {
        Informer(Format(Traduire("Aucun article dans la famille %s ni dans ses sous-familles."), {FFamille.Code}));
        return;
    }
    // Singular and plural both take the count first and the code second, in the order of the
    // argument list; a translation has to keep that order.
    if (!Confirmer(Format(TraduirePluriel(QStringLiteral("%d article de la famille %s et de ses sous-familles reprend les comptes "
                                                         "qu'elle impose, taux par taux. Une sous-famille qui a ses propres comptes "
                                                         "les garde pour ses articles ; les documents déjà faits gardent leurs "
                                                         "lignes. Publier ?"),
                                          QStringLiteral("Les %d articles de la famille %s et de ses sous-familles reprennent les "
                                                         "comptes qu'elle impose, taux par taux. Une sous-famille qui a ses propres "
                                                         "comptes les garde pour ses articles ; les documents déjà faits gardent "
                                                         "leurs lignes. Publier ?"),
                                          n),
                          {n, FFamille.Code}),
                   {}, TxGenreBouton::gbDanger))
        return;
    int32_t faits = 0;
    try {
        faits = TxArticles::ReprendreComptesFamille(FFamille.Code);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La publication"), TxObjet::La(Format(Traduire("famille %s"), {FFamille.Code}))));
        return;
    }
    // Reports the number really updated, which can be lower than the number announced: articles of
    // a sub-family with its own accounts keep those.
    Informer(Denombrer(faits, QStringLiteral("%d article a repris les comptes de sa famille."),
                       QStringLiteral("%d articles ont repris les comptes de leur famille.")));
}

// Taken from FFamille and not from the fields, so the identity changes when the family is saved,
// not while a label is being typed.
TxIdentiteReference TxVueFicheFamilleArticle::Identite() { return {FFamille.Existant, FFamille.Code, FFamille.Libelle}; }

QString TxVueFicheFamilleArticle::SousTitreFiche()
{
    // Trimmed first, so a parent code made only of spaces counts as no parent. A family at level 2
    // under VIS gives "Rattachée à VIS  -  niveau 2".
    return Rogner(FFamille.CodeParent).isEmpty()
        ? Traduire("Famille de premier niveau")
        : Format(Traduire("Rattachée à %s  -  niveau %d"), {FFamille.CodeParent, FFamille.Niveau});
}

} // namespace zov
