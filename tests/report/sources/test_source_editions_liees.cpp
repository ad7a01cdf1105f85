/*
 * Checks, against a real test database, what the editions source opens and writes, what it
 * refuses, and the wording of the refusals. The SourceLiee fixture seeds two clients and a few
 * small tables, then creates FSource, on which linked lists, dictionary, current list, company
 * root and Execute are tried. Writes are read back from the database with Texte, so a refusal is
 * checked by its effect as well as by its message. SourceExecute adds a second workstation for
 * conflicts, and SourceAutresBases extends SourceLiee with a copied database. Inside a test the
 * order of lines counts, since the source keeps what it has already read.
 */
#include "core/Journal.h"
#include "core/Session.h"
#include "report/sources/SourceEditions.h"
#include "report/sources/SourceEditionsBases.h"
#include "report/sources/SourceEditionsLiees.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/report/sources/SourceDeTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;
using zov::test::RefusSource;

namespace {

// Only these three fields are filled; the others keep the defaults of TxZone, so a test built on
// this helper rests on name, column and type alone.
zov::TxZone Zone(const char* nom, const char* colonne, const char* type)
{
    zov::TxZone z;
    z.Nom = U(nom);
    z.Colonne = U(colonne);
    z.TypeZone = U(type);
    return z;
}

class SourceLiee : public zov::test::SourceDeTest {
protected:
    void SetUp() override
    {
        SourceDeTest::SetUp();
        FDupont = Client("C1", "Dupont", "Lyon");
        FMartin = Client("C2", "Martin", "Brest");
        // Both rows refer to FMartin, so the clients have to be created first. Martin gets an
        // extra address and a TIERS_CLIENT row and Dupont gets neither, which lets the link tests
        // tell a match from no match.
        Connexion().DansTransaction([&] {
            Connexion().Executer(U("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE) VALUES (?, 'Martin dépôt', 'Quimper')"),
                                 {FMartin});
            Connexion().Executer(U("INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (?)"), {FMartin});
        });
        // X_ENFANT has two foreign keys to the same parent, the ambiguous case for a linked list.
        // IA_ESSAI is there to be left out of Tables(), and X_V to be refused as the target of an
        // INSERT.
        Sql({"CREATE TABLE X_PARENT (ID INTEGER NOT NULL PRIMARY KEY, LIB VARCHAR(20))",
             "CREATE TABLE X_ENFANT (ID INTEGER NOT NULL PRIMARY KEY, ID_A INTEGER, ID_B INTEGER, "
             "CONSTRAINT FK_X_ENFANT_A FOREIGN KEY (ID_A) REFERENCES X_PARENT (ID), "
             "CONSTRAINT FK_X_ENFANT_B FOREIGN KEY (ID_B) REFERENCES X_PARENT (ID))",
             "CREATE TABLE IA_ESSAI (ID INTEGER)", "INSERT INTO IA_ESSAI (ID) VALUES (4)",
             "CREATE TABLE X_TYPES (ID INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(20))",
             "INSERT INTO X_TYPES (ID, NOM) VALUES (1, 'DUPONT')", "CREATE VIEW X_V AS SELECT * FROM X_TYPES"});
        // The source comes after the schema: once it has read its list of relations, a table
        // created later cannot be opened through it, as UneTableCreeeSEcritMaisNeSOuvrePas shows.
        FSource = TxSourceEditions::Creer();
    }
    void TearDown() override
    {
        // Runs even when a test stops on a failed assertion, so a user or rights set by one test
        // do not reach the next.
        FSource.reset();
        Session().Fermer();
        Session().DefinirDroits({});
        SourceDeTest::TearDown();
    }
    // The master list standing on the row whose ID_TIERS is id.
    PxListe Maitre(const char* table, int id)
    {
        // Stops on the matching row and leaves the list there, because OuvrirLiee takes its link
        // value from the master's current row. If no row has this id, the list ends past its last
        // row and Fin() is true.
        PxListe l = FSource->OuvrirTable(U(table), QString());
        for (l->Premier(); !l->Fin(); l->Suivant())
            if (l->Valeur(U("ID_TIERS")).EnNombre() == id)
                break;
        return l;
    }

    PxSourceEditions FSource;
    int FDupont = 0;
    int FMartin = 0;
};

TEST_F(SourceLiee, LesAdressesDuClientCourantParLaVue)
{
    // The master is a view, which cannot carry a foreign key itself, yet the addresses are still
    // found. The child's name is given in lowercase and comes back in uppercase from Table().
    const PxListe clients = Maitre("V_CLIENTS", FMartin);
    ASSERT_FALSE(clients->Fin());
    const PxListe adresses = FSource->OuvrirLiee(U("tiers_adresses"), clients);
    EXPECT_EQ(adresses->Table(), U("TIERS_ADRESSES"));
    EXPECT_EQ(Colonne(adresses, "NOM"), U("Martin,Martin dépôt"));
    // A master past its end: an empty list that knows its table.
    clients->Dernier();
    clients->Suivant();
    const PxListe vide = FSource->OuvrirLiee(U("TIERS_ADRESSES"), clients);
    EXPECT_EQ(vide->Nombre(), 0);
    EXPECT_EQ(vide->Table(), U("TIERS_ADRESSES"));
}

TEST_F(SourceLiee, LaCleSurLaClePrimaireDeLaFilleGagne)
{
    // The same child is opened for two masters: 1 row for Martin, who received one in SetUp, and 0
    // for Dupont. The 0 shows that the list follows the master's row and does not return the whole
    // table.
    const PxListe fiche = FSource->OuvrirLiee(U("TIERS_CLIENT"), Maitre("TIERS", FMartin));
    EXPECT_EQ(fiche->Nombre(), 1);
    EXPECT_EQ(FSource->OuvrirLiee(U("TIERS_CLIENT"), Maitre("TIERS", FDupont))->Nombre(), 0);
}

TEST_F(SourceLiee, SansCleOuAvecPlusieursLeMessageDitQuoiEcrire)
{
    // Three ways a link can fail: no foreign key between the two tables, several of them, or a
    // child that does not exist. The first two messages also tell the template's writer what to
    // put in ListeParam, so the full text is compared.
    const struct {
        const char* Fille;
        const char* Maitre;
        const char* Message;
    } cas[] = {
        {"PIECES_VENTE_LIGNES", "PIECES_VENTE",
         "Liste PIECES_VENTE_LIGNES de PIECES_VENTE : aucune clé étrangère ne relie PIECES_VENTE_LIGNES à PIECES_VENTE "
         "; écrire ListeParam avec SELECT * FROM PIECES_VENTE_LIGNES WHERE <champ> = ?"},
        {"X_ENFANT", "X_PARENT",
         "Liste X_ENFANT de X_PARENT : plusieurs clés étrangères relient X_ENFANT à X_PARENT (FK_X_ENFANT_A (ID_A), "
         "FK_X_ENFANT_B (ID_B)) ; écrire ListeParam avec la condition voulue"},
        {"PAS_LA", "X_PARENT", "Liste liée PAS_LA : la table ou la vue PAS_LA n'existe pas dans la base"},
    };
    for (const auto& c : cas) {
        const PxListe maitre = FSource->OuvrirTable(U(c.Maitre), QString());
        EXPECT_EQ(RefusSource([&] { FSource->OuvrirLiee(U(c.Fille), maitre); }), U(c.Message)) << c.Fille;
    }
    // A list opened from a query has no table name, which explains the gap after "de" in the
    // expected message. Without a table there is no foreign key to look up.
    const PxListe requete = FSource->OuvrirRequete(U("SELECT * FROM TIERS"));
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirLiee(U("TIERS_CLIENT"), requete); }),
              U("Liste TIERS_CLIENT de  : la liste maître n'est ni une table ni une vue de la base ; écrire ListeParam "
                "avec SELECT * FROM TIERS_CLIENT WHERE <champ> = ? et le champ de la liste maître"));
    // A null master gets its own message, with dots in place of the name. The in-memory source
    // answers the same call with a list instead of a refusal.
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirLiee(U("TIERS_CLIENT"), nullptr); }),
              U("Liste TIERS_CLIENT de ... : la liste maître manque"));
}

TEST_F(SourceLiee, LeDictionnaire)
{
    const QStringList tables = FSource->Tables();
    ASSERT_FALSE(tables.isEmpty());
    // Views first, each part in name order.
    qsizetype premiereTable = 0;
    // Counts the views at the head of the list, which splits it in two: views before
    // premiereTable, tables from there on. The loop that follows makes sure no view is left after
    // the split, and only then does sorting each part separately mean something.
    while (premiereTable < tables.size() && FSource->EstVue(tables[premiereTable]))
        ++premiereTable;
    ASSERT_GT(premiereTable, 0);
    for (qsizetype i = premiereTable; i < tables.size(); ++i)
        EXPECT_FALSE(FSource->EstVue(tables[i])) << tables[i].toStdString();
    EXPECT_TRUE(std::is_sorted(tables.begin(), tables.begin() + premiereTable));
    EXPECT_TRUE(std::is_sorted(tables.begin() + premiereTable, tables.end()));
    EXPECT_TRUE(tables.contains(U("V_CLIENTS")));
    // Left out of the list but not closed: the next line opens IA_ESSAI by its lowercase name and
    // reads the 4 inserted by SetUp.
    EXPECT_FALSE(tables.contains(U("IA_ESSAI")));
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("ia_essai"), QString()), "ID"), U("4"));

    // Given in lowercase with a trailing space, the name still finds the root that Racines()
    // reports as DefSte.
    const QVector<TxChampDecrit> societe = FSource->Champs(U("defste "));
    // The number of fields and the place of the second one are both fixed here, so adding or
    // moving a field of the company root means updating these expectations.
    ASSERT_EQ(societe.size(), 29);
    const QHash<QString, TxSorteChamp> attendues = {
        {U("Capital"), scNombre}, {U("Logo"), scImage}, {U("DebutExercice"), scDate}, {U("Siren"), scTexte}};
    for (const auto& c : societe)
        if (attendues.contains(c.Reference))
            EXPECT_EQ(c.Sorte, attendues[c.Reference]) << c.Reference.toStdString();
    EXPECT_EQ(societe[1].NomEnClair, U("Raison sociale"));
    // An unknown name gives an empty list of fields, whereas OuvrirTable refuses a table it does
    // not know.
    EXPECT_TRUE(FSource->Champs(U("inconnue")).isEmpty());

    const QVector<TxChampDecrit> pays = FSource->Champs(U("pays"));
    ASSERT_FALSE(pays.isEmpty());
    EXPECT_EQ(pays[0].Reference, U("CODE"));
    EXPECT_EQ(pays[0].Sorte, scTexte);
    EXPECT_EQ(FSource->NomEnClairTable(U("PAYS")), U("Pays"));

    // An index declared by the program is listed ahead of IX_TIERS_TYPE_CODE, which this test does
    // not declare, so PAR_CODE is expected at position 0.
    FSource->DeclarerIndex(U("TIERS"), U("PAR_CODE"), {U("CODE")});
    const QVector<TxIndexDecrit> index = FSource->Index(U("TIERS"));
    ASSERT_GE(index.size(), 2);
    EXPECT_EQ(index[0].Nom, U("PAR_CODE"));
    EXPECT_TRUE(std::any_of(index.begin(), index.end(), [](const TxIndexDecrit& i) { return i.Nom == U("IX_TIERS_TYPE_CODE"); }));
}

TEST_F(SourceLiee, LesZonesNeLisentQueDesNomsDeColonnes)
{
    // ZS_D is missing from the INSERT and stays NULL, which must be read as an empty value and not
    // as some default date.
    Sql({"CREATE TABLE X_Z (ID INTEGER NOT NULL PRIMARY KEY, ZS_N NUMERIC(18,4), ZS_D DATE, ZS_T VARCHAR(20))",
         "INSERT INTO X_Z (ID, ZS_N, ZS_T) VALUES (1, 2.5, 'bleu')"});
    // The last zone holds a piece of SQL where a column name is expected. It costs only its own
    // value: the result keeps four entries in the order of the zones, the first three read
    // normally and the fourth empty.
    const QVector<zov::TxZone> zones = {Zone("N", "ZS_N", "NOMBRE"), Zone("D", "ZS_D", "DATE"),
                                        Zone("T", "ZS_T", "TEXTE"), Zone("X", "ZS_T FROM X_Z; --", "TEXTE")};
    const TxValeurs v = FSource->LireValeursZones(U("X_Z"), U("ID"), 1, zones);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0].EnNombre(), 2.5);
    EXPECT_TRUE(v[1].EstVide());
    EXPECT_EQ(v[2].EnTexte(), U("bleu"));
    EXPECT_TRUE(v[3].EstVide());
    // No row has the id 0. The result still has an entry for the first zone, an empty one, so a
    // caller can index it without testing for a missing record.
    EXPECT_TRUE(FSource->LireValeursZones(U("X_Z"), U("ID"), 0, zones)[0].EstVide());
}

TEST(DossierStandard, LeDossierEstOuLaRacineLeMet)
{
    zov::test::ConfigDeTest config;
    const QString racine = config.Libre() + U("/donnees");
    // Local sets the root, and dossier.ini under G1 names the database file. A dossier is standard
    // when its code, directory and database path all agree with these two files.
    zov::test::ConfigDeTest::EcrireTexte(config.ConfigCommune(), U("[Donnees]\nLocal=%1\n").arg(racine));
    zov::test::ConfigDeTest::EcrireTexte(racine + U("/G1/dossier.ini"), U("[Dossier]\nNom=Garage\nBase=G1.FDB\n"));
    TxDossier d;
    d.Code = U("G1");
    d.Repertoire = racine + U("/G1/");
    // The path says g1 where the directory is G1, and Repertoire ends with a slash; neither
    // difference prevents the match.
    d.Chemin = racine + U("/g1/G1.FDB");
    EXPECT_TRUE(EstDossierStandard(d));
    // Each case changes one field and keeps the other two right, so a false answer can only come
    // from the field named in the failure message.
    const struct {
        const char* Champ;
        QString Valeur;
    } cas[] = {
        {"Code", U("_Supprimes")},
        {"Repertoire", racine + U("/G2")},
        {"Chemin", racine + U("/G1/AUTRE.FDB")},
        {"Code", U(" ")},
    };
    for (const auto& c : cas) {
        // Works on a copy so that d stays valid for the next case. The nested conditional below
        // picks one of the copy's own members, not a temporary, so the assignment really changes
        // autre.
        TxDossier autre = d;
        (QString(c.Champ) == U("Code") ? autre.Code : QString(c.Champ) == U("Repertoire") ? autre.Repertoire : autre.Chemin) =
            c.Valeur;
        EXPECT_FALSE(EstDossierStandard(autre)) << c.Champ << " " << c.Valeur.toStdString();
    }
    // With dossier.ini gone, the same d that was accepted above is refused: the answer follows the
    // files on disk, not an earlier result.
    QFile::remove(racine + U("/G1/dossier.ini"));
    EXPECT_FALSE(EstDossierStandard(d));
}

TEST(ZonesLigne, UneValeurParDefinitionSelonSonGenre)
{
    const QVector<zov::TxZone> zones = {Zone("N", "ZS_N", "NOMBRE"), Zone("D", "ZS_D", "DATE"),
                                        Zone("O", "ZS_O", "OUI_NON"), Zone("T", "ZS_T", "CHOIX"),
                                        Zone("V", "ZS_V", "TEXTE")};
    // Listed in another order than the definitions. Values are paired by zone name and come out in
    // the order of zones, so T, first here, ends up at index 3.
    const zov::TxValeursZones ligne = {{U("T"), U("rouge")},
                                       {U("N"), 2.5},
                                       {U("D"), QVariant::fromValue(DateHeure::Depuis(2024, 3, 5))},
                                       {U("O"), true},
                                       {U("V"), U("  ")}};
    const TxValeurs v = ValeursZonesLigne(ligne, zones);
    ASSERT_EQ(v.size(), 5);
    EXPECT_EQ(v[0].EnNombre(), 2.5);
    EXPECT_EQ(v[1].Sorte, svDate);
    EXPECT_EQ(v[1].Date, DateHeure::Depuis(2024, 3, 5));
    // For a yes/no zone, true becomes the number -1 and not 1; code that compares the value with 1
    // would miss it.
    EXPECT_EQ(v[2].EnNombre(), -1);
    EXPECT_EQ(v[3].EnTexte(), U("rouge"));
    // The text was two spaces: blank text counts as no value.
    EXPECT_TRUE(v[4].EstVide());
    // The sort is taken from the zone's type, not from the value: O is boolean here although its
    // value was read as a number above, and a CHOIX zone is text.
    EXPECT_EQ(SorteZone(zones[2]), scBooleen);
    EXPECT_EQ(SorteZone(zones[3]), scTexte);
}

// ---------------------------------------------------------------------------
// Current list

TEST_F(SourceLiee, LaListeCourante)
{
    // Before a list is set, the names are empty and the list is null, but the criterion is 1 = 1,
    // a condition that is true for each row and can stand in a WHERE as it is.
    EXPECT_EQ(FSource->TableListeCourante(), QString());
    EXPECT_EQ(FSource->RequeteSelection(), QString());
    EXPECT_EQ(FSource->CriteresSelection(), U("1 = 1"));
    EXPECT_EQ(FSource->ListeCourante(QString()), nullptr);

    TxListeCouranteSql l;
    l.Sql = U("SELECT * FROM (SELECT * FROM V_CLIENTS) X WHERE VILLE = ?");
    // There are two spaces before the equals sign. The criterion is searched for in the Select as
    // written, so "VILLE  = ?" is not found in "VILLE = ?".
    l.Criteres = U("VILLE  = ?");
    EXPECT_EQ(RefusSource([&] { FSource->DefinirListeCourante(l); }),
              U("Liste courante : la condition seule ne figure pas dans le Select."));
    l.Criteres.clear();
    EXPECT_EQ(RefusSource([&] { FSource->DefinirListeCourante(l); }),
              U("Liste courante : le Select est filtré, mais la condition seule manque."));
    // Neither refusal above left anything behind: a definition that fails its checks does not
    // become the current list.
    EXPECT_EQ(FSource->TableListeCourante(), QString());

    l.Criteres = U("VILLE = ?");
    l.Valeurs = {U("Brest")};
    l.OrdreSql = U(" ORDER BY NOM");
    FSource->DefinirListeCourante(l);
    // The definition names no table, so the list goes by LISTE_COURANTE, a name that Champs also
    // accepts further down, in lowercase.
    EXPECT_EQ(FSource->TableListeCourante(), U("LISTE_COURANTE"));
    // The bound value is written into the criterion as a quoted literal: ? with Brest gives
    // 'Brest', which makes the text usable without its parameters.
    EXPECT_EQ(FSource->CriteresSelection(), U("VILLE = 'Brest'"));
    const PxListe c = FSource->ListeCourante(QString());
    EXPECT_EQ(Colonne(c, "NOM"), U("Martin"));
    c->Lit({TxValeur::DeTexte(U("martin"))}); // sorted by NOM: searchable
    EXPECT_FALSE(c->Fin());
    // The requested order reaches the SQL as a quoted uppercase name, code becoming "CODE". Text
    // that is not a single field name, such as "nom ville", is refused.
    EXPECT_TRUE(FSource->ListeCourante(U("code"))->EnListeRequete()->Requete().contains(U("ORDER BY \"CODE\"")));
    EXPECT_EQ(RefusSource([&] { FSource->ListeCourante(U("nom ville")); }),
              U("Liste courante classée par nom ville : ce n'est pas un nom de champ"));
    const QVector<TxChampDecrit> champs = FSource->Champs(U("liste_courante"));
    ASSERT_FALSE(champs.isEmpty());
    EXPECT_EQ(champs[0].Reference, U("ID_TIERS"));
    EXPECT_EQ(champs[0].Sorte, scNombre);

    l.Sql = U("SELECT * FROM (SELECT * FROM V_CLIENTS) X WHERE VILLE = ? OR VILLE = ?");
    l.Criteres = U("VILLE = ? OR VILLE = ?");
    // The value list still holds only Brest while the Select now has two question marks. The
    // definition itself is accepted; the mismatch is reported when the list is opened.
    FSource->DefinirListeCourante(l);
    EXPECT_EQ(RefusSource([&] { FSource->ListeCourante(QString()); }), U("Liste courante : 2 « ? » pour 1 valeur"));
}

TEST_F(SourceLiee, LaListeCouranteSurUneTableConnueEtSansPlafond)
{
    // LignesMax + 1 rows is the smallest table on which a cap at LignesMax would show. The current
    // list has to return all of them.
    TableGrosse(TxSourceEditions::LignesMax + 1);
    TxListeCouranteSql l;
    l.Table = U("X_GROS");
    l.Sql = U("SELECT * FROM X_GROS");
    FSource->DefinirListeCourante(l);
    // Since a table is named this time, it is reported in place of LISTE_COURANTE.
    EXPECT_EQ(FSource->TableListeCourante(), U("X_GROS"));
    EXPECT_EQ(FSource->ListeCourante(QString())->Nombre(), TxSourceEditions::LignesMax + 1);
    EXPECT_TRUE(FSource->ListeCourante(U("lib"))->EnListeRequete()->Requete().endsWith(U(" ORDER BY \"LIB\"")));
}

// ---------------------------------------------------------------------------
// Company root

TEST_F(SourceLiee, LaRacineDeLaSociete)
{
    // Asked for before this test inserts a company: the root exists all the same, with empty
    // fields, so a template can be opened on a new dossier.
    const PxListe vide = FSource->Racine(U(" defste"));
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->Valeur(U("Nom")).EstVide());
    EXPECT_TRUE(vide->Valeur(U("Logo")).EstVide());
    EXPECT_EQ(vide->Valeur(U("Siren")).EnTexte(), QString());
    EXPECT_EQ(FSource->Racine(U("DEFSTE")), vide); // read once
    EXPECT_EQ(FSource->Racine(U("inconnue")), nullptr);
    EXPECT_EQ(FSource->Racines(), QStringList{U("DefSte")});

    Sql({"INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS, SIRET, CAPITAL) VALUES ('G1', 'Garage', 'FR', "
         "'12345678900011', 1500)"});
    QTemporaryDir images;
    // ASSERT_TRUE needs a function that returns void, which this lambda is. A failure leaves the
    // lambda and not the test.
    auto ecrire = [&](const char* nom, const QByteArray& octets) {
        QFile f(images.filePath(U(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    };
    // Two logos share a base name and differ in content. The PNG is preferred to the JPEG, and the
    // bytes compared below prove which file was read.
    ecrire("logo.jpg", "jpeg");
    ecrire("logo.png", "png!");
    // FR is shown by its name, France. ZZ has no name to show, so the code itself is kept.
    const struct {
        const char* Pays;
        const char* Affiche;
    } cas[] = {{"FR", "France"}, {"ZZ", "ZZ"}};
    for (const auto& c : cas) {
        Connexion().DansTransaction([&] { Connexion().Executer(U("UPDATE SOCIETES SET PAYS = ?"), {U(c.Pays)}); });
        // A new source for each country, because the root is read once per source: FSource would
        // keep returning the empty one it read above.
        const PxSourceEditions s = TxSourceEditions::Creer();
        s->DefinirDossierRessources(images.path());
        const PxListe r = s->Racine(U("DefSte"));
        EXPECT_EQ(r->Valeur(U("Pays")).EnTexte(), U(c.Affiche));
        EXPECT_EQ(r->Valeur(U("Nom")).EnTexte(), U("Garage"));
        // The first nine digits of the SIRET: 12345678900011 gives 123456789.
        EXPECT_EQ(r->Valeur(U("Siren")).EnTexte(), U("123456789"));
        EXPECT_EQ(r->Valeur(U("Capital")).EnNombre(), 1500);
        EXPECT_EQ(r->Valeur(U("Logo")).EnTexte(), U("logo.png"));
        EXPECT_EQ(r->EnListeOctets()->Octets(U("logo")), QByteArray("png!"));
        // The image folder holds no file for this field, which leaves it empty without any
        // refusal.
        EXPECT_TRUE(r->Valeur(U("Bandeau")).EstVide());
    }
}

// ---------------------------------------------------------------------------
// Execute

TEST_F(SourceLiee, ExecuteEcritSesTablesDeTravail)
{
    FSource->Executer(U("UPDATE X_TYPES SET NOM = 'x' WHERE ID = 1"));
    EXPECT_EQ(Texte("SELECT NOM FROM X_TYPES WHERE ID = 1"), U("x"));
    // The targets vary: a view, an absent table, a stored function, a business table, then a text
    // that does not convert to an integer. That last one fails while the statement runs, so its
    // message also says that the statement was undone.
    const struct {
        const char* Sql;
        const char* Message;
    } cas[] = {
        {"INSERT INTO X_V (ID) VALUES (9)", "Execute refusé : X_V est une vue, pas une table"},
        {"INSERT INTO X_ABSENTE (ID) VALUES (9)", "Execute refusé : la table X_ABSENTE n'existe pas dans la base"},
        {"UPDATE X_TYPES SET NOM = FN_PREF('A')", "appelle la fonction stockée FN_PREF"},
        {"DELETE FROM TIERS", "Execute refusé"},
        {"UPDATE X_TYPES SET ID = 'pas un nombre'", "(l'instruction a été annulée)"},
    };
    for (const auto& c : cas)
        EXPECT_TRUE(RefusSource([&] { FSource->Executer(U(c.Sql)); }).contains(U(c.Message))) << c.Sql;
    // Still the two clients of SetUp, so the refused DELETE removed nothing.
    EXPECT_EQ(Texte("SELECT COUNT(*) FROM TIERS"), U("2"));
    // Still usable.
    FSource->Executer(U("UPDATE X_TYPES SET NOM = 'y' WHERE ID = 1"));
    EXPECT_EQ(Texte("SELECT NOM FROM X_TYPES WHERE ID = 1"), U("y"));
}

TEST_F(SourceLiee, MemeAvecLeDroitDesEditionsExecuteNEcritQueSesTables)
{
    // This user may view and modify editions. The refusals below must stay the same, since what
    // Execute may write does not depend on the person's rights.
    TxUtilisateur u;
    u.Id = 7;
    u.Code = U("U7");
    Session().Ouvrir(u);
    Session().DefinirDroits({{U("ADMIN.EDITIONS"), TxDroits{dVoir, dModifier}}});
    Connexion().DansTransaction([] { PoserContexteSession(7, U("POSTE-7")); });
    // Counted once the session and its context are in place, so any difference at the end could
    // only come from the refused statements.
    const QString journal = Texte("SELECT COUNT(*) FROM JOURNAL_AUDIT");
    // The start "Execute refusé : " is 17 characters long; only this common part is compared, as
    // the reason differs from one statement to another.
    for (const char* sql : {"DELETE FROM TIERS WHERE CODE = 'C1'", "UPDATE TIERS SET ETAT = 'Pirate'",
                            "UPDATE SOCIETES SET IBAN = 'FR7610107001011234567890129'"})
        EXPECT_EQ(RefusSource([&] { FSource->Executer(U(sql)); }).left(17), U("Execute refusé : ")) << sql;
    EXPECT_EQ(Texte("SELECT COUNT(*) FROM TIERS"), U("2"));
    EXPECT_EQ(Texte("SELECT COUNT(*) FROM TIERS WHERE ETAT = 'Pirate'"), U("0"));
    EXPECT_EQ(Texte("SELECT COUNT(*) FROM JOURNAL_AUDIT"), journal);
    Session().Fermer();
}

// What a template reads runs on the person's attachment: it changes neither
// the session's context (the account later writes are journaled under) nor
// a generator, and is a SELECT.
TEST_F(SourceLiee, UneLectureNeChangeNiLaSessionNiUnGenerateur)
{
    Connexion().DansTransaction([] { PoserContexteSession(7, U("POSTE-7")); });
    // The second query is in lowercase with a comment between the function's name and its
    // parenthesis, so the check has to go by the words of the query, not by its raw text. Only the
    // start of each message is compared.
    const struct {
        const char* Sql;
        const char* Refus;
    } cas[] = {
        {"SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR', '1') AS X FROM RDB$DATABASE",
         "Lecture refusée : la requête appelle RDB$SET_CONTEXT"},
        {"select 1 as x from rdb$database where rdb$set_context /* c */ ('USER_SESSION', 'ZOV_POSTE', 'BUREAU') = 0",
         "Lecture refusée : la requête appelle RDB$SET_CONTEXT"},
        {"SELECT GEN_ID(RDB$1, 1) AS X FROM RDB$DATABASE", "Lecture refusée : la requête avance un générateur (GEN_ID)"},
        {"SELECT NEXT VALUE FOR RDB$1 AS X FROM RDB$DATABASE",
         "Lecture refusée : la requête avance un générateur (NEXT VALUE FOR)"},
        {"EXECUTE BLOCK RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END",
         "Lecture refusée : « EXECUTE » : une édition ne lit que par SELECT"},
    };
    // GEN_ID with a step of 0 reads the generator without moving it, so equal values before and
    // after show that no refused query advanced it.
    const QString generateur = Texte("SELECT GEN_ID(RDB$1, 0) FROM RDB$DATABASE");
    for (const auto& c : cas)
        EXPECT_TRUE(RefusSource([&] { FSource->OuvrirRequete(U(c.Sql)); }).startsWith(U(c.Refus))) << c.Sql;
    EXPECT_EQ(Texte("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE"), U("7"));
    EXPECT_EQ(Texte("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE') FROM RDB$DATABASE"), U("POSTE-7"));
    EXPECT_EQ(Texte("SELECT GEN_ID(RDB$1, 0) FROM RDB$DATABASE"), generateur);
    // The strings and names that only look like them are read.
    EXPECT_NE(FSource->OuvrirRequete(U("SELECT 'RDB$SET_CONTEXT(1)' AS \"GEN_ID\" FROM RDB$DATABASE")), nullptr);
}

TEST_F(SourceLiee, UneTableCreeeSEcritMaisNeSOuvrePas)
{
    EXPECT_GT(FSource->Tables().size(), 0); // the relation list is read
    // Created after the source has read its relations, X_NEUVE stays unknown to OuvrirTable, yet
    // the INSERT that follows is accepted: writing does not rely on that same list.
    FSource->Executer(U("CREATE TABLE X_NEUVE (A INTEGER)"));
    EXPECT_EQ(RefusSource([&] { FSource->OuvrirTable(U("X_NEUVE"), QString()); }),
              U("Liste X_NEUVE : la table ou la vue X_NEUVE n'existe pas dans la base"));
    FSource->Executer(U("INSERT INTO X_NEUVE (A) VALUES (5)"));
    EXPECT_EQ(Texte("SELECT A FROM X_NEUVE"), U("5"));
    // Stays true although this source has just created and filled a table, so the flag does not
    // tell whether Executer can write.
    EXPECT_TRUE(FSource->EnLectureSeule());
    EXPECT_TRUE(RefusSource([&] { FSource->Executer(U("CREATE TABLE X_NEUVE (A INTEGER)")); })
                    .contains(U("(l'instruction a été annulée)")));
    // The SQL comment alone brings 70000 one-byte characters, above the 65 535 bytes allowed. As
    // the limit counts UTF-8 bytes, accented text reaches it with fewer characters.
    const QString longue = U("CREATE TABLE X_LONGUE (A INTEGER) /* ") + QString(70000, u'x') + U(" */");
    EXPECT_EQ(RefusSource([&] { FSource->Executer(longue); }),
              U("Execute refusé : l'instruction dépasse 65\u00A0535 octets une fois écrite en UTF-8"));
}

// Two workstations, embedded and against the server.
class SourceExecute : public zov::test::TestBase, protected zov::test::OutilsSource {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        // A skip in the base SetUp leaves only that function, so it is tested again here before
        // any SQL runs. FSource then stays null, and TearDown can still reset it.
        if (IsSkipped())
            return;
        Sql({"CREATE TABLE X_TYPES (ID INTEGER NOT NULL PRIMARY KEY, NOM VARCHAR(20))",
             "INSERT INTO X_TYPES (ID, NOM) VALUES (1, 'DUPONT')"});
        FSource = TxSourceEditions::Creer();
    }
    void TearDown() override
    {
        FSource.reset();
        TestBase::TearDown();
    }
    PxSourceEditions FSource;
};

TEST_P(SourceExecute, UnEnregistrementTenuParUnAutrePoste)
{
    auto autre = AutrePoste();
    autre->Executer(U("UPDATE X_TYPES SET NOM = 'tenu' WHERE ID = 1")); // its transaction stays open
    EXPECT_EQ(RefusSource([&] { FSource->Executer(U("UPDATE X_TYPES SET NOM = 'moi' WHERE ID = 1")); }),
              U("Execute refusé : un autre poste tient l'enregistrement ; réessayez dans un instant"));
    // Undoes the other workstation's change. Reading DUPONT afterwards shows that neither 'tenu'
    // nor 'moi' was kept.
    autre->Transaction().Annuler();
    EXPECT_EQ(Texte("SELECT NOM FROM X_TYPES WHERE ID = 1"), U("DUPONT"));
}

TEST_P(SourceExecute, UneTableQuUnAutrePosteLitNeSeSupprimePas)
{
    Sql({"CREATE TABLE X_LUE (ID INTEGER)", "INSERT INTO X_LUE (ID) VALUES (1)"});
    auto autre = AutrePoste();
    // The open query keeps X_LUE in use on the other attachment, which is the situation the DROP
    // has to meet.
    auto q = autre->Requete(U("SELECT * FROM X_LUE"));
    ASSERT_TRUE(q->Ouvrir());
    QElapsedTimer montre;
    montre.start();
    const QString refus = RefusSource([&] { FSource->Executer(U("DROP TABLE X_LUE")); });
    EXPECT_EQ(refus.toStdString(),
              U("Execute refusé : un autre poste utilise la table X_LUE (une édition en cours) ; réessayez dans un instant").toStdString());
    // Refused without waiting for the reader: a guard.
    EXPECT_LT(montre.elapsed(), 20000);
    // The query is released before the attachment it was made from, and both before the table is
    // read again.
    q.reset();
    autre.reset();
    EXPECT_EQ(Texte("SELECT COUNT(*) FROM X_LUE"), U("1"));
}

// A TEST_P body runs only once its suite is instantiated, so the two tests above depend on this
// line.
ZOV_INSTANCIER_MODES(SourceExecute);

// ---------------------------------------------------------------------------
// Other dossiers

class SourceAutresBases : public SourceLiee {
protected:
    void SetUp() override
    {
        SourceLiee::SetUp();
        FAutre = FConfig.Libre() + U("/AUTRE.FDB");
        ASSERT_TRUE(QFile::copy(zov::test::BaseDeTest::Modele(), FAutre));
        // QFile::copy also copies the permissions; a read-only model would otherwise give a
        // database that cannot be opened for writing.
        QFile::setPermissions(FAutre, QFile::ReadOwner | QFile::WriteOwner);
        // Declares the fixture's own database under [Base] and the copy under [Dossiers] with the
        // code AUTRE, the code used below to open it.
        zov::test::ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(),
                                             U("[Base]\nChemin=%1\n[Dossiers]\nautre=AUTRE||3050|%2\n")
                                                 .arg(FBase->Chemin(), FAutre));
    }
    zov::test::ConfigDeTest FConfig;
    QString FAutre;
};

TEST_F(SourceAutresBases, UnAutreDossierSOuvreUneFoisEtNEcritPas)
{
    // Its own database, even written in uppercase, leads back to the same source and not to a
    // second one. The dossier's code, taken from the folder name, does too.
    EXPECT_EQ(FSource->SourceDe(FBase->Chemin().toUpper()).get(), FSource.get());
    const QString monCode = QFileInfo(FBase->Dossier()).fileName();
    EXPECT_EQ(FSource->SourceDe(monCode).get(), FSource.get());
    // The two lookups above cost a single scan of the dossiers between them.
    EXPECT_EQ(FSource->NbParcoursDossiers(), 1);

    const PxSourceEditions neuve = TxSourceEditions::Creer();
    const PxSource autre = neuve->SourceDe(U("AUTRE"));
    ASSERT_TRUE(autre);
    EXPECT_NE(autre.get(), neuve.get());
    // The same pointer comes back whatever the case of the code, and the scan count stays at 1: a
    // dossier is opened once per source.
    EXPECT_EQ(neuve->SourceDe(U("autre")).get(), autre.get());
    EXPECT_EQ(neuve->NbParcoursDossiers(), 1);
    // Reading there: its own rows (no client in the model).
    EXPECT_EQ(autre->OuvrirTable(U("TIERS"), QString())->Nombre(), 0);
    // The refusal concerns the database, not the table: an UPDATE of X_TYPES is accepted in the
    // source's own dossier, but here the message gives the path of the copy.
    EXPECT_EQ(RefusSource([&] { autre->Executer(U("UPDATE X_TYPES SET NOM = 'z'")); }),
              U("Execute refusé : une édition n'écrit que dans la base de son propre dossier (%1)").arg(FAutre));

    // Once unescaped, the literal is a path starting with two backslashes. It gets a message of
    // its own, apart from the one for an unknown code below.
    EXPECT_EQ(RefusSource([&] { FSource->SourceDe(U("\\\\srv\\x")); }),
              U("Une base ne s'ouvre jamais par un chemin réseau : Firebird l'ouvre par le serveur (décision 177). Donnez "
                "le chemin vu par le serveur, ou le code du dossier."));
    EXPECT_EQ(RefusSource([&] { FSource->SourceDe(U("INCONNU")); }),
              U("Base inconnue de ce poste : INCONNU (ni un dossier de la racine, ni [Base], ni [Dossiers] de "
                "ZovRivura.ini)"));
    const PxSourceEditions declaree = TxSourceEditions::Creer();
    // A base declared beforehand is found by its path without looking through the dossiers, so the
    // scan count stays at 0.
    declaree->DeclarerBase(FAutre);
    EXPECT_NE(declaree->SourceDe(FAutre), nullptr);
    EXPECT_EQ(declaree->NbParcoursDossiers(), 0);
}

} // namespace
