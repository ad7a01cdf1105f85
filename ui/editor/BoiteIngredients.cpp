/*
 * Shows how a document's paint ingredients amount was reached and lets its limits be changed,
 * working on a copy of the document. The constructor builds and fills the window, Executer runs
 * it, and xSaisirIngredients copies the result back only after a validation that changed
 * something. PlafondsChange carries the limits from the fields to the copy and has it
 * recalculated, while Montrer goes the other way; EnMontre keeps the second from setting off the
 * first.
 */
#include "ui/editor/BoiteIngredients.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/documents/IngredientsPiece.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <cmath>

namespace zov {

QString TexteHeuresIngredients(double heures)
{
    // Hours too small to matter give an empty cell rather than a zero. The absolute value is
    // needed because reductions arrive negative.
    if (std::fabs(heures) < 0.00005)
        return {};
    return FormaterNombre(heures, 2) + QStringLiteral(" h");
}

QString TexteTauxHeures(double taux, double heures)
{
    // Empty only when both are zero: a rate of 10 with no hours still shows the rate, with nothing
    // in the hours' place.
    if (taux == 0 && std::fabs(heures) < 0.00005)
        return {};
    return Format(QStringLiteral("%s %%  ·  %s"), {FormaterAuPlus(taux, 2), TexteHeuresIngredients(heures)});
}

// The amount is followed by the limit that decided it, if one did, so that a difference from the
// calculated total is explained.
QString TexteMontantRetenu(const TxIngredientsPiece& g)
{
    QString t = Format(Traduire("Montant retenu : %s"), {FormaterMontantSymbole(g.Montant)});
    if (g.Plafond == piMinimum)
        t += QStringLiteral("  -  ") + Traduire("le minimum s'applique");
    else if (g.Plafond == piMaximum)
        t += QStringLiteral("  -  ") + Traduire("le maximum s'applique");
    return t;
}

// Piece is the working copy, so cancelling has nothing to undo, and FAvant keeps the starting
// ingredients for Differe. Modifiable must be settled before Construire, which picks the buttons
// by it.
TxBoiteIngredients::TxBoiteIngredients(const TxPieceVente& piece) : Piece(piece), FAvant(piece.Ingredients)
{
    Modifiable = piece.Modifiable() && !piece.EstAchat() && IngredientsActifs();
    Construire();
    Montrer();
}

// The controls are children of the window and are deleted with it.
TxBoiteIngredients::~TxBoiteIngredients() { delete Form; }

void TxBoiteIngredients::Construire()
{
    Form = CreerFenetreDialogue(Traduire("Ingrédients peinture"), 1000, 400);
    const int ppp = PixelsParPouce(Form);
    // Positions are written for 96 dpi and scaled here; y runs down the window as rows are added
    // and gives its height at the end.
    auto placer = [&](QWidget* w, int x, int y, int l, int h) {
        w->setGeometry(Echelle(x, ppp), Echelle(y, ppp), Echelle(l, ppp), Echelle(h, ppp));
    };
    Tab = new TZov_Tableau(Form);
    const int hTab = TZov_Tableau::HauteurDessin(4, false, false);
    placer(Tab, 20, 16, 960, hTab);
    Tab->SetLignesLibres(false);
    Tab->SetLectureSeule(true);
    Tab->SetMessageVide(Traduire("Aucune heure de peinture sur ce document."));
    auto col = [](const char* cle, const QString& titre, int l, bool droite) {
        TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, l, ceFige);
        c.Droite = droite;
        return c;
    };
    // The order of the columns fixes the numbers TexteCellule switches on, so both must change
    // together. The widths add up to 956, within the table's 960.
    Tab->DefinirColonnes({col("VEHICULE", Traduire("Véhicule"), 130, false),
                          col("CODE", Traduire("Code peinture"), 120, false),
                          col("BASE", Traduire("Temps de base"), 100, true),
                          col("ABATTEMENT", Traduire("Abattement"), 125, true),
                          col("SUPPLEMENT", Traduire("Supplément"), 125, true),
                          col("PRISE", Traduire("Prise en charge"), 110, true),
                          col("TOTAL", Traduire("Total des heures"), 110, true),
                          col("PRIX", Traduire("€/h"), 70, true),
                          col("MONTANT", Traduire("Montant"), 66, true)});
    Tab->OnLireCellule = [this](QObject*, int l, int c) { return TexteCellule(l, c); };
    int y = hTab + 28;
    EtiCalcule = AjouterEtiquette(Form, QString(), 20, y, 960, TxRoleTexte::rtCorps);
    y += 30;
    const int hc = Mesures().HauteurChamp;
    CbPropres = new TZov_Case(Form);
    CbPropres->SetLibelle(Traduire("Plafonds propres à ce document"));
    placer(CbPropres, 20, y + 4, 300, hc);
    EtiMin = AjouterEtiquette(Form, Traduire("Minimum"), 350, y + 6, 80, TxRoleTexte::rtCorps);
    EtiMax = AjouterEtiquette(Form, Traduire("Maximum"), 590, y + 6, 80, TxRoleTexte::rtCorps);
    // It takes y by reference, so both fields must be created before y moves to the next row.
    auto nombre = [&](int x) {
        auto* n = new TZov_Nombre(Form);
        placer(n, x, y, 130, hc);
        n->SetCompact(true);
        n->SetDecimales(2);
        n->SetUnite(QStringLiteral("€"));
        n->SetMinimum(0);
        n->SetZeroVide(true);
        return n;
    };
    NbMin = nombre(430);
    NbMax = nombre(670);
    // The argument tells the box from the fields: only the box changes which fields can be edited,
    // and so calls for a full refresh.
    CbPropres->OnChange = [this](QObject*) { PlafondsChange(true); };
    NbMin->OnChange = [this](QObject*) { PlafondsChange(false); };
    NbMax->OnChange = [this](QObject*) { PlafondsChange(false); };
    y += hc + 14;
    EtiRetenu = AjouterEtiquette(Form, QString(), 20, y, 960, TxRoleTexte::rtTitre);
    y += 34;
    EtiPlace = AjouterEtiquette(Form, QString(), 20, y, 960, TxRoleTexte::rtFaible);
    EtiPlace->SetMultiligne(true);
    EtiPlace->resize(EtiPlace->width(), Echelle(40, ppp));
    y += 52;
    // Without the right to change, there is only a closing button, whose result is the same as a
    // cancel.
    if (Modifiable) {
        auto* r = AjouterBouton(Form, Traduire("Recalculer aux tarifs du jour"), 20, y, 260, TxGenreBouton::gbSecondaire);
        r->OnClick = [this](QObject*) { Recalculer(); };
        AjouterBouton(Form, Traduire("Annuler"), 750, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
        ToucheEnregistrer(AjouterBouton(Form, Traduire("Valider"), 870, y, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    } else {
        AjouterBouton(Form, Traduire("Fermer"), 870, y, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrCancel);
    }
    Form->SetTag(Modifiable ? mrOk : mrCancel);
    Form->setFixedHeight(Echelle(y + Mesures().HauteurBouton + 16, ppp));
}

QString TxBoiteIngredients::TexteCellule(int ligne, int colonne) const
{
    const QVector<TxDetailIngredients>& d = Piece.Ingredients.Details;
    // Montrer gives the table at least one row, so row 0 can be asked for when there are no
    // details.
    if (ligne < 0 || ligne >= d.size())
        return {};
    const TxDetailIngredients& x = d[ligne];
    switch (colonne) {
    case 0:
        return x.Libelle.isEmpty() ? Traduire("Sans véhicule") : x.Libelle;
    case 1:
        return x.CodePeinture.isEmpty() ? Traduire("Base du dossier") : x.CodePeinture;
    case 2:
        return TexteHeuresIngredients(x.HeuresBase);
    case 3:
        // The reduction is stored as a positive number and shown negated: 2 hours taken off appear
        // as -2.
        return TexteTauxHeures(x.TauxAbattement, -x.HeuresAbattement);
    case 4:
        return TexteTauxHeures(x.TauxSupplement, x.HeuresSupplement);
    case 5:
        return TexteHeuresIngredients(x.PriseEnCharge);
    case 6:
        return TexteHeuresIngredients(x.HeuresTotal);
    case 7:
        return FormaterMontant(x.PrixHeure);
    case 8:
        return FormaterMontant(x.Montant);
    default:
        return {};
    }
}

void TxBoiteIngredients::MontrerRetenu()
{
    EtiRetenu->SetTexte(TexteMontantRetenu(Piece.Ingredients));
    EtiRetenu->AjusterHauteur();
}

void TxBoiteIngredients::Montrer()
{
    EnMontre = true;
    const TxIngredientsPiece& g = Piece.Ingredients;
    Tab->SetNbLignes(std::max<int>(1, int(g.Details.size())));
    Tab->Rafraichir();
    EtiCalcule->SetTexte(Format(Traduire("Total calculé : %s"), {FormaterMontantSymbole(g.MontantCalcule)}));
    CbPropres->SetCoche(g.PlafondsPropres);
    Monnaie mini = g.PlafondMin, maxi = g.PlafondMax;
    // Without limits of its own, the document shows the default ones. They go to local variables
    // only and are not stored in the copy.
    if (!g.PlafondsPropres)
        PlafondsIngredientsParDefaut(mini, maxi);
    NbMin->SetValeur(mini.VersDouble());
    NbMax->SetValeur(maxi.VersDouble());
    NbMin->SetLectureSeule(!(Modifiable && g.PlafondsPropres));
    NbMax->SetLectureSeule(!(Modifiable && g.PlafondsPropres));
    CbPropres->setEnabled(Modifiable);
    MontrerRetenu();
    // The role and colour are reset first, since an earlier display may have left the warning
    // colour on.
    EtiPlace->SetRole(TxRoleTexte::rtFaible);
    EtiPlace->SetCouleur(clNone);
    QString place;
    // Three cases, in this order: an amount that found no free line, no amount placed at all, with
    // the reason, and an amount placed on the line named in the message.
    if (g.SansPlace) {
        EtiPlace->SetRole(TxRoleTexte::rtCorps);
        EtiPlace->SetCouleur(Couleurs().Alerte);
        place = Traduire("Les deux lignes libres du pied sont prises : ce montant n'est pas dans le document. Libérez "
                         "une des deux lignes, il s'y posera.");
    } else if (Piece.PlaceIngredients() < 0) {
        place = IngredientsActifs()
            ? Traduire("Rien à facturer : aucune heure de peinture, ou pas d'ingrédients de base (Préférences, thème "
                       "Peinture, ou le tarif peinture du véhicule).")
            : Traduire("Le dossier ne calcule pas les ingrédients peinture (Préférences, thème Peinture).");
    } else {
        place = Format(Traduire("Il est au pied du document, sur la ligne « %s ». Il est refait quand les heures de "
                                "peinture ou ces plafonds changent, pas quand un tarif change."),
                       {Piece.Libres[Piece.PlaceIngredients()].Libelle});
    }
    EtiPlace->SetTexte(place);
    EtiCalcule->AjusterHauteur();
    EtiPlace->AjusterHauteur();
    EnMontre = false;
}

void TxBoiteIngredients::PlafondsChange(bool depuisCase)
{
    // Montrer writes to the box and the fields; without this test, those writes could come back
    // here half done and store a mix of old and new limits.
    if (EnMontre || !Modifiable)
        return;
    TxIngredientsPiece& g = Piece.Ingredients;
    g.PlafondsPropres = CbPropres->Coche();
    // When the box is ticked, the fields still hold the defaults Montrer put there, so the
    // document's own limits start from those values. When it is cleared, the stored limits stay
    // but PlafondsPropres is false.
    if (g.PlafondsPropres) {
        g.PlafondMin = Monnaie::DepuisDouble(std::max(0.0, NbMin->Valeur()));
        g.PlafondMax = Monnaie::DepuisDouble(std::max(0.0, NbMax->Valeur()));
    }
    Piece.RecalculerIngredients();
    // While a limit is being typed only the retained amount is refreshed, since Montrer would
    // write the fields again under the user's hands.
    if (depuisCase)
        Montrer();
    else
        MontrerRetenu();
}

void TxBoiteIngredients::Recalculer()
{
    if (!Modifiable)
        return;
    // A changed rate does not redo the amount by itself, as the note under it says; this forced
    // calculation is how the document takes up the new rates.
    Piece.ForcerRecalculIngredients();
    Montrer();
}

bool TxBoiteIngredients::Differe()
{
    // Takes what the fields hold now before comparing, so the last value typed counts.
    PlafondsChange(false);
    const TxIngredientsPiece& a = FAvant;
    const TxIngredientsPiece& b = Piece.Ingredients;
    // The amount alone is not enough: different limits or details can lead to the same figure and
    // must still be saved.
    return a.Montant != b.Montant || a.Rang != b.Rang || a.PlafondsPropres != b.PlafondsPropres
        || a.PlafondMin != b.PlafondMin || a.PlafondMax != b.PlafondMax || a.Empreinte != b.Empreinte
        || a.DetailEnTexte() != b.DetailEnTexte();
}

bool TxBoiteIngredients::Executer()
{
    // The window is shown even when nothing can be changed; the result is then false whatever
    // button closed it.
    if (MontrerModal(Form) != mrOk || !Modifiable)
        return false;
    return Differe();
}

bool xSaisirIngredients(TxPieceVente& piece)
{
    TxBoiteIngredients boite(piece);
    if (!boite.Executer())
        return false;
    // The ingredients and the free lines go back together, because the amount sits on one of those
    // lines and the two must agree. The rest of the copy is dropped.
    piece.Ingredients = boite.Piece.Ingredients;
    piece.Libres = boite.Piece.Libres;
    return true;
}

} // namespace zov
