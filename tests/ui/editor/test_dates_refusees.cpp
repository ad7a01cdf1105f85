// The date fields of the screens that write or calculate from dates, on
// their real widgets: « 32/13/2026 » or « 30/02/2027 » typed, then the
// screen's save or calculation. It is refused and says why where the person
// looks, naming the field (« Du : date attendue ») under it when that line
// is on screen, otherwise in a box, the field then holding the keyboard;
// nothing is written, and the date the field held before is never used in
// its place.
#include "data/catalogue/Articles.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/lists/LectureFond.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "screens/19-vehicles/Garanties.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/22-document-lists/Transferts.h"
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/RemisesCheques.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "screens/30-exchange/Echanges.h"
#include "screens/31-maintenance/Archivage.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

// Types impossible dates into real date fields and checks that each screen refuses them without
// writing anything. A table of cases pairs a database table with a function that opens a screen,
// types the date, starts the action and leaves in FVu what the field then shows; one loop runs the
// cases with two dates and applies the same checks. Dialogs are driven by DansLeDialogue through
// the FSurDialogue hook, while full screens live in the window FAutre. This variable is the date
// TaperDate types, so the loop sets it before running a case. A last test covers the filter cell
// of a document list.
QString Impossible = QStringLiteral("32/13/2026");

// The assertion leaves this helper only, not the test that called it: with a null field the caller
// carries on with nothing typed.
void TaperDate(TZov_Date* d)
{
    ASSERT_TRUE(d);
    d->Edit()->setFocus(Qt::OtherFocusReason);
    // Selected first, so the typed text replaces the date already there instead of being inserted
    // into it.
    d->Edit()->selectAll();
    // Sent as key presses, so the field goes through its own handling of typing, which setting the
    // text directly could skip.
    QTest::keyClicks(d->Edit(), Impossible);
}

// What the person sees of a refused date: the sentence under the field when
// its line is on screen, else the box's text; and whether the field holds the
// keyboard.
struct TxRefusVu {
    QString SousLeChamp;
    QString Nom; // the field's name as the person reads it
    // Kept apart from the sentence, because a field can have a message whose line is not
    // displayed.
    bool EnVue = false;
    bool Focus = false;
    // A compact field's sentence, on the line the screen keeps under it.
    QString Dessous;
};

// Takes a copy of what the field shows. Call it right after the refusal, while the window is still
// open, or the focus it reports means nothing.
TxRefusVu RefusVu(TZov_Date* d)
{
    TxRefusVu r;
    r.SousLeChamp = d->Message();
    r.Nom = NomDuChamp(d);
    r.EnVue = d->MessageEnVue();
    r.Focus = d->Edit()->hasFocus() || QApplication::focusWidget() == d->Edit();
    return r;
}

// Finds a button by its exact text. A missing one fails the test and gives null, so callers check
// the pointer before using it.
TZov_Bouton* Bouton(QDialog* d, const QString& libelle)
{
    for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
        if (b->Libelle() == libelle)
            return b;
    ADD_FAILURE() << "pas de bouton " << libelle.toStdString();
    return nullptr;
}

// The question a closing asks when it would drop what was typed: answered
// so that nothing is kept (what the case's « Fermer » or « Annuler » means);
// mrNone for any other box.
int SansGarder(QDialog* d)
{
    QStringList textes;
    for (const TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
        textes << e->Texte();
    // The label texts are joined, so the question is found whichever label holds it.
    const QString t = textes.join(u'|');
    const QString bouton = t.contains(QStringLiteral("avant de fermer ?"))                 ? QStringLiteral("Ne pas enregistrer")
                           : t.contains(QStringLiteral("Fermer sans garder ce qui est tapé")) ? QStringLiteral("Oui")
                                                                                            : QString();
    // Not a closing question: mrNone tells the caller to go on with its own handling.
    if (bouton.isEmpty())
        return mrNone;
    TZov_Bouton* b = Bouton(d, bouton);
    // Gives the button's result without clicking it, since the caller returns it as the answer to
    // the box.
    return b ? b->ModalResult() : int(mrNone);
}

class DatesRefusees : public EditeurEmbarque {
protected:
    // Hosts the screen under test when it is not the document editor. Each round of the loop
    // resets it, so a case starts without the previous window.
    std::unique_ptr<TxFenetreEssai> FAutre;
    TxRefusVu FVu; // the date field after the refusal

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        LectureFondActive = false;
        // A fixed work area keeps the layout, and so whether a message line is in view, from
        // depending on the machine's screen.
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        InstallerEcransPaiements();
    }
    void TearDown() override
    {
        // The window goes first, while what the base class set up is still there for its screen;
        // the empty rectangle then lifts the forced work area.
        FAutre.reset();
        ForcerZoneDeTravail(QRect());
        EditeurEmbarque::TearDown();
    }
    // A table name cannot be a bound parameter, so it is joined into the statement; the names come
    // from the literals of the case table.
    static int Nombre(const char* table) { return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table), {}, -1); }
    // Stores a validated invoice of 1 x 100 and returns its id. This adds a row to PIECES_VENTE,
    // so a case that counts that table must not call it while it runs.
    qint64 Facture()
    {
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = {Ligne("ART1", 1, "100", 1)};
        return TxPiecesVente::EnregistrerValide(p);
    }
    // The dialog shown as the screen shows it, the date typed and its main
    // button clicked (with none named, Enter pressed: the dialog's own result,
    // no button in the way); then closed by the button that leaves it.
    std::function<int(QDialog*)> DansLeDialogue(const char* champ, const QString& principal, const QString& sortie)
    {
        // champ is captured as a bare pointer, so pass a string literal: the function runs later,
        // when the dialog opens.
        return [this, champ, principal, sortie](QDialog* d) {
            // Leaving the dialog can raise a closing question, which comes back through this same
            // function while the first call is still running; it is answered before anything else.
            if (const int r = SansGarder(d); r != mrNone)
                return r;
            auto* date = d->findChild<TZov_Date*>(QLatin1String(champ));
            // A box without the expected date field, such as a message, gets mrNone: this function
            // has no answer for it.
            if (!date)
                return int(mrNone);
            // The dialog is shown and not executed, so the test keeps control and can type, click
            // and look between steps.
            d->setModal(true);
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            // The focus checks need an active window; without one the field could be refused
            // correctly and still not report the keyboard.
            QApplication::setActiveWindow(d);
            TaperDate(date);
            // An empty principal means validation by Enter from the date field itself.
            if (principal.isEmpty())
                QTest::keyClick(date->Edit(), Qt::Key_Return);
            else if (TZov_Bouton* b = Bouton(d, principal))
                b->Cliquer();
            EXPECT_TRUE(d->isVisible()) << "le dialogue reste ouvert";
            // Read before the exit button is clicked, since closing would take the focus and the
            // message off the screen.
            FVu = RefusVu(date);
            // A dialog that wrongly accepted the date is already closed; it then has no exit
            // button to click and its own result is returned.
            if (d->isVisible())
                if (TZov_Bouton* b = Bouton(d, sortie))
                    b->Cliquer();
            const int r = d->result();
            d->hide();
            return r;
        };
    }
};

TEST_F(DatesRefusees, UneDateImpossibleNEnregistreRien)
{
    const struct {
        const char* Nom;
        // The table whose row count must be the same before and after. Comparing for equality
        // catches rows removed as well as rows added.
        const char* Table;
        std::function<void()> Essayer;
    } cas[] = {
        {"règlement d'une facture", "REGLEMENTS_CLIENTS",
         [this] {
             QVector<qint64> echeances;
             for (const TxEcheance& e : TxEcheancier::DuDocument(Facture()))
                 echeances << e.Id;
             // Set before the payment dialog opens. The invoice made just above does not disturb
             // the check, which counts payments.
             FSurDialogue = DansLeDialogue("DtReglement", QStringLiteral("Enregistrer"), QStringLiteral("Fermer"));
             ReglerEcheances(echeances, {});
         }},
        {"remise de chèques", "REMISES_BANQUE",
         [this] {
             // The case runs once for each date, so the bank is updated if the first round already
             // created it.
             EcrireSql(QStringLiteral("UPDATE OR INSERT INTO BANQUES (CODE, LIBELLE, COMPTE_COMPTABLE, JOURNAL, PAR_DEFAUT) VALUES "
                                      "('BQ', 'Banque du port', '512000', 'BQ', TRUE) MATCHING (CODE)"));
             // A cheque of 120 is stored so that the deposit has something to take; it goes to the
             // payments, not to the deposits being counted.
             TxReglement r = TxReglements::Nouveau(FClient);
             r.Moyen = QStringLiteral("CHQ");
             r.Montant = M("120");
             TxReglements::Enregistrer(r, {});
             FSurDialogue = DansLeDialogue("DateRemise", QStringLiteral("Remettre et imprimer"), QStringLiteral("Annuler"));
             // 0 means no deposit was created.
             EXPECT_EQ(NouvelleRemise(), 0);
         }},
        {"garantie d'un véhicule validée par Entrée", "VEHICULES_GARANTIES",
         [this] {
             TxGarantieVehicule g;
             // A valid end date is there from the start, so the test can tell a refusal from a
             // silent return to the old date.
             g.Fin = DateHeure::Depuis(2027, 6, 30);
             g.Km = 100000; // a bound besides the date: nothing asks again
             // No main button is named, so the dialog is validated by Enter.
             FSurDialogue = DansLeDialogue("Fin", QString(), QStringLiteral("Annuler"));
             EXPECT_FALSE(SaisirGarantie(g, QStringLiteral("Garantie constructeur")));
             // The caller's warranty must still end on 30 June 2027: neither the typed text nor an
             // empty date may reach it.
             EXPECT_EQ(g.Fin, DateHeure::Depuis(2027, 6, 30));
         }},
        {"document de stock", "PIECES_STOCK",
         [this] {
             TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
             a.Code = QStringLiteral("HUILE");
             a.Libelle = QStringLiteral("Huile moteur");
             a.GestionStock = true;
             TxArticles::Enregistrer(a);
             auto* f = new TxVueFichePieceStock;
             f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
             FAutre = std::make_unique<TxFenetreEssai>(940, 700);
             FAutre->Montrer(f);
             f->Ouvrir(QStringLiteral("TYPE:ENTSTK"));
             QString m;
             // The article and quantity are filled in, so that an incomplete line is not what
             // stops the save.
             EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
             EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("2"), m)) << m.toStdString();
             TaperDate(f->DtDate());
             EXPECT_FALSE(f->Enregistrer());
             FVu = RefusVu(f->DtDate());
         }},
        {"devis", "PIECES_VENTE",
         [this] {
             TxPieceVente p = PourClient("DEVCLI");
             p.Lignes = {Ligne("ART1", 1, "50", 1)};
             // The quote is parked, not saved, so PIECES_VENTE should gain a row only if the save
             // wrongly goes through.
             TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
             TaperDate(f->DtDate);
             EXPECT_FALSE(f->Enregistrer());
             FVu = RefusVu(f->DtDate);
         }},
        {"facture neuve", "PIECES_VENTE",
         [this] {
             TxPieceVente p = PourClient("FACCLI");
             p.Lignes = {Ligne("ART1", 1, "50", 1)};
             // The same path as the quote, on an invoice, whose editor is opened under another
             // key.
             TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
             TaperDate(f->DtDate);
             EXPECT_FALSE(f->Enregistrer());
             FVu = RefusVu(f->DtDate);
         }},
        {"transfert comptable, du", "TRANSFERTS_COMPTA",
         [this] {
             auto* v = new TxVueTransfertCompta;
             v->SetCle(QStringLiteral("BANQUE.TRANSFERT_COMPTA"));
             FAutre = std::make_unique<TxFenetreEssai>(1000, 860);
             FAutre->Montrer(v);
             v->Activer();
             auto* du = v->findChild<TZov_Date*>(QStringLiteral("Du"));
             auto* etat = v->findChild<TZov_Etiquette*>(QStringLiteral("Etat"));
             // Preparing would change this status text, so finding it the same afterwards shows
             // that the old date was not used.
             const QString avant = etat->Texte();
             TaperDate(du);
             v->BtPreparer()->Cliquer();
             FVu = RefusVu(du);
             EXPECT_EQ(etat->Texte(), avant) << "rien de préparé avec l'ancienne date";
         }},
        {"transfert de documents, chercher", "PIECES_VENTE",
         [this] {
             auto* v = new TxVueTransferts;
             v->SetCle(QStringLiteral("VENTES.TRANSFERTS"));
             FAutre = std::make_unique<TxFenetreEssai>(1300, 800);
             FAutre->Montrer(v);
             v->Activer();
             // Lets the work started by the activation finish before the date is typed.
             QCoreApplication::processEvents();
             TaperDate(v->Du());
             // Moves the keyboard to the button, as a mouse click would, so the focus checked
             // later has to be brought back by the refusal.
             v->BoutonChercher()->setFocus();
             v->BoutonChercher()->Cliquer();
             FVu = RefusVu(v->Du());
             EXPECT_TRUE(v->Lignes().isEmpty()) << "cherché avec l'ancienne date";
         }},
        {"commissions, du", "COMMISSIONS_CALCUL",
         [this] {
             auto* v = new TxVueCommissions;
             v->SetCle(QStringLiteral("PARAM.COMMISSIONS"));
             FAutre = std::make_unique<TxFenetreEssai>(1200, 700);
             FAutre->Montrer(v);
             v->Activer();
             QCoreApplication::processEvents();
             const QString avant = v->Info()->Texte();
             TaperDate(v->Du());
             // Stops this case only. FVu is already empty at that point, so the checks of the loop
             // fail as well.
             ASSERT_TRUE(v->Bouton(QStringLiteral("COM_CALCULER")));
             v->Bouton(QStringLiteral("COM_CALCULER"))->Cliquer();
             FVu = RefusVu(v->Du());
             EXPECT_EQ(v->Info()->Texte(), avant) << "rien de calculé avec l'ancienne date";
         }},
        {"statistiques, du … au …, Actualiser", "PIECES_VENTE",
         [this] {
             auto* v = new TxVueStatistiques;
             v->SetCle(QStringLiteral("STATS.ARTICLES"));
             v->SetSurPlace(true);
             FAutre = std::make_unique<TxFenetreEssai>(1300, 800);
             FAutre->Montrer(v);
             v->Activer();
             QCoreApplication::processEvents();
             // The free period takes its bounds from the two date fields, which the other periods
             // would set themselves.
             ASSERT_TRUE(v->ListePeriode()->ChoisirCode(QStringLiteral("LIBRE")));
             QCoreApplication::processEvents();
             // Counted after the period is chosen, as that choice may calculate too; from here on
             // the number must not move.
             const int calculs = v->NbCalculs();
             const TxPeriode avant = v->Demande().Periode;
             // The two fields are tried in turn, the end first, so FVu finishes with the refusal
             // of the start date.
             for (TZov_Date* champ : {v->ChampAu(), v->ChampDu()}) {
                 TaperDate(champ);
                 v->BoutonActualiser()->Cliquer();
                 FVu = RefusVu(champ);
                 // This screen says the refusal on a line of its own under the compact fields, so
                 // it is recorded apart from the field's message.
                 FVu.Dessous = v->RefusDates()->isVisible() ? v->RefusDates()->Texte() : QString();
                 EXPECT_EQ(FVu.Dessous, champ == v->ChampDu() ? QStringLiteral("Du : date attendue.")
                                                              : QStringLiteral("Au : date attendue."));
                 // The valid end date is put back, leaving the start date as the one wrong field
                 // for the second pass.
                 if (champ == v->ChampAu())
                     champ->Edit()->setText(FormaterDateCourte(avant.Au.VersDate()));
             }
             EXPECT_EQ(v->NbCalculs(), calculs) << "rien de recalculé avec l'ancienne date";
             EXPECT_EQ(v->Demande().Periode.Du, avant.Du);
         }},
        {"export des données, du", "PIECES_VENTE",
         [this] {
             auto* v = new TxVueExport;
             v->SetCle(QStringLiteral("ADMIN.EXPORT"));
             FAutre = std::make_unique<TxFenetreEssai>(1100, 760);
             FAutre->Montrer(v);
             v->Activer();
             QCoreApplication::processEvents();
             TaperDate(v->DtDu());
             v->ToutExporter();
             FVu = RefusVu(v->DtDu());
         }},
        {"archivage et purge, date limite", "PIECES_VENTE",
         [this] {
             auto* v = new TxVueArchivage;
             v->SetCle(QStringLiteral("ADMIN.ARCHIVAGE"));
             FAutre = std::make_unique<TxFenetreEssai>(1100, 900);
             FAutre->Montrer(v);
             v->Activer();
             QCoreApplication::processEvents();
             TaperDate(v->DateLimite());
             // Counting alone is asked for; the limit date has to be refused already at this step.
             v->ClicCompter();
             FVu = RefusVu(v->DateLimite());
         }},
    };
    // The first date has a day and a month out of range. In the second each number is possible by
    // itself, but February 2027 has 28 days, so it takes a check of the whole date.
    for (const QString& date : {QStringLiteral("32/13/2026"), QStringLiteral("30/02/2027")})
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.Nom) + " : " + date.toStdString());
            Impossible = date;
            const int avant = Nombre(c.Table);
            // Emptied so that a case that stops early cannot pass on what the previous one saw.
            FVu = {};
            c.Essayer();
            EXPECT_EQ(Nombre(c.Table), avant) << FMessages.join(u'\n').toStdString();
            // One form everywhere, the field named: « Du : date attendue ».
            EXPECT_EQ(FVu.SousLeChamp, FVu.Nom.isEmpty() ? QStringLiteral("Date attendue")
                                                         : FVu.Nom + QStringLiteral(" : date attendue"));
            // The comparison above accepts a bare « Date attendue » for a nameless field; this one
            // does not.
            EXPECT_FALSE(FVu.Nom.isEmpty()) << "un refus qui ne nomme pas son champ";
            // Seen: under the field when its line shows, else in a box that names the field.
            const bool enBoite = std::any_of(FMessages.begin(), FMessages.end(),
                                             [](const QString& m) { return m.endsWith(QStringLiteral("date attendue."), Qt::CaseInsensitive); });
            // A sentence in the field's message is not enough: it has to be visible under the
            // field, in a box, or on the screen's own line.
            EXPECT_TRUE(FVu.EnVue || enBoite || !FVu.Dessous.isEmpty()) << "un cadre rouge seul : " << FMessages.join(u'\n').toStdString();
            // A box is for a refusal that shows nowhere else, so it may not come with a line in
            // view, nor with the screen's own line below.
            EXPECT_FALSE(FVu.EnVue && enBoite) << "dit deux fois";
            EXPECT_FALSE(enBoite && !FVu.Dessous.isEmpty()) << "dit deux fois";
            EXPECT_TRUE(FVu.Focus) << "le champ refusé reprend le clavier";
            // Left in place, the hook would answer the next case's dialogs, and an old message
            // would pass for a box of the next refusal.
            FSurDialogue = nullptr;
            FMessages.clear();
            FAutre.reset();
        }
    // The variable outlives this test, so its first value is put back.
    Impossible = QStringLiteral("32/13/2026");
}

// The date filter cell of a document list: an impossible date is said not
// to be one where it was typed, never « Aucune facture ne correspond aux
// critères. »; the invoices stay shown.
TEST_F(DatesRefusees, FiltreDeDateDUneListeDeDocuments)
{
    // At least one invoice has to be stored, or the list could not show that its rows survive the
    // refusal.
    Facture();
    InstallerEcransListesDocuments();
    // The registry gives a function that builds the view, so the list screens have to be installed
    // first.
    const TxClasseVue classe = TxRegistreVues::Classe(QStringLiteral("VENTES.FACTURES"));
    ASSERT_TRUE(classe);
    auto* v = dynamic_cast<TxVueFichier*>(classe(nullptr));
    ASSERT_TRUE(v);
    v->SetCle(QStringLiteral("VENTES.FACTURES"));
    FAutre = std::make_unique<TxFenetreEssai>(1300, 760);
    FAutre->Montrer(v);
    v->Activer();
    // A filter already on the date column could hide the invoice and would falsify the count taken
    // below.
    v->Source()->Colonne(QStringLiteral("DATE_PIECE"))->Filtre.clear();
    v->Rafraichir();
    // The row count means something only once the grid has finished reading; the wait gives up
    // after 20 seconds.
    ASSERT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours(); }, 20000));
    const int lues = v->Source()->NbLignesLues();
    ASSERT_GE(lues, 1);
    TxGrilleListe* g = v->Grille();
    for (const QString& date : {QStringLiteral("32/13/2026"), QStringLiteral("30/02/2027")}) {
        SCOPED_TRACE(date.toStdString());
        g->EditerFiltre(QStringLiteral("DATE_PIECE"));
        ASSERT_TRUE(g->EditeurFiltreOuvert());
        g->EditeurFiltre()->clear();
        QTest::keyClicks(g->EditeurFiltre(), date);
        QTest::keyClick(g->EditeurFiltre(), Qt::Key_Return);
        // The refusal quotes the text as typed, for example « 30/02/2027 » n'est pas une date.
        EXPECT_TRUE(g->RefusFiltre().startsWith(QStringLiteral("« %1 » n'est pas une date").arg(date)))
            << g->RefusFiltre().toStdString();
        EXPECT_TRUE(g->EditeurFiltre()->hasFocus());
        // The same number of rows as before: the refused text did not act as a filter.
        EXPECT_EQ(v->Source()->NbLignesLues(), lues);
        EXPECT_FALSE(g->MessageDonnees().contains(QStringLiteral("ne correspond")));
        // Leaves the filter editor, so the next date starts by opening it again.
        QTest::keyClick(g->EditeurFiltre(), Qt::Key_Escape);
    }
}

} // namespace
