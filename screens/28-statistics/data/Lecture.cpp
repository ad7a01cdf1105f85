/*
 * Runs SQL in a transaction taken at construction and committed at destruction. Requete makes
 * queries in that transaction, so use them only while the object lives. Entier and Devise build on
 * it to read the first column of the first row.
 */
#include "screens/28-statistics/data/Lecture.h"

#include "core/TacheFond.h"

namespace zov {

TxLectureStats::TxLectureStats() : FConnexion(ConnexionCourante()), FTransaction(FConnexion.TransactionLecture()) {}

TxLectureStats::~TxLectureStats()
{
    try {
        if (FTransaction && FTransaction->EstActive())
            FTransaction->Valider();
    } catch (...) {
        // A read-only transaction that cannot end leaves nothing to undo.
    }
}

std::unique_ptr<TxRequete> TxLectureStats::Requete(const QString& sql)
{
    return std::make_unique<TxRequete>(FConnexion, *FTransaction, sql);
}

int TxLectureStats::Entier(const QString& sql, const QVariantList& params, int defaut)
{
    auto q = Requete(sql);
    q->LierPositions(params);
    // A null first field, as SUM gives over no rows, yields defaut too.
    if (!q->Ouvrir() || q->Champ(0).EstNull())
        return defaut;
    return q->Champ(0).Entier();
}

Monnaie TxLectureStats::Devise(const QString& sql, const QVariantList& params, Monnaie defaut)
{
    auto q = Requete(sql);
    q->LierPositions(params);
    if (!q->Ouvrir() || q->Champ(0).EstNull())
        return defaut;
    return q->Champ(0).Devise();
}

} // namespace zov
