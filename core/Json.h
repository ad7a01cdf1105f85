#pragma once
// Small reading helper for the JSON files the program reads (language files,
// reports, announcements).
#include <QJsonValue>
#include <QString>

namespace zov {

// The text found at a path under a JSON value, or the default.
// The path is member names joined by "." for nested objects, an array index
// written "[n]" may follow a name ("a.b[2].c"); an empty path is the value
// itself. A string gives its text, a number its written form ("12", "1.5"),
// true and false give "true" and "false". A missing or null value, an object,
// an array or a badly written path give the default. Never raises.
QString LireTexteJson(const QJsonValue& valeur, const QString& chemin, const QString& defaut);

} // namespace zov
