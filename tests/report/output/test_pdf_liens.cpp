/*
 * Checks how web addresses inside printed text become clickable PDF links. The first test runs the
 * detector and the URI encoder on bare strings. The other two build a document, write it through
 * the checked PDF helpers, split the bytes into numbered objects and look at the page and
 * annotation objects. These expectations depend on object numbering, so an extra object written
 * before the links shifts the numbers they look up.
 */
#include "report/output/PdfLiens.h"

#include "report/output/Mesure.h"
#include "report/output/Pdf.h"
#include "tests/report/output/OutilsPdf.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zov::report;
using namespace zov::test;

namespace {

// The addresses of a text as "address -> target", separated by " | ".
QString Trouvees(const QString& texte)
{
    QStringList r;
    for (const TxAdresseWeb& a : AdressesWeb(texte))
        r << texte.mid(a.Debut, a.Longueur) + QStringLiteral(" -> ") + a.Uri;
    // Without any address the list is empty and the join gives an empty string, which is what the
    // table's refused texts expect.
    return r.join(QStringLiteral(" | "));
}

} // namespace

TEST(PdfLiens, Detection)
{
    const struct {
        const char* Texte;
        const char* Adresses;
    } cas[] = {
        {"Voir www.exemple.fr.", "www.exemple.fr -> http://www.exemple.fr"},
        {"https://a.fr/x, puis http://b.fr?", "https://a.fr/x -> https://a.fr/x | http://b.fr -> http://b.fr"},
        {"«https://a.fr/devis»", "https://a.fr/devis -> https://a.fr/devis"},
        {"“www.a.fr/b”", "www.a.fr/b -> http://www.a.fr/b"},
        {"(voir https://fr.wikipedia.org/wiki/Moteur_(physique))",
         "https://fr.wikipedia.org/wiki/Moteur_(physique) -> https://fr.wikipedia.org/wiki/Moteur_(physique)"},
        {"[http://a.fr/x]", "http://a.fr/x -> http://a.fr/x"},
        {"www.exemple", ""},
        {"www.exemple/a.b", "www.exemple/a.b -> http://www.exemple/a.b"},
        {"xwww.exemple.fr", ""},
        {"nom@www.exemple.fr", ""},
        {"/http://a.fr _https://a.fr 2www.a.fr", ""},
        {"http://", ""},
        {"http://-a.fr", ""},
        {"HTTP://A.FR et WWW.B.FR", "HTTP://A.FR -> HTTP://A.FR | WWW.B.FR -> http://WWW.B.FR"},
        {"https://é.fr/été!", "https://é.fr/été -> https://%C3%A9.fr/%C3%A9t%C3%A9"},
        {"site:\u00A0www.a.fr\u00A0ici", "www.a.fr -> http://www.a.fr"},
        {"http://a.fr/\"b\" http://c.fr/<d>", "http://a.fr/ -> http://a.fr/ | http://c.fr/ -> http://c.fr/"},
        {"www.a.fr;www.b.fr", "www.a.fr;www.b.fr -> http://www.a.fr;www.b.fr"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Trouvees(QString::fromUtf8(c.Texte)), QString::fromUtf8(c.Adresses)) << c.Texte;
    }
    // Encoding works on UTF-8 bytes of whole characters: the euro sign gives three, and the emoji,
    // two UTF-16 units in a QString, must give the four bytes F0 9F 98 80 and not two separate
    // sequences.
    EXPECT_EQ(EncoderUri(QStringLiteral(u"a€\U0001F600b")), "a%E2%82%AC%F0%9F%98%80b");
}

TEST(PdfLiens, AnnotationsDesPages)
{
    // The standard fonts, as a workstation without any TrueType font writes them.
    const TxPosteSansPolices sansPolices;
    auto d = Document(3);
    TxPrimitive tourne = Texte(10, 40, "www.tourne.fr");
    tourne.Rotation = 90;
    TxPrimitive plein = Texte(10, 50, "https://plein.fr", Style("Arial", 0));
    plein.Rotation = 360;
    // Page one holds four addresses but expects three links: the text turned by 90 degrees gets
    // none, while a rotation of 360 counts as upright.
    d->Pages[0]->Primitives << Texte(10, 20, "Voir www.exemple.fr. ou https://b.fr/(x)") << tourne << plein;
    d->Pages[1]->Primitives << Texte(10, 20, "Aucun lien ici, http sans adresse");
    d->Pages[2]->Primitives << Texte(10, 20, QStringLiteral(u"http://é.fr/p") + MarqueNbPages);
    const QByteArray pdf = PdfVerifie(d.get());
    const QMap<int, QByteArray> o = Objets(pdf);
    // Pages 7, 9, 11; the font of the standard family is not embedded: links from 13.
    EXPECT_TRUE(o[7].contains(" /Contents 8 0 R /Annots [13 0 R 14 0 R 15 0 R] >>")) << o[7].constData();
    EXPECT_FALSE(o[9].contains("/Annots"));
    EXPECT_TRUE(o[11].contains(" /Contents 12 0 R /Annots [16 0 R] >>"));
    EXPECT_EQ(o.size(), 16);

    TxMesure m;
    const TxStyle arial;
    const double avant = m.LargeurTexte("Voir ", arial), largeur = m.LargeurTexte("www.exemple.fr", arial);
    const double k = PointsParMm, h = 297 * k;
    // The rectangle is in points from the bottom of a 297 mm page. It starts after the measured
    // width of "Voir ", space included, and reaches 12 points down from the text's top at 20 mm.
    // The full stop after the address stays outside.
    EXPECT_EQ(o[13], QStringLiteral("<< /Type /Annot /Subtype /Link /Rect [%1 %2 %3 %4] /Border [0 0 0] /F 4 /A << "
                                    "/Type /Action /S /URI /URI (http://www.exemple.fr) >> >>\n")
                         .arg(TexteNombre((10 + avant) * k), TexteNombre(h - 20 * k - 12),
                              TexteNombre((10 + avant + largeur) * k), TexteNombre(h - 20 * k))
                         .toLatin1());
    // Parentheses delimit a PDF string, so those of the address are escaped with a backslash.
    EXPECT_TRUE(o[14].contains("/URI (https://b.fr/\\(x\\))"));
    EXPECT_TRUE(o[15].contains("/URI (https://plein.fr)"));
    EXPECT_TRUE(o[16].contains("/URI (http://%C3%A9.fr/p3)")); // the page count is part of the text

    // An independent reading of the same link, made just where qpdf is installed; its JSON output
    // puts "u:" before text strings.
    if (OutilPresent("qpdf")) {
        const QJsonObject lien = ObjetsQpdf(pdf)["obj:13 0 R"].toObject()["value"].toObject();
        EXPECT_EQ(lien["/Subtype"].toString(), "/Link");
        EXPECT_EQ(lien["/A"].toObject()["/URI"].toString(), "u:http://www.exemple.fr");
        EXPECT_EQ(lien["/Rect"].toArray().size(), 4);
    }
}

TEST(PdfLiens, LiensDuPdfAApresLesJoints)
{
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, "www.exemple.fr");
    TxFichierJointPdf joint;
    joint.Nom = "factur-x.xml";
    joint.Octets = "<a/>";
    TxOptionsPdfA options;
    options.Joints << joint;
    // The link object comes after those of the embedded font and the attachment, so the page's
    // /Annots must point to 16, the last object.
    const QMap<int, QByteArray> o = Objets(PdfAVerifie(d.get(), options));
    // Font 9 to 13, attached file 14 and 15, the link 16.
    EXPECT_TRUE(o[7].contains("/Annots [16 0 R]"));
    EXPECT_TRUE(o[16].startsWith("<< /Type /Annot /Subtype /Link "));
    EXPECT_EQ(o.size(), 16);
}
