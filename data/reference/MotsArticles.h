#pragma once
// Search words typed by the user, normalised by the database as the word
// indexes are, and the rewrite of a list statement that makes it start from
// the ids a word index found. Used by the article and third-party searches.
#include <QString>
#include <QStringList>

namespace zov {

class TxMotsArticles {
public:
    TxMotsArticles() = delete;

    // The first 250 characters through FN_MOTS_NORMER, split on blanks,
    // each cut to 40 characters, repeats dropped, longest first (equal
    // lengths in ordinal order); none when the text is blank or when even
    // the longest word has a single character.
    static QStringList Mots(const QString& texte);

    // Over the alias M of ARTICLES_MOTS: the longest word drives the scan,
    // each further word must begin another word of the same article.
    static QString ConditionMots(const QStringList& mots);
    // A parenthesised sub-select of article ids: the words, or the whole
    // text as one exact word; empty when there is neither.
    static QString ConditionRecherche(const QStringList& mots, const QString& texte);
    // A plain select of the ids; empty without words.
    static QString SelectionIds(const QStringList& mots);

    // The list statement without its ":F" filter group (introduced by AND or
    // WHERE), reading the rows of its main table through a join of the ids
    // table (a parenthesised derived table of the key) on the key. Empty
    // when the statement does not have that form. Reads nothing.
    static QString JoindreRecherche(const QString& ids, const QString& sql, const QString& alias, const QString& cle);
    static QString SqlParMots(const QString& ids, const QString& sql, const QString& alias, const QString& cle)
    {
        return JoindreRecherche(ids, sql, alias, cle);
    }
    // The list statement reading only the articles the words of the text find.
    static QString RequeteRecherche(const QString& texte, const QString& sql, const QString& alias);
};

} // namespace zov
