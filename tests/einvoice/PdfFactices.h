#pragma once
// PDF files written by hand for the Factur-X reader and checks: objects of
// streams and dictionaries laid in file order (no cross-reference table,
// which the reader never follows), the metadata packet and a whole
// Factur-X file of the layout the PDF/A writer produces.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace zov::test {

// "n 0 obj\n<< dictionary /Length L >>\nstream\n" data "\nendstream\nendobj\n";
// an indirect length names object n + 100 instead.
QByteArray Flux(int numero, const QByteArray& dictionnaire, const QByteArray& donnees, bool longueurDirecte = true);
QByteArray Objet(int numero, const QByteArray& texte);
// The header, the objects, a trailer.
QByteArray PdfDe(const QVector<QByteArray>& objets, const QByteArray& version = "%PDF-1.7");
// An XMP packet declaring PDF/A-3B, `supplement` inside rdf:RDF.
QByteArray PaquetXmpFactice(const QString& supplement);
// zlib at the default level.
QByteArray Compresser(const QByteArray& octets);

struct TxFacturXFactice {
    QByteArray Version = "%PDF-1.7";
    QString Profil = QStringLiteral("EN 16931");
    QString Relation;          // empty: RelationFacturX of the profile
    bool XmpCompresse = false; // metadata in a Flate stream
    QByteArray Xml;
};
// Metadata, file specification "factur-x.xml", the XML in a Flate
// embedded-file stream of direct length.
QByteArray FacturXFactice(const TxFacturXFactice& f);

} // namespace zov::test
