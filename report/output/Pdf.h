#pragma once
// A rendered document written as one PDF file, built in memory in a single
// pass with a classic cross-reference table: a plain PDF 1.4 file (every
// text in an embedded subset with its Unicode map, Arial as the installed
// Arial or its twin; the four standard Helvetica fonts only where the
// workstation has no Arial) or, given PDF/A options, a PDF/A-3B file, with
// XMP metadata, an sRGB output intent and attached files.
//
// Objects, for P pages, I pictures, F embedded fonts, J attached files:
// 1 catalog, 2 page tree, 3-6 the standard fonts (PDF/A: metadata, colour
// profile, document information, output intent), 2i+7 and 2i+8 page i and
// its content, then the pictures, five objects per font, two per attached
// file, and the link annotations page after page.
//
// Failures are ExReport with a French message; nothing is returned then.
#include "report/language/DocumentRendu.h"
#include "report/output/Mesure.h"
#include "report/output/PdfA.h"
#include "report/output/PdfImages.h"
#include "report/output/PdfLiens.h"
#include "report/output/PdfPolices.h"
#include "report/output/Svg.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace zov::report {

inline constexpr double PointsParMm = 2.834645669291339; // 72 / 25.4

// At most three decimals, "." as separator, never "-0".
QString TexteNombre(double x);
// "1 0.502 0 rg" (fill) or "... RG" (stroke) for 0xRRGGBB.
QString OperateurCouleur(int32_t couleur, bool remplissage);
// A PDF literal string's inside: "\", "(" and ")" escaped.
QString EchapperChaine(const QString& texte);
// "<FEFF...>": a PDF text string in UTF-16BE.
QString ChaineHexa(const QString& texte);
// Windows-1252 from the code page's own table: ASCII as itself, the upper
// half where the code page has the character, "?" for anything else (one
// per code point).
QByteArray EnWindows1252(QStringView texte);
// zlib at its default level, the form of every compressed stream.
QByteArray CompresserZlib(const QByteArray& octets);

class TxEcrivainPdf {
public:
    // The document stays the caller's; relative picture files are taken in
    // the folder.
    TxEcrivainPdf(const TxDocumentRendu* document, const QString& dossierImages);
    ~TxEcrivainPdf();
    TxEcrivainPdf(const TxEcrivainPdf&) = delete;
    TxEcrivainPdf& operator=(const TxEcrivainPdf&) = delete;

    void DefinirPdfA(const TxOptionsPdfA& options);
    // The whole file. One call per writer.
    QByteArray Produire();

private:
    // Writing (Pdf.cpp).
    void EcrireOctets(const QByteArray& octets);
    void EcrireChaine(QStringView texte);
    void DebutObjet(int32_t numero);
    // The dictionary, the stream's data and the end of the object.
    void EcrireFlux(const QString& dictionnaire, const QByteArray& donnees);
    void EcrireObjet(int32_t numero, const QString& texte);

    // Page content (PdfPage.cpp).
    QString ContenuPage(const TxPageRendue& page);
    void ContenuTexte(const TxPrimitive& p, QString& sortie);
    void ContenuImage(const TxPrimitive& p, QString& sortie);
    bool SvgDePrimitive(const TxPrimitive& p, TxDessinSvg& dessin);

    // Pictures (PdfImages.cpp).
    int32_t IndexImage(const TxPrimitive& p);
    int32_t ImageDuFichier(const QString& fichier);
    int32_t ImageDeCle(const QString& cle);
    void CollecterImages();
    void EcrireImages();

    // Embedded fonts (PdfPolices.cpp).
    const TxPoliceTrueType* PoliceTrueTypeDe(const TxStyle& style) const;
    TxPoliceIncorporee* PoliceIncorporeeDe(const TxStyle& style) const;
    void CollecterPolices();
    QString GlyphesHexa(const TxPoliceIncorporee& police, const QString& texte) const;
    void EcrirePolice(const TxPoliceIncorporee& police);

    // PDF/A (PdfA.cpp).
    void PreparerPdfA();
    QString EntreesCataloguePdfA(int32_t premierJoint) const;
    void EcrireObjetsPdfA();
    void EcrireJoints(int32_t premierJoint);

    // Links (PdfLiens.cpp).
    void CollecterLiens();
    void EcrireLiens(int32_t premierLien);

    const TxDocumentRendu* FDocument;
    QString FDossierImages;
    QByteArray FFlux;
    QVector<qint64> FDecalages; // entry n-1: where object n begins
    double FHauteurPt;
    QString FNbPages; // the page count as texts print it
    QVector<QVector<TxLienPdf>> FLiens; // by page
    QHash<QString, TxDessinSvg> FSvg;   // by drawing key, empty drawings included
    QVector<TxImageObjet> FImages;
    QHash<QString, int32_t> FIndexImages; // resolved path -> index, -1 unreadable
    QHash<QString, int32_t> FIndexCles;   // image key -> index, -1 unreadable
    std::vector<std::unique_ptr<TxPoliceIncorporee>> FPolices;
    QHash<const TxPoliceTrueType*, TxPoliceIncorporee*> FIndexPolices;
    bool FPdfA = false;
    bool FPolicesStandard = false; // some text has no embeddable font
    TxOptionsPdfA FOptions;
    QVector<TxFichierJointPdf> FJoints; // prepared
    QByteArray FProfil;
    TxMesure FMesure;
};

QByteArray PdfEnOctets(const TxDocumentRendu* document, const QString& dossierImages);
// Produces the bytes first, then replaces the file through a temporary one:
// a failure never leaves it half-written nor touches an existing one.
void EcrirePdf(const TxDocumentRendu* document, const QString& fichier, const QString& dossierImages);
QByteArray PdfAEnOctets(const TxDocumentRendu* document, const QString& dossierImages, const TxOptionsPdfA& options);

} // namespace zov::report
