#pragma once
// Word search over third parties: the statement text of a search through
// the word index TIERS_MOTS, which the database keeps filled. Nothing here
// runs the search; the callers do.
#include <QString>
#include <QStringList>

namespace zov {

class TxMotsTiers {
public:
    TxMotsTiers() = delete;

    // Active customers (or suppliers) having a word that begins with each
    // typed word: seven columns (id, code, name, town, country, phone,
    // mobile), by code, 200 rows at most. Empty when the text gives no word
    // or nothing matches. The extra condition is program text, never typed
    // text.
    static QString SqlClients(const QString& texte, const QString& conditionSup);
    static QString SqlFournisseurs(const QString& texte, const QString& conditionSup);
    // A choice-list statement rewritten to start from the word index.
    static QString SqlChoix(const QString& texte, const QString& sql, const QString& alias);
    // The parenthesised derived table of the matching ID_TIERS; empty for no word.
    static QString SousRequete(const QStringList& mots);
    // At least one row; false for any failure of the query as well.
    static bool ExisteUne(const QString& partieFrom, const QString& condition);
};

} // namespace zov
