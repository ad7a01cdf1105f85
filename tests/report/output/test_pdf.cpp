/*
 * Writes small documents as PDF and compares the bytes with exact expected text: object numbers,
 * coordinates, cross-reference table, number and string forms. The structure cases build a
 * document, add primitives to its pages, pass it to PdfVerifie, then read the result through
 * Objets, which gives the objects by number, and Contenu, which gives a page's drawing operators.
 * Objects 1 to 6 come first, then two per page, then embedded fonts, so a new object in the writer
 * shifts the numbers expected here. The last cases write to disk and check that a refused writing
 * leaves the earlier file as it was.
 */
#include "report/output/Pdf.h"

#include "report/language/Valeur.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>

#include <sys/resource.h>

using namespace zov::report;
using namespace zov::test;

TEST(Pdf, StructureDUnePageSimple)
{
    // The standard fonts, as a workstation without any TrueType font writes them.
    const TxPosteSansPolices sansPolices;
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, "Total");
    const QByteArray pdf = PdfVerifie(d.get());

    EXPECT_TRUE(pdf.startsWith(QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")));
    EXPECT_TRUE(pdf.endsWith("%%EOF"));
    const QMap<int, QByteArray> objets = Objets(pdf);
    // Eight objects: catalogue, page tree, the four standard fonts as 3 to 6, then the page and
    // its contents.
    EXPECT_EQ(objets.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(objets[1], "<< /Type /Catalog /Pages 2 0 R >>\n");
    EXPECT_EQ(objets[2], "<< /Type /Pages /Kids [7 0 R] /Count 1 >>\n");
    EXPECT_EQ(objets[4], "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>\n");
    EXPECT_EQ(objets[7], "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] /Resources << /Font << /F1 3 "
                         "0 R /F2 4 0 R /F3 5 0 R /F4 6 0 R >> >> /Contents 8 0 R >>\n");
    // The content is Flate-compressed; qpdf reads it back.
    EXPECT_TRUE(objets[8].startsWith("<< /Length " + QByteArray::number(objets[8].indexOf("\nendstream\n") - objets[8].indexOf("stream\n") - 7)
                                     + " /Filter /FlateDecode >>\nstream\n"))
        << objets[8].left(60).constData();
    // Millimetres from the top left become points from the bottom left: x is 10 * 72 / 25.4 =
    // 28.346, and 20 mm down a page of 297 mm is 785.197. The baseline lies 8 points lower for
    // this 10 point font, hence 777.197.
    EXPECT_EQ(Contenu(pdf), "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (Total) Tj ET\n");

    // The table: every entry 20 bytes, startxref on the "x" of "xref".
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    const QByteArray fin = pdf.mid(xref);
    EXPECT_TRUE(fin.contains("trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF"));
    const QByteArray table = fin.mid(0, fin.indexOf("trailer"));
    const QList<QByteArray> lignes = table.split('\n');
    // The split gives the line "xref", the line "0 9", nine entries (the free entry 0 and objects
    // 1 to 8) and an empty piece after the last newline.
    ASSERT_EQ(lignes.size(), 2 + 9 + 1);
    EXPECT_EQ(lignes[1], "0 9");
    for (int i = 2; i < 11; ++i) {
        // The split removed the newline, so it is added back: readers find an entry by multiplying
        // its number by 20, and one byte more or less would shift those that follow.
        EXPECT_EQ(lignes[i].size() + 1, 20) << lignes[i].constData();
    }
    EXPECT_EQ(lignes[2], "0000000000 65535 f ");
    EXPECT_FALSE(pdf.contains("/Info"));
    EXPECT_FALSE(pdf.contains("/ID"));
}

// Every stream but the PDF/A metadata is Flate-compressed: page contents,
// embedded fonts and their Unicode maps, profile, attachments, images.
TEST(Pdf, FluxCompresses)
{
    // Forty lines of text and forty strokes per page give the compression enough repetition for
    // the size comparison at the end to hold.
    auto d = Document(2);
    const TxStyle liberation = Style(QStringLiteral("Liberation Sans"));
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 40; ++i)
            d->Pages[size_t(p)]->Primitives << Texte(10, 10 + 6 * i, QStringLiteral("Ligne %1 de la facture").arg(i), liberation)
                                            << Trait(10, 12 + 6 * i, 190, 12 + 6 * i);
    TxOptionsPdfA options;
    options.Titre = QStringLiteral("Facture");
    for (const QByteArray& pdf : {PdfVerifie(d.get()), PdfAVerifie(d.get(), options)}) {
        int flux = 0;
        for (const QByteArray& objet : Objets(pdf)) {
            const qsizetype s = objet.indexOf("\nstream\n");
            if (s < 0)
                continue;
            ++flux;
            const QByteArray dico = objet.left(s);
            if (dico.contains("/Type /Metadata")) {
                EXPECT_FALSE(dico.contains("/Filter")) << dico.constData();
                continue;
            }
            EXPECT_TRUE(dico.contains("/Filter /FlateDecode") || dico.contains("/Filter /DCTDecode")) << dico.constData();
        }
        // Guards against a loop that met no stream: two page contents, the font and its Unicode
        // map already make four.
        EXPECT_GE(flux, 4);
        EXPECT_TRUE(Contenu(pdf, 1).contains(" Tj"));
        // Read through qpdf, the contents are whole again and larger than written.
        EXPECT_GT(Qdf(pdf).size(), pdf.size());
    }
}

TEST(Pdf, PagesEtPremierePoliceIncorporee)
{
    auto d = Document(3);
    d->LargeurPage = 100;
    d->HauteurPage = 50;
    d->Pages[1]->Primitives << Texte(10, 20, "DejaVu", Style("DejaVu Sans"));
    const QByteArray pdf = PdfVerifie(d.get());
    const QMap<int, QByteArray> objets = Objets(pdf);
    EXPECT_EQ(objets[2], "<< /Type /Pages /Kids [7 0 R 9 0 R 11 0 R] /Count 3 >>\n");
    EXPECT_TRUE(objets[13].startsWith("<< /Type /Font /Subtype /Type0 /BaseFont /ZOVAAA+DejaVuSans "));
    // Twelve objects up to the contents of the third page, then five for the one embedded font, of
    // which 13 is the entry the pages refer to.
    EXPECT_EQ(objets.size(), 12 + 5);
    // Every page lists the fonts of the document, the standard ones only when
    // a text needs them; its size is the document's.
    for (int page : {7, 9, 11}) {
        EXPECT_TRUE(objets[page].contains("/MediaBox [0 0 283.465 141.732] /Resources << /Font << /R1 13 0 R >> >>"))
            << objets[page].constData();
    }
}

TEST(Pdf, Nombres)
{
    // Three decimals at most, halves rounded away from zero, trailing zeros dropped. A value that
    // rounds to nothing is "0" without a sign, NaN is also "0", and a large value has no exponent,
    // which PDF number syntax does not allow.
    const struct {
        double Valeur;
        const char* Texte;
    } cas[] = {
        {12.3456, "12.346"}, {5, "5"},         {-0.0001, "0"},       {-0.5, "-0.5"},
        {0.0005, "0.001"},   {-0.0005, "-0.001"}, {1234567.8, "1234567.8"}, {841.8897637795, "841.89"},
        {0.1 + 0.2, "0.3"},  {std::numeric_limits<double>::quiet_NaN(), "0"}, {1e17, "100000000000000000"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(TexteNombre(c.Valeur), QLatin1String(c.Texte)) << c.Valeur;
    }

    // True gives the fill operator rg, false the stroke operator RG. Each component is divided by
    // 255: 0x80 is 128 / 255 = 0.502.
    EXPECT_EQ(OperateurCouleur(0xFF8000, true), "1 0.502 0 rg");
    EXPECT_EQ(OperateurCouleur(0, false), "0 0 0 RG");
    EXPECT_EQ(OperateurCouleur(0x0000FF, false), "0 0 1 RG");
}

TEST(Pdf, Chaines)
{
    EXPECT_EQ(EchapperChaine(QStringLiteral("a\\(b))")), QStringLiteral("a\\\\\\(b\\)\\)"));
    // The text form is UTF-16 big-endian after the mark FEFF, so a character beyond the basic
    // plane takes two units: U+1F600 becomes D83D DE00.
    EXPECT_EQ(ChaineHexa(QStringLiteral(u"é€\U0001F600")), QStringLiteral("<FEFF00E920ACD83DDE00>"));
    EXPECT_EQ(ChaineHexa(QString()), QStringLiteral("<FEFF>"));
    // The code page's own table: no close mapping, one "?" per character.
    EXPECT_EQ(EnWindows1252(QStringLiteral(u"é€Œ\u0081Ā\U0001F600\n\tA")),
              QByteArray("\xE9\x80\x8C???\n\tA"));
}

TEST(Pdf, RefusEtSequence)
{
    EXPECT_EQ(Refus<ExReport>([] { PdfEnOctets(nullptr, {}); }), "PDF : aucun document");
    EXPECT_EQ(Refus<ExReport>([] { PdfAEnOctets(nullptr, {}, {}); }), "PDF : aucun document");
    auto vide = Document(0);
    EXPECT_EQ(Refus<ExReport>([&] { PdfEnOctets(vide.get(), {}); }), "PDF : le document n'a aucune page");
    auto d = Document(1);
    TxEcrivainPdf ecrivain(d.get(), {});
    EXPECT_FALSE(ecrivain.Produire().isEmpty());
    // A writer serves for one output: the second call starts again at object 1, which is no longer
    // next in the sequence.
    EXPECT_EQ(Refus<ExReport>([&] { ecrivain.Produire(); }), "PDF : objet 1 écrit hors séquence");
}

TEST(Pdf, FichierRemplaceSansEtatIntermediaire)
{
    QTemporaryDir dossier;
    const QString fichier = Poser(dossier, "facture.pdf", "ancien");
    auto vide = Document(0);
    // The empty document is refused before the existing file is touched, as the reading below
    // shows.
    EXPECT_EQ(Refus<ExReport>([&] { EcrirePdf(vide.get(), fichier, {}); }), "PDF : le document n'a aucune page");
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ancien");
    f.close();

    auto d = Document(2);
    d->Pages[1]->Primitives << Texte(10, 20, "Deux");
    EcrirePdf(d.get(), fichier, {});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Holds only because two writings of the same document give the same bytes: a plain PDF
    // carries no date or identifier.
    EXPECT_EQ(f.readAll(), PdfEnOctets(d.get(), {}));
    f.close();
    // Nothing but the file remains: the temporary one was renamed over it.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"facture.pdf"});

    const QString ailleurs = dossier.filePath("absent/facture.pdf");
    EXPECT_TRUE(Refus<ExReport>([&] { EcrirePdf(d.get(), ailleurs, {}); })
                    .startsWith(QStringLiteral("PDF : le fichier « %1 » ne peut pas être écrit").arg(ailleurs)));
    EXPECT_FALSE(QFile::exists(ailleurs));
}

// A disk that takes only part of the file (a size limit stands for it): the
// write is refused and the previous file stays whole.
TEST(Pdf, EcritureCourteRefusee)
{
    QTemporaryDir dossier;
    const QString fichier = Poser(dossier, "facture.pdf", "ancien");
    auto d = Document(3);
    for (int i = 0; i < 3; ++i)
        d->Pages[i]->Primitives << Texte(10, 20, "Total");
    // The file must exceed the limit of 500 bytes set below, otherwise the writing would succeed
    // and the case would prove nothing.
    ASSERT_GT(PdfEnOctets(d.get(), {}).size(), 1000);

    // By default SIGXFSZ ends the process when a file passes the limit; once ignored, the write
    // call fails with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit ancienne{};
    getrlimit(RLIMIT_FSIZE, &ancienne);
    rlimit petite = ancienne;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    petite.rlim_cur = 500;
    setrlimit(RLIMIT_FSIZE, &petite);
    const QString refus = Refus<ExReport>([&] { EcrirePdf(d.get(), fichier, {}); });
    // Restored before the first check, since the limit applies to every file this process writes,
    // a test report included.
    setrlimit(RLIMIT_FSIZE, &ancienne);

    EXPECT_TRUE(refus.startsWith(QStringLiteral("PDF : le fichier « %1 » ne peut pas être écrit").arg(fichier)))
        << refus.toStdString();
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ancien");
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"facture.pdf"});
}
