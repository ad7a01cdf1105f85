#pragma once
// The reads of the home figures, drill-downs and statistics: one read-only
// transaction of the calling thread's connection, ended when the read is
// done, so that a figure never writes and never keeps a transaction open.
#include "core/Connexion.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace zov {

class TxLectureStats {
public:
    // On ConnexionCourante().
    TxLectureStats();
    ~TxLectureStats();
    TxLectureStats(const TxLectureStats&) = delete;
    TxLectureStats& operator=(const TxLectureStats&) = delete;

    std::unique_ptr<TxRequete> Requete(const QString& sql);
    int Entier(const QString& sql, const QVariantList& params = {}, int defaut = 0);
    Monnaie Devise(const QString& sql, const QVariantList& params = {}, Monnaie defaut = {});

private:
    TxConnexion& FConnexion;
    std::unique_ptr<fb::Transaction> FTransaction;
};

} // namespace zov
