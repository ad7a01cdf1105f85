/*
 * Tests settling and reopening document lines, calling SolderLignes and DesolderLignes on rows in
 * the database and reading back the flag, state, row version and backorders. A test builds its
 * document with Entete and Ligne, writes the quantity already taken with Prise, then calls
 * Reserver, which loads those rows to put the matching backorders. That order matters: backorders
 * reserved before Prise would count the full quantity. Sales and purchase documents live in
 * separate tables, so the fixture finds the table from the line's id. The effects hook is a global
 * that tests set and TearDown clears.
 */
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/SoldePiece.h"
#include "data/documents/StockPiece.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class SoldePiece : public PiecesEcrites {
protected:
    void TearDown() override
    {
        // The tests' hooks capture local variables by reference, so a hook left in place would
        // reach into a finished test.
        xModuleEffets = nullptr;
        PiecesEcrites::TearDown();
    }
    static int Version(qint64 id) { return Colonne(id, "VERSION_LIGNE").toInt(); }
    // A missing line gives false as well, since the count is then 0 rather than 1.
    static bool Soldee(qint64 idLigne)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM ") + P::TableLignesDeId(idLigne)
                          + QStringLiteral(" WHERE ID_LIGNE = ? AND SOLDE = TRUE"),
                      {idLigne})
            == 1;
    }
    // Writes the row only: the caller's copy of the line keeps its old quantity, and no backorder
    // moves.
    static void Prise(const TxLigneVente& l, double transformee)
    {
        Ecrire(QStringLiteral("UPDATE ") + P::TableLignesDeId(l.Id) + QStringLiteral(" SET QUANTITE_TRANSFORMEE = ? WHERE ID_LIGNE = ?"),
               {transformee, l.Id});
    }
    // The backorders a saved document would have put.
    static void Reserver(qint64 id) { Dans([&] { P::AjusterReliquats(P::Charger(id), P::Charger(id).Lignes, 1); }); }
};

} // namespace

TEST_F(SoldePiece, DerniereLigneOuverteDUneCommande)
{
    const int32_t a = ArticleStock("A");
    const int32_t b = ArticleStock("B");
    const qint64 cde = Entete("CDECLI", "C1");
    const TxLigneVente la = Ligne(cde, a, 10);
    const TxLigneVente lb = Ligne(cde, b, 5);
    Prise(la, 4);
    Prise(lb, 5);
    Reserver(cde);
    // Of A, 10 ordered less 4 taken leaves 6 to deliver.
    ASSERT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 6);

    int appels = 0;
    // Set after the preparation, so that the count covers the SolderLignes calls alone.
    xModuleEffets = [&](qint64 id, const TxPieceVente& p) {
        ++appels;
        EXPECT_EQ(id, cde);
        EXPECT_TRUE(p.Existant);
    };
    const int version = Version(cde);
    // B's 5 are all taken, so its line is passed over without an error. Once A is settled no line
    // is open, which is what turns the order to TRANSFORME.
    P::SolderLignes(cde, {la.Id, lb.Id});
    EXPECT_TRUE(Soldee(la.Id));
    EXPECT_FALSE(Soldee(lb.Id)); // nothing left of it
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 0);
    EXPECT_EQ(Etat(cde), u"TRANSFORME");
    // One step for the whole call, not one per line passed.
    EXPECT_EQ(Version(cde), version + 1);
    EXPECT_DOUBLE_EQ(Transformee(la.Id), 4); // quantities are never touched
    EXPECT_EQ(appels, 1);

    // Again: nothing qualifies, nothing is written.
    P::SolderLignes(cde, {la.Id, lb.Id});
    EXPECT_EQ(Version(cde), version + 1);
    EXPECT_EQ(appels, 1);
    // An empty list is a call with nothing to do; it must not touch the version either.
    P::SolderLignes(cde, {});
    EXPECT_EQ(Version(cde), version + 1);
}

TEST_F(SoldePiece, UneLigneSoldeeParmiDautresLaisseLaCommandeEnregistree)
{
    const int32_t a = ArticleStock("A");
    const qint64 cde = Entete("CDECLI", "C2");
    const TxLigneVente l1 = Ligne(cde, a, 3);
    const TxLigneVente l2 = Ligne(cde, a, 2);
    // Tied to l2 through its Ordre, which makes it a component and not a line to settle by itself.
    const TxLigneVente comp = Ligne(cde, a, 2, nullptr, "COMPOSANT", l2.Ordre);
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, LIBELLE, QUANTITE) "
                          "VALUES (?, ?, 'TEXTE', 'Note', 1)"),
           {cde, ++FOrdre});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, LIBELLE, REMISE, QUANTITE) "
                          "VALUES (?, ?, 'REMISE', 'Remise', 10, 1)"),
           {cde, ++FOrdre});
    // Ecrire hands back no id here. The order has a single text line and a single discount line,
    // so MAX finds exactly that one.
    const QVector<qint64> autres = {
        comp.Id, Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_LIGNE) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? "
                                                          "AND TYPE_LIGNE = 'TEXTE'"),
                                           {cde}),
        Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_LIGNE) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? "
                                                 "AND TYPE_LIGNE = 'REMISE'"),
                                  {cde})};
    const int version = Version(cde);
    // Neither a component, a text nor a discount can be settled: the call is accepted but leaves
    // flags and version as they were.
    P::SolderLignes(cde, autres);
    EXPECT_EQ(Version(cde), version);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? AND SOLDE = TRUE"), {cde}), 0);

    // l2 still has its 2 to deliver, so the order stays VALIDE although l1 is closed.
    P::SolderLignes(cde, {l1.Id});
    EXPECT_EQ(Etat(cde), u"VALIDE");
    EXPECT_EQ(Version(cde), version + 1);
    EXPECT_TRUE(Soldee(l1.Id));
}

// Settling or reopening moves only the lines concerned and their own
// components, by the same amounts both ways.
TEST_F(SoldePiece, ReliquatsDesComposantsDUnKit)
{
    const int32_t kit = ArticleStock("KIT", "NOMENCLATURE");
    const int32_t a = ArticleStock("A");
    const int32_t b = ArticleStock("B");
    const int32_t x = ArticleStock("X");
    const qint64 cde = Entete("CDECLI", "C3");
    // 3 kits take 6 A and 3 B, so 2 A and 1 B each. With 1 kit taken below, 2 remain, which
    // reserves 4 A and 2 B.
    const TxLigneVente lk = Ligne(cde, kit, 3);
    Ligne(cde, a, 6, nullptr, "COMPOSANT", lk.Ordre);
    Ligne(cde, b, 3, nullptr, "COMPOSANT", lk.Ordre);
    const TxLigneVente lx = Ligne(cde, x, 4);
    Prise(lk, 1);
    Reserver(cde);
    ASSERT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 4);
    ASSERT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", b), 2);
    ASSERT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", x), 4);
    // Another order's share of the same components stays whatever happens.
    Dans([&] { P::AjusterReliquatClient(a, FDepot, 0, 0, 10); });

    P::SolderLignes(cde, {lx.Id});
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", x), 0);
    // 4 from this order plus the 10 just added for another one.
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 14);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", b), 2);

    // Takes back the kit's own share: A goes from 14 to 10 and B from 2 to 0. X was settled
    // before, so the order closes.
    P::SolderLignes(cde, {lk.Id});
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 10);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", b), 0);
    EXPECT_EQ(Etat(cde), u"TRANSFORME");

    // Puts back the same 4 and 2. X stays at 0 because its line is still settled, yet one open
    // line is enough to return the order to VALIDE.
    P::DesolderLignes(cde, {lk.Id});
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 14);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", b), 2);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", x), 0);
    EXPECT_EQ(Etat(cde), u"VALIDE");
    P::DesolderLignes(cde, {lx.Id});
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", x), 4);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 14);
}

TEST_F(SoldePiece, BonRouvertResteTransfereTantQuUnDocumentVivantLePrend)
{
    const int32_t a = ArticleStock("A");
    const qint64 bl = Entete("BLCLI", "B1", "TRANSFORME");
    const TxLigneVente l = Ligne(bl, a, 5);
    Prise(l, 2);
    // Flagged in SQL, so that the test starts from a settled line without running SolderLignes.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET SOLDE = TRUE WHERE ID_LIGNE = ?"), {l.Id});
    const qint64 facture = Entete("FACCLI", "F1");
    Ligne(facture, a, 2, &l);

    // 3 of the 5 are open again, but the invoice F1 taken from this line is alive, so the note
    // remains TRANSFORME.
    P::DesolderLignes(bl, {l.Id});
    EXPECT_FALSE(Soldee(l.Id));
    EXPECT_EQ(Etat(bl), u"TRANSFORME");
    // -1 is what Reliquat answers when there is no stock row.
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), -1); // a note holds no backorder

    // The only documents taken from it are a draft and a cancelled one.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = ' annule ' WHERE ID_PIECE = ?"), {facture});
    // The cancelled invoice was marked with lower case and spaces around the word, and must still
    // count as cancelled. This draft is linked by its header alone.
    const qint64 brouillon = Entete("FACCLI", "", "BROUILLON");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {bl, brouillon});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET SOLDE = TRUE WHERE ID_LIGNE = ?"), {l.Id});
    P::DesolderLignes(bl, {l.Id});
    EXPECT_EQ(Etat(bl), u"VALIDE");
}

TEST_F(SoldePiece, RefusEtCoteAchat)
{
    const int32_t a = ArticleStock("A");
    const qint64 brouillon = Entete("CDECLI", "", "BROUILLON");
    const TxLigneVente lb = Ligne(brouillon, a, 2);
    EXPECT_EQ(Refus([&] { P::SolderLignes(brouillon, {lb.Id}); }),
              u"Un brouillon, un document remplacé ou annulé ne se solde pas.");
    EXPECT_EQ(Refus([&] { P::DesolderLignes(brouillon, {lb.Id}); }),
              u"Un brouillon, un document remplacé ou annulé ne se dé-solde pas.");
    const qint64 annule = Entete("CDECLI", "C5");
    const TxLigneVente la = Ligne(annule, a, 2);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'Annule' WHERE ID_PIECE = ?"), {annule});
    EXPECT_EQ(Refus([&] { P::SolderLignes(annule, {la.Id}); }),
              u"Un brouillon, un document remplacé ou annulé ne se solde pas.");
    EXPECT_FALSE(Soldee(la.Id));
    // No document has this id. With an empty list, the next call ends before that matters, and
    // Refus reports that nothing was refused.
    EXPECT_EQ(Refus([] { P::SolderLignes(777, {1}); }), u"Le document n'existe plus.");
    EXPECT_EQ(Refus([] { P::SolderLignes(777, {}); }), u"<rien>");

    // A supplier order: its own tables, the supplier backorder, no hook.
    int appels = 0;
    xModuleEffets = [&](qint64, const TxPieceVente&) { ++appels; };
    const qint64 cdf = Entete("CDEFOU", "CF1");
    const TxLigneVente lf = Ligne(cdf, a, 7);
    Reserver(cdf);
    ASSERT_DOUBLE_EQ(Reliquat("RELIQUAT_FOURNISSEUR", a), 7);
    P::SolderLignes(cdf, {lf.Id});
    EXPECT_TRUE(Soldee(lf.Id));
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_FOURNISSEUR", a), 0);
    EXPECT_EQ(Etat(cdf), u"TRANSFORME");
    EXPECT_EQ(appels, 0);
    // Reopening puts the 7 back on the supplier side, the mirror of the settling above.
    P::DesolderLignes(cdf, {lf.Id});
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_FOURNISSEUR", a), 7);
    EXPECT_EQ(Etat(cdf), u"VALIDE");
}
