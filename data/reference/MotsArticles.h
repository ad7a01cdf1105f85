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

    // The list statement without its ":F" filter group (introduced by AND or
    // WHERE), reading the rows of its main table through a join of the ids
    // table (a parenthesised derived table of the key) on the key. Empty
    // when the statement does not have that form. Reads nothing.
    static QString SqlParMots(const QString& tableMots, const QString& sql, const QString& alias, const QString& cle);
};

} // namespace zov
