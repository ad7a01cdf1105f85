#pragma once
// The purges a dossier went through, as each one wrote its own row in its
// transaction (PURGES, the token under which the guards let it remove what
// only it removes): when, by whom, from which workstation, up to which day.
// What a purge took away is told by it; what is gone with no purge to cover
// it was taken outside the program.
#include "platform/rtl/DateHeure.h"

#include <QString>

#include <cstdint>

namespace zov {

struct TxPurgeFaite {
    qint64 Id = 0; // 0: none
    DateHeure Le;
    DateHeure Jusquau; // its last day purged
    QString Par;       // the user's name, empty when unknown
    QString Poste;
};

// The first purge that went up to `au` or beyond; Id 0 when none did.
TxPurgeFaite PurgeJusqua(DateHeure au);
// The latest purge, and how many there were.
TxPurgeFaite DernierePurge(int32_t* nombre = nullptr);
// « la purge du 12/03/2027 à 10:12, jusqu'au 31/12/2025, par Marie Curie sur POSTE-7 ».
QString NommerPurge(const TxPurgeFaite& p);

} // namespace zov
