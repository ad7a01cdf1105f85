/*
 * Keeps a table, shared by the whole process, from a template kind to the preview callback
 * registered for it; writes and lookups go through CleType, so " Relance" and "RELANCE" reach the
 * same entry.
 */
#include "report/preview/ApercusEcrans.h"

#include "core/Types.h"

#include <QHash>

namespace zov::report {

namespace {

// Filled at start on the main thread, read there only.
QHash<QString, TxApercuEcran>& Apercus()
{
    static QHash<QString, TxApercuEcran> apercus;
    return apercus;
}

QString CleType(const QString& type) { return Rogner(type).toUpper(); }

} // namespace

void TxApercusEcrans::Inscrire(const QString& typeEdition, TxApercuEcran apercu)
{
    Apercus()[CleType(typeEdition)] = std::move(apercu);
}

void TxApercusEcrans::Retirer(const QString& typeEdition) { Apercus().remove(CleType(typeEdition)); }

TxApercuEcran TxApercusEcrans::De(const QString& typeEdition) { return Apercus().value(CleType(typeEdition)); }

bool TxApercusEcrans::EstInscrit(const QString& typeEdition)
{
    const auto it = Apercus().constFind(CleType(typeEdition));
    // An entry registered with an empty Preparer counts as not registered, as in Inscrits.
    return it != Apercus().constEnd() && bool(it->Preparer);
}

QStringList TxApercusEcrans::Inscrits()
{
    QStringList types;
    for (auto it = Apercus().constBegin(); it != Apercus().constEnd(); ++it)
        if (it->Preparer)
            types << it.key();
    // QHash gives its keys in no fixed order.
    types.sort();
    return types;
}

} // namespace zov::report
