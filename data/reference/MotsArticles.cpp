/*
 * Turns typed text into normalised words, words into SQL conditions on the word index, and a list
 * statement into one driven by the ids found. Mots asks the database to normalise; the other
 * methods only build text. The order set by Mots matters downstream, since ConditionMots scans on
 * the first word and tests the others article by article. An empty string means at each stage that
 * there is nothing to search or that the statement has another form, and RequeteRecherche passes
 * it on to its caller.
 */
#include "data/reference/MotsArticles.h"

#include "core/Connexion.h"
#include "core/LitteralSql.h"

#include <QRegularExpression>

#include <algorithm>

namespace zov {

namespace {

// Has to agree with the VARCHAR(250) of the cast in Mots.
constexpr int LongueurTexte = 250;
constexpr int LongueurMot = 40;

// Counts tabs and line breaks as blanks, so statements laid out over several lines are recognised.
bool Blanc(QChar c) { return c.unicode() <= 0x20; }

// The last non-blank characters before position fin form the word, itself
// preceded by a blank.
bool MotAvant(const QString& s, qsizetype fin, const QLatin1String& mot)
{
    const qsizetype n = mot.size();
    const qsizetype debut = fin - n + 1;
    // Position 0 is refused as well, because the character before the word is read next. That
    // blank keeps "BRAND" from passing for "AND".
    if (debut < 1)
        return false;
    return s.mid(debut, n).compare(mot, Qt::CaseInsensitive) == 0 && Blanc(s[debut - 1]);
}

} // namespace

QStringList TxMotsArticles::Mots(const QString& texte)
{
    if (Rogner(texte).isEmpty())
        return {};
    QString t = texte.left(LongueurTexte);
    // Never half of a surrogate pair: the database would refuse the text.
    if (!t.isEmpty() && t.back().isHighSurrogate())
        t.chop(1);
    const QString normes = Connexion().ScalaireChaine(
        QStringLiteral("SELECT FN_MOTS_NORMER(CAST(? AS VARCHAR(250))) FROM RDB$DATABASE"), {t}, QString());
    QStringList mots;
    for (const QString& morceau : normes.split(u' ')) {
        const QString m = morceau.left(LongueurMot);
        // Repeats are looked for after the cut, so two words differing only beyond the 40th
        // character count once.
        if (!m.isEmpty() && !mots.contains(m))
            mots << m;
    }
    std::sort(mots.begin(), mots.end(), [](const QString& a, const QString& b) {
        if (a.size() != b.size())
            return a.size() > b.size();
        return a < b;
    });
    // The longest word comes first, so its length settles the case for the whole list. A single
    // letter beside a longer word is kept.
    if (mots.isEmpty() || mots.first().size() < 2)
        return {};
    return mots;
}

QString TxMotsArticles::ConditionMots(const QStringList& mots)
{
    if (mots.isEmpty())
        return {};
    QString c = QStringLiteral("M.MOT STARTING WITH ") + LitteralSql(mots.first());
    // Words VISSE and M6 give a scan on VISSE and one EXISTS on alias M1 for M6. The same index
    // row may satisfy both, as with VISSE and VIS. The typed word is substituted last, so a "%1"
    // inside it is not taken for a placeholder.
    for (qsizetype i = 1; i < mots.size(); ++i)
        c += QStringLiteral(" AND EXISTS (SELECT 1 FROM ARTICLES_MOTS M%1 WHERE M%1.ID_ARTICLE = M.ID_ARTICLE "
                            "AND M%1.MOT STARTING WITH %2)")
                 .arg(i)
                 .arg(LitteralSql(mots[i]));
    return c;
}

QString TxMotsArticles::ConditionRecherche(const QStringList& mots, const QString& texte)
{
    QString c = ConditionMots(mots);
    const QString t = Rogner(texte);
    if (!t.isEmpty()) {
        QString majuscules = t;
        // Only a to z are raised; accented letters stay as typed in the exact comparison.
        for (QChar& ch : majuscules)
            if (ch >= u'a' && ch <= u'z')
                ch = QChar(ch.unicode() - u'a' + u'A');
        const QString exact = QStringLiteral("M.MOT = ") + LitteralSql(majuscules);
        c = c.isEmpty() ? exact : exact + QStringLiteral(" OR (") + c + u')';
    }
    if (c.isEmpty())
        return {};
    // DISTINCT matters for the join in JoindreRecherche: an article with two words beginning alike
    // would otherwise be listed twice.
    return QStringLiteral("(SELECT DISTINCT M.ID_ARTICLE FROM ARTICLES_MOTS M WHERE ") + c + u')';
}

QString TxMotsArticles::SelectionIds(const QStringList& mots)
{
    if (mots.isEmpty())
        return {};
    // An id can come out several times here, once for each of the article's words that begins with
    // the first search word.
    return QStringLiteral("SELECT M.ID_ARTICLE FROM ARTICLES_MOTS M WHERE ") + ConditionMots(mots);
}

QString TxMotsArticles::RequeteRecherche(const QString& texte, const QString& sql, const QString& alias)
{
    return JoindreRecherche(ConditionRecherche(Mots(texte), QString()), sql, alias, QStringLiteral("ID_ARTICLE"));
}

QString TxMotsArticles::JoindreRecherche(const QString& tableMots, const QString& sql, const QString& alias, const QString& cle)
{
    const QString ids = Rogner(tableMots);
    const QString a = Rogner(alias);
    const QString k = Rogner(cle);
    if (ids.isEmpty() || a.isEmpty() || k.isEmpty())
        return {};
    const qsizetype filtre = sql.indexOf(QLatin1String(":F"));
    if (filtre < 0)
        return {};

    // The group that holds the filter: the second "(" left of it that no
    // ")" in between closes.
    qsizetype debut = -1;
    int profondeur = 0;
    int ouvrantes = 0;
    // In "AND ((:F IS NULL) OR (X = 1))" the first unclosed "(" going left stands next to :F, and
    // the second opens the whole group, which is the one to remove.
    for (qsizetype i = filtre - 1; i >= 0; --i) {
        if (sql[i] == u')') {
            ++profondeur;
        } else if (sql[i] == u'(') {
            if (profondeur > 0) {
                --profondeur;
            } else if (++ouvrantes == 2) {
                debut = i;
                break;
            }
        }
    }
    if (debut < 0)
        return {};
    qsizetype fin = -1;
    profondeur = 0;
    // Counting restarts at the group's own "(", so the depth returns to 0 exactly at its closing
    // bracket.
    for (qsizetype j = debut; j < sql.size(); ++j) {
        if (sql[j] == u'(') {
            ++profondeur;
        } else if (sql[j] == u')' && --profondeur == 0) {
            fin = j;
            break;
        }
    }
    if (fin < 0)
        return {};

    qsizetype avant = debut - 1;
    while (avant >= 0 && Blanc(sql[avant]))
        --avant;
    QString r;
    // AND goes with its group, avant - 2 being the position of its "A". After WHERE the group
    // becomes "1 = 1" instead, so that a following AND still has a left side.
    if (MotAvant(sql, avant, QLatin1String("AND")))
        r = sql.left(avant - 2) + sql.mid(fin + 1);
    else if (MotAvant(sql, avant, QLatin1String("WHERE")))
        r = sql.left(debut) + QStringLiteral("1 = 1") + sql.mid(fin + 1);
    else
        return {};
    // A second use of the filter elsewhere would leave a parameter in the rewritten statement, so
    // the rewrite is given up.
    if (r.contains(QLatin1String(":F")))
        return {};

    // The closing word boundary keeps alias A from matching the start of a longer alias. Only the
    // first such FROM is rewritten.
    const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\w+)\\s+") + QRegularExpression::escape(a) + QStringLiteral("\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(r);
    if (!m.hasMatch())
        return {};
    // A plain join on the key: Firebird 3 has no lateral derived tables.
    const QString jointure = QStringLiteral("FROM %1 XM JOIN %2 %3 ON %3.%4 = XM.%4").arg(ids, m.captured(1), a, k);
    // FROM ARTICLES A on key ID_ARTICLE becomes FROM ids XM JOIN ARTICLES A ON A.ID_ARTICLE =
    // XM.ID_ARTICLE; the text on either side is kept, so later joins and conditions on A still
    // hold.
    return r.left(m.capturedStart()) + jointure + r.mid(m.capturedEnd());
}

} // namespace zov
