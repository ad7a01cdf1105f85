/*
 * Turns a value into the bars and readable texts of a linear barcode, measured in modules, one
 * module being the width of the narrowest bar. CodeBarreParNom resolves a type name and hands over
 * to CodeBarre, which picks the encoder for the type. The encoder checks the value, adds or
 * verifies the check digit where it handles one, lays the symbol out as 0s and 1s in a
 * TxConstruction, and ends with Terminer, which derives the bars and alone marks the result valid.
 * A refused value is thrown as TxRefus and caught in CodeBarre, so the caller reads it in Erreur.
 * Nothing but constant tables outlives a call.
 */
#include "report/templates/CodesBarres.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "report/language/Valeur.h"

#include <array>
#include <limits>

namespace zov::report {

namespace {

// ---------------------------------------------------------------- tables

// EAN/UPC digit patterns: the odd-parity left set, the even-parity left
// set, and the right set (the complement of the odd one).
constexpr const char* CImpairs[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                      "0110001", "0101111", "0111011", "0110111", "0001011"};
// Each entry is the right-hand pattern of the same digit read backwards: 0 is 1110010 on the right
// and 0100111 here.
constexpr const char* CPairs[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                    "0111001", "0000101", "0010001", "0001001", "0010111"};
// Right patterns start dark and end light, while both left sets start light and end dark. Digits
// and guards therefore always meet at a change of colour, and no bar runs from one into the next.
constexpr const char* CDroits[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                     "1001110", "1010000", "1000100", "1001000", "1110100"};
// EAN-13: parities of digits 2 to 7 by the first digit ("I" odd, "P" even).
constexpr const char* CParitesEan13[10] = {"IIIIII", "IIPIPP", "IIPPIP", "IIPPPI", "IPIIPP",
                                           "IPPIIP", "IPPPII", "IPIPIP", "IPIPPI", "IPPIPI"};
// UPC-E with number system 0, by check digit; system 1 inverts them.
constexpr const char* CParitesUpcE[10] = {"PPPIII", "PPIPII", "PPIIPI", "PPIIIP", "PIPPII",
                                          "PIIPPI", "PIIIPP", "PIPIPI", "PIPIIP", "PIIPIP"};
// Add-ons: EAN-2 by the value modulo 4, EAN-5 by its own check.
constexpr const char* CParitesEan2[4] = {"II", "IP", "PI", "PP"};
// The index is the weighted sum of the five digits modulo 10, computed in Complement. That sum is
// never printed; a scanner recovers it from the parities alone.
constexpr const char* CParitesEan5[10] = {"PPIII", "PIPII", "PIIPI", "PIIIP", "IPPII",
                                          "IIPPI", "IIIPP", "IPIPI", "IPIIP", "IIPIP"};

// Interleaved 2 of 5: the five elements of a digit, "W" wide.
constexpr const char* CDeuxSurCinq[10] = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                          "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

// Code 39: the characters, then which two of the five bars are wide (by the
// rank in a group of ten) and which of the four spaces is wide (by group).
// The last four characters have three wide spaces and no wide bar.
constexpr char16_t CCaracteres39[] = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
// Indexed by the rank in CCaracteres39 modulo 10, so the order of that string must not change. The
// values are bar positions, 0 to 4.
constexpr int CBarresLarges39[10][2] = {{0, 4}, {1, 4}, {0, 1}, {2, 4}, {0, 2},
                                        {1, 2}, {3, 4}, {0, 3}, {1, 3}, {2, 3}};
// Indexed by the rank divided by 10: the digits widen space 1, A to J space 2, K to T space 3, and
// the group from U to "*" space 0.
constexpr int CEspaceLarge39[4] = {1, 2, 3, 0};
// Indexed by the rank less 40, for the four characters that end CCaracteres39.
constexpr int CEspacesLarges39[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}; // $ / + %

// Code 128: the six element widths of values 0 to 105, then the stop.
constexpr const char* CMotifs128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
// Symbol values that are also indexes in CMotifs128. 99 to 101 change the set until the next
// change; 98 borrows the other of sets A and B for one character only.
constexpr int CChangementC = 99, CChangementB = 100, CChangementA = 101, CBascule = 98;
// The start symbol names the first set and is also the first term of the checksum; the stop is
// appended after the checksum and is not part of it.
constexpr int CDepartA = 103, CDepartB = 104, CDepartC = 105, CArret = 106;

// ---------------------------------------------------------------- building

struct TxConstruction {
    // One character per module, "1" dark and "0" light, without the quiet margins. Modules and
    // Sortes must keep the same length, because Terminer reads both with one index.
    QString Modules;
    QString Sortes; // "n" ordinary, "g" guard (long), "c" add-on
    QVector<TxTexteCode> Textes;

    // Appends a pattern already written in modules, as the EAN and UPC tables are; Largeurs serves
    // the tables written in widths.
    void Motif(const char* motif, char16_t sorte)
    {
        for (const char* p = motif; *p; ++p) {
            Modules += QLatin1Char(*p);
            Sortes += QChar(sorte);
        }
    }
    // Widths of alternate elements, the first dark.
    void Largeurs(const QString& largeurs, char16_t sorte)
    {
        // Each call starts dark again, so what was appended before must end light. ITF pairs and
        // Code 128 symbols have an even number of elements and do; a Code 39 character has nine,
        // ends dark, and needs the Blanc(1) that follows it.
        bool sombre = true;
        for (QChar l : largeurs) {
            const int n = l.digitValue();
            Modules += QString(n, sombre ? u'1' : u'0');
            Sortes += QString(n, QChar(sorte));
            sombre = !sombre;
        }
    }
    // A gap is of the ordinary sort; being light, it yields no bar whatever its sort.
    void Blanc(int nombre)
    {
        Modules += QString(nombre, u'0');
        Sortes += QString(nombre, u'n');
    }
    // The range is in modules from the first bar, end excluded, and may fall outside the symbol:
    // -7 to 0 puts a digit in the left margin. Terminer adds that margin later.
    void Texte(const QString& texte, int de, int a, bool complement = false)
    {
        Textes.append({texte, de, a, complement});
    }
    // The next free module, which lets an encoder give a text the exact extent of what it has just
    // drawn.
    int Position() const { return int(Modules.size()); }
};

// The refusal of a value: its message is the result's error as it stands.
struct TxRefus {
    QString Message;
};

// Last step of every encoder. The margins are in modules; bars and texts are shifted by the left
// one, while r.Modules stays without margins. With a left margin of 11, the opening guard "101"
// gives bars one module wide at 11 and 13.
void Terminer(TxCodeBarre& r, const TxConstruction& c, int gauche, int droite)
{
    r.Modules = c.Modules;
    r.MargeGauche = gauche;
    r.MargeDroite = droite;
    r.Barres.clear();
    for (qsizetype i = 0; i < c.Modules.size();) {
        if (c.Modules[i] != u'1') {
            ++i;
            continue;
        }
        const QChar sorte = c.Sortes[i];
        qsizetype j = i;
        // A bar ends at a light module or where the sort changes, so each bar is wholly guard,
        // add-on or ordinary and can be given one height.
        while (j < c.Modules.size() && c.Modules[j] == u'1' && c.Sortes[j] == sorte)
            ++j;
        r.Barres.append({gauche + int32_t(i), int32_t(j - i), sorte == u'g', sorte == u'c'});
        i = j;
    }
    r.Textes = c.Textes;
    // A left margin of at least 7 is needed wherever a text starts at -7, or the shifted start
    // would be negative.
    for (TxTexteCode& t : r.Textes) {
        t.Debut += gauche;
        t.Fin += gauche;
    }
    r.Valide = true;
    r.Erreur.clear();
}

// True for an empty string, so callers test the length as well. Only ASCII 0 to 9 pass, because
// Chiffre subtracts the code of "0" and its result indexes the tables.
bool QueDesChiffres(const QString& t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Needs a character already accepted by QueDesChiffres; anything else gives a number outside 0 to
// 9 and an index outside the tables.
int Chiffre(QChar c)
{
    return c.unicode() - u'0';
}

// The code of `longueur` digits, its check digit added when it lacks it.
QString CompleterCle(const QString& nom, const QString& chiffres, int longueur)
{
    if (!QueDesChiffres(chiffres) || (chiffres.size() != longueur - 1 && chiffres.size() != longueur))
        throw TxRefus{QStringLiteral("%1 : %2 ou %3 chiffres attendus").arg(nom).arg(longueur - 1).arg(longueur)};
    // For EAN-13, the 12 digits 036000291452 are refused: 2 is the check of the first eleven, so
    // the value may be 0036000291452 without its zero. A true keyless code whose last digit
    // happens to match is refused too, and must then be given with its check digit.
    if (chiffres.size() == longueur - 1) {
        // Ending with its own check, it may be a whole code that lost its
        // leading zero, as a spreadsheet does with numbers.
        if (CleGs1(chiffres.left(longueur - 2)) == Chiffre(chiffres.back()))
            throw TxRefus{QStringLiteral("%1 : %2 chiffres, mais un zéro de tête a pu se perdre (0%3 ?) : donner "
                                         "les %4 chiffres, clé comprise")
                              .arg(nom)
                              .arg(longueur - 1)
                              .arg(chiffres)
                              .arg(longueur)};
        return chiffres + QString::number(CleGs1(chiffres));
    }
    const int attendue = CleGs1(chiffres.left(longueur - 1));
    const int lue = Chiffre(chiffres.back());
    if (lue != attendue)
        throw TxRefus{QStringLiteral("%1 : clé fausse (%2 lue, %3 attendue)").arg(nom).arg(lue).arg(attendue)};
    return chiffres;
}

// ---------------------------------------------------------------- EAN and UPC

void SymboleEan13(TxConstruction& c, const QString& d, bool upcA)
{
    // The symbol takes 3 + 42 + 5 + 42 + 3 = 95 modules. The first digit is not drawn: it only
    // selects the parities of the next six.
    c.Motif("101", u'g');
    const char* parites = CParitesEan13[Chiffre(d[0])];
    for (int k = 1; k <= 6; ++k) {
        const int n = Chiffre(d[k]);
        // With upcA the first and last drawn digits get the guard sort, so their bars are long
        // like the guards. The caller puts a 0 in front of a UPC-A code, which selects six odd
        // parities.
        c.Motif(parites[k - 1] == 'I' ? CImpairs[n] : CPairs[n], upcA && k == 1 ? u'g' : u'n');
    }
    c.Motif("01010", u'g');
    for (int k = 7; k <= 12; ++k)
        c.Motif(CDroits[Chiffre(d[k])], upcA && k == 12 ? u'g' : u'n');
    c.Motif("101", u'g');
}

// The ranges follow the layout of SymboleEan13: the left digits fill modules 3 to 45, the middle
// guard 45 to 50, the right digits 50 to 92. The first digit stands in the margin.
void TextesEan13(TxConstruction& c, const QString& d)
{
    c.Texte(d.left(1), -7, 0);
    c.Texte(d.mid(1, 6), 3, 45);
    c.Texte(d.mid(7, 6), 50, 92);
}

void Complement(TxConstruction& c, const QString& chiffres)
{
    // Taken before anything is drawn, since the add-on follows the main symbol and its gap: 95 + 9
    // = 104 here.
    const int debut = c.Position();
    const char* parites = nullptr;
    if (chiffres.size() == 2) {
        // 53 modulo 4 is 1, so the add-on 53 is drawn with parities IP.
        parites = CParitesEan2[chiffres.toInt() % 4];
    } else {
        // For 52495: 3 × (5 + 4 + 5) + 9 × (2 + 9) = 141, and 141 modulo 10 gives row 1, PIPII.
        // This check has its own weights and is unrelated to CleGs1.
        const int s = 3 * (Chiffre(chiffres[0]) + Chiffre(chiffres[2]) + Chiffre(chiffres[4]))
                      + 9 * (Chiffre(chiffres[1]) + Chiffre(chiffres[3]));
        parites = CParitesEan5[s % 10];
    }
    c.Motif("1011", u'c');
    for (qsizetype j = 0; j < chiffres.size(); ++j) {
        // The two-module separator goes between digits only, so an add-on takes 20 modules for two
        // digits and 47 for five. It has no closing guard.
        if (j > 0)
            c.Motif("01", u'c');
        const int n = Chiffre(chiffres[j]);
        c.Motif(parites[j] == 'I' ? CImpairs[n] : CPairs[n], u'c');
    }
    c.Texte(chiffres, debut, c.Position(), true);
}

// The six digits of a UPC-E code with its number system, as the 11 digits
// of the UPC-A code it stands for.
QString UpcEVersUpcA(QChar systeme, const QString& six)
{
    const QString d = six;
    QString r = QString(systeme);
    // The sixth digit tells where the dropped zeros go back. With system 0, 123450 becomes
    // 01200000345 and 123456 becomes 01234500006. Every branch must return 11 digits, which CleGs1
    // then weighs.
    switch (Chiffre(d[5])) {
    case 0:
    case 1:
    case 2:
        r += d.mid(0, 2) + d[5] + QStringLiteral("0000") + d.mid(2, 3);
        break;
    case 3:
        r += d.mid(0, 3) + QStringLiteral("00000") + d.mid(3, 2);
        break;
    case 4:
        r += d.mid(0, 4) + QStringLiteral("00000") + d[4];
        break;
    default:
        r += d.mid(0, 5) + QStringLiteral("0000") + d[5];
        break;
    }
    return r;
}

// The check digit of a UPC-E code is that of the UPC-A code it shortens, not of its own digits: 0
// and 123456 expand to 01234500006, whose check is 5.
int CleUpcE(QChar systeme, const QString& six)
{
    return CleGs1(UpcEVersUpcA(systeme, six));
}

void EncoderEanUpc(TxCodeBarre& r, const QString& v)
{
    const QString nom = NomTypeCodeBarre(r.TypeCode);
    TxConstruction c;
    switch (r.TypeCode) {
    case tcEan13: {
        const QString d = CompleterCle(nom, v, 13);
        SymboleEan13(c, d, false);
        TextesEan13(c, d);
        r.Donnees = d;
        Terminer(r, c, 11, 7);
        return;
    }
    case tcUpcA: {
        const QString d = CompleterCle(nom, v, 12);
        SymboleEan13(c, QLatin1Char('0') + d, true);
        // The first and last digits are printed outside the symbol, beside their own long bars;
        // the other ten fill modules 10 to 45 and 50 to 85, between those bars.
        c.Texte(d.left(1), -7, 0);
        c.Texte(d.mid(1, 5), 10, 45);
        c.Texte(d.mid(6, 5), 50, 85);
        c.Texte(d.mid(11, 1), 95, 102);
        r.Donnees = d;
        Terminer(r, c, 9, 9);
        return;
    }
    case tcEan8: {
        const QString d = CompleterCle(nom, v, 8);
        // Same scheme as EAN-13 with four digits a side, 67 modules in all. The left digits are
        // all odd, as no extra digit is hidden in the parities.
        c.Motif("101", u'g');
        for (int k = 0; k < 4; ++k)
            c.Motif(CImpairs[Chiffre(d[k])], u'n');
        c.Motif("01010", u'g');
        for (int k = 4; k < 8; ++k)
            c.Motif(CDroits[Chiffre(d[k])], u'n');
        c.Motif("101", u'g');
        c.Texte(d.left(4), 3, 31);
        c.Texte(d.mid(4), 36, 64);
        r.Donnees = d;
        Terminer(r, c, 7, 7);
        return;
    }
    case tcEan13Plus2:
    case tcEan13Plus5: {
        const int n = r.TypeCode == tcEan13Plus2 ? 2 : 5;
        QString principal = v;
        QString complement;
        qsizetype coupe = -1;
        // The cut is at the first separator; what follows it must be digits only once trimmed, so
        // a second separator within it is refused.
        for (qsizetype i = 0; i < v.size() && coupe < 0; ++i)
            if (v[i] == u' ' || v[i] == u'+' || v[i] == u'-')
                coupe = i;
        if (coupe >= 0) {
            principal = Rogner(v.left(coupe));
            complement = Rogner(v.mid(coupe + 1));
        } else if (QueDesChiffres(v) && (v.size() == 12 + n || v.size() == 13 + n)) {
            principal = v.left(v.size() - n);
            complement = v.right(n);
        }
        if (!QueDesChiffres(principal) || (principal.size() != 12 && principal.size() != 13)
            || !QueDesChiffres(complement) || complement.size() != n)
            throw TxRefus{QStringLiteral("%1 : 12 ou 13 chiffres puis %2 chiffres attendus").arg(nom).arg(n)};
        const QString d = CompleterCle(nom, principal, 13);
        SymboleEan13(c, d, false);
        TextesEan13(c, d);
        // The nine light modules keep the add-on apart from the closing guard of the main symbol.
        c.Blanc(9);
        Complement(c, complement);
        r.Donnees = d + complement;
        Terminer(r, c, 11, 5);
        return;
    }
    case tcUpcE: {
        if (!QueDesChiffres(v) || (v.size() != 7 && v.size() != 8)) {
            QString m = nom + QStringLiteral(" : 7 ou 8 chiffres attendus (le système 0 ou 1, six chiffres, la clé)");
            if (QueDesChiffres(v) && v.size() == 6)
                m += QStringLiteral(" ; six chiffres seuls : écrire le système 0 devant");
            else if (QueDesChiffres(v) && v.size() == 12)
                m += QStringLiteral(" ; un UPC-A de 12 chiffres : choisir le type UPC-A");
            throw TxRefus{m};
        }
        QString d;
        const bool systemeValable = v[0] == u'0' || v[0] == u'1';
        if (v.size() == 7) {
            // Six digits and their check (system 0 left out), or a system
            // and six digits without check.
            const int cle = CleUpcE(u'0', v.left(6));
            if (Chiffre(v[6]) == cle) {
                if (systemeValable)
                    throw TxRefus{QStringLiteral("%1 : 7 chiffres ambigus, le système %2 et six chiffres sans clé, "
                                                 "ou six chiffres et leur clé (0%3 ?) : donner les 8 chiffres")
                                      .arg(nom, v.left(1), v)};
                d = QLatin1Char('0') + v;
            } else {
                if (!systemeValable)
                    throw TxRefus{QStringLiteral("%1 : ni le système 0 ou 1 suivi de six chiffres, ni six chiffres "
                                                 "suivis de leur clé (%2 lue, %3 attendue)")
                                      .arg(nom)
                                      .arg(Chiffre(v[6]))
                                      .arg(cle)};
                d = v + QString::number(CleUpcE(v[0], v.mid(1, 6)));
            }
        } else {
            if (!systemeValable)
                throw TxRefus{nom + QStringLiteral(" : le premier chiffre (le système) doit être 0 ou 1")};
            const int attendue = CleUpcE(v[0], v.mid(1, 6));
            if (Chiffre(v[7]) != attendue)
                throw TxRefus{QStringLiteral("%1 : clé fausse (%2 lue, %3 attendue)")
                                  .arg(nom)
                                  .arg(Chiffre(v[7]))
                                  .arg(attendue)};
            d = v;
        }
        // From here d has eight digits. The system and the check are not drawn; the parities of
        // the six others carry both. 01234565 uses row 5, PIIPPI, and the same row under system 1
        // would be IPPIIP.
        QString parites = QString::fromLatin1(CParitesUpcE[Chiffre(d[7])]);
        if (d[0] == u'1')
            for (QChar& p : parites)
                p = p == u'I' ? u'P' : u'I';
        c.Motif("101", u'g');
        for (int k = 0; k < 6; ++k) {
            const int n = Chiffre(d[k + 1]);
            c.Motif(parites[k] == u'I' ? CImpairs[n] : CPairs[n], u'n');
        }
        c.Motif("010101", u'g');
        c.Texte(d.left(1), -7, 0);
        c.Texte(d.mid(1, 6), 3, 45);
        // The symbol is 3 + 42 + 6 = 51 modules wide, so this digit fills exactly the right margin
        // of 7 given to Terminer.
        c.Texte(d.mid(7, 1), 51, 58);
        r.Donnees = d;
        Terminer(r, c, 9, 7);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------- 2 of 5

void EncoderItf(TxCodeBarre& r, const QString& v)
{
    const QString nom = NomTypeCodeBarre(r.TypeCode);
    QString d;
    if (r.TypeCode == tcItf) {
        // Digits are drawn in pairs, so an odd count is refused, not padded with a zero. Plain ITF
        // adds and verifies no check digit; ITF-6 and ITF-14 go through CompleterCle.
        if (v.isEmpty() || !QueDesChiffres(v) || v.size() % 2 != 0)
            throw TxRefus{nom + QStringLiteral(" : un nombre pair de chiffres attendu")};
        d = v;
    } else {
        d = CompleterCle(nom, v, r.TypeCode == tcItf6 ? 6 : 14);
    }
    TxConstruction c;
    c.Largeurs(QStringLiteral("1111"), u'n');
    for (qsizetype i = 0; i < d.size(); i += 2) {
        // The first digit of a pair is drawn in the bars, the second in the spaces between them.
        // For 12, WNNNW and NWNNW interleave into the widths 3113111133, a wide element being
        // three modules.
        const char* barres = CDeuxSurCinq[Chiffre(d[i])];
        const char* espaces = CDeuxSurCinq[Chiffre(d[i + 1])];
        QString l;
        for (int k = 0; k < 5; ++k)
        {
            l += QLatin1Char(barres[k] == 'W' ? '3' : '1');
            l += QLatin1Char(espaces[k] == 'W' ? '3' : '1');
        }
        c.Largeurs(l, u'n');
    }
    c.Largeurs(QStringLiteral("311"), u'n');
    c.Texte(d, 0, c.Position());
    r.Donnees = d;
    Terminer(r, c, 10, 10);
    // Set after Terminer, for ITF-14 alone; the other types leave the value of a new TxCodeBarre.
    if (r.TypeCode == tcItf14)
        r.Porteur = 5;
}

// ---------------------------------------------------------------- Code 39

// The nine widths of a character, "" when Code 39 has none for it.
QString Largeurs39(QChar car)
{
    // Ranks follow CCaracteres39, where 40 characters form four groups of ten and the last four
    // stand apart. Lower-case letters are not in it and give "".
    int rang = -1;
    for (int i = 0; CCaracteres39[i]; ++i)
        if (CCaracteres39[i] == car.unicode())
            rang = i;
    if (rang < 0)
        return {};
    int barres[5] = {1, 1, 1, 1, 1};
    int espaces[4] = {1, 1, 1, 1};
    if (rang < 40) {
        // "A" has rank 10: row 0 widens bars 0 and 4, group 1 widens space 2, and the nine widths
        // read 311113113.
        barres[CBarresLarges39[rang % 10][0]] = 3;
        barres[CBarresLarges39[rang % 10][1]] = 3;
        espaces[CEspaceLarge39[rang / 10]] = 3;
    } else {
        for (int e : CEspacesLarges39[rang - 40])
            espaces[e] = 3;
    }
    QString l;
    for (int k = 0; k < 5; ++k) {
        l += QChar(u'0' + barres[k]);
        if (k < 4)
            l += QChar(u'0' + espaces[k]);
    }
    return l;
}

// A character of a message, a surrogate pair whole.
QString CaractereEn(const QString& v, qsizetype i)
{
    // Keeps the pair together so that a refusal shows the character the user typed, not half of
    // it.
    if (v[i].isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate())
        return v.mid(i, 2);
    return QString(v[i]);
}

void EncoderCode39(TxCodeBarre& r, const QString& v)
{
    // "*" has a pattern but is refused in a value, because it marks the start and stop added
    // below; inside the data it would end the reading early.
    for (qsizetype i = 0; i < v.size(); ++i)
        if (v[i] == u'*' || Largeurs39(v[i]).isEmpty())
            throw TxRefus{QStringLiteral("Code 39 : caractère « %1 » non codable (chiffres, majuscules, espace et "
                                         "- . $ / + %)")
                              .arg(CaractereEn(v, i))};
    TxConstruction c;
    const QString complet = QLatin1Char('*') + v + QLatin1Char('*');
    for (qsizetype i = 0; i < complet.size(); ++i) {
        if (i > 0)
            c.Blanc(1);
        c.Largeurs(Largeurs39(complet[i]), u'n');
    }
    c.Texte(v, 0, c.Position());
    r.Donnees = v;
    Terminer(r, c, 10, 10);
}

// ---------------------------------------------------------------- Code 128

enum TxJeu : int { jA = 0, jB = 1, jC = 2 };
// The way one step consumes input: two digits as a set C pair, one character of the current set,
// or one borrowed from the other set. paAucun means the set cannot take the character.
enum TxPas : uint8_t { paAucun, paPaire, paSimple, paBascule };

// For sets A and B only; jC would be answered as if it were B. A holds codes 0 to 95, B 32 to 127,
// so the range 32 to 95 is common.
bool DansJeu(int car, int jeu)
{
    return jeu == jA ? car <= 95 : car >= 32 && car <= 127;
}

// Assumes DansJeu holds. In set A the control characters come after the others: code 9 gives 73,
// while "A" gives 33 in both sets.
int ValeurDansJeu(int car, int jeu)
{
    if (jeu == jA)
        return car < 32 ? car + 64 : car - 32;
    return car - 32;
}

bool EstChiffre(int car)
{
    return car >= '0' && car <= '9';
}

void EncoderCode128(TxCodeBarre& r, const QString& v)
{
    QVector<int> cars;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i].unicode() > 127)
            throw TxRefus{QStringLiteral("Code 128 : caractère « %1 » non codable (ASCII seulement)")
                              .arg(CaractereEn(v, i))};
        cars << v[i].unicode();
    }
    const int n = int(cars.size());
    if (n == 0)
        throw TxRefus{QStringLiteral("Code 128 : valeur vide")};

    // Fewest symbol characters from each position in each set, from the end.
    constexpr int Impossible = std::numeric_limits<int>::max() / 4;
    struct TxChoix {
        int Jeu = jB;
        TxPas Pas = paAucun;
    };
    // cout[i][s] is the fewest symbols needed for the text from i on when set s is active; the row
    // past the end is zero. Impossible is a quarter of the int range, so adding 1 or 2 to it
    // cannot overflow.
    QVector<std::array<int, 3>> cout(n + 1, {0, 0, 0});
    QVector<std::array<TxChoix, 3>> choix(n + 1);
    // Cost of taking the character at i in set s without changing set first, with the step used
    // returned in pas. It reads rows i + 1 and i + 2, so the table must be filled from the end.
    auto rester = [&](int i, int s, TxPas& pas) {
        pas = paAucun;
        if (s == jC) {
            if (i + 1 < n && EstChiffre(cars[i]) && EstChiffre(cars[i + 1]) && cout[i + 2][jC] < Impossible) {
                pas = paPaire;
                return 1 + cout[i + 2][jC];
            }
            return Impossible;
        }
        if (cout[i + 1][s] >= Impossible)
            return Impossible;
        if (DansJeu(cars[i], s)) {
            pas = paSimple;
            return 1 + cout[i + 1][s];
        }
        if (DansJeu(cars[i], s == jA ? jB : jA)) {
            pas = paBascule;
            // Costs two symbols, the shift and the character, and leaves set s active for what
            // follows.
            return 2 + cout[i + 1][s];
        }
        return Impossible;
    };
    for (int i = n - 1; i >= 0; --i) {
        for (int s : {jA, jB, jC}) {
            TxPas pas;
            int meilleur = rester(i, s, pas);
            TxChoix c{s, pas};
            for (int t : {jB, jC, jA}) {
                if (t == s)
                    continue;
                TxPas pasT;
                const int resteT = rester(i, t, pasT);
                // A change adds one symbol. The strict comparison keeps the current set on a tie:
                // for A12, staying in B costs as much as moving to C for one pair, so B stays.
                if (resteT < Impossible && 1 + resteT < meilleur) {
                    meilleur = 1 + resteT;
                    c = {t, pasT};
                }
            }
            cout[i][s] = meilleur;
            choix[i][s] = c;
        }
    }
    int depart = -1;
    int coutDepart = Impossible;
    TxPas pasDepart = paAucun;
    // The start symbol costs the same for each set, so only the remainder is compared; ties go to
    // B, then C.
    for (int s : {jB, jC, jA}) {
        TxPas pas;
        const int c = rester(0, s, pas);
        if (c < coutDepart) {
            coutDepart = c;
            depart = s;
            pasDepart = pas;
        }
    }
    if (depart < 0)
        throw TxRefus{QStringLiteral("Code 128 : valeur non codable")};

    QVector<int> symboles{depart == jA ? CDepartA : depart == jB ? CDepartB : CDepartC};
    int jeu = depart;
    for (int i = 0; i < n;) {
        // The first step comes from the choice of start, not from choix[0]: that table assumes a
        // set already active and could ask for a change where the start symbol alone does the job.
        TxPas pas = pasDepart;
        if (i > 0) {
            const TxChoix c = choix[i][jeu];
            if (c.Jeu != jeu) {
                symboles << (c.Jeu == jA ? CChangementA : c.Jeu == jB ? CChangementB : CChangementC);
                jeu = c.Jeu;
            }
            pas = c.Pas;
        }
        switch (pas) {
        case paPaire:
            // A pair is its own value, 00 to 99. A1234 becomes 104, 33, 99, 12, 34: start B, "A",
            // change to C, then two pairs.
            symboles << (cars[i] - '0') * 10 + (cars[i + 1] - '0');
            i += 2;
            break;
        case paSimple:
            symboles << ValeurDansJeu(cars[i], jeu);
            ++i;
            break;
        case paBascule:
            symboles << CBascule << ValeurDansJeu(cars[i], jeu == jA ? jB : jA);
            ++i;
            break;
        case paAucun:
            throw TxRefus{QStringLiteral("Code 128 : valeur non codable")};
        }
    }
    // The start symbol counts once and each later one is multiplied by its position. For A1234:
    // 104 + 33 + 198 + 36 + 136 = 507, and 507 modulo 103 gives 95.
    int somme = symboles[0];
    for (qsizetype k = 1; k < symboles.size(); ++k)
        somme += symboles[k] * int(k);
    symboles << somme % 103 << CArret;

    TxConstruction c;
    for (int s : symboles)
        c.Largeurs(QString::fromLatin1(CMotifs128[s]), u'n');
    QString texte;
    for (QChar car : v)
        if (car.unicode() >= 32)
            texte += car;
    c.Texte(texte, 0, c.Position());
    r.Donnees = v;
    Terminer(r, c, 10, 10);
}

// ---------------------------------------------------------------- names

QString NomNormalise(const QString& nom)
{
    // Names are compared in this form, so "ean 13", "EAN_13" and "EAN-13" are one. "+" is kept, as
    // it sets the add-on types apart from plain EAN-13.
    QString r;
    for (QChar c : SansAccents(nom))
        if (c != u'\t' && c != u' ' && c != u'-' && c != u'.' && c != u'_')
            r += c;
    return r.toUpper();
}

// The types TypeCodeBarreDeNom can find by their display name; a new type has to be listed here as
// well as in NomTypeCodeBarre.
constexpr TxTypeCodeBarre CTypes[] = {tcAucun, tcEan13, tcEan8,  tcEan13Plus2, tcEan13Plus5, tcUpcA,
                                      tcUpcE,  tcItf,   tcItf6,  tcItf14,      tcCode39,     tcCode128};

} // namespace

QString NomTypeCodeBarre(TxTypeCodeBarre type)
{
    switch (type) {
    case tcAucun:
        return QStringLiteral("Aucun");
    case tcEan13:
        return QStringLiteral("EAN-13");
    case tcEan8:
        return QStringLiteral("EAN-8");
    case tcEan13Plus2:
        return QStringLiteral("EAN-13+2");
    case tcEan13Plus5:
        return QStringLiteral("EAN-13+5");
    case tcUpcA:
        return QStringLiteral("UPC-A");
    case tcUpcE:
        return QStringLiteral("UPC-E");
    case tcItf:
        return QStringLiteral("ITF");
    case tcItf6:
        return QStringLiteral("ITF-6");
    case tcItf14:
        return QStringLiteral("ITF-14");
    case tcCode39:
        return QStringLiteral("Code 39");
    case tcCode128:
        return QStringLiteral("Code 128");
    }
    return {};
}

// An empty name counts as known and means no barcode. On false, type is left at tcAucun.
bool TypeCodeBarreDeNom(const QString& nom, TxTypeCodeBarre& type)
{
    const QString n = NomNormalise(nom);
    type = tcAucun;
    if (n.isEmpty())
        return true;
    for (TxTypeCodeBarre t : CTypes)
        if (NomNormalise(NomTypeCodeBarre(t)) == n) {
            type = t;
            return true;
        }
    // Other accepted spellings, which must be written as NomNormalise returns them, in capitals
    // and without spaces, hyphens, dots or underscores, or they never match.
    static const struct {
        const char* Nom;
        TxTypeCodeBarre Type;
    } autres[] = {{"EAN", tcEan13},  {"EAN+2", tcEan13Plus2}, {"EAN+5", tcEan13Plus5},         {"UPC", tcUpcA},
                  {"I2OF5", tcItf},  {"INTERLEAVED2OF5", tcItf}, {"C39", tcCode39}, {"C128", tcCode128}};
    for (const auto& a : autres)
        if (n == QLatin1String(a.Nom)) {
            type = a.Type;
            return true;
        }
    return false;
}

// Weights 3 and 1 alternate from the right, so leading zeros do not change the result. For
// 400638133393 the sum is 89 and the check 1. The last modulo turns 10 into 0 when the sum is a
// multiple of ten. Returns -1 for an empty or non-digit string.
int32_t CleGs1(const QString& chiffres)
{
    if (chiffres.isEmpty() || !QueDesChiffres(chiffres))
        return -1;
    int somme = 0;
    int poids = 3;
    for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
        somme += Chiffre(chiffres[i]) * poids;
        poids = 4 - poids;
    }
    return (10 - somme % 10) % 10;
}

TxCodeBarre CodeBarre(TxTypeCodeBarre type, const QString& valeur)
{
    TxCodeBarre r;
    r.TypeCode = type;
    if (type == tcAucun)
        return r;
    // A blank value is not an error: the result carries its type and neither bars nor message, for
    // every type.
    const QString rognee = Rogner(valeur);
    if (rognee.isEmpty())
        return r;
    // Code 39 and Code 128 can encode spaces, so leading and trailing ones are data and the value
    // is passed on untrimmed.
    const QString v = type == tcCode39 || type == tcCode128 ? valeur : rognee;
    try {
        switch (type) {
        case tcCode39:
            EncoderCode39(r, v);
            break;
        case tcCode128:
            EncoderCode128(r, v);
            break;
        case tcItf:
        case tcItf6:
        case tcItf14:
            EncoderItf(r, v);
            break;
        default:
            EncoderEanUpc(r, v);
            break;
        }
    } catch (const TxRefus& refus) {
        // Starts from a new result so that nothing an encoder had already filled in stays beside
        // the message.
        r = TxCodeBarre();
        r.TypeCode = type;
        r.Erreur = refus.Message;
    } catch (const std::exception& e) {
        // TxRefus does not derive from std::exception, hence two handlers. Failures of the
        // standard library also end as a message here instead of reaching the caller.
        r = TxCodeBarre();
        r.TypeCode = type;
        r.Erreur = PhraseAvecRaison(NomTypeCodeBarre(type), TxConnexion::TraduireErreurOuMessage(e));
    }
    return r;
}

TxCodeBarre CodeBarreParNom(const QString& typeNom, const QString& valeur)
{
    TxTypeCodeBarre type = tcAucun;
    if (TypeCodeBarreDeNom(typeNom, type))
        return CodeBarre(type, valeur);
    TxCodeBarre r;
    // An unknown type is reported only when there is a value to draw; with a blank value the
    // result stays empty and silent.
    if (!Rogner(valeur).isEmpty())
        r.Erreur = QStringLiteral("Code-barres : type inconnu « %1 »").arg(Rogner(typeNom));
    return r;
}

// Degrees for an orientation word, compared without regard to case or separators. An empty or
// unknown word gives 0, with no error.
int32_t AngleOrientation(const QString& orientation)
{
    const QString n = NomNormalise(orientation);
    if (n == QLatin1String("GAUCHE"))
        return 90;
    if (n == QLatin1String("DROITE"))
        return 270;
    if (n == QLatin1String("INVERSE"))
        return 180;
    return 0;
}

} // namespace zov::report
