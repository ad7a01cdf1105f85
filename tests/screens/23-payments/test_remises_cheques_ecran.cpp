// Cheque deposits on screen: nothing waiting, the ticks and their summary,
// nothing ticked refused, a deposit made, its slip sent to the print hook
// and the payments list told; the list registered.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/payments/Remises.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/templates/Destinations.h"
#include "report/templates/Impression.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/RemisesCheques.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Controles.h"
#include "tests/support/Outils.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"
#include "ui/impression/PasserelleImpression.h"

#include <QDialog>
#include <QProcess>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the cheque deposit screen on the embedded test base, with no one at the keyboard. SetUp
// opens an administrator session, adds one bank and puts a hook in place of modal dialogs: the
// deposit dialog is submitted at once, any other box has its text kept in FBoites. Tests insert
// cheques with Cheque(), call NouvelleRemise() or drive a dialog built by CreerDialogueRemise(),
// then read the tables, FBoites and whatever their own print and change hooks caught. Tests that
// need exact totals skip when the template base already held waiting cheques.
class EcranRemises : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) {
            // A dialog holding a "Remettre" button is clicked as it opened, with the ticks it
            // starts with. A refusal raised by the click comes back through this same hook as a
            // message box, and the dialog's own result is then handed to the caller.
            if (TZov_Bouton* b = d->findChild<TZov_Bouton*>(QStringLiteral("Remettre"))) {
                b->OnClick(b);
                return d->result();
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            const auto boutons = d->findChildren<TZov_Bouton*>();
            // A lone button is a plain message and answers itself. With several buttons the answer
            // is mrCancel, so no question is ever confirmed by accident.
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrCancel);
        };
        // Counted before a test adds its own cheques, so it holds only what the template base
        // brought.
        FAttente = TxRemises::ChequesARemettre().size();
        FClient = Tiers(QStringLiteral("CRM"));
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, IBAN) VALUES ('BRM', 'Banque des remises', "
                                                "'FR7630001007941234567890185')"));
        });
    }
    void TearDown() override
    {
        // The hooks are global and hold the fixture or a test's locals by reference, so they are
        // emptied before either can be called again.
        SurMontrerModal = nullptr;
        SurImprimer = nullptr;
        SurDonneesChangees = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // Writes a received payment straight into the table, with means '20', and returns its id. The
    // static counter runs across tests, so numbers do not repeat within a run: the first cheque is
    // RCM-1 with reference 001, the tenth RCM-10 with 0010.
    qint64 Cheque(const char* montant)
    {
        static int numero = 0;
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, "
                               "REFERENCE) VALUES (?, 'ENCAISSEMENT', ?, '2025-03-01', ?, '20', ?) RETURNING ID_REGLEMENT"),
                {QStringLiteral("RCM-%1").arg(++numero), FClient, QVariant::fromValue(M(montant)), QStringLiteral("00%1").arg(numero)},
                0);
        });
        return id;
    }
    QStringList FBoites;
    qsizetype FAttente = 0;
    int32_t FClient = 0;
};

TEST_F(EcranRemises, RienNAttend)
{
    if (FAttente > 0)
        GTEST_SKIP() << "le dossier modèle a déjà des chèques à remettre";
    // With no cheque inserted, zero means no deposit was made, and the reason must have gone
    // through a message box.
    EXPECT_EQ(NouvelleRemise(), 0);
    EXPECT_TRUE(FBoites.last().startsWith(u"Aucun chèque n'attend d'être remis : ")) << FBoites.last().toStdString();
}

TEST_F(EcranRemises, CochesEtResume)
{
    const qint64 a = Cheque("100");
    const qint64 b = Cheque("50");
    TxDialogueRemise* d = nullptr;
    // The dialog is built but not run, so the modal hook does not submit it. The unique_ptr owns
    // the window; d only points at the dialog's content and dies with it.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRemise(TxRemises::ChequesARemettre(), d));
    // Every line is unticked first, including cheques the template base may hold. That makes the
    // count below exact without skipping the test.
    for (int i = 0; i < d->FLignes.size(); ++i)
        d->EcrireCellule(i, 0, QString());
    d->Remettre();
    EXPECT_EQ(FBoites.last(), u"Rien n'est coché.");
    // Only the two new cheques are ticked, found by id since their rows are not known: 100 + 50
    // gives the 150,00 of the summary.
    for (int i = 0; i < d->FLignes.size(); ++i)
        if (d->FLignes[i].C.IdReglement == a || d->FLignes[i].C.IdReglement == b)
            d->EcrireCellule(i, 0, QStringLiteral("1"));
    EXPECT_EQ(d->Resume(), u"2 chèques cochés, 150,00 € : remis, ils sont validés et ne se modifient plus ; un chèque impayé "
                           u"s'annulera.");
    // The label must follow each tick by itself; nothing here asks for a refresh.
    EXPECT_EQ(d->FEti->Texte(), d->Resume());
}

// A dossier without a bank yet: the bank list and the refusal say where the
// first one is made.
TEST_F(EcranRemises, SansBanqueLaListeDitOuLaCreer)
{
    // Takes away the bank added by SetUp along with any from the template base.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM BANQUES")); });
    Cheque("100");
    TxDialogueRemise* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRemise(TxRemises::ChequesARemettre(), d));
    const QString ou = QStringLiteral("Aucune banque : créez-en une dans Administration ▸ Banques.");
    ASSERT_TRUE(d->FBanque->SansElement());
    f->show();
    // Dropped down for real, because the empty message and the list's width are read from the open
    // list.
    d->FBanque->Derouler();
    // Needs the list open, which the previous call must have done.
    ASSERT_TRUE(d->FBanque->EstDeroule());
    EXPECT_EQ(d->FBanque->Liste()->NbLignes(), 0);
    EXPECT_EQ(d->FBanque->Liste()->MessageVide(), ou);
    EXPECT_GE(d->FBanque->Liste()->width(), d->FBanque->Liste()->LargeurSouhaitee()) << "the sentence shows whole";
    d->FBanque->Enrouler();
    d->Remettre();
    EXPECT_EQ(FBoites.last(), ou);
    // The -1 fallback keeps a failed read from passing for zero deposits.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE"), {}, -1), 0);
    // The data layer says the same to any caller.
    EXPECT_EQ(Refus([&] { TxRemises::Remettre(DateHeure::Aujourdhui(), 0, {d->FLignes[0].C.IdReglement}, QString()); }), ou);
}

TEST_F(EcranRemises, RemettreEtImprimer)
{
    if (FAttente > 0)
        GTEST_SKIP() << "le dossier modèle a déjà des chèques à remettre";
    Cheque("100");
    Cheque("50");
    TxDemandeImpression imprime;
    // Both hooks are set before NouvelleRemise(), since the print request and the change notices
    // are sent while it runs.
    SurImprimer = [&](const TxDemandeImpression& dem) { imprime = dem; };
    QStringList annonces;
    SurDonneesChangees = [&](const QString& cle) { annonces << cle; };
    const qint64 id = NouvelleRemise();
    ASSERT_GT(id, 0) << FBoites.join(QStringLiteral(" // ")).toStdString();
    const TxRemise r = TxRemises::Lire(id);
    // The hook ticked nothing, so finding both cheques in the deposit shows that lines open
    // already ticked.
    EXPECT_EQ(r.Nb, 2);
    EXPECT_EQ(r.Montant, M("150"));
    EXPECT_EQ(imprime.TypeEdition, u"REMISE");
    EXPECT_EQ(imprime.Document, QString::number(id));
    EXPECT_TRUE(annonces.contains(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS")));
    // Deposited cheques must leave the waiting list, or they could be deposited twice.
    EXPECT_TRUE(TxRemises::ChequesARemettre().isEmpty());
    // As the dialog says: remis, ils sont validés.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REMISE = ? AND VALIDE_LE IS NULL"),
                                         {QVariant::fromValue<qlonglong>(id)}, -1),
              0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SP_VERIFIER_REGLEMENTS_CLIENTS WHERE R_ROMPUE"), {}, -1), 0);
}

TEST_F(EcranRemises, BordereauEnPdf)
{
    EXIGER_PROGRAMME("pdftotext");
    if (FAttente > 0)
        GTEST_SKIP() << "le dossier modèle a déjà des chèques à remettre";
    Cheque("100");
    Cheque("50");
    // The shipped slip template, printed to PDF by the real printing path.
    TxReglagesEssai reglages;
    // The templates come from the "editions" folder under the path given by ZOV_RACINE.
    report::InstallerModelesUsine(reglages.Modeles(), qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
    InstallerImpression();
    QByteArray pdf;
    // Stands in for the preview window: the context is rendered at once and only the PDF bytes are
    // kept.
    report::xRappelApercu = [&](const report::TxContexteEdition& c) {
        const auto document = report::RendreDocument(c, report::TxDestination(report::rdApercu));
        pdf = report::PdfEnOctets(document.get(), report::DossierImagesContexte(c));
    };
    const qint64 id = NouvelleRemise();
    // Undone before the first ASSERT, which would leave the test early with a global callback
    // still pointing at the local pdf.
    report::xRappelApercu = nullptr;
    RetirerImpression();
    ASSERT_GT(id, 0) << FBoites.join(QStringLiteral(" // ")).toStdString();
    ASSERT_TRUE(pdf.startsWith("%PDF")) << FBoites.join(QStringLiteral(" // ")).toStdString();
    QProcess p;
    // The two dashes make pdftotext read standard input and write standard output, so no temporary
    // file is needed.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-"), QStringLiteral("-")});
    p.write(pdf);
    // Ends the input; without it pdftotext would wait for more and the 30 second limit would run
    // out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    const TxRemise r = TxRemises::Lire(id);
    EXPECT_TRUE(texte.contains(QStringLiteral("Remise de chèques n° ") + r.Numero)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Nombre de chèques : 2"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("150,00"))) << texte.toStdString();
    // The IBAN is the one SetUp gave the bank, so the slip has to reach the bank's record through
    // the deposit.
    EXPECT_TRUE(texte.contains(QStringLiteral("IBAN : FR7630001007941234567890185"))) << texte.toStdString();
}

// The slip's request names the type, its titles and the deposit, nothing
// more; no deposit, or no print hook, prints nothing and says nothing.
TEST_F(EcranRemises, DemandeDuBordereau)
{
    if (FAttente > 0)
        GTEST_SKIP() << "le dossier modèle a déjà des chèques à remettre";
    Cheque("100");
    QVector<TxDemandeImpression> demandes;
    // Made while no print hook is set, so the deposit itself must not depend on printing.
    const qint64 id = NouvelleRemise();
    ASSERT_GT(id, 0) << FBoites.join(QStringLiteral(" // ")).toStdString();
    FBoites.clear();
    ImprimerRemise(id);
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(QStringLiteral(" // ")).toStdString();

    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
    // Zero and a negative id must stop before the hook, and without a message.
    for (const qint64 rien : {qint64(0), qint64(-3)})
        ImprimerRemise(rien);
    EXPECT_TRUE(demandes.isEmpty());
    EXPECT_TRUE(FBoites.isEmpty()) << FBoites.join(QStringLiteral(" // ")).toStdString();

    ImprimerRemise(id);
    ASSERT_EQ(demandes.size(), 1);
    const TxDemandeImpression& d = demandes[0];
    EXPECT_EQ(d.TypeEdition, u"REMISE");
    EXPECT_EQ(d.LibelleType, u"Remise de chèques");
    EXPECT_EQ(d.Titre, u"Bordereau de remise de chèques");
    EXPECT_EQ(d.Document, QString::number(id));
    // Any of these filled in would add a selection, a query or a mail to a request that needs only
    // the document's id.
    for (const QString& vide : {d.Selection, d.Table, d.Sql, d.Criteres, d.OrdreSql, d.CodeCourant, d.NomsEnClair,
                                d.Courriel, d.Modele})
        EXPECT_TRUE(vide.isEmpty()) << vide.toStdString();
    EXPECT_TRUE(d.Valeurs.isEmpty());

    // Gone (deleted on another workstation): said, not printed.
    ImprimerRemise(id + 1000);
    EXPECT_EQ(demandes.size(), 1);
    EXPECT_EQ(FBoites.join(QStringLiteral(" // ")), u"L'impression de la remise n'a pas abouti : cette remise n'existe plus.");
}

TEST_F(EcranRemises, Inscrite)
{
    InstallerEcransPaiements();
    // The registry gives back a factory. Called with no parent, it makes a view that nothing else
    // owns, hence the delete below.
    auto* v = TxRegistreVues::Classe(QStringLiteral("FINANCIER.REMISES_CHEQUES"))(nullptr);
    EXPECT_NE(dynamic_cast<TxVueRemisesCheques*>(v), nullptr);
    delete v;
}

} // namespace
