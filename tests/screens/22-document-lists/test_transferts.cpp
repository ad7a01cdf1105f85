// The batch transfer screen: its rules on tables, then the real screen on a
// copy of the model (variants, boxes, search and filter, typed quantities,
// a grouped run, drafts, the supplier-ordering hand-over).
#include "data/documents/ChargementPiece.h"
#include "screens/22-document-lists/FacturesPeriodiques.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/22-document-lists/Periodicites.h"
#include "screens/22-document-lists/Transferts.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Flattens a list of choices into plain strings so that a whole menu compares in one equality,
// order included. An entry whose code is the single character U+0001 is a heading rather than a
// choice; it comes out as a bar and its label, for example "|Achats", while the others keep their
// code.
QStringList Codes(const QVector<TxCodeLibelle>& v)
{
    QStringList r;
    for (const TxCodeLibelle& c : v)
        r << (c.Code == QString(QChar(1)) ? U("|") + c.Libelle : c.Code);
    return r;
}

// Builds by hand the result of one origin document. Prete is not a parameter: it follows from the
// error text, so any non-empty erreur makes the entry a refused one. Regroupee keeps its default,
// and a case that needs it sets it afterwards.
TxResultatTransfert Resultat(const char* origine, qint64 idPiece, const char* numero, int groupe,
                             const char* erreur = "", const char* seule = "", const char* brouillons = "")
{
    TxResultatTransfert r;
    r.NumeroOrigine = U(origine);
    r.IdPiece = idPiece;
    r.NumeroPiece = U(numero);
    r.Groupe = groupe;
    r.Erreur = U(erreur);
    r.Prete = r.Erreur.isEmpty();
    r.MotifSeule = U(seule);
    r.Brouillons = U(brouillons);
    return r;
}

} // namespace

// ----- Rules

TEST(ReglesTransferts, CiblesEtDefautsParOrigine)
{
    // The targets are compared as ordered lists, so a row fixes the menu order as well as its
    // content. The default is not simply the first entry: an ORCLI defaults to FACCLI and a CDECLI
    // to BLCLI, each with its own list order.
    const struct {
        const char* origine;
        QStringList cibles;
        const char* defaut;
    } cas[] = {
        {"DEVCLI", {"ORCLI", "CDECLI", "BLCLI", "FACCLI"}, "ORCLI"},
        {"ORCLI", {"FACCLI", "BLCLI", "|Achats", "ACHAT:CDEFOU"}, "FACCLI"},
        {"CDECLI", {"BLCLI", "FACCLI", "|Achats", "ACHAT:CDEFOU"}, "BLCLI"},
        {"BLCLI", {"FACCLI", "BRCLI"}, "FACCLI"},
        {"BRCLI", {"AVOCLI"}, "AVOCLI"},
        {"DEMPRX", {"CDEFOU", "BRFOU", "FACFOU"}, "CDEFOU"},
        {"CDEFOU", {"BRFOU", "FACFOU"}, "BRFOU"},
        {"BRFOU", {"FACFOU", "RMFOU"}, "FACFOU"},
        {"RMFOU", {"AVOFOU"}, "AVOFOU"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Codes(CiblesOffertes(U(c.origine))), c.cibles) << c.origine;
        EXPECT_EQ(CibleParDefaut(U(c.origine)), U(c.defaut)) << c.origine;
    }
    EXPECT_EQ(TitreDeja(U("BLCLI")), U("Déjà livré"));
    EXPECT_EQ(TitreDeja(U("FACFOU")), U("Déjà facturé"));
    EXPECT_EQ(TitreDeja(U("ORCLI")), U("Déjà en O.R."));
    // With no target given, the column title falls back to a neutral wording.
    EXPECT_EQ(TitreDeja(QString()), U("Déjà pris"));
    EXPECT_EQ(CleDroitsCible(CibleCommandeFournisseurs), U("ACHATS.COMMANDES"));
}

TEST(ReglesTransferts, QuantiteSaisie)
{
    // A plain space groups thousands, both comma and point mark decimals, outer blanks are ignored
    // and an empty text counts as zero. The no-break space is refused. Its literal is split in two
    // because a C++ hex escape would otherwise swallow the digits 250 that follow it.
    const struct {
        const char* texte;
        bool ok;
        double valeur;
        const char* message;
    } cas[] = {
        {"1 250,5", true, 1250.5, ""},
        {"", true, 0, ""},
        {"  3.25 ", true, 3.25, ""},
        {"-1", false, 0, "Une quantité ne peut pas être négative."},
        {"abc", false, 0, "Une quantité, s'il vous plaît."},
        {"1\xC2\xA0" "250", false, 0, "Une quantité, s'il vous plaît."},
    };
    for (const auto& c : cas) {
        // Starts from a value that no row expects, so the empty text, read as 0, proves that the
        // function really wrote its result. On a refusal only the message is checked.
        double v = -7;
        QString m;
        EXPECT_EQ(LireQuantiteTransfert(U(c.texte), v, m), c.ok) << c.texte;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.valeur) << c.texte;
        else
            EXPECT_EQ(m, U(c.message)) << c.texte;
    }
}

TEST(ReglesTransferts, TextesDeConfirmationEtDeResultat)
{
    // Three notes into one invoice.
    const QVector<TxResultatTransfert> groupe{Resultat("BL1", 0, "", 0), Resultat("BL2", 0, "", 0),
                                              Resultat("BL3", 0, "", 0)};
    // Three origins share group 0 and therefore count as a single document to create: 3 checked, 1
    // created.
    const QString t = TexteConfirmationTransfert(3, groupe, true, false, false, U("Facture"));
    EXPECT_TRUE(t.startsWith(U("3 documents cochés. 1 document sera créé, un par client aux mêmes conditions.")));
    EXPECT_TRUE(t.endsWith(U("\r\n\r\nChaque facture sera numérotée, provisoire tant qu'elle n'est pas validée. Continuer ?")));
    // One alone, one draft refused.
    const QVector<TxResultatTransfert> divers{
        Resultat("BL1", 0, "", 0), Resultat("BL2", 0, "", -1, "", "conditions différentes de BL1 : adresse de livraison"),
        Resultat("CD1", 0, "", -1, "Un brouillon de transfert existe déjà : x.", "", "Bon de livraison brouillon du 01/02/2026, 1 ligne")};
    // The count of 2 comes from group 0, holding BL1, plus BL2 alone with group -1. CD1 carries an
    // error and is left out of it. The fifth argument is the one that changes the closing
    // sentence, from numbered documents to documents kept as drafts.
    const QString d = TexteConfirmationTransfert(3, divers, true, false, true, U("Facture"));
    EXPECT_TRUE(d.contains(U("2 documents seront créés, un par client")));
    EXPECT_TRUE(d.contains(U("\r\n\r\n1 document restera seul :\r\n• BL2 : conditions différentes de BL1 : adresse de livraison")));
    EXPECT_TRUE(d.contains(U("1 origine a déjà un brouillon et sera refusée (cochez « Remplacer les brouillons existants ») :"
                             "\r\n• CD1 : Bon de livraison brouillon")));
    EXPECT_TRUE(d.contains(U("1 origine sera refusée ; son motif viendra dans la colonne Résultat.")));
    EXPECT_TRUE(d.endsWith(U("Chaque facture sera gardée en brouillon. Continuer ?")));

    // These rows fix the priority of the texts. An error is shown as it stands; without one, a
    // zero document id means that lines were only closed, and a document id with no number means a
    // draft. The reason for staying alone is added only when grouping was asked for: the same
    // result gives "F2 (seule : …)" with it and "F2" without.
    const struct {
        TxResultatTransfert r;
        bool regrouper;
        const char* texte;
    } cas[] = {
        {[] { auto r = Resultat("a", 5, "F1", 0); r.Regroupee = true; return r; }(), true, "F1 (regroupée)"},
        {Resultat("a", 5, "F2", -1, "", "porte une remise en montant"), true, "F2 (seule : porte une remise en montant)"},
        {Resultat("a", 5, "F2", -1, "", "porte une remise en montant"), false, "F2"},
        {Resultat("a", 5, "", -1), false, "(brouillon)"},
        {Resultat("a", 0, "", -1), false, "Lignes soldées, rien transféré"},
        {Resultat("a", 0, "", -1, "Rien à prendre, rien à solder."), false, "Rien à prendre, rien à solder."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ResultatDeTransfert(c.r, c.regrouper), U(c.texte));

    // Long lists keep eight lines and sum up the rest in a ninth: 11 lines give 8 plus "3 autres".
    // Nine lines are cut too, giving 8 plus "1 autre".
    QStringList onze;
    for (int i = 1; i <= 11; ++i)
        onze << QStringLiteral("• L%1").arg(i);
    const QStringList l = LignesListees(onze);
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l.last(), U("… et 3 autres."));
    EXPECT_EQ(LignesListees(onze.mid(0, 9)).last(), U("… et 1 autre."));
    // An output of TexteFinTransfert. The loop leaves it true, so the last call, which has no
    // refusal, shows that the function also sets it back to false.
    bool alerte = false;
    // Each count takes its own plural.
    const struct {
        // The refused count is not passed on its own: the loop below builds that many lines, and
        // the text takes its number from the list.
        int crees, refus;
        const char* debut;
    } fins[] = {
        {2, 1, "2 documents créés, 1 origine refusée :\r\n• X1 : non"},
        {1, 2, "1 document créé, 2 origines refusées :\r\n• X1 : non"},
        {0, 1, "0 document créé, 1 origine refusée :"},
    };
    for (const auto& f : fins) {
        QStringList refus;
        for (int i = 1; i <= f.refus; ++i)
            refus << QStringLiteral("• X%1 : non").arg(i);
        // Only the start is compared, because the remaining refused lines follow it.
        EXPECT_TRUE(TexteFinTransfert(f.crees, refus, alerte).startsWith(U(f.debut))) << TexteFinTransfert(f.crees, refus, alerte).toStdString();
        EXPECT_TRUE(alerte);
    }
    EXPECT_EQ(TexteFinTransfert(1, {}, alerte), U("1 document créé."));
    EXPECT_FALSE(alerte);
}

// ----- The screen

namespace {

// Common ground for the screen tests. It replaces the program's hooks by recorders, builds a real
// screen in a test window, and drives its controls through their own handlers, so the tests go
// through the same code as a user's clicks without simulating the mouse.
class Transferts : public EditeurEmbarque {
protected:
    // Holds the one test window. Each opening of a screen replaces it, so a pointer to an earlier
    // screen must not be used after the next opening.
    std::unique_ptr<TxFenetreEssai> FFen;
    // Keys announced as changed, in the order received; the tests compare both the order and the
    // absence of repeats.
    QStringList FAnnonces;
    int FQuestionsAnnee = 0;
    // What the numbering-year question answers. With 0 the run goes on and numbers its documents,
    // with 1 the document made stays a draft, and with 2 the run is given up.
    int FReponseAnnee = 0;

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        InstallerEcransListesDocuments();
        SurDonneesChangees = [this](const QString& cle) { FAnnonces << cle; };
        // Counts the question as well as answering it, so that a test can prove it was asked once,
        // or not at all.
        SurConfirmerAnneeNumerotation = [this](const QString&, DateHeure) {
            ++FQuestionsAnnee;
            return FReponseAnnee;
        };
    }
    void TearDown() override
    {
        // The window and its screen go first, while what the base class prepared still exists.
        FFen.reset();
        // The only hook cleared here. Its test installs a lambda that captures local variables by
        // reference, and the same test relies on starting with no handler at all.
        SurCommanderFournisseurs = nullptr;
        EditeurEmbarque::TearDown();
    }
    // Opens a screen the way the tests need it: ready, active, with its pending events processed.
    // The key is set before the screen is shown because the same class serves receptions,
    // deliveries and transfers, and the key decides which variant appears. The result is null if
    // the registry gives another class.
    TxVueTransferts* Ecran(const char* cle)
    {
        FFen = std::make_unique<TxFenetreEssai>(1400, 900);
        TxVue* v = TxRegistreVues::Classe(U(cle))(nullptr);
        v->SetCle(U(cle));
        FFen->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return qobject_cast<TxVueTransferts*>(v);
    }
    // Selects the code, then calls the selection handler by hand, so that the screen reacts as to
    // a user's choice. Choosing the code already selected runs the handler too, which one test
    // uses on purpose.
    static void Choisir(TZov_ListeDeroulante* l, const char* code)
    {
        l->ChoisirCode(U(code));
        if (l->OnSelection)
            l->OnSelection(l);
    }
    // Calls the handler directly, which would bypass a disabled button, hence the check first. A
    // failed ASSERT leaves only this helper: the test records the failure and goes on with its
    // next line.
    static void Cliquer(TZov_Bouton* b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->Libelle().toStdString();
        b->OnClick(b);
    }
    // Finds the column by its key, so the tests survive a change of column order. An unknown key
    // gives "?", which no expected text equals.
    static QString Cellule(TxVueTransferts* v, int ligne, const char* colonne)
    {
        const auto& cols = v->Tableau()->Colonnes();
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].Cle == QLatin1String(colonne))
                return v->LireCellulePieces(ligne, c);
        return U("?");
    }
    // Index of a column in the lines table, or -1 when the key is unknown. The index stays the
    // same from one search to the next as long as the columns do.
    static int ColonneLignes(TxVueTransferts* v, const char* colonne)
    {
        const auto& cols = v->TableauLignes()->Colonnes();
        for (int c = 0; c < cols.size(); ++c)
            if (cols[c].Cle == QLatin1String(colonne))
                return c;
        return -1;
    }
    // Writes through the table's own cell handler, so the screen's checks apply. False means
    // refused, with the reason left in message.
    static bool Ecrire(TZov_Tableau* t, int ligne, int colonne, const char* valeur, QString& message)
    {
        return t->OnEcrireCellule(t, ligne, colonne, U(valeur), message);
    }
    // The fallback of -1 keeps a count that could not be read apart from a true zero, which is the
    // expected answer once a draft has been deleted.
    static int Compte(qint64 id)
    {
        return Connexion().ScalaireEntier(U("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, -1);
    }
    // Saves a validated document of one line at 10 and returns its id. The default quantity makes
    // 20 before tax, the 24,00 tax included that the banner test expects. A delivery address is
    // set only when given; it is what makes one note differ from the others for grouping.
    qint64 Document(const char* type, double quantite = 2, const char* adresse = "")
    {
        TxPieceVente p = PourClient(type);
        p.Lignes = {Ligne("ART1", quantite, "10", 1)};
        p.Lignes[0].IdArticle = FArticle;
        if (*adresse)
            p.Livraison.Adresse = U(adresse);
        return TxPiecesVente::EnregistrerValide(p);
    }
};

} // namespace

TEST_F(Transferts, VariantesEtCases)
{
    // The key alone narrows the screen: receptions have a single origin, and the third-party
    // criterion and column speak of a supplier instead of a client.
    TxVueTransferts* r = Ecran("ACHATS.RECEPTIONS");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Titre(), U("Réceptions"));
    EXPECT_EQ(r->Origine()->NbElements(), 1);
    EXPECT_EQ(r->TypeOrigine(), U("CDEFOU"));
    EXPECT_EQ(r->TypeCible(), U("BRFOU"));
    EXPECT_EQ(r->Client()->Titre(), U("Fournisseur (code)"));
    EXPECT_EQ(r->Tableau()->Colonnes()[3].Titre, U("Fournisseur"));

    EXPECT_EQ(Ecran("VENTES.LIVRAISONS")->TypeOrigine(), U("CDECLI"));
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    EXPECT_EQ(v->TypeOrigine(), U("DEVCLI"));
    EXPECT_TRUE(v->Bandeau()->Texte().startsWith(U("Un devis se reprend en entier")));
    Choisir(v->Origine(), "CDECLI");
    // Four entries for three real targets, since the purchases heading counts as one.
    EXPECT_EQ(v->Cible()->NbElements(), 4);
    EXPECT_FALSE(v->CaseSansTransferes()->isVisible());
    // Checked on purpose before the target changes, so that the check below proves the box was
    // cleared and not merely disabled.
    v->CaseLignes()->SetCoche(true);
    Choisir(v->Cible(), "ACHAT:CDEFOU");
    // Supplier ordering is handed over to another part of the program, so the options on grouping,
    // lines and drafts do not apply to it.
    for (TZov_Case* c : {v->CaseRegrouper(), v->CaseLignes()}) {
        EXPECT_FALSE(c->isEnabled());
        EXPECT_FALSE(c->Coche());
    }
    EXPECT_FALSE(v->CaseBrouillon()->isEnabled());
    EXPECT_FALSE(v->CaseRemplacer()->isEnabled());

    // A new target brings its own default for grouping: on for an invoice, off for a delivery
    // note.
    Choisir(v->Cible(), "FACCLI");
    EXPECT_TRUE(v->CaseRegrouper()->Coche());
    Choisir(v->Cible(), "BLCLI");
    EXPECT_FALSE(v->CaseRegrouper()->Coche());
    // Set by hand against the default, then the same target is chosen again. The box must stay
    // checked: the default returns only when the target really changes.
    v->CaseRegrouper()->SetCoche(true);
    Choisir(v->Cible(), "BLCLI");
    EXPECT_TRUE(v->CaseRegrouper()->Coche());
    EXPECT_EQ(v->TableauLignes()->Colonnes()[4].Titre, U("Déjà livré"));
}

// The quotes' own option: its text, checked at opening, at its place among
// the criteria, and shown only while the origin is the quote.
TEST_F(Transferts, LaCaseDesDevisDejaTransferes)
{
    // The rectangle checked below is in pixels, so the resolution is fixed while the screen is
    // laid out. It is released before the first assertion that could end the test, or a failure
    // here would leave it forced for the tests that follow.
    ForcerPixelsParPouce(96);
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    ForcerPixelsParPouce(0);
    ASSERT_TRUE(v);
    TZov_Case* c = v->CaseSansTransferes();
    EXPECT_EQ(v->TypeOrigine(), U("DEVCLI"));
    EXPECT_EQ(c->Libelle(), U("Sans les devis déjà transférés"));
    EXPECT_TRUE(c->Coche());
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->geometry(), QRect(330, 126, 420, 24));
    // The box is hidden, not cleared, by the other origins: it comes back still checked when the
    // quote is chosen again.
    for (const char* origine : {"ORCLI", "CDECLI", "BLCLI", "BRCLI"}) {
        Choisir(v->Origine(), origine);
        EXPECT_FALSE(c->isVisible()) << origine;
    }
    Choisir(v->Origine(), "DEVCLI");
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(c->Coche());
}

TEST_F(Transferts, RechercheFiltreEtBandeau)
{
    const qint64 devis = Document("DEVCLI");
    // The state is written straight to the database, with no document made from the quote. That is
    // why its remaining quantity is still the full 2 further down.
    EcrireSql(U("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {devis});
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    // The box is checked at opening, so this first search leaves the transferred quote out; only
    // once unchecked does the same search find it.
    Cliquer(v->BoutonChercher());
    EXPECT_TRUE(v->Lignes().isEmpty());
    v->CaseSansTransferes()->SetCoche(false);
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 1);
    EXPECT_EQ(Cellule(v, 0, "ETAT"), U("Déjà transféré"));
    EXPECT_EQ(Cellule(v, 0, "RESTE"), U("2"));

    Document("BLCLI");
    Choisir(v->Origine(), "BLCLI");
    // Changing the origin empties the list at once, since the rows found belong to the former
    // origin. They come back only through a new search.
    EXPECT_TRUE(v->Lignes().isEmpty());
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 1);
    v->Filtre()->SetTexte(U("lenoir"));
    EXPECT_EQ(v->Visibles().size(), 1);
    // The filter hides rows without unchecking them. The hidden note still counts in the banner's
    // totals and the transfer button stays enabled, so a run also takes checked rows that the
    // filter conceals.
    v->Filtre()->SetTexte(U("personne"));
    EXPECT_EQ(v->Visibles().size(), 0);
    EXPECT_TRUE(v->Lignes()[0].Coche);
    // Amounts are written with no-break spaces, replaced here so that the expected text can be
    // typed with ordinary ones.
    EXPECT_EQ(QString(v->Bandeau()->Texte()).replace(QChar(0xA0), u' '), U("1 document, 24,00 TTC ; 1 coché, 24,00 TTC."));
    EXPECT_TRUE(v->BoutonTransferer()->isEnabled());
}

TEST_F(Transferts, SaisiesDesLignes)
{
    Document("CDECLI", 5);
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    Choisir(v->Origine(), "CDECLI");
    v->CaseLignes()->SetCoche(true);
    EXPECT_TRUE(v->PanneauLignes()->isVisible());
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Details().size(), 1);
    TZov_Tableau* t = v->TableauLignes();
    QString m;
    // A refused entry reports the same message as the quantity rule tested above, which shows that
    // the cell goes through it.
    EXPECT_FALSE(Ecrire(t, 0, ColonneLignes(v, "PRISE"), "-1", m));
    EXPECT_EQ(m, U("Une quantité ne peut pas être négative."));
    // The order is for 5, yet 1250.5 is accepted: the cell checks that the text is a valid
    // quantity, not that it fits what remains.
    EXPECT_TRUE(Ecrire(t, 0, ColonneLignes(v, "PRISE"), "1 250,5", m));
    EXPECT_DOUBLE_EQ(v->Details()[0].Prise, 1250.5);
    EXPECT_TRUE(Ecrire(t, 0, ColonneLignes(v, "SOLDER"), "1", m));
    // Unchecked and checked again: the typed values come back.
    QString mp;
    // Column 0 is the check box: an empty text unchecks the row and "1" checks it. Unchecking
    // takes its lines out of the lower table, and their typed values are kept aside until the row
    // returns.
    ASSERT_TRUE(v->Tableau()->OnEcrireCellule(v->Tableau(), 0, 0, QString(), mp));
    EXPECT_TRUE(v->Details().isEmpty());
    ASSERT_TRUE(v->Tableau()->OnEcrireCellule(v->Tableau(), 0, 0, U("1"), mp));
    ASSERT_EQ(v->Details().size(), 1);
    EXPECT_DOUBLE_EQ(v->Details()[0].Prise, 1250.5);
    EXPECT_TRUE(v->Details()[0].Solder);
    // A change of origin forgets them.
    Choisir(v->Origine(), "DEVCLI");
    // Needed only by the last part of the test, which searches the quotes. The search just below
    // looks for orders and does not see it.
    Document("DEVCLI", 3);
    Choisir(v->Origine(), "CDECLI");
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Details().size(), 1);
    // Back to the ordered quantity of 5, the starting value of a line on which nothing was typed.
    EXPECT_DOUBLE_EQ(v->Details()[0].Prise, 5);

    Choisir(v->Origine(), "DEVCLI");
    v->CaseLignes()->SetCoche(true);
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Details().size(), 1);
    // A quote can be transferred again and again, so it has no remainder to close. The refusal
    // comes from the cell itself, before any run.
    EXPECT_FALSE(Ecrire(t, 0, ColonneLignes(v, "SOLDER"), "1", m));
    EXPECT_EQ(m, U("Un devis ne se solde pas : il se reprend autant de fois qu'on veut."));
}

TEST_F(Transferts, BonsRegroupesEnUneFacture)
{
    // Same client, same conditions and same address: the three notes have nothing that would keep
    // them out of a common invoice.
    const qint64 a = Document("BLCLI"), b = Document("BLCLI"), c = Document("BLCLI");
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    Choisir(v->Origine(), "BLCLI");
    EXPECT_TRUE(v->CaseRegrouper()->Coche());
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 3);
    // Answers are queued in the order in which the boxes appear: the confirmation, then the
    // closing box. The count of two messages below proves that no other box came up.
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonTransferer());
    ASSERT_EQ(FMessages.size(), 2);
    EXPECT_TRUE(Vu(U("3 documents cochés. 1 document sera créé, un par client aux mêmes conditions.")));
    EXPECT_TRUE(Vu(U("1 document créé.")));
    EXPECT_EQ(FQuestionsAnnee, 1);
    // With grouping, the rows share one issued document, so the id read on the first row must be
    // found on the other two.
    const qint64 facture = v->Lignes()[0].IdIssue;
    ASSERT_GT(facture, 0);
    const QString numero = TxPiecesVente::Charger(facture).NumeroAffiche();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v->Lignes()[i].IdIssue, facture);
        EXPECT_EQ(Cellule(v, i, "RES"), numero + U(" (regroupée)"));
        // A transferred row is unchecked, which is what leaves the transfer button disabled after
        // a complete run: a second click cannot bill the same notes twice.
        EXPECT_FALSE(v->Lignes()[i].Coche);
    }
    EXPECT_TRUE(v->Bandeau()->Texte().startsWith(U("3 origines transférées ; 0 en erreur ; 0 encore cochée")));
    EXPECT_FALSE(v->BoutonTransferer()->isEnabled());
    EXPECT_FALSE(v->Jauge()->isVisible());
    // The target's list is announced first, then the origin's, once each although three notes were
    // handled.
    EXPECT_EQ(FAnnonces, (QStringList{U("VENTES.FACTURES"), U("VENTES.BL")}));
    QString m;
    // The rows on screen show the state before the run. A transferred one therefore refuses to be
    // checked again until a new search reads it afresh.
    EXPECT_FALSE(v->Tableau()->OnEcrireCellule(v->Tableau(), 0, 0, U("1"), m));
    EXPECT_EQ(m, U("Ce document est transféré : Chercher à nouveau pour le revoir."));
    // The numbered invoice made can leave by e-mail; without a mail server, nothing leaves.
    EXPECT_EQ(v->PiecesAEnvoyer(), (QVector<qint64>{facture}));
    EXPECT_TRUE(v->BoutonCourriel()->isEnabled());
    // Emptied so that the check below sees only the message of the e-mail button.
    FMessages.clear();
    Cliquer(v->BoutonCourriel());
    EXPECT_TRUE(Vu(U("Aucun serveur de messagerie n'est réglé (Paramètres ▸ Messagerie) : rien ne part.")))
        << FMessages.join(u'/').toStdString();
    (void)a, (void)b, (void)c;
}

TEST_F(Transferts, AdresseDifferenteResteSeule)
{
    Document("BLCLI");
    Document("BLCLI");
    // Only the address differs. The first two notes share an invoice and this one gets its own,
    // hence 2 documents for 3 origins.
    Document("BLCLI", 2, "3 rue du Port");
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    Choisir(v->Origine(), "BLCLI");
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 3);
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonTransferer());
    // The reason names the note used for comparison, the first of the group, so its number is read
    // from the screen rather than written here.
    const QString premier = v->Lignes()[0].Piece.Numero;
    EXPECT_TRUE(Vu(U("1 document restera seul :")));
    EXPECT_TRUE(Vu(U("conditions différentes de ") + premier + U(" : adresse de livraison")));
    EXPECT_TRUE(Vu(U("2 documents créés.")));
    // The reason given in the confirmation must also stay readable afterwards, in the result
    // column of the note left alone.
    EXPECT_TRUE(Cellule(v, 2, "RES").endsWith(U("(seule : conditions différentes de ") + premier
                                               + U(" : adresse de livraison)")));
}

TEST_F(Transferts, BrouillonsNonEtAnnee)
{
    const qint64 commande = Document("CDECLI");
    // Prepares the obstacle: a delivery note made from the order and saved only as a draft. Its
    // id, filled in by the save, is used later to tell the old draft from its replacement.
    TxPieceVente bl = TxPiecesVente::Transformer(commande, U("BLCLI"));
    TxPiecesVente::EnregistrerBrouillon(bl);
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    Choisir(v->Origine(), "CDECLI");
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 1);
    // "Non": nothing is written.
    FReponses = {U("Non")};
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(Vu(U("1 origine a déjà un brouillon et sera refusée (cochez « Remplacer les brouillons existants ») :")));
    EXPECT_TRUE(Vu(U("1 origine sera refusée")));
    EXPECT_TRUE(v->Lignes()[0].Resultat.isEmpty());
    // The year question comes after the confirmation, so a "Non" means that it is never asked.
    EXPECT_EQ(FQuestionsAnnee, 0);
    // Refused by the run.
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(v->Lignes()[0].Erreur);
    EXPECT_TRUE(v->Lignes()[0].Resultat.startsWith(U("Un brouillon de transfert existe déjà : ")));
    EXPECT_TRUE(Vu(U("0 document créé, 1 origine refusée :")));
    // Checked again, replace box: the draft goes; a cancelled year question writes nothing.
    Cliquer(v->BoutonTout());
    EXPECT_TRUE(v->Lignes()[0].Coche);
    v->CaseRemplacer()->SetCoche(true);
    FReponseAnnee = 2;
    // One answer only: giving up at the year question ends the run without a closing box.
    FReponses = {U("Oui")};
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(v->Lignes()[0].Erreur);
    // The old draft must survive the cancelled run. Deleting it before the question was answered
    // would lose it with nothing in its place.
    EXPECT_EQ(Compte(bl.Id), 1);
    // This answer lets the run go on but keeps the new document unnumbered, which is why the
    // result reads "(brouillon)" although the draft box was never checked. The row is still
    // checked after the cancelled run, so the button works at once.
    FReponseAnnee = 1;
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(Vu(U("qui sera supprimé et remplacé :")));
    EXPECT_EQ(Cellule(v, 0, "RES"), U("(brouillon)"));
    // The draft is replaced and not updated: another id is issued and the former record no longer
    // exists.
    EXPECT_NE(v->Lignes()[0].IdIssue, bl.Id);
    EXPECT_EQ(Compte(bl.Id), 0);
    // a draft does not leave by e-mail
    EXPECT_TRUE(v->PiecesAEnvoyer().isEmpty());
    EXPECT_FALSE(v->BoutonCourriel()->isEnabled());
}

TEST_F(Transferts, LigneALigneEtBrouillons)
{
    const qint64 a = Document("CDECLI", 3), b = Document("CDECLI", 4);
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    Choisir(v->Origine(), "CDECLI");
    Choisir(v->Cible(), "FACCLI");
    v->CaseLignes()->SetCoche(true);
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Details().size(), 2);
    QString m;
    const int prise = ColonneLignes(v, "PRISE"), solder = ColonneLignes(v, "SOLDER");
    // The two ways of taking nothing. The first order takes 0 and closes nothing, so there is
    // nothing to do and it is refused. The second also takes nothing, an empty text being zero,
    // but its line is closed, and that counts as a successful operation.
    ASSERT_TRUE(Ecrire(v->TableauLignes(), 0, prise, "0", m));
    ASSERT_TRUE(Ecrire(v->TableauLignes(), 1, prise, "", m));
    ASSERT_TRUE(Ecrire(v->TableauLignes(), 1, solder, "1", m));
    // The run keeps the screen open and its criteria locked.
    bool pendant = false;
    // A zero-delay timer fires only when events are processed, which happens while the run is
    // under way. It therefore looks at the screen in the middle of the transfer; if the run
    // processed no events, the flag would still be false when checked.
    QTimer::singleShot(0, [&] { pendant = !v->PeutFermer() && !v->Tableau()->isEnabled() && !v->BoutonChercher()->isEnabled(); });
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(pendant);
    // The lock must be lifted at the end, even when the run ends with a refusal.
    EXPECT_TRUE(v->PeutFermer());
    EXPECT_TRUE(v->BoutonChercher()->isEnabled());
    // Looks a row up by its document id, so the checks do not depend on the order of the rows. An
    // unknown id gives an empty row, whose texts make the comparison fail.
    const auto ligne = [&](qint64 id) {
        for (const TxLigneTransfert& l : v->Lignes())
            if (l.Piece.IdPiece == id)
                return l;
        return TxLigneTransfert();
    };
    EXPECT_EQ(ligne(a).Resultat, U("Rien à prendre, rien à solder."));
    EXPECT_TRUE(ligne(a).Erreur);
    EXPECT_EQ(ligne(b).Resultat, U("Lignes soldées, rien transféré"));
    // The order whose lines were closed is in neither number: no document came out of it and it
    // was not refused.
    EXPECT_TRUE(Vu(U("0 document créé, 1 origine refusée :")));
    // Checked again, the refused order shows its whole quantity: what was typed is forgotten.
    Cliquer(v->BoutonTout());
    // Only the refused order comes back. The one whose lines were closed is done and cannot be
    // checked again.
    ASSERT_EQ(v->Details().size(), 1);
    EXPECT_DOUBLE_EQ(v->Details()[0].Prise, 3);

    // Kept as drafts: no year question.
    Choisir(v->Origine(), "BLCLI");
    Document("BLCLI");
    Cliquer(v->BoutonChercher());
    v->CaseBrouillon()->SetCoche(true);
    // Messages and question count restart from nothing, so the checks below speak of this second
    // run alone.
    FMessages.clear();
    FQuestionsAnnee = 0;
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(Vu(U("Chaque facture sera gardée en brouillon. Continuer ?")));
    EXPECT_EQ(Cellule(v, 0, "RES"), U("(brouillon)"));
    EXPECT_EQ(FQuestionsAnnee, 0);
}

TEST_F(Transferts, CommandeAuxFournisseurs)
{
    const qint64 commande = Document("CDECLI");
    TxVueTransferts* v = Ecran("VENTES.TRANSFERTS");
    Choisir(v->Origine(), "CDECLI");
    Choisir(v->Cible(), "ACHAT:CDEFOU");
    Cliquer(v->BoutonChercher());
    Cliquer(v->BoutonTransferer());
    EXPECT_TRUE(Vu(U("Action « Commander aux fournisseurs » à brancher.")));
    // With no handler installed, the request is only reported and the row keeps its check and its
    // empty result. The second click below can then work without a new search.
    EXPECT_TRUE(v->Lignes()[0].Resultat.isEmpty());

    QVector<qint64> recus;
    // Stands in for the purchasing side: it notes the orders received and reports one document
    // created. The id 77 need not exist, since the screen only has to see that something was made.
    SurCommanderFournisseurs = [&](const QVector<qint64>& ids, QVector<qint64>& crees) {
        recus = ids;
        crees = {77};
        return true;
    };
    FMessages.clear();
    Cliquer(v->BoutonTransferer());
    EXPECT_EQ(recus, QVector<qint64>{commande});
    // The hand-over shows neither the confirmation nor the closing box of a transfer; the handler
    // is in charge of the dialogue.
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_EQ(Cellule(v, 0, "RES"), U("Commandé aux fournisseurs"));
    // Only the purchase orders are announced, not the sales orders.
    EXPECT_EQ(FAnnonces, QStringList{U("ACHATS.COMMANDES")});
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString& droit) { ouvertes << vue << cle << droit; };
    // Puts the cursor on the row first, since the button opens the current one. What opens is the
    // sales order of that row, not the purchase document reported by the handler.
    v->Tableau()->AllerA(0, 1, true);
    Cliquer(v->BoutonOuvrir());
    EXPECT_EQ(ouvertes, (QStringList{U("VENTES.COMMANDES.FICHE"), QString::number(commande), U("VENTES.COMMANDES")}));
}

// ----- Periodic invoicing

TEST(ReglesPeriodiques, Textes)
{
    const DateHeure d = DateHeure::Depuis(2026, 3, 1);
    // Two of the three documents fall before their due date, so the text warns of early billing.
    // With none early, as in the next case, it only states the common date, and with no date it
    // says nothing about dates.
    EXPECT_EQ(TexteConfirmationPeriodiques(3, 2, d, false),
              U("3 documents vont être générés et numérotés.\r\n\r\n2 documents seront datés du 01/03/2026, avant leur "
                "échéance : facturation anticipée. La période couverte reste celle de l'échéance.\r\n\r\nChaque devis "
                "avancera à son échéance suivante. Continuer ?"));
    EXPECT_TRUE(TexteConfirmationPeriodiques(1, 0, d, true)
                    .startsWith(U("1 document va être généré, en brouillon.\r\n\r\nLes documents seront datés du 01/03/2026.")));
    EXPECT_FALSE(TexteConfirmationPeriodiques(1, 0, {}, true).contains(U("datés")));
    QStringList douze;
    // The same cut as for transfers: 12 lines show 8 and announce 4 others, so D9 must not appear.
    for (int i = 1; i <= 12; ++i)
        douze << QStringLiteral("• D%1 : non").arg(i);
    bool alerte = false;
    const QString t = TexteFinPeriodiques(0, 12, douze, alerte);
    EXPECT_TRUE(alerte);
    EXPECT_TRUE(t.startsWith(U("0 document généré, 12 devis refusé :")));
    EXPECT_TRUE(t.contains(U("• D8 : non\r\n… et 4 autres.")));
    EXPECT_FALSE(t.contains(U("D9")));
    // The second argument is the number of quotes handled. When all succeed and the list is empty,
    // the text says that they moved to their next due date.
    EXPECT_EQ(TexteFinPeriodiques(2, 2, {}, alerte), U("2 documents générés. Chaque devis a avancé à son échéance suivante."));
}

namespace {

// Reuses the recorders and helpers of the transfer tests, the year question among them, on the
// periodic invoicing screen.
class Periodiques : public Transferts {
protected:
    // Saves a validated quote that falls due on the given date. It carries the code J40, which
    // exists only because SetUp inserts it.
    qint64 DevisDu(DateHeure echeance)
    {
        TxPieceVente p = PourClient("DEVCLI");
        p.Lignes = {Ligne("ART1", 1, "10", 1)};
        p.Lignes[0].IdArticle = FArticle;
        p.Periodicite = U("J40");
        p.PeriodeProchaine = echeance;
        return TxPiecesVente::EnregistrerValide(p);
    }
    void SetUp() override
    {
        // The base must come first: it prepares the database that receives the insertion below.
        Transferts::SetUp();
        // Every forty days: a quote due in the last days moves past today
        // whatever the date (a monthly one on the month's last day would be
        // due again around the turn of a month).
        EcrireSql(U("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, ACTIF) "
                    "VALUES ('J40', 'Tous les 40 jours', 'JOUR', 40, 0, 4095, TRUE)"));
    }
    // Hides the base version, which takes a key: this fixture always opens the same screen.
    TxVueFacturesPeriodiques* Ecran()
    {
        FFen = std::make_unique<TxFenetreEssai>(1400, 800);
        TxVue* v = TxRegistreVues::Classe(U("VENTES.PERIODIQUES"))(nullptr);
        v->SetCle(U("VENTES.PERIODIQUES"));
        FFen->Montrer(v);
        v->Activer();
        return qobject_cast<TxVueFacturesPeriodiques*>(v);
    }
};

} // namespace

TEST_F(Periodiques, RienDuPuisGenerationAnticipee)
{
    TxVueFacturesPeriodiques* v = Ecran();
    ASSERT_TRUE(v);
    Cliquer(v->BoutonChercher());
    // No quote is due yet, so the screen must explain itself in its banner and offer neither
    // generation nor e-mail.
    EXPECT_TRUE(v->Lignes().isEmpty());
    EXPECT_FALSE(v->BoutonGenerer()->isEnabled());
    EXPECT_FALSE(v->BoutonCourriel()->isEnabled());
    EXPECT_TRUE(v->Bandeau()->Texte().startsWith(U("Un devis se facture périodiquement")));

    const DateHeure auj = DateHeure::Aujourdhui();
    const qint64 a = DevisDu(auj - 3), b = DevisDu(auj - 1);
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 2);
    // Earlier than both due dates, three days and one day ago, so both invoices count as billed in
    // advance.
    v->DatePiece()->SetValeur(auj - 5);
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonGenerer());
    EXPECT_TRUE(Vu(U("2 documents seront datés du ") + (auj - 5).VersDate().toString(U("dd/MM/yyyy"))
                   + U(", avant leur échéance : facturation anticipée. La période couverte reste celle de l'échéance.")));
    EXPECT_TRUE(Vu(U("2 documents générés. Chaque devis a avancé à son échéance suivante.")));
    // Asked once for the run, not once for each of the two invoices.
    EXPECT_EQ(FQuestionsAnnee, 1);
    for (const TxLignePeriodique& l : v->Lignes()) {
        EXPECT_FALSE(l.Erreur) << l.Resultat.toStdString();
        EXPECT_GT(l.IdPiece, 0);
    }
    // the two numbered invoices made can leave by e-mail
    EXPECT_EQ(v->PiecesAEnvoyer(), (QVector<qint64>{v->Lignes()[0].IdPiece, v->Lignes()[1].IdPiece}));
    EXPECT_TRUE(v->BoutonCourriel()->isEnabled());
    EXPECT_EQ(FAnnonces.first(), U("VENTES.FACTURES"));
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString&) { ouvertes << vue << cle; };
    // Once a row has its invoice, opening it shows the invoice and not the quote.
    v->Ouvrir(0);
    EXPECT_EQ(ouvertes, (QStringList{U("VENTES.FACTURES.FICHE"), QString::number(v->Lignes()[0].IdPiece)}));
    QString m;
    EXPECT_FALSE(v->Tableau()->OnEcrireCellule(v->Tableau(), 0, 0, U("1"), m));
    // The button that checks them all must pass over the rows already billed, just as the single
    // cell refuses above.
    Cliquer(v->BoutonTout());
    EXPECT_FALSE(v->Lignes()[0].Coche);
    // Each quote moved forward by forty days, to 37 and 39 days from now, so a new search finds
    // nothing due.
    Cliquer(v->BoutonChercher());
    EXPECT_TRUE(v->Lignes().isEmpty());
    (void)a, (void)b;
}

// With « Date des documents » left empty, a quote due before the last
// numbered invoice is billed at today's date, and its row and the closing
// box say so: the invoice numbers stay in date order.
TEST_F(Periodiques, UneEcheanceDAvantLaDerniereFactureEstFactureeDuJour)
{
    const DateHeure auj = DateHeure::Aujourdhui();
    const auto jour = [](DateHeure d) { return d.VersDate().toString(U("dd/MM/yyyy")); };
    TxPieceVente f = PourClient("FACCLI");
    // The last numbered invoice is two days old and the quote was due ten days ago. An invoice
    // dated on the due date would take a later number with an earlier date.
    f.DatePiece = auj - 2;
    f.Lignes = {Ligne("ART1", 1, "10", 1)};
    f.Lignes[0].IdArticle = FArticle;
    TxPiecesVente::EnregistrerValide(f);
    DevisDu(auj - 10);
    TxVueFacturesPeriodiques* v = Ecran();
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 1);
    FReponses = {U("Oui"), U("OK")};
    Cliquer(v->BoutonGenerer());
    ASSERT_FALSE(v->Lignes()[0].Erreur) << v->Lignes()[0].Resultat.toStdString();
    const TxPieceVente facture = TxPiecesVente::Charger(v->Lignes()[0].IdPiece);
    EXPECT_EQ(facture.DatePiece, auj);
    // Built from the dates and the number read back, so the test holds on any day. The same notice
    // is expected in the row, after the number and a colon, and in the closing box, after a bullet
    // and the number.
    const QString avis = U("datée du jour, le ") + jour(auj) + U(", et non du ") + jour(auj - 10) + U(" : ") + f.Numero
                         + U(" est déjà numérotée au ") + jour(auj - 2) + U(", les numéros suivent l'ordre des dates.");
    EXPECT_EQ(v->Lignes()[0].Resultat, facture.Numero + U(" : ") + avis);
    EXPECT_TRUE(Vu(U("• ") + facture.Numero + U(" ") + avis)) << FMessages.join(u'\n').toStdString();
}

TEST_F(Periodiques, RefusRecoche)
{
    const qint64 a = DevisDu(DateHeure::Aujourdhui());
    TxVueFacturesPeriodiques* v = Ecran();
    Cliquer(v->BoutonChercher());
    ASSERT_EQ(v->Lignes().size(), 1);
    // Breaks the quote only after the search, so the row is listed and checked normally and the
    // fault appears during generation.
    EcrireSql(U("UPDATE PIECES_VENTE SET PERIODICITE = 'DISPARUE' WHERE ID_PIECE = ?"), {a});
    FReponses = {U("Oui"), U("OK")};
    v->CaseBrouillon()->SetCoche(true);
    Cliquer(v->BoutonGenerer());
    // Drafts take no number, so the year question has no reason to appear.
    EXPECT_EQ(FQuestionsAnnee, 0);
    EXPECT_TRUE(v->Lignes()[0].Erreur);
    EXPECT_TRUE(Vu(U("0 document généré, 1 devis refusé :")));
    EXPECT_FALSE(v->BoutonCourriel()->isEnabled());
    Cliquer(v->BoutonTout());
    // A refused row can be checked again for another try, unlike a billed one.
    EXPECT_TRUE(v->Lignes()[0].Coche);
    EXPECT_TRUE(v->BoutonGenerer()->isEnabled());
}

// ----- Periodicities

TEST(ReglesPeriodicites, PreReglagesEtRefus)
{
    TxPeriodicite p = TxPeriodicites::Nouveau();
    // The half-year is a preset and not a stored family: months, every 6, on the 1st, in the first
    // and the seventh month. Months are bits, the first being 1 and the seventh 64, hence a mask
    // of 65.
    PreregleFamille(U("SEMESTRE"), p);
    EXPECT_EQ(p.Intervalle, 6);
    EXPECT_EQ(p.Ordinal, 0);
    EXPECT_EQ(p.JourMois, 1);
    EXPECT_EQ(p.Mois, 1 | 64);
    p.Famille = U("MOIS");
    // The form recognises the half-year from the interval of 6 and shows it as such; with an
    // interval of 3 the same record is an ordinary monthly one.
    EXPECT_EQ(FamilleDeLaFiche(p), U("SEMESTRE"));
    p.Intervalle = 3;
    EXPECT_EQ(FamilleDeLaFiche(p), U("MOIS"));
    // Each family checks only what it uses. A day of 40 is accepted for a weekly one, and 32 for a
    // monthly one when an ordinal replaces the day number; without the ordinal, 32 is refused. A
    // day of 0 means the last of the month.
    const struct {
        const char* famille;
        int jours, ordinal, jour;
        const char* refus;
    } cas[] = {
        {"SEMAINE", 0, 0, 1, "Cochez au moins un jour de la semaine."},
        {"SEMAINE", 4, 0, 40, ""},
        {"MOIS", 0, 0, 32, "Le jour du mois va de 1 à 31, ou 0 pour le dernier."},
        {"MOIS", 0, 5, 32, ""},
        {"AN", 0, 0, 0, ""},
        {"JOUR", 0, 0, 99, ""},
    };
    for (const auto& c : cas) {
        TxPeriodicite q = TxPeriodicites::Nouveau();
        q.Famille = U(c.famille);
        q.JoursSemaine = c.jours;
        q.Ordinal = c.ordinal;
        q.JourMois = c.jour;
        EXPECT_EQ(RefusPeriodicite(q), U(c.refus)) << c.famille << c.jour;
    }
}

namespace {

// Inherits the window and the recorded answers, and adds the opening of the periodicity form and a
// direct reading of what was saved.
class EcransPeriodicites : public Transferts {
protected:
    // In a window of the given size; empty: the form's own, as the program opens it.
    TxVueFichePeriodicite* Fiche(const QString& enreg = QString(), QSize taille = QSize(960, 700))
    {
        auto* f = qobject_cast<TxVueFichePeriodicite*>(TxRegistreVues::Classe(U("PARAM.PERIODICITES.FICHE"))(nullptr));
        // A default QSize counts as empty, and the form then gives the size it would open with at
        // 96 pixels per inch, with no screen area to limit it.
        if (taille.isEmpty())
            taille = TailleClientFiche(*f, 96, QRect());
        FFen = std::make_unique<TxFenetreEssai>(taille.width(), taille.height());
        f->SetCle(U("PARAM.PERIODICITES.FICHE"));
        FFen->Montrer(f);
        // An empty record key opens a new form; otherwise it is the id of the record to load.
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    // Joins family, interval and month mask into one text, such as "MOIS/6/65", so one comparison
    // covers the three stored columns. An unknown code gives an empty text.
    QString Famille(const char* code)
    {
        return Connexion().ScalaireChaine(
            U("SELECT FAMILLE || '/' || INTERVALLE || '/' || MOIS FROM PERIODICITES WHERE CODE = ?"), {U(code)}, {});
    }
};

} // namespace

TEST_F(EcransPeriodicites, SemestrielleEtMoisVides)
{
    TxVueFichePeriodicite* f = Fiche();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TitreOnglet(), U("Nouvelle périodicité"));
    // Typed in small letters and found below under "SEM": the code is put in capitals on its way
    // to the database.
    f->ChCode()->SetTexte(U("sem"));
    f->LsFamille()->ChoisirCode(U("SEMESTRE"));
    f->LsFamille()->OnSelection(f->LsFamille());
    EXPECT_EQ(f->NbIntervalle()->Valeur(), 6);
    EXPECT_EQ(f->LsOrdinal()->Valeur(), U("0"));
    EXPECT_TRUE(f->CbMois(0)->Coche());
    EXPECT_TRUE(f->CbMois(6)->Coche());
    EXPECT_FALSE(f->CbMois(1)->Coche());
    EXPECT_TRUE(f->NbJourMois()->isVisible());
    EXPECT_FALSE(f->LsJourSemaine()->isVisible());
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(u'\n').toStdString();
    // The half-year does not reach the database under its own name: it is saved as months, every
    // 6, with 1 + 64 = 65 for the months.
    EXPECT_EQ(Famille("SEM"), U("MOIS/6/65"));
    // No label was typed, so the form must have supplied one.
    EXPECT_FALSE(f->ChLibelle()->Texte().isEmpty());

    TxVueFichePeriodicite* g = Fiche();
    g->ChCode()->SetTexte(U("TOUS"));
    // No month checked means no restriction: the record is saved with all twelve bits set, 4095,
    // and not with an empty mask that would never fall due.
    for (int i = 0; i < 12; ++i)
        g->CbMois(i)->SetCoche(false);
    g->ChLibelle()->SetTexte(U("Tous les mois"));
    ASSERT_TRUE(g->Enregistrer());
    EXPECT_EQ(Famille("TOUS"), U("MOIS/1/4095"));

    // The first form has already saved this code, so the second one is refused, with the message
    // placed on the field itself.
    TxVueFichePeriodicite* h = Fiche();
    h->ChCode()->SetTexte(U("SEM"));
    EXPECT_FALSE(h->Enregistrer());
    EXPECT_EQ(h->ChCode()->Message(), U("Ce code est déjà attribué"));
}

// At the size the program opens it, whatever the family, every field shows
// on the page above the footer: no scroll bar, no row over another.
TEST_F(EcransPeriodicites, ToutSeVoitALaTailleDOuverture)
{
    TxVueFichePeriodicite* f = Fiche(QString(), QSize());
    auto* page = qobject_cast<QScrollArea*>(f->Sections()->GetRubrique(0).Page.data());
    ASSERT_TRUE(page);
    for (const char* famille : {"SEMAINE", "MOIS", "SEMESTRE", "AN"}) {
        SCOPED_TRACE(famille);
        f->LsFamille()->ChoisirCode(U(famille));
        f->LsFamille()->OnSelection(f->LsFamille());
        // Changing the family shows and hides rows. The layout is brought up to date before
        // anything is measured.
        QCoreApplication::processEvents();
        EXPECT_FALSE(page->verticalScrollBar()->isVisible());
        int bas = 0;
        QVector<QWidget*> montres;
        // Only the direct children are taken, since nested controls would overlap their own
        // container. Visibility is asked relative to the page, so rows hidden for the current
        // family are left out.
        for (QWidget* w : page->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(page->widget()))
                montres << w;
        // Finds the lowest edge shown. It must stay strictly under the viewport height, because
        // the bottom of a QRect is the last pixel inside it: a height of 500 allows 499 at most.
        for (QWidget* w : std::as_const(montres))
            bas = std::max(bas, w->geometry().bottom());
        EXPECT_TRUE(SansChevauchement(montres));
        EXPECT_LT(bas, page->viewport()->height());
        // The button and the footer may have different parents, so both positions are brought into
        // the form's coordinates before they are compared.
        EXPECT_LT(f->BtApercu()->mapTo(f, QPoint(0, f->BtApercu()->height())).y(), f->Pied()->mapTo(f, QPoint(0, 0)).y());
    }
}

TEST_F(EcransPeriodicites, QuotidienneUtiliseeEtApercu)
{
    // Not moved to Monday: on a weekend, today is still a due date.
    EcrireSql(U("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, REPORT_OUVRE, ACTIF) "
                "VALUES ('JOUR', 'Chaque jour', 'JOUR', 1, 0, 4095, FALSE, TRUE)"));
    const int id = Connexion().ScalaireEntier(U("SELECT ID_PERIODICITE FROM PERIODICITES WHERE CODE = 'JOUR'"), {}, 0);
    // A quote that carries the periodicity, which is what must prevent its deletion further down.
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("ART1", 1, "10", 1)};
    p.Periodicite = U("JOUR");
    TxPiecesVente::EnregistrerValide(p);

    TxVueFichePeriodicite* f = Fiche(QString::number(id));
    EXPECT_EQ(f->LsFamille()->Libelle(), U("Quotidienne"));
    // Formatted in French explicitly, so the expected day name does not depend on the language of
    // the machine.
    const QString aujourdhui = QLocale(QLocale::French).toString(QDate::currentDate(), U("ddd dd/MM/yyyy"));
    EXPECT_TRUE(f->EtiApercu()->Texte().startsWith(U("Prochaines échéances : ") + aujourdhui))
        << f->EtiApercu()->Texte().toStdString();
    // Retiring a periodicity still in use is allowed, and saving must leave its family, interval
    // and months as they were.
    f->CbActif()->SetCoche(false);
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Famille("JOUR"), U("JOUR/1/4095"));
    FReponses = {U("Oui"), U("OK")};
    f->Supprimer();
    EXPECT_TRUE(Vu(U("Des devis portent cette périodicité : elle ne peut pas être supprimée. Décochez « Proposée à la "
                     "saisie » pour cesser de la proposer.")));
    // The refusal message alone would not prove it: the record must still be in the database, even
    // though the deletion was confirmed.
    EXPECT_EQ(Connexion().ScalaireEntier(U("SELECT COUNT(*) FROM PERIODICITES WHERE CODE = 'JOUR'"), {}, 0), 1);

    TxVueFichePeriodicite* g = Fiche();
    // The daily family is shown on a record that already has it, but a new form does not offer it.
    EXPECT_EQ(g->LsFamille()->IndexDuCode(U("JOUR")), -1);
    g->LsFamille()->ChoisirCode(U("SEMAINE"));
    g->LsFamille()->OnSelection(g->LsFamille());
    // Leaves the week with no day checked, which the rule refuses at saving.
    g->CbJour(0)->SetCoche(false);
    g->ChCode()->SetTexte(U("HEBDO"));
    EXPECT_FALSE(g->Enregistrer());
    EXPECT_TRUE(Vu(U("Cochez au moins un jour de la semaine.")));
}

TEST_F(EcransPeriodicites, ListeFamilles)
{
    // Stored as months, every 6; the list, like the form, must name it half-yearly. The doubled
    // apostrophe in the label is the SQL way to write one.
    EcrireSql(U("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, ACTIF) "
                "VALUES ('S6', 'Deux fois l''an', 'MOIS', 6, 1, 65, TRUE)"));
    EXPECT_EQ(Connexion().ScalaireChaine(U("SELECT FAMILLE_LIBELLE FROM (") + SqlListePeriodicites() + U(") WHERE CODE = 'S6'"),
                                         {}, {}),
              U("Semestrielle"));
}

// The family column holds the word alone, never padded to the longest one:
// a filter or a sort on it sees "Mensuelle", not "Mensuelle   ".
TEST_F(EcransPeriodicites, FamilleSansBlancs)
{
    EcrireSql(U("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, ACTIF) "
                "VALUES ('M1', 'Chaque mois', 'MOIS', 1, 1, 4095, TRUE)"));
    EcrireSql(U("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, ACTIF) "
                "VALUES ('A1', 'Chaque année', 'AN', 1, 1, 1, TRUE)"));
    for (const auto& [code, famille] : {std::pair{"M1", "Mensuelle"}, std::pair{"A1", "Annuelle"}}) {
        SCOPED_TRACE(code);
        // The bar added after the word makes trailing blanks visible: a padded value would give
        // "Mensuelle   |". Comparing the word alone might miss them, since SQL comparisons can
        // ignore blanks at the end.
        const QString sql = U("SELECT FAMILLE_LIBELLE || '|' FROM (") + SqlListePeriodicites() + U(") WHERE CODE = '")
            + QString::fromLatin1(code) + U("'");
        EXPECT_EQ(Connexion().ScalaireChaine(sql, {}, {}), QString::fromLatin1(famille) + U("|"));
        // The second check goes through a WHERE on the column, as a filter in the list would, and
        // must find exactly one row.
        EXPECT_EQ(Connexion().ScalaireEntier(U("SELECT COUNT(*) FROM (") + SqlListePeriodicites() + U(") WHERE FAMILLE_LIBELLE = '")
                                                 + QString::fromLatin1(famille) + U("' AND CODE = '") + QString::fromLatin1(code)
                                                 + U("'"),
                                             {}, -1),
                  1);
    }
}
