/*
 * Checks the PDF/A-3 output: fixed object order, metadata, colour profile, attached files, dates
 * and identifier. Options and Joint build the input with a fixed date, PdfAVerifie writes the
 * document, and the bytes are compared object by object; external tools, where present, read the
 * same result independently. Dates depend on the TZ variable of the process, so the fixture sets
 * the zone before each case and puts it back afterwards. The smaller functions that prepare
 * attachments and format dates, names and keys are also called directly, which locates a fault
 * that the whole file would only show as a byte difference.
 */
#include "report/output/PdfA.h"

#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Outils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace zov;
using namespace zov::report;
using namespace zov::test;

namespace {

const QByteArray FactureXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice/>\n";

// The default content is one byte, so a case that only cares about names or relations still
// attaches a file that is not empty. The date is left unset, which makes the writer use the
// document's own.
TxFichierJointPdf Joint(const QString& nom, const QString& type = {}, const QString& relation = {},
                        const QString& description = {}, const QByteArray& octets = "x")
{
    TxFichierJointPdf j;
    j.Nom = nom;
    j.TypeMime = type;
    j.Relation = relation;
    j.Description = description;
    j.Octets = octets;
    return j;
}

TxOptionsPdfA Options(QVector<TxFichierJointPdf> joints = {})
{
    TxOptionsPdfA o;
    // A fixed date makes the whole output reproducible, the identifier included; without one the
    // writer takes the current time, as DateDuMoment checks.
    o.Date = DateHeure::Depuis(2025, 1, 14, 9, 30);
    o.Joints = std::move(joints);
    return o;
}

// Every key of a dictionary of qpdf's JSON, those of inner dictionaries included.
QStringList Cles(const QJsonObject& dico)
{
    QStringList r;
    for (auto it = dico.begin(); it != dico.end(); ++it) {
        r << it.key();
        if (it.value().isObject())
            r << Cles(it.value().toObject());
        // Dictionaries held directly in an array are searched too, but an array inside an array is
        // not entered.
        if (it.value().isArray())
            for (const QJsonValue& v : it.value().toArray())
                if (v.isObject())
                    r << Cles(v.toObject());
    }
    return r;
}

// The environment alone is not enough: tzset makes the C library take up the new zone at once
// instead of keeping the one it has already loaded.
void FuseauHoraire(const char* fuseau)
{
    qputenv("TZ", fuseau);
    tzset();
}

} // namespace

// Local dates are read in the French zone, as on the workshop's computers.
class PdfA : public ::testing::Test {
protected:
    // Read while the fixture is constructed, hence before SetUp overwrites the variable.
    QByteArray AncienFuseau = qgetenv("TZ");
    void SetUp() override { FuseauHoraire("Europe/Paris"); }
    void TearDown() override
    {
        // An unset variable and an empty one both read as empty here, and both end up unset.
        if (AncienFuseau.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", AncienFuseau);
        // Needed in both branches, so that later cases in the same process do not keep computing
        // in the Paris zone.
        tzset();
    }

    // One page with one text in Arial.
    std::unique_ptr<TxDocumentRendu> Facture()
    {
        auto d = Document(1);
        d->Pages[0]->Primitives << Texte(10, 20, "Facture");
        return d;
    }
};

TEST_F(PdfA, ExempleFacturX)
{
    // One text and one attachment give fifteen objects: 1 to 6 for catalogue, pages, metadata,
    // profile, information and output intent, 7 and 8 for the page, 9 to 13 for the font, 14 and
    // 15 for the attachment.
    auto d = Facture();
    const QByteArray pdf =
        PdfAVerifie(d.get(), Options({Joint("factur-x.xml", "text/xml", "data", "Factur-X", FactureXml)}));
    EXPECT_TRUE(pdf.startsWith(QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n")));
    const QMap<int, QByteArray> o = Objets(pdf);
    EXPECT_EQ(o.size(), 15);
    // The attachment is reached twice, by name through /EmbeddedFiles and as an associated file
    // through /AF; both must point to the same object 14.
    EXPECT_EQ(o[1], "<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R /OutputIntents [6 0 R] /Names << /EmbeddedFiles "
                    "<< /Names [(factur-x.xml) 14 0 R] >> >> /AF [14 0 R] >>\n");
    for (int n = 9; n <= 13; ++n) {
        EXPECT_TRUE(o[n].contains("/Type /Font") || o[n].contains("/Type /FontDescriptor") || o[n].contains("stream"))
            << n;
    }
    EXPECT_TRUE(o[9].startsWith("<< /Type /Font /Subtype /Type0 /BaseFont /ZOVAAA+LiberationSans "));
    // The relation was given as "data" in lower case and is written in its standard spelling. /F
    // and /UF lead to the same embedded stream.
    EXPECT_EQ(o[14], "<< /Type /Filespec /F (factur-x.xml) /UF " + ChaineHexa("factur-x.xml").toLatin1() + " /Desc "
                         + ChaineHexa("Factur-X").toLatin1()
                         + " /AFRelationship /Data /EF << /F 15 0 R /UF 15 0 R >> >>\n");
    // The slash of the type is escaped as #2F, because a bare one would start a new PDF name.
    // /Size counts the bytes before compression, and /ModDate falls back on the date of the
    // options since the attachment has none.
    EXPECT_TRUE(o[15].startsWith(QStringLiteral("<< /Type /EmbeddedFile /Subtype /text#2Fxml /Params << /Size %1 "
                                                "/ModDate (D:20250114093000+01'00') >> /Filter /FlateDecode /Length ")
                                     .arg(FactureXml.size())
                                     .toLatin1()));
    EXPECT_EQ(DonneesFlux(o[15]), FactureXml);
    EXPECT_EQ(o[5], "<< /Producer (Zov Report) /CreationDate (D:20250114093000+01'00') /ModDate "
                    "(D:20250114093000+01'00') >>\n");
    EXPECT_EQ(o[6], "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) "
                    "/RegistryName (http://www.color.org) /Info (sRGB IEC61966-2.1) /DestOutputProfile 4 0 R >>\n");

    if (OutilPresent("pdfdetach")) {
        QTemporaryDir dossier;
        const QString source = Poser(dossier, "facture.pdf", pdf);
        // Extracts the first attachment with a reader that shares no code with the writer, so an
        // error made alike in writing and in the helpers would still show.
        const TxSortieOutil r = Lancer("pdfdetach", {"-save", "1", "-o", dossier.filePath("sortie.xml"), source});
        EXPECT_EQ(r.Code, 0) << r.Erreur.toStdString();
        QFile f(dossier.filePath("sortie.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), FactureXml);
    }
}

TEST_F(PdfA, IdentifiantEtBande)
{
    auto d = Facture();
    const QByteArray pdf = PdfAVerifie(d.get(), Options());
    // Without an attachment there are 13 objects, and /Size counts entry 0 as well, hence 14.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(trailer\n<< /Size 14 /Root 1 0 R /Info 5 0 R /ID \[<([0-9A-F]{32})> <([0-9A-F]{32})>\] >>)")
            .match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), m.captured(2));
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    // The identifier is the MD5 of all bytes before the "x" of "xref". It cannot cover the
    // trailer, which contains it. Both halves are equal, as for a file that was never updated.
    EXPECT_EQ(m.captured(1).toLatin1(), QCryptographicHash::hash(pdf.left(xref), QCryptographicHash::Md5).toHex().toUpper());

    // The same writing gives the same identifier; another date another one.
    EXPECT_EQ(PdfAEnOctets(d.get(), {}, Options()), pdf);
    TxOptionsPdfA autre = Options();
    autre.Date = DateHeure::Depuis(2025, 1, 14, 9, 31);
    const QByteArray pdf2 = PdfAEnOctets(d.get(), {}, autre);
    // One minute more changes the dates in the information dictionary and in the metadata, both of
    // which lie in the hashed part.
    EXPECT_NE(pdf2.mid(pdf2.lastIndexOf("/ID [<")), pdf.mid(pdf.lastIndexOf("/ID [<")));
}

TEST_F(PdfA, MetadonneesXmp)
{
    auto d = Facture();
    TxOptionsPdfA o = Options();
    // The texts hold a non-ASCII sign, an ampersand and angle brackets, so that both encodings are
    // exercised: XML escapes in the metadata, UTF-16 in the information dictionary.
    o.Titre = QStringLiteral(u"Facture n° 42");
    o.Auteur = "Garage & Fils";
    o.Sujet = "Réparation <moteur>";
    o.Createur = "ZovRivura";
    // The extra block is inserted as it stands, without escaping, since it is already XML; only
    // the blanks around it are removed, as the expected text below shows.
    o.XmpSupplementaire = "\n  <rdf:Description rdf:about=\"\" xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:"
                          "invoice:1p0#\"><fx:DocumentType>INVOICE</fx:DocumentType></rdf:Description>\n ";
    const QByteArray pdf = PdfAVerifie(d.get(), o);
    const QMap<int, QByteArray> objets = Objets(pdf);
    const QByteArray xmp = DonneesFlux(objets[3]);
    // The metadata stream is left uncompressed, so /Length is the size of the XML itself and a
    // tool can find the packet by scanning the file.
    EXPECT_TRUE(objets[3].startsWith(QStringLiteral("<< /Type /Metadata /Subtype /XML /Length %1 >>\nstream\n")
                                         .arg(xmp.size())
                                         .toLatin1()));
    const QString attendu = QStringLiteral(
        u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        u"<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        u"<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        u"<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
        u"<pdfaid:part>3</pdfaid:part>\n"
        u"<pdfaid:conformance>B</pdfaid:conformance>\n"
        u"</rdf:Description>\n"
        u"<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        u"<dc:format>application/pdf</dc:format>\n"
        u"<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Facture n° 42</rdf:li></rdf:Alt></dc:title>\n"
        u"<dc:creator><rdf:Seq><rdf:li>Garage &amp; Fils</rdf:li></rdf:Seq></dc:creator>\n"
        u"<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Réparation &lt;moteur&gt;</rdf:li></rdf:Alt>"
        u"</dc:description>\n"
        u"</rdf:Description>\n"
        u"<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        u"<xmp:CreatorTool>ZovRivura</xmp:CreatorTool>\n"
        u"<xmp:CreateDate>2025-01-14T09:30:00+01:00</xmp:CreateDate>\n"
        u"<xmp:ModifyDate>2025-01-14T09:30:00+01:00</xmp:ModifyDate>\n"
        u"<xmp:MetadataDate>2025-01-14T09:30:00+01:00</xmp:MetadataDate>\n"
        u"</rdf:Description>\n"
        u"<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        u"<pdf:Producer>Zov Report</pdf:Producer>\n"
        u"</rdf:Description>\n"
        u"<rdf:Description rdf:about=\"\" xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">"
        u"<fx:DocumentType>INVOICE</fx:DocumentType></rdf:Description>\n"
        u"</rdf:RDF>\n"
        u"</x:xmpmeta>\n"
        u"<?xpacket end=\"w\"?>");
    EXPECT_EQ(QString::fromUtf8(xmp), attendu);
    // Title, author, subject, creator and dates must say the same here as in the metadata: PDF/A
    // requires the two to agree where both are present.
    EXPECT_EQ(objets[5], "<< /Title " + ChaineHexa(o.Titre).toLatin1() + " /Author " + ChaineHexa(o.Auteur).toLatin1()
                             + " /Subject " + ChaineHexa(o.Sujet).toLatin1() + " /Creator "
                             + ChaineHexa(o.Createur).toLatin1()
                             + " /Producer (Zov Report) /CreationDate (D:20250114093000+01'00') /ModDate "
                               "(D:20250114093000+01'00') >>\n");

    if (OutilPresent("xmllint")) {
        QTemporaryDir dossier;
        const TxSortieOutil r = Lancer("xmllint", {"--noout", Poser(dossier, "xmp.xml", xmp)});
        EXPECT_EQ(r.Code, 0) << r.Erreur.toStdString();
        // A warning leaves the exit code at 0, so the error output must be empty as well.
        EXPECT_TRUE(r.Erreur.isEmpty()) << r.Erreur.toStdString();
    }
    if (OutilPresent("pdfinfo")) {
        QByteArray erreur;
        const QString meta = Poppler("pdfinfo", {"-meta"}, pdf, &erreur);
        EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        EXPECT_TRUE(meta.contains("<pdfaid:part>3</pdfaid:part>"));
        const QString info = Poppler("pdfinfo", {"-isodates"}, pdf, &erreur);
        EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(u"Title:\\s+Facture n° 42\n"))));
        // The minutes of the offset are optional in the pattern because the tool may print +01 or
        // +01:00.
        EXPECT_TRUE(info.contains(QRegularExpression("CreationDate:\\s+2025-01-14T09:30:00\\+01(:00)?\n")))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("PDF version:\\s+1.7\n")));
    }
}

TEST_F(PdfA, SansInformationsFacultatives)
{
    auto d = Facture();
    const QByteArray pdf = PdfAVerifie(d.get(), Options());
    const QByteArray xmp = DonneesFlux(Objets(pdf)[3]);
    // An empty option drops its whole element; an empty title or creator element would be a
    // statement in itself.
    for (const char* absent : {"dc:title", "dc:creator", "dc:description", "xmp:CreatorTool"}) {
        EXPECT_FALSE(xmp.contains(absent)) << absent;
    }
    EXPECT_TRUE(xmp.contains("<dc:format>application/pdf</dc:format>\n</rdf:Description>"));
    // With no extra block, the last description is followed directly by the end of the RDF,
    // without a blank line.
    EXPECT_TRUE(xmp.contains("</rdf:Description>\n</rdf:RDF>"));
}

TEST_F(PdfA, ListeDeControle)
{
    auto d = Facture();
    d->Pages[0]->Primitives << Texte(10, 40, "Voir www.exemple.fr.");
    const QByteArray pdf = PdfAVerifie(d.get(), Options({Joint("factur-x.xml", "text/xml", "Data")}));

    // Colour profile: sRGB, three components, the ICC signature at byte 36.
    const QByteArray profil = Objets(pdf)[4];
    EXPECT_TRUE(profil.startsWith("<< /N 3 /Filter /FlateDecode /Length "));
    const QByteArray icc = DonneesFlux(profil);
    EXPECT_EQ(icc.mid(36, 4), "acsp");
    // Bytes 16 to 19 of an ICC header name the colour space, padded with a space to four letters.
    // It must agree with /N 3 in the stream dictionary.
    EXPECT_EQ(icc.mid(16, 4), "RGB ");
    EXPECT_EQ(icc, ProfilSrgb());

    if (OutilPresent("qpdf")) {
        const QJsonObject objets = ObjetsQpdf(pdf);
        int polices = 0;
        for (auto it = objets.begin(); it != objets.end(); ++it) {
            const QJsonObject o = it.value().toObject();
            // In qpdf's JSON a stream keeps its dictionary under "stream" and "dict", while
            // another object has it under "value". An object that is not a dictionary becomes an
            // empty one here and passes through the checks below.
            const QJsonObject dico =
                o.contains("stream") ? o["stream"].toObject()["dict"].toObject() : o["value"].toObject();
            // Encryption, scripts, automatic actions and soft masks are looked for at every depth
            // that Cles reaches, since an action may sit inside another dictionary.
            for (const char* interdit : {"/Encrypt", "/JavaScript", "/JS", "/SMask", "/AA", "/OpenAction"}) {
                EXPECT_FALSE(Cles(dico).contains(QLatin1String(interdit))) << it.key().toStdString() << " " << interdit;
            }
            const QString sorte = dico["/Subtype"].toString();
            if (sorte == "/CIDFontType2") {
                ++polices;
                // The identity map means that character codes are glyph numbers of the embedded
                // font, and PDF/A wants it written out.
                EXPECT_EQ(dico["/CIDToGIDMap"].toString(), "/Identity");
            }
            if (dico["/Type"].toString() == "/FontDescriptor") {
                EXPECT_TRUE(dico.contains("/FontFile2"));
            }
            if (dico["/Type"].toString() == "/Filespec") {
                EXPECT_EQ(dico["/AFRelationship"].toString(), "/Data");
                EXPECT_TRUE(dico.contains("/UF"));
            }
            if (dico["/Type"].toString() == "/EmbeddedFile") {
                EXPECT_TRUE(dico["/Params"].toObject().contains("/ModDate"));
            }
            if (sorte == "/Link") {
                // Flag value 4 is the print bit: an annotation of a PDF/A must be printed and must
                // not be hidden.
                EXPECT_EQ(dico["/F"].toInt(), 4);
            }
        }
        // Both texts share one font. The count also shows that the loop really met the objects it
        // is meant to check.
        EXPECT_EQ(polices, 1);
    }
    if (OutilPresent("pdffonts")) {
        // The first two lines are the column titles and their rule. On the others, the three yes
        // stand for embedded, subset and with a Unicode map.
        for (const QString& ligne : Poppler("pdffonts", {}, pdf).split(u'\n', Qt::SkipEmptyParts).mid(2))
            EXPECT_TRUE(ligne.simplified().contains("yes yes yes")) << ligne.toStdString();
    }
}

TEST_F(PdfA, FichiersJoints)
{
    auto d = Document(1);
    const QByteArray pdf = PdfAVerifie(
        d.get(), Options({Joint("b.xml"), Joint(" A.pdf ", "application/pdf"), Joint(QStringLiteral(u"é.txt"))}));
    const QMap<int, QByteArray> o = Objets(pdf);
    // The entries of a PDF name tree must be in ascending order, as readers search it by halves.
    // The name with an accent is written as UTF-16 and its first byte FE puts it after the ASCII
    // ones.
    EXPECT_TRUE(o[1].contains(" /Names << /EmbeddedFiles << /Names [(A.pdf) 9 0 R (b.xml) 11 0 R "
                              + ChaineHexa(QStringLiteral(u"é.txt")).toLatin1() + " 13 0 R] >> >> /AF [9 0 R 11 0 R 13 "
                              "0 R] >>"))
        << o[1].constData();
    EXPECT_TRUE(o[9].startsWith("<< /Type /Filespec /F (A.pdf) "));
    EXPECT_TRUE(o[10].startsWith("<< /Type /EmbeddedFile /Subtype /application#2Fpdf "));
    // An attachment given without a type is declared as plain bytes.
    EXPECT_TRUE(o[12].startsWith("<< /Type /EmbeddedFile /Subtype /application#2Foctet-stream "));
    // /F only holds ASCII, so the accented letter becomes an underscore, while /UF keeps the exact
    // name: 00E9 for é, then 002E 0074 0078 0074 for ".txt".
    EXPECT_TRUE(o[13].startsWith("<< /Type /Filespec /F (_.txt) /UF <FEFF00E9002E007400780074> /AFRelationship "
                                 "/Unspecified "));
    if (OutilPresent("pdfdetach")) {
        EXPECT_EQ(Poppler("pdfdetach", {"-list"}, pdf), QStringLiteral(u"3 embedded files\n1: A.pdf\n2: b.xml\n3: é.txt\n"));
    }
}

TEST_F(PdfA, FichiersJointsPrepares)
{
    const DateHeure date = DateHeure::Depuis(2025, 1, 14, 9, 30);
    TxFichierJointPdf date2024 = Joint("vieux.txt", " text/plain ", " supplement ");
    date2024.Date = DateHeure::Depuis(2024, 3, 1);
    // The second file comes out first because of the sort. Blanks around type and relation are
    // removed, the case of the relation is ignored, and only a missing date is replaced by the one
    // passed in.
    const QVector<TxFichierJointPdf> j = JointsPrepares({date2024, Joint("neuf.txt", "", "SOURCE")}, date);
    ASSERT_EQ(j.size(), 2);
    EXPECT_EQ(j[0].Nom, "neuf.txt");
    EXPECT_EQ(j[0].Relation, "Source");
    EXPECT_EQ(j[0].TypeMime, "application/octet-stream");
    EXPECT_EQ(j[0].Date, date);
    EXPECT_EQ(j[1].Relation, "Supplement");
    EXPECT_EQ(j[1].TypeMime, "text/plain");
    // A date without a time is midnight, and 1 March is still winter time in Paris, hence the
    // offset of one hour.
    EXPECT_EQ(DatePdf(j[1].Date), "D:20240301000000+01'00'");

    const struct {
        QVector<TxFichierJointPdf> Joints;
        const char* Message;
    } refus[] = {
        {{Joint(" \t")}, "PDF/A : un fichier joint n'a pas de nom"},
        {{Joint("Facture.xml"), Joint("facture.XML")}, "PDF/A : le fichier joint « facture.XML » est donné deux fois"},
        {{Joint("a.xml", "", "Annexe")},
         "PDF/A : relation « Annexe » inconnue pour le fichier joint « a.xml » (Source, Data, Alternative, Supplement "
         "ou Unspecified)"},
    };
    auto d = Document(1);
    for (const auto& r : refus) {
        // The same refusal must come from the preparation alone and from the full writing, which
        // shows that the writer goes through it.
        EXPECT_EQ(Refus<ExReport>([&] { JointsPrepares(r.Joints, date); }), QString::fromUtf8(r.Message));
        EXPECT_EQ(Refus<ExReport>([&] { PdfAEnOctets(d.get(), {}, Options(r.Joints)); }),
                  QString::fromUtf8(r.Message));
    }
}

TEST_F(PdfA, DatesEtNoms)
{
    const struct {
        const char* Fuseau;
        DateHeure Date;
        const char* Pdf;
        const char* Xmp;
    } cas[] = {
        {"Europe/Paris", DateHeure::Depuis(2025, 1, 14, 9, 30), "D:20250114093000+01'00'", "2025-01-14T09:30:00+01:00"},
        {"Europe/Paris", DateHeure::Depuis(2025, 7, 1, 9, 30, 5), "D:20250701093005+02'00'", "2025-07-01T09:30:05+02:00"},
        {"America/Sao_Paulo", DateHeure::Depuis(2025, 7, 1, 9, 30), "D:20250701093000-03'00'",
         "2025-07-01T09:30:00-03:00"},
        {"Asia/Kolkata", DateHeure::Depuis(2025, 7, 1, 9, 30), "D:20250701093000+05'30'", "2025-07-01T09:30:00+05:30"},
        {"UTC", DateHeure::Depuis(2025, 7, 1, 9, 30), "D:20250701093000+00'00'", "2025-07-01T09:30:00+00:00"},
    };
    for (const auto& c : cas) {
        FuseauHoraire(c.Fuseau);
        EXPECT_EQ(DatePdf(c.Date), QLatin1String(c.Pdf)) << c.Fuseau;
        EXPECT_EQ(DateXmp(c.Date), QLatin1String(c.Xmp)) << c.Fuseau;
    }
    // The loop ended in UTC, so the zone must be set again before the next check, which expects 60
    // minutes.
    FuseauHoraire("Europe/Paris");
    EXPECT_EQ(DecalageUtc(DateHeure::Depuis(2025, 1, 14)), 60);

    EXPECT_EQ(NomPdf("text/xml"), "/text#2Fxml");
    // Escapes work on UTF-8 bytes, so é gives two of them, C3 and A9. The number sign is escaped
    // too, because it introduces the escapes.
    EXPECT_EQ(NomPdf(QStringLiteral(u"a b#(é)")), "/a#20b#23#28#C3#A9#29");
    EXPECT_EQ(NomPdf(""), "/");
    EXPECT_EQ(EchapperXml("a&<>\"'"), "a&amp;&lt;&gt;&quot;&apos;");
    EXPECT_EQ(CleTriJoint("A.pdf"), "A.pdf");
    // The key holds the bytes that will be written, one per character: the mark FE FF, then 00 E9.
    // Sorting by it gives the order a PDF reader compares in.
    EXPECT_EQ(CleTriJoint(QStringLiteral(u"é")), QStringLiteral(u"\u00FE\u00FF\u0000\u00E9"));
    EXPECT_EQ(ChaineNomJoint("a(b).xml"), "(a\\(b\\).xml)");
}

TEST_F(PdfA, DateDuMoment)
{
    auto d = Facture();
    // Taken before the writing, so the date in the file can only be equal or later, apart from the
    // lost fraction of a second.
    const DateHeure avant = DateHeure::Maintenant();
    TxOptionsPdfA o;
    const QByteArray info = Objets(PdfAVerifie(d.get(), o))[5];
    // The searched text is 17 characters long, and the 14 digits after it run from the year to the
    // seconds. The offset is dropped, as both times are local to the same zone.
    const QString date = QString::fromLatin1(info.mid(info.indexOf("/CreationDate (D:") + 17, 14));
    const QDateTime lue = QDateTime::fromString(date, "yyyyMMddHHmmss");
    ASSERT_TRUE(lue.isValid()) << date.toStdString();
    // Five seconds leave room for a slow machine, as PdfAVerifie may do more than write.
    EXPECT_LE(std::abs(lue.secsTo(avant.VersDateHeure())), 5);
}
