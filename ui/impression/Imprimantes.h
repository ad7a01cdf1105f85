#pragma once
// Printing a rendered document on a printer of the workstation, through a
// port that names the printers and prepares a QPrinter for one of them
// (QPrinterInfo unless replaced: the tests install printers writing PDF
// files). Pages are painted by the report painter, so paper matches the PDF.
#include "report/templates/Destinations.h"

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zov {

struct TxImprimantes {
    std::function<QStringList()> Noms;
    std::function<QString()> ParDefaut;
    // A printer set up for that queue.
    std::function<std::unique_ptr<QPrinter>(const QString& nom)> Preparer;
    // Whether the printer makes the copies itself; otherwise the job repeats
    // the pages once per copy.
    std::function<bool(QPrinter& imprimante)> FaitLesCopies;
};

// The workstation's queues (QPrinterInfo).
TxImprimantes ImprimantesDuPoste();
// Replaces the port; an empty port (no Noms) restores the workstation's.
void DefinirImprimantes(TxImprimantes imprimantes);
const TxImprimantes& Imprimantes();

// The printer an empty destination printer takes before the default one
// ("" for the default itself).
void DefinirImprimanteDuProgramme(const QString& nom);
QString ImprimanteDuProgramme();
// At start: "[Editions] Imprimante" becomes the program's printer when this
// workstation has it.
void AppliquerImprimanteEnregistree();

// Prints the pages of the destination's range, its copies (1 to 999), on
// its printer (empty: the program's, else the default), with the page size
// of the document (landscape when wider than high), the whole paper.
// ExReport, nothing printed, for a document without pages or interrupted,
// or a printer missing or refusing the job.
void ImprimerDocumentRendu(report::TxDocumentRendu& document, const report::TxDestination& destination,
                           const QString& dossierImages);

// The document printed on the default printer, one copy; the PDF of the same
// rendering is returned.
QByteArray ImprimerDocument(const QString& typeEdition, qint64 id, int32_t numero);

} // namespace zov
