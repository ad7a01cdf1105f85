#include "report/sources/ControleExecute.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "report/sources/NomsSql.h"

#include <QLocale>

namespace zov::report {

namespace {

bool EstCarMot(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'$';
}

QString Message(const char* texte, std::initializer_list<QVariant> valeurs = {})
{
    return Format(Traduire(QString::fromUtf8(texte)), valeurs);
}

const char* const TablesProtegees[] = {
    "SOCIETES", "PARAMETRES",       "POLITIQUES_ARRONDI", "DEVISES",           "DEVISES_COURS", "DEPOTS",
    "TYPES_TARIF", "TARIFS",        "UTILISATEURS",       "DROITS",            "JOURNAL_AUDIT", "COMPTEURS",
    "COMPTEURS_SERIES", "COMPTEURS_VALEURS", "COMPTEURS_JOURNAL", "TVA",       "TVA_COMPTES",
};

} // namespace

void DecouperInstruction(const QString& sql, QStringList& jetons, bool& plusieurs, bool& nonFerme)
{
    jetons.clear();
    plusieurs = false;
    nonFerme = false;
    bool finVue = false;
    const auto ajouter = [&](const QString& j) {
        if (finVue)
            plusieurs = true;
        jetons << j;
    };
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\r' && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u'\'' || c == u'"') {
            nonFerme = true;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    nonFerme = false;
                    ++j;
                    break;
                }
                ++j;
            }
            ajouter(c == u'\'' ? QStringLiteral("'") : sql.mid(i, j - i));
            i = j;
        } else if (c == u';') {
            finVue = true;
            ++i;
        } else if (c.unicode() <= u' ') {
            ++i;
        } else if (EstCarMot(c)) {
            qsizetype j = i + 1;
            while (j < n && EstCarMot(sql[j]))
                ++j;
            ajouter(sql.mid(i, j - i));
            i = j;
        } else {
            ajouter(QString(c));
            ++i;
        }
    }
}

QString NomNormalise(const QString& jeton)
{
    if (jeton.size() >= 2 && jeton.startsWith(u'"'))
        return QLocale().toUpper(Rogner(SansGuillemets(jeton)));
    if (EstIdentifiant(jeton))
        return QLocale().toUpper(jeton);
    return {};
}

bool DroitEcritureEditions() { return Session().A(QStringLiteral("ADMIN.EDITIONS"), dModifier); }

TxAnalyseExecute AnalyserExecute(const QString& sql, bool droitModeles)
{
    TxAnalyseExecute r;
    QStringList jetons;
    bool plusieurs = false, nonFerme = false;
    DecouperInstruction(sql, jetons, plusieurs, nonFerme);
    if (jetons.isEmpty()) {
        r.Refus = Message("Execute refusé : l'instruction est vide");
        return r;
    }
    if (nonFerme) {
        r.Refus = Message("Execute refusé : une chaîne ou un nom entre guillemets n'est pas fermé");
        return r;
    }
    QStringList noms;
    for (const QString& j : jetons) {
        const QString nom = NomNormalise(j);
        if (!nom.isEmpty() && !r.Noms.contains(nom, Qt::CaseInsensitive))
            r.Noms << nom;
        noms << nom;
    }
    const auto T = [&](qsizetype k) { return k < noms.size() ? noms[k] : QString(); };
    const QString tete =
        jetons.size() >= 2 && EstIdentifiant(jetons[0]) && EstIdentifiant(jetons[1]) ? jetons[0] + u' ' + jetons[1]
                                                                                      : jetons[0];
    const auto cible = [&](qsizetype p) {
        if (p >= jetons.size()) {
            r.Refus = Message("Execute refusé : le nom de la table manque après %s", {r.Verbe});
            return false;
        }
        r.Cible = T(p);
        if (r.Cible.isEmpty()) {
            r.Refus = Message("Execute refusé : « %s » n'est pas un nom de table après %s", {jetons[p], r.Verbe});
            return false;
        }
        return true;
    };
    const auto forme = [&](const char* verbe, qsizetype p, bool definition) {
        r.Verbe = QLatin1String(verbe);
        r.EstDefinition = definition;
        return cible(p);
    };

    bool ok;
    const QString t0 = T(0), t1 = T(1);
    if (t0 == u"INSERT" && t1 == u"INTO") {
        ok = forme("INSERT INTO", 2, false);
    } else if (t0 == u"UPDATE" && t1 == u"OR" && T(2) == u"INSERT" && T(3) == u"INTO") {
        ok = forme("UPDATE OR INSERT INTO", 4, false);
    } else if (t0 == u"UPDATE") {
        ok = forme("UPDATE", 1, false);
    } else if (t0 == u"DELETE" && t1 == u"FROM") {
        ok = forme("DELETE FROM", 2, false);
    } else if (t0 == u"MERGE" && t1 == u"INTO") {
        ok = forme("MERGE INTO", 2, false);
    } else if (t0 == u"CREATE" && t1 == u"TABLE") {
        ok = forme("CREATE TABLE", 2, true);
    } else if (t0 == u"ALTER" && t1 == u"TABLE") {
        ok = forme("ALTER TABLE", 2, true);
    } else if (t0 == u"DROP" && t1 == u"TABLE") {
        ok = forme("DROP TABLE", 2, true);
    } else if (t0 == u"DROP" && t1 == u"INDEX") {
        ok = forme("DROP INDEX", 2, true);
    } else if (t0 == u"CREATE") {
        qsizetype p = 1;
        if (T(p) == u"UNIQUE")
            ++p;
        if (T(p) == u"ASC" || T(p) == u"ASCENDING" || T(p) == u"DESC" || T(p) == u"DESCENDING")
            ++p;
        r.EstDefinition = true;
        if (T(p) != u"INDEX") {
            r.Refus = Message("Execute refusé : « %s » : une édition ne crée qu'une table ou un index (décision 207)",
                              {tete});
            return r;
        }
        ok = forme("CREATE INDEX", p + 1, true);
        if (ok && T(p + 2) != u"ON") {
            r.Refus = Message("Execute refusé : Create Index %s : la table (ON ...) manque", {r.Cible});
            return r;
        }
        if (ok) {
            r.TableIndex = T(p + 3);
            if (r.TableIndex.isEmpty()) {
                r.Refus = Message("Execute refusé : Create Index %s : le nom de la table manque après ON", {r.Cible});
                return r;
            }
        }
    } else if (t0 == u"ALTER" || t0 == u"DROP" || t0 == u"RECREATE" || t0 == u"COMMENT") {
        r.Refus = Message(
            "Execute refusé : « %s » : une édition ne crée, modifie ou supprime qu'une table ou un index X_ (décision 207)",
            {tete});
        return r;
    } else {
        r.Refus = Message("Execute refusé : « %s » n'est pas une instruction acceptée dans une édition : Insert, "
                          "Update, Delete, Update or Insert, Merge sur une table ; Create / Alter / Drop Table ou "
                          "Index sur un nom X_ (décision 207)",
                          {tete});
        return r;
    }
    if (!ok)
        return r;

    if (plusieurs) {
        r.Refus = Message("Execute refusé : une seule instruction par Execute (un « ; » est suivi d'autre chose)");
        return r;
    }
    const QString& c = r.Cible;
    if (c.startsWith(QLatin1String("RDB$")) || c.startsWith(QLatin1String("MON$")) ||
        c.startsWith(QLatin1String("SEC$"))) {
        r.Refus = Message("Execute refusé : %s est une table système", {c});
        return r;
    }
    const bool travail = c.startsWith(QLatin1String("X_"));
    if (!r.EstDefinition) {
        for (const char* t : TablesProtegees) {
            if (c == QLatin1String(t)) {
                r.Refus = Message("Execute refusé : la table %s est protégée (décision 207)", {c});
                return r;
            }
        }
        // A print right must not be enough to change the business data.
        if (!travail && !droitModeles)
            r.Refus = Message("Execute refusé : %s %s : une édition n'écrit que dans ses tables de travail X_ "
                              "(écrire dans %s demande le droit de modifier les paramétrages d'édition)",
                              {r.Verbe, c, c});
        return r;
    }
    if (!travail) {
        r.Refus = Message(
            "Execute refusé : %s %s : une édition ne crée, modifie ou supprime qu'un nom qui commence par %s (décision 207)",
            {r.Verbe, c, QStringLiteral("X_")});
        return r;
    }
    if (r.Verbe == u"CREATE INDEX" && !r.TableIndex.startsWith(QLatin1String("X_")))
        r.Refus = Message(
            "Execute refusé : Create Index sur %s : un index ne se crée que sur une table %s (décision 207)",
            {r.TableIndex, QStringLiteral("X_")});
    return r;
}

} // namespace zov::report
