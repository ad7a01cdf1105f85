#include "data/documents/CommandesFournisseurs.h"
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
    static int32_t Fournisseur(const char* code, const char* nom)
    {
        const int32_t id = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR') "
                                                          "RETURNING ID_TIERS"),
                                           {QString::fromLatin1(code)}));
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
               {id, QString::fromUtf8(nom)});
        return id;
    }
    static void Source(int32_t article, int32_t fournisseur, bool principal, double miniCommande = 0)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, "
                              "PRINCIPAL, MINI_COMMANDE) VALUES (?, ?, 'R-PNEU', 40, ?, ?)"),
               {article, fournisseur, principal, miniCommande});
    }
    static void Stock(int32_t article, int32_t depot, double physique, double attendu = 0, double aLivrer = 0,
                      QVariant minimum = {})
    {
        Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE, RELIQUAT_FOURNISSEUR, "
                              "RELIQUAT_CLIENT, STOCK_MINIMUM) VALUES (?, ?, ?, ?, ?, ?)"),
               {article, depot, physique, attendu, aLivrer, minimum});
    }

    int32_t FDepot = 0;
    int32_t FAutreDepot = 0;
    int32_t FFournisseur = 0;
    int32_t FArticle = 0;
};

} // namespace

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

    Ecrire(QStringLiteral("UPDATE ARTICLES_FOURNISSEURS SET MINI_COMMANDE = 24"));
    l = P::PropositionsReappro(2, 0, 0);
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l[0].Propose, 24);

    // the stock row's own minimum wins over the article's
    Ecrire(QStringLiteral("UPDATE STOCK SET STOCK_MINIMUM = 3"));
    EXPECT_TRUE(P::PropositionsReappro(2, 0, 0).isEmpty());
}

TEST_F(CommandesFournisseurs, ReapproParModeDepotEtFournisseur)
{
    Source(FArticle, FFournisseur, true);
    Stock(FArticle, FDepot, -3, 1);      // physical -3, theoretical -2
    Stock(FArticle, FAutreDepot, 2, 0, 5); // physical 2, theoretical -3
    const int32_t inactif = Article("VIEUX");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, ACTIF = FALSE WHERE ID_ARTICLE = ?"), {inactif});
    Stock(inactif, FDepot, -8);

    struct Cas {
        int mode;
        int32_t depot;
        QVector<double> attendus;
    };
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
    EXPECT_TRUE(P::SqlReappro(1, 7, 9).endsWith(QStringLiteral(" AND S.ID_DEPOT = 7 AND AF.ID_TIERS = 9")));
}
