#pragma once
// The tables, views and columns of the open database, read from its system
// tables and kept in memory so that completion in a typed query answers at
// once. Kept per connection: another dossier opened in the same process
// shows its own names; a table created meanwhile appears after Vider.
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

struct TxObjetBase {
    QString Nom; // without trailing blanks
    bool EstVue = false;
};

class TxCatalogue {
public:
    TxCatalogue() = delete;

    // Every user table and view, by name. Database errors propagate, and
    // the next call reads again.
    static QVector<TxObjetBase> Objets();
    // The columns of a table or view in declared order; the name is trimmed
    // and upper-cased; a blank name gives none without a query. A name that
    // matches nothing stays known as having no column.
    static QStringList Colonnes(const QString& nom);
    // A table or view of that name (case aside).
    static bool Existe(const QString& nom);
    // Forgets what was read, on every connection.
    static void Vider();
};

} // namespace zov
