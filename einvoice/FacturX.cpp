/*
 * Finds the invoice XML carried in a PDF, checks a finished PDF against the XML it should hold,
 * and builds the Factur-X metadata. ExtraireXmlJoint scans the raw bytes from one "stream" keyword
 * to the next, without the cross-reference table: it reads the dictionary in front, inflates the
 * data if needed and tests whether they look like an invoice. ControlerFacturX relies on that
 * extraction and then seeks, letter for letter, texts such as those XmpFacturX writes, so a change
 * in one must be matched in the other.
 */
#include "einvoice/FacturX.h"
#include "platform/rtl/Texte.h"

#include <QCryptographicHash>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zov {

// In bytes, 67,108,864 by default, and not constant, so it can be changed at run time. It applies
// to each inflated stream, not to the sum over a PDF.
qint64 PlafondFluxFacturX = qint64(64) * 1024 * 1024;

namespace {

bool Contient(QByteArrayView texte, QByteArrayView motif) { return texte.indexOf(motif) >= 0; }

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// A zlib stream inflated whole, or why not: it does not inflate, it stops
// before its end (its data cut short), or it gives more than the cap
// (counted as it comes out, so a small hostile stream is never expanded
// beyond it). What came out so far stays in `sortie`.
enum TxInflation : uint8_t { inEntier, inIllisible, inCoupe, inTropGros };

TxInflation Inflater(QByteArrayView donnees, QByteArray& sortie)
{
    sortie.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return inIllisible;
    // Every return below, early ones included, must release zlib's state; the destructor sees to
    // it.
    struct TxFin {
        z_stream* Z;
        ~TxFin() { inflateEnd(Z); }
    } fin{&z};
    constexpr qsizetype Bloc = 64 * 1024;
    const char* entree = donnees.data();
    qsizetype reste = donnees.size();
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        // zlib counts its input in a uInt, so data longer than that are fed in several pieces. A
        // new piece is given once the previous one is used up.
        if (z.avail_in == 0 && reste > 0) {
            const auto n = uInt(std::min<qsizetype>(reste, std::numeric_limits<uInt>::max()));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entree));
            z.avail_in = n;
            entree += n;
            reste -= n;
        }
        const qsizetype avant = sortie.size();
        // Doubling the capacity avoids a reallocation for each 64 KiB block, and the bound keeps
        // the growth from reserving more than the cap plus one block.
        if (sortie.capacity() < avant + Bloc)
            sortie.reserve(std::max(avant + Bloc, std::min(2 * sortie.capacity(), qsizetype(PlafondFluxFacturX) + Bloc)));
        sortie.resize(avant + Bloc);
        z.next_out = reinterpret_cast<Bytef*>(sortie.data() + avant);
        z.avail_out = uInt(Bloc);
        r = inflate(&z, Z_NO_FLUSH);
        // Cut back to what was really written: with 60,000 bytes of the block unused, 5,536 are
        // kept.
        sortie.resize(avant + (Bloc - qsizetype(z.avail_out)));
        // Tested after each block, so the output passes the cap by one block at most before it
        // stops. A stream of exactly the cap is accepted.
        if (sortie.size() > PlafondFluxFacturX)
            return inTropGros;
        // Z_BUF_ERROR: no input left and no progress, the stream is cut short.
        if (r == Z_BUF_ERROR && z.avail_in == 0 && reste == 0)
            return inCoupe;
        if (r != Z_OK && r != Z_STREAM_END)
            return inIllisible;
    }
    return inEntier;
}

} // namespace

// The size is tested first because first(5) needs five bytes. The signature must stand at the very
// start.
bool EstPdf(QByteArrayView octets) { return octets.size() >= 5 && octets.first(5) == QByteArrayView("%PDF-"); }

// A search for names, not a parse: the namespace prefix does not matter, and the beginning of a
// damaged invoice is enough. ExtraireXmlJoint counts on this when a stream inflates only in part.
bool RessembleFactureXml(QByteArrayView octets)
{
    if (!Contient(octets, "<"))
        return false;
    return Contient(octets, "CrossIndustryInvoice")
        || Contient(octets, "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2")
        || Contient(octets, "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2");
}

// Gives -1 when the length is absent, does not fit in 32 bits or is a reference to another object;
// the caller then looks for "endstream". "/Length 345 /Filter" gives 345 and "/Length 12 0 R"
// gives -1.
int32_t LongueurDeclaree(QByteArrayView d)
{
    qsizetype i = d.indexOf(QByteArrayView("/Length"));
    if (i < 0)
        return -1;
    i += 7;
    while (i < d.size() && EstBlanc(d[i]))
        ++i;
    const qsizetype debut = i;
    qint64 n = 0;
    bool deborde = false;
    while (i < d.size() && EstChiffre(d[i])) {
        n = n * 10 + (d[i] - '0');
        // Resetting n lets the remaining digits be read without overflowing 64 bits, while the
        // flag remembers that the value is lost. 2147483648 already triggers it.
        if (n > std::numeric_limits<int32_t>::max()) {
            deborde = true;
            n = 0;
        }
        ++i;
    }
    if (i == debut)
        return -1;
    // "12 0 R": an object number, its generation and R.
    QByteArrayView suite = d.sliced(i, std::min<qsizetype>(10, d.size() - i));
    while (!suite.isEmpty() && EstBlanc(suite.front()))
        suite = suite.sliced(1);
    // A second number after the first marks a reference, so the first is an object number and not
    // a length.
    if (!suite.isEmpty() && EstChiffre(suite.front()))
        return -1;
    return deborde ? -1 : int32_t(n);
}

// An invoice in a stream marked as an embedded file is returned at once. One found in another
// stream is kept as a fallback and returned when the scan ends without a better find.
TxXmlJoint ExtraireXmlJoint(const QByteArray& pdf)
{
    TxXmlJoint r;
    if (!EstPdf(pdf))
        return r;
    const QByteArrayView tout(pdf);
    const qsizetype taille = tout.size();
    QByteArray repli;
    // The first embedded file, or stream that begins as an invoice, that
    // does not come out whole: said when no invoice is found at all.
    TxEtatXmlJoint abime = ejAbsent;
    const auto noter = [&](TxEtatXmlJoint e) {
        if (abime == ejAbsent)
            abime = e;
    };
    // The common way out when no embedded invoice was returned: the fallback wins over any damage
    // noted.
    const auto fin = [&] {
        if (!repli.isEmpty()) {
            r.Xml = std::move(repli);
            r.Etat = ejTrouve;
        } else {
            r.Etat = abime;
        }
        return r;
    };
    qsizetype position = 0;
    // The "obj" keywords are met going forward, once each: the nearest one
    // before a stream is the last met. A dictionary never reaches back into
    // the data of the stream before it: a file of many streams without
    // objects is read once, not once per stream.
    qsizetype dernierObj = -1;
    qsizetype finDonnees = 0;
    qsizetype objCherche = 0; // "obj" sought up to here
    for (;;) {
        const qsizetype s = tout.indexOf(QByteArrayView("stream"), position);
        if (s < 0)
            return fin();
        const qsizetype apres = s + 6;
        // Passes over "endstream", and over the word "stream" inside other text: the real keyword
        // is followed by an end of line.
        if ((s >= 3 && tout.sliced(s - 3, 3) == QByteArrayView("end")) || apres >= taille
            || (tout[apres] != '\r' && tout[apres] != '\n')) {
            position = apres;
            continue;
        }
        // The nearest "obj" that ends before the keyword opens the dictionary.
        const QByteArrayView avant = tout.first(s);
        for (qsizetype k = avant.indexOf(QByteArrayView("obj"), objCherche); k >= 0; k = avant.indexOf(QByteArrayView("obj"), k + 3))
            dernierObj = k;
        // Starts up to s - 3 have been examined, so the next search begins at s - 2 and reads
        // nothing twice.
        objCherche = std::max<qsizetype>(objCherche, s - 2);
        // The dictionary begins after the last "obj", but not before the end of the previous data.
        // With "obj" at 100 and those data ending at 50, it begins at 103.
        const qsizetype debutDico = std::max(dernierObj >= 0 ? dernierObj + 3 : std::min<qsizetype>(2, s), finDonnees);
        const QByteArrayView dico = tout.sliced(debutDico, s - debutDico);

        // The end of line after the keyword, LF or CR LF, is not part of the data; leaving it in
        // would spoil the zlib header.
        qsizetype debut = apres;
        if (debut < taille && tout[debut] == '\r')
            ++debut;
        if (debut < taille && tout[debut] == '\n')
            ++debut;
        const int32_t longueur = LongueurDeclaree(dico);
        qsizetype finFlux;
        // The file ends inside this stream: its data run to the end.
        bool coupe = false;
        // The declared length is believed only if the data then fit in the file; the sum is made
        // in 64 bits. Otherwise the data run to "endstream", less one end of line: for
        // "</a>\r\nendstream" they stop after ">".
        if (longueur < 0 || qint64(debut) + longueur > qint64(taille)) {
            finFlux = tout.indexOf(QByteArrayView("endstream"), debut);
            if (finFlux < 0) {
                finFlux = taille;
                coupe = true;
            } else {
                if (finFlux > debut && tout[finFlux - 1] == '\n')
                    --finFlux;
                if (finFlux > debut && tout[finFlux - 1] == '\r')
                    --finFlux;
            }
        } else {
            finFlux = debut + longueur;
        }
        // The scan resumes after the data, so bytes in them that happen to spell "stream" are not
        // taken for a keyword.
        position = finFlux;
        finDonnees = finFlux;
        // The data are never a dictionary: the search for "obj" skips them.
        objCherche = std::max<qsizetype>(objCherche, finFlux - 2);

        // Object streams, images and cross-reference streams are skipped without being inflated.
        // When the file is cut here nothing follows, so the scan ends.
        if (Contient(dico, "/ObjStm") || Contient(dico, "/Image") || Contient(dico, "/XRef")) {
            if (coupe)
                return fin();
            continue;
        }
        const bool joint = Contient(dico, "/EmbeddedFile");
        const QByteArrayView donnees = tout.sliced(debut, finFlux - debut);
        QByteArray contenu;
        if (Contient(dico, "/FlateDecode")) {
            // Decoding parameters, such as a predictor, are not applied here, so the inflated
            // bytes could not be trusted to be the file's content.
            if (Contient(dico, "/DecodeParms")) {
                if (coupe)
                    return fin();
                continue;
            }
            // Passing the cap is reported first. After that, a file that ends inside the stream
            // makes any failure count as a cut, even if zlib found the data unreadable.
            const TxInflation i = Inflater(donnees, contenu);
            if (i != inEntier) {
                // An embedded file, or what begins as an invoice, lost on its way.
                if (joint || RessembleFactureXml(contenu))
                    noter(i == inTropGros ? ejTropGros : i == inCoupe || coupe ? ejCoupe : ejIllisible);
                if (coupe)
                    return fin();
                continue;
            }
        } else if (Contient(dico, "/Filter")) {
            // Filters other than Flate are not decoded, so the stream is passed over.
            if (coupe)
                return fin();
            continue;
        } else {
            contenu = donnees.toByteArray();
        }
        // This also passes over embedded files that are not invoices, so other attachments do not
        // stop the search.
        if (!RessembleFactureXml(contenu)) {
            if (coupe)
                return fin();
            continue;
        }
        if (coupe) {
            // Plain data cut with the file: an invoice that stops short.
            noter(ejCoupe);
            return fin();
        }
        if (joint) {
            r.Xml = std::move(contenu);
            r.Etat = ejTrouve;
            return r;
        }
        // The first fallback is kept; the scan goes on, as a true embedded file may still follow.
        if (repli.isEmpty())
            repli = std::move(contenu);
    }
}

QByteArray XmlJointAuPdf(const QByteArray& pdf) { return ExtraireXmlJoint(pdf).Xml; }

// An empty list means that every check passed. Apart from the XML, which goes through the
// extraction, the texts are sought in the raw bytes: the metadata and the attachment's dictionary
// must therefore stand uncompressed in the PDF.
QStringList ControlerFacturX(const QByteArray& pdf, const QByteArray& xml, const QString& profil)
{
    if (!EstPdf(pdf))
        return {QStringLiteral("Le fichier n'est pas un PDF.")};
    // The texts sought are ASCII but for the profile, taken a byte a character.
    const auto octets = [](const QString& t) { return t.toLatin1(); };
    QStringList m;
    if (!pdf.startsWith("%PDF-1.7"))
        m << QStringLiteral("Le PDF n'est pas en version 1.7, celle du PDF/A-3.");
    if (!pdf.contains("<pdfaid:part>3</pdfaid:part>"))
        m << QStringLiteral("Le PDF ne se dit pas PDF/A-3 dans ses métadonnées.");
    // Extracting the XML again proves that it can be read back, and the comparison then catches
    // any difference, down to an encoding or a line ending.
    const QByteArray joint = XmlJointAuPdf(pdf);
    if (joint.isEmpty())
        m << QStringLiteral("Le PDF ne porte pas de facture XML.");
    else if (joint != xml)
        m << QStringLiteral("Le XML joint au PDF n'est pas, octet pour octet, la facture contrôlée.");
    // Spacing counts: "/F(" without the blank would be reported as a missing name.
    if (!pdf.contains(octets(QStringLiteral("/F (") + NomFichierFacturX + u')')))
        m << QStringLiteral("Le XML n'est pas joint sous le nom %1.").arg(NomFichierFacturX);
    const QString relation = RelationFacturX(profil);
    if (!pdf.contains(octets(QStringLiteral("/AFRelationship /") + relation)))
        m << QStringLiteral("Le XML n'est pas joint avec la relation %1.").arg(relation);
    if (!pdf.contains(octets(QStringLiteral("xmlns:fx=\"") + EspaceFacturX + u'"'))
        || !pdf.contains(octets(QStringLiteral("<fx:DocumentFileName>") + NomFichierFacturX + QStringLiteral("</fx:DocumentFileName>"))))
        m << QStringLiteral("Les métadonnées du PDF ne disent pas Factur-X.");
    if (!pdf.contains(octets(QStringLiteral("<fx:ConformanceLevel>") + profil + QStringLiteral("</fx:ConformanceLevel>"))))
        m << QStringLiteral("Les métadonnées du PDF ne disent pas le niveau %1 du XML.").arg(profil);
    if (!pdf.contains("<pdfaSchema:prefix>fx</pdfaSchema:prefix>"))
        m << QStringLiteral("Le schéma d'extension de Factur-X manque aux métadonnées du PDF.");
    return m;
}

// Takes the invoice's specification identifier and gives the level as the metadata spell it; empty
// when it is blank or not recognised.
QString ProfilFacturX(const QString& identifiant)
{
    const QString t = Rogner(identifiant).toLower();
    if (t.isEmpty())
        return {};
    if (t.contains(u"extended"))
        return QStringLiteral("EXTENDED");
    if (t.contains(u"1p0:minimum"))
        return QStringLiteral("MINIMUM");
    // Must come before the BASIC test: "1p0:basicwl" also contains "1p0:basic" and would otherwise
    // come out as BASIC.
    if (t.contains(u"1p0:basicwl"))
        return QStringLiteral("BASIC WL");
    if (t.contains(u"1p0:basic"))
        return QStringLiteral("BASIC");
    // Compared whole, because identifiers of other profiles can begin with this same text.
    if (t == u"urn:cen.eu:en16931:2017")
        return QStringLiteral("EN 16931");
    return {};
}

// The two lowest profiles carry no invoice lines, so their XML is data beside the PDF and not an
// equivalent of it. Any other name, even an empty one, gives "Alternative".
QString RelationFacturX(const QString& profil)
{
    if (profil.compare(u"MINIMUM", Qt::CaseInsensitive) == 0 || profil.compare(u"BASIC WL", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Data");
    return QStringLiteral("Alternative");
}

// Gives two rdf:Description blocks, the invoice's properties and then the schema that declares
// them, to be placed inside an XMP packet. The profile is written as given and must be the one
// later passed to ControlerFacturX.
QString XmpFacturX(const QString& profil)
{
    struct TxPropriete {
        const char* Nom;
        const char* Description;
    };
    // PDF/A requires properties outside its predefined schemas to be declared. These four names
    // must match the fx: elements written below; one added there needs its entry here.
    static const TxPropriete Proprietes[] = {
        {"DocumentFileName", "name of the embedded XML invoice file"},
        {"DocumentType", "INVOICE"},
        {"Version", "The actual version of the Factur-X XML schema"},
        {"ConformanceLevel", "The conformance level of the embedded Factur-X data"},
    };
    QStringList l;
    l << QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:fx=\"") + EspaceFacturX + QStringLiteral("\">")
      << QStringLiteral("<fx:DocumentType>INVOICE</fx:DocumentType>")
      << QStringLiteral("<fx:DocumentFileName>") + NomFichierFacturX + QStringLiteral("</fx:DocumentFileName>")
      << QStringLiteral("<fx:Version>1.0</fx:Version>")
      << QStringLiteral("<fx:ConformanceLevel>") + profil + QStringLiteral("</fx:ConformanceLevel>")
      << QStringLiteral("</rdf:Description>")
      << QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\"")
      << QStringLiteral("  xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
                        "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">")
      << QStringLiteral("<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">")
      << QStringLiteral("<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>")
      << QStringLiteral("<pdfaSchema:namespaceURI>") + EspaceFacturX + QStringLiteral("</pdfaSchema:namespaceURI>")
      << QStringLiteral("<pdfaSchema:prefix>fx</pdfaSchema:prefix>")
      << QStringLiteral("<pdfaSchema:property><rdf:Seq>");
    for (const TxPropriete& p : Proprietes)
        l << QStringLiteral("<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>%1</pdfaProperty:name>")
                 .arg(QLatin1String(p.Nom))
          << QStringLiteral("<pdfaProperty:valueType>Text</pdfaProperty:valueType>"
                            "<pdfaProperty:category>external</pdfaProperty:category>")
          << QStringLiteral("<pdfaProperty:description>%1</pdfaProperty:description></rdf:li>")
                 .arg(QLatin1String(p.Description));
    l << QStringLiteral("</rdf:Seq></pdfaSchema:property>")
      << QStringLiteral("</rdf:li></rdf:Bag></pdfaExtension:schemas>")
      << QStringLiteral("</rdf:Description>");
    return l.join(u'\n');
}

// The digest comes as 64 lower-case hexadecimal characters, so a comparison that minds case needs
// the other side in the same form.
QString EmpreinteOctets(const QByteArray& octets)
{
    return QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex());
}

} // namespace zov
