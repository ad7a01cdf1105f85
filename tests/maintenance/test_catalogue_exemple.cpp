// Sample sets: vehicles, articles, prices and stock played into a sample
// dossier, with its cap of 30 articles.
#include "data/catalogue/Articles.h"
#include "data/vehicles/Vehicules.h"
#include "maintenance/CatalogueExemple.h"
#include "tests/maintenance/JeuDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Builds a JSON set with one unit and n articles coded A1 to An, each priced 10 in unit U, so a
// test can pick how far it goes past the cap. With n = 0 the article list is empty but still valid
// JSON.
QByteArray Articles(int n)
{
    QByteArray a = R"({"unites": [{"code": "U", "libelle": "Unité"}], "articles": [)";
    // The comma goes before each article but the first, since JSON accepts no trailing comma.
    for (int i = 1; i <= n; ++i)
        a += (i > 1 ? "," : "") + QByteArray(R"({"code": "A)") + QByteArray::number(i) + R"(", "libelle": "Article )" +
             QByteArray::number(i) + R"(", "unite": "U", "prix": 10})";
    return a + "]}";
}

} // namespace

class CatalogueExemple : public JeuDeTest {};

TEST_F(CatalogueExemple, TrenteArticlesAuPlus)
{
    QStringList lignes;
    // 31 is the smallest set that passes the cap: A1 to A30 are saved and A31 triggers the
    // refusal, whose text is compared in full.
    EXPECT_EQ(Refus(Articles(31), &lignes), u"Dossier d'exemple : 30 articles au plus. Créez votre propre dossier pour aller plus loin.");
    // The rows saved before the refusal stay; the section logs nothing.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 30);
    EXPECT_FALSE(lignes.join(u'|').contains(QStringLiteral("Articles")));
}

TEST_F(CatalogueExemple, PrixGammesVehiculesEtStock)
{
    // Set the date before playing the set: the stock movement, the odometer reading and the
    // warranty end checked below all depend on it.
    Aujourdhui(2026, 3, 10);
    EXPECT_EQ(TxCatalogueExemple::PrixTtc(Monnaie(100), 20), Monnaie(120));
    // Amounts here are in ten-thousandths: 10125 is 1.0125, and with 20 % added 1.215, which
    // rounds up to the cent as 12200.
    EXPECT_EQ(TxCatalogueExemple::PrixTtc(Monnaie::DepuisUnites(10125), 20), Monnaie::DepuisUnites(12200)); // 1.215 -> 1.22
    // A month without its leading zero gives an empty date instead of a guessed one.
    EXPECT_TRUE(TxCatalogueExemple::DateMec(QStringLiteral("2019-7-15")).EstVide());
    EXPECT_EQ(TxCatalogueExemple::DateMec(QStringLiteral("2019-07-15")), DateHeure::Depuis(QDate(2019, 7, 15)));

    const QByteArray jeu = R"({
        "unites": [{"code": "U", "libelle": "Unité"}],
        "types_tarif": [{"code": "PUBLIC", "libelle": "Public"}],
        "gammes": [{"code": "LONG", "valeurs": [{"code": "40"}, {"code": "50"}, {"code": "60"}]},
                   {"code": "COTE", "valeurs": [{"code": "AV"}, {"code": "AR"}]}],
        "clients": [{"code": "C1", "nom": "Jean Essai"}],
        "vehicules": [{"immatriculation": "AA-123-AA", "client": "C1", "marque": "Roulex", "modele": "R5",
                       "mec": "2019-7-15", "km": 85000, "garanties": [{"jours": 730}, {"libelle": "Au kilométrage", "km": 150000}]}],
        "articles": [{"code": "BALAI", "libelle": "Balai d'essuie-glace", "unite": "U", "prix": 100, "tva": "N20", "stock": true,
                      "gamme1": "LONG", "gamme2": "COTE", "code_barre": "3760000000017",
                      "tarifs": [{"type": "PUBLIC", "prix": 90}]}],
        "exceptions_tarif": [{"article": "BALAI", "client": "C1", "remise": 10, "prix": 50}],
        "stock": [{"article": "BALAI", "gamme": "50/AR", "jour": 25, "quantite": 4, "prix": 30},
                  {"article": "BALAI", "gamme": "40/AV", "quantite": 0}]
    })";
    const QStringList lignes = Jouer(jeu);
    EXPECT_TRUE(lignes.contains(QStringLiteral("Articles : 1"))) << lignes.join(u'\n').toStdString();
    // Two stock rows are played but one is counted: the row with quantity 0 creates no entry.
    EXPECT_TRUE(lignes.contains(QStringLiteral("Entrées en stock : 1")));

    // Compter returns the single integer of the query, here an id and not a count.
    const int32_t id = Compter(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'BALAI'"));
    const TxArticle a = TxArticles::Lire(id);
    EXPECT_EQ(a.PrixBaseTtc, Monnaie(120));
    EXPECT_TRUE(a.GestionStock);
    // Three LONG values times two COTE values make 6 combinations.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_GAMMES_COMBINAISONS WHERE ID_ARTICLE = ?"), {id}), 6);
    // The row carries jour 25, yet the movement is dated the 10th, the current day set above.
    EXPECT_EQ(Lire(QStringLiteral("SELECT CAST(DATE_MVT AS DATE) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = ?"), {id}), u"2026-03-10");
    // The exception gives both a remise and a prix; the remise wins.
    EXPECT_EQ(Lire(QStringLiteral("SELECT MODE FROM TARIFS_EXCEPTIONS WHERE ID_ARTICLE = ?"), {id}), u"REMISE");

    const TxVehicule v = TxVehicules::Lire(TxVehicules::ImmatriculationPrise(QStringLiteral("AA-123-AA"), 0));
    // The malformed mec leaves the date empty without rejecting the vehicle.
    EXPECT_TRUE(v.DateMec.EstVide());
    EXPECT_EQ(v.DateReleve, DateHeure::Depuis(QDate(2026, 3, 10)));
    // ASSERT stops the test here, because the indexing below needs both warranties.
    ASSERT_EQ(v.Garanties.size(), 2);
    // The 730 days run from the current day, as the vehicle has no usable mec.
    EXPECT_EQ(v.Garanties[0].Fin, DateHeure::Depuis(QDate(2026, 3, 10)) + 730);
    EXPECT_TRUE(v.Garanties[1].Fin.EstVide());

    // A replay adds only the exceptions and the stock entries.
    const QStringList encore = Jouer(jeu);
    EXPECT_FALSE(encore.join(u'|').contains(QStringLiteral("Articles")));
    EXPECT_FALSE(encore.join(u'|').contains(QStringLiteral("Véhicules")));
    // One exception per play, so 1 + 1.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TARIFS_EXCEPTIONS")), 2);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = ?"), {id}), 2);
}
