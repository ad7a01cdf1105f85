/*
 * Holds one process-wide assembler function: callers install, replace or test it, and invoice
 * assembly is forwarded to it or refused with ExReport.
 */
#include "report/output/AssemblageFacturX.h"

#include "report/language/Valeur.h"

namespace zov::report {

namespace {

TxAssembleurFacturX& Assembleur()
{
    // Built on first use, so a static initialiser in another unit can already install an
    // assembler.
    static TxAssembleurFacturX a;
    return a;
}

} // namespace

void DefinirAssembleurFacturX(TxAssembleurFacturX assembleur) { Assembleur() = std::move(assembleur); }

bool AssembleurFacturXInstalle() { return bool(Assembleur()); }

QByteArray AssemblerPdfFacturX(const TxDocumentRendu* document, const QString& dossierImages, const QByteArray& cii,
                               const QString& identifiant, const TxIdentiteFacturX& identite)
{
    const TxAssembleurFacturX& a = Assembleur();
    if (!a)
        throw ExReport(QStringLiteral("Factur-X : l'assemblage des factures n'est pas installé"));
    return a(document, dossierImages, cii, identifiant, identite);
}

} // namespace zov::report
