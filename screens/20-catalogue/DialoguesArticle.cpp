/*
 * Runs the two entry dialogs of an article, one for a supplier line and one for a packaging line.
 * Each constructor builds the window and fills it from a copy of the entry, and the xSaisir
 * function shows it again until it is cancelled or Verifier passes. Only then does Entree turn the
 * fields back into a record, starting from the copy so that whatever the dialog does not show is
 * kept. Verifier must come first for a supplier, because it finds the id and name that Entree
 * returns. In the packaging dialog a small pilot object follows the chosen unit and updates the
 * information line and, for a new entry, the quantity.
 */
#include "screens/20-catalogue/DialoguesArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/Conditionnements.h"
#include "data/reference/ListesChoix.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/Fiche.h"

#include <cmath>

namespace zov {

namespace {

// Entry fields are 72 high; the supplier dialog starts its rows at 14, 92, 170 and 248, so 78
// apart with a gap of 6. A taller field would overlap the row below.
TZov_Champ* Texte(QWidget* f, int x, int y, int largeur, const QString& titre, const QString& message, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, f, x, y, largeur, 72);
    c->SetTitre(titre);
    c->SetMessage(message);
    c->SetLongueurMax(longueur);
    return c;
}

TZov_Nombre* Nombre(QWidget* f, int x, int y, int largeur, const QString& titre, int decimales)
{
    auto* n = xPlacer(new TZov_Nombre, f, x, y, largeur, 72);
    n->SetTitre(titre);
    n->SetDecimales(decimales);
    return n;
}

TZov_ListeDeroulante* Liste(QWidget* f, int x, int y, int largeur, const QString& titre, const TxListeChoix& elements)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, f, x, y, largeur, 72);
    l->SetTitre(titre);
    // Blank is allowed by default, as for currency and purchase unit; the packaging dialog turns
    // it off for its own list.
    l->SetAvecVide(true);
    l->Definir(elements);
    return l;
}

// A code the list no longer offers stays shown as it is.
void Choisir(TZov_ListeDeroulante* l, const QString& code)
{
    // The code serves as its own label here. Without the added row the list would have nothing to
    // select for it, and validating could lose the stored code.
    if (!code.isEmpty() && l->IndexDuCode(code) < 0)
        l->Ajouter(code, code);
    l->SetValeur(code);
}

// The two modal results set here are what the xSaisir loops test: mrOk leads to the checks,
// anything else abandons the entry.
void Boutons(TxFenetreDialogue* f, int xAnnuler, int xValider, int y)
{
    TZov_Bouton* a = AjouterBouton(f, Traduire("Annuler"), xAnnuler, y, 110, TxGenreBouton::gbSecondaire);
    a->setObjectName(QStringLiteral("Annuler"));
    a->SetModalResult(mrCancel);
    TZov_Bouton* v = ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), xValider, y, 110, TxGenreBouton::gbPrimaire));
    v->setObjectName(QStringLiteral("Valider"));
    v->SetModalResult(mrOk);
    f->SetTag(mrOk);
}

// A template because text fields, numbers and lists are all refused this way. The focus moves to
// the refused field so that the user lands on it when the window is shown again.
template <class C> void Refuser(C* champ, const QString& message)
{
    champ->Refuser(message);
    champ->Focaliser();
}

} // namespace

// ----- Supplier ------------------------------------------------------------------------------

TxDialogueFournisseurArticle::TxDialogueFournisseurArticle(const TxFournisseurArticle& entree,
                                                           const QVector<TxFournisseurArticle>& autres)
    : FEntree(entree), FAutres(autres), FFenetre(CreerFenetreDialogue(Traduire("Fournisseur de l'article"), 620, 420))
{
    // FFenetre is set in the initialiser list, so the window exists before any control is placed
    // on it. The controls are created first and filled in a second step below.
    TxFenetreDialogue* f = FFenetre.get();
    FChCode = Texte(f, 20, 14, 180, Traduire("Code fournisseur"), QString(), 20);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetMajuscules(true);
    FChCode->SetLectureSeule(entree.IdTiers > 0); // a line keeps its supplier
    FEtiNom = xPlacer(new TZov_Etiquette, f, 212, 46, 388, 20);
    FEtiNom->SetRole(TxRoleTexte::rtFaible);
    FEtiNom->SetTexte(entree.NomTiers);
    FEtiNom->setObjectName(QStringLiteral("Nom"));
    FChReference = Texte(f, 20, 92, 280, Traduire("Référence chez lui"), Traduire("Imprimée sur la commande d'achat"), 50);
    FChReference->setObjectName(QStringLiteral("Reference"));
    FChLibelle = Texte(f, 312, 92, 288, Traduire("Son libellé"), Traduire("Vide : le nôtre"), 120);
    FChLibelle->setObjectName(QStringLiteral("LibelleFourn"));
    FNbPrix = Nombre(f, 20, 170, 150, Traduire("Prix d'achat"), 4);
    FNbPrix->setObjectName(QStringLiteral("Prix"));
    FLsDevise = Liste(f, 182, 170, 110, Traduire("Devise"), TxReferences::Devises());
    FLsDevise->setObjectName(QStringLiteral("Devise"));
    FDtPrix = xPlacer(new TZov_Date, f, 304, 170, 140, 72);
    FDtPrix->setObjectName(QStringLiteral("DatePrix"));
    FDtPrix->SetTitre(Traduire("Date du prix"));
    FLsUnite = Liste(f, 456, 170, 144, Traduire("Unité d'achat"), TxReferences::UnitesMesure());
    FLsUnite->setObjectName(QStringLiteral("UniteAchat"));
    FNbEquiv = Nombre(f, 20, 248, 150, Traduire("Équiv. vers stock"), 5);
    FNbEquiv->setObjectName(QStringLiteral("Equivalence"));
    FNbEquiv->SetMessage(Traduire("Elle multiplie : jamais zéro"));
    FNbDelai = Nombre(f, 182, 248, 110, Traduire("Délai (jours)"), 0);
    FNbDelai->setObjectName(QStringLiteral("Delai"));
    FNbMini = Nombre(f, 304, 248, 140, Traduire("Mini commande"), 4);
    FNbMini->setObjectName(QStringLiteral("Mini"));
    FCbPrincipal = xPlacer(new TZov_Case, f, 20, 330, 280, 24);
    FCbPrincipal->setObjectName(QStringLiteral("Principal"));
    FCbPrincipal->SetLibelle(Traduire("Fournisseur principal"));
    FCbActif = xPlacer(new TZov_Case, f, 312, 330, 200, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Actif"));
    Boutons(f, 370, 490, 366);

    FChCode->SetTexte(entree.CodeTiers);
    FChReference->SetTexte(entree.Reference);
    FChLibelle->SetTexte(entree.LibelleFourn);
    FNbPrix->SetValeur(entree.PrixAchat.VersDouble());
    // Choisir rather than SetValeur, so that a currency or unit withdrawn from the reference lists
    // survives an edit of another field.
    Choisir(FLsDevise, entree.Devise);
    FDtPrix->SetValeur(entree.DatePrixAchat);
    Choisir(FLsUnite, entree.UniteAchat);
    // A missing or zero equivalence opens as 1, one purchase unit for one stock unit, since
    // Verifier refuses anything not above zero.
    FNbEquiv->SetValeur(entree.EquivStockageAchat > 0 ? entree.EquivStockageAchat : 1);
    FNbDelai->SetValeur(entree.DelaiLivraison);
    FNbMini->SetValeur(entree.MiniCommande);
    FCbPrincipal->SetCoche(entree.Principal);
    // A new line, with no supplier id yet, opens ticked whatever the entry says; an existing one
    // shows its own state.
    FCbActif->SetCoche(entree.IdTiers <= 0 || entree.Actif);
    TZov_Champ* code = FChCode;
    f->OnMontre = [code] { code->Focaliser(); };
}

// Defined here because the header only forward-declares the window class, and the unique_ptr needs
// the complete type to delete it.
TxDialogueFournisseurArticle::~TxDialogueFournisseurArticle() = default;

// Stores FIdTrouve and FNomTrouve for Entree as it goes; the checks stop at the first refusal.
bool TxDialogueFournisseurArticle::Verifier()
{
    const QString code = Rogner(FChCode->Texte());
    // An existing line keeps its id without a query, its code being read-only. For a new one the
    // join accepts only third parties that also have a supplier record; no match gives 0, refused
    // just below.
    FIdTrouve = FEntree.IdTiers > 0
                    ? FEntree.IdTiers
                    : Connexion().ScalaireEntier(QStringLiteral("SELECT T.ID_TIERS FROM TIERS T JOIN TIERS_FOURNISSEUR F ON "
                                                                "F.ID_TIERS = T.ID_TIERS WHERE T.CODE = ?"),
                                                 {code.toUpper()}, 0);
    if (FIdTrouve <= 0) {
        Refuser(FChCode, Traduire("Aucun fournisseur ne porte ce code"));
        return false;
    }
    // The second condition lets an edited line pass its own copy in the list. Editing supplier 12
    // finds 12 and is accepted, while a new line whose code resolves to 12 is refused if 12 is
    // already there.
    for (const TxFournisseurArticle& a : FAutres)
        if (a.IdTiers == FIdTrouve && FEntree.IdTiers != FIdTrouve) {
            Refuser(FChCode, Traduire("Ce fournisseur est déjà sur l'article"));
            return false;
        }
    // Written as a negation so that a NaN is refused as well as zero and negatives.
    if (!(FNbEquiv->Valeur() > 0)) {
        Refuser(FNbEquiv, Traduire("Strictement positive"));
        return false;
    }
    // The name comes from the main billing address and stays empty when there is none; that does
    // not refuse the entry.
    FNomTrouve = Connexion().ScalaireChaine(
        QStringLiteral("SELECT A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = ? AND A.FACTURATION_PRINCIPALE"), {FIdTrouve},
        QString());
    return true;
}

TxFournisseurArticle TxDialogueFournisseurArticle::Entree() const
{
    // Starting from the original keeps the members that have no field in the dialog.
    TxFournisseurArticle e = FEntree;
    e.IdTiers = FIdTrouve;
    e.CodeTiers = Rogner(FChCode->Texte()).toUpper();
    e.NomTiers = FNomTrouve;
    e.Reference = Rogner(FChReference->Texte());
    e.LibelleFourn = Rogner(FChLibelle->Texte());
    e.PrixAchat = Monnaie::DepuisDouble(FNbPrix->Valeur());
    e.DatePrixAchat = FDtPrix->Valeur();
    e.Devise = FLsDevise->Valeur();
    e.UniteAchat = FLsUnite->Valeur();
    e.EquivStockageAchat = FNbEquiv->Valeur();
    // Whole days, never negative: 2.6 becomes 3 and -4 becomes 0.
    e.DelaiLivraison = int32_t(std::lround(std::max(0.0, FNbDelai->Valeur())));
    e.MiniCommande = FNbMini->Valeur();
    e.Principal = FCbPrincipal->Coche();
    e.Actif = FCbActif->Coche();
    return e;
}

// The dialog object lives outside the loop, so what was typed is still there after a refusal. The
// caller's record is written only on success and stays as it was on cancel.
bool xSaisirFournisseurArticle(TxFournisseurArticle& fournisseur, const QVector<TxFournisseurArticle>& autres)
{
    TxDialogueFournisseurArticle d(fournisseur, autres);
    for (;;) {
        if (MontrerModal(d.Fenetre()) != mrOk)
            return false;
        if (d.Verifier()) {
            fournisseur = d.Entree();
            return true;
        }
    }
}

// ----- Packaging -----------------------------------------------------------------------------

TxPiloteColis::TxPiloteColis(QObject* parent, TZov_ListeDeroulante* liste, TZov_Etiquette* info, TZov_Nombre* quantite,
                             bool proposer)
    : QObject(parent), FListe(liste), FInfo(info), FQte(quantite), FProposer(proposer)
{
}

void TxPiloteColis::Selection(QObject*) { Rafraichir(); }

// Called once by the constructor for the opening state, then through Selection at each choice.
void TxPiloteColis::Rafraichir()
{
    const QString code = FListe->Valeur();
    // With nothing chosen, the line says where packagings are created, and the quantity is left
    // alone.
    if (code.isEmpty()) {
        FInfo->SetTexte(Traduire("Les conditionnements se créent dans Catalogue ▸ Conditionnements."));
        return;
    }
    const TxConditionnement u = TxConditionnements::Lire(code);
    QString t = Format(Traduire("%s - contenance standard %s %s"),
                       {u.Libelle, TexteQuantite(u.Quantite, 0), u.UniteMesure});
    // The tare is mentioned only when there is one, so a unit without it gets the shorter
    // sentence.
    if (u.Tare > 0)
        t += Format(Traduire(", tare %s"), {TexteQuantite(u.Tare, 0)});
    FInfo->SetTexte(t);
    // For a new entry each choice replaces the quantity, even a typed one: picking a unit of 24
    // turns the opening 1 into 24. A unit with no standard content leaves the field as it is.
    if (FProposer && u.Quantite > 0)
        FQte->SetValeur(u.Quantite);
}

TxDialogueConditionnementArticle::TxDialogueConditionnementArticle(const TxConditionnementArticle& entree,
                                                                   int32_t idArticle,
                                                                   const QVector<TxConditionnementArticle>& autres)
    : FEntree(entree), FIdArticle(idArticle), FCodeInitial(entree.Code), FAutres(autres),
      FFenetre(CreerFenetreDialogue(Traduire("Conditionnement"), 560, 330))
{
    TxFenetreDialogue* f = FFenetre.get();
    FLsColis = Liste(f, 20, 14, 520, Traduire("Conditionnement"), TxReferences::Conditionnements());
    FLsColis->setObjectName(QStringLiteral("Colis"));
    FLsColis->SetObligatoire(true);
    FLsColis->SetAvecVide(false);
    FLsColis->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("conditionnements")));
    // Same idea as Choisir, but the label also says that the unit is no longer offered. The row
    // must be added before SetValeur selects it.
    if (!entree.Code.isEmpty() && FLsColis->IndexDuCode(entree.Code) < 0)
        FLsColis->Ajouter(entree.Code, entree.Libelle + Traduire(" (plus proposé)"));
    FLsColis->SetValeur(entree.Code);
    FEtiInfo = xPlacer(new TZov_Etiquette, f, 22, 88, 518, 18);
    FEtiInfo->SetRole(TxRoleTexte::rtFaible);
    FEtiInfo->setObjectName(QStringLiteral("Info"));
    FNbQuantite = Nombre(f, 20, 114, 200, Traduire("Quantité contenue"), 4);
    FNbQuantite->setObjectName(QStringLiteral("Quantite"));
    FNbQuantite->SetMessage(Traduire("Unités de stock dans ce colis"));
    FNbQuantite->SetValeur(entree.Quantite > 0 ? entree.Quantite : 1);
    FChCodeBarre = Texte(f, 232, 114, 308, Traduire("Code-barres"), Traduire("Unique dans toute la base"), 56);
    FChCodeBarre->setObjectName(QStringLiteral("CodeBarre"));
    FChCodeBarre->SetTexte(entree.CodeBarre);
    FCbDefaut = xPlacer(new TZov_Case, f, 20, 196, 300, 24);
    FCbDefaut->setObjectName(QStringLiteral("ParDefaut"));
    FCbDefaut->SetLibelle(Traduire("Conditionnement par défaut"));
    FCbDefaut->SetCoche(entree.ParDefaut);
    Boutons(f, 310, 430, 252);
    // The window is the pilot's parent and so deletes it. Proposing is on only when the entry came
    // without a code, so reopening an existing line never overwrites its own quantity.
    FPilote = new TxPiloteColis(f, FLsColis, FEtiInfo, FNbQuantite, FCodeInitial.isEmpty());
    FPilote->Rafraichir();
    TxPiloteColis* pilote = FPilote;
    // Connected after the first values are set, so filling the list above cannot trigger the
    // pilot.
    FLsColis->OnSelection = [pilote](QObject* s) { pilote->Selection(s); };
    TZov_ListeDeroulante* liste = FLsColis;
    f->OnMontre = [liste] { liste->Focaliser(); };
}

TxDialogueConditionnementArticle::~TxDialogueConditionnementArticle() = default;

bool TxDialogueConditionnementArticle::Verifier()
{
    const QString code = FLsColis->Valeur();
    // An empty list leaves nothing to pick, so an alert gives the reason; a list with rows gets
    // the ordinary mandatory-field refusal.
    if (code.isEmpty() && FLsColis->SansElement()) {
        Alerter(TxPhrase::DuProgramme(FLsColis->TexteVide()));
        return false;
    }
    if (code.isEmpty()) {
        Refuser(FLsColis, Traduire("Obligatoire"));
        return false;
    }
    // Recognises the lines other than the one being edited, by the code it had on opening and not
    // the one now chosen. Changing "CARTON" to "PALETTE" therefore skips the old "CARTON" line and
    // still refuses when another line is already "PALETTE".
    auto autre = [this](const TxConditionnementArticle& a) {
        return a.Code.compare(FCodeInitial, Qt::CaseInsensitive) != 0;
    };
    for (const TxConditionnementArticle& a : FAutres)
        if (autre(a) && a.Code.compare(code, Qt::CaseInsensitive) == 0) {
            Refuser(FLsColis, Traduire("Ce conditionnement est déjà sur cet article"));
            return false;
        }
    if (!(FNbQuantite->Valeur() > 0)) {
        Refuser(FNbQuantite, Traduire("Strictement positive"));
        return false;
    }
    const QString cb = Rogner(FChCodeBarre->Texte());
    // The barcode is optional, and several lines may go without one, so blanks skip both
    // uniqueness checks.
    if (cb.isEmpty())
        return true;
    // Lines of an article not saved yet are not in the table, so only this loop can see a clash
    // between them.
    for (const TxConditionnementArticle& a : FAutres)
        if (autre(a) && a.CodeBarre.compare(cb, Qt::CaseInsensitive) == 0) {
            Refuser(FChCodeBarre, Traduire("Déjà porté par un autre conditionnement"));
            return false;
        }
    // Then the stored rows of all articles. The article id and opening code leave out the edited
    // line's own row, which would otherwise refuse its unchanged barcode.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_CONDITIONNEMENTS WHERE CODE_BARRE = ? "
                                                  "AND NOT (ID_ARTICLE = ? AND CODE = ?)"),
                                   {cb, FIdArticle, FCodeInitial}, 0)
        >= 1) {
        Refuser(FChCodeBarre, Traduire("Ce code-barres désigne déjà un autre colis"));
        return false;
    }
    return true;
}

TxConditionnementArticle TxDialogueConditionnementArticle::Entree() const
{
    TxConditionnementArticle e = FEntree;
    e.Code = FLsColis->Valeur();
    e.Libelle = FLsColis->Libelle();
    // Read again from the chosen unit, because the copied entry still carries the measure of the
    // previous one.
    e.UniteMesure = TxConditionnements::Lire(e.Code).UniteMesure;
    e.Quantite = FNbQuantite->Valeur();
    e.CodeBarre = Rogner(FChCodeBarre->Texte());
    e.ParDefaut = FCbDefaut->Coche();
    return e;
}

// Same loop as for suppliers: the dialog outlives each refusal, and the caller's record changes
// only after every check has passed.
bool xSaisirConditionnementArticle(TxConditionnementArticle& conditionnement, int32_t idArticle,
                                   const QVector<TxConditionnementArticle>& autres)
{
    TxDialogueConditionnementArticle d(conditionnement, idArticle, autres);
    for (;;) {
        if (MontrerModal(d.Fenetre()) != mrOk)
            return false;
        if (d.Verifier()) {
            conditionnement = d.Entree();
            return true;
        }
    }
}

} // namespace zov
