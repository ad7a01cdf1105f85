/*
 * Decides whether an SQL instruction coming from a template may run, and words the refusal when it
 * may not. DecouperInstruction cuts the text into tokens, without comments or the contents of
 * strings, and the checks read those tokens rather than the raw text. AnalyserExecute handles
 * writes: it recognises the form, finds the target, requires a name in X_, then has
 * RefusEcrituresCachees look for writes the form does not show. RefusLectureEdition handles reads,
 * which must begin with SELECT or WITH. In both, an empty refusal text means no objection was
 * found.
 */
#include "report/sources/ControleExecute.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/sources/NomsSql.h"

#include <QLocale>
#include <QSet>

namespace zov::report {

namespace {

// ASCII only, and "$" counts, so RDB$SET_CONTEXT stays one token. An accented letter is no word
// character and becomes a token of its own.
bool EstCarMot(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'$';
}

// The pattern is translated before its %s marks are filled, so the translation is looked up by the
// fixed text and not by a text that holds names.
QString Message(const char* texte, std::initializer_list<QVariant> valeurs = {})
{
    return Format(Traduire(QString::fromUtf8(texte)), valeurs);
}

// Unquoted words that may stand before "(" without calling a routine: the
// engine's own functions, the data types that take a length, and the
// keywords a parenthesis follows.
const QSet<QString>& MotsAvantParenthese()
{
    // Built at the first call, then shared. An unquoted word that is missing here and stands
    // before "(" is reported as a stored function, unless an exemption in RefusEcrituresCachees
    // applies; an engine function to be allowed must therefore be listed, in capitals.
    static const QSet<QString> mots = [] {
        QSet<QString> m;
        for (const char* w : {
                 // built-in functions of Firebird 3
                 "ABS", "ACOS", "ASIN", "ATAN", "ATAN2", "ASCII_CHAR", "ASCII_VAL", "AVG", "BIN_AND", "BIN_NOT",
                 "BIN_OR", "BIN_SHL", "BIN_SHR", "BIN_XOR", "BIT_LENGTH", "CAST", "CEIL", "CEILING", "CHAR_LENGTH",
                 "CHARACTER_LENGTH", "CHAR_TO_UUID", "COALESCE", "CORR", "COS", "COSH", "COT", "COUNT", "COVAR_POP",
                 "COVAR_SAMP", "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATEADD", "DATEDIFF", "DECODE", "DENSE_RANK",
                 "EXP", "EXTRACT", "FIRST_VALUE", "FLOOR", "GEN_UUID", "HASH", "IIF", "LAG", "LAST_VALUE", "LEAD",
                 "LEFT", "LIST", "LN", "LOCALTIME", "LOCALTIMESTAMP", "LOG", "LOG10", "LOWER", "LPAD", "MAX",
                 "MAXVALUE", "MIN", "MINVALUE", "MOD", "NTH_VALUE", "NULLIF", "OCTET_LENGTH", "OVERLAY", "PI",
                 "POSITION", "POWER", "RAND", "RANK", "RDB$GET_CONTEXT", "RDB$ROLE_IN_USE", "REGR_AVGX", "REGR_AVGY",
                 "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2", "REGR_SLOPE", "REGR_SXX", "REGR_SXY", "REGR_SYY",
                 "REPLACE", "REVERSE", "RIGHT", "ROUND", "ROW_NUMBER", "RPAD", "SIGN", "SIN", "SINH", "SQRT",
                 "STDDEV_POP", "STDDEV_SAMP", "SUBSTRING", "SUM", "TAN", "TANH", "TRIM", "TRUNC", "UPPER",
                 "UUID_TO_CHAR", "VAR_POP", "VAR_SAMP",
                 // types with a length or a precision
                 "BLOB", "CHAR", "CHARACTER", "DECIMAL", "FLOAT", "NCHAR", "NUMERIC", "VARCHAR", "VARYING",
                 // keywords
                 "ALL", "AND", "ANY", "AS", "BETWEEN", "BY", "CASE", "CHECK", "CONTAINING", "DISTINCT", "ELSE",
                 "ESCAPE", "EXISTS", "FIRST", "FOR", "FROM", "HAVING", "IN", "INDEX", "INSERT", "JOIN", "KEY",
                 "LIKE", "MATCHING", "MERGE", "NOT", "ON", "OR", "OVER", "PLAN", "RETURNING", "ROWS", "SELECT",
                 "SIMILAR", "SINGULAR", "SKIP", "SOME", "SORT", "STARTING", "THEN", "TO", "UNION", "UNIQUE",
                 "USING", "VALUES", "WHEN", "WHERE", "WITH"})
            m.insert(QLatin1String(w));
        return m;
    }();
    return mots;
}

// Where a table reference may follow: a routine named there is a procedure.
bool AmorceTable(const QString& mot)
{
    return mot == u"FROM" || mot == u"JOIN" || mot == u"USING";
}

// Any letter other than P or F reads as a package, including the K that the caller passes for
// PKG.ROUTINE.
QString SorteRoutine(QChar sorte)
{
    if (sorte == u'P')
        return Traduire(QStringLiteral("la procédure stockée"));
    if (sorte == u'F')
        return Traduire(QStringLiteral("la fonction stockée"));
    return Traduire(QStringLiteral("le paquet"));
}

QString MessageRoutine(QChar sorte, const QString& nom)
{
    return Message("Execute refusé : l'instruction appelle %s %s ; une routine écrit où elle veut, une édition n'en "
                   "appelle aucune (décision 207)",
                   {SorteRoutine(sorte), nom});
}

// What writes out of sight of the form check, whatever the form: a stored
// routine, a context variable of the session, a generator, a computed
// column. `sansParenthese`: the positions whose "(" opens a column list (the
// target, the indexed table). Empty when none.
QString RefusEcrituresCachees(const QStringList& jetons, const QStringList& noms, const QSet<qsizetype>& sansParenthese,
                              const TxRoutinesBase& routines)
{
    // The two lists run in parallel: noms[i] is the normalised name of jetons[i], or empty when
    // that token is no name. The positions in sansParenthese index the same lists.
    const qsizetype n = jetons.size();
    QStringList mots; // ASCII capitals, quotes removed; empty for no name
    mots.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        mots << (noms[i].isEmpty() ? QString()
                                   : MajusculesAscii(jetons[i].startsWith(u'"') ? Rogner(SansGuillemets(jetons[i]))
                                                                                : jetons[i]));
    // Both lookups give an empty text outside the list, so the tests below can look before the
    // first token or past the last one without a check.
    const auto mot = [&](qsizetype k) { return k >= 0 && k < n ? mots[k] : QString(); };
    const auto jeton = [&](qsizetype k) { return k >= 0 && k < n ? jetons[k] : QString(); };

    // The table references of each parenthesis level: after FROM, JOIN or
    // USING until the next clause; never in the arguments of the engine's
    // functions that take a FROM (EXTRACT(YEAR FROM ...), TRIM(... FROM ...)).
    QVector<bool> dansFrom{false};
    // Two stacks move together, one level for each open parenthesis, and the first entry stands
    // for the instruction itself. For "A IN (SELECT B FROM P(1))", the FROM marks only the inner
    // level, and the mark goes away with its closing parenthesis.
    QVector<bool> argumentsMoteur{false};
    for (qsizetype i = 0; i < n; ++i) {
        const QString& m = mots[i];
        const QString& j = jetons[i];
        if (j == u"(") {
            dansFrom << false;
            // A quoted name before the parenthesis is not one of the engine's functions, so its
            // arguments may hold real table references.
            const QString avant = jeton(i - 1).startsWith(u'"') ? QString() : mot(i - 1);
            argumentsMoteur << (avant == u"EXTRACT" || avant == u"SUBSTRING" || avant == u"TRIM"
                                || avant == u"POSITION" || avant == u"OVERLAY");
            continue;
        }
        if (j == u")") {
            // The base level stays even when a ")" has no partner; otherwise the calls to last()
            // below would read an empty list.
            if (dansFrom.size() > 1) {
                dansFrom.removeLast();
                argumentsMoteur.removeLast();
            }
            continue;
        }
        if (m == u"RDB$SET_CONTEXT")
            return Message("Execute refusé : l'instruction appelle RDB$SET_CONTEXT ; une édition ne change pas les "
                           "variables de la session, que chaque écriture de la base enregistre (décision 207)");
        if (m == u"GEN_ID" || (m == u"NEXT" && mot(i + 1) == u"VALUE" && mot(i + 2) == u"FOR")) {
            const bool genId = m == u"GEN_ID";
            // The generator is named after "GEN_ID (" or after the three words NEXT VALUE FOR. If
            // no name is found there, the message shows "?", and the refusal stands all the same.
            const QString generateur = genId ? (jeton(i + 1) == u"(" ? noms.value(i + 2) : QString()) : noms.value(i + 3);
            return Message("Execute refusé : l'instruction avance le générateur %s (%s) ; une édition ne consomme "
                           "aucune valeur de séquence (décision 207)",
                           {generateur.isEmpty() ? QStringLiteral("?") : generateur,
                            genId ? QStringLiteral("GEN_ID") : QStringLiteral("NEXT VALUE FOR")});
        }
        if (m == u"COMPUTED" || (m == u"GENERATED" && mot(i + 1) == u"ALWAYS"))
            return Message("Execute refusé : une colonne ou un index calculé (COMPUTED BY) évalue son expression à "
                           "chaque lecture ; une édition n'en définit aucun (décision 207)");
        if (AmorceTable(m) && !j.startsWith(u'"')) {
            // In EXTRACT(YEAR FROM F(1)) the FROM belongs to the function, so the level stays
            // unmarked and F is reported as a function, not as a procedure.
            dansFrom.last() = !argumentsMoteur.last();
        } else if (!m.isEmpty() && !j.startsWith(u'"')
                   && (m == u"WHERE" || m == u"GROUP" || m == u"HAVING" || m == u"ORDER" || m == u"UNION"
                       || m == u"ON" || m == u"SELECT" || m == u"SET" || m == u"VALUES" || m == u"RETURNING"
                       || m == u"WHEN" || m == u"PLAN" || m == u"ROWS")) {
            // Any of these words ends the table list: in "FROM T WHERE A IN (1, F(2))" a comma
            // after WHERE no longer introduces a table.
            dansFrom.last() = false;
        }
        if (m.isEmpty())
            continue;

        // A routine the dossier holds, wherever it is named.
        const auto r = routines.constFind(noms[i]);
        // The lookup is exact, so the keys of the map must be spelt as NomNormalise returns names.
        // This test comes before the exemptions below, which therefore cannot let through a name
        // the map holds.
        if (r != routines.constEnd())
            return MessageRoutine(r.value(), noms[i]);

        // From here on only a name directly followed by "(" matters; other names are columns,
        // tables or keywords.
        if (jeton(i + 1) != u"(")
            continue;
        // Quotes remove the benefit of the list: "SUM" (A) names something other than the engine's
        // SUM.
        const bool guillemets = j.startsWith(u'"');
        if (!guillemets && MotsAvantParenthese().contains(m))
            continue;
        // Here the parenthesis opens columns and not arguments: "INSERT INTO X_T (A, B)", "ON X_T
        // (A)", "REFERENCES X_P (ID)".
        if (sansParenthese.contains(i) || mot(i - 1) == u"REFERENCES")
            continue;
        // The column names of a derived table: ") D (A, B)", ") AS D (A, B)".
        if (jeton(i - 1) == u")" || (mot(i - 1) == u"AS" && jeton(i - 2) == u")"))
            continue;
        // A common table expression: "C (A, B) AS (SELECT ...)".
        {
            // Finds the ")" that matches the one after the name, then requires AS and "(" behind
            // it. If the parenthesis is never closed, k reaches n and the exemption does not
            // apply.
            qsizetype k = i + 1, prof = 0;
            for (; k < n; ++k) {
                if (jetons[k] == u"(")
                    ++prof;
                else if (jetons[k] == u")" && --prof == 0)
                    break;
            }
            if (k < n && mot(k + 1) == u"AS" && jeton(k + 2) == u"(")
                continue;
        }
        // PKG.ROUTINE (...): a packaged routine.
        if (jeton(i - 1) == u"." && !noms.value(i - 1 - 1).isEmpty())
            return MessageRoutine(u'K', noms[i - 2] + u'.' + noms[i]);
        // Only the wording depends on this, as both cases are refused. "FROM P(1)" and "FROM T,
        // P(1)" give a procedure; "SELECT A, F(1)" gives a function, because no FROM is open at
        // that comma.
        const bool procedure = dansFrom.last() && (AmorceTable(mot(i - 1)) || jeton(i - 1) == u",");
        return MessageRoutine(procedure ? u'P' : u'F', noms[i]);
    }
    return {};
}

} // namespace

// Fills the three outputs afresh. Comments leave no token, a string leaves a lone quote, and a
// quoted name keeps its quotes so that later checks can tell it from a keyword.
void DecouperInstruction(const QString& sql, QStringList& jetons, bool& plusieurs, bool& nonFerme)
{
    jetons.clear();
    plusieurs = false;
    nonFerme = false;
    bool finVue = false;
    // A ";" is only remembered; the next token, if there is one, sets plusieurs. "DELETE FROM
    // X_T;" with nothing but spaces or comments behind it is still one instruction.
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
            // Presumed unclosed until the closing quote is met. A doubled quote is part of the
            // content and does not close it.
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
            // With its contents dropped, a string such as 'GEN_ID' cannot be taken for a call, nor
            // a ";" inside it for the end of the instruction.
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

// Gives quoted and bare spellings the same form: "x_t" in quotes and x_t without both become X_T.
// A token that is not a name gives an empty text, which callers use as the test for a name.
QString NomNormalise(const QString& jeton)
{
    if (jeton.size() >= 2 && jeton.startsWith(u'"'))
        return QLocale().toUpper(Rogner(SansGuillemets(jeton)));
    if (EstIdentifiant(jeton))
        return QLocale().toUpper(jeton);
    return {};
}

// Returns the first writing call in the text, or an empty text. The word alone is enough, with or
// without a parenthesis behind it.
QString AppelQuiEcrit(const QStringList& jetons)
{
    QStringList mots;
    mots.reserve(jetons.size());
    // Upper-cased as the engine does, whatever the locale. A quoted name is
    // no call of the engine's own functions (it would name a routine of the
    // dossier, which has none of those names).
    for (const QString& j : jetons)
        mots << (j.startsWith(u'"') ? QString() : MajusculesAscii(j));
    for (qsizetype i = 0; i < mots.size(); ++i) {
        const QString& m = mots[i];
        if (m == u"RDB$SET_CONTEXT" || m == u"GEN_ID")
            return m;
        // Reading past the end with value() gives an empty text, so a NEXT among the last tokens
        // is no special case.
        if (m == u"NEXT" && mots.value(i + 1) == u"VALUE" && mots.value(i + 2) == u"FOR")
            return QStringLiteral("NEXT VALUE FOR");
    }
    return {};
}

// Checks a reading query in order: first word, single instruction, then calls that write. An empty
// query has no first word and is refused by the first test.
QString RefusLectureEdition(const QString& sql)
{
    QStringList jetons;
    bool plusieurs = false, nonFerme = false;
    DecouperInstruction(sql, jetons, plusieurs, nonFerme);
    // A query may open with parentheses, as in "(SELECT ...) UNION (SELECT ...)", so the first
    // word is looked for behind them.
    qsizetype debut = 0;
    while (debut < jetons.size() && jetons[debut] == u"(")
        ++debut;
    const QString tete = debut < jetons.size() ? MajusculesAscii(jetons[debut]) : QString();
    if (tete != u"SELECT" && tete != u"WITH")
        return Message("Lecture refusée : « %s » : une édition ne lit que par SELECT",
                       {debut < jetons.size() ? jetons[debut] : QString()});
    if (plusieurs)
        return Message("Lecture refusée : une seule instruction par requête (un « ; » est suivi d'autre chose)");
    const QString appel = AppelQuiEcrit(jetons.mid(debut));
    if (appel == u"RDB$SET_CONTEXT")
        return Message("Lecture refusée : la requête appelle RDB$SET_CONTEXT ; une édition ne change pas les "
                       "variables de la session, que chaque écriture de la base enregistre");
    if (!appel.isEmpty())
        return Message("Lecture refusée : la requête avance un générateur (%s) ; une édition ne consomme aucune "
                       "valeur de séquence",
                       {appel});
    return {};
}

// Stops at the first objection and stores it in Refus. What was found before that point, such as
// Verbe, Cible and Noms, stays in the result even when the instruction is refused.
TxAnalyseExecute AnalyserExecute(const QString& sql, const TxRoutinesBase& routines)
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
    // Two collections are filled together: r.Noms holds each name once, while noms keeps one entry
    // for each token, empty ones included, so that positions still match jetons.
    QStringList noms;
    for (const QString& j : jetons) {
        const QString nom = NomNormalise(j);
        if (!nom.isEmpty() && !r.Noms.contains(nom, Qt::CaseInsensitive))
            r.Noms << nom;
        noms << nom;
    }
    const auto T = [&](qsizetype k) { return k < noms.size() ? noms[k] : QString(); };
    // Used in messages only: two words when both are identifiers, as in "DROP VIEW", otherwise the
    // first token alone.
    const QString tete =
        jetons.size() >= 2 && EstIdentifiant(jetons[0]) && EstIdentifiant(jetons[1]) ? jetons[0] + u' ' + jetons[1]
                                                                                      : jetons[0];
    QSet<qsizetype> listesColonnes; // the target and the indexed table: "(" opens their columns
    // Takes the token at p as the target and reports false, with the refusal already set, when it
    // is absent or is not a name. The position is recorded so that a "(" after it reads as a
    // column list.
    const auto cible = [&](qsizetype p) {
        listesColonnes.insert(p);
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
        // Verbe has to be set before the call to cible, whose messages quote it.
        r.Verbe = QLatin1String(verbe);
        r.EstDefinition = definition;
        return cible(p);
    };

    bool ok;
    const QString t0 = T(0), t1 = T(1);
    if (t0 == u"INSERT" && t1 == u"INTO") {
        ok = forme("INSERT INTO", 2, false);
    } else if (t0 == u"UPDATE" && t1 == u"OR" && T(2) == u"INSERT" && T(3) == u"INTO") {
        // This form must be tested before plain UPDATE, which would take position 1, the word OR,
        // for its target.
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
        // p moves over the optional words to INDEX. In "CREATE UNIQUE DESC INDEX X_I ON X_T (A)"
        // it stops at 3, so the index name is at 4, ON at 5 and the table at 6.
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
            // The table gets the same treatment as the target: the "(" behind it lists the indexed
            // columns.
            listesColonnes.insert(p + 3);
            if (r.TableIndex.isEmpty()) {
                r.Refus = Message("Execute refusé : Create Index %s : le nom de la table manque après ON", {r.Cible});
                return r;
            }
        }
    } else if (t0 == u"ALTER" || t0 == u"DROP" || t0 == u"RECREATE" || t0 == u"COMMENT") {
        // Reached only by the forms of these verbs not accepted above, such as ALTER INDEX or DROP
        // VIEW, since the accepted ones were matched first.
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
    // The refusal was already written by cible, and the checks below need a target.
    if (!ok)
        return r;

    // Tested after the form, so a text that fails on both counts is refused for its verb or its
    // target first.
    if (plusieurs) {
        r.Refus = Message("Execute refusé : une seule instruction par Execute (un « ; » est suivi d'autre chose)");
        return r;
    }
    const QString& c = r.Cible;
    // The target is already in capitals, so x_tmp passes as X_TMP. The underscore is part of the
    // prefix: XTMP does not pass.
    const bool travail = c.startsWith(QLatin1String("X_"));
    if (!r.EstDefinition) {
        // Whatever right the person printing holds: a template that could
        // write the dossier could rewrite what every document prints.
        if (!travail) {
            r.Refus = Message("Execute refusé : %s %s : une édition n'écrit que dans ses tables de travail X_", {r.Verbe, c});
            return r;
        }
        // A target in X_ is not enough: "INSERT INTO X_T (A) SELECT F(1) FROM T" has the right
        // form, yet its call to F is refused here.
        r.Refus = RefusEcrituresCachees(jetons, noms, listesColonnes, routines);
        return r;
    }
    if (!travail) {
        r.Refus = Message(
            "Execute refusé : %s %s : une édition ne crée, modifie ou supprime qu'un nom qui commence par %s (décision 207)",
            {r.Verbe, c, QStringLiteral("X_")});
        return r;
    }
    // Two names count when an index is created, its own and that of its table: X_I on a table
    // CLIENTS is refused. The other definitions leave TableIndex unset and are judged on their
    // target.
    if (r.Verbe == u"CREATE INDEX" && !r.TableIndex.startsWith(QLatin1String("X_"))) {
        r.Refus = Message(
            "Execute refusé : Create Index sur %s : un index ne se crée que sur une table %s (décision 207)",
            {r.TableIndex, QStringLiteral("X_")});
        return r;
    }
    // Definitions go through the same search, which is what catches a COMPUTED column in CREATE
    // TABLE or ALTER TABLE.
    r.Refus = RefusEcrituresCachees(jetons, noms, listesColonnes, routines);
    return r;
}

} // namespace zov::report
