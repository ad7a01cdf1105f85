// Typing the lines of a document in the editor, on its real sheet and an
// embedded dossier: articles placed from their code, the replacement
// question and its undo, cell checks, prices and the tariff, F8 and the
// group discount, composed articles, frozen cells, proposals, ranges and
// the stock hint.
#include "data/catalogue/Articles.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Controles.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::test;

namespace {

// Shared fixture for the line-entry tests. A test builds a document with Facture, types into cells
// with SaisirCellule, then compares the sheet (FeLignes) with the document lines (Piece). Both
// sides are checked because a cell can show one thing while the line holds another.
class SaisieLignes : public EditeurEmbarque {
protected:
    // Id of ART2, priced 20, created anew by SetUp. Tests use it as the second article beside
    // FArticle, which is priced 12.
    int32_t FArt2 = 0;
    // The base SetUp runs first, since the SQL and the FArticle id used below depend on it. The
    // article types go in before any article that refers to them.
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        // UPDATE OR INSERT with MATCHING (CODE) accepts a type that is already present, so the
        // loop doesn't fail on a duplicate code.
        for (const char* t : {"COMPOSE", "NOMENCLATURE", "GAMME"})
            EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                     "VALUES (?, ?, ?) MATCHING (CODE)"),
                      {QString::fromLatin1(t), QString::fromLatin1(t), QString::fromLatin1(t)});
        // Two price decimals are fixed here because the tests compare cell texts such as "12,00"
        // literally.
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
        // Gives FArticle a known price and VAT code. The expected totals below are multiples of
        // this 12: a quantity of 4 gives 48, a quantity of 3 gives 36.
        EcrireSql(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 12, CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"),
                  {FArticle});
        FArt2 = Article("ART2", "Filtre", "UNITE", 20);
    }
    // Creates and saves an article, and returns the id the save gives. The base price is base when
    // it is above zero, otherwise prix: KIT passes prix 0 and base 60 and is stored at 60, while
    // ART2 passes only 20 and is stored at 20.
    int32_t Article(const char* code, const char* libelle, const char* type, double prix,
                    const QVector<TxComposanteArticle>& composantes = {}, bool impose = false, double base = 0)
    {
        TxArticle a = TxArticles::Nouveau(QLatin1String(type));
        a.Code = QLatin1String(code);
        a.Libelle = QString::fromUtf8(libelle);
        // Stock tracking is off by default. The stock test switches it on by SQL for the two
        // articles it needs.
        a.GestionStock = false;
        a.CodeTva = QStringLiteral("N20");
        a.PrixBaseHt = Monnaie::DepuisDouble(base > 0 ? base : prix);
        a.Composantes = composantes;
        a.ComposeImpose = impose;
        return TxArticles::Enregistrer(a);
    }
    static TxComposanteArticle Composante(int32_t id, double q)
    {
        TxComposanteArticle c;
        c.IdComposant = id;
        c.Quantite = q;
        c.Imprimer = true;
        return c;
    }
    // Opens an invoice for the client FACCLI through the pending-document store: the document is
    // deposited, and what the deposit returns is the parameter that the form opens with. Without
    // lines, the tests type into empty rows.
    TxVueFicheDevis* Facture(QVector<TxLigneVente> lignes = {})
    {
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = lignes;
        return Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    }
    // Runs the events that are waiting. The replacement question and the combination choice come
    // only after the cell edit has ended, so a test that expects them must call this after
    // SaisirCellule.
    static void Traiter() { QApplication::processEvents(); }
};

// Placing an article fills quantity, price, VAT code and total from its code alone. The later
// steps cover a repeated code, a discount typed beforehand and an unknown code.
TEST_F(SaisieLignes, ArticlePoseDepuisSonCode)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    // This reference is read only before the next edit. Typing into another row can grow or detach
    // the line list and leave the reference stale.
    const TxLigneVente& l = f->Piece().Lignes[0];
    EXPECT_EQ(l.IdArticle, FArticle);
    EXPECT_EQ(l.Quantite, 1);
    EXPECT_EQ(f->FeLignes->Cellule(0, clPu), QStringLiteral("12,00"));
    EXPECT_EQ(f->FeLignes->Cellule(0, clTva), QStringLiteral("N20"));
    EXPECT_EQ(f->Piece().TotalHtLignes, M("12"));
    // The article's own code in another case places nothing.
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("4")));
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("art1")));
    // The quantity of 4 shows that the article was not placed again, as a fresh placement starts
    // at 1. The total stays at 4 x 12 = 48.
    EXPECT_EQ(f->Piece().Lignes[0].Quantite, 4);
    EXPECT_EQ(f->Piece().TotalHtLignes, M("48"));
    EXPECT_EQ(f->FeLignes->Cellule(0, clRef), QStringLiteral("ART1"));

    // A discount typed before the article stays, as a typed price.
    ASSERT_TRUE(f->SaisirCellule(1, clRemise, QStringLiteral("10")));
    ASSERT_TRUE(f->SaisirCellule(1, clRef, QStringLiteral("ART2")));
    const TxLigneVente& r = f->Piece().Lignes[1];
    EXPECT_EQ(r.Remise, 10);
    EXPECT_EQ(r.OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(r.DetailTarif, QStringLiteral("Tapé"));
    EXPECT_EQ(f->FeLignes->Cellule(1, clTarif), QStringLiteral("Tapé"));

    // A code that names nothing goes back to the line's reference.
    ASSERT_TRUE(f->SaisirCellule(2, clRef, QStringLiteral("INCONNU")));
    EXPECT_TRUE(f->FeLignes->Cellule(2, clRef).isEmpty());
}

// Typing another code over a line that already carries something asks before replacing it. Each of
// the three answers gets a newly opened document, so no case inherits the lines of the one before.
TEST_F(SaisieLignes, RemplacementApresLaSaisie)
{
    const struct {
        const char* Reponse;
        int32_t ArticleLigne1;
        int32_t ArticleLigne2;
    } cas[] = {{"Oui", 0, 0}, {"Non", 0, 0}, {"Annuler", 0, 0}};
    for (const auto& c : cas) {
        // A line of 3 at a typed price of 9 with its own label. The question must quote these
        // values, formatted as "3,00 à 9,00", so that the user sees what would be lost.
        TxLigneVente tape = Ligne("ART1", 3, "9");
        tape.IdArticle = FArticle;
        tape.OriginePrix = QStringLiteral("MANUEL");
        tape.Libelle = QStringLiteral("Filtre à huile");
        TxVueFicheDevis* f = Facture({tape});
        // Messages are cleared for each case; otherwise the question from an earlier turn would
        // satisfy Vu. The answer is queued before the edit because the question takes it when it
        // appears.
        FMessages.clear();
        FReponses = {QLatin1String(c.Reponse)};
        ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART2")));
        // Nothing happens before the edit is over.
        EXPECT_EQ(f->Piece().Lignes[0].IdArticle, FArticle);
        EXPECT_EQ(f->FeLignes->Cellule(0, clRef), QStringLiteral("ART1"));
        // The question is put here, once the edit is over. Until then both the line and its cell
        // still show the old article.
        Traiter();
        EXPECT_TRUE(Vu(QStringLiteral("La ligne 1 porte « Filtre à huile, 3,00 à 9,00 ». La remplacer par ART2 - Filtre ?")))
            << FMessages.join(u'\n').toStdString();
        const QString r = QLatin1String(c.Reponse);
        if (r == QLatin1String("Oui")) {
            EXPECT_EQ(f->Piece().Lignes[0].IdArticle, FArt2);
            // On "Oui" the article changes but the quantity already on the line is kept: 3, not
            // the 1 of a new placement.
            EXPECT_EQ(f->Piece().Lignes[0].Quantite, 3);
        } else if (r == QLatin1String("Non")) {
            EXPECT_EQ(f->Piece().Lignes[0].IdArticle, FArticle);
            // On "Non" the typed article goes to the next row with a quantity of 1, and the
            // original line is left alone.
            EXPECT_EQ(f->Piece().Lignes[1].IdArticle, FArt2);
            EXPECT_EQ(f->Piece().Lignes[1].Quantite, 1);
        } else {
            EXPECT_EQ(f->Piece().Lignes[0].IdArticle, FArticle);
            EXPECT_NE(f->Piece().Lignes[1].IdArticle, FArt2);
        }
    }
}

// Placing an article over a text line can be undone, which gives back the text and clears the
// article id. The second half checks that a later placement on another row takes over the undo.
TEST_F(SaisieLignes, AnnulerLArticlePoseSurUnTexte)
{
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Quantite = 0;
    texte.Libelle = QStringLiteral("Révision des 30 000 km");
    TxVueFicheDevis* f = Facture({texte});
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    Traiter();
    ASSERT_EQ(f->Piece().Lignes[0].IdArticle, FArticle);
    f->AnnulerArticle();
    EXPECT_EQ(f->Piece().Lignes[0].IdArticle, 0);
    EXPECT_EQ(f->FeLignes->Cellule(0, clLib), QStringLiteral("Révision des 30 000 km"));
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("La ligne est rendue telle qu'elle était avant l'article."));

    // Only the last placement can be undone.
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    Traiter();
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->SaisirCellule(1, clRef, QStringLiteral("ART2")));
    // Empties the message bar first, so that the empty message checked after AnnulerArticle proves
    // that the call announced no restored line.
    f->FeLignes->Dire(QString(), false);
    f->AnnulerArticle();
    EXPECT_EQ(f->Piece().Lignes[0].IdArticle, FArticle);
    EXPECT_TRUE(f->FeLignes->MessageCourant().isEmpty());
}

// Runs typed values through the checks of their columns, then follows how cost, margin,
// coefficient and expenses drive one another.
TEST_F(SaisieLignes, ControlesDesCellules)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    // The rows run in order on the same line, so accepted values stay for the next ones: after the
    // first row the quantity is 0, and after "100" the discount is 100. The pairs sit on the
    // limits: a discount of 100 passes and 100,01 does not.
    const struct {
        int Colonne;
        const char* Texte;
        const char* Message; // empty: accepted
    } cas[] = {
        {clQte, "0", ""},
        {clQte, "-1", "La quantité n'est pas négative."},
        {clQte, "abc", "Un nombre est attendu."},
        {clRemise, "100", ""},
        {clRemise, "100,01", "La remise va de 0 à 100 %."},
        {clPu, "-2", "Un prix n'est pas négatif."},
        {clMarge, "100", "La marge est en pourcentage du prix de vente : moins de 100 %."},
        {clTva, "X9", "Aucun taux de TVA « X9 »."},
        {clAchat, "-1", "Un coût n'est pas négatif."},
    };
    for (const auto& c : cas) {
        // A copy, not a reference: it must keep the values from before the edit to show that a
        // refused entry changed neither quantity nor discount.
        const TxLigneVente avant = f->Piece().Lignes[0];
        const bool accepte = f->SaisirCellule(0, c.Colonne, QString::fromUtf8(c.Texte));
        // An empty message starts with the terminating zero, so this comparison reads as "accepted
        // is expected".
        EXPECT_EQ(accepte, *c.Message == 0) << c.Texte;
        if (!accepte) {
            EXPECT_EQ(f->FeLignes->MessageCourant(), QString::fromUtf8(c.Message)) << c.Texte;
            EXPECT_EQ(f->Piece().Lignes[0].Quantite, avant.Quantite);
            EXPECT_EQ(f->Piece().Lignes[0].Remise, avant.Remise);
        }
    }
    // The quantity of 0 typed in the first case is still there, and it did not turn the article
    // line into another type.
    EXPECT_EQ(f->Piece().Lignes[0].TypeLigne, QStringLiteral("ARTICLE"));
    EXPECT_EQ(f->Piece().Lignes[0].Quantite, 0);

    // Margins and coefficients on the cost, cost from purchase and expenses.
    ASSERT_TRUE(f->SaisirCellule(0, clPr, QStringLiteral("75")));
    ASSERT_TRUE(f->SaisirCellule(0, clMarge, QStringLiteral("25")));
    EXPECT_EQ(f->FeLignes->Cellule(0, clPu), QStringLiteral("100,00"));
    EXPECT_EQ(f->Piece().Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    ASSERT_TRUE(f->SaisirCellule(0, clPr, QStringLiteral("10")));
    // The coefficient multiplies the cost: 10 x 1.5 = 15.
    ASSERT_TRUE(f->SaisirCellule(0, clCoef, QStringLiteral("1,5")));
    EXPECT_EQ(f->FeLignes->Cellule(0, clPu), QStringLiteral("15,00"));
    // Expenses are a percentage on top of the purchase price: 10 plus 20 % gives a cost of 12. It
    // works backwards too: typing a cost of 15 over a purchase price of 10 sets the expenses to 50
    // %.
    ASSERT_TRUE(f->SaisirCellule(0, clFraisPct, QStringLiteral("20")));
    ASSERT_TRUE(f->SaisirCellule(0, clAchat, QStringLiteral("10")));
    EXPECT_EQ(f->FeLignes->Cellule(0, clPr), QStringLiteral("12,00"));
    ASSERT_TRUE(f->SaisirCellule(0, clPr, QStringLiteral("15")));
    EXPECT_EQ(f->FeLignes->Cellule(0, clFraisPct), QStringLiteral("50"));

    // A text in "POSTE" of an empty row.
    ASSERT_TRUE(f->SaisirCellule(3, clPoste, QStringLiteral("A1")));
    EXPECT_EQ(f->FeLignes->MessageCourant(),
              QStringLiteral("Sans référence ni désignation, cette ligne ne sera pas enregistrée."));
}

// A value that parses as a number can still be too large. The refusal must leave the line, the
// cell and the total as they were, here 3 x 12 = 36.
TEST_F(SaisieLignes, MontantTropGrandRefuse)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("3")));
    EXPECT_FALSE(f->SaisirCellule(0, clQte, QStringLiteral("100000000000000")));
    EXPECT_FALSE(f->FeLignes->MessageCourant().isEmpty());
    // The exact wording is left open; the test only rules out the message for text that isn't a
    // number, so the refusal must come from the size.
    EXPECT_NE(f->FeLignes->MessageCourant(), QStringLiteral("Un nombre est attendu."));
    EXPECT_EQ(f->Piece().Lignes[0].Quantite, 3);
    EXPECT_EQ(f->FeLignes->Cellule(0, clQte), QStringLiteral("3,00"));
    EXPECT_EQ(f->Piece().TotalHtLignes, M("36"));
}

// The user's own discount limit applies on top of the general range of 0 to 100 %. The limit is
// inclusive: 15 passes, 15,5 is refused and the line keeps 15.
TEST_F(SaisieLignes, RemiseMaximaleDeLUtilisateur)
{
    TxVueFicheDevis* f = Facture();
    // The session changes after the document is open, so the limit has to be read when a cell is
    // edited and not just when the form opens.
    SessionAvec(false, {});
    TxOptionsFines o;
    o.VoitPrixAchat = true;
    o.RemiseMax = 15;
    Session().DefinirOptions(o);
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    EXPECT_TRUE(f->SaisirCellule(0, clRemise, QStringLiteral("15")));
    EXPECT_FALSE(f->SaisirCellule(0, clRemise, QStringLiteral("15,5")));
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Votre remise maximale est de 15 %."));
    EXPECT_EQ(f->Piece().Lignes[0].Remise, 15);
}

// Follows a line between tariff price and typed price. OriginePrix becomes MANUEL as soon as price
// or discount departs from the tariff, and loses that mark when the tariff is applied again or the
// typed value is erased.
TEST_F(SaisieLignes, PrixTapesEtTarif)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    // The same price is not a typed one.
    ASSERT_TRUE(f->SaisirCellule(0, clPu, QStringLiteral("12")));
    EXPECT_NE(f->Piece().Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    f->ReappliquerTarif(0);
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Cette ligne suit déjà son tarif."));
    ASSERT_TRUE(f->SaisirCellule(0, clPu, QStringLiteral("9,5")));
    EXPECT_EQ(f->Piece().Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(f->FeLignes->Cellule(0, clTarif), QStringLiteral("Tapé"));
    // PrixTapeTarifable tells that the line has a typed price which a tariff could replace.
    // ReappliquerTarif then brings back 12, whereas on a line already following its tariff it only
    // says so.
    EXPECT_TRUE(f->PrixTapeTarifable(0));
    f->ReappliquerTarif(0);
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Tarif réappliqué sur la ligne."));
    EXPECT_EQ(f->FeLignes->Cellule(0, clPu), QStringLiteral("12,00"));
    // Erasing the price brings the tariff back; on a line without article, 0.
    ASSERT_TRUE(f->SaisirCellule(0, clPu, QStringLiteral("7")));
    ASSERT_TRUE(f->SaisirCellule(0, clPu, QString()));
    EXPECT_EQ(f->FeLignes->Cellule(0, clPu), QStringLiteral("12,00"));
    EXPECT_EQ(f->Piece().Lignes[0].PrixUnitaireHt, M("12"));
    // A discount alone made the price typed: erased, the line follows its tariff.
    ASSERT_TRUE(f->SaisirCellule(0, clRemise, QStringLiteral("5")));
    EXPECT_EQ(f->Piece().Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    ASSERT_TRUE(f->SaisirCellule(0, clRemise, QString()));
    EXPECT_NE(f->Piece().Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(f->Piece().Lignes[0].Remise, 0);
    // An erased VAT code takes its derived account away.
    const QString compte = f->Piece().Lignes[0].CompteVente;
    ASSERT_TRUE(f->SaisirCellule(0, clTva, QString()));
    EXPECT_TRUE(f->Piece().Lignes[0].CodeTva.isEmpty());
    if (!compte.isEmpty())
        EXPECT_TRUE(f->Piece().Lignes[0].CompteVente.isEmpty());
}

// A group discount compounds with the discount a line already has, and the rows it reaches depend
// on the kind of row it is started from.
TEST_F(SaisieLignes, RemiseSurLeGroupe)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, clRemise, QStringLiteral("10")));
    // Stands in for the discount dialog: it fills each field with 10 and returns mrOk at once, so
    // no modal window waits for a user. It stays in place for the later RemiserGroupe calls of
    // this test.
    SurMontrerModal = [](QDialog* d) {
        for (TZov_Champ* c : d->findChildren<TZov_Champ*>())
            c->SetTexte(QStringLiteral("10"));
        return int(mrOk);
    };
    f->RemiserGroupe(0, 0, false);
    // The discounts compound rather than add: 1 - 0.9 x 0.9 = 0.19, hence 19 and not 20.
    EXPECT_EQ(f->Piece().Lignes[0].Remise, 19);
    EXPECT_EQ(f->FeLignes->Cellule(0, clRemise), QStringLiteral("19"));
    EXPECT_EQ(f->FeLignes->MessageCourant(),
              QStringLiteral("Remise de 10 % posée sur 1 ligne ; elle s'ajoute à celle que la ligne portait."));

    // On a sub-total: the lines above it, back to the previous boundary.
    TxLigneVente titre, sousTotal;
    titre.TypeLigne = QStringLiteral("TITRE");
    titre.Libelle = QStringLiteral("Freins");
    sousTotal.TypeLigne = QStringLiteral("SOUS_TOTAL");
    TxLigneVente a = Ligne("ART1", 1, "12"), b = Ligne("ART2", 2, "20");
    a.IdArticle = FArticle;
    b.IdArticle = FArt2;
    // Rows: 0 ART1, 1 title, 2 ART2, 3 X, 4 sub-total, 5 title. From the sub-total in row 4 the
    // group runs up to the title in row 1, so rows 2 and 3 get 10 % and row 0 keeps 0.
    f = Facture({a, titre, b, Ligne("X", 1, "5"), sousTotal, titre});
    f->RemiserGroupe(4, 4, false);
    EXPECT_EQ(f->Piece().Lignes[0].Remise, 0);
    EXPECT_EQ(f->Piece().Lignes[2].Remise, 10);
    EXPECT_EQ(f->Piece().Lignes[3].Remise, 10);
    EXPECT_EQ(f->FeLignes->MessageCourant(),
              QStringLiteral("Remise de 10 % posée sur 2 lignes ; elle s'ajoute à celle que chaque ligne portait."));
    // The last title has no lines after it, so its group is empty: nothing is discounted and the
    // message says so.
    f->RemiserGroupe(5, 5, false);
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Aucune ligne d'article à remiser dans ce groupe."));
}

// Compares two kinds of composed article. BLOC carries the price itself and its components show
// none; KIT has an imposed price that is shared out among its components.
TEST_F(SaisieLignes, ArticlesComposes)
{
    const int32_t a = Article("VIS", "Vis", "UNITE", 10), b = Article("ECROU", "Écrou", "UNITE", 30),
                  c = Article("RONDELLE", "Rondelle", "UNITE", 2);
    // KIT is imposed at 60 while its components are priced 10 and 30, 40 together. Each gets its
    // share of the 60: 60 x 10 / 40 = 15 and 60 x 30 / 40 = 45.
    const int32_t kit = Article("KIT", "Kit", "COMPOSE", 0, {Composante(a, 1), Composante(b, 1)}, true, 60);
    const int32_t nom = Article("BLOC", "Bloc", "NOMENCLATURE", 90, {Composante(a, 1), Composante(b, 2), Composante(c, 4)});
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("BLOC")));
    // FinDeBloc returns the index of the last component, not the one after it: the heading in row
    // 0 and three components end at 3. The next free row is therefore 4.
    ASSERT_EQ(f->FinDeBloc(0), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(f->Piece().Lignes[i].TypeLigne, QStringLiteral("COMPOSANT")) << i;
        EXPECT_EQ(f->FeLignes->Lignes(i).Niveau, 1);
        EXPECT_TRUE(f->FeLignes->Cellule(i, clPu).isEmpty());
        EXPECT_TRUE(f->FeLignes->Cellule(i, clTva).isEmpty());
    }
    // Only the heading counts: the total is its 90, with nothing added for the components.
    EXPECT_EQ(f->Piece().TotalHtLignes, M("90"));
    (void)nom;

    ASSERT_TRUE(f->SaisirCellule(4, clRef, QStringLiteral("KIT")));
    ASSERT_EQ(f->FinDeBloc(4), 6);
    EXPECT_EQ(f->Piece().Lignes[5].PrixUnitaireHt, M("15"));
    EXPECT_EQ(f->Piece().Lignes[6].PrixUnitaireHt, M("45"));
    EXPECT_EQ(f->Piece().Lignes[5].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(f->Piece().Lignes[6].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(f->Piece().Lignes[4].IdArticle, kit);
    // A quantity on the heading is multiplied into the components: 1 of each per kit times 3 gives
    // 3. The total becomes 90 + 3 x 60 = 270.
    ASSERT_TRUE(f->SaisirCellule(4, clQte, QStringLiteral("3")));
    EXPECT_EQ(f->Piece().Lignes[5].Quantite, 3);
    EXPECT_EQ(f->Piece().Lignes[6].Quantite, 3);
    EXPECT_EQ(f->Piece().TotalHtLignes, M("270"));
    // A VAT code on the heading goes to the components; two codes empty it.
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R10', 'Réduit', 10, TRUE)"));
    ASSERT_TRUE(f->SaisirCellule(4, clTva, QStringLiteral("R10")));
    EXPECT_EQ(f->Piece().Lignes[5].CodeTva, QStringLiteral("R10"));
    EXPECT_EQ(f->Piece().Lignes[6].CodeTva, QStringLiteral("R10"));
    // The cell and the line are both written directly, without going through SaisirCellule, so the
    // heading has to be summarised again by calling ResumerCompose. With R10 in row 5 and N20 in
    // row 6 there is no common code to show.
    f->FeLignes->PoserCellule(6, clTva, QStringLiteral("N20"));
    TxLigneVente& derniere = const_cast<TxLigneVente&>(f->Piece().Lignes[6]);
    derniere.CodeTva = QStringLiteral("N20");
    f->ResumerCompose(4);
    EXPECT_TRUE(f->FeLignes->Cellule(4, clTva).isEmpty());
    // The heading's price columns are frozen, not its discount, VAT, account.
    for (int col : {clPu, clPr, clMarge})
        EXPECT_TRUE(f->CelluleFigee(4, col)) << col;
    for (int col : {clRemise, clTva, clCompte})
        EXPECT_FALSE(f->CelluleFigee(4, col)) << col;
}

// Without the right to purchase prices, the cost columns are frozen while the quantity stays
// editable. The article is placed before the session changes, so the freeze must follow the
// current session.
TEST_F(SaisieLignes, CellulesFigeesSansDroitAuxPrixDAchat)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    SessionAvec(false, {}, 1, false);
    EXPECT_TRUE(f->CelluleFigee(0, clPr));
    EXPECT_TRUE(f->CelluleFigee(0, clAchat));
    EXPECT_FALSE(f->CelluleFigee(0, clQte));
    // Asks through the sheet's own callback as well, since that is the way the sheet learns that a
    // cell is frozen.
    EXPECT_TRUE(f->FeLignes->OnCelluleFigee(f->FeLignes, 0, clAchat));
}

// Proposals while typing: which rows and columns get them, when a search is spared, and how long
// the list may be.
TEST_F(SaisieLignes, PropositionsDArticles)
{
    // Proposals depend on this preference, so it is set before the document opens.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PROPOSITIONS"), QStringLiteral("OUI"));
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Quantite = 0;
    texte.Libelle = QStringLiteral("Note");
    TxVueFicheDevis* f = Facture({texte});
    ASSERT_TRUE(f->SaisirCellule(1, clRef, QStringLiteral("ART1")));
    EXPECT_FALSE(f->ProposerArticles(2, clRef, QStringLiteral("AR")).isEmpty());
    // "ZQW" extends "ZQ", which found nothing, so it can't find anything either. The counter rises
    // by one for the two calls: the second is answered without a search.
    const int avant = f->NbRecherchesArticles();
    EXPECT_TRUE(f->ProposerArticles(2, clRef, QStringLiteral("ZQ")).isEmpty());
    EXPECT_TRUE(f->ProposerArticles(2, clRef, QStringLiteral("ZQW")).isEmpty());
    EXPECT_EQ(f->NbRecherchesArticles(), avant + 1);
    // Label proposals on a text line, not on an article line.
    EXPECT_FALSE(f->ProposerArticles(0, clLib, QStringLiteral("Filtre")).isEmpty());
    EXPECT_TRUE(f->ProposerArticles(1, clLib, QStringLiteral("Filtre")).isEmpty());
    // Creates PROP00 to PROP13, two more than the list may hold, so that the 12 checked below is
    // the cap and not the number of matches.
    for (int i = 0; i < 14; ++i)
        Article(QStringLiteral("PROP%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), "Prop", "UNITE", 1);
    EXPECT_EQ(f->ProposerArticles(2, clRef, QStringLiteral("PROP")).size(), 12);
}

// An article of type GAMME needs chosen combinations before it becomes lines. The first part
// declines the choice, the second returns three quantities.
TEST_F(SaisieLignes, ArticleAGammes)
{
    const int32_t g = Article("PNEU", "Pneu", "GAMME", 80);
    int appels = 0;
    // Replaces the quantity grid. Returning false means that no combination was chosen, and the
    // counter checks that the grid is asked for exactly once per entry.
    SurSaisirQuantitesParGamme = [&](int32_t id, const QString&, int, const TxInfoCaseGamme& info,
                                     QVector<TxQuantiteGamme>& r) {
        ++appels;
        EXPECT_EQ(id, g);
        EXPECT_EQ(info(0, 0, 1).size(), 3);
        return false;
    };
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("PNEU")));
    Traiter();
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(f->FeLignes->MessageCourant(),
              QStringLiteral("Article à gammes : sans combinaison choisie, la ligne ne se pose pas."));
    // value(0) gives a default line when the list is empty, where an index would be out of range.
    // The test accepts either, as long as the article was not placed.
    EXPECT_NE(f->Piece().Lignes.value(0).IdArticle, g);

    SurSaisirQuantitesParGamme = [&](int32_t, const QString&, int, const TxInfoCaseGamme&, QVector<TxQuantiteGamme>& r) {
        // The last number of each entry is the quantity: three entries become three lines, the
        // third with 5. The cursor then ends on the quantity of that third line.
        r = {{0, 0, 1}, {0, 0, 2}, {0, 0, 5}};
        return true;
    };
    QString erreur;
    // Places the article and asks for the combinations by direct calls, so no pending events need
    // to run here.
    ASSERT_TRUE(f->PoserArticle(0, g, erreur)) << erreur.toStdString();
    f->ChoisirCombinaisons(0, g);
    EXPECT_EQ(f->Piece().Lignes[0].IdArticle, g);
    EXPECT_EQ(f->Piece().Lignes[1].IdArticle, g);
    EXPECT_EQ(f->Piece().Lignes[2].Quantite, 5);
    EXPECT_EQ(f->FeLignes->LigneCourante(), 2);
    EXPECT_EQ(f->FeLignes->ColonneCourante(), clQte);
    // Removes the hook at the end, so that later code does not receive these quantities.
    SurSaisirQuantitesParGamme = nullptr;
}

// The stock hint is read from the database with a delay and then cached, so that moving quickly
// through the lines does not cause a query per move.
TEST_F(SaisieLignes, StockDeLaLigneCourante)
{
    // Both articles were set up without stock tracking for this test's purpose, so it is turned on
    // before their lines are placed.
    EcrireSql(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE WHERE ID_ARTICLE IN (?, ?)"), {FArticle, FArt2});
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, clRef, QStringLiteral("ART2")));
    uint64_t maintenant = 100000;
    // The cache reads its time from this variable, captured by reference. Advancing it by 60000
    // ages the cached stock by a minute without any waiting.
    f->CacheStock().Horloge = [&] { return maintenant; };
    // Ten quick moves between rows 0 and 1 read nothing at once and leave a single 250 ms timer
    // running. They end on row 1, and the wait below must then bring exactly one read, not ten.
    for (int i = 0; i < 10; ++i) {
        f->FeLignes->PoserCourante(i % 2, clQte);
        f->MajInfoLigne();
    }
    EXPECT_EQ(f->NbLecturesStock(), 0);
    EXPECT_TRUE(f->MinuterieStock()->isActive());
    EXPECT_EQ(f->MinuterieStock()->interval(), 250);
    EXPECT_TRUE(Attendre([f] { return f->NbLecturesStock() > 0; }));
    EXPECT_EQ(f->NbLecturesStock(), 1);
    EXPECT_TRUE(f->FeLignes->InfoLigne().startsWith(QStringLiteral("Stock : 0"))) << f->FeLignes->InfoLigne().toStdString();
    // Back within a minute: no query; later, read again.
    f->FeLignes->PoserCourante(0, clQte);
    f->MajInfoLigne();
    f->FeLignes->PoserCourante(1, clQte);
    f->MajInfoLigne();
    EXPECT_FALSE(f->MinuterieStock()->isActive());
    // A full 60000 ms is already too old: the timer starts again to reread the stock.
    maintenant += 60000;
    f->MajInfoLigne();
    EXPECT_TRUE(f->MinuterieStock()->isActive());

    // A typed tariff line adds the reminder after five blanks.
    ASSERT_TRUE(f->SaisirCellule(1, clPu, QStringLiteral("3")));
    // Reads the stock directly instead of waiting for the timer, as only the text of the hint
    // matters here.
    f->LireStockDeLaLigne();
    EXPECT_TRUE(f->FeLignes->InfoLigne().endsWith(
        QStringLiteral("     Prix ou remise tapés : le tarif ne s'applique plus à cette ligne. F8 le réapplique.")))
        << f->FeLignes->InfoLigne().toStdString();
}

// Changing the sales category replaces the VAT codes of the lines, and changing the tariff type
// takes prices again from the tariff. Typed prices survive the latter.
TEST_F(SaisieLignes, CategorieEtTypeDeTarif)
{
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EX0', 'Export', 0, TRUE)"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA) "
                             "VALUES ('EXPORT', 'Export', FALSE, 'EX0')"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA) VALUES ('FRANCE', 'France', TRUE)"));
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, clRef, QStringLiteral("ART2")));
    FMessages.clear();
    // EXPORT is not subject to VAT and has its own code, so the lines take EX0 without a question
    // and their VAT cells are frozen.
    f->CategorieVenteChoisie(QStringLiteral("EXPORT"));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(f->Piece().Lignes[0].CodeTva, QStringLiteral("EX0"));
    EXPECT_EQ(f->FeLignes->Cellule(1, clTva), QStringLiteral("EX0"));
    EXPECT_TRUE(f->CelluleFigee(0, clTva));
    FReponses = {QStringLiteral("Oui")};
    // FRANCE is subject to VAT and has no code of its own. This change asks first; after "Oui" the
    // lines go back to N20 and the VAT cell can be edited again.
    f->CategorieVenteChoisie(QStringLiteral("FRANCE"));
    EXPECT_TRUE(Vu(QStringLiteral("La catégorie de vente change : reprendre le taux de TVA des 2 lignes ?")));
    EXPECT_EQ(f->Piece().Lignes[0].CodeTva, QStringLiteral("N20"));
    EXPECT_FALSE(f->CelluleFigee(0, clTva));

    // A tariff-type change asks for the tariff lines only.
    ASSERT_TRUE(f->SaisirCellule(1, clPu, QStringLiteral("3")));
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    f->ReprendrePrixAuTarif(QStringLiteral("Le type de tarif change"));
    EXPECT_TRUE(Vu(QStringLiteral("Le type de tarif change : reprendre le prix des 1 lignes au tarif ? "
                                  "Les prix tapés à la main restent.")));
    EXPECT_EQ(f->Piece().Lignes[1].PrixUnitaireHt, M("3"));
}

// The "TVA" cell offers the codes the sales category allows: its own code
// alone when it is not subject to VAT, else every code but those of such
// categories; the list follows a change of category; other list cells keep
// their own items.
TEST_F(SaisieLignes, TvaProposeeSelonLaCategorie)
{
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EX0', 'Export', 0, TRUE)"));
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduit', 5.5, TRUE)"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA) "
                             "VALUES ('EXPORT', 'Export', FALSE, 'EX0')"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA) "
                             "VALUES ('REDUIT', 'Réduit', TRUE, 'R55')"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA) VALUES ('FRANCE', 'France', TRUE)"));
    // Drops the cached reference lists, so that the codes and categories just inserted by plain
    // SQL are seen.
    TxReferences::Vider();
    const QStringList soumis{QStringLiteral("N20"), QStringLiteral("R55")};
    // An empty or unknown category is treated as subject to VAT. REDUIT has a code of its own but
    // is subject, so it still offers the full list. EXPORT comes back at the end to show that the
    // list also narrows again after a wider one.
    const struct {
        const char* categorie;
        QStringList codes;
    } cas[] = {
        {"EXPORT", {QStringLiteral("EX0")}},
        {"FRANCE", soumis},
        {"REDUIT", soumis},
        {"", soumis},
        {"INCONNUE", soumis},
        {"EXPORT", {QStringLiteral("EX0")}},
    };
    // Sorts the codes, so the comparison depends on which ones are offered and not on their order.
    auto codes = [](const QVector<TxCodeLibelle>& l) {
        QStringList r;
        for (const TxCodeLibelle& e : l)
            r << e.Code;
        r.sort();
        return r;
    };
    TxVueFicheDevis* f = Facture();
    for (const auto& c : cas) {
        f->CategorieVenteChoisie(QLatin1String(c.categorie));
        EXPECT_EQ(codes(f->FeLignes->ElementsDeCellule(0, clTva)), c.codes) << c.categorie;
        EXPECT_EQ(codes(f->FeLignes->ElementsDeCellule(0, clIngr)), QStringList({QStringLiteral("Non"), QStringLiteral("Oui")}))
            << c.categorie;
    }
}

// A line without its own representative shows the document's. The line stores an id only when it
// differs from the document; 0 means that it follows it.
TEST_F(SaisieLignes, RepresentantDesLignes)
{
    EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DURAND', 'REPRESENTANT')"));
    EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MOREL', 'REPRESENTANT')"));
    const int32_t durand =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'"), {}, 0);
    TxReferences::Vider();
    TxPieceVente p = PourClient("FACCLI");
    p.IdRepresentant = durand;
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    // The cell shows DURAND although nothing was typed: the name comes from the document. Codes
    // are then matched without regard to case, as "morel" finds MOREL.
    EXPECT_EQ(f->FeLignes->Cellule(0, clRepr), QStringLiteral("DURAND"));
    ASSERT_TRUE(f->SaisirCellule(0, clRepr, QStringLiteral("morel")));
    EXPECT_GT(f->Piece().Lignes[0].IdRepresentant, 0);
    // The document's own code: the line follows the document again.
    ASSERT_TRUE(f->SaisirCellule(0, clRepr, QStringLiteral("durand")));
    EXPECT_EQ(f->Piece().Lignes[0].IdRepresentant, 0);
    EXPECT_EQ(f->FeLignes->Cellule(0, clRepr), QStringLiteral("DURAND"));
    EXPECT_FALSE(f->SaisirCellule(0, clRepr, QStringLiteral("NOBODY")));
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Aucun représentant « NOBODY »."));
}

// Carriage is dropped once the goods reach the threshold, here 300 with ART2 at 20: 14 x 20 = 280
// keeps the 15 of carriage, 15 x 20 = 300 removes it. The threshold itself is enough.
TEST_F(SaisieLignes, FrancoDePort)
{
    TxPieceVente p = PourClient("FACCLI");
    p.PortHt = M("15");
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    f->PoserConditionsPort(M("15"), M("300"), false);
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART2")));
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("14")));
    EXPECT_EQ(f->Piece().PortHt, M("15"));
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("15")));
    EXPECT_TRUE(f->Piece().PortHt.EstNul());
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Franco de port atteint : le port est retiré."));
}

// Saves a draft, reopens it in a second form, then makes a save fail because the stored line has
// gone. What was typed must survive the failed save.
TEST_F(SaisieLignes, EnregistreeEtRouverte)
{
    TxVueFicheDevis* f = Facture();
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("4")));
    EXPECT_EQ(f->FeLignes->Cellule(0, clPu), QStringLiteral("12,00"));
    EXPECT_EQ(f->Piece().TotalHtLignes, M("48"));
    // The amount column is read through the sheet's callback for frozen text, not from a stored
    // cell.
    EXPECT_EQ(f->FeLignes->OnTexteFige(f->FeLignes, 0, clHt), QStringLiteral("48,00"));
    const QString tarif = f->FeLignes->Cellule(0, clTarif);
    EXPECT_FALSE(tarif.isEmpty());
    ASSERT_TRUE(f->GarderEnBrouillon()) << FMessages.join(u'\n').toStdString();
    const qint64 id = f->Piece().Id;
    ASSERT_GT(id, 0);
    // Opens by id, so the values compared below come from what was saved and not from the first
    // form.
    TxVueFicheDevis* g = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    EXPECT_EQ(g->Piece().Lignes[0].Quantite, 4);
    EXPECT_EQ(g->FeLignes->Cellule(0, clTarif), tarif);
    EXPECT_EQ(g->Piece().TotalHtLignes, M("48"));

    // Another workstation removes the stored line while this one types.
    ASSERT_TRUE(g->SaisirCellule(1, clRef, QStringLiteral("ART2")));
    EcrireSql(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id});
    // Editing the line whose row was just deleted gives the save something to update that no
    // longer exists. The save must refuse with a message and keep both lines and the new quantity
    // of 5 on screen.
    ASSERT_TRUE(g->SaisirCellule(0, clQte, QStringLiteral("5")));
    FMessages.clear();
    EXPECT_FALSE(g->GarderEnBrouillon());
    EXPECT_TRUE(Vu(QStringLiteral("une ligne de ce document a été retirée par un autre poste."))) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(g->FeLignes->Cellule(0, clRef), QStringLiteral("ART1"));
    EXPECT_EQ(g->FeLignes->Cellule(1, clRef), QStringLiteral("ART2"));
    EXPECT_EQ(g->Piece().Lignes[0].Quantite, 5);
}

} // namespace

namespace {

// The fixture is unchanged; the subclass exists because the test framework names a suite after its
// fixture class.
class MarqueNonImprimable : public SaisieLignes {};

// Ctrl+E hides a line without amount from the print; on a line that counts
// in the total the sheet refuses the mark and says why: the page carries
// every amount, as the e-invoice does.
TEST_F(MarqueNonImprimable, RefuseeSurUneLigneChiffree)
{
    // A text line beside a priced one: the same key is tried on both, and only the line with an
    // amount may refuse it.
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Libelle = QStringLiteral("Contrôle offert");
    texte.Ordre = 2;
    TxVueFicheDevis* f = Facture({Ligne("ART1", 3, "9", 1), texte});
    Traiter();
    f->FeLignes->SelectionnerLignes(0, 0);
    // The shortcut is sent as a real key press, so the sheet needs the focus and the selection
    // decides which row it applies to.
    f->FeLignes->setFocus();
    QTest::keyClick(f->FeLignes, Qt::Key_E, Qt::ControlModifier);
    Traiter();
    EXPECT_FALSE(f->FeLignes->Lignes(0).NonImprimable);
    EXPECT_TRUE(f->FeLignes->MessageAlerte());
    EXPECT_TRUE(f->FeLignes->MessageCourant().contains(QStringLiteral("compte dans le total : elle s'imprime toujours")))
        << f->FeLignes->MessageCourant().toStdString();
    // A picture of the refusal is saved only when ZOV_CAPTURES names a folder; without it the test
    // writes no file.
    const QString garde = qEnvironmentVariable("ZOV_CAPTURES");
    if (!garde.isEmpty())
        f->window()->grab().save(garde + QStringLiteral("/ctrl-e-refuse.png"));
    f->FeLignes->SelectionnerLignes(1, 1);
    QTest::keyClick(f->FeLignes, Qt::Key_E, Qt::ControlModifier);
    Traiter();
    // The mark is accepted here, which shows that the refusal above came from the line's amount
    // and not from a shortcut that had no effect.
    EXPECT_TRUE(f->FeLignes->Lignes(1).NonImprimable);
}

} // namespace
