#pragma once
// The level and version a dossier records of its schema (its preferences
// SCHEMA.NIVEAU and SCHEMA.VERSION): read by the upgrade, which writes them,
// and by the restore, which checks that what it restored is a dossier.
#include "core/Connexion.h"

#include <QString>

namespace zov {

// 0 when the dossier records no level (or not a number).
int32_t LireNiveauDossier(TxConnexion& connexion);
QString LireVersionDossier(TxConnexion& connexion);
// Written in the caller's transaction.
void EcrireNiveauDossier(TxConnexion& connexion, int32_t niveau);
void EcrireVersionDossier(TxConnexion& connexion, const QString& version);

} // namespace zov
