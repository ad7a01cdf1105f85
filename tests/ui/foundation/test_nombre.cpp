/*
 * Exercises the numeric input box and its text reader, LireNombre. The reader is tried alone
 * first; the other tests drive a real box in a test window through the fixture. Text goes in while
 * the box has the focus, and moving the focus to a second field makes the box read, check and
 * reformat it. Texte, Valeur, Message and the change count are then compared, so the order enter,
 * type, leave, check matters throughout.
 */
#include "data/reference/FormatMonnaie.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Nombre.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zov;
using namespace zov::test;

namespace {

// The no-break space the box puts between groups of three digits; a plain space in an expected
// text would not compare equal.
const QString Nbsp(QChar(0x00A0));

TEST(LireNombre, Formes)
{
    // Blank text reads as 0 and succeeds, so LireNombre alone cannot tell an empty box from a
    // typed 0. Calculations read with or without a leading =: 4,5*2 gives 9 and 12-3 gives 9.
    // Division by zero, overflow such as 1e999 and trailing letters fail.
    const struct {
        const char* Texte;
        bool Lu;
        double Valeur;
    } cas[] = {
        {"", true, 0},           {"  ", true, 0},         {"12", true, 12},
        {"-3", true, -3},        {"1,5", true, 1.5},      {"1.5", true, 1.5},
        {"1 234,5", true, 1234.5}, {"1e3", true, 1000},   {"=12*3", true, 36},
        {"4,5*2", true, 9},      {"12-3", true, 9},       {"(2+", false, 0},
        {"10/0", false, 0},      {"abc", false, 0},       {"1,2,3", false, 0},
        {"1e999", false, 0},     {"12abc", false, 0},     {"1-", false, 0},
    };
    for (const auto& c : cas) {
        // Starts at -1, a value no row expects, so the check below proves that LireNombre writes
        // the result even on failure, where it must be 0.
        double v = -1;
        EXPECT_EQ(LireNombre(QString::fromUtf8(c.Texte), v), c.Lu) << c.Texte;
        EXPECT_DOUBLE_EQ(v, c.Valeur) << c.Texte;
    }
    double v = 0;
    // Both the narrow no-break space and the no-break space are skipped wherever they stand: 1,
    // 234 and a lone 5 join into 12345, though the last group has one digit.
    EXPECT_TRUE(LireNombre(QStringLiteral("1\u202F234\u00A05"), v));
    EXPECT_DOUBLE_EQ(v, 12345);
}

// The box under test sits beside a plain field whose only role is to take the focus away. Both are
// created on the window's view, and FChanges counts the calls of OnChange.
class Nombre : public ::testing::Test {
protected:
    // Declared before the window, so it is built first and destroyed after it.
    TxEtatUi FEtat;
    TxFenetreEssai FFenetre{600, 300};
    TZov_Nombre* FChamp = nullptr;
    TZov_Champ* FAutre = nullptr;
    int FChanges = 0;

    void SetUp() override
    {
        FChamp = new TZov_Nombre(FFenetre.Vue());
        FChamp->OnChange = [this](QObject*) { ++FChanges; };
        FAutre = new TZov_Champ(FFenetre.Vue());
        FAutre->move(0, 100);
        FChamp->show();
        FAutre->show();
    }
    void Entrer() { FChamp->Edit()->setFocus(Qt::OtherFocusReason); }
    void Sortir() { FAutre->Edit()->setFocus(Qt::OtherFocusReason); }
    // Typed over the whole box, then the field left.
    void Saisir(const QString& texte)
    {
        // Deleting the selection is a change of its own, so one Saisir over a filled box adds one
        // to FChanges before the first character is typed.
        Entrer();
        FChamp->Edit()->selectAll();
        QTest::keyClick(FChamp->Edit(), Qt::Key_Delete);
        Taper(FChamp->Edit(), texte);
        Sortir();
    }
};

TEST_F(Nombre, AffichageEtFrappe)
{
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("0,00"));
    FChamp->SetDecimales(0);
    FChamp->SetValeur(1234.5);
    // With no decimals 1234.5 is shown rounded up, 1235, with its group space. Entering the box
    // takes the space away and selects the whole text, so typing replaces it.
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("1") + Nbsp + QStringLiteral("235"));
    Entrer();
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("1235"));
    EXPECT_EQ(FChamp->Edit()->selectedText(), QStringLiteral("1235"));
    Sortir();
    EXPECT_EQ(FChanges, 0) << "neither writing the value nor the focus fire";
    EXPECT_DOUBLE_EQ(FChamp->Valeur(), 1235) << "the value is what the box showed";
    // A value that is not finite is ignored and the last good one stays, here 1235.
    FChamp->SetValeur(std::numeric_limits<double>::quiet_NaN());
    FChamp->SetValeur(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(FChamp->Valeur(), 1235);
    FChamp->SetZeroVide(true);
    // With SetZeroVide a 0 is shown as an empty box, and EstVide goes by that.
    FChamp->SetValeur(0);
    EXPECT_EQ(FChamp->Texte(), QString());
    EXPECT_TRUE(FChamp->EstVide());
    FChamp->SetUnite(QStringLiteral("km"));
    FChamp->SetValeur(12);
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("12 km"));
    // The unit is part of Texte but not of TexteSaisi, and it does not keep the box from reading
    // as correct.
    EXPECT_EQ(FChamp->TexteSaisi(), QStringLiteral("12"));
    EXPECT_TRUE(FChamp->SaisieCorrecte());
}

// An empty box is no value (never 0), for an optional field as for a
// required one, which refuses it; what does not read is refused.
TEST_F(Nombre, UneCaseVideNEstPasZero)
{
    const struct {
        const char* Colle;
        bool Lu;         // reads as a number
        bool AValeur;    // and holds one
        double Valeur;
        const char* Affiche; // once left
    } cas[] = {
        {"", true, false, 0, ""},
        {"   ", true, false, 0, ""},
        {"0", true, true, 0, "0,00"},
        {"-0", true, true, 0, "0,00"},
        {"1 234,50", true, true, 1234.5, "1\u00A0234,50"},
        {"1.234,50", true, true, 1234.5, "1\u00A0234,50"},
        {"abc", false, false, 0, "abc"},
    };
    // The same rows run for an optional and a required field; only the verdict on the blank rows
    // differs between the two rounds.
    for (const bool obligatoire : {false, true}) {
        FChamp->SetObligatoire(obligatoire);
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.Colle) + (obligatoire ? " (obligatoire)" : ""));
            // Each row starts from a valid 7, so a value left over from the row before cannot pass
            // for the expected one.
            FChamp->SetValeur(7);
            FChamp->Accepter();
            Entrer();
            // setText goes round the filter on typed keys, which would stop the letters of "abc"
            // one by one.
            FChamp->Edit()->setText(QString::fromUtf8(c.Colle));
            Sortir();
            EXPECT_EQ(FChamp->Texte(), QString::fromUtf8(c.Affiche));
            if (!c.Lu) {
                EXPECT_FALSE(FChamp->SaisieCorrecte());
                EXPECT_EQ(FChamp->Message(), QStringLiteral("Nombre attendu"));
                continue;
            }
            EXPECT_EQ(FChamp->AValeur(), c.AValeur);
            EXPECT_EQ(FChamp->EstVide(), !c.AValeur);
            EXPECT_DOUBLE_EQ(FChamp->Valeur(), c.Valeur);
            // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign bit is checked apart: "-0"
            // must give a plain zero.
            EXPECT_FALSE(std::signbit(FChamp->Valeur()));
            // Valeur gives 0 both for a typed 0 and for an empty box; ValeurOuNulle tells them
            // apart with an invalid QVariant for the empty one.
            EXPECT_EQ(FChamp->ValeurOuNulle(), c.AValeur ? QVariant(c.Valeur) : QVariant());
            // A typed 0 satisfies a required field; only the absence of a value is refused.
            const bool refuse = obligatoire && !c.AValeur;
            EXPECT_EQ(FChamp->SaisieCorrecte(), !refuse);
            if (refuse)
                EXPECT_EQ(FChamp->Message(), QStringLiteral("Ce champ est obligatoire"));
        }
    }
    // Written again, or emptied by the caller.
    FChamp->SetValeur(0);
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("0,00"));
    EXPECT_TRUE(FChamp->AValeur());
    FChamp->Vider();
    EXPECT_EQ(FChamp->Texte(), QString());
    EXPECT_FALSE(FChamp->AValeur());
    // With a unit, the unit alone is still empty.
    FChamp->SetUnite(QStringLiteral("km"));
    Entrer();
    FChamp->Edit()->setText(QStringLiteral(" km"));
    EXPECT_FALSE(FChamp->AValeur());
}

TEST_F(Nombre, MontantDansLaMonnaieDuDossier)
{
    // The currency is shared by the whole process, so it is saved here and put back at the end.
    // The checks between are EXPECT, which do not leave the test early, so the last line is
    // reached even when one fails.
    const TxMonnaie avant = MonnaieDossier();
    DefinirMonnaieDossier(TxMonnaie{QStringLiteral("XPF"), QStringLiteral("F"), 0});
    FChamp->SetEstMontant(true);
    FChamp->SetValeur(1234.5);
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("1") + Nbsp + QStringLiteral("235 F"));
    // Decimals set on the box win over those of the currency. The half is still there, 234,500,
    // because the box was never entered and left: showing 1 235 F had not rounded the value
    // itself.
    FChamp->SetDecimales(3);
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("1") + Nbsp + QStringLiteral("234,500 F"));
    DefinirMonnaieDossier(avant);
}

TEST_F(Nombre, CalculsALaSortie)
{
    // For "(2+" the emptied box reads as 0 and neither "(", "(2" nor "(2+" reads, so 0 stays. For
    // "10/0" the keys read 1, then 10, then nothing more, so 10 stays.
    const struct {
        const char* Saisie;
        const char* Affiche; // empty: refused
        double Valeur;
    } cas[] = {
        {"=12*3", "36,00", 36},
        {"4,5*2", "9,00", 9},
        {"4.5", "4,50", 4.5},
        // Refused: the last value read while typing stays.
        {"(2+", "", 0},
        {"10/0", "", 10},
        {"-2", "-2,00", -2},
    };
    for (const auto& c : cas) {
        Saisir(QString::fromUtf8(c.Saisie));
        if (*c.Affiche) {
            EXPECT_EQ(FChamp->Texte(), QString::fromUtf8(c.Affiche)) << c.Saisie;
            EXPECT_FALSE(FChamp->EnErreur()) << c.Saisie;
        } else {
            EXPECT_TRUE(FChamp->EnErreur()) << c.Saisie;
            EXPECT_EQ(FChamp->Message(), QStringLiteral("Nombre attendu")) << c.Saisie;
            EXPECT_EQ(FChamp->Texte(), QString::fromUtf8(c.Saisie)) << "the text stays";
            EXPECT_FALSE(FChamp->SaisieCorrecte());
        }
        EXPECT_DOUBLE_EQ(FChamp->Valeur(), c.Valeur) << c.Saisie;
    }
    // Typing fires at each key.
    FChanges = 0;
    Saisir(QStringLiteral("12"));
    EXPECT_EQ(FChanges, 3); // the box emptied, then two keys
}

TEST_F(Nombre, FiltreDesCaracteres)
{
    FChamp->SetDecimales(0);
    Entrer();
    FChamp->Edit()->clear();
    // With no decimals the letter and the comma are dropped key by key while the 5 after them goes
    // in, hence 125 and not 12.
    Taper(FChamp->Edit(), QStringLiteral("1a2,5"));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("125")) << "letters and a separator refused";
    Taper(FChamp->Edit(), QStringLiteral("*2.5"));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("125*2,5")) << "in a calculation the point is a comma";
    // An = opens a calculation, as in "=12*3"; typed after one it is dropped.
    Taper(FChamp->Edit(), QStringLiteral("="));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("125*2,5"));
    FChamp->SetDecimales(2);
    FChamp->Edit()->clear();
    // The first point becomes the decimal comma and the second is dropped, but the digit after it
    // is kept: 3,21. That value is the last one read before the paste below.
    Taper(FChamp->Edit(), QStringLiteral("3.2.1"));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("3,21"));
    // A pasted text is refused only at the exit.
    FChamp->Edit()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    FChamp->Edit()->paste();
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("12abc"));
    Sortir();
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Nombre attendu"));
    EXPECT_DOUBLE_EQ(FChamp->Valeur(), 3.21);
    // Letters written to Texte change nothing.
    FChamp->SetValeur(5);
    // SetTexte with a text that does not read leaves both the value and the display as they were,
    // unlike a paste, which stays visible as an error.
    FChamp->SetTexte(QStringLiteral("douze"));
    EXPECT_DOUBLE_EQ(FChamp->Valeur(), 5);
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("5,00"));
}

TEST_F(Nombre, Bornes)
{
    // Bounds are judged once the field is left, and they are inclusive: 100 passes with a maximum
    // of 100.
    FChamp->SetMinimum(0);
    FChamp->SetMaximum(100);
    const struct {
        const char* Saisie;
        bool Correct;
        const char* Message;
    } cas[] = {
        {"-1", false, "Au moins 0"},
        {"150", false, "Au plus 100"},
        {"100", true, ""},
    };
    for (const auto& c : cas) {
        Saisir(QString::fromUtf8(c.Saisie));
        EXPECT_EQ(FChamp->SaisieCorrecte(), c.Correct) << c.Saisie;
        EXPECT_EQ(FChamp->Message(), QString::fromUtf8(c.Message)) << c.Saisie;
    }
    // A maximum not above the minimum sets no upper bound.
    FChamp->SetMinimum(5);
    FChamp->SetMaximum(0);
    Saisir(QStringLiteral("3"));
    EXPECT_FALSE(FChamp->SaisieCorrecte());
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Au moins 5"));
    Saisir(QStringLiteral("1000000"));
    EXPECT_TRUE(FChamp->SaisieCorrecte());
    // The message writes the bound with all its decimals, 0,125, although the box itself shows
    // two; rounded, it would name a bound that is not the real one.
    FChamp->SetMinimum(0.125);
    Saisir(QStringLiteral("0"));
    EXPECT_FALSE(FChamp->SaisieCorrecte());
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Au moins 0,125"));
}

TEST_F(Nombre, TropGrandRamene)
{
    Saisir(QStringLiteral("12345678"));
    // Reset after the typing, so the single change counted below is the lowering of the value,
    // which comes after the field was left.
    FChanges = 0;
    EXPECT_TRUE(FChamp->SaisieCorrecte());
    EXPECT_DOUBLE_EQ(FChamp->Valeur(), 9999999.99);
    EXPECT_EQ(FChanges, 1);
    const QString plafond = QStringLiteral("9") + Nbsp + QStringLiteral("999") + Nbsp + QStringLiteral("999,99");
    // The ceiling is 9999999.99 with two decimals and 9999999 with none. Going over it is told by
    // a message but is no error: SaisieCorrecte is true and EnErreur false.
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Ramené à ") + plafond);
    EXPECT_EQ(FChamp->Texte(), plafond);
    EXPECT_FALSE(FChamp->EnErreur());
    FChamp->SetDecimales(0);
    FChamp->SetValeur(1e300);
    EXPECT_TRUE(FChamp->SaisieCorrecte());
    EXPECT_DOUBLE_EQ(FChamp->Valeur(), 9999999);
}

} // namespace
