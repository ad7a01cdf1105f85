/*
 * Turns Qt dates into a count of days held as a double, and back. The Depuis overloads add the
 * time of day away from zero; the readers split it again with trunc and fabs, so both directions
 * must keep the same rule for negative counts. Milliseconds are rounded, not cut.
 */
#include "platform/rtl/DateHeure.h"

#include <cmath>

namespace zov {

namespace {

// 30/12/1899 as a constant: a DateHeure built by another file's static
// initializer must not see it unconstructed.
constexpr QDate Origine = QDate::fromJulianDay(2415019);
constexpr double MsParJour = 86400000.0;

} // namespace

DateHeure DateHeure::Depuis(const QDate& d)
{
    if (!d.isValid())
        return {};
    return DateHeure(double(Origine.daysTo(d)));
}

DateHeure DateHeure::Depuis(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // 1899-12-29 at 06:00 gives jours = -1 and fraction = 0.25, kept as -1.25: trunc finds day -1
    // again and fabs the 0.25.
    const double jours = double(Origine.daysTo(dt.date()));
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / MsParJour;
    // Before the origin the fraction still counts forward from midnight.
    return DateHeure(jours >= 0 ? jours + fraction : jours - fraction);
}

DateHeure DateHeure::Depuis(int annee, int mois, int jour, int heure, int minute, int seconde, int milli)
{
    // An impossible date such as 30 February gives 0; with a valid date, QDateTime takes an
    // invalid time as midnight.
    return Depuis(QDateTime(QDate(annee, mois, jour), QTime(heure, minute, seconde, milli)));
}

DateHeure DateHeure::Maintenant() { return Depuis(QDateTime::currentDateTime()); }

DateHeure DateHeure::Aujourdhui() { return Depuis(QDate::currentDate()); }

QDate DateHeure::VersDate() const
{
    if (EstVide())
        return {};
    return Origine.addDays(qint64(std::trunc(FJours)));
}

QTime DateHeure::Heure() const
{
    const double fraction = std::fabs(FJours - std::trunc(FJours));
    qint64 ms = qint64(std::llround(fraction * MsParJour));
    // 0.999999999 of a day rounds to 86400000 ms, one past the last valid time: it becomes
    // 23:59:59.999, as no date is returned here to carry into.
    if (ms >= qint64(MsParJour))
        ms = qint64(MsParJour) - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime DateHeure::VersDateHeure() const
{
    if (EstVide())
        return {};
    // Rounding to the millisecond may carry into the next day.
    const double fraction = std::fabs(FJours - std::trunc(FJours));
    const qint64 ms = qint64(std::llround(fraction * MsParJour));
    if (ms >= qint64(MsParJour))
        return QDateTime(VersDate().addDays(1), QTime(0, 0));
    return QDateTime(VersDate(), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

DateHeure DateHeure::SansHeure() const { return DateHeure(std::trunc(FJours)); }

bool DateHeure::AUneHeure() const
{
    // The modulo makes a fraction that rounds to a full day count as midnight, as VersDateHeure
    // does.
    return qint64(std::llround(std::fabs(FJours - std::trunc(FJours)) * MsParJour)) % qint64(MsParJour) != 0;
}

int DateHeure::Annee() const { return VersDate().year(); }

QString MoisEnFrancais(int mois)
{
    static const char16_t* const noms[] = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                                           u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};
    if (mois < 1 || mois > 12)
        return {};
    return QString::fromUtf16(noms[mois - 1]);
}

} // namespace zov
