/*
 * Feeds short scripts and formulas to the report language's parser and checks what comes out:
 * exact error messages, trees printed back as text, node kinds, and the lists of arrays, globals
 * and data lists a script keeps. Refused scripts go through ErreurScript; formulas go through
 * Arbre, which takes the single expression found by Expression and prints it with explicit
 * brackets. Each test parses its own texts, so their order does not matter, but the fixture is
 * found through the ZOV_RACINE environment variable. The last tests compare character addresses
 * and hashes, to check that names share their storage.
 */
#include "report/language/Analyse.h"
#include "report/language/TextesPartages.h"

#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace zov::report;
using zov::test::Refus;

namespace {

// The text of the ExReport that parsing raises, as Refus hands it back, line prefix included.
QString ErreurScript(const QString& texte) { return Refus<ExReport>([&] { AnalyserScript(texte); }); }

// The one expression of a formula written as a single expression statement.
const TxExpr* Expression(const TxScript& s)
{
    // The kind is checked before the cast, and null covers no statement, several statements or
    // another kind. The pointer returned belongs to the script, which the caller must keep alive
    // while it reads the tree.
    if (s.Instructions.size() != 1 || !EstInstrExpression(s.Instructions[0]->Sorte()))
        return nullptr;
    return static_cast<const TxInstrExpression*>(s.Instructions[0].get())->Expr.get();
}

QString Arbre(const QString& formule)
{
    const auto s = AnalyserFormule(formule);
    const TxExpr* e = Expression(*s);
    // The marker matches no expected tree, so a formula read as something else fails with a
    // readable text instead of a null pointer.
    return e ? TexteExpression(e) : QStringLiteral("<pas une expression>");
}

QString Fixture(const char* nom)
{
    QFile f(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tests/report/fixtures/") + QLatin1String(nom));
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
    // missing file is therefore reported here and the test goes on with an empty text.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return QString::fromUtf8(f.readAll());
}

// Collects the kinds of a list of statements and, by recursion, of the bodies nested in them. A
// new statement that holds a body needs its own case here: the default branch does not descend,
// and kinds found only inside that body would look absent to ScriptComplet.
void Sortes(const TxListeInstr& liste, std::set<TxSorteNoeud>& vues)
{
    for (const auto& i : liste) {
        vues.insert(i->Sorte());
        switch (i->Sorte()) {
        case snInstrSi: {
            const auto* si = static_cast<const TxInstrSi*>(i.get());
            Sortes(si->Alors, vues);
            Sortes(si->Sinon, vues);
            break;
        }
        // Both loops are read through TxInstrPourChaque, which holds only as long as
        // TxInstrPourIndice derives from it.
        case snPourChaque:
        case snPourIndice:
            Sortes(static_cast<const TxInstrPourChaque*>(i.get())->Corps, vues);
            break;
        case snFaire:
            Sortes(static_cast<const TxInstrFaire*>(i.get())->Corps, vues);
            break;
        case snSelon: {
            const auto* s = static_cast<const TxInstrSelon*>(i.get());
            for (const auto& c : s->Cas)
                Sortes(c->Corps, vues);
            // The default branch is a list of its own, outside Cas.
            Sortes(s->Sinon, vues);
            break;
        }
        default:
            break;
        }
    }
}

TEST(Analyse, Erreurs)
{
    // Names are quoted as the script writes them, although they match without regard to case:
    // clients.Filtre keeps its small c in the message, yet the hint finds the list c declared on
    // the table Clients. Counts agree in number too: two ? for one value read "2 paramètres ? pour
    // 1 valeur".
    const struct {
        const char* Texte;
        const char* Message;
    } cas[] = {
        {"Si a = 1 alors\n  x = 2\n\n", "Ligne 1 : FinSi attendu pour le Si de la ligne 1"},
        {"x = 1\nFinSi", "Ligne 2 : FinSi sans Si ouvert"},
        {"Pour Chaque Clients\n  x = 1", "Ligne 1 : Boucler attendu pour le Pour Chaque de la ligne 1"},
        {"Pour Chaque Clients\n  x = 1\nFinSi", "Ligne 3 : Boucler attendu pour le Pour Chaque de la ligne 1, trouvé : FinSi"},
        {"x = 0\nFaire\n  x = 1", "Ligne 2 : Boucler attendu pour le Faire de la ligne 2"},
        {"Var t : Nombre(3..1)", "Ligne 1 : bornes inversées : (3..1), la première doit être la plus petite"},
        {"Var x : Entier", "Ligne 1 : type inconnu : Entier (Nombre, Texte, Table, RefChamp ou Date attendu)"},
        {"Var a : b = 1", "Ligne 1 : type inconnu : b (Nombre, Texte, Table, RefChamp ou Date attendu)"},
        {"Var t : Nombre(n..3)", "Ligne 1 : borne basse d'un tableau : une expression constante est attendue, trouvé : n"},
        {"Var t : Nombre(1..n + 1)", "Ligne 1 : borne haute d'un tableau : une expression constante est attendue, trouvé : n"},
        {"Var t : Nombre(1..(n + 1))", "Ligne 1 : borne haute d'un tableau : une expression constante est attendue, trouvé : (n + 1)"},
        {"Var : Texte", "Ligne 1 : nom de variable attendu après Var, trouvé : \":\""},
        {"L = Liste \"select * from T where A = ? and B = ?\", 1", "Ligne 1 : la requête de L a 2 paramètres ? pour 1 valeur"},
        {"L = Liste \"T\", 1", "Ligne 1 : Liste \"T\" : des valeurs ne vont qu'avec une requête Select à paramètres ?"},
        {"L = Liste \"T\" dans \"b\", 1",
         "Ligne 1 : Liste L : dans se place en fin de déclaration, après les valeurs des ? et classée par, et une seule fois"},
        {"c = Liste courante dans \"b\"",
         "Ligne 1 : Liste c : dans ne va pas avec la liste courante, qui est celle de l'écran appelant ; sur une autre base, écrire "
         "Liste \"Table\" dans chemin"},
        {"L = \"T\" dans \"b\"", "Ligne 1 : L = \"T\" dans ... : une liste sur une autre base s'écrit L = Liste \"T\" dans chemin"},
        {"LitSuivant Clients, 1", "Ligne 1 : cette lecture ne prend pas de clé"},
        {"Selon x\nsi : 1\n  y = 1\nSinon :\n  y = 2\nSinon :\n  y = 3\nFin Selon", "Ligne 6 : un seul Sinon : par Selon (Selon de la ligne 1)"},
        {"Selon x\nSinon :\n  y = 2\nsi : 1\nFinSelon", "Ligne 4 : si : après Sinon : dans le Selon de la ligne 1"},
        {"Selon x\n  y = 1\nFinSelon", "Ligne 2 : si : attendu, trouvé : y"},
        {"Selon x\nsi : 1\n  Si a alors\n    y = 1\nSinon :\n  y = 2\nFinSelon",
         "Ligne 5 : FinSi attendu pour le Si de la ligne 3, trouvé : Sinon"},
        {"Selon x\nsi : 1\n  y = 1", "Ligne 1 : Fin Selon attendu pour le Selon de la ligne 1"},
        {"Execute \"delete from X_T\" dans",
         "Ligne 1 : Execute dans : le chemin de la base est attendu (une chaîne vide \"\" désigne la base courante)"},
        {"Execute \"x\" dans \"a\" dans \"b\"", "Ligne 1 : Execute : dans se place en fin, une seule fois"},
        {"Clients.Filtre = \"A = 1\"",
         "Ligne 1 : Clients.Filtre : Clients n'est pas une liste déclarée plus haut par Liste ou ListeParam ; un filtre ne se pose que "
         "sur une liste du script"},
        {"c = Liste \"Clients\"\nclients.Filtre = \"A = 1\"",
         "Ligne 2 : clients.Filtre : clients n'est pas une liste déclarée plus haut par Liste ou ListeParam ; un filtre ne se pose que "
         "sur une liste du script ; la liste c est déclarée sur la table Clients : écrire c.Filtre"},
        {"c = Liste \"T\"\nc.Filtre = \"A = ?\"", "Ligne 2 : le filtre de c a 1 paramètre ? pour 0 valeur"},
        {"c = Liste \"T\"\nc.Filtre =", "Ligne 2 : c.Filtre = : une condition est attendue (une chaîne vide \"\" retire le filtre)"},
        {"x = Si a alors 1", "Ligne 1 : sinon attendu, trouvé : fin de ligne"},
        {"Si x alors y : z", "Ligne 1 : « : » après l'instruction d'un Si sur une ligne, qui n'en garde qu'une : écrivez Si … alors, puis les "
                             "instructions, puis FinSi"},
        {"Si x alors FinSi", "Ligne 1 : FinSi sans Si ouvert"},
        {"Sinon", "Ligne 1 : Sinon sans Si ouvert"},
        {"\nBoucler", "Ligne 2 : Boucler sans boucle ouverte"},
        {"si : 1", "Ligne 1 : si : sans Selon ouvert"},
        {"Fin Selon", "Ligne 1 : Fin Selon sans Selon ouvert"},
        {"FinForm", "Ligne 1 : FinForm sans Form ouvert"},
        {"demander \"a\", b, TEXTE", "Ligne 1 : demander hors d'un Form ... Finform"},
        {"Form\n  demander \"D\", d, DATE, PLUSIEURS\nFinForm", "Ligne 2 : PLUSIEURS n'est admis qu'après un texte ou une vue (@Vue), pas après DATE"},
        {"Form\n  demander \"D\", d, NOMBRE\nFinForm", "Ligne 2 : type de demande inconnu : NOMBRE (Text, TEXTE, TXT, MULTI, DATE ou @Vue attendu)"},
        {"Form \"t\"\n  demander \"D\", d, DATE", "Ligne 1 : FinForm attendu pour le Form de la ligne 1"},
        {"Var t : Nombre(1..3)\nx = t(1, 2)", "Ligne 2 : le tableau t prend un seul indice : t(i)"},
        {"Var t : Nombre(1..3)\nt(1, 2) = 5", "Ligne 2 : le tableau t prend un seul indice : t(i) = valeur"},
        {"x = Client.\n", "Ligne 1 : nom de champ attendu après \"Client.\""},
        {"x = Client.+-1", "Ligne 1 : expression attendue après \"Client.+\""},
        {"f(1,)", "Ligne 1 : expression attendue, trouvé : )"},
        {"x = (1 + 2", "Ligne 1 : parenthèse fermante attendue, trouvé : fin de ligne"},
        {"Imprimer \",\"", "Ligne 1 : nom de bloc vide dans \",\""},
        {"Imprimer \"  \"", "Ligne 1 : Imprimer : nom de bloc vide"},
        {"Imprimer \"...\"", "Ligne 1 : Imprimer \"...\" : aucun bloc nommé"},
        {"Imprimer \"A...(B)\"", "Ligne 1 : bloc entre parenthèses inattendu : (B)"},
        {"PageDef \"(A)\"", "Ligne 1 : bloc entre parenthèses inattendu : (A)"},
        {"PageDef A", "Ligne 1 : PageDef attend une chaîne \"Haut...Bas\""},
        {"ModifBloc \"A\"", "Ligne 1 : ModifBloc attend un bloc et des attributs séparés par une virgule"},
        {"Pour Chaque i Entre et 3\nBoucler", "Ligne 1 : Pour Chaque i Entre : borne de début attendue, trouvé : et"},
        {"Pour Chaque i Entre 1 a 3\nBoucler", "Ligne 1 : Pour Chaque i Entre : et attendu entre les deux bornes, trouvé : a"},
        {"Pour i", "Ligne 1 : Chaque attendu, trouvé : i"},
        {"x = 1 2", "Ligne 1 : fin d'instruction attendue, trouvé : 2"},
        {")", "Ligne 1 : instruction attendue, trouvé : )"},
        {"x = \"a", "Ligne 1 : guillemet fermant manquant"},
    };
    // EXPECT lets the remaining rows run after a failure, and the script is printed to tell which
    // row it was.
    for (const auto& c : cas)
        EXPECT_EQ(ErreurScript(U(c.Texte)), U(c.Message)) << c.Texte;
}

TEST(Analyse, BorneNonEntiere)
{
    const QString m = ErreurScript(QStringLiteral("Var t : Nombre(1.5..3)"));
    // Only the two ends of the message are compared, around the decimal separator of 1.5, so the
    // test does not depend on how that separator is written.
    EXPECT_TRUE(m.startsWith(U("Ligne 1 : borne basse d'un tableau : 1"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(U("5 n'est pas un entier"))) << m.toStdString();
}

// A formula cannot see the lists of the script: a filter there is a comparison.
TEST(Analyse, FiltreDansUneFormule)
{
    // The first Clients.Filtre row of Erreurs refuses this same text in a script; here the result
    // is an ordinary comparison node.
    EXPECT_EQ(Arbre(QStringLiteral("Clients.Filtre = \"A = 1\"")), QStringLiteral("(Clients.Filtre = \"A = 1\")"));
}

// The rows fix the precedence, from loosest to tightest: ou, et, non, comparisons, &, + and -,
// then * / %, then ^, then the unary minus. Operators of one level group to the left, as a - b - c
// does, except ^, which groups to the right: 2 ^ 3 ^ 2 is 2 ^ 9.
TEST(Analyse, Expressions)
{
    // Brackets make = a comparison wherever it stands; at the head of a script statement, a name
    // followed by = is an assignment, as Declarations shows.
    const struct {
        const char* Formule;
        const char* Arbre;
    } cas[] = {
        {"-(a + 1) * 2", "((- (a + 1)) * 2)"},
        {"non a = b", "(non (a = b))"},
        {"a ou b et c", "(a ou (b et c))"},
        {"a & b + c", "(a & (b + c))"},
        {"(a = b & c)", "(a = (b & c))"},
        {"1 + 2 * 3", "(1 + (2 * 3))"},
        {"2 ^ 3 ^ 2", "(2 ^ (3 ^ 2))"},
        {"-2 ^ 2", "(-2 ^ 2)"},
        {"(a = b = c)", "((a = b) = c)"},
        {"a - b - c", "((a - b) - c)"},
        {"10 % 3 / 2", "((10 % 3) / 2)"},
        {"a * b + c * d - e", "(((a * b) + (c * d)) - e)"},
        {"(a = b + c * d & e)", "(a = ((b + (c * d)) & e))"},
        {"a ou b ou c et d", "((a ou b) ou (c et d))"},
        {"non a et b ou c", "(((non a) et b) ou c)"},
        {"(a = b ou c + d et non e < f)", "((a = b) ou ((c + d) et (non (e < f))))"},
        {"x et non a = b ou -c ^ 2 > 1", "((x et (non (a = b))) ou (((- c) ^ 2) > 1))"},
        {"a * -b - c & d", "(((a * (- b)) - c) & d)"},
        {"a < b et c + 1 > d", "((a < b) et ((c + 1) > d))"},
        {"a & b = c ^ 2 * d", "((a & b) = ((c ^ 2) * d))"},
        {"A ET B", "(A et B)"},
        {"a Et b", "(a et b)"},
        {"a comme \"x*\"", "(a Comme \"x*\")"},
        {"a COMME \"x*\"", "(a Comme \"x*\")"},
        {"NON a", "(non a)"},
        {"a OÙ b ÉT c", "(a ou (b et c))"},
        {"(x = SÍ a ALORS 1 SINON 2)", "(x = (Si a alors 1 sinon 2))"},
        {"Œuvre ou Œt", "(Œuvre ou Œt)"},
        {"non non a", "(non (non a))"},
        {"non", "non"},
        {"-5", "-5"},
        {"-x", "(- x)"},
        {"-\"t\"", "(- \"t\")"},
        {"+x", "x"},
        {"12.5", "12.5"},
        {"Client.Nom", "Client.Nom"},
        {"[Client].[Nom complet]", "Client.Nom complet"},
        {"Client.+(nom & i)", "Client.+(nom & i)"},
        {"[Nom client]", "[Nom client]"},
        {"Maintenant", "Maintenant"},
        {"maintenant()", "maintenant()"},
        {"[Maintenant]", "[Maintenant]"},
        {"f(1, \"a\", g())", "f(1, \"a\", g())"},
        {"(x = Si a alors 1 sinon 2)", "(x = (Si a alors 1 sinon 2))"},
        {"Si a alors f(1) Sinon f(2)", "(Si a alors f(1) sinon f(2))"},
        {"Affiche \"a\" & b", "(\"a\" & b)"},
    };
    // Some rows check what the tree keeps of the writing. A minus before a number is folded into
    // the constant (-5) but stays a node before a name, (- x); a leading plus vanishes. A single
    // bracketed name is printed with its brackets, a bracketed field without them. OÙ and ÉT are
    // the operators ou and et, whereas Œt stays a name.
    for (const auto& c : cas)
        EXPECT_EQ(Arbre(U(c.Formule)), U(c.Arbre)) << c.Formule;
}

TEST(Analyse, NoeudsDesExpressions)
{
    // -2 ^ 2 squares the constant -2.
    auto s = AnalyserFormule(QStringLiteral("-2 ^ 2"));
    const auto* p = static_cast<const TxExprBinaire*>(Expression(*s));
    // ASSERT, because the fields read next exist only on a binary node; with another kind the cast
    // above would be wrong.
    ASSERT_EQ(p->Sorte(), snBinaire);
    EXPECT_EQ(p->Operateur, opPuissance);
    ASSERT_EQ(p->Gauche->Sorte(), snConstante);
    // The sign belongs to the constant, so the formula is worth (-2) ^ 2 = 4 and not -4.
    EXPECT_EQ(static_cast<const TxExprConstante*>(p->Gauche.get())->Valeur.Nombre, -2);

    s = AnalyserFormule(QStringLiteral("_finlignes + maintenant() + Heure"));
    // The sum groups to the left: somme->Gauche holds _finlignes + maintenant(), and somme->Droite
    // holds Heure.
    const auto* somme = static_cast<const TxExprBinaire*>(Expression(*s));
    const auto* gauche = static_cast<const TxExprBinaire*>(somme->Gauche.get());
    const auto* fin = static_cast<const TxExprAppel*>(gauche->Gauche.get());
    const auto* maintenant = static_cast<const TxExprAppel*>(gauche->Droite.get());
    const auto* heure = static_cast<const TxExprAppel*>(somme->Droite.get());
    ASSERT_EQ(fin->Sorte(), snAppel);
    // These names are calls even when written bare. Parentheses records how they were written,
    // which lets TexteExpression give back Maintenant and maintenant() as they stood.
    EXPECT_FALSE(fin->Parentheses);
    ASSERT_EQ(maintenant->Sorte(), snAppel);
    EXPECT_TRUE(maintenant->Parentheses);
    EXPECT_TRUE(maintenant->Arguments.empty());
    ASSERT_EQ(heure->Sorte(), snAppel);
    EXPECT_FALSE(heure->Parentheses);
}

TEST(Analyse, ParentheseFermeeDevantAlors)
{
    const auto s = AnalyserScript(QStringLiteral("x = 0\nSi (a = 1 alors 2 sinon 3"));
    // The bracket opened before the condition is closed just ahead of alors, so the condition is
    // (a = 1) alone. The script is accepted and the repair is reported as a warning, with the line
    // it happened on.
    EXPECT_EQ(s->Avertissements, QStringList{U("ligne 2 : parenthèse fermée implicitement devant Alors")});
    ASSERT_EQ(s->Instructions.size(), 2u);
    const auto* e = static_cast<const TxInstrExpression*>(s->Instructions[1].get());
    // On one line, a Si whose two branches are expressions becomes an expression statement holding
    // an snSi node, not an snInstrSi. Code that looks for conditions has to expect both forms.
    ASSERT_EQ(e->Sorte(), snExpression);
    ASSERT_EQ(e->Expr->Sorte(), snSi);
    EXPECT_EQ(TexteExpression(e->Expr.get()), QStringLiteral("(Si (a = 1) alors 2 sinon 3)"));
}

TEST(Analyse, SiSurUneLigne)
{
    // One branch only, or a statement that is no expression: stays a Si.
    for (const char* texte : {"Si a = 1 alors x = 2", "Si a alors Voir 1 Sinon Voir 2", "Si a alors f(1)"}) {
        const auto s = AnalyserScript(U(texte));
        // The size is asserted before Instructions[0] is read, since an empty list would have no
        // first element.
        ASSERT_EQ(s->Instructions.size(), 1u) << texte;
        EXPECT_EQ(s->Instructions[0]->Sorte(), snInstrSi) << texte;
        EXPECT_EQ(static_cast<const TxInstrSi*>(s->Instructions[0].get())->Alors.size(), 1u) << texte;
    }
    // A block opens after alors followed by a comment.
    const auto s = AnalyserScript(QStringLiteral("SI x ALORS ' note\n  y = 1\nsinon\n  y = 2\nfinsi"));
    const auto* si = static_cast<const TxInstrSi*>(s->Instructions[0].get());
    ASSERT_EQ(si->Sorte(), snInstrSi);
    // One statement on each side shows that the note after ALORS ended the line and was not taken
    // for a statement, and that sinon switched branches.
    EXPECT_EQ(si->Alors.size(), 1u);
    EXPECT_EQ(si->Sinon.size(), 1u);
}

TEST(Analyse, Declarations)
{
    auto s = AnalyserScript(QStringLiteral("Var t : Nombre(2*3..10)\nGlobal Var g : Nombre\nGlobal a, b\nVar u, [v w] : Texte(-2..-2)"));
    ASSERT_EQ(s->Tableaux.size(), 3);
    EXPECT_EQ(s->Tableaux[0].Nom, QStringLiteral("t"));
    // Bounds are computed while parsing: 2*3 is stored as 6.
    EXPECT_EQ(s->Tableaux[0].BorneBasse, 6);
    EXPECT_EQ(s->Tableaux[0].BorneHaute, 10);
    EXPECT_FALSE(s->Tableaux[0].EstGlobal);
    EXPECT_EQ(s->Tableaux[2].Nom, QStringLiteral("v w"));
    // Equal bounds are accepted and give an array of one element; Erreurs shows that 3..1 is
    // refused.
    EXPECT_EQ(s->Tableaux[2].BorneBasse, -2);
    EXPECT_EQ(s->Tableaux[2].Ligne, 4);
    // Names from Global Var and from a bare Global end up in one list, in the order of the text.
    EXPECT_EQ(s->Globales, (QStringList{"g", "a", "b"}));
    const auto* g = static_cast<const TxInstrDeclaration*>(s->Instructions[1].get());
    EXPECT_TRUE(g->EstGlobal);
    EXPECT_EQ(g->TypeDeclare, tdNombre);
    EXPECT_FALSE(g->EstTableau);
    // Global a, b makes one statement of its own kind, while Global Var g above is a declaration
    // with EstGlobal set.
    EXPECT_EQ(s->Instructions[2]->Sorte(), snGlobal);

    // Var = 2, Form = 3 and Affiche = 1 are assignments; an array used above
    // its declaration is a comparison.
    s = AnalyserScript(QStringLiteral("Var = 2\nForm = 3\nAffiche = 1\nt(1) = 2\nVar t : Nombre(1..3)\nt(1) = 2"));
    for (int i : {0, 1, 2})
        EXPECT_EQ(s->Instructions[i]->Sorte(), snAffectation) << i;
    // The meaning depends on position: t(1) = 2 is read as a call compared with 2 here, and as an
    // indexed assignment at index 5, once Var t has been met at index 4.
    EXPECT_EQ(s->Instructions[3]->Sorte(), snExpression);
    EXPECT_EQ(s->Instructions[5]->Sorte(), snAffectationIndicee);
}

TEST(Analyse, Listes)
{
    const auto s = AnalyserScript(U("a = Liste \"T\" classée par \"IDX\"\n"
                                    "b = \"T\" classee par \"IDX\"\n"
                                    "c = Liste \"L\" de a\n"
                                    "d = Liste courante classée par \"N\"\n"
                                    "e = Liste \"select * from T where X = '?'\"\n"
                                    "f = ListeParam \"select * from \" & t & \" where A = ?\"\n"
                                    "g = Liste \"  SELECT 1 from T where A = ?\", 1 dans \"autre.fdb\"\n"
                                    "c.Filtre = \"\"\n"));
    // Table is filled only when the source is a plain table name. It stays empty for the current
    // list and for queries, which are recognised by their leading select whatever its case and the
    // spaces before it, as in g. The quoted '?' of e is not a parameter: counted as one, it would
    // lack a value and the script would be refused.
    const struct {
        const char* Variable;
        const char* Table;
        TxSorteListe Sorte;
    } attendu[] = {{"a", "T", slTable},  {"b", "T", slTable},     {"c", "L", slLiee},    {"d", "", slCourante},
                   {"e", "", slRequete}, {"f", "", slRequete},    {"g", "", slRequete}};
    // Seven declarations for eight statements: c.Filtre acts on a list and declares none. ASSERT
    // protects the indexing in the loop below.
    ASSERT_EQ(s->ListesDeclarees.size(), qsizetype(std::size(attendu)));
    for (size_t i = 0; i < std::size(attendu); ++i) {
        EXPECT_EQ(s->ListesDeclarees[i].Variable, U(attendu[i].Variable));
        EXPECT_EQ(s->ListesDeclarees[i].Table, U(attendu[i].Table)) << i;
        EXPECT_EQ(s->ListesDeclarees[i].Sorte, attendu[i].Sorte) << i;
    }
    // The cast is unchecked, so it may be used only on indexes that hold list declarations, 0 to 6
    // here.
    const auto liste = [&](int i) { return static_cast<const TxInstrListe*>(s->Instructions[i].get()); };
    // b is written without the word Liste, yet classee par after a text makes it a list
    // declaration with an index.
    EXPECT_EQ(liste(1)->Index, QStringLiteral("IDX"));
    EXPECT_EQ(liste(2)->De, QStringLiteral("a"));
    // The current list has no source expression, so readers of Source must allow for null.
    EXPECT_EQ(liste(3)->Source, nullptr);
    EXPECT_TRUE(liste(5)->EstListeParam);
    // f has a ? and no value and is still accepted: ListeParam does not ask for values in the
    // declaration, unlike Liste.
    EXPECT_TRUE(liste(5)->Valeurs.empty());
    // The 1 after the query is the value of its ?; dans ends the values and its path goes to Base.
    EXPECT_EQ(liste(6)->Valeurs.size(), 1u);
    EXPECT_NE(liste(6)->Base, nullptr);
    // Accepted because c was declared above; the empty text is the form that removes a filter.
    EXPECT_EQ(s->Instructions[7]->Sorte(), snFiltre);
}

TEST(Analyse, StructuresEtSorties)
{
    const auto s = AnalyserScript(U("Imprimer \"A, (B)\"\n"
                                    "Imprimer \"E1, (E2)...F1\"\n"
                                    "Pour Chaque i Entre 1 = 1 et n + 1 : x = i : Boucler\n"
                                    "Selon x\n  si : 1, 2 : y = 1\n  Sinon :\nFinSelon\n"
                                    "Lit(Clients, code, 2)\n"
                                    "Form \"Titre\"\n demander \"A\", a, @Vue, PLUSIEURS\n demander \"B\", A, TEXTE, 5, Rech\nFin Form\n"
                                    "NoCopyRight\nNoCopyRight + 1\n"));
    // Parentheses around a block set Reserve and are dropped from the stored name: (B) becomes B.
    const auto* i1 = static_cast<const TxInstrImprimer*>(s->Instructions[0].get());
    ASSERT_EQ(i1->Blocs.size(), 2);
    EXPECT_FALSE(i1->Blocs[0].Reserve);
    EXPECT_EQ(i1->Blocs[1].Nom, QStringLiteral("B"));
    EXPECT_TRUE(i1->Blocs[1].Reserve);
    // The three dots make a pair: names on their left go to Debuts, those on their right to Fins,
    // and Blocs stays empty. Code that reads Blocs must therefore look at EstPaire first.
    const auto* i2 = static_cast<const TxInstrImprimer*>(s->Instructions[1].get());
    EXPECT_TRUE(i2->EstPaire);
    EXPECT_TRUE(i2->Blocs.isEmpty());
    EXPECT_EQ(i2->Debuts.size(), 2);
    EXPECT_EQ(i2->Fins, QStringList{"F1"});
    const auto* pour = static_cast<const TxInstrPourIndice*>(s->Instructions[2].get());
    ASSERT_EQ(pour->Sorte(), snPourIndice);
    // Between two bounds, et is the separator and not the logical operator, so 1 = 1 et n + 1
    // splits into (1 = 1) and (n + 1).
    EXPECT_EQ(TexteExpression(pour->Debut.get()), QStringLiteral("(1 = 1)"));
    EXPECT_EQ(TexteExpression(pour->Fin.get()), QStringLiteral("(n + 1)"));
    // The colons separate statements, so the loop opens, runs x = i and closes on a single line.
    EXPECT_EQ(pour->Corps.size(), 1u);
    const auto* selon = static_cast<const TxInstrSelon*>(s->Instructions[3].get());
    ASSERT_EQ(selon->Cas.size(), 1u);
    // The comma separates two values of one case; the colon after them begins its body.
    EXPECT_EQ(selon->Cas[0]->Valeurs.size(), 2u);
    EXPECT_EQ(selon->Cas[0]->Corps.size(), 1u);
    // An empty Sinon : is allowed and leaves the same empty list as a Selon that has none.
    EXPECT_TRUE(selon->Sinon.empty());
    const auto* lit = static_cast<const TxInstrLecture*>(s->Instructions[4].get());
    EXPECT_EQ(lit->Liste, QStringLiteral("Clients"));
    // The first argument of Lit names the list; code and 2 are the keys.
    EXPECT_EQ(lit->Cles.size(), 2u);
    const auto* form = static_cast<const TxInstrForm*>(s->Instructions[5].get());
    ASSERT_EQ(form->Demandes.size(), 2);
    // The view after @ is stored in Recherche without its sign. The second request fills the same
    // field from its last argument, Rech.
    EXPECT_EQ(form->Demandes[0].Recherche, QStringLiteral("Vue"));
    EXPECT_TRUE(form->Demandes[0].Plusieurs);
    EXPECT_EQ(form->Demandes[1].Longueur, 5);
    EXPECT_EQ(form->Demandes[1].Recherche, QStringLiteral("Rech"));
    // a and A are the same name, and the spelling met first is kept.
    EXPECT_EQ(s->Demandes, QStringList{"a"}); // the same variable asked twice
    // Alone on its line the word is a directive; followed by + 1 it begins an ordinary expression.
    EXPECT_EQ(s->Instructions[6]->Sorte(), snDirective);
    EXPECT_EQ(s->Instructions[7]->Sorte(), snExpression);
}

// The fixture uses every statement form of the language.
TEST(Analyse, ScriptComplet)
{
    const auto s = AnalyserScript(Fixture("complet.script"));
    std::set<TxSorteNoeud> vues;
    Sortes(s->Instructions, vues);
    // The loop relies on the statement kinds being consecutive from snAffectation to snExecute. A
    // kind added between them makes this test fail until the fixture uses it, at whatever depth.
    for (int k = snAffectation; k <= snExecute; ++k)
        EXPECT_TRUE(vues.count(TxSorteNoeud(k))) << "sorte " << k;
    EXPECT_TRUE(s->Avertissements.isEmpty());
    // Parsing it in CR LF gives the same lines.
    QString crlf = Fixture("complet.script");
    // The line of the last statement tells whether CR LF counts as one line break: counted as two,
    // each line would push the following ones further down.
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const auto t = AnalyserScript(crlf);
    EXPECT_EQ(t->Instructions.back()->Ligne(), s->Instructions.back()->Ligne());
}

// No tree gets deeper than the limit, however the depth is built.
TEST(Analyse, Profondeur)
{
    // One hundred thousand levels: a parser that recursed without a limit would exhaust the stack
    // and end the program instead of raising an error.
    const QString cent000 = QString(100000, u'(') + u'1';
    // Joined by +, the ones nest without any bracket: the sum groups to the left, so each + adds a
    // level to the tree, 99,999 in all.
    QStringList somme(100000, QStringLiteral("1"));
    // The limit also covers blocks, one-line Si and nested calls, at 300 levels each.
    const QString faire = QStringLiteral("Faire\n").repeated(300) + QStringLiteral("Boucler\n").repeated(300);
    const QString sis = QStringLiteral("Si a alors ").repeated(300) + QStringLiteral("x = 1");
    // Several of these texts are also left unclosed, like the run of opening brackets and the f(
    // calls. The depth has to be noticed on the way down, before the end of the text raises a
    // message about a missing bracket.
    for (const QString& texte : {cent000, QStringLiteral("x = 0\n") + somme.join(u'+'), QString(100000, u'-') + u'1',
                                 QStringLiteral("2^").repeated(100000) + u'2', faire, sis, QStringLiteral("x = f(").repeated(300)}) {
        const QString m = ErreurScript(texte);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Ligne "))) << m.left(200).toStdString();
        // Only the prefix and one word are checked, so the message may differ between expressions
        // and blocks. The text printed is cut at 200 characters because the message could quote a
        // very long source.
        EXPECT_TRUE(m.contains(QStringLiteral("profonde"))) << m.left(200).toStdString();
    }
    // The error carries the line of the deep expression, not that of the start of the script.
    EXPECT_TRUE(ErreurScript(QStringLiteral("x = 0\n") + somme.join(u'+')).startsWith(QStringLiteral("Ligne 2 : ")));
    // Well under the limit, deep trees still parse.
    EXPECT_NO_THROW(AnalyserScript(QString(100, u'(') + u'1' + QString(100, u')')));
    // 150 terms make 149 nested additions, which must pass, while the 300 levels above must not.
    EXPECT_NO_THROW(AnalyserScript(QStringList(150, QStringLiteral("a")).join(u'+')));
}

TEST(Analyse, EvaluerConstante)
{
    // Names, calls, texts and comparisons are not constants, nor is a division or a remainder by
    // zero. The remainder takes the sign of the left operand and works on fractions: -7 % 3 is -1
    // and 7.5 % 2 is 1.5.
    const struct {
        const char* Formule;
        bool Constante;
        double Valeur;
    } cas[] = {
        {"2 * 3 + 1", true, 7},  {"-7 % 3", true, -1}, {"7.5 % 2", true, 1.5}, {"2 ^ 0.5", true, std::sqrt(2.0)},
        {"-(1 - 4)", true, 3},   {"9 / 4", true, 2.25}, {"1 / 0", false, 0},   {"1 % 0", false, 0},
        {"a + 1", false, 0},     {"\"1\" + 1", false, 0}, {"1 = 1", false, 0}, {"f(1)", false, 0},
    };
    for (const auto& c : cas) {
        const auto s = AnalyserFormule(U(c.Formule));
        double v = 0;
        EXPECT_EQ(EvaluerConstante(Expression(*s), v), c.Constante) << c.Formule;
        // The value is compared only on success; the rows marked false say nothing about what v
        // holds afterwards.
        if (c.Constante) {
            EXPECT_DOUBLE_EQ(v, c.Valeur) << c.Formule;
        }
    }
    const auto s = AnalyserFormule(QStringLiteral("(-8) ^ (1 / 3)"));
    double v = 0;
    // A negative base with a fractional exponent has no real result in floating point, yet it
    // counts as a constant, unlike 1 / 0. A caller that needs a usable number must test for NaN
    // itself.
    EXPECT_TRUE(EvaluerConstante(Expression(*s), v));
    EXPECT_TRUE(std::isnan(v));
}

TEST(Analyse, TexteVide)
{
    for (const char* texte : {"", "' rien\n\nRem toujours rien\n"}) {
        const auto s = AnalyserScript(U(texte));
        // Both ways of writing a comment, ' and Rem, leave no statement, and an empty text gives
        // an empty script rather than an error or a null pointer.
        EXPECT_TRUE(s->Instructions.empty());
        EXPECT_TRUE(s->Globales.isEmpty() && s->ListesDeclarees.isEmpty() && s->Avertissements.isEmpty());
    }
}

} // namespace

namespace {

// One parser for a script and its formulas gives the trees fresh ones give,
// and keys shared by the names of one text.
TEST(Analyse, AnalyseurReutilise)
{
    // The same parser serves all the formulas and then a script, so anything left over from one
    // text would show in the next tree.
    TxAnalyseur a;
    for (const char* f : {"Total + Prix * (1 - Remise / 100)", "Si Lignes.Quantite > 0 alors Total sinon \"\"",
                          "Client.Nom & \" \" & [Nom complet]", "Arrondi(Total, 2)"}) {
        std::unique_ptr<TxScript> s;
        {
            // The source text dies with this block, before the tree is read: a node that still
            // pointed into it would show up in the comparison.
            const QString texte = U(f);
            s = a.Analyser(texte, true);
        }
        EXPECT_EQ(TexteExpression(Expression(*s)), Arbre(U(f))) << f;
    }
    const auto s = a.Analyser(U("Total = total + TOTAL"), false);
    const auto* aff = static_cast<const TxInstrAffectation*>(s->Instructions[0].get());
    const auto* somme = static_cast<const TxExprBinaire*>(aff->Valeur.get());
    const auto* droite = static_cast<const TxExprNom*>(somme->Droite.get());
    // Total and TOTAL give equal keys, folded to lower case.
    EXPECT_EQ(aff->Cible->Cle, droite->Cle);
    EXPECT_EQ(aff->Cible->Cle.Texte(), U("total"));
    // Comparing addresses is stricter than comparing texts: both keys must use the same characters
    // in memory. QString copies share their data, so the temporaries returned by Texte do not
    // spoil the comparison.
    EXPECT_EQ(aff->Cible->Cle.Texte().constData(), droite->Cle.Texte().constData());
}

// The names and keys a tree keeps outlive the script and its parser, and
// two parsers share their characters; a long name is an ordinary text.
TEST(Analyse, TextesDurables)
{
    const QString longNom = QString(200, u'n');
    // The parser and the script are destroyed when this function returns, so whatever is checked
    // through the reference arguments has outlived both.
    const auto lire = [&](QString& nom, TxCle& cle, QString& champ, QString& long_) {
        TxAnalyseur a;
        const auto s = a.Analyser(U("Lignes.Quantite & Remise & [") + longNom + u']', true);
        // & groups to the left: concat->Gauche is Lignes.Quantite & Remise, and concat->Droite is
        // the long name.
        const auto* concat = static_cast<const TxExprBinaire*>(Expression(*s));
        const auto* gauche = static_cast<const TxExprBinaire*>(concat->Gauche.get());
        champ = static_cast<const TxExprChamp*>(gauche->Gauche.get())->Champ;
        const auto* remise = static_cast<const TxExprNom*>(gauche->Droite.get());
        nom = remise->Nom;
        cle = remise->Cle;
        long_ = static_cast<const TxExprNom*>(concat->Droite.get())->Nom;
    };
    QString nom1, nom2, champ1, champ2, long1, long2;
    TxCle cle1, cle2;
    lire(nom1, cle1, champ1, long1);
    lire(nom2, cle2, champ2, long2);
    EXPECT_EQ(nom1, U("Remise"));
    EXPECT_EQ(champ1, U("Quantite"));
    EXPECT_EQ(cle1, CleDeNom(U("Remise")));
    EXPECT_EQ(long1, longNom);
    // The two names come from two separate parsers, yet their characters lie at one address: the
    // sharing goes beyond a single parse.
    EXPECT_EQ(nom1.constData(), nom2.constData());
    EXPECT_EQ(champ1.constData(), champ2.constData());
    EXPECT_EQ(cle1.Texte().constData(), cle2.Texte().constData());
    // The 200-character name is not shared, so each parse makes its own copy. Both strings are
    // still alive here, so one address cannot have been reused for the other.
    EXPECT_NE(long1.constData(), long2.constData());
    // Changed, a copy is a text of its own; the shared one stays.
    QString copie = nom1;
    // Writing through operator[] makes QString detach first, so the shared characters are not
    // touched. nom2 is checked because it uses the same ones as nom1.
    copie[0] = u'r';
    EXPECT_EQ(copie, U("remise"));
    EXPECT_EQ(nom2, U("Remise"));
}

// Keywords ignore case and accents, plain or accented words alike.
TEST(Analyse, MotsClesSansAccents)
{
    const auto s = AnalyserScript(U("FAIRE\n  arreter : ARRÊTER\nboucler\nlitprecedent L : LitPrécédent(L)\nSI a ALORS\n  x = 1\nfinsi\n"
                                    "l = liste \"T\" CLASSEE PAR \"I\""));
    // The five are Faire with its body, the two reads separated by a colon, the Si and the list.
    ASSERT_EQ(s->Instructions.size(), 5u);
    const auto* faire = static_cast<const TxInstrFaire*>(s->Instructions[0].get());
    ASSERT_EQ(faire->Sorte(), snFaire);
    ASSERT_EQ(faire->Corps.size(), 2u);
    // arreter and ARRÊTER must give the same kind, the first without its accent and the second in
    // capitals with it.
    EXPECT_EQ(faire->Corps[0]->Sorte(), snArreter);
    EXPECT_EQ(faire->Corps[1]->Sorte(), snArreter);
    EXPECT_EQ(static_cast<const TxInstrLecture*>(s->Instructions[1].get())->Sorte, lePrecedent);
    // The accented form with brackets reads like the plain form without them: both set
    // lePrecedent.
    EXPECT_EQ(static_cast<const TxInstrLecture*>(s->Instructions[2].get())->Sorte, lePrecedent);
    EXPECT_EQ(s->Instructions[3]->Sorte(), snInstrSi);
    EXPECT_EQ(static_cast<const TxInstrListe*>(s->Instructions[4].get())->Index, QStringLiteral("I"));
}

} // namespace

// Every character counts in the shared texts' hash: names that differ in one
// place only (Ligne1, Ligne2; b12, b13) would otherwise pile up in one slot.
TEST(Analyse, EmpreinteDeChaqueCaractere)
{
    const QString base = U("Lignes.Quantite");
    // Takes the first n characters of a 15-character name, for n from 1 to 15, and varies each
    // place in turn: 120 pairs of length and place. Going through the lengths matters for a hash
    // that reads several characters at a time, since the characters left at the end are then
    // handled apart.
    for (int n = 1; n <= base.size(); ++n)
        for (int i = 0; i < n; ++i) {
            std::set<uint32_t> empreintes;
            for (char16_t c = u'a'; c <= u'z'; ++c) {
                QString t = base.left(n);
                t[i] = QChar(c);
                empreintes.insert(HacherTexte(t));
            }
            // 26 distinct values mean that no two letters collide at this place. A hash that
            // skipped the place would leave a single value in the set.
            EXPECT_EQ(empreintes.size(), 26u) << n << " caractères, place " << i;
        }
}
