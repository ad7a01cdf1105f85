#pragma once
// What one attachment wrote, read from the engine's own counters
// (isc_info_insert_count, _update_count, _delete_count) rather than from a
// monitoring snapshot, which costs far more.
#include "platform/fb/Firebird.h"

namespace zov::fb {

// Whether the attachment inserted, updated or deleted a row of a user table
// since it attached. Raises EPilote when the engine's answer cannot be read.
bool EcritDesTablesUtilisateur(const Attachement& att);
// How many rows of user tables it inserted, updated and deleted since it
// attached, all added: a work that leaves it unchanged wrote none.
qint64 EcrituresTablesUtilisateur(const Attachement& att);

} // namespace zov::fb
