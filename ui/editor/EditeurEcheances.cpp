// The payment schedule of invoices, credit notes and deposit documents: the
// due date, the instalments shown (stored, computed from the payment mode,
// or typed as a plan), typing dates and amounts in the grid, and what a
// change of payment mode or of a date does to them.
#include "ui/editor/Editeur.h"

#include "ui/editor/BoiteIngredients.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Ingredients.h" // ArrondiCentime
#include "data/documents/EcheancesPiece.h"
#include "data/payments/EcheancesSaisies.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

namespace zov {

// Every handler captures this, and the grid keeps no instalments of its own: it asks back for each
// cell's text, whether the cell is frozen, and the result of typing in it.
void TxVueFicheDevis::BrancherEcheancier()
{
    FTabEcheances->OnLireCellule = [this](QObject*, int l, int c) { return LireCelluleEcheance(l, c); };
    FTabEcheances->OnCelluleFigee = [this](QObject*, int l, int c) { return CelluleEcheanceFigee(l, c); };
    FTabEcheances->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        return EcrireCelluleEcheance(l, c, v, m);
    };
    LnMode->OnClick = [this](QObject*) { ClicRevenirAuMode(); };
    LsReglement->OnSelection = [this](QObject*) { ModeReglementChange(); };
    // Both date fields share one handler, which tells them apart by the sender's pointer.
    DtDate->OnChange = [this](QObject* champ) { DateChange(champ); };
    DtDocument->OnChange = [this](QObject* champ) { DateChange(champ); };
    // A reassignment is written at once: choosing the owner never marks the
    // form modified.
    LsUtilisateur->OnChange = [](QObject*) {};
    LsUtilisateur->OnSelection = [this](QObject*) { UtilisateurChange(); };
    FeLignes->OnDisposition = [this](QObject*, TxActionDisposition action, const QString& nom) {
        GererDisposition(action, nom);
    };
    FeLignes->OnColonnesChangees = [this](QObject*) { EnregistrerColonnes(); };
}

// Puts the schedule back to what is stored. FEcheancesPrevues false lets the stored instalments be
// shown again, and FModeDuPlan keeps the mode the typed plan was made under, so that
// RecalculerEcheances can tell a real change of mode.
void TxVueFicheDevis::ChargerEcheancier()
{
    FEcheancesPrevues = false;
    FModeDuPlan = Rogner(FPiece.ModeReglement);
    FEcheancesPosees.clear();
    if (AvecEcheancier(FPiece)) {
        try {
            FEcheancesPosees = TxPiecesVente::EcheancesEnregistrees(FPiece);
        } catch (const std::exception& e) {
            // Shown computed rather than not at all.
            DireEchecLignes(e);
        }
    }
    RecalculerEcheances(false);
}

// With modeChange the mode and dates come from the fields, since FPiece does not hold them until
// LireFormulaire. Without it FPiece is taken as it stands, which suits a document just loaded.
void TxVueFicheDevis::RecalculerEcheances(bool modeChange)
{
    TxPieceVente copie = FPiece;
    if (modeChange) {
        // The date as typed so far: the due date follows each change of it,
        // not only the one its field has taken.
        copie.ModeReglement = LsReglement->Valeur();
        copie.DatePiece = DtDate->ValeurSaisie();
        if (FPiece.EstAchat())
            copie.DateDocumentFournisseur = DtDocument->ValeurSaisie();
    }
    // A due date already there survives a plain load; a change of mode or date replaces it. Once
    // something is paid, or the document is closed to changes, it stays as it was.
    if ((FPiece.EstFacture() || FPiece.EstAcompte()) && FPiece.Modifiable() && FRegle.EstNul()
        && (modeChange || FPiece.DateEcheance.EstVide()))
        FPiece.DateEcheance = TxPiecesVente::EcheanceCalculee(copie);
    if (modeChange) {
        FEcheancesPrevues = true;
        // A typed plan outlives a change of date but not a change of mode. The comparison ignores
        // case and outer blanks, so choosing the same mode again keeps the plan.
        if (AvecPlanSaisi() && Rogner(LsReglement->Valeur()).compare(FModeDuPlan, Qt::CaseInsensitive) != 0) {
            FPiece.EcheancesSaisies.clear();
            FPiece.DateEcheance = TxPiecesVente::EcheanceCalculee(copie);
        }
    }
    RafraichirEcheancier();
}

// Chooses between the stored instalments, those computed from the header, and the typed plan as it
// stands when it no longer fits. It may run before the grid exists, hence the first test.
void TxVueFicheDevis::RafraichirEcheancier()
{
    if (!FTabEcheances || !AvecEcheancier(FPiece))
        return;
    FPlanPerime = false;
    const int signe = SigneMontants(FPiece);
    const bool ouvert = FPiece.Modifiable() && FRegle.EstNul();
    bool posees = !FEcheancesPosees.isEmpty() && !FEcheancesPrevues;
    // While the document is open, stored instalments must still add up to the net. Stored 60,00
    // and 40,00 are shown for a net of 100,00; if the net becomes 120,00 they give way to computed
    // ones. Once paid or closed, they are shown without this test.
    if (posees && ouvert) {
        Monnaie somme;
        for (const TxEcheancePiece& e : FEcheancesPosees)
            somme += e.Montant;
        posees = somme == FPiece.NetAPayer * signe;
    }
    if (posees) {
        FEcheances = FEcheancesPosees;
    } else {
        // The instalments read only the header: the copy goes without lines.
        TxPieceVente copie;
        {
            // The lines are moved out and back to spare copying them. FPiece has none between the
            // two moves, so nothing that reads them may come in there.
            QVector<TxLigneVente> lignes = std::move(FPiece.Lignes);
            copie = FPiece;
            FPiece.Lignes = std::move(lignes);
        }
        // During loading the fields may not match the document yet, so FPiece alone counts.
        // Afterwards an empty document date keeps the one in FPiece, while an empty supplier date
        // is passed on as empty.
        if (!EnChargement()) {
            copie.ModeReglement = LsReglement->Valeur();
            if (!DtDate->ValeurSaisie().EstVide())
                copie.DatePiece = DtDate->ValeurSaisie();
            if (FPiece.EstAchat())
                copie.DateDocumentFournisseur = DtDocument->ValeurSaisie();
        }
        try {
            FEcheances = TxPiecesVente::Echeances(copie);
        } catch (const std::exception& e) {
            FEcheances.clear();
            DireEchecEcheances(e);
        }
        QVector<TxEcheanceSaisie> ajustees;
        // A plan that cannot be fitted to the net is still shown as typed, and flagged, so the
        // user can correct it; ControlerEcheancier will not let it be saved in that state.
        if (AvecPlanSaisi() && !AjusterEcheancesSaisies(copie.EcheancesSaisies, copie.NetAPayer, ajustees)) {
            FPlanPerime = true;
            FEcheances = EcheancesDuPlan(FPiece.EcheancesSaisies, signe);
        }
    }
    // The message is cleared only if it is the stale plan one: another message in the grid is left
    // alone.
    if (FPlanPerime)
        FTabEcheances->Dire(MessagePlanPerime(), true);
    else if (FTabEcheances->MessageCourant() == MessagePlanPerime())
        FTabEcheances->Dire(QString(), false);
    const bool lien = AvecPlanSaisi() && FPiece.Modifiable() && !Consultation() && FRegle.EstNul();
    // True when the link's visibility is not the wanted one, so the pages are laid out again only
    // on a real change.
    if (LnMode->isHidden() == lien) {
        LnMode->setVisible(lien);
        DisposerPages();
    }
    // The paid column appears as soon as one instalment has something paid on it.
    FColonneRegle = false;
    for (const TxEcheancePiece& e : FEcheances)
        FColonneRegle = FColonneRegle || !e.Regle.EstNul();
    FTabEcheances->SetNbLignes(int(FEcheances.size()));
    // Columns are worked out in 96 dpi units: 300 pixels at 144 dpi count as 200. A grid without
    // width yet is skipped, and the max avoids dividing by zero.
    if (FTabEcheances->width() > 0)
        DefinirColonnesEcheances(FTabEcheances->width() * 96 / std::max(1, PixelsParPouce(FTabEcheances)));
    FTabEcheances->Rafraichir();
}

void TxVueFicheDevis::RafraichirTableauEcheances()
{
    if (FTabEcheances)
        FTabEcheances->Rafraichir();
}

void TxVueFicheDevis::DefinirColonnesEcheances(int largeur)
{
    const QVector<TxColonneTableau> colonnes =
        ColonnesEcheances(largeur, int(FEcheances.size()), FLignesEcheances, FColonneRegle);
    if (!FTabEcheances->MemesColonnes(colonnes))
        FTabEcheances->DefinirColonnes(colonnes);
}

QString TxVueFicheDevis::LireCelluleEcheance(int ligne, int colonne) const
{
    return TexteCelluleEcheance(FEcheances, ligne, colonne, SigneMontants(FPiece));
}

// The net must be above zero, so a document with nothing to pay has no instalment to type.
bool TxVueFicheDevis::EcheancesModifiables() const
{
    return (FPiece.EstFacture() || FPiece.EstAcompte()) && FPiece.Modifiable() && !Consultation() && FRegle.EstNul()
        && FPiece.NetAPayer > Monnaie() && !FEcheances.isEmpty();
}

// Columns 1 and 2, the date and the amount, are the only ones that can open, and only on an
// existing row. The write methods rely on this to index FEcheances without testing the row again.
bool TxVueFicheDevis::CelluleEcheanceFigee(int ligne, int colonne) const
{
    if (ligne >= 0 && ligne < FEcheances.size() && (colonne == 1 || colonne == 2))
        return !EcheancesModifiables();
    return true;
}

// Text for a frozen cell is dropped without a message. A write can also succeed and still return a
// message, when the plan it leaves does not fit the net.
bool TxVueFicheDevis::EcrireCelluleEcheance(int ligne, int colonne, const QString& texte, QString& message)
{
    if (CelluleEcheanceFigee(ligne, colonne))
        return true;
    const bool fait = colonne == 1 ? EcrireDateEcheance(ligne, texte, message) : EcrireMontantEcheance(ligne, texte, message);
    if (fait && message.isEmpty() && FPlanPerime)
        message = MessagePlanPerime();
    return fait;
}

// Starts from the instalments on screen, so the first cell typed over a computed schedule turns
// the whole schedule into a plan.
QVector<TxEcheanceSaisie> TxVueFicheDevis::PlanEnCours() const
{
    return PlanDesEcheances(FEcheances, SigneMontants(FPiece));
}

bool TxVueFicheDevis::EcrireDateEcheance(int ligne, const QString& texte, QString& message)
{
    const QString t = Rogner(texte);
    if (t.isEmpty()) {
        // Emptying the date of a single instalment gives it back to the payment mode. Within a
        // plan no such default exists, so a date is required.
        if (FEcheances.size() == 1 && !AvecPlanSaisi()) {
            FPiece.DateEcheance = DateHeure();
            RecalculerEcheances(true);
            MarquerModifiee();
            return true;
        }
        message = Traduire("Date attendue");
        return false;
    }
    DateHeure d;
    if (!TZov_Date::Interpreter(t, d) || d.EstVide()) {
        message = Traduire("Date attendue");
        return false;
    }
    // Retyping the same day is no change: it must not create a plan or mark the form modified.
    if (d.SansHeure() == FEcheances[ligne].DateEcheance.SansHeure())
        return true;
    QVector<TxEcheanceSaisie> plan = PlanEnCours();
    plan[ligne].DateEcheance = d.SansHeure();
    return AppliquerPlan(plan, message);
}

bool TxVueFicheDevis::EcrireMontantEcheance(int ligne, const QString& texte, QString& message)
{
    const QString t = Rogner(texte);
    double v = 0;
    // A blank cell counts as zero.
    if (!t.isEmpty() && !LireNombre(t, v)) {
        message = Traduire("Nombre attendu");
        return false;
    }
    if (v < 0) {
        message = Traduire("Pas de valeur négative ici.");
        return false;
    }
    Monnaie a;
    try {
        a = ArrondiCentime(v);
    } catch (const std::exception& e) {
        message = TexteException(e);
        return false;
    }
    // FEcheances holds signed amounts while the user types positive ones, hence the sign in the
    // comparison.
    if (a == FEcheances[ligne].Montant * SigneMontants(FPiece))
        return true;
    QVector<TxEcheanceSaisie> plan = PlanEnCours();
    if (!MontantDansPlan(plan, ligne, a, FPiece.NetAPayer, message))
        return false;
    return AppliquerPlan(plan, message);
}

// FPiece is untouched when the plan is refused. A plan that comes down to one instalment is kept
// as a plain due date, without typed instalments.
bool TxVueFicheDevis::AppliquerPlan(const QVector<TxEcheanceSaisie>& plan, QString& message)
{
    TxPlanApplique r;
    const QString mode = LsReglement->Valeur();
    if (!AppliquerPlanSaisi(plan, FPiece.NetAPayer, TxPiecesVente::ModeAEcheanceUnique(mode), r, message))
        return false;
    if (r.Unique) {
        FPiece.EcheancesSaisies.clear();
        FPiece.DateEcheance = r.DateEcheance;
    } else {
        FPiece.EcheancesSaisies = r.Saisies;
        FPiece.DateEcheance = r.DateEcheance;
        FModeDuPlan = Rogner(mode);
    }
    // From here the stored instalments no longer apply. The grid is refreshed directly, because
    // RecalculerEcheances(true) would replace the due date just typed by the computed one.
    FEcheancesPrevues = true;
    MarquerModifiee();
    RafraichirEcheancier();
    return true;
}

void TxVueFicheDevis::RevenirAuModeDeReglement()
{
    FPiece.EcheancesSaisies.clear();
    FPiece.DateEcheance = DateHeure();
    FModeDuPlan.clear();
    RecalculerEcheances(true);
}

void TxVueFicheDevis::ClicRevenirAuMode()
{
    if (!AvecPlanSaisi() || !FPiece.Modifiable() || Consultation() || !FRegle.EstNul())
        return;
    // The cell being typed belongs to the plan about to go: it is dropped first, so it cannot be
    // written into the recomputed instalments.
    FTabEcheances->AbandonnerSaisie();
    RevenirAuModeDeReglement();
    MarquerModifiee();
}

void TxVueFicheDevis::ModeReglementChange()
{
    // Filling the form must not mark it modified.
    if (EnChargement())
        return;
    MarquerModifiee();
    RecalculerEcheances(true);
}

void TxVueFicheDevis::DateChange(QObject* champ)
{
    if (EnChargement())
        return;
    MarquerModifiee();
    if (champ == DtDate) {
        SuivreDateLivraison();
        SuivreJourBandeVehicules();
    }
    // On a purchase the schedule runs from the supplier's document date; the document's own date
    // matters only while that one is empty.
    const bool recalcul = FPiece.EstAchat()
        ? (champ == DtDocument || (champ == DtDate && DtDocument->ValeurSaisie().EstVide()))
        : champ == DtDate;
    if (recalcul)
        RecalculerEcheances(true);
}

// The delivery date follows as long as it equals the last known document date. With both on 03/03,
// moving the document to 05/03 moves the delivery too; a delivery typed as 10/03 stays. An emptied
// date is not remembered, so the link survives clearing the field and typing again.
void TxVueFicheDevis::SuivreDateLivraison()
{
    const DateHeure d = DtDate->Valeur();
    if ((FPiece.EstLivraison() || FPiece.EstRetour()) && (!FPiece.Existant || FPiece.EstBrouillon()) && !d.EstVide()
        && !FDatePieceSuivie.EstVide() && DtLivraison->Valeur().SansHeure() == FDatePieceSuivie.SansHeure())
        DtLivraison->SetValeur(d);
    if (!d.EstVide())
        FDatePieceSuivie = d;
}

bool TxVueFicheDevis::ControlerEcheancier()
{
    if (!AvecEcheancier(FPiece))
        return true;
    // A refused cell stops the save and is reopened with its text, so nothing typed is lost
    // silently.
    if (FTabEcheances->EnEdition() && !FTabEcheances->ValiderSaisie()) {
        Alerter(Format(Traduire("Une échéance n'est pas acceptée : %s Corrigez-la, ou Échap pour l'abandonner."),
                       {FTabEcheances->MessageCourant()}));
        FTabEcheances->ReprendreSaisie();
        return false;
    }
    // Saying no stops the save and leaves the plan to be corrected by hand.
    if (AvecPlanSaisi() && FPlanPerime) {
        if (!Confirmer(Format(Traduire("Les échéances saisies ne tiennent plus avec le net à payer (%s). Revenir au mode "
                                       "de règlement ?"),
                              {FormaterMontantSymbole(FPiece.NetAPayer)}), {}, TxGenreBouton::gbPrimaire))
            return false;
        RevenirAuModeDeReglement();
    }
    return true;
}

bool TxVueFicheDevis::OuvrirIngredients()
{
    if (!xSaisirIngredients(FPiece))
        return false;
    Recalculer();
    MarquerModifiee();
    return true;
}

} // namespace zov
