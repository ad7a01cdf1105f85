#pragma once
// The remedy of a dossier whose database is damaged or gone, offered by the
// login itself, without a session on that dossier: one of the backups of
// its code, chosen among them (newest first, their date, size and digest),
// restored in the place of its database as the backup screen restores (in
// zov-moteur-isole, under a hidden name, checked, then put in place), the
// old file kept beside it under a dated name. Whoever may write the data
// root and the dossier's folder may do it (TxSauvegardes::PeutRemplacer):
// a damaged file cannot say who its administrators are.
#include "core/Types.h"
#include "maintenance/Sauvegardes.h"

#include <QString>
#include <QVector>

namespace zov {

// The backups of the dossier's code, most recent first.
QVector<TxSauvegardeInfo> SauvegardesDuDossier(const TxDossier& dossier);
// « 30/12/2026 à 18:00 · 12,3 Mo · empreinte présente ».
QString LibelleSauvegarde(const TxSauvegardeInfo& sauvegarde);

// The choice, then the restore under a progress window. True once the
// dossier is restored; message says what happened (the backup and where the
// old file is kept; a refusal and why), empty when the person gave up.
bool xRestaurerDepuisConnexion(const TxDossier& dossier, QString& message);

} // namespace zov
