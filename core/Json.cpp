/*
 * Turns one value inside a parsed JSON tree into text. LireTexteJson hands the path to Trouver,
 * which walks it from left to right, then picks the text form by the type of the value reached. A
 * walk that fails comes back as an undefined value and shares the default branch with null,
 * objects and arrays. No state is kept between calls.
 */
#include "core/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <cmath>

namespace zov {

namespace {

// Follows the path; an undefined value when it leads nowhere.
QJsonValue Trouver(const QJsonValue& racine, const QString& chemin)
{
    // For "a.b[2]" this holds the root, then member a, then its member b, then element 2 of that
    // array.
    QJsonValue courant = racine;
    const qsizetype n = chemin.size();
    qsizetype i = 0;
    bool attendNom = true; // at the start and after a "."
    while (i < n) {
        const QChar c = chemin[i];
        if (c == u'[') {
            const qsizetype fin = chemin.indexOf(u']', i + 1);
            if (fin < 0)
                return QJsonValue(QJsonValue::Undefined);
            bool ok = false;
            const qlonglong index = chemin.mid(i + 1, fin - i - 1).toLongLong(&ok);
            if (!ok || index < 0 || !courant.isArray())
                return QJsonValue(QJsonValue::Undefined);
            const QJsonArray tableau = courant.toArray();
            if (index >= tableau.size())
                return QJsonValue(QJsonValue::Undefined);
            courant = tableau.at(qsizetype(index));
            // Moves past the "]". Only another index, a "." or the end may follow, so "a[0]b" is
            // refused.
            i = fin + 1;
            attendNom = false;
            if (i < n && chemin[i] != u'[' && chemin[i] != u'.')
                return QJsonValue(QJsonValue::Undefined);
        } else if (c == u'.') {
            // Refuses a "." at the start, two in a row and one at the end.
            if (attendNom || i + 1 >= n)
                return QJsonValue(QJsonValue::Undefined); // empty name
            attendNom = true;
            ++i;
        } else {
            if (!attendNom)
                return QJsonValue(QJsonValue::Undefined);
            qsizetype fin = i;
            while (fin < n && chemin[fin] != u'.' && chemin[fin] != u'[')
                ++fin;
            if (!courant.isObject())
                return QJsonValue(QJsonValue::Undefined);
            courant = courant.toObject().value(chemin.mid(i, fin - i));
            if (courant.isUndefined())
                return courant;
            i = fin;
            attendNom = false;
        }
    }
    return courant;
}

QString TexteNombre(const QJsonValue& v)
{
    // A number held as a 64-bit integer keeps its digits here; through a double, those beyond 2^53
    // could change. Below, the 1e15 bound keeps the cast to qint64 in range: 1e3 gives "1000",
    // while 1e20 stays in floating form.
    const QVariant brut = v.toVariant();
    if (brut.metaType().id() == QMetaType::LongLong)
        return QString::number(brut.toLongLong());
    const double d = v.toDouble();
    // Integral values read as integers, as they were written.
    if (std::trunc(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString LireTexteJson(const QJsonValue& valeur, const QString& chemin, const QString& defaut)
{
    const QJsonValue v = Trouver(valeur, chemin);
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: return TexteNombre(v);
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return defaut;
    }
}

} // namespace zov
