/*
 * Runs two modal dialogs for price exceptions: a form for one record, and a list for an article
 * that opens the form and stores its result. The form edits its own copy of the record; LireRegles
 * merges that copy with the controls, and the preview, the paliers editor and Resultat all go
 * through it. Price and coefficient drive each other: FEnMaj stops the echo between them, and
 * PrixFixe in the copy remembers which was typed last. xSaisirException repeats show and Verifier
 * until the checks pass, then takes Resultat. After a save or a delete the list reloads, so that a
 * grid row stays an index into both FListe and FCellules.
 */
#include "screens/20-catalogue/ExceptionsTarif.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/Gammes.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Paliers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"

namespace zov {

namespace {

// Scope codes in the order the list shows them. MajPortee, Verifier and Resultat compare them as
// literals, so a new scope with a target of its own needs a branch in all three; TOUS has none
// because it has no target.
const char* const KPortees[] = {"CLIENT", "FAMILLE_CLIENT", "CLASSEUR", "TARIF", "TOUS"};
// Mode codes in the order the list shows them. ModeGrille and ModeRemise sort them by the data
// they use, so a new mode has to be placed there too.
const char* const KModes[] = {"UNIQUE", "NET_QTE", "REMISE_QTE", "COEF_QTE", "REMISE_MT", "REMISE"};

// Modes priced by paliers. The two predicates overlap: REMISE_QTE and REMISE_MT use both a grid
// and a discount, NET_QTE and COEF_QTE only a grid, REMISE only a discount, UNIQUE neither.
// LireRegles drops the paliers of a mode that fails this test.
bool ModeGrille(const QString& m)
{
    return m == QLatin1String("NET_QTE") || m == QLatin1String("REMISE_QTE") || m == QLatin1String("COEF_QTE") ||
           m == QLatin1String("REMISE_MT");
}

// Decides whether the discount field is enabled and whether the list shows a discount. LireRegles
// copies the field whatever the mode, so a discount typed earlier stays in the record while the
// field is disabled.
bool ModeRemise(const QString& m)
{
    return m == QLatin1String("REMISE") || m == QLatin1String("REMISE_QTE") || m == QLatin1String("REMISE_MT");
}

TZov_ListeDeroulante* Liste(QWidget* f, int x, int y, int largeur, const QString& titre)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, f, x, y, largeur, 72);
    l->SetTitre(titre);
    return l;
}

TZov_Nombre* Nombre(QWidget* f, int x, int y, int largeur, const QString& titre, int decimales, const QString& message)
{
    auto* n = xPlacer(new TZov_Nombre, f, x, y, largeur, 72);
    n->SetTitre(titre);
    n->SetDecimales(decimales);
    n->SetMessage(message);
    return n;
}

TZov_Date* Date(QWidget* f, int x, int y, const QString& titre, const QString& message, DateHeure v)
{
    auto* d = xPlacer(new TZov_Date, f, x, y, 170, 72);
    d->SetTitre(titre);
    d->SetMessage(message);
    d->SetValeur(v);
    return d;
}

// Marks the field and moves the focus to it. A template because Verifier calls it for both lists
// and dates, which only need to offer Refuser and Focaliser.
template <class C> void Refuser(C* champ, const QString& message)
{
    champ->Refuser(message);
    champ->Focaliser();
}

} // namespace

// ----- One exception -------------------------------------------------------------------------

TxFicheException::TxFicheException(const TxExceptionTarif& ex, int32_t idArticle, const QString& article,
                                   const QString& famille, const QVector<TxCombinaisonGamme>& combinaisons,
                                   Monnaie prixRevient, double tauxTva)
    : FEx(ex), FIdArticle(idArticle), FFamille(famille), FPR(prixRevient), FTaux(tauxTva), FIdTiers(ex.IdTiers),
      FFenetre(CreerFenetreDialogue(ex.EstNouvelle() ? Traduire("Nouvelle exception tarifaire")
                                                     : Traduire("Exception tarifaire"),
                                    780, 600))
{
    // Borrowed pointer: FFenetre owns the window, and the form object must outlive its display
    // because the handlers wired below capture this.
    TxFenetreDialogue* f = FFenetre.get();
    int y = 14;
    // Without combinations the article's text takes the whole row.
    LsQuoi = Liste(f, 20, y, combinaisons.isEmpty() ? 740 : 340, Traduire("Pour"));
    LsQuoi->setObjectName(QStringLiteral("Quoi"));
    // The article choice needs an article id and the family choice a family name, so a caller
    // without an article offers the family alone.
    if (idArticle > 0)
        LsQuoi->Ajouter(QStringLiteral("ARTICLE"), Format(Traduire("Cet article : %s"), {article}));
    if (!famille.isEmpty())
        LsQuoi->Ajouter(QStringLiteral("FAMILLE"), Format(Traduire("Toute la famille %s"), {famille}));
    // A record that already carries a family opens on FAMILLE, and so does any record when there
    // is no article. With article 12 and an empty FamilleArticle the value is ARTICLE.
    LsQuoi->SetValeur(!ex.FamilleArticle.isEmpty() || idArticle < 1 ? QStringLiteral("FAMILLE") : QStringLiteral("ARTICLE"));
    LsGamme = Liste(f, 380, y, 380, Traduire("Combinaison de gamme"));
    LsGamme->setObjectName(QStringLiteral("Gamme"));
    // Both ids of a combination travel in one list code, "Id1:Id2", which Resultat splits again at
    // the colon. "0:0" stands for no particular combination.
    LsGamme->Ajouter(QStringLiteral("0:0"), Traduire("Toutes"));
    for (const TxCombinaisonGamme& c : combinaisons)
        LsGamme->Ajouter(QStringLiteral("%1:%2").arg(c.Id1).arg(c.Id2), c.Libelle);
    // Must be built with the same pattern as the codes above to find its element: ids 15 and 0
    // give "15:0".
    LsGamme->SetValeur(QStringLiteral("%1:%2").arg(ex.IdLigneGamme1).arg(ex.IdLigneGamme2));
    // Only hidden when there is nothing to choose: Resultat reads this list in every case, so it
    // is still created and filled.
    LsGamme->setVisible(!combinaisons.isEmpty());
    for (TZov_ListeDeroulante* l : {LsQuoi, LsGamme})
        l->SetAvecCode(false);

    y += 78;
    LsPortee = Liste(f, 20, y, 220, Traduire("Pour qui"));
    LsPortee->setObjectName(QStringLiteral("Portee"));
    for (const char* p : KPortees)
        LsPortee->Ajouter(QString::fromLatin1(p), TxTarifs::LibelleTypePortee(QString::fromLatin1(p)));
    LsPortee->SetAvecCode(false);
    ChClient = xPlacer(new TZov_Champ, f, 260, y, 380, 72);
    ChClient->setObjectName(QStringLiteral("Client"));
    ChClient->SetTitre(Traduire("Client"));
    ChClient->SetLectureSeule(true);
    ChClient->SetMessage(Traduire("Choisissez-le avec le bouton"));
    BtClient = AjouterBouton(f, Traduire("Choisir…"), 650, y + 24, 110, TxGenreBouton::gbSecondaire);
    BtClient->setObjectName(QStringLiteral("ChoisirClient"));
    // Captures y by reference, so it has to be called before y moves to the next row. The three
    // lists it makes share one place with the client field and its button; MajPortee shows just
    // the controls of the chosen scope.
    auto cible = [&](const char* nom, const QString& titre, const TxListeChoix& elements) {
        TZov_ListeDeroulante* l = Liste(f, 260, y, 500, titre);
        l->setObjectName(QString::fromLatin1(nom));
        l->SetAvecCode(true);
        l->Definir(elements);
        return l;
    };
    LsFamilleCli = cible("FamilleClient", Traduire("Famille de clients"), TxReferences::FamillesClient());
    LsClasseur = cible("Classeur", Traduire("Classeur"), TxReferences::Classeurs());
    // Verifier shows this text when the list has no element to choose from, which is why these two
    // lists are given one here.
    LsFamilleCli->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("famillesclient")));
    LsClasseur->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("classeurs")));
    LsTypeTarif = cible("TypeTarif", Traduire("Type de tarif"), TxReferences::TypesTarif());
    LsPortee->SetValeur(ex.Portee);
    LsFamilleCli->SetValeur(ex.FamilleClient);
    // The record holds the numeric id of the classeur while the list's value is a code, so the
    // element is found through Donnee. The > 0 test keeps a record without a classeur from
    // selecting an element whose Donnee is 0.
    for (int i = 0; i < LsClasseur->NbElements(); ++i)
        if (ex.IdClasseur > 0 && LsClasseur->Element(i).Donnee == ex.IdClasseur)
            LsClasseur->SetIndexElement(i);
    LsTypeTarif->SetValeur(ex.TypeTarif);

    y += 78;
    LsMode = Liste(f, 20, y, 220, Traduire("Mode"));
    LsMode->setObjectName(QStringLiteral("Mode"));
    for (const char* m : KModes)
        LsMode->Ajouter(QString::fromLatin1(m), TxTarifs::LibelleMode(QString::fromLatin1(m)));
    LsMode->SetAvecCode(false);
    LsMode->SetValeur(ex.Regles.Mode);
    NbCoef = Nombre(f, 260, y, 130, Traduire("Coefficient"), 4, Traduire("Sur le revient"));
    NbCoef->SetMessageDetail(Traduire("Sur le prix de revient de référence"));
    NbCoef->setObjectName(QStringLiteral("Coefficient"));
    NbPrix = Nombre(f, 410, y, 160, Traduire("Prix de référence"), TxPreferences::DecimalesPrix(),
                    Traduire("Le dernier des deux saisi fait foi"));
    NbPrix->setObjectName(QStringLiteral("Prix"));
    NbRemise = Nombre(f, 590, y, 170, Traduire("Remise %"), 2, QString());
    NbRemise->setObjectName(QStringLiteral("Remise"));
    NbCoef->SetValeur(ex.Regles.Coefficient);
    // A typed price is shown as stored; otherwise the price is worked out from the cost price, so
    // the field is filled in both cases.
    NbPrix->SetValeur((ex.Regles.PrixFixe ? ex.Regles.Prix : ex.Regles.Appliquer(prixRevient)).VersDouble());
    NbRemise->SetValeur(ex.Regles.Remise);

    y += 78;
    LsArrondi = Liste(f, 20, y, 220, Traduire("Arrondi"));
    LsArrondi->setObjectName(QStringLiteral("Arrondi"));
    LsArrondi->SetAvecCode(true);
    LsArrondi->SetAvecVide(true);
    LsArrondi->Definir(TxReferences::PolitiquesArrondi());
    LsArrondi->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("arrondis")));
    LsArrondi->SetValeur(ex.Regles.Arrondi);
    LsArrondi->SetMessage(Traduire("Vide : aucun"));
    BtGrille = AjouterBouton(f, Traduire("Grille des paliers…"), 260, y + 24, 200, TxGenreBouton::gbSecondaire);
    BtGrille->setObjectName(QStringLiteral("Grille"));
    EtiMarge = xPlacer(new TZov_Etiquette, f, 480, y + 20, 280, 52);
    EtiMarge->setObjectName(QStringLiteral("Marge"));
    EtiMarge->SetMultiligne(true);
    EtiMarge->SetRole(TxRoleTexte::rtFaible);

    y += 78;
    DtDebut = Date(f, 20, y, Traduire("À partir du"), Traduire("Vide : depuis toujours"), ex.DateDebut);
    DtDebut->setObjectName(QStringLiteral("Debut"));
    DtFin = Date(f, 210, y, Traduire("Jusqu'au"), Traduire("Vide : sans fin"), ex.DateFin);
    DtFin->setObjectName(QStringLiteral("Fin"));
    CbActif = xPlacer(new TZov_Case, f, 420, y + 24, 200, 24);
    CbActif->setObjectName(QStringLiteral("Actif"));
    CbActif->SetLibelle(Traduire("Active"));
    CbActif->SetCoche(ex.Actif);

    y += 78;
    auto* aide = xPlacer(new TZov_Etiquette, f, 20, y, 740, 44);
    aide->SetMultiligne(true);
    aide->SetRole(TxRoleTexte::rtFaible);
    aide->SetTexte(Traduire("Une exception l'emporte sur le tarif de l'article, du plus précis au plus large : client, "
                            "famille de clients, classeur, type de tarif, tous ; l'article avant sa famille, la "
                            "combinaison de gamme avant l'article."));

    y += 60;
    TZov_Bouton* a = AjouterBouton(f, Traduire("Annuler"), 530, y, 110, TxGenreBouton::gbSecondaire);
    a->setObjectName(QStringLiteral("Annuler"));
    a->SetModalResult(mrCancel);
    TZov_Bouton* v = ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 650, y, 110, TxGenreBouton::gbPrimaire));
    v->setObjectName(QStringLiteral("Valider"));
    v->SetModalResult(mrOk);
    f->SetTag(mrOk); // Enter validates
    const int ppp = PixelsParPouce(f);
    // The height follows the rows: y ends at 14 + 5 x 78 + 60 = 464, so the window is 464 + 34 +
    // 16 = 514 units high before scaling, not the 600 it was created with. A row added above moves
    // it by itself.
    f->setFixedSize(f->width(), Echelle(y + 34 + 16, ppp));

    // Wired after the fields have been filled, so that loading a record cannot run PrixChange and
    // turn a calculated price into a fixed one.
    LsPortee->OnSelection = [this](QObject*) { MajPortee(); };
    LsMode->OnSelection = [this](QObject*) { MajApercu(); };
    NbPrix->OnChange = [this](QObject*) { PrixChange(); };
    NbCoef->OnChange = [this](QObject*) { CoefChange(); };
    NbRemise->OnChange = [this](QObject*) { RemiseChange(); };
    // Rounding acts on the price as the discount does: a calculated price is worked out again, a
    // typed one stays. Hence the shared handler.
    LsArrondi->OnSelection = [this](QObject*) { RemiseChange(); };
    BtClient->OnClick = [this](QObject*) { ChoisirClient(); };
    BtGrille->OnClick = [this](QObject*) { GrilleClic(); };
    // No handler ran while the fields were filled, so the client text, the visible target and the
    // preview are brought into line by hand.
    AfficherClient();
    MajPortee();
    MajApercu();
    TZov_ListeDeroulante* p = LsPortee;
    f->OnMontre = [p] { p->Focaliser(); };
}

// Defined here because the header only forward-declares TxFenetreDialogue, and unique_ptr needs
// the complete type to delete it.
TxFicheException::~TxFicheException() = default;

// Hidden controls keep their contents, so going from CLIENT to TARIF and back does not lose the
// customer. Resultat is what discards the targets of the other scopes.
void TxFicheException::MajPortee()
{
    const QString p = LsPortee->Valeur();
    ChClient->setVisible(p == QLatin1String("CLIENT"));
    BtClient->setVisible(p == QLatin1String("CLIENT"));
    LsFamilleCli->setVisible(p == QLatin1String("FAMILLE_CLIENT"));
    LsClasseur->setVisible(p == QLatin1String("CLASSEUR"));
    LsTypeTarif->setVisible(p == QLatin1String("TARIF"));
}

// Starts from the copy in FEx because PrixFixe and the paliers have no field of their own here;
// everything else is overwritten from the controls.
TxReglesTarif TxFicheException::LireRegles() const
{
    TxReglesTarif r = FEx.Regles;
    r.Mode = LsMode->Valeur();
    r.Coefficient = NbCoef->Valeur();
    r.Prix = Monnaie::DepuisDouble(NbPrix->Valeur());
    r.Remise = NbRemise->Valeur();
    r.Arrondi = LsArrondi->Valeur();
    // Clears the paliers of the returned copy only. FEx keeps them, so switching from NET_QTE to
    // UNIQUE and back brings the grid back, while validating in UNIQUE gives a record without
    // paliers.
    if (!ModeGrille(r.Mode))
        r.Paliers.clear();
    return r;
}

// Recomputes the margin text from the current controls and enables the grid button and the
// discount field for the chosen mode. It writes to no input field, so it can be called without
// FEnMaj.
void TxFicheException::MajApercu()
{
    const TxReglesTarif r = LireRegles();
    Monnaie prix, marge;
    double pct = 0;
    // Fills prix, marge and pct by reference, for a quantity of 1 as the text below says.
    TxTarifs::ApercuPrix(r, 1, FPR, false, FTaux, prix, marge, pct);
    EtiMarge->SetTexte(Format(Traduire("Pour une unité : %s HT, marge %s (%s %%). Sur un type de tarif TTC, le prix est TTC."),
                              {xFormatPrix(prix), xFormatPrix(marge), FormaterNombre(pct, 2)}));
    BtGrille->setEnabled(ModeGrille(r.Mode));
    NbRemise->setEnabled(ModeRemise(r.Mode));
}

// Callers must have set FEnMaj: writing NbPrix could otherwise run PrixChange, which would mark
// this calculated price as a typed one.
void TxFicheException::PrixSelonRegles()
{
    TxReglesTarif r = LireRegles();
    // Cleared on the local copy, so that the price comes from coefficient, discount and rounding
    // and not from the figure already in the field.
    r.PrixFixe = false;
    NbPrix->SetValeur(r.Appliquer(FPR).VersDouble());
}

// A typed price becomes the reference, and the coefficient is derived from it for display: a cost
// price of 8.00 and a price of 12.00 give 1.5.
void TxFicheException::PrixChange()
{
    // The change comes from another handler writing this field, not from the user, so it must not
    // alter PrixFixe.
    if (FEnMaj)
        return;
    FEnMaj = true;
    FEx.Regles.PrixFixe = true;
    // Without a positive cost price there is nothing to divide by, and the coefficient keeps its
    // last value.
    if (FPR > Monnaie())
        NbCoef->SetValeur(NbPrix->Valeur() / FPR.VersDouble());
    FEnMaj = false;
    MajApercu();
}

// The counterpart of PrixChange: a typed coefficient makes the price calculated again and replaces
// a price typed before.
void TxFicheException::CoefChange()
{
    if (FEnMaj)
        return;
    FEnMaj = true;
    // Has to come before PrixSelonRegles and the preview, which both start from FEx.Regles through
    // LireRegles.
    FEx.Regles.PrixFixe = false;
    PrixSelonRegles();
    FEnMaj = false;
    MajApercu();
}

void TxFicheException::RemiseChange()
{
    if (FEnMaj)
        return;
    // A typed price is left alone when the discount or the rounding changes; only the preview
    // follows.
    if (!FEx.Regles.PrixFixe) {
        FEnMaj = true;
        PrixSelonRegles();
        FEnMaj = false;
    }
    MajApercu();
}

// Leaves id untouched when the dialog is cancelled, so the caller's earlier value survives.
bool xChoisirClientTarif(int32_t& id)
{
    TxLigneChoix l;
    // The query returns seven columns for six titles and six widths: ID_TIERS comes first and has
    // no title. The left join keeps customers whose country code has no row in PAYS, and COALESCE
    // then shows the raw code. The columns are upper-cased for the search, so the :F filter has to
    // be in upper case to match. The list stops at 200 rows, so other customers are reached by
    // narrowing the filter.
    if (!xChoisirParmiTiersColonnes(
            Traduire("Client"),
            QStringLiteral("SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE,  COALESCE(P.NOM, V.PAYS), V.TELEPHONE, V.PORTABLE  "
                           "FROM V_CLIENTS V  LEFT JOIN PAYS P ON P.CODE = V.PAYS WHERE V.ACTIF   AND (UPPER(V.CODE) LIKE "
                           "CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250))     OR UPPER(V.VILLE) "
                           "LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.CODE_POSTAL) LIKE CAST(:F AS VARCHAR(250))     OR "
                           "UPPER(V.TELEPHONE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.PORTABLE) LIKE CAST(:F AS "
                           "VARCHAR(250))) ORDER BY V.CODE FETCH FIRST 200 ROWS ONLY"),
            {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Pays"), Traduire("Téléphone"),
             Traduire("Portable")},
            {110, 230, 150, 120, 120, 120}, l, QString(), QStringLiteral("V")))
        return false;
    id = l.Id;
    return true;
}

// Cancelling keeps the customer chosen before, since ChoisirTiers is not reached.
void TxFicheException::ChoisirClient()
{
    int32_t id = 0;
    if (xChoisirClientTarif(id))
        ChoisirTiers(id);
}

// Separate from the pick dialog so that a customer can be set from an id alone. The id lives in
// FIdTiers; ChClient only displays its label and is not read back.
void TxFicheException::ChoisirTiers(int32_t id)
{
    FIdTiers = id;
    AfficherClient();
}

void TxFicheException::AfficherClient()
{
    ChClient->SetTexte(FIdTiers > 0 ? TxReferences::LibelleTiers(FIdTiers) : QString());
}

void TxFicheException::GrilleClic()
{
    TxReglesTarif r = LireRegles();
    // LireRegles has emptied the paliers if the mode has no grid, so the stored ones are put back
    // before editing.
    r.Paliers = FEx.Regles.Paliers;
    // The editor works on the local r, and only its paliers are taken over: cancelling changes
    // nothing, and the other rules keep coming from the controls.
    if (xEditerPaliers(r, FPR, false, FTaux, Traduire("Grille de l'exception")))
        FEx.Regles.Paliers = r.Paliers;
    MajApercu();
}

// Stops at the first refusal, in the order target of the scope, mode, dates. Resultat relies on
// these checks and does not repeat them.
bool TxFicheException::Verifier()
{
    const QString p = LsPortee->Valeur();
    if (p == QLatin1String("CLIENT") && FIdTiers <= 0) {
        Alerter(TraduirePhrase("Choisissez le client."));
        return false;
    }
    // A list the dossier has nothing for yet says where its first row is made.
    const auto choisir = [](TZov_ListeDeroulante* l, const QString& message) {
        // With an empty list there is nothing the user could pick, so marking the field would not
        // help; the list's own empty text is shown instead. The lambda returns false in both cases
        // so that callers can return it directly.
        if (l->SansElement())
            Alerter(TxPhrase::DuProgramme(l->TexteVide()));
        else
            Refuser(l, message);
        return false;
    };
    if (p == QLatin1String("FAMILLE_CLIENT") && LsFamilleCli->Valeur().isEmpty())
        return choisir(LsFamilleCli, Traduire("Choisissez la famille"));
    if (p == QLatin1String("CLASSEUR") && LsClasseur->Valeur().isEmpty())
        return choisir(LsClasseur, Traduire("Choisissez le classeur"));
    // Refused directly, without the empty-list case, because the constructor gives this list no
    // empty text.
    if (p == QLatin1String("TARIF") && LsTypeTarif->Valeur().isEmpty()) {
        Refuser(LsTypeTarif, Traduire("Choisissez le type de tarif"));
        return false;
    }
    if (LsMode->Valeur().isEmpty()) {
        Refuser(LsMode, Traduire("Choisissez le mode"));
        return false;
    }
    // An empty date leaves that side open, so the order is checked only when both are filled. The
    // same day for both passes, giving a one-day exception; an end one day before the start is
    // refused.
    if (!DtDebut->Valeur().EstVide() && !DtFin->Valeur().EstVide() && DtFin->Valeur() < DtDebut->Valeur()) {
        Refuser(DtFin, Traduire("Avant le début"));
        return false;
    }
    return true;
}

// Starts from FEx so that whatever has no control here is carried over unchanged. Changes nothing
// in the form and expects Verifier to have passed.
TxExceptionTarif TxFicheException::Resultat() const
{
    TxExceptionTarif e = FEx;
    // Either the article or the family is written and the other is reset, so switching an existing
    // record from one to the other leaves no trace of its former target.
    if (LsQuoi->Valeur() != QLatin1String("FAMILLE")) {
        e.IdArticle = FIdArticle;
        e.FamilleArticle.clear();
    } else {
        e.IdArticle = 0;
        e.FamilleArticle = FFamille;
    }
    const QString g = LsGamme->Valeur();
    const int deux = int(g.indexOf(u':'));
    // For "15:0" the colon is at 2: left(2) gives 15 and mid(3) gives 0. A value without a colon,
    // or with nothing before it, gives 0 and 0, the same as "Toutes".
    e.IdLigneGamme1 = deux > 0 ? g.left(deux).toInt() : 0;
    e.IdLigneGamme2 = deux > 0 ? g.mid(deux + 1).toInt() : 0;
    const QString p = LsPortee->Valeur();
    e.Portee = p;
    // From here each target is written only for its own scope and reset otherwise, because the
    // hidden controls may still hold an earlier choice.
    e.IdTiers = p == QLatin1String("CLIENT") ? FIdTiers : 0;
    e.FamilleClient = p == QLatin1String("FAMILLE_CLIENT") ? LsFamilleCli->Valeur() : QString();
    // Reverse of the lookup in the constructor: from the list's code back to the id in Donnee,
    // ignoring case. The id stays 0 for the other scopes and when no element matches.
    e.IdClasseur = 0;
    if (p == QLatin1String("CLASSEUR"))
        for (int i = 0; i < LsClasseur->NbElements(); ++i)
            if (LsClasseur->Element(i).Code.compare(LsClasseur->Valeur(), Qt::CaseInsensitive) == 0)
                e.IdClasseur = LsClasseur->Element(i).Donnee;
    e.TypeTarif = p == QLatin1String("TARIF") ? LsTypeTarif->Valeur() : QString();
    e.Regles = LireRegles();
    e.DateDebut = DtDebut->Valeur();
    e.DateFin = DtFin->Valeur();
    e.Actif = CbActif->Coche();
    return e;
}

bool xSaisirException(TxExceptionTarif& ex, int32_t idArticle, const QString& article, const QString& famille,
                      const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient, double tauxTva)
{
    TxFicheException d(ex, idArticle, article, famille, combinaisons, prixRevient, tauxTva);
    // The same form is shown again after a refusal, so what was typed is kept. ex is assigned only
    // once the checks have passed.
    for (;;) {
        if (MontrerModal(d.Fenetre()) != mrOk)
            return false;
        if (d.Verifier()) {
            ex = d.Resultat();
            return true;
        }
    }
}

// ----- An article's exceptions ----------------------------------------------------------------

TxListeExceptions::TxListeExceptions(int32_t idArticle, const QString& article, const QString& famille,
                                     const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient,
                                     double tauxTva, bool consultation)
    : FIdArticle(idArticle), FArticle(article), FFamille(famille), FCombinaisons(combinaisons), FPR(prixRevient),
      FTaux(tauxTva), FConsultation(consultation),
      FFenetre(CreerFenetreDialogue(Format(Traduire("Exceptions tarifaires - %s"), {article}), 980, 540))
{
    TxFenetreDialogue* f = FFenetre.get();
    auto* e = xPlacer(new TZov_Etiquette, f, 20, 12, 940, 44);
    e->SetMultiligne(true);
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetTexte(Traduire("Les tarifs particuliers de cet article et de sa famille : pour un client, une famille de "
                         "clients, un classeur, un type de tarif ou tous, datés ou non. Une exception l'emporte sur le "
                         "tarif de l'article ; elles s'écrivent tout de suite."));
    FTab = xPlacer(new TZov_Tableau, f, 20, 64, 940, 392);
    FTab->setObjectName(QStringLiteral("Exceptions"));
    FTab->SetLectureSeule(true);
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucune exception : cet article se vend au tarif de sa fiche."));
    // The cells arrive as finished text from FCellules, so numbers are already formatted before
    // they reach the grid.
    auto colonne = [](const char* cle, const QString& t, int l, bool droite) {
        TxColonneTableau k = ColonneTableau(QString::fromLatin1(cle), t, l, ceFige);
        k.Decimales = 0;
        k.Droite = droite;
        return k;
    };
    // Narrower than the usual widths so that ten columns fit the 940 of the grid.
    QVector<TxColonneTableau> c{colonne("POUR", Traduire("Pour qui"), 180, false),
                                colonne("QUOI", Traduire("Pour quoi"), 100, false),
                                colonne("GAMME", Traduire("Gamme"), combinaisons.isEmpty() ? 0 : 100, false),
                                colonne("MODE", Traduire("Mode"), 140, false),
                                colonne("PRIX", Traduire("Prix"), 80, true),
                                colonne("COEF", Traduire("Coef."), 64, true),
                                colonne("REMISE", Traduire("Remise %"), 64, true),
                                colonne("VALIDITE", Traduire("Validité"), 180, false),
                                colonne("ACTIF", Traduire("Active"), 50, false),
                                colonne("GRILLE", Traduire("Grille"), 80, false)};
    c[0].Fixe = true;
    // The order of the columns must match the QStringList built in Recharger, because ListeLire
    // finds a cell by position. The first one also names the exception in SupprimerClic.
    FTab->DefinirColonnes(c);
    FTab->OnLireCellule = [this](QObject*, int r, int k) { return ListeLire(r, k); };
    FTab->OnLigneChangee = [this](QObject*, int r) { MajBoutons(r); };
    // A double click does not depend on the state of the buttons, so ModifierClic tests the
    // consultation mode and the row itself.
    FTab->OnDoubleClic = [this](QObject*) { ModifierClic(); };
    FBtAjouter = AjouterBouton(f, Traduire("Ajouter…"), 20, 476, 130, TxGenreBouton::gbDiscret);
    FBtAjouter->setObjectName(QStringLiteral("Ajouter"));
    // Set once: adding needs no current row. MajBoutons handles the other two buttons, which do.
    FBtAjouter->setEnabled(!consultation);
    FBtAjouter->OnClick = [this](QObject*) { AjouterClic(); };
    FBtModifier = AjouterBouton(f, Traduire("Modifier…"), 160, 476, 130, TxGenreBouton::gbDiscret);
    FBtModifier->setObjectName(QStringLiteral("Modifier"));
    FBtModifier->OnClick = [this](QObject*) { ModifierClic(); };
    FBtSupprimer = AjouterBouton(f, Traduire("Supprimer"), 300, 476, 130, TxGenreBouton::gbDiscret);
    FBtSupprimer->setObjectName(QStringLiteral("Supprimer"));
    FBtSupprimer->OnClick = [this](QObject*) { SupprimerClic(); };
    TZov_Bouton* fermer = AjouterBouton(f, Traduire("Fermer"), 850, 476, 110, TxGenreBouton::gbPrimaire);
    fermer->setObjectName(QStringLiteral("Fermer"));
    fermer->SetModalResult(mrCancel);
    // Last, because it uses the grid and the buttons created above.
    Recharger();
}

TxListeExceptions::~TxListeExceptions() = default;

// Rebuilds FListe and FCellules together and in the same order; the click handlers rely on row r
// meaning the same exception in both.
void TxListeExceptions::Recharger()
{
    FListe = TxTarifs::ExceptionsArticle(FIdArticle, true);
    FCellules.clear();
    for (const TxExceptionTarif& x : FListe) {
        const TxReglesTarif& r = x.Regles;
        QString coef;
        // For a typed price the coefficient shown is derived: 15.00 over a cost price of 10.00
        // gives 1.5. Without a positive cost price the cell stays empty rather than dividing by
        // zero.
        if (!r.PrixFixe)
            coef = FormaterNombre(r.Coefficient, 4);
        else if (FPR > Monnaie())
            coef = FormaterNombre(r.Prix.VersDouble() / FPR.VersDouble(), 4);
        FCellules << QStringList{
            TxTarifs::LibellePortee(x),
            x.FamilleArticle.isEmpty() ? Traduire("Cet article") : Format(Traduire("Famille %s"), {x.FamilleArticle}),
            TxGammes::LibelleCombinaison(x.IdLigneGamme1, x.IdLigneGamme2),
            r.LibelleMode(),
            xFormatPrix(r.PrixFixe ? r.Prix : r.Appliquer(FPR)),
            coef,
            ModeRemise(r.Mode) ? FormaterNombre(r.Remise, 2) : QString(),
            x.LibellePeriode(),
            x.Actif ? Traduire("Oui") : Traduire("Non"),
            ModeGrille(r.Mode) ? Format(TraduirePluriel("%d palier", "%d paliers", int(r.Paliers.size())),
                                        {int(r.Paliers.size())})
                               : QString()};
    }
    FTab->SetNbLignes(int(FListe.size()));
    FTab->Rafraichir();
    // The row that was current may have gone with the reload, so the buttons are set again from
    // where the grid now stands.
    MajBoutons(FTab->LigneCourante());
}

// Answers an empty text outside the data, so the grid may ask for a cell at a moment when its row
// count and FCellules differ.
QString TxListeExceptions::ListeLire(int r, int c) const
{
    if (r < 0 || r >= FCellules.size() || c < 0 || c >= FCellules[r].size())
        return QString();
    return FCellules[r][c];
}

// r may be negative or past the end, as on an empty list; both buttons are then disabled.
void TxListeExceptions::MajBoutons(int r)
{
    const bool ligne = r >= 0 && r < FListe.size();
    FBtModifier->setEnabled(!FConsultation && ligne);
    FBtSupprimer->setEnabled(!FConsultation && ligne);
}

// A failure is shown here and not passed on. The reload runs either way, so the grid shows what is
// stored, not what was attempted.
void TxListeExceptions::Enregistrer(TxExceptionTarif& ex)
{
    try {
        TxTarifs::EnregistrerException(ex);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::L(Traduire("exception tarifaire"))));
    }
    Recharger();
}

void TxListeExceptions::AjouterClic()
{
    if (FConsultation)
        return;
    TxExceptionTarif ex;
    ex.Vider();
    ex.IdArticle = FIdArticle;
    if (xSaisirException(ex, FIdArticle, FArticle, FFamille, FCombinaisons, FPR, FTaux))
        Enregistrer(ex);
}

// Serves both the button and the double click.
void TxListeExceptions::ModifierClic()
{
    const int r = FTab->LigneCourante();
    if (FConsultation || r < 0 || r >= FListe.size())
        return;
    // Read again by id instead of reusing the row, so that the form starts from the stored record
    // and not from the one loaded with the list.
    TxExceptionTarif ex = TxTarifs::LireException(FListe[r].Id);
    if (xSaisirException(ex, FIdArticle, FArticle, FFamille, FCombinaisons, FPR, FTaux))
        Enregistrer(ex);
}

void TxListeExceptions::SupprimerClic()
{
    const int r = FTab->LigneCourante();
    if (FConsultation || r < 0 || r >= FListe.size())
        return;
    // Names the exception by its "Pour qui" cell. Row r exists in FCellules because the test above
    // was made on FListe, which has the same length.
    if (!Confirmer(Format(Traduire("Supprimer l'exception « %s » ?"), {FCellules[r][0]}), QString(), TxGenreBouton::gbDanger))
        return;
    try {
        TxTarifs::SupprimerException(FListe[r].Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), TxObjet::L(Format(Traduire("exception « %s »"), {FCellules[r][0]}))));
    }
    // Also after a failure, so that the list shows the state that is really stored.
    Recharger();
}

void xEditerExceptionsArticle(int32_t idArticle, const QString& article, const QString& famille,
                              const QVector<TxCombinaisonGamme>& combinaisons, Monnaie prixRevient, double tauxTva,
                              bool consultation)
{
    TxListeExceptions l(idArticle, article, famille, combinaisons, prixRevient, tauxTva, consultation);
    MontrerModal(l.Fenetre());
}

} // namespace zov
