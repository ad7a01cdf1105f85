/*
 * Builds small PDF files by joining byte strings; nothing is parsed or checked on the way.
 * FacturXFactice makes the metadata packet, wraps each part as a numbered object through Objet or
 * Flux, and hands the list to PdfDe, which adds the header and a trailer. Object numbers are
 * written by hand, so a reference holds only if its target carries that number.
 */
#include "tests/einvoice/PdfFactices.h"

#include "einvoice/FacturX.h"
#include "report/output/Pdf.h"

namespace zov::test {

QByteArray Flux(int numero, const QByteArray& dictionnaire, const QByteArray& donnees, bool longueurDirecte)
{
    // With longueurDirecte false, object 7 gets "/Length 107 0 R"; the caller must then put object
    // 107, holding the size, in the list itself.
    const QByteArray longueur = longueurDirecte ? QByteArray::number(donnees.size()) : QByteArray::number(numero + 100) + " 0 R";
    return QByteArray::number(numero) + " 0 obj\n<< " + dictionnaire + " /Length " + longueur + " >>\nstream\n" + donnees
         + "\nendstream\nendobj\n";
}

QByteArray Objet(int numero, const QByteArray& texte) { return QByteArray::number(numero) + " 0 obj\n" + texte + "\nendobj\n"; }

QByteArray PdfDe(const QVector<QByteArray>& objets, const QByteArray& version)
{
    QByteArray r = version + "\n%\xE2\xE3\xCF\xD3\n";
    for (const QByteArray& o : objets)
        r += o;
    // The root is fixed here, so the catalog has to be object 1 in the list.
    return r + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

QByteArray PaquetXmpFactice(const QString& supplement)
{
    return QStringLiteral(u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                          "<pdfaid:part>3</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n</rdf:Description>\n")
                   .toUtf8()
         + supplement.trimmed().toUtf8() + "\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

QByteArray Compresser(const QByteArray& octets) { return report::CompresserZlib(octets); }

QByteArray FacturXFactice(const TxFacturXFactice& f)
{
    const QByteArray xmp = PaquetXmpFactice(XmpFacturX(f.Profil));
    const QString relation = f.Relation.isEmpty() ? RelationFacturX(f.Profil) : f.Relation;
    // The catalog (1) leads to the pages (2), the metadata (3) and the file specification (4),
    // which leads to the XML (5).
    return PdfDe({Objet(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R /AF [4 0 R] >>"),
                  Objet(2, "<< /Type /Pages /Kids [] /Count 0 >>"),
                  f.XmpCompresse ? Flux(3, "/Type /Metadata /Subtype /XML /Filter /FlateDecode", Compresser(xmp))
                                 : Flux(3, "/Type /Metadata /Subtype /XML", xmp),
                  Objet(4, "<< /Type /Filespec /F (factur-x.xml) /UF (factur-x.xml) /AFRelationship /" + relation.toLatin1()
                               + " /EF << /F 5 0 R >> >>"),
                  Flux(5, "/Type /EmbeddedFile /Subtype /text#2Fxml /Filter /FlateDecode", Compresser(f.Xml))},
                 f.Version);
}

} // namespace zov::test
