// The footer of the document editor on its real widgets and an embedded
// dossier: the charges table typed cell by cell, the totals and the VAT
// breakdown, the deposit, the forced VAT of a supplier invoice, the state
// phrase and the payer, "Règlement…" with a payment posted through the
// payments data, the credit-limit question, the sheet's pending cell before
// a save and the supplementary zones of a document.
#include "core/Zones.h"
#include "data/documents/ChargementPiece.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesPied.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Opens document sheets on an embedded dossier, changes them as a user would and checks three
// things against each other: the piece held in memory, the text the footer shows and the messages
// raised. A test builds a piece, opens it through Ouvre or EnAttente, then acts on F with
// Condition, SaisirCellule or key strokes. Condition and Cond work on the sheet opened last, so an
// opening must come first. FMessages collects what the sheet says and FReponses holds the answers
// given to its questions; a test clears FMessages before it checks that a later step stays silent.
// The phrase tests mostly skip the sheet and call zov::PhraseEtat on pieces filled by hand.
class PiedEditeur : public EditeurEmbarque {
protected:
    // The view opened last, null until the first Ouvre. Condition and Cond use it without a null
    // check, and a test that opens a second document reads that one from then on.
    TxVueFicheDevis* F = nullptr;
    // Id of MARTIN, a customer other than FClient, for the test where the payer is not the
    // customer of the document.
    int32_t FAutre = 0;

    // The base set-up runs first because the inserts need its dossier. TxReferences is emptied
    // last: the rows go in by plain SQL, so lists read earlier would not know R55. A test that
    // inserts references itself has to empty it again.
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduit', 5.5, TRUE)"));
        EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
        FAutre = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"), {}, 0);
        TxReferences::Vider();
    }
    // The two hooks are globals that outlive a test, and ReglementDepuisLaFacture installs a
    // lambda holding references to its own local variables. Left in place, it would be called by a
    // later test after those variables are gone.
    void TearDown() override
    {
        SurReglerEcheances = nullptr;
        SurReglerEcheancesFournisseurs = nullptr;
        EditeurEmbarque::TearDown();
    }
    // An empty enreg opens a new document, a number opens the saved one, and a key from
    // DeposerPieceEnAttente opens a piece handed over in memory. Running the pending events
    // settles layout and painting, which the tests on geometry and paint counts start from.
    TxVueFicheDevis* Ouvre(const char* cle, const QString& enreg)
    {
        F = Ouvrir(QString::fromLatin1(cle), enreg);
        QApplication::processEvents();
        return F;
    }
    // The key of the waiting piece takes the place of a record id, so a test can show a piece
    // without first saving it with Brouillon. Tests that reload the record need Brouillon instead.
    TxVueFicheDevis* EnAttente(const char* cle, const TxPieceVente& p) { return Ouvre(cle, DeposerPieceEnAttente(p)); }
    // A charge cell typed as the user does: reached, text typed, committed.
    bool Condition(int ligne, int colonne, const QString& texte)
    {
        // The result is that of ValiderSaisie. False leaves the cell in entry, so the caller must
        // abandon it before going elsewhere. True does not prove that a value was written: on the
        // frozen rcLibre2 cell the commit succeeds and the rate stays at 0.
        F->FTabConditions->AllerA(ligne, colonne, true);
        F->FTabConditions->SetTexteSaisi(texte);
        return F->FTabConditions->ValiderSaisie();
    }
    QString Cond(int ligne, int colonne) { return F->LireCondition(ligne, colonne); }
    // Formatted amounts carry no-break spaces (U+00A0) or narrow ones (U+202F), which look like
    // plain spaces but do not compare equal to them. Turning both into plain spaces lets an
    // expected text such as "Total TTC 1 000,00 €" be typed normally. The text is taken by value
    // because replace changes it in place.
    static QString SansInsecables(QString t) { return t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '); }
    // A validated invoice of one line at that price, with its instalments.
    qint64 FactureValidee(const char* pu)
    {
        // The price is the amount before VAT: "100" at 20 % leaves 120 to pay. The invoice can
        // still take a payment while provisional; a test that needs the locked state also sets
        // VALIDEE_LE, as PiedFigeSurUneFactureValidee does.
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = {Ligne("A", 1, pu)};
        return TxPiecesVente::EnregistrerValide(p);
    }
    // Pays every open instalment of a document through the payments data.
    void Payer(const QVector<qint64>& echeances)
    {
        // Each share is the amount still open on its instalment, and the payment is the sum of
        // those same amounts, so nothing is left unallocated. The payment is made out to FClient
        // whatever the instalments are, so they must belong to documents of that customer.
        QVector<TxPose> poses;
        Monnaie total;
        for (qint64 id : echeances) {
            const TxEcheance e = TxEcheancier::Lire(id);
            poses << TxPose::De(id, e.Reste());
            total += e.Reste();
        }
        TxReglement r = TxReglements::Nouveau(FClient);
        r.Montant = total;
        TxReglements::Enregistrer(r, poses);
    }
};

// ----- Charges table

TEST_F(PiedEditeur, RemiseEnPiedDansLesDeuxSens)
{
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "100")};
    const qint64 id = Brouillon(p);
    // A discount typed as 5 or as -5 is the same discount: stored as 5, shown as -5,00 %, and 100
    // becomes 95. Nothing is saved inside the loop, so reopening the draft by its id gives the
    // second pass an unmodified sheet without the discount of the first.
    for (const char* tape : {"5", "-5"}) {
        Ouvre("VENTES.DEVIS.FICHE", QString::number(id));
        ASSERT_FALSE(F->Modifiee());
        ASSERT_TRUE(Condition(rcRemise, ccTaux, QString::fromLatin1(tape))) << tape;
        EXPECT_DOUBLE_EQ(F->Piece().RemisePied, 5) << tape;
        EXPECT_EQ(Cond(rcRemise, ccTaux), QStringLiteral("-5,00 %"));
        EXPECT_EQ(SansInsecables(Cond(rcRemise, ccMontant)), QStringLiteral("-5,00"));
        EXPECT_EQ(F->Piece().TotalHtNet, M("95"));
        EXPECT_TRUE(F->Modifiee());
    }
    // What is shown, typed again, changes nothing.
    ASSERT_TRUE(F->Enregistrer());
    ASSERT_FALSE(F->Modifiee());
    // The shown text includes the sign, two decimals and the percent sign. It has to read back as
    // the stored 5, otherwise merely passing through the cell would mark the document as modified.
    EXPECT_TRUE(Condition(rcRemise, ccTaux, QStringLiteral("-5,00 %")));
    EXPECT_FALSE(F->Modifiee());

    // An amount shows the rate it makes of the lines; the rate is cleared.
    ASSERT_TRUE(Condition(rcRemise, ccMontant, QStringLiteral("12,5")));
    // Rate and amount are alternatives in the piece: typing 12,5 as an amount sets the stored rate
    // back to 0. The rate displayed is then worked out from the lines, 12.5 / 100 = 12,50 %.
    EXPECT_DOUBLE_EQ(F->Piece().RemisePied, 0);
    EXPECT_EQ(F->Piece().RemisePiedMontant, M("12.5"));
    EXPECT_EQ(Cond(rcRemise, ccTaux), QStringLiteral("-12,50 %"));
}

// A refused entry must give its message, keep the cell open and leave the piece as it was. Entries
// go through the table, except the unknown VAT code, which is given straight to EcrireCondition so
// that its message comes back in m.
TEST_F(PiedEditeur, RefusDesCellulesDuPied)
{
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "100")};
    EnAttente("VENTES.DEVIS.FICHE", p);
    QString m;
    ASSERT_TRUE(F->EcrireCondition(rcPort, ccMontant, QStringLiteral("4"), m)); // carriage to compare with
    // Taken once carriage is 4, so that a refused -3 is compared with a real amount. With carriage
    // at zero, an entry wrongly reset to nothing would pass unnoticed.
    const TxPieceVente avant = F->Piece();
    struct Cas {
        int ligne, colonne;
        const char* tape;
        const char* message;
    };
    SessionAvec(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer, dModifier, dValider, dTous}}});
    Session().DefinirOptions([] {
        TxOptionsFines o;
        // The maximum is inclusive: with 15, a discount of 20 is refused in the cases below and 15
        // itself is accepted at the end of the test.
        o.RemiseMax = 15;
        return o;
    }());
    // Each entry fails one rule: the sign for -3 and -1, the range for 120 and -101, the user's
    // maximum for 20, which is otherwise a valid rate, and the number format for "douze".
    const Cas cas[] = {
        {rcPort, ccMontant, "-3", "Pas de valeur négative ici."},
        {rcFrais, ccMontant, "-1", "Pas de valeur négative ici."},
        {rcEscompte, ccTaux, "120", "Un taux va de 0 à 100 %."},
        {rcLibre1, ccTaux, "-101", "Un taux va de 0 à 100 %."},
        {rcRemise, ccTaux, "20", "Votre remise maximale est de 15 %."},
        {rcPort, ccMontant, "douze", "Nombre attendu"},
    };
    for (const Cas& c : cas) {
        EXPECT_FALSE(Condition(c.ligne, c.colonne, QString::fromUtf8(c.tape))) << c.tape;
        EXPECT_EQ(F->FTabConditions->MessageCourant(), QString::fromUtf8(c.message)) << c.tape;
        EXPECT_TRUE(F->FTabConditions->EnEdition()) << c.tape; // the cell stays in entry
        // The refused cell is still in entry at this point. Without abandoning it, the next case
        // would start from an open editor holding a bad text.
        F->FTabConditions->AbandonnerSaisie();
    }
    EXPECT_FALSE(F->EcrireCondition(rcPort, ccTva, QStringLiteral("ZZ"), m));
    EXPECT_EQ(m, QStringLiteral("Aucun taux de TVA « ZZ »."));
    // Both the amount and the VAT code of carriage are compared with the copy, because the cases
    // above tried to change each of them and a partial write would show in only one.
    EXPECT_EQ(F->Piece().PortHt, avant.PortHt);
    EXPECT_EQ(F->Piece().PortCodeTva, avant.PortCodeTva);
    EXPECT_DOUBLE_EQ(F->Piece().EscomptePied, 0);
    EXPECT_DOUBLE_EQ(F->Piece().RemisePied, 0);
    // Within the user's maximum.
    EXPECT_TRUE(Condition(rcRemise, ccTaux, QStringLiteral("15")));
}

TEST_F(PiedEditeur, LignesLibresEtTvaDesFrais)
{
    // One document is carried through the whole test, so every expected total includes the steps
    // before it: 100 of lines, then 10 of carriage, then a deduction of 50. Moving or removing a
    // step changes the figures after it.
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "100")};
    EnAttente("VENTES.FACTURES.FICHE", p);
    // Carriage and its VAT picked by label or code.
    ASSERT_TRUE(Condition(rcPort, ccMontant, QStringLiteral("10")));
    QString m;
    // The text typed is the label, in lower case, while the reference row reads "Réduit" with the
    // code R55. The piece receives the code and its rate of 5.5, and the cell then shows the code.
    ASSERT_TRUE(F->EcrireCondition(rcPort, ccTva, QStringLiteral("réduit"), m)) << m.toStdString();
    EXPECT_EQ(F->Piece().PortCodeTva, QStringLiteral("R55"));
    EXPECT_DOUBLE_EQ(F->Piece().PortTauxTva, 5.5);
    EXPECT_EQ(Cond(rcPort, ccTva), QStringLiteral("R55"));
    // The lines give 100 × 20 % = 20 and the carriage 10 × 5.5 % = 0.55, so carriage is taxed at
    // its own rate and not at that of the lines.
    EXPECT_EQ(F->Piece().TotalTva, M("20.55"));

    // A label cut to 60; a deduction of 50 hides and freezes its VAT cell.
    ASSERT_TRUE(F->EcrireCondition(rcLibre1, ccLibelle, QString(70, u'x'), m));
    EXPECT_EQ(F->Piece().Libres[0].Libelle, QString(60, u'x'));
    ASSERT_TRUE(F->EcrireCondition(rcLibre1, ccTva, QStringLiteral("N20"), m));
    EXPECT_EQ(Cond(rcLibre1, ccTva), QStringLiteral("N20"));
    // Checked before the amount is typed, to show that the cell is open on an ordinary free line
    // and that the negative amount alone blanks and freezes it.
    EXPECT_FALSE(F->ConditionFigee(rcLibre1, ccTva));
    ASSERT_TRUE(Condition(rcLibre1, ccMontant, QStringLiteral("-50")));
    EXPECT_EQ(F->Piece().Libres[0].Montant, M("-50"));
    EXPECT_EQ(Cond(rcLibre1, ccTva), QString());
    EXPECT_TRUE(F->ConditionFigee(rcLibre1, ccTva));
    // 100 of lines + 10 of carriage - 50 deducted = 60.
    EXPECT_EQ(F->Piece().TotalHtNet, M("60"));
    // The second line waits for the paint ingredients: frozen, labelled for them.
    EXPECT_EQ(Cond(rcLibre2, ccLibelle), QStringLiteral("Ingrédients peinture"));
    EXPECT_TRUE(F->ConditionFigee(rcLibre2, ccLibelle));
    EXPECT_TRUE(F->ConditionFigee(rcLibre2, ccTaux));
    // On a frozen cell the commit reports success and writes nothing, so the stored rate has to be
    // checked separately on the next line.
    ASSERT_TRUE(Condition(rcLibre2, ccTaux, QStringLiteral("10")));
    EXPECT_DOUBLE_EQ(F->Piece().Libres[1].Taux, 0);
    // The message follows the row selected: choosing the reserved line explains why it cannot be
    // typed in, and choosing another row must wipe that explanation.
    F->ConditionChoisie(rcLibre2);
    EXPECT_TRUE(F->FTabConditions->MessageCourant().startsWith(QStringLiteral("Ligne réservée aux ingrédients peinture")));
    F->ConditionChoisie(rcPort);
    EXPECT_EQ(F->FTabConditions->MessageCourant(), QString());
    // Without ingredients: a rate clears the amount and follows the lines.
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENTS"), QStringLiteral("NON"));
    // The sheet is not reopened after the preference is written, so the label and the frozen state
    // have to be worked out from the current preference each time they are asked for.
    EXPECT_EQ(Cond(rcLibre2, ccLibelle), QString());
    ASSERT_TRUE(Condition(rcLibre2, ccTaux, QStringLiteral("10")));
    // The rate applies to the lines, 100 × 10 % = 10. Applied to the net of 60 it would have given
    // 6.
    EXPECT_EQ(F->Piece().Libres[1].Montant, M("10"));
    EXPECT_EQ(Cond(rcLibre2, ccTaux), QStringLiteral("10,00 %"));

    // Fixed cells.
    for (auto [l, c] : {std::pair{rcRemise, ccLibelle}, {rcFrais, ccLibelle}, {rcEscompte, ccMontant}, {rcPort, ccTaux},
                        {rcRemise, ccTva}, {rcEscompte, ccTva}})
        EXPECT_TRUE(F->ConditionFigee(l, c)) << l << "," << c;
    // This same cell was frozen earlier in the test; only the preference has changed in between.
    EXPECT_FALSE(F->ConditionFigee(rcLibre2, ccLibelle));
}

TEST_F(PiedEditeur, PortTapeEtFrancoDePort)
{
    TxPieceVente p = PourClient("DEVCLI");
    p.PortHt = M("15");
    p.Lignes = {Ligne("A", 1, "100")};
    EnAttente("VENTES.DEVIS.FICHE", p);
    // From the customer's conditions: taken off at the threshold, the table follows.
    F->PoserConditionsPort(M("15"), M("500"), false);
    // Count taken before the quantity changes. The text read through Cond would be right even if
    // the table were never redrawn, so a higher count afterwards is the proof that the screen
    // follows.
    const int peintures = F->FTabConditions->NbPeintures();
    // 5 × 100 = 500, exactly the threshold passed above, so reaching it is enough to take the
    // carriage off.
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("5")));
    EXPECT_TRUE(F->Piece().PortHt.EstNul());
    EXPECT_EQ(Cond(rcPort, ccMontant), QString());
    // Painting is deferred to the event loop; without this call the count could not yet have
    // moved.
    QApplication::processEvents();
    EXPECT_GT(F->FTabConditions->NbPeintures(), peintures);

    // Typed by hand: it stays.
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("1")));
    ASSERT_TRUE(Condition(rcPort, ccMontant, QStringLiteral("15")));
    // 6 × 100 = 600 is past the threshold of 500, and carriage still stays at 15. The amount typed
    // equals the one from the conditions, so what protects it is having been typed, not its value.
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("6")));
    EXPECT_EQ(F->Piece().PortHt, M("15"));
    EXPECT_EQ(SansInsecables(Cond(rcPort, ccMontant)), QStringLiteral("15,00"));
}

TEST_F(PiedEditeur, CategorieDeVenteRafraichitLePied)
{
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EX0', 'Exonéré', 0, TRUE)"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA) "
                             "VALUES ('EXPORT', 'Export', FALSE, 'EX0')"));
    // The two rows above were written by plain SQL after SetUp had already emptied the references,
    // so they have to be emptied again before the sheet looks up EXPORT and EX0.
    TxReferences::Vider();
    TxPieceVente p = PourClient("DEVCLI");
    p.PortHt = M("10");
    p.PortCodeTva = QStringLiteral("N20");
    EnAttente("VENTES.DEVIS.FICHE", p);
    // The starting code matters: carriage is at N20 before the category is chosen, so finding EX0
    // afterwards can only come from that choice.
    ASSERT_EQ(Cond(rcPort, ccTva), QStringLiteral("N20"));
    const int peintures = F->FTabConditions->NbPeintures();
    // EXPORT is not subject to VAT and names EX0, at 0 %. The choice has to reach the whole
    // footer: the carriage code, its frozen state, the VAT total, the wording beside it and the
    // painted table.
    F->CategorieVenteChoisie(QStringLiteral("EXPORT"));
    QApplication::processEvents();
    EXPECT_EQ(Cond(rcPort, ccTva), QStringLiteral("EX0"));
    EXPECT_GT(F->FTabConditions->NbPeintures(), peintures);
    EXPECT_TRUE(F->Piece().TotalTva.EstNul());
    EXPECT_DOUBLE_EQ(F->NbTva->Valeur(), 0);
    EXPECT_EQ(F->EtTva->Texte(), QStringLiteral("TVA non appliquée"));
    EXPECT_TRUE(F->ConditionFigee(rcPort, ccTva));
}

// ----- Totals

TEST_F(PiedEditeur, TotauxEtVentilation)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "100")};
    EnAttente("VENTES.FACTURES.FICHE", p);
    // With a single rate the label names it. Once a second rate joins, further down, no single
    // figure is right: the label falls back to "TVA" and the detail moves to the tooltip and the
    // breakdown table.
    EXPECT_EQ(F->EtTva->Texte(), QStringLiteral("TVA 20 %"));
    EXPECT_EQ(F->EtNet->Texte(), QStringLiteral("Net à payer"));
    EXPECT_EQ(F->FTabTva->NbLignes(), 1);

    // 2 × 50 = 100 at 5.5 % gives 5,50. The base equals that of the first line, so the two rows of
    // the breakdown differ only by rate and tax.
    TxLigneVente b = Ligne("B", 2, "50");
    b.CodeTva = QStringLiteral("R55");
    b.TauxTva = 5.5;
    p.Lignes << b;
    EnAttente("VENTES.FACTURES.FICHE", p);
    EXPECT_EQ(F->EtTva->Texte(), QStringLiteral("TVA"));
    EXPECT_EQ(SansInsecables(F->NbTva->toolTip()),
              QStringLiteral("TVA 20 % sur 100,00 : 20,00\r\nTVA 5,5 % sur 100,00 : 5,50"));
    EXPECT_EQ(F->FTabTva->NbLignes(), 2);
    // Rows and columns count from 0: row 1 is the second rate, column 0 its percentage and column
    // 2 its tax.
    EXPECT_EQ(F->LireTva(1, 0), QStringLiteral("5,5 %"));
    EXPECT_EQ(SansInsecables(F->LireTva(1, 2)), QStringLiteral("5,50"));
    EXPECT_TRUE(F->NbTva->LectureSeule());
    ASSERT_TRUE(Condition(rcPort, ccMontant, QStringLiteral("8")));
    EXPECT_EQ(SansInsecables(F->NbHtNet->toolTip()), QStringLiteral("Lignes HT 200,00 €\r\nPort + 8,00"));

    // A credit note, a draft deposit invoice.
    TxPieceVente a = PourClient("AVOCLI");
    a.Lignes = {Ligne("A", 1, "10")};
    EnAttente("VENTES.AVOIRS.FICHE", a);
    EXPECT_EQ(F->EtNet->Texte(), QStringLiteral("Avoir"));
    EXPECT_EQ(F->EtNet->Couleur(), Couleurs().Alerte);
    // A deposit invoice opens under the same sheet key as an ordinary invoice, so the wording
    // beside the net has to come from the type of the piece and not from the sheet. The alert
    // colour of the credit note must not appear here either.
    TxPieceVente d = PourClient("ACOCLI");
    d.Lignes = {Ligne("A", 1, "10")};
    EnAttente("VENTES.FACTURES.FICHE", d);
    EXPECT_EQ(F->EtNet->Texte(), QStringLiteral("Acompte demandé"));
    EXPECT_EQ(F->EtNet->Couleur(), clNone);
}

TEST_F(PiedEditeur, AcompteEnTauxPuisEnMontant)
{
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "833.33")};
    EnAttente("VENTES.DEVIS.FICHE", p);
    // 833.33 × 1.2 = 999.996, rounded to 1000.00. The round total makes the next figures easy to
    // follow: 30 % is 300, and 250 is 25 %.
    ASSERT_EQ(F->Piece().TotalTtc, M("1000"));
    ASSERT_FALSE(F->NbAcompteTaux->isHidden());
    F->NbAcompteTaux->Focaliser();
    QTest::keyClicks(F->NbAcompteTaux->Edit(), QStringLiteral("30"));
    // Read while the focus is still in the field: the piece follows each key typed and does not
    // wait for the field to be left.
    EXPECT_EQ(F->Piece().Acompte, M("300"));
    EXPECT_DOUBLE_EQ(F->NbAcompte->Valeur(), 300);
    EXPECT_EQ(SansInsecables(F->NbNet->toolTip()), QStringLiteral("Total TTC 1 000,00 €, acompte - 300,00"));
    F->NbAcompte->Focaliser();
    // The field already shows the 300 worked out from the rate. Without selecting it first, the
    // digits typed would mix with it instead of replacing it.
    F->NbAcompte->Edit()->selectAll();
    QTest::keyClicks(F->NbAcompte->Edit(), QStringLiteral("250"));
    EXPECT_EQ(F->Piece().Acompte, M("250"));
    // The last field typed decides: an amount sets the stored rate to 0, and the 25 displayed is
    // only derived from 250 / 1000.
    EXPECT_DOUBLE_EQ(F->Piece().AcompteTaux, 0);
    EXPECT_DOUBLE_EQ(F->NbAcompteTaux->Valeur(), 25);
    EXPECT_TRUE(F->Modifiee());
}

TEST_F(PiedEditeur, TvaForceeDUneFactureFournisseur)
{
    TxPieceVente p = TxPiecesVente::Nouvelle(QStringLiteral("FACFOU"));
    p.IdTiers = FFournisseur;
    p.Lignes = {Ligne("A", 1, "100")};
    EnAttente("ACHATS.FACTURES.FICHE", p);
    ASSERT_FALSE(F->CbTvaForcee->isHidden());
    EXPECT_TRUE(F->NbTva->LectureSeule());
    // Ticking the box starts the forced VAT at the computed 20. The field opens for typing and
    // agrees with the breakdown, so it is not in error yet.
    F->CbTvaForcee->SetCoche(true);
    EXPECT_TRUE(F->Piece().TvaForcee);
    EXPECT_EQ(F->Piece().TotalTvaForce, M("20"));
    EXPECT_FALSE(F->NbTva->LectureSeule());
    EXPECT_FALSE(F->NbTva->EnErreur());
    F->NbTva->Edit()->selectAll();
    QTest::keyClicks(F->NbTva->Edit(), QStringLiteral("20,01"));
    EXPECT_EQ(F->Piece().TotalTvaForce, M("20.01"));
    EXPECT_EQ(F->Piece().TotalTva, M("20.01"));
    // One cent away from the computed 20 is flagged, yet the total above takes the forced 20.01:
    // the error mark warns and does not block the value.
    EXPECT_TRUE(F->NbTva->EnErreur());
    // Half a cent is no error.
    TxPieceVente d = F->Piece();
    // The tolerance is tried at its exact limit on both sides, 20 + 0.005 and 20 - 0.005. The
    // check runs on a copy, so the open sheet keeps its 20.01 for the next step.
    d.TotalTvaForce = M("20.005");
    EXPECT_FALSE(TvaForceeEnErreur(d, TxPiecesVente::VentilationTva(d)));
    d.TotalTvaForce = M("19.995");
    EXPECT_FALSE(TvaForceeEnErreur(d, TxPiecesVente::VentilationTva(d)));
    // Unticked: read-only again.
    F->CbTvaForcee->SetCoche(false);
    EXPECT_TRUE(F->NbTva->LectureSeule());
    EXPECT_FALSE(F->NbTva->EnErreur());
    // Back to the computed amount: the 20.01 typed earlier no longer counts once the box is
    // unticked.
    EXPECT_EQ(F->Piece().TotalTva, M("20"));
}

// ----- State phrase

TEST_F(PiedEditeur, PhrasesDEtat)
{
    Ouvre("VENTES.OR.FICHE", QString());
    EXPECT_EQ(F->PhraseEtat(), QStringLiteral("Ordre de réparation en préparation : pas encore de numéro. Enregistrer lui "
                                              "donne son numéro ; Garder en brouillon, en bas, l'enregistre sans numéro."));
    TxPieceVente o = PourClient("ORCLI");
    o.Lignes = {Ligne("A", 1, "10")};
    EnAttente("VENTES.OR.FICHE", o);
    ASSERT_TRUE(F->GarderEnBrouillon()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(F->PhraseEtat().startsWith(QStringLiteral("Brouillon, modifié le "))) << F->PhraseEtat().toStdString();
    EXPECT_TRUE(F->PhraseEtat().contains(QStringLiteral(" : se modifie et se supprime ; Enregistrer lui donne son "
                                                        "numéro. Suivi : ")))
        << F->PhraseEtat().toStdString();

    // A quote transferred to seven documents.
    TxPieceVente d = PourClient("DEVCLI");
    // From here on the pieces are filled by hand and not saved. The free function zov::PhraseEtat
    // takes all it needs from the piece and the context, so states that are long to reach through
    // a sheet can be set directly.
    d.Existant = true;
    d.Etat = QStringLiteral("TRANSFORME");
    d.Numero = QStringLiteral("D-7");
    d.Suivi.clear();
    TxContextePhrase c;
    // The first four documents are named and the others counted: seven given, so 7 - 4 = "3
    // autres".
    c.Issus = TexteDesIssus({QStringLiteral("Facture F-1"), QStringLiteral("Facture F-2"), QStringLiteral("Facture F-3"),
                             QStringLiteral("Facture F-4"), QStringLiteral("Facture F-5"), QStringLiteral("Facture F-6"),
                             QStringLiteral("Facture F-7")});
    EXPECT_EQ(zov::PhraseEtat(d, c),
              QStringLiteral("Devis D-7 : transfert vers Facture F-1, Facture F-2, Facture F-3, Facture F-4 et 3 autres. "
                             "Il ne se modifie plus ; le bouton Transférer le transfère à nouveau, un devis sert autant de "
                             "fois qu'on veut. Rendre modifiable, en bas, rouvre sa saisie sans toucher aux documents vers "
                             "lesquels il a été transféré."));

    // Validated invoices, issued electronically or not; cancelled with a reason.
    TxPieceVente f = PourClient("FACCLI");
    f.Existant = true;
    f.Etat = QStringLiteral("VALIDE");
    f.Numero = QStringLiteral("F-9");
    f.ValideeLe = DateHeure::Depuis(2026, 3, 2, 10, 5);
    f.NomValideePar = QStringLiteral("Camille");
    // The context is emptied before each new state, otherwise the list of the quote above would
    // carry over into the phrase of the invoice.
    c = {};
    c.Retouchable = true;
    EXPECT_EQ(zov::PhraseEtat(f, c),
              QStringLiteral("Facture F-9 validée le 02/03/2026 10:05 par Camille : elle ne se modifie plus et ne s'annule "
                             "pas, elle se corrige par un avoir. Ses adresses, sa note, son représentant, son transporteur "
                             "et son classeur se retouchent encore."));
    c.Deposee = true;
    EXPECT_TRUE(zov::PhraseEtat(f, c).endsWith(QStringLiteral("déposée en facture électronique, ses adresses ne changent "
                                                              "plus.")));
    // The cancelled state wins over the validation date and the electronic filing, both still set
    // here. The reason is stored with a space at each end and must be printed without them.
    f.Suivi = QStringLiteral("ANNULE");
    f.SuiviNote = QStringLiteral(" Erreur de client ");
    EXPECT_TRUE(zov::PhraseEtat(f, c).endsWith(QStringLiteral("il ne se modifie plus. Motif : Erreur de client")));
    // A provisional invoice with a payment.
    f.ValideeLe = DateHeure();
    // Emptying ValideeLe makes the invoice provisional again and clearing Suivi lifts the
    // cancellation; both are needed for the payment wording to be reached.
    f.Suivi.clear();
    c = {};
    c.Regle = M("10");
    EXPECT_TRUE(zov::PhraseEtat(f, c).startsWith(QStringLiteral("Facture F-9 provisoire, un règlement y est posé")));
    // Saved and still provisional: the participle agrees with the kind.
    const struct {
        const char* Type;
        const char* Debut;
    } provisoires[] = {
        {"FACCLI", "Facture F-9 enregistrée le 02/03/2026 09:00, provisoire : se modifie et se supprime jusqu'à sa "
                   "validation ; Valider, en bas, la fige. Imprimée, elle porte"},
        {"AVOCLI", "Avoir F-9 enregistré le 02/03/2026 09:00, provisoire : se modifie et se supprime jusqu'à sa "
                   "validation ; Valider, en bas, le fige. Imprimé, il porte"},
    };
    for (const auto& cas : provisoires) {
        TxPieceVente p = PourClient(cas.Type);
        p.Existant = true;
        p.Etat = QStringLiteral("VALIDE");
        p.Numero = QStringLiteral("F-9");
        // ValideLe and ValideeLe are two different dates. ValideLe alone reads "enregistrée le"
        // and leaves the piece provisional; ValideeLe is the one that reads "validée le" and locks
        // it. Mixing them up changes the whole phrase.
        p.ValideLe = DateHeure::Depuis(2026, 3, 2, 9, 0);
        EXPECT_TRUE(zov::PhraseEtat(p, {}).startsWith(QString::fromUtf8(cas.Debut))) << zov::PhraseEtat(p, {}).toStdString();
        // The participle has to be spelt for the gender of the kind, so a neutral "enregistré(e)"
        // counts as a failure.
        EXPECT_FALSE(zov::PhraseEtat(p, {}).contains(QStringLiteral("(e)")));
    }
    // Past its validity date.
    d.Etat = QStringLiteral("BROUILLON");
    // Yesterday is the nearest date already past. The day to compare with is handed over in the
    // context, so both must be set for the sentence to appear.
    d.DateValidite = DateHeure::Depuis(QDate::currentDate().addDays(-1));
    c = {};
    c.Aujourdhui = DateHeure::Aujourdhui();
    EXPECT_TRUE(zov::PhraseEtat(d, c).endsWith(QStringLiteral(" Sa date de validité est dépassée.")));
}

// The sentence agrees with the kind's gender in every state a credit note, an
// internal transfer or an order reaches.
TEST_F(PiedEditeur, PhrasesDEtatAccordeesAuType)
{
    // Each value tells the switch below what to add to a common saved piece. Provisoire and
    // Enregistre add nothing: their phrases differ only because of the type of the document, for
    // example AVACLI against CDECLI.
    enum Quoi { Valide, Retouchable, Deposee, Regle, Provisoire, Enregistre, Transforme, Origine, OriginePurgee };
    const struct {
        const char* Type;
        Quoi Cas;
        const char* Phrase;
    } cas[] = {
        {"AVOCLI", Valide,
         "Avoir N-1 validé le 02/03/2026 10:05 par Camille : il ne se modifie plus et ne s'annule pas, il se corrige par "
         "un avoir."},
        {"ACOCLI", Valide,
         "Facture d'acompte N-1 validée le 02/03/2026 10:05 par Camille : elle ne se modifie plus et ne s'annule pas, "
         "elle se corrige par un avoir."},
        {"AVOCLI", Retouchable,
         "Avoir N-1 validé le 02/03/2026 10:05 par Camille : il ne se modifie plus et ne s'annule pas, il se corrige par "
         "un avoir. Ses adresses, sa note, son représentant, son transporteur et son classeur se retouchent encore."},
        {"AVOCLI", Deposee,
         "Avoir N-1 validé le 02/03/2026 10:05 par Camille : il ne se modifie plus et ne s'annule pas, il se corrige par "
         "un avoir. Sa note, son représentant, son transporteur et son classeur se retouchent encore ; déposé en facture "
         "électronique, ses adresses ne changent plus."},
        {"FACCLI", Deposee,
         "Facture N-1 validée le 02/03/2026 10:05 par Camille : elle ne se modifie plus et ne s'annule pas, elle se "
         "corrige par un avoir. Sa note, son représentant, son transporteur et son classeur se retouchent encore ; "
         "déposée en facture électronique, ses adresses ne changent plus."},
        {"CESINT", Valide,
         "Cession interne N-1 validée le 02/03/2026 10:05 par Camille : elle ne se modifie plus ; le suivi Annulé, en "
         "bas, défait ses mouvements et la laisse dans l'histoire."},
        {"BLCLI", Valide,
         "Bon de livraison N-1 validé le 02/03/2026 10:05 par Camille : il ne se modifie plus ; le suivi Annulé, en bas, "
         "défait ses mouvements et le laisse dans l'histoire."},
        {"AVOCLI", Regle,
         "Avoir N-1 provisoire, un règlement y est posé : il ne se modifie plus et se valide avec lui. Retirer ce "
         "règlement tant qu'il est provisoire le rend modifiable."},
        {"FACCLI", Regle,
         "Facture N-1 provisoire, un règlement y est posé : elle ne se modifie plus et se valide avec lui. Retirer ce "
         "règlement tant qu'il est provisoire la rend modifiable."},
        {"AVACLI", Provisoire,
         "Avoir d'acompte N-1 enregistré le 02/03/2026 09:00, provisoire : se modifie et se supprime jusqu'à sa "
         "validation ; Valider, en bas, le fige. Imprimé, il porte la mention provisoire du dossier."},
        {"BRCLI", Provisoire,
         "Bon de retour N-1 enregistré le 02/03/2026 09:00 : se modifie et se supprime tant que rien n'en est issu ; le "
         "document qui le prend le fige."},
        {"CDECLI", Enregistre,
         "Commande N-1 enregistrée le 02/03/2026 09:00. Se modifie tant que rien n'en est issu ; le suivi se choisit en "
         "bas."},
        {"DEVCLI", Enregistre,
         "Devis N-1 enregistré le 02/03/2026 09:00. Se modifie tant que rien n'en est issu ; le suivi se choisit en bas."},
        {"CDECLI", Transforme, "Commande N-1 transformée en entier : ne se modifie plus."},
        {"ORCLI", Transforme, "Ordre de réparation N-1 transformé en entier : ne se modifie plus."},
        {"AVOCLI", Origine,
         "Avoir N-1 enregistré le 02/03/2026 09:00, provisoire : se modifie et se supprime jusqu'à sa validation ; "
         "Valider, en bas, le fige. Imprimé, il porte la mention provisoire du dossier. Issu de F-3."},
        {"FACCLI", OriginePurgee,
         "Facture N-1 enregistrée le 02/03/2026 09:00, provisoire : se modifie et se supprime jusqu'à sa validation ; "
         "Valider, en bas, la fige. Imprimée, elle porte la mention provisoire du dossier. Issue de F-3, purgée."},
    };
    for (const auto& k : cas) {
        TxPieceVente p;
        p.TypePiece = QString::fromLatin1(k.Type);
        p.Existant = true;
        p.Etat = QStringLiteral("VALIDE");
        p.Numero = QStringLiteral("N-1");
        p.ValideLe = DateHeure::Depuis(2026, 3, 2, 9, 0);
        p.Suivi.clear();
        TxContextePhrase c;
        switch (k.Cas) {
        // The three cases build on one another: Deposee also sets Retouchable, and both go on to
        // the validation date and name. Changing their order or dropping a fallthrough would leave
        // a filed document without its validation.
        case Deposee:
            c.Deposee = true;
            [[fallthrough]];
        case Retouchable:
            c.Retouchable = true;
            [[fallthrough]];
        case Valide:
            p.ValideeLe = DateHeure::Depuis(2026, 3, 2, 10, 5);
            p.NomValideePar = QStringLiteral("Camille");
            break;
        case Regle:
            c.Regle = M("10");
            break;
        case Transforme:
            p.Etat = QStringLiteral("TRANSFORME");
            break;
        case Origine:
            p.NumeroOrigine = QStringLiteral("F-3");
            // The id is what separates the two origins: a number with an id reads "Issu de F-3",
            // while the same number without an id reads as an origin since purged.
            p.IdPieceOrigine = 12;
            break;
        case OriginePurgee:
            p.NumeroOrigine = QStringLiteral("F-3");
            break;
        case Provisoire:
        case Enregistre:
            break;
        }
        // Converted to std::string so that the comparison is on UTF-8 content against the literal
        // and a failure prints readable text.
        EXPECT_EQ(zov::PhraseEtat(p, c).toStdString(), k.Phrase) << k.Type;
    }
}

TEST_F(PiedEditeur, AutrePayeurDansLeBandeauEtSousLaPhrase)
{
    TxPieceVente p = PourClient("DEVCLI");
    // A payer equal to the customer tells the user nothing new, so neither the label nor the
    // banner may mention it. The second draft differs only by its payer.
    p.IdTiersPayeur = FClient;
    const qint64 id = Brouillon(p);
    Ouvre("VENTES.DEVIS.FICHE", QString::number(id));
    EXPECT_TRUE(F->EtiPayeur->isHidden());
    EXPECT_EQ(F->Bandeau()->InfoDroite(), QString());

    p.IdTiersPayeur = FAutre;
    const qint64 id2 = Brouillon(p);
    Ouvre("VENTES.DEVIS.FICHE", QString::number(id2));
    const QString attendu = QStringLiteral("Payeur : MARTIN");
    EXPECT_FALSE(F->EtiPayeur->isHidden());
    EXPECT_EQ(F->EtiPayeur->Texte(), attendu);
    EXPECT_EQ(F->Bandeau()->InfoDroite(), attendu);
    // The phrase leaves room for the payer.
    EXPECT_LE(F->EtiEtat->geometry().right(), F->EtiPayeur->geometry().left());
}

// ----- Payment

TEST_F(PiedEditeur, ReglementDepuisLaFacture)
{
    const qint64 id = FactureValidee("100");
    Ouvre("VENTES.FACTURES.FICHE", QString::number(id));
    ASSERT_TRUE(F->AvecReglement());
    ASSERT_FALSE(F->BtReglement->isHidden());
    // 100 plus 20 % VAT, with nothing paid yet.
    EXPECT_DOUBLE_EQ(F->NbReste->Valeur(), 120);
    EXPECT_EQ(F->NbReste->toolTip(), QStringLiteral("Rien n'est encore réglé."));

    // Without the payment entry.
    F->ClicReglement();
    EXPECT_TRUE(Vu(QStringLiteral("Action « Règlement » à brancher.")));

    // Modified: saved first.
    int appels = 0;
    QString droits;
    // Stands in for the payment entry. It counts its calls, keeps the rights key it receives and
    // really posts the payment, so the figures the sheet shows afterwards come from stored data.
    // Returning true reports that a payment was made.
    SurReglerEcheances = [&](const QVector<qint64>& echeances, const QString& cle) {
        ++appels;
        droits = cle;
        Payer(echeances);
        return true;
    };
    // Marked by hand, without a real change: the flag alone must stop the click before it reaches
    // the hook, hence a count still at 0 below.
    F->MarquerModifiee();
    F->ClicReglement();
    EXPECT_TRUE(Vu(QStringLiteral("Facture est modifiée : enregistrez-la d'abord, le règlement se pose sur ce qui est "
                                  "enregistré.")));
    EXPECT_EQ(appels, 0);

    // The fake posts the payment; the document is read again.
    Ouvre("VENTES.FACTURES.FICHE", QString::number(id));
    F->ClicReglement();
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(droits, QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
    // The invoice is not reopened after the click, so the zero left to pay and the payment phrase
    // show that the sheet refreshed itself.
    EXPECT_DOUBLE_EQ(F->NbReste->Valeur(), 0);
    EXPECT_EQ(F->Regle(), M("120"));
    EXPECT_EQ(SansInsecables(F->NbReste->toolTip()), QStringLiteral("Réglé : 120,00 €"));
    EXPECT_TRUE(F->PhraseEtat().contains(QStringLiteral("un règlement y est posé"))) << F->PhraseEtat().toStdString();

    // Paid: the click only informs.
    F->ClicReglement();
    // Still 1: on a paid invoice the click must not open the payment entry a second time.
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(Vu(QStringLiteral("Facture ") + F->Piece().NumeroAffiche()
                   + QStringLiteral(" est réglée : rien ne reste à poser. Ses règlements se voient dans Financier ▸ "
                                    "Règlements clients.")));

    // A draft has no payment state.
    TxPieceVente b = PourClient("FACCLI");
    Ouvre("VENTES.FACTURES.FICHE", QString::number(Brouillon(b)));
    EXPECT_FALSE(F->AvecReglement());
    EXPECT_TRUE(F->BtReglement->isHidden());
}

TEST_F(PiedEditeur, QuestionDEncours)
{
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, ENCOURS_AUTORISE, ENCOURS_DEPASSE) "
                             "VALUES (?, 100, 'AVERTIR') MATCHING (ID_TIERS)"),
              {FClient});
    TxPieceVente p = PourClient("FACCLI");
    // One line of 200 is past the authorised 100 even before VAT, so numbering this invoice has to
    // raise the question. The customer is set to AVERTIR, which asks and lets the user go on.
    p.Lignes = {Ligne("A", 1, "200")};
    const qint64 id = Brouillon(p);
    // Kept a draft: no question.
    Ouvre("VENTES.FACTURES.FICHE", QString::number(id));
    ASSERT_TRUE(F->GarderEnBrouillon());
    EXPECT_FALSE(Vu(QStringLiteral("Enregistrer quand même ?")));
    // Numbered: asked; Non saves nothing.
    FReponses = {QStringLiteral("Non")};
    EXPECT_FALSE(F->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Enregistrer quand même ?")));
    // Read back from the dossier and not from the sheet, to prove that "Non" stopped the save
    // before the draft received its number.
    EXPECT_TRUE(TxPiecesVente::Charger(id).EstBrouillon());
    // The question asked for "Non" is still in the list; it is cleared so that the later checks
    // only see what the next saves say.
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(F->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    ASSERT_FALSE(TxPiecesVente::Charger(id).EstBrouillon());

    // A lower total never asks; a higher one does.
    FMessages.clear();
    // 150 is still over the limit of 100, but below the 200 already saved, so the save adds no
    // risk and goes through without a question.
    ASSERT_TRUE(F->SaisirCellule(0, clPu, QStringLiteral("150")));
    ASSERT_TRUE(F->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(Vu(QStringLiteral("Enregistrer quand même ?")));
    // 160 is less than the first 200 and still asks: the comparison is with the last total saved,
    // now 150.
    ASSERT_TRUE(F->SaisirCellule(0, clPu, QStringLiteral("160")));
    FReponses = {QStringLiteral("Non")};
    EXPECT_FALSE(F->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Enregistrer quand même ?")));
    EXPECT_TRUE(F->Modifiee());
    // After the refusal the two sides differ on purpose: the sheet keeps the 160 typed and its
    // modified flag, the dossier keeps 150.
    EXPECT_EQ(TxPiecesVente::Charger(id).TotalHtLignes, M("150"));
}

// ----- Checks and zones

TEST_F(PiedEditeur, CelluleEnCoursAvantLEnregistrement)
{
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = Brouillon(p);
    Ouvre("VENTES.DEVIS.FICHE", QString::number(id));
    // A quantity being typed is written by the save.
    F->FeLignes->AllerA(0, clQte, false);
    // Makes sure the editor is really open. Otherwise the test would pass without showing that a
    // save takes in a cell the user has not committed.
    ASSERT_TRUE(F->FeLignes->EnEdition());
    F->FeLignes->SetTexteSaisi(QStringLiteral("3"));
    ASSERT_TRUE(F->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(TxPiecesVente::Charger(id).Lignes.value(0).Quantite, 3);
    // Refused: nothing saved, the editor open again.
    F->FeLignes->AllerA(0, clQte, false);
    F->FeLignes->SetTexteSaisi(QStringLiteral("-1"));
    EXPECT_FALSE(F->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Une cellule de la feuille n'est pas acceptée : La quantité n'est pas négative. "
                                  "Corrigez-la, ou Échap pour l'abandonner.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(F->FeLignes->EnEdition());
    // The 3 of the previous save is still there, so the refused -1 stopped the whole save and not
    // just its own cell.
    EXPECT_EQ(TxPiecesVente::Charger(id).Lignes.value(0).Quantite, 3);
}

// In its own window, Escape after a refused cell abandons the cell's edit
// instead of closing the document; the save then goes.
TEST_F(PiedEditeur, EchapAbandonneLaCelluleRefuseeSansFermer)
{
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = Brouillon(p);
    auto* f = new TxVueFicheDevis;
    f->SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
    // The guarded pointer becomes null if the window is destroyed, so an Escape that closed it
    // shows up as a failed assertion and not as a read of freed memory.
    QPointer<TxFenetreFiche> fenetre = TxFenetreFiche::CreerPour(f, QStringLiteral("VENTES.DEVIS.FICHE"));
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.data()));
    fenetre->activateWindow();
    // The key is sent to the application's focus widget, which only exists while one of its
    // windows is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.data()));
    f->Ouvrir(QString::number(id));
    // A second change, outside the refused cell. It must survive Escape and be stored by the last
    // save, which shows that only the cell's own edit was abandoned.
    f->ChObjet->SetTexte(QStringLiteral("Vidange"));
    f->FeLignes->AllerA(0, clQte, false);
    f->FeLignes->SetTexteSaisi(QStringLiteral("-1"));
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_TRUE(f->FeLignes->EnEdition());
    FMessages.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(fenetre);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_FALSE(f->FeLignes->EnEdition());
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    // The cell goes back to the quantity loaded from the draft, 1, which the last save then
    // writes.
    EXPECT_EQ(f->FeLignes->Cellule(0, clQte), QStringLiteral("1,00"));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    EXPECT_EQ(lu.Objet, QStringLiteral("Vidange"));
    EXPECT_EQ(lu.Lignes.value(0).Quantite, 1);
    // The window has stayed open, so the test deletes it itself and leaves nothing on screen for
    // the tests that follow.
    delete fenetre.data();
}

TEST_F(PiedEditeur, ZonesSupplementairesDUnDocument)
{
    // The false argument picks the sales side. The purchase invoice opened at the end must
    // therefore show no extra field.
    TxZone z = TxZones::Nouvelle(TxZones::EmplacementPiece(false));
    z.Nom = QStringLiteral("CHANTIER");
    z.Libelle = QStringLiteral("Chantier");
    z.TypeZone = QStringLiteral("TEXTE");
    z.Longueur = 40;
    TxZones::Creer(z);
    TxPieceVente p = PourClient("DEVCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = Brouillon(p);
    Ouvre("VENTES.DEVIS.FICHE", QString::number(id));
    ASSERT_EQ(F->ChampsZones().size(), 1);
    TxVueFiche::PoserValeurChampZone(F->ChampsZones()[0], QStringLiteral("Hangar nord"));
    // The value was set by code and not typed, so the test marks the sheet as modified itself
    // before saving.
    F->MarquerModifiee();
    ASSERT_TRUE(F->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    Ouvre("VENTES.DEVIS.FICHE", QString::number(id));
    // Checked on a newly opened sheet, so the value read has gone through the dossier and is not
    // left over from the first view.
    ASSERT_EQ(F->ChampsZones().size(), 1);
    EXPECT_EQ(TxVueFiche::ValeurChampZone(F->ChampsZones()[0]).toString(), QStringLiteral("Hangar nord"));
    // A purchase document has the zones of its own side.
    Ouvre("ACHATS.FACTURES.FICHE", QString());
    EXPECT_TRUE(F->ChampsZones().isEmpty());
}


TEST_F(PiedEditeur, IngredientsSansPlaceDitUneFoisParEntree)
{
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENT_BASE"), QStringLiteral("20"));
    TxPieceVente o = PourClient("ORCLI");
    TxLigneVente l = Ligne("MOP", 0, "40");
    // The line is flagged for ingredients but starts with a quantity of 0, so there is nothing to
    // bill when the sheet opens and the notice can only come from the quantities typed below.
    l.Ingredient = true;
    o.Lignes = {l};
    // The first free line has only a label and no amount, and that is enough for it to count as
    // taken. With the second one also in use, the ingredients have no line to go to.
    o.Libres[0].Libelle = QStringLiteral("Frais de dossier");
    o.Libres[1].Libelle = QStringLiteral("Consommables");
    o.Libres[1].Montant = M("4");
    EnAttente("VENTES.OR.FICHE", o);
    const QString avis = QStringLiteral("Ingrédients peinture : 40,00 € à facturer, mais les deux lignes libres du pied "
                                        "sont prises. Libérez-en une.");
    auto dit = [&] { return SansInsecables(F->FeLignes->MessageCourant()) == avis; };
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("2")));
    EXPECT_TRUE(F->Piece().Ingredients.SansPlace);
    EXPECT_TRUE(dit()) << F->FeLignes->MessageCourant().toStdString();
    EXPECT_TRUE(F->FeLignes->MessageAlerte());
    // Still without room: said once.
    F->FeLignes->Dire(QString(), false);
    // The message was emptied just before, so a repeated notice would be seen here. Ingredients
    // are still due and still without a line: only entering that state speaks, not staying in it.
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("3")));
    EXPECT_TRUE(F->FeLignes->MessageCourant().isEmpty());
    // Out of that state and back in: said again.
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("0")));
    // With a quantity of 0 nothing is due, so the state ends although both free lines are still
    // taken. That is what allows the notice to be given again at the next quantity.
    EXPECT_FALSE(F->Piece().Ingredients.SansPlace);
    ASSERT_TRUE(F->SaisirCellule(0, clQte, QStringLiteral("2")));
    EXPECT_TRUE(dit()) << F->FeLignes->MessageCourant().toStdString();
}


TEST_F(PiedEditeur, PiedFigeSurUneFactureValidee)
{
    const qint64 id = FactureValidee("100");
    // The date is written by SQL before the sheet is opened, because the sheet reads it on loading
    // and locks the charges table from it.
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    Ouvre("VENTES.FACTURES.FICHE", QString::number(id));
    ASSERT_FALSE(F->Piece().Modifiable());
    EXPECT_TRUE(F->FTabConditions->LectureSeule());
    EXPECT_TRUE(F->PhraseEtat().contains(QStringLiteral(" validée le "))) << F->PhraseEtat().toStdString();
    // The phrase stops short of the statement box beside it.
    ASSERT_FALSE(F->CbSurReleve->isHidden());
    // Strictly less: the phrase and the box may not share even one column of pixels, or a long
    // phrase would run under the box.
    EXPECT_LT(F->EtiEtat->geometry().right(), F->CbSurReleve->geometry().left());
}

} // namespace
