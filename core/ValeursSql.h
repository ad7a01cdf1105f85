#pragma once
// The NULL binders and small helpers that data units share around their statements.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace zov {

class TxRequete;

// The trimmed text, or NULL when that is empty: a blank code names no row.
QVariant TexteOuNull(const QString& texte);

// The id, or NULL for none (0 or less).
QVariant IdOuNull(int32_t id);

// The date, or NULL when it is not set.
QVariant DateOuNull(DateHeure d);

// The named parameter gets TexteOuNull(texte).
void ParamTexteOuNull(TxRequete& requete, const QString& nom, const QString& texte);

// Codes and accounts compare without regard to case.
bool EgauxSansCasse(const QString& a, const QString& b);

} // namespace zov
