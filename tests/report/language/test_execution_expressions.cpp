// Names, expressions, calls, engine functions, arrays, the census and the
// journal of warnings, evaluated through the interpreter on parsed formulas.
#include "report/language/Fonctions.h"

#include "tests/report/language/EssaiExecution.h"
#include "tests/report/language/Valeurs.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::DateHeure;
using zov::report::test::TxEssai;
using zov::test::Refus;

namespace {


// Results and error messages share one expected column. True is -1 and false is 0. Unreadable text
// counts as 0 in a sum, so "abc" + 1 gives 1; compared with a number, it is unequal, but asking
// for an order raises an error. The remainder keeps the sign of the left operand and its fraction,
// and 0.1 + 0.2 equals 0.3 despite binary rounding. The last case shows that the branch not chosen
// is not evaluated, or its division by zero would raise.
TEST(ExecutionExpressions, Operateurs)
{
    const struct {
        const char* Formule;
        const char* Attendu; // the value as text, or the message raised
    } cas[] = {
        {"12 + \"3,5\"", "15,5"},
        {"\"a\" & 1", "a1"},
        {"\"abc\" + 1", "1"},
        {"5 % 3", "2"},
        {"-5 % 3", "-2"},
        {"5.5 % 2", "1,5"},
        {"2 ^ 10", "1024"},
        {"1 / 0", "Ligne 1 : Division par zéro"},
        {"1 % 0", "Ligne 1 : Modulo par zéro"},
        {"0.1 + 0.2 = 0.3", "-1"},
        {"2 et 5", "-1"},
        {"non 0", "-1"},
        {"\"abc\" = 3", "0"},
        {"\"abc\" < 3", "Ligne 1 : comparer un texte à un nombre : utilisez Val() ou Chaine() (\"abc\" et 3)"},
        {"\"b\" > \"a\"", "-1"},
        {"\"Lyon\" Comme \"l*N\"", "-1"},
        {"Date(\"01/02/2024\") = \"01/02/2024\"", "-1"},
        {"Date(\"01/02/2024\") < \"demain\"",
         "Ligne 1 : comparer une date à un texte qui n'est pas une date : utilisez Chaine() (\"01/02/2024\" et \"demain\")"},
        {"Si 1 > 2 alors 1 / 0 sinon \"court\"", "court"},
    };
    TxEssai e;
    for (const auto& c : cas) {
        QString obtenu;
        // A raised message takes the place of the value, so a case that should fail but returns
        // something is caught by the same comparison.
        try {
            obtenu = e.Evaluer(U(c.Formule)).EnTexte();
        } catch (const ExReport& x) {
            obtenu = x.Message();
        }
        EXPECT_EQ(obtenu, U(c.Attendu)) << c.Formule;
    }
}

TEST(ExecutionExpressions, EtEtOuNEvaluentQueLeNecessaire)
{
    TxEssai e;
    int appels = 0;
    // The function counts its own calls, which makes a skipped right operand visible: the result
    // alone would not tell, since 0 et f() is 0 either way.
    e.Preparer().EnregistrerFonction(U("f"), [&](const TxValeurs&) {
        ++appels;
        return N(1);
    });
    EXPECT_EQ(e.Evaluer(U("0 et f()")).EnTexte(), U("0"));
    EXPECT_EQ(e.Evaluer(U("1 ou f()")).EnTexte(), U("-1"));
    EXPECT_EQ(appels, 0);
    EXPECT_EQ(e.Evaluer(U("1 et f()")).EnTexte(), U("-1"));
    EXPECT_EQ(appels, 1);
}

TEST(ExecutionExpressions, VideContreNombreTexteEtDate)
{
    TxEssai e;
    // Declared but not assigned, x equals both 0 and the empty text. It differs from a date
    // without an error, whereas ordering it against a date is refused, with the empty value shown
    // as "".
    e.Executer(U("Var x"));
    EXPECT_EQ(e.Evaluer(U("(x = 0)")).EnTexte(), U("-1"));
    EXPECT_EQ(e.Evaluer(U("(x = \"\")")).EnTexte(), U("-1"));
    EXPECT_EQ(e.Evaluer(U("(x = Date(\"01/02/2024\"))")).EnTexte(), U("0"));
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("x < Date(\"01/02/2024\")")); }),
              U("Ligne 1 : comparer une date à un texte qui n'est pas une date : utilisez Chaine() (\"\" et \"01/02/2024\")"));
}

TEST(ExecutionExpressions, NomsSansCasseNiAccents)
{
    TxEssai e;
    e.Preparer().DefinirVariableEdition(U("Prénom"), T("de l'édition"));
    // The three spellings of montant name one variable, which goes 1, 2, 3. The unaccented prenom
    // likewise meets the edition variable Prénom without overwriting it.
    e.Executer(U("Montant = 1\nmontant = montant + 1\nMONTANT = MONTANT + 1\nprenom = \"locale\""));
    EXPECT_EQ(e.X->Variable(U("montant")).EnTexte(), U("3"));
    // Bare, the local wins; in brackets, the edition variable.
    EXPECT_EQ(e.Evaluer(U("prénom")).EnTexte(), U("locale"));
    EXPECT_EQ(e.Evaluer(U("[PRENOM]")).EnTexte(), U("de l'édition"));
}

TEST(ExecutionExpressions, ChampsDesListes)
{
    TxEssai e;
    auto& t = e.Source.CreerTable(U("CLIENTS"), {U("Nom"), U("Solde")});
    t.Ajouter({T("Dupont"), N(12)});
    e.Source.DeclarerRacine(U("Societe"), {U("Raison")}, {T("Garage")});
    // The table has a single row, so LitSuivant moves past it and leaves the list without a
    // current record. No field has been read yet, hence the count of 0 just after.
    e.Executer(U("Clients = Liste \"CLIENTS\"\nLitSuivant Clients"));
    EXPECT_EQ(e.X->VidesParErreur(), 0);
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("Client.Nom")); }),
              U("Ligne 1 : Liste ou table inconnue : Client (pour Client.Nom)"));
    // Past the last row: an empty text, the absent value for a number.
    const TxValeur nom = e.Evaluer(U("Clients.Nom"));
    EXPECT_EQ(nom.Sorte, svTexte);
    EXPECT_TRUE(nom.Texte.isEmpty());
    EXPECT_TRUE(e.Evaluer(U("Clients.Solde")).EstAbsente());
    // The two reads above count one each. The refused Client.Nom adds nothing, because it raised
    // instead of yielding an empty.
    EXPECT_EQ(e.X->VidesParErreur(), 2);
    EXPECT_EQ(e.X->CauseVide(), U("la liste Clients n'a pas d'enregistrement"));
    // A list found by its table, a root, a field the list lacks.
    EXPECT_EQ(e.Evaluer(U("Raison")).EnTexte(), U("Garage"));
    EXPECT_EQ(e.Evaluer(U("[Societe.Raison]")).EnTexte(), U("Garage"));
    // A field missing from a known list yields an empty and raises the count to 3, unlike an
    // unknown list, which raises an error. The two successful reads of Raison left the count
    // alone.
    EXPECT_EQ(e.Evaluer(U("Clients.Inconnu")).Sorte, svVide);
    EXPECT_EQ(e.X->VidesParErreur(), 3);
}

TEST(ExecutionExpressions, UneListeAffecteeSeLitParSonNom)
{
    TxEssai e;
    e.Source.CreerTable(U("CLIENTS"), {U("Nom")}).Ajouter({T("Dupont")});
    e.Executer(U("c = Liste \"CLIENTS\"\nd = c"));
    EXPECT_EQ(e.Evaluer(U("d.Nom")).EnTexte(), U("Dupont"));
    // Assigning a number to d ends its role as a list: Liste gives null and the plain value is
    // read instead.
    e.Executer(U("c = Liste \"CLIENTS\"\nd = c\nd = 2"));
    EXPECT_EQ(e.X->Liste(U("d")), nullptr);
    EXPECT_EQ(e.X->Variable(U("d")).EnTexte(), U("2"));
}

TEST(ExecutionExpressions, NomJamaisAffecteLuDansUneCondition)
{
    TxEssai e;
    QString script;
    for (int i = 1; i < 11; ++i)
        script += U("Rem ligne %1\n").arg(i);
    script += U("Pour Chaque i Entre 1 et 3\n  Si total > 0 alors Arrêter\nBoucler\n");
    e.Executer(script);
    EXPECT_EQ(e.Evenements(ceAvertissement), QStringList{U("12 : nom jamais affecté lu dans une condition : total")});
    EXPECT_EQ(e.Journal.filter(U("Avertissement")),
              QStringList{U("Avertissement : ligne 12 : nom jamais affecté lu dans une condition : total")});
    EXPECT_EQ(e.X->CauseVide(), U("total n'a jamais reçu de valeur"));
}

TEST(ExecutionExpressions, AvertissementDansUneFormule)
{
    TxEssai e;
    // The first line of the formula reads jamais outside a condition and gives no warning; the
    // second does. The event carries the script line of Imprimer, 2, and the text also gives the
    // line inside the formula, which happens to be 2 as well.
    TxEssai::Formule(e.Bloc(U("Corps")), U("x = jamais\nSi jamais > 0 alors 1 sinon 2"));
    e.Executer(U("Rem\nImprimer Corps"));
    EXPECT_EQ(e.Page->Textes, QStringList{U("2")});
    EXPECT_EQ(e.Evenements(ceAvertissement),
              QStringList{U("2 : formule « x = jamais », ligne 2 : nom jamais affecté lu dans une condition : jamais")});
}

TEST(ExecutionExpressions, VideParErreurQuiSePropage)
{
    TxEssai e;
    // T sums 1 to 50, giving 1275, and y gains 1 per pass, giving 50. Both look like ordinary
    // values, but their first pass read an unassigned name, and that origin follows them until
    // Execute refuses them as a path.
    const QString boucle = U("Global T\nPour Chaque i Entre 1 et 50\n  T = T + i\n  x = y + 1\n  y = x\nBoucler\n");
    // A running total and two names fed by each other keep one mark each,
    // however long the loop.
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(boucle + U("Execute \"delete from X_T\" dans T")); }),
              U("Ligne 7 : Execute dans T : le chemin « 1275 » vient d'un vide par erreur, T (ligne 3) vient d'un vide "
                "par erreur, T n'a jamais reçu de valeur"));
    // The chain goes from y to x and back to y, where it stops at the name that had no value at
    // first, instead of repeating the cycle for each pass.
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(boucle + U("Execute \"delete from X_T\" dans y")); }),
              U("Ligne 7 : Execute dans y : le chemin « 50 » vient d'un vide par erreur, y (ligne 5) vient d'un vide par "
                "erreur, x (ligne 4) vient d'un vide par erreur, y n'a jamais reçu de valeur"));
}

TEST(ExecutionAppels, EnregistrementsRefuses)
{
    const struct {
        const char* Nom;
        const char* Message;
    } cas[] = {
        {"changement", "La fonction changement est celle du moteur, elle ne peut pas être enregistrée"},
        {"_FinLignes", "La fonction _FinLignes est celle du moteur, elle ne peut pas être enregistrée"},
        {"ÉspaceSuffisant", "La fonction ÉspaceSuffisant est celle du moteur, elle ne peut pas être enregistrée"},
        {"ARRONDI", "La fonction ARRONDI est celle du langage, elle ne peut pas être enregistrée"},
    };
    TxEssai e;
    // The refusal depends on the name, compared without regard to case, accents or a leading
    // underscore, and the message repeats the spelling given. The function passed is empty.
    for (const auto& c : cas)
        EXPECT_EQ(Refus<ExReport>([&] { e.Preparer().EnregistrerFonction(U(c.Nom), {}); }), U(c.Message));
}

TEST(ExecutionAppels, FonctionsDeLApplication)
{
    TxEssai e;
    TxExecution& x = e.Preparer(false);
    x.EnregistrerFonction(U("numero"), [](const TxValeurs&) { return N(1); });
    // This registration replaces the one above, as the names differ only by case and accent. The
    // call with two arguments therefore gives 10 + 2 = 12, not 1.
    x.EnregistrerFonction(U("Numéro"), [](const TxValeurs& a) { return N(10 + a.size()); });
    x.EnregistrerFonction(U("_Code"), [](const TxValeurs& a) { return a.isEmpty() ? T("sans") : a[0]; });
    EXPECT_EQ(e.Evaluer(U("_numero(1, 2)")).EnTexte(), U("12"));
    EXPECT_EQ(e.Evaluer(U("Code(\"A\")")).EnTexte(), U("A"));
    // A bare name with no variable behind it calls the registered function with no arguments.
    EXPECT_EQ(e.Evaluer(U("code")).EnTexte(), U("sans"));
    // Unknown in an expression: nothing, no error.
    EXPECT_EQ(e.Evaluer(U("inconnue(1)")).Sorte, svVide);
    // Without layout every block fits, _FinLignes does nothing.
    EXPECT_EQ(e.Evaluer(U("EspaceSuffisant(\"Total, Pied\")")).EnTexte(), U("-1"));
    EXPECT_EQ(e.Evaluer(U("_EspacePiedInsuffisant")).EnTexte(), U("0"));
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("espacesuffisant()")); }),
              U("Ligne 1 : espacesuffisant attend un argument : les blocs, séparés par des virgules"));
    // The engine's own functions check their argument count, and the message uses the name as the
    // formula wrote it.
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("Changement(1, 2)")); }), U("Ligne 1 : Changement attend un argument"));
}

TEST(ExecutionAppels, EspaceSuffisantInterrogeLaMiseEnPage)
{
    TxEssai e;
    e.Bloc(U("Total"));
    e.Bloc(U("Pied"));
    e.Executer(U("Global R\nR = EspaceSuffisant(\"Total, Pied\") & _EspacePiedInsuffisant"));
    // This is the text "-1" followed by "0", not the number minus ten: the blocks fit, so the
    // footer is not short of room. The second function asks the layout the same question about
    // Pied and inverts the answer.
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("-10"));
    EXPECT_EQ(e.Page->Appels.filter(U("Espace")),
              QStringList({U("EspaceSuffisant Total, Pied"), U("EspaceSuffisant Pied")}));
}

TEST(ExecutionAppels, ChangementParAppel)
{
    TxEssai e;
    auto& t = e.Source.CreerTable(U("CLIENTS"), {U("Ville")});
    for (const char* v : {"Lyon", "Lyon", "Paris"})
        t.Ajouter({T(v)});
    // Each place where Changement is written remembers its own last value, and the first row
    // counts as a change. With one memory per field, the second call would see the value the first
    // had just stored, and S would hold only zeros.
    e.Executer(U("Global R, S\nc = Liste \"CLIENTS\"\nPour Chaque c\n  R = R & Changement(c.Ville) & \" \"\n"
                 "  S = S & Changement(c.Ville)\nBoucler"));
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("-1 0 -1 "));
    EXPECT_EQ(e.X->Variable(U("S")).EnTexte(), U("-10-1"));
}

TEST(ExecutionAppels, Tableaux)
{
    TxEssai e;
    // The declared element type does not restrict what is stored: a text goes into an array of
    // Nombre unchanged. Bounds are inclusive at both ends, so 1..5 holds five values.
    e.Executer(U("Var t : Nombre(1..5)\nt(3) = \"trois\""));
    EXPECT_EQ(e.Evaluer(U("t(3)")).EnTexte(), U("trois"));
    // The array's name without an index gives an empty value, not an error.
    EXPECT_EQ(e.Evaluer(U("t")).Sorte, svVide);
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("t(1, 2)")); }), U("Ligne 1 : le tableau t prend un seul indice : t(i)"));
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("t(\"x\")")); }), U("Ligne 1 : indice \"x\" du tableau t : ce n'est pas un nombre"));
    EXPECT_EQ(Refus<ExReport>([&] { e.Evaluer(U("t(6)")); }), U("Ligne 1 : indice 6 hors des bornes du tableau t (1..5)"));
    EXPECT_EQ(e.X->Tableau(U("T"))->Valeurs.size(), 5);
    // A declaration that would exhaust the memory is refused.
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U("\nVar g : Nombre(1..2000000000)")); }),
              U("Ligne 2 : le tableau g (1..2000000000) aurait 2000000000 éléments : 1000000 au plus"));
}

TEST(ExecutionAppels, VariablesDuMoteur)
{
    DefinirHorloge([] { return DateHeure::Depuis(2024, 3, 5, 14, 5, 9); });
    TxEssai e;
    e.Preparer(false);
    // The fixed clock is taken back before anything is evaluated. The date and time below still
    // match it, so they were captured by Preparer and do not move while a report runs.
    DefinirHorloge({});
    EXPECT_EQ(e.Evaluer(U("[Date édition]")).EnTexte(), U("05/03/2024"));
    EXPECT_EQ(e.Evaluer(U("[date edition]")).Sorte, svDate);
    EXPECT_EQ(e.Evaluer(U("[heure edition]")).EnTexte(), U("14:05:09"));
    EXPECT_EQ(e.Evaluer(U("[page]")).EnTexte(), U("0"));
    // The page total is not known yet, so the variable yields a mark to be replaced once it is.
    EXPECT_EQ(e.Evaluer(U("nbpages")).EnTexte(), MarqueNbPages);
}

TEST(ExecutionAppels, Recensement)
{
    // The calls are spread over an assignment, both dans clauses and a condition, to check that
    // the census reaches each of them. The array t, the language functions and the engine's
    // Changement are left out.
    const auto s = AnalyserScript(
        U("Var t : Nombre(1..3)\nx = Numero(1) + numéro(2) + NUMERO(3) + Arrondi(t(1)) + Changement(x) + Gauche(\"a\", 1)\n"
          "Execute \"delete from X_T\" dans Chemin()\nL = Liste \"T\" dans Base(1)\nSi Test() alors Imprimer Corps"));
    // Names come in order of first appearance, once each, under their first spelling: Numero
    // stands for its three variants.
    EXPECT_EQ(ReleverAppels(s.get()), QStringList({U("Numero"), U("Chemin"), U("Base"), U("Test")}));
    EXPECT_TRUE(ReleverAppels(nullptr).isEmpty());
}

} // namespace

// A name read by arithmetic gives the number and the notes of empties the
// name read alone gives.
TEST(ExecutionExpressions, NomLuParUnCalcul)
{
    // The cases cover a local, a global, a text holding a number, an unassigned name, a global fed
    // by itself, an empty passed through two assignments, and a name read beside an unused global.
    const struct {
        const char* Script;
        const char* Nom;
    } cas[] = {
        {"x = 2", "x"},
        {"Global g\ng = 4", "g"},
        {"x = \"3\"", "x"},
        {"", "jamais"},
        {"Global t\nt = t + 1", "t"},
        {"a = b\nc = a", "c"},
        {"Global g\nx = 5", "x"},
    };
    for (const auto& c : cas) {
        // Two separate runs are needed because reading an empty adds to the count of its own
        // execution; a shared one would mix the notes of both reads.
        TxEssai seul, calcul;
        seul.Executer(U(c.Script));
        calcul.Executer(U(c.Script));
        const double attendu = seul.Evaluer(U(c.Nom)).EnNombre();
        // Multiplying by 1 leaves the number unchanged but makes arithmetic read the name, so a
        // difference in value, count or cause comes from the way of reading.
        EXPECT_EQ(calcul.Evaluer(U(c.Nom) + U(" * 1")).EnNombre(), attendu) << c.Script;
        EXPECT_EQ(calcul.X->VidesParErreur(), seul.X->VidesParErreur()) << c.Script;
        EXPECT_EQ(calcul.X->CauseVide(), seul.X->CauseVide()) << c.Script;
    }
}
