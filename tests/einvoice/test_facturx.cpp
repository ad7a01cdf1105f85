// Factur-X on the bytes: profiles and their XMP, the invoice XML found in
// hand-made PDFs, the checks of an assembled file, and a received Factur-X
// read through LireFactureElectronique.
#include "einvoice/CII.h"
#include "einvoice/FacturX.h"
#include "einvoice/Lecture.h"
#include "einvoice/LectureXml.h"
#include "einvoice/UBL.h"
#include "tests/einvoice/Factures.h"
#include "tests/einvoice/PdfFactices.h"
#include "tests/support/BombeDeflate.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <zlib.h>


using namespace zov;
using namespace zov::test;

namespace {

// Drives the Factur-X functions on byte strings built in memory. A specification identifier is
// turned into a profile name, then that name into the attachment relation. Hand-made PDFs go
// through XmlJointAuPdf for the bare bytes, ExtraireXmlJoint for the bytes with a state, and
// LireFactureElectronique for the decoded invoice or a typed refusal. ControlerFacturX is run on
// one good file, then on variants of it. The tests share the payloads declared here, and one of
// them lowers the global PlafondFluxFacturX and puts it back.
const QByteArray CiiFacture = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
                       "<n>1</n></rsm:CrossIndustryInvoice>\n";
// Differs from CiiFacture in its <n> value, so a result tells which of two streams was picked. It
// has no XML declaration and no final newline, so recognising an invoice cannot depend on either.
const QByteArray AutreCii = "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
                            "<n>2</n></rsm:CrossIndustryInvoice>";

// The payload is deflated if suite names a Flate filter and goes in raw otherwise. A test can thus
// declare a filter such as ASCIIHexDecode over plain bytes, or pass an empty suite for an
// unfiltered stream. With direct false the length is an indirect reference, and the reader has to
// look for endstream.
QByteArray Embarque(int n, const QByteArray& xml, const QByteArray& suite = " /Filter /FlateDecode", bool direct = true)
{
    return Flux(n, "/Type /EmbeddedFile /Subtype /text#2Fxml" + suite, suite.contains("Flate") ? Compresser(xml) : xml, direct);
}

} // namespace

TEST(FacturXProfils, NomsEtRelations)
{
    struct Cas {
        const char* Identifiant;
        const char* Profil;
        const char* Relation;
    };
    // The pairs are chosen against loose substring matching: "basic" is a prefix of "basicwl", and
    // the EXTENDED identifier ends with the MINIMUM one yet must stay EXTENDED. Case and
    // surrounding blanks do not count. An identifier outside Factur-X gives an empty profile, for
    // which the relation is still Alternative.
    const Cas cas[] = {
        {"urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basicwl", "BASIC WL", "Data"},
        {"urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic", "BASIC", "Alternative"},
        {"urn:factur-x.eu:1p0:minimum", "MINIMUM", "Data"},
        {"urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended#urn:factur-x.eu:1p0:minimum", "EXTENDED",
         "Alternative"},
        {" URN:CEN.EU:EN16931:2017 ", "EN 16931", "Alternative"},
        {"\turn:cen.eu:en16931:2017\n", "EN 16931", "Alternative"},
        {"urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0", "", "Alternative"},
        {"", "", "Alternative"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Identifiant);
        const QString p = ProfilFacturX(QString::fromLatin1(c.Identifiant));
        EXPECT_EQ(p, QString::fromLatin1(c.Profil));
        // The relation is asked of the profile just computed, not of the expected one, so the two
        // functions are checked as the chain a caller would run.
        EXPECT_EQ(RelationFacturX(p), QString::fromLatin1(c.Relation));
    }
    EXPECT_EQ(RelationFacturX(QStringLiteral("basic wl")), u"Data");
}

TEST(FacturXProfils, XmpDeLExtension)
{
    const QString x = XmpFacturX(QStringLiteral("EN 16931"));
    EXPECT_TRUE(x.contains(u"<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>"));
    EXPECT_TRUE(x.endsWith(u"</rdf:Description>"));
    const QStringList lignes = x.split(u'\n');
    // Asserted rather than expected, because the indexes below go up to 24 and would be out of
    // range on a shorter block.
    ASSERT_EQ(lignes.size(), 28);
    EXPECT_EQ(lignes[0], u"<rdf:Description rdf:about=\"\" xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">");
    EXPECT_TRUE(lignes[7].startsWith(u"  xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "));
    EXPECT_EQ(lignes[11], u"<pdfaSchema:prefix>fx</pdfaSchema:prefix>");
    EXPECT_EQ(lignes[24], u"<pdfaProperty:description>The conformance level of the embedded Factur-X data</pdfaProperty:description>"
                          "</rdf:li>");

    // Well-formed inside an rdf:RDF element, each property described once.
    const QByteArray paquet = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" + x.toUtf8() + "</rdf:RDF>";
    const auto racine = LireXml(paquet);
    // The search is by local name, without the pdfaProperty prefix. The list holds plain pointers
    // into the tree, so racine has to stay alive until their texts have been copied into n.
    const QList<TxNoeudXml*> noms = Descendants(racine.get(), u"name");
    QStringList n;
    for (TxNoeudXml* e : noms)
        n << e->Texte;
    EXPECT_EQ(n, (QStringList{QStringLiteral("DocumentFileName"), QStringLiteral("DocumentType"), QStringLiteral("Version"),
                              QStringLiteral("ConformanceLevel")}));
}

TEST(FacturXLecture, LongueursDeclarees)
{
    // -1 means that no usable direct length was found, which is distinct from a real length of 0.
    // "12 0 R" must not be read as 12, since it refers to object 12. 4294967296 is 2^32: it does
    // not fit an int32_t, and cut to 32 bits it would pass for 0.
    const std::pair<const char*, int32_t> cas[] = {
        {"<< /Type /EmbeddedFile /Length 812 >>", 812},
        {"<< /Length\r\n\t 7/Filter /FlateDecode >>", 7},
        {"<< /Length 12 0 R >>", -1},
        {"<< /Length 12   0 R >>", -1},
        {"<< /Length 4294967296 >>", -1},
        {"<< /Length /Autre >>", -1},
        {"<< /Filter /FlateDecode >>", -1},
        {"<< /Length 0 >>", 0},
    };
    for (const auto& [dico, attendu] : cas)
        EXPECT_EQ(LongueurDeclaree(QByteArrayView(dico)), attendu) << dico;
}

TEST(FacturXLecture, XmlJointSelonSesFlux)
{
    struct Cas {
        const char* Nom;
        QByteArray Pdf;
        QByteArray Attendu;
    };
    // Carries a perfectly readable invoice, so the case using it proves that the stream is skipped
    // for its image dictionary and not for its content.
    const QByteArray image = Flux(7, "/Type /XObject /Subtype /Image /Width 1 /Height 1", CiiFacture);
    // Three mebibytes of trailing spaces deflate to a few kilobytes. The output is then far larger
    // than the input, which defeats a buffer sized from the compressed length, and the spaces must
    // come back too.
    const QByteArray grande = CiiFacture + QByteArray(3 << 20, ' ');
    // An empty Attendu means that no invoice is returned. Three rules meet here: an embedded file
    // wins over a loose stream even when it comes later; among embedded files the first readable
    // invoice wins; and an unreadable stream does not end the search. Where the length is
    // indirect, a single line ending is dropped before endstream: in the CR LF case those two
    // bytes go, but the newline that ends CiiFacture itself stays.
    const QVector<Cas> cas = {
        {"grand XML très compressé", PdfDe({Embarque(5, grande)}), grande},
        {"fichier joint compressé", PdfDe({Embarque(5, CiiFacture)}), CiiFacture},
        {"longueur indirecte : jusqu'à endstream, sans le saut de ligne", PdfDe({Embarque(5, CiiFacture, " /Filter /FlateDecode", false)}), CiiFacture},
        {"non compressé, longueur indirecte", PdfDe({Embarque(5, CiiFacture, "", false)}), CiiFacture},
        {"CR LF avant endstream",
         PdfDe({"5 0 obj\n<< /Type /EmbeddedFile /Length 9 0 R >>\r\nstream\r\n" + CiiFacture + "\r\nendstream\r\nendobj\n"}), CiiFacture},
        {"prédicteur : rien", PdfDe({Embarque(5, CiiFacture, " /Filter /FlateDecode /DecodeParms << /Predictor 12 >>")}), {}},
        {"autre filtre : rien", PdfDe({Embarque(5, CiiFacture, " /Filter /ASCIIHexDecode")}), {}},
        {"flux illisible : passé", PdfDe({Flux(5, "/Type /EmbeddedFile /Filter /FlateDecode", "pas du zlib"), Embarque(6, AutreCii)}),
         AutreCii},
        {"deux factures jointes : la première", PdfDe({Embarque(5, CiiFacture), Embarque(6, AutreCii)}), CiiFacture},
        {"facture hors fichier joint : à défaut", PdfDe({Flux(5, "/Filter /FlateDecode", Compresser(AutreCii))}), AutreCii},
        {"le fichier joint passe devant", PdfDe({Flux(5, "", AutreCii), Embarque(6, CiiFacture)}), CiiFacture},
        {"image et flux d'objets passés", PdfDe({image, Flux(8, "/Type /ObjStm /N 1 /First 4", CiiFacture)}), {}},
        {"pas une facture", PdfDe({Embarque(5, "<html><body>Bonjour</body></html>")}), {}},
        {"sans endstream", QByteArray("%PDF-1.7\n5 0 obj\n<< /Length 3 0 R >>\nstream\n") + CiiFacture, {}},
        {"blanc avant %PDF-", " " + PdfDe({Embarque(5, CiiFacture)}), {}},
        {"sans obj : le dictionnaire depuis le troisième octet",
         "%PDF-1.7\n<< /Type /EmbeddedFile /Length " + QByteArray::number(CiiFacture.size()) + " >>\nstream\n" + CiiFacture + "\nendstream\n", CiiFacture},
        {"flux sans obj après une image : son dictionnaire commence après l'image",
         PdfDe({"5 0 obj\n<< /Subtype /Image /Length 3 >>\nstream\nabc\nendstream\n<< /Length 9 0 R >>\nstream\n" + CiiFacture
                + "\nendstream\nendobj\n"}),
         CiiFacture},
        {"UBL", PdfDe({Embarque(5, "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>")}),
         "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(XmlJointAuPdf(c.Pdf), c.Attendu) << c.Nom;
}

// Streams by the hundred thousand without any object: each dictionary is
// found without scanning the file back, and the invoice after them still is.
TEST(FacturXLecture, FluxSansObjetsParMilliers)
{
    // The loop adds 200,000 streams of 19 bytes, about 3.8 MB. Going back to the start of the file
    // for each one would read some 3.8 × 10^11 bytes, so a quadratic search shows up as a test
    // that hardly ends.
    QByteArray pdf = "%PDF-1.7\n";
    for (int i = 0; i < 200000; ++i)
        pdf += "stream\nx\nendstream\n";
    EXPECT_TRUE(XmlJointAuPdf(pdf).isEmpty());
    pdf += Embarque(5, CiiFacture);
    EXPECT_EQ(XmlJointAuPdf(pdf), CiiFacture);
}

// A 1 MiB stream that inflates to 1 GiB, an invoice at its head, stops at
// the cap and is passed over: the invoice after it is the one found.
TEST(FacturXLecture, BombeDeDecompressionPasseeAuPlafond)
{
    // Full flushes make every mebibyte of zeros the same compressed block.
    const QByteArray zeros(1 << 20, '\0');
    QByteArray bombe; // 1024 MiB of zeros in all
    // The invoice at the head makes the stream a real candidate: a reader that judged it by its
    // first bytes would return it. The macro stops this test if the helper fails, as bombe would
    // then be incomplete.
    ASSERT_NO_FATAL_FAILURE(BombeDeflate(CiiFacture, zeros, 1023, false, bombe));
    // The trailer the whole content has: the stream inflates to its end.
    uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(CiiFacture.constData()), uInt(CiiFacture.size()));
    const uLong adlerZeros = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    // adler32_combine derives the checksum of two joined pieces from their checksums and the
    // second one's length. 1024 cheap steps therefore replace a pass over a gibibyte that is never
    // held in memory.
    for (int i = 0; i < 1024; ++i)
        adler = adler32_combine(adler, adlerZeros, z_off_t(zeros.size()));
    // A zlib stream ends with its Adler-32, most significant byte first: i = 0 writes bits 24 to
    // 31 and i = 3 writes bits 0 to 7. With a matching checksum, the stream cannot be turned down
    // as corrupt, which leaves its size as the reason.
    for (int i = 0; i < 4; ++i)
        bombe[bombe.size() - 4 + i] = char((adler >> (24 - 8 * i)) & 0xFF);
    ASSERT_LT(bombe.size(), 2 << 20);

    const QByteArray pdf = PdfDe({Flux(5, "/Type /EmbeddedFile /Filter /FlateDecode", bombe), Embarque(6, AutreCii)});
    EXPECT_EQ(XmlJointAuPdf(pdf), AutreCii);
}

// A received Factur-X whose invoice did not come out whole: its stream cut
// with the file or in its data, inflating past the cap, or damaged inside:
// said as such, with the reader's kind, never as a PDF without an invoice;
// a file cut in another stream, or without any invoice, is no Factur-X.
TEST(FacturXLecture, FactureJointeAbimeeDiteCommeTelle)
{
    // The cap is a global shared with the other tests, so its value is kept here and put back
    // after each case.
    const qint64 plafond = PlafondFluxFacturX;
    // The notes are numbered so that the text does not collapse when deflated: the stream must
    // stay long enough to be cut in half and damaged in the middle, and must inflate well past the
    // cap of 1000.
    QByteArray grande;
    for (int i = 0; i < 400; ++i)
        grande += "<ram:IncludedNote><ram:Content>Note n° " + QByteArray::number(i) + "</ram:Content></ram:IncludedNote>";
    const QByteArray cii = QByteArray(CiiFacture).replace("<n>1</n>", "<n>1</n>" + grande);
    const QByteArray pdf = PdfDe({Objet(1, "<< /Type /Catalog >>"), Embarque(5, cii)});
    // Offset of the first data byte: the search starts at /EmbeddedFile to land on that object's
    // stream keyword, and 7 is the length of "stream\n". The cuts below are counted from here.
    const qsizetype donnees = pdf.indexOf("stream\n", pdf.indexOf("/EmbeddedFile")) + 7;
    const QByteArray compresse = Compresser(cii);
    // Forty bytes from the first third on are changed, since XOR with a non-zero value alters
    // every byte it touches. The head stays intact, so the stream can still be recognised as an
    // invoice, and the length still matches the dictionary.
    QByteArray abime = compresse;
    for (qsizetype i = abime.size() / 3; i < abime.size() / 3 + 40; ++i)
        abime[i] = char(abime[i] ^ 0x5A);
    const QByteArray image = Flux(7, "/Subtype /Image", QByteArray(5000, 'x'));
    struct Cas {
        const char* Nom;
        QByteArray Pdf;
        qint64 Plafond;
        TxEtatXmlJoint Etat;
        TxGenreFactureIllisible Genre;
    };
    // Each damage is paired with the state from ExtraireXmlJoint and the kind carried by the
    // exception, which must agree. The cut after 8 data bytes leaves almost nothing to inflate,
    // yet it still counts as a cut invoice. The last two cases have no invoice to lose and must
    // stay ejAbsent.
    const Cas cas[] = {
        {"coupé dans le flux de la facture", pdf.left(donnees + compresse.size() / 2), plafond, ejCoupe, gfJointCoupe},
        {"coupé juste après ses premiers octets", pdf.left(donnees + 8), plafond, ejCoupe, gfJointCoupe},
        {"trop grand une fois décompressé", pdf, 1000, ejTropGros, gfJointTropGros},
        {"abîmé dans ses données", PdfDe({Objet(1, "<< /Type /Catalog >>"), Flux(5, "/Type /EmbeddedFile /Filter /FlateDecode", abime)}),
         plafond, ejIllisible, gfJointIllisible},
        {"sans facture jointe", PdfDe({Objet(1, "<< /Type /Catalog >>")}), plafond, ejAbsent, gfSansXmlJoint},
        {"coupé dans une image", PdfDe({Objet(1, "<< /Type /Catalog >>"), image}).left(1000), plafond, ejAbsent, gfSansXmlJoint},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        PlafondFluxFacturX = c.Plafond;
        const TxXmlJoint j = ExtraireXmlJoint(c.Pdf);
        EXPECT_EQ(j.Etat, c.Etat);
        // Even where part of the invoice could be inflated, nothing is handed out: a caller cannot
        // mistake a fragment for the whole.
        EXPECT_TRUE(j.Xml.isEmpty());
        TxFacture lue;
        // Caught by hand because the kind held in the exception is compared, not just its message.
        // ADD_FAILURE is reached if the call returns normally.
        try {
            LireFactureElectronique(c.Pdf, lue);
            ADD_FAILURE() << "lue";
        } catch (const EFactureIllisible& e) {
            EXPECT_EQ(e.Genre, c.Genre) << e.Message().toStdString();
        }
        PlafondFluxFacturX = plafond;
    }
    // Same bytes as the case that was too big under a cap of 1000. They are accepted now because
    // the loop has restored the usual cap.
    const TxXmlJoint entier = ExtraireXmlJoint(pdf);
    EXPECT_EQ(entier.Etat, ejTrouve);
    EXPECT_EQ(entier.Xml, cii);
}

TEST(FacturXControle, MessagesDansLeurOrdre)
{
    const QString en16931 = QStringLiteral("EN 16931");
    TxFacturXFactice bon;
    bon.Xml = CiiFacture;
    EXPECT_EQ(ControlerFacturX(FacturXFactice(bon), CiiFacture, en16931), QStringList());

    // A single leading space is enough, and the answer is one message: the later checks are not
    // run on something that is not a PDF.
    EXPECT_EQ(ControlerFacturX(" " + FacturXFactice(bon), CiiFacture, en16931), QStringList{QStringLiteral("Le fichier n'est pas un PDF.")});
    EXPECT_EQ(ControlerFacturX("<rsm:CrossIndustryInvoice/>", CiiFacture, en16931),
              QStringList{QStringLiteral("Le fichier n'est pas un PDF.")});

    TxFacturXFactice v14 = bon;
    v14.Version = "%PDF-1.4";
    EXPECT_EQ(ControlerFacturX(FacturXFactice(v14), CiiFacture, en16931),
              QStringList{QStringLiteral("Le PDF n'est pas en version 1.7, celle du PDF/A-3.")});

    // The check looks for the metadata as plain text in the file. Compressing the packet hides it,
    // so the four metadata messages come together, in this order, while the attached XML raises
    // none.
    TxFacturXFactice compresse = bon;
    compresse.XmpCompresse = true;
    EXPECT_EQ(ControlerFacturX(FacturXFactice(compresse), CiiFacture, en16931),
              (QStringList{QStringLiteral("Le PDF ne se dit pas PDF/A-3 dans ses métadonnées."),
                           QStringLiteral("Les métadonnées du PDF ne disent pas Factur-X."),
                           QStringLiteral("Les métadonnées du PDF ne disent pas le niveau EN 16931 du XML."),
                           QStringLiteral("Le schéma d'extension de Factur-X manque aux métadonnées du PDF.")}));

    const QString octetPourOctet = QStringLiteral("Le XML joint au PDF n'est pas, octet pour octet, la facture contrôlée.");
    EXPECT_EQ(ControlerFacturX(FacturXFactice(bon), CiiFacture + "\n", en16931), QStringList{octetPourOctet});
    // Replaces the last letter of the closing tag and keeps the size. The appended newline above
    // changes the length, so together they show that neither a length test nor a comparison
    // ignoring the tail would do.
    QByteArray unOctet = CiiFacture;
    unOctet[unOctet.size() - 3] = 'X';
    EXPECT_EQ(ControlerFacturX(FacturXFactice(bon), unOctet, en16931), QStringList{octetPourOctet});

    // MINIMUM asks the relation Data: the file of Alternative fails it, and its level.
    EXPECT_EQ(ControlerFacturX(FacturXFactice(bon), CiiFacture, QStringLiteral("MINIMUM")),
              (QStringList{QStringLiteral("Le XML n'est pas joint avec la relation Data."),
                           QStringLiteral("Les métadonnées du PDF ne disent pas le niveau MINIMUM du XML.")}));
    // Changing Profil alone is enough for both the relation and the level to match, so the two
    // messages above came from the profile asked for and not from the file.
    TxFacturXFactice minimum = bon;
    minimum.Profil = QStringLiteral("MINIMUM");
    EXPECT_EQ(ControlerFacturX(FacturXFactice(minimum), CiiFacture, QStringLiteral("MINIMUM")), QStringList());

    // No invoice at all: said once, the byte comparison not made.
    EXPECT_EQ(ControlerFacturX(PdfDe({Objet(1, "<< /Type /Catalog >>")}, "%PDF-1.7"), CiiFacture, en16931).value(1),
              u"Le PDF ne porte pas de facture XML.");
}

TEST(FacturXLecture, FactureRecueDUnPdf)
{
    const TxFacture modele = FacturesTypes().value(0).second;
    const QByteArray cii = EcrireCII(modele);
    const QByteArray ubl = EcrireUBL(modele);
    // The container decides the reported syntax: CII or UBL, the answer is SyntaxeFacturX once
    // inside a PDF and something else when read bare. Ecarts then checks that the wrapping changed
    // nothing in the decoded invoice.
    for (const QByteArray& xml : {cii, ubl}) {
        TxFacturXFactice f;
        f.Xml = xml;
        TxFacture lue;
        EXPECT_EQ(LireFactureElectronique(FacturXFactice(f), lue), SyntaxeFacturX);
        TxFacture directe;
        EXPECT_NE(LireFactureElectronique(xml, directe), SyntaxeFacturX);
        EXPECT_EQ(Ecarts(lue, directe), QStringList());
    }

    TxFacture lue;
    EXPECT_EQ(Refus<EXmlLecture>([&] { LireFactureElectronique(PdfDe({Objet(1, "<< /Type /Catalog >>")}), lue); }),
              u"PDF sans facture XML jointe : ce n'est pas un Factur-X");
    // Anything before "%PDF-" is not a PDF: read as XML, and refused as such.
    const QString refus = Refus<EXmlLecture>([&] { LireFactureElectronique(" %PDF-1.7\n", lue); });
    EXPECT_TRUE(refus.startsWith(u"XML illisible")) << refus.toStdString();
}

TEST(FacturXEmpreinte, Sha256EnHexadecimal)
{
    // The standard SHA-256 test vector for "abc", which also fixes the lower-case digits. Empty
    // input must still give a full digest: 32 bytes, hence 64 digits.
    EXPECT_EQ(EmpreinteOctets("abc"), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(EmpreinteOctets({}).size(), 64);
}
