#pragma once
// Background list reading: a worker thread with its own database connection
// runs a key query (or a one-row query, for totals, or a page of display
// values) and hands what it read
// to the owner through buffers guarded by a monitor; the owner takes what
// arrived whenever it likes and may abandon the read at any moment.
#include "core/LitteralSql.h"
#include "core/Types.h"

#include <QHash>
#include <QStringList>

#include <QString>
#include <QVariantList>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <memory>

namespace zov {

// Background reading is allowed (off until start-up switches it on).
extern bool LectureFondActive;
// Reader threads still running.
extern std::atomic<int32_t> NbLecturesFond;

class IxLectureFond {
public:
    virtual ~IxLectureFond() = default;
    // Asks the worker to stop; a running statement is cancelled. An
    // abandoned read delivers nothing more and ends without error.
    virtual void Abandonner() = 0;
    // Every key delivered since the last call, in query order, in num or
    // texte as cleTexte tells; their number.
    virtual int PrendreCles(QVector<qint64>& num, QVector<QString>& texte, bool& cleTexte, bool& fini,
                            QString& erreur) = 0;
    // Whether the worker has finished; valeurs is the row once it is there.
    virtual bool PrendreLigne(QVariantList& valeurs, QString& erreur) = 0;
    // Whether a page read has finished; lignes then holds its rows, by the
    // trimmed text of their key, each the display texts of its columns.
    virtual bool PrendrePage(QHash<QString, QStringList>& lignes, QString& erreur) = 0;
    // Waits at most that long for news (keys, the end, an abandon).
    virtual void Attendre(int millisecondes) = 0;
    // The read failed on a lost server (its error is then that sentence).
    virtual bool ServeurPerdu() const = 0;
};

class TxLectureFond {
public:
    TxLectureFond() = delete;
    // Starts the read and returns at once. sql is a SELECT with "?" markers
    // and valeurs their values by position; uneLigne reads one row (every
    // field NULL without a row) instead of the keys of the first field.
    static std::shared_ptr<IxLectureFond> Lancer(const TxParamsConnexion& params, const QString& sql,
                                                 const QVariantList& valeurs, bool uneLigne);
    // Starts the read of one page of a list: sql gives the key first, then
    // one field per kind of `types`, each formatted for display; valeurs,
    // the page's keys, are run through it by as many as it has markers.
    static std::shared_ptr<IxLectureFond> LancerPage(const TxParamsConnexion& params, const QString& sql,
                                                     const QVariantList& valeurs, const QVector<TxTypeColonne>& types);
};

// Waits for the running readers; true when none is left.
bool AttendreLecturesFond(int delaiMs);
// The program's end: every running reader abandoned (its statement
// cancelled), whoever holds it. Any thread.
void AbandonnerLecturesFond();

} // namespace zov
