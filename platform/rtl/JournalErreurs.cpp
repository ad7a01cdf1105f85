/*
 * Appends one dated line per technical error to a log in the user's state folder.
 * JournaliserErreur asks CheminJournalErreurs for the path, makes the folder, moves an oversized
 * log aside, flattens the text to one line and appends it. A process-wide mutex covers that whole
 * sequence, and a failure on the way drops the line without reaching the caller.
 */
#include "platform/rtl/JournalErreurs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace zov {

namespace {

constexpr qint64 CTailleMax = 1048576;

std::mutex& VerrouJournal()
{
    static std::mutex m;
    return m;
}

} // namespace

QString CheminJournalErreurs()
{
    // An unset or relative XDG_STATE_HOME falls back to the home folder; an empty result means
    // there is no place to log.
    QString racine = qEnvironmentVariable("XDG_STATE_HOME");
    if (!racine.startsWith(u'/')) {
        const QString maison = QDir::homePath();
        racine = maison.isEmpty() ? QString() : maison + QStringLiteral("/.local/state");
    }
    while (racine.size() > 1 && racine.endsWith(u'/'))
        racine.chop(1);
    if (racine.isEmpty())
        return {};
    return racine + QStringLiteral("/Zov Ravovuvovori/Zov Rorade/erreurs.log");
}

void JournaliserErreur(const QString& contexte, const QString& brut) noexcept
{
    try {
        std::lock_guard<std::mutex> v(VerrouJournal());
        const QString chemin = CheminJournalErreurs();
        if (chemin.isEmpty())
            return;
        const QFileInfo info(chemin);
        // Private to the user: the texts may quote what was typed.
        if (!QDir().mkpath(info.absolutePath()))
            return;
        QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (info.exists() && info.size() > CTailleMax) {
            // The last four characters are ".log", so erreurs.log becomes erreurs.1.log.
            // QFile::rename refuses an existing target, hence the removal first.
            const QString second = chemin.left(chemin.size() - 4) + QStringLiteral(".1.log");
            QFile::remove(second);
            QFile::rename(chemin, second);
        }
        QString propre = (contexte.isEmpty() ? brut : contexte + QStringLiteral(" : ") + brut).trimmed();
        // The pair goes first; otherwise "\r\n" would leave a stray space before the bar.
        propre.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).replace(u'\r', u' ').replace(u'\n', QStringLiteral(" | "));
        const QString ligne = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ")
                            + propre + u'\n';
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(ligne.toUtf8());
    } catch (...) {
        // the line is lost; the work goes on
    }
}

} // namespace zov
