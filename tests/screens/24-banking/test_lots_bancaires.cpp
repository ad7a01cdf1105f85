// The SEPA batches through their dialogs: the instalments offered and
// ticked, the bank preselected, a refused date, the saved file equal to the
// stored text, the amounts to transfer, and the single choice of a reject
// or a return with its refusals.
#include "core/Session.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/LotsBancaires.h"
#include "tests/screens/24-banking/data/SepaDeTest.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/Editeur.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <ostream>

using namespace zov;
using namespace zov::test;

namespace {

// Dialogs with a table run the steps in turn; other boxes are recorded and
// answered by their only button.
class TxScenarioLots {
public:
    // Installs two global hooks whose lambdas capture this object, so it must outlive each dialog
    // opened while they are in place. A box without a table goes into Boites, and an export
    // question goes into Noms.
    TxScenarioLots()
    {
        // With no step left, a table dialog is cancelled instead of waiting for input, so a test
        // that expects fewer dialogs still ends. The step is copied out and removed before it
        // runs, so a table dialog opened from inside a step takes the following one.
        SurMontrerModal = [this](QDialog* d) {
            if (d->findChild<TZov_Tableau*>()) {
                if (FEtapes.empty())
                    return int(mrCancel);
                auto e = FEtapes.front();
                FEtapes.pop_front();
                return e(d);
            }
            // All label texts of the box become one string, which is why the tests compare the
            // start of Derniere() or look for a whole message in Boites. With no button, or with
            // several, the answer is mrCancel, so a question with a choice is declined.
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            Boites << textes.join(QStringLiteral(" | "));
            const auto boutons = d->findChildren<TZov_Bouton*>();
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrCancel);
        };
        // The suggested name is recorded before the answer is decided, so Noms also holds the
        // names of exports that were declined. An empty Chemin declines; otherwise Chemin is the
        // target, whatever name was suggested.
        SurDemanderFichierExport = [this](QWidget*, const QString&, const QString&, const QString& nom, QString& fichier, int&) {
            Noms << nom;
            if (Chemin.isEmpty())
                return false;
            fichier = Chemin;
            return true;
        };
    }
    // Both hooks are emptied, not put back to what they held before, so code that needs an earlier
    // handler has to keep its own copy.
    ~TxScenarioLots()
    {
        SurMontrerModal = nullptr;
        SurDemanderFichierExport = nullptr;
    }
    void Puis(std::function<int(QDialog*)> f) { FEtapes.push_back(std::move(f)); }
    QString Derniere() const { return Boites.isEmpty() ? QString() : Boites.last(); }
    QStringList Boites, Noms;
    QString Chemin;

private:
    std::deque<std::function<int(QDialog*)>> FEtapes;
};

// Calls the table's write handler directly, with no key or mouse event. The result tells whether
// the value was accepted, and m receives the message of a refusal. Column 0 is the tick: "1" sets
// it and an empty text clears it.
bool Cellule(QDialog* d, int ligne, int colonne, const QString& v, QString& m)
{
    auto* t = d->findChild<TZov_Tableau*>();
    return t->OnEcrireCellule(t, ligne, colonne, v, m);
}
// Reads through the table's own read handler, so the tests see the text the table is given, such
// as "1" for a ticked row or an amount already formatted.
QString Lue(QDialog* d, int ligne, int colonne)
{
    auto* t = d->findChild<TZov_Tableau*>();
    return t->OnLireCellule(t, ligne, colonne);
}

// Adds an administrator session and the banking screens to the SEPA data fixture. The temporary
// folder belongs to the fixture object, so files saved by a test disappear with it.
class EcranLots : public TestSepa {
protected:
    QTemporaryDir FDossier;

    void SetUp() override
    {
        // The base fixture is prepared before the session is opened; TearDown goes the other way
        // and closes the session first.
        TestSepa::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransBanque();
    }
    void TearDown() override
    {
        Session().Fermer();
        TestSepa::TearDown();
    }
};

// Three invoices cover the three cases of the tick: due by the proposed date, due later, and not
// collectable. With 12 March proposed, FA-1 due on 1 March is ticked, FA-2 due on 20 March is not,
// and FA-3 is blocked by a mandate without IBAN.
TEST_P(EcranLots, LeLotDePrelevementsProposeCocheEtRefuse)
{
    TxScenarioLots s;
    // Nothing has been invoiced yet, so the call answers 0 after a plain message box. No step is
    // queued, since no table dialog is expected here.
    EXPECT_EQ(xNouveauLotPrelevements(), 0);
    EXPECT_TRUE(s.Derniere().startsWith(u"Aucune échéance à prélever : ")) << s.Derniere().toStdString();

    const int32_t a = Client(QStringLiteral("A"), QStringLiteral("Garage Martin"));
    TxMandat sans;
    sans.Iban.clear();
    const int32_t b = Client(QStringLiteral("B"), QStringLiteral("Sans mandat"), sans);
    Facture(a, QStringLiteral("FA-1"), "100", QStringLiteral("PRLV"), J(2026, 3, 1));
    Facture(a, QStringLiteral("FA-2"), "50", QStringLiteral("PRLV"), J(2026, 3, 20));
    Facture(b, QStringLiteral("FA-3"), "70", QStringLiteral("PRLV"), J(2026, 3, 1));
    // A second bank, default but without creditor id, comes first in the list.
    Ecrire(QStringLiteral("UPDATE BANQUES SET PAR_DEFAUT = FALSE"));
    const int32_t autre = Banque(QStringLiteral("AA"), IbanB, QStringLiteral("CCBPFRPP"), QString());
    Ecrire(QStringLiteral("UPDATE BANQUES SET PAR_DEFAUT = TRUE WHERE ID_BANQUE = ?"), {autre});

    s.Puis([&](QDialog* d) {
        // The bank of the fixture is selected even though the other one is now the default,
        // because a collection needs a creditor id.
        EXPECT_EQ(d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Banque"))->Valeur(), QString::number(FBanque));
        EXPECT_EQ(d->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur(), J(2026, 3, 12));
        // Ticks are gathered by invoice number, read in column 2, so the checks do not depend on
        // the order of the rows.
        QMap<QString, QString> coches;
        for (int l = 0; l < 3; ++l)
            coches[Lue(d, l, 2)] = Lue(d, l, 0);
        EXPECT_EQ(coches.value(QStringLiteral("FA-1")), u"1");
        EXPECT_EQ(coches.value(QStringLiteral("FA-2")), u"");
        EXPECT_EQ(coches.value(QStringLiteral("FA-3")), u"");
        int rangSans = -1;
        for (int l = 0; l < 3; ++l)
            if (Lue(d, l, 2) == u"FA-3")
                rangSans = l;
        QString m;
        // Ticking a blocked row is refused with the same text that its last column, 7, already
        // shows. Comparing the two keeps the message and the column in step without fixing the
        // wording here.
        EXPECT_FALSE(Cellule(d, rangSans, 0, QStringLiteral("1"), m));
        EXPECT_EQ(m, Lue(d, rangSans, 7));
        EXPECT_NE(m, u"Prête");
        EXPECT_TRUE(d->findChild<TZov_Etiquette*>(QStringLiteral("Resume"))->Texte().endsWith(
            u"1 ne peut pas partir : la dernière colonne dit pourquoi."));
        // Today is refused by the data side; the ticks stay.
        d->findChild<TZov_Date*>(QStringLiteral("Date"))->SetValeur(J(2026, 3, 10));
        return int(mrOk);
    });
    // The refused date brings the dialog back, which consumes this second step. The refusal box
    // was recorded in between, so Derniere() holds it by now.
    s.Puis([&](QDialog* d) {
        EXPECT_TRUE(s.Derniere().startsWith(u"La création du lot n'a pas abouti : la date du prélèvement est à venir : au plus tôt "
                                            u"demain"))
            << s.Derniere().toStdString();
        // FA-1 must still be ticked, which shows that the user's choice is carried over from the
        // refused attempt.
        for (int l = 0; l < 3; ++l) {
            if (Lue(d, l, 2) == u"FA-1") {
                EXPECT_EQ(Lue(d, l, 0), u"1");
            }
        }
        return int(mrCancel);
    });
    // Cancelling the second pass gives 0, and the table count proves that the refused attempt left
    // no batch row behind.
    EXPECT_EQ(xNouveauLotPrelevements(), 0);
    EXPECT_EQ(Nb(QStringLiteral("LOTS_PRELEVEMENT")), 0);

    // The action returns true because the view handles it, but handling it here means explaining
    // why a batch is not deleted.
    TxVuePrelevements v;
    EXPECT_TRUE(v.ExecuterAction(QStringLiteral("SUPPRIMER")));
    EXPECT_EQ(s.Derniere(), u"Un lot ne se supprime pas : ses règlements sont validés. Un prélèvement rejeté s'annule par « Rejet… ».");
}

// One batch of two collections serves the whole test: saved twice, then saved to a path that
// cannot be written, then used for a reject. Two collections are needed so that the single choice
// has something to move between.
TEST_P(EcranLots, LeFichierEnregistreEstLeTexteGardeEtLeRejetNeChoisitQuUnPrelevement)
{
    const int32_t a = Client(QStringLiteral("A"), QStringLiteral("Garage Martin"));
    TxMandat mb;
    mb.Iban = IbanB;
    mb.Rum = QStringLiteral("RUM-B-01");
    const int32_t b = Client(QStringLiteral("B"), QStringLiteral("Dupont"), mb);
    const qint64 lot = Prelever({Facture(a, QStringLiteral("FA-1"), "100"), Facture(b, QStringLiteral("FA-2"), "60")});
    TxScenarioLots s;
    s.Chemin = FDossier.filePath(QStringLiteral("lot.xml"));
    // The second pass writes over the file of the first. Each time the bytes must equal the stored
    // text in UTF-8, so saving again neither appends to the file nor builds a different text.
    for (int fois = 0; fois < 2; ++fois) {
        xEnregistrerFichierPrelevements(lot);
        QFile f(s.Chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), TxPrelevements::Fichier(lot).toUtf8());
    }
    // The suggested name is made of the batch number and the collection date, 12 March 2026
    // written as 20260312. It is checked apart from the path, since the scenario answers with its
    // own file name.
    EXPECT_EQ(s.Noms.value(0), QStringLiteral("Prelevements-%1-20260312.xml").arg(TxPrelevements::LireLot(lot).Numero));
    EXPECT_TRUE(s.Derniere().startsWith(QStringLiteral("Le fichier du lot ")));
    // A write that fails says so; the batch and its text stay.
    const QString texte = TxPrelevements::Fichier(lot);
    // The folder "absent" is never created inside the temporary folder, so opening the file for
    // writing fails.
    s.Chemin = FDossier.filePath(QStringLiteral("absent/lot.xml"));
    xEnregistrerFichierPrelevements(lot);
    EXPECT_TRUE(s.Derniere().startsWith(u"Le fichier n'a pas pu être écrit : ")) << s.Derniere().toStdString();
    EXPECT_FALSE(QFile::exists(s.Chemin));
    EXPECT_EQ(TxPrelevements::Fichier(lot), texte);
    EXPECT_EQ(Nb(QStringLiteral("LOTS_PRELEVEMENT")), 1);
    s.Chemin = FDossier.filePath(QStringLiteral("lot.xml"));

    // Nothing ticked, then a single choice, then the reject recorded.
    s.Puis([](QDialog*) { return int(mrOk); });
    // The first step confirmed with no tick, which adds a message and asks again, so this step
    // runs in the same call. Ticking row 1 after row 0 clears row 0: the column behaves as a
    // single choice although both writes are accepted.
    s.Puis([](QDialog* d) {
        QString m;
        EXPECT_TRUE(Cellule(d, 0, 0, QStringLiteral("1"), m));
        EXPECT_TRUE(Cellule(d, 1, 0, QStringLiteral("1"), m));
        EXPECT_EQ(Lue(d, 0, 0), u"");
        EXPECT_EQ(Lue(d, 1, 0), u"1");
        return int(mrOk);
    });
    EXPECT_TRUE(xSaisirRejetPrelevement(lot));
    EXPECT_TRUE(s.Boites.contains(QStringLiteral("Cochez le prélèvement rejeté.")));
    // The list's own query is wrapped as a subquery, so the check covers the reject count that the
    // list displays. The single value read is enough because there is one batch.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT X.NB_REJETS FROM (") + TxVuePrelevements::Sql() + QStringLiteral(") X")), 1);

    // Already cancelled: refused.
    s.Puis([](QDialog* d) {
        // Column 5 is empty on a collection that still stands. The test uses it to find the
        // cancelled row instead of relying on the row order.
        int rang = Lue(d, 0, 5).isEmpty() ? 1 : 0;
        QString m;
        EXPECT_FALSE(Cellule(d, rang, 0, QStringLiteral("1"), m));
        EXPECT_EQ(m, u"Ce prélèvement est déjà annulé.");
        return int(mrCancel);
    });
    EXPECT_FALSE(xSaisirRejetPrelevement(lot));
}

// Follows one supplier instalment of 2000 from the amount typed, through a batch and its file, to
// a returned transfer. The partial amount of 40,50 left by the last case is the one that goes into
// the batch.
TEST_P(EcranLots, LesMontantsAVirerEtLeRetourDUnVirement)
{
    const int32_t f = Fournisseur(QStringLiteral("F"), QStringLiteral("Pièces Rhône"), IbanFournisseur, QStringLiteral("COBADEFFXXX"));
    Facture(f, QStringLiteral("FF-1"), "2000", QStringLiteral("VIR"), J(2026, 3, 1), QStringLiteral("FACFOU"));
    TxScenarioLots s;
    s.Chemin = FDossier.filePath(QStringLiteral("virements.xml"));
    s.Puis([](QDialog* d) {
        // Each case gives the typed text, whether it is accepted, the message and the amount shown
        // afterwards. Either a point or a comma marks the decimals, and a plain or no-break space
        // may separate thousands: "1 234.5" and "1 234,5" both show 1 234,50. Zero is accepted and
        // leaves the cell blank.
        const struct {
            const char* Texte;
            bool Accepte;
            const char* Message;
            const char* Montant;
        } cas[] = {
            {"2 500", false, "Il ne reste que 2\u00A0000,00 à payer sur cette échéance.", "2\u00A0000,00"},
            {"-5", false, "Un virement est un montant positif.", "2\u00A0000,00"},
            {"abc", false, "Un montant est attendu.", "2\u00A0000,00"},
            {"1 234.5", true, "", "1\u00A0234,50"},
            {"1\u00A0234,5", true, "", "1\u00A0234,50"},
            {"0", true, "", ""},
            {"40,5", true, "", "40,50"},
        };
        // The cases share one dialog, so their order matters. The three refusals come first, while
        // the cell still holds 2 000,00, and show that a refused text leaves the amount alone.
        // "40,5" must stay last, as the checks after the loop expect 40,50.
        for (const auto& c : cas) {
            QString m;
            EXPECT_EQ(Cellule(d, 0, 7, QString::fromUtf8(c.Texte), m), c.Accepte) << c.Texte;
            EXPECT_EQ(m, QString::fromUtf8(c.Message));
            EXPECT_EQ(Lue(d, 0, 7), QString::fromUtf8(c.Montant)) << c.Texte;
        }
        // The partial amount survives untick and tick.
        QString m;
        EXPECT_TRUE(Cellule(d, 0, 0, QString(), m));
        EXPECT_TRUE(Cellule(d, 0, 0, QStringLiteral("1"), m));
        EXPECT_EQ(Lue(d, 0, 7), u"40,50");
        EXPECT_TRUE(d->findChild<TZov_Etiquette*>(QStringLiteral("Resume"))->Texte().startsWith(u"1 échéance cochée, 40,50 €"));
        // Execution today is accepted.
        d->findChild<TZov_Date*>(QStringLiteral("Date"))->SetValeur(J(2026, 3, 10));
        return int(mrOk);
    });
    // The export question is answered inside this call, so the file is already written when it
    // returns. On failure, the recorded boxes are printed to show which message stopped it.
    const qint64 lot = xNouveauLotVirements();
    ASSERT_GT(lot, 0) << s.Boites.join(u'/').toStdString();
    EXPECT_EQ(s.Noms.value(0), QStringLiteral("Virements-%1-20260310.xml").arg(TxVirements::LireLot(lot).Numero));
    QString sortie;
    // An exit code of 0 from xmllint means that the saved file is valid against the schema; its
    // output is shown otherwise.
    EXPECT_EQ(Xmllint({QStringLiteral("--noout"), QStringLiteral("--schema"), SchemaPain001(), s.Chemin}, sortie), 0)
        << sortie.toStdString();

    // Confirms a ticked transfer without a reason, which is refused and leads to the next step.
    s.Puis([](QDialog* d) {
        QString m;
        EXPECT_TRUE(Cellule(d, 0, 0, QStringLiteral("1"), m));
        return int(mrOk);
    });
    // Fills in the reason and ticks nothing, so the return can be recorded because the tick of the
    // previous pass was kept.
    s.Puis([](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Motif"))->SetTexte(QStringLiteral("Compte clos"));
        return int(mrOk);
    });
    EXPECT_TRUE(xSaisirRetourVirement(lot));
    EXPECT_TRUE(s.Boites.contains(QStringLiteral("Le motif du retour est obligatoire.")));
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT X.REVENUS FROM (") + TxVueVirements::Sql() + QStringLiteral(") X")), 1);
}

// In the running main window: Financier ▸ Prélèvements, « Nouveau », the
// batch made and its file saved where the question answered; then the
// received invoices asked as the supplier invoices list asks them.
class LotsFenetre : public EcranLots {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    // The modal handler is saved and put back around the building of the shell environment, so
    // whatever that sets does not stay. The banking screens are installed again after the
    // environment exists and before the shell starts.
    void SetUp() override
    {
        EcranLots::SetUp();
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        auto reponses = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        SurMontrerModal = reponses;
        InstallerEcransBanque();
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    // The shell goes first, then the pending deleteLater() objects are destroyed at once, as no
    // event loop runs here to do it. Both must happen while the environment still exists. The
    // forced work area is lifted before the base fixture closes the session.
    void TearDown() override
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        ForcerZoneDeTravail(QRect());
        EcranLots::TearDown();
    }
};

TEST_P(LotsFenetre, LeLotDePrelevementsSeFaitDepuisLaListe)
{
    const int32_t a = Client(QStringLiteral("A"), QStringLiteral("Garage Martin"));
    Facture(a, QStringLiteral("FA-1"), "100");
    // Created once the shell is running, so its hooks are the ones in force when the button is
    // clicked.
    TxScenarioLots s;
    s.Chemin = FDossier.filePath(QStringLiteral("banque.xml"));
    FShell->Ouvrir(QStringLiteral("FINANCIER.PRELEVEMENTS"));
    auto* v = qobject_cast<TxVuePrelevements*>(FShell->VueActive());
    ASSERT_TRUE(v);
    s.Puis([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u"Nouveau lot de prélèvements");
        return int(mrOk);
    });
    // The click runs everything before it returns: the dialog, the creation of the batch and the
    // export question. The checks can therefore follow directly.
    v->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    ASSERT_EQ(Nb(QStringLiteral("LOTS_PRELEVEMENT")), 1) << s.Boites.join(u'/').toStdString();
    QFile f(s.Chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("pain.008.001.08"));
    // The view shows the new batch without being reopened, so its source was reloaded after the
    // creation.
    EXPECT_EQ(v->Source()->NbLignes(), 1);

    // The supplier invoices list asks for the received ones through its hook.
    ASSERT_TRUE(bool(SurChoisirFactureRecue));
    QString titre;
    // Replaces the scenario's handler to read a window title, whether or not the dialog has a
    // table. The scenario's destructor clears it at the end of the test.
    SurMontrerModal = [&titre](QDialog* d) {
        titre = d->windowTitle();
        return int(mrCancel);
    };
    EXPECT_EQ(SurChoisirFactureRecue(0), 0);
    EXPECT_EQ(titre, u"Factures reçues à pointer");
}

// Achats ▸ Factures « Facture d'après un document reçu… »: a paper invoice
// typed in, matched with a text line, and the supplier invoice created opens
// in the editor with the supplier's reference; the received one then leaves.
TEST_P(LotsFenetre, UneFactureRecueDevientLaFactureFournisseurOuverte)
{
    const int32_t fournisseur = Fournisseur(QStringLiteral("FRC"), QStringLiteral("Pièces du Rhône"), QString());
    InstallerEcransListesDocuments();
    InstallerEditeurDocuments();
    InstallerEcransBanque();
    // With forms opened in tabs, the created invoice becomes the shell's active view, which is
    // where the test looks for it.
    FShell->SetFichesEnOnglet(true);
    FShell->Ouvrir(QStringLiteral("ACHATS.FACTURES"));
    auto* liste = dynamic_cast<TxVueFichier*>(FShell->VueActive());
    ASSERT_TRUE(liste) << (FShell->VueActive() ? FShell->VueActive()->metaObject()->className() : "aucune");
    QStringList titres;
    TxScenarioLots s;
    // Runs the click handler directly, along with any dialog it opens. A missing button fails the
    // test by name without a null pointer being used.
    auto clic = [](QDialog* d, const char* nom) {
        auto* b = d->findChild<TZov_Bouton*>(QString::fromLatin1(nom));
        EXPECT_TRUE(b) << nom;
        if (b)
            b->OnClick(b);
    };
    // The list: a paper entry, then its matching.
    s.Puis([&](QDialog* d) {
        titres << d->windowTitle();
        auto* etat = d->findChild<TxDialogueFacturesRecues*>();
        etat->FIdFournisseur = fournisseur;
        auto reponses = SurMontrerModal;
        // The paper form opens from inside the first step, so it is caught by its title here. Left
        // to the scenario, a form with a table would use up the matching step queued next. Other
        // dialogs are passed on to the saved handler.
        SurMontrerModal = [&, reponses](QDialog* e) {
            if (e->windowTitle() != u"Facture reçue sur papier")
                return reponses(e);
            titres << e->windowTitle();
            e->findChild<TZov_Champ*>(QStringLiteral("Reference"))->SetTexte(QStringLiteral("FA-2026-77"));
            auto* st = e->findChild<TxDialogueSaisie*>();
            QString m;
            EXPECT_TRUE(st->EcrireCellule(0, 1, QStringLiteral("100"), m));
            // The total with tax is built from the tax the form has just computed on the 100
            // typed, so it agrees at any rate: a tax of 20 would give 120.
            e->findChild<TZov_Nombre*>(QStringLiteral("TotalTtc"))->SetValeur(100 + st->FTva[0].Montant.VersDouble());
            clic(e, "Enregistrer");
            // The dialog is not really executed, so the result left by the button's handler is
            // returned as the modal answer.
            return e->result();
        };
        clic(d, "Papier");
        // The scenario's handler is put back before "Pointer", so that the matching dialog reaches
        // the next step.
        SurMontrerModal = reponses;
        EXPECT_EQ(etat->FLignes.size(), 1);
        // Makes the new received invoice the current row before the matching button is pressed.
        d->findChild<TZov_Tableau*>(QStringLiteral("Recues"))->AllerA(0, 0, true);
        clic(d, "Pointer");
        return d->result();
    });
    s.Puis([&](QDialog* d) {
        titres << d->windowTitle();
        auto* etat = d->findChild<TxDialoguePointage*>();
        etat->AjouterTexte();
        clic(d, "Creer");
        return d->result();
    });
    ASSERT_TRUE(liste->Bouton(QStringLiteral("FACTURE_RECUE")));
    liste->Bouton(QStringLiteral("FACTURE_RECUE"))->Cliquer();
    // The order of the titles proves the path taken: the list, the paper form opened over it, then
    // the matching.
    EXPECT_EQ(titres, (QStringList{QStringLiteral("Factures reçues à pointer"), QStringLiteral("Facture reçue sur papier"),
                                   QStringLiteral("Pointer la facture reçue")}))
        << s.Boites.join(u'/').toStdString();
    TxVue* editeur = FShell->VueActive();
    ASSERT_TRUE(editeur);
    EXPECT_EQ(editeur->Cle(), u"ACHATS.FACTURES.FICHE");
    // Reads the stored invoice, not the editor, to show that the reference typed on the paper form
    // reached the database.
    EXPECT_EQ(Rogner(Connexion().ScalaireChaine(
                  QStringLiteral("SELECT REFERENCE_FOURNISSEUR FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU' AND ID_TIERS = ?"),
                  {fournisseur}, QString())),
              u"FA-2026-77");

    // Asked again, nothing is left to match.
    QString vide;
    // The empty-table message is copied only if there are no rows. A leftover row leaves the text
    // empty and makes the final comparison fail.
    s.Puis([&](QDialog* d) {
        auto* etat = d->findChild<TxDialogueFacturesRecues*>();
        vide = etat->FLignes.isEmpty() ? etat->FTab->MessageVide() : QString();
        return int(mrCancel);
    });
    EXPECT_EQ(SurChoisirFactureRecue(fournisseur), 0);
    EXPECT_EQ(vide, u"Aucune facture reçue à pointer.");
}

// A parameterised fixture runs only where it is instantiated, and instantiating a derived fixture
// does not cover its base. Each of the two therefore has its own line, with the embedded database
// mode as its single value.
INSTANTIATE_TEST_SUITE_P(Embarque, LotsFenetre, ::testing::Values(ModeBase::Embarque), NomDuMode);

INSTANTIATE_TEST_SUITE_P(Embarque, EcranLots, ::testing::Values(ModeBase::Embarque), NomDuMode);

} // namespace
