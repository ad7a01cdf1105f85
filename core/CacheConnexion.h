#pragma once
// What a unit keeps of a dossier's database between reads (extra-field
// definitions, pick lists, preferences...), held per connection: the
// process-wide connection and each background task's own have their own
// copy, so a task never reads what the main thread read in another dossier
// and never races with it. A copy is dropped when its connection opens again
// (another dossier, or the same one reopened) and when its task ends. Only
// the thread that uses a connection touches that connection's copy.
//
// A cache built with the tables it reads also loses every copy, on every
// connection, when one of them is said changed (TableModifiee): the listener
// of the database events calls it with each table name delivered, and the
// units that write such a table call it once they wrote it.
#include "core/Connexion.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace zov {

class TxCacheConnexionBase {
public:
    // Drops every cache's copy for c: the connection is about to go.
    static void OublierConnexion(const TxConnexion* c);
    // Drops every copy of the caches that read this table (name as the
    // database events give it, case and blanks aside).
    static void TableModifiee(const QString& table);

    TxCacheConnexionBase(const TxCacheConnexionBase&) = delete;
    TxCacheConnexionBase& operator=(const TxCacheConnexionBase&) = delete;

protected:
    explicit TxCacheConnexionBase(const QStringList& tables = {});
    virtual ~TxCacheConnexionBase();
    virtual void Oublier(const TxConnexion* c) = 0;
    virtual void OublierTout() = 0;

private:
    bool Lit(const QString& table) const;
    QStringList FTables; // trimmed, upper-case
};

template <class T>
class TxCacheConnexion : public TxCacheConnexionBase {
public:
    TxCacheConnexion() = default;
    // A cache of what these tables hold.
    explicit TxCacheConnexion(const QStringList& tables) : TxCacheConnexionBase(tables) {}
    ~TxCacheConnexion() override = default;

    // c's copy for its current opening: a fresh T the first time and after
    // each new opening (or closing) of c.
    std::shared_ptr<T> De(const TxConnexion& c)
    {
        std::lock_guard<std::mutex> verrou(FVerrou);
        for (Copie& k : FCopies) {
            if (k.Connexion != &c)
                continue;
            if (k.Generation != c.Generation() || k.Base != c.Params().ChaineBase()) {
                k.Generation = c.Generation();
                k.Base = c.Params().ChaineBase();
                k.Valeur = std::make_shared<T>();
            }
            return k.Valeur;
        }
        FCopies.push_back(Copie{&c, c.Generation(), c.Params().ChaineBase(), std::make_shared<T>()});
        return FCopies.back().Valeur;
    }

    // c's copy as it stands, whatever opening filled it; nullptr when none.
    std::shared_ptr<T> Derniere(const TxConnexion& c)
    {
        std::lock_guard<std::mutex> verrou(FVerrou);
        for (const Copie& k : FCopies)
            if (k.Connexion == &c)
                return k.Valeur;
        return nullptr;
    }

    // Drops the copies of every connection but `garde` (none by default).
    void Vider(const TxConnexion* garde = nullptr)
    {
        std::lock_guard<std::mutex> verrou(FVerrou);
        std::erase_if(FCopies, [garde](const Copie& k) { return k.Connexion != garde; });
    }

private:
    struct Copie {
        const TxConnexion* Connexion;
        int Generation;
        QString Base;
        std::shared_ptr<T> Valeur;
    };

    void Oublier(const TxConnexion* c) override
    {
        std::lock_guard<std::mutex> verrou(FVerrou);
        std::erase_if(FCopies, [c](const Copie& k) { return k.Connexion == c; });
    }
    void OublierTout() override { Vider(); }

    std::mutex FVerrou;
    std::vector<Copie> FCopies;
};

} // namespace zov
