#pragma once
// Pages of report runs for the gallery, each first page drawn by pdftoppm at
// 100 dpi: the complete invoice template run end to end to a PDF, and the
// shipped invoice template printed with its line and footer discounts.
#include <QString>
#include <QStringList>

namespace zov::test {

// The root of the sources (the fixtures' templates); compiled in galerie.cpp
// alone, so that the sheets' units do not change from one clone to another.
QString RacineSourcesGalerie();

QStringList EditionsAttendues();
// The files written; a run that fails says why on the error output.
QStringList EcrireEditions(const QString& dossier);

} // namespace zov::test
