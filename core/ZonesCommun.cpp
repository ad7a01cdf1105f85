#include "core/ZonesCommun.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QRegularExpression>

#include <algorithm>

namespace zov::zones_detail {

bool Egal(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString Inconnu(const QString& code)
{
    return Format(Traduire(QStringLiteral("Emplacement de zone inconnu : « %s ».")), {code});
}

// ---------------------------------------------------------------------------
// Names that go into SQL text

// A placement's table, exactly as the placements write it.
QString TableSure(const QString& table)
{
    for (const Placement& p : LesPlacements)
        if (table == QLatin1String(p.Table))
            return table;
    throw EZov(Inconnu(table));
}

QString MessageNom(const QString& nom)
{
    QString m;
    TxZones::NomValide(nom, m);
    return m;
}

// "ZS_" followed by a valid name, already upper-cased.
QString ColonneSure(const QString& colonne)
{
    if (!colonne.startsWith(QLatin1String("ZS_")))
        throw EZov(Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {colonne}));
    const QString nom = colonne.mid(3);
    const QString m = MessageNom(nom);
    if (!m.isEmpty())
        throw EZov(m);
    if (nom != nom.toUpper())
        throw EZov(Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {colonne}));
    return colonne;
}

// The copy column of a shortening: the column followed by "_T".
QString CopieSure(const QString& colonne) { return ColonneSure(colonne) + QStringLiteral("_T"); }

// A plain SQL name given by the program's own code (an alias, a column).
QString IdentifiantSur(const QString& nom)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!re.match(nom).hasMatch())
        throw EZov(Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {nom}));
    return nom;
}

// ---------------------------------------------------------------------------
// Small helpers

int32_t Borner(int32_t v, int32_t mini, int32_t maxi) { return std::clamp(v, mini, maxi); }

qsizetype NbCaracteres(const QString& s) { return s.toUcs4().size(); }

// A data statement with row versions and the per-row journal switched off;
// the two variables get back what they held before, the caller's batch mark
// included, also when the work fails.
void SansTrace(TxConnexion& c, const std::function<void()>& travail)
{
    c.DansTransaction([&] {
        auto lire = c.Requete(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION'), "
                                             "       RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT') FROM RDB$DATABASE"));
        lire->Ouvrir();
        const QVariant sansVersion = lire->Champ(0).Valeur();
        const QVariant lot = lire->Champ(1).Valeur();
        lire->Fermer();
        auto poser = [&](const QVariant& a, const QVariant& b) {
            auto q = c.Requete(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION', CAST(? AS VARCHAR(255))), "
                                              "       RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', CAST(? AS VARCHAR(255))) "
                                              "  FROM RDB$DATABASE"));
            q->LierPositions({a, b});
            q->Ouvrir();
        };
        poser(QStringLiteral("1"), QStringLiteral("ZONES"));
        try {
            travail();
        } catch (...) {
            try {
                poser(sansVersion, lot);
            } catch (...) {
            }
            throw;
        }
        poser(sansVersion, lot);
    });
}

} // namespace zov::zones_detail
