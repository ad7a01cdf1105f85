#pragma once
// The statistics of the indices (the selectivity the engine plans with):
// those of a new dossier are 0, as its tables are empty, and nothing in the
// engine recomputes them as data arrives. They are recomputed where data
// comes in bulk (a sample's build, an import, an upgrade, a migration), and
// by the program in the background when the database has grown by a large
// share since the last time; the maintenance screen's button stays. A
// restore builds every index over the restored rows, their statistics with
// them: only their size is noted.
#include "core/Connexion.h"

#include <cstdint>

namespace zov {

// PARAMETRES key: the database's size, in pages, when the statistics were
// last recomputed here.
inline constexpr const char* CleStatistiquesIndex = "ENTRETIEN.STATISTIQUES_PAGES";

// Every user index's statistics recomputed, in one transaction with the note
// of the size; the number of indices.
int32_t RecalculerStatistiquesIndex(TxConnexion& c);
// True when they never were recomputed here, or when the database has
// grown by a quarter (and by 128 pages at least) since.
bool StatistiquesIndexAnciennes(TxConnexion& c);
// Recomputes them when they are old; whether it did.
bool RafraichirStatistiquesIndex(TxConnexion& c);
// Notes the present size as that of the statistics, which are already the
// data's own (a restore just built the indices).
void NoterStatistiquesIndex(TxConnexion& c);

// When a recompute in the background is wanted: only if they are old (the
// start of a session), or whatever the growth (after an import).
enum class TxQuandStatistiques { SiAnciennes, Toujours };
// Main thread only. The same on a background task with its attachment of
// its own (core/TacheFond.h): the window answers meanwhile. One at a time
// in the process: asked again while one runs, a full recompute follows it
// on the same dossier, so the rows written since its start are counted
// too. Its failure goes to the error log; the data stands without it.
void RecalculerStatistiquesIndexEnFond(TxQuandStatistiques quand);
// Main thread only. Whether such a recompute runs or is to follow.
bool StatistiquesIndexEnFond();

} // namespace zov
