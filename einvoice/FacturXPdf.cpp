/*
 * Builds the Factur-X PDF by pairing a rendered document with its CII bytes and handing both to a
 * PDF/A writer. The invoice's guideline identifier decides the profile, which in turn decides the
 * attachment's relation and the XMP block. The writer is a parameter of the longer overload; the
 * shorter one plugs in the program's own, and it is this one that the printing gateway receives at
 * start-up.
 */
#include "einvoice/FacturXPdf.h"

#include "einvoice/FacturX.h"
#include "report/output/Pdf.h"

namespace zov {

QByteArray AssemblerFacturX(const report::TxDocumentRendu* document, const QString& dossierImages, const QByteArray& cii,
                            const QString& identifiant, const report::TxIdentiteFacturX& identite,
                            const TxEcrivainPdfA& ecrivain)
{
    // Relation and XMP are both drawn from this one value, so the attachment and the metadata
    // cannot state different profiles.
    const QString profil = ProfilFacturX(identifiant);
    if (profil.isEmpty())
        throw EFacturX(QStringLiteral("Le profil %1 de la facture n'est pas un de ceux de Factur-X.").arg(identifiant));
    if (cii.isEmpty())
        throw EFacturX(QStringLiteral("Factur-X demande la facture en CII."));

    report::TxFichierJointPdf joint;
    joint.Nom = NomFichierFacturX;
    joint.TypeMime = QStringLiteral("text/xml");
    joint.Relation = RelationFacturX(profil);
    joint.Description = QStringLiteral("Factur-X");
    joint.Octets = cii;
    joint.Date = DateHeure();

    report::TxOptionsPdfA options;
    options.Titre = identite.Titre;
    options.Auteur = identite.Auteur;
    options.Sujet = identite.Sujet;
    options.Createur = identite.Createur;
    options.XmpSupplementaire = XmpFacturX(profil);
    options.Joints = {joint};
    options.Date = DateHeure(); // the writer stamps the current time
    return ecrivain(document, dossierImages, options);
}

QByteArray AssemblerFacturX(const report::TxDocumentRendu* document, const QString& dossierImages, const QByteArray& cii,
                            const QString& identifiant, const report::TxIdentiteFacturX& identite)
{
    return AssemblerFacturX(document, dossierImages, cii, identifiant, identite, &report::PdfAEnOctets);
}

void InstallerAssembleurFacturX()
{
    // A lambda, because the function's name alone is overloaded and would not tell which signature
    // to install.
    report::DefinirAssembleurFacturX([](const report::TxDocumentRendu* document, const QString& dossierImages,
                                        const QByteArray& cii, const QString& identifiant,
                                        const report::TxIdentiteFacturX& identite) {
        return AssemblerFacturX(document, dossierImages, cii, identifiant, identite);
    });
}

} // namespace zov
