/*
 * Converts the loosely typed values of a JSON sample set into the program's own types. The number
 * and boolean readers answer a value of another JSON type with the default, while a number too
 * large for an int or a Monnaie raises an EZov. Both array walkers go through JsonTableau and
 * differ on elements that are not objects: JsonPourChaque skips them, JsonChaqueObjet stops on
 * them.
 */
#include "maintenance/LectureJeu.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace zov {

QString TexteJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString JsonTexte(const TxObjetJson& o, const QString& cle, const QString& defaut)
{
    if (!o || !o->contains(cle))
        return defaut;
    const QJsonValue v = o->value(cle);
    return v.isNull() ? defaut : TexteJson(v);
}

double JsonNombre(const TxObjetJson& o, const QString& cle, double defaut)
{
    if (!o)
        return defaut;
    const QJsonValue v = o->value(cle);
    return v.isDouble() ? v.toDouble() : defaut;
}

int JsonEntier(const TxObjetJson& o, const QString& cle, int defaut)
{
    if (!o || !o->value(cle).isDouble())
        return defaut;
    // The default rounding mode: to nearest, ties to even.
    const double r = std::nearbyint(o->value(cle).toDouble());
    // Checked before the cast, which is undefined for a double outside the int range. The test is
    // negated so that a NaN fails it too. 2147483647.4 rounds to 2147483647 and passes;
    // 2147483647.5 rounds to the even 2147483648 and raises.
    if (!(r >= double(std::numeric_limits<int>::min()) && r <= double(std::numeric_limits<int>::max())))
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple donne à « %s » un nombre hors des limites d'un entier.")), {cle}));
    return int(r);
}

Monnaie JsonMonnaie(const TxObjetJson& o, const QString& cle, Monnaie defaut)
{
    if (!o || !o->value(cle).isDouble())
        return defaut;
    // Scaled before rounding, so the fourth decimal is the last one kept: 12.5 becomes 125000
    // units.
    const double x = std::nearbyint(o->value(cle).toDouble() * double(Monnaie::Echelle));
    // The bound stays below the largest int64_t (about 9.22e18), so the cast that follows is
    // defined.
    if (!(std::fabs(x) < 9.0e18))
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple donne à « %s » un montant hors des limites.")), {cle}));
    return Monnaie::DepuisUnites(int64_t(x));
}

bool JsonBooleen(const TxObjetJson& o, const QString& cle, bool defaut)
{
    if (!o)
        return defaut;
    const QJsonValue v = o->value(cle);
    return v.isBool() ? v.toBool() : defaut;
}

bool JsonPresent(const TxObjetJson& o, const QString& cle)
{
    return o && o->contains(cle);
}

TxObjetJson JsonObjet(const TxObjetJson& o, const QString& cle)
{
    if (!o || !o->value(cle).isObject())
        return std::nullopt;
    return o->value(cle).toObject();
}

std::optional<QJsonArray> JsonTableau(const TxObjetJson& o, const QString& cle)
{
    if (!o || !o->value(cle).isArray())
        return std::nullopt;
    return o->value(cle).toArray();
}

int JsonPourChaque(const TxObjetJson& o, const QString& cle, const std::function<bool(const QJsonObject&)>& traiter)
{
    const auto t = JsonTableau(o, cle);
    if (!t)
        return 0;
    int n = 0;
    for (const QJsonValue& v : *t)
        if (v.isObject() && traiter(v.toObject()))
            ++n;
    return n;
}

QJsonObject JsonElementObjet(const QJsonValue& v, const QString& cle)
{
    if (!v.isObject())
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple attend des objets dans « %s ».")), {cle}));
    return v.toObject();
}

void JsonChaqueObjet(const TxObjetJson& o, const QString& cle, const std::function<void(const QJsonObject&)>& traiter)
{
    // An absent array is no error. The check comes element by element: the handler has already run
    // on those before the one that raises.
    if (const auto t = JsonTableau(o, cle))
        for (const QJsonValue& v : *t)
            traiter(JsonElementObjet(v, cle));
}

} // namespace zov
