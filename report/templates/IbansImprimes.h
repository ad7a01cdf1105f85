#pragma once
// The bank details a rendered document prints come from the dossier: an
// IBAN found in its texts that no record of the open dossier holds (the
// company, its banks, the third parties' bank details) stops the print,
// whoever wrote it there (a literal of the template, pieces put together by
// its script, a work table its Execute filled).
#include "report/language/DocumentRendu.h"

#include <QString>
#include <QStringList>

namespace zov::report {

// The IBANs of a text, compacted and upper-cased: a country of the registry
// at the start of a word, then its length of letters and digits, single
// blanks allowed between them, a valid key, and the word ends there.
QStringList IbansDansTexte(const QString& texte);
// Those of a document: each line of text (a text and the pieces that
// continue it), and each line with the next one, where a narrow zone wraps.
QStringList IbansImprimes(const TxDocumentRendu& document);

// Raises ExReport naming the first IBAN the document prints that the open
// dossier does not hold, in every column of its tables whose name holds
// IBAN (work tables X_ aside, which a template writes). Nothing without an
// open dossier.
void ExigerIbansDuDossier(const TxDocumentRendu& document, const QString& libelle);

} // namespace zov::report
