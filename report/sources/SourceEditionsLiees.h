#pragma once
// Linked lists and the dictionary of the database report source, and the
// report kinds of the user's extra fields.
#include "core/Zones.h"
#include "report/language/Interfaces.h"

namespace zov::report {

// "NOMBRE", "DATE", "OUI_NON" by their kinds; text for the others.
TxSorteChamp SorteZone(const zov::TxZone& zone);
// The report values of a document line's extra fields, one per definition
// in order; an empty value of the line is the empty value.
TxValeurs ValeursZonesLigne(const zov::TxValeursZones& valeurs, const QVector<zov::TxZone>& zones);

} // namespace zov::report
