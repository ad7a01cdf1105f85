// Every dialog that holds a grid, on its real widgets over a copy of the
// model: Ctrl+N and F5 do nothing there, Space ticks the grid's check box and
// Enter never does, F2 presses the dialog's save button (its « Enregistrer »,
// « Valider »…) or, in a dialog that records nothing, nothing at all — never
// the grid's own key — and Escape closes. The dialogs are those the sources
// build: a file that makes a dialog and a grid is a case here, or says why
// its grid is not a dialog's.
#include "core/Utilisateurs.h"
#include "data/catalogue/Gammes.h"
#include "data/documents/CommandesFournisseurs.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/catalogue/Tarifs.h"
#include "data/payments/Relances.h"
#include "data/payments/Releves.h"
#include "data/payments/Remises.h"
#include "core/Groupes.h"
#include "data/reference/RevueComptes.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/BoitesVO.h"
#include "screens/19-vehicles/ParcVO.h"
#include "screens/19-vehicles/VenteVO.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/Gammes.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/Paliers.h"
#include "screens/21-stock/CommanderFournisseurs.h"
#include "screens/21-stock/Lots.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/Relances.h"
#include "screens/23-payments/RemisesCheques.h"
#include "screens/24-banking/Comptabilite.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "screens/24-banking/LotsBancaires.h"
#include "screens/24-banking/Releves.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/26-einvoicing/Lot.h"
#include "screens/30-exchange/Echanges.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/editor/SortiesDeTest.h"
#include "ui/editor/BoiteIngredients.h"
#include "ui/editor/BoiteVehicules.h"
#include "ui/editor/IntegrerReceptions.h"
#include "ui/editor/Transformation.h"
#include "ui/editor/TravauxAPrevoir.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Colonnes.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Selecteur.h"
#include "ui/shell/Droits.h"
#include "ui/shell/Groupes.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Declared ahead because TxDialogueGrille names it in a function signature, while the fixture's
// own test body needs the finished table.
class ToucheDesDialogues;

// One dialog with a grid: the file that builds it, how the test shows it
// (built and tried at once, or tried from the hook when its entry shows
// it), and the caption of the button F2 presses there (nullptr: F2 does
// nothing, the dialog records nothing).
struct TxDialogueGrille {
    // Shown in failure traces and also reduced to ASCII letters and digits to name the test, so
    // two entries must still differ once accents, spaces and punctuation are gone.
    const char* Nom;
    // Path from the source root with forward slashes. ChacunEstEssaye compares it character for
    // character with the paths it finds on disk, and several entries may share one file.
    const char* Source;
    // Prepares the data and then reaches Essayer through Construit or ParLeCrochet; an entry that
    // calls neither tries no key at all.
    std::function<void(ToucheDesDialogues&)> Ouvrir;
    // Compared with the whole caption of the button clicked, so renaming that button in the dialog
    // means changing it here too.
    const char* Enregistre;
};

// The parameter is an index into Dialogues. The test body sets FEnregistre and calls the entry's
// Ouvrir, which leads to Essayer by one of two roads: Construit for a dialog the entry owns,
// ParLeCrochet for one that program code shows itself. A dialog that comes up meanwhile is
// answered through FSurDialogue, so nothing waits for a user.
class ToucheDesDialogues : public ::testing::TestWithParam<int>, public DossierEditeur {
public:
    using DossierEditeur::FArticle;
    using DossierEditeur::FClient;
    using DossierEditeur::Ligne;
    using DossierEditeur::FFournisseur;
    using DossierEditeur::FSurDialogue;
    // A shared_ptr to void keeps the deleter of the type it was made from, so forms, boxes and
    // lists of unrelated classes can all be held here and still be destroyed properly.
    std::shared_ptr<void> FGarde; // what owns the dialog tried
    // A QPointer turns null when the dialog is destroyed, so the comparison in FSurDialogue never
    // matches a stale address.
    QPointer<QDialog> FEssaye;    // the dialog tried
    // Set by the test body before Ouvrir runs; Essayer reads it to choose what F2 must do.
    const char* FEnregistre = nullptr;
    // Raised just before Essayer, not after: a box brought up by a key during the trial must not
    // be taken for the dialog to try.
    bool FEssai = false;
    // True only around the Escape step, where it turns Decliner's answer into a yes.
    bool FEchap = false;
    int FDepot = 0;

    void SetUp() override
    {
        Preparer(ModeBase::Embarque);
        LectureFondActive = false;
        // A fixed work area keeps the size and place of the dialogs independent of the screen the
        // tests run on; TearDown lifts it with an empty QRect.
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        FDepot = TxDepots::Principal();
        // Default answer for the entries that go through Construit: the dialog being tried gets
        // mrNone, any other goes to Decliner. ParLeCrochet replaces this handler with its own.
        FSurDialogue = [this](QDialog* d) { return d == FEssaye ? int(mrNone) : Decliner(d); };
    }
    void TearDown() override
    {
        // The owner goes first, while the hooks and the prepared base are still in place, since
        // destroying a dialog may still use them; Finir comes last for the same reason.
        FGarde.reset();
        // Hooks are global and would outlive the fixture; the article choice entry has this one
        // filled by InstallerEcransCatalogue.
        SurChoisirArticle = nullptr;
        SurDemanderFichierExport = nullptr;
        ForcerZoneDeTravail(QRect());
        Finir();
    }

    // The boxes a key brings up: a closing that would drop what is typed
    // is granted while Escape is tried; otherwise what writes nothing.
    int Decliner(QDialog* d)
    {
        // The title and the label texts are kept in FMessages, which ParLeCrochet prints when the
        // expected dialog did not appear: a refusal shown by the program can then be read in the
        // failure.
        QStringList textes{d->windowTitle()};
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        FMessages << textes.join(u'|');
        // Comes before the search for a « Non » button: otherwise a question about dropping what
        // is typed would be refused and Escape could not close the dialog.
        if (FEchap)
            return int(mrYes);
        // The button's own ModalResult is returned, so the caller sees the same answer as if it
        // had been clicked. Without either caption the answer is mrCancel.
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == QLatin1String("Ne pas enregistrer") || b->Libelle() == QLatin1String("Non"))
                return b->ModalResult();
        return int(mrCancel);
    }
    // A dialog the entry shows through MontrerModal: tried once there, its
    // title beginning with `titre`; later showings are cancelled.
    void ParLeCrochet(const QString& titre, const std::function<void()>& entree)
    {
        // The title is captured by copy because the handler stays installed after this method
        // returns. Until the dialog with the right title comes, others such as warnings are
        // declined and the entry carries on.
        FSurDialogue = [this, titre](QDialog* d) {
            if (!FEssai && d->windowTitle().startsWith(titre)) {
                FEssai = true;
                Essayer(d);
                // A result set during the trial, by F2 pressing the save button for instance, is
                // handed back so that the entry goes on as it would in use. Zero, which is
                // QDialog::Rejected, becomes mrCancel.
                return d->result() != 0 ? d->result() : int(mrCancel);
            }
            // The title is tested again so that an entry that shows its dialog in a loop is
            // cancelled the second time instead of running forever. Questions raised by the dialog
            // have another title and go to Decliner.
            return FEssai && d->windowTitle().startsWith(titre) ? int(mrCancel) : Decliner(d);
        };
        // Runs to its end before the check below, so the entry may capture its local variables by
        // reference.
        entree();
        // Without this an entry that gave up early, for lack of data for example, would pass
        // without a single key pressed.
        EXPECT_TRUE(FEssai) << "le dialogue « " << titre.toStdString() << " » ne s'est pas montré : "
                            << FMessages.join(QStringLiteral(" / ")).toStdString();
    }
    // A dialog built and owned by `garde`.
    void Construit(std::shared_ptr<void> garde, QDialog* d)
    {
        // Stored before the assertion, so the owner is released by TearDown even when the dialog
        // is null.
        FGarde = std::move(garde);
        ASSERT_TRUE(d);
        FEssai = true;
        Essayer(d);
    }
    // For a form that is its own owner: the raw pointer becomes the fixture's and is deleted with
    // FGarde, so the function that created it must not keep ownership.
    template <class T> void Construit(T* forme) { Construit(std::shared_ptr<T>(forme), forme); }

    // Photographs the grid, row by row then column by column, as the texts its OnLireCellule
    // gives. Two photographs are equal only if no cell changed and no row came or went. A null
    // table or one without a reader gives an empty list.
    static QStringList Cellules(TZov_Tableau* t)
    {
        QStringList r;
        for (int l = 0; t && t->OnLireCellule && l < t->NbLignes(); ++l)
            for (int c = 0; c < t->Colonnes().size(); ++c)
                r << t->OnLireCellule(t, l, c);
        return r;
    }
    static void Presser(QWidget* d, int touche, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the widget that has the focus, as a real one would, but only if it
        // belongs to this dialog; otherwise the dialog itself gets it, never another window.
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w && w->window() == d ? w : d, Qt::Key(touche), mods);
        // Lets posted events run, so that the checks after the call see what the key set off.
        QCoreApplication::processEvents();
    }

    // The keys on the dialog shown as the program shows it.
    void Essayer(QDialog* d)
    {
        // Set before the dialog is shown, so that the handler from SetUp recognises it.
        FEssaye = d;
        // Qt ignores a change of modality on a visible window, so it is set before show. Showing
        // with show and not exec lets the test go on pressing keys without a nested event loop.
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        // A window must be active for its widgets to hold the keyboard focus that Presser looks
        // for.
        QApplication::setActiveWindow(d);
        QCoreApplication::processEvents();
        QStringList cliques;
        // Each button present now reports its caption when clicked, whether by a mouse or by a
        // shortcut that goes through click. The list is never emptied: a press in one step is
        // still seen by the later ones.
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            QObject::connect(b, &TZov_Bouton::clicked, d, [&cliques, b] { cliques << b->Libelle(); });
        TZov_Tableau* t = nullptr;
        // Only a visible table counts, as a dialog with pages also holds the grids of its hidden
        // pages, which could not take the focus.
        for (TZov_Tableau* x : d->findChildren<TZov_Tableau*>())
            if (x->isVisible()) {
                t = x;
                break;
            }
        // Looked for only when no table is visible. In that case t stays null, and the steps on
        // cells and check boxes are passed over.
        TxGrilleListe* g = t ? nullptr : d->findChild<TxGrilleListe*>();
        QWidget* grille = t ? static_cast<QWidget*>(t) : g;
        ASSERT_TRUE(grille) << "aucune grille dans « " << d->windowTitle().toStdString() << " »";
        // The first check box the grid lets be ticked on its first row.
        int coche = -1;
        // The current cell is put on the first row before a column is chosen; an empty table has
        // no cell to go to.
        if (t && t->NbLignes() > 0)
            t->AllerA(0, 0, false);
        // Stops at the first match, since coche is then no longer negative. It stays at -1 for an
        // empty or read-only table or one without an editable ceCase column, and the Space and
        // Enter steps are then skipped.
        for (int c = 0; t && t->NbLignes() > 0 && !t->LectureSeule() && c < t->Colonnes().size() && coche < 0; ++c)
            if (t->Colonnes()[c].TypeCellule == ceCase && t->ColonneModifiable(c))
                coche = c;
        if (t && coche >= 0)
            t->AllerA(0, coche, false);
        // The focus is given after the cell is chosen, with the Tab reason, as if the user had
        // come to the grid by keyboard.
        grille->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QString titre = d->windowTitle();

        // Ctrl+N and F5: nothing in a dialog.
        for (const auto& [touche, mods] : {std::pair{int(Qt::Key_N), Qt::KeyboardModifiers(Qt::ControlModifier)},
                                           std::pair{int(Qt::Key_F5), Qt::KeyboardModifiers()}}) {
            // Taken again for each key, so a change is blamed on the key that made it.
            const QStringList avant = Cellules(t);
            Presser(d, touche, mods);
            EXPECT_TRUE(d->isVisible()) << titre.toStdString() << " : la touche " << touche << " l'a fermé";
            EXPECT_TRUE(cliques.isEmpty()) << titre.toStdString() << " : " << cliques.join(u',').toStdString();
            EXPECT_EQ(Cellules(t), avant) << titre.toStdString() << " : la touche " << touche << " a changé la grille";
        }
        // Space ticks; Enter never does.
        if (coche >= 0) {
            t->AllerA(0, coche, false);
            t->setFocus();
            // Only a difference is asked for, not a given state: a row that came ticked must lose
            // its tick, one that came unticked must gain it.
            const QString avant = t->OnLireCellule(t, 0, coche);
            Presser(d, Qt::Key_Space);
            EXPECT_NE(t->OnLireCellule(t, 0, coche), avant) << titre.toStdString() << " : Espace coche la case";
        }
        // A save that needs a line ticked (it came ticked, Space unticked it):
        // Space again.
        auto* fenetre = qobject_cast<TxFenetreDialogue*>(d);
        // A dialog not derived from TxFenetreDialogue gives a null fenetre and gets no second
        // Space. Without a working save button F2 would have nothing to press and the next check
        // would fail for a reason that has nothing to do with the key.
        if (FEnregistre && coche >= 0 && fenetre && fenetre->BoutonEnregistrer() && !fenetre->BoutonEnregistrer()->isEnabled()) {
            t->setFocus();
            Presser(d, Qt::Key_Space);
        }
        // F2: the save button, or nothing; never the grid's tick.
        const QStringList avantF2 = Cellules(t);
        Presser(d, Qt::Key_F2);
        if (FEnregistre) {
            // The whole list is compared: one click on that caption and nothing else, so a button
            // pressed twice or a neighbour pressed as well fails. The message adds the row count
            // (-1 without a table), the check box column and the state of the save button, the
            // usual causes of a silent F2.
            EXPECT_EQ(cliques, QStringList{U(FEnregistre)})
                << titre.toStdString() << " : F2 presse « " << FEnregistre << " » (" << (t ? t->NbLignes() : -1)
                << " lignes, case " << coche << ", bouton "
                << (fenetre && fenetre->BoutonEnregistrer()
                        ? fenetre->BoutonEnregistrer()->Libelle().toStdString() + (fenetre->BoutonEnregistrer()->isEnabled() ? " permis" : " éteint")
                        : std::string("aucun"))
                << ")";
        } else {
            EXPECT_TRUE(cliques.isEmpty()) << titre.toStdString() << " : F2 a pressé " << cliques.join(u',').toStdString();
            EXPECT_TRUE(d->isVisible()) << titre.toStdString() << " : F2 l'a fermé";
            EXPECT_EQ(Cellules(t), avantF2) << titre.toStdString() << " : F2 a changé la grille";
        }
        // Once F2 has pressed a button its caption is in cliques, so this step and the Escape one
        // are left out: they concern dialogs where nothing was pressed.
        if (d->isVisible() && coche >= 0 && cliques.isEmpty()) {
            t->AllerA(0, coche, false);
            t->setFocus();
            const QString avant = t->OnLireCellule(t, 0, coche);
            // Read before the key, because Enter may close the dialog.
            const int tag = fenetre ? fenetre->Tag() : 0;
            Presser(d, Qt::Key_Return);
            // The cell is compared when the dialog stayed open, or when its Tag was zero. If Enter
            // closed a dialog with another Tag, the cell is not looked at.
            if (d->isVisible() || tag == 0)
                EXPECT_EQ(t->OnLireCellule(t, 0, coche), avant) << titre.toStdString() << " : Entrée ne coche pas";
        }
        // Escape closes (a question about what is typed granted).
        if (d->isVisible() && cliques.isEmpty()) {
            // Raised for the presses below only; the question they may bring up is answered yes by
            // Decliner.
            FEchap = true;
            grille->setFocus();
            Presser(d, Qt::Key_Escape);
            if (d->isVisible())
                Presser(d, Qt::Key_Escape); // the open cell first
            FEchap = false;
            EXPECT_FALSE(d->isVisible()) << titre.toStdString() << " : Échap le ferme";
        }
        // A dialog may still be open here, for instance when its save was refused. Left visible,
        // it would block the windows shown after it, being application modal.
        if (d->isVisible())
            d->hide();
    }

    // Saves a one-line document and returns its id. The end of the type code picks the side:
    // "BRFOU" ends in FOU and is made for a supplier, "FACCLI" does not and is made for a client,
    // so `tiers` must be an id of the matching kind. The line is for two units of ART1 at `pu`.
    qint64 Facture(int32_t tiers, const char* type, const char* pu)
    {
        TxPieceVente p = QLatin1String(type).endsWith(QLatin1String("FOU")) ? TxPiecesVente::NouvellePourFournisseur(tiers, QLatin1String(type))
                                                                            : TxPiecesVente::NouvellePourClient(tiers, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Garage");
        TxLigneVente l = Ligne("ART1", 2, pu);
        // Ligne is given only the code ART1; this ties the line to the article prepared in the
        // base.
        l.IdArticle = FArticle;
        p.Lignes = {l};
        return TxPiecesVente::EnregistrerValide(p);
    }
    static QVector<qint64> Echeances(qint64 piece)
    {
        QVector<qint64> ids;
        for (const TxEcheance& e : TxEcheancier::DuDocument(piece))
            ids << e.Id;
        return ids;
    }
};

using T = ToucheDesDialogues;

// The position in this table is the test's parameter. The rows handed to a dialog are the smallest
// that fill its grid, and what matters is that F2 clicks the button, not that the save then
// succeeds.
const TxDialogueGrille Dialogues[] = {
    {"règlement", "screens/23-payments/SaisieReglement.cpp",
     [](T& t) {
         // The invoice is saved before the dialog opens, so that the client has one: two units at
         // 150.
         const qint64 f = t.Facture(t.FClient, "FACCLI", "150");
         t.ParLeCrochet(Traduire("Nouveau règlement"), [&] { SaisirReglement(t.FClient, 0, {}); });
         (void)f;
     },
     "Enregistrer"},
    {"remise de chèques", "screens/23-payments/RemisesCheques.cpp",
     [](T& t) {
         BanqueDuGarage();
         TxChequeRemise c;
         // The cheque exists only in memory; no payment with this id is saved here. The dialog
         // shows the rows it is given, which is enough to try the keys.
         c.IdReglement = 1;
         c.Numero = QStringLiteral("RC-000001");
         c.DateReglement = DateHeure::Aujourdhui();
         c.CodeTiers = QStringLiteral("LENOIR");
         c.NomTiers = QStringLiteral("Garage Lenoir");
         c.Reference = QStringLiteral("0001");
         c.Montant = M("100");
         // Filled by the creating function through its reference parameter; the fixture keeps only
         // the returned form, as the owner.
         TxDialogueRemise* d = nullptr;
         t.Construit(CreerDialogueRemise({c}, d));
     },
     "Remettre et imprimer"},
    {"historique à solder", "screens/23-payments/Echeancier.cpp",
     [](T& t) {
         TxLigneReprise l;
         l.IdEcheance = 1;
         l.Tiers = QStringLiteral("LENOIR");
         l.Piece = QStringLiteral("Facture FA-000001");
         l.DatePiece = DateHeure::Aujourdhui();
         l.Reste = M("80");
         // The row starts unticked, so Space has to tick it. F2 must still press nothing here,
         // ticked row or not.
         l.Coche = false;
         TxDialogueHistorique* d = nullptr;
         t.Construit(CreerDialogueHistorique(false, {l}, d));
     },
     nullptr},
    {"indemnité de recouvrement", "screens/23-payments/Relances.cpp",
     [](T& t) {
         TxIndemniteProposee l;
         l.IdPiece = 1;
         l.NumeroPiece = QStringLiteral("FA-000001");
         l.DatePiece = DateHeure::Aujourdhui() - 60;
         l.DateEcheance = DateHeure::Aujourdhui() - 30;
         l.Reste = M("120");
         // Agrees with the dates above: due 30 days ago gives 30 days late.
         l.Retard = 30;
         TxDialogueIndemnite* d = nullptr;
         t.Construit(CreerDialogueIndemnite({l}, d));
     },
     nullptr},
    {"revue des comptes", "screens/24-banking/RevueComptes.cpp",
     [](T& t) {
         TxRevueCompte l;
         l.IdTiers = t.FClient;
         l.Code = QStringLiteral("LENOIR");
         l.Nom = QStringLiteral("Garage Lenoir");
         l.ComptePropose = QStringLiteral("411LENOIR");
         TxDialogueRevue* d = nullptr;
         t.Construit(CreerDialogueRevue(TxOptionsComptables(), {l}, d));
     },
     "Appliquer"},
    {"longueur des comptes", "screens/24-banking/RevueComptes.cpp",
     [](T& t) {
         TxCompteHorsLongueur l;
         l.Genre = QStringLiteral("Client");
         l.Ou = QStringLiteral("LENOIR");
         l.Colonne = QStringLiteral("COMPTE");
         l.Cle = QString::number(t.FClient);
         l.Nombre = 1;
         // The present account has 3 characters and the proposed one is the same followed by five
         // zeros, which makes the 8 passed as the length to reach.
         l.CompteActuel = QStringLiteral("411");
         l.ComptePropose = QStringLiteral("41100000");
         TxDialogueLongueur* d = nullptr;
         t.Construit(CreerDialogueLongueur(8, {l}, d));
     },
     "Appliquer"},
    {"écritures d'un transfert", "screens/24-banking/TransfertComptable.cpp",
     [](T& t) {
         TxPreparationTransfert p;
         p.Du = DateHeure::Aujourdhui() - 30;
         p.Au = DateHeure::Aujourdhui();
         t.Construit(CreerDialogueEcritures(p));
     },
     nullptr},
    {"relevé", "screens/24-banking/Releves.cpp",
     [](T& t) {
         TxReleve r;
         r.Numero = QStringLiteral("RL-000001");
         r.IdTiers = t.FClient;
         r.CodeTiers = QStringLiteral("LENOIR");
         r.DateReleve = DateHeure::Aujourdhui();
         r.DateAu = DateHeure::Aujourdhui();
         t.Construit(CreerDialogueReleve(r));
     },
     nullptr},
    {"relevés à faire", "screens/24-banking/Releves.cpp",
     [](T& t) {
         TxDialogueAFaire* d = nullptr;
         t.Construit(CreerDialogueAFaire(d));
     },
     "Générer les relevés cochés"},
    {"lot de prélèvements", "screens/24-banking/LotsBancaires.cpp",
     [](T& t) {
         BanqueDuGarage();
         TxEcheanceAPrelever e;
         e.IdEcheance = 1;
         e.NumeroPiece = QStringLiteral("FA-000001");
         e.TypePiece = QStringLiteral("FACCLI");
         e.IdTiers = t.FClient;
         e.CodeTiers = QStringLiteral("LENOIR");
         e.DateEcheance = DateHeure::Aujourdhui() + 30;
         e.Reste = M("60");
         e.Rum = QStringLiteral("RUM-1");
         TxDialogueLot* d = nullptr;
         t.Construit(CreerDialogueLotPrelevements({e}, d));
     },
     "Faire le lot et le fichier"},
    {"lot de virements", "screens/24-banking/LotsBancaires.cpp",
     [](T& t) {
         BanqueDuGarage();
         TxEcheanceAVirer e;
         e.IdEcheance = 1;
         e.NumeroPiece = QStringLiteral("FF-000001");
         e.TypePiece = QStringLiteral("FACFOU");
         e.IdTiers = t.FFournisseur;
         e.CodeTiers = QStringLiteral("PIECAUTO");
         e.DateEcheance = DateHeure::Aujourdhui() + 30;
         e.Reste = M("60");
         TxDialogueLotVirements* d = nullptr;
         t.Construit(CreerDialogueLotVirements({e}, d));
     },
     "Faire le lot et le fichier"},
    {"rejet d'un prélèvement", "screens/24-banking/LotsBancaires.cpp",
     [](T& t) {
         TxLotPrelevement lot;
         lot.Numero = QStringLiteral("LP-000001");
         TxReglementDeLot r;
         r.IdReglement = 1;
         r.Numero = QStringLiteral("RC-000001");
         r.NomTiers = QStringLiteral("Garage Lenoir");
         r.Montant = M("60");
         TxDialogueRejet* d = nullptr;
         t.Construit(CreerDialogueRejet(lot, {r}, d));
     },
     "Enregistrer le rejet"},
    {"virement revenu", "screens/24-banking/LotsBancaires.cpp",
     [](T& t) {
         TxLotVirement lot;
         lot.Numero = QStringLiteral("LV-000001");
         TxReglementDeLot r;
         r.IdReglement = 1;
         r.Numero = QStringLiteral("RF-000001");
         r.NomTiers = QStringLiteral("Pièces Auto");
         r.Montant = M("60");
         // The same type as for the rejected direct debit, but built by CreerDialogueRetour; here
         // F2 must press nothing, where the other has a button to record with.
         TxDialogueRejet* d = nullptr;
         t.Construit(CreerDialogueRetour(lot, {r}, d));
     },
     nullptr},
    {"factures reçues à pointer", "screens/24-banking/FacturesRecues.cpp",
     [](T& t) {
         // The dialog is given only the supplier, so the invoice has to be in the base before it
         // is created.
         FactureRecueEnregistree(t.FFournisseur);
         TxDialogueFacturesRecues* d = nullptr;
         t.Construit(CreerDialogueFacturesRecues(t.FFournisseur, d));
     },
     nullptr},
    {"facture reçue sur papier", "screens/24-banking/FacturesRecues.cpp",
     [](T& t) {
         TxDialogueSaisie* d = nullptr;
         t.Construit(CreerDialogueFactureRecue(TxFacturesRecues::Nouvelle(t.FFournisseur), d));
     },
     "Enregistrer"},
    {"pointage d'une facture reçue", "screens/24-banking/FacturesRecues.cpp",
     [](T& t) {
         // The received invoice and a BRFOU piece from the same supplier are both saved first,
         // then the invoice is read again by its id for the dialog.
         const TxFactureRecue f = FactureRecueEnregistree(t.FFournisseur);
         t.Facture(t.FFournisseur, "BRFOU", "25");
         TxDialoguePointage* d = nullptr;
         t.Construit(CreerDialoguePointage(TxFacturesRecues::Lire(f.Id), d));
     },
     "Créer la facture fournisseur"},
    {"facture électronique en lot", "screens/26-einvoicing/Lot.cpp",
     [](T& t) {
         auto lot = std::make_shared<TxFenetreLot>();
         lot->Preparer({}, {}, {}, false);
         // ParLeCrochet takes no owner, so the window is put in FGarde by hand to stay alive until
         // TearDown.
         t.FGarde = lot;
         t.ParLeCrochet(Traduire("Facture électronique en lot"), [&] { lot->Montrer(); });
     },
     nullptr},
    {"synthèse avant l'import", "screens/30-exchange/EcranImport.cpp",
     [](T& t) {
         auto v = std::make_shared<TxVueImport>();
         t.FGarde = v;
         TxBilanImport b;
         t.ParLeCrochet(Traduire("Synthèse avant l'import"), [&] { v->ConfirmerSynthese(b); });
     },
     nullptr},
    {"véhicules du parc à vendre", "screens/19-vehicles/VenteVO.cpp",
     [](T& t) {
         EnParc(QStringLiteral("AB-123-CD"));
         auto b = std::make_shared<TxBoiteParcAVendre>(QVector<int32_t>{});
         t.Construit(b, b->Form());
     },
     "Ajouter"},
    {"entrée au parc VO/VN", "screens/19-vehicles/ParcVO.cpp",
     [](T& t) {
         // Saved as a vehicle but not put in the park, unlike the sale case above that uses
         // EnParc: this box is the one that brings vehicles in.
         TxVehicule v = TxVehicules::Nouveau();
         v.Immatriculation = QStringLiteral("GA-777-GA");
         TxVehicules::Enregistrer(v);
         auto b = std::make_shared<TxBoiteBascule>();
         t.Construit(b, b->Form());
     },
     "Ajouter"},
    {"aide à la TVA d'un VO", "screens/19-vehicles/BoitesVO.cpp",
     [](T& t) {
         auto b = std::make_shared<TxBoiteAideTva>(TxVehiculeParc());
         t.Construit(b, b->Form());
     },
     nullptr},
    {"exceptions tarifaires d'un article", "screens/20-catalogue/ExceptionsTarif.cpp",
     [](T& t) {
         TxExceptionTarif ex;
         // Called before the fields are set, so that it cannot undo them.
         ex.Vider();
         ex.IdArticle = t.FArticle;
         ex.Portee = QStringLiteral("TOUS");
         ex.Regles.Mode = QStringLiteral("REMISE");
         ex.Regles.Remise = 5;
         ex.Actif = true;
         // Saved before the list is built, which receives the article's id and not the exception.
         TxTarifs::EnregistrerException(ex);
         auto l = std::make_shared<TxListeExceptions>(t.FArticle, QStringLiteral("ART1"), QString(), QVector<TxCombinaisonGamme>{},
                                                      M("8"), 20, false);
         t.Construit(l, l->Fenetre());
     },
     nullptr},
    {"paliers d'un tarif", "screens/20-catalogue/Paliers.cpp",
     [](T& t) {
         TxReglesTarif r;
         r.Vider();
         r.Mode = QStringLiteral("REMISE_QTE");
         TxPalierTarif p;
         p.Borne = 10;
         p.Valeur = Monnaie::DepuisEntier(1);
         r.Paliers = {p};
         auto g = std::make_shared<TxGrilleTarif>(r, M("8"), false, 20, QStringLiteral("Grille"));
         t.Construit(g, g->Fenetre());
     },
     "Valider"},
    {"quantités par gamme", "screens/20-catalogue/Gammes.cpp",
     [](T& t) {
         TxGamme g = TxGammes::Nouvelle();
         g.Code = QStringLiteral("TAILLE");
         // Three lines, S, M and L, so the matrix has several quantities to show.
         for (const char* v : {"S", "M", "L"}) {
             TxLigneGamme l;
             l.Code = QString::fromLatin1(v);
             g.Lignes << l;
         }
         const int32_t gamme = TxGammes::Enregistrer(g);
         // Ties the saved range to the article, whose id is all the matrix receives. The values
         // follow the order of the question marks: the range, then the article.
         EcrireSql(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ? WHERE ID_ARTICLE = ?"), {gamme, t.FArticle});
         auto m = std::make_shared<TxMatriceQuantites>(t.FArticle, QStringLiteral("Filtre"), 0, nullptr);
         t.Construit(m, m->Fenetre());
     },
     "Valider"},
    {"commande aux fournisseurs", "screens/21-stock/CommanderFournisseurs.cpp",
     [](T& t) {
         auto d = std::make_shared<TxDialogueCommander>(true);
         TxPropositionAchat p;
         p.IdArticle = t.FArticle;
         p.Reference = QStringLiteral("ART1");
         p.Libelle = QStringLiteral("Filtre à huile");
         p.Propose = 2;
         p.IdFournisseur = t.FFournisseur;
         p.CodeFournisseur = QStringLiteral("PIECAUTO");
         // The proposals must be in place before Construire, which builds the dialog; Fenetre is
         // asked for last.
         d->FProps = {p};
         d->Construire(QStringLiteral("Réapprovisionner : commander aux fournisseurs"));
         t.Construit(d, d->Fenetre());
     },
     "Commander"},
    {"lots d'une ligne de stock", "screens/21-stock/Lots.cpp",
     [](T& t) {
         TxLignePiece l;
         l.IdArticle = t.FArticle;
         l.CodeArticle = QStringLiteral("ART1");
         l.Quantite = 2;
         auto d = std::make_shared<TxDialogueLots>(l, TxModeLots::mlLotsEntree, QVector<TxLotEnStock>{}, QVector<TxSerieEnStock>{});
         t.Construit(d, d->Fenetre());
     },
     "Valider"},
    {"véhicules du document", "ui/editor/BoiteVehicules.cpp",
     [](T& t) {
         TxVehiculeDePiece v;
         v.Immatriculation = QStringLiteral("AB-123-CD");
         auto b = std::make_shared<TxBoiteVehicules>(QVector<TxVehiculeDePiece>{v}, t.FClient, DateHeure::Aujourdhui());
         t.Construit(b, b->Creer());
     },
     "Valider"},
    {"travaux à prévoir", "ui/editor/TravauxAPrevoir.cpp",
     [](T& t) {
         TxVehiculeDePiece v;
         v.IdVehicule = 1;
         v.Immatriculation = QStringLiteral("AB-123-CD");
         TxTravailDePiece w;
         // The same id as the vehicle above, so that the work belongs to a vehicle of the list
         // passed to the box.
         w.IdVehicule = 1;
         w.Libelle = QStringLiteral("Plaquettes avant");
         auto b = std::make_shared<TxBoiteTravaux>(QVector<TxTravailDePiece>{w}, QVector<int32_t>{}, QVector<TxVehiculeDePiece>{v}, true);
         // Must come before Form is read on the next line.
         b->Construire();
         t.Construit(b, b->Form);
     },
     "Valider"},
    {"ingrédients peinture", "ui/editor/BoiteIngredients.cpp",
     [](T& t) {
         TxPieceVente p = TxPiecesVente::NouvellePourClient(t.FClient, QStringLiteral("ORCLI"));
         auto b = std::make_shared<TxBoiteIngredients>(p);
         t.FGarde = b;
         t.ParLeCrochet(Traduire("Ingrédients peinture"), [&] { b->Executer(); });
     },
     "Valider"},
    {"transfert ligne à ligne", "ui/editor/Transformation.cpp",
     [](T& t) {
         TxPieceVente p = TxPiecesVente::NouvellePourClient(t.FClient, QStringLiteral("CDECLI"));
         p.Facturation.Nom = QStringLiteral("Garage");
         p.Lignes = {T::Ligne("ART1", 2, "10")};
         const qint64 id = TxPiecesVente::EnregistrerValide(p);
         // F2 presses « Transférer » and its result goes back to the entry, which may then carry
         // on; this empty hook takes any request to open a record without showing a screen.
         SurOuvrirFiche = [](const QString&, const QString&, const QString&) {};
         t.ParLeCrochet(Traduire("Transférer"), [&] { xTransfererLigneALigne(id, QStringLiteral("VENTES.COMMANDES")); });
     },
     "Transférer"},
    {"lignes de bons de réception", "ui/editor/IntegrerReceptions.cpp",
     [](T& t) {
         // The supplier needs a saved receipt with a line, here two units at 25, for the dialog to
         // have something to offer.
         t.Facture(t.FFournisseur, "BRFOU", "25");
         QVector<TxDemandeTransfert> demandes;
         t.ParLeCrochet(Traduire("Intégrer des lignes de bons de réception"),
                        [&] { xIntegrerReceptions(t.FFournisseur, QStringLiteral("PIECAUTO"), demandes); });
     },
     "Intégrer"},
    {"colonnes de la feuille", "ui/forms/Colonnes.cpp",
     [](T& t) {
         QVector<TxColonneTableau> catalogue{ColonneTableau(QStringLiteral("REFERENCE"), QStringLiteral("Référence"), 100, ceTexte),
                                            ColonneTableau(QStringLiteral("LIBELLE"), QStringLiteral("Désignation"), 200, ceTexte)};
         // The catalogue has two columns and the chosen list names only REFERENCE, so both a
         // chosen column and one left out are present.
         auto p = std::make_shared<TxPiloteColonnes>(catalogue, QStringList{QStringLiteral("REFERENCE")});
         t.Construit(p, p->Fenetre());
     },
     "Valider"},
    {"choix d'un article", "ui/lists/Selecteur.cpp",
     [](T& t) {
         InstallerEcransCatalogue();
         // The install call above must have filled the hook; calling an empty std::function would
         // throw. The assertion leaves only this lambda.
         ASSERT_TRUE(SurChoisirArticle);
         int32_t id = 0;
         // No title is asked for: the first dialog shown is the one tried.
         t.ParLeCrochet(QString(), [&] { SurChoisirArticle(id, QString(), QString(), QString()); });
     },
     nullptr},
    {"droits d'un groupe", "ui/shell/Droits.cpp",
     [](T& t) {
         const int32_t g = TxGroupes::Creer(QStringLiteral("ATELIER"), QStringLiteral("Atelier"));
         auto d = std::make_shared<TxDialogueDroits>(TxFicheUtilisateur(), g, QStringLiteral("ATELIER"));
         t.FGarde = d;
         // The title is passed in here, so the expected beginning « Droits du groupe » is the raw
         // text without Traduire; it matches « Droits du groupe ATELIER ».
         t.ParLeCrochet(QStringLiteral("Droits du groupe"), [&] { d->Executer(QStringLiteral("Droits du groupe ATELIER")); });
     },
     "Enregistrer"},
    {"groupes d'utilisateurs", "ui/shell/Groupes.cpp",
     [](T& t) {
         TxGroupes::Creer(QStringLiteral("ATELIER"), QStringLiteral("Atelier"));
         t.ParLeCrochet(Traduire("Groupes d'utilisateurs"), [] { xGererGroupes(); });
     },
     nullptr},
};

TEST_P(ToucheDesDialogues, ChaqueToucheGardeSonSens)
{
    const TxDialogueGrille& c = Dialogues[GetParam()];
    SCOPED_TRACE(c.Nom);
    // Set before Ouvrir, which runs the whole trial before returning.
    FEnregistre = c.Enregistre;
    c.Ouvrir(*this);
}

// Range leaves out its upper bound, so the indexes go from 0 to the last entry, and a new entry
// becomes a test without touching this.
INSTANTIATE_TEST_SUITE_P(Dialogues, ToucheDesDialogues, ::testing::Range(0, int(std::size(Dialogues))),
                         [](const ::testing::TestParamInfo<int>& i) {
                             QString r;
                             // Form D splits an accented letter into its base letter and a mark,
                             // and the mark is then dropped: « relevés à faire » becomes
                             // "relevesafaire". GoogleTest accepts only ASCII letters, digits and
                             // underscores here, and no duplicates.
                             for (const QChar c : QString::fromUtf8(Dialogues[i.param].Nom).normalized(QString::NormalizationForm_D))
                                 if (c.isLetterOrNumber() && c.unicode() < 128)
                                     r += c;
                             return r.toStdString();
                         });

// Files whose grid lives in a form or a screen, the dialogs they make
// holding none.
const struct {
    const char* Source;
    // For the reader; the test below uses Source alone.
    const char* Pourquoi;
} SansDialogueAGrille[] = {
    {"screens/19-vehicles/Entretien.cpp", "les grilles sont sur la page Entretien de la fiche du véhicule"},
    {"screens/19-vehicles/FicheVO.cpp", "la grille des cessions est sur la page de la fiche VO/VN"},
    {"screens/19-vehicles/Garanties.cpp", "la grille des garanties est sur la page de la fiche du véhicule"},
    {"screens/29-settings/FicheCompteur.cpp", "les grilles sont sur les pages de la fiche du compteur"},
    {"screens/29-settings/TauxTva.cpp", "la grille des comptes est sur la fiche du taux ; « Publier » n'a que des cases"},
};

// Every file of the program that makes a dialog and a grid is one of the
// cases above, or says why not.
TEST(DialoguesAGrille, ChacunEstEssaye)
{
    // The source root, without a final slash, since the relative paths are cut from its length.
    // The test fails when the variable is missing, rather than passing with no file read.
    const QString racine = qEnvironmentVariable("ZOV_RACINE");
    ASSERT_FALSE(racine.isEmpty());
    // A set, as one file can serve several cases. The check is by file: a second dialog added to a
    // file already listed needs its own case without this test asking for it.
    QSet<QString> connus;
    for (const TxDialogueGrille& c : Dialogues)
        connus.insert(QString::fromLatin1(c.Source));
    for (const auto& s : SansDialogueAGrille)
        connus.insert(QString::fromLatin1(s.Source));
    int vus = 0;
    for (const char* dossier : {"screens", "ui"}) {
        QDirIterator it(racine + u'/' + QLatin1String(dossier), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
            const QString texte = QString::fromUtf8(f.readAll());
            // A search in the text of the source, so these spellings are what makes a file count.
            // A new helper that builds a dialog or a grid has to be added here, or the files using
            // it go unseen.
            const bool dialogue = texte.contains(QLatin1String("CreerFenetreDialogue(")) || texte.contains(QLatin1String("public TxFenetreDialogue"));
            const bool grille = texte.contains(QLatin1String("new TZov_Tableau")) || texte.contains(QLatin1String("new TxGrilleListe"))
                                || texte.contains(QLatin1String("new TZov_Feuille")) || texte.contains(QLatin1String("TableauDePrise("));
            if (!dialogue || !grille)
                continue;
            ++vus;
            // The extra 1 drops the slash: with a root of "/src", 4 characters,
            // "/src/ui/forms/Colonnes.cpp" is cut at 5 and gives "ui/forms/Colonnes.cpp", the form
            // used in the tables.
            const QString relatif = chemin.mid(racine.size() + 1);
            EXPECT_TRUE(connus.contains(relatif)) << relatif.toStdString()
                                                  << " fait un dialogue et une grille : un cas de ToucheDesDialogues l'essaie, ou "
                                                     "SansDialogueAGrille dit pourquoi";
        }
    }
    // A floor, so that the test cannot pass by finding nothing, after a wrong root or a renamed
    // constructor for instance.
    EXPECT_GE(vus, 30);
}

} // namespace
