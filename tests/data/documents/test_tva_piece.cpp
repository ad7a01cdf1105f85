/*
 * Checks which VAT code a line or a charge receives, how the totals use it, and when a changed
 * rate is noticed. The code may come from the customer or supplier category, the article or the
 * highest active rate, and a numbered document must end up with one on its priced lines. Rates are
 * kept in a cache per connection: computing totals again uses that cache, a table event empties
 * it, and a validating save reads the current rate. Tests that change a rate or its active flag
 * therefore also control when the cache is dropped. The last test repeats the basic case on a
 * dossier made from the shipped model.
 */
#include "data/documents/TvaPiece.h"
#include "core/CacheConnexion.h"
#include "core/Evenements.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Attente.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class TvaPiece : public DossierPieces {};

// An empty code with a rate of 0 gives a line for which no VAT has been chosen, the case where the
// fallback rules apply.
TxLigneVente LigneTva(const char* code, double taux)
{
    TxLigneVente l;
    l.Reference = QStringLiteral("A");
    l.CodeTva = QString::fromLatin1(code);
    l.TauxTva = taux;
    return l;
}

// An invoice of one line at 20 % and 10.00 of carriage under T20.
TxPieceVente FactureAvecPort(int32_t client)
{
    TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = client;
    TxLigneVente l = LigneTva("T20", 20);
    l.Quantite = 1;
    l.PrixUnitaireHt = M("100.00");
    p.Lignes = {l};
    p.PortHt = M("10.00");
    // Only the code is given, not the rate: the totals look that up. The line carries its own rate
    // of 20, so after a change to T20 only the carriage moves.
    p.PortCodeTva = QStringLiteral("T20");
    return p;
}

QStringList Codes(const QVector<TxCodeLibelle>& l)
{
    QStringList r;
    for (const auto& e : l)
        r << e.Code;
    return r;
}

} // namespace

TEST_F(TvaPiece, CategorieExonereeImposeSonCode)
{
    Tva("T20", 20);
    Tva("T55", 5.5);
    Tva("EXO", 0);
    // The flag tells whether the category is subject to VAT, and the last argument is the code it
    // imposes, empty for none. EXOSOUMIS crosses the two: subject, yet with the exempt code.
    Categorie("EXPORT", false, "EXO");
    Categorie("FRANCE", true, "");
    Categorie("EXOSOUMIS", true, "EXO");
    TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("FACCLI");
    p.CategorieVente = QStringLiteral("EXPORT");
    TxLigneVente l = LigneTva("T20", 20);
    // The line arrives with T20 and loses it: the code of an exempt category wins over one already
    // present.
    P::PoserTvaLigne(p, l);
    EXPECT_EQ(l.CodeTva, QStringLiteral("EXO"));
    EXPECT_DOUBLE_EQ(l.TauxTva, 0);
    EXPECT_EQ(Codes(P::TauxTvaProposes(QStringLiteral("EXPORT"))), QStringList{QStringLiteral("EXO")});
    EXPECT_EQ(P::CodeTvaParDefaut(p), QStringLiteral("EXO"));
    // Subject to VAT: the exempt code is not offered, unless it is the
    // category's own.
    EXPECT_FALSE(Codes(P::TauxTvaProposes(QStringLiteral("FRANCE"))).contains(QStringLiteral("EXO")));
    EXPECT_TRUE(Codes(P::TauxTvaProposes(QStringLiteral("FRANCE"))).contains(QStringLiteral("T55")));
    EXPECT_TRUE(Codes(P::TauxTvaProposes(QStringLiteral("EXOSOUMIS"))).contains(QStringLiteral("EXO")));
    // A subject category keeps the article's code.
    p.CategorieVente = QStringLiteral("FRANCE");
    TxLigneVente k = LigneTva("T55", 5.5);
    P::PoserTvaLigne(p, k);
    EXPECT_EQ(k.CodeTva, QStringLiteral("T55"));
    // An internal transfer bears none.
    p.TypePiece = QStringLiteral("CESINT");
    // The line still holds T55 from the step above, so this shows that an existing code is removed
    // and not merely left unset.
    P::PoserTvaLigne(p, k);
    EXPECT_TRUE(k.CodeTva.isEmpty());
}

// The fallback takes the highest active rate and, between equal rates, the code that sorts first.
// N20 and B20 both stand at 20, so B20 wins although it was created second, and Z30 is passed over
// because it is inactive.
TEST_F(TvaPiece, RepliSurLeTauxLePlusHautCodeLePlusPetit)
{
    Tva("N20", 20);
    Tva("B20", 20);
    Tva("T55", 5.5);
    Tva("Z30", 30, false);
    QString code;
    double taux = 0;
    ASSERT_TRUE(P::TvaNormale(code, taux));
    EXPECT_EQ(code, QStringLiteral("B20"));
    EXPECT_DOUBLE_EQ(taux, 20);
    TxPieceVente p;
    p.Vider();
    // Neither the document nor the line gives a code, so the line falls back on the same normal
    // rate.
    TxLigneVente l = LigneTva("", 0);
    P::PoserTvaLigne(p, l);
    EXPECT_EQ(l.CodeTva, QStringLiteral("B20"));
}

// The sales account is replaced only if it is the one the previous code would have given. An
// account that differs from it was typed by the user and must survive a change of code.
TEST_F(TvaPiece, LeCompteSuitLeCodeSaufSaisi)
{
    Tva("T20", 20);
    Tva("T55", 5.5);
    const int32_t article = Article("HUILE");
    // Any row already there is removed so that the article has exactly one account, tied to T20.
    Ecrire(QStringLiteral("DELETE FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ?"), {article});
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPTA (ID_ARTICLE, CODE_TVA, COMPTE_VENTE) VALUES (?, 'T20', '706HUILE')"),
           {article});
    Ecrire(QStringLiteral("DELETE FROM TVA_COMPTES"));
    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE) VALUES ('T55', 'UNITE', '70755')"));
    TxLigneVente l = LigneTva("T20", 20);
    l.IdArticle = article;
    l.TypeArticle = QStringLiteral("UNITE");
    l.ActualiserCompte(QString(), false);
    EXPECT_EQ(l.CompteVente, QStringLiteral("706HUILE"));
    l.CodeTva = QStringLiteral("T55");
    // The first argument is the code the line had before. 706HUILE is what T20 gives for this
    // article, so it counts as automatic and gives way to the T55 account for its article type.
    l.ActualiserCompte(QStringLiteral("T20"), false);
    EXPECT_EQ(l.CompteVente, QStringLiteral("70755"));

    TxLigneVente saisie = LigneTva("T55", 5.5);
    saisie.IdArticle = article;
    saisie.TypeArticle = QStringLiteral("UNITE");
    saisie.CompteVente = QStringLiteral("7999");
    // 7999 is not what T20 would have given, so it is taken as typed and kept.
    saisie.ActualiserCompte(QStringLiteral("T20"), false);
    EXPECT_EQ(saisie.CompteVente, QStringLiteral("7999"));

    TxLigneVente sansCode = LigneTva("", 0);
    sansCode.ActualiserCompte(QStringLiteral("T20"), false);
    EXPECT_TRUE(sansCode.CompteVente.isEmpty());
}

TEST_F(TvaPiece, TotauxSurLesCodesDuDossier)
{
    Tva("T20", 20);
    Tva("T55", 5.5);
    const auto article = [](double quantite, const char* prix, const char* code, double taux) {
        TxLigneVente l = LigneTva(code, taux);
        l.Quantite = quantite;
        l.PrixUnitaireHt = M(prix);
        return l;
    };
    TxLigneVente remise;
    // A discount line applies to the lines above it: 90.00 and 12.50 become 81.00 and 11.25, while
    // the 22.00 line placed after it is untouched.
    remise.TypeLigne = QStringLiteral("REMISE");
    remise.Remise = 10;
    TxLigneVente sousTotal;
    sousTotal.TypeLigne = QStringLiteral("SOUS_TOTAL");
    TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("FACCLI");
    p.Lignes = {article(2, "45.00", "T20", 20), article(1, "12.50", "T55", 5.5), remise, sousTotal,
                article(3, "7.3333", "T20", 20)};
    p.PortHt = M("15.00");
    p.RemisePied = 5;
    p.EscomptePied = 2;
    p.AcompteTaux = 30;
    p.CalculerTotaux();
    // Neither a code nor a category was given for the carriage, so it took the highest rate.
    EXPECT_EQ(p.PortCodeTva, QStringLiteral("T20"));
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 20);
    // After the foot discounts of 5 % and 2 %, the 20 % base is 95.89, plus 15.00 of carriage,
    // which escapes them, so 110.89. The 5.5 % base is 10.47. The tax is rounded for each code:
    // 22.18 + 0.58 = 22.76.
    EXPECT_EQ(p.TotalTva, M("22.76"));
    // 121.37 before tax plus 22.76 of VAT.
    EXPECT_EQ(p.TotalTtc, M("144.13"));
    // The 30 % deposit is 43.24, and what remains payable is 144.13 - 43.24 = 100.89.
    EXPECT_EQ(p.NetAPayer, M("100.89"));

    // A purchase document takes its purchase category's code.
    Categorie("ACHATS", true, "T55");
    TxPieceVente a;
    a.Vider();
    a.TypePiece = QStringLiteral("FACFOU");
    a.CategorieAchat = QStringLiteral("ACHATS");
    a.PortHt = M("10.00");
    P::CompleterTvaFrais(a);
    // The category's T55 wins although T20 is higher: the fallback serves only when no other rule
    // gives a code.
    EXPECT_EQ(a.PortCodeTva, QStringLiteral("T55"));
    EXPECT_DOUBLE_EQ(a.PortTauxTva, 5.5);
}

// The totals read the rates once per connection; the table's database event
// makes them read again.
TEST_F(TvaPiece, LEvenementDeLaTableTvaFaitRelireLesTaux)
{
    Tva("T20", 20);
    TxPieceVente p = FactureAvecPort(FClient);
    p.CalculerTotaux();
    ASSERT_EQ(p.TotalTva, M("22.00"));

    // The change is made through a second connection, so nothing in this one learns of it except
    // by the database event.
    auto autre = AutrePoste();
    const auto changer = [&](const char* taux) {
        autre->DansTransaction([&] {
            autre->Executer(QStringLiteral("UPDATE TVA SET TAUX = ? WHERE CODE = 'T20'"), {QString::fromLatin1(taux)});
        });
    };
    changer("21");
    p.CalculerTotaux();
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 20); // no read on a recomputation

    // The listener of the database events drops what the table's event names.
    QStringList recus;
    Evenements().Ecouter({QStringLiteral("TVA")}, [&](const QString& table) {
        recus << table;
        // Only the table named by the event is dropped from the cache; the next computation of
        // totals then reads it again.
        TxCacheConnexionBase::TableModifiee(table);
    });
    // The listening may settle a moment after it starts.
    for (int i = 0; i < 5 && recus.isEmpty(); ++i) {
        changer("22");
        Attendre([&] { return !recus.isEmpty(); }, 2000);
    }
    // The callback holds recus by reference, so listening must end before the test does. It stops
    // ahead of the assertion, which may leave the function at once.
    Evenements().Arreter();
    ASSERT_FALSE(recus.isEmpty());
    p.CalculerTotaux();
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 22);
    // The line keeps its stored 20 %, hence 20.00, and the carriage follows the new rate with
    // 2.20.
    EXPECT_EQ(p.TotalTva, M("22.20"));
}

// A save computes its totals again inside its transaction: a rate changed
// elsewhere after this workstation read it is the one the document carries.
TEST_F(TvaPiece, UnDocumentValidePorteLeTauxCourant)
{
    Tva("T20", 20);
    TxPieceVente p = FactureAvecPort(FClient);
    p.CalculerTotaux();
    auto autre = AutrePoste();
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE TVA SET TAUX = 21 WHERE CODE = 'T20'")); });
    p.CalculerTotaux();
    // Proves that the cached rate is still the old one before the save; otherwise the test would
    // not show where the 21 comes from.
    ASSERT_DOUBLE_EQ(p.PortTauxTva, 20);

    const qint64 id = P::EnregistrerValide(p);
    // The save works on the caller's record, so the fresh rate is visible there as well as in the
    // database.
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 21);
    // 20.00 for the line, still at 20 %, and 2.10 for the carriage at 21 %.
    EXPECT_EQ(p.TotalTva, M("22.10"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT TOTAL_TVA || ' ' || TOTAL_TTC FROM PIECES_VENTE WHERE ID_PIECE = ? "
                                    "AND ETAT = 'VALIDE'"),
                     {id}),
              QStringLiteral("22.1000 132.1000"));
}

// A save that numbers never writes a priced line at 0 % without a code: the
// line takes what the rules give (its article's code, the category's, the
// highest active rate), else the save is refused naming the line, and
// nothing is written. A draft keeps what was typed until it is numbered.
TEST_F(TvaPiece, UnDocumentNumeroteNePorteAucuneLigneSansTaux)
{
    Tva("T20", 20);
    Tva("T55", 5.5);
    Tva("EXO", 0);
    // Higher than T20 but inactive, so it must never be chosen as the highest rate.
    Tva("Z40", 40, false);
    Categorie("FRANCE", true, "");
    Categorie("ALIMENT", true, "T55");
    Categorie("EXPORT", false, "EXO");
    Categorie("HORSCHAMP", false, "");
    const int32_t livre = Article("LIVRE");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET CODE_TVA = 'T55', GESTION_STOCK = FALSE WHERE ID_ARTICLE = ?"), {livre});
    const int32_t fournisseur = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {fournisseur});
    // A priced line with neither code nor rate, optionally tied to an article whose own code can
    // then apply.
    const auto sansTaux = [](int32_t article) {
        TxLigneVente l;
        l.Libelle = QStringLiteral("Essuie-glaces");
        l.IdArticle = article;
        l.Quantite = 1;
        l.PrixUnitaireHt = M("275.00");
        return l;
    };
    // A case expects either a code and a VAT total, or a refusal. The amounts follow from the
    // single price of 275.00: 55.00 at 20 %, and 15.125 rounded to 15.13 at 5.5 %. EXO passes at 0
    // % because the line then has a code, while a category not subject to VAT and without a code
    // is refused instead of falling back on T20.
    const struct {
        const char* Nom;
        const char* Type;
        const char* Categorie;
        int32_t Article;
        const char* Code;  // what the line is saved with; empty: refused
        const char* Tva;   // the document's VAT then
        const char* Refus; // else
    } cas[] = {
        {"ligne libre, catégorie sans code", "FACCLI", "FRANCE", 0, "T20", "55.0000", nullptr},
        {"article à taux réduit", "FACCLI", "FRANCE", livre, "T55", "15.1300", nullptr},
        {"catégorie qui a son code", "FACCLI", "ALIMENT", 0, "T55", "15.1300", nullptr},
        {"catégorie exonérée", "FACCLI", "EXPORT", livre, "EXO", "0.0000", nullptr},
        {"achat, ligne libre", "FACFOU", "FRANCE", 0, "T20", "55.0000", nullptr},
        {"catégorie exonérée sans code", "FACCLI", "HORSCHAMP", 0, "", nullptr,
         "La catégorie « HORSCHAMP » n'est pas soumise à la TVA et ne donne aucun taux : choisissez son taux "
         "d'exonération dans Administration ▸ Catégories achats et ventes."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxPieceVente p = P::Nouvelle(QString::fromLatin1(c.Type));
        p.IdTiers = FClient;
        // Purchases and sales read different category fields, so the name must go into the one
        // that matches the type.
        if (p.EstAchat())
            p.CategorieAchat = QString::fromLatin1(c.Categorie);
        else
            p.CategorieVente = QString::fromLatin1(c.Categorie);
        p.Lignes = {sansTaux(c.Article)};
        if (c.Refus) {
            // The row count is compared before and after to show that the refused save leaves no
            // document behind.
            const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"));
            EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }), QString::fromUtf8(c.Refus));
            EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), avant);
            continue;
        }
        const qint64 id = P::EnregistrerValide(p);
        const QString table = p.EstAchat() ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE");
        EXPECT_EQ(Valeur(QStringLiteral("SELECT TRIM(CODE_TVA) FROM ") + table + QStringLiteral("_LIGNES WHERE ID_PIECE = ?"),
                         {id}),
                  QString::fromLatin1(c.Code));
        EXPECT_EQ(Valeur(QStringLiteral("SELECT TOTAL_TVA FROM ") + table + QStringLiteral(" WHERE ID_PIECE = ?"), {id}),
                  QString::fromLatin1(c.Tva));
        EXPECT_EQ(p.Lignes[0].CodeTva, QString::fromLatin1(c.Code)) << "the caller's record as saved";
    }

    // No rule gives a code when no active rate is left: the line is named.
    Ecrire(QStringLiteral("UPDATE TVA SET ACTIF = FALSE"));
    // The rates were changed by plain SQL, so the cache is told by hand; otherwise the save could
    // still find T20 active.
    TxCacheConnexionBase::TableModifiee(QStringLiteral("TVA"));
    TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = FClient;
    p.CategorieVente = QStringLiteral("FRANCE");
    p.Lignes = {sansTaux(0)};
    // A draft keeps the line as typed.
    const qint64 brouillon = P::EnregistrerBrouillon(p);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COALESCE(CODE_TVA, 'NULL') FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"),
                     {brouillon}),
              QStringLiteral("NULL"));
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }),
              QStringLiteral("La ligne « Essuie-glaces » n'a pas de taux de TVA : choisissez-en un."));
    // The refused validation leaves the row a draft and without a number: the number is not
    // consumed ahead of the check.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT || COALESCE(NUMERO, '') FROM PIECES_VENTE WHERE ID_PIECE = ?"), {brouillon}),
              QStringLiteral("BROUILLON"));
    // Once a rate is active again, numbering the draft gives its line that code.
    Ecrire(QStringLiteral("UPDATE TVA SET ACTIF = TRUE WHERE CODE = 'T55'"));
    TxCacheConnexionBase::TableModifiee(QStringLiteral("TVA"));
    // The same record is saved again and the existing draft row becomes the numbered document. T55
    // is now the only active rate, so it is also the highest.
    P::EnregistrerValide(p);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT TRIM(CODE_TVA) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {brouillon}),
              QStringLiteral("T55"));
}

// Where a garage starts: a dossier made from the shipped model, its own
// VAT codes and categories; a line typed without a rate is numbered at the
// normal rate of a customer of France.
class TvaDossierNeuf : public TestBaseEmbarquee {};

TEST_F(TvaDossierNeuf, UneFactureSansTauxPrendLeTauxNormal)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DURAND', 'CLIENT')"));
    // This fixture does not derive from the one used above, so the test installs the support for
    // the totals itself.
    TxPiecesVente::InstallerAppuisTotaux();
    TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'"));
    p.CategorieVente = QStringLiteral("FR");
    TxLigneVente l;
    l.Libelle = QStringLiteral("Essuie-glaces");
    l.Quantite = 1;
    l.PrixUnitaireHt = M("275.00");
    p.Lignes = {l};
    const qint64 id = P::EnregistrerValide(p);
    // The support is shared by the process; emptying it keeps later tests from inheriting it.
    TxPiecesVente::DefinirAppuisTotaux({});
    // No VAT code was created in this test, so N20 is what the model provides, and 275.00 at 20 %
    // gives the 55.00 checked next.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT TRIM(CODE_TVA) || ' ' || CAST(TAUX_TVA AS NUMERIC(9, 2)) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id}),
              QStringLiteral("N20 20.00"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT TOTAL_TVA FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), QStringLiteral("55.0000"));
}
