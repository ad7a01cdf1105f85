#pragma once
// The fourteen accounts of the accounting options, in the order in which
// they are fitted on saving and listed by the length review: the field, its
// preference key and the two French labels (the one the length message
// names, and the one the review lists).
#include "data/reference/Comptabilite.h"

#include <QVector>

namespace zov {

struct TxCompteOption {
    QString TxOptionsComptables::* Champ;
    const char* Cle;
    const char* LibelleControle; // UTF-8
    const char* LibelleListe;    // UTF-8
};

const QVector<TxCompteOption>& ComptesOptions();

// The entry of a key (normalised as the preference store does), or nullptr.
const TxCompteOption* CompteOptionDeCle(const QString& cle);

} // namespace zov
