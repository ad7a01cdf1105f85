/*
 * Checks how purchases are proposed, from low stock or from customer orders, and how the proposals
 * become draft supplier orders. The fixture seeds two depots, a supplier and a stock-managed
 * article, and its helpers write the source, stock and order rows a test adds. Proposals travel as
 * TxPropositionAchat records, which the creating functions group by supplier, and P::Charger reads
 * the stored orders back. CommanderPourCommandes covers both steps in one call. Refusals are
 * compared with their exact French text, so rewording a message breaks these tests.
 */
#include "data/documents/CommandesFournisseurs.h"
#include "data/documents/ChargementPiece.h"
#include "core/Langue.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class CommandesFournisseurs : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        FDepot = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE) "
                                        "RETURNING ID_DEPOT"));
        FAutreDepot = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('ANNEXE', 'Annexe') RETURNING ID_DEPOT"));
        FFournisseur = Fournisseur("PNEUSUD", "Pneus du Sud");
        FArticle = Article("PNEU");
        Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, UNITE_STOCKAGE = 'U' WHERE ID_ARTICLE = ?"), {FArticle});
    }
    // A supplier takes three rows, and the party row goes first because the other two need its ID.
    // The name is written on the billing address and nowhere else, so the NomFournisseur values
    // expected below come from there.
    static int32_t Fournisseur(const char* code, const char* nom)
    {
        const int32_t id = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR') "
                                                          "RETURNING ID_TIERS"),
                                           {QString::fromLatin1(code)}));
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
               {id, QString::fromUtf8(nom)});
        Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
        return id;
    }
    // The supplier reference is R-PNEU while the article is PNEU, so a proposal that picked up the
    // wrong one would show. A miniCommande of 0 leaves the computed need as it is.
    static void Source(int32_t article, int32_t fournisseur, bool principal, double miniCommande = 0)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, "
                              "PRINCIPAL, MINI_COMMANDE) VALUES (?, ?, 'R-PNEU', 40, ?, ?)"),
               {article, fournisseur, principal, miniCommande});
    }
    // Theoretical stock is physique + attendu - aLivrer, so 5, 1 and 2 give 5 + 1 - 2 = 4. When
    // minimum is left out a null is written, and the article's own minimum then applies.
    static void Stock(int32_t article, int32_t depot, double physique, double attendu = 0, double aLivrer = 0,
                      QVariant minimum = {})
    {
        Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE, RELIQUAT_FOURNISSEUR, "
                              "RELIQUAT_CLIENT, STOCK_MINIMUM) VALUES (?, ?, ?, ?, ?, ?)"),
               {article, depot, physique, attendu, aLivrer, minimum});
    }

    // Writes the header only; LigneArticle adds the lines. The defaults give a validated customer
    // order, and the refusal test passes another state or type to get a draft or a delivery note.
    qint64 Commande(const char* numero, const char* etat = "VALIDE", const char* type = "CDECLI")
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, ID_DEPOT, "
                                      "LIVR_NOM, LIVR_VILLE) VALUES (?, ?, ?, ?, '2025-03-10', ?, 'Atelier Dupont', 'Lyon') "
                                      "RETURNING ID_PIECE"),
                       {QString::fromLatin1(type), QString::fromLatin1(numero), QString::fromLatin1(etat), FClient, FDepot});
    }
    static qint64 LigneArticle(qint64 piece, int32_t article, double quantite, int32_t ordre = 1, const char* reference = "PNEU")
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, "
                                      "LIBELLE, QUANTITE, UNITE) VALUES (?, ?, 'ARTICLE', ?, ?, 'Pneu été', ?, 'U') "
                                      "RETURNING ID_LIGNE"),
                       {piece, ordre, article, QString::fromLatin1(reference), quantite});
    }

    int32_t FDepot = 0;
    int32_t FAutreDepot = 0;
    int32_t FFournisseur = 0;
    int32_t FArticle = 0;
};

} // namespace

// The code is trimmed and compared without regard to case. An empty or unknown code falls back to
// the company label, whereas the functions that propose or create orders throw on an unknown mode.
TEST(ModeLivraison, Libelles)
{
    EXPECT_EQ(P::LibelleModeLivraison(QStringLiteral(" client ")), Traduire(QStringLiteral("Chez le client (livraison directe)")));
    EXPECT_EQ(P::LibelleModeLivraison(QStringLiteral("Fournisseur")), Traduire(QStringLiteral("Enlèvement chez le fournisseur")));
    EXPECT_EQ(P::LibelleModeLivraison(QStringLiteral("")), Traduire(QStringLiteral("À la société")));
    EXPECT_EQ(P::LibelleModeLivraison(QStringLiteral("AUTRE")), Traduire(QStringLiteral("À la société")));
}

TEST_F(CommandesFournisseurs, FournisseurPrincipalLePlusAncien)
{
    const int32_t autre = Fournisseur("PNEUNORD", "Pneus du Nord");
    // This is the oldest of the three sources, yet it loses because it is not marked principal. Of
    // the two that are marked, the one inserted first wins.
    Source(FArticle, autre, false);
    Source(FArticle, FFournisseur, true);
    Source(FArticle, autre, true);
    EXPECT_EQ(P::FournisseurPrincipal(FArticle), FFournisseur);
    EXPECT_EQ(P::FournisseurPrincipal(Article("SANS")), 0);
}

TEST_F(CommandesFournisseurs, ReapproAuMinimumEtMinimumDeCommande)
{
    Ecrire(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 10 WHERE ID_ARTICLE = ?"), {FArticle});
    Source(FArticle, FFournisseur, true);
    Stock(FArticle, FDepot, 5, 1, 2); // theoretical 4

    // Mode 2 orders up to the minimum: 10 - 4 = 6. The two zeros mean no filter on depot or
    // supplier.
    auto l = P::PropositionsReappro(2, 0, 0);
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l[0].Commande, 6);
    EXPECT_DOUBLE_EQ(l[0].Propose, 6);
    EXPECT_DOUBLE_EQ(l[0].Stock, 4);
    EXPECT_EQ(l[0].IdFournisseur, FFournisseur);
    EXPECT_EQ(l[0].CodeFournisseur, QStringLiteral("PNEUSUD"));
    EXPECT_EQ(l[0].NomFournisseur, QStringLiteral("Pneus du Sud"));
    EXPECT_EQ(l[0].Reference, QStringLiteral("PNEU"));
    EXPECT_EQ(l[0].Unite, QStringLiteral("U"));
    EXPECT_EQ(l[0].IdDepot, FDepot);
    EXPECT_EQ(l[0].IdCommande, 0);

    // The supplier's minimum can only raise the quantity: the need is still 6, and the larger of 6
    // and 24 is proposed.
    Ecrire(QStringLiteral("UPDATE ARTICLES_FOURNISSEURS SET MINI_COMMANDE = 24"));
    l = P::PropositionsReappro(2, 0, 0);
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l[0].Propose, 24);

    // the stock row's own minimum wins over the article's
    Ecrire(QStringLiteral("UPDATE STOCK SET STOCK_MINIMUM = 3"));
    // Theoretical stock of 4 is above 3, so nothing is needed and the supplier's minimum of 24
    // does not apply.
    EXPECT_TRUE(P::PropositionsReappro(2, 0, 0).isEmpty());
}

TEST_F(CommandesFournisseurs, ReapproParModeDepotEtFournisseur)
{
    Source(FArticle, FFournisseur, true);
    Stock(FArticle, FDepot, -3, 1);      // physical -3, theoretical -2
    Stock(FArticle, FAutreDepot, 2, 0, 5); // physical 2, theoretical -3
    const int32_t inactif = Article("VIEUX");
    // Short by 8 in both modes, this inactive article must stay out: none of the expected lists
    // below holds an 8.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, ACTIF = FALSE WHERE ID_ARTICLE = ?"), {inactif});
    Stock(inactif, FDepot, -8);

    struct Cas {
        int mode;
        int32_t depot;
        QVector<double> attendus;
    };
    // Mode 0 looks at physical stock below zero, so only FDepot counts, with 3. Mode 1 looks at
    // theoretical stock: FAutreDepot needs 3 and FDepot 2, and the comparison depends on that
    // order although FDepot's row was inserted first.
    const Cas cas[] = {{0, 0, {3}}, {1, 0, {3, 2}}, {1, FDepot, {2}}};
    for (const auto& c : cas) {
        const auto l = P::PropositionsReappro(c.mode, c.depot, 0);
        QVector<double> q;
        for (const auto& p : l)
            q << p.Propose;
        EXPECT_EQ(q, c.attendus) << "mode " << c.mode;
    }
    EXPECT_TRUE(P::PropositionsReappro(1, 0, FFournisseur + 1000).isEmpty());
    EXPECT_EQ(P::PropositionsReappro(1, 0, FFournisseur).size(), 2);
    // Only the text of the query is checked, so 7 and 9 need not exist. Anything appended after
    // the two filters breaks this line.
    EXPECT_TRUE(P::SqlReappro(1, 7, 9).endsWith(QStringLiteral(" AND S.ID_DEPOT = 7 AND AF.ID_TIERS = 9")));
}

TEST_F(CommandesFournisseurs, ManqueParArticleDepotEtVariante)
{
    Source(FArticle, FFournisseur, true);
    const qint64 c7 = Commande("CC0007");
    const qint64 l7 = LigneArticle(c7, FArticle, 3);
    const qint64 c9 = Commande("CC0009");
    LigneArticle(c9, FArticle, 3);
    Stock(FArticle, FDepot, 4);

    struct Cas {
        const char* mode;
        double physique;
        double premier, second;
    };
    // Both orders ask for 3 of the same article in the same depot. At 4 nothing is short. At -2
    // the shortage of 2 is shared out in turn: the first line takes min(3, 2) = 2 and leaves 0 for
    // the second. Client mode ignores the stock and proposes the full 3 twice, and an empty mode
    // counts as SOCIETE.
    const Cas cas[] = {{"SOCIETE", 4, 0, 0}, {"", -2, 2, 0}, {"client", -2, 3, 3}, {"fournisseur", -2, 2, 0}};
    for (const auto& c : cas) {
        Ecrire(QStringLiteral("UPDATE STOCK SET STOCK_PHYSIQUE = ?"), {c.physique});
        QVector<TxCodeLibelle> sans;
        const auto l = P::ProposerAchatsCommandes({c7, c9}, QString::fromLatin1(c.mode), sans);
        // Lines with nothing to buy stay in the result with Propose at 0, so its size is not the
        // number of purchases.
        ASSERT_EQ(l.size(), 2) << c.mode;
        EXPECT_DOUBLE_EQ(l[0].Propose, c.premier) << c.mode;
        EXPECT_DOUBLE_EQ(l[1].Propose, c.second) << c.mode;
        // Stock is the figure before this line's own demand, so the 3 is added back: -2 reads as
        // 1, and 3 wanted less 1 held gives the 2 proposed.
        EXPECT_DOUBLE_EQ(l[0].Stock, c.physique + 3) << c.mode;
        EXPECT_TRUE(sans.isEmpty());
    }
    QVector<TxCodeLibelle> sans;
    const auto l = P::ProposerAchatsCommandes({c7}, {}, sans);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].IdCommande, c7);
    EXPECT_EQ(l[0].NumeroCommande, QStringLiteral("CC0007"));
    EXPECT_EQ(l[0].IdLigne, l7);
    EXPECT_EQ(l[0].IdTiersClient, FClient);
    EXPECT_EQ(l[0].IdDepot, FDepot);
    EXPECT_DOUBLE_EQ(l[0].Commande, 3);
    EXPECT_EQ(l[0].CodeFournisseur, QStringLiteral("PNEUSUD"));
    EXPECT_EQ(l[0].NomFournisseur, QStringLiteral("Pneus du Sud"));
}

TEST_F(CommandesFournisseurs, SansFournisseurListeUneFois)
{
    const int32_t orphelin = Article("ORPHELIN");
    const qint64 c = Commande("CC0010");
    LigneArticle(c, orphelin, 2, 1, "ORPHELIN");
    LigneArticle(c, orphelin, 1, 2, "ORPHELIN");
    // FArticle has no source in this test either. With 5 of 5 already transformed its line gives
    // no proposal, and so the article is absent from sans as well.
    const qint64 livree = LigneArticle(c, FArticle, 5, 3);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET QUANTITE_TRANSFORMEE = 5 WHERE ID_LIGNE = ?"), {livree});
    QVector<TxCodeLibelle> sans;
    const auto l = P::ProposerAchatsCommandes({c}, QStringLiteral("SOCIETE"), sans);
    ASSERT_EQ(l.size(), 2); // the delivered line gives nothing
    // A line without a supplier is still returned, with IdFournisseur at 0.
    // CreerCommandesFournisseurs skips such proposals, so sans is how the caller learns what was
    // left out.
    EXPECT_EQ(l[0].IdFournisseur, 0);
    ASSERT_EQ(sans.size(), 1);
    EXPECT_EQ(sans[0].Code, QStringLiteral("ORPHELIN"));
    EXPECT_EQ(sans[0].Donnee, orphelin);

    // The follow-up is matched without regard to case, and a cancelled order gives an empty list,
    // not a refusal.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'annule' WHERE ID_PIECE = ?"), {c});
    EXPECT_TRUE(P::ProposerAchatsCommandes({c}, QStringLiteral("SOCIETE"), sans).isEmpty());
}

TEST_F(CommandesFournisseurs, RefusAvantTouteProposition)
{
    const qint64 bonne = Commande("CC0011");
    LigneArticle(bonne, FArticle, 1);
    const qint64 brouillon = Commande("", "BROUILLON");
    const qint64 bl = Commande("BL000045", "VALIDE", "BLCLI");
    QVector<TxCodeLibelle> sans;
    EXPECT_EQ(Refus<EZov>([&] { P::ProposerAchatsCommandes({bonne}, QStringLiteral("poste"), sans); }),
              QStringLiteral("Le mode de livraison est la société, un client ou le fournisseur."));
    // One bad order refuses the whole call, even when a good one comes before it in the list.
    EXPECT_EQ(Refus<EZov>([&] { P::ProposerAchatsCommandes({bonne, brouillon}, {}, sans); }),
              QStringLiteral("Commande en brouillon : enregistrez-la d'abord, elle aura son numéro."));
    EXPECT_EQ(Refus<EZov>([&] { P::ProposerAchatsCommandes({bl}, {}, sans); }),
              P::LibelleType(QStringLiteral("BLCLI")) + QStringLiteral(" BL000045 n'est pas une commande client."));
    EXPECT_EQ(Refus<EZov>([&] { P::ProposerAchatsCommandes({bonne, bl + 1000}, {}, sans); }),
              QStringLiteral("Une des commandes n'existe plus."));
    // An empty list is answered before the mode is checked: "poste" is refused above but passes
    // here.
    EXPECT_TRUE(P::ProposerAchatsCommandes({}, QStringLiteral("poste"), sans).isEmpty());
}

TEST_F(CommandesFournisseurs, LigneEnUnitesAchat)
{
    // sold by the box of 12, bought by the pallet of 120
    Source(FArticle, FFournisseur, true);
    Ecrire(QStringLiteral("UPDATE ARTICLES SET EQUIV_STOCKAGE_VENTE = 12 WHERE ID_ARTICLE = ?"), {FArticle});
    Ecrire(QStringLiteral("UPDATE ARTICLES_FOURNISSEURS SET EQUIV_STOCKAGE_ACHAT = 120"));
    const qint64 c7 = Commande("CC0007");
    const qint64 l7 = LigneArticle(c7, FArticle, 8);

    TxPropositionAchat p;
    p.IdArticle = FArticle;
    p.IdFournisseur = FFournisseur;
    p.IdCommande = c7;
    p.IdLigne = l7;
    p.IdTiersClient = FClient;
    p.IdDepot = FAutreDepot;
    // Propose is in sale units: 5 boxes of 12 make 60 stock units, and 60 / 120 gives the 0.5
    // pallet expected below. The customer line's own 8 plays no part.
    p.Propose = 5;
    TxPropositionAchat sansFournisseur = p;
    sansFournisseur.IdFournisseur = 0;
    TxPropositionAchat rien = p;
    rien.Propose = 0;

    // Only p has both a supplier and a quantity above zero, so the other two are dropped without
    // an error.
    const auto ids = P::CreerCommandesFournisseurs({sansFournisseur, p, rien}, QStringLiteral("societe"));
    ASSERT_EQ(ids.size(), 1);
    const TxPieceVente f = P::Charger(ids[0]);
    EXPECT_EQ(f.TypePiece, QStringLiteral("CDEFOU"));
    EXPECT_TRUE(f.EstBrouillon());
    EXPECT_EQ(f.IdTiers, FFournisseur);
    EXPECT_EQ(f.ModeLivraison, QStringLiteral("SOCIETE"));
    ASSERT_EQ(f.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(f.Lignes[0].Quantite, 0.5);
    EXPECT_EQ(f.Lignes[0].IdArticle, FArticle);
    EXPECT_EQ(f.Lignes[0].IdDepot, FAutreDepot);
    EXPECT_EQ(f.Lignes[0].Destination, QStringLiteral("SOCIETE"));
    // The proposal names a customer, but a line delivered to the company keeps no destination
    // party.
    EXPECT_EQ(f.Lignes[0].IdTiersDestination, 0);
    EXPECT_EQ(f.Lignes[0].IdPieceVenteOrigine, c7);
    EXPECT_EQ(f.Lignes[0].IdLigneVenteOrigine, l7);

    EXPECT_TRUE(P::CreerCommandesFournisseurs({sansFournisseur, rien}, {}).isEmpty());
}

TEST_F(CommandesFournisseurs, ObjetEtAdresseDuClientUnique)
{
    Source(FArticle, FFournisseur, true);
    const qint64 c7 = Commande("CC0007");
    LigneArticle(c7, FArticle, 2, 1);
    LigneArticle(c7, FArticle, 1, 2);
    const qint64 c9 = Commande("CC0009");
    LigneArticle(c9, FArticle, 4);

    QVector<TxCodeLibelle> sans;
    // This test writes no stock row, since client mode proposes each line's full quantity.
    const auto ids = P::CommanderPourCommandes({c7, c9}, QStringLiteral(" client "), sans);
    ASSERT_EQ(ids.size(), 1);
    const TxPieceVente f = P::Charger(ids[0]);
    EXPECT_EQ(f.Objet, QStringLiteral("Commandes clients CC0007 CC0009"));
    EXPECT_EQ(f.ModeLivraison, QStringLiteral("CLIENT"));
    // Both orders belong to FClient, so the header can take one delivery address, the one Commande
    // wrote on them.
    EXPECT_EQ(f.Livraison.Nom, QStringLiteral("Atelier Dupont"));
    EXPECT_EQ(f.Livraison.Ville, QStringLiteral("Lyon"));
    ASSERT_EQ(f.Lignes.size(), 3);
    QVector<double> quantites;
    for (const auto& l : f.Lignes) {
        quantites << l.Quantite;
        EXPECT_EQ(l.IdTiersDestination, FClient);
        EXPECT_EQ(l.Destination, QStringLiteral("CLIENT"));
    }
    // Lines for the same article are not merged, so each one can keep its own origin.
    EXPECT_EQ(quantites, (QVector<double>{2, 1, 4}));
    EXPECT_EQ(f.Lignes[2].IdPieceVenteOrigine, c9);
}

TEST_F(CommandesFournisseurs, AdresseDeLivraisonSelonLeMode)
{
    Source(FArticle, FFournisseur, true);
    const int32_t autreClient =
        int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT') RETURNING ID_TIERS")));
    const qint64 c7 = Commande("CC0007");
    LigneArticle(c7, FArticle, 2);
    const qint64 c9 = Commande("CC0009");
    LigneArticle(c9, FArticle, 3);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_TIERS = ? WHERE ID_PIECE = ?"), {autreClient, c9});
    // A shortage of 10 covers both lines, 2 then 3, so the modes that look at stock also give two
    // lines.
    Stock(FArticle, FDepot, -10);

    struct Cas {
        const char* mode;
        const char* livraison; // expected delivery name
    };
    // With two customers no single address fits the header in client mode, so it stays empty and
    // each line names its own customer. Supplier mode takes the supplier's address, and company
    // mode leaves the delivery name empty.
    const Cas cas[] = {{"SOCIETE", ""}, {"CLIENT", ""}, {"fournisseur", "Pneus du Sud"}};
    for (const auto& c : cas) {
        QVector<TxCodeLibelle> sans;
        const auto ids = P::CommanderPourCommandes({c7, c9}, QString::fromLatin1(c.mode), sans);
        ASSERT_EQ(ids.size(), 1) << c.mode;
        const TxPieceVente f = P::Charger(ids[0]);
        EXPECT_EQ(f.Livraison.Nom, QString::fromUtf8(c.livraison)) << c.mode;
        ASSERT_EQ(f.Lignes.size(), 2) << c.mode;
        if (QByteArray(c.mode) == "CLIENT") {
            EXPECT_EQ(f.Lignes[0].IdTiersDestination, FClient);
            EXPECT_EQ(f.Lignes[1].IdTiersDestination, autreClient);
        }
    }
}

TEST_F(CommandesFournisseurs, RefusAvantToutEnregistrement)
{
    Source(FArticle, FFournisseur, true);
    const qint64 c7 = Commande("CC0007");
    TxPropositionAchat p;
    p.IdArticle = FArticle;
    p.IdFournisseur = FFournisseur;
    p.IdCommande = c7;
    p.Propose = 1;
    TxPropositionAchat perdue = p;
    // Only this proposal is wrong. The count at the end shows that p, which comes before it in the
    // list, leaves no purchase document behind.
    perdue.IdCommande = c7 + 1000;
    const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT"));
    EXPECT_EQ(Refus<EZov>([&] { P::CreerCommandesFournisseurs({p}, QStringLiteral("poste")); }),
              QStringLiteral("Le mode de livraison est la société, un client ou le fournisseur."));
    EXPECT_EQ(Refus<EZov>([&] { P::CreerCommandesFournisseurs({p, perdue}, {}); }),
              QStringLiteral("Une des commandes n'existe plus."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT")), avant);
}

TEST_F(CommandesFournisseurs, CommandesDeReappro)
{
    Ecrire(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 10 WHERE ID_ARTICLE = ?"), {FArticle});
    Source(FArticle, FFournisseur, true);
    Stock(FArticle, FDepot, 5, 1, 2); // theoretical 4
    const int32_t autre = Fournisseur("PNEUNORD", "Pneus du Nord");
    const int32_t chambre = Article("CHAMBRE");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, STOCK_MINIMUM = 3 WHERE ID_ARTICLE = ?"), {chambre});
    Source(chambre, autre, true);
    Stock(chambre, FAutreDepot, 1);

    // Each supplier gets its own order: 10 - 4 = 6 tyres from PNEUSUD for FDepot, and 3 - 1 = 2 of
    // CHAMBRE from PNEUNORD for FAutreDepot.
    const auto ids = P::CreerCommandesReappro(P::PropositionsReappro(2, 0, 0));
    ASSERT_EQ(ids.size(), 2);
    struct Attendu {
        int32_t fournisseur;
        int32_t depot;
        double quantite;
    };
    const Attendu attendus[] = {{autre, FAutreDepot, 2}, {FFournisseur, FDepot, 6}}; // PNEUNORD sorts first
    for (int i = 0; i < 2; ++i) {
        const TxPieceVente f = P::Charger(ids[i]);
        EXPECT_EQ(f.IdTiers, attendus[i].fournisseur);
        EXPECT_EQ(f.Objet, Traduire(QStringLiteral("Réapprovisionnement")));
        EXPECT_EQ(f.ModeLivraison, QStringLiteral("SOCIETE"));
        EXPECT_TRUE(f.Livraison.Nom.isEmpty());
        ASSERT_EQ(f.Lignes.size(), 1);
        EXPECT_DOUBLE_EQ(f.Lignes[0].Quantite, attendus[i].quantite);
        EXPECT_EQ(f.Lignes[0].IdDepot, attendus[i].depot);
        EXPECT_EQ(f.Lignes[0].Destination, QStringLiteral("SOCIETE"));
        // No customer order stands behind a reorder, so the line has no origin.
        EXPECT_EQ(f.Lignes[0].IdPieceVenteOrigine, 0);
    }
}
