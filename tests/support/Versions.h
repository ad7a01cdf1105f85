#pragma once
// This program's version as the tests see it: read from the build, never
// written in a test, so that every release raises it without touching them.
#include "core/Versions.h"

#include <QString>
#include <QStringList>

namespace zov::test {

inline QString VersionIci() { return QString::fromLatin1(VersionProgramme); }
inline QString VersionIciAffichee() { return VersionAffichable(VersionIci()); }

// A version above this program's: its second part raised ("1.4.0" gives "1.5").
inline QString VersionSuivante()
{
    const QStringList p = VersionIci().split(u'.');
    return QStringLiteral("%1.%2").arg(p.value(0).toInt()).arg(p.value(1).toInt() + 1);
}

// A version below this program's and above none of the releases that matter
// here: "1.3.2", the release before 1.4.0, when this program is above it.
inline QString VersionPrecedente() { return QStringLiteral("1.3.2"); }

} // namespace zov::test
