#pragma once
// Archives: a dossier backed up by the server and restored at once into a
// new dossier marked as an archive of it, listed at login and opened read
// only. Removing one is removing a dossier (moved under "_Supprimes").
#include "core/Types.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

namespace zov {

class TxArchivesDossier {
public:
    TxArchivesDossier() = delete;

    // CODE_Ayyyymmdd, then _2, _3... while a folder of that name exists.
    static QString CodeLibre(const QString& code, const QDateTime& quand);
    static TxDossier Archiver(const TxDossier& dossier, const QString& libelle,
                              const std::function<void(const QString&)>& progres = {});
    // The archives of one dossier (blank: of all), newest first.
    static QVector<TxDossier> Lister(const QString& origine);
    // Made less than ten years (of 365.25 days) ago; never without a date.
    static bool Recente(const TxDossier& archive);
};

} // namespace zov
