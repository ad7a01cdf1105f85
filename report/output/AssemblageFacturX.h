#pragma once
// What the printing gateway hands over when it makes a Factur-X invoice:
// the document information of the PDF, and the seam through which the
// e-invoice side (above this folder) assembles the PDF/A-3 from the pages
// the gateway rendered. The program installs the assembler at start-up;
// until then the seam refuses.
#include "report/language/DocumentRendu.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace zov::report {

// The document information written into a Factur-X PDF.
struct TxIdentiteFacturX {
    QString Titre;
    QString Auteur;
    QString Sujet;
    QString Createur;
};

// Rendered pages (the caller's), picture folder, CII XML, guideline
// identifier (BT-24), identity -> the PDF/A-3 bytes.
using TxAssembleurFacturX = std::function<QByteArray(const TxDocumentRendu* document, const QString& dossierImages,
                                                     const QByteArray& cii, const QString& identifiant,
                                                     const TxIdentiteFacturX& identite)>;

// Empty uninstalls.
void DefinirAssembleurFacturX(TxAssembleurFacturX assembleur);
bool AssembleurFacturXInstalle();
// Through the installed assembler; ExReport when none is installed. Its
// own errors pass through unchanged.
QByteArray AssemblerPdfFacturX(const TxDocumentRendu* document, const QString& dossierImages, const QByteArray& cii,
                               const QString& identifiant, const TxIdentiteFacturX& identite);

} // namespace zov::report
