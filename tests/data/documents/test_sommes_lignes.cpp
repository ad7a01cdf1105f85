// The sums of its article lines each document keeps for the statistics
// (quantity, cost; composed articles left out) are those of a plain sum
// after every kind of write, whatever writes it: the save, a validation,
// a transformation, a credit note, a deletion, SQL, an article that
// becomes composed, the upgrade's fill.
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/SuppressionPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/SommesLignes.h"

#include <functional>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// The payment supports go in once the base fixture is ready and come out before it is torn down,
// the reverse of the order they were set up in.
class SommesLignes : public PiecesEcrites {
protected:
    void SetUp() override
    {
        PiecesEcrites::SetUp();
        InstallerAppuisPaiements();
    }
    void TearDown() override
    {
        RetirerAppuisPaiements();
        PiecesEcrites::TearDown();
    }
    // Builds a line in memory that has no id until a document holding it is saved. The price is
    // fixed at 10 because the sums checked here use quantity and cost only.
    static TxLigneVente LigneArticle(int32_t article, double quantite, double revient)
    {
        TxLigneVente l;
        l.IdArticle = article;
        l.Reference = Valeur(QStringLiteral("SELECT CODE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article});
        l.Libelle = l.Reference;
        l.Quantite = quantite;
        l.PrixUnitaireHt = Monnaie::DepuisEntier(10);
        l.PrixRevient = Monnaie::DepuisDouble(revient);
        return l;
    }
    // The column is part of the SQL text since a name cannot be bound as a parameter. The fallback
    // of -1 differs from every sum expected here, so it cannot pass for one.
    static double Kept(qint64 id, const char* colonne)
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM ") +
                                            P::TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"),
                                        {id}, -1);
    }
};

} // namespace

// The steps form one story and must run in this order: later ones change documents and lines that
// earlier ones created. Each is followed by the same check over the documents, so a step needs its
// own expectations only where the exact figure matters.
TEST_F(SommesLignes, ChaqueEcritureGardeLaSommeDesLignes)
{
    const int32_t a = Article("A1", "PRESTATION");
    const int32_t b = Article("B1", "PRESTATION");
    const int32_t k = ArticleStock("K1", "COMPOSE");
    // Sets the AVOCLI counter for the credit note step, whether or not its row exists already.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO COMPTEURS_SERIES (CODE, PREFIXE, VALEUR) VALUES ('AVOCLI', 'AV', 5) "
                          "MATCHING (CODE, PREFIXE)"));
    // Captured by reference in the steps, which fill them in for the steps that follow.
    qint64 devis = 0, facture = 0, bl = 0, autre = 0, achat = 0;
    TxLigneVente composee, composant, simple, ligneAchat;
    struct Pas {
        const char* nom;
        std::function<void()> ecrire;
    };
    const Pas pas[] = {
        {"brouillon créé",
         [&] {
             TxPieceVente p = P::Nouvelle(QStringLiteral("DEVCLI"));
             p.IdTiers = FClient;
             p.DatePiece = DateHeure::Depuis(2026, 3, 10);
             TxLigneVente texte;
             texte.TypeLigne = QStringLiteral("TEXTE");
             texte.Libelle = QStringLiteral("Un mot");
             texte.Quantite = 9;
             p.Lignes = {LigneArticle(a, 2, 3.25), LigneArticle(b, 3, 1.1), texte};
             devis = P::EnregistrerBrouillon(p);
             // 2 + 3; the text line's 9 does not count. The cost is 2 x 3.25 + 3 x 1.1 = 9.8,
             // compared with a tolerance because of the doubles.
             EXPECT_DOUBLE_EQ(Kept(devis, "QUANTITE_LIGNES"), 5);
             EXPECT_NEAR(Kept(devis, "COUT_LIGNES"), 9.8, 1e-9);
         }},
        {"brouillon modifié",
         [&] {
             TxPieceVente p = P::Charger(devis);
             p.Lignes[0].Quantite = 5;
             p.Lignes[0].PrixRevient = Monnaie::DepuisEntier(4);
             // Removes the line of B; the text line that followed it moves up and stays.
             p.Lignes.removeAt(1);
             p.Lignes << LigneArticle(b, 1.5, 2);
             P::EnregistrerBrouillon(p);
             // 5 of A and 1.5 of the new B line make 6.5, and the cost is 5 x 4 + 1.5 x 2 = 23.
             EXPECT_DOUBLE_EQ(Kept(devis, "QUANTITE_LIGNES"), 6.5);
             EXPECT_NEAR(Kept(devis, "COUT_LIGNES"), 23, 1e-9);
         }},
        {"validé",
         [&] {
             TxPieceVente p = P::Charger(devis);
             P::EnregistrerValide(p);
         }},
        {"transformé",
         [&] {
             TxPieceVente f = P::Transformer(devis, QStringLiteral("FACCLI"));
             // Invoices 4 of the 5 A; with the 1.5 B that gives 5.5, which the credit note below
             // takes over whole.
             f.Lignes[0].Quantite = 4;
             facture = P::EnregistrerValide(f);
             EXPECT_DOUBLE_EQ(Kept(facture, "QUANTITE_LIGNES"), 5.5);
         }},
        {"avoir",
         [&] {
             TxPieceVente av = P::Transformer(facture, QStringLiteral("AVOCLI"));
             const qint64 id = P::EnregistrerValide(av);
             EXPECT_DOUBLE_EQ(Kept(id, "QUANTITE_LIGNES"), 5.5);
         }},
        {"lignes écrites en SQL, un article composé et ses composants",
         [&] {
             bl = Entete("BLCLI", "BL1");
             composee = Ligne(bl, k, 2);
             composant = Ligne(bl, b, 3, nullptr, "ARTICLE", composee.Ordre);
             simple = Ligne(bl, a, 4);
             // The 2 of the composed article are left out, while its component's 3 count with the
             // 4 of A.
             EXPECT_DOUBLE_EQ(Kept(bl, "QUANTITE_LIGNES"), 7);
         }},
        {"quantité et revient changés en SQL",
         [&] {
             Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET QUANTITE = 7, PRIX_REVIENT = 1.5 WHERE ID_LIGNE = ?"), {simple.Id});
             // A line without a quantity must add nothing, rather than turn the whole sum into
             // NULL.
             Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET QUANTITE = NULL WHERE ID_LIGNE = ?"), {composant.Id});
         }},
        {"ligne passée à un autre document",
         [&] {
             autre = Entete("BLCLI", "BL2");
             // Both documents must follow: the one receiving the line gains its 7, and the one
             // losing it falls to 0, as only the composed line and the NULL quantity remain there.
             Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET ID_PIECE = ? WHERE ID_LIGNE = ?"), {autre, simple.Id});
             EXPECT_DOUBLE_EQ(Kept(autre, "QUANTITE_LIGNES"), 7);
             EXPECT_DOUBLE_EQ(Kept(bl, "QUANTITE_LIGNES"), 0);
         }},
        {"ligne devenue texte",
         [&] { Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET TYPE_LIGNE = 'TEXTE' WHERE ID_LIGNE = ?"), {simple.Id}); }},
        {"ligne redevenue article",
         [&] { Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET TYPE_LIGNE = 'ARTICLE' WHERE ID_LIGNE = ?"), {simple.Id}); }},
        {"article devenu composé",
         [&] {
             // No line is written here. The change of the article alone has to reach the documents
             // that already use it.
             Ecrire(QStringLiteral("UPDATE ARTICLES SET TYPE_ARTICLE = 'COMPOSE' WHERE ID_ARTICLE = ?"), {a});
             EXPECT_DOUBLE_EQ(Kept(autre, "QUANTITE_LIGNES"), 0);
         }},
        {"article redevenu simple", [&] { Ecrire(QStringLiteral("UPDATE ARTICLES SET TYPE_ARTICLE = 'PRESTATION' WHERE ID_ARTICLE = ?"), {a}); }},
        {"en-tête écrit après ses lignes",
         [&] {
             // An id well above the existing ones, so that the line goes in while no header
             // answers to it.
             const qint64 id = Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_PIECE) + 100 FROM PIECES_VENTE"), {});
             Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, TYPE_LIGNE, ID_ARTICLE, QUANTITE, PRIX_REVIENT) "
                                   "VALUES (?, 'ARTICLE', ?, 2.5, 3)"),
                    {id, b});
             // The 99 given for the sum must give way to the 2.5 of the line already there.
             Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (ID_PIECE, TYPE_PIECE, ETAT, ID_TIERS, DATE_PIECE, QUANTITE_LIGNES) "
                                   "VALUES (?, 'BLCLI', 'BROUILLON', ?, '2026-03-10', 99)"),
                    {id, FClient});
             EXPECT_DOUBLE_EQ(Kept(id, "QUANTITE_LIGNES"), 2.5);
         }},
        {"sommes écrites à la main, une ligne sans changer la version du document",
         [&] {
             Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET QUANTITE_LIGNES = 12345, COUT_LIGNES = 1 WHERE ID_PIECE = ?"), {autre});
             // Read after the manual update, so that it is the added line alone that must leave
             // the version unchanged. The sums are right again afterwards, with 7 + 1 = 8.
             const QString version = Colonne(autre, "VERSION_LIGNE");
             Ligne(autre, b, 1);
             EXPECT_EQ(Colonne(autre, "VERSION_LIGNE"), version);
         }},
        {"annulé à zéro",
         [&] {
             const qint64 av = Entete("AVOCLI", "AV-3");
             Ligne(av, a, 4);
             TxOptionsSuppression o;
             o.Motif = QStringLiteral("doublon");
             // This credit note is not removed: its row stays, and its kept quantity must drop to
             // 0.
             EXPECT_FALSE(P::SupprimerProvisoire(av, o).Disparue);
             EXPECT_DOUBLE_EQ(Kept(av, "QUANTITE_LIGNES"), 0);
         }},
        {"supprimé", [&] { EXPECT_TRUE(P::SupprimerProvisoire(autre, {}).Disparue); }},
        {"en-tête supprimé en SQL", [&] { Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {bl}); }},
        {"achat",
         [&] {
             achat = Entete("CDEFOU", "CF1");
             ligneAchat = Ligne(achat, a, 6);
             // A composed article is left out on the purchase side too, so the sum is the 8 set
             // next and not 9.
             Ligne(achat, k, 1);
             Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET QUANTITE = 8 WHERE ID_LIGNE = ?"), {ligneAchat.Id});
             EXPECT_DOUBLE_EQ(Kept(achat, "QUANTITE_LIGNES"), 8);
         }},
        {"ligne d'achat supprimée",
         [&] { Ecrire(QStringLiteral("DELETE FROM PIECES_ACHAT_LIGNES WHERE ID_LIGNE = ?"), {ligneAchat.Id}); }},
        {"remplissage de la mise à niveau",
         [&] {
             // A USER_TRANSACTION variable lasts as long as its transaction, so it must be set
             // before the updates and in the same one. The sums are then expected to stay empty.
             Connexion().DansTransaction([] {
                 Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SOMMES_LIGNES', '1'); "
                                                     "UPDATE PIECES_VENTE SET QUANTITE_LIGNES = NULL, COUT_LIGNES = NULL; "
                                                     "UPDATE PIECES_ACHAT SET QUANTITE_LIGNES = NULL; END"));
             });
             // Shows that the check does report wrong sums; if it could not, its empty answers
             // elsewhere would prove nothing.
             EXPECT_NE(DocumentsAuxSommesEcartees(), u"");
             // Called with NULL instead of one document's id; the check after this step expects
             // all the sums to be right again.
             Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_PIECES_SOMMES_LIGNES_REFAIRE(NULL)"));
         }},
    };
    for (const Pas& p : pas) {
        p.ecrire();
        EXPECT_EQ(DocumentsAuxSommesEcartees(), u"") << p.nom;
    }
    // Keeps the test from passing on zeros alone. Four sales documents still hold a quantity: the
    // quote with 6.5, the invoice and the credit note with 5.5 each, and the late header with 2.5.
    EXPECT_GT(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE QUANTITE_LIGNES <> 0")), 3);
}
