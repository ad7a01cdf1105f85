/*
 * Checks how an article becomes a document line, and how articles are found. Filling a line first
 * clears it, then copies the article's texts, price, costs, VAT, dimensions, range combination and
 * custom fields; the purchase variant takes price, unit and reference from the supplier when they
 * exist. The tests start from a line loaded with old values, so anything left behind by the fill
 * is caught. The search tests cover exact lookup by code and by barcode, then the typed search,
 * which tries the start of the code before the words of the label.
 */
#include "data/documents/LignesArticles.h"

#include "core/Zones.h"
#include "data/catalogue/Gammes.h"
#include "tests/data/documents/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// A line full of what a previous article left, so that a fill that forgets
// to clear shows.
TxLigneVente LigneUsee()
{
    // The values set here differ from the defaults of a new line, such as a quantity of 8 against
    // 1, so a field that is not reset cannot pass for a cleared one.
    TxLigneVente l;
    l.Id = 77;
    l.Ordre = 4;
    l.IdArticle = 999;
    l.Reference = QStringLiteral("ANCIEN");
    l.Libelle = QStringLiteral("Ancien article");
    l.Quantite = 8;
    l.Remise = 15;
    l.PrixUnitaireHt = M("99.00");
    l.IdTarifApplique = 3;
    l.DetailTarif = QStringLiteral("Tarif GROS");
    l.OriginePrix = QStringLiteral("TARIF");
    l.ReferenceFournisseur = QStringLiteral("F-OLD");
    l.IdLigneGamme1 = 5;
    l.Zones = {TxValeurZone{QStringLiteral("X"), 1}};
    return l;
}

// Tells whether a line is back to its starting state. An empty line has quantity 1, not 0, and
// still counts as an article line.
bool EstVidee(const TxLigneVente& l)
{
    const TxLigneVente v;
    return l.Id == v.Id && l.IdArticle == 0 && l.Reference.isEmpty() && l.Libelle.isEmpty() && l.Quantite == 1
        && l.Remise == 0 && l.PrixUnitaireHt.EstNul() && l.OriginePrix.isEmpty() && l.IdTarifApplique == 0
        && l.DetailTarif.isEmpty() && l.ReferenceFournisseur.isEmpty() && l.IdLigneGamme1 == 0 && l.Zones.isEmpty()
        && l.EstArticle();
}

class LignesArticles : public DossierPieces {
protected:
    // Inserts the supplier, then finds its id through the code, so each code may be used only once
    // in a test.
    static int32_t Fournisseur(const char* code)
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR')"), {QString::fromLatin1(code)});
        return Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)});
    }
    // The price travels as text, so it reaches the database without passing through a
    // floating-point value. An empty unit is stored as NULL, which stands for a supplier without a
    // unit of its own.
    static void Fourni(int32_t article, int32_t fournisseur, const char* reference, const char* prix, const char* unite)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, UNITE_ACHAT) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {article, fournisseur, QString::fromLatin1(reference), QString::fromLatin1(prix),
                *unite ? QVariant(QString::fromLatin1(unite)) : QVariant()});
    }
    // Saves a range with a single line whose code is the upper-case form of its name. The object
    // is returned after the save because the callers need the ids given to the range and to its
    // line.
    static TxGamme Gamme(const char* code, const char* ligne)
    {
        TxGamme g = TxGammes::Nouvelle();
        g.Code = QString::fromLatin1(code);
        TxLigneGamme l;
        l.Code = QString::fromLatin1(ligne).toUpper();
        l.Nom = QString::fromLatin1(ligne);
        g.Lignes = {l};
        TxGammes::Enregistrer(g);
        return g;
    }
    // Declares a custom text field on a table. For ARTICLE this also provides the column ZS_
    // followed by the name, which the tests then fill by SQL.
    static TxZone Zone(const char* emplacement, const char* nom)
    {
        TxZone z = TxZones::Nouvelle(QString::fromLatin1(emplacement));
        z.Nom = QString::fromLatin1(nom);
        z.Libelle = z.Nom;
        z.TypeZone = QStringLiteral("TEXTE");
        TxZones::Creer(z);
        return z;
    }
};

} // namespace

TEST(LignesArticlesSansBase, RienNeSeLitPourUnTexteBlancOuUnIdNul)
{
    // No database is open here: any query would raise.
    EXPECT_EQ(P::ArticleParCode(QStringLiteral("  ")), 0);
    EXPECT_EQ(P::ArticleParCodeBarre(QString()), 0);
    EXPECT_TRUE(P::ChercherArticles(QStringLiteral(" \t "), 0).isEmpty());
    // Zero and negative ids are refused alike, before any reading. The line is cleared even so: a
    // refusal must not leave the previous article on screen under a new choice.
    for (int32_t id : {0, -4}) {
        TxLigneVente l = LigneUsee();
        EXPECT_EQ(Refus<EZov>([&] { P::RemplirLigneArticle(l, id); }), QStringLiteral("Choisissez l'article."));
        EXPECT_TRUE(EstVidee(l));
        // Loaded again because the first refusal has just emptied it; otherwise the second check
        // would prove nothing.
        l = LigneUsee();
        EXPECT_EQ(Refus<EZov>([&] { P::RemplirLigneAchat(l, id, 1); }), QStringLiteral("Choisissez l'article."));
        EXPECT_TRUE(EstVidee(l));
    }
}

TEST_F(LignesArticles, LaLigneReprendLArticle)
{
    Tva("T20", 20);
    const int32_t article = Article("FILTRE");
    // Spaces are put around the label, unit and barcode to show that they are trimmed on the way
    // into the line.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = '  Filtre à huile  ', PRIX_BASE_HT = 12.3456, UNITE_VENTE = ' PCE ', "
                          "CODE_TVA = 'T20', POIDS_NET = 0.35, DESIGNATION_RTF = '{\\rtf1 Filtre }', CODE_BARRE = ' 3012 ', "
                          "ACTIF = FALSE WHERE ID_ARTICLE = ?"),
           {article});
    // The row may already exist for this article and VAT code, hence the update or insert. The two
    // accounts differ so that a sales line is seen to take the sales one.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO ARTICLES_COMPTA (ID_ARTICLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) "
                          "VALUES (?, 'T20', '707100', '607100') MATCHING (ID_ARTICLE, CODE_TVA)"),
           {article});

    TxLigneVente l = LigneUsee();
    // The fill reuses a line of another article: the old id, discount, tariff, supplier reference
    // and range must all be gone afterwards, and the quantity is back to 1.
    P::RemplirLigneArticle(l, article);
    EXPECT_EQ(l.IdArticle, article);
    EXPECT_EQ(l.Id, 0);
    EXPECT_EQ(l.Reference, QStringLiteral("FILTRE"));
    EXPECT_EQ(l.Libelle, QStringLiteral("Filtre à huile"));
    EXPECT_EQ(l.PrixUnitaireHt, M("12.3456"));
    EXPECT_EQ(l.Unite, QStringLiteral("PCE"));
    EXPECT_EQ(l.CodeTva, QStringLiteral("T20"));
    EXPECT_DOUBLE_EQ(l.TauxTva, 20);
    EXPECT_EQ(l.TypeArticle, QStringLiteral("UNITE"));
    EXPECT_DOUBLE_EQ(l.PoidsUnitaire, 0.35);
    EXPECT_EQ(l.Rtf, QStringLiteral("{\\rtf1 Filtre }")); // the formatted text is kept as stored
    EXPECT_EQ(l.CodeBarre, QStringLiteral("3012"));
    EXPECT_EQ(l.CompteVente, QStringLiteral("707100"));
    EXPECT_EQ(l.OriginePrix, QStringLiteral("BASE"));
    EXPECT_FALSE(l.ArticleActif); // an inactive article still fills the line
    EXPECT_DOUBLE_EQ(l.Quantite, 1);
    EXPECT_DOUBLE_EQ(l.Remise, 0);
    EXPECT_EQ(l.IdTarifApplique, 0);
    EXPECT_TRUE(l.DetailTarif.isEmpty());
    EXPECT_TRUE(l.ReferenceFournisseur.isEmpty());
    EXPECT_EQ(l.IdLigneGamme1, 0);
    EXPECT_FALSE(l.Ingredient);

    // An unknown VAT code gives a rate of 0; paint labour marks the line.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET CODE_TVA = 'T99', ACTIF = NULL WHERE ID_ARTICLE = ?"), {article});
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, NATURE_RIVURA, MO_PEINTURE) VALUES (?, 'MO', TRUE)"),
           {article});
    P::RemplirLigneArticle(l, article);
    EXPECT_EQ(l.CodeTva, QStringLiteral("T99"));
    EXPECT_DOUBLE_EQ(l.TauxTva, 0);
    EXPECT_TRUE(l.ArticleActif);
    EXPECT_TRUE(l.Ingredient);
}

TEST_F(LignesArticles, CoutsDeLaLigne)
{
    // The first four fields are what the article stores; the last three are the purchase price,
    // the percentage of costs and the cost price expected on the line.
    struct Cas {
        const char* Valorisation;
        const char* Pamp;
        const char* Dernier;
        const char* Frais;
        const char* Achat;
        double FraisPct;
        const char* Revient;
    };
    // Costs are an amount that the line turns into a percentage of the purchase price: 2.50 on
    // 12.50 is 20 %, and 12.50 + 2.50 = 15.00. PAMP prefers the average cost and DERPA the last
    // purchase price, each falling back on the other when its own is zero. With both at zero there
    // is nothing to divide by: the percentage stays 0 and the cost price is the 3.00 of costs
    // alone.
    const Cas cas[] = {
        {"PAMP", "0", "12.50", "2.50", "12.50", 20, "15.00"}, // no average cost yet: the last purchase price
        {" pamp ", "10.00", "12.50", "2.50", "10.00", 25, "12.50"},
        {"DERPA", "9.00", "0", "0", "9.00", 0, "9.00"},
        {"DERPA", "9.00", "8.00", "1.00", "8.00", 12.5, "9.00"},
        {"FIFO", "0", "0", "3.00", "0", 0, "3.00"},
    };
    // One article serves the whole table: each case overwrites the four cost columns before the
    // line is filled.
    const int32_t article = Article("HUILE");
    for (const Cas& c : cas) {
        Ecrire(QStringLiteral("UPDATE ARTICLES SET VALORISATION = ?, PAMP = ?, DERNIER_PRIX_ACHAT = ?, FRAIS = ? "
                              "WHERE ID_ARTICLE = ?"),
               {QString::fromLatin1(c.Valorisation), QString::fromLatin1(c.Pamp), QString::fromLatin1(c.Dernier),
                QString::fromLatin1(c.Frais), article});
        TxLigneVente l;
        P::RemplirLigneArticle(l, article);
        EXPECT_EQ(l.PrixAchat, M(c.Achat)) << c.Valorisation << ' ' << c.Pamp;
        EXPECT_DOUBLE_EQ(l.FraisPourcent, c.FraisPct) << c.Valorisation << ' ' << c.Pamp;
        EXPECT_EQ(l.PrixRevient, M(c.Revient)) << c.Valorisation << ' ' << c.Pamp;
    }
}

TEST_F(LignesArticles, LesDimensionsDonnentLaQuantite)
{
    // The last two fields are the expected quantity and the thickness expected on the line; the
    // others are set on the article.
    struct Cas {
        const char* Type;
        double Longueur;
        double Largeur;
        double Epaisseur;
        double Quantite;
        double EpaisseurLigne;
    };
    // SURFACE multiplies two sides, 2 x 1.5 = 3, and VOLUME adds the thickness, 2 x 1.5 x 0.5 =
    // 1.5. If a needed dimension is zero the quantity stays at 1, so a half-filled article does
    // not produce a line of nothing.
    const Cas cas[] = {
        {"SURFACE", 2, 1.5, 4, 3, 0}, // a surface ignores the thickness
        {"SURFACE", 0, 1.5, 0, 1, 0},
        {"VOLUME", 2, 1.5, 0.5, 1.5, 0.5},
        {"VOLUME", 2, 1.5, 0, 1, 0},
        {"UNITE", 2, 1.5, 3, 1, 0}, // not dimensioned: nothing is taken
    };
    int n = 0;
    for (const Cas& c : cas) {
        // Each case needs its own article code, DIM1 to DIM5. The byte array is a named variable
        // because the pointer passed on must stay valid during the call.
        const QByteArray code = "DIM" + QByteArray::number(++n);
        const int32_t article = Article(code.constData(), c.Type);
        Ecrire(QStringLiteral("UPDATE ARTICLES SET LONGUEUR = ?, LARGEUR = ?, EPAISSEUR = ? WHERE ID_ARTICLE = ?"),
               {c.Longueur, c.Largeur, c.Epaisseur, article});
        TxLigneVente l = LigneUsee();
        P::RemplirLigneArticle(l, article);
        EXPECT_DOUBLE_EQ(l.Quantite, c.Quantite) << c.Type << ' ' << c.Longueur;
        EXPECT_DOUBLE_EQ(l.Epaisseur, c.EpaisseurLigne) << c.Type << ' ' << c.Longueur;
        // Length is copied for a dimensioned article even when the quantity could not be worked
        // out, as for the VOLUME without thickness.
        EXPECT_DOUBLE_EQ(l.Longueur, l.Dimensionnee() ? c.Longueur : 0) << c.Type;
    }
}

TEST_F(LignesArticles, UneCombinaisonNommeLaLigne)
{
    const TxGamme couleurs = Gamme("COULEURS", "Rouge");
    const TxGamme tailles = Gamme("TAILLES", "XL");
    const int32_t article = Article("TSHIRT");
    // Both ranges are attached to the article, the colour first; the label of the combination
    // follows that order.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Tee-shirt', CODE_BARRE = '3000', DESIGNATION_RTF = '{\\rtf1 T}', "
                          "ID_GAMME_1 = ?, ID_GAMME_2 = ? WHERE ID_ARTICLE = ?"),
           {couleurs.Id, tailles.Id, article});
    // These ids belong to the range lines, not to the ranges; they are what the line stores and
    // what the fill expects.
    const int32_t rouge = couleurs.Lignes[0].Id;
    const int32_t xl = tailles.Lignes[0].Id;

    TxLigneVente l = LigneUsee();
    P::RemplirLigneArticle(l, article, rouge, xl);
    EXPECT_EQ(l.IdLigneGamme1, rouge);
    EXPECT_EQ(l.IdLigneGamme2, xl);
    EXPECT_EQ(l.LibelleGamme, QStringLiteral("Rouge / XL"));
    EXPECT_EQ(l.Libelle, QStringLiteral("Tee-shirt - Rouge / XL"));
    // The formatted text describes the article without its combination, so it is dropped when the
    // label is completed.
    EXPECT_TRUE(l.Rtf.isEmpty());
    EXPECT_EQ(l.CodeBarre, QStringLiteral("3000")); // no barcode stored for the combination

    // One colour and one size make one combination, and it can be read before anything was stored
    // for it.
    QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Lire(article);
    ASSERT_EQ(c.size(), 1);
    c[0].CodeBarre = QStringLiteral("3001");
    TxCombinaisonsArticle::Enregistrer(article, c);
    // Once the combination has a barcode of its own, it replaces the article's 3000 on the line.
    P::RemplirLigneArticle(l, article, rouge, xl);
    EXPECT_EQ(l.CodeBarre, QStringLiteral("3001"));

    // Without a first range line the article stays as it is.
    P::RemplirLigneArticle(l, article, 0, xl);
    EXPECT_EQ(l.IdLigneGamme2, 0);
    EXPECT_EQ(l.Libelle, QStringLiteral("Tee-shirt"));
    EXPECT_EQ(l.Rtf, QStringLiteral("{\\rtf1 T}"));
    EXPECT_EQ(l.CodeBarre, QStringLiteral("3000"));
}

TEST_F(LignesArticles, UnArticleDisparuLaisseLaLigneVide)
{
    const int32_t article = Article("PERDU");
    // The id is valid in form but matches no row, which gives another message than an id of zero.
    // Here too the line is emptied before the refusal.
    Ecrire(QStringLiteral("DELETE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article});
    TxLigneVente l = LigneUsee();
    EXPECT_EQ(Refus<EZov>([&] { P::RemplirLigneArticle(l, article); }), QStringLiteral("Cet article n'existe plus."));
    EXPECT_TRUE(EstVidee(l));
    l = LigneUsee();
    EXPECT_EQ(Refus<EZov>([&] { P::RemplirLigneAchat(l, article, 0); }), QStringLiteral("Cet article n'existe plus."));
    EXPECT_TRUE(EstVidee(l));
}

TEST_F(LignesArticles, LigneDAchat)
{
    Tva("T20", 20);
    const int32_t article = Article("PLAQUETTE");
    // The four amounts are all different, so the price on the line shows its source. The purchase
    // line must use 18.40, the last purchase price, and not the sales price of 40 or the average
    // of 17.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 40, DERNIER_PRIX_ACHAT = 18.40, PAMP = 17, FRAIS = 2, "
                          "UNITE_VENTE = 'JEU', CODE_TVA = 'T20' WHERE ID_ARTICLE = ?"),
           {article});
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO ARTICLES_COMPTA (ID_ARTICLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) "
                          "VALUES (?, 'T20', '707100', '607100') MATCHING (ID_ARTICLE, CODE_TVA)"),
           {article});
    const int32_t sansPrix = Fournisseur("SANSPRIX");
    const int32_t avecPrix = Fournisseur("AVECPRIX");
    const int32_t sansLien = Fournisseur("SANSLIEN");
    // A supplier price of 0 means that no price was agreed: the line falls back on the article's
    // last purchase price and unit but keeps the supplier's reference. The spaces around
    // references and units are trimmed.
    Fourni(article, sansPrix, " SP-1 ", "0", "");
    Fourni(article, avecPrix, " AP-7 ", "16.25", " CARTON ");

    // Expected price, unit and supplier reference for a given supplier id.
    struct Cas {
        int32_t Fournisseur;
        const char* Prix;
        const char* Unite;
        const char* Reference;
    };
    // A supplier without a link to the article, no supplier and an unknown supplier id all give
    // the article's own values with an empty reference; none of them is an error.
    for (const Cas& c : {Cas{avecPrix, "16.25", "CARTON", "AP-7"}, Cas{sansPrix, "18.40", "JEU", "SP-1"},
                         Cas{sansLien, "18.40", "JEU", ""}, Cas{0, "18.40", "JEU", ""}, Cas{987654, "18.40", "JEU", ""}}) {
        TxLigneVente l = LigneUsee();
        P::RemplirLigneAchat(l, article, c.Fournisseur);
        EXPECT_EQ(l.PrixUnitaireHt, M(c.Prix)) << c.Fournisseur;
        EXPECT_EQ(l.PrixAchat, M(c.Prix)) << c.Fournisseur;
        // The article's costs of 2 are left out of a purchase line, so the cost price equals the
        // price paid and the percentage is 0.
        EXPECT_EQ(l.PrixRevient, M(c.Prix)) << c.Fournisseur;
        EXPECT_DOUBLE_EQ(l.FraisPourcent, 0) << c.Fournisseur;
        EXPECT_EQ(l.Unite, QString::fromLatin1(c.Unite)) << c.Fournisseur;
        EXPECT_EQ(l.ReferenceFournisseur, QString::fromLatin1(c.Reference)) << c.Fournisseur;
        // The account field is shared by both sides: on a purchase line it receives the purchase
        // account.
        EXPECT_EQ(l.CompteVente, QStringLiteral("607100")) << c.Fournisseur;
        EXPECT_EQ(l.OriginePrix, QStringLiteral("BASE"));
        EXPECT_EQ(l.IdTarifApplique, 0);
        EXPECT_TRUE(l.DetailTarif.isEmpty());
        EXPECT_EQ(l.Libelle, QStringLiteral("Article PLAQUETTE")); // the supplier's own label is not used
    }
}

TEST_F(LignesArticles, ChaqueCoteSesZones)
{
    // A custom field passes from the article to the line only if the line's side declares one of
    // the same name: MARQUE exists for sales lines, ORIGINE for purchase lines.
    Zone("ARTICLE", "MARQUE");
    Zone("ARTICLE", "ORIGINE");
    Zone("PIECE_VENTE_LIGNE", "MARQUE");
    Zone("PIECE_ACHAT_LIGNE", "ORIGINE");
    const int32_t article = Article("BOUGIE");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ZS_MARQUE = 'Bosch', ZS_ORIGINE = 'DE' WHERE ID_ARTICLE = ?"), {article});

    TxLigneVente l = LigneUsee();
    P::RemplirLigneArticle(l, article);
    ASSERT_EQ(l.Zones.size(), 1);
    EXPECT_EQ(TxZones::Valeur(l.Zones, QStringLiteral("MARQUE")), QVariant(QStringLiteral("Bosch")));
    // The same line is filled again for a purchase. A single field left afterwards shows that
    // MARQUE was removed and not just joined by ORIGINE.
    P::RemplirLigneAchat(l, article, 0);
    ASSERT_EQ(l.Zones.size(), 1);
    EXPECT_EQ(TxZones::Valeur(l.Zones, QStringLiteral("ORIGINE")), QVariant(QStringLiteral("DE")));
}

TEST_F(LignesArticles, ArticleParCodeOuCodeBarre)
{
    const int32_t a = Article("AB-12");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET CODE_BARRE = '3012345678900' WHERE ID_ARTICLE = ?"), {a});
    EXPECT_EQ(P::ArticleParCode(QStringLiteral("  AB-12 ")), a);
    EXPECT_EQ(P::ArticleParCode(QStringLiteral("AB-1")), 0); // exact, not a prefix
    // Lookup by code respects case, while the typed search further down does not.
    EXPECT_EQ(P::ArticleParCode(QStringLiteral("ab-12")), 0);
    EXPECT_EQ(P::ArticleParCodeBarre(QStringLiteral(" 3012345678900")), a);
    // Each lookup stays on its own column: a code is not accepted as a barcode.
    EXPECT_EQ(P::ArticleParCodeBarre(QStringLiteral("AB-12")), 0);

    // A combination's barcode is not the article's.
    const TxGamme g = Gamme("TAILLES", "M");
    // The article needs a range before it has a combination to carry a barcode.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ? WHERE ID_ARTICLE = ?"), {g.Id, a});
    QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Lire(a);
    ASSERT_EQ(c.size(), 1);
    c[0].CodeBarre = QStringLiteral("3012345678919");
    TxCombinaisonsArticle::Enregistrer(a, c);
    EXPECT_EQ(P::ArticleParCodeBarre(QStringLiteral("3012345678919")), 0);
}

TEST_F(LignesArticles, ChercherParDebutDeCode)
{
    // Created from FR14 down to FR01, so a list in ascending order can only come from sorting.
    for (int i = 14; i >= 1; --i)
        Article(QStringLiteral("FR%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData());
    // Contains FR but does not start with it, so it must not be found.
    Article("AFR01");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ACTIF = FALSE WHERE CODE = 'FR02'"));

    const QVector<TxCodeLibelle> r = P::ChercherArticles(QStringLiteral(" fr "), 0);
    // A limit of 0 means the default of 12, which cuts the fourteen matching articles short.
    ASSERT_EQ(r.size(), 12);
    for (int i = 0; i < r.size(); ++i) {
        const QString code = QStringLiteral("FR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(r[i].Code, code);
        // Donnee carries the article's id, ready to be passed on to fill a line.
        EXPECT_EQ(r[i].Donnee, P::ArticleParCode(code));
    }
    EXPECT_EQ(r[0].Libelle, QStringLiteral("Article FR01"));
    // Inactive articles are still offered, with a mark after the label.
    EXPECT_EQ(r[1].Libelle, QStringLiteral("Article FR02 (inactif)"));
    EXPECT_EQ(P::ChercherArticles(QStringLiteral("FR"), 3).size(), 3);
    // A negative limit also means the default. FR10 to FR14 are the five codes that start with
    // FR1.
    EXPECT_EQ(P::ChercherArticles(QStringLiteral("FR1"), -1).size(), 5);
    // Only a to z change case: "é" stays as typed, and starts no code.
    EXPECT_TRUE(P::ChercherArticles(QStringLiteral("fré"), 0).isEmpty());
}

TEST_F(LignesArticles, SansCodeLIndexDesMots)
{
    const int32_t filtre = Article("X100");
    const int32_t autre = Article("X200");
    const int32_t filtreAir = Article("X300");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Filtre à huile moteur' WHERE ID_ARTICLE = ?"), {filtre});
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Huile 5W30' WHERE ID_ARTICLE = ?"), {autre});
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Filtre à air', ACTIF = FALSE WHERE ID_ARTICLE = ?"), {filtreAir});

    // Both words must be in the label: X200 has only the second and X300 only the first.
    QVector<TxCodeLibelle> r = P::ChercherArticles(QStringLiteral("filtre huile"), 0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Donnee, filtre);
    EXPECT_EQ(r[0].Code, QStringLiteral("X100"));

    // The start of a word is enough, and the inactive article is listed with its mark here as
    // well.
    r = P::ChercherArticles(QStringLiteral("filt"), 0);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Code, QStringLiteral("X100"));
    EXPECT_EQ(r[1].Libelle, QStringLiteral("Filtre à air (inactif)"));
    EXPECT_EQ(P::ChercherArticles(QStringLiteral("filt"), 1).size(), 1);

    // A code prefix wins: the words are not searched then.
    r = P::ChercherArticles(QStringLiteral("x2"), 0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Donnee, autre);

    // Quotes and SQL-looking text are only data, on both passes.
    EXPECT_TRUE(P::ChercherArticles(QStringLiteral("l'huile d'olive"), 0).isEmpty());
    EXPECT_TRUE(P::ChercherArticles(QStringLiteral("x' OR '1' = '1"), 0).isEmpty());
    // The percent sign is not a wildcard: if it were, the three codes starting with X would come
    // back.
    EXPECT_TRUE(P::ChercherArticles(QStringLiteral("x%"), 0).isEmpty());
    // The trailing quote is ignored when the text is cut into words, so both labels with "huile"
    // match.
    r = P::ChercherArticles(QStringLiteral("huile'"), 0);
    EXPECT_EQ(r.size(), 2);
    // Single letters give no word; a text longer than a code still searches its words.
    EXPECT_TRUE(P::ChercherArticles(QStringLiteral("q z"), 0).isEmpty());
    // The text is 307 characters long. The lone x at the end is dropped as a single letter, and
    // "moteur" alone finds the article.
    r = P::ChercherArticles(QStringLiteral("moteur") + QString(300, u' ') + QStringLiteral("x"), 0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Donnee, filtre);
}
