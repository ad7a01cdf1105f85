#pragma once
// Printing a rendered document on a printer of the workstation, through a
// port that names the printers and prepares a QPrinter for one of them
// (the print service unless replaced: the tests install printers writing PDF
// files). Pages are painted by the report painter, so paper matches the PDF.
#include "report/templates/Destinations.h"

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zov {

// The workstation's Noms and ParDefaut read the print service on a worker
// thread and wait for it DelaiServiceImpressionMs at most, counted from the
// start of that reading: one that does not answer raises ExReport
// (TexteServiceMuet) and the window goes on. An answer is kept a few
// seconds, so the panel and the print that follows ask only once.
struct TxImprimantes {
    std::function<QStringList()> Noms;
    std::function<QString()> ParDefaut;
    // A printer set up for that queue.
    std::function<std::unique_ptr<QPrinter>(const QString& nom)> Preparer;
    // Whether the printer makes the copies itself; otherwise the job repeats
    // the pages once per copy.
    std::function<bool(QPrinter& imprimante)> FaitLesCopies;
};

inline constexpr int DelaiServiceImpressionMs = 4000;

// The workstation's queues (CUPS, else QPrinterInfo); each call starts
// afresh, without the last answer.
TxImprimantes ImprimantesDuPoste();
// Replaces the port; an empty port (no Noms) restores the workstation's.
void DefinirImprimantes(TxImprimantes imprimantes);
const TxImprimantes& Imprimantes();

// The printer an empty destination printer takes before the default one
// ("" for the default itself).
void DefinirImprimanteDuProgramme(const QString& nom);
QString ImprimanteDuProgramme();
// At start: "[Editions] Imprimante" becomes the program's printer when this
// workstation has it (kept as is when the print service does not answer:
// every print checks it again).
void AppliquerImprimanteEnregistree();

// No queue at all, with what to do about it.
QString TexteAucuneImprimante();
// The print service that did not answer in time, named when known.
QString TexteServiceMuet(const QString& service);

// Prints the pages of the destination's range, its copies (1 to 999), on
// its printer (empty: the program's, else the default), with the page size
// of the document (landscape when wider than high), the whole paper.
// What a job handed to the print service holds.
struct TxTravailEnvoye {
    QString Imprimante;
    int32_t Pages = 0;       // of one copy
    int32_t Exemplaires = 0;
};

// Pictures with transparency go on white first, as in the PDF writer: a
// print service turns a page with transparency into one picture. The job
// title fits the 255 bytes a queue takes.
// ExReport, nothing printed, for a document without pages or interrupted,
// or a printer missing or refusing the job.
TxTravailEnvoye ImprimerDocumentRendu(report::TxDocumentRendu& document, const report::TxDestination& destination,
                                      const QString& dossierImages);

// The document printed on the default printer, one copy, under that job
// title (empty: the type's label); the PDF of the same rendering is returned.
QByteArray ImprimerDocument(const QString& typeEdition, qint64 id, int32_t numero, const QString& titre = {});

} // namespace zov
