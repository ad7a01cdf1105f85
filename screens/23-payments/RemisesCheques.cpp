// Cheque deposits on screen: the list, the new deposit of the ticked
// cheques for one bank, its slip printed through the print hook, a deposit
// read back with its cheques, and its deletion while nothing is frozen.
#include "screens/23-payments/RemisesCheques.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/payments/Banques.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"

#include <QApplication>

#include <memory>

namespace zov {

namespace {

// Lists the cheque deposits and carries one from ticked cheques to a printed slip. The view's
// buttons arrive in ExecuterAction by key and act on the current row, or open the new deposit
// dialog through NouvelleRemise. That dialog keeps its state in a TxDialogueRemise owned by the
// form: the grid reads and writes FLignes through callbacks, Remettre stores the ticked ones and
// leaves the new id in FIdRemise. Opening, creating and the slip button all end in ImprimerRemise,
// which hands the print hook an id. Creation and deletion both announce a change of the customer
// payments, since a deposit alters the state of its cheques.
const QString Droit = QStringLiteral("FINANCIER.REMISES_CHEQUES");

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }
// An empty date gives an empty text, so a cheque without a date shows a blank cell.
QString Jour(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }

// Builds a column the user can't edit (ceFige). The two decimals are set on text columns as well,
// while droite is true just for the amount.
TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

// Cheque columns count from 1 because 0 belongs to the tick box of the new deposit dialog. A grid
// without that box must add 1 to its own column before calling. The order here has to match the
// one in ColonnesCheques: column 6, for instance, is the amount in both. Other numbers give an
// empty text.
QString CelluleCheque(const TxChequeRemise& c, int colonne)
{
    switch (colonne) {
    case 1: return c.Numero;
    case 2: return Jour(c.DateReglement);
    case 3: return c.CodeTiers;
    case 4: return c.NomTiers;
    case 5: return c.Reference;
    case 6: return Montant(c.Montant);
    default: return {};
    }
}

// One column set serves two grids. With coche true the tick box comes first, 36 wide, and the
// cheque's number sits in column 1; with coche false the box is taken out again, so the number
// moves to column 0 and each following column shifts left by one.
QVector<TxColonneTableau> ColonnesCheques(bool coche)
{
    QVector<TxColonneTableau> c;
    c << ColonneTableau(QStringLiteral("COCHE"), QString(), coche ? 36 : 0, ceCase);
    c << Fige("NUMERO", Traduire("Règlement"), 110, false) << Fige("DATE", Traduire("Date"), 100, false)
      << Fige("CLIENT", Traduire("Client"), 110, false) << Fige("NOM", Traduire("Nom"), 240, false)
      << Fige("REFERENCE", Traduire("N° de chèque"), 140, false) << Fige("MONTANT", Traduire("Montant"), 120, true);
    if (!coche)
        c.removeFirst();
    return c;
}

} // namespace

// ----- The list ------------------------------------------------------------------------------

TxVueRemisesCheques::TxVueRemisesCheques(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Remises de chèques"));
    Construire();
}

// The LEFT JOIN keeps a deposit in the list even when its bank row is not found, and a bank
// without a label shows its code. ID_REMISE is selected though it has no column of its own,
// because ChampCle and the default sort rely on it.
QString TxVueRemisesCheques::Sql()
{
    return QStringLiteral("SELECT R.ID_REMISE, R.NUMERO, R.DATE_REMISE, COALESCE(B.LIBELLE, B.CODE) AS BANQUE, R.NB, R.MONTANT, "
                          "R.NOTE, R.CREE_LE FROM REMISES_BANQUE R LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE");
}

void TxVueRemisesCheques::DefinirColonnes()
{
    // The columns are emptied first, so defining them again does not add them twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("DATE_REMISE"), Traduire("Date"), tcDate, 100);
    AjouterColonne(QStringLiteral("BANQUE"), Traduire("Banque"), tcTexte, 220);
    AjouterColonne(QStringLiteral("NB"), Traduire("Chèques"), tcEntier, 90);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 120);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 240);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Saisie le"), tcDateHeure, 140, false);
}

void TxVueRemisesCheques::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Latest date first, and the id settles ties: of two deposits made the same day, 12 comes
    // before 11.
    Source()->DefinirTri({{QStringLiteral("DATE_REMISE"), stDecroissant}, {QStringLiteral("ID_REMISE"), stDecroissant}});
}

QString TxVueRemisesCheques::NomSingulier() { return Traduire("remise"); }
QString TxVueRemisesCheques::NomPluriel() { return Traduire("remises"); }

void TxVueRemisesCheques::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("BORDEREAU"), Traduire("Bordereau"), GlypheImprimer, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

// Returns true once a key is handled here, even if the user then cancels or the action fails. Keys
// not known here go on to the base class, whose answer is returned.
bool TxVueRemisesCheques::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU"))
        ClicNouveau();
    else if (cle == QLatin1String("OUVRIR"))
        ClicOuvrir();
    else if (cle == QLatin1String("BORDEREAU"))
        ClicImprimer();
    else if (cle == QLatin1String("SUPPRIMER"))
        ClicSupprimer();
    else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

void TxVueRemisesCheques::ClicNouveau()
{
    // The new deposit becomes the current row: « Bordereau » prints it.
    if (const qint64 id = NouvelleRemise(); id > 0) {
        // The id is noted before the list is read again, so the refresh already knows which row to
        // make current. A cancelled deposit returns 0 and leaves the list as it is.
        NoterEnregistrement(Cle(), QString::number(id), true);
        Rafraichir();
    }
}

void TxVueRemisesCheques::ClicOuvrir()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("la remise")}));
        return;
    }
    const TxRemise r = TxRemises::Lire(id);
    if (!r.Existant) {
        Alerter(TraduirePhrase("Cette remise n'existe plus."));
        return;
    }
    // The cheques are held by a shared pointer that the cell callback copies, so they live as long
    // as the grid may ask for them.
    auto cheques = std::make_shared<QVector<TxChequeRemise>>(TxRemises::ChequesDeRemise(id));
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Format(Traduire("Remise %s"), {r.Numero}), 880, 520));
    QWidget* c = f.get();
    zov::AjouterEtiquette(c,
                          Format(TraduirePluriel(QStringLiteral("Du %s, sur %s : %d chèque, %s €."),
                                                 QStringLiteral("Du %s, sur %s : %d chèques, %s €."), r.Nb),
                                 {Jour(r.DateRemise), r.LibelleBanque, r.Nb, Montant(r.Montant)}),
                     20, 14, 840, TxRoleTexte::rtTitre);
    auto* tab = xPlacer(new TZov_Tableau, c, 20, 56, 840, 380);
    tab->setObjectName(QStringLiteral("Cheques"));
    tab->SetLignesLibres(false);
    tab->SetLectureSeule(true);
    tab->DefinirColonnes(ColonnesCheques(false));
    tab->OnLireCellule = [cheques](QObject*, int l, int col) -> QString {
        // This grid has no tick box, so its column 0 is cheque column 1, the number, and its
        // column 5 is column 6, the amount. The row is checked against the list before it is read.
        return l < 0 || l >= cheques->size() ? QString() : CelluleCheque((*cheques)[l], col + 1);
    };
    tab->SetNbLignes(int(cheques->size()));
    TZov_Bouton* imprimer = zov::AjouterBouton(c, Traduire("Bordereau"), 620, 456, 120, TxGenreBouton::gbSecondaire);
    // mrYes serves as the "print" answer: the button closes the dialog, and the slip is printed
    // after MontrerModal has returned. Closing with mrOk prints nothing.
    imprimer->SetModalResult(mrYes);
    TZov_Bouton* fermer = zov::AjouterBouton(c, Traduire("Fermer"), 750, 456, 110, TxGenreBouton::gbPrimaire);
    fermer->SetModalResult(mrOk);
    if (MontrerModal(f.get()) == mrYes)
        ImprimerRemise(id);
}

void TxVueRemisesCheques::ClicImprimer()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("la remise")}));
        return;
    }
    ImprimerRemise(id);
}

// The checks run in order: a current row, the right to delete, a reason that forbids deletion,
// then the user's confirmation. The question is thus put just for a deposit that can go, and the
// list is read again just after a successful deletion.
void TxVueRemisesCheques::ClicSupprimer()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("la remise")}));
        return;
    }
    if (!ExigerDroit(Droit, dSupprimer))
        return;
    // An empty reason means the deposit may be deleted; otherwise the text is shown as it is and
    // nothing is changed.
    const QString raison = TxRemises::RaisonNonSupprimable(id);
    if (!raison.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(raison));
        return;
    }
    if (!Confirmer(TraduirePhrase("Supprimer cette remise ? Ses chèques reviennent à remettre."), {}, TxGenreBouton::gbDanger))
        return;
    if (SupprimerCle(QString::number(id)))
        Rafraichir();
}

// Failures are shown here and turned into false, so callers have no message of their own to give.
// The confirmation and the right are checked in ClicSupprimer, not here.
bool TxVueRemisesCheques::SupprimerCle(const QString& cle)
{
    try {
        TxRemises::Supprimer(cle.toLongLong());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), TxObjet::La(Traduire("remise"))));
        return false;
    }
    // The hook is optional, so it is tested before the call. The cheques go back to the ones
    // waiting for a deposit, which concerns the customer payments view.
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
    return true;
}

// ----- Printing ------------------------------------------------------------------------------

void ImprimerRemise(qint64 idRemise)
{
    // Without a valid id or an installed print hook this returns silently.
    if (idRemise <= 0 || !SurImprimer)
        return;
    // A deposit deleted on another workstation would print an empty slip.
    try {
        TxRemises::Lire(idRemise);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'impression"), TxObjet::La(Traduire("remise"))));
        return;
    }
    // The slip's template reads the deposit itself from its id.
    TxDemandeImpression d;
    d.TypeEdition = QStringLiteral("REMISE");
    d.LibelleType = Traduire("Remise de chèques");
    d.Titre = Traduire("Bordereau de remise de chèques");
    d.Proprietaire = QApplication::activeWindow();
    d.Document = QString::number(idRemise);
    SurImprimer(d);
}

// ----- New deposit ---------------------------------------------------------------------------

TxDialogueRemise::TxDialogueRemise(TxFenetreDialogue* form, const QVector<TxChequeRemise>& cheques) : QObject(form), FForm(form)
{
    // Each cheque starts ticked, and FLignes keeps the order received, so a grid row number is
    // also an index in FLignes.
    for (const TxChequeRemise& c : cheques)
        FLignes.push_back({c, true});
}

QString TxDialogueRemise::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    // The tick box reads "1" when ticked and an empty text when not; the other columns pass
    // unchanged to CelluleCheque, whose numbering already leaves 0 free.
    return c == 0 ? (FLignes[r].Coche ? QStringLiteral("1") : QString()) : CelluleCheque(FLignes[r].C, c);
}

bool TxDialogueRemise::EcrireCellule(int r, int c, const QString& v)
{
    // Column 0 is the one cell that can be written; a refused write returns false and changes
    // nothing.
    if (r < 0 || r >= FLignes.size() || c != 0)
        return false;
    // An empty text or "0" unticks, and other values tick: "1" gives true.
    FLignes[r].Coche = !v.isEmpty() && v != QLatin1String("0");
    FTab->Rafraichir();
    // The summary is computed from FLignes, so it has to follow the change of the tick. FTab and
    // FEti must be set by then, which CreerDialogueRemise does.
    FEti->SetTexte(Resume());
    return true;
}

// Counts and adds up the ticked lines. With cheques of 100, 250 and 50 and the second unticked, n
// is 2 and the total 150, shown with two decimals.
QString TxDialogueRemise::Resume() const
{
    int n = 0;
    Monnaie total;
    for (const TxLigneRemise& l : FLignes)
        if (l.Coche) {
            ++n;
            total += l.C.Montant;
        }
    return Format(TraduirePluriel(QStringLiteral("%d chèque coché, %s € : remis, il est validé et ne se modifie plus ; un chèque "
                                                 "impayé s'annulera."),
                                  QStringLiteral("%d chèques cochés, %s € : remis, ils sont validés et ne se modifient plus ; un "
                                                 "chèque impayé s'annulera."),
                                  n),
                  {n, Montant(total)});
}

// Closes the dialog with mrOk just when the deposit is stored. Each refusal or failure returns
// earlier and leaves the form open with its ticks, bank and note, so the user can correct them and
// try again.
void TxDialogueRemise::Remettre()
{
    // A deposit whose answer was lost is asked first: never a second one.
    if (!FAttente->AvantEnregistrement() || !FTab->ValiderSaisie())
        return;
    QVector<qint64> ids;
    for (const TxLigneRemise& l : FLignes)
        if (l.Coche)
            ids << l.C.IdReglement;
    if (ids.isEmpty()) {
        Alerter(TraduirePhrase("Rien n'est coché."));
        return;
    }
    // The list's value is text: ok is false when it is not a number, and zero or a negative id is
    // refused too. The message then differs between an empty bank list and a choice not made.
    bool ok = false;
    const int32_t banque = FBanque->Valeur().toInt(&ok);
    if (!ok || banque <= 0) {
        Alerter(TxPhrase::DuProgramme(FBanque->SansElement() ? TxReferences::TexteListeVide(QStringLiteral("banques"))
                                       : Traduire("Choisissez la banque de la remise.")));
        return;
    }
    try {
        // The lambda takes ids, banque and the dialog's fields by reference, so it has to run
        // before this method returns. The key it receives travels with the deposit, and the new id
        // lands in FIdRemise for NouvelleRemise to read.
        FAttente->Enregistrer([&](const QString& cle) {
            FIdRemise = TxRemises::Remettre(FDate->Valeur(), banque, ids, Rogner(FNote->Texte()), cle);
        });
    } catch (const EValidationIncertaine& e) {
        // The dialog waits, frozen, for the server to tell.
        FAttente->MontrerIncertain(e);
        return;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::La(Traduire("remise"))));
        return;
    }
    FForm->done(mrOk);
}

TxFenetreDialogue* CreerDialogueRemise(const QVector<TxChequeRemise>& cheques, TxDialogueRemise*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Nouvelle remise de chèques"), 900, 620);
    auto* d = new TxDialogueRemise(f, cheques);
    etat = d;
    // When the answer to a save was lost, the id found later comes back through this callback, so
    // FIdRemise is filled on that path as well as on the direct one. Capturing d is sound because
    // it is a child of the same form.
    d->FAttente = AttenteDeDialogue(f, TxObjet::La(Traduire("remise de chèques")), [d](qint64 id) { d->FIdRemise = id; });
    d->FAttente->CleVue = QStringLiteral("FINANCIER.REMISES_CHEQUES");
    QWidget* c = f;
    AjouterEtiquette(c, Traduire("Les chèques reçus qui attendent d'aller en banque. Décochez ceux qui restent au tiroir."), 20, 12,
                     860, TxRoleTexte::rtFaible);
    d->FDate = xPlacer(new TZov_Date, c, 20, 44, 180, 55);
    d->FDate->setObjectName(QStringLiteral("DateRemise"));
    d->FDate->SetTitre(Traduire("Date de la remise"));
    d->FDate->SetValeur(DateHeure::Depuis(JourCourant()));
    d->FBanque = xPlacer(new TZov_ListeDeroulante, c, 220, 44, 300, 55);
    d->FBanque->setObjectName(QStringLiteral("Banque"));
    d->FBanque->SetTitre(Traduire("Banque"));
    d->FBanque->SetAvecVide(false);
    d->FBanque->SetAvecCode(false);
    d->FBanque->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("banques")));
    const QVector<TxCodeLibelle> banques = TxBanques::Choix();
    for (const TxCodeLibelle& b : banques)
        d->FBanque->Ajouter(b.Code, b.Libelle);
    // The first bank is chosen in advance. With no bank at all, nothing is selected and Remettre
    // refuses.
    if (!banques.isEmpty())
        d->FBanque->ChoisirCode(banques.first().Code);
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 112, 860, 330);
    d->FTab->setObjectName(QStringLiteral("Cheques"));
    d->FTab->SetLignesLibres(false);
    d->FTab->DefinirColonnes(ColonnesCheques(true));
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString&) { return d->EcrireCellule(r, col, v); };
    // The row count is fixed once from FLignes, and free lines are off, so the grid can't have
    // rows without a cheque.
    d->FTab->SetNbLignes(int(d->FLignes.size()));
    d->FEti = xPlacer(new TZov_Etiquette, c, 20, 450, 860, 36);
    d->FEti->SetMultiligne(true);
    d->FEti->SetTexte(d->Resume());
    d->FNote = xPlacer(new TZov_Champ, c, 20, 490, 860, 55);
    d->FNote->setObjectName(QStringLiteral("Note"));
    d->FNote->SetTitre(Traduire("Note"));
    d->FNote->SetLongueurMax(250);
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 520, 564, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* remettre =
        ToucheEnregistrer(AjouterBouton(c, Traduire("Remettre et imprimer"), 640, 564, 240, TxGenreBouton::gbPrimaire));
    remettre->setObjectName(QStringLiteral("Remettre"));
    // The button gets no modal result, unlike the cancel one: the click runs Remettre, which
    // closes the form itself after a success.
    remettre->OnClick = [d](QObject*) { d->Remettre(); };
    DemanderAvantAbandon(f);
    return f;
}

// Returns 0 when the right is missing, the reading fails, no cheque is waiting or the dialog is
// abandoned. Otherwise it prints the slip, announces the change and returns the new id.
qint64 NouvelleRemise()
{
    if (!ExigerDroit(Droit, dCreer))
        return 0;
    QVector<TxChequeRemise> cheques;
    try {
        cheques = TxRemises::ChequesARemettre();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("chèques à remettre"))));
        return 0;
    }
    if (cheques.isEmpty()) {
        Informer(TraduirePhrase("Aucun chèque n'attend d'être remis : les chèques reçus s'enregistrent dans Règlements clients, "
                          "moyen « Chèque »."));
        return 0;
    }
    TxDialogueRemise* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRemise(cheques, d));
    if (MontrerModal(f.get()) != mrOk || d->FIdRemise <= 0)
        return 0;
    // The id is copied before the form is freed, because d is a child of the form and dies with
    // it.
    const qint64 id = d->FIdRemise;
    // The form goes before printing: ImprimerRemise takes the active window as owner of the print
    // request, and that must not be a dialog about to be destroyed.
    f.reset();
    ImprimerRemise(id);
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
    return id;
}

} // namespace zov
