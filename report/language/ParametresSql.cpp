/*
 * Turns script values into SQL literals and edits query text by scanning it, without building a
 * syntax tree. VerifierFiltre and PoserFiltre step over quoted parts with FinCitation and over
 * words with FinMot, and follow the parenthesis depth so that the clauses of a sub-select are not
 * taken for those of the outer query. PoserFiltre does not call VerifierFiltre, so a caller that
 * wants the check makes it first. MotSuivantSql, EstClauseSql and PositionsParametres deal in
 * 1-based positions while the loops index from 0, hence the +1 and -1 where they meet. Nothing is
 * kept between calls.
 */
#include "report/language/ParametresSql.h"
#include "platform/rtl/Texte.h"

#include "core/Format.h"
#include "report/language/Lexique.h"

#include <QDate>

#include <cmath>

namespace zov::report {

namespace {

// Day 0 of the day count in DateHeure; DateSql adds the whole days to it.
const QDate Origine(1899, 12, 30);
constexpr qint64 MsParJour = 86400000;

bool EstDebutMot(QChar c) { return c.isLetter() || c == u'_'; }
bool EstDansMot(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The index just past the end of the quoted part opened at i (the text's
// end when it is not closed); a doubled quote is a quote inside a string.
qsizetype FinCitation(const QString& t, qsizetype i, bool* fermee = nullptr)
{
    const QChar ouvrant = t[i];
    const QChar fermant = ouvrant == u'[' ? QChar(u']') : ouvrant;
    const qsizetype n = t.size();
    qsizetype j = i + 1;
    while (j < n) {
        if (t[j] == fermant) {
            // A ] closes a bracketed name at once, while a doubled quote is skipped as a pair: in
            // 'a''b' the scan jumps from index 2 to 4 and returns 6.
            if (fermant != u']' && j + 1 < n && t[j + 1] == fermant) {
                j += 2;
                continue;
            }
            if (fermee)
                *fermee = true;
            return j + 1;
        }
        ++j;
    }
    if (fermee)
        *fermee = false;
    return n;
}

bool EstCitation(QChar c) { return c == u'\'' || c == u'"' || c == u'['; }

// The last character before i that is not white space; a space when none.
QChar AvantNonBlanc(const QString& t, qsizetype i)
{
    while (--i >= 0)
        if (!t[i].isSpace())
            return t[i];
    return u' ';
}

// The index just past the word characters that start at i; i itself when there is none.
qsizetype FinMot(const QString& t, qsizetype i)
{
    while (i < t.size() && EstDansMot(t[i]))
        ++i;
    return i;
}

} // namespace

// The whole days give the date and the size of the fraction gives the time, counted forward from
// midnight on both sides of the origin: -1.25 is 1899-12-29 06:00:00.
QString DateSql(DateHeure date)
{
    const double j = std::trunc(date.Jours());
    // Rounded to the millisecond before the seconds are cut out, so that a fraction a hair below
    // 08:30:00 does not print as 08:29:59.
    qint64 ms = qint64(std::llround(std::fabs(date.Jours() - j) * double(MsParJour)));
    QDate d = Origine.addDays(qint64(j));
    // Rounding can reach a full day, as with 0.9999999999: the date then moves on by one and no
    // time is written.
    if (ms >= MsParJour) {
        d = d.addDays(1);
        ms = 0;
    }
    QString r = QStringLiteral("%1-%2-%3")
                    .arg(d.year(), 4, 10, QLatin1Char('0'))
                    .arg(d.month(), 2, 10, QLatin1Char('0'))
                    .arg(d.day(), 2, 10, QLatin1Char('0'));
    if (ms != 0) {
        // The division drops the milliseconds: 30600000 ms is 30600 s, so 8 hours, 510 % 60 = 30
        // minutes and 0 seconds.
        const qint64 s = ms / 1000;
        r += QStringLiteral(" %1:%2:%3")
                 .arg(int(s / 3600), 2, 10, QLatin1Char('0'))
                 .arg(int(s / 60 % 60), 2, 10, QLatin1Char('0'))
                 .arg(int(s % 60), 2, 10, QLatin1Char('0'));
    }
    return r;
}

// On false, sql keeps what the caller had in it.
bool TexteDateSql(const QString& texte, QString& sql)
{
    DateHeure d;
    if (!TexteEnDate(texte, d))
        return false;
    sql = DateSql(d);
    return true;
}

QString NombreSql(double nombre)
{
    QString t = NombreEnTexte(nombre);
    // NombreEnTexte writes a decimal comma, which SQL would read as a separator between two
    // values.
    t.replace(u',', u'.');
    const qsizetype e = t.indexOf(u'E');
    if (e < 0)
        return t;
    const int exposant = QStringView(t).mid(e + 1).toInt();
    // A large number keeps its E form; only negative exponents are written out below.
    if (exposant >= 0)
        return t;
    // A small number is written out: 1.5E-6 is 0.0000015.
    QString mantisse = t.left(e);
    QString signe;
    if (mantisse.startsWith(u'-')) {
        signe = QStringLiteral("-");
        mantisse.remove(0, 1);
    }
    const qsizetype point = mantisse.indexOf(u'.');
    const qsizetype avant = point < 0 ? mantisse.size() : point;
    const QString chiffres = QString(mantisse).remove(u'.');
    // The place of the point among the digits once the exponent is applied: 1.5E-6 has avant 1 and
    // c = -5, so five zeros follow "0." and then the digits 15.
    const qsizetype c = avant + exposant;
    if (c <= 0)
        return signe + QStringLiteral("0.") + QString(-c, u'0') + chiffres;
    if (c < chiffres.size())
        return signe + chiffres.left(c) + u'.' + chiffres.mid(c);
    return signe + chiffres + QString(c - chiffres.size(), u'0');
}

namespace {

[[noreturn]] void ListeRefusee()
{
    throw ExReport(QStringLiteral("une liste ne peut pas être la valeur d'un paramètre ? de requête"));
}

// Doubling each quote keeps it inside the literal: O'Brien becomes 'O''Brien'.
QString Citer(const QString& t)
{
    QString r = t;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

} // namespace

// A text that reads as a date is rewritten in ISO form, so the text 31/12/2024 gives '2024-12-31';
// any other text keeps its characters.
QString LitteralParametre(const TxValeur& v)
{
    switch (v.Sorte) {
    case svVide:
        return QStringLiteral("NULL");
    case svNombre:
        return NombreSql(v.Nombre);
    case svTexte: {
        QString iso;
        if (TexteDateSql(v.Texte, iso))
            return u'\'' + iso + u'\'';
        return Citer(v.Texte);
    }
    case svDate:
        return u'\'' + DateSql(v.Date) + u'\'';
    case svListe:
        break;
    }
    // The list case breaks out to here. ListeRefusee throws and is marked noreturn, so no value
    // has to follow.
    ListeRefusee();
}

// Goes through the same cases as LitteralParametre but quotes nothing, since the source binds the
// value itself. A change to one conversion usually belongs in the other too, or a query would
// differ between bound and substituted values.
TxValeur ValeurParametre(const TxValeur& v)
{
    switch (v.Sorte) {
    case svVide:
        return v;
    case svNombre:
        // An absent value is a svNombre with a marker in Texte; DeNombre(0) hands over a number
        // without the marker.
        return v.EstAbsente() ? TxValeur::DeNombre(0) : v;
    case svTexte: {
        QString iso;
        return TexteDateSql(v.Texte, iso) ? TxValeur::DeTexte(iso) : v;
    }
    case svDate:
        return TxValeur::DeTexte(DateSql(v.Date));
    case svListe:
        break;
    }
    ListeRefusee();
}

QString SubstituerParametres(const QString& sql, const TxValeurs& valeurs)
{
    const QVector<int32_t> positions = PositionsParametres(sql);
    // Checked before the loop, which reads valeurs[k] for each position k.
    if (positions.size() != valeurs.size())
        throw ExReport(QStringLiteral("la requête a %1 pour %2")
                           .arg(Denombrer(int32_t(positions.size()), QStringLiteral("%d paramètre ?"), QStringLiteral("%d paramètres ?")).Texte(),
                                Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")).Texte()));
    // The result is built in one pass from the untouched query, so a ? inside an inserted literal
    // is not taken for a mark.
    QString r;
    r.reserve(sql.size() + 16 * valeurs.size());
    qsizetype copie = 0;
    for (qsizetype k = 0; k < positions.size(); ++k) {
        // copie is the 0-based start of the text not yet copied. With a first mark at position 9,
        // p is 8, characters 0 to 7 are copied and copie becomes 9.
        const qsizetype p = positions[k] - 1;
        r += QStringView(sql).mid(copie, p - copie);
        r += LitteralParametre(valeurs[k]);
        copie = p + 1;
    }
    r += QStringView(sql).mid(copie);
    return r;
}

// position is read and then moved just past the token, or to n + 1 at the end, so repeated calls
// walk the text. From position 6 of "ORDER BY x" it returns BY and leaves 9. Any sign, a quote
// included, comes back as a single character.
QString MotSuivantSql(const QString& t, int32_t& position)
{
    const qsizetype n = t.size();
    qsizetype i = std::max<qsizetype>(0, position - 1);
    while (i < n) {
        if (t[i].isSpace()) {
            ++i;
        } else if (t[i] == u'-' && i + 1 < n && t[i + 1] == u'-') {
            while (i < n && t[i] != u'\r' && t[i] != u'\n')
                ++i;
        } else if (t[i] == u'/' && i + 1 < n && t[i + 1] == u'*') {
            const qsizetype fin = t.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment runs to the end of the text, so the result is then empty.
            i = fin < 0 ? n : fin + 2;
        } else {
            break;
        }
    }
    if (i >= n) {
        position = int32_t(n + 1);
        return {};
    }
    const qsizetype fin = EstDansMot(t[i]) ? FinMot(t, i) : i + 1;
    position = int32_t(fin + 1);
    return t.mid(i, fin - i);
}

// Words that may also name a column count as clauses only when what follows fits: LIMIT 10 opens a
// clause, Limit = 5 does not. The words of the final test are accepted without looking ahead.
bool EstClauseSql(const QString& texte, const QString& mot, int32_t apres)
{
    const QString m = mot.toUpper();
    // A local copy that MotSuivantSql advances, so a second call reads the word after suivant.
    int32_t p = apres;
    const QString suivant = MotSuivantSql(texte, p);
    const QString s = suivant.toUpper();
    if (m == u"PLAN") {
        if (s == u"(")
            return true;
        if (s == u"JOIN" || s == u"SORT" || s == u"MERGE" || s == u"HASH")
            return MotSuivantSql(texte, p) == u"(";
        return false;
    }
    if (m == u"ROWS" || m == u"LIMIT" || m == u"OFFSET")
        return !s.isEmpty() && (s[0].isDigit() || s == u"?" || s == u":" || s == u"(");
    if (m == u"FETCH")
        return s == u"FIRST" || s == u"NEXT";
    if (m == u"WINDOW")
        return !s.isEmpty() && EstDebutMot(s[0]) && MotSuivantSql(texte, p).toUpper() == u"AS";
    return m == u"GROUP" || m == u"HAVING" || m == u"UNION" || m == u"INTERSECT" || m == u"EXCEPT" ||
           m == u"ORDER" || m == u"FOR";
}

bool EstOperationEnsembliste(const QString& mot)
{
    const QString m = mot.toUpper();
    return m == u"UNION" || m == u"INTERSECT" || m == u"EXCEPT";
}

bool EstMotCleSql(const QString& mot)
{
    static const char* const Mots[] = {"FROM",  "JOIN", "SELECT", "WHERE", "ON", "ORDER",
                                       "GROUP", "LEFT", "RIGHT",  "INNER", "IN"};
    for (const char* m : Mots)
        if (mot.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ContientCommentaireLigne(const QString& t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        if (EstCitation(t[i]))
            i = FinCitation(t, i);
        else if (t[i] == u'-' && i + 1 < n && t[i + 1] == u'-')
            return true;
        else
            ++i;
    }
    return false;
}

QString VerifierFiltre(const QString& t)
{
    const qsizetype n = t.size();
    int profondeur = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        // Tested before the other signs, so that a semicolon, a parenthesis or two hyphens inside
        // a string or a bracketed name are plain text.
        if (EstCitation(c)) {
            bool fermee = false;
            i = FinCitation(t, i, &fermee);
            if (!fermee)
                return QStringLiteral("une chaîne ou un nom entre crochets n'est pas fermé");
            continue;
        }
        if (c == u'(') {
            ++profondeur;
        } else if (c == u')') {
            // The depth may not dip below zero even if it ends at zero: in A=1) OR (B=2 the first
            // parenthesis would close the one PoserFiltre opens around the condition.
            if (--profondeur < 0)
                return QStringLiteral(
                    "une parenthèse fermante sans ouvrante (un filtre ne referme pas la condition de la requête)");
        } else if (c == u'-' && i + 1 < n && t[i + 1] == u'-') {
            return QStringLiteral("un commentaire -- couperait la requête (écrire /* ... */)");
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
            const qsizetype fin = t.indexOf(QLatin1String("*/"), i + 2);
            if (fin < 0)
                return QStringLiteral("un commentaire /* n'est pas fermé");
            i = fin + 2;
            continue;
        } else if (c == u';') {
            return QStringLiteral("un « ; » : un filtre n'est qu'une condition");
        } else if (EstDansMot(c)) {
            const qsizetype fin = FinMot(t, i);
            // Clause words matter at depth 0 only, as a sub-select in parentheses may have its own
            // ORDER BY. After a point the word is a column, as in T.Order.
            if (EstDebutMot(c) && profondeur == 0 && AvantNonBlanc(t, i) != u'.') {
                const QString mot = t.mid(i, fin - i);
                if (EstClauseSql(t, mot, int32_t(fin + 1)))
                    return QStringLiteral("la clause %1 : un filtre n'est qu'une condition, ce qui suit WHERE")
                        .arg(mot.toUpper());
            }
            i = fin;
            continue;
        }
        ++i;
    }
    if (profondeur > 0)
        return QStringLiteral("une parenthèse ouvrante sans fermante");
    return {};
}

// Scans the outer query up to its first clause after the condition, keeping in dernier the place
// to insert. With the condition C=2, "SELECT * FROM T ORDER BY B" becomes "SELECT * FROM T WHERE
// (C=2) ORDER BY B", and "SELECT * FROM T WHERE A=1" becomes "SELECT * FROM T WHERE (A=1) AND
// (C=2)".
QString PoserFiltre(const QString& q, const QString& condition, int32_t& avant)
{
    const QString f = Rogner(condition);
    // A -- comment in the condition would swallow a parenthesis on the same line, so the closing
    // one then goes on a new line.
    const QString fermeture = ContientCommentaireLigne(f) ? QStringLiteral("\r\n)") : QStringLiteral(")");
    const qsizetype n = q.size();
    int profondeur = 0;
    bool fromVu = false, whereVu = false;
    qsizetype apresWhere = 0; // index just past WHERE
    qsizetype dernier = -1;   // last significant character
    qsizetype i = 0;
    while (i < n) {
        const QChar c = q[i];
        if (EstCitation(c)) {
            i = FinCitation(q, i);
            dernier = i - 1;
        } else if (c == u'-' && i + 1 < n && q[i + 1] == u'-') {
            // Comments and blanks leave dernier alone, so the filter goes in ahead of a trailing
            // comment instead of inside it.
            while (i < n && q[i] != u'\r' && q[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && q[i + 1] == u'*') {
            const qsizetype fin = q.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u'(' || c == u')') {
            profondeur += c == u'(' ? 1 : -1;
            dernier = i++;
        } else if (c == u';' && profondeur <= 0) {
            break;
        } else if (EstDebutMot(c)) {
            const qsizetype fin = FinMot(q, i);
            if (profondeur <= 0 && AvantNonBlanc(q, i) != u'.') {
                const QString mot = q.mid(i, fin - i);
                const QString m = mot.toUpper();
                // fromVu keeps names in the SELECT list from passing for WHERE or a later clause.
                // A FROM inside parentheses, as in EXTRACT(YEAR FROM D), is not at this depth and
                // does not set it.
                if (m == u"FROM") {
                    fromVu = true;
                } else if (m == u"WHERE" && fromVu && !whereVu) {
                    whereVu = true;
                    apresWhere = fin;
                } else if (EstOperationEnsembliste(m)) {
                    // Tested ahead of EstClauseSql, which accepts these words too and would end
                    // the scan without the refusal.
                    throw ExReport(
                        QStringLiteral("un filtre ne se pose pas sur une requête à %1 : il ne porterait que sur son premier SELECT")
                            .arg(m));
                } else if (fromVu && EstClauseSql(q, mot, int32_t(fin + 1))) {
                    // Leaves before dernier is updated, so it still points at the last character
                    // ahead of the clause.
                    break;
                }
            }
            dernier = fin - 1;
            i = fin;
        } else if (c.isSpace()) {
            ++i;
        } else {
            dernier = i++;
        }
    }

    QString r;
    qsizetype p;
    if (whereVu) {
        qsizetype s = apresWhere;
        while (s < n && q[s].isSpace())
            ++s;
        // Nothing follows WHERE, or only a clause such as ORDER BY: the filter becomes the whole
        // condition, without AND.
        if (dernier < s) {
            p = apresWhere - 1;
            r = q.left(p + 1) + QStringLiteral(" (") + f + fermeture + q.mid(p + 1);
        } else {
            p = dernier;
            // The old condition gets its own parentheses because AND binds tighter than OR: A=1 OR
            // B=2 has to hold as a whole beside the filter.
            r = q.left(s) + u'(' + q.mid(s, p - s + 1) + QStringLiteral(") AND (") + f + fermeture + q.mid(p + 1);
        }
    } else {
        p = dernier;
        r = q.left(p + 1) + QStringLiteral(" WHERE (") + f + fermeture + q.mid(p + 1);
    }
    avant = 0;
    // p is the 0-based index of the last character before the insertion, so marks up to position p
    // + 1 precede the filter. With WHERE A=? ROWS ? one mark comes before it and one after.
    for (int32_t pos : PositionsParametres(q))
        if (pos <= p + 1)
            ++avant;
    return r;
}

// Works on pieces cut at blanks, with annonces as the number of names expected next: in FROM A, B
// the comma ending the first piece announces B. Names come in reading order and are repeated when
// the query repeats them.
QStringList TablesDeRequete(const QString& sql)
{
    QString t = sql;
    for (QChar& c : t)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    const QStringList pieces = t.split(u' ', Qt::SkipEmptyParts);
    QStringList r;
    int annonces = 0;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (annonces == 0) {
            if (pieces[k].compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 ||
                pieces[k].compare(QLatin1String("JOIN"), Qt::CaseInsensitive) == 0)
                annonces = 1;
            continue;
        }
        --annonces;
        QString nom = pieces[k];
        // A bracketed name with blanks was split: [Order Details] arrives as two pieces and is
        // joined again up to the one holding the ].
        while (nom.startsWith(u'[') && !nom.contains(u']') && k + 1 < pieces.size())
            nom += u' ' + pieces[++k];
        // (SELECT loses its parenthesis here and is then dropped by EstMotCleSql; the FROM of that
        // sub-select is met later in the loop.
        while (nom.startsWith(u'('))
            nom.remove(0, 1);
        if (nom.endsWith(u',')) {
            nom.chop(1);
            ++annonces;
        } else if (k + 1 < pieces.size() && pieces[k + 1] == u",") {
            ++k;
            ++annonces;
        }
        // dbo.[T] is cut to [T] here, and trimming the signs at both ends leaves T.
        const qsizetype point = nom.lastIndexOf(u'.');
        if (point >= 0)
            nom = nom.mid(point + 1);
        const auto aOter = [](QChar c) { return c == u'[' || c == u']' || c == u'"' || c == u'\'' || c == u')'; };
        qsizetype debut = 0, fin = nom.size();
        while (debut < fin && aOter(nom[debut]))
            ++debut;
        while (fin > debut && aOter(nom[fin - 1]))
            --fin;
        nom = nom.mid(debut, fin - debut);
        if (!nom.isEmpty() && !EstMotCleSql(nom))
            r << nom;
    }
    return r;
}

} // namespace zov::report
