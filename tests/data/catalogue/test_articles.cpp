/*
 * Checks how articles are saved, read, refused and deleted through TxArticles, together with their
 * accounts, suppliers and components. Most cases go through the Articles fixture: rows are
 * prepared or altered by direct SQL, a TxArticles call does the work, and SQL reads the tables
 * back, so a result does not rest on what the class says of itself. Enregistrer also updates the
 * TxArticle it receives, which is why several tests save one object again and again. Later cases
 * spread accounts from families and from VAT codes to articles, and one works on plain records
 * without the fixture.
 */
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Tarifs.h"
#include "data/reference/Tva.h"
#include "tests/data/catalogue/CatalogueDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Compared as a whole, so a change of wording in the save makes the conflict test fail.
const QString Conflit = QStringLiteral(
    "Cet article a été modifié par quelqu'un d'autre depuis son ouverture. Rechargez-le avant d'enregistrer.");

// Adds account and supplier helpers to the catalogue fixture, and restores the one static hook
// that a test replaces.
class Articles : public Catalogue {
protected:
    void TearDown() override
    {
        // The hook is static and outlives the test. The lambda installed below captures a local
        // list by reference, so a later save that called it would write to a list that no longer
        // exists.
        TxArticles::xRepriseAZero = nullptr;
        Catalogue::TearDown();
    }
    // Reads one account column for an article and a VAT code. The column name goes into the SQL
    // text, as a name cannot be bound; the id and the code are bound. A NULL account reads as
    // "NULL" and a missing row as "<aucune ligne>", two cases the tests keep apart. Inside the
    // fixture this name hides zov::test::Compte, hence the qualified calls.
    static QString Compte(int32_t id, const char* code, const char* colonne)
    {
        return Valeur(QStringLiteral("SELECT COALESCE(%1, 'NULL') FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ? AND CODE_TVA = ?")
                          .arg(QLatin1String(colonne)),
                      {id, QString::fromLatin1(code)});
    }
    // Inserts a supplier and finds its id again by code, so a test has to use a different code for
    // each one.
    static int32_t Tiers(const char* code)
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR')"), {QString::fromLatin1(code)});
        return zov::test::Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)});
    }
};

TEST_F(Articles, NouvelArticleRecoitUnCompteParCodeActif)
{
    // Sets the sale account alone. The purchase account is then compared with what ComptesProposes
    // gives, not with a fixed number.
    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE) VALUES ('N20', 'UNITE', '706100')"));
    const int32_t id = Article("A1");
    // One row for N20 and one for R10.
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ?"), {id}), 2);
    EXPECT_EQ(Compte(id, "N20", "COMPTE_VENTE"), QStringLiteral("706100"));
    const TxComptesTva n20 = TxTvas::ComptesProposes(QStringLiteral("UNITE"), QStringLiteral("N20"));
    const TxComptesTva r10 = TxTvas::ComptesProposes(QStringLiteral("UNITE"), QStringLiteral("R10"));
    EXPECT_EQ(Compte(id, "N20", "COMPTE_ACHAT"), n20.CompteAchat);
    EXPECT_EQ(Compte(id, "R10", "COMPTE_VENTE"), r10.CompteVente);
    // No row at all for VIEUX, which is not the same as a row with an empty account.
    EXPECT_EQ(Compte(id, "VIEUX", "COMPTE_VENTE"), QStringLiteral("<aucune ligne>"));
    // The satellites' audit rows name the article as their parent.
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'ARTICLES_COMPTA' "
                                               "AND TABLE_PARENT = 'ARTICLES' AND ID_PARENT = ?"),
                                {id}),
              2);
    // No type, no proposal: the row is there with NULL accounts.
    TxArticle sansType = TxArticles::Nouveau(QString());
    sansType.Code = QStringLiteral("B1");
    const int32_t b = TxArticles::Enregistrer(sansType);
    EXPECT_EQ(Compte(b, "R10", "COMPTE_VENTE"), QStringLiteral("NULL"));
}

TEST_F(Articles, EnregistrerDeuxFoisPuisConflitDUnAutrePoste)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("A1");
    // Zero is saved as 0.0001, checked below, so the stored equivalence is not zero.
    a.EquivStockageVente = 0;
    const int32_t id = TxArticles::Enregistrer(a);
    // The object is saved again without being read back. This works because a save puts the new
    // row version into it; with the old version the next save would be taken for a conflict.
    a.Libelle = QStringLiteral("premier");
    TxArticles::Enregistrer(a);
    a.Libelle = QStringLiteral("second");
    EXPECT_EQ(TxArticles::Enregistrer(a), id);
    const TxArticle lu = TxArticles::Lire(id);
    EXPECT_EQ(lu.Libelle, QStringLiteral("second"));
    EXPECT_EQ(lu.VersionLigne, a.VersionLigne);
    EXPECT_DOUBLE_EQ(lu.EquivStockageVente, 0.0001);

    // The other connection commits its change while a still holds the version of its own last
    // save.
    auto autre = AutrePoste();
    autre->DansTransaction(
        [&] { autre->Executer(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'ailleurs' WHERE ID_ARTICLE = ?"), {id}); });
    a.Libelle = QStringLiteral("perdu");
    EXPECT_EQ(Refus([&] { TxArticles::Enregistrer(a); }), Conflit);
    // The refused save must leave the other workstation's text in place.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}), QStringLiteral("ailleurs"));
}

TEST_F(Articles, ComposantesRenumeroteesFournisseursEtConditionnementsNormes)
{
    const int32_t c1 = Article("C1"), c2 = Article("C2"), c3 = Article("C3");
    const int32_t f1 = Tiers("F1"), f2 = Tiers("F2");
    TxArticle a = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
    a.Code = QStringLiteral("KIT");
    // The entry without a component is dropped and the others are numbered 1, 2, 3 in list order.
    // Ordre is not used for sorting: sorted on 5, 2 and 9, c2 would come before c1.
    for (auto [id, ordre] : {std::pair{c1, 5}, std::pair{0, 1}, std::pair{c2, 2}, std::pair{c3, 9}}) {
        TxComposanteArticle c;
        c.IdComposant = id;
        c.Ordre = ordre;
        c.Quantite = 1;
        a.Composantes.push_back(c);
    }
    // Both suppliers claim to be the principal one. A single one is stored as such, while the list
    // in memory keeps its two flags.
    for (int32_t t : {f1, f2}) {
        TxFournisseurArticle f;
        f.IdTiers = t;
        f.Principal = true;
        f.Actif = true;
        a.Fournisseurs.push_back(f);
    }
    const int32_t id = TxArticles::Enregistrer(a);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(ID_COMPOSANT || ':' || ORDRE, ',') FROM (SELECT ID_COMPOSANT, ORDRE FROM "
                                    "ARTICLES_COMPOSANTES WHERE ID_ARTICLE = ? ORDER BY ORDRE)"),
                     {id}),
              QStringLiteral("%1:1,%2:2,%3:3").arg(c1).arg(c2).arg(c3));
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND PRINCIPAL"), {id}), 1);
    // The caller's lists are left as they were.
    EXPECT_TRUE(a.Fournisseurs[1].Principal);
    EXPECT_EQ(TxArticles::RaisonNonSupprimable(c1),
              QStringLiteral("1 nomenclature emploie cet article : il ne peut pas être supprimé. Décochez « Actif » pour "
                             "cesser de le proposer."));
    // Without Existant and Id the same object is inserted as a second article with the same
    // components. c1 now has two users, which also checks the plural of the message.
    a.Code = QStringLiteral("KIT2");
    a.Existant = false;
    a.Id = 0;
    TxArticles::Enregistrer(a);
    EXPECT_EQ(TxArticles::RaisonNonSupprimable(c1),
              QStringLiteral("2 nomenclatures emploient cet article : il ne peut pas être supprimé. Décochez « Actif » pour "
                             "cesser de le proposer."));
    // KIT and KIT2 both still use c1, so the deletion fails.
    EXPECT_THROW(TxArticles::Supprimer(c1), std::exception);
    // The composed article goes with its satellites.
    TxArticles::Supprimer(id);
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {id}), 0);
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ?"), {id}), 0);
}

TEST_F(Articles, ArticleTexteSansPrixNiFournisseurNiComptesCompletes)
{
    // Bar code, price, nature and supplier are filled on purpose, to see the save drop them for
    // this type.
    TxArticle a = TxArticles::Nouveau(QStringLiteral("TEXTE"));
    a.Code = QStringLiteral("T1");
    a.CodeBarre = QStringLiteral("3560000000000");
    a.PrixBaseHt = Monnaie(12);
    a.Nature = QStringLiteral("BIEN");
    TxFournisseurArticle f;
    f.IdTiers = Tiers("F1");
    a.Fournisseurs.push_back(f);
    a.DefinirCompte(QStringLiteral("N20"), QStringLiteral("706"), QString(), QString(), QString());
    const int32_t id = TxArticles::Enregistrer(a);
    // Here the caller's own list is emptied too, unlike the supplier flags of the previous test.
    EXPECT_TRUE(a.Fournisseurs.isEmpty());
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COALESCE(NATURE, 'NULL') || '/' || COALESCE(CODE_BARRE, 'NULL') || '/' || "
                                    "CAST(PRIX_BASE_HT AS VARCHAR(20)) FROM ARTICLES WHERE ID_ARTICLE = ?"),
                     {id}),
              QStringLiteral("NULL/NULL/0.0000"));
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {id}), 0);
    // The account given for N20 is the one row: an article of type UNITE would also have received
    // one for R10.
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ?"), {id}), 1);
}

TEST_F(Articles, EchangeDesGammesEtReactivationDuStock)
{
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE) VALUES ('TAILLE')"));
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE) VALUES ('COULEUR')"));
    const int32_t g1 = zov::test::Compte(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = 'TAILLE'"));
    const int32_t g2 = zov::test::Compte(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = 'COULEUR'"));
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("G");
    a.IdGamme1 = g1;
    a.IdGamme2 = g2;
    // Stock starts switched off, so that a later save can switch it on and trigger the hook.
    a.GestionStock = false;
    const int32_t id = TxArticles::Enregistrer(a);
    // A sales line written directly: it makes the article referenced and carries 11 and 22 as its
    // range values in first and second position.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ID_ARTICLE, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2) "
                          "VALUES (1, ?, 11, 22)"),
           {id});
    // The first 30 characters are compared, enough to recognise the reason without fixing the rest
    // of the sentence.
    EXPECT_EQ(TxArticles::RaisonNonSupprimable(id).left(30), QStringLiteral("Des documents de vente, d'acha"));
    EXPECT_TRUE(TxArticles::EstReference(id));

    QStringList appels;
    // Stands in for the real stock restart and notes the article and the label it receives, so the
    // test can check both without any movement being written.
    TxArticles::xRepriseAZero = [&](int32_t article, const QString& texte) {
        appels << QStringLiteral("%1 %2").arg(article).arg(texte);
        return 0;
    };
    // Exchanging the two ranges of the article has to exchange the two columns of its existing
    // lines as well, 11/22 becoming 22/11; otherwise a line would hold a value of the wrong range.
    // The same save turns stock on.
    std::swap(a.IdGamme1, a.IdGamme2);
    a.GestionStock = true;
    TxArticles::Enregistrer(a);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ID_LIGNE_GAMME_1 || '/' || ID_LIGNE_GAMME_2 FROM PIECES_VENTE_LIGNES")),
              QStringLiteral("22/11"));
    // The whole list is compared, so a second call would fail the test as surely as a missing one.
    EXPECT_EQ(appels, QStringList{QStringLiteral("%1 Réactivation du stock de G : reprise à zéro").arg(id)});
    // Changing one range only swaps nothing.
    a.IdGamme2 = 0;
    TxArticles::Enregistrer(a);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ID_LIGNE_GAMME_1 || '/' || ID_LIGNE_GAMME_2 FROM PIECES_VENTE_LIGNES")),
              QStringLiteral("22/11"));
    // Documents keep their article.
    EXPECT_THROW(TxArticles::Supprimer(id), std::exception);
}

TEST_F(Articles, RefusAvantToutEcritEtEnregistrementAtomique)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    // One character more than the 40 allowed.
    a.Code = QString(41, u'X');
    EXPECT_EQ(Refus([&] { TxArticles::Enregistrer(a); }), QStringLiteral("Code : le texte dépasse 40 caractères."));
    a.Code = QStringLiteral("OK");
    // Thirteen characters, against an imposed length of 8 set just below. The message has to name
    // the VAT code and the side concerned.
    a.DefinirCompte(QStringLiteral("N20"), QStringLiteral("7070123456789"), QString(), QString(), QString());
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    EXPECT_NE(Refus([&] { TxArticles::Enregistrer(a); }).indexOf(QStringLiteral("TVA N20, le compte de vente")), -1);
    // A refused save leaves the object marked as new, so the next attempt is still an insertion.
    EXPECT_FALSE(a.Existant);

    // Removes the cause of the previous refusal, so that the article passes and the tariff is what
    // fails.
    a.Comptes.clear();
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("NON"));
    // PUBLIC: the model's tariff type.
    EXPECT_EQ(Refus([&] {
                  // Article and tariff line share one outer transaction. The article is saved
                  // first, then the tariff is refused, and the exception has to take the article
                  // away with it.
                  Connexion().DansTransaction([&] {
                      TxLigneTarif l;
                      l.Vider();
                      l.IdArticle = TxArticles::Enregistrer(a);
                      l.TypeTarif = QStringLiteral("PUBLIC");
                      l.Regles.Mode = QStringLiteral("NET_QTE");
                      // The two bounds differ by a millionth and are treated as the same one, 10.
                      l.Regles.Paliers = {{10, Monnaie(5)}, {10.000001, Monnaie(4)}};
                      TxTarifs::Enregistrer(l);
                  });
              }),
              QStringLiteral("Deux paliers portent la même borne (10)."));
    // Covers the three refusals at once: the first two wrote nothing and the last was rolled back.
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 0);
}

TEST_F(Articles, ComptesDeFamilleEtPublicationDuCode)
{
    // The accounts are set on HUILE while article A belongs to its child MOTEUR, so the results
    // below show that a family reaches the articles of its sub-families.
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('HUILE', 'Huiles')"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE, CODE_PARENT) VALUES ('MOTEUR', 'Moteur', 'HUILE')"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_COMPTA (CODE_FAMILLE, CODE_TVA, COMPTE_VENTE) VALUES ('HUILE', 'N20', '7070')"));
    const int32_t a = Article("A", "UNITE", "MOTEUR");
    const int32_t b = Article("B", "UNITE", "");
    const QString achat = Compte(a, "N20", "COMPTE_ACHAT");
    // Gives A an account of its own, so that taking the family's account back has something to
    // change.
    Ecrire(QStringLiteral("UPDATE ARTICLES_COMPTA SET COMPTE_VENTE = '701' WHERE ID_ARTICLE = ?"), {a});
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    EXPECT_EQ(TxArticles::NbArticlesDeFamille(QStringLiteral("HUILE")), 1);
    EXPECT_EQ(TxArticles::ReprendreComptesFamille(QStringLiteral("HUILE")), 1);
    // The family's 7070 is padded with zeros to the imposed 8 characters. Its purchase account is
    // not defined, so the article keeps the one it had.
    EXPECT_EQ(Compte(a, "N20", "COMPTE_VENTE"), QStringLiteral("70700000"));
    EXPECT_EQ(Compte(a, "N20", "COMPTE_ACHAT"), achat);
    // A quote in the code reaches the query as a value.
    EXPECT_EQ(TxArticles::ReprendreComptesFamille(QStringLiteral("X' OR '1' = '1")), 0);

    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT) "
                          "VALUES ('N20', 'UNITE', '706500', '606500')"));
    // Spaces around the code are ignored. The preview counts B, which has no family, apart from A,
    // whose account comes from its family.
    const TxApercuPublicationTva apercu = TxArticles::ApercuPublicationTva(QStringLiteral(" N20 "));
    EXPECT_EQ(apercu.NbArticles, 1);
    EXPECT_EQ(apercu.NbArticlesFamille, 1);
    EXPECT_EQ(apercu.NbFamilles, 1);
    ASSERT_EQ(apercu.Types.size(), 1);
    EXPECT_EQ(apercu.Types[0].Code, QStringLiteral("UNITE"));
    // Publishes to the articles outside families: the count returned equals the preview's, B gets
    // 706500 padded to 70650000, and A keeps its family's account.
    EXPECT_EQ(TxArticles::PublierComptesTva(QStringLiteral("N20"), true, false, false, QString()),
              apercu.NbArticles);
    EXPECT_EQ(Compte(b, "N20", "COMPTE_VENTE"), QStringLiteral("70650000"));
    EXPECT_EQ(Compte(a, "N20", "COMPTE_VENTE"), QStringLiteral("70700000"));
    // To families: only the sides they define.
    EXPECT_EQ(TxArticles::PublierComptesTva(QStringLiteral("N20"), false, false, true, QStringLiteral("UNITE")), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_VENTE || '/' || COALESCE(COMPTE_ACHAT, 'NULL') FROM FAMILLES_COMPTA")),
              QStringLiteral("70650000/NULL"));
    // The same publication again finds nothing different, so it reports 0 rows.
    EXPECT_EQ(TxArticles::PublierComptesTva(QStringLiteral("N20"), false, false, true, QStringLiteral("UNITE")), 0);
    // A blank code does nothing, even with the three targets switched on.
    EXPECT_EQ(TxArticles::PublierComptesTva(QStringLiteral("  "), true, true, true, QStringLiteral("UNITE")), 0);
}

} // namespace

namespace {

TEST(ArticleFiche, ComptesEtListesNormees)
{
    TxArticle a;
    a.Vider();
    // The last two accounts are the proposed ones. The typed " 706 " equals the proposed 706 once
    // trimmed, so the entry counts as a proposal.
    a.DefinirCompte(QStringLiteral("N20"), QStringLiteral(" 706 "), QStringLiteral("606"), QStringLiteral("706"),
                    QStringLiteral("606"));
    EXPECT_TRUE(a.Comptes[0].Propose);
    a.Comptes[0].LibelleTva = QStringLiteral("Normale");
    // Codes are matched without regard to case: the N20 entry is replaced, not doubled. The label
    // set just before is cleared, and with no proposed accounts to match, the entry is no longer a
    // proposal.
    a.DefinirCompte(QStringLiteral("n20"), QStringLiteral("707"), QString(), QString(), QString());
    ASSERT_EQ(a.Comptes.size(), 1);
    EXPECT_EQ(a.Comptes[0].CompteVente, QStringLiteral("707"));
    EXPECT_TRUE(a.Comptes[0].LibelleTva.isEmpty());
    EXPECT_FALSE(a.Comptes[0].Propose);
    // A code without an entry gives back an empty one that carries the code asked for.
    EXPECT_EQ(a.CompteDe(QStringLiteral("R10")).CodeTva, QStringLiteral("R10"));
    EXPECT_TRUE(a.CompteDe(QStringLiteral("R10")).CompteVente.isEmpty());

    QVector<TxFournisseurArticle> f(3);
    f[1].Actif = f[2].Actif = true;
    // With no preferred index (-1) and no principal yet, the choice falls on the first active
    // supplier, the second of the list.
    TxArticles::UnSeulPrincipal(f, -1);
    EXPECT_EQ((QVector<bool>{f[0].Principal, f[1].Principal, f[2].Principal}), (QVector<bool>{false, true, false}));
    QVector<TxConditionnementArticle> c(2);
    // Index 5 lies outside a list of two, so the first packaging becomes the default.
    TxArticles::UnSeulConditionnementParDefaut(c, 5);
    EXPECT_EQ((QVector<bool>{c[0].ParDefaut, c[1].ParDefaut}), (QVector<bool>{true, false}));
}

TEST_F(Articles, TypesEtNouvelArticle)
{
    EXPECT_EQ(TxArticles::Comportement(QStringLiteral("prestation")), QStringLiteral("SERVICE"));
    EXPECT_EQ(TxArticles::Comportement(QStringLiteral("NOMENCLATURE")), QString());
    EXPECT_TRUE(TxArticles::TypeCompose(QStringLiteral("COMPOSE")));
    const TxArticle p = TxArticles::Nouveau(QStringLiteral("POIDS"));
    EXPECT_EQ(p.FacturationPoids, QStringLiteral("POIDS_NET"));
    EXPECT_TRUE(p.GestionStock);
    EXPECT_EQ(p.CodeTva, QStringLiteral("N20"));
    EXPECT_FALSE(TxArticles::Nouveau(QStringLiteral("PRESTATION")).GestionStock);
    // An id with no article behind it gets the permissive answer here and for ComposeImpose,
    // whereas Lire refuses one with a message.
    EXPECT_TRUE(TxArticles::EstActif(12345));
    EXPECT_TRUE(TxArticles::ComposeImpose(12345));
    const int32_t id = Article("A1");
    // The id given is left out of the search, so an article does not collide with its own code; 0
    // leaves nobody out.
    EXPECT_FALSE(TxArticles::CodeExiste(QStringLiteral(" A1 "), id));
    EXPECT_TRUE(TxArticles::CodeExiste(QStringLiteral("A1"), 0));
    EXPECT_EQ(Refus([] { TxArticles::Lire(999); }), QStringLiteral("Cet article n'existe plus."));
}

} // namespace
