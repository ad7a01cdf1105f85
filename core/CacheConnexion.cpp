/*
 * Keeps a process-wide list of the live caches, which the constructor joins and the destructor
 * leaves, so that a connection about to go or a changed table can be passed on to the caches
 * concerned. One mutex guards the list during each change and walk.
 */
#include "core/CacheConnexion.h"

#include <algorithm>

namespace zov {

namespace {

// Every cache of the process; built before the first one, so it outlives them all.
struct Registre {
    std::mutex Verrou;
    std::vector<TxCacheConnexionBase*> Caches;
};

Registre& LeRegistre()
{
    static Registre r;
    return r;
}

} // namespace

TxCacheConnexionBase::TxCacheConnexionBase(const QStringList& tables)
{
    for (const QString& t : tables)
        FTables << Rogner(t).toUpper();
    Registre& r = LeRegistre();
    std::lock_guard<std::mutex> verrou(r.Verrou);
    r.Caches.push_back(this);
}

TxCacheConnexionBase::~TxCacheConnexionBase()
{
    Registre& r = LeRegistre();
    std::lock_guard<std::mutex> verrou(r.Verrou);
    std::erase(r.Caches, this);
}

void TxCacheConnexionBase::OublierConnexion(const TxConnexion* c)
{
    Registre& r = LeRegistre();
    std::lock_guard<std::mutex> verrou(r.Verrou);
    // Each cache takes its own FVerrou inside Oublier, after the registry's lock. Code holding
    // FVerrou must not then take the registry's, or two threads could block each other.
    for (TxCacheConnexionBase* k : r.Caches)
        k->Oublier(c);
}

bool TxCacheConnexionBase::Lit(const QString& table) const { return FTables.contains(table); }

void TxCacheConnexionBase::TableModifiee(const QString& table)
{
    const QString t = Rogner(table).toUpper();
    if (t.isEmpty())
        return;
    Registre& r = LeRegistre();
    std::lock_guard<std::mutex> verrou(r.Verrou);
    for (TxCacheConnexionBase* k : r.Caches)
        if (k->Lit(t))
            k->OublierTout();
}

} // namespace zov
