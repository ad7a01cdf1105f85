#pragma once
// Sheets of every themed control in every state, one PNG per theme and DPI.
#include <QString>
#include <QStringList>

namespace zov::test {

// Writes "galerie-<theme key>-<dpi>.png" for the six themes at 96 and 144
// dpi into the folder (made when missing); the files written. The theme and
// DPI are set back afterwards.
QStringList EcrireGalerie(const QString& dossier);

} // namespace zov::test
