/*
 * Runs the maintenance page of the vehicle form, with inspections on the left and planned work on
 * the right, and the two dialogs that edit one entry of either kind. Montrer copies both lists out
 * of the vehicle, edits change these copies, and Lire writes them back. An accepted edit sorts its
 * list again, refills the grid, then calls SignalerModification, which recomputes the due date,
 * updates the buttons and notifies the form. The work grid shows a filtered view, so its rows go
 * through FMontres to reach FTravaux.
 */
#include "screens/19-vehicles/Entretien.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "screens/19-vehicles/Commun.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

namespace {

QString Date(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }

// The current day as a DateHeure, used to fill in new entries and to refuse future visits.
DateHeure Aujourdhui() { return DateHeure::Depuis(JourCourant()); }

// Whole days from today, the time of day being dropped: negative once the day has passed, 0 on the
// day itself, 1 for tomorrow.
int JoursJusquA(DateHeure jour) { return int(JourCourant().daysTo(jour.VersDate())); }

QString LibelleResultat(const QString& r)
{
    // Results other than A are unfavourable and keep their code in the label: S gives "Défavorable
    // (S)".
    return r == QLatin1String("A") ? Traduire("Favorable") : Format(Traduire("Défavorable (%s)"), {r});
}

QString Avant(DateHeure le, int32_t km)
{
    // The date wins when a deadline has both a date and a mileage; a mileage of 0 means there is
    // none.
    if (!le.EstVide())
        return Date(le);
    if (km > 0)
        return FormaterDecimales(double(km), 0) + QStringLiteral(" km");
    return {};
}

// Stable insertion sort: std::stable_sort keeps equal elements in order too.
template <class T, class Avant>
void TrierStable(QVector<T>& v, Avant avant)
{
    // Inside this template the parameter Avant hides the function of the same name above.
    std::stable_sort(v.begin(), v.end(), avant);
}

// Distance field: nothing below 0, and 0 shown as a blank, in keeping with Avant, where 0 means no
// mileage.
TZov_Nombre* Kilometres(TZov_Nombre* n)
{
    n->SetUnite(QStringLiteral("km"));
    n->SetAvecGroupes(true);
    n->SetMinimum(0);
    n->SetZeroVide(true);
    return n;
}

// Rounds and clamps before the cast, because converting a double outside the int32_t range is
// undefined. 12.5 gives 13, -3 gives 0, and larger values stop at 2147483647.
int32_t Arrondi(double v) { return int32_t(std::clamp(std::round(v), 0.0, 2147483647.0)); }

// Annuler and Valider under the note; the window fitted to them.
void BoutonsDialogue(TxFenetreDialogue* f, int y)
{
    // Two buttons of 110 with 10 between them: the second ends at 700, in line with the note,
    // which runs from 20 to 700 in a window 720 wide.
    AjouterBouton(f, Traduire("Annuler"), 470, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 590, y, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->SetTag(mrOk);
    const int ppp = PixelsParPouce(f);
    f->resize(Echelle(720, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
}

TZov_Memo* Note(TxFenetreDialogue* f, int y, const QString& titre, const QString& texte)
{
    // The note is 96 high and callers put the buttons 110 below its top, which leaves 14 between
    // them.
    auto* m = xPlacer(new TZov_Memo(f), f, 20, y, 680, 96);
    m->setObjectName(QStringLiteral("Note"));
    m->SetTitre(titre);
    m->SetOrthographe(true);
    m->SetTexte(texte);
    return m;
}

} // namespace

// ----- Page ------------------------------------------------------------------------

TxPageEntretien::TxPageEntretien(QWidget* fiche, int largeur, int bas) : QObject(fiche)
{
    FPage = PageVehicules(fiche, largeur, bas);
    QWidget* p = FPage->widget();
    // Two equal halves with margins of 20 and a gap of 20. For a width of 960, w is 450 and the
    // right half starts at 490 and ends at 940.
    const int w = (largeur - 60) / 2;
    const int xd = w + 40;
    const int yb = bas - 30;
    TxBlocs b(this, p, 2, largeur, 60);
    b.Groupe(0, Traduire("Contrôle technique"));
    FLsRegime = b.Liste(0, Traduire("Régime"));
    FLsRegime->setObjectName(QStringLiteral("Regime"));
    FLsRegime->SetAvecCode(false);
    FLsRegime->SetAvecVide(false);
    for (const QString& c : CodesRegimeCt())
        FLsRegime->Ajouter(c, LibelleRegimeCt(c));
    // Choosing the regime in Montrer must not count as an edit, hence the test of the flag.
    FLsRegime->OnChange = [this](QObject*) {
        if (!FEnMontre)
            SignalerModification();
    };
    b.Groupe(1, Traduire("Travaux à prévoir"));

    FEtiEcheance = AjouterEtiquette(p, QString(), 20, 76, w, TxRoleTexte::rtCorps);
    FEtiEcheance->setObjectName(QStringLiteral("Echeance"));
    FEtiEcheance->SetMultiligne(true);
    xPlacer(FEtiEcheance, p, 20, 76, w, 36);

    FTabControles = xPlacer(new TZov_Tableau(p), p, 20, 118, w, yb - 8 - 118);
    FTabControles->setObjectName(QStringLiteral("Controles"));
    FTabControles->SetLignesLibres(false);
    FTabControles->SetLectureSeule(true);
    FTabControles->SetMessageVide(Traduire("Aucun contrôle technique saisi."));
    FTabControles->DefinirColonnes({ColonneTableau(QStringLiteral("JOUR"), Traduire("Date"), 90, ceFige),
                                    ColonneTableau(QStringLiteral("NATURE"), Traduire("Nature"), 170, ceFige),
                                    ColonneTableau(QStringLiteral("RESULTAT"), Traduire("Résultat"), 130, ceFige),
                                    ColonneTableau(QStringLiteral("LIMITE"), Traduire("Échéance"), 96, ceFige)});
    FTabControles->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        if (l < 0 || l >= FControles.size())
            return {};
        const TxControleVehicule& v = FControles[l];
        switch (c) {
        case 0: return Date(v.Jour);
        case 1: return LibelleNatureVisite(v.Nature);
        case 2: return LibelleResultat(v.Resultat);
        default: return Date(v.Limite);
        }
    };
    // Colours the visits whose result is not favourable.
    FTabControles->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l >= 0 && l < FControles.size() && FControles[l].Resultat != QLatin1String("A"))
            texte = Couleurs().Alerte;
    };
    FTabControles->OnLigneChangee = [this](QObject*, int l) { ChoisirControle(l); };
    FTabControles->OnDoubleClic = [this](QObject*) { ModifierControle(); };
    // Buttons are 100 wide and set 108 apart, on one line at the bottom of both halves.
    auto bouton = [&](const QString& texte, int x, TxGenreBouton g, const char* nom) {
        TZov_Bouton* bt = AjouterBouton(p, texte, x, yb, 100, g);
        bt->setObjectName(QString::fromLatin1(nom));
        xPlacer(bt, p, x, yb, 100, 30);
        return bt;
    };
    FBtCtAjouter = bouton(Traduire("Ajouter"), 20, TxGenreBouton::gbPrimaire, "CtAjouter");
    FBtCtModifier = bouton(Traduire("Modifier"), 128, TxGenreBouton::gbSecondaire, "CtModifier");
    FBtCtSupprimer = bouton(Traduire("Supprimer"), 236, TxGenreBouton::gbSecondaire, "CtSupprimer");
    FBtCtAjouter->OnClick = [this](QObject*) { AjouterControle(); };
    FBtCtModifier->OnClick = [this](QObject*) { ModifierControle(); };
    FBtCtSupprimer->OnClick = [this](QObject*) { SupprimerControle(); };

    FCbFaits = xPlacer(new TZov_Case(p), p, largeur - 20 - 280, 11, 280, 20);
    FCbFaits->setObjectName(QStringLiteral("Faits"));
    FCbFaits->SetLibelle(Traduire("Montrer aussi les travaux faits"));
    FCbFaits->SetCocheADroite(true);
    // Ticking the box changes the view and not the data, so OnModifie is not raised. The buttons
    // are updated because the same row may now stand for another piece of work.
    FCbFaits->OnChange = [this](QObject*) {
        RemplirTravaux();
        MajBoutons();
    };
    FTabTravaux = xPlacer(new TZov_Tableau(p), p, xd, 44, largeur - 20 - xd, yb - 8 - 44);
    FTabTravaux->setObjectName(QStringLiteral("Travaux"));
    FTabTravaux->SetLignesLibres(false);
    FTabTravaux->SetLectureSeule(true);
    FTabTravaux->SetMessageVide(Traduire("Aucun travail à prévoir."));
    FTabTravaux->DefinirColonnes({ColonneTableau(QStringLiteral("NOTE_LE"), Traduire("Noté le"), 86, ceFige),
                                  ColonneTableau(QStringLiteral("TRAVAIL"), Traduire("Travail"), 216, ceFige),
                                  ColonneTableau(QStringLiteral("ETAT"), Traduire("État"), 92, ceFige),
                                  ColonneTableau(QStringLiteral("AVANT"), Traduire("À faire avant"), 92, ceFige)});
    FTabTravaux->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        if (l < 0 || l >= FMontres.size())
            return {};
        // Two steps: the row gives a position in FMontres, which holds the index in FTravaux.
        // Using the row directly would show the wrong work as soon as some is filtered out.
        const TxTravailVehicule& t = FTravaux[FMontres[l]];
        switch (c) {
        case 0: return Date(t.NoteLe);
        case 1: return t.Libelle;
        // Work still to do shows its urgency, closed work shows its state.
        case 2: return t.AFaire() ? LibelleUrgence(t.Urgence) : LibelleEtatTravail(t.Etat);
        default: return Avant(t.AvantLe, t.AvantKm);
        }
    };
    FTabTravaux->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l >= 0 && l < FMontres.size())
            texte = CouleurTravail(l);
    };
    FTabTravaux->OnLigneChangee = [this](QObject*, int l) { ChoisirTravail(l); };
    FTabTravaux->OnDoubleClic = [this](QObject*) { ModifierTravail(); };
    FBtTrAjouter = bouton(Traduire("Ajouter"), xd, TxGenreBouton::gbPrimaire, "TrAjouter");
    FBtTrModifier = bouton(Traduire("Modifier"), xd + 108, TxGenreBouton::gbSecondaire, "TrModifier");
    FBtTrFait = bouton(Traduire("Fait"), xd + 216, TxGenreBouton::gbSecondaire, "TrFait");
    FBtTrSupprimer = bouton(Traduire("Supprimer"), xd + 324, TxGenreBouton::gbSecondaire, "TrSupprimer");
    FBtTrAjouter->OnClick = [this](QObject*) { AjouterTravail(); };
    FBtTrModifier->OnClick = [this](QObject*) { ModifierTravail(); };
    FBtTrFait->OnClick = [this](QObject*) { TravailFait(); };
    FBtTrSupprimer->OnClick = [this](QObject*) { SupprimerTravail(); };
    // Sets the buttons for a page that has no selection yet.
    MajBoutons();
}

// Takes a grid row, not an index in FTravaux. Closed work is faded whatever its urgency; open work
// turns to the danger colour from urgency 3.
TColor TxPageEntretien::CouleurTravail(int ligne) const
{
    if (ligne < 0 || ligne >= FMontres.size())
        return Couleurs().Texte;
    const TxTravailVehicule& t = FTravaux[FMontres[ligne]];
    if (!t.AFaire())
        return Couleurs().TexteFaible;
    return t.Urgence >= 3 ? Couleurs().Danger : Couleurs().Texte;
}

void TxPageEntretien::Montrer(const TxVehicule& vehicule)
{
    // Raised before the controls are filled, so the regime list does not report a change made by
    // this method.
    FEnMontre = true;
    // The destructor lowers the flag on each way out of the method, exceptions included.
    struct TxFin {
        bool& Drapeau;
        ~TxFin() { Drapeau = false; }
    } fin{FEnMontre};
    // The page works on copies: the vehicle passed in stays as it is until Lire is called.
    FControles = vehicule.Controles;
    FTravaux = vehicule.Travaux;
    FRelance = TxRelanceControle();
    // A vehicle without an id has no stored reminder to look up.
    if (vehicule.Id > 0) {
        try {
            FRelance = TxVehicules::DerniereRelance(vehicule.Id);
        } catch (const std::exception&) {
            // Without the reminder the label simply does not mention it.
            FRelance = TxRelanceControle();
        }
    }
    const int regime = FLsRegime->IndexDuCode(Rogner(vehicule.RegimeCt));
    // An empty or unknown regime code falls back to AUTO, so the list does not stay without a
    // choice.
    FLsRegime->SetIndexElement(regime >= 0 ? regime : FLsRegime->IndexDuCode(QStringLiteral("AUTO")));
    FLigneCt = FLigneTr = -1;
    // Sorting comes before filling: the work grid stores positions in FTravaux, and a later sort
    // would make them point to other work.
    TrierControles();
    TrierTravaux();
    RemplirControles();
    RemplirTravaux();
    RafraichirEcheance();
    MajBoutons();
}

void TxPageEntretien::Lire(TxVehicule& vehicule) const
{
    vehicule.RegimeCt = FLsRegime->Valeur();
    vehicule.Controles = FControles;
    vehicule.Travaux = FTravaux;
}

// Gives the visits in list order, leaving out the one at index sauf. The dialog uses this to
// compare an edited visit with the others and not with its own old version; -1 leaves out nothing.
QVector<TxVisiteCt> TxPageEntretien::Visites(int sauf) const
{
    QVector<TxVisiteCt> r;
    for (int i = 0; i < FControles.size(); ++i)
        if (i != sauf)
            r << FControles[i].Visite();
    return r;
}

TxEcheanceCt TxPageEntretien::Echeance() const
{
    // Genre, energy and first registration come from the form through a callback, so values being
    // typed there can be taken into account. Without a callback, an empty context is used.
    const TxContexteEntretien c = OnContexte ? OnContexte() : TxContexteEntretien();
    // The calculation starts from the day the record was created, or from today while it has no
    // creation date.
    const DateHeure reference = c.CreeLe.EstVide() ? Aujourdhui() : DateHeure::Depuis(c.CreeLe.VersDate());
    return CalculerEcheanceCt(FLsRegime->Valeur(), c.Genre, c.Energie, c.DateMec, reference, Visites(-1));
}

QString TxPageEntretien::ResumeEcheance(int& niveau) const
{
    // Level 0 means nothing pressing, 1 due within 60 days, 2 overdue. A due date 60 days off
    // gives 1, 61 days gives 0, and yesterday gives 2. Without a due date the text is empty and
    // the level 0.
    niveau = 0;
    const TxEcheanceCt e = Echeance();
    if (e.Jour.EstVide())
        return {};
    const QString k = LibelleNatureControle(e.Attendu);
    const int n = JoursJusquA(e.Jour);
    if (n < 0) {
        niveau = 2;
        return Format(Traduire("%s : en retard depuis le %s"), {k, Date(e.Jour)});
    }
    niveau = n <= 60 ? 1 : 0;
    return Format(Traduire("%s : au plus tard le %s"), {k, Date(e.Jour)});
}

// Counts the work still to do, whether or not the grid shows the finished work. With three open
// items, two of them at urgency 3, the text announces 3 and adds 2 urgent, and urgent is set to
// true.
QString TxPageEntretien::ResumeTravaux(bool& urgent) const
{
    int t = 0, u = 0;
    for (const TxTravailVehicule& w : FTravaux)
        if (w.AFaire()) {
            ++t;
            if (w.Urgence > 2)
                ++u;
        }
    urgent = u > 0;
    if (t == 0)
        return {};
    QString r = t == 1 ? Traduire("1 travail à prévoir") : Format(Traduire("%d travaux à prévoir"), {t});
    if (u == 1)
        r += Traduire(", dont 1 urgent");
    else if (u > 1)
        r += Format(Traduire(", dont %d urgents"), {u});
    return r;
}

void TxPageEntretien::RafraichirEcheance()
{
    const TxEcheanceCt e = Echeance();
    // The colour is put back first, since the branches below change it just for a due date that is
    // late or near.
    FEtiEcheance->SetCouleur(Couleurs().Texte);
    QString l1, l2;
    // Three cases in this order: not subject to inspection, due date unknown, due date known.
    // Colours and the reminder text belong to the last one.
    if (!e.Soumis) {
        l1 = Traduire("Ce véhicule n'est pas soumis au contrôle technique.");
    } else if (e.Jour.EstVide()) {
        l1 = Traduire("Échéance inconnue : indiquez la date de première immatriculation, ou ajoutez le dernier contrôle.");
    } else {
        const QString k = LibelleNatureControle(e.Attendu);
        const QString d = Date(e.Jour);
        const int n = JoursJusquA(e.Jour);
        // Yesterday, today and tomorrow have their own wording, so the plural sentences are used
        // from two days on. At n = -3 the sign is turned and the text says 3 days late.
        if (n < -1)
            l1 = Format(Traduire("%s : au plus tard le %s, en retard de %d jours."), {k, d, -n});
        else if (n == -1)
            l1 = Format(Traduire("%s : au plus tard le %s, c'était hier."), {k, d});
        else if (n == 0)
            l1 = Format(Traduire("%s : au plus tard aujourd'hui, le %s."), {k, d});
        else if (n == 1)
            l1 = Format(Traduire("%s : au plus tard demain, le %s."), {k, d});
        else
            l1 = Format(Traduire("%s : au plus tard le %s, dans %d jours."), {k, d, n});
        if (n < 0)
            FEtiEcheance->SetCouleur(Couleurs().Danger);
        else if (n <= 60)
            FEtiEcheance->SetCouleur(Couleurs().Alerte);
        // The second line holds one message. An estimated date comes first, since it tells the
        // user that no visit is recorded, and the last reminder is mentioned otherwise.
        if (e.Estimee)
            l2 = Traduire("Date estimée d'après la première immatriculation : aucun contrôle n'est saisi.");
        else if (!FRelance.Jour.EstVide())
            l2 = FRelance.Moyen == QLatin1String("COURRIEL")
                ? Format(Traduire("Client relancé le %s par courriel."), {Date(FRelance.Jour)})
                : Format(Traduire("Client relancé le %s."), {Date(FRelance.Jour)});
    }
    // With the second line still free and AUTO chosen, it names the regime that the calculation
    // actually applied.
    if (e.Soumis && l2.isEmpty() && FLsRegime->Valeur() == QLatin1String("AUTO"))
        l2 = Format(Traduire("Régime appliqué : %s."), {LibelleRegimeCt(e.Regime)});
    FEtiEcheance->SetTexte(l2.isEmpty() ? l1 : l1 + QStringLiteral("\r\n") + l2);
}

void TxPageEntretien::TrierControles()
{
    // Latest visit first, an order AjouterControle relies on when it looks at the first element.
    // Visits of the same day keep their order, so one just added goes after the others of that
    // day.
    TrierStable(FControles, [](const TxControleVehicule& a, const TxControleVehicule& b) { return a.Jour > b.Jour; });
}

void TxPageEntretien::TrierTravaux()
{
    // Open work before closed, then higher urgency, then the latest noted. Open work at urgency 1
    // therefore stands above finished work at urgency 3.
    TrierStable(FTravaux, [](const TxTravailVehicule& a, const TxTravailVehicule& b) {
        if (a.AFaire() != b.AFaire())
            return a.AFaire();
        if (a.Urgence != b.Urgence)
            return a.Urgence > b.Urgence;
        return a.NoteLe > b.NoteLe;
    });
}

void TxPageEntretien::RemplirControles()
{
    FTabControles->SetNbLignes(int(FControles.size()));
    FTabControles->Rafraichir();
}

void TxPageEntretien::RemplirTravaux()
{
    // Rebuilt from scratch after a change to FTravaux, because the stored positions shift when
    // work is added, sorted or removed.
    FMontres.clear();
    for (int i = 0; i < FTravaux.size(); ++i)
        if (FCbFaits->Coche() || FTravaux[i].AFaire())
            FMontres << i;
    // Keeps the selection inside a list that became shorter: row 4 of a list now holding 3 becomes
    // row 2, and an empty list gives -1.
    if (FLigneTr >= FMontres.size())
        FLigneTr = int(FMontres.size()) - 1;
    FTabTravaux->SetNbLignes(int(FMontres.size()));
    FTabTravaux->Rafraichir();
}

int TxPageEntretien::TravailCourant() const
{
    // Turns the selected grid row into an index in FTravaux, or -1 when no row is selected.
    return FLigneTr >= 0 && FLigneTr < FMontres.size() ? FMontres[FLigneTr] : -1;
}

void TxPageEntretien::MajBoutons()
{
    const bool m = Modifiable();
    const bool ct = FLigneCt >= 0 && FLigneCt < FControles.size();
    FBtCtAjouter->setEnabled(m);
    FBtCtModifier->setEnabled(m && ct);
    FBtCtSupprimer->setEnabled(m && ct);
    // t indexes FTravaux directly; the last line tests t >= 0 before reading it, so no element is
    // read without a selection.
    const int t = TravailCourant();
    FBtTrAjouter->setEnabled(m);
    FBtTrModifier->setEnabled(m && t >= 0);
    FBtTrSupprimer->setEnabled(m && t >= 0);
    FBtTrFait->setEnabled(m && t >= 0 && FTravaux[t].AFaire());
}

void TxPageEntretien::SignalerModification()
{
    // The due date depends on the regime and the visits, so it is recomputed before the form is
    // told of the change.
    RafraichirEcheance();
    MajBoutons();
    if (OnModifie && !FEnMontre)
        OnModifie();
}

void TxPageEntretien::ChoisirControle(int ligne)
{
    FLigneCt = ligne;
    MajBoutons();
}

void TxPageEntretien::ChoisirTravail(int ligne)
{
    FLigneTr = ligne;
    MajBoutons();
}

void TxPageEntretien::AjouterControle()
{
    if (!Modifiable())
        return;
    TxControleVehicule c;
    c.Vider();
    c.Jour = Aujourdhui();
    // When the latest visit was not favourable, a re-inspection is proposed as the nature. The
    // sort order makes first() the latest one.
    if (!FControles.isEmpty() && FControles.first().Resultat != QLatin1String("A"))
        c.Nature = QStringLiteral("CV");
    // The dialog receives the regime that applies, taken from the calculation, and not the AUTO
    // choice of the list.
    const TxEcheanceCt e = Echeance();
    if (!SaisirControle(c, e.Regime, Visites(-1), Traduire("Nouveau contrôle technique")))
        return;
    FControles << c;
    TrierControles();
    RemplirControles();
    SignalerModification();
}

void TxPageEntretien::ModifierControle()
{
    if (!Modifiable() || FLigneCt < 0 || FLigneCt >= FControles.size())
        return;
    // The dialog edits a copy, put back once it is accepted.
    TxControleVehicule c = FControles[FLigneCt];
    const TxEcheanceCt e = Echeance();
    if (!SaisirControle(c, e.Regime, Visites(FLigneCt),
                        Format(Traduire("Contrôle technique du %s"), {Date(c.Jour)})))
        return;
    FControles[FLigneCt] = c;
    TrierControles();
    RemplirControles();
    SignalerModification();
}

void TxPageEntretien::SupprimerControle()
{
    if (!Modifiable() || FLigneCt < 0 || FLigneCt >= FControles.size())
        return;
    if (!Confirmer(Format(Traduire("Supprimer le contrôle technique du %s ?"), {Date(FControles[FLigneCt].Jour)}), {},
                   TxGenreBouton::gbDanger))
        return;
    FControles.removeAt(FLigneCt);
    // The selection stays on the same row, which now holds the next visit. Removing the last of
    // three moves it from 2 to 1, and removing a sole visit gives -1. Removal keeps the order, so
    // no sort is needed.
    FLigneCt = std::min(FLigneCt, int(FControles.size()) - 1);
    RemplirControles();
    SignalerModification();
}

void TxPageEntretien::AjouterTravail()
{
    if (!Modifiable())
        return;
    TxTravailVehicule t;
    t.Vider();
    t.NoteLe = Aujourdhui();
    // The last argument is false, so the dialog also asks for the day it was noted and for its
    // state.
    if (!SaisirTravailAPrevoir(t, Traduire("Nouveau travail à prévoir"), false))
        return;
    FTravaux << t;
    TrierTravaux();
    RemplirTravaux();
    SignalerModification();
}

void TxPageEntretien::ModifierTravail()
{
    // The index is taken once, before the dialog, and used again to store the result in the same
    // place.
    const int i = TravailCourant();
    if (!Modifiable() || i < 0)
        return;
    TxTravailVehicule t = FTravaux[i];
    if (!SaisirTravailAPrevoir(t, Traduire("Travail à prévoir"), false))
        return;
    FTravaux[i] = t;
    TrierTravaux();
    RemplirTravaux();
    SignalerModification();
}

void TxPageEntretien::TravailFait()
{
    const int i = TravailCourant();
    // Work already closed is refused, so its closing date is not replaced by today's.
    if (!Modifiable() || i < 0 || !FTravaux[i].AFaire())
        return;
    FTravaux[i].Etat = QStringLiteral("F");
    FTravaux[i].DateEtat = Aujourdhui();
    // The finished work moves below the open work, and leaves the grid when the box for finished
    // work is not ticked.
    TrierTravaux();
    RemplirTravaux();
    SignalerModification();
}

void TxPageEntretien::SupprimerTravail()
{
    const int i = TravailCourant();
    if (!Modifiable() || i < 0)
        return;
    if (!Confirmer(Format(Traduire("Supprimer le travail « %s » ?"), {FTravaux[i].Libelle}), {}, TxGenreBouton::gbDanger))
        return;
    // After this line FMontres still holds the old positions, so RemplirTravaux has to follow
    // before a grid row is used again.
    FTravaux.removeAt(i);
    RemplirTravaux();
    SignalerModification();
}

// ----- Inspection dialog -------------------------------------------------------------

namespace {

// State shared by the handlers of the inspection dialog. It proposes the next due date from the
// visit being typed, and stops proposing once the user has set a date of their own.
class TxBoiteControle {
public:
    std::unique_ptr<TxFenetreDialogue> Form;
    TZov_Date *DtJour = nullptr, *DtLimite = nullptr;
    TZov_ListeDeroulante *LsNature = nullptr, *LsResultat = nullptr;
    TZov_Nombre* NbKm = nullptr;
    TZov_Champ *ChCentre = nullptr, *ChPv = nullptr;
    TZov_Memo* MmNote = nullptr;
    QString Regime;
    QVector<TxVisiteCt> Autres;
    // True while the due date may follow the proposal, false once it holds a different date.
    bool LimiteLibre = true;
    // Raised while the code itself writes the due date, so that LimiteChange does not take that
    // write for the user's.
    bool EnMaj = false;

    TxVisiteCt Visite() const { return {DtJour->Valeur(), LsNature->Valeur(), LsResultat->Valeur(), DateHeure()}; }
    // Recomputed from the current content of the controls, so date, nature and result must already
    // be filled in.
    DateHeure Proposition() const { return EcheanceApresVisite(Regime, Visite(), Autres); }
    void Change()
    {
        if (EnMaj || !LimiteLibre)
            return;
        EnMaj = true;
        DtLimite->SetValeur(Proposition());
        EnMaj = false;
    }
    void LimiteChange()
    {
        // Clearing the field or typing the proposed date hands control back to the proposal;
        // another date is kept when the visit changes later.
        if (!EnMaj)
            LimiteLibre = DtLimite->Valeur().EstVide() || DtLimite->Valeur() == Proposition();
    }
};

} // namespace

// Edits the visit in a modal window. On Cancel it returns false and leaves the visit as it was,
// since the values are written after the loop ends.
bool SaisirControle(TxControleVehicule& controle, const QString& regime, const QVector<TxVisiteCt>& autres,
                    const QString& titre)
{
    TxBoiteControle b;
    b.Regime = regime;
    b.Autres = autres;
    b.EnMaj = true;
    b.Form.reset(CreerFenetreDialogue(titre, 720, 360));
    TxFenetreDialogue* f = b.Form.get();
    TxBlocs blocs(f, f, 2, 720, 150);
    b.DtJour = new TZov_Date(f);
    b.DtJour->setObjectName(QStringLiteral("Jour"));
    blocs.Poser(0, b.DtJour, Traduire("Date de la visite"), true);
    b.LsNature = blocs.Liste(0, Traduire("Nature"));
    b.LsNature->setObjectName(QStringLiteral("Nature"));
    b.LsNature->SetAvecCode(false);
    b.LsNature->SetAvecVide(false);
    // Codes are added in a fixed order, and the list shows their translated names without the
    // code.
    for (const char* n : {"PER", "CV", "POL"})
        b.LsNature->Ajouter(QString::fromLatin1(n), LibelleNatureVisite(QString::fromLatin1(n)));
    b.LsResultat = blocs.Liste(0, Traduire("Résultat"));
    b.LsResultat->setObjectName(QStringLiteral("Resultat"));
    b.LsResultat->SetAvecVide(false);
    b.LsResultat->SetAvecCode(true);
    for (const char* r : {"A", "S", "R"})
        b.LsResultat->Ajouter(QString::fromLatin1(r), LibelleResultatCt(QString::fromLatin1(r)));
    b.ChCentre = blocs.Champ(0, Traduire("Centre de contrôle"), 60, true);
    b.ChCentre->setObjectName(QStringLiteral("Centre"));
    b.DtLimite = new TZov_Date(f);
    b.DtLimite->setObjectName(QStringLiteral("Limite"));
    blocs.Poser(1, b.DtLimite, Traduire("Échéance suivante"), true);
    b.NbKm = Kilometres(blocs.Nombre(1, Traduire("Kilométrage relevé"), 0, true));
    b.NbKm->setObjectName(QStringLiteral("Kilometrage"));
    b.ChPv = blocs.Champ(1, Traduire("N° du procès-verbal"), 30, true);
    b.ChPv->setObjectName(QStringLiteral("NumeroPv"));
    int y = blocs.Bas() + 8;
    const QString aide = Traduire("L'échéance suivante est proposée d'après le régime du véhicule : corrigez-la si le "
                                  "procès-verbal en donne une autre.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, y, 680, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    // The translated help text may wrap, so its height is measured, with 18 as a minimum, and what
    // follows is moved down by that height.
    const int h = std::max(18, HauteurTexte(aide, 680));
    xPlacer(e, f, 20, y, 680, h);
    y += h + 10;
    b.MmNote = Note(f, y, Traduire("Défaillances relevées, observations"), controle.Note);
    BoutonsDialogue(f, y + 110);

    b.DtJour->SetValeur(controle.Jour);
    b.LsNature->ChoisirCode(controle.Nature);
    b.LsResultat->ChoisirCode(controle.Resultat);
    b.NbKm->SetValeur(controle.Kilometrage);
    b.ChCentre->SetTexte(controle.Centre);
    b.ChPv->SetTexte(controle.NumeroPv);
    // Comes after date, nature and result are set, since the proposal reads them from the
    // controls.
    const DateHeure proposition = b.Proposition();
    // A stored due date that equals the proposal goes on following it, so correcting the visit's
    // date moves it too. One that differs was chosen by hand and is kept.
    b.LimiteLibre = controle.Limite.EstVide() || controle.Limite == proposition;
    b.DtLimite->SetValeur(controle.Limite.EstVide() ? proposition : controle.Limite);
    b.EnMaj = false;
    // The handlers are attached once the initial values are in, so filling the dialog does not set
    // them off. They refer to b, which lives until this function returns, after the window has
    // closed.
    b.DtJour->OnChange = [&b](QObject*) { b.Change(); };
    b.LsNature->OnChange = [&b](QObject*) { b.Change(); };
    b.LsResultat->OnChange = [&b](QObject*) { b.Change(); };
    b.DtLimite->OnChange = [&b](QObject*) { b.LimiteChange(); };
    f->OnMontre = [&b] { b.DtJour->Focaliser(); };

    // A refused entry opens the same window again with what was typed still in place, the focus on
    // the field at fault.
    for (;;) {
        if (MontrerModal(f) != mrOk)
            return false;
        const DateHeure jour = b.DtJour->Valeur();
        const DateHeure limite = b.DtLimite->Valeur();
        if (jour.EstVide()) {
            b.DtJour->Refuser(Traduire("Indiquez la date de la visite"));
            b.DtJour->Focaliser();
        } else if (jour > Aujourdhui()) {
            // Today's date passes; tomorrow's is refused.
            b.DtJour->Refuser(Traduire("Cette date est à venir : une visite s'enregistre une fois passée"));
            b.DtJour->Focaliser();
        } else if (!limite.EstVide() && limite < jour) {
            b.DtLimite->Refuser(Traduire("L'échéance suivante est avant la visite"));
            b.DtLimite->Focaliser();
        } else {
            break;
        }
    }
    controle.Jour = b.DtJour->Valeur();
    controle.Nature = b.LsNature->Valeur();
    controle.Resultat = b.LsResultat->Valeur();
    controle.Limite = b.DtLimite->Valeur();
    controle.Kilometrage = Arrondi(b.NbKm->Valeur());
    controle.Centre = Rogner(b.ChCentre->Texte());
    controle.NumeroPv = Rogner(b.ChPv->Texte());
    controle.Note = b.MmNote->Texte();
    return true;
}

// ----- Planned-work dialog -----------------------------------------------------------

bool SaisirTravailAPrevoir(TxTravailVehicule& travail, const QString& titre, bool surPiece)
{
    // Owns the window and destroys it, with its child controls, on both ways out.
    std::unique_ptr<TxFenetreDialogue> fenetre(CreerFenetreDialogue(titre, 720, 330));
    TxFenetreDialogue* f = fenetre.get();
    TxBlocs ligne(f, f, 1, 720, 150);
    TZov_Champ* chLibelle = ligne.Champ(0, Traduire("Travail à prévoir"), 120, true);
    chLibelle->setObjectName(QStringLiteral("Libelle"));
    TxBlocs blocs(f, f, 2, 720, 150);
    // Starts the two-column block under the full-width line made by the first block.
    blocs.Descendre(ligne.Colonnes()[0].Y - 14 + 6);
    TZov_Date* dtNote = nullptr;
    if (!surPiece) {
        dtNote = new TZov_Date(f);
        dtNote->setObjectName(QStringLiteral("NoteLe"));
        blocs.Poser(0, dtNote, Traduire("Noté le"), true);
    }
    TZov_ListeDeroulante* lsUrgence = blocs.Liste(0, Traduire("Urgence"));
    lsUrgence->setObjectName(QStringLiteral("Urgence"));
    lsUrgence->SetAvecCode(false);
    lsUrgence->SetAvecVide(false);
    // Most urgent first; the code stored in the list is the number as text and is turned back into
    // a number on acceptance.
    for (int u : {3, 2, 1})
        lsUrgence->Ajouter(QString::number(u), LibelleUrgence(u));
    TZov_ListeDeroulante* lsEtat = nullptr;
    if (!surPiece) {
        lsEtat = blocs.Liste(0, Traduire("État"));
        lsEtat->setObjectName(QStringLiteral("Etat"));
        lsEtat->SetAvecCode(false);
        lsEtat->SetAvecVide(false);
        for (const char* e : {"A", "F", "X"})
            lsEtat->Ajouter(QString::fromLatin1(e), LibelleEtatTravail(QString::fromLatin1(e)));
    }
    auto* dtAvant = new TZov_Date(f);
    dtAvant->setObjectName(QStringLiteral("AvantLe"));
    blocs.Poser(1, dtAvant, Traduire("À faire avant le"), true);
    TZov_Nombre* nbKm = Kilometres(blocs.Nombre(1, Traduire("Ou avant"), 0, true));
    nbKm->setObjectName(QStringLiteral("AvantKm"));
    const int y = blocs.Bas() + 12;
    TZov_Memo* mmNote = Note(f, y, Traduire("Note"), travail.Note);
    BoutonsDialogue(f, y + 110);

    chLibelle->SetTexte(travail.Libelle);
    if (dtNote)
        dtNote->SetValeur(travail.NoteLe.EstVide() ? Aujourdhui() : travail.NoteLe);
    // Urgency is brought into 1 to 3 so that the list finds a matching entry: 0 is shown as 1 and
    // 5 as 3.
    lsUrgence->SetIndexElement(lsUrgence->IndexDuCode(QString::number(std::clamp(travail.Urgence, 1, 3))));
    // An unknown state gives a negative index, replaced by 0, the first entry, which is A.
    if (lsEtat)
        lsEtat->SetIndexElement(std::max(0, lsEtat->IndexDuCode(travail.Etat)));
    dtAvant->SetValeur(travail.AvantLe);
    nbKm->SetValeur(travail.AvantKm);
    f->OnMontre = [chLibelle] { chLibelle->Focaliser(); };

    for (;;) {
        if (MontrerModal(f) != mrOk)
            return false;
        // A label made of spaces is refused like an empty one.
        if (Rogner(chLibelle->Texte()).isEmpty()) {
            chLibelle->Refuser(Traduire("Indiquez le travail à prévoir"));
            chLibelle->Focaliser();
        } else if (dtNote && dtNote->Valeur().EstVide()) {
            dtNote->Refuser(Traduire("Indiquez le jour où le travail a été noté"));
            dtNote->Focaliser();
        } else {
            break;
        }
    }
    travail.Libelle = Rogner(chLibelle->Texte());
    if (dtNote)
        travail.NoteLe = dtNote->Valeur();
    bool ok = false;
    const int u = lsUrgence->Valeur().toInt(&ok);
    // If the list's code is not a number, the middle urgency is stored.
    travail.Urgence = ok ? u : 2;
    travail.AvantLe = dtAvant->Valeur();
    travail.AvantKm = Arrondi(nbKm->Valeur());
    travail.Note = mmNote->Texte();
    // The date of the state moves just when the state itself changes, so correcting the note of
    // finished work keeps its closing date. Back to A clears the date; F or X sets it to today.
    if (lsEtat && lsEtat->Valeur() != travail.Etat) {
        travail.Etat = lsEtat->Valeur();
        travail.DateEtat = travail.Etat == QLatin1String("A") ? DateHeure() : Aujourdhui();
    }
    return true;
}

} // namespace zov
