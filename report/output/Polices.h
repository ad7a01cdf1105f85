#pragma once
// The TrueType fonts of report styles, found among the fonts installed on
// the workstation, loaded once and kept for the life of the process, with
// the reason why a family cannot be used. Arial, Helvetica and no family at
// all are never looked up: they are measured with the Helvetica metrics.
// Every lookup runs under one process-wide lock and never raises.
#include "report/language/ModeleEdition.h"
#include "report/output/PoliceTrueType.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov::report {

// "famille|gras|italique": the family trimmed of characters up to U+0020
// and lower-cased, then "1" or "0" twice.
QString ClePolice(const QString& famille, bool gras, bool italique);
bool EstArialOuHelvetica(const QString& police);

// The style's font, or null; a font handed out stays valid until the
// process ends.
const TxPoliceTrueType* PoliceDuStyle(const TxStyle& style);
// The style's font, else the installed Arial of exactly that variant (for
// output where every font is embedded), else null.
const TxPoliceTrueType* PoliceOuArial(const TxStyle& style);
// Why the style's family is replaced by Arial; empty when it is not.
QString MotifPoliceRemplacee(const TxStyle& style);
bool GrasSimule(const TxStyle& style);
bool ItaliqueSimule(const TxStyle& style);

// Thousandths of an em per UTF-16 unit, with 32 more per character for a
// simulated bold; false (and nothing) when the style has no font.
bool AvancesTexte(const QString& texte, const TxStyle& style, QVector<double>& avances);
// Their sum; 0 without font.
double LargeurTexteMille(const QString& texte, const TxStyle& style);
// The same sum with a font already found for the style.
double LargeurMilleDansPolice(const TxPoliceTrueType& police, const QString& texte, const TxStyle& style);

// The folders scanned for ".ttf" files (in any case), recursively, the
// system's before the user's: /usr/share/fonts, /usr/local/share/fonts,
// $XDG_DATA_HOME/fonts (~/.local/share/fonts by default), ~/.fonts.
QStringList DossiersPolicesSysteme();
// Other folders in their place, the index and every answer forgotten (fonts
// already handed out stay valid). For tests.
void DefinirDossiersPolices(const QStringList& dossiers);

} // namespace zov::report
