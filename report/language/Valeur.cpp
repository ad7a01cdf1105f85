/*
 * Builds the script's values, converts them to numbers, texts and booleans, and holds the rules
 * for writing and reading numbers and dates in French form. The conversions of TxValeur switch on
 * Sorte and hand the work to NombreEnTexte, TexteEnNombre and DateEnTexte; text that is no number
 * gives 0 instead of an error. Names are compared through one folding of accents and case, which
 * SansAccents, CleNom and MemeTexteSansAccents have to share. The rest composes the messages of
 * ExReport, recognises image formats by their first bytes and shortens long texts.
 */
#include "report/language/Valeur.h"

#include "report/language/Interfaces.h"

#include <QDate>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zov::report {

namespace {

// Put in Texte of a svNombre to mark it as absent; the control characters keep it apart from
// ordinary text.
const QString MarqueAbsente = QStringLiteral(u"\u0001Absente\u0002");
const QDate Origine(1899, 12, 30);
constexpr qint64 MsParJour = 86400000;

} // namespace

// ---------------------------------------------------------------- values

TxValeur TxValeur::DeNombre(double nombre)
{
    TxValeur v;
    v.Sorte = svNombre;
    v.Nombre = nombre;
    return v;
}

TxValeur TxValeur::DeTexte(const QString& texte)
{
    TxValeur v;
    v.Sorte = svTexte;
    v.Texte = texte;
    return v;
}

TxValeur TxValeur::DeListe(std::shared_ptr<IxListe> liste)
{
    TxValeur v;
    v.Sorte = svListe;
    v.Liste = std::move(liste);
    return v;
}

TxValeur TxValeur::DeDate(DateHeure date)
{
    TxValeur v;
    v.Sorte = svDate;
    v.Date = date;
    return v;
}

// An absent value is of the number kind, so code that switches on Sorte treats it as a number
// unless it asks EstAbsente first, as EnTexte does.
TxValeur TxValeur::Absente()
{
    TxValeur v;
    v.Sorte = svNombre;
    v.Texte = MarqueAbsente;
    return v;
}

bool TxValeur::EstAbsente() const { return Sorte == svNombre && Texte == MarqueAbsente; }

// The number 0, a date and a list, even one without elements, are not empty.
bool TxValeur::EstVide() const
{
    return Sorte == svVide || (Sorte == svTexte && Texte.isEmpty()) || EstAbsente();
}

namespace {

// A decimal number with "." as the point: optional sign, digits with at most
// one point, optional exponent. Anything else is unreadable.
bool LireDecimal(const QString& texte, double& r)
{
    const qsizetype n = texte.size();
    QByteArray ascii;
    ascii.reserve(n);
    qsizetype i = 0;
    bool negatif = false;
    // The sign is taken off here because std::from_chars accepts no leading +.
    if (i < n && (texte[i] == u'+' || texte[i] == u'-'))
        negatif = texte[i++] == u'-';
    int chiffres = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = texte[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++chiffres;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ascii += char(c);
    }
    // At least one digit is required, so "." and "-" are refused while "5." and ".5" pass.
    if (chiffres == 0)
        return false;
    if (i < n && (texte[i] == u'e' || texte[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (texte[i] == u'+' || texte[i] == u'-'))
            ascii += char(texte[i++].unicode());
        // Counts the digits of the exponent, not its value: "1e" and "1e+" are refused.
        int exposant = 0;
        for (; i < n && texte[i] >= u'0' && texte[i] <= u'9'; ++i, ++exposant)
            ascii += char(texte[i].unicode());
        if (exposant == 0)
            return false;
    }
    // Whatever stopped the scan early, such as a letter or a second point, makes the whole text
    // unreadable.
    if (i != n)
        return false;
    double v = 0;
    const auto [fin, erreur] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    // A value out of the range of a double, as 1e999, is refused here as well; r is left
    // untouched.
    if (erreur != std::errc() || fin != ascii.constData() + ascii.size())
        return false;
    r = negatif ? -v : v;
    return true;
}

double TexteEnNombre(const QString& texte)
{
    // Inner spaces are thousands separators; the comma is the decimal point.
    QString t;
    // "1 234,5" becomes "1234.5". "1,234.5" ends up with two points, which LireDecimal refuses,
    // and so counts as 0.
    for (QChar c : Rogner(QStringView(texte))) {
        if (c != u' ')
            t += c == u',' ? QChar(u'.') : c;
    }
    double r = 0;
    return LireDecimal(t, r) ? r : 0;
}

} // namespace

// A date counts as its days since the origin, with the time as the fraction; an empty value or a
// list gives 0.
double TxValeur::EnNombre() const
{
    switch (Sorte) {
    case svNombre:
        return Nombre;
    case svTexte:
        return TexteEnNombre(Texte);
    case svDate:
        return Date.Jours();
    default:
        return 0;
    }
}

// An absent value gives an empty text and not its number; a list gives its Table(), or an empty
// text when the pointer is null.
QString TxValeur::EnTexte() const
{
    switch (Sorte) {
    case svNombre:
        return EstAbsente() ? QString() : NombreEnTexte(Nombre);
    case svTexte:
        return Texte;
    case svListe:
        return Liste ? Liste->Table() : QString();
    case svDate:
        return DateEnTexte(Date);
    default:
        return {};
    }
}

// A text is true as soon as it has a character, so "0" is true although the number 0 is false. A
// date is false only at day 0 exactly.
bool TxValeur::EnBooleen() const
{
    switch (Sorte) {
    case svNombre:
        return Nombre != 0;
    case svTexte:
        return !Texte.isEmpty();
    case svListe:
        return Liste != nullptr;
    case svDate:
        return Date.Jours() != 0;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- numbers

QString NombreEnTexte(double nombre)
{
    if (std::isnan(nombre))
        return QStringLiteral("NAN");
    if (std::isinf(nombre))
        return nombre > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches -0, which would otherwise be written with a sign.
    if (nombre == 0)
        return QStringLiteral("0");
    // 15 significant digits, rounded once: "d.dddddddddddddde±x".
    char tampon[40];
    // 14 digits after the point make 15 in all, which hides binary noise: 0.1 + 0.2 gives 0,3.
    // to_chars writes no final null, so one is added for the loop and atoi below.
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, nombre, std::chars_format::scientific, 14).ptr;
    *fin = 0;
    const bool negatif = tampon[0] == '-';
    const char* p = tampon + (negatif ? 1 : 0);
    QByteArray chiffres;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            chiffres += *p;
    const int exposant = std::atoi(p + 1);
    // Trailing zeros go, but one digit stays: 1200 leaves the digits 12 with exponent 3.
    while (chiffres.size() > 1 && chiffres.endsWith('0'))
        chiffres.chop(1);

    QString r;
    if (negatif)
        r += u'-';
    // The E form starts at 1E15 and below 0,00001: 1e14 is still written with all its zeros, and
    // 0.0000015 becomes 1,5E-6. NombreSql relies on the capital E and the comma.
    if (exposant >= 15 || exposant < -5) {
        r += QLatin1Char(chiffres[0]);
        if (chiffres.size() > 1) {
            r += u',';
            r += QLatin1String(chiffres.mid(1));
        }
        r += u'E';
        r += QString::number(exposant);
    } else if (exposant < 0) {
        r += QStringLiteral("0,");
        // Exponent -3 puts two zeros after the comma: 0.0015 is 0,0015.
        r += QString(-exposant - 1, u'0');
        r += QLatin1String(chiffres);
    } else {
        // The digits before the comma. For 1234.5 the digits 12345 with exponent 3 split into 1234
        // and 5; for 1200 the digits 12 are filled up with two zeros.
        const qsizetype entiers = exposant + 1;
        r += QLatin1String(chiffres.left(entiers));
        if (chiffres.size() < entiers)
            r += QString(entiers - chiffres.size(), u'0');
        if (chiffres.size() > entiers) {
            r += u',';
            r += QLatin1String(chiffres.mid(entiers));
        }
    }
    return r;
}

// ---------------------------------------------------------------- errors

namespace {

// The message: the sentence, after its line when one is known.
TxPhrase AvecLigne(const TxPhrase& phrase, int32_t ligne)
{
    // Zero or less stands for an unknown line, and the sentence is then left as it is.
    if (ligne <= 0)
        return phrase;
    return TxPhrase::DuProgramme(QStringLiteral("Ligne %1 : ").arg(ligne) + phrase.Texte());
}

} // namespace

ExReport::ExReport(const QString& phrase, int32_t ligne) : ExReport(TxPhrase::DuProgramme(phrase), ligne) {}

// The base class receives the message with its line prefix, while FPhrase keeps the bare sentence
// and FLigne the number.
ExReport::ExReport(const TxPhrase& phrase, int32_t ligne, std::exception_ptr cause)
    : Exception(AvecLigne(phrase, ligne), std::move(cause)), FPhrase(phrase), FLigne(ligne)
{
}

ExReport::ExReport(const QString& phrase, int32_t ligne, TxCibleRefus cible) : ExReport(phrase, ligne)
{
    FCible = std::move(cible);
}

// ---------------------------------------------------------------- names

namespace {

// Accents and Plaines are parallel: the character at index k of one folds to that at index k of
// the other. An addition must go at the same place in both; the assertion below checks the lengths
// only, not the pairing.
const char16_t Accents[] = u"àâäáãåçéèêëíìîïñóòôöõúùûüýÿÀÂÄÁÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝ";
const char16_t Plaines[] = u"aaaaaaceeeeiiiinooooouuuuyyAAAAAACEEEEIIIINOOOOOUUUUY";
static_assert(sizeof Accents == sizeof Plaines);

// Each Latin-1 character folded: its plain letter, then its lower case.
// Latin-1 has one lower case letter per capital, so folding keeps lengths.
struct TxPliage {
    char16_t Pli[256];
    TxPliage()
    {
        for (int c = 0; c < 256; ++c) {
            char16_t u = char16_t(c);
            // The bound leaves out the final null. The search needs no break, since a plain letter
            // matches none of the accents that remain.
            for (size_t k = 0; k + 1 < std::size(Accents); ++k)
                if (u == Accents[k])
                    u = Plaines[k];
            Pli[c] = QChar(u).toLower().unicode();
        }
    }
};

const TxPliage& Pliage()
{
    // Built on the first call; the language makes this initialisation happen once even with
    // several threads.
    static const TxPliage p;
    return p;
}

} // namespace

// Lower case without accents: "Été" gives "ete". Latin-1 texts go through the table; one character
// beyond it sends the whole text down the slower path at the end.
QString SansAccents(const QString& texte)
{
    // Most names are plain ASCII, many already in lower case: no copy then.
    bool majuscule = false;
    bool latin1 = true;
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        if (u >= 0x100) {
            latin1 = false;
            break;
        }
        // Set by any character from 0x80 on too, since it may carry an accent even when it is in
        // lower case.
        if ((u >= u'A' && u <= u'Z') || u >= 0x80)
            majuscule = true;
    }
    if (latin1) {
        if (!majuscule)
            return texte;
        const TxPliage& p = Pliage();
        QString r(texte.size(), Qt::Uninitialized);
        QChar* d = r.data();
        for (QChar c : texte)
            *d++ = QChar(p.Pli[c.unicode()]);
        return r;
    }
    QString r = texte;
    for (QChar& c : r) {
        // The listed accents all lie at 0xC0 or above, so the search is skipped for the rest.
        if (c.unicode() < 0xC0)
            continue;
        for (size_t k = 0; k + 1 < std::size(Accents); ++k) {
            if (c.unicode() == Accents[k]) {
                c = QChar(Plaines[k]);
                break;
            }
        }
    }
    return r.toLower();
}

// Names with the same key are the same name: "Été" and "ETE" both give "ete".
QString CleNom(const QString& nom)
{
    return SansAccents(Rogner(nom));
}

namespace {

bool EstAscii(QStringView t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

// Gives the answer of comparing the two SansAccents results, by the cheapest path the characters
// allow; a change to the folding has to reach all three paths. Unlike CleNom, it does not call
// Rogner on the texts.
bool MemeTexteSansAccents(QStringView a, QStringView b)
{
    // Keywords and most names are plain ASCII: folding them is only a
    // case-blind comparison, without building two texts.
    if (EstAscii(a) && EstAscii(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    // Latin-1 folds one character to one: compared in place.
    const auto latin1 = [](QStringView t) {
        for (QChar c : t)
            if (c.unicode() >= 0x100)
                return false;
        return true;
    };
    if (latin1(a) && latin1(b)) {
        // Different lengths settle it here only because Latin-1 folds one to one; beyond Latin-1,
        // toLower may change the length.
        if (a.size() != b.size())
            return false;
        const TxPliage& p = Pliage();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (p.Pli[a[i].unicode()] != p.Pli[b[i].unicode()])
                return false;
        return true;
    }
    return SansAccents(a.toString()) == SansAccents(b.toString());
}

// ---------------------------------------------------------------- dates

namespace {

// StrToIntDef: an optional sign and decimal digits, else -1.
int LireEntier(const QString& t)
{
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return -1;
    // toInt ignores blanks around the digits, so they are refused here. The -1 lies outside the
    // ranges TexteEnDate accepts, so its range tests also catch unreadable parts.
    for (QChar c : t)
        if (c.isSpace())
            return -1;
    return v;
}

DateHeure Composer(const QDate& d, int heure, int minute, int seconde)
{
    // 1899-12-29 06:00 is day -1 with fraction 0.25, stored as -1.25; DateEnTexte undoes this with
    // trunc and fabs.
    const double jours = double(Origine.daysTo(d));
    const double fraction = double((heure * 60 + minute) * 60 + seconde) / 86400.0;
    // Before the origin the fraction still counts forward from midnight.
    return DateHeure(jours >= 0 ? jours + fraction : jours - fraction);
}

} // namespace

// Reads day/month/year or year-month-day, then an optional time after a blank with optional
// seconds. Pieces after the time are ignored.
bool TexteEnDate(const QString& texte, DateHeure& date)
{
    // Reset first, so a caller that gets false finds a default date and not its former value.
    date = DateHeure();
    const QStringList pieces = Rogner(QStringView(texte)).toString().split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return false;
    const QString& jour = pieces[0];
    int j, m, a;
    bool anneeCourte = false;
    if (jour.contains(u'/')) {
        const QStringList p = jour.split(u'/');
        if (p.size() != 3)
            return false;
        j = LireEntier(p[0]);
        m = LireEntier(p[1]);
        a = LireEntier(p[2]);
        // Judged by the length written, not the value: "24" is completed to 2024, but "0024" stays
        // the year 24.
        anneeCourte = p[2].size() < 3;
    } else if (jour.contains(u'-')) {
        const QStringList p = jour.split(u'-');
        if (p.size() != 3 || p[0].size() != 4)
            return false;
        a = LireEntier(p[0]);
        m = LireEntier(p[1]);
        j = LireEntier(p[2]);
    } else {
        return false;
    }
    if (j < 1 || j > 31 || m < 1 || m > 12 || a < 0 || a > 9999)
        return false;
    // The pivot is 80: "80" gives 1980 and "79" gives 2079.
    if (anneeCourte && a < 100)
        a += a >= 80 ? 1900 : 2000;
    // The ranges above let 31/02 through; QDate refuses it, along with the year 0, which it does
    // not have.
    const QDate d(a, m, j);
    if (!d.isValid())
        return false;
    int h = 0, mn = 0, s = 0;
    if (pieces.size() > 1) {
        const QStringList p = pieces[1].split(u':');
        if (p.size() < 2)
            return false;
        h = LireEntier(p[0]);
        mn = LireEntier(p[1]);
        s = p.size() > 2 ? LireEntier(p[2]) : 0;
        if (h < 0 || h > 23 || mn < 0 || mn > 59 || s < 0 || s > 59)
            return false;
    }
    date = Composer(d, h, mn, s);
    return true;
}

// Splits the day count as DateSql does, with the same rounding to the millisecond and the same
// step to the next day. The time is left out at midnight.
QString DateEnTexte(DateHeure date)
{
    const double j = date.Jours();
    QDate d = Origine.addDays(qint64(std::trunc(j)));
    qint64 ms = std::llround(std::fabs(j - std::trunc(j)) * double(MsParJour));
    if (ms >= MsParJour) {
        d = d.addDays(1);
        ms = 0;
    }
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d", d.day(), d.month(), d.year());
    QString r = QString::fromLatin1(tampon);
    if (ms != 0) {
        const qint64 s = ms / 1000;
        std::snprintf(tampon, sizeof tampon, " %02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
        r += QLatin1String(tampon);
    }
    return r;
}

// ---------------------------------------------------------------- images

namespace {

// The letters BM alone could begin an ordinary text, so the header size stored after the 14-byte
// file header must also be a known one and fit in the data.
bool BitmapPlausible(const QByteArray& o)
{
    if (o.size() < 18)
        return false;
    const auto u = [&](int k) { return quint32(quint8(o[k])); };
    // Four bytes, lowest first: 40, 0, 0, 0 gives 40. The length test above guarantees that byte
    // 17 exists.
    const quint32 taille = u(14) | u(15) << 8 | u(16) << 16 | u(17) << 24;
    static const quint32 Tailles[] = {12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(Tailles), std::end(Tailles), taille) == std::end(Tailles))
        return false;
    return quint64(o.size()) >= 14 + quint64(taille);
}

bool EstSvg(const QByteArray& o)
{
    if (o.size() < 5)
        return false;
    // Only the first 4096 bytes are decoded, so an <svg tag that begins later is not found.
    const QString t = QString::fromUtf8(o.left(4096));
    qsizetype i = 0;
    while (i < t.size() && (t[i].unicode() <= u' ' || t[i].unicode() == 0xFEFF))
        ++i;
    if (i >= t.size() || t[i] != u'<')
        return false;
    // Searched anywhere in that part, since an XML declaration or a comment may come before the
    // tag.
    return t.toLower().contains(QStringLiteral("<svg"));
}

} // namespace

// Goes by the content alone and returns an empty text for an unknown format. Each size test stands
// before the bytes it protects, and the casts to quint8 are needed because a signed char never
// equals 0xFF.
QString SorteImage(const QByteArray& o)
{
    if (o.size() >= 2 && quint8(o[0]) == 0xFF && quint8(o[1]) == 0xD8)
        return QStringLiteral("jpg");
    if (o.size() >= 4 && quint8(o[0]) == 0x89 && o[1] == 'P' && o[2] == 'N' && o[3] == 'G')
        return QStringLiteral("png");
    if (o.size() >= 2 && o[0] == 'B' && o[1] == 'M' && BitmapPlausible(o))
        return QStringLiteral("bmp");
    if (EstSvg(o))
        return QStringLiteral("svg");
    return {};
}

// The result has at most 80 characters: 80 are kept as they are, 81 become 77 and three points.
QString Abreger(const QString& texte)
{
    if (texte.size() <= 80)
        return texte;
    return texte.left(77) + QStringLiteral("...");
}

} // namespace zov::report
