/*
 * Makes an archive by backing up a dossier and restoring that backup under a free code, then
 * marking the new folder as an archive. The marker carries the source code and the time, which
 * Lister and Recente look at as Origine and ArchiveLe.
 */
#include "maintenance/ArchivesDossier.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "maintenance/Sauvegardes.h"

#include <QFileInfo>

#include <cmath>

namespace zov {

QString TxArchivesDossier::CodeLibre(const QString& code, const QDateTime& quand)
{
    const QString base = Rogner(code) + QStringLiteral("_A") + quand.toString(QStringLiteral("yyyyMMdd"));
    const QString racine = TxConnexion::RacineVue();
    QString candidat = base;
    // With no root there is nothing to test against, so the plain name is returned.
    if (racine.isEmpty())
        return candidat;
    // exists() follows links and is false for one whose target is gone, so isSymLink catches a
    // name taken by a dangling link. The name is appended as is, so the root must end with a
    // separator.
    for (int n = 2; QFileInfo::exists(racine + candidat) || QFileInfo(racine + candidat).isSymLink(); ++n)
        candidat = base + u'_' + QString::number(n);
    return candidat;
}

TxDossier TxArchivesDossier::Archiver(const TxDossier& dossier, const QString& libelle,
                                      const std::function<void(const QString&)>& progres)
{
    const auto dire = [&](const QString& t) {
        if (progres)
            progres(t);
    };
    if (Rogner(dossier.Code).isEmpty())
        throw EZov(Traduire(QStringLiteral("Le dossier ouvert n'est pas un dossier de la racine des données : il ne peut pas être "
                                           "archivé.")));
    // Read once, so that the code, the default label and the marker carry the same moment even if
    // the backup is long.
    const QDateTime quand = MaintenantSauvegardes();
    const QString code = CodeLibre(dossier.Code, quand);
    dire(Format(Traduire(QStringLiteral("Sauvegarde du dossier %s…")), {dossier.Code}));
    const QString fichier = TxSauvegardes::Sauvegarder(dossier);
    dire(Format(Traduire(QStringLiteral("Sauvegarde faite : %s")), {fichier}));
    const QString nom = Rogner(libelle).isEmpty()
        ? Format(Traduire(QStringLiteral("%s - archive du %s")), {dossier.Nom, quand.toString(QStringLiteral("dd/MM/yyyy"))})
        : Format(QStringLiteral("%s - %s"), {dossier.Nom, Rogner(libelle)});
    dire(Format(Traduire(QStringLiteral("Restauration dans le dossier d'archive %s…")), {code}));
    TxDossier archive = TxSauvegardes::Restaurer(fichier, code, nom);
    const DateHeure le = DateHeure::Depuis(quand);
    // The marker needs the restored folder, so it comes after Restaurer; the fields below bring
    // the object already in hand into line with it.
    TxConnexion::EcrireMarqueurArchive(archive.Repertoire, dossier.Code, le);
    archive.Archive = true;
    archive.Origine = dossier.Code;
    archive.ArchiveLe = le;
    dire(Format(Traduire(QStringLiteral("Archive prête : %s (%s). Elle s'ouvre depuis l'écran de connexion, en lecture seule.")),
                {code, nom}));
    return archive;
}

QVector<TxDossier> TxArchivesDossier::Lister(const QString& origine)
{
    const QString o = Rogner(origine);
    QVector<TxDossier> r;
    for (const TxDossier& d : TxConnexion::Dossiers())
        if (d.Archive && (o.isEmpty() || d.Origine.compare(o, Qt::CaseInsensitive) == 0))
            r << d;
    // Exchange sort: after each pass, r[i] holds the newest of what was left.
    for (qsizetype i = 0; i + 1 < r.size(); ++i)
        for (qsizetype j = i + 1; j < r.size(); ++j)
            if (r[j].ArchiveLe > r[i].ArchiveLe)
                std::swap(r[i], r[j]);
    return r;
}

bool TxArchivesDossier::Recente(const TxDossier& archive)
{
    if (archive.ArchiveLe.Jours() <= 0)
        return false;
    // The distance counts in either direction, so a date ahead of the clock is measured the same
    // way.
    const double jours = std::fabs(DateHeure::Depuis(MaintenantSauvegardes()) - archive.ArchiveLe);
    const qint64 ms = qint64(std::llround(jours * 86400000.0));
    // Whole years, rounded down: 3652 days give 9 and are recent, 3653 give 10 and are not.
    return ms / qint64(365.25 * 86400000.0) < 10;
}

} // namespace zov
