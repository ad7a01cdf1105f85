/*
 * Checks how the text of an imported cell becomes a stored value. The first test goes through a
 * parsed file and a mapping, so it shows in which order a fixed value, the rules and the cell
 * itself are consulted. The others call the converters directly with literal text and need no
 * mapping. Unreadable text meets one of two answers there: the converter hands back the default it
 * was given, or it refuses with a French message, which is compared whole.
 */
#include "screens/30-exchange/data/ImportRorade.h"
#include "screens/30-exchange/data/ImportValeurs.h"

#include "tests/screens/30-exchange/data/ImportDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class ValeursImport : public TestImport {};

TEST_F(ValeursImport, FixeRegleEtCellule)
{
    // The first data row answers to row number 1, and the row with two empty cells to 2.
    const TxTableauFichier t = Fichier({"Atelier", "Nature"}, {{"ATELIER 1", "Pneu"}, {"", ""}});
    const TxChampsImport champs = TxImport::Champs(qiArticles);
    TxCorrespondanceImport c = Corr(qiArticles, {{"ATELIER", 0}, {"NATURE", 1}});
    Regles(c, qiArticles, "ATELIER", QStringLiteral("ATELIER 1 = A1"));
    EXPECT_EQ(TxImport::ValeurChamp(t, 1, c, champs, QStringLiteral("ATELIER")), "A1");
    // The rule "ATELIER 1 = A1" is still in place, so getting "ATELIER 1" shows that a fixed value
    // is trimmed and does not pass through the rules.
    Fixer(c, qiArticles, "ATELIER", QStringLiteral(" ATELIER 1 "));
    EXPECT_EQ(TxImport::ValeurChamp(t, 1, c, champs, QStringLiteral("ATELIER")), "ATELIER 1") << "the fixed value wins";

    Regles(c, qiArticles, "NATURE", QStringLiteral("pneu = PNEU\r\nPNEU = AUTRE\n- = SANS"));
    // Case is ignored, so "Pneu" matches both lines; the search stops at the first and its result
    // is not translated again, which would give AUTRE.
    EXPECT_EQ(TxImport::ValeurChamp(t, 1, c, champs, QStringLiteral("NATURE")), "PNEU") << "first matching line";
    // A "-" on the left of a rule stands for an empty cell.
    EXPECT_EQ(TxImport::ValeurChamp(t, 2, c, champs, QStringLiteral("NATURE")), "SANS") << "a blank cell";
    // A field with neither column nor rule gives empty text, and so does an unknown key; neither
    // raises an error.
    EXPECT_EQ(TxImport::ValeurChamp(t, 1, c, champs, QStringLiteral("CODE_BARRE")), "");
    EXPECT_EQ(TxImport::ValeurChamp(t, 1, c, champs, QStringLiteral("INCONNUE")), "");
    // A "*" rule gives its value even to a field without a column.
    Regles(c, qiArticles, "TYPE", QStringLiteral("* = UNITE"));
    EXPECT_EQ(TxImport::ValeurChamp(t, 1, c, champs, QStringLiteral("TYPE")), "UNITE");
}

TEST(ReglesImport, Application)
{
    // Named rules beat "*" wherever it stands, and ignore case and accents. Of several "*" lines
    // the last wins, hence Z. A line without a left side or without "=" is skipped, and a value
    // that matches nothing comes back unchanged. The split is at the first "=", so "x = 1 = 2"
    // yields "1 = 2", and "b = " blanks the value.
    const struct {
        const char* Regles;
        const char* Valeur;
        const char* Attendu;
    } cas[] = {
        {"* = DIVERS\nHuile = FLUIDE", "huile", "FLUIDE"},
        {"* = DIVERS\nHuile = FLUIDE", "Filtre", "DIVERS"},
        {"* = DIVERS\nHuile = FLUIDE", "", "DIVERS"},
        {"Quincaillerie = QUINC", "quincaillérie", "QUINC"},
        {"a = X\n* = Y\n* = Z", "b", "Z"},
        {"= X\nsans égal\nb = Y", "Tel Quel", "Tel Quel"},
        {"b = ", "B", ""},
        {"x = 1 = 2", "X", "1 = 2"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxImport::AppliquerRegles(QString::fromUtf8(c.Regles), QString::fromUtf8(c.Valeur)),
                  QString::fromUtf8(c.Attendu))
            << c.Regles << " / " << c.Valeur;
    // "= X", "sans egal" and the blank line do not count; "a = b" and "* = c" make 2.
    EXPECT_EQ(TxImport::NbRegles(QStringLiteral("= X\r\nsans egal\r\n\r\na = b\n* = c")), 2);
}

TEST(ConvertisseursImport, OuiNonNombresMontants)
{
    // The default passed is the opposite of the expected answer, so the result can come from the
    // text alone.
    EXPECT_TRUE(TxImport::OuiNon(QStringLiteral("Oui"), false));
    EXPECT_TRUE(TxImport::OuiNon(QStringLiteral(" x "), false));
    EXPECT_TRUE(TxImport::OuiNon(QStringLiteral("OK"), false));
    EXPECT_FALSE(TxImport::OuiNon(QStringLiteral("Non"), true));
    EXPECT_FALSE(TxImport::OuiNon(QStringLiteral("0"), true));
    EXPECT_TRUE(TxImport::OuiNon(QStringLiteral("peut-être"), true));
    EXPECT_FALSE(TxImport::OuiNon(QStringLiteral(""), false));

    // A space or a comma may group thousands: "1 234,50" and "1,234.50" both read as 1234.5.
    EXPECT_DOUBLE_EQ(TxImport::Nombre(QStringLiteral("1 234,50"), 0), 1234.5);
    EXPECT_DOUBLE_EQ(TxImport::Nombre(QStringLiteral("1,234.50"), 0), 1234.5);
    EXPECT_DOUBLE_EQ(TxImport::Nombre(QStringLiteral("abc"), 7), 7);

    const QString l = QStringLiteral("Prix");
    // Amounts keep four decimals. 0,00005 lies halfway between 0 and 0.0001 and goes to the even
    // 0, while 0,00015 goes to 0.0002.
    EXPECT_EQ(TxImport::Montant(QStringLiteral("12,34567"), Monnaie(), l), M("12.3457"));
    EXPECT_EQ(TxImport::Montant(QStringLiteral("0,00005"), Monnaie(), l), M("0")) << "halves to even";
    EXPECT_EQ(TxImport::Montant(QStringLiteral("0,00015"), Monnaie(), l), M("0.0002"));
    EXPECT_EQ(TxImport::Montant(QStringLiteral("-2,675"), Monnaie(), l), M("-2.675"));
    EXPECT_EQ(TxImport::Montant(QStringLiteral("abc"), M("9.5"), l), M("9.5")) << "the price is kept";
    EXPECT_EQ(TxImport::Montant(QStringLiteral("922337203685477"), Monnaie(), l), M("922337203685477"));
    // Beyond what an amount holds the line is refused, never wrapped.
    EXPECT_EQ(Refus([&] { TxImport::Montant(QStringLiteral("1e20"), Monnaie(), l); }),
              "Prix : « 1e20 » est hors des montants permis");
    EXPECT_EQ(Refus([&] { TxImport::Montant(QStringLiteral("-922337203685478"), Monnaie(), l); }),
              "Prix : « -922337203685478 » est hors des montants permis");

    // Halves go to the even day here too: 7,5 gives 8 but 6,5 gives 6, where rounding up would
    // give 7.
    EXPECT_EQ(TxImport::Jours(QStringLiteral("7,5"), 0, l), 8);
    EXPECT_EQ(TxImport::Jours(QStringLiteral("6,5"), 0, l), 6);
    EXPECT_EQ(TxImport::Jours(QStringLiteral("trois"), 4, l), 4);
    // 3e9 does read as a number, so the default is not used; it exceeds a 32-bit integer and is
    // refused.
    EXPECT_EQ(Refus([&] { TxImport::Jours(QStringLiteral("3e9"), 0, l); }), "Prix : « 3e9 » est hors des nombres permis");
}

TEST(ValeursRorade, DatesEntiersNatures)
{
    const DateHeure mars = DateHeure::Depuis(2024, 3, 5);
    // The day comes before the month, a two-digit year is accepted and the time is dropped. 45356
    // is a spreadsheet day count: 45292 is 1 January 2024, and 64 days later is 5 March.
    for (const char* t : {"2024-03-05T10:00", "05.03.2024", "05-03-2024", "45356", "5/3/2024", "05/03/24 08:00"}) {
        DateHeure d;
        EXPECT_TRUE(TxImportRivura::LireDate(QString::fromLatin1(t), d)) << t;
        EXPECT_EQ(d, mars) << t;
    }
    // Read as day counts, 18263 would be 31 December 1949 and 73416 would be 1 January 2101; both
    // are refused, like days missing from the calendar.
    for (const char* t : {"2024-02-30", "18263", "73416", "", "demain", "31/02/2024"}) {
        // Starting from a non-empty value shows that a failed read clears its output.
        DateHeure d(5);
        EXPECT_FALSE(TxImportRivura::LireDate(QString::fromLatin1(t), d)) << t;
        EXPECT_TRUE(d.EstVide()) << t;
    }

    const QString b = QStringLiteral("Bruit (dB)");
    EXPECT_EQ(TxImportRivura::EntierPositif(QStringLiteral("72,4"), b), 72);
    EXPECT_EQ(TxImportRivura::EntierPositif(QStringLiteral("12 500"), b), 12500);
    EXPECT_EQ(TxImportRivura::EntierPositif(QStringLiteral("2,5"), b), 2);
    // The last text is one above the largest 32-bit integer; it gets the same message as a
    // negative number, a word or a number with a unit.
    for (const char* t : {"-3", "fort", "12 500 km", "2147483648"})
        EXPECT_EQ(Refus([&] { TxImportRivura::EntierPositif(QString::fromLatin1(t), b); }),
                  QStringLiteral("Bruit (dB) : « %1 » n'est pas un nombre").arg(QString::fromLatin1(t)));
    EXPECT_DOUBLE_EQ(TxImportRivura::NombreOuDefaut(QStringLiteral("1 250,5"), 0), 1250.5);
    EXPECT_DOUBLE_EQ(TxImportRivura::NombreOuDefaut(QStringLiteral("beaucoup"), 3), 3);

    // Case, accents, dots and plurals do not matter, and blank text gives an empty nature instead
    // of a refusal.
    const struct {
        const char* Texte;
        const char* Nature;
    } natures[] = {{"Pneus", "PNEU"},       {"pneumatiques", "PNEU"}, {"M.O.", "MO"},     {"Main-d'œuvre", "MO"},
                   {"forfaits", "FORFAIT"}, {"Pièce détachée", "PIECE"}, {"huile", "FLUIDE"}, {"  ", ""},
                   {"texte", "TEXTE"},      {"Divers", "DIVERS"}};
    for (const auto& n : natures)
        EXPECT_EQ(TxImportRivura::NatureDepuisTexte(QString::fromUtf8(n.Texte)), QString::fromLatin1(n.Nature)) << n.Texte;
    // "Moto" starts like the accepted "M.O." but is refused: a matching beginning is not enough.
    EXPECT_EQ(Refus([] { TxImportRivura::NatureDepuisTexte(QStringLiteral("Moto")); }),
              "nature « Moto » inconnue (pièce, pneu, fluide, divers, main-d'œuvre, forfait ou texte)");

    // DIVERS is tried with both values of the flag, which turns UNITE into PRESTATION; an unknown
    // nature gives empty text.
    EXPECT_EQ(TxImportRivura::TypeDeNature(QStringLiteral("PNEU"), true), "UNITE");
    EXPECT_EQ(TxImportRivura::TypeDeNature(QStringLiteral("DIVERS"), true), "UNITE");
    EXPECT_EQ(TxImportRivura::TypeDeNature(QStringLiteral("DIVERS"), false), "PRESTATION");
    EXPECT_EQ(TxImportRivura::TypeDeNature(QStringLiteral("FORFAIT"), true), "NOMENCLATURE");
    EXPECT_EQ(TxImportRivura::TypeDeNature(QStringLiteral("?"), true), "");
}

} // namespace
