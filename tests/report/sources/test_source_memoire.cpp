/*
 * Tests the in-memory report source and the small SQL reader it uses, with no database. The
 * fixture fills ENTETES and LIGNES in S; the tests then open lists by query, index, link or
 * current list and read a column back with Colonne, which checks the choice of rows and their
 * order together. Requete() gives a readable account of how a list was opened, and many tests
 * compare it as text. Refusals are caught by RefusSource and compared in full.
 */
#include "report/sources/AnalyseSql.h"
#include "report/sources/SourceMemoire.h"
#include "tests/report/language/Valeurs.h"
#include "tests/report/sources/SourceDeTest.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>

using namespace zov::report;
using zov::test::RefusSource;
using zov::DateHeure;

namespace {


// A column read along the list, joined by ",".
QString Colonne(const PxListe& l, const char* champ)
{
    // Moves the list: it restarts from the first row and ends past the last. Empty values keep
    // their place, so a last row without a name shows as a trailing comma.
    QStringList r;
    for (l->Premier(); !l->Fin(); l->Suivant())
        r << l->Valeur(U(champ)).EnTexte();
    return r.join(u',');
}

class SourceMemoire : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts below are French, with a decimal comma as in "12,5" and day-first dates, so
        // the default locale is set before the tables are filled.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        auto& e = S.CreerTable(U("ENTETES"), {U("NUMERO"), U("CLIENT")});
        e.Ajouter({N(12), T("Dupont")});
        e.Ajouter({N(13), T("Martin")});
        auto& l = S.CreerTable(U("LIGNES"), {U("NUMERO"), U("ORDRE"), U("NOM"), U("PRIX"), U("LE")});
        // The rows mix awkward values: two equal prices, a price stored as the text 12,0, the same
        // date written two ways, a date that is not one, and an empty name. Changing one shifts
        // the expected strings of several tests.
        l.Ajouter({N(12), N(1), T("DUPONT"), N(12.5), T("01/02/2024")});
        l.Ajouter({N(13), N(1), T("dupuis"), N(3), T("1/2/2024")});
        l.Ajouter({N(12), N(3), T("Durand"), N(12.5), T("02/02/2024")});
        l.Ajouter({N(12), N(2), T("du"), T("12,0"), T("")});
        l.Ajouter({N(14), N(1), T(""), N(4), T("x")});
        // OuvrirLiee needs this index: NUMERO ties a line to its header, and ORDRE sorts the lines
        // within it.
        S.AjouterIndex(U("LIGNES"), U("Numéro"), {U("NUMERO"), U("ORDRE")});
    }
    TxSourceMemoire S;
};

TEST_F(SourceMemoire, RequeteParametree)
{
    const PxListe l = S.OuvrirRequeteParametree(U("select * from LIGNES where NUMERO = ? order by ORDRE desc"), {N(12)});
    EXPECT_EQ(Colonne(l, "ORDRE"), U("3,2,1"));
    EXPECT_EQ(Colonne(l, "NUMERO"), U("12,12,12"));
    // The bound value is added after the query text, so the description shows what was actually
    // asked.
    EXPECT_EQ(l->EnListeRequete()->Requete(), U("select * from LIGNES where NUMERO = ? order by ORDRE desc ; ? = 12"));
    // LIGNES has neither A nor B, yet the message is about 2 question marks for 1 value: the count
    // is checked before the fields. Without the parameter call, as in the next check, a question
    // mark is just a syntax error.
    EXPECT_EQ(RefusSource([&] { S.OuvrirRequeteParametree(U("select * from LIGNES where A = ? and B = ?"), {N(1)}); }),
              U("Requête non comprise : 2 paramètres ? pour 1 valeur — select * from LIGNES where A = ? and B = ?"));
    EXPECT_EQ(RefusSource([&] { S.OuvrirRequete(U("select * from LIGNES where NUMERO = ?")); }),
              U("Requête non comprise : valeur attendue, trouvé \"?\" — select * from LIGNES where NUMERO = ?"));
}

// LIKE ignores case, with _ for one character and % or * for any run: 'D_P*' takes DUPONT and
// dupuis but not Durand, whose third letter is r. A comparison with NULL keeps no row, whether by
// = or by <>, while a NULL inside IN leaves the other values working.
TEST_F(SourceMemoire, Conditions)
{
    // Values are compared by meaning rather than by spelling: '12,5' equals the number 12.5, 12
    // equals the stored text 12,0, and '01/02/2024' also finds 1/2/2024. A stray closing
    // parenthesis at the end is tolerated.
    const struct {
        const char* Where;
        const char* Noms;
    } cas[] = {
        {"NOM LIKE 'du%'", "DUPONT,dupuis,Durand,du"},
        {"NOM LIKE 'D_P*'", "DUPONT,dupuis"},
        {"NOM LIKE 'du'", "du"},
        {"NOM LIKE '%'", "DUPONT,dupuis,Durand,du,"},
        {"NUMERO = NULL", ""},
        {"NUMERO <> NULL", ""},
        {"ORDRE IN (NULL, 3)", "Durand"},
        {"PRIX = '12,5'", "DUPONT,Durand"},
        {"PRIX = 12", "du"},
        {"LE = '01/02/2024'", "DUPONT,dupuis"},
        {"(NUMERO = 12 AND (ORDRE <> 1))", "Durand,du"},
        {"NUMERO = 12) ", "DUPONT,Durand,du"},
        {"T.NOM = 'Durand'", "Durand"},
        {"NOM = 'l''atelier'", ""},
        {"NUMERO = -12", ""},
    };
    // The select list is not used: A and B are not fields of LIGNES, and NOM is read even though
    // it was not selected. T is the alias that the T.NOM case relies on.
    for (const auto& c : cas)
        EXPECT_EQ(Colonne(S.OuvrirRequete(U("SELECT A, B FROM LIGNES T WHERE ") + U(c.Where)), "NOM"), U(c.Noms))
            << c.Where;
}

TEST_F(SourceMemoire, RequetesNonComprises)
{
    // The field A does not exist in LIGNES, but the syntax is refused first, so each message names
    // the construct that stopped the reader. The query text ends the message, which is why it is
    // added to the expected string.
    const struct {
        const char* Sql;
        const char* Raison;
    } cas[] = {
        {"SELECT * FROM LIGNES WHERE A >= 1", "opérateur inconnu \">=\" (=, <>, IN, Like)"},
        {"SELECT * FROM LIGNES WHERE A = 1 OR B = 2", "\"OR\" inattendu"},
        {"SELECT * FROM LIGNES WHERE (A = 1", "parenthèse non fermée dans WHERE"},
        {"SELECT * FROM LIGNES WHERE A = 'x", "chaîne non fermée"},
        {"SELECT * FROM LIGNES WHERE A = 1.2.3", "valeur attendue, trouvé \"1.2.3\""},
        {"SELECT * FROM LIGNES WHERE A IN 1", "parenthèse attendue après IN"},
        {"SELECT * FROM LIGNES WHERE A IN (1", "parenthèse fermante attendue après IN"},
        {"SELECT * FROM LIGNES WHERE T. = 1", "nom de champ attendu après le point"},
        {"SELECT * FROM LIGNES ORDER NOM", "BY attendu, trouvé \"NOM\""},
        {"UPDATE LIGNES", "SELECT attendu, trouvé \"UPDATE\""},
        {"SELECT *", "FROM absent"},
        {"SELECT * FROM 12", "nom de table attendu après FROM"},
        {"SELECT * FROM base.WHERE", "nom de table attendu après le chemin de la base"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(RefusSource([&] { S.OuvrirRequete(U(c.Sql)); }),
                  U("Requête non comprise : ") + U(c.Raison) + U(" — ") + U(c.Sql))
            << c.Sql;
}

TEST_F(SourceMemoire, LectureDeRequete)
{
    // Gathers the parts the reader must step over: a file path before the table, an IN clause
    // naming another file, a prefix on the field and a final semicolon. What remains is LIGNES,
    // PRIX and two sort keys.
    TxAnalyseSql a(U("SELECT * FROM C:\\x\\base.LIGNES IN 'autre.fdb' WHERE T.PRIX = ? ORDER BY ORDRE DESC, NOM;"));
    // Values are bound before Analyser, which puts them in place of the question marks while
    // reading; the condition below already holds 3.
    a.Lier({N(3)});
    const TxRequeteSql r = a.Analyser();
    EXPECT_EQ(r.Table, U("LIGNES"));
    ASSERT_EQ(r.Conditions.size(), 1);
    EXPECT_EQ(r.Conditions[0].Champ, U("PRIX"));
    EXPECT_EQ(r.Conditions[0].Valeurs[0].Nombre, 3);
    EXPECT_EQ(r.Tri, QStringList({U("ORDRE"), U("NOM")}));
    // DESC applies to its own key alone: true for ORDRE, false for NOM.
    EXPECT_EQ(r.Descendants, QVector<bool>({true, false}));

    EXPECT_EQ(Colonne(S.OuvrirRequete(U("SELECT A FROM [lignes]")), "NOM"), U("DUPONT,dupuis,Durand,du,"));
    EXPECT_EQ(RefusSource([&] { S.OuvrirRequete(U("SELECT * FROM LIGNES ORDER BY X")); }), U("Champ X inconnu dans LIGNES"));
    EXPECT_EQ(RefusSource([&] { S.OuvrirRequete(U("SELECT * FROM LIGNES WHERE X = 1")); }), U("Champ X inconnu dans LIGNES"));
    // The unknown field X, refused on LIGNES just above, is accepted on a table without rows,
    // which simply gives an empty list.
    S.CreerTable(U("VIDE"), {U("A")});
    EXPECT_EQ(S.OuvrirRequete(U("SELECT * FROM VIDE WHERE X = 1"))->Nombre(), 0);

    // A query on a table that does not exist gives an empty list that keeps the table's name, and
    // even an undeclared field can be read from it, as text.
    const PxListe absente = S.OuvrirRequete(U("SELECT * FROM ABSENTE WHERE X = 1 ORDER BY Y"));
    EXPECT_EQ(absente->Nombre(), 0);
    EXPECT_EQ(absente->Table(), U("ABSENTE"));
    EXPECT_EQ(absente->Valeur(U("Y")).Sorte, svTexte);
}

TEST_F(SourceMemoire, JokersBornes)
{
    auto& t = S.CreerTable(U("LONG"), {U("A")});
    t.Ajouter({TxValeur::DeTexte(QString(10000, u'a'))});
    // Thirty times %a, then a b that the text does not contain. No match is possible, but trying
    // every way to share 10000 letters among thirty jokers would take practically forever.
    const QString motif = QString(QStringLiteral("%a")).repeated(30) + u'b';
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_EQ(S.OuvrirRequete(U("SELECT * FROM LONG WHERE A LIKE '") + motif + u'\'')->Nombre(), 0);
    // A guard: a recursive matcher would never end.
    EXPECT_LT(chrono.elapsed(), 20000);
    // Case is ignored for accented letters too, but the accent counts: Été fits the pattern and
    // Ete does not.
    EXPECT_TRUE(CorrespondLike(U("Été"), U("ÉT_")));
    EXPECT_FALSE(CorrespondLike(U("Ete"), U("ÉT_")));
}

TEST_F(SourceMemoire, ListesLiees)
{
    const PxListe entetes = S.OuvrirTable(U("ENTETES"), U("NUMERO"));
    // The header list is sorted and stands on its first row, number 12. The lines were added in
    // the order 1, 3, 2 and come out as 1, 2, 3 thanks to the index.
    const PxListe l = S.OuvrirLiee(U("lignes"), entetes);
    EXPECT_EQ(Colonne(l, "ORDRE"), U("1,2,3"));
    EXPECT_EQ(l->EnListeRequete()->Requete(), U("Table LIGNES de ENTETES (NUMERO = 12)"));
    entetes->Dernier();
    entetes->Suivant();
    EXPECT_EQ(S.OuvrirLiee(U("LIGNES"), entetes)->EnListeRequete()->Requete(),
              U("Table LIGNES de ENTETES (aucun enregistrement)"));
    EXPECT_EQ(S.OuvrirLiee(U("LIGNES"), nullptr)->EnListeRequete()->Requete(), U("Table LIGNES (aucune liste maître)"));
    // The link column comes from the child's index, so a table without one cannot be linked.
    EXPECT_EQ(RefusSource([&] { S.OuvrirLiee(U("ENTETES"), entetes); }), U("Liste liée impossible : ENTETES n'a pas d'index"));
    // A master without segments gives the value of the link column's name.
    const PxListe racine = S.DeclarerRacine(U("Pièce"), {U("Numero")}, {N(13)});
    EXPECT_EQ(Colonne(S.OuvrirLiee(U("LIGNES"), racine), "NOM"), U("dupuis"));
}

TEST_F(SourceMemoire, TablesOuvertes)
{
    // Sorted by NUMERO, then ORDRE: the three lines of 12, then 13, then 14, whose empty name
    // gives the final comma.
    EXPECT_EQ(Colonne(S.OuvrirTable(U("LIGNES"), U("numéro")), "NOM"), U("DUPONT,du,Durand,dupuis,"));
    // NOM is not an index but a field, and is accepted as an order too. Case is ignored and the
    // empty name comes first.
    EXPECT_EQ(Colonne(S.OuvrirTable(U("LIGNES"), U("NOM")), "NOM"), U(",du,DUPONT,dupuis,Durand"));
    EXPECT_EQ(Colonne(S.OuvrirTable(U("LIGNES"), QString()), "NOM"), U("DUPONT,dupuis,Durand,du,"));
    EXPECT_EQ(S.OuvrirTable(U("LIGNES"), U("NOM"))->EnListeRequete()->Requete(), U("Table LIGNES classée par NOM"));
    EXPECT_EQ(RefusSource([&] { S.OuvrirTable(U("LIGNES"), U("X")); }), U("Index \"X\" inconnu sur LIGNES"));
    // An unknown table is refused here, whereas a query on one gives an empty list.
    EXPECT_EQ(RefusSource([&] { S.OuvrirTable(U("X"), U("")); }), U("Table inconnue : X"));

    const PxListe f = S.OuvrirTableFiltree(U("LIGNES"), U("ORDRE"), U(" NUMERO = ? "), {N(12)});
    EXPECT_EQ(Colonne(f, "NOM"), U("DUPONT,du,Durand"));
    EXPECT_EQ(f->EnListeRequete()->Requete(), U("Table LIGNES classée par ORDRE où NUMERO = ? ; ? = 12"));
    // A blank condition without values means no filter, hence all 5 rows. A blank condition with a
    // value is refused, as that value would have no use.
    EXPECT_EQ(S.OuvrirTableFiltree(U("LIGNES"), U(""), U(" "), {})->Nombre(), 5);
    EXPECT_EQ(RefusSource([&] { S.OuvrirTableFiltree(U("LIGNES"), U(""), U(""), {N(1)}); }),
              U("Filtre de la table LIGNES : aucune condition pour 1 valeur"));
    EXPECT_EQ(RefusSource([&] { S.OuvrirTableFiltree(U("LIGNES"), U(""), U("A = 1 ORDER BY NOM"), {}); }),
              U("Filtre de la table LIGNES : une condition ne trie pas (ORDER BY), la table suit son index : A = 1 ORDER BY NOM"));
}

TEST_F(SourceMemoire, TableRemplaceeGardeSesListes)
{
    const PxListe avant = S.OuvrirTable(U("LIGNES"), U(""));
    // Replaces LIGNES, since names are compared without case. The list opened before keeps its
    // five rows and its old fields, while later openings see the new, empty table.
    S.CreerTable(U("Lignes"), {U("AUTRE")});
    EXPECT_EQ(S.Tables(), QStringList({U("ENTETES"), U("LIGNES")}));
    EXPECT_EQ(avant->Nombre(), 5);
    EXPECT_EQ(Colonne(avant, "NOM"), U("DUPONT,dupuis,Durand,du,"));
    EXPECT_EQ(S.OuvrirTable(U("LIGNES"), U(""))->Nombre(), 0);
    EXPECT_TRUE(S.Table(U("lignes")).Champs() == QStringList{U("AUTRE")});
}

TEST_F(SourceMemoire, ListeCourante)
{
    EXPECT_EQ(S.ListeCourante(U("")), nullptr);
    EXPECT_EQ(RefusSource([&] { S.ListeCouranteFiltree(U(""), U(""), {}); }), U("Aucune liste courante n'a été fournie"));
    const PxListe courante = S.OuvrirRequete(U("SELECT * FROM LIGNES ORDER BY PRIX"));
    // Changes the description of the list it receives, as the next check shows, and ListeCourante
    // without an order returns that very object, not a copy.
    S.PoserListeCourante(courante);
    EXPECT_EQ(courante->EnListeRequete()->Requete(), U("Liste courante (Table LIGNES)"));
    EXPECT_EQ(S.ListeCourante(U("")), courante);
    EXPECT_EQ(S.TableListeCourante(), U("LIGNES"));
    // The declared name, trimmed, takes precedence over the list's own table.
    S.DeclarerTableCourante(U(" PIECES "));
    EXPECT_EQ(S.TableListeCourante(), U("PIECES"));

    const PxListe triee = S.ListeCourante(U("NOM"));
    EXPECT_EQ(triee->EnListeRequete()->Requete(), U("Liste courante (Table LIGNES) classée par NOM"));
    // Filtering keeps the order of the current list, which is by PRIX: du at 12,0 comes first,
    // then DUPONT and Durand, both at 12.5, in the order they were added.
    const PxListe filtree = S.ListeCouranteFiltree(U(""), U("NUMERO = ?"), {N(12)});
    EXPECT_EQ(Colonne(filtree, "NOM"), U("du,DUPONT,Durand"));
    EXPECT_EQ(filtree->EnListeRequete()->Requete(), U("Liste courante (Table LIGNES) où NUMERO = ? ; ? = 12"));
    EXPECT_EQ(RefusSource([&] { S.ListeCouranteFiltree(U(""), U(" "), {N(1)}); }),
              U("Filtre de la liste courante : aucune condition pour 1 valeur"));

    // A root can be made the current list, but it has no query or table to read again with a
    // condition, so filtering it is refused.
    S.PoserListeCourante(S.DeclarerRacine(U("R"), {U("A")}, {}));
    EXPECT_EQ(RefusSource([&] { S.ListeCouranteFiltree(U(""), U("A = 1"), {}); }),
              U("Filtre de la liste courante : la liste courante posée ne se relit pas filtrée"));
}

TEST_F(SourceMemoire, DeclarationsEtInterfaces)
{
    // The label is found whatever the case of the names. A field or table without a label answers
    // with its own name.
    S.DeclarerNomEnClair(U("Lignes"), U("Prix"), U("Prix unitaire"));
    EXPECT_EQ(S.NomEnClair(U("LIGNES"), U("PRIX")), U("Prix unitaire"));
    EXPECT_EQ(S.NomEnClair(U("LIGNES"), U("NOM")), U("NOM"));
    EXPECT_EQ(S.NomEnClairTable(U("LIGNES")), U("LIGNES"));
    const auto champs = S.Champs(U("LIGNES"));
    ASSERT_EQ(champs.size(), 5);
    EXPECT_EQ(champs[3].NomEnClair, U("Prix unitaire"));
    EXPECT_EQ(champs[0].Sorte, scNombre);
    // LE counts as a date although two of its five rows hold an empty text and x.
    EXPECT_EQ(champs[4].Sorte, scDate);
    EXPECT_TRUE(S.Champs(U("X")).isEmpty());
    ASSERT_EQ(S.Index(U("LIGNES")).size(), 1);
    EXPECT_EQ(S.Index(U("LIGNES"))[0].Segments, QStringList({U("NUMERO"), U("ORDRE")}));

    S.DeclarerRacine(U("Société"), {U("NOM")}, {T("A")});
    // Accents and case are ignored, so this replaces the value of the root declared above, while
    // Racines() keeps the first spelling.
    S.DeclarerRacine(U("SOCIETE"), {U("NOM")}, {T("B")});
    EXPECT_EQ(S.Racines(), QStringList({U("Société")}));
    EXPECT_EQ(S.Racine(U("societe"))->Valeur(U("nom")).Texte, U("B"));
    EXPECT_EQ(S.Racine(U("autre")), nullptr);
    EXPECT_EQ(RefusSource([&] { S.DeclarerRacine(U("Société"), {}, {}); }), U("Racine Société sans champ"));
    // The refused declaration did not touch the existing root, which still gives B.
    EXPECT_EQ(S.Racine(U("societe"))->Valeur(U("nom")).Texte, U("B"));

    // Montant has a format without any declaration in this test, and the spaces around it are
    // ignored. An unknown sort gives an empty text.
    EXPECT_EQ(S.FormatParDefaut(U(" Montant ")), U("#,##0.00"));
    EXPECT_EQ(S.FormatParDefaut(U("autre")), QString());
    EXPECT_EQ(RefusSource([&] { S.DefinirFormatParDefaut(U(" "), U("0")); }), U("Format par défaut : la sorte manque"));

    EXPECT_EQ(RefusSource([&] { S.Executer(U("UPDATE X_T SET A = 1")); }), U("Execute n'est pas autorisé par cette source"));
    // Executer refuses until this flag is set. After that the statement is recorded in Executions
    // and not run, since X_T was never created.
    S.AutoriserExecute = true;
    S.Executer(U("UPDATE X_T SET A = 1"));
    EXPECT_EQ(S.Executions(), QStringList({U("UPDATE X_T SET A = 1")}));

    auto autre = std::make_shared<TxSourceMemoire>();
    // The path is trimmed when declared, then found again whatever its case.
    S.DeclarerBase(U(" /Données/Autre.FDB "), autre);
    EXPECT_EQ(S.SourceDe(U("/données/autre.fdb")), autre);
    EXPECT_EQ(RefusSource([&] { S.SourceDe(U("/x.fdb ")); }), U("base inconnue : /x.fdb"));
    EXPECT_EQ(RefusSource([&] { S.DeclarerBase(U(" "), autre); }),
              U("DeclarerBase : le chemin est vide (la base courante n'a pas à être déclarée)"));
    EXPECT_EQ(RefusSource([&] { S.DeclarerBase(U("/y.fdb"), nullptr); }), U("DeclarerBase : aucune source pour /y.fdb"));

    // The engine's handle does not own the source.
    PxSource source = S.Source();
    // A count of 0 on a pointer that is not null means nothing is owned: copies of this handle do
    // not keep S alive, so S has to outlive them.
    EXPECT_EQ(source.use_count(), 0);
    EXPECT_NE(source->EnDictionnaire(), nullptr);
    EXPECT_NE(source->EnRequeteParametree(), nullptr);
    EXPECT_NE(source->EnTableFiltree(), nullptr);
    EXPECT_NE(source->EnBases(), nullptr);
    EXPECT_NE(source->EnListeCourante(), nullptr);
    EXPECT_NE(source->EnListeCouranteFiltree(), nullptr);
    source.reset();
    EXPECT_TRUE(S.TableExiste(U("lignes")));
}

} // namespace
