#pragma once
// Reading the values of a sample set: each reader takes an object (possibly
// absent), a key and a default, and never trusts the type the file gives.
#include "platform/rtl/Monnaie.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace zov {

using TxObjetJson = std::optional<QJsonObject>;

// A string unchanged; a number in its shortest form ("0.1", "12"); a
// boolean as "true"/"false"; another value empty; the default when the
// object is absent, the key missing or null.
QString JsonTexte(const TxObjetJson& o, const QString& cle, const QString& defaut = {});
// Only a JSON number counts ("3" gives the default).
double JsonNombre(const TxObjetJson& o, const QString& cle, double defaut);
// JsonNombre rounded to the nearest integer, ties to even; outside the
// 32-bit range, an EZov.
int JsonEntier(const TxObjetJson& o, const QString& cle, int defaut);
// A money amount: the number with four decimals, rounded to the nearest.
Monnaie JsonMonnaie(const TxObjetJson& o, const QString& cle, Monnaie defaut);
bool JsonBooleen(const TxObjetJson& o, const QString& cle, bool defaut);
// The key is there, null included.
bool JsonPresent(const TxObjetJson& o, const QString& cle);
TxObjetJson JsonObjet(const TxObjetJson& o, const QString& cle);
std::optional<QJsonArray> JsonTableau(const TxObjetJson& o, const QString& cle);

// Runs the handler on each object of the array under the key, in order
// (other elements are skipped); the number of times it answered true.
int JsonPourChaque(const TxObjetJson& o, const QString& cle, const std::function<bool(const QJsonObject&)>& traiter);

// The element as an object, else an EZov naming the array: arrays whose
// elements are read one by one as objects.
QJsonObject JsonElementObjet(const QJsonValue& v, const QString& cle);
// Each element of the array under the key, which must all be objects.
void JsonChaqueObjet(const TxObjetJson& o, const QString& cle, const std::function<void(const QJsonObject&)>& traiter);

// The text of a JSON value as JsonTexte gives it.
QString TexteJson(const QJsonValue& v);

} // namespace zov
