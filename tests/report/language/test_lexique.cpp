/*
 * Checks the tokenizer of the report language, and the search for "?" parameters in SQL text.
 * Resume turns a token list into one line of text with line numbers, so whole scripts can be
 * compared with a string. DecouperEnJetons, a reused TxLexique and DecouperEnVues are three ways
 * into the tokenizer, and the tests hold them to the same rules on words, numbers, line ends and
 * errors.
 */
#include "report/language/Lexique.h"

#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>

using namespace zov::report;

namespace {

// Code units taken as they are: lone surrogates stay.
QString T(const char16_t* t) { return QString(reinterpret_cast<const QChar*>(t)); }

// Tokens written "texte@ligne", fin de ligne as "¶", the end as "$".
QString Resume(const QVector<TxJeton>& jetons)
{
    QStringList r;
    for (const TxJeton& j : jetons) {
        // The two end tokens get a sign of their own because DecrireJeton gives them several words
        // ("fin de ligne", "fin du script"), which would blur a summary separated by blanks.
        QString t = j.Sorte == jtFinLigne ? QStringLiteral("¶") : j.Sorte == jtFin ? QStringLiteral("$") : DecrireJeton(j);
        r << t + u'@' + QString::number(j.Ligne);
    }
    return r.join(u' ');
}

TEST(Lexique, Decoupage)
{
    const struct {
        const char16_t* Texte;
        const char* Attendu;
    } cas[] = {
        {u"", "$@1"},
        {u"a\r\nb", "a@1 ¶@1 b@2 ¶@2 $@2"},
        {u"a\n\n", "a@1 ¶@1 $@2"},
        {u"a\rb\n", "a@1 ¶@1 b@2 ¶@2 $@2"},
        {u"\n\n' note\n  rem suite\nx", "x@5 ¶@5 $@5"},
        {u"12.5.3", "12.5@1 .@1 3@1 ¶@1 $@1"},
        {u"1..5", "1@1 .@1 .@1 5@1 ¶@1 $@1"},
        {u".5 1.a", ".@1 5@1 1@1 .@1 a@1 ¶@1 $@1"},
        {u"2 × 3", "2@1 *@1 3@1 ¶@1 $@1"},
        {u"a<>b<=c>=d=<e", "a@1 <>@1 b@1 <=@1 c@1 >=@1 d@1 =@1 <@1 e@1 ¶@1 $@1"},
        {u"x : rem y", "x@1 :@1 ¶@1 $@1"},
        {u"x rem y", "x@1 rem@1 y@1 ¶@1 $@1"},
        {u"Remise = 1", "Remise@1 =@1 1@1 ¶@1 $@1"},
        {u"\"l'[a]\" & [Nom client]", "\"l'[a]\"@1 &@1 [Nom client]@1 ¶@1 $@1"},
        {u"_année_2\u00A0x", "_année_2@1 x@1 ¶@1 $@1"},
        {u"<Origine fichier\nb", "b@2 ¶@2 $@2"},
        {u"  <ÔRIGINE x\nb", "b@2 ¶@2 $@2"},
        {u"a <Origine", "a@1 <@1 Origine@1 ¶@1 $@1"},
        {u"<Originel", "<@1 Originel@1 ¶@1 $@1"},
        {u"f(a, b) % 2 ^ c @ d", "f@1 (@1 a@1 ,@1 b@1 )@1 %@1 2@1 ^@1 c@1 @@1 d@1 ¶@1 $@1"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Resume(DecouperEnJetons(T(c.Texte))), QString::fromUtf8(c.Attendu))
            << T(c.Texte).toStdString();
}

TEST(Lexique, SortesEtNombres)
{
    const auto j = DecouperEnJetons(QStringLiteral("x = 12.5 \"t\" [n] : ."));
    const TxSorteJeton sortes[] = {jtMot, jtOperateur, jtNombre, jtChaine, jtCrochet, jtSeparateur, jtPoint, jtFinLigne, jtFin};
    // The lengths must agree before the loop, which uses one index for both arrays.
    ASSERT_EQ(j.size(), qsizetype(std::size(sortes)));
    for (qsizetype i = 0; i < j.size(); ++i)
        EXPECT_EQ(j[i].Sorte, sortes[i]) << i;
    EXPECT_DOUBLE_EQ(j[2].Nombre, 12.5);
    EXPECT_EQ(j[3].Texte, QStringLiteral("t"));
    // A token that is not a number carries 0 in Nombre, not a leftover value.
    EXPECT_DOUBLE_EQ(j[0].Nombre, 0);
    // A long literal still reads.
    const QString long70 = QStringLiteral("1") + QString(69, u'0');
    // 1 followed by 69 zeros: 70 digits, far more than any 64-bit integer could gather.
    EXPECT_DOUBLE_EQ(DecouperEnJetons(long70)[0].Nombre, 1e69);
}

// Short literals take a quick path, long ones the library's: both give the
// correctly rounded value, bit for bit.
TEST(Lexique, NombresExacts)
{
    // The literals stand on both sides of the limits of the quick path: 15 digits and more, many
    // decimals, leading zeros. 9007199254740993 is 2^53 + 1, which no double can hold; correct
    // rounding goes to the even neighbour, 9007199254740992.
    for (const char* l : {"0.1", "0.3", "12.50", "007", "123456789012345", "999999999999999.9", "1234567890123456789",
                          "0.0000000000000000000001", "0.00000000000000000000001", "9007199254740993", "2.5"}) {
        double attendu = 0;
        // std::from_chars serves as the reference: it rounds correctly and does not depend on the
        // locale.
        std::from_chars(l, l + std::strlen(l), attendu);
        const auto j = DecouperEnJetons(QString::fromLatin1(l));
        ASSERT_EQ(j[0].Sorte, jtNombre) << l;
        // The bits are compared because EXPECT_DOUBLE_EQ would accept a neighbouring double, and
        // so hide an error in the last place.
        EXPECT_EQ(std::bit_cast<uint64_t>(j[0].Nombre), std::bit_cast<uint64_t>(attendu)) << l;
    }
}

TEST(Lexique, Erreurs)
{
    // An unclosed quote or bracket is reported on the line where it opens, and a line end does not
    // continue it: "[nom" followed by "]" on the next line is still unclosed. Digits from another
    // script are taken into the number and then refused, with the whole number quoted. A surrogate
    // pair is quoted as one character, and a lone surrogate as it stands.
    const struct {
        const char16_t* Texte;
        const char16_t* Message;
    } cas[] = {
        {u"a\nb\nx = \"abc\nd", u"Ligne 3 : guillemet fermant manquant"},
        {u"x = \"abc", u"Ligne 1 : guillemet fermant manquant"},
        {u"\n[nom", u"Ligne 2 : crochet fermant manquant"},
        {u"[nom\n]", u"Ligne 1 : crochet fermant manquant"},
        {u"a ! b", u"Ligne 1 : caractère inattendu \"!\""},
        {u"a ; b", u"Ligne 1 : caractère inattendu \";\""},
        {u"x = \u0663", u"Ligne 1 : nombre illisible : \u0663"},
        {u"x = 1\u06632 + 1", u"Ligne 1 : nombre illisible : 1\u06632"},
        {u"x = 12.\u06634", u"Ligne 1 : nombre illisible : 12.\u06634"},
        {u"a \U0001F600", u"Ligne 1 : caractère inattendu \"\U0001F600\""},
        {u"a \xD800 b", u"Ligne 1 : caractère inattendu \"\xD800\""},
        {u"\n\nb \xDC00", u"Ligne 3 : caractère inattendu \"\xDC00\""},
    };
    for (const auto& c : cas) {
        const QString texte = T(c.Texte);
        // The call sits in a lambda so that the exception is thrown inside the helper, which
        // returns its message for comparison.
        EXPECT_EQ(zov::test::Refus<ExReport>([&] { DecouperEnJetons(texte); }), T(c.Message))
            << texte.toStdString();
    }
    // NUL is a character like any other.
    const QString nul = QStringLiteral("a") + QChar(u'\0');
    EXPECT_EQ(zov::test::Refus<ExReport>([&] { DecouperEnJetons(nul); }),
              QStringLiteral("Ligne 1 : caractère inattendu \"") + QChar(u'\0') + u'"');
}

TEST(Lexique, EstMotEtDescription)
{
    // Five tokens: a word, a bracketed name, a string, the line end and the script end. All three
    // texts spell the same letters, so only the kind can separate them.
    const auto j = DecouperEnJetons(QStringLiteral("ARRÊTER [arreter] \"arreter\""));
    EXPECT_TRUE(EstMot(j[0], QStringLiteral("Arrêter")));
    EXPECT_TRUE(EstMot(j[0], QStringLiteral("arreter")));
    // The start of a word is not enough: the whole word must agree.
    EXPECT_FALSE(EstMot(j[0], QStringLiteral("Arret")));
    // A name in brackets or quotes is never a word of the language, which lets a script use a
    // keyword as a field name.
    EXPECT_FALSE(EstMot(j[1], QStringLiteral("arreter")));
    EXPECT_FALSE(EstMot(j[2], QStringLiteral("arreter")));
    EXPECT_EQ(DecrireJeton(j[3]), QStringLiteral("fin de ligne"));
    EXPECT_EQ(DecrireJeton(j[4]), QStringLiteral("fin du script"));
}

// One tokenizer for many texts answers as a fresh one, and its shared
// texts outlive the texts they were read from.
TEST(Lexique, DecoupeurReutilise)
{
    TxLexique lexique;
    QVector<TxJeton> jetons;
    // The last text is the shortest, so tokens left in the shared vector from the longer ones
    // before it would show in the size check.
    for (const char* t : {"Total = Total + Prix * 2 : Voir \"fin\"", "Si Prix > 2 alors Total = 0", "Prix"}) {
        {
            // This text dies at the closing brace, before the tokens are compared. A token that
            // only pointed into it would then read freed memory.
            const QString texte = QString::fromUtf8(t);
            lexique.Decouper(texte, jetons);
        }
        const QVector<TxJeton> frais = DecouperEnJetons(QString::fromUtf8(t));
        ASSERT_EQ(jetons.size(), frais.size()) << t;
        for (qsizetype i = 0; i < jetons.size(); ++i) {
            EXPECT_EQ(jetons[i].Sorte, frais[i].Sorte) << t;
            EXPECT_EQ(jetons[i].Texte, frais[i].Texte) << t;
            EXPECT_EQ(jetons[i].Ligne, frais[i].Ligne) << t;
        }
    }
}

// Asked for, each word is told as the parser's words are: case and accents
// ignored, never a bracketed name; signs carry their rank.
TEST(Lexique, MotsDuLangageEtRangsDesSignes)
{
    // Near misses sit beside the real words: "_Si" has one more sign in front, "Siι" ends with a
    // Greek letter, and "[Si]" is a name in brackets. None may be taken for "si".
    const struct {
        const char* Texte;
        TxSorteJeton Sorte;
        uint8_t Attendu; // Mot for a word or a bracketed name, Signe for an operator
    } Cas[] = {
        {"si", jtMot, miSi},
        {"SINON", jtMot, miSinon},
        {"LitPrécédent", jtMot, miLitPrecedent},
        {"litprecedent", jtMot, miLitPrecedent},
        {"arrêter", jtMot, miArreter},
        {"Comme", jtMot, miComme},
        {"SelectImprimante", jtMot, miSelectImprimante},
        {"Lignes", jtMot, miAucun},
        {"Affichage", jtMot, miAucun},
        {"x", jtMot, miAucun},
        {"_Si", jtMot, miAucun},
        {"Siι", jtMot, miAucun},
        {"[Si]", jtCrochet, miAucun},
        {"<>", jtOperateur, rsDifferent},
        {">=", jtOperateur, rsSuperieurEgal},
        {"<", jtOperateur, rsInferieur},
        {"×", jtOperateur, rsFois},
        {"^", jtOperateur, rsPuissance},
    };
    std::vector<TxJetonVue> vues;
    for (const auto& c : Cas) {
        const QString texte = QString::fromUtf8(c.Texte);
        DecouperEnVues(texte, vues, true);
        // One token for the text, then the line end and the script end. The count also proves that
        // the shared vector is refilled, not added to.
        ASSERT_EQ(vues.size(), 3u) << c.Texte;
        EXPECT_EQ(vues[0].Sorte, c.Sorte) << c.Texte;
        // A token uses one of two fields: Signe for an operator, Mot for the rest. Attendu is read
        // against the one that fits the kind.
        EXPECT_EQ(c.Sorte == jtOperateur ? vues[0].Signe : vues[0].Mot, c.Attendu) << c.Texte;
        // Not asked for, no word is told.
        DecouperEnVues(texte, vues);
        EXPECT_EQ(vues[0].Mot, miAucun) << c.Texte;
    }
}

TEST(Lexique, PositionsParametres)
{
    // Positions count from 1: in the third row the mark is the seventh character. Marks inside
    // strings, quoted or bracketed names and comments are skipped, and a doubled closing sign does
    // not close ("[a]]?" stays inside until the second pair ends). A CR alone ends a line comment.
    // A string or comment left open swallows the rest, so it gives no position.
    const struct {
        const char* Sql;
        QVector<int32_t> Positions;
    } cas[] = {
        {"SELECT * FROM T WHERE N = 'O''Brien' AND A = ?", {46}},
        {"? '?' \"?\" [?] -- ?\n? /* ? */ ?", {1, 20, 30}},
        {"'a''?'?", {7}},
        {"\"a\"\"?\"?", {7}},
        {"[a]]?", {5}},
        {"-- ?\r?", {6}},
        {"/* ? ", {}},
        {"'?", {}},
        {"", {}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(PositionsParametres(QString::fromUtf8(c.Sql)), c.Positions) << c.Sql;
        // The count must agree with the positions, since values are matched to marks one by one.
        EXPECT_EQ(NombreParametres(QString::fromUtf8(c.Sql)), c.Positions.size()) << c.Sql;
    }
}

} // namespace
