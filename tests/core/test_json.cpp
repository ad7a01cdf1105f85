/*
 * Parses short JSON texts and compares what LireTexteJson returns for a path with the expected
 * text or with the default passed in. The second test skips the parser and hands over bare values,
 * which a parsed document, always an object or an array here, cannot provide.
 */
#include "core/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace zov;

namespace {

// A parse error is reported but does not stop the test: the function then returns an empty array,
// and the lookup goes on with that.
QJsonValue LireJson(const char* json)
{
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erreur);
    EXPECT_EQ(erreur.error, QJsonParseError::NoError) << json;
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

TEST(LireTexteJson, CheminsEtGenres)
{
    struct Cas {
        const char* Json;
        const char* Chemin;
        const char* Attendu;
    };
    const char* d = "défaut";
    // Null, objects, arrays and missing members give the default, while an empty string is a value
    // and comes back empty. An empty path segment, as in "a..b", is not skipped, and index 2 in a
    // list of two is out of range.
    const Cas cas[] = {
        {R"({"a": null})", "a", d},
        {R"({"a": 12})", "a", "12"},
        {R"({"a": -3})", "a", "-3"},
        {R"({"a": 1.5})", "a", "1.5"},
        {R"({"a": "Titulaire"})", "a", "Titulaire"},
        {R"({"a": ""})", "a", ""},
        {R"({"a": true, "b": false})", "a", "true"},
        {R"({"a": true, "b": false})", "b", "false"},
        {R"({"b": "x"})", "a", d},
        {R"({"a": {"b": {"c": "profond"}}})", "a.b.c", "profond"},
        {R"({"a": {"b": {"c": "profond"}}})", "a.b", d},
        {R"({"a": {"b": null}})", "a.b.c", d},
        {R"({"a": "texte"})", "a.b", d},
        {R"({"a": [1, 2]})", "a", d},
        {R"({"a": {"b": [{"c": "x"}, {"c": "y"}]}})", "a.b[1].c", "y"},
        {R"({"a": {"b": [{"c": "x"}, {"c": "y"}]}})", "a.b[2].c", d},
        {R"({"a": [[0, 7]]})", "a[0][1]", "7"},
        {R"({"a": [1]})", "a[x]", d},
        {R"({"a": {"b": "x"}})", "a..b", d},
        {R"({"a": {"b": "x"}})", "a.", d},
        {R"({"a": {"b": "x"}})", ".a.b", d},
        {R"({"nom complet": "Durand"})", "nom complet", "Durand"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Json) + " @ " + c.Chemin);
        EXPECT_EQ(LireTexteJson(LireJson(c.Json), QString::fromUtf8(c.Chemin), QString::fromUtf8(d)),
                  QString::fromUtf8(c.Attendu));
    }
}

TEST(LireTexteJson, ValeursHorsDocument)
{
    const QString d = QStringLiteral("d");
    // An empty path designates the value itself, and 12.0 is written without decimals. A path that
    // enters a plain value gives the default.
    EXPECT_EQ(LireTexteJson(QJsonValue(12.0), QString(), d), QStringLiteral("12"));
    EXPECT_EQ(LireTexteJson(QJsonValue(0.25), QString(), d), QStringLiteral("0.25"));
    EXPECT_EQ(LireTexteJson(QJsonValue(QStringLiteral("x")), QString(), d), QStringLiteral("x"));
    EXPECT_EQ(LireTexteJson(QJsonValue(QStringLiteral("x")), QStringLiteral("a"), d), d);
    EXPECT_EQ(LireTexteJson(QJsonValue(QJsonValue::Undefined), QStringLiteral("a"), d), d);
}

} // namespace
