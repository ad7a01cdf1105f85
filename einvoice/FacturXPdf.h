#pragma once
// A Factur-X invoice made of the pages the printing gateway rendered and the
// CII XML of the same invoice: one PDF/A-3 file that carries the XML byte
// for byte as "factur-x.xml", declared in its XMP metadata with the
// profile of the XML. Nothing is written anywhere: the bytes are the result.
#include "report/output/AssemblageFacturX.h"
#include "report/output/PdfA.h"
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace zov {

// The assembly's own refusals, fixed French texts.
class EFacturX : public Exception {
public:
    using Exception::Exception;
};

// What writes the PDF/A file: rendered document, picture folder, options.
using TxEcrivainPdfA = std::function<QByteArray(const report::TxDocumentRendu* document, const QString& dossierImages,
                                                const report::TxOptionsPdfA& options)>;

// The profile is tested first, then the XML; the writer's errors pass
// through unchanged.
QByteArray AssemblerFacturX(const report::TxDocumentRendu* document, const QString& dossierImages, const QByteArray& cii,
                            const QString& identifiant, const report::TxIdentiteFacturX& identite,
                            const TxEcrivainPdfA& ecrivain);
// The same through the program's PDF/A writer (report::PdfAEnOctets).
QByteArray AssemblerFacturX(const report::TxDocumentRendu* document, const QString& dossierImages, const QByteArray& cii,
                            const QString& identifiant, const report::TxIdentiteFacturX& identite);

// Fills the printing gateway's seam with AssemblerFacturX; the start-up
// calls it once.
void InstallerAssembleurFacturX();

} // namespace zov
