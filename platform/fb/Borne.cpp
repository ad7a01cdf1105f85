#include "platform/fb/Borne.h"
#include "platform/fb/Interne.h"

#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace zov::fb {

namespace {

thread_local int tSansBorne = 0;
// Calls of this thread in progress on a bounded attachment: only the
// outermost is watched, a call made while another runs (a rollback after a
// failed commit) shares its bound.
thread_local int tProfondeur = 0;

constexpr uint64_t Imbrique = ~uint64_t(0);

using Horloge = std::chrono::steady_clock;

struct Appel {
    std::weak_ptr<EtatAttachement> Etat;
    Horloge::time_point Echeance;
    bool Annule = false;
    // The word once the call has waited long (never: time_point::max()).
    Horloge::time_point Avis = Horloge::time_point::max();
    QString Serveur;
};

std::atomic<int> gBorneServeurs{0};
std::atomic<int> gAbandons{0};
std::mutex gVerrouAvis;
int gAvisMs = 0;
std::function<void(const QString&)> gAvis;

// The watch: a thread of its own that looks at the calls in progress a few
// times a second. Arming a call is a map insertion under an uncontended
// lock, without waking anything: a statement costs no context switch.
struct Veille {
    std::mutex Verrou;
    std::map<uint64_t, Appel> Appels;
    uint64_t Dernier = 0;
    bool Lancee = false;

    void Boucle()
    {
        using namespace std::chrono;
        std::unique_lock l(Verrou);
        for (;;) {
            l.unlock();
            std::this_thread::sleep_for(milliseconds(100));
            l.lock();
            const auto maintenant = Horloge::now();
            for (auto it = Appels.begin(); it != Appels.end();) {
                if (maintenant >= it->second.Avis) {
                    it->second.Avis = Horloge::time_point::max();
                    const QString serveur = it->second.Serveur;
                    l.unlock();
                    interne::Avertir(serveur);
                    l.lock();
                    it = Appels.begin(); // the map may have changed
                    continue;
                }
                if (maintenant < it->second.Echeance) {
                    ++it;
                    continue;
                }
                if (!it->second.Annule)
                    ++gAbandons;
                const bool couper = it->second.Annule;
                std::shared_ptr<EtatAttachement> etat = it->second.Etat.lock();
                if (couper) {
                    it = Appels.erase(it);
                } else {
                    it->second.Annule = true;
                    it->second.Echeance = maintenant + milliseconds(DelaiCoupureMs);
                    ++it;
                }
                if (!etat)
                    continue;
                // Outside the lock: the calling thread disarms meanwhile.
                l.unlock();
                interne::AnnulerAppel(*etat, couper);
                l.lock();
                it = Appels.begin(); // the map may have changed
            }
        }
    }
};

// Never destroyed: the thread lives as long as the process.
Veille& LaVeille()
{
    static Veille* v = new Veille;
    return *v;
}

} // namespace

SansBorne::SansBorne() { ++tSansBorne; }

SansBorne::~SansBorne() { --tSansBorne; }

bool SansBorne::Active() { return tSansBorne > 0; }

void DefinirBorneServeurs(int borneMs) { gBorneServeurs = std::max(0, borneMs); }

int BorneServeurs() { return gBorneServeurs.load(); }

void DefinirAvisAttente(int avisMs, std::function<void(const QString& serveur)> avis)
{
    std::lock_guard l(gVerrouAvis);
    gAvisMs = avis ? std::max(0, avisMs) : 0;
    gAvis = std::move(avis);
}

int AppelsAbandonnes() { return gAbandons.load(); }

namespace interne {

int AvisMs()
{
    std::lock_guard l(gVerrouAvis);
    return gAvisMs;
}

void Avertir(const QString& serveur)
{
    std::function<void(const QString&)> avis;
    {
        std::lock_guard l(gVerrouAvis);
        avis = gAvis;
    }
    if (avis)
        avis(serveur);
}

void CompterAbandon() { ++gAbandons; }

void* AppelerBorne(const QString& serveur, int borneMs, const QString& quoi, std::function<void*()> appel,
                   std::function<void(void*)> lacher)
{
    if (borneMs <= 0)
        return appel();
    struct Attente {
        std::mutex Verrou;
        std::condition_variable Fin;
        bool Finie = false;
        bool Abandonnee = false;
        void* Fait = nullptr;
        std::exception_ptr Erreur;
    };
    auto a = std::make_shared<Attente>();
    std::thread([a, appel = std::move(appel), lacher = std::move(lacher)] {
        void* fait = nullptr;
        std::exception_ptr erreur;
        try {
            fait = appel();
        } catch (...) {
            erreur = std::current_exception();
        }
        {
            std::lock_guard l(a->Verrou);
            if (!a->Abandonnee) {
                a->Fait = fait;
                a->Erreur = erreur;
                a->Finie = true;
                a->Fin.notify_all();
                return;
            }
        }
        // Nobody waits for it any more: what it made is let go here.
        if (fait && lacher)
            lacher(fait);
    }).detach();
    std::unique_lock l(a->Verrou);
    const auto debut = Horloge::now();
    const auto attente = std::chrono::milliseconds(borneMs + DelaiCoupureMs);
    // The word first, once, when it comes before the bound.
    if (const int avis = AvisMs(); avis > 0 && avis < borneMs
        && !a->Fin.wait_for(l, std::chrono::milliseconds(avis), [&] { return a->Finie; })) {
        l.unlock();
        Avertir(serveur);
        l.lock();
    }
    if (!a->Fin.wait_for(l, attente - (Horloge::now() - debut), [&] { return a->Finie; })) {
        // Under the lock the thread takes to hand its result over: from
        // here on, what it makes is its own to let go.
        a->Abandonnee = true;
        l.unlock();
        CompterAbandon();
        ArgumentStatut x;
        x.Type = isc_arg_gds;
        x.Nombre = isc_network_error;
        throw EBase(QStringLiteral("Pas de réponse du serveur en %1 ms %2.").arg(borneMs).arg(quoi), {x},
                    QStringLiteral("08006"));
    }
    if (a->Erreur)
        std::rethrow_exception(a->Erreur);
    return a->Fait;
}

uint64_t ArmerBorne(const std::shared_ptr<EtatAttachement>& etat)
{
    if (!etat || tSansBorne > 0)
        return 0;
    const int borne = BorneDe(*etat);
    const QString& serveur = ServeurDe(*etat);
    const int avis = serveur.isEmpty() ? 0 : AvisMs();
    if (borne <= 0 && avis <= 0)
        return 0;
    if (tProfondeur++ > 0)
        return Imbrique;
    Veille& v = LaVeille();
    std::lock_guard l(v.Verrou);
    if (!v.Lancee) {
        v.Lancee = true;
        std::thread([] { LaVeille().Boucle(); }).detach();
    }
    const uint64_t id = ++v.Dernier;
    const auto maintenant = Horloge::now();
    Appel a{etat, borne > 0 ? maintenant + std::chrono::milliseconds(borne) : Horloge::time_point::max(), false};
    if (avis > 0 && (borne <= 0 || avis < borne)) {
        a.Avis = maintenant + std::chrono::milliseconds(avis);
        a.Serveur = serveur;
    }
    v.Appels.emplace(id, std::move(a));
    return id;
}

void DesarmerBorne(uint64_t appel)
{
    if (appel == 0)
        return;
    --tProfondeur;
    if (appel == Imbrique)
        return;
    Veille& v = LaVeille();
    std::lock_guard l(v.Verrou);
    v.Appels.erase(appel);
}

} // namespace interne

} // namespace zov::fb
