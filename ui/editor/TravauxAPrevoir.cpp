/*
 * Shows one vehicle's planned work in a modal grid and edits it on copies of the caller's lists.
 * The constructor copies the lists and loads each vehicle's open work, Construire builds the
 * window, and Remplir turns the current vehicle into rows that point back into Travaux or Fiches.
 * Each action changes Travaux or Faits, then calls Remplir, because row indexes go stale as soon
 * as those lists change. The selected row, held in Ligne, decides which buttons respond.
 * xSaisirTravaux hands the copies back only when the box was validated.
 */
#include "ui/editor/TravauxAPrevoir.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/documents/Sections.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"

#include <QDate>

#include <memory>

namespace zov {

namespace {

// These values are column positions, so they must follow the order of the columns defined in
// Construire.
enum { ctTravail, ctUrgence, ctAvant, ctNote };

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The date wins when both limits are set: a work due on a date and at 45000 km shows the date
// alone. The distance shows only without a date, and the cell stays empty when neither is above
// zero.
QString Avant(DateHeure le, int32_t km)
{
    if (le.Jours() > 0)
        return Jour(le);
    if (km > 0)
        return FormaterDecimales(double(km), 0) + QStringLiteral(" km");
    return {};
}

} // namespace

TxBoiteTravaux::TxBoiteTravaux(const QVector<TxTravailDePiece>& travaux, const QVector<int32_t>& faits,
                               const QVector<TxVehiculeDePiece>& vehicules, bool modifiable)
    : Travaux(travaux), Faits(faits)
{
    // Vehicles without a file id are dropped, since their work could not be looked up. Ids 7, 0
    // and 9 leave two entries, 7 and 9.
    for (const TxVehiculeDePiece& v : vehicules)
        if (v.IdVehicule > 0)
            Vehicules.append(v);
    // With no vehicle kept there is nothing to attach a line to, so the box becomes read-only
    // whatever the caller asked.
    Modifiable = modifiable && !Vehicules.isEmpty();
    Courant = Vehicules.isEmpty() ? -1 : 0;
    for (const TxVehiculeDePiece& v : Vehicules) {
        QVector<TxTravailVehicule> fiche;
        try {
            for (const TxTravailVehicule& t : TxVehicules::TravauxDuVehicule(v.IdVehicule))
                if (t.AFaire())
                    fiche.append(t);
        } catch (const std::exception&) {
            // That vehicle shows only the document's lines.
            fiche.clear();
        }
        // Appended even when loading failed, as an empty list: Fiches must keep one entry per
        // vehicle, because Fiches[Courant] is read with the index used for Vehicules.
        Fiches.append(fiche);
    }
}

// The box owns its window. Form is still null if Construire was never called, and deleting null
// does nothing.
TxBoiteTravaux::~TxBoiteTravaux() { delete Form; }

void TxBoiteTravaux::Construire()
{
    Form = CreerFenetreDialogue(Traduire("Travaux à prévoir"), 860, 420);
    AjouterEtiquette(Form, Traduire("Véhicule"), 20, 18, 70, TxRoleTexte::rtFaible);
    // A choice list is made only from two vehicles up; otherwise a plain label takes its place and
    // LsVehicule stays null.
    if (Vehicules.size() >= 2) {
        LsVehicule = xPlacer(new TZov_ListeDeroulante, Form, 96, 14, 360, 24);
        LsVehicule->SetCompact(true);
        LsVehicule->SetAvecVide(false);
        QVector<TxCodeLibelle> e;
        // The plate identifies the vehicle, or the VIN when the plate is blank. The outer Rogner
        // removes the space left over when the make or the model is missing. The id travels as the
        // element's data and comes back through DonneeCourante.
        for (const TxVehiculeDePiece& v : Vehicules)
            e.append({Rogner(v.Immatriculation).isEmpty() ? Rogner(v.Vin) : Rogner(v.Immatriculation),
                      Rogner(Rogner(v.Marque) + u' ' + Rogner(v.Modele)), v.IdVehicule, QString()});
        LsVehicule->Definir(e);
        LsVehicule->SetIndexElement(0);
        // Attached after the first element is selected, so that this selection does not call
        // VehiculeChoisi while the window is still being built.
        LsVehicule->OnChange = [this](QObject*) { VehiculeChoisi(LsVehicule->DonneeCourante()); };
    } else {
        EtVehicule = AjouterEtiquette(Form,
                                      Vehicules.isEmpty() ? Traduire("Un véhicule de passage n'a pas de fiche : pas de "
                                                                     "travaux à prévoir pour lui.")
                                                          : Vehicules.first().Designation(),
                                      96, 18, 744, TxRoleTexte::rtCorps);
    }
    Tab = xPlacer(new TZov_Tableau, Form, 20, 48, 820, 220);
    Tab->SetLignesLibres(false);
    Tab->SetLectureSeule(true);
    Tab->SetMessageVide(Traduire("Aucun travail à prévoir pour ce véhicule."));
    QVector<TxColonneTableau> c{ColonneTableau(QStringLiteral("TRAVAIL"), Traduire("Travail à prévoir"), 392, ceFige),
                                ColonneTableau(QStringLiteral("URGENCE"), Traduire("Urgence"), 110, ceFige),
                                ColonneTableau(QStringLiteral("AVANT"), Traduire("À faire avant"), 120, ceFige),
                                ColonneTableau(QStringLiteral("NOTE"), Traduire("Noté"), 196, ceFige)};
    Tab->DefinirColonnes(c);
    Tab->OnLireCellule = [this](QObject*, int l, int col) { return Texte(l, col); };
    Tab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l < 0 || l >= Rangs.size())
            return;
        const TxRangTravail& r = Rangs[l];
        // Index means a place in Travaux or in the current vehicle's file depending on
        // SurDocument, so the flag must be tested before the index is used.
        const int urgence = r.SurDocument ? Travaux[r.Index].Urgence : Fiches[Courant][r.Index].Urgence;
        if (urgence > 2)
            texte = Couleurs().Danger;
    };
    Tab->OnLigneChangee = [this](QObject*, int l) { ChoisirLigne(l); };
    Tab->OnDoubleClic = [this](QObject*) { Modifier(); };
    const int y = 278;
    BtNoter = AjouterBouton(Form, Traduire("Noter un travail…"), 20, y, 170, TxGenreBouton::gbSecondaire);
    BtModifier = AjouterBouton(Form, Traduire("Modifier…"), 198, y, 110, TxGenreBouton::gbSecondaire);
    BtRappeler = AjouterBouton(Form, Traduire("Rappeler sur ce document"), 316, y, 230, TxGenreBouton::gbSecondaire);
    BtFait = AjouterBouton(Form, Traduire("Fait"), 554, y, 90, TxGenreBouton::gbSecondaire);
    BtRetirer = AjouterBouton(Form, Traduire("Retirer"), 652, y, 100, TxGenreBouton::gbSecondaire);
    BtNoter->OnClick = [this](QObject*) { Noter(); };
    BtModifier->OnClick = [this](QObject*) { Modifier(); };
    BtRappeler->OnClick = [this](QObject*) { Rappeler(); };
    BtFait->OnClick = [this](QObject*) { Fait(); };
    BtRetirer->OnClick = [this](QObject*) { Retirer(); };
    const int yAvis = y + Mesures().HauteurBouton + 10;
    const QString avis = Modifiable
        ? Traduire("Les travaux notés sur ce document s'impriment avec lui et se retrouvent dans la fiche du véhicule. "
                   "« Fait » le dit fait dans la fiche, à la date du document.")
        : Traduire("Ce document ne se modifie plus : ses travaux à prévoir se consultent ici, et se suivent dans la "
                   "fiche du véhicule.");
    TZov_Etiquette* e = AjouterEtiquette(Form, avis, 20, yAvis, 820, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    // The notice wraps, so its height is measured for the 820 width, with 18 as a minimum, and the
    // label is placed again with it. A measure of 36 puts the bottom buttons 50 below the top of
    // the notice.
    const int hAvis = std::max(18, HauteurTexte(avis, 820));
    xPlacer(e, Form, 20, yAvis, 820, hAvis);
    const int yBoutons = yAvis + hAvis + 14;
    if (Modifiable) {
        AjouterBouton(Form, Traduire("Annuler"), 610, yBoutons, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
        ToucheEnregistrer(AjouterBouton(Form, Traduire("Valider"), 730, yBoutons, 110, TxGenreBouton::gbPrimaire))
            ->SetModalResult(mrOk);
        Form->SetTag(mrOk);
    } else {
        AjouterBouton(Form, Traduire("Fermer"), 730, yBoutons, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrCancel);
        Form->SetTag(mrCancel);
    }
    const int ppp = PixelsParPouce(Form);
    // The height of 420 given at creation is provisional. The real one follows from the bottom
    // buttons, and resize needs it converted to the window's resolution.
    Form->resize(Echelle(860, ppp), Echelle(yBoutons + Mesures().HauteurBouton + 16, ppp));
    // Comes last because it fills the grid and sets the state of buttons created above.
    Remplir();
}

bool TxBoiteTravaux::Executer()
{
    if (!Form)
        Construire();
    // A read-only box answers false whatever closed it, so the caller does not take its lists.
    return MontrerModal(Form) == mrOk && Modifiable;
}

// Rebuilds the rows from Travaux, Fiches and Faits: first the document's lines for the current
// vehicle, then the file's work that is neither recalled on the document nor marked done. It must
// run after each change to those lists.
void TxBoiteTravaux::Remplir()
{
    Rangs.clear();
    if (Courant >= 0 && Courant < Vehicules.size()) {
        const int32_t id = Vehicules[Courant].IdVehicule;
        for (int i = 0; i < Travaux.size(); ++i)
            if (Travaux[i].IdVehicule == id)
                Rangs.append({true, i});
        const QVector<TxTravailVehicule>& fiche = Fiches[Courant];
        for (int i = 0; i < fiche.size(); ++i) {
            bool rappele = false;
            // A file work already carried by a document line is hidden so that it does not show
            // twice. Ids of zero are not compared, so a line with no file work behind it hides
            // nothing.
            for (const TxTravailDePiece& t : Travaux)
                if (fiche[i].Id > 0 && t.IdTravail == fiche[i].Id) {
                    rappele = true;
                    break;
                }
            if (!rappele && !EstFait(fiche[i].Id))
                Rangs.append({false, i});
        }
    }
    // Keeps the selection inside the new rows: row 4 becomes row 2 when three rows remain, and -1
    // when none do.
    if (Ligne >= Rangs.size())
        Ligne = int(Rangs.size()) - 1;
    if (Tab) {
        Tab->SetNbLignes(int(Rangs.size()));
        if (Ligne >= 0)
            Tab->AllerA(Ligne, 0, true);
        Tab->Rafraichir();
    }
    MajBoutons();
}

const TxRangTravail* TxBoiteTravaux::RangCourant() const
{
    // The pointer leads into Rangs and holds only until Remplir rebuilds it; callers must finish
    // with it before that.
    return Ligne >= 0 && Ligne < Rangs.size() ? &Rangs[Ligne] : nullptr;
}

void TxBoiteTravaux::MajBoutons()
{
    // The grid's callbacks are attached before the buttons are created, so a row change may arrive
    // while there is nothing to update.
    if (!BtNoter)
        return;
    const TxRangTravail* r = RangCourant();
    BtNoter->setEnabled(Modifiable && Courant >= 0);
    const bool surDoc = r && Modifiable && r->SurDocument;
    BtModifier->setEnabled(surDoc);
    BtRetirer->setEnabled(surDoc);
    BtRappeler->setEnabled(r && Modifiable && !r->SurDocument);
    // A document line can be marked done only if it refers to a work of the vehicle file; one just
    // noted here has no id to record.
    BtFait->setEnabled(r && Modifiable && (!r->SurDocument || Travaux[r->Index].IdTravail > 0));
}

void TxBoiteTravaux::ChoisirLigne(int ligne)
{
    Ligne = ligne;
    MajBoutons();
}

void TxBoiteTravaux::VehiculeChoisi(int32_t idVehicule)
{
    for (int i = 0; i < Vehicules.size(); ++i)
        if (Vehicules[i].IdVehicule == idVehicule)
            Courant = i;
    // The old row number belonged to the previous vehicle's rows, so the selection is dropped
    // before they are rebuilt.
    Ligne = -1;
    Remplir();
}

QString TxBoiteTravaux::Texte(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= Rangs.size())
        return {};
    const TxRangTravail& r = Rangs[ligne];
    // A line of the document is shown as the work it stands for.
    const TxTravailVehicule t = r.SurDocument ? Travaux[r.Index].EnTravail(DateHeure()) : Fiches[Courant][r.Index];
    switch (colonne) {
    case ctTravail:
        return t.Libelle;
    case ctUrgence:
        return LibelleUrgence(t.Urgence);
    case ctAvant:
        return Avant(t.AvantLe, t.AvantKm);
    default:
        break;
    }
    // Only the note column gets here. For a document line it tells whether the work was recalled
    // from the file or noted on the document; for a file work, the day it was noted when that is
    // known.
    if (r.SurDocument)
        return Travaux[r.Index].Rappel ? Traduire("Rappelé sur ce document") : Traduire("Sur ce document");
    return t.NoteLe.Jours() > 0 ? Format(Traduire("Déjà noté, le %s"), {Jour(t.NoteLe)}) : Traduire("Déjà noté");
}

bool TxBoiteTravaux::Saisir(const QString& titre, TxTravailVehicule& travail)
{
    // The entry form is reached through a hook. When none is installed, the answer is the same as
    // for a cancelled entry, so callers change nothing.
    if (!SurSaisirTravailAPrevoir) {
        ActionABrancher(Traduire("Travail à prévoir"), true);
        return false;
    }
    return SurSaisirTravailAPrevoir(titre, travail);
}

void TxBoiteTravaux::Noter()
{
    if (!Modifiable || Courant < 0)
        return;
    TxTravailVehicule w;
    w.Vider();
    if (!Saisir(Traduire("Nouveau travail à prévoir"), w))
        return;
    TxTravailDePiece l;
    l.Vider();
    l.IdVehicule = Vehicules[Courant].IdVehicule;
    l.Prendre(w);
    Travaux.append(l);
    Remplir();
    // The new line is not the last row, since file work follows the document's lines. With two
    // lines and three file works, it becomes row 2 and the file works move to rows 3 to 5; it is
    // found by its index, the last in Travaux.
    for (int i = 0; i < Rangs.size(); ++i)
        if (Rangs[i].SurDocument && Rangs[i].Index == Travaux.size() - 1)
            Ligne = i;
    if (Tab && Ligne >= 0)
        Tab->AllerA(Ligne, 0, true);
    // Remplir set the buttons for the previous selection, and Ligne has changed since.
    MajBoutons();
}

void TxBoiteTravaux::Modifier()
{
    const TxRangTravail* r = RangCourant();
    // A double-click on the grid also leads here without going through the button, so its
    // conditions are checked again.
    if (!Modifiable || !r || !r->SurDocument)
        return;
    TxTravailDePiece& l = Travaux[r->Index];
    // Editing works on a converted copy; the line takes it back only once the entry is accepted.
    TxTravailVehicule w = l.EnTravail(DateHeure::Aujourdhui());
    if (!Saisir(Traduire("Travail à prévoir"), w))
        return;
    l.Prendre(w);
    Remplir();
}

void TxBoiteTravaux::Rappeler()
{
    const TxRangTravail* r = RangCourant();
    if (!Modifiable || !r || r->SurDocument)
        return;
    const TxTravailVehicule& w = Fiches[Courant][r->Index];
    TxTravailDePiece l;
    l.Vider();
    l.IdVehicule = Vehicules[Courant].IdVehicule;
    // This link makes Remplir hide the file's own row, and later lets Fait mark the work as done.
    l.IdTravail = w.Id;
    l.Rappel = true;
    l.Prendre(w);
    Travaux.append(l);
    Remplir();
}

void TxBoiteTravaux::Fait()
{
    const TxRangTravail* r = RangCourant();
    if (!Modifiable || !r)
        return;
    int32_t i = 0;
    if (r->SurDocument) {
        // The id is read before the line is removed, as the index no longer designates that line
        // afterwards.
        i = Travaux[r->Index].IdTravail;
        if (i < 1)
            return;
        Travaux.remove(r->Index);
    } else {
        i = Fiches[Courant][r->Index].Id;
    }
    // Each id is recorded once. From then on Remplir leaves the work out of the file's rows, even
    // though its document line is gone.
    if (!EstFait(i))
        Faits.append(i);
    Remplir();
}

void TxBoiteTravaux::Retirer()
{
    const TxRangTravail* r = RangCourant();
    if (!Modifiable || !r || !r->SurDocument)
        return;
    // Removing a recalled line does not lose the work: nothing hides it any more, so Remplir shows
    // it again among the file's rows.
    Travaux.remove(r->Index);
    Remplir();
}

bool xSaisirTravaux(QVector<TxTravailDePiece>& travaux, QVector<int32_t>& faits,
                    const QVector<TxVehiculeDePiece>& vehicules, bool modifiable)
{
    TxBoiteTravaux b(travaux, faits, vehicules, modifiable);
    b.Construire();
    if (!b.Executer())
        return false;
    // Reached only after validation; on a cancel the box's copies are dropped and the caller's
    // lists stay as they were.
    travaux = b.Travaux;
    faits = b.Faits;
    return true;
}

} // namespace zov
