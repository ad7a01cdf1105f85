/*
 * Checks that a SQL text is one reading query on the views it is given, and words the reason when
 * it is not. DecouperSql cuts the text into tokens and refuses the signs that have no place in
 * such a query. ControlerSql then goes through the tokens from left to right, with a stack holding
 * one level per open parenthesis, to know when a word stands where a relation name is expected. It
 * follows only as much of the grammar as this needs; column names and aliases are left to the
 * database. The word lists are in capitals, so words are capitalised before they are compared.
 */
#include "assistant/GardeSql.h"

#include <QSet>

namespace zov {

namespace {

// Compared with whole word tokens: a column named DATE_UPDATE passes, and so does 'UPDATE' inside
// a string, which is a token of another kind.
const QSet<QString>& MotsInterdits()
{
    static const QSet<QString> m = {
        "INSERT", "UPDATE", "DELETE", "MERGE", "UPSERT", "EXECUTE", "EXEC", "PROCEDURE", "BLOCK", "GRANT",
        "REVOKE", "ALTER", "CREATE", "DROP", "RECREATE", "SET", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE",
        "DECLARE", "TRANSACTION", "RETURNING", "INTO", "LOCK", "CONNECT", "DISCONNECT", "POST_EVENT",
        "GENERATOR", "SEQUENCE", "TRIGGER"};
    return m;
}

// Names that may stand before a parenthesis as a call. Types such as VARCHAR and NUMERIC are among
// them because of casts like CAST(X AS VARCHAR(20)). ControlerSql also uses this set to recognise
// a parenthesis opened by a function.
const QSet<QString>& Fonctions()
{
    static const QSet<QString> m = {
        "ABS", "ACOS", "ASIN", "ATAN", "ATAN2", "COS", "SIN", "TAN", "COT", "CEIL", "CEILING", "FLOOR",
        "ROUND", "TRUNC", "MOD", "POWER", "SQRT", "SIGN", "EXP", "LN", "LOG", "LOG10", "PI", "CAST",
        "COALESCE", "NULLIF", "IIF", "DECODE", "MAXVALUE", "MINVALUE", "EXTRACT", "DATEADD", "DATEDIFF",
        "FIRST_DAY", "LAST_DAY", "UPPER", "LOWER", "TRIM", "LPAD", "RPAD", "LEFT", "RIGHT", "SUBSTRING",
        "POSITION", "CHAR_LENGTH", "CHARACTER_LENGTH", "OCTET_LENGTH", "REPLACE", "REVERSE", "OVERLAY",
        "ASCII_CHAR", "ASCII_VAL", "LIST", "COUNT", "SUM", "AVG", "MIN", "MAX", "ROW_NUMBER", "RANK",
        "DENSE_RANK", "PERCENT_RANK", "CUME_DIST", "NTILE", "LAG", "LEAD", "FIRST_VALUE", "LAST_VALUE",
        "NTH_VALUE", "STDDEV_POP", "STDDEV_SAMP", "VAR_POP", "VAR_SAMP", "CORR", "COVAR_POP", "COVAR_SAMP",
        "ANY_VALUE", "NUMERIC", "DECIMAL", "VARCHAR", "CHAR", "CHARACTER", "VARYING"};
    return m;
}

// Keywords that may come before a parenthesis without being a call, as in IN (1, 2) or OVER (...).
const QSet<QString>& MotsAvantParenthese()
{
    static const QSet<QString> m = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "AS", "ON", "JOIN", "BY", "WHEN",
        "THEN", "ELSE", "CASE", "BETWEEN", "HAVING", "OVER", "DISTINCT", "ALL", "ANY", "SOME", "SINGULAR",
        "UNION", "LATERAL", "FILTER", "LIKE", "CONTAINING", "STARTING", "FIRST", "SKIP"};
    return m;
}

// Words that end a FROM list: after them, a comma no longer announces a relation.
const QSet<QString>& MotsDeClause()
{
    static const QSet<QString> m = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION",
                                    "WINDOW", "PLAN", "ROWS", "FETCH", "OFFSET"};
    return m;
}

// Touches a to z only. QString::toUpper would also change other letters, for example "ſ" into "S",
// and a different word could then match a list.
QString Majuscules(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

} // namespace

bool DecouperSql(const QString& sql, QVector<TxJeton>& jetons, QString& message)
{
    jetons.clear();
    message.clear();
    const qsizetype n = sql.size();
    // Empties the tokens along with setting the message, so a caller never gets half a query.
    auto refuser = [&](const char* texte) {
        message = QString::fromUtf8(texte);
        jetons.clear();
        return false;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // At the end of the text this is a null character, which matches none of the signs tested
        // below.
        const QChar suivant = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'-' && suivant == u'-')
            return refuser("Pas de commentaire (--) dans la requête.");
        if (c == u'/' && suivant == u'*')
            return refuser("Pas de commentaire (/* */) dans la requête.");
        if (c == u'\'') {
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return refuser("Une chaîne n'est pas fermée.");
                if (sql[j] == u'\'') {
                    // A doubled quote is part of the string. In 'a''b' the scan meets the quote at
                    // 2, sees another at 3, goes on from 4 and closes at 5: one token, outer
                    // quotes included.
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            jetons.push_back({gjChaine, sql.mid(i, j - i + 1)});
            i = j + 1;
            continue;
        }
        // With quoted names refused, every name reaches ControlerSql as a plain word in capitals.
        if (c == u'"')
            return refuser("Pas d'identifiant entre guillemets : écrire les noms des vues et des colonnes tels quels.");
        if (c.isLetter() || c == u'_') {
            qsizetype j = i + 1;
            // The $ is taken into the word, so RDB$RELATIONS stays a single token, which
            // ControlerSql refuses for its $.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            jetons.push_back({gjMot, Majuscules(sql.mid(i, j - i))});
            i = j;
            continue;
        }
        if (c.isDigit()) {
            qsizetype j = i + 1;
            // Exponents are not read here: 1E5 gives the number 1 and the word E5.
            while (j < n && (sql[j].isDigit() || sql[j] == u'.'))
                ++j;
            jetons.push_back({gjNombre, sql.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c == u';') {
            qsizetype j = i + 1;
            while (j < n && sql[j].isSpace())
                ++j;
            // A final semicolon, with or without blanks after it, ends the scan and leaves no
            // token.
            if (j >= n)
                break;
            return refuser("Une seule instruction par requête.");
        }
        if (c == u':' || c == u'?')
            return refuser("Pas de paramètre (: ou ?) : écrire les valeurs dans la requête.");
        if (c == u'$')
            return refuser("Les objets système ne se lisent pas.");
        // Symbols are one character each, so "<=" gives two tokens.
        jetons.push_back({gjSymbole, QString(c)});
        ++i;
    }
    return true;
}

bool ControlerSql(const QString& sql, const QStringList& vues, QString& message)
{
    message.clear();
    auto refuser = [&](const QString& texte) {
        message = texte;
        return false;
    };
    if (sql.trimmed().isEmpty())
        return refuser(QStringLiteral("La requête est vide."));
    if (sql.size() > LongueurMaxSqlIa)
        return refuser(QStringLiteral("La requête dépasse %1 caractères.").arg(LongueurMaxSqlIa));
    QVector<TxJeton> j;
    if (!DecouperSql(sql, j, message))
        return false;
    // Reached by a text such as ";", which is not blank but gives no token.
    if (j.isEmpty())
        return refuser(QStringLiteral("La requête est vide."));

    const qsizetype n = j.size();
    // Gives an empty text outside the list or for another kind of token, so the tests on i - 1, i
    // - 2 and i + 1 need no bounds check.
    auto mot = [&](qsizetype i) -> QString {
        return i >= 0 && i < n && j[i].Genre == gjMot ? j[i].Texte : QString();
    };
    auto symbole = [&](qsizetype i, QChar c) {
        return i >= 0 && i < n && j[i].Genre == gjSymbole && j[i].Texte.size() == 1 && j[i].Texte[0] == c;
    };
    if (mot(0) != u"SELECT" && mot(0) != u"WITH")
        return refuser(QStringLiteral("Seule une requête SELECT (ou WITH ... SELECT) est permise."));

    // Names defined by WITH are gathered first, because they can be read like views further on. In
    // WITH A AS (...), B AS (...), A is found after WITH and B after the comma.
    QSet<QString> cte;
    if (mot(0) == u"WITH")
        for (qsizetype i = 1; i <= n - 3; ++i)
            if (!mot(i).isEmpty() && mot(i + 1) == u"AS" && symbole(i + 2, u'(')
                && (mot(i - 1) == u"WITH" || mot(i - 1) == u"RECURSIVE" || symbole(i - 1, u',')))
                cte.insert(mot(i));
    const QSet<QString> permises(vues.begin(), vues.end());

    // The first level stands for the query outside any parenthesis and is never popped.
    QVector<TxNiveau> pile{TxNiveau{}};
    bool relation = false; // a relation name comes next
    bool aFrom = false;
    for (qsizetype i = 0; i < n; ++i) {
        const TxJeton& t = j[i];
        if (t.Genre == gjChaine || t.Genre == gjNombre) {
            relation = false;
            continue;
        }
        if (t.Genre == gjSymbole) {
            if (t.Texte == u"(") {
                if (relation && mot(i + 1) != u"SELECT" && mot(i + 1) != u"WITH") {
                    // A parenthesised join where a relation is expected: its
                    // names are relations too, at any depth.
                    pile.push_back({ouGroupe, false, true});
                    continue;
                }
                // The new level starts outside any FROM, so the commas of IN (1, 2) in a join
                // condition are not taken for separators of relations. The word before the
                // parenthesis tells a function from a group.
                pile.push_back({Fonctions().contains(mot(i - 1)) ? ouFonction : ouGroupe, false, false});
                relation = false;
            } else if (t.Texte == u")") {
                if (pile.size() == 1)
                    return refuser(QStringLiteral("Une parenthèse fermante de trop."));
                pile.pop_back();
                relation = false;
            } else if (t.Texte == u",") {
                // In FROM V1 A, V2 B the comma makes V2 a relation to check; in a SELECT list it
                // changes nothing.
                relation = pile.back().DansFrom;
            } else {
                relation = false;
            }
            continue;
        }
        const QString& w = t.Texte;
        if (w == u"FROM")
            aFrom = true;
        if (w.contains(u'$'))
            return refuser(QStringLiteral("Les objets système ne se lisent pas."));
        if (MotsInterdits().contains(w))
            return refuser(QStringLiteral("Le mot %1 n'est pas permis : l'assistant ne fait que lire.").arg(w));
        if (w == u"VALUE" && mot(i - 1) == u"NEXT")
            return refuser(QStringLiteral("Les générateurs ne se lisent pas."));
        // A word right before a parenthesis must be a listed function, a keyword or a name defined
        // by WITH. This also stops selectable procedures, as in FROM P(1).
        if (symbole(i + 1, u'(') && !Fonctions().contains(w) && !MotsAvantParenthese().contains(w) && !cte.contains(w))
            return refuser(QStringLiteral("La fonction %1 n'est pas permise (seules les fonctions intégrées de Firebird le sont).").arg(w));
        TxNiveau& haut = pile.back();
        if (w == u"SELECT") {
            haut.SelectVu = true;
            haut.DansFrom = false;
            relation = false;
            continue;
        }
        if (w == u"FROM" || w == u"JOIN") {
            // In A IS DISTINCT FROM B, or with IS NOT, the word belongs to a comparison, and B is
            // not a relation.
            bool ouvre = !(mot(i - 1) == u"DISTINCT" && (mot(i - 2) == u"IS" || mot(i - 2) == u"NOT"));
            // Directly inside a function, as in EXTRACT(YEAR FROM D), FROM introduces an argument.
            // Once a SELECT has been seen at that level, it opens a real FROM clause again.
            if (haut.Ouvrant == ouFonction && !haut.SelectVu)
                ouvre = false;
            if (ouvre) {
                haut.DansFrom = true;
                relation = true;
            }
            continue;
        }
        // Where no relation is expected, the word is a column, an alias or a keyword and passes;
        // only the clause words change the level's state.
        if (!relation) {
            if (MotsDeClause().contains(w))
                haut.DansFrom = false;
            continue;
        }
        // The relation is still to come, so the flag stays set for the parenthesis that follows.
        if (w == u"LATERAL")
            continue;
        // Cleared once the name is read, so that the alias after it is not checked as a view.
        relation = false;
        if (cte.contains(w) || permises.contains(w))
            continue;
        const QString liste = vues.join(QStringLiteral(", "));
        // A name starting with IA_ gets a message about the user's rights; any other name is
        // simply said not to be readable.
        if (w.startsWith(QStringLiteral("IA_")))
            return refuser(QStringLiteral("La vue %1 n'est pas ouverte à cet utilisateur. Vues permises : %2.").arg(w, liste));
        return refuser(QStringLiteral("%1 ne se lit pas. Vues permises : %2.").arg(w, liste));
    }
    // Only the first level may remain at the end; each further one is a parenthesis left open.
    if (pile.size() > 1)
        return refuser(QStringLiteral("Une parenthèse n'est pas fermée."));
    if (!aFrom)
        return refuser(QStringLiteral("La requête doit lire au moins une vue (FROM)."));
    return true;
}

} // namespace zov
