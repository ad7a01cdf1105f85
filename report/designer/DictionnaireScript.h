#pragma once
// The dictionary of a script being written, which may be wrong, and the
// signature of its list declarations that tells the editor when that
// dictionary must be built again.
#include "report/designer/Dictionnaire.h"

#include <QString>
#include <QStringList>

namespace zov::report {

// Built from the script; when it does not parse, from its plain list
// declarations; when those do not either, from an empty script (whose
// errors go out).
TxDictionnaire DictionnaireDeScript(const QString& script, IxSource* source, const QStringList& variables);
// One line "variable|kind|table" per declared list, accents and case folded.
QString xSignatureListes(const QString& texte);
// For the script at opening: a wrong script gets a signature no text has.
void xSignatureInitiale(const QString& texte, QString& signature, bool& complet);
bool xDoitRebatir(const QString& signature, const QString& ancienne, bool complet, bool erreur);
// The declarations "Nom = Liste "TABLE"" of the lists whose table is written.
QString xScriptDesListes(const QString& script);

} // namespace zov::report
