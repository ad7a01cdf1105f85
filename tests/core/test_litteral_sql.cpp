/*
 * Compares the SQL text made from Qt and in-house values with the exact literal expected, then
 * checks how InsererValeurs puts such literals in place of the "?" markers of a statement.
 */
#include "core/LitteralSql.h"

#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

using namespace zov;

namespace {

class LitteralSqlTest : public ::testing::Test {
protected:
    // A French locale would write "1,5": the literal must not care.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void TearDown() override { QLocale::setDefault(FAvant); }

    // A default-constructed QLocale copies the default in force when the fixture is built, before
    // SetUp changes it, so TearDown can restore it.
    QLocale FAvant;
};

TEST_F(LitteralSqlTest, Valeurs)
{
    const QDate jour(2024, 3, 5);
    struct Cas {
        QVariant Valeur;
        const char* Attendu;
    };
    // An invalid date, a typed null and NaN give NULL, but a null QString gives an empty text.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
    // one. The sum 0.1 + 0.2 must lose its trailing rounding error, and a time of midnight is
    // written as a plain DATE.
    const Cas cas[] = {
        {QVariant(), "NULL"},
        {QVariant(QMetaType::fromType<int>()), "NULL"},
        {QVariant(42), "42"},
        {QVariant(-7), "-7"},
        {QVariant::fromValue<short>(-12), "-12"},
        {QVariant::fromValue<uchar>(200), "200"},
        {QVariant::fromValue<qint64>(9007199254740993LL), "9007199254740993"},
        {QVariant::fromValue<quint64>(std::numeric_limits<quint64>::max()), "18446744073709551615"},
        {QVariant(1.5), "1.5"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(-1234567.25), "-1234567.25"},
        {QVariant(2.25f), "2.25"},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), "NULL"},
        {QVariant::fromValue(Monnaie::DepuisUnites(12345)), "1.2345"},
        {QVariant::fromValue(Monnaie(-3)), "-3"},
        {QVariant(true), "TRUE"},
        {QVariant(false), "FALSE"},
        {QVariant(jour), "DATE '2024-03-05'"},
        {QVariant(QDateTime(jour, QTime(0, 0))), "DATE '2024-03-05'"},
        {QVariant(QDateTime(jour, QTime(10, 30))), "TIMESTAMP '2024-03-05 10:30:00'"},
        {QVariant(QDateTime(jour, QTime(23, 59, 58))), "TIMESTAMP '2024-03-05 23:59:58'"},
        {QVariant::fromValue(DateHeure::Depuis(2024, 3, 5)), "DATE '2024-03-05'"},
        {QVariant::fromValue(DateHeure::Depuis(2024, 3, 5, 10, 30)), "TIMESTAMP '2024-03-05 10:30:00'"},
        {QVariant(QDate()), "NULL"},
        {QVariant(QStringLiteral("l'atelier d'Yves")), "'l''atelier d''Yves'"},
        {QVariant(QStringLiteral("''")), "''''''"},
        {QVariant(QString()), "''"},
        {QVariant(QStringLiteral("Garage Léon")), "'Garage Léon'"},
    };
    for (const Cas& c : cas) {
        // An invalid QVariant has no type name, and building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.Valeur.typeName() ? c.Valeur.typeName() : "invalide") + " " + c.Attendu);
        EXPECT_EQ(LitteralSql(c.Valeur), QString::fromUtf8(c.Attendu));
    }
}

} // namespace

TEST(InsererValeurs, MarqueursHorsTextesEtCommentaires)
{
    struct Cas {
        const char* Sql;
        QVariantList Valeurs;
        const char* Attendu;
    };
    // A "?" inside a text, a quoted name or a comment takes no value. In the first case the line
    // break ends the comment, so 5 goes to the marker after it and "l'a" to the last one. A
    // doubled quote does not end a text, and an unclosed text or comment runs to the end. Markers
    // left without a value stay as "?", and surplus values are ignored.
    const Cas cas[] = {
        {"SELECT '?' -- ?\n, ? FROM T WHERE A = ?", {5, QStringLiteral("l'a")},
         "SELECT '?' -- ?\n, 5 FROM T WHERE A = 'l''a'"},
        {"SELECT \"?\" /* ? */ FROM T WHERE A = ? AND B = ?", {true}, "SELECT \"?\" /* ? */ FROM T WHERE A = TRUE AND B = ?"},
        {"WHERE A = 'it''s ?' AND B = ?", {1.5}, "WHERE A = 'it''s ?' AND B = 1.5"},
        {"WHERE A = ? -- ?", {QVariant()}, "WHERE A = NULL -- ?"},
        {"WHERE A = '?", {1}, "WHERE A = '?"},
        {"WHERE A = ? /* ?", {1, 2}, "WHERE A = 1 /* ?"},
        {"? ?", {}, "? ?"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(InsererValeurs(QString::fromUtf8(c.Sql), c.Valeurs), QString::fromUtf8(c.Attendu)) << c.Sql;
}
