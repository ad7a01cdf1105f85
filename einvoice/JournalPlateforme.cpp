#include "einvoice/JournalPlateforme.h"

#include "platform/rtl/FichiersPartages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace zov {

namespace {

constexpr qint64 CTailleMax = 1048576;

std::mutex& VerrouJournal()
{
    static std::mutex m;
    return m;
}

} // namespace

QString CheminJournalPlateforme()
{
    QString racine = qEnvironmentVariable("PUBLIC");
    while (racine.size() > 1 && racine.endsWith(u'/'))
        racine.chop(1);
    if (racine.isEmpty())
        racine = QStringLiteral("/var/lib");
    if (racine == QLatin1String("/"))
        racine.clear();
    return racine + QStringLiteral("/Zov Ravovuvovori/Zov Rorade/journaux/plateforme.log");
}

void JournaliserPlateforme(const QString& texte) noexcept
{
    try {
        std::lock_guard<std::mutex> v(VerrouJournal());
        const QString chemin = CheminJournalPlateforme();
        const QFileInfo info(chemin);
        QString raison;
        if (!CreerDossierPartage(info.absolutePath(), raison))
            return;
        if (info.exists() && info.size() > CTailleMax) {
            const QString second = chemin.left(chemin.size() - 4) + QStringLiteral(".1.log");
            QFile::remove(second);
            QFile::rename(chemin, second);
        }
        QString propre = texte;
        propre.replace(u'\r', u' ').replace(u'\n', u' ');
        const QString ligne = QStringLiteral("%1  %2  %3\r\n")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                       QSysInfo::machineHostName(), propre);
        // The machine's journal, which every account writes: never through a link.
        const int fd = OuvrirFichierPartage(chemin, O_WRONLY | O_APPEND, raison);
        if (fd < 0)
            return;
        const QByteArray octets = ligne.toUtf8();
        (void)!::write(fd, octets.constData(), size_t(octets.size()));
        ::close(fd);
    } catch (...) {
        // the line is lost; the work goes on
    }
}

} // namespace zov
