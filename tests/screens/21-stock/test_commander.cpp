// The supplier ordering dialog and the replenishment list on a copy of the
// model, through the real widgets: suppliers typed or given to a whole
// article, quantities read as typed, the delivery mode that recomputes, the
// drafts made all at once, and the four replenishment rules.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/CommanderFournisseurs.h"
#include "screens/21-stock/Reappro.h"
#include "screens/21-stock/Installation.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds a proposal in memory, without the database. A supplier id of 0 stands for no supplier and
// leaves the code empty; Proposition(1, 7, 2) gets the code "F7".
TxPropositionAchat Proposition(int32_t article, int32_t fournisseur, double propose)
{
    TxPropositionAchat p;
    p.IdArticle = article;
    p.IdFournisseur = fournisseur;
    p.CodeFournisseur = fournisseur > 0 ? QStringLiteral("F%1").arg(fournisseur) : QString();
    p.Propose = propose;
    return p;
}

// Checks the summary sentence from its counts to its ending, which depends on whether the
// proposals come from stock and on the delivery mode.
TEST(CommanderRegles, Resume)
{
    // Only articles 1 and 4 have both a supplier and a quantity, hence "2 lignes" and "2
    // fournisseurs" (7 and 8). Article 2 has a supplier but a quantity of 0, so it is not counted;
    // article 3 wants 5 without a supplier and becomes the "1 ligne sans fournisseur principal".
    const QVector<TxPropositionAchat> props = {Proposition(1, 7, 2), Proposition(2, 7, 0), Proposition(3, 0, 5),
                                               Proposition(4, 8, 1)};
    const struct {
        bool Stock;
        const char* Mode;
        const char* Fin;
    } cas[] = {
        {true, "SOCIETE", "La quantité proposée remonte le stock théorique"},
        {false, "SOCIETE", "La quantité proposée est le manque"},
        {false, "CLIENT", "Livraison directe chez le client : tout ce qui reste à livrer se commande."},
    };
    for (const auto& c : cas) {
        const QString t = ResumeCommande(props, c.Stock, QString::fromLatin1(c.Mode));
        EXPECT_TRUE(t.startsWith(QStringLiteral("2 lignes à commander chez 2 fournisseurs. 1 ligne sans fournisseur principal : "
                                                "tapez son code")))
            << t.toStdString();
        // The ending is searched as UTF-8 because it holds accents; the mode codes are plain
        // ASCII, so Latin-1 is enough for them.
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.Fin))) << t.toStdString();
    }
    // With no proposals at all the stock flag alone picks the sentence, even when the mode is
    // empty.
    EXPECT_EQ(ResumeCommande({}, true, {}), QStringLiteral("Rien à réapprovisionner dans ce mode."));
    EXPECT_EQ(ResumeCommande({}, false, {}), QStringLiteral("Rien à commander : ces commandes n'ont plus de ligne à livrer."));
    // Covers the singular forms. The trailing "La" also proves that the explanation follows at
    // once, with no sentence about missing suppliers in between.
    EXPECT_TRUE(ResumeCommande({Proposition(1, 7, 1)}, true, {}).startsWith(QStringLiteral("1 ligne à commander chez 1 fournisseur. La")));
}

TEST(CommanderRegles, QuantiteTapee)
{
    // Comma and dot both work as the decimal mark, outer spaces and a space between thousands are
    // ignored, and an empty cell is a valid 0 rather than an error.
    const struct {
        const char* Texte;
        const char* Message;
        double Valeur;
    } cas[] = {
        {"2,5", "", 2.5},       {" 2.5 ", "", 2.5}, {"1 250", "", 1250}, {"", "", 0},
        {"-1", "Une quantité n'est pas négative.", 0}, {"abc", "Un nombre est attendu.", 0},
    };
    for (const auto& c : cas) {
        // -9 matches no expected value, so a reading that reports success without writing the
        // quantity is caught.
        double q = -9;
        EXPECT_EQ(LireQuantiteProposee(QString::fromLatin1(c.Texte), q), QString::fromUtf8(c.Message)) << c.Texte;
        // The value is compared only when no message is expected; the 0 in the two refused rows is
        // just a filler.
        if (!*c.Message) {
            EXPECT_DOUBLE_EQ(q, c.Valeur) << c.Texte;
        }
    }
}

TEST(CommanderRegles, UnFournisseurDonneAUneLigne)
{
    // The supplier is given to row 0 and spreads by article: row 1 has the same article and no
    // supplier, so it takes 5; row 2 has the same article but keeps its 9; row 3 is another
    // article and stays at 0.
    QVector<TxPropositionAchat> p = {Proposition(1, 0, 1), Proposition(1, 0, 1), Proposition(1, 9, 1), Proposition(2, 0, 1)};
    AffecterFournisseur(p, 0, 5, QStringLiteral("F5"), QStringLiteral("Cinq"));
    const int32_t attendus[] = {5, 5, 9, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i].IdFournisseur, attendus[i]) << i;
    EXPECT_EQ(p[1].NomFournisseur, QStringLiteral("Cinq"));
}

// Runs the real dialogs without blocking. Every modal showing goes through the SurMontrerModal
// hook, which hands the ordering dialog to FDialogue, answers pick lists from FChoix and records
// and accepts other boxes. A test sets FDialogue first, then calls the code that opens the dialog.
class Commander : public DossierPieces {
protected:
    TxEtatUi FEtat;
    // Holds the window of the replenishment view beyond the Reappro() call; tests that only use
    // the dialog leave it empty.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per box shown, in order: the window title for a pick list, or the label texts
    // joined with '|' for a message box.
    QStringList FBoites;
    // Records opened after ordering, as the three arguments of SurOuvrirFiche joined with '|';
    // nothing is really opened.
    QStringList FOuvertes;
    // What each showing of the ordering dialog does; its result closes it.
    std::function<int(TxDialogueCommander&)> FDialogue;
    // The code a pick dialog chooses; empty: it is cancelled.
    QString FChoix;
    // Raised before FDialogue runs, so a script reads 1 during the first showing. Scripts use it
    // to act differently when the dialog comes back.
    int FMontrees = 0;

    void SetUp() override
    {
        // The base fixture comes first, since the inserts below need its database.
        DossierPieces::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        // Closes whatever session an earlier test may have left before the administrator's one is
        // opened.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // The depot is created before any stock row or order, because both store its id.
        FDepot = int32_t(Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('CENTRAL', 'Central') RETURNING ID_DEPOT")));
        Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {FDepot});
        FF1 = Fournisseur("PNEUSUD", "Pneus du Sud");
        FF2 = Fournisseur("PNEUNORD", "Pneus du Nord");
        FPneu = ArticleStock("PNEU");
        FChambre = ArticleStock("CHAMBRE");
        SurMontrerModal = [this](QDialog* d) {
            // Comparing the window matters: a pick list or message box opened from inside the
            // ordering dialog finds Courant() still set, and must fall through to the branches
            // below.
            if (TxDialogueCommander* c = TxDialogueCommander::Courant(); c && d == c->Fenetre()) {
                ++FMontrees;
                // Without a script the dialog is cancelled, so a showing no test planned for
                // cannot create orders.
                return FDialogue ? FDialogue(*c) : int(mrCancel);
            }
            // A list widget named "Lignes" marks a pick dialog. The row must match FChoix exactly;
            // an empty or unknown choice cancels the pick.
            if (auto* l = d->findChild<QListWidget*>(QStringLiteral("Lignes"))) {
                FBoites << d->windowTitle();
                for (int i = 0; i < l->count(); ++i)
                    if (!FChoix.isEmpty() && l->item(i)->text() == FChoix) {
                        l->setCurrentRow(i);
                        return int(mrOk);
                    }
                return int(mrCancel);
            }
            // Anything else is treated as a message box: its texts are kept for the test and it is
            // closed with OK.
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return int(mrOk);
        };
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) { FOuvertes << v + u'|' + e + u'|' + d; };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the session its view may use are still in
        // place. The hooks are then cleared because they are globals whose lambdas capture this
        // fixture, which is about to be destroyed.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        Session().Fermer();
        DossierPieces::TearDown();
    }
    // A supplier takes three rows: the third party with its code and active flag, the main billing
    // address that carries the name shown in the dialog, and the supplier record itself.
    static int32_t Fournisseur(const char* code, const char* nom, bool actif = true)
    {
        const int32_t id = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES (?, 'FOURNISSEUR', ?) "
                                                          "RETURNING ID_TIERS"),
                                           {QString::fromLatin1(code), actif}));
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
               {id, QString::fromUtf8(nom)});
        Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
        return id;
    }
    // Turns stock management on and sets a storage unit for an article made by the base fixture.
    static int32_t ArticleStock(const char* code)
    {
        const int32_t id = Article(code);
        Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, UNITE_STOCKAGE = 'U' WHERE ID_ARTICLE = ?"), {id});
        return id;
    }
    // Makes the supplier the article's main one, so its proposals arrive with that supplier
    // already filled in. miniCommande is the smallest quantity that supplier accepts.
    static void Source(int32_t article, int32_t fournisseur, double miniCommande = 0)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, PRINCIPAL, "
                              "MINI_COMMANDE) VALUES (?, ?, 'R', 40, TRUE, ?)"),
               {article, fournisseur, miniCommande});
    }
    // The thresholds are QVariant so that leaving them out stores NULL, which is different from
    // passing 0. The parameters are not in column order: attendu goes to RELIQUAT_FOURNISSEUR and
    // aLivrer to RELIQUAT_CLIENT, both before the minimum.
    void Stock(int32_t article, double physique, QVariant minimum = {}, double attendu = 0, double aLivrer = 0,
               QVariant maximum = {})
    {
        Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE, RELIQUAT_FOURNISSEUR, RELIQUAT_CLIENT, "
                              "STOCK_MINIMUM, STOCK_MAXIMUM) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {article, FDepot, physique, attendu, aLivrer, minimum, maximum});
    }
    // The order is inserted as validated, because the purchase proposals refuse a draft order.
    qint64 Commande(const char* numero)
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, ID_DEPOT) VALUES "
                                      "('CDECLI', ?, 'VALIDE', ?, '2025-03-10', ?) RETURNING ID_PIECE"),
                       {QString::fromLatin1(numero), FClient, FDepot});
    }
    static qint64 Ligne(qint64 piece, int32_t article, double quantite, int32_t ordre = 1)
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, "
                                      "LIBELLE, QUANTITE, UNITE) VALUES (?, ?, 'ARTICLE', ?, 'REF', 'Article', ?, 'U') "
                                      "RETURNING ID_LIGNE"),
                       {piece, ordre, article, quantite});
    }
    // The assertion only leaves this helper when the button is disabled: the click is skipped and
    // the failure recorded, but the calling test goes on.
    static void Cliquer(TZov_Bouton* b)
    {
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Writes through the dialog's own cell entry, so the checks and side effects of typing apply.
    // The result tells whether the text was accepted; message receives the reason for a refusal.
    static bool Taper(TxDialogueCommander& d, int ligne, const char* colonne, const QString& texte, QString* message = nullptr)
    {
        QString m;
        const bool ok = d.EcrireCellule(ligne, d.ColonneDe(QString::fromLatin1(colonne)), texte, m);
        if (message)
            *message = m;
        return ok;
    }
    static int NbCommandesFournisseurs()
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE TYPE_PIECE = 'CDEFOU'"));
    }
    // The key is set before the view is shown and activated, then pending events are run so that
    // the caller gets a view that has started.
    TxVueReappro* Reappro()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 700);
        auto* v = new TxVueReappro;
        v->SetCle(QStringLiteral("STOCKS.REAPPRO"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    QStringList Articles(TxVueReappro* v) const
    {
        QStringList r;
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            r << v->Source()->Valeur(i, QStringLiteral("ARTICLE")) + u'='
                     + QString::number(v->Source()->Valeur(i, QStringLiteral("A_COMMANDER")).replace(u',', u'.').toDouble());
        r.sort();
        return r;
    }

    int32_t FDepot = 0, FF1 = 0, FF2 = 0, FPneu = 0, FChambre = 0;
};

// Follows one dialog over two orders. Rows 0 and 2 are PNEU and rows 1 and 3 CHAMBRE, in the order
// of the customer orders and their lines.
TEST_F(Commander, LesFournisseursTapesEtLesQuantites)
{
    // This supplier exists but is inactive, so typing its code must be refused like an unknown
    // one.
    Fournisseur("F9", "Fermé", false);
    const qint64 c1 = Commande("CC1");
    Ligne(c1, FPneu, 3, 1);
    Ligne(c1, FChambre, 2, 2);
    const qint64 c2 = Commande("CC2");
    Ligne(c2, FPneu, 3, 1);
    Ligne(c2, FChambre, 1, 2);
    Source(FChambre, FF2);
    Stock(FPneu, -5); // one shortage of 5 for the two lines of 3
    Stock(FChambre, 0);
    // Shows that the script ran; without it, a dialog that never opened would skip all the checks
    // inside and still pass.
    bool vu = false;
    FDialogue = [&](TxDialogueCommander& d) -> int {
        vu = true;
        EXPECT_EQ(d.Tableau()->NbLignes(), 4);
        EXPECT_FALSE(d.BtFournisseur()->isEnabled());
        // The shortage of 5 is shared out in row order: the first line takes its full 3 and the
        // second only the 2 that are left.
        EXPECT_DOUBLE_EQ(d.FProps[0].Propose, 3);
        EXPECT_DOUBLE_EQ(d.FProps[2].Propose, 2);
        EXPECT_EQ(d.LireCellule(0, d.ColonneDe(QStringLiteral("NOMFOU"))), QStringLiteral("(à affecter)"));
        QString m;
        EXPECT_FALSE(Taper(d, 0, "FOU", QStringLiteral("f9"), &m));
        EXPECT_EQ(m, QStringLiteral("Aucun fournisseur actif ne porte le code « F9 »."));
        EXPECT_FALSE(Taper(d, 0, "PROPOSE", QStringLiteral("-1"), &m));
        EXPECT_EQ(m, QStringLiteral("Une quantité n'est pas négative."));
        // Lower case finds the supplier; the article's other line takes it too.
        EXPECT_TRUE(Taper(d, 0, "FOU", QStringLiteral("pneusud")));
        EXPECT_EQ(d.FProps[0].IdFournisseur, FF1);
        EXPECT_EQ(d.FProps[2].IdFournisseur, FF1);
        EXPECT_EQ(d.FProps[1].IdFournisseur, FF2) << "a main supplier stays";
        EXPECT_EQ(d.LireCellule(2, d.ColonneDe(QStringLiteral("NOMFOU"))), QStringLiteral("Pneus du Sud"));
        EXPECT_TRUE(Taper(d, 0, "PROPOSE", QStringLiteral("2,5")));
        EXPECT_DOUBLE_EQ(d.FProps[0].Propose, 2.5);
        // Only the two PNEU rows count, with 2.5 and 2, both at PNEUSUD. CHAMBRE has a supplier
        // but no shortage, as its stock is 0, so its quantities are 0.
        EXPECT_TRUE(d.Resume()->Texte().startsWith(QStringLiteral("2 lignes à commander chez 1 fournisseur.")))
            << d.Resume()->Texte().toStdString();

        // Straight to the customer: all that remains; back: recomputed, typed
        // quantities dropped, suppliers picked kept.
        EXPECT_TRUE(d.ListeMode()->ChoisirCode(QStringLiteral("CLIENT")));
        EXPECT_EQ(d.FMode, QStringLiteral("CLIENT"));
        // Direct delivery ignores the stock, so each PNEU line asks for its whole 3 instead of
        // sharing the shortage of 5.
        EXPECT_DOUBLE_EQ(d.FProps[0].Propose, 3);
        EXPECT_DOUBLE_EQ(d.FProps[2].Propose, 3);
        EXPECT_TRUE(d.ListeMode()->ChoisirCode(QStringLiteral("SOCIETE")));
        // The 3 is the recomputed quantity, not the 2.5 typed earlier.
        EXPECT_DOUBLE_EQ(d.FProps[0].Propose, 3);
        EXPECT_DOUBLE_EQ(d.FProps[2].Propose, 2);
        EXPECT_EQ(d.FProps[0].IdFournisseur, FF1);
        EXPECT_EQ(d.FProps[2].IdFournisseur, FF1);
        // One supplier for every line, the main ones too.
        FChoix = QStringLiteral("PNEUNORD");
        // The pick dialog opens and closes within this click, through the modal hook, so FChoix
        // has to be set beforehand.
        Cliquer(d.BtTous());
        EXPECT_EQ(FBoites.last(), QStringLiteral("Fournisseur de toutes les lignes"));
        for (const TxPropositionAchat& p : d.FProps)
            EXPECT_EQ(p.IdFournisseur, FF2);
        return int(mrCancel);
    };
    QVector<qint64> crees;
    // Cancelling gives false and leaves both the list of created orders and the database
    // untouched, whatever was typed.
    EXPECT_FALSE(CommanderFournisseurs({c1, c2}, crees));
    EXPECT_TRUE(vu);
    EXPECT_TRUE(crees.isEmpty());
    EXPECT_EQ(NbCommandesFournisseurs(), 0);
}

// When the proposals cannot be read again for a new mode, the dialog must keep its mode, its lines
// and what was typed.
TEST_F(Commander, UnModeQuiNeSeRelitPasRevientAuPrecedent)
{
    const qint64 c1 = Commande("CC1");
    Ligne(c1, FPneu, 3);
    Source(FPneu, FF1);
    Stock(FPneu, 0);
    bool vu = false;
    FDialogue = [&](TxDialogueCommander& d) -> int {
        vu = true;
        EXPECT_TRUE(Taper(d, 0, "PROPOSE", QStringLiteral("7")));
        // The order is put back to draft meanwhile: the new mode cannot be read.
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'BROUILLON' WHERE ID_PIECE = ?"), {c1});
        // Emptied so that the comparison below proves that exactly one box appeared, the one with
        // the reading error.
        FBoites.clear();
        d.ListeMode()->ChoisirCode(QStringLiteral("CLIENT"));
        EXPECT_EQ(FBoites, QStringList{QStringLiteral("La lecture des propositions d'achat n'a pas abouti : commande en "
                                                      "brouillon : enregistrez-la d'abord, elle aura son numéro.")});
        // The dialog's mode and the drop-down must both go back; otherwise the list would show a
        // mode that the quantities do not follow.
        EXPECT_EQ(d.FMode, QStringLiteral("SOCIETE"));
        EXPECT_EQ(d.ListeMode()->Valeur(), QStringLiteral("SOCIETE"));
        EXPECT_EQ(d.FProps.size(), 1);
        EXPECT_DOUBLE_EQ(d.FProps[0].Propose, 7) << "the typed quantity stays with its mode";
        return int(mrCancel);
    };
    QVector<qint64> crees;
    EXPECT_FALSE(CommanderFournisseurs({c1}, crees));
    EXPECT_TRUE(vu);
}

// Checks that installing the stock screens fills the SurCommanderFournisseurs hook, and that
// calling it opens this same dialog and creates the order.
TEST_F(Commander, LeTransfertParLotOuvreLeMemeDialogue)
{
    // Cleared first, so that the assertion after the installation proves that the installation
    // itself set it.
    SurCommanderFournisseurs = nullptr;
    InstallerEcransStock();
    ASSERT_TRUE(SurCommanderFournisseurs);
    const qint64 c1 = Commande("CC1");
    Ligne(c1, FPneu, 3);
    Source(FPneu, FF1);
    Stock(FPneu, 0);
    FDialogue = [&](TxDialogueCommander& d) -> int {
        // A second showing would mean that the first OK created nothing; cancelling it ends the
        // test instead of repeating the dialog.
        if (FMontrees > 1)
            return int(mrCancel);
        EXPECT_EQ(d.FProps.size(), 1);
        // With a stock of 0 there is no shortage and nothing is proposed, so a quantity has to be
        // typed for an order to be made.
        EXPECT_TRUE(Taper(d, 0, "PROPOSE", QStringLiteral("3")));
        return int(mrOk);
    };
    QVector<qint64> crees;
    // The result is kept in a variable so that the global hook is cleared before anything is
    // checked.
    const bool fait = SurCommanderFournisseurs({c1}, crees);
    SurCommanderFournisseurs = nullptr;
    EXPECT_TRUE(fait);
    EXPECT_EQ(FMontrees, 1);
    EXPECT_EQ(crees.size(), 1);
    EXPECT_EQ(NbCommandesFournisseurs(), 1);
}

TEST_F(Commander, TroisPropositionsDeuxFournisseurs)
{
    Source(FPneu, FF1);
    Source(FChambre, FF2);
    const int32_t valve = ArticleStock("VALVE");
    Stock(FPneu, -2);
    Stock(FChambre, -1);
    Stock(valve, -4);
    // Three articles are short, but VALVE has no supplier. The order of the rows is not assumed:
    // the script looks for the row without a supplier.
    const QVector<TxPropositionAchat> props = TxPiecesVente::PropositionsReappro(0, 0, 0);
    ASSERT_EQ(props.size(), 3);
    FDialogue = [&](TxDialogueCommander& d) -> int {
        if (FMontrees == 1) {
            // Nothing with both a supplier and a quantity: the dialog stays.
            for (int i = 0; i < d.FProps.size(); ++i)
                EXPECT_TRUE(Taper(d, i, "PROPOSE", QString()));
            // The OK button is disabled, yet the script still returns mrOk through the hook, so
            // the check made after closing is exercised too.
            EXPECT_FALSE(d.BtOk()->isEnabled());
            // These lines come from no customer order, so the order column says "Stock" instead of
            // a number.
            EXPECT_EQ(d.LireCellule(0, d.ColonneDe(QStringLiteral("CDE"))), QStringLiteral("Stock"));
            return int(mrOk);
        }
        // The box about nothing being ordered was shown between the two showings, so it is the
        // last one recorded.
        if (FMontrees == 2) {
            EXPECT_TRUE(FBoites.last().contains(
                QStringLiteral("Rien n'a été commandé : aucune ligne avec un fournisseur et une quantité.")));
            for (int i = 0; i < d.FProps.size(); ++i)
                EXPECT_TRUE(Taper(d, i, "PROPOSE", QStringLiteral("1")));
            // The article without a supplier gets one typed in its cell.
            for (int i = 0; i < d.FProps.size(); ++i)
                if (d.FProps[i].IdFournisseur <= 0) {
                    // VALVE joins PNEU at PNEUSUD while CHAMBRE stays at PNEUNORD: three lines,
                    // but one draft per supplier, so two orders.
                    EXPECT_TRUE(Taper(d, i, "FOU", QStringLiteral("PNEUSUD")));
                }
            return int(mrOk);
        }
        return int(mrCancel);
    };
    QVector<qint64> crees;
    ASSERT_TRUE(CommanderReappro(props, crees));
    ASSERT_EQ(crees.size(), 2);
    EXPECT_EQ(NbCommandesFournisseurs(), 2);
    EXPECT_TRUE(FBoites.last().startsWith(QStringLiteral("2 commandes fournisseurs créées en brouillon : ")))
        << FBoites.last().toStdString();
    // Either order of the two names is accepted.
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Pneus du Nord, Pneus du Sud.")) ||
                FBoites.last().contains(QStringLiteral("Pneus du Sud, Pneus du Nord.")))
        << FBoites.last().toStdString();
    // Two drafts are created but only the first is opened, with the order list as the third
    // argument.
    EXPECT_EQ(FOuvertes, QStringList{QStringLiteral("ACHATS.COMMANDES.FICHE|%1|ACHATS.COMMANDES").arg(crees[0])});
}

// All the drafts are created or none: a refusal on one supplier must undo the others, and the
// dialog must come back for another try.
TEST_F(Commander, UnRefusSurLeSecondFournisseurNeLaisseAucuneCommande)
{
    Source(FPneu, FF1);
    Source(FChambre, FF2);
    Stock(FPneu, -2);
    Stock(FChambre, -1);
    // The database refuses any draft for the second supplier, once.
    Ecrire(QStringLiteral("CREATE EXCEPTION E_ESSAI_REFUS 'Refusé pour l''essai'"));
    // The trigger refuses only rows of the second supplier, so the other draft can be inserted
    // before the failure. The id is written into the text because a trigger definition takes no
    // parameters.
    Ecrire(QStringLiteral("CREATE TRIGGER TR_ESSAI_REFUS FOR PIECES_ACHAT BEFORE INSERT AS BEGIN IF (NEW.ID_TIERS = %1) THEN "
                          "EXCEPTION E_ESSAI_REFUS; END")
               .arg(FF2));
    FDialogue = [&](TxDialogueCommander&) -> int {
        // The second showing happens after the refusal, so this is the moment to see that nothing
        // was left behind. The trigger is then dropped and the next OK succeeds.
        if (FMontrees == 2) {
            EXPECT_EQ(NbCommandesFournisseurs(), 0) << "the first supplier's draft went back too";
            Ecrire(QStringLiteral("DROP TRIGGER TR_ESSAI_REFUS"));
        }
        // OK on the first try and on the retry, cancel from the third showing on, so that a
        // failure cannot loop for ever.
        return int(FMontrees <= 2 ? mrOk : mrCancel);
    };
    QVector<qint64> crees;
    ASSERT_TRUE(CommanderReappro(TxPiecesVente::PropositionsReappro(0, 0, 0), crees));
    EXPECT_EQ(FMontrees, 2);
    EXPECT_EQ(crees.size(), 2);
    EXPECT_EQ(NbCommandesFournisseurs(), 2) << "the retry made two, not three";
}

// Runs the four replenishment rules on one set of stock, then the actions of the view.
TEST_F(Commander, ToutesAuMemeFournisseurEtLesModes)
{
    const int32_t valve = ArticleStock("VALVE");
    Source(FPneu, FF1, 5);
    // The threshold is on the article while its stock row keeps NULL, so the article's minimum of
    // 4 applies: 4 - 2 gives a need of 2.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 4 WHERE ID_ARTICLE = ?"), {FPneu});
    Stock(FPneu, 2); // need 2, supplier minimum 5
    // The physical stock is -3, but 5 are expected from suppliers, so the theoretical stock is 2:
    // short by the first measure only.
    Stock(FChambre, -3, 0, 5); // negative physical, positive theoretical
    Ecrire(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 0, STOCK_MAXIMUM = 0 WHERE ID_ARTICLE = ?"), {valve});
    // VALVE is at -1 and still absent from MINIMUM and MAXIMUM, as a threshold that is 0 or NULL
    // on both rows means none is set.
    Stock(valve, -1, QVariant(), 0, 0, QVariant()); // thresholds NULL or 0 on both
    TxVueReappro* v = Reappro();
    // CHAMBRE is listed under PHYSIQUE but not under THEORIQUE, since its expected 5 cover the
    // missing 3; VALVE expects nothing and is in both. No article has a maximum, so MAXIMUM is
    // empty.
    const struct {
        const char* Mode;
        QStringList Lignes;
    } cas[] = {
        {"MINIMUM", {"PNEU=2"}},
        {"MAXIMUM", {}},
        {"PHYSIQUE", {"CHAMBRE=3", "VALVE=1"}},
        {"THEORIQUE", {"VALVE=1"}},
    };
    for (const auto& c : cas) {
        v->ListeMode()->ChoisirCode(QString::fromLatin1(c.Mode));
        // The list may finish loading after the mode changes; reading it earlier could compare the
        // rows of the previous mode.
        Attendre([v] { return v->Source()->Charge(); });
        ASSERT_TRUE(v->Source()->Charge()) << c.Mode << v->Source()->ErreurLecture().toStdString();
        EXPECT_EQ(Articles(v), c.Lignes) << c.Mode;
        EXPECT_EQ(v->EtiMode()->Texte(), DescriptionModeReappro(IndexModeReappro(QString::fromLatin1(c.Mode))));
    }
    // The supplier minimum raises the need; column filters do not narrow the order.
    v->ListeMode()->ChoisirCode(QStringLiteral("PHYSIQUE"));
    // The filter would leave only VALVE visible, yet the dialog below must receive both CHAMBRE
    // and VALVE.
    v->Source()->Colonne(QStringLiteral("ARTICLE"))->Filtre = QStringLiteral("VALVE");
    int vus = 0;
    FDialogue = [&](TxDialogueCommander& d) -> int {
        ++vus;
        EXPECT_EQ(d.FProps.size(), 2);
        // There is no delivery mode to choose here, because no customer order is behind these
        // lines.
        EXPECT_EQ(d.ListeMode(), nullptr);
        EXPECT_EQ(d.Tableau()->NbLignes(), 2);
        return int(mrCancel);
    };
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("REA_COMMANDER")));
    EXPECT_EQ(vus, 1);
    v->ListeMode()->ChoisirCode(QStringLiteral("MINIMUM"));
    FDialogue = [&](TxDialogueCommander& d) -> int {
        EXPECT_EQ(d.FProps.size(), 1);
        // The list shows the bare need of 2; the proposal is raised to the supplier's minimum
        // order of 5.
        EXPECT_DOUBLE_EQ(d.FProps[0].Propose, 5);
        return int(mrCancel);
    };
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("REA_COMMANDER")));
    // With nothing to order, the action shows one message box and no ordering dialog, which the
    // box count confirms.
    v->ListeMode()->ChoisirCode(QStringLiteral("MAXIMUM"));
    FBoites.clear();
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("REA_COMMANDER")));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Rien à réapprovisionner dans ce mode.")));
    FBoites.clear();
    // No row has been selected in this test, so the article action asks for one. Like the order
    // action, it still returns true.
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("REA_ARTICLE")));
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Choisissez d'abord une ligne.")));
}

} // namespace
