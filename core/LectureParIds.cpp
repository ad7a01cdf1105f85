/*
 * Runs one SQL text over a list of ids, a fixed-size slice at a time. LireParIds filters the ids,
 * puts the parameter names from Marques into the text, then binds and reads each slice in turn.
 */
#include "core/LectureParIds.h"

#include "core/Connexion.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace zov {

namespace {

const QString& Marques()
{
    // Built once, on first use: ":I0, :I1, ..., :I31". The names must match those bound in
    // LireParIds.
    static const QString marques = [] {
        QStringList l;
        for (int k = 0; k < IdsParLecture; ++k)
            l << QStringLiteral(":I%1").arg(k);
        return l.join(QStringLiteral(", "));
    }();
    return marques;
}

} // namespace

void LireParIds(const QString& sql, const QVector<int32_t>& ids, const std::function<void(TxRequete&)>& lire)
{
    // Keeps the order of first appearance, which the set alone would lose.
    QVector<int32_t> uniques;
    QSet<int32_t> vus;
    for (int32_t id : ids)
        if (id > 0 && !vus.contains(id)) {
            vus.insert(id);
            uniques << id;
        }
    if (uniques.isEmpty())
        return;
    const QString texte = sql.arg(Marques());
    for (qsizetype debut = 0; debut < uniques.size(); debut += IdsParLecture) {
        auto q = Connexion().RequeteGardee(texte);
        // Every parameter needs a value. With 40 ids, the second slice binds 8 and repeats the id
        // at index 32 in the other 24; a repeat inside IN (...) returns no extra row.
        for (int k = 0; k < IdsParLecture; ++k)
            q->Lier(QStringLiteral("I%1").arg(k), uniques[debut + k < uniques.size() ? debut + k : debut]);
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            lire(*q);
    }
}

} // namespace zov
