/*
 * Builds dictionaries from short scripts, with no source, the fixture's source or one made in the
 * test, and compares their roots and leaves with expected text. Construire turns a script into a
 * model for ConstruireDictionnaire, while Racines and Scripts join the result with '|' so that one
 * comparison covers content, order and number. The fixture fills its source in SetUp before each
 * test body; a test that needs more declares it before the build. The suites at the end check the
 * main table found in a SELECT and the spelling of names in a script, without building a
 * dictionary.
 */
#include "report/designer/Dictionnaire.h"

#include "report/sources/SourceMemoire.h"
#include "tests/report/designer/Essai.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zov::report;

namespace {

// A root without a name leaves an empty piece, as in "FACTURES|Clients||Piece", so its place still
// shows in the comparison.
QString Racines(const TxDictionnaire& d)
{
    QStringList r;
    for (const TxRacine& x : d.Racines)
        r << x.Libelle;
    return r.join(u'|');
}

QString Scripts(const TxRacine& r)
{
    QStringList s;
    for (const TxFeuille& f : r.Feuilles)
        s << f.TexteScript;
    return s.join(u'|');
}

// The model dies on return while the tests go on reading the result, so a dictionary must hold its
// own texts and keep no pointer into the model.
TxDictionnaire Construire(const char* script, IxSource* source = nullptr, const QStringList& infos = {})
{
    TxModele m;
    m.Script = U(script);
    return ConstruireDictionnaire(&m, source, infos);
}

// CLIENTS (CODE, "Nom commercial") and FACTURES described; DefSte declared last.
class Dictionnaire : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only CLIENTS gets a plain name, so its root shows "Clients" while FACTURES shows its
        // table name. FACTURES gets columns but no row: its fields must come from the columns.
        S.CreerTable(U("CLIENTS"), {U("CODE"), U("Nom commercial")}).Ajouter({TxValeur::DeTexte(U("C1")), TxValeur::DeTexte(U("Garage"))});
        S.DeclarerNomEnClair(U("CLIENTS"), QString(), U("Clients"));
        S.CreerTable(U("FACTURES"), {U("NUMERO")});
        S.DeclarerRacine(U("Piece"), {U("NUMERO"), U("TOTAL")}, {TxValeur::DeTexte(U("F1")), TxValeur::DeNombre(12)});
        S.DeclarerRacine(U("DefSte"), {U("NOM"), U("Code postal")}, {TxValeur::DeTexte(U("Zov")), TxValeur::DeTexte(U("75000"))});
    }
    TxSourceMemoire S;
};

TEST(DictionnaireSansSource, SeulesLesInformationsGenerales)
{
    // An assignment declares no list and there is no source, so the information root stands alone.
    const TxDictionnaire d = Construire("x = 1");
    ASSERT_EQ(d.Racines.size(), 1);
    const TxRacine& r = d.Racines[0];
    EXPECT_EQ(r.Libelle, U("Informations générales"));
    EXPECT_EQ(r.Sorte, srInformations);
    QStringList noms;
    for (const TxFeuille& f : r.Feuilles)
        noms << f.Reference;
    // The order of the names is part of the expectation, and leaf 1, Page, is read by position
    // below.
    EXPECT_EQ(noms.join(u'|'), U("Titre Edition|Page|Numéro page|Total pages|Classement|Filtre|Date Edition|"
                                 "Heure Edition|Nombre exemplaires|Exemplaire courant"));
    // A leaf without prefix is written in brackets even when its name is simple; with a prefix, as
    // in C.CODE, a simple name stays bare.
    EXPECT_EQ(r.Feuilles[1].TexteScript, U("[Page]"));
    EXPECT_EQ(r.Feuilles[1].Sorte, scNombre);
    EXPECT_TRUE(r.Feuilles[1].Crochets);
}

TEST(DictionnaireSansSource, RefusSansModeleEtScriptFaux)
{
    EXPECT_EQ(zov::test::RefusReport([] { ConstruireDictionnaire(nullptr, nullptr, {}); }),
              U("Aucun modèle : le dictionnaire ne peut pas être construit"));
    // The builder refuses a faulty script and names the line; DictionnaireDeScript is the one that
    // makes do with it.
    EXPECT_EQ(zov::test::RefusReport([] { Construire("FinSi"); }), U("Ligne 1 : FinSi sans Si ouvert"));
}

TEST_F(Dictionnaire, ListeDeclareeSurUneTableDecrite)
{
    const TxDictionnaire d = Construire("C = Liste \"CLIENTS\"", &S);
    ASSERT_GE(d.Racines.size(), 1);
    const TxRacine& c = d.Racines[0];
    EXPECT_EQ(c.Sorte, srListe);
    EXPECT_EQ(c.Table, U("CLIENTS"));
    EXPECT_EQ(c.Variable, U("C"));
    EXPECT_EQ(c.Libelle, U("Clients"));
    // With a prefix, brackets depend on the name: the space in "Nom commercial" calls for them.
    // They belong to the script text only, Champ keeping the bare name.
    EXPECT_EQ(Scripts(c), U("C.CODE|C.[Nom commercial]"));
    EXPECT_FALSE(c.Feuilles[0].Crochets);
    EXPECT_TRUE(c.Feuilles[1].Crochets);
    EXPECT_EQ(c.Feuilles[1].Prefixe, U("C"));
    EXPECT_EQ(c.Feuilles[1].Champ, U("Nom commercial"));
    EXPECT_EQ(d.IndiceRacine(U("clients")), 0); // by table or label, not by variable
    EXPECT_EQ(d.IndiceRacine(U("C")), -1);
    EXPECT_EQ(d.IndiceFeuille(0, U("nom commercial")), 1);
    // A root index out of range answers -1, like a field that isn't found, instead of reading past
    // the roots.
    EXPECT_EQ(d.IndiceFeuille(7, U("CODE")), -1);
}

TEST_F(Dictionnaire, OrdreDesRacines)
{
    // A and B list the same table, differing only by case: they make one root, held by the later
    // variable B and placed after F. The count in N names no column of a table, so N gives a root
    // without label or leaves.
    const TxDictionnaire d = Construire("A = Liste \"CLIENTS\"\r\nF = Liste \"FACTURES\"\r\nB = Liste \"clients\"\r\n"
                                        "N = Liste \"select count(*) from CLIENTS\"",
                                        &S, {U("page"), U(" Agence ")});
    EXPECT_EQ(Racines(d), U("FACTURES|Clients||Définition de la société|Piece|Informations générales"));
    EXPECT_EQ(d.Racines[1].Variable, U("B"));
    EXPECT_EQ(d.Racines[2].Sorte, srSansNom);
    EXPECT_EQ(d.Racines[2].Variable, U("N"));
    EXPECT_TRUE(d.Racines[2].Feuilles.isEmpty());
    const TxRacine& defSte = d.Racines[3];
    EXPECT_EQ(defSte.Sorte, srApplication);
    // DefSte comes before Piece although it is declared last, and its leaves carry its name as
    // prefix. Those of Piece have none.
    EXPECT_EQ(Scripts(defSte), U("DefSte.NOM|DefSte.[Code postal]"));
    EXPECT_EQ(defSte.Feuilles[0].Prefixe, U("DefSte"));
    const TxRacine& piece = d.Racines[4];
    EXPECT_EQ(Scripts(piece), U("[NUMERO]|[TOTAL]"));
    // The kind follows the declared value: TOTAL holds the number 12.
    EXPECT_EQ(piece.Feuilles[1].Sorte, scNombre);
    EXPECT_TRUE(piece.Feuilles[0].Prefixe.isEmpty());
    const QVector<TxFeuille>& infos = d.Racines[5].Feuilles;
    // Ten standard names plus Agence, whose surrounding spaces are dropped, make 11.
    EXPECT_EQ(infos.size(), 11); // "page" is the standard Page
    EXPECT_EQ(infos.last().Reference, U("Agence"));
}

TEST_F(Dictionnaire, DeuxListesSansTableConnue)
{
    // Inconnue and Autre have no value in the script, so neither request yields a table. Both
    // lists share one nameless root under the later variable B, which with the information root
    // makes two.
    const TxDictionnaire d = Construire("T = \"X\" & Inconnue\r\nA = Liste \"select * from \" & T\r\n"
                                        "B = Liste \"select * from \" & Autre",
                                        nullptr);
    ASSERT_EQ(d.Racines.size(), 2);
    EXPECT_EQ(d.Racines[0].Sorte, srSansNom);
    EXPECT_EQ(d.Racines[0].Variable, U("B"));
}

TEST_F(Dictionnaire, LaMarqueDeLInconnuNestJamaisUneTable)
{
    // The character U+0001 stands for an unknown part of a text, so a name holding it must not
    // pass for a table. The four roots are the nameless one, DefSte, Piece and the information.
    const TxDictionnaire d = Construire("A = Liste \"T\x01\"\r\nB = \"L\x01\" de A", &S);
    ASSERT_EQ(d.Racines.size(), 4); // the two lists of unknown table are one root
    EXPECT_EQ(d.Racines[0].Sorte, srSansNom);
    EXPECT_EQ(d.Racines[0].Variable, U("B"));
    EXPECT_TRUE(d.Racines[0].Table.isEmpty());
}

TEST_F(Dictionnaire, RequeteComposeeAvecUneVariableConstante)
{
    // The value of T is followed through the & into the request, and the declaration counts
    // although it sits inside a Si.
    const TxDictionnaire d = Construire("T = \"FACTURES\"\r\nSi a Alors\r\n  L = Liste \"SELECT * FROM \" & T\r\nFinSi", &S);
    EXPECT_EQ(d.Racines[0].Sorte, srListe);
    EXPECT_EQ(d.Racines[0].Table, U("FACTURES"));
    EXPECT_EQ(Scripts(d.Racines[0]), U("L.NUMERO"));
}

TEST_F(Dictionnaire, ListeCouranteEtDemandes)
{
    // The script names no table for its current list, so the source must know it before the build.
    S.DeclarerTableCourante(U("FACTURES"));
    const TxDictionnaire d = Construire("Global Quand\r\nL = Liste courante\r\nForm \"T\"\r\n"
                                        "  demander \"Date\", Quand, DATE\r\n  demander \"Nom\", Qui, TEXTE\r\nFinForm",
                                        &S);
    EXPECT_EQ(d.Racines[0].Table, U("FACTURES"));
    const TxRacine& infos = d.Racines.last();
    // The information root comes last, hence its index, the number of roots less one.
    const int32_t quand = d.IndiceFeuille(int32_t(d.Racines.size()) - 1, U("Quand"));
    ASSERT_GE(quand, 0);
    EXPECT_EQ(infos.Feuilles[quand].Sorte, scDate);
    // Ten standard names plus Quand and Qui: Quand, both Global and asked for, counts once and
    // takes its kind from the DATE of its question.
    EXPECT_EQ(infos.Feuilles.size(), 12);
    EXPECT_EQ(infos.Feuilles.last().Sorte, scTexte);
}

TEST(DictionnaireImages, UnChampDontLesOctetsSontUneImage)
{
    QTemporaryDir dossier;
    QFile f(dossier.filePath(U("logo.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These eight bytes are the PNG signature with no picture behind it, so the field must be
    // taken for an image without being decoded. The file is closed before the build so that the
    // bytes are on disk.
    f.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    f.close();
    TxSourceMemoire s;
    s.DeclarerRacine(U("Marque"), {U("LOGO"), U("NOM")}, {TxValeur::DeTexte(U("fichier:logo.png")), TxValeur::DeTexte(U("Zov"))},
                     dossier.path());
    const TxDictionnaire d = Construire("x = 1", &s);
    ASSERT_EQ(d.Racines.size(), 2);
    EXPECT_EQ(d.Racines[0].Feuilles[0].Sorte, scImage);
    EXPECT_EQ(d.Racines[0].Feuilles[1].Sorte, scTexte);
}

// An empty Table means that no table may be drawn from the request.
struct CasTable {
    const char* Sql;
    const char* Table;
};

class TablePrincipale : public ::testing::TestWithParam<CasTable> {};

TEST_P(TablePrincipale, DuSelect)
{
    EXPECT_EQ(TablePrincipaleRequete(U(GetParam().Sql)), U(GetParam().Table)) << GetParam().Sql;
}

// The last selected column decides: c.NOM picks CLIENTS through its alias in the first case,
// f.NUMERO picks FACTURES in the second. A lone COUNT(*) has no such column and gives nothing.
// FROMAGE must not be read as the keyword FROM.
INSTANTIATE_TEST_SUITE_P(
    Cas, TablePrincipale,
    ::testing::Values(CasTable{"SELECT f.NUMERO, c.NOM FROM FACTURES f JOIN CLIENTS c ON c.ID = f.ID_CLIENT", "CLIENTS"},
                      CasTable{"select c.NOM, f.NUMERO from FACTURES as f\r\nleft join CLIENTS c on c.ID = f.ID", "FACTURES"},
                      CasTable{"SELECT * FROM FACTURES WHERE ID = ?", "FACTURES"},
                      CasTable{"SELECT COUNT(*) FROM CLIENTS", ""},
                      CasTable{"SELECT COUNT(*), NOM FROM [CLIENTS] ORDER BY NOM", "CLIENTS"},
                      CasTable{"SELECT DISTINCT x.CODE FROM A, B x", "B"},
                      CasTable{"SELECT * FROM \x01", ""},
                      CasTable{"UPDATE T SET A = 1", ""},
                      CasTable{"SELECT a FROMAGE", ""}));

TEST(NomsDeScript, SimplesOuEntreCrochets)
{
    // Accented letters, digits and underscores need no brackets; a space does.
    EXPECT_EQ(NomScript(U("Pièce_2")), U("Pièce_2"));
    EXPECT_EQ(NomScript(U("Nom commercial")), U("[Nom commercial]"));
    EXPECT_FALSE(EstNomSimple(QString()));
}

} // namespace
