#pragma once
// Child rows of a record that its saved lines no longer hold: shared by the
// vehicle file and the vehicles of documents.
#include "core/Connexion.h"

#include <QSet>
#include <QVariant>
#include <QVector>

namespace zov {

// Most values an IN list holds on this engine.
constexpr int MaxListeIn = 1500;

// The ids above 0 of a list of lines.
template <class T>
QSet<int32_t> IdsDesLignes(const QVector<T>& lignes)
{
    QSet<int32_t> r;
    for (const T& l : lignes)
        if (l.Id > 0)
            r.insert(l.Id);
    return r;
}

// Deletes the rows of `table` under `parent` = idParent whose key `cle` the
// kept lines do not hold. Past the engine's IN-list limit, the stale stored
// rows go one by one by key.
template <class T>
void SupprimerPerimes(const QString& table, const QString& cle, const QString& parent, const QVariant& idParent,
                      const QVector<T>& gardees, const QVector<T>& stockees)
{
    const QSet<int32_t> ids = IdsDesLignes(gardees);
    if (ids.size() <= MaxListeIn) {
        QString liste = QStringLiteral("0");
        for (int32_t id : ids)
            liste += u',' + QString::number(id);
        Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 NOT IN (%4)").arg(table, parent, cle, liste),
                             {idParent});
        return;
    }
    auto q = Connexion().Requete(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, cle, parent));
    for (const T& s : stockees)
        if (!ids.contains(s.Id)) {
            q->LierPositions({s.Id, idParent});
            q->Executer();
        }
}

} // namespace zov
