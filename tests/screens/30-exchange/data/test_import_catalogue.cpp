/*
 * Checks the part of the import that comes before any row is written: the catalogue of fields for
 * each kind of data, the folding of headings, the guess that ties headings to fields, and the
 * keeping of a mapping for later files. A mapping is a set of parallel arrays indexed by a field's
 * position in the catalogue, with -1 for a field without a column. The size and order of the
 * catalogue therefore matter as much as its keys, and an extra field defined in the dossier
 * changes both the guess and what can be restored.
 */
#include "screens/30-exchange/data/Import.h"

#include "core/Zones.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class CatalogueImport : public TestImport {};

// Finds a field's column by its key instead of its position, so the tests need not know the
// catalogue's order; -1 means that no column was mapped.
int Colonne(const TxCorrespondanceImport& c, TxQuoiImport quoi, const char* cle)
{
    return c.Colonne(TxImport::Champs(quoi), QLatin1String(cle));
}

TEST_F(CatalogueImport, TaillesEtZoneSupplementaire)
{
    // Kept mappings are stored by position, so a field added, removed or moved shifts their
    // meaning. These sizes and the few positions below make such a change visible.
    EXPECT_EQ(TxImport::Champs(qiClients).size(), 37);
    EXPECT_EQ(TxImport::Champs(qiFournisseurs).size(), 34);
    EXPECT_EQ(TxImport::Champs(qiArticles).size(), 68);
    EXPECT_EQ(TxImport::Champs(qiMainOeuvre).size(), 12);
    EXPECT_EQ(TxImport::Champs(qiVehicules).size(), 26);
    const TxChampsImport articles = TxImport::Champs(qiArticles);
    EXPECT_EQ(articles[3].Cle, "NATURE");
    EXPECT_EQ(articles[5].Cle, "ATELIER");
    EXPECT_EQ(articles[46].Cle, "PNEU_DIMENSION");

    // A field for customers alone must lengthen their catalogue by one, from 37 to 38, and leave
    // the suppliers at 34 and the vehicles at 26.
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
    z.Nom = QStringLiteral("FLOTTE");
    z.Libelle = QStringLiteral("Flotte");
    TxZones::Creer(z);
    const TxChampsImport clients = TxImport::Champs(qiClients);
    ASSERT_EQ(clients.size(), 38);
    EXPECT_EQ(clients.back().Cle, "ZS_FLOTTE");
    EXPECT_EQ(clients.back().Libelle, "Flotte (zone supplémentaire)");
    // Label and name both fold to "flotte", and the key ZS_FLOTTE to "zs flotte"; the repeated
    // synonym is not removed.
    EXPECT_EQ(clients.back().Synonymes, "flotte;flotte;zs flotte");
    EXPECT_FALSE(clients.back().Obligatoire);
    EXPECT_EQ(TxImport::Champs(qiFournisseurs).size(), 34);
    EXPECT_EQ(TxImport::Champs(qiVehicules).size(), 26);
    // Only NOM is mandatory for third parties.
    int obligatoires = 0;
    for (const TxChampImport& c : clients)
        obligatoires += c.Obligatoire;
    EXPECT_EQ(obligatoires, 1);
}

TEST(Normaliser, FormesPliees)
{
    // Folding lowers the case, drops accents, turns punctuation into single spaces and trims the
    // ends. The percent sign and the œ ligature survive, and a lone bracket folds to nothing.
    const struct {
        const char* Texte;
        const char* Plie;
    } cas[] = {
        {"CODE_POSTAL", "code postal"},      {"N° de TVA", "n de tva"},       {"code-postal", "code postal"},
        {"Main-d'œuvre", "main d œuvre"},    {"Remise %", "remise %"},        {"  Prix  d'achat.HT ", "prix d achat ht"},
        {"ÉTÉ", "ete"},                      {"(", ""},                      {"Crit'Air", "crit air"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxImport::Normaliser(QString::fromUtf8(c.Texte)), QString::fromUtf8(c.Plie)) << c.Texte;
}

TEST_F(CatalogueImport, Devinettes)
{
    // "Code" has already taken the CODE field, so the third heading, which contains both "code"
    // and "code postal", goes to CODE_POSTAL.
    const TxCorrespondanceImport a =
        TxImport::Deviner(qiClients, Fichier({"Code", "Nom", "Code postal du client"}, {}));
    EXPECT_EQ(Colonne(a, qiClients, "CODE"), 0);
    EXPECT_EQ(Colonne(a, qiClients, "NOM"), 1);
    EXPECT_EQ(Colonne(a, qiClients, "CODE_POSTAL"), 2);
    EXPECT_TRUE(a.PremiereLigneEnTete);
    EXPECT_FALSE(a.MettreAJour);

    // Alone, the third header goes to CODE, whose "code" it contains.
    EXPECT_EQ(Colonne(TxImport::Deviner(qiClients, Fichier({"Code postal du client"}, {})), qiClients, "CODE"), 0);

    // Here "Nom" claims its own field, which leaves "Nom du contact" for CONTACT. A field takes
    // one column, so of two equal headings the first wins.
    const TxCorrespondanceImport b = TxImport::Deviner(qiClients, Fichier({"Nom", "Nom du contact", "Téléphone", "Téléphone"}, {}));
    EXPECT_EQ(Colonne(b, qiClients, "NOM"), 0);
    EXPECT_EQ(Colonne(b, qiClients, "CONTACT"), 1);
    EXPECT_EQ(Colonne(b, qiClients, "TELEPHONE"), 2);
    EXPECT_FALSE(b.Colonnes.contains(3)) << "a second Téléphone stays unmapped";

    // The same purchase price heading ends up in two different fields depending on its neighbours:
    // next to a sale price it finds PRIX_ACHAT, alone it falls to PRIX_VENTE_HT. A guess is thus a
    // proposal to be checked by the user.
    const TxCorrespondanceImport c = TxImport::Deviner(qiArticles, Fichier({"Prix de vente HT", "Prix d'achat HT"}, {}));
    EXPECT_EQ(Colonne(c, qiArticles, "PRIX_VENTE_HT"), 0);
    EXPECT_EQ(Colonne(c, qiArticles, "PRIX_ACHAT"), 1);
    EXPECT_EQ(Colonne(TxImport::Deviner(qiArticles, Fichier({"Prix d'achat HT"}, {})), qiArticles, "PRIX_VENTE_HT"), 0);

    // Short synonyms never match by containment; a blank header never matches.
    const TxCorrespondanceImport d = TxImport::Deviner(qiClients, Fichier({"cpt", "", "Ville"}, {}));
    EXPECT_EQ(Colonne(d, qiClients, "CODE_POSTAL"), -1);
    EXPECT_EQ(Colonne(d, qiClients, "VILLE"), 2);
    // Every field but VILLE must be at -1, which also proves that the blank heading was given to
    // none.
    EXPECT_EQ(d.Colonnes.count(-1), d.Colonnes.size() - 1);
}

TEST_F(CatalogueImport, SignatureEtCorrespondanceMemorisee)
{
    const TxTableauFichier t = Fichier({"Code", "Nom", "Code postal"}, {});
    // The signature starts with the number of columns and is part of the key under which a mapping
    // is kept. These exact values are pinned because a different result would orphan the mappings
    // already stored.
    EXPECT_EQ(TxImport::Signature(t), "3-F6E229A6");
    EXPECT_EQ(TxImport::Signature(Fichier({"Code", "Nom"}, {})), "2-5F81CCB6");

    TxCorrespondanceImport c = TxImport::Deviner(qiClients, t);
    // The bar, the percent sign and the line break could be mistaken for marks of the stored form,
    // so they must come back exactly as they went in.
    const QString fixe = QStringLiteral("a|b%c\r\nd");
    Fixer(c, qiClients, "VILLE", fixe);
    Regles(c, qiClients, "STATUT", QStringLiteral("part = PARTICULIER\n* = ENTREPRISE"));
    // Column 7 does not exist in a file of three columns; keeping a mapping stores it as it
    // stands, without checking it against the file.
    c.Colonnes[5] = 7;
    TxImport::MemoriserCorrespondance(qiClients, t, c);
    // The text begins with the columns in catalogue order: field 0 in column 0, field 1 in column
    // 1, then -1 for a field without one.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Import"), QStringLiteral("Clients.3-F6E229A6")).left(8), "0;1;-1;-");

    TxCorrespondanceImport r;
    r.Dimensionner(int(TxImport::Champs(qiClients).size()));
    ASSERT_TRUE(TxImport::RestaurerCorrespondance(qiClients, t, r));
    EXPECT_EQ(r.Colonnes, c.Colonnes);
    EXPECT_EQ(r.Fixes, c.Fixes);
    EXPECT_EQ(r.Tables, c.Tables);
    // The key is found whatever its case: "ville" reads the value fixed under VILLE.
    EXPECT_EQ(r.Fixe(TxImport::Champs(qiClients), QStringLiteral("ville")), fixe);

    // Another header layout has nothing kept.
    TxCorrespondanceImport autre;
    autre.Dimensionner(37);
    EXPECT_FALSE(TxImport::RestaurerCorrespondance(qiClients, Fichier({"Code", "Nom"}, {}), autre));

    // Once the catalogue grew, the kept mapping no longer fits.
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT_FOURNISSEUR"));
    z.Nom = QStringLiteral("FLOTTE");
    z.Libelle = QStringLiteral("Flotte");
    TxZones::Creer(z);
    TxCorrespondanceImport apres = TxImport::Deviner(qiClients, t);
    // A copy of the guess, to show that a refused restore leaves the caller's mapping untouched
    // instead of half overwritten.
    const TxCorrespondanceImport devine = apres;
    EXPECT_FALSE(TxImport::RestaurerCorrespondance(qiClients, t, apres));
    EXPECT_EQ(apres.Colonnes, devine.Colonnes);
    EXPECT_EQ(apres.Fixes, devine.Fixes);
}

TEST(CorrespondanceImport, RenseigneEtDimensions)
{
    // Two fields made by hand, so the test needs no dossier: NOM is at position 1, just past the
    // arrays when they have one entry.
    const TxChampsImport champs = {TxImport::Champ("CODE", "Code", false, "code"), TxImport::Champ("NOM", "Nom", true, "nom")};
    TxCorrespondanceImport c;
    c.Dimensionner(1);
    EXPECT_EQ(c.Colonne(champs, QStringLiteral("nom")), -1) << "shorter arrays answer -1";
    c.Dimensionner(2);
    // Growing the arrays fills the new places with -1, not 0, which would mean the file's first
    // column.
    EXPECT_EQ(c.Colonnes, QVector<int32_t>({-1, -1}));
    EXPECT_FALSE(c.Renseigne(champs, QStringLiteral("NOM")));
    c.Fixes[1] = QStringLiteral(" ");
    EXPECT_TRUE(c.Renseigne(champs, QStringLiteral("Nom"))) << "a single blank counts";
    c.Colonnes[0] = 3;
    EXPECT_TRUE(c.Renseigne(champs, QStringLiteral("CODE")));
    // A key that the catalogue lacks is simply not filled in; it raises no error.
    EXPECT_FALSE(c.Renseigne(champs, QStringLiteral("VILLE")));
    // Shrinking cuts from the end and keeps what was set before it, here column 3 for CODE.
    c.Dimensionner(1);
    EXPECT_EQ(c.Fixes.size(), 1);
    EXPECT_EQ(c.Colonnes, QVector<int32_t>({3}));
}

} // namespace
