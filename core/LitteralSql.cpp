/*
 * Writes values as Firebird literals and puts them in place of the "?" markers of an SQL text.
 * InsererValeurs scans the text once and calls LitteralSql for each marker it replaces;
 * LitteralSql picks a helper by the type held in the variant. The helpers give NULL for a number
 * or date that has no literal form.
 */
#include "core/LitteralSql.h"

#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace zov {

namespace {

QString Reel(double v)
{
    // "nan" or "inf" would read as a column name.
    if (!std::isfinite(v))
        return QStringLiteral("NULL");
    return QString::number(v, 'g', 15); // always "." whatever the locale
}

QString Date(const QDate& d)
{
    if (!d.isValid())
        return QStringLiteral("NULL");
    return QStringLiteral("DATE '%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
}

QString Horodatage(const QDateTime& dt)
{
    if (!dt.isValid())
        return QStringLiteral("NULL");
    // Midnight exactly gives a DATE literal; another time gives a TIMESTAMP written to the second.
    if (dt.time().msecsSinceStartOfDay() == 0)
        return Date(dt.date());
    return QStringLiteral("TIMESTAMP '%1'").arg(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString Jours(const DateHeure& dh)
{
    // 0 is a day like any other here (1899-12-30), as the database binds it.
    const QDate origine(1899, 12, 30);
    // Tested first, so that an empty value gives DATE '1899-12-30' and not NULL.
    if (dh.EstVide())
        return Date(origine);
    if (!dh.AUneHeure())
        return Date(dh.VersDate());
    return Horodatage(dh.VersDateHeure());
}

QString Texte(const QString& s)
{
    QString r = s;
    // Doubling keeps an inner quote from ending the literal: L'an becomes 'L''an'.
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

} // namespace

QString LitteralSql(const QVariant& valeur)
{
    if (!valeur.isValid() || valeur.isNull())
        return QStringLiteral("NULL");
    const int id = valeur.metaType().id();
    switch (id) {
    case QMetaType::Bool: return valeur.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // The char types count as integers here: a char holding 'A' gives 65, not a quoted letter.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: return QString::number(valeur.toLongLong());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QString::number(valeur.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: return Reel(valeur.toDouble());
    case QMetaType::QDate: return Date(valeur.toDate());
    case QMetaType::QDateTime: return Horodatage(valeur.toDateTime());
    default: break;
    }
    // These two types get their ids at run time, so they cannot be case labels. They must be
    // tested before the fallback to quoted text.
    if (id == qMetaTypeId<Monnaie>())
        return Reel(valeur.value<Monnaie>().VersDouble());
    if (id == qMetaTypeId<DateHeure>())
        return Jours(valeur.value<DateHeure>());
    return Texte(valeur.toString());
}

} // namespace zov

namespace zov {

QString InsererValeurs(const QString& sql, const QVariantList& valeurs)
{
    // The result is built apart and inserted literals are not scanned again, so a "?" inside a
    // value is not taken for a marker. With the value 5, "A = ? AND B = '?'" gives "A = 5 AND B =
    // '?'".
    QString r;
    r.reserve(sql.size() + 16 * valeurs.size());
    qsizetype suivante = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote needs no special case: 'a''b' is copied as two strings side by side.
            // Without a closing quote the rest of the text is copied as it is.
            qsizetype fin = sql.indexOf(c, i + 1);
            fin = fin < 0 ? n : fin + 1;
            r += QStringView(sql).mid(i, fin - i);
            i = fin;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype fin = i + 2;
            while (fin < n && sql[fin] != u'\r' && sql[fin] != u'\n')
                ++fin;
            r += QStringView(sql).mid(i, fin - i);
            i = fin;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            fin = fin < 0 ? n : fin + 2;
            r += QStringView(sql).mid(i, fin - i);
            i = fin;
        } else if (c == u'?' && suivante < valeurs.size()) {
            r += LitteralSql(valeurs[suivante++]);
            ++i;
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

} // namespace zov
