/*
 * Checks the built-in functions of the report language by calling them by name through
 * AppelerFonctionIntegree, the entry point that takes a name, a list of values and a script line.
 * Appel returns the resulting value and Refus returns the text of the ExReport, so results and
 * error messages can both sit in plain tables. Most tests walk such a table and print the failing
 * row. The clock read by the date functions is shared by the whole program, so the test that
 * replaces it must put it back before it ends.
 */
#include "report/language/Fonctions.h"
#include "tests/report/language/Valeurs.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <limits>

using namespace zov::report;
using zov::DateHeure;

namespace {

TxValeur D(int a, int m, int j) { return TxValeur::DeDate(DateHeure::Depuis(a, m, j)); }

TxValeur Appel(const char* nom, const TxValeurs& a, int ligne = 7)
{
    return AppelerFonctionIntegree(QString::fromUtf8(nom), a, ligne);
}

QString Refus(const char* nom, const TxValeurs& a, int ligne = 7)
{
    // Only ExReport is caught. Another exception type would escape and fail the test, so an error
    // of the wrong kind cannot pass for a refusal.
    try {
        Appel(nom, a, ligne);
    } catch (const ExReport& e) {
        return e.Message();
    }
    // Reached when nothing was thrown. The marker matches no expected message, so a call that
    // wrongly succeeds shows up as a readable difference.
    return QStringLiteral("<rien>");
}


TEST(Fonctions, MontantEnLettres)
{
    // The rows pair up spelling rules. 80 takes an s but 80000 does not, since "mille" follows;
    // 200000000 keeps it before "millions". "d'euros" comes only when the amount ends on a million
    // or milliard: 1000000 has it, 1500000 does not. Rounding to centimes comes before the split,
    // so 0.999 becomes 1.00 and reads "Un euro", not 0 euro and 100 centimes.
    const struct {
        double Montant;
        const char* Attendu;
    } cas[] = {
        {1234.5, "Mille deux cent trente-quatre euros et 50 centimes"},
        {80, "Quatre-vingts euros"},
        {71, "Soixante et onze euros"},
        {201, "Deux cent un euros"},
        {1000000, "Un million d'euros"},
        {80000, "Quatre-vingt mille euros"},
        {2500000, "Deux millions cinq cent mille euros"},
        {0.999, "Un euro"},
        {0.01, "Zéro euro et 1 centime"},
        {-2, "Moins deux euros"},
        {0, "Zéro euro"},
        {200, "Deux cents euros"},
        {280, "Deux cent quatre-vingts euros"},
        {200000, "Deux cent mille euros"},
        {200000000, "Deux cents millions d'euros"},
        {1001, "Mille un euros"},
        {81, "Quatre-vingt-un euros"},
        {91, "Quatre-vingt-onze euros"},
        {77, "Soixante-dix-sept euros"},
        {21, "Vingt et un euros"},
        {2000000001, "Deux milliards un euros"},
        {3000000000.0, "Trois milliards d'euros"},
        {1000000.5, "Un million d'euros et 50 centimes"},
        {1500000, "Un million cinq cent mille euros"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Appel("lettres", {N(c.Montant)}).Texte, U(c.Attendu)) << c.Montant;
}

TEST(Fonctions, LettresHorsLimites)
{
    // Neither infinity nor NaN has an integer part, and 1e19 and -9.3e18 lie outside int64_t,
    // which ends near 9.22e18 on both sides. Converting such a double to an integer is undefined,
    // so the range must be tested before the conversion.
    for (double x : {std::numeric_limits<double>::infinity(), std::nan(""), 1e19, -9.3e18}) {
        const QString m = Refus("Lettres", {N(x)}, 12);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Ligne 12 : Lettres attend un montant"))) << x << m.toStdString();
    }
    // The smallest int64_t has no positive counterpart in the same type: negating
    // -9223372036854775808 overflows. The words must still start with the minus sign, so the
    // magnitude has to be taken another way.
    EXPECT_EQ(NombreEnLettres(std::numeric_limits<int64_t>::min()).left(6), QStringLiteral("moins "));
}

TEST(Fonctions, Format)
{
    TxValeur apostrophe = T("O");
    // Sections split by ";" serve positive, negative and zero values in that order: -5 under
    // "{0;(0)}" takes the second and gives "(5)". Digits round on the decimal value, so 2.675
    // gives 2,68 although its binary form lies slightly below. The sign survives rounding: -0.001
    // gives "-0,00". Text that reads as a number or a date is formatted as one, while "abc" passes
    // through unchanged. A number under a pattern without digit places, such as "le dd", gives the
    // pattern itself.
    const struct {
        TxValeur Valeur;
        const char* Format;
        const char* Attendu;
    } cas[] = {
        {N(1234.5), "#,##0.00", "1 234,50"},
        {N(0), "#,##0.00", ""},
        {N(0), "{#,##0.00;-#,##0.00;zéro}", "zéro"},
        {N(-5), "{0;(0)}", "(5)"},
        {N(12.5), "{T}", "12,50"},
        {N(12.5), "{q}", "12,5"},
        {N(12), "0.00 €", "12,00 €"},
        {N(-0.001), "0.00", "-0,00"},
        {N(-3), "#,##0.00", "-3,00"},
        {N(0.5), "#.##", ",5"},
        {N(1234567), "#,##0.##", "1 234 567"},
        {N(1e20), "#,##0.00", "100 000 000 000 000 000 000,00"},
        {N(7), "000", "007"},
        {N(1234.567), "#,##0.##", "1 234,57"},
        {N(-5), "{0;}", ""},
        {N(2.675), "0.00", "2,68"},
        {apostrophe, "'&Oui;&Non", "Oui"},
        {T("N"), "'&Oui;&Non", "Non"},
        {T("X"), "'&Oui;&Non", "X"},
        {D(2024, 3, 5), "dddd d mmmm yyyy", "mardi 5 mars 2024"},
        {D(2024, 3, 5), "ddd dd/mm/yy", "mar 05/03/24"},
        {TxValeur::DeDate(DateHeure::Depuis(2024, 3, 5, 14, 7)), "DD/MM/YYYY hh:mm", "05/03/2024 14:07"},
        {T("05/03/2024"), "mmm yyyy", "mar 2024"},
        {T("12,5"), "0.0", "12,5"},
        {T("abc"), "0.0", "abc"},
        {TxValeur::Absente(), "0.00", ""},
        {N(3), "le dd", "le dd"},
        {N(1.5), "", "1,5"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Appel("format", {c.Valeur, T(c.Format)}).Texte, U(c.Attendu)) << c.Format;

    // An unknown name in braces is refused rather than printed as it stands, and the message
    // carries the line given here, 4.
    EXPECT_EQ(Refus("Format", {N(1), T("{X}")}, 4), U("Ligne 4 : Format nommé inconnu : {X}"));
}

TEST(Fonctions, AutresFonctions)
{
    // True is -1 and false is 0. "arrondi" sends halves away from zero (-2.5 gives -3) and takes
    // negative places (1234 at -2 gives 1200). "lng" counts the characters of the displayed text,
    // so 12.5 is "12,5", 4 long. "val" takes the first separator as the decimal one and drops
    // later ones: "1.234,56" gives 1.23456. "comme" ignores case; "parmi" trims blanks but keeps
    // case. "datediff" in months counts month changes (31/01 to 01/02 is 1), in hours the elapsed
    // time cut toward zero (-1.5 gives -1).
    const struct {
        const char* Nom;
        TxValeurs Arguments;
        TxValeur Attendu;
    } cas[] = {
        {"arrondi", {N(2.675), N(2)}, N(2.68)},
        {"arrondi", {N(-2.5)}, N(-3)},
        {"Arrondi", {N(1234), N(-2)}, N(1200)},
        {"arrondi", {N(1.5), N(400)}, N(1.5)},
        {"lng", {N(12.5)}, N(4)},
        {"gauche", {T("abc"), N(-1)}, T("")},
        {"droite", {T("abc"), N(5)}, T("abc")},
        {"milieu", {T("abcdef"), N(0), N(2)}, T("ab")},
        {"milieu", {T("abc"), N(5)}, T("")},
        {"car", {N(65)}, T("A")},
        {"asc", {T("")}, N(0)},
        {"majus", {T("été")}, T("ÉTÉ")},
        {"val", {T("N° 12-3")}, N(123)},
        {"val", {T("Total : 1 234,56 €")}, N(1234.56)},
        {"val", {T("-,5")}, N(-0.5)},
        {"val", {T("- 5")}, N(5)},
        {"val", {T("1.234,56")}, N(1.23456)},
        {"comme", {T("Facture 12"), T("fact*")}, N(-1)},
        {"comme", {T("abc"), T("a?")}, N(0)},
        {"comme", {T(""), T("*")}, N(-1)},
        {"comme", {T("aXbXc"), T("a*b*c")}, N(-1)},
        {"comme", {T("abcab"), T("*ab")}, N(-1)},
        {"parmi", {T(" B "), T("A;B")}, N(-1)},
        {"parmi", {T("b"), T("A;B")}, N(0)},
        {"parmi", {T("B"), T("")}, N(0)},
        {"datediff", {T("ww"), T("01/01/2024"), T("14/01/2024")}, N(1)},
        {"datediff", {T("m"), T("31/01/2024"), T("01/02/2024")}, N(1)},
        {"datediff", {T("d"), T("02/01/2024"), T("01/01/2024")}, N(-1)},
        {"datediff", {T("h"), T("01/01/2024 10:00"), T("01/01/2024 08:30")}, N(-1)},
        {"jour", {T("hier")}, N(0)},
        {"annee", {T("31/12/2024 18:30")}, N(2024)},
        {"heure", {T("hier")}, T("")},
        {"heure", {T("31/12/2024 18:30")}, T("18:30:00")},
        {"date", {T("hier")}, TxValeur::Vide()},
        {"chaine", {N(2.5)}, T("2,5")},
    };
    for (const auto& c : cas) {
        const TxValeur r = Appel(c.Nom, c.Arguments);
        // The kind is compared first because a number and its text could otherwise be confused:
        // "chaine" of 2.5 must give a text, not the number.
        EXPECT_EQ(r.Sorte, c.Attendu.Sorte) << c.Nom;
        // Numbers are compared within a few units in the last place, since values such as 2.68
        // have no exact binary form. The failure message reads Arguments[0], so a row that expects
        // a number needs at least one argument.
        if (c.Attendu.Sorte == svNombre)
            EXPECT_DOUBLE_EQ(r.Nombre, c.Attendu.Nombre) << c.Nom << " " << c.Arguments[0].EnTexte().toStdString();
        else
            EXPECT_EQ(r.Texte, c.Attendu.Texte) << c.Nom;
    }
}

TEST(Fonctions, Dates)
{
    // Adding a month to 31 January finds no 31 February, so the day is brought back to the last
    // one of the month, the 29th in the leap year 2024.
    const TxValeur fin = Appel("dateadd", {T("m"), N(1), T("31/01/2024")});
    // Stops the test here if the result is not a date, since the next line reads its Date.
    ASSERT_EQ(fin.Sorte, svDate);
    EXPECT_EQ(DateEnTexte(fin.Date), QStringLiteral("29/02/2024"));
    // A week is seven days: 5 March less 7 is 27 February, because February 2024 has 29 days.
    EXPECT_EQ(DateEnTexte(Appel("dateadd", {T("ww"), N(-1), D(2024, 3, 5)}).Date), QStringLiteral("27/02/2024"));
    // The period is read without its blanks and whatever its case. 18:30 plus 30 hours passes
    // midnight twice, from 31 December to 00:30 on 2 January.
    EXPECT_EQ(DateEnTexte(Appel("dateadd", {T(" H "), N(30), T("31/12/2024 18:30")}).Date),
              QStringLiteral("02/01/2025 00:30:00"));
    // Before 1899 the day count is negative and the time still runs forward.
    EXPECT_EQ(DateEnTexte(Appel("dateadd", {T("h"), N(30), T("01/01/1800 18:00")}).Date),
              QStringLiteral("03/01/1800"));
    // "date" drops the time of day: with 18:30 kept, DateEnTexte would write it after the date.
    EXPECT_EQ(DateEnTexte(Appel("date", {T("31/12/2024 18:30")}).Date), QStringLiteral("31/12/2024"));

    // 2024 plus 9000 is 11024, past the last year allowed, 9999. The message quotes the amount and
    // period as the script gave them.
    EXPECT_EQ(Refus("DateAdd", {T("yyyy"), N(9000), T("01/01/2024")}),
              U("Ligne 7 : DateAdd : 9000 \"yyyy\" ajoutés, la date sort des limites (01/01/0001 à 31/12/9999)"));
    // Both functions accept the same periods and list them in the refusal; the name in front tells
    // which one was called.
    EXPECT_EQ(Refus("dateadd", {T("x"), N(1), D(2024, 1, 1)}),
              U("Ligne 7 : DateAdd : période \"x\" inconnue (yyyy q m d ww h n s)"));
    EXPECT_EQ(Refus("datediff", {T("x"), D(2024, 1, 1), D(2024, 1, 1)}),
              U("Ligne 7 : DateDiff : période \"x\" inconnue (yyyy q m d ww h n s)"));
    EXPECT_EQ(Refus("DateAdd", {T("d"), N(1), T("hier")}), U("Ligne 7 : DateAdd : \"hier\" n'est pas une date"));
}

TEST(Fonctions, HorlogeInjectee)
{
    // Freezes the clock at a time with seconds, so each function shows which part it keeps: the
    // day alone, day and time, or the time alone.
    DefinirHorloge([] { return DateHeure::Depuis(2024, 3, 5, 14, 7, 9); });
    EXPECT_EQ(DateEnTexte(Appel("aujourdhui", {}, 0).Date), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateEnTexte(Appel("Maintenant", {}, 0).Date), QStringLiteral("05/03/2024 14:07:09"));
    EXPECT_EQ(Appel("heure", {}, 0).Texte, QStringLiteral("14:07:09"));
    // An empty function brings the real clock back. Without it each later test in the same process
    // would still read 5 March 2024. The checks above are EXPECT, which go on after a failure, so
    // this line is reached either way.
    DefinirHorloge({});
    EXPECT_EQ(Appel("aujourdhui", {}, 0).Date, DateHeure::Aujourdhui());
}

TEST(Fonctions, Refus)
{
    // The number of arguments and their kinds are checked before any work. The count message gives
    // a single number or a range, as for Milieu, whose third argument is optional. A list value
    // that holds a null pointer does not count as a list, so "requete" refuses it instead of
    // following the pointer.
    const struct {
        const char* Nom;
        TxValeurs Arguments;
        const char* Attendu;
    } cas[] = {
        {"aujourdhui", {N(1)}, "Ligne 7 : aujourdhui attend 0 argument, 1 reçu"},
        {"Milieu", {T("a")}, "Ligne 7 : Milieu attend de 2 à 3 arguments, 1 reçu"},
        {"car", {N(70000)}, "Ligne 7 : Car attend un code de caractère de 0 à 65535, pas 70000"},
        {"rac", {N(-1)}, "Ligne 7 : Rac : racine d'un nombre négatif"},
        {"Nombre", {T("x")}, "Ligne 7 : Nombre attend une liste"},
        {"requete", {TxValeur::DeListe(nullptr)}, "Ligne 7 : requete attend une liste"},
        {"inconnue", {}, "Ligne 7 : Fonction inconnue : inconnue"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Refus(c.Nom, c.Arguments), U(c.Attendu)) << c.Nom;
    // The lookup ignores case and accents, but needs the whole name: "annees" only begins like a
    // known one and is refused.
    EXPECT_TRUE(EstFonctionIntegree(QStringLiteral("ANNÉE")));
    EXPECT_FALSE(EstFonctionIntegree(QStringLiteral("annees")));
}

TEST(Fonctions, JokersBornes)
{
    // Thirty stars against ten thousand letters: a recursive matcher would
    // never end.
    const QString motif = QString(QStringLiteral("*a")).repeated(30) + u'b';
    // The text holds no b, so the match must fail, and it fails only at the last of the 61 pattern
    // characters, after the stars have had every chance to shift.
    const QString texte(10000, u'a');
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_FALSE(TexteCorrespond(texte, motif));
    // The limit is 20 seconds, far above what a matcher that returns only to its latest star needs
    // (at most about 61 times 10000 steps), so a slow machine does not fail the test.
    EXPECT_LT(chrono.elapsed(), 20000);
}

} // namespace
