// The SEPA rules that need no database: account checks, text and
// identifier rules, amounts, remittance texts, block ids, escaping, the
// mandate's age and the dates proposed.
#include "screens/24-banking/data/Prelevements.h"
#include "screens/24-banking/data/Virements.h"

#include "tests/screens/24-banking/data/SepaDeTest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// These tests depend on what day it is, so they replace the clock the SEPA rules read. TearDown
// runs after each test even when an assertion failed, so a fixed day does not carry over into the
// next test.
class Horloge : public ::testing::Test {
protected:
    void TearDown() override { DefinirHorlogeSepa({}); }
    // The lambda captures by value because the rules call it after Jour has returned; references
    // to a, m and j would dangle by then.
    static void Jour(int a, int m, int j) { DefinirHorlogeSepa([=] { return DateHeure::Depuis(a, m, j, 10, 0, 0); }); }
};

TEST(ReglesSepa, ComptesControles)
{
    struct Cas {
        const char* Texte;
        bool (*Controle)(const QString&);
        bool Attendu;
    };
    // The key check moves the country and key to the end, turns letters into numbers and wants a
    // remainder of 1 modulo 97. Ending the account in 188 instead of 189 takes away 10^6, which is
    // 27 modulo 97, so the remainder falls from 1 to 71. A creditor identifier leaves its
    // three-character business code out: FR72ZZZ123456 is checked as 123456152772, remainder 1,
    // while FR12 gives 38.
    const Cas cas[] = {
        {"FR76 3000 6000 0112 3456 7890 189", IbanValide, true},
        {"FR76 3000 6000 0112 3456 7890 188", IbanValide, false},
        {"\tfr7630006000011234567890189 ", IbanValide, true},
        {"DE89370400440532013000", IbanValide, true},
        {"", IbanValide, false},
        {"FR76", IbanValide, false},
        {"7630006000011234567890189FR", IbanValide, false},
        {"BNPAFRPP", BicValide, true},
        {"SOGEFRPPXXX", BicValide, true},
        {"BNPAFRPPX", BicValide, false},
        // ISO 9362:2014: digits allowed in the first four, never in the country.
        {"BNP1FRPP", BicValide, true},
        {"BNPAF1PP", BicValide, false},
        // The key is right, the length is not France's (27), or the country has no IBAN.
        {"FR2330006000011234567890", IbanValide, false},
        {"US64SVBKUS6S3300958879", IbanValide, false},
        {"FR72ZZZ123456", IcsValide, true},
        {"FR12ZZZ123456", IcsValide, false},
        {"FR72 ZZZ 123456", IcsValide, true},
        {"FR72ZZ", IcsValide, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.Controle(QString::fromUtf8(c.Texte)), c.Attendu) << c.Texte;
    // A letter counts as two digits, A being 10, so 12A is read as 1210 and gives 46.
    EXPECT_EQ(Modulo97(QStringLiteral("12A")), (1210 % 97));
    // Remainders run from 0 to 96, so -1 can stand for a character that is neither letter nor
    // digit without being taken for a result.
    EXPECT_EQ(Modulo97(QStringLiteral("1-2")), -1);
    EXPECT_EQ(NormaliserIdentifiant(QStringLiteral(" fr76 3000\t6000 ")), u"FR7630006000");
    // Account numbers may be typed with hyphens as well as blanks, and here both go.
    EXPECT_EQ(NormaliserCompte(QStringLiteral(" de89-3704 0044-0532 0130 00 ")), u"DE89370400440532013000");
}

TEST(ReglesSepa, TextesEtIdentifiants)
{
    struct Cas {
        QString Obtenu;
        QString Attendu;
    };
    // Blanks are collapsed before the cut and trimmed after it: cutting "abc   def" to 5 first
    // would leave "abc" instead of "abc d", and "abcd efgh" cut to 5 would keep a trailing blank.
    // IdentifiantSepa drops outer slashes and folds double ones; IdentifiantVirement drops slashes
    // altogether. Both stop at 35 characters. An amount holds 10000 units per euro and MontantSepa
    // rounds a half cent up, so 1234.5050 gives 1234.51. DateHeureSepa cuts the 900 milliseconds
    // instead of rounding to the next second.
    const Cas cas[] = {
        {TexteSepa(QStringLiteral("Œuvres & Fils « Sàrl » 5 €"), 70), QStringLiteral("OEuvres + Fils Sarl 5")},
        {TexteSepa(QStringLiteral("Éléonore Ægir ñ ÿ"), 70), QStringLiteral("Eleonore AEgir n y")},
        {TexteSepa(QStringLiteral("l'atelier (Nord) : 12/3 ?"), 70), QStringLiteral("l'atelier (Nord) : 12/3 ?")},
        {TexteSepa(QStringLiteral("abc   def"), 5), QStringLiteral("abc d")},
        {TexteSepa(QStringLiteral("abcd   efgh"), 5), QStringLiteral("abcd")},
        {TexteSepa(QStringLiteral("<a href=\"x\">"), 70), QStringLiteral("a href x")},
        {IdentifiantSepa(QStringLiteral(" /AB 12//CD/// ")), QStringLiteral("AB12/CD")},
        {IdentifiantSepa(QString(40, u'A') + QStringLiteral(" B")), QString(35, u'A')},
        {IdentifiantSepa(QString(34, u'A') + QStringLiteral(" B")), QString(34, u'A')},
        {IdentifiantVirement(QStringLiteral("VF/2026 01")), QStringLiteral("VF202601")},
        {IdentifiantVirement(QStringLiteral("ZOV-é-") + QString(40, u'9')), QStringLiteral("ZOV--") + QString(30, u'9')},
        {MontantSepa(Monnaie::DepuisUnites(5000)), QStringLiteral("0.50")},
        {MontantSepa(Monnaie(12)), QStringLiteral("12.00")},
        {MontantSepa(Monnaie::DepuisUnites(12345050)), QStringLiteral("1234.51")},
        {MontantSepa(Monnaie::DepuisUnites(1234500)), QStringLiteral("123.45")},
        {DateSepa(DateHeure::Depuis(2026, 3, 5)), QStringLiteral("2026-03-05")},
        {DateHeureSepa(DateHeure::Depuis(2026, 3, 5, 7, 8, 9, 900)), QStringLiteral("2026-03-05T07:08:09")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.Obtenu, c.Attendu);
}

// An exact repeat is left out, a number contained in another is not.
TEST(ReglesSepa, RemisesSansRepetitionExacte)
{
    // Fills in the document numbers alone, which is all TexteRemise needs here.
    const auto remise = [](std::initializer_list<const char*> numeros) {
        TxDebit d;
        for (const char* n : numeros) {
            TxEcheanceAPrelever e;
            e.NumeroPiece = QString::fromLatin1(n);
            d.Echeances.append(e);
        }
        return TexteRemise(d);
    };
    // FA-1 is also the beginning of FA-10, so looking for it inside the text already built would
    // wrongly drop it; whole numbers have to be compared.
    EXPECT_EQ(remise({"FA-10", "FA-1"}), u"Factures FA-10, FA-1");
    EXPECT_EQ(remise({"10", "10", "11"}), u"Factures 10, 11");
    EXPECT_EQ(remise({"FA-7"}), u"Factures FA-7");
    // REF-10 comes back after another reference, so the comparison must cover the whole list and
    // not just the neighbour. The first occurrence keeps its place.
    EXPECT_EQ(sepa::ListeSansRepetition({QStringLiteral("REF-10"), QStringLiteral("REF-1"), QStringLiteral("REF-10")}),
              u"REF-10, REF-1");
}

// Two blocks of one batch never share an id, however long the message id.
TEST(ReglesSepa, IdentifiantsDeBlocDistincts)
{
    // The suffix takes 5 of the 35 characters, so 30 is the longest message id kept whole and 31
    // the first to be shortened. Cutting after the join would fail: at 35 both ids would be the
    // same run of M, and at 34 both would end in a bare hyphen.
    for (int longueur : {20, 30, 31, 34, 35}) {
        const QString message = QString(longueur, u'M');
        const QString rcur = IdentifiantBloc(message, QStringLiteral("RCUR"));
        const QString frst = IdentifiantBloc(message, QStringLiteral("FRST"));
        EXPECT_NE(rcur, frst) << longueur;
        EXPECT_LE(rcur.size(), 35);
        EXPECT_TRUE(rcur.endsWith(u"-RCUR"));
        EXPECT_TRUE(frst.endsWith(u"-FRST"));
    }
    // This message id has 27 characters, 32 with its suffix, so nothing is cut.
    EXPECT_EQ(IdentifiantBloc(QStringLiteral("ZOV-PR000001-20260310093000"), QStringLiteral("OOFF")),
              u"ZOV-PR000001-20260310093000-OOFF");
}

TEST(ReglesSepa, TextesDesBalisesEchappes)
{
    QString x;
    // The apostrophe stays as it is: XML needs it escaped only inside attribute values delimited
    // by apostrophes, and this is element text.
    sepa::Balise(x, QStringLiteral("Id"), QStringLiteral("A<B&C>D'E"));
    EXPECT_EQ(x, u"<Id>A&lt;B&amp;C&gt;D'E</Id>");
    x.clear();
    // With nothing to identify the bank, the element still has to be filled, and NOTPROVIDED under
    // Othr takes the place of an empty value.
    sepa::BaliseEtablissement(x, {});
    EXPECT_EQ(x, u"<FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId>");
}

TEST_F(Horloge, MandatValableTrenteSixMoisDepuisLeDernierUsage)
{
    TxEcheanceAPrelever e;
    e.Rum = QStringLiteral("RUM-1");
    e.DateMandat = DateHeure::Depuis(2023, 3, 15);
    e.Iban = IbanA;
    // Signed on 15 March 2023 and never used, the mandate is still good on the very day its 36
    // months end and expires the day after.
    Jour(2026, 3, 15);
    EXPECT_EQ(AnomalieMandat(e), QString());
    Jour(2026, 3, 16);
    EXPECT_EQ(AnomalieMandat(e), u"Le mandat a expiré : 36 mois sans prélèvement. Il en faut un nouveau.");
    // The last use replaces the signature as the start of the 36 months, so the same 16 March 2026
    // is accepted again. The cases below start from this mandate, and the one-off case needs this
    // date: a one-off mandate is refused because it has a use.
    e.Dernier = DateHeure::Depuis(2024, 1, 2);
    EXPECT_EQ(AnomalieMandat(e), QString());

    struct Cas {
        void (*Changer)(TxEcheanceAPrelever&);
        const char* Message;
    };
    // Each change breaks one thing in a mandate that is otherwise accepted, so the message can
    // only come from that change.
    const Cas cas[] = {
        {[](TxEcheanceAPrelever& m) { m.Rum.clear(); },
         "Pas de mandat : la référence (RUM) manque sur la fiche du client, onglet Banque."},
        {[](TxEcheanceAPrelever& m) { m.DateMandat = DateHeure(); }, "Le mandat n'a pas de date de signature."},
        {[](TxEcheanceAPrelever& m) { m.Iban.chop(1); }, "L'IBAN du client manque ou sa clé est fausse."},
        {[](TxEcheanceAPrelever& m) { m.Bic = QStringLiteral("BNPAFRPPX"); }, "Le BIC du client est mal formé."},
        {[](TxEcheanceAPrelever& m) { m.Ponctuel = true; }, "Le mandat ponctuel a déjà servi : il en faut un nouveau."},
    };
    for (const Cas& c : cas) {
        // A fresh copy for each case, or the first change would stay and hide the later messages.
        TxEcheanceAPrelever m = e;
        c.Changer(m);
        EXPECT_EQ(AnomalieMandat(m), QString::fromUtf8(c.Message));
    }
}

TEST_F(Horloge, DatesProposees)
{
    struct Cas {
        int Jour;                 // March 2026: the 9th is a Monday
        int Prelevement, Virement; // days of March (or April past 31)
    };
    // Direct debits are proposed two working days ahead and transfers one. From Thursday 12 the
    // transfer falls on Friday 13, while the debit skips the weekend to Monday 16. Saturday and
    // Sunday give the same dates as Friday.
    const Cas cas[] = {
        {9, 11, 10},  // Monday: Wednesday, Tuesday
        {12, 16, 13}, // Thursday: Monday, Friday
        {13, 17, 16}, // Friday: Tuesday, Monday
        {14, 17, 16}, // Saturday
        {15, 17, 16}, // Sunday: Tuesday, Monday
    };
    for (const Cas& c : cas) {
        Jour(2026, 3, c.Jour);
        EXPECT_EQ(TxPrelevements::DateProposee(), DateHeure::Depuis(2026, 3, c.Prelevement)) << c.Jour;
        EXPECT_EQ(TxVirements::DateProposee(), DateHeure::Depuis(2026, 3, c.Virement)) << c.Jour;
    }
}

// The copy under tests/normes is the one its note describes.
TEST(NormesSepa, EmpreintesConformes)
{
    const QString dossier = Normes() + QStringLiteral("/sepa");
    QFile note(dossier + QStringLiteral("/ORIGINE.md"));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly)) << dossier.toStdString();
    const QString texte = QString::fromUtf8(note.readAll());
    // A line of the note is 64 lowercase hex digits, two spaces and a file name. MultilineOption
    // lets ^ and $ match at every line and not just at the ends of the text.
    static const QRegularExpression ligne(QStringLiteral("^([0-9a-f]{64})  (.+)$"), QRegularExpression::MultilineOption);
    int verifies = 0;
    for (auto it = ligne.globalMatch(texte); it.hasNext();) {
        const auto m = it.next();
        QFile f(dossier + u'/' + m.captured(2));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << m.captured(2).toStdString();
        EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex(), m.captured(1).toLatin1());
        ++verifies;
    }
    // Without this count, a note with no matching line would pass with nothing compared. A file
    // added to the note must be counted here too.
    EXPECT_EQ(verifies, 1);
}

} // namespace
