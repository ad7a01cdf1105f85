#pragma once
// What a purge may remove, as a set of nodes ("V:12", "RC:7"...) each with
// the nodes it cannot go without, shrunk to the largest set whose members
// have all they need; and the reads and deletions by lists of ids, at most
// 400 ids per statement.
#include "core/Connexion.h"
#include "core/Types.h"
#include "platform/rtl/Monnaie.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zov {

class TxNoeuds {
public:
    // Made a candidate and in; existing requirements stay.
    void Candidat(const QString& cle);
    bool EstCandidat(const QString& cle) const;
    // Lost when cle is not yet a candidate.
    void Exiger(const QString& cle, const QString& requis);
    // The two go together or stay together.
    void Ensemble(const QString& a, const QString& b);
    bool Dedans(const QString& cle) const;
    void Retirer(const QString& cle);
    // Takes out every candidate missing a requirement, until none does.
    void PointFixe();
    QVector<qint64> Ids(const QString& prefixe) const;

private:
    QHash<QString, QStringList> FExige;
    QHash<QString, bool> FDedans;
};

// Ids per statement.
constexpr int TailleLotPurge = 400;

QString ListeIds(const QVector<qint64>& ids, int premier, int dernier);
QString ListeTypes(const QStringList& types);
// sql holds one "%s", the place of each slice of ids. Where it stands as
// "IN (%s)" the slice goes as parameters of one statement prepared per slice
// size (Firebird 3 takes far longer to prepare an IN of 400 values on an
// indexed column than to run it), in an "EXECUTE BLOCK AS " as the block's
// input parameters; elsewhere the ids are written into the text.
void ParcourirParLots(const QString& sql, const QVector<qint64>& ids, const std::function<void(TxRequete&)>& f);
qint64 ExecuterParLots(const QString& sql, const QVector<qint64>& ids);
qint64 CompterParLots(const QString& sql, const QVector<qint64>& ids);
Monnaie SommerParLots(const QString& sql, const QVector<qint64>& ids);
QVector<qint64> Restants(const QString& table, const QString& colonneId, const QVector<qint64>& ids);
// Deletes rows that cite one another (a cancelling payment cites the one it
// cancels) from the last link back; a circle raises EZov.
qint64 SupprimerEnChaine(const QString& table, const QString& colonneId, const QString& colonneCitante,
                         const QVector<qint64>& ids);

} // namespace zov
