/*
 * Runs the built-in functions of the report language and turns values into text. A call is looked
 * up in one table by folded name, its argument count is checked, and a single switch converts the
 * arguments and calls the helpers for dates, numbers, words or matching. Formatting has its own
 * entry, which the Format built-in shares, and chooses between choice, date and number patterns.
 * Dates travel as day counts in a double and are split into calendar day and milliseconds before
 * any calendar work. The state kept between calls is a replaceable clock, set without a lock, and
 * per-thread memories of the last pattern and function name.
 */
#include "report/language/Fonctions.h"
#include "platform/rtl/Texte.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "report/language/Lexique.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zov::report {

namespace {

// Day 0 of the day counts: 1 is 31 December 1899, -1 is 29 December 1899.
const QDate Origine(1899, 12, 30);
constexpr qint64 MsParJour = 86400000;
// 1 January 0001 and the day after 31 December 9999, in days.
constexpr double JourMin = -693593;
// An exclusive bound, so that every time of the last day, 2958465 and its fraction, stays valid.
constexpr double JourMax = 2958466;

// The static inside the function is built at first use, so the clock can be set or read even
// during the start-up of other units. DefinirHorloge writes through the returned reference.
std::function<DateHeure()>& Horloge()
{
    static std::function<DateHeure()> h;
    return h;
}

DateHeure Maintenant()
{
    const auto& h = Horloge();
    // With no function installed the system time is used; installing an empty one therefore brings
    // the real clock back.
    return h ? h() : DateHeure::Maintenant();
}

// ---------------------------------------------------------------- dates

// The calendar day and the milliseconds of its time; a negative day count
// holds its time as a fraction counted forward from midnight.
void Decomposer(double d, QDate& date, qint64& ms)
{
    // Truncation keeps the day and the absolute difference gives the time: -1.25 is 29 December
    // 1899 at 06:00, not 28 December at 18:00.
    const double j = std::trunc(d);
    ms = qint64(std::llround(std::fabs(d - j) * double(MsParJour)));
    date = Origine.addDays(qint64(j));
    // Rounding can reach a full day: 0.999999999999 gives 86400000 ms, which must become midnight
    // of the next day or the hour would print as 24.
    if (ms >= MsParJour) {
        date = date.addDays(1);
        ms = 0;
    }
}

double Composer(const QDate& date, qint64 ms)
{
    const double jours = double(Origine.daysTo(date));
    const double fraction = double(ms) / double(MsParJour);
    return jours >= 0 ? jours + fraction : jours - fraction;
}

// Milliseconds on one straight time line, whatever the sign of the day.
qint64 Lineaire(double d)
{
    QDate date;
    qint64 ms;
    Decomposer(d, date, ms);
    // Day counts before day 0 do not sort by time, since -1.25 is later than -1. Here day -1 at
    // 06:00 becomes -86400000 + 21600000 = -64800000, on which adding and subtracting are plain
    // arithmetic.
    return Origine.daysTo(date) * MsParJour + ms;
}

double DeLineaire(qint64 t)
{
    qint64 jours = t / MsParJour;
    qint64 ms = t % MsParJour;
    // Integer division truncates toward zero, so a negative remainder borrows a day: -64800000
    // gives day 0 and -64800000 ms, then day -1 and 21600000 ms.
    if (ms < 0) {
        ms += MsParJour;
        --jours;
    }
    return Composer(Origine.addDays(jours), ms);
}

bool HorsLimites(double d) { return std::floor(d) < JourMin || d >= JourMax; }

// A number is a day count, a text is read as a date, a date is itself.
bool ValeurEnDate(const TxValeur& v, double& d)
{
    // On failure the result is false and d is 0, so a caller must test the answer: 0 is also a
    // valid day.
    d = 0;
    double r = 0;
    switch (v.Sorte) {
    case svNombre:
        // An absent number must not pass for day 0.
        if (v.EstAbsente())
            return false;
        r = v.Nombre;
        break;
    case svTexte: {
        DateHeure lue;
        if (!TexteEnDate(v.Texte, lue))
            return false;
        r = lue.Jours();
        break;
    }
    case svDate:
        r = v.Date.Jours();
        break;
    default:
        return false;
    }
    // Callers later cast the day count to an integer; NaN, infinities and days outside the
    // calendar range stop here.
    if (!std::isfinite(r) || r < JourMin || r >= JourMax)
        return false;
    d = r;
    return true;
}

// Sunday comes first because QDate numbers Monday 1 to Sunday 7, and the remainder by 7 turns 7
// into 0.
const char16_t* const Jours[] = {u"dimanche", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi"};

QString Deux(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString HeureEnTexte(qint64 ms)
{
    // Milliseconds are cut, not rounded: the last instant of a day prints as 23:59:59.
    const qint64 s = ms / 1000;
    return Deux(int(s / 3600)) + u':' + Deux(int(s / 60 % 60)) + u':' + Deux(int(s % 60));
}

// A pattern is a date when its plain letters all belong to d, h, m, n, s, y and there is at least
// one. A "#", "0" or "{" marks a number pattern at once, so "m" is a date format while "{m}" is a
// named number format.
bool EstFormatDate(const QString& f)
{
    if (f.contains(u'#') || f.contains(u'0') || f.contains(u'{'))
        return false;
    bool lettre = false;
    for (QChar c : f) {
        const char16_t u = c.unicode() >= u'A' && c.unicode() <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode();
        if (u >= u'a' && u <= u'z') {
            if (!QStringView(u"dhmnsy").contains(QChar(u)))
                return false;
            lettre = true;
        }
    }
    return lettre;
}

// The pattern letters of the date formats, French names, letters in any case.
QString FormaterDate(double d, const QString& f)
{
    QDate date;
    qint64 ms;
    Decomposer(d, date, ms);
    const qint64 s = ms / 1000;
    const int h = int(s / 3600), mn = int(s / 60 % 60), sec = int(s % 60);
    QString r;
    // Decides what "m" means: in "dd/mm hh:mm" the first run is the month, the second the minutes
    // because the last letter run before it was the hour. Separators leave the flag as it is.
    bool apresHeure = false;
    const qsizetype n = f.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = f[i];
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied without its quotes; if the closing quote is missing,
            // everything to the end is taken as literal.
            const qsizetype fin = f.indexOf(c, i + 1);
            r += f.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
            i = fin < 0 ? n : fin + 1;
            continue;
        }
        const QChar l = c.toLower();
        if (!QStringView(u"dmyhns").contains(l) || c.unicode() > 0x7F) {
            r += c;
            ++i;
            continue;
        }
        // The length of the run selects the form: for a day 1 gives "5", 2 "05", 3 the first three
        // letters of its name, 4 or more the full name.
        qsizetype k = 0;
        while (i + k < n && f[i + k].toLower() == l)
            ++k;
        i += k;
        switch (l.unicode()) {
        case u'd':
            if (k == 1)
                r += QString::number(date.day());
            else if (k == 2)
                r += Deux(date.day());
            else if (k == 3)
                r += QString::fromUtf16(Jours[date.dayOfWeek() % 7]).left(3);
            else
                r += QString::fromUtf16(Jours[date.dayOfWeek() % 7]);
            break;
        case u'm':
            if (apresHeure)
                r += k == 1 ? QString::number(mn) : Deux(mn);
            else if (k == 1)
                r += QString::number(date.month());
            else if (k == 2)
                r += Deux(date.month());
            else if (k == 3)
                r += MoisEnFrancais(date.month()).left(3);
            else
                r += MoisEnFrancais(date.month());
            break;
        case u'y':
            // One or two letters give the last two digits of the year, three or more the year on
            // four digits.
            if (k <= 2)
                r += Deux(date.year() % 100);
            else
                r += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case u'h':
            r += k == 1 ? QString::number(h) : Deux(h);
            break;
        case u'n':
            r += k == 1 ? QString::number(mn) : Deux(mn);
            break;
        case u's':
            r += k == 1 ? QString::number(sec) : Deux(sec);
            break;
        }
        apresHeure = l == u'h';
    }
    return r;
}

QString Ecrire(double n) { return NombreEnTexte(n); }

// Years, quarters and months move along the calendar, and the other units along the straight time
// line of Lineaire. "d", "y" and "w" all mean one day; only "ww" means seven.
double AjouterADate(const QString& uniteEcrite, int32_t n, double d)
{
    const QString unite = Rogner(uniteEcrite).toLower();
    // Built only when thrown; it quotes the unit as the script wrote it, not its trimmed
    // lower-case form.
    const auto limites = [&] {
        return ExReport(Format(TraduirePluriel(QStringLiteral("DateAdd : %d \"%s\" ajouté, la date sort des limites (01/01/0001 à "
                                                              "31/12/9999)"),
                                               QStringLiteral("DateAdd : %d \"%s\" ajoutés, la date sort des limites (01/01/0001 à "
                                                              "31/12/9999)"),
                                               n),
                               {n, uniteEcrite}));
    };
    if (HorsLimites(d))
        throw limites();
    double r;
    if (unite == u"yyyy" || unite == u"q" || unite == u"m") {
        // Widened before multiplying, since a 32-bit count times 12 could overflow.
        const qint64 mois = unite == u"yyyy" ? qint64(n) * 12 : unite == u"q" ? qint64(n) * 3 : qint64(n);
        QDate date;
        qint64 ms;
        Decomposer(d, date, ms);
        // Months are counted from year 0: 12 is January 0001 and 119999 is December 9999. Checking
        // the total first also keeps the cast of mois to int below within range.
        const qint64 total = qint64(date.year()) * 12 + date.month() - 1 + mois;
        if (total < 12 || total > 119999)
            throw limites();
        // QDate::addMonths shortens the day to the end of the target month, so 31 January plus one
        // month is the last day of February; the time of day is kept.
        r = Composer(date.addMonths(int(mois)), ms);
    } else if (unite == u"d" || unite == u"y" || unite == u"w" || unite == u"ww") {
        const qint64 jours = unite == u"ww" ? qint64(n) * 7 : qint64(n);
        // The permitted calendar spans 3652059 days, so a shift over 4000000 cannot end inside it
        // and is refused before the arithmetic.
        if (std::llabs(jours) > 4000000)
            throw limites();
        r = DeLineaire(Lineaire(d) + jours * MsParJour);
    } else if (unite == u"h") {
        r = DeLineaire(Lineaire(d) + qint64(n) * 3600000);
    } else if (unite == u"n") {
        r = DeLineaire(Lineaire(d) + qint64(n) * 60000);
    } else if (unite == u"s") {
        r = DeLineaire(Lineaire(d) + qint64(n) * 1000);
    } else {
        throw ExReport(QStringLiteral("DateAdd : période \"%1\" inconnue (yyyy q m d ww h n s)").arg(uniteEcrite));
    }
    // The hour, minute and second branches have no test of their own; their result is checked
    // here.
    if (HorsLimites(r))
        throw limites();
    return r;
}

// The sign follows d2 minus d1. Years, quarters and months count calendar changes, so 31 December
// to 1 January is one year; hours, minutes and seconds count full elapsed units, so 10:59 to 11:00
// is zero hours.
double EcartDates(const QString& uniteEcrite, double d1, double d2)
{
    const QString unite = Rogner(uniteEcrite).toLower();
    QDate a, b;
    qint64 msA, msB;
    Decomposer(d1, a, msA);
    Decomposer(d2, b, msB);
    if (unite == u"yyyy")
        return b.year() - a.year();
    if (unite == u"q") {
        const auto trimestre = [](const QDate& x) {
            const qint64 m = qint64(x.year()) * 12 + x.month() - 1;
            // The second branch rounds down where integer division would round toward zero: -1 and
            // -3 both give -1, -4 gives -2.
            return m >= 0 ? m / 3 : -((-m + 2) / 3);
        };
        return double(trimestre(b) - trimestre(a));
    }
    if (unite == u"m")
        return double((b.year() - a.year()) * 12 + (b.month() - a.month()));
    // Times are dropped before subtracting, so 23:00 to 01:00 the next day is one day. Truncation
    // finds the right day on negative counts too, because their time is stored away from zero.
    const double jours = std::trunc(d2) - std::trunc(d1);
    if (unite == u"d" || unite == u"y" || unite == u"w")
        return jours;
    // Full spans of seven days, not changes of calendar week: 13 days give 1.
    if (unite == u"ww")
        return std::trunc(jours / 7);
    const qint64 ecart = Lineaire(d2) - Lineaire(d1);
    if (unite == u"h")
        return double(ecart / 3600000);
    if (unite == u"n")
        return double(ecart / 60000);
    if (unite == u"s")
        return double(ecart / 1000);
    throw ExReport(QStringLiteral("DateDiff : période \"%1\" inconnue (yyyy q m d ww h n s)").arg(uniteEcrite));
}

// ---------------------------------------------------------------- numbers

int32_t EntierBorne(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483647.0)
        return -2147483647;
    return int32_t(std::trunc(x));
}

// Picks the digits out of any text: "1 234,50 €" is gathered as "1234.50" and gives 1234.5. A text
// without digits, or a value that is neither number, date nor text, gives 0.
TxValeur ValeurNumerique(const TxValeur& x)
{
    if (x.Sorte == svNombre)
        return x;
    if (x.Sorte == svDate)
        return TxValeur::DeNombre(x.Date.Jours());
    if (x.Sorte != svTexte)
        return TxValeur::DeNombre(0);
    const QString& t = x.Texte;
    QString s;
    bool point = false, chiffre = false, negatif = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            if (!chiffre) {
                chiffre = true;
                qsizetype k = i - 1;
                // The sign is looked for just before the first digit, skipping only separators:
                // "-,5" is negative, while "- 5" is positive because of the space.
                while (k >= 0 && (t[k] == u',' || t[k] == u'.'))
                    --k;
                negatif = k >= 0 && t[k] == u'-';
            }
            s += c;
        } else if ((c == u',' || c == u'.') && !point) {
            // The first comma or point becomes the decimal point; later ones are dropped.
            point = true;
            s += u'.';
        }
    }
    if (!chiffre)
        return TxValeur::DeNombre(0);
    // A bare point at either end is repaired before conversion: ".5" becomes "0.5" and "5."
    // becomes "5".
    if (s.startsWith(u'.'))
        s.prepend(u'0');
    if (s.endsWith(u'.'))
        s.chop(1);
    bool ok = false;
    double r = QLocale::c().toDouble(s, &ok);
    if (!ok)
        r = 0;
    // Zero is left alone so that "-0" does not produce a negative zero.
    if (negatif && r != 0)
        r = -r;
    return TxValeur::DeNombre(r);
}

// ---------------------------------------------------------------- words

const char16_t* const Unites[] = {u"zéro",   u"un",       u"deux",     u"trois",     u"quatre",
                                  u"cinq",   u"six",      u"sept",     u"huit",      u"neuf",
                                  u"dix",    u"onze",     u"douze",    u"treize",    u"quatorze",
                                  u"quinze", u"seize",    u"dix-sept", u"dix-huit",  u"dix-neuf"};
const char16_t* const Dizaines[] = {u"vingt", u"trente", u"quarante", u"cinquante", u"soixante"};

QString U(int n) { return QString::fromUtf16(Unites[n]); }

// "accord": the number ends the whole amount, so a multiplied "vingt" or
// "cent" takes its s; never before "mille".
QString Dizaine(int n, bool accord)
{
    // Expects 0 to 99; the tables are indexed without a check.
    if (n < 20)
        return U(n);
    const int d = n / 10, u = n % 10;
    if (n < 70) {
        // The table of tens starts at twenty, hence the shift by 2: 21 gives "vingt et un", 22
        // "vingt-deux".
        QString r = QString::fromUtf16(Dizaines[d - 2]);
        if (u == 1)
            r += QStringLiteral(" et un");
        else if (u > 1)
            r += u'-' + U(u);
        return r;
    }
    if (n < 80)
        return n == 71 ? QStringLiteral("soixante et onze") : QStringLiteral("soixante-") + U(10 + u);
    if (n == 80)
        return accord ? QStringLiteral("quatre-vingts") : QStringLiteral("quatre-vingt");
    // From 81 on there is no "et": 81 uses the word for 1, 95 the word for 15, through 10 + u.
    return QStringLiteral("quatre-vingt-") + U(n < 90 ? u : 10 + u);
}

// Expects 0 to 999. With accord 200 is "deux cents", without it "deux cent" as in "deux cent
// mille"; 203 never takes the s. The flag is passed on, so 280 ends in "quatre-vingts".
QString Centaine(int n, bool accord)
{
    if (n < 100)
        return Dizaine(n, accord);
    const int c = n / 100, reste = n % 100;
    QString r = c == 1 ? QStringLiteral("cent") : U(c) + QStringLiteral(" cent");
    if (reste == 0 && c > 1 && accord)
        r += u's';
    if (reste > 0)
        r += u' ' + Dizaine(reste, accord);
    return r;
}

QString EnLettres(uint64_t n)
{
    // Zero gets its word here; in larger numbers a group equal to zero is left out.
    if (n <= 999)
        return Centaine(int(n), true);
    const uint64_t milliards = n / 1000000000u;
    const int millions = int(n / 1000000u % 1000), milliers = int(n / 1000u % 1000), reste = int(n % 1000);
    QStringList parts;
    if (milliards == 1)
        parts << QStringLiteral("un milliard");
    else if (milliards > 1)
        parts << EnLettres(milliards) + QStringLiteral(" milliards");
    if (millions == 1)
        parts << QStringLiteral("un million");
    else if (millions > 1)
        parts << Centaine(millions, true) + QStringLiteral(" millions");
    if (milliers == 1)
        parts << QStringLiteral("mille");
    else if (milliers > 1)
        parts << Centaine(milliers, false) + QStringLiteral(" mille");
    if (reste > 0)
        parts << Centaine(reste, true);
    return parts.join(u' ');
}

// ---------------------------------------------------------------- formats

const QHash<QString, QString>& FormatsNommes()
{
    static const QHash<QString, QString> f = {
        {QStringLiteral("t"), QStringLiteral("#,##0.00")},
        {QStringLiteral("m"), QStringLiteral("#,##0.00")},
        {QStringLiteral("q"), QStringLiteral("#,##0.##")},
        {QStringLiteral("2"), QStringLiteral("0.00")},
    };
    return f;
}

// What a number pattern asks for, read once per pattern: zones format
// thousands of values with the same one.
struct TxMotif {
    // The places of the first and last "#" or "0"; -1 means the pattern has none. Text before and
    // after them is copied around the number.
    qsizetype Premier = -1, Dernier = -1;
    bool Groupes = false;
    qsizetype MinEntiers = 0, MinDec = 0;
    int MaxDec = 0;
};

// "#,##0.00 F" gives places 0 to 7, grouping on, one compulsory integer digit and two compulsory
// decimals, which are also the maximum.
TxMotif LireMotif(const QString& motif)
{
    TxMotif m;
    for (qsizetype i = 0; i < motif.size(); ++i) {
        if (motif[i] == u'#' || motif[i] == u'0') {
            if (m.Premier < 0)
                m.Premier = i;
            m.Dernier = i;
        }
    }
    if (m.Premier < 0)
        return m;
    // Only the part between the first and last place is examined, so a comma or space in the
    // surrounding text does not turn grouping on.
    const QStringView coeur = QStringView(motif).mid(m.Premier, m.Dernier - m.Premier + 1);
    const qsizetype point = coeur.indexOf(u'.');
    const QStringView entiers = point < 0 ? coeur : coeur.left(point);
    const QStringView decimales = point < 0 ? QStringView() : coeur.mid(point + 1);
    m.Groupes = entiers.contains(u',') || entiers.contains(u' ');
    m.MinEntiers = entiers.count(u'0');
    m.MinDec = decimales.count(u'0');
    m.MaxDec = int(m.MinDec + decimales.count(u'#'));
    return m;
}

// A memory of one pattern per thread. The returned reference is overwritten by the next different
// pattern on the same thread, so its members should be copied out, as AppliquerMotifNombre does.
const TxMotif& Motif(const QString& motif)
{
    thread_local QString dernier;
    thread_local TxMotif lu;
    thread_local bool pret = false;
    if (!pret || dernier != motif) {
        lu = LireMotif(motif);
        dernier = motif;
        pret = true;
    }
    return lu;
}

// Takes a magnitude; the sign comes apart in moins and is written before the pattern's leading
// text. With "#,##0.00", 1234.5 gives "1 234,50".
QString AppliquerMotifNombre(double x, const QString& motif, bool moins)
{
    const TxMotif& lu = Motif(motif);
    // A pattern without a digit place is returned as it stands, which lets a section be fixed text
    // such as "néant" for zero.
    if (lu.Premier < 0)
        return motif;
    const qsizetype premier = lu.Premier, dernier = lu.Dernier, minEntiers = lu.MinEntiers, minDec = lu.MinDec;
    const bool groupes = lu.Groupes;
    const int maxDec = lu.MaxDec;
    const QStringView vue(motif);

    // The digits in fixed notation, written without allocating.
    const double arrondi = ArrondiDecimal(x, maxDec);
    // The largest double has 309 integer digits, so the buffer overflows only for extreme counts
    // of decimals; the number is then written without the rest of the pattern.
    char tampon[512];
    const auto [finChiffres, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, arrondi, std::chars_format::fixed, maxDec);
    if (erreur != std::errc())
        return QString::number(arrondi, 'f', maxDec);
    const char* point = std::find(tampon, finChiffres, '.');
    std::string_view entier(tampon, size_t(point - tampon));
    std::string_view dec = point == finChiffres ? std::string_view() : std::string_view(point + 1, size_t(finChiffres - point - 1));
    // Zeros beyond the compulsory decimals are dropped: with "#,##0.##", 1.5 gives "1,5" and 2
    // gives "2", without a comma.
    while (qsizetype(dec.size()) > minDec && dec.back() == '0')
        dec.remove_suffix(1);
    // Without a compulsory integer digit the lone zero disappears: 0.5 with "#.00" gives ",50".
    if (entier == "0" && minEntiers == 0)
        entier = {};
    // Compulsory places not filled by digits become leading zeros: 7 with "000" gives "007".
    const qsizetype zeros = std::max<qsizetype>(0, minEntiers - qsizetype(entier.size()));
    const qsizetype chiffres = zeros + qsizetype(entier.size());

    QString r;
    r.reserve(motif.size() + chiffres + chiffres / 3 + qsizetype(dec.size()) + 2);
    if (moins)
        r += u'-';
    r += vue.left(premier);
    for (qsizetype k = 0; k < chiffres; ++k) {
        // A space goes in when the digits still to write are a multiple of three: in 1234, before
        // the 2, three remain.
        if (groupes && k > 0 && (chiffres - k) % 3 == 0)
            r += u' ';
        r += QLatin1Char(k < zeros ? '0' : entier[size_t(k - zeros)]);
    }
    if (!dec.empty()) {
        // The output uses a comma whatever the pattern, where the point only marks the place of
        // the decimals.
        r += u',';
        r += QLatin1String(dec.data(), qsizetype(dec.size()));
    }
    r += vue.mid(dernier + 1);
    return r;
}

// Sections in braces stand for positive, negative and zero, separated by semicolons. A pattern
// with bare semicolons is wrapped in braces and read again by the same rules.
QString FormaterNombreMotif(double x, const QString& f)
{
    if (f.size() >= 2 && f.startsWith(u'{') && f.endsWith(u'}')) {
        const QString g = f.mid(1, f.size() - 2);
        if (g.contains(u';') || g.contains(u'#') || g.contains(u'0')) {
            const QStringList sections = g.split(u';');
            if (x > 0)
                return AppliquerMotifNombre(x, sections[0], false);
            if (x < 0) {
                // A single section also serves negatives and gets a minus sign; with a second
                // section that one carries its own marks, so -5 with "{0.00;(0.00)}" gives
                // "(5,00)".
                if (sections.size() == 1)
                    return AppliquerMotifNombre(-x, sections[0], true);
                if (sections[1].isEmpty())
                    return {};
                return AppliquerMotifNombre(-x, sections[1], false);
            }
            // Zero prints nothing unless a third section is given and not empty. NaN also arrives
            // here, as it is neither above nor below zero.
            if (sections.size() < 3 || sections[2].isEmpty())
                return {};
            return AppliquerMotifNombre(0, sections[2], false);
        }
        const auto& nommes = FormatsNommes();
        const auto it = nommes.constFind(SansAccents(g));
        if (it == nommes.constEnd())
            throw ExReport(QStringLiteral("Format nommé inconnu : {%1}").arg(g));
        // The named patterns hold neither braces nor semicolons, so this second pass goes straight
        // to the plain pattern.
        return FormaterNombreMotif(x, *it);
    }
    if (f.contains(u';'))
        return FormaterNombreMotif(x, u'{' + f + u'}');
    // In a plain pattern too, zero and NaN give an empty text, even with "0.00".
    if (x != 0 && !std::isnan(x))
        return AppliquerMotifNombre(std::fabs(x), f, x < 0);
    return {};
}

// A text that reads wholly as a number, spaces removed, comma as point.
bool TexteNumerique(const QString& t, double& x)
{
    // Stricter than ValeurNumerique: "1 234,5" is 1234.5, but "12 kg" is refused, and
    // FormaterValeur then prints it unchanged.
    QString s;
    for (QChar c : Rogner(t))
        if (c != u' ')
            s += c == u',' ? QChar(u'.') : c;
    if (s.isEmpty())
        return false;
    bool ok = false;
    x = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(x);
}

QString FormatChoix(const QString& f, const QString& texte)
{
    // The opening quote is skipped and each choice marks its key with "&": with '&Monsieur;&Dame
    // the text "D" gives "Dame". The key is one character and case counts; a text matching no key
    // is returned as it is.
    for (const QString& piece : f.mid(1).split(u';')) {
        const qsizetype p = piece.indexOf(u'&');
        if (p >= 0 && p < piece.size() - 1 && QStringView(piece).mid(p + 1, 1) == texte) {
            QString r = piece;
            r.remove(p, 1);
            return Rogner(r);
        }
    }
    return texte;
}

// ---------------------------------------------------------------- matching

// Iterative wildcard matching: on a mismatch only the last star is retried,
// which gives the answers of the recursive form in O(text × pattern).
template <class Etoile, class Joker, class Egal>
bool Correspond(QStringView t, QStringView m, Etoile etoile, Joker joker, Egal egal)
{
    // etoileEn is the pattern position after the last star, reprise the text position where that
    // star's match ends. For "abcbd" against "a*bd", the "b" at index 1 fails on the next letter,
    // the star grows, and the match succeeds from index 3.
    qsizetype i = 0, j = 0, etoileEn = -1, reprise = 0;
    const qsizetype n = t.size(), k = m.size();
    while (i < n) {
        if (j < k && etoile(m[j])) {
            // Stars in a row count as one, and a star that ends the pattern accepts whatever text
            // remains.
            while (j < k && etoile(m[j]))
                ++j;
            if (j == k)
                return true;
            etoileEn = j;
            reprise = i;
        } else if (j < k && (joker(m[j]) || egal(t[i], m[j]))) {
            ++i;
            ++j;
        } else if (etoileEn >= 0) {
            // Going back lets the last star take one more character. Earlier stars need no retry,
            // as a longer match there could not help.
            j = etoileEn;
            i = ++reprise;
        } else {
            return false;
        }
    }
    // Once the text is used up, only stars may remain in the pattern.
    while (j < k && etoile(m[j]))
        ++j;
    return j == k;
}

bool EstParmi(const QString& v, const QString& liste)
{
    // An empty list contains nothing, not even an empty text, although splitting it would yield
    // one empty piece. In "a;;b" the empty piece does count.
    if (Rogner(liste).isEmpty())
        return false;
    const QString cherche = Rogner(v);
    for (const QString& piece : liste.split(u';'))
        if (Rogner(piece) == cherche)
            return true;
    return false;
}

// ---------------------------------------------------------------- table

enum Fonction : uint8_t {
    // Each code ties a row of Integrees to a case of the switch in AppelerFonctionIntegree. A new
    // built-in needs both: without its case a call ends in the unknown function error.
    fArrondi, fLettres, fGauche, fDroite, fMilieu, fMajus, fMinus, fCar, fLng, fVal, fFormat, fDateAdd,
    fDateDiff, fSin, fCos, fTan, fRac, fNombre, fComme, fFin, fDebut, fAujourdhui, fMaintenant, fHeure,
    fAsc, fAbs, fParmi, fChaine, fRequete, fDate, fJour, fMois, fAnnee
};

struct TxIntegree {
    const char* Nom; // folded
    Fonction Code;
    // Bounds on the argument count, both included; equal values mean a fixed count and choose the
    // wording of the error.
    int Min, Max;
};

// Names must already be in the form SansAccents gives, because Chercher folds only the spelling it
// receives.
const TxIntegree Integrees[] = {
    {"arrondi", fArrondi, 1, 2},       {"lettres", fLettres, 1, 1},     {"gauche", fGauche, 2, 2},
    {"droite", fDroite, 2, 2},         {"milieu", fMilieu, 2, 3},       {"majus", fMajus, 1, 1},
    {"minus", fMinus, 1, 1},           {"car", fCar, 1, 1},             {"lng", fLng, 1, 1},
    {"val", fVal, 1, 1},               {"format", fFormat, 1, 2},       {"dateadd", fDateAdd, 3, 3},
    {"datediff", fDateDiff, 3, 3},     {"sin", fSin, 1, 1},             {"cos", fCos, 1, 1},
    {"tan", fTan, 1, 1},               {"rac", fRac, 1, 1},             {"nombre", fNombre, 1, 1},
    {"comme", fComme, 2, 2},           {"fin", fFin, 1, 1},             {"debut", fDebut, 1, 1},
    {"aujourdhui", fAujourdhui, 0, 0}, {"maintenant", fMaintenant, 0, 0}, {"heure", fHeure, 0, 1},
    {"asc", fAsc, 1, 1},               {"abs", fAbs, 1, 1},             {"parmi", fParmi, 2, 2},
    {"chaine", fChaine, 1, 1},         {"requete", fRequete, 1, 1},     {"date", fDate, 1, 1},
    {"jour", fJour, 1, 1},             {"mois", fMois, 1, 1},           {"annee", fAnnee, 1, 1},
};

const TxIntegree* Chercher(const QString& nom)
{
    // Built once, at the first call; the pointers stay valid because the table they point into
    // lives as long as the program.
    static const QHash<QString, const TxIntegree*> parNom = [] {
        QHash<QString, const TxIntegree*> h;
        for (const auto& f : Integrees)
            h.insert(QLatin1String(f.Nom), &f);
        return h;
    }();
    // A script calls the same built-in in a loop: the last name is kept.
    thread_local QString dernierNom;
    thread_local const TxIntegree* dernier = nullptr;
    // Compared with the spelling as written, which saves the folding as well as the lookup.
    // Unknown names are not kept and take the full path each time.
    if (dernier && nom == dernierNom)
        return dernier;
    const TxIntegree* f = parNom.value(SansAccents(nom), nullptr);
    if (f) {
        dernierNom = nom;
        dernier = f;
    }
    return f;
}

} // namespace

// ---------------------------------------------------------------- public

void DefinirHorloge(std::function<DateHeure()> horloge) { Horloge() = std::move(horloge); }

DateHeure LireHorloge() { return Maintenant(); }

// Rounds halves away from zero. A negative n rounds left of the point: 1234 with -2 is scaled to
// 12.34, cut to 12 and brought back to 1200.
double ArrondiDecimal(double x, int32_t n)
{
    if (!std::isfinite(x))
        return x;
    // Keeps the power of ten finite and above zero; outside this range pow could give infinity or
    // 0 and ruin the division below.
    n = std::clamp(n, -300, 300);
    static const double Puissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Powers of ten up to 1e22 are exact in a double, so the table avoids any error pow might add.
    const double p = n >= 0 && n <= 22 ? Puissances[n] : std::pow(10.0, n);
    const double a = std::fabs(x) * p;
    // From 1e17 on, neighbouring doubles are more than 1 apart, so no fraction is left to round; a
    // product that overflowed to infinity leaves here as well.
    if (a >= 1e17)
        return x;
    // The small addition makes up for binary storage: 1.005 times 100 is slightly under 100.5 and
    // would round to 1.00, but with it gives 1.01.
    const double r = std::floor(a + 0.5 + 1e-9) / p;
    return x < 0 ? -r : r;
}

QString NombreEnLettres(int64_t n)
{
    // The lowest int64 has no positive counterpart, so 1 is added before negating and given back
    // in unsigned arithmetic.
    if (n < 0)
        return QStringLiteral("moins ") + EnLettres(uint64_t(-(n + 1)) + 1);
    return EnLettres(uint64_t(n));
}

// Euros are written in words and centimes in digits: 1234.56 gives "Mille deux cent trente-quatre
// euros et 56 centimes".
QString MontantEnLettres(double x, int32_t ligne)
{
    const double a = std::fabs(x);
    // The bound keeps the later cast to a 64-bit integer valid; NaN and infinities are refused by
    // the same test.
    if (!std::isfinite(x) || a >= 9223372036854775808.0)
        throw ExReport(QStringLiteral("Lettres attend un montant de moins de 2^63 euros, pas %1").arg(Ecrire(x)),
                       ligne);
    // An amount a hair under a round euro counts as that euro: 2.9999999999 gives 3. The
    // difference taken next may then be slightly negative, hence the floor at 0.
    uint64_t euros = uint64_t(std::trunc(a + 1e-9));
    double centimes = std::nearbyint((a - double(euros)) * 100);
    if (centimes < 0)
        centimes = 0;
    // Centimes that round to 100 carry over: 1.999 has 1 euro and 99.9 centimes, which become 2
    // euros and none.
    if (centimes >= 100) {
        centimes = 0;
        ++euros;
    }
    QString r = EnLettres(euros);
    // An amount ending on a full million takes "d'euros", as in "Deux millions d'euros"; 2000100
    // takes plain "euros".
    if (euros >= 1000000 && euros % 1000000 == 0)
        r += QStringLiteral(" d'euros");
    else
        r += euros > 1 ? QStringLiteral(" euros") : QStringLiteral(" euro");
    if (centimes > 0)
        r += QStringLiteral(" et %1 centime%2").arg(qint64(centimes)).arg(centimes > 1 ? QStringLiteral("s") : QString());
    if (x < 0)
        r.prepend(QStringLiteral("moins "));
    // The text is never empty, since zero has its word too; capitalising comes last so that it
    // falls on "Moins" for a negative amount.
    r[0] = r[0].toUpper();
    return r;
}

bool TexteCorrespond(const QString& texte, const QString& motif)
{
    // Both sides are lowered, so case does not matter. "*" stands for any run of characters, "?"
    // for exactly one, and the whole text must match.
    const QString t = texte.toLower(), m = motif.toLower();
    return Correspond(
        t, m, [](QChar c) { return c == u'*'; }, [](QChar c) { return c == u'?'; },
        [](QChar a, QChar b) { return a == b; });
}

// The tests run in a fixed order: empty value, empty format, choice list, date pattern, then
// number pattern. Since the date test comes before the kind of the value is looked at, the number
// 45000 with "dd/mm/yyyy" prints 15/03/2023.
QString FormaterValeur(const TxValeur& valeur, const QString& format)
{
    if (valeur.EstVide())
        return {};
    if (format.isEmpty())
        return valeur.EnTexte();
    if (format.size() >= 2 && format[0] == u'\'' && format[1] == u'&')
        return FormatChoix(format, valeur.EnTexte());
    if (EstFormatDate(format)) {
        double d;
        return ValeurEnDate(valeur, d) ? FormaterDate(d, format) : valeur.EnTexte();
    }
    if (valeur.Sorte == svNombre)
        return FormaterNombreMotif(valeur.Nombre, format);
    if (valeur.Sorte == svTexte) {
        double x;
        // Texts holding a number are formatted like one; others pass through unchanged, so a
        // number format on a mixed column leaves the words readable.
        return TexteNumerique(valeur.Texte, x) ? FormaterNombreMotif(x, format) : valeur.Texte;
    }
    return valeur.EnTexte();
}

bool EstFonctionIntegree(const QString& nom) { return Chercher(nom) != nullptr; }

TxValeur AppelerFonctionIntegree(const QString& nom, const TxValeurs& a, int32_t ligne)
{
    const TxIntegree* f = Chercher(nom);
    if (!f)
        throw ExReport(QStringLiteral("Fonction inconnue : %1").arg(nom), ligne);
    const qsizetype n = a.size();
    // The lambdas below index the arguments without a check; this test and the tests on n for
    // optional ones are what keep them within bounds.
    if (n < f->Min || n > f->Max) {
        const QString recus = Denombrer(int32_t(n), QStringLiteral("%d reçu"), QStringLiteral("%d reçus"));
        if (f->Min == f->Max)
            throw ExReport(QStringLiteral("%1 attend %2, %3")
                               .arg(nom, Denombrer(f->Min, QStringLiteral("%d argument"), QStringLiteral("%d arguments")).Texte(), recus),
                           ligne);
        throw ExReport(QStringLiteral("%1 attend de %2 à %3 arguments, %4").arg(nom).arg(f->Min).arg(f->Max).arg(recus), ligne);
    }
    const auto nombre = [&](int k) { return a[k].EnNombre(); };
    const auto texte = [&](int k) { return a[k].EnTexte(); };
    const auto entier = [&](int k) { return EntierBorne(a[k].EnNombre()); };
    const auto liste = [&](int k) {
        if (a[k].Sorte != svListe || !a[k].Liste)
            throw ExReport(QStringLiteral("%1 attend une liste").arg(nom), ligne);
        return a[k].Liste;
    };
    // Two ways to read a date: this one raises an error, for DateAdd and DateDiff, while dateDe
    // answers false so that Heure, Jour, Mois and Annee can return an empty text or 0.
    const auto dateArgument = [&](int k, const char* qui) {
        double d;
        if (!ValeurEnDate(a[k], d))
            throw ExReport(QStringLiteral("%1 : \"%2\" n'est pas une date").arg(QLatin1String(qui), texte(k)), ligne);
        return d;
    };
    const auto dateDe = [&](int k, QDate& date, qint64& ms) {
        double d;
        if (!ValeurEnDate(a[k], d))
            return false;
        Decomposer(d, date, ms);
        return true;
    };

    try {
        switch (f->Code) {
        case fArrondi:
            return TxValeur::DeNombre(ArrondiDecimal(nombre(0), n > 1 ? entier(1) : 0));
        case fLettres:
            return TxValeur::DeTexte(MontantEnLettres(nombre(0), ligne));
        case fGauche:
            // A negative count becomes 0; QString::left would take it as a request for the whole
            // text.
            return TxValeur::DeTexte(texte(0).left(std::max(0, entier(1))));
        case fDroite: {
            const QString t = texte(0);
            const int k = std::max(0, entier(1));
            return TxValeur::DeTexte(k >= t.size() ? t : t.right(k));
        }
        case fMilieu: {
            const QString t = texte(0);
            // Positions start at 1 and anything lower counts as 1: Milieu("abcdef", 2, 3) gives
            // "bcd". A start past the end gives an empty text.
            const qsizetype debut = std::max(1, entier(1));
            if (debut > t.size())
                return TxValeur::DeTexte(QString());
            return TxValeur::DeTexte(n > 2 ? t.mid(debut - 1, std::max(0, entier(2))) : t.mid(debut - 1));
        }
        case fMajus:
            return TxValeur::DeTexte(texte(0).toUpper());
        case fMinus:
            return TxValeur::DeTexte(texte(0).toLower());
        case fCar: {
            const int32_t code = entier(0);
            // The code is a single UTF-16 unit, hence the limit of 65535.
            if (code < 0 || code > 65535)
                throw ExReport(QStringLiteral("Car attend un code de caractère de 0 à 65535, pas %1").arg(texte(0)),
                               ligne);
            return TxValeur::DeTexte(QString(QChar(char16_t(code))));
        }
        case fAsc: {
            const QString t = texte(0);
            return TxValeur::DeNombre(t.isEmpty() ? 0 : t[0].unicode());
        }
        case fLng:
            return TxValeur::DeNombre(double(texte(0).size()));
        case fVal:
            return ValeurNumerique(a[0]);
        case fChaine:
            return a[0].Sorte == svTexte ? a[0] : TxValeur::DeTexte(texte(0));
        case fAbs:
            return TxValeur::DeNombre(std::fabs(nombre(0)));
        case fFormat:
            try {
                return TxValeur::DeTexte(FormaterValeur(a[0], n > 1 ? texte(1) : QString()));
            } catch (const ExReport& e) {
                // The formatting helpers raise errors without a line; the line of the call is
                // attached here.
                throw ExReport(e.Message(), ligne);
            }
        case fDateAdd:
            return TxValeur::DeDate(DateHeure(AjouterADate(texte(0), entier(1), dateArgument(2, "DateAdd"))));
        case fDateDiff:
            return TxValeur::DeNombre(
                EcartDates(texte(0), dateArgument(1, "DateDiff"), dateArgument(2, "DateDiff")));
        case fAujourdhui:
            return TxValeur::DeDate(Maintenant().SansHeure());
        case fMaintenant:
            return TxValeur::DeDate(Maintenant());
        case fHeure: {
            QDate date;
            qint64 ms = 0;
            if (n == 0)
                Decomposer(Maintenant().Jours(), date, ms);
            else if (!dateDe(0, date, ms))
                return TxValeur::DeTexte(QString());
            return TxValeur::DeTexte(HeureEnTexte(ms));
        }
        case fDate: {
            double d;
            if (!ValeurEnDate(a[0], d))
                return TxValeur::Vide();
            // Truncation strips the time on both sides of day 0: -1.25 becomes -1, the same day,
            // where rounding down would give the day before.
            return TxValeur::DeDate(DateHeure(std::trunc(d)));
        }
        case fJour:
        case fMois:
        case fAnnee: {
            QDate date;
            qint64 ms;
            if (!dateDe(0, date, ms))
                return TxValeur::DeNombre(0);
            return TxValeur::DeNombre(f->Code == fJour ? date.day() : f->Code == fMois ? date.month() : date.year());
        }
        case fSin:
            return TxValeur::DeNombre(std::sin(nombre(0)));
        case fCos:
            return TxValeur::DeNombre(std::cos(nombre(0)));
        case fTan:
            return TxValeur::DeNombre(std::tan(nombre(0)));
        case fRac:
            // Tested first because sqrt would return NaN without any error.
            if (nombre(0) < 0)
                throw ExReport(QStringLiteral("Rac : racine d'un nombre négatif"), ligne);
            return TxValeur::DeNombre(std::sqrt(nombre(0)));
        case fComme:
            return TxValeur::DeBooleen(TexteCorrespond(texte(0), texte(1)));
        case fNombre:
            return TxValeur::DeNombre(liste(0)->Nombre());
        case fFin:
            return TxValeur::DeBooleen(liste(0)->Fin());
        case fDebut:
            return TxValeur::DeBooleen(liste(0)->Debut());
        case fParmi:
            return TxValeur::DeBooleen(EstParmi(texte(0), texte(1)));
        case fRequete: {
            const PxListe l = liste(0);
            IxListeRequete* r = l->EnListeRequete();
            // A list that is not a query has no text to show and gives an empty one.
            return TxValeur::DeTexte(r ? r->Requete() : QString());
        }
        }
    } catch (const ExReport& e) {
        // An error that already has a line keeps it, as does one for which the call has no line to
        // offer; the others are raised again with the line of this call, their phrase and cause
        // preserved.
        if (e.Ligne() > 0 || ligne <= 0)
            throw;
        throw ExReport(e.Phrase(), ligne, e.Cause());
    }
    // Reached only when a code of the table has no case above.
    throw ExReport(QStringLiteral("Fonction inconnue : %1").arg(nom), ligne);
}

} // namespace zov::report
