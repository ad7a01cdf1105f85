// The invoice list in the running main window: Ctrl+5, "Nouveau" opens the
// editor, a customer and a line saved with Ctrl+S, the list shows it, its
// row reopens it, "Valider" freezes it, "Imprimer" prints it to a PDF that
// qpdf accepts and whose text holds the number and the customer.
#include "data/documents/ChargementPiece.h"
#include "data/lists/LectureFond.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/templates/Destinations.h"
#include "report/templates/Impression.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/22-document-lists/FacturesPeriodiques.h"
#include "screens/22-document-lists/Periodicites.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "screens/22-document-lists/Transferts.h"
#include "tests/support/Texte.h"
#include "ui/foundation/ListeDeroulante.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Controles.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/MenuImprimer.h"
#include "ui/forms/Feuille.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Onglets.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Each test drives the real main window over its own dossier. The shell works on the environment,
// so it is created after it and released before it.
class ListesBoutEnBout : public ::testing::Test, protected DossierEditeur {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        // An embedded database, with LectureFondActive turned off: the tests read row counts
        // straight after an activation, without waiting.
        Preparer(ModeBase::Embarque);
        LectureFondActive = false;
        // Screen and work area are imposed so that the window's size does not depend on the
        // machine running the test.
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        // The environment answers boxes its own way, and puts light views
        // under the sales keys: the dossier's answers and the real lists.
        const auto boites = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        // Put back at once: building the environment has replaced the hook, and the tests count on
        // FReponses and FMessages to answer and record the boxes.
        SurMontrerModal = boites;
        InstallerEcransListesDocuments();
        ASSERT_TRUE(DemarrerShell(FShell));
        // Forms open as tabs of the shell, which is why Active can find them through VueActive
        // right after a click.
        FShell->SetFichesEnOnglet(true);
    }
    void TearDown() override
    {
        // Cleared first, as the printing test installs a function that refers to its own local
        // variables.
        report::xRappelApercu = nullptr;
        RetirerImpression();
        FShell.reset();
        // No event loop runs here, so the pending deleteLater calls are carried out by hand, while
        // the environment the views work with still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        Finir();
        ForcerZonesEcrans({});
        ForcerZoneDeTravail(QRect());
    }
    template <class V>
    V* Active() const
    {
        // Null when the active view is of another class, so each use is followed by an assertion
        // before the pointer is read.
        return qobject_cast<V*>(FShell->VueActive());
    }
};

TEST_F(ListesBoutEnBout, FactureCreeeListeeValideeImprimee)
{
    QTest::keyClick(FShell.get(), Qt::Key_5, Qt::ControlModifier);
    auto* liste = Active<TxVuePiecesVente>();
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->Cle(), U("VENTES.FACTURES"));
    EXPECT_EQ(liste->Source()->NbLignes(), 0);

    // The button's handler is called directly, with the button as its sender, as a click would do.
    liste->Bouton(U("NOUVEAU"))->OnClick(liste->Bouton(U("NOUVEAU")));
    auto* f = Active<TxVueFicheDevis>();
    ASSERT_TRUE(f) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(f->Piece().TypePiece, U("FACCLI"));
    ASSERT_TRUE(f->PrendreClient(FClient)) << FMessages.join(u'/').toStdString();
    QTest::keyClicks(f->ChFNom->Edit(), U("Garage Lenoir"));
    // Columns 0, 6, 7 and 9 take the article, the quantity, the price and the tax code. Three at
    // 12.50 make 37.50, and with 20 % tax 45.00, the total the list must show further down.
    ASSERT_TRUE(f->SaisirCellule(0, 0, U("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, 6, U("3")));
    ASSERT_TRUE(f->SaisirCellule(0, 7, U("12,50")));
    ASSERT_TRUE(f->SaisirCellule(0, 9, U("N20")));
    // Ctrl+S asks before it numbers the draft.
    FReponses = {U("Numéroter")};
    int touche = Qt::Key_S;
    // The key goes straight to the form's handler, so the result does not depend on which field
    // has the focus.
    f->TraiterTouche(touche, Qt::ControlModifier);
    ASSERT_FALSE(f->Piece().Numero.isEmpty()) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(FMessages.join(u'/').contains(U("Le numéroter maintenant, ou le garder en brouillon ?")));
    // Id and number are copied before the form is closed: f is destroyed by the next two steps and
    // must not be read after them.
    const qint64 id = f->Piece().Id;
    const QString numero = f->Piece().NumeroAffiche();
    FShell->FermerVue(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Back on the list, read again at its activation.
    QTest::keyClick(FShell.get(), Qt::Key_5, Qt::ControlModifier);
    // The pointer is fetched again after each return to the list rather than kept from the earlier
    // visit.
    liste = Active<TxVuePiecesVente>();
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->Source()->NbLignes(), 1);
    EXPECT_EQ(liste->Source()->Valeur(0, U("NUMERO")), numero);
    // Numbered but not yet validated, the invoice is provisional.
    EXPECT_EQ(liste->Source()->Valeur(0, U("ETAT_LIB")), U("Provisoire"));
    EXPECT_TRUE(liste->Source()->Valeur(0, U("TOTAL_TTC")).startsWith(U("45,00")))
        << liste->Source()->Valeur(0, U("TOTAL_TTC")).toStdString();

    // The row reopens the document with its line.
    liste->Grille()->AllerA(0);
    liste->OuvrirLigne(0);
    f = Active<TxVueFicheDevis>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Piece().Id, id);
    EXPECT_EQ(f->FeLignes->Cellule(0, 0), U("ART1"));
    FShell->FermerVue(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::keyClick(FShell.get(), Qt::Key_5, Qt::ControlModifier);
    liste = Active<TxVuePiecesVente>();
    ASSERT_TRUE(liste);
    // The toolbar acts on the current row, so the row is selected before "Valider" and again
    // before "Imprimer".
    liste->Grille()->AllerA(0);
    FReponses = {U("Oui")};
    liste->Bouton(U("VALIDER"))->OnClick(nullptr);
    EXPECT_EQ(liste->Source()->Valeur(0, U("ETAT_LIB")), U("Validé")) << FMessages.join(u'/').toStdString();
    // The label could come from the view alone; reloading the document checks that the validation
    // date was stored.
    EXPECT_FALSE(TxPiecesVente::Charger(id).ValideeLe.EstVide());

    // Printed through the gateway with the factory templates.
    TxReglagesEssai reglages;
    // The templates are read from the editions folder under ZOV_RACINE, so the variable has to be
    // set for the run.
    report::InstallerModelesUsine(reglages.Modeles(), qEnvironmentVariable("ZOV_RACINE") + U("/editions"));
    InstallerImpression();
    QByteArray pdf;
    // Stands in for the preview window: the document is rendered with the preview destination and
    // kept as PDF bytes that the test can examine.
    report::xRappelApercu = [&](const report::TxContexteEdition& c) {
        const auto document = report::RendreDocument(c, report::TxDestination(report::rdApercu));
        pdf = report::PdfEnOctets(document.get(), report::DossierImagesContexte(c));
    };
    liste->Grille()->AllerA(0);
    liste->Bouton(U("IMPRIMER"))->OnClick(nullptr);
    ASSERT_TRUE(MenuImprimerPartage());
    QMenu* menu = MenuImprimerPartage()->Menu();
    QAction* document = nullptr;
    // The entry is found by its full text, number included, which also checks that the menu was
    // built for the selected invoice.
    for (QAction* a : menu->actions())
        if (a->text() == U("Le document facture ") + numero)
            document = a;
    // Closed before the assertion, so that a failure does not leave the menu open.
    menu->hide();
    ASSERT_TRUE(document) << numero.toStdString();
    // The trigger reaches the hook above before it returns, so pdf is filled when the next line
    // reads it.
    document->trigger();
    ASSERT_TRUE(pdf.startsWith("%PDF")) << FMessages.join(u'/').toStdString();
    // The tools are required only from here on: everything up to the PDF header is checked without
    // them.
    EXIGER_PROGRAMME("qpdf");
    EXIGER_PROGRAMME("pdftotext");
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(U("facture.pdf"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(pdf);
    // Closed so that the bytes are on disk before another process opens the file.
    fichier.close();
    QProcess qpdf;
    qpdf.start(U("qpdf"), {U("--check"), chemin});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
    QProcess texte;
    // The "-" makes pdftotext write to its standard output, read below as UTF-8.
    texte.start(U("pdftotext"), {chemin, U("-")});
    ASSERT_TRUE(texte.waitForFinished(30000));
    const QString t = QString::fromUtf8(texte.readAllStandardOutput());
    EXPECT_TRUE(t.contains(numero)) << t.toStdString();
    EXPECT_TRUE(t.contains(U("Garage Lenoir"))) << t.toStdString();
}

// A periodicity made on its screen, a quote invoiced on its due date, then
// the month's delivery note turned into an invoice: both in the invoices.
TEST_F(ListesBoutEnBout, PeriodiciteFacturePeriodiqueEtTransfert)
{
    // Answers the numbering year question with 0, so that neither run stops on it.
    SurConfirmerAnneeNumerotation = [](const QString&, DateHeure) { return 0; };
    FShell->Ouvrir(U("PARAM.PERIODICITES"));
    auto* periodicites = Active<TxVuePeriodicites>();
    ASSERT_TRUE(periodicites);
    periodicites->Bouton(U("NOUVEAU"))->OnClick(periodicites->Bouton(U("NOUVEAU")));
    auto* fiche = Active<TxVueFichePeriodicite>();
    ASSERT_TRUE(fiche) << FMessages.join(u'/').toStdString();
    fiche->LsFamille()->ChoisirCode(U("MOIS"));
    // The selection handler is called by hand after the code is set, so the form reacts as it does
    // to a user's pick.
    fiche->LsFamille()->OnSelection(fiche->LsFamille());
    fiche->ChCode()->SetTexte(U("MENS"));
    ASSERT_TRUE(fiche->Enregistrer()) << FMessages.join(u'/').toStdString();
    FShell->FermerVue(fiche);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TxPieceVente devis = PourClient("DEVCLI");
    devis.Lignes = {Ligne("ART1", 1, "40", 1)};
    devis.Periodicite = U("MENS");
    // Due today, the quote is already within reach of the search below.
    devis.PeriodeProchaine = DateHeure::Aujourdhui();
    TxPiecesVente::EnregistrerValide(devis);

    FShell->Ouvrir(U("VENTES.PERIODIQUES"));
    auto* periodiques = Active<TxVueFacturesPeriodiques>();
    ASSERT_TRUE(periodiques);
    periodiques->BoutonChercher()->OnClick(periodiques->BoutonChercher());
    ASSERT_EQ(periodiques->Lignes().size(), 1);
    // The answers are used in order: "Oui" starts the run, "OK" closes the box that ends it.
    FReponses = {U("Oui"), U("OK")};
    periodiques->BoutonGenerer()->OnClick(periodiques->BoutonGenerer());
    // After a success Resultat holds the invoice number, looked up in the list at the end. After a
    // refusal it explains it, hence its use as the assertion's message.
    const QString periodique = periodiques->Lignes()[0].Resultat;
    ASSERT_GT(periodiques->Lignes()[0].IdPiece, 0) << periodique.toStdString();
    periodiques->BoutonChercher()->OnClick(periodiques->BoutonChercher());
    // Once invoiced, the quote is no longer due: a second search on the same day must not offer it
    // again.
    EXPECT_TRUE(periodiques->Lignes().isEmpty());

    TxPieceVente bl = PourClient("BLCLI");
    bl.Lignes = {Ligne("ART1", 2, "10", 1)};
    TxPiecesVente::EnregistrerValide(bl);
    FShell->Ouvrir(U("VENTES.TRANSFERTS"));
    auto* transferts = Active<TxVueTransferts>();
    ASSERT_TRUE(transferts);
    transferts->Origine()->ChoisirCode(U("BLCLI"));
    transferts->Origine()->OnSelection(transferts->Origine());
    transferts->BoutonChercher()->OnClick(transferts->BoutonChercher());
    ASSERT_EQ(transferts->Lignes().size(), 1);
    FReponses = {U("Oui"), U("OK")};
    transferts->BoutonTransferer()->OnClick(transferts->BoutonTransferer());
    const QString transferee = transferts->Lignes()[0].Resultat;
    // IdIssue is the document the transfer produced; it stays at zero or below if the note was
    // refused.
    ASSERT_GT(transferts->Lignes()[0].IdIssue, 0) << transferee.toStdString();

    QTest::keyClick(FShell.get(), Qt::Key_5, Qt::ControlModifier);
    auto* liste = Active<TxVuePiecesVente>();
    ASSERT_TRUE(liste);
    QStringList numeros;
    // Both numbers are looked for anywhere in the list, so its sort order does not matter.
    for (int i = 0; i < liste->Source()->NbLignes(); ++i)
        numeros << liste->Source()->Valeur(i, U("NUMERO"));
    EXPECT_TRUE(numeros.contains(periodique)) << numeros.join(u',').toStdString();
    EXPECT_TRUE(numeros.contains(transferee)) << numeros.join(u',').toStdString();
}

// Without qpdf, the integration run fails the case and names the tool.
TEST(ListesBoutEnBoutOutils, SansQpdfLIntegrationEchoue)
{
    // The printing test is run again in another process with a PATH that leads nowhere, so qpdf
    // cannot be found. Exit code 1 is what GoogleTest returns for a failed test. The filter names
    // that test in full: renaming it means changing this string too.
    QString sortie;
    EXPECT_EQ(RelancerSousIntegration(QStringLiteral("ListesBoutEnBout.FactureCreeeListeeValideeImprimee"),
                                      {QStringLiteral("PATH=/nonexistent")}, sortie),
              1)
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("outil de contrôle absent : qpdf"))) << sortie.toStdString();
}

} // namespace
