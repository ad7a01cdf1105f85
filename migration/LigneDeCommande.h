#pragma once
// The command-line mode of the migration program: the switches fill the
// run's options, the engine runs on this thread, the progress and the
// summary go to the output, and the exit code tells a script how it ended
// (0 without a blocking point, 3 the same but the old base lacks a table
// the run looks for, 2 blocked or failed, 1 for a missing switch or a value
// that does not read).
#include "migration/Moteur.h"

#include <QIODevice>
#include <QStringList>

namespace zov {

// The usage line, written when a required switch is missing.
QString UsageMigration();

// The options of the arguments (the program's name left out); false with
// the French reason when a date does not read.
bool LireOptions(const QStringList& arguments, TxOptions& options, QString& erreur);

// Runs one migration; its lines go to the output as UTF-8, a failed write
// dropped. Returns the exit code.
int LigneDeCommande(const QStringList& arguments, QIODevice* sortie, const TxDeroulement& deroulement = {});

} // namespace zov
