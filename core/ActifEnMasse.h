#pragma once
// Making articles, customers or vehicles active or inactive in bulk, from a
// selection of a list screen: one transaction, one audit entry for the lot.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov {

enum TxCibleActif { caArticles, caClients, caVehicules };

struct TxBilanActif {
    int32_t Visees = 0;   // distinct records aimed at
    int32_t Changees = 0; // records whose ACTIF changed
};

class TxActifEnMasse {
public:
    // Ids as the list gives them (trimmed, each a positive integer, else
    // EZov before any change); duplicates count once.
    static TxBilanActif Poser(TxCibleActif cible, const QStringList& ids, bool actif, const QString& cleEcran);

    static QString Table(TxCibleActif cible);
    static QString ColonneCle(TxCibleActif cible);
    // The ids checked and without duplicates, in their first order.
    static QVector<int32_t> IdsVerifies(const QStringList& ids);

    static constexpr int TailleLot = 500;
    static constexpr int IdsJournalises = 2000;
};

} // namespace zov
