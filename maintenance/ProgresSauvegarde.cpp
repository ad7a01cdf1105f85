/*
 * Turns one line of the backup engine's output into a short translated progress text. The prefix
 * is removed, then the patterns are tried in turn, and a line that fits none gets a general text,
 * so the result never depends on knowing every engine message.
 */
#include "maintenance/ProgresSauvegarde.h"

#include "core/Format.h"
#include "core/Langue.h"

#include <QRegularExpression>

namespace zov {

QString TexteProgresSauvegarde(const QString& ligneMoteur, bool restauration)
{
    QString l = ligneMoteur.trimmed();
    // The patterns are anchored at the start, so the prefix must go first: "gbak: writing data for
    // table CLIENTS" becomes "writing data for table CLIENTS", and CLIENTS is captured.
    if (l.startsWith(QLatin1String("gbak:"), Qt::CaseInsensitive))
        l = l.mid(5).trimmed();
    static const QRegularExpression donnees(QStringLiteral("^(?:writing|restoring) data for table (\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lignes(QStringLiteral("^(\\d+) records? (written|restored)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^(?:writing|restoring|activating|creating) index (\\S+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (const auto m = donnees.match(l); m.hasMatch())
        return Format(restauration ? Traduire(QStringLiteral("restauration de la table %s"))
                                   : Traduire(QStringLiteral("sauvegarde de la table %s")),
                      {m.captured(1)});
    if (const auto m = lignes.match(l); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        // The line's own verb chooses the wording here, not the restauration flag: "120 records
        // written" gives the plural form with 120 in either mode.
        const bool ecrites = m.captured(2).compare(QLatin1String("written"), Qt::CaseInsensitive) == 0;
        return Format(ecrites ? TraduirePluriel(QStringLiteral("%d ligne écrite"), QStringLiteral("%d lignes écrites"), n)
                              : TraduirePluriel(QStringLiteral("%d ligne restaurée"), QStringLiteral("%d lignes restaurées"), n),
                      {n});
    }
    if (const auto m = index.match(l); m.hasMatch())
        return Format(Traduire(QStringLiteral("index %s")), {m.captured(1)});
    // Tested after the patterns, by first word alone; here the flag is what tells the end of a
    // restore from the end of a backup.
    if (l.startsWith(QLatin1String("finishing"), Qt::CaseInsensitive) || l.startsWith(QLatin1String("closing"), Qt::CaseInsensitive)
        || l.startsWith(QLatin1String("adjusting"), Qt::CaseInsensitive))
        return restauration ? Traduire(QStringLiteral("fin de la restauration")) : Traduire(QStringLiteral("fin de la sauvegarde"));
    // Every other step (structure, privileges, files): no engine word shown.
    return restauration ? Traduire(QStringLiteral("restauration en cours…")) : Traduire(QStringLiteral("sauvegarde en cours…"));
}

} // namespace zov
