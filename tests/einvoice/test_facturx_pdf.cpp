// The Factur-X assembly: what it hands to the PDF/A writer (a fake writer
// that records the options and answers a file of the writer's layout), its
// refusals, the printing gateway's seam, then a validated invoice through
// the real writer, checked by ControlerFacturX, qpdf and poppler.
#include "einvoice/CII.h"
#include "einvoice/FacturX.h"
#include "einvoice/FacturXPdf.h"
#include "einvoice/Lecture.h"
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/Factures.h"
#include "tests/einvoice/PdfFactices.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Outils.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Follows an invoice XML through AssemblerFacturX, which works out the profile, fills the writer's
// options and calls a writer passed as a function. With the fake writer, the tests can read those
// options and count the calls; without a writer argument, the real one runs. The gateway test goes
// through a global hook that has to be installed first and is cleared afterwards. The last test
// takes an invoice from validation to a finished PDF, then has it judged by ControlerFacturX, by
// outside programs and by the reader.
const QString IdentifiantEn16931 = QStringLiteral("urn:cen.eu:en16931:2017");

// Filled by position: the four texts come out as the title, author, subject and creator options,
// and the options test checks them in that order. Swapping two of them here would make it fail.
report::TxIdentiteFacturX Identite()
{
    return {QStringLiteral("Facture FA-0001"), QStringLiteral("Garage Martin"), QStringLiteral("Facture du 10/03/2026"),
            QStringLiteral("ZovRivura")};
}

// Records what it was given and answers a small PDF shaped as the PDF/A
// writer writes: version 1.7, uncompressed XMP with the extra descriptions,
// a literal file name, the file in a Flate stream of direct length.
struct TxEcrivainFactice {
    int Appels = 0;
    // Not owned, and never dereferenced here: it is kept so that a test can compare the address
    // with that of the document it passed.
    const report::TxDocumentRendu* Document = nullptr;
    QString Dossier;
    report::TxOptionsPdfA Options;

    QByteArray operator()(const report::TxDocumentRendu* document, const QString& dossier, const report::TxOptionsPdfA& o)
    {
        ++Appels;
        Document = document;
        Dossier = dossier;
        Options = o;
        QVector<QByteArray> objets{Objet(1, "<< /Type /Catalog >>"),
                                   Flux(3, "/Type /Metadata /Subtype /XML", PaquetXmpFactice(o.XmpSupplementaire))};
        // Attachments take object numbers in pairs from 10, clear of objects 1 and 3. The first
        // gets 10 for its Filespec and 11 for its stream, which /EF refers to as "11 0 R"; a
        // second would get 12 and 13.
        int n = 10;
        for (const report::TxFichierJointPdf& j : o.Joints) {
            objets << Objet(n, "<< /Type /Filespec /F (" + j.Nom.toLatin1() + ") /Desc (" + j.Description.toLatin1()
                                   + ") /AFRelationship /" + j.Relation.toLatin1() + " /EF << /F " + QByteArray::number(n + 1)
                                   + " 0 R >> >>")
                   << Flux(n + 1, "/Type /EmbeddedFile /Subtype /" + j.TypeMime.toLatin1().replace("/", "#2F") + " /Filter /FlateDecode",
                           Compresser(j.Octets));
            n += 2;
        }
        return PdfDe(objets);
    }
};

TxEcrivainPdfA Ecrivain(TxEcrivainFactice& e)
{
    // Captured by reference, so that the calls are recorded in the test's own object and not in a
    // copy. That object must outlive the returned writer.
    return [&e](const report::TxDocumentRendu* d, const QString& dossier, const report::TxOptionsPdfA& o) { return e(d, dossier, o); };
}

// A root element with no content is enough: the assembler and the check need to recognise a CII,
// not a complete invoice.
const QByteArray CiiVide = "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>";

} // namespace

TEST(FacturXAssemblage, OptionsDonneesAuRedacteur)
{
    TxEcrivainFactice e;
    report::TxDocumentRendu document;
    const QByteArray pdf = AssemblerFacturX(&document, QStringLiteral("/modeles/images"), CiiVide,
                                            QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basicwl"),
                                            Identite(), Ecrivain(e));
    // Asserted first, since without a call the options below would be the default ones and the
    // failures would mislead.
    ASSERT_EQ(e.Appels, 1);
    EXPECT_EQ(e.Document, &document);
    EXPECT_EQ(e.Dossier, u"/modeles/images");
    const report::TxOptionsPdfA& o = e.Options;
    EXPECT_EQ(o.Titre, u"Facture FA-0001");
    EXPECT_EQ(o.Auteur, u"Garage Martin");
    EXPECT_EQ(o.Sujet, u"Facture du 10/03/2026");
    EXPECT_EQ(o.Createur, u"ZovRivura");
    // The assembler sets no date, neither here nor on the attachment below, and leaves that to the
    // writer.
    EXPECT_TRUE(o.Date.EstVide());
    EXPECT_EQ(o.XmpSupplementaire, XmpFacturX(QStringLiteral("BASIC WL")));
    ASSERT_EQ(o.Joints.size(), 1);
    const report::TxFichierJointPdf& j = o.Joints[0];
    EXPECT_EQ(j.Nom, u"factur-x.xml");
    EXPECT_EQ(j.TypeMime, u"text/xml");
    EXPECT_EQ(j.Relation, u"Data");
    EXPECT_EQ(j.Description, u"Factur-X");
    EXPECT_EQ(j.Octets, CiiVide);
    EXPECT_TRUE(j.Date.EstVide());
    // Closes the loop: what the assembler asked for, once laid out as a PDF, satisfies the check
    // for the same profile.
    EXPECT_EQ(ControlerFacturX(pdf, CiiVide, QStringLiteral("BASIC WL")), QStringList());

    // One byte of XML goes in unchanged.
    AssemblerFacturX(&document, {}, "<", IdentifiantEn16931, Identite(), Ecrivain(e));
    // Read again from e.Options, because the second call has replaced the attachment list and j
    // still refers to the old one. The lone "<" also shows that the XML is not parsed on the way.
    EXPECT_EQ(e.Options.Joints.value(0).Octets, QByteArray("<"));
    EXPECT_EQ(e.Options.Joints.value(0).Relation, u"Alternative");
}

TEST(FacturXAssemblage, RefusAvantLEcriture)
{
    TxEcrivainFactice e;
    report::TxDocumentRendu document;
    const QString xrechnung = QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
    // The profile is tested first.
    EXPECT_EQ(Refus<EFacturX>([&] { AssemblerFacturX(&document, {}, {}, xrechnung, Identite(), Ecrivain(e)); }),
              u"Le profil urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0 de la facture n'est pas un de "
              "ceux de Factur-X.");
    // Same empty XML as above with a valid profile, so the second refusal now shows.
    EXPECT_EQ(Refus<EFacturX>([&] { AssemblerFacturX(&document, {}, {}, IdentifiantEn16931, Identite(), Ecrivain(e)); }),
              u"Factur-X demande la facture en CII.");
    // Both refusals come before any writing: the fake writer was never reached.
    EXPECT_EQ(e.Appels, 0);
    // The writer's errors pass through.
    EXPECT_EQ(Refus<report::ExReport>([&] { AssemblerFacturX(nullptr, {}, CiiVide, IdentifiantEn16931, Identite()); }),
              u"PDF : aucun document");
}

TEST(FacturXAssemblage, CrochetDeLaPasserelle)
{
    // The hook is global, so it is emptied first to make the refusal independent of the tests run
    // before, and emptied again once the PDF is made.
    report::DefinirAssembleurFacturX({});
    const auto document = Document(1);
    EXPECT_FALSE(Refus<report::ExReport>([&] {
                     report::AssemblerPdfFacturX(document.get(), {}, CiiVide, IdentifiantEn16931, Identite());
                 }).isEmpty());
    InstallerAssembleurFacturX();
    EXPECT_TRUE(report::AssembleurFacturXInstalle());
    const QByteArray pdf = report::AssemblerPdfFacturX(document.get(), {}, CiiVide, IdentifiantEn16931, Identite());
    report::DefinirAssembleurFacturX({});
    EXPECT_EQ(ControlerFacturX(pdf, CiiVide, QStringLiteral("EN 16931")), QStringList());
}

// A validated invoice's CII in a Factur-X written by the real PDF/A writer.
class FacturXReelle : public DossierFe {};

TEST_F(FacturXReelle, FactureValideeVerifieeDehors)
{
    // pdfdetach and pdfinfo come with poppler. They read the file independently of this program,
    // so a mistake shared by its writer and its own check would still show.
    EXIGER_OUTIL("pdfdetach");
    EXIGER_OUTIL("pdfinfo");
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    p.Lignes = {Ligne(FPneu, 4, "89.90", "T20", "Pce"), Ligne(FMainOeuvre, 1.5, "55.00", "T20", "h")};
    const TxFePreparee r = Preparer(Valider(p));
    // Stops here if the invoice has errors, warnings set aside: a faulty invoice would make the
    // failures further down hard to place.
    ASSERT_EQ(SansAvertissements(ControlerFacture(r.Facture)), QStringList());
    const QByteArray cii = EcrireCII(r.Facture);
    const QString profil = ProfilFacturX(r.Facture.Profil);
    ASSERT_EQ(profil, u"EN 16931");

    auto document = Document(1);
    document->Pages[0]->Primitives << Texte(20, 20, QStringLiteral("Facture ") + r.Piece.Numero, Style(QStringLiteral("Arial"), 14))
                                   << Texte(20, 30, QStringLiteral("Total TTC : 578,64 €"), Style(QStringLiteral("Arial")));
    // No writer is passed, unlike in the tests above, so the real PDF/A writer runs.
    const QByteArray pdf = AssemblerFacturX(document.get(), {}, cii, r.Facture.Profil, Identite());

    EXPECT_EQ(ControlerFacturX(pdf, cii, profil), QStringList());
    EXPECT_TRUE(pdf.startsWith("%PDF-1.7"));

    // Outside tools: the file is sound, its attachment is the XML, its metadata say PDF/A-3 and the level.
    QString sortie;
    EXPECT_EQ(VerifierQpdf(pdf, &sortie), 0) << sortie.toStdString();
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("facture.pdf"));
    {
        // The inner block closes the file, and so flushes it, before another process opens it by
        // path. Comparing the written size catches a partial write.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size());
    }
    const QString extrait = dossier.filePath(QStringLiteral("extrait.xml"));
    const TxSortieOutil detache = Lancer(QStringLiteral("pdfdetach"),
                                         {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), extrait, chemin});
    ASSERT_EQ(detache.Code, 0) << detache.Erreur.toStdString();
    // Compared byte for byte with the XML handed in, after it has been compressed by the writer
    // and extracted by a foreign tool.
    EXPECT_EQ(LireFichier(extrait), cii);
    const TxSortieOutil liste = Lancer(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), chemin});
    EXPECT_TRUE(liste.Sortie.contains("factur-x.xml")) << liste.Sortie.toStdString();
    const TxSortieOutil meta = Lancer(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), chemin});
    ASSERT_EQ(meta.Code, 0) << meta.Erreur.toStdString();
    EXPECT_TRUE(meta.Sortie.contains("<pdfaid:part>3</pdfaid:part>"));
    EXPECT_TRUE(meta.Sortie.contains("<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>"));

    // Read back as a received file: the same invoice, syntax Factur-X.
    TxFacture lue, directe;
    // The invoice is read from the PDF and again from the bare XML. Comparing the two readings
    // isolates what the PDF could have changed, whatever the CII reader itself does with a field.
    EXPECT_EQ(LireFactureElectronique(pdf, lue), SyntaxeFacturX);
    LireFactureElectronique(cii, directe);
    EXPECT_EQ(Ecarts(lue, directe), QStringList());
    // Ecarts would be satisfied by two readings that lost the same field, so the number is also
    // compared with that of the validated document.
    EXPECT_EQ(lue.Numero, r.Piece.Numero);
}
