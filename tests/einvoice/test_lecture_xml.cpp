/*
 * Feeds literal XML bytes to LireXml and checks the element tree, the exact error texts with their
 * line numbers, the encodings, and the limits on depth and size. Failures come in two kinds:
 * EXmlLecture, whose text Echec hands back for comparison, and other Exception types, which
 * EchecHorsLecture accepts. Looking up elements changes the tree, since Valeur and EnfantsNommes
 * mark what they reach as read, so the order of calls counts wherever NonLus is checked. The size
 * ceiling is a global, changed by one test and put back at its end.
 */
#include "einvoice/LectureXml.h"

#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

QString Echec(const QByteArray& xml)
{
    return zov::test::Refus<EXmlLecture>([&] { LireXml(xml); });
}

// Raises, but not as a reading error of the document.
bool EchecHorsLecture(const QByteArray& xml)
{
    try {
        LireXml(xml);
    } catch (const EXmlLecture&) {
        // Handlers are tried in order, so a reading error stops here and gives false instead of
        // reaching the general handler below.
        return false;
    } catch (const Exception& e) {
        return !e.Message().isEmpty();
    }
    // A document that is read without any exception also counts as a failure of the expectation.
    return false;
}

} // namespace

TEST(LectureXml, DocumentsMalFormes)
{
    struct Cas {
        const char* Xml;
        const char* Message;
    };
    const Cas cas[] = {
        {"", "ligne 1 : aucun élément"},
        {" <!-- seul --> <?pi?>\n", "ligne 2 : aucun élément"},
        {"<!DOCTYPE facture [<!ENTITY x \"y\">]><facture/>", "ligne 1 : une DTD n'est pas admise dans une facture"},
        {"<?xml version=\"1.0\"?>\n<!ELEMENT a ANY>", "ligne 2 : une DTD n'est pas admise dans une facture"},
        {"<a>&nbsp;</a>", "ligne 1 : entité inconnue &nbsp; (aucune DTD n'est admise)"},
        {"<a b='&eacute;'/>", "ligne 1 : entité inconnue &eacute; (aucune DTD n'est admise)"},
        {"texte", "ligne 1 : « < » attendu"},
        {"< a/>", "ligne 1 : nom attendu"},
        {"<a", "ligne 1 : élément non terminé"},
        {"<a b></a>", "ligne 1 : « = » attendu"},
        {"<a b=c></a>", "ligne 1 : valeur d'attribut attendue"},
        {"<a b='c></a>", "ligne 1 : attribut non terminé"},
        {"<a><!-- jamais fermé </a>", "ligne 1 : « --> » jamais trouvé"},
        {"<a><?pi </a>", "ligne 1 : « ?> » jamais trouvé"},
        {"<a><![CDATA[x</a>", "ligne 1 : « ]]> » jamais trouvé"},
        {"<a><!ENTITY x 'y'></a>", "ligne 1 : déclaration interdite dans un document de facture"},
        {"<a>\n<b>\n", "ligne 3 : </b> attendu"},
        {"<a><b></c></a>", "ligne 1 : </b> attendu"},
        {"<r:a xmlns:r='u' xmlns:s='u'></s:a>", "ligne 1 : </r:a> attendu"},
        {"<a></a", "ligne 1 : « > » attendu"},
        {"<a>\n</b\n>", "ligne 3 : </a> attendu"}, // the position is the line feed: the line after it
        {"<a>&amp</a>", "ligne 1 : entité non terminée"},
        {"<a>\n\n x &#xZZ;</a>", "ligne 3 : référence numérique invalide"},
        {"<a>&#99999999999;</a>", "ligne 1 : référence numérique invalide"},
        {"<a>&#;</a>", "ligne 1 : référence numérique invalide"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Xml);
        // The table omits the prefix shared by its messages, so it is added here and the whole
        // text is compared.
        EXPECT_EQ(Echec(QByteArray(c.Xml)), QStringLiteral("XML illisible, ") + QString::fromUtf8(c.Message));
    }
}

TEST(LectureXml, ErreursHorsLecture)
{
    EXPECT_TRUE(EchecHorsLecture("<?xml version=\"1.0\" encoding=\"koi8-r\"?><a/>"));
    EXPECT_TRUE(EchecHorsLecture("<?xml version=\"1.0\" encoding=\"utf-16\"?><a/>"));
    // These references are well-formed numbers that name no character: 0x110000 is one past the
    // last Unicode code point and 0xD800 is a surrogate. Text that is no number, such as &#xZZ;,
    // is a reading error instead.
    EXPECT_TRUE(EchecHorsLecture("<a>&#x110000;</a>"));
    EXPECT_TRUE(EchecHorsLecture("<a>&#xD800;</a>"));
    EXPECT_TRUE(EchecHorsLecture("<a b='&#-1;'/>"));
}

TEST(LectureXml, PrologueEtFinDuDocument)
{
    // A byte order mark, comments and processing instructions may precede the root, and whatever
    // follows its closing tag is ignored, even when it is not XML.
    const auto r = LireXml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<?pi x?>\n"
                           "<a>t1<b/><!-- c -->t2<?p?><![CDATA[<&amp;>]]>&lt;&#x20AC;&#128512;</a> pas du XML <<<");
    EXPECT_EQ(r->Nom, u"a");
    // Text on both sides of the child is joined. Inside CDATA &amp; stays as typed, while outside
    // it references are decoded; 128512 lies beyond 16 bits and takes two QChar.
    EXPECT_EQ(r->Texte, QString::fromUtf8("t1t2<&amp;><€😀"));
    ASSERT_EQ(r->Enfants().size(), 1u);
    EXPECT_TRUE(r->Enfants()[0]->Texte.isEmpty());
    EXPECT_TRUE(r->Enfants()[0]->Enfants().empty());
    EXPECT_EQ(r->Enfants()[0]->Parent, r.get());
    EXPECT_FALSE(r->Parent);
    // A reference to zero is accepted and yields a string of one null character, not an empty
    // string.
    EXPECT_EQ(LireXml("<a>&#0;</a>")->Texte, QString(QChar(0)));
}

TEST(LectureXml, AttributsEtEspacesDeNoms)
{
    // The root packs several tolerances: no space between two attributes, a repeated attribute,
    // and a raw line feed and < inside a value.
    const auto r = LireXml("<r:a xmlns:r=\"urn:r\" xmlns=\"urn:def\" xmlns:xsi=\"urn:xsi\" xsi:schemaLocation=\"urn:r x.xsd\""
                           " b='1'b='2' c=\"x &amp; &quot;y&quot;\n<\">"
                           "<r:b xmlns:s=\"urn:s\"><s:c/></r:b><s:c/><d/><r:e xmlns:r=\"urn:autre\"/><R:f/></r:a>");
    EXPECT_EQ(r->Prefixe, u"r");
    EXPECT_EQ(r->EspaceNoms, u"urn:r");
    // Attributes are looked up by local name, without the xsi prefix.
    EXPECT_EQ(r->Attribut(u"schemaLocation"), u"urn:r x.xsd");
    // When an attribute is repeated the first value wins.
    EXPECT_EQ(r->Attribut(u"b"), u"1");
    EXPECT_EQ(r->Attribut(u"c"), u"x & \"y\"\n<");
    // A namespace declaration is not offered as an attribute; the answer is the same empty string
    // as for an absent one.
    EXPECT_TRUE(r->Attribut(u"xmlns").isEmpty());
    EXPECT_TRUE(r->Attribut(u"absent").isEmpty());
    const auto& e = r->Enfants();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0]->Enfants()[0]->EspaceNoms, u"urn:s");
    EXPECT_TRUE(e[1]->EspaceNoms.isEmpty()); // s is declared on a sibling only
    EXPECT_EQ(e[2]->EspaceNoms, u"urn:def");
    EXPECT_EQ(e[3]->EspaceNoms, u"urn:autre"); // its own declaration applies to itself
    // Prefixes are case-sensitive, and an undeclared one gives no namespace rather than the
    // default urn:def.
    EXPECT_TRUE(e[4]->EspaceNoms.isEmpty());
    EXPECT_FALSE(r->Enfant(u"D"));
    EXPECT_TRUE(r->Enfant(u"d"));
}

TEST(LectureXml, MarquesDeLectureEtNonLus)
{
    const QString long70 = QString(70, u'x');
    const auto r = LireXml(QStringLiteral("<a><b><c> valeur </c><d/></b><e>  %1  </e><f> </f><b/></a>").arg(long70).toUtf8());
    // The value comes back trimmed, and each element on the path is marked as read, but not the
    // sibling d.
    EXPECT_EQ(r->Valeur({u"b", u"c"}), u"valeur");
    EXPECT_TRUE(r->Enfants()[0]->Lu);
    EXPECT_TRUE(r->Enfants()[0]->Enfants()[0]->Lu);
    // Entries follow document order. Text is trimmed and cut to 60 of its 70 characters, and blank
    // text adds no "= ". The final a/b is the second b, which Valeur did not reach.
    EXPECT_EQ(r->NonLus(), QStringList({QStringLiteral("a/b/d"), QStringLiteral("a/e = ") + QString(60, u'x'),
                                        QStringLiteral("a/f"), QStringLiteral("a/b")}));
    EXPECT_TRUE(r->Valeur({u"b", u"absent"}).isEmpty());
    EXPECT_EQ(r->Chemin({}), r.get());
    // Marks each element it returns, so the second b leaves the list checked next.
    EXPECT_EQ(r->EnfantsNommes(u"b").size(), 2);
    EXPECT_EQ(r->NonLus(), QStringList({QStringLiteral("a/b/d"), QStringLiteral("a/e = ") + QString(60, u'x'), QStringLiteral("a/f")}));
}

TEST(LectureXml, Encodages)
{
    struct Cas {
        QByteArray Xml;
        const char* Texte;
    };
    // Byte A4 tells the two Latin tables apart: ¤ in ISO-8859-1, € in ISO-8859-15. Windows-1252
    // has € at 80 instead.
    const Cas cas[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9\xA4</a>", "é¤"},
        {"<?xml version='1.0' encoding='latin1'?><a>\xE9</a>", "é"},
        {"<?xml version=\"1.0\" encoding=\"iso-8859-15\"?><a>\xA4\xBD</a>", "€œ"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80\x9C</a>", "€œ"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>", "é"},
        {"<?xml version=\"1.0\" encoding=\"utf8\"?><a>\xC3\xA9</a>", "é"},
        {"<a>\xC3\xA9</a>", "é"},
        // Not a declaration: read as UTF-8.
        {" <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>", "é"},
        {"<?xml version=\"1.0\" encoding = \"ISO-8859-1\"?><a>\xC3\xA9</a>", "é"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Xml.toStdString());
        EXPECT_EQ(LireXml(c.Xml)->Texte, QString::fromUtf8(c.Texte));
    }
}

TEST(LectureXml, ImbricationBornee)
{
    // One tag per line makes element n open on line n, so the first one refused is on line
    // ProfondeurMaxXml + 1.
    QByteArray profond;
    for (int i = 0; i < 100000; ++i)
        profond += "<e>\n";
    EXPECT_EQ(Echec(profond), QStringLiteral("XML illisible, ligne %1 : plus de %2 niveaux d'éléments imbriqués")
                                  .arg(ProfondeurMaxXml + 1)
                                  .arg(ProfondeurMaxXml));
    QByteArray admis;
    for (int i = 0; i < ProfondeurMaxXml; ++i)
        admis += "<e>";
    for (int i = 0; i < ProfondeurMaxXml; ++i)
        admis += "</e>";
    EXPECT_EQ(LireXml(admis)->Nom, u"e");
}

TEST(LectureXml, PlafondDeTaille)
{
    const qint64 avant = PlafondLectureXml;
    PlafondLectureXml = 20;
    // 3 + 14 + 4 = 21 bytes, one over the ceiling; with 13 characters the document has exactly 20
    // and is read.
    EXPECT_EQ(Echec(QByteArray("<a>") + QByteArray(14, 'x') + "</a>"), u"XML trop volumineux : 21 octets, au plus 20 admis");
    EXPECT_EQ(LireXml(QByteArray("<a>") + QByteArray(13, 'x') + "</a>")->Texte.size(), 13);
    PlafondLectureXml = avant;
}
