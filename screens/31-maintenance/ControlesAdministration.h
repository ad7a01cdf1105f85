#pragma once
// What every administration screen does the same way with its journal:
// the memo, its lines, a timed line, and the hourglass of a long task.
#include "ui/foundation/Controles.h"

#include <QStringList>

#include <functional>
#include <initializer_list>

namespace zov {

class TZov_Memo;

// The read-only journal titled "Journal".
TZov_Memo* JournalAdministration(QWidget* parent);
// Appends a line and shows it; the lines as the memo holds them.
void AjouterAuJournal(TZov_Memo* journal, const QString& ligne);
QStringList LignesDuJournal(const TZov_Memo* journal);
// Appends the line at the journal clock and lets it paint before the work goes on.
void NoterAuJournal(TZov_Memo* journal, const QString& texte);
// The hourglass while a screen works, its buttons off; all back after.
void OccuperAdministration(bool oui, std::initializer_list<TZov_Bouton*> boutons);

} // namespace zov
