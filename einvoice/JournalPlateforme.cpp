/*
 * Appends one line per call to a log file shared by several accounts and machines' programs, and
 * swallows every failure. Each call takes the mutex, makes the folder, sets an oversized file
 * aside, then writes. A failure goes to the error log through a flag that silences repeats until a
 * write succeeds.
 */
#include "einvoice/JournalPlateforme.h"

#include "core/Reglages.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace zov {

namespace {

// Tested before the append, so the file may pass it by one line; at exactly this size it is not
// moved yet.
constexpr qint64 CTailleMax = 1048576;

std::mutex& VerrouJournal()
{
    static std::mutex m;
    return m;
}

// A failure already in the error log (under VerrouJournal): said once, until
// a line is written again.
bool& EchecDit()
{
    static bool dit = false;
    return dit;
}

// Call it with VerrouJournal held, since it reads and sets the shared flag.
void Echec(const QString& chemin, const QString& raison)
{
    if (EchecDit())
        return;
    EchecDit() = true;
    JournaliserErreur(QStringLiteral("Journal de la plateforme"),
                      QStringLiteral("%1 ne s'écrit pas : %2 ; ses lignes sont perdues.").arg(chemin, raison));
}

} // namespace

QString CheminJournalPlateforme() { return reglages::DossierCommun() + QStringLiteral("/journaux/plateforme.log"); }

void JournaliserPlateforme(const QString& texte) noexcept
{
    try {
        // Covers the threads of this process only; other processes rely on O_APPEND.
        std::lock_guard<std::mutex> v(VerrouJournal());
        const QString chemin = CheminJournalPlateforme();
        const QFileInfo info(chemin);
        QString raison;
        if (!CreerDossierPartage(info.absolutePath(), raison)) {
            Echec(chemin, raison);
            return;
        }
        if (info.exists() && info.size() > CTailleMax) {
            // rename() replaces the older file at once and follows no link.
            const QString second = chemin.left(chemin.size() - 4) + QStringLiteral(".1.log");
            (void)::rename(QFile::encodeName(chemin).constData(), QFile::encodeName(second).constData());
        }
        QString propre = texte;
        propre.replace(u'\r', u' ').replace(u'\n', u' ');
        // This arg() fills all three places in one pass, so a "%2" inside the text stays as it is.
        const QString ligne = QStringLiteral("%1  %2  %3\r\n")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                       QSysInfo::machineHostName(), propre);
        // The machine's journal, which every account writes: never through a link.
        const int fd = OuvrirFichierPartage(chemin, O_WRONLY | O_APPEND, raison);
        if (fd < 0) {
            Echec(chemin, raison);
            return;
        }
        const QByteArray octets = ligne.toUtf8();
        // One write for the whole line, so that lines appended by several processes do not mix.
        const ssize_t n = ::write(fd, octets.constData(), size_t(octets.size()));
        // Saved before close(), which may change errno.
        const int erreur = errno;
        ::close(fd);
        if (n != ssize_t(octets.size())) {
            // A short write sets no errno, hence the fixed text.
            Echec(chemin, n < 0 ? MessageSysteme(erreur) : QStringLiteral("écriture incomplète"));
            return;
        }
        EchecDit() = false;
    } catch (...) {
        // the line is lost; the work goes on
    }
}

} // namespace zov
