// The batch e-invoice window on its real grid: what an opening shows and
// ticks, the row texts by platform kind and action, a deposit of three
// documents with one refused by the peer, files issued into a folder, marks
// by hand, and what the shell is told afterwards.
#include "core/Connexion.h"
#include "einvoice/DepotFe.h"
#include "einvoice/FluxFacture.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Lot.h"
#include "tests/support/Texte.h"
#include "ui/lists/Fichier.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Opens the batch window through xDeposerPieces and works it from inside the FSuite answers, which
// find its controls by name and read the table through its own callbacks. Effects are then checked
// in three places: the messages shown, the stored issues read through TxFluxFactures, and
// FAnnonces, which collects the list keys announced as changed. The folder question is answered
// with the fixture's temporary folder. An answer that presses a button stays open while the
// dialogs this button raises take the answers after it, so their order in FSuite matters.
class LotFe : public EssaiFe {
protected:
    void SetUp() override
    {
        EssaiFe::SetUp();
        // Both hooks are global and capture this, which is why TearDown clears them before the
        // base class is taken down.
        SurDonneesChangees = [this](const QString& cle) { FAnnonces << cle; };
        SurDemanderDossier = [this](QWidget*, const QString&, const QString&, QString& dossier) {
            dossier = FDossier.path();
            return true;
        };
    }
    void TearDown() override
    {
        SurDonneesChangees = nullptr;
        SurDemanderDossier = nullptr;
        EssaiFe::TearDown();
    }
    static TZov_Tableau* Tab(QDialog* d) { return Ctl<TZov_Tableau>(d, "TabLot"); }
    // Asks the callback that feeds the grid, so a test sees the cell's own text. Column 0 is the
    // tick, "1" when set, and column 1 the document's number.
    static QString Cellule(QDialog* d, int l, int c) { return Tab(d)->OnLireCellule(Tab(d), l, c); }
    // The DOCUMENT column of the ticked rows.
    static QStringList Cochees(QDialog* d)
    {
        QStringList r;
        for (int l = 0; l < Tab(d)->NbLignes(); ++l)
            if (Cellule(d, l, 0) == QLatin1String("1"))
                r << Cellule(d, l, 1);
        return r;
    }
    static QStringList Documents(QDialog* d)
    {
        QStringList r;
        for (int l = 0; l < Tab(d)->NbLignes(); ++l)
            r << Cellule(d, l, 1);
        return r;
    }
    // Calls the handler directly, with no mouse event. When it returns, the dialogs it raised have
    // already been answered.
    static void Cliquer(QDialog* d, const char* nom) { Ctl<TZov_Bouton>(d, nom)->OnClick(nullptr); }
    // An id that yields no row gives an empty number, since value(0) falls back to a default row.
    QString Numero(qint64 id) { return LignesDepot({id}).value(0).Numero; }
    QStringList FAnnonces;
};

TEST_F(LotFe, LOuvertureMontreEtCocheSelonLaSelection)
{
    Plateforme("MANUEL");
    // With no selection, no current document and no candidate, the call returns false after a
    // message, and no window opens.
    EXPECT_FALSE(xDeposerPieces({}, 0, U("VENTES.FACTURES")));
    EXPECT_TRUE(Vu("Rien n'attend d'être déposé.")) << Vus().toStdString();

    const qint64 a = Facture(), b = Facture(), c = Facture();
    // Once a document of the month was issued, the month's documents are candidates.
    EmettrePourPortail(a, TxFormatFacture::ffCII);
    // One row selected: every candidate, only the current one ticked.
    QStringList tous, coches;
    QSize taille;
    FSuite = {[&](QDialog* d) {
        tous = Documents(d);
        coches = Cochees(d);
        taille = d->size();
        return int(mrCancel);
    }};
    // The selection is passed empty and b as the current document: the list is then filled with
    // the candidates and b alone is ticked. The result is false because the window was cancelled
    // with nothing done.
    EXPECT_FALSE(xDeposerPieces({}, b, U("VENTES.FACTURES")));
    EXPECT_EQ(taille, QSize(1060, 660));
    EXPECT_EQ(tous.size(), 3);
    EXPECT_EQ(coches, QStringList{Numero(b)});
    // Two selected: only those, both ticked.
    FSuite = {[&](QDialog* d) {
        tous = Documents(d);
        coches = Cochees(d);
        return int(mrCancel);
    }};
    xDeposerPieces({a, c}, c, U("VENTES.FACTURES"));
    EXPECT_EQ(tous, (QStringList{Numero(a), Numero(c)}));
    EXPECT_EQ(coches, tous);

    // All deposited already: no window.
    for (qint64 id : {a, c}) {
        // A document has to be issued before it can be marked as deposited; c had not been issued
        // until now.
        EmettrePourPortail(id, TxFormatFacture::ffCII);
        MarquerDeposee(id, DateHeure::Depuis(2026, 3, 21));
    }
    FVus.clear();
    // No answer is waiting in FSuite here: the call must end with the message alone.
    EXPECT_FALSE(xDeposerPieces({a, c}, 0, U("VENTES.FACTURES")));
    EXPECT_TRUE(Vu("Rien à déposer : 2 documents déjà déposés.")) << Vus().toStdString();
}

TEST_F(LotFe, LesTextesSuiventLaPlateformeEtLAction)
{
    const qint64 emettre = Facture();
    const qint64 envoyer = Facture();
    // Issued for the platform but not sent, so all that is left is the sending. With the untouched
    // document and the one issued by hand, this gives the three states the table below relies on.
    TxFluxFactures::Emettre(envoyer, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
    const qint64 marquer = Facture();
    TxFluxFactures::Emettre(marquer, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    struct Cas {
        const char* Plateforme;
        bool ALaMain;
        qint64 Id;
        const char* Action;
    };
    // The text depends on both the document's state and the platform: the same unissued document
    // is "remise à SUPER PDP" in the first case and only issued for the portal in the second.
    const Cas cas[] = {
        {"SUPERPDP", false, emettre, "Validée, émise et remise à SUPER PDP"},
        {"MANUEL", false, emettre, "Validée et émise pour le portail de la plateforme"},
        {"SUPERPDP", false, envoyer, "Remise à SUPER PDP"},
        {"MANUEL", false, marquer, "À marquer déposée, une fois déposée sur le portail de la plateforme"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Action);
        Plateforme(c.Plateforme, c.ALaMain);
        TxFenetreLot lot;
        // The window is prepared directly and never run, so the text can be read without a modal
        // loop or an answer in FSuite.
        lot.Preparer(LignesDepot({c.Id}), {}, {}, false);
        ASSERT_EQ(lot.Lignes().size(), 1);
        EXPECT_EQ(lot.TexteAction(lot.Lignes()[0]), U(c.Action));
    }
    // By hand, the main button issues into a folder; Factur-X is not offered without its hook.
    Plateforme("MANUEL");
    QString principal, tete;
    QStringList formats;
    FSuite = {[&](QDialog* d) {
        principal = Ctl<TZov_Bouton>(d, "BtnPrincipal")->Libelle();
        tete = Ctl<TZov_Etiquette>(d, "EtiTete")->Texte();
        auto* l = Ctl<TZov_ListeDeroulante>(d, "LsFormat");
        // The first entry on offer and the selected value are both kept; two times "CII" shows
        // that Factur-X is neither first in the list nor chosen by default.
        formats << l->Element(0).Code << l->Valeur();
        return int(mrCancel);
    }};
    xDeposerPieces({}, 0, U("VENTES.FACTURES"));
    EXPECT_EQ(principal, U("Émettre dans un dossier…"));
    EXPECT_EQ(formats, (QStringList{U("CII"), U("CII")}));
    EXPECT_TRUE(tete.startsWith(U("Plateforme du dossier : dépôt à la main.\r\n"))) << tete.toStdString();
    EXPECT_TRUE(tete.endsWith(U(". Double-clic : la facture électronique du document.")));
}

TEST_F(LotFe, TroisDepotsDontUnRefuse)
{
    Plateforme("SUPERPDP");
    const qint64 a = Facture(), b = Facture(), c = Facture();
    // The general answer accepts a deposit, and the one given for b's number refuses that document
    // only. As b is in the middle, c being sent shows that a refusal does not stop the batch.
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":77})");
    FService.Pair().RepondreA(("/v1.beta/invoices?external_id=" + Numero(b)).toUtf8(), 422, R"({"message":"SIRET inconnu"})");
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
    QString question;
    FSuite = {[&](QDialog* d) {
                  Cliquer(d, "BtnPrincipal");
                  return int(mrCancel);
              },
              Voir([&](QDialog* d) { question = Textes(d); }, "Oui"), Clic("OK")};
    // True although one deposit failed and the window was closed with mrCancel: the result says
    // that something changed, not how the window was left.
    EXPECT_TRUE(xDeposerPieces({a, b, c}, 0, U("VENTES.FACTURES")));
    EXPECT_TRUE(question.contains(U("3 documents seront déposés à SUPER PDP : ils ne se modifieront plus."))) << question.toStdString();
    EXPECT_TRUE(Vu("2 documents remis à SUPER PDP sur 3.")) << Vus().toStdString();
    EXPECT_TRUE(Vu("Ce qui n'est pas parti :"));
    EXPECT_TRUE(TxFluxFactures::Dernier(a).EstEnvoye());
    EXPECT_FALSE(TxFluxFactures::Dernier(b).EstEnvoye());
    EXPECT_TRUE(TxFluxFactures::Dernier(c).EstEnvoye());
    // The whole list is compared, so each key is announced once for the batch and in this order,
    // not once per document.
    EXPECT_EQ(FAnnonces, (QStringList{U("VENTES.FACTURE_ELECTRONIQUE"), U("VENTES.FACTURES"), U("VENTES.AVOIRS"),
                                      U("FINANCIER.REGLEMENTS_CLIENTS")}));
}

TEST_F(LotFe, ALaMainLesFichiersSEmettentDansUnDossierPuisSeMarquent)
{
    Plateforme("MANUEL");
    const qint64 a = Facture(), b = Facture();
    // b was issued for the portal already: written again, not issued twice.
    const int32_t fluxB = EmettrePourPortail(b, TxFormatFacture::ffCII);
    const QString nomB = TxFluxFactures::NomExport(TxFluxFactures::Lire(fluxB));
    {
        // A file of the same name is planted in the folder first. The comparison of bytes further
        // down then proves that it was replaced, not kept or written under another name.
        QFile ancien(FDossier.filePath(nomB));
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
    }
    FSuite = {[&](QDialog* d) {
                  // Nothing is selected and there is no current document, so the rows are ticked
                  // with this button before the issue; the two files written confirm that both
                  // were taken.
                  Cliquer(d, "BtnTout");
                  Cliquer(d, "BtnPrincipal");
                  return int(mrCancel);
              },
              Clic("Oui"), Clic("OK")};
    EXPECT_TRUE(xDeposerPieces({}, 0, U("VENTES.FACTURES")));
    EXPECT_TRUE(Vu(U("2 fichiers enregistrés dans ") + FDossier.path() + U("."))) << Vus().toStdString();
    // Still a single issue for b: its stored file was written out again and no second record was
    // created.
    EXPECT_EQ(TxFluxFactures::DuDocument(b).size(), 1);
    QFile fb(FDossier.filePath(nomB));
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fb.readAll(), TxFluxFactures::Fichier(fluxB));
    const TxFluxFacture fluxA = TxFluxFactures::Dernier(a);
    EXPECT_TRUE(QFile::exists(FDossier.filePath(TxFluxFactures::NomExport(fluxA))));

    // Both marked in one confirmation; the next opening has nothing to do.
    FVus.clear();
    // No "BtnTout" this time: a selection of two rows opens with both ticked, and the button would
    // untick them.
    FSuite = {[&](QDialog* d) {
                  Cliquer(d, "BtnMarquer");
                  return int(mrCancel);
              },
              Clic("Oui"), Clic("OK")};
    EXPECT_TRUE(xDeposerPieces({a, b}, 0, U("VENTES.FACTURES")));
    EXPECT_TRUE(Vu("Marquer 2 documents déposés sur le portail de la plateforme ?")) << Vus().toStdString();
    EXPECT_TRUE(Vu("2 marqués sur 2."));
    FVus.clear();
    EXPECT_FALSE(xDeposerPieces({a, b}, 0, U("VENTES.FACTURES")));
    EXPECT_TRUE(Vu("Rien à déposer : 2 documents déjà déposés."));
}

TEST_F(LotFe, UneLigneQuiNePartPasResteFigee)
{
    Plateforme("MANUEL");
    const qint64 bonne = Facture();
    // A French business customer without its SIREN: its invoice cannot leave.
    TxPieceVente p = Nouvelle("FACCLI", Client("MARTIN", "ENTREPRISE", 1, "", "", "FR", nullptr));
    p.Lignes = {Ligne(FPneu, 1, "40.00", "T20", "Pce")};
    const qint64 bloquee = Valider(p);
    ASSERT_FALSE(LignesDepot({bloquee}).value(0).Cochable());
    QString tete, message;
    TColor couleur = 0;
    // Both flags, like the colour, start at the opposite of what is expected or at a neutral
    // value, so the test fails if the window never opens and the answer never runs.
    bool figee = false, ecrite = true;
    QStringList coches, avant;
    FSuite = {[&](QDialog* d) {
        auto* t = Tab(d);
        int ligne = -1;
        for (int l = 0; l < t->NbLignes(); ++l)
            if (Cellule(d, l, 1) == Numero(bloquee))
                ligne = l;
        figee = t->OnCelluleFigee(t, ligne, 0);
        // Tries to tick the blocked row as the grid would. The callback must return false and put
        // the reason in message, the same text as the row's Bloque.
        ecrite = t->OnEcrireCellule(t, ligne, 0, U("1"), message);
        t->OnCouleurLigne(t, ligne, couleur);
        // Read before "BtnTout" is pressed; the two lists tell the ticks set at the opening from
        // those left afterwards.
        avant = Cochees(d);
        Cliquer(d, "BtnTout");
        coches = Cochees(d);
        tete = Ctl<TZov_Etiquette>(d, "EtiTete")->Texte();
        return int(mrCancel);
    }};
    xDeposerPieces({bonne, bloquee}, 0, U("VENTES.FACTURES"));
    EXPECT_TRUE(figee);
    EXPECT_FALSE(ecrite);
    EXPECT_EQ(message, LignesDepot({bloquee}).value(0).Bloque);
    EXPECT_EQ(couleur, Couleurs().Alerte);
    // Every tickable row ticked by the selection, so "Tout cocher" unticks all.
    EXPECT_EQ(avant, QStringList{Numero(bonne)});
    EXPECT_TRUE(coches.isEmpty());
    EXPECT_TRUE(tete.contains(U("1 à faire, 1 qui ne partent pas"))) << tete.toStdString();
    // Nothing was issued, sent or marked, so no list may be told to reload.
    EXPECT_TRUE(FAnnonces.isEmpty());
}

// A double click on a ready row, on its document's text, opens that
// invoice's window, as on a row that cannot leave.
TEST_F(LotFe, UnDoubleClicSurUneLignePreteOuvreSaFacture)
{
    Plateforme("MANUEL");
    const qint64 prete = Facture();
    ASSERT_TRUE(LignesDepot({prete}).value(0).Cochable());
    QStringList ouvertes;
    bool trouvee = false;
    FSuite = {[&](QDialog* d) {
                  auto* t = Tab(d);
                  int y = -1, x = -1;
                  // Looks for the first pixel below the header that belongs to row 0, then goes 4
                  // further down to be inside the row and not on its edge. This keeps the test
                  // free of fixed row heights.
                  for (int k = t->HEnTete(); k < t->height() && y < 0; ++k)
                      if (t->LigneSous(k) == 0)
                          y = k + 4;
                  // The same search across the width for the DOCUMENT column, with 20 pixels added
                  // so that the click falls on the text.
                  for (int k = 0; k < t->width() && x < 0; ++k)
                      if (t->ColonneSous(k) == 1)
                          x = k + 20;
                  trouvee = x >= 0 && y >= 0 && Cellule(d, 0, 1) == Numero(prete);
                  // Real mouse events this time, unlike Cliquer, because the point is which cell
                  // the grid finds under the pointer.
                  QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(x, y));
                  QTest::mouseDClick(t, Qt::LeftButton, {}, QPoint(x, y));
                  return int(mrCancel);
              },
              [&](QDialog* d) {
                  ouvertes << d->windowTitle();
                  return int(mrCancel);
              }};
    xDeposerPieces({prete}, 0, U("VENTES.FACTURES"));
    EXPECT_TRUE(trouvee);
    // Checked before first() is called, which needs a list that is not empty; it also rules out a
    // double click that opens no invoice window.
    ASSERT_EQ(ouvertes.size(), 1) << Vus().toStdString();
    EXPECT_TRUE(ouvertes.first().contains(Numero(prete))) << ouvertes.first().toStdString();
}

} // namespace
