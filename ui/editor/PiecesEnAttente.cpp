/*
 * Parks prepared documents in a process-wide table until the editor takes them. A deposit builds a
 * key from a counter and a clock and stores a copy under it; taking removes the entry, so a second
 * take gets an emptied document.
 */
#include "ui/editor/PiecesEnAttente.h"

#include "ui/editor/ReglesEditeur.h"
#include "ui/forms/ClesFiche.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>

namespace zov {

namespace {

QHash<QString, TxPieceVente>& Store()
{
    static QHash<QString, TxPieceVente> store;
    return store;
}

// 64 bits: a key is never issued twice in one run.
qint64& Compteur()
{
    static qint64 n = 0;
    return n;
}

qint64 TicksDepuisDemarrage()
{
    static QElapsedTimer horloge = [] {
        QElapsedTimer h;
        h.start();
        return h;
    }();
    return horloge.elapsed();
}

// Applied on storing and on lookup alike, so a key whose case changed on the way still matches.
QString Normaliser(const QString& cle) { return QLocale().toUpper(cle); }

} // namespace

QString DeposerPieceEnAttente(const TxPieceVente& piece)
{
    const qint64 n = ++Compteur();
    const QString cle = CleAttente(n, TicksDepuisDemarrage());
    Store().insert(Normaliser(cle), piece);
    return cle;
}

bool EstPieceEnAttente(const QString& cle) { return EstCleEnAttente(cle); }

TxPieceVente PrendrePieceEnAttente(const QString& cle)
{
    auto it = Store().find(Normaliser(cle));
    if (it == Store().end()) {
        TxPieceVente vide;
        vide.Vider();
        return vide;
    }
    // Copied out before the erase, which invalidates the iterator.
    TxPieceVente p = it.value();
    Store().erase(it);
    return p;
}

} // namespace zov
