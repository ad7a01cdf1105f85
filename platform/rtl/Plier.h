#pragma once
// The one fold of what a person types against what a list names (choosers,
// drop-downs, completions, the search of screens): « cheque » finds
// « Chèque ».
#include <QString>

namespace zov {

// The accented Latin-1 letters made plain, one character for one, so that a
// position in the folded text is one in the text.
QString OterAccents(const QString& texte);
// OterAccents, then lower case with the user's locale.
QString PlierTexte(const QString& texte);

} // namespace zov
