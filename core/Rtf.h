#pragma once
// RTF, the stored form of formatted notes and designations, to and from a
// QTextDocument. Uses QtGui only (no widget), so that printed pages can read
// the same texts.
//
// An RTF text is held in a QString with one character per byte, as the rich
// fields exchange it; a character above 0xFF is taken as written. The reader
// keeps the face names, sizes, bold, italic, underline, text colours,
// alignments and bullets; \'hh goes through the Windows-1252 table, \uN gives
// the character itself; unknown destinations are skipped, unknown control
// words ignored. Broken text never raises: what could be read is kept.
//
// The writer emits 7-bit ASCII only: characters of Windows-1252 above 0x7F
// as \'hh, any other as \uN followed by "?", so that the byte-per-character
// exchange loses nothing. Each paragraph begins with \pard and each run with
// \plain; the colour table always begins with the automatic colour
// ("{\colortbl ;"), which text without a colour of its own keeps (it is then
// drawn in the theme's text colour).
#include <QString>

class QTextDocument;

namespace zov {

// The text begins with "{\rtf", without regard to case.
bool EstRtf(const QString& texte);

// Replaces the document's content with the RTF's (the undo history goes).
void LireDocumentRtf(const QString& rtf, QTextDocument& document);

// The document as RTF.
QString EcrireDocumentRtf(const QTextDocument& document);

} // namespace zov
