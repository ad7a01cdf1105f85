#pragma once
// Factur-X on the bytes of a PDF, without a PDF parser: the invoice XML a
// received file carries (its streams scanned in file order, plain or Flate
// without parameters), the check of a file this program assembled (fixed
// texts sought in its bytes, which holds for the layout of the PDF/A
// writer: uncompressed XMP, a literal file name, the embedded file in a
// Flate stream of direct length), the profiles and their XMP extension.
// Messages are fixed French texts.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov {

inline const QString NomFichierFacturX = QStringLiteral("factur-x.xml");
inline const QString EspaceFacturX = QStringLiteral("urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#");

// The most bytes one stream may inflate to, counted while inflating (the
// XML reader takes no more): a stream that gives more is passed over.
extern qint64 PlafondFluxFacturX;

// At least 5 bytes, the first five "%PDF-".
bool EstPdf(QByteArrayView octets);
// Read one byte per character: a "<" and the CII root name or a UBL
// invoice or credit-note namespace.
bool RessembleFactureXml(QByteArrayView octets);
// The length a stream dictionary states directly; -1 when none, when it is
// an indirect reference, or beyond 32 bits.
int32_t LongueurDeclaree(QByteArrayView dictionnaire);
// The invoice XML embedded in the PDF: the first embedded-file stream whose
// content looks like an invoice, else the first such stream of any kind;
// empty when none or not a PDF. Never raises.
QByteArray XmlJointAuPdf(const QByteArray& pdf);

// The same, and when none is found, whether an embedded file (or a stream
// that begins as an invoice) was there but did not come out whole: cut
// short with the file or in its data, inflating past PlafondFluxFacturX,
// or not inflating at all.
enum TxEtatXmlJoint : uint8_t { ejTrouve, ejAbsent, ejCoupe, ejTropGros, ejIllisible };
struct TxXmlJoint {
    QByteArray Xml;
    TxEtatXmlJoint Etat = ejAbsent;
};
TxXmlJoint ExtraireXmlJoint(const QByteArray& pdf);
// The messages of the failed checks, in their fixed order; empty when the
// file passes. Never raises for a bad file.
QStringList ControlerFacturX(const QByteArray& pdf, const QByteArray& xml, const QString& profil);

// "MINIMUM", "BASIC WL", "BASIC", "EN 16931", "EXTENDED" from the guideline
// identifier (BT-24); empty when it names no Factur-X profile.
QString ProfilFacturX(const QString& identifiant);
// "Data" for MINIMUM and BASIC WL (any case), "Alternative" otherwise.
QString RelationFacturX(const QString& profil);
// The two rdf:Description elements (Factur-X properties and their PDF/A
// extension schema) that go inside the XMP packet; no line feed at the end.
QString XmpFacturX(const QString& profil);

// SHA-256 of the bytes, 64 lower-case hexadecimal digits.
QString EmpreinteOctets(const QByteArray& octets);

} // namespace zov
