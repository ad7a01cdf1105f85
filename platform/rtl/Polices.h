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
// The stand-in of a face when it is a metric twin (the same advance widths:
// Liberation Sans for Arial, Carlito for Calibri...), which may then take the
// face's place in measured and embedded text; empty otherwise.
QString JumelleMetrique(const QString& face);
// Every face of the table whose stand-in is a metric twin.
QStringList FacesJumelles();

} // namespace zov
