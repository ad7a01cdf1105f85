/*
 * Counts the open batch scopes of each connection, so that PreparationsGardees can answer whether
 * a batch runs on it. The constructors raise the count and the destructor lowers it, under one
 * mutex; the scope that brings it to zero also frees the statements kept on the attachment, if the
 * connection is still open.
 */
#include "core/ConnexionPreparations.h"
#include "core/ConnexionInterne.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace zov {

namespace {

// The open scopes by connection; the count spares every query the lookup
// while no batch runs.
struct Portees {
    std::mutex Verrou;
    std::vector<std::pair<const TxConnexion*, int>> Niveaux;
};

Portees& LesPortees()
{
    static Portees p;
    return p;
}

std::atomic<int> NbPortees{0};

} // namespace

bool connexion_interne::PreparationsGardees(const TxConnexion& c)
{
    if (NbPortees.load(std::memory_order_relaxed) == 0)
        return false;
    Portees& p = LesPortees();
    std::lock_guard l(p.Verrou);
    for (const auto& [connexion, niveau] : p.Niveaux)
        if (connexion == &c)
            return niveau > 0;
    return false;
}

TxPreparationsGardees::TxPreparationsGardees(TxConnexion& c) : FConnexion(c)
{
    Portees& p = LesPortees();
    std::lock_guard l(p.Verrou);
    ++NbPortees;
    for (auto& [connexion, niveau] : p.Niveaux)
        if (connexion == &c) {
            ++niveau;
            return;
        }
    p.Niveaux.push_back({&c, 1});
}

TxPreparationsGardees::TxPreparationsGardees(TxConnexion& c, int nombre) : TxPreparationsGardees(c)
{
    // The delegated constructor has already counted the scope, so if a call below throws, the
    // destructor still runs and takes the count back.
    if (nombre <= 0 || !c.EstOuverte())
        return;
    c.Attachement().DefinirMaxInstructionsGardees(nombre);
    FBorne = true;
}

TxPreparationsGardees::~TxPreparationsGardees()
{
    bool derniere = false;
    {
        Portees& p = LesPortees();
        std::lock_guard l(p.Verrou);
        --NbPortees;
        for (auto it = p.Niveaux.begin(); it != p.Niveaux.end(); ++it)
            if (it->first == &FConnexion) {
                derniere = --it->second == 0;
                // Removed at zero, so that a later connection at the same address does not find an
                // old entry.
                if (derniere)
                    p.Niveaux.erase(it);
                break;
            }
    }
    if (!FConnexion.EstOuverte())
        return;
    // An exception leaving a destructor would end the program.
    try {
        if (FBorne)
            FConnexion.Attachement().DefinirMaxInstructionsGardees(0);
        if (derniere)
            FConnexion.Attachement().LibererInstructionsGardees();
    } catch (...) {
    }
}

} // namespace zov
