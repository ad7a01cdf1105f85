#pragma once
// Sheets of every themed control in every state, one PNG per sheet, theme
// and DPI, for a person to look at; or one sheet as a live window.
#include <QString>
#include <QStringList>

class QWidget;

namespace zov::test {

// The sheets in order ("base", "controles"...); later screens add theirs.
QStringList NomsPlanches();
// "<sheet>-<theme key>-<dpi>.png" for every sheet, the six themes and 96
// and 144 dpi.
QStringList FichiersAttendus();
// Writes every file of FichiersAttendus into the folder (made when
// missing); the files written. The theme and DPI are set back afterwards.
QStringList EcrireGalerie(const QString& dossier);
// The files of the list missing from the folder or not readable as PNG.
QStringList FichiersManquants(const QString& dossier);
// A window showing the sheet with live controls; nullptr for an unknown
// sheet. The caller shows and deletes it.
QWidget* PlancheVivante(const QString& nom);

} // namespace zov::test
