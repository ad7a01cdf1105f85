#pragma once
// The one trim of the program: every code, label, field and sentence loses
// the characters up to U+0020 at both ends (blanks, tabs, line breaks and
// the other control characters); a no-break space or any other Unicode
// space is part of the text and stays.
#include <QString>
#include <QStringView>

namespace zov {

QStringView Rogner(QStringView texte);
// The text itself, shared, when nothing is taken off.
QString Rogner(const QString& texte);

} // namespace zov
