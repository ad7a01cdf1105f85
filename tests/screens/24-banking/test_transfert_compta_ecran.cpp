// The accounting transfer screen on its widgets: the proposed period, a
// preparation gone stale, its errors, the folder asked and stored, files
// written again; then, in the running main window, the options saved and a
// month transferred into the folder, whose file decodes from ISO-8859-15.
#include "core/Session.h"
#include "data/payments/Clotures.h"
#include "data/reference/Comptabilite.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/Comptabilite.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/24-banking/data/DepotFichiersTransfert.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

using namespace zov;
using namespace zov::test;

namespace {

// Stands in for the user during a test: it takes over the hooks for modal boxes, for the folder
// question and for opening a path on the desktop, records what they were given, and answers from
// what the test prepared. The hooks hold a pointer to this object, so it must stay alive while
// they are in place. Its destructor sets them to null instead of putting earlier handlers back, so
// two of these should not overlap.
class TxBoitesTransfert {
public:
    TxBoitesTransfert()
    {
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            // A box is stored as its labels' texts joined by " | ", in the order findChildren
            // gives them, so startsWith tests the first label and a text in another label needs
            // contains.
            Boites << textes.join(QStringLiteral(" | "));
            // Runs for each box, after its text is stored and before the answer is chosen, while
            // the code that opened the box is still waiting.
            if (Pendant)
                Pendant();
            // Queued answers serve first, in order, whatever the box: one with a single button
            // uses one up too. With the queue empty, a single button gives its own result and
            // anything else is answered mrNo, so a question the test did not foresee is declined.
            if (!FReponses.empty()) {
                const int r = FReponses.front();
                FReponses.pop_front();
                return r;
            }
            const auto boutons = d->findChildren<TZov_Bouton*>();
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrNo);
        };
        SurDemanderDossier = [this](QWidget*, const QString& titre, const QString& depart, QString& dossier) {
            Questions << titre;
            Departs << depart;
            dossier = Reponse;
            // An empty Reponse plays the user who cancels the folder question.
            return !Reponse.isEmpty();
        };
        SurOuvrirAvecLeBureau = [this](const QString& chemin) {
            Ouverts << chemin;
            return true;
        };
    }
    ~TxBoitesTransfert()
    {
        SurMontrerModal = nullptr;
        SurDemanderDossier = nullptr;
        SurOuvrirAvecLeBureau = nullptr;
    }
    void Repondre(int r) { FReponses.push_back(r); }
    QString Derniere() const { return Boites.isEmpty() ? QString() : Boites.last(); }
    QStringList Boites, Questions, Departs, Ouverts;
    QString Reponse;
    std::function<void()> Pendant; // while a box is open

private:
    std::deque<int> FReponses;
};

// Gives each test a signed-in administrator, the banking screens and a temporary folder that is
// removed with the fixture. A test sets the clock and the options first, then calls Ouvrir, since
// the screen proposes its period as it opens.
class EcranTransfert : public TestCompta {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QTemporaryDir FDossier;

    void SetUp() override
    {
        TestCompta::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransBanque();
        TxConnexion::DefinirDossierProgramme(FDossier.filePath(QStringLiteral("programme")));
    }
    void TearDown() override
    {
        // The window goes first, while the session and the base fixture's set-up that its screen
        // may use are still there.
        FFenetre.reset();
        Session().Fermer();
        TestCompta::TearDown();
    }
    TxVueTransfertCompta* Ouvrir()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1000, 820);
        auto* v = dynamic_cast<TxVueTransfertCompta*>(
            TxRegistreVues::Classe(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
        FFenetre->Montrer(v);
        v->Activer();
        // Lets pending events run, so the tests read the screen after its loading.
        QCoreApplication::processEvents();
        return v;
    }
    QString Chemin(const char* nom) const { return FDossier.filePath(QString::fromLatin1(nom)); }
    // One invoice of January 2025, prepared for ECR files into a folder that exists.
    TxVueTransfertCompta* PrepareVersEcr()
    {
        // 31 January makes the proposed period the whole month, which takes in the invoice of the
        // 11th.
        DefinirHorlogeTransfert([] { return J(2025, 1, 31); });
        Options([this](TxOptionsComptables& o) {
            o.FormatFichiers = QStringLiteral("ECR");
            o.DossierEcr = Chemin("ecr");
        });
        // With the folder in place the transfer goes straight to its confirmation; a missing one
        // would bring the folder question first.
        QDir().mkpath(Chemin("ecr"));
        Document(TxPieceTest{.Date = J(2025, 1, 11)});
        TxVueTransfertCompta* v = Ouvrir();
        v->BtPreparer()->Cliquer();
        return v;
    }
};

} // namespace

TEST(PeriodeTransfert, LaPeriodeProposeeVaAuBoutDuMoisOuAAujourdhui)
{
    // Four cases: a period begun this month stops today, 14 March; a past month runs to its last
    // day, 28 or 29 February; a start after today, 15 March against the 14th, gives that single
    // day, so the end does not fall before the start.
    const struct {
        DateHeure Debut, Aujourdhui, Du, Au;
    } cas[] = {
        {J(2025, 3, 1), J(2025, 3, 14), J(2025, 3, 1), J(2025, 3, 14)},
        {J(2025, 2, 1), J(2025, 3, 14), J(2025, 2, 1), J(2025, 2, 28)},
        {J(2024, 2, 1), J(2024, 3, 14), J(2024, 2, 1), J(2024, 2, 29)},
        {J(2025, 3, 15), J(2025, 3, 14), J(2025, 3, 15), J(2025, 3, 15)},
    };
    for (const auto& c : cas) {
        DateHeure du, au;
        xPeriodeProposee(c.Debut, c.Aujourdhui, du, au);
        EXPECT_EQ(du, c.Du);
        EXPECT_EQ(au, c.Au);
    }
}

TEST_F(EcranTransfert, LaPreparationSeProposeSePerimeEtMontreSesErreurs)
{
    DefinirHorlogeTransfert([] { return J(2025, 1, 14); });
    TxBoitesTransfert b;
    TxVueTransfertCompta* v = Ouvrir();
    EXPECT_EQ(v->DtDu()->Valeur(), J(2025, 1, 1));
    EXPECT_EQ(v->DtAu()->Valeur(), J(2025, 1, 14));
    EXPECT_EQ(v->EtiDernier()->Texte(), u"Aucun transfert pour l'instant.");

    TxPieceTest d;
    d.Date = J(2025, 1, 10);
    // Five lines in the one invoice bring more than four errors, which is what makes the label
    // shorten its list.
    d.Lignes = {{"", "10", "T20", "L1"}, {"", "10", "T20", "L2"}, {"", "10", "T20", "L3"}, {"", "10", "T20", "L4"},
                {"", "10", "T20", "L5"}};
    Document(d);
    Document(TxPieceTest{.Date = J(2025, 1, 11)});
    v->BtPreparer()->Cliquer();
    const int n = int(v->Preparation().Erreurs.size());
    ASSERT_GT(n, 4);
    const QStringList lignes = v->EtiEtat()->Texte().split(u'\n');
    // One heading, the first four errors and one line for the rest make 6, however many errors
    // there are beyond four.
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_EQ(lignes[0], QStringLiteral("Le transfert ne part pas (%1 points à corriger) :").arg(n));
    EXPECT_EQ(lignes[4], QStringLiteral("- ") + v->Preparation().Erreurs[3]);
    // With 5 errors one is left over and the sentence is singular; with 6 it reads « … et 2 autres
    // ».
    const QString autres = n - 4 == 1 ? QStringLiteral("… et 1 autre : « Voir les écritures… » les liste toutes.")
                                      : QStringLiteral("… et %1 autres : « Voir les écritures… » les liste toutes.").arg(n - 4);
    EXPECT_EQ(lignes[5], autres);
    EXPECT_FALSE(v->BtTransferer()->isEnabled());
    EXPECT_TRUE(v->BtVoir()->isEnabled());
    std::unique_ptr<TxFenetreDialogue> detail(CreerDialogueEcritures(v->Preparation()));
    // n line breaks make n + 1 lines, so the detail dialog goes on where the label stopped at four
    // errors.
    EXPECT_EQ(detail->findChild<TZov_Etiquette*>(QStringLiteral("Erreurs"))->Texte().count(u'\n'), n);

    // Only the good invoice in the period: a changed date makes the preparation stale.
    v->DtDu()->SetValeur(J(2025, 1, 11));
    v->BtPreparer()->Cliquer();
    EXPECT_TRUE(v->BtTransferer()->isEnabled());
    ASSERT_EQ(v->Preparation().Ecritures.size(), 1);
    EXPECT_TRUE(v->EtiEtat()->Texte().startsWith(QStringLiteral("1 écriture, équilibrée."))) << v->EtiEtat()->Texte().toStdString();
    Document(TxPieceTest{.Date = J(2025, 1, 11)});
    v->BtPreparer()->Cliquer();
    ASSERT_EQ(v->Preparation().Ecritures.size(), 2);
    EXPECT_TRUE(v->EtiEtat()->Texte().startsWith(QStringLiteral("2 écritures, chacune équilibrée."))) << v->EtiEtat()->Texte().toStdString();
    // Changing a date is enough to block the transfer, though the invoices of the 11th still fit
    // the new period; the entries already prepared can still be viewed.
    v->DtAu()->SetValeur(J(2025, 1, 12));
    EXPECT_FALSE(v->BtTransferer()->isEnabled());
    EXPECT_TRUE(v->BtVoir()->isEnabled());

    // Nothing ticked: nothing recorded.
    v->BtPreparer()->Cliquer();
    QString m;
    ASSERT_EQ(v->TabJournaux()->NbLignes(), 1);
    // The empty string in column 0 takes the journal's tick off, through the table's own handler
    // for an edited cell.
    EXPECT_TRUE(v->TabJournaux()->OnEcrireCellule(v->TabJournaux(), 0, 0, QString(), m));
    v->BtTransferer()->Cliquer();
    EXPECT_EQ(b.Derniere(), u"Cochez au moins un journal.");
    EXPECT_TRUE(TxTransfertsCompta::Historique().isEmpty());
}

// A refresh that comes while the question is open (the folder written into
// the options is a data change) waits for the answer: the screen behind
// keeps what is being confirmed.
TEST_F(EcranTransfert, LaQuestionOuverteGardeLEcranDerriere)
{
    TxBoitesTransfert b;
    TxVueTransfertCompta* v = PrepareVersEcr();
    ASSERT_TRUE(v->Prepare());
    const QString prepare = v->EtiEtat()->Texte();
    QStringList derriere;
    // The refresh is asked for from inside the open question, then the label is read at once to
    // see whether it moved.
    b.Pendant = [&] {
        v->Rafraichir();
        derriere << v->EtiEtat()->Texte();
    };
    b.Repondre(mrNo);
    v->BtTransferer()->Cliquer();
    // Pendant runs once per box, so one reading also proves that a single box opened.
    ASSERT_EQ(derriere.size(), 1) << b.Boites.join(u'/').toStdString();
    EXPECT_EQ(derriere[0], prepare);
    EXPECT_TRUE(TxTransfertsCompta::Historique().isEmpty());
    // Answered: the refresh asked meanwhile is done.
    EXPECT_FALSE(v->Prepare());
}

// A transfer never comes back: its question opens on « Non », and Enter
// pressed at once answers it; nothing leaves.
TEST_F(EcranTransfert, EntreeSurLaQuestionDuTransfertNeTransferePas)
{
    TxBoitesTransfert b;
    TxVueTransfertCompta* v = PrepareVersEcr();
    ASSERT_TRUE(v->Prepare());
    QString focus;
    int tag = -1;
    // Replaces b's handler to show the question for real and press a key in it, since the usual
    // one answers without any focus. Nothing has to be restored: b's destructor clears the hook.
    SurMontrerModal = [&](QDialog* d) {
        auto* f = qobject_cast<TxFenetreDialogue*>(d);
        d->show();
        // The dialog has to be the active window and its events handled before a button can hold
        // the focus.
        d->activateWindow();
        QCoreApplication::processEvents();
        tag = f ? f->Tag() : -1;
        if (auto* bouton = qobject_cast<TZov_Bouton*>(QApplication::focusWidget()))
            focus = bouton->Libelle();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
        const int r = d->result();
        d->hide();
        return r;
    };
    v->BtTransferer()->Cliquer();
    EXPECT_EQ(tag, int(mrNo));
    EXPECT_EQ(focus, QStringLiteral("Non"));
    EXPECT_TRUE(TxTransfertsCompta::Historique().isEmpty());
    EXPECT_TRUE(QDir(Chemin("ecr")).entryList(QDir::Files).isEmpty());
}

TEST_F(EcranTransfert, LeDossierDemandeSeGardeEtLesFichiersSeRetelechargent)
{
    DefinirHorlogeTransfert([] { return J(2025, 1, 31); });
    // This folder is named in the options but never created, which makes the transfer ask for
    // another.
    const QString disparu = Chemin("disparu");
    Options([&disparu](TxOptionsComptables& o) {
        o.FormatFichiers = QStringLiteral("ECR");
        o.DossierEcr = disparu;
    });
    Document(TxPieceTest{.Date = J(2025, 1, 11)});
    TxBoitesTransfert b;
    TxVueTransfertCompta* v = Ouvrir();
    b.Reponse = Chemin("ecr");
    QDir().mkpath(b.Reponse);
    v->BtPreparer()->Cliquer();
    b.Repondre(mrYes); // the transfer
    b.Repondre(mrNo);  // open the folder
    v->BtTransferer()->Cliquer();
    ASSERT_EQ(b.Questions.size(), 1) << v->EtiEtat()->Texte().toStdString() << b.Boites.join(u'/').toStdString();
    EXPECT_EQ(b.Questions[0], u"Le dossier de la comptabilité, où elle lit ses journaux d'import ECR");
    EXPECT_FALSE(QFileInfo::exists(disparu));
    EXPECT_EQ(TxComptabilite::Lire().DossierEcr, b.Reponse);
    ASSERT_EQ(TxTransfertsCompta::Historique().size(), 1);
    // The ECR journal, beside the closures file that goes with every sending.
    EXPECT_EQ(QDir(b.Reponse).entryList({QStringLiteral("ECR*")}, QDir::Files).size(), 1) << b.Boites.join(u'/').toStdString();
    EXPECT_EQ(QDir(b.Reponse).entryList({QStringLiteral("Clotures-reglements-*.csv")}, QDir::Files).size(), 1);
    EXPECT_TRUE(v->EtiDernier()->Texte().startsWith(u"Dernier transfert le "));

    // Written again: asked every time, the danger question first, the option untouched.
    ASSERT_EQ(v->TabHistorique()->NbLignes(), 1);
    v->TabHistorique()->AllerA(0, 0, false);
    b.Reponse = Chemin("copie");
    QDir().mkpath(b.Reponse);
    // Only Boites is emptied, so its indexes start again at 0, while Questions keeps the first one
    // and must reach 2.
    b.Boites.clear();
    b.Repondre(mrYes);
    b.Repondre(mrNo);
    v->BtRetelecharger()->Cliquer();
    EXPECT_EQ(b.Questions.size(), 2);
    ASSERT_EQ(b.Boites.size(), 2);
    EXPECT_TRUE(b.Boites[0].startsWith(u"Ces journaux ECR, écrits dans le dossier de la comptabilité")) << b.Boites[0].toStdString();
    // Accepts « 1 fichier écrit » or a plural from 2 up, 10 and more through the second branch; «
    // 0 fichiers » and « 1 fichiers » do not match.
    EXPECT_TRUE(b.Boites[1].contains(QRegularExpression(QStringLiteral("^(1 fichier écrit|([2-9]|[1-9][0-9]+) fichiers écrits) dans "))))
        << b.Boites[1].toStdString();
    // The copy's folder serves this once; the options keep the one chosen for the transfers.
    EXPECT_EQ(TxComptabilite::Lire().DossierEcr, Chemin("ecr"));
    EXPECT_FALSE(QDir(b.Reponse).entryList(QDir::Files).isEmpty());
}

// The archive of a year closed since the last transfer leaves with this one,
// beside the journals' files and byte for byte as stored, and the last box
// says so; the next transfer does not carry it again.
TEST_F(EcranTransfert, LArchiveDUneAnneeClosePartAvecLeTransfert)
{
    DefinirHorlogeTransfert([] { return J(2025, 2, 10); });
    const QString dossier = Chemin("comptable");
    QDir().mkpath(dossier);
    Options([&dossier](TxOptionsComptables& o) {
        o.FormatFichiers = QStringLiteral("FEC");
        o.DossierFec = dossier;
    });
    TxReglementEcrit r;
    r.IdTiers = Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"), {}, 0);
    r.Date = J(2024, 6, 3);
    ReglementEcrit(r);
    ASSERT_EQ(TxClotures::Rattraper(J(2025, 2, 1)), 1);
    const QString stockee = Connexion().ScalaireChaine(QStringLiteral("SELECT FICHIER FROM ARCHIVES_REGLEMENTS"), {}, QString());
    ASSERT_FALSE(stockee.isEmpty());
    Document(TxPieceTest{.Date = J(2025, 2, 3)});
    TxBoitesTransfert b;
    TxVueTransfertCompta* v = Ouvrir();
    v->BtPreparer()->Cliquer();
    b.Repondre(mrYes); // the transfer
    b.Repondre(mrNo);  // open the folder
    v->BtTransferer()->Cliquer();
    ASSERT_EQ(TxTransfertsCompta::Historique().size(), 1) << v->EtiEtat()->Texte().toStdString();
    QFile f(QDir(dossier).filePath(QStringLiteral("Reglements-clients-2024.csv")));
    // Opened without the Text flag, so Qt converts no line endings and the comparison holds on the
    // exact bytes.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << QDir(dossier).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(f.readAll(), stockee.toUtf8());
    EXPECT_TRUE(b.Derniere().startsWith(u"L'archive Reglements-clients-2024.csv des règlements clients part avec eux, l'empreinte de "
                                        u"sa clôture en tête : que votre comptable la garde telle quelle"))
        << b.Derniere().toStdString();

    Document(TxPieceTest{.Date = J(2025, 2, 5)});
    v->BtPreparer()->Cliquer();
    b.Repondre(mrYes);
    b.Repondre(mrNo);
    v->BtTransferer()->Cliquer();
    ASSERT_EQ(TxTransfertsCompta::Historique().size(), 2);
    EXPECT_FALSE(b.Derniere().contains(u"archive")) << b.Derniere().toStdString();
    // After two transfers there is one archive but two closures files, so the archive left only
    // with the first.
    EXPECT_EQ(QDir(dossier).entryList({QStringLiteral("Reglements-clients-*.csv")}, QDir::Files).size(), 1);
    // The closures' heads leave with each of them.
    EXPECT_EQ(QDir(dossier).entryList({QStringLiteral("Clotures-reglements-*.csv")}, QDir::Files).size(), 2)
        << QDir(dossier).entryList(QDir::Files).join(u' ').toStdString();
}

TEST_F(EcranTransfert, LesFichiersDuComptableEcritsDeuxFoisPrennentUnSuffixe)
{
    const QVector<TxFichierTransfert> f{{QStringLiteral("VE"), QStringLiteral("Ventes"), QStringLiteral("Zov_VE.txt"),
                                         QByteArray("x\r\n"), 1, Monnaie()}};
    // Each call reports one file written. The second finds Zov_VE.txt taken and writes
    // Zov_VE-2.txt beside it.
    EXPECT_EQ(EcrireFichiersTransfert(f, FDossier.path()), 1);
    EXPECT_EQ(EcrireFichiersTransfert(f, FDossier.path()), 1);
    EXPECT_TRUE(QFile::exists(Chemin("Zov_VE-2.txt")));
}

// ----- In the running main window ------------------------------------------------------------

// The view of that class, in a tab of the main window or in a window of its own.
template <class V>
V* VueOuverte()
{
    // A top-level widget can be the view itself or contain it; hidden views are passed over, and
    // nullptr comes back when none is found visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<V*>(w) ? qobject_cast<V*>(w) : w->findChild<V*>())
            if (v->isVisible()) {
                // A screen in a window of its own loads when its window becomes active.
                QApplication::setActiveWindow(v->window());
                QCoreApplication::processEvents();
                return v;
            }
    return nullptr;
}

// Adds the running main window to the fixture. Start and stop mirror each other: the environment
// is built before the shell and outlives it, and the base fixture is the first up and the last
// down.
class TransfertFenetre : public EcranTransfert {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        EcranTransfert::SetUp();
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        // The modal handler is kept aside and put back around the environment's constructor, so
        // whatever that sets does not stay.
        auto reponses = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        SurMontrerModal = reponses;
        InstallerEcransBanque();
        // A failure here is fatal, and GoogleTest then skips the test's body instead of running it
        // without a shell.
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        FShell.reset();
        // Objects handed to deleteLater are deleted now, while the environment still exists, and
        // not after it has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        ForcerZoneDeTravail(QRect());
        EcranTransfert::TearDown();
    }
};

TEST_F(TransfertFenetre, LesOptionsPuisLeTransfertDuMoisJusquAuDossier)
{
    DefinirHorlogeTransfert([] { return J(2025, 1, 31); });
    // The wording is changed before the invoice is made; [Numéro] must give way to the invoice's
    // number, which the file's text is checked for.
    Libelles([](TxLibellesEcritures& l) { l.Debuts[leFacture] = QStringLiteral("Facture [Numéro] atelier"); });
    const QString numero = Numero(Document(TxPieceTest{.Date = J(2025, 1, 11)}));
    TxBoitesTransfert b;

    FShell->Ouvrir(QStringLiteral("PARAM.COMPTABILITE"));
    auto* options = VueOuverte<TxVueComptabilite>();
    ASSERT_TRUE(options);
    // The journal code is changed through the options screen, so VT in the file name, in its lines
    // and in the history shows that the saved option reaches the transfer.
    options->ChJournalVentes()->SetTexte(QStringLiteral("VT"));
    options->findChild<TZov_Bouton*>(QStringLiteral("Enregistrer"))->Cliquer();
    EXPECT_EQ(b.Derniere(), u"Options comptables enregistrées.");

    FShell->Ouvrir(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
    auto* v = VueOuverte<TxVueTransfertCompta>();
    ASSERT_TRUE(v);
    b.Reponse = Chemin("comptable");
    QDir().mkpath(b.Reponse);
    v->BtPreparer()->Cliquer();
    ASSERT_TRUE(v->BtTransferer()->isEnabled()) << v->EtiEtat()->Texte().toStdString();
    b.Repondre(mrYes);
    b.Repondre(mrYes);
    v->BtTransferer()->Cliquer();
    EXPECT_EQ(b.Ouverts, QStringList{b.Reponse}) << b.Boites.join(u'/').toStdString();
    const QStringList fichiers = QDir(b.Reponse).entryList({QStringLiteral("*VT*")}, QDir::Files);
    ASSERT_EQ(fichiers.size(), 1) << QDir(b.Reponse).entryList().join(u' ').toStdString();
    // The file is decoded by the iconv command and not by Qt, an independent reading of its
    // encoding; the command must be installed on the machine.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-8859-15"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), QDir(b.Reponse).filePath(fichiers[0])});
    ASSERT_TRUE(iconv.waitForFinished());
    const QString texte = QString::fromUtf8(iconv.readAllStandardOutput());
    // The line break in front makes VT the first column of a line that has another before it.
    EXPECT_TRUE(texte.contains(QStringLiteral("\nVT\tVentes\t"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Facture ") + numero + QStringLiteral(" atelier"))) << texte.toStdString();
    ASSERT_EQ(v->TabHistorique()->NbLignes(), 1);
    EXPECT_EQ(v->LireHistorique(0, 2), u"VT");

    FShell->Ouvrir(QStringLiteral("PARAM.COMPTABILITE"));
    FShell->Ouvrir(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
    v = VueOuverte<TxVueTransfertCompta>();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->EtiDernier()->Texte().startsWith(u"Dernier transfert le ")) << v->EtiDernier()->Texte().toStdString();
}

// The folder asked at the first transfer is written into the options; that
// change comes back to the screen, which refreshes while the confirmation is
// still open. The first attempt writes its files all the same.
TEST_F(TransfertFenetre, LePremierTransfertEcritSesFichiersQuandLEcranSeRafraichitPendantLaQuestion)
{
    DefinirHorlogeTransfert([] { return J(2025, 1, 31); });
    Document(TxPieceTest{.Date = J(2025, 1, 11)});
    Document(TxPieceTest{.Date = J(2025, 1, 13)});
    // The card payment brings a second journal, the bank's, beside the sales.
    Reglement("120", QStringLiteral("CB"), FBanque, J(2025, 1, 14));
    TxBoitesTransfert b;
    FShell->Ouvrir(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
    auto* v = VueOuverte<TxVueTransfertCompta>();
    ASSERT_TRUE(v);
    b.Reponse = Chemin("premier");
    QDir().mkpath(b.Reponse);
    v->BtPreparer()->Cliquer();
    ASSERT_TRUE(v->BtTransferer()->isEnabled()) << v->EtiEtat()->Texte().toStdString();
    // Counted before the transfer, because the refresh throws the preparation away.
    const int journaux = int(v->Preparation().Journaux.size());
    ASSERT_EQ(journaux, 2); // the sales, the bank
    const int ecritures = int(v->Preparation().Ecritures.size());

    // The question stays open as long as a user takes to read it.
    bool rafraichi = false;
    const auto repondre = SurMontrerModal;
    // A box waits up to 5 seconds for Prepare() to turn false, the sign that the refresh went
    // through, and then hands over to b's handler for the answer. Once that has been seen, later
    // boxes no longer wait.
    SurMontrerModal = [&, repondre](QDialog* d) {
        if (!rafraichi)
            rafraichi = Attendre([&] { return !v->Prepare(); }, 5000);
        return repondre(d);
    };
    b.Repondre(mrYes); // the transfer
    b.Repondre(mrNo);  // open the folder
    v->BtTransferer()->Cliquer();
    EXPECT_TRUE(rafraichi);
    EXPECT_EQ(b.Questions.size(), 1);
    ASSERT_EQ(TxTransfertsCompta::Historique().size(), 1) << b.Boites.join(u'/').toStdString();
    // The journals, and the closures file that leaves with the first sending too.
    EXPECT_EQ(QDir(b.Reponse).entryList({QStringLiteral("Clotures-reglements-*.csv")}, QDir::Files).size(), 1);
    const QStringList fichiers = QDir(b.Reponse).entryList({QStringLiteral("Zov_*")}, QDir::Files);
    ASSERT_EQ(fichiers.size(), journaux) << b.Boites.join(u'/').toStdString();
    int lues = 0;
    QSet<QString> numeros;
    for (const QString& nom : fichiers) {
        QFile f(QDir(b.Reponse).filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QStringList& l : VerifierFec(f.readAll())) {
            ++lues;
            // An entry spans several lines and its number may recur in another journal; the pair
            // of columns 0 and 2 counts each entry once.
            numeros << l[0] + u'/' + l[2];
        }
    }
    // Without a line read, the checks inside the loop would prove nothing.
    EXPECT_GT(lues, 0);
    EXPECT_EQ(numeros.size(), ecritures);
    EXPECT_FALSE(b.Boites.join(u'/').contains(u"Rien à transférer")) << b.Boites.join(u'/').toStdString();
}
