/*
 * Decides which member state a text is a valid VAT number of. TxTvaIntracom::Etat turns Unicode
 * punctuation and digits into ASCII and letters into upper case, looks the first two characters up
 * in the table Etats and hands the whole text, prefix included, to that state's rule. A rule
 * strips its own separators and prefix, then tests the form, then the key, using the shared sums
 * and remainders defined before the rules. Valide and AutreEtat only interpret the answer of Etat.
 * Nothing but constant tables is kept between calls.
 */
#include "data/reference/TvaIntracom.h"

#include <QDate>

#include <array>
#include <initializer_list>

namespace zov {

namespace {

// The text handled as python-stdnum handles it: the slices of a string, the
// digit test, the separators each state removes.

bool Chiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Non-empty and all ASCII digits.
bool Chiffres(QStringView t)
{
    // An empty text must fail here: several rules read n[0] right after this test and rely on it
    // to know that a first character exists.
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!Chiffre(c))
            return false;
    return true;
}

int V(QChar c) { return c.unicode() - u'0'; }

// s[a:b] with Python's bounds (negative counts from the end, clamped).
QStringView Tranche(QStringView s, qsizetype a, qsizetype b)
{
    // The result is a view into s, so the string behind s must outlive it. With 10 characters,
    // Depuis(s, -2) starts at 8 and gives the last two; a bound past the end is cut to the size,
    // and crossed bounds give an empty view.
    const qsizetype n = s.size();
    if (a < 0)
        a = std::max<qsizetype>(0, n + a);
    if (b < 0)
        b = std::max<qsizetype>(0, n + b);
    a = std::min(a, n);
    b = std::min(b, n);
    return a < b ? s.mid(a, b - a) : QStringView();
}
QStringView Depuis(QStringView s, qsizetype a) { return Tranche(s, a, s.size()); }
QStringView Jusqua(QStringView s, qsizetype b) { return Tranche(s, 0, b); }

// Some digit other than 0: Python's int(x) > 0 on digits of any length.
bool Positif(QStringView chiffres)
{
    for (const QChar c : chiffres)
        if (c != u'0')
            return true;
    return false;
}

// The value of at most 18 digits.
qint64 Entier(QStringView chiffres)
{
    // No digit test is made here, so the callers run Chiffres first. Eighteen digits stay below
    // the limit of qint64.
    qint64 n = 0;
    for (const QChar c : chiffres)
        n = n * 10 + V(c);
    return n;
}

// The digit sum with weights, over as many digits as there are weights.
int Pondere(QStringView t, std::initializer_list<int> poids)
{
    // Digits beyond the last weight are ignored. The rules use this to leave the key out (nine
    // weights on ten digits) or to take it in, with a last weight of 1.
    int s = 0;
    qsizetype i = 0;
    for (const int p : poids) {
        if (i >= t.size())
            break;
        s += p * V(t[i++]);
    }
    return s;
}

// The C++ remainder takes the sign of the dividend, so it is brought back to 0..n-1: Mod(-3, 11)
// is 8, where -3 % 11 alone gives -3.
int Mod(qint64 a, int n) { return int(((a % n) + n) % n); }

// Unicode dashes, dots, slashes, colons, commas, blanks and digits taken to
// their ASCII forms, as the first step of every check.
QString Normaliser(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        if (u == 0x00A0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0x1680)
            c = u' ';
        else if ((u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0xFE63 || u == 0xFF0D || u == 0x00AF || u == 0x058A
                 || u == 0x05BE || u == 0x2043 || u == 0x02D7 || u == 0x207B || u == 0x208B)
            c = u'-';
        else if (u == 0x00B7 || u == 0x2022 || u == 0x2024 || u == 0x2027 || u == 0x2219 || u == 0x22C5 || u == 0xFF0E
                 || u == 0x3002 || u == 0x0387)
            c = u'.';
        else if (u == 0xFF0F || u == 0x2044 || u == 0x2215 || u == 0x29F8)
            c = u'/';
        else if (u == 0xFF1A || u == 0xFE55 || u == 0xFE13)
            c = u':';
        else if (u == 0xFF0C || u == 0x060C || u == 0x201A || u == 0x3001 || u == 0xFE50 || u == 0x00B8)
            c = u',';
        else if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(char16_t(u'0' + (u - 0xFF10)));
        r += c;
    }
    return r;
}

QString Epure(const QString& t) { return t.toUpper().trimmed(); }

// clean(number, separators).upper().strip(), then the state's prefix off.
QString Compacter(const QString& t, QStringView separateurs, std::initializer_list<const char*> prefixes)
{
    // Separators go first, so that the prefix is found even when they stand before it. At most one
    // prefix is removed, and the cut of 2 assumes that each one has two letters.
    QString r;
    for (const QChar c : t)
        if (!separateurs.contains(c))
            r += c;
    r = Epure(r);
    for (const char* p : prefixes)
        if (r.startsWith(QLatin1String(p))) {
            r = r.mid(2);
            break;
        }
    return r;
}

// The bounds on the year match Python's dates; QDate alone would also accept negative years.
bool Date(int annee, int mois, int jour) { return annee >= 1 && annee <= 9999 && QDate::isValid(annee, mois, jour); }

int Luhn(QStringView t)
{
    // Works from the right, where the last digit counts once and the one before it twice. A
    // doubled value of two digits is replaced by their sum: 7 gives 14, then 5. A result of 0
    // means that the last digit is the right key.
    int s = 0;
    bool doubler = false;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        int v = V(t[i]);
        if (doubler) {
            v *= 2;
            v = v / 10 + v % 10;
        }
        s += v;
        doubler = !doubler;
    }
    return s % 10;
}
bool LuhnValide(QStringView t) { return Chiffres(t) && Luhn(t) == 0; }
QChar ChiffreLuhn(QStringView t)
{
    // The added 0 holds the place of the key, so each digit gets the weight it will have in the
    // full number. A remainder of 3 asks for the key 7, and a remainder of 0 for the key 0.
    const int ck = Luhn(QString(t.toString() + u'0'));
    return QChar(char16_t(u'0' + (ck == 0 ? 0 : 10 - ck)));
}

// ISO 7064 MOD 11, 10.
bool Mod1110(QStringView t)
{
    // Starting at 5 makes the first step neutral: 5 doubled is 10, which modulo 10 leaves just the
    // first digit. A running value of 0 counts as 10 before doubling. The key is part of t, and
    // the text is right when the last value is 1.
    int c = 5;
    for (const QChar ch : t)
        c = ((c == 0 ? 10 : c) * 2 % 11 + V(ch)) % 10;
    return c == 1;
}

// ISO 7064 MOD 97-10 over letters and digits (A = 10).
bool Mod9710(QStringView t)
{
    // The remainder is carried along, so the length of the number does not matter. A letter stands
    // for two digits and shifts by 100: for "NL", N is 23, then 23 * 100 + 21 = 2321 leaves 90.
    int r = 0;
    for (const QChar c : t) {
        int v;
        if (Chiffre(c))
            v = V(c);
        else if (c >= u'A' && c <= u'Z')
            v = c.unicode() - u'A' + 10;
        else
            return false;
        r = v >= 10 ? (r * 100 + v) % 97 : (r * 10 + v) % 97;
    }
    return r == 1;
}

// ---------------------------------------------------------------- the states

bool AT(const QString& t)
{
    // The form is U and eight digits. The slice 1 to 8 holds the first seven of them, and the last
    // is the key. A Luhn remainder of 9 gives 6 - 9 = -3, hence the key 7.
    const QString n = Compacter(t, u" -./", {"AT"});
    if (Jusqua(n, 1) != u"U" || !Chiffres(Depuis(n, 1)) || n.size() != 9)
        return false;
    return QChar(char16_t(u'0' + Mod(6 - Luhn(Tranche(n, 1, 8)), 10))) == n[8];
}

bool BE(const QString& t)
{
    // Parentheses are not among the separators, so a leading "(0)" is still there to be turned
    // into 0. A number of nine digits gets the same leading 0, and the key is then always read on
    // ten.
    QString n = Compacter(t, u" -./", {"BE"});
    if (n.startsWith(QLatin1String("(0)")))
        n = u'0' + n.mid(3);
    if (n.size() == 9)
        n = u'0' + n;
    if (!Chiffres(n) || !Positif(n) || n.size() != 10)
        return false;
    // The first eight digits plus the two of the key must be a multiple of 97: for 00000100 the
    // key is 94, as 100 + 94 = 194.
    return (Entier(Jusqua(n, -2)) + Entier(Depuis(n, -2))) % 97 == 0;
}

bool EgnBulgare(QStringView n)
{
    if (!Chiffres(n) || n.size() != 10)
        return false;
    // The month also carries the century: 1 to 12 for the 1900s, 20 more for the 1800s, 40 more
    // for the 2000s. So 05 and 43 read as March 2005.
    int annee = int(Entier(n.mid(0, 2))) + 1900, mois = int(Entier(n.mid(2, 2)));
    const int jour = int(Entier(n.mid(4, 2)));
    if (mois > 40) {
        annee += 100;
        mois -= 40;
    } else if (mois > 20) {
        annee -= 100;
        mois -= 20;
    }
    if (!Date(annee, mois, jour))
        return false;
    return Pondere(n, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11 % 10 == V(n[9]);
}

bool BG(const QString& t)
{
    const QString n = Compacter(t, u" -.", {"BG"});
    if (!Chiffres(n))
        return false;
    // Nine digits: weights 1 to 8 first. A remainder of 10 does not fit in one digit, so the sum
    // is taken again with weights 3 to 10, and a second 10 counts as 0.
    if (n.size() == 9) {
        int c = 0;
        for (int i = 0; i < 8; ++i)
            c += (i + 1) * V(n[i]);
        c %= 11;
        if (c == 10) {
            c = 0;
            for (int i = 0; i < 8; ++i)
                c += (i + 3) * V(n[i]);
            c %= 11;
        }
        return c % 10 == V(n[8]);
    }
    if (n.size() != 10)
        return false;
    // A number of ten digits is accepted as soon as one of three rules holds: the dated number,
    // this weighted sum, or the sum below.
    if (EgnBulgare(n) || Pondere(n, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10 == V(n[9]))
        return true;
    // A multiple of 11 gives the key 0. A result of 10 has no digit and fails the number.
    const int c = Mod(11 - Pondere(n, {4, 3, 2, 7, 6, 5, 4, 3, 2}), 11);
    return c < 10 && c == V(n[9]);
}

bool CY(const QString& t)
{
    const QString n = Compacter(t, u" -", {"CY"});
    if (!Chiffres(Jusqua(n, -1)) || n.size() != 9 || n.startsWith(QLatin1String("12")))
        return false;
    // The digits at indexes 0, 2, 4 and 6 are replaced through this table, and the others count as
    // they are. The sum modulo 26 picks the final letter: 30 leaves 4, so E.
    static const int traduction[] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    int s = 0;
    for (int i = 0; i < 8; ++i)
        s += i % 2 == 0 ? traduction[V(n[i])] : V(n[i]);
    return QChar(char16_t(u'A' + s % 26)) == n[8];
}

// The Czech and Slovak birth numbers.
bool NumeroNaissance(QStringView n)
{
    if (!Chiffres(n) || (n.size() != 9 && n.size() != 10))
        return false;
    // The two remainders take off the 20, 50 or 70 that may be added to the month: 62 gives 12,
    // and 82 gives 32, then 12.
    int annee = 1900 + int(Entier(n.mid(0, 2)));
    const int mois = int(Entier(n.mid(2, 2))) % 50 % 20, jour = int(Entier(n.mid(4, 2)));
    // The length settles the century. Nine digits belong to births up to 1953, so 80 to 99 mean
    // the 1880s and 1890s and 54 to 79 are refused; they carry no key. With ten digits, 00 to 53
    // mean the 2000s.
    if (n.size() == 9) {
        if (annee >= 1980)
            annee -= 100;
        if (annee > 1953)
            return false;
    } else if (annee < 1954) {
        annee += 100;
    }
    if (!Date(annee, mois, jour))
        return false;
    if (n.size() == 10) {
        // The key is the first nine digits modulo 11. A remainder of 10 is written 0 for a birth
        // before 1985 and refused from then on.
        int c = int(Entier(n.mid(0, 9)) % 11);
        if (QDate(annee, mois, jour) < QDate(1985, 1, 1))
            c %= 10;
        return c < 10 && c == V(n[9]);
    }
    return true;
}

bool CZ(const QString& t)
{
    const QString n = Compacter(t, u" /", {"CZ"});
    if (!Chiffres(n))
        return false;
    if (n.size() == 8) {
        if (n[0] == u'9')
            return false;
        int s = 0;
        for (int i = 0; i < 7; ++i)
            s += (8 - i) * V(n[i]);
        // The key is 11 less the sum modulo 11. A result of 0 is written 1, and a result of 10 is
        // written 0.
        int c = Mod(11 - s, 11);
        return (c == 0 ? 1 : c) % 10 == V(n[7]);
    }
    // Nine digits with a leading 6 are settled here and are not tried as a birth number. The 6
    // stays out of the sum: a sum that is a multiple of 11 gives 10, then 8 - 10 = -2, hence the
    // key 8.
    if (n.size() == 9 && n[0] == u'6') {
        int s = 0;
        for (int i = 0; i < 7; ++i)
            s += (8 - i) * V(n[i + 1]);
        s %= 11;
        return Mod(8 - Mod(10 - s, 11), 10) == V(n[8]);
    }
    return NumeroNaissance(n);
}

bool DE(const QString& t)
{
    const QString n = Compacter(t, u" -./,", {"DE"});
    return Chiffres(n) && n[0] != u'0' && n.size() == 9 && Mod1110(n);
}

bool DK(const QString& t)
{
    const QString n = Compacter(t, u" -.,/:", {"DK"});
    return Chiffres(n) && n[0] != u'0' && n.size() == 8 && Pondere(n, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0;
}

bool EE(const QString& t)
{
    const QString n = Compacter(t, u" ", {"EE"});
    return Chiffres(n) && n.size() == 9 && Pondere(n, {3, 7, 1, 3, 7, 1, 3, 7, 1}) % 10 == 0;
}

QChar LettreDni(QStringView chiffres) { return QStringView(u"TRWAGMYFPDXBNJZSQVHLCKE")[Entier(chiffres) % 23]; }

bool ES(const QString& t)
{
    const QString n = Compacter(t, u" -", {"ES"});
    if (!Chiffres(Tranche(n, 1, -1)) || n.size() != 9)
        return false;
    // The first character chooses what the key is computed on: the seven middle digits for K, L
    // and M, the first eight digits when it is a digit itself, and otherwise the cases below.
    const QChar premier = n[0];
    const QStringView milieu = Tranche(n, 1, -1);
    if (QStringView(u"KLM").contains(premier))
        return n[8] == LettreDni(milieu);
    if (Chiffre(premier))
        return Chiffres(Jusqua(n, -1)) && n[8] == LettreDni(Jusqua(n, -1));
    if (QStringView(u"XYZ").contains(premier)) {
        // X, Y and Z stand for a leading 0, 1 or 2: Y1234567 is computed as 11234567.
        const QString chiffres = QString::number(QStringView(u"XYZ").indexOf(premier)) + milieu.toString();
        return n[8] == LettreDni(chiffres);
    }
    if (!QStringView(u"ABCDEFGHJNPQRSUVW").contains(premier))
        return false;
    // The other letters take a Luhn key, accepted as the digit or as its letter: 0 is J, 1 is A,
    // up to 9, which is I.
    const QChar c = ChiffreLuhn(milieu);
    return n[8] == c || n[8] == QStringView(u"JABCDEFGHI")[V(c)];
}

bool FI(const QString& t)
{
    const QString n = Compacter(t, u" -", {"FI"});
    return Chiffres(n) && n.size() == 8 && Pondere(n, {7, 9, 10, 5, 8, 4, 2, 1}) % 11 == 0;
}

bool FR(const QString& t)
{
    static const QStringView alphabet(u"0123456789ABCDEFGHJKLMNPQRSTUVWXYZ");
    const QString n = Compacter(t, u" -.", {"FR"});
    for (const QChar c : Jusqua(n, 2))
        if (!alphabet.contains(c))
            return false;
    if (!Chiffres(Depuis(n, 2)) || n.size() != 11)
        return false;
    const QStringView siren = Depuis(n, 2);
    // Numbers that begin with 000 do not follow the Luhn rule and go straight to the key.
    if (siren.left(3) != u"000" && !LuhnValide(siren))
        return false;
    // The key is the nine digits followed by 12, modulo 97: for 000000001 it is 112 % 97 = 15.
    if (Chiffres(n))
        return Entier(n.left(2)) == (Entier(siren) * 100 + 12) % 97;
    const int a = int(alphabet.indexOf(n[0])), b = int(alphabet.indexOf(n[1]));
    // The two characters become one rank without gaps: "9Z" gives 9 * 24 + 33 - 10 = 239, and "A0"
    // follows with 10 * 34 + 0 - 100 = 240. The number is then compared with the quotient and the
    // remainder of this rank by 11.
    const int c = Chiffre(n[0]) ? a * 24 + b - 10 : a * 34 + b - 100;
    return (Entier(siren) + 1 + c / 11) % 11 == c % 11;
}

bool GR(const QString& t)
{
    QString n = Compacter(t, u" -./:", {"EL", "GR"});
    if (n.size() == 8)
        n = u'0' + n;
    if (!Chiffres(n) || n.size() != 9)
        return false;
    qint64 s = 0;
    // Doubling at each step gives the weights 128 down to 1, and the last doubling below makes
    // them 256 down to 2.
    for (int i = 0; i < 8; ++i)
        s = s * 2 + V(n[i]);
    return s * 2 % 11 % 10 == V(n[8]);
}

bool HR(const QString& t)
{
    const QString n = Compacter(t, u" -", {"HR"});
    return Chiffres(n) && n.size() == 11 && Mod1110(n);
}

bool HU(const QString& t)
{
    const QString n = Compacter(t, u" -", {"HU"});
    return Chiffres(n) && n.size() == 8 && Pondere(n, {9, 7, 3, 1, 9, 7, 3, 1}) % 10 == 0;
}

bool IE(const QString& t)
{
    // The place of a letter is its value: W is 0, A is 1, V is 22. X, Y and Z are refused after
    // the seventh character.
    static const QStringView alphabet(u"WABCDEFGHIJKLMNOPQRSTUV");
    const QString n = Compacter(t, u" -", {"IE"});
    if (!Chiffres(Jusqua(n, 1)) || !Chiffres(Tranche(n, 2, 7)))
        return false;
    for (const QChar c : Depuis(n, 7))
        if (!alphabet.contains(c))
            return false;
    if (n.size() != 8 && n.size() != 9)
        return false;
    const auto lettre = [&](QString x) {
        // calc_check_digit: the number compacted again, zero-filled to 7.
        x = Compacter(x, u" -", {"IE"});
        while (x.size() < 7)
            x.prepend(u'0');
        // The seven digits weigh 8 down to 2, and a second letter weighs 9. 1234567 sums to 112,
        // which leaves 20, so T; with a final A the sum is 121, which leaves 6, so F, giving
        // 1234567FA.
        int s = 0;
        for (int i = 0; i < 7; ++i)
            s += (8 - i) * V(x[i]);
        const QStringView reste = Depuis(x, 7);
        s += 9 * int(reste.isEmpty() ? 0 : alphabet.indexOf(reste));
        return alphabet[s % 23];
    };
    if (Chiffres(Jusqua(n, 7)))
        return n[7] == lettre(n.left(7) + Depuis(n, 8).toString());
    // The form with a letter or sign in second place: that character is ignored, the first digit
    // moves behind the other five, and the zero-fill restores seven digits.
    if (QStringView(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ+*").contains(n[1]))
        return n[7] == lettre(Tranche(n, 2, 7).toString() + n[0]);
    return false;
}

bool IT(const QString& t)
{
    const QString n = Compacter(t, u" -:", {"IT"});
    if (!Chiffres(n) || !Positif(Jusqua(n, 7)) || n.size() != 11)
        return false;
    // Digits 8 to 10 must be in this list. The texts all have three digits, so comparing them as
    // texts gives the order of the numbers.
    const QStringView bureau = n.mid(7, 3);
    if (!((bureau >= u"001" && bureau <= u"100") || bureau == u"120" || bureau == u"121" || bureau == u"888"
          || bureau == u"999"))
        return false;
    return Luhn(n) == 0;
}

bool LT(const QString& t)
{
    const QString n = Compacter(t, u" -", {"LT"});
    if (!Chiffres(n))
        return false;
    // In both lengths the digit just before the key must be 1.
    if (n.size() == 9) {
        if (n[7] != u'1')
            return false;
    } else if (n.size() == 12) {
        if (n[10] != u'1')
            return false;
    } else {
        return false;
    }
    // The weights run 1 to 9 and start again. If the remainder is 10, a second pass starts at
    // weight 3, and a remainder of 10 there counts as 0.
    const qsizetype k = n.size() - 1;
    int c = 0;
    for (qsizetype i = 0; i < k; ++i)
        c += int(1 + i % 9) * V(n[i]);
    c %= 11;
    if (c == 10) {
        c = 0;
        for (qsizetype i = 0; i < k; ++i)
            c += int(1 + (i + 2) % 9) * V(n[i]);
    }
    return c % 11 % 10 == V(n[k]);
}

bool LU(const QString& t)
{
    const QString n = Compacter(t, u" :.-", {"LU"});
    return Chiffres(n) && n.size() == 8 && Entier(n.left(6)) % 89 == Entier(n.mid(6, 2));
}

bool LV(const QString& t)
{
    const QString n = Compacter(t, u" -", {"LV"});
    if (!Chiffres(n) || n.size() != 11)
        return false;
    // A first digit above 3 cannot begin a day, so the number is not a dated one, and its sum, key
    // included, must leave 3.
    if (n[0] > u'3')
        return Pondere(n, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6, 1}) % 11 == 3;
    const int jour = int(Entier(n.mid(0, 2))), mois = int(Entier(n.mid(2, 2)));
    // The seventh digit is the century counted from 1800: 85 with a 1 there is 1985.
    const int annee = int(Entier(n.mid(4, 2))) + 1800 + V(n[6]) * 100;
    if (!Date(annee, mois, jour))
        return false;
    return (1 + Pondere(n, {10, 5, 8, 4, 2, 1, 6, 3, 7, 9})) % 11 % 10 == V(n[10]);
}

bool MT(const QString& t)
{
    const QString n = Compacter(t, u" -", {"MT"});
    // The last weights, 10 and 1, read the final two digits as one number, which must complete the
    // sum to a multiple of 37.
    return Chiffres(n) && n[0] != u'0' && n.size() == 8 && Pondere(n, {3, 4, 6, 7, 8, 9, 10, 1}) % 37 == 0;
}

bool NL(const QString& t)
{
    QString n = Compacter(t, u" -.", {"NL"});
    // bsn.compact of all but the last three, zero-filled to 9.
    QString debut = Jusqua(n, -3).toString();
    // Short numbers are accepted: 1234567B01 becomes 001234567B01 before its length is tested.
    while (debut.size() < 9)
        debut.prepend(u'0');
    n = debut + Depuis(n, -3).toString();
    if (!Chiffres(Jusqua(n, 9)) || !Positif(Jusqua(n, 9)))
        return false;
    if (!Chiffres(Depuis(n, 10)) || !Positif(Depuis(n, 10)))
        return false;
    if (n.size() != 12 || n[9] != u'B')
        return false;
    const QStringView bsn = n.left(9);
    int s = 0;
    for (int i = 0; i < 8; ++i)
        s += (9 - i) * V(bsn[i]);
    // Two keys are in use, and either is enough: the ninth digit against the weighted sum modulo
    // 11, or the remainder by 97 over the whole number with its letters.
    if (Mod(s - V(bsn[8]), 11) == 0)
        return true;
    return Mod9710(QStringLiteral("NL") + n);
}

bool PL(const QString& t)
{
    const QString n = Compacter(t, u" -", {"PL"});
    // The weight -1 compares the key with the sum of the other nine. A sum that leaves 10 matches
    // no digit, so such a number fails.
    return Chiffres(n) && n.size() == 10 && Mod(Pondere(n, {6, 5, 7, 2, 3, 4, 5, 6, 7, -1}), 11) == 0;
}

bool PT(const QString& t)
{
    const QString n = Compacter(t, u" -.", {"PT"});
    if (!Chiffres(n) || n[0] == u'0' || n.size() != 9)
        return false;
    int s = 0;
    for (int i = 0; i < 8; ++i)
        s += (9 - i) * V(n[i]);
    return Mod(11 - s, 11) % 10 == V(n[8]);
}

bool CnpRoumain(QStringView n)
{
    if (!Chiffres(n) || !QStringView(u"123456789").contains(n[0]) || n.size() != 13)
        return false;
    // Indexed by the first digit, which gives the century: 1 and 2 the 1900s, 3 and 4 the 1800s, 5
    // and 6 the 2000s.
    static const int siecles[] = {1900, 1900, 1900, 1800, 1800, 2000, 2000, 1900, 1900, 1900};
    const int annee = int(Entier(n.mid(1, 2))) + siecles[V(n[0])];
    if (!Date(annee, int(Entier(n.mid(3, 2))), int(Entier(n.mid(5, 2)))))
        return false;
    const int c = Pondere(n, {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9}) % 11;
    // A remainder of 10 is written 1.
    return (c == 10 ? 1 : c) == V(n[12]);
}

bool RO(const QString& t)
{
    QString n = Compacter(t, u" -", {});
    if (n.startsWith(QLatin1String("RO")))
        n = n.mid(2);
    // The length alone separates the dated personal number of 13 digits from the company number of
    // 2 to 10.
    if (n.size() == 13)
        return CnpRoumain(n);
    if (n.size() < 2 || n.size() > 10)
        return false;
    n = Compacter(n, u" -", {"RO"});
    if (!Chiffres(n) || n[0] == u'0' || n.size() < 2 || n.size() > 10)
        return false;
    // The zero-fill lines the digits up with the weights from the right. For 19 the body is
    // 000000001, the sum is 2, and 20 % 11 gives the key 9.
    QString debut = Jusqua(n, -1).toString();
    while (debut.size() < 9)
        debut.prepend(u'0');
    return 10 * Pondere(debut, {7, 5, 3, 2, 1, 7, 5, 3, 2}) % 11 % 10 == V(n[n.size() - 1]);
}

bool SE(const QString& t)
{
    const QString n = Compacter(t, u" -.", {"SE"});
    // The number must end in 01, and the ten digits before it carry the Luhn key.
    if (!Chiffres(n) || Depuis(n, -2) != u"01")
        return false;
    const QStringView orgnr = Jusqua(n, -2);
    return orgnr.size() == 10 && Luhn(orgnr) == 0;
}

bool SI(const QString& t)
{
    const QString n = Compacter(t, u" -", {"SI"});
    if (!Chiffres(n) || n[0] == u'0' || n.size() != 8)
        return false;
    int s = 0;
    for (int i = 0; i < 7; ++i)
        s += (8 - i) * V(n[i]);
    // The value lies between 1 and 11: 10 is written 0, while 11 has no key and is refused.
    const int c = 11 - s % 11;
    return c < 10 ? c == V(n[7]) : c == 10 && n[7] == u'0';
}

bool SK(const QString& t)
{
    const QString n = Compacter(t, u" -", {"SK"});
    if (!Chiffres(n) || n.size() != 10)
        return false;
    if (NumeroNaissance(n))
        return true;
    // A number that is not a birth number needs a first digit other than 0, one of these digits in
    // third place, and a value divisible by 11.
    if (n[0] == u'0' || !QStringView(u"234789").contains(n[2]))
        return false;
    return Entier(n) % 11 == 0;
}

// Northern Ireland, by the United Kingdom's rule.
bool XI(const QString& t)
{
    const QString n = Compacter(t, u" -.", {"GB", "XI"});
    // GD goes with numbers below 500, HA with 500 and above. The digits are tested before each
    // call, as Entier does not test them.
    const auto ga = [&](QStringView x) { return (n.startsWith(QLatin1String("GD")) && Entier(x) < 500)
                                               || (n.startsWith(QLatin1String("HA")) && Entier(x) >= 500); };
    if (n.size() == 5)
        return Chiffres(Depuis(n, 2)) && ga(Depuis(n, 2));
    // The long form of the same numbers: after 8888 come three digits, then their remainder by 97
    // on two digits.
    if (n.size() == 11 && (n.startsWith(QLatin1String("GD8888")) || n.startsWith(QLatin1String("HA8888")))) {
        if (!Chiffres(Depuis(n, 6)) || !ga(n.mid(6, 3)))
            return false;
        return Entier(n.mid(6, 3)) % 97 == Entier(n.mid(9, 2));
    }
    if (n.size() != 9 && n.size() != 12)
        return false;
    if (!Chiffres(n))
        return false;
    // Nine weights, so the last three digits of a number of twelve are not checked. The weights 10
    // and 1 read digits 8 and 9 as one number. From 100 on in the first three digits, remainders
    // of 42 and 55 are accepted besides 0.
    const int s = Pondere(n, {8, 7, 6, 5, 4, 3, 2, 10, 1}) % 97;
    return Entier(n.left(3)) >= 100 ? s == 0 || s == 42 || s == 55 : s == 0;
}

struct TxEtat {
    const char* Prefixe;
    bool (*Regle)(const QString&);
};

// EL and GR share one rule. A new state needs only its rule and a line here, and the prefixes must
// stay distinct, as the search stops at the first match.
const TxEtat Etats[] = {
    {"AT", AT}, {"BE", BE}, {"BG", BG}, {"CY", CY}, {"CZ", CZ}, {"DE", DE}, {"DK", DK}, {"EE", EE},
    {"EL", GR}, {"ES", ES}, {"FI", FI}, {"FR", FR}, {"GR", GR}, {"HR", HR}, {"HU", HU}, {"IE", IE},
    {"IT", IT}, {"LT", LT}, {"LU", LU}, {"LV", LV}, {"MT", MT}, {"NL", NL}, {"PL", PL}, {"PT", PT},
    {"RO", RO}, {"SE", SE}, {"SI", SI}, {"SK", SK}, {"XI", XI},
};

} // namespace

QString TxTvaIntracom::Etat(const QString& texte)
{
    // The prefix must be the first two characters once trimmed, with no separator between them.
    // The first match decides: if its rule fails, the answer is empty and no other state is tried.
    // Greece is always returned as EL, even when written GR.
    const QString n = Epure(Normaliser(texte));
    const QString prefixe = n.left(2);
    for (const TxEtat& e : Etats)
        if (prefixe == QLatin1String(e.Prefixe))
            return e.Regle(n) ? (prefixe == u"GR" ? QStringLiteral("EL") : prefixe) : QString();
    return {};
}

bool TxTvaIntracom::Valide(const QString& texte) { return !Etat(texte).isEmpty(); }

bool TxTvaIntracom::AutreEtat(const QString& texte)
{
    const QString e = Etat(texte);
    // An invalid number gives an empty state and must not pass for a foreign one.
    return !e.isEmpty() && e != u"FR";
}

} // namespace zov
