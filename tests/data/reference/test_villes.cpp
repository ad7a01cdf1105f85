/*
 * Checks how towns and postal codes are found in two sources: a text file that is read as a whole,
 * and the VILLES table of the dossier. The path of the file is state shared by the whole of
 * TxVilles, so each test that sets it must put it back before the next one runs. The first tests
 * use small files written on the spot, then the shipped file is checked entry by entry. The last
 * ones run on a database and follow a town from its saving to its deletion, including the cache
 * that stands between the table and the search.
 */
#include "data/reference/Villes.h"
#include "core/Types.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// A towns file of its own per test, forgotten when the test ends.
class FichierVilles {
public:
    // Writes the bytes exactly as given, without any conversion of text or line ends, so that a
    // test can place a byte order mark or a faulty line in the file.
    explicit FichierVilles(const QByteArray& contenu)
    {
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
        // Closed before the path is handed over, so that the whole content is on disk when the
        // file is read.
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
    }
    // Two of these objects must not overlap: the first to end would clear the path set by the
    // other.
    ~FichierVilles() { TxVilles::DefinirCheminFichier(QString()); }

private:
    // Members are destroyed after the body of the destructor, so the path is forgotten before the
    // folder and its file are deleted.
    QTemporaryDir FDossier;
};

// Fields are postal code, town, country and an optional place name. Of these nine lines six give
// an entry: the comment, the blank line and the line with two fields are skipped. An empty country
// is accepted, and fields after the fourth are ignored.
const QByteArray Exemple = "54000;NANCY;FR\n"
                           "# commentaire;ignoré;FR\n"
                           "\n"
                           "54000;Nancy;FR;HAUSSONVILLE\n"
                           "54000;NANCY;FR;Vieille Ville\n"
                           "97100;BASSE TERRE;GP\n"
                           "54600;VILLERS;\n"
                           "deux;champs\n"
                           "98000;MONACO;MC;;en trop;encore\n";

TEST(VillesNormaliser, Cles)
{
    struct Cas {
        const char* Nom;
        const char* Cle;
    };
    // Names are compared by these keys. Case, accents and punctuation disappear, ligatures are
    // spelt out, and Saint, Sainte and Saintes are shortened only as whole words. A letter without
    // a known equivalent, such as Å or Ø, is lost like punctuation.
    const Cas cas[] = {
        {"Saint-Étienne-du-Rouvray", "ST ETIENNE DU ROUVRAY"},
        {"St Etienne du Rouvray", "ST ETIENNE DU ROUVRAY"},
        {"ST-ÉTIENNE-DU-ROUVRAY", "ST ETIENNE DU ROUVRAY"},
        {"Sainte-Marie", "STE MARIE"},
        {"STE MARIE", "STE MARIE"},
        {"Saintes-Maries", "STES MARIES"},
        {"Pons en Saintonge", "PONS EN SAINTONGE"},
        {"  L'Haÿ-les-Roses.  ", "L HAY LES ROSES"},
        {"Cœur Æ", "COEUR AE"},
        {"Åland Øster", "LAND STER"},
        {"", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TxVilles::Normaliser(QString::fromUtf8(c.Nom)), QString::fromUtf8(c.Cle)) << c.Nom;
}

TEST(VillesPays, Couverts)
{
    for (const char* p : {"FR", " fr ", "GP", "mq", "GF", "RE", "PM", "YT", "BL", "MF", "WF", "PF", "NC", "MC"})
        EXPECT_TRUE(TxVilles::PaysCouvert(QString::fromLatin1(p))) << p;
    // The whole code has to match: neither the beginning F nor the longer FRA passes for FR. An
    // empty country is not covered here, although the searches below accept one.
    for (const char* p : {"BE", "", "F", "FRA", "CH"})
        EXPECT_FALSE(TxVilles::PaysCouvert(QString::fromLatin1(p))) << p;
}

TEST(VillesFichier, LignesIndexEtNombre)
{
    // The three bytes in front are the UTF-8 byte order mark. The first entry must survive it,
    // otherwise the count below would be 5.
    FichierVilles f("\xEF\xBB\xBF" + Exemple);
    ASSERT_TRUE(TxVilles::Disponible());
    const auto e = TxVilles::EntreesFichier();
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[1].Ville, QStringLiteral("Nancy"));
    EXPECT_EQ(e[1].CleLigne5, QStringLiteral("HAUSSONVILLE"));
    // A missing country stays empty in the entry and is not replaced by FR.
    EXPECT_EQ(e[4].Pays, QString());
    EXPECT_TRUE(e[5].Ligne5.isEmpty());
    EXPECT_TRUE(e[5].CleLigne5.isEmpty());
    // NANCY twice, MONACO, BASSE TERRE, VILLERS: four distinct pairs.
    EXPECT_EQ(TxVilles::Nombre(), 4);
    EXPECT_TRUE(TxVilles::DansFichier(QStringLiteral(" 54000 "), QStringLiteral("nancy"), QStringLiteral("FR")));
    // A place name is accepted in place of the town, and it is compared by its key, so the hyphen
    // and the case do not matter.
    EXPECT_TRUE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("vieille-ville"), QStringLiteral("fr")));
    // The entry says FR but GP is asked. Any covered country opens the whole file, while BE on the
    // next line closes it.
    EXPECT_TRUE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("GP")));
    EXPECT_FALSE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("BE")));
    EXPECT_FALSE(TxVilles::DansFichier(QStringLiteral("54035"), QStringLiteral("NANCY CEDEX"), QStringLiteral("FR")));
}

TEST(VillesFichier, SansMarqueNiCommentaireMemesEntrees)
{
    int avec = 0;
    {
        // The inner block ends this object before the next one is built. In the literal, the #
        // closes the last hexadecimal escape, whereas a letter from a to f or a digit would be
        // read as part of it.
        FichierVilles f("\xEF\xBB\xBF# en-tete\n" + Exemple);
        avec = TxVilles::Nombre();
    }
    FichierVilles f(Exemple);
    EXPECT_EQ(TxVilles::Nombre(), avec);
}

TEST(VillesFichier, LieuDitVuAvantLaVille)
{
    FichierVilles f("54000;NANCY;FR;LAXOU\n54520;LAXOU;FR\n54000;LAXOU;FR\n");
    // 54000|NANCY, 54520|LAXOU, then 54000|LAXOU turns from a place name into a town.
    EXPECT_EQ(TxVilles::Nombre(), 3);
}

TEST(VillesFichier, Absent)
{
    QTemporaryDir d;
    // The folder exists but the file does not. The holder must then answer as if it had no towns,
    // without an error.
    TxVilles::DefinirCheminFichier(d.filePath(QStringLiteral("absent.txt")));
    EXPECT_FALSE(TxVilles::Disponible());
    EXPECT_EQ(TxVilles::Nombre(), 0);
    EXPECT_FALSE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("FR")));
    // No FichierVilles object does it here, and the path would otherwise stay set for the tests
    // that follow.
    TxVilles::DefinirCheminFichier(QString());
}

// The codes are deliberately out of order, so a sorted answer cannot come from the order of the
// file. NANCY has two codes and, under the first, two place names, which shows whether the doubles
// are merged.
const QByteArray Recherche = "54500;VANDOEUVRE LES NANCY;FR\n"
                             "54000;NANCY;FR;HAUSSONVILLE\n"
                             "54000;NANCY;FR;VIEILLE VILLE\n"
                             "54100;NANCY;FR\n"
                             "54520;LAXOU;FR\n"
                             "57000;METZ;FR\n"
                             "42000;Saint-Étienne;FR\n"
                             "17100;PONS EN SAINTONGE;FR\n"
                             "97100;BASSE TERRE;GP\n"
                             "98000;MONACO;MC\n";

// One text per proposal, with the mention after a slash when there is one, as in "97100  BASSE
// TERRE/GP". The order is kept, so comparing the lists also checks the sorting.
QStringList Textes(const QVector<TxVilleProposee>& v)
{
    QStringList r;
    for (const TxVilleProposee& p : v)
        r << p.Texte() + (p.Mention.isEmpty() ? QString() : u'/' + p.Mention);
    return r;
}

TEST(VillesChercher, ParCodeDansLOrdreDesCodes)
{
    FichierVilles f(Recherche);
    // The false argument asks for a search by code, so the town given beside it plays no part. The
    // two entries of 54000 NANCY come out as a single proposal.
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral(" 54 "), QStringLiteral("ignorée"), QString(), false, 40)),
              QStringList({"54000  NANCY", "54100  NANCY", "54500  VANDOEUVRE LES NANCY", "54520  LAXOU"}));
    // A search by code needs two characters at least.
    EXPECT_TRUE(TxVilles::Chercher(QStringLiteral("5"), QString(), QString(), false, 40).isEmpty());
    // Four towns match 54, so the last argument is what cuts the answer to two.
    EXPECT_EQ(TxVilles::Chercher(QStringLiteral("54"), QString(), QString(), false, 2).size(), 2);
    // A covered country finds the overseas towns and Monaco, with their code as mention.
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral("9"), QString(), QStringLiteral("fr"), false, 40)), QStringList());
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral("97"), QString(), QStringLiteral("fr"), false, 40)),
              QStringList({"97100  BASSE TERRE/GP"}));
    // Another country: never the file.
    EXPECT_TRUE(TxVilles::Chercher(QStringLiteral("54"), QString(), QStringLiteral("BE"), false, 40).isEmpty());
}

TEST(VillesChercher, ParVilleRangs)
{
    FichierVilles f(Recherche);
    // Two characters: names beginning with them only.
    EXPECT_EQ(Textes(TxVilles::Chercher(QString(), QStringLiteral("na"), QString(), true, 40)),
              QStringList({"54000  NANCY", "54100  NANCY"}));
    // Three: later words too, after them (rank 3); a place name in between (rank 2).
    EXPECT_EQ(Textes(TxVilles::Chercher(QString(), QStringLiteral("nan"), QString(), true, 40)),
              QStringList({"54000  NANCY", "54100  NANCY", "54500  VANDOEUVRE LES NANCY"}));
    // The name matches the place name and not the town. The town is proposed with the place name
    // as mention, and the other entry of 54000 does not come out.
    EXPECT_EQ(Textes(TxVilles::Chercher(QString(), QStringLiteral("vie"), QString(), true, 40)),
              QStringList({"54000  NANCY/VIEILLE VILLE"}));
    // The typed code puts its towns first (rank 0).
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral("545"), QStringLiteral("nan"), QString(), true, 40)),
              QStringList({"54500  VANDOEUVRE LES NANCY", "54000  NANCY", "54100  NANCY"}));
    // One key for Saint and St; SAINTONGE keeps its word.
    EXPECT_EQ(Textes(TxVilles::Chercher(QString(), QStringLiteral("ST-ÉTIENNE"), QString(), true, 40)),
              QStringList({"42000  Saint-Étienne"}));
    // The word is found although it is the last of the name. It must not be cut as if it began
    // with Saint.
    EXPECT_EQ(Textes(TxVilles::Chercher(QString(), QStringLiteral("saintonge"), QString(), true, 40)),
              QStringList({"17100  PONS EN SAINTONGE"}));
    // Without a name, a code of four characters at least.
    EXPECT_TRUE(TxVilles::Chercher(QStringLiteral("540"), QString(), QString(), true, 40).isEmpty());
    // With no name to look for, the search by town falls back on the code, once it is long enough.
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral("5400"), QString(), QString(), true, 40)), QStringList({"54000  NANCY"}));
    // A single letter is too short for a name, as a single digit is for a code.
    EXPECT_TRUE(TxVilles::Chercher(QString(), QStringLiteral("n"), QString(), true, 40).isEmpty());
}

TEST(VillesChercher, UniquesDuCodeEtDeLaVille)
{
    // 57000 now has two different towns, METZ and LONGEVILLE, while QUEULEU is only a place name
    // of METZ.
    FichierVilles f(Recherche + "57000;METZ;FR;QUEULEU\n57000;LONGEVILLE;FR\n");
    TxVilleProposee v;
    // One town however many place names it has.
    ASSERT_TRUE(TxVilles::VilleUniqueDuCode(QStringLiteral(" 54000 "), QString(), v));
    EXPECT_EQ(v.Texte(), QStringLiteral("54000  NANCY"));
    // Two towns share this code, so there is no unique answer to fill in.
    EXPECT_FALSE(TxVilles::VilleUniqueDuCode(QStringLiteral("57000"), QString(), v));
    EXPECT_FALSE(TxVilles::VilleUniqueDuCode(QStringLiteral("54000"), QStringLiteral("BE"), v));
    // The opposite direction fails for NANCY, which has the codes 54000 and 54100. LAXOU has one
    // code only.
    EXPECT_FALSE(TxVilles::CodeUniqueDeVille(QStringLiteral("nancy"), QString(), v));
    ASSERT_TRUE(TxVilles::CodeUniqueDeVille(QStringLiteral("laxou"), QStringLiteral("FR"), v));
    EXPECT_EQ(v.CodePostal, QStringLiteral("54520"));
    // Connue also accepts a place name as the town of the code.
    EXPECT_TRUE(TxVilles::Connue(QStringLiteral("54000"), QStringLiteral("haussonville"), QString()));
    EXPECT_FALSE(TxVilles::Connue(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("BE")));
}

// The file the program ships (the build copies it beside the program), read
// for the test's lifetime.
struct FichierLivre {
    // Built from the ZOV_RACINE environment variable. If that is not set the path begins at /data,
    // and the test stops at Disponible, showing the path it tried. As a member initialiser it is
    // ready before the constructor body uses it.
    const QString Chemin = qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/data/reference/donnees/villes-fr.txt");
    FichierLivre() { TxVilles::DefinirCheminFichier(Chemin); }
    ~FichierLivre() { TxVilles::DefinirCheminFichier(QString()); }
};

TEST(VillesLivrees, LaFranceSesOutreMerEtMonacoSousLaFormeDuFichier)
{
    const FichierLivre livre;
    ASSERT_TRUE(TxVilles::Disponible()) << livre.Chemin.toStdString();
    // A lower limit and not an exact number, so that the shipped file can be updated without
    // changing the test.
    EXPECT_GE(TxVilles::Nombre(), 35000);
    QSet<QString> codes;
    int monaco = 0;
    // The checks in this loop are ASSERT and not EXPECT, so the first bad entry ends the test
    // instead of producing thousands of messages.
    for (const TxVilles::TxEntree& e : TxVilles::EntreesFichier()) {
        codes.insert(e.CodePostal);
        monaco += e.CodePostal == QLatin1String("98000") ? 1 : 0;
        // Names kept in the form they are compared under: no entry the search misses.
        ASSERT_EQ(e.Ville, e.CleVille) << e.CodePostal.toStdString();
        // The place name obeys the same rule as the town: it is stored as its own key.
        ASSERT_EQ(e.Ligne5, e.CleLigne5) << e.CodePostal.toStdString();
        ASSERT_TRUE(TxVilles::PaysCouvert(e.Pays)) << e.CodePostal.toStdString();
        ASSERT_EQ(e.CodePostal.size(), 5);
    }
    EXPECT_GE(codes.size(), 6000);
    // One single entry may carry Monaco's code, place names included.
    EXPECT_EQ(monaco, 1);
    struct Cas {
        const char* Code;
        const char* Ville;
        const char* Pays;
        bool Connue;
    };
    // The towns are written as a person would type them, while the file holds capitals, so the
    // lines marked true also check the conversion to keys. The lines marked false pair a code with
    // a name that must not be accepted for it.
    const Cas cas[] = {
        {"69007", "Lyon", "FR", true},
        {"75007", "Paris", "FR", true},
        {"13001", "Marseille", "FR", true},
        {"76800", "Saint-Étienne-du-Rouvray", "FR", true},
        {"20000", "Ajaccio", "FR", true},
        {"97100", "Basse-Terre", "GP", true},
        {"97200", "Fort-de-France", "MQ", true},
        {"97300", "Cayenne", "GF", true},
        {"97400", "Saint-Denis", "RE", true},
        {"97600", "Mamoudzou", "YT", true},
        {"98000", "Monaco", "MC", true},
        // La Poste's label with its article first, and the commune's own name.
        {"25380", "La Grange", "FR", true},
        {"92360", "Meudon", "FR", true},
        {"92360", "Meudon-la-Forêt", "FR", true},
        // A municipal arrondissement is no town of an address; a CEDEX is the dossier's.
        {"69007", "Lyon 7e Arrondissement", "FR", false},
        {"69007", "Villeurbanne", "FR", false},
        {"75700", "Paris Cedex 07", "FR", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TxVilles::Connue(QString::fromLatin1(c.Code), QString::fromUtf8(c.Ville), QString::fromLatin1(c.Pays)), c.Connue)
            << c.Code << ' ' << c.Ville;
    TxVilleProposee v;
    ASSERT_TRUE(TxVilles::VilleUniqueDuCode(QStringLiteral("69007"), QStringLiteral("FR"), v));
    EXPECT_EQ(v.Texte(), QStringLiteral("69007  LYON"));
    // FR is asked and the town is found all the same, but the answer carries its own country, MQ,
    // and not the one asked for.
    ASSERT_TRUE(TxVilles::VilleUniqueDuCode(QStringLiteral("97200"), QStringLiteral("FR"), v));
    EXPECT_EQ(v.Pays, QStringLiteral("MQ"));
}

// Towns of the dossier, which need a database. The tests are parameterised and run once for each
// mode instantiated at the end.
class VillesDossier : public TestBase {};

TEST_P(VillesDossier, DeuxSourcesRetenirOublier)
{
    FichierVilles f(Recherche);
    // The cache belongs to TxVilles and not to the fixture, so towns read during an earlier test
    // could otherwise still answer here.
    TxVilles::OublierCacheDossier();
    // Already in the file: nothing written.
    TxVilles::Retenir(QStringLiteral("54000"), QStringLiteral("Nancy"), QStringLiteral("fr"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES")), 0);
    TxVilles::Retenir(QStringLiteral(" 54035 "), QStringLiteral("nancy cedex"), QStringLiteral("FR"));
    // The town is stored trimmed and in capitals, whatever was typed.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES WHERE VILLE = 'NANCY CEDEX' AND CODE_POSTAL = '54035'")), 1);
    // Known now, in the dossier: nothing more.
    TxVilles::Retenir(QStringLiteral("54035"), QStringLiteral("Nancy-Cedex"), QStringLiteral("FR"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES")), 1);
    // Proposed at once, marked as the dossier's.
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral("5403"), QString(), QStringLiteral("FR"), false, 40)),
              QStringList({"54035  NANCY CEDEX/personnalisée"}));
    // A pair in both sources: once, the dossier's.
    Ecrire(QStringLiteral("INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES ('FR', '54100', 'NANCY')"));
    // The same town name under an uncovered country. It must not appear among the French answers,
    // and it serves the search for BE below.
    Ecrire(QStringLiteral("INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES ('BE', '5400', 'NANCY')"));
    // The cache is 30 s old at most: a row written behind the holder's back waits for it.
    EXPECT_EQ(TxVilles::Chercher(QStringLiteral("541"), QString(), QString(), false, 40).size(), 1);
    TxVilles::OublierCacheDossier();
    const auto v = TxVilles::Chercher(QStringLiteral("541"), QString(), QString(), false, 40);
    // One row was already found before the cache was dropped, but it came from the file. The size
    // cannot tell the two sources apart, so DuDossier is what proves that the table has now been
    // read.
    ASSERT_EQ(v.size(), 1);
    EXPECT_TRUE(v[0].DuDossier);
    EXPECT_EQ(v[0].Mention, QStringLiteral("personnalisée"));
    // An uncovered country: the dossier's towns of exactly that country.
    EXPECT_EQ(Textes(TxVilles::Chercher(QStringLiteral("54"), QString(), QStringLiteral("be"), false, 40)),
              QStringList({"5400  NANCY/BE personnalisée"}));
    EXPECT_TRUE(TxVilles::Connue(QStringLiteral("5400"), QStringLiteral("nancy"), QStringLiteral("BE")));
    // The pair is stored for BE, and that does not make it known for CH.
    EXPECT_FALSE(TxVilles::Connue(QStringLiteral("5400"), QStringLiteral("nancy"), QStringLiteral("CH")));

    // The town is found again from another spelling and case, as it was when it was remembered.
    TxVilles::Oublier(QStringLiteral("54035"), QStringLiteral("Nancy Cedex"), QStringLiteral("fr"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES WHERE CODE_POSTAL = '54035'")), 0);
    // No call to OublierCacheDossier is needed: a deletion through the holder shows at once,
    // unlike a row written by direct SQL.
    EXPECT_TRUE(TxVilles::Chercher(QStringLiteral("5403"), QString(), QStringLiteral("FR"), false, 40).isEmpty());
}

TEST_P(VillesDossier, EnregistrerLireDoublonSupprimer)
{
    EXPECT_TRUE(TxVilles::AvecTableDossier(&Connexion()));
    TxVilleDossier v;
    v.Pays = QStringLiteral(" fr ");
    v.CodePostal = QStringLiteral(" 54035 ");
    v.Ville = QStringLiteral(" nancy cedex ");
    EXPECT_FALSE(v.Existant());
    // EnregistrerVille puts the new id and the cleaned values back into v, so the caller goes on
    // with what is really stored.
    const int32_t id = TxVilles::EnregistrerVille(v);
    EXPECT_GT(id, 0);
    EXPECT_EQ(v.Id, id);
    EXPECT_EQ(v.Pays, QStringLiteral("FR"));
    EXPECT_EQ(v.CodePostal, QStringLiteral("54035"));
    EXPECT_EQ(v.Ville, QStringLiteral("NANCY CEDEX"));

    const TxVilleDossier lue = TxVilles::LireVille(id);
    EXPECT_EQ(lue.Ville, QStringLiteral("NANCY CEDEX"));
    EXPECT_EQ(lue.CodePostal, QStringLiteral("54035"));

    // The last argument is the id to leave out of the comparison. 0 leaves out none, as for a new
    // town, while a stored town gives its own id so as not to be its own duplicate. The country is
    // part of the comparison.
    EXPECT_TRUE(TxVilles::Doublon(QStringLiteral("fr"), QStringLiteral("54035 "), QStringLiteral("Nancy Cedex"), 0));
    EXPECT_FALSE(TxVilles::Doublon(QStringLiteral("FR"), QStringLiteral("54035"), QStringLiteral("NANCY CEDEX"), id));
    EXPECT_FALSE(TxVilles::Doublon(QStringLiteral("BE"), QStringLiteral("54035"), QStringLiteral("NANCY CEDEX"), 0));

    v.Ville = QStringLiteral("Nancy Cedex 2");
    // v now has an id, so the same row is changed and the same id comes back.
    EXPECT_EQ(TxVilles::EnregistrerVille(v), id);
    EXPECT_EQ(TxVilles::LireVille(id).Ville, QStringLiteral("NANCY CEDEX 2"));

    // Every write goes to the journal.
    EXPECT_GE(Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'VILLES' AND ID_CIBLE = ?"), {id}), 2);

    // v keeps its id after this deletion, and so the save further down is still treated as an
    // update and has to report the missing row.
    TxVilles::SupprimerVille(id);
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::LireVille(id); }), QStringLiteral("Cette ville n'existe plus."));
    // An update of a row deleted meanwhile is no silent success.
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::EnregistrerVille(v); }), QStringLiteral("Cette ville n'existe plus."));
}

TEST_P(VillesDossier, ChampsObligatoiresEtLongueurs)
{
    TxVilleDossier v;
    v.Pays = QStringLiteral("FR");
    // Spaces alone count as an empty town.
    v.Ville = QStringLiteral("   ");
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::EnregistrerVille(v); }), QStringLiteral("La ville est obligatoire."));
    v.Ville = QStringLiteral("X");
    v.Pays = QString();
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::EnregistrerVille(v); }), QStringLiteral("Le pays est obligatoire."));
    // Neither of the two refusals may leave a row behind.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES")), 0);

    v.Pays = QStringLiteral("be");
    // Values that are too long are cut without an error: 12 characters become 10 for the code, and
    // 70 become 60 for the town. v shows the cut values after the save.
    v.CodePostal = QStringLiteral("123456789012");
    v.Ville = QString(70, u'é');
    TxVilles::EnregistrerVille(v);
    EXPECT_EQ(v.CodePostal, QStringLiteral("1234567890"));
    // The accent stays when the name is put in capitals, so the stored name is not the comparison
    // key. The limit counts characters, not bytes, since É takes two bytes in UTF-8.
    EXPECT_EQ(v.Ville, QString(60, u'É'));
    EXPECT_EQ(TxVilles::LireVille(v.Id).Ville, QString(60, u'É'));
}

// Tests declared with TEST_P do not run until their suite is instantiated, so another
// parameterised suite would need a line like this one.
ZOV_INSTANCIER_MODES(VillesDossier);

} // namespace
