#pragma once
// The paths of this build the measuring programs need. They are compiled in a
// single unit (Chemins.cpp): the other units of bench/ stay the same from one
// clone of the sources to another, so that the compiler cache serves them.
#include <QString>

namespace zov::mesure {

QString ModeleBench();      // the model database the build made
QString RacineSources();    // the root of the sources
QString ConstruireModele(); // the program that builds a model

} // namespace zov::mesure
