/*
 * Brings the state and agreement fields of a record back to coherent values, and converts a typed
 * hour to and from a fraction of a day. Codes are compared with the two fixed lists below.
 */
#include "core/Reparation.h"

#include "core/Types.h"

#include <cmath>

namespace zov {

namespace {

bool Chiffres(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

void TxReparation::Normaliser(DateHeure maintenant)
{
    if (!EstEtatAtelier(EtatAtelier))
        EtatAtelier = QStringLiteral("NON_DEBUTE");
    if (Accord) {
        if (AccordLe.EstVide())
            AccordLe = maintenant;
        if (!EstModeAccord(AccordMode))
            AccordMode = QStringLiteral("SIGNE");
    } else {
        AccordLe = DateHeure();
        AccordMode.clear();
    }
}

QStringList EtatsAtelier()
{
    return {QStringLiteral("NON_DEBUTE"), QStringLiteral("EN_COURS"), QStringLiteral("EN_ATTENTE"),
            QStringLiteral("TERMINE")};
}

bool EstEtatAtelier(const QString& code) { return EtatsAtelier().contains(code); }

QStringList ModesAccord()
{
    return {QStringLiteral("SIGNE"), QStringLiteral("TELEPHONE"), QStringLiteral("COURRIEL"), QStringLiteral("ORAL")};
}

bool EstModeAccord(const QString& code) { return ModesAccord().contains(code); }

bool LireHeure(const QString& saisie, DateHeure& heure)
{
    // Set before any test, so a refused text also leaves -1 in the caller's variable.
    heure = DateHeure(-1);
    const QString t = Rogner(saisie).toLower();
    if (t.isEmpty())
        return true;
    QString h;
    QString m;
    qsizetype p = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u' ' || c == u',' || c == u'.' || c == u':' || c == u'h') {
            p = i;
            break;
        }
    }
    // The first separator splits the text: "8h30" gives 8 and 30, "8h" gives 8 and 0.
    if (p >= 0) {
        h = Rogner(t.left(p));
        m = Rogner(t.mid(p + 1));
        if (m.isEmpty())
            m = QStringLiteral("0");
    } else if (t.size() == 3 || t.size() == 4) {
        // Without a separator the last two characters are the minutes: "830" is 8 and 30, "1745"
        // is 17 and 45.
        h = t.left(t.size() - 2);
        m = t.right(2);
    } else if (t.size() > 4) {
        return false;
    } else {
        h = t;
        m = QStringLiteral("0");
    }
    // Refuses a missing hour (":30") and signs ("-8").
    if (h.isEmpty() || h.size() > 2 || m.size() > 2 || !Chiffres(h) || !Chiffres(m))
        return false;
    const int hh = h.toInt();
    const int mm = m.toInt();
    if (hh > 23 || mm > 59)
        return false;
    // 8:30 is 510 minutes, so 510 / 1440 = 0.354 of a day.
    heure = DateHeure((hh * 60 + mm) / 1440.0);
    return true;
}

QString TexteHeure(DateHeure heure)
{
    if (heure.Jours() < 0)
        return {};
    const double fraction = heure.Jours() - std::floor(heure.Jours());
    // The modulo folds a value rounded up to midnight: 23:59:45 is 1439.75 minutes, rounds to 1440
    // and shows 00:00, not 24:00.
    const int minutes = int(std::lround(fraction * 1440.0)) % 1440;
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace zov
