/*
 * Tests what a document does to stock: the movements MouvementerStock books, the backorders
 * AjusterReliquats reserves or releases, and the way AppliquerEffets and AnnulerEffets carry a
 * supplier invoice over to a customer's order. A test writes header and lines with Entete and
 * Ligne, gathers them in memory with Piece, then runs the call in a transaction through Dans.
 * Fields set on a line after Ligne exist in the memory copy alone, which is the one handed to the
 * code under test. Passing a source line to Ligne records where the new line comes from, and that
 * origin often decides whether stock moves. For a refusal, Refus wraps Dans, so the error leaves
 * the transaction before the test reads what remains.
 */
#include "core/Connexion.h"
#include "data/catalogue/Stocks.h"
#include "data/documents/EffetsPiece.h"
#include "data/documents/StockPiece.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class StockPiece : public PiecesEcrites {};

// Follows one article from order to note to invoice: stock leaves once, with the first document
// that delivers it, and an invoice moves stock only when no note came before it.
TEST_F(StockPiece, LivraisonIssueDeCommandeEtFactures)
{
    const int32_t art = ArticleStock("ART1");
    Entrer(art, 10);
    const qint64 cde = Entete("CDECLI", "C1");
    const TxLigneVente lc = Ligne(cde, art, 10);
    const qint64 bl = Entete("BLCLI", "BL1");
    // The origin lc is what makes this delivery update the order's backorder, seen below in
    // MAJ_RELIQUAT.
    const TxLigneVente lb = Ligne(bl, art, 3, &lc);
    Dans([&] { P::MouvementerStock(Piece("BLCLI", bl, {lb}), bl); });

    auto q = Connexion().Requete(QStringLiteral(
        "SELECT SENS, QUANTITE, UNITE_SAISIE, MOTIF, MAJ_RELIQUAT, TYPE_DOC_SOURCE, ID_LIGNE_SOURCE, TYPE_MVT "
        "FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"));
    q->Lier(0, bl);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("SENS")).Entier(), -1);
    EXPECT_DOUBLE_EQ(q->Champ(QStringLiteral("QUANTITE")).Double(), 3);
    EXPECT_EQ(q->Champ(QStringLiteral("UNITE_SAISIE")).Texte(), u"VENTE");
    EXPECT_EQ(q->Champ(QStringLiteral("MOTIF")).Texte(), u"LIVRAISON");
    EXPECT_EQ(q->Champ(QStringLiteral("TYPE_MVT")).Texte(), u"SORTIE");
    EXPECT_TRUE(q->Champ(QStringLiteral("MAJ_RELIQUAT")).Booleen());
    EXPECT_EQ(q->Champ(QStringLiteral("TYPE_DOC_SOURCE")).Texte(), u"BLCLI");
    EXPECT_EQ(q->Champ(QStringLiteral("ID_LIGNE_SOURCE")).Entier64(), lb.Id);
    // One line gives one movement, so there is no second row.
    EXPECT_FALSE(q->Suivant());
    q->Fermer();
    EXPECT_DOUBLE_EQ(Physique(art), 7);

    // The invoice made from the note moves nothing again; one typed directly does.
    const qint64 fac = Entete("FACCLI", "F1");
    const TxLigneVente lf = Ligne(fac, art, 3, &lb);
    // The line comes from the note, which already took the 3 out.
    Dans([&] { P::MouvementerStock(Piece("FACCLI", fac, {lf}), fac); });
    EXPECT_EQ(NbMouvements(fac), 0);
    const qint64 directe = Entete("FACCLI", "F2");
    const TxLigneVente ld = Ligne(directe, art, 2);
    // Without an origin the invoice delivers by itself: 7 - 2 = 5. No order stands behind it, so
    // its movement leaves the backorder alone.
    Dans([&] { P::MouvementerStock(Piece("FACCLI", directe, {ld}), directe); });
    EXPECT_EQ(Valeur(QStringLiteral("SELECT MOTIF FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"), {directe}), u"FACTURE_DIRECTE");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? AND MAJ_RELIQUAT"), {directe}), 0);
    EXPECT_DOUBLE_EQ(Physique(art), 5);
}

// The article's stock total is read from its depots: a movement neither
// rewrites the article's row (no new record version) nor leaves it stale.
TEST_F(StockPiece, UnMouvementNeReecritPasLaFicheDeLArticle)
{
    const int32_t art = ArticleStock("FILTRE");
    Entrer(art, 10);
    // RDB$RECORD_VERSION changes when the row is rewritten, so one string carries both facts:
    // whether the row was touched, and the total it shows.
    const QString sql = QStringLiteral("SELECT RDB$RECORD_VERSION || '/' || CAST(STOCK_TOTAL AS INTEGER) FROM ARTICLES WHERE ID_ARTICLE = ?");
    const QString avant = Valeur(sql, {art});
    EXPECT_TRUE(avant.endsWith(QStringLiteral("/10"))) << qPrintable(avant);
    const qint64 fac = Entete("FACCLI", "F1");
    const TxLigneVente l = Ligne(fac, art, 3);
    Dans([&] { P::MouvementerStock(Piece("FACCLI", fac, {l}), fac); });
    const QString apres = Valeur(sql, {art});
    // The part before the slash must be the same as before, while the total goes from 10 to 7.
    EXPECT_EQ(apres, avant.section(u'/', 0, 0) + QStringLiteral("/7"));
    EXPECT_DOUBLE_EQ(Physique(art), 7);
}

// The supplier sells by units that hold 12 storage units, so both the quantity and the unit cost
// have to be converted on the way into stock.
TEST_F(StockPiece, FactureFournisseurEnCartons)
{
    const int32_t art = ArticleStock("HUILE");
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, EQUIV_STOCKAGE_ACHAT) VALUES (?, ?, 12)"),
           {art, FFournisseur});
    const qint64 fac = Entete("FACFOU", "FF1");
    TxLigneVente l = Ligne(fac, art, 2);
    l.PrixUnitaireHt = M("30.00");
    l.Remise = 10;
    Dans([&] { P::MouvementerStock(Piece("FACFOU", fac, {l}), fac); });
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT SENS, QUANTITE, UNITE_SAISIE, VALORISATION, MOTIF FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"));
    q->Lier(0, fac);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("SENS")).Entier(), 1);
    // 2 bought x 12 = 24 stored, hence the unit STOCK and not the purchase unit.
    EXPECT_DOUBLE_EQ(q->Champ(QStringLiteral("QUANTITE")).Double(), 24);
    EXPECT_EQ(q->Champ(QStringLiteral("UNITE_SAISIE")).Texte(), u"STOCK");
    // 30.00 less 10 % is 27.00 for one purchase unit, and 27.00 / 12 = 2.25 for one storage unit.
    EXPECT_EQ(q->Champ(QStringLiteral("VALORISATION")).Devise(), M("2.2500"));
    EXPECT_EQ(q->Champ(QStringLiteral("MOTIF")).Texte(), u"RECEPTION");
    q->Fermer();
    EXPECT_DOUBLE_EQ(Physique(art), 24);
}

TEST_F(StockPiece, StockNegatifRefuseEnClair)
{
    const int32_t art = ArticleStock("ART1");
    Entrer(art, 3);
    const qint64 bl = Entete("BLCLI", "BL1");
    // The piece is built outside the refused call, so the note and its line are still there when
    // the test counts its movements.
    const TxPieceVente p = Piece("BLCLI", bl, {Ligne(bl, art, 5)});
    const QString m = Refus([&] { Dans([&] { P::MouvementerStock(p, bl); }); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("ART1 : 5 à sortir du dépôt D1, qui n'en a que 3. Le dossier n'autorise pas "
                                            "le stock négatif")))
        << m.toStdString();
    EXPECT_EQ(NbMouvements(bl), 0);
    // The 3 in stock are left whole: a line is not delivered in part when the depot falls short.
    EXPECT_DOUBLE_EQ(Physique(art), 3);
}

// The article held in another depot: the refusal names it, with how many,
// and says how to take them there; nothing moves.
TEST_F(StockPiece, StockNegatifNommeLesDepotsQuiEnOnt)
{
    const int32_t art = ArticleStock("PNEU");
    const int32_t reserve = int32_t(
        Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('RESERVE', 'Réserve', TRUE) RETURNING ID_DEPOT")));
    // Booked straight through TxStocks because this stock must enter the second depot, while
    // Entrer is given none.
    TxAppelMouvement a;
    a.IdArticle = art;
    a.IdDepot = reserve;
    a.Sens = 1;
    a.TypeMvt = QStringLiteral("ENTREE");
    a.Motif = QStringLiteral("ENTREE");
    a.DateMvt = DateHeure::Depuis(2026, 3, 1, 9);
    a.Quantite = 12;
    Connexion().DansTransaction([&] { TxStocks::Mouvementer(a); });
    const qint64 bl = Entete("BLCLI", "BL2");
    const TxPieceVente p = Piece("BLCLI", bl, {Ligne(bl, art, 4)});
    const QString m = Refus([&] { Dans([&] { P::MouvementerStock(p, bl); }); });
    // The message gives the document's own depot first, with its 0, then the other depot with its
    // 12. The stock elsewhere is offered as a hint and is not used to cover the 4.
    EXPECT_TRUE(m.startsWith(QStringLiteral("PNEU : 4 à sortir du dépôt D1, qui n'en a que 0 ; ailleurs, RESERVE en a 12. ")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("« Dépôt » du document"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("transférez-les au dépôt D1"))) << m.toStdString();
    EXPECT_EQ(NbMouvements(bl), 0);
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(art, reserve), 12);
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(art, FDepot), 0);
}

// A kit assembled at the sale has no stock of its own: its components move in its place. The
// component lines name the kit through the Ordre of its line.
TEST_F(StockPiece, NomenclatureAssembleeALaVente)
{
    const int32_t kit = ArticleStock("KIT", "NOMENCLATURE");
    const int32_t a = ArticleStock("A");
    const int32_t b = ArticleStock("B");
    Entrer(a, 10);
    Entrer(b, 10);
    const qint64 bl = Entete("BLCLI", "BL1");
    const TxLigneVente lk = Ligne(bl, kit, 3);
    // Items in braces are evaluated from left to right, so the lines are created in this order and
    // Lignes[2] is the one of B, used further down.
    const TxPieceVente p = Piece("BLCLI", bl,
                                 {lk, Ligne(bl, a, 6, nullptr, "COMPOSANT", lk.Ordre), Ligne(bl, b, 3, nullptr, "COMPOSANT", lk.Ordre)});
    Dans([&] { P::MouvementerStock(p, bl); });
    // 10 - 6 for A and 10 - 3 for B, the quantities on the component lines being totals and not
    // amounts per kit.
    EXPECT_DOUBLE_EQ(Physique(a), 4);
    EXPECT_DOUBLE_EQ(Physique(b), 7);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = ?"), {kit}), 0);
    // A component's movement names its own line.
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT ID_LIGNE_SOURCE FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? "
                                                       "AND ID_ARTICLE = ?"),
                                        {bl, b}),
              p.Lignes[2].Id);

    // The same kit ordered, 1 of its 3 still to deliver, reserves its share.
    const qint64 cde = Entete("CDECLI", "C1");
    TxLigneVente ck = Ligne(cde, kit, 3);
    // Set in memory only. With 1 kit of 3 left, the components reserve a third of their lines: 6 /
    // 3 = 2 A and 3 / 3 = 1 B.
    ck.QuantiteTransformee = 2;
    const TxPieceVente c = Piece("CDECLI", cde,
                                 {ck, Ligne(cde, a, 6, nullptr, "COMPOSANT", ck.Ordre), Ligne(cde, b, 3, nullptr, "COMPOSANT", ck.Ordre)});
    Dans([&] { P::AjusterReliquats(c, c.Lignes, 1); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 2);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", b), 1);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", kit), -1); // no row
    // The same call with -1 releases exactly what +1 reserved, provided the lines have not changed
    // in between.
    Dans([&] { P::AjusterReliquats(c, c.Lignes, -1); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", a), 0);

    // Made beforehand, the kit is a stock article of its own.
    const int32_t fait = ArticleStock("FAIT", "NOMENCLATURE", "PAMP", true);
    Entrer(fait, 5);
    const qint64 bl2 = Entete("BLCLI", "BL2");
    const TxLigneVente lf = Ligne(bl2, fait, 2);
    // The kit itself goes out, 5 - 2 = 3. Its component line must not move as well, so A keeps the
    // 4 left by the first note.
    Dans([&] { P::MouvementerStock(Piece("BLCLI", bl2, {lf, Ligne(bl2, a, 4, nullptr, "COMPOSANT", lf.Ordre)}), bl2); });
    EXPECT_DOUBLE_EQ(Physique(fait), 3);
    EXPECT_DOUBLE_EQ(Physique(a), 4);
}

// Lots leave by expiry date, not by order of entry: the one entered last expires first and is
// emptied first.
TEST_F(StockPiece, LotsPremierPerimePremierSorti)
{
    const int32_t art = ArticleStock("LOTI", "UNITE", "LOT");
    Entrer(art, 4, QStringLiteral("L-TARD"), DateHeure::Depuis(2027, 6, 1));
    Entrer(art, 2, QStringLiteral("L-TOT"), DateHeure::Depuis(2026, 12, 1));
    const qint64 bl = Entete("BLCLI", "BL1");
    Dans([&] { P::MouvementerStock(Piece("BLCLI", bl, {Ligne(bl, art, 5)}), bl); });
    // Sorted by movement id to read the lots in the order they were booked.
    auto q = Connexion().Requete(QStringLiteral("SELECT L.NUMERO_LOT, M.QUANTITE FROM MOUVEMENTS_STOCK M "
                                                "JOIN ARTICLES_LOTS L ON L.ID_LOT = M.ID_LOT WHERE M.ID_DOC_SOURCE = ? "
                                                "ORDER BY M.ID_MOUVEMENT"));
    q->Lier(0, bl);
    QStringList lus;
    // Stops either at the end of the rows or when opening or advancing fails.
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
        lus << q->Champ(0).Texte() + u'=' + QString::number(q->Champ(1).Double());
    q->Fermer();
    // 5 asked for: the 2 of L-TOT, then 3 of the 4 in L-TARD. One line of the note thus gives two
    // movements.
    EXPECT_EQ(lus, QStringList({QStringLiteral("L-TOT=2"), QStringLiteral("L-TARD=3")}));

    // Batches of 2 and 1 do not cover 5: nothing is booked.
    const int32_t court = ArticleStock("COURT", "UNITE", "LOT");
    Entrer(court, 2, QStringLiteral("A"), DateHeure::Depuis(2026, 12, 1));
    // This lot has no expiry date and still counts as available; 2 + 1 leaves 2 missing out of 5,
    // the figure in the message.
    Entrer(court, 1, QStringLiteral("B"));
    const qint64 bl2 = Entete("BLCLI", "BL2");
    const TxPieceVente p = Piece("BLCLI", bl2, {Ligne(bl2, court, 5)});
    EXPECT_EQ(Refus([&] { Dans([&] { P::MouvementerStock(p, bl2); }); }),
              u"COURT : les lots en stock ne couvrent pas la quantité (il manque 2).");
    // All or nothing: the 3 that could have gone out are not booked either.
    EXPECT_EQ(NbMouvements(bl2), 0);
    EXPECT_DOUBLE_EQ(Physique(court), 3);
}

// Two cases a document cannot settle by itself, as it does not say which serial numbers leave or
// which lot comes in. Lots going out are not refused, since expiry dates choose them.
TEST_F(StockPiece, SeriesEtEntreesDeLotsRefusees)
{
    const int32_t serie = ArticleStock("SN", "SERIALISE");
    const int32_t lot = ArticleStock("LOTI", "UNITE", "LOT");
    const qint64 bl = Entete("BLCLI", "BL1");
    const TxPieceVente p = Piece("BLCLI", bl, {Ligne(bl, serie, 1)});
    EXPECT_EQ(Refus([&] { Dans([&] { P::MouvementerStock(p, bl); }); }),
              u"SN : un article sérialisé se livre et se reprend par un document de stock, pour l'instant (ses numéros de "
              u"série se choisissent là).");
    const qint64 br = Entete("BRFOU", "R1");
    const TxPieceVente r = Piece("BRFOU", br, {Ligne(br, lot, 1)});
    EXPECT_EQ(Refus([&] { Dans([&] { P::MouvementerStock(r, br); }); }),
              u"LOTI : un article suivi par lot se reprend par une entrée de stock, pour l'instant (son lot se saisit là).");
}

TEST_F(StockPiece, SansGestionNiPrestationRienNeBouge)
{
    const int32_t presta = ArticleStock("MO", "PRESTATION");
    const int32_t libre = ArticleStock("LIBRE");
    // NULL, and not FALSE, to check that an article with nothing set is treated as not managed.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = NULL WHERE ID_ARTICLE = ?"), {libre});
    const qint64 bl = Entete("BLCLI", "BL1");
    TxLigneVente exclue = Ligne(bl, ArticleStock("EXCLU"), 1);
    // The third reason for a line to be left out, after a service and an article without stock
    // management. This article is managed, so the flag alone excludes it.
    exclue.NonCompris = true;
    const TxPieceVente p = Piece("BLCLI", bl, {Ligne(bl, presta, 2), Ligne(bl, libre, 2), exclue});
    QVector<TxMouvementLigne> m;
    P::LignesDeMouvement(m, p, p.Lignes, false);
    EXPECT_TRUE(m.isEmpty());
    // Filled with values opposite to the expected ones, to show that the call writes its results
    // itself instead of leaving what it was given.
    QString type = QStringLiteral("x"), valorisation = QStringLiteral("x");
    bool gestion = true, prealable = true;
    P::LireStockArticle(libre, type, gestion, prealable, valorisation);
    EXPECT_EQ(type, u"UNITE");
    EXPECT_FALSE(gestion);
    EXPECT_EQ(valorisation, u"PAMP");
    // No article has this id. The results must be cleared, otherwise the caller would go on with
    // those of the article read before.
    P::LireStockArticle(libre + 1000, type, gestion, prealable, valorisation);
    EXPECT_TRUE(type.isEmpty() && valorisation.isEmpty());
    EXPECT_FALSE(gestion || prealable);
    // Nor are they booked.
    Dans([&] { P::MouvementerStock(p, bl); });
    EXPECT_EQ(NbMouvements(bl), 0);
}

TEST_F(StockPiece, ReliquatJamaisNegatif)
{
    const int32_t art = ArticleStock("ART1");
    Dans([&] { P::AjusterReliquatClient(art, FDepot, 0, 0, 2); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 2);
    // 2 - 5 would give -3; the backorder stops at 0, and the 3 in excess are forgotten.
    Dans([&] { P::AjusterReliquatClient(art, FDepot, 0, 0, -5); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 0);
    // A first removal makes the row at 0.
    const int32_t autre = ArticleStock("ART2");
    // There is no stock row yet, so the removal has to create one and hold it at 0 in the same
    // step.
    Dans([&] { P::AjusterReliquatFournisseur(autre, FFournisseur, FDepot, 0, 0, -3); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_FOURNISSEUR", autre), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ID_ARTICLE = ?"), {autre}), 1);
    // Purchase units become storage units.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, EQUIV_STOCKAGE_ACHAT) VALUES (?, ?, 6)"),
           {autre, FFournisseur});
    Dans([&] { P::AjusterReliquatFournisseur(autre, FFournisseur, FDepot, 0, 0, 2); });
    // Starts from 0 and adds 2 purchase units x 6. The excess of the earlier removal was not kept,
    // or this would be less than 12.
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_FOURNISSEUR", autre), 12);
    EXPECT_DOUBLE_EQ(P::RatioStockageAchat(autre, FFournisseur), 6);
    // Without a row for this supplier the ratio is 1, so quantities pass unchanged.
    EXPECT_DOUBLE_EQ(P::RatioStockageAchat(autre, FFournisseur + 1000), 1);
    // A ratio of 0 would wipe out quantities or divide by zero, so it is read as 1 too.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET EQUIV_STOCKAGE_VENTE = 0 WHERE ID_ARTICLE = ?"), {art});
    EXPECT_DOUBLE_EQ(P::RatioStockageVente(art), 1);
}

TEST_F(StockPiece, CommandeFournisseurReserveSesRestes)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 cde = Entete("CDEFOU", "CF1");
    TxLigneVente l = Ligne(cde, art, 5);
    // 5 ordered less 1 received leaves 4 to reserve.
    l.QuantiteTransformee = 1;
    TxLigneVente direct = Ligne(cde, art, 4);
    // Goods sent straight to the customer are not awaited in the depot. The destination is
    // recognised despite the spaces and lower case; if it were not, the backorder would be 8.
    direct.Destination = QStringLiteral(" client ");
    const TxPieceVente p = Piece("CDEFOU", cde, {l, direct});
    Dans([&] { P::AjusterReliquats(p, p.Lignes, 1); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_FOURNISSEUR", art), 4);
    // 0 and not -1: the row exists, made for the supplier side, with nothing reserved for
    // customers.
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 0);
}

// A line counts as coming from an order when it belongs to one or when its origin leads to one.
// The quote's line does neither, and an id of 0 or one that does not exist answers false instead
// of failing.
TEST_F(StockPiece, IssueDeCommandeParLesBons)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 cde = Entete("ORCLI", "OR1");
    const TxLigneVente lc = Ligne(cde, art, 4);
    const qint64 bl = Entete("BLCLI", "BL1");
    const TxLigneVente lb = Ligne(bl, art, 4, &lc);
    const qint64 dev = Entete("DEVCLI", "D1");
    const TxLigneVente ld = Ligne(dev, art, 4);
    EXPECT_TRUE(P::IssueDeCommande(lc.Id));
    EXPECT_TRUE(P::IssueDeCommande(lb.Id));
    EXPECT_FALSE(P::IssueDeCommande(ld.Id));
    EXPECT_FALSE(P::IssueDeCommande(0));
    EXPECT_FALSE(P::IssueDeCommande(lb.Id + 1000));
}

// A supplier invoice whose goods go directly to the customer: nothing enters or leaves the depot,
// yet the customer's order is served as if a note had delivered it.
TEST_F(StockPiece, LivraisonDirecteChezLeClient)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 cde = Entete("CDECLI", "C1");
    const TxLigneVente lc = Ligne(cde, art, 2);
    // Puts the backorder by hand, as Entete and Ligne reserve nothing for the order.
    Dans([&] { P::AjusterReliquatClient(art, FDepot, 0, 0, 2); });
    const qint64 fac = Entete("FACFOU", "FF1");
    TxLigneVente l = Ligne(fac, art, 2);
    l.Destination = QStringLiteral("CLIENT");
    l.IdTiersDestination = FClient;
    // This link tells which order line is being served; IdLigneVenteOrigine points to a sales line
    // although the document is a purchase.
    l.IdLigneVenteOrigine = lc.Id;
    l.IdPieceVenteOrigine = cde;
    const TxPieceVente p = Piece("FACFOU", fac, {l});
    // 2 delivered out of 2: the order line is marked as taken, its backorder falls from 2 to 0
    // and, with nothing left open, the order becomes TRANSFORME.
    Dans([&] { P::AppliquerEffets(p, fac); });
    EXPECT_EQ(NbMouvements(fac), 0);
    EXPECT_DOUBLE_EQ(Physique(art), 0);
    EXPECT_DOUBLE_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE_TRANSFORMEE FROM PIECES_VENTE_LIGNES "
                                                              "WHERE ID_LIGNE = ?"),
                                               {lc.Id}),
                     2);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 0);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {cde}), u"TRANSFORME");

    // Undoing takes the same piece and brings back all three: nothing taken, 2 on backorder, the
    // order VALIDE again.
    Dans([&] { P::AnnulerEffets(p, fac, QStringLiteral("x"), true, false); });
    EXPECT_DOUBLE_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE_TRANSFORMEE FROM PIECES_VENTE_LIGNES "
                                                              "WHERE ID_LIGNE = ?"),
                                               {lc.Id}),
                     0);
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 2);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {cde}), u"VALIDE");
}

TEST_F(StockPiece, DepotDeLaLigneDuDocumentOuPrincipal)
{
    const int32_t autre = int32_t(Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('D2', 'D2', TRUE) "
                                                         "RETURNING ID_DEPOT")));
    // Makes D2 the main depot, so that the last expectation can tell it from the fixture's usual
    // one.
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {autre});
    TxPieceVente p;
    TxLigneVente l;
    // Two different ids, so that the answer shows which level gave it: the line's depot comes
    // first, then the document's, and 0 at both levels means the main one.
    l.IdDepot = 7;
    p.IdDepot = 9;
    EXPECT_EQ(P::DepotDeLigne(p, l), 7);
    l.IdDepot = 0;
    EXPECT_EQ(P::DepotDeLigne(p, l), 9);
    p.IdDepot = 0;
    EXPECT_EQ(P::DepotDeLigne(p, l), autre);
}

} // namespace

namespace {

// Checks direction and reason for each document type when its line has no origin. With an origin,
// an invoice or a credit note may move nothing, so this table holds for documents typed directly.
TEST_F(StockPiece, SensEtMotifParGenre)
{
    const int32_t art = ArticleStock("ART1");
    // Enough for all the types that take stock out, which would otherwise be refused for lack of
    // it.
    Entrer(art, 100);
    const struct {
        const char* Type;
        int Sens; // 0: no movement
        const char* Motif;
    } cas[] = {
        {"BRFOU", 1, "RECEPTION"},   {"FACFOU", 1, "RECEPTION"},    {"RMFOU", -1, "RENVOI_FOURNISSEUR"},
        {"AVOFOU", -1, "RENVOI_FOURNISSEUR"}, {"BLCLI", -1, "LIVRAISON"}, {"FACCLI", -1, "FACTURE_DIRECTE"},
        {"BRCLI", 1, "RETOUR_CLIENT"}, {"AVOCLI", 1, "AVOIR"},       {"CESINT", -1, "CESSION_INTERNE"},
        {"CDECLI", 0, ""},           {"DEVCLI", 0, ""},             {"ACOCLI", 0, ""},
    };
    int numero = 0;
    for (const auto& c : cas) {
        // A new number for each pass keeps the documents apart. The temporary byte array lives
        // until the end of the statement, so its pointer is valid during the call.
        const qint64 id = Entete(c.Type, QByteArray::number(++numero).constData());
        Dans([&] { P::MouvementerStock(Piece(c.Type, id, {Ligne(id, art, 1)}), id); });
        if (c.Sens == 0) {
            EXPECT_EQ(NbMouvements(id), 0) << c.Type;
            continue;
        }
        // Joins the three columns into one string, such as "-1 LIVRAISON BLCLI", so a single
        // comparison covers them all.
        EXPECT_EQ(Valeur(QStringLiteral("SELECT SENS || ' ' || MOTIF || ' ' || TYPE_DOC_SOURCE FROM MOUVEMENTS_STOCK "
                                        "WHERE ID_DOC_SOURCE = ?"),
                         {id}),
                  QString::number(c.Sens) + u' ' + QString::fromLatin1(c.Motif) + u' ' + QString::fromLatin1(c.Type));
    }
}

// A credit note typed directly brings goods back in; made from a return it must not, because the
// return is the document that does so. The return is not booked here, so the origin of the line
// alone explains the absence of a movement.
TEST_F(StockPiece, AvoirDUnRetourNeBougePasDeNouveau)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 br = Entete("BRCLI", "R1");
    const TxLigneVente lr = Ligne(br, art, 2);
    const qint64 av = Entete("AVOCLI", "AV1");
    Dans([&] { P::MouvementerStock(Piece("AVOCLI", av, {Ligne(av, art, 2, &lr)}), av); });
    EXPECT_EQ(NbMouvements(av), 0);
    // Nor does a purchase credit note made from a supplier return.
    const qint64 rm = Entete("RMFOU", "RM1");
    const TxLigneVente lm = Ligne(rm, art, 1);
    const qint64 af = Entete("AVOFOU", "AF1");
    // Same rule in the other direction: typed directly, an AVOFOU would take 1 out. The article
    // has no stock here, so a movement would also run into the refusal of negative stock.
    Dans([&] { P::MouvementerStock(Piece("AVOFOU", af, {Ligne(af, art, 1, &lm)}), af); });
    EXPECT_EQ(NbMouvements(af), 0);
}

} // namespace
