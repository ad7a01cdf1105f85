/*
 * Checks the calculator behind typed amounts: Calculer evaluates a text, EstExpression tells
 * whether a text is a sum to work out or a plain number, and NormaliserCalcul reduces it to bare
 * digits and operators. The cases are tables of text, expected verdict and expected value, run on
 * short entries first, then on very long ones in a thread with a small stack.
 */
#include "core/Calcul.h"

#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using namespace zov;

namespace {

TEST(Calculatrice, TextesSaisis)
{
    struct Cas {
        QString Texte;
        bool Ok;
        double Valeur;
    };
    // Operators of equal rank group from the left: 8/2/2 is 2 and 10-2-3 is 5, where grouping from
    // the right would give 8 and 11.
    const Cas cas[] = {
        {QStringLiteral("=12,5*3"), true, 37.5},
        {QStringLiteral("(100+20)/2"), true, 60},
        {QStringLiteral("2+3*4"), true, 14},
        {QStringLiteral("-2*3"), true, -6},
        {QStringLiteral("2*-3"), true, -6},
        {QStringLiteral("--2"), true, 2},
        {QStringLiteral("-+-2"), true, 2},
        {QStringLiteral("8/2/2"), true, 2},
        {QStringLiteral("10-2-3"), true, 5},
        {QStringLiteral("10--3"), true, 13},
        {QStringLiteral("-(2+3)*2"), true, -10},
        {QStringLiteral(" 1\u00A0250,5+1 "), true, 1251.5},
        {QStringLiteral("1\u202F250 + 1"), true, 1251},
        {QStringLiteral(".5+5."), true, 5.5},
        {QStringLiteral("5/0"), false, 0},
        {QStringLiteral("5/(1-1)"), false, 0},
        {QStringLiteral("2x"), false, 0},
        {QStringLiteral("2^3"), false, 0},
        {QStringLiteral("(1+2"), false, 0},
        {QStringLiteral("1+2)"), false, 0},
        {QStringLiteral("1+"), false, 0},
        {QStringLiteral("."), false, 0},
        {QStringLiteral(""), false, 0},
        {QStringLiteral("="), false, 0},
        {QStringLiteral("()"), false, 0},
        {QStringLiteral("1.2.3+1"), false, 0},
        {QStringLiteral("1e5"), false, 0},
        // Beyond the doubles: an overflow, not an infinite value.
        {QString(400, u'9') + QStringLiteral("*0"), false, 0},
        {QStringLiteral("1") + QString(200, u'0') + QStringLiteral("*1") + QString(200, u'0') + QStringLiteral("/1") +
             QString(200, u'0'),
         false, 0},
    };
    for (const Cas& c : cas) {
        // No case expects -1, so Calculer must write the result each time, including 0 for a
        // refused text.
        double v = -1;
        EXPECT_EQ(Calculer(c.Texte, v), c.Ok) << c.Texte.toStdString();
        EXPECT_DOUBLE_EQ(v, c.Valeur) << c.Texte.toStdString();
    }
}

TEST(Calculatrice, TextesTresLongsSansDebordementDePile)
{
    const int n = 5000;
    struct Cas {
        QString Texte;
        bool Ok;
        double Valeur;
    };
    // In order: 4999 balanced pairs; 9999 minus signs, an odd number, hence -2; 5000 ones added
    // up; parentheses with no operand; 5000 opened but 4999 closed.
    const Cas cas[] = {
        {QString(n - 1, u'(') + u'7' + QString(n - 1, u')'), true, 7},
        {QString(n * 2 - 1, u'-') + u'2', true, -2},
        {QStringLiteral("1+").repeated(n - 1) + u'1', true, n},
        {QString(n * 2, u'('), false, 0},
        {QStringLiteral("(-").repeated(n) + u'1' + QString(n - 1, u')'), false, 0},
    };
    // On a small stack, where one frame per nesting level would not fit.
    for (const Cas& c : cas) {
        double v = -1;
        // Starts as the opposite of the expected verdict, so a calculation that never ran fails
        // the check.
        bool ok = !c.Ok;
        std::unique_ptr<QThread> fil(QThread::create([&] { ok = Calculer(c.Texte, v); }));
        // Must come before start(). Shared among 5000 nesting levels, 256 KiB leaves about 52
        // bytes for each.
        fil->setStackSize(256 * 1024);
        fil->start();
        // The thread writes ok and v by reference; they may be read only once it has ended.
        fil->wait();
        EXPECT_EQ(ok, c.Ok) << c.Texte.left(20).toStdString();
        EXPECT_DOUBLE_EQ(v, c.Valeur) << c.Texte.left(20).toStdString();
    }
}

TEST(Calculatrice, EstExpression)
{
    // " 7+ " counts as an expression although it cannot be evaluated: only the look of the text is
    // judged.
    for (const char* t : {"=5", "3*2", "(4)", "10-2", " 7+ ", "1/2"})
        EXPECT_TRUE(EstExpression(QString::fromUtf8(t))) << t;
    // A minus sign in front belongs to the number, even after a blank.
    for (const char* t : {"-5", " -5", "12,5", "1\u00A0250", "", "  "})
        EXPECT_FALSE(EstExpression(QString::fromUtf8(t))) << t;
}

TEST(Calculatrice, Normalisation)
{
    EXPECT_EQ(NormaliserCalcul(QStringLiteral(" =1\u00A0234,5 * 2\u202F000 ")), QStringLiteral("1234.5*2000"));
    // Only one leading equals sign is dropped.
    EXPECT_EQ(NormaliserCalcul(QStringLiteral("==1")), QStringLiteral("=1"));
}

} // namespace
