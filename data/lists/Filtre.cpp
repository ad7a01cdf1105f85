/*
 * Turns the text typed in a column's filter into an SQL condition with "?" marks and the values to
 * bind to them. TraduireFiltre settles the empty text and the "vide" forms, then hands the rest to
 * the reader for the column's type; a text that fits none of that reader's forms comes back
 * without Reconnu set. RefusFiltre runs the same translation on date columns and adds a stricter
 * check of dates written with slashes, so the two must agree on the forms they accept. The current
 * day, the locale and the tables of words sit in function statics shared by the calls; an imposed
 * day or locale acts from the next call on.
 */
#include "data/lists/Filtre.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/DateHeure.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>

namespace zov {

namespace {

// An invalid date, the initial state, means that no day is imposed and the clock is read.
QDate& AujourdhuiImpose()
{
    static QDate jour;
    return jour;
}

// Generation goes up each time a locale is imposed. TablesCourantes compares it with the number it
// last built for, and starts from -1 so that the first call builds.
struct EtatLocale {
    std::optional<QLocale> Imposee;
    int Generation = 0;
};

EtatLocale& Locales()
{
    static EtatLocale e;
    return e;
}

// The imposed locale, else the default one (read once per change of it).
const QLocale& LocaleFiltre()
{
    static QLocale parDefaut;
    const EtatLocale& e = Locales();
    if (e.Imposee)
        return *e.Imposee;
    // A default-built QLocale is the application's current default. The static is overwritten only
    // when that has changed, and the reference returned shows the new value from then on.
    const QLocale l;
    if (!(l == parDefaut))
        parDefaut = l;
    return parDefaut;
}

// Languages whose casing differs from the Unicode default.
bool CasseParticuliere(const QLocale& l)
{
    const auto langue = l.language();
    return langue == QLocale::Turkish || langue == QLocale::Azerbaijani || langue == QLocale::Lithuanian;
}

// The clock's date is read again at most once a second: reading it goes
// through the time-zone files each time.
QDate Aujourdhui()
{
    if (AujourdhuiImpose().isValid())
        return AujourdhuiImpose();
    static QDate jour;
    static std::chrono::steady_clock::time_point lu;
    const auto maintenant = std::chrono::steady_clock::now();
    // The steady clock does not move when the system time is set, so the delay holds. Just after
    // midnight the former day can still be returned for up to a second.
    if (!jour.isValid() || maintenant - lu >= std::chrono::seconds(1)) {
        jour = QDate::currentDate();
        lu = maintenant;
    }
    return jour;
}

// Dates past the last day the database can hold are not filters.
const QDate DernierJour(9999, 12, 31);
const QDate PremierJour(1, 1, 1);

// Midnight of the day, bound as a timestamp; a DateHeure needs no time zone.
QVariant ValeurDate(const QDate& d)
{
    // Day 0 is 30/12/1899, so 01/01/1900 gives 2.0; the whole number has no fraction, which means
    // midnight.
    static const qint64 origine = QDate(1899, 12, 30).toJulianDay();
    return QVariant::fromValue(DateHeure(double(d.toJulianDay() - origine)));
}

TxFiltreTraduit NonReconnu() { return {}; }

// The values must stand in the order of the "?" marks in sql, since they are bound by position.
TxFiltreTraduit Reconnu(const QString& sql, const QVariantList& valeurs = {})
{
    TxFiltreTraduit f;
    f.Sql = sql;
    f.Valeurs = valeurs;
    f.Reconnu = true;
    return f;
}

bool DansLesBornes(const QDate& d) { return d.isValid() && d >= PremierJour && d <= DernierJour; }

// [a, b): b may be the day after the last one the database holds only when
// it is not written; here both travel as values, so both must fit.
TxFiltreTraduit Periode(const QString& col, const QDate& a, const QDate& b)
{
    // A period ending on 31/12/9999 has 01/01/10000 as its open end, so it is not recognised.
    if (!DansLesBornes(a) || !DansLesBornes(b))
        return NonReconnu();
    // The open end keeps every hour of the last day in a column that holds times, where a
    // comparison with that day's midnight would lose them.
    return Reconnu(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(col), {ValeurDate(a), ValeurDate(b)});
}

// The day stands for its midnight, so the caller picks a sign that is right for a whole day,
// moving the date by one where needed.
TxFiltreTraduit Comparaison(const QString& col, const QString& signe, const QDate& d)
{
    if (!DansLesBornes(d))
        return NonReconnu();
    return Reconnu(QStringLiteral("%1 %2 ?").arg(col, signe), {ValeurDate(d)});
}

bool LireEntier(const QString& texte, int& valeur)
{
    const QString t = texte.trimmed();
    // Nine digits at most, so the largest value, 999999999, fits an int and toInt cannot overflow.
    // On failure valeur is left as it was.
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    valeur = t.toInt();
    return true;
}

// A signed integer ("-3" reads, for the n-units form to refuse it).
bool LireEntierSigne(const QString& texte, int& valeur)
{
    const QString t = texte.trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        if (!LireEntier(t.mid(1), valeur))
            return false;
        if (t.startsWith(u'-'))
            valeur = -valeur;
        return true;
    }
    return LireEntier(t, valeur);
}

// Two-digit years all fall in this century: 26 gives 2026 and 99 gives 2099.
int Annee(int a) { return a < 100 ? 2000 + a : a; }

// "dd/mm/yyyy", or "dd/mm" in the current year.
bool LireDate(const QString& texte, QDate& d)
{
    const QStringList p = texte.trimmed().split(u'/');
    if (p.size() != 2 && p.size() != 3)
        return false;
    int jour, mois, annee = Aujourdhui().year();
    if (!LireEntier(p[0], jour) || !LireEntier(p[1], mois))
        return false;
    if (p.size() == 3) {
        if (!LireEntier(p[2], annee))
            return false;
        // The length as typed decides, not the value: "26" is 2026, but "0026" stays the year 26.
        if (p[2].trimmed().size() <= 2)
            annee = Annee(annee);
    }
    if (annee < 1 || annee > 9999)
        return false;
    // QDate refuses days that do not exist, such as 30/02. d is written even then, so it counts
    // only when the result is true.
    d = QDate(annee, mois, jour);
    return d.isValid();
}

QDate DebutMois(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QStringList Blancs(const QString& texte) { return texte.split(u' ', Qt::SkipEmptyParts); }

struct Mot {
    const char16_t* Francais;
    const char16_t* Anglais;
};

// The order must follow that of Mots: SensDuMot returns an index in that table, and FiltreDate
// reads it as one of these values.
enum Sens { mAujourdhui, mHier, mCetteSemaine, mSemaineDerniere, mCeMois, mMoisDernier, mCetteAnnee, mAnneeDerniere };

const std::array<Mot, 8> Mots = {{{u"aujourd'hui", u"today"},
                                  {u"hier", u"yesterday"},
                                  {u"cette semaine", u"this week"},
                                  {u"semaine dernière", u"last week"},
                                  {u"ce mois", u"this month"},
                                  {u"mois dernier", u"last month"},
                                  {u"cette année", u"this year"},
                                  {u"année dernière", u"last year"}}};

// Already in lower case without accents, as TablesCourantes stores them without passing them
// through NormaliserMot.
const std::array<const char16_t*, 12> MoisAnglais = {u"january", u"february", u"march",     u"april",   u"may",      u"june",
                                                     u"july",    u"august",   u"september", u"october", u"november", u"december"};

// The normalised forms, built once per locale and interface language.
struct Tables {
    // The translation of the first word, which serves as the mark of the interface language: when
    // it changes, the tables are rebuilt.
    QString Cle;
    QLocale Locale;
    std::array<QStringList, 8> Mots;
    std::array<std::array<QString, 4>, 12> Mois; // French, English, locale long, locale short
};

Tables& TablesCourantes()
{
    static Tables t;
    static int generation = -1;
    static const QString premier = QString::fromUtf16(Mots[0].Francais);
    const QLocale& l = LocaleFiltre();
    // Rebuilt when the locale or the interface language changes.
    const QString cle = Traduire(premier);
    if (generation != Locales().Generation || t.Cle != cle || !(t.Locale == l)) {
        generation = Locales().Generation;
        t.Cle = cle;
        t.Locale = l;
        for (size_t i = 0; i < Mots.size(); ++i) {
            const QString fr = QString::fromUtf16(Mots[i].Francais);
            const QString en = QString::fromUtf16(Mots[i].Anglais);
            QStringList formes;
            // A word is thus understood in French, in English and as translated, whatever the
            // interface language; forms that become equal once normalised are kept once.
            for (const QString& f : {fr, Traduire(fr), Traduire(Traduire(fr)), en, Traduire(en)}) {
                const QString n = NormaliserMot(f);
                if (!formes.contains(n))
                    formes << n;
            }
            t.Mots[i] = formes;
        }
        for (int m = 0; m < 12; ++m) {
            t.Mois[size_t(m)] = {NormaliserMot(MoisEnFrancais(m + 1)), QString::fromUtf16(MoisAnglais[size_t(m)]),
                                 NormaliserMot(l.monthName(m + 1, QLocale::LongFormat)),
                                 NormaliserMot(l.monthName(m + 1, QLocale::ShortFormat))};
        }
    }
    return t;
}

// Returns -1 for an unknown text, which lets FiltreDate go on to its next forms.
int SensDuMot(const QString& texte)
{
    const QString n = NormaliserMot(texte);
    const Tables& t = TablesCourantes();
    for (size_t i = 0; i < t.Mots.size(); ++i)
        if (t.Mots[i].contains(n))
            return int(i);
    return -1;
}

// The first form that fits wins: exclusion, exact text, leading joker, joker elsewhere, then plain
// beginning. Nothing is refused here.
TxFiltreTraduit FiltreTexte(const QString& col, const QString& texte)
{
    const QString t = texte.trimmed();
    const QString like = QStringLiteral("%1 LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\'").arg(col);
    if (t.startsWith(QStringLiteral("<>")) || t.startsWith(u'!')) {
        const QString reste = t.mid(t.startsWith(u'!') ? 1 : 2).trimmed();
        // The rest is a beginning with jokers allowed: "<>dur" excludes "dur%". NOT LIKE is
        // unknown on NULL and would drop those rows, hence the IS NULL term.
        return Reconnu(QStringLiteral("(%1 IS NULL OR %1 NOT LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\')").arg(col),
                       {EchapperMotif(reste) + u'%'});
    }
    // Jokers have no meaning after "=": the text is compared as typed, so "=a*" looks for a real
    // star.
    if (t.startsWith(u'='))
        return Reconnu(QStringLiteral("%1 = CAST(? AS VARCHAR(255))").arg(col), {t.mid(1).trimmed()});
    // A leading star searches anywhere in the text: "*dur" becomes "%dur%".
    if (t.startsWith(u'*')) {
        QString motif = EchapperMotif(t);
        if (!motif.endsWith(u'%'))
            motif += u'%';
        return Reconnu(like, {motif});
    }
    // A joker further on still matches from the beginning: "d?r" becomes "d_r%", which finds
    // "durable".
    if (t.contains(u'*') || t.contains(u'?'))
        return Reconnu(like, {EchapperMotif(t) + u'%'});
    // STARTING WITH takes its operand literally, so "%" and "_" need no escaping here.
    return Reconnu(QStringLiteral("%1 STARTING WITH CAST(? AS VARCHAR(255))").arg(col), {t});
}

// A number travels as the program's widest exact number, NUMERIC(18,4):
// the engine then never converts it to the column's own type (a SMALLINT
// or a NUMERIC(9,2) would overflow on a big one), every numeric column
// keeps its index, and integer columns compare exactly ("=1,5" keeps no
// row). A number past that range is brought back to its edge, beyond any
// value a column of the dossier holds, so it compares as it would have.
const double BorneNombre = 922337203685477.0;
const QString MarqueurNombre = QStringLiteral("CAST(? AS NUMERIC(18,4))");

QVariant ValeurNombre(double v) { return std::clamp(v, -BorneNombre, BorneNombre); }

TxFiltreTraduit FiltreNombre(const QString& col, const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return NonReconnu();
    // Tested before the signs and the single number. Both ends are included: "100..200" keeps 100
    // and 200, while "1..2..3" has three parts and is not recognised.
    if (t.contains(QStringLiteral(".."))) {
        const QStringList p = t.split(QStringLiteral(".."));
        double a, b;
        if (p.size() != 2 || !LireNombreFiltre(p[0], a) || !LireNombreFiltre(p[1], b))
            return NonReconnu();
        return Reconnu(QStringLiteral("%1 BETWEEN %2 AND %2").arg(col, MarqueurNombre), {ValeurNombre(a), ValeurNombre(b)});
    }
    QString signe = QStringLiteral("=");
    QString reste = t;
    // The two-character signs must come first: with ">" ahead of ">=", the text ">=5" would leave
    // "=5", which is not a number. Without a sign the comparison is "=".
    for (const char* s : {">=", "<=", "<>", ">", "<", "="}) {
        const QLatin1String sg(s);
        if (t.startsWith(sg)) {
            signe = sg;
            reste = t.mid(sg.size());
            break;
        }
    }
    double v;
    if (!LireNombreFiltre(reste, v))
        return NonReconnu();
    return Reconnu(QStringLiteral("%1 %2 %3").arg(col, signe, MarqueurNombre), {ValeurNombre(v)});
}

// Tries the forms in a fixed order and returns at the first that fits. The order settles texts
// that have two readings: "10/12" is 10 December because LireDate runs before the month/year form.
// Forms that name a day or a span become ranges through Periode, which also refuses the ones that
// leave the database's dates.
TxFiltreTraduit FiltreDate(const QString& col, const QString& texte)
{
    using namespace Qt::Literals::StringLiterals;
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return NonReconnu();
    const QDate aujourdhui = Aujourdhui();

    // n days, months or years.
    const QStringList deux = Blancs(t);
    int n;
    if (deux.size() == 2 && LireEntierSigne(deux[0], n)) {
        const QString unite = deux[1].trimmed().toLower();
        static const QStringList jours = {u"jour"_s, u"jours"_s, u"j"_s, u"day"_s, u"days"_s, u"d"_s};
        static const QStringList mois = {u"mois"_s, u"m"_s, u"month"_s, u"months"_s};
        static const QStringList ans = {u"an"_s, u"ans"_s, u"a"_s, u"year"_s, u"years"_s, u"y"_s};
        const bool j = jours.contains(unite), m = mois.contains(unite), a = ans.contains(unite);
        if (j || m || a) {
            if (n < 1)
                return NonReconnu();
            // Counts day for day, with no upper end: on 15/10/2026, "30 jours" keeps everything
            // from 15/09/2026.
            if (j)
                return Comparaison(col, QStringLiteral(">="), aujourdhui.addDays(-qint64(n)));
            // The current month counts as one. On 15/10/2026, "3 mois" goes back 2 months, to
            // 01/08/2026, and "1 an" goes back 11, to 01/11/2025. The 64-bit product holds 12
            // times the nine-digit maximum, and the limit below keeps the later conversion to int
            // exact.
            const qint64 arriere = m ? qint64(n) - 1 : 12 * qint64(n) - 1;
            if (arriere > 12 * 10000)
                return NonReconnu();
            // Months are taken from the first day, since addMonths shortens a day the target month
            // lacks: 31/03 less one month would give the end of February.
            return Comparaison(col, QStringLiteral(">="), DebutMois(aujourdhui).addMonths(int(-arriere)));
        }
    }

    // A comparison sign before a date.
    for (const char* s : {">=", "<=", "<>", ">", "<"}) {
        const QLatin1String l1(s);
        if (!t.startsWith(l1))
            continue;
        const QString sg = l1;
        QDate d;
        // No date after the sign: leave the loop and let the forms below have the text.
        if (!LireDate(t.mid(sg.size()), d))
            break;
        // The bound is a midnight, so "after the 15th" means from the 16th on, otherwise the hours
        // of the 15th would pass. "<=" moves by a day for the same reason; "<" and ">=" are
        // already right at the day's own midnight.
        if (sg == u">"_s)
            return Comparaison(col, QStringLiteral(">="), d.addDays(1));
        if (sg == u"<="_s)
            return Comparaison(col, QStringLiteral("<"), d.addDays(1));
        if (sg == u"<>"_s) {
            TxFiltreTraduit f = Periode(col, d, d.addDays(1));
            // Periode has checked the bounds and set the two values; only the condition is
            // replaced, with its marks in the same order.
            if (f.Reconnu)
                f.Sql = QStringLiteral("NOT (%1 >= ? AND %1 < ?)").arg(col);
            return f;
        }
        return Comparaison(col, sg, d);
    }

    QDate d;
    if (LireDate(t, d))
        return Periode(col, d, d.addDays(1));

    if (t.contains(QStringLiteral(".."))) {
        const QStringList p = t.split(QStringLiteral(".."));
        QDate d1, d2;
        // Each end may be "dd/mm" or a full date. A reversed period is not recognised, and the
        // last day is included: 01/10/2026..31/10/2026 stops before 01/11/2026.
        if (p.size() != 2 || !LireDate(p[0], d1) || !LireDate(p[1], d2) || d1 > d2)
            return NonReconnu();
        return Periode(col, d1, d2.addDays(1));
    }

    // dayOfWeek runs from 1 on Monday to 7 on Sunday. Thursday 15/10/2026 is 4, so it goes back 3
    // days, to Monday 12/10/2026.
    const QDate lundi = aujourdhui.addDays(1 - aujourdhui.dayOfWeek());
    switch (SensDuMot(t)) {
    case mAujourdhui: return Periode(col, aujourdhui, aujourdhui.addDays(1));
    case mHier: return Periode(col, aujourdhui.addDays(-1), aujourdhui);
    case mCetteSemaine: return Periode(col, lundi, lundi.addDays(7));
    case mSemaineDerniere: return Periode(col, lundi.addDays(-7), lundi);
    case mCeMois: return Periode(col, DebutMois(aujourdhui), DebutMois(aujourdhui).addMonths(1));
    case mMoisDernier: return Periode(col, DebutMois(aujourdhui).addMonths(-1), DebutMois(aujourdhui));
    case mCetteAnnee: return Periode(col, QDate(aujourdhui.year(), 1, 1), QDate(aujourdhui.year() + 1, 1, 1));
    case mAnneeDerniere: return Periode(col, QDate(aujourdhui.year() - 1, 1, 1), QDate(aujourdhui.year(), 1, 1));
    default: break;
    }

    int annee;
    // Four digits alone are a year from 1900 on, taken from 1 January to the next one.
    if (t.size() == 4 && LireEntier(t, annee) && annee > 1899) {
        if (annee >= 9999)
            return NonReconnu(); // its end would pass the last day
        return Periode(col, QDate(annee, 1, 1), QDate(annee + 1, 1, 1));
    }

    const QStringList barres = t.split(u'/');
    int a, b;
    if (barres.size() == 2 && LireEntier(barres[0], a) && LireEntier(barres[1], b) && a >= 1 && b >= 1) {
        // Month and year when the second part has four digits or cannot be a month: "10/2026" and
        // "10/26" both mean October 2026. DateEcriteFausse repeats this test and must change with
        // it.
        if (barres[1].trimmed().size() == 4 || b > 12) {
            if (a > 12)
                return NonReconnu();
            const QDate debut(Annee(b), a, 1);
            return Periode(col, debut, debut.addMonths(1));
        }
        const QDate jour(aujourdhui.year(), b, a);
        if (!jour.isValid())
            return NonReconnu();
        return Periode(col, jour, jour.addDays(1));
    }

    if (deux.size() == 1 || deux.size() == 2) {
        // "octobre", "oct 2026" and "octobre 26" are read here; without a year, the current one is
        // taken.
        const int m = NumeroMois(deux[0]);
        if (m > 0) {
            int an = aujourdhui.year();
            if (deux.size() == 2) {
                if (!LireEntier(deux[1], an))
                    return NonReconnu();
                an = Annee(an);
            }
            if (an < 1 || an > 9999)
                return NonReconnu();
            const QDate debut(an, m, 1);
            return Periode(col, debut, debut.addMonths(1));
        }
    }

    if (barres.size() == 3) {
        QStringList termes;
        QVariantList valeurs;
        const char* parties[] = {"DAY", "MONTH", "YEAR"};
        for (int k = 0; k < 3; ++k) {
            const QString p = barres[k].trimmed();
            if (p.isEmpty() || p == u"*"_s)
                continue;
            int v = 0;
            if (!LireEntier(p, v))
                v = 0;
            if (k == 2)
                v = Annee(v);
            // EXTRACT gives a SMALLINT: a part no date can have matches
            // nothing, as an unreadable one, without reaching the engine.
            if (v > (k == 0 ? 31 : k == 1 ? 12 : 9999))
                v = 0;
            termes << QStringLiteral("EXTRACT(%1 FROM %2) = ?").arg(QLatin1String(parties[k]), col);
            valeurs << v;
        }
        if (!termes.isEmpty())
            return Reconnu(u'(' + termes.join(QStringLiteral(" AND ")) + u')', valeurs);
    }
    return NonReconnu();
}

} // namespace

// Replaces the clock for each relative form ("hier", "3 mois", "15/10") until an invalid date is
// given.
void DefinirAujourdhuiFiltre(const QDate& jour) { AujourdhuiImpose() = jour; }

void DefinirLocaleFiltre(const QLocale& locale)
{
    Locales().Imposee = locale;
    ++Locales().Generation;
}

// The order of the replacements matters. Backslashes are doubled first, or those added before "%"
// and "_" would be doubled too; the jokers are turned last, or the "%" and "_" they give would be
// escaped. "50%*" becomes "50\%%". The result is for LIKE with ESCAPE '\'.
QString EchapperMotif(const QString& texte)
{
    QString r = texte;
    r.replace(u'\\', QStringLiteral("\\\\"));
    r.replace(u'%', QStringLiteral("\\%"));
    r.replace(u'_', QStringLiteral("\\_"));
    r.replace(u'*', u'%');
    r.replace(u'?', u'_');
    return r;
}

bool LireNombreFiltre(const QString& texte, double& valeur)
{
    // The program writes numbers with a decimal comma whatever the
    // workstation's settings; a point is taken for one too.
    QString t = texte.trimmed();
    if (t.isEmpty())
        return false;
    // Only these characters pass, so exponents, inner blanks and words such as "inf" are refused
    // before the conversion.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u',' && c != u'.' && c != u'-' && c != u'+')
            return false;
    t.replace(u',', u'.');
    bool ok = false;
    // The C locale reads the point whatever the workstation. It also refuses a second point or a
    // misplaced sign: "1.234,5" becomes "1.234.5" and fails. valeur is then left as it was.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

QString NormaliserMot(const QString& mot)
{
    // The two strings correspond position by position and must keep the same length: the accent
    // found at i becomes lettres[i].
    static const QString accents = QStringLiteral("àâäéèêëîïôöùûüç");
    static const QString lettres = QStringLiteral("aaaeeeeiioouuuc");
    const QLocale& l = LocaleFiltre();
    // The result depends on the locale, so normalised words may be compared only with words
    // normalised under the same one; TablesCourantes is rebuilt for that.
    QString r = CasseParticuliere(l) ? l.toLower(mot.trimmed()) : mot.trimmed().toLower();
    for (QChar& c : r) {
        const qsizetype i = accents.indexOf(c);
        if (i >= 0)
            c = lettres[i];
        else if (c == u'\u2019')
            c = u'\'';
    }
    // Abbreviations lose their point: "Déc." becomes "dec".
    r.remove(u'.');
    return r;
}

int NumeroMois(const QString& mot)
{
    const QString n = NormaliserMot(mot);
    // Three letters at least, the length of "mai" and "may"; shorter beginnings would fit too many
    // months.
    if (n.size() < 3)
        return 0;
    const Tables& t = TablesCourantes();
    for (int m = 0; m < 12; ++m) {
        const auto& noms = t.Mois[size_t(m)];
        if (n == noms[0] || n == noms[1] || n == noms[2] || n == noms[3])
            return m + 1;
        // A beginning is enough for the long names, and the first month of the year that fits
        // wins: "jui" gives 6 (juin) and "juil" gives 7. Short names of the locale must match in
        // full, above.
        if (noms[0].startsWith(n) || noms[1].startsWith(n) || (!noms[2].isEmpty() && noms[2].startsWith(n)))
            return m + 1;
    }
    return 0;
}

// colonne is placed in the SQL text as it stands, so it must be a column or expression chosen by
// the program; of the typed text, only bound values reach the query.
TxFiltreTraduit TraduireFiltre(const QString& colonne, const QString& texte, TxTypeColonne type)
{
    using namespace Qt::Literals::StringLiterals;
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return NonReconnu();
    // Handled before the type is looked at, so it works on every column. In a text column, a
    // search for the word itself is written "=vide".
    if (t.compare(QStringLiteral("vide"), Qt::CaseInsensitive) == 0) {
        if (type == tcTexte)
            return Reconnu(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(colonne));
        return Reconnu(QStringLiteral("(%1 IS NULL)").arg(colonne));
    }
    // Must come before FiltreTexte, which would take the "!" as an exclusion of texts beginning
    // with "vide".
    if (t.compare(QStringLiteral("!vide"), Qt::CaseInsensitive) == 0)
        return Reconnu(QStringLiteral("%1 IS NOT NULL").arg(colonne));
    switch (type) {
    case tcEntier:
    case tcDecimal:
    case tcMontant: return FiltreNombre(colonne, t);
    case tcDate:
    case tcDateHeure: return FiltreDate(colonne, t);
    case tcBooleen: {
        static const QStringList vrais = {u"oui"_s, u"o"_s, u"vrai"_s, u"1"_s, u"true"_s};
        // Any other text, "non" included, is read as false, so this type never gives an
        // unrecognised filter, unlike numbers and dates.
        const bool vrai = vrais.contains(t.toLower());
        return Reconnu(QStringLiteral("%1 = ?").arg(colonne), {vrai});
    }
    case tcTexte: break;
    }
    return FiltreTexte(colonne, t);
}

namespace {

// A day, month or year written with slashes whose parts are all numbers
// must name one: 32/13/2026, 30/02/2026 and 13/2026 do not. A part out of
// its range (day above 31, month above 12, or 0) is refused with a joker too.
bool DateEcriteFausse(const QString& morceau)
{
    using namespace Qt::Literals::StringLiterals;
    const QString t = morceau.trimmed();
    if (!t.contains(u'/'))
        return false;
    const QStringList p = t.split(u'/');
    bool joker = false;
    QVector<int> v;
    for (int k = 0; k < p.size(); ++k) {
        const QString x = p[k].trimmed();
        int n = 0;
        if (x == u"*"_s) {
            joker = true;
            // -1 marks a joker: the range tests below skip it, as LireEntier never gives a
            // negative number.
            v << -1;
            continue;
        }
        if (!LireEntier(x, n))
            return false; // not of that form: the reader decides
        v << n;
    }
    if (p.size() == 3) {
        if ((v[0] >= 0 && (v[0] < 1 || v[0] > 31)) || (v[1] >= 0 && (v[1] < 1 || v[1] > 12)))
            return true;
        QDate d;
        // With the ranges passed, only a full date can still be wrong, such as 30/02/2026; with a
        // joker there is no single day to check.
        return !joker && !LireDate(t, d);
    }
    if (p.size() == 2 && !joker) {
        // The same choice as in FiltreDate: month and year, where only the month is checked, else
        // a day of the current year, so 29/02 passes only in a leap year.
        if (p[1].trimmed().size() == 4 || v[1] > 12)
            return v[0] < 1 || v[0] > 12;
        return !QDate(Aujourdhui().year(), v[1], v[0]).isValid();
    }
    return false;
}

} // namespace

// An empty result means that the filter is accepted; otherwise it is the message to show. Types
// other than dates are never refused here.
QString RefusFiltre(const QString& texte, TxTypeColonne type)
{
    if (type != tcDate && type != tcDateHeure)
        return {};
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return {};
    // The sign is removed for the check of the parts: with it, the day of ">32/10/2026" would not
    // read as a number and DateEcriteFausse would let it through.
    QString corps = t;
    for (const char* signe : {">=", "<=", "<>", ">", "<"})
        if (corps.startsWith(QLatin1String(signe))) {
            corps = corps.mid(QLatin1String(signe).size());
            break;
        }
    // The column name is a placeholder, as only Reconnu is read. That alone is not enough:
    // 32/10/2026 is recognised through the EXTRACT form, where it matches no row, so each end of
    // the period is also checked as written.
    bool faux = !TraduireFiltre(QStringLiteral("D"), t, type).Reconnu;
    for (const QString& morceau : corps.split(QStringLiteral("..")))
        faux = faux || DateEcriteFausse(morceau);
    if (!faux)
        return {};
    return Format(Traduire(QStringLiteral("« %s » n'est pas une date : tapez un jour (15/10/2026), un mois (10/2026), une "
                                          "année (2026) ou une période (01/10/2026..31/10/2026).")),
                  {t});
}

// These examples describe what the readers above accept, so a form added or changed there has to
// be reflected here.
QString AideFiltre(TxTypeColonne type)
{
    using namespace Qt::Literals::StringLiterals;
    QStringList l;
    switch (type) {
    case tcEntier:
    case tcDecimal:
    case tcMontant:
        l = {u"Un nombre : 100"_s, u"Avec un signe : >100, <=50, <>0"_s, u"Un intervalle : 100..200"_s,
             u"Les vides : vide, !vide"_s};
        break;
    case tcDate:
    case tcDateHeure:
        l = {u"Un jour : 15/10/2026, ou 15/10 (cette année)"_s,
             u"Un mois : 10/2026, octobre 2026, ce mois, mois dernier"_s,
             u"Une année : 2026, cette année, année dernière"_s,
             u"Une période : 01/10/2026..31/10/2026 ; 3 mois (le mois en cours et les deux d'avant) ; 30 jours (jour pour jour)"_s,
             u"Cette semaine, semaine dernière, aujourd'hui, hier"_s,
             u"Avec un signe : >15/10/2026, <=31/12/2025, <>15/10/2026"_s, u"Les vides : vide, !vide"_s};
        break;
    case tcBooleen: l = {u"oui ou non"_s}; break;
    case tcTexte:
        l = {u"Le début du texte : dur trouve Durelot"_s, u"N'importe où : *dur"_s, u"Le texte exact : =Durelot"_s,
             u"Un joker : ? pour un caractère, * pour plusieurs"_s, u"Exclure : <>dur ou !dur"_s, u"Les vides : vide, !vide"_s};
        break;
    }
    // Each line is translated on its own, then they are joined into one text.
    for (QString& s : l)
        s = Traduire(s);
    return l.join(QStringLiteral("\r\n"));
}

} // namespace zov
