#pragma once
// The sentences Format made lately that open with a value (a code, a name,
// a number put in by "%s" or "%d" before any word of the sentence itself):
// the rule that lowers the first letter of a sentence read after a colon
// (SuiteApresDeuxPoints, core/Echecs.h) leaves their first word as the
// value wrote it. The last 256 of the process, whatever their thread: a
// refusal made by a background task is shown by the main thread.
#include <QString>

namespace zov {

void NoterTeteFormatee(const QString& phrase);
// True when the phrase, or the phrase it begins with, is one of those.
bool TeteFormatee(const QString& phrase);

} // namespace zov
