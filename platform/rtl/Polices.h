#pragma once
// Font faces named by the interface and their stand-ins on Linux. Screens and
// printed pages name the faces of the original workstation ("Segoe UI",
// "Consolas"...); this table says which installed family draws each. It uses
// QtCore only, so that page rendering can share it.
#include <QString>
#include <QStringList>

namespace zov {

// The stand-in family of a face, compared without regard to case; empty when
// the face has none.
QString SubstitutPolice(const QString& face);
// Every face of the table with a stand-in.
QStringList FacesSubstituees();

} // namespace zov
