/*
 * Checks bar codes from the typed value to a symbol that a reader can decode. CodeBarreParNom
 * resolves the type name, completes or refuses the value, and returns the data with its modules
 * and bars, or an error text. One test splits Code 128 modules back into symbol characters to
 * check the choice of code sets; the last one draws the symbols, paints them and has zbar read
 * them. A blank value is a third outcome besides success and refusal: not valid, but without an
 * error.
 */
#include "report/templates/CodesBarres.h"
#include "tests/support/Controles.h"
#include "report/templates/DessinCodeBarre.h"
#include "tests/report/templates/LectureCodeBarre.h"
#include "tests/report/templates/MesureEssai.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::TxMesureEssai;

namespace {

// The symbol characters of a Code 128, as their element widths.
QStringList Caracteres128(const QString& modules)
{
    QStringList r;
    for (qsizetype i = 0; i < modules.size();) {
        // A Code 128 character is 11 modules wide, except the stop with its closing bar, 13.
        // Exactly 13 modules left therefore means the stop, which requires a total of 13 plus a
        // multiple of 11.
        const qsizetype n = modules.size() - i == 13 ? 13 : 11;
        QString largeurs;
        qsizetype j = i;
        while (j < i + n) {
            qsizetype k = j;
            while (k < i + n && modules[k] == modules[j])
                ++k;
            largeurs += QString::number(k - j);
            j = k;
        }
        r << largeurs;
        i += n;
    }
    return r;
}

// The symbol drawn with 0.5 mm modules and no text.
QVector<TxPrimitive> DessinCodesBarres(const TxCodeBarre& c, double hauteur = 20)
{
    // The drawing scales the symbol to the width it receives, so the width is worked back from the
    // module count. Bearer bars lie outside LargeurTotale and are added on both sides: 2 × 5
    // modules for an ITF-14.
    const double module = 0.5;
    return DessinerCodeBarre(c, 0, 0, (c.LargeurTotale() + 2 * c.Porteur) * module, hauteur, TxStyle(), QString(),
                             false, nullptr);
}

} // namespace

TEST(CodesBarres, NomsDesTypes)
{
    // Case, spaces, hyphens, underscores and dots are ignored in type names. An empty name and
    // "Aucun" are recognised as well: the call succeeds and gives tcAucun, unlike an unknown name.
    const struct {
        const char* Nom;
        TxTypeCodeBarre Type;
    } cas[] = {{"ean13", tcEan13},     {"EAN 13", tcEan13},        {"Ean-13", tcEan13},     {"EAN", tcEan13},
               {"EAN_13", tcEan13},    {"Code128", tcCode128},     {"C128", tcCode128},     {"code 39", tcCode39},
               {"EAN+5", tcEan13Plus5}, {"ean-13+2", tcEan13Plus2}, {"UPC", tcUpcA},         {"upc.e", tcUpcE},
               {"Interleaved 2 of 5", tcItf}, {"ITF14", tcItf14},   {"", tcAucun},           {"Aucun", tcAucun}};
    for (const auto& c : cas) {
        TxTypeCodeBarre t = tcAucun;
        EXPECT_TRUE(TypeCodeBarreDeNom(QString::fromUtf8(c.Nom), t)) << c.Nom;
        EXPECT_EQ(t, c.Type) << c.Nom;
    }
    EXPECT_EQ(CodeBarreParNom(" QR ", "123").Erreur, QStringLiteral("Code-barres : type inconnu « QR »"));
    // The same unknown type gives no error once the value is blank, so an empty field prints no
    // message.
    const TxCodeBarre sansValeur = CodeBarreParNom("QR", "  ");
    EXPECT_FALSE(sansValeur.Valide);
    EXPECT_TRUE(sansValeur.Erreur.isEmpty());

    EXPECT_EQ(AngleOrientation(QStringLiteral("Gauche")), 90);
    EXPECT_EQ(AngleOrientation(QStringLiteral("droite")), 270);
    EXPECT_EQ(AngleOrientation(QStringLiteral("Inversé")), 180);
    EXPECT_EQ(AngleOrientation(QStringLiteral("INVERSE")), 180);
    EXPECT_EQ(AngleOrientation(QStringLiteral("normal")), 0);
}

TEST(CodesBarres, ValeursCompleteesOuRefusees)
{
    // Missing check digits are added: for ITF-6, 12345 weighs 3 + 2 + 9 + 4 + 15 = 33, hence 7.
    // Values that can be read in two ways are refused rather than guessed. 978020137962 has 12
    // digits, but with a zero in front its final 2 is a correct check digit, so a zero may have
    // been lost. In UPC-E, seven digits starting with 1 are taken as system and digits, those
    // starting with 2 as digits and check digit, while 0421001 could be either.
    const struct {
        const char* Type;
        const char* Valeur;
        const char* Donnees; // empty when refused
        const char* Erreur;
    } cas[] = {
        {"EAN-13", "400638133393", "4006381333931", ""},
        {"EAN-13", "4006381333932", "", "EAN-13 : clé fausse (2 lue, 1 attendue)"},
        {"EAN-13", "978020137962", "",
         "EAN-13 : 12 chiffres, mais un zéro de tête a pu se perdre (0978020137962 ?) : donner les 13 chiffres, clé "
         "comprise"},
        {"EAN-13", "12345", "", "EAN-13 : 12 ou 13 chiffres attendus"},
        {"EAN-8", "9638507", "96385074", ""},
        {"UPC-A", "03600029145", "036000291452", ""},
        {"UPC-E", "21234565", "", "UPC-E : le premier chiffre (le système) doit être 0 ou 1"},
        {"UPC-E", "2345673", "02345673", ""},
        {"UPC-E", "1234560", "12345601", ""},
        {"UPC-E", "0421001", "",
         "UPC-E : 7 chiffres ambigus, le système 0 et six chiffres sans clé, ou six chiffres et leur clé (00421001 ?) : "
         "donner les 8 chiffres"},
        {"UPC-E", "04210000", "", "UPC-E : clé fausse (0 lue, 7 attendue)"},
        {"UPC-E", "042100", "",
         "UPC-E : 7 ou 8 chiffres attendus (le système 0 ou 1, six chiffres, la clé) ; six chiffres seuls : écrire le "
         "système 0 devant"},
        {"EAN-13+5", "4006381333931 52495", "400638133393152495", ""},
        {"EAN-13+5", "400638133393152495", "400638133393152495", ""},
        {"EAN-13+2", "4006381333931-1", "", "EAN-13+2 : 12 ou 13 chiffres puis 2 chiffres attendus"},
        {"ITF", "12345", "", "ITF : un nombre pair de chiffres attendu"},
        {"ITF-14", "1540014128876", "15400141288763", ""},
        {"ITF-6", "12345", "123457", ""},
        {"Code 39", "a", "", "Code 39 : caractère « a » non codable (chiffres, majuscules, espace et - . $ / + %)"},
        {"Code 39", "A*B", "", "Code 39 : caractère « * » non codable (chiffres, majuscules, espace et - . $ / + %)"},
        {"Code 39", "A B", "A B", ""},
        {"Code 128", "Clé", "", "Code 128 : caractère « é » non codable (ASCII seulement)"},
        {"Code 128", " a ", " a ", ""},
    };
    for (const auto& c : cas) {
        const TxCodeBarre r = CodeBarreParNom(QString::fromUtf8(c.Type), QString::fromUtf8(c.Valeur));
        // An empty Donnees in the table marks a refusal, so expected validity follows from it and
        // needs no column of its own.
        EXPECT_EQ(r.Valide, *c.Donnees != 0) << c.Type << " " << c.Valeur;
        EXPECT_EQ(r.Donnees.toStdString(), c.Donnees) << c.Type << " " << c.Valeur;
        EXPECT_EQ(r.Erreur.toStdString(), c.Erreur) << c.Type << " " << c.Valeur;
        if (!r.Valide) {
            // A refused value must leave nothing that could be drawn, not even a partial symbol.
            EXPECT_TRUE(r.Modules.isEmpty() && r.Barres.isEmpty() && r.Textes.isEmpty());
        }
    }
    EXPECT_EQ(CodeBarreParNom("ITF-14", "1540014128876").Porteur, 5);
    // Spaces and tabs alone count as no value, even for Code 39 and Code 128, which can encode a
    // space.
    for (const char* type : {"EAN-13", "Code 39", "Code 128", "ITF"}) {
        const TxCodeBarre blanc = CodeBarreParNom(type, " \t ");
        EXPECT_FALSE(blanc.Valide) << type;
        EXPECT_TRUE(blanc.Erreur.isEmpty()) << type;
    }
}

TEST(CodesBarres, Code128JeuxEtCle)
{
    // Start C, 12, 34, the check 82 (105 + 12 + 2 × 34 = 185 = 82 mod 103), stop.
    EXPECT_EQ(Caracteres128(CodeBarreParNom("Code 128", "1234").Modules),
              (QStringList{"211232", "112232", "131123", "121241", "2331112"}));
    // Start B, "1", Code C, 23, 45: as short as starting in C, and B wins.
    const QStringList c12345 = Caracteres128(CodeBarreParNom("Code 128", "12345").Modules);
    ASSERT_EQ(c12345.size(), 7);
    // The seven characters are start, "1", the switch, 23, 45, check and stop; the last two are
    // left out of the comparison.
    EXPECT_EQ(c12345.mid(0, 5), (QStringList{"211214", "123221", "113141", "312131", "113123"}));
    // A tab between small letters: a shift and its set A value.
    const QStringList tab = Caracteres128(CodeBarreParNom("Code 128", "a\tb").Modules);
    ASSERT_EQ(tab.size(), 7);
    // The tab has value 73 in set A (9 + 64), while "a" and "b" are 65 and 66 in set B. The shift
    // covers one character, so "b" follows without a switch back.
    EXPECT_EQ(tab.mid(0, 5), (QStringList{"211214", "121124", "411311", "142112", "121421"}));
    // Set B from start to end, as long as going through set C.
    for (const char* v : {"123", "A1234B"}) {
        const QStringList s = Caracteres128(CodeBarreParNom("Code 128", v).Modules);
        EXPECT_EQ(s.value(0), QStringLiteral("211214")) << v;
        // One character per letter or digit, plus start, check and stop. A1234B costs six either
        // way: six in set B, or A, switch, 12, 34, switch, B. The tie goes to set B, so the switch
        // 113141 must not appear.
        EXPECT_EQ(s.size(), qsizetype(strlen(v)) + 3) << v;
        EXPECT_FALSE(s.contains(QStringLiteral("113141"))) << v;
    }
}

TEST(CodesBarres, LusParZbar)
{
    // The readings come from the external zbarimg program, so its presence is required before any
    // case runs.
    EXIGER_CONTROLE(!zov::test::Zbarimg().isEmpty(), "zbarimg");
    const struct {
        const char* Type;
        const char* Valeur;
        // This is the text as zbar prints it, which can differ from the encoded data: a UPC-A
        // comes back with a zero in front, and a two-digit add-on before the main number. Empty
        // means that the value must be refused.
        const char* Lu;
        // Extra zbar settings for symbols that need them, such as the add-ons or an ITF of just
        // two digits.
        QStringList Options;
    } cas[] = {
        {"EAN-13", "400638133393", "4006381333931", {}},
        {"EAN-8", "9638507", "96385074", {}},
        {"UPC-A", "03600029145", "0036000291452", {}},
        // zbar reads UPC-E of number system 0 only.
        {"UPC-E", "02345673", "02345673", {"-Supce.enable"}},
        {"EAN-13+2", "400638133393 12", "12 4006381333931", {"-Sean2.enable"}},
        {"EAN-13+5", "4006381333931+52495", "4006381333931 52495", {"-Sean5.enable"}},
        {"ITF", "1234567890", "1234567890", {}},
        {"ITF", "12", "12", {"-Si25.min-length=2"}},
        {"ITF-6", "12345", "123457", {}},
        {"ITF-14", "1540014128876", "15400141288763", {}},
        {"Code 39", "ZOV-39 $/+%.", "ZOV-39 $/+%.", {}},
        {"Code 39", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}},
        {"Code 128", "1234", "1234", {}},
        {"Code 128", "12345", "12345", {}},
        {"Code 128", "A1234B", "A1234B", {}},
        {"Code 128", "Atelier n°", "", {}},
        {"Code 128", "a\tB~x 0099887766", "a\tB~x 0099887766", {}},
    };
    for (const auto& c : cas) {
        const TxCodeBarre code = CodeBarreParNom(QString::fromUtf8(c.Type), QString::fromUtf8(c.Valeur));
        if (!*c.Lu) {
            EXPECT_FALSE(code.Valide) << c.Valeur;
            continue;
        }
        // Stops the test with the error text instead of painting a symbol that has no bars.
        ASSERT_TRUE(code.Valide) << c.Type << " " << c.Valeur << " : " << code.Erreur.toStdString();
        const QImage image = zov::test::PeindreRectangles(DessinCodesBarres(code), 8, 5);
        EXPECT_EQ(zov::test::LireCodeBarre(image, c.Options).toStdString(), c.Lu) << c.Type << " " << c.Valeur;
    }
}
