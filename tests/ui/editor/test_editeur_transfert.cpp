// Moving a document on from the editor: the "Transférer" button and its
// menu, the transfer core (older drafts, settling), the line-by-line dialog
// and the received lines of a supplier invoice, on an embedded dossier.
#include "data/documents/ChargementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/SoldePiece.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/editor/IntegrerReceptions.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/Transformation.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QAction>
#include <QMenu>

using namespace zov;
using namespace zov::test;

namespace {

// Clicks the entry with that caption in the transfer menu the editor opened.
bool CliquerMenuTransfert(const QString& libelle)
{
    // The caption is compared in full, accents and brackets included, so a reworded menu entry
    // makes the helper return false and the caller's ASSERT_TRUE stop the test.
    for (QAction* a : MenuTransfert().Menu()->actions())
        if (a->text() == libelle) {
            // trigger() runs the entry's handler at once but, unlike a mouse click, does not
            // dismiss the popup, so the menu is closed by hand before returning.
            a->trigger();
            MenuTransfert().Menu()->close();
            return true;
        }
    return false;
}

// One request to open a form, as the SurOuvrirFiche hook receives it. Enreg holds either the id of
// a stored document written as text, or the key of a document parked in memory and not yet saved;
// EstPieceEnAttente tells the two apart.
struct Ouverture {
    QString Vue, Enreg, Droit;
};

// Records requests to open a form instead of carrying them out. A test can therefore check what a
// transfer asked for, and then open it itself when it needs the resulting document.
class Transfert : public EditeurEmbarque {
protected:
    QVector<Ouverture> FOuvertes;
    // The modal handler found at the start of the test. DansDialogue replaces the global one and
    // passes to this copy the boxes it does not handle itself, such as questions and warnings.
    std::function<int(QDialog*)> FBoites;

    void SetUp() override
    {
        // The base SetUp comes first: the copy into FBoites below must be taken once the fixture
        // is ready, or DansDialogue would fall back on whatever was there before.
        EditeurEmbarque::SetUp();
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FOuvertes.push_back({v, e, d}); };
        FBoites = SurMontrerModal;
    }
    void TearDown() override
    {
        // This hook is global and one test sets it to a fixed day; clearing it here keeps that day
        // from leaking into the tests that follow.
        AujourdhuiReceptions = nullptr;
        EditeurEmbarque::TearDown();
    }
    qint64 Numerote(TxPieceVente p) { return TxPiecesVente::EnregistrerValide(p); }
    qint64 Devis()
    {
        // Two lines, A for 2 and B for 3, both on the one article of the fixture. The quantities
        // differ so that a mix-up between lines shows in the checks.
        TxPieceVente p = PourClient("DEVCLI");
        p.Lignes = {Ligne("A", 2, "10", 1), Ligne("B", 3, "5", 2)};
        for (TxLigneVente& l : p.Lignes)
            l.IdArticle = FArticle;
        return Numerote(p);
    }
    // A numbered customer order of article lines A (4) and B (2), or A alone.
    qint64 Commande(bool deuxLignes = true, double acompte = 0)
    {
        TxPieceVente c = PourClient("CDECLI");
        c.Lignes = {Ligne("A", 4, "10", 1)};
        if (deuxLignes)
            c.Lignes << Ligne("B", 2, "5", 2);
        for (TxLigneVente& l : c.Lignes)
            l.IdArticle = FArticle;
        // The default of 0 means that no deposit is asked for; a test that needs the deposit
        // invoice as a possible target passes an amount.
        c.Acompte = Monnaie::DepuisDouble(acompte);
        return Numerote(c);
    }
    // The document built from the source for that kind, numbered.
    qint64 Enregistrer(qint64 idSource, const char* cible)
    {
        // Transformer is given no line choices, so it takes what the source offers by default: the
        // whole of a quote, or what is left of an order. Its result is not stored until Numerote
        // saves it.
        TxPieceVente d = TxPiecesVente::Transformer(idSource, QLatin1String(cible));
        return Numerote(d);
    }
    QStringList CodesDuMenu(qint64 id, bool copie)
    {
        // The view name is the quotes' one whatever the kind of document, as the tests here read
        // just the codes. These run parallel to the entries: the position of a code is the index
        // that Clic expects.
        xOuvrirMenuTransfert(id, QStringLiteral("VENTES.DEVIS"), 0, 0, copie, {});
        return MenuTransfert().Codes();
    }
    bool Cliquer(const QString& libelle) { return CliquerMenuTransfert(libelle); }
    // Opens what the last transfer parked and saves it.
    qint64 OuvrirEtEnregistrer()
    {
        // ASSERT macros return without a value and cannot be used in a function that returns an
        // id. The failure is recorded here, then 0 is returned, which callers turn into a stop
        // with ASSERT_GT.
        EXPECT_FALSE(FOuvertes.isEmpty());
        if (FOuvertes.isEmpty())
            return 0;
        // The request is taken off the list, so the next step of a chain starts from an empty one
        // and cannot open the same document twice.
        const Ouverture o = FOuvertes.takeLast();
        TxVueFicheDevis* f = Ouvrir(o.Vue, o.Enreg);
        EXPECT_TRUE(f->Enregistrer()) << FMessages.join(u'\n').toStdString();
        return f->Piece().Id;
    }
    // The dialog of the next modal showing gets this work, then that button.
    template <class D>
    void DansDialogue(std::function<void(D&)> travail, const QString& bouton)
    {
        // Installs a handler that stays in place for later showings too: if the dialog refuses its
        // button and is shown again, the work runs again. Callers that capture locals by reference
        // rely on the dialog being run before those locals go out of scope.
        SurMontrerModal = [this, travail, bouton](QDialog* q) {
            // Courant is the dialog object being run and FForm its window. Comparing the window
            // with the one shown separates the dialog under test from a message box raised while
            // it is open.
            if (D::Courant && static_cast<QDialog*>(D::Courant->FForm) == q) {
                travail(*D::Courant);
                for (TZov_Bouton* b : q->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == bouton)
                        return b->isEnabled() ? b->ModalResult() : mrNone;
                return mrCancel;
            }
            return FBoites(q);
        };
    }
};

TEST_F(Transfert, ChaineDevisCommandeLivraisonFacture)
{
    // Follows one quote through order, delivery note and invoice, using the editor's button at
    // each step. After each save the source is read back from the database, because its state
    // changes when the target is stored and not when the menu is clicked.
    const qint64 devis = Devis();
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(devis));
    QStringList changees;
    SurDonneesChangees = [&](const QString& cle) { changees << cle; };
    f->DeclencherActionSecondaire();
    ASSERT_TRUE(Cliquer(QStringLiteral("En commande client (confirmation de commande)")));
    // The click alone announces a change, once and for the source's own form, before any target
    // has been saved.
    EXPECT_EQ(changees, QStringList{QStringLiteral("VENTES.DEVIS.FICHE")});
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_EQ(FOuvertes[0].Vue, QStringLiteral("VENTES.COMMANDES.FICHE"));
    // The order is still in memory here: the key names a parked document, which Ouvrir accepts in
    // the same place as a stored id.
    EXPECT_TRUE(EstPieceEnAttente(FOuvertes[0].Enreg));
    TxVueFicheDevis* g = Ouvrir(FOuvertes[0].Vue, FOuvertes[0].Enreg);
    EXPECT_EQ(g->Piece().TypePiece, QStringLiteral("CDECLI"));
    // Article lines are counted, not all lines, so a text or blank line added by the transfer
    // would not upset the check.
    EXPECT_EQ(g->Piece().NbLignesArticle(), 2);
    ASSERT_TRUE(g->Enregistrer()) << FMessages.join(u'\n').toStdString();
    // This step opened the request by index rather than through OuvrirEtEnregistrer, so the list
    // has to be emptied by hand.
    FOuvertes.clear();
    const qint64 commande = g->Piece().Id;
    ASSERT_GT(commande, 0);
    EXPECT_EQ(TxPiecesVente::Charger(devis).Etat, QStringLiteral("TRANSFORME"));

    f = Ouvrir(QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(commande));
    f->DeclencherActionSecondaire();
    ASSERT_TRUE(Cliquer(QStringLiteral("En bon de livraison")));
    const qint64 bl = OuvrirEtEnregistrer();
    ASSERT_GT(bl, 0);
    EXPECT_EQ(TxPiecesVente::Charger(commande).Etat, QStringLiteral("TRANSFORME"));

    f = Ouvrir(QStringLiteral("VENTES.BL.FICHE"), QString::number(bl));
    f->DeclencherActionSecondaire();
    ASSERT_TRUE(Cliquer(QStringLiteral("En facture")));
    const qint64 facture = OuvrirEtEnregistrer();
    ASSERT_GT(facture, 0);
    EXPECT_EQ(TxPiecesVente::Charger(bl).Etat, QStringLiteral("TRANSFORME"));
    const TxPieceVente fa = TxPiecesVente::Charger(facture), note = TxPiecesVente::Charger(bl);
    QStringList deLaFacture, deLaNote;
    // Each line becomes text such as "A=2@" followed by an id. On the invoice the id is that of
    // the line it came from, on the note it is the line's own. Equal lists therefore prove that
    // quantities and order are kept, and that the invoice points to the delivery note rather than
    // to the order or the quote behind it.
    for (const TxLigneVente& l : fa.Lignes)
        if (l.EstArticle() && l.IdLigneOrigine > 0)
            deLaFacture << l.Reference + u'=' + QString::number(l.Quantite) + u'@' + QString::number(l.IdLigneOrigine);
    for (const TxLigneVente& l : note.Lignes)
        if (l.EstArticle())
            deLaNote << l.Reference + u'=' + QString::number(l.Quantite) + u'@' + QString::number(l.Id);
    EXPECT_EQ(deLaFacture, deLaNote);
    // Two empty lists would also be equal; the count rules that out.
    EXPECT_EQ(deLaNote.size(), 2);
}

// A quote transferred from its own editor: once the repair order it gave is
// saved, the quote's editor, still open, shows it transferred and read-only.
TEST_F(Transfert, LeDevisTransfereDepuisSonEditeurSeMontreTransfere)
{
    const qint64 devis = Devis();
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(devis));
    // Ouvrir keeps its window in FFenetre, so opening the repair order would destroy the quote's
    // editor. Moving the window out keeps f valid until the end of the test.
    const std::unique_ptr<TxFenetreEssai> fenetreDevis = std::move(FFenetre);
    ASSERT_FALSE(f->FeLignes->LectureSeule());
    // As the main window tells the open forms of a save.
    SurDonneesChangees = [f](const QString& cle) { f->DonneesChangeesAilleurs(cle); };
    f->DeclencherActionSecondaire();
    ASSERT_TRUE(Cliquer(QStringLiteral("En ordre de réparation")));
    ASSERT_EQ(FOuvertes.size(), 1);
    // Choosing the target does not yet mark the quote: the repair order could still be abandoned
    // without being saved.
    EXPECT_EQ(f->Piece().Etat, QStringLiteral("VALIDE"));
    TxVueFicheDevis* g = Ouvrir(FOuvertes[0].Vue, FOuvertes[0].Enreg);
    ASSERT_TRUE(g->Enregistrer()) << FMessages.join(u'\n').toStdString();
    // f is never reopened: the new state reaches it through DonneesChangeesAilleurs, called by the
    // hook when g is saved.
    EXPECT_EQ(f->Piece().Etat, QStringLiteral("TRANSFORME"));
    EXPECT_TRUE(SousTitreDocument(f->Piece()).startsWith(QStringLiteral("Transféré")));
    EXPECT_TRUE(f->FeLignes->LectureSeule());
    // Taking in the new state must not count as an edit by the user, or closing the form would ask
    // to save a document nobody touched.
    EXPECT_FALSE(f->Modifiee());
    // The hook holds the bare pointer f, so it is removed before the windows go. The repair
    // order's window is then destroyed here, and the quote's when its local owner leaves scope.
    SurDonneesChangees = nullptr;
    FFenetre.reset();
}

TEST_F(Transfert, EntreesDuMenu)
{
    const qint64 devis = Devis();
    Enregistrer(devis, "FACCLI"); // the quote in full
    // A quote has no remainder to use up: although the invoice took everything, the same targets
    // are offered again, FACCLI included.
    EXPECT_EQ(CodesDuMenu(devis, false),
              (QStringList{"ORCLI", "CDECLI", "BLCLI", "FACCLI", "LIGNES"}));

    TxPieceVente c = PourClient("CDECLI");
    c.Lignes = {Ligne("A", 2, "10", 1)};
    c.Lignes[0].IdArticle = FArticle;
    const qint64 commande = Numerote(c);
    Enregistrer(commande, "BLCLI"); // nothing left
    // An order does keep count. With 2 ordered and 2 delivered nothing is left for delivery or
    // invoice, and the purchase entry alone remains.
    EXPECT_EQ(CodesDuMenu(commande, false), QStringList{"ACHAT:CDEFOU"});
    // The copy entry depends on the flag and not on what is left; it comes last, which the next
    // check relies on when it reads the caption.
    EXPECT_EQ(CodesDuMenu(commande, true), (QStringList{"ACHAT:CDEFOU", "COPIE"}));
    EXPECT_EQ(MenuTransfert().Menu()->actions().last()->text(), QStringLiteral("Copier en nouveau commande"));

    // A draft, a replaced version, a blocking follow-up: nothing transfers.
    TxPieceVente b = PourClient("DEVCLI");
    b.Lignes = {Ligne("A", 1, "10", 1)};
    const qint64 brouillon = Brouillon(b);
    const qint64 ancien = Devis();
    // Making a new version leaves the old id in the database as a replaced document, and that old
    // id is the one tested.
    TxPiecesVente::NouvelleVersion(ancien);
    const qint64 bloque = Devis();
    // It is the BLOQUE_TRANSFERT flag on the follow-up state that stops the transfer; the code
    // LITIGE is just a row created for this test.
    EcrireSql(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, BLOQUE_TRANSFERT) VALUES ('LITIGE', 'Litige', TRUE)"));
    TxPiecesVente::PoserSuivi(bloque, QStringLiteral("LITIGE"), QString());
    for (qint64 id : {brouillon, ancien, bloque}) {
        // Cleared on each turn, so that the message of the previous document cannot satisfy the
        // check for this one.
        FMessages.clear();
        EXPECT_TRUE(CodesDuMenu(id, false).isEmpty()) << id;
        EXPECT_TRUE(Vu(QStringLiteral("Ce document ne se transfère pas : enregistrez-le d'abord, ou il ne reste rien "
                                      "à prendre.")))
            << id;
        // The same three documents can still be copied: a copy takes nothing from the source, so
        // neither draft state nor blocking follow-up matters.
        EXPECT_EQ(CodesDuMenu(id, true), QStringList{"COPIE"});
    }
    // Asked directly for a kind it does not offer.
    FMessages.clear();
    // The order was delivered in full above, so BLCLI is no longer among its targets. The transfer
    // checks the kind again itself and does not count on the menu having filtered it.
    EXPECT_FALSE(xTransfererVers(commande, QStringLiteral("BLCLI"), QStringLiteral("VENTES.COMMANDES")));
    EXPECT_TRUE(Vu(QStringLiteral("Ce document ne se transfère pas ainsi")));
    EXPECT_TRUE(FOuvertes.isEmpty());
}

TEST_F(Transfert, BrouillonDejaIssu)
{
    const qint64 commande = Commande();
    TxPieceVente fa = TxPiecesVente::Transformer(commande, QStringLiteral("FACCLI"));
    // An invoice built from the order but kept as a draft: this is what the transfer must find and
    // ask about before making a second document from the same lines.
    const qint64 ancien = Brouillon(fa);
    const QString numero = TxPiecesVente::Charger(commande).NumeroAffiche();

    bool apres = false;
    FReponses = {QStringLiteral("Non")};
    xOuvrirMenuTransfert(commande, QStringLiteral("VENTES.COMMANDES"), 0, 0, false, [&] { apres = true; });
    // Clic takes a position, so the code is first looked up in the list that runs parallel to the
    // menu.
    MenuTransfert().Clic(int(MenuTransfert().Codes().indexOf(QStringLiteral("BLCLI"))));
    EXPECT_TRUE(Vu(QStringLiteral("Un brouillon de transfert existe déjà pour commande ") + numero + u' ' + u':'))
        << FMessages.join(u'\n').toStdString();
    EXPECT_TRUE(Vu(QStringLiteral("• Facture brouillon du")));
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_EQ(FOuvertes[0].Vue, QStringLiteral("VENTES.FACTURES.FICHE"));
    // "Non" means going on with the existing draft: the request carries its stored id, not a
    // parked key, and opens the invoice form although a delivery note was asked for.
    EXPECT_EQ(FOuvertes[0].Enreg, QString::number(ancien));
    // The callback given to the menu is not run either, since no new transfer took place.
    EXPECT_FALSE(apres);

    // A settled line marked to unsettle stays unsettled when the question is cancelled.
    const TxPieceVente src = TxPiecesVente::Charger(commande);
    // Line B is settled first, so the next call has something to unsettle.
    TxPiecesVente::SolderLignes(commande, {src.Lignes[1].Id});
    ASSERT_TRUE(TxPiecesVente::Charger(commande).Lignes[1].Solde);
    FOuvertes.clear();
    // Each choice holds the line id, the quantity taken, then the settle and unsettle flags: here
    // 1 of A is taken and B is unsettled with nothing taken. The false returned speaks for the
    // transfer alone; the unsettling is already stored by then, as the next check shows.
    EXPECT_FALSE(xTransfererPiece(TxPiecesVente::Charger(commande), QStringLiteral("BLCLI"),
                                  {{src.Lignes[0].Id, 1, false, false}, {src.Lignes[1].Id, 0, false, true}},
                                  QStringLiteral("VENTES.COMMANDES")));
    EXPECT_FALSE(TxPiecesVente::Charger(commande).Lignes[1].Solde);
    EXPECT_TRUE(FOuvertes.isEmpty());

    // Oui: built first, then the old draft goes.
    FReponses = {QStringLiteral("Oui")};
    EXPECT_TRUE(xTransfererVers(commande, QStringLiteral("BLCLI"), QStringLiteral("VENTES.COMMANDES")));
    // The draft invoice is deleted even though the new document is of another kind: the question
    // covers whatever draft came from this order, not just one of the same kind.
    EXPECT_FALSE(TxPiecesVente::Charger(ancien).Existant);
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_EQ(FOuvertes[0].Vue, QStringLiteral("VENTES.BL.FICHE"));
}

TEST_F(Transfert, RefusDeCreerNeSupprimeRien)
{
    const qint64 commande = Commande(false);
    const qint64 ancien = Brouillon(TxPiecesVente::Transformer(commande, QStringLiteral("FACCLI")));
    // The rights are cut down after both documents are stored, as creating them may need more.
    // Delivery notes can now be viewed but not created.
    SessionAvec(false, {{QStringLiteral("VENTES.BL"), TxDroits({dVoir})}});
    FReponses = {QStringLiteral("Oui")};
    // "Oui" agrees to drop the old draft, but the new document is refused. Were the draft deleted
    // before the new document is built, the user would be left with neither.
    EXPECT_FALSE(xTransfererVers(commande, QStringLiteral("BLCLI"), QStringLiteral("VENTES.COMMANDES")));
    EXPECT_TRUE(TxPiecesVente::Charger(ancien).Existant);
    EXPECT_TRUE(FOuvertes.isEmpty());
}

TEST_F(Transfert, SolderSansRienCreer)
{
    const qint64 commande = Commande();
    const TxPieceVente src = TxPiecesVente::Charger(commande);
    // Quantity 0 with the settle flag: nothing is taken from B, its remainder is closed. The call
    // succeeds although there is no document to open, so true does not imply a request in
    // FOuvertes.
    EXPECT_TRUE(xTransfererPiece(src, QStringLiteral("BLCLI"), {{src.Lignes[1].Id, 0, true, false}},
                                 QStringLiteral("VENTES.COMMANDES")));
    EXPECT_TRUE(Vu(QStringLiteral("1 ligne soldée : son reste ne se transformera plus.")));
    EXPECT_TRUE(TxPiecesVente::Charger(commande).Lignes[1].Solde);
    EXPECT_TRUE(FOuvertes.isEmpty());
}

TEST_F(Transfert, FactureDAcompte)
{
    TxPieceVente sans = PourClient("DEVCLI");
    sans.Lignes = {Ligne("A", 1, "10", 1)};
    // The same quote twice, with the deposit of 30 as the one difference, so that a different
    // outcome can come from nothing else.
    TxPieceVente avec = sans;
    avec.Acompte = Monnaie::DepuisDouble(30);
    TxPieceVente bl = PourClient("BLCLI");
    bl.Lignes = sans.Lignes;
    // The documents are saved while the table is being filled. Each row isolates one refusal: the
    // delivery note has no deposit either, yet must be refused for its kind; the draft does ask
    // for a deposit, so its refusal can come from its state alone.
    const struct {
        qint64 Id;
        const char* Message; // empty: the deposit invoice opens
    } cas[] = {
        {Numerote(bl), "Ce document ne donne pas de facture d'acompte."},
        {Brouillon(avec), "Enregistrez d'abord le document : la facture d'acompte part de ce qui est enregistré."},
        {Numerote(sans), "Ce document ne demande pas d'acompte : indiquez l'acompte demandé dans son pied, "
                         "enregistrez, puis revenez."},
        {Numerote(avec), ""},
    };
    for (const auto& c : cas) {
        FMessages.clear();
        FOuvertes.clear();
        const bool fait = xFactureAcompte(c.Id, QStringLiteral("VENTES.DEVIS"));
        // An empty text starts with the terminating zero, so !*c.Message is true for the last row,
        // the one expected to succeed.
        EXPECT_EQ(fait, !*c.Message) << c.Message;
        if (*c.Message)
            EXPECT_TRUE(Vu(QString::fromUtf8(c.Message))) << FMessages.join(u'\n').toStdString();
        else {
            ASSERT_EQ(FOuvertes.size(), 1);
            // The deposit invoice is parked, not stored, so its kind is read from the waiting
            // document rather than from the database.
            EXPECT_EQ(PrendrePieceEnAttente(FOuvertes[0].Enreg).TypePiece, QStringLiteral("ACOCLI"));
        }
    }
    // The menu never offers it, the line-by-line choice does.
    EXPECT_FALSE(CodesDuMenu(cas[3].Id, false).contains(QStringLiteral("ACOCLI")));
    bool acompte = false;
    // Looks through the targets for the code instead of comparing the whole list, so that other
    // targets may come and go without breaking this test.
    for (const TxCodeLibelle& c : xCiblesTransfert(TxPiecesVente::Charger(cas[3].Id), true))
        acompte = acompte || c.Code == QLatin1String("ACOCLI");
    EXPECT_TRUE(acompte);
}

TEST_F(Transfert, CommanderAuxFournisseurs)
{
    // A quote is turned down before any question is asked, which is why no answer is prepared
    // here.
    EXPECT_FALSE(xCommanderAuxFournisseurs(Devis()));
    EXPECT_TRUE(Vu(QStringLiteral("Seule une commande client enregistrée se commande aux fournisseurs.")));

    TxPieceVente c = PourClient("CDECLI");
    c.Lignes = {Ligne("ART1", 3, "10", 1)};
    c.Lignes[0].IdArticle = FArticle;
    const qint64 commande = Numerote(c);
    const QString numero = TxPiecesVente::Charger(commande).NumeroAffiche();
    FReponses = {QStringLiteral("Non")};
    // A refusal by the user and a run that orders nothing both return false; the messages are what
    // tells them apart.
    EXPECT_FALSE(xCommanderAuxFournisseurs(commande));
    EXPECT_TRUE(Vu(QStringLiteral("Commander aux fournisseurs principaux ce qui manque pour la commande ") + numero
                   + QStringLiteral(" ?")));

    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    // The article has no main supplier, so even "Oui" produces no order. The line must be named to
    // the user, or the shortage would go unnoticed.
    EXPECT_FALSE(xCommanderAuxFournisseurs(commande));
    EXPECT_TRUE(Vu(QStringLiteral("Sans fournisseur principal, à commander à la main :")))
        << FMessages.join(u'\n').toStdString();
    EXPECT_TRUE(Vu(QStringLiteral("• ART1 – Ligne ART1")));

    // The text runs on from the reason to the list across a blank line, which proves that both are
    // in one box and not in two shown in turn.
    EXPECT_TRUE(Vu(QStringLiteral("Rien n'a été commandé : rien ne manque, ou aucun article n'a de fournisseur "
                                  "principal.\n\nSans fournisseur principal")));
    EXPECT_TRUE(FOuvertes.isEmpty());
}

// ----- Line by line

TEST_F(Transfert, LigneALigneDepuisUnDevis)
{
    const qint64 devis = Devis();
    Enregistrer(devis, "CDECLI");
    // The dialog object is driven without being shown. Preparer loads the source, then
    // CibleChangee sets up columns and quantities for the target; the second needs the first.
    TxDialogueTransformation d;
    d.Preparer(TxPiecesVente::Charger(devis));
    d.CibleChangee(QStringLiteral("CDECLI"));
    const auto cols = d.Colonnes();
    ASSERT_EQ(cols.size(), 6);
    EXPECT_EQ(cols[2].Largeur, 345);
    EXPECT_EQ(cols[4].Titre, QStringLiteral("Déjà commandé"));
    ASSERT_EQ(d.FLignes.size(), 2);
    EXPECT_DOUBLE_EQ(d.FLignes[0].Prise, 2); // whole, even after a transfer
    // Column 4 says 2 are already ordered and the line still offers 2: for a quote the earlier
    // transfer is shown for information and not deducted.
    EXPECT_EQ(d.LireCellule(0, 4), QStringLiteral("2"));
    QString m;
    // With a quote as source, six columns are shown and the quantity taken is in column 5. There
    // is no ceiling either: 50 is accepted on a line of 2.
    EXPECT_TRUE(d.EcrireCellule(0, 5, QStringLiteral("50"), m)) << m.toStdString();
    EXPECT_DOUBLE_EQ(d.FLignes[0].Prise, 50);
    EXPECT_TRUE(d.Explication().startsWith(QStringLiteral("2 lignes prises. Un devis se transfère")));
}

TEST_F(Transfert, LigneALigneDepuisUneCommande)
{
    // The deposit of 10 makes the deposit invoice a possible target, which the switch to ACOCLI
    // further down needs.
    const qint64 commande = Commande(true, 10);
    TxDialogueTransformation d;
    d.Preparer(TxPiecesVente::Charger(commande));
    d.CibleChangee(QStringLiteral("BLCLI"));
    // An order has two more columns than a quote, so the quantity taken moves to column 6 and the
    // settle tick is in column 7.
    EXPECT_EQ(d.Colonnes().size(), 8);
    QString m;
    // The line has 4 left and 6 is accepted: going beyond the order is allowed on a customer
    // delivery, and is reported in the explanation instead.
    ASSERT_TRUE(d.EcrireCellule(0, 6, QStringLiteral("6"), m)) << m.toStdString();
    EXPECT_TRUE(d.Explication().contains(QStringLiteral("Sur-livraison sur 1 ligne, au-delà du reste de la commande.")));
    d.CibleChangee(QStringLiteral("ACOCLI"));
    // A deposit invoice is made from an amount and not from lines, so choosing by line is switched
    // off for this target.
    EXPECT_FALSE(d.LigneALigne());
    d.CibleChangee(QStringLiteral("BLCLI"));
    // Coming back to the delivery note offers the remainder anew: the 6 typed earlier is gone and
    // the line is at 4 again.
    EXPECT_DOUBLE_EQ(d.FLignes[0].Prise, 4);

    // Numbers in either separator, blanks, empty, refusals.
    const struct {
        // A Prise of -1 marks an input that must be refused; for these rows the quantity itself is
        // not compared.
        const char* Texte;
        double Prise;
        const char* Refus;
    } cas[] = {{"1.5", 1.5, ""}, {"1,5", 1.5, ""}, {"", 0, ""}, {"abc", -1, "Un nombre est attendu."},
               {"-1", -1, "Une quantité n'est pas négative."}};
    for (const auto& k : cas) {
        m.clear();
        // Starts from 9, a value no row expects, so a cell that accepts the text without storing
        // it is caught. The empty text, for instance, must bring 9 down to 0.
        d.FLignes[1].Prise = 9;
        const bool ok = d.EcrireCellule(1, 6, QString::fromUtf8(k.Texte), m);
        EXPECT_EQ(ok, k.Prise >= 0) << k.Texte;
        if (ok)
            EXPECT_DOUBLE_EQ(d.FLignes[1].Prise, k.Prise) << k.Texte;
        // An accepted input must leave the message empty, which is why it is cleared at the start
        // of each turn.
        EXPECT_EQ(m, QString::fromUtf8(k.Refus)) << k.Texte;
    }

    // All as offered: no choices; nothing taken: refused.
    d.ToutPrendre();
    QVector<TxChoixTransformation> choix;
    QString refus;
    // True with an empty list means "transfer as offered", so the caller must test the returned
    // value and not take an empty list for a refusal.
    EXPECT_TRUE(d.Choix(choix, refus));
    EXPECT_TRUE(choix.isEmpty());
    // Column 0 is the tick of the line. With A unticked the choice differs from the offer, so it
    // is spelt out: one entry, B with its 2.
    ASSERT_TRUE(d.EcrireCellule(0, 0, QStringLiteral("0"), m));
    EXPECT_TRUE(d.Choix(choix, refus));
    ASSERT_EQ(choix.size(), 1);
    EXPECT_DOUBLE_EQ(choix[0].Quantite, 2);
    d.Rien();
    EXPECT_FALSE(d.Choix(choix, refus));
    EXPECT_EQ(refus, QStringLiteral("Prenez au moins une ligne, soldez-en une, ou dé-soldez-en une."));
    // Nothing is taken any more, but settling B is enough for the choice to be valid: its entry
    // has quantity 0 and the settle flag.
    ASSERT_TRUE(d.EcrireCellule(1, 7, QStringLiteral("1"), m));
    EXPECT_TRUE(d.Choix(choix, refus));
    ASSERT_EQ(choix.size(), 1);
    EXPECT_TRUE(choix[0].Solder);
    EXPECT_DOUBLE_EQ(choix[0].Quantite, 0);
}

TEST_F(Transfert, LigneALigneDUneCommandeFournisseur)
{
    TxPieceVente c = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("CDEFOU"));
    c.Lignes = {Ligne("A", 2, "10", 1)};
    c.Lignes[0].IdArticle = FArticle;
    const qint64 commande = Numerote(c);
    TxDialogueTransformation d;
    d.Preparer(TxPiecesVente::Charger(commande));
    d.CibleChangee(QStringLiteral("BRFOU"));
    QString m;
    // Unlike a customer delivery, a receipt cannot exceed the supplier order: 3 is refused where 2
    // are left, and the message gives the limit.
    EXPECT_FALSE(d.EcrireCellule(0, 6, QStringLiteral("3"), m));
    EXPECT_EQ(m, QStringLiteral("Il ne reste que 2 à prendre sur cette ligne."));
}

TEST_F(Transfert, LigneALigneParLeDialogue)
{
    const qint64 commande = Commande();
    // Nothing taken first: the warning, and the dialog shows again.
    int montres = 0;
    DansDialogue<TxDialogueTransformation>(
        [&](TxDialogueTransformation& d) {
            ++montres;
            EXPECT_EQ(d.FListe->Valeur(), QStringLiteral("BLCLI"));
            // A child widget is never visible while its window is hidden, so the grid is checked
            // just when the form is really on screen.
            EXPECT_TRUE(d.FTab->isVisible() || !d.FForm->isVisible());
            if (montres == 1)
                d.Rien();
            else {
                QString m;
                // Goes through the grid's own event rather than the dialog's method, so the link
                // between the two is tested as well.
                EXPECT_TRUE(d.FTab->OnEcrireCellule(d.FTab, 0, 6, QStringLiteral("1,5"), m));
            }
        },
        QStringLiteral("Transférer"));
    EXPECT_TRUE(xTransfererLigneALigne(commande, QStringLiteral("VENTES.COMMANDES")));
    // One showing refused with nothing taken, a second one accepted: fewer would mean the dialog
    // closed on the warning, more that the 1.5 was refused.
    EXPECT_EQ(montres, 2);
    EXPECT_TRUE(Vu(QStringLiteral("Prenez au moins une ligne, soldez-en une, ou dé-soldez-en une.")));
    ASSERT_EQ(FOuvertes.size(), 1);
    const TxPieceVente bl = PrendrePieceEnAttente(FOuvertes[0].Enreg);
    EXPECT_EQ(bl.TypePiece, QStringLiteral("BLCLI"));
    // Starts at 0, so a delivery note without line A fails the check instead of passing by
    // accident. The expected 1.5 is part of the 4 ordered.
    double qa = 0;
    for (const TxLigneVente& l : bl.Lignes)
        if (l.Reference == QLatin1String("A"))
            qa = l.Quantite;
    EXPECT_DOUBLE_EQ(qa, 1.5);
}

// ----- The editor's button

TEST_F(Transfert, BoutonTransferer)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    EXPECT_EQ(f->BtnSecondaire()->Libelle(), QStringLiteral("Transférer"));
    // A new quote has no stored row to start from, so the button is there but disabled.
    EXPECT_FALSE(f->BtnSecondaire()->isEnabled());
    EXPECT_TRUE(f->BtnSecondaire()->AvecMenu());

    const qint64 devis = Devis();
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(devis));
    // isVisibleTo(f) asks whether the button would show if the form did; isVisible() would depend
    // on the test window being on screen.
    EXPECT_TRUE(f->BtnSecondaire()->isVisibleTo(f));
    EXPECT_TRUE(f->BtnSecondaire()->isEnabled());
    f->ChObjet->SetTexte(QStringLiteral("Changé"));
    ASSERT_TRUE(f->Modifiee());
    // With unsaved changes the button stays usable and explains itself on click, since the
    // transfer reads the stored document and would leave out the new text.
    f->DeclencherActionSecondaire();
    EXPECT_TRUE(Vu(QStringLiteral("Enregistrez d'abord : le transfert part de ce qui est enregistré.")));

    TxPieceVente cession = TxPiecesVente::Nouvelle(QStringLiteral("CESINT"));
    cession.Objet = QStringLiteral("Pneus atelier");
    // This kind of document leads nowhere else, so its editor hides the button altogether instead
    // of disabling it.
    f = Ouvrir(QStringLiteral("VENTES.CESSIONS.FICHE"), DeposerPieceEnAttente(cession));
    EXPECT_FALSE(f->BtnSecondaire()->isVisibleTo(f));
}

// Two workstations on one dossier, embedded and on the test server.
class TransfertDeuxPostes : public EditeurParMode {
protected:
    QVector<Ouverture> FOuvertes;

    void SetUp() override
    {
        EditeurParMode::SetUp();
        // A skip declared in the base SetUp returns from that function alone. Without this test
        // the rest would go on with no dossier behind it.
        if (IsSkipped())
            return;
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FOuvertes.push_back({v, e, d}); };
    }
    bool Cliquer(const QString& libelle) { return CliquerMenuTransfert(libelle); }
};

TEST_P(TransfertDeuxPostes, DocumentSupprimeParUnAutrePoste)
{
    TxPieceVente c = PourClient("CDECLI");
    c.Lignes = {Ligne("A", 4, "10", 1)};
    const qint64 commande = TxPiecesVente::EnregistrerValide(c);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(commande));
    auto autre = AutrePoste();
    // Changed between the menu and the click: the click works from what is stored.
    f->DeclencherActionSecondaire();
    // The update runs in a transaction of the other attachment, so the editor's own connection has
    // taken no part in it and f still holds the old state.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {commande});
    });
    // The code may already exist among the follow-up states of the dossier, so it is updated or
    // inserted. What matters is that it now blocks transfers.
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO ETATS_SUIVI (CODE, LIBELLE, BLOQUE_TRANSFERT) VALUES ('ANNULE', "
                             "'Annulé', TRUE) MATCHING (CODE)"));
    ASSERT_TRUE(Cliquer(QStringLiteral("En bon de livraison")));
    EXPECT_TRUE(Vu(QStringLiteral("Ce document ne se transfère pas ainsi")));
    EXPECT_TRUE(FOuvertes.isEmpty());
    // Lines are deleted before their header, so that no line is ever left without its document.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {commande});
        autre->Executer(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {commande});
    });
    FMessages.clear();
    // The editor still shows the order it loaded. The action looks for the row again before
    // building the menu, and therefore gives a message instead of entries leading to a missing
    // document.
    f->DeclencherActionSecondaire();
    EXPECT_TRUE(Vu(QStringLiteral("Ce document n'existe plus."))) << FMessages.join(u'\n').toStdString();
    EXPECT_TRUE(MenuTransfert().Menu()->isHidden());
}

ZOV_INSTANCIER_MODES(TransfertDeuxPostes);

// ----- Received lines

class Receptions : public Transfert {
protected:
    qint64 Bon(int jour, std::initializer_list<std::pair<const char*, double>> lignes)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("BRFOU"));
        // jour is a day of May 2025; the tests use it to give receipts a date order different from
        // the order they are saved in.
        p.DatePiece = DateHeure::Depuis(2025, 5, jour);
        int ordre = 0;
        for (const auto& [ref, qte] : lignes) {
            TxLigneVente l = Ligne(ref, qte, "4", ++ordre);
            l.IdArticle = FArticle;
            p.Lignes << l;
        }
        return Numerote(p);
    }
};

TEST_F(Receptions, DeuxBonsEntrelaces)
{
    // b1 is saved first but dated the 10th, b2 second but dated the 5th, so sorting by id and
    // sorting by date give opposite results.
    const qint64 b1 = Bon(10, {{"R1", 3}}), b2 = Bon(5, {{"R2", 1}, {"R3", 2}});
    TxDialogueIntegrer d;
    // The supplier must be set before the search, which looks for that supplier's receipts within
    // the two dates.
    d.FIdFournisseur = FFournisseur;
    d.Chercher(DateHeure::Depuis(2025, 5, 1), DateHeure::Depuis(2025, 5, 31));
    ASSERT_EQ(d.FLignes.size(), 3);
    EXPECT_EQ(d.LireCellule(0, 3), QStringLiteral("R2")); // by receipt date
    EXPECT_EQ(d.LireCellule(0, 2), QStringLiteral("05/05/2025"));
    // Lines are grouped by the receipt they come from, in the order of the grid: first b2 with R2
    // for 1 and R3 for 2, then b1 with R1 for 3.
    const auto demandes = d.Demandes();
    ASSERT_EQ(demandes.size(), 2);
    EXPECT_EQ(demandes[0].IdOrigine, b2);
    ASSERT_EQ(demandes[0].Choix.size(), 2);
    EXPECT_DOUBLE_EQ(demandes[0].Choix[1].Quantite, 2);
    EXPECT_EQ(demandes[1].IdOrigine, b1);
    EXPECT_TRUE(d.Explication().startsWith(QStringLiteral("3 lignes à prendre sur 2 bons ;")));

    QString m;
    // Row 2 is R1, received for 3, and column 8 is the quantity to invoice. 4 is refused, as a
    // supplier invoice cannot take more than was received.
    EXPECT_FALSE(d.EcrireCellule(2, 8, QStringLiteral("4"), m));
    EXPECT_EQ(m, QStringLiteral("Il ne reste que 3 à facturer sur cette ligne."));
    EXPECT_TRUE(d.EcrireCellule(2, 8, QStringLiteral("0"), m));
    // Setting the quantity to 0 also clears the tick in column 0, so the two columns cannot
    // contradict each other.
    EXPECT_EQ(d.LireCellule(2, 0), QString());
    // The search starts three months back. 31 May would give 31 February, which is brought down to
    // the last day of that month, the 28th in 2025.
    EXPECT_EQ(DebutPeriodeReceptions(DateHeure::Depuis(2025, 5, 31)), DateHeure::Depuis(2025, 2, 28));
}

TEST_F(Receptions, IntegrerDansLaFacture)
{
    // The proposed period depends on the current day. Fixing it on 31 May 2025 keeps both receipts
    // inside the period whenever the test is run.
    AujourdhuiReceptions = [] { return DateHeure::Depuis(2025, 5, 31); };
    Bon(10, {{"R1", 3}});
    Bon(5, {{"R2", 1}, {"R3", 2}});
    TxPieceVente sans = TxPiecesVente::Nouvelle(QStringLiteral("FACFOU"));
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("ACHATS.FACTURES.FICHE"), DeposerPieceEnAttente(sans));
    f->ClicIntegrer();
    EXPECT_TRUE(Vu(QStringLiteral("Choisissez d'abord le fournisseur.")));

    TxPieceVente fa = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("FACFOU"));
    // One line typed by hand, to show that integration adds after the existing lines and does not
    // replace them.
    fa.Lignes = {Ligne("X", 1, "2", 1)};
    f = Ouvrir(QStringLiteral("ACHATS.FACTURES.FICHE"), DeposerPieceEnAttente(fa));
    ASSERT_TRUE(f->LnIntegrer->isVisibleTo(f));
    // "Rien" disables "Intégrer"; then everything is taken back.
    bool vuInactif = false;
    DansDialogue<TxDialogueIntegrer>(
        [&](TxDialogueIntegrer& d) {
            // The period proposed by the dialog follows from the fixed day: 31 May less three
            // months, held at the end of February.
            EXPECT_EQ(d.FDtDu->Valeur(), DateHeure::Depuis(2025, 2, 28));
            d.Rien();
            vuInactif = !d.FBtOk->isEnabled();
            // Everything must be taken again before the work returns, since DansDialogue gives
            // mrNone for a button that is still disabled.
            d.ToutPrendre();
        },
        QStringLiteral("Intégrer"));
    // Clicked through the link's own event this time, whereas the first attempt called
    // ClicIntegrer directly.
    f->LnIntegrer->OnClick(f->LnIntegrer);
    EXPECT_TRUE(vuInactif);
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("3 lignes intégrées des bons de réception."));
    QStringList refs;
    for (const TxLigneVente& l : f->Piece().Lignes)
        if (!l.EstBlanche())
            refs << l.Reference + u'#' + QString::number(l.Ordre);
    // X keeps number 1 and the received lines continue from 2, by receipt date: R2 and R3 of the
    // 5th, then R1 of the 10th. Blank lines are left out of the comparison.
    EXPECT_EQ(refs, (QStringList{"X#1", "R2#2", "R3#3", "R1#4"}));
    EXPECT_TRUE(f->Modifiee());
}

} // namespace
