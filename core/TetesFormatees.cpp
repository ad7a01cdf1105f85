/*
 * Keeps phrases in one process-wide ring of 256 slots behind a mutex: one function overwrites the
 * oldest slot, the other scans the ring for a stored phrase that opens the one given.
 */
#include "core/TetesFormatees.h"

#include <QMutex>
#include <QMutexLocker>

#include <array>

namespace zov {

namespace {

struct TxAnneau {
    QMutex Verrou;
    std::array<QString, 256> Phrases;
    size_t Suivante = 0;
};

TxAnneau& Anneau()
{
    static TxAnneau a;
    return a;
}

} // namespace

void NoterTeteFormatee(const QString& phrase)
{
    if (phrase.isEmpty())
        return;
    TxAnneau& a = Anneau();
    const QMutexLocker verrou(&a.Verrou);
    a.Phrases[a.Suivante] = phrase;
    // Wraps from 255 to 0: the 257th phrase replaces the first.
    a.Suivante = (a.Suivante + 1) % a.Phrases.size();
}

bool TeteFormatee(const QString& phrase)
{
    if (phrase.isEmpty())
        return false;
    TxAnneau& a = Anneau();
    const QMutexLocker verrou(&a.Verrou);
    for (const QString& p : a.Phrases) {
        // Any text starts with an empty one, so an unused slot would match everything.
        if (p.isEmpty())
            continue;
        // A sentence followed by more text, or trimmed of its last blanks.
        if (phrase.startsWith(p) || (p.startsWith(phrase) && p.mid(phrase.size()).trimmed().isEmpty()))
            return true;
    }
    return false;
}

} // namespace zov
